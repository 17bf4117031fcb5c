/*
 * Checks that a current row exists before looking up the field, then formats its value by the
 * column's type.
 */
#include "app/backoffice/financeiro/TextoParcela.h"

#include "app/base/ControlesDados.h"
#include "platform/db/DataSet.h"

QString TextoDaParcela(TDataSet& Parcelas, const char* Campo) {
    if (!Parcelas.Active() || Parcelas.IsEmpty()) return {};
    const TField campo = Parcelas.FieldByName(Campo);
    return QString::fromStdString(TextoExibido(campo.Value(), campo.Def().Tipo));
}
