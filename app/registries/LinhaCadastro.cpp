#include "app/registries/LinhaCadastro.h"

#include <QString>

#include "platform/db/DataSet.h"

bool IrParaLinhaCadastrada(TDataSet& Tabela, const char* Coluna, const std::string& Valor) {
    const int coluna = Tabela.IndiceCampo(Coluna);
    const bool inserindo = Tabela.State() == TDataSetState::dsInsert;
    for (int i = 0; i < Tabela.RecordCount(); ++i) {
        if (inserindo && i + 1 == Tabela.RecNo()) continue;
        if (Tabela.ValorNaLinha(i, coluna).toString().toStdString() != Valor) continue;
        if (inserindo) Tabela.Cancel();
        return Tabela.Locate(Coluna, {QString::fromStdString(Valor)});
    }
    return false;
}
