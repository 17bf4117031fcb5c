// The component's download of distributed documents and its security-code administration.

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_csc.h"
#include "fiscal/nfe/ROZuNFeWebServices_distribuicao.h"

namespace nfe {

// Fills the fields of a web service object held by FWebServices, runs it, and sends a failure that
// brought a message to the component's error exit. The three narrower downloads go through
// DistribuicaoDFe, each passing one selector and leaving the others empty.
bool TROZuNFe::AdministrarCSC(const std::string& ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                              const std::string& ACodigoCSC) {
    TAdministrarCSCNFCe& servico = FWebServices.AdministrarCSCNFCe();
    servico.RaizCNPJ = ARaizCNPJ;
    servico.indOP = AIndOP;
    servico.idCsc = AIdCSC;
    servico.codigoCsc = ACodigoCSC;
    const bool resultado = servico.Executar();
    if (!resultado && !servico.Msg.empty()) GerarException(servico.Msg);
    return resultado;
}

bool TROZuNFe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe) {
    TDistribuicaoDFe& servico = FWebServices.DistribuicaoDFe();
    // The service object outlives the call, so every field is assigned, empty ones included;
    // otherwise a selector of the previous query would join this one.
    servico.cUFAutor = AcUFAutor;
    servico.CNPJCPF = ACNPJCPF;
    servico.ultNSU = AultNSU;
    servico.NSU = ANSU;
    servico.chNFe = AchNFe;
    const bool resultado = servico.Executar();
    // A failure without a message gives plain false.
    if (!resultado && !servico.Msg.empty()) GerarException(servico.Msg);
    return resultado;
}

bool TROZuNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
    // Empty NSU and key leave ultNSU as the sole selector.
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "", "");
}

bool TROZuNFe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU, "");
}

bool TROZuNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe) {
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", "", AchNFe);
}

}  // namespace nfe
