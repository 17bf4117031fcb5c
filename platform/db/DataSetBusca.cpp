// Searching the rows: those in memory first; the server, while rows stand outside memory, by candidates that hold every
// row the client's exact comparison can take, each compared here as read, in the dataset's order.

#include <algorithm>
#include <cmath>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/db/EscritorDDL.h"

namespace {

// Candidates read at a time.
constexpr size_t CandidatosPorBusca = 50;
// The client holds a real number as the driver gave it, which for a FLOAT column (given with six significant digits)
// or a DECIMAL one may differ in its last digits from the value the server compares: the candidates are those within
// this fraction of it.
constexpr double MargemReal = 1e-5;

}  // namespace

bool TDataSet::Contem(const TLinha& Linha, const std::vector<int>& Indices, const std::vector<QVariant>& Procurados) {
    for (size_t k = 0; k < Indices.size(); ++k)
        if (!ValoresIguais(Linha.Valores[Indices[k]], Procurados[k])) return false;
    return true;
}

int TDataSet::ProcurarNasLidas(const std::vector<int>& Indices, const std::vector<QVariant>& Procurados) const {
    for (int p = 0; p < Conhecidas(); ++p)
        if (Contem(linhas_[visiveis_[p]], Indices, Procurados)) return p;
    return -1;
}

// Each a comparison an index of the column serves: a text as the column's collation compares it (case and trailing
// blanks aside), a number or a time within a range around the value, a date by its day.
std::string TDataSet::CondicaoCandidata(int Campo, const QVariant& Valor, std::vector<QVariant>& Valores) const {
    const std::string c = Identificador(campos_[Campo].Nome);
    if (Valor.isNull()) return c + " IS NULL";
    const auto entre = [&](QVariant De, QVariant Ate, const char* Ate2) {
        Valores.push_back(std::move(De));
        Valores.push_back(std::move(Ate));
        return c + " >= ? AND " + c + Ate2;
    };
    switch (campos_[Campo].Tipo) {
        case TTipoCampo::ftFloat: {
            const double v = Valor.toDouble(), margem = std::abs(v) * MargemReal;
            return entre(v - margem, v + margem, " <= ?");
        }
        case TTipoCampo::ftInteger:
        case TTipoCampo::ftSmallint: {
            // A column of real numbers read into a whole-number field holds them cut to the whole number.
            const qlonglong v = Valor.toLongLong();
            Valores.insert(Valores.end(), {v - 1, v + 1});
            return c + " > ? AND " + c + " < ?";
        }
        case TTipoCampo::ftDate:
            return entre(Valor.toDate(), Valor.toDate().addDays(1), " < ?");
        case TTipoCampo::ftDateTime:
            return entre(Valor.toDateTime().addSecs(-1), Valor.toDateTime().addSecs(1), " <= ?");
        case TTipoCampo::ftTime: {
            constexpr int UltimoDoDia = 24 * 3600 * 1000 - 1;
            const int ms = Valor.toTime().msecsSinceStartOfDay();
            return entre(QTime::fromMSecsSinceStartOfDay(std::max(0, ms - 1000)),
                         QTime::fromMSecsSinceStartOfDay(std::min(UltimoDoDia, ms + 1000)), " <= ?");
        }
        default:
            Valores.push_back(Valor);
            return c + " = ?";
    }
}

// The first visible row holding the values (exactly, as the client compares), or -1. A row found in memory is the
// first when the rows before it are in memory too, or when the values hold the whole key; otherwise the server's
// candidates before it are looked at, in the dataset's order, a window at a time, until one holds the values.
int TDataSet::Procurar(const std::vector<int>& Indices, const std::vector<QVariant>& Procurados) {
    const int lida = ProcurarNasLidas(Indices, Procurados);
    if (!TemForaDaMemoria()) return lida;
    const bool daChave = !chave_.empty() && std::ranges::all_of(chave_, [&](int i) {
        return std::ranges::find(Indices, i) != Indices.end();
    });
    if (lida >= 0 && (daChave || !trecho_.MaisAntes)) return lida;
    std::vector<QVariant> valores;
    std::string condicao;
    for (size_t k = 0; k < Indices.size(); ++k)
        condicao += (condicao.empty() ? "" : " AND ") + CondicaoCandidata(Indices[k], Procurados[k], valores);
    if (lida >= 0 && !linhas_[visiveis_[lida]].Ordem.empty())
        condicao += " AND " + CondicaoPosicao(linhas_[visiveis_[lida]].Ordem, false, false, valores);
    std::vector<QVariant> depoisDe;  // the order values of the last candidate seen
    for (;;) {
        std::vector<QVariant> comCursor = valores;
        std::string posicao = condicao;
        if (!depoisDe.empty()) posicao += " AND " + CondicaoPosicao(depoisDe, true, false, comCursor);
        const std::vector<TLinha> candidatos = LerJanela(posicao, comCursor, false, CandidatosPorBusca);
        for (const TLinha& candidato : candidatos) {
            // A row in memory is compared as the window shows it.
            if (const int p = ProcurarOrdem(candidato.Ordem); p >= 0) {
                if (Contem(linhas_[visiveis_[p]], Indices, Procurados)) return p;
            } else if (Contem(candidato, Indices, Procurados)) {
                return SaltarPara(candidato.Ordem);
            }
        }
        if (candidatos.size() < CandidatosPorBusca) break;
        depoisDe = candidatos.back().Ordem;
    }
    return lida;
}
