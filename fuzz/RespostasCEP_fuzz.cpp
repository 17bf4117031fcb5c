// The zip-code services' replies on any bytes: every client that reads its service's reply reads the same input
// as the reply to a search by zip code, and ByJG also as the reply to a search by street. Nothing is sent: the
// clients are built on a lookup whose requests stop before they leave.
#include <memory>
#include <vector>

#include "fiscal/lookup/ROZuCEP.h"
#include "fuzz/AlvoFuzz.h"

namespace {

struct TClientesSemRede {
    TROZuCEP Cep;
    std::vector<std::unique_ptr<TROZuCEPWSClass>> Clientes;

    TClientesSemRede() {
        Cep.PesquisarIBGE = false;
        Cep.Usuario = Cep.Senha = Cep.ChaveAcesso = "x";
        Cep.FonteEnderecos = [](const std::string&) { return std::string("cep.invalid"); };
        Cep.OnAntesDaRequisicao = [](std::string&) { throw std::runtime_error("a requisição não sai"); };
        Clientes.push_back(std::make_unique<TROZuWSRepublicaVirtual>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSBuscarCEP>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSCEPLivre>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSRNSolucoes>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSByJG>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSDevMedia>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSViaCEP>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSCorreiosSIGEP>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSCEPAberto>(Cep));
        Clientes.push_back(std::make_unique<TROZuWSWSCEP>(Cep));
        // ByJG reads a reply by the kind of its last search: this one, by street, stops before it is sent.
        auto porLogradouro = std::make_unique<TROZuWSByJG>(Cep);
        SemFalhaInesperada([&] { porLogradouro->BuscarPorLogradouro("Cidade", "Rua", "Um", "SP", ""); });
        Clientes.push_back(std::move(porLogradouro));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    static TClientesSemRede clientes;
    const std::string texto = TextoDaEntrada(Dados, Tamanho);
    for (const auto& cliente : clientes.Clientes) {
        clientes.Cep.Enderecos().Clear();
        SemFalhaInesperada([&] { cliente->ProcessarResposta(texto); });
    }
    return 0;
}
