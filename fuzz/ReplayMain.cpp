// Runs a fuzz target without the fuzzing engine, for the ordinary build and its tests: each file named on the
// command line (or found in a folder named there) once as it stands, then a fixed number of variants of it made
// by a seeded generator (a byte changed, a span cut or repeated, markup put in), so that a regression on the
// seeds or close to them fails the test run. The same arguments give the same inputs on every run.
//
// Usage: <target> [--variantes N] path...   Exit status 0 when every input ran; a finding aborts the program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/AlvoFuzz.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Arquivos(const std::vector<std::string>& Caminhos) {
    std::vector<fs::path> r;
    for (const std::string& c : Caminhos) {
        if (fs::is_directory(c)) {
            std::vector<fs::path> pasta;
            for (const auto& e : fs::directory_iterator(c))
                if (e.is_regular_file()) pasta.push_back(e.path());
            std::sort(pasta.begin(), pasta.end());
            r.insert(r.end(), pasta.begin(), pasta.end());
        } else {
            r.emplace_back(c);
        }
    }
    return r;
}

std::string Ler(const fs::path& Arquivo) {
    std::ifstream f(Arquivo, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "não foi possível ler %s\n", Arquivo.c_str());
        std::exit(2);
    }
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Markup that moves a text reader onto its edge cases.
const char* const Trechos[] = {"<",
                               ">",
                               "</",
                               "/>",
                               "<!--",
                               "-->",
                               "<?",
                               "?>",
                               "<![CDATA[",
                               "]]>",
                               "&amp;",
                               "&#x",
                               "\"",
                               "'",
                               "=",
                               "\r\n",
                               "<!DOCTYPE a [<!ENTITY e \"x\">]>",
                               "T10:00:00-02:00"};

std::string Variante(const std::string& Semente, std::mt19937& Gerador) {
    std::string v = Semente;
    const auto posicao = [&](size_t Limite) { return std::uniform_int_distribution<size_t>(0, Limite)(Gerador); };
    const int passos = 1 + static_cast<int>(posicao(3));
    for (int i = 0; i < passos; ++i) {
        const size_t p = posicao(v.size());
        switch (posicao(4)) {
            case 0:
                if (p < v.size()) v[p] = static_cast<char>(posicao(255));
                break;
            case 1:
                v.erase(p, posicao(64));
                break;
            case 2:
                v.insert(p, v.substr(posicao(v.size()), posicao(64)));
                break;
            case 3:
                v.insert(p, Trechos[posicao(std::size(Trechos) - 1)]);
                break;
            default:
                v.resize(p);
                break;
        }
    }
    return v;
}

void Executar(const std::string& Entrada) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Entrada.data()), Entrada.size());
}

}  // namespace

int main(int argc, char** argv) {
    int variantes = 64;
    std::vector<std::string> caminhos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--variantes" && i + 1 < argc)
            variantes = std::atoi(argv[++i]);
        else
            caminhos.push_back(a);
    }
    LLVMFuzzerInitialize(&argc, &argv);

    const std::vector<fs::path> arquivos = Arquivos(caminhos);
    if (arquivos.empty()) {
        std::fprintf(stderr, "nenhuma entrada: informe arquivos ou pastas do corpus\n");
        return 2;
    }
    size_t execucoes = 0;
    for (size_t n = 0; n < arquivos.size(); ++n) {
        const std::string semente = Ler(arquivos[n]);
        Executar(semente);
        std::mt19937 gerador(static_cast<unsigned>(n + 1));
        for (int i = 0; i < variantes; ++i) Executar(Variante(semente, gerador));
        execucoes += 1 + static_cast<size_t>(variantes);
    }
    std::printf("%zu entradas de %zu sementes executadas\n", execucoes, arquivos.size());
    return 0;
}
