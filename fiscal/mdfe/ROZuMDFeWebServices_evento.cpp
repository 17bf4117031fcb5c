// The reception of MDF-e events: one signed, checked request and its processed form.

#include "fiscal/mdfe/ROZuMDFeWebServices_evento.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include "fiscal/dfe/EventoDoDocumento.h"
#include "fiscal/dfe/EventoEnviado.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

// The detail group of each kind of event and the schema that checks it.
struct TEventoDoTipo {
    TpcnTpEvento Tipo;
    TSchemaMDFe Schema;
    const char* Elemento;  // inside detEvento
};

constexpr TEventoDoTipo EventosDosTipos[] = {
    {teCancelamento, schevCancMDFe, "evCancMDFe"},
    {teEncerramento, schevEncMDFe, "evEncMDFe"},
    {teInclusaoCondutor, schevIncCondutorMDFe, "evIncCondutorMDFe"},
    {teInclusaoDFe, schevInclusaoDFeMDFe, "evIncDFeMDFe"},
    {tePagamentoOperacao, schevPagtoOperMDFe, "evPagtoOperMDFe"},
    {teConfirmaServMDFe, schevConfirmaServMDFe, "evConfirmaServMDFe"},
    {teAlteracaoPagtoServMDFe, schevAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe"},
};

// A kind without a detail schema of its own: only the event schema checks it.
const TEventoDoTipo* EventoDoTipo(TpcnTpEvento Tipo) {
    for (const TEventoDoTipo& linha : EventosDosTipos)
        if (linha.Tipo == Tipo) return &linha;
    return nullptr;
}

// The indicator of high-performance vehicles belongs to the manifest, and instalments only to a term payment.
void AjustarPagamentos(TinfPagCollection& Pagamentos) {
    for (TinfPagCollectionItem& pagamento : Pagamentos) {
        pagamento.indAltoDesemp = TinfPagCollectionItem{}.indAltoDesemp;
        if (pagamento.indPag != ipPrazo) pagamento.infPrazo.Clear();
    }
}

}  // namespace

TMDFeEnvEvento::TMDFeEnvEvento(TROZuMDFe& AOwner, TEventoMDFe& AEvento)
    : TMDFeWebService(AOwner, servicos::RecepcaoEvento), FEvento(AEvento) {
    TMDFeEnvEvento::Clear();
}

TMDFeEnvEvento::~TMDFeEnvEvento() = default;

void TMDFeEnvEvento::Clear() {
    TMDFeWebService::Clear();
    FcStat = 0;
    FxMotivo.clear();
    FTpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    FEventoRetorno = std::make_unique<TRetEventoMDFe>();
}

// Each event signed but only the last one sent would lose the others: one event per request.
bool TMDFeEnvEvento::Executar() {
    if (!QuantidadeDeEventosAceita(FPROZuMDFe, FEvento.Evento.Count(), MaximoEventosMDFe)) return false;
    return TMDFeWebService::Executar();
}

// The event service of the key's state (the configured one for a key without a state) in the event's environment.
void TMDFeEnvEvento::DefinirURL() {
    const TInfEvento& evento = Evento().InfEvento;
    FTpAmb = evento.tpAmb;
    const int daChave = CodigoUFNoInicioDaChave(evento.chMDFe);
    const int cUF = daChave != 0 ? daChave : FPConfiguracoesMDFe.WebServices().UFCodigo();
    VersaoServico.clear();
    URL.clear();
    double versao = VersaoMDFeToDbl(FPConfiguracoesMDFe.Geral().VersaoDF);
    FPROZuMDFe.TROZuDFe::LerServicoDeParams(FPROZuMDFe.GetNomeModeloDFe(), CUFToSiglaUF(cUF), FTpAmb,
                                            LayOutMDFeToServico(Layout), versao, URL);
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

void TMDFeEnvEvento::DefinirDadosMsg() {
    TInfEventoCollectionItem& fila = Evento();
    TEventoMDFe envio;
    envio.idLote = idLote;
    // The whole group is copied: the writer puts out only the detail fields of the event's kind.
    TInfEvento& evento = envio.Evento.New().InfEvento;
    evento = fila.InfEvento;
    evento.tpAmb = FTpAmb;
    AjustarPagamentos(evento.detEvento.infPag);
    envio.Versao = VersaoServico;
    ConfigurarOpcoesGerador(envio.Gerador.Opcoes);
    envio.GerarXML();

    AssinarDadosMsg(envio.Gerador.ArquivoFormatoXML, "eventoMDFe", "infEvento", "Falha ao assinar o Envio de Evento ");
    Validar();
    fila.InfEvento.Id = evento.Id;
}

void TMDFeEnvEvento::Validar() {
    const TEventoDoTipo* tipo = EventoDoTipo(Evento().InfEvento.tpEvento);
    const double versao = TextoParaDecimalDef(VersaoServico, 0);
    const std::string detalhe = tipo ? DetalheDoEvento(DadosMsg, tipo->Elemento, NAME_SPACE_MDFE) : "";
    const std::string esquemaDetalhe = tipo ? FPROZuMDFe.GerarNomeArqSchemaEvento(tipo->Schema, versao) : "";
    if (!ValidarEvento(FPDFeOwner.SSL(), DadosMsg, FPROZuMDFe.GerarNomeArqSchema(Layout, versao), detalhe,
                       esquemaDetalhe, Msg))
        throw EROZuMDFeException("Falha na validação dos dados do Evento: " + Msg);
}

bool TMDFeEnvEvento::TratarResposta() {
    FEvento.idLote = idLote;
    LerRetornoDoServico();
    TRetEventoMDFe& retorno = *FEventoRetorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    ExigirRetornoLido(retorno.ErroLeitura);
    FcStat = retorno.cStat;
    FxMotivo = retorno.xMotivo;
    FTpAmb = retorno.tpAmb;
    Msg = FxMotivo;
    if (FcStat != 135 && FcStat != 136) return false;

    for (const TRetInfEventoCollectionItem& item : retorno.retEvento)
        if (item.RetInfEvento.chMDFe == Evento().InfEvento.chMDFe) {
            AplicarRegistro(item.RetInfEvento);
            break;
        }
    return true;
}

// The processed text stays XML as written: decoding its entities would turn the escaped characters of its texts
// into markup.
void TMDFeEnvEvento::AplicarRegistro(const TRetInfEvento& Registro) {
    TInfEventoCollectionItem& evento = Evento();
    TRetInfEvento& retorno = evento.RetInfEvento;
    retorno.tpAmb = Registro.tpAmb;
    retorno.nProt = Registro.nProt;
    retorno.dhRegEvento = Registro.dhRegEvento;
    retorno.cStat = Registro.cStat;
    retorno.xMotivo = Registro.xMotivo;
    retorno.chMDFe = Registro.chMDFe;
    retorno.XML = MontarProcEventoMDFe(DadosMsg, RetWS, 1, FPROZuMDFe.LerVersaoDeParams(LayMDFeEvento));
    if (!FPConfiguracoesMDFe.Arquivos().Salvar) return;
    const std::string arquivo = ArquivoSemSobrepor(
        GerarPathEvento(evento.InfEvento.CNPJCPF), CaracteresDaChave(evento.InfEvento.Id) + "-procEventoMDFe.xml",
        {evento.InfEvento.chMDFe, evento.InfEvento.tpAmb, evento.InfEvento.TipoEvento(), evento.InfEvento.nSeqEvento},
        Registro.nProt);
    FPDFeOwner.Gravar(arquivo, retorno.XML);
    retorno.NomeArquivo = arquivo;
}

std::string TMDFeEnvEvento::GerarPathEvento(const std::string& CNPJ, const std::string& IE) {
    return CaminhoComBarra(FPConfiguracoesMDFe.Arquivos().GetPathEvento(Evento().InfEvento.tpEvento, CNPJ, IE));
}

std::string TMDFeEnvEvento::MontarTextoLog() {
    const TRetEventoMDFe& retorno = *FEventoRetorno;
    const bool comRegistro = !retorno.retEvento.Empty();
    return TextoLogEvento(retorno.versao, TipoAmbienteToStr(retorno.tpAmb), retorno.verAplic, retorno.cStat,
                          retorno.xMotivo, comRegistro,
                          comRegistro ? retorno.retEvento[0].RetInfEvento.dhRegEvento : TDateTime(0));
}

std::string TMDFeEnvEvento::MontarPrefixoArquivo() { return std::to_string(idLote); }

}  // namespace mdfe
