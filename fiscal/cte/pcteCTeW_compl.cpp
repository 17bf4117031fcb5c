// The complement group compl of the CT-e writer: flow, delivery schedule and the observation lists.
#include "fiscal/cte/pcteCTeW.h"

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/xml/GeradorLayout.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Any entry in pass counts, even one whose xPass is blank. GerarCompl and GerarFluxo both ask this
// function, so the decision to open compl and the decision to write the flow inside it cannot
// drift apart.
bool FluxoPresente(const TFluxo& fluxo) {
    return Preenchido(fluxo.xOrig) || Preenchido(fluxo.xDest) || Preenchido(fluxo.xRota) || fluxo.pass.Count() > 0;
}

// Both kinds are required: a delivery with tdNaData but thNaoInformado counts as not informed, and
// its date is then left out of the document too.
bool EntregaInformada(const TEntrega& entrega) {
    return entrega.TipoData != tdNaoInformado && entrega.TipoHora != thNaoInformado;
}

// The layout's hh:mm:ss, fixed: a process's regional time format must not change the document.
std::string Hora(TDateTime Valor) { return FormatDateTime("hh:nn:ss", Valor); }

// The observation's field name goes into an attribute: escaped like any written text, accents kept.
std::string AtributoXCampo(const std::string& xCampo) {
    return "xCampo=\"" + PrepararTextoXML(false, xCampo, false, false) + "\"";
}

}  // namespace

// Works in two passes: it first finds out whether anything would be written for this model, then
// opens the group and writes the fields in layout order. Model 64 gets neither flow nor delivery.
void TCTeW::GerarCompl() {
    namespace L = layout::compl_;
    const TCompl& c = CTe.compl_;
    const int32_t modelo = CTe.ide.modelo;

    // This test has to mirror the writing below. A field added there but not here would be lost
    // whenever it is the only one filled, because the group would never be opened.
    bool presente = Preenchido(c.xCaracAd) || Preenchido(c.xCaracSer) || Preenchido(c.xEmi) || Preenchido(c.xObs) ||
                    c.ObsCont.Count() > 0 || c.ObsFisco.Count() > 0;
    // On model 64 a filled flow alone does not open the group, since the flow is not written for
    // that model and compl would stay empty.
    if (modelo != 64) presente = presente || FluxoPresente(c.fluxo);
    if (Modelo57())
        presente = presente || EntregaInformada(c.Entrega) || Preenchido(c.origCalc) || Preenchido(c.destCalc);
    if (!presente) return;

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::xCaracAd, c.xCaracAd);
    Gerador.wCampo(L::xCaracSer, c.xCaracSer);
    Gerador.wCampo(L::xEmi, c.xEmi);
    if (modelo != 64) GerarFluxo();
    if (Modelo57()) {
        // GerarEntrega opens its group without testing anything, so the test must stand here;
        // GerarFluxo above tests for itself.
        if (EntregaInformada(c.Entrega)) GerarEntrega();
        Gerador.wCampo(L::origCalc, c.origCalc);
        Gerador.wCampo(L::destCalc, c.destCalc);
    }
    Gerador.wCampo(L::xObs, c.xObs);
    GerarObsCont();
    GerarObsFisco();
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarFluxo() {
    namespace L = layout::fluxo;
    const TFluxo& fluxo = CTe.compl_.fluxo;
    // Needed although GerarCompl asked already: compl may have been opened for another field, such
    // as xObs, while the flow is empty.
    if (!FluxoPresente(fluxo)) return;

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::xOrig, fluxo.xOrig);
    wLista(Gerador, L::pass, fluxo.pass, [&](const auto& item) { Gerador.wCampo(L::xPass, item.xPass); });
    Gerador.wCampo(L::xDest, fluxo.xDest);
    Gerador.wCampo(L::xRota, fluxo.xRota);
    Fechar(Gerador, L::Grupo);
}

// Writes one date group and then one time group, chosen independently of each other: tdAteData
// with thNoIntervalo gives comData followed by noInter.
void TCTeW::GerarEntrega() {
    namespace L = layout::Entrega;
    const TEntrega& e = CTe.compl_.Entrega;
    Abrir(Gerador, L::Grupo);
    switch (e.TipoData) {
        case tdSemData:
            Abrir(Gerador, L::semData);
            Gerador.wCampo(L::semData_tpPer, TipoDataPeriodoCTeToStr(e.semData.tpPer));
            Fechar(Gerador, L::semData);
            break;
        // The three kinds share one group with a single date. What tells them apart in the
        // document is tpPer, read from comData and not from TipoData, so whoever fills the model
        // must keep the two in agreement.
        case tdNaData:
        case tdAteData:
        case tdApartirData:
            Abrir(Gerador, L::comData);
            Gerador.wCampo(L::comData_tpPer, TipoDataPeriodoCTeToStr(e.comData.tpPer));
            Gerador.wCampo(L::dProg, e.comData.dProg);
            Fechar(Gerador, L::comData);
            break;
        case tdNoPeriodo:
            Abrir(Gerador, L::noPeriodo);
            Gerador.wCampo(L::noPeriodo_tpPer, TipoDataPeriodoCTeToStr(e.noPeriodo.tpPer));
            Gerador.wCampo(L::dIni, e.noPeriodo.dIni);
            Gerador.wCampo(L::dFim, e.noPeriodo.dFim);
            Fechar(Gerador, L::noPeriodo);
            break;
        // GerarCompl calls this method only with both kinds informed, so this case and
        // thNaoInformado below are not reached from there.
        case tdNaoInformado:
            break;
    }
    switch (e.TipoHora) {
        case thSemHorario:
            Abrir(Gerador, L::semHora);
            Gerador.wCampo(L::semHora_tpHor, TipoHorarioIntervaloCTeToStr(e.semHora.tpHor));
            Fechar(Gerador, L::semHora);
            break;
        // As with the dates, comHora.tpHor carries the difference between at, until and from the
        // hour.
        case thNoHorario:
        case thAteHorario:
        case thApartirHorario:
            Abrir(Gerador, L::comHora);
            Gerador.wCampo(L::comHora_tpHor, TipoHorarioIntervaloCTeToStr(e.comHora.tpHor));
            Gerador.wCampo(L::hProg, Hora(e.comHora.hProg));
            Fechar(Gerador, L::comHora);
            break;
        case thNoIntervalo:
            Abrir(Gerador, L::noInter);
            Gerador.wCampo(L::noInter_tpHor, TipoHorarioIntervaloCTeToStr(e.noInter.tpHor));
            Gerador.wCampo(L::hIni, Hora(e.noInter.hIni));
            Gerador.wCampo(L::hFim, Hora(e.noInter.hFim));
            Fechar(Gerador, L::noInter);
            break;
        case thNaoInformado:
            break;
    }
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarObsCont() { GerarObservacoes(layout::ObsCont::Lista, layout::ObsCont::xTexto, CTe.compl_.ObsCont); }

void TCTeW::GerarObsFisco() {
    GerarObservacoes(layout::ObsFisco::Lista, layout::ObsFisco::xTexto, CTe.compl_.ObsFisco);
}

// Each observation's group carries its field name as an attribute, so the group is opened here.
void TCTeW::GerarObservacoes(const TListaLayout& Lista, const TCampoLayout& xTexto, const TObsContCollection& Itens) {
    for (const auto& item : Itens) {
        // The attribute is joined to the tag name in the opening text only; the group is closed by
        // its plain layout row, because an XML end tag takes no attributes.
        Gerador.wGrupo(std::string(Lista.Grupo.TAG) + " " + AtributoXCampo(item.xCampo), Lista.Grupo.ID);
        Gerador.wCampo(xTexto, item.xTexto);
        Fechar(Gerador, Lista.Grupo);
    }
    // The count is handed over after the loop, so items beyond the maximum have already been
    // written; nothing is cut from the list here.
    wMaximo(Gerador, Lista, Itens.Count());
}

}  // namespace cte
