#include "platform/report/ServicoImpressao.h"

#include "platform/rtl/Excecoes.h"

namespace {

std::unique_ptr<TServicoImpressao>& Registrado() {
    static std::unique_ptr<TServicoImpressao> servico;
    return servico;
}

}  // namespace

std::unique_ptr<TServicoImpressao> RegistrarServicoImpressao(std::unique_ptr<TServicoImpressao> Servico) {
    std::swap(Registrado(), Servico);
    return Servico;
}

TServicoImpressao& ServicoImpressao() {
    if (!Registrado()) throw EROZuException("Nenhum serviço de impressão foi registrado");
    return *Registrado();
}
