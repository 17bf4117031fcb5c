// The A4 DACTE's parties, cargo, values and taxes, read back from the written PDF.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DACTeFixture.h"
#include "TextoTeste.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/xml/pcnConversao.h"

namespace rozu_cte_dacte_rlretrato_partes_test {
using namespace cte;
using namespace dacte_teste;

namespace {

// Caption candidates handed to LegendaSobre, whose answer must equal one of them letter for
// letter, so accents, dots and units here have to match the printed form.
const std::vector<std::string> LegendasQuantidade = {"PESO BRUTO (Kg)", "PESO BASE CÁLC. (Kg)", "PESO AFERIDO (Kg)",
                                                     "CUBAGEM (M3)", "QTDE. VOLUMES (Unid)"};
const std::vector<std::string> LegendasSeguro = {"RESPONSÁVEL", "NOME DA SEGURADORA", "NÚMERO DA APÓLICE",
                                                 "NÚMERO DA AVERBAÇÃO"};
// Kept in the order in which the captions stand in the tax row, because IcmsValuesByTaxSituation
// also walks this list to build its expected text; another order here would break that comparison.
const std::vector<std::string> LegendasICMS = {"SITUAÇÃO TRIBUTÁRIA", "BASE DE CÁLCULO", "ALÍQ. ICMS",
                                               "VALOR ICMS",          "% RED.BC.CALC.",  "ICMS ST"};

// Appends one measured quantity behind those already in the document. A test that wants only its
// own quantities has to clear infQ first, as the cargo test does.
void Quantidade(TCTe& c, TUnidMed Unidade, const std::string& Medida, double Valor) {
    TInfQCollectionItem& q = c.infCTeNorm.infCarga.infQ.New();
    q.cUnid = Unidade;
    q.tpMed = Medida;
    q.qCarga = Valor;
}

}  // namespace

class DACTePartes : public DACTeTeste {};

// Each expected text runs across captions and values alike, so a value printed under a
// neighbouring caption breaks the match. The page text is searched with its line ends gone, which
// is why a whole party block can be one string.
TEST_F(DACTePartes, IdentificationBandShowsEachPartyUnderItsCaptions) {
    const TCTe c = DocumentoDACTe(57, [](TCTe& d) {
        // The complement shows up in two blocks with different punctuation: the sender's prints
        // "100 Galpão-Ação - Centro", the payer's, which is the same party here, "100 -
        // Galpão-Ação - Centro".
        d.rem.enderReme.xCpl = "Galpão-Ação";
        // Differs from the sender's own SAO PAULO by its accent, so the origin line matches only
        // when it is taken from xMunIni.
        d.ide.xMunIni = "SÃO PAULO";
    });
    const std::string texto = TextoPagina1(c, "partes");
    for (const char* esperado :
         {"CFOP - NATUREZA DA OPERAÇÃO 5353 - PRESTAÇÃO DE SERVIÇO DE TRANSPORTE",
          "ORIGEM DA PRESTAÇÃO SÃO PAULO - SP - 3550308", "DESTINO DA PRESTAÇÃO CURITIBA - PR - 4106902",
          "REMETENTE REMETENTE DE CARGAS SA ENDEREÇO RUA DO REMETENTE, 100 Galpão-Ação - Centro MUNICÍPIO SAO "
          "PAULO - SP CEP 01001-000 CNPJ/CPF 11.444.777/0001-61 INSCRIÇÃO ESTADUAL ISENTO PAÍS BRASIL FONE "
          "(11)4444-5555",
          "DESTINATÁRIO Destinatário da Silva ENDEREÇO RUA DO DESTINO, 100 - Centro MUNICÍPIO CURITIBA - PR CEP "
          "01001-000 CNPJ/CPF 111.444.777-35 INSCRIÇÃO ESTADUAL PAIS BRASIL FONE",
          "EXPEDIDOR EXPEDIDOR LTDA ENDEREÇO RUA DO EXPEDIDOR, 100 - Centro MUNICÍPIO RIO DE JANEIRO - RJ",
          "CNPJ/CPF 11.222.333/0001-81 INSCRIÇÃO ESTADUAL PAIS BRASIL",
          "RECEBEDOR RECEBEDOR LTDA ENDEREÇO RUA DO RECEBEDOR, 100 - Centro MUNICÍPIO CURITIBA - PR",
          "TOMADOR DO SERVIÇO REMETENTE DE CARGAS SA ENDEREÇO RUA DO REMETENTE, 100 - Galpão-Ação - Centro "
          "MUNICÍPIO SAO PAULO - SP CEP 01001-000 CNPJ/CPF 11.444.777/0001-61 INSCRIÇÃO ESTADUAL ISENTO PAÍS "
          "BRASIL"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(Contem(texto, esperado)) << texto;
    }
}

TEST_F(DACTePartes, PayerFollowsTheOtherPayerOrTheIndicator) {
    // Captions of an empty block in sequence, with no value between them. The string stops before
    // the country caption, because the payer block spells it PAÍS and the dispatcher block PAIS;
    // each case adds its own.
    const std::string vazio = " ENDEREÇO MUNICÍPIO CEP CNPJ/CPF INSCRIÇÃO ESTADUAL ";
    // Ausente is null where nothing has to be missing from the page. The recipient case expects
    // "100 - - Centro": with an empty complement the payer's address keeps both separators.
    const struct {
        const char* Caso;
        std::function<void(TCTe&)> Ajuste;
        std::string Esperado;  // in drawing order
        const char* Ausente;
    } casos[] = {
        {"other payer with a name: its block, the address on one line",
         [](TCTe& d) {
             // toma03 points to the recipient while toma4 carries a name, and the block expected
             // is toma4's: a named other payer wins over the indicator.
             d.ide.toma03.Toma = tmDestinatario;
             d.ide.toma4.toma = tmOutros;
             d.ide.toma4.xNome = "OUTRO TOMADOR-Ação";
             d.ide.toma4.CNPJCPF = "11444777000161";
             d.ide.toma4.enderToma.xLgr = "RUA DO TOMADOR";
             d.ide.toma4.enderToma.nro = "77";
             d.ide.toma4.enderToma.xCpl = "SALA 3";
             d.ide.toma4.enderToma.xBairro = "Bairro-Ação";
             d.ide.toma4.enderToma.xMun = "CAMPINAS";
             d.ide.toma4.enderToma.UF = "SP";
             d.ide.toma4.enderToma.CEP = 13010000;
         },
         "TOMADOR DO SERVIÇO OUTRO TOMADOR-Ação ENDEREÇO RUA DO TOMADOR, 77 - SALA 3 - Bairro-Ação MUNICÍPIO "
         "CAMPINAS - SP CEP 13010-000 CNPJ/CPF 11.444.777/0001-61",
         nullptr},
        {"recipient", [](TCTe& d) { d.ide.toma03.Toma = tmDestinatario; },
         "TOMADOR DO SERVIÇO Destinatário da Silva ENDEREÇO RUA DO DESTINO, 100 - - Centro", nullptr},
        {"other payer without a name: empty block", [](TCTe& d) { d.ide.toma03.Toma = tmOutros; },
         "TOMADOR DO SERVIÇO" + vazio + "PAÍS FONE", nullptr},
        {"no dispatcher: empty block, payer dispatcher empty too",
         [](TCTe& d) {
             // Only the name goes; the address and tax number stay in the document. The whole
             // block is still expected empty, so the name decides whether the dispatcher is
             // printed.
             d.exped.xNome.clear();
             d.ide.toma03.Toma = tmExpedidor;
         },
         "EXPEDIDOR" + vazio + "PAIS FONE RECEBEDOR RECEBEDOR LTDA", "EXPEDIDOR LTDA"},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const std::string nome = "tomador-" + std::to_string(n++);
        const std::string pdf = Pdf(DocumentoDACTe(57, caso.Ajuste), nome);
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        EXPECT_TRUE(Contem(texto, caso.Esperado)) << texto;
        if (caso.Ausente) {
            EXPECT_FALSE(Contem(texto, caso.Ausente));
        }
        // n was already raised when the file name was built, so 1 means the first case, the one
        // that fills toma4's address.
        if (n == 1) {
            // One line: every word of the address on one row, beside its caption.
            const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
            const auto endereco = AcharFrase(palavras, "RUA DO TOMADOR, 77 - SALA 3 - Bairro-Ação");
            ASSERT_TRUE(endereco);
            EXPECT_LT(endereco->yMax - endereco->yMin, 8);
        }
    }
}

TEST_F(DACTePartes, CargoQuantitiesGoToTheirColumns) {
    // The same cargo is printed under both layouts: the quantity columns must agree, and only 2.00
    // may show the insurance box.
    const struct {
        const char* Caso;
        double Versao;
        bool Seguro;
    } casos[] = {{"layout 3.00", 3.0, false}, {"layout 2.00 with its insurance box", 2.0, true}};
    // Unit and measure name choose the column together. A name for gross weight or calculation
    // base is recognised first, "CUBADO" in kilograms falls to PESO AFERIDO, cubic metres go to
    // CUBAGEM, and pieces or litres land in the volumes with their name and unit. Two entries
    // share the base column, and both must survive.
    const struct {
        const char* Valor;
        const char* Legenda;
    } quantidades[] = {
        {"1.500,0000", "PESO BRUTO (Kg)"},
        {"321,2500", "PESO BASE CÁLC. (Kg)"},
        {"9,5000", "PESO BASE CÁLC. (Kg)"},
        {"77,0000", "PESO AFERIDO (Kg)"},
        {"2,5000", "CUBAGEM (M3)"},
        {"CAIXAS: 10,0000 UND", "QTDE. VOLUMES (Unid)"},
        {"TANQUE: 30,0000 LT", "QTDE. VOLUMES (Unid)"},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
            d.infCTe.versao = caso.Versao;
            // Without this, any quantity the fixture holds would be printed among the seven below.
            d.infCTeNorm.infCarga.infQ.Clear();
            d.infCTeNorm.infCarga.xOutCat = "Frágil-Ação";
            // Tonnes are turned into kilograms: 1.5 prints as 1.500,0000. Lower case and the
            // trailing blank must not keep the name from being recognised.
            Quantidade(d, uTON, "peso bruto ", 1.5);
            Quantidade(d, uKG, "PESO BC", 321.25);
            Quantidade(d, uKG, "Peso Base de Calculo", 9.5);
            Quantidade(d, uKG, "CUBADO", 77);
            Quantidade(d, uM3, "CUBAGEM", 2.5);
            Quantidade(d, uUNIDADE, "CAIXAS", 10);
            Quantidade(d, uLITROS, "TANQUE", 30);
            // Both insurers are added under either layout, so when 3.00 prints no insurance
            // caption it is the layout's doing and not missing data.
            for (const char* seguradora : {"SEGURADORA UM", "SEGURADORA DOIS"}) {
                TSegCollectionItem& s = d.infCTeNorm.seg.New();
                s.respSeg = rsTomadorServico;
                s.xSeg = seguradora;
                // Index 11 is the first letter after "SEGURADORA ", which gives AP-U and AP-D, the
                // texts looked up further down.
                s.nApol = std::string("AP-") + seguradora[11];
                s.nAver = std::string("AV-") + seguradora[11];
            }
        });
        const std::string pdf = Pdf(c, "carga-" + std::to_string(n++));
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        for (const auto& q : quantidades) {
            SCOPED_TRACE(q.Valor);
            // Asks the page geometry which caption stands over the value; the order of the plain
            // text could not prove the column.
            EXPECT_EQ(LegendaSobre(palavras, q.Valor, LegendasQuantidade), q.Legenda);
        }
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        EXPECT_TRUE(Contem(texto,
                           "PRODUTO PREDOMINANTE ALIMENTOS EMBALADOS OUTRAS CARACTERÍSTICAS DA CARGA "
                           "Frágil-Ação VALOR TOTAL DA MERCADORIA 15.432,10"))
            << texto;
        EXPECT_EQ(Contem(texto, "NOME DA SEGURADORA"), caso.Seguro);
        if (caso.Seguro) {
            const struct {
                const char* Primeira;
                const char* Segunda;
                const char* Legenda;
            } seguros[] = {{"SEGURADORA UM", "SEGURADORA DOIS", "NOME DA SEGURADORA"},
                           {"AP-U", "AP-D", "NÚMERO DA APÓLICE"},
                           {"AV-U", "AV-D", "NÚMERO DA AVERBAÇÃO"}};
            for (const auto& s : seguros) {
                SCOPED_TRACE(s.Legenda);
                EXPECT_EQ(LegendaSobre(palavras, s.Primeira, LegendasSeguro), s.Legenda);
                EXPECT_EQ(LegendaSobre(palavras, s.Segunda, LegendasSeguro), s.Legenda);
                const auto primeira = AcharFrase(palavras, s.Primeira), segunda = AcharFrase(palavras, s.Segunda);
                ASSERT_TRUE(primeira && segunda);
                // The second insurer has its own row below the first; half a point of overlap
                // between the two boxes is tolerated.
                EXPECT_GT(segunda->yMin, primeira->yMax - 0.5);
            }
            EXPECT_TRUE(Contem(texto, "RESPONSÁVEL TOMADOR SERVICO TOMADOR SERVICO")) << texto;
        }
    }
}

TEST_F(DACTePartes, CargoColumnsFromLayout300) {
    const TCTe c = DocumentoDACTe();
    // The prepared form's controls are read here instead of a PDF, so the positions are in the
    // form's own units.
    FormularioPreparado preparado(c, dacte);
    TBanda& banda = preparado.form.RLCTe.Banda("rlb_04_DadosNotaFiscal");
    // The numbers interlock: the first text spans 5 to 105, its divider stands at 112 and the next
    // text starts at 118; the last text runs from 456 to 736. Moving one column means moving the
    // dividers beside it as well.
    const struct {
        const char* Nome;
        double Esquerda, Largura;
    } colunas[] = {{"rlmQtdPesoBruto", 5, 100}, {"rlmQtdPesoBC", 118, 100},  {"rlmQtdPesoAferido", 232, 100},
                   {"rlmQtdCubagem", 341, 100}, {"rlmQtdVolumes", 456, 280}, {"linQtd1", 112, 0},
                   {"linQtd2", 224, 0},         {"linQtd3", 336, 0},         {"linQtd4", 448, 0}};
    for (const auto& coluna : colunas) {
        SCOPED_TRACE(coluna.Nome);
        EXPECT_EQ(banda.Controle(coluna.Nome).Esquerda, coluna.Esquerda);
        EXPECT_EQ(banda.Controle(coluna.Nome).Largura, coluna.Largura);
    }
    EXPECT_FALSE(banda.Controle("rlmNomeSeguradora").Visivel);
}

TEST_F(DACTePartes, ComponentsFillThreeColumnsUpToTwelve) {
    const TCTe c = DocumentoDACTe(57, [](TCTe& d) {
        d.vPrest.Comp.Clear();
        // Fourteen components for twelve places: C13 and C14 have to vanish together with their
        // amounts. An amount is 100 plus the component's number, so 112,00 belongs to the last one
        // shown.
        for (int i = 1; i <= 14; ++i) {
            TCompCollectionItem& comp = d.vPrest.Comp.New();
            comp.xNome = "C" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            comp.vComp = 100 + i;
        }
    });
    const std::string pdf = Pdf(c, "componentes");
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    const auto c01 = AcharFrase(palavras, "C01"), c02 = AcharFrase(palavras, "C02"), c03 = AcharFrase(palavras, "C03"),
               c04 = AcharFrase(palavras, "C04"), c10 = AcharFrase(palavras, "C10");
    ASSERT_TRUE(c01 && c02 && c03 && c04 && c10);
    // C01, C02 and C03 head the three columns; C04 and C10 go on down the first.
    EXPECT_NEAR(c01->yMin, c02->yMin, 0.5);
    EXPECT_NEAR(c01->yMin, c03->yMin, 0.5);
    EXPECT_LT(c01->xMax, c02->xMin);
    EXPECT_LT(c02->xMax, c03->xMin);
    // Filling goes across before it goes down: component 4 opens row two, and component 10, after
    // three full rows, opens row four.
    EXPECT_NEAR(c04->xMin, c01->xMin, 0.5);
    EXPECT_GT(c04->yMin, c01->yMax - 0.5);
    EXPECT_NEAR(c10->xMin, c01->xMin, 0.5);
    EXPECT_GT(c10->yMin, c04->yMax - 0.5);
    const std::string texto = Compacto(TextoBruto(pdf, 1));
    for (const char* ausente : {"C13", "C14", "113,00", "114,00"}) EXPECT_FALSE(Contem(texto, ausente)) << ausente;
    for (const char* valor : {"101,00", "112,00"}) EXPECT_TRUE(Contem(texto, valor)) << valor;
    // The total is not summed from the components: the fourteen add up to 1.505,00 and the twelve
    // printed to 1.278,00, yet the document's 1.500,00 is expected.
    EXPECT_TRUE(Contem(texto, "VALOR TOTAL DO SERVIÇO 1.500,00 VALOR A RECEBER 1.500,00")) << texto;
}

TEST_F(DACTePartes, IcmsValuesByTaxSituation) {
    // Valores lists just the figures that must be printed; the other captions have to stay empty.
    // ColunaST is true for the two cases before 3.00, where the ICMS ST caption exists.
    const struct {
        const char* Caso;
        TpcnCSTIcms Situacao;
        double Versao;
        std::vector<std::pair<const char*, const char*>> Valores;  // value, its caption
        bool ColunaST;
    } casos[] = {
        {"cst00",
         cst00,
         3.0,
         {{"1.234,56", "BASE DE CÁLCULO"}, {"12,00", "ALÍQ. ICMS"}, {"148,15", "VALOR ICMS"}},
         false},
        {"cst20",
         cst20,
         3.0,
         {{"1.234,56", "BASE DE CÁLCULO"},
          {"12,00", "ALÍQ. ICMS"},
          {"148,15", "VALOR ICMS"},
          {"33,33", "% RED.BC.CALC."}},
         false},
        {"cst60 from 3.00: the retained value is the ICMS value",
         cst60,
         3.0,
         {{"1.234,56", "BASE DE CÁLCULO"}, {"12,00", "ALÍQ. ICMS"}, {"148,15", "VALOR ICMS"}},
         false},
        {"cst60 before 3.00: the retained value under ICMS ST",
         cst60,
         2.0,
         {{"1.234,56", "BASE DE CÁLCULO"}, {"12,00", "ALÍQ. ICMS"}, {"148,15", "ICMS ST"}},
         true},
        {"cst90",
         cst90,
         3.0,
         {{"1.234,56", "BASE DE CÁLCULO"},
          {"12,00", "ALÍQ. ICMS"},
          {"148,15", "VALOR ICMS"},
          {"33,33", "% RED.BC.CALC."}},
         false},
        {"cstICMSOutraUF",
         cstICMSOutraUF,
         3.0,
         {{"1.234,56", "BASE DE CÁLCULO"},
          {"12,00", "ALÍQ. ICMS"},
          {"148,15", "VALOR ICMS"},
          {"33,33", "% RED.BC.CALC."}},
         false},
        {"cst45: all empty", cst45, 3.0, {}, false},
        {"cst00 before 3.00",
         cst00,
         2.0,
         {{"1.234,56", "BASE DE CÁLCULO"}, {"12,00", "ALÍQ. ICMS"}, {"148,15", "VALOR ICMS"}},
         true},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
            d.infCTe.versao = caso.Versao;
            // The five groups are filled in every case, so SituTrib alone decides which one is
            // printed, and cst45 must come out empty although figures are present. 148.15 is 12 %
            // of 1234.56, rounded.
            TICMS& i = d.imp.ICMS;
            i.SituTrib = caso.Situacao;
            i.ICMS00 = {cst00, 1234.56, 12, 148.15};
            i.ICMS20 = {cst20, 33.33, 1234.56, 12, 148.15};
            // Filled by position: in this group the value comes before the rate, unlike in its
            // neighbours. The last 5 is in no expected list.
            i.ICMS60 = {cst60, 1234.56, 148.15, 12, 5};
            i.ICMS90 = {cst90, 33.33, 1234.56, 12, 148.15, 5};
            i.ICMSOutraUF = {cstICMSOutraUF, 33.33, 1234.56, 12, 148.15};
        });
        const std::string pdf = Pdf(c, "icms-" + std::to_string(n++));
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        const auto imposto = AcharFrase(palavras, "INFORMAÇÕES RELATIVAS AO IMPOSTO");
        ASSERT_TRUE(imposto);
        for (const auto& [valor, legenda] : caso.Valores) {
            SCOPED_TRACE(valor);
            EXPECT_EQ(LegendaSobre(palavras, valor, LegendasICMS, imposto->yMax), legenda);
        }
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        // Builds the row as it should read from left to right. For cst00 under 3.00 the base, rate
        // and value captions are each followed by their figure and % RED.BC.CALC. by nothing, so a
        // stray figure in an empty column breaks the match.
        std::string linha = "SITUAÇÃO TRIBUTÁRIA " + CSTIcmsToDescricao(caso.Situacao);
        for (const std::string& legenda : LegendasICMS) {
            if (legenda == "SITUAÇÃO TRIBUTÁRIA" || (legenda == "ICMS ST" && !caso.ColunaST)) continue;
            linha += " " + legenda;
            for (const auto& [valor, sob] : caso.Valores)
                if (legenda == sob) linha += std::string(" ") + valor;
        }
        // The closing blank makes the last caption or figure end there, so a longer number is not
        // accepted.
        EXPECT_TRUE(Contem(texto, linha + " ")) << linha << "\n" << texto;
        EXPECT_EQ(Contem(texto, "ICMS ST"), caso.ColunaST);
        if (caso.Valores.empty()) {
            for (const char* ausente : {"1.234,56", "148,15"}) EXPECT_FALSE(Contem(texto, ausente));
        }
    }
}

TEST_F(DACTePartes, CTeOSPartiesServiceAndFederalTaxes) {
    const TCTe c = DocumentoDACTe(67, [](TCTe& d) {
        // Joins the state that the fixture already holds, hence PR - SC in the expected text.
        d.ide.infPercurso.New().UFPer = "SC";
        d.infCTeNorm.infServico.qCarga = 42;
        // Filled by position, in the order PIS, COFINS, income tax, INSS and CSLL; five different
        // amounts make any swap show.
        d.imp.infTribFed = {1.11, 2.22, 3.33, 165, 5.55};
    });
    const std::string pdf = Pdf(c, "dacte-os");
    const std::string texto = Compacto(TextoBruto(pdf, 1));
    for (const char* esperado :
         {"INÍCIO DA PRESTAÇÃO SAO PAULO - SP - 3550308", "PERCURSO DO VEÍCULO PR - SC",
          "TOMADOR DO SERVIÇO AGENCIA DE VIAGENS ENDEREÇO AV PAULISTA, 100 - - Centro",
          "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO QUANTIDADE DESCRIÇÃO DOS SERVIÇOS PRESTADOS 42,0000 TRANSPORTE DE "
          "PASSAGEIROS",
          "VALOR DO PIS 1,11 VALOR COFINS 2,22 VALOR DO IMPOSTO DE RENDA 3,33 VALOR DO INSS 165,00 VALOR DO CSLL 5,55",
          "FRETE PESO", "SITUAÇÃO TRIBUTÁRIA 00 - TRIBUTAÇÃO NORMAL DO ICMS BASE DE CÁLCULO 1.500,00"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(Contem(texto, esperado)) << texto;
    }
    for (const char* ausente : {"REMETENTE", "ORIGEM DA PRESTAÇÃO", "PRODUTO PREDOMINANTE"})
        EXPECT_FALSE(Contem(texto, ausente)) << ausente;
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    EXPECT_EQ(LegendaSobre(palavras, "TRANSPORTE DE PASSAGEIROS", {"QUANTIDADE", "DESCRIÇÃO DOS SERVIÇOS PRESTADOS"}),
              "DESCRIÇÃO DOS SERVIÇOS PRESTADOS");
    EXPECT_EQ(LegendaSobre(palavras, "42,0000", {"QUANTIDADE", "DESCRIÇÃO DOS SERVIÇOS PRESTADOS"}), "QUANTIDADE");
    RenderizarPagina(pdf, 1, 110, "dacte-a4-67-partes");
}

TEST_F(DACTePartes, ComplementedCTe) {
    const std::string chave = "35230311222333000181570010000009991102030401";
    const TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
        d.ide.tpCTe = tcComplemento;
        d.infCteComp.chave = chave;
    });
    const std::string pdf = Pdf(c, "complemento");
    const std::string texto = Compacto(TextoBruto(pdf, 1));
    // The captions come twice: the one key and its amount follow the first pair, and the second
    // pair stays empty.
    EXPECT_TRUE(Contem(texto, "CT-e COMPLEMENTADO CHAVE DO CT-E COMPLEMENTADO VALOR COMPLEMENTADO " + chave +
                                  " 1.500,00 CHAVE DO CT-E COMPLEMENTADO VALOR COMPLEMENTADO"))
        << texto;
    EXPECT_FALSE(Contem(texto, "PRODUTO PREDOMINANTE"));
    EXPECT_EQ(LegendaSobre(PalavrasPdf(pdf), chave, {"CHAVE DO CT-E COMPLEMENTADO", "VALOR COMPLEMENTADO"}),
              "CHAVE DO CT-E COMPLEMENTADO");
}

TEST_F(DACTePartes, ArtefactPagesOfBothLayouts) {
    const struct {
        const char* Nome;
        int Modelo;
        double Versao;
    } casos[] = {{"dacte-a4-57-v200", 57, 2.0}, {"dacte-a4-57-v300", 57, 3.0}, {"dacte-a4-67-v300", 67, 3.0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const TCTe c = DocumentoDACTe(caso.Modelo, [&](TCTe& d) {
            d.infCTe.versao = caso.Versao;
            if (caso.Versao < 3) {
                TSegCollectionItem& s = d.infCTeNorm.seg.New();
                s.xSeg = "SEGURADORA AÇÃO";
                s.nApol = "1234567890";
                s.nAver = "998877";
            }
            d.rem.enderReme.xCpl = "Galpão 2";
            Quantidade(d, uUNIDADE, "CAIXAS", 10);
            Quantidade(d, uM3, "CUBAGEM", 2.5);
        });
        const std::string pdf = Pdf(c, caso.Nome);
        // Each layout has to fit a single page even with these extras; the picture rendered next
        // is not compared with anything.
        EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
        RenderizarPagina(pdf, 1, 110, caso.Nome);
    }
}

}  // namespace rozu_cte_dacte_rlretrato_partes_test
