#pragma once

// The manifests held by the MDF-e component: each item is one MDF-e model with its writer and reader, the XML
// texts generated, read or signed, the file it went to and the outcome of its checks. Items are preset at
// creation from the component's settings; every later setting is read from the component when an operation
// runs. The list owns its items; an item refers back to its list, and the list to the component, which must
// outlive both. Not thread-safe.
//
// Text is UTF-8 throughout: XMLOriginal always carries a UTF-8 declaration, and nothing is converted on the way
// in or out. Failures: generation collects alerts; signing raises the facade's exception (wrong company, no
// certificate); Validar raises EROZuMDFeException; VerificarAssinatura and ValidarRegrasdeNegocios only return
// false and leave their texts; saving goes through TROZuDFe::Gravar; reader failures pass to the caller.

#include <iosfwd>
#include <string>

#include "fiscal/dfe/ROZuDFeDocumentos.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/StringList.h"

class TROZuComponent;

namespace mdfe {

class TConfiguracoesMDFe;
class TManifestos;
class TROZuMDFe;

class Manifesto : public TDocumentoComponente<Manifesto, TManifestos> {
public:
    // Presets the model: model "58", the configured layout version, environment and emission form, issued by
    // "ROZuMDFe".
    explicit Manifesto(TManifestos& AColecao);
    Manifesto(const Manifesto&) = delete;
    Manifesto& operator=(const Manifesto&) = delete;

    TMDFe MDFe;

    TManifestos& Colecao() const { return FColecao; }
    TMDFeW& MDFeW() { return FMDFeW; }
    TMDFeR& MDFeR() { return FMDFeR; }

    bool Confirmado() const;
    bool Processado() const;
    bool Cancelado() const;
    int cStat() const { return MDFe.procMDFe.cStat; }
    const std::string& Msg() const { return MDFe.procMDFe.xMotivo; }
    // The protocol's digest of the text the authority authorized.
    const std::string& DigestAutorizado() const { return MDFe.procMDFe.digVal; }
    // The access key in infMDFe.Id: its digits and an alphanumeric CNPJ's letters.
    std::string NumID() const;

    // Writes the model with the component's settings into XMLOriginal and returns it; a saved manifest whose
    // key changed follows to a file named after the new key in the same folder.
    std::string GerarXML();
    // Checks the certificate against the issuer (unless a pre-signing hook is set), generates, signs infMDFe,
    // keeps the signature values and the QR code in the model and generates again, so that the supplement and
    // the signature stand in the text. Saves the signed text when Arquivos.Salvar is on and
    // SalvarApenasMDFeProcessados off: to NomeArq, unless that file holds other manifests, else under its own
    // name.
    void Assinar();
    // The modal group against its schema, then the document against its own; EROZuMDFeException on the first
    // failure.
    void Validar();
    bool VerificarAssinatura();
    // Rules 897 (numeric code), 252 (environment), 226 and 247 (issuer's state), 227 (key fields), 666 (key
    // year) and, at layout 3.00, 458 (carrier type of an own-cargo road transport).
    bool ValidarRegrasdeNegocios();

    // Reads the text into the model; true, or the reader's exception.
    bool LerXML(const std::string& AXML);
    // Saves XMLOriginal (generated first when empty) to CalcularNomeArquivoCompleto, which becomes NomeArq.
    bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    // Replaces the stream's content with XMLOriginal (generated first when empty).
    bool GravarStream(std::stringstream& AStream);
    // NomeArquivo, or "<key>-mdfe.xml" (EROZuMDFeException "ID Inválido. Impossível Salvar XML" without a key),
    // in its own folder, else PathArquivo, else the manifest folder (dated by its emission when
    // Arquivos.EmissaoPathMDFe is on).
    std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    // Whether NomeArq names a file that holds other manifests besides this one (a file of several, loaded by
    // LoadFromFile): such a file is never written over, the manifest goes under its own name instead.
    bool ArquivoComOutrosDocumentos() const;

    // Through the printing component: EROZuMDFeException "Componente DAMDFE não associado." without one.
    void Imprimir();
    void ImprimirPDF();

    // The model as INI exchange text (CR LF lines, no empty line, line breaks inside values escaped as "\x0D"
    // and "\x0A"); the modal group written is that of Ide.modal. EROZuMDFeException "MDFe Inconsistente para
    // gerar INI. Chave Inválida." when infMDFe.Id holds no valid access key (a manifest never generated nor
    // read), and EROZuMDFeException naming the list or section when a list holds more items than its positions
    // can number (9, 99 or 999) or where documents of two kinds at one position of a municipality would share
    // the sections of their groups (dangerous goods, units).
    std::string GerarMDFeIni();
    // Fills the model from INI text or an INI file (CarregarIniDeTextoOuArquivo) without clearing it first,
    // sets the component's VersaoDF from [infMDFe] versao and generates the XML. Every failure raises: input
    // refused, a date that does not parse (EConvertError); after one the model keeps what was read, while
    // VersaoDF is as it was.
    bool LerArqIni(const std::string& AIniString);

    // Mails "<key>-mdfe.xml" (and, with EnviaPDF and a printing component, the DAMDFE as PDF) with the files of
    // Anexos through the component's mail sender: EROZuMDFeException "Componente ROZuMail não associado"
    // without one.
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const TStringList* sCC = nullptr, const TStringList* Anexos = nullptr,
                     const TStringList* sReplyTo = nullptr);

private:
    TROZuMDFe& Componente() const;
    TConfiguracoesMDFe& Configuracoes() const;
    // Keeps both texts and raises with the full or the short one, as ExibirErroSchema says.
    [[noreturn]] void FalharValidacao(const std::string& Erro, const std::string& MensagemValidador);

    TMDFeW FMDFeW;
    TMDFeR FMDFeR;
};

// Items are created only through Add and Insert, so that each gets its presets. Operations over the list run
// in index order.
class TManifestos : public TDocumentosComponente<TManifestos, Manifesto, TROZuMDFe> {
public:
    // AOwner must be an MDF-e component: EROZuMDFeException "AOwner deve ser do tipo TROZuMDFe" otherwise.
    explicit TManifestos(TROZuComponent& AOwner);

    TROZuMDFe& ROZuMDFe() const { return Owner(); }
    TConfiguracoesMDFe& Configuracoes() const;

    void GerarMDFe();
    void Assinar();
    // Stops at the first manifest that fails, raising its exception.
    void Validar();
    // "Nenhum MDFe carregado" and false for an empty list; otherwise the texts of every failing manifest, each
    // followed by CR LF.
    bool VerificarAssinatura(std::string& Erros);
    // True for an empty list; the texts of every failing manifest, each followed by CR LF.
    bool ValidarRegrasdeNegocios(std::string& Erros);
    // Every manifest through the printing component: EROZuMDFeException "Componente DAMDFE não associado."
    // without one.
    void Imprimir();
    void ImprimirPDF();

    // Adds one item per manifest found in the text (alone or processed, in any order and mixture); with
    // AGerarMDFe each is generated again after reading. True when the list is not empty afterwards. The whole text
    // passes the outside-text check first, well-formedness included, and each item reads the UTF-8 text it keeps
    // (DocumentosDoTextoExterno of fiscal/dfe/ListaDocumentos.h, named "MDF-e"). A reader failure passes to the
    // caller; the items added before it stay.
    bool LoadFromString(const std::string& AXMLString, bool AGerarMDFe = false);
    // The whole file's bytes (LerArquivoXMLExterno: UTF-16 refused naming the file, no UTF-8 byte-order mark)
    // through LoadFromString; the file's name becomes NomeArq of the items it added.
    bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarMDFe = false);
    // The whole stream from its start through LoadFromString.
    bool LoadFromStream(std::istream& AStream, bool AGerarMDFe = false);
    // Whether Arquivo is a file holding more than one manifest.
    static bool ArquivoComVariosDocumentos(const std::string& Arquivo);

    // The first manifest as INI text (Manifesto::GerarMDFeIni); empty for an empty list.
    std::string GerarIni();
    // Adds one manifest read from INI text or file (Manifesto::LerArqIni); true when the list is not empty. A
    // failure removes the added manifest before it passes to the caller, so the list and VersaoDF stay as they
    // were.
    bool LoadFromIni(const std::string& AIniString);

    // A folder alone (ending in a delimiter) saves every manifest under its own key there; a file name saves
    // one manifest: with two or more, EROZuMDFeException and nothing is written. Stops at the first save that
    // returns false. True for an empty list.
    bool GravarXML(const std::string& PathNomeArquivo = "");
};

}  // namespace mdfe
