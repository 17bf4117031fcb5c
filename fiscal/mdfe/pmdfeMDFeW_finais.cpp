// The groups of the MDF-e writer after the documents: insurance and predominant product (layout 3.00), seals,
// parties allowed to download the XML, additional information and the technical responsible (layout 3.00).
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos_finais.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorDocumento.h"
#include "fiscal/xml/GeradorLayout.h"

namespace mdfe {

// Writes the closing groups of the manifest from the MDFe model, each method adding its own part
// to the shared Gerador. Groups are opened and closed in matched pairs, with fields sent in
// between in the order of the layout. The predominant product and the additional information are
// left out as a whole when their key texts are empty, while insurance, seals and authorized
// parties are lists driven by their items. The technical responsible also depends on FChaveMDFe,
// so the access key must be settled before that method runs.
void TMDFeW::GerarSeg() {
    namespace L = layout::seg;
    wLista(Gerador, L::Lista, MDFe.seg, [&](const auto& item) {
        Abrir(Gerador, L::infResp);
        Gerador.wCampo(L::respSeg, RspSegMDFeToStr(item.respSeg));
        if (item.respSeg == rsTomadorServico)
            wCampoCNPJCPFAlfanumerico(Gerador, L::IdCNPJResp, L::IdCPFResp, item.CNPJCPF, false, true);
        Fechar(Gerador, L::infResp);
        // An issuer carrying its own cargo names the insurer only when it has one.
        const bool comSeguradora = Preenchido(item.xSeg) && Preenchido(item.CNPJ);
        if (MDFe.Ide.tpEmit != teTranspCargaPropria || comSeguradora) {
            Abrir(Gerador, L::infSeg);
            Gerador.wCampo(L::xSeg, item.xSeg);
            wCampoCNPJAlfanumerico(Gerador, L::IdCNPJSeg, item.CNPJ, 1058, true);
            Fechar(Gerador, L::infSeg);
        }
        Gerador.wCampo(L::nApol, item.nApol);
        for (const auto& aver : item.aver) Gerador.wCampo(L::nAver, aver.nAver);
        // The loop above writes every endorsement however many there are; the total is handed over
        // once afterwards, since this repeated field does not go through wLista.
        wMaximo(Gerador, L::aver, item.aver.Count());
    });
}

void TMDFeW::GerarProdPred() {
    namespace L = layout::prodPred;
    const TprodPred& prod = MDFe.prodPred;
    // The product description decides for the whole group: without it, a filled NCM, cEAN or place
    // is not written either.
    if (prod.xProd.empty()) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::tpCarga, CargaToStr(prod.tpCarga));
    Gerador.wCampo(L::xProd, prod.xProd);
    Gerador.wCampo(L::cEAN, prod.cEAN);
    Gerador.wCampo(L::NCM, prod.NCM);
    const auto informado = [](const TinfLocal& l) { return l.CEP > 0 || l.latitude != 0 || l.longitude != 0; };
    // A place is known by its postal code, or else by its coordinates.
    const auto local = [&](const TGrupoLayout& Grupo, const TinfLocal& l) {
        Abrir(Gerador, Grupo);
        // The postal code wins, and coordinates given beside it are not written. Without one, a
        // single nonzero coordinate is enough to write both, so latitude 0 with longitude -50
        // still yields the pair.
        if (l.CEP >= 1) {
            Gerador.wCampo(L::CEP, l.CEP);
        } else if (l.latitude != 0 || l.longitude != 0) {
            Gerador.wCampo(L::latitude, l.latitude);
            Gerador.wCampo(L::longitude, l.longitude);
        }
        Fechar(Gerador, Grupo);
    };
    // One known place is enough to open infLotacao, and both place groups are then opened. The
    // unknown one gets no fields between its opening and closing.
    if (informado(prod.infLocalCarrega) || informado(prod.infLocalDescarrega)) {
        Abrir(Gerador, L::infLotacao);
        local(L::infLocalCarrega, prod.infLocalCarrega);
        local(L::infLocalDescarrega, prod.infLocalDescarrega);
        Fechar(Gerador, L::infLotacao);
    }
    Fechar(Gerador, L::Grupo);
}

void TMDFeW::GerarLacres() {
    namespace L = layout::lacres;
    wLista(Gerador, L::Lista, MDFe.lacres, [&](const auto& item) { Gerador.wCampo(L::nLacre, item.nLacre); });
}

void TMDFeW::GerarAutXML() {
    namespace L = layout::autXML;
    wLista(Gerador, L::Lista, MDFe.autXML, [&](const auto& item) {
        wCampoCNPJCPFAlfanumerico(Gerador, L::IdCNPJ, L::IdCPF, item.CNPJCPF, true, true);
    });
}

void TMDFeW::GerarInfAdic() {
    namespace L = layout::infAdic;
    const TinfAdic& adic = MDFe.infAdic;
    // Only when both texts are empty is the group dropped; with one filled, both fields are still
    // passed to the generator.
    if (adic.infAdFisco.empty() && adic.infCpl.empty()) return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::infAdFisco, adic.infAdFisco);
    Gerador.wCampo(L::infCpl, adic.infCpl);
    Fechar(Gerador, L::Grupo);
}

void TMDFeW::GerarInfRespTec() {
    namespace L = layout::infRespTec;
    wInfRespTec(Gerador, {L::Grupo, L::CNPJ, L::xContato, L::email, L::fone, L::idCSRT, L::hashCSRT, true},
                MDFe.infRespTec, IdCSRT, CSRT, FChaveMDFe);
}

}  // namespace mdfe
