#pragma once

#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

// The request to the national distribution service (distDFeInt): the documents after the last NSU received,
// the document of one NSU, or the document of one access key. The names that depend on the document kind
// (wrapper group, key-query group and key element, namespace) are given at creation.
// GerarXML never raises for bad content: an invalid NSU or access key is written all the same and recorded as
// an alert in Gerador.ListaDeAlertas.
class TDistDFeInt {
public:
    TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, std::string AtagconsChDFe,
                std::string AtagchDFe, bool AGerarcUFAutor);

    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;  // last NSU received; empty asks from the beginning
    std::string NSU;     // one document by its NSU; wins over Chave and ultNSU
    std::string Chave;   // one document by its access key; wins over ultNSU

    // Builds the request in Gerador (its XML and alerts cleared first); true when no alert was recorded.
    bool GerarXML();
    // "yyyymmddhhnnss-con-dist-dfe.xml" for the current date and time.
    std::string ObterNomeArquivo() const;

private:
    void GerarNSU(const char* ID, const char* TAG, const char* Descricao, const std::string& Valor);

    std::string FVersao;
    std::string FNameSpace;
    std::string FtagGrupoMsg;
    std::string FtagconsChDFe;
    std::string FtagchDFe;
    bool FGerarcUFAutor;
};

// An NSU as the service takes it: the trimmed text, when it is 1 to 15 digits, zero-filled to 15 characters;
// the empty text gives fifteen zeros. Returns false (and the trimmed text unchanged) for anything else. NSUs run
// past 2^31, so they are never passed through a 32-bit integer.
bool FormatarNSU(const std::string& Texto, std::string& NSU15);
