#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QVariant>

#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/xml/pcnConversao.h"

class Tfrmmodule;
namespace cte {
struct TCTe;
}  // namespace cte

// An authorization of a CT-e kept on this station's disk: the processed file (the document joined with the
// authority's protocol, "<key>-cte.xml" in the company's CT-e folder) written once the authority answered and before
// the record is written, so that a record the database could not mark as sent is still known to be authorized.

// The authority's authorization of the CT-e with key Chave, issued in Ambiente, kept in the processed file Arquivo or
// under a name that file is set aside as (RespostaGuardadaSobONome, found by name): its protocol and the file that
// holds it; nullopt when none holds it (missing, damaged, no protocol, another key's, one given in the other
// environment, or a status that is no authorization).
std::optional<TRespostaGuardada> AutorizacaoGuardadaCTe(const std::string& Arquivo, const std::string& Chave,
                                                        TpcnTipoAmbiente Ambiente);

// The fields of a CT-e record that make its key, as the server holds them.
struct TRegistroChaveCTe {
    QVariant NotaFiscal;
    QVariant Serie;
    QVariant DataEmissao;
};

// An authorization kept on this station's disk for a record: its protocol and the processed file that holds it.
struct TAutorizacaoGuardada {
    std::string Chave;
    std::string Protocolo;
    std::string Arquivo;
};

// The authorization kept for the record Registro of the company Modulo is connected to (its tblempresa: folder, CNPJ
// and state), issued in Ambiente, under the key the record's number, series and month of issue give with any
// emission form; nullopt when none is kept, or the record lacks what makes a key.
std::optional<TAutorizacaoGuardada> AutorizacaoGuardadaDoRegistro(Tfrmmodule& Modulo, const TRegistroChaveCTe& Registro,
                                                                  TpcnTipoAmbiente Ambiente);

// The file of the company's CT-e folder Pasta that keeps the authority's authorization of the CT-e of key Chave,
// given in Ambiente: its processed file "<key>-cte.xml" (letter case ignored), or a name the kept answer was set aside
// under (RespostaGuardadaSobONome, found by name); empty when none keeps it. The mails, the DACTE and the sentences
// that say where a CT-e's files are find the document here.
std::string ArquivoCTeAutorizado(const std::string& Pasta, const std::string& Chave, TpcnTipoAmbiente Ambiente);

// Whether this station keeps the files of the CT-e of key Chave of the company Modulo is connected to, from which
// "REIMPRIMIR" prints its DACTE and "Enviar Email" mails it: the authority's authorization of that key given in
// Ambiente kept in the company's CT-e folder (ArquivoCTeAutorizado).
bool ArquivosCTeNestaEstacao(Tfrmmodule& Modulo, const std::string& Chave, TpcnTipoAmbiente Ambiente);

// The authorized CT-e of key Chave as its document kept in the company's CT-e folder Pasta carries it
// (ArquivoCTeAutorizado, in either environment), read with the CT-e reader, when that authorization is the one of
// protocol Protocolo (any, when empty); null when this station keeps no such document or it cannot be read.
std::unique_ptr<cte::TCTe> CTeAutorizadoGuardado(const std::string& Pasta, const std::string& Chave,
                                                 const std::string& Protocolo);

// The NF-e keys (infDoc/infNFe/chave) that the authorized CT-e of key Chave carries, read from its document kept in
// the company's CT-e folder Pasta (ArquivoCTeAutorizado, in either environment) when that authorization is the one of
// protocol Protocolo (any, when empty); nullopt when this station keeps no such document or it cannot be read.
std::optional<std::set<std::string>> NFeDoCTeAutorizado(const std::string& Pasta, const std::string& Chave,
                                                        const std::string& Protocolo);
