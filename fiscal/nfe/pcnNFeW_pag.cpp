// The payments of the NF-e writer, with their card groups and the change, and the sale's intermediary.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnNFeCampos_finais.h"
#include "fiscal/xml/GeradorLayout.h"

namespace nfe {

// Below layout 4.00 each payment is a pag of its own; from 4.00 one pag holds a detPag per payment and then the
// change, and is written even without payments. Every payment is written; the cap only alerts, last of all.
void TNFeW::GerarPag() {
    namespace L = layout::pag;
    const TpagCollection& pagamentos = NFe.pag;
    if (VersaoLayout() >= 4.0) {
        Abrir(Gerador, L::Grupo);
        wGrupos(Gerador, L::detPag.Grupo, pagamentos, [&](const TpagCollectionItem& Pag) { GerarDetPag(Pag); });
        Gerador.wCampo(L::vTroco, pagamentos.vTroco);
        Fechar(Gerador, L::Grupo);
    } else {
        wGrupos(Gerador, L::Grupo, pagamentos, [&](const TpagCollectionItem& Pag) { GerarDetPag(Pag); });
    }
    wMaximo(Gerador, L::Lista, pagamentos.Count());
}

void TNFeW::GerarDetPag(const TpagCollectionItem& Pag) {
    namespace L = layout::pag;
    if (VersaoLayout() >= 4.0) Gerador.wCampo(L::indPag, IndicadorPagamentoToStr(Pag.indPag));
    Gerador.wCampo(L::tPag, FormaPagamentoToStr(Pag.tPag));
    Gerador.wCampo(L::xPag, Pag.xPag);
    Gerador.wCampo(L::vPag, Pag.vPag);
    GerarCard(Pag);
}

// A card payment gets its group once it names the card's operator or how the payment was integrated.
void TNFeW::GerarCard(const TpagCollectionItem& Pag) {
    namespace L = layout::pag;
    if (Pag.tPag != fpCartaoCredito && Pag.tPag != fpCartaoDebito) return;
    if (Pag.CNPJ.empty() && Pag.tpIntegra == tiNaoInformado) return;
    Abrir(Gerador, L::card);
    Gerador.wCampo(L::tpIntegra, TpIntegraToStr(Pag.tpIntegra));
    Gerador.wCampo(L::CNPJ, Pag.CNPJ);
    Gerador.wCampo(L::tBand, BandeiraCartaoToStr(Pag.tBand));
    Gerador.wCampo(L::cAut, Pag.cAut);
    Fechar(Gerador, L::card);
}

void TNFeW::GerarInfIntermed() {
    namespace L = layout::infIntermed;
    const TinfIntermed& intermediario = NFe.infIntermed;
    if (!Preenchido(intermediario.CNPJ) && !Preenchido(intermediario.idCadIntTran)) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::CNPJ, intermediario.CNPJ);
    Gerador.wCampo(L::idCadIntTran, intermediario.idCadIntTran);
    Fechar(Gerador, L::Grupo);
}

}  // namespace nfe
