// The NF-e list: operations over every item, the loading of texts and files that hold several documents, and
// the saving of all of them.

#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/nfe/ROZuDFeDANFeReport.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "fiscal/xml/PecasDocumentos.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

constexpr TTipoDocumentoXML TiposNFe[] = {{"NFe", {"nfeProc", "procNFe"}}};

// The documents of an outside text, every one checked before any is read: the whole text (no DTD anywhere, not
// even before a document, where the check of the document would not see it), and each document well-formed within
// the limits. At most Maximo documents, the first ones.
std::vector<std::string> DocumentosExternos(const std::string& Texto, const std::string& Origem,
                                            size_t Maximo = SIZE_MAX) {
    RecusarSeGrandeDemais(Texto.size(), Origem);
    std::vector<std::string> documentos = DocumentosDoTextoExterno(Texto, TiposNFe, Origem, Maximo);
    for (const std::string& documento : documentos) VerificarXMLExterno(documento, Origem);
    return documentos;
}

}  // namespace

void TNotasFiscais::GerarNFe() {
    for (NotaFiscal& item : *this) item.GerarXML();
}

void TNotasFiscais::Assinar() {
    for (NotaFiscal& item : *this) item.Assinar();
}

void TNotasFiscais::Validar() {
    for (NotaFiscal& item : *this) item.Validar();
}

bool TNotasFiscais::VerificarAssinatura(std::string& Erros) {
    if (Empty()) {
        Erros = "Nenhuma " + Owner().GetNomeModeloDFe() + " carregada";
        return false;
    }
    return VerificarTodos(*this, Erros, &NotaFiscal::VerificarAssinatura, &NotaFiscal::ErroValidacao);
}

bool TNotasFiscais::ValidarRegrasdeNegocios(std::string& Erros) {
    return VerificarTodos(*this, Erros, &NotaFiscal::ValidarRegrasdeNegocios, &NotaFiscal::ErroRegrasdeNegocios, true);
}

// --- Printing ---

namespace {

TROZuDFeDANFeReport& DANFEDe(TROZuNFe& Componente) {
    if (!Componente.DANFE()) throw EROZuNFeException("Componente DANFE não associado.");
    return *Componente.DANFE();
}

}  // namespace

void TNotasFiscais::Imprimir() { DANFEDe(Owner()).ImprimirDANFE(); }
void TNotasFiscais::ImprimirCancelado() { DANFEDe(Owner()).ImprimirDANFECancelado(); }
void TNotasFiscais::ImprimirResumido() { DANFEDe(Owner()).ImprimirDANFEResumido(); }
void TNotasFiscais::ImprimirPDF() { DANFEDe(Owner()).ImprimirDANFEPDF(); }
void TNotasFiscais::ImprimirPDF(std::ostream& AStream) { DANFEDe(Owner()).ImprimirDANFEPDF(AStream); }
void TNotasFiscais::ImprimirResumidoPDF() { DANFEDe(Owner()).ImprimirDANFEResumidoPDF(); }
void TNotasFiscais::ImprimirResumidoPDF(std::ostream& AStream) { DANFEDe(Owner()).ImprimirDANFEResumidoPDF(AStream); }

// --- Loading ---

bool TNotasFiscais::Carregar(const std::vector<std::string>& Documentos, bool AGerarNFe) {
    for (const std::string& documento : Documentos) {
        NotaFiscal& item = Add();
        try {
            item.LerXML(documento);
        } catch (...) {
            // A model read halfway is no invoice of the list.
            Delete(Count() - 1);
            throw;
        }
        if (AGerarNFe) item.GerarXML();
    }
    return !Empty();
}

bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFe) {
    return Carregar(DocumentosDoTextoExterno(AXMLString, TiposNFe, "NF-e"), AGerarNFe);
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe, size_t MaximoDocumentos) {
    // LerArquivoXMLExterno refuses the size before the file is read, and drops a UTF-8 byte-order mark, which would
    // stand before the first declaration.
    const std::vector<std::string> documentos =
        DocumentosExternos(LerArquivoXMLExterno(CaminhoArquivo), CaminhoArquivo, MaximoDocumentos);
    const int antes = Count();
    const bool carregou = Carregar(documentos, AGerarNFe);
    if (carregou)
        for (int i = antes; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
    return carregou;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe) {
    AStream.clear();
    AStream.seekg(0);
    const std::string conteudo{std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
    return Carregar(DocumentosExternos(conteudo, "NF-e"), AGerarNFe);
}

bool TNotasFiscais::ArquivoComVariosDocumentos(const std::string& Arquivo) {
    return ::ArquivoComVariosDocumentos(Arquivo, TiposNFe);
}

// --- Saving ---

bool TNotasFiscais::GravarXML(const std::string& PathNomeArquivo) {
    return GravarListaXML<EROZuNFeException>(*this, PathNomeArquivo, "NF-e");
}

bool TNotasFiscais::GravarTXT(const std::string& PathNomeArquivo) {
    if (Empty()) return false;
    std::string texto = "NOTA FISCAL|" + std::to_string(Count()) + "\r\n";
    for (NotaFiscal& item : *this) {
        const std::string txt = TrimRight(item.GerarTXT());
        if (!txt.empty()) texto += txt + "\r\n";
    }
    const std::string arquivo = PathNomeArquivo.empty()
                                    ? CaminhoComBarra(Owner().Configuracoes().Arquivos().PathSalvar()) + "NFe.TXT"
                                    : PathNomeArquivo;
    GravarArquivoAtomico(arquivo, texto, true);
    return true;
}

}  // namespace nfe
