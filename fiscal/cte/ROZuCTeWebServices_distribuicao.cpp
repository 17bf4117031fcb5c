// The distribution of the CT-e documents and events that concern a party, and their download folders.

#include "fiscal/cte/ROZuCTeWebServices_distribuicao.h"

#include <algorithm>
#include <cctype>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

constexpr const char* SecaoNacional = "AN";
constexpr size_t DigitosChave = 44;
constexpr size_t DigitosIdEvento = 52;  // event code 6, key 44, sequence 2
constexpr const char* PrefixoIdEvento = "ID";

bool DigitosDoTamanho(const std::string& Texto, size_t Tamanho) {
    return Texto.size() == Tamanho &&
           std::all_of(Texto.begin(), Texto.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool EhDocumento(TSchemaDFe Schema) { return Schema == schprocCTe || Schema == schprocCTeOS || Schema == schprocGTVe; }

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TROZuCTe& AOwner) : TCTeWebService(AOwner) { TDistribuicaoDFe::Clear(); }

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
    TCTeWebService::Clear();
    Status = stCTeDistDFeInt;
    Layout = LayCTeDistDFeInt;
    ArqEnv = "con-dist-dfe";
    ArqResp = "dist-dfe";
    BodyElement = "cteDistDFeInteresse";
    HeaderElement.clear();
    FNomeArq.clear();
    FListaArqs.Clear();
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>("CTe");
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
    TRetDistDFeInt& retorno = *FretDistDFeInt;
    retorno.Leitor.Arquivo = RetWS;
    if (!retorno.LerXml()) throw VIVOvOVaRuruvizir("Erro ao obter resposta do webservice.\r\n" + RetornoWS);

    for (TdocZipCollectionItem& item : retorno.docZip) GuardarDocumento(item);
    Msg = retorno.xMotivo;
    return retorno.cStat == 137 || retorno.cStat == 138;
}

void TDistribuicaoDFe::GuardarDocumento(TdocZipCollectionItem& Item) {
    FNomeArq.clear();
    if (Item.XML.empty()) return;
    if (!EhDocumento(Item.schema) && Item.schema != schprocEventoCTe) return;

    const std::string nome = NomeDoDocumento(Item);
    if (nome.empty()) {
        RegistrarLog("Documento do NSU " + SomenteDigitos(Item.NSU) +
                     " ignorado: a resposta não traz um identificador válido para o nome do arquivo.");
        return;
    }
    FNomeArq = nome;
    FListaArqs.Add(nome);
    if (!FPConfiguracoesCTe.Arquivos().Salvar) return;
    const std::string pasta = CaminhoComBarra(CaminhoDownload(Item));
    if (FPDFeOwner.Gravar(nome, Item.XML, pasta)) Item.NomeArq = pasta + nome;
}

std::string TDistribuicaoDFe::NomeDoDocumento(const TdocZipCollectionItem& Item) {
    if (EhDocumento(Item.schema))
        return DigitosDoTamanho(Item.resDFe.chDFe, DigitosChave) ? Item.resDFe.chDFe + "-cte.xml" : "";
    const std::string& id = Item.procEvento.Id;
    const std::string digitos = StartsStr(PrefixoIdEvento, id) ? id.substr(2) : "";
    return DigitosDoTamanho(digitos, DigitosIdEvento) ? digitos + "-procEventoCTe.xml" : "";
}

std::string TDistribuicaoDFe::CaminhoDownload(const TdocZipCollectionItem& Item) {
    TArquivosConfCTe& arquivos = FPConfiguracoesCTe.Arquivos();
    TDateTime data = 0;  // today
    if (arquivos.EmissaoPathCTe) data = Item.resDFe.dhEmi != 0 ? Item.resDFe.dhEmi : Item.procEvento.dhEvento;
    if (EhDocumento(Item.schema))
        return arquivos.GetPathDownload(Item.resDFe.xNome, Item.resDFe.CNPJCPF, Item.resDFe.IE, data);
    return arquivos.GetPathDownloadEvento(Item.procEvento.tpEvento, Item.resDFe.xNome, Item.procEvento.CNPJ,
                                          Item.resDFe.IE, data);
}

std::string TDistribuicaoDFe::MontarTextoLog() {
    const TRetDistDFeInt& r = *FretDistDFeInt;
    return FormatarTextoLog(
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\nResposta: %s \r\nÚltimo NSU: %s \r\nMáximo NSU: %s \r\n",
        {r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, std::to_string(r.cStat), r.xMotivo, DataHoraLog(r.dhResp),
         r.ultNSU, r.maxNSU});
}

std::string TDistribuicaoDFe::MontarTextoErro(const std::exception& /*E*/) {
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace cte
