/*
 * Checks how TRetDistDFeInt reads a distribution reply: its own fields, then each compressed
 * docZip packet, whose document lands in resDFe, resEvento or procEvento. The constants are the
 * plain documents; Empacotar packs them and RespostaDistribuicao wraps them in a reply, which goes
 * into Leitor.Arquivo before LerXml is called. Good replies mostly go through Ler, whose reader
 * the fixture keeps, and bad packets through Falha, which turns the exception into text. A reply
 * that is too long or lacks the expected group gives false, while a bad packet raises an
 * exception.
 */
#include "fiscal/dfe/pcnRetDistDFeInt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DistDFeFixture.h"
#include "TestPaths.h"
#include "fiscal/dfe/MensagensDFe.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_ret_dist_dfe_int_test {

namespace {

// The access keys have 44 digits and repeat data of the documents: digits 7 to 20 are the issuer's
// CNPJ (12345678000195 here) and digits 21 and 22 the model, 57 for this CT-e, 55 for the NF-e and
// 58 for the MDF-e.
constexpr const char* ChCTe = "35240512345678000195570010000001231818376105";
constexpr const char* ChNFe = "35240511222333000181550010000004561000004567";
constexpr const char* ChMDFe = "35240512345678000195580010000000091000000093";
// The reader puts this in front of each document it keeps, whether or not the packet had a
// declaration, so the asserts on XML are built with it.
constexpr const char* Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A cancellation of a CT-e as the service hands it out.
const std::string ProcEventoCTe =
    std::string(
        "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
        "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
        "<infEvento Id=\"ID110111") +
    ChCTe +
    "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
    "<CNPJ>12345678000195</CNPJ><chCTe>" +
    ChCTe +
    "</chCTe><dhEvento>2024-05-06T11:00:00-03:00</dhEvento>"
    "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\"><evCancCTe>"
    "<descEvento>Cancelamento</descEvento><nProt>135240000000001</nProt>"
    "<xJust>Frete em duplicidade: A &amp;amp; B &lt;C&gt; d&#39;água</xJust></evCancCTe></detEvento></infEvento>"
    "</eventoCTe><retEventoCTe versao=\"3.00\"><infEvento Id=\"ID135240000000002\"><tpAmb>2</tpAmb>"
    "<verAplic>SP-CTe-2024</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
    "<xMotivo>Evento registrado &amp; vinculado a CT-e</xMotivo><chCTe>" +
    ChCTe +
    "</chCTe>"
    "<tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
    "<dhRegEvento>2024-05-06T11:00:05-03:00</dhRegEvento><nProt>135240000000002</nProt></infEvento>"
    "</retEventoCTe></procEventoCTe>";

// A processed CT-e that was cancelled afterwards; a CT-e has no vNF, its value is vTPrest.
const std::string CteProcCancelado =
    std::string(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" "
        "versao=\"3.00\"><CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"3.00\" "
        "Id=\"CTe") +
    ChCTe +
    "\"><ide><cUF>35</cUF><mod>57</mod><dhEmi>2024-05-06T08:30:00-03:00</dhEmi>"
    "<modal>01</modal></ide><emit><CNPJ>12345678000195</CNPJ><IE>110042490114</IE>"
    "<xNome>TRANSPORTES AÇÃO &amp;amp; FILHOS D&#39;OESTE</xNome></emit><vPrest><vTPrest>1234.56</vTPrest>"
    "<vRec>1234.56</vRec></vPrest></infCte></CTe><protCTe versao=\"3.00\"><infProt Id=\"CTe135240000000001\">"
    "<tpAmb>2</tpAmb><chCTe>" +
    ChCTe +
    "</chCTe><dhRecbto>2024-05-06T08:31:02-03:00</dhRecbto>"
    "<nProt>135240000000001</nProt><digVal>q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=</digVal><cStat>101</cStat>"
    "<xMotivo>Cancelamento de CT-e homologado</xMotivo></infProt></protCTe></cteProc>";

// Its cSitNFe of 3 has to come out as snCancelado and its tpNF of 1 as tnSaida. The name is
// escaped twice, so one decoding must leave an ampersand reference in it.
const std::string ResNFe = std::string("<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>") +
                           ChNFe +
                           "</chNFe><CNPJ>11222333000181</CNPJ><xNome>A &amp;amp; B Comércio</xNome>"
                           "<IE>123456789</IE><dhEmi>2024-05-01T09:00:00-03:00</dhEmi><tpNF>1</tpNF>"
                           "<vNF>1500.75</vNF><digVal>abc=</digVal><dhRecbto>2024-05-01T09:00:10-03:00</dhRecbto>"
                           "<nProt>135240000000009</nProt><cSitNFe>3</cSitNFe></resNFe>";

// The author is given by CPF, not CNPJ, so this sample covers the other source of the CNPJCPF
// field. Event type 210210 has to map to teManifDestCiencia.
const std::string ResEventoNFe =
    std::string(
        "<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>91</cOrgao>"
        "<CPF>12345678909</CPF><chNFe>") +
    ChNFe +
    "</chNFe><dhEvento>2024-05-02T10:00:00-03:00</dhEvento>"
    "<tpEvento>210210</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Ciência da Operação</xEvento>"
    "<dhRecbto>2024-05-02T10:00:01-03:00</dhRecbto><nProt>891240000000001</nProt></resEvento>";

// An export endorsement with two items.
const std::string ProcEventoNFe =
    std::string(
        "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
        "<infEvento Id=\"ID790700") +
    ChNFe +
    "01\"><cOrgao>91</cOrgao><tpAmb>1</tpAmb>"
    "<CNPJ>11222333000181</CNPJ><chNFe>" +
    ChNFe +
    "</chNFe><dhEvento>2024-05-03T12:00:00-03:00</dhEvento>"
    "<tpEvento>790700</tpEvento><nSeqEvento>2</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
    "<descEvento>Averbação para Exportação</descEvento><tpAutor>5</tpAutor><verAplic>RFB-1</verAplic>"
    "<itensAverbados><dhEmbarque>2024-05-03T08:00:00-03:00</dhEmbarque>"
    "<dhAverbacao>2024-05-03T09:00:00-03:00</dhAverbacao><nDue>24BR0000000001</nDue><nItem>1</nItem>"
    "<nItemDue>10</nItemDue><qItem>12.5000</qItem><motAlteracao>1</motAlteracao></itensAverbados>"
    "<itensAverbados><dhEmbarque>2024-05-03T08:00:00-03:00</dhEmbarque>"
    "<dhAverbacao>2024-05-03T09:30:00-03:00</dhAverbacao><nDue>24BR0000000001</nDue><nItem>2</nItem>"
    "<nItemDue>11</nItemDue><qItem>3</qItem><motAlteracao>2</motAlteracao></itensAverbados>"
    "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento Id=\"ID891240000000002\">"
    "<tpAmb>1</tpAmb><verAplic>AN-1</verAplic><cOrgao>91</cOrgao><cStat>135</cStat>"
    "<xMotivo>Evento registrado</xMotivo><chNFe>" +
    ChNFe +
    "</chNFe><tpEvento>790700</tpEvento>"
    "<xEvento>Averbação</xEvento><nSeqEvento>2</nSeqEvento><CNPJDest>11222333000181</CNPJDest>"
    "<dhRegEvento>2024-05-03T12:00:02-03:00</dhRegEvento><nProt>891240000000002</nProt></infEvento>"
    "</retEvento></procEventoNFe>";

// The protocol carries no key, so the key can come only from the Id of infMDFe, after its MDFe
// prefix. The total is a vCarga of 900.00, which must not be taken for the document's value, and
// cStat 132 stands for a closed manifest.
const std::string MdfeProcEncerrado =
    std::string(
        "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe><infMDFe "
        "versao=\"3.00\" Id=\"MDFe") +
    ChMDFe +
    "\"><ide><cUF>35</cUF><dhEmi>2024-05-04T07:00:00-03:00"
    "</dhEmi></ide><emit><CNPJ>12345678000195</CNPJ><IE>110042490114</IE><xNome>TRANSPORTES</xNome></emit>"
    "<tot><vCarga>900.00</vCarga></tot></infMDFe></MDFe><protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb>"
    "<dhRecbto>2024-05-04T07:00:03-03:00</dhRecbto><nProt>935240000000001</nProt><digVal>x=</digVal>"
    "<cStat>132</cStat></infProt></protMDFe></mdfeProc>";

// Both halves hold an infEvento with a key and an event type; cStat 135 is only in the second.
// Type 110112 has to map to teEncerramento in both.
const std::string ProcEventoMDFe =
    std::string("<procEventoMDFe versao=\"3.00\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"ID110112") + ChMDFe +
    "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chMDFe>" + ChMDFe +
    "</chMDFe>"
    "<dhEvento>2024-05-05T18:00:00-03:00</dhEvento><tpEvento>110112</tpEvento><nSeqEvento>1</nSeqEvento>"
    "</infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento><cStat>135</cStat><chMDFe>" +
    ChMDFe + "</chMDFe><tpEvento>110112</tpEvento></infEvento></retEventoMDFe></procEventoMDFe>";

// Shared by all the tests here. GoogleTest builds a new fixture object for each test, so the
// reader kept in it never passes from one test to the next.
class TRetDistDFeIntTeste : public ::testing::Test {
protected:
    // Runs before each test, so a test that is filtered out and run alone does not depend on
    // another one having registered the decoders.
    void SetUp() override { RegistrarDecodificadoresDeTeste(); }

    // Reads the reply with the kind's reader; the reader stays for the assertions.
    TRetDistDFeInt& Ler(const std::string& tpDFe, const std::string& resposta) {
        // Replaces and destroys the reader of the previous call. References got from an earlier
        // Ler, and items taken from them, dangle after this, so a test that calls Ler in a loop
        // has to take them again each time.
        ret_ = std::make_unique<TRetDistDFeInt>(tpDFe);
        ret_->Leitor.Arquivo = resposta;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in a
        // void function. After a failure the caller still gets the reader, and its own asserts on
        // the packet count stop the test.
        EXPECT_TRUE(ret_->LerXml());
        return *ret_;
    }

    // The general exception's message; the fiscal exception class is never what comes out.
    static std::string Falha(TRetDistDFeInt& ret) {
        // EROZuException is caught first, since a handler for a base class placed above it would
        // take it too. Its prefix makes the text differ from each expected message, so an
        // exception of the wrong class fails the comparison even when its wording is right.
        try {
            ret.LerXml();
        } catch (const EROZuException& e) {
            return std::string("EROZuException: ") + e.what();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        // Reached when LerXml returns at all, be it true or false; the text matches no expected
        // message.
        return "sem exceção";
    }

    // Owns the reader that Ler returns by reference, which keeps the reference valid until the
    // next Ler or the end of the test.
    std::unique_ptr<TRetDistDFeInt> ret_;
};

// The three predicates below show that a packet filled its own group and left the others alone.
// They look at a choice of telling fields, not at every one: here IE, tpNF, digVal, dhRecbto and
// cSitDFe are not compared.
bool ResDFeVazio(const TresDFe& r) {
    return r.chDFe.empty() && r.CNPJCPF.empty() && r.xNome.empty() && r.dhEmi == 0 && r.vNF == 0 && r.nProt.empty();
}
// teNaoMapeado is the value tpEvento has when no event was read, so it counts as empty here.
bool ResEventoVazio(const TresEvento& r) {
    return r.cOrgao == 0 && r.chDFe.empty() && r.tpEvento == teNaoMapeado && r.nProt.empty();
}
// A cStat of 0 in RetinfEvento covers the service's half of the event; the others cover the half
// that was sent.
bool ProcEventoVazio(const TprocEvento& p) {
    return p.Id.empty() && p.chDFe.empty() && p.tpEvento == teNaoMapeado && p.RetinfEvento.cStat == 0;
}

TEST_F(TRetDistDFeIntTeste, ReplyWithoutPacketsGivesTheNSUs) {
    // No packets at all is a valid answer: LerXml still gives true and the list is empty. The two
    // NSUs are text of 15 digits, and their leading zeros have to survive.
    const std::string resposta = RespostaDistribuicao("000000000000123", "987654321012345", {});
    TRetDistDFeInt& r = Ler("CTe", resposta);
    EXPECT_EQ(r.versao, "1.00");
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.verAplic, "1.1.9");
    EXPECT_EQ(r.cStat, 137);
    EXPECT_EQ(r.xMotivo, "Nenhum documento localizado");
    EXPECT_DOUBLE_EQ(r.dhResp, EncodeDateTime(2024, 5, 6, 10, 20, 30));
    EXPECT_EQ(r.ultNSU, "000000000000123");
    EXPECT_EQ(r.maxNSU, "987654321012345");
    EXPECT_EQ(r.docZip.Count(), 0);
    EXPECT_EQ(r.XML, resposta) << "the reply as received";
}

TEST_F(TRetDistDFeIntTeste, MissingReplyGroupIsFalse) {
    TRetDistDFeInt r("CTe");
    // This reply is well-formed and has a cStat of 107, but not in the expected group. It has to
    // give false without an exception, and cStat has to stay 0.
    r.Leitor.Arquivo = "<retConsStatServCte><cStat>107</cStat></retConsStatServCte>";
    EXPECT_FALSE(r.LerXml());
    EXPECT_EQ(r.cStat, 0);
}

TEST_F(TRetDistDFeIntTeste, ProcessedCTeEventFillsOnlyTheEvent) {
    // Kept in a variable because InfZip is compared with the packet exactly as it was sent, still
    // compressed and encoded.
    const std::string pacote = Empacotar(ProcEventoCTe);
    TRetDistDFeInt& r = Ler("CTe", RespostaDistribuicao("000000000000124", "000000000000124",
                                                        {{"000000000000124", "procEventoCTe_v3.00.xsd", pacote}}));
    ASSERT_EQ(r.docZip.Count(), 1);
    const TdocZipCollectionItem& d = r.docZip.Items(0);
    EXPECT_EQ(d.NSU, "000000000000124");
    // The kind comes from the schema name up to the underscore with sch in front:
    // procEventoCTe_v3.00.xsd gives schprocEventoCTe. The version plays no part in it.
    EXPECT_EQ(d.schema, schprocEventoCTe);
    EXPECT_EQ(d.InfZip, pacote);
    // The packet had no declaration of its own; the kept document has one.
    EXPECT_EQ(d.XML, Declaracao + ProcEventoCTe);
    EXPECT_TRUE(ResDFeVazio(d.resDFe));
    EXPECT_TRUE(ResEventoVazio(d.resEvento));

    const TprocEvento& p = d.procEvento;
    EXPECT_EQ(p.Id, std::string("ID110111") + ChCTe + "01");
    EXPECT_EQ(p.cOrgao, 35);
    EXPECT_EQ(p.tpAmb, taHomologacao);
    EXPECT_EQ(p.CNPJ, "12345678000195");
    EXPECT_EQ(p.chDFe, ChCTe);
    // As sent, without applying the offset: 11:00:00-03:00 stays 11:00:00.
    EXPECT_DOUBLE_EQ(p.dhEvento, EncodeDateTime(2024, 5, 6, 11, 0, 0));
    EXPECT_EQ(p.tpEvento, teCancelamento);
    EXPECT_EQ(p.nSeqEvento, 1);
    EXPECT_EQ(p.detEvento.descEvento, "Cancelamento");
    EXPECT_EQ(p.detEvento.nProt, "135240000000001");
    // Decoded once: the escaped ampersand stays one reference, the others become characters.
    EXPECT_EQ(p.detEvento.xJust, "Frete em duplicidade: A &amp; B <C> d'água");
    EXPECT_EQ(p.detEvento.itensAverbados.Count(), 0);

    // The two halves use the same tag names, so their values differ on purpose: nProt ends in 1 in
    // the cancelled document's protocol and in 2 here, and the registration time is 5 seconds
    // after the event. Reading the wrong half would show.
    const TprocEvento_RetInfEvento& ret = p.RetinfEvento;
    EXPECT_EQ(ret.Id, "ID135240000000002");
    EXPECT_EQ(ret.tpAmb, taHomologacao);
    EXPECT_EQ(ret.verAplic, "SP-CTe-2024");
    EXPECT_EQ(ret.cOrgao, 35);
    EXPECT_EQ(ret.cStat, 135);
    EXPECT_EQ(ret.xMotivo, "Evento registrado & vinculado a CT-e");
    EXPECT_EQ(ret.chDFe, ChCTe);
    EXPECT_EQ(ret.tpEvento, teCancelamento);
    EXPECT_EQ(ret.xEvento, "Cancelamento");
    EXPECT_EQ(ret.nSeqEvento, 1);
    EXPECT_DOUBLE_EQ(ret.dhRegEvento, EncodeDateTime(2024, 5, 6, 11, 0, 5));
    EXPECT_EQ(ret.nProt, "135240000000002");
}

TEST_F(TRetDistDFeIntTeste, CancelledCTeTakesItsValueFromTheService) {
    TRetDistDFeInt& r =
        Ler("CTe", RespostaDistribuicao("000000000000125", "000000000000125",
                                        {{"000000000000125", "procCTe_v3.00.xsd", Empacotar(CteProcCancelado)}}));
    ASSERT_EQ(r.docZip.Count(), 1);
    const TdocZipCollectionItem& d = r.docZip.Items(0);
    EXPECT_EQ(d.schema, schprocCTe);
    // The group only, with the declaration in front.
    EXPECT_EQ(d.XML, Declaracao + CteProcCancelado.substr(CteProcCancelado.find("<cteProc")));
    // The fields come from different parts of the document: issuer, date and value from infCte,
    // digVal, dhRecbto and nProt from the protocol. The receipt at 08:31:02 can be told from the
    // issue at 08:30:00.
    const TresDFe& res = d.resDFe;
    EXPECT_EQ(res.chDFe, ChCTe);
    EXPECT_EQ(res.CNPJCPF, "12345678000195");
    // Decoded once only: the doubly escaped ampersand keeps one reference, while the apostrophe's
    // reference becomes the character.
    EXPECT_EQ(res.xNome, "TRANSPORTES AÇÃO &amp; FILHOS D'OESTE");
    EXPECT_EQ(res.IE, "110042490114");
    EXPECT_DOUBLE_EQ(res.dhEmi, EncodeDateTime(2024, 5, 6, 8, 30, 0));
    EXPECT_DOUBLE_EQ(res.vNF, 1234.56);
    EXPECT_EQ(res.digVal, "q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=");
    EXPECT_DOUBLE_EQ(res.dhRecbto, EncodeDateTime(2024, 5, 6, 8, 31, 2));
    EXPECT_EQ(res.nProt, "135240000000001");
    // Derived from the protocol's cStat of 101; the document itself says nothing of the
    // cancellation.
    EXPECT_EQ(res.cSitDFe, snCancelado);
    EXPECT_TRUE(ResEventoVazio(d.resEvento));
    EXPECT_TRUE(ProcEventoVazio(d.procEvento));
}

// The key is that of the Id as signed: an Id written with character references gives the same key. So do the total,
// the protocol's number and the packet's schema (which tells its kind), however many leading zeros the references
// carry, as XML allows.
TEST_F(TRetDistDFeIntTeste, AnIdWrittenWithCharacterReferencesGivesItsKey) {
    const std::string longa = "&#x" + std::string(55, '0') + "31;";  // "1" in 60 characters
    const struct {
        const char* nome;
        // Pairs of text to find and text to put in its place. Hexadecimal 43 and decimal 67 are
        // both the letter C, and decimal 51 and hexadecimal 33 are both the digit 3, so each case
        // still spells the same Id. The trailing 3 in the search text picks the Id of infCte, as
        // the protocol's Id goes on with a 1.
        std::vector<std::pair<std::string, std::string>> trocas;
        std::string schema;
    } casos[] = {
        {"short references", {{"Id=\"CTe3", "Id=\"&#x43;Te&#51;"}}, "procCTe_v3.00.xsd"},
        {"references with leading zeros",
         {{"Id=\"CTe3", "Id=\"&#00000000067;Te&#x0000000000033;"},
          {"<vTPrest>1", "<vTPrest>" + longa},
          {"<nProt>1", "<nProt>&#0000000000049;"}},
         "&#x00000000070;rocCTe_v3.00.xsd"},
    };
    for (const auto& c : casos) {
        // Names the case in any failure below, including one raised inside Ler.
        SCOPED_TRACE(c.nome);
        std::string processado = CteProcCancelado;
        for (const auto& [de, para] : c.trocas) processado = StringReplace(processado, de, para, false);
        // Were none of the search texts found, the sample would go through unchanged and the case
        // would pass without testing a single reference.
        ASSERT_NE(processado, CteProcCancelado);
        // The schema is written into the reply with its reference undecoded, so the reader has to
        // resolve it before it can tell the packet's kind. Hexadecimal 70 is the letter p, which
        // gives procCTe.
        TRetDistDFeInt& r = Ler("CTe", RespostaDistribuicao("000000000000127", "000000000000127",
                                                            {{"000000000000127", c.schema, Empacotar(processado)}}));
        ASSERT_EQ(r.docZip.Count(), 1);
        const TdocZipCollectionItem& d = r.docZip.Items(0);
        EXPECT_EQ(d.schema, schprocCTe);
        EXPECT_EQ(d.resDFe.chDFe, ChCTe);
        EXPECT_DOUBLE_EQ(d.resDFe.vNF, 1234.56);
        EXPECT_EQ(d.resDFe.nProt, "135240000000001");
    }
}

// A packet holding a comment and a CDATA section is read as one without them is: a group in the comment is no
// group, and the document kept is the one read, its CDATA as written.
TEST_F(TRetDistDFeIntTeste, CommentsAndCDATAInAPacketAreNoGroups) {
    // To an XML parser this is plain text. A reader that searched for tags would find an event in
    // it and fill procEvento with cOrgao 99.
    const std::string cdata =
        "<![CDATA[<procEventoCTe><cOrgao>99</cOrgao><tpEvento>110111</tpEvento></procEventoCTe>]]>";
    std::string processado = StringReplace(CteProcCancelado, "<vRec>1234.56</vRec>", "<vRec>1234.56</vRec>" + cdata);
    // Placed ahead of the root, where XML allows comments. The kept document starts at the root,
    // so this comment is not in it, while the CDATA section inside the group is.
    processado.insert(processado.find("<cteProc"), "<!-- <resEvento><cOrgao>99</cOrgao></resEvento> -->");
    TRetDistDFeInt& r =
        Ler("CTe", RespostaDistribuicao("000000000000126", "000000000000126",
                                        {{"000000000000126", "procCTe_v3.00.xsd", Empacotar(processado)}}));
    ASSERT_EQ(r.docZip.Count(), 1);
    const TdocZipCollectionItem& d = r.docZip.Items(0);
    EXPECT_EQ(d.resDFe.chDFe, ChCTe);
    EXPECT_TRUE(ResEventoVazio(d.resEvento));
    EXPECT_TRUE(ProcEventoVazio(d.procEvento));
    EXPECT_EQ(d.XML, Declaracao + processado.substr(processado.find("<cteProc")));
}

TEST_F(TRetDistDFeIntTeste, ReadsNFeSummariesAndEventsInOrder) {
    // One packet of each kind in a single reply. The items have to come in the order of the reply,
    // and each may fill its own group only. ultNSU is below maxNSU here, unlike in most of the
    // other replies.
    TRetDistDFeInt& r =
        Ler("NFe", RespostaDistribuicao("000000000000203", "000000000000210",
                                        {{"000000000000201", "resNFe_v1.01.xsd", Empacotar(ResNFe)},
                                         {"000000000000202", "resEvento_1.01.xsd", Empacotar(ResEventoNFe)},
                                         {"000000000000203", "procEventoNFe_v1.00.xsd", Empacotar(ProcEventoNFe)}}));
    ASSERT_EQ(r.docZip.Count(), 3);

    const TdocZipCollectionItem& resumo = r.docZip.Items(0);
    EXPECT_EQ(resumo.schema, schresNFe);
    EXPECT_EQ(resumo.XML, Declaracao + ResNFe);
    EXPECT_EQ(resumo.resDFe.chDFe, ChNFe);
    EXPECT_EQ(resumo.resDFe.CNPJCPF, "11222333000181");
    EXPECT_EQ(resumo.resDFe.xNome, "A &amp; B Comércio");
    EXPECT_EQ(resumo.resDFe.IE, "123456789");
    EXPECT_DOUBLE_EQ(resumo.resDFe.dhEmi, EncodeDateTime(2024, 5, 1, 9, 0, 0));
    EXPECT_EQ(resumo.resDFe.tpNF, tnSaida);
    EXPECT_DOUBLE_EQ(resumo.resDFe.vNF, 1500.75);
    EXPECT_EQ(resumo.resDFe.digVal, "abc=");
    EXPECT_EQ(resumo.resDFe.nProt, "135240000000009");
    EXPECT_EQ(resumo.resDFe.cSitDFe, snCancelado);
    EXPECT_TRUE(ResEventoVazio(resumo.resEvento));

    const TdocZipCollectionItem& evento = r.docZip.Items(1);
    // This schema name has no v before its version, as resEvento_1.01.xsd, and is still
    // recognised.
    EXPECT_EQ(evento.schema, schresEvento);
    EXPECT_EQ(evento.resEvento.cOrgao, 91);
    EXPECT_EQ(evento.resEvento.CNPJCPF, "12345678909");
    EXPECT_EQ(evento.resEvento.chDFe, ChNFe);
    EXPECT_EQ(evento.resEvento.tpEvento, teManifDestCiencia);
    EXPECT_EQ(evento.resEvento.nSeqEvento, 1);
    EXPECT_EQ(evento.resEvento.xEvento, "Ciência da Operação");
    EXPECT_DOUBLE_EQ(evento.resEvento.dhRecbto, EncodeDateTime(2024, 5, 2, 10, 0, 1));
    EXPECT_EQ(evento.resEvento.nProt, "891240000000001");
    EXPECT_TRUE(ResDFeVazio(evento.resDFe));

    const TprocEvento& p = r.docZip.Items(2).procEvento;
    EXPECT_EQ(p.tpEvento, teAverbacaoExportacao);
    EXPECT_EQ(p.tpAmb, taProducao);
    EXPECT_EQ(p.nSeqEvento, 2);
    EXPECT_EQ(p.verEvento, "1.00");
    EXPECT_EQ(p.detEvento.versao, "1.00");
    EXPECT_EQ(p.detEvento.descEvento, "Averbação para Exportação");
    EXPECT_EQ(p.detEvento.tpAutor, 5);
    EXPECT_EQ(p.detEvento.verAplic, "RFB-1");
    // The repeated itensAverbados groups become one item each. ASSERT guards the calls to Items(0)
    // and Items(1) that follow.
    ASSERT_EQ(p.detEvento.itensAverbados.Count(), 2);
    const TitensAverbadosCollectionItem& i1 = p.detEvento.itensAverbados.Items(0);
    EXPECT_DOUBLE_EQ(i1.dhEmbarque, EncodeDateTime(2024, 5, 3, 8, 0, 0));
    EXPECT_DOUBLE_EQ(i1.dhAverbacao, EncodeDateTime(2024, 5, 3, 9, 0, 0));
    EXPECT_EQ(i1.nDue, "24BR0000000001");
    EXPECT_EQ(i1.nItem, 1);
    EXPECT_EQ(i1.nItemDue, 10);
    // The sample writes 12.5000 for this item and a bare 3 for the next; both have to read as
    // numbers.
    EXPECT_DOUBLE_EQ(i1.qItem, 12.5);
    EXPECT_EQ(i1.motAlteracao, 1);
    EXPECT_EQ(p.detEvento.itensAverbados.Items(1).nItem, 2);
    EXPECT_DOUBLE_EQ(p.detEvento.itensAverbados.Items(1).qItem, 3);
    EXPECT_EQ(p.RetinfEvento.cStat, 135);
    EXPECT_EQ(p.RetinfEvento.tpEvento, teAverbacaoExportacao);
    EXPECT_EQ(p.RetinfEvento.CNPJDest, "11222333000181");
    EXPECT_EQ(p.RetinfEvento.xEvento, "Averbação");
}

TEST_F(TRetDistDFeIntTeste, ReadsMDFeDocumentsAndEvents) {
    TRetDistDFeInt& r =
        Ler("MDFe", RespostaDistribuicao("000000000000302", "000000000000302",
                                         {{"000000000000301", "procMDFe_v3.00.xsd", Empacotar(MdfeProcEncerrado)},
                                          {"000000000000302", "procEventoMDFe_v3.00.xsd", Empacotar(ProcEventoMDFe)}}));
    ASSERT_EQ(r.docZip.Count(), 2);
    const TresDFe& res = r.docZip.Items(0).resDFe;
    EXPECT_EQ(res.chDFe, ChMDFe);
    EXPECT_EQ(res.cSitDFe, snEncerrado);
    EXPECT_DOUBLE_EQ(res.dhEmi, EncodeDateTime(2024, 5, 4, 7, 0, 0));
    EXPECT_EQ(res.nProt, "935240000000001");
    // The sample's vCarga is 900.00, and it must not end up in vNF.
    EXPECT_DOUBLE_EQ(res.vNF, 0);
    const TprocEvento& p = r.docZip.Items(1).procEvento;
    EXPECT_EQ(p.tpEvento, teEncerramento);
    EXPECT_EQ(p.chDFe, ChMDFe);
    EXPECT_EQ(p.RetinfEvento.cStat, 135);
    EXPECT_EQ(p.RetinfEvento.tpEvento, teEncerramento);
}

TEST_F(TRetDistDFeIntTeste, BrokenPacketsRaiseTheGeneralException) {
    // The raw gzip bytes, needed because the truncated case has to cut them before Base64 is
    // applied; cutting the encoded text could break the encoding instead and give another error.
    const std::string gz = GZip(ResNFe);
    struct Caso {
        const char* nome;
        std::string schema;
        std::string conteudo;
        // Cap on the inflated size of a single packet. Only the case that tests it sets a value of
        // its own.
        size_t limite;
        std::string mensagem;  // exact, or the beginning when it ends with "..."
    };
    // Each case has one defect, so its message can only come from that. The cap case adds 5000
    // spaces to a good document: trailing blanks are legal XML, so only the 4096 byte limit can
    // refuse it. The undeclared entity is one that HTML knows, but XML predefines just five and
    // that is not among them.
    const Caso casos[] = {
        {"unknown schema", "resXYZ_v1.00.xsd", Empacotar(ResNFe), LimiteDescompactacaoPadrao,
         "\"schresXYZ\" não é um valor TSchemaDFe válido."},
        {"over the cap", "resNFe_v1.01.xsd", Empacotar(ResNFe + std::string(5000, ' ')), 4096,
         "docZip do NSU 000000000000007 ilegível: Dados descompactados excedem o limite de 4096 bytes"},
        {"not Base64", "resNFe_v1.01.xsd", "H4sI@@@@", LimiteDescompactacaoPadrao,
         "docZip do NSU 000000000000007 ilegível: Texto Base64 inválido"},
        {"empty packet", "resNFe_v1.01.xsd", "", LimiteDescompactacaoPadrao,
         "docZip do NSU 000000000000007 ilegível: Dados compactados vazios"},
        {"truncated gzip", "resNFe_v1.01.xsd", Base64(gz.substr(0, gz.size() / 2)), LimiteDescompactacaoPadrao,
         "docZip do NSU 000000000000007 ilegível: Dados compactados inválidos: dados compactados incompletos"},
        {"DTD", "resNFe_v1.01.xsd",
         Empacotar("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><resNFe><xNome>&b;</xNome>"
                   "</resNFe>"),
         LimiteDescompactacaoPadrao,
         "docZip do NSU 000000000000007: declaração de tipo de documento (DTD) não é aceita"},
        {"not well-formed", "resNFe_v1.01.xsd", Empacotar("<resNFe><chNFe>1</resNFe>"), LimiteDescompactacaoPadrao,
         "docZip do NSU 000000000000007: XML mal formado (linha 1): ..."},
        {"undeclared entity", "resNFe_v1.01.xsd", Empacotar("<resNFe><xNome>&atilde;</xNome></resNFe>"),
         LimiteDescompactacaoPadrao, "docZip do NSU 000000000000007: XML mal formado (linha 1): ..."},
    };
    for (const auto& c : casos) {
        TRetDistDFeInt r("NFe");
        r.LimiteDescompactacao = c.limite;
        // The reply's own NSU is 7 and the packet's is written with 15 digits, so the long form in
        // a message shows that it names the packet.
        r.Leitor.Arquivo = RespostaDistribuicao("7", "7", {{"000000000000007", c.schema, c.conteudo}});
        std::string falha = Falha(r);
        // For a message ending in three dots only the part before them is compared, which leaves
        // the parser's own wording free. The size check keeps a message of just three dots from
        // becoming an empty beginning that matches everything.
        if (c.mensagem.size() > 3 && c.mensagem.ends_with("..."))
            EXPECT_TRUE(falha.starts_with(c.mensagem.substr(0, c.mensagem.size() - 3))) << c.nome << ": " << falha;
        else
            EXPECT_EQ(falha, c.mensagem) << c.nome;
    }
}

// Packets that inflate far past their size are refused once the reply's packets together pass its allowance:
// inflating stops there, whether one packet of tiny elements or many ordinary ones get there.
TEST_F(TRetDistDFeIntTeste, InflatingPacketsStopAtTheReplyAllowance) {
    // 10485760 elements of 4 characters make 41943040 bytes, above the default allowance of
    // 33554432. Such repetition compresses to very little.
    std::string elementos;
    for (int i = 0; i < 10 * 1024 * 1024; ++i) elementos += "<a/>";
    const std::string bomba = "<resNFe>" + elementos + "</resNFe>";
    // A good document followed by 200000 spaces, so only its size can cause a refusal. Five of
    // them come to a little over 1000000 bytes and fit in 1048576; the sixth passes it, which is
    // why the expected message names NSU 6.
    const std::string grande = ResNFe + std::string(200000, ' ');
    std::vector<TDocZipTeste> oito;
    // Fourteen zeros and one digit make the 15 digits of an NSU, so this form holds only up to 9
    // packets.
    for (int i = 1; i <= 8; ++i)
        oito.push_back({"00000000000000" + std::to_string(i), "resNFe_v1.01.xsd", Empacotar(grande)});

    struct Caso {
        const char* nome;
        // Limit for all packets of a reply together, as opposed to the cap on a single one. The
        // first case takes the value of a new reader, which ties the default to the number in its
        // message.
        size_t permitido;
        std::vector<TDocZipTeste> pacotes;
        std::string mensagem;
    } casos[] = {
        {"one packet of 40 MB of tiny elements, default allowance",
         TRetDistDFeInt("NFe").LimiteDescompactacaoRetorno,
         {{"000000000000007", "resNFe_v1.01.xsd", Empacotar(bomba)}},
         "docZip do NSU 000000000000007 ilegível: os documentos do retorno descompactados excedem o limite de "
         "33554432 bytes por retorno"},
        {"eight packets of 200 kB, 1 MB allowed", 1024 * 1024, oito,
         "docZip do NSU 000000000000006 ilegível: os documentos do retorno descompactados excedem o limite de "
         "1048576 bytes por retorno"},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TRetDistDFeInt r("NFe");
        r.LimiteDescompactacaoRetorno = c.permitido;
        r.Leitor.Arquivo = RespostaDistribuicao("8", "8", c.pacotes);
        // As sent, each reply stays below 102400 bytes, so the refusal has to come from what the
        // packets inflate to.
        EXPECT_LT(r.Leitor.Arquivo.size(), 100u * 1024u);
        EXPECT_EQ(Falha(r), c.mensagem);
    }

    // Under the allowance the same packets read.
    TRetDistDFeInt r("NFe");
    // Exactly the sum of the eight inflated packets: a total equal to the allowance is still
    // accepted, and one byte more would not be.
    r.LimiteDescompactacaoRetorno = 8 * grande.size();
    r.Leitor.Arquivo = RespostaDistribuicao("8", "8", oito);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.docZip.Count(), 8);
}

// The reply itself is held to the limit of every reply: a longer one is refused before anything is read.
TEST_F(TRetDistDFeIntTeste, ReplyOverTheSizeLimitIsRefusedUnread) {
    TRetDistDFeInt r("NFe");
    std::string resposta = RespostaDistribuicao("1", "1", {{"000000000000001", "resNFe_v1.01.xsd", Empacotar(ResNFe)}});
    // xObs alone has the maximum length, so the rest of the reply takes it over. The packet in it
    // is a good one, and nothing but the length is wrong. If the tag searched for were missing,
    // insert would throw out_of_range and the test would fail at once.
    resposta.insert(resposta.find("<loteDistDFeInt>"), "<xObs>" + std::string(TamanhoMaximoRetorno, 'x') + "</xObs>");
    r.Leitor.Arquivo = resposta;
    // Unlike a bad packet, an overlong reply gives false and no exception; cStat and XML show that
    // not even the reply's own fields were taken.
    EXPECT_FALSE(r.LerXml());
    EXPECT_EQ(r.docZip.Count(), 0);
    EXPECT_EQ(r.cStat, 0);
    EXPECT_EQ(r.XML, "");
}

TEST_F(TRetDistDFeIntTeste, PacketAtTheCapIsRead) {
    TRetDistDFeInt r("NFe");
    // The cap is inclusive: a packet that inflates to exactly this many bytes is read.
    r.LimiteDescompactacao = ResNFe.size();
    r.Leitor.Arquivo = RespostaDistribuicao("1", "1", {{"000000000000001", "resNFe_v1.01.xsd", Empacotar(ResNFe)}});
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.docZip.Items(0).resDFe.chDFe, ChNFe);
}

TEST_F(TRetDistDFeIntTeste, ReadsFromAFileAndStartsAfreshEachTime) {
    const std::string arquivo = PastaTemporariaTeste() + "/ret-dist.xml";
    {
        // The inner block closes the stream, and so flushes it, before the reader opens the file.
        // Binary mode keeps the bytes as they are on every platform.
        std::ofstream f(arquivo, std::ios::binary);
        f << RespostaDistribuicao("000000000000125", "000000000000125",
                                  {{"000000000000125", "procCTe_v3.00.xsd", Empacotar(CteProcCancelado)}});
    }
    TRetDistDFeInt r("CTe");
    // The file is loaded first and LerXml called after it. One item in the list after both calls
    // means the packet was not added twice.
    ASSERT_TRUE(r.LerXMLFromFile(arquivo));
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.docZip.Count(), 1);
    EXPECT_EQ(r.docZip.Items(0).resDFe.cSitDFe, snCancelado);
    EXPECT_EQ(r.ultNSU, "000000000000125");
}

}  // namespace

}  // namespace pcn_ret_dist_dfe_int_test
