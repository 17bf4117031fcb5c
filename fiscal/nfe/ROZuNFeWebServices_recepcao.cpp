// The reception of an NF-e batch, and what the three batch services share.

#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"
#include "fiscal/dfe/LeituraRetorno.h"

#include <filesystem>
#include <initializer_list>

#include "fiscal/dfe/ConsultaRecibo.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fiscal/nfe/pcnRetEnvNFe.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

// Turns the list's signed NF-e into one enviNFe request, reads the reply and carries the returned
// protocol into the NF-e it names. The steps feed each other: PrepararServico fixes FVersaoDF from
// the first NF-e, DefinirURL uses it to choose FLayout, and DefinirNomes and DefinirDadosMsg
// depend on both. RespostaSincrona then decides how the reply is read, logged and named on disk.
// AplicarProtocolo is the step shared with the receipt polling: check the digest, fill procNFe,
// join the processed XML, store it.
constexpr size_t TamanhoMaximoDados = 500 * 1024;  // characters
constexpr int LoteProcessado = 104;
constexpr const char* DeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Ends a call whose request was refused and whose refusal the log hook handled: nothing is sent.
struct TPedidoRecusado {};

// The layout version of an infNFe version.
TpcnVersaoDF VersaoDoLote(double Versao) {
    // Each version gets the highest layout it reaches: 3.10 fails the test against 3.1 but passes
    // the one against 4.0, so it gives ve310. Anything below 3.0, zero included, gives ve200.
    if (Versao < 3.0) return ve200;
    if (Versao < 3.1) return ve300;
    if (Versao < 4.0) return ve310;
    return ve400;
}

}  // namespace

// Comparing the text with its own digits refuses letters, signs and blanks: "12a" is reduced to
// "12" and no longer equals itself. Leading zeros pass.
bool LoteValido(const std::string& Lote) { return !Lote.empty() && Lote.size() <= 15 && SomenteDigitos(Lote) == Lote; }

std::string TextoLoteInvalido(const std::string& Lote) {
    return "Número do lote inválido: \"" + Lote + "\". O lote deve ter de 1 a 15 dígitos.";
}

// --- What the batch services share ---

TNFeLoteWebService::TNFeLoteWebService(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais, TLayOut AAutorizacao,
                                       TLayOut AAntigo)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais), FAutorizacao(AAutorizacao), FAntigo(AAntigo) {}

void TNFeLoteWebService::PrepararServico() {
    // The first NF-e speaks for the whole batch here and in DefinirURL, so the NF-e of one list
    // must share layout, model, state and environment.
    FVersaoDF = FNotasFiscais.Empty() ? FPConfiguracoesNFe.Geral().VersaoDF
                                      : VersaoDoLote(FNotasFiscais.Items(0).NFe.infNFe.GetVersao());
    TNFeWebService::PrepararServico();
    // The batch's version decides whether the envelope has a header, not the configured one.
    HeaderElement = FVersaoDF == ve400 ? "" : "nfeCabecMsg";
}

void TNFeLoteWebService::DefinirURL() {
    const TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
    TpcnModeloDF modelo = FPConfiguracoesNFe.Geral().ModeloDF();
    int cUF = ws.UFCodigo();
    if (!FNotasFiscais.Empty()) {
        const TNFe& nfe = FNotasFiscais.Items(0).NFe;
        // Every model code other than 65 is taken as NF-e.
        modelo = nfe.Ide.modelo == 65 ? moNFCe : moNFe;
        cUF = nfe.Ide.cUF;
        if (nfe.Ide.tpAmb != ws.Ambiente)
            throw EROZuNFeException(
                "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                "(Configuracoes.WebServices.Ambiente)");
    }
    // FLayout has to be settled before DefinirNomes and DefinirDadosMsg run, since the service
    // names and the presence of indSinc depend on it.
    FLayout = TROZuNFe::EhAutorizacao(FVersaoDF, modelo, cUF) ? FAutorizacao : FAntigo;
    DefinirURLNoLocal(modelo, LocalDoServico(cUF), ws.Ambiente, VersaoDFToDbl(FVersaoDF));
}

void TNFeLoteWebService::DefinirNomes(const char* Antigo, const char* Autorizacao, const char* Autorizacao4,
                                      const char* Acao4) {
    const std::string wsdl = ObterNameSpaceWSDL();
    // Outside the 4.00 authorization, names already present are overwritten and the action is the
    // same text as the service. A 3.10 reception gets the WSDL namespace followed by
    // "NfeAutorizacao" for both.
    if (FLayout == FAntigo || FVersaoDF != ve400) {
        Servico = wsdl + (FLayout == FAntigo ? Antigo : Autorizacao);
        SoapAction = Servico;
        return;
    }
    // The services table may name them; otherwise those of the 4.00 WSDL.
    if (Servico.empty()) Servico = wsdl + Autorizacao4;
    // Built from Servico after its default is filled in, so a service named by the table without
    // an action gets its own name plus Acao4.
    if (SoapAction.empty()) SoapAction = Servico + Acao4;
}

NotaFiscal* TNFeLoteWebService::NotaDaChave(const std::string& Chave) const {
    const std::string digitos = SomenteDigitos(Chave);
    // Without this test a reply that carries no key would match an NF-e whose own key is still
    // empty.
    if (digitos.empty()) return nullptr;
    for (NotaFiscal& nota : FNotasFiscais)
        if (nota.NumID() == digitos) return &nota;
    return nullptr;
}

void TNFeLoteWebService::ConferirDigest(const NotaFiscal& Nota, const std::string& DigVal, bool IgnorarCaixa) const {
    // A reply without digVal passes unchecked: there is nothing to compare.
    if (!FPConfiguracoesNFe.Geral().ValidarDigest || DigVal.empty()) return;
    const std::string& assinado = Nota.NFe.signature.DigestValue;
    const bool igual = IgnorarCaixa ? UpperCase(DigVal) == UpperCase(assinado) : DigVal == assinado;
    if (!igual) throw EROZuNFeException("DigestValue do documento " + Nota.NumID() + " não confere.");
}

void TNFeLoteWebService::AplicarProtocolo(NotaFiscal& Nota, const TProtDFeCollectionItem& Protocolo,
                                          bool GerarProcessado, bool Conferir) {
    // The check throws, so it stands before the first assignment; a mismatch leaves procNFe as it
    // was.
    if (Conferir) ConferirDigest(Nota, Protocolo.digVal, false);

    TProcNFe& proc = Nota.NFe.procNFe;
    proc.tpAmb = Protocolo.tpAmb;
    proc.verAplic = Protocolo.verAplic;
    proc.chNFe = Protocolo.chDFe;
    proc.dhRecbto = Protocolo.dhRecbto;
    proc.nProt = Protocolo.nProt;
    proc.digVal = Protocolo.digVal;
    proc.cStat = Protocolo.cStat;
    proc.xMotivo = Protocolo.xMotivo;
    proc.cMsg = Protocolo.cMSg;
    proc.xMsg = Protocolo.xMsg;
    // A status that is not joined ends here: the NF-e carries the protocol's cStat and xMotivo,
    // while its XML and its file stay unchanged.
    if (!GerarProcessado) return;

    TProcNFe processado;
    ConfigurarOpcoesGerador(processado.Gerador.Opcoes);
    // The signed text goes inside the nfeProc root, and XML allows a declaration only at the very
    // start of a document.
    processado.XML_NFe = RetirarDeclaracaoXML(Nota.XMLAssinado());
    processado.XML_prot = Protocolo.XMLprotDFe;
    processado.Versao = VersaoServico;
    // A failed join would leave no document text at all: the signed text stays.
    if (!processado.GerarXML())
        throw EROZuNFeException("Falha ao gerar a NF-e processada " + Nota.NumID() + ":\r\n" +
                                processado.Gerador.ListaDeAlertas.Text());
    Nota.SetXMLOriginal(processado.Gerador.ArquivoFormatoXML);
    SalvarNFeProcessada(Nota);
}

void TNFeLoteWebService::SalvarNFeProcessada(NotaFiscal& Nota) {
    const TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
    if (!arquivos.Salvar || (arquivos.SalvarApenasNFeProcessadas && !Nota.Processada())) return;

    // A file that holds other NF-e besides this one keeps them: the processed NF-e goes under its own name.
    std::string gravado;
    if (!Nota.NomeArq.empty() && std::filesystem::is_regular_file(Nota.NomeArq) && !Nota.ArquivoComOutrosDocumentos()) {
        FPDFeOwner.Gravar(Nota.NomeArq, Nota.XMLOriginal());
        gravado = Nota.NomeArq;
    }
    // An NF-e loaded from another name is stored twice, over its source and under the calculated
    // name. When both names are equal the second write is skipped; when nothing was written above,
    // gravado is empty and GravarXML does the work.
    if (Nota.CalcularNomeArquivoCompleto() != gravado) Nota.GravarXML();
}

// --- Reception ---

TNFeRecepcao::TNFeRecepcao(TROZuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TRecepcaoDFe(AOwner, ANotasFiscais, LayNfeAutorizacao, LayNfeRecepcao) {
    TNFeRecepcao::Clear();
}

// The header only forward-declares TretEnvNFe and TRetConsSitNFe; here their full definitions are
// included.
TNFeRecepcao::~TNFeRecepcao() = default;

void TNFeRecepcao::Clear() {
    TNFeWebService::Clear();
    FStatus = stNFeRecepcao;
    FLayout = LayNfeRecepcao;
    ArqEnv = "env-lot";
    // MontarPrefixoArquivo replaces this name for a synchronous reply.
    ArqResp = "rec";

    LimparRecepcao();
}

bool TNFeRecepcao::Executar() {
    try {
        return TNFeLoteWebService::Executar();
    } catch (const TPedidoRecusado&) {
        // Just the refusal already handled by the log hook becomes false; any other exception goes
        // on to the caller.
        return false;
    }
}

void TNFeRecepcao::Recusar(const std::string& Texto) {
    GerarExcecao(Texto);
    // Reached when GerarExcecao returns instead of raising. The throw keeps the noreturn promise,
    // so DefinirDadosMsg never goes on with a refused request.
    throw TPedidoRecusado{};
}

bool TNFeRecepcao::RespostaSincrona() const {
    // The comparison relies on the layout enumerators standing in ascending order. An NF-e batch
    // of 3.00 is read as a batch reply even with Sincrono on. Reading, log text and file names all
    // ask this method, so they agree on which reply object is filled.
    return Sincrono && (FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || FVersaoDF >= ve310);
}

void TNFeRecepcao::DefinirServicoEAction() {
    DefinirNomes("NfeRecepcao2", "NfeAutorizacao", "NFeAutorizacao4", "/nfeAutorizacaoLote");
    // The suffix completes the action DefinirNomes left: "/nfeAutorizacaoLote" becomes
    // "/nfeAutorizacaoLoteZIP" for 4.00, and "NfeAutorizacao" becomes "NfeAutorizacaoLoteZip" for
    // 3.10.
    if (Zipado) SoapAction += FVersaoDF == ve400 ? "ZIP" : "LoteZip";
    BodyElement = Zipado ? "nfeDadosMsgZip" : "nfeDadosMsg";
}

void TNFeRecepcao::DefinirDadosMsg() {
    const std::string lote = Lote();
    if (!LoteValido(lote)) Recusar(TextoLoteInvalido(lote));
    std::string indicador;
    // Where the layout has no indSinc the element is left out altogether rather than sent as 0.
    if (FLayout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || FVersaoDF > ve300)
        indicador = std::string("<indSinc>") + (Sincrono ? "1" : "0") + "</indSinc>";

    std::string dados = std::string("<enviNFe xmlns=\"") + NAME_SPACE_NFE + "\" versao=\"" + VersaoServico +
                        "\"><idLote>" + lote + "</idLote>" + indicador;
    // The NFe element alone, as signed: a declaration or a processed wrapper around it stays out.
    for (NotaFiscal& nota : FNotasFiscais) dados += ElementoComNamespace(nota.XMLAssinado(), "NFe");
    dados += "</enviNFe>";
    // The UTF-8 bytes as signed: the digest covers them, so no code page comes between.
    if (Zipado) dados = CodificarBase64(CompactarGZip(DeclaracaoUTF8 + dados));

    // Measured after packing, so a zipped batch is judged by its Base64 length. Characters are
    // counted, not bytes: an accented letter counts once.
    const size_t tamanho = Utf8Length(dados);
    // Exactly 512000 characters still pass. The message divides by 1024 and drops the remainder,
    // so 614400 characters are reported as 600 Kbytes.
    if (tamanho > TamanhoMaximoDados)
        Recusar("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(tamanho / 1024) +
                " Kbytes");
    DadosMsg = dados;
    // With no receipt left from an earlier run, the file prefix is the batch number until this
    // run's reply brings a new one.
    FRecibo.clear();
}

bool TNFeRecepcao::TratarResposta() {
    LerRetorno({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult", "nfeAutorizacaoLoteZipResult", "nfeResultMsg",
                "nfeResultMsgZip", "nfeRecepcaoLote2Result"});
    return RespostaSincrona() ? LerRetornoNota() : LerRetornoLote();
}

// The synchronous reply is read as a situation-query reply, whose root it takes.
bool TNFeRecepcao::LerRetornoNota() {
    const TRetConsSitNFe& retorno = LerRetornoSincrono(
        ComRaizRenomeada(RetWS, std::initializer_list<const char*>{"retEnviNFe", "retConsReciNFe"}, "retConsSitNFe"),
        &TRetConsSitNFe::protNFe);
    const TProcNFe& protocolo = retorno.protNFe;
    FRecibo = retorno.nRec;
    // Two statuses must agree: 104 says the batch was processed, the protocol's own cStat says
    // what became of the NF-e. A rejected NF-e inside a 104 reply gives false and its procNFe is
    // not touched.
    if (retorno.cStat != LoteProcessado || !TROZuNFe::CstatProcessado(protocolo.cStat)) return false;

    FProtocolo = protocolo.nProt;
    // A key that is not in the list applies nothing, yet the result is still true.
    if (NotaFiscal* nota = NotaDaChave(protocolo.chNFe)) {
        TProtDFeCollectionItem recebido = ProtocoloRecebido(retorno, protocolo, protocolo.chNFe, retorno.XMLprotNFe);
        recebido.cMSg = protocolo.cMsg;
        recebido.xMsg = protocolo.xMsg;
        AplicarProtocolo(*nota, recebido, true);
    }
    return true;
}

std::string TNFeRecepcao::MontarTextoLog() {
    if (!RespostaSincrona()) return TextoLogDoLote();
    const TRetConsSitNFe& retorno = *FRetornoSincrono;
    return TextoLogDoDocumento(retorno.protNFe.cStat, retorno.protNFe.xMotivo, DataHoraLog(retorno.dhRecbto), "chNFe",
                               retorno.chNfe);
}

std::string TNFeRecepcao::MontarPrefixoArquivo() {
    if (!RespostaSincrona()) return Lote();
    // Only the authority's 15-digit receipt names files; a synchronous reply without one goes under the batch.
    const std::string recibo = Recibo();
    if (ReciboDaAutoridade(recibo)) {
        ArqResp = "pro-rec";
        return recibo;
    }
    ArqResp = "pro-lot";
    return Lote();
}

void TNFeRecepcao::DefinirParamsIntegrador() {
    TNFeLoteWebService::DefinirParamsIntegrador();
    if (!FNotasFiscais.Empty()) DefinirParamsNotaIntegrador(FNotasFiscais.Items(0).NFe);
}

}  // namespace nfe
