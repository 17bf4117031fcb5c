#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QVariant>

#include "app/dados/NumeroDocumento.h"

class TConexaoBanco;

// The numbers of the company's own documents. Each model and series has a counter row in the company database;
// a number is taken inside the transaction that stores its document, with the counter row locked until that
// transaction ends, so that two workstations never take the same number. A unique key on the documents' tables
// backs it: on the CT-e table only over the company's own CT-e (other carriers' CT-e and the notes it also holds
// may share numbers) on the series' number (SerieDocumento.h) and the number's value (NumeroDocumento.h), on the
// manifests' table over the number that their child rows refer to.

enum class TDocumentoProprio { CTe, MDFe };

// The statements that make the program's own tables when missing, in the database Banco (empty: the connection's):
// the counters of the documents' numbers and of the codes of new rows (AlocarCodigo), the CT-e being sent
// (EnviosCTe.h), the CT-e movements the finance desk deleted (MovimentosExcluidosCTe.h), why each finance movement
// deleted went (MovimentosRemovidos.h), the CT-e numbers the authority voided with the marks they left pending
// (InutilizacoesCTe.h), the lock rows of the keys (TravaChaveCTe.h) and what the start did once (AtualizacoesUnicas.h).
// Schema statements: never inside a transaction.
std::vector<std::string> InstrucoesContadores(const std::string& Banco);
// Runs them on the connection's database, and gives a send-mark table of an earlier version its columns
// (AtualizarEnviosCTe).
void PrepararContadores(TConexaoBanco& Conexao);

// The start's work on the numbering and the keys. PrepararContadores; once per database, the keys and protocols of
// earlier versions read anew (ChavesGravadasCTe.h) and their keys of voided numbers kept apart
// (AtualizarChavesInutilizadasCTe); then, where the catalogue lacks them (AjusteTabelas.h), the generated columns and
// indexes the numbering reads through, the unique keys, and the lookups' indexes (IndicesBuscas.h), each waiting a
// bounded time for the table. The CT-e table's keys of earlier versions, made on the series' text or on the number's
// text, are dropped by the statement that makes the key on their values. A table whose rows already repeat a number (by
// its value) keeps its rows, and its key of an earlier version, and gets no new key (the numbers are still taken from
// the counters). Nothing is rewritten: a number no other record holds keeps its written form ("09"). Returned as
// messages in Portuguese: each manifests' number repeated, each number (by its value) that two of the company's CT-e
// hold, whatever their series, naming every record of it (number, series, key, state) and what the clerk does so that
// each NF-e line ends on one record (read through an index at every start, for as long as they last), each key two
// records hold once read anew, each table another station held so that a change waits for the next start, and each
// step that failed, which the next start runs again (the others run all the same). Raises nothing. Never inside a
// transaction.
std::vector<std::string> AtualizarNumeracao(TConexaoBanco& Conexao);

// A number taken, and a line for each number passed over because a row of another kind already holds it.
struct TNumeroAlocado {
    int64_t Numero = 0;
    std::vector<std::string> Pulados;
};

// The next number of the company's own documents of that kind in series Serie (its decimal digits; the manifests of
// every series share one sequence, since their child rows refer to the number alone), after PrepararContadores: above
// the counter and above the company's own documents of that series stored in the table. The company's own CT-e are its
// outgoing rows of model 57 but those whose access key (44 characters, as ChaveLida reads it) names another CNPJ than
// CnpjEmpresa (an empty CnpjEmpresa makes every issuer the company): a row without such a key is the company's,
// whatever its carrier columns hold. Entry invoices, other models and other issuers' CT-e never move the number. Every
// row of the manifests' table is the company's own. A number another row of the table holds in any written form ("09"
// for 9; of another kind or series: the child rows link by number alone) is passed over with a line in Portuguese
// naming that row, and a CT-e number the authority voided in any environment (InutilizacoesCTe.h) with the rest of its
// range, with a line naming the voiding. A CT-e's number is taken under the numbers' lock (TravarNumerosCTe). Must run
// inside the transaction that stores the document; raises EBancoDados otherwise or on the server's failure.
TNumeroAlocado AlocarNumero(TConexaoBanco& Conexao, TDocumentoProprio Documento, const std::string& Serie,
                            const std::string& CnpjEmpresa);

// The code of a new row of Tabela: the highest code the table holds + 1 (Maior, a query giving that code; empty:
// the highest Coluna), read with the table's counter row for Coluna locked until the caller's transaction ends, so
// that a second station taking a code waits for the first one's save and then reads its row (at READ COMMITTED,
// as the program's sessions on the company database run). The counter keeps the last code taken; a code freed by
// a deleted row is taken again, as the highest + 1 always did. Needs the counters' tables (PrepararContadores);
// must run inside the transaction that stores the row, and raises EBancoDados otherwise or on the server's
// failure.
int64_t AlocarCodigo(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Coluna,
                     const std::string& Maior = "");

// A number belongs to one row of the CT-e table: the invoice lines, and the manifests' marks on them, hang on the
// number alone, so that two rows of one number would show, total, send and bill each other's lines.

// A row of the CT-e table holding a number.
struct TDonoNumero {
    QVariant Registro;             // INDEX
    std::string Numero, Serie;     // NotaFiscal and Serie, trimmed
    bool CTe = false;              // of the CT-e's model (ModeloDeCTe); a note of another model the table also holds
    bool Autorizado = false;       // an authorization recorded (AutorizacaoRegistrada.h), or a denial
    std::string Situacao;          // "não enviado", "autorizado", "autorizado e cancelado", "com o uso denegado", ...
    std::string Chave, Protocolo;  // Chave_acesso and Protocolo as ChaveLida reads them (ChaveAcesso.h)
    std::string ChaveEnvio;        // the key of its send under way (EnviosCTe.h), the authority's answer unrecorded
    // Whether it holds the key Chave, as its own or as the key of its send under way.
    bool TemAChave(const std::string& Chave) const {
        return !Chave.empty() && (this->Chave == Chave || ChaveEnvio == Chave);
    }
};

// Inside the transaction that gives a row of the CT-e table a number other than one AlocarNumero took (a CT-e file
// loaded): the numbers' lock, held until the transaction ends, so that no other station gives a number meanwhile.
// Taken before any record's row is locked. Raises EBancoDados outside a transaction or on the server's failure.
void TravarNumerosCTe(TConexaoBanco& Conexao);

// The rows of the CT-e table holding Numero's value (NumeroDocumento.h), however each writes it ("09" for 9), by
// their key, found through the number's index (CondicaoNumero); raises EBancoDados on the server's failure.
std::vector<TDonoNumero> DonosDoNumero(TConexaoBanco& Conexao, const std::string& Numero);

// The rows of the CT-e table holding the access key Chave (as their own, or as the key of their send under way), or
// the protocol Protocolo (when not empty), each read by ChaveLida (ChaveAcesso.h), by their key; none for an empty key
// and protocol. Each found by plain equality on the stored form, which an index serves (IndicesBuscas.h). Raises
// EBancoDados on the server's failure.
std::vector<TDonoNumero> DonosDaChave(TConexaoBanco& Conexao, const std::string& Chave, const std::string& Protocolo);

// The first of Donos that is not the row Registro (null: none is), or nothing.
const TDonoNumero* OutroDono(const std::vector<TDonoNumero>& Donos, const QVariant& Registro);

// "o número 1 já é do CT-e 1 da série 1 (registro 7); cada número guarda um só CT-e", for a refusal.
std::string TextoNumeroDeOutro(const TDonoNumero& Dono);

// The condition that a row of the CT-e table is one of the company's own CT-e of the series numbered Serie, as
// AlocarNumero counts them (no key naming a CNPJ other than CnpjEmpresa; an empty CnpjEmpresa makes every issuer the
// company), on the table's own columns, with its values in order.
TCondicaoSql CTeProprioDaSerie(int64_t Serie, const std::string& CnpjEmpresa);
// The company's CT-e, as the voided numbers' rule reads them (NumeroInutilizadoCTe.h: the send's refusal, the finance
// and the voiding's marks): its outgoing rows (Saida "X") whose "Modelo" (OP4) names the CT-e (ModeloDeCTe) and whose
// access key, when they hold one, names no other issuer than CnpjEmpresa (EmitenteCTe; an empty CnpjEmpresa makes every
// issuer the company). The numbering counts and keys its own rows by their model written "57" (CTeProprioDaSerie),
// so that no database's unique key is made again.
// Whether the "Modelo" box's text Modelo names the CT-e: "57", or nothing (records of earlier versions), blanks around
// it aside. The stores' checks and the lists of a number's holders read it too.
bool ModeloDeCTe(const std::string& Modelo);
// The company's CT-e as a condition on the CT-e table's own columns, with its values in order.
TCondicaoSql CondicaoCTeDaEmpresa(const std::string& CnpjEmpresa);

// "CT-e 1 da série 2 (registro 8, não enviado)", "nota 1 da série 3 (registro 9)": a row holding a number, by its
// stored number, series, key and state.
std::string TextoDono(const TDonoNumero& Dono);
// Each of Donos by TextoDono with its article, "o CT-e …" / "a nota …" ("do" / "da" when De), as "x, y e z".
std::string TextoDonos(const std::vector<TDonoNumero>& Donos, bool De);
