/*
 * Gives calling code typed access to the cells of a dataset and builds field definitions from a
 * table's schema. TField keeps no value of its own: its readers fetch the current row's cell
 * through Value() and convert it, and its writers turn their argument into a QVariant for
 * SetValue, which fits it to the column and then notifies the dataset. Reading needs an active
 * dataset and writing needs one in edit. TRegistro instead reads from a list of values it holds,
 * using the dataset only to find a column's position.
 */
#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/rtl/TextUtil.h"
#include "platform/rtl/Variant.h"

namespace {

// The case follows the type the value holds, not the column's. Anything but a Qt date or time is
// read as a number that already is a TDateTime, so 1.5 stays 1.5.
TDateTime DataHoraDoValor(const QVariant& Valor) {
    switch (Valor.metaType().id()) {
        case QMetaType::QDate: {
            const QDate d = Valor.toDate();
            return EncodeDate(d.year(), d.month(), d.day());
        }
        case QMetaType::QTime: {
            const QTime t = Valor.toTime();
            return EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = Valor.toDateTime();
            return EncodeDateTime(dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(),
                                  dt.time().minute(), dt.time().second(), dt.time().msec());
        }
        default:
            return Valor.isNull() ? DataZero : Valor.toDouble();
    }
}

}  // namespace

// Presence and emptiness of the default are tested before front(), which may not be called on an
// empty text.
std::vector<TFieldDef> CamposDeclarados(const TTabelaEsquema& Tabela) {
    std::vector<TFieldDef> campos;
    for (const auto& c : Tabela.Colunas) {
        // Only a value the server computes (current_timestamp()) stands in for a required one; a literal default
        // such as '' does not.
        const bool padrao = c.Padrao && !c.Padrao->empty() && !SameText(*c.Padrao, "NULL") && c.Padrao->front() != '\'';
        campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Obrigatorio, c.AutoIncremento, padrao, c.Forma});
    }
    return campos;
}

QVariant ParametroContem(std::string_view Texto) { return QString::fromUtf8("%" + std::string(Texto) + "%"); }

const TFieldDef& TField::Def() const { return dataSet_->campos_.at(indice_); }

// With no rows the result is an invalid QVariant, which counts as null: AsString then gives an
// empty text, the number readers 0 and AsDateTime DataZero.
QVariant TField::Value() const {
    dataSet_->ExigirAtivo();
    if (dataSet_->IsEmpty()) return {};
    return dataSet_->LinhaAtual().Valores.at(indice_);
}

void TField::SetValue(const QVariant& Valor) {
    dataSet_->ExigirEdicao();
    try {
        // A value that NormalizarValor refuses leaves the cell as it was, and nothing is notified.
        dataSet_->LinhaAtual().Valores.at(indice_) = NormalizarValor(Valor, Def(), dataSet_->Name());
    } catch (const EBancoDados& e) {
        const std::string* rotulo = dataSet_->Rotulo(Def().Nome);
        // Without a label for the column the original error goes on unchanged; with one, its text
        // travels as the second argument.
        if (!rotulo) throw;
        throw EBancoDados("\"" + Valor.toString().toStdString() + "\" não é um valor válido para \"" + *rotulo + "\"",
                          e.what());
    }
    dataSet_->Avisar(TMudancaDataSet::Campo, indice_);
}

bool TField::IsNull() const { return Value().isNull(); }

std::string TField::AsString() const {
    const QVariant v = Value();
    if (v.isNull()) return {};
    switch (Def().Tipo) {
        case TTipoCampo::ftFloat:
            return TVariant(v.toDouble()).ToString();
        case TTipoCampo::ftDate:
            // In these masks mm is the month and nn the minutes: 5 March 2024 gives 05/03/2024.
            return FormatDateTime("dd/mm/yyyy", AsDateTime());
        case TTipoCampo::ftDateTime:
            return FormatDateTime("dd/mm/yyyy hh:nn:ss", AsDateTime());
        case TTipoCampo::ftTime:
            return FormatDateTime("hh:nn:ss", AsDateTime());
        case TTipoCampo::ftBlob:
            return v.toByteArray().toStdString();
        default:
            return v.toString().toStdString();
    }
}

int64_t TField::AsInteger() const {
    const QVariant v = Value();
    if (v.isNull()) return 0;
    // A real number is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (Def().Tipo == TTipoCampo::ftFloat) return static_cast<int64_t>(v.toDouble());
    return NormalizarValor(v, {Def().Nome, TTipoCampo::ftInteger}, dataSet_->Name()).toLongLong();
}

double TField::AsFloat() const {
    const QVariant v = Value();
    if (v.isNull()) return 0;
    return NormalizarValor(v, {Def().Nome, TTipoCampo::ftFloat}, dataSet_->Name()).toDouble();
}

TDateTime TField::AsDateTime() const { return DataHoraDoValor(Value()); }

void TField::SetAsString(std::string_view Valor) {
    // A blank text clears a field of any kind but text.
    const bool texto = Def().Tipo == TTipoCampo::ftString || Def().Tipo == TTipoCampo::ftMemo;
    if (Valor.empty() && !texto) return Clear();
    // Blob bytes go in as they are; fromUtf8 would replace those that are not valid UTF-8.
    if (Def().Tipo == TTipoCampo::ftBlob)
        return SetValue(QByteArray(Valor.data(), static_cast<qsizetype>(Valor.size())));
    SetValue(QString::fromUtf8(Valor.data(), static_cast<qsizetype>(Valor.size())));
}

void TField::SetAsInteger(int64_t Valor) { SetValue(static_cast<qlonglong>(Valor)); }

void TField::SetAsFloat(double Valor) { SetValue(Valor); }

void TField::SetAsDateTime(TDateTime Valor) {
    const bool soHora = Def().Tipo == TTipoCampo::ftTime;
    // In an ftTime field zero is midnight, a real value, so it is stored.
    if (Valor == DataZero && !soHora) return Clear();  // the zero date means "not filled"
    int a, m, d, h, n, s, z;
    DecodeDateTime(Valor, a, m, d, h, n, s, z);
    if (soHora) return SetValue(QTime(h, n, s, z));
    SetValue(QDateTime(QDate(a, m, d), QTime(h, n, s, z)));
}

QVariant TRegistro::Valor(std::string_view Campo) const {
    const int i = dataSet_.IndiceCampo(Campo);
    if (i < 0) dataSet_.Falhar("o campo " + std::string(Campo) + " não existe");
    // The index comes from the dataset, so valores_ has to follow its column order.
    return valores_.at(i);
}

// The text is Qt's own, not TField::AsString's: a QDate reads 2024-03-05.
std::string TRegistro::Texto(std::string_view Campo) const { return Valor(Campo).toString().toStdString(); }
