#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"

namespace nfe {

// The administration of the taxpayer's NFC-e security codes (CSC): list them, issue a new one, or revoke one
// (admCscNFCe). The code is a secret: this class only carries it into the request. No alert quotes it, whatever
// its content, and nothing here logs or saves it.
//
// GerarXML builds the request anew into Gerador.ArquivoFormatoXML with an empty alert list, so a call reports
// only its own alerts; a raizCNPJ other than eight characters or, when revoking, a code other than sixteen is
// alerted and written all the same. Nothing here raises.
class TAdmCSCNFCe {
public:
    TGerador Gerador;
    std::string Versao;  // versao attribute, "1.00"
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnIndOperacao indOP = ioConsultaCSC;
    std::string raizCNPJ;   // the first eight digits of the taxpayer's CNPJ
    int32_t idCsc = 0;      // the code to revoke
    std::string codigoCsc;  // the code to revoke; secret

    // True when this generation recorded no alert.
    bool GerarXML();
    // The clock's local date and time as "YYYYMMDDhhnnss" followed by "-ped-csc.xml".
    std::string ObterNomeArquivo() const;
};

}  // namespace nfe
