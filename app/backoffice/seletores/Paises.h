#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <QPlainTextEdit>

// The fixed list of countries that the export-country picker and the import-declaration window show: one line per
// country, by code, the five-digit code, a blank and the name in capitals without accents, padded with blanks.

inline constexpr size_t LarguraLinhaPais = 56;

std::vector<std::string> LinhasPaises();

struct TPais {
    std::string Codigo, Nome;
};
// A line of the list read back: its first 5 characters and the 50 from the sixth on, blanks trimmed.
TPais PaisDaLinha(const std::string& Linha);

// The list in a read-only box with a vertical scroll bar: a click selects the whole line under the caret, a
// double click selects it and hands it to AoEscolher.
class TListaPaises : public QPlainTextEdit {
public:
    TListaPaises(const char* Nome, QWidget* Pai);

    // Selects the whole line under the caret and returns it.
    std::string SelecionarLinha();

    std::function<void(const std::string& Linha)> AoEscolher;

protected:
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;
};
