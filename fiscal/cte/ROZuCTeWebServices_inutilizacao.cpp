// The inutilization of a range of CT-e numbers, and the service set's operation that runs it.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteInutCTe.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/cte/pcteRetInutCTe.h"
#include "fiscal/dfe/InutilizacaoDFe.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

constexpr int Inutilizado = 102;
constexpr int JaInutilizado = 682;

}  // namespace

TCTeInutilizacao::TCTeInutilizacao(TROZuCTe& AOwner) : TCTeWebService(AOwner) { TCTeInutilizacao::Clear(); }

void TCTeInutilizacao::Clear() {
    TCTeWebService::Clear();
    Status = stCTeInutilizacao;
    Layout = LayCTeInutilizacao;
    ArqEnv = "ped-inu";
    ArqResp = "inu";

    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    Fversao.clear();
    FdhRecbto = 0;
    FXML_procInutCTe.clear();
    FTpAmb = ws.Ambiente;
    FcUF = ws.UFCodigo();
}

bool TCTeInutilizacao::SetJustificativa(const std::string& Valor) {
    const std::string falha = FalhaJustificativaInutilizacao(Valor, "do Conhecimento Eletronico");
    if (!falha.empty()) {
        GerarExcecao(falha);
        return false;
    }
    FJustificativa = Trim(Valor);
    return true;
}

// The range belongs to the state that issued it: a contingency authorizer does not void numbers.
void TCTeInutilizacao::DefinirURL() {
    bool ok = false;
    const TModeloCTe modelo = StrToModeloCTe(ok, std::to_string(Modelo));
    if (!ok) throw EROZuCTeException("Modelo Inválido: " + std::to_string(Modelo));
    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    DefinirURLNaSecao(ModeloCTeToNome(modelo), ws.UF(), ws.Ambiente,
                      VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF));
}

void TCTeInutilizacao::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "CteInutilizacao";
    SoapAction = Servico + "/cteInutilizacaoCT";
}

void TCTeInutilizacao::DefinirDadosMsg() {
    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    TinutCTe pedido;
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = ws.Ambiente;
    pedido.cUF = ws.UFCodigo();
    pedido.ano = Ano;
    pedido.CNPJ = CNPJ;
    pedido.modelo = Modelo;
    pedido.serie = Serie;
    pedido.nCTIni = NumeroInicial;
    pedido.nCTFin = NumeroFinal;
    pedido.xJust = FJustificativa;
    pedido.Versao = VersaoServico;
    // The writer's alerts do not hold the request back: the authority's schema check answers them.
    pedido.GerarXML();
    AssinarDadosMsg(pedido.Gerador.ArquivoFormatoXML, "inutCTe", "infInut",
                    "Falha ao assinar Inutilização de numeração.");
    FID = pedido.ID;
}

std::string TCTeInutilizacao::MontarPrefixoArquivo() { return Trim(SomenteDigitos(FID)); }

bool TCTeInutilizacao::TratarResposta() {
    LerRetorno("cteInutilizacaoCTResult");

    TRetInutCTe retorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    Fversao = retorno.versao;
    FTpAmb = retorno.tpAmb;
    FverAplic = retorno.verAplic;
    FcStat = retorno.cStat;
    FxMotivo = retorno.xMotivo;
    FcUF = retorno.cUF;
    FdhRecbto = retorno.dhRecbto;
    FProtocolo = retorno.nProt;
    Msg = FxMotivo;

    if (FcStat == Inutilizado || FcStat == JaInutilizado) GerarProcessado();
    return FcStat == Inutilizado;
}

// The root is the one the official processed-inutilization schema names.
void TCTeInutilizacao::GerarProcessado() {
    FXML_procInutCTe = ProcessadoInutilizacao("procInutCTe", VersaoServico, NAME_SPACE_CTE, DadosMsg, RetWS);
    FNomeArquivo = CaminhoInutilizacao() + MontarPrefixoArquivo() + "-procInutCTe.xml";
    if (FPConfiguracoesCTe.Arquivos().Salvar) FPDFeOwner.Gravar(FNomeArquivo, FXML_procInutCTe);
}

std::string TCTeInutilizacao::CaminhoInutilizacao() const {
    TArquivosConfCTe& arquivos = FPConfiguracoesCTe.Arquivos();
    return CaminhoComBarra(arquivos.GetPathInu(Now(), arquivos.SepararPorCNPJ ? CNPJ : "", ""));
}

std::string TCTeInutilizacao::MontarTextoLog() {
    return FormatarTextoLog(ModeloLogInutilizacao,
                            {Fversao, TipoAmbienteToStr(FTpAmb), FverAplic, std::to_string(FcStat), FxMotivo,
                             CodigoUFParaSigla(FcUF), DataHoraLog(FdhRecbto)});
}

// --- The service set's operation ---

bool TWebServices::Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                             int NumeroInicial, int NumeroFinal) {
    const std::string digitos = SomenteDigitos(CNPJ);
    if (!CNPJValido(digitos)) throw EROZuCTeException("CNPJ: " + digitos + ", inválido.");

    FInutilizacao.CNPJ = digitos;
    FInutilizacao.Modelo = Modelo;
    FInutilizacao.Serie = Serie;
    FInutilizacao.Ano = Ano;
    FInutilizacao.NumeroInicial = NumeroInicial;
    FInutilizacao.NumeroFinal = NumeroFinal;
    // A refusal the log hook handled must not send the justification of an earlier request.
    if (!FInutilizacao.SetJustificativa(AJustificativa)) return false;

    if (FInutilizacao.Executar()) return true;
    FOwner.GerarException(FInutilizacao.Msg);
    return false;
}

}  // namespace cte
