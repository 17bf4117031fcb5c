#include "fiscal/dfe/ListaDocumentos.h"

#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/TextUtil.h"

bool DocumentoComAssinatura(const std::string& XML) {
    const std::string marcacao = LowerCase(SoMarcacaoXML(XML));
    constexpr std::string_view nome = "signature";
    for (size_t p = marcacao.find(nome); p != std::string::npos; p = marcacao.find(nome, p + 1)) {
        const size_t fim = p + nome.size();
        const bool fimDoNome = fim < marcacao.size() && (marcacao[fim] == '>' || marcacao[fim] == '/' ||
                                                         static_cast<unsigned char>(marcacao[fim]) <= 32);
        if (p == 0 || !fimDoNome) continue;
        if (marcacao[p - 1] == '<') return true;
        // A prefixed name ("<ds:signature"): the prefix runs back to a "<" with no blank, ">" or "/" between.
        const size_t lt = marcacao.rfind('<', p);
        if (marcacao[p - 1] == ':' && lt != std::string::npos && marcacao.find_first_of(" \t\r\n>/", lt) > p)
            return true;
    }
    return false;
}
