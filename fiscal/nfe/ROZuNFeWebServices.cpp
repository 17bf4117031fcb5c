/*
 * Gives the NF-e service calls their common course: address and version lookup, header choice,
 * component status and the putting back of what a call changed. PrepararServico saves the SSL type
 * and header element that RestaurarTransporte later writes back, so the two must stay paired
 * around a send. Both ways of finding the address empty the same four fields first and end by
 * setting VersaoServico, which GerarVersaoDadosSoap puts into the version element. The last part
 * builds the set of service objects, all bound to the same component.
 */
#include "fiscal/nfe/ROZuNFeWebServices.h"

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_cadastro.h"
#include "fiscal/nfe/ROZuNFeWebServices_consulta.h"
#include "fiscal/nfe/ROZuNFeWebServices_csc.h"
#include "fiscal/nfe/ROZuNFeWebServices_distribuicao.h"
#include "fiscal/nfe/ROZuNFeWebServices_envio.h"
#include "fiscal/nfe/ROZuNFeWebServices_evento.h"
#include "fiscal/nfe/ROZuNFeWebServices_inutilizacao.h"
#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

TNFeWebService::TNFeWebService(TROZuNFe& AOwner)
    : TDFeWebService(AOwner), FPROZuNFe(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes()) {
    HeaderElement = "nfeCabecMsg";
    BodyElement = "nfeDadosMsg";
    // Qualified because a virtual call made here could not reach a derived class anyway; a derived
    // service calls its own Clear from its own constructor to set its status and layout.
    TNFeWebService::Clear();
}

void TNFeWebService::Clear() {
    TDFeWebService::Clear();
    FStatus = stIdle;
    FPDFeOwner.SSL().UseCertificateHTTP = true;
}

void TNFeWebService::PrepararServico() {
    TDFeWebService::PrepararServico();
    FOldSSLType = FPDFeOwner.SSL().SSLType;
    // Must be saved before the next line empties the element, or the blank of layout 4.00 would be
    // put back and stay for later calls.
    FOldHeaderElement = HeaderElement;
    if (FPConfiguracoesNFe.Geral().VersaoDF == ve400) HeaderElement.clear();
    FPROZuNFe.SetStatus(FStatus);
}

void TNFeWebService::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double versao = 0;
    FPROZuNFe.LerServicoDeParams(FLayout, versao, URL, Servico, SoapAction);
    // The lookup leaves the version it found in versao; a value of 4 becomes "4.00", with a point
    // as the separator.
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

void TNFeWebService::EncerrarServico() {
    RestaurarTransporte();
    FPROZuNFe.SetStatus(stIdle);
}

void TNFeWebService::RestaurarTransporte() {
    FPDFeOwner.SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement;
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
    // Falls back to the parameters only when no address lookup has set the version, and keeps the
    // result in the field.
    if (VersaoServico.empty()) VersaoServico = FPROZuNFe.LerVersaoDeParams(FLayout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

std::string TNFeWebService::LocalDoServico(int CUF) const {
    switch (FPConfiguracoesNFe.Geral().FormaEmissao) {
        case teSVCAN:
            return "SVC-AN";
        case teSVCRS:
            return "SVC-RS";
        default:
            return CodigoUFParaSigla(CUF);
    }
}

void TNFeWebService::DefinirURLNoLocal(TpcnModeloDF Modelo, const std::string& Local, TpcnTipoAmbiente Ambiente,
                                       double Versao) {
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    // The qualified name picks the base component's lookup, which takes model, place and
    // environment as arguments instead of the configured ones.
    FPROZuNFe.TROZuDFe::LerServicoDeParams(ModeloDFToNome(Modelo), Local, Ambiente, LayOutToServico(FLayout), Versao,
                                           URL, Servico, SoapAction);
    VersaoServico = FormatarDecimal(Versao, 2, '.');
}

void TNFeWebService::DefinirURLNoLocal(TpcnModeloDF Modelo, const std::string& Local) {
    DefinirURLNoLocal(Modelo, Local, FPConfiguracoesNFe.WebServices().Ambiente,
                      VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF));
}

TpcnModeloDF TNFeWebService::ModeloDFDaChave(const std::string& Chave) const {
    const std::string chave = Trim(Chave);
    if (!chave.empty()) {
        bool ok = false;
        const TpcnModeloDF modelo = StrToModeloDF(ok, ModeloDaChave(chave));
        if (ok) return modelo;
    }
    return FPConfiguracoesNFe.Geral().ModeloDF();
}

// --- The set ---

TWebServices::TWebServices(TROZuNFe& AOwner)
    : FOwner(AOwner),
      FStatusServico(AOwner),
      FInutilizacao(std::make_unique<TNFeInutilizacao>(AOwner)),
      FConsultaCadastro(std::make_unique<TNFeConsultaCadastro>(AOwner)),
      FEnviar(std::make_unique<TNFeRecepcao>(AOwner, AOwner.NotasFiscais())),
      FRetorno(std::make_unique<TNFeRetRecepcao>(AOwner, AOwner.NotasFiscais())),
      FRecibo(std::make_unique<TNFeRecibo>(AOwner, AOwner.NotasFiscais())),
      FConsulta(std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais())),
      FEnvEvento(std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe())),
      FAdministrarCSCNFCe(std::make_unique<TAdministrarCSCNFCe>(AOwner)),
      FDistribuicaoDFe(std::make_unique<TDistribuicaoDFe>(AOwner)),
      FEnvioWebService(std::make_unique<TNFeEnvioWebService>(AOwner)) {}

// Defined here, where the service headers are included: the unique_ptr members need complete types
// to delete, and the class header only forward-declares them.
TWebServices::~TWebServices() = default;

}  // namespace nfe
