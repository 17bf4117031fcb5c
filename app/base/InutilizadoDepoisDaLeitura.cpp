/*
 * Compares what the dataset read with what the server holds now, and gives up with an empty text
 * at the first test that fails. Once the voiding is found, the heading is built from it, and its
 * closing advice depends on whether IncluidoSemGravarCTe still holds the record as one being
 * typed.
 */
#include "app/base/InutilizadoDepoisDaLeitura.h"

#include <optional>

#include "app/base/IncluidoSemGravarCTe.h"
#include "app/base/InutilizacaoRegistradaCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/dados/InutilizacoesCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

std::string TextoInutilizadoDepoisDaLeitura(TDataSet& Nota, bool Exclusao) {
    const QVariant registro = Nota.FieldByName("INDEX").Value();
    // A record already marked when it was read was not voided since, so the refusal has another
    // cause. ValorGravado is used because the box on the screen may have been changed without
    // saving.
    if (registro.isNull() || Nota.ValorGravado("Inutilizada").toInt() == 1) return "";
    TConexaoBanco& conexao = Nota.Conexao();
    // Asked of the table itself, since the dataset still holds the values of its last reading.
    // Number and series come from this row too, so a number typed but not saved does not mislead
    // the search for the voiding.
    const auto linhas = conexao.Consultar(
        "SELECT TRIM(COALESCE(`NotaFiscal`, '')), TRIM(COALESCE(`Serie`, '')), COALESCE(`Inutilizada`, 0) FROM "
        "`notassai` WHERE `INDEX` = ?",
        {registro});
    if (linhas.empty() || linhas[0][2].toInt() != 1) return "";
    const std::string numero = linhas[0][0].toString().toStdString();
    const std::optional<TInutilizacaoCTe> inutilizacao =
        InutilizacaoDoRegistroCTe(conexao, linhas[0][1].toString().toStdString(), numero, std::nullopt);
    if (!inutilizacao) return "";
    const std::string texto = "O número " + numero + " deste CT-e foi " + TextoInutilizacaoRegistrada(*inutilizacao) +
                              " em outra estação depois que a janela o leu, e o CT-e " + numero +
                              " ficou marcado como inutilizado (caixa \"Inutilizada\"): nada foi " +
                              (Exclusao ? "excluído" : "gravado") +
                              ", e a janela passa a mostrá-lo como o servidor o guarda agora.";
    // After a refused delete there is nothing to issue, so the advice below is left out.
    if (Exclusao) return texto;
    const std::string naoEnviado = " Um número inutilizado não é mais enviado: para emitir este CT-e, ";
    if (IncluidoSemGravarCTe(Nota))
        return texto + naoEnviado +
               "clique em Incluir CTE, que dá a ele um novo número, e digite-o de novo; os arquivos das NF-e "
               "escolhidas para ele estão na pasta " +
               PastasEmpresa(conexao.Parametros().Banco).XmlNFe + ".";
    return texto + naoEnviado +
           "troque o \"Numero CTE\" por um número livre, desmarque \"Inutilizada\", clique em Gravar e depois em "
           "GERAR CTE.";
}
