/*
 * Checks the NF-e configuration: its defaults, the setters that normalise what they store,
 * copying, the INI form and the folder by model. One helper moves the settings off their defaults
 * and a second compares two configurations; the copy and round-trip tests join them to notice a
 * lost setting. The tests that write or read the INI section set PastaChaveSegredos beforehand,
 * because the security code is stored encrypted.
 */
#include "fiscal/nfe/ROZuNFeConfiguracoes.h"

#include <gtest/gtest.h>

#include "ChavesIniTeste.h"
#include "TestPaths.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Codificacao.h"

namespace rozu_nfe_configuracoes_test {
using namespace nfe;

namespace {

// Every NF-e key away from its default.
void AlterarChavesNFe(TConfiguracoesNFe& Config, const std::string& Pasta) {
    // The references lead into Config, so the assignments change the caller's object. A setting
    // left at its default would compare equal even after being lost; a new key therefore needs a
    // line here and one in EsperarChavesIguais.
    TGeralConfNFe& g = Config.Geral();
    g.SetModeloDF(moNFCe);
    g.VersaoDF = ve310;
    g.AtualizarXMLCancelado = true;
    // Stored as "000012", the form the INI test expects.
    g.SetIdCSC("12");
    // The accented letters make the encryption round trip cover text beyond ASCII.
    g.SetCSC("CODIGO-Ação-0123");
    g.VersaoQRCode = veqr100;
    g.CamposFatObrigatorios = false;
    g.ForcarGerarTagRejeicao938 = fgtSomenteHomologacao;
    TArquivosConfNFe& a = Config.Arquivos();
    a.EmissaoPathNFe = a.SalvarEvento = a.SalvarApenasNFeProcessadas = a.NormatizarMunicipios = true;
    // A blank, accents and a closing slash: the path has to come back character for character.
    a.PathNFe = Pasta + "/Notas de Ação/";
    a.PathInu = Pasta + "/inu/";
    a.PathEvento = Pasta + "/eventos/";
    a.PathArquivoMunicipios = Pasta + "/municípios.xml";
}

// Uses EXPECT throughout, so one run lists all differing settings instead of stopping at the
// first.
void EsperarChavesIguais(const TConfiguracoesNFe& A, const TConfiguracoesNFe& B) {
    const TGeralConfNFe &ga = A.Geral(), &gb = B.Geral();
    EXPECT_EQ(ga.ModeloDF(), gb.ModeloDF());
    EXPECT_EQ(ga.ModeloDFCodigo(), gb.ModeloDFCodigo());
    EXPECT_EQ(ga.VersaoDF, gb.VersaoDF);
    EXPECT_EQ(ga.AtualizarXMLCancelado, gb.AtualizarXMLCancelado);
    EXPECT_EQ(ga.IdCSC(), gb.IdCSC());
    EXPECT_EQ(ga.CSC(), gb.CSC());
    EXPECT_EQ(ga.VersaoQRCode, gb.VersaoQRCode);
    EXPECT_EQ(ga.CamposFatObrigatorios, gb.CamposFatObrigatorios);
    EXPECT_EQ(ga.ForcarGerarTagRejeicao938, gb.ForcarGerarTagRejeicao938);
    const TArquivosConfNFe &aa = A.Arquivos(), &ab = B.Arquivos();
    EXPECT_EQ(aa.EmissaoPathNFe, ab.EmissaoPathNFe);
    EXPECT_EQ(aa.SalvarEvento, ab.SalvarEvento);
    EXPECT_EQ(aa.SalvarApenasNFeProcessadas, ab.SalvarApenasNFeProcessadas);
    EXPECT_EQ(aa.NormatizarMunicipios, ab.NormatizarMunicipios);
    EXPECT_EQ(aa.PathNFe, ab.PathNFe);
    EXPECT_EQ(aa.PathInu, ab.PathInu);
    EXPECT_EQ(aa.PathEvento, ab.PathEvento);
    EXPECT_EQ(aa.PathArquivoMunicipios, ab.PathArquivoMunicipios);
}

}  // namespace

TEST(ROZuNFeConfiguracoes, AFreshConfigurationHasTheNFeDefaultsWithOrWithoutAComponent) {
    TROZuNFe componente;
    TConfiguracoesNFe avulsa;
    // Pointers let both objects go through the same checks; the second configuration has no
    // component behind it.
    for (const TConfiguracoesNFe* config : {&componente.Configuracoes(), &avulsa}) {
        // Comparing addresses tells which of the two is being checked when a failure is reported.
        SCOPED_TRACE(config == &avulsa ? "free-standing" : "of a component");
        const TGeralConfNFe& g = config->Geral();
        EXPECT_EQ(g.ModeloDF(), moNFe);
        EXPECT_EQ(g.ModeloDFCodigo(), 55);
        EXPECT_EQ(g.VersaoDF, ve400);
        EXPECT_FALSE(g.AtualizarXMLCancelado);
        EXPECT_EQ(g.IdCSC(), "");
        EXPECT_EQ(g.CSC(), "");
        EXPECT_EQ(g.VersaoQRCode, veqr200);
        EXPECT_TRUE(g.CamposFatObrigatorios);
        EXPECT_EQ(g.ForcarGerarTagRejeicao938, fgtNunca);
        const TArquivosConfNFe& a = config->Arquivos();
        EXPECT_FALSE(a.EmissaoPathNFe || a.SalvarEvento || a.SalvarApenasNFeProcessadas || a.NormatizarMunicipios);
        // The joined text is empty only if all four paths are.
        EXPECT_EQ(a.PathNFe + a.PathInu + a.PathEvento + a.PathArquivoMunicipios, "");
        EXPECT_EQ(config->SessaoIni, "NFe");
        EXPECT_EQ(config->WebServices().ResourceName, "ROZuNFeServicos");
    }
}

TEST(ROZuNFeConfiguracoes, TheSecurityCodeIdentifierIsKeptWithSixDigits) {
    const struct {
        const char* Texto;
        const char* Esperado;
    } passos[] = {
        {"7", "000007"},         // a number
        {"", "000000"},          // then the empty text: no number
        {"ABC", "000000"},       // no number either
        {" 123 ", "000123"},     // blanks around it
        {"1234567", "1234567"},  // longer than six digits: kept whole
    };
    // One object serves all steps, so a step also shows that the former value is replaced: after
    // "7" the empty text must give "000000", not leave "000007".
    TConfiguracoesNFe config;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.Texto);
        config.Geral().SetIdCSC(p.Texto);
        EXPECT_EQ(config.Geral().IdCSC(), p.Esperado);
    }
}

TEST(ROZuNFeConfiguracoes, TheSecurityCodeIsStoredTrimmed) {
    TConfiguracoesNFe config;
    // Blanks go at both ends; the hyphen inside stays.
    config.Geral().SetCSC("  ABCD-1234  ");
    EXPECT_EQ(config.Geral().CSC(), "ABCD-1234");
}

TEST(ROZuNFeConfiguracoes, AssignCopiesBothNFeParts) {
    TConfiguracoesNFe origem, copia;
    AlterarChavesNFe(origem, PastaTemporariaTeste());
    copia.Assign(origem);
    EsperarChavesIguais(copia, origem);
    // Equality alone would also hold for two untouched objects. The code 65 proves that the copy
    // took over the changed model, since a fresh one has 55.
    EXPECT_EQ(copia.Geral().ModeloDFCodigo(), 65);
}

TEST(ROZuNFeConfiguracoes, TheKeysSurviveAnIniRoundTripInSectionNFeWithTheCodeEncrypted) {
    const std::string pasta = PastaTemporariaTeste();
    TConfiguracoesNFe origem;
    // Writer and reader are given the same folder, before GravarIni and LerIni respectively, so
    // that the code encrypted by one can be decrypted by the other.
    origem.PastaChaveSegredos = pasta;
    AlterarChavesNFe(origem, pasta);
    TMemIniFile ini;
    origem.GravarIni(ini);

    // Enumerations as ordinals, Booleans as 1/0, in the order the section has always had.
    ConferirChavesIni(ini, "NFe",
                      {
                          {"IdCSC", "000012"},
                          {"ModeloDF", "1"},
                          {"VersaoDF", "2"},
                          {"AtualizarXMLCancelado", "1"},
                          {"VersaoQRCode", "1"},
                          {"CamposFatObrigatorios", "0"},
                          {"TagNT2018005", "2"},
                          {"SalvarEvento", "1"},
                          {"SalvarApenasNFeProcessadas", "1"},
                          {"EmissaoPathNFe", "1"},
                          {"NormatizarMunicipios", "1"},
                          {"PathNFe", origem.Arquivos().PathNFe},
                          {"PathInu", origem.Arquivos().PathInu},
                          {"PathEvento", origem.Arquivos().PathEvento},
                          {"PathArquivoMunicipios", origem.Arquivos().PathArquivoMunicipios},
                      });

    // The security code leaves no trace in the text, neither in the clear nor as Base64.
    const std::string texto = ini.GetText();
    EXPECT_EQ(texto.find("CODIGO-Ação-0123"), std::string::npos);
    // Base64 is merely another spelling of the clear text, so finding it would be as bad as
    // finding the code itself.
    EXPECT_EQ(texto.find(CodificarBase64("CODIGO-Ação-0123")), std::string::npos);
    // The two searches above would also succeed if the key were not written at all; this one
    // requires an encrypted value under CSC.
    EXPECT_TRUE(TROZuSegredo::Cifrado(ini.ReadString("NFe", "CSC", "")));

    TConfiguracoesNFe lida;
    lida.PastaChaveSegredos = pasta;
    TMemIniFile releitura;
    // Reading starts from the text and a new object, so whatever the text does not carry cannot
    // reach the comparison.
    releitura.SetText(texto);
    lida.LerIni(releitura);
    EsperarChavesIguais(lida, origem);
}

TEST(ROZuNFeConfiguracoes, ReadingAppliesTheSettersAndKeepsWhatIsMissing) {
    TConfiguracoesNFe config;
    config.PastaChaveSegredos = PastaTemporariaTeste();
    // Two values set in advance: IdCSC appears in the text below and is replaced, VersaoDF does
    // not appear and must survive.
    config.Geral().SetIdCSC("5");
    config.Geral().VersaoDF = ve310;
    TMemIniFile ini;
    // Raw values that have to pass through the setters: 7 becomes "000007" and the blanks around
    // the code go.
    ini.SetText("[NFe]\r\nModeloDF=1\r\nIdCSC=7\r\nCSC=  CODIGO-ANTIGO  \r\n");
    config.LerIni(ini);
    EXPECT_EQ(config.Geral().ModeloDF(), moNFCe);  // the ordinal, not the layout code
    EXPECT_EQ(config.Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(config.Geral().IdCSC(), "000007");
    EXPECT_EQ(config.Geral().CSC(), "CODIGO-ANTIGO");  // written in the clear by an older version
    EXPECT_EQ(config.Geral().VersaoDF, ve310);
    // Neither set here nor present in the text, so the default remains.
    EXPECT_EQ(config.Geral().VersaoQRCode, veqr200);

    TMemIniFile vazio;
    // A key that is present but empty differs from a missing one: IdCSC= is applied and gives
    // "000000", while CSC and ModeloDF, absent here, keep what the first reading left.
    vazio.SetText("[NFe]\r\nIdCSC=\r\n");
    config.LerIni(vazio);
    EXPECT_EQ(config.Geral().IdCSC(), "000000");
    EXPECT_EQ(config.Geral().CSC(), "CODIGO-ANTIGO");
    EXPECT_EQ(config.Geral().ModeloDF(), moNFCe);
}

TEST(ROZuNFeConfiguracoes, WithoutALiteralTheModelFolderIsTheComponentsModel) {
    const std::string pasta = PastaTemporariaTeste();
    TROZuNFe componente;
    // Set to NFC-e so that the fallback can be told from the default model, whose folder would be
    // NFe.
    componente.Configuracoes().Geral().SetModeloDF(moNFCe);
    TArquivosConfNFe& a = componente.Configuracoes().Arquivos();
    a.AdicionarLiteral = true;
    a.SepararPorModelo = true;
    a.PathNFe = pasta + "/xml";
    // Model 57 has no folder name of its own here, so the component's model supplies NFCe. Model
    // 55 on the next line does have one and gives NFe despite the component's setting.
    EXPECT_EQ(a.GetPathNFe(0, "", "", 57), pasta + "/xml/NFCe");
    EXPECT_EQ(a.GetPathNFe(0, "", "", 55), pasta + "/xml/NFe");
}

}  // namespace rozu_nfe_configuracoes_test
