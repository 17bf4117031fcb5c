#include "app/cte/registro/ExclusaoCTe.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/base/FinanceiroCTe.h"
#include "app/dados/MovimentosExcluidosCTe.h"
#include "platform/db/DataSet.h"

void ApagarRegistroCTe(TDataSet& Nota, TDataSet& Itens, const std::optional<TLinhasDoRegistro>& Linhas) {
    ApagarFinanceiroCTe(Nota, false, TMotivoRemocao::CTeExcluido, "nada foi excluído.");
    // A mark of the finance desk's delete goes with the record it was left on.
    EsquecerMovimentoExcluidoCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value());
    const std::string numero = Nota.ValorGravado("NotaFiscal").toString().toStdString();
    const std::optional<std::vector<QVariant>> proprias =
        numero.empty() ? std::nullopt
                       : LinhasQueSeguem(Nota.Conexao(), Nota.FieldByName("INDEX").Value(), numero, Linhas,
                                         "O CT-e " + numero + " não foi excluído", "Excluir CTE");
    // A line typed and not stored goes with the record; the others as the server holds them, the record's row now
    // locked against a save that would add one.
    Itens.Cancel();
    Itens.Refresh();
    if (!proprias) {
        while (!Itens.IsEmpty()) Itens.Delete();
    } else {
        for (const QVariant& item : *proprias)
            if (Itens.Locate("ITEM", {item})) Itens.Delete();
    }
    Nota.Delete();
}
