/*
 * Exercises the base document component through a small CT-e subclass. The tests follow a services
 * table from section lookup to address and version, then cover schema files, saving XML, the
 * shared error exit, mail, attached components and the time zone. Each test gets its own temporary
 * folder, and TALVI_DIR points at it while the test runs. Expected errors are compared as whole
 * texts through MensagemDe, so a change of wording in the component breaks tests here.
 */
#include "fiscal/dfe/ROZuDFe.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/dfe/IntegradorDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/ROZuMail.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_dfe_test {

namespace fs = std::filesystem;

namespace {

std::string Dados(const std::string& Nome) { return ArquivoDadosTeste("dfe/" + Nome); }

// A document component of the CT-e kind as far as the base needs one: its services resource and the schema
// names of two services.
class TComponenteTeste : public TROZuDFe {
public:
    std::string GetNomeModeloDFe() override { return "CTe"; }
    std::string GetNameSpaceURI() override { return "http://www.portalfiscal.inf.br/cte"; }
    // CTeRecepcao is the one service given a schema. The empty answer for other services leaves
    // the table's version standing, a difference SchemaLookup checks with CTeStatusServico.
    std::string SchemaDoServico(const std::string& NomeServico) override {
        if (NomeServico == "CTeRecepcao") return "CTe";
        return "";
    }

protected:
    std::unique_ptr<TConfiguracoes> InstanciarConfiguracoes() override {
        auto c = std::make_unique<TConfiguracoes>(this, "CTe");
        // This name appears in the lookup's error texts as the file searched, even when the table
        // was read from an ini file on disk.
        c->WebServices().ResourceName = "ROZuCTeServicos";
        return c;
    }
};

class DFeTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = PastaTemporariaTeste();
        // The old value is copied into a string before setenv, because the pointer from getenv may
        // not survive a change to the environment.
        if (const char* v = std::getenv("TALVI_DIR")) talviDir_ = v;
        // SchemaLookup depends on this: it sets no schema folder, yet expects its files to be
        // found in Schemas under base_.
        setenv("TALVI_DIR", base_.c_str(), 1);
    }
    void TearDown() override {
        // An empty talviDir_ means there was no value to save, so the variable is removed instead
        // of being left pointing at this test's folder.
        if (talviDir_.empty())
            unsetenv("TALVI_DIR");
        else
            setenv("TALVI_DIR", talviDir_.c_str(), 1);
    }
    // A component reading the given services file.
    std::unique_ptr<TComponenteTeste> ComTabela(const std::string& Arquivo) {
        auto dfe = std::make_unique<TComponenteTeste>();
        // The file need not exist. With a path to a missing one the lookup answers from the
        // built-in table, which BuiltInCTeTable uses.
        dfe->Configuracoes().Arquivos().SetIniServicos(Arquivo);
        return dfe;
    }
    std::string base_, talviDir_;
};

TEST_F(DFeTest, ServicesLookupFollowsRedirectionAndPicksTheVersion) {
    auto dfe = ComTabela(Dados("servicos-redirecao.ini"));
    struct {
        const char* uf;
        TpcnTipoAmbiente amb;
        const char* servico;
        double pedida;
        const char* url;
        double versao;
    } casos[] = {
        // An empty key with "Usar": the redirected section's address and the version of its key.
        {"AC", taHomologacao, "CTeStatusServico", 3.00, "https://svrs.test/status-3.00", 3.00},
        {"AC", taHomologacao, "CTeStatusServico", 4.00, "https://svrs.test/status-3.00", 3.00},
        {"AC", taHomologacao, "CTeStatusServico", 2.50, "https://svrs.test/status-2.00", 2.00},
        // The highest version not above the one asked.
        {"MG", taHomologacao, "CTeStatusServico", 4.00, "https://mg.test/status-3.10", 3.10},
        {"MG", taHomologacao, "CTeStatusServico", 3.10, "https://mg.test/status-3.10", 3.10},
        {"MG", taHomologacao, "CTeStatusServico", 3.00, "https://mg.test/status-2.00", 2.00},
        {"mg", taHomologacao, "CTeStatusServico", 4.00, "https://mg.test/status-3.10", 3.10},
        {"MG", taProducao, "CTeStatusServico", 3.00, "https://mg.test/producao/status-3.00", 3.00},
        // A name that is part of an earlier section's name is another section.
        {"ABC", taHomologacao, "CTeStatusServico", 3.00, "https://svrs.test/status-3.00", 3.00},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.servico + " " + std::to_string(c.pedida));
        // The version goes both ways: it enters as the one asked and returns as the one of the key
        // found. For MG in homologation, asking 3.00 skips the 3.10 key as too high and comes back
        // as 2.00. It is set afresh for each row so that no answer leaks into the next request.
        double versao = c.pedida;
        std::string url;
        dfe->LerServicoDeParams("CTe", c.uf, c.amb, c.servico, versao, url);
        EXPECT_EQ(url, c.url);
        EXPECT_DOUBLE_EQ(versao, c.versao);
    }

    // The key without version answers when no versioned key fits; the version asked is kept.
    double versao = 1.00;
    std::string url;
    dfe->LerServicoDeParams("CTe", "MG", taHomologacao, "CTeConsultaCadastro", versao, url);
    EXPECT_EQ(url, "https://mg.test/cadastro");
    EXPECT_DOUBLE_EQ(versao, 1.00);

    // The two short forms must agree with the full lookup. Here the version asked is passed as a
    // literal, so the 3.10 that was found comes back as the result.
    EXPECT_DOUBLE_EQ(dfe->LerVersaoDeParams("CTe", "MG", taHomologacao, "CTeStatusServico", 4.00), 3.10);
    EXPECT_EQ(dfe->LerURLDeParams("CTe", "AC", taHomologacao, "CTeStatusServico", 3.00),
              "https://svrs.test/status-3.00");
}

TEST_F(DFeTest, ServicesLookupPointerSections) {
    auto dfe = ComTabela(Dados("servicos-redirecao.ini"));
    double versao = 3.00;
    std::string url, servico, acao;
    // This overload also returns the service namespace and the SOAP action, which the PR section
    // supplies along with the address.
    dfe->LerServicoDeParams("CTe", "PR", taHomologacao, "CTeStatusServico", versao, url, servico, acao);
    EXPECT_EQ(url, "https://pr.test/status");
    EXPECT_EQ(servico, "http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico");
    EXPECT_EQ(acao, "http://www.portalfiscal.inf.br/cte/wsdl/CteStatusServico/cteStatusServicoCT");

    // The same strings are passed again, still holding PR's values. Finding them empty afterwards
    // proves that the lookup clears what a section does not supply and leaves no stale text
    // behind.
    dfe->LerServicoDeParams("CTe", "AC", taHomologacao, "CTeStatusServico", versao, url, servico, acao);
    EXPECT_EQ(servico, "");
    EXPECT_EQ(acao, "");
}

TEST_F(DFeTest, ServicesLookupFailuresNameTheSection) {
    auto dfe = ComTabela(Dados("servicos-redirecao.ini"));
    const std::string arquivo = " no arquivo \"ROZuCTeServicos\"";
    // A1 and CASE redirect in a circle and must end in an error, not a loop. ME redirects to a
    // section that does not exist, so the message names the target and not ME. SEM has a section
    // but no address for the service. A blank model or UF gets a short message without section or
    // file.
    struct {
        const char* modelo;
        const char* uf;
        std::string mensagem;
    } casos[] = {
        {"CTe", "A1", "Redirecionamento circular detectado: Sessão \"CTe_A1_H\"" + arquivo},
        {"CTe", "CASE", "Redirecionamento circular detectado: Sessão \"cte_case_h\"" + arquivo},
        {"CTe", "ME", "Sessão \"CTe_NAOEXISTE_H\", não encontrada" + arquivo},
        {"CTe", "ZZ", "Sessão \"CTe_ZZ_H\", não encontrada" + arquivo},
        {"CTe", "SEM", "URL para o serviço \"CTeStatusServico\" não encontrada na sessão \"CTe_SEM_H\"" + arquivo},
        {"", "SP", "ModeloDFe não pode ser vazio"},
        {"CTe", "", "UF não pode ser vazia"},
    };
    for (const auto& c : casos) {
        double versao = 3.00;
        std::string url;
        // MensagemDe turns the exception into its text. If the lookup raised nothing, the text
        // would differ and the row would fail.
        EXPECT_EQ(MensagemDe(
                      [&] { dfe->LerServicoDeParams(c.modelo, c.uf, taHomologacao, "CTeStatusServico", versao, url); }),
                  c.mensagem)
            << c.uf;
    }
}

TEST_F(DFeTest, BuiltInCTeTable) {
    // Nothing creates this file in the fresh temporary folder, so all the answers below come from
    // the built-in table.
    auto dfe = ComTabela(base_ + "/sem-arquivo.ini");
    struct {
        const char* uf;
        TpcnTipoAmbiente amb;
        const char* url;
    } casos[] = {
        // States that the shared authorizer serves.
        {"AC", taHomologacao, "https://cte-homologacao.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx"},
        {"BA", taHomologacao, "https://cte-homologacao.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx"},
        {"RJ", taProducao, "https://cte.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx"},
        // São Paulo has its own.
        {"SP", taHomologacao, "https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx"},
        {"SP", taProducao, "https://nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx"},
    };
    for (const auto& c : casos) {
        double versao = 3.00;
        std::string url;
        dfe->LerServicoDeParams("CTe", c.uf, c.amb, "CTeStatusServico", versao, url);
        EXPECT_EQ(url, c.url) << c.uf;
        EXPECT_DOUBLE_EQ(versao, 3.00) << c.uf;
    }
    // CT-e OS and GTV-e go to the CT-e section of the same place.
    EXPECT_EQ(dfe->LerURLDeParams("CTeOS", "AC", taHomologacao, "CTeRecepcaoOS", 3.00),
              "https://cte-homologacao.svrs.rs.gov.br/ws/cterecepcaoos/cterecepcaoos.asmx");
    EXPECT_EQ(dfe->LerURLDeParams("GTVe", "SP", taProducao, "CTeStatusServico", 3.00),
              "https://nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx");
    // Distribution is asked for under AN and at version 1.00, unlike the state services above,
    // which use 3.00.
    EXPECT_EQ(dfe->LerURLDeParams("CTe", "AN", taProducao, "CTeDistribuicaoDFe", 1.00),
              "https://www1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
    // The contingency authorizer does not serve inutilization.
    EXPECT_EQ(MensagemDe([&] { dfe->LerURLDeParams("CTe", "SVC-SP", taProducao, "CTeInutilizacao", 3.00); }),
              "URL para o serviço \"CTeInutilizacao\" não encontrada na sessão \"CTe_SVC-SP_P\" no arquivo "
              "\"ROZuCTeServicos\"");
}

TEST_F(DFeTest, ServicesFileReplacesTheBuiltInTable) {
    auto dfe = ComTabela(Dados("servicos-local.ini"));
    EXPECT_EQ(dfe->LerURLDeParams("CTe", "SP", taHomologacao, "CTeStatusServico", 3.00),
              "https://127.0.0.1:8443/status");

    // Pointing elsewhere takes effect once the text is read again.
    dfe->Configuracoes().Arquivos().SetIniServicos(base_ + "/sem-arquivo.ini");
    // Params holds the services text already read. Emptying it before the reload keeps the local
    // file's address from answering again after the path has changed.
    dfe->Configuracoes().WebServices().Params.Clear();
    dfe->CarregarIniServicos(false);
    EXPECT_EQ(dfe->LerURLDeParams("CTe", "SP", taHomologacao, "CTeStatusServico", 3.00),
              "https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx");
}

TEST_F(DFeTest, SchemaLookup) {
    const std::string pasta = base_ + "/Schemas/";
    fs::create_directories(pasta);
    // consStatServCTe_v3.00.xsd ends with the very name CTe_v3.00.xsd, so a search that matched
    // only the end of a name could pick the wrong file. The text file checks that other files in
    // the folder do no harm.
    for (const char* nome : {"CTe_v3.00.xsd", "CTe_v2.00.xsd", "consStatServCTe_v3.00.xsd", "leia-me.txt"})
        GravarArquivoAtomico(pasta + nome, "<xs:schema/>");
    TComponenteTeste dfe;
    struct {
        const char* schema;
        double pedida;
        const char* arquivo;
        double versao;
    } casos[] = {
        {"CTe", 3.10, "CTe_v3.00.xsd", 3.00},
        {"CTe", 3.00, "CTe_v3.00.xsd", 3.00},
        {"cte", 3.00, "CTe_v3.00.xsd", 3.00},  // the exact name is found without regard to case
        {"CTe", 2.50, "CTe_v2.00.xsd", 2.00},
        {"CTe", 1.00, "", 0},
        {"CTe", 0, "", 0},
        {"MDFe", 3.00, "", 0},
        {"", 3.00, "", 3.00},
    };
    for (const auto& c : casos) {
        // As in the services lookup, the version is replaced by the one found: 2.50 gives the 2.00
        // file. When nothing fits, as with 1.00 below the lowest file, the path is empty and the
        // version becomes 0. An empty schema name also gives an empty path, but leaves the version
        // at 3.00.
        double versao = c.pedida;
        const std::string r = dfe.LocalizarArquivoSchema(c.schema, versao);
        EXPECT_EQ(r, std::string(c.arquivo).empty() ? "" : pasta + c.arquivo) << c.schema << " " << c.pedida;
        EXPECT_DOUBLE_EQ(versao, c.versao) << c.schema << " " << c.pedida;
    }

    // A service with a schema takes the schema's version over the table's.
    dfe.Configuracoes().Arquivos().SetIniServicos(Dados("servicos-redirecao.ini"));
    // CTeRecepcao maps to the CTe schema, whose highest file not above 3.10 is 3.00, so 3.00 wins.
    // CTeStatusServico has no schema and keeps the table's 3.10.
    EXPECT_DOUBLE_EQ(dfe.LerVersaoDeParams("CTe", "MG", taHomologacao, "CTeRecepcao", 3.10), 3.00);
    EXPECT_DOUBLE_EQ(dfe.LerVersaoDeParams("CTe", "MG", taHomologacao, "CTeStatusServico", 3.10), 3.10);
}

// A folder with no schema at all raises an error, whereas a folder that merely lacks a fitting one
// gives an empty path, as SchemaLookup shows.
TEST_F(DFeTest, SchemaLookupInAnEmptyFolder) {
    const std::string pasta = base_ + "/vazia";
    fs::create_directories(pasta);
    TComponenteTeste dfe;
    dfe.Configuracoes().Arquivos().SetPathSchemas(pasta);
    double versao = 3.00;
    // The folder is set without a final slash, but the message shows it with one.
    const std::string esperado = "Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta + "/";
    EXPECT_EQ(MensagemDe([&] { dfe.LocalizarArquivoSchema("CTe", versao); }), esperado);
    // also from a services lookup of a service that has a schema
    dfe.Configuracoes().Arquivos().SetIniServicos(Dados("servicos-redirecao.ini"));
    EXPECT_EQ(MensagemDe([&] { dfe.LerVersaoDeParams("CTe", "MG", taHomologacao, "CTeRecepcao", 3.00); }), esperado);
}

TEST_F(DFeTest, VersionTexts) {
    TROZuDFe dfe;
    struct {
        const char* nome;
        const char* versao;
    } extrair[] = {{"CTe_v3.00.xsd", "3.00"},
                   {"procCTe_v3.00.xsd", "3.00"},
                   {"CTe_v3.00", "3.00"},
                   {"CTe.xsd", ""},
                   {"evCancCTe_v3.00.XSD", "3.00.XSD"}};
    // The version is the text after "_v", without a lower-case ".xsd". An upper-case extension
    // stays in the result, and a name without "_v" gives an empty text.
    for (const auto& e : extrair) EXPECT_EQ(dfe.ExtrairVersaoSchema(e.nome), e.versao) << e.nome;
    // Versions are written with two decimals, the form used in schema file names. Zero and
    // negative numbers mean no version and give an empty text.
    EXPECT_EQ(dfe.FormatarVersao(3), "3.00");
    EXPECT_EQ(dfe.FormatarVersao(3.1), "3.10");
    EXPECT_EQ(dfe.FormatarVersao(0), "");
    EXPECT_EQ(dfe.FormatarVersao(-1), "");
    // Point and comma both serve as decimal separator, and text that is not a number gives 0
    // instead of an error.
    EXPECT_DOUBLE_EQ(dfe.ConverterVersao("3.10"), 3.10);
    EXPECT_DOUBLE_EQ(dfe.ConverterVersao("3,10"), 3.10);
    EXPECT_DOUBLE_EQ(dfe.ConverterVersao("x"), 0);
    EXPECT_DOUBLE_EQ(dfe.ConverterVersao(""), 0);
}

TEST_F(DFeTest, GravarWritesUtf8Xml) {
    TComponenteTeste dfe;
    dfe.Configuracoes().Arquivos().SetPathSalvar(base_ + "/docs");
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    struct {
        const char* nome;
        std::string arquivo, aPath, conteudo;
        bool utf8;
        std::string esperado;
    } casos[] = {
        {"signed text without declaration", "a.xml", "", "<CTe><x>Ação</x></CTe>", true,
         decl + "<CTe><x>Ação</x></CTe>"},
        {"declared text stays", "b.xml", "", decl + "<a/>", true, decl + "<a/>"},
        {"markers removed", "c.xml", "", "<a><-><->b</a>", true, decl + "<a>b</a>"},
        {"flag off", "d.xml", "", "<a>Ação</a>", false, decl + "<a>Ação</a>"},
        {"folder of the name", base_ + "/outra/e.xml", base_ + "/ignorada", "<e/>", true, decl + "<e/>"},
        {"aPath", "f.xml", base_ + "/apath", "<f/>", true, decl + "<f/>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The test creates none of the target folders, so saving has to work when they do not
        // exist yet.
        EXPECT_TRUE(dfe.Gravar(c.arquivo, c.conteudo, c.aPath, c.utf8));
        // Repeats the order in which the folder is chosen: a name that carries a folder is used as
        // it stands, otherwise aPath applies, and the configured save folder comes last.
        std::string pasta =
            c.arquivo.find('/') != std::string::npos ? "" : (c.aPath.empty() ? base_ + "/docs/" : c.aPath + "/");
        EXPECT_EQ(LerArquivoBytes(pasta + c.arquivo), c.esperado);
    }
    // The folder passed beside a full name must not even be created.
    EXPECT_FALSE(fs::exists(base_ + "/ignorada"));
}

TEST_F(DFeTest, GravarFailuresGoThroughTheErrorExit) {
    TComponenteTeste dfe;
    dfe.Configuracoes().Arquivos().SetPathSalvar(base_ + "/docs");
    // The path ends in a slash, so it has a folder but no file name. With no log hook set, the
    // failure leaves as an exception.
    EXPECT_EQ(MensagemDe([&] { dfe.Gravar(base_ + "/docs/", "<a/>"); }),
              "Erro ao salvar.\r\nNome de arquivo não informado");

    std::string linha;
    dfe.OnGerarLog = [&](const std::string& ALogLine, bool& Tratado) {
        linha = ALogLine;
        // Marking the line as handled suppresses the exception, so the caller learns of the
        // failure only from the false result of Gravar.
        Tratado = true;
    };
    EXPECT_FALSE(dfe.Gravar("", "<a/>"));
    EXPECT_EQ(linha, "ERRO: Erro ao salvar.\r\nNome de arquivo não informado");
}

TEST_F(DFeTest, FailedSaveLeavesTheOldFileWhole) {
    TComponenteTeste dfe;
    const std::string arquivo = base_ + "/docs/cte.xml";
    // The old file must exist before the limit is set, otherwise the test would prove nothing.
    ASSERT_TRUE(dfe.Gravar(arquivo, "<CTe>antigo</CTe>"));
    const std::string antigo = LerArquivoBytes(arquivo);

    // The file-size limit makes the write fail part way, whoever runs the test.
    struct rlimit anterior {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &anterior), 0);
    struct rlimit limite = anterior;
    // Only the soft limit is lowered, so the process can raise it again afterwards. The 64 KiB
    // document is well over 4096 bytes, while the old file is far below it.
    limite.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an ordinary error
    // that the component can report.
    auto sinalAnterior = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const std::string mensagem =
        MensagemDe([&] { dfe.Gravar(arquivo, "<CTe>" + std::string(64 * 1024, 'x') + "</CTe>"); });
    // The limit covers every file the process writes, so it is lifted before the checks, whose own
    // output could otherwise be cut.
    setrlimit(RLIMIT_FSIZE, &anterior);
    signal(SIGXFSZ, sinalAnterior);

    // Only the start of the message is compared, since the rest may depend on the system's error
    // text.
    EXPECT_EQ(mensagem.rfind("Erro ao salvar.\r\n", 0), 0u) << mensagem;
    EXPECT_EQ(LerArquivoBytes(arquivo), antigo);
    // and no temporary file is left beside it
    int arquivos = 0;
    for (const auto& e : fs::directory_iterator(base_ + "/docs")) arquivos += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(arquivos, 1);
}

TEST_F(DFeTest, ErrorExitAndLog) {
    TROZuDFe dfe;
    // Starts as true so that the check shows FazerLog resetting it when no hook is set.
    bool tratado = true;
    dfe.FazerLog("sem gancho", tratado);
    EXPECT_FALSE(tratado);
    EXPECT_EQ(MensagemDe([&] { dfe.GerarException("Falhou"); }), "Falhou");
    const std::runtime_error causa("causa");
    EXPECT_EQ(MensagemDe([&] { dfe.GerarException("Falhou", &causa); }), "Falhou\r\ncausa");

    std::vector<std::string> linhas;
    dfe.OnGerarLog = [&](const std::string& l, bool& t) {
        linhas.push_back(l);
        // Handles just one of the lines, so both outcomes of GerarException can be seen with the
        // same hook: the unhandled error is raised, the handled one returns normally.
        t = l == "ERRO: tratado";
    };
    dfe.FazerLog("", tratado);  // an empty line is not logged
    EXPECT_EQ(MensagemDe([&] { dfe.GerarException("nao tratado"); }), "nao tratado");
    EXPECT_EQ(MensagemDe([&] { dfe.GerarException("tratado"); }), "(sem exceção)");
    // Two entries prove that the empty line never reached the hook and that the error is logged
    // before it is raised.
    EXPECT_EQ(linhas, (std::vector<std::string>{"ERRO: nao tratado", "ERRO: tratado"}));
}

TEST_F(DFeTest, MailHookFillsTheSender) {
    TComponenteTeste dfe;
    EXPECT_EQ(MensagemDe([&] { dfe.EnviarEmail("cliente@empresa.test", "CT-e"); }),
              "Componente ROZuMail não associado");

    TROZuMail mail;
    mail.From = "fiscal@transportadora.test";
    dfe.SetMAIL(&mail);
    const std::string anexo = base_ + "/cte.xml";
    GravarArquivoAtomico(anexo, "<CTe/>");
    TStringList mensagem, copias, respostas, anexos;
    mensagem.Add("<p>Segue o <b>CT-e</b> 123.</p>");
    copias.Add("copia@empresa.test");
    respostas.Add("responder@transportadora.test");
    anexos.Add(anexo);
    std::istringstream pdf("%PDF-1.4 dacte");

    // Without a server the send fails at login; the message is already built then.
    std::string construida, corpoAlternativo;
    mail.OnMailProcess = [&](TROZuMail& m, TMailStatus s) {
        // The hook is called for several stages of the send. Only the login stage is captured, as
        // the last point reached with a complete message.
        if (s != pmsLoginSMTP) return;
        std::ostringstream saida;
        m.SaveToStream(saida);
        construida = saida.str();
        corpoAlternativo = m.AltBody.Text();
    };
    const std::string erro = MensagemDe([&] {
        dfe.EnviarEmail("cliente@empresa.test", "CT-e 123", &mensagem, &copias, &anexos, &pdf, "dacte.pdf", &respostas);
    });
    EXPECT_EQ(erro, "SMTP Error: Server not informed");
    // The plain-text body is derived from the HTML one by dropping its tags; no text version was
    // supplied.
    EXPECT_EQ(corpoAlternativo, "Segue o CT-e 123.\r\n");
    for (const char* parte : {"To: cliente@empresa.test", "Subject: CT-e 123", "copia@empresa.test",
                              "Reply-To: responder@transportadora.test", "dacte.pdf", "cte.xml"})
        EXPECT_NE(construida.find(parte), std::string::npos) << parte << "\n" << construida;
}

// The least an integrator needs to be attached to a component; nothing is ever sent through it.
class TIntegradorTeste : public TIntegradorDFe {
public:
    void Clear() override { Parametros.Clear(); }
    std::string Enviar(bool) override { return ""; }
};

TEST_F(DFeTest, AttachedComponentsAreClearedWhenDestroyed) {
    TROZuDFe dfe;
    {
        // Both are declared inside the block so that they die before dfe, which must then forget
        // them instead of keeping dangling pointers.
        TROZuMail mail;
        TIntegradorTeste integrador;
        dfe.SetMAIL(&mail);
        dfe.SetIntegrador(&integrador);
        EXPECT_EQ(dfe.MAIL(), &mail);
        EXPECT_EQ(dfe.Integrador(), &integrador);
    }
    EXPECT_EQ(dfe.MAIL(), nullptr);
    EXPECT_EQ(dfe.Integrador(), nullptr);

    // A sender that outlives the component, and one replaced by another, are left alone.
    TROZuMail primeiro;
    {
        TROZuMail segundo;
        auto outro = std::make_unique<TROZuDFe>();
        outro->SetMAIL(&primeiro);
        outro->SetMAIL(&segundo);
        // The component dies while both senders live. When segundo is destroyed at the end of the
        // block, it must no longer reach back to the component it was attached to.
        outro.reset();
    }
    dfe.SetMAIL(&primeiro);
    EXPECT_EQ(dfe.MAIL(), &primeiro);
    dfe.SetMAIL(nullptr);
}

TEST_F(DFeTest, FacadeStartsFromTheConfiguration) {
    TComponenteTeste dfe;
    // This value and the session name come from overrides in TComponenteTeste. C++ does not
    // dispatch to them from a base constructor, so they have to be fetched once the object is
    // complete.
    EXPECT_EQ(dfe.SSL().NameSpaceURI, "http://www.portalfiscal.inf.br/cte");
    EXPECT_EQ(dfe.SSL().TimeOut, 5000);
    EXPECT_EQ(dfe.Configuracoes().SessaoIni, "CTe");
    TDFeSSLAntesDeAssinar gancho = [](std::string&, const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&) {};
    dfe.SetOnAntesDeAssinar(gancho);
    // The hook does nothing, so the check is only that it was passed on to the SSL object.
    EXPECT_TRUE(static_cast<bool>(dfe.SSL().AntesDeAssinar));
}

TEST_F(DFeTest, DateTimeInTheConfiguredZone) {
    const char* tzAnterior = std::getenv("TZ");
    // Copied before TZ changes, since setenv may invalidate the pointer.
    const std::string salvo = tzAnterior ? tzAnterior : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const TDateTime agora = EncodeDateTime(2024, 6, 10, 12, 0, 0);
    // A fixed clock at 12:00 UTC makes the expected times below exact.
    DefinirRelogio([agora] { return agora; });

    TComponenteTeste dfe;
    EXPECT_DOUBLE_EQ(DataHoraFusoConfigurado(dfe), agora);
    TTimeZoneConf& fuso = dfe.Configuracoes().WebServices().TimeZoneConf;
    fuso.SetModoDeteccao(tzManual);
    fuso.SetTimeZoneStr("-02:30");
    // 12:00 less 2:30 gives 09:30.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", DataHoraFusoConfigurado(dfe)), "2024-06-10 09:30");
    fuso.SetModoDeteccao(tzPCN);
    dfe.Configuracoes().WebServices().SetUF("AM");
    // In this mode the offset follows the state and the manual "-02:30" no longer counts. AM is
    // four hours behind UTC, so 12:00 becomes 08:00.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", DataHoraFusoConfigurado(dfe)), "2024-06-10 08:00");

    // The clock and TZ belong to the whole process, so both are put back for the tests that
    // follow. The final tzset makes the C library take up the restored zone.
    DefinirRelogio(nullptr);
    if (salvo.empty())
        unsetenv("TZ");
    else
        setenv("TZ", salvo.c_str(), 1);
    tzset();
}

}  // namespace

}  // namespace rozu_dfe_test
