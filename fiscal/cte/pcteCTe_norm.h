#pragma once

// Content of a normal CT-e, a CT-e OS and a GTV-e reference: cargo, documents carried with their transport
// and load units, previous documents, insurance, dangerous goods, new vehicles, billing, substitution and the
// CT-e OS groups (see pcteCTe.h for the conventions; TInfCTeNorm itself is there, beside the modal groups).

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteCTe_ide.h"

namespace cte {

// A seal; also used by the road modal and by containers.
using TLacreCollectionItem = ::TlacresCollectionItem;
using TLacreCollection = ::TlacresCollection;

// One quantity of the cargo.
struct TInfQCollectionItem {
    TUnidMed cUnid = uM3;
    std::string tpMed;  // kind of measure, for example gross weight
    Currency qCarga = 0;
};
class TInfQCollection : public VERIdOrovizIdoz<TInfQCollectionItem> {};

struct TInfCarga {
    Currency vCarga = 0;
    std::string proPred;
    std::string xOutCat;
    TInfQCollection infQ;
    Currency vCargaAverb = 0;
};

// A load unit, and a transport unit (item of the transport-unit lists of invoices and of other documents).
using ::TinfUnidCargaCollection;
using ::TinfUnidCargaCollectionItem;
using ::TinfUnidTranspCollectionItem;
class TinfUnidTranspNFCollection : public VERIdOrovizIdoz<TinfUnidTranspCollectionItem> {};
class TinfUnidTranspOutrosCollection : public VERIdOrovizIdoz<TinfUnidTranspCollectionItem> {};

// A paper invoice (model 1/1A or producer invoice).
struct TInfNFCollectionItem {
    std::string nRoma;
    std::string nPed;
    TpcteModeloNF modelo = moNF011AAvulsa;  // tag mod
    std::string serie;
    std::string nDoc;
    TDateTime dEmi = 0;
    Currency vBC = 0;
    Currency vICMS = 0;
    Currency vBCST = 0;
    Currency vST = 0;
    Currency vProd = 0;
    Currency vNF = 0;
    int32_t nCFOP = 0;
    Currency nPeso = 0;
    std::string PIN;
    TDateTime dPrev = 0;
    TinfUnidTranspNFCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
class TInfNFCollection : public VERIdOrovizIdoz<TInfNFCollectionItem> {};

// An electronic invoice.
struct TInfNFeCollectionItem {
    std::string chave;
    std::string PIN;
    TDateTime dPrev = 0;
    TinfUnidTranspNFCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
class TInfNFeCollection : public VERIdOrovizIdoz<TInfNFeCollectionItem> {};

// Another document.
struct TInfOutrosCollectionItem {
    TpcteTipoDocumento tpDoc = tdDeclaracao;
    std::string descOutros;
    std::string nDoc;
    TDateTime dEmi = 0;
    Currency vDocFisc = 0;
    TDateTime dPrev = 0;
    TinfUnidTranspOutrosCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
class TInfOutrosCollection : public VERIdOrovizIdoz<TInfOutrosCollectionItem> {};

struct TInfDoc {
    TInfNFCollection infNF;
    TInfNFeCollection infNFe;
    TInfOutrosCollection infOutros;
};

// A previous paper transport document.
struct TIdDocAntPapCollectionItem {
    TpcteTipoDocumentoAnterior tpDoc = daCTRC;
    std::string serie;
    std::string subser;
    std::string nDoc;
    TDateTime dEmi = 0;
};
class TIdDocAntPapCollection : public VERIdOrovizIdoz<TIdDocAntPapCollectionItem> {};

// A previous electronic document: two holders for its access key; the writer decides which one it takes.
struct TIdDocAntEleCollectionItem {
    std::string chave;
    std::string chCTe;
};
class TIdDocAntEleCollection : public VERIdOrovizIdoz<TIdDocAntEleCollectionItem> {};

struct TIdDocAntCollectionItem {
    TIdDocAntPapCollection idDocAntPap;
    TIdDocAntEleCollection idDocAntEle;
};
class TIdDocAntCollection : public VERIdOrovizIdoz<TIdDocAntCollectionItem> {};

// The issuer of previous documents.
struct TEmiDocAntCollectionItem {
    std::string CNPJCPF;
    std::string IE;
    std::string UF;
    std::string xNome;
    TIdDocAntCollection idDocAnt;
};
class TEmiDocAntCollection : public VERIdOrovizIdoz<TEmiDocAntCollectionItem> {};

struct TDocAnt {
    TEmiDocAntCollection emiDocAnt;
};

// Insurance.
struct TSegCollectionItem {
    TpcteRspSeg respSeg = rsRemetente;
    std::string xSeg;   // insurer
    std::string nApol;  // policy
    std::string nAver;  // registration
    Currency vCarga = 0;
};
class TSegCollection : public VERIdOrovizIdoz<TSegCollectionItem> {};

// Dangerous goods.
struct TPeriCollectionItem {
    std::string nONU;
    std::string xNomeAE;
    std::string xClaRisco;
    std::string grEmb;
    std::string qTotProd;
    std::string qVolTipo;
    std::string pontoFulgor;
    std::string qTotEmb;
    TpUniMed uniAP = umKG;
};
class TPeriCollection : public VERIdOrovizIdoz<TPeriCollectionItem> {};

// A new vehicle carried.
struct TVeicNovosCollectionItem {
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string cMod;
    Currency vUnit = 0;
    Currency vFrete = 0;
};
class TVeicNovosCollection : public VERIdOrovizIdoz<TVeicNovosCollectionItem> {};

struct TFat {
    std::string nFat;
    Currency vOrig = 0;
    Currency vDesc = 0;
    Currency vLiq = 0;
};

struct TDupCollectionItem {
    std::string nDup;
    TDateTime dVenc = 0;
    Currency vDup = 0;
};
class TDupCollection : public VERIdOrovizIdoz<TDupCollectionItem> {};

// Billing.
struct TCobr {
    TFat fat;
    TDupCollection dup;
};

// The payer's paper document in a substitution.
struct TRefNF {
    std::string CNPJCPF;
    std::string modelo;
    int32_t serie = 0;
    int32_t subserie = 0;
    int32_t nro = 0;
    Currency valor = 0;
    TDateTime dEmi = 0;
};

// Payer who pays ICMS.
struct TTomaICMS {
    std::string refNFe;
    TRefNF refNF;
    std::string refCte;
};

// Payer who does not pay ICMS.
struct TTomaNaoICMS {
    std::string refCteAnu;
};

// Data of the CT-e being substituted.
struct TInfCteSub {
    std::string chCte;
    std::string refCteAnu;
    TTomaICMS tomaICMS;
    TTomaNaoICMS tomaNaoICMS;
    TIndicador indAlteraToma = tiNao;
};

// Note of a global CT-e.
struct TinfGlobalizado {
    std::string xObs;
};

struct TinfCTeMultimodalCollectionItem {
    std::string chCTeMultimodal;
};
class TinfCTeMultimodalCollection : public VERIdOrovizIdoz<TinfCTeMultimodalCollectionItem> {};

// Services linked to a multimodal transport.
struct TinfServVinc {
    TinfCTeMultimodalCollection infCTeMultimodal;
};

// Description of the service of a CT-e OS.
struct TinfServico {
    std::string xDescServ;
    Currency qCarga = 0;
};

// A document referenced by a CT-e OS.
struct TinfDocRefCollectionItem {
    std::string nDoc;
    std::string serie;
    std::string subserie;
    TDateTime dEmi = 0;
    Currency vDoc = 0;
    std::string chBPe;
};
class TinfDocRefCollection : public VERIdOrovizIdoz<TinfDocRefCollectionItem> {};

struct TinfGTVeCompCollectionItem {
    TtpComp tpComp = tcCustodia;
    Currency vComp = 0;
    std::string xComp;  // names a component of kind tcOutros
};
class TinfGTVeCompCollection : public VERIdOrovizIdoz<TinfGTVeCompCollectionItem> {};

// A referenced GTV-e.
struct TinfGTVeCollectionItem {
    std::string chCTe;
    TinfGTVeCompCollection Comp;
};
class TinfGTVeCollection : public VERIdOrovizIdoz<TinfGTVeCollectionItem> {};

}  // namespace cte
