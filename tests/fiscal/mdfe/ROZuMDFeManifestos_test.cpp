/*
 * Checks what a manifest receives when it joins the list of an MDF-e component, and which
 * component may own such a list. The settings flow from the component's configuration into the
 * model of the new item, through Add as well as Insert. The writer and reader of an item hold no
 * model of their own but refer to that same one, so a change made through either is seen by the
 * other. The cases stay in memory: no XML is generated and no service is called.
 */
#include "fiscal/mdfe/ROZuMDFeManifestos.h"

#include <gtest/gtest.h>

#include "TestMensagem.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"

namespace rozu_mdfe_manifestos_test {
using namespace mdfe;

TEST(ROZuMDFeManifestos, ANewManifestTakesTheComponentsSettings) {
    // The two rows differ in every setting, so a value fixed in the code instead of taken from the
    // component would fail in one of them.
    const struct {
        const char* Caso;
        TVersaoMDFe VersaoDF;
        TpcnTipoAmbiente Ambiente;
        TpcnTipoEmissao Forma;
        double Versao;
    } casos[] = {
        {"layout 3.00, production, normal", ve300, taProducao, teNormal, 3.0},
        {"layout 1.00, homologation, contingency", ve100, taHomologacao, teContingencia, 1.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuMDFe componente;
        componente.Configuracoes().Geral().VersaoDF = c.VersaoDF;
        componente.Configuracoes().WebServices().Ambiente = c.Ambiente;
        componente.Configuracoes().Geral().FormaEmissao = c.Forma;

        // The settings are made before this call, because the item takes them over when it is
        // created.
        Manifesto& manifesto = componente.Manifestos().Add();
        EXPECT_EQ(&manifesto.Colecao(), &componente.Manifestos());
        EXPECT_EQ(&componente.Manifestos().ROZuMDFe(), &componente);
        const TMDFe& mdfe = manifesto.MDFe;
        EXPECT_EQ(mdfe.Ide.modelo, "58");
        EXPECT_DOUBLE_EQ(mdfe.infMDFe.versao, c.Versao);
        EXPECT_EQ(mdfe.Ide.verProc, "ROZuMDFe");
        EXPECT_EQ(mdfe.Ide.tpAmb, c.Ambiente);
        EXPECT_EQ(mdfe.Ide.tpEmis, c.Forma);
        // The writer and reader work on the item's own model.
        EXPECT_EQ(&manifesto.MDFeW().MDFe, &manifesto.MDFe);
        EXPECT_EQ(&manifesto.MDFeR().MDFe, &manifesto.MDFe);
    }
}

TEST(ROZuMDFeManifestos, InsertedManifestsArePresetToo) {
    TROZuMDFe componente;
    componente.Manifestos().Add().MDFe.emit.CNPJCPF = "segundo";
    // Inserting at 0 moves the first manifest to position 1. The two texts tell afterwards which
    // item stands where.
    componente.Manifestos().Insert(0).MDFe.emit.CNPJCPF = "primeiro";
    ASSERT_EQ(componente.Manifestos().Count(), 2);
    EXPECT_EQ(componente.Manifestos().Items(0).MDFe.emit.CNPJCPF, "primeiro");
    EXPECT_EQ(componente.Manifestos().Items(0).MDFe.Ide.modelo, "58");
    EXPECT_EQ(componente.Manifestos().Items(1).MDFe.emit.CNPJCPF, "segundo");
}

TEST(ROZuMDFeManifestos, OnlyAnMDFeComponentCanOwnTheList) {
    TROZuDFe outroDocumento;
    TROZuMDFeDAMDFeClass impressora;
    // The casts give both objects the common base type that the constructor accepts, so the wrong
    // owner is noticed only at run time, by the exception.
    for (TROZuComponent* dono :
         {static_cast<TROZuComponent*>(&outroDocumento), static_cast<TROZuComponent*>(&impressora)}) {
        EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { TManifestos lista(*dono); }),
                  "AOwner deve ser do tipo TROZuMDFe");
    }
}

}  // namespace rozu_mdfe_manifestos_test
