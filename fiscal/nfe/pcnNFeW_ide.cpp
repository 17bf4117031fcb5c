// The identification group ide of the NF-e writer with its referenced documents.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {
// Writes the ide group and, inside it, the documents the note refers to. GerarIde sends the fields
// in document order, with the layout version choosing which ones exist, and calls GerarNFref at
// one of two places; that method walks the references and writes a key itself or passes the data
// to the routine for its kind. Where a value is checked with wInvalido, the field goes out first
// and the error is reported after it, so a bad value does not stop the group.
const std::string MsgPeriodo = "Periodo inválido";
const std::string MsgModelo = "Modelo de documento inválido";
}  // namespace

void TNFeW::GerarIde() {
    namespace L = layout::ide;
    const TIde& ide = NFe.Ide;
    const bool desde300 = VersaoLayout() >= 3.0;

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::cUF, ide.cUF);
    if (!CodigoUFValido(ide.cUF)) wInvalido(L::cUF);
    // Derived from the access key, so infNFe.ID must be filled before this group is written.
    Gerador.wCampo(L::cNF, CodigoNumericoDaChave(NFe.infNFe.ID));
    Gerador.wCampo(L::natOp, ide.natOp);
    if (VersaoLayout() < 4.0) Gerador.wCampo(L::indPag, IndicadorPagamentoToStr(ide.indPag));
    Gerador.wCampo(L::mod, ide.modelo);
    Gerador.wCampo(L::serie, ide.serie);
    Gerador.wCampo(L::nNF, ide.nNF);
    if (desde300) {
        Gerador.wCampo(L::dhEmi, DataHoraTexto(L::dhEmi, ide.dEmi));
        // From layout 3.0 a missing exit date leaves the tag out here; below it dSaiEnt is passed
        // on even when zero, and the hour alone depends on the date.
        if (Modelo55() && ide.dSaiEnt != 0) Gerador.wCampo(L::dhSaiEnt, DataHoraTexto(L::dhSaiEnt, ide.dSaiEnt));
    } else {
        Gerador.wCampo(L::dEmi, ide.dEmi);
        Gerador.wCampo(L::dSaiEnt, ide.dSaiEnt);
        if (ide.dSaiEnt > 0) Gerador.wCampo(L::hSaiEnt, ide.hSaiEnt);
    }
    Gerador.wCampo(L::tpNF, TipoNFeToStr(ide.tpNF));
    if (desde300) Gerador.wCampo(L::idDest, DestinoOperacaoToStr(ide.idDest));
    Gerador.wCampo(L::cMunFG, ide.cMunFG);
    VerificarMunicipio(L::cMunFG, ide.cMunFG);
    // Below layout 3.0 the references stand between cMunFG and tpImp; from 3.0 they follow the
    // contingency fields. The two conditions exclude each other, so the list is written once.
    if (!desde300) GerarNFref();
    // The fields after the references belong to ide's own TXT record.
    Gerador.IDNivel = L::Grupo.ID;
    Gerador.wCampo(L::tpImp, TipoImpressaoToStr(ide.tpImp));
    Gerador.wCampo(L::tpEmis, TipoEmissaoToStr(ide.tpEmis));
    Gerador.wCampo(L::cDV, ide.cDV);
    Gerador.wCampo(L::tpAmb, TipoAmbienteToStr(ide.tpAmb));
    Gerador.wCampo(L::finNFe, FinalidadeNFeToStr(ide.finNFe));
    if (desde300) {
        Gerador.wCampo(L::indFinal, ConsumidorFinalToStr(ide.indFinal));
        Gerador.wCampo(L::indPres, PresencaCompradorToStr(ide.indPres));
    }
    if (VersaoLayout() >= 4.0) Gerador.wCampo(L::indIntermed, IndIntermedToStr(ide.indIntermed));
    Gerador.wCampo(L::procEmi, ProcessoEmissaoToStr(ide.procEmi));
    Gerador.wCampo(L::verProc, ide.verProc);
    // Either value opens the pair: a justification without a date still brings both fields.
    if (ide.dhCont > 0 || !ide.xJust.empty()) {
        // A zero date still goes out, as the text of the zero date.
        const TCampoLayout dhCont = desde300 ? L::dhCont : layout::Ajustado(L::dhCont, 19, 19, 1);
        Gerador.wCampo(dhCont, DataHoraTexto(dhCont, ide.dhCont));
        Gerador.wCampo(L::xJust, ide.xJust);
    }
    if (desde300) GerarNFref();
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarNFref() {
    namespace R = layout::NFref;
    // The five tests are independent, not a choice: an item with refNFe and refCTe both filled
    // writes two references. A number of zero or an empty text means that kind is absent.
    wLista(Gerador, R::Lista, NFe.Ide.NFref, [&](const TNFrefCollectionItem& Ref) {
        if (!Ref.refNFe.empty()) wChave(R::refNFe, Ref.refNFe);
        if (Ref.RefNF.nNF > 0) GerarRefNF(Ref.RefNF);
        if (Ref.RefNFP.nNF > 0) GerarRefNFP(Ref.RefNFP);
        if (!Ref.refCTe.empty()) wChave(R::refCTe, Ref.refCTe);
        if (!Ref.RefECF.nCOO.empty()) GerarRefECF(Ref.RefECF);
    });
}

void TNFeW::GerarRefNF(const TRefNF& Ref) {
    namespace L = layout::NFref::refNF;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::cUF, Ref.cUF);
    if (!CodigoUFValido(Ref.cUF)) wInvalido(L::cUF);
    Gerador.wCampo(L::AAMM, Ref.AAMM);
    if (!AnoMesValido(Ref.AAMM)) wInvalido(L::AAMM, MsgPeriodo);
    // The CNPJ row's ID fills both positions because this reference holds no CPF; GerarRefNFP
    // passes two IDs, as its field may hold either.
    Gerador.wCampoCNPJCPF(L::CNPJ.ID, L::CNPJ.ID, Ref.CNPJ, true, true);
    Gerador.wCampo(L::mod, Ref.modelo);
    // The accepted models depend on the layout version, so the same reference can pass in one
    // layout and be reported in another.
    if (!ModeloNFReferenciadaValido(Ref.modelo, VersaoLayout())) wInvalido(L::mod, MsgModelo);
    Gerador.wCampo(L::serie, Ref.serie);
    Gerador.wCampo(L::nNF, Ref.nNF);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarRefNFP(const TRefNFP& Ref) {
    namespace L = layout::NFref::refNFP;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::cUF, Ref.cUF);
    if (!CodigoUFValido(Ref.cUF)) wInvalido(L::cUF);
    Gerador.wCampo(L::AAMM, Ref.AAMM);
    if (!AnoMesValido(Ref.AAMM)) wInvalido(L::AAMM, MsgPeriodo);
    Gerador.wCampoCNPJCPF(L::CNPJ.ID, L::CPF.ID, Ref.CNPJCPF, true, true);
    Gerador.wCampo(L::IE, Ref.IE);
    Gerador.wCampo(L::mod, Ref.modelo);
    Gerador.wCampo(L::serie, Ref.serie);
    Gerador.wCampo(L::nNF, Ref.nNF);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarRefECF(const TRefECF& Ref) {
    namespace L = layout::NFref::refECF;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::mod, ECFModRefToStr(Ref.modelo));
    Gerador.wCampo(L::nECF, Ref.nECF);
    Gerador.wCampo(L::nCOO, Ref.nCOO);
    Fechar(Gerador, L::Grupo);
}

}  // namespace nfe
