// The MDF-e reader on any text, as when a manifest file written elsewhere is loaded.
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    mdfe::TMDFe MDFe;
    mdfe::TMDFeR Leitor(MDFe);
    Leitor.Leitor.Arquivo = TextoDaEntrada(Dados, Tamanho);
    SemFalhaInesperada([&] { Leitor.LerXml(); });
    return 0;
}
