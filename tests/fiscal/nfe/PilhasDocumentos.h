/*
 * Describes each stack as a struct of static members under common names, so that one typed test
 * can run on all of them. A test takes the struct as P, creates P::Teste, gets documents from
 * P::Novo and reaches fields, settings and expected texts through P alone. The structs are never
 * instantiated and hold no state. A member used by a test over Pilhas has to exist in each struct
 * with a compatible signature, or the test does not compile for that stack.
 */
#pragma once

// The CT-e, NF-e and MDF-e stacks side by side, for the tests of what their document lists and documents do alike:
// each stack's test component, list, document fields, printing component, names and texts.

#include <gtest/gtest.h>

#include <string>

#include "ConhecimentoFixture.h"
#include "DACTEGravador.h"
#include "DAMDFEGravador.h"
#include "DANFEGravador.h"
#include "MDFeFixture.h"
#include "ManifestoFixture.h"
#include "NFeFixture.h"
#include "NotaFiscalFixture.h"
#include "Schemas.h"
#include "TestPaths.h"
#include "XmlTeste.h"
#include "Xmlsec1.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"

namespace pilhas_teste {

struct PilhaCTe {
    using Teste = cte_teste::ComponenteCTeTeste;
    using Componente = cte::TROZuCTe;
    using Documento = cte::Conhecimento;
    using Excecao = cte::EROZuCTeException;
    using Impressora = TDACTEGravador;
    static constexpr const char* Sigla = "CT-e";
    static constexpr const char* Sufixo = "-cte";
    static constexpr const char* Raiz = "CTe";
    static constexpr const char* RaizProcessada = "cteProc";
    // The signed element in the form the xmlsec1 tool expects for its ID attribute option, unlike
    // InfElemento, which is the bare element name.
    static constexpr const char* ElementoAssinado = InfCteXmlsec1;
    static constexpr const char* InfElemento = "infCte";
    // The six digits are year and month. They are 202303 here and 202403 in the other two stacks,
    // so a shared test has to take the folder from P.
    static constexpr const char* PastaDoMes = "/cte/202303/";
    static constexpr const char* SemImpressao = "Componente DACTE não associado.";
    static constexpr const char* SemImpressaoDoDocumento = "Componente DACTE não associado.";
    static constexpr const char* ImpressaoDaLista = "ImprimirDACTe";
    // Declared auto because each stack has a status enumeration of its own.
    static constexpr auto Ocioso = cte::stCTeIdle;
    static constexpr const char* PastaDocumentos = "/cte";
    static constexpr const char* FalhaDeAssinatura = "Falha na validação da assinatura do Conhecimento: ";
    static constexpr const char* FalhaDeDados = "Falha na validação dos dados do Conhecimento: ";
    static constexpr const char* NenhumCarregado = "Nenhum CTe carregado";
    // Returns a reference into the document, so a test can replace the issuer's number as well as
    // read it.
    static std::string& CNPJEmitente(Documento& D) { return D.CTe.emit.CNPJ; }
    static void SalvarApenasProcessados(Teste& T, bool Valor) {
        T.Config().Arquivos().SalvarApenasCTeProcessados = Valor;
    }
    // An empty path stands for a missing schema package; TestePilha skips its tests on it.
    static bool SemEsquemas() { return PastaSchemasCTe().empty(); }
    // The reference in the return type matters: plain auto would try to copy the list, and changes
    // would miss the component.
    static auto& Lista(Componente& C) { return C.Conhecimentos(); }
    static Documento& Novo(Teste& T, int Numero) { return T.NovoDocumento(Numero); }
    static int& Numero(Documento& D) { return D.CTe.ide.nCT; }
    static std::string& Emitente(Documento& D) { return D.CTe.emit.xNome; }
    static const std::string& Protocolo(const Documento& D) { return D.CTe.procCTe.nProt; }
    static cte::TProcCTe& Proc(Documento& D) { return D.CTe.procCTe; }
    // A pointer to member, because the key field has a different name in each stack. A test
    // applies it as Proc(doc).*P::ChaveDoProtocolo to read or change the key.
    static constexpr auto ChaveDoProtocolo = &cte::TProcCTe::chCTe;
    // The two overloads give the address of the document's data and the address the printing
    // component received. Equal results show that the very same object was printed and not a copy;
    // void pointers let one comparison serve all stacks.
    static const void* Impresso(const Documento& D) { return &D.CTe; }
    static const void* Impresso(const Impressora::Chamada& C) { return C.CTe; }
    static void SalvarPorEmissao(Teste& T) { T.Config().Arquivos().EmissaoPathCTe = true; }
    static void Ligar(Componente& C, Impressora* I) { C.SetDACTE(I); }
    // A processed document (number 1) without its declaration.
    static std::string Processado() {
        return RetirarDeclaracaoXML(LerArquivoBytes(ArquivoDadosTeste("cte/cteProc_rodoviario.xml")));
    }
    // Has to match the number inside the XML file that Processado reads.
    static constexpr int NumeroProcessado = 1;
    // A signed text as the document's writer generates it again from what was read.
    static std::string ComoGerado(const std::string& Assinado) { return Assinado; }
    // The QR code: a component whose documents carry one, where it is kept and how the signed text holds it.
    using TesteQRCode = Teste;
    static constexpr const char* Suplemento = "infCTeSupl";
    static constexpr const char* ChaveNoQRCode = "chCTe=";
    static const std::string& QRCode(const Documento& D) { return D.CTe.infCTeSupl.qrCodCTe; }
    // Computes the address afresh from the document's fields, for comparison with the one QRCode
    // returns. The Id has to be filled in by then, since it is one of the arguments.
    static std::string QRCodeDoComponente(Componente& C, const Documento& D) {
        const auto& d = D.CTe;
        return C.GetURLQRCode(d.ide.cUF, d.ide.tpAmb, d.ide.tpEmis, d.infCTe.Id, d.infCTe.versao);
    }
    // Inside CDATA an ampersand between parameters stays as it is, so Q goes in without escaping.
    static std::string QRCodeNoTexto(const std::string& Q) { return "<qrCodCTe><![CDATA[" + Q + "]]></qrCodCTe>"; }
    static const TSignature& Assinatura(const Documento& D) { return D.CTe.signature; }
    // The business rules: the document's data and settings they read, and the head line of their text.
    using Modelo = cte::TCTe;
    using Configuracoes = cte::TConfiguracoesCTe;
    static Modelo& Dados(Documento& D) { return D.CTe; }
    static constexpr const char* TituloRegras = "Erro(s) nas Regras de negócios do Conhecimento: ";
    static constexpr int NumeroRegras = 1234;
};

// The NF-e component for the consumer invoice, whose documents carry a QR code.
struct ComponenteNFCeTeste : nfe_teste::ComponenteNFeTeste {
    // Fixing the model in a default constructor lets a test create TesteQRCode without arguments
    // in every stack. NovaNota then sees model 65 and clears the recipient.
    ComponenteNFCeTeste() : ComponenteNFeTeste(nfe::moNFCe) {}
};

// Unlike the other two, this stack has no Modelo, Configuracoes, Dados, TituloRegras or
// NumeroRegras. Typed tests of the business rules therefore need a type list without it instead of
// Pilhas.
struct PilhaNFe {
    using Teste = nfe_teste::ComponenteNFeTeste;
    using Componente = nfe::TROZuNFe;
    using Documento = nfe::NotaFiscal;
    using Excecao = nfe::EROZuNFeException;
    using Impressora = TDANFEGravador;
    static constexpr const char* Sigla = "NF-e";
    static constexpr const char* Sufixo = "-nfe";
    static constexpr const char* Raiz = "NFe";
    static constexpr const char* RaizProcessada = "nfeProc";
    // Namespace and element name joined by a colon, so that xmlsec1 can find the element the
    // signature's reference points to by its Id.
    static constexpr const char* ElementoAssinado = "http://www.portalfiscal.inf.br/nfe:infNFe";
    static constexpr const char* InfElemento = "infNFe";
    static constexpr const char* PastaDoMes = "/nfe/202403/";
    static constexpr const char* SemImpressao = "Componente DANFE não associado.";
    // Differs from SemImpressao in the case of one letter, DANFe against DANFE. This is why the
    // list and the document have separate constants even where another stack repeats the same
    // text.
    static constexpr const char* SemImpressaoDoDocumento = "Componente DANFe não associado.";
    static constexpr const char* ImpressaoDaLista = "ImprimirDANFE";
    static constexpr auto Ocioso = nfe::stIdle;
    static constexpr const char* PastaDocumentos = "/nfe";
    static constexpr const char* FalhaDeAssinatura = "Falha na validação da assinatura da nota: ";
    static constexpr const char* FalhaDeDados = "Falha na validação dos dados da nota: ";
    static constexpr const char* NenhumCarregado = "Nenhuma NFe carregada";
    static std::string& CNPJEmitente(Documento& D) { return D.NFe.Emit.CNPJCPF; }
    static void SalvarApenasProcessados(Teste& T, bool Valor) {
        T.Config().Arquivos().SalvarApenasNFeProcessadas = Valor;
    }
    static bool SemEsquemas() { return PastaSchemasNFe().empty(); }
    static auto& Lista(Componente& C) { return C.NotasFiscais(); }
    static Documento& Novo(Teste& T, int Numero) { return T.NovaNota(Numero); }
    static int& Numero(Documento& D) { return D.NFe.Ide.nNF; }
    static std::string& Emitente(Documento& D) { return D.NFe.Emit.xNome; }
    static const std::string& Protocolo(const Documento& D) { return D.NFe.procNFe.nProt; }
    static nfe::TProcNFe& Proc(Documento& D) { return D.NFe.procNFe; }
    static constexpr auto ChaveDoProtocolo = &nfe::TProcNFe::chNFe;
    static const void* Impresso(const Documento& D) { return &D.NFe; }
    static const void* Impresso(const Impressora::Chamada& C) { return C.NFe; }
    static void SalvarPorEmissao(Teste& T) { T.Config().Arquivos().EmissaoPathNFe = true; }
    static void Ligar(Componente& C, Impressora* I) { C.SetDANFE(I); }
    static std::string Processado() { return RetirarDeclaracaoXML(::LerDadoNFe("nfeProc55.xml")); }
    // Has to match the number in nfeProc55.xml; it is also the default number of NovaNota.
    static constexpr int NumeroProcessado = 123;
    // The writer spells the signature block's empty elements in their short form.
    static std::string ComoGerado(const std::string& Assinado) { return ElementosVaziosCurtosNaAssinatura(Assinado); }
    using TesteQRCode = ComponenteNFCeTeste;
    static constexpr const char* Suplemento = "infNFeSupl";
    static constexpr const char* ChaveNoQRCode = "?p=";
    static const std::string& QRCode(const Documento& D) { return D.NFe.infNFeSupl.qrCode; }
    // The arguments include the digest value of the signature, so the document has to be signed
    // before the result can match. The other two stacks pass nothing from the signature.
    static std::string QRCodeDoComponente(Componente& C, const Documento& D) {
        const auto& d = D.NFe;
        return C.GetURLQRCode(d.Ide.cUF, d.Ide.tpAmb, D.NumID(), d.Dest.CNPJCPF, d.Ide.dEmi, d.Total.ICMSTot.vNF,
                              d.Total.ICMSTot.vICMS, d.signature.DigestValue, d.infNFe.Versao);
    }
    // The address of the current version ("?p=") has nothing to escape and goes without CDATA.
    static std::string QRCodeNoTexto(const std::string& Q) { return "<qrCode>" + Q + "</qrCode>"; }
    static const TSignature& Assinatura(const Documento& D) { return D.NFe.signature; }
};

// Follows the CT-e stack closely, with the rules members included, but makes its processed
// document on the spot instead of reading one from a file.
struct PilhaMDFe {
    using Teste = mdfe_teste::ComponenteMDFeTeste;
    using Componente = mdfe::TROZuMDFe;
    using Documento = mdfe::Manifesto;
    using Excecao = mdfe::EROZuMDFeException;
    using Impressora = TDAMDFEGravador;
    static constexpr const char* Sigla = "MDF-e";
    static constexpr const char* Sufixo = "-mdfe";
    static constexpr const char* Raiz = "MDFe";
    static constexpr const char* RaizProcessada = "mdfeProc";
    static constexpr const char* ElementoAssinado = InfMDFeXmlsec1;
    static constexpr const char* InfElemento = "infMDFe";
    static constexpr const char* PastaDoMes = "/mdfe/202403/";
    static constexpr const char* SemImpressao = "Componente DAMDFE não associado.";
    static constexpr const char* SemImpressaoDoDocumento = "Componente DAMDFE não associado.";
    static constexpr const char* ImpressaoDaLista = "ImprimirDAMDFe";
    static constexpr auto Ocioso = mdfe::stMDFeIdle;
    static constexpr const char* PastaDocumentos = "/mdfe";
    static constexpr const char* FalhaDeAssinatura = "Falha na validação da assinatura do Manifesto: ";
    static constexpr const char* FalhaDeDados = "Falha na validação dos dados do Manifesto: ";
    static constexpr const char* NenhumCarregado = "Nenhum MDFe carregado";
    static std::string& CNPJEmitente(Documento& D) { return D.MDFe.emit.CNPJCPF; }
    static void SalvarApenasProcessados(Teste& T, bool Valor) {
        T.Config().Arquivos().SalvarApenasMDFeProcessados = Valor;
    }
    static bool SemEsquemas() { return PastaSchemasMDFe().empty(); }
    static auto& Lista(Componente& C) { return C.Manifestos(); }
    static Documento& Novo(Teste& T, int Numero) { return T.NovoManifesto(Numero); }
    static int& Numero(Documento& D) { return D.MDFe.Ide.nMDF; }
    static std::string& Emitente(Documento& D) { return D.MDFe.emit.xNome; }
    static const std::string& Protocolo(const Documento& D) { return D.MDFe.procMDFe.nProt; }
    static mdfe::TProcMDFe& Proc(Documento& D) { return D.MDFe.procMDFe; }
    static constexpr auto ChaveDoProtocolo = &mdfe::TProcMDFe::chMDFe;
    static const void* Impresso(const Documento& D) { return &D.MDFe; }
    static const void* Impresso(const Impressora::Chamada& C) { return C.MDFe; }
    static void SalvarPorEmissao(Teste& T) { T.Config().Arquivos().EmissaoPathMDFe = true; }
    static void Ligar(Componente& C, Impressora* I) { C.SetDAMDFE(I); }
    // A signed manifest of number 3 with the fixture's protocol, without its declaration.
    static std::string Processado() {
        // The component lives only for this call and owns the manifest, so the text is returned by
        // value. Signing and filling the protocol both come before GerarXML, which then writes the
        // manifest with the two in place. NumeroProcessado may be used ahead of its declaration
        // because member function bodies see the whole struct.
        Teste t;
        Documento& doc = t.NovoManifesto(NumeroProcessado);
        doc.Assinar();
        mdfe_teste::PreencherProtocolo(doc.MDFe.procMDFe);
        return RetirarDeclaracaoXML(doc.GerarXML());
    }
    static constexpr int NumeroProcessado = 3;
    // Nothing to adapt: the signed manifest is expected back exactly as it was, without the change
    // to empty elements that the NF-e stack needs.
    static std::string ComoGerado(const std::string& Assinado) { return Assinado; }
    using TesteQRCode = Teste;
    static constexpr const char* Suplemento = "infMDFeSupl";
    static constexpr const char* ChaveNoQRCode = "chMDFe=";
    static const std::string& QRCode(const Documento& D) { return D.MDFe.infMDFeSupl.qrCodMDFe; }
    static std::string QRCodeDoComponente(Componente& C, const Documento& D) {
        const auto& d = D.MDFe;
        return C.GetURLQRCode(d.Ide.cUF, d.Ide.tpAmb, d.Ide.tpEmis, d.infMDFe.Id, d.infMDFe.versao);
    }
    static std::string QRCodeNoTexto(const std::string& Q) { return "<qrCodMDFe><![CDATA[" + Q + "]]></qrCodMDFe>"; }
    static const TSignature& Assinatura(const Documento& D) { return D.MDFe.signature; }
    using Modelo = mdfe::TMDFe;
    using Configuracoes = mdfe::TConfiguracoesMDFe;
    static Modelo& Dados(Documento& D) { return D.MDFe; }
    static constexpr const char* TituloRegras = "Erro(s) nas Regras de negócios do Manifesto: ";
    static constexpr int NumeroRegras = 123;
};

using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;

// Names the typed tests by the stack's document element.
class NomesDasPilhas {
public:
    template <class P>
    static std::string GetName(int) {
        // Raiz gives distinct names made of letters only. Sigla would not do, since its hyphen has
        // a meaning of its own in GoogleTest filters. The index is not needed and stays unnamed.
        return P::Raiz;
    }
};

// A test over the three stacks, skipped where the stack's official schema package is missing.
template <class P>
class TestePilha : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so a missing package
    // shows as skipped and not as failed. A derived fixture with its own SetUp has to call this
    // one to keep that.
    void SetUp() override {
        if (P::SemEsquemas()) GTEST_SKIP() << "The official schema package of the " << P::Sigla << " is missing.";
    }
};

}  // namespace pilhas_teste
