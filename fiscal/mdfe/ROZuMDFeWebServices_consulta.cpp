// The consult of one MDF-e: its reply applied to the loaded manifest and its events written to files.

#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include "fiscal/dfe/EventosConsultados.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/pmdfeConsSitMDFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

// Left without the closing bracket so that it also matches a start tag carrying attributes.
constexpr const char* InicioEvento = "<procEventoMDFe";
// Counted as a successful consult alongside the processed and cancelled statuses.
constexpr int Encerrado = 132;

}  // namespace

TMDFeConsulta::TMDFeConsulta(TROZuMDFe& AOwner, TManifestos& AManifestos)
    : TConsultaProtocoloDFe(AOwner, servicos::Consulta), FManifestos(AManifestos) {
    TMDFeConsulta::Clear();
}

TMDFeConsulta::~TMDFeConsulta() = default;

// Drops what the previous consult left behind: the combined text, the protocol and the events,
// besides the state shared with other consults.
void TMDFeConsulta::Clear() {
    TMDFeWebService::Clear();
    LimparConsulta();
    FRetMDFeDFe.clear();
    FprotMDFe = TProcMDFe();
    FprocEventoMDFe.Clear();
}

void TMDFeConsulta::SetMDFeChave(const std::string& Valor) { DefinirChave<EROZuMDFeException>(Valor); }

// The key names the state; the environment is the first loaded manifest's.
void TMDFeConsulta::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    // Must precede the address lookup and MontarCUFSoap, which both use FcUF. A key starting with
    // 35 is sent to the service for São Paulo, whatever state is configured.
    FcUF = CodigoUFDaChave(FChave);
    // With no manifest loaded, FTpAmb keeps the value it already had.
    if (!FManifestos.Empty()) FTpAmb = FManifestos.Items(0).MDFe.Ide.tpAmb;
    // The layout version asked for is the configured one, even when a manifest is loaded.
    double versao = VersaoMDFeToDbl(FPConfiguracoesMDFe.Geral().VersaoDF);
    FPROZuMDFe.TROZuDFe::LerServicoDeParams(FPROZuMDFe.GetNomeModeloDFe(), CUFToSiglaUF(FcUF), FTpAmb,
                                            LayOutMDFeToServico(Layout), versao, URL);
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

// Replaces the configured state in the SOAP header with the key's, so DefinirURL has to run first.
std::string TMDFeConsulta::MontarCUFSoap() { return "<cUF>" + std::to_string(FcUF) + "</cUF>"; }

void TMDFeConsulta::DefinirDadosMsg() {
    TConsSitMDFe pedido;
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FTpAmb;
    pedido.chMDFe = FChave;
    // Comes from DefinirURL, so the request body and the header's versaoDados carry the same
    // version.
    pedido.Versao = VersaoServico;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

bool TMDFeConsulta::TratarResposta() {
    LerRetornoDoServico();
    TRetConsSitMDFe retorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    // Checked before LerResposta so that a reply that could not be read does not reach the result
    // fields.
    ExigirRetornoLido(retorno.ErroLeitura);
    LerResposta(retorno);

    const bool resultado =
        TROZuMDFe::cStatProcessado(FcStat) || TROZuMDFe::cStatCancelado(FcStat) || FcStat == Encerrado;
    if (resultado) {
        // With manifests loaded, only the first whose key matches is updated. If none matches,
        // nothing is applied or saved, yet the result is still true. Events are saved directly
        // only when the list is empty; otherwise AtualizarManifesto decides.
        if (!FManifestos.Empty()) {
            for (Manifesto& documento : FManifestos)
                if (documento.NumID() == FChave) {
                    AtualizarManifesto(documento, retorno);
                    break;
                }
        } else if (ExtrairEventos && FPConfiguracoesMDFe.Arquivos().Salvar) {
            SalvarEventos();
        }
    }
    // Set last: an exception while applying the reply, such as a digest mismatch, skips it.
    FRespondida = true;
    return resultado;
}

void TMDFeConsulta::LerResposta(const TRetConsSitMDFe& Retorno) {
    LerStatusConsulta(Retorno);

    const TProcMDFe& protocolo = Retorno.protMDFe;
    // Copied value by value from the reply, which is a local of TratarResposta and is gone when
    // that returns.
    FprotMDFe.PathMDFe = protocolo.PathMDFe;
    FprotMDFe.PathRetConsReciMDFe = protocolo.PathRetConsReciMDFe;
    FprotMDFe.PathRetConsSitMDFe = protocolo.PathRetConsSitMDFe;
    FprotMDFe.tpAmb = protocolo.tpAmb;
    FprotMDFe.verAplic = protocolo.verAplic;
    FprotMDFe.chMDFe = protocolo.chMDFe;
    FprotMDFe.dhRecbto = protocolo.dhRecbto;
    FprotMDFe.nProt = protocolo.nProt;
    FprotMDFe.digVal = protocolo.digVal;
    FprotMDFe.cStat = protocolo.cStat;
    FprotMDFe.xMotivo = protocolo.xMotivo;

    // A closing is as final as a cancellation.
    FprocEventoMDFe = Retorno.procEventoMDFe;
    // The first function tells the shared code where an event keeps its data, the second which
    // event types settle the manifest's situation. The events are copied beforehand because this
    // call works on the copy, as SalvarEventos does later.
    LerSituacaoConsulta(
        FprocEventoMDFe, [](const TRetEventoMDFeCollectionItem& E) -> const auto& { return E.RetEventoMDFe.retEvento; },
        [](TpcnTpEvento Tipo) { return Tipo == teCancelamento || Tipo == teEncerramento; }, protocolo, false);
}

// Relies on LerResposta having run: the receipt date, protocol number, version and events come
// from members, not from Retorno.
void TMDFeConsulta::AtualizarManifesto(Manifesto& Documento, const TRetConsSitMDFe& Retorno) {
    const TProcMDFe& protocolo = Retorno.protMDFe;
    // Without protocol XML there is nothing to join, and a cancelled manifest keeps its text and
    // protocol data; in both cases only cStat is taken over below.
    const bool atualizar = !Retorno.XMLprotMDFe.empty() && !TROZuMDFe::cStatCancelado(Retorno.cStat);

    // Compared only when both sides have a digest, and before any field changes, so a mismatch
    // leaves the manifest as it was.
    const std::string& digest = Documento.MDFe.signature.DigestValue;
    if (FPConfiguracoesMDFe.Geral().ValidarDigest && !protocolo.digVal.empty() && !digest.empty() &&
        !SameText(protocolo.digVal, digest))
        throw EROZuMDFeException("DigestValue do documento " + Documento.NumID() + " não confere.");

    TProcMDFe& registro = Documento.MDFe.procMDFe;
    registro.cStat = Retorno.cStat;
    if (!atualizar) return;

    registro.tpAmb = Retorno.tpAmb;
    registro.verAplic = Retorno.verAplic;
    registro.chMDFe = Retorno.chMDFe;
    registro.dhRecbto = FDhRecbto;
    registro.nProt = FProtocolo;
    registro.digVal = protocolo.digVal;
    registro.xMotivo = Retorno.xMotivo;

    // Has to come before the combined text below, which reads the content of mdfeProc out of the
    // XMLOriginal built here.
    GerarProcessado(Documento, Documento.XMLOriginal(), Retorno.XMLprotMDFe, true);

    FRetMDFeDFe.clear();
    const std::string eventos = TextoDosEventos();
    // Without events FRetMDFeDFe stays empty, and that later means no "-MDFeDFe.xml" file.
    if (!eventos.empty())
        FRetMDFeDFe = "<MDFeDFe><procMDFe versao=\"" + Fversao + "\">" +
                      LerConteudoTag(Documento.XMLOriginal(), "mdfeProc") + "</procMDFe><procEventoMDFe versao=\"" +
                      Fversao + "\">" + eventos + "</procEventoMDFe></MDFeDFe>";

    TArquivosConfMDFe& arquivos = FPConfiguracoesMDFe.Arquivos();
    // Affects files only: the manifest and FRetMDFeDFe are already updated in memory by this
    // point.
    if (!arquivos.Salvar || (arquivos.SalvarApenasMDFeProcessados && !Documento.Processado())) return;
    const TMDFe& mdfe = Documento.MDFe;
    if (!FRetMDFeDFe.empty()) {
        // The issue date is passed only when EmissaoPathMDFe is on; otherwise 0 goes in its place.
        const std::string pasta =
            arquivos.GetPathMDFe(arquivos.EmissaoPathMDFe ? mdfe.Ide.dhEmi : 0, mdfe.emit.CNPJCPF, mdfe.emit.IE);
        FPDFeOwner.Gravar(FChave + "-MDFeDFe.xml", FRetMDFeDFe, pasta);
    }
    SalvarMDFeProcessado(Documento);
    if (ExtrairEventos) SalvarEventos();
}

std::string TMDFeConsulta::TextoDosEventos() const {
    // Takes the events as one raw piece, from the first start tag up to the closing root tag. With
    // the first event at 500 and the root closing at 1800, 1300 characters are returned; without a
    // closing tag, everything from 500 on.
    const size_t inicio = RetWS.find(InicioEvento);
    if (inicio == std::string::npos) return "";
    const size_t fim = RetWS.find("</retConsSitMDFe", inicio);
    return RetWS.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
}

void TMDFeConsulta::SalvarEventos() {
    TArquivosConfMDFe& arquivos = FPConfiguracoesMDFe.Arquivos();
    // Chooses the folder per event from its type and CNPJ, so the events of one reply can end up
    // in different folders.
    const auto pasta = [&arquivos](const std::string& Tipo, const std::string& CNPJ) {
        bool ok = false;
        return arquivos.GetPathEvento(StrToTpEventoMDFe(ok, Tipo), CNPJ);
    };
    for (TRetEventoMDFeCollectionItem& item : FprocEventoMDFe)
        GravarEventoConsultado(FPDFeOwner, item.RetEventoMDFe.XML, NAME_SPACE_MDFE, "-procEventoMDFe.xml", true, pasta);
}

std::string TMDFeConsulta::MontarTextoLog() { return TextoLogConsulta(DataHoraLog(FDhRecbto), FprotMDFe.digVal); }

// The consult's files are named after the key, unlike the clock-based names of the query for
// manifests not closed.
std::string TMDFeConsulta::MontarPrefixoArquivo() { return Trim(FChave); }

}  // namespace mdfe
