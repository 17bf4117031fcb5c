// The MDF-e writer: access key, layout versions, the official schemas of every modal, the modal rules and the
// frame's counts and sizes.
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "TextoTeste.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EsquemaFixture.h"
#include "FonteAleatoriaFixa.h"
#include "MDFeFixture.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/mdfe/pmdfeProcMDFe.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pmdfe_mdfe_w_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

// Writes the model and gives the text; the alerts stay in the writer.
struct Escrita {
    // The writer works on the caller's model and changes it, so M must outlive this object, and
    // the tests look at M after writing.
    explicit Escrita(TMDFe& M) : W(M) { PrepararEscritor(W); }
    std::string Xml() {
        // Ok holds a value of the last writing only, so it is to be read after Xml has run. It
        // comes out false when a count over the maximum raised an alert, although the text is
        // complete.
        Ok = W.GerarXml();
        return W.Gerador.ArquivoFormatoXML;
    }
    std::string Alertas() const { return W.Gerador.ListaDeAlertas.Text(); }
    TMDFeW W;
    bool Ok = false;
};

// For tests that need only the text. The string is returned by value, so it outlives the temporary
// writer, whose alerts are lost with it.
std::string Escrever(TMDFe& M) { return Escrita(M).Xml(); }

// Joins the two parts with nothing between them, so EsquemasMDFe has to end with a separator.
std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

}  // namespace

// ---- Access key ----

TEST(MDFeW, TheKeyIsBuiltFromTheIdentificationAndWrittenBack) {
    // The key gives the issuer 14 places, so the CPF is padded to 00012345678909. The check digit
    // is modulo 11 with weights 2 to 9 from the right: the first key sums to 722, remainder 7,
    // digit 11 - 7 = 4; the second to 752, remainder 4, digit 7.
    struct {
        const char* Emitente;
        const char* Id;
        int cDV;
        const char* Elemento;
    } Casos[] = {
        {"12345678000195", "MDFe31240312345678000195580010000001231876543214", 4, "<CNPJ>12345678000195</CNPJ>"},
        {"12345678909", "MDFe31240300012345678909580010000001231876543217", 7, "<CPF>12345678909</CPF>"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Emitente);
        TMDFe M;
        PreencherMDFe(M, moRodoviario, 3.0);
        M.emit.CNPJCPF = c.Emitente;
        Escrita E(M);
        const std::string Xml = E.Xml();
        // Writing stores the key and its check digit back in the model; neither was set by this
        // test.
        EXPECT_EQ(M.infMDFe.Id, c.Id);
        // ChaveMDFe gives the digits alone, so the four letters of the MDFe prefix are cut off
        // before comparing.
        EXPECT_EQ(E.W.ChaveMDFe(), std::string(c.Id).substr(4));
        EXPECT_EQ(M.Ide.cDV, c.cDV);
        EXPECT_EQ(M.Ide.cMDF, 87654321);
        EXPECT_TRUE(Contem(Xml, "<cMDF>87654321</cMDF><cDV>" + std::to_string(c.cDV) + "</cDV>"));
        EXPECT_TRUE(Contem(Xml, std::string("Id=\"") + c.Id + "\""));
        EXPECT_TRUE(Contem(Xml, c.Elemento));
    }
}

TEST(MDFeW, AZeroCodeIsDrawnOnceAndKept) {
    TMDFe M;
    PreencherMDFe(M, moRodoviario, 3.0);
    // A code of 0 means that none was chosen yet, and the writer has to draw one.
    M.Ide.cMDF = 0;
    {
        // Pins the random source to a single value for the length of this block. A writer that
        // drew twice would not find a second value here.
        const TFonteAleatoriaFixa Fonte({87654321});
        Escrever(M);
    }
    // The drawn code is kept in the model, which is what makes the next writing give the same key.
    EXPECT_EQ(M.Ide.cMDF, 87654321);
    const std::string Id = M.infMDFe.Id;
    EXPECT_EQ(Id, "MDFe31240312345678000195580010000001231876543214");
    Escrever(M);  // no value left in the pinned source: the kept code is used
    EXPECT_EQ(M.infMDFe.Id, Id);

    // A code that is never drawn is still used as given.
    M.Ide.cMDF = 12345678;
    const std::string Xml = Escrever(M);
    EXPECT_EQ(M.Ide.cMDF, 12345678);
    EXPECT_TRUE(Contem(Xml, "<cMDF>12345678</cMDF>"));
}

// ---- Versions ----

TEST(MDFeW, TheVersionChoosesTheLayout) {
    // Layout 3.00 adds the offset to date-times and writes the newer elements of ide. A version of
    // 0, as in a model where none was set, is written as 1.00.
    struct {
        double Versao;
        const char* Atributo;
        const char* dhEmi;
        bool ComTpTransp;
    } Casos[] = {
        {3.0, "versao=\"3.00\"", "<dhEmi>2024-03-09T14:05:00-03:00</dhEmi>", true},
        {1.0, "versao=\"1.00\"", "<dhEmi>2024-03-09T14:05:00</dhEmi>", false},
        {0, "versao=\"1.00\"", "<dhEmi>2024-03-09T14:05:00</dhEmi>", false},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Versao);
        TMDFe M;
        PreencherMDFe(M, moRodoviario, c.Versao);
        // Both fields are set for every version, so their absence at 1.00 comes from the layout
        // and not from an empty model.
        M.Ide.tpTransp = ttETC;
        M.Ide.indCanalVerde = tiSim;
        const std::string Xml = Escrever(M);
        EXPECT_TRUE(
            StartsStr("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe " + std::string(c.Atributo), Xml))
            << Xml.substr(0, 120);
        EXPECT_TRUE(Contem(Xml, c.dhEmi));
        EXPECT_EQ(Contem(Xml, "<tpTransp>1</tpTransp>"), c.ComTpTransp);
        EXPECT_EQ(Contem(Xml, "<indCanalVerde>1</indCanalVerde>"), c.ComTpTransp);
        EXPECT_TRUE(Contem(Xml, std::string("<infModal versaoModal=\"") + (c.ComTpTransp ? "3.00" : "1.00") + "\">"));
    }

    TMDFe M;
    // 3.1 is neither of the two layouts the writer knows, and it is refused instead of being
    // rounded to the nearest one.
    PreencherMDFe(M, moRodoviario, 3.1);
    Escrita E(M);
    E.W.Gerador.ArquivoFormatoXML = "anterior";
    try {
        E.Xml();
        FAIL() << "a layout 3.10 was written";
    } catch (const EROZuException& e) {
        EXPECT_STREQ(e.what(), "Versão 3.10 do leiaute do MDF-e não é suportada pelo gerador (versões 1.00 e 3.00)");
    }
    // The Id is still empty, so the version is checked before the key is built and a refused
    // manifest is left without one.
    EXPECT_EQ(M.infMDFe.Id, "");
}

// ---- Official schemas ----

class MDFeWEsquemas : public ::testing::TestWithParam<TModalMDFe> {};

TEST_P(MDFeWEsquemas, EachModalPassesTheDocumentAndModalSchemasSigned) {
    // Indexed by the modal's enum value, so the order of the names has to follow that of
    // TModalMDFe. A modal added to the enum needs its schema here and an entry in the
    // instantiation below.
    static const char* Modais[] = {"mdfeModalRodoviario_v3.00.xsd", "mdfeModalAereo_v3.00.xsd",
                                   "mdfeModalAquaviario_v3.00.xsd", "mdfeModalFerroviario_v3.00.xsd"};
    TMDFe M;
    PreencherTudo(M, GetParam(), 3.0);
    // The address holds an ampersand, which would not be well-formed as plain text; the schema
    // check therefore also covers the way this field is protected. Its 80 characters lie within
    // the limits tested further down.
    M.infMDFeSupl.qrCodMDFe = "https://h.example/qr?chMDFe=" + std::string(ChaveMDFeTeste) + "&tpAmb=2";
    const std::string Assinado = EscreverAssinado(M);
    EXPECT_EQ(ErrosDeEsquema(Assinado, Esquema("mdfe_v3.00.xsd")), "") << Assinado;
    // The content of infModal has a schema of its own, so it is cut out of the document and
    // validated apart from the frame.
    EXPECT_EQ(ErrosDeEsquema(ConteudoModal(Assinado), Esquema(Modais[GetParam()])), "") << ConteudoModal(Assinado);
    // A schema says nothing about whether a signature is right. Xmlsec1 checks that with an
    // implementation separate from the one that signed.
    EXPECT_TRUE(Xmlsec1Aceita(Assinado, PastaTemporariaTeste(), InfMDFeXmlsec1));
}

// Runs the test above once for each modal, and a failure names the modal's position in this list.
INSTANTIATE_TEST_SUITE_P(Modais, MDFeWEsquemas, ::testing::Values(moRodoviario, moAereo, moAquaviario, moFerroviario));

TEST(MDFeW, APaymentWithTheModelsDefaultIndicatorsStillValidates) {
    TMDFe M;
    PreencherMDFe(M, moRodoviario, 3.0);
    // Replaces the fixture's payment with a new item, so that the indicators keep the defaults of
    // the type. Only the fields set below are added to it.
    M.rodo.infANTT.infPag.Items(0) = TinfPagCollectionItem{};
    auto& Pag = M.rodo.infANTT.infPag.Items(0);
    Pag.CNPJCPF = "11222333000181";
    // One component of 100 matches the contract value of 100, so the payment is consistent in
    // itself.
    Pag.Comp.New().vComp = 100;
    Pag.vContrato = 100;
    // A PIX key alone is a sufficient way to pay; bank and agency can then stay empty.
    Pag.infBanc.PIX = "fiscal@transteste.com.br";
    const std::string Assinado = EscreverAssinado(M);
    EXPECT_EQ(ErrosDeEsquema(ConteudoModal(Assinado), Esquema("mdfeModalRodoviario_v3.00.xsd")), "");
    EXPECT_EQ(ErrosDeEsquema(Assinado, Esquema("mdfe_v3.00.xsd")), "");
}

TEST(MDFeW, ProcessedManifestsPassTheirSchema) {
    TMDFe M;
    PreencherMDFe(M, moRodoviario, 3.0);
    const std::string Assinado = EscreverAssinado(M);

    // First way to a processed manifest: TProcMDFe joins two finished texts, the signed manifest
    // and the protocol, without a model.
    TProcMDFe Proc;
    Proc.Versao = "3.00";
    Proc.XML_MDFe = Assinado;
    Proc.XML_Prot = "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>MG-3.00</verAplic><chMDFe>" +
                    std::string(ChaveMDFeTeste) +
                    "</chMDFe><dhRecbto>2024-03-09T14:10:00-03:00</dhRecbto><nProt>931240000000123</nProt>"
                    "<digVal>q0b2xJ3mV8nY5mXo6cZ0wQk3h0E=</digVal><cStat>100</cStat>"
                    "<xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
    // An assertion, because validating a text that was not generated would only add noise. The
    // alerts tell the cause.
    ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador.ListaDeAlertas.Text();
    EXPECT_EQ(ErrosDeEsquema(Proc.Gerador.ArquivoFormatoXML, Esquema("procMDFe_v3.00.xsd")), "");

    // The writer's own wrapper, from the protocol the model holds: values escaped, the receipt time with its offset.
    TMDFe P;
    PreencherMDFe(P, moRodoviario, 3.0);
    const std::string Documento = EscreverAssinado(P);
    PreencherProtocolo(P.procMDFe);
    P.procMDFe.xMotivo = "A & B";
    // Copies the three signature values from the signed text into the model through pointers to
    // members, since signing works on the text and leaves P without them. The writer can then
    // produce a Signature, which the schema requires.
    for (auto [Campo, Tag] :
         {std::pair{&TSignature::DigestValue, "DigestValue"}, std::pair{&TSignature::SignatureValue, "SignatureValue"},
          std::pair{&TSignature::X509Certificate, "X509Certificate"}})
        P.signature.*Campo = TextoEntreMarcas(Documento, std::string("<") + Tag + ">", std::string("</") + Tag + ">");
    const std::string Xml = Escrever(P);
    EXPECT_TRUE(StartsStr("<mdfeProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><MDFe ", Xml));
    EXPECT_TRUE(Contem(Xml, "<dhRecbto>2024-03-09T14:10:00-03:00</dhRecbto>"));
    // The ampersand in xMotivo has to be escaped, and the protocol must be the last thing inside
    // mdfeProc.
    EXPECT_TRUE(Contem(Xml, "<xMotivo>A &amp; B</xMotivo></infProt></protMDFe></mdfeProc>"));
    EXPECT_EQ(ErrosDeEsquema(Xml, Esquema("procMDFe_v3.00.xsd")), "") << Xml;
}

// ---- Modal rules ----

TEST(MDFeW, RoadRules) {
    struct {
        const char* Caso;
        double Versao;
        // Called without a check for an empty function, so every row has to supply one.
        std::function<void(TMDFe&)> Alterar;
        std::vector<std::string> Tem;
        std::vector<std::string> NaoTem;
        // The complete list, unlike the other two columns: a row with an empty list demands that
        // no alert at all is raised.
        std::vector<std::string> Alertas;
    } Casos[] = {
        {"empty infANTT",
         3.0,
         [](TMDFe& M) { M.rodo.infANTT = TinfANTT{}; },
         {"<rodo><veicTracao>"},
         {"<infANTT>"},
         {}},
        {"only one CIOT",
         3.0,
         [](TMDFe& M) {
             // Empties the group first, so that the operation code is its only content. The group
             // is then still written, without an RNTRC element, and the 14 digits of the holder
             // choose CNPJ rather than CPF.
             M.rodo.infANTT = TinfANTT{};
             auto& c = M.rodo.infANTT.infCIOT.New();
             c.CIOT = "123456789012";
             c.CNPJCPF = "12345678000195";
         },
         {"<infANTT><infCIOT><CIOT>123456789012</CIOT><CNPJ>12345678000195</CNPJ></infCIOT></infANTT>"},
         {"<infANTT><RNTRC>"},
         {}},
        {"layout 1.00 RNTRC as digits",
         1.0,
         [](TMDFe& M) { M.rodo.RNTRC = "12.345.678"; },
         {"<rodo><RNTRC>12345678</RNTRC><CIOT>123456789012</CIOT><veicTracao>",
          "<valePed><disp><CNPJForn>12345678000195</CNPJForn><CNPJPg>12345678000195</CNPJPg><nCompra>998877"
          "</nCompra></disp></valePed><codAgPorto>"},
         {"<infANTT>", "<infContratante>", "<lacRodo>"},
         {}},
        {"payer of 11 characters",
         3.0,
         [](TMDFe& M) { M.rodo.infANTT.valePed.disp.Items(0).CNPJPg = "12345678909"; },
         {"<CPFPg>12345678909</CPFPg>"},
         {"<CNPJPg>"},
         {}},
        {"no payer", 3.0, [](TMDFe& M) { M.rodo.infANTT.valePed.disp.Items(0).CNPJPg = ""; }, {}, {"Pg>"}, {}},
        {"indicators not allowed",
         3.0,
         [](TMDFe& M) {
             // A negative indicator is expressed by leaving the element out; it is not written as
             // 0.
             auto& p = M.rodo.infANTT.infPag.Items(0);
             p.indAltoDesemp = tiNao;
             p.indAntecipaAdiant = tiNao;
         },
         {"<vAdiant>500.00</vAdiant><infPrazo>"},
         {"<indAltoDesemp>", "<indAntecipaAdiant>"},
         {}},
        {"cash payment with instalments",
         3.0,
         [](TMDFe& M) {
             // Instalments make sense only for a payment in terms. With ipVista the infPrazo group
             // is dropped, even though the model holds items, and no alert is raised.
             auto& p = M.rodo.infANTT.infPag.Items(0);
             p.indPag = mdfe::ipVista;
             p.infPrazo.New();
             p.infPrazo.New();
         },
         {"<indPag>0</indPag><vAdiant>500.00</vAdiant><indAntecipaAdiant>1</indAntecipaAdiant><tpAntecip>1</"
          "tpAntecip>"},
         {"<infPrazo>"},
         {}},
        {"PIX and payment institution",
         3.0,
         [](TMDFe& M) {
             // The ways to pay exclude each other and PIX comes first: with it set, neither the
             // institution's CNPJ nor the bank is written. When none is given, the next row shows
             // the bank elements written empty, with an alert for each.
             auto& b = M.rodo.infANTT.infPag.Items(0).infBanc;
             b.PIX = "chave-pix";
             b.CNPJIPEF = "11222333000181";
         },
         {"<infBanc><PIX>chave-pix</PIX></infBanc>"},
         {"<CNPJIPEF>", "<codBanco>"},
         {}},
        {"no way to pay",
         3.0,
         [](TMDFe& M) { M.rodo.infANTT.infPag.Items(0).infBanc = TinfBanc{}; },
         {"<infBanc><codBanco/><codAgencia/></infBanc>"},
         {},
         {"TAG:<infModal versaoModal=\"3.00\"><rodo><infANTT><infPag><infBanc> ID:#/codBanco(Código do Banco) - Nenhum "
          "valor "
          "informado.",
          "TAG:<infModal versaoModal=\"3.00\"><rodo><infANTT><infPag><infBanc> ID:#/codAgencia(Código da Agência) - "
          "Nenhum valor "
          "informado."}},
        {"owner isento in lower case",
         3.0,
         [](TMDFe& M) { M.rodo.veicReboque.Items(0).prop.IE = "isento"; },
         {"<IE/>"},
         {"ISENTO"},
         {"TAG:<infModal versaoModal=\"3.00\"><rodo><veicReboque><prop> ID:#35/IE(Inscrição Estadual) - Nenhum valor "
          "informado."}},
        {"four trailers",
         3.0,
         [](TMDFe& M) {
             // Adds three copies to the fixture's trailer, which makes four against a maximum of
             // three. The excess raises an alert.
             for (int i = 0; i < 3; ++i) M.rodo.veicReboque.Add() = M.rodo.veicReboque.Items(0);
         },
         {},
         {},
         {"TAG:<infModal versaoModal=\"3.00\"><rodo> ID:#15/veicReboque() - Número de ocorrências maior que o máximo "
          "permitido - Máximo 3."}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Caso);
        TMDFe M;
        PreencherMDFe(M, moRodoviario, c.Versao);
        c.Alterar(M);
        Escrita E(M);
        const std::string Xml = E.Xml();
        for (const auto& t : c.Tem) EXPECT_TRUE(Contem(Xml, t)) << t << "\n" << Xml;
        for (const auto& t : c.NaoTem) EXPECT_FALSE(Contem(Xml, t)) << t;
        std::vector<std::string> Alertas = E.W.Gerador.ListaDeAlertas.Linhas();
        // Compares the lists as a whole, so both the order and the number of alerts count.
        EXPECT_EQ(Alertas, c.Alertas);
    }
    TMDFe M;
    PreencherMDFe(M, moRodoviario, 3.0);
    // The counterpart of the lower case row: ISENTO in capitals passes unchanged, and the owner's
    // CNPJ, RNTRC and IE keep their places in the group.
    EXPECT_TRUE(Contem(Escrever(M),
                       "<prop><CNPJ>11222333000181</CNPJ><RNTRC>87654321</RNTRC><xNome>LOCADORA DE "
                       "REBOQUES LTDA</xNome><IE>ISENTO</IE><UF>SP</UF><tpProp>2</tpProp></prop>"));
}

TEST(MDFeW, OtherModalRules) {
    // Rail: at 1.00 no empty release time nor weights; at 3.00 the required time, with the offset the state rules
    // give that date.
    for (double Versao : {1.0, 3.0}) {
        TMDFe M;
        PreencherMDFe(M, moFerroviario, Versao);
        // 0 is the empty date-time. At 1.00 it means no element, but at 3.00 the element is
        // required and the zero date is written out.
        M.ferrov.dhTrem = 0;
        Escrita E(M);
        const std::string Xml = E.Xml();
        // The offset for so early a date is a matter of the time zone rules, so it is taken from
        // the same function and options. The line below pins only the date, which is day zero of
        // the TDateTime count.
        const std::string Zero = DataHoraComFusoUF(0, "MG", E.W.Gerador.Opcoes.FusoHorario);
        EXPECT_TRUE(StartsStr("1899-12-30T00:00:00", Zero));
        EXPECT_EQ(Contem(Xml, "<dhTrem>" + Zero + "</dhTrem>"), Versao == 3.0) << Xml;
        EXPECT_EQ(Contem(Xml, "<dhTrem>"), Versao == 3.0);
        for (const char* Tag : {"<pesoBC>", "<pesoR>", "<tpVag>"}) EXPECT_EQ(Contem(Xml, Tag), Versao == 3.0) << Tag;
    }
    // Only the manifest's own modal is written.
    TMDFe A;
    PreencherMDFe(A, moAereo, 3.0);
    // Gives the air manifest some road data, so that the missing rodo group shows a choice by
    // modal and not an empty model.
    A.rodo.veicTracao.placa = "ABC1D23";
    const std::string Aereo = Escrever(A);
    EXPECT_TRUE(Contem(Aereo, "<infModal versaoModal=\"3.00\"><aereo><nac>PR</nac>"));
    EXPECT_FALSE(Contem(Aereo, "<rodo>"));
    // Water: the kind of navigation is always there.
    TMDFe W;
    PreencherMDFe(W, moAquaviario, 3.0);
    // The value for inland navigation is written as 0, which a rule that skips zeros would lose.
    W.aquav.tpNav = tnInterior;
    EXPECT_TRUE(Contem(Escrever(W), "<tpNav>0</tpNav>"));
}

// ---- Frame, documents and totals ----

TEST(MDFeW, CountsAndSizesAlertButEverythingIsWritten) {
    TMDFe M;
    PreencherMDFe(M, moRodoviario, 3.0);
    // Starts at 1 because the fixture already has one municipality: 50 copies make 51, one more
    // than the maximum.
    for (int i = 1; i < 51; ++i) M.Ide.infMunCarrega.Add() = M.Ide.infMunCarrega.Items(0);
    Escrita E(M);
    const std::string Xml = E.Xml();
    // A count over the limit turns the result false, yet the text holds all 51 groups, as the loop
    // below counts.
    EXPECT_FALSE(E.Ok);
    int Grupos = 0;
    for (size_t p = Xml.find("<infMunCarrega>"); p != std::string::npos; p = Xml.find("<infMunCarrega>", p + 1))
        ++Grupos;
    EXPECT_EQ(Grupos, 51);
    // One alert for the whole excess, not one for each group.
    EXPECT_EQ(E.W.Gerador.ListaDeAlertas.Linhas(),
              std::vector<std::string>{"TAG:<ide> ID:#020/infMunCarrega() - Número de ocorrências maior que o máximo "
                                       "permitido - Máximo 50."});

    // Both limits are inclusive: 38 and 988 characters pass, while 37 and 989 raise an alert.
    struct {
        size_t Tamanho;
        const char* Alerta;
    } Casos[] = {{37, "Tamanho menor que o mínimo permitido"},
                 {38, nullptr},
                 {988, nullptr},
                 {989, "Tamanho maior que o máximo permitido"}};
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Tamanho);
        TMDFe Q;
        PreencherMDFe(Q, moRodoviario, 3.0);
        Q.infMDFeSupl.qrCodMDFe = std::string(c.Tamanho, 'q');
        Escrita EQ(Q);
        const std::string XmlQ = EQ.Xml();
        // The content is written in full whether or not its size raised an alert.
        EXPECT_TRUE(Contem(XmlQ, "<infMDFeSupl><qrCodMDFe><![CDATA[" + Q.infMDFeSupl.qrCodMDFe + "]]></qrCodMDFe>"));
        EXPECT_EQ(Contem(EQ.Alertas(), "Tamanho"), c.Alerta != nullptr);
        if (c.Alerta) {
            EXPECT_TRUE(Contem(EQ.Alertas(), c.Alerta));
        }
    }
    TMDFe Q;
    PreencherMDFe(Q, moRodoviario, 3.0);
    // The characters ]]> would end the CDATA section early and let the rest become markup of the
    // document. Such a content is replaced by an empty element and reported.
    Q.infMDFeSupl.qrCodMDFe = "https://h.example/qr?x=]]><injetado/>";
    Escrita EQ(Q);
    const std::string XmlQ = EQ.Xml();
    EXPECT_TRUE(Contem(XmlQ, "<infMDFeSupl><qrCodMDFe/></infMDFeSupl>"));
    EXPECT_FALSE(Contem(XmlQ, "injetado"));
    EXPECT_TRUE(Contem(EQ.Alertas(), "Conteúdo inválido"));
}

TEST(MDFeW, DocumentsFollowTheIssuerAndTotalsTheirRules) {
    TMDFe M;
    PreencherMDFe(M, moRodoviario, 1.0);
    auto& Mun = M.infDoc.infMunDescarga.Items(0);
    // Adds an NF-e to a municipality that already holds CT-e, so that the kind of issuer has to
    // choose between the two lists.
    Mun.infNFe.New().chNFe = "35181212345678000195550010000001231123456787";
    // The two zeros follow different rules: the count of manifests disappears from tot, while the
    // cargo value is written as 0.00.
    M.tot.qMDFe = 0;
    M.tot.vCarga = 0;
    Escrita Transportador(M);
    std::string Xml = Transportador.Xml();
    // A carrier's manifest lists CT-e: the NF-e left out are told to the clerk.
    EXPECT_TRUE(
        Contem(Transportador.Alertas(), "1 NF-e não escrita(s): o MDF-e de transportador (tpEmit 1) relaciona CT-e"));
    EXPECT_TRUE(Contem(Xml, "<infCTe><chCTe>"));
    EXPECT_TRUE(Contem(Xml,
                       "<infCT><nCT>4567</nCT><serie>1</serie><subser>1</subser><dEmi>2024-03-01</dEmi>"
                       "<vCarga>300.00</vCarga></infCT>"));
    EXPECT_FALSE(Contem(Xml, "<infNFe>"));
    EXPECT_TRUE(
        Contem(Xml, "<tot><qCTe>1</qCTe><vCarga>0.00</vCarga><cUnid>01</cUnid><qCarga>1000.0000</qCarga></tot>"));

    // The same model with only the issuer's kind changed. The choice now turns round: the NF-e is
    // written and the CT-e stays out.
    M.Ide.tpEmit = teTranspCargaPropria;
    Escrita Proprio(M);
    Xml = Proprio.Xml();
    EXPECT_FALSE(Contem(Proprio.Alertas(), "não escrita"));
    EXPECT_TRUE(Contem(Xml, "<infNFe><chNFe>35181212345678000195550010000001231123456787</chNFe></infNFe>"));
    EXPECT_FALSE(Contem(Xml, "<infCTe>"));
}

// Layout 1.00 has no schema package left: the whole road manifest, exactly.
TEST(MDFeW, ARoadManifestOfLayout100Exactly) {
    TMDFe M;
    PreencherMDFe(M, moRodoviario, 1.0);
    Escrita E(M);
    // Fixes what fragment checks cannot: the order of the elements, the absence of extra ones and
    // the number formats, such as 1800.00 for the value and 1000.0000 for the quantity. The key is
    // the one traced in the key test, with 4 in cDV.
    EXPECT_EQ(
        E.Xml(),
        "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"1.00\" "
        "Id=\"MDFe31240312345678000195580010000001231876543214\"><ide><cUF>31</cUF><tpAmb>2</tpAmb><tpEmit>1</tpEmit>"
        "<mod>58</mod><serie>1</serie><nMDF>123</nMDF><cMDF>87654321</cMDF><cDV>4</cDV><modal>1</modal>"
        "<dhEmi>2024-03-09T14:05:00</dhEmi><tpEmis>1</tpEmis><procEmi>0</procEmi><verProc>Talvi 1.0</verProc>"
        "<UFIni>MG</UFIni><UFFim>SP</UFFim><infMunCarrega><cMunCarrega>3106200</cMunCarrega><xMunCarrega>BELO "
        "HORIZONTE</xMunCarrega></infMunCarrega></ide><emit><CNPJ>12345678000195</CNPJ><IE>0623079040081</IE>"
        "<xNome>TRANSPORTES TESTE LTDA</xNome><xFant>TRANSTESTE</xFant><enderEmit><xLgr>RUA DAS ACACIAS</xLgr>"
        "<nro>100</nro><xBairro>CENTRO</xBairro><cMun>3106200</cMun><xMun>BELO HORIZONTE</xMun><CEP>30130000</CEP>"
        "<UF>MG</UF><fone>3133334444</fone><email>fiscal@transteste.com.br</email></enderEmit></emit>"
        "<infModal versaoModal=\"1.00\"><rodo><RNTRC>12345678</RNTRC><CIOT>123456789012</CIOT><veicTracao>"
        "<cInt>1</cInt><placa>ABC1D23</placa><RENAVAM>12345678901</RENAVAM><tara>8000</tara><capKG>30000</capKG>"
        "<capM3>90</capM3><condutor><xNome>JOSE DA SILVA</xNome><CPF>12345678909</CPF></condutor><tpRod>03</tpRod>"
        "<tpCar>02</tpCar><UF>MG</UF></veicTracao><veicReboque><placa>DEF4G56</placa><tara>6000</tara>"
        "<capKG>25000</capKG><prop><CNPJ>11222333000181</CNPJ><RNTRC>87654321</RNTRC><xNome>LOCADORA DE REBOQUES "
        "LTDA</xNome><IE>ISENTO</IE><UF>SP</UF><tpProp>2</tpProp></prop><tpCar>02</tpCar><UF>MG</UF></veicReboque>"
        "<valePed><disp><CNPJForn>12345678000195</CNPJForn><CNPJPg>12345678000195</CNPJPg><nCompra>998877</nCompra>"
        "</disp></valePed><codAgPorto>AG123</codAgPorto></rodo></infModal><infDoc><infMunDescarga>"
        "<cMunDescarga>3550308</cMunDescarga><xMunDescarga>SAO PAULO</xMunDescarga><infCTe>"
        "<chCTe>31240312345678000195570010000000011100000016</chCTe></infCTe><infCT><nCT>4567</nCT><serie>1</serie>"
        "<subser>1</subser><dEmi>2024-03-01</dEmi><vCarga>300.00</vCarga></infCT></infMunDescarga></infDoc><tot>"
        "<qCTe>1</qCTe><vCarga>1800.00</vCarga><cUnid>01</cUnid><qCarga>1000.0000</qCarga></tot></infMDFe></MDFe>");
    // Read after Xml has run, since Ok is false until then. It shows that the complete 1.00
    // manifest is accepted by the writer.
    EXPECT_TRUE(E.Ok) << E.Alertas();
}

}  // namespace pmdfe_mdfe_w_test
