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

    for (const auto& balsa : aquav.balsa) {
        Gerador.wGrupo(L::balsa.TAG, L::balsa.ID);
        Gerador.wCampo(L::xBalsa, balsa.xBalsa);
        Gerador.wGrupo(std::string("/") + L::balsa.TAG);
    }
    wMaximo(L::balsa.ID, L::balsa.TAG, L::balsa.Descricao, aquav.balsa.Count(), L::balsa.Maximo);

    Gerador.wCampo(L::nViag, aquav.nViag);
    Gerador.wCampo(L::direc, DirecaoCTeToStr(aquav.direc));
    if (!v300) {
        Gerador.wCampo(L::prtEmb, aquav.prtEmb);
        Gerador.wCampo(L::prtTrans, aquav.prtTrans);
        Gerador.wCampo(L::prtDest, aquav.prtDest);
        Gerador.wCampo(L::tpNavV200, TipoNavegacaoToStr(aquav.tpNav));
    }
    Gerador.wCampo(L::irin, aquav.irin);

    for (const auto& cont : aquav.detCont) {
        Gerador.wGrupo(L::detCont.TAG, L::detCont.ID);
        Gerador.wCampo(L::nCont, cont.nCont);
        for (const auto& lacre : cont.Lacre) {
            Gerador.wGrupo(L::lacre.TAG, L::lacre.ID);
            Gerador.wCampo(L::nLacre, lacre.nLacre);
            Gerador.wGrupo(std::string("/") + L::lacre.TAG);
        }
        wMaximo(L::lacre.ID, L::lacre.TAG, L::lacre.Descricao, cont.Lacre.Count(), L::lacre.Maximo);

        const TInfDocAquav& doc = cont.infDoc;
        if (doc.infNF.Count() > 0 || doc.infNFe.Count() > 0) {
            Abrir(Gerador, L::infDoc);
            for (const auto& nf : doc.infNF) {
                Gerador.wGrupo(L::infNF.TAG, L::infNF.ID);
                Gerador.wCampo(L::infNF_serie, nf.serie);
                Gerador.wCampo(L::infNF_nDoc, SomenteDigitos(nf.nDoc));
                Gerador.wCampo(L::infNF_unidRat, nf.unidRat);
                Gerador.wGrupo(std::string("/") + L::infNF.TAG);
            }
            wMaximo(L::infNF.ID, L::infNF.TAG, L::infNF.Descricao, doc.infNF.Count(), L::infNF.Maximo);
            for (const auto& nfe : doc.infNFe) {
                Gerador.wGrupo(L::infNFe.TAG, L::infNFe.ID);
                Gerador.wCampo(L::infNFe_chave, SomenteDigitos(nfe.chave));
                wChave(L::infNFe_chave, nfe.chave, L::infNFe_chave.Descricao);
                Gerador.wCampo(L::infNFe_unidRat, nfe.unidRat);
                Gerador.wGrupo(std::string("/") + L::infNFe.TAG);
            }
            wMaximo(L::infNFe.ID, L::infNFe.TAG, L::infNFe.Descricao, doc.infNFe.Count(), L::infNFe.Maximo);
            Fechar(Gerador, L::infDoc);
        }
        Gerador.wGrupo(std::string("/") + L::detCont.TAG);
    }
    wMaximo(L::detCont.ID, L::detCont.TAG, L::detCont.Descricao, aquav.detCont.Count(), L::detCont.Maximo);

    if (v300) Gerador.wCampo(L::tpNav, TipoNavegacaoToStr(aquav.tpNav));
    Fechar(Gerador, L::Grupo);
}

}  // namespace cte
