// The reception of CT-e events: one signed, checked request per queued event, and its processed form.

#include "fiscal/cte/ROZuCTeWebServices_evento.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/EventoEnviado.h"
#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Sends the queued events one at a time, each in its own signed request, and stores the
// authority's registration back in the queue. For each event DefinirURL picks address, layout and
// environment, DefinirDadosMsg builds, signs and validates the request, and TratarResposta matches
// the reply to the event. FIndice marks the event in progress, and DadosMsg has to keep its signed
// request until the processed text is joined from it. The table below decides layout, schema and
// detail element by kind of event.
constexpr const char* AtributosEnvelope =
    "=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

// Where each kind of event goes and how its detail is checked.
struct TEventoDoTipo {
    TpcnTpEvento Tipo;
    TLayOutCTe Layout;
    TSchemaCTe Schema;     // of the detail; schErro: no schema of its own
    const char* Elemento;  // the detail element inside detEvento
};

// Among the listed kinds only teEPEC uses LayCTeEventoAN; the others use LayCTeEvento. A new kind
// needs a row here, or it falls to the entry below, with the AN layout and no detail schema.
constexpr TEventoDoTipo EventosDosTipos[] = {
    {teCCe, LayCTeEvento, schevCCeCTe, "evCCeCTe"},
    {teCancelamento, LayCTeEvento, schevCancCTe, "evCancCTe"},
    {teEPEC, LayCTeEventoAN, schevEPECCTe, "evEPECCTe"},
    {teMultiModal, LayCTeEvento, schevRegMultimodal, "evRegMultimodal"},
    {tePrestDesacordo, LayCTeEvento, schevPrestDesacordo, "evPrestDesacordo"},
    {teGTV, LayCTeEvento, schevGTV, "evGTV"},
    {teComprEntrega, LayCTeEvento, schevCECTe, "evCECTe"},
    {teCancComprEntrega, LayCTeEvento, schevCancCECTe, "evCancCECTe"},
};
constexpr TEventoDoTipo EventoDeOutroTipo{teNaoMapeado, LayCTeEventoAN, schErro, ""};

// Returns a reference into constant data, so it stays valid after the call. An unlisted kind gets
// the fallback row, never a null.
const TEventoDoTipo& EventoDoTipo(TpcnTpEvento Tipo) {
    for (const TEventoDoTipo& linha : EventosDosTipos)
        if (linha.Tipo == Tipo) return linha;
    return EventoDeOutroTipo;
}

// Registered, with or without divergence.
bool Registrado(int cStat) { return cStat == 134 || cStat == 135 || cStat == 136; }

}  // namespace

TCTeEnvEvento::TCTeEnvEvento(TROZuCTe& AOwner, TEventoCTe& AEvento) : TCTeWebService(AOwner), FEvento(AEvento) {
    TCTeEnvEvento::Clear();
}

TCTeEnvEvento::~TCTeEnvEvento() = default;

void TCTeEnvEvento::Clear() {
    TCTeWebService::Clear();
    Status = stCTeEvento;
    Layout = LayCTeEvento;
    ArqEnv = "ped-eve";
    ArqResp = "eve";
    FcStat = 0;
    FxMotivo.clear();
    FCNPJ.clear();
    FIE.clear();
    // The configured environment holds only until DefinirURL replaces it with the event's own.
    FTpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    // A fresh object leaves no registrations from an earlier reply for the log text or the
    // matching to find.
    FEventoRetorno = std::make_unique<TRetEventoCTe>();
}

// Runs the whole base exchange once per event and stops at the first failure. With three events
// and the second refused, the first keeps its registration, the third is not sent and the result
// is false.
bool TCTeEnvEvento::Executar() {
    const int quantidade = FEvento.Evento.Count();
    if (quantidade == 0) {
        GerarExcecao("Nenhum Evento adicionado ao Lote");
        return false;
    }
    for (int indice = 0; indice < quantidade; ++indice) {
        // Set before the base runs, because the file prefix of each exchange is derived from it.
        FIndice = indice;
        if (!TCTeWebService::Executar()) return false;
    }
    return true;
}

void TCTeEnvEvento::DefinirURL() {
    const TInfEvento& evento = EventoAtual().InfEvento;
    // Issuer and state registration are kept for CaminhoEvento, which needs them when the
    // processed event is filed.
    FCNPJ = evento.CNPJ;
    FIE = evento.detEvento.IE;
    FTpAmb = evento.tpAmb;
    TLocalServicoCTe local = LocalDoDocumento(nullptr, evento.chCTe);
    local.Ambiente = evento.tpAmb;
    // The layout has to be known before the address lookup, and Validar uses it again to choose
    // the schema of the whole request.
    Layout = EventoDoTipo(evento.tpEvento).Layout;
    DefinirURLDoLocal(local);
}

void TCTeEnvEvento::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "CteRecepcaoEvento";
    SoapAction = Servico + "/cteRecepcaoEvento";
}

void TCTeEnvEvento::DefinirDadosMsg() {
    TInfEventoCollectionItem& fila = EventoAtual();
    TEventoCTe envio;
    envio.Opcoes = FEvento.Opcoes;
    envio.idLote = idLote;
    // The whole group is copied: the writer puts out only the detail fields of the event's kind.
    TInfEvento& evento = envio.Evento.New().InfEvento;
    evento = fila.InfEvento;
    evento.tpAmb = FTpAmb;
    evento.SetcOrgao(fila.InfEvento.cOrgao());
    if (evento.tpEvento == teCCe) evento.detEvento.SetxCondUso("");
    envio.Versao = VersaoServico;
    ConfigurarOpcoesGerador(envio.Gerador.Opcoes);
    envio.GerarXML();

    // Signing comes before validation, so the schema check sees the text that will be sent.
    AssinarDadosMsg(envio.Gerador.ArquivoFormatoXML, "eventoCTe", "infEvento", "Falha ao assinar o Envio de Evento ");
    Validar();
    // The Id belongs to the copy, so it is carried back to the queued event; AplicarRegistro
    // builds the file name from it. A failed validation throws before this point.
    fila.InfEvento.Id = evento.Id;
}

// Checks the request against the layout's schema and the detail element against the schema of its
// kind. A version text that is not a number counts as 0. The reason for a failure is left in Msg
// and repeated in the exception.
void TCTeEnvEvento::Validar() {
    const TEventoDoTipo& tipo = EventoDoTipo(EventoAtual().InfEvento.tpEvento);
    const double versao = TextoParaDecimalDef(VersaoServico, 0);
    if (!ValidarEvento(FPDFeOwner.SSL(), DadosMsg, FPROZuCTe.GerarNomeArqSchema(Layout, versao),
                       DetalheDoEvento(DadosMsg, tipo.Elemento, NAME_SPACE_CTE),
                       FPROZuCTe.GerarNomeArqSchemaEvento(tipo.Schema, versao), Msg))
        throw EROZuCTeException("Falha na validação dos dados do Evento: " + Msg);
}

// The envelope declares UTF-8 and goes out as built: the signed request inside must not change.
void TCTeEnvEvento::MontarEnvelopeSoap() {
    // The configured state decides the prefix, not the event's. Code 51 gives xmlns:soap and any
    // other gives xmlns:soap12, both bound to the same SOAP 1.2 namespace. The base reads these
    // settings, so they come before its call.
    const std::string prefixo = FPConfiguracoesCTe.WebServices().UFCodigo() == 51 ? "soap" : "soap12";
    SoapVersion = prefixo;
    SoapEnvelopeAtributtes = "xmlns:" + prefixo + AtributosEnvelope;
    TCTeWebService::MontarEnvelopeSoap();
    EnvelopeSoap = DeclaracaoXMLUTF8 + EnvelopeSoap;
}

bool TCTeEnvEvento::TratarResposta() {
    FEvento.idLote = idLote;
    LerRetorno("cteRecepcaoEventoResult");
    TRetEventoCTe& retorno = *FEventoRetorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    ExigirRetornoLido(retorno.ErroLeitura);
    FcStat = retorno.cStat;
    FxMotivo = retorno.xMotivo;
    FTpAmb = retorno.tpAmb;
    Msg = FxMotivo;
    // A refusal leaves the queued event as it was, while FcStat, FxMotivo and Msg already hold the
    // authority's answer.
    if (!Registrado(FcStat)) return false;

    TInfEventoCollectionItem& evento = EventoAtual();
    // The first registration with the event's key is applied and the rest are ignored. If none
    // matches, the queued event stays unchanged and the result is still true.
    for (TRetInfEventoCollectionItem& item : retorno.retEvento)
        if (item.RetInfEvento.chCTe == evento.InfEvento.chCTe) {
            AplicarRegistro(evento, item.RetInfEvento);
            break;
        }
    return true;
}

// The processed text stays XML as it is: decoding its entities would turn the escaped characters of its texts
// into markup.
void TCTeEnvEvento::AplicarRegistro(TInfEventoCollectionItem& Evento, TRetInfEvento& Registro) {
    TRetInfEvento& retorno = Evento.RetInfEvento;
    retorno.tpAmb = Registro.tpAmb;
    retorno.nProt = Registro.nProt;
    retorno.dhRegEvento = Registro.dhRegEvento;
    retorno.cStat = Registro.cStat;
    retorno.xMotivo = Registro.xMotivo;
    retorno.chCTe = Registro.chCTe;

    // Built before Registro.XML is overwritten below, because the authority's part of the
    // processed text is read from that field.
    const std::string texto = TextoProcessado(Registro);
    if (FPConfiguracoesCTe.Arquivos().Salvar) {
        // A registration of this event kept there (another protocol, or the other environment) is not written over.
        const TInfEvento& e = Evento.InfEvento;
        const std::string arquivo =
            ArquivoSemSobrepor(CaminhoEvento(), SomenteDigitos(e.Id) + "-procEventoCTe.xml",
                               {e.chCTe, e.tpAmb, e.TipoEvento(), e.nSeqEvento}, Registro.nProt);
        FPDFeOwner.Gravar(arquivo, texto);
        // The file name is recorded only when Salvar is on; the processed text is kept in both
        // objects either way.
        Registro.NomeArquivo = arquivo;
        retorno.NomeArquivo = Registro.NomeArquivo;
    }
    Registro.XML = texto;
    retorno.XML = texto;
}

// Joins the signed request in DadosMsg with the authority's reply. The version is always that of
// LayCTeEvento, even for events sent under the AN layout.
std::string TCTeEnvEvento::TextoProcessado(const TRetInfEvento& Registro) {
    return MontarEventoProcessado({"procEventoCTe", "eventoCTe", "retEventoCTe"}, NAME_SPACE_CTE,
                                  FPROZuCTe.LerVersaoDeParams(LayCTeEvento),
                                  LerConteudoTag(DadosMsg, "infEvento", true), DadosMsg, Registro.XML);
}

std::string TCTeEnvEvento::CaminhoEvento() {
    return CaminhoComBarra(FPConfiguracoesCTe.Arquivos().GetPathEvento(EventoAtual().InfEvento.tpEvento, FCNPJ, FIE));
}

std::string TCTeEnvEvento::MontarTextoLog() {
    const TRetEventoCTe& retorno = *FEventoRetorno;
    // A refused lot may bring no registration, so the first item is read only when it exists;
    // otherwise the date passed is 0.
    const bool comRegistro = !retorno.retEvento.Empty();
    return TextoLogEvento(retorno.versao, TipoAmbienteToStr(retorno.tpAmb), retorno.verAplic, retorno.cStat,
                          retorno.xMotivo, comRegistro,
                          comRegistro ? retorno.retEvento[0].RetInfEvento.dhRegEvento : TDateTime(0));
}

// The first event keeps the lot's own names; each later one adds its position.
std::string TCTeEnvEvento::MontarPrefixoArquivo() {
    const std::string lote = std::to_string(idLote);
    return FIndice == 0 ? lote : lote + "-" + std::to_string(FIndice + 1);
}

}  // namespace cte
