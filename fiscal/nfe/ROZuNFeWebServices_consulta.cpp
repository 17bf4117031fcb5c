// The protocol query of one NF-e: its reply applied to the loaded NF-e and its events written to files.

#include "fiscal/nfe/ROZuNFeWebServices_consulta.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include <algorithm>

#include "fiscal/dfe/EventosConsultados.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/pcnConsSitNFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

// Both markers stop before the ">", so a start tag with attributes such as versao still matches.
constexpr const char* InicioEvento = "<procEventoNFe";
constexpr const char* FimEvento = "</procEventoNFe";

// Passed to LerSituacaoConsulta as the test for events that cancel the NF-e; a cancellation by
// substitution counts like a plain one.
bool Cancelamento(TpcnTpEvento Tipo) { return Tipo == teCancelamento || Tipo == teCancSubst; }

}  // namespace

TNFeConsulta::TNFeConsulta(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TConsultaProtocoloDFe(AOwner, ANotasFiscais, LayNfeConsulta, LayNfeConsulta) {
    TNFeConsulta::Clear();
}

TNFeConsulta::~TNFeConsulta() = default;

// The base's Clear comes first because it sets the status to stIdle, which would otherwise
// overwrite stNFeConsulta.
void TNFeConsulta::Clear() {
    TNFeWebService::Clear();
    FStatus = stNFeConsulta;
    FLayout = LayNfeConsulta;
    ArqEnv = "ped-sit";
    ArqResp = "sit";
    LimparConsulta();
    FRetNFeDFe.clear();
    FprotNFe.Assign(TProcNFe());
    FretCancNFe = TRetCancNFe();
    FprocEventoNFe.Clear();
}

void TNFeConsulta::SetNFeChave(const std::string& Valor) { DefinirChave<EROZuNFeException>(Valor); }

// The key names model and state; the environment is the first loaded NF-e's, and no mismatch is checked.
void TNFeConsulta::DefinirURL() {
    // Kept in a field because DefinirDadosMsg writes the same value into tpAmb: address and
    // request must name one environment, so this has to run before the request is built.
    FAmbiente =
        FNotasFiscais.Empty() ? FPConfiguracoesNFe.WebServices().Ambiente : FNotasFiscais.Items(0).NFe.Ide.tpAmb;
    FLayout = LayNfeConsulta;
    // A key that starts with 35 and carries model 65 is asked at the NFC-e address of SP, whatever
    // model and state are configured; under a contingency form only the place changes.
    DefinirURLNoLocal(ModeloDFDaChave(FChave), LocalDoServico(CodigoUFDaChave(FChave)), FAmbiente,
                      VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF));
}

void TNFeConsulta::DefinirServicoEAction() {
    const std::string wsdl = ObterNameSpaceWSDL();
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    if (VersaoDF() != ve400) {
        // Bahia kept the first name of the service for the NF-e of layout 3.10 in normal emission.
        const bool bahia = FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe &&
                           VersaoDF() == ve310 && geral.FormaEmissao == teNormal;
        // Before 4.00 the names built here replace whatever the services table gave, and the
        // action equals the service namespace.
        Servico = wsdl + (bahia ? "NfeConsulta" : "NfeConsulta2");
        SoapAction = Servico;
        return;
    }
    // In 4.00 a name from the table wins. The action is derived from Servico, so this order lets a
    // service name from the table carry into the action too.
    if (Servico.empty()) Servico = wsdl + "NFeConsultaProtocolo4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeConsultaNF";
}

std::string TNFeConsulta::MontarCUFSoap() { return "<cUF>" + std::to_string(CodigoUFDaChave(FChave)) + "</cUF>"; }

void TNFeConsulta::DefinirDadosMsg() {
    TConsSitNFe pedido;
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FAmbiente;
    pedido.chNFe = FChave;
    // Set by DefinirURL from the address lookup, so the request states the version of the service
    // it goes to.
    pedido.Versao = VersaoServico;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

bool TNFeConsulta::TratarResposta() {
    // The result element is named differently across the service versions, hence three candidates.
    // RetWS, parsed next, is also what TextoEventos later cuts the events from.
    LerRetorno({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"});
    TRetConsSitNFe retorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    // Checked before any value is copied, so a reply that cannot be read does not reach the
    // invoice.
    ExigirRetornoLido(retorno.ErroLeitura);
    LerResposta(retorno);

    const bool resultado = TROZuNFe::CstatProcessado(FcStat) || TROZuNFe::CstatCancelada(FcStat);
    if (resultado) {
        // The events-only branch belongs to an empty list. With invoices loaded but none of this
        // key, nothing is updated and no event file is written.
        if (!FNotasFiscais.Empty()) {
            if (NotaFiscal* nota = NotaDaChave(FChave)) AtualizarNota(*nota, retorno);
        } else if (ExtrairEventos && FPConfiguracoesNFe.Arquivos().Salvar && !TextoEventos().empty()) {
            SalvarEventos();
        }
    }
    // Set last, so an exception raised while the reply is read or applied leaves it unset.
    FRespondida = true;
    return resultado;
}

void TNFeConsulta::LerResposta(const TRetConsSitNFe& Retorno) {
    LerStatusConsulta(Retorno);

    bool cancelado = false;
    // A status above zero shows that the reply carried an old-style cancellation; its protocol and
    // time then replace those taken by LerStatusConsulta, which is why that call comes first.
    if (Retorno.retCancNFe.cStat > 0) {
        FretCancNFe = Retorno.retCancNFe;
        cancelado = true;
        FProtocolo = FretCancNFe.nProt;
        FDhRecbto = FretCancNFe.dhRecbto;
    }

    FprotNFe.Assign(Retorno.protNFe);
    FprocEventoNFe = Retorno.procEventoNFe;
    // Receives the events through an accessor that returns a reference, so none is copied, and is
    // told by cancelado whether a cancellation was already found above.
    LerSituacaoConsulta(
        FprocEventoNFe, [](const TRetEventoNFeCollectionItem& E) -> const auto& { return E.RetEventoNFe.retEvento; },
        Cancelamento, FprotNFe, cancelado);
}

// Applies the reply to one loaded invoice in a fixed order: decide, check the digest, change the
// invoice, build the combined document, then write files. The combined document reads the
// invoice's XML, so it must follow the protocol step.
void TNFeConsulta::AtualizarNota(NotaFiscal& Nota, const TRetConsSitNFe& Retorno) {
    const bool cancelada = TROZuNFe::CstatCancelada(FcStat);
    const bool atualizarCancelada = FPConfiguracoesNFe.Geral().AtualizarXMLCancelado;
    bool atualizar = !Retorno.XMLprotNFe.empty() && !(cancelada && !atualizarCancelada);
    // With status 101 and AtualizarXMLCancelado off, the line above gives false even if protNFe
    // came; a protocol of status 100 turns it true again, and the invoice then takes the
    // authorization protocol in the second branch.
    if (!atualizar && TROZuNFe::CstatProcessado(FprotNFe.cStat)) atualizar = true;

    ConferirDigest(Nota, FprotNFe.digVal, true);
    Nota.NFe.procNFe.cStat = FcStat;
    bool salva = false;  // by the protocol step

    if (atualizar && cancelada && atualizarCancelada) {
        // The cancellation becomes the NF-e's protocol.
        TProcNFe& proc = Nota.NFe.procNFe;
        proc.tpAmb = FTpAmb;
        proc.verAplic = FverAplic;
        proc.chNFe = Retorno.chNfe;
        // Time and protocol number are the ones LerResposta settled on, the cancellation's when
        // there is one, while digest and version still come from the authorization protocol.
        proc.dhRecbto = FDhRecbto;
        proc.nProt = FProtocolo;
        proc.digVal = FprotNFe.digVal;
        proc.cStat = FcStat;
        proc.xMotivo = FXMotivo;
        proc.Versao = FprotNFe.Versao;
        Nota.GerarXML();
    } else if (atualizar) {
        // AplicarProtocolo works on the protocol item type of the batch replies, so the values are
        // carried over field by field.
        TProtDFeCollectionItem recebido;
        recebido.Id = FprotNFe.Id;
        recebido.tpAmb = FprotNFe.tpAmb;
        recebido.verAplic = FprotNFe.verAplic;
        recebido.chDFe = FprotNFe.chNFe;
        recebido.dhRecbto = FprotNFe.dhRecbto;
        recebido.nProt = FprotNFe.nProt;
        recebido.digVal = FprotNFe.digVal;
        recebido.cStat = FprotNFe.cStat;
        recebido.xMotivo = FprotNFe.xMotivo;
        recebido.cMSg = FprotNFe.cMsg;
        recebido.xMsg = FprotNFe.xMsg;
        std::string protocolo = Retorno.XMLprotNFe;
        // Changes a copy to double quotes; the text in Retorno stays as received.
        std::replace(protocolo.begin(), protocolo.end(), '\'', '"');
        recebido.XMLprotDFe = protocolo;
        // Without the protocol's text there is nothing to join: the values alone are taken.
        AplicarProtocolo(Nota, recebido, !protocolo.empty(), false);
        salva = !protocolo.empty();
    }

    FRetNFeDFe.clear();
    const std::string eventos = TextoEventos();
    if (!eventos.empty()) {
        // Only the content of nfeProc is taken, since procNFe takes its place as the wrapper.
        const std::string processado = LerConteudoTag(Nota.XMLOriginal(), "nfeProc");
        FRetNFeDFe = std::string(DeclaracaoXMLUTF8) + "<NFeDFe><procNFe versao=\"" + Fversao + "\">" + processado +
                     "</procNFe><procEventoNFe versao=\"" + Fversao + "\">" + eventos + "</procEventoNFe></NFeDFe>";
    }

    TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
    // RetNFeDFe is already filled at this point, so callers can read it even when saving is off.
    // Without an update the event files are skipped too.
    if (!arquivos.Salvar || !atualizar) return;
    if (!FRetNFeDFe.empty()) {
        const TNFe& nfe = Nota.NFe;
        const std::string pasta = arquivos.GetPathNFe(arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : 0, nfe.Emit.CNPJCPF,
                                                      nfe.Emit.IE, nfe.Ide.modelo);
        FPDFeOwner.Gravar(DigitosDaChaveParaNome(FChave) + "-NFeDFe.xml", FRetNFeDFe, pasta);
    }
    // The cancellation branch never sets salva, so its regenerated XML is stored here; an invoice
    // joined with the protocol's text is not stored twice.
    if (!salva) SalvarNFeProcessada(Nota);
    if (ExtrairEventos) SalvarEventos();
}

std::string TNFeConsulta::TextoEventos() const {
    const size_t inicio = RetWS.find(InicioEvento);
    // The last event's end tag, blanks before its ">" included.
    const size_t fim = RetWS.rfind(FimEvento);
    const size_t depois = fim == std::string::npos ? fim : RetWS.find('>', fim);
    if (inicio == std::string::npos || depois == std::string::npos || fim < inicio) return "";
    // Runs from the first event's start to the last one's end, with everything between. A start at
    // 200 and a last end tag at 900 put the ">" at 915, so 716 characters are taken.
    return RetWS.substr(inicio, depois + 1 - inicio);
}

// Each file holds the reply's own procEventoNFe with the namespace it inherited declared on it, so it stands
// alone; only digits of its Id reach its name.
void TNFeConsulta::SalvarEventos() {
    TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
    const auto pasta = [&arquivos](const std::string& Tipo, const std::string& CNPJ) {
        bool ok = false;
        return arquivos.GetPathEvento(StrToTpEventoNFe(ok, Tipo), CNPJ);
    };
    // Iterated by non-const reference because the text written to the file is kept in the item's
    // XML.
    for (TRetEventoNFeCollectionItem& item : FprocEventoNFe)
        GravarEventoConsultado(FPDFeOwner, item.RetEventoNFe.XML, NAME_SPACE_NFE, "-procEventoNFe.xml", arquivos.Salvar,
                               pasta);
}

std::string TNFeConsulta::MontarTextoLog() { return TextoLogConsulta(DataHoraLog(FDhRecbto), FprotNFe.digVal); }

std::string TNFeConsulta::MontarPrefixoArquivo() { return DigitosDaChaveParaNome(FChave); }

}  // namespace nfe
