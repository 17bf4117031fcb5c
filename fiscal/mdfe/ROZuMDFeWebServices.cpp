/*
 * Drives a SOAP call to the MDF-e authority from a row of service names and gathers a component's
 * service objects behind a few high-level calls. The row held in FServico supplies the layout that
 * finds the address, the action and the reply element, so switching rows redirects the steps that
 * follow. Services that carry manifests also pick address and version from the loaded list, and
 * write returned protocols back into its documents, in memory and on disk. Sending links two
 * objects: the reception yields a receipt, which the polling object then needs.
 */
#include "fiscal/mdfe/ROZuMDFeWebServices.h"

#include <filesystem>

#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_distribuicao.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_envio.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_evento.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

// Clear is called with its class name because virtual dispatch does not reach a derived class
// during construction; a derived service has to run its own Clear in its own constructor.
TMDFeWebService::TMDFeWebService(TROZuMDFe& AOwner, const TServicoMDFe& AServico)
    : TDFeWebService(AOwner), FPROZuMDFe(AOwner), FPConfiguracoesMDFe(AOwner.Configuracoes()), FServico(&AServico) {
    HeaderElement = "mdfeCabecMsg";
    BodyElement = "mdfeDadosMsg";
    TMDFeWebService::Clear();
}

void TMDFeWebService::Clear() {
    TDFeWebService::Clear();
    // Applies the row selected last, which is not necessarily the constructor's: after UsarServico
    // has switched rows, Clear keeps the switched one.
    UsarServico(*FServico);
    FPDFeOwner.SSL().UseCertificateHTTP = true;
}

void TMDFeWebService::UsarServico(const TServicoMDFe& AServico) {
    FServico = &AServico;
    FStatus = AServico.Status;
    Layout = AServico.Layout;
    ArqEnv = AServico.ArqEnv;
    ArqResp = AServico.ArqResp;
}

void TMDFeWebService::PrepararServico() {
    TDFeWebService::PrepararServico();
    // From here until EncerrarServico the component reports this service's status.
    FPROZuMDFe.SetStatus(FStatus);
}

void TMDFeWebService::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    // The lookup fills versao, so it is formatted only afterwards; 3.0 becomes "3.00".
    double versao = 0;
    FPROZuMDFe.LerServicoDeParams(Layout, versao, URL);
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

void TMDFeWebService::DefinirServicoEAction() {
    // SoapAction is built on Servico, so the order matters. For the status row the action is the
    // namespace followed by "MDFeStatusServico/mdfeStatusServicoMDF".
    Servico = ObterNameSpaceWSDL() + FServico->Servico;
    SoapAction = Servico + FServico->Operacao;
}

void TMDFeWebService::EncerrarServico() { FPROZuMDFe.SetStatus(stMDFeIdle); }

std::string TMDFeWebService::GerarVersaoDadosSoap() {
    // Normally DefinirURL has already set the version; the configured one is looked up only when
    // it is still empty, and is then kept for later steps.
    if (VersaoServico.empty()) VersaoServico = FPROZuMDFe.LerVersaoDeParams(Layout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

void TMDFeWebService::LerRetornoDoServico() { LerRetorno(FServico->Retorno); }

// --- Shared steps ---

TVersaoMDFe TMDFeWebService::VersaoDosManifestos(const TManifestos& Manifestos) const {
    if (!Manifestos.Empty()) {
        bool ok = false;
        // A version number the conversion does not recognise leaves ok false and falls through to
        // the configured version, as an empty list does.
        const TVersaoMDFe versao = DblToVersaoMDFe(ok, Manifestos.Items(0).MDFe.infMDFe.versao);
        if (ok) return versao;
    }
    return FPConfiguracoesMDFe.Geral().VersaoDF;
}

void TMDFeWebService::DefinirURLDosManifestos(const TManifestos& Manifestos) {
    const TWebServicesConf& ws = FPConfiguracoesMDFe.WebServices();
    // Each manifest is checked, although state and version are then taken from the first alone.
    // The check comes before URL and VersaoServico are cleared, so a mismatch leaves both
    // untouched.
    for (const Manifesto& documento : Manifestos)
        if (documento.MDFe.Ide.tpAmb != ws.Ambiente)
            throw EROZuMDFeException(
                "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                "(Configuracoes.WebServices.Ambiente)");
    const int cUF = Manifestos.Empty() ? ws.UFCodigo() : Manifestos.Items(0).MDFe.Ide.cUF;
    VersaoServico.clear();
    URL.clear();
    double versao = VersaoMDFeToDbl(VersaoDosManifestos(Manifestos));
    // The qualified call selects the base component's lookup, which takes state and environment as
    // arguments; the overload used in DefinirURL works from the layout alone.
    FPROZuMDFe.TROZuDFe::LerServicoDeParams(FPROZuMDFe.GetNomeModeloDFe(), CUFToSiglaUF(cUF), ws.Ambiente,
                                            LayOutMDFeToServico(Layout), versao, URL);
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

Manifesto* TMDFeWebService::ManifestoDaChave(TManifestos& Manifestos, const std::string& Chave) {
    const std::string caracteres = CaracteresDaChave(Chave);
    // Without this guard an empty key would match a manifest whose own NumID is empty.
    if (caracteres.empty()) return nullptr;
    for (Manifesto& documento : Manifestos)
        if (documento.NumID() == caracteres) return &documento;
    return nullptr;
}

void TMDFeWebService::AplicarProtocolo(Manifesto& Documento, const TProtDFeCollectionItem& Protocolo,
                                       bool GerarProcessado, bool OpcoesConfiguradas) {
    // Runs before procMDFe is touched, so a mismatch leaves the manifest as it was. A protocol
    // without digVal is not compared.
    if (FPConfiguracoesMDFe.Geral().ValidarDigest && !Protocolo.digVal.empty() &&
        Protocolo.digVal != Documento.MDFe.signature.DigestValue)
        throw EROZuMDFeException("DigestValue do documento " + Documento.NumID() + " não confere.");

    TProcMDFe& proc = Documento.MDFe.procMDFe;
    proc.tpAmb = Protocolo.tpAmb;
    proc.verAplic = Protocolo.verAplic;
    proc.chMDFe = Protocolo.chDFe;
    proc.dhRecbto = Protocolo.dhRecbto;
    proc.nProt = Protocolo.nProt;
    proc.digVal = Protocolo.digVal;
    proc.cStat = Protocolo.cStat;
    proc.xMotivo = Protocolo.xMotivo;
    if (!GerarProcessado) return;
    // The parameter GerarProcessado hides the method of the same name, hence this->. The join
    // replaces XMLOriginal, so saving must come after it.
    this->GerarProcessado(Documento, Documento.XMLAssinado(), Protocolo.XMLprotDFe, OpcoesConfiguradas);
    SalvarMDFeProcessado(Documento);
}

void TMDFeWebService::GerarProcessado(Manifesto& Documento, const std::string& Texto, const std::string& XMLprot,
                                      bool OpcoesConfiguradas) {
    TProcMDFe processado;
    if (OpcoesConfiguradas) ConfigurarOpcoesGerador(processado.Gerador.Opcoes);
    // The manifest is nested inside another element, and XML allows a declaration only at the very
    // start of a document.
    processado.XML_MDFe = RetirarDeclaracaoXML(Texto);
    processado.XML_Prot = XMLprot;
    processado.Versao = VersaoServico;
    // A failed join would leave no document text at all: the text held stays.
    if (!processado.GerarXML())
        throw EROZuMDFeException("Falha ao gerar o MDF-e processado " + Documento.NumID() + ":\r\n" +
                                 processado.Gerador.ListaDeAlertas.Text());
    Documento.SetXMLOriginal(processado.Gerador.ArquivoFormatoXML);
}

void TMDFeWebService::SalvarMDFeProcessado(Manifesto& Documento) {
    const TArquivosConfMDFe& arquivos = FPConfiguracoesMDFe.Arquivos();
    if (!arquivos.Salvar || (arquivos.SalvarApenasMDFeProcessados && !Documento.Processado())) return;
    // A file that holds other manifests besides this one keeps them: the processed document goes under its own
    // name.
    std::string gravado;
    // gravado stays empty unless the source file is overwritten here.
    if (!Documento.NomeArq.empty() && std::filesystem::is_regular_file(Documento.NomeArq) &&
        !Documento.ArquivoComOutrosDocumentos()) {
        FPDFeOwner.Gravar(Documento.NomeArq, Documento.XMLOriginal());
        gravado = Documento.NomeArq;
    }
    // Avoids writing one file twice. A manifest loaded from its standard name is written once; one
    // loaded from elsewhere is written to its source file and again under the standard name.
    if (Documento.CalcularNomeArquivoCompleto() != gravado) Documento.GravarXML();
}

// --- The set ---

TWebServices::TWebServices(TROZuMDFe& AOwner)
    : FOwner(AOwner),
      FStatusServico(AOwner),
      FEnviar(std::make_unique<TMDFeRecepcao>(AOwner, AOwner.Manifestos())),
      FRetorno(std::make_unique<TMDFeRetRecepcao>(AOwner, AOwner.Manifestos())),
      FRecibo(std::make_unique<TMDFeRecibo>(AOwner, AOwner.Manifestos())),
      FConsulta(std::make_unique<TMDFeConsulta>(AOwner, AOwner.Manifestos())),
      FConsMDFeNaoEnc(AOwner),
      FEnvEvento(std::make_unique<TMDFeEnvEvento>(AOwner, AOwner.EventoMDFe())),
      FEnvioWebService(std::make_unique<TMDFeEnvioWebService>(AOwner)),
      FDistribuicaoDFe(std::make_unique<TDistribuicaoDFe>(AOwner)) {}

// Defined here because the header only forward-declares most service classes, and unique_ptr needs
// the complete types to delete them.
TWebServices::~TWebServices() = default;

bool TWebServices::Envia(int64_t ALote, bool ASincrono) { return Envia(std::to_string(ALote), ASincrono); }

bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
    // Both objects are cleared, even for a synchronous send, so that results of an earlier polling
    // do not survive into this one. Batch number and mode are set afterwards so the clearing
    // cannot undo them.
    FEnviar->Clear();
    FRetorno->Clear();
    FEnviar->SetLote(ALote);
    FEnviar->Sincrono = ASincrono;
    if (!FEnviar->Executar()) {
        // A refusal the log hook handled ends the send here: there is nothing to poll.
        FOwner.GerarException(FEnviar->Msg);
        return false;
    }
    // The synchronous reply carries the protocol, applied during the reception.
    if (ASincrono) return true;

    // The receipt exists only once the reception has succeeded, and it is the sole link between
    // the two calls.
    FRetorno->SetRecibo(FEnviar->Recibo());
    if (FRetorno->Executar()) return true;
    // GerarException returns only when the log hook handled the failure; otherwise it raises and
    // the false below is not reached.
    FOwner.GerarException(FRetorno->Msg);
    return false;
}

bool TWebServices::ConsultaMDFeNaoEnc(const std::string& ACNPJCPF) {
    // The number stays in the service object after the call, since its Clear does not empty it.
    FConsMDFeNaoEnc.CNPJCPF = ACNPJCPF;
    if (FConsMDFeNaoEnc.Executar()) return true;
    FOwner.GerarException(FConsMDFeNaoEnc.Msg);
    return false;
}

}  // namespace mdfe
