/*
 * Carries the steps that CT-e service calls share, from finding the address to storing the
 * processed document. Clear and PrepararServico set up a call, one of the address lookups fills
 * URL and VersaoServico, and EncerrarServico returns the component to idle. When a protocol comes
 * back, AplicarProtocolo checks its digest, fills procCTe and, if asked, builds the joined XML and
 * hands it to SalvarCTeProcessado. That XML takes its version from VersaoServico, so a lookup has
 * to come first.
 */
#include "fiscal/cte/ROZuCTeWebServices.h"

#include <filesystem>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

TCTeWebService::TCTeWebService(TROZuCTe& AOwner)
    : TDFeWebService(AOwner), FPROZuCTe(AOwner), FPConfiguracoesCTe(AOwner.Configuracoes()) {
    HeaderElement = "cteCabecMsg";
    BodyElement = "cteDadosMsg";
}

void TCTeWebService::Clear() {
    TDFeWebService::Clear();
    Status = stCTeIdle;
    FPDFeOwner.SSL().UseCertificateHTTP = true;
}

void TCTeWebService::PrepararServico() {
    TDFeWebService::PrepararServico();
    // Set last, so a failure in the base's steps raises before the component shows this service's
    // status.
    FPROZuCTe.SetStatus(Status);
}

void TCTeWebService::DefinirURL() {
    // Emptied before the lookup, so one that raises cannot leave the previous call's address and
    // version behind.
    VersaoServico.clear();
    URL.clear();
    double versao = 0;
    FPROZuCTe.LerServicoDeParams(Layout, versao, URL);
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

void TCTeWebService::EncerrarServico() { FPROZuCTe.SetStatus(stCTeIdle); }

std::string TCTeWebService::GerarVersaoDadosSoap() {
    // The fallback serves a header built before any lookup has filled VersaoServico; the value
    // found is kept for later use.
    if (VersaoServico.empty()) VersaoServico = FPROZuCTe.LerVersaoDeParams(Layout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

// --- Shared steps ---

TLocalServicoCTe TCTeWebService::LocalDoDocumento(const TConhecimentos* Documentos, const std::string& Chave) const {
    const TGeralConfCTe& geral = FPConfiguracoesCTe.Geral();
    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    // Starts from the configuration and replaces only what the document or key supplies. Ambiente
    // is never replaced, which is why differing documents are refused separately by
    // ChecarAmbienteDosDocumentos.
    TLocalServicoCTe local;
    local.Modelo = geral.ModeloDF();
    local.cUF = ws.UFCodigo();
    local.Ambiente = ws.Ambiente;
    local.Versao = VersaoCTeToDbl(geral.VersaoDF);

    bool ok = false;
    if (Documentos && !Documentos->Empty()) {
        const TCTe& cte = Documentos->Items(0).CTe;
        const TModeloCTe modelo = StrToModeloCTe(ok, std::to_string(cte.ide.modelo));
        // A model or version the conversion does not know leaves the configured value in place,
        // whereas the state code is taken as it stands.
        if (ok) local.Modelo = modelo;
        local.cUF = cte.ide.cUF;
        const TVersaoCTe versao = DblToVersaoCTe(ok, cte.infCTe.versao);
        if (ok) local.Versao = VersaoCTeToDbl(versao);
    } else if (!Chave.empty()) {
        const std::string digitos = SomenteDigitos(Chave);
        const TModeloCTe modelo = StrToModeloCTe(ok, ModeloDaChave(digitos));
        if (ok) local.Modelo = modelo;
        // A key starting with 35 gives cUF 35. The length test keeps std::stoi from raising on a
        // key without digits; the version stays the configured one, as this branch does not set
        // it.
        if (digitos.size() >= 2) local.cUF = std::stoi(digitos.substr(0, 2));
    }
    return local;
}

void TCTeWebService::ChecarAmbienteDosDocumentos(const TConhecimentos& Documentos) const {
    const TpcnTipoAmbiente configurado = FPConfiguracoesCTe.WebServices().Ambiente;
    for (const Conhecimento& documento : Documentos)
        if (documento.CTe.ide.tpAmb != configurado)
            throw EROZuCTeException(
                "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                "(Configuracoes.WebServices.Ambiente)");
}

TVersaoCTe TCTeWebService::VersaoDosDocumentos(const TConhecimentos& Documentos) const {
    bool ok = false;
    if (!Documentos.Empty()) {
        const TVersaoCTe versao = DblToVersaoCTe(ok, Documentos.Items(0).CTe.infCTe.versao);
        if (ok) return versao;
    }
    return FPConfiguracoesCTe.Geral().VersaoDF;
}

void TCTeWebService::DefinirURLDoLocal(const TLocalServicoCTe& Local) {
    std::string secao;
    // Under either contingency form the section is fixed and Local.cUF plays no part; model,
    // environment and version still come from Local.
    switch (FPConfiguracoesCTe.Geral().FormaEmissao) {
        case teSVCRS:
            secao = "SVC-RS";
            break;
        case teSVCSP:
            secao = "SVC-SP";
            break;
        default:
            secao = CUFToSiglaUF(Local.cUF);
    }
    DefinirURLNaSecao(ModeloCTeToNome(Local.Modelo), secao, Local.Ambiente, Local.Versao);
}

void TCTeWebService::DefinirURLNaSecao(const std::string& NomeModelo, const std::string& Secao,
                                       TpcnTipoAmbiente Ambiente, double Versao) {
    VersaoServico.clear();
    URL.clear();
    // The qualified call picks the base lookup, which takes the section explicitly instead of
    // deriving it from Layout alone. Versao is this method's own copy, so the caller's value stays
    // as it was.
    FPROZuCTe.TROZuDFe::LerServicoDeParams(NomeModelo, Secao, Ambiente, LayOutCTeToServico(Layout), Versao, URL,
                                           Servico, SoapAction);
    VersaoServico = FormatarDecimal(Versao, 2, '.');
}

Conhecimento* TCTeWebService::DocumentoDaChave(TConhecimentos& Documentos, const std::string& Chave) {
    const std::string digitos = SomenteDigitos(Chave);
    // Without this test an empty key would match a document whose NumID is empty too.
    if (digitos.empty()) return nullptr;
    for (Conhecimento& documento : Documentos)
        if (documento.NumID() == digitos) return &documento;
    return nullptr;
}

void TCTeWebService::ConferirDigest(const Conhecimento& Documento, const std::string& digVal,
                                    TConferenciaDigest Conferencia) const {
    if (!FPConfiguracoesCTe.Geral().ValidarDigest || digVal.empty()) return;
    const std::string& digest = Documento.CTe.signature.DigestValue;
    // With digVal "aB=" and digest "AB=", Exata fails and SemCaixa passes. A missing document
    // digest also fails under Exata but passes under SemCaixa.
    const bool confere =
        Conferencia == TConferenciaDigest::Exata ? digVal == digest : digest.empty() || SameText(digVal, digest);
    if (!confere) throw EROZuCTeException("DigestValue do documento " + Documento.NumID() + " não confere.");
}

void TCTeWebService::AplicarProtocolo(Conhecimento& Documento, const TProtDFeCollectionItem& Protocolo,
                                      bool GerarProcessado, bool OpcoesConfiguradas, TConferenciaDigest Conferencia) {
    ConferirDigest(Documento, Protocolo.digVal, Conferencia);

    // These values stay in procCTe even if the join further down raises; only XMLOriginal is then
    // unchanged.
    TProcCTe& proc = Documento.CTe.procCTe;
    proc.tpAmb = Protocolo.tpAmb;
    proc.verAplic = Protocolo.verAplic;
    proc.chCTe = Protocolo.chDFe;
    proc.dhRecbto = Protocolo.dhRecbto;
    proc.nProt = Protocolo.nProt;
    proc.digVal = Protocolo.digVal;
    proc.cStat = Protocolo.cStat;
    proc.xMotivo = Protocolo.xMotivo;
    if (!GerarProcessado) return;

    TProcCTe processado;
    if (OpcoesConfiguradas) ConfigurarOpcoesGerador(processado.Gerador.Opcoes);
    // An XML declaration may stand only at the very start of a document, so it must go before the
    // signed text is nested in another element.
    processado.XML_CTe = RetirarDeclaracaoXML(Documento.XMLAssinado());
    processado.XML_prot = Protocolo.XMLprotDFe;
    processado.Versao = VersaoServico;
    // A failed join would leave no document text at all: the signed text stays.
    if (!processado.GerarXML())
        throw EROZuCTeException("Falha ao gerar o CT-e processado " + Documento.NumID() + ":\r\n" +
                                processado.Gerador.ListaDeAlertas.Text());
    // Must precede the save, which writes whatever XMLOriginal holds at that moment.
    Documento.SetXMLOriginal(processado.Gerador.ArquivoFormatoXML);
    SalvarCTeProcessado(Documento);
}

bool TCTeWebService::SalvaArquivosDoCTe(const Conhecimento& Documento) const {
    const TArquivosConfCTe& arquivos = FPConfiguracoesCTe.Arquivos();
    return arquivos.Salvar && (!arquivos.SalvarApenasCTeProcessados || Documento.Processado());
}

void TCTeWebService::SalvarCTeProcessado(Conhecimento& Documento) {
    if (!SalvaArquivosDoCTe(Documento)) return;

    // A file that holds other documents besides this one keeps them: the processed document goes under its own
    // name.
    std::string gravado;
    if (!Documento.NomeArq.empty() && std::filesystem::is_regular_file(Documento.NomeArq) &&
        !Documento.ArquivoComOutrosDocumentos()) {
        FPDFeOwner.Gravar(Documento.NomeArq, Documento.XMLOriginal());
        gravado = Documento.NomeArq;
    }
    // gravado is still empty if the source file was not overwritten, so the standard name gets
    // written. If the source file already has that name, a second write is skipped; if it has
    // another, both files end up with the processed text.
    if (Documento.CalcularNomeArquivoCompleto() != gravado) Documento.GravarXML();
}

}  // namespace cte
