#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/cte/pcteCTeR_regras.h"

namespace cte {

using namespace leitura;

namespace {

const Campo<TCompl> CamposCompl[] = {
    Txt("xCaracAd", &TCompl::xCaracAd), Txt("xCaracSer", &TCompl::xCaracSer), Txt("xEmi", &TCompl::xEmi),
    Txt("origCalc", &TCompl::origCalc), Txt("destCalc", &TCompl::destCalc),   Txt("xObs", &TCompl::xObs),
};

const Campo<TFluxo> CamposFluxo[] = {
    Txt("xOrig", &TFluxo::xOrig),
    Txt("xDest", &TFluxo::xDest),
    Txt("xRota", &TFluxo::xRota),
};

TpcteTipoDataPeriodo TipoPeriodo(TLeitor& Leitor) { return Codigo(StrToTipoDataPeriodoCTe, Texto(Leitor, "tpPer")); }

TpcteTipoHorarioIntervalo TipoHorario(TLeitor& Leitor) {
    return Codigo(StrToTipoHorarioIntervaloCTe, Texto(Leitor, "tpHor"));
}

TDateTime Hora(TLeitor& Leitor, const char* Tag) { return TextoParaHora(Texto(Leitor, Tag)); }

}  // namespace

void TCTeR::LerCompl() {
    if (Leitor.rExtrai(1, "compl").empty()) return;
    TCompl& compl_ = CTe.compl_;
    LerCampos(Leitor, compl_, CamposCompl);

    if (!Leitor.rExtrai(2, "fluxo").empty()) {
        LerCampos(Leitor, compl_.fluxo, CamposFluxo);
        LerLista(Leitor, 3, "pass", compl_.fluxo.pass,
                 [this](TPassCollectionItem& i) { i.xPass = Texto(Leitor, "xPass"); });
    }

    LerEntrega();
    LerObservacoes("ObsCont", compl_.ObsCont);
    LerObservacoes("ObsFisco", compl_.ObsFisco);
}

// The kinds follow the sub-groups found, in this order, whatever their codes say; a complement without a
// delivery forecast says that none was given.
void TCTeR::LerEntrega() {
    TEntrega& entrega = CTe.compl_.Entrega;
    entrega.TipoData = tdNaoInformado;
    entrega.TipoHora = thNaoInformado;
    if (Leitor.rExtrai(2, "Entrega").empty()) return;

    if (!Leitor.rExtrai(3, "semData").empty()) {
        entrega.TipoData = tdSemData;
        entrega.semData.tpPer = TipoPeriodo(Leitor);
    }
    if (!Leitor.rExtrai(3, "comData").empty()) {
        entrega.TipoData = tdNaData;
        entrega.comData.tpPer = TipoPeriodo(Leitor);
        entrega.comData.dProg = Data(Leitor, "dProg");
    }
    if (!Leitor.rExtrai(3, "noPeriodo").empty()) {
        entrega.TipoData = tdNoPeriodo;
        entrega.noPeriodo.tpPer = TipoPeriodo(Leitor);
        entrega.noPeriodo.dIni = Data(Leitor, "dIni");
        entrega.noPeriodo.dFim = Data(Leitor, "dFim");
    }
    if (!Leitor.rExtrai(3, "semHora").empty()) {
        entrega.TipoHora = thSemHorario;
        entrega.semHora.tpHor = TipoHorario(Leitor);
    }
    if (!Leitor.rExtrai(3, "comHora").empty()) {
        entrega.TipoHora = thNoHorario;
        entrega.comHora.tpHor = TipoHorario(Leitor);
        entrega.comHora.hProg = Hora(Leitor, "hProg");
    }
    if (!Leitor.rExtrai(3, "noInter").empty()) {
        entrega.TipoHora = thNoIntervalo;
        entrega.noInter.tpHor = TipoHorario(Leitor);
        entrega.noInter.hIni = Hora(Leitor, "hIni");
        entrega.noInter.hFim = Hora(Leitor, "hFim");
    }
}

// xTexto comes from the item's group. xCampo comes from the whole document text, as written (entities are
// not decoded): the n-th "<Tag xCampo=" marker found after the previous one, from its opening quote to the
// next quote of the document's kind. A marker that cannot be found gives an empty xCampo.
void TCTeR::LerObservacoes(const std::string& Tag, TObsContCollection& Lista) {
    const std::string marca = Tag + " xCampo=";
    const std::string& documento = Leitor.Arquivo;
    bool primeira = true;
    LerLista(Leitor, 2, Tag.c_str(), Lista, [&](TObsContCollectionItem& item) {
        size_t p = documento.find(marca, primeira ? 0 : PosicaoObservacao_ + 1);
        primeira = false;
        item.xCampo.clear();
        if (p != std::string::npos) {
            PosicaoObservacao_ = p;
            size_t inicio = p + marca.size() + 1;
            size_t fim = inicio <= documento.size() ? documento.find(Aspas_, inicio) : std::string::npos;
            if (fim != std::string::npos) item.xCampo = documento.substr(inicio, fim - inicio);
        } else {
            PosicaoObservacao_ = documento.size();
        }
        item.xTexto = Texto(Leitor, "xTexto");
    });
}

}  // namespace cte
