// The documents carried, per unloading municipality, and the totals of the MDF-e writer. Which documents a
// municipality lists follows the kind of issuer: a carrier lists CT-e and paper CT, any other issuer NF-e and
// paper NF.
#include <algorithm>
#include <iterator>

#include "fiscal/mdfe/pmdfeMDFeCampos.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace L = layout::infDoc;

void TMDFeW::GerarInfDoc() {
    Abrir(Gerador, L::Grupo);
    wLista(Gerador, L::infMunDescarga, MDFe.infDoc.infMunDescarga, [&](const auto& item) {
        Gerador.wCampo(L::cMunDescarga, item.cMunDescarga);
        if (!MunicipioValido(item.cMunDescarga))
            wInvalido(L::infMunDescarga.Grupo.ID, L::cMunDescarga.TAG, L::cMunDescarga.Descricao);
        Gerador.wCampo(L::xMunDescarga, item.xMunDescarga);
        GerarDocumentos(item);
    });
    Fechar(Gerador, L::Grupo);
}

void TMDFeW::GerarDocumentos(const TinfMunDescargaCollectionItem& Municipio) {
    if (MDFe.Ide.tpEmit == teTransportadora) {
        // A carrier's manifest lists CT-e: NF-e it holds are left out, and the clerk is told, for the totals.
        if (Municipio.infNFe.Count() > 0)
            Gerador.wAlerta(L::infNFe.Grupo.ID, L::infNFe.Grupo.TAG, "NF-e do município " + Municipio.xMunDescarga,
                            std::to_string(Municipio.infNFe.Count()) +
                                " NF-e não escrita(s): o MDF-e de transportador (tpEmit 1) relaciona CT-e");
        wLista(Gerador, L::infCTe, Municipio.infCTe, [&](const auto& item) {
            wChave(L::chCTe, item.chCTe);
            Gerador.wCampo(L::SegCodBarra, item.SegCodBarra);
            if (Layout300()) Gerador.wCampo(L::indReentrega, item.indReentrega);
            GerarUnidades(item.infUnidTransp);
            GerarPeri(L::periCTe, item.peri);
            // A partial delivery is told of air cargo only.
            const TinfEntregaParcial& parcial = item.infEntregaParcial;
            if (Layout300() && MDFe.Ide.modal == moAereo && (parcial.qtdTotal != 0 || parcial.qtdParcial != 0)) {
                Abrir(Gerador, L::infEntregaParcial);
                Gerador.wCampo(L::qtdTotal, parcial.qtdTotal);
                Gerador.wCampo(L::qtdParcial, parcial.qtdParcial);
                Fechar(Gerador, L::infEntregaParcial);
            }
        });
        wLista(Gerador, L::infCT, Municipio.infCT, [&](const auto& item) {
            Gerador.wCampo(L::nCT, item.nCT);
            Gerador.wCampo(L::serieCT, item.serie);
            Gerador.wCampo(L::subser, item.subser);
            Gerador.wCampo(L::dEmiCT, item.dEmi);
            Gerador.wCampo(L::vCarga, item.vCarga);
            GerarUnidades(item.infUnidTransp);
        });
    } else {
        wLista(Gerador, L::infNFe, Municipio.infNFe, [&](const auto& item) {
            wChave(L::chNFe, item.chNFe);
            Gerador.wCampo(L::SegCodBarraNFe, item.SegCodBarra);
            if (Layout300()) Gerador.wCampo(L::indReentrega, item.indReentrega);
            GerarUnidades(item.infUnidTransp);
            GerarPeri(L::periOutros, item.peri);
        });
        wLista(Gerador, L::infNF, Municipio.infNF, [&](const auto& item) {
            wCampoCNPJAlfanumerico(Gerador, L::IdCNPJNF, item.CNPJ, 1058, true);
            Gerador.wCampo(L::UFNF, item.UF);
            Gerador.wCampo(L::nNF, std::to_string(item.nNF));
            Gerador.wCampo(L::serieNF, item.serie);
            Gerador.wCampo(L::dEmiNF, item.dEmi);
            Gerador.wCampo(L::vNF, item.vNF);
            Gerador.wCampo(L::PIN, item.PIN);
            GerarUnidades(item.infUnidTransp);
        });
    }
    // Manifests carried on a vessel, whoever issues this one.
    if (MDFe.Ide.modal != moAquaviario) return;
    wLista(Gerador, L::infMDFeTransp, Municipio.infMDFeTransp, [&](const auto& item) {
        wChave(L::chMDFe, item.chMDFe);
        if (Layout300()) Gerador.wCampo(L::indReentrega, item.indReentrega);
        GerarUnidades(item.infUnidTransp);
        GerarPeri(L::periOutros, item.peri);
    });
}

// Transport units with their seals and the cargo units inside them; these lists have no cap.
void TMDFeW::GerarUnidades(const TinfUnidTranspCTeCollection& Unidades) {
    wGrupos(Gerador, L::infUnidTransp, Unidades, [&](const TinfUnidTranspCollectionItem& unidade) {
        Gerador.wCampo(L::tpUnidTransp, UnidTranspToStr(unidade.tpUnidTransp));
        Gerador.wCampo(L::idUnidTransp, unidade.idUnidTransp);
        wGrupos(Gerador, L::lacUnidTransp, unidade.lacUnidTransp,
                [&](const auto& lacre) { Gerador.wCampo(L::nLacreUnidTransp, lacre.nLacre); });
        wGrupos(Gerador, L::infUnidCarga, unidade.infUnidCarga, [&](const auto& carga) {
            Gerador.wCampo(L::tpUnidCarga, UnidCargaToStr(carga.tpUnidCarga));
            Gerador.wCampo(L::idUnidCarga, carga.idUnidCarga);
            wGrupos(Gerador, L::lacUnidCarga, carga.lacUnidCarga,
                    [&](const auto& lacre) { Gerador.wCampo(L::nLacreUnidCarga, lacre.nLacre); });
            Gerador.wCampo(L::qtdRatUnidCarga, carga.qtdRat);
        });
        Gerador.wCampo(L::qtdRatUnidTransp, unidade.qtdRat);
    });
}

// Dangerous goods, at layout 3.00.
void TMDFeW::GerarPeri(const TListaLayout& Lista, const TPeriCTeCollection& Peri) {
    if (!Layout300()) return;
    wLista(Gerador, Lista, Peri, [&](const auto& item) {
        Gerador.wCampo(L::nONU, item.nONU);
        Gerador.wCampo(L::xNomeAE, item.xNomeAE);
        Gerador.wCampo(L::xClaRisco, item.xClaRisco);
        Gerador.wCampo(L::grEmb, item.grEmb);
        Gerador.wCampo(L::qTotProd, item.qTotProd);
        Gerador.wCampo(L::qVolTipo, item.qVolTipo);
    });
}

// An access key as its digits and the capital letters of an alphanumeric CNPJ, which the layout admits (never cut
// to its digits), with "Conteúdo inválido" when there are some and they make no correct key.
void TMDFeW::wChave(const TCampoLayout& Campo, const std::string& Chave) {
    std::string Digitos;
    std::copy_if(Chave.begin(), Chave.end(), std::back_inserter(Digitos),
                 [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
    Gerador.wCampo(Campo, Digitos);
    if (!Digitos.empty() && !ChaveAcessoCorreta(Chave)) wInvalido(Campo);
}

void TMDFeW::GerarTot() {
    namespace T = layout::tot;
    const Ttot& tot = MDFe.tot;
    Abrir(Gerador, T::Grupo);
    Gerador.wCampo(T::qCTe, tot.qCTe);
    Gerador.wCampo(T::qCT, tot.qCT);
    Gerador.wCampo(T::qNFe, tot.qNFe);
    Gerador.wCampo(T::qNF, tot.qNF);
    Gerador.wCampo(T::qMDFe, tot.qMDFe);
    Gerador.wCampo(T::vCarga, tot.vCarga);
    Gerador.wCampo(T::cUnid, UnidMedToStr(tot.cUnid));
    Gerador.wCampo(T::qCarga, tot.qCarga);
    Fechar(Gerador, T::Grupo);
}

}  // namespace mdfe
