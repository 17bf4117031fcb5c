#pragma once

#include <string>

#include <QVariant>

class QLineEdit;

// The search boxes of the back-office lists: the typed text is bound as a statement value, never pasted into it;
// a "%" or "_" typed stays a wildcard.

enum class TCasamento {
    Inicio,  // the column begins with the text
    Contem,  // the text anywhere in the column
    Inteiro  // the whole column
};

// The value bound to "LIKE ?" for the text typed.
QVariant ParametroBusca(TCasamento Casamento, const std::string& Texto);
// What is typed into the box turns into capitals (letters a to z only), the caret staying where it was.
void DigitarMaiusculas(QLineEdit* Edit);
