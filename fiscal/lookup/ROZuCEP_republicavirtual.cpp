/*
 * Searches zip codes at two services that answer in the same XML layout. The KingHost client
 * derives from the Republica Virtual one, sends its own request with an access key and reuses the
 * inherited reply reading. Both store the searched code in FCEPAtual before the request, because
 * ProcessarResposta takes the address's CEP from there. Searches by street are refused with an
 * exception.
 */
#include "fiscal/lookup/ROZuCEP.h"

#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace {

using E = TROZuCEPEndereco;

// Has no row for the zip code, which ProcessarResposta sets from FCEPAtual.
constexpr TCampoEnderecoXML CamposRepublicaVirtual[] = {
    {"tipo_logradouro", &E::Tipo_Logradouro},
    {"logradouro", &E::Logradouro},
    {"complemento", &E::Complemento},
    {"bairro", &E::Bairro},
    {"cidade", &E::Municipio},
    {"uf", &E::UF},
};

}  // namespace

TROZuWSRepublicaVirtual::TROZuWSRepublicaVirtual(TROZuCEP& AOwner)
    : TROZuWSRepublicaVirtual(AOwner, ChaveHost, "http") {}

// Lets a derived client bring its own host key and scheme while the path stays "/", to which the
// searches append the script name.
TROZuWSRepublicaVirtual::TROZuWSRepublicaVirtual(TROZuCEP& AOwner, std::string ChaveHost, std::string Esquema)
    : TROZuCEPWSClass(AOwner, std::move(ChaveHost), std::move(Esquema), "/") {}

void TROZuWSRepublicaVirtual::BuscarPorCEP(const std::string& ACEP) {
    const std::string endereco = EnderecoServico();
    FCEPAtual = ACEP;
    FOwner.HTTPGet(endereco + "web_cep.php?cep=" + SomenteDigitos(ACEP) + "&formato=xml");
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSRepublicaVirtual::BuscarPorLogradouro(const std::string&, const std::string&, const std::string&,
                                                  const std::string&, const std::string&) {
    throw EROZuCEPException("Busca por Logradouro não disponível no site Republica Virtual.");
}

void TROZuWSRepublicaVirtual::ProcessarResposta(const std::string& Resposta) {
    int32_t resultado = 0;
    // A missing or unreadable resultado counts as 0: no address is added, yet BuscaEfetuada still
    // runs.
    if (!TentarTextoParaInteiro(Trim(LerElemento(Resposta, "resultado")), resultado)) resultado = 0;
    // FCEPAtual holds the code as the caller wrote it, so "01310-100" keeps its hyphen here
    // although 01310100 was sent.
    if (resultado > 0) NovoEnderecoXML(Resposta, CamposRepublicaVirtual).CEP = FCEPAtual;
    BuscaEfetuada();
}

TROZuWSKingHost::TROZuWSKingHost(TROZuCEP& AOwner) : TROZuWSRepublicaVirtual(AOwner, ChaveHost, "https") {}

void TROZuWSKingHost::BuscarPorCEP(const std::string& ACEP) {
    const std::string endereco = EnderecoServico();
    FCEPAtual = ACEP;
    FOwner.HTTPGet(endereco + "web_cep.php?auth=" + Trim(FOwner.ChaveAcesso) +
                   "&formato=xml&cep=" + SomenteDigitos(ACEP));
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSKingHost::BuscarPorLogradouro(const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&) {
    throw EROZuCEPException("Busca por Logradouro não disponível no site kingHost.");
}
