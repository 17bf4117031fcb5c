#include "app/registries/ConsultaIBGEPrograma.h"

#include "app/base/PortaisConsulta.h"
#include "app/base/SessaoFiscal.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/lookup/ROZuIBGE.h"

void RegistrarConsultaIBGEPrograma() {
    RegistrarConsultaIBGE([]() -> std::unique_ptr<IConsultaIBGE> {
        auto ibge = std::make_unique<TROZuIBGE>();
        // Without a main window there is no host; the first search then says which setting is missing.
        if (const std::optional<TSessaoFiscal> sessao = SessaoPrincipal()) {
            ibge->ArquivosCA = sessao->CTe.Configuracoes().WebServices().ArquivosCA();
            ibge->FonteEnderecos = [arquivo = sessao->ArquivoConfiguracao](const std::string& Chave) {
                return EnderecoConfigurado(Chave, arquivo);
            };
        }
        return ibge;
    });
}
