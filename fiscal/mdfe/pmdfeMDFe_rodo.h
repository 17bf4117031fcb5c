#pragma once

// The road modal group of the MDF-e model: transport-agency data, freight payments, toll vouchers and vehicles
// (see pmdfeMDFe.h for the conventions every group follows). Layout 1.00 carries RNTRC, CIOT and valePed
// directly under rodo; layout 3.00 carries infANTT and lacRodo instead.

#include <cstdint>
#include <string>

#include "fiscal/mdfe/pmdfeMDFe_ide.h"

namespace mdfe {

// A transport operation code and who answers for it.
struct TinfCIOTCollectionItem {
    std::string CIOT;
    std::string CNPJCPF;
};
class TinfCIOTCollection : public VERIdOrovizIdoz<TinfCIOTCollectionItem> {};

struct TinfContrato {
    std::string NroContrato;
    Currency vContratoGlobal = 0;
};

// A contracting party: by CNPJ or CPF, or by idEstrangeiro when that is filled.
struct TinfContratanteCollectionItem {
    std::string xNome;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    TinfContrato infContrato;
};
class TinfContratanteCollection : public VERIdOrovizIdoz<TinfContratanteCollectionItem> {};

// A component of a freight payment; xComp describes the kind tcOutros.
struct TCompCollectionItem {
    TComp tpComp = tcValePedagio;
    Currency vComp = 0;
    std::string xComp;
};
class TCompCollection : public VERIdOrovizIdoz<TCompCollectionItem> {};

// An instalment.
struct TInfPrazoCollectionItem {
    int32_t nParcela = 0;
    TDateTime dVenc = 0;
    Currency vParcela = 0;
};
class TInfPrazoCollection : public VERIdOrovizIdoz<TInfPrazoCollectionItem> {};

struct TinfBanc {
    std::string codBanco;
    std::string codAgencia;
    std::string CNPJIPEF;  // electronic payment institution
    std::string PIX;
};

// A freight payment. Both indicators start as tiSim, the zero value: whoever fills the item sets what it means.
struct TinfPagCollectionItem {
    std::string xNome;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    TCompCollection Comp;
    Currency vContrato = 0;
    TIndicador indAltoDesemp = tiSim;  // codes "1" and "" (IndAltoDesempToStr)
    TIndPag indPag = ipVista;
    Currency vAdiant = 0;
    TIndicador indAntecipaAdiant = tiSim;
    TInfPrazoCollection infPrazo;
    TtpAntecip tpAntecip = taNenhum;
    TinfBanc infBanc;
};
class TinfPagCollection : public VERIdOrovizIdoz<TinfPagCollectionItem> {};

// A toll voucher.
struct TdispCollectionItem {
    std::string CNPJForn;
    std::string CNPJPg;  // CNPJ or CPF of the party that pays the voucher
    std::string nCompra;
    Currency vValePed = 0;
    TtpValePed tpValePed = tvpNenhum;
};
class TdispCollection : public VERIdOrovizIdoz<TdispCollectionItem> {};

struct TvalePed {
    TdispCollection disp;
    TcategCombVeic categCombVeic = tcNenhum;
};

struct TinfANTT {
    std::string RNTRC;
    TinfCIOTCollection infCIOT;
    TinfContratanteCollection infContratante;
    TvalePed valePed;
    TinfPagCollection infPag;
};

struct TcondutorCollectionItem {
    std::string xNome;
    std::string CPF;
};
class TcondutorCollection : public VERIdOrovizIdoz<TcondutorCollectionItem> {};

struct TveicTracao {
    std::string cInt;
    std::string placa;
    std::string RENAVAM;
    int32_t tara = 0;   // kg
    int32_t capKG = 0;  // kg
    int32_t capM3 = 0;  // cubic metres
    Tprop prop;
    TcondutorCollection condutor;
    TpcteTipoRodado tpRod = trNaoAplicavel;
    TpcteTipoCarroceria tpCar = tcNaoAplicavel;
    std::string UF;
};

// A trailer: a traction vehicle without wheel-set kind and drivers.
struct TveicReboqueCollectionItem {
    std::string cInt;
    std::string placa;
    std::string RENAVAM;
    int32_t tara = 0;
    int32_t capKG = 0;
    int32_t capM3 = 0;
    Tprop prop;
    TpcteTipoCarroceria tpCar = tcNaoAplicavel;
    std::string UF;
};
class TveicReboqueCollection : public VERIdOrovizIdoz<TveicReboqueCollectionItem> {};

struct Trodo {
    std::string RNTRC;  // layout 1.00
    std::string CIOT;   // layout 1.00
    TinfANTT infANTT;   // layout 3.00
    TveicTracao veicTracao;
    TveicReboqueCollection veicReboque;
    TvalePed valePed;  // layout 1.00 (3.00 takes infANTT.valePed)
    std::string codAgPorto;
    TlacresCollection lacRodo;  // layout 3.00
};

}  // namespace mdfe
