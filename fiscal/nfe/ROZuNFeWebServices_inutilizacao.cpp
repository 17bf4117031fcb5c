// The inutilization of a range of NF-e numbers, and the service set's operation that runs it.

#include "fiscal/nfe/ROZuNFeWebServices_inutilizacao.h"

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/pcnInutNFe.h"
#include "fiscal/nfe/pcnRetInutNFe.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

constexpr int Inutilizado = 102;
constexpr int FaixaJaPedida = 563;
constexpr int UFBahia = 29;

}  // namespace

TNFeInutilizacao::TNFeInutilizacao(TROZuNFe& AOwner) : TInutilizacaoDFe(AOwner) { TNFeInutilizacao::Clear(); }

void TNFeInutilizacao::Clear() {
    TNFeWebService::Clear();
    FStatus = stNFeInutilizacao;
    FLayout = LayNfeInutilizacao;
    ArqEnv = "ped-inu";
    ArqResp = "inu";
    // A name left from an earlier call would point at a file this call did not write.
    LimparInutilizacao(true);
}

bool TNFeInutilizacao::SetJustificativa(const std::string& Valor) {
    return DefinirJustificativa(Valor, "da Nota Fiscal Eletronica");
}

// The range belongs to the state that issued it: a contingency authorizer does not void numbers.
void TNFeInutilizacao::DefinirURL() {
    bool ok = false;
    const TpcnModeloDF modelo = StrToModeloDF(ok, std::to_string(Modelo));
    if (!ok) throw EROZuNFeException("Modelo Inválido: " + std::to_string(Modelo));
    DefinirURLNoLocal(modelo, FPConfiguracoesNFe.WebServices().UF());
}

void TNFeInutilizacao::DefinirServicoEAction() {
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    if (geral.VersaoDF == ve400) {
        // The services table may name them; otherwise those of the 4.00 WSDL.
        if (Servico.empty()) Servico = ObterNameSpaceWSDL() + "NFeInutilizacao4";
        if (SoapAction.empty()) SoapAction = Servico + "/nfeInutilizacaoNF";
        return;
    }
    // Bahia kept the service of the older WSDL for the NF-e of 3.10 issued normally.
    if (FPConfiguracoesNFe.WebServices().UFCodigo() == UFBahia && Modelo == 55 && geral.VersaoDF == ve310 &&
        geral.FormaEmissao == teNormal) {
        if (Servico.empty()) Servico = ObterNameSpaceWSDL() + "NfeInutilizacao";
        SoapAction = Servico + "/NfeInutilizacao";
    } else {
        Servico = ObterNameSpaceWSDL() + "NfeInutilizacao2";
        SoapAction = Servico;
    }
}

void TNFeInutilizacao::DefinirDadosMsg() {
    MontarPedidoInutilizacao(&TinutNFe::nNFIni, &TinutNFe::nNFFin, "inutNFe",
                             "Falha ao assinar Inutilização Nota Fiscal Eletrônica");
}

bool TNFeInutilizacao::TratarResposta() {
    LerRetorno({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"});
    LerCamposInutilizacao<TRetInutNFe>();
    if (FcStat == Inutilizado || FcStat == FaixaJaPedida) {
        TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
        GerarProcessadoInutilizacao("ProcInutNFe", NAME_SPACE_NFE,
                                    CaminhoComBarra(arquivos.GetPathInu(arquivos.SepararPorCNPJ ? CNPJ : "", "")),
                                    "-procInutNFe.xml", arquivos.Salvar);
    }
    return FcStat == Inutilizado;
}

// --- The service set's operation ---

bool TWebServices::Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                             int NumeroInicial, int NumeroFinal) {
    const std::string digitos = SomenteDigitos(CNPJ);
    if (!CNPJouCPFValido(digitos)) throw EROZuNFeException("CNPJ: " + digitos + ", inválido.");

    return FInutilizacao->Inutilizar(digitos, AJustificativa, Ano, Modelo, Serie, NumeroInicial, NumeroFinal);
}

bool TROZuNFe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
    return FWebServices.Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie,
                                  ANumInicial, ANumFinal);
}

}  // namespace nfe
