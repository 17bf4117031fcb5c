#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QVariant>

#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;

// The CT-e being sent to the authority: a row of the company database's table `envio_cte` per record (by its INDEX),
// written by "GERAR CTE" once it decides to send and removed when the authority's answer is recorded, so that no
// station changes the record while its document is at the authority. It holds no row lock across the send: the mark
// is a stored row, read under the record's lock by every write of the record.

// The mark ends only when the authority's answer about its key is recorded (an authorization or a denial, in the
// transaction that records it), a rejection of the send is shown, the situation query of the service the key names
// says it did not receive the key, the state's authority voids the number in the environment of the send ("Inutilizar
// CTE"), or a first attempt failed before anything was sent (its own request never left this station included).

// What the mark holds: the key the document was sent with, the station that sends it and since when (the server's
// clock), with the whole minutes gone since then, the digest of the signed document sent (empty until it is
// signed, and in marks older than the column), and the environment the send went to (none in marks older than that
// column). The key names the rest of where it went: the state and the emission form.
struct TEnvioCTe {
    std::string Chave;
    std::string Estacao;
    QDateTime Inicio;
    int Minutos = 0;
    std::string Digest;
    std::optional<TpcnTipoAmbiente> Ambiente;
};

// Minutes a send is taken as still under way at the station that began it: until then no other station queries it.
inline constexpr int MinutosEnvioEmCurso = 10;

// The statement that makes the table when missing, in the database Banco (empty: the connection's).
std::string InstrucaoEnviosCTe(const std::string& Banco);
// A table made before the digest, or the environment, was kept gets its column.
void AtualizarEnviosCTe(TConexaoBanco& Conexao);

// The mark of the record Registro (notassai.INDEX), read under a lock until the caller's transaction ends; nullopt
// when the record is not being sent.
std::optional<TEnvioCTe> TravarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro);
// Inside the caller's transaction: the record Registro, holding no mark, marked as being sent with the key Chave to
// the environment Ambiente by the station Estacao from now on.
void MarcarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                    TpcnTipoAmbiente Ambiente, const std::string& Estacao);
// The digest of the signed document the mark of Registro with key Chave is about to send; false when no such mark
// stands.
bool GuardarDigestEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                           const std::string& Digest);
// Inside the caller's transaction (or in one of its own): the mark of the record Registro removed.
void EncerrarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro);
// The same only while the mark is still Envio (its key and station): a mark made since by another send stays.
void EncerrarEnvioCTe(TConexaoBanco& Conexao, const QVariant& Registro, const TEnvioCTe& Envio);

// This station as a mark names it: the workstation's user and the machine's name ("ANA em fiscal-2").
std::string EstacaoAtual(const std::string& Usuario);
