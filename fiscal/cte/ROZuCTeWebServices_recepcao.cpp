// The reception of CT-e documents: by lot, synchronous, CT-e OS and GTV-e.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/cte/pcteRetConsSitCTe.h"
#include "fiscal/cte/pcteRetEnvCTe.h"
#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

// What the request, the envelope and the reply of one mode are.
struct TModoRecepcao {
    TLayOutCTe Layout;
    bool Cabecalho;             // the envelope carries cteCabecMsg
    const char* Servico;        // after the namespace + "/wsdl/"
    const char* Acao;           // after the service
    const char* Raiz;           // the document element sent
    const char* NomeDocumento;  // in the message of too many documents; null: a lot of any size
    bool Compactado;            // gzip, then Base64
    // The reply roots renamed to the status-query reply's: the first present, every occurrence, any case.
    const char* RaizesRetorno[3];
};

namespace {

constexpr TModoRecepcao ModoLote{LayCTeRecepcao, true, "CteRecepcao", "/cteRecepcaoLote", "CTe", nullptr, false, {}};
constexpr TModoRecepcao ModoSincrono{
    LayCTeRecepcaoSinc, false, "CteRecepcaoSinc", "/cteRecepcaoSinc", "CTe", "CT-e", true, {"retCTe"}};
constexpr TModoRecepcao ModoCTeOS{
    LayCTeRecepcaoOS, true,      "CteRecepcaoOS", "/cteOSRecepcao",
    "CTeOS",          "CT-e OS", false,           {"retCTeOS", "retEnviOS", "retConsReciCTe"}};
constexpr TModoRecepcao ModoGTVe{
    LayCTeRecepcaoGTVe, false, "CTeRecepcaoGTVe", "/CTeRecepcaoGTVe", "GTVe", "GTV-e", true, {"retGTVe"}};

const TModoRecepcao& ModoDe(TModeloCTe Modelo, bool Sincrono) {
    switch (Modelo) {
        case moCTeOS:
            return ModoCTeOS;
        case moGTVe:
            return ModoGTVe;
        default:
            return Sincrono ? ModoSincrono : ModoLote;
    }
}

constexpr size_t TamanhoMaximoDados = 500 * 1024;  // characters

}  // namespace

TCTeRecepcao::TCTeRecepcao(TROZuCTe& AOwner, TConhecimentos& AConhecimentos)
    : TRecepcaoDFe(AOwner), FConhecimentos(AConhecimentos) {
    TCTeRecepcao::Clear();
}

TCTeRecepcao::~TCTeRecepcao() = default;

const TModoRecepcao& TCTeRecepcao::Modo() const { return ModoDe(FPConfiguracoesCTe.Geral().ModeloDF(), Sincrono); }

void TCTeRecepcao::Clear() {
    TCTeWebService::Clear();
    Status = stCTeRecepcao;
    Layout = LayCTeRecepcao;
    ArqEnv = "env-lot";
    ArqResp = "rec";

    LimparRecepcao();
}

bool TCTeRecepcao::PorLote() const { return Modo().NomeDocumento == nullptr; }

void TCTeRecepcao::PrepararServico() {
    FVersaoDF = VersaoDosDocumentos(FConhecimentos);
    TCTeWebService::PrepararServico();
}

void TCTeRecepcao::DefinirURL() {
    const TModoRecepcao& modo = Modo();
    Layout = modo.Layout;
    HeaderElement = modo.Cabecalho ? "cteCabecMsg" : "";
    // Only the lot, and the GTV-e sent without the synchronous switch, are answered under the plain suffix.
    ArqResp = PorLote() || (modo.Layout == LayCTeRecepcaoGTVe && !Sincrono) ? "rec" : "pro-lot";
    ChecarAmbienteDosDocumentos(FConhecimentos);
    DefinirURLDoLocal(LocalDoDocumento(&FConhecimentos));
}

void TCTeRecepcao::DefinirServicoEAction() {
    Servico = ObterNameSpaceWSDL() + Modo().Servico;
    SoapAction = Servico + Modo().Acao;
}

void TCTeRecepcao::DefinirDadosMsg() {
    const TModoRecepcao& modo = Modo();
    // The signed document element alone, as signed: the declaration and a processed wrapper stay out.
    auto textoDoDocumento = [&](Conhecimento& documento) {
        return ElementoComNamespace(documento.XMLAssinado(), modo.Raiz);
    };

    const int quantidade = FConhecimentos.Count();
    if (modo.NomeDocumento && quantidade > 1)
        GerarExcecao(std::string("ERRO: Conjunto de ") + modo.NomeDocumento + " transmitidos (máximo de 1 " +
                     modo.NomeDocumento + ") excedido. Quantidade atual: " + std::to_string(quantidade));

    std::string dados;
    if (!modo.NomeDocumento) {
        dados = std::string("<enviCTe xmlns=\"") + NAME_SPACE_CTE + "\" versao=\"" + VersaoServico + "\"><idLote>" +
                EscaparXML(Lote()) + "</idLote>";
        for (Conhecimento& documento : FConhecimentos) dados += textoDoDocumento(documento);
        dados += "</enviCTe>";
    } else if (quantidade == 1) {
        dados = textoDoDocumento(FConhecimentos.Items(0));
    }
    if (modo.Compactado) {
        // The UTF-8 bytes as signed: the digest covers them, so no code page comes between.
        FMsgUnZip = dados;
        dados = CodificarBase64(CompactarGZip(dados));
    }

    const size_t tamanho = Utf8Length(dados);
    if (tamanho > TamanhoMaximoDados)
        GerarExcecao("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(tamanho / 1024) +
                     " Kbytes");
    DadosMsg = dados;
    FRecibo.clear();
}

bool TCTeRecepcao::TratarResposta() {
    LerRetorno({"cteRecepcaoLoteResult", "cteRecepcaoOSResult", "cteOSRecepcaoResult", "cteRecepcaoOSCTResult",
                "cteRecepcaoSincResult", "CTeRecepcaoGTVeResult"});
    return PorLote() ? LerRetornoLote() : LerRetornoDocumento();
}

// The single-document replies are read as a status-query reply, whose root they take.
bool TCTeRecepcao::LerRetornoDocumento() {
    const TRetConsSitCTe& retorno =
        LerRetornoSincrono(ComRaizRenomeada(RetWS, Modo().RaizesRetorno, "retConsSitCTe"), &TRetConsSitCTe::protCTe);
    const TProcCTe& protocolo = retorno.protCTe;
    if (!TROZuCTe::cStatProcessado(FcStat)) return false;

    FProtocolo = protocolo.nProt;
    if (Conhecimento* documento = DocumentoDaChave(FConhecimentos, retorno.chCTe))
        AplicarProtocolo(*documento, ProtocoloRecebido(retorno, protocolo, protocolo.chCTe, retorno.XMLprotCTe), true,
                         true);
    return true;
}

std::string TCTeRecepcao::MontarTextoLog() {
    if (PorLote()) return TextoLogDoLote();
    // The synchronous CT-e reports its protocol's status; the CT-e OS and the GTV-e their reply's.
    const TRetConsSitCTe& retorno = *FRetornoSincrono;
    const TProcCTe& protocolo = retorno.protCTe;
    const bool doProtocolo = Modo().Layout == LayCTeRecepcaoSinc;
    return TextoLogDoDocumento(
        doProtocolo ? protocolo.cStat : retorno.cStat, doProtocolo ? protocolo.xMotivo : retorno.xMotivo,
        doProtocolo ? FormatarDataHoraBR(protocolo.dhRecbto) : DataHoraLog(protocolo.dhRecbto), "chCTe", retorno.chCTe);
}

// The caller's lot names the files of every mode; the reply suffix was chosen with the mode.
std::string TCTeRecepcao::MontarPrefixoArquivo() { return Lote(); }

}  // namespace cte
