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

namespace LInfDoc = layout::infDoc;

void TMDFeW::GerarInfDoc() {
    Abrir(Gerador, LInfDoc::Grupo);
    wLista(Gerador, LInfDoc::infMunDescarga, MDFe.infDoc.infMunDescarga, [&](const auto& item) {
        Gerador.wCampo(LInfDoc::cMunDescarga, item.cMunDescarga);
        if (!MunicipioValido(item.cMunDescarga))
            wInvalido(LInfDoc::infMunDescarga.Grupo.ID, LInfDoc::cMunDescarga.TAG, LInfDoc::cMunDescarga.Descricao);
        Gerador.wCampo(LInfDoc::xMunDescarga, item.xMunDescarga);
        GerarDocumentos(item);
    });
    Fechar(Gerador, LInfDoc::Grupo);
}

void TMDFeW::GerarDocumentos(const TinfMunDescargaCollectionItem& Municipio) {
    if (MDFe.Ide.tpEmit == teTransportadora) {
        // A carrier's manifest lists CT-e: NF-e it holds are left out, and the clerk is told, for the totals.
        if (Municipio.infNFe.Count() > 0)
            Gerador.wAlerta(LInfDoc::infNFe.Grupo.ID, LInfDoc::infNFe.Grupo.TAG,
                            "NF-e do município " + Municipio.xMunDescarga,
                            std::to_string(Municipio.infNFe.Count()) +
                                " NF-e não escrita(s): o MDF-e de transportador (tpEmit 1) relaciona CT-e");
        wLista(Gerador, LInfDoc::infCTe, Municipio.infCTe, [&](const auto& item) {
            wChave(LInfDoc::chCTe, item.chCTe);
            Gerador.wCampo(LInfDoc::SegCodBarra, item.SegCodBarra);
            if (Layout300()) Gerador.wCampo(LInfDoc::indReentrega, item.indReentrega);
            GerarUnidades(item.infUnidTransp);
            GerarPeri(LInfDoc::periCTe, item.peri);
            // A partial delivery is told of air cargo only.
            const TinfEntregaParcial& parcial = item.infEntregaParcial;
            if (Layout300() && MDFe.Ide.modal == moAereo && (parcial.qtdTotal != 0 || parcial.qtdParcial != 0)) {
                Abrir(Gerador, LInfDoc::infEntregaParcial);
                Gerador.wCampo(LInfDoc::qtdTotal, parcial.qtdTotal);
                Gerador.wCampo(LInfDoc::qtdParcial, parcial.qtdParcial);
                Fechar(Gerador, LInfDoc::infEntregaParcial);
            }
        });
        wLista(Gerador, LInfDoc::infCT, Municipio.infCT, [&](const auto& item) {
            Gerador.wCampo(LInfDoc::nCT, item.nCT);
            Gerador.wCampo(LInfDoc::serieCT, item.serie);
            Gerador.wCampo(LInfDoc::subser, item.subser);
            Gerador.wCampo(LInfDoc::dEmiCT, item.dEmi);
            Gerador.wCampo(LInfDoc::vCarga, item.vCarga);
            GerarUnidades(item.infUnidTransp);
        });
    } else {
        wLista(Gerador, LInfDoc::infNFe, Municipio.infNFe, [&](const auto& item) {
            wChave(LInfDoc::chNFe, item.chNFe);
            Gerador.wCampo(LInfDoc::SegCodBarraNFe, item.SegCodBarra);
            if (Layout300()) Gerador.wCampo(LInfDoc::indReentrega, item.indReentrega);
            GerarUnidades(item.infUnidTransp);
            GerarPeri(LInfDoc::periOutros, item.peri);
        });
        wLista(Gerador, LInfDoc::infNF, Municipio.infNF, [&](const auto& item) {
            wCampoCNPJAlfanumerico(Gerador, LInfDoc::IdCNPJNF, item.CNPJ, 1058, true);
            Gerador.wCampo(LInfDoc::UFNF, item.UF);
            Gerador.wCampo(LInfDoc::nNF, std::to_string(item.nNF));
            Gerador.wCampo(LInfDoc::serieNF, item.serie);
            Gerador.wCampo(LInfDoc::dEmiNF, item.dEmi);
            Gerador.wCampo(LInfDoc::vNF, item.vNF);
            Gerador.wCampo(LInfDoc::PIN, item.PIN);
            GerarUnidades(item.infUnidTransp);
        });
    }
    // Manifests carried on a vessel, whoever issues this one.
    if (MDFe.Ide.modal != moAquaviario) return;
    wLista(Gerador, LInfDoc::infMDFeTransp, Municipio.infMDFeTransp, [&](const auto& item) {
        wChave(LInfDoc::chMDFe, item.chMDFe);
        if (Layout300()) Gerador.wCampo(LInfDoc::indReentrega, item.indReentrega);
        GerarUnidades(item.infUnidTransp);
        GerarPeri(LInfDoc::periOutros, item.peri);
    });
}

// Transport units with their seals and the cargo units inside them; these lists have no cap.
void TMDFeW::GerarUnidades(const TinfUnidTranspCTeCollection& Unidades) {
    wGrupos(Gerador, LInfDoc::infUnidTransp, Unidades, [&](const TinfUnidTranspCollectionItem& unidade) {
        Gerador.wCampo(LInfDoc::tpUnidTransp, UnidTranspToStr(unidade.tpUnidTransp));
        Gerador.wCampo(LInfDoc::idUnidTransp, unidade.idUnidTransp);
        wGrupos(Gerador, LInfDoc::lacUnidTransp, unidade.lacUnidTransp,
                [&](const auto& lacre) { Gerador.wCampo(LInfDoc::nLacreUnidTransp, lacre.nLacre); });
        wGrupos(Gerador, LInfDoc::infUnidCarga, unidade.infUnidCarga, [&](const auto& carga) {
            Gerador.wCampo(LInfDoc::tpUnidCarga, UnidCargaToStr(carga.tpUnidCarga));
            Gerador.wCampo(LInfDoc::idUnidCarga, carga.idUnidCarga);
            wGrupos(Gerador, LInfDoc::lacUnidCarga, carga.lacUnidCarga,
                    [&](const auto& lacre) { Gerador.wCampo(LInfDoc::nLacreUnidCarga, lacre.nLacre); });
            Gerador.wCampo(LInfDoc::qtdRatUnidCarga, carga.qtdRat);
        });
        Gerador.wCampo(LInfDoc::qtdRatUnidTransp, unidade.qtdRat);
    });
}

// Dangerous goods, at layout 3.00.
void TMDFeW::GerarPeri(const TListaLayout& Lista, const TPeriCTeCollection& Peri) {
    if (!Layout300()) return;
    wLista(Gerador, Lista, Peri, [&](const auto& item) {
        Gerador.wCampo(LInfDoc::nONU, item.nONU);
        Gerador.wCampo(LInfDoc::xNomeAE, item.xNomeAE);
        Gerador.wCampo(LInfDoc::xClaRisco, item.xClaRisco);
        Gerador.wCampo(LInfDoc::grEmb, item.grEmb);
        Gerador.wCampo(LInfDoc::qTotProd, item.qTotProd);
        Gerador.wCampo(LInfDoc::qVolTipo, item.qVolTipo);
    });
}

// An access key as its digits and the capital letters of an alphanumeric CNPJ, which the layout admits (never cut
// to its digits), with "Conteúdo inválido" when there are some and they make no correct key.
void TMDFeW::wChave(const TCampoLayout& Campo, const std::string& Chave) {
    std::string Digitos;
    std::copy_if(Chave.begin(), Chave.end(), std::back_inserter(Digitos),
                 [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
    Gerador.wCampoChave(Campo, Digitos);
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
