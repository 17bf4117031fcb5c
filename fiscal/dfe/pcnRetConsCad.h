#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

// One taxpayer record of a registry reply (infCad).
struct TInfCadCollectionItem {
    std::string IE;
    std::string CNPJ;  // zero-filled to 14 digits when shorter
    std::string CPF;   // zero-filled to 11 digits when shorter
    std::string UF;
    int32_t cSit = 0;
    int32_t indCredNFe = 0;
    int32_t indCredCTe = 0;
    std::string xNome;
    std::string xFant;
    std::string xRegApur;
    int32_t CNAE = 0;
    TDateTime dIniAtiv = 0;
    TDateTime dUltSit = 0;
    TDateTime dBaixa = 0;
    std::string IEUnica;
    std::string IEAtual;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    int32_t CEP = 0;
};

class TInfCadCollection : public VERIdOrovizIdoz<TInfCadCollectionItem> {};

// The reply of a taxpayer-registry query (retConsCad). The caller puts the reply text into Leitor.Arquivo and
// calls LerXML.
class TRetConsCad {
public:
    TLeitor Leitor;
    std::string versao;
    std::string verAplic;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string UF;
    std::string IE;
    std::string CNPJ;  // after a read with records: the CNPJ of the last record
    std::string CPF;   // likewise
    TDateTime dhCons = 0;
    int32_t cUF = 0;
    TInfCadCollection InfCad;  // after a successful read never empty: one empty record when the reply has none

    // False when the infCons group is missing or the text is over the size limit; false, keeping what was read
    // so far, when a field cannot be read. A read replaces the records of an earlier one. Never raises.
    bool LerXML();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;
};
