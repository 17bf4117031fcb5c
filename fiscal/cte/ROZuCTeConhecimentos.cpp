// One CT-e document of the component: presets, generation, signing, reading, saving, printing and mail. The
// checks (schemas, signature, business rules) are in ROZuCTeConhecimentos_validacao.cpp, the list in
// ROZuCTeConhecimentos_lista.cpp.

#include "fiscal/cte/ROZuCTeConhecimentos.h"

#include <sstream>

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

// Carries one CT-e document from preset to mail around a single model, CTe, that the writer and
// the reader share. GerarXML turns the model into text, LerXML fills the model from text, and
// Assinar generates both before and after signing. Saving and mailing use the text already held
// and generate only when it is empty, so a later change to the model reaches them only after
// another GerarXML. Printing works from the model instead. The presets are a snapshot taken at
// creation; later operations ask the component for its settings again.
Conhecimento::Conhecimento(TConhecimentos& AColecao) : TDocumentoComponente(AColecao), FCTeW(CTe), FCTeR(CTe) {
    TROZuCTe& componente = FColecao.Owner();
    const TConfiguracoesCTe& config = componente.Configuracoes();
    CTe.ide.modelo = config.Geral().ModeloDFCodigo();
    CTe.infCTe.versao = VersaoCTeToDbl(config.Geral().VersaoDF);
    CTe.ide.tpCTe = tcNormal;
    CTe.ide.verProc = "ROZuCTe";
    CTe.ide.tpAmb = config.WebServices().Ambiente;
    CTe.ide.tpEmis = config.Geral().FormaEmissao;
    CTe.ide.indGlobalizado = tiNao;
    CTe.infCTeNorm.infCteSub.indAlteraToma = tiNao;
    if (componente.DACTE()) CTe.ide.tpImp = componente.DACTE()->TipoDACTE;
}

TROZuCTe& Conhecimento::Componente() const { return FColecao.Owner(); }

TConfiguracoesCTe& Conhecimento::Configuracoes() const { return Componente().Configuracoes(); }

bool Conhecimento::Confirmado() const { return TROZuCTe::cStatConfirmado(cStat()); }
bool Conhecimento::Processado() const { return TROZuCTe::cStatProcessado(cStat()); }
bool Conhecimento::Cancelado() const { return TROZuCTe::cStatCancelado(cStat()); }

// Keeping only the digits drops the letters before the key. An empty Id gives an empty string,
// which CalcularNomeArquivoCompleto refuses when it has to build a name.
std::string Conhecimento::NumID() const { return Trim(SomenteDigitos(CTe.infCTe.Id)); }

// --- Generation and signing ---

std::string Conhecimento::GerarXML() {
    // Kept so that a key changed by the writer can be noticed once generation is over.
    const std::string idAnterior = CTe.infCTe.Id;
    const TConfiguracoesCTe& config = Configuracoes();

    // Copied on every generation, so a setting changed on the component takes effect at the next
    // call.
    CopiarOpcoesGerador(config, FCTeW.Gerador.Opcoes);
    FCTeW.Opcoes.NormatizarMunicipios = config.Arquivos().NormatizarMunicipios;
    FCTeW.Opcoes.PathArquivoMunicipios = config.Arquivos().PathArquivoMunicipios;
    FCTeW.IdCSRT = config.RespTec().IdCSRT;
    FCTeW.CSRT = config.RespTec().CSRT;

    FCTeW.GerarXml();
    SetXMLOriginal(FCTeW.Gerador.ArquivoFormatoXML);

    // A document saved before under its old key follows its new key in the same folder.
    if (!NomeArq.empty() && CTe.infCTe.Id != idAnterior) {
        std::string pasta, nome, extensao;
        SepararNomeArquivo(NomeArq, pasta, nome, extensao);
        // The empty name makes the file name come from the new key: "/x/old-cte.xml" becomes
        // "/x/<new key>-cte.xml". Only the name changes here; no file is written, moved or
        // removed. A NomeArq without a folder leads to the configured CT-e folder.
        NomeArq = CalcularNomeArquivoCompleto("", pasta);
    }

    // Replaced on each generation. Validar appends these alerts to its failure texts.
    FAlertas = FCTeW.Gerador.ListaDeAlertas.Text();
    return FXMLOriginal;
}

void Conhecimento::Assinar() {
    TROZuCTe& componente = Componente();
    TDFeSSL& ssl = componente.SSL();
    // A hook that signs by itself answers for the certificate it uses.
    if (!componente.OnAntesDeAssinar()) ssl.ValidarCNPJCertificado(CTe.emit.CNPJ);

    const std::string gerado = GarantirXMLUTF8(GerarXML());
    // The root name comes from the configured model, so ModeloDF must match the document being
    // signed.
    const std::string raiz = ModeloCTeToNome(Configuracoes().Geral().ModeloDF());
    SetXMLOriginal(ssl.Assinar(gerado, raiz, "infCte"));
    FXMLAssinado = FXMLOriginal;

    // The writer works from the model, so the signature values have to be there before the second
    // generation or the new text would lack them.
    LerValoresAssinatura(FXMLAssinado, CTe.signature);
    // Filled only now because the QR code is built from the key, and the first generation may have
    // changed it.
    CTe.infCTeSupl.qrCodCTe =
        componente.GetURLQRCode(CTe.ide.cUF, CTe.ide.tpAmb, CTe.ide.tpEmis, CTe.infCTe.Id, CTe.infCTe.versao);

    // The second text carries the supplement and the signature from the model; only infCte is signed, and it
    // is written the same way again, so the signature stays valid.
    GerarXML();

    const TArquivosConfCTe& arquivos = Configuracoes().Arquivos();
    if (arquivos.Salvar && !arquivos.SalvarApenasCTeProcessados)
        componente.Gravar(NomeArq.empty() || ArquivoComOutrosDocumentos() ? CalcularNomeArquivoCompleto() : NomeArq,
                          FXMLAssinado);
}

// --- Reading and saving ---

bool Conhecimento::LerXML(const std::string& AXML) {
    SetXMLOriginal(AXML);
    // The reader decodes each field's references itself: decoding the whole text first would decode them twice
    // and could turn a field's text into markup.
    FCTeR.Leitor.Arquivo = FXMLOriginal;
    FCTeR.LerXml();
    return true;
}

std::string Conhecimento::CalcularNomeArquivoCompleto(const std::string& NomeArquivo, const std::string& PathArquivo) {
    std::string nome = NomeArquivo;
    if (nome.empty()) {
        const std::string chave = NumID();
        if (chave.empty()) throw EROZuCTeException("ID Inválido. Impossível Salvar XML");
        nome = chave + "-cte.xml";
    }

    std::string pastaDoNome, base, extensao;
    SepararNomeArquivo(nome, pastaDoNome, base, extensao);
    // A name that brings its own folder wins over PathArquivo: "/a/x.xml" with "/b" stays
    // "/a/x.xml".
    if (!pastaDoNome.empty()) return nome;

    if (PathArquivo.empty()) {
        TArquivosConfCTe& arquivos = Configuracoes().Arquivos();
        // With EmissaoPathCTe off the folder follows the clock, so saving the same document on
        // another day may lead elsewhere.
        const TDateTime data = arquivos.EmissaoPathCTe ? CTe.ide.dhEmi : Now();
        return CaminhoComBarra(arquivos.GetPathCTe(data, CTe.emit.CNPJ, CTe.emit.IE, 0)) + nome;
    }
    return CaminhoComBarra(PathArquivo) + nome;
}

bool Conhecimento::ArquivoComOutrosDocumentos() const { return TConhecimentos::ArquivoComVariosDocumentos(NomeArq); }

bool Conhecimento::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
    if (FXMLOriginal.empty()) GerarXML();
    // Set before writing, so NomeArq names the target even when Gravar returns false.
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return Componente().Gravar(NomeArq, FXMLOriginal);
}

bool Conhecimento::GravarStream(std::stringstream& AStream) {
    if (FXMLOriginal.empty()) GerarXML();
    AStream.str(FXMLOriginal);
    // Replacing the content leaves the stream's state flags alone; without this, an end-of-file
    // left by earlier use would block reading the new text.
    AStream.clear();
    return true;
}

// --- Printing and mail ---

namespace {

TROZuCTeDACTEClass& DACTEDe(TROZuCTe& Componente) {
    if (!Componente.DACTE()) throw EROZuCTeException("Componente DACTE não associado.");
    return *Componente.DACTE();
}

}  // namespace

// Passing this model prints one document; the list passes a null pointer instead.
void Conhecimento::Imprimir() { DACTEDe(Componente()).ImprimirDACTe(&CTe); }

void Conhecimento::ImprimirPDF() { DACTEDe(Componente()).ImprimirDACTePDF(&CTe); }

void Conhecimento::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                               bool EnviaPDF, const TStringList* sCC, const TStringList* Anexos,
                               const TStringList* sReplyTo) {
    TROZuCTe& componente = Componente();
    if (!componente.MAIL()) throw EROZuCTeException("Componente ROZuMail não associado");

    TStringList anexos;
    // Copied so that adding the PDF below does not alter the caller's list.
    if (Anexos)
        for (const std::string& anexo : *Anexos) anexos.Add(anexo);

    std::stringstream xml;
    GravarStream(xml);

    // A missing printing component only leaves the PDF out; it does not stop the mail, unlike
    // Imprimir and ImprimirPDF.
    if (EnviaPDF && componente.DACTE()) {
        TROZuCTeDACTEClass& dacte = *componente.DACTE();
        dacte.ImprimirDACTePDF(&CTe);
        anexos.Add(dacte.ArquivoPDFOuPadrao(NumID() + "-cte.pdf"));
    }

    // The XML goes as a stream named after the key, so the document need not have been saved
    // first.
    componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-cte.xml", sReplyTo);
}

}  // namespace cte
