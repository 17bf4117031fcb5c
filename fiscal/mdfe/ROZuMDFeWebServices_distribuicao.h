#pragma once

// The national distribution of the MDF-e documents and events that concern a CNPJ or CPF (distDFeInt): the
// documents after the last NSU received (ultNSU), the document of one NSU (NSU, which wins), or of one key
// (chMDFe). It goes to the distribution service of the configured state and environment, with the MDF-e header;
// the request carries the configured state as cUFAutor, which the authority's schema requires. Executar is true
// for cStat 137 (nothing found) and 138 (documents found), false with Msg := xMotivo otherwise; a reply without
// retDistDFeInt fails as an empty reply does.
//
// Every docZip of the reply is unpacked; a processed MDF-e is named "<key>-mdfe.xml" and a processed event
// "<Id digits>-procEventoMDFe.xml" and, with Arquivos.Salvar on, written into the download folder of its issuer
// (GetPathDownload) or of its kind (GetPathDownloadEvento), dated by the emission (event) when
// Arquivos.EmissaoPathMDFe is on, else today. A document whose key is not 44 digits, or an event whose Id is not
// "ID" and 52 digits, is logged and neither written nor listed. Summaries get no file. Files
// "<yyyymmddhhnnss>-con-dist-dfe.xml" and "-dist-dfe.xml".

#include <string>

#include "fiscal/dfe/DistribuicaoDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices.h"

struct TdocZipCollectionItem;

namespace mdfe {

class TDistribuicaoDFe : public TServicoDistribuicao<TMDFeWebService> {
public:
    explicit TDistribuicaoDFe(TROZuMDFe& AOwner);
    ~TDistribuicaoDFe() override;

    // Empties the reply, NomeArq and ListaArqs; the query fields stay.
    void Clear() override;

    std::string chMDFe;

    // The download folder of one distributed document or event.
    std::string GerarPathDistribuicao(const TdocZipCollectionItem& Item);

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

}  // namespace mdfe
