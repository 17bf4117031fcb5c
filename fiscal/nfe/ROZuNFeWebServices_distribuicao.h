#pragma once

// The national distribution of the NF-e documents and events that concern a CNPJ or CPF (distDFeInt): the
// documents after the last NSU received (ultNSU), the document of one NSU (NSU, which wins), or of one key
// (chNFe). It goes to the section "AN" of the key's model (the configured one without a key) and environment,
// also in contingency, without SOAP header, the request inside nfeDistDFeInteresse. Executar is true for cStat
// 137 (nothing found) and 138 (documents found), false with Msg := xMotivo otherwise.
//
// Every docZip of the reply is unpacked and named (fiscal/dfe/DocumentosDistribuidos.h): a summary
// "<key>-resNFe.xml", a processed NF-e "<key>-nfe.xml", an event summary "<code><key><seq>-resEventoNFe.xml", a
// processed event "<Id digits>-procEventoNFe.xml". With Arquivos.Salvar on, the summaries and NF-e are written into
// the download folder of their issuer (GetPathDownload), and with Arquivos.SalvarEvento also the events into the
// download folder of their kind (GetPathDownloadEvento), dated by the emission (event) when
// Arquivos.EmissaoPathNFe is on, else today. A document whose identifier cannot make its name is logged and
// neither written nor listed. Files "<yyyymmddhhnnss>-con-dist-dfe.xml" and "-dist-dfe.xml".

#include <string>

#include "fiscal/dfe/DistribuicaoDFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"

namespace nfe {

class TDistribuicaoDFe : public TServicoDistribuicao<TNFeWebService> {
public:
    explicit TDistribuicaoDFe(TROZuNFe& AOwner);
    ~TDistribuicaoDFe() override;

    // Empties the reply, NomeArq and ListaArqs; the query fields stay.
    void Clear() override;

    int cUFAutor = 0;  // state code of the interested party
    std::string chNFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

}  // namespace nfe
