/*
 * Feeds the reader small XML texts, one reading rule at a time, and checks the model that comes
 * out. Two tables drive most of it: Regras pairs a document with a step that prepares the model
 * and a check that inspects it, while Entradas covers the Id and versao checks that come before
 * the groups are read. Each table row gets a fresh model and its own reader: the text goes into
 * Arquivo, LerXml runs, and only then is the model looked at. The last two tests go through
 * SetXMLString instead and take their texts from Entradas by position, so the order of that table
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NFeFixture.h"
#include "TestMensagem.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace pcn_nfe_r_regras_test {
using namespace nfe;

namespace {

// A small document of the layout version holding the given groups inside infNFe.
std::string Documento(const std::string& Versao, const std::string& Grupos) {
    // Versao is pasted as written, so a case can pass "0" as well as a real layout version. The Id
    // holds a full key, which lets these documents through the Id check and leaves a failure to
    // the groups under test.
    return "<NFe><infNFe versao=\"" + Versao + "\" Id=\"NFe" + ChaveNFeTeste + "\">" + Grupos + "</infNFe></NFe>";
}

// The same with a supplement after infNFe, inside NFe.
std::string DocumentoComSuplemento(const std::string& Suplemento) {
    std::string d = Documento("4.00", "");
    // The insertion point is counted back from the end: the text closes with the six characters of
    // </NFe>, so the supplement lands just before them and after </infNFe>.
    return d.insert(d.size() - std::string("</NFe>").size(), "<infNFeSupl>" + Suplemento + "</infNFeSupl>");
}

// Numero goes into the nItem attribute and is independent of the position in the text. Items are
// read only when a <total follows them, so callers that want items append "<total/>" after the
// last one.
std::string Item(int Numero, const std::string& Conteudo) {
    return "<det nItem=\"" + std::to_string(Numero) + "\">" + Conteudo + "</det>";
}

// The variant element counts as much as the CST inside it: the same code under ICMSPart or ICMSST
// gives another enum value than under an ordinary variant.
std::string Icms(const std::string& Variante, const std::string& Campos) {
    return "<imposto><ICMS><" + Variante + ">" + Campos + "</" + Variante + "></ICMS></imposto>";
}

// One reading rule. Preparar runs before the reading and Conferir after it, also when the reading
// is expected to fail, so a case can check what had already reached the model by then.
struct Regra {
    const char* Nome;
    std::string XML;
    std::function<void(TNFe&)> Preparar;  // the model before the reading, for what must be kept
    // True when LerXml must end in EConvertError, false when it must return true.
    bool FalhaDeConversao;
    std::function<void(const TNFe&)> Conferir;
};

// For cases that start from an untouched model. Preparar is called without a test for emptiness,
// and calling an empty std::function throws, so each row needs a callable here.
const auto Nada = [](TNFe&) {};

const Regra Regras[] = {
    {"2.00 lê dEmi, dSaiEnt e hSaiEnt e ignora dhEmi",
     Documento("2.00",
               "<ide><dhEmi>2020-01-01T10:00:00-03:00</dhEmi><dEmi>2010-05-17</dEmi>"
               "<dSaiEnt>2010-05-18</dSaiEnt><hSaiEnt>07:45:00</hSaiEnt><indIntermed>1</indIntermed></ide>"),
     Nada, false,
     [](const TNFe& N) {
         // The text also holds a dhEmi of 2020, written first; 2.00 must take the plain date dEmi.
         EXPECT_DOUBLE_EQ(N.Ide.dEmi, EncodeDate(2010, 5, 17));
         EXPECT_DOUBLE_EQ(N.Ide.dSaiEnt, EncodeDate(2010, 5, 18));
         // In this layout the time of leaving is a field of its own, so dSaiEnt above is the bare
         // day and 07:45 is held apart from it.
         EXPECT_DOUBLE_EQ(N.Ide.hSaiEnt, EncodeTime(7, 45, 0));
         // The text says 1, but the field is read from 4.00 on only, so the model keeps its
         // default.
         EXPECT_EQ(N.Ide.indIntermed, iiSemOperacao);
     }},
    {"3.10 lê dhEmi e dhSaiEnt como escritos; indIntermed só de 4.00",
     Documento("3.10",
               "<ide><dhEmi>2015-03-10T11:20:30-03:00</dhEmi><dEmi>2010-05-17</dEmi>"
               "<dhSaiEnt>2015-03-10T12:00:00-02:00</dhSaiEnt><indIntermed>1</indIntermed></ide>"),
     Nada, false,
     [](const TNFe& N) {
         // The offset is dropped, not applied: 11:20:30-03:00 stays 11:20:30.
         EXPECT_DOUBLE_EQ(N.Ide.dEmi, EncodeDateTime(2015, 3, 10, 11, 20, 30));
         // Written with another offset, -02:00, and still 12:00:00; converting it to the offset of
         // dhEmi would give 11:00:00.
         EXPECT_DOUBLE_EQ(N.Ide.dSaiEnt, EncodeDateTime(2015, 3, 10, 12, 0, 0));
         EXPECT_EQ(N.Ide.indIntermed, iiSemOperacao);
     }},
    {"4.00 sem indPag e com cNF zero", Documento("4.00", "<ide><cNF>00000000</cNF><indIntermed>1</indIntermed></ide>"),
     Nada, false,
     [](const TNFe& N) {
         EXPECT_EQ(N.Ide.indPag, ipNenhum);
         // A cNF of eight zeros is held as -2, not as 0.
         EXPECT_EQ(N.Ide.cNF, -2);
         EXPECT_EQ(N.Ide.indIntermed, iiOperacaoComIntermediador);
     }},
    {"versao 0 conta como 2.00", Documento("0", "<ide><dEmi>2010-05-17</dEmi><dhEmi>2020-01-01T10:00:00</dhEmi></ide>"),
     Nada, false, [](const TNFe& N) { EXPECT_DOUBLE_EQ(N.Ide.dEmi, EncodeDate(2010, 5, 17)); }},
    {"refNFP com mod 04",
     Documento("4.00",
               "<ide><NFref><refNFP><cUF>35</cUF><AAMM>2301</AAMM><CNPJ>12345678000195</CNPJ>"
               "<IE>123</IE><mod>04</mod><serie>1</serie><nNF>9</nNF></refNFP></NFref></ide>"),
     Nada, false,
     [](const TNFe& N) {
         ASSERT_EQ(N.Ide.NFref.Count(), 1);
         // The leading zero goes: "04" is held as the text "4".
         EXPECT_EQ(N.Ide.NFref[0].RefNFP.modelo, "4");
         EXPECT_EQ(N.Ide.NFref[0].RefNFP.CNPJCPF, "12345678000195");
         // A refNFP fills its own part of the entry and leaves the coupon reference at its empty
         // model.
         EXPECT_EQ(N.Ide.NFref[0].RefECF.modelo, ECFModRefVazio);
     }},
    {"sem dest o destinatário fica; retirada sem país",
     Documento("4.00", "<retirada><CPF>12345678909</CPF><xLgr>Rua da Ação</xLgr></retirada>"),
     [](TNFe& N) {
         // Both values differ from what an empty model holds, so the check can tell a kept value
         // from a rewritten one.
         N.Dest.xNome = "Anterior";
         N.Dest.indIEDest = inIsento;
     },
     false,
     [](const TNFe& N) {
         EXPECT_EQ(N.Dest.xNome, "Anterior");
         // The indicator is the exception to keeping the old recipient: without dest it is still
         // set, here from inIsento to inNaoContribuinte.
         EXPECT_EQ(N.Dest.indIEDest, inNaoContribuinte);
         EXPECT_EQ(N.Retirada.CNPJCPF, "12345678909");
         EXPECT_EQ(N.Retirada.xLgr, "Rua da Ação");
         // A pick-up place without a country gets no default country, neither code nor name.
         EXPECT_EQ(N.Retirada.cPais, 0);
         EXPECT_EQ(N.Retirada.xPais, "");
     }},
    {"sem <total não há itens", Documento("4.00", Item(1, "<prod><cProd>A</cProd></prod>")),
     [](TNFe& N) { N.Det.New(); }, false, [](const TNFe& N) { EXPECT_EQ(N.Det.Count(), 0); }},
    {"itens escritos 2 e 1",
     Documento("4.00",
               Item(2, "<prod><cProd>B</cProd></prod>") + Item(1, "<prod><cProd>A</cProd></prod>") + "<total/>"),
     Nada, false,
     [](const TNFe& N) {
         ASSERT_EQ(N.Det.Count(), 2);
         // Order in the text rules, not the number: the item written first is Det[0] although its
         // nItem is 2.
         EXPECT_EQ(N.Det[0].Prod.nItem, 2);
         EXPECT_EQ(N.Det[0].Prod.cProd, "B");
         EXPECT_EQ(N.Det[1].Prod.nItem, 1);
         EXPECT_EQ(N.Det[1].Prod.cProd, "A");
     }},
    {"CR LF, LF e CR sozinho em xProd são LF, como o XML lê",
     Documento("4.00", Item(1, "<prod><xProd>Peça\r\nAção</xProd></prod>") +
                           Item(2, "<prod><xProd>Peça\nAção</xProd></prod>") +
                           Item(3, "<prod><xProd>Peça\rAção</xProd></prod>") + "<total/>"),
     Nada, false,
     [](const TNFe& N) {
         ASSERT_EQ(N.Det.Count(), 3);
         // CR LF must give one LF, not two, so the three spellings end as the same text.
         for (int i = 0; i < 3; ++i) EXPECT_EQ(N.Det[i].Prod.xProd, "Peça\nAção") << i;
     }},
    {"ICMSPart 90, ICMSST 60 e CSOSN 102",
     Documento("4.00", Item(1, Icms("ICMSPart", "<orig>0</orig><CST>90</CST><UFST>MG</UFST>")) +
                           Item(2, Icms("ICMSST", "<orig>0</orig><CST>60</CST><vICMSSTRet>1.50</vICMSSTRet>")) +
                           Item(3, Icms("ICMSSN102", "<orig>2</orig><CSOSN>102</CSOSN>")) +
                           Item(4, Icms("ICMS20", "<orig>0</orig><CST>20</CST><pRedBC>10.00</pRedBC>")) + "<total/>"),
     Nada, false,
     [](const TNFe& N) {
         ASSERT_EQ(N.Det.Count(), 4);
         // CST 90 is told apart by its element: inside ICMSPart it becomes cstPart90, and 60
         // inside ICMSST becomes cstRep60 below.
         EXPECT_EQ(N.Det[0].Imposto.ICMS.CST, cstPart90);
         EXPECT_EQ(N.Det[0].Imposto.ICMS.UFST, "MG");
         EXPECT_EQ(N.Det[1].Imposto.ICMS.CST, cstRep60);
         EXPECT_DOUBLE_EQ(N.Det[1].Imposto.ICMS.vICMSSTRet, 1.5);
         EXPECT_EQ(N.Det[2].Imposto.ICMS.CSOSN, csosn102);
         // An item with a CSOSN has no CST; the two codes are held in separate fields and the
         // unused one stays empty.
         EXPECT_EQ(N.Det[2].Imposto.ICMS.CST, cstVazio);
         EXPECT_EQ(N.Det[2].Imposto.ICMS.orig, oeEstrangeiraAdquiridaBrasil);
         EXPECT_EQ(N.Det[3].Imposto.ICMS.CST, cst20);
         EXPECT_DOUBLE_EQ(N.Det[3].Imposto.ICMS.pRedBC, 10.0);
     }},
    {"IPI sem IPITrib nem IPINT numa entrada",
     Documento("4.00",
               "<ide><tpNF>0</tpNF></ide>" + Item(1, "<imposto><IPI><cEnq>999</cEnq></IPI></imposto>") + "<total/>"),
     Nada, false, [](const TNFe& N) { EXPECT_EQ(N.Det[0].Imposto.IPI.CST, ipi53); }},
    {"IPI sem IPITrib nem IPINT numa saída",
     Documento("4.00",
               "<ide><tpNF>1</tpNF></ide>" + Item(1, "<imposto><IPI><cEnq>999</cEnq></IPI></imposto>") + "<total/>"),
     Nada, false, [](const TNFe& N) { EXPECT_EQ(N.Det[0].Imposto.IPI.CST, ipi03); }},
    {"IPINT 53 numa saída",
     Documento("4.00", "<ide><tpNF>1</tpNF></ide>" +
                           Item(1,
                                "<imposto><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"
                                "<PIS><PISNT><CST>07</CST></PISNT></PIS><PISST><vPIS>1.00</vPIS></PISST></imposto>") +
                           "<total/>"),
     Nada, false,
     [](const TNFe& N) {
         // The written CST wins over the direction of the document: with tpNF 1 a missing group
         // would have given ipi03, as in the case above.
         EXPECT_EQ(N.Det[0].Imposto.IPI.CST, ipi53);
         EXPECT_EQ(N.Det[0].Imposto.PIS.CST, pis07);
         // PISNT carries no value. The vPIS of 1.00 belongs to PISST, and a search not confined to
         // the PIS group would bring it in here.
         EXPECT_DOUBLE_EQ(N.Det[0].Imposto.PIS.vPIS, 0.0);
         EXPECT_DOUBLE_EQ(N.Det[0].Imposto.PISST.vPIS, 1.0);
     }},
    {"sem indTot", Documento("4.00", Item(1, "<prod><cProd>A</cProd></prod>") + "<total/>"), Nada, false,
     [](const TNFe& N) { EXPECT_EQ(N.Det[0].Prod.IndTot, itNaoSomaTotalNFe); }},
    {"combustível com UFCons SP e sem ICMSCons",
     Documento("4.00", Item(1,
                            "<prod><comb><cProdANP>210203001</cProdANP><UFCons>SP</UFCons>"
                            "<CIDE><vCIDE>0.50</vCIDE></CIDE></comb></prod>") +
                           "<total/>"),
     Nada, false,
     [](const TNFe& N) {
         const TComb& C = N.Det[0].Prod.comb;
         EXPECT_EQ(C.cProdANP, 210203001);
         EXPECT_EQ(C.UFcons, "SP");
         // SP stands directly in comb. ICMSCons has a field of the same name, which must stay
         // empty when its group is absent.
         EXPECT_EQ(C.ICMSCons.UFcons, "");
         EXPECT_DOUBLE_EQ(C.CIDE.vCIDE, 0.5);
     }},
    {"3.10 com dois pag",
     Documento("3.10", "<pag><tPag>01</tPag><vPag>1.00</vPag></pag><pag><tPag>02</tPag><vPag>2.00</vPag></pag>"), Nada,
     false,
     [](const TNFe& N) {
         // In 3.10 each payment is a <pag> of its own, so two elements make two entries.
         ASSERT_EQ(N.pag.Count(), 2);
         EXPECT_EQ(N.pag[1].tPag, fpCheque);
         EXPECT_DOUBLE_EQ(N.pag[1].vPag, 2.0);
     }},
    {"4.00 com vTroco e três detPag",
     Documento("4.00",
               "<pag><detPag><tPag>01</tPag></detPag><detPag><tPag>03</tPag></detPag>"
               "<detPag><tPag>04</tPag></detPag><vTroco>0.25</vTroco></pag>"),
     Nada, false,
     [](const TNFe& N) {
         // In 4.00 the entries are the detPag inside a single <pag>, and vTroco belongs to the
         // list as a whole, not to one payment.
         EXPECT_EQ(N.pag.Count(), 3);
         EXPECT_DOUBLE_EQ(N.pag.vTroco, 0.25);
     }},
    {"2.00 não toca nos pagamentos", Documento("2.00", "<pag><tPag>01</tPag></pag>"),
     [](TNFe& N) { N.pag.New().xPag = "Anterior"; }, false,
     [](const TNFe& N) {
         // The prepared entry is neither cleared nor joined by a second one, although the text has
         // a <pag>.
         ASSERT_EQ(N.pag.Count(), 1);
         EXPECT_EQ(N.pag[0].xPag, "Anterior");
     }},
    {"dois vol, cada um com seus lacres, e sem cobr",
     Documento("4.00",
               "<transp><modFrete>2</modFrete><vol><qVol>1</qVol><lacres><nLacre>A</nLacre></lacres>"
               "<lacres><nLacre>B</nLacre></lacres></vol><vol><qVol>2</qVol></vol></transp>"),
     [](TNFe& N) {
         // Billing is filled beforehand because the document has no cobr, which must leave the
         // invoice and its list alone.
         N.Cobr.Fat.nFat = "F1";
         N.Cobr.Dup.New().nDup = "D1";
     },
     false,
     [](const TNFe& N) {
         ASSERT_EQ(N.Transp.Vol.Count(), 2);
         EXPECT_EQ(N.Transp.modFrete, mfContaTerceiros);
         EXPECT_EQ(N.Transp.Vol[0].Lacres.Count(), 2);
         // The second volume has no seals; those of the first, A and B, must not be found again
         // for it.
         EXPECT_EQ(N.Transp.Vol[1].Lacres.Count(), 0);
         EXPECT_EQ(N.Cobr.Fat.nFat, "F1");
         EXPECT_EQ(N.Cobr.Dup.Count(), 1);
     }},
    {"qrCode em CDATA e com &amp;",
     DocumentoComSuplemento("<qrCode><![CDATA[https://q.example/?p=1|2]]></qrCode>"
                            "<urlChave>https://q.example/c?a=1&amp;b=Ação</urlChave>"),
     Nada, false,
     [](const TNFe& N) {
         EXPECT_EQ(N.infNFeSupl.qrCode, "https://q.example/?p=1|2");
         // Outside CDATA the entity is decoded, so &amp; arrives as a single &.
         EXPECT_EQ(N.infNFeSupl.urlChave, "https://q.example/c?a=1&b=Ação");
     }},
    {"qrCode com &amp;", DocumentoComSuplemento("<qrCode>https://q.example/?a=1&amp;b=2</qrCode>"), Nada, false,
     [](const TNFe& N) { EXPECT_EQ(N.infNFeSupl.qrCode, "https://q.example/?a=1&b=2"); }},
    {"mês de um dígito em dhEmi",
     Documento("4.00", "<ide><cUF>35</cUF><natOp>Ação</natOp><dhEmi>2023-1-05T10:00:00-03:00</dhEmi></ide>"), Nada,
     true,
     [](const TNFe& N) {
         // The month written as 1 instead of 01 makes dhEmi fail. Fields already read stay in the
         // model; the failure undoes nothing.
         EXPECT_EQ(N.Ide.cUF, 35);
         EXPECT_EQ(N.Ide.natOp, "Ação");
     }},
    {"retTransp sem cMunFG",
     Documento("4.00",
               "<transp><modFrete>1</modFrete><retTransp><vServ>10.00</vServ><CFOP>5353</CFOP></retTransp>"
               "</transp>"),
     Nada, true,
     [](const TNFe& N) {
         // A missing cMunFG in retTransp is a conversion failure, not a zero, unlike the missing
         // country code of a pick-up place. What was read before it is kept.
         EXPECT_EQ(N.Transp.modFrete, mfContaDestinatario);
         EXPECT_DOUBLE_EQ(N.Transp.retTransp.vServ, 10.0);
         EXPECT_EQ(N.Transp.retTransp.CFOP, "5353");
     }},
    {"dia de forDia que não é número",
     Documento("4.00", "<cana><safra>2023/2024</safra><forDia dia=\"x\"><qtde>1.0</qtde></forDia></cana>"), Nada, true,
     [](const TNFe& N) { EXPECT_EQ(N.cana.safra, "2023/2024"); }},
};

// Runs each row on a model of its own. A failing row is named by the trace, and the EXPECT checks
// let the remaining rows run.
TEST(TNFeRRegras, CadaRegraDaLeitura) {
    for (const Regra& r : Regras) {
        SCOPED_TRACE(r.Nome);
        TNFe N;
        r.Preparar(N);
        TNFeR Leitor(N);
        Leitor.Leitor.Arquivo = r.XML;
        // Only the kind of exception matters here: any message will do, as long as it is not the
        // marker for nothing having been thrown.
        if (r.FalhaDeConversao)
            EXPECT_NE(MensagemDe<EConvertError>([&] { Leitor.LerXml(); }), "(sem exceção)");
        else
            EXPECT_TRUE(Leitor.LerXml());
        // Outside the if on purpose: failed readings are checked too.
        r.Conferir(N);
    }
}

// One text for the checks on Id and versao, with the message expected and the two values the model
// must hold afterwards.
struct Entrada {
    const char* Nome;
    std::string XML;
    const char* Mensagem;  // null when the reading goes through
    const char* ID;
    // 1.1 here means the reading left the version alone, as that is the value the test puts in
    // first.
    double Versao;
};

// Rows 3 (single quotes) and 5 (no infNFe) are fetched by index in the tests below, so new rows
// belong at the end.
const Entrada Entradas[] = {
    {"Id sem dígitos", "<NFe><infNFe versao=\"4.00\" Id=\"NFe\"><ide><nNF>5</nNF></ide></infNFe></NFe>",
     "Não encontrei o atributo: Id", "NFe", 1.1},
    {"sem versao", "<NFe><infNFe Id=\"NFe1\"><ide><nNF>5</nNF></ide></infNFe></NFe>",
     "Não encontrei o atributo: versao", "NFe1", 1.1},
    {"versao x", "<NFe><infNFe Id=\"NFe1\" versao=\"x\"><ide><nNF>5</nNF></ide></infNFe></NFe>",
     "Não encontrei o atributo: versao", "NFe1", 1.1},
    {"aspas simples",
     "<NFe><infNFe versao='3.10' Id='NFe1'><det nItem='1'><prod><cProd>A</cProd></prod></det>"
     "<total/></infNFe></NFe>",
     nullptr, "NFe1", 3.1},
    {"vírgula na versao", "<NFe><infNFe versao=\"4,00\" Id=\"NFe1\"/></NFe>", nullptr, "NFe1", 4.0},
    // Without infNFe the first Id and versao of the whole text are taken, here those of the protocol and the
    // wrapper.
    {"sem infNFe",
     "<nfeProc versao=\"4.00\"><protNFe versao=\"4.00\"><infProt Id=\"ID135\"><cStat>100</cStat></infProt>"
     "</protNFe></nfeProc>",
     nullptr, "ID135", 4.0},
};

TEST(TNFeRRegras, EntradaConfereIdEVersao) {
    for (const Entrada& e : Entradas) {
        SCOPED_TRACE(e.Nome);
        TNFe N;
        // No row writes 1.1, so finding it afterwards proves that a missing or unreadable versao
        // did not overwrite the old value.
        N.infNFe.Versao = 1.1;
        TNFeR Leitor(N);
        Leitor.Leitor.Arquivo = e.XML;
        EXPECT_EQ(MensagemDe<EROZuException>([&] { Leitor.LerXml(); }), e.Mensagem ? e.Mensagem : "(sem exceção)");
        // The Id is stored even when the document is then refused: "NFe" alone has no digits and
        // fails, yet it is in the model.
        EXPECT_EQ(N.infNFe.ID, e.ID);
        EXPECT_DOUBLE_EQ(N.infNFe.Versao, e.Versao);
        // The refused texts write nNF 5, so a zero shows that they were stopped before ide was
        // read. The accepted ones have no nNF.
        EXPECT_EQ(N.Ide.nNF, 0);
    }
}

TEST(TNFeRRegras, AspasSimplesCortamOsItens) {
    TNFe N;
    // Row 3 has nItem in single quotes; the item must still be found when the text comes in
    // through SetXMLString.
    N.SetXMLString(Entradas[3].XML);
    ASSERT_EQ(N.Det.Count(), 1);
    EXPECT_EQ(N.Det[0].Prod.cProd, "A");
}

TEST(TNFeRRegras, TextoSemInfNFeLeOProtocolo) {
    TNFe N;
    // Row 5 has only a protocol, and its cStat of 100 must be read even though there is no infNFe.
    N.SetXMLString(Entradas[5].XML);
    EXPECT_EQ(N.procNFe.cStat, 100);
}

}  // namespace

}  // namespace pcn_nfe_r_regras_test
