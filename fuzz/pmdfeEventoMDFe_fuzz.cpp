// The MDF-e event INI reader and the event reply reader on any text, as when an event saved or received
// elsewhere is loaded.
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/pmdfeRetEventoMDFe.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string Texto = TextoDaEntrada(Dados, Tamanho);
    mdfe::TEventoMDFe Pedido;
    SemFalhaInesperada([&] { Pedido.LerFromIni(Texto); });
    mdfe::TRetEventoMDFe Resposta;
    Resposta.Leitor.Arquivo = Texto;
    SemFalhaInesperada([&] { Resposta.LerXml(); });
    return 0;
}
