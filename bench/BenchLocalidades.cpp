/*
 * Builds a whole-country reply in memory, then times the lookup's full round trip against a bare
 * parse and file read. The JSON texts are made once, before the timing, so neither side pays for
 * generating them. The work and the floor share one cache path: the work writes the file and the
 * floor reads it, so the work has to run first. A wrong result on either side ends the process
 * instead of yielding a time.
 */
#include "bench/BenchLocalidades.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "bench/Medida.h"
#include "fiscal/lookup/ROZuIBGE.h"
#include "platform/rtl/Arquivos.h"

namespace {

using nlohmann::ordered_json;

constexpr int TotalMunicipios = 5570;
constexpr int TotalUFs = 27;
constexpr int CodigosUF[TotalUFs] = {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27,
                                     28, 29, 31, 32, 33, 35, 41, 42, 43, 50, 51, 52, 53};

// The first letter runs through the alphabet and the second moves on every 26, so the 27 states
// get distinct codes: 0 gives AA, 25 gives ZA and 26 gives AB.
std::string SiglaUF(int Indice) { return {static_cast<char>('A' + Indice % 26), static_cast<char>('A' + Indice / 26)}; }

ordered_json Estado(int Indice) {
    return {{"id", CodigosUF[Indice]},
            {"sigla", SiglaUF(Indice)},
            {"nome", "Estado " + std::to_string(Indice)},
            {"regiao", {{"id", 1}, {"sigla", "R"}, {"nome", "Região"}}}};
}

// The municipalities spread over the states, named with accents as the service writes them.
std::string PaisInteiro() {
    ordered_json lista = ordered_json::array();
    for (int i = 0; i < TotalMunicipios; ++i) {
        const int uf = i % TotalUFs;
        // State code, then five digits that grow with each pass over the states. For i = 4321 the
        // state is index 1 (code 12) and the pass is 160, giving 1201601. The last pass is 206, so
        // the suffix stays within its five digits and no code repeats.
        const int codigo = CodigosUF[uf] * 100000 + (i / TotalUFs) * 10 + 1;
        lista.push_back({{"id", codigo},
                         {"nome", "São João do Município " + std::to_string(i)},
                         {"microrregiao",
                          {{"id", codigo / 100},
                           {"nome", "Micro"},
                           {"mesorregiao", {{"id", codigo / 1000}, {"nome", "Meso"}, {"UF", Estado(uf)}}}}}});
    }
    return lista.dump();
}

// std::exit does not unwind the stack, so the caller's local objects are not destroyed.
void Falhar(const char* Etapa) {
    std::fprintf(stderr, "localidades: %s\n", Etapa);
    std::exit(1);
}

}  // namespace

void MedirLocalidades(const std::string& Pasta) {
    const std::string texto = PaisInteiro();
    ordered_json estados = ordered_json::array();
    for (int i = 0; i < TotalUFs; ++i) estados.push_back(Estado(i));
    const std::string textoEstados = estados.dump();
    const std::string cache = Pasta + "/localidades-bench.txt";
    // Each generated name ends in its own number, so exactly one municipality can match.
    const std::string procurado = "São João do Município 4321";

    const auto trabalho = [&] {
        TROZuIBGE ibge;
        ibge.SetCacheArquivo(cache);
        ibge.ListaUFs().AddFromJSonStr(textoEstados);
        ibge.ListaCidades().AddFromJSonStr(texto);
        ibge.SalvarCache();
        // A later run: every state is in the file, so nothing goes to the network.
        TROZuIBGE lida;
        lida.SetCacheArquivo(cache);
        if (lida.BuscarPorNome(procurado, "", true) != 1) Falhar("o município procurado não foi achado no cache");
    };
    const auto piso = [&] {
        if (ordered_json::parse(texto).size() != TotalMunicipios) Falhar("leitura do JSON");
        if (LerArquivoBytes(cache).empty()) Falhar("leitura do arquivo");
    };
    trabalho();  // the floor reads the file the work writes
    const int rodadas = 15;
    const std::vector<double> m = MedianasIntercaladas({trabalho, piso}, rodadas);
    ImprimirTabela(
        "Localidades do país inteiro (" + std::to_string(TotalMunicipios) + " municípios, mediana de " +
            std::to_string(rodadas) + " rodadas intercaladas com o piso)",
        {{"lista + cache gravado + cache lido + busca exata", m[0], "JSON nlohmann + leitura do arquivo", m[1]}});
    // The limit is only printed beside the ratio; going past it does not fail the run.
    std::printf("\nLocalidades: razão para o piso %.2fx (limite 3x)\n", m[0] / m[1]);
}
