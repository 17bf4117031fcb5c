#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

namespace {

using namespace leitura;
namespace LConsSit = layout::consSit;
namespace R = layout::retorno;

// Statuses whose reply carries the authorization protocol, and those that also carry a cancellation record.
constexpr int32_t ComProtocolo[] = {100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
constexpr int32_t ComCancelamento[] = {101, 151, 155};

template <std::size_t N>
bool Contem(const int32_t (&Lista)[N], int32_t Valor) {
    return std::find(std::begin(Lista), std::end(Lista), Valor) != std::end(Lista);
}

// The reply's header, after its versao attribute.
const Campo<TRetConsSitNFe> CamposCabecalho[] = {
    Enu<&TRetConsSitNFe::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Txt(R::verAplic, &TRetConsSitNFe::verAplic),
    Txt(R::nRec, &TRetConsSitNFe::nRec),
    Int(R::cStat, &TRetConsSitNFe::cStat),
    Txt(R::xMotivo, &TRetConsSitNFe::xMotivo),
    Int(R::cUF, &TRetConsSitNFe::cUF),
    DtH(R::dhRecbto, &TRetConsSitNFe::dhRecbto),
    Txt(LConsSit::chNFeRetorno, &TRetConsSitNFe::chNfe),
};

const Campo<TRetCancNFe> CamposCancelamento[] = {
    Enu<&TRetCancNFe::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Txt(R::verAplic, &TRetCancNFe::verAplic),
    Int(R::cStat, &TRetCancNFe::cStat),
    Txt(R::xMotivo, &TRetCancNFe::xMotivo),
    Int(R::cUF, &TRetCancNFe::cUF),
    Txt(LConsSit::chNFeRetorno, &TRetCancNFe::chNFE),
    DtH(R::dhRecbto, &TRetCancNFe::dhRecbto),
    Txt(R::nProt, &TRetCancNFe::nProt),
};

}  // namespace

bool TRetConsSitNFe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        if (Leitor.rExtrai(1, LConsSit::retConsSitNFe).empty()) return false;

        // A reply without a protocol must not keep the previous reply's: it would be taken for this NF-e's.
        protNFe = TProcNFe();
        XMLprotNFe.clear();
        retCancNFe = TRetCancNFe();
        procEventoNFe.Clear();

        versao = Leitor.rAtributo("versao", LConsSit::retConsSitNFe.TAG).ToString();
        LerCampos(Leitor, *this, CamposCabecalho);
        if (Contem(ComProtocolo, cStat)) LerProtocolo();
        if (Contem(ComCancelamento, cStat)) LerCancelamento();
        LerEventos();
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

// The protocol and the cancellation record are searched in the whole text, as the renamed submission replies
// hold them.
void TRetConsSitNFe::LerProtocolo() {
    const std::string Protocolo = Leitor.rExtrai(1, LConsSit::protNFe);
    if (Protocolo.empty()) return;
    XMLprotNFe = Protocolo;
    if (!Leitor.rExtrai(2, LConsSit::infProt).empty()) LerProtocoloNFe(Leitor, protNFe);
}

void TRetConsSitNFe::LerCancelamento() {
    if (!Leitor.rExtrai(1, LConsSit::infCanc).empty()) LerCampos(Leitor, retCancNFe, CamposCancelamento);
}

void TRetConsSitNFe::LerEventos() {
    for (const std::string& Grupo : GruposRepetidos(Leitor.Arquivo, LConsSit::procEventoNFe.TAG)) {
        TRetEventoNFe& Evento = procEventoNFe.New().RetEventoNFe;
        Evento.Leitor.Arquivo = Grupo;
        Evento.XML = Grupo;
        Evento.LerXml();
        ExigirRetornoLido(Evento.ErroLeitura);
    }
}

}  // namespace nfe
