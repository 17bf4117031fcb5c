// The reception of MDF-e: by batch or synchronous.

#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include <initializer_list>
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
constexpr int Autorizado = 100;

}  // namespace

TMDFeRecepcao::TMDFeRecepcao(TROZuMDFe& AOwner, TManifestos& AManifestos)
    : TRecepcaoDFe(AOwner, servicos::Recepcao), FManifestos(AManifestos) {
    TMDFeRecepcao::Clear();
}

TMDFeRecepcao::~TMDFeRecepcao() = default;

void TMDFeRecepcao::Clear() {
    TMDFeWebService::Clear();
    LimparRecepcao();
}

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
    return Sincrono ? LerRetornoManifesto() : LerRetornoLote();
}

// The synchronous reply is read as a consult reply, whose root it takes.
bool TMDFeRecepcao::LerRetornoManifesto() {
    const TRetConsSitMDFe& retorno =
        LerRetornoSincrono(ComRaizRenomeada(RetWS, std::initializer_list<const char*>{"retMDFe"}, "retConsSitMDFe"),
                           &TRetConsSitMDFe::protMDFe);
    const TProcMDFe& protocolo = retorno.protMDFe;
    // Only a reply that is itself an authorization carries one: a batch status with a protocol inside is not.
    if (retorno.cStat != Autorizado || !TROZuMDFe::cStatProcessado(protocolo.cStat)) return false;

    FProtocolo = protocolo.nProt;
    if (Manifesto* documento = ManifestoDaChave(FManifestos, protocolo.chMDFe))
        AplicarProtocolo(*documento, ProtocoloRecebido(retorno, protocolo, protocolo.chMDFe, retorno.XMLprotMDFe), true,
                         true);
    return true;
}

std::string TMDFeRecepcao::MontarTextoLog() {
    if (!Sincrono) return TextoLogDoLote();
    const TRetConsSitMDFe& retorno = *FRetornoSincrono;
    return TextoLogDoDocumento(retorno.cStat, retorno.xMotivo, FormatarDataHoraBR(retorno.protMDFe.dhRecbto), "chMDFe",
                               retorno.chMDFe);
}

// The caller's batch number names the files of both forms; the reply suffix came with the form.
std::string TMDFeRecepcao::MontarPrefixoArquivo() { return Lote(); }

}  // namespace mdfe
