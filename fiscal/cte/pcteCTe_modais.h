#pragma once

// Modal groups of the CT-e model: road, road of a CT-e OS, air, waterway, railway, pipeline and multimodal
// (see pcteCTe.h for the conventions). A document holds all of them; TIde::modal says which one it uses.

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteCTe_norm.h"

namespace cte {

// Issuer of a collection order.
struct TEmiOCC {
    std::string CNPJ;
    std::string cInt;
    std::string IE;
    std::string UF;
    std::string fone;
};

// A collection order.
struct TOccCollectionItem {
    std::string serie;
    int32_t nOcc = 0;
    TDateTime dEmi = 0;
    TEmiOCC emiOcc;
};
class TOccCollection : public VERIdOrovizIdoz<TOccCollectionItem> {};

// A toll voucher.
struct TValePedCollectionItem {
    std::string CNPJForn;
    std::string nCompra;
    std::string CNPJPg;
    Currency vValePed = 0;
};
class TValePedCollection : public VERIdOrovizIdoz<TValePedCollectionItem> {};

// Owner of a vehicle that is not the carrier's.
using TProp = ::Tprop;

struct TVeicCollectionItem {
    std::string cInt;
    std::string RENAVAM;
    std::string placa;
    int32_t tara = 0;   // kg
    int32_t capKG = 0;  // kg
    int32_t capM3 = 0;  // m3
    TpcteTipoPropriedade tpProp = tpProprio;
    TpcteTipoVeiculo tpVeic = tvTracao;
    TpcteTipoRodado tpRod = trNaoAplicavel;
    TpcteTipoCarroceria tpCar = tcNaoAplicavel;
    std::string UF;
    TProp Prop;
};
class TVeicCollection : public VERIdOrovizIdoz<TVeicCollectionItem> {};

// A driver.
struct TMotoCollectionItem {
    std::string xNome;
    std::string CPF;
};
class TMotoCollection : public VERIdOrovizIdoz<TMotoCollectionItem> {};

struct TRodo {
    std::string RNTRC;
    TDateTime dPrev = 0;
    TpcteLotacao lota = ltNao;
    std::string CIOT;
    TOccCollection occ;
    TValePedCollection valePed;
    TVeicCollection veic;
    TLacreCollection lacRodo;
    TMotoCollection moto;
};

struct TPropOS {
    std::string CNPJCPF;
    std::string TAF;
    std::string NroRegEstadual;
    std::string xNome;
    std::string IE;
    std::string UF;
    TpcteProp tpProp = tpTACAgregado;
};

struct TVeicOS {
    std::string placa;
    std::string RENAVAM;
    TPropOS prop;
    std::string UF;
};

struct TinfFretamento {
    TtpFretamento tpFretamento = tfNenhum;
    TDateTime dhViagem = 0;
};

// Road modal of a CT-e OS.
struct TRodoOS {
    std::string TAF;             // chartering authorization
    std::string NroRegEstadual;  // state registration number of the service
    TVeicOS veic;
    TinfFretamento infFretamento;
};

struct TTarifa {
    std::string CL;
    std::string cTar;
    Currency vTar = 0;
};

struct TpInfManuCollectionItem {
    TpInfManu nInfManu = imCEEAV;
};
class TpInfManuCollection : public VERIdOrovizIdoz<TpInfManuCollectionItem> {};

// Nature of the cargo.
struct TNatCarga {
    std::string xDime;
    TpInfManuCollection cinfManu;
    std::string cIMP;
};

struct TAereo {
    int32_t nMinu = 0;
    std::string nOCA;
    TDateTime dPrevAereo = 0;
    std::string xLAgEmi;
    std::string IdT;
    TTarifa tarifa;
    TNatCarga natCarga;
};

struct TBalsaCollectionItem {
    std::string xBalsa;
};
class TBalsaCollection : public VERIdOrovizIdoz<TBalsaCollectionItem> {};

struct TInfNFAquavCollectionItem {
    std::string serie;
    std::string nDoc;
    double unidRat = 0;
};
class TInfNFAquavCollection : public VERIdOrovizIdoz<TInfNFAquavCollectionItem> {};

struct TInfNFeAquavCollectionItem {
    std::string chave;
    double unidRat = 0;
};
class TInfNFeAquavCollection : public VERIdOrovizIdoz<TInfNFeAquavCollectionItem> {};

struct TInfDocAquav {
    TInfNFAquavCollection infNF;
    TInfNFeAquavCollection infNFe;
};

// A container.
struct TdetContCollectionItem {
    std::string nCont;
    TLacreCollection Lacre;
    TInfDocAquav infDoc;
};
class TdetContCollection : public VERIdOrovizIdoz<TdetContCollectionItem> {};

struct TAquav {
    Currency vPrest = 0;  // base of the merchant-marine fee
    Currency vAFRMM = 0;
    std::string nBooking;
    std::string nCtrl;
    std::string xNavio;
    TBalsaCollection balsa;
    std::string nViag;
    TpcteDirecao direc = drNorte;
    std::string prtEmb;
    std::string prtTrans;
    std::string prtDest;
    TTipoNavegacao tpNav = tnInterior;
    std::string irin;
    TdetContCollection detCont;
};

// Mutual traffic between railways.
struct TTrafMut {
    TpcteTrafegoMutuo respFat = tmOrigem;
    TpcteTrafegoMutuo ferrEmi = tmOrigem;
    std::string chCTeFerroOrigem;
};

struct TEnderFerro {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    int32_t CEP = 0;
    std::string UF;
};

// A railway involved.
struct TFerroEnvCollectionItem {
    std::string CNPJ;
    std::string cInt;
    std::string IE;
    std::string xNome;
    TEnderFerro enderFerro;
};
class TFerroEnvCollection : public VERIdOrovizIdoz<TFerroEnvCollectionItem> {};

// A wagon.
struct TDetVagCollectionItem {
    int32_t nVag = 0;
    Currency cap = 0;  // tonnes
    std::string tpVag;
    Currency pesoR = 0;
    Currency pesoBC = 0;
};
class TDetVagCollection : public VERIdOrovizIdoz<TDetVagCollectionItem> {};

struct TFerrov {
    TpcteTipoTrafego tpTraf = ttProprio;
    TTrafMut trafMut;
    std::string fluxo;
    std::string idTrem;
    Currency vFrete = 0;
    TFerroEnvCollection ferroEnv;
    TDetVagCollection detVag;
};

struct TDuto {
    // The layout gives the pipeline tariff six decimal places; it is held as read, not cut to four.
    double vTar = 0;
    TDateTime dIni = 0;
    TDateTime dFim = 0;
};

struct TMultimodal {
    std::string COTM;
    TpcnindNegociavel indNegociavel = inNaoNegociavel;
    std::string xSeg;
    std::string CNPJ;
    std::string nApol;
    std::string nAver;
};

}  // namespace cte
