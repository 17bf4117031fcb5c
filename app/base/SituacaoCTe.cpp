#include "app/base/SituacaoCTe.h"

#include <optional>

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

// The authorization of the stored record current in Nota as the server holds it, its row locked: Enviada 1 with the
// server's protocol, or a protocol kept on disk; nullopt for none, a record not stored or one no longer stored.
struct TAutorizacaoRegistro {
    bool Enviada = false;
    std::string Protocolo;
};
std::optional<TAutorizacaoRegistro> TravarAutorizacao(Tfrmmodule& Modulo, TDataSet& Nota) {
    const QVariant indice = Nota.ValorGravado("INDEX");
    if (indice.isNull()) return std::nullopt;
    const auto linhas = Nota.Conexao().Consultar(
        "SELECT `Enviada`, `Protocolo`, `NotaFiscal`, `Serie`, `DataEmissao` FROM `notassai` WHERE `INDEX` = ? "
        "FOR UPDATE",
        {indice});
    if (linhas.empty()) return std::nullopt;
    const std::vector<QVariant>& linha = linhas[0];
    if (linha[0].toInt() == 1) return TAutorizacaoRegistro{true, linha[1].toString().toStdString()};
    if (auto guardada = AutorizacaoGuardadaDoRegistro(Modulo, {linha[2], linha[3], linha[4]}))
        return TAutorizacaoRegistro{false, *guardada};
    return std::nullopt;
}

std::string Autorizado(TDataSet& Nota, const std::string& Protocolo) {
    return "O CT-e " + Nota.FieldByName("NotaFiscal").AsString() + " foi autorizado pela SEFAZ" +
           TextoProtocolo(Protocolo);
}

}  // namespace

TSituacaoCTe SituacaoDasColunas(const QVariant& Enviada, const QVariant& Cancelada, const QVariant& Denegada) {
    return {Enviada.toInt() == 1, Cancelada.toInt() == 1, Denegada.toString().trimmed() == "1"};
}

TSituacaoCTe TravarSituacaoCTe(TDataSet& Nota, const std::string& Efeito) {
    const std::vector<QVariant> colunas = TravarNota(Nota, {"Enviada", "Cancelada", "denegada"}, Efeito);
    return SituacaoDasColunas(colunas[0], colunas[1], colunas[2]);
}

TSituacaoCTe TravarSituacaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, const std::string& Efeito) {
    TSituacaoCTe situacao = TravarSituacaoCTe(Nota, Efeito);
    if (const auto autorizacao = TravarAutorizacao(Modulo, Nota); autorizacao && !autorizacao->Enviada)
        situacao.AutorizacaoGuardada = autorizacao->Protocolo;
    return situacao;
}

bool MostradoEnviado(TDataSet& Nota) { return Nota.ValorGravado("Enviada").toInt() == 1; }

void RecusarAutorizadoSemRegistro(Tfrmmodule& Modulo, TDataSet& Nota, bool MostradoEnviado, const std::string& Efeito) {
    const auto autorizacao = TravarAutorizacao(Modulo, Nota);
    if (!autorizacao || (autorizacao->Enviada && MostradoEnviado)) return;
    throw ECTeAutorizadoSemRegistro(Autorizado(Nota, autorizacao->Protocolo) +
                                    ", e o registro ainda não foi concluído: clique em GERAR CTE para concluí-lo "
                                    "antes de alterá-lo. " +
                                    Efeito);
}

void TravarCTeAutorizadoSemRegistro(Tfrmmodule& Modulo) {
    // A post re-reads a copy marked as not read again before it writes, so the copy no longer tells what the window
    // showed: only an authorization kept on disk refuses here.
    const auto recusar = [&Modulo](TDataSet& Nota) {
        RecusarAutorizadoSemRegistro(Modulo, Nota, true, "Nada foi gravado.");
    };
    for (const char* registros : {"tblnota", "qnotassai"}) {
        TDataSet& nota = Modulo.DataSet(registros);
        nota.SetTravaDaLinha([&nota, recusar](bool Escrita) {
            const bool registraAutorizacao = nota.Editando() && nota.FieldByName("Enviada").AsInteger() == 1 &&
                                             !nota.FieldByName("Protocolo").AsString().empty();
            if (Escrita && !registraAutorizacao) recusar(nota);
        });
    }
    TDataSet& nota = Modulo.DataSet("tblnota");
    Modulo.DataSet("tblitensnota").SetTravaDaLinha([&nota, recusar](bool Escrita) {
        if (Escrita) recusar(nota);
    });
}

bool ExcluirCTeNaoEnviado(Tfrmmodule& Modulo, TDataSet& Nota, const std::vector<TDataSet*>& Vizinhos,
                          const std::function<void()>& Passos) {
    const std::string numero = Nota.FieldByName("NotaFiscal").AsString();
    try {
        ExcluirRegistro(Nota, {"O CTE " + numero}, Vizinhos, [&] {
            const TSituacaoCTe situacao = TravarSituacaoCTe(Modulo, Nota, "nada foi excluído.");
            if (situacao.Enviada)
                throw EExclusaoRecusada(
                    "ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.");
            if (!situacao.AutorizacaoGuardada.empty())
                throw EExclusaoRecusada(Autorizado(Nota, situacao.AutorizacaoGuardada) +
                                        ", como mostra o arquivo guardado nesta estação, e não pode ser excluído "
                                        "do banco de dados: clique em GERAR CTE para concluir o registro. Nada foi "
                                        "excluído.");
            Passos();
        });
    } catch (const EExclusaoRecusada& Recusa) {
        Prompter().Mensagem(Recusa.what());
        return false;
    }
    return true;
}
