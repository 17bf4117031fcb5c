#pragma once

#include <cstdint>
#include <string>

#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/nfe/pcnRetInutNFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnLeitor.h"

namespace nfe {

// The inutilization of a range of NF-e numbers of one series that will never be used (inutNFe): GerarXML writes
// the request, LerXML and LerXMLFromString read a stored request or processed inutilization back.
//
// GerarXML computes ID first, then builds the request anew into Gerador.ArquivoFormatoXML with an empty alert
// list, so a call reports only its own alerts. Every broken rule (Id, state code, CNPJ, sizes, a final number
// below the first) becomes an alert and the request is written all the same. A year above 2000 is brought down
// to its last two digits (2023 becomes 23, in the object too). The signature block follows infInut when
// signature.URI is set; signing is the facade's work. GerarXML and LerXMLFromString never raise; LerXML raises
// the file errors of a file that cannot be read.
class TinutNFe {
public:
    TGerador Gerador;
    TLeitor Leitor;
    TpcnTipoAmbiente tpAmb = taProducao;
    int32_t cUF = 0;
    int32_t ano = 0;   // four digits or two
    std::string CNPJ;  // the issuer's CNPJ, or for state 51 its CPF; punctuation allowed
    int32_t modelo = 0;
    int32_t serie = 0;
    int32_t nNFIni = 0;
    int32_t nNFFin = 0;
    std::string xJust;
    // "ID" + cUF(2) + year(2) + document + modelo(2) + serie(3) + nNFIni(9) + nNFFin(9); the document is the
    // CNPJ's digits, or for state 51 "000" and the 11 digits of a CPF.
    std::string ID;
    std::string Versao;  // versao attribute of inutNFe, "4.00"
    TRetInutNFe RetInutNFe;
    TSignature signature;
    std::string XML;  // the text last read back

    // True when this generation recorded no alert.
    bool GerarXML();
    // The digits of ID followed by "-ped-inu.xml".
    std::string ObterNomeArquivo() const;

    // Reads the file as text (a byte-order mark decides the encoding) and returns LerXMLFromString's result.
    bool LerXML(const std::string& CaminhoArquivo);
    // Fills the request's fields (Versao from inutNFe's versao attribute) and signature values from the text's
    // first infInut and Signature, and RetInutNFe from the reply the text holds. The result is the reply
    // reading's (TRetInutNFe::LerXml): true for a processed inutilization, a bare reply or a bare request.
    bool LerXMLFromString(const std::string& AXML);

private:
    void CalcularID();
    void GerarDocumento();
    void LerPedido(const std::string& AXML);
    void GuardarRetorno(const TRetInutNFe& Retorno);
};

}  // namespace nfe
