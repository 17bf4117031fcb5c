/*
 * Runs address searches through the client of the selected web service. TROZuCEP owns the result
 * list and one client at a time: a search empties the list, hands the request to the client, which
 * holds a reference back to its owner, and returns the list's count. CriarCliente maps the setting
 * to a client, with the base class standing in when no service is chosen.
 */
#include "fiscal/lookup/ROZuCEP.h"

#include "platform/http/EnderecoServico.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The client of each service; wsNenhum gets the base client, whose searches say there is no service.
std::unique_ptr<TROZuCEPWSClass> CriarCliente(TROZuCEPWebService Servico, TROZuCEP& Dono) {
    switch (Servico) {
        case wsNenhum:
            break;
        case wsBuscarCep:
            return std::make_unique<TROZuWSBuscarCEP>(Dono);
        case wsCepLivre:
            return std::make_unique<TROZuWSCEPLivre>(Dono);
        case wsRepublicaVirtual:
            return std::make_unique<TROZuWSRepublicaVirtual>(Dono);
        case wsBases4you:
            return std::make_unique<TROZuWSBases4you>(Dono);
        case wsRNSolucoes:
            return std::make_unique<TROZuWSRNSolucoes>(Dono);
        case wsKingHost:
            return std::make_unique<TROZuWSKingHost>(Dono);
        case wsByJG:
            return std::make_unique<TROZuWSByJG>(Dono);
        // Two settings share one client, so both use the same configured host key.
        case wsCorreios:
        case wsCorreiosSIGEP:
            return std::make_unique<TROZuWSCorreiosSIGEP>(Dono);
        case wsDevMedia:
            return std::make_unique<TROZuWSDevMedia>(Dono);
        case wsViaCep:
            return std::make_unique<TROZuWSViaCEP>(Dono);
        case wsCepAberto:
            return std::make_unique<TROZuWSCEPAberto>(Dono);
        case wsWSCep:
            return std::make_unique<TROZuWSWSCEP>(Dono);
    }
    return std::make_unique<TROZuCEPWSClass>(Dono);
}

}  // namespace

TROZuCEP::TROZuCEP() : FWSClass(CriarCliente(wsNenhum, *this)) {}

// FWSClass is the last member declared, so the client is destroyed before the address list of its
// owner.
TROZuCEP::~TROZuCEP() = default;

void TROZuCEP::SetWebService(TROZuCEPWebService Valor) {
    // Setting the same service again keeps the client and any state of its last search.
    if (Valor == FWebService) return;
    FWSClass.reset();
    FWSClass = CriarCliente(Valor, *this);
    FWebService = Valor;
}

int TROZuCEP::BuscarPorCEP(const std::string& ACEP) {
    // Emptied before the check, so a refused search leaves no earlier addresses behind.
    FEnderecos.Clear();
    // "01001-000" becomes "01001000".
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

std::string TROZuCEP::AjustaParam(const std::string& AParam) { return CodificaParam(Trim(AParam)); }

// The conversion comes first because percent-encoding works on bytes: "ã" is %C3%A3 in UTF-8 but
// %E3 in Windows-1252.
std::string TROZuCEP::CodificaParam(const std::string& AParam) { return CodificarUrl(Utf8ParaAnsi(AParam)); }
