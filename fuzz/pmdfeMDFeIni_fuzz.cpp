// The MDF-e reader of the INI exchange form on any INI text (TextoIni), through the component's list: the text is
// read into a new manifest, whose XML is then written.
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    if (!TextoIni(texto)) return 0;
    static mdfe::TROZuMDFe componente;
    componente.Manifestos().Clear();
    SemFalhaInesperada([&] { componente.Manifestos().LoadFromIni(texto); });
    return 0;
}
