#pragma once

// Insurance, totals, predominant product, additional information and supplement of the MDF-e model (see
// pmdfeMDFe.h for the conventions every group follows; seals, authorized parties and the technical responsible
// are the shared groups of fiscal/xml/pcnGruposComuns.h).

#include <cstdint>
#include <string>

#include "fiscal/mdfe/pmdfeMDFe_ide.h"

namespace mdfe {

struct TAverCollectionItem {
    std::string nAver;  // endorsement number
};
class TAverCollection : public VERIdOrovizIdoz<TAverCollectionItem> {};

// One cargo insurance; flattens the layout's infResp (respSeg, CNPJCPF) and infSeg (xSeg, CNPJ).
struct TSegCollectionItem {
    TRspSegMDFe respSeg = rsEmitente;
    std::string CNPJCPF;  // written only for rsTomadorServico
    std::string xSeg;
    std::string CNPJ;
    std::string nApol;
    TAverCollection aver;
};
class TSegCollection : public VERIdOrovizIdoz<TSegCollectionItem> {};

// Totals; whoever fills the model sets them.
struct Ttot {
    int32_t qCTe = 0;
    int32_t qCT = 0;
    int32_t qNFe = 0;
    int32_t qNF = 0;
    int32_t qMDFe = 0;
    Currency vCarga = 0;
    TUnidMed cUnid = uM3;
    Currency qCarga = 0;
};

struct TinfAdic {
    std::string infAdFisco;
    std::string infCpl;
};

struct TinfMDFeSupl {
    std::string qrCodMDFe;
};

// A place of loading or unloading.
struct TinfLocal {
    int32_t CEP = 0;
    double latitude = 0;
    double longitude = 0;
};

struct TprodPred {
    TCarga tpCarga = tcGranelSolido;
    std::string xProd;
    std::string cEAN;
    std::string NCM;
    TinfLocal infLocalCarrega;
    TinfLocal infLocalDescarrega;
};

}  // namespace mdfe
