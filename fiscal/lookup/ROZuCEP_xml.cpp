// The clients whose services answer in XML over plain GET or POST: RNSolucoes, DevMedia, ViaCEP and WSCep.
#include "fiscal/lookup/ROZuCEP.h"

#include "fiscal/xml/pcnGerador.h"
#include "platform/http/EnderecoServico.h"
#include "platform/rtl/TextUtil.h"

namespace {

using E = TROZuCEPEndereco;

// Pairs an element name of the reply with the TROZuCEPEndereco member that receives it; "endereco"
// feeds Logradouro and "cidade" feeds Municipio.
constexpr TCampoEnderecoXML CamposRNSolucoes[] = {
    {"cep", &E::CEP},       {"endereco", &E::Logradouro}, {"complemento", &E::Complemento},
    {"bairro", &E::Bairro}, {"cidade", &E::Municipio},    {"uf", &E::UF},
};

// No "cep" entry here: ProcessarResposta fills CEP from the zip code the search was given.
constexpr TCampoEnderecoXML CamposDevMedia[] = {
    {"tipo_logradouro", &E::Tipo_Logradouro},
    {"logradouro", &E::Logradouro},
    {"complemento", &E::Complemento},
    {"bairro", &E::Bairro},
    {"cidade", &E::Municipio},
    {"uf", &E::UF},
    {"codigomunicipio", &E::IBGE_Municipio},
};

constexpr TCampoEnderecoXML CamposViaCEP[] = {
    {"cep", &E::CEP},
    {"logradouro", &E::Logradouro},
    {"complemento", &E::Complemento},
    {"bairro", &E::Bairro},
    {"localidade", &E::Municipio},
    {"uf", &E::UF},
    {"ibge", &E::IBGE_Municipio},
};

// The "cep" entry reads correctly only after ProcessarResposta has renamed the root element, which
// has the same name.
constexpr TCampoEnderecoXML CamposWSCep[] = {
    {"cep", &E::CEP},       {"logradouro", &E::Logradouro},
    {"bairro", &E::Bairro}, {"cidade", &E::Municipio},
    {"uf", &E::UF},         {"cod_ibge_municipio", &E::IBGE_Municipio},
    {"alt", &E::Altitude},  {"lat", &E::Latitude},
    {"lng", &E::Longitude},
};

}  // namespace

// ---- RNSolucoes

TROZuWSRNSolucoes::TROZuWSRNSolucoes(TROZuCEP& AOwner)
    : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/wsRN.php?type=xml") {
    // This changes the shared owner, not the client, so it outlives this constructor and holds
    // until something sets it again.
    FOwner.ParseText = false;
}

void TROZuWSRNSolucoes::BuscarPorCEP(const std::string& ACEP) {
    // Starts with "&" because the path given in the constructor already opened the query with
    // "?type=xml".
    Consultar("&method=RetornaInfoCEP&orig=ROZU&cep=" + SomenteDigitos(ACEP));
}

// The second and fifth arguments are unnamed because the query has no place for them. The other
// three are free text, so they are encoded before they join the URL.
void TROZuWSRNSolucoes::BuscarPorLogradouro(const std::string& AMunicipio, const std::string&,
                                            const std::string& ALogradouro, const std::string& AUF,
                                            const std::string&) {
    Consultar("&method=RetornaInfoEndereco&orig=ROZU&uf=" + TROZuCEP::CodificaParam(AUF) +
              "&cidade=" + TROZuCEP::CodificaParam(AMunicipio) + "&endereco=" + TROZuCEP::CodificaParam(ALogradouro));
}

void TROZuWSRNSolucoes::Consultar(const std::string& Consulta) {
    // Resolved outside the ComFalhaExplicada block, so a failure to get the address passes without
    // that block's error text.
    const std::string endereco = EnderecoServico();
    ComFalhaExplicada("Ocorreu o seguinte erro ao consumir o webService RNSolucoes:", [&] {
        // All parameters travel in the URL; clearing keeps data from an earlier request out of
        // this POST.
        FOwner.HTTPSend.Clear();
        FOwner.HTTPPost(endereco + "&userkey=" + Trim(FOwner.ChaveAcesso) + Consulta);
        ProcessarResposta(FOwner.RespHTTP.Text());
    });
    // Stays outside the block as well, so an exception raised while the end of the search is
    // announced is not reported as a web service error.
    BuscaEfetuada();
}

void TROZuWSRNSolucoes::ProcessarResposta(const std::string& Resposta) {
    for (const std::string& registro : RegistrosXML(Resposta, "dados", "dado"))
        NovoEnderecoXML(registro, CamposRNSolucoes);
}

// ---- DevMedia

TROZuWSDevMedia::TROZuWSDevMedia(TROZuCEP& AOwner) : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/api/cep/service/") {}

void TROZuWSDevMedia::BuscarPorCEP(const std::string& ACEP) {
    // The key is checked before the address is resolved or anything is sent.
    TestarChave();
    const std::string endereco = EnderecoServico();
    // Kept as the caller wrote it, while the query sends digits only: "01001-000" goes out as
    // 01001000, yet the resulting record shows 01001-000.
    FCEPAtual = ACEP;
    FOwner.HTTPGet(endereco + "?cep=" + SomenteDigitos(ACEP) + "&chave=" + Trim(FOwner.ChaveAcesso) + "&formato=xml");
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSDevMedia::BuscarPorLogradouro(const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&) {
    // Raised at once, without a request.
    throw EROZuCEPException("Busca por Logradouro não disponível no site DevMedia.");
}

void TROZuWSDevMedia::ProcessarResposta(const std::string& Resposta) {
    const std::string resultado = LerElemento(Resposta, "resultado_txt");
    // A reply without its result text would otherwise fail with an empty message.
    if (resultado.empty()) throw EROZuCEPException("O WebService DevMedia não informou o resultado da consulta.");
    // Any text other than exactly "sucesso" is taken as the service's own explanation and becomes
    // the exception's message.
    if (resultado != "sucesso") throw EROZuCEPException(resultado);
    // The whole reply is one record; NovoEnderecoXML hands back the new address, so the remembered
    // zip code can be stored in it directly.
    NovoEnderecoXML(Resposta, CamposDevMedia).CEP = FCEPAtual;
    BuscaEfetuada();
}

// ---- ViaCEP

TROZuWSViaCEP::TROZuWSViaCEP(TROZuCEP& AOwner) : TROZuCEPWSClass(AOwner, ChaveHost, "http", "/ws/") {
    FOwner.ParseText = true;
}

void TROZuWSViaCEP::BuscarPorCEP(const std::string& ACEP) {
    if (ACEP.empty()) throw EROZuCEPException("CEP deve ser informado");
    const std::string endereco = EnderecoServico();
    FCEPAtual = ACEP;
    // The zip code is a path segment, as in "/ws/01001000/xml".
    FOwner.HTTPGet(endereco + SomenteDigitos(ACEP) + "/xml");
    ProcessarResposta(FOwner.RespHTTP.Text());
}

namespace {

// A value of the street search's path: without accents, in lower case, percent-encoded.
std::string TrechoCaminho(const std::string& Valor) { return CodificarUrl(LowerCase(RemoverAcentos(Valor))); }

}  // namespace

// State, municipality and street become path segments in that order, so a blank one would leave a
// gap in the path. That is why all three are checked before the address is built; "São Paulo"
// becomes "sao paulo" before encoding.
void TROZuWSViaCEP::BuscarPorLogradouro(const std::string& AMunicipio, const std::string&,
                                        const std::string& ALogradouro, const std::string& AUF, const std::string&) {
    if (Trim(AMunicipio).empty()) throw EROZuCEPException("Munícipio deve ser informado.");
    if (Trim(ALogradouro).empty()) throw EROZuCEPException("Logradouro deve ser informado.");
    if (Trim(AUF).empty()) throw EROZuCEPException("UF deve ser informado.");
    const std::string endereco = EnderecoServico();
    // A street search has no zip code of its own, so the one from an earlier search is dropped.
    FCEPAtual.clear();
    FOwner.HTTPGet(endereco + TrechoCaminho(AUF) + "/" + TrechoCaminho(AMunicipio) + "/" + TrechoCaminho(ALogradouro) +
                   "/xml");
    ProcessarResposta(FOwner.RespHTTP.Text());
}

// Serves both searches; BuscaEfetuada runs once, after the last record.
void TROZuWSViaCEP::ProcessarResposta(const std::string& Resposta) {
    for (const std::string& registro : RegistrosXML(Resposta, "enderecos", "endereco"))
        NovoEnderecoXML(registro, CamposViaCEP);
    BuscaEfetuada();
}

// ---- WSCep

namespace {

const char* const MensagemChaveWSCep =
    "O WebService WSCep necessita de uma Chave de Acesso.\r"
    "Acesse o site, crie uma conta e pegue sua Chave de Acesso! Use a chave \"free\" para ter acesso ate 30 "
    "consultas por dia";

}  // namespace

// The path is a template: the first "%s" takes the access key and the second the zip code, both
// filled in by BuscarPorCEP.
TROZuWSWSCEP::TROZuWSWSCEP(TROZuCEP& AOwner) : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/cep?key=%s&val=%s") {
    FOwner.ParseText = false;
}

void TROZuWSWSCEP::BuscarPorCEP(const std::string& ACEP) {
    if (Trim(FOwner.ChaveAcesso).empty()) throw EROZuCEPException(MensagemChaveWSCep);
    // Tested after the digits are extracted, so a text without digits is refused just like an
    // empty one.
    const std::string digitos = SomenteDigitos(ACEP);
    if (digitos.empty()) throw EROZuCEPException("CEP deve ser informado");
    std::string endereco = EnderecoServico();
    // The final false limits the replacement to the first "%s"; replacing them all would put the
    // key where the zip code belongs.
    endereco = StringReplace(endereco, "%s", FOwner.ChaveAcesso, false);
    // The key is in place: the zip code goes into the last "%s", wherever the key may have put another.
    endereco.replace(endereco.rfind("%s"), 2, digitos);
    FOwner.HTTPSend.Clear();
    FOwner.HTTPMethod("GET", endereco);
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSWSCEP::ProcessarResposta(const std::string& Resposta) {
    // The root element is named cep like the zip code inside it; renamed, the zip code reads as any element.
    const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    // Matching the declaration together with the tag limits the rename to the root; the inner
    // "<cep>" is left alone.
    std::string texto = StringReplace(Resposta, declaracao + "<cep>", declaracao + "<resposta>");
    // The closing root tag is recognised by the "</estado>" before it, which keeps the inner
    // "</cep>" intact.
    texto = StringReplace(texto, "</estado>\r\n</cep>", "</estado>\r\n</resposta>");
    // Line breaks go last because both patterns above contain "\r\n" and would no longer match
    // without them.
    texto = StringReplace(StringReplace(texto, "\r", ""), "\n", "");
    // Without a zip code in the reply no address is added, but BuscaEfetuada still runs.
    if (!LerElemento(texto, "cep").empty()) NovoEnderecoXML(texto, CamposWSCep);
    BuscaEfetuada();
}
