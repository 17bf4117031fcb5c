/*
 * Checks how TRetAdmCSCNFCe turns a reply about CSC codes into fields and a list. Resposta wraps
 * the dadosCsc elements made by Dados in a fixed envelope, and Ler puts the text in Leitor.Arquivo
 * before LerXml parses it. The cases cover the order of the codes, the operation chosen from
 * indOp, a reader used twice and a text with another root.
 */
#include "fiscal/nfe/pcnRetAdmCSCNFCe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pcn_ret_adm_cscnfce_test {
using namespace nfe;

namespace {

std::string Resposta(const std::string& indOp, const std::string& Codigos) {
    return "<retAdmCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>" +
           indOp + "</indOp><cStat>150</cStat><xMotivo>Consulta de CSC realizada</xMotivo>" + Codigos +
           "</retAdmCscNFCe>";
}

std::string Dados(const std::string& idCsc, const std::string& Codigo) {
    return "<dadosCsc><idCsc>" + idCsc + "</idCsc><codigoCsc>" + Codigo + "</codigoCsc></dadosCsc>";
}

bool Ler(TRetAdmCSCNFCe& Leitura, const std::string& Xml) {
    Leitura.Leitor.Arquivo = Xml;
    return Leitura.LerXml();
}

TEST(TRetAdmCSCNFCe, ReadsEveryCodeInOrderAndOneEmptyEntryWhenThereIsNone) {
    using Codigos = std::vector<std::pair<int, std::string>>;
    struct Caso {
        const char* Nome;
        std::string Xml;
        TpcnIndOperacao Operacao;
        Codigos Esperados;
    };
    // A reply without dadosCsc still gives one entry, with id 0 and an empty code, so a count of 1
    // does not prove that a code arrived. An indOp of 9 matches no operation and falls back to
    // ioConsultaCSC, the value also given for 1.
    const Caso Casos[] = {
        {"two codes", Resposta("1", Dados("000001", "A1f7C8v4E5h8X5n1") + Dados("000002", "Z9a8L0h7I6t6B2d6")),
         ioConsultaCSC, Codigos{{1, "A1f7C8v4E5h8X5n1"}, {2, "Z9a8L0h7I6t6B2d6"}}},
        {"a new code", Resposta("2", Dados("000003", "Q1b1R3t2Q1t9J9m7")), ioNovoCSC, Codigos{{3, "Q1b1R3t2Q1t9J9m7"}}},
        {"none", Resposta("3", ""), ioRevogaCSC, Codigos{{0, ""}}},
        {"an unknown operation", Resposta("9", ""), ioConsultaCSC, Codigos{{0, ""}}},
    };
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TRetAdmCSCNFCe Leitura;
        ASSERT_TRUE(Ler(Leitura, c.Xml));
        EXPECT_EQ(Leitura.versao, "1.00");
        EXPECT_EQ(Leitura.tpAmb, taHomologacao);
        EXPECT_EQ(Leitura.indOP, c.Operacao);
        EXPECT_EQ(Leitura.cStat, 150);
        EXPECT_EQ(Leitura.xMotivo, "Consulta de CSC realizada");
        Codigos Lidos;
        // The ids are read as numbers: 000001 comes back as 1.
        for (const TRetdadosCscCollectionItem& Item : Leitura.dadosCsc) Lidos.emplace_back(Item.idCsc, Item.codigoCsc);
        EXPECT_EQ(Lidos, c.Esperados);
    }
}

TEST(TRetAdmCSCNFCe, ASecondReplyReplacesTheCodesOfTheFirst) {
    TRetAdmCSCNFCe Leitura;
    ASSERT_TRUE(Ler(Leitura, Resposta("1", Dados("000001", "A1f7C8v4E5h8X5n1") + Dados("000002", "Z9a8L0h7I6t6B2d6"))));
    ASSERT_TRUE(Ler(Leitura, Resposta("2", Dados("000003", "Q1b1R3t2Q1t9J9m7"))));
    // Appending would leave three entries here, with id 1 first.
    ASSERT_EQ(Leitura.dadosCsc.Count(), 1);
    EXPECT_EQ(Leitura.dadosCsc[0].idCsc, 3);
}

TEST(TRetAdmCSCNFCe, ATextWithoutTheReplyGivesFalseAndFillsNothing) {
    TRetAdmCSCNFCe Leitura;
    EXPECT_FALSE(Ler(Leitura, "<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>"));
    EXPECT_EQ(Leitura.cStat, 0);
    // The placeholder entry of a reply without codes is not made when the root itself is absent.
    EXPECT_EQ(Leitura.dadosCsc.Count(), 0);
}

}  // namespace

}  // namespace pcn_ret_adm_cscnfce_test
