/*
 * Builds the A5 header once as named controls and fills it for the CT-e in fpCTe, using the print
 * options in fpDACTe. The filling runs from the logo, whose presence decides how much width the
 * issuer's lines get, through the identification boxes and the access key to the protocol block.
 * BlocoProtocolo picks the heading and line from the emission type and the status, and may use a
 * text shared by the whole program. The band has a fixed height, so long issuer texts shrink
 * instead of pushing anything down.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"

#include <QImage>
#include <QString>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeTextos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5_montagem.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;

// The issuer block at the left over the type, service and payer boxes; at the right the title with the modal,
// the identification boxes, the key's barcode and text, and the protocol.
constexpr double Altura = 148;
// The left column is 336 wide and is split into three boxes of 112 under the issuer block. The
// identification boxes and the key block start from this same edge.
constexpr double Meio = 336;   // left edge of the right column
constexpr double Modal = 640;  // left edge of the modal box
constexpr double FimEmitente = 120;
// Rows of the right column from the top: title down to 40, identification to 66, barcode to 100,
// key to 121, protocol to the bottom at 148. They are absolute, so moving one edge changes the
// height of the rows on both sides of it.
constexpr double Titulos = 40;  // bottom of the title row
constexpr double Ids = 66;      // bottom of the identification boxes
constexpr double FimBarras = 100;
constexpr double FimChave = 121;
constexpr double Margem = 4;
constexpr const char* ProtocoloDesenho = "N° PROTOCOLO";
// Points: the issuer's name and lines shrink down to these sizes, then are cut with a mark at their boxes.
constexpr int MenorFonteNome = 7;
constexpr int MenorFonteDados = 5;

// The identification boxes, left to right.
constexpr struct {
    const char* Nome;
    const char* Legenda;
    // Each left edge is the previous edge plus its width: 336 + 34 = 370, 404, 468, 506 and 506 +
    // 104 = 610. The last box takes what is left, so a new width means shifting the boxes after
    // it.
    double x, w;
} Identificacao[] = {
    {"rllModelo", "MODELO", Meio, 34},
    {"rllSerie", "SÉRIE", 370, 34},
    {"rllNumCte", "NÚMERO", 404, 64},
    {"rllPageNumber", "FOLHA", 468, 38},
    {"rllEmissao", "DATA E HORA DE EMISSÃO", 506, 104},
    {"rllInscSuframa", "INSC. SUFRAMA DO DESTINATÁRIO", 610, LarguraBanda - 610},
};

// Only an image file is taken as the logo; a name that does not load stops the report.
void CarregarArquivoLogo(TControle& Imagem, const std::string& Logo) {
    // The old image is dropped first. With a blank name it stays null, which is no error: the
    // header reads a null image as having no logo.
    Imagem.Imagem = QImage();
    if (Trim(Logo).empty()) return;
    if (!ArquivoExiste(Logo) || !Imagem.Imagem.load(QString::fromStdString(Logo)))
        throw EROZuException("Não foi possível carregar a imagem do logotipo: " + Logo);
}

}  // namespace

namespace dacte::a5 {

void MontarCabecalho(TBanda& b) {
    b.Adicionar(Caixa("", 0, 0, LarguraBanda, Altura));
    b.Adicionar(LinhaVertical("", Meio, 0, Altura));
    // Issuer.
    TControle logo;
    // The logo gets no position here because it has two possible boxes;
    // rlb_02_CabecalhoBeforePrint sets one on every fill.
    logo.Tipo = TTipoControle::Imagem;
    logo.Nome = "imgLogo";
    b.Adicionar(logo);
    TControle& nome =
        b.Adicionar(Memo(FonteBandas, "rlmEmitente", "", 3, 3, Meio - 6, 24, Titulo, TAlinhamento::Centro));
    nome.Fonte.Negrito = true;
    b.Adicionar(
        Memo(FonteBandas, "rlmDadosEmitente", "", 3, 28, Meio - 6, FimEmitente - 28, Valor, TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", 0, FimEmitente, Meio));
    const double terco = Meio / 3;
    Campo(FonteBandas, b, "rllTipoCte", "TIPO DO CT-E", 0, FimEmitente, terco, Altura - FimEmitente);
    Campo(FonteBandas, b, "rllTipoServico", "TIPO DO SERVIÇO", terco, FimEmitente, terco, Altura - FimEmitente);
    // The last box takes the remainder instead of a third, so its right edge meets the column line
    // whatever the division gives.
    Campo(FonteBandas, b, "rllTomaServico", "TOMADOR DO SERVIÇO", 2 * terco, FimEmitente, Meio - 2 * terco,
          Altura - FimEmitente);
    // Title and modal.
    b.Adicionar(Texto(FonteBandas, "", "DACTE", Meio, 3, Modal - Meio, 16, true, TAlinhamento::Centro));
    b.Adicionar(Memo(FonteBandas, "", "Documento Auxiliar do Conhecimento de Transporte Eletrônico", Meio + Margem, 23,
                     Modal - Meio - 2 * Margem, 14, Valor, TAlinhamento::Centro));
    Campo(FonteBandas, b, "rllModal", "MODAL", Modal, 0, LarguraBanda - Modal, Titulos);
    b.Controle("rllModal").Topo += 6;
    for (const auto& id : Identificacao) Campo(FonteBandas, b, id.Nome, id.Legenda, id.x, Titulos, id.w, Ids - Titulos);
    TControle& folha = b.Controle("rllPageNumber");
    // Campo makes a text control; it is turned into a page number with a template, since the page
    // and the total are not known while the controls are built.
    folha.Tipo = TTipoControle::NumeroPagina;
    folha.Texto = "{pagina}/{total}";
    folha.DigitosPagina = 2;
    // Key and protocol.
    TControle barras;
    barras.Tipo = TTipoControle::CodigoBarras;
    barras.Nome = "rlbCodigoBarras";
    barras.Esquerda = Meio + Margem;
    // The bars run from 69 to 97 and leave 3 free before the line at 100.
    barras.Topo = Ids + 3;
    barras.Largura = 398;
    barras.Altura = 28;
    b.Adicionar(barras);
    const double largura = LarguraBanda - Meio - 2 * Margem;
    b.Adicionar(LinhaHorizontal("", Meio, FimBarras, LarguraBanda - Meio));
    b.Adicionar(Texto(FonteBandas, "", "Chave de acesso", Meio + Margem, FimBarras + 1, largura, Legenda, false,
                      TAlinhamento::Centro));
    b.Adicionar(
        Texto(FonteBandas, "rllChave", "", Meio + Margem, FimBarras + 9, largura, Valor, true, TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", Meio, FimChave, LarguraBanda - Meio));
    b.Adicionar(Texto(FonteBandas, "rllTituloProtocolo", ProtocoloDesenho, Meio + Margem, FimChave + 2, largura,
                      Legenda, false, TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "rllProtocolo", "", Meio + Margem, FimChave + 11, largura, Valor, true,
                      TAlinhamento::Centro));
}

}  // namespace dacte::a5

void TfrmDACTeRLRetratoA5::rlb_02_CabecalhoBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    const TROZuCTeDACTeRL& d = *fpDACTe;

    TControle& logo = b.Controle("imgLogo");
    // The ordinary logo box, 94 wide at the left of the issuer's lines. It is set again on every
    // fill because the expanded logo below overwrites it.
    logo.Esquerda = 3, logo.Topo = 28, logo.Largura = 94, logo.Altura = 62;
    logo.Centralizar = logo.Esticar = true;
    logo.Dimensionar = false;
    // The logo is loaded before the layout is chosen: AjustarLogo and the test for a null image
    // both need the result. A failed load throws and ends the fill here.
    CarregarArquivoLogo(logo, d.Logo);
    TControle& nome = b.Controle("rlmEmitente");
    TControle& dados = b.Controle("rlmDadosEmitente");
    nome.Visivel = dados.Visivel = !d.ExpandeLogoMarca;
    if (d.ExpandeLogoMarca) {
        // The expanded logo takes the place of the name and lines: from 3 it is 110 high and ends
        // at 113, above the line at 120.
        logo.Topo = 3, logo.Esquerda = 2, logo.Largura = 329, logo.Altura = 110;
        TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
    } else {
        nome.Texto = c.emit.xNome;
        dados.Texto = DadosEmitente(c) + (Trim(d.Site).empty() ? "" : "\n" + d.Site);
        // Beside a logo the lines start at 100 and are 336 - 3 - 100 = 233 wide; without one they
        // start at 3 and are 330 wide. Text and width must both be set before CaberNaCaixa, which
        // fits one to the other.
        dados.Esquerda = logo.Imagem.isNull() ? 3 : 100;
        dados.Largura = Meio - 3 - dados.Esquerda;
        CaberNaCaixa(nome, MenorFonteNome);
        CaberNaCaixa(dados, MenorFonteDados);
    }

    b.Controle("rllModal").Texto = ModalToDescricao(c.ide.modal);
    b.Controle("rllModelo").Texto = std::to_string(c.ide.modelo);
    b.Controle("rllSerie").Texto = FormatFloat("000", c.ide.serie);
    b.Controle("rllNumCte").Texto = NumeroCTeFormatado(c.ide.nCT);
    b.Controle("rllEmissao").Texto = FormatarDataHoraBR(c.ide.dhEmi);
    b.Controle("rllInscSuframa").Texto = c.dest.ISUF;

    // The Id holds the letters CTe before the key, so it is reduced to digits once and both the
    // barcode and the printed groups come from the same string.
    const std::string chave = SomenteDigitos(c.infCTe.Id);
    b.Controle("rlbCodigoBarras").Texto = TextoCodigoBarras(chave);
    b.Controle("rllChave").Texto = ChaveEmGrupos(chave);

    b.Controle("rllTipoCte").Texto = TipoCTeToDescricao(c.ide.tpCTe);
    b.Controle("rllTipoServico").Texto = TipoServicoCTeToDescricao(c.ide.tpServ);
    // The payer group toma4 counts as given when it has a name; otherwise the code comes from
    // toma03.
    b.Controle("rllTomaServico").Texto =
        TomadorCTeToDescricao(c.ide.toma4.xNome.empty() ? c.ide.toma03.Toma : c.ide.toma4.toma);
    BlocoProtocolo(b);
}

// The contingency key shows as text only: this layout draws no second barcode.
void TfrmDACTeRLRetratoA5::BlocoProtocolo(TBanda& b) {
    const TCTe& c = *fpCTe;
    const TProcCTe& p = c.procCTe;
    const bool autorizado = p.cStat == 100 || p.cStat == 101 || p.cStat == 110;
    // Both texts start with the design values and are written after the switch in every case, so
    // an emission type without a case prints the plain heading and an empty line.
    std::string titulo = ProtocoloDesenho, linha;
    switch (c.ide.tpEmis) {
        case teContingencia:
        case teFSDA:
            if (!autorizado) {
                titulo = "DADOS DO CT-E";
                linha = ChaveEmGrupos(TROZuCTe::GerarChaveContingencia(c));
                break;
            }
            // A contingency document that already has status 100, 101 or 110 is printed like a
            // normal one, with its protocol instead of the contingency key.
            [[fallthrough]];
        case teNormal:
        case teSCAN:
            titulo = TituloProtocolo(p.cStat, ProtocoloDesenho);
            linha = LinhaProtocolo(p, ProtocoloCompartilhado());
            break;
        case teDPEC:
            titulo = "NÚMERO DE REGISTRO DPEC";
            // The registration line is the shared text alone, so it is empty until ProtocoloCTe
            // has been given one.
            linha = ProtocoloCompartilhado();
            break;
        default:
            break;
    }
    b.Controle("rllTituloProtocolo").Texto = titulo;
    b.Controle("rllProtocolo").Texto = linha;
}

}  // namespace cte
