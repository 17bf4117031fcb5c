/*
 * Examines document texts before a list uses them. One scanner over the lower-cased markup answers
 * both whether a text is signed and whether it bears the authority's marks. Outside text is
 * checked for form, cut into documents and stripped of what precedes each one. The digest
 * comparison and its refusal text serve the check that a signed document is the one authorized.
 */
#include "fiscal/dfe/ListaDocumentos.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/CodePage.h"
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

// The cast keeps UTF-8 bytes above 127 from turning negative where char is signed and passing for
// blanks.
bool FimDoNome(char C) { return C == '>' || C == '/' || C == '<' || static_cast<unsigned char>(C) <= 32; }

// Whether the markup (in lower case) holds a start tag whose name, with or without a namespace prefix, is one
// Procurado accepts. One pass over the text: each character is looked at once, whatever the text repeats.
template <class TProcurado>
bool ElementoNaMarcacao(std::string_view Marcacao, TProcurado Procurado) {
    // In "<ds:signature id=" the name is cut at the blank and loses its prefix, leaving
    // "signature". In "</signature>" the slash ends the name at once, so the empty name is never
    // offered to Procurado.
    for (size_t lt = Marcacao.find('<'); lt != std::string_view::npos; lt = Marcacao.find('<', lt + 1)) {
        size_t fim = lt + 1;
        while (fim < Marcacao.size() && !FimDoNome(Marcacao[fim])) ++fim;
        // A name that runs to the end of the text was never finished and is no start tag.
        if (fim == Marcacao.size()) return false;
        std::string_view nome = Marcacao.substr(lt + 1, fim - lt - 1);
        if (const size_t doisPontos = nome.rfind(':'); doisPontos != std::string_view::npos)
            nome.remove_prefix(doisPontos + 1);
        if (Marcacao[fim] != '<' && !nome.empty() && Procurado(nome)) return true;
        // The next search starts at fim itself, so a '<' that cut this name short is still tried
        // as the start of another tag.
        lt = fim - 1;
    }
    return false;
}

}  // namespace

bool DocumentoComAssinatura(const std::string& XML) {
    return ElementoNaMarcacao(LowerCase(SoMarcacaoXML(XML)), [](std::string_view Nome) { return Nome == "signature"; });
}

bool DocumentoComMarcaDaAutoridade(const std::string& XML) {
    return ElementoNaMarcacao(LowerCase(SoMarcacaoXML(XML)), [](std::string_view Nome) {
        return std::ranges::find(MarcasDoProcessamento, Nome) != std::end(MarcasDoProcessamento);
    });
}

std::vector<std::string> DocumentosDoTextoExterno(const std::string& Texto, std::span<const TTipoDocumentoXML> Tipos,
                                                  const std::string& Origem, size_t Maximo) {
    // Kept rather than thrown at once: several documents in a row are not one well-formed XML, yet
    // may each be acceptable. The refusal is raised only when documents were found and they do not
    // pass one by one.
    const std::string malFormado = RecusaDeMalFormado(Texto, Origem);
    std::vector<std::string> documentos =
        Utf8Valido(Texto) ? PecasDocumentos(Texto, Tipos, Maximo) : PecasDocumentos(AnsiParaUtf8(Texto), Tipos, Maximo);
    const auto bemFormado = [&](std::string_view Documento) {
        return RecusaDeMalFormado(std::string(Documento), Origem).empty();
    };
    if (!malFormado.empty() && !documentos.empty() && !DocumentosUmAposOutro(Texto, Tipos, bemFormado))
        throw EROZuException(malFormado);
    // Runs last, so each document begins at its own start tag.
    for (std::string& documento : documentos) documento.erase(0, InicioDocumento(documento, Tipos));
    return documentos;
}

std::string AutorizacaoDeOutroTexto(const std::string& Chave, const std::string& digVal,
                                    const std::string& DigestValue) {
    return "A autorização de uso do documento " + Chave + " pertence a outro texto: o protocolo traz o digVal " +
           digVal + ", e a assinatura do documento, o DigestValue " + DigestValue +
           ". O documento foi alterado depois de autorizado e não é aceito.";
}

// Only white space is dropped: "ab\r\ncd" equals "abcd", while letter case still counts, as Base64
// needs.
bool MesmoDigest(std::string_view A, std::string_view B) {
    auto semBrancos = [](std::string_view T) {
        std::string r;
        for (char c : T)
            if (!std::isspace(static_cast<unsigned char>(c))) r += c;
        return r;
    };
    return semBrancos(A) == semBrancos(B);
}
