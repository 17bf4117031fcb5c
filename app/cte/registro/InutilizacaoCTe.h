#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QVariant>

#include "app/base/FinanceiroCTe.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/InutilizacoesCTe.h"
#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;

// "Inutilizar CTE" and the records holding the numbers it voids. A number a send left pending (its record marked as
// being sent, EnviosCTe.h, its answer unknown) is freed only by the authority: an answer about the send's key, or
// the number voided by the state's authority in the environment that send went to. Every record of the range is named
// before anything is asked: one recorded authorized (the authority refuses to void a number in use), one pending, and
// one saved and never sent. Once the range is voided, it is recorded at once for every station (InutilizacoesCTe.h),
// waiting for no record: from then on "GERAR CTE" never sends a record under a voided number, whatever its box holds,
// and such a record keeps no receivable (NumeroInutilizadoCTe.h, RecusaInutilizadoCTe). Then each record is read again
// under its own lock: each record still as named, and each one holding a voided number unsent, is marked
// "Inutilizada"; one renumbered, moved, sent, recorded or deleted since is told, not marked; one another station holds
// is told, its mark left pending for its next save or the next start (MarcaInutilizadaCTe.h). Each record marked then
// loses its receivable as a voided record does at its save (ApagarFinanceiroInutilizadoCTe), one transaction each, the
// clerk told what went and what stayed; one whose rows another station holds keeps it until its next save.

// The range asked: the company's CNPJ (its digits), the model, the series and the first and last numbers.
struct TFaixaInutilizacaoCTe {
    std::string CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int Inicial = 0;
    int Final = 0;
};

// A record holding a number of the range: marked by a send whose answer is unknown (Envio), recorded sent (Enviada)
// with its key and protocol, or neither: saved and never sent (marked "Inutilizada" already or not).
struct TNumeroOcupadoCTe {
    QVariant Registro;  // notassai.INDEX
    std::string Numero;
    std::string Serie;
    std::optional<TEnvioCTe> Envio;
    bool Enviada = false;
    std::string Chave;
    std::string Protocolo;
    bool Inutilizada = false;
    QVariant Movimento;  // notassai.movimento
    // What the voiding would do to its finance, read with it; for a record not recorded sent.
    TFinanceiroInutilizadoCTe Financeiro;
    // The same record held the same way: the same number and series, the same mark (key and station), key, protocol,
    // authorization and "Inutilizada". The check after the clerk's answer and the one after the authority's share it.
    bool operator==(const TNumeroOcupadoCTe& Outro) const;
};

// Inside the caller's transaction, the rows read under lock, in number order: the records whose mark's key, or whose
// key when they are recorded sent, names the company, model and series of Faixa and one of its numbers, and the
// company's own CT-e of that model and series not recorded sent whose number is one of the range.
std::vector<TNumeroOcupadoCTe> TravarNumerosOcupadosCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa);

// Why the range is not to be voided in Ambiente, nothing asked nor sent; empty when it may be asked: a mark whose send
// went to the other environment, or that names none, or that another station (not Estacao) began less than
// MinutosEnvioEmCurso ago.
std::string RecusaInutilizacaoCTe(const std::vector<TNumeroOcupadoCTe>& Ocupados, TpcnTipoAmbiente Ambiente,
                                  const std::string& Estacao);

// The sentences that name each record holding a number of the range, ahead of the question: a marked one with the
// key its send went with and the service it went to, warning that a number that service authorized must not be
// voided; an authorized one with its key and protocol; an unsent one, that it is marked "Inutilizada" and never sent
// with that number; and of each one not recorded sent, the instalments of its finance the voiding deletes and the
// settled ones that stay. Empty when none.
std::string AvisoInutilizacaoCTe(const std::vector<TNumeroOcupadoCTe>& Ocupados);

// The authority's refusal to void a number already in use (241).
bool NumeroJaUtilizado(int cStat);
// The authority's answer that the range is voided: now (102), or by an earlier request of the same range (682).
bool FaixaInutilizada(int cStat);

// A record of a voided range as the voiding left it: Antes as the question named it (none: it came into the range
// since), Agora as the server holds it after the authority's answer (none: deleted), and whether it was marked.
struct TDesfechoOcupadoCTe {
    std::optional<TNumeroOcupadoCTe> Antes;
    std::optional<TNumeroOcupadoCTe> Agora;
    bool Marcado = false;
    // Whether the range was recorded with a mark pending for it (RegistrarInutilizacaoCTe).
    bool Pendente = false;
    // Why it could not be read again under its lock (another station held it longer than the short wait), Agora then
    // as the read that locks nothing found it; empty when it was. A pending mark then stays for its next save or the
    // next start (MarcaInutilizadaCTe.h).
    std::string NaoAlcancado;
    // A marked one's finance as ApagarFinanceiroDosInutilizadosCTe left it: what went and what stayed (none: nothing
    // done, it changed since it was marked), or why it was left for its next save (FinanceiroAdiado, not empty).
    std::optional<TFinanceiroInutilizadoCTe> Financeiro;
    std::string FinanceiroAdiado;
};

// Once the state's authority voided Faixa (102, or 682 for a range voided by an earlier request), first, in a short
// transaction of its own that waits for no CT-e record: the range recorded voided as Inutilizacao says
// (InutilizacoesCTe.h), with a mark pending for each record of the range not recorded sent, the records found by a read
// that locks nothing; each write waits at most EsperaAlteracaoSegundos. Returns the records of the range, in its order,
// as that read found them. Raises EBancoDados (ELinhaPresa after the short wait) when even that failed: nothing is
// recorded.
std::vector<TNumeroOcupadoCTe> RegistrarInutilizacaoCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa,
                                                        const TInutilizacaoCTe& Inutilizacao);

// Then, never inside a transaction: each record of DaFaixa (RegistrarInutilizacaoCTe) and of Ocupados (the range read
// before the question) read again in a short transaction of its own, its row locked by its key, waited for at most
// EsperaAlteracaoSegundos. One holding a number of the range is recorded "Inutilizada" (MarcarInutilizadoCTe) unless
// recorded sent, or marked as being sent other than as Ocupados has it; a record not recorded sent and not being sent
// holds a voided number and is always marked, also one that came into the range since. One not marked loses its
// pending mark; one another station holds longer, or whose transaction fails, is not reached (NaoAlcancado) and keeps
// it. Returns the records of the range first, in its order, then those of Ocupados that left it since.
std::vector<TDesfechoOcupadoCTe> MarcarInutilizadosCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa,
                                                       const std::vector<TNumeroOcupadoCTe>& Ocupados,
                                                       const std::vector<TNumeroOcupadoCTe>& DaFaixa);

// After MarcarInutilizadosCTe, never inside a transaction: each record of Desfechos it marked, still holding the
// voided number unsent, loses its finance (ApagarFinanceiroInutilizadoCTe) in a transaction of its own, its row,
// movement and instalments locked in that order, each waited for at most EsperaAlteracaoSegundos, and its pending mark
// goes; one another station holds longer, or whose transaction fails, keeps it and its pending mark for its next save
// or the next start, and the reason is kept.
void ApagarFinanceiroDosInutilizadosCTe(TConexaoBanco& Conexao, std::vector<TDesfechoOcupadoCTe>& Desfechos);

// What the clerk is told once Estado (the state's authority, named in its environment: "A SEFAZ de MG, em
// homologação") voided the numbers Inicial to Final of the series Serie (Resposta: "102 - …", with the protocol when
// it gave one): each record marked "Inutilizada", a pending one with the key it keeps, the authorized ones left as
// they are, and each record that changed since the question, marked or not and why (renumbered, moved to another
// series, sent, recorded authorized, deleted), by its stored number, and each record not reached, why and what
// happens to it; then the finance of each marked one: the instalments deleted, the settled ones that stayed with their
// movement, or why it is left for its next save.
std::string TextoInutilizacaoGravada(const std::string& Estado, const TFaixaInutilizacaoCTe& Faixa,
                                     const std::string& Resposta, const std::vector<TDesfechoOcupadoCTe>& Desfechos);

// What "GERAR CTE" (and every road that sends) tells of the CT-e Numero it does not send, nothing sent: its number
// recorded voided in the environment of the send (Inutilizacao, named with its range, environment and protocol), with
// its "Inutilizada" box marked or not (Marcada); or, with no voiding recorded, the box marked (voidings of earlier
// versions and hand ticks are known only by it). The service goes as a new CT-e with another number, or as this
// record under another "Numero CTE". Chave: the key of a send voided over kept for the record while it holds that
// number (ChaveInutilizadaDoRegistroCTe; empty: none), which REIMPRIMIR or "Pegar chave de acesso no xml" still
// records when its service authorized it.
std::string RecusaInutilizadoCTe(const std::string& Numero, bool Marcada,
                                 const std::optional<TInutilizacaoCTe>& Inutilizacao, const std::string& Chave);
