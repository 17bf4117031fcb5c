/*
 * Checks the values an event works out from its own fields: code, description, title, issuing
 * organ and conditions of use. Each getter is called on an object filled by hand, with no XML
 * written. The last test covers copying, which matters because the event detail owns lists.
 */
#include "fiscal/nfe/pcnEventoNFe.h"

#include <gtest/gtest.h>

#include <string>

namespace pcn_evento_nfe_test {
using namespace nfe;

namespace {

TEST(TInfEventoNFe, DescriptionsCodesAndTitlesComeFromOneTable) {
    // Descriptions go into the XML without accents, while several titles have them. Some kinds use
    // one text for both. Kind tePrestDesacordo has a code but no description, so it gets an empty
    // one and the default title.
    const struct {
        TpcnTpEvento Tipo;
        const char* Codigo;
        const char* Descricao;
        const char* Titulo;
    } Casos[] = {
        {teCCe, "110110", "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
        {teCancelamento, "110111", "Cancelamento", "CANCELAMENTO DE NF-e"},
        {teManifDestCiencia, "210210", "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
        {teManifDestOperNaoRealizada, "210240", "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
        {teEPECNFe, "110140", "EPEC", "EPEC"},
        {teCancSubst, "110112", "Cancelamento por substituicao", "Cancelamento por substituicao"},
        {teRegistroPassagemNFe, "610500", "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
        {teComprEntregaNFe, "110130", "Comprovante de Entrega da NF-e", "Comprovante de Entrega da NF-e"},
        {teAtorInteressadoNFe, "110150", "Ator interessado na NF-e", "Ator interessado na NF-e"},
        {teNaoMapeado, "-99999", "", "Não Definido"},  // the conversion table's code for an unmapped kind
        {tePrestDesacordo, "610110", "", "Não Definido"},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Codigo);
        TInfEvento Ev;
        Ev.tpEvento = Caso.Tipo;
        EXPECT_EQ(Ev.DescEvento(), Caso.Descricao);
        // The title is asked for by argument, whereas the description and the code are read from
        // tpEvento, which must be set first.
        EXPECT_EQ(Ev.DescricaoTipoEvento(Caso.Tipo), Caso.Titulo);
        EXPECT_EQ(Ev.TipoEvento(), Caso.Codigo);
    }
}

TEST(TInfEventoNFe, OrganFallsBackToTheStateInTheKey) {
    TInfEvento Ev;
    Ev.chNFe = "35240312345678000195550010000001231123456789";
    // No organ has been set, so the first two digits of the key, 35, are used.
    EXPECT_EQ(Ev.cOrgao(), 35);
    Ev.SetcOrgao(91);
    EXPECT_EQ(Ev.cOrgao(), 91);
    // Zero counts as not set and brings the fallback to the key back.
    Ev.SetcOrgao(0);
    // The first two characters are "x5", which is not a number, so the result is 0 and no
    // exception is raised. An empty key gives the same.
    Ev.chNFe = "x5240312345678000195550010000001231123456789";
    EXPECT_EQ(Ev.cOrgao(), 0);
    Ev.chNFe = "";
    EXPECT_EQ(Ev.cOrgao(), 0);
}

TEST(TDetEventoNFe, EmptyConditionsOfUseStoreTheCorrectionLetterText) {
    TDetEvento Det;
    // A field that was never set stays empty; only the setter turns an empty text into the
    // standard one.
    EXPECT_EQ(Det.xCondUso(), "");
    Det.SetxCondUso("");
    EXPECT_EQ(Det.xCondUso(), XCONDUSO_CCE_NFE);
    Det.SetxCondUso("Condição própria");
    EXPECT_EQ(Det.xCondUso(), "Condição própria");
}

TEST(TDetEventoNFe, CopiesAreDeep) {
    TDetEvento Det;
    Det.autXML.New().CNPJCPF = "11222333000181";
    TDetEvento Copia = Det;
    // Changing the source after the copy shows that the list items were duplicated and are not
    // shared.
    Det.autXML[0].CNPJCPF = "1";
    EXPECT_EQ(Copia.autXML[0].CNPJCPF, "11222333000181");
}

}  // namespace

}  // namespace pcn_evento_nfe_test
