// The event reader of the INI exchange form on any INI text (TextoIni).
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    if (!TextoIni(texto)) return 0;
    cte::TEventoCTe evento;
    SemFalhaInesperada([&] { evento.LerFromIni(texto); });
    return 0;
}
