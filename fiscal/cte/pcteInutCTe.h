#pragma once

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteRetInutCTe.h"
#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnLeitor.h"

namespace cte {

// The inutilization of a range of CT-e numbers that will not be issued (inutCTe): GerarXML writes the request,
// LerXML and LerXMLFromString read a saved request or processed inutilization back.
//
// GerarXML builds the request anew into Gerador.ArquivoFormatoXML with an empty alert list, so a call reports
// only its own alerts; every broken rule (state code, CNPJ, a final number below the first, sizes) becomes an
// alert and the request is written all the same. It sets ID first, and brings a four-digit ano down to its two
// last digits (2023 becomes 23, in the object too). The signature block is appended when signature.URI is set.
class TinutCTe {
public:
    TLeitor Leitor;
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    int32_t cUF = 0;
    int32_t ano = 0;
    std::string CNPJ;  // only its digits are written
    int32_t modelo = 0;
    int32_t serie = 0;
    int32_t nCTIni = 0;
    int32_t nCTFin = 0;
    std::string xJust;
    std::string ID;  // "ID" + cUF(2) + CNPJ + modelo(2) + serie(3) + nCTIni(9) + nCTFin(9)
    TRetInutCTe RetInutCTe;
    std::string Versao;  // versao attribute, "3.00"
    TSignature signature;

    // True when this generation recorded no alert.
    bool GerarXML();

    // Reads the file as text (a byte-order mark decides the encoding) and calls LerXMLFromString. A file that
    // cannot be read gives false.
    bool LerXML(const std::string& CaminhoArquivo);
    // Fills the request fields and the signature values from the request's infInut and Signature, and
    // RetInutCTe from the reply. The result is the reply reading's: true when the text holds retInutCTe or
    // the request's infInut. Never raises.
    bool LerXMLFromString(const std::string& AXML);

private:
    void LerPedido();
    void LerAssinatura();
};

}  // namespace cte
