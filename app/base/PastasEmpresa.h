#pragma once

#include <cstddef>
#include <string>

#include "platform/rtl/Excecoes.h"

// The folders of one company, all under the installation folder ($TALVI_DIR): the company's own folder is named
// after its database (empresa.Banco, which a corrected legal name leaves as it was), its CT-e documents, events,
// inutilizations, cancellations, delivery receipts, imported NF-e and correction letters below it, its MDF-e folder,
// and the installation's schemas folders. Every window that needs a company folder takes it from here; nothing here
// creates a folder.

// A company name that cannot be a folder name of its own.
class ENomeEmpresaInvalido : public EROZuException {
public:
    using EROZuException::EROZuException;
};

struct TPastasEmpresa {
    std::string Empresa;             // <installation>/<Nome>/ (ends in "/")
    std::string CTe;                 // <Empresa>CTE (no closing "/", as the components keep their folders)
    std::string Eventos;             // <CTe>/EVENTOS
    std::string Inu;                 // <CTe>/INU
    std::string Cancelamento;        // <CTe>/CANCELAMENTO
    std::string ComprovanteEntrega;  // <CTe>/COMPROVANTEENTREGA
    std::string XmlNFe;              // <CTe>/XMLNFE
    std::string CCeCTe;              // <CTe>/CCE
    std::string CCe;                 // <Empresa>CCE
    std::string DACTE;               // <CTe>/ : the printed CT-e documents (PDF)
    std::string MDFe;                // <Empresa>MDFE: the manifests, their PDF and the replies
    std::string Schemas;             // <installation>/Schemas: the CT-e schema package
    std::string SchemasMDFe;         // <Schemas>/MDFe: the MDF-e package, whose shared file names differ
    std::string SchemasNFe;          // <Schemas>/NFe: the NF-e and event packages, whose shared file names differ
};

// The longest company name: the companies table holds 60 characters, as the documents take the issuer's name.
constexpr size_t TamanhoMaximoNomeEmpresa = 60;

// Raises ENomeEmpresaInvalido for a name that would not stay one folder of its own below the installation folder:
// an empty name, one that is no valid UTF-8 or longer than TamanhoMaximoNomeEmpresa characters, the name of a
// folder or file of the installation itself or of a database of the server or of the program (case ignored), or
// one with "/" or "\", "..", a leading dot, or a control character.
void ValidarNomeEmpresa(const std::string& Nome);

// The folders of the company Nome, after ValidarNomeEmpresa.
TPastasEmpresa PastasEmpresa(const std::string& Nome);

// The company's folder of downloaded NF-e under the program's folder: <program>/DOCS/<Nome>/ (ends in "/"), after
// ValidarNomeEmpresa. "DOCS" is the folder of that name whatever its letter case (PastaNaPasta), so that the NF-e
// component's default "Docs" and this are one folder.
std::string PastaDocsEmpresa(const std::string& Nome);
