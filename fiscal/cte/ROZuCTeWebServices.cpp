#include "fiscal/cte/ROZuCTeWebServices.h"

#include <filesystem>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/XmlTags.h"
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
    FPROZuCTe.SetStatus(Status);
}

void TCTeWebService::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    double versao = 0;
    FPROZuCTe.LerServicoDeParams(Layout, versao, URL);
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

void TCTeWebService::EncerrarServico() { FPROZuCTe.SetStatus(stCTeIdle); }

std::string TCTeWebService::GerarVersaoDadosSoap() {
    if (VersaoServico.empty()) VersaoServico = FPROZuCTe.LerVersaoDeParams(Layout);
    return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

// --- Shared steps ---

TLocalServicoCTe TCTeWebService::LocalDoDocumento(const TConhecimentos* Documentos, const std::string& Chave) const {
    const TGeralConfCTe& geral = FPConfiguracoesCTe.Geral();
    const TWebServicesConf& ws = FPConfiguracoesCTe.WebServices();
    TLocalServicoCTe local;
    local.Modelo = geral.ModeloDF();
    local.cUF = ws.UFCodigo();
    local.Ambiente = ws.Ambiente;
    local.Versao = VersaoCTeToDbl(geral.VersaoDF);

    bool ok = false;
    if (Documentos && !Documentos->Empty()) {
        const TCTe& cte = Documentos->Items(0).CTe;
        const TModeloCTe modelo = StrToModeloCTe(ok, std::to_string(cte.ide.modelo));
        if (ok) local.Modelo = modelo;
        local.cUF = cte.ide.cUF;
        const TVersaoCTe versao = DblToVersaoCTe(ok, cte.infCTe.versao);
        if (ok) local.Versao = VersaoCTeToDbl(versao);
    } else if (!Chave.empty()) {
        const std::string digitos = SomenteDigitos(Chave);
        const TModeloCTe modelo = StrToModeloCTe(ok, ModeloDaChave(digitos));
        if (ok) local.Modelo = modelo;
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

void TCTeWebService::DefinirURLDoLocal(const TLocalServicoCTe& Local) {
    std::string secao;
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
    VersaoServico.clear();
    URL.clear();
    double versao = Local.Versao;
    FPROZuCTe.TROZuDFe::LerServicoDeParams(ModeloCTeToNome(Local.Modelo), secao, Local.Ambiente,
                                           LayOutCTeToServico(Layout), versao, URL);
    VersaoServico = FormatarDecimal(versao, 2, '.');
}

// Some authorities send the reply document as escaped text inside the result element. Only such a payload is
// decoded: decoding a reply that is XML already would turn "&amp;" and "&lt;" of its texts into markup.
void TCTeWebService::LerRetorno(const std::string& ElementoRetorno) {
    const std::string conteudo = Trim(LerConteudoTag(RetornoWS, ElementoRetorno));
    RetWS = conteudo.rfind('<', 0) == 0 ? conteudo : TratarEntidadesXML(conteudo);
    ChecarRetornoWS();
}

void TCTeWebService::SalvarCTeProcessado(Conhecimento& Documento) {
    const TArquivosConfCTe& arquivos = FPConfiguracoesCTe.Arquivos();
    if (!arquivos.Salvar) return;
    if (arquivos.SalvarApenasCTeProcessados && !Documento.Processado()) return;

    std::string gravado;
    if (!Documento.NomeArq.empty() && std::filesystem::is_regular_file(Documento.NomeArq)) {
        FPDFeOwner.Gravar(Documento.NomeArq, Documento.XMLOriginal());
        gravado = Documento.NomeArq;
    }
    if (Documento.CalcularNomeArquivoCompleto() != gravado) Documento.GravarXML();
}

std::string TCTeWebService::FormatarTextoLog(const std::string& Modelo, const std::vector<std::string>& Valores) {
    std::string texto;
    size_t valor = 0;
    size_t inicio = 0;
    for (size_t marca = Modelo.find("%s"); marca != std::string::npos; marca = Modelo.find("%s", inicio)) {
        texto.append(Modelo, inicio, marca - inicio);
        if (valor < Valores.size()) texto += Valores[valor++];
        inicio = marca + 2;
    }
    return texto + Modelo.substr(inicio);
}

std::string TCTeWebService::DataHoraLog(TDateTime DataHora) {
    return DataHora == 0 ? "" : FormatarDataHoraBR(DataHora);
}

// --- The set ---

TWebServices::TWebServices(TROZuCTe& AOwner) : FOwner(AOwner), FStatusServico(AOwner) {}

}  // namespace cte
