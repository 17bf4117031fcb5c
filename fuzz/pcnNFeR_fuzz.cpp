// The NF-e reader on any text, as when an NF-e file written elsewhere is loaded.
#include "fiscal/nfe/pcnNFeR.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    nfe::TNFe NFe;
    nfe::TNFeR Leitor(NFe);
    Leitor.Leitor.Arquivo = TextoDaEntrada(Dados, Tamanho);
    SemFalhaInesperada([&] { Leitor.LerXml(); });
    return 0;
}
