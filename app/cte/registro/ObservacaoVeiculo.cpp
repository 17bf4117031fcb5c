#include "app/cte/registro/ObservacaoVeiculo.h"

#include <regex>

namespace {

constexpr const char* Inicio = " Placa Veiculo ";
// What follows a vehicle text's state: the end of the text, a blank or a punctuation mark.
constexpr const char* Fim = "(?=$|\\s|[.,;:!?)/-])";

std::string TextoVeiculo(const std::string& Placa, const std::string& Uf) { return Inicio + Placa + " " + Uf; }

// A vehicle text as a save writes it: the plate is one word; the state, up to two letters, may be empty (the text
// then ends in the blank after the plate).
const std::regex& PadraoVeiculo() {
    static const std::regex padrao(std::string(Inicio) + "\\S+(?: [A-Za-z]{0,2}" + Fim + ")?");
    return padrao;
}

// Texto matched as it is.
std::string Literal(const std::string& Texto) {
    static const std::regex especiais(R"([.^$|()\[\]{}*+?\\/-])");
    return std::regex_replace(Texto, especiais, R"(\$&)");
}

}  // namespace

std::string ObservacaoComVeiculo(const std::string& Observacao, const std::string& Placa, const std::string& Uf) {
    if (Placa.empty()) return std::regex_replace(Observacao, PadraoVeiculo(), "");
    // The text of the vehicle held goes first, whatever its plate holds (a blank, typed in the record's box), then
    // those of other vehicles.
    const std::string texto = TextoVeiculo(Placa, Uf);
    const std::string semAtual = std::regex_replace(Observacao, std::regex(Literal(texto) + Fim), "");
    return std::regex_replace(semAtual, PadraoVeiculo(), "") + texto;
}
