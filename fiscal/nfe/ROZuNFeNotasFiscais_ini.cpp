// An NF-e document as INI exchange text: the writer and the reader walk the section rows of pcnNFeIniCampos.h in
// the format's order of sections.

#include <string>

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFeIniCampos.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/IniTexto.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

using namespace ini;

namespace {

// Turns one NF-e into INI exchange text and back. Writing first checks the access key, then passes
// the parts of the model through shared field tables into an in-memory INI and returns its text.
// Reading loads a text or file into such an INI, fills the model through the field tables and
// rebuilds the XML from it. Both directions take version, environment and emission form from the
// component's configuration. At list level, writing covers the first document, and each load
// appends one new document.
TContexto ContextoDe(const TConfiguracoesNFe& Config) {
    return {VersaoDFToStr(Config.Geral().VersaoDF), TipoAmbienteToStr(Config.WebServices().Ambiente),
            std::to_string(Config.Geral().FormaEmissaoCodigo())};
}

// The section names here are the ones LerSecoes looks up, so a section added or renamed on one
// side needs the same change on the other.
void GravarSecoes(TMemIniFile& Ini, const TNFe& NFe, const TContexto& Contexto) {
    Gravar(Ini, "infNFe", NFe, CamposInfNFe(Contexto));
    Gravar(Ini, "Identificacao", NFe.Ide, CamposIde(Contexto));
    GravarReferencias(Ini, NFe.Ide.NFref);
    Gravar(Ini, "Emitente", NFe.Emit, CamposEmit());
    Gravar(Ini, "Avulsa", NFe.Avulsa, CamposAvulsa());
    Gravar(Ini, "Destinatario", NFe.Dest, CamposDest());
    Gravar(Ini, "Retirada", NFe.Retirada, CamposLocal());
    Gravar(Ini, "Entrega", NFe.Entrega, CamposLocal());
    GravarLista(Ini, NFe.Det, ListaItens(NFe.infNFe.GetVersao()));
    Gravar(Ini, "Total", NFe.Total.ICMSTot, CamposICMSTot());
    Gravar(Ini, "ISSQNtot", NFe.Total.ISSQNtot, CamposISSQNtot());
    Gravar(Ini, "retTrib", NFe.Total.retTrib, CamposRetTrib());
    Gravar(Ini, "Transportador", NFe.Transp, CamposTransp());
    GravarAutorizados(Ini, NFe.autXML);
    GravarListas(Ini, NFe.Transp, ListasTransp());
    Gravar(Ini, "Fatura", NFe.Cobr.Fat, CamposFatura());
    GravarLista(Ini, NFe.Cobr.Dup, ListaDuplicatas());
    GravarPagamentos(Ini, NFe.pag);
    Gravar(Ini, "infIntermed", NFe.infIntermed, CamposIntermediador());
    Gravar(Ini, "DadosAdicionais", NFe.InfAdic, CamposInfAdic());
    GravarListas(Ini, NFe.InfAdic, ListasInfAdic());
    Gravar(Ini, "Exporta", NFe.exporta, CamposExporta());
    Gravar(Ini, "Compra", NFe.compra, CamposCompra());
    Gravar(Ini, "cana", NFe.cana, CamposCana());
    GravarListas(Ini, NFe.cana, ListasCana());
    Gravar(Ini, "infRespTec", NFe.infRespTec, CamposRespTec());
    Gravar(Ini, "procNFe", NFe.procNFe, CamposProtocolo());
}

// Fills the model in place. The protocol section procNFe, which the writer puts out, is not read
// back.
void LerSecoes(const TMemIniFile& Ini, TNFe& NFe, const TContexto& Contexto) {
    Ler(Ini, "infNFe", NFe, CamposInfNFe(Contexto));
    // SecaoLida is given two names for the section; the first is the one the writer uses.
    Ler(Ini, SecaoLida(Ini, "Identificacao", "ide"), NFe.Ide, CamposIde(Contexto));
    LerReferencias(Ini, NFe.Ide.NFref);
    // The name is resolved once because LerOrigem must look in the same section the issuer was
    // read from.
    const std::string Emitente = SecaoLida(Ini, "Emitente", "emit");
    Ler(Ini, Emitente, NFe.Emit, CamposEmit());
    LerOrigem(Ini, Emitente, NFe);
    Ler(Ini, "Avulsa", NFe.Avulsa, CamposAvulsa());
    Ler(Ini, SecaoLida(Ini, "Destinatario", "dest"), NFe.Dest, CamposDest());
    Ler(Ini, "Retirada", NFe.Retirada, CamposLocal());
    Ler(Ini, "Entrega", NFe.Entrega, CamposLocal());
    LerAutorizados(Ini, NFe.autXML);
    // The layout of the items depends on the version held in the document, so infNFe has to be
    // read before this point.
    LerLista(Ini, NFe.Det, ListaItens(NFe.infNFe.GetVersao()));
    Ler(Ini, "Total", NFe.Total.ICMSTot, CamposICMSTot());
    Ler(Ini, "ISSQNtot", NFe.Total.ISSQNtot, CamposISSQNtot());
    Ler(Ini, "retTrib", NFe.Total.retTrib, CamposRetTrib());
    Ler(Ini, SecaoLida(Ini, "Transportador", "transp"), NFe.Transp, CamposTransp());
    LerListas(Ini, NFe.Transp, ListasTransp());
    Ler(Ini, SecaoLida(Ini, "Fatura", "fat"), NFe.Cobr.Fat, CamposFatura());
    LerLista(Ini, NFe.Cobr.Dup, ListaDuplicatas());
    LerPagamentos(Ini, NFe.pag);
    Ler(Ini, "infIntermed", NFe.infIntermed, CamposIntermediador());
    Ler(Ini, SecaoLida(Ini, "DadosAdicionais", "infAdic"), NFe.InfAdic, CamposInfAdic());
    LerListas(Ini, NFe.InfAdic, ListasInfAdic());
    Ler(Ini, "exporta", NFe.exporta, CamposExporta());
    Ler(Ini, "compra", NFe.compra, CamposCompra());
    Ler(Ini, "cana", NFe.cana, CamposCana());
    LerListas(Ini, NFe.cana, ListasCana());
    Ler(Ini, "infRespTec", NFe.infRespTec, CamposRespTec());
}

}  // namespace

// Raises EROZuNFeException both for a bad key and for a list error met while writing, so callers
// have one type to catch for these.
std::string NotaFiscal::GerarNFeIni() {
    if (!ChaveAcessoCorreta(SomenteDigitos(NFe.infNFe.ID)))
        throw EROZuNFeException(ModeloDFToNome(Configuracoes().Geral().ModeloDF()) +
                                " Inconsistente para gerar INI. Chave Inválida.");
    TMemIniFile Ini;
    try {
        GravarSecoes(Ini, NFe, ContextoDe(Configuracoes()));
    } catch (const EListaIni& e) {
        throw EROZuNFeException(e.what());
    }
    // Closes up the blank line between sections: two line breaks in a row become one.
    return StringReplace(Ini.GetText(), "\r\n\r\n", "\r\n");
}

bool NotaFiscal::LerArqIni(const std::string& AIniString) {
    TMemIniFile Ini;
    // Both switches are set before SetStrings hands over the lines, so they are in force when the
    // text is taken in.
    Ini.SetManterAspas(true);
    Ini.SetIgnorarSecaoRepetida(true);
    TStringList Linhas;
    CarregarIniDeTextoOuArquivo(AIniString, Linhas);
    Ini.SetStrings(Linhas);
    LerSecoes(Ini, NFe, ContextoDe(Configuracoes()));
    // The XML is generated last, from the fully read model. Failure shows only as an exception;
    // the return value is true on every normal exit.
    GerarXML();
    return true;
}

// An empty list gives an empty string instead of an access to item 0.
std::string TNotasFiscais::GerarIni() { return Empty() ? std::string() : Items(0).GerarNFeIni(); }

// The new item is added before reading, so a failure must take it out again; documents already in
// the list stay as they were.
bool TNotasFiscais::LoadFromIni(const std::string& AIniString) {
    NotaFiscal& Nova = Add();
    try {
        Nova.LerArqIni(AIniString);
    } catch (...) {
        // Left in the list, the half-read document would go out with the next send.
        Delete(Count() - 1);
        throw;
    }
    return Count() > 0;
}

}  // namespace nfe
