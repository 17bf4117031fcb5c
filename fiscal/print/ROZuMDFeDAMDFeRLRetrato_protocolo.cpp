/*
 * Lays out and fills the band with the totals, the protocol and the access key. MontarTotais
 * creates the controls at their design positions, and rlb_2BeforePrint finds them by name and
 * writes their text from the manifest and the printing component. The layout has to run before the
 * fill, and a control renamed in one must be renamed in the other.
 */
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/DAMDFeTextos.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

constexpr unsigned FundoClaro = 0xF0F0F0;  // the totals' boxes
constexpr unsigned CinzaClaro = 0xD3D3D3;  // the contingency notice on its black panel
constexpr double TopoTotais = 20;
constexpr double AlturaTotais = 30;
constexpr struct {
    const char* Nome;
    const char* Legenda;
    double Esquerda, Largura;
} Totais[] = {
    {"rllqCTe", "QTDE CT-e", 4, 99},
    {"rllqNFeMDFe", "QTDE NF-e", 106, 96},
    {"rllPesoTotal", "PESO TOTAL (Kg)", 205, 122},
};
// The manifest's modal value indexes this table directly, so the titles must stay in the order of
// those values, counted from 0.
constexpr const char* TituloModal[] = {"MODAL RODOVIÁRIO DE CARGA", "MODAL AÉREO DE CARGA", "MODAL AQUAVIÁRIO DE CARGA",
                                       "MODAL FERROVIÁRIO DE CARGA"};

}  // namespace

namespace damdfe {

void MontarTotais(TBanda& b) {
    b.Adicionar(TextoPt("rllModal", "", 1, 3, 326, 8, true, TAlinhamento::Centro));
    for (const auto& t : Totais) {
        b.Adicionar(Fundo("", t.Esquerda, TopoTotais, t.Largura, AlturaTotais, FundoClaro));
        // The caption's name is the value's without its first three letters: rllPesoTotal gives
        // rllTituloPesoTotal, which the fill looks up. A new entry in Totais needs a prefix of
        // that length.
        b.Adicionar(TextoPt(std::string("rllTitulo") + (t.Nome + 3), t.Legenda, t.Esquerda + 3, TopoTotais + 2,
                            t.Largura - 6, 7));
        b.Adicionar(TextoPt(t.Nome, "", t.Esquerda + 3, TopoTotais + 15, t.Largura - 6, 7, true));
    }
    b.Adicionar(TextoPt("", "Protocolo de autorização de uso", 4, 58, 320, 8, true));
    TControle painel = impresso::Caixa("RLPanel_Contingencia", 2, 74, 326, 34);
    painel.Tipo = TTipoControle::Retangulo;
    b.Adicionar(painel);
    b.Adicionar(MemoPt("rllProtocolo", 3, 75, 323, 33, 8, true));

    b.Adicionar(TextoPt("", "Controle do Fisco", 332, 1, 200, 8, true));
    TControle barras;
    barras.Tipo = TTipoControle::CodigoBarras;
    barras.Nome = "RLBarcode1";
    barras.Esquerda = 331, barras.Topo = 18, barras.Largura = 286, barras.Altura = 54;
    b.Adicionar(barras);
    b.Adicionar(impresso::Caixa("", 330, 74, 407, 35));
    b.Adicionar(TextoPt("", "Chave de acesso", 333, 76, 400, 8, true));
    b.Adicionar(TextoPt("rllChave", "", 333, 91, 400, 8, true));
    b.Adicionar(TextoPt("rllConsulte", "Consulte em:", 330, 112, 60, 7));
    b.Adicionar(TextoPt("rllURLConsulta", "", 330, 112, 407, 7, true));
}

}  // namespace damdfe

void TfrlDAMDFeRLRetrato::rlb_2BeforePrint(TBanda& b) {
    const TMDFe& m = *fpMDFe;
    b.Controle("rllModal").Texto = TituloModal[m.Ide.modal];

    b.Controle("rllqCTe").Texto = std::to_string(m.tot.qCTe);
    // One box serves two counts: with qMDFe at 2 and qNFe at 5 it shows 2 under QTDE MDF-e and the
    // 5 is not printed; with qMDFe at 0 it shows 5 under QTDE NF-e.
    const bool mdfes = m.tot.qMDFe > 0;
    b.Controle("rllTituloqNFeMDFe").Texto = mdfes ? "QTDE MDF-e" : "QTDE NF-e";
    b.Controle("rllqNFeMDFe").Texto = std::to_string(mdfes ? m.tot.qMDFe : m.tot.qNFe);
    b.Controle("rllTituloPesoTotal").Texto = m.tot.cUnid == uTON ? "PESO TOTAL (Ton)" : "PESO TOTAL (Kg)";
    b.Controle("rllPesoTotal").Texto = FormatarDecimalBR(",#0.0000", m.tot.qCarga);

    const damdfe::TLinhaProtocolo protocolo = damdfe::LinhaProtocolo(m, *fpDAMDFe);
    b.Controle("RLPanel_Contingencia").Visivel = protocolo.Contingencia;
    TControle& linha = b.Controle("rllProtocolo");
    linha.Texto = protocolo.Texto;
    // The text is light only while the dark panel behind it is visible.
    linha.Fonte.Cor = protocolo.Contingencia ? CinzaClaro : 0x000000;

    const std::string chave = CaracteresDaChave(m.infMDFe.Id);
    b.Controle("RLBarcode1").Texto = impresso::TextoCodigoBarras(chave);
    b.Controle("rllChave").Texto = ChaveEmGrupos(chave);

    // The address follows the caption on the same line.
    const TControle& legenda = b.Controle("rllConsulte");
    TControle& url = b.Controle("rllURLConsulta");
    url.Esquerda = legenda.Esquerda + LarguraTexto(legenda.Fonte, legenda.Texto) + 4;
    // The right edge stays at 737: a caption 56 wide puts the address at 390 and leaves it 347.
    // Text and width must be set before CaberNaLargura, which fits one to the other.
    url.Largura = 737 - url.Esquerda;
    url.Texto = fpDAMDFe->URLConsulta(m.Ide.cUF, m.Ide.tpAmb);
    impresso::CaberNaLargura(url, 5);
}

}  // namespace mdfe
