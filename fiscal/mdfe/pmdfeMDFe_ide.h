#pragma once

// Root attributes, identification and issuer of the MDF-e model (see pmdfeMDFe.h for the conventions every
// group follows).

#include <cstdint>
#include <string>

#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnGruposComuns.h"
#include "fiscal/xml/pcnMoeda.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace mdfe {

using ::Currency;

// Attributes of infMDFe.
struct TinfMDFe {
    std::string Id;     // "MDFe" followed by the 44-digit access key; the writer sets it
    double versao = 0;  // layout version, 1.0 or 3.0; 0 (or less) stands for 1.00
    // The UTC offsets of the document's date-times as read (its protocol's included); the writer writes each
    // back with its value instead of the configured one, so the instants and their text stay.
    TFusosLidos Fusos;

    // The version as written, always with a point as decimal separator: "3.00"; "1.00" when versao is 0 or less.
    std::string VersaoTexto() const;
    // The version attribute: versao="3.00".
    std::string VersaoStr() const;
};

struct TinfMunCarregaCollectionItem {
    int32_t cMunCarrega = 0;  // seven-digit municipality code
    std::string xMunCarrega;
};
class TinfMunCarregaCollection : public VERIdOrovizIdoz<TinfMunCarregaCollectionItem> {};

// A state crossed on the route.
struct TinfPercursoCollectionItem {
    std::string UFPer;
};
class TinfPercursoCollection : public VERIdOrovizIdoz<TinfPercursoCollectionItem> {};

struct TIde {
    int32_t cUF = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    TTpEmitenteMDFe tpEmit = teTransportadora;
    TTransportadorMDFe tpTransp = ttNenhum;
    std::string modelo;  // tag mod, "58"
    int32_t serie = 0;
    int32_t nMDF = 0;
    int32_t cMDF = 0;  // numeric code of the key; the writer writes back the one it uses
    int32_t cDV = 0;   // the key's check digit, written back by the writer
    TModalMDFe modal = moRodoviario;
    TDateTime dhEmi = 0;
    TpcnTipoEmissao tpEmis = teNormal;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    std::string verProc;
    std::string UFIni;
    std::string UFFim;
    TinfMunCarregaCollection infMunCarrega;
    TinfPercursoCollection infPercurso;
    TDateTime dhIniViagem = 0;  // 0: not informed
    TIndicador indCanalVerde = tiNao;
    TIndicador indCarregaPosterior = tiNao;
};

struct TenderEmit {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int32_t cMun = 0;
    std::string xMun;
    int32_t CEP = 0;
    std::string UF;
    std::string fone;
    std::string email;
};

struct Temit {
    std::string CNPJCPF;  // the writer chooses CNPJ or CPF by the number of digits
    std::string IE;
    std::string xNome;
    std::string xFant;
    TenderEmit enderEmit;
};

}  // namespace mdfe
