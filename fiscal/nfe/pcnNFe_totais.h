/*
 * Holds what an NF-e states once for the whole document: tax totals, carriage, billing and
 * payments. TTotal, TTransp, TCobr and TpagCollection are the outer groups, and the other types
 * are their parts. The figures are stored independently of the item lines and of each other, so a
 * change to a line or an instalment leaves the totals here as they were until they are set again.
 */
#pragma once

// Totals, transport, billing and payments of the NF-e model (see pcnNFe.h for the conventions every group
// follows).

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnNFe_ide.h"

namespace nfe {

struct TICMSTot {
    Currency vBC = 0;
    Currency vICMS = 0;
    Currency vICMSDeson = 0;
    Currency vFCPUFDest = 0;
    Currency vICMSUFDest = 0;
    Currency vICMSUFRemet = 0;
    Currency vFCP = 0;
    Currency vBCST = 0;
    // Total of the lines' TICMS::vICMSST, under a shorter name. The three UFDest and UFRemet
    // totals above keep the names they have in TICMSUFDest.
    Currency vST = 0;
    Currency vFCPST = 0;
    Currency vFCPSTRet = 0;
    Currency vProd = 0;
    Currency vFrete = 0;
    Currency vSeg = 0;
    Currency vDesc = 0;
    Currency vII = 0;
    Currency vIPI = 0;
    Currency vIPIDevol = 0;
    Currency vPIS = 0;
    Currency vCOFINS = 0;
    Currency vOutro = 0;
    Currency vNF = 0;
    Currency vTotTrib = 0;

    bool operator==(const TICMSTot&) const = default;
};

// vPIS and vCOFINS here concern the services alone and are separate from the members of the same
// name in TICMSTot.
struct TISSQNtot {
    Currency vServ = 0;
    Currency vBC = 0;
    Currency vISS = 0;
    Currency vPIS = 0;
    Currency vCOFINS = 0;
    TDateTime dCompet = 0;
    Currency vDeducao = 0;
    Currency vOutro = 0;
    Currency vDescIncond = 0;
    Currency vDescCond = 0;
    Currency vISSRet = 0;
    // Starts at a real regime, not at an empty value, so it says nothing by itself about whether a
    // regime was chosen.
    TpcnRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;

    bool operator==(const TISSQNtot&) const = default;
};

// Withheld taxes.
struct TretTrib {
    Currency vRetPIS = 0;
    Currency vRetCOFINS = 0;
    Currency vRetCSLL = 0;
    Currency vBCIRRF = 0;
    Currency vIRRF = 0;
    Currency vBCRetPrev = 0;
    Currency vRetPrev = 0;

    bool operator==(const TretTrib&) const = default;
};

struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;

    bool operator==(const TTotal&) const = default;
};

struct TTransporta {
    std::string CNPJCPF;  // tag CNPJ or CPF
    std::string xNome;
    std::string IE;
    std::string xEnder;
    std::string xMun;
    std::string UF;

    bool operator==(const TTransporta&) const = default;
};

// ICMS withheld on the transport.
struct TretTransp {
    Currency vServ = 0;
    Currency vBCRet = 0;
    Currency pICMSRet = 0;
    Currency vICMSRet = 0;
    std::string CFOP;
    int32_t cMunFG = 0;

    bool operator==(const TretTransp&) const = default;
};

// The towing vehicle; a trailer has the same fields.
struct TveicTransp {
    std::string placa;
    std::string UF;
    std::string RNTC;

    bool operator==(const TveicTransp&) const = default;
};
using TreboqueCollectionItem = TveicTransp;
class TreboqueCollection : public VERIdOrovizIdoz<TreboqueCollectionItem> {};

// Seals belong to a volume: each TVolCollectionItem has its own list.
struct TLacresCollectionItem {
    std::string nLacre;

    bool operator==(const TLacresCollectionItem&) const = default;
};
class TLacresCollection : public VERIdOrovizIdoz<TLacresCollectionItem> {};

struct TVolCollectionItem {
    int32_t qVol = 0;
    std::string esp;
    std::string marca;
    std::string nVol;
    Currency pesoL = 0;
    Currency pesoB = 0;
    TLacresCollection Lacres;  // tag lacres

    bool operator==(const TVolCollectionItem&) const = default;
};
class TVolCollection : public VERIdOrovizIdoz<TVolCollectionItem> {};

struct TTransp {
    // An unset document reads as mfContaEmitente; carriage on other terms, or none, has to be set.
    TpcnModalidadeFrete modFrete = mfContaEmitente;
    TTransporta Transporta;  // tag transporta
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;          // tag vol
    TreboqueCollection Reboque;  // tag reboque
    std::string vagao;
    std::string balsa;

    bool operator==(const TTransp&) const = default;
};

// Nothing here computes vLiq: an invoice with vOrig 100 and vDesc 10 needs vLiq set to 90, and the
// sum of the instalments in Dup is not compared with it.
struct TFat {
    std::string nFat;
    Currency vOrig = 0;
    Currency vDesc = 0;
    Currency vLiq = 0;

    bool operator==(const TFat&) const = default;
};

// An instalment.
struct TDupCollectionItem {
    // Text, so leading zeros stay: "001" and "1" are different numbers.
    std::string nDup;
    TDateTime dVenc = 0;
    Currency vDup = 0;

    bool operator==(const TDupCollectionItem&) const = default;
};
class TDupCollection : public VERIdOrovizIdoz<TDupCollectionItem> {};

struct TCobr {
    TFat Fat;            // tag fat
    TDupCollection Dup;  // tag dup

    bool operator==(const TCobr&) const = default;
};

// One means of payment (detPag).
struct TpagCollectionItem {
    // Starts at ipNenhum, unlike TIde::indPag, which starts at ipVista; copying an untouched TIde
    // value here would state a payment term.
    TpcnIndicadorPagamento indPag = ipNenhum;
    TpcnFormaPagamento tPag = fpDinheiro;
    std::string xPag;
    Currency vPag = 0;
    TtpIntegra tpIntegra = tiNaoInformado;
    std::string CNPJ;
    // No brand by default: OrdinalVazio, whose code text is empty, so no brand is written.
    TpcnBandeiraCartao tBand = static_cast<TpcnBandeiraCartao>(OrdinalVazio);
    std::string cAut;

    bool operator==(const TpagCollectionItem&) const = default;
};

// The payments and the change given.
class TpagCollection : public VERIdOrovizIdoz<TpagCollectionItem> {
public:
    // Belongs to the list, not to an entry. The base class does not know it, so emptying the list
    // through inherited functions leaves the change in place.
    Currency vTroco = 0;

    // Compares the entries through the base and then vTroco. Without this operator the inherited
    // comparison would apply, and equal payments with vTroco 0 and 5 would count as the same.
    bool operator==(const TpagCollection&) const = default;
};

}  // namespace nfe
