/*
 * Checks what TROZuNFe derives from its own configuration: its initial state, the presets of a new
 * invoice, the model name, the authorization layout, and the schema for a text, a service or an
 * event. The tests set values through Configuracoes() and then read the component's answer, so the
 * setting has to come before the call that depends on it. Each test builds its own component, and
 * no state passes from one test to another. The test of schema files also reads the folder given
 * by PastaSchemasNFe, because it checks which files exist there.
 */
#include "fiscal/nfe/ROZuNFe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Schemas.h"
#include "fiscal/nfe/ROZuDFeDANFeReport.h"

namespace rozu_nfe_test {
using namespace nfe;

TEST(ROZuNFe, ANewComponentOwnsItsNFeConfigurationAndEmptyParts) {
    TROZuNFe componente;
    EXPECT_EQ(componente.Configuracoes().SessaoIni, "NFe");
    // Configuration and invoice list must both point back to this very component, hence the
    // comparison of addresses and not of values.
    EXPECT_EQ(componente.Configuracoes().Owner(), &componente);
    EXPECT_TRUE(componente.NotasFiscais().Empty());
    EXPECT_EQ(&componente.NotasFiscais().ROZuNFe(), &componente);
    EXPECT_TRUE(componente.CartaCorrecao().CCe.Evento.Empty());
    EXPECT_TRUE(componente.EventoNFe().Evento.Empty());
    EXPECT_EQ(componente.DANFE(), nullptr);
    EXPECT_EQ(componente.Status(), stIdle);
    EXPECT_EQ(componente.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/nfe");
}

TEST(ROZuNFe, ANewInvoiceTakesThePresetsOfTheComponent) {
    TROZuNFe componente;
    TConfiguracoesNFe& config = componente.Configuracoes();
    // The presets are copied into the invoice when Add creates it, so the configuration and the
    // printer have to be in place first.
    config.Geral().SetModeloDF(moNFCe);
    config.Geral().VersaoDF = ve310;
    config.Geral().FormaEmissao = teOffLine;
    config.WebServices().Ambiente = taHomologacao;
    TROZuDFeDANFeReport danfe;
    danfe.SetTipoDANFE(tiNFCe);
    componente.SetDANFE(&danfe);

    // The reference is not used after the second Add below, which changes the list it points into.
    const TNFe& nota = componente.NotasFiscais().Add().NFe;
    EXPECT_EQ(nota.Ide.modelo, 65);
    // The enumerated ve310 reaches the invoice as the number 3.10, and moNFCe above as model 65.
    EXPECT_DOUBLE_EQ(nota.infNFe.Versao, 3.10);
    EXPECT_EQ(nota.Ide.tpNF, tnSaida);
    EXPECT_EQ(nota.Ide.indPag, ipVista);
    EXPECT_EQ(nota.Ide.verProc, "ROZuNFe");
    EXPECT_EQ(nota.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(nota.Ide.tpEmis, teOffLine);
    EXPECT_EQ(nota.Ide.tpImp, tiNFCe);
    EXPECT_EQ(nota.Emit.EnderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(nota.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nota.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(nota.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nota.Dest.EnderDest.xPais, "BRASIL");

    // Detaching the printer shows that tpImp comes from it: tiNFCe while attached, tiSemGeracao
    // for an invoice added without one. It also keeps the component from holding a pointer to
    // danfe, which is destroyed before it.
    componente.SetDANFE(nullptr);
    EXPECT_EQ(componente.NotasFiscais().Add().NFe.Ide.tpImp, tiSemGeracao);
}

TEST(ROZuNFe, TheModelNameFollowsTheConfiguredModel) {
    TROZuNFe componente;
    EXPECT_EQ(componente.GetNomeModeloDFe(), "NFe");
    componente.Configuracoes().Geral().SetModeloDF(moNFCe);
    EXPECT_EQ(componente.GetNomeModeloDFe(), "NFCe");
}

TEST(ROZuNFe, AuthorizationIsTheLayoutOfVersions310And400) {
    // State 13 is the exception, and a narrow one: version 3.10 with NFC-e gives false there,
    // while changing the state to 35, the model to NF-e or the version to 4.00 gives true. The
    // 3.00 and 2.00 rows are false for state 35 too.
    const struct {
        TpcnVersaoDF Versao;
        TpcnModeloDF Modelo;
        int UF;
        bool Esperado;
    } casos[] = {
        {ve310, moNFCe, 13, false}, {ve310, moNFCe, 35, true}, {ve310, moNFe, 13, true},
        {ve400, moNFCe, 13, true},  {ve300, moNFe, 35, false}, {ve200, moNFCe, 35, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.Versao) + "/" + std::to_string(c.Modelo) + "/" + std::to_string(c.UF));
        EXPECT_EQ(TROZuNFe::EhAutorizacao(c.Versao, c.Modelo, c.UF), c.Esperado);
    }
}

TEST(ROZuNFe, TheSchemaOfATextIsFoundByItsGroupsAndEventCode) {
    const auto evento = [](const std::string& Codigo) {
        return "<envEvento><evento><infEvento><tpEvento>" + Codigo + "</tpEvento></infEvento></evento></envEvento>";
    };
    // The rows fix precedence and fallbacks. An infNFe group wins over an event in the same text,
    // and a text with no known group counts as an NF-e. Within an event the code decides, after
    // blanks are trimmed and character references resolved: "&#x000000000031;10111" is hexadecimal
    // 31, the digit 1, followed by 10111, so 110111, a cancellation. A code without a row of its
    // own, or an empty one, falls back to schEnvCCe.
    const struct {
        const char* Caso;
        std::string Texto;
        TSchemaNFe Esperado;
    } casos[] = {
        {"an NF-e", "<NFe><infNFe Id=\"x\"></infNFe></NFe>", schNfe},
        {"an NF-e beside an event", "<infNFe/>" + evento("110111"), schNfe},
        {"a cancellation of old", "<cancNFe><infCanc/></cancNFe>", schcancNFe},
        {"an inutilization", "<inutNFe><infInut/></inutNFe>", schInutNFe},
        {"no known group", "<outro/>", schNfe},
        {"confirmation with blanks", evento(" 210210 "), schEnvConfRecebto},
        {"awareness", evento("210200"), schEnvConfRecebto},
        {"cancellation", evento("110111"), schEnvEventoCancNFe},
        {"cancellation, a digit as a padded reference", evento("&#x000000000031;10111"), schEnvEventoCancNFe},
        {"EPEC", evento("110140"), schEnvEPEC},
        {"another code", evento("110110"), schEnvCCe},
        {"no code", evento(""), schEnvCCe},
    };
    TROZuNFe componente;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        EXPECT_EQ(componente.IdentificaSchema(c.Texto), c.Esperado);
    }
}

TEST(ROZuNFe, SchemaFilesAreNamedFromTheSchemasFolder) {
    TROZuNFe componente;
    const std::string pasta = PastaSchemasNFe();
    componente.Configuracoes().Arquivos().SetPathSchemas(pasta);
    // Read back from the configuration instead of reusing pasta, because the expected names are
    // joined directly to it and need its closing separator.
    const std::string barra = componente.Configuracoes().Arquivos().PathSchemas();

    EXPECT_EQ(componente.SchemaDoServico("RecepcaoEvento"), "envEvento");
    EXPECT_EQ(componente.SchemaDoServico("NfeStatusServico"), "consStatServ");
    // An unknown service gives an empty name, not an exception.
    EXPECT_EQ(componente.SchemaDoServico("Inexistente"), "");

    // The version enters the name with two decimals, so 4.00 becomes "v4.00" and not "v4".
    EXPECT_EQ(componente.GerarNomeArqSchema(LayNfeAutorizacao, 4.00), barra + "nfe_v4.00.xsd");
    EXPECT_EQ(componente.GerarNomeArqSchema(LayDistDFeInt, 1.01), barra + "distDFeInt_v1.01.xsd");
    EXPECT_EQ(componente.GerarNomeArqSchema(LayNFeEvento, 1.00), barra + "envEvento_v1.00.xsd");
    // The test folder holds the detail schemas the official packages ship, and no other.
    for (const TSchemaNFe schema : {schEnvCCe, schcancNFe, schCancSubst})
        EXPECT_TRUE(std::filesystem::is_regular_file(componente.GerarNomeArqSchemaEvento(schema, 1.00))) << schema;
    EXPECT_FALSE(std::filesystem::exists(componente.GerarNomeArqSchemaEvento(schManifDestCiencia, 1.00)));

    // Just the EPEC name depends on the model here: e110140 takes the suffix NFCe or NFe, while
    // e110110 has none even with NFC-e configured. Version 0 gives an empty name instead of a path
    // ending in "v0.00".
    const struct {
        const char* Caso;
        TpcnModeloDF Modelo;
        TSchemaNFe Schema;
        double Versao;
        std::string Esperado;
    } eventos[] = {
        {"EPEC of an NFC-e", moNFCe, schEnvEPEC, 1.00, barra + "e110140NFCe_v1.00.xsd"},
        {"EPEC of an NF-e", moNFe, schEnvEPEC, 1.00, barra + "e110140NFe_v1.00.xsd"},
        {"correction letter, no model", moNFCe, schEnvCCe, 1.00, barra + "e110110_v1.00.xsd"},
        {"version 0", moNFe, schEnvCCe, 0, ""},
    };
    for (const auto& e : eventos) {
        SCOPED_TRACE(e.Caso);
        // Set for every row, since the component is shared by the loop and would otherwise keep
        // the model of the row before.
        componente.Configuracoes().Geral().SetModeloDF(e.Modelo);
        EXPECT_EQ(componente.GerarNomeArqSchemaEvento(e.Schema, e.Versao), e.Esperado);
    }
}

}  // namespace rozu_nfe_test
