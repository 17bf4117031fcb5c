// The endpoint and version lookups of the NF-e services.

#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Decimal.h"

namespace nfe {

namespace {

// The state part of the services-table section: the contingency authorizer, else the configured state.
std::string LocalDoServico(const TConfiguracoesNFe& Config) {
    // The two SVC forms of emission replace the state; every other form, contingency or not, stays
    // with the configured one.
    switch (Config.Geral().FormaEmissao) {
        case teSVCAN:
            return "SVC-AN";
        case teSVCRS:
            return "SVC-RS";
        default:
            return Config.WebServices().UF();
    }
}

}  // namespace

void TROZuNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                                  std::string& SoapAction) {
    const TConfiguracoesNFe& config = Configuracoes();
    // The configured layout's version goes into the lookup, and the three texts are emptied so
    // that nothing from an earlier call remains in them.
    Versao = VersaoDFToDbl(config.Geral().VersaoDF);
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    // The class name is needed: this method hides the base one of the same name.
    TROZuDFe::LerServicoDeParams(GetNomeModeloDFe(), LocalDoServico(config), config.WebServices().Ambiente,
                                 LayOutToServico(LayOutServico), Versao, URL, Servico, SoapAction);
}

std::string TROZuNFe::LerVersaoDeParams(TLayOut LayOutServico) {
    const TConfiguracoesNFe& config = Configuracoes();
    // The configured state is used here under SVC emission too, unlike in LerServicoDeParams.
    const double versao =
        TROZuDFe::LerVersaoDeParams(GetNomeModeloDFe(), config.WebServices().UF(), config.WebServices().Ambiente,
                                    LayOutToServico(LayOutServico), VersaoDFToDbl(config.Geral().VersaoDF));
    // Two decimals are always written, so 4 comes back as "4.00".
    return FormatarDecimal(versao, 2, '.');
}

}  // namespace nfe
