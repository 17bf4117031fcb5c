#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/cte/pcteCTeCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace cte {

using namespace ::leitura;

namespace {

namespace C = layout::compl_;
const Campo<TCompl> CamposCompl[] = {
    Txt(C::xCaracAd, &TCompl::xCaracAd), Txt(C::xCaracSer, &TCompl::xCaracSer), Txt(C::xEmi, &TCompl::xEmi),
    Txt(C::origCalc, &TCompl::origCalc), Txt(C::destCalc, &TCompl::destCalc),   Txt(C::xObs, &TCompl::xObs),
};

namespace F = layout::fluxo;
const Campo<TFluxo> CamposFluxo[] = {
    Txt(F::xOrig, &TFluxo::xOrig),
    Txt(F::xDest, &TFluxo::xDest),
    Txt(F::xRota, &TFluxo::xRota),
};

// Every kind of date and of time carries its code under the same tag.
TpcteTipoDataPeriodo TipoPeriodo(TLeitor& Leitor) {
    return Codigo(StrToTipoDataPeriodoCTe, Texto(Leitor, layout::Entrega::semData_tpPer));
}

TpcteTipoHorarioIntervalo TipoHorario(TLeitor& Leitor) {
    return Codigo(StrToTipoHorarioIntervaloCTe, Texto(Leitor, layout::Entrega::semHora_tpHor));
}

TDateTime Hora(TLeitor& Leitor, const TCampoLayout& Campo) { return TextoParaHora(Texto(Leitor, Campo)); }

}  // namespace

void TCTeR::LerCompl() {
    // A document without a delivery forecast says that none was given, whether it has a complement or not:
    // otherwise the model's defaults would write a forecast the document never had.
    CTe.compl_.Entrega.TipoData = tdNaoInformado;
    CTe.compl_.Entrega.TipoHora = thNaoInformado;
    if (Leitor.rExtrai(1, C::Grupo).empty()) return;
    TCompl& compl_ = CTe.compl_;
    LerCampos(Leitor, compl_, CamposCompl);

    if (!Leitor.rExtrai(2, F::Grupo).empty()) {
        LerCampos(Leitor, compl_.fluxo, CamposFluxo);
        LerLista(Leitor, 3, F::pass, compl_.fluxo.pass,
                 [this](TPassCollectionItem& i) { i.xPass = Texto(Leitor, F::xPass); });
    }

    LerEntrega();
    LerObservacoes(layout::ObsCont::Lista, layout::ObsCont::xTexto, compl_.ObsCont);
    LerObservacoes(layout::ObsFisco::Lista, layout::ObsFisco::xTexto, compl_.ObsFisco);
}

// The kinds follow the sub-groups found, in this order, whatever their codes say.
void TCTeR::LerEntrega() {
    namespace L = layout::Entrega;
    TEntrega& entrega = CTe.compl_.Entrega;
    if (Leitor.rExtrai(2, L::Grupo).empty()) return;

    if (!Leitor.rExtrai(3, L::semData).empty()) {
        entrega.TipoData = tdSemData;
        entrega.semData.tpPer = TipoPeriodo(Leitor);
    }
    if (!Leitor.rExtrai(3, L::comData).empty()) {
        entrega.TipoData = tdNaData;
        entrega.comData.tpPer = TipoPeriodo(Leitor);
        entrega.comData.dProg = Data(Leitor, L::dProg);
    }
    if (!Leitor.rExtrai(3, L::noPeriodo).empty()) {
        entrega.TipoData = tdNoPeriodo;
        entrega.noPeriodo.tpPer = TipoPeriodo(Leitor);
        entrega.noPeriodo.dIni = Data(Leitor, L::dIni);
        entrega.noPeriodo.dFim = Data(Leitor, L::dFim);
    }
    if (!Leitor.rExtrai(3, L::semHora).empty()) {
        entrega.TipoHora = thSemHorario;
        entrega.semHora.tpHor = TipoHorario(Leitor);
    }
    if (!Leitor.rExtrai(3, L::comHora).empty()) {
        entrega.TipoHora = thNoHorario;
        entrega.comHora.tpHor = TipoHorario(Leitor);
        entrega.comHora.hProg = Hora(Leitor, L::hProg);
    }
    if (!Leitor.rExtrai(3, L::noInter).empty()) {
        entrega.TipoHora = thNoIntervalo;
        entrega.noInter.tpHor = TipoHorario(Leitor);
        entrega.noInter.hIni = Hora(Leitor, L::hIni);
        entrega.noInter.hFim = Hora(Leitor, L::hFim);
    }
}

// Both come from the item's own group, each read once: xCampo is an attribute of the item, decoded like every
// attribute value, so that writing it again gives the same text.
void TCTeR::LerObservacoes(const TListaLayout& Lista, const TCampoLayout& xTexto, TObsContCollection& Itens) {
    LerLista(Leitor, 2, Lista, Itens, [&](TObsContCollectionItem& item) {
        item.xCampo = Leitor.rAtributo("xCampo", Lista.Grupo.TAG).ToString();
        item.xTexto = Texto(Leitor, xTexto);
    });
}

}  // namespace cte
