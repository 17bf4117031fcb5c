#pragma once

// What the CT-e, MDF-e and NF-e components do alike with their loaded documents and the authority: query them by key,
// and fill into an event before sending it what the loaded document it is about gives.

#include <cstdint>
#include <exception>
#include <string>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/TextUtil.h"

// False, with the refusal raised through the component, for no event or more than Maximo in a batch.
inline bool QuantidadeDeEventosAceita(TROZuDFe& Componente, int Quantidade, int Maximo) {
    if (Quantidade == 0) {
        Componente.GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return false;
    }
    if (Quantidade > Maximo) {
        Componente.GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de " + std::to_string(Maximo) +
                                  ") excedido. Quantidade atual: " + std::to_string(Quantidade));
        return false;
    }
    return true;
}

// The sending of the component's events (at most Maximo) in the batch Lote: each completed by Completar(event)
// before Envio runs, whose failure raises its message through the component.
template <class TEventos, class TEnvio, class TCompletar>
bool EnviarEventosDoLote(TROZuDFe& Componente, TEventos& Eventos, int Maximo, TEnvio& Envio, int64_t Lote,
                         TCompletar Completar) {
    if (!QuantidadeDeEventosAceita(Componente, Eventos.Count(), Maximo)) return false;
    Envio.idLote = Lote;
    for (auto& item : Eventos)
        if (!Completar(item.InfEvento)) return false;

    if (Envio.Executar()) return true;
    Componente.GerarException(Envio.Msg);
    return false;
}

// What an event leaves out is taken from the loaded document of its key (the first one when it has no key): the
// sequence 1, the environment Ambiente, the issuer Emissor, the key and, for a cancellation without a protocol,
// the document's or the one the consult of the key finds (ConsultarChave(key) runs Consulta; when it fails, false,
// and the consult's message is raised through the component when the authority answered). Chave and Emissor are
// the event's key and issuer fields. With no document loaded only the sequence and the environment are set; a key
// no loaded document has raises "Não existe <Sigla> com a chave [<key>] <Carregado>" through the component.
// Dados(document) gives the document's issuer and protocol.
template <class TEvento, class TLista, class TDados, class TConsulta, class TConsultarChave>
bool CompletarEventoPeloDocumento(TROZuDFe& Componente, TpcnTipoAmbiente Ambiente, TEvento& Evento, std::string& Chave,
                                  std::string& Emissor, TLista& Documentos, const std::string& Sigla, TDados Dados,
                                  TConsulta& Consulta, TConsultarChave ConsultarChave,
                                  const std::string& Carregado = "carregado") {
    if (Evento.nSeqEvento == 0) Evento.nSeqEvento = 1;
    Evento.tpAmb = Ambiente;
    if (Documentos.Empty()) return true;

    const std::string chave = SomenteDigitos(Chave);
    auto* documento = chave.empty() ? &Documentos.Items(0) : nullptr;
    for (auto& candidato : Documentos)
        if (!documento && candidato.NumID() == chave) documento = &candidato;
    if (!documento) {
        Componente.GerarException("Não existe " + Sigla + " com a chave [" + chave + "] " + Carregado);
        return false;
    }

    const auto [emissor, protocolo] = Dados(*documento);
    if (Trim(Emissor).empty()) Emissor = emissor;
    if (chave.empty()) Chave = documento->NumID();
    if (Evento.tpEvento != teCancelamento || !Trim(Evento.detEvento.nProt).empty()) return true;

    Evento.detEvento.nProt = protocolo;
    if (!Trim(Evento.detEvento.nProt).empty()) return true;
    if (!ConsultarChave(Chave)) {
        if (Consulta.Respondida()) Componente.GerarException(Consulta.Msg);
        return false;
    }
    Evento.detEvento.nProt = Consulta.Protocolo();
    return true;
}

// The query of every loaded document, or of the key Chave alone: DefinirChave(Chave) checks the key before the list
// is emptied, so that a refused key leaves the list as it was; ConsultarChave(key) runs the query. True when every
// query was answered. With no document and no key, MensagemVazia goes through the component.
template <class TLista, class TConsulta, class TDefinirChave, class TConsultarChave>
bool ConsultarDocumentos(TROZuDFe& Componente, TLista& Documentos, TConsulta& Consulta, const std::string& Chave,
                         bool ExtrairEventos, const std::string& MensagemVazia, TDefinirChave DefinirChave,
                         TConsultarChave ConsultarChave) {
    if (Documentos.Empty() && Chave.empty()) {
        Componente.GerarException(MensagemVazia);
        return false;
    }
    Consulta.ExtrairEventos = ExtrairEventos;
    if (!Chave.empty()) {
        DefinirChave(Chave);
        Documentos.Clear();
        return ConsultarChave(Chave) || Consulta.Respondida();
    }
    for (auto& documento : Documentos)
        if (!ConsultarChave(documento.NumID()) && !Consulta.Respondida()) return false;
    return true;
}

// The cancellation of every loaded document, one event at a time: the query of its key (ConsultarChave(key) runs
// Consulta) finds its protocol, Preparar(document) puts the one cancellation event into the component's event
// list and Enviar() sends it; after a send, Conferir() checks what the authority registered. With no document
// loaded, SemDocumentos goes through the component. A query that fails raises TExcecao with the query's message
// when the authority answered, else returns false. A send that raises is raised again as TExcecao with the
// authority's reason (Motivo()) when it gave one, else with the failure's own text (a schema, signing or
// transport failure leaves the reply empty); a send that returns false returns false.
template <class TExcecao, class TLista, class TConsulta, class TConsultarChave, class TPreparar, class TEnviar,
          class TMotivo, class TConferir>
bool CancelarDocumentos(TROZuDFe& Componente, TLista& Documentos, const std::string& SemDocumentos, TConsulta& Consulta,
                        TConsultarChave ConsultarChave, TPreparar Preparar, TEnviar Enviar, TMotivo Motivo,
                        TConferir Conferir) {
    if (Documentos.Empty()) {
        Componente.GerarException(SemDocumentos);
        return false;
    }
    for (auto& documento : Documentos) {
        if (!ConsultarChave(documento.NumID())) {
            if (!Consulta.Respondida()) return false;
            throw TExcecao(Consulta.Msg);
        }
        Preparar(documento);
        bool enviado = false;
        try {
            enviado = Enviar();
        } catch (const std::exception& E) {
            const std::string motivo = Motivo();
            throw TExcecao(motivo.empty() ? E.what() : motivo);
        }
        if (!enviado) return false;
        Conferir();
    }
    return true;
}
