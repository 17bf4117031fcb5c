#pragma once

// Groups the document models (CT-e, NF-e, MDF-e) hold in the same shape: parties allowed to download the XML,
// the technical responsible, seals, cargo and transport units and a vehicle's owner. Plain values under the
// models' conventions: every field zeroed at construction, lists owning their items, compared field by field.

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

// A CNPJ or CPF allowed to download the XML (of a document, or of an event batch).
struct TautXMLCollectionItem {
    std::string CNPJCPF;  // tag CNPJ or CPF

    bool operator==(const TautXMLCollectionItem&) const = default;
};
class TautXMLCollection : public VERIdOrovizIdoz<TautXMLCollectionItem> {};

// Technical responsible for the issuing software.
struct TinfRespTec {
    std::string CNPJ;
    std::string xContato;
    std::string email;
    std::string fone;
    int32_t idCSRT = 0;
    std::string hashCSRT;

    bool operator==(const TinfRespTec&) const = default;
};

// A seal: of a document, of a road vehicle, of a transport or a cargo unit, of a container.
struct TlacresCollectionItem {
    std::string nLacre;

    bool operator==(const TlacresCollectionItem&) const = default;
};
class TlacresCollection : public VERIdOrovizIdoz<TlacresCollectionItem> {};

// A cargo unit (container, ULD, pallet...) with its seals.
struct TinfUnidCargaCollectionItem {
    TpcnUnidCarga tpUnidCarga = ucContainer;
    std::string idUnidCarga;
    TlacresCollection lacUnidCarga;
    double qtdRat = 0;  // apportioned quantity

    bool operator==(const TinfUnidCargaCollectionItem&) const = default;
};
class TinfUnidCargaCollection : public VERIdOrovizIdoz<TinfUnidCargaCollectionItem> {};

// A transport unit (tractor, trailer, ship, wagon...) with its seals and the cargo units inside it.
struct TinfUnidTranspCollectionItem {
    TpcnUnidTransp tpUnidTransp = utRodoTracao;
    std::string idUnidTransp;
    TlacresCollection lacUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
    double qtdRat = 0;  // apportioned quantity

    bool operator==(const TinfUnidTranspCollectionItem&) const = default;
};

// Owner of a vehicle that is not the issuer's.
struct Tprop {
    std::string CNPJCPF;
    std::string RNTRC;
    std::string xNome;
    std::string IE;  // "ISENTO" for exempt
    std::string UF;
    TpcteProp tpProp = tpTACAgregado;

    bool operator==(const Tprop&) const = default;
};
