#include "fiscal/nfe/pcnProcNFe.h"

#include "fiscal/nfe/pcnNFeCampos_finais.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

namespace {

using namespace leitura;
namespace PR = layout::protNFe;

// One table for the NF-e reader (the protNFe after the document) and the protocol-query reply.
const Campo<TProcNFe> CamposProtNFe[] = {
    Enu<&TProcNFe::tpAmb, StrToTipoAmbiente>(PR::tpAmb),
    Txt(PR::verAplic, &TProcNFe::verAplic),
    Txt(PR::chNFe, &TProcNFe::chNFe),
    DtH(PR::dhRecbto, &TProcNFe::dhRecbto),
    Txt(PR::nProt, &TProcNFe::nProt),
    Txt(PR::digVal, &TProcNFe::digVal),
    Int(PR::cStat, &TProcNFe::cStat),
    Txt(PR::xMotivo, &TProcNFe::xMotivo),
    Int(PR::cMsg, &TProcNFe::cMsg),
    Txt(PR::xMsg, &TProcNFe::xMsg),
};

}  // namespace

void LerProtocoloNFe(TLeitor& Leitor, TProcNFe& Protocolo) {
    LerCampos(Leitor, Protocolo, CamposProtNFe);
    // From infProt's own start tag: an Id further on belongs to another element.
    Protocolo.Id = Leitor.rAtributo("Id", PR::infProt.TAG).ToString();
}

}  // namespace nfe
