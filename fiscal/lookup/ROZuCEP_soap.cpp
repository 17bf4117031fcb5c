// The clients whose services speak SOAP 1.1: Bases4you and the postal service's SIGEP.
#include "fiscal/lookup/ROZuCEP.h"

#include "fiscal/lookup/ROZuIBGE.h"
#include "platform/rtl/TextUtil.h"

namespace {

using E = TROZuCEPEndereco;

constexpr const char* DeclaracaoXML = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>";

// The key is free text, so it is escaped: a bare ampersand or angle bracket in it would break the
// envelope. The xsi:type attributes rely on the xsi and xsd prefixes declared on the envelope.
std::string EnvelopeBases4you(const std::string& Chave, const std::string& CEP) {
    return std::string(DeclaracaoXML) +
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:tns=\"urn:cepwsdl\""
           " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
           " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
           "<SOAP-ENV:Body>"
           "<mns:ConsultaCEP xmlns:mns=\"urn:cepwsdl\""
           " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
           "<userkey xsi:type=\"xsd:string\">" +
           EscaparXML(Chave) + "</userkey><cep xsi:type=\"xsd:string\">" + EscaparXML(CEP) +
           "</cep></mns:ConsultaCEP></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

std::string EnvelopeSIGEP(const std::string& CEP) {
    return std::string(DeclaracaoXML) +
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:cli=\"" +
           TROZuWSCorreiosSIGEP::NamespaceCliente + "\"><soapenv:Header/><soapenv:Body><cli:consultaCEP><cep>" +
           EscaparXML(CEP) + "</cep></cli:consultaCEP></soapenv:Body></soapenv:Envelope>";
}

// Complemento is left out because ProcessarResposta builds it from two tags.
constexpr TCampoEnderecoXML CamposSIGEP[] = {
    {"cep", &E::CEP}, {"end", &E::Logradouro}, {"bairro", &E::Bairro}, {"cidade", &E::Municipio}, {"uf", &E::UF},
};

// Serves both as the text to look for in a failure and as the whole message of the exception then
// thrown.
constexpr const char* CEPNaoEncontrado = "CEP NAO ENCONTRADO";

}  // namespace

// ---- Bases4you

TROZuWSBases4you::TROZuWSBases4you(TROZuCEP& AOwner) : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/wscep.php") {
    // Written to the owner, and the opposite of what the CorreiosSIGEP client sets, so the value
    // depends on which client was created last.
    FOwner.ParseText = true;
}

void TROZuWSBases4you::BuscarPorCEP(const std::string& ACEP) {
    // Stays outside ComFalhaExplicada, so an address problem keeps its own message and is not
    // reported as a failure of the service.
    const std::string endereco = EnderecoServico();
    ComFalhaExplicada("Ocorreu o seguinte erro ao consumir o webService base4you:", [&] {
        // Clear precedes the document and the header, since it could otherwise discard them.
        FOwner.HTTPSend.Clear();
        FOwner.HTTPSend.Document = EnvelopeBases4you(Trim(FOwner.ChaveAcesso), SomenteDigitos(ACEP));
        // SOAP 1.1 names the operation in this header. Namespace and operation must agree with the
        // ConsultaCEP element of the envelope, so change them together.
        FOwner.HTTPSend.Headers.push_back("SoapAction: \"urn:cepwsdl#ConsultaCEP\"");
        FOwner.HTTPPost(endereco);
    });
}

// ---- CorreiosSIGEP

TROZuWSCorreiosSIGEP::TROZuWSCorreiosSIGEP(TROZuCEP& AOwner)
    : TROZuCEPWSClass(AOwner, ChaveHost, "https", "/SigepMasterJPA/AtendeClienteService/AtendeCliente?wsdl"),
      FIBGE(std::make_unique<TROZuIBGE>()) {
    FOwner.ParseText = false;
}

// Defined here because unique_ptr needs the complete TROZuIBGE to delete it, and ROZuIBGE.h is
// included above.
TROZuWSCorreiosSIGEP::~TROZuWSCorreiosSIGEP() = default;

void TROZuWSCorreiosSIGEP::BuscarPorCEP(const std::string& ACEP) {
    const std::string endereco = EnderecoServico();
    try {
        FOwner.HTTPSend.Clear();
        FOwner.HTTPSend.Document = EnvelopeSIGEP(SomenteDigitos(ACEP));
        FOwner.HTTPPost(endereco);
        // Inside the try on purpose: a failure while reading the reply or looking up the IBGE code
        // is reported with the same prefix as a failed request.
        ProcessarResposta(FOwner.RespHTTP.Text());
    } catch (const std::exception& e) {
        // The service answers an unknown zip code with a fault; its text may lie beyond the message's summary.
        const auto* http = dynamic_cast<const EROZuHTTPException*>(&e);
        // The cast gives null when the exception is not an HTTP one, so the reply body is searched
        // only where it exists. A match in either text replaces the long message with the plain
        // not-found one.
        if (std::string(e.what()).find(CEPNaoEncontrado) != std::string::npos ||
            (http && http->Resposta.find(CEPNaoEncontrado) != std::string::npos))
            throw EROZuCEPException(CEPNaoEncontrado);
        throw EROZuCEPException(std::string("Ocorreu o seguinte erro ao consumir o WebService dos correios:\r\n  - ") +
                                e.what());
    }
    // Outside the try, so an exception from the owner's handler is not presented as an error of
    // the service. It also runs when the reply held no address.
    BuscaEfetuada();
}

void TROZuWSCorreiosSIGEP::ProcessarResposta(const std::string& Resposta) {
    // FIBGE is a separate component with its own connection settings. They are copied at every
    // reply, so changes made to the owner after construction still reach the city lookup.
    FIBGE->ProxyHost = FOwner.ProxyHost;
    FIBGE->ProxyPort = FOwner.ProxyPort;
    FIBGE->ProxyPass = FOwner.ProxyPass;
    FIBGE->ProxyUser = FOwner.ProxyUser;
    FIBGE->FonteEnderecos = FOwner.FonteEnderecos;
    FIBGE->ArquivosCA = FOwner.ArquivosCA;

    const std::string registro = StringReplace(StringReplace(Resposta, "\r", ""), "\n", "");
    // Without a cep there is no address to add; the return is silent and BuscarPorCEP goes on to
    // report completion.
    if (LerElemento(registro, "cep").empty()) return;
    TROZuCEPEndereco& e = NovoEnderecoXML(registro, CamposSIGEP);
    e.Complemento = Trim(LerElemento(registro, "complemento"));
    const std::string complemento2 = Trim(LerElemento(registro, "complemento2"));
    // The space appears only between two non-empty parts: "lado par" and "bloco 2" give "lado par
    // bloco 2", while an empty first part gives just "bloco 2".
    if (!complemento2.empty()) e.Complemento += (e.Complemento.empty() ? "" : " ") + complemento2;
    // The address is already in the list, so leaving here only means it has no IBGE code.
    if (e.Municipio.empty() || !FOwner.PesquisarIBGE) return;
    // Index 0 exists only when the count is above zero; with several matches the first one is
    // taken.
    if (FIBGE->BuscarPorNome(e.Municipio, e.UF, true) > 0)
        e.IBGE_Municipio = std::to_string(FIBGE->Cidades().GetObject(0).CodMunicipio);
}
