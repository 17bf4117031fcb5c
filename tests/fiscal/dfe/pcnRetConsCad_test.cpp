/*
 * Checks how TRetConsCad reads the reply to a registry query. Resposta wraps identifier and record
 * fragments in a reply, the text goes into Leitor.Arquivo, and LerXML then fills the header fields
 * and the InfCad list. The tests cover complete and sparse records, restored leading zeros, a
 * reply without records and repeated reads. Unreadable text must give false without an exception,
 * and what was read before the failure stays in the object.
 */
#include "fiscal/dfe/pcnRetConsCad.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "platform/rtl/DateTime.h"

namespace pcn_ret_cons_cad_test {

namespace {

// Both fragments go in unescaped between fixed header fields. The identifier stands before dhCons
// and the records come last, the order the schema check in the first test accepts.
std::string Resposta(const std::string& identificador, const std::string& registros) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência"
           "</xMotivo><UF>SP</UF>" +
           identificador + "<dhCons>2024-01-15T10:20:30-03:00</dhCons><cUF>35</cUF>" + registros +
           "</infCons></retConsCad>";
}

// A record with address, trade name and last change date, but without dBaixa, IEUnica and IEAtual.
const std::string Matriz =
    "<infCad><IE>110042490114</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
    "<indCredCTe>4</indCredCTe><xNome>Transportes Ação Ltda</xNome><xFant>Ação Cargas</xFant>"
    "<xRegApur>NORMAL - REGIME PERIÓDICO DE APURAÇÃO</xRegApur><CNAE>4930202</CNAE><dIniAtiv>2005-03-01</dIniAtiv>"
    "<dUltSit>2010-06-15</dUltSit><ender><xLgr>Rua das Flores</xLgr><nro>100</nro><xCpl>Sala 2</xCpl>"
    "<xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>São Paulo</xMun><CEP>01001000</CEP></ender></infCad>";
// The counterpart: no address, trade name or CNAE, but with dBaixa and IEAtual. Read after Matriz,
// it shows that no value of the first record carries over into the second.
const std::string Filial =
    "<infCad><IE>110042490115</IE><CNPJ>11222333000262</CNPJ><UF>SP</UF><cSit>0</cSit><indCredNFe>0</indCredNFe>"
    "<indCredCTe>0</indCredCTe><xNome>Transportes Ação Ltda</xNome><dIniAtiv>2012-01-02</dIniAtiv>"
    "<dBaixa>2020-12-31</dBaixa><IEAtual>110042490114</IEAtual></infCad>";

}  // namespace

TEST(TRetConsCad, ReadsOneItemPerTaxpayer) {
    const std::string texto = Resposta("<CNPJ>11222333000181</CNPJ>", Matriz + Filial);
    // Proves the sample itself first, so that a failure further down points at the reader and not
    // at a malformed reply.
    ASSERT_EQ(ErrosDeEsquema(texto, "PL_009k_NT2023_001_v110a/retConsCad_v2.00.xsd"), "");

    TRetConsCad ret;
    ret.Leitor.Arquivo = texto;
    ASSERT_TRUE(ret.LerXML());
    EXPECT_EQ(ret.versao, "2.00");
    EXPECT_EQ(ret.verAplic, "SP_NFE_PL009_V4");
    EXPECT_EQ(ret.cStat, 111);
    EXPECT_EQ(ret.xMotivo, "Consulta cadastro com uma ocorrência");
    EXPECT_EQ(ret.UF, "SP");
    // The local time is taken as written: the offset -03:00 does not shift 10:20:30.
    EXPECT_EQ(ret.dhCons, EncodeDateTime(2024, 1, 15, 10, 20, 30));
    EXPECT_EQ(ret.cUF, 35);
    // the reply's own CNPJ is the walk's working field: it ends with the last record's
    EXPECT_EQ(ret.CNPJ, "11222333000262");
    EXPECT_EQ(ret.CPF, "");

    ASSERT_EQ(ret.InfCad.Count(), 2);
    const TInfCadCollectionItem& m = ret.InfCad[0];
    EXPECT_EQ(m.IE, "110042490114");
    EXPECT_EQ(m.CNPJ, "11222333000181");
    EXPECT_EQ(m.CPF, "");
    EXPECT_EQ(m.UF, "SP");
    EXPECT_EQ(m.cSit, 1);
    EXPECT_EQ(m.indCredNFe, 1);
    EXPECT_EQ(m.indCredCTe, 4);
    EXPECT_EQ(m.xNome, "Transportes Ação Ltda");
    EXPECT_EQ(m.xFant, "Ação Cargas");
    EXPECT_EQ(m.xRegApur, "NORMAL - REGIME PERIÓDICO DE APURAÇÃO");
    EXPECT_EQ(m.CNAE, 4930202);
    EXPECT_EQ(m.dIniAtiv, EncodeDate(2005, 3, 1));
    EXPECT_EQ(m.dUltSit, EncodeDate(2010, 6, 15));
    // A missing date reads as 0, just as a missing number does, so callers cannot tell an absent
    // element from a zero.
    EXPECT_EQ(m.dBaixa, 0.0);
    EXPECT_EQ(m.IEUnica, "");
    EXPECT_EQ(m.IEAtual, "");
    EXPECT_EQ(m.xLgr, "Rua das Flores");
    EXPECT_EQ(m.nro, "100");
    EXPECT_EQ(m.xCpl, "Sala 2");
    EXPECT_EQ(m.xBairro, "Centro");
    EXPECT_EQ(m.cMun, 3550308);
    EXPECT_EQ(m.xMun, "São Paulo");
    // CEP is held as a number, so 01001000 loses its leading zero and has to be padded to 8 digits
    // for display.
    EXPECT_EQ(m.CEP, 1001000);

    const TInfCadCollectionItem& f = ret.InfCad[1];
    EXPECT_EQ(f.IE, "110042490115");
    EXPECT_EQ(f.CNPJ, "11222333000262");
    EXPECT_EQ(f.cSit, 0);
    EXPECT_EQ(f.xFant, "");
    EXPECT_EQ(f.CNAE, 0);
    EXPECT_EQ(f.dBaixa, EncodeDate(2020, 12, 31));
    EXPECT_EQ(f.IEAtual, "110042490114");
    EXPECT_EQ(f.xLgr, "");
    EXPECT_EQ(f.cMun, 0);
}

TEST(TRetConsCad, NumbersGetTheirLeadingZerosBack) {
    struct {
        const char* caso;
        // Both fragments of a row carry the same number, once for the header and once for the
        // single record.
        std::string cabecalho, registro;
        const char* CNPJ;  // of the item
        const char* CPF;
    } casos[] = {
        {"13-digit CNPJ", "<CNPJ>1222333000181</CNPJ>", "<infCad><CNPJ>1222333000181</CNPJ></infCad>", "01222333000181",
         ""},
        {"CNPJ with blanks around", "<CNPJ>1222333000181</CNPJ>", "<infCad><CNPJ> 1222333000181 </CNPJ></infCad>",
         "01222333000181", ""},
        {"10-digit CPF", "<CPF>1234567890</CPF>", "<infCad><CPF>1234567890</CPF></infCad>", "", "01234567890"},
        {"whole numbers unchanged", "<CNPJ>11222333000181</CNPJ>", "<infCad><CNPJ>11222333000181</CNPJ></infCad>",
         "11222333000181", ""},
    };
    for (const auto& c : casos) {
        TRetConsCad ret;
        ret.Leitor.Arquivo = Resposta(c.cabecalho, c.registro);
        ASSERT_TRUE(ret.LerXML()) << c.caso;
        ASSERT_EQ(ret.InfCad.Count(), 1) << c.caso;
        // Padding goes up to the full length, 14 digits for a CNPJ and 10 to 11 for a CPF:
        // 1222333000181 becomes 01222333000181. An absent number stays empty and is not filled
        // with zeros.
        EXPECT_EQ(ret.InfCad[0].CNPJ, c.CNPJ) << c.caso;
        EXPECT_EQ(ret.InfCad[0].CPF, c.CPF) << c.caso;
        // The header field ends with the last record's number; as both are equal here, the
        // expected value is the same.
        EXPECT_EQ(ret.CNPJ, c.CNPJ) << c.caso;
        EXPECT_EQ(ret.CPF, c.CPF) << c.caso;
    }
}

TEST(TRetConsCad, ReplyWithoutRecordsGivesOneEmptyItem) {
    TRetConsCad ret;
    ret.Leitor.Arquivo =
        "<retConsCad versao=\"2.00\"><infCons><verAplic>SP</verAplic><cStat>259</cStat>"
        "<xMotivo>Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF</xMotivo>"
        "<UF>SP</UF><CNPJ>1222333000181</CNPJ><dhCons>2024-01-15T10:20:30-03:00</dhCons>"
        "<cUF>35</cUF></infCons></retConsCad>";
    ASSERT_TRUE(ret.LerXML());
    EXPECT_EQ(ret.cStat, 259);
    // With no record to overwrite it, the header keeps its own number, padded from 13 to 14
    // digits.
    EXPECT_EQ(ret.CNPJ, "01222333000181");
    // A count of one does not mean that a taxpayer was found. Callers have to look at cStat or at
    // the item's fields, which are all unset here.
    ASSERT_EQ(ret.InfCad.Count(), 1);
    EXPECT_EQ(ret.InfCad[0].CNPJ, "");
    EXPECT_EQ(ret.InfCad[0].xNome, "");

    // A second read replaces the records of the first.
    ret.Leitor.Arquivo = Resposta("<CNPJ>11222333000181</CNPJ>", Matriz + Filial);
    ASSERT_TRUE(ret.LerXML());
    // Two and not three: the empty item left by the first read is gone.
    EXPECT_EQ(ret.InfCad.Count(), 2);
}

TEST(TRetConsCad, ReplyThatCannotBeReadGivesFalse) {
    struct {
        const char* caso;
        std::string texto;
        int cStatDepois;  // 999: not reached
    } casos[] = {
        {"empty text", "", 999},
        {"no infCons", "<retConsCad versao=\"2.00\"><cStat>999</cStat></retConsCad>", 999},
        {"SOAP fault", "<env:Envelope><env:Body><env:Fault>falha</env:Fault></env:Body></env:Envelope>", 999},
        {"broken date of a record",
         Resposta("<CNPJ>11222333000181</CNPJ>",
                  "<infCad><CNPJ>11222333000181</CNPJ><dIniAtiv>01-2005</dIniAtiv>"
                  "</infCad>"),
         111},
    };
    for (const auto& c : casos) {
        TRetConsCad ret;
        // A marker that none of the expected reads produces, so an unchanged 999 shows that the
        // header was never reached. The row without infCons even contains 999 outside its place
        // and must still fail.
        ret.cStat = 999;
        ret.Leitor.Arquivo = c.texto;
        // Starts as true so that the check below can only pass if LerXML really returned false.
        bool lido = true;
        EXPECT_NO_THROW(lido = ret.LerXML()) << c.caso;
        EXPECT_FALSE(lido) << c.caso;
        // In the broken date row the header is read before the records, so cStat is already 111
        // when dIniAtiv fails. A false result therefore does not mean an untouched object.
        EXPECT_EQ(ret.cStat, c.cStatDepois) << c.caso;
    }
}

}  // namespace pcn_ret_cons_cad_test
