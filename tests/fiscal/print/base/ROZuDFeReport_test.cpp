/*
 * Checks the settings and number formatting of TROZuDFeReport, the base of the printing
 * components. Folder and document name are tested together because setting either one can change
 * both. Quantities and unit values depend on the decimal settings of the report and also on a
 * format configuration shared by the whole process. Tests that depend on that configuration
 * therefore set it with DefinirConfiguracaoFormato before formatting, and the one that changes the
 * separators puts the default back.
 */
#include "fiscal/print/base/ROZuDFeReport.h"

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace {

// A printing component whose folder hook puts the PDFs under the issuer's CNPJ, counting its calls.
class TReportComPasta : public TROZuDFeReport {
public:
    // While this is empty the hook returns the folder it was given.
    std::string PastaDoHook;
    int ChamadasDoHook = 0;

protected:
    std::string AjustarPastaPDF(const std::string& Pasta) override {
        ++ChamadasDoHook;
        return PastaDoHook.empty() ? Pasta : PastaDoHook;
    }
};

}  // namespace

TEST(ROZuDFeReport, DefaultsAfterConstruction) {
    TROZuDFeReport r;
    EXPECT_EQ(r.GetNumCopias(), 1);
    EXPECT_TRUE(r.MostraPreview);
    EXPECT_TRUE(r.MostraStatus);
    EXPECT_FALSE(r.MostraSetup);
    EXPECT_FALSE(r.UsaSeparadorPathPDF);
    EXPECT_DOUBLE_EQ(r.MargemSuperior, 8);
    EXPECT_DOUBLE_EQ(r.MargemInferior, 8);
    EXPECT_DOUBLE_EQ(r.MargemEsquerda, 6);
    EXPECT_DOUBLE_EQ(r.MargemDireita, 5.1);
    EXPECT_EQ(r.CasasDecimais().GetqCom(), 2);
    EXPECT_EQ(r.CasasDecimais().GetvUnCom(), 2);
    EXPECT_EQ(r.CasasDecimais().MaskqCom, ",0.00");
    EXPECT_EQ(r.CasasDecimais().MaskvUnCom, ",0.00");
    EXPECT_EQ(r.CasasDecimais().Formato, tdetInteger);
    EXPECT_TRUE(r.ExpandeLogoMarcaConfig().Esticar);
    EXPECT_FALSE(r.ExpandeLogoMarcaConfig().Dimensionar);
    EXPECT_EQ(r.ExpandeLogoMarcaConfig().Altura + r.ExpandeLogoMarcaConfig().Largura + r.ExpandeLogoMarcaConfig().Topo +
                  r.ExpandeLogoMarcaConfig().Esquerda,
              0);
    EXPECT_FALSE(r.AlterarEscalaPadrao);
    EXPECT_EQ(r.NovaEscala, 96);
    EXPECT_EQ(r.Sistema, std::string("Projeto ROZu - ") + SiteProjetoROZu);
    for (const std::string* texto : {&r.Impressora, &r.Logo, &r.Usuario, &r.Site, &r.Email}) EXPECT_EQ(*texto, "");
    EXPECT_EQ(r.GetNomeDocumento(), "");
    EXPECT_EQ(r.GetArquivoPDF(), "");
}

TEST(ROZuDFeReport, PathPdfAndDocumentName) {
    const std::string dir = PastaTemporariaTeste();
    {
        TROZuDFeReport r;
        // Before any path is set, the folder is pdf/ under the program folder, already with its
        // trailing slash.
        EXPECT_EQ(r.GetPathPDF(), PastaDoPrograma() + "pdf/");
    }
    // Each row is applied in turn to the same component.
    struct Passo {
        const char* propriedade;  // "PathPDF" or "NomeDocumento"
        std::string valor;
        std::string pasta, nome;
    };
    // The rows depend on their order, since whatever a row does not set is kept from the rows
    // before. A PathPDF ending in .pdf is split into folder and name, as in /Saida/dacte.pdf;
    // without that ending it is all folder. Blank values change nothing. A name without an
    // extension gains .pdf, a name with a folder moves the folder too, and " nota.PDF " is trimmed
    // but keeps its upper-case extension.
    const Passo passos[] = {
        {"PathPDF", dir + "/Saida/dacte.pdf", dir + "/Saida/", "dacte.pdf"},
        {"PathPDF", dir + "/Ação", dir + "/Ação/", "dacte.pdf"},
        {"PathPDF", "", dir + "/Ação/", "dacte.pdf"},
        {"PathPDF", "  ", dir + "/Ação/", "dacte.pdf"},
        {"NomeDocumento", "relatorio", dir + "/Ação/", "relatorio.pdf"},
        {"NomeDocumento", dir + "/X/relatorio", dir + "/X/", "relatorio.pdf"},
        {"NomeDocumento", "", dir + "/X/", "relatorio.pdf"},
        {"NomeDocumento", " nota.PDF ", dir + "/X/", "nota.PDF"},
        {"PathPDF", " " + dir + "/Saida ", dir + "/Saida/", "nota.PDF"},
        {"PathPDF", "evento.pdf", dir + "/Saida/", "evento.pdf"},
    };
    TROZuDFeReport r;
    for (const auto& p : passos) {
        // All rows share the same two checks, so the trace tells which assignment failed.
        SCOPED_TRACE(std::string(p.propriedade) + " = '" + p.valor + "'");
        if (std::string(p.propriedade) == "PathPDF")
            r.SetPathPDF(p.valor);
        else
            r.SetNomeDocumento(p.valor);
        EXPECT_EQ(r.GetPathPDF(), p.pasta);
        EXPECT_EQ(r.GetNomeDocumento(), p.nome);
    }
}

TEST(ROZuDFeReport, FolderHookRunsOnlyWithTheSeparatorFlag) {
    const std::string dir = PastaTemporariaTeste();
    TReportComPasta r;
    r.SetPathPDF(dir + "/pdf");
    // The hook's folder has no trailing slash; GetPathPDF must add it after calling the hook.
    r.PastaDoHook = dir + "/11222333000181";
    EXPECT_EQ(r.GetPathPDF(), dir + "/pdf/");
    EXPECT_EQ(r.ChamadasDoHook, 0);
    r.UsaSeparadorPathPDF = true;
    EXPECT_EQ(r.GetPathPDF(), dir + "/11222333000181/");
    // One read with the flag on makes exactly one call; the earlier read with the flag off made
    // none.
    EXPECT_EQ(r.ChamadasDoHook, 1);
}

TEST(ROZuDFeReport, SettersKeepTheirRules) {
    TROZuDFeReport r;
    r.SetNumCopias(3);
    // A negative count is ignored and leaves the 3 in place, but zero is accepted as a real value.
    r.SetNumCopias(-2);
    EXPECT_EQ(r.GetNumCopias(), 3);
    r.SetNumCopias(0);
    EXPECT_EQ(r.GetNumCopias(), 0);

    struct Caso {
        int valor, qCom, vUnCom;
    };
    // Out-of-range values are clamped, not ignored: qCom stays within 0 to 4 and vUnCom within 0
    // to 10. So 11 gives 4 and 10, and -1 gives 0 for both even though 7 was set just before.
    const Caso casos[] = {{7, 4, 7}, {-1, 0, 0}, {11, 4, 10}, {4, 4, 4}, {0, 0, 0}, {10, 4, 10}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        r.CasasDecimais().SetqCom(c.valor);
        r.CasasDecimais().SetvUnCom(c.valor);
        EXPECT_EQ(r.CasasDecimais().GetqCom(), c.qCom);
        EXPECT_EQ(r.CasasDecimais().GetvUnCom(), c.vUnCom);
    }
}

TEST(ROZuDFeReport, FormatsQuantitiesAndUnitValues) {
    // The configuration outlives a test, so it is set here to keep the expected text independent
    // of what ran earlier.
    DefinirConfiguracaoFormato({});
    struct Caso {
        const char* nome;
        TDetFormato formato;
        int qCom;
        const char* mascara;  // MaskqCom and MaskvUnCom when not empty
        double valor;
        bool forcar;
        const char* quantidade;
    };
    // Without forcar, a whole value loses its decimals even under a mask: 3 gives 3 and 12 gives
    // 12, while forcing gives 3,00. 1234.567 is rounded to the configured places, 1.234,57 with
    // two. An unforced -2.5 stays -2,5 without padding, and zero places gives 1235 with no
    // thousands separator.
    const Caso casos[] = {
        {"inteiro", tdetInteger, 2, "", 3, false, "3"},
        {"inteiro forçado", tdetInteger, 2, "", 3, true, "3,00"},
        {"fração", tdetInteger, 2, "", 1234.567, false, "1.234,57"},
        {"negativo", tdetInteger, 2, "", -2.5, false, "-2,5"},
        {"negativo forçado", tdetInteger, 2, "", -2.5, true, "-2,50"},
        {"sem casas", tdetInteger, 0, "", 1234.567, false, "1235"},
        {"quatro casas", tdetInteger, 4, "", 1234.567, false, "1.234,5670"},
        {"máscara", tdetMascara, 2, "#,##0.000", 1234.567, false, "1.234,567"},
        {"máscara inteiro", tdetMascara, 2, "#,##0.000", 12, false, "12"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TROZuDFeReport r;
        r.CasasDecimais().Formato = c.formato;
        r.CasasDecimais().SetqCom(c.qCom);
        // A row with an empty mask keeps the default MaskqCom.
        if (*c.mascara) r.CasasDecimais().MaskqCom = c.mascara;
        EXPECT_EQ(r.FormatarQuantidade(c.valor, c.forcar), c.quantidade);
    }

    TROZuDFeReport r;
    EXPECT_EQ(r.FormatarValorUnitario(1234.5), "1.234,50");
    r.CasasDecimais().SetvUnCom(4);
    // Four places round 0.12345 up to 0,1235.
    EXPECT_EQ(r.FormatarValorUnitario(0.12345), "0,1235");
    // From here the mask decides the places, not the count of 4 set above. In a mask the comma
    // asks for grouping and the point marks the decimals, whatever characters are printed.
    r.CasasDecimais().Formato = tdetMascara;
    r.CasasDecimais().MaskvUnCom = ",0.0000";
    EXPECT_EQ(r.FormatarValorUnitario(1234.5), "1.234,5000");
}

TEST(ROZuDFeReport, PlainConversionFollowsTheSystemSettingsWhileMasksStayBrazilian) {
    TConfiguracaoFormato outra;
    // These separators are the reverse of the Brazilian ones, so each result shows which route it
    // took.
    outra.SeparadorMilhar = ',';
    outra.SeparadorDecimal = '.';
    DefinirConfiguracaoFormato(outra);
    TROZuDFeReport r;
    EXPECT_EQ(FormatarNumeroSistema("000,000,000", 1234), "000,001,234");
    // An unforced negative goes through the plain conversion and follows the system settings,
    // hence the point. The positive value below goes through a mask and keeps the Brazilian comma.
    EXPECT_EQ(r.FormatarQuantidade(-2.5), "-2.5");
    EXPECT_EQ(r.FormatarQuantidade(1234.567), "1.234,57");
    EXPECT_EQ(r.FormatarValorUnitario(1234.5), "1.234,50");
    // Restores the default for later tests in the same process, and shows the same mask now giving
    // 000.001.234.
    DefinirConfiguracaoFormato({});
    EXPECT_EQ(FormatarNumeroSistema("000,000,000", 1234), "000.001.234");
    EXPECT_EQ(DataHoraParaTextoSistema(EncodeDateTime(2023, 3, 9, 10, 15, 0)), "09/03/2023 10:15:00");
    // At exactly midnight the time part is left out of the text.
    EXPECT_EQ(DataHoraParaTextoSistema(EncodeDateTime(2023, 3, 9, 0, 0, 0)), "09/03/2023");
}
