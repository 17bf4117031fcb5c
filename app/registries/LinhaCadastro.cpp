/*
 * Searches a registry table for a document number, reducing the typed and the stored value with
 * NumeroGuardado so that they compare alike.
 */
#include "app/registries/LinhaCadastro.h"

#include <QString>

#include "app/base/NumerosCadastro.h"
#include "platform/db/DataSet.h"

bool IrParaLinhaCadastrada(TDataSet& Tabela, const char* Coluna, const std::string& Valor) {
    Tabela.AbrirOuReler();
    const int coluna = Tabela.IndiceCampo(Coluna);
    const bool inserindo = Tabela.State() == TDataSetState::dsInsert;
    const std::string procurado = NumeroGuardado(TNumeroCadastro::CnpjCpf, Valor);
    for (int i = 0; i < Tabela.RecordCount(); ++i) {
        // RecNo counts from 1 and i from 0: with RecNo 3, i 2 is skipped.
        if (inserindo && i + 1 == Tabela.RecNo()) continue;
        const QVariant guardado = Tabela.ValorNaLinha(i, coluna);
        if (NumeroGuardado(TNumeroCadastro::CnpjCpf, guardado.toString().toStdString()) != procurado) continue;
        if (inserindo) Tabela.Cancel();
        // Locate gets the value as stored, since Valor may be written differently.
        return Tabela.Locate(Coluna, {guardado});
    }
    return false;
}
