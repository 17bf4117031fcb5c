/*
 * Runs one HTTP exchange for the facade's back-ends and judges the result. Enviar fills the
 * request fields and calls HTTPMethod, which calls the virtual Execute; the transport leaves its
 * outcome in DataResp, the two codes and Falha. A status outside 200 to 202, or an exception,
 * becomes one EFalhaComunicacaoDFe, whose stage comes from EtapaDaFalha.
 */
#include "fiscal/dfe/ROZuDFeSSLHttp.h"

#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/TextUtil.h"

void TDFeHttpHeaders::Add(const std::string& Linha) {
    // Without a colon, find gives npos and substr takes the whole line as the name.
    const size_t doisPontos = Linha.find(':');
    // The name with its colon, so that "Accept" does not replace "Accept-Encoding".
    const std::string nome = Linha.substr(0, doisPontos) + ":";
    for (std::string& existente : linhas_)
        if (StartsText(nome, existente)) {
            // Replaced in place, so the header keeps its position among the lines.
            existente = Linha;
            return;
        }
    linhas_.push_back(Linha);
}

void TDFeHttpHeaders::AddHeader(const std::string& Nome, const std::string& Valor) { Add(Nome + ": " + Valor); }

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) { Clear(); }

void TDFeSSLHttpClass::LimparResposta() {
    DataResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    Falha = TFalhaHttp::Nenhuma;
}

void TDFeSSLHttpClass::Clear() {
    DataReq.clear();
    DataResp.clear();
    HeaderReq.Clear();
    HeaderResp.Clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    URL.clear();
    Method.clear();
    SoapAction.clear();
    MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
    Method = AMethod;
    URL = AURL;
    Execute();
}

std::string TDFeSSLHttpClass::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     const std::string& AAuthorizationHeader) {
    // The text already holds the UTF-8 bytes that go on the wire.
    DataReq = ConteudoXML;
    const std::string metodo = ConteudoXML.empty() ? "GET" : "POST";
    // Headers added before the call are dropped here; only Authorization can be set through
    // Enviar.
    HeaderReq.Clear();
    if (!AAuthorizationHeader.empty()) HeaderReq.AddHeader("Authorization", AAuthorizationHeader);
    SoapAction = ASoapAction;
    MimeType = AMimeType;
    std::string resposta;
    bool falhou = false;
    try {
        HTTPMethod(metodo, AURL);
        resposta = DataResp;
        falhou = HTTPResultCode < 200 || HTTPResultCode > 202;
    } catch (...) {
        // The exception caught here is not passed on and its text is not used. The error raised
        // below is built from the codes, Falha and LastErrorDesc, so a transport must fill those
        // before it throws.
        resposta = DataResp;
        falhou = true;
    }
    if (falhou)
        throw EFalhaComunicacaoDFe("Erro Interno: " + std::to_string(InternalErrorCode) +
                                       "\r\nErro HTTP: " + std::to_string(HTTPResultCode) + "\r\nURL: " + URL + "\r\n" +
                                       LastErrorDesc() + "\r\n" + resposta,
                                   EtapaDaFalha(Falha, HTTPResultCode));
    return resposta;
}

TEtapaFalhaDFe EtapaDaFalha(TFalhaHttp Falha, int HTTPResultCode) {
    switch (Falha) {
        case TFalhaHttp::CertificadoCliente:
            return TEtapaFalhaDFe::Certificado;
        case TFalhaHttp::CadeiaNaoConfiavel:
        case TFalhaHttp::NomeCertificadoInvalido:
        case TFalhaHttp::DataCertificadoInvalida:
        case TFalhaHttp::CertificadoServidorInvalido:
        case TFalhaHttp::CanalSeguro:
            return TEtapaFalhaDFe::CanalSeguro;
        case TFalhaHttp::Nenhuma:
            // Status 0 with no failure recorded means that no exchange took place, as with the
            // base Execute, and gives CanalSeguro; a 500 gives Autoridade.
            return HTTPResultCode == 0 ? TEtapaFalhaDFe::CanalSeguro : TEtapaFalhaDFe::Autoridade;
        default:
            return TEtapaFalhaDFe::Autoridade;
    }
}
