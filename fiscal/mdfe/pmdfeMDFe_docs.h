#pragma once

// The documents group infDoc of the MDF-e model: per unloading municipality, the CT-e, paper CT, NF-e, paper NF
// and other MDF-e whose cargo the manifest carries, with their transport units, dangerous goods and partial
// delivery (see pmdfeMDFe.h for the conventions every group follows).

#include <cstdint>
#include <string>

#include "fiscal/mdfe/pmdfeMDFe_ide.h"

namespace mdfe {

// Transport units of any carried document: one item class serves them all.
class TinfUnidTranspCTeCollection : public VERIdOrovizIdoz<TinfUnidTranspCollectionItem> {};

// Dangerous goods.
struct TPeriCollectionItem {
    std::string nONU;
    std::string xNomeAE;
    std::string xClaRisco;
    std::string grEmb;
    std::string qTotProd;
    std::string qVolTipo;
};
class TPeriCTeCollection : public VERIdOrovizIdoz<TPeriCollectionItem> {};

// Partial delivery of a CT-e.
struct TinfEntregaParcial {
    Currency qtdTotal = 0;
    Currency qtdParcial = 0;
};

struct TinfCTeCollectionItem {
    std::string chCTe;
    std::string SegCodBarra;
    std::string indReentrega;  // one character; empty when not informed
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
    TinfEntregaParcial infEntregaParcial;
};
class TinfCTeCollection : public VERIdOrovizIdoz<TinfCTeCollectionItem> {};

// A paper CT.
struct TinfCTCollectionItem {
    std::string nCT;
    int32_t serie = 0;
    int32_t subser = 0;
    TDateTime dEmi = 0;
    Currency vCarga = 0;
    TinfUnidTranspCTeCollection infUnidTransp;
};
class TinfCTCollection : public VERIdOrovizIdoz<TinfCTCollectionItem> {};

struct TinfNFeCollectionItem {
    std::string chNFe;
    std::string SegCodBarra;
    std::string indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
class TinfNFeCollection : public VERIdOrovizIdoz<TinfNFeCollectionItem> {};

// A paper NF.
struct TinfNFCollectionItem {
    std::string CNPJ;
    std::string UF;
    int32_t nNF = 0;
    int32_t serie = 0;
    TDateTime dEmi = 0;
    Currency vNF = 0;
    int32_t PIN = 0;  // SUFRAMA
    TinfUnidTranspCTeCollection infUnidTransp;
};
class TinfNFCollection : public VERIdOrovizIdoz<TinfNFCollectionItem> {};

// Another MDF-e whose cargo this one carries.
struct TinfMDFeTranspCollectionItem {
    std::string chMDFe;
    std::string indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
class TinfMDFeTranspCollection : public VERIdOrovizIdoz<TinfMDFeTranspCollectionItem> {};

struct TinfMunDescargaCollectionItem {
    int32_t cMunDescarga = 0;
    std::string xMunDescarga;
    TinfCTeCollection infCTe;
    TinfCTCollection infCT;
    TinfNFeCollection infNFe;
    TinfNFCollection infNF;
    TinfMDFeTranspCollection infMDFeTransp;
};
class TinfMunDescargaCollection : public VERIdOrovizIdoz<TinfMunDescargaCollectionItem> {};

struct TinfDoc {
    TinfMunDescargaCollection infMunDescarga;
};

}  // namespace mdfe
