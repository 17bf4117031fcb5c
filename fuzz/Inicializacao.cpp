#include "fuzz/AlvoFuzz.h"

#include "fiscal/startup/Inicializacao.h"

// The readers decode event codes through the decoders the start-up call registers.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InicializarSistemaFiscal();
    return 0;
}
