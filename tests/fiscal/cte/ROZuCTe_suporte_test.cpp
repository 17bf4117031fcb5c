/*
 * Checks the lookups a CT-e component makes from its settings: which authorizer and table section
 * answer, which schema file fits a service or text, and how the QR code address and the
 * contingency key are put together. Each test makes its own component, changes the settings that
 * matter and compares a result or the text of the exception. Configurar writes a services table
 * whose addresses carry their section and service, and Url rebuilds the same address, so an
 * expected address tells which section was read. Two further tests point at a missing table file
 * instead, to reach the table built into the component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Programa.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_suporte_test {
using namespace cte;

namespace {

// The value itself does not matter to the lookups: it goes into the table through Configurar and
// into the expected address through Url, so both sides of a comparison share it.
const std::string UrlBase = "https://localhost:8443";
// A correct CT-e key of Sao Paulo (issuer 12345678000195).
const std::string Chave = "35240312345678000195570010000001231123456786";

// A component of Sao Paulo in homologation on the test services table and the official schemas.
// The table is written into Pasta (a fresh test folder by default: asking for one empties it).
void Configurar(TROZuCTe& Componente, const TOpcoesServicosCTe& Opcoes = {},
                const std::string& Pasta = PastaTemporariaTeste()) {
    TConfiguracoesCTe& config = Componente.Configuracoes();
    config.WebServices().SetUF("SP");
    config.WebServices().Ambiente = taHomologacao;
    config.Arquivos().SetPathSchemas(PastaSchemasCTe());
    // Opcoes bends the table for one test. Its first list names entries to leave out, as
    // "section/service", and its second gives entries a text of their own. With neither, the
    // entries the tests look up hold the address that Url builds.
    config.Arquivos().SetIniServicos(GravarServicosCTeTeste(Pasta, UrlBase, Opcoes));
}

// Sections are named after the model prefix, the authorizer and the environment: Sao Paulo in
// homologation is CTe_SP_H, and the SVC-RS contingency is CTe_SVC-RS_H.
std::string Url(const std::string& Secao, const std::string& Servico) {
    return UrlServicoCTeTeste(UrlBase, Secao, Servico);
}

// The check digit of a 35-digit contingency key, by its published weights.
std::string DigitoPorPesos(const std::string& Texto) {
    // One weight for each of the 35 digits. Read from the right they run 2 to 9 and start again,
    // which leaves 4, 3, 2 for the first three digits.
    const std::string pesos = "43298765432987654329876543298765432";
    int soma = 0;
    // Texto is indexed up to position 34 without a length check, so the caller must pass at least
    // 35 digits.
    for (size_t i = 0; i < pesos.size(); ++i) soma += (Texto[i] - '0') * (pesos[i] - '0');
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. For
    // the taker abroad below, the sum is 241, the remainder 10 and the digit 1.
    const int resto = soma % 11;
    return std::to_string(resto <= 1 ? 0 : 11 - resto);
}

}  // namespace

TEST(ROZuCTeSuporte, NamesOfTheModelAndNamespace) {
    TROZuCTe componente;
    const struct {
        TModeloCTe Modelo;
        const char* Nome;
    } casos[] = {{moCTe, "CTe"}, {moCTeOS, "CTeOS"}, {moGTVe, "GTVe"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        componente.Configuracoes().Geral().SetModeloDF(c.Modelo);
        EXPECT_EQ(componente.GetNomeModeloDFe(), c.Nome);
    }
    // The loop leaves the component on the GTV-e model, so the namespace and the schema names
    // below are checked under that model. CTeRecepcao still answers "CTe" there: the name follows
    // the service asked for and not the configured model.
    EXPECT_EQ(componente.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/cte");
    EXPECT_EQ(componente.SSL().NameSpaceURI, "http://www.portalfiscal.inf.br/cte");
    EXPECT_EQ(componente.SchemaDoServico("CTeRecepcao"), "CTe");
    EXPECT_EQ(componente.SchemaDoServico("recepcaoevento"), "EventoCTe");
    EXPECT_EQ(componente.SchemaDoServico("CTeInutilizacao"), "InutCTe");
    EXPECT_EQ(componente.SchemaDoServico("CTeRecepcaoOS"), "CTeOS");
    // An entry of the table that is not a service with a schema gives an empty name and no
    // exception.
    EXPECT_EQ(componente.SchemaDoServico("URL-QRCode"), "");
}

// The three SVC forms name their authorizer outright, whatever the state. EPEC (teDPEC) picks one
// by state: MG and PR go to SVC-SP, while SP, MS, MT and PE go to SVC-RS. FS-DA, normal emission
// and teContingencia stay with the state itself.
TEST(ROZuCTeSuporte, TheAuthorizerFollowsTheEmissionForm) {
    const struct {
        TpcnTipoEmissao Forma;
        const char* UF;
        const char* Autorizador;
    } casos[] = {
        {teSVCAN, "SP", "SVC-AN"}, {teSVCRS, "SP", "SVC-RS"}, {teSVCSP, "SP", "SVC-SP"}, {teDPEC, "SP", "SVC-RS"},
        {teDPEC, "MS", "SVC-RS"},  {teDPEC, "MT", "SVC-RS"},  {teDPEC, "PE", "SVC-RS"},  {teDPEC, "MG", "SVC-SP"},
        {teDPEC, "PR", "SVC-SP"},  {teFSDA, "MG", "MG"},      {teNormal, "PR", "PR"},    {teContingencia, "SP", "SP"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.UF) + " " + TipoEmissaoToStr(c.Forma));
        TROZuCTe componente;
        componente.Configuracoes().Geral().FormaEmissao = c.Forma;
        componente.Configuracoes().WebServices().SetUF(c.UF);
        EXPECT_EQ(componente.UFAutorizadora(), c.Autorizador);
    }
}

TEST(ROZuCTeSuporte, ServiceLookupsReadTheSectionOfTheAuthorizer) {
    const struct {
        const char* Caso;
        TModeloCTe Modelo;
        TpcnTipoEmissao Forma;
        TLayOutCTe Servico;
        // The full address is compared, so a lookup that read the right service in the wrong
        // section fails. The EPEC row shows this: the state is SP, yet the address must come from
        // CTe_SVC-RS_H.
        std::string Url;
    } casos[] = {
        {"status in Sao Paulo", moCTe, teNormal, LayCTeStatusServico, Url("CTe_SP_H", "CTeStatusServico")},
        {"under SVC-SP", moCTe, teSVCSP, LayCTeStatusServico, Url("CTe_SVC-SP_H", "CTeStatusServico")},
        {"EPEC of Sao Paulo", moCTe, teDPEC, LayCTeRecepcaoSinc, Url("CTe_SVC-RS_H", "CTeRecepcaoSinc")},
        {"FS-DA stays at the state", moCTe, teFSDA, LayCTeInutilizacao, Url("CTe_SP_H", "CTeInutilizacao")},
        {"a CT-e OS through its section's redirection", moCTeOS, teNormal, LayCTeRecepcaoOS,
         Url("CTe_SP_H", "CTeRecepcaoOS")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuCTe componente;
        Configurar(componente);
        componente.Configuracoes().Geral().SetModeloDF(c.Modelo);
        componente.Configuracoes().Geral().FormaEmissao = c.Forma;
        double versao = 0;
        // Starts with a text that no entry holds, so the comparison passes only if the lookup
        // really wrote the address.
        std::string url = "antes";
        componente.LerServicoDeParams(c.Servico, versao, url);
        EXPECT_EQ(url, c.Url);
        EXPECT_DOUBLE_EQ(versao, 3.0);
    }
}

TEST(ROZuCTeSuporte, TheServiceVersionIsReadAtTheConfiguredStateEvenUnderContingency) {
    TROZuCTe componente;
    // The entry is left out of the contingency section only. The section of Sao Paulo keeps its
    // own, which is what lets the two lookups below end differently.
    Configurar(componente, {{"CTe_SVC-RS_H/CTeStatusServico"}, {}});
    componente.Configuracoes().Geral().FormaEmissao = teSVCRS;
    // LerVersaoDeParams goes by the configured state, SP, and still finds the version.
    // LerServicoDeParams goes by the authorizer, here SVC-RS, and fails. Making both use the same
    // section would break one of the two expectations.
    EXPECT_EQ(componente.LerVersaoDeParams(LayCTeStatusServico), "3.00");
    // The contingency section itself lacks the key.
    double versao = 0;
    std::string url;
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { componente.LerServicoDeParams(LayCTeStatusServico, versao, url); }),
              "URL para o serviço \"CTeStatusServico\" não encontrada na sessão \"CTe_SVC-RS_H\" no arquivo "
              "\"ROZuCTeServicos\"");
}

TEST(ROZuCTeSuporte, AMissingKeyRaisesTheLookupsText) {
    TROZuCTe componente;
    // Under normal emission the state's own section is the one read, so here the entry has to be
    // missing from CTe_SP_H for the lookup to fail.
    Configurar(componente, {{"CTe_SP_H/CTeStatusServico"}, {}});
    double versao = 0;
    std::string url;
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { componente.LerServicoDeParams(LayCTeStatusServico, versao, url); }),
              "URL para o serviço \"CTeStatusServico\" não encontrada na sessão \"CTe_SP_H\" no arquivo "
              "\"ROZuCTeServicos\"");
}

TEST(ROZuCTeSuporte, TheBuiltInTableHasNoAddressesTheAuthoritiesDoNotPublish) {
    const struct {
        const char* Caso;
        TModeloCTe Modelo;
        // The rows call different lookups, so each carries its own call. Only the exception
        // matters, and the version and address handed in by reference are dropped.
        std::function<void(TROZuCTe&)> Chamada;
        const char* Servico;
        const char* Secao;
    } casos[] = {
        {"query page", moCTe, [](TROZuCTe& c) { c.GetURLConsulta(35, taHomologacao); }, "URL-ConsultaCTe", "CTe_SP_H"},
        {"synchronous reception", moCTe,
         [](TROZuCTe& c) {
             double v;
             std::string u;
             c.LerServicoDeParams(LayCTeRecepcaoSinc, v, u);
         },
         "CTeRecepcaoSinc", "CTe_SP_H"},
        {"GTV-e reception", moGTVe,
         [](TROZuCTe& c) {
             double v;
             std::string u;
             c.LerServicoDeParams(LayCTeRecepcaoGTVe, v, u);
         },
         "CTeRecepcaoGTVe", "CTe_SP_H"},
        {"national event reception", moCTe,
         [](TROZuCTe& c) {
             double v;
             std::string u;
             c.LerServicoDeParams(LayCTeEventoAN, v, u);
         },
         "RecepcaoEventoAN", "CTe_SP_H"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuCTe componente;
        // Neither state nor environment is set here, yet the errors name CTe_SP_H: the component
        // starts out on Sao Paulo in homologation.
        componente.Configuracoes().Geral().SetModeloDF(c.Modelo);
        componente.Configuracoes().Arquivos().SetPathSchemas(PastaSchemasCTe());
        // PastaTemporariaTeste has just emptied the folder, so this file cannot exist and the
        // component falls back on its built-in table. The error text still says ROZuCTeServicos
        // and not the name of this file.
        componente.Configuracoes().Arquivos().SetIniServicos(PastaTemporariaTeste() + "/sem-arquivo.ini");
        EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { c.Chamada(componente); }),
                  std::string("URL para o serviço \"") + c.Servico + "\" não encontrada na sessão \"" + c.Secao +
                      "\" no arquivo \"ROZuCTeServicos\"");
    }
    // What the table does hold is found.
    TROZuCTe componente;
    // The counterpart of the failures above: with the same missing file an address does come back,
    // so those errors speak of single absent entries and not of an empty table.
    componente.Configuracoes().Arquivos().SetIniServicos(PastaTemporariaTeste() + "/sem-arquivo.ini");
    EXPECT_EQ(componente.GetURLQRCode(35, taHomologacao, teNormal, Chave),
              "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + Chave + "&tpAmb=2");
}

TEST(ROZuCTeSuporte, SchemaFilesOfTheOfficialPackage) {
    TROZuCTe componente;
    componente.Configuracoes().Arquivos().SetPathSchemas(PastaSchemasCTe());
    // The component answers with folder and file name joined, so the expected folder needs its
    // trailing separator before a name is appended.
    const std::string pasta = CaminhoComBarra(PastaSchemasCTe());
    const struct {
        const char* Caso;
        // The calls hold componente by reference and run only in the loop below, while it is still
        // alive.
        std::function<std::string()> Chamada;
        // The version enters the file name with two decimals, 3.0 becoming "v3.00". For the modal
        // the file is chosen by the group inside infModal, so rodo gives cteModalRodoviario.
        // Version 0 gives an empty name and no exception.
        std::string Esperado;
    } casos[] = {
        {"reception", [&] { return componente.GerarNomeArqSchema(LayCTeRecepcao, 3.0); }, pasta + "cte_v3.00.xsd"},
        {"synchronous reception", [&] { return componente.GerarNomeArqSchema(LayCTeRecepcaoSinc, 3.0); },
         pasta + "cte_v3.00.xsd"},
        {"CT-e OS", [&] { return componente.GerarNomeArqSchema(LayCTeRecepcaoOS, 3.0); }, pasta + "cteOS_v3.00.xsd"},
        {"event", [&] { return componente.GerarNomeArqSchema(LayCTeEvento, 3.0); }, pasta + "eventoCTe_v3.00.xsd"},
        {"inutilization", [&] { return componente.GerarNomeArqSchema(LayCTeInutilizacao, 3.0); },
         pasta + "inutCTe_v3.00.xsd"},
        {"road modal",
         [&] {
             return componente.GerarNomeArqSchemaModal(
                 "<infModal versaoModal=\"3.00\"><rodo>"
                 "<RNTRC>12345678</RNTRC></rodo></infModal>",
                 3.0);
         },
         pasta + "cteModalRodoviario_v3.00.xsd"},
        {"modal of version 0",
         [&] { return componente.GerarNomeArqSchemaModal("<infModal><rodo></rodo></infModal>", 0); }, ""},
        {"cancellation detail", [&] { return componente.GerarNomeArqSchemaEvento(schevCancCTe, 3.0); },
         pasta + "evCancCTe_v3.00.xsd"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        EXPECT_EQ(c.Chamada(), c.Esperado);
    }
}

TEST(ROZuCTeSuporte, AFolderWithoutSchemasIsRefused) {
    TROZuCTe componente;
    const std::string pasta = PastaTemporariaTeste() + "/vazia/";
    // The folder holds a file, just not a schema, so the refusal comes from the lack of schema
    // files and not from a missing or empty folder.
    GravarArquivoAtomico(pasta + "leia-me.txt", "Ação");
    componente.Configuracoes().Arquivos().SetPathSchemas(pasta);
    // Only the start is compared because the folder, which changes with the place where the test
    // runs, follows it in the message.
    EXPECT_TRUE(StartsStr("Nenhum arquivo de Schema encontrado na pasta: ",
                          MensagemDe<VIVOvOVaRuruvizir>([&] { componente.GerarNomeArqSchema(LayCTeRecepcao, 3.0); })));
}

TEST(ROZuCTeSuporte, IdentifiesTheSchemaOfATextAndOfItsModal) {
    const struct {
        const char* Caso;
        TModeloCTe Modelo;
        // For events the code inside tpEvento decides. Spaces around it are ignored, and character
        // references are resolved first: &#00000000049; is character 49, the digit 1, so with
        // 10180 after it the code reads 110180. A code that belongs to an MDF-e gives schErro just
        // as an unknown one does.
        std::string Texto;
        TSchemaCTe Esperado;
    } casos[] = {
        {"CT-e", moCTe, "<CTe><infCte Id=\"CTe1\"></infCte></CTe>", schCTe},
        {"CT-e OS", moCTeOS, "<CTeOS><infCte Id=\"CTe1\"></infCte></CTeOS>", schCTeOS},
        {"GTV-e", moGTVe, "<GTVe><infCte Id=\"CTe1\"></infCte></GTVe>", schGTVe},
        {"inutilization", moCTe, "<inutCTe><infInut Id=\"ID1\"></infInut></inutCTe>", schInutCTe},
        {"cancellation event", moCTe, "<eventoCTe><infEvento><tpEvento> 110111 </tpEvento></infEvento></eventoCTe>",
         schEventoCTe},
        {"delivery receipt event", moCTe, "<infEvento><tpEvento>110180</tpEvento></infEvento>", schEventoCTe},
        {"event code with a padded reference", moCTe, "<infEvento><tpEvento>&#00000000049;10180</tpEvento></infEvento>",
         schEventoCTe},
        {"event of an MDF-e", moCTe, "<infEvento><tpEvento>310610</tpEvento></infEvento>", schErro},
        {"unknown event code", moCTe, "<infEvento><tpEvento>999999</tpEvento></infEvento>", schErro},
        {"none of the groups", moCTe, "<consStatServCTe><tpAmb>2</tpAmb></consStatServCTe>", schErro},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuCTe componente;
        componente.Configuracoes().Geral().SetModeloDF(c.Modelo);
        EXPECT_EQ(componente.IdentificaSchema(c.Texto), c.Esperado);
        // IdentificaSchemaEvento finds nothing in these texts, not even in the rows that
        // IdentificaSchema takes for events. The two answers must not be used in place of each
        // other.
        EXPECT_EQ(componente.IdentificaSchemaEvento(c.Texto), schErro);
    }

    const struct {
        const char* Modal;
        TSchemaCTe Esperado;
    } modais[] = {
        {"<rodo><RNTRC>1</RNTRC></rodo><aereo></aereo>", schcteModalRodoviario},
        {"<rodoOS><TAF>1</TAF></rodoOS>", schcteModalRodoviarioOS},
        {"<aereo><nMinu>1</nMinu></aereo>", schcteModalAereo},
        {"<aquav></aquav>", schcteModalAquaviario},
        {"<duto></duto>", schcteModalDutoviario},
        {"<ferrov></ferrov>", schcteModalFerroviario},
        {"<multimodal></multimodal>", schcteMultiModal},
        {"", schErro},
    };
    TROZuCTe componente;
    for (const auto& m : modais) {
        SCOPED_TRACE(m.Modal);
        // The modal is sought inside infModal, so each group is wrapped in one before the call.
        EXPECT_EQ(componente.IdentificaSchemaModal(std::string("<CTe><infModal versaoModal=\"3.00\">") + m.Modal +
                                                   "</infModal></CTe>"),
                  m.Esperado);
    }
    // A modal group outside infModal does not count.
    EXPECT_EQ(componente.IdentificaSchemaModal("<rodo></rodo><infModal></infModal>"), schErro);
}

TEST(ROZuCTeSuporte, QrCodeAddressWithoutSignature) {
    TROZuCTe componente;
    Configurar(componente);
    // 35 is the state's numeric code and selects the SP section. Homologation appears in the
    // address as tpAmb=2, and normal emission adds no signature.
    EXPECT_EQ(componente.GetURLQRCode(35, taHomologacao, teNormal, Chave, 3),
              Url("CTe_SP_H", "URL-QRCode") + "?chCTe=" + Chave + "&tpAmb=2");
    // The key may come with the "CTe" prefix it has in a document's Id. The prefix must not reach
    // the address, so the expected text equals the one above.
    EXPECT_EQ(componente.GetURLQRCode(35, taHomologacao, teNormal, "CTe" + Chave, 3),
              Url("CTe_SP_H", "URL-QRCode") + "?chCTe=" + Chave + "&tpAmb=2");
    // The section follows the state code given in the call: 31 reads Minas Gerais although the
    // component is configured for Sao Paulo.
    EXPECT_EQ(componente.GetURLConsulta(31, taHomologacao, 3), Url("CTe_MG_H", "URL-ConsultaCTe"));
}

TEST(ROZuCTeSuporte, QrCodeEntriesWithOrWithoutParametersGetTheRightSeparator) {
    const struct {
        std::string Entrada;
        std::string Inicio;
    } casos[] = {
        {"https://qr.test/cte?p=1", "https://qr.test/cte?p=1&chCTe="},
        {"https://qr.test/cte?", "https://qr.test/cte?chCTe="},
        {"https://qr.test/cte?p=1&", "https://qr.test/cte?p=1&chCTe="},
        {"https://qr.test/cte", "https://qr.test/cte?chCTe="},
    };
    // An entry ending in "?" or "&" gets nothing before chCTe, one that already has a parameter
    // gets "&", and one without a query gets "?". A wrong choice would yield "?&", "&&" or a
    // second "?".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Entrada);
        TROZuCTe componente;
        Configurar(componente, {{}, {{"CTe_SP_H/URL-QRCode", c.Entrada}}});
        EXPECT_EQ(componente.GetURLQRCode(35, taHomologacao, teNormal, Chave), c.Inicio + Chave + "&tpAmb=2");
    }
}

TEST(ROZuCTeSuporte, UnderSvcSpInHomologationTheStatesItServesReadItsEntry) {
    const struct {
        int CUF;
        std::string Secao;
    } casos[] = {{41, "CTe_SVC-SP_H"}, {31, "CTe_MG_H"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.CUF);
        TROZuCTe componente;
        Configurar(componente);
        // The emission form is set on the component and also passed in the call below. Code 41
        // must then be answered by CTe_SVC-SP_H, while code 31 keeps reading its own section,
        // CTe_MG_H.
        componente.Configuracoes().Geral().FormaEmissao = teSVCSP;
        // Parana's own section is not in the test table: only the contingency entry can answer for it.
        const std::string url = componente.GetURLQRCode(c.CUF, taHomologacao, teSVCSP, Chave);
        EXPECT_EQ(url, Url(c.Secao, "URL-QRCode") + "?chCTe=" + Chave + "&tpAmb=2");
    }
}

TEST(ROZuCTeSuporte, QrCodeOfEpecAndFsdaCarriesTheKeySignedWithTheCertificate) {
    // Asked for once and kept, because a second request would empty the folder and take the public
    // key and the key text with it. For the same reason the folder is handed to Configurar instead
    // of leaving its default.
    const std::string pasta = PastaTemporariaTeste();
    const std::string chavePublica = pasta + "/a1-publica.pem";
    // openssl takes the public key out of the PEM certificate. It must belong to the same pair as
    // a1.pfx, which signs below, or the verification cannot succeed.
    GravarArquivoAtomico(chavePublica,
                         ExecutarPrograma({"openssl", "x509", "-in", CertificadoTeste("a1.pem"), "-pubkey", "-noout"}));
    // What is signed is the bare key of 44 digits. A "CTe" prefix or a line break in this file
    // would make the signature fail to verify.
    GravarArquivoAtomico(pasta + "/chave.txt", Chave);

    for (TpcnTipoEmissao forma : {teFSDA, teDPEC}) {
        SCOPED_TRACE(TipoEmissaoToStr(forma));
        TROZuCTe componente;
        Configurar(componente, {}, pasta);
        // A component without a library set cannot sign, so the library, the certificate file and
        // its password all have to be in place before the address is asked for.
        componente.Configuracoes().Geral().SetSSLLib(libOpenSSL);
        componente.Configuracoes().Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
        componente.Configuracoes().Certificados().SetSenha(SenhaCertificadoTeste);

        const std::string url = componente.GetURLQRCode(35, taHomologacao, forma, Chave);
        // Under EPEC, too, the QR code entry is read from the state's section, although the
        // services of the same form go to SVC-RS.
        const std::string inicio = Url("CTe_SP_H", "URL-QRCode") + "?chCTe=" + Chave + "&tpAmb=2&sign=";
        // An assertion and not an expectation: the next step cuts the address at the length of
        // this start, which makes sense only when the start matches.
        ASSERT_TRUE(StartsStr(inicio, url)) << url;
        // What follows "sign=" is the signature in Base64. openssl wants the raw bytes, so it is
        // decoded before being written.
        GravarArquivoAtomico(pasta + "/assinatura.bin", DecodificarBase64(url.substr(inicio.size())));
        // The check is made by the openssl program and not by the component, so a mistake shared
        // by signing and verifying code cannot hide. The digest must be SHA-1, as in the
        // signature.
        EXPECT_EQ(ExecutarPrograma({"openssl", "dgst", "-sha1", "-verify", chavePublica, "-signature",
                                    pasta + "/assinatura.bin", pasta + "/chave.txt"}),
                  "Verified OK\n");
    }
}

TEST(ROZuCTeSuporte, ContingencyKeyOfTheTaker) {
    // A CT-e whose sender is the taker, in FS-DA, issued on the 9th.
    const auto base = [] {
        TCTe cte;
        cte.ide.modelo = 57;
        cte.ide.tpEmis = teFSDA;
        // Only the day enters the key, as the two digits "09" just before the check digit.
        cte.ide.dhEmi = EncodeDateTime(2023, 3, 9, 10, 15, 0);
        cte.ide.toma03.Toma = tmRemetente;
        cte.rem.CNPJCPF = "12345678000195";
        // The first two digits of the town code give the state that opens the key: 3550308 gives
        // 35.
        cte.rem.enderReme.cMun = 3550308;
        cte.rem.enderReme.UF = "SP";
        // Goes into the key in cents over 14 digits: 1234.56 becomes 00000000123456.
        cte.vPrest.vTPrest = 1234.56;
        cte.imp.ICMS.ICMS00.vICMS = 148.15;
        return cte;
    };
    const struct {
        const char* Caso;
        std::function<void(TCTe&)> Alterar;
        // A full key is state (2), emission form (1), taker's document (14), value (14), two ICMS
        // marks, day (2) and check digit. The form is 5 for FS-DA, 2 for EPEC and 0 for normal
        // emission. Each mark is 1 when that ICMS has a value and 2 when not, so own ICMS alone
        // gives "12" and another state's alone "21". A CPF is padded with zeros on the left. A
        // taker abroad gives state 99 and a document of zeros.
        std::string Chave;
    } casos[] = {
        {"sender as taker", [](TCTe&) {}, "355123456780001950000000012345612098"},
        {"taker abroad", [](TCTe& c) { c.rem.enderReme.UF = "EX"; }, "995000000000000000000000012345612091"},
        {"recipient as taker, EPEC, ICMS of another state",
         [](TCTe& c) {
             c.ide.toma03.Toma = tmDestinatario;
             c.ide.tpEmis = teDPEC;
             c.dest.CNPJCPF = "12345678909";
             c.dest.enderDest.cMun = 3106200;
             c.imp.ICMS.ICMS00.vICMS = 0;
             c.imp.ICMS.ICMSOutraUF.vICMSOutraUF = 10;
         },
         "31200012345678909"
         "00000000123456"
         "21"
         "09"},
        {"CT-e OS: the payer group",
         [](TCTe& c) {
             c.ide.modelo = 67;
             c.toma.CNPJCPF = "11222333000181";
             c.toma.enderToma.cMun = 4106902;
         },
         "41511222333000181"
         "00000000123456"
         "12"
         "09"},
        {"payer outros with document",
         [](TCTe& c) {
             c.ide.toma03.Toma = tmOutros;
             c.ide.toma4.CNPJCPF = "11222333000181";
             c.ide.toma4.enderToma.cMun = 3304557;
         },
         "33511222333000181"
         "00000000123456"
         "12"
         "09"},
        {"payer outros without document: shorter, digit 0", [](TCTe& c) { c.ide.toma03.Toma = tmOutros; },
         "5"
         "00000000123456"
         "12"
         "09"
         "0"},
        {"normal emission", [](TCTe& c) { c.ide.tpEmis = teNormal; },
         "35012345678000195"
         "00000000123456"
         "12"
         "09"},
    };
    TROZuCTe componente;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TCTe cte = base();
        c.Alterar(cte);
        std::string esperado = c.Chave;
        // Rows of 35 digits leave out the check digit and get it here. The first two rows already
        // hold 36 digits with a literal digit, which keeps the helper itself under control, and
        // the taker without state or document has 20 and is compared as written.
        if (esperado.size() == 35) esperado += DigitoPorPesos(esperado);
        EXPECT_EQ(componente.GerarChaveContingencia(cte), esperado);
    }
}

}  // namespace rozu_cte_suporte_test
