/*
 * Turns a status-query reply into its status, protocol, cancellation and list of events. The
 * header fields come first because cStat decides which of the protocol and cancellation groups are
 * read; events are read for every status. Those steps share Leitor, while each event gets a reader
 * of its own. An exception in any step ends the reading with false and its text in ErroLeitura,
 * and what was filled before it stays.
 */
#include "fiscal/cte/pcteRetConsSitCTe.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/MensagensDFe.h"

namespace cte {

namespace {

// Statuses whose reply carries the authorization protocol.
constexpr int32_t ComProtocolo[] = {100, 101, 104, 110, 129, 301};
constexpr int32_t Cancelado = 101;

TpcnTipoAmbiente LerTpAmb(TLeitor& Leitor) {
    bool ok = false;
    return StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
}

}  // namespace

bool TRetConsSitCTe::LerXml() {
    ErroLeitura.clear();
    try {
        // The three statuses are zeroed so that a reused object does not show the status of an
        // earlier reply when this one lacks the group.
        cStat = 0;
        protCTe.cStat = 0;
        retCancCTe.cStat = 0;
        PrepararRetorno(Leitor);
        // ErroLeitura stays empty on this path, which tells a text without the root from one whose
        // reading threw.
        if (Leitor.rExtrai(1, "retConsSitCTe").empty()) return false;

        versao = Leitor.rAtributo("versao").ToString();
        tpAmb = LerTpAmb(Leitor);
        verAplic = LerTexto(Leitor, "verAplic");
        cStat = LerInteiro(Leitor, "cStat");
        xMotivo = LerTexto(Leitor, "xMotivo");
        cUF = LerInteiro(Leitor, "cUF");

        // For a status outside the list, a protCTe present in the text is ignored.
        if (std::find(std::begin(ComProtocolo), std::end(ComProtocolo), cStat) != std::end(ComProtocolo))
            LerProtocolo();
        // 101 is also in ComProtocolo, so a cancelled document has both groups read. The
        // cancellation comes second and its key is the one left in chCTe.
        if (cStat == Cancelado) LerCancelamento();
        LerEventos();
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

void TRetConsSitCTe::LerProtocolo() {
    const std::string prot = Leitor.rExtrai(1, "protCTe");
    if (prot.empty()) return;
    // Kept before infProt is looked for, so the group's text survives even when it has no infProt
    // and protCTe.cStat stays 0.
    XMLprotCTe = prot;
    if (Leitor.rExtrai(2, "infProt").empty()) return;
    protCTe.Id = Leitor.rAtributo("Id").ToString();
    protCTe.tpAmb = LerTpAmb(Leitor);
    protCTe.verAplic = LerTexto(Leitor, "verAplic");
    protCTe.chCTe = LerTexto(Leitor, "chCTe");
    protCTe.dhRecbto = LerData(Leitor, tcDatHor, "dhRecbto");
    protCTe.nProt = LerTexto(Leitor, "nProt");
    protCTe.digVal = LerTexto(Leitor, "digVal");
    protCTe.cStat = LerInteiro(Leitor, "cStat");
    protCTe.xMotivo = LerTexto(Leitor, "xMotivo");
    protCTe.cMsg = LerInteiro(Leitor, "cMsg");
    protCTe.xMsg = LerTexto(Leitor, "xMsg");
    chCTe = protCTe.chCTe;
}

void TRetConsSitCTe::LerCancelamento() {
    // Without infCanc, retCancCTe.cStat stays 0 and chCTe keeps the protocol's key.
    if (Leitor.rExtrai(1, "infCanc").empty()) return;
    retCancCTe.Id = Leitor.rAtributo("Id").ToString();
    retCancCTe.tpAmb = LerTpAmb(Leitor);
    retCancCTe.verAplic = LerTexto(Leitor, "verAplic");
    retCancCTe.cStat = LerInteiro(Leitor, "cStat");
    retCancCTe.xMotivo = LerTexto(Leitor, "xMotivo");
    retCancCTe.cUF = LerInteiro(Leitor, "cUF");
    retCancCTe.chCTe = LerTexto(Leitor, "chCTe");
    retCancCTe.dhRecbto = LerData(Leitor, tcDatHor, "dhRecbto");
    retCancCTe.nProt = LerTexto(Leitor, "nProt");
    chCTe = retCancCTe.chCTe;
}

void TRetConsSitCTe::LerEventos() {
    // Cleared here because New adds to the list; a second reading would otherwise pile its events
    // on the first's.
    procEventoCTe.Clear();
    for (const std::string& grupo : GruposRepetidos(Leitor.Arquivo, "procEventoCTe")) {
        // The item joins the list before it is read, so an exception leaves it there along with
        // the events already read.
        TRetEventoCTe& evento = procEventoCTe.New().RetEventoCTe;
        evento.Leitor.Arquivo = grupo;
        evento.XML = grupo;
        // The bool result is not used: the check below works on the event's error text, so an
        // event that returns false without one passes an empty text on.
        evento.LerXml();
        ExigirRetornoLido(evento.ErroLeitura);
    }
}

}  // namespace cte
