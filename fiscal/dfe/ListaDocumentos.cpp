#include "fiscal/dfe/ListaDocumentos.h"

#include <cctype>
#include <string_view>

#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/TextUtil.h"

namespace {

// What only the authority adds to a document: its protocols and the wrappers of processed documents and events,
// in lower case.
constexpr std::string_view MarcasDoProcessamento[] = {
    "infprot",        "protcte",      "protcteos", "protgtve",      "protnfe",       "protmdfe",
    "cteproc",        "cteosproc",    "gtveproc",  "proccte",       "proccteos",     "procgtve",
    "nfeproc",        "procnfe",      "mdfeproc",  "procmdfe",      "proceventocte", "proceventonfe",
    "proceventomdfe", "reteventocte", "retevento", "reteventomdfe",
};

// Whether the markup (in lower case) holds a start tag of the element Nome, with or without a namespace prefix.
bool ElementoNaMarcacao(const std::string& Marcacao, std::string_view Nome) {
    for (size_t p = Marcacao.find(Nome); p != std::string::npos; p = Marcacao.find(Nome, p + 1)) {
        const size_t fim = p + Nome.size();
        const bool fimDoNome = fim < Marcacao.size() && (Marcacao[fim] == '>' || Marcacao[fim] == '/' ||
                                                         static_cast<unsigned char>(Marcacao[fim]) <= 32);
        if (p == 0 || !fimDoNome) continue;
        if (Marcacao[p - 1] == '<') return true;
        // A prefixed name ("<ds:signature"): the prefix runs back to a "<" with no blank, ">" or "/" between.
        const size_t lt = Marcacao.rfind('<', p);
        if (Marcacao[p - 1] == ':' && lt != std::string::npos && Marcacao.find_first_of(" \t\r\n>/", lt) > p)
            return true;
    }
    return false;
}

}  // namespace

bool DocumentoComAssinatura(const std::string& XML) {
    return ElementoNaMarcacao(LowerCase(SoMarcacaoXML(XML)), "signature");
}

bool DocumentoComMarcaDaAutoridade(const std::string& XML) {
    const std::string marcacao = LowerCase(SoMarcacaoXML(XML));
    for (std::string_view nome : MarcasDoProcessamento)
        if (ElementoNaMarcacao(marcacao, nome)) return true;
    return false;
}

std::string AutorizacaoDeOutroTexto(const std::string& Chave, const std::string& digVal,
                                    const std::string& DigestValue) {
    return "A autorização de uso do documento " + Chave + " pertence a outro texto: o protocolo traz o digVal " +
           digVal + ", e a assinatura do documento, o DigestValue " + DigestValue +
           ". O documento foi alterado depois de autorizado e não é aceito.";
}

bool MesmoDigest(std::string_view A, std::string_view B) {
    auto semBrancos = [](std::string_view T) {
        std::string r;
        for (char c : T)
            if (!std::isspace(static_cast<unsigned char>(c))) r += c;
        return r;
    };
    return semBrancos(A) == semBrancos(B);
}
