/*
 * Checks the CT-e configuration: its defaults, copying by Assign, the trip through an INI text and
 * the folders it derives. Most tests change every CT-e key with one helper and compare two
 * configurations with another, so a new key belongs in both helpers and in the defaults check.
 */
#include "fiscal/cte/ROZuCTeConfiguracoes.h"

#include <gtest/gtest.h>

#include "ChavesIniTeste.h"
#include "TestPaths.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/ini/IniFiles.h"

namespace rozu_cte_configuracoes_test {
using namespace cte;

namespace {

// Shared by the component's configuration and a free-standing one, so both are held to the same
// defaults.
void EsperarPadroes(const TConfiguracoesCTe& Config) {
    EXPECT_EQ(Config.Geral().ModeloDF(), moCTe);
    EXPECT_EQ(Config.Geral().ModeloDFCodigo(), 57);
    EXPECT_EQ(Config.Geral().VersaoDF, ve300);
    const TArquivosConfCTe& a = Config.Arquivos();
    EXPECT_FALSE(a.EmissaoPathCTe);
    EXPECT_FALSE(a.SalvarApenasCTeProcessados);
    EXPECT_FALSE(a.NormatizarMunicipios);
    EXPECT_EQ(a.PathCTe, "");
    EXPECT_EQ(a.PathInu, "");
    EXPECT_EQ(a.PathEvento, "");
    EXPECT_EQ(a.PathArquivoMunicipios, "");
    EXPECT_EQ(Config.SessaoIni, "CTe");
    EXPECT_EQ(Config.WebServices().ResourceName, "ROZuCTeServicos");
}

// Every CT-e key away from its default.
void AlterarChavesCTe(TConfiguracoesCTe& Config, const std::string& Pasta) {
    // Each value has to differ from the one EsperarPadroes expects; otherwise a copy or a read
    // that skipped the key would go unnoticed.
    Config.Geral().SetModeloDF(moCTeOS);
    Config.Geral().VersaoDF = ve200;
    TArquivosConfCTe& a = Config.Arquivos();
    a.EmissaoPathCTe = true;
    a.SalvarApenasCTeProcessados = true;
    a.NormatizarMunicipios = true;
    a.PathCTe = Pasta + "/Conhecimentos de Ação/";
    a.PathInu = Pasta + "/inu/";
    a.PathEvento = Pasta + "/eventos/";
    a.PathArquivoMunicipios = Pasta + "/municípios.xml";
}

// Compares the nine keys and also the model code, which is not a key of its own but follows from
// the model.
void EsperarChavesIguais(const TConfiguracoesCTe& A, const TConfiguracoesCTe& B) {
    EXPECT_EQ(A.Geral().ModeloDF(), B.Geral().ModeloDF());
    EXPECT_EQ(A.Geral().ModeloDFCodigo(), B.Geral().ModeloDFCodigo());
    EXPECT_EQ(A.Geral().VersaoDF, B.Geral().VersaoDF);
    EXPECT_EQ(A.Arquivos().EmissaoPathCTe, B.Arquivos().EmissaoPathCTe);
    EXPECT_EQ(A.Arquivos().SalvarApenasCTeProcessados, B.Arquivos().SalvarApenasCTeProcessados);
    EXPECT_EQ(A.Arquivos().NormatizarMunicipios, B.Arquivos().NormatizarMunicipios);
    EXPECT_EQ(A.Arquivos().PathCTe, B.Arquivos().PathCTe);
    EXPECT_EQ(A.Arquivos().PathInu, B.Arquivos().PathInu);
    EXPECT_EQ(A.Arquivos().PathEvento, B.Arquivos().PathEvento);
    EXPECT_EQ(A.Arquivos().PathArquivoMunicipios, B.Arquivos().PathArquivoMunicipios);
}

}  // namespace

TEST(ROZuCTeConfiguracoes, AFreshConfigurationHasTheCTeDefaultsWithOrWithoutAComponent) {
    {
        SCOPED_TRACE("owned by the component");
        TROZuCTe componente;
        EsperarPadroes(componente.Configuracoes());
    }
    {
        SCOPED_TRACE("free-standing");
        TConfiguracoesCTe config;
        EsperarPadroes(config);
    }
}

TEST(ROZuCTeConfiguracoes, TheModelCodeFollowsTheModelAlsoThroughAssign) {
    // moCTe comes last on purpose of the check: the same configuration has to come back from 64 to
    // 57, which a fresh one would show by default.
    const struct {
        TModeloCTe Modelo;
        int Codigo;
    } casos[] = {{moCTeOS, 67}, {moGTVe, 64}, {moCTe, 57}};
    TConfiguracoesCTe config;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Codigo);
        config.Geral().SetModeloDF(c.Modelo);
        config.Geral().VersaoDF = ve200;
        EXPECT_EQ(config.Geral().ModeloDFCodigo(), c.Codigo);

        TConfiguracoesCTe copia;
        // The copy starts from another model, moGTVe for moCTe and moCTe for the others, so the
        // expectations below hold only if Assign changes both model and code.
        copia.Geral().SetModeloDF(c.Modelo == moCTe ? moGTVe : moCTe);
        copia.Assign(config);
        EXPECT_EQ(copia.Geral().ModeloDF(), c.Modelo);
        EXPECT_EQ(copia.Geral().ModeloDFCodigo(), c.Codigo);
        EXPECT_EQ(copia.Geral().VersaoDF, ve200);
    }
}

TEST(ROZuCTeConfiguracoes, AssignCopiesTheFileSettingsOfTheCTe) {
    TConfiguracoesCTe origem, destino;
    // Only the source is altered; the target still has its defaults, so equality afterwards can
    // come only from Assign.
    AlterarChavesCTe(origem, PastaTemporariaTeste());
    destino.Assign(origem);
    EsperarChavesIguais(destino, origem);
}

TEST(ROZuCTeConfiguracoes, TheNineKeysSurviveAnIniRoundTripInSectionCTe) {
    TConfiguracoesCTe origem;
    AlterarChavesCTe(origem, PastaTemporariaTeste());
    TMemIniFile ini;
    origem.GravarIni(ini);

    // Enumerations are expected as numbers and switches as 1: moCTeOS is stored as 1 and ve200 as
    // 0, so reordering either enumeration would change the meaning of stored files.
    ConferirChavesIni(ini, "CTe",
                      {
                          {"ModeloDF", "1"},
                          {"VersaoDF", "0"},
                          {"SalvarApenasCTeProcessados", "1"},
                          {"EmissaoPathCTe", "1"},
                          {"NormatizarMunicipios", "1"},
                          {"PathCTe", origem.Arquivos().PathCTe},
                          {"PathInu", origem.Arquivos().PathInu},
                          {"PathEvento", origem.Arquivos().PathEvento},
                          {"PathArquivoMunicipios", origem.Arquivos().PathArquivoMunicipios},
                      });

    TConfiguracoesCTe lida;
    TMemIniFile texto;
    // The second INI object is filled from the text of the first, so the values, among them paths
    // with blanks and accents, have to survive being written out and parsed again.
    texto.SetText(ini.GetText());
    lida.LerIni(texto);
    EsperarChavesIguais(lida, origem);
}

TEST(ROZuCTeConfiguracoes, AnIniWithoutTheCTeKeysChangesNothing) {
    // Both configurations are altered alike and only one reads the INI. Starting away from the
    // defaults shows a read that resets absent keys to their defaults. The section exists but
    // holds an unrelated key, so its mere presence must not matter either.
    TConfiguracoesCTe config, esperado;
    AlterarChavesCTe(config, PastaTemporariaTeste());
    AlterarChavesCTe(esperado, PastaTemporariaTeste());
    TMemIniFile ini;
    ini.WriteString("CTe", "Outra", "1");
    config.LerIni(ini);
    EsperarChavesIguais(config, esperado);
}

TEST(ROZuCTeConfiguracoes, WithoutAComponentModelZeroIsTheCTeFolder) {
    const std::string pasta = PastaTemporariaTeste();
    TConfiguracoesCTe config;
    // The configured model is the GTV-e, yet the expected folder ends in CTe: called without an
    // argument, GetPathCTe does not take the model from Geral here.
    config.Geral().SetModeloDF(moGTVe);
    config.Arquivos().AdicionarLiteral = true;
    config.Arquivos().PathCTe = pasta + "/xml";
    EXPECT_EQ(config.Arquivos().GetPathCTe(), pasta + "/xml/CTe");
}

TEST(ROZuCTeConfiguracoes, EventFoldersWithoutTheLiteralSwitchHaveNoKindLevel) {
    const std::string pasta = PastaTemporariaTeste();
    TConfiguracoesCTe config;
    // AdicionarLiteral is left at its default, in contrast to the test above, so the event kind
    // passed in adds no folder and the path comes back as it was set.
    config.Arquivos().PathEvento = pasta + "/ev";
    EXPECT_EQ(config.Arquivos().GetPathEvento(teCCe), pasta + "/ev");
}

}  // namespace rozu_cte_configuracoes_test
