// The road modal of the MDF-e writer: at layout 1.00 the carrier's registration, operation code and toll
// vouchers under rodo itself; at 3.00 the transport-agency group infANTT (operation codes, toll vouchers,
// contracting parties, freight payments) and the vehicle's seals. The vehicles are alike in both.
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/mdfe/pmdfePagamento.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace L = layout::rodo;

namespace {

inline const std::string Isento = "ISENTO";

// A CNPJ or CPF, or the identification of a foreign party when there is one.
template <class Parte>
void wDocumentoOuEstrangeiro(TGerador& G, const TCampoLayout& Estrangeiro, const char* IdCNPJ, const char* IdCPF,
                             const Parte& P) {
    if (!P.idEstrangeiro.empty())
        G.wCampo(Estrangeiro, P.idEstrangeiro);
    else
        wCampoCNPJCPFAlfanumerico(G, IdCNPJ, IdCPF, P.CNPJCPF, true, true);
}

}  // namespace

void TMDFeW::GerarInfModal() {
    Gerador.wGrupo(
        std::string(layout::infModal.TAG) + " versaoModal=\"" + VersaoModalMDFeToStr(VersaoDF, MDFe.Ide.modal) + "\"",
        layout::infModal.ID);
    switch (MDFe.Ide.modal) {
        case moRodoviario:
            GerarRodo();
            break;
        case moAereo:
            GerarAereo();
            break;
        case moAquaviario:
            GerarAquav();
            break;
        case moFerroviario:
            GerarFerrov();
            break;
    }
    Fechar(Gerador, layout::infModal);
}

void TMDFeW::GerarRodo() {
    const Trodo& rodo = MDFe.rodo;
    Abrir(Gerador, L::Grupo);
    if (Layout300()) {
        GerarInfANTT();
    } else {
        Gerador.wCampo(L::RNTRC, SomenteDigitos(rodo.RNTRC));
        Gerador.wCampo(L::CIOT, rodo.CIOT);
    }
    GerarVeicTracao();
    GerarVeicReboque();
    if (!Layout300()) GerarValePed(rodo.valePed);
    Gerador.wCampo(L::codAgPorto, rodo.codAgPorto);
    if (Layout300())
        wLista(Gerador, L::lacRodo, rodo.lacRodo, [&](const auto& item) { Gerador.wCampo(L::nLacre, item.nLacre); });
    Fechar(Gerador, L::Grupo);
}

void TMDFeW::GerarInfANTT() {
    const TinfANTT& antt = MDFe.rodo.infANTT;
    if (antt.RNTRC.empty() && antt.infCIOT.Empty() && antt.valePed.disp.Empty() && antt.infContratante.Empty() &&
        antt.infPag.Empty())
        return;
    Abrir(Gerador, L::infANTT);
    Gerador.wCampo(L::RNTRC, SomenteDigitos(antt.RNTRC));
    wLista(Gerador, L::infCIOT, antt.infCIOT, [&](const auto& item) {
        Gerador.wCampo(L::CIOTItem, item.CIOT);
        wCampoCNPJCPFAlfanumerico(Gerador, L::IdCNPJCIOT, L::IdCPFCIOT, item.CNPJCPF, true, true);
    });
    GerarValePed(antt.valePed);
    GerarInfContratante();
    GerarInfPag();
    Fechar(Gerador, L::infANTT);
}

void TMDFeW::GerarValePed(const TvalePed& ValePed) {
    if (ValePed.disp.Empty()) return;
    Abrir(Gerador, L::valePed);
    wLista(Gerador, L::disp, ValePed.disp, [&](const auto& item) {
        Gerador.wCampo(L::CNPJForn, item.CNPJForn);
        // At 3.00 a payer that is no company is written as a CPF.
        if (!Layout300() || item.CNPJPg.size() == 14)
            Gerador.wCampo(L::CNPJPg, item.CNPJPg);
        else
            Gerador.wCampo(L::CPFPg, item.CNPJPg);
        Gerador.wCampo(L::nCompra, item.nCompra);
        if (!Layout300()) return;
        Gerador.wCampo(L::vValePed, item.vValePed);
        Gerador.wCampo(L::tpValePed, TpValePedToStr(item.tpValePed));
    });
    if (Layout300()) Gerador.wCampo(L::categCombVeic, CategCombVeicToStr(ValePed.categCombVeic));
    Fechar(Gerador, L::valePed);
}

void TMDFeW::GerarInfContratante() {
    wLista(Gerador, L::infContratante, MDFe.rodo.infANTT.infContratante, [&](const auto& item) {
        Gerador.wCampo(L::xNomeContratante, item.xNome);
        wDocumentoOuEstrangeiro(Gerador, L::idEstrangeiroContratante, L::IdCNPJContratante, L::IdCPFContratante, item);
        const TinfContrato& contrato = item.infContrato;
        if (contrato.NroContrato.empty() || contrato.vContratoGlobal == 0) return;
        Abrir(Gerador, L::infContrato);
        Gerador.wCampo(L::NroContrato, contrato.NroContrato);
        Gerador.wCampo(L::vContratoGlobal, contrato.vContratoGlobal);
        Fechar(Gerador, L::infContrato);
    });
}

void TMDFeW::GerarInfPag() {
    wLista(Gerador, L::infPag, MDFe.rodo.infANTT.infPag, [&](const auto& item) { wPagamento(Gerador, item, true); });
}

void TMDFeW::GerarVeicTracao() {
    const TveicTracao& veic = MDFe.rodo.veicTracao;
    Abrir(Gerador, L::veicTracao);
    Gerador.wCampo(L::cInt, veic.cInt);
    Gerador.wCampo(L::placa, veic.placa);
    Gerador.wCampo(L::RENAVAM, veic.RENAVAM);
    Gerador.wCampo(L::tara, veic.tara);
    Gerador.wCampo(L::capKG, veic.capKG);
    Gerador.wCampo(L::capM3, veic.capM3);
    GerarProp(L::propTracao, veic.prop);
    wLista(Gerador, L::condutor, veic.condutor, [&](const auto& item) {
        Gerador.wCampo(L::xNomeCondutor, item.xNome);
        Gerador.wCampo(L::CPFCondutor, item.CPF);
    });
    Gerador.wCampo(L::tpRod, TipoRodadoToStr(veic.tpRod));
    Gerador.wCampo(L::tpCar, TipoCarroceriaToStr(veic.tpCar));
    Gerador.wCampo(L::UF, veic.UF);
    if (!veic.UF.empty() && !UFValida(veic.UF)) wInvalido(L::UF.ID, "UF", "Sigla da UF");
    Fechar(Gerador, L::veicTracao);
}

void TMDFeW::GerarVeicReboque() {
    wLista(Gerador, L::veicReboque, MDFe.rodo.veicReboque, [&](const auto& item) {
        Gerador.wCampo(L::cIntReboque, item.cInt);
        Gerador.wCampo(L::placaReboque, item.placa);
        Gerador.wCampo(L::RENAVAMReboque, item.RENAVAM);
        Gerador.wCampo(L::taraReboque, item.tara);
        Gerador.wCampo(L::capKGReboque, item.capKG);
        Gerador.wCampo(L::capM3Reboque, item.capM3);
        GerarProp(L::propReboque, item.prop);
        Gerador.wCampo(L::tpCarReboque, TipoCarroceriaToStr(item.tpCar));
        Gerador.wCampo(L::UFReboque, item.UF);
        if (!item.UF.empty() && !UFValida(item.UF)) wInvalido(L::UFReboque.ID, "UF", "Sigla da UF");
    });
}

// The owner of a vehicle that is not the issuer's, when one is named. Its registration is "ISENTO" as typed
// (upper case), or else its digits; an empty one is an empty element without alert.
void TMDFeW::GerarProp(const layout::rodo::TCamposProp& Campos, const Tprop& Prop) {
    if (!Preenchido(Prop.CNPJCPF) && !Preenchido(Prop.RNTRC) && !Preenchido(Prop.xNome)) return;
    Abrir(Gerador, Campos.Grupo);
    wCampoCNPJCPFAlfanumerico(Gerador, Campos.IdCNPJ, Campos.IdCPF, Prop.CNPJCPF, true, true);
    Gerador.wCampo(Campos.RNTRC, SomenteDigitos(Prop.RNTRC));
    Gerador.wCampo(Campos.xNome, Prop.xNome);
    TCampoLayout IE = Campos.IE;
    if (Prop.IE.empty() || Prop.IE == Isento) IE.min = 0;
    Gerador.wCampo(IE, Prop.IE == Isento ? Isento : SomenteDigitos(Prop.IE));
    if (Opcoes.ValidarInscricoes && !Prop.IE.empty() && !InscricaoEstadualValida(Prop.IE, Prop.UF))
        wInvalido(Campos.IE);
    Gerador.wCampo(Campos.UF, Prop.UF);
    if (!UFValida(Prop.UF)) wInvalido(Campos.UF.ID, "UF", "Sigla da UF");
    Gerador.wCampo(Campos.tpProp, TpPropToStr(Prop.tpProp));
    Fechar(Gerador, Campos.Grupo);
}

}  // namespace mdfe
