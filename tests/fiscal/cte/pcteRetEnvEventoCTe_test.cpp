/*
 * Checks how TRetEventoCTe reads CT-e events, the replies to them, and the processed form that
 * holds both. Small builders assemble the XML from shared constants, and the tests load it through
 * Leitor.Arquivo, call LerXml and compare the result. Data from the event itself lands in
 * InfEvento and signature, while data from replies lands in the retEvento list and in the object's
 * own cStat and xMotivo. The later tests go through the details that vary with the event type, and
 * one table covers texts that make LerXml return false.
 */
#include "fiscal/cte/pcteRetEnvEventoCTe.h"

#include <gtest/gtest.h>

#include <string>

#include "EsquemaFixture.h"
#include "fiscal/dfe/MensagensDFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace pcte_ret_env_evento_cte_test {
using namespace cte;

namespace {

// The constants below are built from one another as the program starts, in the order they are
// written: EventoCanc needs IdCanc, and through Assinatura also Cert. Moving Chave or Cert under
// them would make them read strings that are not yet constructed.
const std::string Chave = "35240312345678000195570010000001231123456780";
const std::string Cert = "TUlJQ2V6Q0NBZVNnQXdJQkFnSUpBTw==";

// Gives a Signature group whose Reference points to Id with a leading "#". Digest, signature value
// and certificate are fixed texts, not computed from the event, so they serve to check reading and
// structure, not cryptography.
std::string Assinatura(const std::string& Id) {
    return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
           "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
           "<Reference URI=\"#" +
           Id +
           "\"><Transforms>"
           "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
           "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
           "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
           "<DigestValue>9zXh2q0cH2m6B8bUQz3Z5mH0t9E=</DigestValue></Reference></SignedInfo>"
           "<SignatureValue>Qm9hIGFzc2luYXR1cmEgZGUgdGVzdGU=</SignatureValue>"
           "<KeyInfo><X509Data><X509Certificate>" +
           Cert + "</X509Certificate></X509Data></KeyInfo></Signature>";
}

// The Id joins "ID", the event type 110111, the 44 digits of the key and the two-digit sequence
// 01, 54 characters in all. It has to agree with tpEvento, chCTe and nSeqEvento inside EventoCanc.
const std::string IdCanc = "ID110111" + Chave + "01";

const std::string EventoCanc =
    "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infEvento Id=\"" + IdCanc +
    "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chCTe>" + Chave +
    "</chCTe><dhEvento>2024-03-10T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
    "<detEvento versaoEvento=\"3.00\"><evCancCTe><descEvento>Cancelamento</descEvento><nProt>135240000000001"
    "</nProt><xJust>Servico nao foi prestado</xJust></evCancCTe></detEvento></infEvento>" +
    Assinatura(IdCanc) + "</eventoCTe>";

// Gives one result group with no root around it, so several can be joined in one reply. cStat is
// text and not a number, which lets a test pass "abc" or "13x5". The group is written without
// blanks between its tags, and the first test also uses it as the expected value of
// RetInfEvento.XML, so a change here alters both input and expectation.
std::string ResultadoEvento(const std::string& cStat,
                            const std::string& xMotivo = "Evento registrado e vinculado a CT-e") {
    return "<infEvento Id=\"ID135240000000099\"><tpAmb>2</tpAmb><verAplic>SP-CTe-2024</verAplic><cOrgao>35</cOrgao>"
           "<cStat>" +
           cStat + "</cStat><xMotivo>" + xMotivo + "</xMotivo><chCTe>" + Chave +
           "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
           "<dhRegEvento>2024-03-10T10:00:05-03:00</dhRegEvento><nProt>135240000000099</nProt></infEvento>";
}

// Wraps any content, even none, in the chosen root. It adds no XML declaration, because the result
// is also placed inside procEventoCTe, where a declaration would make the document malformed.
std::string Retorno(const std::string& Conteudo, const std::string& Raiz = "retEventoCTe") {
    return "<" + Raiz + " xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">" + Conteudo + "</" + Raiz + ">";
}

}  // namespace

TEST(TRetEventoCTe, ProcessedEventGivesTheEventAndOneResult) {
    const std::string proc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">" +
        EventoCanc + Retorno(ResultadoEvento("135")) + "</procEventoCTe>";
    // A schema error is reported here but does not end the test, so the reading below is checked
    // in either case.
    EXPECT_EQ(ErrosDeEsquema(proc, "PL_CTe_300a_NT2022.001/procEventoCTe_v3.00.xsd"), "");

    TRetEventoCTe r;
    r.Leitor.Arquivo = proc;
    ASSERT_TRUE(r.LerXml());

    // The event and its result both use a group named infEvento, with chCTe, tpEvento and
    // nSeqEvento in each. The values that differ show that they are not mixed up: Id is IdCanc
    // here and ID135240000000099 in the result, and the protocol ends in 001 in the event and in
    // 099 in the result.
    const TInfEvento& ev = r.InfEvento;
    EXPECT_EQ(ev.Id, IdCanc);
    EXPECT_EQ(ev.cOrgao(), 35);
    EXPECT_EQ(ev.tpAmb, taHomologacao);
    EXPECT_EQ(ev.CNPJ, "12345678000195");
    EXPECT_EQ(ev.chCTe, Chave);
    EXPECT_EQ(ev.dhEvento, EncodeDateTime(2024, 3, 10, 10, 0, 0));
    EXPECT_EQ(ev.tpEvento, teCancelamento);
    EXPECT_EQ(ev.nSeqEvento, 1);
    EXPECT_EQ(ev.versaoEvento, "3.00");
    EXPECT_EQ(ev.detEvento.descEvento, "Cancelamento");
    EXPECT_EQ(ev.detEvento.nProt, "135240000000001");
    EXPECT_EQ(ev.detEvento.xJust, "Servico nao foi prestado");
    // The URI is kept as written, with its "#", so it equals the event's Id only after that sign
    // is removed.
    EXPECT_EQ(r.signature.URI, "#" + IdCanc);
    EXPECT_EQ(r.signature.DigestValue, "9zXh2q0cH2m6B8bUQz3Z5mH0t9E=");
    EXPECT_EQ(r.signature.SignatureValue, "Qm9hIGFzc2luYXR1cmEgZGUgdGVzdGU=");
    EXPECT_EQ(r.signature.X509Certificate, Cert);

    EXPECT_EQ(r.versao, "3.00");
    // This has to stop the test on failure, since the next line takes element 0 of the list.
    ASSERT_EQ(r.retEvento.Count(), 1);
    const TRetInfEvento& ret = r.retEvento[0].RetInfEvento;
    EXPECT_EQ(ret.Id, "ID135240000000099");
    EXPECT_EQ(ret.tpAmb, taHomologacao);
    EXPECT_EQ(ret.verAplic, "SP-CTe-2024");
    EXPECT_EQ(ret.cOrgao, 35);
    EXPECT_EQ(ret.cStat, 135);
    EXPECT_EQ(ret.xMotivo, "Evento registrado e vinculado a CT-e");
    EXPECT_EQ(ret.chCTe, Chave);
    EXPECT_EQ(ret.tpEvento, teCancelamento);
    EXPECT_EQ(ret.xEvento, "Cancelamento");
    EXPECT_EQ(ret.nSeqEvento, 1);
    EXPECT_EQ(ret.dhRegEvento, EncodeDateTime(2024, 3, 10, 10, 0, 5));
    EXPECT_EQ(ret.nProt, "135240000000099");
    // XML keeps the text of the result group exactly, its own opening and closing tags included
    // but without the retEventoCTe root around it.
    EXPECT_EQ(ret.XML, ResultadoEvento("135"));
    EXPECT_EQ(r.cStat, 135);

    // Read again, the results and the lists double.
    ASSERT_TRUE(r.LerXml());
    // LerXml adds to retEvento without emptying it first: one result read twice makes 2. A caller
    // that wants only the new results needs a new object for each text, as the loops below have.
    EXPECT_EQ(r.retEvento.Count(), 2);
}

TEST(TRetEventoCTe, BareRepliesOfEveryRoot) {
    struct {
        const char* caso;
        std::string texto;
        int resultados;
        // The status expected on the object itself, taken from the result groups. With 135
        // followed by 573 it ends as 573. The 999 of the last case stands directly under the root,
        // outside a result group, so it is not taken and the value stays 0.
        int cStat;
        const char* xMotivo;
    } casos[] = {
        {"retEventoCTe", Retorno(ResultadoEvento("135", "Rejeição: Duplicidade de evento")), 1, 135,
         "Rejeição: Duplicidade de evento"},
        {"retEnvEvento with two results: the last sets the object",
         Retorno(ResultadoEvento("135") + ResultadoEvento("573", "Rejeição: Ação"), "retEnvEvento"), 2, 573,
         "Rejeição: Ação"},
        {"retEvento", Retorno(ResultadoEvento("136"), "retEvento"), 1, 136, "Evento registrado e vinculado a CT-e"},
        {"a reply without results gives one empty result", Retorno("<cStat>999</cStat>"), 1, 0, ""},
    };
    for (const auto& c : casos) {
        TRetEventoCTe r;
        r.Leitor.Arquivo = c.texto;
        ASSERT_TRUE(r.LerXml()) << c.caso;
        EXPECT_EQ(r.retEvento.Count(), c.resultados) << c.caso;
        EXPECT_EQ(r.cStat, c.cStat) << c.caso;
        EXPECT_EQ(r.xMotivo, c.xMotivo) << c.caso;
        // The key inside a result goes to that result's RetInfEvento alone. InfEvento is filled
        // from an event, and these texts have none.
        EXPECT_EQ(r.InfEvento.chCTe, "") << c.caso;
    }
    TRetEventoCTe vazio;
    vazio.Leitor.Arquivo = Retorno("");
    ASSERT_TRUE(vazio.LerXml());
    // Even an empty root adds one entry, which is why element 0 exists here. Its status of 0 and
    // empty XML tell it from a real result.
    EXPECT_EQ(vazio.retEvento[0].RetInfEvento.XML, "");
    EXPECT_EQ(vazio.retEvento[0].RetInfEvento.cStat, 0);
}

TEST(TRetEventoCTe, TextsThatCannotBeReadGiveFalseWithoutException) {
    struct {
        const char* caso;
        std::string texto;
        int resultados;  // what was filled before the failure stays
        // In the event, chCTe comes before dhEvento and nSeqEvento, so a bad date or sequence
        // leaves the key already filled. The cases with a bad cStat hold no event, and there the
        // key stays empty.
        std::string chCTe;
    } casos[] = {
        {"empty", "", 0, ""},
        {"another message", "<retConsSitCTe versao=\"3.00\"><cStat>100</cStat></retConsSitCTe>", 0, ""},
        {"non-numeric cStat", Retorno(ResultadoEvento("abc")), 1, ""},
        {"cStat with letters", Retorno(ResultadoEvento("13x5")), 1, ""},
        {"non-numeric sequence in the event", StringReplace(EventoCanc, "<nSeqEvento>1<", "<nSeqEvento>um<"), 0, Chave},
        {"date that is no date", StringReplace(EventoCanc, "2024-03-10T10", "2024-13-45T10"), 0, Chave},
        {"over the size limit", Retorno(std::string(TamanhoMaximoRetorno, 'x')), 0, ""},
    };
    for (const auto& c : casos) {
        TRetEventoCTe r;
        r.Leitor.Arquivo = c.texto;
        // Starts as true so that a call that throws before assigning it also fails the check for
        // false.
        bool lido = true;
        EXPECT_NO_THROW(lido = r.LerXml()) << c.caso;
        EXPECT_FALSE(lido) << c.caso;
        // An entry joins the list before its fields are converted, so a bad cStat leaves 1. The
        // oversized text leaves 0, although a root without results normally gives one empty entry:
        // it is turned down before its root is handled.
        EXPECT_EQ(r.retEvento.Count(), c.resultados) << c.caso;
        EXPECT_EQ(r.InfEvento.chCTe, c.chCTe) << c.caso;
        // A partly numeric status is not cut short: "13x5" leaves 0, not 13.
        EXPECT_EQ(r.cStat, 0) << c.caso;
    }
}

TEST(TRetEventoCTe, DeliveryReceiptWithKeysAndSignature) {
    const std::string Id = "ID110180" + Chave + "01";
    const std::string evento =
        "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infEvento Id=\"" + Id +
        "\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CPF>12345678909</CPF><chCTe>" + Chave +
        "</chCTe><dhEvento>2024-03-10T10:00:00-03:00</dhEvento><tpEvento>110180</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<detEvento versaoEvento=\"3.00\"><evCECTe><descEvento>Comprovante de Entrega do CT-e</descEvento>"
        "<nProt>135240000000001</nProt><dhEntrega>2024-03-10T08:00:00-04:00</dhEntrega><nDoc>12345678900</nDoc>"
        "<xNome>Jos&#xE9; &amp; Filhos</xNome><latitude>-15.601411</latitude><longitude>-56.097892</longitude>"
        "<hashEntrega>Z2VzdGFvIGRhIGVudHJlZ2EgMDE=</hashEntrega>"
        "<dhHashEntrega>2024-03-10T08:01:00-04:00</dhHashEntrega>"
        "<infEntrega><chNFe>35240311222333000181550010000000011000000012</chNFe></infEntrega>"
        "<infEntrega><chNFe>35240311222333000181550010000000021000000027</chNFe></infEntrega>"
        "<infEntrega><chNFe>35240311222333000181550010000000031000000031</chNFe></infEntrega>"
        "</evCECTe></detEvento></infEvento>" +
        Assinatura(Id) + "</eventoCTe>";
    TRetEventoCTe r;
    r.Leitor.Arquivo = evento;
    ASSERT_TRUE(r.LerXml());
    // An event without a reply is a successful read too, with an empty list. Compare a reply
    // without results, which gives one empty entry.
    EXPECT_EQ(r.retEvento.Count(), 0);
    // The member CNPJ takes whichever document the event carries, here the 11 digits of a CPF.
    EXPECT_EQ(r.InfEvento.CNPJ, "12345678909");
    EXPECT_EQ(r.InfEvento.tpEvento, teComprEntrega);
    const TDetEvento& d = r.InfEvento.detEvento;
    // Both the numeric reference for é and the one for the ampersand are decoded, and the text
    // comes out as UTF-8.
    EXPECT_EQ(d.xNome, "José & Filhos");
    // The hour stays 8 despite the offset -04:00: local time is kept and not converted.
    EXPECT_EQ(d.dhEntrega, EncodeDateTime(2024, 3, 10, 8, 0, 0));
    EXPECT_DOUBLE_EQ(d.latitude, -15.601411);
    EXPECT_DOUBLE_EQ(d.longitude, -56.097892);
    EXPECT_EQ(d.hashEntrega, "Z2VzdGFvIGRhIGVudHJlZ2EgMDE=");
    ASSERT_EQ(d.infEntrega.Count(), 3);
    EXPECT_EQ(d.infEntrega[0].chNFe, "35240311222333000181550010000000011000000012");
    EXPECT_EQ(d.infEntrega[2].chNFe, "35240311222333000181550010000000031000000031");
    EXPECT_EQ(r.signature.URI, "#" + Id);
    EXPECT_EQ(r.signature.DigestValue, "9zXh2q0cH2m6B8bUQz3Z5mH0t9E=");
    EXPECT_EQ(r.signature.SignatureValue, "Qm9hIGFzc2luYXR1cmEgZGUgdGVzdGU=");
    EXPECT_EQ(r.signature.X509Certificate, Cert);
}

TEST(TRetEventoCTe, GTVAndCorrectionListsAndEPECFields) {
    const std::string evento =
        "<evento versao=\"3.00\"><infEvento Id=\"x\"><chCTe>" + Chave +
        "</chCTe><tpEvento>110170</tpEvento>"
        "<detEvento versaoEvento=\"3.00\"><evGTV><descEvento>Informacoes da GTV</descEvento>"
        "<infGTV><nDoc>00000000000000000123</nDoc><id>GTV00000000000000001</id><serie>001</serie>"
        "<dEmi>2024-03-09</dEmi><nDV>7</nDV><qCarga>3.5000</qCarga>"
        "<infEspecie><tpEspecie>2</tpEspecie><vEspecie>1500.00</vEspecie></infEspecie>"
        "<infEspecie><tpEspecie>4</tpEspecie></infEspecie>"
        "<rem><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE><UF>RJ</UF><xNome>Banco</xNome></rem>"
        "<dest><CPF>12345678909</CPF><UF>MG</UF><xNome>Pessoa</xNome></dest>"
        "<placa>ABC1D23</placa><UF>SP</UF><RNTRC>12345678</RNTRC></infGTV>"
        "<infGTV><nDoc>2</nDoc><placa>XYZ9A87</placa><UF>PR</UF></infGTV>"
        "</evGTV></detEvento></infEvento></evento>";
    TRetEventoCTe r;
    r.Leitor.Arquivo = evento;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.InfEvento.tpEvento, teGTV);
    const TInfGTVCollection& gtv = r.InfEvento.detEvento.infGTV;
    ASSERT_EQ(gtv.Count(), 2);
    // nDoc is text, so its leading zeros survive; as a number, this value would shrink to 123.
    EXPECT_EQ(gtv[0].nDoc, "00000000000000000123");
    EXPECT_EQ(gtv[0].dEmi, EncodeDate(2024, 3, 9));
    EXPECT_EQ(gtv[0].nDV, 7);
    EXPECT_DOUBLE_EQ(gtv[0].qCarga, 3.5);
    ASSERT_EQ(gtv[0].infEspecie.Count(), 2);
    // The codes in the text become enumeration values: 2 gives teCheque and, in the next group, 4
    // gives teOutros.
    EXPECT_EQ(gtv[0].infEspecie[0].tpEspecie, teCheque);
    EXPECT_DOUBLE_EQ(gtv[0].infEspecie[0].vEspecie, 1500);
    EXPECT_EQ(gtv[0].infEspecie[1].tpEspecie, teOutros);
    // CNPJCPF holds either document: the sender is identified by a CNPJ and, below, the recipient
    // by a CPF.
    EXPECT_EQ(gtv[0].rem.CNPJCPF, "11222333000181");
    EXPECT_EQ(gtv[0].rem.IE, "ISENTO");
    EXPECT_EQ(gtv[0].rem.UF, "RJ");
    EXPECT_EQ(gtv[0].dest.CNPJCPF, "12345678909");
    EXPECT_EQ(gtv[0].dest.xNome, "Pessoa");
    EXPECT_EQ(gtv[0].placa, "ABC1D23");
    EXPECT_EQ(gtv[0].UF, "RJ");  // the first UF of the group is the sender's
    EXPECT_EQ(gtv[1].UF, "PR");
    // The second group has no sender, and nothing carries over from the first: each entry starts
    // with empty parties.
    EXPECT_EQ(gtv[1].rem.CNPJCPF, "");

    const std::string cce =
        "<eventoCTe versao=\"3.00\"><infEvento><tpEvento>110110</tpEvento><detEvento versaoEvento=\"3.00\">"
        "<evCCeCTe><descEvento>Carta de Correcao</descEvento>"
        "<infCorrecao><grupoAlterado>ide</grupoAlterado><campoAlterado>natOp</campoAlterado>"
        "<valorAlterado>A &lt; B</valorAlterado></infCorrecao>"
        "<infCorrecao><grupoAlterado>g</grupoAlterado><campoAlterado>c</campoAlterado><valorAlterado>v"
        "</valorAlterado><nroItemAlterado>03</nroItemAlterado></infCorrecao><xCondUso>x</xCondUso>"
        "</evCCeCTe></detEvento></infEvento></eventoCTe>";
    TRetEventoCTe rc;
    rc.Leitor.Arquivo = cce;
    ASSERT_TRUE(rc.LerXml());
    ASSERT_EQ(rc.InfEvento.detEvento.infCorrecao.Count(), 2);
    EXPECT_EQ(rc.InfEvento.detEvento.infCorrecao[0].valorAlterado, "A < B");
    // "03" becomes the number 3. The first correction has no item number, since that element may
    // be missing.
    EXPECT_EQ(rc.InfEvento.detEvento.infCorrecao[1].nroItemAlterado, 3);
    EXPECT_EQ(rc.InfEvento.detEvento.xCondUso(), "");  // not read

    const std::string epec =
        "<eventoCTe versao=\"3.00\"><infEvento><tpEvento>110113</tpEvento><detEvento versaoEvento=\"3.00\">"
        "<evEPECCTe><descEvento>EPEC</descEvento><xJust>Falha de comunicacao</xJust><vICMS>12.50</vICMS>"
        "<vTPrest>100.00</vTPrest><vCarga>2500.75</vCarga><toma4><toma>3</toma><UF>SP</UF>"
        "<CNPJ>11222333000181</CNPJ><IE>ISENTO</IE></toma4><modal>02</modal><UFIni>SP</UFIni><UFFim>MG</UFFim>"
        "<tpCTe>0</tpCTe><dhEmi>2024-03-10T09:30:00-03:00</dhEmi></evEPECCTe></detEvento></infEvento></eventoCTe>";
    TRetEventoCTe re;
    re.Leitor.Arquivo = epec;
    ASSERT_TRUE(re.LerXml());
    const TDetEvento& d = re.InfEvento.detEvento;
    EXPECT_EQ(re.InfEvento.tpEvento, teEPEC);
    EXPECT_DOUBLE_EQ(d.vICMS, 12.5);
    EXPECT_DOUBLE_EQ(d.vCarga, 2500.75);
    // The taker's data sits one level down, inside toma4: code 3 there gives tmDestinatario, and
    // the UF, CNPJ and IE checked below come from the same group.
    EXPECT_EQ(d.toma, tmDestinatario);
    EXPECT_EQ(d.UF, "SP");
    EXPECT_EQ(d.CNPJCPF, "11222333000181");
    EXPECT_EQ(d.IE, "ISENTO");
    // The two-digit code 02 is matched to mdAereo.
    EXPECT_EQ(d.modal, mdAereo);
    EXPECT_EQ(d.UFIni, "SP");
    EXPECT_EQ(d.UFFim, "MG");
    EXPECT_EQ(d.dhEmi, 0);  // not read
}

}  // namespace pcte_ret_env_evento_cte_test
