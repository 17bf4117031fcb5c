// The distribution of the MDF-e documents and events that concern a party, and their download folders.

#include "fiscal/mdfe/ROZuMDFeWebServices_distribuicao.h"

#include "fiscal/dfe/DocumentosDistribuidos.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

bool EhDocumento(TSchemaDFe Schema) { return Schema == schprocMDFe; }

constexpr TDocumentosDistribuidos DocumentosMDFe{EhDocumento, schprocEventoMDFe, "-mdfe.xml", "-procEventoMDFe.xml"};

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TROZuMDFe& AOwner) : TServicoDistribuicao(AOwner, servicos::DistribuicaoDFe) {
    TDistribuicaoDFe::Clear();
}

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
    TMDFeWebService::Clear();
    LimparDistribuicao("MDFe");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt pedido(VersaoServico, std::string("xmlns=\"") + NAME_SPACE_MDFE + "\"", "", "consChMDFe", "chMDFe",
                       true);
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    const TWebServicesConf& ws = FPConfiguracoesMDFe.WebServices();
    pedido.tpAmb = ws.Ambiente;
    pedido.cUFAutor = ws.UFCodigo();
    pedido.CNPJCPF = CNPJCPF;
    pedido.ultNSU = ultNSU;
    pedido.NSU = NSU;
    pedido.Chave = Trim(chMDFe);
    // A malformed NSU or key goes as given: the authority's rejection names it.
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

// One reading serves both the files and the caller: the reader decodes the references of every text it reads,
// so the reply is never decoded as a whole (which would turn an escaped "<" of a reason into markup).
bool TDistribuicaoDFe::TratarResposta() {
    LerRetornoDoServico();
    TArquivosConfMDFe& arquivos = FPConfiguracoesMDFe.Arquivos();
    FNomeArq = DocumentosMDFe.LerEGuardar(
        *FretDistDFeInt, RetWS, RetornoWS, FPDFeOwner, arquivos, arquivos.EmissaoPathMDFe,
        [this](const std::string& Linha) { RegistrarLog(Linha); }, FListaArqs);
    Msg = FretDistDFeInt->xMotivo;
    return DistribuicaoRespondida(*FretDistDFeInt);
}

std::string TDistribuicaoDFe::GerarPathDistribuicao(const TdocZipCollectionItem& Item) {
    TArquivosConfMDFe& arquivos = FPConfiguracoesMDFe.Arquivos();
    return DocumentosMDFe.Pasta(arquivos, Item, arquivos.EmissaoPathMDFe);
}

}  // namespace mdfe
