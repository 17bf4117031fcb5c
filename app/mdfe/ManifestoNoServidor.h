#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QVariant>

#include "platform/rtl/Excecoes.h"

class TConexaoBanco;
class TDataSet;
class Tfrmmodule;

// A manifest as the server holds it, for the writes of several workstations. Every write of a manifest's rows
// (its header, document lines and vehicle) first locks the manifest's row inside its transaction; what is read
// after that stays as read until the transaction ends, and the totals kept beside the lines are taken from the
// lines stored then.

// The child tables of a manifest, each linked to mdfe.nummdfe through its own column, with the desk's dataset over it.
struct TTabelaFilha {
    const char* DataSet;
    const char* Tabela;
    const char* Vinculo;
    const char* Falha;  // the message when deleting its rows fails
};
inline constexpr TTabelaFilha FilhasManifesto[] = {
    {"tblmdfe_localcarga", "mdfe_localcarga", "nummdfe", "PROBLEMAS NO MDFE_LOCALCARGA"},
    {"tblmdfe_uf_percurso", "mdfe_uf_percurso", "num_mdfe", "PROBLEMAS NO MDFE_UF_PERCURSO"},
    {"tblmdfe_veiculo", "mdfe_veiculo", "num_mdfe", "PROBLEMAS NO MDFE_VEICULO"},
    {"tblmdfe_mun_descarga", "mdfe_mun_descarga", "nummdfe", "PROBLEMAS NO MDFE_DESCARGA"},
    {"tblmdfe_ctes", "mdfe_ctes", "nummdfe", "PROBLEMAS NO MDFE_CTES"},
    {"tblmdfe_nfs", "mdfe_nfs", "nummdfe", "PROBLEMAS NO MDFE_NFS"},
    {"TBLMDFE_REBOQUE", "mdfe_reboque", "num_mdfe", "PROBLEMAS NO MDFE_REBOQUE"},
};

// Locks the manifest row of key Id (FOR UPDATE) until the caller's transaction ends. Raises EROZuException, nothing
// written, when the server no longer holds that row numbered Numero (deleted or changed at another workstation).
void TravarManifesto(TConexaoBanco& Conexao, const QVariant& Id, const std::string& Numero);

// The cargo of the manifest's stored document lines, in line order.
struct TCargaGuardada {
    double Valor = 0;  // the goods carried, each line rounded to cents
    double Peso = 0;   // the gross weight, kilograms with the decimals the manifest declares
    std::vector<std::string> Chaves;
};

// A document line whose gross weight is no number.
class EPesoDaLinha : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Reads the document lines the server holds for manifest Numero. A weight that is no number raises EPesoDaLinha
// naming the line's CT-e and the weight.
TCargaGuardada CargaGuardada(TConexaoBanco& Conexao, const std::string& Numero);

// Stores the totals of CargaGuardada in the manifest row of key Id.
void GravarTotaisCarga(TConexaoBanco& Conexao, const QVariant& Id, const TCargaGuardada& Carga);

// One vehicle per manifest: when Veiculo (the detail of manifest Numero) holds a row begun with values typed and the
// server already holds a vehicle for the manifest (stored at another workstation meanwhile, or by a save whose
// outcome was not known), the typed values go onto that stored row, which Veiculo then edits. Inside a transaction
// that locked the manifest.
void UnirAoVeiculoGuardado(TDataSet& Veiculo, const std::string& Numero);

// Runs Passos in one transaction of the company's connection over DataSets, the manifest's datasets of Modulo
// (tblmdfe among them). With NoManifestoAtual, the manifest tblmdfe shows is locked first and a vehicle begun on
// it goes onto the one the server holds (UnirAoVeiculoGuardado). What a failed run left not read again is read
// next, keeping what was typed, the children before the manifest (whose reading posts them). A failure is rolled
// back and the datasets go back to what they showed before, what was typed included, marked to be read again
// before their next write (TDataSet::VoltarSemReler): a COMMIT whose outcome is not known may have stored the
// typing, which that reading then finds stored. The failure goes on, of the same kind, with a line saying so; an
// EPesoDaLinha, an ERegistroExcluido or an EExclusaoRecusada goes on as it is; an EGravacaoRecusada (the manifest's
// contents fixed, ManifestoAutorizado.h) goes on as it is after what was typed in DataSets is dropped and they are
// read again.
void EmTransacaoManifesto(Tfrmmodule& Modulo, const std::vector<TDataSet*>& DataSets, bool NoManifestoAtual,
                          const std::function<void()>& Passos);
