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

namespace LRodo = layout::rodo;

namespace {

// Writes the modal group and, for road transport, all its contents. GerarInfModal opens infModal
// with its version attribute and hands over to the one method that fits Ide.modal; GerarRodo then
// chooses between the 1.00 and 3.00 arrangements. Toll vouchers, vehicle owners and party
// documents are written by shared helpers, which take the model part or the layout fields as
// arguments. Inside the list callbacks a return ends only the current item, and the code relies on
// this to cut an item short. The constant below is the one non-numeric registration that GerarProp
// lets through.
inline const std::string Isento = "ISENTO";

// A CNPJ or CPF, or the identification of a foreign party when there is one.
template <class Parte>
void wDocumentoOuEstrangeiro(TGerador& G, const TCampoLayout& Estrangeiro, const char* IdCNPJ, const char* IdCPF,
                             const Parte& P) {
    // The foreign identification takes precedence: when it is filled, a CNPJ or CPF held beside it
    // is not written.
    if (!P.idEstrangeiro.empty())
        G.wCampo(Estrangeiro, P.idEstrangeiro);
    else
        wCampoCNPJCPFAlfanumerico(G, IdCNPJ, IdCPF, P.CNPJCPF, true, true);
}

}  // namespace

void TMDFeW::GerarInfModal() {
    // The group needs an attribute, so the opening text is put together here instead of using
    // Abrir. The closing call takes the plain layout entry, without the attribute.
    Gerador.wGrupo(
        std::string(layout::infModal.TAG) + " versaoModal=\"" + VersaoModalMDFeToStr(VersaoDF, MDFe.Ide.modal) + "\"",
        layout::infModal.ID);
    // There is no default branch, so a modal added to the enumeration without a case here would
    // produce an infModal with nothing inside.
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
    Abrir(Gerador, LRodo::Grupo);
    if (Layout300()) {
        GerarInfANTT();
    } else {
        Gerador.wCampo(LRodo::RNTRC, SomenteDigitos(rodo.RNTRC));
        Gerador.wCampo(LRodo::CIOT, rodo.CIOT);
    }
    GerarVeicTracao();
    GerarVeicReboque();
    // At 1.00 the vouchers stand directly under rodo, after the vehicles. At 3.00 GerarInfANTT has
    // already written its own set ahead of them, so rodo.valePed is not used there.
    if (!Layout300()) GerarValePed(rodo.valePed);
    Gerador.wCampo(LRodo::codAgPorto, rodo.codAgPorto);
    if (Layout300())
        wLista(Gerador, LRodo::lacRodo, rodo.lacRodo,
               [&](const auto& item) { Gerador.wCampo(LRodo::nLacre, item.nLacre); });
    Fechar(Gerador, LRodo::Grupo);
}

void TMDFeW::GerarInfANTT() {
    const TinfANTT& antt = MDFe.rodo.infANTT;
    // The group is left out when none of its parts has content. The vouchers count by their list
    // alone: a categCombVeic set without any voucher does not open the group.
    if (antt.RNTRC.empty() && antt.infCIOT.Empty() && antt.valePed.disp.Empty() && antt.infContratante.Empty() &&
        antt.infPag.Empty())
        return;
    Abrir(Gerador, LRodo::infANTT);
    Gerador.wCampo(LRodo::RNTRC, SomenteDigitos(antt.RNTRC));
    wLista(Gerador, LRodo::infCIOT, antt.infCIOT, [&](const auto& item) {
        Gerador.wCampo(LRodo::CIOTItem, item.CIOT);
        wCampoCNPJCPFAlfanumerico(Gerador, LRodo::IdCNPJCIOT, LRodo::IdCPFCIOT, item.CNPJCPF, true, true);
    });
    GerarValePed(antt.valePed);
    GerarInfContratante();
    GerarInfPag();
    Fechar(Gerador, LRodo::infANTT);
}

void TMDFeW::GerarValePed(const TvalePed& ValePed) {
    // Serves both layouts, called with rodo.valePed at 1.00 and infANTT.valePed at 3.00. Without
    // vouchers nothing is written, the vehicle category included.
    if (ValePed.disp.Empty()) return;
    Abrir(Gerador, LRodo::valePed);
    wLista(Gerador, LRodo::disp, ValePed.disp, [&](const auto& item) {
        Gerador.wCampo(LRodo::CNPJForn, item.CNPJForn);
        // At 3.00 a payer that is no company is written as a CPF.
        if (!Layout300() || item.CNPJPg.size() == 14)
            Gerador.wCampo(LRodo::CNPJPg, item.CNPJPg);
        else
            Gerador.wCampo(LRodo::CPFPg, item.CNPJPg);
        Gerador.wCampo(LRodo::nCompra, item.nCompra);
        // This leaves the callback for the current voucher only; the value and the kind belong to
        // 3.00.
        if (!Layout300()) return;
        Gerador.wCampo(LRodo::vValePed, item.vValePed);
        Gerador.wCampo(LRodo::tpValePed, TpValePedToStr(item.tpValePed));
    });
    // The category applies to the whole set of vouchers, so it is written once after the list and
    // not per item.
    if (Layout300()) Gerador.wCampo(LRodo::categCombVeic, CategCombVeicToStr(ValePed.categCombVeic));
    Fechar(Gerador, LRodo::valePed);
}

void TMDFeW::GerarInfContratante() {
    wLista(Gerador, LRodo::infContratante, MDFe.rodo.infANTT.infContratante, [&](const auto& item) {
        Gerador.wCampo(LRodo::xNomeContratante, item.xNome);
        wDocumentoOuEstrangeiro(Gerador, LRodo::idEstrangeiroContratante, LRodo::IdCNPJContratante,
                                LRodo::IdCPFContratante, item);
        const TinfContrato& contrato = item.infContrato;
        // A contract is written only with both a number and a nonzero value. The return skips just
        // the contract of this party, whose name and document are already out, and the list goes
        // on with the next one.
        if (contrato.NroContrato.empty() || contrato.vContratoGlobal == 0) return;
        Abrir(Gerador, LRodo::infContrato);
        Gerador.wCampo(LRodo::NroContrato, contrato.NroContrato);
        Gerador.wCampo(LRodo::vContratoGlobal, contrato.vContratoGlobal);
        Fechar(Gerador, LRodo::infContrato);
    });
}

void TMDFeW::GerarInfPag() {
    wLista(Gerador, LRodo::infPag, MDFe.rodo.infANTT.infPag,
           [&](const auto& item) { wPagamento(Gerador, item, true); });
}

void TMDFeW::GerarVeicTracao() {
    const TveicTracao& veic = MDFe.rodo.veicTracao;
    Abrir(Gerador, LRodo::veicTracao);
    Gerador.wCampo(LRodo::cInt, veic.cInt);
    Gerador.wCampo(LRodo::placa, veic.placa);
    Gerador.wCampo(LRodo::RENAVAM, veic.RENAVAM);
    Gerador.wCampo(LRodo::tara, veic.tara);
    Gerador.wCampo(LRodo::capKG, veic.capKG);
    Gerador.wCampo(LRodo::capM3, veic.capM3);
    // The owner group is the same for tractor and trailer but has separate layout entries, so the
    // caller passes the set to use. It must come before the drivers.
    GerarProp(LRodo::propTracao, veic.prop);
    wLista(Gerador, LRodo::condutor, veic.condutor, [&](const auto& item) {
        Gerador.wCampo(LRodo::xNomeCondutor, item.xNome);
        Gerador.wCampo(LRodo::CPFCondutor, item.CPF);
    });
    Gerador.wCampo(LRodo::tpRod, TipoRodadoToStr(veic.tpRod));
    Gerador.wCampo(LRodo::tpCar, TipoCarroceriaToStr(veic.tpCar));
    Gerador.wCampo(LRodo::UF, veic.UF);
    // An empty state raises no alert here; only a filled one that is unknown, such as "XX", is
    // reported, after it has been written.
    if (!veic.UF.empty() && !UFValida(veic.UF)) wInvalido(LRodo::UF.ID, "UF", "Sigla da UF");
    Fechar(Gerador, LRodo::veicTracao);
}

void TMDFeW::GerarVeicReboque() {
    wLista(Gerador, LRodo::veicReboque, MDFe.rodo.veicReboque, [&](const auto& item) {
        Gerador.wCampo(LRodo::cIntReboque, item.cInt);
        Gerador.wCampo(LRodo::placaReboque, item.placa);
        Gerador.wCampo(LRodo::RENAVAMReboque, item.RENAVAM);
        Gerador.wCampo(LRodo::taraReboque, item.tara);
        Gerador.wCampo(LRodo::capKGReboque, item.capKG);
        Gerador.wCampo(LRodo::capM3Reboque, item.capM3);
        GerarProp(LRodo::propReboque, item.prop);
        Gerador.wCampo(LRodo::tpCarReboque, TipoCarroceriaToStr(item.tpCar));
        Gerador.wCampo(LRodo::UFReboque, item.UF);
        if (!item.UF.empty() && !UFValida(item.UF)) wInvalido(LRodo::UFReboque.ID, "UF", "Sigla da UF");
    });
}

// The owner of a vehicle that is not the issuer's, when one is named. Its registration is "ISENTO" as typed
// (upper case), or else its digits; an empty one is an empty element without alert.
void TMDFeW::GerarProp(const layout::rodo::TCamposProp& Campos, const Tprop& Prop) {
    // Any one of document, RNTRC or name is enough to write the owner. A registration, state or
    // owner type alone is not.
    if (!Preenchido(Prop.CNPJCPF) && !Preenchido(Prop.RNTRC) && !Preenchido(Prop.xNome)) return;
    Abrir(Gerador, Campos.Grupo);
    wCampoCNPJCPFAlfanumerico(Gerador, Campos.IdCNPJ, Campos.IdCPF, Prop.CNPJCPF, true, true);
    Gerador.wCampo(Campos.RNTRC, SomenteDigitos(Prop.RNTRC));
    Gerador.wCampo(Campos.xNome, Prop.xNome);
    // A local copy of the field entry, so that the relaxed minimum below holds for this owner only
    // and the shared layout stays as it is.
    TCampoLayout IE = Campos.IE;
    if (Prop.IE.empty() || Prop.IE == Isento) IE.min = 0;
    // "ISENTO" goes out unchanged and "110.042-4" as 1100424. Any other text without digits,
    // "isento" included, becomes empty, but keeps the normal minimum because the relaxation above
    // compares the exact text.
    Gerador.wCampo(IE, Prop.IE == Isento ? Isento : SomenteDigitos(Prop.IE));
    // The check sees the registration as typed, not the digits written, and needs the owner's
    // state. An empty registration is allowed and skips it.
    if (Opcoes.ValidarInscricoes && !Prop.IE.empty() && !InscricaoEstadualValida(Prop.IE, Prop.UF))
        wInvalido(Campos.IE);
    Gerador.wCampo(Campos.UF, Prop.UF);
    // Unlike the vehicle's own state, this one is checked even when empty: once an owner is
    // written, the state is expected with it.
    if (!UFValida(Prop.UF)) wInvalido(Campos.UF.ID, "UF", "Sigla da UF");
    Gerador.wCampo(Campos.tpProp, TpPropToStr(Prop.tpProp));
    Fechar(Gerador, Campos.Grupo);
}

}  // namespace mdfe
