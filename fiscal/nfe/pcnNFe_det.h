/*
 * Models one line of an NF-e as plain values. TDetCollection lists the lines; each item joins a
 * product (TProd), its taxes (TImposto, from pcnNFe_impostos.h), the returned IPI and the notes,
 * and TProd holds further groups and lists, down to the additions inside an import declaration.
 * Groups are members by value, so they exist even on a line that has no use for them, and only
 * their contents tell whether they were filled. Comparison runs member by member from the item
 * downwards, so a new field takes part by itself as long as its type can be compared.
 */
#pragma once

// The item lines of the NF-e model: the product with its special groups (import, export, batches, vehicle,
// medicines, weapons, fuel), its taxes and notes (see pcnNFe.h for the conventions every group follows).

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnNFe_impostos.h"

namespace nfe {

struct TNVECollectionItem {
    std::string NVE;

    bool operator==(const TNVECollectionItem&) const = default;
};
// Declares no comparison of its own, so TProd's defaulted one reaches this list through the base
// class; without a usable equality there, TProd's operator would be deleted. The other lists in
// this header depend on the base in the same way.
class TNVECollection : public VERIdOrovizIdoz<TNVECollectionItem> {};

// An addition of an import declaration.
struct TAdiCollectionItem {
    int32_t nAdicao = 0;
    int32_t nSeqAdi = 0;  // tag nSeqAdic
    std::string cFabricante;
    Currency vDescDI = 0;
    std::string nDraw;

    bool operator==(const TAdiCollectionItem&) const = default;
};
class TAdiCollection : public VERIdOrovizIdoz<TAdiCollectionItem> {};

// An import declaration.
struct TDICollectionItem {
    std::string nDi;    // tag nDI
    TDateTime dDi = 0;  // tag dDI
    std::string xLocDesemb;
    std::string UFDesemb;
    TDateTime dDesemb = 0;
    // Starts at a real mode, so a field nobody set looks the same as one set to tvMaritima.
    // tpIntermedio starts at tiContaPropria likewise.
    TpcnTipoViaTransp tpViaTransp = tvMaritima;
    Currency vAFRMM = 0;
    TpcnTipoIntermedio tpIntermedio = tiContaPropria;
    std::string CNPJ;
    std::string UFTerceiro;
    std::string cExportador;
    TAdiCollection adi;

    bool operator==(const TDICollectionItem&) const = default;
};
class TDICollection : public VERIdOrovizIdoz<TDICollectionItem> {};

// Export details; the last three fields form the indirect-export group exportInd.
struct TdetExportCollectionItem {
    std::string nDraw;
    std::string nRE;
    std::string chNFe;
    Currency qExport = 0;

    bool operator==(const TdetExportCollectionItem&) const = default;
};
class TdetExportCollection : public VERIdOrovizIdoz<TdetExportCollectionItem> {};

// Batch traceability.
struct TRastroCollectionItem {
    std::string nLote;
    Currency qLote = 0;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    std::string cAgreg;

    bool operator==(const TRastroCollectionItem&) const = default;
};
class TRastroCollection : public VERIdOrovizIdoz<TRastroCollectionItem> {};

// A new vehicle.
struct TveicProd {
    TpcnTipoOperacao tpOP = toVendaConcessionaria;  // tag tpOp
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string pot;
    std::string Cilin;  // tag cilin
    // The weights are text here, unlike the Currency weights of TVolCollectionItem, so they
    // compare by characters: "100" and "100.0" are different vehicles.
    std::string pesoL;
    std::string pesoB;
    std::string nSerie;
    std::string tpComb;
    std::string nMotor;
    std::string CMT;
    std::string dist;
    int32_t anoMod = 0;
    int32_t anoFab = 0;
    std::string tpPint;
    int32_t tpVeic = 0;
    int32_t espVeic = 0;
    std::string VIN;
    TpcnCondicaoVeiculo condVeic = cvAcabado;
    std::string cMod;
    std::string cCorDENATRAN;
    int32_t lota = 0;
    int32_t tpRest = 0;

    // The printed description of the fuel code ("02 - GASOLINA" for "02" or "2"); tpComb itself for a code
    // without one (0, above 18, or no number).
    std::string CombDescricao() const;

    bool operator==(const TveicProd&) const = default;
};

struct TmedCollectionItem {
    std::string cProdANVISA;
    std::string xMotivoIsencao;
    std::string nLote;
    Currency qLote = 0;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    Currency vPMC = 0;

    bool operator==(const TmedCollectionItem&) const = default;
};
class TmedCollection : public VERIdOrovizIdoz<TmedCollectionItem> {};

struct TarmaCollectionItem {
    TpcnTipoArma tpArma = taUsoPermitido;
    std::string nSerie;
    std::string nCano;
    std::string descr;

    bool operator==(const TarmaCollectionItem&) const = default;
};
class TarmaCollection : public VERIdOrovizIdoz<TarmaCollectionItem> {};

// The amount is stored, not derived: with qBCProd 100 and vAliqProd 0.05, vCIDE stays 0 until it
// is set to 5.
struct TCIDE {
    Currency qBCProd = 0;
    Currency vAliqProd = 0;
    Currency vCIDE = 0;

    bool operator==(const TCIDE&) const = default;
};

struct TICMSComb {
    Currency vBCICMS = 0;
    Currency vICMS = 0;
    Currency vBCICMSST = 0;
    Currency vICMSST = 0;

    bool operator==(const TICMSComb&) const = default;
};

struct TICMSInter {
    Currency vBCICMSSTDest = 0;
    Currency vICMSSTDest = 0;

    bool operator==(const TICMSInter&) const = default;
};

struct TICMSCons {
    Currency vBCICMSSTCons = 0;
    Currency vICMSSTCons = 0;
    std::string UFcons;  // tag UFCons

    bool operator==(const TICMSCons&) const = default;
};

// Pump meter readings.
struct Tencerrante {
    int32_t nBico = 0;
    int32_t nBomba = 0;
    int32_t nTanque = 0;
    Currency vEncIni = 0;
    Currency vEncFin = 0;

    bool operator==(const Tencerrante&) const = default;
};

struct TComb {
    int32_t cProdANP = 0;
    Currency pMixGN = 0;
    std::string descANP;
    Currency pGLP = 0;
    Currency pGNn = 0;
    Currency pGNi = 0;
    Currency vPart = 0;
    std::string CODIF;
    Currency qTemp = 0;
    // Separate from ICMSCons.UFcons, which has the same tag in another group; setting one leaves
    // the other as it was.
    std::string UFcons;  // tag UFCons
    TCIDE CIDE;
    // Not the TICMS of TImposto: this type has just the four amounts of the fuel group, and
    // neither follows the other.
    TICMSComb ICMS;  // tag ICMSComb
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;

    bool operator==(const TComb&) const = default;
};

struct TProd {
    std::string cProd;
    // A stored number, not the position in TDetCollection; moving a line within the list does not
    // renumber it. It sits here although the attribute belongs to det.
    int32_t nItem = 0;  // the nItem attribute of det
    std::string cEAN;
    std::string cBarra;
    std::string xProd;
    std::string NCM;
    TNVECollection NVE;
    std::string EXTIPI;
    std::string CFOP;
    std::string uCom;
    Currency qCom = 0;
    // The layout allows unit prices up to ten decimals. As doubles they compare exactly, so two
    // prices that print alike can still make two products unequal.
    double vUnCom = 0;
    Currency vProd = 0;
    std::string cEANTrib;
    std::string cBarraTrib;
    std::string uTrib;
    Currency qTrib = 0;
    double vUnTrib = 0;
    Currency vFrete = 0;
    Currency vSeg = 0;
    Currency vDesc = 0;
    Currency vOutro = 0;
    // Tells whether vProd counts towards the document's product total; a new line counts unless
    // this is changed.
    TpcnIndicadorTotal IndTot = itSomaTotalNFe;  // tag indTot
    TDICollection DI;
    std::string xPed;
    std::string nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    std::string nRECOPI;
    std::string nFCI;
    std::string CEST;
    TpcnIndEscala indEscala = ieNenhum;
    std::string CNPJFab;
    std::string cBenef;

    bool operator==(const TProd&) const = default;
};

struct TDetCollectionItem {
    TProd Prod;
    TImposto Imposto;
    // The return values live beside Imposto, not inside it, so copying or comparing a TImposto
    // alone misses them.
    Currency pDevol = 0;     // impostoDevol
    Currency vIPIDevol = 0;  // impostoDevol/IPI
    std::string infAdProd;
    // One note of each kind per line, whereas TInfAdic keeps lists of them for the document.
    TobsItem obsCont;   // obsItem/obsCont
    TobsItem obsFisco;  // obsItem/obsFisco

    bool operator==(const TDetCollectionItem&) const = default;
};
class TDetCollection : public VERIdOrovizIdoz<TDetCollectionItem> {};

}  // namespace nfe
