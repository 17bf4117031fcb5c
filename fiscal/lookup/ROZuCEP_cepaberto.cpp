// The CepAberto client: a JSON service that takes its key in the Authorization header.
#include "fiscal/lookup/ROZuCEP.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/TextUtil.h"

namespace {

using nlohmann::json;

const char* const MensagemChaveCEPAberto =
    "O WebService CepAberto necessita de uma Chave de Acesso.\r"
    "Acesse o site, crie uma conta e pegue sua Chave de Acesso em APIKey!";

// A member of the reply as text: null or absent is empty, a number keeps its written form.
std::string Membro(const json& Objeto, std::initializer_list<const char*> Caminho) {
    const json* valor = &Objeto;
    for (const char* nome : Caminho) {
        // Each step needs an object that holds the name. For the path cidade, nome and a null
        // cidade, the first step lands on the null and the second stops here with "". The contains
        // test must come before the const operator[] below, which has no defined result for an
        // absent key.
        if (!valor->is_object() || !valor->contains(nome)) return "";
        valor = &(*valor)[nome];
    }
    if (valor->is_null()) return "";
    // dump() would leave the quotes around a string, so strings take the other branch.
    return valor->is_string() ? valor->get<std::string>() : valor->dump();
}

}  // namespace

TROZuWSCEPAberto::TROZuWSCEPAberto(TROZuCEP& AOwner) : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/api/v3/") {
    // The flag belongs to the owner, so creating this client changes the owner's setting, not just
    // its own.
    FOwner.ParseText = false;
}

void TROZuWSCEPAberto::TestarChaveCEPAberto() const {
    // Trimming makes a key of blanks count as missing, so no request goes out for it.
    if (Trim(FOwner.ChaveAcesso).empty()) throw EROZuCEPException(MensagemChaveCEPAberto);
}

void TROZuWSCEPAberto::BuscarPorCEP(const std::string& ACEP) {
    TestarChaveCEPAberto();
    // "01310-100" goes out as cep?cep=01310100. Text without a digit is refused before any
    // request, but the number of digits is not checked.
    const std::string digitos = SomenteDigitos(ACEP);
    if (digitos.empty()) throw EROZuCEPException("CEP deve ser informado");
    Consultar("cep?cep=" + digitos);
}

void TROZuWSCEPAberto::BuscarPorLogradouro(const std::string& AMunicipio, const std::string&,
                                           const std::string& ALogradouro, const std::string& AUF,
                                           const std::string& ABairro) {
    TestarChaveCEPAberto();
    // State and city are required and are tested after AjustaParam, so a value that adjusts to
    // nothing is refused too. The street type is not used by this search.
    const std::string uf = TROZuCEP::AjustaParam(AUF);
    if (uf.empty()) throw EROZuCEPException("UF deve ser informado.");
    const std::string municipio = TROZuCEP::AjustaParam(AMunicipio);
    if (municipio.empty()) throw EROZuCEPException("Munícipio deve ser informado.");
    std::string consulta = "estado=" + uf + "&cidade=" + municipio;
    // District and street are optional and join the query only when something is left of them, so
    // no empty parameter is sent.
    if (const std::string bairro = TROZuCEP::AjustaParam(ABairro); !bairro.empty()) consulta += "&bairro=" + bairro;
    if (const std::string rua = TROZuCEP::AjustaParam(ALogradouro); !rua.empty()) consulta += "&logradouro=" + rua;
    Consultar("address?" + consulta);
}

// Caminho must come without a leading slash and with its query already encoded: it is appended to
// an address that ends in /api/v3/.
void TROZuWSCEPAberto::Consultar(const std::string& Caminho) {
    // Resolved first, so a bad address fails before the owner's request is touched.
    const std::string endereco = EnderecoServico();
    // Clear has to run before the header is added, or it could take the authorization away with
    // the leftovers of the previous request.
    FOwner.HTTPSend.Clear();
    FOwner.HTTPSend.Headers.push_back("Authorization: Token token=\"" + FOwner.ChaveAcesso + "\"");
    FOwner.HTTPMethod("GET", endereco + Caminho);
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSCEPAberto::ProcessarResposta(const std::string& Resposta) {
    // The false argument turns parse exceptions off: malformed text yields a discarded value,
    // which is not an object, and so meets the same error as an array or a bare number.
    const json objeto = json::parse(Resposta, nullptr, false);
    // The service answers one object; anything else is not an answer, and no empty address stands for it.
    if (!objeto.is_object()) throw EROZuCEPException("O WebService CepAberto respondeu em um formato não reconhecido.");
    TROZuCEPEndereco& e = FOwner.Enderecos().New();
    e.CEP = Membro(objeto, {"cep"});
    e.Bairro = Membro(objeto, {"bairro"});
    e.Logradouro = Membro(objeto, {"logradouro"});
    // City name and IBGE code sit inside the cidade object and the state's abbreviation inside
    // estado, hence the two-step paths.
    e.Municipio = Membro(objeto, {"cidade", "nome"});
    e.IBGE_Municipio = Membro(objeto, {"cidade", "ibge"});
    e.UF = Membro(objeto, {"estado", "sigla"});
    e.Latitude = Membro(objeto, {"latitude"});
    e.Longitude = Membro(objeto, {"longitude"});
    e.Altitude = Membro(objeto, {"altitude"});
    BuscaEfetuada();
}
