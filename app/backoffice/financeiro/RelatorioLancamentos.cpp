/*
 * Copies instalments into a text-only memory table and lays out the banded listing that prints
 * them. ColunasLancamento comes first, then AcrescentarLancamento once per instalment, and the
 * table is read back while the detail band prints. One set of tables describes the general,
 * receivables and payables lists, and a bit mask on each entry tells which lists show it. The
 * totals come ready from the caller and are written during the layout, so rows appended later do
 * not change them.
 */
#include "app/backoffice/financeiro/RelatorioLancamentos.h"

#include <charconv>
#include <cstdlib>

#include "platform/db/DataSet.h"
#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"

namespace {

using enum TImpressoConsulta;

// One bit per list, so that an entry can belong to several: G | P is 5, which matches the payables
// list (5 & 4 = 4) but not the receivables (5 & 2 = 0).
constexpr unsigned G = 1, R = 2, P = 4, Todas = G | R | P;

// Any kind other than Receber and Pagar is treated as the general list.
unsigned Bit(TImpressoConsulta Lista) { return Lista == Receber ? R : Lista == Pagar ? P : G; }

// A piece of an instalment's band, in millimetres: a caption (Coluna null) or the value of a memory-table column.
struct TPecaParcela {
    const char* Nome;
    double Esquerda, Topo, Largura;
    const char* Texto;
    const char* Coluna;
    // A caption and its value carry separate masks: "lblEntrada" is in G | R but "Entrada" in G
    // alone, so the receivables list shows the caption without a value.
    unsigned Listas;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;
};

// clang-format off
const TPecaParcela PecasParcela[] = {
    {"lblDocumento",   2,  1.5, 17, "Documento",  nullptr,          Todas},
    {"Numnota",       19,  1.5, 18, "",           "Numnota",        Todas},
    {"lblNome",       38,  1.5, 10, "Nome",       nullptr,          Todas},
    {"Nome",          48,  1.5, 108, "",          "Nome",           Todas},
    {"lblEmissao",   158,  1.5, 14, "Emissao",    nullptr,          Todas},
    {"DataEmissao",  172,  1.5, 24, "",           "DataEmissao",    Todas},
    {"lblEntrada",     2,  6.5, 13, "Entrada",    nullptr,          G | R},
    {"Entrada",       15,  6.5,  6, "",           "Entrada",        G},
    {"lblSaida",      22,  6.5, 10, "Saida",      nullptr,          G | P},
    {"Saida",         32,  6.5,  6, "",           "Saida",          G},
    {"lblVencimento", 42,  6.5, 18, "Vencimento", nullptr,          Todas},
    {"DataVencimento",60,  6.5, 24, "",           "DataVencimento", Todas},
    {"lblValor",     150,  6.5, 16, "Valor: R$",  nullptr,          Todas},
    {"Valor",        166,  6.5, 40, "",           "Valor",          Todas, TAlinhamento::Direita},
    {"lblHistorico",   2, 11.5, 16, "Historico",  nullptr,          Todas},
    {"Historico",     18, 11.5, 188, "",          "Historico",      Todas},
};
// clang-format on
constexpr double AlturaParcela = 17;

struct TLinhaResumo {
    const char* Nome;
    const char* Texto;
    // A pointer to member lets one loop read a different total for each line; the balance is
    // computed by Valor() and has no member to point at.
    double TTotaisLancamento::*Campo;  // null: the balance
    unsigned Listas;
};
const TLinhaResumo LinhasResumo[] = {
    {"Entradas", "Total Entradas:", &TTotaisLancamento::Entradas, G | R},
    {"Saidas", "Total Saidas:", &TTotaisLancamento::Saidas, G | P},
    {"VALOR", "Saldo Disponivel:", nullptr, G},
};

// Leaves Tipo at its default; the page number is laid as a label too and has its type changed
// afterwards. The height of 5 mm equals the step between an instalment's lines (1.5, 6.5, 11.5),
// so they do not overlap.
TControle RotuloLancamento(std::string Nome, double Esquerda, double Topo, double Largura, std::string Texto,
                           double Pontos, bool Negrito, TAlinhamento Alinhamento = TAlinhamento::Esquerda) {
    TControle c;
    c.Nome = std::move(Nome);
    c.Esquerda = MilimetrosParaPixels(Esquerda);
    c.Topo = MilimetrosParaPixels(Topo);
    c.Largura = MilimetrosParaPixels(Largura);
    c.Altura = MilimetrosParaPixels(5);
    c.Texto = std::move(Texto);
    c.Fonte.SetTamanho(Pontos);
    c.Fonte.Negrito = Negrito;
    c.Alinhamento = Alinhamento;
    return c;
}

TControle Regua(const char* Nome, double Topo) {
    TControle c;
    c.Tipo = TTipoControle::Linha;
    c.Nome = Nome;
    c.Esquerda = MilimetrosParaPixels(1);
    c.Topo = MilimetrosParaPixels(Topo);
    c.Largura = MilimetrosParaPixels(206);
    return c;
}

// Writes the shortest text that reads back as the same double, always with a "." whatever the
// locale, so no cents are rounded before printing. A round 100000 comes out as "1e+05", which
// strtod in ValorImpresso reads as well. The longest double takes 24 characters, so the buffer of
// 32 cannot overflow.
std::string NumeroSimples(double Valor) {
    char texto[32];
    const auto fim = std::to_chars(texto, texto + sizeof texto, Valor).ptr;
    return std::string(texto, fim);
}

// A null date must be caught before AsDateTime, so that it prints as a blank and not as some date.
std::string DataOuVazio(TField Campo) { return Campo.IsNull() ? std::string() : DataCurtaSistema(Campo.AsDateTime()); }

}  // namespace

// Must run before the first AcrescentarLancamento. The names match the fields of the instalments'
// dataset, since the same name is used to read there and to write here.
void ColunasLancamento(TTabelaMemoria& Linhas) {
    const std::pair<const char*, int> colunas[] = {{"Numnota", 20},        {"Nome", 50}, {"DataEmissao", 10},
                                                   {"Entrada", 4},         {"Saida", 4}, {"Historico", 60},
                                                   {"DataVencimento", 10}, {"Valor", 32}};
    for (const auto& [nome, largura] : colunas) Linhas.AdicionarColuna(nome, largura);
}

// Reads the row Parcelas stands on and does not move it: walking the dataset is the caller's part.
void AcrescentarLancamento(TTabelaMemoria& Linhas, TDataSet& Parcelas) {
    Linhas.Append();
    for (const char* texto : {"Numnota", "Nome", "Entrada", "Saida", "Historico"})
        Linhas.SetField(texto, Parcelas.FieldByName(texto).AsString());
    for (const char* data : {"DataEmissao", "DataVencimento"})
        Linhas.SetField(data, DataOuVazio(Parcelas.FieldByName(data)));
    Linhas.SetField("Valor", NumeroSimples(Parcelas.FieldByName("Valor").AsFloat()));
    Linhas.Post();
}

// An empty text counts as zero and prints as "0,00" where the separator is a comma. Rounding to
// cents happens only here: "1234.567" becomes 1234.567 and then "1.234,57".
std::string ValorImpresso(const std::string& Valor) {
    return FormatarNumeroSistema("#,###,##0.00", Valor.empty() ? 0 : std::strtod(Valor.c_str(), nullptr));
}

void MontarRelatorioLancamentos(TRelatorio& Relatorio, TTabelaMemoria& Linhas, TImpressoConsulta Lista,
                                const std::string& Titulo, const TTotaisLancamento& Totais) {
    // Titulo is used for the general list alone.
    const std::string titulo = Lista == Receber ? "Contas a Receber" : Lista == Pagar ? "Contas a Pagar" : Titulo;
    const unsigned lista = Bit(Lista);
    Relatorio.Titulo = titulo;
    Relatorio.TituloPreview = titulo;
    Relatorio.LarguraPaginaMM = 210;
    Relatorio.AlturaPaginaMM = 297;
    Relatorio.MargemSuperior = Relatorio.MargemInferior = Relatorio.MargemEsquerda = Relatorio.MargemDireita = 1;
    Relatorio.Tabela = &Linhas;

    TBanda& cabecalho = Relatorio.AdicionarBanda(TTipoBanda::Titulo, "Cabecalho", MilimetrosParaPixels(14));
    cabecalho.Adicionar({RotuloLancamento("lblTitulo", 2, 3, 130, titulo, 14, true),
                         RotuloLancamento("lblData", 140, 4, 30, DataCurtaSistema(Date()), 9, false),
                         RotuloLancamento("lblPagina", 176, 4, 30, "Pag. {pagina}", 9, false, TAlinhamento::Direita)});
    // Taken back from the band because the change must reach the control the band holds.
    TControle& pagina = cabecalho.Controle("lblPagina");
    pagina.Tipo = TTipoControle::NumeroPagina;
    pagina.DigitosPagina = 1;

    TBanda& parcela = Relatorio.AdicionarBanda(TTipoBanda::Detalhe, "Parcela", MilimetrosParaPixels(AlturaParcela));
    // The rules lie on the band's edges, so that two instalments share one.
    parcela.Adicionar({Regua("linTopo", 0), Regua("linBase", AlturaParcela)});
    // Values are laid in 9 points plain and captions in 8 points bold; the values' texts stay
    // empty until the hook fills them.
    for (const TPecaParcela& p : PecasParcela)
        if (p.Listas & lista)
            parcela.Adicionar(RotuloLancamento(p.Nome, p.Esquerda, p.Topo, p.Largura, p.Texto, p.Coluna ? 9 : 8,
                                               !p.Coluna, p.Alinhamento));
    // The mask is captured by value because it is a local, gone by the time the band prints;
    // Linhas is captured by reference and must still exist then.
    parcela.AntesImprimir = [&Linhas, lista](TBanda& Banda, bool&) {
        for (const TPecaParcela& p : PecasParcela) {
            // The same mask test as in the layout, so that only controls actually added to the
            // band are looked up.
            if (!p.Coluna || !(p.Listas & lista)) continue;
            const std::string valor = Linhas.FieldByName(p.Coluna);
            // Compared as string_view to match the characters; comparing the pointers would not be
            // reliable.
            Banda.Controle(p.Nome).Texto = std::string_view(p.Coluna) == "Valor" ? ValorImpresso(valor) : valor;
        }
    };

    TBanda& resumo = Relatorio.AdicionarBanda(TTipoBanda::Resumo, "Resumo", MilimetrosParaPixels(20));
    double topo = 3;
    for (const TLinhaResumo& l : LinhasResumo) {
        // Skipped before topo advances, so a list with fewer lines leaves no gap: payables print
        // "Total Saidas:" at 3 mm.
        if (!(l.Listas & lista)) continue;
        const double valor = l.Campo ? Totais.*l.Campo : Totais.Valor();
        resumo.Adicionar({RotuloLancamento(std::string("lbl") + l.Nome, 110, topo, 40, l.Texto, 10, true),
                          RotuloLancamento(l.Nome, 150, topo, 56, FormatarNumeroSistema("#,###,##0.00", valor), 10,
                                           true, TAlinhamento::Direita)});
        // The general list's three lines fall at 3, 8.5 and 14 mm; the last ends at 19, inside the
        // band's 20.
        topo += 5.5;
    }
}
