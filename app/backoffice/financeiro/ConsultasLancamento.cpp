/*
 * Keeps the fixed table that ties each button of the payables and receivables window to its
 * statement, totals rule, printout and title, together with the small calculations that table
 * needs. A caller finds the row by the button's name, gets the values for the statement's marks
 * from DatasDaConsulta and, where the row has a totals rule, passes the resulting rows one by one
 * to SomarParcela. The totals live with the caller; nothing here changes after start-up.
 */
#include "app/backoffice/financeiro/ConsultasLancamento.h"

#include <algorithm>
#include <stdexcept>

#include "platform/db/DataSet.h"

namespace {

// Only the Entradas side is summed. No state is needed, because the statements that use this rule
// already keep a single Quitado value.
const TRegraTotais SomaReceber{{true}, {}};
const TRegraTotais SomaPagar{{}, {true}};
// The combined lists mix two states, so each side names its own. A row flagged both Entrada and
// Saida with "A RECEBER" enters the list by the first half of the OR and counts only under
// Entradas.
const TRegraTotais SomaAbertas{{true, "A RECEBER"}, {true, "A PAGAR"}};
const TRegraTotais SomaQuitadas{{true, "RECEBIDA"}, {true, "PAGA"}};
// Without states, open and settled rows count alike, on whichever side their flags put them.
const TRegraTotais SomaTodas{{true}, {true}};

using enum TImpressoConsulta;

// clang-format off
const TConsultaLancamento Consultas[] = {
    {"btnReceber", "A RECEBER",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='A RECEBER' ORDER BY NUMNOTA",
     &SomaReceber, Receber},
    {"btnReceberData", "Por data",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='A RECEBER' ORDER BY dataemissao",
     &SomaReceber, Receber},
    {"btnReceberVenc", "Por Venc.",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='A RECEBER' ORDER BY DataVENCIMENTO",
     &SomaReceber, Receber},
    {"btnRecebidas", "RECEBIDAS",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='RECEBIDA' ORDER BY NUMNOTA",
     &SomaReceber, Geral, "Contas Recebidas"},
    {"btnRecebidasData", "Por data",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='RECEBIDA' ORDER BY dataemissao",
     &SomaReceber, Geral, "Contas Recebidas"},
    {"btnRecebidasVenc", "Por Venc.",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='RECEBIDA' ORDER BY DataVENCIMENTO",
     &SomaReceber, Geral, "Contas Recebidas"},
    {"btnPagar", "A PAGAR",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND SAIDA= '1' AND QUITADO='A PAGAR' ORDER BY NUMNOTA",
     &SomaPagar, Pagar},
    {"btnPagarData", "Por data",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND SAIDA= '1' AND QUITADO='A PAGAR' ORDER BY dataemissao",
     &SomaPagar, Pagar},
    {"btnPagarVenc", "Por Venc.",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND SAIDA= '1' AND QUITADO='A PAGAR' ORDER BY DataVENCIMENTO",
     &SomaPagar, Pagar},
    {"btnPagas", "PAGAS",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND SAIDA= '1' AND QUITADO='PAGA' ORDER BY NUMNOTA",
     &SomaPagar, Geral, "Contas Pagas"},
    {"btnPagasData", "Por data",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND SAIDA= '1' AND QUITADO='PAGA' ORDER BY dataemissao",
     &SomaPagar, Geral, "Contas Pagas"},
    {"btnPagasVenc", "Por Venc.",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND SAIDA= '1' AND QUITADO='PAGA' ORDER BY DataVENCIMENTO",
     &SomaPagar, Geral, "Contas Pagas"},
    // The combined lists hold exactly the rows their totals count, so the totals are summed over the list itself.
    {"btnPagarReceber", "&A PAGAR E A RECEBER",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='A RECEBER' OR "
     "DataVENCIMENTO >=? and DataVENCIMENTO<=? AND SAIDA= '1' AND QUITADO='A PAGAR' ORDER BY NUMNOTA",
     &SomaAbertas, Geral, "Contas A pagar/ A Receber"},
    {"btnPagasRecebidas", "PAGAS E RECEBIDAS",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='RECEBIDA' OR "
     "DataVENCIMENTO >=? and DataVENCIMENTO<=? AND  SAIDA= '1' AND QUITADO='PAGA' ORDER BY NUMNOTA",
     &SomaQuitadas, Geral, "Contas Pagas/Recebidas"},
    {"btnCalcularPeriodo", "&CALCULAR PERIODO",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? ORDER BY NUMNOTA",
     &SomaTodas, Geral, "Contas pagas e Recebidas entre ", true},
    {"btnTodos", "TODOS", "SELECT * FROM LANCPAG", &SomaTodas, Geral, "Todos os movimentos cadastrados"},
    {"btnPesquisar", "Pesquisar",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? ORDER BY DATAVENCIMENTO", nullptr, Nenhum},
    {"actRecibos", "RECIBOS",
     "SELECT * FROM LANCPAG WHERE DataVENCIMENTO >=? and DataVENCIMENTO<=? AND ENTRADA= '1' AND QUITADO='A RECEBER' "
     "AND ESPECIE='IMPRIMIR' ORDER BY DataVENCIMENTO",
     nullptr, Recibos},
};
// clang-format on

bool Conta(const TLadoTotais& Lado, TDataSet& Parcelas, const char* Flag) {
    // A side that is switched off answers before any field is read. The flag is compared as text,
    // so only the exact "1" counts; blank or "0" does not.
    if (!Lado.Soma || Parcelas.FieldByName(Flag).AsString() != "1") return false;
    // A null Estado accepts whatever state the row has.
    return !Lado.Estado || Parcelas.FieldByName("Quitado").AsString() == Lado.Estado;
}

}  // namespace

// The view is over a constant table with static storage, so callers may keep it, and the
// references ConsultaLancamento returns, for as long as the program runs.
std::span<const TConsultaLancamento> ConsultasLancamento() { return Consultas; }

// Plain search in table order, case-sensitive. The names are the windows' object names, so
// renaming a button means changing its row here too.
const TConsultaLancamento& ConsultaLancamento(std::string_view Botao) {
    for (const TConsultaLancamento& c : Consultas)
        if (Botao == c.Botao) return c;
    throw std::out_of_range("Consulta de parcelas desconhecida: " + std::string(Botao));
}

// The count of values so far picks the date: even takes Inicio, odd takes Fim. "btnPagarReceber"
// has four marks and gets Inicio, Fim, Inicio, Fim; "btnTodos" gets an empty list. Each "?"
// character counts, so a statement must write the lower bound before the upper one and hold no "?"
// inside a literal.
std::vector<QVariant> DatasDaConsulta(const std::string& Sql, QDate Inicio, QDate Fim) {
    std::vector<QVariant> valores;
    for (char c : Sql)
        if (c == '?') valores.emplace_back(valores.size() % 2 ? Fim : Inicio);
    return valores;
}

// The two sides are tested apart, so a row flagged on both can add to both. Under SomaTodas, an
// Entrada row of 150 and a Saida row of 40 give Entradas 150, Saidas 40 and a Valor() of 110.
// Totais is added to, never reset, so the caller starts it at zero.
void SomarParcela(TTotaisLancamento& Totais, const TRegraTotais& Regra, TDataSet& Parcelas) {
    const double valor = Parcelas.FieldByName("Valor").AsFloat();
    if (Conta(Regra.Entradas, Parcelas, "Entrada")) Totais.Entradas += valor;
    if (Conta(Regra.Saidas, Parcelas, "Saida")) Totais.Saidas += valor;
}
