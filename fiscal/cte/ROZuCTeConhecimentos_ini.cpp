// A CT-e document as INI exchange text: the writer and the reader walk the section rows of pcteCTeIni.h in the
// format's order of sections.

#include <string>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "fiscal/cte/pcteCTeIni.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/IniTexto.h"
#include "platform/ini/IniValores.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

using namespace ini;

namespace {

// Converts a CT-e model to INI text and back, section by section, through shared tables of fields.
// A context of model, emission form, environment and layout version, taken from the component,
// chooses among those rows. Writing fills an in-memory INI from the model and returns its text.
// Reading takes ide first, because the document's model and version must be set on the component
// before the remaining sections are read, and then generates the XML. A failed read puts the
// component's settings back, and the list also drops the item it had added.
TContexto ContextoDe(const TConfiguracoesCTe& Config) {
    return {Config.Geral().ModeloDF(), std::to_string(Config.Geral().FormaEmissaoCodigo()),
            std::to_string(Config.WebServices().AmbienteCodigo()), Config.Geral().VersaoDF};
}

// The section is read only when its key Chave is not empty.
template <class G>
void LerSeInformada(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave, G& Grupo,
                    const TCampos<G>& Campos) {
    // An absent section reads as an empty key too, so Grupo keeps what it had. A section with
    // other keys but an empty Chave is ignored as a whole.
    if (!Ini.ReadString(Secao, Chave, "").empty()) Ler(Ini, Secao, Grupo, Campos);
}

// Normal content, values and taxes: all but a GTV-e.
void GravarNormal(TMemIniFile& Ini, const TCTe& CTe, bool OS) {
    const TInfCTeNorm& Norm = CTe.infCTeNorm;
    Gravar(Ini, "Exped", CTe.exped, CamposExped());
    Gravar(Ini, "Receb", CTe.receb, CamposReceb());
    Gravar(Ini, "vPrest", CTe.vPrest, CamposVPrest());
    Gravar(Ini, "Imp", CTe.imp, CamposImp());
    GravarLista(Ini, CTe.vPrest.Comp, ListaComp());
    GravarICMS(Ini, CTe.imp.ICMS);
    Gravar(Ini, "ICMSUFFim", CTe.imp.ICMSUFFim, CamposICMSUFFim());
    Gravar(Ini, "infCarga", Norm.infCarga, CamposInfCarga());
    // Federal taxes are written for a CT-e OS only, while LerValores looks for them whatever the
    // model.
    if (OS) Gravar(Ini, "infTribFed", CTe.imp.infTribFed, CamposInfTribFed());
    GravarLista(Ini, Norm.infCarga.infQ, ListaInfQ());
    if (OS) {
        Gravar(Ini, "infServico", Norm.infServico, CamposInfServico());
        GravarLista(Ini, Norm.infDocRef, ListaInfDocRef());
        GravarLista(Ini, Norm.seg, ListaSeg());
        GravarRodoOS(Ini, Norm.rodoOS);
    }
    GravarLista(Ini, Norm.rodo.occ, ListaOcc());
    GravarLista(Ini, Norm.infDoc.infNF, ListaInfNF());
    GravarLista(Ini, Norm.infDoc.infNFe, ListaInfNFe());
    // A CT-e OS has its insurance in the Seg sections already; writing it twice would double it on reading.
    if (!OS) GravarLista(Ini, Norm.seg, ListaInfSeg());
    // LerModais recognizes the road group by its RNTRC, so a Rodo section written without one
    // would be skipped on reading.
    if (!Norm.rodo.RNTRC.empty()) Gravar(Ini, "Rodo", Norm.rodo, CamposRodo());
    Gravar(Ini, "cobr", Norm.cobr.fat, CamposCobr());
    GravarLista(Ini, Norm.infGTVe, ListaInfGTVe());
    GravarLista(Ini, Norm.cobr.dup, ListaDup());
}

// Takes the place of GravarNormal, so a GTV-e gets no values, taxes or cargo sections. There is no
// matching reader function: LerSecoes reads origem and destino, and LerNormal reads detGTV with
// its lists.
void GravarGTVe(TMemIniFile& Ini, const TCTe& CTe) {
    Gravar(Ini, "origem", CTe.origem, CamposOrigemDestino());
    Gravar(Ini, "destino", CTe.destino, CamposOrigemDestino());
    Gravar(Ini, "detGTV", CTe.detGTV, CamposDetGTV());
    GravarLista(Ini, CTe.detGTV.infEspecie, ListaInfEspecie());
    GravarLista(Ini, CTe.detGTV.infVeiculo, ListaInfVeiculo());
}

void GravarSecoes(TMemIniFile& Ini, const TCTe& CTe, const TContexto& Contexto) {
    // The configured model decides which sections go out, not the document's own ide.modelo; the
    // two must agree for a complete text.
    const bool OS = Contexto.Modelo == moCTeOS;
    Gravar(Ini, "ide", CTe.ide, CamposIde(Contexto));
    Gravar(Ini, "toma3", CTe.ide.toma03, CamposToma3());
    Gravar(Ini, "toma4", CTe.ide.toma4, CamposToma4());
    if (OS) Gravar(Ini, "toma", CTe.toma, CamposToma());
    Gravar(Ini, "compl", CTe.compl_, CamposCompl());
    Gravar(Ini, "emit", CTe.emit, CamposEmit());
    Gravar(Ini, "rem", CTe.rem, CamposRem());
    Gravar(Ini, "Dest", CTe.dest, CamposDest());
    if (Contexto.Modelo == moGTVe)
        GravarGTVe(Ini, CTe);
    else
        GravarNormal(Ini, CTe, OS);
    GravarLista(Ini, CTe.autXML, ListaAutXMLIni());
    Gravar(Ini, "infRespTec", CTe.infRespTec, CamposInfRespTecIni());
    // The protocol is written, but LerSecoes reads no procCTe section, so importing this text does
    // not bring the authorization result back.
    Gravar(Ini, "procCTe", CTe.procCTe, CamposProcCTe());
}

void LerDocumentos(const TMemIniFile& Ini, TInfDoc& infDoc) {
    LerLista(Ini, infDoc.infNF, ListaInfNF());
    LerLista(Ini, infDoc.infNFe, ListaInfNFe());
    LerLista(Ini, infDoc.infOutros, ListaInfOutros());
}

void LerValores(const TMemIniFile& Ini, TCTe& CTe) {
    Ler(Ini, "vPrest", CTe.vPrest, CamposVPrest());
    LerLista(Ini, CTe.vPrest.Comp, ListaComp());
    Ler(Ini, "Imp", CTe.imp, CamposImp());
    LerICMS(Ini, CTe.imp.ICMS);
    // Read into a local group first, so a file without these values leaves the model's group
    // untouched. When at least one value differs from the defaults, the whole group is replaced,
    // and fields missing from the file fall back to their defaults.
    TICMSUFFim UFFim;
    Ler(Ini, "ICMSUFFim", UFFim, CamposICMSUFFim());
    if (UFFim != TICMSUFFim{}) CTe.imp.ICMSUFFim = UFFim;
    Ler(Ini, "infTribFed", CTe.imp.infTribFed, CamposInfTribFed());
}

// Every modal group the file holds, whatever the document's modal.
void LerModais(const TMemIniFile& Ini, TInfCTeNorm& Norm, const TContexto& Contexto) {
    // Each modal group is recognized by one key: RNTRC here, then CL, xNavio, tpTraf and dIni.
    // Without it the group's lists are skipped as well, even when their sections are present.
    if (!Ini.ReadString("Rodo", "RNTRC", "").empty()) {
        Ler(Ini, "Rodo", Norm.rodo, CamposRodo());
        LerListas(Ini, Norm.rodo, ListasRodo());
    }
    LerRodoOS(Ini, Norm.rodoOS);
    LerSeInformada(Ini, "aereo", "CL", Norm.aereo, CamposAereo());
    if (!Ini.ReadString("aquav", "xNavio", "").empty()) {
        Ler(Ini, "aquav", Norm.aquav, CamposAquav());
        LerListas(Ini, Norm.aquav, ListasAquav());
    }
    if (!Ini.ReadString("ferrov", "tpTraf", "").empty()) {
        Ler(Ini, "ferrov", Norm.ferrov, CamposFerrov(Contexto));
        LerListas(Ini, Norm.ferrov, ListasFerrov(Contexto));
    }
    LerSeInformada(Ini, "duto", "dIni", Norm.duto, CamposDuto());
    // These two lists have no marking key and are tried for every document.
    LerLista(Ini, Norm.peri, ListaPeri());
    LerLista(Ini, Norm.veicNovos, ListaVeicNovos());
}

void LerNormal(const TMemIniFile& Ini, TCTe& CTe, const TContexto& Contexto) {
    TInfCTeNorm& Norm = CTe.infCTeNorm;
    Ler(Ini, "infServico", Norm.infServico, CamposInfServico());
    LerLista(Ini, Norm.infDocRef, ListaInfDocRef());
    LerLista(Ini, Norm.seg, ListaSeg());
    Ler(Ini, "infCarga", Norm.infCarga, CamposInfCarga());
    LerLista(Ini, Norm.infCarga.infQ, ListaInfQ());
    LerLista(Ini, Norm.docAnt.emiDocAnt, ListaEmiDocAnt());
    // Fills the same list as ListaSeg above, so insurance given in both forms ends up in it twice.
    // GravarNormal therefore writes only one form per document.
    LerLista(Ini, Norm.seg, ListaInfSeg());
    LerModais(Ini, Norm, Contexto);
    Ler(Ini, "cobr", Norm.cobr.fat, CamposCobr());
    LerLista(Ini, Norm.infGTVe, ListaInfGTVe());
    // Read for every model, because LerSecoes calls this function without looking at the
    // document's model.
    Ler(Ini, "detGTV", CTe.detGTV, CamposDetGTV());
    LerLista(Ini, CTe.detGTV.infEspecie, ListaInfEspecie());
    LerLista(Ini, CTe.detGTV.infVeiculo, ListaInfVeiculo());
    LerLista(Ini, Norm.cobr.dup, ListaDup());
    // Without a chCte the group keeps the constructor's preset for indAlteraToma.
    LerSeInformada(Ini, "infCteSub", "chCte", Norm.infCteSub, CamposInfCteSub());
    Ler(Ini, "infCteComp", CTe.infCteComp, CamposInfCteComp());
    LerSeInformada(Ini, "infCteAnu", "chCte", CTe.infCteAnu, CamposInfCteAnu());
}

// The issuer's state, after emit, is the default of cUF.
void LerSecoes(const TMemIniFile& Ini, TCTe& CTe, const TContexto& Contexto) {
    Ler(Ini, "toma3", CTe.ide.toma03, CamposToma3());
    LerLista(Ini, CTe.ide.infPercurso, ListaInfPercurso());
    LerSeInformada(Ini, "toma4", "xNome", CTe.ide.toma4, CamposToma4());
    Ler(Ini, "compl", CTe.compl_, CamposCompl());
    LerEntrega(Ini, CTe.compl_.Entrega);
    LerLista(Ini, CTe.compl_.fluxo.pass, ListaPass());
    LerLista(Ini, CTe.compl_.ObsCont, ListaObservacoes("ObsCont"));
    LerLista(Ini, CTe.compl_.ObsFisco, ListaObservacoes("ObsFisco"));
    Ler(Ini, "emit", CTe.emit, CamposEmit());
    // An explicit cUF wins over the default. With UF "SP" under emit and no cUF under ide, the
    // code becomes 35. Moving this line before the emit section would take the default from a
    // state not yet read.
    CTe.ide.cUF = LerInteiroIni(Ini, "ide", "cUF", SiglaParaCodigoUF(CTe.emit.enderEmit.UF), FaixaCodigoUF);
    Ler(Ini, "rem", CTe.rem, CamposRem());
    Ler(Ini, "locColeta", CTe.rem.locColeta, CamposLocColeta());
    Ler(Ini, "origem", CTe.origem, CamposOrigemDestino());
    Ler(Ini, "destino", CTe.destino, CamposOrigemDestino());
    LerSeInformada(Ini, "toma", "CNPJCPF", CTe.toma, CamposToma());
    LerDocumentos(Ini, CTe.infCTeNorm.infDoc);
    Ler(Ini, "Exped", CTe.exped, CamposExped());
    Ler(Ini, "Receb", CTe.receb, CamposReceb());
    Ler(Ini, "Dest", CTe.dest, CamposDest());
    Ler(Ini, "locEnt", CTe.dest.locEnt, CamposLocEnt());
    LerValores(Ini, CTe);
    LerNormal(Ini, CTe, Contexto);
    LerLista(Ini, CTe.autXML, ListaAutXMLIni());
    // Tested by the section's presence rather than by a key, so a section that exists is read even
    // when its values are empty.
    if (Ini.SectionExists("infRespTec")) Ler(Ini, "infRespTec", CTe.infRespTec, CamposInfRespTecIni());
}

// The layout version as the root's attribute writes it: two decimals, "2.00" for none.
std::string TextoVersao(double Versao) { return Versao > 0 ? FormatarDecimal(Versao, 2, '.') : "2.00"; }

}  // namespace

std::string Conhecimento::GerarCTeIni() {
    // Only the digits of the Id are tested, so its letter prefix does not matter.
    if (!ChaveAcessoCorreta(SomenteDigitos(CTe.infCTe.Id)))
        throw EROZuCTeException("CTe Inconsistente para gerar INI. Chave Inválida.");
    TMemIniFile Ini;
    try {
        GravarSecoes(Ini, CTe, ContextoDe(Configuracoes()));
    } catch (const EListaIni& e) {
        // Raised again under the component's own exception type with the same text, so callers
        // need to handle only one type.
        throw EROZuCTeException(e.what());
    }
    // Drops the blank line between sections: "x=1", CR LF, CR LF, "[b]" becomes "x=1", CR LF,
    // "[b]".
    return StringReplace(Ini.GetText(), "\r\n\r\n", "\r\n");
}

bool Conhecimento::LerArqIni(const std::string& AIniString) {
    TMemIniFile Ini;
    // Both options must be set before SetStrings, which takes in the lines they apply to.
    Ini.SetManterAspas(true);
    Ini.SetIgnorarSecaoRepetida(true);
    TStringList Linhas;
    // Runs before any setting is touched, so refused input needs nothing restored.
    CarregarIniDeTextoOuArquivo(AIniString, Linhas);
    Ini.SetStrings(Linhas);

    TGeralConfCTe& Geral = Configuracoes().Geral();
    const TModeloCTe ModeloAntes = Geral.ModeloDF();
    const TVersaoCTe VersaoAntes = Geral.VersaoDF;
    try {
        // A file without a version takes the configured one. Text that does not parse becomes 0,
        // which TextoVersao later turns into "2.00".
        CTe.infCTe.versao = TextoParaDecimalDef(Ini.ReadString("infCTe", "versao", VersaoCTeToStr(Geral.VersaoDF)), 0);
        // Read under the old settings, since the document's model is known only from this section.
        // The remaining sections wait until ModeloDF and VersaoDF have been changed.
        Ler(Ini, "ide", CTe.ide, CamposIde(ContextoDe(Configuracoes())));
        bool ok = false;
        Geral.SetModeloDF(StrToModeloCTe(ok, std::to_string(CTe.ide.modelo)));
        Geral.VersaoDF = StrToVersaoCTe(ok, TextoVersao(CTe.infCTe.versao));
        // The context is built again here because model and version have just changed; the earlier
        // one would select the rows of the previous model.
        LerSecoes(Ini, CTe, ContextoDe(Configuracoes()));
        // Kept inside the try, so a refusal by the writer also restores the settings.
        GerarXML();
    } catch (...) {
        // A half-read document must not leave the component configured for it.
        Geral.SetModeloDF(ModeloAntes);
        Geral.VersaoDF = VersaoAntes;
        throw;
    }
    return true;
}

std::string TConhecimentos::GerarIni() { return Empty() ? std::string() : Items(0).GerarCTeIni(); }

bool TConhecimentos::LoadFromIni(const std::string& AIniString) {
    // Added before reading because LerArqIni fills an existing item, and Add is what gives it its
    // presets.
    Conhecimento& Novo = Add();
    try {
        Novo.LerArqIni(AIniString);
    } catch (...) {
        // Left in the list, the half-read document would go out with the next send.
        Delete(Count() - 1);
        // Novo refers to an item that no longer exists at this point and must not be used after
        // the deletion.
        throw;
    }
    return Count() > 0;
}

}  // namespace cte
