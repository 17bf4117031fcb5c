/*
 * Builds the CT-e listings from two halves that meet at a character-only memory table: the rows
 * and the layouts. ColunasRelatorioNotas creates the columns, the Incluir functions append rows
 * marked in Tipo, and MontarRelatorioNotas then lays one layout out over them. The layouts are
 * data, bands of pieces measured in millimetres, which Modelos gathers and modelo::MontarBanda
 * turns into report bands. A piece's text is a plain caption, an "@Column" read from the row, or a
 * "{marker}" that TextoFixo fills from the window's labels. Rows carry no key to their parent, so
 * the order of the Incluir calls is the order and grouping of the print.
 */
#include "app/backoffice/relatorios/RelatoriosNotas.h"

#include <vector>

#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/base/ModeloRelatorio.h"
#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

using enum TTipoBanda;
using enum TAlinhamento;

// The memory table's columns and their widths in characters.
constexpr struct {
    // Every "@" text in the bands below must name one of these columns, so a new piece that reads
    // new data needs its column here too. The names ending in 2 serve the right-hand cell of the
    // compact listing and repeat the widths of their left-hand twins.
    const char* Nome;
    int Caracteres;
} Colunas[] = {
    {"Tipo", 1},        {"Nota", 20},     {"Data", 10},  {"Cliente", 60},  {"Cnpj", 20},     {"Contato", 50},
    {"Total", 30},      {"Situacao", 12}, {"Cfop", 50},  {"Produto", 200}, {"Qte", 20},      {"Unid", 15},
    {"ValorTotal", 30}, {"Icms", 30},     {"Nota2", 20}, {"Data2", 10},    {"Cliente2", 60}, {"Total2", 30},
};

using modelo::TBandaModelo;
using modelo::TPeca;

// One layout: its page margins and its bands in the order they are added. The pieces are placed
// from the left margin, so the right edge of a layout follows from its margins: with 1 and 2 mm at
// the sides, RLReport4 has 210 - 1 - 2 = 207 mm, and its date piece at 160 with width 47 ends
// exactly there.
struct TModelo {
    TLayoutNotas Layout;
    const char* Titulo;
    double Esquerda, Superior, Direita, Inferior;  // margins, mm
    std::vector<TBandaModelo> Bandas;
};

// Page headers.
const TBandaModelo Cabecalho{
    CabecalhoPagina,
    "Cabecalho",
    9,
    nullptr,
    ladoInferior,
    false,
    {{"lblTitulo", 0, 1, 100, "RELATORIO", 14, true}, {"lblData", 150, 2, 40, "{data}", 9, false, Direita}}};
// The header of the per-contact layouts is 15 mm high instead of 9 because the contact takes a
// second line at 8.5 mm, under the title and the date.
const TBandaModelo CabecalhoContato{CabecalhoPagina,
                                    "Cabecalho",
                                    15,
                                    nullptr,
                                    ladoInferior,
                                    false,
                                    {{"lblTitulo", 0, 1, 100, "RELATORIO", 14, true},
                                     {"lblData", 150, 2, 40, "{data}", 9, false, Direita},
                                     {"lblContato", 0, 8.5, 18, "Contato:", 10, true},
                                     {"txtContato", 18, 8.5, 170, "{contato}", 10, true}}};

// One line of a CT-e, under the heads of its block.
const TBandaModelo Item{Detalhe,
                        "Item",
                        5,
                        LinhaItem,
                        0,
                        false,
                        {{"txtProduto", 0, 0.5, 98, "@Produto"},
                         {"txtQte", 100, 0.5, 22, "@Qte", 9, false, Direita},
                         {"txtUnid", 128, 0.5, 20, "@Unid"},
                         {"txtValorTotal", 150, 0.5, 40, "@ValorTotal", 9, false, Direita}}};
// The left positions and widths repeat those of the pieces in Item, so each head stands over its
// column; change both together. The 12 mm offset puts the heads below the two lines of the CT-e
// block, which start at 1 and 6 mm.
const std::vector<TPeca> CabecasItens = {{"lblProduto", 0, 12, 98, "Produto", 9, true},
                                         {"lblQuantidade", 100, 12, 22, "Quantidade", 9, true, Direita},
                                         {"lblUnidade", 128, 12, 20, "Unidade", 9, true},
                                         {"lblTotalItem", 150, 12, 40, "Total", 9, true, Direita}};

// Pecas comes by value, so the shared piece lists keep their contents however often they are
// joined.
std::vector<TPeca> Com(std::vector<TPeca> Pecas, const std::vector<TPeca>& Mais) {
    Pecas.insert(Pecas.end(), Mais.begin(), Mais.end());
    return Pecas;
}

// The block of a CT-e: two lines of captions and values, then the heads of its lines.
TBandaModelo Nota(std::vector<TPeca> Pecas) {
    // The 17 mm hold the value lines at 1 and 6 mm and the heads at 12 mm. The heads belong to
    // this band and not to Item, so they print once for a CT-e, even for one that has no lines.
    return {Detalhe, "Nota", 17, LinhaNota, ladoSuperior | ladoInferior, false, Com(std::move(Pecas), CabecasItens)};
}
// Used by RLReport1, which can mix clients: CNPJ and client come first, and the contact has the
// rest of the second line, from 111 to 190 mm.
const std::vector<TPeca> NotaDetalhada = {
    {"lblCnpj", 0, 1, 12, "Cnpj:", 9, true},         {"txtCnpj", 12, 1, 40, "@Cnpj"},
    {"lblCliente", 54, 1, 15, "Cliente:", 9, true},  {"txtCliente", 69, 1, 85, "@Cliente"},
    {"lblData", 156, 1, 10, "Data:", 9, true},       {"txtData", 166, 1, 24, "@Data"},
    {"lblNota", 0, 6, 12, "Nota:", 9, true},         {"txtNota", 12, 6, 40, "@Nota"},
    {"lblTotal", 54, 6, 15, "Total:", 9, true},      {"txtTotal", 69, 6, 40, "@Total"},
    {"lblContato", 111, 6, 17, "Contato:", 9, true}, {"txtContato", 128, 6, 62, "@Contato"},
};
// The CT-e block for listings narrowed to one client or contact, where the number, date and total
// lead and the client goes to the second line. ComContato is false when the page header already
// shows the contact.
std::vector<TPeca> NotaDoCliente(bool ComContato) {
    std::vector<TPeca> pecas = {
        {"lblNota", 0, 1, 12, "Nota:", 9, true},         {"txtNota", 12, 1, 30, "@Nota"},
        {"lblData", 44, 1, 10, "Data:", 9, true},        {"txtData", 54, 1, 24, "@Data"},
        {"lblTotal", 80, 1, 22, "Total NOTA:", 9, true}, {"txtTotal", 102, 1, 40, "@Total"},
        {"lblCnpj", 0, 6, 12, "Cnpj:", 9, true},         {"txtCnpj", 12, 6, 40, "@Cnpj"},
        {"lblCliente", 54, 6, 15, "Cliente:", 9, true},  {"txtCliente", 69, 6, 121, "@Cliente"},
    };
    // The first line is free from 142 mm on; the caption takes 144 to 161 and the value 161 to
    // 190, the full width left by margins of 10 mm.
    if (ComContato)
        pecas.insert(pecas.end(),
                     {{"lblContato", 144, 1, 17, "Contato:", 9, true}, {"txtContato", 161, 1, 29, "@Contato"}});
    return pecas;
}
// The count comes from the labels given by the caller and is not added up from the rows, so it
// must be worked out before the layout is built.
const TBandaModelo Pares{
    Resumo,
    "Pares",
    8,
    nullptr,
    ladoSuperior,
    false,
    {{"lblPares", 0, 2, 60, "TOTAL DE PARES", 10, true}, {"txtPares", 60, 2, 40, "{pares}", 10, true}}};

// A cell of the compact listing; Sufixo "2" names the controls and columns of the right-hand CT-e, which print
// only when the row has one.
std::vector<TPeca> Celula(double Esquerda, const std::string& Sufixo) {
    // The column that decides whether the cell prints. It is empty for the left-hand cell, which
    // prints on every row of its kind, and "Nota2" for the right-hand one, so an odd last CT-e
    // leaves no stray captions beside it.
    const std::string se = Sufixo.empty() ? "" : "Nota" + Sufixo;
    std::vector<TPeca> pecas = {
        {"lblCliente", Esquerda, 1, 15, "Cliente:", 9, true},  {"txtCliente", Esquerda + 15, 1, 78, "@Cliente"},
        {"lblNota", Esquerda, 6, 10, "Nota:", 9, true},        {"txtNota", Esquerda + 10, 6, 18, "@Nota"},
        {"lblTotal", Esquerda + 29, 6, 11, "Total:", 9, true}, {"txtTotal", Esquerda + 40, 6, 27, "@Total"},
        {"lblData", Esquerda + 66, 6, 10, "Data:", 9, true},   {"txtData", Esquerda + 76, 6, 16, "@Data"}};
    // Celula(98, "2") turns txtTotal with "@Total" into txtTotal2 with "@Total2", 138 mm from the
    // left margin.
    for (TPeca& p : pecas) {
        // Both cells end up in one band, and the suffix keeps their control names apart.
        p.Nome += Sufixo;
        // Only column references take the suffix; a caption such as "Total:" must stay as it is in
        // both cells.
        if (p.Texto[0] == '@') p.Texto += Sufixo;
        p.Se = se;
    }
    return pecas;
}

// The table of all layouts, built on the first call and shared by later ones. A new value of
// TLayoutNotas needs an entry here, or MontarRelatorioNotas finds nothing to lay out.
const std::vector<TModelo>& Modelos() {
    static const std::vector<TModelo> modelos = {
        {TLayoutNotas::RLReport1, "RELATORIO", 1, 1, 10, 1, {Cabecalho, Nota(NotaDetalhada), Item}},
        {TLayoutNotas::RLReport2,
         "RELATORIO",
         10,
         10,
         10,
         10,
         {Cabecalho, {Detalhe, "Par", 12, LinhaNota, ladoInferior, false, Com(Celula(0, ""), Celula(98, "2"))}}},
        {TLayoutNotas::RLReport3, "RELATORIO", 10, 10, 10, 10, {Cabecalho, Nota(NotaDoCliente(true)), Item, Pares}},
        {TLayoutNotas::rlreportporcontato1,
         "RELATORIO",
         10,
         10,
         10,
         10,
         {CabecalhoContato, Nota(NotaDoCliente(false)), Item, Pares}},
        {TLayoutNotas::RLReportporcontatosimples, "RELATORIO", 10, 10, 10, 10, {CabecalhoContato, Pares}},
        {TLayoutNotas::RLReport4,
         "RELAÇÃO DE CTEs NO PERIODO",
         1,
         1,
         2,
         1,
         {{CabecalhoPagina,
           "Cabecalho",
           20,
           nullptr,
           ladoInferior,
           false,
           {{"lblTitulo", 0, 1, 150, "RELAÇÃO DE CTEs NO PERIODO", 14, true},
            {"lblPeriodo", 0, 8, 100, "{periodo}", 10},
            {"lblData", 160, 2, 47, "{data}", 9, false, Direita},
            {"lblNumero", 0, 14.5, 18, "Numero", 9, true},
            {"lblDataNota", 19, 14.5, 20, "Data", 9, true},
            {"lblSituacao", 40, 14.5, 22, "Situação", 9, true},
            {"lblCfop", 63, 14.5, 14, "CFOP", 9, true},
            {"lblCst", 78, 14.5, 10, "CST", 9, true},
            {"lblTomador", 89, 14.5, 80, "Tomador do Serviço", 9, true},
            {"lblValor", 170, 14.5, 37, "Valor Serviço", 9, true, Direita}}},
          {Detalhe,
           "Nota",
           5.5,
           LinhaNota,
           ladoInferior,
           false,
           {{"txtNumero", 0, 0.5, 18, "@Nota"},
            {"txtData", 19, 0.5, 20, "@Data"},
            {"txtSituacao", 40, 0.5, 22, "@Situacao"},
            {"txtCfop", 63, 0.5, 14, "@Cfop"},
            {"txtCst", 78, 0.5, 10, "00"},
            {"txtTomador", 89, 0.5, 80, "@Cliente"},
            {"txtValor", 170, 0.5, 37, "@Total", 9, false, Direita}}},
          {Resumo,
           "Total",
           8,
           nullptr,
           ladoSuperior,
           true,
           {{"lblTotal", 120, 2, 20, "Total", 10, true}, {"txtTotal", 140, 2, 67, "{total}", 10, true, Direita}}}}},
        {TLayoutNotas::rlreffaturadas,
         "RELATORIO DE REFERENCIAS",
         1,
         1,
         1,
         1,
         {{CabecalhoPagina,
           "Cabecalho",
           16,
           nullptr,
           ladoInferior,
           false,
           {{"lblTitulo", 0, 1, 150, "RELATORIO DE REFERENCIAS", 14, true},
            {"lblData", 160, 2, 48, "{data}", 9, false, Direita},
            {"lblProduto", 0, 10, 98, "Produto", 9, true},
            {"lblQuantidade", 100, 10, 22, "Quantidade", 9, true, Direita},
            {"lblUnidade", 126, 10, 18, "Unidade", 9, true},
            {"lblValorTotal", 146, 10, 30, "Valor Total", 9, true, Direita},
            {"lblIcms", 178, 10, 30, "Icms", 9, true, Direita}}},
          {Detalhe,
           "Item",
           5,
           LinhaItem,
           0,
           false,
           {{"txtProduto", 0, 0.5, 98, "@Produto"},
            {"txtQte", 100, 0.5, 22, "@Qte", 9, false, Direita},
            {"txtUnid", 126, 0.5, 18, "@Unid"},
            {"txtValorTotal", 146, 0.5, 30, "@ValorTotal", 9, false, Direita},
            {"txtIcms", 178, 0.5, 30, "@Icms", 9, false, Direita}}},
          {Resumo,
           "Totais",
           9,
           nullptr,
           ladoSuperior,
           false,
           {{"lblPares", 0, 2, 25, "Total Pares:", 10, true},
            {"txtPares", 25, 2, 30, "{pares}", 10, true},
            {"lblValorTotal", 100, 2, 25, "Valor total:", 10, true},
            {"txtValorTotal", 125, 2, 60, "{valortotal}", 10, true}}}}},
        {TLayoutNotas::RLQUICKREPVENDAS,
         "RELATORIO POR PERIDO",
         10,
         10,
         10,
         10,
         {{CabecalhoPagina,
           "Cabecalho",
           9,
           nullptr,
           ladoInferior,
           false,
           {{"lblTitulo", 0, 1, 120, "RELATORIO POR PERIDO", 14, true},
            {"lblData", 150, 2, 40, "{data}", 9, false, Direita}}},
          {Detalhe,
           "Grupo",
           9,
           LinhaGrupo,
           ladoSuperior,
           false,
           {{"lblContato", 0, 2, 28, "CONTATO:", 12, true}, {"txtContato", 28, 2, 160, "@Contato", 12, true}}},
          {Detalhe,
           "Familia",
           5.5,
           LinhaFamilia,
           ladoInferior,
           false,
           {{"txtProduto", 0, 0.5, 120, "@Produto"}, {"txtQte", 130, 0.5, 30, "@Qte", 9, false, Direita}}}}},
        {TLayoutNotas::rlvendasporcontato,
         "RELATORIO",
         10,
         10,
         10,
         10,
         {CabecalhoContato,
          {Detalhe,
           "Grupo",
           7,
           LinhaGrupo,
           ladoSuperior | ladoInferior,
           false,
           {{"lblDescricao", 0, 1.5, 120, "DESCRICAO", 9, true},
            {"lblQuantidade", 125, 1.5, 30, "QUANTIDADE", 9, true, Direita}}},
          {Detalhe,
           "Familia",
           5.5,
           LinhaFamilia,
           0,
           false,
           {{"txtProduto", 0, 0.5, 120, "@Produto"},
            {"txtQte", 125, 0.5, 30, "@Qte", 9, false, Direita},
            {"txtUnid", 160, 0.5, 30, "@Unid"}}}}},
    };
    return modelos;
}

// The layout tables are in millimetres, while the width passed on to the bands is in pixels.
double Px(double Milimetros) { return MilimetrosParaPixels(Milimetros); }

// "{contato}", "{periodo}", "{pares}", "{total}", "{valortotal}" and "{data}" stand for the labels and today's date.
std::string TextoFixo(std::string Texto, const TRotulosRelatorio& R) {
    // The braces are part of each marker, so "{total}" does not match inside "{valortotal}". A
    // text without markers, such as "Produto", comes back unchanged, and with Pares at 12 the text
    // "{pares}" becomes "12".
    for (const auto& [marca, valor] : {std::pair<const char*, std::string>{"{contato}", R.Contato},
                                       {"{periodo}", R.Periodo},
                                       {"{pares}", std::to_string(R.Pares)},
                                       {"{total}", R.Total},
                                       {"{valortotal}", R.ValorTotal},
                                       {"{data}", DataCurtaSistema(Date())}})
        Texto = StringReplace(Texto, marca, valor);
    return Texto;
}

// Appends one whole row of the given kind. Columns that are not listed are left untouched, and
// IncluirNotaEmPar relies on this: a fresh CT-e row has Nota2 empty.
void Campos(TTabelaMemoria& Linhas, const char* Tipo,
            std::initializer_list<std::pair<const char*, std::string>> Valores) {
    // Append must come before the fields and Post after them; the posted row stays current, which
    // is where a second CT-e is written later.
    Linhas.Append();
    Linhas.SetField("Tipo", Tipo);
    for (const auto& [coluna, valor] : Valores) Linhas.SetField(coluna, valor);
    Linhas.Post();
}

}  // namespace

// The full set is created whatever the layout, so the same Incluir functions serve all of them,
// though no kind of row fills every column.
void ColunasRelatorioNotas(TTabelaMemoria& Linhas) {
    for (const auto& c : Colunas) Linhas.AdicionarColuna(c.Nome, c.Caracteres);
}

void IncluirNota(TTabelaMemoria& Linhas, const TNotaListada& N) {
    // Amounts are stored as finished text because the columns hold characters and the bands print
    // them as they are. The longer state, "Transmitido", has 11 characters and fits the 12 of
    // Situacao.
    Campos(Linhas, LinhaNota,
           {{"Nota", N.Nota},
            {"Data", N.Data},
            {"Cliente", N.Cliente},
            {"Cnpj", N.Cnpj},
            {"Contato", N.Contato},
            {"Total", TextoMoeda(N.Total)},
            {"Situacao", N.Transmitida ? "Transmitido" : "Cancelado"},
            {"Cfop", N.Cfop}});
}

void IncluirNotaEmPar(TTabelaMemoria& Linhas, const TNotaListada& N) {
    // Opens a new row when there is none or when the last pair is complete. With three CT-e, the
    // first finds an empty table and makes row 1, the second finds Nota2 empty and joins row 1,
    // and the third finds Nota2 filled and makes row 2.
    if (Linhas.RecordCount() == 0 || !Linhas.FieldByName("Nota2").empty()) {
        IncluirNota(Linhas, N);
        return;
    }
    // The first CT-e already fills the last row's left-hand cell (the cursor stays on the row just posted); the
    // right-hand cell is marked by its number, so that a CT-e without one still closes the row.
    Linhas.SetField("Nota2", N.Nota.empty() ? " " : N.Nota);
    // Only number, date, client and total have a right-hand column; the other data of the second
    // CT-e does not enter the table, as the compact layout does not print it.
    Linhas.SetField("Data2", N.Data);
    Linhas.SetField("Cliente2", N.Cliente);
    Linhas.SetField("Total2", TextoMoeda(N.Total));
}

// Must follow the IncluirNota of its CT-e, since position alone ties the line to it. Icms is
// filled for every line but printed only by rlreffaturadas.
void IncluirLinha(TTabelaMemoria& Linhas, const TLinhaListada& L) {
    Campos(Linhas, LinhaItem,
           {{"Produto", L.Produto},
            {"Qte", DecimalParaTextoSistema(L.Qte)},
            {"Unid", L.Unid},
            {"ValorTotal", TextoMoeda(L.ValorTotal)},
            {"Icms", TextoMoeda(L.Icms)}});
}

// Call before the families of the contact. RLQUICKREPVENDAS prints the contact from this row;
// rlvendasporcontato uses the row only to bring out its column heads, having the contact in the
// page header.
void IncluirGrupo(TTabelaMemoria& Linhas, const std::string& Contato) {
    Campos(Linhas, LinhaGrupo, {{"Contato", Contato}});
}

// The family's name goes into the Produto column that item rows use too; Tipo keeps the two kinds
// apart.
void IncluirFamilia(TTabelaMemoria& Linhas, const std::string& Familia, double Qte, const std::string& Unid) {
    Campos(Linhas, LinhaFamilia, {{"Produto", Familia}, {"Qte", DecimalParaTextoSistema(Qte)}, {"Unid", Unid}});
}

// Takes the first entry with the asked layout and stops; with no match the report is left as it
// came.
void MontarRelatorioNotas(TRelatorio& Relatorio, TLayoutNotas Layout, TTabelaMemoria& Linhas,
                          const TRotulosRelatorio& Rotulos) {
    for (const TModelo& m : Modelos()) {
        if (m.Layout != Layout) continue;
        Relatorio.Titulo = m.Titulo;
        Relatorio.TituloPreview = m.Titulo;
        Relatorio.LarguraPaginaMM = 210;
        Relatorio.AlturaPaginaMM = 297;
        Relatorio.MargemEsquerda = m.Esquerda;
        Relatorio.MargemSuperior = m.Superior;
        Relatorio.MargemDireita = m.Direita;
        Relatorio.MargemInferior = m.Inferior;
        // The report keeps a pointer to the caller's table, not a copy of its rows.
        Relatorio.Tabela = &Linhas;
        // The printable width shared by all bands of the layout: for RLReport1, 210 - 1 - 10 = 199
        // mm, turned into pixels.
        const double largura = Px(210 - m.Esquerda - m.Direita);
        const auto fixo = [&Rotulos](const std::string& Texto) { return TextoFixo(Texto, Rotulos); };
        for (const TBandaModelo& b : m.Bandas) modelo::MontarBanda(Relatorio, b, largura, Linhas, fixo);
        return;
    }
}
