#include "app/dados/ChaveAcesso.h"

#include <algorithm>

#include <QString>
#include <QVariant>

namespace {

constexpr qsizetype DigitosDaChave = 44;

// What a copy from a web page, a PDF or a spreadsheet brings around a key besides it: separators of any width,
// control characters (NUL, tab, line breaks) and format characters (zero-width space, byte-order mark).
bool Invisivel(char32_t Ponto) {
    switch (QChar::category(Ponto)) {
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string ChaveLida(const std::string& Chave) {
    const QList<uint> pontos = QString::fromUtf8(Chave.data(), static_cast<qsizetype>(Chave.size())).toUcs4();
    const auto inicio = std::find_if_not(pontos.begin(), pontos.end(), Invisivel);
    const auto fim = std::find_if_not(pontos.rbegin(), std::make_reverse_iterator(inicio), Invisivel).base();
    QList<uint> lida(inicio, fim);
    // A key grouped by fours: its digits alone.
    QList<uint> digitos = lida;
    digitos.removeIf(Invisivel);
    if (digitos.size() == DigitosDaChave &&
        std::all_of(digitos.begin(), digitos.end(), [](uint c) { return c >= '0' && c <= '9'; }))
        lida = std::move(digitos);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(lida.constData()), lida.size()).toStdString();
}

std::string ChaveLida(const QVariant& Chave) { return ChaveLida(Chave.toString().toStdString()); }
