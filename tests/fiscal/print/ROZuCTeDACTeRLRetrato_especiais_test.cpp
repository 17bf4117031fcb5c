// The A4 DACTE's special groups: annulled or substituted CT-e, cargo flow, dangerous goods, new vehicles and trip
// insurance.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CTeFixtureModais.h"
#include "DACTeFixture.h"
#include "TextoTeste.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_dacte_rlretrato_especiais_test {
using namespace cte;
using namespace dacte_teste;

namespace {

// The fixed-pitch texts of page 1 in drawing order: the annulled and substituted captions and keys here.
std::vector<std::string> TextosFixos(const TDocumentoPreparado& d) {
    // The lines of the documents list share this font, so those starting with "NF-E" are left out.
    // Other kinds of document would slip through, so the cases here must list NF-e only.
    std::vector<std::string> textos;
    for (const TItemPreparado& item : TextosPreparados(d, 1))
        if (item.Fonte.Nome == "Courier New" && !StartsStr("NF-E", item.Texto)) textos.push_back(item.Texto);
    return textos;
}

// The key's nine number digits padded to 17, then the key in groups.
std::string LinhaChave(const std::string& Chave) {
    // In a 44-digit key the state (2), year and month (4), CNPJ (14), model (2) and series (3)
    // take 25 digits, so the nine of the number start at index 25. For number 111 the line opens
    // with 000000111 and 8 blanks. A key shorter than 25 characters makes substr throw.
    return Chave.substr(25, 9) + std::string(8, ' ') + ChaveEmGrupos(Chave);
}

}  // namespace

// Adds nothing to the base fixture; it gives this group of tests its own suite name.
class DACTeEspeciais : public DACTeTeste {};

// Exact texts and their order are taken from the prepared page, where the padding is still intact.
// The PDF is then read only for the band's title.
TEST_F(DACTeEspeciais, AnnulledAndSubstitutedKeysUnderTheirCaptions) {
    // Three different numbers, so that a key printed under another one's caption shows up as a
    // difference.
    const std::string anulado = ChaveNFe(111), substituido = ChaveNFe(222), anulacao = ChaveNFe(333);
    // The start shared by the caption lines; what follows it depends on the kind of CT-e and, for
    // an annulment, on the model.
    const std::string numero = "NÚMERO" + std::string(18, ' ') + "CHAVE  ";
    const struct {
        const char* Caso;
        int Modelo;
        TpcteTipoCTe Tipo;
        // A caption comes directly before its key. The substitute has two such pairs, the left one
        // first.
        std::vector<std::string> Textos;  // in drawing order
    } casos[] = {
        {"annulment", 57, tcAnulacao, {numero + "CT-E  ANUALADO", LinhaChave(anulado)}},
        {"annulment of a CT-e OS", 67, tcAnulacao, {numero + "CT-E OS  ANUALADO", LinhaChave(anulado)}},
        {"substitute: the substituted at the left, the annulment at the right",
         57,
         tcSubstituto,
         {numero + "CT-E  SUBSTITUÍDO", LinhaChave(substituido), numero + "CT-E  DE ANULAÇÃO", LinhaChave(anulacao)}},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        // The three keys are set in each case whatever its type. The type alone must choose what
        // is printed, so an annulment may show neither the substituted key nor the one in
        // refCteAnu.
        const TCTe c = DocumentoDACTe(caso.Modelo, [&](TCTe& d) {
            d.ide.tpCTe = caso.Tipo;
            d.infCteAnu.chCTe = anulado;
            d.infCteAnu.dEmi = d.ide.dhEmi;
            d.infCTeNorm.infCteSub.chCte = substituido;
            d.infCTeNorm.infCteSub.refCteAnu = anulacao;
        });
        FormularioPreparado preparado(c, dacte);
        // Comparing the whole list also fails on an extra fixed-pitch text, not only on a missing
        // one.
        EXPECT_EQ(TextosFixos(preparado.documento), caso.Textos);
        const std::string texto = Compacto(TextoBruto(Pdf(c, "anulado-" + std::to_string(n++)), 1));
        EXPECT_TRUE(Contem(texto, "CT-e ANULADO / SUBSTITUÍDO")) << texto;
    }
}

// Reads the written PDF by word positions. The band's title is found first, then each value is
// matched with its caption below that title, and last the lines are compared with one another.
TEST_F(DACTeEspeciais, ListBandsPrintOneLinePerItem) {
    const struct {
        const char* Caso;
        std::function<void(TCTe&)> Ajuste;
        // Values are given as printed. They may come from different items of the list, so the
        // second line's columns are checked as well as the first's.
        std::vector<std::pair<const char*, const char*>> Valores;  // value, its caption
        std::vector<std::string> Linhas;                           // first words of lines, top to bottom
        const char* Titulo;
    } casos[] = {
        {"two dangerous goods",
         [](TCTe& d) {
             // The UN number is worked into the name and the quantity, giving "Gasolina-Ação-1993"
             // and "10-1993". A value of one item therefore cannot be mistaken for the other's.
             for (const char* onu : {"1203", "1993"}) {
                 TPeriCollectionItem& p = d.infCTeNorm.peri.New();
                 p.nONU = onu;
                 p.xNomeAE = std::string("Gasolina-Ação-") + onu;
                 p.xClaRisco = "3";
                 p.grEmb = "II";
                 p.qTotProd = std::string("10-") + onu;
             }
         },
         {{"1203", "NRO. ONU"},
          {"Gasolina-Ação-1993", "NOME APROPRIADO"},
          {"II", "GRUPO DE EMBALAGEM"},
          {"10-1993", "QTDE TOTAL PRODUTO"}},
         {"1203", "1993"},
         "INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS"},
        {"a new vehicle: plain decimals",
         [](TCTe& d) {
             TVeicNovosCollectionItem& v = d.infCTeNorm.veicNovos.New();
             v.chassi = "9BWZZZ377VT004251";
             // Code and name of the colour share one column and are expected joined as "01 -
             // Prata-Ação".
             v.cCor = "01";
             v.xCor = "Prata-Ação";
             v.cMod = "GOL 1.0";
             // Comes out as "85000,5": a decimal comma, but no thousands separator and no padding
             // zero. The whole number 1200 below gets no decimals at all.
             v.vUnit = 85000.5;
             v.vFrete = 1200;
         },
         {{"9BWZZZ377VT004251", "CHASSI"},
          {"01 - Prata-Ação", "COR"},
          {"GOL 1.0", "MARCA/MODELO"},
          {"85000,5", "VR. UNIT. DO VEÍCULO"},
          {"1200", "FRETE UNITARIO"}},
         {"9BWZZZ377VT004251"},
         "INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS"},
        {"trip insurance of a multimodal CT-e",
         [](TCTe& d) {
             // Switches the document to the multimodal group before the insurance entries are
             // added.
             cte_teste::PreencherModal(d, mdMultimodal);
             // One entry for each responsible party. The enum values are expected as the words
             // "Emitente" and "Tomador", each with its own insurer and policy.
             for (TpcteRspSeg r : {rsEmitenteCTe, rsTomadorServico}) {
                 TSegCollectionItem& s = d.infCTeNorm.seg.New();
                 s.respSeg = r;
                 s.xSeg = r == rsEmitenteCTe ? "SEGURADORA-Ação" : "OUTRA SEGURADORA";
                 s.nApol = r == rsEmitenteCTe ? "AP-1" : "AP-2";
             }
         },
         {{"Emitente", "RESPONSÁVEL"}, {"SEGURADORA-Ação", "NOME DA SEGURADORA"}, {"AP-2", "NÚMERO DA APÓLICE"}},
         {"Emitente", "Tomador"},
         "SEGURO DA VIAGEM"},
        {"air cargo flow on layout 3.00: each pass on its own line",
         [](TCTe& d) {
             cte_teste::PreencherModal(d, mdAereo);
             d.compl_.fluxo.xOrig = "GRU";
             // Two passes between origin and destination. Each needs a line of its own, while GRU
             // and FOR appear once in their columns.
             d.compl_.fluxo.pass.New().xPass = "BSB";
             d.compl_.fluxo.pass.New().xPass = "SSA";
             d.compl_.fluxo.xDest = "FOR";
         },
         {{"GRU", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM"},
          {"SSA", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM"},
          {"FOR", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO"}},
         {"BSB", "SSA"},
         "PREVISÃO DO FLUXO DA CARGA"},
    };
    // One list for the four cases, holding also captions that no case expects a value under. A
    // value that has moved to a neighbouring column can then be reported with the caption it
    // really stands under.
    const std::vector<std::string> todasLegendas = {"NRO. ONU",
                                                    "NOME APROPRIADO",
                                                    "CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO",
                                                    "GRUPO DE EMBALAGEM",
                                                    "QTDE TOTAL PRODUTO",
                                                    "CHASSI",
                                                    "COR",
                                                    "MARCA/MODELO",
                                                    "VR. UNIT. DO VEÍCULO",
                                                    "FRETE UNITARIO",
                                                    "RESPONSÁVEL",
                                                    "NOME DA SEGURADORA",
                                                    "NÚMERO DA APÓLICE",
                                                    "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM",
                                                    "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM",
                                                    "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO"};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const std::string nome = "lista-" + std::to_string(n++);
        const std::string pdf = Pdf(DocumentoDACTe(57, caso.Ajuste), nome);
        // These bands are short, so they must fit on the page together with the rest; a second
        // page would mean that something was pushed off.
        EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        const auto titulo = AcharFrase(palavras, caso.Titulo);
        // The title's position bounds the searches that follow, so the case cannot go on without
        // it.
        ASSERT_TRUE(titulo);
        for (const auto& [valor, legenda] : caso.Valores) {
            SCOPED_TRACE(valor);
            // Only what lies below the title counts. Short values such as "II" or "1200" could
            // otherwise be found higher up on the page.
            EXPECT_EQ(LegendaSobre(palavras, valor, todasLegendas, titulo->yMax), legenda);
        }
        // One item a line: each next line below the one before, at the same left edge.
        for (size_t i = 1; i < caso.Linhas.size(); ++i) {
            const auto antes = AcharFrase(palavras, caso.Linhas[i - 1], titulo->yMax);
            const auto depois = AcharFrase(palavras, caso.Linhas[i], titulo->yMax);
            // Both positions are read next, so a missing line ends the test here with its text in
            // the message.
            ASSERT_TRUE(antes && depois) << caso.Linhas[i];
            // Vertical positions grow down the page. Half a unit of overlap is allowed, because
            // the word boxes of neighbouring lines may touch.
            EXPECT_GT(depois->yMin, antes->yMax - 0.5);
            EXPECT_NEAR(depois->xMin, antes->xMin, 0.5);
        }
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        // The raw text gives a column at a time: the caption, then the values of both entries. The
        // string thus proves that the two parties, insurers and policies keep the same order in
        // the three columns.
        if (std::string(caso.Titulo) == "SEGURO DA VIAGEM") {
            EXPECT_TRUE(Contem(texto,
                               "RESPONSÁVEL Emitente Tomador NOME DA SEGURADORA SEGURADORA-Ação OUTRA SEGURADORA "
                               "NÚMERO DA APÓLICE AP-1 AP-2"))
                << texto;
        }
        // n is already one past the case's index, so 4 is the fourth case, the air cargo flow.
        if (n == 4) RenderizarPagina(pdf, 1, 100, "dacte-a4-aereo");
    }
}

}  // namespace rozu_cte_dacte_rlretrato_especiais_test
