#pragma once

// The national distribution of the CT-e documents and events that concern a CNPJ or CPF (distDFeInt): the
// documents after the last NSU received (ultNSU), the document of one NSU (NSU, which wins), or of one key
// (chCTe). It goes to the section "AN" of the configured model (CT-e, CT-e OS or GTV-e) and environment, without
// SOAP header, the request inside cteDistDFeInteresse. Executar is true for cStat 137 (nothing found) and 138
// (documents found), false with Msg := xMotivo otherwise.
//
// Every docZip of the reply is unpacked; with Arquivos.Salvar on, a processed CT-e, CT-e OS or GTV-e is written
// as "<key>-cte.xml" into the download folder of its issuer (GetPathDownload) and a processed event as
// "<Id digits>-procEventoCTe.xml" into the download folder of its kind (GetPathDownloadEvento), dated by the
// emission (event) when Arquivos.EmissaoPathCTe is on, else today. The names come from the reply, so a document is
// named only when its key is 44 digits, an event only when its Id is "ID" and 52 digits; any other is logged and
// neither written nor listed. Summaries get no file. Files "<yyyymmddhhnnss>-con-dist-dfe.xml" and "-dist-dfe.xml".

#include <string>

#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/dfe/DistribuicaoDFe.h"

namespace cte {

class TDistribuicaoDFe : public TServicoDistribuicao<TCTeWebService> {
public:
    explicit TDistribuicaoDFe(TROZuCTe& AOwner);
    ~TDistribuicaoDFe() override;

    // Empties the reply, NomeArq and ListaArqs; the query fields stay.
    void Clear() override;

    int cUFAutor = 0;  // state code of the interested party
    std::string chCTe;

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

}  // namespace cte
