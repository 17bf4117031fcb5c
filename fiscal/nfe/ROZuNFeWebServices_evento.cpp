// The reception of NF-e event batches: the batch written, signed event by event, checked, and the processed form
// of each registered event.

#include "fiscal/nfe/ROZuNFeWebServices_evento.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include <filesystem>

#include "fiscal/dfe/EventoEnviado.h"
#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

// Sends the queued events of FEvento as one signed batch and hands each its own result. DefinirURL
// takes the destination, layout and environment from the first event, and must run before
// DefinirDadosMsg, which uses FTpAmb and FLayout. DefinirDadosMsg has GerarLote write and split
// the batch, signs each piece into FAssinados and has Validar check the whole. TratarResposta then
// matches the reply to the queue, and AplicarRegistro joins signed event and registration.
// FAssinados and the queue are paired by index, so the queue must not change between request and
// reply.
constexpr const char* AberturaEvento = "<evento ";
constexpr const char* FechamentoEvento = "</evento>";
constexpr int LoteProcessado = 128;

// Where each kind of event goes and which schema checks its detail.
struct TEventoDoTipo {
    TpcnTpEvento Tipo;
    TSchemaNFe Schema;  // schErro: no schema of its own
    bool Estadual;      // received by the state of the key; otherwise by the national environment
};

// A new kind of event needs a row here: without one it gets the fallback below, which Validar
// refuses.
constexpr TEventoDoTipo EventosDosTipos[] = {
    {teCCe, schEnvCCe, true},
    {teCancelamento, schcancNFe, true},
    {teCancSubst, schCancSubst, true},
    {tePedProrrog1, schPedProrrog1, true},
    {tePedProrrog2, schPedProrrog2, true},
    {teCanPedProrrog1, schCanPedProrrog1, true},
    {teCanPedProrrog2, schCanPedProrrog2, true},
    {teManifDestConfirmacao, schManifDestConfirmacao, false},
    {teManifDestCiencia, schManifDestCiencia, false},
    {teManifDestDesconhecimento, schManifDestDesconhecimento, false},
    {teManifDestOperNaoRealizada, schManifDestOperNaoRealizada, false},
    {teEPECNFe, schEnvEPEC, false},
    {teComprEntregaNFe, schCompEntrega, false},
    {teCancComprEntregaNFe, schCancCompEntrega, false},
    {teAtorInteressadoNFe, schAtorInteressadoNFe, false},
};
// The schErro of this row is what makes Validar reject the whole batch, even if only one event is
// of an unlisted kind.
constexpr TEventoDoTipo EventoDeOutroTipo{teNaoMapeado, schErro, false};

const TEventoDoTipo& EventoDoTipo(TpcnTpEvento Tipo) {
    for (const TEventoDoTipo& linha : EventosDosTipos)
        if (linha.Tipo == Tipo) return linha;
    return EventoDeOutroTipo;
}

// Registered, linked or not, or a cancellation out of term.
bool Registrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

}  // namespace

TNFeEnvEvento::TNFeEnvEvento(TROZuNFe& AOwner, TEventoNFe& AEvento) : TNFeWebService(AOwner), FEvento(AEvento) {
    TNFeEnvEvento::Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

// The queue in FEvento is left alone; only the reply and the signed texts go. A reference taken
// from EventoRetorno() does not survive this call.
void TNFeEnvEvento::Clear() {
    TNFeWebService::Clear();
    FStatus = stNFeEvento;
    FLayout = LayNFeEvento;
    ArqEnv = "ped-eve";
    ArqResp = "eve";
    FcStat = 0;
    FxMotivo.clear();
    // A provisional value: DefinirURL replaces it with the first event's environment, and
    // TratarResposta with the one the reply states.
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FAssinados.clear();
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

// The first event of the batch decides the place.
void TNFeEnvEvento::DefinirURL() {
    // Must come first, because the next line reads item 0.
    if (FEvento.Evento.Empty()) throw EROZuNFeException("Nenhum Evento adicionado ao Lote");
    const TInfEvento& primeiro = FEvento.Evento[0].InfEvento;
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    FTpAmb = primeiro.tpAmb;
    std::string local = LocalDoServico(CodigoUFDaChave(primeiro.chNFe));
    // Set again because an earlier run on this object may have left one of the two other layouts
    // chosen below.
    FLayout = LayNFeEvento;
    // The table marks teEPECNFe as not received by the state, so this exception has to be tested
    // before the table is consulted. Here the place stays the one derived from the key, and only
    // the layout changes.
    if (primeiro.tpEvento == teEPECNFe && FPConfiguracoesNFe.WebServices().UFCodigo() == 35 &&
        geral.ModeloDF() == moNFCe) {
        FLayout = LayNFCeEPEC;
    } else if (!EventoDoTipo(primeiro.tpEvento).Estadual) {
        FLayout = LayNFeEventoAN;
        local = "AN";
    }
    DefinirURLNoLocal(ModeloDFDaChave(primeiro.chNFe), local, FTpAmb, VersaoDFToDbl(geral.VersaoDF));
}

void TNFeEnvEvento::DefinirServicoEAction() {
    const std::string wsdl = ObterNameSpaceWSDL();
    // Before 4.00 both names are overwritten on each call; from there on only empty ones are
    // filled, so names already set are kept.
    if (FPConfiguracoesNFe.Geral().VersaoDF != ve400) {
        Servico = wsdl + "RecepcaoEvento";
        SoapAction = Servico;
        return;
    }
    if (Servico.empty()) Servico = wsdl + "NFeRecepcaoEvento4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeRecepcaoEvento";
}

// Each evento is signed alone; the batch around them carries no XML declaration, as it goes inside the envelope.
void TNFeEnvEvento::DefinirDadosMsg() {
    std::string cabecalho;
    const std::vector<std::string> eventos = GerarLote(cabecalho);
    FAssinados.clear();
    std::string assinados;
    for (const std::string& evento : eventos) {
        // AssinarDadosMsg leaves its result in DadosMsg, which serves as scratch space inside this
        // loop and gets the full batch only after it.
        AssinarDadosMsg(evento, "evento", "infEvento", "Falha ao assinar o Envio de Evento ");
        FAssinados.push_back(RetirarDeclaracaoXML(DadosMsg, true));
        assinados += FAssinados.back();
    }
    // The header was cut just before the first evento, so its envEvento is still open and has to
    // be closed here.
    DadosMsg = cabecalho + assinados + "</envEvento>";
    Validar(eventos);
}

std::vector<std::string> TNFeEnvEvento::GerarLote(std::string& Cabecalho) {
    // Working on a copy keeps the environment forced below out of the caller's events; of what is
    // written here, only the identifiers are carried back.
    TEventoNFe lote;
    lote.idLote = idLote;
    bool atorInteressado = false;
    // The whole group is copied: the writer puts out only the detail fields of the event's kind.
    for (const TInfEventoCollectionItem& fila : FEvento.Evento) {
        TInfEvento& evento = lote.Evento.New().InfEvento;
        evento = fila.InfEvento;
        // One batch goes to one address, so every event takes the environment of the first,
        // whatever its own says.
        evento.tpAmb = FTpAmb;
        evento.SetcOrgao(fila.InfEvento.cOrgao());
        if (evento.tpEvento == teCCe) evento.detEvento.SetxCondUso(fila.InfEvento.detEvento.xCondUso());
        atorInteressado = atorInteressado || evento.tpEvento == teAtorInteressadoNFe;
    }
    lote.Versao = VersaoServico;
    ConfigurarOpcoesGerador(lote.Gerador.Opcoes);
    // The interested party's conditions of use are the authority's accented text.
    if (atorInteressado) lote.Gerador.Opcoes.RetirarAcentos = false;
    lote.GerarXML();
    // The caller's events receive the identifiers by position; AplicarRegistro later builds the
    // file name from them.
    for (int indice = 0; indice < lote.Evento.Count(); ++indice)
        FEvento.Evento[indice].InfEvento.id = lote.Evento[indice].InfEvento.id;

    const std::string& xml = lote.Gerador.ArquivoFormatoXML;
    // The trailing space in the searched text keeps longer tag names starting with "evento" from
    // matching. When nothing is found, inicio is npos: the header takes the whole text and the
    // list comes back empty.
    size_t inicio = xml.find(AberturaEvento);
    Cabecalho = RetirarDeclaracaoXML(xml.substr(0, inicio), true);
    std::vector<std::string> eventos;
    while (inicio != std::string::npos) {
        const size_t fim = xml.find(FechamentoEvento, inicio);
        if (fim == std::string::npos) break;
        // With an opening at 40 and the closing tag found at 100, its 9 characters put depois at
        // 109, and the piece is the 69 characters from 40.
        const size_t depois = fim + std::string(FechamentoEvento).size();
        eventos.push_back(xml.substr(inicio, depois - inicio));
        inicio = xml.find(AberturaEvento, depois);
    }
    return eventos;
}

// The batch against the event schema, then each event's detail against the schema of its kind, wrapped in a
// detEvento of its own.
void TNFeEnvEvento::Validar(const std::vector<std::string>& Eventos) {
    TDFeSSL& ssl = FPDFeOwner.SSL();
    const double versao = TextoParaDecimalDef(VersaoServico, 0);
    std::string erro;
    const bool loteValido = ssl.Validar(DadosMsg, FPROZuNFe.GerarNomeArqSchema(FLayout, versao), erro);
    // The message below uses an empty erro to recognise a valid batch that holds a kind without a
    // schema, so no text may remain from a successful check.
    if (loteValido) erro.clear();
    bool semEsquema = false;
    for (const TInfEventoCollectionItem& item : FEvento.Evento)
        semEsquema = semEsquema || EventoDoTipo(item.InfEvento.tpEvento).Schema == schErro;
    if (!loteValido || semEsquema)
        throw EROZuNFeException("Falha na validação da Mensagem do Evento: " +
                                (erro.empty() ? std::string("Schema do Evento não foi definido") : erro));

    for (size_t indice = 0; indice < Eventos.size(); ++indice) {
        const TSchemaNFe schema = EventoDoTipo(FEvento.Evento[indice].InfEvento.tpEvento).Schema;
        const std::string arquivo = FPROZuNFe.GerarNomeArqSchemaEvento(schema, versao);
        // No official package ships some of the detail schemas (the recipient's manifestation among them).
        if (!std::filesystem::is_regular_file(arquivo)) {
            RegistrarLog("Schema dos dados do Evento não encontrado, validação dos dados omitida: " + arquivo);
            // Only this event's detail check is skipped; the batch was already checked above and
            // the remaining events still are.
            continue;
        }
        // The content is cut out of its surroundings, so the wrapper states version and namespace
        // itself for the fragment to be checked alone.
        const std::string detalhe = "<detEvento versao=\"" + VersaoServico + "\" xmlns=\"" + NAME_SPACE_NFE + "\">" +
                                    LerConteudoTag(Eventos[indice], "detEvento") + "</detEvento>";
        if (!ssl.Validar(detalhe, arquivo, erro))
            throw EROZuNFeException("Falha na validação dos dados do Evento: " + erro);
    }
}

bool TNFeEnvEvento::TratarResposta() {
    FEvento.idLote = idLote;
    LerRetorno({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
    TRetEventoNFe& retorno = *FEventoRetorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    ExigirRetornoLido(retorno.ErroLeitura);
    FcStat = retorno.cStat;
    FxMotivo = retorno.xMotivo;
    FTpAmb = retorno.tpAmb;
    Msg = FxMotivo;
    // Any other status ends here, with the queued events' results untouched.
    if (FcStat != LoteProcessado) return false;

    for (int indice = 0; indice < FEvento.Evento.Count(); ++indice) {
        TInfEventoCollectionItem& evento = FEvento.Evento[indice];
        size_t posicao = 0;
        if (TRetInfEvento* registro = RegistroDoEvento(evento.InfEvento, posicao))
            AplicarRegistro(static_cast<size_t>(indice), evento, *registro, posicao);
    }
    // True says only that the batch was processed. Single events may still have been refused, so
    // callers must look at the cStat of each RetInfEvento.
    return true;
}

// Several events of one key each have their own result: key, kind and sequence tell them apart.
TRetInfEvento* TNFeEnvEvento::RegistroDoEvento(const TInfEvento& Evento, size_t& Posicao) {
    // Only the queued key is reduced to digits; the key of the reply is compared as it was read.
    const std::string chave = SomenteDigitos(Evento.chNFe);
    TRetInfEventoCollection& registros = FEventoRetorno->retEvento;
    for (int indice = 0; indice < registros.Count(); ++indice) {
        TRetInfEvento& registro = registros[indice].RetInfEvento;
        if (registro.chNFe == chave && registro.tpEvento == Evento.tpEvento &&
            registro.nSeqEvento == Evento.nSeqEvento) {
            // The index is handed back as well because AplicarRegistro needs it to find the raw
            // text of the same result in RetWS.
            Posicao = static_cast<size_t>(indice);
            return &registro;
        }
    }
    return nullptr;
}

// The processed text stays XML as it is: decoding its entities would turn the escaped characters of its texts
// into markup.
void TNFeEnvEvento::AplicarRegistro(size_t Indice, TInfEventoCollectionItem& Evento, TRetInfEvento& Registro,
                                    size_t Posicao) {
    TRetInfEvento& retorno = Evento.RetInfEvento;
    retorno.tpAmb = Registro.tpAmb;
    retorno.nProt = Registro.nProt;
    retorno.dhRegEvento = Registro.dhRegEvento;
    retorno.cStat = Registro.cStat;
    retorno.xMotivo = Registro.xMotivo;
    // A refused event keeps its status and reason, copied above, but has no processed form, so
    // both XML texts are emptied.
    if (!Registrado(Registro.cStat)) {
        Registro.XML.clear();
        retorno.XML.clear();
        return;
    }

    const std::string& assinado = FAssinados[Indice];
    // The registration is taken from the raw reply, not rebuilt from parsed fields. Posicao counts
    // parsed results, so it fits only while both lists run in the same order; past the end, an
    // empty text is used.
    const std::vector<std::string> resultados = GruposRepetidos(RetWS, "infEvento");
    // The version is that of LayNFeEvento even when DefinirURL chose another layout for sending.
    const std::string texto = MontarEventoProcessado(
        {"procEventoNFe", "evento", "retEvento"}, NAME_SPACE_NFE, FPROZuNFe.LerVersaoDeParams(LayNFeEvento),
        LerConteudoTag(assinado, "infEvento", true), assinado, Posicao < resultados.size() ? resultados[Posicao] : "");

    TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
    if (arquivos.Salvar) {
        const TInfEvento& evento = Evento.InfEvento;
        const std::string arquivo = ArquivoSemSobrepor(
            CaminhoComBarra(arquivos.GetPathEvento(evento.tpEvento, evento.CNPJ, evento.detEvento.IE)),
            SomenteDigitos(evento.id) + "-procEventoNFe.xml",
            {evento.chNFe, evento.tpAmb, evento.TipoEvento(), evento.nSeqEvento}, Registro.nProt);
        FPDFeOwner.Gravar(arquivo, texto);
        Registro.NomeArquivo = arquivo;
        retorno.NomeArquivo = Registro.NomeArquivo;
    }
    // The XML is set whether or not files are saved, on the reply's record and on the queued event
    // alike.
    Registro.XML = GarantirXMLUTF8(texto);
    retorno.XML = Registro.XML;
}

std::string TNFeEnvEvento::MontarTextoLog() {
    const TRetEventoNFe& retorno = *FEventoRetorno;
    // Guards the access to item 0: a reply without results logs a zero date, and one with several
    // logs only the first one's registration date.
    const bool comRegistro = !retorno.retEvento.Empty();
    return TextoLogEvento(retorno.versao, TipoAmbienteToStr(retorno.tpAmb), retorno.verAplic, retorno.cStat,
                          retorno.xMotivo, comRegistro,
                          comRegistro ? retorno.retEvento[0].RetInfEvento.dhRegEvento : TDateTime(0));
}

// Batches sent with the same idLote share this prefix.
std::string TNFeEnvEvento::MontarPrefixoArquivo() { return std::to_string(idLote); }

}  // namespace nfe
