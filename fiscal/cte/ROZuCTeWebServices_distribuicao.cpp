// The distribution of the CT-e documents and events that concern a party, and their download folders.

#include "fiscal/cte/ROZuCTeWebServices_distribuicao.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/DocumentosDistribuidos.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

constexpr const char* SecaoNacional = "AN";

bool EhDocumento(TSchemaDFe Schema) { return Schema == schprocCTe || Schema == schprocCTeOS || Schema == schprocGTVe; }

constexpr TDocumentosDistribuidos DocumentosCTe{EhDocumento, schprocEventoCTe, "-cte.xml", "-procEventoCTe.xml"};

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TROZuCTe& AOwner) : TServicoDistribuicao(AOwner) { TDistribuicaoDFe::Clear(); }

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
    TCTeWebService::Clear();
    Status = stCTeDistDFeInt;
    Layout = LayCTeDistDFeInt;
    ArqEnv = "con-dist-dfe";
    ArqResp = "dist-dfe";
    BodyElement = "cteDistDFeInteresse";
    HeaderElement.clear();
    LimparDistribuicao("CTe");
}

// The national service answers every model; its version is its own, whatever the documents' layout.
void TDistribuicaoDFe::DefinirURL() {
    DefinirURLNaSecao(FPROZuCTe.GetNomeModeloDFe(), SecaoNacional, FPConfiguracoesCTe.WebServices().Ambiente,
                      VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF));
}

void TDistribuicaoDFe::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + "CTeDistribuicaoDFe";
    SoapAction = Servico + "/cteDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_CTE + "\"", "cteDadosMsg", "consChCTe",
                       "chCTe", true);
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
    pedido.cUFAutor = cUFAutor;
    pedido.CNPJCPF = CNPJCPF;
    pedido.ultNSU = ultNSU;
    pedido.NSU = NSU;
    pedido.Chave = Trim(chCTe);
    // A malformed NSU or key goes as given: the authority's rejection names it.
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

// One reading serves both the files and the caller: the reader decodes the references of every text it reads,
// so the reply is never decoded as a whole (which would turn an escaped "<" of a reason into markup).
bool TDistribuicaoDFe::TratarResposta() {
    LerRetorno("cteDistDFeInteresseResult");
    TArquivosConfCTe& arquivos = FPConfiguracoesCTe.Arquivos();
    FNomeArq = DocumentosCTe.LerEGuardar(
        *FretDistDFeInt, RetWS, RetornoWS, FPDFeOwner, arquivos, arquivos.EmissaoPathCTe,
        [this](const std::string& Linha) { RegistrarLog(Linha); }, FListaArqs);
    Msg = FretDistDFeInt->xMotivo;
    return DistribuicaoRespondida(*FretDistDFeInt);
}

}  // namespace cte
