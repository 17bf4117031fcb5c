// The CT-e document list: operations over every item, and the splitting of texts that hold several documents.

#include <string>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/PecasDocumentos.h"

namespace cte {

namespace {

// Runs the single-document operations over the whole list, and loads and saves texts holding
// several documents. This table drives the loading: each row pairs a document's root element with
// the two wrapper names a processed one may have, and the same rows serve for splitting, counting
// and detecting files with more than one document. The work itself is done by shared list helpers
// that receive the list, the table and the name used in messages.
constexpr TTipoDocumentoXML TiposDocumento[] = {
    {"CTeOS", {"cteOSProc", "procCTeOS"}},
    {"GTVe", {"GTVeProc", "procGTVe"}},
    {"CTe", {"cteProc", "procCTe"}},
};

}  // namespace

void TConhecimentos::GerarCTe() {
    for (Conhecimento& item : *this) item.GerarXML();
}

void TConhecimentos::Assinar() {
    // An exception ends the loop: documents before the failing one stay signed, those after it are
    // not reached.
    for (Conhecimento& item : *this) item.Assinar();
}

void TConhecimentos::Validar() {
    for (Conhecimento& item : *this) item.Validar();
}

bool TConhecimentos::VerificarAssinatura(std::string& Erros) {
    // An empty list fails here, whereas ValidarRegrasdeNegocios accepts one.
    if (Empty()) {
        Erros = "Nenhum CTe carregado";
        return false;
    }
    // The two member pointers name the check to run and the text to collect from a document that
    // fails it.
    return VerificarTodos(*this, Erros, &Conhecimento::VerificarAssinatura, &Conhecimento::ErroValidacao);
}

bool TConhecimentos::ValidarRegrasdeNegocios(std::string& Erros) {
    return VerificarTodos(*this, Erros, &Conhecimento::ValidarRegrasdeNegocios, &Conhecimento::ErroRegrasdeNegocios);
}

void TConhecimentos::Imprimir() {
    if (!Owner().DACTE()) throw EROZuCTeException("Componente DACTE não associado.");
    // The null pointer stands for the whole list; Conhecimento::Imprimir passes its own model.
    Owner().DACTE()->ImprimirDACTe(nullptr);
}

void TConhecimentos::ImprimirPDF() {
    if (!Owner().DACTE()) throw EROZuCTeException("Componente DACTE não associado.");
    Owner().DACTE()->ImprimirDACTePDF(nullptr);
}

// --- Loading ---

bool TConhecimentos::LoadFromString(const std::string& AXMLString, bool AGerarCTe) {
    return CarregarTextoNaLista(*this, AXMLString, TiposDocumento, "CT-e", AGerarCTe);
}

bool TConhecimentos::ArquivoComVariosDocumentos(const std::string& Arquivo) {
    // The leading colons select the free function. Without them the name would find this
    // one-argument member and the call would not compile.
    return ::ArquivoComVariosDocumentos(Arquivo, TiposDocumento);
}

int TConhecimentos::ContarDocumentos(const std::string& Texto) {
    return static_cast<int>(PecasDocumentos(Texto, TiposDocumento).size());
}

bool TConhecimentos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe, size_t MaximoDocumentos) {
    return CarregarArquivoNaLista(*this, CaminhoArquivo, TiposDocumento, AGerarCTe, MaximoDocumentos);
}

bool TConhecimentos::LoadFromStream(std::istream& AStream, bool AGerarCTe) {
    return CarregarStreamNaLista(*this, AStream, AGerarCTe);
}

// --- Saving ---

bool TConhecimentos::GravarXML(const std::string& PathNomeArquivo) {
    return GravarListaXML<EROZuCTeException>(*this, PathNomeArquivo, "CT-e");
}

}  // namespace cte
