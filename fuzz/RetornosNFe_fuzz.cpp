// The NF-e event and reply readers on any text: a stored event read back into a batch, the service status, the
// event reply, the protocol query, the batch reply, the inutilization (request and reply) and the security-code
// reply. Each reads the same input.
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "fiscal/nfe/pcnInutNFe.h"
#include "fiscal/nfe/pcnRetAdmCSCNFCe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fiscal/nfe/pcnRetEnvEventoNFe.h"
#include "fiscal/nfe/pcnRetEnvNFe.h"
#include "fiscal/nfe/pcnRetInutNFe.h"
#include "fuzz/AlvoFuzz.h"

namespace {

template <class Retorno>
void LerRetorno(const std::string& Texto) {
    Retorno R;
    R.Leitor.Arquivo = Texto;
    SemFalhaInesperada([&] { R.LerXml(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    nfe::TEventoNFe lote;
    SemFalhaInesperada([&] { lote.LerXMLFromString(texto); });
    nfe::TinutNFe inutilizacao;
    SemFalhaInesperada([&] { inutilizacao.LerXMLFromString(texto); });
    TRetConsStatServ status("");
    status.Leitor.Arquivo = texto;
    SemFalhaInesperada([&] { status.LerXml(); });
    LerRetorno<nfe::TRetEventoNFe>(texto);
    LerRetorno<nfe::TRetConsSitNFe>(texto);
    LerRetorno<nfe::TretEnvNFe>(texto);
    LerRetorno<nfe::TRetInutNFe>(texto);
    LerRetorno<nfe::TRetAdmCSCNFCe>(texto);
    return 0;
}
