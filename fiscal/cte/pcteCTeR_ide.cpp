#include "fiscal/cte/pcteCTeR.h"

#include "fiscal/cte/pcteCTeR_enderecos.h"

namespace cte {

using namespace ::leitura;
using namespace linhas;

namespace {

namespace LIde = layout::ide;

// In the order of the layout: when cCT, CFOP or mod cannot be read, the rows above them are already stored.
const Campo<TIde> CamposIde[] = {
    Int(LIde::cUF, &TIde::cUF),
    TxtInt(LIde::cCT, &TIde::cCT),
    TxtInt(LIde::CFOP, &TIde::CFOP),
    Txt(LIde::natOp, &TIde::natOp),
    Cod<TIde>(
        LIde::forPag, [](TIde& g, const std::string& s) { g.forPag = Codigo(StrToFormaPagamentoCTe, s); },
        Quando::Abaixo300),
    TxtInt(LIde::mod, &TIde::modelo),
    Int(LIde::serie, &TIde::serie),
    Int(LIde::nCT, &TIde::nCT),
    DtH(LIde::dhEmi, &TIde::dhEmi),
    Cod<TIde>(LIde::tpImp, [](TIde& g, const std::string& s) { g.tpImp = Codigo(StrToTipoImpressao, s); }),
    Cod<TIde>(LIde::tpEmis, [](TIde& g, const std::string& s) { g.tpEmis = Codigo(StrToTipoEmissao, s); }),
    Int(LIde::cDV, &TIde::cDV),
    Cod<TIde>(LIde::tpAmb, [](TIde& g, const std::string& s) { g.tpAmb = Codigo(StrToTipoAmbiente, s); }),
    Cod<TIde>(LIde::tpCTe, [](TIde& g, const std::string& s) { g.tpCTe = Codigo(StrToTipoCTe, s); }),
    Cod<TIde>(LIde::procEmi, [](TIde& g, const std::string& s) { g.procEmi = Codigo(StrToProcessoEmissao, s); }),
    Txt(LIde::verProc, &TIde::verProc),
    // Only "1" marks a globalized CT-e; an absent tag means it is not one.
    Cod<TIde>(
        LIde::indGlobalizado, [](TIde& g, const std::string& s) { g.indGlobalizado = s == "1" ? tiSim : tiNao; },
        Quando::Desde300),
    Txt(LIde::refCTE, &TIde::refCTe),
    Int(LIde::cMunEnv, &TIde::cMunEnv),
    Txt(LIde::xMunEnv, &TIde::xMunEnv),
    Txt(LIde::UFEnv, &TIde::UFEnv),
    Cod<TIde>(LIde::modal, [](TIde& g, const std::string& s) { g.modal = Codigo(StrToModal, s); }),
    Cod<TIde>(LIde::tpServ, [](TIde& g, const std::string& s) { g.tpServ = Codigo(StrToTipoServicoCTe, s); }),
    Int(LIde::cMunIni, &TIde::cMunIni),
    Txt(LIde::xMunIni, &TIde::xMunIni),
    Txt(LIde::UFIni, &TIde::UFIni),
    Int(LIde::cMunFim, &TIde::cMunFim),
    Txt(LIde::xMunFim, &TIde::xMunFim),
    Txt(LIde::UFFim, &TIde::UFFim),
    Cod<TIde>(LIde::retira, [](TIde& g, const std::string& s) { g.retira = Codigo(StrToRetiraCTe, s); }),
    Txt(LIde::xDetRetira, &TIde::xDetRetira),
    DtH(LIde::dhCont, &TIde::dhCont),
    Txt(LIde::xJust, &TIde::xJust),
    Cod<TIde>(
        LIde::indIEToma, [](TIde& g, const std::string& s) { g.indIEToma = Codigo(StrToIndIEDest, s); },
        Quando::Desde300),
    DtH(LIde::dhSaidaOrig, &TIde::dhSaidaOrig),
    DtH(LIde::dhChegadaDest, &TIde::dhChegadaDest),
};

constexpr const layout::TCamposParte& T4 = layout::toma4;
const Campo<TToma4> CamposToma4[] = {
    Doc(&TToma4::CNPJCPF),         Txt(T4.IE, &TToma4::IE),     Txt(T4.xNome, &TToma4::xNome),
    Txt(T4.xFant, &TToma4::xFant), Txt(T4.fone, &TToma4::fone), Txt(T4.email, &TToma4::email),
};

// A GTV-e's payer group is itself named toma and holds a toma code element, so the group's text runs from the
// outer start tag to the inner end tag: the code is the text of the innermost toma element.
std::string CodigoTomaGTVe(const std::string& Grupo) {
    const TCampoLayout& toma = layout::toma03::toma;
    const std::string fechamento = std::string("</") + toma.TAG + ">";
    size_t fim = Grupo.find(fechamento);
    size_t abre = fim == std::string::npos ? fim : Grupo.rfind(std::string("<") + toma.TAG, fim);
    if (abre == std::string::npos) return "";
    TLeitor codigo;
    codigo.Grupo = Grupo.substr(abre, fim + fechamento.size() - abre);
    return Texto(codigo, toma);
}

}  // namespace

void TCTeR::LerIde() {
    if (Leitor.rExtrai(1, LIde::Grupo).empty()) return;
    LerCampos(Leitor, CTe.ide, CamposIde, CTe.infCTe.versao);
    namespace P = layout::infPercurso;
    LerLista(Leitor, 2, P::Lista, CTe.ide.infPercurso,
             [this](TinfPercursoCollectionItem& i) { i.UFPer = Texto(Leitor, P::UFPer); });
}

// The payer group goes under its name of any version or model: toma03, toma3, or toma inside ide.
void TCTeR::LerToma03() {
    namespace T = layout::toma03;
    if (Leitor.rExtrai(1, LIde::Grupo).empty()) return;
    std::string codigo;
    if (!Leitor.rExtrai(2, T::GrupoV200).empty() || !Leitor.rExtrai(2, T::Grupo).empty())
        codigo = Texto(Leitor, T::toma);
    else if (std::string grupo = Leitor.rExtrai(2, T::GrupoGTVe); !grupo.empty())
        codigo = CodigoTomaGTVe(grupo);
    else
        return;
    CTe.ide.toma03.Toma = Codigo(StrToTomadorCTe, codigo);
}

// The other-party payer also sets the payer indicator, so both hold its code afterwards.
void TCTeR::LerToma4() {
    if (Leitor.rExtrai(1, LIde::Grupo).empty()) return;
    if (Leitor.rExtrai(2, T4.Grupo).empty() && Leitor.rExtrai(2, layout::tomaTerceiro).empty()) return;
    TToma4& toma4 = CTe.ide.toma4;
    toma4.toma = Codigo(StrToTomadorCTe, Texto(Leitor, layout::toma4_toma));
    CTe.ide.toma03.Toma = toma4.toma;
    LerCampos(Leitor, toma4, CamposToma4);
    if (!Leitor.rExtrai(3, T4.Endereco.Grupo).empty())
        LerCampos(Leitor, toma4.enderToma, CamposEndereco(layout::toma4.Endereco));
}

}  // namespace cte
