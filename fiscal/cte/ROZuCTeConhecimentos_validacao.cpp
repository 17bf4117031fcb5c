// The checks of one CT-e document: schemas (modal and document), signature and the business rules the
// authority applies before anything else.

#include <string>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// Checks one document in three independent ways: against its schemas, for its signature, and
// against a table of business rules. Validar and VerificarAssinatura work on the text, preferring
// the signed one, and first cut the document element out of any wrapper. ValidarRegrasdeNegocios
// looks only at the model and the web service settings, so it needs no XML. Validar stops with an
// exception at the first failure, while the other two return false and leave their texts on the
// document for the list to collect.
constexpr const char* CRLF = "\r\n";

// The element each identified modal schema validates.
constexpr struct {
    // Pairs a schema with the element it describes. TextoModal looks the element up here, so a new
    // modal schema needs its row.
    TSchemaCTe Schema;
    const char* Elemento;
} ElementosModais[] = {
    {schcteModalRodoviario, "rodo"},  {schcteModalRodoviarioOS, "rodoOS"}, {schcteModalAereo, "aereo"},
    {schcteModalAquaviario, "aquav"}, {schcteModalDutoviario, "duto"},     {schcteModalFerroviario, "ferrov"},
    {schcteMultiModal, "multimodal"},
};

// Removes every default declaration of the CT-e namespace, whatever the case of its letters.
std::string SemNamespacePadrao(std::string Texto) {
    // The leading space belongs to the pattern, so a rodo tag with the declaration shrinks to
    // exactly "<rodo>", the form TextoModal searches for.
    const std::string declaracao = LowerCase(std::string(" xmlns=\"") + NAME_SPACE_CTE + "\"");
    // The search runs on a lower-case copy and the erasing on the original, so both must keep the
    // same length. The copy is made again after each removal because the positions have moved.
    for (size_t p = LowerCase(Texto).find(declaracao); p != std::string::npos; p = LowerCase(Texto).find(declaracao))
        Texto.erase(p, declaracao.size());
    return Texto;
}

// The modal group as a document of its own, in the CT-e namespace its schema declares.
std::string TextoModal(TROZuCTe& Componente, const std::string& XML) {
    // The opening mark stops before the end of the tag to allow for attributes. The extracted text
    // therefore starts with the rest of that tag, which disappears when the inner element is cut
    // out below.
    std::string modal = SemNamespacePadrao(Trim(TextoEntreMarcas(XML, "<infModal", "</infModal>")));
    const TSchemaCTe schema = Componente.IdentificaSchemaModal(XML);
    for (const auto& m : ElementosModais) {
        if (m.Schema != schema) continue;
        const std::string elemento = m.Elemento;
        const std::string conteudo = Trim(TextoEntreMarcas(modal, "<" + elemento + ">", "</" + elemento + ">"));
        // Wrapped again with the namespace on its own root, because the declaration it relied on
        // stood on an outer element or was just removed.
        modal = "<" + elemento + " xmlns=\"" + NAME_SPACE_CTE + "\">" + conteudo + "</" + elemento + ">";
        break;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + modal;
}

TLayOutCTe LayoutDoElemento(const std::string& Elemento) {
    if (Elemento == "CTeOS") return LayCTeRecepcaoOS;
    if (Elemento == "GTVe") return LayCTeRecepcaoGTVe;
    return LayCTeRecepcao;
}

// The key fields of rule 502 in key order, after the "CTe" prefix and without the check digit.
std::string CamposDaChave(const TCTe& CTe) {
    // For state 35, March 2024, model 57, series 1, number 123, emission type "1" and code 456,
    // the result is "35", "2403", the 14 digits of the CNPJ, "57", "001", "000000123", "1" and
    // "00000456": 43 digits in all.
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(CTe.ide.dhEmi, ano, mes, dia);
    // The appended zeros guarantee 14 characters for the cut below, so a short or empty CNPJ
    // cannot shift the fields after it.
    const std::string documento = SomenteDigitos(CTe.emit.CNPJ) + std::string(14, '0');
    return NumeroComZeros(CTe.ide.cUF, 2) + NumeroComZeros(ano % 100, 2) + NumeroComZeros(mes, 2) +
           documento.substr(0, 14) + std::to_string(CTe.ide.modelo) + NumeroComZeros(CTe.ide.serie, 3) +
           NumeroComZeros(CTe.ide.nCT, 9) + TipoEmissaoToStr(CTe.ide.tpEmis) + NumeroComZeros(CTe.ide.cCT, 8);
}

// Falha returns true when the rule is broken. It is a plain function pointer, so the lambdas in
// the table cannot capture anything and see only their two arguments.
struct TRegraNegocio {
    bool (*Falha)(const TCTe& CTe, const TWebServicesConf& WebServices);
    const char* Mensagem;
};

// In the authority's order; each failing rule adds its message.
const TRegraNegocio RegrasNegocio[] = {
    {[](const TCTe& c, const TWebServicesConf&) {
         const std::string campos = CamposDaChave(c);
         // The 3 skips the "CTe" prefix. With 43 digits of fields the Id needs at least 46
         // characters; testing this first keeps the comparison inside the string. The check digit
         // that follows is not compared.
         return c.infCTe.Id.size() < 3 + campos.size() || c.infCTe.Id.compare(3, campos.size(), campos) != 0;
     },
     "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes"},
    {[](const TCTe& c, const TWebServicesConf&) { return !CodigoNumericoAceito(c.ide.cCT, c.ide.nCT, 8); },
     "897-Rejeição: Código numérico em formato inválido "},
    {[](const TCTe& c, const TWebServicesConf& ws) { return ws.Ambiente != c.ide.tpAmb; },
     "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
     "ambiente do Web Service)"},
    {[](const TCTe& c, const TWebServicesConf&) { return c.ide.serie > 889; },
     "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)"},
    {[](const TCTe& c, const TWebServicesConf& ws) {
         // The first two digits of a municipality code are its state: 3550308 gives "35", which
         // must equal the configured state's code.
         return std::to_string(c.emit.enderEmit.cMun).substr(0, 2) != std::to_string(ws.UFCodigo());
     },
     "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
};

}  // namespace

std::string Conhecimento::ElementoDocumento() const {
    bool ok = false;
    return ModeloCTeToNome(StrToModeloCTe(ok, std::to_string(CTe.ide.modelo)));
}

void Conhecimento::FalharValidacao(const std::string& Erro, const std::string& MensagemValidador) {
    // Both texts are stored before raising, so they can still be read after the exception is
    // caught.
    FErroValidacao = Erro;
    FErroValidacaoCompleto = FErroValidacao + CRLF + MensagemValidador;
    throw EROZuCTeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

void Conhecimento::Validar() {
    TROZuCTe& componente = Componente();
    TDFeSSL& ssl = componente.SSL();
    const std::string texto = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
    const std::string numero = std::to_string(CTe.ide.nCT);
    // Built once because it serves two failures: a missing document element and a document that
    // does not match its schema.
    const std::string falhaDados = "Falha na validação dos dados do Conhecimento: " + numero + CRLF + FAlertas;

    const std::string elemento = ElementoDocumento();
    const std::string documento = ExtrairDocumentoXML(texto, elemento, NAME_SPACE_CTE);
    if (documento.empty()) FalharValidacao(falhaDados, elemento + " não encontrada no XML");

    const TIde& ide = CTe.ide;
    // Model 57 qualifies with any modal, model 67 only for road transport without valuables. A
    // model 67 document by air, for example, goes straight to the document schema.
    const bool comModal =
        (ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto) &&
        (ide.modelo == 57 || (ide.modelo == 67 && ide.modal == mdRodoviario && ide.tpServ != tsTranspValores));
    std::string mensagem;
    // When comModal is false the schema call is skipped altogether and mensagem stays empty.
    if (comModal && !ssl.Validar(TextoModal(componente, documento),
                                 componente.GerarNomeArqSchemaModal(documento, CTe.infCTe.versao), mensagem))
        FalharValidacao("Falha na validação do Modal do Conhecimento: " + numero + CRLF + FAlertas, mensagem);

    const std::string schema = componente.GerarNomeArqSchema(LayoutDoElemento(elemento), CTe.infCTe.versao);
    if (!ssl.Validar(documento, schema, mensagem)) FalharValidacao(falhaDados, mensagem);
}

bool Conhecimento::VerificarAssinatura() {
    const std::string elemento = ElementoDocumento();
    // Checking never signs: a text without a signature is reported as such.
    const std::string documento =
        ExtrairDocumentoXML(FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado, elemento, NAME_SPACE_CTE, true);
    std::string mensagem;
    // Cleared first, so the digest of an earlier successful check does not survive a failed one.
    FDigestVerificado.clear();
    if (documento.empty())
        mensagem = elemento + " não encontrada no XML";
    else if (!DocumentoComAssinatura(documento))
        mensagem = DocumentoNaoAssinado;
    else
        FDigestVerificado = Componente().SSL().DigestDaAssinaturaValida(documento, mensagem, "infCte");
    // The digest doubles as the result: it stays empty when the element is missing, the text is
    // unsigned or the signature does not hold.
    const bool valida = !FDigestVerificado.empty();
    // Written only on failure. After a success the text of an earlier failure may still be there,
    // so callers must go by the returned value.
    if (!valida)
        FErroValidacao =
            "Falha na validação da assinatura do Conhecimento: " + std::to_string(CTe.ide.nCT) + CRLF + mensagem;
    return valida;
}

bool Conhecimento::ValidarRegrasdeNegocios() {
    const TWebServicesConf& ws = Configuracoes().WebServices();
    std::string erros;
    // Every rule runs even after one has failed, so a single call reports all the problems found.
    for (const TRegraNegocio& regra : RegrasNegocio)
        if (regra.Falha(CTe, ws)) erros += std::string(regra.Mensagem) + CRLF;
    if (!erros.empty())
        erros = "Erro(s) nas Regras de negócios do Conhecimento: " + std::to_string(CTe.ide.nCT) + CRLF + erros;
    // Assigned on success too, which clears the messages of an earlier run.
    FErroRegrasdeNegocios = erros;
    return erros.empty();
}

}  // namespace cte
