// The CT-e reader on any text, as when a CT-e file written elsewhere is loaded.
#include "fiscal/cte/pcteCTeR.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    LerDocumento<cte::TCTe, cte::TCTeR>(Dados, Tamanho);
    return 0;
}
