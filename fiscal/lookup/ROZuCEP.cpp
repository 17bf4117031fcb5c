#include "fiscal/lookup/ROZuCEP.h"

#include "platform/http/EnderecoServico.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The client of each service. The services whose clients are not in the program yet get the base client, whose
// searches say so.
std::unique_ptr<TROZuCEPWSClass> CriarCliente(TROZuCEPWebService Servico, TROZuCEP& Dono) {
    switch (Servico) {
        case wsRepublicaVirtual:
            return std::make_unique<TROZuWSRepublicaVirtual>(Dono);
        default:
            return std::make_unique<TROZuCEPWSClass>(Dono);
    }
}

}  // namespace

TROZuCEP::TROZuCEP() : FWSClass(CriarCliente(wsNenhum, *this)) {}

TROZuCEP::~TROZuCEP() = default;

void TROZuCEP::SetWebService(TROZuCEPWebService Valor) {
    if (Valor == FWebService) return;
    FWSClass.reset();
    FWSClass = CriarCliente(Valor, *this);
    FWebService = Valor;
}

int TROZuCEP::BuscarPorCEP(const std::string& ACEP) {
    FEnderecos.Clear();
    const std::string digitos = Trim(SomenteDigitos(ACEP));
    if (digitos.empty()) throw EROZuCEPException("CEP deve ser informado");
    FWSClass->BuscarPorCEP(digitos);
    return FEnderecos.Count();
}

int TROZuCEP::BuscarPorLogradouro(const std::string& ACidade, const std::string& ATipo_Logradouro,
                                  const std::string& ALogradouro, const std::string& AUF, const std::string& ABairro) {
    FEnderecos.Clear();
    FWSClass->BuscarPorLogradouro(ACidade, ATipo_Logradouro, ALogradouro, AUF, ABairro);
    return FEnderecos.Count();
}

std::string TROZuCEP::AjustaParam(const std::string& AParam) {
    const std::string valor = Trim(AParam);
    return valor.empty() ? "" : CodificarUrl(Utf8ParaAnsi(valor));
}
