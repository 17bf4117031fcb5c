/*
 * Drives the company lookup window against a local peer that serves a request form and result
 * pages. The fixture writes the peer's address to an ini file, and Mostrar makes a new window and
 * waits for its first page. Tests then fill and submit the form, read labelled values into the
 * edits, or save a page into a client or carrier row that the test has put in insert state. The
 * rest cover pop-ups, dead addresses, certificate trust and script dialogs.
 */
#include <fstream>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CadastrosFixture.h"
#include "NavegadorFixture.h"
#include "TestCertificates.h"
#include "app/registries/NavegadorEmbutido.h"
#include "app/registries/consclireceita.h"

namespace {

constexpr const char* Solicitacao = "/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp";

// Three named inputs: the fill changes only cnpj, while origem and submit1 must reach the peer
// with the values given here.
const std::string FormularioCnpj =
    "<form action=\"/resultado\" method=\"post\"><input name=\"cnpj\" value=\"\">"
    "<input type=\"hidden\" name=\"origem\" value=\"balcao\">"
    "<input type=\"submit\" name=\"submit1\" value=\"Consultar\"></form>";

// A result page: the label lines and value lines as the registry shows them.
std::string Resultado(const std::string& Linhas) { return "<pre>" + Linhas + "</pre>"; }

// Each label stands on its own line with its value on the next, which is the layout the window
// reads. Only the CNPJ and the city vary, so a page can name a known carrier or a city without a
// code.
std::string Empresa(const std::string& Cnpj, const std::string& Cidade) {
    return Resultado("NÚMERO DE INSCRIÇÃO\n" + Cnpj +
                     "\nNOME EMPRESARIAL\nEMPRESA TESTE LTDA\nLOGRADOURO\nRUA DA BAHIA\nNÚMERO\n1000\n"
                     "COMPLEMENTO\nSALA 2\nCEP\n30.130-000\nBAIRRO/DISTRITO\nCENTRO\nMUNICÍPIO\n" +
                     Cidade + "\nUF\nMG");
}

// The window over the fixture's data, its pages on the lookup peer (ReceitaCNPJ and RJ), trusting the test CA.
class ConsultaReceita : public CadastrosTeste {
protected:
    explicit ConsultaReceita(TPeerConsulta::Opcoes Opcoes = {}) : peer_(Opcoes) {
        peer_.DefinirRegras(nlohmann::json::array({
            PaginaHtml(Solicitacao, FormularioCnpj),
            PaginaHtml("/resultado", Resultado("consultado")),
            PaginaHtml("/mg", Empresa("12.345.678/0001-95", "BELO HORIZONTE")),
            PaginaHtml("/semibge", Empresa("12.345.678/0001-95", "CIDADE NOVA")),
            PaginaHtml("/existente", Empresa("55.666.777/0001-81", "BELO HORIZONTE")),
            PaginaHtml("/projeto", Resultado("RJ")),
        }));
        // The peer's port is known only once it runs, so the ini is written here. The temporary
        // stream closes at the end of the statement, which completes the file before a window
        // reads it.
        std::ofstream(configuracao_) << "[Enderecos]\nReceitaCNPJ=" << peer_.Url() << "\nRJ=" << peer_.Url() << "\n";
    }
    void Mostrar() {
        // Replaces the window of an earlier call, so the memo and the mode start afresh. The
        // authorities are passed as a function over autoridades_, so a test sets that member
        // before calling this. The result of the wait is not checked, because the first page is
        // meant to fail in the untrusted HTTPS case.
        janela_ = std::make_unique<Tfrmconsclireceita>(
            modulo_, configuracao_, [this] { return autoridades_; }, nullptr);
        janela_->show();
        janela_->WebBrowser1->EsperarCarregamento(15000);
    }
    TNavegadorEmbutido& Navegador() { return *janela_->WebBrowser1; }
    std::string Edit(const char* Nome) { return janela_->findChild<QLineEdit*>(Nome)->text().toStdString(); }
    QStringList Memo() { return janela_->findChild<QPlainTextEdit*>("Memo_Dados")->toPlainText().split('\n'); }

    // The order matters: configuracao_ is built from estacao_, and janela_ comes last so that it
    // is destroyed while the peer and the authorities it uses still exist.
    TEstacaoTeste estacao_;
    std::string configuracao_ = estacao_.Base() + "/talvi.ini";
    std::vector<std::string> autoridades_;
    TPeerConsulta peer_;
    std::unique_ptr<Tfrmconsclireceita> janela_;
};

class ConsultaReceitaHttps : public ConsultaReceita {
protected:
    ConsultaReceitaHttps() : ConsultaReceita({.CertificadoServidor = "server.pem"}) {}
};

TEST_F(ConsultaReceita, ShowingOpensTheRequestPageAndTheFillSubmitsTheDigits) {
    Mostrar();
    EXPECT_TRUE(janela_->isMaximized());
    ASSERT_TRUE(Navegador().TemPagina());
    EXPECT_EQ(Memo(), QStringList{QString::fromStdString(peer_.Url(Solicitacao))});
    DeixarDesenhar();
    GravarImagem(janela_.get(), "consclireceita");

    janela_->findChild<QLineEdit*>("Edit_CNPJ")->setText("12.345.678/0001-95");
    janela_->findChild<QPushButton*>("Button_IncluirCNPJ")->click();
    // The memo lists the fields with cnpj still empty, although the body posted below carries the
    // digits of the typed CNPJ without its mask.
    const QStringList memo = Memo();
    const qsizetype inicio = memo.indexOf("cnpj >> ");
    ASSERT_GE(inicio, 0) << memo.join('|').toStdString();
    EXPECT_EQ(memo.mid(inicio), (QStringList{"cnpj >> ", "origem >> balcao", "submit1 >> Consultar"}));
    ASSERT_TRUE(EsperarAte([this] { return !RequisicoesEm(peer_, "/resultado").empty(); }));
    const auto envio = RequisicoesEm(peer_, "/resultado").front();
    EXPECT_EQ(envio.Metodo, "POST");
    EXPECT_EQ(envio.Corpo, "cnpj=12345678000195&origem=balcao&submit1=Consultar");
}

TEST_F(ConsultaReceita, AClientWithTheseDigitsStopsTheFill) {
    // One client row serves both passes. Each pass puts the masked number in one column and
    // empties it again, so the match can come only from the column under test.
    Banco().Executar("INSERT INTO clientes (CNPJ, Nome) VALUES ('', 'SEM CNPJ')");
    for (const char* cpfOuCnpj : {"CNPJ", "CPF"}) {
        SCOPED_TRACE(cpfOuCnpj);
        Banco().Executar(std::string("UPDATE clientes SET ") + cpfOuCnpj +
                         " = '12.345.678/0001-95' WHERE Nome = 'SEM CNPJ'");
        Mostrar();
        janela_->findChild<QLineEdit*>("Edit_CNPJ")->setText("12345678000195");
        prompter_.EsperarMensagem("cliente ja cadastrado");
        janela_->Button_IncluirCNPJClick();
        // The one line is the page address written on opening; the fields are not listed when the
        // fill stops.
        EXPECT_EQ(Memo().size(), 1);
        Banco().Executar(std::string("UPDATE clientes SET ") + cpfOuCnpj + " = '' WHERE Nome = 'SEM CNPJ'");
    }
    EXPECT_TRUE(RequisicoesEm(peer_, "/resultado").empty());
}

// An alphanumeric CNPJ is compared and submitted whole: another company whose CNPJ has the same digits does not
// stop the fill, while the same CNPJ, typed with its mask and small letters, does.
TEST_F(ConsultaReceita, AnAlphanumericCnpjIsComparedAndSubmittedWhole) {
    // Reduced to digits, this CNPJ and the typed 12ABC34501DE35 both give 123450135, so comparing
    // digits alone would wrongly stop the fill.
    Banco().Executar("INSERT INTO clientes (CNPJ, Nome) VALUES ('12AAA34501FA35', 'OUTRA')");
    Mostrar();
    janela_->findChild<QLineEdit*>("Edit_CNPJ")->setText("12.abc.345/01de-35");
    janela_->Button_IncluirCNPJClick();
    ASSERT_TRUE(EsperarAte([this] { return !RequisicoesEm(peer_, "/resultado").empty(); }));
    EXPECT_EQ(RequisicoesEm(peer_, "/resultado").front().Corpo, "cnpj=12ABC34501DE35&origem=balcao&submit1=Consultar");

    Banco().Executar("UPDATE clientes SET CNPJ = '12ABC34501DE35' WHERE Nome = 'OUTRA'");
    Mostrar();
    janela_->findChild<QLineEdit*>("Edit_CNPJ")->setText("12.abc.345/01de-35");
    prompter_.EsperarMensagem("cliente ja cadastrado");
    janela_->Button_IncluirCNPJClick();
    EXPECT_EQ(Memo().size(), 1);
}

TEST_F(ConsultaReceita, ReadingTakesTheLineUnderAnExactLabel) {
    // The label is matched without the blanks around it but with its case, a label on the last
    // line has no value, and of two equal labels the later one wins: "UF, SP, UF, MG" gives MG.
    const struct {
        const char* pagina;
        const char* uf;
    } casos[] = {
        {"UF\nMG", "MG"}, {"  UF  \nMG\nCEP\n1", "MG"}, {"uf\nMG", ""}, {"MG\nUF", ""}, {"UF\nSP\nUF\nMG", "MG"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        const std::string caminho = "/leitura" + std::to_string(n++);
        auto regras =
            nlohmann::json::array({PaginaHtml(caminho, Resultado(c.pagina)), PaginaHtml("/projeto", Resultado("RJ"))});
        peer_.DefinirRegras(regras);
        Mostrar();
        ASSERT_TRUE(Abrir(Navegador(), peer_.Url(caminho)));
        janela_->Button_DadosClick();
        EXPECT_EQ(Edit("Edit_UF"), c.uf);
        EXPECT_TRUE(Memo().contains(QString::fromUtf8(c.pagina).split('\n').last()));
        // Reading the page also sends the browser on to the RJ address, so this second load must
        // end before the address is compared.
        ASSERT_TRUE(Navegador().EsperarCarregamento(15000));
        EXPECT_EQ(Navegador().EnderecoAtual(), peer_.Url("/projetoCISC/comprovante_insc.jsp?pagina=0"));
    }
}

TEST_F(ConsultaReceita, SavingFillsTheRowByModeAndLeavesItUnposted) {
    // The mode chooses the fields to fill. In /mg the city is known, and its code 3106200 begins
    // with 31, the state code expected in UF_IBGE and CDFISCAL. In /semibge the city has no code,
    // so its name is stored and the code fields stay empty. An empty mode writes nothing and
    // leaves the window open.
    const struct {
        const char* modo;
        const char* pagina;
        const char* tabela;
        std::vector<std::pair<const char*, const char*>> campos;  // "" for a null
        bool fecha;
    } casos[] = {
        {"CLIENTES",
         "/mg",
         "tblclientes",
         {{"CNPJ", "12345678000195"},  // stored as digits, as the page showed it masked
          {"Nome", "EMPRESA TESTE LTDA"},
          {"NUM", "1000"},
          {"Cep", "30130000"},
          {"Cidade", "BELO HORIZONTE"},
          {"Estado", "MG"},
          {"Area", "3106200"},
          {"COD_CIDADE_IBGE", "3106200"},
          {"UF_IBGE", "31"},
          {"CDFISCAL", "31"}},
         true},
        {"CLIENTES",
         "/semibge",
         "tblclientes",
         {{"Cidade", "CIDADE NOVA"},
          {"Bairro", "CENTRO"},
          {"Area", ""},
          {"COD_CIDADE_IBGE", ""},
          {"UF_IBGE", ""},
          {"CDFISCAL", ""}},
         true},
        {"TRANSPORTADORAS",
         "/mg",
         "qtransp",
         {{"CNPJ", "12345678000195"},  // stored as digits, as the page showed it masked
          {"Endereco", "RUA DA BAHIA"},
          {"Num", "1000"},
          {"Cep", "30130000"},
          {"CodEmp", "3106200"}},
         true},
        {"TRANSPORTADORAS", "/semibge", "qtransp", {{"Cidade", "CIDADE NOVA"}, {"CodEmp", ""}}, true},
        {"", "/mg", "tblclientes", {{"CNPJ", ""}, {"Nome", ""}}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + c.pagina);
        TDataSet& linha = DataSet(c.tabela);
        if (!linha.Active()) linha.Open();
        // The row is put in insert state before the window is used, as the window fills the
        // caller's row and does not post it.
        linha.Append();
        Mostrar();
        janela_->DefinirModo(c.modo);
        ASSERT_TRUE(Abrir(Navegador(), peer_.Url(c.pagina)));
        janela_->Button_IncluirCadastroClick();
        EXPECT_EQ(linha.State(), TDataSetState::dsInsert);
        for (const auto& [campo, valor] : c.campos) {
            EXPECT_EQ(linha.FieldByName(campo).AsString(), valor) << campo;
            if (*valor == 0) {
                EXPECT_TRUE(linha.FieldByName(campo).IsNull() || linha.FieldByName(campo).AsString().empty());
            }
        }
        // AsString gives "" for a null and for an empty text alike, so the carrier's city code is
        // checked for a real null here.
        if (std::string(c.tabela) == "qtransp" && std::string(c.pagina) == "/semibge") {
            EXPECT_TRUE(linha.FieldByName("CodEmp").IsNull());
        }
        EXPECT_EQ(janela_->Modo, "");
        EXPECT_EQ(janela_->isVisible(), !c.fecha);
        // Drops the unposted row, so the next case can append its own and the counts below stay as
        // they were.
        linha.Cancel();
    }
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes"), "4");
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM transp"), "2");
}

TEST_F(ConsultaReceita, AKnownCarrierIsShownAndNothingWritten) {
    TDataSet& transp = DataSet("qtransp");
    transp.Open();
    transp.Append();
    Mostrar();
    janela_->DefinirModo("TRANSPORTADORAS");
    ASSERT_TRUE(Abrir(Navegador(), peer_.Url("/existente")));
    janela_->Button_IncluirCadastroClick();
    // The new row started above is given up: the dataset is back in browse state, placed on the
    // carrier that already holds this CNPJ.
    EXPECT_EQ(transp.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(transp.RecordCount(), 2);
    EXPECT_EQ(transp.FieldByName("CNPJ").AsString(), "55.666.777/0001-81");
    EXPECT_EQ(transp.FieldByName("Nome").AsString(), "RAPIDO NORTE");
    EXPECT_EQ(janela_->Modo, "");
    EXPECT_FALSE(janela_->isVisible());
}

TEST_F(ConsultaReceita, PopUpsAndUnreachableAddressesBringNothing) {
    Mostrar();
    peer_.DefinirRegras(
        nlohmann::json::array({PaginaHtml("/abre", "<script>window.open('/popup'); fetch('/fim');</script>aberta"),
                               PaginaHtml("/fim", "fim"), PaginaHtml("/depois", "depois")}));
    ASSERT_TRUE(Abrir(Navegador(), peer_.Url("/abre")));
    // The script calls fetch after window.open, so the arrival of /fim proves that the pop-up had
    // already been tried when its requests are counted.
    ASSERT_TRUE(EsperarAte([this] { return !RequisicoesEm(peer_, "/fim").empty(); }));
    ASSERT_TRUE(Abrir(Navegador(), peer_.Url("/depois")));
    EXPECT_TRUE(RequisicoesEm(peer_, "/popup").empty());

    int portaLivre = 0;
    {
        // Takes a port from a peer and lets the peer end with this block, leaving an address where
        // nothing is expected to answer.
        TPeerConsulta fechado;
        portaLivre = fechado.Porta();
    }
    EXPECT_FALSE(Abrir(Navegador(), "http://127.0.0.1:" + std::to_string(portaLivre) + "/nada"));
    EXPECT_FALSE(Navegador().TemPagina());
    EXPECT_TRUE(Navegador().ElementosFormularios().empty());
    EXPECT_TRUE(prompter_.Registro.empty());
}

TEST_F(ConsultaReceitaHttps, AServerOfTheTestAuthorityShowsOnlyWhileItIsTrusted) {
    for (bool confia : {false, true}) {
        SCOPED_TRACE(confia);
        // Set before Mostrar, as the window loads its first page there. Without the authority the
        // connection fails before a request is sent, hence 0 requests; with it the form's 3 inputs
        // are found.
        autoridades_ = confia ? std::vector<std::string>{CertificadoTeste("ca.pem")} : std::vector<std::string>{};
        Mostrar();
        EXPECT_EQ(Navegador().TemPagina(), confia);
        EXPECT_EQ(RequisicoesEm(peer_, Solicitacao).size(), confia ? 1u : 0u);
        EXPECT_EQ(Navegador().ElementosFormularios().size(), confia ? 3u : 0u);
    }
}

TEST_F(ConsultaReceita, ThePagesAlertsComeThroughTheProgramsDialogs) {
    Mostrar();
    peer_.DefinirRegras(nlohmann::json::array({PaginaHtml(
        "/avisa", "<script>if (confirm('Continuar?')) document.title = 'sim'; alert('CNPJ inválido');</script>")}));
    // The script runs while the page loads, so both answers are queued before Abrir. Accepting the
    // confirmation is what sets the title to "sim".
    prompter_.EsperarConfirmacao("Continuar?", true);
    prompter_.EsperarMensagem("CNPJ inválido");
    ASSERT_TRUE(Abrir(Navegador(), peer_.Url("/avisa")));
    EXPECT_EQ(Navegador().title(), "sim");
}

}  // namespace
