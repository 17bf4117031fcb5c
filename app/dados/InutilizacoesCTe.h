#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QVariant>

#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;

// The CT-e numbers the state's authority voided at this program's request, kept in the company database for every
// station: a row of `inutilizacao_cte` per range voided (its answer 102, or 682 for a range an earlier request
// voided), written at the answer in a short transaction of its own, before any record of the range is marked. A
// voided number is never sent again in the environment it was voided in, and the numbering passes over it in any
// environment. A record's "Inutilizada" box stays a mark of its own: voidings of earlier versions, or made elsewhere,
// are known only by it.
//
// The key of a send left without an answer that a voiding voided over is kept apart from its record's key, in
// `chave_inutilizada_cte` (the key, the record): no box of the record turns it into an authorization, and a record
// renumbered does not carry it, while an authorization of that key found later is still recorded through the record
// that held its number.

// A range voided, as the authority answered it.
struct TInutilizacaoCTe {
    int Modelo = 57;
    int64_t Serie = 0;
    int64_t Inicial = 0, Final = 0;
    TpcnTipoAmbiente Ambiente = taHomologacao;
    std::string Protocolo;  // empty when the answer gave none
};

// A record of a voided range whose "Inutilizada" box the voiding has not ticked yet, or whose finance it has not
// deleted yet, another station holding it at the authority's answer, is kept in `marca_inutilizada_cte` (the record,
// with the series and number it held), written with the range, until a road finishes it (MarcaInutilizadaCTe.h).

// The statements that make the three tables when missing, in the database Banco (empty: the connection's).
std::string InstrucaoInutilizacoesCTe(const std::string& Banco);
std::string InstrucaoChavesInutilizadasCTe(const std::string& Banco);
std::string InstrucaoMarcasPendentesCTe(const std::string& Banco);

// Records of earlier versions marked "Inutilizada", never recorded sent, that hold a key in `Chave_acesso` (a voiding
// wrote the pending key there): the key moved to `chave_inutilizada_cte`, so that a ticked "Enviada" never makes it
// an authorization; nothing else of the record changes, and a key already kept there for another record stays in its
// record. Run by the start once per database (AtualizacoesUnicas.h), in a transaction of its own, the records found
// first and then locked by their key; false, nothing moved, when another station held one of them longer than
// EsperaAlteracaoSegundos (AjusteTabelas.h), for the next start. Never inside another transaction.
bool AtualizarChavesInutilizadasCTe(TConexaoBanco& Conexao);

// Inside the caller's transaction: the range Inutilizacao recorded voided (a range recorded already keeps its row,
// taking the protocol when it had none).
void GravarFaixaInutilizadaCTe(TConexaoBanco& Conexao, const TInutilizacaoCTe& Inutilizacao);

// The voiding recorded of the number Numero (its value) of the series Serie of model 57, in Ambiente (nothing: in any
// environment, homologation's last); nothing when none. Raises EBancoDados on the server's failure.
std::optional<TInutilizacaoCTe> InutilizacaoDoNumeroCTe(TConexaoBanco& Conexao, int64_t Serie, int64_t Numero,
                                                        std::optional<TpcnTipoAmbiente> Ambiente);
// The same for a record's series and number as the CT-e table writes them ("001", "07"); nothing for a text that is
// no number.
std::optional<TInutilizacaoCTe> InutilizacaoDoRegistroCTe(TConexaoBanco& Conexao, const std::string& Serie,
                                                          const std::string& Numero,
                                                          std::optional<TpcnTipoAmbiente> Ambiente);

// Inside the caller's transaction: Chave, the key of the record Registro's send that a voiding voided over, kept.
void GuardarChaveInutilizadaCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave);
// The key kept for the record Registro whose series and number are those the record holds now (Serie, Numero as the
// table writes them); empty when none: a record renumbered since does not carry it.
std::string ChaveInutilizadaDoRegistroCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Serie,
                                          const std::string& Numero);

// A record's mark left pending: the series and number it held, as the table writes them.
struct TMarcaPendenteCTe {
    QVariant Registro;
    std::string Serie, Numero;
};
// Inside the caller's transaction: Marca kept (one per record; a later one takes its place).
void GuardarMarcaPendenteCTe(TConexaoBanco& Conexao, const TMarcaPendenteCTe& Marca);
// Whether a mark is pending for the record Registro, by a read that locks nothing.
bool TemMarcaPendenteCTe(TConexaoBanco& Conexao, const QVariant& Registro);
// Inside the caller's transaction, the record's row locked first: the mark pending for the record Registro, read under
// its lock; nothing when none.
std::optional<TMarcaPendenteCTe> TravarMarcaPendenteCTe(TConexaoBanco& Conexao, const QVariant& Registro);
// Inside the caller's transaction: the mark pending for the record Registro gone.
void ApagarMarcaPendenteCTe(TConexaoBanco& Conexao, const QVariant& Registro);
// The records with a mark pending, oldest first; a read that locks nothing.
std::vector<QVariant> RegistrosComMarcaPendenteCTe(TConexaoBanco& Conexao);
