#include "fiscal/dfe/ROZuRecursos.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/xml/ROZuException.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/TextUtil.h"

TEST(ROZuRecursos, CarriesTheCTeServicesTable) {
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
    EXPECT_EQ(tabela.ReadString("CTe_SVC-SP_P", "CTeInutilizacao_3.00", "x"), "");
    EXPECT_NE(tabela.ReadString("CTe_AN_P", "CTeDistribuicaoDFe_1.00", ""), "");
    EXPECT_TRUE(StartsText("https://", tabela.ReadString("CTe_SP_P", "CTeStatusServico_3.00", "")));
}

TEST(ROZuRecursos, UnknownResourceIsAClearError) {
    EXPECT_FALSE(ExisteRecurso("ROZuXYZServicos"));
    try {
        LerRecurso("ROZuXYZServicos");
        FAIL();
    } catch (const VIVOvOVaRuruvizir& e) {
        EXPECT_STREQ(e.what(), "Recurso não encontrado: ROZuXYZServicos");
    }
}
