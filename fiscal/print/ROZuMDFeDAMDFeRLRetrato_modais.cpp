#include <algorithm>

#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/DAMDFeTextos.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "fiscal/xml/ROZuValidador.h"

namespace mdfe {

namespace {

// The road block: the vehicles and their drivers over the toll vouchers and the insurance, two bands whose lists
// grow with their entries (a band taller than the room left goes on on the next page).
constexpr double AlturaLista = 52;  // the lists' designed height: the bands grow by what they need beyond it

// Captions of the road block: text, left, top, size in points and weight.
struct TLegenda {
    const char* Texto;
    double Esquerda, Topo, Pontos;
    bool Negrito;
};
constexpr TLegenda LegendasVeiculos[] = {
    {"Veículo", 3, 12, 8, true},    {"Placa", 4, 32, 8, false}, {"RNTRC", 168, 32, 8, false},
    {"Condutor", 331, 12, 8, true}, {"CPF", 331, 32, 8, false}, {"Nome", 425, 32, 8, false},
};
constexpr TLegenda LegendasVales[] = {
    {"Vale Pedágio", 4, 6, 8, true},
    {"Responsável CNPJ", 4, 25, 7, true},
    {"Fornecedor CNPJ", 98, 25, 7, true},
    {"N. Comprovante", 196, 25, 7, true},
    {"Responsável pelo Seguro - ", 327, 6, 8, true},
    {"Nome da Seguradora", 327, 25, 7, true},
    {"Número da Apólice", 547, 25, 7, true},
};
// Memos of the road block, one line per entry: name, left, top, width and size in points.
struct TMemoLista {
    const char* Nome;
    double Esquerda, Topo, Largura, Pontos;
};
constexpr TMemoLista MemosVeiculos[] = {
    {"rlmPlaca", 4, 53, 151, 7},
    {"rlmRNTRC", 168, 52, 141, 7},
    {"rlmCPF", 330, 53, 85, 7},
    {"rlmCondutor", 425, 53, 310, 7},
};
constexpr TMemoLista MemosVales[] = {
    {"rlmRespCNPJ", 4, 44, 86, 6},          {"rlmFornCNPJ", 100, 44, 86, 6},     {"rlmNumComprovante", 196, 44, 114, 6},
    {"rlmRespSeguradora", 328, 44, 178, 6}, {"rlmRespApolice", 547, 44, 174, 6},
};
// The rules under the captions, left half and right half.
constexpr double RegraVeiculos = 48;
constexpr double RegraVales = 39;

constexpr TLegenda LegendasAquav[] = {
    {"Código da Embarcação", 3, 3, 8, true},
    {"Nome da Embarcação", 379, 3, 8, true},
    {"Código", 2, 24, 8, true},
    {"Nome do Terminal de Carregamento", 70, 24, 8, true},
    {"Código", 379, 24, 8, true},
    {"Nome do Terminal de Descarregamento", 451, 24, 8, true},
};
constexpr TMemoLista MemosAquav[] = {
    {"rlmCodCarreg", 2, 45, 66, 7},
    {"rlmNomeCarreg", 70, 45, 305, 7},
    {"rlmCodDescarreg", 379, 45, 70, 7},
    {"rlmNomeDescarreg", 451, 45, 288, 7},
};

void Legendas(TBanda& b, std::span<const TLegenda> Legendas) {
    for (const TLegenda& l : Legendas)
        b.Adicionar(damdfe::TextoPt("", l.Texto, l.Esquerda, l.Topo, 200, l.Pontos, l.Negrito));
}

void Memos(TBanda& b, std::span<const TMemoLista> Memos, double Altura) {
    for (const TMemoLista& m : Memos)
        b.Adicionar(damdfe::MemoPt(m.Nome, m.Esquerda, m.Topo, m.Largura, Altura, m.Pontos));
}

// A water block list longer than its box shrinks to this many points, then is cut with a mark.
constexpr int MenorFonte = 5;

void CaberNasCaixas(TBanda& b, std::span<const TMemoLista> Memos) {
    for (const TMemoLista& m : Memos) impresso::CaberNaCaixa(b.Controle(m.Nome), MenorFonte);
}

// The lists take every entry, one line each, the band growing by the tallest beyond the designed height.
void CrescerListas(TBanda& b, std::span<const TMemoLista> Memos, double AlturaBanda) {
    double mais = 0;
    for (const TMemoLista& m : Memos) {
        TControle& memo = b.Controle(m.Nome);
        impresso::CortarLinhas(memo);
        memo.Altura = std::max(AlturaLista, impresso::AlturaDoTexto(memo));
        mais = std::max(mais, memo.Altura - AlturaLista);
    }
    b.Altura = AlturaBanda + mais;
}

TControle Regra(double Esquerda, double Topo, double Largura) {
    TControle regra = impresso::LinhaHorizontal("", Esquerda, Topo, Largura);
    regra.Espessura = 2;
    return regra;
}

// One list per column: Texto of every item.
template <typename TLista, typename TFuncao>
std::string Linhas(const TLista& Lista, TFuncao Texto) {
    std::vector<std::string> linhas;
    for (int i = 0; i < Lista.Count(); ++i) linhas.push_back(Texto(Lista.Items(i)));
    return damdfe::Juntar(linhas);
}

}  // namespace

namespace damdfe {

void MontarVeiculos(TBanda& b) {
    Legendas(b, LegendasVeiculos);
    Memos(b, MemosVeiculos, AlturaLista);
    b.Adicionar(Regra(0, RegraVeiculos, 316));
    b.Adicionar(Regra(327, RegraVeiculos, 410));
}

void MontarVales(TBanda& b) {
    Legendas(b, LegendasVales);
    Memos(b, MemosVales, AlturaLista);
    b.Adicionar(TextoPt("rlmRespSeguro", "", 489, 6, 250, 8, true));
    b.Adicionar(Regra(0, RegraVales, 316));
    b.Adicionar(Regra(327, RegraVales, 410));
}

void MontarAquav(TBanda& b) {
    Legendas(b, LegendasAquav);
    b.Adicionar(TextoPt("rllCodEmbar", "", 137, 3, 238, 8));
    b.Adicionar(TextoPt("rllNomeEmbar", "", 505, 3, 234, 8));
    Memos(b, MemosAquav, 62);
    b.Adicionar(Regra(0, 40, 375));
    b.Adicionar(Regra(379, 40, 360));
}

}  // namespace damdfe

void TfrlDAMDFeRLRetrato::rlb_2_RodoBeforePrint(TBanda& b) {
    const TMDFe& m = *fpMDFe;
    b.Controle("rlmPlaca").Texto = damdfe::Juntar(damdfe::Placas(m));
    b.Controle("rlmRNTRC").Texto = damdfe::Juntar(damdfe::RNTRCs(m));
    const TcondutorCollection& condutores = m.rodo.veicTracao.condutor;
    b.Controle("rlmCPF").Texto = Linhas(condutores, [](const auto& c) { return MascararCPF(c.CPF); });
    b.Controle("rlmCondutor").Texto = Linhas(condutores, [](const auto& c) { return c.xNome; });
    CrescerListas(b, MemosVeiculos, damdfe::AlturaVeiculos);
}

void TfrlDAMDFeRLRetrato::rlb_2_RodoValesBeforePrint(TBanda& b) {
    const TMDFe& m = *fpMDFe;
    // The toll vouchers of the layout 1.00 group when it has any, else of the 3.00 one.
    const TdispCollection& vales = m.rodo.valePed.disp.Count() > 0 ? m.rodo.valePed.disp : m.rodo.infANTT.valePed.disp;
    b.Controle("rlmRespCNPJ").Texto = Linhas(vales, [](const auto& v) { return MascararCNPJ(v.CNPJPg); });
    b.Controle("rlmFornCNPJ").Texto = Linhas(vales, [](const auto& v) { return MascararCNPJ(v.CNPJForn); });
    b.Controle("rlmNumComprovante").Texto = Linhas(vales, [](const auto& v) { return v.nCompra; });

    b.Controle("rlmRespSeguro").Texto = m.seg.Count() > 0 ? RspSegMDFeToDescricao(m.seg.Items(0).respSeg) : "";
    b.Controle("rlmRespSeguradora").Texto = Linhas(m.seg, [](const auto& s) { return s.xSeg; });
    b.Controle("rlmRespApolice").Texto = Linhas(m.seg, [](const auto& s) { return s.nApol; });
    CrescerListas(b, MemosVales, damdfe::AlturaVales);
}

void TfrlDAMDFeRLRetrato::rlb_4_AquavBeforePrint(TBanda& b) {
    const Taquav& a = fpMDFe->aquav;
    b.Controle("rllCodEmbar").Texto = a.cEmbar;
    b.Controle("rllNomeEmbar").Texto = a.xEmbar;
    b.Controle("rlmCodCarreg").Texto = Linhas(a.infTermCarreg, [](const auto& t) { return t.cTermCarreg; });
    b.Controle("rlmNomeCarreg").Texto = Linhas(a.infTermCarreg, [](const auto& t) { return t.xTermCarreg; });
    b.Controle("rlmCodDescarreg").Texto = Linhas(a.infTermDescarreg, [](const auto& t) { return t.cTermDescarreg; });
    b.Controle("rlmNomeDescarreg").Texto = Linhas(a.infTermDescarreg, [](const auto& t) { return t.xTermDescarreg; });
    CaberNasCaixas(b, MemosAquav);
    for (const char* nome : {"rllCodEmbar", "rllNomeEmbar"}) impresso::CaberNaLargura(b.Controle(nome), MenorFonte);
}

}  // namespace mdfe
