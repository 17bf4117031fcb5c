// The distribution of the NF-e documents and events that concern a party, and their download folders.

#include "fiscal/nfe/ROZuNFeWebServices_distribuicao.h"

#include "fiscal/dfe/DocumentosDistribuidos.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

constexpr const char* SecaoNacional = "AN";

bool EhDocumento(TSchemaDFe Schema) { return Schema == schprocNFe; }

constexpr TDocumentosDistribuidos DocumentosNFe{EhDocumento,          schprocEventoNFe, "-nfe.xml",
                                                "-procEventoNFe.xml", "-resNFe.xml",    "-resEventoNFe.xml"};

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TROZuNFe& AOwner) : TServicoDistribuicao(AOwner) { TDistribuicaoDFe::Clear(); }

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
    TNFeWebService::Clear();
    FStatus = stDistDFeInt;
    FLayout = LayDistDFeInt;
    ArqEnv = "con-dist-dfe";
    ArqResp = "dist-dfe";
    BodyElement = "nfeDistDFeInteresse";
    HeaderElement.clear();
    LimparDistribuicao("NFe");
}

// The national service answers every model and emission form; its version is its own.
void TDistribuicaoDFe::DefinirURL() { DefinirURLNoLocal(ModeloDFDaChave(chNFe), SecaoNacional); }

void TDistribuicaoDFe::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "NFeDistribuicaoDFe";
    SoapAction = Servico + "/nfeDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_NFE + "\"", "nfeDadosMsg", "consChNFe",
                       "chNFe", true);
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    pedido.cUFAutor = cUFAutor;
    pedido.CNPJCPF = CNPJCPF;
    pedido.ultNSU = Trim(ultNSU);
    pedido.NSU = Trim(NSU);
    pedido.Chave = Trim(chNFe);
    // A malformed NSU or key goes as given: the authority's rejection names it.
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

// One reading serves both the files and the caller: the reader decodes the references of every text it reads,
// so the reply is never decoded as a whole (which would turn an escaped "<" of a reason into markup).
bool TDistribuicaoDFe::TratarResposta() {
    LerRetorno(std::vector<std::string>{"nfeDistDFeInteresseResult", "nfeResultMsg"});
    TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
    FNomeArq = DocumentosNFe.LerEGuardar(
        *FretDistDFeInt, RetWS, RetornoWS, FPDFeOwner, arquivos, arquivos.EmissaoPathNFe,
        [this](const std::string& Linha) { RegistrarLog(Linha); }, FListaArqs, arquivos.SalvarEvento);
    Msg = FretDistDFeInt->xMotivo;
    return DistribuicaoRespondida(*FretDistDFeInt);
}

}  // namespace nfe
