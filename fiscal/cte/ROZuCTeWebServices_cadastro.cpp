// The taxpayer-registry query, made through the NF-e registry message.

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices.h"
#include "fiscal/dfe/pcnConsCad.h"
#include "fiscal/dfe/pcnRetConsCad.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Every registry answers the one layout of its message, whatever the CT-e layout that looked the address up.
constexpr const char* VersaoConsCad = "2.00";
// Mato Grosso's registry reads the request inside a second, plain message element.
constexpr const char* UFComMensagemDupla = "MT";

}  // namespace

TCTeConsultaCadastro::TCTeConsultaCadastro(TROZuCTe& AOwner) : TCTeWebService(AOwner) {
    HeaderElement.clear();
    BodyElement = "nfeDadosMsg";
    TCTeConsultaCadastro::Clear();
}

TCTeConsultaCadastro::~TCTeConsultaCadastro() = default;

void TCTeConsultaCadastro::Clear() {
    TCTeWebService::Clear();
    Status = stCTeCadastro;
    Layout = LayCTeCadastro;
    ArqEnv = "ped-cad";
    ArqResp = "cad";

    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    Fversao.clear();
    FDhCons = 0;
    FcUF = FPConfiguracoesCTe.WebServices().UFCodigo();
    FRetConsCad = std::make_unique<TRetConsCad>();
}

void TCTeConsultaCadastro::DefinirIdentificador(std::string& Campo, const std::string& Valor) {
    if (!Valor.empty()) {
        FIE.clear();
        FCNPJ.clear();
        FCPF.clear();
    }
    Campo = Valor;
}

void TCTeConsultaCadastro::SetIE(const std::string& Valor) { DefinirIdentificador(FIE, Valor); }
void TCTeConsultaCadastro::SetCNPJ(const std::string& Valor) { DefinirIdentificador(FCNPJ, Valor); }
void TCTeConsultaCadastro::SetCPF(const std::string& Valor) { DefinirIdentificador(FCPF, Valor); }

// The lookup also gives the service and action the table names; DefinirServicoEAction keeps them for 3.00.
void TCTeConsultaCadastro::DefinirURL() {
    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    if (FUF.empty()) FUF = ws.UF();
    DefinirURLNaSecao(FPROZuCTe.GetNomeModeloDFe(), FUF, ws.Ambiente,
                      VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF));
}

void TCTeConsultaCadastro::DefinirServicoEAction() {
    const std::string wsdl = std::string(NamespaceConsCad) + "/wsdl/";
    if (FPConfiguracoesCTe.Geral().VersaoDF == ve300) {
        if (Servico.empty()) Servico = wsdl + "CadConsultaCadastro4";
        if (SoapAction.empty()) SoapAction = Servico + "/consultaCadastro";
        return;
    }
    Servico = wsdl + "CadConsultaCadastro2";
    SoapAction = Servico;
}

void TCTeConsultaCadastro::DefinirDadosMsg() {
    TConsCad pedido;
    ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.UF = FUF;
    pedido.IE = FIE;
    pedido.CNPJ = FCNPJ;
    pedido.CPF = FCPF;
    pedido.Versao = VersaoConsCad;
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
    if (FPConfiguracoesCTe.Geral().VersaoDF == ve300 && UpperCase(FUF) == UFComMensagemDupla)
        DadosMsg = "<nfeDadosMsg>" + DadosMsg + "</nfeDadosMsg>";
}

// The base envelope without header, declared as the UTF-8 it is.
void TCTeConsultaCadastro::MontarEnvelopeSoap() {
    TCTeWebService::MontarEnvelopeSoap();
    EnvelopeSoap = DeclaracaoXMLUTF8 + EnvelopeSoap;
}

bool TCTeConsultaCadastro::TratarResposta() {
    LerRetorno({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});

    FRetConsCad->Leitor.Arquivo = RetWS;
    FRetConsCad->LerXML();
    Fversao = FRetConsCad->versao;
    FverAplic = FRetConsCad->verAplic;
    FcStat = FRetConsCad->cStat;
    FxMotivo = FRetConsCad->xMotivo;
    FDhCons = FRetConsCad->dhCons;
    FcUF = FRetConsCad->cUF;
    Msg = FxMotivo;
    return FcStat == 111 || FcStat == 112;
}

std::string TCTeConsultaCadastro::MontarTextoLog() {
    const TRetConsCad& retorno = *FRetConsCad;
    return FormatarTextoLog(
        "Versão Layout: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: %s \r\nUF: %s \r\n"
        "Consulta: %s \r\n",
        {retorno.versao, retorno.verAplic, std::to_string(retorno.cStat), retorno.xMotivo,
         CodigoUFParaSigla(retorno.cUF), FormatarDataHoraBR(retorno.dhCons)});
}

}  // namespace cte
