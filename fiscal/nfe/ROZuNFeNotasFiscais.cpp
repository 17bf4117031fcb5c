// One NF-e of the component: presets, generation, signing, reading, saving, printing and mail. The checks
// (schema, signature) are in ROZuNFeNotasFiscais_validacao.cpp, the list in ROZuNFeNotasFiscais_lista.cpp.

#include "fiscal/nfe/ROZuNFeNotasFiscais.h"

#include <sstream>

#include "fiscal/dfe/pcnSignature.h"
#include "fiscal/nfe/ROZuDFeDANFeReport.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

// The writer and the reader are both bound to this object's own NFe, which the class declares
// before them so that it is built first. The presets are copied once: changing the configuration
// afterwards does not alter the model of an existing item.
NotaFiscal::NotaFiscal(TNotasFiscais& AColecao) : TDocumentoComponente(AColecao), FNFeW(NFe), FNFeR(NFe) {
    TROZuNFe& componente = FColecao.Owner();
    const TConfiguracoesNFe& config = componente.Configuracoes();
    NFe.Ide.modelo = config.Geral().ModeloDFCodigo();
    NFe.infNFe.Versao = VersaoDFToDbl(config.Geral().VersaoDF);
    NFe.Ide.tpNF = tnSaida;
    NFe.Ide.indPag = ipVista;
    NFe.Ide.verProc = "ROZuNFe";
    NFe.Ide.tpAmb = config.WebServices().Ambiente;
    NFe.Ide.tpEmis = config.Geral().FormaEmissao;
    // Without a printing component the model keeps its own default layout.
    if (componente.DANFE()) NFe.Ide.tpImp = componente.DANFE()->TipoDANFE();
    NFe.Emit.EnderEmit.nro = "SEM NUMERO";
}

TROZuNFe& NotaFiscal::Componente() const { return FColecao.Owner(); }

TConfiguracoesNFe& NotaFiscal::Configuracoes() const { return Componente().Configuracoes(); }

bool NotaFiscal::Confirmada() const { return TROZuNFe::CstatConfirmada(cStat()); }
bool NotaFiscal::Processada() const { return TROZuNFe::CstatProcessado(cStat()); }
bool NotaFiscal::Cancelada() const { return TROZuNFe::CstatCancelada(cStat()); }

// Drops the "NFe" prefix of the identifier and leaves the 44 digits of the key; an empty ID gives
// an empty text, which callers use as the sign that there is no key.
std::string NotaFiscal::NumID() const { return Trim(SomenteDigitos(NFe.infNFe.ID)); }

// --- Generation and signing ---

void NotaFiscal::Gerar(bool ComTXT) {
    // Remembered before the writer runs, because generation can change the ID.
    const std::string idAnterior = NFe.infNFe.ID;
    const TConfiguracoesNFe& config = Configuracoes();

    CopiarOpcoesGerador(config, FNFeW.Gerador.Opcoes);
    FNFeW.Opcoes.NormatizarMunicipios = config.Arquivos().NormatizarMunicipios;
    FNFeW.Opcoes.PathArquivoMunicipios = config.Arquivos().PathArquivoMunicipios;
    FNFeW.Opcoes.ForcarGerarTagRejeicao938 = config.Geral().ForcarGerarTagRejeicao938;
    FNFeW.Opcoes.GerarTXTSimultaneamente = ComTXT;
    FNFeW.IdCSRT = config.RespTec().IdCSRT;
    FNFeW.CSRT = config.RespTec().CSRT;

    FNFeW.GerarXml();
    SetXMLOriginal(FNFeW.Gerador.ArquivoFormatoXML);

    // A document saved before under its old key follows its new key in the same folder.
    if (!NomeArq.empty() && NFe.infNFe.ID != idAnterior) {
        std::string pasta, nome, extensao;
        SepararNomeArquivo(NomeArq, pasta, nome, extensao);
        // The empty name makes the new one from the current key: a file in /notas/ becomes
        // /notas/<new key>-nfe.xml. Only NomeArq changes here; nothing on disk is written, renamed
        // or removed.
        NomeArq = CalcularNomeArquivoCompleto("", pasta);
    }

    FAlertas = FNFeW.Gerador.ListaDeAlertas.Text();
}

std::string NotaFiscal::GerarXML() {
    Gerar(false);
    return FXMLOriginal;
}

std::string NotaFiscal::GerarTXT() {
    // The TXT comes from the same run that writes the XML, so this call replaces XMLOriginal too.
    Gerar(true);
    return FNFeW.Gerador.ArquivoFormatoTXT;
}

void NotaFiscal::Assinar() {
    TROZuNFe& componente = Componente();
    TDFeSSL& ssl = componente.SSL();
    // A hook that signs by itself answers for the certificate it uses.
    if (!componente.OnAntesDeAssinar()) ssl.ValidarCNPJCertificado(NFe.Emit.CNPJCPF);

    const std::string gerado = GarantirXMLUTF8(GerarXML());
    SetXMLOriginal(ssl.Assinar(gerado, "NFe", "infNFe"));
    FXMLAssinado = FXMLOriginal;
    // Must come before the NFC-e step: the QR code needs the digest, and the second generation
    // writes the signature from the model.
    LerValoresAssinatura(FXMLAssinado, NFe.signature);

    if (NFe.Ide.modelo == 65) {
        // A foreign identifier wins over the CNPJ or CPF; when both are blank the QR code gets an
        // empty recipient.
        const std::string destinatario =
            Trim(NFe.Dest.idEstrangeiro).empty() ? Trim(NFe.Dest.CNPJCPF) : Trim(NFe.Dest.idEstrangeiro);
        NFe.infNFeSupl.qrCode = componente.GetURLQRCode(NFe.Ide.cUF, NFe.Ide.tpAmb, NumID(), destinatario, NFe.Ide.dEmi,
                                                        NFe.Total.ICMSTot.vNF, NFe.Total.ICMSTot.vICMS,
                                                        NFe.signature.DigestValue, NFe.infNFe.Versao);
        // Below layout 4.00 the model's consultation address is left as it was.
        if (NFe.infNFe.Versao >= 4)
            NFe.infNFeSupl.urlChave = componente.GetURLConsultaNFCe(NFe.Ide.cUF, NFe.Ide.tpAmb, NFe.infNFe.Versao);
        // The second text carries the supplement and the signature from the model; only infNFe is signed, and
        // it is written the same way again, so the signature stays valid.
        GerarXML();
    }

    const TArquivosConfNFe& arquivos = Configuracoes().Arquivos();
    if (arquivos.Salvar && !arquivos.SalvarApenasNFeProcessadas)
        componente.Gravar(NomeArq.empty() || ArquivoComOutrosDocumentos() ? CalcularNomeArquivoCompleto() : NomeArq,
                          FXMLAssinado);
}

// --- Reading and saving ---

bool NotaFiscal::LerXML(const std::string& AXML) {
    // Stored before parsing, so after a reader exception XMLOriginal already holds the new text
    // while the model may not match it.
    SetXMLOriginal(AXML);
    // The reader decodes each field's references itself: decoding the whole text first would decode them twice
    // and could turn a field's text into markup.
    FNFeR.Leitor.Arquivo = FXMLOriginal;
    FNFeR.LerXml();
    return true;
}

// Settles the name first, then the folder. A name that brings its own folder wins over
// PathArquivo, and PathArquivo wins over the configured folder.
std::string NotaFiscal::CalcularNomeArquivoCompleto(const std::string& NomeArquivo, const std::string& PathArquivo) {
    std::string nome = NomeArquivo;
    if (nome.empty()) {
        const std::string chave = NumID();
        if (chave.empty()) throw EROZuNFeException("ID Inválido. Impossível Salvar XML");
        nome = chave + "-nfe.xml";
    }

    std::string pastaDoNome, base, extensao;
    SepararNomeArquivo(nome, pastaDoNome, base, extensao);
    // "/tmp/a.xml" is returned unchanged, whatever PathArquivo says.
    if (!pastaDoNome.empty()) return nome;

    if (Trim(PathArquivo).empty()) {
        TArquivosConfNFe& arquivos = Configuracoes().Arquivos();
        const TDateTime data = arquivos.EmissaoPathNFe ? NFe.Ide.dEmi : Now();
        const std::string pasta = Trim(arquivos.GetPathNFe(data, NFe.Emit.CNPJCPF, NFe.Emit.IE, NFe.Ide.modelo));
        // An empty folder is kept empty, so the result is the bare file name with no delimiter in
        // front.
        return (pasta.empty() ? pasta : CaminhoComBarra(pasta)) + nome;
    }
    return CaminhoComBarra(Trim(PathArquivo)) + nome;
}

bool NotaFiscal::ArquivoComOutrosDocumentos() const { return TNotasFiscais::ArquivoComVariosDocumentos(NomeArq); }

bool NotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
    // Text already generated, signed or read is saved as it stands: model changes made since then
    // reach the file only after another GerarXML. Generating comes before naming because it can
    // change the key used in the name.
    if (FXMLOriginal.empty()) GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    // NomeArq is already set at this point and keeps the new name even when saving returns false.
    return Componente().Gravar(NomeArq, FXMLOriginal);
}

bool NotaFiscal::GravarTXT(const std::string& NomeArquivo, const std::string& PathArquivo) {
    // The name is worked out before GerarTXT runs, so without a given name the model must already
    // have its key, or this throws.
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    std::string pasta, nome, extensao;
    SepararNomeArquivo(NomeArq, pasta, nome, extensao);
    // Not through Gravar: that one writes XML, with its declaration in front.
    GravarArquivoAtomico(pasta + nome + ".txt", GerarTXT(), true);
    return true;
}

bool NotaFiscal::GravarStream(std::stringstream& AStream) {
    if (FXMLOriginal.empty()) GerarXML();
    // str() replaces the content but leaves the state flags alone; clear() then lets a stream that
    // was read to its end be used again.
    AStream.str(FXMLOriginal);
    AStream.clear();
    return true;
}

// --- Printing and mail ---

TROZuDFeDANFeReport& NotaFiscal::DANFE() const {
    TROZuNFe& componente = Componente();
    // The message joins "DA" and the model's name, as in "DANFe".
    if (!componente.DANFE())
        throw EROZuNFeException("Componente DA" + componente.GetNomeModeloDFe() + " não associado.");
    return *componente.DANFE();
}

void NotaFiscal::Imprimir() { DANFE().ImprimirDANFE(&NFe); }

void NotaFiscal::ImprimirPDF() { DANFE().ImprimirDANFEPDF(&NFe); }

bool NotaFiscal::ImprimirPDF(std::stringstream& AStream) {
    // Fetched first, so that a missing component throws before the caller's stream is emptied.
    TROZuDFeDANFeReport& danfe = DANFE();
    AStream.str("");
    AStream.clear();
    danfe.ImprimirDANFEPDF(AStream, &NFe);
    return true;
}

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                             bool EnviaPDF, const TStringList* sCC, const TStringList* Anexos,
                             const TStringList* sReplyTo) {
    TROZuNFe& componente = Componente();
    // Checked before anything else, so that no PDF is produced for a mail that cannot be sent.
    if (!componente.MAIL()) throw EROZuNFeException("Componente ROZuMail não associado");

    // A copy, since the caller's list is const and the PDF may be added to it; a null list means
    // no extra files.
    TStringList anexos;
    if (Anexos)
        for (const std::string& anexo : *Anexos) anexos.Add(anexo);

    std::stringstream xml;
    // Runs before NumID() is used for the attachment names, because it generates the XML when
    // there is none yet.
    GravarStream(xml);

    // Unlike Imprimir, a missing printing component is no error here: the mail goes out with the
    // XML and no PDF.
    if (EnviaPDF && componente.DANFE()) {
        TROZuDFeDANFeReport& danfe = *componente.DANFE();
        danfe.ImprimirDANFEPDF(&NFe);
        // Asked only after printing has produced the PDF; the key-based name is the fallback.
        anexos.Add(danfe.ArquivoPDFOuPadrao(NumID() + "-nfe.pdf"));
    }

    // The attachment list and the XML stream are locals passed by pointer, so the component must
    // not keep them after this call returns.
    componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-nfe.xml", sReplyTo);
}

}  // namespace nfe
