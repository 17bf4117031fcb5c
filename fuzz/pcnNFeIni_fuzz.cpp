// The NF-e reader of the INI exchange form on any INI text (TextoIni), through the component's list: the text is
// read into a new document, whose XML is then written.
#include "fiscal/nfe/ROZuNFe.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    if (!TextoIni(texto)) return 0;
    static nfe::TROZuNFe componente;
    componente.NotasFiscais().Clear();
    SemFalhaInesperada([&] { componente.NotasFiscais().LoadFromIni(texto); });
    return 0;
}
