// What the CT-e, NF-e and MDF-e documents do alike when signed: the signature and QR code kept in the model,
// where the signed file goes, the certificate's company, and the signature check of a changed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssinadorTeste.h"
#include "PilhasDocumentos.h"
#include "TestMensagem.h"
#include "XmlTeste.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace assinatura_documentos_test {
using namespace pilhas_teste;

namespace {

constexpr const char* CRLF = "\r\n";

template <class P>
class AssinaturaDocumentos : public TestePilha<P> {};
TYPED_TEST_SUITE(AssinaturaDocumentos, Pilhas, NomesDasPilhas);

// A document of the stack signed with the test certificate and authorized, as the authority returns it: the
// processed file whose protocol carries its key, a number and the digest of its signature.
template <class P>
std::string Autorizado(typename P::Teste& T) {
    auto& doc = P::Novo(T, 1);
    doc.Assinar();
    auto& protocolo = P::Proc(doc);
    protocolo.*P::ChaveDoProtocolo = doc.NumID();
    protocolo.dhRecbto = EncodeDateTime(2024, 3, 9, 10, 0, 0);
    protocolo.nProt = "135240000000123";
    protocolo.digVal = P::Assinatura(doc).DigestValue;
    protocolo.cStat = 100;
    protocolo.xMotivo = "Autorizado o uso";
    return doc.GerarXML();
}

// The signed text is the original one, verifies and validates; its signature values, and the QR code made from
// the key after signing, stay in the model and in the text, the signature after the supplement.
TYPED_TEST(AssinaturaDocumentos, TheSignatureAndTheQRCodeStayInTheModelAndTheTextVerifies) {
    using P = TypeParam;
    typename P::TesteQRCode t;
    auto& doc = P::Novo(t, 1);
    doc.Assinar();

    const std::string xml = doc.XMLAssinado();
    EXPECT_EQ(xml, doc.XMLOriginal());
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + std::string(P::Raiz) + " ", 0), 0u)
        << xml.substr(0, 80);
    EXPECT_TRUE(Xmlsec1Aceita(xml, t.Pasta, P::ElementoAssinado));
    const std::string suplemento = "</" + std::string(P::Suplemento) + ">";
    EXPECT_EQ(TextoEntreMarcas(xml, suplemento, "</" + std::string(P::Raiz) + ">").find("<Signature"), 0u);
    EXPECT_NE(xml.find("<xNome>" + P::Emitente(doc) + "</xNome>"), std::string::npos);
    EXPECT_EQ(doc.NumID().size(), 44u);

    const std::string& qrCode = P::QRCode(doc);
    EXPECT_EQ(qrCode, P::QRCodeDoComponente(t.Componente, doc));
    EXPECT_NE(qrCode.find(P::ChaveNoQRCode + doc.NumID()), std::string::npos) << qrCode;
    EXPECT_NE(xml.find(P::QRCodeNoTexto(qrCode)), std::string::npos) << qrCode;
    const TSignature& assinatura = P::Assinatura(doc);
    EXPECT_EQ(assinatura.DigestValue, TextoEntreMarcas(xml, "<DigestValue>", "</DigestValue>"));
    EXPECT_EQ(assinatura.SignatureValue, TextoEntreMarcas(xml, "<SignatureValue>", "</SignatureValue>"));
    EXPECT_EQ(assinatura.URI, "#" + std::string(P::Raiz) + doc.NumID());

    EXPECT_NO_THROW(doc.Validar());
    EXPECT_TRUE(doc.VerificarAssinatura()) << doc.ErroValidacao();
}

TYPED_TEST(AssinaturaDocumentos, TheSignedFileGoesIntoTheDatedFolderOnlyWhenSavingAndNotOnlyProcessed) {
    using P = TypeParam;
    const struct {
        bool Salvar;
        bool ApenasProcessados;
        bool Gravado;
    } casos[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "Salvar " << c.Salvar << ", only processed " << c.ApenasProcessados);
        typename P::Teste t;
        t.Config().Arquivos().Salvar = c.Salvar;
        P::SalvarApenasProcessados(t, c.ApenasProcessados);
        P::SalvarPorEmissao(t);
        t.Config().Arquivos().SetSepararPorMes(true);
        auto& doc = P::Novo(t, 1);
        doc.Assinar();

        const std::vector<std::string> esperados =
            c.Gravado ? std::vector<std::string>{t.Pasta + P::PastaDoMes + doc.NumID() + P::Sufixo + ".xml"}
                      : std::vector<std::string>{};
        EXPECT_EQ(ArquivosAbaixo(t.Pasta + P::PastaDocumentos), esperados);
        EXPECT_EQ(doc.NomeArq, "");
        if (c.Gravado) {
            EXPECT_EQ(LerArquivoBytes(esperados[0]), doc.XMLAssinado());
        }
    }
}

TYPED_TEST(AssinaturaDocumentos, AnIssuerOfAnotherCompanyIsRefusedUnlessAHookSigns) {
    using P = TypeParam;
    typename P::Teste t;
    t.Config().Arquivos().Salvar = true;
    auto& doc = P::Novo(t, 1);
    P::CNPJEmitente(doc) = "11222333000181";
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { doc.Assinar(); }),
              "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    EXPECT_EQ(doc.XMLOriginal(), "");
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + P::PastaDocumentos), std::vector<std::string>{});
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + "/docs"), std::vector<std::string>{});

    // A hook that leaves the text alone lets the facade sign it, without the company check.
    int chamadas = 0;
    t.Componente.SetOnAntesDeAssinar([&](std::string&, const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&) { ++chamadas; });
    EXPECT_NO_THROW(doc.Assinar());
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(XMLPossuiAssinatura(doc.XMLAssinado()));
}

TYPED_TEST(AssinaturaDocumentos, VerificarAssinaturaReportsAChangeInsideTheSignedGroupWithoutRaising) {
    using P = TypeParam;
    typename P::Teste t;
    auto& lista = P::Lista(t.Componente);
    auto& doc = P::Novo(t, 1);
    doc.Assinar();
    std::string erros;
    EXPECT_TRUE(lista.VerificarAssinatura(erros));
    EXPECT_EQ(erros, "");

    // One letter of the issuer's name changed.
    std::string alterado = doc.XMLAssinado();
    const size_t p = alterado.find("<xNome>" + P::Emitente(doc));
    ASSERT_NE(p, std::string::npos);
    alterado[p + 8] = alterado[p + 8] == 'X' ? 'Y' : 'X';
    doc.SetXMLOriginal(alterado);
    ASSERT_EQ(doc.XMLAssinado(), alterado);

    bool valida = true;
    EXPECT_NO_THROW(valida = doc.VerificarAssinatura());
    EXPECT_FALSE(valida);
    const std::string inicio = P::FalhaDeAssinatura + std::to_string(P::Numero(doc)) + CRLF;
    EXPECT_EQ(doc.ErroValidacao().rfind(inicio, 0), 0u) << doc.ErroValidacao();
    EXPECT_GT(doc.ErroValidacao().size(), inicio.size());

    EXPECT_FALSE(lista.VerificarAssinatura(erros));
    EXPECT_EQ(erros, doc.ErroValidacao() + CRLF);

    lista.Clear();
    EXPECT_FALSE(lista.VerificarAssinatura(erros));
    EXPECT_EQ(erros, P::NenhumCarregado);
}

// Checking never signs: a document generated or read without a signature is reported as unsigned, and stays so.
TYPED_TEST(AssinaturaDocumentos, AnUnsignedDocumentIsReportedUnsignedWithoutSigning) {
    using P = TypeParam;
    typename P::Teste t;
    auto& doc = P::Novo(t, 1);
    doc.GerarXML();
    EXPECT_FALSE(doc.VerificarAssinatura());
    EXPECT_EQ(doc.ErroValidacao(),
              P::FalhaDeAssinatura + std::to_string(P::Numero(doc)) + CRLF + std::string(DocumentoNaoAssinado));
    EXPECT_FALSE(XMLPossuiAssinatura(doc.XMLOriginal()));

    auto& lista = P::Lista(t.Componente);
    const std::string texto = doc.XMLOriginal();
    lista.Clear();
    ASSERT_TRUE(lista.LoadFromString(texto));
    EXPECT_FALSE(lista.Items(0).VerificarAssinatura());
    EXPECT_TRUE(lista.Items(0).ErroValidacao().ends_with(DocumentoNaoAssinado)) << lista.Items(0).ErroValidacao();
    // A file from outside without a signature claims no authorship: loading it checks nothing.
    EXPECT_NO_THROW(ConferirAssinaturasCarregadas(lista));
}

// A signed file from outside is checked when loaded: a change inside the signed group is refused with the check's
// text, whatever comment or prefix hides the signature.
TYPED_TEST(AssinaturaDocumentos, ASignedFileLoadedFromOutsideHasItsSignatureChecked) {
    using P = TypeParam;
    typename P::Teste t;
    auto& doc = P::Novo(t, 1);
    doc.Assinar();
    const std::string assinado = doc.XMLAssinado();
    const std::string inicio = P::FalhaDeAssinatura + std::to_string(P::Numero(doc)) + CRLF;
    const std::string emitente = "<xNome>" + P::Emitente(doc);
    auto& lista = P::Lista(t.Componente);
    lista.Clear();  // doc goes with it
    ASSERT_TRUE(lista.LoadFromString(assinado));
    EXPECT_NO_THROW(ConferirAssinaturasCarregadas(lista));

    std::string alterado = assinado;
    const size_t p = alterado.find(emitente);
    ASSERT_NE(p, std::string::npos);
    alterado[p + 8] = alterado[p + 8] == 'X' ? 'Y' : 'X';
    lista.Clear();
    ASSERT_TRUE(lista.LoadFromString(alterado));
    const std::string mensagem = MensagemDe<EROZuException>([&] { ConferirAssinaturasCarregadas(lista); });
    EXPECT_TRUE(mensagem.starts_with(inicio)) << mensagem;

    EXPECT_TRUE(DocumentoComAssinatura("<a><ds:Signature xmlns:ds=\"x\"/></a>"));
    EXPECT_FALSE(DocumentoComAssinatura("<a><!--<Signature/>--><![CDATA[<Signature/>]]><SignatureValue/></a>"));
}

// A processed document whose signature was taken out, its issuer renamed, still carries the authority's protocol:
// loading refuses it, saying so in one line with single blanks, whether the wrapper is there or only the protocol
// inside the document. The same document bare, without the authority's marks, claims nothing and loads.
TYPED_TEST(AssinaturaDocumentos, AProcessedDocumentWithoutItsSignatureIsRefusedOnLoad) {
    using P = TypeParam;
    typename P::Teste t;
    const std::string forjado = SemAssinaturaComOutroEmitente(P::Processado());
    const std::string documento = ElementoComNamespace(forjado, P::Raiz);
    ASSERT_FALSE(documento.empty());
    const std::string raiz = "</" + std::string(P::Raiz) + ">";
    const std::string protocolo = TextoEntreMarcas(forjado, raiz, "</" + std::string(P::RaizProcessada) + ">");
    ASSERT_NE(protocolo.find("<infProt"), std::string::npos) << protocolo;
    const std::string recusa = P::FalhaDeAssinatura + std::to_string(P::NumeroProcessado) + " " + DocumentoNaoAssinado +
                               ProcessadoSemAssinatura;
    const struct {
        const char* nome;
        std::string xml;
        bool recusado;
    } casos[] = {
        {"the processed file", forjado, true},
        {"the protocol inside the document", StringReplace(documento, raiz, protocolo + raiz), true},
        {"the bare document", documento, false},
    };
    auto& lista = P::Lista(t.Componente);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        lista.Clear();
        ASSERT_TRUE(lista.LoadFromString(c.xml));
        ASSERT_EQ(P::Emitente(lista.Items(0)), "FAKE ISSUER LTDA");
        if (c.recusado)
            EXPECT_EQ(MensagemDe<EROZuException>([&] { ConferirAssinaturasCarregadas(lista); }), recusa);
        else
            EXPECT_NO_THROW(ConferirAssinaturasCarregadas(lista));
    }
}

// A processed document whose issuer was renamed after the authorization and whose text was signed again with
// another key carries a valid signature, but the protocol's digVal (the digest of the text the authority
// authorized) is no longer its DigestValue: loading refuses it, naming both. So it does when the authorized
// signature is kept in the file beside the new one, before it inside the document or before the document: the
// digest compared is that of the signature found valid (xmlsec1, which checks the first signature, refuses those
// two files as well). The authorized file loads, and so does the changed one whose protocol carries no digVal: there
// is nothing to hold its signature against.
TYPED_TEST(AssinaturaDocumentos, AProcessedDocumentSignedAgainAfterItsAuthorizationIsRefusedOnLoad) {
    using P = TypeParam;
    typename P::Teste t;
    const std::string autorizado = Autorizado<P>(t);
    const std::string chave = P::Lista(t.Componente).Items(0).NumID();
    const std::string emitente = P::Emitente(P::Lista(t.Componente).Items(0));
    const std::string forjado = AssinadoDeNovoComOutroEmitente(autorizado, P::Raiz, P::InfElemento);
    const std::string digVal = TextoEntreMarcas(autorizado, "<digVal>", "</digVal>");
    const std::string digestForjado = TextoEntreMarcas(forjado, "<DigestValue>", "</DigestValue>");
    ASSERT_FALSE(digVal.empty());
    ASSERT_NE(digestForjado, digVal);
    const std::string assinaturaAutorizada = TextoEntreMarcas(autorizado, "<Signature", "</Signature>", true);
    const auto comAssinaturaAutorizadaAntes = [&](const std::string& Marca) {
        std::string texto = forjado;
        return texto.insert(texto.find(Marca), assinaturaAutorizada);
    };
    const std::string recusa = "A autorização de uso do documento " + chave +
                               " pertence a outro texto: o protocolo traz o digVal " + digVal +
                               ", e a assinatura do documento, o DigestValue " + digestForjado +
                               ". O documento foi alterado depois de autorizado e não é aceito.";
    const std::string forjador = "FAKE ISSUER LTDA";
    const struct {
        const char* nome;
        std::string xml;
        std::string emitente;
        bool recusado;
        bool xmlsec1;
    } casos[] = {
        {"the authorized file", autorizado, emitente, false, true},
        {"the authorized file, its digVal broken across lines",
         StringReplace(autorizado, "<digVal>" + digVal, "<digVal>" + digVal.substr(0, 12) + "\r\n" + digVal.substr(12)),
         emitente, false, true},
        {"the file changed and signed again", forjado, forjador, true, true},
        {"the same without digVal", StringReplace(forjado, "<digVal>" + digVal + "</digVal>", ""), forjador, false,
         true},
        {"the authorized signature kept in the document", comAssinaturaAutorizadaAntes("<Signature"), forjador, true,
         false},
        {"the authorized signature kept before the document",
         comAssinaturaAutorizadaAntes("<" + std::string(P::Raiz) + " "), forjador, true, false},
    };
    auto& lista = P::Lista(t.Componente);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Xmlsec1Aceita(c.xml, t.Pasta, P::ElementoAssinado), c.xmlsec1);
        lista.Clear();
        ASSERT_TRUE(lista.LoadFromString(c.xml));
        ASSERT_EQ(P::Emitente(lista.Items(0)), c.emitente);
        EXPECT_EQ(P::Protocolo(lista.Items(0)), "135240000000123");
        if (c.recusado)
            EXPECT_EQ(MensagemDe<EROZuException>([&] { ConferirAssinaturasCarregadas(lista); }), recusa);
        else
            EXPECT_NO_THROW(ConferirAssinaturasCarregadas(lista));
    }
}

// Whether a text holds a signature or the authority's marks is found in one pass over it, whatever it repeats: a bare
// document whose issuer's name repeats the names of a signature and of a protocol after a prefix ("a:signature
// a:infprot ..."), generated at two sizes, loads as the unsigned document it is, its name read whole; with a signature
// element under a prefix after that name, the text is found signed.
TYPED_TEST(AssinaturaDocumentos, NamesOfASignatureRepeatedInATextAreNoSignatureAtAnySize) {
    using P = TypeParam;
    for (const size_t tamanho : {size_t{64} * 1024, size_t{8} * 1024 * 1024}) {
        SCOPED_TRACE(tamanho);
        std::string repeticao;
        while (repeticao.size() < tamanho) repeticao += "a:signature a:infprot ";
        typename P::Teste t;
        std::string texto = P::Novo(t, 1).GerarXML();
        texto.insert(texto.find("<xNome>") + 7, repeticao);
        auto& lista = P::Lista(t.Componente);
        lista.Clear();
        ASSERT_TRUE(lista.LoadFromString(texto));
        EXPECT_EQ(P::Emitente(lista.Items(0)).substr(0, repeticao.size()), repeticao);
        EXPECT_FALSE(DocumentoComAssinatura(texto));
        EXPECT_FALSE(DocumentoComMarcaDaAutoridade(texto));
        EXPECT_NO_THROW(ConferirAssinaturasCarregadas(lista));

        const std::string fim = "</" + std::string(P::Raiz) + ">";
        texto.insert(texto.rfind(fim), "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/>");
        EXPECT_TRUE(DocumentoComAssinatura(texto));
    }
}

// A signed document re-encoded in an 8-bit code page, its declaration naming it, loads with its signature checked,
// and every reader reads the text the check verified: the issuer's accented name comes back as signed, and the
// document written again is the signed text in UTF-8, which xmlsec1 verifies.
TYPED_TEST(AssinaturaDocumentos, ASignedDocumentInAn8BitCodePageIsReadAndWrittenAgainAsSigned) {
    using P = TypeParam;
    const std::string nome = "TRANSPORTES SÃO JOÃO AÇÚCAR LTDA";
    typename P::Teste t;
    auto& doc = P::Novo(t, 1);
    P::Emitente(doc) = nome;
    doc.Assinar();
    const std::string assinado = doc.XMLAssinado();
    ASSERT_NE(assinado.find("<xNome>" + nome + "</xNome>"), std::string::npos);
    auto& lista = P::Lista(t.Componente);
    for (const std::string codificacao : {"ISO-8859-1", "windows-1252"}) {
        SCOPED_TRACE(codificacao);
        const std::string arquivo = t.Pasta + "/recodificado.xml", regravado = t.Pasta + "/regravado.xml";
        GravarArquivoAtomico(arquivo, "<?xml version=\"1.0\" encoding=\"" + codificacao + "\"?>" +
                                          Utf8ParaAnsi(RetirarDeclaracaoXML(assinado)));
        lista.Clear();
        ASSERT_TRUE(lista.LoadFromFile(arquivo));
        EXPECT_NO_THROW(ConferirAssinaturasCarregadas(lista));
        EXPECT_EQ(P::Emitente(lista.Items(0)), nome);
        ASSERT_TRUE(lista.Items(0).GravarXML(regravado));
        EXPECT_EQ(LerArquivoBytes(regravado), assinado);
        EXPECT_TRUE(Xmlsec1Aceita(LerArquivoBytes(regravado), t.Pasta, P::ElementoAssinado));
    }
}

}  // namespace

}  // namespace assinatura_documentos_test
