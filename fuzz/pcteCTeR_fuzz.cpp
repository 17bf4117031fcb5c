// The CT-e reader on any text, as when a CT-e file written elsewhere is loaded.
#include "fiscal/cte/pcteCTeR.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    cte::TCTe CTe;
    cte::TCTeR Leitor(CTe);
    Leitor.Leitor.Arquivo = TextoDaEntrada(Dados, Tamanho);
    SemFalhaInesperada([&] { Leitor.LerXml(); });
    return 0;
}
