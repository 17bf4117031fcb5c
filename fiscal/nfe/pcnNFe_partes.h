#pragma once

// Issuer, recipient, places of pick-up and delivery, authorized parties, the NFC-e supplement and the responsible
// technician of the NF-e model (see pcnNFe.h for the conventions every group follows).

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnNFe_ide.h"
#include "fiscal/xml/pcnGruposComuns.h"

namespace nfe {

// Address of the issuer; the recipient's has the same fields.
struct TenderEmit {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    std::string UF;
    int32_t CEP = 0;
    int32_t cPais = 0;
    std::string xPais;
    std::string fone;

    bool operator==(const TenderEmit&) const = default;
};
using TenderDest = TenderEmit;

struct TEmit {
    std::string CNPJCPF;  // tag CNPJ or CPF
    std::string xNome;
    std::string xFant;
    TenderEmit EnderEmit;
    std::string IE;
    std::string IEST;
    std::string IM;
    std::string CNAE;
    TpcnCRT CRT = crtRegimeNormal;

    bool operator==(const TEmit&) const = default;
};

// Issue by the tax authority.
struct TAvulsa {
    std::string CNPJ;
    std::string xOrgao;
    std::string matr;
    std::string xAgente;
    std::string fone;
    std::string UF;
    std::string nDAR;
    TDateTime dEmi = 0;
    Currency vDAR = 0;
    std::string repEmi;
    TDateTime dPag = 0;

    bool operator==(const TAvulsa&) const = default;
};

struct TDest {
    std::string CNPJCPF;  // tag CNPJ or CPF
    std::string idEstrangeiro;
    std::string xNome;
    TenderDest EnderDest;
    TpcnindIEDest indIEDest = inContribuinte;
    std::string IE;
    std::string ISUF;
    std::string IM;
    std::string Email;  // tag email

    bool operator==(const TDest&) const = default;
};

// Place of pick-up; the place of delivery has the same fields.
struct TRetirada {
    std::string CNPJCPF;  // tag CNPJ or CPF
    std::string xNome;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    std::string UF;
    int32_t CEP = 0;
    int32_t cPais = 0;
    std::string xPais;
    std::string fone;
    std::string Email;  // tag email
    std::string IE;

    bool operator==(const TRetirada&) const = default;
};
using TEntrega = TRetirada;

// A CNPJ or CPF allowed to download the XML (of the document, or of an event batch).
using ::TautXMLCollection;
using ::TautXMLCollectionItem;

// What the NFC-e's printed document shows beside the key.
struct TinfNFeSupl {
    std::string qrCode;
    std::string urlChave;

    bool operator==(const TinfNFeSupl&) const = default;
};

using ::TinfRespTec;

}  // namespace nfe
