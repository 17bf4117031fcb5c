#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/DAMDFeTextos.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "fiscal/xml/ROZuValidador.h"

namespace mdfe {

namespace {

using namespace damdfe;

// The road block is a panel of 200 pixels at the bottom of its band.
constexpr double TopoRodo = 8;
constexpr double AlturaMemoRodo = 52;

// Captions of the road block: name, text, left, top, size in points and weight.
struct TLegenda {
    const char* Texto;
    double Esquerda, Topo, Pontos;
    bool Negrito;
};
constexpr TLegenda LegendasRodo[] = {
    {"Veículo", 3, 4, 8, true},
    {"Placa", 4, 24, 8, false},
    {"RNTRC", 168, 24, 8, false},
    {"Condutor", 331, 4, 8, true},
    {"CPF", 331, 24, 8, false},
    {"Nome", 425, 24, 8, false},
    {"Vale Pedágio", 4, 106, 8, true},
    {"Responsável CNPJ", 4, 125, 7, true},
    {"Fornecedor CNPJ", 98, 125, 7, true},
    {"N. Comprovante", 196, 125, 7, true},
    {"Responsável pelo Seguro - ", 327, 106, 8, true},
    {"Nome da Seguradora", 327, 125, 7, true},
    {"Número da Apólice", 547, 125, 7, true},
};
// Memos of the road block, one line per entry: name, left, top, width and size in points.
struct TMemoLista {
    const char* Nome;
    double Esquerda, Topo, Largura, Pontos;
};
constexpr TMemoLista MemosRodo[] = {
    {"rlmPlaca", 4, 45, 151, 7},
    {"rlmRNTRC", 168, 44, 141, 7},
    {"rlmCPF", 330, 45, 85, 7},
    {"rlmCondutor", 425, 45, 310, 7},
    {"rlmRespCNPJ", 4, 144, 86, 6},
    {"rlmFornCNPJ", 100, 144, 86, 6},
    {"rlmNumComprovante", 196, 144, 114, 6},
    {"rlmRespSeguradora", 328, 144, 178, 6},
    {"rlmRespApolice", 547, 144, 174, 6},
};
// The rules under the captions: left half and right half, at two heights.
constexpr double Regras[] = {40, 139};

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

void Legendas(TBanda& b, std::span<const TLegenda> Legendas, double Topo) {
    for (const TLegenda& l : Legendas)
        b.Adicionar(TextoPt("", l.Texto, l.Esquerda, Topo + l.Topo, 200, l.Pontos, l.Negrito));
}

void Memos(TBanda& b, std::span<const TMemoLista> Memos, double Topo, double Altura) {
    for (const TMemoLista& m : Memos)
        b.Adicionar(MemoPt(m.Nome, m.Esquerda, Topo + m.Topo, m.Largura, Altura, m.Pontos));
}

// A list longer than its box shrinks to this many points, then is cut with a mark.
constexpr int MenorFonte = 5;

void CaberNasCaixas(TBanda& b, std::span<const TMemoLista> Memos) {
    for (const TMemoLista& m : Memos) impresso::CaberNaCaixa(b.Controle(m.Nome), MenorFonte);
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
    return Juntar(linhas);
}

}  // namespace

namespace damdfe {

void MontarRodo(TBanda& b) {
    Legendas(b, LegendasRodo, TopoRodo);
    Memos(b, MemosRodo, TopoRodo, AlturaMemoRodo);
    b.Adicionar(TextoPt("rlmRespSeguro", "", 489, TopoRodo + 106, 250, 8, true));
    for (double topo : Regras) {
        b.Adicionar(Regra(0, TopoRodo + topo, 316));
        b.Adicionar(Regra(327, TopoRodo + topo, 410));
    }
}

void MontarAquav(TBanda& b) {
    Legendas(b, LegendasAquav, 0);
    b.Adicionar(TextoPt("rllCodEmbar", "", 137, 3, 238, 8));
    b.Adicionar(TextoPt("rllNomeEmbar", "", 505, 3, 234, 8));
    Memos(b, MemosAquav, 0, 62);
    b.Adicionar(Regra(0, 40, 375));
    b.Adicionar(Regra(379, 40, 360));
}

}  // namespace damdfe

void TfrlDAMDFeRLRetrato::rlb_2_RodoBeforePrint(TBanda& b) {
    const TMDFe& m = *fpMDFe;
    b.Controle("rlmPlaca").Texto = Juntar(Placas(m));
    b.Controle("rlmRNTRC").Texto = Juntar(RNTRCs(m));
    const TcondutorCollection& condutores = m.rodo.veicTracao.condutor;
    b.Controle("rlmCPF").Texto = Linhas(condutores, [](const auto& c) { return MascararCPF(c.CPF); });
    b.Controle("rlmCondutor").Texto = Linhas(condutores, [](const auto& c) { return c.xNome; });

    // The toll vouchers of the layout 1.00 group when it has any, else of the 3.00 one.
    const TdispCollection& vales = m.rodo.valePed.disp.Count() > 0 ? m.rodo.valePed.disp : m.rodo.infANTT.valePed.disp;
    b.Controle("rlmRespCNPJ").Texto = Linhas(vales, [](const auto& v) { return MascararCNPJ(v.CNPJPg); });
    b.Controle("rlmFornCNPJ").Texto = Linhas(vales, [](const auto& v) { return MascararCNPJ(v.CNPJForn); });
    b.Controle("rlmNumComprovante").Texto = Linhas(vales, [](const auto& v) { return v.nCompra; });

    b.Controle("rlmRespSeguro").Texto = m.seg.Count() > 0 ? RspSegMDFeToDescricao(m.seg.Items(0).respSeg) : "";
    b.Controle("rlmRespSeguradora").Texto = Linhas(m.seg, [](const auto& s) { return s.xSeg; });
    b.Controle("rlmRespApolice").Texto = Linhas(m.seg, [](const auto& s) { return s.nApol; });
    CaberNasCaixas(b, MemosRodo);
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
