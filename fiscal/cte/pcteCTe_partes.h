#pragma once

// Parties, service values and taxes of the CT-e model (see pcteCTe.h for the conventions).

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteCTe_ide.h"

namespace cte {

// The issuer's address, also the origin and destination of a GTV-e. It has no country fields.
struct TEnderEmit {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    int32_t CEP = 0;
    std::string UF;
    std::string fone;
};

struct TEmit {
    std::string CNPJ;
    std::string IE;
    std::string IEST;
    std::string xNome;
    std::string xFant;
    TEnderEmit enderEmit;
    TCRT CRT = crtNenhum;  // no code written
};

// Pick-up place of the sender.
struct TLocColeta {
    std::string CNPJCPF;
    std::string xNome;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    std::string UF;
};

// Delivery place of the recipient: the same fields as the pick-up place.
struct TLocEnt {
    std::string CNPJCPF;
    std::string xNome;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    std::string UF;
};

struct TRem {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string xFant;
    std::string fone;
    TEndereco enderReme;
    std::string email;
    TLocColeta locColeta;
};

// The dispatcher and the receiver have no trade name.
struct TExped {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string fone;
    TEndereco enderExped;
    std::string email;
};

struct TReceb {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string fone;
    TEndereco enderReceb;
    std::string email;
};

// The recipient has no trade name but carries the SUFRAMA registration.
struct TDest {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string fone;
    std::string ISUF;
    TEndereco enderDest;
    std::string email;
    TLocEnt locEnt;
};

// A component of the service value.
struct TCompCollectionItem {
    std::string xNome;
    Currency vComp = 0;
};
class TCompCollection : public VERIdOrovizIdoz<TCompCollectionItem> {};

struct TVPrest {
    Currency vTPrest = 0;
    Currency vRec = 0;
    TCompCollection Comp;
};

// One group per ICMS tax situation; TICMS.SituTrib says which one the document uses.
struct TCST00 {
    TpcnCSTIcms CST = cst00;
    Currency vBC = 0;
    Currency pICMS = 0;
    Currency vICMS = 0;
};

struct TCST20 {
    TpcnCSTIcms CST = cst00;
    Currency pRedBC = 0;
    Currency vBC = 0;
    Currency pICMS = 0;
    Currency vICMS = 0;
};

// Exempt, not taxed or deferred.
struct TCST45 {
    TpcnCSTIcms CST = cst00;
};

// Tax withheld earlier by substitution.
struct TCST60 {
    TpcnCSTIcms CST = cst00;
    Currency vBCSTRet = 0;
    Currency vICMSSTRet = 0;
    Currency pICMSSTRet = 0;
    Currency vCred = 0;
};

struct TCST90 {
    TpcnCSTIcms CST = cst00;
    Currency pRedBC = 0;
    Currency vBC = 0;
    Currency pICMS = 0;
    Currency vICMS = 0;
    Currency vCred = 0;
};

// Tax due to another state.
struct TICMSOutraUF {
    TpcnCSTIcms CST = cst00;
    Currency pRedBCOutraUF = 0;
    Currency vBCOutraUF = 0;
    Currency pICMSOutraUF = 0;
    Currency vICMSOutraUF = 0;
};

struct TICMSSN {
    int32_t indSN = 0;  // 1 under the simplified national regime
};

struct TICMS {
    TpcnCSTIcms SituTrib = cst00;
    TCST00 ICMS00;
    TCST20 ICMS20;
    TCST45 ICMS45;
    TCST60 ICMS60;
    TCST90 ICMS90;
    TICMSOutraUF ICMSOutraUF;
    TICMSSN ICMSSN;
};

// ICMS of an interstate service to a final consumer.
struct TICMSUFFim {
    Currency vBCUFFim = 0;
    Currency pFCPUFFim = 0;
    Currency pICMSUFFim = 0;
    Currency pICMSInter = 0;
    Currency pICMSInterPart = 0;
    Currency vFCPUFFim = 0;
    Currency vICMSUFFim = 0;
    Currency vICMSUFIni = 0;

    bool operator==(const TICMSUFFim&) const = default;
};

// Federal taxes.
struct TinfTribFed {
    Currency vPIS = 0;
    Currency vCOFINS = 0;
    Currency vIR = 0;
    Currency vINSS = 0;
    Currency vCSLL = 0;
};

struct TImp {
    TICMS ICMS;
    Currency vTotTrib = 0;
    std::string infAdFisco;
    TICMSUFFim ICMSUFFim;
    TinfTribFed infTribFed;
};

}  // namespace cte
