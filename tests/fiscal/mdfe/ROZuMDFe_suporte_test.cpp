/*
 * Checks what the MDF-e component looks up from its settings: service addresses and versions,
 * schema files, the schema a text belongs to, and the QR code and query addresses. Two set-up
 * functions decide where addresses come from: a services file written for the test, or the
 * built-in table when the named file does not exist. Most tests walk a table of cases, with a new
 * component wherever a case changes the settings. The contingency QR code is the exception that
 * needs a certificate, and openssl verifies its signature independently.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MDFeFixture.h"
#include "Programa.h"
#include "Schemas.h"
#include "ServicosMDFeTeste.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_suporte_test {
using namespace mdfe;

namespace {

// Shared by the services file and by the expected addresses, so the two cannot drift apart.
const std::string UrlBase = "https://localhost:8443";
const std::string Chave = mdfe_teste::ChaveMDFeTeste;  // of Minas Gerais

// A component of Sao Paulo in homologation on the official schemas and the test services table, written into
// Pasta (a fresh test folder by default: asking for one empties it).
void Configurar(TROZuMDFe& Componente, const TOpcoesServicosMDFe& Opcoes = {},
                const std::string& Pasta = PastaTemporariaTeste()) {
    TConfiguracoesMDFe& config = Componente.Configuracoes();
    config.WebServices().SetUF("SP");
    config.WebServices().Ambiente = taHomologacao;
    config.Arquivos().SetPathSchemas(PastaSchemasMDFe());
    // Opcoes can leave entries out of the table or give them another value; the tests of the
    // missing key and of the QR code separators depend on this.
    config.Arquivos().SetIniServicos(GravarServicosMDFeTeste(Pasta, UrlBase, Opcoes));
}

// The same component on the built-in table: the settings name a services file that does not exist.
void ConfigurarTabelaEmbutida(TROZuMDFe& Componente, const std::string& UF) {
    TConfiguracoesMDFe& config = Componente.Configuracoes();
    config.WebServices().SetUF(UF);
    config.WebServices().Ambiente = taHomologacao;
    config.Arquivos().SetPathSchemas(PastaSchemasMDFe());
    // The folder is emptied when asked for, so no earlier run can leave a file by this name and
    // keep the built-in table from being used.
    config.Arquivos().SetIniServicos(PastaTemporariaTeste() + "/sem-arquivo.ini");
}

// The section is fixed to the national authorizer in homologation, although the component is set
// to Sao Paulo: a match proves that the state was led there.
std::string Url(const std::string& Servico) { return UrlServicoMDFeTeste(UrlBase, "MDFe_SVRS_H", Servico); }

}  // namespace

TEST(ROZuMDFeSuporte, NamesOfTheModelNamespaceAndServiceSchemas) {
    TROZuMDFe componente;
    EXPECT_EQ(componente.GetNomeModeloDFe(), "MDFe");
    EXPECT_EQ(componente.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/mdfe");
    // Batch and synchronous reception validate against the same schema, and an entry that is only
    // an address has none.
    const struct {
        const char* Servico;
        const char* Schema;
    } casos[] = {
        {"MDFeRecepcao", "MDFe"},
        {"MDFeRecepcaoSinc", "MDFe"},
        {"RecepcaoEvento", "EventoMDFe"},
        {"MDFeConsNaoEnc", "consMDFeNaoEnc"},
        {"MDFeStatusServico", "consStatServMDFe"},
        {"URL-QRCode", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Servico);
        EXPECT_EQ(componente.SchemaDoServico(c.Servico), c.Schema);
    }
    EXPECT_EQ(TROZuMDFe::GerarChaveContingencia(TMDFe()), "");
}

// The address and version come from the service and the configured layout version. Distribution is
// listed at 1.00 only, so asking at 3.00 falls back to 1.00, while the status service has an entry
// for each version and returns the one asked for.
TEST(ROZuMDFeSuporte, ServiceLookupsFollowTheStateToTheNationalAuthorizer) {
    const struct {
        const char* Caso;
        TVersaoMDFe VersaoDF;
        TLayOutMDFe Servico;
        std::string Url;
        double Versao;
        const char* VersaoTexto;
    } casos[] = {
        {"status at 3.00", ve300, LayMDFeStatusServico, Url("MDFeStatusServico"), 3.0, "3.00"},
        {"status at 1.00", ve100, LayMDFeStatusServico, Url("MDFeStatusServico"), 1.0, "1.00"},
        {"query", ve300, LayMDFeConsulta, Url("MDFeConsultaProtocolo"), 3.0, "3.00"},
        {"event", ve300, LayMDFeEvento, Url("RecepcaoEvento"), 3.0, "3.00"},
        {"distribution is listed at 1.00 only", ve300, LayMDFeDistDFeInt, Url("MDFeDistDFeInt"), 1.0, "1.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TROZuMDFe componente;
        Configurar(componente);
        componente.Configuracoes().Geral().VersaoDF = c.VersaoDF;
        double versao = 0;
        // Starts with a text that is no address, so a lookup that left the output untouched would
        // fail.
        std::string url = "antes";
        componente.LerServicoDeParams(c.Servico, versao, url);
        EXPECT_EQ(url, c.Url);
        EXPECT_DOUBLE_EQ(versao, c.Versao);
        // The text form has to agree with the number above, with two decimals: 3.0 gives "3.00".
        EXPECT_EQ(componente.LerVersaoDeParams(c.Servico), c.VersaoTexto);
    }
}

TEST(ROZuMDFeSuporte, AMissingKeyRaisesTheLookupsText) {
    TROZuMDFe componente;
    // The first list removes the status entry. A services file that exists but lacks an entry
    // raises an error instead of falling back to the built-in table.
    Configurar(componente, {{"MDFe_SVRS_H/MDFeStatusServico"}, {}});
    double versao = 0;
    std::string url;
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { componente.LerServicoDeParams(LayMDFeStatusServico, versao, url); }),
              "URL para o serviço \"MDFeStatusServico\" não encontrada na sessão \"MDFe_SVRS_H\" no arquivo "
              "\"ROZuMDFeServicos\"");
}

// Four states, one host: the table differs by service, not by state. The layout version is left at
// the component's default, and distribution still answers 1.0.
TEST(ROZuMDFeSuporte, TheBuiltInTableLeadsEveryStateToTheNationalAuthorizer) {
    const struct {
        const char* UF;
        TLayOutMDFe Servico;
        std::string Url;
        double Versao;
    } casos[] = {
        {"RS", LayMDFeStatusServico,
         "https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeStatusServico/MDFeStatusServico.asmx", 3.0},
        {"SP", LayMDFeConsulta, "https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeConsulta/MDFeConsulta.asmx", 3.0},
        {"AC", LayMDFeEvento, "https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoEvento/MDFeRecepcaoEvento.asmx",
         3.0},
        {"TO", LayMDFeDistDFeInt,
         "https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeDistribuicaoDFe/MDFeDistribuicaoDFe.asmx", 1.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.UF);
        TROZuMDFe componente;
        ConfigurarTabelaEmbutida(componente, c.UF);
        double versao = 0;
        std::string url;
        componente.LerServicoDeParams(c.Servico, versao, url);
        EXPECT_EQ(url, c.Url);
        EXPECT_DOUBLE_EQ(versao, c.Versao);
    }
}

TEST(ROZuMDFeSuporte, SchemaFilesOfTheOfficialPackage) {
    TROZuMDFe componente;
    componente.Configuracoes().Arquivos().SetPathSchemas(PastaSchemasMDFe());
    // The trailing separator lets the expected paths be formed by appending the file name.
    const std::string pasta = CaminhoComBarra(PastaSchemasMDFe());
    // The file chosen is the highest version not above the one asked for: 3.1 finds v3.00, while 2
    // finds nothing and gives an empty name. Version 0 gives an empty name for modals and event
    // details as well. The lambdas hold the component by reference, so it has to be declared
    // before them.
    const struct {
        const char* Caso;
        std::function<std::string()> Chamada;
        std::string Esperado;
    } casos[] = {
        // The package names the file in lower case.
        {"reception", [&] { return componente.GerarNomeArqSchema(LayMDFeRecepcao, 3); }, pasta + "mdfe_v3.00.xsd"},
        {"reception at a later version: the highest below",
         [&] { return componente.GerarNomeArqSchema(LayMDFeRecepcao, 3.1); }, pasta + "mdfe_v3.00.xsd"},
        {"event", [&] { return componente.GerarNomeArqSchema(LayMDFeEvento, 3); }, pasta + "eventoMDFe_v3.00.xsd"},
        {"status", [&] { return componente.GerarNomeArqSchema(LayMDFeStatusServico, 3); },
         pasta + "consStatServMDFe_v3.00.xsd"},
        {"no file below the version", [&] { return componente.GerarNomeArqSchema(LayMDFeRecepcao, 2); }, ""},
        {"road modal",
         [&] {
             return componente.GerarNomeArqSchemaModal(
                 "<MDFe><infModal versaoModal=\"3.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal></MDFe>", 3);
         },
         pasta + "mdfeModalRodoviario_v3.00.xsd"},
        {"modal of version 0",
         [&] { return componente.GerarNomeArqSchemaModal("<infModal><rodo></rodo></infModal>", 0); }, ""},
        {"closing detail", [&] { return componente.GerarNomeArqSchemaEvento(schevEncMDFe, 3); },
         pasta + "evEncMDFe_v3.00.xsd"},
        {"event detail of version 0", [&] { return componente.GerarNomeArqSchemaEvento(schevEncMDFe, 0); }, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        EXPECT_EQ(c.Chamada(), c.Esperado);
    }
}

TEST(ROZuMDFeSuporte, IdentifiesTheSchemaOfATextAndOfItsModal) {
    // The blanks around the code are deliberate: it has to be recognized after trimming.
    const auto evento = [](const char* Codigo) {
        return std::string("<eventoMDFe><infEvento><tpEvento> ") + Codigo + " </tpEvento></infEvento></eventoMDFe>";
    };
    // An event is told apart by its tpEvento, and an unlisted code gives schErro. A text with
    // neither group counts as a manifest. The padded reference &#00000000049; is the character 1,
    // so that case reads as 110112, a closing.
    const struct {
        const char* Caso;
        std::string Texto;
        TSchemaMDFe Esperado;
    } casos[] = {
        {"manifest", "<MDFe><infMDFe Id=\"MDFe1\"></infMDFe></MDFe>", schMDFe},
        {"cancellation", evento("110111"), schevCancMDFe},
        {"closing", evento("110112"), schevEncMDFe},
        {"closing, a digit as a padded reference", evento("&#00000000049;10112"), schevEncMDFe},
        {"driver inclusion", evento("110114"), schevIncCondutorMDFe},
        {"DF-e inclusion", evento("110115"), schevInclusaoDFeMDFe},
        {"operation payment", evento("110116"), schevPagtoOperMDFe},
        {"service confirmation", evento("110117"), schevConfirmaServMDFe},
        {"payment change", evento("110118"), schevAlteracaoPagtoServMDFe},
        {"a CT-e kind", evento("110110"), schErro},
        {"unknown code", evento("999999"), schErro},
        {"neither group", "<consStatServMDFe><tpAmb>2</tpAmb></consStatServMDFe>", schMDFe},
    };
    TROZuMDFe componente;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        EXPECT_EQ(componente.IdentificaSchema(c.Texto), c.Esperado);
        // Asked about the same texts, the event lookup answers schErro for each of them, complete
        // events included.
        EXPECT_EQ(componente.IdentificaSchemaEvento(c.Texto), schErro);
    }

    // The opening tag must match exactly: an attribute or capital letters prevent recognition,
    // while an empty group such as aquav is enough.
    const struct {
        const char* Modal;
        TSchemaMDFe Esperado;
    } modais[] = {
        {"<rodo><RNTRC>1</RNTRC></rodo>", schmdfeModalRodoviario},
        {"<aereo><nac>1</nac></aereo>", schmdfeModalAereo},
        {"<aquav></aquav>", schmdfeModalAquaviario},
        {"<ferrov></ferrov>", schmdfeModalFerroviario},
        {"<rodo a=\"1\"></rodo>", schErro},
        {"<RODO></RODO>", schErro},
        {"", schErro},
    };
    for (const auto& m : modais) {
        SCOPED_TRACE(m.Modal);
        EXPECT_EQ(componente.IdentificaSchemaModal(std::string("<MDFe><infModal versaoModal=\"3.00\">") + m.Modal +
                                                   "</infModal></MDFe>"),
                  m.Esperado);
    }
}

TEST(ROZuMDFeSuporte, QrCodeAndQueryAddressesOfTheTestTable) {
    TROZuMDFe componente;
    Configurar(componente);
    // The key may come bare or as the Id with its "MDFe" prefix, and both must give the same
    // address, without the prefix.
    for (const std::string& chave : {Chave, "MDFe" + Chave}) {
        SCOPED_TRACE(chave);
        EXPECT_EQ(componente.GetURLQRCode(31, taHomologacao, teNormal, chave, 3),
                  Url("URL-QRCode") + "?chMDFe=" + Chave + "&tpAmb=2");
    }
    // Unlike the QR code address, this one goes out as listed, with no key or environment added.
    EXPECT_EQ(componente.GetURLConsulta(31, taHomologacao, 3), Url("URL-ConsultaMDFe"));
}

// A key holding an alphanumeric CNPJ, which the manifest's layout admits, goes whole into the QR code.
TEST(ROZuMDFeSuporte, TheQrCodeKeepsTheLettersOfAnAlphanumericKey) {
    // Positions 7 to 20 hold the CNPJ 12ABC34501DE35. Reducing the key to its digits would drop
    // five letters and leave 39 of the 44 characters, so only the prefix may be removed.
    const std::string Alfanumerica = "31261212ABC34501DE35580010000001231123456708";
    TROZuMDFe componente;
    Configurar(componente);
    EXPECT_EQ(componente.GetURLQRCode(31, taHomologacao, teNormal, "MDFe" + Alfanumerica, 3),
              Url("URL-QRCode") + "?chMDFe=" + Alfanumerica + "&tpAmb=2");
}

// The separator depends on how the listed address ends: "?" is added when it has none, "&" when it
// already has a parameter, and nothing when it ends in "?" or "&".
TEST(ROZuMDFeSuporte, QrCodeEntriesWithOrWithoutParametersGetTheRightSeparator) {
    const struct {
        std::string Entrada;
        std::string Inicio;
    } casos[] = {
        {"https://q.example/qr?p=1", "https://q.example/qr?p=1&chMDFe="},
        {"https://q.example/qr?", "https://q.example/qr?chMDFe="},
        {"https://q.example/qr?p=1&", "https://q.example/qr?p=1&chMDFe="},
        {"https://q.example/qr", "https://q.example/qr?chMDFe="},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Entrada);
        TROZuMDFe componente;
        // The second list replaces the QR code entry; the first, empty, keeps every other entry in
        // the table.
        Configurar(componente, {{}, {{"MDFe_SVRS_H/URL-QRCode", c.Entrada}}});
        EXPECT_EQ(componente.GetURLQRCode(31, taHomologacao, teNormal, Chave), c.Inicio + Chave + "&tpAmb=2");
    }
}

TEST(ROZuMDFeSuporte, QrCodeInContingencyCarriesTheKeySignedWithTheCertificate) {
    // Asked for once and handed to Configurar below: its default would ask again and empty the
    // folder, losing the two files written before it.
    const std::string pasta = PastaTemporariaTeste();
    const std::string chavePublica = pasta + "/a1-publica.pem";
    // The public key is taken from the certificate by openssl, so the check does not rely on the
    // component's own cryptography.
    GravarArquivoAtomico(chavePublica,
                         ExecutarPrograma({"openssl", "x509", "-in", CertificadoTeste("a1.pem"), "-pubkey", "-noout"}));
    // Holds exactly the signed bytes: the bare key, without the "MDFe" prefix or a line break. One
    // extra byte would change the digest.
    GravarArquivoAtomico(pasta + "/chave.txt", Chave);

    TROZuMDFe componente;
    Configurar(componente, {}, pasta);
    componente.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    componente.Configuracoes().Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    componente.Configuracoes().Certificados().SetSenha(SenhaCertificadoTeste);

    const std::string url = componente.GetURLQRCode(31, taHomologacao, teContingencia, "MDFe" + Chave);
    const std::string inicio = Url("URL-QRCode") + "?chMDFe=" + Chave + "&tpAmb=2&sign=";
    // Fatal on mismatch, since the signature is cut from the address at the length of this prefix.
    ASSERT_TRUE(StartsStr(inicio, url)) << url;
    // The sign parameter is Base64, while openssl expects the raw signature in the file.
    GravarArquivoAtomico(pasta + "/assinatura.bin", DecodificarBase64(url.substr(inicio.size())));
    EXPECT_EQ(ExecutarPrograma({"openssl", "dgst", "-sha1", "-verify", chavePublica, "-signature",
                                pasta + "/assinatura.bin", pasta + "/chave.txt"}),
              "Verified OK\n");
}

// The portal address is the same in both environments, and only tpAmb tells them apart.
TEST(ROZuMDFeSuporte, TheBuiltInTableGivesTheNationalPortalToEveryState) {
    const struct {
        TpcnTipoAmbiente Ambiente;
        const char* tpAmb;
    } casos[] = {{taHomologacao, "2"}, {taProducao, "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tpAmb);
        TROZuMDFe componente;
        // This leaves the settings in homologation, so the production case shows that the
        // environment passed in the call decides tpAmb, not the configured one.
        ConfigurarTabelaEmbutida(componente, "SP");
        EXPECT_EQ(componente.GetURLQRCode(31, c.Ambiente, teNormal, Chave),
                  "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + Chave + "&tpAmb=" + c.tpAmb);
        EXPECT_EQ(componente.GetURLConsulta(31, c.Ambiente), "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta");
    }
}

}  // namespace rozu_mdfe_suporte_test
