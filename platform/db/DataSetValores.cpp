/*
 * Converts values to the type a field declares and compares them. NormalizarValor is the centre:
 * rows read from the server pass through it, as does a master's link value, so that later
 * comparisons meet like types. Blank numbers and empty dates become null, while text that cannot
 * be converted raises EBancoDados with the place and the field. The comparison functions below
 * each settle how null is treated.
 */
#include "platform/db/DataSetValores.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/rtl/DateTime.h"

namespace {

// A null string is bound as NULL, and read back as a null value.
bool Nulo(const QVariant& v) {
    // In Qt 6 a QVariant holding a null QString is not itself null, so the string has to be asked
    // too.
    return v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isNull());
}

[[noreturn]] void Invalido(const QVariant& Valor, const TFieldDef& Def, const std::string& Onde) {
    throw EBancoDados(Onde + ": \"" + Valor.toString().toStdString() + "\" não é um valor válido para o campo " +
                      Def.Nome);
}

// A number typed the Brazilian way ("1.234,56") or the C way ("1234.56").
QString TextoNumerico(QString Texto) {
    Texto = Texto.trimmed();
    // Dots are thousands separators only when a comma is present: "1.234,56" becomes "1234.56",
    // while "1.234" stays as it is and reads as a little over one.
    if (Texto.contains(QLatin1Char(','))) {
        Texto.remove(QLatin1Char('.'));
        Texto.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return Texto;
}

QVariant DataHoraDoTexto(const QVariant& Valor, const TFieldDef& Def, const std::string& Onde) {
    TDateTime d = 0;
    if (!TryStrToDateTime(Valor.toString().toStdString(), d)) Invalido(Valor, Def, Onde);
    int a, m, dia, h, n, s, z;
    DecodeDateTime(d, a, m, dia, h, n, s, z);
    // The text is parsed as a full date and time, and only the parts the field holds are kept.
    if (Def.Tipo == TTipoCampo::ftTime) return QTime(h, n, s, z);
    if (Def.Tipo == TTipoCampo::ftDate) return QDate(a, m, dia);
    return QDateTime(QDate(a, m, dia), QTime(h, n, s, z));
}

// Turns an invalid date or time into null instead of an error.
QVariant ValidaOuNula(const QVariant& Valor, bool Valida) { return Valida ? Valor : QVariant(); }

}  // namespace

QVariant NormalizarValor(const QVariant& Valor, const TFieldDef& Def, const std::string& Onde) {
    if (!Valor.isValid() || Valor.isNull()) return {};
    const int tipo = Valor.metaType().id();
    const bool texto = tipo == QMetaType::QString || tipo == QMetaType::QByteArray;
    switch (Def.Tipo) {
        case TTipoCampo::ftString:
        case TTipoCampo::ftMemo:
            if (Def.Forma) return QString::fromStdString(Def.Forma(Valor.toString().toStdString()));
            return Valor.toString();
        case TTipoCampo::ftBlob:
            return Valor.toByteArray();
        case TTipoCampo::ftInteger:
        case TTipoCampo::ftSmallint: {
            // Blank text means no value; without this test the conversion below would fail and
            // report it as invalid.
            if (texto && Valor.toString().trimmed().isEmpty()) return {};
            bool ok = false;
            // Text must be a whole number once its separators are settled: "1.234,00" becomes
            // "1234.00", which toLongLong refuses.
            const qlonglong n = texto ? TextoNumerico(Valor.toString()).toLongLong(&ok) : Valor.toLongLong(&ok);
            if (!ok) Invalido(Valor, Def, Onde);
            return n;
        }
        case TTipoCampo::ftFloat: {
            if (texto && Valor.toString().trimmed().isEmpty()) return {};
            bool ok = false;
            const double v = texto ? TextoNumerico(Valor.toString()).toDouble(&ok) : Valor.toDouble(&ok);
            if (!ok) Invalido(Valor, Def, Onde);
            return v;
        }
        case TTipoCampo::ftDate:
            // Each date case returns for the Qt types it can convert and otherwise breaks to the
            // text handling after the switch.
            if (tipo == QMetaType::QDateTime)
                return ValidaOuNula(Valor.toDateTime().date(), Valor.toDateTime().isValid());
            if (tipo == QMetaType::QDate) return ValidaOuNula(Valor, Valor.toDate().isValid());
            break;
        case TTipoCampo::ftDateTime:
            if (tipo == QMetaType::QDate) return ValidaOuNula(Valor.toDate().startOfDay(), Valor.toDate().isValid());
            if (tipo == QMetaType::QDateTime) return ValidaOuNula(Valor, Valor.toDateTime().isValid());
            break;
        case TTipoCampo::ftTime:
            if (tipo == QMetaType::QDateTime) return Valor.toDateTime().time();
            if (tipo == QMetaType::QTime) return ValidaOuNula(Valor, Valor.toTime().isValid());
            break;
    }
    // A date or time given as text ("0000-00-00" is the server's empty date).
    if (!texto) Invalido(Valor, Def, Onde);
    const QString t = Valor.toString().trimmed();
    // Testing the prefix also catches the empty date followed by a time, as in "0000-00-00
    // 00:00:00".
    if (t.isEmpty() || t.startsWith(QLatin1String("0000-00-00"))) return {};
    return DataHoraDoTexto(Valor, Def, Onde);
}

TTipoCampo TipoDoQt(QMetaType Tipo) {
    switch (Tipo.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
            return TTipoCampo::ftInteger;
        case QMetaType::Double:
        case QMetaType::Float:
            return TTipoCampo::ftFloat;
        case QMetaType::QDate:
            return TTipoCampo::ftDate;
        case QMetaType::QDateTime:
            return TTipoCampo::ftDateTime;
        case QMetaType::QTime:
            return TTipoCampo::ftTime;
        case QMetaType::QByteArray:
            return TTipoCampo::ftBlob;
        // A type not listed above, such as a boolean, is treated as text.
        default:
            return TTipoCampo::ftString;
    }
}

bool ValoresIguais(const QVariant& a, const QVariant& b) {
    // Two nulls are equal, and a null string equals an invalid value, but an empty string that is
    // not null differs from both.
    if (Nulo(a) || Nulo(b)) return Nulo(a) && Nulo(b);
    return a == b;
}

int CompararValores(const QVariant& a, const QVariant& b) {
    // Null sorts before every value and equals another null.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const QPartialOrdering ordem = QVariant::compare(a, b);
    if (ordem == QPartialOrdering::Less) return -1;
    if (ordem == QPartialOrdering::Greater) return 1;
    // Values Qt cannot order, such as NaN or incompatible types, also end here and count as equal.
    return 0;
}

bool TextoVazioOuNulo(const QVariant& Valor) {
    // Text made only of spaces is not empty here, since nothing is trimmed.
    return Valor.isNull() || (Valor.metaType().id() == QMetaType::QString && Valor.toString().isEmpty());
}
