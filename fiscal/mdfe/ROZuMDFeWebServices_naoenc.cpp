// The query of the manifests not closed yet.

#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices.h"
#include "fiscal/mdfe/pmdfeConsMDFeNaoEnc.h"
#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace mdfe {

// Asks the authority which manifests of one CNPJCPF are still open and keeps the reply.
// DefinirDadosMsg writes the request into DadosMsg; TratarResposta parses RetWS into FRetorno and
// copies its header values to the fields that MontarTextoLog prints. Clear also runs here, so
// FRetorno exists before any reply.
TMDFeConsultaMDFeNaoEnc::TMDFeConsultaMDFeNaoEnc(TROZuMDFe& AOwner) : TMDFeWebService(AOwner, servicos::ConsNaoEnc) {
    TMDFeConsultaMDFeNaoEnc::Clear();
}

TMDFeConsultaMDFeNaoEnc::~TMDFeConsultaMDFeNaoEnc() = default;

// Environment and state restart from the configuration, not from zero; CNPJCPF is not reset here.
void TMDFeConsultaMDFeNaoEnc::Clear() {
    TMDFeWebService::Clear();
    const TWebServicesConf& ws = FPConfiguracoesMDFe.WebServices();
    Fversao.clear();
    FtpAmb = ws.Ambiente;
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    FcUF = ws.UFCodigo();
    FRetorno = std::make_unique<TRetConsMDFeNaoEnc>();
}

// The reference points into FRetorno, which Clear and TratarResposta replace, so it must not be
// kept across either.
const TRetInfMDFeCollection& TMDFeConsultaMDFeNaoEnc::InfMDFe() const { return FRetorno->InfMDFe; }

void TMDFeConsultaMDFeNaoEnc::DefinirDadosMsg() {
    TConsMDFeNaoEnc pedido;
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    // Taken from the configuration because FtpAmb holds the last reply's environment after a
    // query.
    pedido.tpAmb = FPConfiguracoesMDFe.WebServices().Ambiente;
    pedido.CNPJCPF = CNPJCPF;
    pedido.Versao = VersaoServico;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

bool TMDFeConsultaMDFeNaoEnc::TratarResposta() {
    LerRetornoDoServico();
    // A new reader keeps the previous reply's manifests out of this one.
    FRetorno = std::make_unique<TRetConsMDFeNaoEnc>();
    FRetorno->Leitor.Arquivo = RetWS;
    FRetorno->LerXml();
    ExigirRetornoLido(FRetorno->ErroLeitura);
    Fversao = FRetorno->versao;
    FtpAmb = FRetorno->tpAmb;
    FverAplic = FRetorno->verAplic;
    FcStat = FRetorno->cStat;
    FxMotivo = FRetorno->xMotivo;
    FcUF = FRetorno->cUF;
    // Set before the status test, so a false result still carries the reason.
    Msg = FxMotivo;
    return FcStat == 111 || FcStat == 112;
}

std::string TMDFeConsultaMDFeNaoEnc::MontarTextoLog() {
    return FormatarTextoLog(
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\nUF: %s \r\n",
        {Fversao, TipoAmbienteToStr(FtpAmb), FverAplic, std::to_string(FcStat), FxMotivo, CodigoUFParaSigla(FcUF)});
}

std::string TMDFeConsultaMDFeNaoEnc::MontarTextoErro(const std::exception& /*E*/) {
    return "WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace mdfe
