// The clients whose services answer in plain text: key=value (BuscarCep), CSV (CepLivre) and "|" pieces (ByJG).
#include "fiscal/lookup/ROZuCEP.h"

#include <algorithm>

#include "platform/rtl/Decimal.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Keeps empty pieces: "a||b" cut at "|" gives "a", "" and "b". The result has at least one piece,
// even for an empty text, and LerLogradouro relies on that when it reads partes[0].
std::vector<std::string> Dividir(const std::string& Texto, char Separador) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    for (size_t p = Texto.find(Separador); p != std::string::npos; p = Texto.find(Separador, inicio)) {
        partes.push_back(Texto.substr(inicio, p - inicio));
        inicio = p + 1;
    }
    // Adds what follows the last separator. If the text ends with one, inicio equals the size and
    // substr returns "", which is still a valid call.
    partes.push_back(Texto.substr(inicio));
    return partes;
}

// Returned by value, so the loops that iterate directly over the call keep the list alive until
// they end.
TStringList Linhas(const std::string& Texto) {
    TStringList linhas;
    linhas.SetText(Texto);
    return linhas;
}

// The Indice-th piece (from 0), "" past the end.
std::string Parte(const std::vector<std::string>& Partes, size_t Indice) {
    return Indice < Partes.size() ? Partes[Indice] : "";
}

const char* const MensagemUFCidadeLogradouro = "UF, Cidade e Logradouro devem ser informados";

}  // namespace

// ---- BuscarCep

TROZuWSBuscarCEP::TROZuWSBuscarCEP(TROZuCEP& AOwner) : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/") {}

void TROZuWSBuscarCEP::BuscarPorCEP(const std::string& ACEP) {
    // Checked before the address and the request, so a missing key costs no traffic.
    TestarChave();
    const std::string endereco = EnderecoServico();
    FOwner.HTTPGet(endereco + "?cep=" + SomenteDigitos(ACEP) + "&formato=string&chave=" + FOwner.ChaveAcesso);
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSBuscarCEP::BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                                           const std::string& ALogradouro, const std::string& AUF,
                                           const std::string& ABairro) {
    TestarChave();
    const std::string municipio = TROZuCEP::AjustaParam(AMunicipio);
    const std::string logradouro = TROZuCEP::AjustaParam(ALogradouro);
    const std::string uf = TROZuCEP::AjustaParam(AUF);
    // The test looks at the adjusted values, the ones that would be sent, so input that adjusts to
    // nothing is refused as well.
    if (municipio.empty() || logradouro.empty() || uf.empty()) throw EROZuCEPException(MensagemUFCidadeLogradouro);
    std::string consulta = "?logradouro=" + logradouro + "&cidade=" + municipio + "&uf=" + uf;
    const std::string tipo = TROZuCEP::AjustaParam(ATipo_Logradouro);
    // Type and district only narrow the search and are left out when empty.
    if (!tipo.empty()) consulta += "&tipo_logradouro=" + tipo;
    if (!ABairro.empty()) consulta += "&bairro=" + TROZuCEP::CodificaParam(ABairro);
    const std::string endereco = EnderecoServico();
    FOwner.HTTPGet(endereco + consulta + "&formato=string&chave=" + FOwner.ChaveAcesso);
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSBuscarCEP::ProcessarResposta(const std::string& Resposta) {
    // The reply is one run of pairs in which "&cep=" opens a record, so a line break is put in
    // front of each one. "&cep=1&resultado=1&cep=2&resultado=1" becomes an empty line and two
    // lines with one record each.
    for (const std::string& registro : Linhas(StringReplace(Resposta, "&cep=", "\n&cep="))) {
        TStringList valores;
        // Storing one pair per line lets Values find a field by its key, whatever the order of the
        // pairs. The leading "&" of a record merely yields an empty entry.
        for (const std::string& par : Dividir(registro, '&')) valores.Add(par);
        // Each record must carry its own resultado of 1. Lines without it, such as the empty one
        // ahead of the first record, add no address.
        if (valores.Values("resultado") != "1") continue;
        TROZuCEPEndereco& e = FOwner.Enderecos().New();
        e.CEP = valores.Values("cep");
        e.Tipo_Logradouro = valores.Values("tipo_logradouro");
        e.Logradouro = valores.Values("logradouro");
        e.Complemento = valores.Values("complemento");
        e.Bairro = valores.Values("bairro");
        e.Municipio = valores.Values("cidade");
        e.UF = valores.Values("uf");
        e.IBGE_Municipio = valores.Values("ibge_municipio_verificador");
    }
    // Runs once per reply, also when no record qualified.
    BuscaEfetuada();
}

// ---- CepLivre

TROZuWSCEPLivre::TROZuWSCEPLivre(TROZuCEP& AOwner) : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/consultar/") {}

void TROZuWSCEPLivre::BuscarPorCEP(const std::string& ACEP) {
    TestarChave();
    const std::string digitos = SomenteDigitos(ACEP);
    const std::string endereco = EnderecoServico();
    // The path wants the hyphenated form. Positions count from 1: for 01310100, five characters
    // from 1 give 01310 and three from 6 give 100, so the path holds 01310-100.
    FOwner.HTTPGet(endereco + "cep/" + Trim(FOwner.ChaveAcesso) + "/" + Utf8Trecho(digitos, 1, 5) + "-" +
                   Utf8Trecho(digitos, 6, 3) + "/csv");
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSCEPLivre::BuscarPorLogradouro(const std::string&, const std::string&, const std::string& ALogradouro,
                                          const std::string&, const std::string&) {
    TestarChave();
    const std::string logradouro = TROZuCEP::AjustaParam(ALogradouro);
    if (logradouro.empty()) throw EROZuCEPException("Cidade e Logradouro devem ser informados");
    const std::string endereco = EnderecoServico();
    // Key and street are path segments here, not query values, so their order is part of the
    // address.
    FOwner.HTTPGet(endereco + "logradouro/" + Trim(FOwner.ChaveAcesso) + "/" + logradouro + "/csv");
    ProcessarResposta(FOwner.RespHTTP.Text());
}

// Reads the CSV by position: the columns have fixed places, and a line without a plausible zip
// code in the ninth one is passed over.
void TROZuWSCEPLivre::ProcessarResposta(const std::string& Resposta) {
    // The records follow each other without a line break: the closing quote of one meets the opening quote of
    // the next.
    for (const std::string& linha : Linhas(StringReplace(Resposta, "\"\"", "\"\n\""))) {
        std::vector<std::string> campos = Dividir(linha, ',');
        for (std::string& campo : campos) {
            // Takes at most one quote from each end. A field that is a lone quote is empty after
            // the erase, fails the EndsStr test and so never reaches pop_back on an empty string.
            if (StartsStr("\"", campo)) campo.erase(0, 1);
            if (EndsStr("\"", campo)) campo.pop_back();
        }
        // The size is tested first because campos[8] needs nine fields. Eight digits must remain
        // of that field: "01310-100" passes and is stored with its hyphen, while a line of column
        // titles is dropped.
        if (campos.size() <= 8 || SomenteDigitos(campos[8]).size() != 8) continue;
        TROZuCEPEndereco& e = FOwner.Enderecos().New();
        e.CEP = campos[8];
        e.Tipo_Logradouro = campos[0];
        e.Logradouro = campos[2];
        e.Bairro = campos[3];
        e.Municipio = campos[4];
        e.UF = campos[5];
        e.IBGE_Municipio = campos[7];
    }
    BuscaEfetuada();
}

// ---- ByJG

// Its queries carry the user and the password: over https only, and an address configured with http is refused.
TROZuWSByJG::TROZuWSByJG(TROZuCEP& AOwner)
    : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/site/webservice.php/ws/cep") {}

void TROZuWSByJG::BuscarPorCEP(const std::string& ACEP) {
    // User and password both go into the query, so either one missing stops the search before a
    // request.
    TestarUsuarioSenha();
    const std::string endereco = EnderecoServico();
    // Kept as typed for LerRegistroCEP, which uses it as the address's CEP and to recognise the
    // not-found text.
    FCEPAtual = ACEP;
    // Tells ProcessarResposta which layout to expect: 1 for a single record, 2 for a counted list.
    // It must be set before the reply is read, since the text itself is not examined to tell them
    // apart.
    FTipoBusca = 1;
    FOwner.HTTPGet(endereco + "?httpmethod=obterlogradouroauth&cep=" + SomenteDigitos(ACEP) + "&usuario=" +
                   TROZuCEP::AjustaParam(FOwner.Usuario) + "&senha=" + TROZuCEP::AjustaParam(FOwner.Senha));
    ProcessarResposta(FOwner.RespHTTP.Text());
}

void TROZuWSByJG::BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                                      const std::string& ALogradouro, const std::string& AUF, const std::string&) {
    TestarUsuarioSenha();
    const std::string municipio = TROZuCEP::AjustaParam(AMunicipio);
    // The query has one field for the whole street name, so the type goes in front of it.
    // LerLogradouro separates them again in the reply.
    const std::string logradouro = TROZuCEP::AjustaParam(ATipo_Logradouro + " " + ALogradouro);
    const std::string uf = TROZuCEP::AjustaParam(AUF);
    if (municipio.empty() || logradouro.empty() || uf.empty()) throw EROZuCEPException(MensagemUFCidadeLogradouro);
    const std::string endereco = EnderecoServico();
    FTipoBusca = 2;
    FOwner.HTTPGet(endereco + "?httpmethod=obterCEPAuth&logradouro=" + logradouro + "&localidade=" + municipio +
                   "&UF=" + uf + "&usuario=" + TROZuCEP::CodificaParam(FOwner.Usuario) +
                   "&senha=" + TROZuCEP::CodificaParam(FOwner.Senha));
    ProcessarResposta(FOwner.RespHTTP.Text());
}

namespace {

// "Rua Augusta - lado ímpar": the first word is the type, the rest up to "-" the street, after it the complement.
void LerLogradouro(const std::string& Texto, TROZuCEPEndereco& Endereco) {
    // For "Rua Augusta - lado ímpar", tipo is "Rua" and partes[0] is "Rua Augusta "; skipping
    // three bytes and trimming leaves "Augusta". Without a space there is no type, and the text up
    // to the first "-" is the street.
    const size_t espaco = Texto.find(' ');
    const std::string tipo = espaco == std::string::npos ? "" : Texto.substr(0, espaco);
    const std::vector<std::string> partes = Dividir(Texto, '-');
    Endereco.Tipo_Logradouro = Trim(tipo);
    // The first word may itself contain "-": in "Vila-Nova Sul" tipo has 9 bytes but partes[0]
    // only 4. substr would throw for a start past the end, so min limits it and the street becomes
    // "".
    Endereco.Logradouro = Trim(partes[0].substr(std::min(tipo.size(), partes[0].size())));
    Endereco.Complemento = Trim(Parte(partes, 1));
}

}  // namespace

void TROZuWSByJG::ProcessarResposta(const std::string& Resposta) {
    // Piece 0 is not used by either reader. The single record is piece 1; in the list form piece 1
    // is the count and the records start at piece 2.
    const std::vector<std::string> partes = Dividir(Resposta, '|');
    if (FTipoBusca == 1)
        LerRegistroCEP(partes);
    else
        LerRegistrosLogradouro(partes);
    BuscaEfetuada();
}

void TROZuWSByJG::LerRegistroCEP(const std::vector<std::string>& Partes) {
    const std::string registro = Trim(Parte(Partes, 1));
    // Refusals arrive in the record's place, so they are sorted out before the split; otherwise
    // the message would be stored as a street.
    if (registro.empty() || SameText(registro, "Cep " + FCEPAtual + " não encontrado") ||
        SameText(registro, "CEP não está no formato 00000-000 ou 00000000"))
        return;
    // Quotes around the fields are dropped before the cut. The order is street, district, city,
    // state and IBGE code, and Parte gives "" for those missing at the end.
    const std::vector<std::string> campos = Dividir(StringReplace(registro, "'", ""), ',');
    TROZuCEPEndereco& e = FOwner.Enderecos().New();
    e.CEP = FCEPAtual;
    LerLogradouro(Parte(campos, 0), e);
    e.Bairro = Trim(Parte(campos, 1));
    e.Municipio = Trim(Parte(campos, 2));
    e.UF = Trim(Parte(campos, 3));
    e.IBGE_Municipio = Trim(Parte(campos, 4));
}

void TROZuWSByJG::LerRegistrosLogradouro(const std::vector<std::string>& Partes) {
    // The not-found text stands where the first record would be.
    if (Trim(Parte(Partes, 2)) == "Logradouro não encontrado") return;
    int32_t quantidade = 0;
    // An unreadable count becomes 0, so no record is read.
    if (!TentarTextoParaInteiro(Trim(Parte(Partes, 1)), quantidade)) quantidade = 0;
    // Stops at the announced count or at the pieces present, whichever ends first: a count of 3
    // with four pieces reads only pieces 2 and 3. A negative count is raised to 0 before the cast,
    // as it would otherwise turn into a huge unsigned number.
    for (size_t i = 2; i < Partes.size() && i < 2 + static_cast<size_t>(std::max(quantidade, 0)); ++i) {
        const std::vector<std::string> campos = Dividir(Partes[i], ',');
        const std::string cep = Trim(Parte(campos, 0));
        // A zip code of zeros ends the list; this record and those after it are not added.
        if (cep == "00000000") break;
        TROZuCEPEndereco& e = FOwner.Enderecos().New();
        // Each record brings its own zip code as field 0, so the other fields sit one place
        // further on than in LerRegistroCEP.
        e.CEP = cep;
        LerLogradouro(Trim(Parte(campos, 1)), e);
        e.Bairro = Trim(Parte(campos, 2));
        e.Municipio = Trim(Parte(campos, 3));
        e.UF = Trim(Parte(campos, 4));
        e.IBGE_Municipio = Trim(Parte(campos, 5));
    }
}
