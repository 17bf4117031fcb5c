// The water modal of the CT-e writer (aquav): ship, barges, voyage and direction, the containers with their
// seals and invoices. Layout 2.00 also carries the booking, the ports and a required navigation type right
// after the direction; from 3.00 the navigation type is optional and comes after the containers.
#include "fiscal/cte/pcteCTeW_modais.h"

#include "fiscal/cte/pcteConversaoCTe.h"

namespace cte {

using namespace modais;

void TCTeW::GerarAquav() {
    namespace L = layout::aquav;
    const TAquav& aquav = CTe.infCTeNorm.aquav;
    const bool v300 = Versao() >= 3.0;

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vPrest, aquav.vPrest);
    Gerador.wCampo(L::vAFRMM, aquav.vAFRMM);
    if (!v300) {
        Gerador.wCampo(L::nBooking, aquav.nBooking);
        Gerador.wCampo(L::nCtrl, aquav.nCtrl);
    }
    Gerador.wCampo(L::xNavio, aquav.xNavio);

    wLista(Gerador, L::balsa, aquav.balsa, [&](const auto& balsa) { Gerador.wCampo(L::xBalsa, balsa.xBalsa); });

    Gerador.wCampo(L::nViag, aquav.nViag);
    Gerador.wCampo(L::direc, DirecaoCTeToStr(aquav.direc));
    if (!v300) {
        Gerador.wCampo(L::prtEmb, aquav.prtEmb);
        Gerador.wCampo(L::prtTrans, aquav.prtTrans);
        Gerador.wCampo(L::prtDest, aquav.prtDest);
        Gerador.wCampo(L::tpNavV200, TipoNavegacaoToStr(aquav.tpNav));
    }
    Gerador.wCampo(L::irin, aquav.irin);

    wLista(Gerador, L::detCont, aquav.detCont, [&](const auto& cont) {
        Gerador.wCampo(L::nCont, cont.nCont);
        wLista(Gerador, L::lacre, cont.Lacre, [&](const auto& lacre) { Gerador.wCampo(L::nLacre, lacre.nLacre); });

        const TInfDocAquav& doc = cont.infDoc;
        if (doc.infNF.Count() == 0 && doc.infNFe.Count() == 0) return;
        Abrir(Gerador, L::infDoc);
        wLista(Gerador, L::infNF, doc.infNF, [&](const auto& nf) {
            Gerador.wCampo(L::infNF_serie, nf.serie);
            Gerador.wCampo(L::infNF_nDoc, SomenteDigitos(nf.nDoc));
            Gerador.wCampo(L::infNF_unidRat, nf.unidRat);
        });
        wLista(Gerador, L::infNFe, doc.infNFe, [&](const auto& nfe) {
            Gerador.wCampo(L::infNFe_chave, SomenteDigitos(nfe.chave));
            wChave(L::infNFe_chave, nfe.chave, L::infNFe_chave.Descricao);
            Gerador.wCampo(L::infNFe_unidRat, nfe.unidRat);
        });
        Fechar(Gerador, L::infDoc);
    });

    if (v300) Gerador.wCampo(L::tpNav, TipoNavegacaoToStr(aquav.tpNav));
    Fechar(Gerador, L::Grupo);
}

}  // namespace cte
