#include "app/cte/registro/EventosCTe.h"

#include <gtest/gtest.h>

#include "fiscal/cte/pcteRetEnvEventoCTe.h"

namespace {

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
TEST(DesfechoCancelamento, PeloPrimeiroResultado) {
    using enum TDesfechoCancelamento;
    const struct {
        std::vector<std::pair<int, std::string>> Resultados;
        TDesfechoCancelamento Esperado;
    } Casos[] = {
        {{{135, "Evento registrado e vinculado a CT-e"}}, Registrado},
        {{{136, "Evento registrado, mas não vinculado a CT-e"}}, Registrado},
        {{{135, ""}, {631, "Rejeição: Duplicidade de Evento"}}, Registrado},
        // Cancelled before: the reason, in any case, wherever it stands.
        {{{631, "Rejeição: Duplicidade de Evento"}}, JaCancelado},
        {{{631, "REJEICAO: DUPLICIDADE DE EVENTO"}}, JaCancelado},
        {{{0, "duplicidade de evento"}}, JaCancelado},
        // Anything else is a refusal, a registration with an alert included.
        {{{134, "Evento registrado e vinculado ao CT-e com alerta para situação do documento"}}, Recusado},
        {{{220, "Rejeição: CT-e autorizado há mais de 7 dias"}}, Recusado},
        {{{217, "Rejeição: Duplicidade"}}, Recusado},
        {{}, Recusado},
        {{{631, "Rejeição: Duplicidade de Evento"}, {135, ""}}, JaCancelado},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Resultados.empty() ? "sem resultado" : Caso.Resultados[0].second);
        EXPECT_EQ(DesfechoCancelamento(Retorno(Caso.Resultados)), Caso.Esperado);
    }
}

TEST(CNPJDaChave, CaracteresSeteAVinte) {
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
