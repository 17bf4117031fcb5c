#include "fiscal/dfe/ROZuDFeWebService.h"

#include "fiscal/dfe/ExibicaoMensagem.h"
#include "fiscal/dfe/IntegradorDFe.h"
#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The integrator hands the reply back either as Base64 or as plain text; only a text that has the exact shape
// of Base64 is decoded.
bool PareceBase64(const std::string& Texto) {
    if (Texto.empty() || Texto.size() % 4 != 0) return false;
    std::size_t fim = Texto.size();
    int iguais = 0;
    while (fim > 0 && Texto[fim - 1] == '=' && iguais < 2) {
        --fim;
        ++iguais;
    }
    for (std::size_t i = 0; i < fim; ++i) {
        const char c = Texto[i];
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) return false;
    }
    return true;
}

bool ContemAssinatura(const std::string& Texto) { return ContainsText(Texto, "<signature"); }

// Raised by AssinarDadosMsg when the log hook has handled a signing failure: the call ends there, with nothing
// sent, and Executar answers false.
struct TChamadaSemAssinatura {};

}  // namespace

TDFeWebService::TDFeWebService(TROZuDFe& AOwner) : FPDFeOwner(AOwner), FPConfiguracoes(AOwner.Configuracoes()) {
    // Only the base's Clear runs here; a descendant that keeps state of its own clears it in its constructor.
    TDFeWebService::Clear();
}

void TDFeWebService::Clear() {
    DadosMsg.clear();
    RetornoWS.clear();
    RetWS.clear();
    Msg.clear();
    if (TIntegradorDFe* integrador = FPDFeOwner.Integrador()) integrador->Clear();
}

bool TDFeWebService::Executar() {
    RegistrarLog("Inicio " + ClassName(), false);
    // A failure here leaves before anything was sent, without EncerrarServico.
    PrepararServico();

    bool resultado = false;
    try {
        DefinirDadosMsg();
        if (FPDFeOwner.Integrador()) DefinirParamsIntegrador();
        MontarEnvelopeSoap();
        GravarRequisicao();

        try {
            TransmitirEnvelope();
            // Once a reply has arrived it is logged and saved, even when reading it fails.
            try {
                resultado = TratarResposta();
            } catch (...) {
                ConcluirResposta();
                throw;
            }
            ConcluirResposta();
        } catch (const std::exception& E) {
            resultado = false;
            const std::string texto = MontarTextoErro(E);
            // Without a text of the service's own the cause alone is the message, not a line break before it.
            if (texto.empty())
                GerarExcecao(E.what());
            else
                GerarExcecao(texto, &E);
        }
    } catch (const TChamadaSemAssinatura&) {
        // Nothing was sent: the failure went to the log hook, and the call answers false.
    } catch (...) {
        EncerrarServico();
        throw;
    }
    EncerrarServico();
    return resultado;
}

void TDFeWebService::ConcluirResposta() {
    RegistrarLog(MontarTextoLog(), true);
    GravarResposta();
}

void TDFeWebService::ConfigurarOpcoesGerador(TGeradorOpcoes& Opcoes) const {
    const TGeralConf& geral = FPConfiguracoes.Geral();
    const TWebServicesConf& ws = FPConfiguracoes.WebServices();
    Opcoes.FormatoAlerta = geral.FormatoAlerta();
    Opcoes.RetirarAcentos = geral.RetirarAcentos;
    Opcoes.RetirarEspacos = geral.RetirarEspacos;
    Opcoes.IdentarXML = geral.IdentarXML;
    Opcoes.FusoHorario.Assign(ws.TimeZoneConf);
    Opcoes.QuebraLinha = ws.QuebradeLinha;
}

std::string TDFeWebService::ObterNameSpaceWSDL() { return FPDFeOwner.GetNameSpaceURI() + "/wsdl/"; }

void TDFeWebService::RegistrarLog(const std::string& Texto, bool Exibir) {
    if (Texto.empty()) return;
    bool tratado = false;
    FPDFeOwner.FazerLog(Texto, tratado);
    if (!tratado && Exibir && FPConfiguracoes.WebServices().Visualizar) ExibirMensagem(Texto);
}

void TDFeWebService::GerarExcecao(const std::string& Texto, const std::exception* E) {
    FPDFeOwner.GerarException(Texto, E);
}

void TDFeWebService::PrepararServico() {
    Clear();

    DefinirURL();
    if (URL.empty()) GerarExcecao("URL não definida para: " + ClassName());

    DefinirServicoEAction();
    if (Servico.empty()) GerarExcecao("Servico não definido para: " + ClassName());
    if (SoapAction.empty()) GerarExcecao("SoapAction não definido para: " + ClassName());
    // A service without SOAP action says "*" to pass the check above; nothing is sent for it.
    if (SoapAction == "*") SoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction() {
    Servico.clear();
    SoapAction.clear();
    GerarExcecao("DefinirServicoEAction não implementado para: " + ClassName());
}

void TDFeWebService::DefinirURL() { GerarExcecao("DefinirURL não implementado para: " + ClassName()); }

void TDFeWebService::DefinirDadosMsg() {
    DadosMsg.clear();
    GerarExcecao("DefinirDadosMsg não implementado para: " + ClassName());
}

void TDFeWebService::DefinirParamsIntegrador() {
    TIntegradorDFe* integrador = FPDFeOwner.Integrador();
    if (!integrador) return;
    integrador->Clear();
    integrador->Parametros.SetValue("versaoDados", VersaoServico);
    integrador->Parametros.SetValue("cUF", std::to_string(FPConfiguracoes.WebServices().UFCodigo()));
}

// Built as text so that the request inside the body goes out byte for byte as it was made (and signed).
void TDFeWebService::MontarEnvelopeSoap() {
    std::string envelope = "<" + SoapVersion + ":Envelope " + SoapEnvelopeAtributtes + ">";
    if (!HeaderElement.empty()) {
        envelope += "<" + SoapVersion + ":Header>";
        envelope +=
            "<" + HeaderElement + " xmlns=\"" + Servico + "\">" + MontarCabecalhoSoap() + "</" + HeaderElement + ">";
        envelope += "</" + SoapVersion + ":Header>";
    }
    envelope += "<" + SoapVersion + ":Body>";
    envelope += "<" + BodyElement + " xmlns=\"" + Servico + "\">" + DadosMsg + "</" + BodyElement + ">";
    envelope += "</" + SoapVersion + ":Body>";
    envelope += "</" + SoapVersion + ":Envelope>";
    EnvelopeSoap = envelope;
}

std::string TDFeWebService::MontarCabecalhoSoap() { return MontarCUFSoap() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::GerarVersaoDadosSoap() {
    GerarExcecao("GerarVersaoDadosSoap não implementado para: " + ClassName());
    return "";
}

std::string TDFeWebService::MontarCUFSoap() {
    return "<cUF>" + std::to_string(FPConfiguracoes.WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::MontarPrefixoArquivo() { return FormatDateTime("yyyymmddhhnnss", Now()); }

void TDFeWebService::GravarRequisicao() {
    if (ArqEnv.empty()) return;
    // The prefix may come from document data in a descendant: the whole name is reduced to safe characters,
    // so it stays inside the save folder.
    const std::string prefixo = MontarPrefixoArquivo();
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(NomeArquivoSeguro(prefixo + "-" + ArqEnv + ".xml"), DadosMsg, "", ContemAssinatura(DadosMsg));
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(NomeArquivoSeguro(prefixo + "-" + ArqEnv + "-soap.xml"), EnvelopeSoap, "",
                          ContemAssinatura(EnvelopeSoap));
}

void TDFeWebService::GravarResposta() {
    if (ArqResp.empty()) return;
    const std::string prefixo = MontarPrefixoArquivo();
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(NomeArquivoSeguro(prefixo + "-" + ArqResp + ".xml"), RetWS, "", true);
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(NomeArquivoSeguro(prefixo + "-" + ArqResp + "-soap.xml"), RetornoWS, "", true);
}

void TDFeWebService::VerificarValidadeCertificado() {
    // A certificate named only by its download address is not examined here.
    const TCertificadosConf& certificados = FPConfiguracoes.Certificados();
    const bool informado =
        !certificados.NumeroSerie().empty() || !certificados.DadosPFX().empty() || !certificados.ArquivoPFX().empty();
    if (!informado || !certificados.VerificarValidade) return;
    const TDateTime vencimento = FPDFeOwner.SSL().CertDataVenc();
    if (Now() > vencimento)
        throw EFalhaComunicacaoDFe(
            "Data de Validade do Certificado já expirou: " + FormatDateTime("dd/mm/yyyy", vencimento),
            TEtapaFalhaDFe::Certificado);
}

void TDFeWebService::TransmitirEnvelope() {
    RetWS.clear();
    RetornoWS.clear();
    // Reading the certificate's validity loads it: a certificate that cannot be used fails here, nothing sent.
    try {
        VerificarValidadeCertificado();
    } catch (const EFalhaComunicacaoDFe&) {
        throw;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw EFalhaComunicacaoDFe(e.what(), TEtapaFalhaDFe::Certificado);
    }

    // An unsigned XML request goes out declared as UTF-8; a signed one is sent exactly as it was signed.
    if ((MimeType.empty() || ContainsText(MimeType, "xml")) && !ContemAssinatura(EnvelopeSoap))
        EnvelopeSoap = GarantirXMLUTF8(EnvelopeSoap);

    // The retry hook decides how often to send again; there is no limit of our own.
    bool retentar = true;
    while (retentar) {
        retentar = false;
        bool tratado = false;
        RetWS.clear();
        RetornoWS.clear();
        int httpResultCode = 0;
        int internalErrorCode = 0;
        try {
            TransmitirUmaVez(httpResultCode, internalErrorCode);
        } catch (const std::exception&) {
            if (!FPDFeOwner.OnTransmitError) throw;
            FPDFeOwner.OnTransmitError(httpResultCode, internalErrorCode, URL, EnvelopeSoap, SoapAction, retentar,
                                       tratado);
            if (!retentar && !tratado) throw;
        }
    }
}

void TDFeWebService::TransmitirUmaVez(int& HTTPResultCode, int& InternalErrorCode) {
    if (FPDFeOwner.OnTransmit) {
        FPDFeOwner.OnTransmit(EnvelopeSoap, URL, SoapAction, MimeType, RetornoWS, HTTPResultCode, InternalErrorCode);
        if (InternalErrorCode != 0) throw VIVOvOVaRuruvizir("Erro ao Transmitir");
        return;
    }
    if (FPDFeOwner.Integrador()) {
        TransmitirPeloIntegrador();
        return;
    }
    TDFeSSL& ssl = FPDFeOwner.SSL();
    try {
        RetornoWS = ssl.Enviar(EnvelopeSoap, URL, SoapAction, MimeType, AuthorizationHeader);
    } catch (...) {
        HTTPResultCode = ssl.HTTPResultCode();
        InternalErrorCode = ssl.InternalErrorCode();
        throw;
    }
    HTTPResultCode = ssl.HTTPResultCode();
    InternalErrorCode = ssl.InternalErrorCode();
}

// The integrator's reply lines: the third is its error text, the seventh the authority's reply. A reply too
// short to hold the line wanted is refused instead of being read past its end.
void TDFeWebService::TransmitirPeloIntegrador() {
    TIntegradorDFe& integrador = *FPDFeOwner.Integrador();
    // The envelope is UTF-8 already; its bytes go out as they are.
    integrador.Parametros.SetValue("dados", CodificarBase64(EnvelopeSoap));
    integrador.Enviar(true);
    const TStringList& respostas = integrador.Respostas;
    if (respostas.Count() < 3) throw VIVOvOVaRuruvizir("Resposta do Integrador inválida");
    if (respostas.Count() < 7) throw VIVOvOVaRuruvizir(respostas[2]);
    const std::string& resposta = respostas[6];
    std::string decodificada;
    if (PareceBase64(resposta) && TentarDecodificarBase64(resposta, decodificada))
        RetornoWS = decodificada;
    else
        RetornoWS = resposta;
}

bool TDFeWebService::TratarResposta() {
    GerarExcecao("TratarResposta não implementado para: " + ClassName());
    return false;
}

void TDFeWebService::ChecarRetornoWS() {
    if (RetWS.empty()) {
        std::string texto = "Erro ao obter resposta do webservice.";
        if (!RetornoWS.empty()) texto += "\r\n" + RetornoWS;
        throw VIVOvOVaRuruvizir(texto);
    }
    VerificarXMLExterno(RetWS, "Resposta do webservice", TamanhoMaximoRetorno);
}

void TDFeWebService::AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                                     const std::string& infElement, const std::string& MsgErro,
                                     const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                     const std::string& IdSignature) {
    try {
        DadosMsg = FPDFeOwner.SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                            IdSignature, "");
    } catch (const std::exception& E) {
        Msg = MsgErro + (MsgErro.empty() ? "" : "\r\n") + E.what();
        GerarExcecao(Msg);
        // Handled by the log hook: a request without its signature must not go out all the same.
        throw TChamadaSemAssinatura{};
    }
}

// Some authorities send the reply document as escaped text inside the result element. Only such a payload is
// decoded: decoding a reply that is XML already would turn "&amp;" and "&lt;" of its texts into markup.
void TDFeWebService::LerRetorno(const std::vector<std::string>& ElementosRetorno) {
    const std::string conteudo = LerConteudoPrimeiraTag(ElementosRetorno, RetornoWS);
    RetWS = conteudo.rfind('<', 0) == 0 ? conteudo : TratarEntidadesXML(conteudo);
    ChecarRetornoWS();
}

void TDFeWebService::LerRetorno(const std::string& ElementoRetorno) {
    LerRetorno(std::vector<std::string>{ElementoRetorno});
}

std::string TDFeWebService::FormatarTextoLog(const std::string& Modelo, const std::vector<std::string>& Valores) {
    std::string texto;
    size_t valor = 0;
    size_t inicio = 0;
    for (size_t marca = Modelo.find("%s"); marca != std::string::npos; marca = Modelo.find("%s", inicio)) {
        texto.append(Modelo, inicio, marca - inicio);
        if (valor < Valores.size()) texto += Valores[valor++];
        inicio = marca + 2;
    }
    return texto + Modelo.substr(inicio);
}

std::string TDFeWebService::DataHoraLog(TDateTime DataHora) {
    return DataHora == 0 ? "" : FormatarDataHoraBR(DataHora);
}

std::string TDFeWebService::TextoLogEvento(const std::string& Versao, const std::string& TpAmb,
                                           const std::string& VerAplic, int CStat, const std::string& XMotivo,
                                           bool ComRegistro, TDateTime DhRegEvento) {
    std::string modelo =
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\n";
    std::vector<std::string> valores = {Versao, TpAmb, VerAplic, std::to_string(CStat), XMotivo};
    if (ComRegistro) {
        modelo += "Recebimento: %s \r\n";
        valores.push_back(DataHoraLog(DhRegEvento));
    }
    return FormatarTextoLog(modelo, valores);
}
