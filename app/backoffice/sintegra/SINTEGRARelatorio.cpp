// The monthly CT-e report of the SINTEGRA window: numbering, cancelled, denied, inutilized and carried CT-e, and
// the counts of the period's kinds of rows.

#include <QDateEdit>
#include <QPlainTextEdit>

#include "app/backoffice/comum/TextoRetaguarda.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace {

// Condition text joined to the period by SelecionarPeriodo; the same mark is counted in Saida at
// the end of the report.
constexpr const char* CtesSaida = "saida = 'X'";

// The flags are stored as text: only "1" counts as set, and an empty field counts as not set.
bool Marcada(TDataSet& Notas, const char* Campo) { return Notas.FieldByName(Campo).AsString() == "1"; }

std::string Numero(TDataSet& Notas) { return Notas.FieldByName("NotaFiscal").AsString(); }

// Runs Linha on every row of the selection, from the first.
template <class F>
void ParaCadaLinha(TDataSet& Notas, F&& Linha) {
    // The cursor ends past the last row. Since every run goes back to the first row, the same
    // selection can be walked twice, as the carried CT-e section does.
    for (Notas.First(); !Notas.Eof(); Notas.Next()) Linha();
}

}  // namespace

// Each section selects its own rows into the one dataset that Notas returns, so its lines must be
// collected before the next selection replaces them. The text is gathered in memory and written in
// a single step at the end.
void TFRMSINTEGRA::GerarRelatorio() {
    TDataSet& notas = Notas();
    std::vector<std::string> linhas;

    SelecionarPeriodo(CtesSaida, {}, "dataemissao");
    std::string primeira, ultima;
    // These are the numbers on the first and last rows of the selection, not the lowest and
    // highest. In an empty period both stay blank and the line is still written.
    if (!notas.IsEmpty()) {
        notas.First();
        primeira = Numero(notas);
        notas.Last();
        ultima = Numero(notas);
    }
    linhas.push_back("Numeracao dos CTE iniciada em " + primeira + " até " + ultima);

    SelecionarPeriodo(std::string(CtesSaida) + " AND cancelada = '1'", {}, "dataemissao");
    if (notas.IsEmpty()) {
        linhas.push_back("CT-e Canceladas no período: Não Houve.");
    } else {
        linhas.push_back("CT-e Canceladas no período: Houveram " + std::to_string(notas.RecordCount()) +
                         " CTEs canceladas.");
        ParaCadaLinha(notas, [&] {
            linhas.push_back("CT-e " + Numero(notas) + " emitida em " +
                             DataCurtaSistema(notas.FieldByName("DataEmissao").AsDateTime()));
        });
    }

    linhas.push_back("CT-e Denegadas no período: Não Houve.");

    // Unlike the cancelled ones, these rows are not limited to outgoing documents.
    SelecionarPeriodo("inutilizada = '1'", {}, "dataemissao");
    if (notas.IsEmpty()) {
        linhas.push_back("CT-e Inutilizadas no período: Não Houve.");
    } else {
        linhas.push_back("CT-e Inutilizadas no período: Houveram " + std::to_string(notas.RecordCount()) +
                         " CTEs inutilizadas.");
        ParaCadaLinha(notas, [&] { linhas.push_back("CT-e " + Numero(notas) + " inutilizada"); });
    }

    // Every CT-e of the period is listed with its freight once one of them was carried.
    SelecionarPeriodo(CtesSaida, {}, "dataemissao");
    // A CT-e counts as carried when it was sent and neither cancelled nor inutilized. The test
    // affects the count alone.
    int transportadas = 0;
    ParaCadaLinha(notas, [&] {
        if (Marcada(notas, "Enviada") && !Marcada(notas, "Cancelada") && !Marcada(notas, "Inutilizada"))
            ++transportadas;
    });
    if (transportadas == 0) {
        linhas.push_back("CT-e que foram transportadas : Não Houve.");
    } else {
        linhas.push_back("CT-e que foram transportadas :Houveram " + std::to_string(transportadas) + " CTEs.");
        ParaCadaLinha(notas, [&] {
            linhas.push_back("CT-e " + Numero(notas) + " Valor Frete: " +
                             FormatarNumeroSistema("#####0.00", notas.FieldByName("ValorTotalNOTA").AsFloat()));
        });
    }

    // No condition this time: the three kinds are counted in one pass over all rows of the period.
    SelecionarPeriodo("", {}, "dataemissao");
    int entradas = 0, saidas = 0, energia = 0;
    ParaCadaLinha(notas, [&] {
        const std::string entrada = notas.FieldByName("Entrada").AsString();
        // Each comparison adds 0 or 1. Entrada and Saida are tested separately, so a row may count
        // in both or in none.
        entradas += entrada == "N";
        energia += entrada == "E";
        saidas += notas.FieldByName("Saida").AsString() == "X";
    });
    linhas.push_back("NF ENTRADAS: " + std::to_string(entradas) + " NFs");
    linhas.push_back("CTE SAIDAS: " + std::to_string(saidas) + " CTEs");
    linhas.push_back("NF ENERGIA: " + std::to_string(energia) + " Nfs");

    const QDate inicio = D1->date();
    // Two digits with a leading zero, completed by the "20" in the file name: 2007 gives "07" and
    // then "2007".
    const std::string ano = QString::number(D2->date().year() % 100).rightJustified(2, '0').toStdString();
    const std::string arquivo =
        GravarTextoRetaguarda("Relatorio CTE " + NomeDoMes(inicio.month()) + " de 20" + ano + ".txt", linhas);
    LinhaMemo("Relatório gravado em " + arquivo);
}
