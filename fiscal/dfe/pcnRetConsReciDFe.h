#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

// The protocol of one document of a processed batch.
struct TProtDFeCollectionItem {
    std::string Id;  // Id attribute of infProt
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string chDFe;  // the access key
    TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string XMLprotDFe;  // the whole prot element as received, opening to closing tag
    int32_t cMSg = 0;
    std::string xMsg;
};

class TProtDFeCollection : public VERIdOrovizIdoz<TProtDFeCollectionItem> {};

// The batch-receipt reply shared by the document kinds: retConsReci + the caller's suffix ("CTe" for the CT-e),
// with one prot group per document once the batch is processed. The caller puts the reply text into
// Leitor.Arquivo and calls LerXML.
class TRetConsReciDFe {
public:
    explicit TRetConsReciDFe(std::string AtagGrupoMsg);

    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string nRec;
    int32_t cStat = 0;
    std::string xMotivo;
    int32_t cUF = 0;
    int32_t cMsg = 0;
    std::string xMsg;
    TProtDFeCollection ProtDFe;  // filled only for cStat 104 (batch processed), in document order

    // False, with nothing changed, when the reply group is missing or the text is over the size limit; false,
    // keeping what was read so far, when a field cannot be read. A read replaces the protocols of an earlier
    // one. Never raises.
    bool LerXML();
    // Why the last reading stopped at a field it could not read; empty when it did not.
    std::string ErroLeitura;

private:
    void LerProtocolo(const std::string& XMLprot);

    std::string FtagGrupoMsg;
};
