// The MDF-e writer's groups after the modal: units, dangerous goods, partial delivery, transported manifests,
// insurance, predominant product and the technical responsible with the hash of its code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MDFeFixture.h"
#include "TextoTeste.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"

namespace pmdfe_mdfe_w_finais_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

// One row of the table: the fixture's manifest for a modal and a layout, one change to it, and the
// fragments that must or must not appear. Alerts beyond those listed do not fail a row.
struct Caso {
    const char* Nome;
    TModalMDFe Modal;
    double Versao;
    // Receives the writer as well as the model because IdCSRT belongs to the writer. An empty
    // function leaves the fixture as it is.
    std::function<void(TMDFe&, TMDFeW&)> Alterar;
    std::vector<std::string> Tem;
    std::vector<std::string> NaoTem;
    std::vector<std::string> Alertas;  // each found among the alerts
};

}  // namespace

TEST(MDFeWFinais, WriterRules) {
    // The whole transport unit in one string, which also pins the order: seals, then cargo units,
    // then the unit's own qtdRat after those of its cargo.
    const std::string Unidade =
        "<infUnidTransp><tpUnidTransp>2</tpUnidTransp><idUnidTransp>DEF4G56</idUnidTransp><lacUnidTransp>"
        "<nLacre>LT001</nLacre></lacUnidTransp><infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>ABCU1234567"
        "</idUnidCarga><lacUnidCarga><nLacre>LC001</nLacre></lacUnidCarga><qtdRat>2.50</qtdRat></infUnidCarga>"
        "<qtdRat>5.00</qtdRat></infUnidTransp>";
    const Caso Casos[] = {
        {"air partial delivery",
         moAereo,
         3.0,
         [](TMDFe& M, TMDFeW&) {
             // The second quantity is 0 and must still be written as 0.0000; a zero here does not
             // drop the element or the group.
             M.infDoc.infMunDescarga.Items(0).infCTe.Items(0).infEntregaParcial = {10, 0};
         },
         {"</peri><infEntregaParcial><qtdTotal>10.0000</qtdTotal><qtdParcial>0.0000</qtdParcial>"
          "</infEntregaParcial></infCTe>",
          Unidade},
         {},
         {}},
        {"road: no partial delivery",
         moRodoviario,
         3.0,
         {},
         {"<indReentrega>1</indReentrega>"},
         {"<infEntregaParcial>"},
         {}},
        {"water: transported manifests after the CT-e",
         moAquaviario,
         3.0,
         {},
         {"</infCTe><infMDFeTransp><chMDFe>"},
         {},
         {}},
        {"road: transported manifests ignored", moRodoviario, 3.0, {}, {}, {"<infMDFeTransp>"}, {}},
        {"layout 1.00",
         moAereo,
         1.0,
         {},
         {"<lacres>", "<autXML>", "<infAdic>"},
         {"<indReentrega>", "<peri>", "<infEntregaParcial>", "<seg>", "<prodPred>", "<infRespTec>"},
         {}},
        {"insurance by the issuer",
         moRodoviario,
         3.0,
         [](TMDFe& M, TMDFeW&) { M.seg.Items(0).respSeg = rsEmitente; },
         {"<seg><infResp><respSeg>1</respSeg></infResp><infSeg><xSeg>SEGURADORA TESTE SA</xSeg>"},
         {},
         {}},
        {"own cargo without insurer",
         moRodoviario,
         3.0,
         [](TMDFe& M, TMDFeW&) {
             // With own cargo an empty insurer name leaves out the infSeg group, and the policy
             // number follows infResp directly. The same gap in a carrier's manifest, in the next
             // row, is handled differently.
             M.Ide.tpEmit = teTranspCargaPropria;
             M.seg.Items(0).xSeg = "";
         },
         {"</infResp><nApol>AP-123</nApol><nAver>AV-0001</nAver></seg>"},
         {"<infSeg>"},
         {}},
        {"carrier without insurer",
         moRodoviario,
         3.0,
         [](TMDFe& M, TMDFeW&) {
             // For a carrier the group stays, with both elements empty and one alert for each, so
             // the omission is reported to the user instead of passing in silence.
             M.seg.Items(0).xSeg = "";
             M.seg.Items(0).CNPJ = "";
         },
         {"<infSeg><xSeg/><CNPJ/></infSeg>"},
         {},
         {"ID:#124/xSeg(Nome da Seguradora) - Nenhum valor informado.",
          "ID:#125/CNPJ(CNPJ(MF)) - Nenhum valor "
          "informado."}},
        {"no product description",
         moRodoviario,
         3.0,
         [](TMDFe& M, TMDFeW&) { M.prodPred.xProd = ""; },
         {},
         {"<prodPred>"},
         {}},
        {"a place by its coordinates",
         moRodoviario,
         3.0,
         [](TMDFe& M, TMDFeW&) {
             // The latitude alone is enough to write the coordinates: the longitude of 0 comes out
             // as 0.000000 beside it, and the leading 0 gives no element.
             M.prodPred.infLocalCarrega = {0, -23.550520, 0};
         },
         {"<infLotacao><infLocalCarrega><latitude>-23.550520</latitude><longitude>0.000000</longitude>"
          "</infLocalCarrega><infLocalDescarrega><latitude>-23.550520</latitude><longitude>-46.633308</longitude>"
          "</infLocalDescarrega></infLotacao>"},
         {},
         {}},
        {"an identifier without its code",
         moRodoviario,
         3.0,
         [](TMDFe&, TMDFeW& W) { W.IdCSRT = 1; },
         {"<fone>3133334444</fone></infRespTec>"},
         {"<idCSRT>", "<hashCSRT>"},
         {}},
        {"a telephone as typed",
         moRodoviario,
         3.0,
         [](TMDFe& M, TMDFeW&) { M.infRespTec.fone = "(31) 3333-4444"; },
         {"<fone>(31) 3333-4444</fone>"},
         {},
         {"ID:#085/fone(Telefone) - Tamanho maior que o máximo permitido [(31) 3333-4444]."}},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        TMDFe M;
        PreencherTudo(M, c.Modal, c.Versao);
        TMDFeW W(M);
        PrepararEscritor(W);
        // Runs after PrepararEscritor, so that settings made by a case are not overwritten, and
        // before GerarXml, which has to see them. The check is needed because calling an empty
        // std::function throws.
        if (c.Alterar) c.Alterar(M, W);
        W.GerarXml();
        const std::string& Xml = W.Gerador.ArquivoFormatoXML;
        const std::string Alertas = W.Gerador.ListaDeAlertas.Text();
        for (const auto& t : c.Tem) EXPECT_TRUE(Contem(Xml, t)) << t << "\n" << Xml;
        // Each fragment is a piece of contiguous text, so the ones with a closing tag in them also
        // fix which element follows which.
        for (const auto& t : c.NaoTem) EXPECT_FALSE(Contem(Xml, t)) << t;
        for (const auto& a : c.Alertas) EXPECT_TRUE(Contem(Alertas, a)) << a << "\n" << Alertas;
    }
}

// The hash is SHA-1 of the code followed by the key, in Base64 (as openssl dgst -sha1 -binary | base64 gives it);
// the code itself goes nowhere.
TEST(MDFeWFinais, TheResponsiblesCodeGivesOnlyItsHash) {
    TMDFe M;
    PreencherTudo(M, moRodoviario, 3.0);
    M.infRespTec.fone = "31";  // an alert to show that none of them names the code
    TMDFeW W(M);
    PrepararEscritor(W);
    // Both the number and the code are needed: with IdCSRT alone neither element is written, as a
    // row of the table above shows.
    W.IdCSRT = 1;
    W.CSRT = "CSRT0123456789ABCDEF";
    W.GerarXml();
    // The expected hash holds for this one key, because the key is part of the hashed text. A
    // changed fixture stops the test here with a clear cause.
    ASSERT_EQ(W.ChaveMDFe(), ChaveMDFeTeste);
    const std::string& Xml = W.Gerador.ArquivoFormatoXML;
    // The number 1 is padded to 001. A SHA-1 digest has 20 bytes, which gives 28 Base64 characters
    // including the final equals sign.
    EXPECT_TRUE(Contem(Xml, "<idCSRT>001</idCSRT><hashCSRT>+Vl2KTauSv/w9SzF8At1hdprJwY=</hashCSRT></infRespTec>"));
    EXPECT_FALSE(Contem(Xml, "CSRT0123"));
    // An empty list would make the next check pass without meaning anything, hence the short
    // telephone above.
    EXPECT_FALSE(W.Gerador.ListaDeAlertas.Text().empty());
    EXPECT_FALSE(Contem(W.Gerador.ListaDeAlertas.Text(), "CSRT0123"));
}

}  // namespace pmdfe_mdfe_w_finais_test
