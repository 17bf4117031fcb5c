#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace nfe {

// One security code the authority lists or issues. The code is a secret: carried, never shown or logged here.
struct TRetdadosCscCollectionItem {
    int32_t idCsc = 0;
    std::string codigoCsc;
};
class TRetdadosCscCollection : public VERIdOrovizIdoz<TRetdadosCscCollectionItem> {};

// The reply to the NFC-e security-code administration (retAdmCscNFCe). The caller puts the reply text into
// Leitor.Arquivo and calls LerXml.
class TRetAdmCSCNFCe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnIndOperacao indOP = ioConsultaCSC;  // an unknown code reads as ioConsultaCSC
    int32_t cStat = 0;
    std::string xMotivo;
    // The codes in document order; after a successful reading never empty: a reply without codes gives one entry
    // with idCsc 0 and an empty code.
    TRetdadosCscCollection dadosCsc;

    // False when the text has no retAdmCscNFCe or is over the reply size limit; false, keeping what was read so
    // far, when a value cannot be read. A reading that finds the root replaces dadosCsc. Never raises.
    bool LerXml();
};

}  // namespace nfe
