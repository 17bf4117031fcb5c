#include "fiscal/mdfe/pmdfePagamento.h"

#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos_modais.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/LeitorLayout.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace L = layout::rodo;

namespace {

using namespace ::leitura;

// An absent indicator of anticipation is no permission, as indAltoDesemp's is no high performance.
void LerAntecipa(TinfPagCollectionItem& g, const std::string& s) {
    g.indAntecipaAdiant = s.empty() ? tiNao : Codigo(StrToIndicador, s);
}

const Campo<TinfPagCollectionItem> CamposPag[] = {
    Txt(L::xNomePag, &TinfPagCollectionItem::xNome),
    Txt(L::idEstrangeiroPag, &TinfPagCollectionItem::idEstrangeiro),
    Moe(L::vContrato, &TinfPagCollectionItem::vContrato),
    Enu<&TinfPagCollectionItem::indAltoDesemp, StrToIndAltoDesemp>(L::indAltoDesemp),
    Enu<&TinfPagCollectionItem::indPag, StrToIndPag>(L::indPag),
    Moe(L::vAdiant, &TinfPagCollectionItem::vAdiant),
    Cod<TinfPagCollectionItem>(L::indAntecipaAdiant, LerAntecipa),
    Enu<&TinfPagCollectionItem::tpAntecip, StrToTpAntecip>(L::tpAntecip),
};

}  // namespace

void wPagamento(TGerador& Gerador, const TinfPagCollectionItem& Pagamento, bool ComAltoDesempenho) {
    const TinfPagCollectionItem& item = Pagamento;
    Gerador.wCampo(L::xNomePag, item.xNome);
    if (!item.idEstrangeiro.empty())
        Gerador.wCampo(L::idEstrangeiroPag, item.idEstrangeiro);
    else
        wCampoCNPJCPFAlfanumerico(Gerador, L::IdCNPJCPFPag, L::IdCNPJCPFPag, item.CNPJCPF, true, true);
    wLista(Gerador, L::Comp, item.Comp, [&](const auto& comp) {
        Gerador.wCampo(L::tpComp, CompMDFeToStr(comp.tpComp));
        Gerador.wCampo(L::vComp, comp.vComp);
        Gerador.wCampo(L::xComp, comp.xComp);
    });
    Gerador.wCampo(L::vContrato, item.vContrato);
    if (ComAltoDesempenho) Gerador.wCampo(L::indAltoDesemp, IndAltoDesempToStr(item.indAltoDesemp));
    Gerador.wCampo(L::indPag, IndPagToStr(item.indPag));
    Gerador.wCampo(L::vAdiant, item.vAdiant);
    if (item.indAntecipaAdiant == tiSim) Gerador.wCampo(L::indAntecipaAdiant, "1");
    // Instalments belong to a payment in instalments only; a cash payment's list is passed over.
    if (item.indPag == ipPrazo)
        wLista(Gerador, L::infPrazo, item.infPrazo, [&](const auto& prazo) {
            Gerador.wCampo(L::nParcela, NumeroComZeros(prazo.nParcela, 3));
            Gerador.wCampo(L::dVenc, prazo.dVenc);
            Gerador.wCampo(L::vParcela, prazo.vParcela);
        });
    Gerador.wCampo(L::tpAntecip, TpAntecipToStr(item.tpAntecip));

    const TinfBanc& Banco = item.infBanc;
    Abrir(Gerador, L::infBanc);
    if (!Banco.PIX.empty()) {
        Gerador.wCampo(L::PIX, Banco.PIX);
    } else if (!Banco.CNPJIPEF.empty()) {
        Gerador.wCampo(L::CNPJIPEF, Banco.CNPJIPEF);
    } else {
        Gerador.wCampo(L::codBanco, Banco.codBanco);
        Gerador.wCampo(L::codAgencia, Banco.codAgencia);
    }
    Fechar(Gerador, L::infBanc);
}

void LerPagamentos(TLeitor& Leitor, int Nivel, TinfPagCollection& Pagamentos) {
    LerLista(Leitor, Nivel, L::infPag, Pagamentos, [&](TinfPagCollectionItem& i) {
        LerCampos(Leitor, i, CamposPag);
        if (i.idEstrangeiro.empty()) i.CNPJCPF = Leitor.rCampoCNPJCPF();
        LerLista(Leitor, Nivel + 1, L::Comp, i.Comp, [&](TCompCollectionItem& c) {
            c.tpComp = Codigo(StrToCompMDFe, Texto(Leitor, L::tpComp));
            c.vComp = Moeda(Leitor, L::vComp);
            c.xComp = Texto(Leitor, L::xComp);
        });
        if (i.indPag == ipPrazo)
            LerLista(Leitor, Nivel + 1, L::infPrazo, i.infPrazo, [&](TInfPrazoCollectionItem& p) {
                p.nParcela = Inteiro(Leitor, L::nParcela);
                p.dVenc = Data(Leitor, L::dVenc);
                p.vParcela = Moeda(Leitor, L::vParcela);
            });
        if (Leitor.rExtrai(Nivel + 1, L::infBanc).empty()) return;
        TinfBanc& banco = i.infBanc;
        banco.PIX = Texto(Leitor, L::PIX);
        if (banco.PIX.empty()) banco.CNPJIPEF = Texto(Leitor, L::CNPJIPEF);
        if (!banco.PIX.empty() || !banco.CNPJIPEF.empty()) return;
        banco.codBanco = Texto(Leitor, L::codBanco);
        banco.codAgencia = Texto(Leitor, L::codAgencia);
    });
}

}  // namespace mdfe
