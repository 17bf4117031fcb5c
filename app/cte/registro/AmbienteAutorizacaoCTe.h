#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fiscal/xml/pcnConversao.h"

namespace cte {
class TROZuCTe;
}  // namespace cte

// The environment an authorized CT-e was authorized in, as the authority tells it when nothing this station or the
// server keeps tells it: the events about the CT-e go there, whatever the settings tab shows.

// The situation query of a key in one environment, as the clerk is told of it.
struct TConsultaDoAmbiente {
    TpcnTipoAmbiente Ambiente = taProducao;
    std::string Servico;      // the service asked there: "a SEFAZ de MG, em produção"
    std::string Resposta;     // "respondeu 217 - Rejeição: …", or "não respondeu (…)"
    bool DoRegistro = false;  // the answer gives the authorization of the protocol the record holds
};

// On the thread that owns the component: the situation query of the key Chave at the service the key names
// (TRotaPelaChave), in production and then, unless production's answer gives the authorization of Protocolo, in
// homologation; a query that fails is told as such and the next one follows. The component's list is left empty.
std::vector<TConsultaDoAmbiente> ConsultarAmbientesDaChave(cte::TROZuCTe& CTe, const std::string& Chave,
                                                           const std::string& Protocolo);
// The environment whose answer gives the record's authorization; none when no answer does.
std::optional<TpcnTipoAmbiente> AmbienteDaConsulta(const std::vector<TConsultaDoAmbiente>& Consultas);

// What the clerk is told of the CT-e Numero (key Chave, protocol Protocolo) whose environment nothing tells: the
// record keeps none, this station keeps no document of the key in PastaCTe, and no answer of Consultas gives its
// authorization, each named with what it answered; nothing was sent, and the CT-e's file, picked, tells it.
std::string TextoSemAmbiente(const std::string& Numero, const std::string& Chave, const std::string& Protocolo,
                             const std::string& PastaCTe, const std::vector<TConsultaDoAmbiente>& Consultas);
