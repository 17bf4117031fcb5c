// The NF-e list on any text, as when a file of several NF-e written elsewhere is loaded: the text is cut into
// its documents and each is read into an invoice of the component.
#include "fiscal/nfe/ROZuNFe.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    static nfe::TROZuNFe Componente;
    Componente.NotasFiscais().Clear();
    SemFalhaInesperada([&] { Componente.NotasFiscais().LoadFromString(TextoDaEntrada(Dados, Tamanho)); });
    return 0;
}
