#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QVariant>

#include "app/dados/EnviosCTe.h"
#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;

// "Inutilizar CTE" and the records holding the numbers it voids. A number a send left pending (its record marked as
// being sent, EnviosCTe.h, its answer unknown) is freed only by the authority: an answer about the send's key, or
// the number voided by the state's authority in the environment that send went to. A number recorded authorized is
// named before anything is asked: the authority refuses to void a number in use.

// The range asked: the company's CNPJ (its digits), the model, the series and the first and last numbers.
struct TFaixaInutilizacaoCTe {
    std::string CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int Inicial = 0;
    int Final = 0;
};

// A record holding a number of the range: marked by a send whose answer is unknown (Envio), or recorded authorized
// with its key and protocol.
struct TNumeroOcupadoCTe {
    QVariant Registro;  // notassai.INDEX
    std::string Numero;
    std::optional<TEnvioCTe> Envio;
    std::string Chave;
    std::string Protocolo;
    // The same record held the same way: the same mark (key and station) or the same authorization.
    bool operator==(const TNumeroOcupadoCTe& Outro) const;
};

// Inside the caller's transaction, the rows read under lock: the records whose mark's key, or whose key when they are
// recorded sent, names the company, model and series of Faixa and one of its numbers, in number order.
std::vector<TNumeroOcupadoCTe> TravarNumerosOcupadosCTe(TConexaoBanco& Conexao, const TFaixaInutilizacaoCTe& Faixa);

// Why the range is not to be voided in Ambiente, nothing asked nor sent; empty when it may be asked: a mark whose send
// went to the other environment, or that names none, or that another station (not Estacao) began less than
// MinutosEnvioEmCurso ago.
std::string RecusaInutilizacaoCTe(const std::vector<TNumeroOcupadoCTe>& Ocupados, TpcnTipoAmbiente Ambiente,
                                  const std::string& Estacao);

// The sentences that name each record holding a number of the range, ahead of the question: a marked one with the
// key its send went with and the service it went to, warning that a number that service authorized must not be
// voided; an authorized one with its key and protocol. Empty when none.
std::string AvisoInutilizacaoCTe(const std::vector<TNumeroOcupadoCTe>& Ocupados);

// The authority's refusal to void a number already in use (241).
bool NumeroJaUtilizado(int cStat);
// The authority's answer that the range is voided: now (102), or by an earlier request of the same range (682).
bool FaixaInutilizada(int cStat);

// Once the state's authority voided the range (102): in one transaction, each marked record of Ocupados whose mark is
// still the one read is recorded "Inutilizada" (unless recorded sent meanwhile) and its mark ended. Returns the
// numbers recorded "Inutilizada".
std::vector<std::string> GravarInutilizacaoCTe(TConexaoBanco& Conexao, const std::vector<TNumeroOcupadoCTe>& Ocupados);
