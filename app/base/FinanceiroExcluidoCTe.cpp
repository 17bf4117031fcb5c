/*
 * Leaves a mark on the CT-e records linked to a finance movement that is being deleted, and words
 * that mark for the clerk. The write side takes the records and the settled sum from the
 * movement's own rows, so it must run while those rows still exist. The read side returns the
 * stored mark, from which the text functions build their messages.
 */
#include "app/base/FinanceiroExcluidoCTe.h"

#include <vector>

#include "app/base/Arredondamento.h"
#include "app/base/TravasFinanceiro.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Decimal.h"

void RegistrarExclusaoPeloFinanceiro(TConexaoBanco& Conexao, const QVariant& Movimento) {
    if (Movimento.isNull()) return;
    if (Conexao.Consultar("SELECT 1 FROM lancbanco WHERE Movimento = ? AND EspecieNota = 'NF'", {Movimento}).empty())
        return;
    // The records are those that link to the movement, whatever number they carry now. They are found without a lock,
    // then each locked by its key and taken while it still links to the movement: a locking search would wait for
    // every record another station is writing.
    constexpr const char* Vinculo = " movimento = ? AND Saida = 'X'";
    // Holds just the keys that passed the locked second look; a record unlinked between the two
    // queries drops out. Going by ascending key makes two runs lock shared records in the same
    // order.
    std::vector<QVariant> registros;
    for (const auto& r : Conexao.Consultar(
             std::string("SELECT `INDEX` FROM notassai WHERE") + Vinculo + " ORDER BY `INDEX`", {Movimento}))
        if (!Conexao
                 .Consultar(std::string("SELECT 1 FROM notassai WHERE `INDEX` = ? AND") + Vinculo + " FOR UPDATE",
                            {r[0], Movimento})
                 .empty())
            registros.push_back(r[0]);
    // Reached with the record locks already held; with no linked record, or when TravarMovimento
    // returns false, no mark is written.
    if (registros.empty() || !TravarMovimento(Conexao, Movimento)) return;
    double quitado = 0;
    // Instalments of 60,00 RECEBIDA, 40,00 PAGA and 50,00 in another state give 100,00. The row
    // locks keep these states unchanged until the transaction ends.
    for (const auto& parcela :
         Conexao.Consultar("SELECT Valor, Quitado FROM lancpag WHERE Numnota = ? FOR UPDATE", {Movimento}))
        if (parcela[1].toString() == "RECEBIDA" || parcela[1].toString() == "PAGA")
            quitado = ArredondaR2(quitado + parcela[0].toDouble());
    // Every record gets the whole settled sum, not a share: two records on a movement with 100,00
    // settled are each marked 100,00.
    for (const QVariant& registro : registros) GravarMovimentoExcluidoCTe(Conexao, registro, Movimento, quitado);
}

std::optional<TMovimentoExcluidoCTe> ExcluidoPeloFinanceiro(TConexaoBanco& Conexao, const QVariant& Registro) {
    return LerMovimentoExcluidoCTe(Conexao, Registro);
}

// Ends without punctuation because the callers continue the sentence with their own.
std::string TextoExcluidoPeloFinanceiro(const std::string& Numero, const TMovimentoExcluidoCTe& Exclusao) {
    return "O movimento " + Exclusao.Movimento + " do CT-e " + Numero +
           " foi excluído no financeiro (CONTROLE FINANCEIRO) em " +
           Exclusao.Quando.toString("dd/MM/yyyy hh:mm").toStdString() +
           (Exclusao.Quitado > 0 ? ", com " + FormatarDecimalBR("", Exclusao.Quitado) + " já quitados nele" : "");
}

std::string PerguntaRefazerFinanceiro(const std::string& Numero, const TMovimentoExcluidoCTe& Exclusao,
                                      const std::string& Condicao) {
    // Any condition other than exactly "A VISTA" gets the "A PRAZO" wording.
    const std::string como = Condicao == "A VISTA" ? "\"A VISTA\": uma parcela recebida do total dele"
                                                   : "\"A PRAZO\": as duplicatas digitadas em DUPLICATAS, em aberto";
    return TextoExcluidoPeloFinanceiro(Numero, Exclusao) + ". Gerar o financeiro dele de novo a partir do CT-e como " +
           "está agora (" + como + ")? Se não, o CT-e é gravado sem financeiro.";
}

std::string AvisoEnvioSemFinanceiro(const std::string& Numero, const TMovimentoExcluidoCTe& Exclusao) {
    return TextoExcluidoPeloFinanceiro(Numero, Exclusao) +
           ": o CT-e é enviado sem financeiro. Para gerá-lo de novo, clique em GRAVAR e responda \"Sim\", ou em "
           "\"Gerar Financeiro\" de DUPLICATAS.";
}
