// The localities lookup on any bytes: the cache lines of a municipality and of a state, and the service's JSON
// replies (the municipalities, the states and the indicators of each). Each reads the same input.
#include "fiscal/lookup/ROZuIBGE.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    TROZuIBGECidade cidade;
    SemFalhaInesperada([&] { cidade.SetAsString(texto); });
    SemFalhaInesperada([&] { cidade.SetAsString(cidade.AsString()); });
    TROZuIBGEUF uf;
    SemFalhaInesperada([&] { uf.SetAsString(texto); });
    TROZuIBGECidades cidades;
    SemFalhaInesperada([&] { cidades.AddFromJSonStr(texto); });
    SemFalhaInesperada([&] { cidades.ParseJSonStat(texto); });
    TROZuIBGEUFs ufs;
    SemFalhaInesperada([&] { ufs.AddFromJSonStr(texto); });
    SemFalhaInesperada([&] { ufs.ParseJSonStat(texto); });
    return 0;
}
