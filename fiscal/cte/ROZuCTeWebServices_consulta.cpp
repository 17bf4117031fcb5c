// The protocol query of one CT-e: its reply applied to the loaded document and its events written to files.

#include "fiscal/cte/ROZuCTeWebServices_consulta.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteConsSitCTe.h"
#include "fiscal/dfe/EventosConsultados.h"
#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Sends the situation query for the CT-e whose key is in FChave and applies the answer to the
// loaded documents. DefinirURL settles FAmbiente, which DefinirDadosMsg then writes into the
// request, so the address has to be resolved first. TratarResposta parses the reply, and
// LerResposta copies it into the members before AtualizarDocumento and SalvarEventos run, because
// both work from those members. The document and its event files are touched only for a processed
// or cancelled status.
constexpr const char* InicioEvento = "<procEventoCTe";

}  // namespace

TCTeConsulta::TCTeConsulta(TROZuCTe& AOwner, TConhecimentos& AConhecimentos)
    : TConsultaProtocoloDFe(AOwner), FConhecimentos(AConhecimentos) {
    TCTeConsulta::Clear();
}

TCTeConsulta::~TCTeConsulta() = default;

void TCTeConsulta::Clear() {
    // The base is cleared first, so the status, layout and file names set below are the ones that
    // remain.
    TCTeWebService::Clear();
    Status = stCTeConsulta;
    Layout = LayCTeConsulta;
    ArqEnv = "ped-sit";
    ArqResp = "sit";
    LimparConsulta();
    FRetCTeDFe.clear();
    FprotCTe = TProcCTe();
    FretCancCTe = TRetCancCTe();
    FprocEventoCTe.Clear();
}

void TCTeConsulta::SetCTeChave(const std::string& Valor) { DefinirChave<EROZuCTeException>(Valor); }

// The key names model and state; the environment is the first loaded document's, and no mismatch is checked.
void TCTeConsulta::DefinirURL() {
    // The null document makes the key the source of the location. The environment chosen here is
    // kept in FAmbiente so that the address and the request's tpAmb agree.
    TLocalServicoCTe local = LocalDoDocumento(nullptr, FChave);
    if (!FConhecimentos.Empty()) local.Ambiente = FConhecimentos.Items(0).CTe.ide.tpAmb;
    FAmbiente = local.Ambiente;
    Layout = LayCTeConsulta;
    DefinirURLDoLocal(local);
}

void TCTeConsulta::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "CteConsulta";
    SoapAction = Servico + "/cteConsultaCT";
}

// A key that begins with 35 gives <cUF>35</cUF>, whatever state is configured.
std::string TCTeConsulta::MontarCUFSoap() { return "<cUF>" + std::to_string(CodigoUFDaChave(FChave)) + "</cUF>"; }

void TCTeConsulta::DefinirDadosMsg() {
    TConsSitCTe pedido;
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FAmbiente;
    pedido.chCTe = FChave;
    pedido.Versao = VersaoServico;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

// Reads the reply into the members first and only then decides whether a loaded document or event
// files change. The result depends on the status alone, so it is true even when no loaded document
// has the key.
bool TCTeConsulta::TratarResposta() {
    LerRetorno("cteConsultaCTResult");
    TRetConsSitCTe retorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    ExigirRetornoLido(retorno.ErroLeitura);
    LerResposta(retorno);

    const bool resultado = TROZuCTe::cStatProcessado(FcStat) || TROZuCTe::cStatCancelado(FcStat);
    if (resultado) {
        // With documents loaded, events are written only if one of them has the key. With an empty
        // list there is nothing to update, so the events are written on their own, provided Salvar
        // is on and the raw reply contains one.
        if (!FConhecimentos.Empty()) {
            if (Conhecimento* documento = DocumentoDaChave(FConhecimentos, FChave)) {
                AtualizarDocumento(*documento, retorno);
                if (ExtrairEventos) SalvarEventos();
            }
        } else if (ExtrairEventos && FPConfiguracoesCTe.Arquivos().Salvar &&
                   RetWS.find(InicioEvento) != std::string::npos) {
            SalvarEventos();
        }
    }
    // Reached for a refused status too, but not when reading the reply raised an exception.
    FRespondida = true;
    return resultado;
}

void TCTeConsulta::LerResposta(const TRetConsSitCTe& Retorno) {
    LerStatusConsulta(Retorno);

    bool cancelado = false;
    // A status above zero means the reply brought a cancellation group. Its protocol and time then
    // replace the authorization's, and AtualizarDocumento later hands them to the document.
    if (Retorno.retCancCTe.cStat > 0) {
        FretCancCTe = Retorno.retCancCTe;
        cancelado = true;
        FProtocolo = FretCancCTe.nProt;
        FDhRecbto = FretCancCTe.dhRecbto;
    }

    // The protocol's Id is not among these copies; AtualizarDocumento takes it from the reply
    // itself.
    const TProcCTe& protocolo = Retorno.protCTe;
    FprotCTe.PathCTe = protocolo.PathCTe;
    FprotCTe.PathRetConsReciCTe = protocolo.PathRetConsReciCTe;
    FprotCTe.PathRetConsSitCTe = protocolo.PathRetConsSitCTe;
    FprotCTe.tpAmb = protocolo.tpAmb;
    FprotCTe.verAplic = protocolo.verAplic;
    FprotCTe.chCTe = protocolo.chCTe;
    FprotCTe.dhRecbto = protocolo.dhRecbto;
    FprotCTe.nProt = protocolo.nProt;
    FprotCTe.digVal = protocolo.digVal;
    FprotCTe.cStat = protocolo.cStat;
    FprotCTe.xMotivo = protocolo.xMotivo;

    FprocEventoCTe = Retorno.procEventoCTe;
    // The lambdas let the shared base read CT-e events without knowing their types; only
    // teCancelamento counts as a cancellation.
    LerSituacaoConsulta(
        FprocEventoCTe, [](const TRetEventoCTeCollectionItem& E) -> const auto& { return E.RetEventoCTe.retEvento; },
        [](TpcnTpEvento Tipo) { return Tipo == teCancelamento; }, protocolo, cancelado);
}

// A protocol that is itself a cancelled one carries no authorization to join; the authority of state 51 answers
// a cancelled CT-e with such a reply, so there its status alone decides.
void TCTeConsulta::AtualizarDocumento(Conhecimento& Documento, const TRetConsSitCTe& Retorno) {
    const TProcCTe& protocolo = Retorno.protCTe;
    // A protocol with status 100 and its XML updates the document. A protocol with status 101 does
    // not, unless the reply comes from state 51 with status 101, which passes even without
    // protocol XML.
    const bool atualizar = (!Retorno.XMLprotCTe.empty() && !TROZuCTe::cStatCancelado(protocolo.cStat)) ||
                           (Retorno.cUF == 51 && Retorno.cStat == 101);
    if (!atualizar) {
        ConferirDigest(Documento, protocolo.digVal, TConferenciaDigest::SemCaixa);
        Documento.CTe.procCTe.cStat = protocolo.cStat;
        return;
    }

    // A cancelled CT-e carries the cancellation's protocol and time.
    TProtDFeCollectionItem recebido;
    recebido.tpAmb = Retorno.tpAmb;
    recebido.verAplic = Retorno.verAplic;
    recebido.chDFe = Retorno.chCTe;
    recebido.dhRecbto = FDhRecbto;
    recebido.nProt = FProtocolo;
    recebido.digVal = protocolo.digVal;
    recebido.cStat = protocolo.cStat;
    recebido.xMotivo = protocolo.xMotivo;
    recebido.XMLprotDFe = Retorno.XMLprotCTe;
    AplicarProtocolo(Documento, recebido, true, false, TConferenciaDigest::SemCaixa);
    // The generic item built above is given no Id, so it is set separately once the protocol is
    // applied.
    Documento.CTe.procCTe.Id = protocolo.Id;

    FRetCTeDFe.clear();
    const size_t eventos = RetWS.find(InicioEvento);
    if (eventos == std::string::npos) return;
    // The slice runs from the first event to the closing tag and so takes all events together. If
    // the closing tag is absent, substr stops at the end of the text.
    const size_t fimEventos = RetWS.find("</retConsSitCTe", eventos);
    const std::string processado =
        LerConteudoPrimeiraTag({"cteProc", "cteOSProc", "GTVeProc"}, Documento.XMLOriginal());
    FRetCTeDFe = "<CTeDFe><procCTe versao=\"" + Fversao + "\">" + processado + "</procCTe><procEventoCTe versao=\"" +
                 Fversao + "\">" + RetWS.substr(eventos, fimEventos - eventos) + "</procEventoCTe></CTeDFe>";
    if (SalvaArquivosDoCTe(Documento)) SalvarCTeDFe(Documento);
}

void TCTeConsulta::SalvarCTeDFe(const Conhecimento& Documento) {
    TArquivosConfCTe& arquivos = FPConfiguracoesCTe.Arquivos();
    const TCTe& cte = Documento.CTe;
    // The emission date selects the folder only when EmissaoPathCTe is on; otherwise 0 is passed.
    const std::string pasta =
        arquivos.GetPathCTe(arquivos.EmissaoPathCTe ? cte.ide.dhEmi : 0, cte.emit.CNPJ, cte.emit.IE);
    FPDFeOwner.Gravar(FChave + "-CTeDFe.xml", FRetCTeDFe, pasta);
}

void TCTeConsulta::SalvarEventos() {
    TArquivosConfCTe& arquivos = FPConfiguracoesCTe.Arquivos();
    const auto pasta = [&arquivos](const std::string& Tipo, const std::string& CNPJ) {
        bool ok = false;
        return arquivos.GetPathEvento(StrToTpEventoCTe(ok, Tipo), CNPJ);
    };
    // Items are taken by reference because writing can replace their XML. Salvar is passed along,
    // since this loop also runs with it off when a loaded document matched.
    for (TRetEventoCTeCollectionItem& item : FprocEventoCTe)
        GravarEventoConsultado(FPDFeOwner, item.RetEventoCTe.XML, NAME_SPACE_CTE, "-procEventoCTe.xml", arquivos.Salvar,
                               pasta);
}

std::string TCTeConsulta::MontarTextoLog() { return TextoLogConsulta(FormatarDataHoraBR(FDhRecbto), FprotCTe.digVal); }

std::string TCTeConsulta::MontarPrefixoArquivo() { return Trim(FChave); }

}  // namespace cte
