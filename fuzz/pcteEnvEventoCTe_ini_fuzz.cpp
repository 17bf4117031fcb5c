// The event reader of the INI exchange form on any INI text. Only texts that are INI content are given to it:
// any other text names a file to load, and the fuzzer is not to open files.
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    if (texto.find('[') == std::string::npos || texto.find(']') == std::string::npos ||
        texto.find('=') == std::string::npos)
        return 0;
    cte::TEventoCTe evento;
    SemFalhaInesperada([&] { evento.LerFromIni(texto); });
    return 0;
}
