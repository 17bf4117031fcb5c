// The checks of one NF-e: its schema and its signature.

#include <string>

#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "fiscal/xml/ROZuDFeUtil.h"

namespace nfe {

namespace {

constexpr const char* CRLF = "\r\n";

}  // namespace

// Takes the signed text when there is one and the original otherwise. Erro is written on both
// paths, so a message left by an earlier step is cleared on success; an empty result always comes
// with a filled Erro.
std::string NotaFiscal::DocumentoVerificado(std::string& Erro, bool ParaAssinatura) const {
    const std::string& texto = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
    const std::string documento = ExtrairDocumentoXML(texto, "NFe", NAME_SPACE_NFE, ParaAssinatura);
    Erro = documento.empty() ? "NFe não encontrada no XML" : "";
    return documento;
}

// Ends in a throw on each path, which is why Validar needs no return after calling it. Both texts
// are stored first, so the validator's message stays in FErroValidacaoCompleto even when
// ExibirErroSchema keeps it out of the exception.
void NotaFiscal::FalharValidacao(const std::string& MensagemValidador) {
    FErroValidacao = "Falha na validação dos dados da nota: " + std::to_string(NFe.Ide.nNF) + CRLF + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + CRLF + MensagemValidador;
    throw EROZuNFeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

void NotaFiscal::Validar() {
    TROZuNFe& componente = Componente();
    std::string mensagem;
    const std::string documento = DocumentoVerificado(mensagem);
    if (documento.empty()) FalharValidacao(mensagem);

    bool ok = false;
    const TpcnVersaoDF versao = DblToVersaoDF(ok, NFe.infNFe.Versao);
    const TpcnModeloDF modelo = NFe.Ide.modelo == 65 ? moNFCe : moNFe;
    // The schema file depends on this choice, made from version, model and state.
    const TLayOut layout = TROZuNFe::EhAutorizacao(versao, modelo, NFe.Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
    const std::string schema = componente.GerarNomeArqSchema(layout, NFe.infNFe.Versao);
    if (!componente.SSL().Validar(documento, schema, mensagem)) FalharValidacao(mensagem);
}

// Checking never signs: a text without a signature is reported as such.
bool NotaFiscal::VerificarAssinatura() {
    std::string mensagem;
    const std::string documento = DocumentoVerificado(mensagem, true);
    // From here on an empty mensagem means no failure so far, and only then is the signature
    // examined.
    if (!documento.empty() && !DocumentoComAssinatura(documento)) mensagem = DocumentoNaoAssinado;
    FDigestVerificado =
        mensagem.empty() ? Componente().SSL().DigestDaAssinaturaValida(documento, mensagem, "infNFe") : "";
    // The digest doubles as the result: empty means invalid. FErroValidacao is written on failure
    // only.
    const bool valida = !FDigestVerificado.empty();
    if (!valida)
        FErroValidacao = "Falha na validação da assinatura da nota: " + std::to_string(NFe.Ide.nNF) + CRLF + mensagem;
    return valida;
}

}  // namespace nfe
