/*
 * Pins the XML that TAdmCSCNFCe writes to list, create and revoke codes, the alerts for values of
 * the wrong size, and the file name. Pedido builds the part common to all requests; a test then
 * sets the identifier and the code where it needs them, runs GerarXML and reads the text and the
 * alerts from Gerador. GerarXML returns false when there are alerts, and the text is written all
 * the same.
 */
#include "fiscal/nfe/pcnAdmCSCNFCe.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/DateTime.h"

namespace pcn_adm_cscnfce_test {
using namespace nfe;

namespace {

const std::string Raiz = "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">";
const std::string Cabecalho = "<tpAmb>2</tpAmb><indOp>1</indOp><raizCNPJ>12345678</raizCNPJ>";
const std::string Codigo = "A1b2C3d4E5f6G7h8";

TAdmCSCNFCe Pedido(TpcnIndOperacao Operacao) {
    TAdmCSCNFCe Adm;
    Adm.Versao = "1.00";
    Adm.tpAmb = taHomologacao;
    Adm.indOP = Operacao;
    Adm.raizCNPJ = "12345678";
    return Adm;
}

TEST(TAdmCSCNFCe, WritesEachOperationAndTheCodeOnlyToRevoke) {
    struct Caso {
        const char* Nome;
        TpcnIndOperacao Operacao;
        std::string Xml;
    };
    const Caso Casos[] = {
        {"list", ioConsultaCSC, Raiz + Cabecalho + "</admCscNFCe>"},
        {"new", ioNovoCSC, Raiz + "<tpAmb>2</tpAmb><indOp>2</indOp><raizCNPJ>12345678</raizCNPJ></admCscNFCe>"},
        {"revoke", ioRevogaCSC,
         Raiz +
             "<tpAmb>2</tpAmb><indOp>3</indOp><raizCNPJ>12345678</raizCNPJ><dadosCsc><idCsc>000002</idCsc>"
             "<codigoCsc>" +
             Codigo + "</codigoCsc></dadosCsc></admCscNFCe>"},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TAdmCSCNFCe Adm = Pedido(c.Operacao);
        // Both are set for each operation, so their absence from the list and new requests is
        // decided by indOP. The identifier is padded to six digits: 2 is written as "000002".
        Adm.idCsc = 2;
        Adm.codigoCsc = Codigo;
        EXPECT_TRUE(Adm.GerarXML()) << Adm.Gerador.ListaDeAlertas.Text();
        EXPECT_EQ(Adm.Gerador.ArquivoFormatoXML, c.Xml);
    }
}

TEST(TAdmCSCNFCe, ACodeOfAnotherSizeIsAlertedWithoutQuotingIt) {
    const std::string Prefixo = "TAG:" + Raiz + "<dadosCsc> ID:AP08/codigoCsc(Código do CSC) - ";
    struct Caso {
        const char* Nome;
        std::string Codigo;
        std::string Alerta;
    };
    // Codigo has 16 characters, the accepted size: one more and one fewer get a message each, and
    // an empty code a third.
    const Caso Casos[] = {
        {"17 characters", Codigo + "Z", Prefixo + "Tamanho maior que o máximo permitido."},
        {"15 characters", Codigo.substr(0, 15), Prefixo + "Tamanho menor que o mínimo permitido."},
        {"empty", "", Prefixo + "Nenhum valor informado."},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TAdmCSCNFCe Adm = Pedido(ioRevogaCSC);
        Adm.idCsc = 2;
        Adm.codigoCsc = c.Codigo;
        EXPECT_FALSE(Adm.GerarXML());
        ASSERT_EQ(Adm.Gerador.ListaDeAlertas.Count(), 1);
        EXPECT_EQ(Adm.Gerador.ListaDeAlertas[0], c.Alerta);
        // Not even a part of the secret reaches an alert.
        for (size_t i = 0; i + 4 <= c.Codigo.size(); ++i)
            EXPECT_EQ(Adm.Gerador.ListaDeAlertas.Text().find(c.Codigo.substr(i, 4)), std::string::npos);
        // The wrong code still stands in the text exactly as given, and an empty one becomes an
        // empty element.
        EXPECT_NE(Adm.Gerador.ArquivoFormatoXML.find(c.Codigo.empty() ? "<codigoCsc/>"
                                                                      : "<codigoCsc>" + c.Codigo + "</codigoCsc>"),
                  std::string::npos);

        // Corrected, the same request passes: the alerts of the earlier run are gone.
        Adm.codigoCsc = Codigo;
        EXPECT_TRUE(Adm.GerarXML()) << Adm.Gerador.ListaDeAlertas.Text();
    }
}

TEST(TAdmCSCNFCe, OtherSizesAreAlertedByTheWriter) {
    TAdmCSCNFCe Adm = Pedido(ioRevogaCSC);
    Adm.raizCNPJ = "1234567";
    Adm.idCsc = 1234567;  // never cut into another code's identifier
    Adm.codigoCsc = Codigo;
    EXPECT_FALSE(Adm.GerarXML());
    // One alert for each wrong field, in the order of writing: seven digits where eight pass, then
    // seven where six are the width.
    EXPECT_EQ(Adm.Gerador.ListaDeAlertas.Count(), 2);
    EXPECT_NE(Adm.Gerador.ListaDeAlertas[0].find("ID:AP05/raizCNPJ(Raiz do CNPJ) - Tamanho menor"), std::string::npos);
    EXPECT_NE(Adm.Gerador.ListaDeAlertas[1].find("ID:AP07/idCsc(Identificador do CSC) - Tamanho maior"),
              std::string::npos);
    EXPECT_NE(Adm.Gerador.ArquivoFormatoXML.find("<idCsc>1234567</idCsc>"), std::string::npos);
}

TEST(TAdmCSCNFCe, TheFileIsNamedAfterTheClock) {
    // The replaced clock serves more than this object, so it is put back right after the name is
    // taken and later tests are not left with a frozen time. The name is that instant run
    // together, 10:00:00 on 10 March 2024 giving 20240310100000, plus a fixed ending.
    DefinirRelogio([] { return EncodeDateTime(2024, 3, 10, 10, 0, 0); });
    const std::string Nome = Pedido(ioConsultaCSC).ObterNomeArquivo();
    DefinirRelogio({});
    EXPECT_EQ(Nome, "20240310100000-ped-csc.xml");
}

}  // namespace

}  // namespace pcn_adm_cscnfce_test
