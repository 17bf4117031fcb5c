#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/base/RespostaGravadaCTe.h"
#include "fiscal/xml/pcnConversao.h"

class TDataSet;
class Tfrmmodule;
namespace cte {
struct TCTe;
}

// A processed CT-e file (the document joined with the authority's answer) counts only for its own record, and only for
// what its answer says: the one rule of every road that records an authorization or a denial from a file ("Pegar chave
// de acesso no xml" of the CT-e editor and of the MDF-e search window, "REIMPRIMIR", "Recarregar as chaves" and the
// CT-e loaders).

// A CT-e record as the server holds it, read under its lock, for the file that would record its authorization.
struct TRegistroDoArquivo {
    std::string Numero, Serie, Chave,
        Protocolo;                          // NotaFiscal and Serie trimmed, Chave_acesso and Protocolo read (ChaveLida)
    std::string CNPJ;                       // the company's, cleaned (CNPJCPFLimpo)
    std::optional<std::string> ChaveEnvio;  // the key of the record's standing mark of a send (EnviosCTe.h)
    // The environment the standing send went to; the settings tab's when no mark stands, or its mark was written
    // before marks kept it.
    TpcnTipoAmbiente Ambiente = taHomologacao;
};

// What a file tells of the authorization it carries.
struct TAutorizacaoDoArquivo {
    std::string Chave;  // the document's key (its Id's digits)
    TpcnTipoAmbiente Ambiente = taHomologacao;
    std::string Protocolo;    // the authorization's protocol; empty when the file carries none
    bool Consultada = false;  // Ambiente and Protocolo are those of the authority's answer to a query of the key
    bool Denegada = false;    // the answer denies the use: the record is recorded sent and denied
};

// The authority's answer a processed file carries in its protocol (protCTe), classed as every answer is
// (DesfechoCTe.h): an authorization, a denial (Denegada), or nothing to record (nullopt, told by TextoSemResposta).
std::optional<TAutorizacaoDoArquivo> RespostaDoArquivo(const cte::TCTe& CTe);
// Why the file records nothing, after "O arquivo …": "não tem o protocolo de autorização do CT-e" for a file without
// one, "traz a resposta 204 - Rejeição: … da SEFAZ, que não autoriza nem denega o uso do CT-e 1" for another status.
std::string TextoSemResposta(const cte::TCTe& CTe);

// Inside the caller's transaction: the stored record current in Nota (tblnota or qnotassai of Modulo) locked and read
// (TravarNota, whose refusal of a record gone ends with Efeito), its mark of a send locked (TravarEnvioCTe) and the
// company's CNPJ read again (LerEmpresaConectada). AmbienteAba: the environment the settings tab chooses. A record not
// stored yet raises EROZuException, asking for "Gravar" first.
TRegistroDoArquivo TravarRegistroDoArquivo(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente AmbienteAba,
                                           const std::string& Efeito);

// Empty when Arquivo is the record's own: its key's issuer, model (57), series and number the record's (numbers
// compared without leading zeros, the CNPJ cleaned), the key the record holds when it holds one and the mark's while
// one stands, given in the record's environment, and, when the file carries a protocol and the record holds one with
// its key, that protocol. Otherwise the sentence naming the file's key and the record's, without a final period: "O
// arquivo escolhido é o CT-e 1 (série 2, chave …), não o CT-e 1 desta janela (série 1, chave …)".
std::string RecusaDoArquivo(const TRegistroDoArquivo& Registro, const TAutorizacaoDoArquivo& Arquivo);

// Inside the caller's transaction (TravarRegistroDoArquivo first): the record current in Nota takes Arquivo's answer
// when it is its own (RecusaDoArquivo), as every answer is recorded (GravarRespostaCTe, RespostaGravadaCTe.h). A file
// that is not the record's own comes back Recusada with RecusaDoArquivo's sentence, nothing written.
TRespostaGravada GravarAutorizacaoDoArquivo(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente AmbienteAba,
                                            const TAutorizacaoDoArquivo& Arquivo, const std::string& Efeito);

// After the transaction that wrote Colunas of the record current in Nota committed: the window shows the record as
// the server holds it, or, while it is being typed into, keeps the typing and takes those columns as the server holds
// them (TDataSet::TomarGravados), so that the next save checks what was typed against the record as stored. A record
// that cannot be read again is read at its next read.
void MostrarColunasGravadas(TDataSet& Nota, const std::vector<std::string>& Colunas);
