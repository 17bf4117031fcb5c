#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/cte/pcteCTeR_enderecos.h"

namespace cte {

using namespace leitura;

namespace {

// In the order of the layout: when cCT, CFOP or mod cannot be read, the rows above them are already stored.
const Campo<TIde> CamposIde[] = {
    Int("cUF", &TIde::cUF),
    TxtInt("cCT", &TIde::cCT),
    TxtInt("CFOP", &TIde::CFOP),
    Txt("natOp", &TIde::natOp),
    Cod<TIde>(
        "forPag", [](TIde& g, const std::string& s) { g.forPag = Codigo(StrToFormaPagamentoCTe, s); },
        Quando::Abaixo300),
    TxtInt("mod", &TIde::modelo),
    Int("serie", &TIde::serie),
    Int("nCT", &TIde::nCT),
    DtH("dhEmi", &TIde::dhEmi),
    Cod<TIde>("tpImp", [](TIde& g, const std::string& s) { g.tpImp = Codigo(StrToTipoImpressao, s); }),
    Cod<TIde>("tpEmis", [](TIde& g, const std::string& s) { g.tpEmis = Codigo(StrToTipoEmissao, s); }),
    Int("cDV", &TIde::cDV),
    Cod<TIde>("tpAmb", [](TIde& g, const std::string& s) { g.tpAmb = Codigo(StrToTipoAmbiente, s); }),
    Cod<TIde>("tpCTe", [](TIde& g, const std::string& s) { g.tpCTe = Codigo(StrToTipoCTe, s); }),
    Cod<TIde>("procEmi", [](TIde& g, const std::string& s) { g.procEmi = Codigo(StrToProcessoEmissao, s); }),
    Txt("verProc", &TIde::verProc),
    // Only "1" marks a globalized CT-e; an absent tag means it is not one.
    Cod<TIde>(
        "indGlobalizado", [](TIde& g, const std::string& s) { g.indGlobalizado = s == "1" ? tiSim : tiNao; },
        Quando::Desde300),
    Txt("refCTE", &TIde::refCTe),
    Int("cMunEnv", &TIde::cMunEnv),
    Txt("xMunEnv", &TIde::xMunEnv),
    Txt("UFEnv", &TIde::UFEnv),
    Cod<TIde>("modal", [](TIde& g, const std::string& s) { g.modal = Codigo(StrToModal, s); }),
    Cod<TIde>("tpServ", [](TIde& g, const std::string& s) { g.tpServ = Codigo(StrToTipoServicoCTe, s); }),
    Int("cMunIni", &TIde::cMunIni),
    Txt("xMunIni", &TIde::xMunIni),
    Txt("UFIni", &TIde::UFIni),
    Int("cMunFim", &TIde::cMunFim),
    Txt("xMunFim", &TIde::xMunFim),
    Txt("UFFim", &TIde::UFFim),
    Cod<TIde>("retira", [](TIde& g, const std::string& s) { g.retira = Codigo(StrToRetiraCTe, s); }),
    Txt("xDetRetira", &TIde::xDetRetira),
    DtH("dhCont", &TIde::dhCont),
    Txt("xJust", &TIde::xJust),
    Cod<TIde>(
        "indIEToma", [](TIde& g, const std::string& s) { g.indIEToma = Codigo(StrToIndIEDest, s); }, Quando::Desde300),
    DtH("dhSaidaOrig", &TIde::dhSaidaOrig),
    DtH("dhChegadaDest", &TIde::dhChegadaDest),
};

const Campo<TToma4> CamposToma4[] = {
    Doc(&TToma4::CNPJCPF),        Txt("IE", &TToma4::IE),     Txt("xNome", &TToma4::xNome),
    Txt("xFant", &TToma4::xFant), Txt("fone", &TToma4::fone), Txt("email", &TToma4::email),
};

// A GTV-e's payer group is itself named toma and holds a toma code element, so the group's text runs from the
// outer start tag to the inner end tag: the code is the text of the innermost toma element.
std::string CodigoTomaGTVe(const std::string& Grupo) {
    size_t fim = Grupo.find("</toma>");
    size_t abre = fim == std::string::npos ? fim : Grupo.rfind("<toma", fim);
    if (abre == std::string::npos) return "";
    TLeitor codigo;
    codigo.Grupo = Grupo.substr(abre, fim + 7 - abre);
    return Texto(codigo, "toma");
}

}  // namespace

void TCTeR::LerIde() {
    if (Leitor.rExtrai(1, "ide").empty()) return;
    LerCampos(Leitor, CTe.ide, CamposIde, Versao300());
    LerLista(Leitor, 2, "infPercurso", CTe.ide.infPercurso,
             [this](TinfPercursoCollectionItem& i) { i.UFPer = Texto(Leitor, "UFPer"); });
}

// The payer group goes under its name of any version or model: toma03, toma3, or toma inside ide.
void TCTeR::LerToma03() {
    if (Leitor.rExtrai(1, "ide").empty()) return;
    std::string codigo;
    if (!Leitor.rExtrai(2, "toma03").empty() || !Leitor.rExtrai(2, "toma3").empty())
        codigo = Texto(Leitor, "toma");
    else if (std::string grupo = Leitor.rExtrai(2, "toma"); !grupo.empty())
        codigo = CodigoTomaGTVe(grupo);
    else
        return;
    CTe.ide.toma03.Toma = Codigo(StrToTomadorCTe, codigo);
}

// The other-party payer also sets the payer indicator, so both hold its code afterwards.
void TCTeR::LerToma4() {
    if (Leitor.rExtrai(1, "ide").empty()) return;
    if (Leitor.rExtrai(2, "toma4").empty() && Leitor.rExtrai(2, "tomaTerceiro").empty()) return;
    TToma4& toma4 = CTe.ide.toma4;
    toma4.toma = Codigo(StrToTomadorCTe, Texto(Leitor, "toma"));
    CTe.ide.toma03.Toma = toma4.toma;
    LerCampos(Leitor, toma4, CamposToma4);
    if (!Leitor.rExtrai(3, "enderToma").empty()) LerCampos(Leitor, toma4.enderToma, CamposEndereco);
}

}  // namespace cte
