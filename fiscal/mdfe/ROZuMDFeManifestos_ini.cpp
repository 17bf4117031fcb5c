// A manifest as INI exchange text: the writer and the reader walk the section rows of pmdfeMDFeIniCampos.h in
// the format's order of sections.

#include <string>

#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeManifestos.h"
#include "fiscal/mdfe/pmdfeMDFeIniCampos.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/IniTexto.h"
#include "platform/ini/IniValores.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

using namespace ini;

namespace {

void GravarRodo(TMemIniFile& Ini, const Trodo& Rodo) {
    Gravar(Ini, "Rodo", Rodo, CamposRodo());
    Gravar(Ini, "infANTT", Rodo.infANTT, CamposInfANTT());
    GravarListasANTT(Ini, Rodo.infANTT);
    // A traction vehicle without a plate gets no section at all, even when its other fields are
    // filled.
    if (!Rodo.veicTracao.placa.empty()) Gravar(Ini, "veicTracao", Rodo.veicTracao, CamposVeicTracao());
    GravarListas(Ini, Rodo, ListasRodo());
}

// Only the group of the manifest's modal.
void GravarModal(TMemIniFile& Ini, const TMDFe& MDFe) {
    // There is no default branch: a modal outside these four leaves the text without a modal group
    // and raises nothing.
    switch (MDFe.Ide.modal) {
        case moRodoviario:
            GravarRodo(Ini, MDFe.rodo);
            break;
        case moAereo:
            Gravar(Ini, "aereo", MDFe.aereo, CamposAereo());
            break;
        case moAquaviario:
            Gravar(Ini, "aquav", MDFe.aquav, CamposAquav());
            GravarListas(Ini, MDFe.aquav, ListasAquav());
            break;
        case moFerroviario:
            Gravar(Ini, "ferrov", MDFe.ferrov, CamposFerrov());
            GravarListas(Ini, MDFe.ferrov, ListasFerrov());
            break;
    }
}

// The rows used here are the ones LerSecoes reads with, so a field added to a row table reaches
// both directions, while a new section needs a call in each function.
void GravarSecoes(TMemIniFile& Ini, const TMDFe& MDFe, const std::string& tpEmisPadrao) {
    Gravar(Ini, "ide", MDFe.Ide, CamposIde(tpEmisPadrao));
    // A second pass over the same section: the journey fields join [ide] instead of opening a
    // section of their own.
    Gravar(Ini, "ide", MDFe.Ide, CamposIdeViagem());
    GravarLista(Ini, MDFe.Ide.infMunCarrega, ListaCarrega());
    GravarLista(Ini, MDFe.Ide.infPercurso, ListaPercurso());
    Gravar(Ini, "emit", MDFe.emit, CamposEmit());
    GravarModal(Ini, MDFe);
    // Must come before the municipalities are written: documents of two kinds at one position
    // would otherwise write their groups into the same sections.
    ConferirGruposDosDocumentos(MDFe.infDoc);
    GravarLista(Ini, MDFe.infDoc.infMunDescarga, ListaDescarga());
    GravarLista(Ini, MDFe.seg, ListaSeg());
    Gravar(Ini, "prodPred", MDFe.prodPred, CamposProdPred());
    // Both places share one row table, so only the section name tells loading from unloading.
    Gravar(Ini, "infLocalCarrega", MDFe.prodPred.infLocalCarrega, CamposLocal());
    Gravar(Ini, "infLocalDescarrega", MDFe.prodPred.infLocalDescarrega, CamposLocal());
    Gravar(Ini, "tot", MDFe.tot, CamposTot());
    GravarLista(Ini, MDFe.lacres, ListaLacres("lacres"));
    GravarLista(Ini, MDFe.autXML, ListaAutXMLIni());
    Gravar(Ini, "infAdic", MDFe.infAdic, CamposInfAdic());
    Gravar(Ini, "infRespTec", MDFe.infRespTec, CamposInfRespTecIni());
    // The protocol only goes out. LerSecoes has no matching call, so a manifest read back from
    // this text does not gain the protocol written here.
    Gravar(Ini, "procMDFe", MDFe.procMDFe, CamposProcMDFe());
}

// The payment lists are read only for a road group with its RNTRC, or with the first section of one of them.
void LerRodo(const TMemIniFile& Ini, Trodo& Rodo) {
    Ler(Ini, "Rodo", Rodo, CamposRodo());
    Ler(Ini, "infANTT", Rodo.infANTT, CamposInfANTT());
    // RNTRC is tested in the model, so infANTT has to be read first. One hit opens all the lists:
    // with only [valePed001] present, the CIOT and contractor lists are read too. A text without
    // RNTRC whose toll sections start at [valePed002] gets none of them.
    if (!Rodo.infANTT.RNTRC.empty() || Ini.SectionExists("infCIOT001") || Ini.SectionExists("valePed001") ||
        Ini.SectionExists("infContratante001"))
        LerListasANTT(Ini, Rodo.infANTT);
    Ler(Ini, "veicTracao", Rodo.veicTracao, CamposVeicTracao());
    LerListas(Ini, Rodo, ListasRodo());
}

// Every modal group the text holds, whatever the manifest's modal.
void LerModais(const TMemIniFile& Ini, TMDFe& MDFe) {
    LerRodo(Ini, MDFe.rodo);
    // A group counts as present by a key field, not by its section: an [aereo] section without nac
    // is skipped and MDFe.aereo stays as it was.
    if (!Ini.ReadString("aereo", "nac", "").empty()) Ler(Ini, "aereo", MDFe.aereo, CamposAereo());
    // Either field is enough here, so a waterway group with irin but no CNPJAgeNav is still read.
    if (!Ini.ReadString("aquav", "CNPJAgeNav", "").empty() || !Ini.ReadString("aquav", "irin", "").empty()) {
        Ler(Ini, "aquav", MDFe.aquav, CamposAquav());
        LerListas(Ini, MDFe.aquav, ListasAquav());
    }
    // As with the other groups, the field decides for the lists too: without xPref the railway
    // lists are not read.
    if (!Ini.ReadString("ferrov", "xPref", "").empty()) {
        Ler(Ini, "ferrov", MDFe.ferrov, CamposFerrov());
        LerListas(Ini, MDFe.ferrov, ListasFerrov());
    }
}

void LerProduto(const TMemIniFile& Ini, TprodPred& Produto) {
    // The two place sections depend on this one: without [prodPred] they are ignored even when the
    // text holds them.
    if (!Ini.SectionExists("prodPred")) return;
    Ler(Ini, "prodPred", Produto, CamposProdPred());
    if (Ini.SectionExists("infLocalCarrega")) Ler(Ini, "infLocalCarrega", Produto.infLocalCarrega, CamposLocal());
    if (Ini.SectionExists("infLocalDescarrega"))
        Ler(Ini, "infLocalDescarrega", Produto.infLocalDescarrega, CamposLocal());
}

// The issuer's state, after emit, is the default of cUF.
void LerSecoes(const TMemIniFile& Ini, TMDFe& MDFe, const std::string& tpEmisPadrao) {
    Ler(Ini, "ide", MDFe.Ide, CamposIde(tpEmisPadrao));
    LerLista(Ini, MDFe.Ide.infMunCarrega, ListaCarrega());
    LerLista(Ini, MDFe.Ide.infPercurso, ListaPercurso());
    Ler(Ini, "ide", MDFe.Ide, CamposIdeViagem());
    Ler(Ini, "emit", MDFe.emit, CamposEmit());
    // Has to follow the reading of emit, since the default comes from the issuer's address. With
    // UF "SP" and no cUF key in [ide], the state code becomes 35.
    MDFe.Ide.cUF = LerInteiroIni(Ini, "ide", "cUF", SiglaParaCodigoUF(MDFe.emit.enderEmit.UF), FaixaCodigoUF);
    LerModais(Ini, MDFe);
    LerLista(Ini, MDFe.infDoc.infMunDescarga, ListaDescarga());
    LerLista(Ini, MDFe.seg, ListaSeg());
    LerProduto(Ini, MDFe.prodPred);
    Ler(Ini, "tot", MDFe.tot, CamposTot());
    LerLista(Ini, MDFe.lacres, ListaLacres("lacres"));
    LerLista(Ini, MDFe.autXML, ListaAutXMLIni());
    Ler(Ini, "infAdic", MDFe.infAdic, CamposInfAdic());
    // Without the section, the values already in the model stay.
    if (Ini.SectionExists("infRespTec")) Ler(Ini, "infRespTec", MDFe.infRespTec, CamposInfRespTecIni());
}

}  // namespace

std::string Manifesto::GerarMDFeIni() {
    // Checked before anything is built, so a manifest without a valid key fails at once and no
    // partial text exists.
    if (!ChaveAcessoCorreta(SomenteDigitos(MDFe.infMDFe.Id)))
        throw EROZuMDFeException("MDFe Inconsistente para gerar INI. Chave Inválida.");
    TMemIniFile Ini;
    try {
        // LerArqIni passes the same default, the component's emission form, so both directions
        // treat tpEmis alike as long as that setting is unchanged.
        GravarSecoes(Ini, MDFe, std::to_string(Configuracoes().Geral().FormaEmissaoCodigo()));
    } catch (const EListaIni& e) {
        // The list error changes type here, so that callers need to catch only the MDF-e
        // exception; its text is kept.
        throw EROZuMDFeException(e.what());
    }
    // Removes the blank line between sections: "x=1", an empty line and "[emit]" become two
    // adjacent lines.
    return StringReplace(Ini.GetText(), "\r\n\r\n", "\r\n");
}

bool Manifesto::LerArqIni(const std::string& AIniString) {
    TMemIniFile Ini;
    // Both options are set before SetStrings, so that they are in force while the lines are taken
    // in.
    Ini.SetManterAspas(true);
    Ini.SetIgnorarSecaoRepetida(true);
    TStringList Linhas;
    // Input refused here raises before the model or VersaoDF is touched, which is why it can stand
    // outside the try.
    CarregarIniDeTextoOuArquivo(AIniString, Linhas);
    Ini.SetStrings(Linhas);

    TGeralConfMDFe& Geral = Configuracoes().Geral();
    const TVersaoMDFe VersaoAntes = Geral.VersaoDF;
    try {
        // A missing versao falls back to the component's version, while text that is not a number
        // gives 0. The value is then brought to two decimals for the lookup: "3" is read as 3 and
        // looked up as "3.00".
        MDFe.infMDFe.versao = TextoParaDecimalDef(Ini.ReadString("infMDFe", "versao", VersaoMDFeToStr(VersaoAntes)), 0);
        bool ok = false;
        Geral.VersaoDF = StrToVersaoMDFe(ok, FormatarDecimal(MDFe.infMDFe.versao, 2, '.'));
        // A version the writer lacks is taken as the one the component now has, so that the XML can be written.
        MDFe.infMDFe.versao = VersaoMDFeToDbl(Geral.VersaoDF);
        // Runs after VersaoDF is set, and GerarXML after both, because the writer takes its
        // settings from the component.
        LerSecoes(Ini, MDFe, std::to_string(Geral.FormaEmissaoCodigo()));
        GerarXML();
    } catch (...) {
        // A half-read manifest must not leave the component configured for it.
        Geral.VersaoDF = VersaoAntes;
        throw;
    }
    // On success VersaoDF is not put back: the component goes on with the version of the text just
    // read.
    return true;
}

std::string TManifestos::GerarIni() { return Empty() ? std::string() : Items(0).GerarMDFeIni(); }

bool TManifestos::LoadFromIni(const std::string& AIniString) {
    // Add puts the new item last, which is what lets the handler below find it at Count() - 1.
    Manifesto& Novo = Add();
    try {
        Novo.LerArqIni(AIniString);
    } catch (...) {
        // Left in the list, the half-read manifest would go out with the next send.
        Delete(Count() - 1);
        // Novo refers to a destroyed item from here on. The bare throw passes on the original
        // exception with its type.
        throw;
    }
    return Count() > 0;
}

}  // namespace mdfe
