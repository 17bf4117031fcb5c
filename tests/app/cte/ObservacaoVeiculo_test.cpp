/*
 * Runs ObservacaoComVeiculo over a table of texts, plates and states and compares the whole
 * result, spaces included. The rows go from an empty text through a plate saved again, changed or
 * cleared to words typed after an earlier plate. Every row is checked twice, the second time with
 * its own expected text as input, so saving again must change nothing.
 */
#include "app/cte/registro/ObservacaoVeiculo.h"

#include <gtest/gtest.h>

namespace {

// The observations as a save leaves them: the vehicle held named once at the end, the texts earlier saves added for
// other vehicles gone, the clerk's words and the regime's text kept.
TEST(ObservacaoVeiculo, NomeiaUmaVezOVeiculoDoRegistro) {
    // An earlier plate text is cut out wherever it stands and the new one goes last: "Doca 3 Placa
    // Veiculo ABC1D23 SP, frágil" saved with DEF4G56 MG gives "Doca 3, frágil Placa Veiculo
    // DEF4G56 MG". An empty state still leaves the space after the plate, while an empty plate
    // adds nothing, even with a state given.
    const struct {
        const char* Caso;
        const char *Observacao, *Placa, *Uf, *Esperada;
    } casos[] = {
        {"sem texto", "", "ABC1D23", "SP", " Placa Veiculo ABC1D23 SP"},
        {"texto do atendente", "Entregar na doca 3", "ABC1D23", "SP", "Entregar na doca 3 Placa Veiculo ABC1D23 SP"},
        {"a mesma placa gravada de novo", "Entregar na doca 3 Placa Veiculo ABC1D23 SP", "ABC1D23", "SP",
         "Entregar na doca 3 Placa Veiculo ABC1D23 SP"},
        {"placa trocada", "Entregar na doca 3 Placa Veiculo ABC1D23 SP", "DEF4G56", "MG",
         "Entregar na doca 3 Placa Veiculo DEF4G56 MG"},
        {"placa trocada duas vezes, as anteriores acumuladas",
         "Doca 3 Placa Veiculo ABC1D23 SP Placa Veiculo DEF4G56 MG", "GHI7J89", "RJ",
         "Doca 3 Placa Veiculo GHI7J89 RJ"},
        {"de volta à segunda placa", "Doca 3 Placa Veiculo ABC1D23 SP Placa Veiculo DEF4G56 MG", "DEF4G56", "MG",
         "Doca 3 Placa Veiculo DEF4G56 MG"},
        {"o texto do regime", "Simples Nacional Placa Veiculo ABC1D23 MG", "DEF4G56", "SP",
         "Simples Nacional Placa Veiculo DEF4G56 SP"},
        {"digitado depois da placa", "Doca 3 Placa Veiculo ABC1D23 SP, frágil", "DEF4G56", "MG",
         "Doca 3, frágil Placa Veiculo DEF4G56 MG"},
        {"digitado depois da placa, com espaço", "Doca 3 Placa Veiculo ABC1D23 SP frágil", "DEF4G56", "MG",
         "Doca 3 frágil Placa Veiculo DEF4G56 MG"},
        {"placa anterior sem UF", "Doca 3 Placa Veiculo ABC1D23 ", "DEF4G56", "MG", "Doca 3 Placa Veiculo DEF4G56 MG"},
        {"UF apagada", "Doca 3 Placa Veiculo ABC1D23 MG", "ABC1D23", "", "Doca 3 Placa Veiculo ABC1D23 "},
        {"placa apagada", "Doca 3 Placa Veiculo ABC1D23 MG", "", "MG", "Doca 3"},
        {"placa digitada com espaço no registro", "Doca 3 Placa Veiculo ABC 1234 MG", "ABC 1234", "MG",
         "Doca 3 Placa Veiculo ABC 1234 MG"},
        {"palavras do atendente que não são o texto da placa", "Placa do reboque XYZ9A88", "ABC1D23", "MG",
         "Placa do reboque XYZ9A88 Placa Veiculo ABC1D23 MG"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // A mismatch does not stop the loop, so the trace tells which row failed.
        EXPECT_EQ(ObservacaoComVeiculo(c.Observacao, c.Placa, c.Uf), c.Esperada);
        // Saved again, the record keeps the text it has.
        EXPECT_EQ(ObservacaoComVeiculo(c.Esperada, c.Placa, c.Uf), c.Esperada);
    }
}

}  // namespace
