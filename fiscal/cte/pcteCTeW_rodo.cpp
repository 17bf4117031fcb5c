// The road modal of the CT-e writer: rodo of the CT-e (from layout 3.00 only the RNTRC and the collection
// orders; below it also the forecast, the full-load flag, the toll vouchers, vehicles, seals and drivers) and
// rodoOS of the CT-e OS (authorization, vehicle with its owner, chartering).
#include "fiscal/cte/pcteCTeW_modais.h"

#include "fiscal/cte/pcteConversaoCTe.h"

namespace cte {

using namespace modais;

// Turns the road data of CTe.infCTeNorm into XML through the shared Gerador, where the order of
// the statements is the order of the elements. GerarInfModal enters at GerarRodo when Modelo57()
// holds and otherwise at GerarRodoOS. GerarRodo opens its group, and the list writers it calls add
// their elements inside it, so they must run before its Fechar. Nothing is returned: the state and
// registration checks run after their element is written, and a failed one leaves an alert in
// Gerador while the writing goes on.
void TCTeW::GerarRodo() {
    namespace L = layout::rodo;
    const TRodo& rodo = CTe.infCTeNorm.rodo;
    Abrir(Gerador, L::Grupo);
    // Only the exact text "ISENTO" selects the exempt row. A number such as "12.345.678" is
    // written as 12345678, while "isento" in lower case has no digits and reaches the RNTRC row as
    // an empty text.
    wIsento(Gerador, L::RNTRC, L::RNTRCIsento, rodo.RNTRC);
    if (Versao() >= 3.0) {
        GerarOcc();
    } else {
        Gerador.wCampo(L::dPrev, rodo.dPrev);
        Gerador.wCampo(L::lota, LotacaoCTeToStr(rodo.lota));
        Gerador.wCampo(L::CIOT, rodo.CIOT);
        // The collection orders are in both layouts but not at the same place: directly after the
        // RNTRC from 3.00, after the CIOT below it. That is why both branches make this call.
        GerarOcc();
        GerarValePed();
        // Vehicles and drivers belong to a full-load transport only.
        if (rodo.lota == ltSim) GerarVeic();
        // The seals stand between the vehicles and the drivers and do not depend on lota. The test
        // for ltSim is therefore made twice; joining the two would move the seals out of their
        // place.
        GerarLacRodo();
        if (rodo.lota == ltSim) GerarMoto();
    }
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarOcc() {
    namespace L = layout::occ;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.rodo.occ, [&](const auto& item) {
        const TEmiOCC& emi = item.emiOcc;
        Gerador.wCampo(L::serie, item.serie);
        Gerador.wCampo(L::nOcc, item.nOcc);
        Gerador.wCampo(L::dEmi, item.dEmi);
        // The issuer group is opened for each order without a test of its content, unlike the
        // vehicle owner in GerarVeic.
        Abrir(Gerador, L::emiOcc);
        Gerador.wCampoCNPJ(L::CNPJ.ID, emi.CNPJ, CodigoPaisBrasil, true);
        Gerador.wCampo(L::cInt, emi.cInt);
        Gerador.wCampo(L::IE, SomenteDigitos(emi.IE));
        // The check gets the registration as the model holds it, not the digits just written, and
        // needs the issuer's state because the number is judged by the rules of that state. It
        // does nothing unless Opcoes.ValidarInscricoes is on.
        VerificarIE(*this, Gerador, L::IE, emi.IE, emi.UF);
        Gerador.wCampo(L::UF, emi.UF);
        VerificarUF(Gerador, L::UF, emi.UF);
        Gerador.wCampo(L::fone, SomenteDigitos(emi.fone));
        Fechar(Gerador, L::emiOcc);
    });
}

void TCTeW::GerarValePed() {
    namespace L = layout::valePed;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.rodo.valePed, [&](const auto& item) {
        // Both CNPJ of a voucher are plain layout fields here, without the wCampoCNPJ call that
        // GerarOcc uses for its issuer.
        Gerador.wCampo(L::CNPJForn, item.CNPJForn);
        Gerador.wCampo(L::nCompra, item.nCompra);
        Gerador.wCampo(L::CNPJPg, item.CNPJPg);
        Gerador.wCampo(L::vValePed, item.vValePed);
    });
}

void TCTeW::GerarVeic() {
    namespace L = layout::veic;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.rodo.veic, [&](const auto& item) {
        const TProp& prop = item.Prop;
        Gerador.wCampo(L::cInt, item.cInt);
        Gerador.wCampo(L::RENAVAM, item.RENAVAM);
        Gerador.wCampo(L::placa, item.placa);
        Gerador.wCampo(L::tara, item.tara);
        Gerador.wCampo(L::capKG, item.capKG);
        Gerador.wCampo(L::capM3, item.capM3);
        Gerador.wCampo(L::tpProp, TipoPropriedadeCTeToStr(item.tpProp));
        Gerador.wCampo(L::tpVeic, TipoVeiculoCTeToStr(item.tpVeic));
        Gerador.wCampo(L::tpRod, TipoRodadoToStr(item.tpRod));
        Gerador.wCampo(L::tpCar, TipoCarroceriaToStr(item.tpCar));
        Gerador.wCampo(L::UF, item.UF);
        VerificarUF(Gerador, L::UF, item.UF);
        // One of document, RNTRC or name is enough to write the owner. An owner with only IE, UF
        // or tpProp filled is left out entirely.
        if (Preenchido(prop.CNPJCPF) || Preenchido(prop.RNTRC) || Preenchido(prop.xNome)) {
            Abrir(Gerador, L::prop);
            Gerador.wCampoCNPJCPF(L::prop_CNPJ, L::prop_CPF, prop.CNPJCPF, true, true);
            wIsento(Gerador, L::prop_RNTRC, L::prop_RNTRCIsento, prop.RNTRC);
            Gerador.wCampo(L::prop_xNome, prop.xNome);
            // The guard covers the element and its check together, so an owner without a
            // registration gets neither an IE element nor an alert about it.
            if (Preenchido(prop.IE)) {
                wIsento(Gerador, L::prop_IE, L::prop_IEIsento, prop.IE);
                VerificarIE(*this, Gerador, L::prop_IE, prop.IE, prop.UF);
            }
            Gerador.wCampo(L::prop_UF, prop.UF);
            VerificarUF(Gerador, L::prop_UF, prop.UF);
            Gerador.wCampo(L::prop_tpProp, TpPropToStr(prop.tpProp));
            Fechar(Gerador, L::prop);
        }
    });
}

void TCTeW::GerarLacRodo() {
    namespace L = layout::lacRodo;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.rodo.lacRodo,
           [&](const auto& item) { Gerador.wCampo(L::nLacre, item.nLacre); });
}

void TCTeW::GerarMoto() {
    namespace L = layout::moto;
    wLista(Gerador, L::Lista, CTe.infCTeNorm.rodo.moto, [&](const auto& item) {
        Gerador.wCampo(L::xNome, item.xNome);
        Gerador.wCampo(L::CPF, item.CPF);
    });
}

void TCTeW::GerarRodoOS() {
    namespace L = layout::rodoOS;
    const TRodoOS& rodoOS = CTe.infCTeNorm.rodoOS;
    const TVeicOS& veic = rodoOS.veic;
    const TPropOS& prop = veic.prop;
    const TinfFretamento& fretamento = rodoOS.infFretamento;

    Abrir(Gerador, L::Grupo);
    // A carrier with a chartering authorization is known by it; otherwise by its state registration number.
    if (!rodoOS.TAF.empty())
        Gerador.wCampo(L::TAF, rodoOS.TAF);
    else
        Gerador.wCampo(L::NroRegEstadual, rodoOS.NroRegEstadual);

    // The plate decides for the whole vehicle: without it the RENAVAM, the owner and the state are
    // not written either, even if they are filled.
    if (Preenchido(veic.placa)) {
        Abrir(Gerador, L::veic);
        Gerador.wCampo(L::placa, veic.placa);
        Gerador.wCampo(L::RENAVAM, veic.RENAVAM);
        // The RNTRC plays no part in this test, as the owner group of the CT-e OS does not write
        // one. A TAF or state registration number alone does not open the group.
        if (Preenchido(prop.CNPJCPF) || Preenchido(prop.xNome)) {
            Abrir(Gerador, L::prop);
            Gerador.wCampoCNPJCPF(L::prop_CNPJ, L::prop_CPF, prop.CNPJCPF, true, true);
            // The same choice as for the carrier above: one of the two numbers, never both. The
            // test is for an empty text, so a TAF of blanks still counts as given and keeps
            // NroRegEstadual out.
            if (!prop.TAF.empty())
                Gerador.wCampo(L::prop_TAF, prop.TAF);
            else
                Gerador.wCampo(L::prop_NroRegEstadual, prop.NroRegEstadual);
            Gerador.wCampo(L::prop_xNome, prop.xNome);
            if (Preenchido(prop.IE)) {
                wIsento(Gerador, L::prop_IE, L::prop_IEIsento, prop.IE);
                VerificarIE(*this, Gerador, L::prop_IE, prop.IE, prop.UF);
            }
            Gerador.wCampo(L::prop_UF, prop.UF);
            VerificarUF(Gerador, L::prop_UF, prop.UF);
            Gerador.wCampo(L::prop_tpProp, TpPropToStr(prop.tpProp));
            Fechar(Gerador, L::prop);
        }
        // The vehicle's state comes after the owner group here, while GerarVeic writes it before.
        // The owner must be closed first, or this UF would land inside prop.
        Gerador.wCampo(L::UF, veic.UF);
        // An empty state is not checked, so it draws no alert from here; the owner's state above
        // is checked even when empty.
        if (!veic.UF.empty()) VerificarUF(Gerador, L::UF, veic.UF);
        Fechar(Gerador, L::veic);
    }

    // Chartering is a passenger-transport matter; only an eventual charter has a trip date.
    if (CTe.ide.tpServ == tsTranspPessoas && fretamento.tpFretamento != tfNenhum) {
        // Both conditions must hold: a passenger service with tfNenhum writes no group, and
        // neither does another service that has a charter type set.
        Abrir(Gerador, L::infFretamento);
        Gerador.wCampo(L::tpFretamento, FretamentoCTeToStr(fretamento.tpFretamento));
        if (fretamento.tpFretamento == tfEventual)
            Gerador.wCampo(L::dhViagem, DataHoraComFuso(L::dhViagem, fretamento.dhViagem));
        Fechar(Gerador, L::infFretamento);
    }
    Fechar(Gerador, L::Grupo);
}

}  // namespace cte
