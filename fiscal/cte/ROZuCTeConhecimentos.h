#pragma once

// The documents held by the CT-e component: each item is one CT-e, CT-e OS or GTV-e model with its writer and
// reader, the XML texts generated, read or signed, the file it went to and the outcome of its checks. Items
// are preset at creation from the component's settings; every later setting is read from the component when an
// operation runs. The list owns its items; an item refers back to its list, and the list to the component,
// which must outlive both. Not thread-safe.
//
// Text is UTF-8 throughout: XMLOriginal always carries a UTF-8 declaration, and nothing is converted on the way
// in or out. Failures: generation collects alerts; signing raises the facade's exception (wrong company, no
// certificate); Validar raises EROZuCTeException; VerificarAssinatura and ValidarRegrasdeNegocios only return
// false and leave their texts; saving goes through TROZuDFe::Gravar; reader failures pass to the caller.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/ROZuDFeDocumentos.h"
#include "platform/rtl/StringList.h"

namespace cte {

class TConfiguracoesCTe;
class TConhecimentos;
class TROZuCTe;

class Conhecimento : public TDocumentoComponente<Conhecimento, TConhecimentos> {
public:
    // Presets the model: model code, layout version, environment and emission form of the component's
    // configuration; a normal CT-e issued by "ROZuCTe", not global, not changing its payer; the print layout of
    // the attached printing component, when there is one.
    explicit Conhecimento(TConhecimentos& AColecao);
    Conhecimento(const Conhecimento&) = delete;
    Conhecimento& operator=(const Conhecimento&) = delete;

    TCTe CTe;

    std::string NomeArqPDF;  // the last PDF the printing layouts wrote for this document

    bool Confirmado() const;
    bool Processado() const;
    bool Cancelado() const;
    int cStat() const { return CTe.procCTe.cStat; }
    const std::string& Msg() const { return CTe.procCTe.xMotivo; }
    // The protocol's digest of the text the authority authorized.
    const std::string& DigestAutorizado() const { return CTe.procCTe.digVal; }
    // The digits of infCTe.Id: the access key.
    std::string NumID() const;

    // Writes the model with the component's settings into XMLOriginal and returns it; a saved document whose
    // key changed follows to a file named after the new key in the same folder.
    std::string GerarXML();
    // Checks the certificate against the issuer (unless a pre-signing hook is set), generates, signs infCte,
    // keeps the signature values and the QR code in the model and generates again, so that the supplement and
    // the signature stand in the text. Saves the signed text when Arquivos.Salvar is on and
    // SalvarApenasCTeProcessados off: to NomeArq, unless that file holds other documents, else under its own name.
    void Assinar();
    // The modal group against its schema (normal and substitute documents, except a CT-e OS that is not road
    // or carries valuables), then the document against its own; EROZuCTeException on the first failure.
    void Validar();
    bool VerificarAssinatura();
    // Rules 502 (key fields), 897 (numeric code), 252 (environment), 503 (series) and 226 (issuer's state).
    bool ValidarRegrasdeNegocios();

    // Reads the text into the model; true, or the reader's exception.
    bool LerXML(const std::string& AXML);
    // Saves XMLOriginal (generated first when empty) to CalcularNomeArquivoCompleto, which becomes NomeArq.
    bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    // Replaces the stream's content with XMLOriginal (generated first when empty).
    bool GravarStream(std::stringstream& AStream);
    // NomeArquivo, or "<key>-cte.xml" (EROZuCTeException "ID Inválido. Impossível Salvar XML" without a key), in
    // its own folder, else PathArquivo, else the CT-e folder of the document (dated by its emission when
    // Arquivos.EmissaoPathCTe is on).
    std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    // Whether NomeArq names a file that holds other documents besides this one (a file of several, loaded by
    // LoadFromFile): such a file is never written over, the document goes under its own name instead.
    bool ArquivoComOutrosDocumentos() const;

    // Through the printing component: EROZuCTeException "Componente DACTE não associado." without one.
    void Imprimir();
    void ImprimirPDF();

    // The model as INI exchange text (CR LF lines, no empty line, line breaks inside values escaped as "\x0D"
    // and "\x0A"); the groups written follow the component's configured model. EROZuCTeException "CTe
    // Inconsistente para gerar INI. Chave Inválida." when infCTe.Id holds no valid access key (a document
    // never generated nor read), and EROZuCTeException naming the list when one holds more items than its
    // positions can number (999, and 99 downloaders).
    std::string GerarCTeIni();
    // Fills the model from INI text or an INI file (CarregarIniDeTextoOuArquivo) without clearing it first,
    // sets the component's ModeloDF and VersaoDF from the document's model and version, and generates the XML.
    // Every failure raises: input refused, a date that does not parse (EConvertError), the writer's refusal.
    // After a failure the model keeps what was read, while ModeloDF and VersaoDF are as they were.
    bool LerArqIni(const std::string& AIniString);

    // Mails "<key>-cte.xml" (and, with EnviaPDF and a printing component, the DACTE as PDF) with the files of
    // Anexos through the component's mail sender: EROZuCTeException "Componente ROZuMail não associado"
    // without one.
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const TStringList* sCC = nullptr, const TStringList* Anexos = nullptr,
                     const TStringList* sReplyTo = nullptr);

private:
    TROZuCTe& Componente() const;
    TConfiguracoesCTe& Configuracoes() const;
    // "CTe", "CTeOS" or "GTVe" by the document's own model code.
    std::string ElementoDocumento() const;
    // Keeps both texts and raises with the full or the short one, as ExibirErroSchema says.
    [[noreturn]] void FalharValidacao(const std::string& Erro, const std::string& MensagemValidador);

    TCTeW FCTeW;
    TCTeR FCTeR;
};

// Items are created only through Add and Insert, so that each gets its presets. Operations over the list run
// in index order.
class TConhecimentos : public TDocumentosComponente<TConhecimentos, Conhecimento, TROZuCTe> {
public:
    using TDocumentosComponente::TDocumentosComponente;

    TROZuCTe& ROZuCTe() const { return Owner(); }

    void GerarCTe();
    void Assinar();
    // Stops at the first document that fails, raising its exception.
    void Validar();
    // "Nenhum CTe carregado" and false for an empty list; otherwise the texts of every failing document, each
    // followed by CR LF.
    bool VerificarAssinatura(std::string& Erros);
    // True for an empty list; the texts of every failing document, each followed by CR LF.
    bool ValidarRegrasdeNegocios(std::string& Erros);
    // Every document through the printing component: EROZuCTeException "Componente DACTE não associado."
    // without one.
    void Imprimir();
    void ImprimirPDF();

    // Adds one item per document found in the text (CT-e, CT-e OS or GTV-e, alone or processed, in any order
    // and mixture); with AGerarCTe each is generated again after reading. True when the list is not empty
    // afterwards. The whole text passes the outside-text check first, well-formedness included, and each item
    // reads the UTF-8 text it keeps (DocumentosDoTextoExterno of fiscal/dfe/ListaDocumentos.h, named "CT-e"). A
    // reader failure passes to the caller; the items added before it stay.
    bool LoadFromString(const std::string& AXMLString, bool AGerarCTe = false);
    // The whole file's bytes (LerArquivoXMLExterno: UTF-16 refused naming the file) read as LoadFromString reads a
    // text; the file's name becomes NomeArq of the items it added. Only the first MaximoDocumentos documents are
    // read: a caller that takes the first one alone holds no model of the others, however many the file has.
    bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe = false, size_t MaximoDocumentos = SIZE_MAX);
    // The whole stream from its start through LoadFromString.
    bool LoadFromStream(std::istream& AStream, bool AGerarCTe = false);
    // How many documents LoadFromString finds in the text.
    static int ContarDocumentos(const std::string& Texto);
    // Whether Arquivo is a file holding more than one document.
    static bool ArquivoComVariosDocumentos(const std::string& Arquivo);

    // The first document as INI text (Conhecimento::GerarCTeIni); empty for an empty list.
    std::string GerarIni();
    // Adds one document read from INI text or file (Conhecimento::LerArqIni); true when the list is not empty.
    // A failure removes the added document before it passes to the caller, so the list, ModeloDF and VersaoDF
    // stay as they were.
    bool LoadFromIni(const std::string& AIniString);

    // A folder alone (ending in a delimiter) saves every document under its own key there; a file name saves
    // one document: with two or more, EROZuCTeException and nothing is written. Stops at the first save that
    // returns false. True for an empty list.
    bool GravarXML(const std::string& PathNomeArquivo = "");
};

}  // namespace cte
