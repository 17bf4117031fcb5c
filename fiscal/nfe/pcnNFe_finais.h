#pragma once

// The groups that close an NF-e: intermediary, additional information, export, purchase and sugar-cane supply
// (see pcnNFe.h for the conventions every group follows).

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnNFe_ide.h"

namespace nfe {

// The intermediary of the sale.
struct TinfIntermed {
    std::string CNPJ;
    std::string idCadIntTran;

    bool operator==(const TinfIntermed&) const = default;
};

using TobsContCollectionItem = TobsItem;
class TobsContCollection : public VERIdOrovizIdoz<TobsContCollectionItem> {};

using TobsFiscoCollectionItem = TobsItem;
class TobsFiscoCollection : public VERIdOrovizIdoz<TobsFiscoCollectionItem> {};

// A referenced process or concession act.
struct TprocRefCollectionItem {
    std::string nProc;
    TpcnIndicadorProcesso indProc = ipSEFAZ;
    TtpAto tpAto = taNenhum;

    bool operator==(const TprocRefCollectionItem&) const = default;
};
class TprocRefCollection : public VERIdOrovizIdoz<TprocRefCollectionItem> {};

struct TInfAdic {
    std::string infAdFisco;
    std::string infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;

    bool operator==(const TInfAdic&) const = default;
};

struct TExporta {
    std::string UFembarq;  // tag UFEmbarq
    std::string xLocEmbarq;
    std::string UFSaidaPais;
    std::string xLocExporta;
    std::string xLocDespacho;

    bool operator==(const TExporta&) const = default;
};

struct TCompra {
    std::string xNEmp;
    std::string xPed;
    std::string xCont;

    bool operator==(const TCompra&) const = default;
};

// A daily supply of sugar cane.
struct TForDiaCollectionItem {
    int32_t dia = 0;  // the dia attribute of forDia
    Currency qtde = 0;

    bool operator==(const TForDiaCollectionItem&) const = default;
};
class TForDiaCollection : public VERIdOrovizIdoz<TForDiaCollectionItem> {};

struct TDeducCollectionItem {
    std::string xDed;
    Currency vDed = 0;

    bool operator==(const TDeducCollectionItem&) const = default;
};
class TDeducCollection : public VERIdOrovizIdoz<TDeducCollectionItem> {};

struct TCana {
    std::string safra;
    std::string ref;
    TForDiaCollection fordia;  // tag forDia
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor = 0;
    Currency vTotDed = 0;
    Currency vLiqFor = 0;

    bool operator==(const TCana&) const = default;
};

}  // namespace nfe
