// A signed CT-e with markup added where the signature does not look (comments, processing instructions, a
// document type declaration): the signature still verifies, so the reader must read exactly what was signed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CTeFixture.h"
#include "TestCertificates.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/ROZuDFeSSL.h"

using namespace cte;
using namespace cte_teste;

namespace {

// A fake issuing group: another number, value and issuer, under an Id of its own.
const std::string InfCteFalso =
    "<infCte versao='3.00' Id='CTe35230311222333000181570010000099991102030409'><ide><nCT>9999</nCT></ide>"
    "<emit><xNome>EMITENTE FALSO</xNome></emit><vPrest><vTPrest>999999.99</vTPrest></vPrest></infCte>";

// Puts Trecho right before the first place where Antes occurs. Texto is a copy, so the signed text
// of the fixture stays intact for the next case. A mark that is missing throws, because an
// unaltered text would make the case pass without testing anything.
std::string Inserir(std::string Texto, const std::string& Antes, const std::string& Trecho) {
    const size_t p = Texto.find(Antes);
    if (p == std::string::npos) throw std::logic_error("marca ausente: " + Antes);
    return Texto.insert(p, Trecho);
}

// Like Inserir, but Trecho goes right after the mark, which lets a case split a text: the mark
// "<xNome>TRANSP" gives "TRANSP<!--x-->ORTADORA" inside the one element.
std::string Depois(std::string Texto, const std::string& Marca, const std::string& Trecho) {
    const size_t p = Texto.find(Marca);
    if (p == std::string::npos) throw std::logic_error("marca ausente: " + Marca);
    return Texto.insert(p + Marca.size(), Trecho);
}

struct Caso {
    const char* nome;
    std::function<std::string(const std::string&)> alterar;
};

const Caso Casos[] = {
    {"value commented out inside vPrest",
     [](const std::string& x) { return Depois(x, "<vPrest>", "<!--<vTPrest>999999.99</vTPrest>-->"); }},
    {"issuer name in a comment inside emit",
     [](const std::string& x) { return Depois(x, "<emit>", "<!--<xNome>EMITENTE FALSO</xNome>-->"); }},
    {"comment inside the name's text", [](const std::string& x) { return Depois(x, "<xNome>TRANSP", "<!--x-->"); }},
    {"whole infCte in a comment before the real one",
     [](const std::string& x) { return Inserir(x, "<infCte ", "<!--" + InfCteFalso + "-->"); }},
    {"infCte in a processing instruction before the root",
     [](const std::string& x) { return Inserir(x, "<CTe ", "<?falso " + InfCteFalso + "?>"); }},
    {"infCte in the entity of a document type declaration",
     [](const std::string& x) {
         // The entity's value stands between double quotes, which works because InfCteFalso quotes
         // its own attributes with single ones.
         return Inserir(x, "<CTe ", "<!DOCTYPE CTe [<!ENTITY falso \"" + InfCteFalso + "\">]>");
     }},
};

class CTeAssinadoComentado : public ::testing::Test {
protected:
    void SetUp() override {
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
        ssl.SetSenha(SenhaCertificadoTeste);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        PreencherCTe(origem, 57, 3.0);
        TCTeW W(origem);
        W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
        W.GerarXml();
        // The CT-e is signed before any markup is added, so each case alters a text whose
        // signature already exists.
        assinado = ssl.Assinar(W.Gerador.ArquivoFormatoXML, "CTe", "infCte");
    }

    TDFeSSL ssl;
    TCTe origem;
    std::string assinado;
};

}  // namespace

TEST_F(CTeAssinadoComentado, ReadsTheSignedValuesNeverTheAddedOnes) {
    ASSERT_NE(assinado.find("<SignatureValue>"), std::string::npos);
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.nome);
        const std::string xml = c.alterar(assinado);
        ASSERT_NE(xml, assinado);
        std::string erro;
        // The signature must hold on the altered text first; otherwise the values below would not
        // be the signed ones and the comparison would prove nothing.
        EXPECT_TRUE(ssl.VerificarAssinatura(xml, erro, "infCte")) << erro;

        TCTe lido;
        TCTeR R(lido);
        R.Leitor.Arquivo = xml;
        ASSERT_TRUE(R.LerXml());
        EXPECT_EQ(lido.infCTe.Id, origem.infCTe.Id);
        // The decoys carry 9999, 999999.99 and EMITENTE FALSO, so a reader that took a value from
        // a comment, the processing instruction or the entity would miss 1234, 1500 or the real
        // name.
        EXPECT_EQ(lido.ide.nCT, 1234);
        EXPECT_DOUBLE_EQ(lido.vPrest.vTPrest, 1500);
        EXPECT_EQ(lido.emit.xNome, "TRANSPORTADORA TALVI LTDA");
    }
}
