// The registry page reader on any bytes: the input split into page lines, read as the national centralized page
// and as each state's page, with a small city table, and the documents of each record checked as before storing.
#include <string>
#include <vector>

#include "app/registries/CONSSIN_leitor.h"
#include "app/registries/CONSSIN_regras.h"
#include "fuzz/AlvoFuzz.h"

namespace {

// A name found in two states, so that the lookups by state and by name alone differ.
const TIndiceCidades Cidades({{"35", "SAO PAULO", "3550308"},
                              {"53", "BRASILIA", "5300108"},
                              {"26", "BOM JARDIM", "2602100"},
                              {"33", "BOM JARDIM", "3300605"}});

void Ler(const std::vector<std::string>& Linhas, std::string_view Origem, const std::string& UF) {
    std::string origem(Origem);
    SemFalhaInesperada([&] {
        const TRegistroContribuinte lido = LerPaginaCadastro(
            Linhas, origem, UF, UF,
            [](const auto& Codest, const std::string& Cidade) { return Cidades.Buscar(Codest, Cidade); });
        FalhaDosDocumentosLidos(lido);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::vector<std::string> linhas = LinhasDaPagina(TextoDaEntrada(Dados, Tamanho));
    Ler(linhas, OrigemCentralizado, "SP");
    for (const TRegrasPagina& regras : RegrasEstaduais()) Ler(linhas, OrigemSintegra, std::string(regras.UF));
    return 0;
}
