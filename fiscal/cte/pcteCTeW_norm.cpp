// The normal CT-e content infCTeNorm of the CT-e writer: the order of everything inside it, the CT-e OS
// service and referenced documents, and the cargo. The carried and previous documents are in
// pcteCTeW_docs.cpp; insurance, billing, substitution and the other closing groups in pcteCTeW_seguro.cpp.
#include "fiscal/cte/pcteCTeCampos_norm.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {}  // namespace

void TCTeW::GerarInfCTeNorm() {
    namespace L = layout::infCTeNorm;
    const TIde& ide = CTe.ide;
    // Complement and annulment carry their own groups; only a normal or substitute CT-e has this content.
    if (ide.tpCTe != tcNormal && ide.tpCTe != tcSubstituto) return;

    // The two version tests differ on purpose: a version between 2.00 and 3.00 passes neither.
    const bool desde300 = Versao() >= 3.0;
    const bool layout200 = Versao() == 2.0;
    const bool servicoOS = ide.modelo == 67;
    const TInfCTeNorm& norm = CTe.infCTeNorm;

    Abrir(Gerador, L::Grupo);
    if (desde300 && servicoOS) {
        GerarInfServico();
        GerarInfDocRef();
        GerarSeg();
    } else {
        GerarInfCarga();
        // Intermediate redispatch and multimodal services carry no documents of their own.
        if (ide.tpServ != tsIntermediario && ide.tpServ != tsMultimodal) GerarInfDoc();
        if (norm.docAnt.emiDocAnt.Count() > 0) GerarDocAnt();
        if (layout200) GerarSeg();
    }

    // A CT-e OS has a modal block only for road transport of people or goods, never for valuables.
    if (!servicoOS || (ide.modal == mdRodoviario && ide.tpServ != tsTranspValores)) GerarInfModal();

    if (!servicoOS) {
        if (layout200) GerarPeri();
        GerarVeicNovos();
        GerarCobr();
        GerarInfCteSub();
        if (desde300 && Preenchido(norm.infGlobalizado.xObs)) GerarInfGlobalizado();
        if (desde300) GerarInfServVinc();
    } else {
        GerarInfCteSub();
        if (ide.tpServ == tsTranspValores) {
            Gerador.wCampo(L::refCTeCanc, SomenteDigitos(norm.refCTeCanc));
            wChave(L::refCTeCanc, norm.refCTeCanc, L::refCTeCancAlerta);
        }
        GerarCobr();
        GerarInfGTVe();
    }
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarInfServico() {
    namespace L = layout::infServico;
    const TinfServico& servico = CTe.infCTeNorm.infServico;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::xDescServ, servico.xDescServ);
    if (servico.qCarga > 0) {
        Abrir(Gerador, L::infQ);
        Gerador.wCampo(L::qCarga, servico.qCarga);
        Fechar(Gerador, L::infQ);
    }
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarInfDocRef() {
    namespace L = layout::infDocRef;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.infDocRef, [&](const auto& item) {
        // A BP-e key replaces the paper document's fields; blanks count as a key here and draw the empty alert.
        if (!item.chBPe.empty()) {
            Gerador.wCampo(L::chBPe, SomenteDigitos(item.chBPe));
        } else {
            Gerador.wCampo(L::nDoc, SomenteDigitos(item.nDoc));
            Gerador.wCampo(L::serie, item.serie);
            Gerador.wCampo(L::subserie, item.subserie);
            Gerador.wCampo(L::dEmi, item.dEmi);
            Gerador.wCampo(L::vDoc, item.vDoc);
        }
        wChave(L::chBPe, item.chBPe, L::chBPeAlerta);
    });
}

void TCTeW::GerarInfCarga() {
    namespace L = layout::infCarga;
    const TInfCarga& carga = CTe.infCTeNorm.infCarga;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vCarga, carga.vCarga);
    Gerador.wCampo(L::proPred, carga.proPred);
    Gerador.wCampo(L::xOutCat, carga.xOutCat);
    GerarInfQ();
    if (Versao() >= 3.0) Gerador.wCampo(L::vCargaAverb, carga.vCargaAverb);
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarInfQ() {
    namespace L = layout::infCarga;
    wLista(Gerador, L::infQ, CTe.infCTeNorm.infCarga.infQ, [&](const auto& item) {
        Gerador.wCampo(L::cUnid, UnidMedToStr(item.cUnid));
        Gerador.wCampo(L::tpMed, item.tpMed);
        Gerador.wCampo(L::qCarga, item.qCarga);
    });
}

}  // namespace cte
