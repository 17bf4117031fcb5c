// The payment integrator's messages: the VFP-e requests as written, the sale total's two forms, and the replies
// read back.

#include "fiscal/nfe/integrador/pcnVFPe.h"

#include <gtest/gtest.h>

#include <string>

using namespace nfe;

namespace {

// Expected text of one parameter. The value goes in unescaped, so this fits only values without
// XML special characters.
std::string Parametro(const std::string& Nome, const std::string& Valor) {
    return "<Parametro><Nome>" + Nome + "</Nome><Valor>" + Valor + "</Valor></Parametro>";
}

}  // namespace

// The whole text is compared, so the order of the parameters counts too. The key stands apart in
// the constructor's own list, and the eleven others follow in the method's list. Numbers are
// checked as written: the amount 45.6 as "45.60", the integers 3 and 12 without padding.
TEST(VFPe, StatusPaymentRequestHasTheFrameTheKeyAndElevenParameters) {
    TStatusPagamento status;
    status.Identificador = 4711;
    status.ChaveAcessoValidador = "CHAVE-1";
    status.CodigoAutorizacao = "AUT99";
    status.Bin = "654987";
    status.DonoCartao = "MARIA TESTE";
    status.DataExpiracao = "0931";
    status.InstituicaoFinanceira = "Banco Teste";
    status.Parcelas = 3;
    status.CodigoPagamento = "PG1";
    status.ValorPagamento = 45.6;
    status.IDFila = 12;
    status.Tipo = "1";
    status.UltimosQuatroDigitos = 8642;

    EXPECT_EQ(status.AsXMLString(),
              "<Integrador><Identificador><Valor>4711</Valor></Identificador><Componente Nome=\"VFP-e\">"
              "<Metodo Nome=\"EnviarStatusPagamento\"><Construtor><Parametros>" +
                  Parametro("chaveAcessoValidador", "CHAVE-1") + "</Parametros></Construtor><Parametros>" +
                  Parametro("CodigoAutorizacao", "AUT99") + Parametro("Bin", "654987") +
                  Parametro("DonoCartao", "MARIA TESTE") + Parametro("DataExpiracao", "0931") +
                  Parametro("InstituicaoFinanceira", "Banco Teste") + Parametro("Parcelas", "3") +
                  Parametro("CodigoPagamento", "PG1") + Parametro("ValorPagamento", "45.60") +
                  Parametro("idFila", "12") + Parametro("Tipo", "1") + Parametro("UltimosQuatroDigitos", "8642") +
                  "</Parametros></Metodo></Componente></Integrador>");
}

// The validator key decides how the total 12.5 is written: an ordinary key gives "12.50",
// ChaveValidadorTeste gives "12,5", with a comma and no padding zero.
TEST(VFPe, SaleTotalHasTwoDecimalsExceptForTheTestValidator) {
    const struct {
        const char* chave;
        const char* valor;
    } casos[] = {
        {"CHAVE-1", "12.50"},
        {ChaveValidadorTeste, "12,5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        TEnviarPagamento pagamento;
        pagamento.ChaveAcessoValidador = c.chave;
        pagamento.ValorTotalVenda = 12.5;
        // A second amount, to show that the key changes the sale total alone: this one reads
        // "1.00" under both keys.
        pagamento.IcmsBase = 1;
        const std::string xml = pagamento.AsXMLString();
        EXPECT_NE(xml.find(Parametro("ValorTotalVenda", c.valor)), std::string::npos) << xml;
        // One joined fragment checks that the three parameters stand next to each other in this
        // order. The last was never set by the test, so "false" is its default.
        EXPECT_NE(xml.find(Parametro("IcmsBase", "1.00") + Parametro("ValorTotalVenda", c.valor) +
                           Parametro("HabilitarMultiplosPagamentos", "false")),
                  std::string::npos)
            << xml;
    }
}

TEST(VFPe, PaymentRequestIsReadBackFromItsNamedElements) {
    TEnviarPagamento pagamento;
    pagamento.CodigoMoeda = "BRL";
    // The values come from elements named after the fields, not from the name and value pairs that
    // AsXMLString writes, so this is no round trip of the written request.
    pagamento.SetAsXMLString(
        "<x><identificador>42</identificador><chaveAcessoValidador>K</chaveAcessoValidador>"
        "<chaveRequisicao>R</chaveRequisicao><Estabelecimento>E</Estabelecimento><CNPJ>123</CNPJ>"
        "<SerialPOS>S</SerialPOS><IcmsBase>1.25</IcmsBase><ValorTotalVenda>9.90</ValorTotalVenda></x>");
    EXPECT_EQ(pagamento.Identificador, 42);
    EXPECT_EQ(pagamento.ChaveAcessoValidador, "K");
    EXPECT_EQ(pagamento.ChaveRequisicao, "R");
    EXPECT_EQ(pagamento.Estabelecimento, "E");
    EXPECT_EQ(pagamento.CNPJ, "123");
    EXPECT_EQ(pagamento.SerialPOS, "S");
    EXPECT_DOUBLE_EQ(pagamento.IcmsBase, 1.25);
    EXPECT_DOUBLE_EQ(pagamento.ValorTotalVenda, 9.9);
    EXPECT_EQ(pagamento.CodigoMoeda, "BRL");  // not cleared
}

// Without a frame there is no session or code to read, so Identificador is 0 and Codigo empty, and
// the text itself becomes Retorno. With a frame, 77 and "AP" come from its head and Retorno from
// the retorno element.
TEST(VFPe, StatusRepliesBareOrFramed) {
    const struct {
        const char* caso;
        std::string texto;
        std::string retorno;
        int identificador;
        std::string codigo;
    } casos[] = {
        {"a bare text goes whole into Retorno", "OK", "OK", 0, ""},
        {"a framed reply gives its retorno and head",
         "<Integrador><Identificador><Valor>77</Valor></Identificador><IntegradorResposta><Codigo>AP</Codigo>"
         "<Valor>ok</Valor></IntegradorResposta><Resposta><retorno>Pago</retorno></Resposta></Integrador>",
         "Pago", 77, "AP"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TRespostaStatusPagamento resposta;
        resposta.SetXML(c.texto);
        EXPECT_EQ(resposta.Retorno, c.retorno);
        EXPECT_EQ(resposta.IntegradorResposta.Identificador, c.identificador);
        EXPECT_EQ(resposta.IntegradorResposta.Codigo, c.codigo);
        // The text is kept as received in both cases: XML() returns the input, not a form rebuilt
        // from the fields.
        EXPECT_EQ(resposta.XML(), c.texto);
    }
}

// Element names arrive in capitals, in lower case and mixed, and still reach their fields.
TEST(VFPe, ValidatorStatusReplyIsReadByFieldNamesWithoutCase) {
    TRespostaVerificarStatusValidador resposta;
    resposta.SetXML(
        "<Integrador><Identificador><Valor>5</Valor></Identificador><Resposta><CODIGOAUTORIZACAO>A1"
        "</CODIGOAUTORIZACAO><bin>654987</bin><Parcelas>2</Parcelas><ValorPagamento>10.50</ValorPagamento>"
        "<IdFila>9</IdFila><retorno>ok</retorno></Resposta></Integrador>");
    EXPECT_EQ(resposta.CodigoAutorizacao, "A1");
    EXPECT_EQ(resposta.Bin, "654987");
    EXPECT_EQ(resposta.Parcelas, 2);
    EXPECT_DOUBLE_EQ(resposta.ValorPagamento, 10.5);
    EXPECT_EQ(resposta.IDFila, 9);
    EXPECT_EQ(resposta.Retorno, "ok");
    // The reply has no such element, which leaves the field empty and is no error.
    EXPECT_EQ(resposta.DonoCartao, "");
    EXPECT_EQ(resposta.IntegradorResposta.Identificador, 5);
}
