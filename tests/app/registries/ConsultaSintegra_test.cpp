/*
 * Drives the registry window over test databases, two local page peers and a fake fiscal
 * authority. A record reaches it in two ways: read from a page shown in the embedded browser, or
 * from the reply to a registry query made with the NF-e component. Modo says which table receives
 * it and Origem which kind of page is showing; a successful save empties both and leaves the row
 * unposted. Tests therefore set Modo before each action, queue the expected prompts before the
 * click that opens them, and then inspect the dataset's state and fields.
 */
#include <fstream>
#include <sstream>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CadastrosFixture.h"
#include "FakeAuthority.h"
#include "NavegadorFixture.h"
#include "Schemas.h"
#include "ServicosNFeTeste.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "app/CliqueMouse.h"
#include "app/ConsultaCancelada.h"
#include "app/base/AjustesFiscaisJanela.h"
#include "app/base/JanelaEmpresas.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/NavegadorSistema.h"
#include "app/base/SeletoresCte.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/EmpresaConectada.h"
#include "app/registries/CONSSIN.h"
#include "app/registries/JanelasCadastros.h"
#include "app/registries/NavegadorEmbutido.h"
#include "app/registries/clientes.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"
#include "fiscal/nfe/ROZuNFeWebServices_cadastro.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* Titulo = TFRMCONSSINt::TituloConsulta;
constexpr const char* PerguntaUF = "UF do Documento a ser Consultado:";
constexpr const char* PerguntaDocumento = "Documento(CPF/CNPJ)";
constexpr const char* PaginaCCC = "/NFE/NFE-CCC.aspx";
constexpr const char* CnpjCentralizado = "18.555.666/0001-71";
constexpr const char* CnpjCentralizadoGuardado = "18555666000171";  // as the registries store it
constexpr const char* MotivoUm = "Consulta cadastro com uma ocorrência";
constexpr const char* MotivoNenhum = "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF";

// A saved registry page's text, shown as the page's own lines.
std::string PaginaSalva(const std::string& Nome) {
    // Read as raw bytes, so the saved text reaches the page unchanged; the pre element then keeps
    // its line breaks, on which the reading of labels depends.
    std::ifstream arquivo(ArquivoDadosTeste("registries/" + Nome + ".txt"), std::ios::binary);
    std::stringstream texto;
    texto << arquivo.rdbuf();
    return "<pre>" + texto.str() + "</pre>";
}

// A name of 55 characters, the first of them accented.
const std::string NomeLongo = "Ação Transportes e Logística de Cargas Pesadas do Brasil";

// The registry's reply for MG with one taxpayer, in the NF-e registry message.
std::string RespostaCadastro(const std::string& Documento, const std::string& Nome) {
    // Documento is a whole element, CNPJ or CPF, and goes in twice: once as the document asked for
    // and once in the taxpayer's own data. Nome is inserted without escaping, so it must hold no
    // XML marks. The blanks around the street are deliberate, as the stored address is expected
    // without them.
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
           "<consultaCadastro4Result xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"
           "<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons>"
           "<verAplic>FAKE-1.0</verAplic><cStat>111</cStat><xMotivo>" +
           std::string(MotivoUm) + "</xMotivo><UF>MG</UF>" + Documento +
           "<dhCons>2023-03-09T14:05:00-03:00</dhCons><cUF>31</cUF><infCad><IE>0621234567890</IE>" + Documento +
           "<UF>MG</UF><cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>1</indCredCTe><xNome>" + Nome +
           "</xNome><xRegApur>SIMPLES NACIONAL</xRegApur><ender><xLgr> RUA DA BAHIA </xLgr><nro>1000</nro>"
           "<xCpl>LOJA 2</xCpl><xBairro>CENTRO</xBairro><cMun>3106200</cMun><xMun>BELO HORIZONTE</xMun>"
           "<CEP>01310100</CEP></ender></infCad></infCons></retConsCad></consultaCadastro4Result></soap:Body>"
           "</soap:Envelope>";
}

nlohmann::json RegraCadastro(const nlohmann::json& Regra) {
    // Works on a copy and overwrites any match in it, so callers give only the reply, such as a
    // body or a drip, and the rule applies to registry queries alone.
    nlohmann::json r = Regra;
    r["match"] = {{"path", "NfeConsultaCadastro"}};
    return r;
}

// Plays the companies window. The session hands it out as a plain QWidget, so it must also
// implement TJanelaEmpresas to be told the kind of record. Starting from "Antiga" shows whether
// that call was made.
class TEmpresasTeste : public QWidget, public TJanelaEmpresas {
public:
    void DefinirTipoCadastro(const std::string& Tipo) override { TipoCadastro = Tipo; }
    std::string TipoCadastro = "Antiga";
};

// The window over the fixture's data, with a main window holding the library lists and a companies window;
// its pages on two lookup peers (HTTPS with the test CA, and plain HTTP), its registry query through the NF-e
// component at the fake authority, which demands the test A1.
class ConsultaSintegra : public CadastrosTeste {
protected:
    ConsultaSintegra() : https_({.CertificadoServidor = "server.pem"}), seletores_(SeletoresProvisorios()) {
        for (const TBibliotecaEmpresa& b : BibliotecasEmpresa) {
            auto* lista = new QComboBox(&principal_);
            lista->setObjectName(b.Lista);
            for (int i = 0; i < 6; ++i) lista->addItem(QString::number(i));
            // Starts at 5, a value the window never picks in these tests (it sets 4, 3, 2, 4 and
            // 0), so an untouched list can be told from one that was set.
            lista->setCurrentIndex(5);
        }
        // Host and port only, without a scheme: choosing https or http for each state is the
        // window's work, and the two peers show which one it chose.
        const std::string seguro = "127.0.0.1:" + std::to_string(https_.Porta());
        const std::string simples = "127.0.0.1:" + std::to_string(http_.Porta());
        std::ofstream(configuracao_) << "[Enderecos]\nCCC=" << seguro << "\nSINTEGRA_PB=" << seguro
                                     << "\nSINTEGRA_SP=" << seguro << "\nSINTEGRA_AC=" << simples
                                     << "\nSINTEGRA_BA=" << simples << "\n";
        https_.DefinirRegras(
            nlohmann::json::array({PaginaHtml(PaginaCCC, PaginaSalva("CENTRALIZADO")),
                                   PaginaHtml("/sintegra", PaginaSalva("PB")), PaginaHtml("/Pages/", "SP")}));
        // The path "/" fits any address, so the states served over plain HTTP need no page of
        // their own.
        http_.DefinirRegras(nlohmann::json::array({PaginaHtml("/", "pagina")}));
        ConectarComponente();
        janela_ = std::make_unique<TFRMCONSSINt>(Sessao(), ConsultaDoComponente(), nullptr);
        janela_->show();
    }
    // This body runs before the members are destroyed, so a query still on its way, such as a
    // cancelled one, ends while the component it uses exists.
    ~ConsultaSintegra() override { executor_.AguardarTermino(); }

    TSessaoFiscal Sessao() {
        TSessaoFiscal sessao{
            principal_,
            modulo_,
            cte_,
            executor_,
            seletores_,
            configuracao_,
            [this](const std::string& Classe) -> QWidget* { return Classe == "TFRMEMPRESAS" ? &empresas_ : nullptr; }};
        sessao.NFe = &nfe_;
        return sessao;
    }
    // The query as the window's maker gives it: the session's NF-e component.
    TConsultaCadastro ConsultaDoComponente() {
        return [this](const std::string& UF, const std::string& Documento) {
            // The inner function copies UF and Documento, because it is made to run later, when
            // the references received here may no longer be valid.
            return TChamadaCadastro(
                [=, this] { return ConsultarCadastro(nfe_.WebServices().ConsultaCadastro(), UF, Documento); });
        };
    }
    // Gives the component what a query needs: the test certificate, the schemas, and a services
    // file that sends its addresses to the fake authority. Saving is turned off in both places,
    // and the test authority is trusted here as well as in the CT-e component, which serves the
    // pages.
    void ConectarComponente() {
        auto& c = nfe_.Configuracoes();
        c.Geral().SetSSLCryptLib(cryOpenSSL);
        c.Geral().SetSSLXmlSignLib(xsLibXml2);
        c.Geral().SetSSLHttpLib(httpWinHttp);
        c.Geral().Salvar = false;
        c.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
        c.Certificados().SetSenha(SenhaCertificadoTeste);
        // Only the component's own state. A query names its own, so a request for MG carries MG
        // although SP is set here.
        c.WebServices().SetUF("SP");
        c.WebServices().Ambiente = taHomologacao;
        c.WebServices().Salvar = false;
        c.WebServices().SetArquivosCA({CertificadoTeste("ca.pem")});
        c.Arquivos().SetPathSchemas(PastaSchemasNFe());
        c.Arquivos().SetIniServicos(GravarServicosNFeTeste(estacao_.Base(), autoridade_.Url("")));
        nfe_.SSL().ArquivosCA = {CertificadoTeste("ca.pem")};
        // The pages are trusted through the CT-e component's authorities, as the program's.
        cte_.Configuracoes().WebServices().SetArquivosCA({CertificadoTeste("ca.pem")});
    }

    // Types the state and the document and waits for the query to end.
    void Consultar(const std::string& UF, const std::string& Documento, const std::string& Motivo) {
        // Both prompts open inside the click, in this order and with an empty suggestion, so their
        // answers and the final message are queued first.
        prompter_.EsperarPergunta(Titulo, PerguntaUF, "", UF);
        prompter_.EsperarPergunta(Titulo, PerguntaDocumento, "", Documento);
        prompter_.EsperarMensagem(Motivo);
        janela_->BitBtn3Click();
        executor_.AguardarTermino();
    }
    void Responder(const std::string& Resposta) {
        autoridade_.DefinirRegras(nlohmann::json::array({RegraCadastro({{"body", Resposta}})}));
    }
    void Recusar() {
        // Code 259 is the authority's refusal for a CNPJ that is not registered, which the window
        // shows as MotivoNenhum.
        autoridade_.DefinirRegras(nlohmann::json::array({RegraDaAcao("consultaCadastro", {{"cStat", 259}})}));
    }
    // The centralized page shown, with Origem set as its button sets it.
    void MostrarCentralizado() {
        janela_->BitBtn4Click();
        // A failed ASSERT leaves only this helper, not the test that called it, so the steps after
        // the call would still run.
        ASSERT_TRUE(janela_->WebBrowser1->EsperarCarregamento(15000));
        ASSERT_TRUE(janela_->WebBrowser1->TemPagina());
    }
    void Incluir(const std::string& Modo) {
        // Set on every call, because the window empties Modo once a page has been handled.
        janela_->Modo = Modo;
        janela_->BitBtn2Click();
    }
    std::string Campo(const char* DataSet, const char* Coluna) {
        return modulo_.DataSet(DataSet).FieldByName(Coluna).AsString();
    }
    std::vector<int> Listas() {
        // The indices follow the order of BibliotecasEmpresa, so tests compare them by position.
        std::vector<int> indices;
        for (const TBibliotecaEmpresa& b : BibliotecasEmpresa)
            indices.push_back(principal_.findChild<QComboBox*>(b.Lista)->currentIndex());
        return indices;
    }

    // Declared in order of need: configuracao_ is built from estacao_, and janela_ comes last so
    // that it is destroyed before the peers, the component and the executor it works with.
    TEstacaoTeste estacao_;
    std::string configuracao_ = estacao_.Base() + "/talvi.ini";
    TFakeAuthority autoridade_;
    nfe::TROZuNFe nfe_;
    TPeerConsulta https_;
    TPeerConsulta http_;
    QWidget principal_;
    TEmpresasTeste empresas_;
    TSeletoresCte seletores_;
    TExecutorFiscal executor_;
    std::unique_ptr<TFRMCONSSINt> janela_;
};

TEST_F(ConsultaSintegra, TheWindowAsMadeAtStart) {
    EXPECT_EQ(janela_->size(), QSize(1020, 651));
    EXPECT_EQ(janela_->windowTitle(), "SINTEGRA");
    EXPECT_EQ(janela_->ComboBox1->currentText(), "MG");
    // The 26 states and the Federal District, with RO first and DF last.
    ASSERT_EQ(janela_->ComboBox1->count(), 27);
    EXPECT_EQ(janela_->ComboBox1->itemText(0), "RO");
    EXPECT_EQ(janela_->ComboBox1->itemText(26), "DF");
    EXPECT_TRUE(janela_->ComboBox1->isEditable());
    EXPECT_TRUE(modulo_.DataSet("tblibge").Active());
    EXPECT_FALSE(janela_->Memo1->isVisible());

    MostrarCentralizado();
    DeixarDesenhar();
    GravarImagem(janela_.get(), "TFRMCONSSINt");

    janela_->close();
    EXPECT_FALSE(janela_->isVisible());
}

TEST_F(ConsultaSintegra, StatePagesGoToTheirSchemeAndPath) {
    // Each case names the peer that must receive the request. PB and SP go to the HTTPS peer and
    // AC to the plain one, so comparing the full address checks scheme, port and path together.
    const struct {
        const char* uf;
        const TPeerConsulta* peer;
        const char* caminho;
    } casos[] = {
        {"PB", &https_, "/sintegra"},
        {"SP", &https_, "/Pages/Cadastro/Consultas/ConsultaPublica/ConsultaPublica.aspx"},
        {"AC", &http_, "/sefazonline/servlet/hpfsincon"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        janela_->ComboBox1->setCurrentText(c.uf);
        janela_->BitBtn1Click();
        ASSERT_TRUE(janela_->WebBrowser1->EsperarCarregamento(15000));
        EXPECT_EQ(janela_->WebBrowser1->EnderecoAtual(), c.peer->Url(c.caminho));
        EXPECT_EQ(RequisicoesEm(*c.peer, c.caminho).size(), 1u);
        EXPECT_EQ(janela_->Origem, "SINTEGRA");
        EXPECT_EQ(janela_->UFPagina, c.uf);
    }

    // Bahia shows this notice before its page, so the answer must be queued ahead of the click.
    prompter_.EsperarMensagem(
        "Atenção: Devido a erros de script no site da Bahia deve-se digitar o cnpj em algum editor de texto ou na "
        "barra iniciar/executar copiar e depois colar dentro do campo cnpj");
    janela_->ComboBox1->setCurrentText("BA");
    janela_->BitBtn1Click();
    ASSERT_TRUE(janela_->WebBrowser1->EsperarCarregamento(15000));
    EXPECT_EQ(janela_->WebBrowser1->EnderecoAtual(), http_.Url("/Sintegra/sintegra.asp?estado=BA"));

    // The state box is editable, so a state that does not exist can be typed. The window records
    // it in UFPagina but must stay on its page and send nothing, which the request count over both
    // peers shows.
    const std::string antes = janela_->WebBrowser1->EnderecoAtual();
    const size_t pedidos = https_.Requisicoes().size() + http_.Requisicoes().size();
    janela_->ComboBox1->setCurrentText("XX");
    janela_->BitBtn1Click();
    EXPECT_EQ(janela_->WebBrowser1->EnderecoAtual(), antes);
    EXPECT_EQ(https_.Requisicoes().size() + http_.Requisicoes().size(), pedidos);
    EXPECT_EQ(janela_->UFPagina, "XX");
}

TEST_F(ConsultaSintegra, TheCentralizedPageAndItsLink) {
    MostrarCentralizado();
    EXPECT_EQ(janela_->WebBrowser1->EnderecoAtual(), https_.Url(PaginaCCC));
    EXPECT_EQ(janela_->Origem, "CENTRALIZADO");

    std::vector<std::string> abertos;
    // Replaces the system browser with a recorder for the length of the click. It refers to the
    // local list, so it is taken out again before that list goes out of scope.
    DefinirAbridorEndereco([&](const std::string& Url) { abertos.push_back(Url); });
    janela_->findChild<QLabel*>("Label4")->linkActivated("#");
    DefinirAbridorEndereco({});
    EXPECT_EQ(abertos, std::vector<std::string>{https_.Url(PaginaCCC)});
    // Still the one request made by showing the page: the link hands the address to the system
    // browser and does not load it in the window again.
    EXPECT_EQ(RequisicoesEm(https_, PaginaCCC).size(), 1u);
}

TEST_F(ConsultaSintegra, TheCentralizedPageIsReadIntoANewClient) {
    MostrarCentralizado();
    modulo_.DataSet("tblclientes").Open();
    const int antes = modulo_.DataSet("tblclientes").RecordCount();
    // The saved page shows the CNPJ and the CEP with their masks and the table takes digits only,
    // so 18.555.666/0001-71 is stored as 18555666000171.
    Incluir("CLIENTES");

    TDataSet& c = modulo_.DataSet("tblclientes");
    EXPECT_EQ(c.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Campo("tblclientes", "CNPJ"), CnpjCentralizadoGuardado);
    EXPECT_EQ(Campo("tblclientes", "Nome"), "MINAS TRANSPORTES LTDA");
    EXPECT_EQ(Campo("tblclientes", "Cep"), "30130001");
    EXPECT_EQ(Campo("tblclientes", "Area"), "3106200");
    EXPECT_EQ(Campo("tblclientes", "CDFISCAL"), "31");
    EXPECT_EQ(Campo("tblclientes", "ESPACO"), "SN");
    EXPECT_EQ(janela_->Modo, "");
    EXPECT_EQ(janela_->Origem, "");
    EXPECT_FALSE(janela_->isVisible());
    // The window left the row in insert state; posting it here proves that the filled row is
    // accepted and adds exactly one client.
    c.Post();
    EXPECT_EQ(c.RecordCount(), antes + 1);

    // Modo was emptied: pressing again saves nothing.
    janela_->show();
    // Origem was emptied too, so although the window comes back with the same page, the answer is
    // that no document was read.
    prompter_.EsperarMensagem(TFRMCONSSINt::TextoSemDocumento);
    janela_->BitBtn2Click();
    EXPECT_EQ(c.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(c.RecordCount(), antes + 1);
}

TEST_F(ConsultaSintegra, APageWithoutADocumentSavesNothing) {
    // The rules are replaced before the button loads the page, so the window sees a page without
    // any document label.
    https_.DefinirRegras(nlohmann::json::array({PaginaHtml(PaginaCCC, "<pre>Consulta\nNada encontrado</pre>")}));
    MostrarCentralizado();
    modulo_.DataSet("tblclientes").Open();
    prompter_.EsperarMensagem(TFRMCONSSINt::TextoSemDocumento);
    Incluir("CLIENTES");
    EXPECT_EQ(modulo_.DataSet("tblclientes").State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(janela_->isVisible());
}

// A page is outside text: a document whose check digits fail is shown, and nothing is stored.
TEST_F(ConsultaSintegra, APageWithAFailingDocumentSavesNothing) {
    // The right ending is 71. Over 185556660001 the weighted sum is 235, which leaves 4 when
    // divided by 11 and gives 11 - 4 = 7; with that digit the second sum is 252, which leaves 10
    // and gives 1. The ending 02 therefore fails, while the rest of the page stays good.
    https_.DefinirRegras(nlohmann::json::array(
        {PaginaHtml(PaginaCCC, StringReplace(PaginaSalva("CENTRALIZADO"), CnpjCentralizado, "18.555.666/0001-02"))}));
    MostrarCentralizado();
    TDataSet& c = modulo_.DataSet("tblclientes");
    c.Open();
    const int antes = c.RecordCount();
    prompter_.EsperarMensagem(
        "O CNPJ lido da página (18.555.666/0001-02) não confere: CNPJ inválido. Nada foi gravado.");
    Incluir("CLIENTES");
    EXPECT_EQ(c.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(c.RecordCount(), antes);
    EXPECT_TRUE(janela_->isVisible());
}

TEST_F(ConsultaSintegra, AModeNamingNoTableSavesNothing) {
    MostrarCentralizado();
    modulo_.DataSet("tblclientes").Open();
    Incluir("FORNECEDORES");
    EXPECT_EQ(modulo_.DataSet("tblclientes").State(), TDataSetState::dsBrowse);
    // The page is read before the mode is looked at, so the record holds the CNPJ with its mask
    // even though no table takes it. Modo is emptied, but the window stays open.
    EXPECT_EQ(janela_->Registro.CNPJLido, CnpjCentralizado);
    EXPECT_EQ(janela_->Modo, "");
    EXPECT_TRUE(janela_->isVisible());
}

TEST_F(ConsultaSintegra, CarriersFromAPage) {
    // Stored with its mask, while the window writes digits only, so finding this carrier needs a
    // comparison that does not depend on the mask.
    Banco().Executar(std::string("INSERT INTO transp (CNPJ, Nome) VALUES ('") + CnpjCentralizado + "', 'ANTIGO')");
    TDataSet& t = modulo_.DataSet("qtransp");
    t.Open();
    for (const bool conhecido : {true, false}) {
        SCOPED_TRACE(conhecido);
        if (!conhecido) Banco().Executar(std::string("DELETE FROM transp WHERE CNPJ = '") + CnpjCentralizado + "'");
        // The row was changed by direct SQL, which an open dataset does not see, so it is reopened
        // to load the table as it now stands.
        t.Close();
        t.Open();
        // Starts on another carrier, so an edit that simply took the current row would overwrite
        // SUL CARGAS. The check at the end of the pass confirms that this row kept its name.
        ASSERT_TRUE(t.Locate("Nome", {"SUL CARGAS"}));
        MostrarCentralizado();
        prompter_.EsperarMensagem(conhecido ? "transporte ja existe no cadastro" : "Novo transporte cadastrado");
        Incluir("TRANSPORTADORAS");
        // A known carrier is edited in place and an unknown one gets a new row. In both cases the
        // page's data goes in, so the old name ANTIGO gives way and the CNPJ loses its mask.
        EXPECT_EQ(t.State(), conhecido ? TDataSetState::dsEdit : TDataSetState::dsInsert);
        EXPECT_EQ(Campo("qtransp", "CNPJ"), CnpjCentralizadoGuardado);
        EXPECT_EQ(Campo("qtransp", "Nome"), "MINAS TRANSPORTES LTDA");
        EXPECT_EQ(Campo("qtransp", "CodEmp"), "3106200");
        EXPECT_EQ(Campo("qtransp", "Cep"), "30130001");
        t.Cancel();
        EXPECT_EQ(ValorNoBanco("SELECT Nome FROM transp WHERE CNPJ = '66.777.888/0001-81'"), "SUL CARGAS");
    }
}

TEST_F(ConsultaSintegra, CompaniesFromAPage) {
    TDataSet& e = modulo_.DataSet(DataSetCadastroEmpresas);
    // Expected in the order SSLLib, CryptLib, HttpLib, XmlSignLib, ssltype. The same values must
    // appear in the new row's columns and as the positions of the main window's lists.
    const std::vector<int> bibliotecas{4, 3, 2, 4, 0};

    MostrarCentralizado();
    Incluir("MATRIZ");
    ASSERT_EQ(e.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "CodEmp"), "1");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Nome"), "MINAS TRANSPORTES LTDA");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Codest"), "31");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Codcidade"), "3106200");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "TipoCadastro"), "SN");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Permitir"), "Negar");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Contabilidade"), "0");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Cnae"), "NORMAL");
    EXPECT_EQ((std::vector<std::string>{
                  Campo(DataSetCadastroEmpresas, "SSLLib"), Campo(DataSetCadastroEmpresas, "CryptLib"),
                  Campo(DataSetCadastroEmpresas, "HttpLib"), Campo(DataSetCadastroEmpresas, "XmlSignLib"),
                  Campo(DataSetCadastroEmpresas, "ssltype")}),
              (std::vector<std::string>{"4", "3", "2", "4", "0"}));
    // The companies window is told only when a new row is started; the second half shows that a
    // known company leaves this text alone.
    EXPECT_EQ(empresas_.TipoCadastro, "Nova");
    EXPECT_EQ(Listas(), bibliotecas);
    e.Post();

    // Known: only the library columns change.
    modulo_.zconection_talviemp.Executar("UPDATE empresa SET Nome = 'ANTIGA', SSLLib = '1', ssltype = '5'");
    // Reopened so that the dataset holds the values just written by SQL, and not those it posted
    // earlier.
    e.Close();
    e.Open();
    empresas_.TipoCadastro = "Antiga";
    MostrarCentralizado();
    Incluir("MATRIZ");
    ASSERT_EQ(e.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Nome"), "ANTIGA");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "SSLLib"), "4");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "ssltype"), "0");
    EXPECT_EQ(empresas_.TipoCadastro, "Antiga");
    EXPECT_EQ(e.RecordCount(), 1);
}

TEST_F(ConsultaSintegra, TheQueryRequestFollowsTheTypedDocument) {
    // The number of digits decides the element: 11 go as a CPF, and 12, 13 or 14 as a CNPJ of 14
    // places. So 123456789012 becomes 00123456789012. The state is sent in capitals, however it
    // was typed.
    const struct {
        const char* uf;
        const char* documento;
        const char* esperado;  // the end of the request's infCons
    } casos[] = {
        {"mg", "123.456.789-01", "<UF>MG</UF><CPF>12345678901</CPF>"},
        {"sp", "123456789012", "<UF>SP</UF><CNPJ>00123456789012</CNPJ>"},  // the message zero-fills it
        {"sp", "1234567890123", "<UF>SP</UF><CNPJ>01234567890123</CNPJ>"},
        {"sp", "12.345.678/0001-95", "<UF>SP</UF><CNPJ>12345678000195</CNPJ>"},
    };
    // The refusal keeps every case short: the request goes out in full, but no record comes back
    // to be saved.
    Recusar();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        const size_t antes = autoridade_.Requisicoes().size();
        Consultar(c.uf, c.documento, MotivoNenhum);
        const auto pedidos = autoridade_.Requisicoes();
        ASSERT_EQ(pedidos.size(), antes + 1);
        // The text searched for runs up to the closing infCons, so it also proves that nothing
        // follows the document in the request.
        EXPECT_NE(pedidos.back().CorpoBytes.find(std::string("<xServ>CONS-CAD</xServ>") + c.esperado + "</infCons>"),
                  std::string::npos)
            << pedidos.back().Corpo;
    }

    // Cancel at either prompt: nothing sent, nothing changed.
    for (const bool naSegunda : {false, true}) {
        // An answer of nullopt stands for Cancel. The first pass cancels at the state, so no
        // second prompt is expected; the second gives SP and cancels at the document.
        prompter_.EsperarPergunta(Titulo, PerguntaUF, "", naSegunda ? std::optional<std::string>("SP") : std::nullopt);
        if (naSegunda) prompter_.EsperarPergunta(Titulo, PerguntaDocumento, "", std::nullopt);
        janela_->BitBtn3Click();
        EXPECT_FALSE(executor_.Ocupado());
    }
    // One request for each case above, so neither cancelled prompt reached the authority.
    EXPECT_EQ(autoridade_.Requisicoes().size(), std::size(casos));
}

TEST_F(ConsultaSintegra, AQueryFillsANewClientAndShowsTheReply) {
    Responder(RespostaCadastro("<CNPJ>12345678000195</CNPJ>", NomeLongo));
    TDataSet& c = modulo_.DataSet("tblclientes");
    c.Open();
    janela_->Modo = "CLIENTES";
    prompter_.EsperarPergunta(Titulo, PerguntaUF, "", "mg");
    prompter_.EsperarPergunta(Titulo, PerguntaDocumento, "", "12.345.678/0001-95");
    prompter_.EsperarMensagem(MotivoUm);
    // No wait follows this click, as the click itself returns only when the query has ended; the
    // file and the row can be read at once.
    janela_->BitBtn3Click();

    const std::string arquivo = estacao_.Programa() + "/temp.xml";
    QFile temp(QString::fromStdString(arquivo));
    ASSERT_TRUE(temp.open(QIODevice::ReadOnly));
    const std::string gravado = temp.readAll().toStdString();
    // The fake reply carries no XML declaration, so its presence shows that the file is a document
    // of its own and not a plain copy of what was received.
    EXPECT_EQ(gravado.rfind("<?xml", 0), 0u);
    EXPECT_NE(gravado.find("<xCpl>LOJA 2</xCpl>"), std::string::npos);
    ASSERT_TRUE(janela_->WebBrowser1->EsperarCarregamento(15000));
    // The reply is shown from the file on disk, hence a local file address and not one of the
    // peers'.
    EXPECT_EQ(janela_->WebBrowser1->EnderecoAtual(),
              QUrl::fromLocalFile(QString::fromStdString(arquivo)).toString().toStdString());

    EXPECT_EQ(c.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Campo("tblclientes", "Cliente"), "1");
    EXPECT_EQ(Campo("tblclientes", "CNPJ"), "12345678000195");
    EXPECT_EQ(Campo("tblclientes", "Endereco"), "RUA DA BAHIA");
    // The district takes the address complement after it: xBairro "CENTRO" and xCpl "LOJA 2"
    // become one text, as the registry message has them apart.
    EXPECT_EQ(Campo("tblclientes", "Bairro"), "CENTRO LOJA 2");
    EXPECT_EQ(Campo("tblclientes", "Cep"), "01310100");
    EXPECT_EQ(Campo("tblclientes", "UF_IBGE"), "31");
    EXPECT_EQ(Campo("tblclientes", "CDFISCAL"), "31");
    EXPECT_EQ(Campo("tblclientes", "Area"), "3106200");
    EXPECT_EQ(Campo("tblclientes", "COD_CIDADE_IBGE"), "3106200");
    EXPECT_EQ(Campo("tblclientes", "ESPACO"), "SIMPLES NACIONAL");
    EXPECT_FALSE(janela_->isVisible());

    // The clients window's save stores the name, cut to its column when longer than the documents allow.
    QWidget principal;
    // The clients window works on the same data module, so its save button posts the row that the
    // query left in insert state. Its parent is the local widget, which deletes it at the end of
    // the test.
    auto* clientes = new TFRMclientes(modulo_, cte_, configuracao_, &principal);
    clientes->findChild<QPushButton*>("btnGravar")->click();
    // NomeLongo is shorter than 60 characters, so it is expected whole; left counts characters,
    // not the bytes of their UTF-8 form.
    EXPECT_EQ(ValorNoBanco("SELECT Nome FROM clientes WHERE CNPJ = '12345678000195'"),
              QString::fromStdString(NomeLongo).left(60).toStdString());
}

// The window as the program makes it queries with the certificate the settings tab holds at that moment (a PFX
// file with its password, or one imported into the store, by its serial number), the session's NF-e component
// holding none before, as on a fresh start.
TEST_F(ConsultaSintegra, AQueryTakesTheSettingsCertificate) {
    // Adicionar returns the identifier by which the settings later name the imported certificate,
    // in place of a file and a password.
    const std::string importado =
        TPastaCertificados().Adicionar(LerArquivoBytes(CertificadoTeste("a1.pfx")), SenhaCertificadoTeste);
    const struct {
        const char* Caso;
        TAjustesFiscaisJanela Ajustes;
    } casos[] = {
        {"PFX", {.ArquivoPFX = CertificadoTeste("a1.pfx"), .Senha = SenhaCertificadoTeste}},
        {"importado", {.NumeroSerie = importado}},
    };
    // Registers the window makers, so CriarJanela below builds the window as the program does,
    // with the program's own query and not the one the fixture passes.
    RegistrarJanelasCadastros();
    TAjustesFiscaisJanela ajustes;
    LigarSessaoJanela(principal_, [&] {
        TSessaoFiscal sessao = Sessao();
        // Returns the local settings as they stand when asked, so each pass changes the
        // certificate by assigning ajustes, without tying the session again.
        sessao.AjustesFiscais = [&] { return ajustes; };
        return sessao;
    });
    TDataSet& clientes = modulo_.DataSet("tblclientes");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // Clears the file and the password and unloads the certificate in use, so the one from the
        // fixture or from the previous pass cannot answer in place of the settings.
        nfe_.Configuracoes().Certificados().SetArquivoPFX("");
        nfe_.Configuracoes().Certificados().SetSenha("");
        nfe_.SSL().DescarregarCertificado();
        ajustes = c.Ajustes;
        ajustes.ArquivosCA = {CertificadoTeste("ca.pem")};
        auto* janela = dynamic_cast<TFRMCONSSINt*>(CriarJanela("TFRMCONSSINt", "SINTEGRA", &principal_));
        ASSERT_NE(janela, nullptr);
        janela->show();
        // The case's label is sent as the taxpayer's name, so the name found in the row shows that
        // it came from this pass's reply.
        Responder(RespostaCadastro("<CNPJ>12345678000195</CNPJ>", c.Caso));
        clientes.Open();
        janela->Modo = "CLIENTES";
        prompter_.EsperarPergunta(Titulo, PerguntaUF, "", "MG");
        prompter_.EsperarPergunta(Titulo, PerguntaDocumento, "", "12345678000195");
        prompter_.EsperarMensagem(MotivoUm);
        ClicarComMouse(janela->findChild<QPushButton*>("BitBtn3"));
        executor_.AguardarTermino();
        EXPECT_EQ(Campo("tblclientes", "Nome"), c.Caso);
        // The row is left unposted by the save, so it is dropped before the next pass starts one
        // of its own.
        if (clientes.Editando()) clientes.Cancel();
        // The window belongs to principal_, which would keep it alive for the whole fixture, so it
        // is deleted here and each pass works with one window.
        delete janela;
    }
}

TEST_F(ConsultaSintegra, ATaxpayerNotRegisteredChangesNothing) {
    Recusar();
    MostrarCentralizado();
    TDataSet& c = modulo_.DataSet("tblclientes");
    c.Open();
    janela_->Modo = "CLIENTES";
    Consultar("SP", "12345678000195", MotivoNenhum);
    // A refusal ends before anything is saved: no row is started, and the page, its Origem and the
    // caller's Modo all stay, so the window can be used again as it was.
    EXPECT_EQ(c.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(janela_->Origem, "CENTRALIZADO");
    EXPECT_EQ(janela_->Modo, "CLIENTES");
    EXPECT_TRUE(janela_->isVisible());
}

TEST_F(ConsultaSintegra, AQueryStartsTheRecordAnewAndTakesACpf) {
    // A PB page with a telephone is read first, for no caller.
    janela_->ComboBox1->setCurrentText("PB");
    janela_->BitBtn1Click();
    ASSERT_TRUE(janela_->WebBrowser1->EsperarCarregamento(15000));
    // With Modo empty the button reads the page into the record but stores it nowhere, leaving a
    // telephone behind for the query to clear.
    janela_->BitBtn2Click();
    ASSERT_EQ(janela_->Registro.Fone, "83 3222-1000");

    Responder(RespostaCadastro("<CPF>12345678901</CPF>", "JOSE DA SILVA"));
    modulo_.DataSet("tblclientes").Open();
    janela_->Modo = "CLIENTES";
    Consultar("MG", "123.456.789-01", MotivoUm);
    EXPECT_EQ(Campo("tblclientes", "CNPJ"), "12345678901");
    // The registry reply has no telephone or fax, so empty fields prove that the record was
    // cleared and that the PB page's number did not carry over.
    EXPECT_EQ(Campo("tblclientes", "Telefone"), "");
    EXPECT_EQ(Campo("tblclientes", "FAX"), "");
}

TEST_F(ConsultaSintegra, ANewCompanyFromAQueryIsNumberedAfterTheHighest) {
    // The highest number is neither the last inserted nor the row count: with 5 and 2 present the
    // next must be 6, while counting the rows, or adding one to the last, would give 3.
    modulo_.zconection_talviemp.Executar("INSERT INTO empresa (CodEmp, Nome) VALUES (5, 'CINCO'), (2, 'DOIS')");
    TDataSet& e = modulo_.DataSet(DataSetCadastroEmpresas);
    e.Close();
    e.Open();
    Responder(RespostaCadastro("<CNPJ>12345678000195</CNPJ>", "MATRIZ NOVA LTDA"));
    janela_->Modo = "MATRIZ";
    Consultar("MG", "12345678000195", MotivoUm);
    ASSERT_EQ(e.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "CodEmp"), "6");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Codigo1"), "6");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "FILIAL1"), "0");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Telefone"), "");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Nome"), "MATRIZ NOVA LTDA");
    // Unlike a page, a query leaves the library columns empty and does not tell the companies
    // window that the record is new.
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "SSLLib"), "");
    EXPECT_EQ(empresas_.TipoCadastro, "Antiga");
    for (const char* coluna : {"Permitir", "Contabilidade"}) e.FieldByName(coluna).SetAsString("0");  // its window's
    e.Post();

    // Known: the row of that CNPJ is edited with the data read, as the main company.
    modulo_.zconection_talviemp.Executar("UPDATE empresa SET FILIAL1 = 1 WHERE CodEmp = 6");
    e.Close();
    e.Open();
    Responder(RespostaCadastro("<CNPJ>12345678000195</CNPJ>", "MATRIZ RENOMEADA LTDA"));
    janela_->Modo = "MATRIZ";
    Consultar("MG", "12345678000195", MotivoUm);
    ASSERT_EQ(e.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "CodEmp"), "6");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "FILIAL1"), "0");
    EXPECT_EQ(Campo(DataSetCadastroEmpresas, "Nome"), "MATRIZ RENOMEADA LTDA");
    // The two companies inserted at the start and the one posted above; the second query added
    // none.
    EXPECT_EQ(e.RecordCount(), 3);
}

// The PB page reads " 66.777.888/0001-81", the fixture's carrier SUL CARGAS.
TEST_F(ConsultaSintegra, APageDocumentAfterABlankFindsTheKnownCarrier) {
    TDataSet& t = modulo_.DataSet("qtransp");
    t.Open();
    janela_->ComboBox1->setCurrentText("PB");
    janela_->BitBtn1Click();
    ASSERT_TRUE(janela_->WebBrowser1->EsperarCarregamento(15000));
    prompter_.EsperarMensagem("transporte ja existe no cadastro");
    Incluir("TRANSPORTADORAS");
    // The record keeps the text as read, with its leading blank, while the search and the stored
    // value use the digits alone. Without that, the blank would make a known carrier look new.
    EXPECT_EQ(janela_->Registro.CNPJLido, " 66.777.888/0001-81");
    EXPECT_EQ(t.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Campo("qtransp", "CNPJ"), "66777888000181");
}

}  // namespace

// A registry that drips its reply: the query runs behind a progress line while the window's events keep running;
// "Cancelar" returns at once, saving and showing nothing.
TEST_F(ConsultaSintegra, ACancelledQueryReturnsAtOnceAndSavesNothing) {
    // The drip sends the reply slowly, so the query is certain to be still running when it is
    // cancelled.
    autoridade_.DefinirRegras(nlohmann::json::array(
        {RegraCadastro({{"body", RespostaCadastro("<CNPJ>12345678000195</CNPJ>", NomeLongo)}, {"drip", 1.0}})}));
    TDataSet& c = modulo_.DataSet("tblclientes");
    c.Open();
    janela_->Modo = "CLIENTES";
    prompter_.EsperarPergunta(Titulo, PerguntaUF, "", "mg");
    prompter_.EsperarPergunta(Titulo, PerguntaDocumento, "", "12.345.678/0001-95");
    // The second argument holds the cancel back until the authority has the request, so a query in
    // progress is cancelled and not one still to be sent. The third starts it, and the click
    // returns once the cancel is done.
    const TConsultaCancelada consulta = CancelarConsultaEmAndamento(
        janela_.get(), [&] { return !autoridade_.Requisicoes().empty(); }, [&] { janela_->BitBtn3Click(); });
    EXPECT_EQ(consulta.Texto, "Consultando o cadastro de 12345678000195 na UF MG...");
    EXPECT_GE(consulta.Batidas, BatidasAntesDoCancelamento);
    EXPECT_LT(consulta.Segundos, 2.0);  // against a reply that would take many minutes
    EXPECT_FALSE(consulta.ProgressoFicou);
    EXPECT_EQ(c.State(), TDataSetState::dsBrowse);
    // Modo is kept, as after a refusal, so the same caller can ask again; the single request shows
    // that the window did not retry by itself.
    EXPECT_EQ(janela_->Modo, "CLIENTES");
    EXPECT_EQ(autoridade_.Requisicoes().size(), 1u);
}
