/*
 * Common ground for the zip code clients: service address, credential checks, XML reading and
 * error wrapping. A typical client overrides a search, asks EnderecoServico for the address, sends
 * the request through FOwner and passes the reply text to ProcessarResposta. Addresses found go
 * into the owner's Enderecos(), and BuscaEfetuada then tells the owner's handler. FOwner is a
 * reference to the state the clients work on, so the owner must outlive its client.
 */
#include "fiscal/lookup/ROZuCEP.h"

#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/http/EnderecoServico.h"
#include "platform/rtl/TextUtil.h"

TROZuCEPWSClass::TROZuCEPWSClass(TROZuCEP& AOwner) : FOwner(AOwner) {}

TROZuCEPWSClass::TROZuCEPWSClass(TROZuCEP& AOwner, std::string ChaveHost, std::string Esquema, std::string Caminho)
    : FOwner(AOwner), chaveHost_(std::move(ChaveHost)), esquema_(std::move(Esquema)), caminho_(std::move(Caminho)) {}

// Throws instead of returning quietly, so a search the client lacks cannot pass for a zip code
// with no result.
void TROZuCEPWSClass::BuscarPorCEP(const std::string&) { NaoImplementado("BuscarPorCEP"); }

void TROZuCEPWSClass::BuscarPorLogradouro(const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&) {
    NaoImplementado("BuscarPorLogradouro");
}

// Drops the reply by default; a client that wants addresses from it has to override this.
void TROZuCEPWSClass::ProcessarResposta(const std::string&) {}

void TROZuCEPWSClass::NaoImplementado(const std::string& Metodo) const {
    throw EROZuCEPException("WebService " + NomeClasse() + " não implementa o método: " + Metodo);
}

// The form for callers that only want to show or test the address: a missing host key and an
// EROZuException both give "". A search uses EnderecoServico, which keeps the reason.
std::string TROZuCEPWSClass::URL() const {
    if (chaveHost_.empty()) return "";
    try {
        return EnderecoServico();
    } catch (const EROZuException&) {
        return "";
    }
}

std::string TROZuCEPWSClass::EnderecoServico() const {
    // Without a FonteEnderecos callback the configured value is "", and EnderecoBase works from
    // the scheme and host key alone. This call stands outside the try, so what the callback throws
    // reaches the caller unchanged.
    const std::string valor = FOwner.FonteEnderecos ? FOwner.FonteEnderecos(chaveHost_) : "";
    try {
        return EnderecoBase(valor, esquema_, chaveHost_) + caminho_;
    } catch (const EROZuException& e) {
        throw EROZuCEPException(e.what());
    }
}

void TROZuCEPWSClass::TestarChave() const {
    if (FOwner.ChaveAcesso.empty()) throw EROZuCEPException("Chave de acesso não informada.");
}

void TROZuCEPWSClass::TestarUsuarioSenha() const {
    if (FOwner.Usuario.empty()) throw EROZuCEPException("Usuario não informado.");
    if (FOwner.Senha.empty()) throw EROZuCEPException("Senha não informada.");
}

// The tag's content is cut out first and entities are treated on that piece alone, so the
// treatment cannot disturb the markup being searched.
std::string TROZuCEPWSClass::LerElemento(const std::string& XML, const std::string& Tag) {
    return TratarEntidadesXML(LerConteudoTag(XML, Tag));
}

TROZuCEPEndereco& TROZuCEPWSClass::NovoEnderecoXML(const std::string& XML, std::span<const TCampoEnderecoXML> Campos) {
    // The entry joins the owner's list before it is filled. The returned reference points to that
    // entry, so callers can set fields the table does not cover.
    TROZuCEPEndereco& endereco = FOwner.Enderecos().New();
    for (const TCampoEnderecoXML& campo : Campos) endereco.*campo.Campo = LerElemento(XML, campo.Tag);
    return endereco;
}

// Cuts the reply after each closing Registro tag and keeps the pieces with a non-empty cep. Two
// records followed by a closing wrapper give three pieces, and the last is dropped for lack of a
// cep. Text ahead of the first record stays in the first piece.
std::vector<std::string> TROZuCEPWSClass::RegistrosXML(const std::string& Resposta, const std::string& Lista,
                                                       const std::string& Registro) {
    std::string texto = StringReplace(StringReplace(Resposta, "\r", ""), "\n", "");
    // Only wrapper tags written exactly like this are removed; an opening tag with attributes
    // stays in the text.
    texto = StringReplace(StringReplace(texto, "<" + Lista + ">", ""), "</" + Lista + ">", "");
    const std::string fim = "</" + Registro + ">";
    std::vector<std::string> registros;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        const size_t p = texto.find(fim, inicio);
        // With no closing tag left, the rest becomes the last piece and ends the loop. Otherwise
        // the cut lies past a non-empty tag, so inicio always advances.
        const size_t corte = p == std::string::npos ? texto.size() : p + fim.size();
        std::string registro = texto.substr(inicio, corte - inicio);
        if (!LerElemento(registro, "cep").empty()) registros.push_back(std::move(registro));
        inicio = corte;
    }
    return registros;
}

// Every std::exception becomes an EROZuCEPException with the prefix on one line and the cause
// below it. The original type is lost, so a caller that needs the HTTP reply must catch the error
// itself, as TROZuWSCorreiosSIGEP does.
void TROZuCEPWSClass::ComFalhaExplicada(const std::string& Prefixo, const std::function<void()>& Passo) {
    try {
        Passo();
    } catch (const std::exception& e) {
        throw EROZuCEPException(Prefixo + "\r\n  - " + e.what());
    }
}

void TROZuCEPWSClass::BuscaEfetuada() {
    // The handler is optional and runs inside the search call, so an exception it throws travels
    // up through the search.
    if (FOwner.OnBuscaEfetuada) FOwner.OnBuscaEfetuada(*this);
}
