/*
 * Turns typed search text into a LIKE value and keeps a search box in capitals.
 */
#include "app/backoffice/comum/BuscaDigitada.h"

#include <QLineEdit>

#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

QVariant ParametroBusca(TCasamento Casamento, const std::string& Texto) {
    switch (Casamento) {
        case TCasamento::Inicio:
            // "SIL" becomes "SIL%".
            return QString::fromStdString(Texto + "%");
        case TCasamento::Contem:
            return ParametroContem(Texto);
        case TCasamento::Inteiro:
            // Leaves the switch for the plain text below, with no wildcard added.
            break;
    }
    return QString::fromStdString(Texto);
}

void DigitarMaiusculas(QLineEdit* Edit) {
    // setText does not emit textEdited, so the handler cannot trigger itself.
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit] {
        const QString maiusculas = QString::fromStdString(UpperCase(Edit->text().toStdString()));
        if (maiusculas == Edit->text()) return;
        // Saved because setText moves the caret to the end.
        const int cursor = Edit->cursorPosition();
        Edit->setText(maiusculas);
        Edit->setCursorPosition(cursor);
    });
}
