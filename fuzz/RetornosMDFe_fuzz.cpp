// The MDF-e reply readers on any text: service status, batch reception, receipt, synchronous reception (read as
// a consult reply, whose root it takes), consult by key (with its protocol and events) and the manifests not
// closed, and the event reply as the event service reads it. Each reads the same input.
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"
#include "fiscal/mdfe/pmdfeRetConsSitMDFe.h"
#include "fiscal/mdfe/pmdfeRetEnvMDFe.h"
#include "fiscal/mdfe/pmdfeRetEventoMDFe.h"
#include "fuzz/AlvoFuzz.h"
#include "platform/rtl/TextUtil.h"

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
    mdfe::TretEnvMDFe envio;
    LerRetorno(envio, texto);
    TRetConsReciDFe recibo("MDFe");
    recibo.Leitor.Arquivo = texto;
    SemFalhaInesperada([&] { recibo.LerXML(); });
    mdfe::TRetConsSitMDFe sincrono;
    LerRetorno(sincrono, StringReplace(texto, "retMDFe", "retConsSitMDFe", true, true));
    mdfe::TRetConsSitMDFe situacao;
    LerRetorno(situacao, texto);
    mdfe::TRetConsMDFeNaoEnc naoEncerrados;
    LerRetorno(naoEncerrados, texto);
    mdfe::TRetEventoMDFe evento;
    LerRetorno(evento, texto);
    return 0;
}
