#include "fiscal/mdfe/pmdfeRetConsSitMDFe.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfeMensagensCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace mdfe {

namespace {

using namespace leitura;
namespace LConsSit = layout::consSit;
namespace R = layout::retorno;

// The reply's header, after its versao attribute.
const Campo<TRetConsSitMDFe> CamposCabecalho[] = {
    Enu<&TRetConsSitMDFe::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Txt(R::verAplic, &TRetConsSitMDFe::verAplic),
    Int(R::cStat, &TRetConsSitMDFe::cStat),
    Txt(R::xMotivo, &TRetConsSitMDFe::xMotivo),
    Int(R::cUF, &TRetConsSitMDFe::cUF),
};

// The statuses whose reply carries the authorization protocol: authorized, cancelled and closed, and the batch
// status a synchronous reception may answer with, whose protocol then tells what became of the manifest.
bool ComProtocolo(int32_t cStat) { return cStat == 100 || cStat == 101 || cStat == 104 || cStat == 132; }

}  // namespace

bool TRetConsSitMDFe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        if (Leitor.rExtrai(1, LConsSit::retConsSitMDFe).empty()) return false;

        // A reply without a protocol must not keep the previous reply's: it would be taken for this manifest's.
        protMDFe = TProcMDFe();
        XMLprotMDFe.clear();
        chMDFe.clear();
        procEventoMDFe.Clear();

        versao = Leitor.rAtributo("versao", LConsSit::retConsSitMDFe.TAG).ToString();
        LerCampos(Leitor, *this, CamposCabecalho);
        if (ComProtocolo(cStat)) {
            const std::string protocolo = Leitor.rExtrai(1, layout::protMDFe::Grupo);
            if (!protocolo.empty()) {
                XMLprotMDFe = protocolo;
                if (!Leitor.rExtrai(2, layout::protMDFe::infProt).empty()) {
                    LerProtocoloMDFe(Leitor, protMDFe);
                    chMDFe = protMDFe.chMDFe;
                }
            }
        }
        for (const std::string& Grupo : GruposRepetidos(Leitor.Arquivo, LConsSit::procEventoMDFe.TAG)) {
            TRetEventoMDFe& Evento = procEventoMDFe.New().RetEventoMDFe;
            Evento.Leitor.Arquivo = Grupo;
            Evento.XML = Grupo;
            Evento.LerXml();
            ExigirRetornoLido(Evento.ErroLeitura);
        }
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

}  // namespace mdfe
