#pragma once

#include <optional>
#include <string>

#include <QVariant>

class TConexaoBanco;

// Why a finance movement is no longer stored: a row of the company database's table `movimento_removido` per
// movement (by its number, which no new movement takes), written in the transaction that deletes it by the writer
// that deletes it, and read by a window that still shows the movement when its next write finds it gone.

enum class TMotivoRemocao {
    ExcluidoNoFinanceiro,  // "&Excluir" of CONTROLE FINANCEIRO
    CTeInutilizado,        // the number of its CT-e voided at the authority
    CTeCancelado,          // its CT-e cancelled
    CTeExcluido,           // its CT-e deleted ("Excluir CTE")
};

// What the row holds: why, and the number of the CT-e the movement was made for (empty for a movement of none).
struct TMovimentoRemovido {
    TMotivoRemocao Motivo = TMotivoRemocao::ExcluidoNoFinanceiro;
    std::string CTe;
};

// The statement that makes the table when missing, in the database Banco (empty: the connection's).
std::string InstrucaoMovimentosRemovidos(const std::string& Banco);

// The row of movement Movimento; nullopt when none was recorded (a movement deleted by an older version, or stored).
std::optional<TMovimentoRemovido> LerMovimentoRemovido(TConexaoBanco& Conexao, const QVariant& Movimento);
// Inside the caller's transaction: movement Movimento deleted now for Removido (a row left by an earlier delete of the
// same number replaced).
void GravarMovimentoRemovido(TConexaoBanco& Conexao, const QVariant& Movimento, const TMovimentoRemovido& Removido);
