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
#include "platform/rtl/Decimal.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

using namespace ini;

namespace {

TContexto ContextoDe(const TConfiguracoesCTe& Config) {
    return {Config.Geral().ModeloDF(), std::to_string(Config.Geral().FormaEmissaoCodigo()),
            std::to_string(Config.WebServices().AmbienteCodigo())};
}

void GravarSecoes(TMemIniFile& Ini, const TCTe& CTe, const TContexto& Contexto) {
    const bool OS = Contexto.Modelo == moCTeOS;
    const bool GTVe = Contexto.Modelo == moGTVe;
    Gravar(Ini, "ide", CTe.ide, CamposIde(Contexto));
    Gravar(Ini, "toma3", CTe.ide.toma03, CamposToma3());
    Gravar(Ini, "toma4", CTe.ide.toma4, CamposToma4());
    if (OS) Gravar(Ini, "toma", CTe.toma, CamposToma());
    Gravar(Ini, "compl", CTe.compl_, CamposCompl());
    Gravar(Ini, "emit", CTe.emit, CamposEmit());
    Gravar(Ini, "rem", CTe.rem, CamposRem());
    Gravar(Ini, "Dest", CTe.dest, CamposDest());
    if (!GTVe) {
        Gravar(Ini, "Exped", CTe.exped, CamposExped());
        Gravar(Ini, "Receb", CTe.receb, CamposReceb());
        Gravar(Ini, "vPrest", CTe.vPrest, CamposVPrest());
        Gravar(Ini, "Imp", CTe.imp, CamposImp());
        GravarLista(Ini, "Comp", CTe.vPrest.Comp, CamposComp());
        GravarICMS(Ini, CTe.imp.ICMS);
        Gravar(Ini, "ICMSUFFim", CTe.imp.ICMSUFFim, CamposICMSUFFim());
        if (OS) Gravar(Ini, "infTribFed", CTe.imp.infTribFed, CamposInfTribFed());
    } else {
        Gravar(Ini, "origem", CTe.origem, CamposOrigemDestino());
        Gravar(Ini, "destino", CTe.destino, CamposOrigemDestino());
    }
}

// The issuer's state, after emit, is the default of cUF.
void LerSecoes(const TMemIniFile& Ini, TCTe& CTe) {
    Ler(Ini, "toma3", CTe.ide.toma03, CamposToma3());
    LerLista(Ini, "infPercurso", "UFPer", true, CTe.ide.infPercurso, CamposInfPercurso());
    if (!Ini.ReadString("toma4", "xNome", "").empty()) Ler(Ini, "toma4", CTe.ide.toma4, CamposToma4());
    Ler(Ini, "compl", CTe.compl_, CamposCompl());
    LerEntrega(Ini, CTe.compl_.Entrega);
    LerLista(Ini, "PASS", "xPass", true, CTe.compl_.fluxo.pass, CamposPass());
    LerObservacoes(Ini, "ObsCont", CTe.compl_.ObsCont);
    LerObservacoes(Ini, "ObsFisco", CTe.compl_.ObsFisco);
    Ler(Ini, "emit", CTe.emit, CamposEmit());
    CTe.ide.cUF = Ini.ReadInteger("ide", "cUF", SiglaParaCodigoUF(CTe.emit.enderEmit.UF));
    Ler(Ini, "rem", CTe.rem, CamposRem());
    Ler(Ini, "locColeta", CTe.rem.locColeta, CamposLocColeta());
    Ler(Ini, "origem", CTe.origem, CamposOrigemDestino());
    Ler(Ini, "destino", CTe.destino, CamposOrigemDestino());
    if (!Ini.ReadString("toma", "CNPJCPF", "").empty()) Ler(Ini, "toma", CTe.toma, CamposToma());
    Ler(Ini, "Exped", CTe.exped, CamposExped());
    Ler(Ini, "Receb", CTe.receb, CamposReceb());
    Ler(Ini, "Dest", CTe.dest, CamposDest());
    Ler(Ini, "locEnt", CTe.dest.locEnt, CamposLocEnt());
    Ler(Ini, "vPrest", CTe.vPrest, CamposVPrest());
    LerLista(Ini, "Comp", "xNome", false, CTe.vPrest.Comp, CamposComp());
    Ler(Ini, "Imp", CTe.imp, CamposImp());
    LerICMS(Ini, CTe.imp.ICMS);
    TICMSUFFim UFFim;
    Ler(Ini, "ICMSUFFim", UFFim, CamposICMSUFFim());
    if (UFFim != TICMSUFFim{}) CTe.imp.ICMSUFFim = UFFim;
    Ler(Ini, "infTribFed", CTe.imp.infTribFed, CamposInfTribFed());
}

// The layout version as the root's attribute writes it: two decimals, "2.00" for none.
std::string TextoVersao(double Versao) { return Versao > 0 ? FormatarDecimal(Versao, 2, '.') : "2.00"; }

}  // namespace

std::string Conhecimento::GerarCTeIni() {
    if (!ChaveAcessoCorreta(SomenteDigitos(CTe.infCTe.Id)))
        throw EROZuCTeException("CTe Inconsistente para gerar INI. Chave Inválida.");
    TMemIniFile Ini;
    GravarSecoes(Ini, CTe, ContextoDe(Configuracoes()));
    return StringReplace(Ini.GetText(), "\r\n\r\n", "\r\n");
}

bool Conhecimento::LerArqIni(const std::string& AIniString) {
    TMemIniFile Ini;
    Ini.SetManterAspas(true);
    Ini.SetIgnorarSecaoRepetida(true);
    TStringList Linhas;
    CarregarIniDeTextoOuArquivo(AIniString, Linhas);
    Ini.SetStrings(Linhas);

    TGeralConfCTe& Geral = Configuracoes().Geral();
    const TModeloCTe ModeloAntes = Geral.ModeloDF();
    const TVersaoCTe VersaoAntes = Geral.VersaoDF;
    try {
        CTe.infCTe.versao = TextoParaDecimalDef(Ini.ReadString("infCTe", "versao", VersaoCTeToStr(Geral.VersaoDF)), 0);
        Ler(Ini, "ide", CTe.ide, CamposIde(ContextoDe(Configuracoes())));
        bool ok = false;
        Geral.SetModeloDF(StrToModeloCTe(ok, std::to_string(CTe.ide.modelo)));
        Geral.VersaoDF = StrToVersaoCTe(ok, TextoVersao(CTe.infCTe.versao));
        LerSecoes(Ini, CTe);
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
    Conhecimento& Novo = Add();
    try {
        Novo.LerArqIni(AIniString);
    } catch (...) {
        // Left in the list, the half-read document would go out with the next send.
        Delete(Count() - 1);
        throw;
    }
    return Count() > 0;
}

}  // namespace cte
