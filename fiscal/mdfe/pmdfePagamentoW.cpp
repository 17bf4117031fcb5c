/*
 * Writes the content of one payment into an infPag group that the caller has opened and will
 * close. The fields go out in a fixed order, and the payment's own values decide which optional
 * parts appear: the payer's form of identification, the instalments and the way to pay. Nothing is
 * kept between calls; the result goes to the generator passed in.
 */
#include "fiscal/mdfe/pmdfePagamentoW.h"

#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos_modais.h"
#include "fiscal/xml/GeradorLayout.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace L = layout::rodo;

void wPagamento(TGerador& Gerador, const TinfPagCollectionItem& Pagamento, bool ComAltoDesempenho) {
    const TinfPagCollectionItem& item = Pagamento;
    Gerador.wCampo(L::xNomePag, item.xNome);
    // The foreign identification excludes the CNPJ or CPF, which is ignored when both are filled.
    if (!item.idEstrangeiro.empty())
        Gerador.wCampo(L::idEstrangeiroPag, item.idEstrangeiro);
    else
        Gerador.wCampoCNPJCPF(L::IdCNPJCPFPag, L::IdCNPJCPFPag, item.CNPJCPF, true, true);
    wLista(Gerador, L::Comp, item.Comp, [&](const auto& comp) {
        Gerador.wCampo(L::tpComp, CompMDFeToStr(comp.tpComp));
        Gerador.wCampo(L::vComp, comp.vComp);
        Gerador.wCampo(L::xComp, comp.xComp);
    });
    Gerador.wCampo(L::vContrato, item.vContrato);
    if (ComAltoDesempenho) Gerador.wCampo(L::indAltoDesemp, IndAltoDesempToStr(item.indAltoDesemp));
    Gerador.wCampo(L::indPag, IndPagToStr(item.indPag));
    Gerador.wCampo(L::vAdiant, item.vAdiant);
    // Only a granted permission is written, as the literal 1; any other value leaves the tag out.
    if (item.indAntecipaAdiant == tiSim) Gerador.wCampo(L::indAntecipaAdiant, "1");
    // Instalments belong to a payment in instalments only; a cash payment's list is passed over.
    if (item.indPag == ipPrazo)
        wLista(Gerador, L::infPrazo, item.infPrazo, [&](const auto& prazo) {
            // Three digits with leading zeros: instalment 12 becomes 012.
            Gerador.wCampo(L::nParcela, NumeroComZeros(prazo.nParcela, 3));
            Gerador.wCampo(L::dVenc, prazo.dVenc);
            Gerador.wCampo(L::vParcela, prazo.vParcela);
        });
    Gerador.wCampo(L::tpAntecip, TpAntecipToStr(item.tpAntecip));

    const TinfBanc& Banco = item.infBanc;
    Abrir(Gerador, L::infBanc);
    // The first filled way wins: with both a PIX key and an institution's CNPJ present, only the
    // key is written.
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

}  // namespace mdfe
