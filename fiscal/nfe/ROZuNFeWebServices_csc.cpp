// The NFC-e security-code administration, which never lets a code reach a file or the log.

#include "fiscal/nfe/ROZuNFeWebServices_csc.h"

#include <regex>
#include <utility>

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/pcnAdmCSCNFCe.h"
#include "fiscal/nfe/pcnRetAdmCSCNFCe.h"

namespace nfe {

namespace {

// Turns the caller's fields into an admCscNFCe request and the authority's answer into the reply
// object behind retAdmCSCNFCe. DefinirDadosMsg leaves the request in DadosMsg with the code in
// clear, since the authority needs it, and TratarResposta parses RetWS the same way. The two
// Gravar overrides therefore swap masked texts into those shared members only while the base class
// writes them, and TCodigosOcultos swaps the originals back on leaving. Text quoted in an
// exception goes through the same masking.
constexpr int PrimeiroAceito = 150;
constexpr int UltimoAceito = 153;

// Masks the codes of the texts it is given for as long as it lives, then puts the texts back.
class TCodigosOcultos {
public:
    // The originals are copied in the initializer list, before the body overwrites the referenced
    // strings; masking any earlier would lose the codes for good.
    TCodigosOcultos(std::string& Primeiro, std::string& Segundo)
        : FPrimeiro(Primeiro), FSegundo(Segundo), FOriginalPrimeiro(Primeiro), FOriginalSegundo(Segundo) {
        Primeiro = OcultarCodigosCsc(Primeiro);
        Segundo = OcultarCodigosCsc(Segundo);
    }
    // Being a destructor, this also runs when the base class throws while writing, so the service
    // is not left holding asterisks in place of codes.
    ~TCodigosOcultos() {
        FPrimeiro = std::move(FOriginalPrimeiro);
        FSegundo = std::move(FOriginalSegundo);
    }
    TCodigosOcultos(const TCodigosOcultos&) = delete;
    TCodigosOcultos& operator=(const TCodigosOcultos&) = delete;

private:
    std::string& FPrimeiro;
    std::string& FSegundo;
    std::string FOriginalPrimeiro;
    std::string FOriginalSegundo;
};

}  // namespace

std::string OcultarCodigosCsc(const std::string& Texto) {
    // For example, "<codigoCsc>AB12</codigoCsc>" becomes "<codigoCsc>****</codigoCsc>"; a
    // namespace prefix or attributes on the tag are kept. Four asterisks are written whatever the
    // length, so the length is hidden too.
    static const std::regex marcacao(R"((<(?:[\w.-]+:)?codigoCsc(?:\s[^>]*)?>)[^<]*(</))");
    // Escaped markup has no raw "<" to stop at, so the lazy match runs to the nearest "&lt;/",
    // across line breaks as well.
    static const std::regex escapado(R"((&lt;(?:[\w.-]+:)?codigoCsc&gt;)[\s\S]*?(&lt;/))");
    return std::regex_replace(std::regex_replace(Texto, marcacao, "$1****$2"), escapado, "$1****$2");
}

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TROZuNFe& AOwner) : TNFeWebService(AOwner) { TAdministrarCSCNFCe::Clear(); }

// Defined here because the header only forward-declares TRetAdmCSCNFCe, and unique_ptr needs the
// complete type to delete it.
TAdministrarCSCNFCe::~TAdministrarCSCNFCe() = default;

void TAdministrarCSCNFCe::Clear() {
    TNFeWebService::Clear();
    FStatus = stAdmCSCNFCe;
    FLayout = LayAdministrarCSCNFCe;
    ArqEnv = "ped-csc";
    ArqResp = "csc";
    // A new object replaces the old reply, so a reference obtained earlier from retAdmCSCNFCe()
    // dangles after Clear.
    FretAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "CscNFCe";
    SoapAction = Servico + "/admCscNFCe";
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
    TAdmCSCNFCe pedido;
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.Versao = VersaoServico;
    pedido.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    pedido.raizCNPJ = RaizCNPJ;
    pedido.indOP = indOP;
    pedido.idCsc = idCsc;
    pedido.codigoCsc = codigoCsc;
    // A malformed root or code goes as given (the request's alerts never quote it): the authority rejects it.
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

void TAdministrarCSCNFCe::GravarRequisicao() {
    TCodigosOcultos ocultos(DadosMsg, EnvelopeSoap);
    TNFeWebService::GravarRequisicao();
}

bool TAdministrarCSCNFCe::TratarResposta() {
    LerRetorno(std::vector<std::string>{"cscNFCeResult", "nfeResultMsg"});
    TRetAdmCSCNFCe& retorno = *FretAdmCSCNFCe;
    retorno.Leitor.Arquivo = RetWS;
    if (!retorno.LerXml())
        throw VIVOvOVaRuruvizir("Erro ao obter resposta do webservice.\r\n" + OcultarCodigosCsc(RetornoWS));
    Msg = retorno.xMotivo;
    // Both ends count: 150 and 153 give true, 149 and 154 give false with the reason already in
    // Msg.
    return retorno.cStat >= PrimeiroAceito && retorno.cStat <= UltimoAceito;
}

void TAdministrarCSCNFCe::GravarResposta() {
    TCodigosOcultos ocultos(RetWS, RetornoWS);
    TNFeWebService::GravarResposta();
}

std::string TAdministrarCSCNFCe::MontarTextoLog() {
    const TRetAdmCSCNFCe& r = *FretAdmCSCNFCe;
    return FormatarTextoLog("Versão Layout: %s \r\nAmbiente: %s \r\nStatus Código: %s \r\nStatus Descrição: %s \r\n",
                            {r.versao, TipoAmbienteToStr(r.tpAmb), std::to_string(r.cStat), r.xMotivo});
}

std::string TAdministrarCSCNFCe::MontarTextoErro(const std::exception& /*E*/) {
    return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace nfe
