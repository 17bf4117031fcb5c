#include "fiscal/dfe/EventoEnviado.h"

#include <filesystem>

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/dfe/pcnRetInfEvento.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

std::string DetalheDoEvento(const std::string& Pedido, const std::string& Elemento, const std::string& Namespace) {
    const std::string detalhe = LerConteudoTag(Pedido, "detEvento");
    if (Elemento.empty()) return detalhe;
    return std::string(DeclaracaoXMLUTF8) + "<" + Elemento + " xmlns=\"" + Namespace + "\">" +
           Trim(LerConteudoTag(detalhe, Elemento)) + "</" + Elemento + ">";
}

bool ValidarEvento(TDFeSSL& SSL, const std::string& Pedido, const std::string& Esquema, const std::string& Detalhe,
                   const std::string& EsquemaDetalhe, std::string& Msg) {
    Msg.clear();
    if (!SSL.Validar(Pedido, Esquema, Msg)) return false;
    Msg.clear();
    return EsquemaDetalhe.empty() || SSL.Validar(Detalhe, EsquemaDetalhe, Msg);
}

std::string MontarEventoProcessado(const TElementosEventoProcessado& Nomes, const std::string& Namespace,
                                   const std::string& Versao, const std::string& InfEvento,
                                   const std::string& Assinatura, const std::string& Registro) {
    const std::string versao = " versao=\"" + EscaparXML(Versao) + "\"";
    const std::string raiz = Nomes.Raiz, evento = Nomes.Evento, retorno = Nomes.Retorno;
    return "<" + raiz + versao + " xmlns=\"" + Namespace + "\"><" + evento + versao + ">" + InfEvento +
           "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" + LerConteudoTag(Assinatura, "SignedInfo", true) +
           LerConteudoTag(Assinatura, "SignatureValue", true) + LerConteudoTag(Assinatura, "KeyInfo", true) +
           "</Signature></" + evento + "><" + retorno + versao + ">" + Registro + "</" + retorno + "></" + raiz + ">";
}

bool EventoRegistrado(const TRetInfEventoDFe& Retorno) {
    return (Retorno.cStat == 134 || Retorno.cStat == 135 || Retorno.cStat == 136) && !Retorno.XML.empty();
}

std::string EventoProcessado(const TRetInfEventoDFe& Retorno) {
    if (!Retorno.NomeArquivo.empty() && std::filesystem::is_regular_file(Retorno.NomeArquivo))
        return LerArquivoBytes(Retorno.NomeArquivo);
    return Retorno.XML;
}

std::string AnexoXMLDoEvento(const TRetInfEventoDFe& Retorno, const std::string& Id,
                             const std::string& SufixoProcessado,
                             const std::function<void(std::stringstream&)>& GravarPedido, std::stringstream& Xml) {
    if (EventoRegistrado(Retorno)) {
        Xml.str(EventoProcessado(Retorno));
        Xml.clear();
        return SomenteDigitos(Id) + SufixoProcessado;
    }
    GravarPedido(Xml);
    return SomenteDigitos(Id) + "-ped-eve.xml";
}

TStringList AnexosDoEvento(const TStringList* Anexos, const std::string& ArquivosPDF) {
    TStringList anexos;
    if (Anexos)
        for (const std::string& anexo : *Anexos) anexos.Add(anexo);
    TStringList pdfs;
    pdfs.SetText(ArquivosPDF);
    for (const std::string& pdf : pdfs)
        if (!Trim(pdf).empty()) anexos.Add(Trim(pdf));
    return anexos;
}
