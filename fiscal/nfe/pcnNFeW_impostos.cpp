// The item's taxes other than ICMS (IPI, II, PIS, PISST, COFINS, COFINSST), its service tax, the ICMS shared
// with the destination state, and after imposto the returned tax and the item notes.
// IPI, PIS and COFINS carry their amounts in a percentage form (base and rate) or a quantity form (quantity and
// value per unit); one set of routines writes either form with the rows of the tax at hand, and PIS and COFINS
// (and their substitution groups) are one routine each over their tax's rows and situation tables.
#include "fiscal/nfe/pcnNFeW.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "fiscal/nfe/pcnNFeCampos_det.h"
#include "fiscal/nfe/pcnNFeCampos_impostos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

using layout::TAlertaLayout;
using layout::TCamposFormas;
using layout::TGrupoContribuicao;

// The amounts of both forms of one tax.
struct TFormas {
    double vBC, Aliquota, qBCProd, vAliqProd;
    bool Percentual() const { return Aliquota + vBC > 0; }
    bool Quantidade() const { return vAliqProd + qBCProd > 0; }
};

// PIS or COFINS of an item as the shared routine reads it.
struct TContribuicao {
    std::string CST;
    std::optional<TGrupoContribuicao> Grupo;  // none for a situation outside every set
    bool ExigidaNFCe;
    TFormas Formas;
    double Valor;
};

// PISST or COFINSST of an item.
struct TContribuicaoST {
    TFormas Formas;
    double Valor;
    std::string indSoma;  // empty: not written
};

template <class CST, std::size_t N>
std::optional<TGrupoContribuicao> GrupoDaSituacao(const layout::TSituacoesContribuicao<CST> (&Situacoes)[N],
                                                  CST Valor) {
    for (const auto& s : Situacoes)
        if (s.Faixa.Contem(Valor)) return s.Grupo;
    return std::nullopt;
}

template <class CST, std::size_t N>
bool EmAlgumaFaixa(const layout::TFaixaCST<CST> (&Faixas)[N], CST Valor) {
    return std::any_of(std::begin(Faixas), std::end(Faixas), [&](const auto& f) { return f.Contem(Valor); });
}

// Both forms filled: the layout accepts one only.
void AlertarConflito(TGerador& Gerador, const TAlertaLayout& Conflito, const TFormas& Formas) {
    if (Formas.Percentual() && Formas.Quantidade())
        Gerador.wAlerta(Conflito.ID, Conflito.TAG, Conflito.Descricao, Conflito.Mensagem);
}

void EscreverPercentual(TGerador& Gerador, const TCamposFormas& Campos, const TFormas& Formas, bool Usar_tcDe4) {
    Gerador.wCampo(Campos.vBC, Formas.vBC);
    Gerador.wCampo(layout::Percentual(Campos.Aliquota, Usar_tcDe4), Formas.Aliquota);
}

void EscreverQuantidade(TGerador& Gerador, const TCamposFormas& Campos, const TFormas& Formas) {
    Gerador.wCampo(Campos.qBCProd, Formas.qBCProd);
    Gerador.wCampo(Campos.vAliqProd, Formas.vAliqProd);
}

// The quantity form when its amounts are filled, else the percentage form.
void EscreverForma(TGerador& Gerador, const TCamposFormas& Campos, const TFormas& Formas, bool Usar_tcDe4) {
    if (Formas.Quantidade())
        EscreverQuantidade(Gerador, Campos, Formas);
    else
        EscreverPercentual(Gerador, Campos, Formas, Usar_tcDe4);
}

// An NFC-e leaves out a contribution with nothing set unless its situation requires the group; an NF-e always
// writes it.
void EscreverContribuicao(TGerador& Gerador, const layout::TCamposContribuicao& Campos, const TContribuicao& C,
                          bool Modelo55, bool Usar_tcDe4) {
    const TFormas& f = C.Formas;
    const bool zerada = f.vBC == 0 && f.Aliquota == 0 && C.Valor == 0 && f.qBCProd == 0 && f.vAliqProd == 0;
    if (!Modelo55 && zerada && !C.ExigidaNFCe) return;
    Abrir(Gerador, Campos.Grupo);
    if (C.Grupo) {
        const TGrupoLayout& interno = Campos.Internos[static_cast<int>(*C.Grupo)];
        Abrir(Gerador, interno);
        Gerador.wCampo(Campos.CST, C.CST);
        switch (*C.Grupo) {
            case TGrupoContribuicao::Aliq:
                EscreverPercentual(Gerador, Campos.Formas, f, Usar_tcDe4);
                break;
            case TGrupoContribuicao::Qtde:
                EscreverQuantidade(Gerador, Campos.Formas, f);
                break;
            case TGrupoContribuicao::Outr:
                AlertarConflito(Gerador, Campos.Conflito, f);
                EscreverForma(Gerador, Campos.Formas, f, Usar_tcDe4);
                break;
            case TGrupoContribuicao::NT:
                break;
        }
        if (*C.Grupo != TGrupoContribuicao::NT) Gerador.wCampo(Campos.Valor, C.Valor);
        Fechar(Gerador, interno);
    }
    Fechar(Gerador, Campos.Grupo);
}

// Each form that is filled is a group of its own, the percentage form first.
void EscreverContribuicaoST(TGerador& Gerador, const layout::TCamposContribuicaoST& Campos, const TContribuicaoST& C,
                            bool Usar_tcDe4) {
    const TFormas& f = C.Formas;
    if (!AlgumPositivo({f.vBC, f.Aliquota, f.qBCProd, f.vAliqProd, C.Valor})) return;
    AlertarConflito(Gerador, Campos.Conflito, f);
    const auto grupo = [&](auto EscreverForma) {
        Abrir(Gerador, Campos.Grupo);
        EscreverForma();
        Gerador.wCampo(Campos.Valor, C.Valor);
        if (!C.indSoma.empty()) Gerador.wCampo(Campos.indSoma, C.indSoma);
        Fechar(Gerador, Campos.Grupo);
    };
    if (f.Percentual()) grupo([&] { EscreverPercentual(Gerador, Campos.Formas, f, Usar_tcDe4); });
    if (f.Quantidade()) grupo([&] { EscreverQuantidade(Gerador, Campos.Formas, f); });
}

// The service-list item as a number (item 1.07 as 107); from layout 3.10 the text is nn.nn and its dot is
// skipped. A text that is no number gives 0, which no list item has.
int32_t NumeroItemLista(const std::string& cListServ, bool ComPonto) {
    const std::string texto =
        ComPonto ? cListServ.substr(0, 2) + (cListServ.size() > 3 ? cListServ.substr(3, 2) : "") : cListServ;
    int32_t numero = 0;
    return TentarTextoParaInteiro(texto, numero) ? numero : 0;
}

}  // namespace

// Only an NF-e has IPI. An empty cEnq is stored as the code of the other situations before it is written, so the
// model holds what the document says.
void TNFeW::GerarIPI(int Index) {
    namespace L = layout::IPI;
    if (!Modelo55()) return;
    TIPI& ipi = NFe.Det[Index].Imposto.IPI;
    const bool tributado = std::ranges::find(L::Tributados, ipi.CST) != std::end(L::Tributados);
    if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado) return;
    const bool vazio = ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC == 0 && ipi.qUnid == 0 && ipi.vUnid == 0 &&
                       ipi.pIPI == 0 && ipi.vIPI == 0;
    if (vazio) return;

    Abrir(Gerador, L::Grupo);
    if (VersaoLayout() < 4.0) Gerador.wCampo(L::clEnq, ipi.clEnq);
    Gerador.wCampo(L::CNPJProd, ipi.CNPJProd);
    Gerador.wCampo(L::cSelo, ipi.cSelo);
    Gerador.wCampo(L::qSelo, ipi.qSelo);
    if (ipi.cEnq.empty()) ipi.cEnq = L::cEnqOutros;
    Gerador.wCampo(L::cEnq, ipi.cEnq);
    if (tributado) {
        const TFormas formas{ipi.vBC, ipi.pIPI, ipi.qUnid, ipi.vUnid};
        AlertarConflito(Gerador, L::Conflito, formas);
        Abrir(Gerador, L::IPITrib);
        Gerador.wCampo(L::CST, CstIpiToStr(ipi.CST));
        EscreverForma(Gerador, L::Formas, formas, Usar_tcDe4);
        Gerador.wCampo(L::vIPI, ipi.vIPI);
        Fechar(Gerador, L::IPITrib);
    } else {
        Abrir(Gerador, L::IPINT);
        Gerador.wCampo(L::CST, CstIpiToStr(ipi.CST));
        Fechar(Gerador, L::IPINT);
    }
    Fechar(Gerador, L::Grupo);
}

// An import operation always has the group, its amounts zero or not.
void TNFeW::GerarII(int Index) {
    namespace L = layout::II;
    const TDetCollectionItem& item = NFe.Det[Index];
    const TII& ii = item.Imposto.II;
    const std::string CFOP = SomenteDigitos(item.Prod.CFOP);
    const bool importacao = !CFOP.empty() && CFOP[0] == L::CFOPImportacao;
    if (!importacao && !AlgumPositivo({ii.vBc, ii.vDespAdu, ii.vII, ii.vIOF})) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vBC, ii.vBc);
    Gerador.wCampo(L::vDespAdu, ii.vDespAdu);
    Gerador.wCampo(L::vII, ii.vII);
    Gerador.wCampo(L::vIOF, ii.vIOF);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarPIS(int Index) {
    namespace L = layout::PIS;
    const TPIS& p = NFe.Det[Index].Imposto.PIS;
    EscreverContribuicao(Gerador, L::Campos,
                         {CstPisToStr(p.CST),
                          GrupoDaSituacao(L::Situacoes, p.CST),
                          EmAlgumaFaixa(L::ExigidasNFCe, p.CST),
                          {p.vBC, p.pPIS, p.qBCProd, p.vAliqProd},
                          p.vPIS},
                         Modelo55(), Usar_tcDe4);
}

void TNFeW::GerarCOFINS(int Index) {
    namespace L = layout::COFINS;
    const TCOFINS& c = NFe.Det[Index].Imposto.COFINS;
    EscreverContribuicao(Gerador, L::Campos,
                         {CstCofinsToStr(c.CST),
                          GrupoDaSituacao(L::Situacoes, c.CST),
                          EmAlgumaFaixa(L::ExigidasNFCe, c.CST),
                          {c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd},
                          c.vCOFINS},
                         Modelo55(), Usar_tcDe4);
}

// The indicator of the substitution groups exists from layout 4.00 and is written only when set.
void TNFeW::GerarPISST(int Index) {
    const TPISST& p = NFe.Det[Index].Imposto.PISST;
    const bool indicador = VersaoLayout() >= 4.0 && p.indSomaPISST != ispNenhum;
    EscreverContribuicaoST(
        Gerador, layout::PISST::Campos,
        {{p.vBc, p.pPis, p.qBCProd, p.vAliqProd}, p.vPIS, indicador ? IndSomaPISSTToStr(p.indSomaPISST) : ""},
        Usar_tcDe4);
}

void TNFeW::GerarCOFINSST(int Index) {
    const TCOFINSST& c = NFe.Det[Index].Imposto.COFINSST;
    const bool indicador = VersaoLayout() >= 4.0 && c.indSomaCOFINSST != iscNenhum;
    EscreverContribuicaoST(Gerador, layout::COFINSST::Campos,
                           {{c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd},
                            c.vCOFINS,
                            indicador ? IndSomaCOFINSSTToStr(c.indSomaCOFINSST) : ""},
                           Usar_tcDe4);
}

// A service item writes the whole group once anything of it is set; the municipality and the list item are
// checked, and the group is written in full all the same.
void TNFeW::GerarISSQN(int Index) {
    namespace L = layout::ISSQN;
    const TISSQN& iss = NFe.Det[Index].Imposto.ISSQN;
    if (!AlgumPositivo({iss.vBC, iss.vAliq, iss.vISSQN}) && iss.cMunFG < 1 && iss.cListServ.empty()) return;
    const double versao = VersaoLayout();
    const bool desde310 = versao >= 3.10;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vBC, iss.vBC);
    Gerador.wCampo(layout::Percentual(L::vAliq, Usar_tcDe4), iss.vAliq);
    Gerador.wCampo(L::vISSQN, iss.vISSQN);
    Gerador.wCampo(L::cMunFG, iss.cMunFG);
    if (!MunicipioValido(iss.cMunFG)) wInvalido(L::cMunFG);
    const TCampoLayout& lista = desde310 ? L::cListServ : L::cListServAnterior;
    Gerador.wCampo(lista, iss.cListServ);
    if (Opcoes.ValidarListaServicos && !iss.cListServ.empty() &&
        !ItemListaServicoValido(NumeroItemLista(iss.cListServ, desde310)))
        wInvalido(lista);
    if (versao >= 2.0 && versao < 3.0) Gerador.wCampo(L::cSitTrib, ISSQNcSitTribToStr(iss.cSitTrib));
    if (desde310) {
        Gerador.wCampo(L::vDeducao, iss.vDeducao);
        Gerador.wCampo(L::vOutro, iss.vOutro);
        Gerador.wCampo(L::vDescIncond, iss.vDescIncond);
        Gerador.wCampo(L::vDescCond, iss.vDescCond);
        Gerador.wCampo(L::vISSRet, iss.vISSRet);
        Gerador.wCampo(L::indISS, IndISSToStr(iss.indISS));
        Gerador.wCampo(L::cServico, iss.cServico);
        Gerador.wCampo(L::cMun, iss.cMun);
        Gerador.wCampo(L::cPais, iss.cPais);
        Gerador.wCampo(L::nProcesso, iss.nProcesso);
        Gerador.wCampo(L::indIncentivo, IndIncentivoToStr(iss.indIncentivo));
    }
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarICMSUFDest(int Index) {
    namespace L = layout::ICMSUFDest;
    const TICMSUFDest& u = NFe.Det[Index].Imposto.ICMSUFDest;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vBCUFDest, u.vBCUFDest);
    if (VersaoLayout() >= 4.0) Gerador.wCampo(L::vBCFCPUFDest, u.vBCFCPUFDest);
    Gerador.wCampo(layout::Percentual(L::pFCPUFDest, Usar_tcDe4), u.pFCPUFDest);
    Gerador.wCampo(layout::Percentual(L::pICMSUFDest, Usar_tcDe4), u.pICMSUFDest);
    Gerador.wCampo(L::pICMSInter, u.pICMSInter);
    Gerador.wCampo(layout::Percentual(L::pICMSInterPart, Usar_tcDe4), u.pICMSInterPart);
    Gerador.wCampo(L::vFCPUFDest, u.vFCPUFDest);
    Gerador.wCampo(L::vICMSUFDest, u.vICMSUFDest);
    Gerador.wCampo(L::vICMSUFRemet, u.vICMSUFRemet);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarImpostoDevol(int Index) {
    namespace L = layout::impostoDevol;
    const TDetCollectionItem& item = NFe.Det[Index];
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::pDevol, item.pDevol);
    Abrir(Gerador, L::IPI);
    Gerador.wCampo(L::vIPIDevol, item.vIPIDevol);
    Fechar(Gerador, L::IPI);
    Fechar(Gerador, L::Grupo);
}

// Each kind of note is written when its text is filled; its field name goes out as stored (escaped).
void TNFeW::GerarObsItem(int Index) {
    namespace L = layout::obsItem;
    const TDetCollectionItem& item = NFe.Det[Index];
    if (item.obsCont.xTexto.empty() && item.obsFisco.xTexto.empty()) return;
    Abrir(Gerador, L::Grupo);
    for (auto [campos, obs] : {std::pair{&L::obsCont, &item.obsCont}, std::pair{&L::obsFisco, &item.obsFisco}})
        if (!obs->xTexto.empty()) GerarObservacao(campos->Grupo, campos->xCampo, campos->xTexto, *obs, false);
    Fechar(Gerador, L::Grupo);
}

}  // namespace nfe
