/*
 * Builds the A4 portrait DAMDFE from a band table and fills its identification header. A table row
 * tells whether the band is limited to the first page, which manifests it applies to, how its
 * controls are made and which step fills them; the constructor turns these into one handler per
 * band. When a report starts, RLMDFeBeforePrint resets the state left by an earlier run, namely
 * the fListaConcluida flag and the enabled state of the observations band. The text helpers in
 * damdfe also serve other layouts, such as the event document.
 */
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"

#include <QImage>

#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/DAMDFeTextos.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

using F = TfrlDAMDFeRLRetrato;
using D = const TROZuMDFeDAMDFeRL&;

constexpr unsigned AzulCeu = 0xA6CAF0;  // the identification boxes

bool Sempre(const TMDFe&, D) { return true; }
// Used by both the document titles and the item rows, so the two are switched together by the
// deRelacaoDFe extra.
bool ComDocumentos(const TMDFe&, D d) { return d.ImprimeDadosExtras.contains(deRelacaoDFe); }
// Keeps a band in the table, under its name, without it being printed.
bool Nunca(const TMDFe&, D) { return false; }
bool Rodoviario(const TMDFe& m, D) { return m.Ide.modal == moRodoviario; }

// The identification boxes: caption and value, by left edge and width.
constexpr struct {
    const char* Nome;
    const char* Legenda;
    double Esquerda, Largura;
    TAlinhamento Alinhamento;
} Identificacao[] = {
    {"rllModelo", "MODELO", 3, 50, TAlinhamento::Esquerda},
    {"rllSerie", "SÉRIE", 53, 50, TAlinhamento::Esquerda},
    {"rllNumMDFe", "NÚMERO", 103, 102, TAlinhamento::Esquerda},
    {"rllPageNumber", "FOLHA", 209, 48, TAlinhamento::Esquerda},
    {"rllEmissao", "DATA E HORA DE EMISSÃO", 261, 131, TAlinhamento::Centro},
    {"rllUFCarrega", "UF Carrega", 396, 69, TAlinhamento::Centro},
    {"rllUFDescarrega", "UF Descar.", 469, 68, TAlinhamento::Centro},
};
// The frames of the boxes: the first one holds model, series and number.
constexpr struct {
    // The first frame runs from 3 to 205, exactly the span of the model, series and number columns
    // (103 + 102 = 205). The others repeat the left and width of their column, so a change in one
    // table needs the same change in the other.
    double Esquerda, Largura;
} CaixasIdentificacao[] = {{3, 202}, {209, 48}, {261, 131}, {396, 69}, {469, 68}};
constexpr double TopoIdentificacao = 149;
// The boxes end at 149 + 35 = 184, within the header band of 187.
constexpr double AlturaIdentificacao = 35;
// The issuer's name and lines shrink down to these sizes in points, then are cut with a mark.
constexpr int MenorFonteNome = 7;
constexpr int MenorFonteDados = 5;

}  // namespace

namespace damdfe {

TControle TextoPt(const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo, double Largura,
                  double Pontos, bool Negrito, TAlinhamento Alinhamento) {
    return impresso::Texto(Fonte, Nome, Conteudo, Esquerda, Topo, Largura, Pt(Pontos), Negrito, Alinhamento);
}

TControle MemoPt(const std::string& Nome, double Esquerda, double Topo, double Largura, double Altura, double Pontos,
                 bool Negrito, TAlinhamento Alinhamento) {
    TControle memo = impresso::Memo(Fonte, Nome, "", Esquerda, Topo, Largura, Altura, Pt(Pontos), Alinhamento);
    // Set afterwards because the call that makes the memo is given no weight.
    memo.Fonte.Negrito = Negrito;
    return memo;
}

// Makes a filled rectangle out of an image control: a single pixel of the colour, stretched over
// the whole area. Cor is read as 0xRRGGBB.
TControle Fundo(const std::string& Nome, double Esquerda, double Topo, double Largura, double Altura, unsigned Cor) {
    TControle fundo = impresso::Caixa(Nome, Esquerda, Topo, Largura, Altura);
    fundo.Tipo = TTipoControle::Imagem;
    fundo.Imagem = QImage(1, 1, QImage::Format_RGB32);
    fundo.Imagem.fill(QColor::fromRgb(Cor));
    fundo.Esticar = true;
    return fundo;
}

// Puts the break between lines and not after the last one, so a memo measured from this text gets
// no empty line at its end. An empty list gives an empty text.
std::string Juntar(const std::vector<std::string>& Linhas) {
    std::string texto;
    for (size_t i = 0; i < Linhas.size(); ++i) texto += (i ? "\n" : "") + Linhas[i];
    return texto;
}

void MontarDadosManifesto(TBanda& b) {
    // Left without a position or size: the before-print step sets them on each run, since they
    // depend on the logo options.
    TControle logo;
    logo.Tipo = TTipoControle::Imagem;
    logo.Nome = "rliLogo";
    b.Adicionar(logo);
    b.Adicionar(MemoPt("rlmEmitente", 134, 11, 431, 19, 10, true));
    b.Adicionar(MemoPt("rlmDadosEmitente", 134, 35, 433, 89, 6));
    TControle qr;
    qr.Tipo = TTipoControle::QRCode;
    qr.Nome = "imgQRCode";
    qr.Esquerda = 574, qr.Topo = 12, qr.Largura = 162, qr.Altura = 136;
    b.Adicionar(qr);
    b.Adicionar(TextoPt("", "DAMDFE", 4, 127, 78, 12, true));
    b.Adicionar(TextoPt("", "Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais", 83, 128, 486, 9));
    // The filled boxes are opaque, so they are added ahead of the texts that share their area.
    for (const auto& c : CaixasIdentificacao)
        b.Adicionar(Fundo("", c.Esquerda, TopoIdentificacao, c.Largura, AlturaIdentificacao, AzulCeu));
    for (const auto& c : Identificacao) {
        b.Adicionar(
            TextoPt("", c.Legenda, c.Esquerda + 2, TopoIdentificacao + 2, c.Largura - 4, 6, false, c.Alinhamento));
        // Caption and value are inset by 2 on both sides, hence the width less 4; the value starts
        // at 149 + 16 = 165.
        b.Adicionar(TextoPt(c.Nome, "", c.Esquerda + 2, TopoIdentificacao + 16, c.Largura - 4, 8, true, c.Alinhamento));
    }
    // The page number is first added as an ordinary text by the loop above, then changed in place,
    // so that it keeps the position and font of its neighbours. The lookup works only once the
    // control has been added.
    TControle& folha = b.Controle("rllPageNumber");
    folha.Tipo = TTipoControle::NumeroPagina;
    folha.Texto = "{pagina}/{total}";
    folha.DigitosPagina = 2;
}

}  // namespace damdfe

std::span<const F::TLinhaBanda> F::Bandas() {
    // Static because the handlers made in the constructor refer to these rows for as long as the
    // form lives.
    static const TLinhaBanda bandas[] = {
        {"rlb_1_DadosManifesto", TTipoBanda::CabecalhoPagina, 187, false, Sempre, damdfe::MontarDadosManifesto,
         &F::rlb_1_DadosManifestoBeforePrint},
        {"rlb_2", TTipoBanda::CabecalhoPagina, 128, true, Sempre, damdfe::MontarTotais, &F::rlb_2BeforePrint},
        {"rlb_2_Rodo", TTipoBanda::CabecalhoPagina, damdfe::AlturaVeiculos, true, Rodoviario, damdfe::MontarVeiculos,
         &F::rlb_2_RodoBeforePrint},
        {"rlb_2_RodoVales", TTipoBanda::CabecalhoPagina, damdfe::AlturaVales, true, Rodoviario, damdfe::MontarVales,
         &F::rlb_2_RodoValesBeforePrint},
        // The air and rail blocks have no content.
        {"rlb_3_Aereo", TTipoBanda::CabecalhoPagina, 54, false, Nunca, nullptr, nullptr},
        {"rlb_4_Aquav", TTipoBanda::CabecalhoPagina, 121, false,
         [](const TMDFe& m, D) { return m.Ide.modal == moAquaviario; }, damdfe::MontarAquav,
         &F::rlb_4_AquavBeforePrint},
        {"rlb_5_Ferrov", TTipoBanda::CabecalhoPagina, 60, false, Nunca, nullptr, nullptr},
        {"rlb_7_Documentos_Titulos", TTipoBanda::CabecalhoPagina, 46, false, ComDocumentos,
         damdfe::MontarTitulosDocumentos, nullptr},
        {"rlbItens", TTipoBanda::Detalhe, 38, false, ComDocumentos, damdfe::MontarItens, &F::rlbItensBeforePrint},
        {"rlb_6_ObservacaoContinua", TTipoBanda::Resumo, 0, false, Sempre, damdfe::MontarObservacaoContinua,
         &F::rlb_6_ObservacaoContinuaBeforePrint},
        {"rlb_6_Observacao", TTipoBanda::RodapePagina, 152, true, Sempre, damdfe::MontarObservacao,
         &F::rlb_6_ObservacaoBeforePrint},
    };
    return bandas;
}

TfrlDAMDFeRLRetrato::TfrlDAMDFeRLRetrato() {
    RLMDFe.AoIniciar = [this](TRelatorio&) { RLMDFeBeforePrint(); };
    for (const TLinhaBanda& linha : Bandas()) {
        TBanda& banda = RLMDFe.AdicionarBanda(linha.Tipo, linha.Nome, linha.Altura);
        if (linha.Montar) linha.Montar(banda);
        // One handler serves all the rows. The manifest is read when the band is about to print,
        // as fpMDFe is still null in the constructor.
        banda.AntesImprimir = [this, &linha](TBanda& b, bool& imprimir) {
            // The page test comes first, then the row's own condition: the vehicle band, for
            // instance, needs both page 1 and a road manifest.
            imprimir = (!linha.SoNaPrimeiraPagina || RLMDFe.PaginaAtual() == 1) && linha.Imprime(*fpMDFe, *fpDAMDFe);
            // Filling is skipped for a band that will not print, so a step may rely on its row's
            // condition having held.
            if (imprimir && linha.Preencher) (this->*linha.Preencher)(b);
        };
    }
    // The observations close page 1 only: the pages after it keep no room for them.
    RLMDFe.Banda("rlb_6_Observacao").DepoisImprimir = [](TBanda& b, bool&) { b.Habilitada = false; };
    TBanda& titulos = RLMDFe.Banda("rlb_7_Documentos_Titulos");
    // Wraps the handler installed by the loop above instead of replacing it, so this must stay
    // after the loop. The old handler is moved into the capture before the new one is assigned.
    titulos.AntesImprimir = [this, antes = std::move(titulos.AntesImprimir)](TBanda& b, bool& imprimir) {
        antes(b, imprimir);
        // Once the list is marked as finished, a following page gets no column titles with nothing
        // under them.
        imprimir = imprimir && !fListaConcluida;
    };
}

void F::RLMDFeBeforePrint() {
    RLMDFe.Titulo = "Manifesto Eletrônico de Documentos Fiscais - MDF-e";
    fListaConcluida = false;
    TBanda& observacao = RLMDFe.Banda("rlb_6_Observacao");
    // Printing disabled this band at the end of page 1; without this, a second run of the same
    // report, such as printing after a preview, would lack the observations.
    observacao.Habilitada = true;
    // Filled here at the start, ahead of the page bands, and filled again by its own handler when
    // the band prints.
    rlb_6_ObservacaoBeforePrint(observacao);
    TControle& qr = RLMDFe.Banda("rlb_1_DadosManifesto").Controle("imgQRCode");
    qr.Texto = fpMDFe->infMDFeSupl.qrCodMDFe;
    // A manifest whose QR text is empty or blank hides the control.
    qr.Visivel = !Trim(qr.Texto).empty();
}

// Runs for the header of every page, so whatever one option changes must be set back under the
// other.
void F::rlb_1_DadosManifestoBeforePrint(TBanda& b) {
    const TMDFe& m = *fpMDFe;
    const TROZuMDFeDAMDFeRL& d = *fpDAMDFe;

    TControle& logo = b.Controle("rliLogo");
    // The size is restored before loading because the expanded branch below overwrites it.
    logo.Esquerda = 8, logo.Topo = 9, logo.Largura = 121, logo.Altura = 87;
    logo.Dimensionar = logo.Centralizar = true;
    logo.Esticar = false;
    const bool temLogo = TDFeReportFortes::CarregarLogo(logo, d.Logo);
    TControle& nome = b.Controle("rlmEmitente");
    TControle& dados = b.Controle("rlmDadosEmitente");
    // The expanded logo takes the place of the issuer's name and lines, which are hidden and not
    // filled.
    if (d.ExpandeLogoMarca) {
        nome.Visivel = dados.Visivel = false;
        logo.Esquerda = 2, logo.Topo = 3, logo.Largura = 317, logo.Altura = 163;
        TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
    } else {
        nome.Visivel = dados.Visivel = true;
        nome.Texto = m.emit.xNome;
        dados.Texto = damdfe::DadosEmitente(m, d);
        // Without a logo the lines take the name's left edge and width.
        dados.Esquerda = nome.Esquerda;
        // With a logo the lines end at 134 + 433 = 567, short of the QR code at 574.
        dados.Largura = temLogo ? 433 : nome.Largura;
        // Fitted after the texts and the widths are final, as the result depends on both.
        impresso::CaberNaCaixa(nome, MenorFonteNome);
        impresso::CaberNaCaixa(dados, MenorFonteDados);
    }

    b.Controle("rllModelo").Texto = m.Ide.modelo;
    // Series 1 prints as 001.
    b.Controle("rllSerie").Texto = InteiroComZeros(m.Ide.serie, 3);
    // The number is filled to nine digits before it is punctuated, so 123 goes in as 000000123.
    b.Controle("rllNumMDFe").Texto = NumeroDocumentoPontuado(InteiroComZeros(m.Ide.nMDF, 9));
    b.Controle("rllEmissao").Texto = FormatarDataHoraBR(m.Ide.dhEmi);
    b.Controle("rllUFCarrega").Texto = m.Ide.UFIni;
    b.Controle("rllUFDescarrega").Texto = m.Ide.UFFim;
}

}  // namespace mdfe
