/*
 * Holds the text work of voiding a number range: judging the justification and joining request and
 * reply under one root.
 */
#include "fiscal/dfe/InutilizacaoDFe.h"

#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/TextUtil.h"

std::string FalhaJustificativaInutilizacao(const std::string& Justificativa, const std::string& Documento) {
    const std::string texto = Trim(Justificativa);
    if (texto.empty()) return "Informar uma Justificativa para Inutilização de numeração " + Documento;
    // Counts characters, so accents do not help reach the minimum: "Falha na série" takes 15 bytes
    // in UTF-8 but has 14 characters and is refused.
    if (Utf8Length(texto) < TamanhoMinimoJustificativaInutilizacao)
        return "A Justificativa para Inutilização de numeração " + Documento + " deve ter no minimo " +
               std::to_string(TamanhoMinimoJustificativaInutilizacao) + " caracteres";
    return "";
}

std::string ProcessadoInutilizacao(const std::string& Raiz, const std::string& Versao, const std::string& Namespace,
                                   const std::string& Pedido, const std::string& Retorno) {
    // Only the declaration written here remains, at the very start, where XML requires it.
    return std::string(DeclaracaoXMLUTF8) + "<" + Raiz + " versao=\"" + Versao + "\" xmlns=\"" + Namespace + "\">" +
           RetirarDeclaracaoXML(Pedido) + RetirarDeclaracaoXML(Retorno) + "</" + Raiz + ">";
}
