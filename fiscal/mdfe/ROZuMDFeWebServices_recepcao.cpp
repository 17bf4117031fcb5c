// The reception of MDF-e: by batch or synchronous.

#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include <vector>

#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/pmdfeRetConsSitMDFe.h"
#include "fiscal/mdfe/pmdfeRetEnvMDFe.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

constexpr size_t TamanhoMaximoDados = 1024 * 1024;  // characters
constexpr int LoteRecebido = 103;
constexpr int Autorizado = 100;

}  // namespace

TMDFeRecepcao::TMDFeRecepcao(TROZuMDFe& AOwner, TManifestos& AManifestos)
    : TMDFeWebService(AOwner, servicos::Recepcao), FManifestos(AManifestos) {
    TMDFeRecepcao::Clear();
}

TMDFeRecepcao::~TMDFeRecepcao() = default;

void TMDFeRecepcao::Clear() {
    TMDFeWebService::Clear();
    const TWebServicesConf& ws = FPConfiguracoesMDFe.WebServices();
    Fversao.clear();
    FTMed = 0;
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    FRecibo.clear();
    FdhRecbto = 0;
    FProtocolo.clear();
    FTpAmb = ws.Ambiente;
    FcUF = ws.UFCodigo();
    FMDFeRetorno = std::make_unique<TretEnvMDFe>();
    FMDFeRetornoSincrono = std::make_unique<TRetConsSitMDFe>();
}

std::string TMDFeRecepcao::Lote() const { return Trim(FLote); }
std::string TMDFeRecepcao::Recibo() const { return Trim(FRecibo); }

void TMDFeRecepcao::PrepararServico() {
    FVersaoDF = VersaoDosManifestos(FManifestos);
    TMDFeWebService::PrepararServico();
}

void TMDFeRecepcao::DefinirURL() {
    UsarServico(Sincrono ? servicos::RecepcaoSinc : servicos::Recepcao);
    DefinirURLDosManifestos(FManifestos);
}

void TMDFeRecepcao::DefinirDadosMsg() {
    // The signed MDFe element alone, as signed: the declaration and a processed wrapper stay out.
    auto textoDoManifesto = [](Manifesto& documento) { return ElementoComNamespace(documento.XMLAssinado(), "MDFe"); };

    const int quantidade = FManifestos.Count();
    std::string dados;
    if (Sincrono) {
        if (quantidade > 1)
            GerarExcecao("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                         std::to_string(quantidade));
        // The UTF-8 bytes as signed: the digest covers them, so no code page comes between.
        FMsgUnZip = quantidade == 1 ? textoDoManifesto(FManifestos.Items(0)) : "";
        dados = CodificarBase64(CompactarGZip(FMsgUnZip));
    } else {
        dados = std::string("<enviMDFe xmlns=\"") + NAME_SPACE_MDFE + "\" versao=\"" + VersaoServico + "\"><idLote>" +
                EscaparXML(FLote) + "</idLote>";
        for (Manifesto& documento : FManifestos) dados += textoDoManifesto(documento);
        dados += "</enviMDFe>";
    }

    const size_t tamanho = Utf8Length(dados);
    if (tamanho > TamanhoMaximoDados)
        GerarExcecao("Tamanho do XML de Dados superior a 1024 Kbytes. Tamanho atual: " +
                     std::to_string(tamanho / 1024) + " Kbytes");
    DadosMsg = dados;
    FRecibo.clear();
}

bool TMDFeRecepcao::TratarResposta() {
    LerRetorno(std::vector<std::string>{"mdfeRecepcaoLoteResult", "mdfeRecepcaoResult"});
    return Sincrono ? LerRetornoSincrono() : LerRetornoLote();
}

bool TMDFeRecepcao::LerRetornoLote() {
    TretEnvMDFe& retorno = *FMDFeRetorno;
    retorno.Leitor.Arquivo = RetWS;
    retorno.LerXml();
    ExigirRetornoLido(retorno.ErroLeitura);
    Fversao = retorno.versao;
    FTpAmb = retorno.tpAmb;
    FverAplic = retorno.verAplic;
    FcStat = retorno.cStat;
    FxMotivo = retorno.xMotivo;
    FcUF = retorno.cUF;
    FdhRecbto = retorno.infRec.dhRecbto;
    FTMed = retorno.infRec.tMed;
    FRecibo = retorno.infRec.nRec;
    Msg = FxMotivo;
    return FcStat == LoteRecebido;
}

// The synchronous reply is read as a consult reply, whose root it takes.
bool TMDFeRecepcao::LerRetornoSincrono() {
    TRetConsSitMDFe& retorno = *FMDFeRetornoSincrono;
    retorno.Leitor.Arquivo = StringReplace(RetWS, "retMDFe", "retConsSitMDFe", true, true);
    retorno.LerXml();
    ExigirRetornoLido(retorno.ErroLeitura);

    const TProcMDFe& protocolo = retorno.protMDFe;
    Fversao = retorno.versao;
    FTpAmb = retorno.tpAmb;
    FverAplic = retorno.verAplic;
    FcUF = retorno.cUF;
    FcStat = protocolo.cStat > 0 ? protocolo.cStat : retorno.cStat;
    FxMotivo = !protocolo.xMotivo.empty() ? protocolo.xMotivo : retorno.xMotivo;
    Msg = FxMotivo;
    // Only a reply that is itself an authorization carries one: a batch status with a protocol inside is not.
    if (retorno.cStat != Autorizado || !TROZuMDFe::cStatProcessado(protocolo.cStat)) return false;

    FProtocolo = protocolo.nProt;
    if (Manifesto* documento = ManifestoDaChave(FManifestos, protocolo.chMDFe)) {
        TProtDFeCollectionItem recebido;
        recebido.tpAmb = retorno.tpAmb;
        recebido.verAplic = retorno.verAplic;
        recebido.chDFe = protocolo.chMDFe;
        recebido.dhRecbto = protocolo.dhRecbto;
        recebido.nProt = protocolo.nProt;
        recebido.digVal = protocolo.digVal;
        recebido.cStat = protocolo.cStat;
        recebido.xMotivo = protocolo.xMotivo;
        recebido.XMLprotDFe = retorno.XMLprotMDFe;
        AplicarProtocolo(*documento, recebido, true, true);
    }
    return true;
}

std::string TMDFeRecepcao::MontarTextoLog() {
    if (!Sincrono) {
        const TretEnvMDFe& retorno = *FMDFeRetorno;
        return FormatarTextoLog(
            "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
            "Status Descrição: %s \r\nUF: %s \r\nRecibo: %s \r\nRecebimento: %s \r\nTempo Médio: %s \r\n",
            {retorno.versao, TipoAmbienteToStr(retorno.tpAmb), retorno.verAplic, std::to_string(retorno.cStat),
             retorno.xMotivo, CodigoUFParaSigla(retorno.cUF), retorno.infRec.nRec, DataHoraLog(retorno.infRec.dhRecbto),
             std::to_string(retorno.infRec.tMed)});
    }
    const TRetConsSitMDFe& retorno = *FMDFeRetornoSincrono;
    return FormatarTextoLog(
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\nUF: %s \r\ndhRecbto: %s \r\nchMDFe: %s \r\n",
        {retorno.versao, TipoAmbienteToStr(retorno.tpAmb), retorno.verAplic, std::to_string(retorno.cStat),
         retorno.xMotivo, CodigoUFParaSigla(retorno.cUF), FormatarDataHoraBR(retorno.protMDFe.dhRecbto),
         retorno.chMDFe});
}

// The caller's batch number names the files of both forms; the reply suffix came with the form.
std::string TMDFeRecepcao::MontarPrefixoArquivo() { return Lote(); }

}  // namespace mdfe
