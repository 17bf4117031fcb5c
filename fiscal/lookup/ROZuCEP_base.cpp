#include "fiscal/lookup/ROZuCEP.h"

#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/http/EnderecoServico.h"
#include "platform/rtl/TextUtil.h"

TROZuCEPWSClass::TROZuCEPWSClass(TROZuCEP& AOwner) : FOwner(AOwner) {}

TROZuCEPWSClass::TROZuCEPWSClass(TROZuCEP& AOwner, std::string ChaveHost, std::string Esquema, std::string Caminho)
    : FOwner(AOwner), chaveHost_(std::move(ChaveHost)), esquema_(std::move(Esquema)), caminho_(std::move(Caminho)) {}

void TROZuCEPWSClass::BuscarPorCEP(const std::string&) { NaoImplementado("BuscarPorCEP"); }

void TROZuCEPWSClass::BuscarPorLogradouro(const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&) {
    NaoImplementado("BuscarPorLogradouro");
}

void TROZuCEPWSClass::NaoImplementado(const std::string& Metodo) const {
    throw EROZuCEPException("WebService " + NomeClasse() + " não implementa o método: " + Metodo);
}

std::string TROZuCEPWSClass::URL() const {
    if (chaveHost_.empty()) return "";
    try {
        return EnderecoServico();
    } catch (const EROZuException&) {
        return "";
    }
}

std::string TROZuCEPWSClass::EnderecoServico() const {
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

std::string TROZuCEPWSClass::LerElemento(const std::string& XML, const std::string& Tag) {
    return TratarEntidadesXML(LerConteudoTag(XML, Tag));
}

void TROZuCEPWSClass::BuscaEfetuada() {
    if (FOwner.OnBuscaEfetuada) FOwner.OnBuscaEfetuada(*this);
}
