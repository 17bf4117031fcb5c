#include "app/cte/registro/ExclusaoCTe.h"

#include "app/base/FinanceiroCTe.h"
#include "app/dados/MovimentosExcluidosCTe.h"
#include "platform/db/DataSet.h"

void ApagarRegistroCTe(TDataSet& Nota, TDataSet& Itens) {
    ApagarFinanceiroCTe(Nota, false, "nada foi excluído.");
    // A mark of the finance desk's delete goes with the record it was left on.
    EsquecerMovimentoExcluidoCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value());
    // A line typed and not stored goes with the record; the others as the server holds them, the record's row now
    // locked against a save that would add one.
    Itens.Cancel();
    Itens.Refresh();
    while (!Itens.IsEmpty()) Itens.Delete();
    Nota.Delete();
}
