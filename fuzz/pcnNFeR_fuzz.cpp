// The NF-e reader on any text, as when an NF-e file written elsewhere is loaded.
#include "fiscal/nfe/pcnNFeR.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    LerDocumento<nfe::TNFe, nfe::TNFeR>(Dados, Tamanho);
    return 0;
}
