/*
 * Lays out the freight receipt from a table. Pecas lists the frames, labels and signature line
 * with their position in millimetres and a function that gives their text; MontarReciboFrete walks
 * it in order and turns each entry into a control of a single title band. Changing the layout
 * means changing the table, not the loop.
 */
#include "app/cte/registro/ReciboFrete.h"

#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace {

// One control of the receipt, placed in millimetres from the band's corner, with its text. The value box is
// monospaced, so that the three blanks after "VALOR" stay three characters wide.
struct TPeca {
    TTipoControle Tipo;
    const char* Nome;
    double Esquerda, Topo, Largura, Altura;
    // Called for each entry, frames and lines too, so it must not be null; pieces without text use
    // SemTexto.
    std::string (*Texto)(const TDadosRecibo&);
    // The fields from here on have defaults, so a table entry may stop early. Entries are filled
    // by position: a new field belongs at the end, or existing values would shift.
    double Pontos = 11;
    bool Negrito = false;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;
    const char* Fonte = "Arial";
};

using enum TTipoControle;
using D = const TDadosRecibo&;

std::string SemTexto(D) { return {}; }

// clang-format off
const TPeca Pecas[] = {
    {Moldura, "frmRecibo",       0,   0, 190, 140, SemTexto},
    {Rotulo,  "lblTitulo",      10,   8,  80,  10, [](D) -> std::string { return TituloRecibo; }, 20, true},
    {Moldura, "frmNumero",      94,   6,  40,  12, SemTexto},
    {Rotulo,  "lblNumero",      96,   9,  36,   7, [](D d) { return "Nº " + d.NotaFiscal + "/1"; }, 12, true,
     TAlinhamento::Centro},
    {Moldura, "frmValor",      138,   6,  48,  12, SemTexto},
    {Rotulo,  "lblValor",      140,   9,  44,   7,
     [](D d) { return "VALOR   " + FormatarNumeroSistema("#####0.00", d.ValorTotal); }, 12, true, TAlinhamento::Centro,
     "Courier New"},
    {Rotulo,  "lblRecebi",      10,  32, 170,   6, [](D d) { return "Recebi (emos) de: " + d.Pagador; }},
    {Rotulo,  "lblEndereco",    10,  44, 170,   6, [](D) -> std::string { return "Endereço: "; }},
    {Rotulo,  "lblImportancia", 10,  56, 170,   6, [](D) -> std::string { return "A importância de: "; }},
    {Rotulo,  "lblReferente",   10,  68, 170,   6, [](D) -> std::string { return "Referente a serviço de frete"; }},
    {Rotulo,  "lblLocal",       10,  86, 170,   6, [](D d) { return d.Local; }, 11, false, TAlinhamento::Direita},
    {Rotulo,  "lblEmitente",    10, 100, 170,   6,
     [](D d) { return "Emitente: " + d.RazaoSocial + " CPF/RG: " + d.CnpjCpf; }},
    {Rotulo,  "lblAssinatura",  10, 124,  25,   6, [](D) -> std::string { return "Assinatura "; }},
    {Linha,   "linAssinatura",  35, 128, 110,   0, SemTexto},
};
// clang-format on

double Px(double Milimetros) { return MilimetrosParaPixels(Milimetros); }

}  // namespace

// The band is 150 mm high to hold the 140 mm frame, whose 190 mm width fits the 210 mm page.
void MontarReciboFrete(TRelatorio& Relatorio, const TDadosRecibo& Dados) {
    Relatorio.Titulo = TituloRecibo;
    Relatorio.TituloPreview = "Recibo";
    Relatorio.LarguraPaginaMM = 210;
    Relatorio.AlturaPaginaMM = 297;
    TBanda& banda = Relatorio.AdicionarBanda(TTipoBanda::Titulo, "Recibo", Px(150));
    for (const TPeca& p : Pecas) {
        TControle c;
        c.Tipo = p.Tipo;
        c.Nome = p.Nome;
        c.Esquerda = Px(p.Esquerda);
        c.Topo = Px(p.Topo);
        c.Largura = Px(p.Largura);
        c.Altura = Px(p.Altura);
        // The text is worked out now, so the report does not follow later changes to Dados.
        c.Texto = p.Texto(Dados);
        c.Fonte.Nome = p.Fonte;
        c.Fonte.SetTamanho(p.Pontos);
        c.Fonte.Negrito = p.Negrito;
        c.Alinhamento = p.Alinhamento;
        banda.Adicionar(std::move(c));
    }
}
