/*
 * Checks the data classes of an event on their own, without generating XML: the authority code,
 * kind code and texts that TInfEvento gives, and the fixed text and nested lists held by
 * TDetEvento. Most checks are tables whose rows set the fields of a fresh object and then read the
 * derived values.
 */
#include "fiscal/cte/pcteEventoCTe.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/TextUtil.h"

namespace pcte_evento_cte_test {
using namespace cte;

TEST(TInfEvento, AuthorityCodeByKindAndKey) {
    // Two digits are enough to decide, as "51" alone shows. A stored 91 is ignored for an EPEC,
    // where state 50 still gives 43, but wins for a cancellation. An empty or non-numeric key
    // reads as 0, which shares authority 35 under EPEC, while codes in no group, such as 90 and
    // 30, give 0.
    struct {
        TpcnTpEvento tipo;
        std::string chave;
        int32_t guardado;
        int32_t esperado;
    } casos[] = {
        // EPEC: the contingency authority of the key's state, whatever was stored
        {teEPEC, "35240312345678000195570010000001231123456780", 0, 43},
        {teEPEC, "26240312345678000195570010000001231123456780", 0, 43},
        {teEPEC, "50240312345678000195570010000001231123456780", 91, 43},
        {teEPEC, "51", 0, 43},
        {teEPEC, "31240312345678000195570010000001231123456780", 0, 35},
        {teEPEC, "43", 0, 35},
        {teEPEC, "53", 0, 35},
        {teEPEC, "00", 0, 35},
        {teEPEC, "XX", 0, 35},  // not numeric reads as 0
        {teEPEC, "", 0, 35},
        {teEPEC, "90", 0, 0},
        {teEPEC, "30", 0, 0},
        // other kinds: the stored code, else the key's state
        {teCancelamento, "50240312345678000195570010000001231123456780", 0, 50},
        {teCancelamento, "50240312345678000195570010000001231123456780", 91, 91},
        {teCCe, "AB", 0, 0},
        {teCCe, "", 0, 0},
    };
    for (const auto& c : casos) {
        TInfEvento ev;
        ev.tpEvento = c.tipo;
        ev.chCTe = c.chave;
        ev.SetcOrgao(c.guardado);
        EXPECT_EQ(ev.cOrgao(), c.esperado) << c.tipo << " " << c.chave;
    }
}

TEST(TInfEvento, CodesAndTextsOfTheKinds) {
    struct {
        TpcnTpEvento tipo;
        const char* codigo;
        const char* desc;
        const char* titulo;
    } casos[] = {
        {teCCe, "110110", "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
        {teCancelamento, "110111", "Cancelamento", "CANCELAMENTO DO CT-e"},
        {teEPEC, "110113", "EPEC", "EPEC"},
        {teMultiModal, "110160", "Registro Multimodal", "REGISTRO MULTIMODAL"},
        {teGTV, "110170", "Informacoes da GTV", "Informações da GTV"},
        {teComprEntrega, "110180", "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e"},
        {teCancComprEntrega, "110181", "Cancelamento do Comprovante de Entrega do CT-e",
         "Cancelamento do Comprovante de Entrega do CT-e"},
        {tePrestDesacordo, "610110", "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
        {teAutCteComplementar, nullptr, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
        {teMDFeCancelado2, nullptr, "MDF-e Cancelado", "MDF-e Cancelado"},
        {teNaoMapeado, "-99999", "", "Não Definido"},
        {tePedProrrog1, nullptr, "", "Não Definido"},
    };
    for (const auto& c : casos) {
        TInfEvento ev;
        ev.tpEvento = c.tipo;
        // A null code marks a kind whose code this table does not check; its texts are still
        // compared.
        if (c.codigo) {
            EXPECT_EQ(ev.TipoEvento(), c.codigo) << c.tipo;
        }
        EXPECT_EQ(ev.DescEvento(), c.desc) << c.tipo;
        // The title is looked up by the kind passed as argument, while the code and the
        // description read tpEvento from the object.
        EXPECT_EQ(ev.DescricaoTipoEvento(c.tipo), c.titulo) << c.tipo;
    }
}

TEST(TDetEvento, ConditionsOfUseAreAlwaysTheFixedText) {
    TDetEvento det;
    EXPECT_EQ(det.xCondUso(), "");
    det.SetxCondUso("qualquer coisa");
    EXPECT_EQ(det.xCondUso(), XCONDUSO_CCE);
    // Counts characters, not bytes.
    EXPECT_EQ(Utf8Length(det.xCondUso()), 572u);
    // The paragraphs of the text are joined by ";" with no space after it, and these fragments pin
    // two of the joins.
    EXPECT_NE(det.xCondUso().find("valor da prestacao;II - a correcao"), std::string::npos);
    EXPECT_NE(det.xCondUso().find("destinatario;III - a data de emissao ou de saida."), std::string::npos);
}

TEST(TDetEvento, CopiesOwnTheirLists) {
    TDetEvento a;
    auto& gtv = a.infGTV.New();
    gtv.nDoc = "1";
    gtv.infEspecie.New().vEspecie = 10;
    a.infCorrecao.New().grupoAlterado = "ide";
    TDetEvento b = a;
    // The amount sits two lists deep, so a copy that shared the inner list would now show 20
    // instead of 10.
    a.infGTV[0].infEspecie[0].vEspecie = 20;
    a.infCorrecao.Clear();
    ASSERT_EQ(b.infGTV.Count(), 1);
    EXPECT_EQ(b.infGTV[0].infEspecie[0].vEspecie, 10);
    ASSERT_EQ(b.infCorrecao.Count(), 1);
    EXPECT_EQ(b.infCorrecao[0].grupoAlterado, "ide");
}

}  // namespace pcte_evento_cte_test
