/*
 * Tests for the helpers that treat fiscal XML as text: spotting a signature, building an empty
 * signature block, reading the URI to sign, hashing, and cutting one document out of its envelope.
 * A sample file read by Fixture serves the URI and extraction tests beside short literals, and
 * failures are compared by exception message. The municipality test depends on a registration
 * shared by the whole process, so a guard object registers a fake lookup and withdraws it when it
 * goes out of scope.
 */
#include "fiscal/xml/ROZuDFeUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/xml/ConsultaIBGE.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_dfe_util_test {

namespace {

// Reads in binary so that no line ending is translated. A file that can't be opened gives an empty
// string, and the failure then shows in the comparisons of the test that asked.
std::string Fixture() {
    std::ifstream f(ArquivoDadosTeste("xml/cteProc.xml"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

// The cases expect a case-insensitive look for the text "<Signature" alone. That is why
// <signatureValue/> counts, while <ds:Signature/>, whose name starts with a prefix, and the bare
// word between tags do not.
TEST(ROZuDFeUtil, XMLPossuiAssinatura) {
    struct Caso {
        const char* xml;
        bool esperado;
    } casos[] = {
        {"<CTe><Signature xmlns=\"x\"/></CTe>", true},
        {"<CTe><SIGNATURE/></CTe>", true},
        {"<a><signatureValue/></a>", true},
        {"<a><ds:Signature/></a>", false},
        {"<a>Signature</a>", false},
        {"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(XMLPossuiAssinatura(c.xml), c.esperado) << c.xml;
}

TEST(ROZuDFeUtil, ModeloAssinaturaXMLByDigest) {
    const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    // The caller passes uri with its "#" already in place, because an empty URI must come out as
    // URI="" without one, and atributos with its leading blank, because it is pasted straight
    // after the xmlns value.
    auto modelo = [&](const std::string& uri, const std::string& atributos, const std::string& assinatura,
                      const std::string& resumo, const std::string& keyInfo) {
        return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"" + atributos +
               "><SignedInfo><CanonicalizationMethod Algorithm=\"" + c14n + "\" /><SignatureMethod Algorithm=\"" +
               assinatura + "\" /><Reference URI=\"" + uri +
               "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
               "<Transform Algorithm=\"" +
               c14n + "\" /></Transforms><DigestMethod Algorithm=\"" + resumo +
               "\" /><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo>" +
               keyInfo + "</KeyInfo></Signature>";
    };
    const std::string x509 = "<X509Data><X509Certificate></X509Certificate></X509Data>";
    const std::string sha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                      dsha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
    // The MD5 row expects the SHA-1 algorithms, so that digest falls back instead of failing.
    // Without the certificate, KeyInfo stays in the block but empty.
    struct Caso {
        std::string uri;
        bool x509;
        std::string atributos;
        TSSLDgst digest;
        std::string esperado;
    } casos[] = {
        {"CTe1", true, "", dgstSHA1, modelo("#CTe1", "", sha1, dsha1, x509)},
        {"CTe1", true, "", dgstMD5, modelo("#CTe1", "", sha1, dsha1, x509)},
        {"CTe1", true, " Id=\"sig\"", dgstSHA256,
         modelo("#CTe1", " Id=\"sig\"", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                "http://www.w3.org/2001/04/xmlenc#sha256", x509)},
        {"CTe1", true, "", dgstSHA512,
         modelo("#CTe1", "", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512",
                "http://www.w3.org/2001/04/xmlenc#sha512", x509)},
        {"", false, "", dgstSHA1, modelo("", "", sha1, dsha1, "")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModeloAssinaturaXML(c.uri, c.x509, c.atributos, c.digest), c.esperado) << c.digest;

    // Spelt out in full rather than through modelo, so that a mistake in the helper can't hide the
    // same mistake in the function.
    EXPECT_EQ(ModeloAssinaturaXML("CTe1", true, "", dgstSHA1),
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
              "<Reference URI=\"#CTe1\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
              "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
              "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
              "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
}

// An empty or omitted attribute name stands for "Id". A missing element and an element without the
// attribute both give an empty string; exceptions are kept for an attribute that is found but
// lacks its opening or closing quote.
TEST(ROZuDFeUtil, ExtrairURIAssinatura) {
    const std::string cte = Fixture();
    EXPECT_EQ(ExtrairURIAssinatura(cte, "infCte", ""), "CTe35230312345678000195570010000001231818376100");
    EXPECT_EQ(ExtrairURIAssinatura(cte, "infProt", "Id"), "CTe135230000000001");
    EXPECT_EQ(ExtrairURIAssinatura(cte), "CTe35230312345678000195570010000001231818376100");
    EXPECT_EQ(ExtrairURIAssinatura(cte, "infMDFe"), "");
    EXPECT_EQ(ExtrairURIAssinatura("<a versao=\"1\"/>", "a"), "");
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([] { ExtrairURIAssinatura("<infCte Id=CTe1>", "infCte"); }),
              "Não encontrei inicio do URI: aspas inicial");
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([] { ExtrairURIAssinatura("<infCte Id=\"CTe1>", "infCte"); }),
              "Não encontrei inicio do URI: aspas final");
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([] { ExtrairURIAssinatura("Id=", ""); }),
              "Não encontrei inicio do URI: aspas inicial");
}

// The expected text is 28 Base64 characters ending in one "=", which makes 20 bytes, the size of a
// SHA-1 digest. HashCSRT then serves as the yardstick for the stream and file variants.
TEST(ROZuDFeUtil, Hashes) {
    EXPECT_EQ(HashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "41180678393592000146558900000006041028190697"),
              "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
    // Prefix followed by the Base64 of the bytes ("imagem" is aW1hZ2Vt).
    std::istringstream dados("imagem");
    dados.get();  // the stream is read from its start whatever its position
    EXPECT_EQ(HashDadosComChave(dados, "352303"), HashCSRT("352303", "aW1hZ2Vt"));

    const std::string pasta = PastaTemporariaTeste();
    // Each ofstream is a temporary that closes at the end of its statement, so the bytes are
    // written before the file is hashed. The second one leaves an empty file for the failure case.
    std::ofstream(pasta + "/foto.jpg", std::ios::binary) << "imagem";
    std::ofstream(pasta + "/vazio.jpg", std::ios::binary);
    EXPECT_EQ(HashArquivoComChave(pasta + "/foto.jpg", "352303"), HashCSRT("352303", "aW1hZ2Vt"));

    std::istringstream vazio("");
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { HashDadosComChave(vazio, "x"); }), "Dados não especificados");
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { HashArquivoComChave(pasta + "/vazio.jpg", "x"); }),
              "Dados não especificados");
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([] { HashArquivoComChave("", "x"); }), "Path Arquivo não especificados");
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { HashArquivoComChave(pasta + "/falta.jpg", "x"); }),
              "Arquivo:  " + pasta + "/falta.jpgnão encontrado");
}

TEST(ROZuDFeUtil, ExtrairDocumentoXML) {
    const std::string proc = Fixture();
    const std::string ns = "http://www.portalfiscal.inf.br/cte";
    std::string cte = ExtrairDocumentoXML(proc, "CTe", ns);
    const std::string inicio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CTe xmlns=\"" + ns + "\"><infCte";
    EXPECT_EQ(cte.substr(0, inicio.size()), inicio);
    EXPECT_EQ(cte.substr(cte.size() - 18), "</Signature></CTe>");
    EXPECT_EQ(cte.find("protCTe"), std::string::npos);

    // Names match without regard to case or prefix, and the result takes the name asked for. An
    // element that declares no namespace loses its own attributes here: <cte versao="3"> comes
    // back as <CTe xmlns="urn:x">. An XML declaration is carried over when the input has one and
    // is not added otherwise. A missing element, one without its end tag and empty input give an
    // empty string.
    struct Caso {
        const char* xml;
        const char* esperado;
    } casos[] = {
        // without a namespace declaration: content wrapped in the given namespace
        {"<cteProc><CTe><a>1</a></CTe></cteProc>", "<CTe xmlns=\"urn:x\"><a>1</a></CTe>"},
        {"<cteProc><cte versao=\"3\"><a>1</a></cte></cteProc>", "<CTe xmlns=\"urn:x\"><a>1</a></CTe>"},
        {"<?xml version=\"1.0\"?><p:cteProc><p:CTe><a>Ação</a></p:CTe></p:cteProc>",
         "<?xml version=\"1.0\"?><CTe xmlns=\"urn:x\"><a>Ação</a></CTe>"},
        {"<cteProc><MDFe/></cteProc>", ""},
        {"<cteProc><CTe xmlns=\"urn:y\"><a>1</a>", ""},
        {"", ""},
        // the namespace declared after other attributes, an end tag with blanks: cut as written
        {"<cteProc><CTe xml:space=\"preserve\"\txmlns=\"urn:y\"><a>1</a ></CTe\n></cteProc>",
         "<CTe xml:space=\"preserve\"\txmlns=\"urn:y\"><a>1</a></CTe>"},
    };
    for (const auto& c : casos) EXPECT_EQ(ExtrairDocumentoXML(c.xml, "CTe", "urn:x"), c.esperado) << c.xml;

    // For a signature check, with the xml: attributes and the namespace declarations the element inherits and the
    // processing instructions it holds, none of whose text is searched.
    const std::string processado =
        "<cteProc xml:space=\"preserve\" xml:lang=\"pt\" xmlns=\"urn:y\" xmlns:p=\"urn:p\"><CTe xml:lang=\"en\" "
        "xmlns=\"urn:y\"><a>1</a><?p </CTe>?><!-- c --></CTe></cteProc>";
    // Canonical XML takes in the namespaces and xml: attributes an element inherits, so a digest
    // over the cut element matches only if they travel with it. Here xml:space and xmlns:p come
    // from cteProc, while the CTe's own xml:lang "en" wins over the inherited "pt". The </CTe>
    // inside the processing instruction must not end the cut.
    EXPECT_EQ(
        ExtrairDocumentoXML(processado, "CTe", "urn:x", true),
        "<CTe xml:space=\"preserve\" xmlns:p=\"urn:p\" xml:lang=\"en\" xmlns=\"urn:y\"><a>1</a><?p </CTe>?></CTe>");
    EXPECT_EQ(ExtrairDocumentoXML(processado, "CTe", "urn:x"), "<CTe xml:lang=\"en\" xmlns=\"urn:y\"><a>1</a></CTe>");
    // The element that declares no namespace, cut as it stands, in the namespaces it inherits.
    EXPECT_EQ(ExtrairDocumentoXML("<p:cteProc xmlns:p=\"urn:p\" xmlns=\"urn:y\"><CTe><a>1</a></CTe></p:cteProc>", "CTe",
                                  "urn:x", true),
              "<CTe xmlns:p=\"urn:p\" xmlns=\"urn:y\"><a>1</a></CTe>");
}

namespace {

// Stands in for the registries' lookup.
class ConsultaFalsa : public IConsultaIBGE {
public:
    std::string cache;
    std::vector<TCidadeConsultaIBGE> encontradas;
    std::vector<TCidadeConsultaIBGE> todas{
        {"SP", "São Paulo", 3550308}, {"SP", "Santos", 3548500}, {"RJ", "Rio de Janeiro", 3304557}};
    std::string CacheArquivo() const override { return cache; }
    void SetCacheArquivo(const std::string& a) override { cache = a; }
    int BuscarPorCodigo(int cod) override {
        if (cod == 0) throw VIVOvOVaRuruvizir("Código do Município deve ser informado");
        encontradas.clear();
        for (const auto& c : todas)
            if (c.CodMunicipio == cod) encontradas.push_back(c);
        return static_cast<int>(encontradas.size());
    }
    // rfind at position 0 is a starts-with test that minds case and accents: "San" in SP finds
    // Santos but not São Paulo. The bool is ignored.
    int BuscarPorNome(const std::string& nome, const std::string& uf, bool) override {
        encontradas.clear();
        for (const auto& c : todas)
            if (c.UF == uf && c.Municipio.rfind(nome, 0) == 0) encontradas.push_back(c);
        return static_cast<int>(encontradas.size());
    }
    const std::vector<TCidadeConsultaIBGE>& CidadesEncontradas() const override { return encontradas; }
};

// The factory captures this, so the object must stay where it was built and must withdraw the
// registration when destroyed; otherwise a later call would write through a dangling pointer.
struct RegistroConsulta {
    // Only observes, since the unique_ptr returned by the factory owns the fake. Null until the
    // factory first runs.
    ConsultaFalsa* criada = nullptr;
    RegistroConsulta() {
        RegistrarConsultaIBGE([this] {
            auto c = std::make_unique<ConsultaFalsa>();
            criada = c.get();
            return c;
        });
    }
    ~RegistroConsulta() { RegistrarConsultaIBGE(nullptr); }
};

}  // namespace

TEST(ROZuDFeUtil, MunicipalityLookupsGoThroughTheRegisteredLookup) {
    RegistrarConsultaIBGE(nullptr);
    std::string uf = "XX";
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { MunicipioDoCodigoIBGE(3550308, uf); }),
              "Consulta de municípios do IBGE não disponível: nenhum componente registrado");

    RegistroConsulta registro;
    EXPECT_EQ(MunicipioDoCodigoIBGE(3550308, uf, "/tmp/cache"), "São Paulo");
    EXPECT_EQ(uf, "SP");
    ASSERT_NE(registro.criada, nullptr);
    EXPECT_EQ(registro.criada->cache, "/tmp/cache/ROZuIBGE.txt");

    // An unknown code is no error: the name comes back empty and the "SP" left in uf is cleared.
    // With no folder given, the cache goes to the program's folder.
    EXPECT_EQ(MunicipioDoCodigoIBGE(1234567, uf), "");
    EXPECT_EQ(uf, "");
    EXPECT_EQ(registro.criada->cache, PastaDoPrograma() + "ROZuIBGE.txt");

    EXPECT_EQ(CodigoIBGEDoMunicipio("San", "SP"), 3548500);
    EXPECT_EQ(CodigoIBGEDoMunicipio("Rio", "SP"), 0);
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { MunicipioDoCodigoIBGE(0, uf); }),
              "Código do Município deve ser informado");

    // The cache keeps its own file name when moved to another folder.
    registro.criada->cache = "/outra/cidades.json";
    // Passes only if the same fake is handed out again, since a new one would start with an empty
    // cache path.
    ObterConsultaIBGE("/tmp/x/");
    EXPECT_EQ(registro.criada->cache, "/tmp/x/cidades.json");
}

}  // namespace rozu_dfe_util_test
