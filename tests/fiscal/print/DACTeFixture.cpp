/*
 * Supplies the DACTE tests with an authorized CT-e and with ways to inspect its printed form. A
 * document from DocumentoDACTe goes either to FormularioPreparado, whose laid-out items are
 * checked directly, or to Pdf, whose file is read back as text, words or scanned codes. The phrase
 * and caption searches work on word boxes in points with y growing down the page. DACTeTeste holds
 * the shared printing component and the temporary folder, and its TearDown resets state that
 * outlives a single test.
 */
#include "DACTeFixture.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "CTeFixture.h"
#include "Programa.h"
#include "TestPaths.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace dacte_teste {
using namespace cte;

TCTe DocumentoDACTe(int Modelo, const std::function<void(TCTe&)>& Ajuste) {
    TCTe c;
    cte_teste::PreencherCTe(c, Modelo);
    c.procCTe.cStat = 100;
    c.procCTe.xMotivo = "Autorizado o uso do CT-e";
    c.procCTe.nProt = "135230000012345";
    c.procCTe.dhRecbto = EncodeDateTime(2023, 3, 9, 10, 20, 30);
    c.infCTeSupl.qrCodCTe = TextoQRCode;
    if (Ajuste) Ajuste(c);
    // The generated XML is not kept; the run matters because it leaves the access key in c. Ajuste
    // has to come earlier, since changes made afterwards would not reach the key.
    TCTeW escritor(c);
    escritor.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    escritor.GerarXml();
    return c;
}

// The form holds plain pointers to both arguments, so they must outlive any later use of form. The
// document is prepared once, here, and later changes to the CT-e do not show in it.
FormularioPreparado::FormularioPreparado(const TCTe& CTe, TROZuCTeDACTeRL& DACTe) {
    form.fpCTe = &CTe;
    form.fpDACTe = &DACTe;
    documento = form.RLCTe.Preparar();
}

std::vector<TItemPreparado> TextosPreparados(const TDocumentoPreparado& Documento, int Pagina) {
    std::vector<TItemPreparado> textos;
    for (const TItemPreparado& item : Documento.Paginas.at(Pagina - 1).Itens)
        if (item.Tipo == TTipoItem::Texto) textos.push_back(item);
    return textos;
}

// The parts add up to 44 digits: 25 fixed, nine for the number and ten fixed. For Numero 7 the
// middle part is 000000007, so keys of different numbers differ only there.
std::string ChaveNFe(int Numero) { return "3523031144477700016155001" + NumeroComZeros(Numero, 9) + "1000000009"; }

QRectF CaixaBarras(const TDocumentoPreparado& Documento, double Altura) {
    QRectF caixa;
    // Bars are recognized by height alone, within a millionth to absorb rounding, so any other
    // rectangle of that height would widen the box. The first match replaces the null box and
    // later ones are united with it.
    for (const TItemPreparado& item : Documento.Paginas.at(0).Itens)
        if (item.Tipo == TTipoItem::Retangulo && std::abs(item.Caixa.height() - Altura) < 1e-6)
            caixa = caixa.isNull() ? item.Caixa : caixa.united(item.Caixa);
    return caixa;
}

std::string TextoBruto(const std::string& Pdf, int Pagina) {
    std::vector<std::string> args = {"pdftotext", "-raw", "-enc", "UTF-8"};
    // Without a page pair pdftotext covers the whole document; the same number after -f and -l
    // limits it to one page.
    if (Pagina > 0) args.insert(args.end(), {"-f", std::to_string(Pagina), "-l", std::to_string(Pagina)});
    args.insert(args.end(), {Pdf, "-"});
    return ExecutarPrograma(args);
}

std::vector<TPalavraPdf> AcharFrases(const std::vector<TPalavraPdf>& Palavras, const std::string& Frase,
                                     double Abaixo) {
    std::vector<std::string> partes;
    std::istringstream palavras(Frase);
    for (std::string parte; palavras >> parte;) partes.push_back(parte);
    std::vector<TPalavraPdf> achadas;
    // Adding on the left avoids an unsigned subtraction that would wrap round when the phrase has
    // more words than the list.
    for (size_t i = 0; i + partes.size() <= Palavras.size(); ++i) {
        TPalavraPdf caixa = Palavras[i];
        // Only the first word is held to Abaixo; the words that follow need only match in text and
        // be on page 1.
        if (caixa.Pagina != 1 || caixa.yMin < Abaixo) continue;
        bool igual = true;
        for (size_t j = 0; j < partes.size() && igual; ++j) {
            const TPalavraPdf& p = Palavras[i + j];
            igual = p.Texto == partes[j] && p.Pagina == 1;
            // The box grows with each compared word, even one that fails to match, but it is
            // stored only if the whole phrase matched.
            caixa.xMin = std::min(caixa.xMin, p.xMin), caixa.xMax = std::max(caixa.xMax, p.xMax);
            caixa.yMin = std::min(caixa.yMin, p.yMin), caixa.yMax = std::max(caixa.yMax, p.yMax);
        }
        if (igual) {
            caixa.Texto = Frase;
            achadas.push_back(caixa);
        }
    }
    return achadas;
}

std::optional<TPalavraPdf> AcharFrase(const std::vector<TPalavraPdf>& Palavras, const std::string& Frase,
                                      double Abaixo) {
    std::vector<TPalavraPdf> achadas = AcharFrases(Palavras, Frase, Abaixo);
    if (achadas.empty()) return std::nullopt;
    return achadas.front();
}

std::string LegendaSobre(const std::vector<TPalavraPdf>& Palavras, const std::string& Valor,
                         const std::vector<std::string>& Legendas, double Abaixo) {
    constexpr double Linha = 40;  // points: how far above the value its caption row may be
    constexpr double MesmaLinha = 1;
    const std::optional<TPalavraPdf> valor = AcharFrase(Palavras, Valor, Abaixo);
    if (!valor) return "";
    // The nearest row of captions above the value; on it, the caption starting furthest right but not right of it.
    std::string achada;
    double topo = -1, esquerda = -1;
    for (const std::string& legenda : Legendas)
        for (const TPalavraPdf& l : AcharFrases(Palavras, legenda, valor->yMin - Linha)) {
            // Captions must end above the value's top and may start at most half a point to the
            // right of it, which tolerates small drawing differences.
            if (l.yMax > valor->yMin || l.xMin > valor->xMin + 0.5) continue;
            const bool abaixoDaAchada = l.yMin > topo + MesmaLinha;
            // A caption over a point lower than the best one wins whatever its x; on the same row
            // only a larger x wins. With the best at y 100, x 20, one at y 100.4, x 50 replaces
            // it, and one at y 110, x 5 then replaces that.
            if (!abaixoDaAchada && (l.yMin < topo - MesmaLinha || l.xMin <= esquerda)) continue;
            topo = l.yMin;
            esquerda = l.xMin;
            achada = legenda;
        }
    return achada;
}

bool TemLinha(const std::string& Codigos, const std::string& Linha) {
    // The newlines on both sides force a whole-line match, so 123 is not found inside 1234. The
    // last line matches only if Codigos ends it with a newline.
    return ("\n" + Codigos).find("\n" + Linha + "\n") != std::string::npos;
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
    // This text is set through a static call and not on the fixture's own objects, so it is
    // emptied here to keep it from reaching the next test.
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
    // Rendering stays outside the try, so a failure there still breaks the test instead of passing
    // for a page without codes.
    const std::string png = RenderizarPagina(Arquivo, 1, 300, Nome);
    try {
        return LerCodigos(png);
    } catch (const std::exception&) {
        return "";  // zbarimg fails when it finds no symbol
    }
}

}  // namespace dacte_teste
