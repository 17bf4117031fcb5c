/*
 * Ties a movement of the finance desk to its CT-e records, then asks of each whether its number's
 * voiding leaves it without a receivable. TravarCTeDoMovimento finds and locks the records, and
 * RecusaAbertaDeInutilizado goes through them under those locks, so both need the caller's
 * transaction to stay open until its own write is done.
 */
#include "app/base/InutilizadoNaMesa.h"

#include <optional>

#include "app/base/InutilizacaoRegistradaCTe.h"
#include "app/base/NumeroInutilizadoCTe.h"
#include "app/dados/NumeroDocumento.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"

std::vector<QVariant> TravarCTeDoMovimento(TConexaoBanco& Conexao, const QVariant& Movimento) {
    if (Movimento.isNull()) return {};
    const auto mov = Conexao.Consultar(
        "SELECT NotaFiscal FROM lancbanco WHERE Movimento = ? AND EspecieNota = 'NF' AND NotaFiscal IS NOT NULL",
        {Movimento});
    if (mov.empty()) return {};
    // The movement carries its record's number (a renumbering carries it along): the records are found by the number's
    // index without a lock, then each locked by its key while it still links to the movement.
    const TCondicaoSql numero = CondicaoNumero("NotaFiscal", QString::number(mov[0][0].toLongLong()).toStdString());
    // Bound by position: the values of the number's condition come first and the movement last, as
    // the placeholders stand in the query.
    std::vector<QVariant> valores = numero.Valores;
    valores.push_back(Movimento);
    // Taken in ascending INDEX order, so two transactions locking the same records follow one
    // order. The locking query repeats the movement and Saida conditions: a record unlinked
    // between the search and its lock returns no row and is left out.
    std::vector<QVariant> registros;
    for (const auto& r : Conexao.Consultar(
             "SELECT `INDEX` FROM notassai WHERE " + numero.Sql + " AND movimento = ? AND Saida = 'X' ORDER BY `INDEX`",
             valores))
        if (!Conexao
                 .Consultar("SELECT 1 FROM notassai WHERE `INDEX` = ? AND movimento = ? AND Saida = 'X' FOR UPDATE",
                            {r[0], Movimento})
                 .empty())
            registros.push_back(r[0]);
    return registros;
}

std::string RecusaAbertaDeInutilizado(Tfrmmodule& Modulo, const QVariant& Movimento,
                                      const std::function<TpcnTipoAmbiente()>& Ambiente) {
    TConexaoBanco& conexao = Modulo.zconection_talvi;
    for (const QVariant& registro : TravarCTeDoMovimento(conexao, Movimento)) {
        // Ambiente runs inside the loop, so a movement without CT-e records returns an empty text
        // without asking for the environment.
        const std::optional<TNumeroInutilizadoCTe> n = InutilizadoSemReceber(Modulo, registro, Ambiente());
        if (!n) continue;
        const auto linha = conexao.Consultar("SELECT NotaFiscal FROM notassai WHERE `INDEX` = ?", {registro});
        const std::string cte = linha.empty() ? "" : linha[0][0].toString().trimmed().toStdString();
        const std::string mov = QString::number(Movimento.toLongLong()).toStdString();
        // A record can be refused by its mark alone: without a recorded voiding there is no range
        // or protocol to name, and the sentence cites the box instead.
        const std::string inutilizacao =
            n->Inutilizacao ? "O número " + cte + " do CT-e foi " + TextoInutilizacaoRegistrada(*n->Inutilizacao)
                            : "O CT-e " + cte + " está marcado como inutilizado (caixa \"Inutilizada\")";
        // The first record found without a receivable decides; those after it are not examined.
        return inutilizacao + ": o CT-e " + cte +
               " não tem contas a receber, e nenhuma duplicata fica em aberto no movimento " + mov +
               " dele. O que foi quitado nele fica como registro do que foi recebido. Nada foi gravado.";
    }
    return "";
}
