/*
 * Prepares the schema checks of an event request and picks what represents the event afterwards:
 * its registered form, attachment name and mail files. DetalheDoEvento builds the text that
 * ValidarEvento takes as Detalhe.
 */
#include "fiscal/dfe/EventoEnviado.h"

#include <filesystem>

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

std::string DetalheDoEvento(const std::string& Pedido, const std::string& Elemento, const std::string& Namespace) {
    const std::string detalhe = LerConteudoTag(Pedido, "detEvento");
    if (Elemento.empty()) return detalhe;
    // The group's tag is rebuilt around its content so that it carries the namespace itself, as a
    // document on its own.
    return std::string(DeclaracaoXMLUTF8) + "<" + Elemento + " xmlns=\"" + Namespace + "\">" +
           Trim(LerConteudoTag(detalhe, Elemento)) + "</" + Elemento + ">";
}

bool ValidarEvento(TDFeSSL& SSL, const std::string& Pedido, const std::string& Esquema, const std::string& Detalhe,
                   const std::string& EsquemaDetalhe, std::string& Msg) {
    // Msg is cleared before each check, so text left by a passing first check cannot remain.
    Msg.clear();
    if (!SSL.Validar(Pedido, Esquema, Msg)) return false;
    Msg.clear();
    return EsquemaDetalhe.empty() || SSL.Validar(Detalhe, EsquemaDetalhe, Msg);
}

bool EventoRegistrado(int CStat, const std::string& XML) {
    return (CStat == 134 || CStat == 135 || CStat == 136) && !XML.empty();
}

std::string EventoProcessado(const std::string& NomeArquivo, const std::string& XML) {
    // A name whose file is gone, or which is a folder, falls back to XML.
    if (!NomeArquivo.empty() && std::filesystem::is_regular_file(NomeArquivo)) return LerArquivoBytes(NomeArquivo);
    return XML;
}

std::string NomeAnexoDoEvento(const std::string& Id, const std::string& Sufixo) { return SomenteDigitos(Id) + Sufixo; }

TStringList AnexosDoEvento(const TStringList* Anexos, const std::string& ArquivosPDF) {
    TStringList anexos;
    if (Anexos)
        for (const std::string& anexo : *Anexos) anexos.Add(anexo);
    TStringList pdfs;
    pdfs.SetText(ArquivosPDF);
    // Blank lines are skipped, so an empty ArquivosPDF adds no attachment.
    for (const std::string& pdf : pdfs)
        if (!Trim(pdf).empty()) anexos.Add(Trim(pdf));
    return anexos;
}
