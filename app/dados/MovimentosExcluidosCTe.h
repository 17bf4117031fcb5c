#pragma once

#include <optional>
#include <string>

#include <QDateTime>
#include <QVariant>

class TConexaoBanco;

// The finance movements of CT-e records that the finance desk deleted: a row of the company database's table
// `movimento_excluido_cte` per record (by its INDEX, which a record renumbered keeps and a new record never takes),
// written in the desk's delete transaction and removed when a store of the record makes its movement again at the
// clerk's word or the record is deleted. While it stands, no store of the record makes the movement by itself.

// What the row holds: the movement deleted, what its instalments held settled then, and when (the server's clock).
struct TMovimentoExcluidoCTe {
    std::string Movimento;
    double Quitado = 0;
    QDateTime Quando;
};

// The statement that makes the table when missing, in the database Banco (empty: the connection's).
std::string InstrucaoMovimentosExcluidosCTe(const std::string& Banco);

// The row of the record Registro (notassai.INDEX); nullopt when its movement was not deleted at the desk.
std::optional<TMovimentoExcluidoCTe> LerMovimentoExcluidoCTe(TConexaoBanco& Conexao, const QVariant& Registro);
// Inside the caller's transaction: the record Registro's movement Movimento deleted at the desk now, with Quitado
// settled in it (a row left by an earlier delete replaced).
void GravarMovimentoExcluidoCTe(TConexaoBanco& Conexao, const QVariant& Registro, const QVariant& Movimento,
                                double Quitado);
// Inside the caller's transaction: the row of the record Registro removed.
void EsquecerMovimentoExcluidoCTe(TConexaoBanco& Conexao, const QVariant& Registro);
