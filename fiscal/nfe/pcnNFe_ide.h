#pragma once

// Root attributes, identification and referenced documents of the NF-e model (see pcnNFe.h for the conventions
// every group follows).

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnMoeda.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace nfe {

using ::Currency;

// One free field, name and content: an item's notes and the document's observations.
struct TobsItem {
    std::string xCampo;
    std::string xTexto;

    bool operator==(const TobsItem&) const = default;
};

// Attributes of infNFe.
struct TInfNFe {
    std::string ID;     // "NFe" followed by the 44-digit access key
    double Versao = 0;  // layout version; 0 (or less) stands for 2.00
    // The UTC offsets of the document's date-times as read (its protocol's included); the writer writes each
    // back with its value instead of the configured one, so the instants and their text stay.
    TFusosLidos Fusos;

    // The version in force: Versao when above 0, else 2.0.
    double GetVersao() const;
    // The version attribute as written into infNFe, always with a point as decimal separator: versao="4.00";
    // versao="2.00" when Versao is 0 or less.
    std::string VersaoStr() const;
    // Copies ID and the offsets read, and stores the source's version in force, so an unset version arrives as
    // 2.0.
    void Assign(const TInfNFe& Source);

    bool operator==(const TInfNFe&) const = default;
};

// A referenced model 1 or 1A paper invoice.
struct TRefNF {
    int32_t cUF = 0;
    std::string AAMM;  // YYMM
    std::string CNPJ;
    int32_t modelo = 0;  // tag mod
    int32_t serie = 0;
    int32_t nNF = 0;

    bool operator==(const TRefNF&) const = default;
};

// A referenced rural producer's invoice.
struct TRefNFP {
    int32_t cUF = 0;
    std::string AAMM;
    std::string CNPJCPF;
    std::string IE;
    std::string modelo;  // tag mod; a text here
    int32_t serie = 0;
    int32_t nNF = 0;

    bool operator==(const TRefNFP&) const = default;
};

// A referenced fiscal-printer coupon.
struct TRefECF {
    TpcnECFModRef modelo = ECFModRefVazio;  // tag mod
    std::string nECF;
    std::string nCOO;

    bool operator==(const TRefECF&) const = default;
};

// One referenced document; which kind it is follows from which of its parts is filled.
struct TNFrefCollectionItem {
    std::string refNFe;
    std::string refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;

    bool operator==(const TNFrefCollectionItem&) const = default;
};
class TNFrefCollection : public VERIdOrovizIdoz<TNFrefCollectionItem> {};

struct TIde {
    int32_t cUF = 0;
    int32_t cNF = 0;
    std::string natOp;
    TpcnIndicadorPagamento indPag = ipVista;  // layouts before 4.00
    int32_t modelo = 0;                       // tag mod: 55 or 65
    int32_t serie = 0;
    int32_t nNF = 0;
    TDateTime dEmi = 0;     // dEmi or dhEmi by layout
    TDateTime dSaiEnt = 0;  // dSaiEnt or dhSaiEnt by layout
    TDateTime hSaiEnt = 0;  // older layouts
    TpcnTipoNFe tpNF = tnEntrada;
    TpcnDestinoOperacao idDest = doInterna;
    int32_t cMunFG = 0;
    TNFrefCollection NFref;
    TpcnTipoImpressao tpImp = tiSemGeracao;
    TpcnTipoEmissao tpEmis = teNormal;
    int32_t cDV = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnFinalidadeNFe finNFe = fnNormal;
    TpcnConsumidorFinal indFinal = cfNao;
    TpcnPresencaComprador indPres = pcNao;
    TindIntermed indIntermed = iiSemOperacao;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    std::string verProc;
    TDateTime dhCont = 0;
    std::string xJust;

    bool operator==(const TIde&) const = default;
};

}  // namespace nfe
