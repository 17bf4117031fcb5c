// The identification group ide of the CT-e writer, with the payer indicator and the CT-e OS route states.
#include "fiscal/cte/pcteCTeW.h"

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// The same row with another occurrence (the CT-e OS writes its start and end municipalities as optional).
TCampoLayout ComOcorrencia(const TCampoLayout& Campo, int16_t Ocorrencias) {
    // Works on a copy, so the layout row that other documents use keeps its own occurrence.
    TCampoLayout r = Campo;
    r.ocorrencias = Ocorrencias;
    return r;
}

}  // namespace

// Writes the fields in the order of the layout, which is why conditions on version and model recur
// along the method instead of being gathered in one place. Invalid values are still written, and
// the check after each one reports them.
void TCTeW::GerarIde() {
    namespace L = layout::ide;
    const TIde& ide = CTe.ide;
    const int32_t modelo = ide.modelo;
    const bool versao3 = Versao() >= 3.0;

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::cUF, ide.cUF);
    if (!CodigoUFValido(ide.cUF)) wInvalido(L::cUF);
    // The code is taken from the access key in infCTe.Id, so the Id must be set before this runs.
    // It is padded to eight digits: 1234 becomes 00001234.
    Gerador.wCampo(L::cCT, NumeroComZeros(CodigoNumericoDaChave(CTe.infCTe.Id), 8));
    Gerador.wCampo(L::CFOP, ide.CFOP);
    Gerador.wCampo(L::natOp, ide.natOp);
    if (Versao() == 2.0) Gerador.wCampo(L::forPag, FormaPagamentoCTeToStr(ide.forPag));
    Gerador.wCampo(L::mod, modelo);
    Gerador.wCampo(L::serie, ide.serie);
    Gerador.wCampo(L::nCT, ide.nCT);
    if (versao3)
        Gerador.wCampo(L::dhEmi, DataHoraComFuso(L::dhEmi, ide.dhEmi));
    else
        Gerador.wCampo(L::dhEmiV200, ide.dhEmi);
    Gerador.wCampo(L::tpImp, TipoImpressaoToStr(ide.tpImp));
    Gerador.wCampo(L::tpEmis, TipoEmissaoToStr(ide.tpEmis));
    Gerador.wCampo(L::cDV, ide.cDV);
    Gerador.wCampo(L::tpAmb, TipoAmbienteToStr(ide.tpAmb));
    Gerador.wCampo(L::tpCTe, TipoCTeToStr(ide.tpCTe));
    if (modelo != 64) Gerador.wCampo(L::procEmi, ProcessoEmissaoToStr(ide.procEmi));
    Gerador.wCampo(L::verProc, ide.verProc);
    // Only yes is written; no is expressed by leaving the field out.
    if (versao3 && Modelo57() && ide.indGlobalizado == tiSim) Gerador.wCampo(L::indGlobalizado, "1");
    if (!versao3) {
        Gerador.wCampo(L::refCTE, SomenteDigitos(ide.refCTe));
        wChave(L::refCTE, ide.refCTe, L::refCTE.Descricao);
    }
    Gerador.wCampo(L::cMunEnv, ide.cMunEnv);
    if (!MunicipioValido(ide.cMunEnv)) wInvalido(L::cMunEnv);
    Gerador.wCampo(L::xMunEnv, ide.xMunEnv);
    Gerador.wCampo(L::UFEnv, ide.UFEnv);
    if (!UFValida(ide.UFEnv)) wInvalido(L::UFEnv);
    Gerador.wCampo(L::modal, ModalToStr(ide.modal));
    Gerador.wCampo(L::tpServ, TipoServicoCTeToStr(ide.tpServ));
    // indIEToma has two places: here for model 67, and after the pick-up fields for the other
    // models. The two conditions exclude each other, so it is written at most once.
    if (modelo == 67 && versao3) Gerador.wCampo(L::indIEToma, IndIEDestToStr(ide.indIEToma));

    if (modelo != 64) {
        // Required and checked on a CT-e; optional and unchecked on a CT-e OS.
        const int16_t ocorrencias = Modelo57() ? 1 : 0;
        // The occurrence passed in is 1 for a CT-e and 0 otherwise, so an empty start municipality
        // is an omission in the first case and allowed in the second. The validity checks follow
        // the same split.
        Gerador.wCampo(ComOcorrencia(L::cMunIni, ocorrencias), ide.cMunIni);
        if (Modelo57() && !MunicipioValido(ide.cMunIni)) wInvalido(L::cMunIni);
        Gerador.wCampo(ComOcorrencia(L::xMunIni, ocorrencias), ide.xMunIni);
        Gerador.wCampo(ComOcorrencia(L::UFIni, ocorrencias), ide.UFIni);
        if (Modelo57() && !UFValida(ide.UFIni)) wInvalido(L::UFIni);
        Gerador.wCampo(ComOcorrencia(L::cMunFim, ocorrencias), ide.cMunFim);
        if (Modelo57() && !MunicipioValido(ide.cMunFim)) wInvalido(L::cMunFim);
        Gerador.wCampo(ComOcorrencia(L::xMunFim, ocorrencias), ide.xMunFim);
        Gerador.wCampo(ComOcorrencia(L::UFFim, ocorrencias), ide.UFFim);
        if (Modelo57() && !UFValida(ide.UFFim)) wInvalido(L::UFFim);
    }
    if (Modelo57()) {
        Gerador.wCampo(L::retira, RetiraCTeToStr(ide.retira));
        Gerador.wCampo(L::xDetRetira, ide.xDetRetira);
    }
    if (versao3 && modelo != 67) Gerador.wCampo(L::indIEToma, IndIEDestToStr(ide.indIEToma));
    if (modelo == 64) {
        Gerador.wCampo(L::dhSaidaOrig, DataHoraComFuso(L::dhSaidaOrig, ide.dhSaidaOrig));
        Gerador.wCampo(L::dhChegadaDest, DataHoraComFuso(L::dhChegadaDest, ide.dhChegadaDest));
    }

    // A CT-e OS lists the states of its route here and gets no payer indicator; the other models
    // get the payer and no route.
    if (modelo == 67) {
        GerarInfPercurso();
    } else {
        GerarToma03();
        GerarToma4();
    }

    // The contingency time and its reason depend on the emission type alone: with any other tpEmis
    // they are left out even if filled in the model.
    if (ide.tpEmis == teFSDA) {
        if (versao3)
            Gerador.wCampo(L::dhCont, DataHoraComFuso(L::dhCont, ide.dhCont));
        else
            Gerador.wCampo(L::dhContV200, ide.dhCont);
        Gerador.wCampo(L::xJust, ide.xJust);
    }
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarToma03() {
    // The name in toma4 decides: once it is filled, the payer is not one of the parties toma03 can
    // point to. Other toma4 data without a name still leads to toma03 being written.
    if (Preenchido(CTe.ide.toma4.xNome)) return;
    namespace L = layout::toma03;
    // Below 3.00 the model does not matter. From 3.00 the last choice serves model 64, because
    // GerarIde does not call this method for model 67.
    const TGrupoLayout& grupo = Versao() < 3.0 ? L::GrupoV200 : Modelo57() ? L::Grupo : L::GrupoGTVe;
    Abrir(Gerador, grupo);
    Gerador.wCampo(L::toma, TomadorCTeToStr(CTe.ide.toma03.Toma));
    Fechar(Gerador, grupo);
}

// Called for model 67 only; writes one group per state, in the order the list holds them.
void TCTeW::GerarInfPercurso() {
    namespace L = layout::infPercurso;
    wLista(Gerador, L::Lista, CTe.ide.infPercurso, [&](const auto& item) { Gerador.wCampo(L::UFPer, item.UFPer); });
}

}  // namespace cte
