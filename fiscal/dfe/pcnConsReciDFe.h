#pragma once

#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

// The batch-receipt request shared by the document kinds: consReci + the caller's suffix ("CTe" for the CT-e),
// with the namespace attribute text and the version given at construction. Bad content becomes alerts.
class TConsReciDFe {
public:
    // ANameSpace is the whole attribute text (xmlns="...").
    TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg);

    TGerador Gerador;  // its ArquivoFormatoXML is the request
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string nRec;  // the receipt number: 15 digits

    // Builds the request anew; true when this generation recorded no alert.
    bool GerarXML();
    // The digits of nRec + "-ped-rec.xml".
    std::string ObterNomeArquivo() const;

private:
    std::string FVersao;
    std::string FNameSpace;
    std::string FtagGrupoMsg;
};
