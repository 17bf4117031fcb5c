// The A4 DACTE's modal bands, one row per modal and layout, read back from the written PDF.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CTeFixtureModais.h"
#include "DACTeFixture.h"
#include "TextoTeste.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "platform/rtl/DateTime.h"

namespace rozu_cte_dacte_rlretrato_modais_test {
using namespace cte;
using namespace dacte_teste;

namespace {

// A caption that begins with another one comes first: of two captions at the same place the first one is taken.
const std::vector<std::string> LegendasModais = {
    // road, CT-e OS road and full load
    "RNTRC DA EMPRESA", "CIOT", "LOTAÇÃO", "DATA PREVISTA DE ENTREGA", "TERMO AUTORIZAÇÃO DE FRETAMENTO",
    "Nº DE REGISTRO ESTADUAL", "PLACA DO VEÍCULO", "RENAVAM DO VEÍCULO", "CNPJ/CPF", "TIPO DE NAVEGAÇÃO", "TIPO",
    "PLACA", "UF", "RNTRC", "CNPJ FORNECEDOR", "NÚMERO COMPROVANTE", "CNPJ RESPONSÁVEL", "NOME DO MOTORISTA",
    "CPF DO MOTORISTA", "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO",
    // air
    "CARACTERISTICAS ADICIONAIS DO SERVIÇO", "CARACTERISTICAS ADICIONAIS DO TRANSPORTE", "NÚMERO OPERACIONAL", "TRECHO",
    "CL", "CÓDIGO", "VALOR", "CONTA CORRENTE", "NÚMERO DA MINUTA", "LOJA OU AGENTE EMISSOR", "RETIRA",
    "DADOS RELATIVOS A RETIRADA DA CARGA",
    // waterway
    "PORTO DE EMBARQUE", "PORTO DE DESTINO", "IDENTIFICAÇÃO DO NAVIO / REBOCADOR", "VR DA B. DE CALC. AFRMM",
    "VLR DO AFRMM", "DIREÇÃO", "IDENTIFICAÇÃO DA(S) BALSA(S)", "IDENTIFICAÇÃO DOS CONTEINERS"};

// RNTRC belongs to the owner's group inside the vehicle, not to the vehicle itself. The order of
// the calls is the order in which the kinds are expected in the band.
void Veiculo(TCTe& d, TpcteTipoVeiculo Tipo, const char* Placa, const char* UF, const char* RNTRC) {
    TVeicCollectionItem& v = d.infCTeNorm.rodo.veic.New();
    v.tpVeic = Tipo;
    v.placa = Placa;
    v.UF = UF;
    v.Prop.RNTRC = RNTRC;
}

}  // namespace

// Adds nothing to the base fixture; it gives the modal tests their own suite name.
class DACTeModais : public DACTeTeste {};

// Each case changes the fixture's document, writes a PDF and checks it in two ways: by position,
// that a value stands under its caption, and by plain text, what the page must and must not
// contain.
TEST_F(DACTeModais, EachModalBandByLayoutAndModel) {
    const struct {
        const char* Caso;
        int Modelo;
        std::function<void(TCTe&)> Ajuste;
        // The title also limits the search for values to what lies below it. Without a title there
        // is no band, and those cases give no values either.
        const char* Titulo;                                        // null: no modal band
        std::vector<std::pair<const char*, const char*>> Valores;  // value, its caption (below the title)
        // Both lists are looked up in the text of the whole page and not just in the band, so an
        // absent text must not occur in any other part of the document.
        std::vector<std::string> Presentes, Ausentes;
    } casos[] = {
        {"road, layout 3.00: no CIOT and no full load, the scheduled date",
         57,
         [](TCTe& d) {
             // Filled on purpose: in this layout the number must not be printed even though the
             // document has one.
             d.infCTeNorm.rodo.CIOT = "CIOT-123";
             // The document also has a forecast date in the road group, 12/03/2023. Here the
             // scheduled date, 15/03/2023, must be printed and the other one must not.
             d.compl_.Entrega.comData.dProg = EncodeDate(2023, 3, 15);
         },
         "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO",
         {{"12.345.678", "RNTRC DA EMPRESA"}, {"15/03/2023", "DATA PREVISTA DE ENTREGA"}},
         {"ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR"},
         {"CIOT", "LOTAÇÃO", "CARGA FRACIONADA", "12/03/2023"}},
        {"road, layout 2.00 in fractions",
         57,
         [](TCTe& d) {
             // With the same CIOT and the same two dates as the case before, the older layout
             // reverses the result: the CIOT is printed, and so is the road group's 12/03/2023 in
             // place of 15/03/2023.
             d.infCTe.versao = 2.0;
             d.infCTeNorm.rodo.CIOT = "CIOT-123";
             d.compl_.Entrega.comData.dProg = EncodeDate(2023, 3, 15);
         },
         "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA",
         {{"CIOT-123", "CIOT"}, {"NÃO", "LOTAÇÃO"}, {"12/03/2023", "DATA PREVISTA DE ENTREGA"}},
         {},
         {"IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", "15/03/2023"}},
        {"road, layout 2.00 by full load: vehicles, toll voucher, driver and seals",
         57,
         [](TCTe& d) {
             d.infCTe.versao = 2.0;
             d.infCTeNorm.rodo.lota = ltSim;
             // A zero date counts as not given. Only then does layout 2.00 fall back to the
             // scheduled date set on the next line.
             d.infCTeNorm.rodo.dPrev = 0;
             d.compl_.Entrega.comData.dProg = EncodeDate(2023, 3, 15);
             // One towing vehicle and two trailers. The kinds read down their column as "Tração
             // Reboque Reboque", and the third plate and its RNTRC show that the last row is
             // there.
             Veiculo(d, tvTracao, "ABC1234", "SP", "RNTRC-1");
             Veiculo(d, tvReboque, "DEF5678", "PR", "RNTRC-2");
             Veiculo(d, tvReboque, "GHI9012", "SC", "RNTRC-3");
             TValePedCollectionItem& vale = d.infCTeNorm.rodo.valePed.New();
             vale.CNPJForn = "11444777000161";
             vale.nCompra = "COMPRA-77";
             vale.CNPJPg = "11222333000181";
             d.infCTeNorm.rodo.moto.New() = {"MOTORISTA-Ação", "11144477735"};
             // The band has room for the first driver only; this second name is listed among the
             // absent texts.
             d.infCTeNorm.rodo.moto.New() = {"SEGUNDO MOTORISTA", "52998224725"};
             // Each seal is followed by a slash, the last one too, which gives "111/222/".
             d.infCTeNorm.rodo.lacRodo.New().nLacre = "111";
             d.infCTeNorm.rodo.lacRodo.New().nLacre = "222";
         },
         "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO",
         {{"SIM", "LOTAÇÃO"},
          {"15/03/2023", "DATA PREVISTA DE ENTREGA"},
          {"ABC1234", "PLACA"},
          {"GHI9012", "PLACA"},
          {"RNTRC-3", "RNTRC"},
          {"11.444.777/0001-61", "CNPJ FORNECEDOR"},
          {"COMPRA-77", "NÚMERO COMPROVANTE"},
          {"11.222.333/0001-81", "CNPJ RESPONSÁVEL"},
          {"MOTORISTA-Ação", "NOME DO MOTORISTA"},
          {"111.444.777-35", "CPF DO MOTORISTA"},
          {"111/222/", "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO"}},
         {"IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO", "Tração Reboque Reboque"},
         {"SEGUNDO MOTORISTA"}},
        {"CT-e OS whose owner has neither term nor registration: the service's own and the issuer's CNPJ",
         67,
         [](TCTe& d) {
             // With the owner's term and registration both empty, the band takes the service's own
             // two and the issuer's CNPJ; the owner's CPF, 111.444.777-35, must not appear. The
             // next case leaves the owner's registration in place: then that and the owner's CPF
             // are printed, and the service's term is left out although it is set.
             TRodoOS& os = d.infCTeNorm.rodoOS;
             os.veic.prop.TAF.clear();
             os.veic.prop.NroRegEstadual.clear();
             os.TAF = "TAF-OS-1";
             os.NroRegEstadual = "REG-OS-2";
         },
         "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO",
         {{"TAF-OS-1", "TERMO AUTORIZAÇÃO DE FRETAMENTO"},
          {"REG-OS-2", "Nº DE REGISTRO ESTADUAL"},
          {"ABC1D23", "PLACA DO VEÍCULO"},
          {"12345678901", "RENAVAM DO VEÍCULO"},
          {"11.222.333/0001-81", "CNPJ/CPF"}},
         {},
         {"ATENDE À LEGISLAÇÃO", "RNTRC DA EMPRESA", "111.444.777-35"}},
        {"CT-e OS whose owner has a registration: the owner's",
         67,
         [](TCTe& d) { d.infCTeNorm.rodoOS.TAF = "TAF-OS-1"; },
         "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO",
         {{"1234567890123456789012345", "Nº DE REGISTRO ESTADUAL"}, {"111.444.777-35", "CNPJ/CPF"}},
         {},
         {"TAF-OS-1"}},
        {"air without pick-up",
         57,
         [](TCTe& d) {
             // Goes first, because the lines after it adjust single fields of the filled document.
             cte_teste::PreencherModal(d, mdAereo);
             // "NÃO" is expected for the pick-up, yet the details set on the next line are still
             // printed: the answer does not suppress them.
             d.ide.retira = rtNao;
             d.ide.xDetRetira = "Retirada no balcão-Ação";
             d.compl_.xCaracSer = "SERVIÇO-Ação";
             d.compl_.xCaracAd = "FRÁGIL";
             // Padded with zeros to ten digits, so 1234 is expected as 0000001234.
             d.infCTeNorm.aereo.nMinu = 1234;
             d.infCTeNorm.aereo.IdT = "CC-9";
             d.infCTeNorm.aereo.xLAgEmi = "LOJA-Ação";
         },
         "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO",
         {{"SERVIÇO-Ação", "CARACTERISTICAS ADICIONAIS DO SERVIÇO"},
          {"FRÁGIL", "CARACTERISTICAS ADICIONAIS DO TRANSPORTE"},
          {"12345678901", "NÚMERO OPERACIONAL"},
          {"G", "CL"},
          {"A1", "CÓDIGO"},
          {"1.250,50", "VALOR"},
          {"CC-9", "CONTA CORRENTE"},
          {"0000001234", "NÚMERO DA MINUTA"},
          {"LOJA-Ação", "LOJA OU AGENTE EMISSOR"},
          {"NÃO", "RETIRA"},
          {"Retirada no balcão-Ação", "DADOS RELATIVOS A RETIRADA DA CARGA"}},
         {"DADOS DA TARIFA", "TRECHO CL G CÓDIGO A1 VALOR 1.250,50"},
         {"DADOS ESPECÍFICOS DO MODAL"}},
        {"waterway by cabotage to the east",
         57,
         [](TCTe& d) {
             cte_teste::PreencherModal(d, mdAquaviario);
             TAquav& a = d.infCTeNorm.aquav;
             a.direc = drLeste;
             // Removes the barges that come with the filled modal. Otherwise they would stand
             // before B1 and the joined text would not be "B1/B2", which has no slash at its end,
             // unlike the road seals.
             a.balsa.Clear();
             a.balsa.New().xBalsa = "B1";
             a.balsa.New().xBalsa = "B2";
             // Money here has a thousands separator and two decimals: 1234.5 becomes "1.234,50".
             a.vAFRMM = 1234.5;
             a.prtEmb = "SANTOS";
             a.prtDest = "MANAUS-Ação";
         },
         "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO",
         {{"SANTOS", "PORTO DE EMBARQUE"},
          {"MANAUS-Ação", "PORTO DE DESTINO"},
          {"NAVIO ESTRELA DO SUL", "IDENTIFICAÇÃO DO NAVIO / REBOCADOR"},
          {"3.000,00", "VR DA B. DE CALC. AFRMM"},
          {"1.234,50", "VLR DO AFRMM"},
          {"CABOTAGEM", "TIPO DE NAVEGAÇÃO"},
          {"LESTE", "DIREÇÃO"},
          {"B1/B2", "IDENTIFICAÇÃO DA(S) BALSA(S)"}},
         {"IDENTIFICAÇÃO DOS CONTEINERS"},
         {"INTERIOR"}},
        {"rail: no band",
         57,
         [](TCTe& d) { cte_teste::PreencherModal(d, mdFerroviario); },
         nullptr,
         {},
         {},
         {"MODAL RODOVIÁRIO", "ESPECÍFICOS", "RNTRC"}},
        {"pipeline: no band",
         57,
         [](TCTe& d) { cte_teste::PreencherModal(d, mdDutoviario); },
         nullptr,
         {},
         {},
         {"MODAL RODOVIÁRIO", "ESPECÍFICOS", "RNTRC"}},
        {"complement of a road CT-e: no band",
         57,
         [](TCTe& d) {
             // The type outweighs the modal: the road data of the fixture are still in the
             // document, but a complement must show neither the modal title nor an RNTRC.
             d.ide.tpCTe = tcComplemento;
             // The key of the CT-e being complemented; its digits 21 and 22, 57, are the model.
             d.infCteComp.chave = "35230311222333000181570010000009991102030401";
         },
         nullptr,
         {},
         {"CT-e COMPLEMENTADO"},
         {"DADOS ESPECÍFICOS DO MODAL", "RNTRC"}},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const std::string nome = "modal-" + std::to_string(n++);
        const std::string pdf = Pdf(DocumentoDACTe(caso.Modelo, caso.Ajuste), nome);
        // No modal band may push the document on to a second page, not even the full load with its
        // vehicles, toll voucher and driver.
        EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        // Zero is the top of the page, so without a title nothing would be cut off from the
        // search.
        double abaixo = 0;
        if (caso.Titulo) {
            const auto titulo = AcharFrase(palavras, caso.Titulo);
            ASSERT_TRUE(titulo) << texto;
            abaixo = titulo->yMax;
            // The plain road title is the beginning of the two longer ones, "- CARGA FRACIONADA"
            // and "- LOTAÇÃO". Finding it is therefore not enough; nothing with a hyphen may
            // follow.
            EXPECT_FALSE(Contem(texto, std::string(caso.Titulo) + " -")) << "a longer title";
        }
        for (const auto& [valor, legenda] : caso.Valores) {
            SCOPED_TRACE(valor);
            // The caption returned depends on the order of LegendasModais where two begin alike at
            // the same place: "TIPO DE NAVEGAÇÃO" has to stand before "TIPO", and "PLACA DO
            // VEÍCULO" before "PLACA".
            EXPECT_EQ(LegendaSobre(palavras, valor, LegendasModais, abaixo), legenda);
        }
        for (const std::string& p : caso.Presentes) EXPECT_TRUE(Contem(texto, p)) << p << "\n" << texto;
        for (const std::string& a : caso.Ausentes) EXPECT_FALSE(Contem(texto, a)) << a << "\n" << texto;
        // Runs parallel to the cases by index, so a case inserted or moved above needs the same
        // change here. A null entry means that no picture is made for that case.
        const char* artefatos[] = {"dacte-a4-modal-rodoviario", nullptr, "dacte-a4-modal-lotacao",
                                   "dacte-a4-modal-67",         nullptr, "dacte-a4-modal-aereo",
                                   "dacte-a4-modal-aquaviario"};
        // n is already one past the index, hence n - 1. The size test comes first because there
        // are ten cases and seven entries: rail, pipeline and complement lie beyond the end of the
        // array.
        if (n <= static_cast<int>(std::size(artefatos)) && artefatos[n - 1])
            RenderizarPagina(pdf, 1, 100, artefatos[n - 1]);
    }
}

}  // namespace rozu_cte_dacte_rlretrato_modais_test
