// The inutilization of a range of CT-e numbers, and the service set's operation that runs it.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteInutCTe.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/cte/pcteRetInutCTe.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Either code gets the processed document saved, but TratarResposta returns true for 102 alone, so
// a reply of 682 leaves its file and still counts as not done.
constexpr int Inutilizado = 102;
constexpr int JaInutilizado = 682;

}  // namespace

// The qualified call names the version of Clear that runs: during construction no override of a
// derived class would be reached anyway.
TCTeInutilizacao::TCTeInutilizacao(TROZuCTe& AOwner) : TInutilizacaoDFe(AOwner) { TCTeInutilizacao::Clear(); }

void TCTeInutilizacao::Clear() {
    // The inherited reset goes first, so that the values set below stand over whatever it leaves.
    TCTeWebService::Clear();
    Status = stCTeInutilizacao;
    Layout = LayCTeInutilizacao;
    ArqEnv = "ped-inu";
    ArqResp = "inu";
    LimparInutilizacao(false);
}

bool TCTeInutilizacao::SetJustificativa(const std::string& Valor) {
    return DefinirJustificativa(Valor, "do Conhecimento Eletronico");
}

// The range belongs to the state that issued it: a contingency authorizer does not void numbers.
void TCTeInutilizacao::DefinirURL() {
    bool ok = false;
    // The model arrives as a plain number and is only known to be a CT-e model if this conversion
    // succeeds; any other number raises before an address is looked up.
    const TModeloCTe modelo = StrToModeloCTe(ok, std::to_string(Modelo));
    if (!ok) throw EROZuCTeException("Modelo Inválido: " + std::to_string(Modelo));
    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    DefinirURLNaSecao(ModeloCTeToNome(modelo), ws.UF(), ws.Ambiente,
                      VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF));
}

void TCTeInutilizacao::DefinirServicoEAction() {
    // SoapAction is built from Servico, so this assignment has to come first.
    Servico = ObterNameSpaceWSDL() + "CteInutilizacao";
    SoapAction = Servico + "/cteInutilizacaoCT";
}

void TCTeInutilizacao::DefinirDadosMsg() {
    // The member pointers tell the shared builder which fields of TinutCTe hold the first and last
    // number of the range; the last argument is the message for a failed signature.
    MontarPedidoInutilizacao(&TinutCTe::nCTIni, &TinutCTe::nCTFin, "inutCTe",
                             "Falha ao assinar Inutilização de numeração.");
}

bool TCTeInutilizacao::TratarResposta() {
    // The reply has to be read before its fields, and FcStat is tested only after both calls.
    LerRetorno("cteInutilizacaoCTResult");
    LerCamposInutilizacao<TRetInutCTe>();
    // The root is the one the official processed-inutilization schema names.
    if (FcStat == Inutilizado || FcStat == JaInutilizado)
        GerarProcessadoInutilizacao("procInutCTe", NAME_SPACE_CTE, CaminhoInutilizacao(), "-procInutCTe.xml",
                                    FPConfiguracoesCTe.Arquivos().Salvar);
    return FcStat == Inutilizado;
}

std::string TCTeInutilizacao::CaminhoInutilizacao() const {
    TArquivosConfCTe& arquivos = FPConfiguracoesCTe.Arquivos();
    // The folder is chosen by the current date, not by the year of the voided range; the CNPJ is
    // passed only with SepararPorCNPJ on, otherwise an empty text.
    return CaminhoComBarra(arquivos.GetPathInu(Now(), arquivos.SepararPorCNPJ ? CNPJ : "", ""));
}

// --- The service set's operation ---

bool TWebServices::Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                             int NumeroInicial, int NumeroFinal) {
    // Punctuation is dropped before the check: "11.222.333/0001-81" becomes "11222333000181", and
    // that form is validated, shown in the error and sent on.
    const std::string digitos = SomenteDigitos(CNPJ);
    if (!CNPJValido(digitos)) throw EROZuCTeException("CNPJ: " + digitos + ", inválido.");

    return FInutilizacao.Inutilizar(digitos, AJustificativa, Ano, Modelo, Serie, NumeroInicial, NumeroFinal);
}

}  // namespace cte
