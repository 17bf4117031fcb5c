/*
 * Writes and reads the content of infPag, the freight payment group, through one set of layout
 * rows, so that both directions agree on tags and formats. The writer puts a payment's fields out
 * in a fixed order. The reader takes the plain fields by table first, because the foreign
 * identification and the kind of payment found there decide what is read next: the payer's CNPJ or
 * CPF and the instalments. Both sides rank the ways to pay alike: PIX key, payment institution,
 * bank and branch.
 */
#include "fiscal/mdfe/pmdfePagamento.h"

#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos_modais.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/LeitorLayout.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace LRodo = layout::rodo;

namespace {

using namespace ::leitura;

// An absent indicator of anticipation is no permission, as indAltoDesemp's is no high performance.
void LerAntecipa(TinfPagCollectionItem& g, const std::string& s) {
    g.indAntecipaAdiant = s.empty() ? tiNao : Codigo(StrToIndicador, s);
}

// The payer's CNPJ or CPF has no row here, because it is read only after idEstrangeiro is known to
// be empty.
const Campo<TinfPagCollectionItem> CamposPag[] = {
    Txt(LRodo::xNomePag, &TinfPagCollectionItem::xNome),
    Txt(LRodo::idEstrangeiroPag, &TinfPagCollectionItem::idEstrangeiro),
    Moe(LRodo::vContrato, &TinfPagCollectionItem::vContrato),
    Enu<&TinfPagCollectionItem::indAltoDesemp, StrToIndAltoDesemp>(LRodo::indAltoDesemp),
    Enu<&TinfPagCollectionItem::indPag, StrToIndPag>(LRodo::indPag),
    Moe(LRodo::vAdiant, &TinfPagCollectionItem::vAdiant),
    Cod<TinfPagCollectionItem>(LRodo::indAntecipaAdiant, LerAntecipa),
    Enu<&TinfPagCollectionItem::tpAntecip, StrToTpAntecip>(LRodo::tpAntecip),
};

}  // namespace

void wPagamento(TGerador& Gerador, const TinfPagCollectionItem& Pagamento, bool ComAltoDesempenho) {
    const TinfPagCollectionItem& item = Pagamento;
    Gerador.wCampo(LRodo::xNomePag, item.xNome);
    // One identification of the payer goes out: a foreign one wins even when CNPJCPF is filled
    // too.
    if (!item.idEstrangeiro.empty())
        Gerador.wCampo(LRodo::idEstrangeiroPag, item.idEstrangeiro);
    else
        wCampoCNPJCPFAlfanumerico(Gerador, LRodo::IdCNPJCPFPag, LRodo::IdCNPJCPFPag, item.CNPJCPF, true, true);
    wLista(Gerador, LRodo::Comp, item.Comp, [&](const auto& comp) {
        Gerador.wCampo(LRodo::tpComp, CompMDFeToStr(comp.tpComp));
        Gerador.wCampo(LRodo::vComp, comp.vComp);
        Gerador.wCampo(LRodo::xComp, comp.xComp);
    });
    Gerador.wCampo(LRodo::vContrato, item.vContrato);
    if (ComAltoDesempenho) Gerador.wCampo(LRodo::indAltoDesemp, IndAltoDesempToStr(item.indAltoDesemp));
    Gerador.wCampo(LRodo::indPag, IndPagToStr(item.indPag));
    Gerador.wCampo(LRodo::vAdiant, item.vAdiant);
    // A refusal is expressed by leaving the tag out; LerAntecipa turns the missing tag back into
    // tiNao, so the value survives writing and reading.
    if (item.indAntecipaAdiant == tiSim) Gerador.wCampo(LRodo::indAntecipaAdiant, "1");
    // Instalments belong to a payment in instalments only; a cash payment's list is passed over.
    if (item.indPag == ipPrazo)
        wLista(Gerador, LRodo::infPrazo, item.infPrazo, [&](const auto& prazo) {
            // The number is padded to three digits, so instalment 1 goes out as 001; the reader
            // takes it back as the integer 1.
            Gerador.wCampo(LRodo::nParcela, NumeroComZeros(prazo.nParcela, 3));
            Gerador.wCampo(LRodo::dVenc, prazo.dVenc);
            Gerador.wCampo(LRodo::vParcela, prazo.vParcela);
        });
    Gerador.wCampo(LRodo::tpAntecip, TpAntecipToStr(item.tpAntecip));

    const TinfBanc& Banco = item.infBanc;
    // The bank group is opened whatever infBanc holds; with neither a PIX key nor an institution,
    // the bank and branch fields are handed to the writer even when empty.
    Abrir(Gerador, LRodo::infBanc);
    if (!Banco.PIX.empty()) {
        Gerador.wCampo(LRodo::PIX, Banco.PIX);
    } else if (!Banco.CNPJIPEF.empty()) {
        Gerador.wCampo(LRodo::CNPJIPEF, Banco.CNPJIPEF);
    } else {
        Gerador.wCampo(LRodo::codBanco, Banco.codBanco);
        Gerador.wCampo(LRodo::codAgencia, Banco.codAgencia);
    }
    Fechar(Gerador, LRodo::infBanc);
}

void LerPagamentos(TLeitor& Leitor, int Nivel, TinfPagCollection& Pagamentos) {
    LerLista(Leitor, Nivel, LRodo::infPag, Pagamentos, [&](TinfPagCollectionItem& i) {
        LerCampos(Leitor, i, CamposPag);
        // Depends on CamposPag having just filled idEstrangeiro, and comes before the nested lists
        // because field reads name no level and work on the group last extracted.
        if (i.idEstrangeiro.empty()) i.CNPJCPF = Leitor.rCampoCNPJCPF();
        LerLista(Leitor, Nivel + 1, LRodo::Comp, i.Comp, [&](TCompCollectionItem& c) {
            c.tpComp = Codigo(StrToCompMDFe, Texto(Leitor, LRodo::tpComp));
            c.vComp = Moeda(Leitor, LRodo::vComp);
            c.xComp = Texto(Leitor, LRodo::xComp);
        });
        if (i.indPag == ipPrazo)
            LerLista(Leitor, Nivel + 1, LRodo::infPrazo, i.infPrazo, [&](TInfPrazoCollectionItem& p) {
                p.nParcela = Inteiro(Leitor, LRodo::nParcela);
                p.dVenc = Data(Leitor, LRodo::dVenc);
                p.vParcela = Moeda(Leitor, LRodo::vParcela);
            });
        // This return ends the callback for one payment only; its components and instalments are
        // already stored.
        if (Leitor.rExtrai(Nivel + 1, LRodo::infBanc).empty()) return;
        TinfBanc& banco = i.infBanc;
        banco.PIX = Texto(Leitor, LRodo::PIX);
        // Each way to pay is read only if the one before it is empty, so at most one is taken from
        // the text, in the writer's order of preference.
        if (banco.PIX.empty()) banco.CNPJIPEF = Texto(Leitor, LRodo::CNPJIPEF);
        if (!banco.PIX.empty() || !banco.CNPJIPEF.empty()) return;
        banco.codBanco = Texto(Leitor, LRodo::codBanco);
        banco.codAgencia = Texto(Leitor, LRodo::codAgencia);
    });
}

}  // namespace mdfe
