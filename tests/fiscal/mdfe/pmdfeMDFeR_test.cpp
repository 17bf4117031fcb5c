// The MDF-e reader: what the writer writes reads back to the same bytes, and the reading rules of each group.
#include "fiscal/mdfe/pmdfeMDFeR.h"

#include <gtest/gtest.h>

#include <string>

#include "AssinadorTeste.h"
#include "MDFeFixture.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pmdfe_mdfe_r_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

// Compacta and Identada come straight from a filled model. Assinada and Processada also go through
// the signer and the reader before they are written, so building those two texts already needs a
// working Ler.
enum class Forma { Compacta, Identada, Assinada, Processada };

// M is not const because writing can change the model: the writer may give it a new key. The
// indentation is set after PrepararEscritor so that the choice made here is the one in force, and
// the result of GerarXml is dropped, so an alert alone does not fail a caller.
std::string Escrever(TMDFe& M, bool Identar) {
    TMDFeW W(M);
    PrepararEscritor(W);
    W.Gerador.Opcoes.IdentarXML = Identar;
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
}

// Fills the caller's model in place. An error in the text leaves as an exception from LerXml,
// which the tests on bad input catch around this call.
void Ler(TMDFe& M, const std::string& Xml) {
    TMDFeR R(M);
    R.Leitor.Arquivo = Xml;
    R.LerXml();
}

// The manifest of the modal and version in the form given, as the writer gives it.
std::string Original(TModalMDFe Modal, double Versao, Forma F) {
    TMDFe M;
    PreencherTudo(M, Modal, Versao);
    const std::string Texto = Escrever(M, F == Forma::Identada);
    if (F == Forma::Compacta || F == Forma::Identada) return Texto;
    // The facade's block read back and written by the writer, as a signed manifest is kept.
    TMDFe P;
    // The signature enters a model only by reading, so the signed text is read into a second
    // model. M itself stays unsigned.
    Ler(P, AssinadorTeste().Assinar(Texto, "MDFe", "infMDFe"));
    if (F == Forma::Assinada) return Escrever(P, false);
    // A protocol in procMDFe is what makes the writer put mdfeProc around the manifest. Without
    // this step the result would be the same as Assinada.
    PreencherProtocolo(P.procMDFe);
    return Escrever(P, false);
}

// Versao decides only the versao attribute of infMDFe: 3.0 gives "3.00" and any value below 3
// gives "1.00". The versaoModal attribute stays "3.00" in both cases, so a different reading
// between the two comes from the attribute of infMDFe. The ide carries no modal element, and the
// reader has to find rodo without it.
std::string RaizDaRodovia(const std::string& Rodo, double Versao = 3.0) {
    return "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"" +
           std::string(Versao >= 3 ? "3.00" : "1.00") +
           "\" Id=\"MDFe31240312345678000195580010000001231876543214\"><ide><cMDF>87654321</cMDF></ide>"
           "<infModal versaoModal=\"3.00\"><rodo>" +
           Rodo + "</rodo></infModal></infMDFe></MDFe>";
}

}  // namespace

TEST(MDFeR, WhatTheWriterWritesReadsBackToTheSameBytes) {
    // Four modals, two layouts and four forms make 32 round trips, and the trace names the one
    // that failed.
    for (TModalMDFe Modal : {moRodoviario, moAereo, moAquaviario, moFerroviario})
        for (double Versao : {1.0, 3.0})
            for (Forma F : {Forma::Compacta, Forma::Identada, Forma::Assinada, Forma::Processada}) {
                SCOPED_TRACE(testing::Message()
                             << "modal " << int(Modal) << " versão " << Versao << " forma " << int(F));
                const std::string Xml = Original(Modal, Versao, F);
                TMDFe M;
                Ler(M, Xml);
                // The second writing uses the indentation of the first, since the comparison is
                // byte for byte. Only Identada is indented; the signed and processed texts were
                // written compact.
                EXPECT_EQ(Escrever(M, F == Forma::Identada), Xml);
            }
}

TEST(MDFeR, ReadingRules) {
    // Layout 1.00: the tractor under its old name and the vouchers under rodo; no 3.00 group is read.
    TMDFe V1;
    // The registration stands in the text twice with different digits, directly under rodo and
    // inside infANTT, so the result shows which place was read.
    Ler(V1, RaizDaRodovia("<RNTRC>12345678</RNTRC><CIOT>123456789012</CIOT><infANTT><RNTRC>87654321</RNTRC>"
                          "</infANTT><veicPrincipal><placa>ABC1D23</placa><tpCar>02</tpCar><UF>MG</UF>"
                          "</veicPrincipal><valePed><disp><CNPJForn>12345678000195</CNPJForn><CNPJPg>1</CNPJPg>"
                          "<nCompra>9</nCompra></disp></valePed>",
                          1.0));
    EXPECT_EQ(V1.rodo.veicTracao.placa, "ABC1D23");
    EXPECT_EQ(V1.rodo.veicTracao.UF, "MG");
    EXPECT_EQ(V1.rodo.valePed.disp.Count(), 1);
    // The value directly under rodo wins at 1.00, and the infANTT group beside it leaves no trace
    // in the model.
    EXPECT_EQ(V1.rodo.RNTRC, "12345678");
    EXPECT_EQ(V1.rodo.infANTT.RNTRC, "");

    // Layout 3.00: rodo's registration and operation code come from infANTT; the UF after an owner and white
    // space is kept; the payer's CPF goes to CNPJPg; an absent anticipation indicator is no permission.
    TMDFe V3;
    // Two operation codes are given to show that only the first is copied up to rodo. The tractor
    // is written with line breaks and with an owner that has a UF of its own before the vehicle's,
    // so a search for the first UF would stop at the wrong one.
    Ler(V3, RaizDaRodovia(
                "<infANTT><RNTRC>12345678</RNTRC><infCIOT><CIOT>111111111111</CIOT><CPF>12345678909</CPF></infCIOT>"
                "<infCIOT><CIOT>222222222222</CIOT></infCIOT><valePed><disp><CNPJForn>1</CNPJForn>"
                "<CPFPg>12345678909</CPFPg><vValePed>1.00</vValePed></disp></valePed><infPag><CNPJ>1</CNPJ>"
                "<vContrato>1.00</vContrato><indPag>0</indPag><infBanc><PIX>x</PIX></infBanc></infPag></infANTT>"
                "<veicTracao>\r\n   <placa>ABC1D23</placa>\r\n   <prop>\r\n      <xNome>DONO</xNome>\r\n"
                "      <UF>SP</UF>\r\n   </prop>\r\n   <tpCar>02</tpCar>\r\n   <UF>MG</UF>\r\n</veicTracao>"));
    EXPECT_EQ(V3.rodo.RNTRC, "12345678");
    // The copy in rodo is the first code of the list; the second stays reachable only through
    // infCIOT.
    EXPECT_EQ(V3.rodo.CIOT, "111111111111");
    EXPECT_EQ(V3.rodo.infANTT.infCIOT.Count(), 2);
    // CPF and CNPJ share one field in the model, so the CPF element lands in CNPJCPF.
    EXPECT_EQ(V3.rodo.infANTT.infCIOT.Items(0).CNPJCPF, "12345678909");
    EXPECT_EQ(V3.rodo.infANTT.valePed.disp.Items(0).CNPJPg, "12345678909");
    EXPECT_EQ(V3.rodo.infANTT.infPag.Items(0).indAntecipaAdiant, tiNao);
    EXPECT_EQ(V3.rodo.infANTT.infPag.Items(0).indAltoDesemp, tiNao);
    // MG is the vehicle's own UF. SP, which comes earlier in the text, belongs to the owner and
    // must not leak out of prop.
    EXPECT_EQ(V3.rodo.veicTracao.UF, "MG");
    EXPECT_EQ(V3.rodo.veicTracao.prop.UF, "SP");

    // An indicator of 0, an empty element and an absent one all read as tiNao; only 1 gives tiSim.
    // Neither an empty nor an absent element is an error.
    struct {
        const char* Texto;
        TIndicador Canal;
    } Canais[] = {{"<indCanalVerde>0</indCanalVerde>", tiNao},
                  {"<indCanalVerde></indCanalVerde>", tiNao},
                  {"", tiNao},
                  {"<indCanalVerde>1</indCanalVerde>", tiSim}};
    for (const auto& c : Canais) {
        TMDFe M;
        Ler(M, "<MDFe><infMDFe versao=\"3.00\" Id=\"MDFe1\"><ide><cMDF>1</cMDF>" + std::string(c.Texto) +
                   "</ide></infMDFe></MDFe>");
        EXPECT_EQ(M.Ide.indCanalVerde, c.Canal) << c.Texto;
    }
}

TEST(MDFeR, TheUnitsOwnShareFollowsItsCargoUnits) {
    // Puts the given content inside one transport unit of one CT-e, with only the elements needed
    // to reach it. The tests vary nothing else.
    const auto Unidades = [](const std::string& Unidade) {
        return "<MDFe><infMDFe versao=\"3.00\" Id=\"MDFe1\"><ide><cMDF>1</cMDF></ide><infDoc><infMunDescarga>"
               "<cMunDescarga>3550308</cMunDescarga><infCTe><chCTe>1</chCTe><infUnidTransp>" +
               Unidade + "</infUnidTransp></infCTe></infMunDescarga></infDoc></infMDFe></MDFe>";
    };
    const std::string Carga = "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><qtdRat>2.50</qtdRat></infUnidCarga>";
    TMDFe M;
    // qtdRat occurs three times here: 2.50 in each cargo unit and then 5.00 for the transport unit
    // itself. The same tag name at two depths is what makes the reading delicate.
    Ler(M, Unidades("<tpUnidTransp>1</tpUnidTransp>" + Carga + Carga + "<qtdRat>5.00</qtdRat>"));
    const auto& U = M.infDoc.infMunDescarga.Items(0).infCTe.Items(0).infUnidTransp.Items(0);
    // Taking the first qtdRat found inside the transport unit would give 2.5, the share of its
    // first cargo unit.
    EXPECT_EQ(U.qtdRat, 5);
    EXPECT_EQ(U.infUnidCarga.Items(0).qtdRat, 2.5);
    EXPECT_EQ(U.infUnidCarga.Items(1).qtdRat, 2.5);
    TMDFe N;
    Ler(N, Unidades("<tpUnidTransp>1</tpUnidTransp>" + Carga));
    // With no share of its own the unit reads 0. The 2.50 of its cargo unit must not be taken in
    // its place.
    EXPECT_EQ(N.infDoc.infMunDescarga.Items(0).infCTe.Items(0).infUnidTransp.Items(0).qtdRat, 0);
}

TEST(MDFeR, ProtocolOnlyInAProcessedManifestAndCommentsAreNoContent) {
    TMDFe P;
    Ler(P, Original(moRodoviario, 3.0, Forma::Processada));
    EXPECT_EQ(P.procMDFe.nProt, "931240000000123");
    EXPECT_EQ(P.procMDFe.cStat, 100);
    TMDFe B;
    Ler(B, Original(moRodoviario, 3.0, Forma::Compacta));
    // Without mdfeProc the protocol fields keep their empty defaults, so an empty nProt tells a
    // plain manifest from a processed one.
    EXPECT_EQ(B.procMDFe.nProt, "");

    const std::string Processado = Original(moRodoviario, 3.0, Forma::Processada);
    // The comment holds a complete xMotivo element and stands before the real one, so a plain
    // search for the tag would return FALSO.
    const std::string Comentado =
        StringReplace(Processado, "<xMotivo>Autorizado", "<!--<xMotivo>FALSO</xMotivo>--><xMotivo>Autorizado");
    TMDFe C;
    Ler(C, Comentado);
    EXPECT_EQ(C.procMDFe.xMotivo, "Autorizado o uso do MDF-e");
}

// A processed manifest keeps its protocol's Id when written again. The authority's cancellation or closing that a
// file carries beside the manifest is read for the status, only when the authority registered it, and is not
// written back, for the official schema admits neither inside mdfeProc.
TEST(MDFeR, TheProtocolIdAndTheEventsBesideTheManifest) {
    // The fixture's protocol has no Id, so one is added to the text before it is read.
    const std::string Processado = StringReplace(Original(moRodoviario, 3.0, Forma::Processada), "<infProt>",
                                                 "<infProt Id=\"MDFe931240000000123\">");
    TMDFe P;
    Ler(P, Processado);
    EXPECT_EQ(P.procMDFe.Id, "MDFe931240000000123");
    EXPECT_NE(Escrever(P, false).find("<infProt Id=\"MDFe931240000000123\">"), std::string::npos);
    // A processed manifest with no event beside it is neither cancelled nor closed.
    EXPECT_FALSE(P.procMDFe.Cancelado || P.procMDFe.Encerrado);

    // The group name chooses which flag may be set, and the cStat decides whether it is set: 135
    // and 136 count as registered here, while 573 leaves both flags false.
    const struct {
        const char* Grupo;
        const char* cStat;
        bool Cancelado, Encerrado;
    } Casos[] = {
        {"procCancMDFe", "135", true, false},
        {"procEncMDFe", "136", false, true},
        {"procCancMDFe", "573", false, false},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(std::string(c.Grupo) + " " + c.cStat);
        // The event carries two cStat values: 1 in the request and the case's own in
        // retEventoMDFe. Only the answer counts, so reading the first one found would miss the
        // registered cases.
        const std::string Evento = std::string("<") + c.Grupo +
                                   " versao=\"3.00\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"ID1\"><cStat>1</cStat>"
                                   "</infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento><cStat>" +
                                   c.cStat + "</cStat></infEvento></retEventoMDFe></" + c.Grupo + ">";
        TMDFe M;
        // The event goes in as the last child of mdfeProc, after the manifest and its protocol.
        Ler(M, StringReplace(Processado, "</mdfeProc>", Evento + "</mdfeProc>"));
        EXPECT_EQ(M.procMDFe.Cancelado, c.Cancelado);
        EXPECT_EQ(M.procMDFe.Encerrado, c.Encerrado);
        EXPECT_EQ(Escrever(M, false).find(c.Grupo), std::string::npos);
    }
}

// A manifest read keeps its key while its fields make that key. When they make another one (a code of 0 draws a new
// code, or the number changed), a signed manifest keeps its signed Id and an unsigned one takes the new key; each
// such change is an alert the clerk sees.
TEST(MDFeR, OnlyAnUnsignedManifestIsGivenANewKeyAndAlwaysWithAnAlert) {
    // The key after the MDFe prefix splits into 31, 2403, 12345678000195, 58, 001, 000000123, 1,
    // 87654321 and the check digit 4. The nMDF and cMDF replaced in the cases below are two of
    // these parts.
    const std::string IdLido = "MDFe31240312345678000195580010000001231876543214";
    const struct {
        const char* nome;
        Forma forma;
        // The text to replace before reading and its replacement. Both are empty where the
        // manifest is read as it was written.
        const char *de, *para;
        bool mesmaChave;
        const char* alerta;  // null when nothing changes
    } Casos[] = {
        {"signed, fields agree", Forma::Assinada, "", "", true, nullptr},
        {"signed, code 0", Forma::Assinada, "<cMDF>87654321</cMDF>", "<cMDF>0</cMDF>", true,
         "o Id assinado foi mantido"},
        {"signed, number changed", Forma::Assinada, "<nMDF>123</nMDF>", "<nMDF>124</nMDF>", true,
         "o Id assinado foi mantido"},
        {"unsigned, fields agree", Forma::Compacta, "", "", true, nullptr},
        {"unsigned, code 0", Forma::Compacta, "<cMDF>87654321</cMDF>", "<cMDF>0</cMDF>", false,
         "o MDF-e recebeu a nova chave"},
        {"unsigned, number changed", Forma::Compacta, "<nMDF>123</nMDF>", "<nMDF>124</nMDF>", false,
         "o MDF-e recebeu a nova chave"},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.nome);
        TMDFe M;
        Ler(M, StringReplace(Original(moRodoviario, 3.0, c.forma), c.de, c.para));
        // Reading takes the Id as it stands in the text, even when the fields no longer make that
        // key. The decision to keep or change it belongs to the writer, so the test stops here if
        // the reader has already altered it.
        ASSERT_EQ(M.infMDFe.Id, IdLido);
        TMDFeW W(M);
        PrepararEscritor(W);
        W.GerarXml();
        const std::string Xml = W.Gerador.ArquivoFormatoXML;
        const std::string Alertas = W.Gerador.ListaDeAlertas.Text();
        EXPECT_EQ(M.infMDFe.Id == IdLido, c.mesmaChave) << M.infMDFe.Id;
        // Whatever the outcome, the Id in the text and the Id left in the model must agree.
        EXPECT_NE(Xml.find("Id=\"" + M.infMDFe.Id + "\""), std::string::npos);
        if (c.alerta) {
            EXPECT_NE(Alertas.find(c.alerta), std::string::npos) << Alertas;
            // The alert names the key that was read, so the old key can still be found after a new
            // one takes its place.
            EXPECT_NE(Alertas.find(IdLido), std::string::npos) << Alertas;
        } else {
            EXPECT_EQ(Alertas.find("Chave de acesso"), std::string::npos) << Alertas;
        }
        if (c.forma == Forma::Assinada) {
            // The signature points to the signed element through this URI. An Id changed on
            // writing would leave the reference pointing to nothing.
            EXPECT_NE(Xml.find("<Reference URI=\"#" + IdLido + "\">"), std::string::npos);
        }
    }
}

TEST(MDFeR, MissingAttributesAndBadCodesRaise) {
    // The first text has neither attribute and the message names Id; the second has only the Id
    // and the message names versao. So Id is looked for first.
    struct {
        std::string Xml;
        const char* Mensagem;
    } Casos[] = {
        {"<MDFe><ide><cMDF>1</cMDF></ide></MDFe>", "Não encontrei o atributo: Id"},
        {"<MDFe><infMDFe Id=\"MDFe1\"><ide><cMDF>1</cMDF></ide></infMDFe></MDFe>", "Não encontrei o atributo: versao"},
    };
    for (const auto& c : Casos) {
        TMDFe M;
        try {
            Ler(M, c.Xml);
            // Reached only when no exception came. ADD_FAILURE records it and lets the next case
            // run.
            ADD_FAILURE() << c.Xml;
        } catch (const EROZuException& e) {
            EXPECT_STREQ(e.what(), c.Mensagem);
        }
    }
    TMDFe M;
    try {
        Ler(M, "<MDFe><infMDFe versao=\"3.00\" Id=\"MDFe1\"><ide><cMDF>12a4</cMDF></ide></infMDFe></MDFe>");
        ADD_FAILURE() << "cMDF 12a4 read";
    } catch (const std::exception& e) {
        // The message must quote the bad text, so that the faulty value can be found in the file.
        // The type is caught as std::exception because only the message matters here.
        EXPECT_NE(std::string(e.what()).find("12a4"), std::string::npos) << e.what();
    }
}

// A date-time read with another offset than the state rules give keeps its instant and its text; the groups of
// layout 3.00 are not read from a 1.00 document.
TEST(MDFeR, OffsetsReadAreWrittenBackAndOlderLayoutsReadOnlyTheirGroups) {
    const std::string Xml = Original(moRodoviario, 3.0, Forma::Compacta);
    const std::string Outro =
        StringReplace(Xml, "<dhEmi>2024-03-09T14:05:00-03:00</dhEmi>", "<dhEmi>2024-03-09T14:05:00-04:00</dhEmi>");
    // Guards the replacement: if the fixture's dhEmi changed, the text would stay the same and the
    // check below would prove nothing.
    ASSERT_NE(Outro, Xml);
    TMDFe M;
    Ler(M, Outro);
    // 14:05 at -04:00 is 18:05 UTC, while at -03:00 it is 17:05. Writing it with the state's
    // offset would change the bytes.
    EXPECT_EQ(Escrever(M, false), Outro);

    TMDFe V1;
    // Only the version attribute is lowered and a tpTransp added; the 3.00 groups stay in the
    // text. The empty results below therefore come from the version rule and not from missing
    // input.
    Ler(V1, StringReplace(StringReplace(Xml, "<infMDFe versao=\"3.00\"", "<infMDFe versao=\"1.00\""),
                          "<tpEmit>1</tpEmit>", "<tpEmit>1</tpEmit><tpTransp>1</tpTransp>"));
    EXPECT_EQ(V1.Ide.tpTransp, ttNenhum);
    EXPECT_EQ(V1.rodo.infANTT.RNTRC, "");
    EXPECT_EQ(V1.seg.Count(), 0);
    EXPECT_EQ(V1.prodPred.xProd, "");
    // The CT-e itself is still read at 1.00, or Items(0) would have nothing to give; only its 3.00
    // children are left out.
    EXPECT_EQ(V1.infDoc.infMunDescarga.Items(0).infCTe.Items(0).indReentrega, "");
    EXPECT_EQ(V1.infDoc.infMunDescarga.Items(0).infCTe.Items(0).peri.Count(), 0);
}

}  // namespace pmdfe_mdfe_r_test
