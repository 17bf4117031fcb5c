// The special groups of an NF-e product: NVE codes, import declarations with their additions, export details,
// batches, a new vehicle, medicines and weapons. Every list is written whole; its cap only alerts.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnNFeCampos_det.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

// The codes have no group around each of them, so a plain loop writes them instead of wLista. A
// code goes out before it is checked, so an invalid one is both written and reported.
void TNFeW::GerarNVE(int Index) {
    namespace L = layout::NVE;
    const TNVECollection& codigos = NFe.Det[Index].Prod.NVE;
    for (const auto& codigo : codigos) {
        Gerador.wCampo(L::NVE, codigo.NVE);
        if (!CodigoNVEValido(codigo.NVE)) wInvalido(L::NVE);
    }
    wMaximo(Gerador, L::Lista, codigos.Count());
}

void TNFeW::GerarDI(int Index) {
    namespace L = layout::DI;
    const bool desde300 = VersaoLayout() >= 3.0;
    // Position of the declaration being written. GerarAdi looks the declaration up again by index,
    // so this must advance exactly once per item, in list order: the first passes 0, the second 1.
    int d = 0;
    wLista(Gerador, L::Lista, NFe.Det[Index].Prod.DI, [&](const TDICollectionItem& di) {
        Gerador.wCampo(L::nDI, di.nDi);
        Gerador.wCampo(L::dDI, di.dDi);
        Gerador.wCampo(L::xLocDesemb, di.xLocDesemb);
        Gerador.wCampo(L::UFDesemb, di.UFDesemb);
        VerificarUF(L::UFDesemb, di.UFDesemb);
        Gerador.wCampo(L::dDesemb, di.dDesemb);
        if (desde300) {
            Gerador.wCampo(L::tpViaTransp, TipoViaTranspToStr(di.tpViaTransp));
            // The maritime freight surcharge is due on sea transport only, so there a zero is written too.
            Gerador.wCampo(layout::Ajustado(L::vAFRMM, di.tpViaTransp == tvMaritima ? 1 : 0), di.vAFRMM);
            Gerador.wCampo(L::tpIntermedio, TipoIntermedioToStr(di.tpIntermedio));
            Gerador.wCampo(L::CNPJ, di.CNPJ);
            Gerador.wCampo(L::UFTerceiro, di.UFTerceiro);
            // Unlike UFDesemb, the third party's state may be absent, so only a filled one is
            // checked.
            if (!di.UFTerceiro.empty()) VerificarUF(L::UFTerceiro, di.UFTerceiro);
        }
        Gerador.wCampo(L::cExportador, di.cExportador);
        GerarAdi(Index, d++);
    });
}

// Both indexes are zero-based, the product's first and the declaration's second, and are used as
// given; GerarDI counts the second one in its own loop.
void TNFeW::GerarAdi(int Index, int IndexDI) {
    namespace L = layout::adi;
    wLista(Gerador, L::Lista, NFe.Det[Index].Prod.DI[IndexDI].adi, [&](const TAdiCollectionItem& adi) {
        Gerador.wCampo(L::nAdicao, adi.nAdicao);
        Gerador.wCampo(L::nSeqAdic, adi.nSeqAdi);
        Gerador.wCampo(L::cFabricante, adi.cFabricante);
        Gerador.wCampo(L::vDescDI, adi.vDescDI);
        wDrawback(L::nDraw, adi.nDraw);
    });
}

void TNFeW::GerarDetExport(int Index) {
    namespace L = layout::detExport;
    wLista(Gerador, L::Lista, NFe.Det[Index].Prod.detExport, [&](const TdetExportCollectionItem& exportacao) {
        wDrawback(L::nDraw, exportacao.nDraw);
        // Without a registration or a key there is no exportInd, and qExport is dropped with it: a
        // quantity of 10 alone is not written. The return leaves only this item's callback, so
        // later items still follow.
        if (exportacao.nRE.empty() && exportacao.chNFe.empty()) return;
        Abrir(Gerador, L::exportInd);
        Gerador.wCampo(L::nRE, exportacao.nRE);
        if (!RegistroExportacaoValido(exportacao.nRE)) wInvalido(L::nRE);
        wChave(L::chNFe, exportacao.chNFe);
        Gerador.wCampo(L::qExport, exportacao.qExport);
        Fechar(Gerador, L::exportInd);
    });
}

// The layout is not tested here. Below 4.00 GerarMed writes batch number, quantity and dates
// inside each medicine; from 4.00 it leaves them out.
void TNFeW::GerarRastro(int Index) {
    namespace L = layout::rastro;
    wLista(Gerador, L::Lista, NFe.Det[Index].Prod.rastro, [&](const TRastroCollectionItem& lote) {
        Gerador.wCampo(L::nLote, lote.nLote);
        Gerador.wCampo(L::qLote, lote.qLote);
        Gerador.wCampo(L::dFab, lote.dFab);
        Gerador.wCampo(L::dVal, lote.dVal);
        Gerador.wCampo(L::cAgreg, lote.cAgreg);
    });
}

void TNFeW::GerarVeicProd(int Index) {
    namespace L = layout::veicProd;
    const TveicProd& v = NFe.Det[Index].Prod.veicProd;
    // The chassis alone decides whether the product has a vehicle; without it the other vehicle
    // data is not written.
    if (!Preenchido(v.chassi)) return;
    const bool desde200 = VersaoLayout() >= 2.0;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::tpOp, TipoOperacaoToStr(v.tpOP));
    Gerador.wCampo(L::chassi, v.chassi);
    Gerador.wCampo(L::cCor, v.cCor);
    Gerador.wCampo(L::xCor, v.xCor);
    Gerador.wCampo(L::pot, v.pot);
    // The same value goes out under one of two definitions: layout 1.10 sends Cilin through CM3
    // and CMT through CMKG, while 2.00 uses cilin and CMT.
    Gerador.wCampo(desde200 ? L::cilin : L::CM3, v.Cilin);
    Gerador.wCampo(L::pesoL, v.pesoL);
    Gerador.wCampo(L::pesoB, v.pesoB);
    Gerador.wCampo(L::nSerie, v.nSerie);
    Gerador.wCampo(L::tpComb, v.tpComb);
    Gerador.wCampo(L::nMotor, v.nMotor);
    Gerador.wCampo(desde200 ? L::CMT : L::CMKG, v.CMT);
    Gerador.wCampo(L::dist, v.dist);
    Gerador.wCampo(L::anoMod, v.anoMod);
    Gerador.wCampo(L::anoFab, v.anoFab);
    Gerador.wCampo(L::tpPint, v.tpPint);
    Gerador.wCampo(L::tpVeic, v.tpVeic);
    Gerador.wCampo(L::espVeic, v.espVeic);
    Gerador.wCampo(L::VIN, v.VIN);
    Gerador.wCampo(L::condVeic, CondicaoVeiculoToStr(v.condVeic));
    Gerador.wCampo(L::cMod, v.cMod);
    if (desde200) {
        Gerador.wCampo(L::cCorDENATRAN, v.cCorDENATRAN);
        Gerador.wCampo(L::lota, v.lota);
        Gerador.wCampo(L::tpRest, v.tpRest);
    }
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarMed(int Index) {
    namespace L = layout::med;
    const bool desde400 = VersaoLayout() >= 4.0;
    // The layout picks the list definition as well as the fields, so both must change together.
    // From 4.00 a medicine carries its ANVISA code and exemption reason, before that its batch
    // data; vPMC is common to both.
    wLista(Gerador, desde400 ? L::Lista400 : L::Lista, NFe.Det[Index].Prod.med, [&](const TmedCollectionItem& med) {
        if (desde400) {
            Gerador.wCampo(L::cProdANVISA, med.cProdANVISA);
            if (!CProdANVISAValido(med.cProdANVISA)) wInvalido(L::cProdANVISA, "Valor inválido.");
            Gerador.wCampo(L::xMotivoIsencao, med.xMotivoIsencao);
        } else {
            Gerador.wCampo(L::nLote, med.nLote);
            Gerador.wCampo(L::qLote, med.qLote);
            Gerador.wCampo(L::dFab, med.dFab);
            Gerador.wCampo(L::dVal, med.dVal);
        }
        Gerador.wCampo(L::vPMC, med.vPMC);
    });
}

void TNFeW::GerarArma(int Index) {
    namespace L = layout::arma;
    // Only tpArma is converted to text through a function; the other fields are passed just as the
    // model holds them.
    wLista(Gerador, L::Lista, NFe.Det[Index].Prod.arma, [&](const TarmaCollectionItem& arma) {
        Gerador.wCampo(L::tpArma, TipoArmaToStr(arma.tpArma));
        Gerador.wCampo(L::nSerie, arma.nSerie);
        Gerador.wCampo(L::nCano, arma.nCano);
        Gerador.wCampo(L::descr, arma.descr);
    });
}

// Serves both import additions and export details; Campo is a parameter so that the alert names
// the right group's element. A blank number is handed to the generator but not checked, and a
// filled one is written before its check.
void TNFeW::wDrawback(const TCampoLayout& Campo, const std::string& nDraw) {
    Gerador.wCampo(Campo, nDraw);
    if (Preenchido(nDraw) && !AtoDrawbackValido(nDraw)) wInvalido(Campo);
}

}  // namespace nfe
