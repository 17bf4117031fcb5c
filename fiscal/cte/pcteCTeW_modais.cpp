// The modal block of the CT-e writer: the infModal wrapper with its modal switch, and the air, pipeline and
// multimodal groups. Road is in pcteCTeW_rodo.cpp, water in pcteCTeW_aquav.cpp, rail in pcteCTeW_ferrov.cpp.
#include "fiscal/cte/pcteCTeW_modais.h"

#include "fiscal/cte/pcteConversaoCTe.h"

namespace cte {

using namespace modais;

namespace {

// A numeric layout code as an integer: "01" gives 1 (a two-digit tcInt field pads it back to "01"); the empty
// code of a value without a row in its table gives 0, which an optional integer field leaves out.
int32_t CodigoInteiro(const std::string& Codigo) {
    int32_t r = 0;
    for (char c : Codigo) {
        if (c < '0' || c > '9') return 0;
        r = r * 10 + (c - '0');
    }
    return r;
}

}  // namespace

void TCTeW::GerarInfModal() {
    const TIde& ide = CTe.ide;
    // The CT-e has a modal block; the CT-e OS only for road transport other than cash-in-transit; the GTV-e none.
    // Any other model number is written as a CT-e, as the rest of the document is.
    const bool rodoviarioOS = ide.modelo == 67 && ide.modal == mdRodoviario && ide.tpServ != tsTranspValores;
    if (!Modelo57() && !rodoviarioOS) return;

    const std::string versaoModal = VersaoModalCTeToStr(VersaoDF, ide.modal);
    Gerador.wGrupo(std::string(layout::infModal.TAG) + " versaoModal=\"" + versaoModal + "\"", layout::infModal.ID);
    switch (CodigoInteiro(ModalToStr(ide.modal))) {
        case 1:
            if (Modelo57())
                GerarRodo();
            else
                GerarRodoOS();
            break;
        case 2:
            GerarAereo();
            break;
        case 3:
            GerarAquav();
            break;
        case 4:
            GerarFerrov();
            break;
        case 5:
            GerarDuto();
            break;
        case 6:
            GerarMultimodal();
            break;
        default:
            break;
    }
    Fechar(Gerador, layout::infModal);
}

void TCTeW::GerarAereo() {
    namespace L = layout::aereo;
    const TAereo& aereo = CTe.infCTeNorm.aereo;
    const TNatCarga& natCarga = aereo.natCarga;
    const bool v300 = Versao() >= 3.0;

    auto tarifa = [&] {
        Abrir(Gerador, L::tarifa);
        Gerador.wCampo(L::CL, aereo.tarifa.CL);
        Gerador.wCampo(L::cTar, aereo.tarifa.cTar);
        Gerador.wCampo(L::vTar, aereo.tarifa.vTar);
        Fechar(Gerador, L::tarifa);
    };
    auto manuseio = [&](const TCampoLayout& Campo, std::string (*Codigo)(TpInfManu)) {
        for (const auto& item : natCarga.cinfManu) Gerador.wCampo(Campo, CodigoInteiro(Codigo(item.nInfManu)));
    };

    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::nMinu, aereo.nMinu);
    Gerador.wCampo(L::nOCA, aereo.nOCA);
    Gerador.wCampo(L::dPrevAereo, aereo.dPrevAereo);
    if (!v300) {
        Gerador.wCampo(L::xLAgEmi, aereo.xLAgEmi);
        Gerador.wCampo(L::IdT, aereo.IdT);
    }
    if (v300) {
        if (Preenchido(natCarga.xDime) || natCarga.cinfManu.Count() > 0) {
            Abrir(Gerador, L::natCarga);
            Gerador.wCampo(L::xDime, natCarga.xDime);
            manuseio(L::cInfManu, InfManuCTeToStr);
            Fechar(Gerador, L::natCarga);
        }
        tarifa();
        GerarPeri();
    } else {
        tarifa();
        if (Preenchido(natCarga.xDime) || natCarga.cinfManu.Count() > 0 || Preenchido(natCarga.cIMP)) {
            Abrir(Gerador, L::natCarga);
            Gerador.wCampo(L::xDime, natCarga.xDime);
            manuseio(L::cInfManuV200, InfManuCTeToStrV200);
            Gerador.wCampo(L::cIMP, natCarga.cIMP);
            Fechar(Gerador, L::natCarga);
        }
    }
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarDuto() {
    namespace L = layout::duto;
    const TDuto& duto = CTe.infCTeNorm.duto;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vTar, duto.vTar);
    Gerador.wCampo(L::dIni, duto.dIni);
    Gerador.wCampo(L::dFim, duto.dFim);
    Fechar(Gerador, L::Grupo);
}

void TCTeW::GerarMultimodal() {
    namespace L = layout::multimodal;
    const TMultimodal& m = CTe.infCTeNorm.multimodal;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::COTM, m.COTM);
    Gerador.wCampo(L::indNegociavel, IndNegociavelCTeToStr(m.indNegociavel));
    if (Versao() >= 3.0 && !m.xSeg.empty()) {
        Abrir(Gerador, L::seg);
        Abrir(Gerador, L::infSeg);
        Gerador.wCampo(L::xSeg, m.xSeg);
        Gerador.wCampoCNPJ(L::CNPJ.ID, m.CNPJ, CodigoPaisBrasil, true);
        Fechar(Gerador, L::infSeg);
        Gerador.wCampo(L::nApol, m.nApol);
        Gerador.wCampo(L::nAver, m.nAver);
        Fechar(Gerador, L::seg);
    }
    Fechar(Gerador, L::Grupo);
}

}  // namespace cte
