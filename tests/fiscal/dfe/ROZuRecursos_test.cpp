/*
 * Checks the CT-e and MDF-e service tables, kept as named resources, by loading each one's text
 * into an in-memory INI file and reading sections and keys back. Some sections hold service
 * addresses, while others name in their Usar key the section to use instead; the tests compare
 * that name as plain text and do not follow it. One more test asks for a name that has no
 * resource.
 */
#include "fiscal/dfe/ROZuRecursos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/xml/ROZuException.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_recursos_test {

TEST(ROZuRecursos, CarriesTheCTeServicesTable) {
    // The first letters differ in case from the name read below, so the lookup has to ignore case.
    ASSERT_TRUE(ExisteRecurso("rozuCTeServicos"));
    TMemIniFile tabela;
    tabela.SetText(LerRecurso("ROZuCTeServicos"));
    EXPECT_EQ(tabela.ReadSections().size(), 186u);
    EXPECT_EQ(tabela.ReadString("CTe_AC_P", "Usar", ""), "CTe_SVRS_P");
    EXPECT_EQ(tabela.ReadString("CTeOS_SP_H", "Usar", ""), "CTe_SP_H");
    // The national distribution serves the CT-e OS and the GTV-e too.
    for (const char* modelo : {"CTeOS", "GTVe"})
        for (const char* ambiente : {"P", "H"}) {
            SCOPED_TRACE(std::string(modelo) + ambiente);
            EXPECT_EQ(tabela.ReadString(std::string(modelo) + "_AN_" + ambiente, "Usar", ""),
                      std::string("CTe_AN_") + ambiente);
        }
    // A missing key would give back the default x, so the empty result shows the key is present
    // with no value.
    EXPECT_EQ(tabela.ReadString("CTe_SVC-SP_P", "CTeInutilizacao_3.00", "x"), "");
    EXPECT_NE(tabela.ReadString("CTe_AN_P", "CTeDistribuicaoDFe_1.00", ""), "");
    EXPECT_TRUE(StartsText("https://", tabela.ReadString("CTe_SP_P", "CTeStatusServico_3.00", "")));
}

TEST(ROZuRecursos, UnknownResourceIsAClearError) {
    EXPECT_FALSE(ExisteRecurso("ROZuXYZServicos"));
    // Catching here lets the message be checked as well as the type: a call that returns reaches
    // FAIL, and an exception of another type escapes the handler and fails the test too.
    try {
        LerRecurso("ROZuXYZServicos");
        FAIL();
    } catch (const VIVOvOVaRuruvizir& e) {
        EXPECT_STREQ(e.what(), "Recurso não encontrado: ROZuXYZServicos");
    }
}

TEST(ROZuRecursos, CarriesTheMDFeServicesTable) {
    ASSERT_TRUE(ExisteRecurso("rozumdfeservicos"));
    TMemIniFile tabela;
    tabela.SetText(LerRecurso("ROZuMDFeServicos"));
    EXPECT_EQ(tabela.ReadSections().size(), 56u);
    for (const char* ambiente : {"P", "H"}) {
        SCOPED_TRACE(ambiente);
        const std::string nacional = std::string("MDFe_SVRS_") + ambiente;
        // Every state holds only its redirection to the national authorizer.
        for (const char* uf : {"AC", "MG", "RS", "SP", "TO"}) {
            SCOPED_TRACE(uf);
            const std::string secao = std::string("MDFe_") + uf + "_" + ambiente;
            EXPECT_EQ(tabela.ReadSection(secao), std::vector<std::string>{"Usar"});
            EXPECT_EQ(tabela.ReadString(secao, "Usar", ""), nacional);
        }
        // Vectors compare in order, so moving a key within the section fails this just as adding
        // or removing one does.
        EXPECT_EQ(
            tabela.ReadSection(nacional),
            (std::vector<std::string>{"MDFeRecepcao_3.00", "MDFeRecepcaoSinc_3.00", "MDFeRetRecepcao_3.00",
                                      "RecepcaoEvento_3.00", "MDFeConsultaProtocolo_3.00", "MDFeStatusServico_3.00",
                                      "MDFeConsNaoEnc_3.00", "MDFeDistDFeInt_1.00", "URL-QRCode", "URL-ConsultaMDFe"}));
        EXPECT_EQ(tabela.ReadString(nacional, "URL-QRCode", ""), "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode");
        EXPECT_EQ(tabela.ReadString(nacional, "URL-ConsultaMDFe", ""),
                  "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta");
        EXPECT_TRUE(StartsText("https://mdfe", tabela.ReadString(nacional, "MDFeStatusServico_3.00", "")));
    }
}

}  // namespace rozu_recursos_test
