// Whole documents of the CT-e writer against the official schema package: a CT-e (model 57) of each modal, a
// CT-e OS (67) by road and a GTV-e (64), each with its signature block, validated against the document schema,
// and the content of each infModal against its modal schema.
//
// The signature block carries the test certificate (a1.pfx) with placeholder digest and signature values of
// the right shape: the schema checks the block's form, not its cryptography. Signing for real belongs to the
// signing facade's XML back-end.
#include <gtest/gtest.h>

#include <string>

#include "CTeFixture.h"
#include "CTeFixtureModais.h"
#include "TestCertificates.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/Codificacao.h"

using namespace cte;
using namespace cte_teste;

namespace {

// The Base64 DER of the test certificate, read once through the signing facade.
const std::string& CertificadoTesteBase64() {
    static const std::string certificado = [] {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
        ssl.SetSenha(SenhaCertificadoTeste);
        ssl.CarregarCertificado();
        return ssl.DadosCertificado().DERBase64;
    }();
    return certificado;
}

// Fills the signature block: the certificate for real, a SHA-1-sized digest and a 2048-bit-sized signature.
void Assinar(TCTe& CTe) {
    CTe.signature.DigestValue = CodificarBase64(std::string(20, '\x5a'));
    CTe.signature.SignatureValue = CodificarBase64(std::string(256, '\x3c'));
    CTe.signature.X509Certificate = CertificadoTesteBase64();
}

struct Documento {
    const char* Nome;
    int Modelo;
    TpcteModal Modal;
    const char* Schema;
    const char* Raiz;
    const char* SchemaModal;  // null: no modal block
    const char* GrupoModal;
};

const Documento Fixtures[] = {
    {"CT-e road", 57, mdRodoviario, "cte_v3.00.xsd", "CTe", "cteModalRodoviario_v3.00.xsd", "rodo"},
    {"CT-e air", 57, mdAereo, "cte_v3.00.xsd", "CTe", "cteModalAereo_v3.00.xsd", "aereo"},
    {"CT-e water", 57, mdAquaviario, "cte_v3.00.xsd", "CTe", "cteModalAquaviario_v3.00.xsd", "aquav"},
    {"CT-e rail", 57, mdFerroviario, "cte_v3.00.xsd", "CTe", "cteModalFerroviario_v3.00.xsd", "ferrov"},
    {"CT-e pipeline", 57, mdDutoviario, "cte_v3.00.xsd", "CTe", "cteModalDutoviario_v3.00.xsd", "duto"},
    {"CT-e multimodal", 57, mdMultimodal, "cte_v3.00.xsd", "CTe", "cteMultiModal_v3.00.xsd", "multimodal"},
    {"CT-e OS road", 67, mdRodoviario, "cteOS_v3.00.xsd", "CTeOS", "cteModalRodoviarioOS_v3.00.xsd", "rodoOS"},
    {"GTV-e", 64, mdRodoviario, "GTVe_v3.00.xsd", "GTVe", nullptr, nullptr},
};

class CTeWSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty())
            GTEST_SKIP() << "The official CT-e schema package (PL_CTe_300a_NT2022.001) is not in "
                         << CaminhoSchemasCTe() << "; the schema tests need it.";
    }

    FusoHorarioFixo fuso;

    // The fixture's document of the row, written with its signature block; the writer's alerts in Alertas.
    std::string Escrever(const Documento& D, TCTe& CTe, std::string& Alertas) {
        PreencherCTe(CTe, D.Modelo, 3.0);
        if (D.Modelo != 64) PreencherModal(CTe, D.Modal);
        // The GTV-e layout has no tax regime for its issuer.
        if (D.Modelo == 64) CTe.emit.CRT = crtNenhum;
        Assinar(CTe);
        TCTeW W(CTe);
        W.GerarXml();
        Alertas = W.Gerador.ListaDeAlertas.Text();
        return W.Gerador.ArquivoFormatoXML;
    }
};

}  // namespace

TEST_F(CTeWSchemaTest, EveryFixtureValidatesWholeAndInItsModal) {
    for (const Documento& d : Fixtures) {
        SCOPED_TRACE(d.Nome);
        TCTe CTe;
        std::string alertas;
        const std::string xml = Escrever(d, CTe, alertas);
        EXPECT_EQ(alertas, "");

        std::string erro;
        DocumentoXml doc = LerXml(xml, &erro);
        ASSERT_TRUE(doc) << erro;
        EXPECT_EQ(Filhos(doc.get(), std::string("/c:") + d.Raiz), std::string("infCte Signature"));
        EXPECT_EQ(ErrosDeSchemaCTe(doc.get(), d.Schema), "") << xml;

        if (!d.SchemaModal) {
            EXPECT_EQ(Contar(doc.get(), "//c:infModal"), 0);
            continue;
        }
        EXPECT_EQ(Valor(doc.get(), "//c:infCTeNorm/c:infModal/@versaoModal"), "3.00");
        EXPECT_EQ(Filhos(doc.get(), "//c:infModal"), d.GrupoModal);
        xmlNode* modal = PrimeiroNo(doc.get(), std::string("//c:infModal/c:") + d.GrupoModal);
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(ErrosDeSchemaCTe(doc.get(), d.SchemaModal, modal), "") << xml;
    }
}

TEST_F(CTeWSchemaTest, ABrokenFixtureFailsWithAReadableMessage) {
    TCTe CTe;
    std::string alertas;
    Escrever(Fixtures[0], CTe, alertas);

    // The writer alerts and writes all the same; the schema names the element and the rule it breaks.
    CTe.ide.natOp.clear();
    CTe.infCTeNorm.rodo.RNTRC = "1234567";
    TCTeW W(CTe);
    EXPECT_FALSE(W.GerarXml());
    DocumentoXml doc = LerXml(W.Gerador.ArquivoFormatoXML);
    ASSERT_TRUE(doc);

    const std::string erros = ErrosDeSchemaCTe(doc.get(), "cte_v3.00.xsd");
    EXPECT_EQ(erros.rfind("line ", 0), 0u) << erros;
    EXPECT_NE(erros.find("Element '{http://www.portalfiscal.inf.br/cte}natOp'"), std::string::npos) << erros;
    EXPECT_NE(erros.find("minimum length of '1'"), std::string::npos) << erros;

    const std::string errosModal =
        ErrosDeSchemaCTe(doc.get(), "cteModalRodoviario_v3.00.xsd", PrimeiroNo(doc.get(), "//c:infModal/c:rodo"));
    EXPECT_NE(errosModal.find("Element '{http://www.portalfiscal.inf.br/cte}RNTRC'"), std::string::npos) << errosModal;
    EXPECT_NE(errosModal.find("'1234567'"), std::string::npos) << errosModal;

    // A modal group is no document: against the CT-e schema it is refused.
    const std::string errado = ErrosDeSchemaCTe(doc.get(), "cte_v3.00.xsd", PrimeiroNo(doc.get(), "//c:rodo"));
    EXPECT_NE(errado.find("No matching global declaration available for the validation root"), std::string::npos)
        << errado;
}

TEST_F(CTeWSchemaTest, UnsignedDocumentIsRefusedForItsMissingSignature) {
    // Without the signed values the block is left out, and the document schema asks for it.
    TCTe CTe;
    std::string alertas;
    Escrever(Fixtures[0], CTe, alertas);
    CTe.signature.Clear();
    TCTeW W(CTe);
    W.GerarXml();
    DocumentoXml doc = LerXml(W.Gerador.ArquivoFormatoXML);
    EXPECT_EQ(Filhos(doc.get(), "/c:CTe"), "infCte");
    const std::string erros = ErrosDeSchemaCTe(doc.get(), "cte_v3.00.xsd");
    EXPECT_NE(erros.find("Missing child element(s)"), std::string::npos) << erros;
    EXPECT_NE(erros.find("{http://www.w3.org/2000/09/xmldsig#}Signature"), std::string::npos) << erros;
}
