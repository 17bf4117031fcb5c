// The checks of one manifest: schemas (modal and document), signature and the business rules the authority
// applies before anything else.

#include <cstdlib>
#include <string>

#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeManifestos.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

constexpr const char* CRLF = "\r\n";

// The modal group as a document of its own, in the MDF-e namespace its schema declares.
std::string TextoModal(TROZuMDFe& Componente, const std::string& XML) {
    // The group name is found from the text itself, not from Ide.modal, so the schema check
    // follows what was really written. Cut out of the document, the group loses the namespace
    // inherited from its root, hence the xmlns on the new root.
    const std::string grupo = TROZuMDFe::GrupoModal(Componente.IdentificaSchemaModal(XML));
    const std::string conteudo = Trim(TextoEntreMarcas(XML, "<" + grupo + ">", "</" + grupo + ">"));
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + "<" + grupo + " xmlns=\"" + NAME_SPACE_MDFE +
           "\">" + conteudo + "</" + grupo + ">";
}

// Whether infMDFe.Id holds, after "MDFe", the key fields of the model (the check digit is not compared).
bool ChaveConfere(const TMDFe& M) {
    // Built from the model, so a field changed after the key was generated shows up as a mismatch.
    const std::string campos =
        CamposChaveAcesso(M.Ide.cUF, M.Ide.dhEmi, M.emit.CNPJCPF, std::atoi(M.Ide.modelo.c_str()), M.Ide.serie,
                          M.Ide.nMDF, std::atoi(TipoEmissaoToStr(M.Ide.tpEmis).c_str()), M.Ide.cMDF);
    // The length test comes first because compare raises when its start lies beyond the end of the
    // text. With 43 characters of key fields the Id needs at least 47, counting the four of
    // "MDFe".
    return M.infMDFe.Id.size() >= 4 + campos.size() && M.infMDFe.Id.compare(4, campos.size(), campos) == 0;
}

// Characters 7 and 8 of the Id: the key's year; empty for a shorter Id.
std::string AnoDaChave(const std::string& Id) { return Id.size() < 8 ? "" : Id.substr(6, 2); }

// Falha returns true when the rule is broken. The lambdas in the table capture nothing, which is
// what lets them convert to this plain function pointer; a rule gets all it needs from the two
// parameters.
struct TRegraNegocio {
    bool (*Falha)(const TMDFe& M, const TConfiguracoesMDFe& Config);
    const char* Mensagem;
};

// In the authority's order; each failing rule adds its message.
const TRegraNegocio RegrasNegocio[] = {
    {[](const TMDFe& m, const TConfiguracoesMDFe&) { return !CodigoNumericoAceito(m.Ide.cMDF, m.Ide.nMDF, 8); },
     "897-Rejeição: Código numérico em formato inválido "},
    {[](const TMDFe& m, const TConfiguracoesMDFe& c) { return c.WebServices().Ambiente != m.Ide.tpAmb; },
     "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service"},
    {[](const TMDFe& m, const TConfiguracoesMDFe& c) {
         // A municipality code starts with its state's two digits: 3550308 gives "35". An unfilled
         // code of 0 gives "0" and fails the rule.
         return std::to_string(m.emit.enderEmit.cMun).substr(0, 2) != std::to_string(c.WebServices().UFCodigo());
     },
     "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
    {[](const TMDFe& m, const TConfiguracoesMDFe& c) { return m.emit.enderEmit.UF != c.WebServices().UF(); },
     "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service"},
    {[](const TMDFe& m, const TConfiguracoesMDFe&) { return !ChaveConfere(m); },
     "227-Rejeição: Chave de Acesso do Campo Id difere da concatenação dos campos correspondentes"},
    {[](const TMDFe& m, const TConfiguracoesMDFe&) { return AnoDaChave(m.infMDFe.Id) < "12"; },
     "666-Rejeição: Ano da chave de acesso é inferior a 2012"},
    {[](const TMDFe& m, const TConfiguracoesMDFe& c) {
         const std::string& proprietario = m.rodo.veicTracao.prop.CNPJCPF;
         // All conditions must hold for a rejection. An empty owner counts as the issuer's own
         // vehicle, so a filled tpTransp is refused there, while an owner with another CNPJ or CPF
         // lets it pass.
         return c.Geral().VersaoDF == ve300 && m.Ide.tpTransp != ttNenhum && m.Ide.tpEmit == teTranspCargaPropria &&
                m.Ide.modal == moRodoviario && (proprietario.empty() || proprietario == m.emit.CNPJCPF);
     },
     "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido"},
};

}  // namespace

// Both texts are stored before the throw, so the full one can still be read from the manifest when
// the exception carries only the short one. Since it never returns, Validar needs no else after
// calling it.
void Manifesto::FalharValidacao(const std::string& Erro, const std::string& MensagemValidador) {
    FErroValidacao = Erro;
    FErroValidacaoCompleto = FErroValidacao + CRLF + MensagemValidador;
    throw EROZuMDFeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

void Manifesto::Validar() {
    TROZuMDFe& componente = Componente();
    TDFeSSL& ssl = componente.SSL();
    // The signed text wins when there is one; before signing, the generated or loaded text is
    // checked.
    const std::string texto = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
    const std::string numero = std::to_string(MDFe.Ide.nMDF);
    // Prepared here because two failures use it: no MDFe element in the text, and a document its
    // schema refuses.
    const std::string falhaDados = "Falha na validação dos dados do Manifesto: " + numero + CRLF + FAlertas;

    // Only the MDFe element goes on to the schemas, so a processed manifest is checked without its
    // protocol wrapper.
    const std::string documento = ExtrairDocumentoXML(texto, "MDFe", NAME_SPACE_MDFE);
    if (documento.empty()) FalharValidacao(falhaDados, "MDFe não encontrada no XML");

    std::string mensagem;
    // The modal goes first, so an error inside it is reported under the modal's own heading.
    if (!ssl.Validar(TextoModal(componente, documento),
                     componente.GerarNomeArqSchemaModal(documento, MDFe.infMDFe.versao), mensagem))
        FalharValidacao("Falha na validação do Modal do Manifesto: " + numero + CRLF + FAlertas, mensagem);

    // Emptied so that nothing left by the modal check can appear in the document's error.
    mensagem.clear();
    if (!ssl.Validar(documento, componente.GerarNomeArqSchema(LayMDFeRecepcao, MDFe.infMDFe.versao), mensagem))
        FalharValidacao(falhaDados, mensagem);
}

bool Manifesto::VerificarAssinatura() {
    // Checking never signs: a text without a signature is reported as such.
    const std::string documento =
        ExtrairDocumentoXML(FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado, "MDFe", NAME_SPACE_MDFE, true);
    std::string mensagem;
    // Cleared before any branch, so a failed check cannot leave the digest of an earlier
    // successful one behind.
    FDigestVerificado.clear();
    if (documento.empty())
        mensagem = "MDFe não encontrada no XML";
    else if (!DocumentoComAssinatura(documento))
        mensagem = DocumentoNaoAssinado;
    else
        FDigestVerificado = Componente().SSL().DigestDaAssinaturaValida(documento, mensagem, "infMDFe");
    // The digest doubles as the result: the two branches that only set a message leave it empty,
    // as does a signature that yields no digest.
    const bool valida = !FDigestVerificado.empty();
    if (!valida)
        FErroValidacao =
            "Falha na validação da assinatura do Manifesto: " + std::to_string(MDFe.Ide.nMDF) + CRLF + mensagem;
    return valida;
}

bool Manifesto::ValidarRegrasdeNegocios() {
    const TConfiguracoesMDFe& config = Configuracoes();
    std::string erros;
    // Every rule runs even after one has failed, so a manifest with a wrong environment and a
    // wrong state reports 252 and 226 together.
    for (const TRegraNegocio& regra : RegrasNegocio)
        if (regra.Falha(MDFe, config)) erros += std::string(regra.Mensagem) + CRLF;
    // The heading is added only to a non-empty text, because emptiness is what the return value
    // tests.
    if (!erros.empty())
        erros = "Erro(s) nas Regras de negócios do Manifesto: " + std::to_string(MDFe.Ide.nMDF) + CRLF + erros;
    // Assigned on success too, which wipes the messages of an earlier run.
    FErroRegrasdeNegocios = erros;
    return erros.empty();
}

}  // namespace mdfe
