#pragma once

// The invoices held by the NF-e component: each item is one NF-e or NFC-e model with its writer and reader, the
// XML texts generated, read or signed, the file it went to and the outcome of its checks. Items are preset at
// creation from the component's settings; every later setting is read from the component when an operation
// runs. The list owns its items; an item refers back to its list, and the list to the component, which must
// outlive both. Not thread-safe.
//
// Text is UTF-8 throughout: XMLOriginal always carries a UTF-8 declaration. Failures: generation collects
// alerts; signing raises the facade's exception (wrong company, no certificate) or the component's (an NFC-e
// without security code); Validar raises EROZuNFeException; VerificarAssinatura only returns false and leaves
// its text, and so does ValidarRegrasdeNegocios; saving goes through TROZuDFe::Gravar; reader failures pass to the
// caller.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "fiscal/dfe/ROZuDFeDocumentos.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/StringList.h"

namespace nfe {

class TConfiguracoesNFe;
class TNotasFiscais;
class TROZuDFeDANFeReport;
class TROZuNFe;

class NotaFiscal : public TDocumentoComponente<NotaFiscal, TNotasFiscais> {
public:
    // Presets the model: model code, layout version, environment and emission form of the component's
    // configuration; an outgoing invoice paid at sight issued by "ROZuNFe"; the print layout of the attached
    // printing component, when there is one; the issuer's address "SEM NUMERO" in Brazil.
    explicit NotaFiscal(TNotasFiscais& AColecao);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe NFe;

    bool Confirmada() const;
    bool Processada() const;
    bool Cancelada() const;
    int cStat() const { return NFe.procNFe.cStat; }
    const std::string& Msg() const { return NFe.procNFe.xMotivo; }
    // The protocol's digest of the text the authority authorized.
    const std::string& DigestAutorizado() const { return NFe.procNFe.digVal; }
    // The digits of infNFe.Id: the access key.
    std::string NumID() const;

    // Writes the model with the component's settings into XMLOriginal and returns it; a saved document whose
    // key changed follows to a file named after the new key in the same folder.
    std::string GerarXML();
    // The same generation, returning the document in the TXT layout of its version.
    std::string GerarTXT();
    // Checks the certificate against the issuer (unless a pre-signing hook is set), generates and signs infNFe,
    // keeps the signature values in the model; an NFC-e then gets its QR code and consultation address and is
    // generated again. Saves the signed text when Arquivos.Salvar is on and SalvarApenasNFeProcessadas off: to
    // NomeArq, unless that file holds other documents, else under its own name.
    void Assinar();
    // The NFe element against the schema of its layout; EROZuNFeException on failure.
    void Validar();
    bool VerificarAssinatura();
    // Checks the model against the authority's business rules, with "now" read once in the component's time
    // zone. True when every rule passed; otherwise ErroRegrasdeNegocios holds "Erro(s) nas Regras de negócios da
    // nota: <nNF>" and one line per failed rule ("<code>-Rejeição: <reason>"), each followed by CR LF. Never
    // raises.
    bool ValidarRegrasdeNegocios();
    // Whether the key inside infNFe.ID holds the document's own state, year and month of issue, issuer, model,
    // series, number, emission type and numeric code.
    bool ValidarConcatChave() const;

    // Reads the text into the model; true, or the reader's exception.
    bool LerXML(const std::string& AXML);
    // Saves XMLOriginal (generated first when empty) to CalcularNomeArquivoCompleto, which becomes NomeArq.
    bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    // Saves the TXT layout beside the XML name (extension ".txt"); NomeArq keeps the XML name.
    bool GravarTXT(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    // Replaces the stream's content with XMLOriginal (generated first when empty).
    bool GravarStream(std::stringstream& AStream);
    // NomeArquivo, or "<key>-nfe.xml" (EROZuNFeException "ID Inválido. Impossível Salvar XML" without a key), in
    // its own folder, else PathArquivo, else the NF-e folder of the document (dated by its emission when
    // Arquivos.EmissaoPathNFe is on).
    std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    // Whether NomeArq names a file that holds other documents besides this one (a file of several, loaded by
    // LoadFromFile): such a file is never written over, the document goes under its own name instead.
    bool ArquivoComOutrosDocumentos() const;

    // The model as INI exchange text (CR LF lines, no empty line, line breaks inside values escaped as "\x0D"
    // and "\x0A"). EROZuNFeException "NFe Inconsistente para gerar INI. Chave Inválida." ("NFCe ..." under the
    // NFC-e model) when infNFe.ID holds no valid access key (a document never generated nor read), and
    // EROZuNFeException naming the list when one holds more items than its positions can number (999, and 99
    // authorised parties).
    std::string GerarNFeIni();
    // Fills the model from INI text or an INI file (CarregarIniDeTextoOuArquivo) without clearing it first and
    // generates the XML. Every failure raises: input refused, a date that does not parse (EConvertError).
    bool LerArqIni(const std::string& AIniString);

    // Through the printing component with this document: EROZuNFeException "Componente DANFe não associado."
    // ("DANFCe" under the NFC-e model) without one.
    void Imprimir();
    void ImprimirPDF();
    // The stream is emptied first and receives the PDF.
    bool ImprimirPDF(std::stringstream& AStream);

    // Mails "<key>-nfe.xml" (and, with EnviaPDF and a printing component, the DANFE as PDF) with the files of
    // Anexos through the component's mail sender: EROZuNFeException "Componente ROZuMail não associado"
    // without one.
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const TStringList* sCC = nullptr, const TStringList* Anexos = nullptr,
                     const TStringList* sReplyTo = nullptr);

private:
    TROZuNFe& Componente() const;
    TConfiguracoesNFe& Configuracoes() const;
    // The writer run with the component's settings, with or without the TXT layout; keeps XMLOriginal, NomeArq
    // and the alerts.
    void Gerar(bool ComTXT);
    // The printing component, or EROZuNFeException naming the configured model's print.
    TROZuDFeDANFeReport& DANFE() const;
    // The text checked: the signed one, else the original; its NFe element, or '' with the reason in Erro. For a
    // signature check (ParaAssinatura), with the xml: attributes the element inherits (ExtrairDocumentoXML).
    std::string DocumentoVerificado(std::string& Erro, bool ParaAssinatura = false) const;
    // Keeps both texts and raises with the full or the short one, as ExibirErroSchema says.
    [[noreturn]] void FalharValidacao(const std::string& MensagemValidador);

    TNFeW FNFeW;
    TNFeR FNFeR;
};

// Items are created only through Add and Insert, so that each gets its presets. Operations over the list run
// in index order.
class TNotasFiscais : public TDocumentosComponente<TNotasFiscais, NotaFiscal, TROZuNFe> {
public:
    using TDocumentosComponente::TDocumentosComponente;

    TROZuNFe& ROZuNFe() const { return Owner(); }

    void GerarNFe();
    void Assinar();
    // Stops at the first document that fails, raising its exception.
    void Validar();
    // "Nenhuma NFe carregada" ("NFCe" under that model) and false for an empty list; otherwise the texts of
    // every failing document, each followed by CR LF.
    bool VerificarAssinatura(std::string& Erros);
    // Every document's business-rule check (no early stop); the text of each failing one is added with CR LF
    // unless Erros already holds it. True for an empty list.
    bool ValidarRegrasdeNegocios(std::string& Erros);

    // Every document through the printing component: EROZuNFeException "Componente DANFE não associado."
    // without one.
    void Imprimir();
    void ImprimirCancelado();
    void ImprimirResumido();
    void ImprimirPDF();
    void ImprimirPDF(std::ostream& AStream);
    void ImprimirResumidoPDF();
    void ImprimirResumidoPDF(std::ostream& AStream);

    // Adds one item per NF-e found in the text (bare, processed or in the portal's wrapper, in any order, one
    // after another or several under one root such as a lot); with AGerarNFe each is generated again after
    // reading. Each item holds its document from its opening tag on. True when the list is not empty
    // afterwards. The whole text passes the outside-text check first, well-formedness included
    // (DocumentosDoTextoExterno of fiscal/dfe/ListaDocumentos.h, named "NF-e"), so UTF-16 is refused before bytes
    // that are not UTF-8 are read as Windows-1252. A reader failure passes to the caller: the items added before it
    // stay, the failing one goes.
    bool LoadFromString(const std::string& AXMLString, bool AGerarNFe = false);
    // Outside files: at most TamanhoMaximoXMLExterno bytes, the whole text checked as in LoadFromString, bytes
    // that are not UTF-8 read as Windows-1252, and every document well-formed (VerificarXMLExterno) before any is
    // read; a refusal raises
    // EROZuException naming the file and adds nothing. The file's name becomes NomeArq of the items it added.
    // Only the first MaximoDocumentos documents are checked and read: a caller that takes the first one alone
    // holds no model of the others, however many the file has.
    bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false, size_t MaximoDocumentos = SIZE_MAX);
    // The first document as INI text (NotaFiscal::GerarNFeIni); empty for an empty list.
    std::string GerarIni();
    // Adds one document read from INI text or file (NotaFiscal::LerArqIni); true when the list is not empty. A
    // failure removes the added document before it passes to the caller.
    bool LoadFromIni(const std::string& AIniString);
    // The whole stream from its start, under the same rules as a file.
    bool LoadFromStream(std::istream& AStream, bool AGerarNFe = false);
    // Whether Arquivo is a file holding more than one NF-e.
    static bool ArquivoComVariosDocumentos(const std::string& Arquivo);

    // A folder alone (ending in a delimiter) saves every document under its own key there; a file name saves
    // one document: with two or more, EROZuNFeException and nothing is written. Stops at the first save that
    // returns false. True for an empty list.
    bool GravarXML(const std::string& PathNomeArquivo = "");
    // "NOTA FISCAL|<count>" and the TXT layout of every document, to the file or else PathSalvar + "NFe.TXT";
    // false and nothing written for an empty list.
    bool GravarTXT(const std::string& PathNomeArquivo = "");

private:
    // Adds one item per document, read and, with AGerarNFe, generated again.
    bool Carregar(const std::vector<std::string>& Documentos, bool AGerarNFe);
};

}  // namespace nfe
