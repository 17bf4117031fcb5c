/*
 * Sets up A5 DACTE tests on top of the A4 fixture, swapping in the component's default margins, A5
 * paper and a left-hand stub. Tests write a PDF with PdfA5, then use XA5 to convert design
 * positions to page points and the word helpers to filter or count the words extracted from it.
 */
#include "DACTeA5Fixture.h"

#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"

namespace dacte_teste {
using namespace cte;

void DACTeA5Teste::SetUp() {
    DACTeTeste::SetUp();
    // A freshly built component supplies the margins, replacing the 7 that the base SetUp stores,
    // so the base has to run first.
    const TROZuCTeDACTeRL padrao;
    dacte.MargemSuperior = padrao.MargemSuperior;
    dacte.MargemInferior = padrao.MargemInferior;
    dacte.MargemEsquerda = padrao.MargemEsquerda;
    dacte.MargemDireita = padrao.MargemDireita;
    dacte.TamanhoPapel = tpA5;
    // With the top stub and the shipper and receiver, the fixture's observations go on to page 2.
    dacte.PosCanhoto = prEsquerda;
}

void DACTeA5Teste::TearDown() {
    TfrmDACTeRLRetratoA5::ProtocoloCTe("");
    DACTeTeste::TearDown();
}

std::string DACTeA5Teste::PdfA5(const TCTe& CTe, const std::string& Nome) {
    const std::string arquivo = pasta + "/" + Nome + ".pdf";
    TfrmDACTeRLRetratoA5::SalvarPDF(dacte, CTe, arquivo);
    return arquivo;
}

double XA5(double Design) {
    // Millimetres become pixels at 96 per inch, then points at 72 per inch: a Design of 96 adds 72
    // points to the margin.
    const double margem = TROZuCTeDACTeRL().MargemEsquerda * 96 / 25.4;
    return (margem + Design) * 72 / 96;
}

void SoNFes(TCTe& CTe, int Quantidade, bool SemRedespacho) {
    CTe.infCTeNorm.infDoc.infNFe.Clear();
    for (int i = 1; i <= Quantidade; ++i) CTe.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFe(i);
    if (SemRedespacho) CTe.exped.xNome = CTe.receb.xNome = "";
}

std::vector<TPalavraPdf> PalavrasDaPagina(const std::vector<TPalavraPdf>& Palavras, int Pagina) {
    std::vector<TPalavraPdf> pagina;
    for (const TPalavraPdf& p : Palavras)
        if (p.Pagina == Pagina) pagina.push_back(p);
    return pagina;
}

int ContarPalavra(const std::vector<TPalavraPdf>& Palavras, const std::string& Texto, int Pagina) {
    int n = 0;
    // The comparison adds 0 or 1, and a Pagina of 0 switches the page condition off.
    for (const TPalavraPdf& p : Palavras) n += p.Texto == Texto && (Pagina == 0 || p.Pagina == Pagina);
    return n;
}

}  // namespace dacte_teste
