// The MDF-e component's events: sending, cancelling, printing and mailing them.

#include <sstream>

#include "fiscal/dfe/EventoDoDocumento.h"
#include "fiscal/dfe/EventoEnviado.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_evento.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

// Each event goes through CompletarEvento by way of the callback. MaximoEventosMDFe is handed over
// as the limit for the batch.
bool TROZuMDFe::EnviarEvento(int64_t idLote) {
    return EnviarEventosDoLote(*this, FEventoMDFe.Evento, MaximoEventosMDFe, FWebServices.EnvEvento(), idLote,
                               [this](TInfEvento& Evento) { return CompletarEvento(Evento); });
}

// The lambda offers the issuer's CNPJ or CPF and the authorization protocol of a loaded manifest.
// The consult service and ConsultarChave go along as the other source, so completing an event can
// involve a web-service call.
bool TROZuMDFe::CompletarEvento(TInfEvento& Evento) {
    return CompletarEventoPeloDocumento(
        *this, Configuracoes().WebServices().Ambiente, Evento, Evento.chMDFe, Evento.CNPJCPF, FManifestos, "MDFe",
        [](const Manifesto& D) {
            return std::pair{D.MDFe.emit.CNPJCPF, D.MDFe.procMDFe.nProt};
        },
        FWebServices.Consulta(), [this](const std::string& Chave) { return ConsultarChave(Chave); });
}

// The key has to be set before Executar. The outcome stays in the shared consult object, where
// Cancelamento reads the key and the protocol afterwards.
bool TROZuMDFe::ConsultarChave(const std::string& AChave) {
    TMDFeConsulta& consulta = FWebServices.Consulta();
    consulta.SetMDFeChave(AChave);
    return consulta.Executar();
}

// The shared routine gets the steps as functions: consult a key, build the cancellation event,
// send it under ALote, and fetch the reason text from the event reply.
bool TROZuMDFe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
    TMDFeConsulta& consulta = FWebServices.Consulta();
    return CancelarDocumentos<EROZuException>(
        *this, FManifestos, "ERRO: Nenhum MDF-e Informado!", consulta,
        [this](const std::string& Chave) { return ConsultarChave(Chave); },
        [&](const Manifesto& Documento) {
            // The key and, further down, the protocol are taken from the consult, not from
            // Documento, so this step relies on the consult object holding the result for this
            // same manifest.
            const std::string chave = consulta.MDFeChave();
            // Whatever events the caller had put in the batch are dropped; the batch then holds
            // this cancellation alone.
            FEventoMDFe.Evento.Clear();
            TInfEvento& evento = FEventoMDFe.Evento.New().InfEvento;
            evento.CNPJCPF = Documento.MDFe.emit.CNPJCPF;
            // The issuing state is read from the front of the key: one that starts with 35 gives
            // cOrgao 35.
            evento.SetcOrgao(CodigoUFNoInicioDaChave(chave));
            evento.dhEvento = DataHoraFusoConfigurado(*this);
            evento.tpEvento = teCancelamento;
            evento.chMDFe = chave;
            evento.detEvento.nProt = consulta.Protocolo();
            evento.detEvento.xJust = AJustificativa;
        },
        [&] { return EnviarEvento(ALote); }, [this] { return FWebServices.EnvEvento().EventoRetorno().xMotivo; },
        [] {});
}

void TROZuMDFe::ImprimirEvento() { DAMDFEAssociado().ImprimirEVENTO(nullptr); }
void TROZuMDFe::ImprimirEventoPDF() { DAMDFEAssociado().ImprimirEVENTOPDF(nullptr); }

bool TROZuMDFe::GravarStream(std::stringstream& AStream) {
    // The XML is generated only when there is none yet; text already present is written as it
    // stands.
    if (FEventoMDFe.Gerador.ArquivoFormatoXML.empty()) FEventoMDFe.GerarXML();
    AStream.str(FEventoMDFe.Gerador.ArquivoFormatoXML);
    // Replacing the text does not reset the stream's state flags. Without this, an end-of-file or
    // failure flag from earlier use would make the next read fail.
    AStream.clear();
    return true;
}

void TROZuMDFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                                  const TStringList* sCC, const TStringList* Anexos, const TStringList* sReplyTo) {
    // The return keeps Evento[0] from being read on an empty batch, should GerarException come
    // back.
    if (FEventoMDFe.Evento.Empty()) {
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return;
    }
    std::stringstream xml;
    // The first event of the batch supplies the reply and the Id from which the XML attachment
    // gets its name.
    const TInfEventoCollectionItem& evento = FEventoMDFe.Evento[0];
    const std::string nomeXml = AnexoXMLDoEvento(
        evento.RetInfEvento, evento.InfEvento.Id, "-procEventoMDFe.xml",
        [this](std::stringstream& S) { GravarStream(S); }, xml);
    // The PDF has to be printed before the attachment list is built, since the next line asks the
    // printer for the file's path.
    ImprimirEventoPDF();
    const TStringList anexos = AnexosDoEvento(Anexos, FDAMDFE->GetArquivoPDF());
    // The attachment list and the XML stream are locals passed by address, so EnviarEmail must be
    // done with them when it returns.
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, nomeXml, sReplyTo);
}

}  // namespace mdfe
