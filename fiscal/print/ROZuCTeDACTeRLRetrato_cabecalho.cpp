/*
 * Builds and fills the header of the A4 DACTE, which serves both the CT-e and the CT-e OS, model
 * 67. MontarCabecalho adds the controls under fixed names, and the member functions look them up
 * by name for the CT-e in fpCTe. rlb_02_CabecalhoBeforePrint writes the issuer, title,
 * identification and key, then hands over to cabecalhoVersao30 for the two boxes that change with
 * layout version and model, and to BlocoProtocolo for the lower part of the key block. AreaQRCode
 * gives the key block its width, depending on whether the CT-e has a QR text.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeTextos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;

// Header geometry: the issuer block and two rows of boxes at the left; title, identification boxes, the key
// block and the protocol at the right, with the QR code beside the key block.
constexpr double Largura = 742;
constexpr double Altura = 184;
constexpr double Meio = 315;          // left edge of the right column
// The title area also ends at this edge, and the modal and Suframa boxes start there, with or
// without a QR code.
constexpr double DivisaQR = 615;      // the key block's right edge while the QR code is shown
// The distance between the two edges, 615 - 315 = 300. Without the QR code the block runs to the
// frame instead, 742 - 315 = 427; all of these change together.
constexpr double LarguraBloco = 300;  // key block frame lines with the QR code
constexpr double LarguraBlocoSemQR = 427;
constexpr double Margem = 4;
// From 44 this reaches 44 + 140 = 184, the bottom of the band. The short form ends at 44 + 26 = 70
// and just closes the row of identification boxes.
constexpr double LinhaVerticalQR = 140;  // the line beside the key block, down to the band's bottom
constexpr double LinhaVerticalSemQR = 26;
constexpr int MenorFonteSubtitulo = 5;  // points: the CT-e OS subtitle shrinks to one line
constexpr int MenorFonteIndicador = 5;  // points: a long nature of the service shrinks, then is cut at its box
// Points: the issuer's name and lines shrink down to these sizes, then are cut with a mark at their boxes.
constexpr int MenorFonteNome = 7;
constexpr int MenorFonteDados = 5;

// Controls whose width follows the key block's (the barcode, the notes and the texts centred on it).
constexpr const char* LarguraDoBloco[] = {
    "rlbCodigoBarras", "rlbCodigoBarrasContingencia", "rllTituloChave", "rllChave", "rllConsulta1",
    "rllConsulta2",    "rllTituloProtocolo",          "rllProtocolo"};
// These lines are kept apart from the list above because they touch the frame and take the full
// block width, while the texts and barcodes lose a margin on both sides.
constexpr const char* LinhasDoBloco[] = {"linChave1", "linChave2", "linChave3"};

constexpr const char* TextoConsulta1 = "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz";
constexpr const char* TextoConsulta2 = "Autorizadora ou em www.cte.fazenda.gov.br/portal";

// The shared issuer lines, then the site and the e-mail when given.
std::string DadosEmitenteA4(const TCTe& CTe, const TROZuCTeDACTeRL& DACTe) {
    // The site and the e-mail go after the shared lines, on a line of their own with its label. A
    // blank value adds neither the label nor an empty line.
    std::string dados = DadosEmitente(CTe);
    if (!Trim(DACTe.Site).empty()) dados += "\nSITE: " + DACTe.Site;
    if (!Trim(DACTe.Email).empty()) dados += "\nE-MAIL: " + DACTe.Email;
    return dados;
}

}  // namespace

namespace dacte {

void MontarCabecalho(TBanda& b) {
    b.Adicionar(Caixa("", 0, 0, Largura, Altura));
    // Issuer block.
    b.Adicionar(LinhaVertical("", Meio, 0, Altura));
    // The logo's box is set on every fill by rlb_02_CabecalhoBeforePrint, which chooses between
    // two sizes.
    TControle logo;
    logo.Tipo = TTipoControle::Imagem;
    logo.Nome = "imgLogo";
    b.Adicionar(logo);
    b.Adicionar(Memo(FonteBandas, "rlmEmitente", "", 3, 4, 309, 26, Titulo, TAlinhamento::Centro));
    b.Controle("rlmEmitente").Fonte.Negrito = true;
    b.Adicionar(Memo(FonteBandas, "rlmDadosEmitente", "", 3, 30, 309, 92, Valor, TAlinhamento::Centro));
    // Type of document and service; globalized CT-e, or the earlier layout's payer and payment.
    b.Adicionar(LinhaHorizontal("", 0, 125, Meio));
    Campo(FonteBandas, b, "rllTipoCte", "TIPO DO CT-E", 0, 125, 157, 27);
    Campo(FonteBandas, b, "rllTipoServico", "TIPO DO SERVIÇO", 157, 125, 158, 27);
    // Campo also creates the frame and the caption of this box and the next; cabecalhoVersao30
    // reaches them as cxIndicador and rllTituloIndicador. The captions given here are design texts
    // that it replaces.
    Campo(FonteBandas, b, "rllIndicador", "INDICADOR DO CT-E GLOBALIZADO", 0, 152, 157, 32);
    Campo(FonteBandas, b, "rllInformacoes", "INFORMAÇÕES DO CT-E GLOBALIZADO", 157, 152, 158, 32);
    // This value can be a free text of several lines, so the control becomes a memo, 20 high and
    // in the caption font to stay inside a box of 32.
    b.Controle("rllInformacoes").Tipo = TTipoControle::Memo;
    b.Controle("rllInformacoes").Altura = 20;
    b.Controle("rllInformacoes").Fonte.Altura = Legenda;
    // Title and modal.
    b.Adicionar(
        Texto(FonteBandas, "rllTituloDACTe", "DACTE", Meio, 3, DivisaQR - Meio, 16, true, TAlinhamento::Centro));
    b.Adicionar(Memo(FonteBandas, "rllSubTitulo", "", Meio + Margem, 22, DivisaQR - Meio - 2 * Margem, 22, Valor,
                     TAlinhamento::Centro));
    Campo(FonteBandas, b, "rllModal", "MODAL", DivisaQR, 0, Largura - DivisaQR, 44);
    // Identification boxes.
    const struct {
        const char* Nome;
        const char* Legenda;
        double x, w;
    } ids[] = {
        {"rllModelo", "MODELO", Meio, 37},
        {"rllSerie", "SÉRIE", 352, 37},
        {"rllNumCte", "NÚMERO", 389, 68},
        {"rllPageNumber", "FOLHA", 457, 43},
        {"rllEmissao", "DATA E HORA DE EMISSÃO", 500, 115},
        {"rllInscSuframa", "INSC. SUFRAMA DO DESTINATÁRIO", DivisaQR, Largura - DivisaQR},
    };
    // The boxes join edge to edge: 315 + 37 = 352, then 389, 457, 500 and 500 + 115 = 615, where
    // the last one starts at the QR edge.
    for (const auto& id : ids) Campo(FonteBandas, b, id.Nome, id.Legenda, id.x, 44, id.w, 26);
    TControle& folha = b.Controle("rllPageNumber");
    // The value control becomes a page number with a template, because page and total are known
    // only while printing.
    folha.Tipo = TTipoControle::NumeroPagina;
    folha.Texto = "{pagina}/{total}";
    folha.DigitosPagina = 2;
    // Key block: the barcode of the key, the key in groups, the notes or the contingency barcode, the protocol.
    b.Adicionar(LinhaVertical("linDivisaQR", DivisaQR, 44, LinhaVerticalQR));
    TControle barras;
    barras.Tipo = TTipoControle::CodigoBarras;
    barras.Nome = "rlbCodigoBarras";
    barras.Esquerda = Meio + Margem;
    barras.Topo = 74;
    barras.Altura = 30;
    b.Adicionar(barras);
    // Width 0 marks what belongs to the key block: these lines, the texts and both barcodes show
    // nothing useful until AreaQRCode has set their widths, so it has to run before the band
    // prints.
    b.Adicionar(LinhaHorizontal("linChave1", Meio, 108, 0));
    b.Adicionar(Texto(FonteBandas, "rllTituloChave", "Chave de acesso", Meio + Margem, 110, 0, Legenda, false,
                      TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "rllChave", "", Meio + Margem, 118, 0, Valor, true, TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("linChave2", Meio, 131, 0));
    // The two notes, at 134 and 142, share their place with the contingency barcode, which runs
    // from 134 to 150. BlocoProtocolo therefore shows either the notes or the barcode.
    b.Adicionar(Texto(FonteBandas, "rllConsulta1", TextoConsulta1, Meio + Margem, 134, 0, Legenda, false,
                      TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "rllConsulta2", TextoConsulta2, Meio + Margem, 142, 0, Legenda, false,
                      TAlinhamento::Centro));
    // The same local control is changed and added a second time, so the contingency barcode keeps
    // the left edge of the first one and differs in name, top and height.
    barras.Nome = "rlbCodigoBarrasContingencia";
    barras.Topo = 134;
    barras.Altura = 16;
    b.Adicionar(barras);
    b.Adicionar(LinhaHorizontal("linChave3", Meio, 152, 0));
    b.Adicionar(Texto(FonteBandas, "rllTituloProtocolo", "N. PROTOCOLO", Meio + Margem, 155, 0, Legenda, false,
                      TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "rllProtocolo", "", Meio + Margem, 166, 0, Valor, true, TAlinhamento::Centro));
    TControle qr;
    qr.Tipo = TTipoControle::QRCode;
    qr.Nome = "imgQRCode";
    // The code is 122 wide from 617 and ends at 739, inside the frame at 742; in height it runs
    // from 78 to 172, below the Suframa box.
    qr.Esquerda = DivisaQR + 2;
    qr.Topo = 78;
    qr.Largura = 122;
    qr.Altura = 94;
    b.Adicionar(qr);
}

}  // namespace dacte

// With a QR text the key block leaves the QR area free; without one it spans the whole right column.
void TfrmDACTeRLRetrato::AreaQRCode(TBanda& Banda) {
    // Trimmed for the test, so a text of blanks counts as no QR code and the block takes the full
    // width.
    const std::string qr = Trim(fpCTe->infCTeSupl.qrCodCTe);
    const bool comQR = !qr.empty();
    const double bloco = comQR ? LarguraBloco : LarguraBlocoSemQR;
    // With the QR code these are 300 - 8 = 292 wide, without it 427 - 8 = 419. Centred texts keep
    // their centre in the block as their width changes with it.
    for (const char* nome : LarguraDoBloco) Banda.Controle(nome).Largura = bloco - 2 * Margem;
    for (const char* nome : LinhasDoBloco) Banda.Controle(nome).Largura = bloco;
    Banda.Controle("linDivisaQR").Altura = comQR ? LinhaVerticalQR : LinhaVerticalSemQR;
    TControle& imagem = Banda.Controle("imgQRCode");
    imagem.Visivel = comQR;
    imagem.Texto = fpCTe->infCTeSupl.qrCodCTe;
}

void TfrmDACTeRLRetrato::rlb_02_CabecalhoBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    const TROZuCTeDACTeRL& d = *fpDACTe;

    TControle& logo = b.Controle("imgLogo");
    // The ordinary logo box is restored first, since an expanded logo from an earlier fill would
    // have left its own size here.
    logo.Esquerda = 3, logo.Topo = 30, logo.Largura = 94, logo.Altura = 62;
    logo.Dimensionar = logo.Centralizar = true;
    logo.Esticar = false;
    // The result decides whether the issuer's lines leave room for a logo: they start at 100 and
    // are 212 wide beside one, or start at 3 and are 309 wide.
    const bool temLogo = TDFeReportFortes::CarregarLogo(logo, d.Logo);
    TControle& nome = b.Controle("rlmEmitente");
    TControle& dados = b.Controle("rlmDadosEmitente");
    if (d.ExpandeLogoMarca) {
        nome.Visivel = dados.Visivel = false;
        // The expanded logo replaces the name and lines and ends at 3 + 121 = 124, just above the
        // line at 125. AjustarLogo comes last because it works on this box and on the loaded
        // image.
        logo.Topo = 3, logo.Esquerda = 2, logo.Largura = 311, logo.Altura = 121;
        TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
    } else {
        nome.Visivel = dados.Visivel = true;
        nome.Texto = c.emit.xNome;
        dados.Texto = DadosEmitenteA4(c, d);
        dados.Esquerda = temLogo ? 100 : 3;
        dados.Largura = 312 - dados.Esquerda;
        // Fitting comes after text and width are both set; the width of the issuer's lines depends
        // on the logo.
        CaberNaCaixa(nome, MenorFonteNome);
        CaberNaCaixa(dados, MenorFonteDados);
    }

    const bool os = c.ide.modelo == 67;
    b.Controle("rllTituloDACTe").Texto = os ? "DACTE OS" : "DACTE";
    b.Controle("rllSubTitulo").Texto = os ? "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros "
                                            "Serviços"
                                          : "Documento Auxiliar do Conhecimento de Transporte Eletrônico";
    TControle& subtitulo = b.Controle("rllSubTitulo");
    // Back to the design size before shrinking, so that the short CT-e subtitle is not left in a
    // size reduced for the longer OS one.
    subtitulo.Fonte.Altura = Valor;
    TDFeReportFortes::DiminuirFonteSeNecessario(subtitulo, MenorFonteSubtitulo);
    b.Controle("rllModal").Texto = ModalToDescricao(c.ide.modal);

    b.Controle("rllModelo").Texto = std::to_string(c.ide.modelo);
    // The series is printed without leading zeros, so series 1 shows as 1.
    b.Controle("rllSerie").Texto = std::to_string(c.ide.serie);
    b.Controle("rllNumCte").Texto = NumeroCTeFormatado(c.ide.nCT);
    b.Controle("rllEmissao").Texto = FormatarDataHoraBR(c.ide.dhEmi);
    b.Controle("rllInscSuframa").Texto = c.dest.ISUF;

    // Barcode and printed groups are made from the same digits, the Id without its leading
    // letters.
    const std::string chave = SomenteDigitos(c.infCTe.Id);
    b.Controle("rlbCodigoBarras").Texto = TextoCodigoBarras(chave);
    b.Controle("rllChave").Texto = ChaveEmGrupos(chave);

    b.Controle("rllTipoCte").Texto = TipoCTeToDescricao(c.ide.tpCTe);
    b.Controle("rllTipoServico").Texto = TipoServicoCTeToDescricao(c.ide.tpServ);
    cabecalhoVersao30(b);
    BlocoProtocolo(b);
}

void TfrmDACTeRLRetrato::cabecalhoVersao30(TBanda& b) {
    const TCTe& c = *fpCTe;
    TControle& tituloEsquerda = b.Controle("rllTituloIndicador");
    TControle& esquerda = b.Controle("rllIndicador");
    TControle& tituloDireita = b.Controle("rllTituloInformacoes");
    TControle& direita = b.Controle("rllInformacoes");
    // The CFOP caption needs the row's whole width: the payment box has neither title nor value then.
    const bool cfop = c.infCTe.versao >= 3 && c.ide.modelo == 67;
    // The value and caption stay 4 narrower than their frame: 315 - 4 = 311 over the whole row, or
    // 157 - 4 = 153 in the half box. The frame is switched by the same condition at the end.
    tituloEsquerda.Largura = esquerda.Largura = cfop ? Meio - 4 : 153;
    // Visibility is set in both directions, so the right box comes back after a CT-e OS. Its texts
    // are left as they were while hidden, because the two other cases write them again.
    tituloDireita.Visivel = direita.Visivel = !cfop;
    if (cfop) {
        tituloEsquerda.Texto = "CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO";
        esquerda.Texto = FormatFloat("0000", c.ide.CFOP) + " - " + c.ide.natOp;
    } else if (c.infCTe.versao >= 3) {
        const bool globalizado = c.ide.indGlobalizado == tiSim;
        tituloEsquerda.Texto = "INDICADOR DO CT-E GLOBALIZADO";
        esquerda.Texto = globalizado ? "SIM" : "NÃO";
        tituloDireita.Texto = "INFORMAÇÕES DO CT-E GLOBALIZADO";
        // The notes print just for a globalized CT-e whose text is not blank; otherwise the box
        // keeps its title and an empty value.
        direita.Texto =
            globalizado && !Trim(c.infCTeNorm.infGlobalizado.xObs).empty() ? c.infCTeNorm.infGlobalizado.xObs : "";
    } else {
        tituloEsquerda.Texto = "TOMADOR DO SERVIÇO";
        // The payer comes from toma4 when that group has a name, and from toma03 otherwise.
        esquerda.Texto = TomadorCTeToDescricao(c.ide.toma4.xNome.empty() ? c.ide.toma03.Toma : c.ide.toma4.toma);
        tituloDireita.Texto = "FORMA DE PAGAMENTO";
        direita.Texto = FormaPagamentoCTeToDescricao(c.ide.forPag);
    }
    // Fitted after the branches, because it needs both the final text and the width chosen for
    // this case.
    CaberNaLargura(esquerda, MenorFonteIndicador);
    b.Controle("cxIndicador").Largura = cfop ? Meio : 157;
    b.Controle("cxInformacoes").Visivel = !cfop;
}

void TfrmDACTeRLRetrato::BlocoProtocolo(TBanda& b) {
    const TCTe& c = *fpCTe;
    const TProcCTe& p = c.procCTe;
    const bool autorizado = p.cStat == 100 || p.cStat == 101 || p.cStat == 110;
    bool chaveContingencia = false;
    bool notas = true;
    switch (c.ide.tpEmis) {
        case teContingencia:
        case teFSDA:
            // Status 100, 101 or 110 means the document has a protocol to show, so the contingency
            // key gives way to it.
            chaveContingencia = !autorizado;
            break;
        case teDPEC:
            // Here the status does not matter: a DPEC document shows the contingency key and its
            // barcode even when authorised.
            chaveContingencia = true;
            break;
        case teSVCAN:
        case teOffLine:
            // These emission types print the heading with an empty line and the consultation
            // notes, whatever the status. The early return skips the protocol lines at the end, so
            // all five controls are set here.
            b.Controle("rllTituloProtocolo").Texto = "N. PROTOCOLO";
            b.Controle("rllProtocolo").Texto = "";
            b.Controle("rlbCodigoBarrasContingencia").Visivel = false;
            b.Controle("rllConsulta1").Visivel = b.Controle("rllConsulta2").Visivel = true;
            return;
        default:
            break;
    }
    if (chaveContingencia) notas = false;
    b.Controle("rllConsulta1").Visivel = b.Controle("rllConsulta2").Visivel = notas;
    TControle& barras = b.Controle("rlbCodigoBarrasContingencia");
    // Set in both directions, so a barcode shown for a contingency document disappears for the
    // next normal one.
    barras.Visivel = chaveContingencia;
    if (chaveContingencia) {
        // The key is generated once and used twice, as bars and as grouped digits on the protocol
        // line, so the two always agree.
        const std::string chave = TROZuCTe::GerarChaveContingencia(c);
        barras.Texto = TextoCodigoBarras(chave);
        b.Controle("rllTituloProtocolo").Texto = "DADOS DO CT-E";
        b.Controle("rllProtocolo").Texto = ChaveEmGrupos(chave);
        return;
    }

    // Reached by normal emission, by authorised contingency and by types without a case: the
    // status chooses the heading, and the line is built from the protocol data and the shared
    // text.
    b.Controle("rllTituloProtocolo").Texto = TituloProtocolo(p.cStat, "N. PROTOCOLO");
    b.Controle("rllProtocolo").Texto = LinhaProtocolo(p, ProtocoloCompartilhado());
}

}  // namespace cte
