// The manifest list: operations over every item, and the loading of texts that hold several manifests.

#include <string>

#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"
#include "fiscal/mdfe/ROZuMDFeManifestos.h"
#include "fiscal/xml/PecasDocumentos.h"

namespace mdfe {

namespace {

// The element name of a manifest, then the wrappers a processed one may come in. Text loading,
// file loading and the test for several documents share this table, so they agree on what a
// manifest is.
constexpr TTipoDocumentoXML TiposDocumento[] = {{"MDFe", {"mdfeProc", "procMDFe"}}};

// Called while the base class is being initialised, so a wrong owner raises before any list
// exists.
TROZuMDFe& ComponenteMDFe(TROZuComponent& AOwner) {
    auto* componente = dynamic_cast<TROZuMDFe*>(&AOwner);
    if (!componente) throw EROZuMDFeException("AOwner deve ser do tipo TROZuMDFe");
    return *componente;
}

}  // namespace

TManifestos::TManifestos(TROZuComponent& AOwner) : TDocumentosComponente(ComponenteMDFe(AOwner)) {}

TConfiguracoesMDFe& TManifestos::Configuracoes() const { return Owner().Configuracoes(); }

void TManifestos::GerarMDFe() {
    for (Manifesto& item : *this) item.GerarXML();
}

void TManifestos::Assinar() {
    for (Manifesto& item : *this) item.Assinar();
}

void TManifestos::Validar() {
    for (Manifesto& item : *this) item.Validar();
}

bool TManifestos::VerificarAssinatura(std::string& Erros) {
    // Only this check treats an empty list as a failure; ValidarRegrasdeNegocios goes straight to
    // the shared loop.
    if (Empty()) {
        Erros = "Nenhum MDFe carregado";
        return false;
    }
    // The first member pointer is the check run on each item, the second the text collected when
    // it fails.
    return VerificarTodos(*this, Erros, &Manifesto::VerificarAssinatura, &Manifesto::ErroValidacao);
}

bool TManifestos::ValidarRegrasdeNegocios(std::string& Erros) {
    return VerificarTodos(*this, Erros, &Manifesto::ValidarRegrasdeNegocios, &Manifesto::ErroRegrasdeNegocios);
}

// Null hands the whole list to the layout component in one call, instead of one print per
// manifest.
void TManifestos::Imprimir() { Owner().DAMDFEAssociado().ImprimirDAMDFe(nullptr); }

void TManifestos::ImprimirPDF() { Owner().DAMDFEAssociado().ImprimirDAMDFePDF(nullptr); }

// --- Loading and saving ---

bool TManifestos::LoadFromString(const std::string& AXMLString, bool AGerarMDFe) {
    return CarregarTextoNaLista(*this, AXMLString, TiposDocumento, "MDF-e", AGerarMDFe);
}

bool TManifestos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarMDFe) {
    return CarregarArquivoNaLista(*this, CaminhoArquivo, TiposDocumento, AGerarMDFe);
}

bool TManifestos::LoadFromStream(std::istream& AStream, bool AGerarMDFe) {
    return CarregarStreamNaLista(*this, AStream, AGerarMDFe);
}

bool TManifestos::ArquivoComVariosDocumentos(const std::string& Arquivo) {
    // The leading :: is needed: without it the name would find this one-parameter member and the
    // call would not compile.
    return ::ArquivoComVariosDocumentos(Arquivo, TiposDocumento);
}

bool TManifestos::GravarXML(const std::string& PathNomeArquivo) {
    // The template argument is the exception type to raise, which keeps the shared routine's
    // failures within the MDF-e family.
    return GravarListaXML<EROZuMDFeException>(*this, PathNomeArquivo, "MDF-e");
}

}  // namespace mdfe
