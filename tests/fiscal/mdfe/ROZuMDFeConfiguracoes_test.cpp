/*
 * Checks the MDF-e settings object on four points: its starting values, copying with Assign,
 * storage in INI text and the folders it hands out. Most tests share a pattern, where
 * AlterarChavesMDFe moves the settings off their defaults and EsperarChavesIguais compares two
 * objects, so a setting lost on the way shows up as a default. The folder tests work under a
 * temporary directory, because asking for a path can create it on disk.
 */
#include "fiscal/mdfe/ROZuMDFeConfiguracoes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ChavesIniTeste.h"
#include "TestPaths.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/ini/IniFiles.h"

namespace rozu_mdfe_configuracoes_test {
using namespace mdfe;

namespace {

// Shared by the owned and the free-standing case, so both must give the same values. SessaoIni
// matters beyond this check: the INI tests below look for their keys in that section.
void EsperarPadroes(const TConfiguracoesMDFe& Config) {
    EXPECT_EQ(Config.Geral().VersaoDF, ve300);
    const TArquivosConfMDFe& a = Config.Arquivos();
    EXPECT_FALSE(a.SalvarApenasMDFeProcessados);
    EXPECT_FALSE(a.EmissaoPathMDFe);
    EXPECT_FALSE(a.NormatizarMunicipios);
    EXPECT_EQ(a.PathMDFe, "");
    EXPECT_EQ(a.PathEvento, "");
    EXPECT_EQ(a.PathArquivoMunicipios, "");
    EXPECT_EQ(Config.SessaoIni, "MDFe");
    EXPECT_EQ(Config.WebServices().ResourceName, "ROZuMDFeServicos");
}

// Every MDF-e key away from its default.
void AlterarChavesMDFe(TConfiguracoesMDFe& Config, const std::string& Pasta) {
    // The fresh value is ve300, so ve100 is the version that shows whether a copy took place.
    Config.Geral().VersaoDF = ve100;
    TArquivosConfMDFe& a = Config.Arquivos();
    a.SalvarApenasMDFeProcessados = true;
    a.EmissaoPathMDFe = true;
    a.NormatizarMunicipios = true;
    // The space and the accented letters here and in the municipalities file name make the copy
    // and the INI round trip carry non-ASCII text too.
    a.PathMDFe = Pasta + "/Manifestos de Ação/";
    a.PathEvento = Pasta + "/eventos/";
    a.PathArquivoMunicipios = Pasta + "/municípios.xml";
}

// Covers the version and the six file settings. A new MDF-e key must be added here and in
// AlterarChavesMDFe, or its loss would go unnoticed.
void EsperarChavesIguais(const TConfiguracoesMDFe& A, const TConfiguracoesMDFe& B) {
    EXPECT_EQ(A.Geral().VersaoDF, B.Geral().VersaoDF);
    EXPECT_EQ(A.Arquivos().SalvarApenasMDFeProcessados, B.Arquivos().SalvarApenasMDFeProcessados);
    EXPECT_EQ(A.Arquivos().EmissaoPathMDFe, B.Arquivos().EmissaoPathMDFe);
    EXPECT_EQ(A.Arquivos().NormatizarMunicipios, B.Arquivos().NormatizarMunicipios);
    EXPECT_EQ(A.Arquivos().PathMDFe, B.Arquivos().PathMDFe);
    EXPECT_EQ(A.Arquivos().PathEvento, B.Arquivos().PathEvento);
    EXPECT_EQ(A.Arquivos().PathArquivoMunicipios, B.Arquivos().PathArquivoMunicipios);
}

}  // namespace

TEST(ROZuMDFeConfiguracoes, AFreshConfigurationHasTheMDFeDefaultsWithOrWithoutAComponent) {
    {
        SCOPED_TRACE("owned by the component");
        TROZuMDFe componente;
        EsperarPadroes(componente.Configuracoes());
    }
    {
        SCOPED_TRACE("free-standing");
        TConfiguracoesMDFe config;
        EsperarPadroes(config);
    }
}

TEST(ROZuMDFeConfiguracoes, AssignCopiesTheVersionAndTheFileSettings) {
    TConfiguracoesMDFe origem, destino;
    AlterarChavesMDFe(origem, PastaTemporariaTeste());
    // destino still holds the defaults at this point, and each compared value of origem differs
    // from them, so a field that Assign skips fails the comparison.
    destino.Assign(origem);
    EsperarChavesIguais(destino, origem);
}

TEST(ROZuMDFeConfiguracoes, TheVersionAndTheSixFileKeysSurviveAnIniRoundTripInSectionMDFe) {
    // ve300 is also the default, so reading it back proves little; the ve100 pass is the one that
    // shows the stored version being read.
    for (TVersaoMDFe versao : {ve100, ve300}) {
        SCOPED_TRACE(VersaoMDFeToStr(versao));
        TConfiguracoesMDFe origem;
        AlterarChavesMDFe(origem, PastaTemporariaTeste());
        origem.Geral().VersaoDF = versao;
        TMemIniFile ini;
        origem.GravarIni(ini);

        // The version is stored as a number, 0 for ve100 and 1 for ve300, and the switches as 1
        // when on.
        ConferirChavesIni(ini, "MDFe",
                          {
                              {"VersaoDF", versao == ve100 ? "0" : "1"},
                              {"SalvarApenasMDFeProcessados", "1"},
                              {"EmissaoPathMDFe", "1"},
                              {"NormatizarMunicipios", "1"},
                              {"PathMDFe", origem.Arquivos().PathMDFe},
                              {"PathEvento", origem.Arquivos().PathEvento},
                              {"PathArquivoMunicipios", origem.Arquivos().PathArquivoMunicipios},
                          });
        // The six file keys in their order, after the shared ones.
        const std::vector<std::string> chaves = ini.ReadSection("MDFe");
        // The section also holds keys of the shared settings, so the order is checked from the
        // first MDF-e file key onward.
        const auto primeira = std::find(chaves.begin(), chaves.end(), "SalvarApenasMDFeProcessados");
        ASSERT_LE(primeira + 6, chaves.end());
        EXPECT_EQ(std::vector<std::string>(primeira, primeira + 6),
                  (std::vector<std::string>{"SalvarApenasMDFeProcessados", "EmissaoPathMDFe", "NormatizarMunicipios",
                                            "PathMDFe", "PathEvento", "PathArquivoMunicipios"}));

        TConfiguracoesMDFe lida;
        TMemIniFile texto;
        // Passing through the text form makes lida read what a saved file would hold, not the
        // in-memory entries of the first INI object.
        texto.SetText(ini.GetText());
        lida.LerIni(texto);
        EsperarChavesIguais(lida, origem);
    }
}

TEST(ROZuMDFeConfiguracoes, AStoredNumberThatNamesNoVersionIsIgnored) {
    // One number above the two stored values 0 and 1, one below them, and one text that is no
    // number.
    for (const char* valor : {"7", "-1", "x"}) {
        SCOPED_TRACE(valor);
        TConfiguracoesMDFe config;
        // Set away from the default ve300, so the check tells a kept value from one reset to the
        // default.
        config.Geral().VersaoDF = ve100;
        TMemIniFile ini;
        ini.WriteString("MDFe", "VersaoDF", valor);
        config.LerIni(ini);
        EXPECT_EQ(config.Geral().VersaoDF, ve100);
    }
}

TEST(ROZuMDFeConfiguracoes, FoldersOfManifestsAndEvents) {
    const std::string pasta = PastaTemporariaTeste();
    TROZuMDFe componente;
    TArquivosConfMDFe& a = componente.Configuracoes().Arquivos();
    // PathEvento and PathMDFe are still empty here, so both folders are derived from this base
    // path.
    a.SetPathSalvar(pasta + "/docs");
    a.AdicionarLiteral = true;

    const std::string evento = a.GetPathEvento(teCancelamento);
    EXPECT_EQ(evento, pasta + "/docs/Evento/Cancelamento");
    // The directory did not exist before, so GetPathEvento itself creates the folder it returns.
    EXPECT_TRUE(std::filesystem::is_directory(evento));
    EXPECT_EQ(a.GetPathMDFe(), pasta + "/docs/MDFe");
    // A path of its own replaces the base folder, while the literal level is still appended: /xml
    // becomes /xml/MDFe.
    a.PathMDFe = pasta + "/xml";
    EXPECT_EQ(a.GetPathMDFe(), pasta + "/xml/MDFe");
}

TEST(ROZuMDFeConfiguracoes, EventFoldersWithoutTheLiteralSwitchHaveNoKindLevel) {
    const std::string pasta = PastaTemporariaTeste();
    TConfiguracoesMDFe config;
    config.Arquivos().PathEvento = pasta + "/ev";
    // AdicionarLiteral is left untouched, so the kind of event adds no level and PathEvento comes
    // back as it was set.
    EXPECT_EQ(config.Arquivos().GetPathEvento(teEncerramento), pasta + "/ev");
}

}  // namespace rozu_mdfe_configuracoes_test
