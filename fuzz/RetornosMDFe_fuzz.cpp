// The MDF-e reply readers on any text: service status, consult by key (with its protocol and events) and the
// manifests not closed. Each reads the same input.
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"
#include "fiscal/mdfe/pmdfeRetConsSitMDFe.h"
#include "fuzz/AlvoFuzz.h"

namespace {

template <class Retorno>
void LerRetorno(Retorno& R, const std::string& Texto) {
    R.Leitor.Arquivo = Texto;
    SemFalhaInesperada([&] { R.LerXml(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    TRetConsStatServ status("MDFe");
    LerRetorno(status, texto);
    mdfe::TRetConsSitMDFe situacao;
    LerRetorno(situacao, texto);
    mdfe::TRetConsMDFeNaoEnc naoEncerrados;
    LerRetorno(naoEncerrados, texto);
    return 0;
}
