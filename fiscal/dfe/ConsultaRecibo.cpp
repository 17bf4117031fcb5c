/*
 * Drives the repeated query of a batch receipt through a callback, and turns the reply into log
 * text. The loop keeps no reply itself: it sees only the bool Consultar returns, so the reply must
 * be stored by the caller's callback.
 */
#include "fiscal/dfe/ConsultaRecibo.h"

#include <algorithm>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr int IntervaloMinimo = 1000;  // ms

}  // namespace

void ConsultarEnquantoEmProcessamento(TROZuDFe& Dono, const TWebServicesConf& WebServices,
                                      const std::function<bool()>& Consultar) {
    Dono.Aguardar(WebServices.AguardarConsultaRet);
    // The larger value wins: a configured 400 waits 1000 ms, while 2500 stays 2500.
    const int intervalo = std::max(IntervaloMinimo, WebServices.IntervaloTentativas());
    int tentativas = 0;
    bool emProcessamento = Consultar();
    // The first query is not counted as a try, so with Tentativas() at 3 Consultar runs at most
    // four times, and with 0 exactly once.
    while (emProcessamento && WebServices.Tentativas() > tentativas) {
        ++tentativas;
        Dono.Aguardar(intervalo);
        emProcessamento = Consultar();
    }
}

std::string TextoLogRecibo(const TRetConsReciDFe& Retorno, bool ComMensagem) {
    std::string texto = "Versão Layout: " + Retorno.versao + " \r\nAmbiente: " + TipoAmbienteToStr(Retorno.tpAmb) +
                        " \r\nVersão Aplicativo: " + Retorno.verAplic + " \r\nRecibo: " + Retorno.nRec +
                        " \r\nStatus Código: " + std::to_string(Retorno.cStat) +
                        " \r\nStatus Descrição: " + Retorno.xMotivo + " \r\nUF: " + CodigoUFParaSigla(Retorno.cUF) +
                        " \r\n";
    if (ComMensagem) texto += "cMsg: " + std::to_string(Retorno.cMsg) + " \r\nxMsg: " + Retorno.xMsg + " \r\n";
    return texto;
}

// The size test also refuses an empty receipt, which would equal its own digits.
bool ReciboDaAutoridade(const std::string& Recibo) { return Recibo.size() == 15 && SomenteDigitos(Recibo) == Recibo; }
