/*
 * Passes the reply through GarantirXMLUTF8 before writing; a failed write raises, so no path is
 * returned.
 */
#include "app/base/RespostaXml.h"

#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"

std::string GravarRespostaXml(const std::string& Texto) {
    const std::string arquivo = PastaDoPrograma() + "temp.xml";
    GravarArquivoTexto(arquivo, GarantirXMLUTF8(Texto), false, false, false);
    return arquivo;
}
