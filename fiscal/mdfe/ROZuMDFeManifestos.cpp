// One manifest of the MDF-e component: presets, generation, signing, reading, saving, printing and mail. The
// checks (schemas, signature, business rules) are in ROZuMDFeManifestos_validacao.cpp, the list in
// ROZuMDFeManifestos_lista.cpp.

#include "fiscal/mdfe/ROZuMDFeManifestos.h"

#include <sstream>

#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

Manifesto::Manifesto(TManifestos& AColecao) : TDocumentoComponente(AColecao), FMDFeW(MDFe), FMDFeR(MDFe) {
    const TConfiguracoesMDFe& config = FColecao.Configuracoes();
    MDFe.Ide.modelo = "58";
    MDFe.infMDFe.versao = VersaoMDFeToDbl(config.Geral().VersaoDF);
    MDFe.Ide.verProc = "ROZuMDFe";
    MDFe.Ide.tpAmb = config.WebServices().Ambiente;
    MDFe.Ide.tpEmis = config.Geral().FormaEmissao;
}

TROZuMDFe& Manifesto::Componente() const { return FColecao.Owner(); }

TConfiguracoesMDFe& Manifesto::Configuracoes() const { return Componente().Configuracoes(); }

bool Manifesto::Confirmado() const { return TROZuMDFe::cStatConfirmado(cStat()); }
bool Manifesto::Processado() const { return TROZuMDFe::cStatProcessado(cStat()); }
bool Manifesto::Cancelado() const { return TROZuMDFe::cStatCancelado(cStat()); }

std::string Manifesto::NumID() const { return CaracteresDaChave(MDFe.infMDFe.Id); }

// --- Generation and signing ---

std::string Manifesto::GerarXML() {
    const std::string idAnterior = MDFe.infMDFe.Id;
    const TConfiguracoesMDFe& config = Configuracoes();

    CopiarOpcoesGerador(config, FMDFeW.Gerador.Opcoes);
    FMDFeW.Opcoes.NormatizarMunicipios = config.Arquivos().NormatizarMunicipios;
    FMDFeW.Opcoes.PathArquivoMunicipios = config.Arquivos().PathArquivoMunicipios;
    FMDFeW.IdCSRT = config.RespTec().IdCSRT;
    FMDFeW.CSRT = config.RespTec().CSRT;

    FMDFeW.GerarXml();
    SetXMLOriginal(FMDFeW.Gerador.ArquivoFormatoXML);

    // A manifest saved before under its old key follows its new key in the same folder.
    if (!NomeArq.empty() && MDFe.infMDFe.Id != idAnterior) {
        std::string pasta, nome, extensao;
        SepararNomeArquivo(NomeArq, pasta, nome, extensao);
        NomeArq = CalcularNomeArquivoCompleto("", pasta);
    }

    FAlertas = FMDFeW.Gerador.ListaDeAlertas.Text();
    return FXMLOriginal;
}

void Manifesto::Assinar() {
    TROZuMDFe& componente = Componente();
    TDFeSSL& ssl = componente.SSL();
    // A hook that signs by itself answers for the certificate it uses.
    if (!componente.OnAntesDeAssinar()) ssl.ValidarCNPJCertificado(MDFe.emit.CNPJCPF);

    // Signing anew: the key and texts are the fields' own, whatever signature was read before.
    MDFe.signature.Lida = false;
    const std::string gerado = GarantirXMLUTF8(GerarXML());
    SetXMLOriginal(ssl.Assinar(gerado, "MDFe", "infMDFe"));
    FXMLAssinado = FXMLOriginal;

    LerValoresAssinatura(FXMLAssinado, MDFe.signature);
    MDFe.infMDFeSupl.qrCodMDFe =
        componente.GetURLQRCode(MDFe.Ide.cUF, MDFe.Ide.tpAmb, MDFe.Ide.tpEmis, MDFe.infMDFe.Id, MDFe.infMDFe.versao);

    // The second text carries the supplement and the signature from the model; only infMDFe is signed, and it
    // is written the same way again, so the signature stays valid.
    GerarXML();

    const TArquivosConfMDFe& arquivos = Configuracoes().Arquivos();
    if (arquivos.Salvar && !arquivos.SalvarApenasMDFeProcessados)
        componente.Gravar(NomeArq.empty() || ArquivoComOutrosDocumentos() ? CalcularNomeArquivoCompleto() : NomeArq,
                          FXMLAssinado);
}

// --- Reading and saving ---

bool Manifesto::LerXML(const std::string& AXML) {
    SetXMLOriginal(AXML);
    // The reader decodes each field's references itself: decoding the whole text first would decode them twice
    // and could turn a field's text into markup.
    FMDFeR.Leitor.Arquivo = FXMLOriginal;
    FMDFeR.LerXml();
    return true;
}

std::string Manifesto::CalcularNomeArquivoCompleto(const std::string& NomeArquivo, const std::string& PathArquivo) {
    std::string nome = NomeArquivo;
    if (nome.empty()) {
        const std::string chave = NumID();
        if (chave.empty()) throw EROZuMDFeException("ID Inválido. Impossível Salvar XML");
        nome = chave + "-mdfe.xml";
    }

    std::string pastaDoNome, base, extensao;
    SepararNomeArquivo(nome, pastaDoNome, base, extensao);
    if (!pastaDoNome.empty()) return nome;

    if (PathArquivo.empty()) {
        TArquivosConfMDFe& arquivos = Configuracoes().Arquivos();
        const TDateTime data = arquivos.EmissaoPathMDFe ? MDFe.Ide.dhEmi : Now();
        return CaminhoComBarra(arquivos.GetPathMDFe(data, MDFe.emit.CNPJCPF, MDFe.emit.IE)) + nome;
    }
    return CaminhoComBarra(PathArquivo) + nome;
}

bool Manifesto::ArquivoComOutrosDocumentos() const { return TManifestos::ArquivoComVariosDocumentos(NomeArq); }

bool Manifesto::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
    if (FXMLOriginal.empty()) GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return Componente().Gravar(NomeArq, FXMLOriginal);
}

bool Manifesto::GravarStream(std::stringstream& AStream) {
    if (FXMLOriginal.empty()) GerarXML();
    AStream.str(FXMLOriginal);
    AStream.clear();
    AStream.seekp(0, std::ios::end);
    return true;
}

// --- Printing and mail ---

void Manifesto::Imprimir() { Componente().DAMDFEAssociado().ImprimirDAMDFe(&MDFe); }

void Manifesto::ImprimirPDF() { Componente().DAMDFEAssociado().ImprimirDAMDFePDF(&MDFe); }

void Manifesto::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                            bool EnviaPDF, const TStringList* sCC, const TStringList* Anexos,
                            const TStringList* sReplyTo) {
    TROZuMDFe& componente = Componente();
    if (!componente.MAIL()) throw EROZuMDFeException("Componente ROZuMail não associado");

    TStringList anexos;
    if (Anexos)
        for (const std::string& anexo : *Anexos) anexos.Add(anexo);

    std::stringstream xml;
    GravarStream(xml);

    if (EnviaPDF && componente.DAMDFE()) {
        TROZuMDFeDAMDFeClass& damdfe = *componente.DAMDFE();
        damdfe.ImprimirDAMDFePDF(&MDFe);
        anexos.Add(damdfe.ArquivoPDFOuPadrao(NumID() + "-mdfe.pdf"));
    }

    componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-mdfe.xml", sReplyTo);
}

}  // namespace mdfe
