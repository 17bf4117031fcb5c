/*
 * Checks, on values built in memory and with no window or server, how the authority's answer to an
 * event is classed and how the CNPJ is cut out of a CT-e key.
 */
#include "app/cte/registro/EventosCTe.h"

#include <gtest/gtest.h>

#include "fiscal/cte/pcteRetEnvEventoCTe.h"

namespace {

// Results keep the order of the list, which matters because the first one decides. An empty list
// gives an answer with no event result.
cte::TRetEventoCTe Retorno(const std::vector<std::pair<int, std::string>>& Resultados) {
    cte::TRetEventoCTe retorno;
    for (const auto& [cStat, xMotivo] : Resultados) {
        cte::TRetInfEvento& r = retorno.retEvento.New().RetInfEvento;
        r.cStat = cStat;
        r.xMotivo = xMotivo;
    }
    return retorno;
}

// Only the first event result counts.
TEST(RespostaEvento, PeloPrimeiroResultado) {
    using enum TRespostaEvento;
    // Code 0 with the full phrase is a duplicate, while 217 with "Duplicidade" alone is a refusal.
    const struct {
        std::vector<std::pair<int, std::string>> Resultados;
        TRespostaEvento Esperada;
    } Casos[] = {
        // Registered and linked, an alert about the document's state included.
        {{{135, "Evento registrado e vinculado a CT-e"}}, Vinculado},
        {{{134, "Evento registrado e vinculado ao CT-e com alerta para situação do documento"}}, Vinculado},
        {{{135, ""}, {631, "Rejeição: Duplicidade de Evento"}}, Vinculado},
        {{{136, "Evento registrado, mas não vinculado a CT-e"}}, NaoVinculado},
        // Registered before: the reason, in any case, wherever it stands.
        {{{631, "Rejeição: Duplicidade de Evento"}}, Duplicidade},
        {{{631, "REJEICAO: DUPLICIDADE DE EVENTO"}}, Duplicidade},
        {{{0, "duplicidade de evento"}}, Duplicidade},
        {{{631, "Rejeição: Duplicidade de Evento"}, {135, ""}}, Duplicidade},
        // Anything else is a refusal.
        {{{220, "Rejeição: CT-e autorizado há mais de 7 dias"}}, Recusado},
        {{{217, "Rejeição: Duplicidade"}}, Recusado},
        {{}, Recusado},
    };
    for (const auto& Caso : Casos) {
        // An empty list has no element 0 to read, so that case gets a fixed label.
        SCOPED_TRACE(Caso.Resultados.empty() ? "sem resultado" : Caso.Resultados[0].second);
        EXPECT_EQ(LerRespostaEvento(Retorno(Caso.Resultados)), Caso.Esperada);
    }
}

TEST(CNPJDaChave, CaracteresSeteAVinte) {
    // Characters count from 1: after the six of "352401" come the CNPJ's fourteen. A key of 13
    // characters yields the seven left, and one of six yields nothing.
    const std::pair<std::string, std::string> Casos[] = {
        {"35240112345678000199570010000012341000012347", "12345678000199"},
        {"3524011234567", "1234567"},
        {"352401", ""},
        {"", ""},
    };
    for (const auto& [chave, cnpj] : Casos) {
        SCOPED_TRACE(chave);
        EXPECT_EQ(CNPJDaChave(chave), cnpj);
    }
}

}  // namespace
