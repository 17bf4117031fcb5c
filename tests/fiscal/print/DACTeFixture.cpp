#include "DACTeFixture.h"

#include <cmath>
#include <regex>

#include "CTeFixture.h"
#include "Programa.h"
#include "TestPaths.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

using namespace cte;

namespace dacte_teste {

TCTe DocumentoDACTe(int Modelo, const std::function<void(TCTe&)>& Ajuste) {
    TCTe c;
    cte_teste::PreencherCTe(c, Modelo);
    c.procCTe.cStat = 100;
    c.procCTe.xMotivo = "Autorizado o uso do CT-e";
    c.procCTe.nProt = "135230000012345";
    c.procCTe.dhRecbto = EncodeDateTime(2023, 3, 9, 10, 20, 30);
    c.infCTeSupl.qrCodCTe = TextoQRCode;
    if (Ajuste) Ajuste(c);
    TCTeW escritor(c);
    escritor.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    escritor.GerarXml();
    return c;
}

FormularioPreparado::FormularioPreparado(const TCTe& CTe, TROZuCTeDACTeRL& DACTe) {
    form.fpCTe = &CTe;
    form.fpDACTe = &DACTe;
    documento = form.RLCTe.Preparar();
}

QRectF CaixaBarras(const TDocumentoPreparado& Documento, double Altura) {
    QRectF caixa;
    for (const TItemPreparado& item : Documento.Paginas.at(0).Itens)
        if (item.Tipo == TTipoItem::Retangulo && std::abs(item.Caixa.height() - Altura) < 1e-6)
            caixa = caixa.isNull() ? item.Caixa : caixa.united(item.Caixa);
    return caixa;
}

std::string TextoBruto(const std::string& Pdf, int Pagina) {
    std::vector<std::string> args = {"pdftotext", "-raw", "-enc", "UTF-8"};
    if (Pagina > 0) args.insert(args.end(), {"-f", std::to_string(Pagina), "-l", std::to_string(Pagina)});
    args.insert(args.end(), {Pdf, "-"});
    return ExecutarPrograma(args);
}

std::string Compacto(const std::string& Texto) { return std::regex_replace(Texto, std::regex("\\s+"), " "); }

void DACTeTeste::SetUp() {
    GarantirAplicacaoQt();
    pasta = PastaTemporariaTeste();
    dacte.MostraPreview = false;
    // The layout's own margins, so that the prepared page and the written one agree.
    dacte.MargemSuperior = dacte.MargemInferior = dacte.MargemEsquerda = dacte.MargemDireita = 7;
}

void DACTeTeste::TearDown() {
    TfrmDACTeRLRetrato::ProtocoloCTe("");
    DefinirRelogio({});
}

std::string DACTeTeste::Pdf(const TCTe& CTe, const std::string& Nome) {
    const std::string arquivo = pasta + "/" + Nome + ".pdf";
    TfrmDACTeRLRetrato::SalvarPDF(dacte, CTe, arquivo);
    return arquivo;
}

std::string DACTeTeste::TextoPagina1(const TCTe& CTe, const std::string& Nome) {
    return Compacto(TextoBruto(Pdf(CTe, Nome), 1));
}

std::string DACTeTeste::Codigos(const std::string& Arquivo, const std::string& Nome) {
    const std::string png = RenderizarPagina(Arquivo, 1, 300, Nome);
    try {
        return LerCodigos(png);
    } catch (const std::exception&) {
        return "";  // zbarimg fails when it finds no symbol
    }
}

}  // namespace dacte_teste

namespace dacte_teste {

std::string DACTeTeste::CodigoBarras(const std::string& Arquivo, const TCTe& CTe, double Altura,
                                     const std::string& Nome) {
    const QRectF barras = CaixaBarras(FormularioPreparado(CTe, dacte).documento, Altura);
    if (barras.isNull()) return "";
    constexpr double Escala = 300.0 / 96.0;
    const QRectF corte = barras.adjusted(-3, -2, 3, 2);
    const std::string prefixo = PastaArtefatosImpressao() + "/" + Nome;
    ExecutarPrograma({"pdftoppm", "-png", "-singlefile", "-r", "300", "-f", "1", "-l", "1", "-x",
                      std::to_string(std::lround(corte.left() * Escala)), "-y",
                      std::to_string(std::lround(corte.top() * Escala)), "-W",
                      std::to_string(std::lround(corte.width() * Escala)), "-H",
                      std::to_string(std::lround(corte.height() * Escala)), Arquivo, prefixo});
    try {
        return Trim(LerCodigos(prefixo + ".png"));
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace dacte_teste
