// The items of the NF-e writer: one det group per item with its product and the frame of its taxes.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnNFeCampos_det.h"
#include "fiscal/nfe/pcnNFeCampos_impostos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

// The NCM is the chapter (two digits) or the whole code (eight).
bool NCMValido(const std::string& NCM) {
    const size_t digitos = SomenteDigitos(NCM).size();
    return digitos == 2 || digitos == 8;
}

}  // namespace

// The group carries the stored item number, which need not match the item's position.
void TNFeW::GerarDet() {
    namespace L = layout::det;
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TDetCollectionItem& item = NFe.Det[i];
        Gerador.wGrupo(std::string(L::Grupo.TAG) + " nItem=\"" + std::to_string(item.Prod.nItem) + "\"", L::Grupo.ID);
        GerarDetProd(i);
        GerarImposto(i);
        if (item.pDevol > 0) GerarImpostoDevol(i);
        // The fields after the taxes belong to the item's TXT record again (selected, not emitted a second time).
        Gerador.IDNivel = L::Grupo.ID;
        Gerador.wCampo(L::infAdProd, item.infAdProd);
        GerarObsItem(i);
        Fechar(Gerador, L::Grupo);
    }
    wMaximo(Gerador, L::Lista, NFe.Det.Count());
}

void TNFeW::GerarDetProd(int Index) {
    namespace L = layout::prod;
    TProd& prod = NFe.Det[Index].Prod;
    const double versao = VersaoLayout();
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::cProd, prod.cProd);
    GerarGTIN(L::cEAN, prod.cEAN);
    Gerador.wCampo(L::cBarra, prod.cBarra);
    const bool homologacaoNFCe = prod.nItem == 1 && NomesDeHomologacao() && NFe.Ide.modelo == 65;
    Gerador.wCampo(L::xProd, homologacaoNFCe ? L::xProdHomologacaoNFCe : prod.xProd);
    Gerador.wCampo(versao >= 2.0 ? L::NCM : layout::Ajustado(L::NCM, 0), prod.NCM);
    if (!NCMValido(prod.NCM)) wInvalido(L::NCM);
    GerarNVE(Index);
    const std::string CEST = SomenteDigitos(prod.CEST);
    if (versao >= 4.0) {
        if (!CEST.empty()) {
            Gerador.wCampo(L::CEST, CEST);
            Gerador.wCampo(L::indEscala, IndEscalaToStr(prod.indEscala));
            Gerador.wCampo(L::CNPJFab, prod.CNPJFab);
        }
        Gerador.wCampo(L::cBenef, prod.cBenef);
    } else {
        Gerador.wCampo(L::CESTAnterior, CEST);
    }
    Gerador.wCampo(L::EXTIPI, prod.EXTIPI);
    Gerador.wCampo(L::CFOP, SomenteDigitos(prod.CFOP));
    Gerador.wCampo(L::uCom, prod.uCom);
    Gerador.wCampo(L::qCom, prod.qCom);
    const TpcnTipoCampo tipoUnitario = versao >= 2.0 ? tcDe10 : tcDe4;
    Gerador.wCampo(layout::Tipado(L::vUnCom, tipoUnitario), prod.vUnCom);
    Gerador.wCampo(L::vProd, prod.vProd);
    GerarGTIN(L::cEANTrib, prod.cEANTrib);
    Gerador.wCampo(L::cBarraTrib, prod.cBarraTrib);
    Gerador.wCampo(L::uTrib, prod.uTrib);
    Gerador.wCampo(L::qTrib, prod.qTrib);
    Gerador.wCampo(layout::Tipado(L::vUnTrib, tipoUnitario), prod.vUnTrib);
    Gerador.wCampo(L::vFrete, prod.vFrete);
    Gerador.wCampo(L::vSeg, prod.vSeg);
    Gerador.wCampo(L::vDesc, prod.vDesc);
    Gerador.wCampo(L::vOutro, prod.vOutro);
    if (versao >= 2.0) Gerador.wCampo(L::indTot, IndicadorTotalToStr(prod.IndTot));
    GerarDI(Index);
    GerarDetExport(Index);
    Gerador.wCampo(L::xPed, prod.xPed);
    Gerador.wCampo(L::nItemPed, SomenteDigitos(prod.nItemPed));
    Gerador.wCampo(L::nFCI, prod.nFCI);
    if (versao >= 4.0) GerarRastro(Index);
    GerarVeicProd(Index);
    GerarMed(Index);
    GerarArma(Index);
    GerarComb(Index);
    Gerador.wCampo(L::nRECOPI, prod.nRECOPI);
    if (Preenchido(prod.nRECOPI) && !NumeroRECOPIValido(prod.nRECOPI)) wInvalido(L::nRECOPI);
    Fechar(Gerador, L::Grupo);
}

// The replacement text stays in the model, so that what was written is what the model holds.
void TNFeW::GerarGTIN(const TCampoLayout& Campo, std::string& GTIN) {
    if (VersaoLayout() >= 4.0 && !Preenchido(GTIN)) GTIN = layout::prod::SemGTIN;
    Gerador.wCampo(Campo, GTIN);
    if (Preenchido(GTIN) && GTIN != layout::prod::SemGTIN) wInvalido(Campo, MensagemErroGTIN(GTIN));
}

void TNFeW::GerarImposto(int Index) {
    namespace L = layout::imposto;
    const TImposto& imposto = NFe.Det[Index].Imposto;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vTotTrib, imposto.vTotTrib);
    if (ItemDeServico(imposto)) {
        if (VersaoLayout() >= 3.0) GerarIPI(Index);
        GerarISSQN(Index);
    } else {
        GerarICMS(Index);
        GerarIPI(Index);
        GerarII(Index);
    }
    GerarPIS(Index);
    GerarPISST(Index);
    GerarCOFINS(Index);
    GerarCOFINSST(Index);
    if (imposto.ICMSUFDest.pICMSInterPart > 0) GerarICMSUFDest(Index);
    Fechar(Gerador, L::Grupo);
}

// Above layout 3.00 the service-list item alone makes a service item.
bool TNFeW::ItemDeServico(const TImposto& Imposto) const {
    return Imposto.ISSQN.cSitTrib != ISSQNcSitTribVazio || (VersaoLayout() > 3.0 && !Imposto.ISSQN.cListServ.empty());
}

bool TNFeW::CProdANVISAValido(const std::string& cProdANVISA) {
    return Utf8Length(cProdANVISA) != 6 || cProdANVISA == layout::med::Isento;
}

}  // namespace nfe
