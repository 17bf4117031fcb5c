#include "app/Programa.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <tuple>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "ConhecimentoFixture.h"
#include "FakeAuthority.h"
#include "InicioFixture.h"
#include "RelogioFixo.h"
#include "RetransmissorBanco.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "ServicosMDFeTeste.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/NFeArquivoFixture.h"
#include "app/backoffice/JanelasRetaguarda.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/backoffice/financeiro/PassosLancamento.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/AplicacaoProtegida.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/JanelaNaFrente.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/NavegadorSistema.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/PrompterQt.h"
#include "app/base/RadioGroup.h"
#include "app/base/SelecionarCertificado.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/cte/notaLancamentos.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/TabelasIniciais.h"
#include "app/dados/module.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/ibgemdf.h"
#include "app/mdfe/locnotas.h"
#include "app/registries/CONSSIN.h"
#include "app/registries/EMPRESAS_banco.h"
#include "app/registries/JanelasCadastros.h"
#include "app/registries/LOCREPPED.h"
#include "app/registries/clientes.h"
#include "app/registries/constransibge.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/db/DataSet.h"
#include "platform/report/FiltroPDF.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "print/FerramentasPdf.h"

namespace {

QString Q(const std::string& Texto) { return QString::fromStdString(Texto); }

std::vector<std::string> ClassesIniciais() {
    std::vector<std::string> classes;
    for (const TJanelaInicial& j : JanelasIniciais()) classes.emplace_back(j.Classe);
    return classes;
}

// Makers for every window of the start-up table but the certificate list, recording the order they run in; a
// maker may throw instead. They are removed again at the end of the test.
class MakersGravados {
public:
    explicit MakersGravados(std::string Falha = "") {
        for (const std::string& classe : ClassesIniciais()) {
            if (classe == "TfrmSelecionarCertificado") continue;
            RegistrarJanela(classe, [this, classe, Falha](QWidget* Dono) -> QWidget* {
                criadas.push_back(classe);
                if (classe == Falha) throw EROZuException("Janela " + classe + " indisponível: Ação");
                auto* w = new QWidget(Dono);
                w->setObjectName(QString::fromStdString(classe));
                return w;
            });
        }
    }
    ~MakersGravados() {
        for (const std::string& classe : ClassesIniciais()) RegistrarJanela(classe, {});
    }
    std::vector<std::string> criadas;
};

TEST(JanelasIniciais, TabelaDeCriacao) {
    const std::vector<std::string> classes = ClassesIniciais();
    ASSERT_EQ(classes.size(), 31u);
    EXPECT_EQ(classes.front(), "Tfrmconsclireceita");
    EXPECT_EQ(classes[11], "TfrmSelecionarCertificado");
    EXPECT_EQ(classes.back(), "TfrmStatus");
}

// No user stored and none given: a blank answer is asked again; a cancelled box shows the message, every window
// is still made (in order, hidden), no connection opened, and the program ends at once with status 0.
TEST_F(InicioPrograma, SemUsuarioOProgramaTermina) {
    ConfigurarEstacao(NovaEmpresa("_a"));
    GravarConfig(chave::usuario, "");
    for (const bool embranco : {true, false}) {
        SCOPED_TRACE(embranco ? "blank answer, then cancelled" : "cancelled");
        MakersGravados makers;
        if (embranco) {
            prompter_.EsperarPergunta("Criar Usuario", "Nome", "", "  ");
            prompter_.EsperarMensagem("Necessario criar um usuario.");
        }
        prompter_.EsperarPergunta("Criar Usuario", "Nome", "", std::nullopt);
        prompter_.EsperarMensagem("Necessario criar um usuario.");
        auto programa = Iniciar();
        Tfrmnota& principal = programa->Principal();
        EXPECT_TRUE(principal.TerminoPedido());
        EXPECT_FALSE(programa->Modulo().zconection_talvi.Conectado());
        EXPECT_FALSE(programa->Modulo().zconection_talviemp.Conectado());

        std::vector<std::string> esperadas = ClassesIniciais();
        std::erase(esperadas, "TfrmSelecionarCertificado");
        EXPECT_EQ(makers.criadas, esperadas);
        for (const std::string& classe : ClassesIniciais()) {
            SCOPED_TRACE(classe);
            QWidget* janela = principal.Janela(classe);
            ASSERT_NE(janela, nullptr);
            EXPECT_TRUE(janela->isWindow());
            EXPECT_FALSE(janela->isVisible());
            EXPECT_EQ(janela->parentWidget(), &principal);
        }
        EXPECT_EQ(principal.frmSelecionarCertificado.data(), principal.Janela("TfrmSelecionarCertificado"));

        EXPECT_EQ(programa->Executar(), 0);
        EXPECT_FALSE(principal.isVisible());
        EXPECT_EQ(LerConfig(chave::usuario), "");
        EXPECT_FALSE(std::filesystem::exists(estacao_.Programa() + "/Numnf.log"));
    }
}

// A window whose creation fails is shown as the failure's text; the next windows are still made.
TEST_F(InicioPrograma, FalhaDeUmaJanelaNaoParaAsSeguintes) {
    ConfigurarEstacao(NovaEmpresa("_a"));
    MakersGravados makers("Tfrmvales");
    prompter_.EsperarErro("Janela Tfrmvales indisponível: Ação");
    auto programa = Iniciar();
    Tfrmnota& principal = programa->Principal();
    EXPECT_EQ(principal.Janela("Tfrmvales"), nullptr);
    EXPECT_NE(principal.Janela("TfrmSelecionarCertificado"), nullptr);
    EXPECT_NE(principal.Janela("TfrmStatus"), nullptr);
    EXPECT_EQ(makers.criadas.size(), 30u);
    EXPECT_FALSE(principal.TerminoPedido());
}

// With the registries' makers, the start-up makes their windows, the CT-e editor's contact and city picks are
// theirs, the client registry's button shows the registry made at start, and its registry lookup button the
// lookup window made at start, in the clients' mode. A city picked through the editor's
// city button becomes the record's.
TEST_F(InicioPrograma, JanelasDosCadastrosNaPartida) {
    const std::string empresa = NovaEmpresa("_a");
    ConfigurarEstacao(empresa);
    ExecutarNaEmpresa(empresa,
                      "INSERT INTO ibge (Codest, CODCIDADE, Estado, DESCCIDADE) VALUES "
                      "('31', '3106200', 'MG', 'BELO HORIZONTE')");
    ExecutarNaEmpresa(empresa,
                      "INSERT INTO notassai (NotaFiscal, Saida, Codcidade, Municipio, Uf, Codest) VALUES "
                      "('1', 'X', '3550308', 'SAO PAULO', 'SP', '35')");
    RegistrarJanelasCadastros();
    auto programa = Iniciar();
    Tfrmnota& principal = programa->Principal();
    EXPECT_NE(dynamic_cast<TFRMclientes*>(principal.Janela("TFRMclientes")), nullptr);
    EXPECT_NE(dynamic_cast<TSeletorContatoCadastro*>(principal.Seletores().Contato.get()), nullptr);
    EXPECT_NE(dynamic_cast<TSeletorCidadeIbge*>(principal.Seletores().Cidade.get()), nullptr);
    EXPECT_EQ(principal.Lancar("CADASTRO DE CLIENTES/FORNECEDORES"), principal.Janela("TFRMclientes"));
    principal.Janela("TFRMclientes")->findChild<QPushButton*>("btnSintegra")->click();
    auto* sintegra = dynamic_cast<TFRMCONSSINt*>(principal.Janela("TFRMCONSSINt"));
    ASSERT_NE(sintegra, nullptr);
    EXPECT_EQ(sintegra->Modo, "CLIENTES");
    EXPECT_TRUE(sintegra->isVisible());
    sintegra->close();

    prompter_.EsperarMensagem("Cidade de origem foi alterada p/ BELO HORIZONTE UF MG Codigo 3106200");
    NoDialogo([](QWidget* Dialogo) {
        auto* janela = static_cast<TJanelaBusca*>(Dialogo);
        janela->Grade()->setCurrentIndex(janela->Grade()->model()->index(0, 0));
        Q_EMIT janela->Grade()->clicked(janela->Grade()->model()->index(0, 0));
    });
    principal.BitBtn68Click();
    TDataSet& nota = programa->Modulo().DataSet("tblnota");
    EXPECT_EQ(nota.FieldByName("Codcidade").AsString(), "3106200");
    EXPECT_EQ(principal.codmunnormal, "3550308");
    for (const TJanelaInicial& j : JanelasIniciais()) RegistrarJanela(j.Classe, {});
}

// The program on a fresh company with the makers of every window family registered, as main() starts it.
class ProgramaCompleto : public InicioPrograma {
protected:
    // Preparar sees the fresh company's name before the start; each start of a test takes a suffix of its own.
    std::unique_ptr<TPrograma> IniciarComAsFamilias(const std::function<void(const std::string&)>& Preparar = {},
                                                    const std::string& Sufixo = "_a") {
        const std::string empresa = NovaEmpresa(Sufixo);
        if (Preparar) Preparar(empresa);
        ConfigurarEstacao(empresa);
        RegistrarJanelasCadastros();
        RegistrarJanelasMdfe();
        RegistrarJanelasRetaguarda();
        return Iniciar();
    }

    // The companies cursor of another station Outra (a data module of its own on the same server) on the company
    // Empresa, as its companies window shows it.
    TDataSet& CadastroNaOutraEstacao(Tfrmmodule& Outra, const std::string& Empresa) {
        TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
        config.Empresa.Banco = Empresa;
        config.Empresas.Banco = empresas_.Nome();
        Outra.ConfigurarConexoes(config);
        Outra.zconection_talviemp.Conectar();
        TDataSet& cadastro = Outra.DataSet(DataSetCadastroEmpresas);
        cadastro.Open();
        EXPECT_TRUE(cadastro.Locate("Nome", {Q(Empresa)})) << Empresa;
        return cadastro;
    }

    // The clerk's road. The program on a company of the test certificate's CNPJ, the installation's services
    // tables pointing at Autoridade, the main window at 1366x768 on its CT-e tab, the clock at the present second
    // (the certificates are made for today).
    // Regime is the company's stored tax regime ("SN"); empty, the first start asks for it.
    // Preparar sees the company's name before the start, as in IniciarComAsFamilias.
    std::unique_ptr<TPrograma> IniciarNaEmpresaDoCertificado(
        const TFakeAuthority& Autoridade, const std::string& Regime = "SN",
        const std::function<void(const std::string&)>& Preparar = {});
    // A CT-e of the NF-e recorded from the main window ("&Incluir CTE", the NF-e loaded through "Carregar Xmls",
    // "&Gravar"), the settings pointed at the certificate, and "GERAR CTE" (image percurso-3-cte); then the company
    // told on the settings tab that it issues CT-e (percurso-4-configuracao). Returns the record's number.
    // AntesDeEmitir runs on the saved record before "GERAR CTE".
    std::string EmitirCte(TPrograma& Programa, const TNFeTeste& NF, const std::function<void()>& AntesDeEmitir = {});
    // "GERAR MDFE" on the main window: Na runs on the desk it opens, shown at 1366x768, which is closed after.
    void NaMesaMdfe(Tfrmnota& Principal, const std::function<void(TFRMMDFENEW&)>& Na);
    // "Novo MDFE", then "Selecionar CTE/NF" and a double click on the first line offered (images Passo-novo-mdfe,
    // Passo-escolha-cte and Passo-mdfe-com-cte). Returns the number of lines offered.
    int NovoManifestoComCte(TFRMMDFENEW& Mesa, const std::string& Passo);

    ~ProgramaCompleto() override {
        for (const TJanelaInicial& j : JanelasIniciais()) RegistrarJanela(j.Classe, {});
    }
};

// No failure escapes a window's handler: one thrown by a handler of the main window, of a registry, of the MDF-e
// desk's family and of the back office is shown in its own words and logged, and every window stays. The client
// registry's zip-code lookup without its host names the missing key.
TEST_F(ProgramaCompleto, FalhaDeManipuladorNaoDerrubaOPrograma) {
    auto programa = IniciarComAsFamilias();
    Tfrmnota& principal = programa->Principal();
    principal.show();

    std::vector<std::string> registro;
    const auto esperar = [&](const std::string& Janela, const std::string& Texto) {
        prompter_.EsperarErro(Texto);
        registro.push_back("01/10/2030 14:05:09 " + Janela + ": " + Texto);
    };
    QWidget* clientes = principal.Janela("TFRMclientes");
    ASSERT_NE(clientes, nullptr);
    clientes->show();
    prompter_.EsperarPergunta("Cep", "Formato 00000000", "", "30130000");
    esperar("TFRMclientes", "Endereço do serviço CEP_RepublicaVirtual não informado nas configurações");
    ClicarComMouse(clientes->findChild<QPushButton*>("btnCep"));

    const std::pair<const char*, QWidget*> janelas[] = {
        {"frmnota", &principal},
        {"TFRMclientes", clientes},
        {"Tfrmlocnotas", principal.Janela("Tfrmlocnotas")},
        {"Tfrmlanca1", principal.Janela("Tfrmlanca1")},
    };
    for (const auto& [classe, janela] : janelas) {
        SCOPED_TRACE(classe);
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->objectName().toStdString(), classe);
        const std::string texto = std::string("Falha no manipulador de ") + classe + ": Ação";
        esperar(classe, texto);
        QMetaObject::invokeMethod(
            janela, [texto] { throw EROZuException(texto); }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(principal.isVisible());
    EXPECT_TRUE(clientes->isVisible());
    std::string esperado;
    for (const std::string& linha : registro) esperado += linha + "\r\n";
    EXPECT_EQ(LerArquivoBytes(ArquivoFalhasJanelas()), esperado);
    clientes->close();
}

// What a clerk types into one edit of a registry window, and the column and form it is stored in.
struct TDigitado {
    const char* Edit;
    const char* Texto;
    const char* Coluna;
    const char* Gravado;
};

// Types each value into its edit as the keyboard does, leaving the edit after it.
void DigitarTodos(QWidget* Janela, const std::vector<TDigitado>& Valores) {
    for (const TDigitado& v : Valores) {
        auto* edit = Janela->findChild<QLineEdit*>(v.Edit);
        ASSERT_NE(edit, nullptr) << v.Edit;
        Digitar(edit, v.Texto);
        SairDoControle(edit);
    }
}

// Every value stored as typed (Linha holds the columns in the order of Valores) and shown again as typed.
void ConferirDigitados(QWidget* Janela, const std::vector<TDigitado>& Valores, const std::vector<QVariant>& Linha) {
    ASSERT_EQ(Linha.size(), Valores.size());
    for (size_t i = 0; i < Valores.size(); ++i) {
        SCOPED_TRACE(Valores[i].Edit);
        EXPECT_EQ(Linha[i].toString().toStdString(), Valores[i].Gravado);
        EXPECT_EQ(Janela->findChild<QLineEdit*>(Valores[i].Edit)->text().toStdString(), Valores[i].Texto);
    }
}

std::string ColunasDe(const std::vector<TDigitado>& Valores) {
    std::string colunas;
    for (const TDigitado& v : Valores) colunas += std::string(colunas.empty() ? "`" : ", `") + v.Coluna + "`";
    return colunas;
}

// An item of a list chosen as the clerk does.
void EscolherNaLista(QComboBox* Lista, const char* Item) {
    const int indice = Lista->findText(Item);
    ASSERT_GE(indice, 0) << Item;
    Lista->setCurrentIndex(indice);
    Q_EMIT Lista->activated(indice);
}

// A window the main window's button opened: the visible top-level window of that class.
QWidget* JanelaAberta(const char* Classe) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == Classe) return w;
    return nullptr;
}

// The clerk's road on a fresh installation, from the main window's buttons: the company's data typed into the
// companies window and a first client typed into the client registry are stored as typed and shown again as
// typed after "A&tualizar" (which, after "&Gravar", has nothing left to post and shows no failure). Each window is
// grabbed at 1366x768 for a look.
TEST_F(ProgramaCompleto, PercursoDoBalconistaNosCadastros) {
    auto programa = IniciarComAsFamilias();
    Tfrmnota& principal = programa->Principal();
    principal.show();
    const std::string empresa = bancos_.back()->Nome();
    const struct {
        const char* botao;   // on the main window
        const char* classe;  // the window it opens
        const char* comeco;  // the window's button that starts the typing
        const char* imagem;
        std::vector<TDigitado> valores;
        std::function<std::vector<std::vector<QVariant>>(const std::string& Colunas)> gravados;
    } passos[] = {
        {"btnEmpresas",
         "TFRMEMPRESAS",
         "btnAlterar",
         "percurso-1-empresa",
         {{"edtFantasia", "Transportes Ação", "Fantasia", "Transportes Ação"},
          {"edtEndereco", "Rua São João", "Endereco", "Rua São João"},
          {"edtNum", "120", "Num", "120"},
          {"edtBairro", "Centro", "Bairro", "Centro"},
          {"edtCidade", "Belo Horizonte", "Cidade", "Belo Horizonte"},
          {"edtCep", "30130-000", "Cep", "30130000"},
          {"edtCodcidade", "3106200", "Codcidade", "3106200"},
          {"edtCodest", "31", "Codest", "31"},
          {"edtTelefone", "(31) 3222-1111", "Telefone", "3132221111"}},
         [&](const std::string& Colunas) {
             return empresas_.Conexao().Consultar("SELECT " + Colunas + " FROM empresa WHERE Nome = ?",
                                                  {QString::fromStdString(empresa)});
         }},
        {"btnClientes",
         "TFRMclientes",
         "btnIncluir",
         "percurso-2-cliente",
         {{"edtCnpj", "11.444.777/0001-61", "CNPJ", "11444777000161"},
          {"edtNome", "Comércio de Peças Ação Ltda", "Nome", "Comércio de Peças Ação Ltda"},
          {"edtEndereco", "Avenida Afonso Pena", "Endereco", "Avenida Afonso Pena"},
          {"edtNum", "1500", "NUM", "1500"},
          {"edtBairro", "Funcionários", "Bairro", "Funcionários"},
          {"edtCidade", "Belo Horizonte", "Cidade", "Belo Horizonte"},
          {"edtEstado", "MG", "Estado", "MG"},
          {"edtCep", "30130-005", "Cep", "30130005"},
          {"edtTelefone", "(31) 3333-4444", "Telefone", "3133334444"},
          {"edtArea", "3106200", "Area", "3106200"},
          {"edtUfIbge", "31", "UF_IBGE", "31"},
          {"edtCdFiscal", "31", "CDFISCAL", "31"}},
         [&](const std::string& Colunas) {
             return bancos_.back()->Conexao().Consultar("SELECT " + Colunas + " FROM clientes");
         }},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.classe);
        ClicarComMouse(principal.findChild<QPushButton*>(p.botao));
        QWidget* janela = JanelaAberta(p.classe);
        ASSERT_NE(janela, nullptr);
        janela->resize(1366, 768);
        ClicarComMouse(janela->findChild<QPushButton*>(p.comeco));
        DigitarTodos(janela, p.valores);
        // The companies window stores nothing before the kind of operation is chosen.
        if (auto* modalidade = janela->findChild<QComboBox*>("cbModalidade")) EscolherNaLista(modalidade, "NORMAL");
        ClicarComMouse(janela->findChild<QPushButton*>("btnGravar"));
        ClicarComMouse(janela->findChild<QPushButton*>("btnAtualizar"));
        GravarImagem(janela, p.imagem);
        const auto linhas = p.gravados(ColunasDe(p.valores));
        ASSERT_EQ(linhas.size(), 1u);
        ConferirDigitados(janela, p.valores, linhas[0]);
        janela->close();
    }
    EXPECT_EQ(ColunaEmpresa(empresa, "Cnae"), "NORMAL");
}

std::unique_ptr<TPrograma> ProgramaCompleto::IniciarNaEmpresaDoCertificado(
    const TFakeAuthority& Autoridade, const std::string& Regime,
    const std::function<void(const std::string&)>& Preparar) {
    // The installation's services tables point at the fake authority.
    GravarArquivoTexto(estacao_.Programa() + "/ROZuCTeServicos.ini", TextoServicosCTeTeste(Autoridade.Url("")));
    GravarArquivoTexto(estacao_.Programa() + "/ROZuMDFeServicos.ini", TextoServicosMDFeTeste(Autoridade.Url("")));
    auto programa = IniciarComAsFamilias([&](const std::string& Empresa) {
        const std::pair<const char*, const char*> colunas[] = {{"AIDF", "12345678"},
                                                               {"InscEstadual", "0623079040081"},
                                                               {"Fantasia", "Transportes Ação"},
                                                               {"Endereco", "Rua Ação"},
                                                               {"Num", "100"},
                                                               {"Bairro", "Centro"},
                                                               {"Codcidade", "3106200"},
                                                               {"Cidade", "Belo Horizonte"},
                                                               {"Estado", "MG"},
                                                               {"Codest", "31"},
                                                               {"Cep", "30130000"}};
        for (const auto& [coluna, valor] : colunas) DefinirEmpresa(Empresa, coluna, valor);
        DefinirEmpresa(Empresa, "TipoCadastro", Regime);
        if (Preparar) Preparar(Empresa);
    });
    GravarNota(chave::SERIE, "1");
    GravarNota(chave::NATOP, "5353 Prestação de serviço de transporte");
    Tfrmnota& principal = programa->Principal();
    principal.showNormal();
    principal.resize(1366, 768);
    principal.PageControl->setCurrentIndex(1);
    FixarNoPresente();
    return programa;
}

// Every tab holding the control made current, as the clerk opens them to reach it.
void TrazerAVista(QWidget* Controle) {
    for (QWidget* w = Controle; w->parentWidget(); w = w->parentWidget())
        if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget())) abas->setCurrentWidget(w);
}

// Until the window's fiscal runner is done, the events processed as the clerk waits.
void EsperarExecutor(const TExecutorFiscal& Executor) {
    while (Executor.Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QCoreApplication::processEvents();
}

std::string ProgramaCompleto::EmitirCte(TPrograma& Programa, const TNFeTeste& NF,
                                        const std::function<void()>& AntesDeEmitir) {
    Tfrmnota& Principal = Programa.Principal();
    ClicarComMouse(Principal.BitBtn4);
    prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(NF, estacao_.Base() + "/entrada", "nfe.xml"));
    ClicarComMouse(Principal.BitBtn7);
    ClicarComMouse(Principal.BitBtn12);
    const std::string numero = Programa.Modulo().DataSet("tblnota").FieldByName("NotaFiscal").AsString();
    if (AntesDeEmitir) AntesDeEmitir();

    Principal.edtCaminho->setText(QString::fromStdString(CertificadoTeste("a1.pfx")));
    Principal.edtSenha->setText(SenhaCertificadoTeste);
    Principal.edtNumSerie->clear();
    Principal.cbCryptLib->setCurrentIndex(cryOpenSSL);
    Principal.cbXmlSignLib->setCurrentIndex(xsLibXml2);
    Principal.cbHttpLib->setCurrentIndex(httpWinHttp);
    Principal.rgTipoAmb->SetItemIndex(1);
    Principal.edtArquivosCA->setText(QString::fromStdString(CertificadoTeste("ca.pem")));
    Principal.ROZuCTe1().Configuracoes().Arquivos().SetPathSchemas(PastaSchemasCTe());

    // Without the client mail switched on, the issue ends by saying where it is switched on.
    prompter_.EsperarMensagem("Necessario configurar CONFIG.INI  emailativo=S");
    ClicarComMouse(Principal.BitBtn8);
    EsperarExecutor(Principal.ExecutorFiscal());
    GravarImagem(&Principal, "percurso-3-cte");

    // The company issues CT-e, so its manifests are a carrier's: told on the settings tab.
    TrazerAVista(Principal.edtipoemissor);
    ClicarComMouse(Principal.btnCarregarConfig);
    Digitar(Principal.edtipoemissor, "CTE");
    GravarImagem(&Principal, "percurso-4-configuracao");
    ClicarComMouse(Principal.btnGravarConfig);
    EXPECT_EQ(LerConfig(chave::tipoemissor), "CTE");
    return numero;
}

void ProgramaCompleto::NaMesaMdfe(Tfrmnota& Principal, const std::function<void(TFRMMDFENEW&)>& Na) {
    bool aberta = false;
    NoDialogo([&](QWidget* Janela) {
        auto* mesa = dynamic_cast<TFRMMDFENEW*>(Janela);
        ASSERT_NE(mesa, nullptr) << Janela->objectName().toStdString();
        aberta = true;
        mesa->showNormal();
        mesa->resize(1366, 768);
        Na(*mesa);
        mesa->close();
    });
    ClicarComMouse(Principal.findChild<QPushButton*>("btnMdfe"));
    EXPECT_TRUE(aberta);
}

// A click (or a double click) on the grid's cell, as the mouse gives it.
void ClicarNaCelula(QTableView* Grade, const QModelIndex& Celula, bool Duplo = false) {
    Grade->scrollTo(Celula);
    QWidget* area = Grade->viewport();
    const QPointF ponto = QRectF(Grade->visualRect(Celula)).center();
    std::vector<QEvent::Type> tipos = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (Duplo) tipos.insert(tipos.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    for (const QEvent::Type tipo : tipos) {
        QMouseEvent evento(tipo, ponto, area->mapToGlobal(ponto), Qt::LeftButton,
                           tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &evento);
    }
}

int ProgramaCompleto::NovoManifestoComCte(TFRMMDFENEW& Mesa, const std::string& Passo) {
    ClicarComMouse(Mesa.btnNovo);
    GravarImagem(&Mesa, Passo + "-novo-mdfe");
    int oferecidas = -1;
    QTimer::singleShot(0, [&] {
        auto* escolha = dynamic_cast<Tfrmlocnotas*>(QApplication::activeModalWidget());
        ASSERT_NE(escolha, nullptr);
        escolha->resize(1366, 768);
        GravarImagem(escolha, Passo + "-escolha-cte");
        oferecidas = escolha->DBGrid1->model()->rowCount();
        if (oferecidas > 0)
            ClicarNaCelula(escolha->DBGrid1, escolha->DBGrid1->model()->index(0, 0), true);
        else
            escolha->close();
    });
    ClicarComMouse(Mesa.btnSelecionar);
    GravarImagem(&Mesa, Passo + "-mdfe-com-cte");
    return oferecidas;
}

// Two windows left with values typed: the companies window ("&Alterar", the fax typed) and the client registry
// ("&Alterar", the district typed), each closed with its title bar, as a clerk does before ending the day.
class EdicoesNaoGravadas : public ProgramaCompleto {
protected:
    // Cnae empty leaves the companies window's save to refuse the company ("DEFINA A MODALIDADE ...").
    // OutraEmpresa, when given, is the suffix of a second company (outra_), made after the first.
    void Iniciar(const std::string& Cnae = "NORMAL", const std::string& OutraEmpresa = "") {
        programa_ = IniciarComAsFamilias([&](const std::string& Empresa) {
            empresa_ = Empresa;
            DefinirEmpresa(Empresa, "Cnae", Cnae);
            ExecutarNaEmpresa(Empresa,
                              "INSERT INTO clientes (CNPJ, Nome, Bairro, Area) VALUES "
                              "('11444777000161', 'Peças Ação Ltda', 'Centro', '3106200')");
            if (!OutraEmpresa.empty()) outra_ = NovaEmpresa(OutraEmpresa);
        });
        programa_->Principal().show();
        DigitarEFechar("btnEmpresas", "TFRMEMPRESAS", "edtFax", "(31) 3222-9999");
        DigitarEFechar("btnClientes", "TFRMclientes", "edtBairro", "Savassi");
    }
    void DigitarEFechar(const char* Botao, const char* Classe, const char* Edit, const char* Texto) {
        ClicarComMouse(programa_->Principal().findChild<QPushButton*>(Botao));
        QWidget* janela = JanelaAberta(Classe);
        ASSERT_NE(janela, nullptr) << Classe;
        ClicarComMouse(janela->findChild<QPushButton*>("btnAlterar"));
        auto* edit = janela->findChild<QLineEdit*>(Edit);
        ASSERT_NE(edit, nullptr) << Edit;
        Digitar(edit, Texto);
        SairDoControle(edit);
        janela->close();
    }
    void Perguntar(const std::string& Antes, const std::vector<std::string>& Botoes, size_t Resposta) {
        prompter_.EsperarEscolha(
            "Há valores digitados e não gravados em:\n\n- Clientes e Fornecedores\n"
            "- EMPRESA MATRIZ/FILIAL\n\nO que deseja fazer antes de " +
                Antes + "?",
            Botoes, Resposta);
    }
    // "&Sair" answered with Resposta: the server then holds Fax and Bairro, and the program ended or not.
    void SairRespondendo(size_t Resposta, const std::string& Fax_, const std::string& Bairro_, bool Encerrado) {
        Iniciar();
        Tfrmnota& principal = programa_->Principal();
        Perguntar("sair do programa", {"Gravar e sair", "Descartar e sair", "Não sair"}, Resposta);
        ClicarComMouse(principal.btnSair);
        EXPECT_EQ(Fax(), Fax_);
        EXPECT_EQ(Bairro(), Bairro_);
        EXPECT_EQ(principal.isVisible(), !Encerrado);
        EXPECT_EQ(programa_->Modulo().DataSet(DataSetCadastroEmpresas).Alterado(), !Encerrado);
        EXPECT_EQ(programa_->Modulo().DataSet("tblclientes").Alterado(), !Encerrado);
    }

    std::string Fax() { return ColunaEmpresa(empresa_, "Fax"); }
    std::string Bairro() {
        return bancos_.front()->Conexao().Consultar("SELECT Bairro FROM clientes")[0][0].toString().toStdString();
    }

    std::unique_ptr<TPrograma> programa_;
    std::string empresa_, outra_;
};

// "&Sair" names both windows. Storing runs each window's own save and ends the program; discarding cancels the
// typing and ends it; staying changes nothing and keeps the typed values pending.
TEST_F(EdicoesNaoGravadas, SairGravando) { SairRespondendo(0, "3132229999", "Savassi", true); }
TEST_F(EdicoesNaoGravadas, SairDescartando) { SairRespondendo(1, "", "Centro", true); }
TEST_F(EdicoesNaoGravadas, SairFicando) { SairRespondendo(2, "", "Centro", false); }

// The main window closed with its title bar asks as "&Sair" does; a save that refuses keeps the program open and
// says so after the window's own message.
TEST_F(EdicoesNaoGravadas, GravacaoRecusadaNaoEncerra) {
    Iniciar("");
    Tfrmnota& principal = programa_->Principal();
    Perguntar("sair do programa", {"Gravar e sair", "Descartar e sair", "Não sair"}, 0);
    prompter_.EsperarMensagem("DEFINA A MODALIDADE DA EMPRESA CASO SEJA DEBITO/CREDITO SE ENQUADRA NA RET");
    prompter_.EsperarMensagem(
        "Os valores digitados em \"EMPRESA MATRIZ/FILIAL\" não foram gravados: o programa continua aberto.");
    principal.close();
    EXPECT_TRUE(principal.isVisible());
    EXPECT_EQ(Bairro(), "Savassi");
    EXPECT_EQ(Fax(), "");
    EXPECT_TRUE(programa_->Modulo().DataSet(DataSetCadastroEmpresas).Alterado());
}

// "Alterar" on the PRINCIPAL tab asks before the company changes: staying keeps the company and the typing.
TEST_F(EdicoesNaoGravadas, TrocaDeEmpresaPerguntaAntes) {
    Iniciar();
    Tfrmnota& principal = programa_->Principal();
    Perguntar("trocar de empresa", {"Gravar e trocar", "Descartar e trocar", "Não trocar"}, 2);
    ClicarComMouse(principal.btnAlterarEmpresa);
    EXPECT_EQ(LerConfig(chave::zdatabase), empresa_);
    EXPECT_TRUE(programa_->Modulo().DataSet(DataSetCadastroEmpresas).Alterado());
    EXPECT_TRUE(programa_->Modulo().DataSet("tblclientes").Alterado());
    EXPECT_EQ(Fax(), "");
}

// Another company picked in the PRINCIPAL tab's list with the keyboard stores nothing: the fax typed stays pending
// until "Alterar" asks, and is stored when the clerk says so, the company then changed.
TEST_F(EdicoesNaoGravadas, EscolhaNaListaNaoGravaAntesDeAlterar) {
    Iniciar("NORMAL", "_b");
    Tfrmnota& principal = programa_->Principal();
    TrazerAVista(principal.cbEmpresas);
    ASSERT_EQ(principal.cbEmpresas->currentText().toStdString(), empresa_);
    QTest::keyClick(principal.cbEmpresas, Qt::Key_Down);
    ASSERT_EQ(principal.cbEmpresas->currentText().toStdString(), outra_);
    EXPECT_EQ(principal.edtEmpresa->text().toStdString(), outra_);
    EXPECT_EQ(Fax(), "");
    EXPECT_TRUE(programa_->Modulo().DataSet(DataSetCadastroEmpresas).Alterado());

    Perguntar("trocar de empresa", {"Gravar e trocar", "Descartar e trocar", "Não trocar"}, 0);
    prompter_.EsperarMensagem("Empresa Atual " + outra_);
    ClicarComMouse(principal.btnAlterarEmpresa);
    EXPECT_EQ(Fax(), "3132229999");
    EXPECT_EQ(ColunaEmpresa(outra_, "Fax"), "");
    EXPECT_EQ(Bairro(), "Savassi");
    EXPECT_EQ(LerConfig(chave::zdatabase), outra_);
}

// "Gravar e sair" with a new client typed into the client registry, its window still open, while the link dies at
// the save's COMMIT: run on the server with its reply lost, or never delivered; the server then out of reach for a
// few seconds (new logins refused), or answering again at once. The clerk reads that it is not known whether the
// client was stored, then that the values may have been stored and what the window shows: the client as the server
// holds it once read again (the program then ends without a question when it was stored), or else the typing, still
// in the window. The next "Sair" asks again; once the server answers, "Gravar e sair" stores the client once. The
// link dying at the INSERT, before the COMMIT, stores nothing, and says so, the typing kept the same way.
class GravarESairSemEnlace : public ProgramaCompleto {
protected:
    struct TCaso {
        TFalhaEnlace Falha;
        bool Incerto;  // lost after the COMMIT was sent
        bool Gravado;  // the COMMIT ran
        bool Relido;   // the server answers again at once
    };
    static constexpr int Recusa = 3;  // seconds the server refuses new logins after the loss

    void Sair(const TCaso& Caso) {
        auto programa = IniciarComAsFamilias([&](const std::string& Empresa) {
            ExecutarNaEmpresa(Empresa,
                              "INSERT INTO clientes (CNPJ, Nome, Area, Codigo1) VALUES "
                              "('11444777000161', 'Peças Ação Ltda', '3106200', 1)");
        });
        Tfrmnota& principal = programa->Principal();
        principal.show();
        ClicarComMouse(principal.findChild<QPushButton*>("btnClientes"));
        QWidget* janela = JanelaAberta("TFRMclientes");
        ASSERT_NE(janela, nullptr);
        janela->resize(1366, 768);
        ClicarComMouse(janela->findChild<QPushButton*>("btnIncluir"));
        auto* nome = janela->findChild<QLineEdit*>("edtNome");
        DigitarTodos(janela, {{"edtCnpj", "11.222.333/0001-81", "CNPJ", "11222333000181"},
                              {"edtNome", "Transportes Ação", "Nome", "Transportes Ação"},
                              {"edtArea", "3106200", "Area", "3106200"}});
        TConexaoBanco& conexao = programa->Modulo().zconection_talvi;
        const TParametrosConexao direta = conexao.Parametros();
        const TRetransmissor retransmissor(Caso.Falha);
        Religar(conexao, retransmissor.Atraves(direta));

        const std::string janelas = "\"Clientes e Fornecedores\"";
        const auto perguntar = [&](size_t Resposta) {
            prompter_.EsperarEscolha(
                "Há valores digitados e não gravados em:\n\n- Clientes e Fornecedores\n\n"
                "O que deseja fazer antes de sair do programa?",
                {"Gravar e sair", "Descartar e sair", "Não sair"}, Resposta);
        };
        const std::string servidor = conexao.Parametros().Servidor();
        perguntar(0);
        if (!Caso.Incerto) {
            prompter_.EsperarErroIniciado("Não foi possível conectar ao servidor de banco de dados " + servidor);
            prompter_.EsperarMensagem("Os valores digitados em " + janelas +
                                      " não foram gravados: o programa continua aberto.");
        } else {
            prompter_.EsperarErroIniciado("A conexão com o servidor de banco de dados " + servidor +
                                          " caiu depois que a gravação foi enviada: não se sabe se ela foi feita.");
            prompter_.EsperarMensagem("Os valores digitados em " + janelas + " podem ter sido gravados: " +
                                      (Caso.Relido ? "a janela mostra o que o servidor guarda; "
                                                   : "a janela continua com eles, que são conferidos com o servidor "
                                                     "antes de gravar de novo; ") +
                                      "o programa continua aberto.");
        }
        ClicarComMouse(principal.btnSair);
        ASSERT_GE(prompter_.Registro.size(), 2u);
        const std::string falha = prompter_.Registro[prompter_.Registro.size() - 2];
        const std::string mostra = !Caso.Incerto  ? ""
                                   : !Caso.Relido ? TextoNaoRelido
                                   : Caso.Gravado
                                       ? " O que o servidor guarda foi lido de novo: a gravação foi feita, e a janela "
                                         "mostra o que ele guarda."
                                       : " O que o servidor guarda foi lido de novo: a gravação não foi feita, e a "
                                         "janela o mostra com o que foi digitado, ainda por gravar.";
        EXPECT_TRUE(falha.ends_with(mostra)) << falha;
        EXPECT_TRUE(principal.isVisible());
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(Clientes(), Caso.Gravado ? 1 : 0);
        EXPECT_EQ(Texto(nome), "Transportes Ação");
        EXPECT_EQ(Texto(janela->findChild<QLineEdit*>("edtCnpj")), "11.222.333/0001-81");
        GravarImagem(janela, "gravar-e-sair-sem-enlace");

        if (!(Caso.Relido && Caso.Gravado)) {
            perguntar(2);
            ClicarComMouse(principal.btnSair);
            EXPECT_TRUE(principal.isVisible());
            if (!Caso.Relido) QTest::qWait(Recusa * 1000 + 500);
            perguntar(0);
        }
        ClicarComMouse(principal.btnSair);
        EXPECT_FALSE(principal.isVisible());
        EXPECT_EQ(Clientes(), 1);
        Religar(conexao, direta);
    }
    // The clients of the CNPJ typed on the server.
    int Clientes() {
        return bancos_.front()
            ->Conexao()
            .Consultar("SELECT COUNT(*) FROM clientes WHERE CNPJ = '11222333000181'")[0][0]
            .toInt();
    }
};

TEST_F(GravarESairSemEnlace, CommitGravadoSemResposta) {
    Sair({{.Marca = "COMMIT", .Inteira = true, .RecusaSegundos = Recusa}, true, true, false});
}
TEST_F(GravarESairSemEnlace, CommitNuncaEntregue) {
    Sair({{.Marca = "COMMIT", .Inteira = true, .PerderPedido = true, .RecusaSegundos = Recusa}, true, false, false});
}
TEST_F(GravarESairSemEnlace, CommitGravadoSemRespostaServidorDeVolta) {
    Sair({{.Marca = "COMMIT", .Inteira = true}, true, true, true});
}
TEST_F(GravarESairSemEnlace, CommitNuncaEntregueServidorDeVolta) {
    Sair({{.Marca = "COMMIT", .Inteira = true, .PerderPedido = true}, true, false, true});
}
TEST_F(GravarESairSemEnlace, InsercaoSemResposta) {
    Sair({{.Marca = "INSERT INTO `clientes`", .RecusaSegundos = Recusa}, false, false, false});
}

// An invoice line's "Num NF" typed into the CT-e tab's grid and left open, then "GERAR MDFE": the desk, which reads
// the CT-e records and their lines again, opens only after the question names the CT-e window. "Não abrir" keeps it
// closed and the typing in its cell; "Gravar e abrir" stores the line through the window's "Gravar"; "Descartar e
// abrir" puts the cell back as stored.
TEST_F(ProgramaCompleto, MesaMdfePerguntaPeloDigitadoNoCte) {
    auto programa = IniciarComAsFamilias([&](const std::string& Empresa) {
        ExecutarNaEmpresa(Empresa, "INSERT INTO notassai (NotaFiscal, Saida) VALUES ('2', 'X')");
        ExecutarNaEmpresa(Empresa,
                          "INSERT INTO itensnota (NumNota, LocalEstoque, Cor, QteComprada, QteVendida) "
                          "VALUES ('2', '201', 'K2', '1', '1')");
    });
    Tfrmnota& principal = programa->Principal();
    principal.resize(1366, 768);
    principal.show();
    TrazerAVista(principal.dbgriditens);
    QAbstractItemModel* modelo = principal.dbgriditens->model();
    int coluna = 0;
    while (coluna < modelo->columnCount() && modelo->headerData(coluna, Qt::Horizontal).toString() != "Num NF")
        ++coluna;
    ASSERT_LT(coluna, modelo->columnCount());
    const QModelIndex celula = modelo->index(0, coluna);
    const auto digitar = [&](const std::string& Texto) {
        principal.activateWindow();
        QApplication::processEvents();
        DigitarSemConfirmar(principal.dbgriditens, celula, Texto);
    };
    const auto perguntar = [&](size_t Resposta) {
        prompter_.EsperarEscolha(
            "Há valores digitados e não gravados em:\n\n- CT-e em edição (aba CTES)\n\n"
            "O que deseja fazer antes de abrir a janela \"MDF-e\"?",
            {"Gravar e abrir", "Descartar e abrir", "Não abrir"}, Resposta);
    };
    const auto noServidor = [&] {
        return bancos_.back()->Conexao().Consultar("SELECT LocalEstoque FROM itensnota")[0][0].toString().toStdString();
    };

    digitar("2020");
    perguntar(2);
    bool aberta = false;
    QTimer::singleShot(0, [&] {  // a desk opened all the same is closed, not left waiting
        if (QWidget* mesa = QApplication::activeModalWidget()) {
            aberta = true;
            mesa->close();
        }
    });
    ClicarComMouse(principal.findChild<QPushButton*>("btnMdfe"));
    QApplication::processEvents();
    EXPECT_FALSE(aberta);
    EXPECT_EQ(modelo->data(celula).toString().toStdString(), "2020");
    EXPECT_EQ(noServidor(), "201");

    perguntar(0);
    NaMesaMdfe(principal, [](TFRMMDFENEW&) {});
    EXPECT_EQ(noServidor(), "2020");
    EXPECT_FALSE(programa->Modulo().DataSet("tblitensnota").Alterado());

    digitar("3030");
    perguntar(1);
    NaMesaMdfe(principal, [](TFRMMDFENEW&) {});
    EXPECT_EQ(modelo->data(celula).toString().toStdString(), "2020");
    EXPECT_EQ(noServidor(), "2020");
}

// The MDF-e desk, freed when closed, leaves a document's endorsement typed into its cell, unconfirmed: "Gravar e
// sair" stores it through the desk's own "Gravar" (whose closing reminder still shows).
TEST_F(ProgramaCompleto, SairGravaODigitadoNaMesaMdfeFechada) {
    auto programa = IniciarComAsFamilias([&](const std::string& Empresa) {
        ExecutarNaEmpresa(Empresa, "INSERT INTO mdfe (nummdfe, ufcarga, uf) VALUES ('5', 'MG', 'MG')");
        ExecutarNaEmpresa(Empresa,
                          "INSERT INTO mdfe_nfs (nummdfe, nf, chave, VALORNF, PESOB) "
                          "VALUES ('5', '101', 'CHAVE-A', 10, '100')");
        ExecutarNaEmpresa(Empresa,
                          "INSERT INTO mdfe_veiculo (num_mdfe, capacidadekg, capacidadem3, tara) "
                          "VALUES ('5', '1000', '30', '500')");
    });
    Tfrmnota& principal = programa->Principal();
    principal.show();
    NaMesaMdfe(principal, [&](TFRMMDFENEW& Mesa) {
        Mesa.activateWindow();
        QApplication::processEvents();
        DigitarSemConfirmar(Mesa.gradeDocumentos, Mesa.gradeDocumentos->model()->index(0, 7), "AV-123");
    });
    prompter_.EsperarEscolha(
        "Há valores digitados e não gravados em:\n\n"
        "- MDF-e - Manifesto Eletrônico de Documentos Fiscais\n\n"
        "O que deseja fazer antes de sair do programa?",
        {"Gravar e sair", "Descartar e sair", "Não sair"}, 0);
    prompter_.EsperarMensagem("Escolha a cidade p/ Descarga.");
    ClicarComMouse(principal.btnSair);
    EXPECT_EQ(bancos_.back()->Conexao().Consultar("SELECT averbacao FROM mdfe_nfs")[0][0].toString().toStdString(),
              "AV-123");
    EXPECT_FALSE(principal.isVisible());
}

// The record's columns, by its number.
std::vector<QVariant> LinhaDoCte(TBancoTemporario& Banco, const std::string& Numero, const std::string& Colunas) {
    const auto linhas =
        Banco.Conexao().Consultar("SELECT " + Colunas + " FROM `notassai` WHERE `NotaFiscal` = ?", {Q(Numero)});
    return linhas.empty() ? std::vector<QVariant>{} : linhas[0];
}

// The clerk's next step: a CT-e recorded and issued from the main window: the authority authorizes it, and the
// record shows it sent under the authority's key and protocol, with the recipient as typed in the NF-e. "GERAR
// MDFE" opens the MDF-e desk over the main window; "Novo MDFE" starts a manifest and "Selecionar CTE/NF" offers
// the CT-e's invoice line; a double click puts it in the manifest.
TEST_F(ProgramaCompleto, PercursoDoBalconistaNoCTe) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    LigarComponentesAJanela();
    TComServicoGravador impressao;
    TFakeAuthority autoridade;
    auto programa = IniciarNaEmpresaDoCertificado(autoridade);
    Tfrmnota& principal = programa->Principal();
    TNFeTeste nf;
    nf.Processada = true;
    nf.DestNome = "Comércio de Peças Ação Ltda";
    const std::string numero = EmitirCte(*programa, nf);
    ASSERT_FALSE(numero.empty());

    const auto linha = LinhaDoCte(*bancos_.back(), numero, "`Enviada`, `Cancelada`, `Chave_acesso`, `Protocolo`");
    ASSERT_EQ(linha.size(), 4u);
    EXPECT_EQ(linha[0].toString().toStdString(), "1");
    EXPECT_EQ(linha[1].toString().toStdString(), "0");
    const std::string chave = linha[2].toString().toStdString();
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(linha[3].toString().toStdString().size(), 15u);
    EXPECT_NE(LerArquivoBytes(PastasEmpresa(bancos_.back()->Nome()).CTe + "/" + chave + "-cte.xml").find("<cteProc"),
              std::string::npos);
    const auto destinatario = bancos_.back()->Conexao().Consultar(
        "SELECT `Descprod` FROM `itensnota` WHERE `NumNota` = ?", {QString::fromStdString(numero)});
    ASSERT_EQ(destinatario.size(), 1u);
    EXPECT_EQ(destinatario[0][0].toString().toStdString(), nf.DestNome);
    EXPECT_EQ(impressao->Pedidos.size(), 1u);

    NaMesaMdfe(principal, [&](TFRMMDFENEW& Mesa) { EXPECT_EQ(NovoManifestoComCte(Mesa, "percurso-5"), 1); });
    const auto carregado = bancos_.back()->Conexao().Consultar("SELECT `chave` FROM `mdfe_nfs`");
    ASSERT_EQ(carregado.size(), 1u);
    EXPECT_EQ(carregado[0][0].toString().toStdString(), chave);
}

// Types into the cell of the grid's current row under the column titled Titulo as the clerk does: a double click
// opens the cell's editor, the text typed, Enter stores it.
void DigitarNaCelula(QTableView* Grade, const char* Titulo, const std::string& Texto) {
    const QAbstractItemModel* modelo = Grade->model();
    int coluna = -1;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->headerData(c, Qt::Horizontal).toString() == Titulo) coluna = c;
    ASSERT_GE(coluna, 0) << Titulo;
    const int linha = std::max(Grade->currentIndex().row(), 0);
    // The editors of the cells typed before are deleted later: the new one is the editor.
    const QList<QLineEdit*> antes = Grade->viewport()->findChildren<QLineEdit*>();
    ClicarNaCelula(Grade, modelo->index(linha, coluna), true);
    QLineEdit* editor = nullptr;
    for (auto* e : Grade->viewport()->findChildren<QLineEdit*>())
        if (!antes.contains(e)) editor = e;
    ASSERT_NE(editor, nullptr) << Titulo;
    Digitar(editor, Texto);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QCoreApplication::processEvents();  // the editor's text is stored after the key is handled
}

// What the clerk types for a manifest's vehicle and trip.
struct TViagem {
    const char* Placa = "QWE4R56";
    const char* UfVeiculo = "MG";
    const char* Rntrc = "87654321";
    const char* Condutor = "José da Conceição";
    const char* CpfCondutor = "52998224725";
    const char* Rodado = "trCavaloMecanico";
    const char* Carroceria = "tcFechada";
    std::vector<TDigitado> Medidas = {{"edtcapkg", "25000", "capacidadekg", "25000"},
                                      {"edtcapm3", "80", "capacidadem3", "80"},
                                      {"edttara", "9500", "tara", "9500"}};
    const char* UfPercurso = "SP";
};

// The vehicle, the driver and the route typed on the desk, the unloading city chosen in its list, and "Gravar".
void DigitarViagem(TFRMMDFENEW& Mesa, const TViagem& V) {
    const std::pair<const char*, const char*> celulas[] = {{"Placa", V.Placa},
                                                           {"UF", V.UfVeiculo},
                                                           {"RNTRC", V.Rntrc},
                                                           {"Condutor", V.Condutor},
                                                           {"CPF Condutor", V.CpfCondutor}};
    for (const auto& [titulo, texto] : celulas) DigitarNaCelula(Mesa.gradeVeiculo, titulo, texto);
    EscolherNaLista(Mesa.cbrodado, V.Rodado);
    EscolherNaLista(Mesa.cbcarroceria, V.Carroceria);
    DigitarTodos(&Mesa, V.Medidas);
    EscolherNaLista(Mesa.cbUF, V.UfPercurso);
    ClicarComMouse(Mesa.findChild<QPushButton*>("btnAdicionarUf"));
    ClicarNaCelula(Mesa.listaDescarga, Mesa.listaDescarga->model()->index(0, 0));
    ClicarComMouse(Mesa.btnGravar);
}

// The text of the first element <Tag> of the XML that follows the opening of Grupo.
std::string ElementoXml(const std::string& Xml, const std::string& Tag, const std::string& Grupo = "") {
    const size_t grupo = Grupo.empty() ? 0 : Xml.find("<" + Grupo + ">");
    if (grupo == std::string::npos) return "";
    const size_t inicio = Xml.find("<" + Tag + ">", grupo);
    if (inicio == std::string::npos) return "";
    const size_t valor = inicio + Tag.size() + 2;
    return Xml.substr(valor, Xml.find('<', valor) - valor);
}

// An NF-e the authority processed, for a recipient in Curitiba.
TNFeTeste NFeParaCuritiba() {
    TNFeTeste nf;
    nf.Processada = true;
    nf.DestCMun = "4106902";
    nf.DestMun = "Curitiba";
    nf.DestUF = "PR";
    nf.DestCEP = "80010000";
    return nf;
}

// The company's schema folder given the MDF-e schema package.
void CopiarSchemasMDFe(const TPastasEmpresa& Pastas) {
    std::filesystem::create_directories(Pastas.SchemasMDFe);
    for (const auto& esquema : std::filesystem::directory_iterator(PastaSchemasMDFe()))
        std::filesystem::copy_file(esquema.path(), Pastas.SchemasMDFe + "/" + esquema.path().filename().string());
}

// The road goes on at the MDF-e desk with the CT-e of an NF-e for Curitiba: a manifest typed (vehicle, driver,
// route through SP) and issued against the fake authority, then cancelled with the justification typed; a second
// manifest with the same CT-e issued and closed from the list of manifests not closed; and the CT-e cancelled from
// the main window, its open instalments removed. Every value typed comes back as typed from the database and the
// XML sent; each step is grabbed at 1366x768.
TEST_F(ProgramaCompleto, PercursoDoBalconistaNoMDFe) {
    if (PastaSchemasCTe().empty() || PastaSchemasMDFe().empty())
        GTEST_SKIP() << "The official CT-e or MDF-e schema package is missing.";
    LigarComponentesAJanela();
    TComServicoGravador impressao;
    TFakeAuthority autoridade;
    auto programa = IniciarNaEmpresaDoCertificado(autoridade);
    Tfrmnota& principal = programa->Principal();
    TBancoTemporario& banco = *bancos_.back();
    const TPastasEmpresa pastas = PastasEmpresa(banco.Nome());
    const TNFeTeste nf = NFeParaCuritiba();
    // Billed in two instalments: "A PRAZO" as the form of payment opens the instalments window, where "2 vezes"
    // and "Gerar Financeiro" write them (the finance of CT-e switched on in Tipo.ini); the record saved again.
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    const std::string numeroCte = EmitirCte(*programa, nf, [&] {
        TrazerAVista(principal.DBComboBox1);
        EscolherNaLista(principal.DBComboBox1, "A PRAZO");
        SairDoControle(principal.DBComboBox1);
        auto* duplicatas = dynamic_cast<Tfrmdupli*>(JanelaAberta("Tfrmdupli"));
        ASSERT_NE(duplicatas, nullptr);
        EscolherNaLista(duplicatas->cbForma, "2 vezes");
        ClicarComMouse(duplicatas->btnGerar);
        GravarImagem(duplicatas, "percurso-3-duplicatas");
        duplicatas->close();
        ClicarComMouse(principal.BitBtn12);
    });
    const std::string chaveCte = LinhaDoCte(banco, numeroCte, "`Chave_acesso`").at(0).toString().toStdString();
    ASSERT_EQ(chaveCte.size(), 44u);

    CopiarSchemasMDFe(pastas);

    const TViagem viagem;
    // What the CT-e record shows of the manifests: free for one ("1") or in one, the manifest's number, sent.
    const auto marcas = [&] {
        std::vector<std::string> m;
        for (const QVariant& v :
             LinhaDoCte(banco, numeroCte, "`TipoDocFisc`, COALESCE(`ClasFisc_A`, ''), `mdfeenviado`"))
            m.push_back(v.toString().toStdString());
        return m;
    };
    const auto manifesto = [&](const std::string& Numero) {
        return banco.Conexao().Consultar(
            "SELECT `chave_acesso`, `protocolo`, `enviado`, `encerrado`, `cancelado` FROM `mdfe` WHERE `nummdfe` = ?",
            {Q(Numero)});
    };
    // Types and issues a manifest with the CT-e; returns its number, or empty.
    const auto emitir = [&](TFRMMDFENEW& Mesa, const std::string& Passo) -> std::string {
        EXPECT_EQ(NovoManifestoComCte(Mesa, Passo), 1);
        const std::string numero = Mesa.edtnummdfe->text().toStdString();
        DigitarViagem(Mesa, viagem);
        GravarImagem(&Mesa, Passo + "-mdfe-digitado");
        prompter_.EsperarMensagem("Necessario configurar CONFIG.INI  emailativo=S");
        ClicarComMouse(Mesa.btnGerarMdfe);
        EsperarExecutor(Mesa.ExecutorFiscal());
        GravarImagem(&Mesa, Passo + "-mdfe-autorizado");
        return numero;
    };

    NaMesaMdfe(principal, [&](TFRMMDFENEW& Mesa) {
        const std::string primeiro = emitir(Mesa, "percurso-6");
        const auto linha = manifesto(primeiro);
        ASSERT_EQ(linha.size(), 1u);
        const std::string chave = linha[0][0].toString().toStdString();
        ASSERT_EQ(chave.size(), 44u);
        EXPECT_EQ(linha[0][1].toString().size(), 15);
        EXPECT_EQ(linha[0][2].toInt(), 1);
        const auto veiculo = banco.Conexao().Consultar(
            "SELECT `placa`, `uf`, `rntrc`, `nomecondutor`, `cpfcondutor`, `tiporodado`, `tipocarroc`, "
            "`capacidadekg`, `capacidadem3`, `tara` FROM `mdfe_veiculo` WHERE `num_mdfe` = ?",
            {Q(primeiro)});
        ASSERT_EQ(veiculo.size(), 1u);
        const std::vector<std::string> tipados = {
            viagem.Placa,      viagem.UfVeiculo, viagem.Rntrc, viagem.Condutor, viagem.CpfCondutor, viagem.Rodado,
            viagem.Carroceria, "25000",          "80",         "9500"};
        for (size_t i = 0; i < tipados.size(); ++i) EXPECT_EQ(veiculo[0][i].toString().toStdString(), tipados[i]) << i;
        const std::string xml = LerArquivoBytes(pastas.MDFe + "/" + chave + "-mdfe.xml");
        EXPECT_NE(xml.find("<mdfeProc"), std::string::npos);
        const struct {
            const char *Grupo, *Tag;
            std::string Valor;
        } enviados[] = {{"veicTracao", "placa", viagem.Placa},
                        {"veicTracao", "UF", viagem.UfVeiculo},
                        {"veicTracao", "tara", "9500"},
                        {"veicTracao", "capKG", "25000"},
                        {"veicTracao", "capM3", "80"},
                        {"veicTracao", "tpRod", "03"},
                        {"veicTracao", "tpCar", "02"},
                        {"infANTT", "RNTRC", viagem.Rntrc},
                        {"condutor", "xNome", "Jose da Conceicao"},  // "Retirar Acentos", on by default
                        {"condutor", "CPF", viagem.CpfCondutor},
                        {"infPercurso", "UFPer", viagem.UfPercurso},
                        {"infMunCarrega", "xMunCarrega", "Belo Horizonte"},
                        {"infMunDescarga", "xMunDescarga", "Curitiba"},
                        {"infCTe", "chCTe", chaveCte}};
        for (const auto& e : enviados) EXPECT_EQ(ElementoXml(xml, e.Tag, e.Grupo), e.Valor) << e.Grupo << "/" << e.Tag;
        EXPECT_EQ(marcas(), (std::vector<std::string>{"0", primeiro, "1"}));

        // Cancelled: the manifest's file chosen, the justification typed.
        prompter_.EsperarArquivo("Selecione o MDFe", pastas.MDFe + "/" + chave + "-mdfe.xml");
        prompter_.EsperarPergunta("WebServices Cancelamento", "Justificativa", "", "Veículo trocado antes da saída");
        ClicarComMouse(Mesa.btnCancelarMdfe);
        EsperarExecutor(Mesa.ExecutorFiscal());
        GravarImagem(&Mesa, "percurso-7-mdfe-cancelado");
        EXPECT_EQ(manifesto(primeiro).at(0)[4].toInt(), 1);
        EXPECT_EQ(marcas(), (std::vector<std::string>{"1", "", "0"}));
        EXPECT_EQ(ElementoXml(autoridade.Requisicoes().back().Corpo, "xJust"),
                  "Justificativa: Veiculo trocado antes da saida");  // "Retirar Acentos"

        const std::string segundo = emitir(Mesa, "percurso-8");
        ASSERT_NE(segundo, primeiro);
        const std::string chave2 = manifesto(segundo).at(0)[0].toString().toStdString();
        ASSERT_EQ(chave2.size(), 44u);

        // Closed from the list of the manifests not closed: a double click on its row, confirmed.
        ClicarComMouse(Mesa.btnNaoEncerrados);
        EsperarExecutor(Mesa.ExecutorFiscal());
        GravarImagem(&Mesa, "percurso-9-nao-encerrados");
        QAbstractItemModel* lista = Mesa.gradeEncerrados->model();
        ASSERT_EQ(lista->rowCount(), 1);
        EXPECT_EQ(lista->index(0, 0).data().toString().toStdString(), chave2);
        prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", true);
        prompter_.EsperarMensagemIniciada("");
        ClicarNaCelula(Mesa.gradeEncerrados, lista->index(0, 0), true);
        EsperarExecutor(Mesa.ExecutorFiscal());
        GravarImagem(&Mesa, "percurso-10-mdfe-encerrado");
        EXPECT_EQ(manifesto(segundo).at(0)[3].toInt(), 1);
        EXPECT_EQ(marcas(), (std::vector<std::string>{"1", "", "0"}));
    });

    // The CT-e cancelled from the main window's CTES tab: its open instalments go with it.
    const auto abertas = [&] {
        return banco.Conexao()
            .Consultar("SELECT COUNT(*) FROM `lancpag` WHERE `QUITADO` = 'A RECEBER' AND `Numnota` = ?",
                       {LinhaDoCte(banco, numeroCte, "`movimento`").at(0)})[0][0]
            .toInt();
    };
    EXPECT_EQ(abertas(), 2);
    TrazerAVista(principal.btnCancNF);
    prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numeroCte + " ?", true);
    prompter_.EsperarArquivo("Selecione a CTe", pastas.CTe + "/" + chaveCte + "-cte.xml");
    prompter_.EsperarPergunta("WebServices Eventos: Cancelamento",
                              "Identificador de controle do Lote de envio do Evento", "1", "1");
    prompter_.EsperarPergunta("WebServices Eventos: Cancelamento", "Justificativa", "",
                              "Frete desfeito a pedido do cliente");
    prompter_.EsperarMensagemIniciada("135");
    prompter_.EsperarMensagem("CTE " + numeroCte + " CANCELADA COM SUCESSO.");
    ClicarComMouse(principal.btnCancNF);
    EsperarExecutor(principal.ExecutorFiscal());
    GravarImagem(&principal, "percurso-11-cte-cancelado");
    EXPECT_EQ(LinhaDoCte(banco, numeroCte, "`Cancelada`").at(0).toInt(), 1);
    EXPECT_EQ(ElementoXml(autoridade.Requisicoes().back().Corpo, "xJust"), "Frete desfeito a pedido do cliente");
    EXPECT_EQ(abertas(), 0);
}

// The road of a carrier outside the Simples regime, from a first start answered "DC": a CT-e of an NF-e issued;
// at the MDF-e desk its line is offered, "Trocar" lists the cities and the CT-e's origin, picked there, is the
// loading city of the manifest the authority authorizes; a supplier's NF-e taken in through "Carregar XML de NF
// Ent" leaves the CT-e numbering alone; a Documento the finance grid refuses is told and the program goes on.
TEST_F(ProgramaCompleto, PercursoDoBalconistaForaDoSimples) {
    if (PastaSchemasCTe().empty() || PastaSchemasMDFe().empty())
        GTEST_SKIP() << "The official CT-e or MDF-e schema package is missing.";
    LigarComponentesAJanela();
    TComServicoGravador impressao;
    TFakeAuthority autoridade;
    prompter_.EsperarPergunta("Escolha regime", Tfrmnota::RotuloRegime, "", "DC");
    auto programa = IniciarNaEmpresaDoCertificado(autoridade, "");
    Tfrmnota& principal = programa->Principal();
    TBancoTemporario& banco = *bancos_.back();
    const TPastasEmpresa pastas = PastasEmpresa(banco.Nome());
    EXPECT_EQ(principal.combotiponota->currentText(), "PRESUMIDO");
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    // The city list, as the local server's start gives every company database.
    PreencherTabelaInicial(banco.Conexao(), TTabelaInicial::Cidades);

    const TNFeTeste nf = NFeParaCuritiba();
    const std::string numeroCte = EmitirCte(*programa, nf);
    const std::string chaveCte = LinhaDoCte(banco, numeroCte, "`Chave_acesso`").at(0).toString().toStdString();
    ASSERT_EQ(chaveCte.size(), 44u);
    const std::string xmlCte = LerArquivoBytes(pastas.CTe + "/" + chaveCte + "-cte.xml");
    const std::string codigoOrigem = ElementoXml(xmlCte, "cMunIni"), origem = ElementoXml(xmlCte, "xMunIni");
    ASSERT_EQ(codigoOrigem.size(), 7u);

    CopiarSchemasMDFe(pastas);

    NaMesaMdfe(principal, [&](TFRMMDFENEW& Mesa) {
        ASSERT_EQ(NovoManifestoComCte(Mesa, "fora-do-simples-1"), 1);
        const std::string numero = Mesa.edtnummdfe->text().toStdString();

        // "Trocar": the cities whose name holds the typed text; the CT-e's origin clicked.
        ClicarComMouse(Mesa.btnTrocar);
        auto* cidades = dynamic_cast<Tfrmibgemdf*>(JanelaAberta("Tfrmibgemdf"));
        ASSERT_NE(cidades, nullptr);
        Digitar(cidades->edtFiltro, origem.substr(0, 5));
        QAbstractItemModel* lista = cidades->DBGrid1->model();
        GravarImagem(cidades, "fora-do-simples-2-cidades");
        int linhaOrigem = -1;
        for (int l = 0; l < lista->rowCount(); ++l)
            if (lista->index(l, 1).data().toString().toStdString() == codigoOrigem) linhaOrigem = l;
        ASSERT_GE(linhaOrigem, 0) << origem;
        ClicarNaCelula(cidades->DBGrid1, lista->index(linhaOrigem, 1));

        TViagem viagem;
        viagem.UfPercurso = "SP";
        DigitarViagem(Mesa, viagem);
        GravarImagem(&Mesa, "fora-do-simples-3-mdfe-digitado");
        prompter_.EsperarMensagem("Necessario configurar CONFIG.INI  emailativo=S");
        ClicarComMouse(Mesa.btnGerarMdfe);
        EsperarExecutor(Mesa.ExecutorFiscal());
        GravarImagem(&Mesa, "fora-do-simples-4-mdfe-autorizado");

        const auto manifesto =
            banco.Conexao().Consultar("SELECT `chave_acesso`, `enviado` FROM `mdfe` WHERE `nummdfe` = ?", {Q(numero)});
        ASSERT_EQ(manifesto.size(), 1u);
        EXPECT_EQ(manifesto[0][1].toInt(), 1);
        const std::string xml =
            LerArquivoBytes(pastas.MDFe + "/" + manifesto[0][0].toString().toStdString() + "-mdfe.xml");
        EXPECT_NE(xml.find("<mdfeProc"), std::string::npos);
        EXPECT_EQ(ElementoXml(xml, "cMunCarrega", "infMunCarrega"), codigoOrigem);
        EXPECT_EQ(ElementoXml(xml, "chCTe", "infCTe"), chaveCte);
    });

    // A supplier's invoice 47671 taken in as an entry: the next CT-e follows the company's own.
    TNFeTeste entrada;
    entrada.Chave = "35300998765432000198550010000476711476710008";
    entrada.nNF = "47671";
    entrada.EmitCNPJ = "98765432000198";
    entrada.EmitNome = "Fornecedor de Peças Ação Ltda";
    entrada.Processada = true;
    prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(entrada, estacao_.Base() + "/entrada", "entrada.xml"));
    TrazerAVista(principal.BitBtn9);
    ClicarComMouse(principal.BitBtn9);
    GravarImagem(&principal, "fora-do-simples-5-entrada");
    EXPECT_EQ(LinhaDoCte(banco, "47671", "`Saida`").size(), 1u);
    TNFeTeste outra = nf;
    outra.Chave = "35300912345678000195550010000001241123456789";
    outra.nNF = "124";
    const std::string segundo = EmitirCte(*programa, outra);
    EXPECT_EQ(segundo, std::to_string(std::stoi(numeroCte) + 1));

    // Controle Financeiro, EM ABERTO, "+": a Documento the field refuses is told once the edit has ended, under a
    // real message box, and the program goes on.
    ClicarComMouse(principal.findChild<QPushButton*>("btnFinanceiro"));
    auto* financeiro = dynamic_cast<Tfrmlanca1*>(JanelaAberta("Tfrmlanca1"));
    ASSERT_NE(financeiro, nullptr);
    financeiro->resize(1366, 768);
    financeiro->activateWindow();
    QApplication::processEvents();
    {
        TCaixasReais caixas(&prompter_);
        financeiro->findChild<QToolButton*>("navAbertasIncluir")->click();
        const QModelIndex documento =
            financeiro->grdAbertas->model()->index(programa->Modulo().DataSet("tblduplicli").RecNo() - 1, 1);
        DigitarNaCelula(financeiro->grdAbertas, documento, "1/1");
        QApplication::processEvents();  // Enter moves on once the cell has been taken,
        QApplication::processEvents();  // then the refusal is shown
        GravarImagem(financeiro, "fora-do-simples-6-financeiro");
        EXPECT_EQ(caixas.Textos,
                  std::vector<std::string>{"tblduplicli: \"1/1\" não é um valor válido para o campo Documento"});
    }
    EXPECT_TRUE(financeiro->isVisible());
    EXPECT_TRUE(principal.isVisible());
    financeiro->close();
}

// The clerk's cash book on a fresh installation, from the main window's "Controle Financeiro": a receivable of
// 900,00 in "30/60", one of the forms every new company database starts with, generates its two instalments; one
// added by hand with "+" shows under EM ABERTO beside them; "Baixar Duplicatas" lists the open ones and settles
// each in turn. Each step is grabbed at 1366x768 (caixa-*).
TEST_F(ProgramaCompleto, PercursoDoBalconistaNoCaixa) {
    auto programa = IniciarComAsFamilias([this](const std::string& Empresa) {
        // What the local server's start gives every company database.
        EXPECT_TRUE(PreencherTabelasIniciais(bancos_.back()->Conexao(), Empresa).empty());
    });
    Tfrmnota& principal = programa->Principal();
    principal.show();
    TBancoTemporario& banco = *bancos_.back();
    const auto parcelas = [&] {
        std::vector<std::vector<std::string>> linhas;
        for (const auto& l : banco.Conexao().Consultar(
                 "SELECT DATE_FORMAT(DataVencimento, '%d/%m/%Y'), Valor, Quitado, Nome FROM lancpag "
                 "ORDER BY DataVencimento"))
            linhas.push_back({l[0].toString().toStdString(), l[1].toString().toStdString(),
                              l[2].toString().toStdString(), l[3].toString().toStdString()});
        return linhas;
    };
    const std::string cliente = "TRANSPORTES SERRA LTDA";

    ClicarComMouse(principal.findChild<QPushButton*>("btnFinanceiro"));
    auto* caixa = dynamic_cast<Tfrmlanca1*>(JanelaAberta("Tfrmlanca1"));
    ASSERT_NE(caixa, nullptr);
    caixa->resize(1366, 768);
    GravarImagem(caixa, "caixa-1-aberto");

    // "&Incluir", "CONTAS A RECEBER", the client, the total and "30/60" chosen in the list and left.
    ClicarComMouse(caixa->btnIncluir);
    ClicarComMouse(caixa->edtReceber);
    Digitar(caixa->edtNome, cliente);
    Digitar(caixa->edtValorTotal, "900,00");
    SairDoControle(caixa->edtValorTotal);
    EscolherNaLista(caixa->cbFormaPag, "30/60");
    SairDoControle(caixa->cbFormaPag);
    GravarImagem(caixa, "caixa-2-trinta-sessenta");
    EXPECT_EQ(parcelas(), (std::vector<std::vector<std::string>>{{"31/10/2030", "450", "A RECEBER", cliente},
                                                                 {"30/11/2030", "450", "A RECEBER", cliente}}));
    EXPECT_EQ(caixa->grdAbertas->model()->rowCount(), 2);

    // "+" under EM ABERTO, a document, a due date and a value typed into the cells, "✓".
    ClicarComMouse(caixa->findChild<QToolButton*>("navAbertasIncluir"));
    DigitarNaCelula(caixa->grdAbertas, "Documento", "100");
    DigitarNaCelula(caixa->grdAbertas, "DataVencimento", "15/12/2030");
    DigitarNaCelula(caixa->grdAbertas, "Valor", "120,00");
    ClicarComMouse(caixa->findChild<QToolButton*>("navAbertasGravar"));
    GravarImagem(caixa, "caixa-3-parcela-digitada");
    EXPECT_EQ(parcelas().size(), 3u);
    EXPECT_EQ(parcelas().back(), (std::vector<std::string>{"15/12/2030", "120", "A RECEBER", cliente}));
    EXPECT_EQ(caixa->grdAbertas->model()->rowCount(), 3);

    // "Baixar Duplicatas" lists what is open; the first line chosen, "&Baixar Duplicata".
    for (int abertas = 3, passo = 4; abertas > 0; --abertas, ++passo) {
        SCOPED_TRACE(abertas);
        int listadas = -1;
        NoDialogo([&](QWidget* Dialogo) {
            auto* baixa = dynamic_cast<TFRMBAIXA*>(Dialogo);
            ASSERT_NE(baixa, nullptr);
            baixa->resize(1366, 768);
            QCoreApplication::processEvents();  // the grid measures its columns once the window shows
            listadas = baixa->grdAbertas->model()->rowCount();
            ClicarNaCelula(baixa->grdAbertas, baixa->grdAbertas->model()->index(0, 0));
            GravarImagem(baixa, "caixa-" + std::to_string(passo) + "-baixa");
            ClicarComMouse(baixa->btnBaixar);
        });
        ClicarComMouse(caixa->btnBaixar);
        EXPECT_EQ(listadas, abertas);
        EXPECT_EQ(caixa->grdAbertas->model()->rowCount(), abertas - 1);
        EXPECT_EQ(caixa->grdQuitadas->model()->rowCount(), 4 - abertas);
    }
    GravarImagem(caixa, "caixa-7-quitadas");
    for (const auto& parcela : parcelas()) EXPECT_EQ(parcela[2], "RECEBIDA") << parcela[0];
    caixa->close();
}

// Every window the program makes at start or opens from the main window's buttons fits a 1366x768 screen with
// its title bar, its layout's least size included; the main window opens maximized.
TEST_F(ProgramaCompleto, JanelasCabemNaTela) {
    auto programa = IniciarComAsFamilias();
    Tfrmnota& principal = programa->Principal();
    std::vector<QWidget*> janelas;
    for (const TJanelaInicial& j : JanelasIniciais()) janelas.push_back(principal.Janela(j.Classe));
    for (const TLancamentoJanela& l : LancamentosJanelas()) {
        if (!l.Classe || l.Modo == TModoLancamento::Nenhum || l.Modo == TModoLancamento::MostrarExistente) continue;
        QWidget* janela = CriarJanela(l.Classe, l.Titulo, &principal);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janelas.push_back(janela);
    }
    constexpr int Largura = 1366, Altura = 768 - 40;  // the title bar and the panel
    for (QWidget* janela : janelas) {
        ASSERT_NE(janela, nullptr);
        SCOPED_TRACE(janela->objectName().toStdString());
        const QSize tamanho = janela->size().expandedTo(janela->minimumSizeHint());
        EXPECT_LE(tamanho.width(), Largura);
        EXPECT_LE(tamanho.height(), Altura);
        for (const char* grande : {"TFRMSINTEGRA", "TFRMRELNOTAS", "TfrmrelCtes", "Tfrmlanca1"})
            if (janela->objectName() == grande) GravarImagem(janela, std::string("tela-") + grande);
    }
}

// The first start on a workstation whose database scripts/run has just made: the user, the certificate date and
// the regime are asked for and stored, the certificate chooser is offered once with the store's certificate
// (nothing chosen), and the main window shows on the company's empty CT-e list. Closing it ends the event loop, also
// with another window open.
TEST_F(InicioPrograma, PrimeiraExecucao) {
    const std::string empresa = NovaEmpresa("_a");
    DefinirEmpresa(empresa, "TipoCadastro", "");
    DefinirEmpresa(empresa, "numeroserie", "");
    ConfigurarEstacao(empresa);
    GravarConfig(chave::usuario, "");
    std::filesystem::remove(CaminhoArquivoEstacao(TArquivoEstacao::Nota));
    TPastaCertificados().Adicionar(LerArquivoBytes(CertificadoTeste("a1.pfx")), SenhaCertificadoTeste);

    TSeletorFalso seletor("");
    prompter_.EsperarPergunta("Criar Usuario", "Nome", "", "Conceição");
    prompter_.EsperarMensagem(Tfrmnota::AvisoDataCertificado);
    prompter_.EsperarPergunta("DATA VENCIMENTO CERTIFICADO", "VENCIMENTO 00/00/0000", "", "10/10/2031");
    prompter_.EsperarPergunta("Escolha regime", Tfrmnota::RotuloRegime, "", "DC");
    auto programa = Iniciar();
    Tfrmnota& principal = programa->Principal();

    EXPECT_EQ(LerConfig(chave::usuario), "Conceição");
    EXPECT_EQ(LerNota(chave::DATACERTIFICADO), "10/10/2031");
    EXPECT_EQ(ColunaEmpresa(empresa, "TipoCadastro"), "DC");
    EXPECT_EQ(seletor.chamadas, 1);  // the stored settings are read twice: the chooser shows at the first only
    EXPECT_EQ(seletor.mostrados, 1);
    EXPECT_EQ(principal.combotiponota->currentText(), "PRESUMIDO");
    EXPECT_EQ(Texto(principal.lblTipoNota), "PRESUMIDO");
    EXPECT_EQ(Texto(principal.ALIQICMS), "");  // nota.ini has no defaults yet
    EXPECT_EQ(Texto(principal.lblUsuario), "Usuario => Conceição");
    EXPECT_EQ(AnsiParaUtf8(LerArquivoBytes(estacao_.Programa() + "/Numnf.log")),
              "Entrou no Programa User Conceição 01/10/2030 14:05:09\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(estacao_.Instalacao() + "/" + empresa));

    std::string imagem;
    QTimer::singleShot(0, &principal, [&] {
        imagem = GravarImagem(&principal, "inicio-primeira-execucao");
        principal.Janela("TFRMclientes")->show();
        principal.close();
    });
    EXPECT_EQ(programa->Executar(), 0);
    EXPECT_FALSE(imagem.empty());
    TDataSet& nota = programa->Modulo().DataSet("tblnota");
    EXPECT_TRUE(nota.Active());
    EXPECT_TRUE(nota.Filtered());
    EXPECT_TRUE(nota.IsEmpty());
}

// One receivable movement of each company, of the same number: Total, of which Recebida received and the rest open
// under "A VISTA".
struct TRecebivel {
    double Total;
    double Recebida;
};

// The finance window shown on a receivable across "Alterar" on the PRINCIPAL tab, to the same company or to another
// holding a movement of that number: the window shows the company then open (the movement, its settled list, the
// caption of a receivable), and what the clerk does next there (a new due date and Tab, another form and "Sim",
// "&Excluir", "&Baixar Duplicatas") keeps the instalments stored within the movement's total.
TEST_F(ProgramaCompleto, FinanceiroMostradoAtravessaATrocaDeEmpresa) {
    const TRecebivel recebiveis[] = {{700, 300}, {900, 200}};
    std::string empresas[2];
    auto programa = IniciarComAsFamilias([&](const std::string& Empresa) {
        empresas[0] = Empresa;
        empresas[1] = NovaEmpresa("_b");
        for (const std::string& e : empresas)
            ExecutarNaEmpresa(e,
                              "INSERT INTO formapag (Descricao, QtdParcelas, IntervaloDias, PrimVenc) VALUES "
                              "('30/60', 2, 30, 1)");
    });
    Tfrmnota& principal = programa->Principal();
    principal.show();
    ClicarComMouse(principal.findChild<QPushButton*>("btnFinanceiro"));
    auto* financeiro = dynamic_cast<Tfrmlanca1*>(principal.Janela("Tfrmlanca1"));
    ASSERT_NE(financeiro, nullptr);
    ASSERT_TRUE(financeiro->isVisible());
    financeiro->resize(1366, 768);

    using TParcelas = std::vector<std::pair<double, std::string>>;  // value and state, in that order
    const auto parcelas = [&](int Empresa, int Movimento) {
        TParcelas lidas;
        for (const auto& l : bancos_[Empresa]->Conexao().Consultar(
                 "SELECT Valor, Quitado FROM lancpag WHERE Numnota = ? ORDER BY Quitado DESC, Valor", {Movimento}))
            lidas.emplace_back(l[0].toDouble(), l[1].toString().toStdString());
        return lidas;
    };
    const auto ativar = [&] {
        financeiro->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(financeiro));
    };
    const struct {
        const char* Caminho;
        int Destino;  // the company "Alterar" goes to
        std::function<void()> Fazer;
        std::function<TParcelas(const TRecebivel&)> Esperadas;
    } casos[] = {
        {"nova data e Tab", 0, [&] { PassarPeloVencimento(*financeiro, "15/11/2030", true); },
         [](const TRecebivel& R) {
             return TParcelas{{R.Recebida, "RECEBIDA"}, {R.Total - R.Recebida, "A RECEBER"}};
         }},
        {"outra forma e Sim", 1,
         [&] {
             prompter_.EsperarConfirmacao(
                 "ESTE MOVIMENTO TEM PARCELAS QUITADAS OU INCLUÍDAS À MÃO. Substituir as parcelas em aberto pelas da "
                 "forma de pagamento \"30/60\"? As quitadas ficam como estão.",
                 true);
             TrocarForma(*financeiro, "30/60");
         },
         [](const TRecebivel& R) {
             const double metade = (R.Total - R.Recebida) / 2;
             return TParcelas{{R.Recebida, "RECEBIDA"}, {metade, "A RECEBER"}, {metade, "A RECEBER"}};
         }},
        {"Excluir", 1, [&] { ClicarComMouse(financeiro->btnExcluir); }, [](const TRecebivel&) { return TParcelas{}; }},
        {"Baixar Duplicatas", 0, [&] { BaixarAPrimeira(*financeiro); },
         [](const TRecebivel& R) {
             return TParcelas{{R.Recebida, "RECEBIDA"}, {R.Total - R.Recebida, "RECEBIDA"}};
         }},
    };
    int movimento = 40;
    int atual = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caminho);
        for (int e = 0; e < 2; ++e) {
            const TRecebivel& r = recebiveis[e];
            const std::string n = std::to_string(movimento);
            ExecutarNaEmpresa(empresas[e],
                              "INSERT INTO lancbanco (Movimento, NotaFiscal, Entrada, Formpag, ValorTotalNOTA, "
                              "DataEmissao, DataSaidaEntrada) VALUES (" +
                                  n + ", " + n + ", 'X', 'A VISTA', " + std::to_string(r.Total) +
                                  ", '2030-09-01', '2030-10-01')");
            ExecutarNaEmpresa(
                empresas[e],
                "INSERT INTO lancpag (Numnota, Valor, Quitado, Formpag, Entrada, DataVencimento) VALUES (" + n + ", " +
                    std::to_string(r.Recebida) + ", 'RECEBIDA', 'A VISTA', 1, '2030-09-15'), (" + n + ", " +
                    std::to_string(r.Total - r.Recebida) + ", 'A RECEBER', 'A VISTA', 1, '2030-10-01')");
        }
        ativar();
        ClicarComMouse(financeiro->btnAtualizar);
        ASSERT_EQ(Texto(financeiro->edtMovimento), std::to_string(movimento));

        // "Alterar" on the PRINCIPAL tab, the destination picked in the list with the keyboard.
        principal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
        TrazerAVista(principal.cbEmpresas);
        for (int passo = 0; passo < 2 && principal.cbEmpresas->currentText().toStdString() != empresas[c.Destino];
             ++passo)
            QTest::keyClick(principal.cbEmpresas, c.Destino == 1 ? Qt::Key_Down : Qt::Key_Up);
        prompter_.EsperarMensagem("Empresa Atual " + empresas[c.Destino]);
        ClicarComMouse(principal.btnAlterarEmpresa);
        ASSERT_EQ(LerConfig(chave::zdatabase), empresas[c.Destino]);
        atual = c.Destino;

        const TRecebivel& r = recebiveis[atual];
        EXPECT_EQ(Texto(financeiro->edtMovimento), std::to_string(movimento));
        EXPECT_EQ(Texto(financeiro->lblStatus), "CREDITO");
        const QAbstractItemModel* quitadas = financeiro->grdQuitadas->model();
        ASSERT_EQ(quitadas->rowCount(), 1);
        EXPECT_EQ(quitadas->data(quitadas->index(0, 3)).toString(),
                  QString::number(r.Recebida, 'f', 2).replace('.', ','));
        GravarImagem(financeiro, std::string("troca-financeiro-") + c.Caminho);

        ativar();
        c.Fazer();
        const TParcelas gravadas = parcelas(atual, movimento);
        EXPECT_EQ(gravadas, c.Esperadas(r));
        double soma = 0;
        for (const auto& [valor, estado] : gravadas) soma += valor;
        EXPECT_LE(soma, r.Total + 0.005);
        const TParcelas mostradas = parcelas(atual, std::stoi(Texto(financeiro->edtMovimento)));
        EXPECT_EQ(quitadas->rowCount(), std::count_if(mostradas.begin(), mostradas.end(),
                                                      [](const auto& p) { return p.second == "RECEBIDA"; }));
        ++movimento;
    }
}

// A window the clerk types into, with the cell of a grid left with its editor open: how it opens over the started
// program (the grid returned, shown in the active window), the column typed into on the first line and the text typed
// (as the server then gives it back), the rows it needs, where the value is stored, and whether the window, freed when
// closed, asks then.
struct TJanelaDigitada {
    const char* Titulo;
    std::function<QTableView*(Tfrmnota&)> Abrir;
    int Coluna;
    const char* Texto;
    std::vector<std::string> Preparo;
    const char* Gravado;
    bool PerguntaAoFechar;
};

QTableView* GradeDaJanela(QWidget* Janela, const char* Grade) {
    if (!Janela) return nullptr;
    MostrarNaFrente(Janela);
    auto* grade = Janela->findChild<QTableView*>(Grade);
    if (grade) TrazerAVista(grade);
    return grade;
}

QTableView* GradeDoBotao(Tfrmnota& Principal, const char* Botao, const char* Classe, const char* Grade) {
    ClicarComMouse(Principal.findChild<QPushButton*>(Botao));
    return GradeDaJanela(JanelaAberta(Classe), Grade);
}

const TJanelaDigitada JanelasDigitadas[] = {
    {"Controle Financeiro",
     [](Tfrmnota& P) { return GradeDoBotao(P, "btnFinanceiro", "Tfrmlanca1", "grdAbertas"); },
     3,
     "25",
     {"INSERT INTO lancbanco (Movimento, NotaFiscal, Entrada) VALUES (1, 1, 'X')",
      "INSERT INTO lancpag (Numnota, Valor, Quitado, Entrada) VALUES (1, 10, 'A RECEBER', 1)"},
     "SELECT Valor FROM lancpag",
     false},
    {"Clientes e Fornecedores",
     [](Tfrmnota& P) { return GradeDoBotao(P, "btnClientes", "TFRMclientes", "DBGrid1"); },
     1,
     "NOVO",
     {"INSERT INTO clientes (CNPJ, Nome, Area) VALUES ('11444777000161', 'Peças Ação Ltda', '3106200')",
      "INSERT INTO itensproddb (Codcli, Descricao) VALUES ('11444777000161', 'ANTIGO')"},
     "SELECT Descricao FROM itensproddb",
     false},
    {"TRANSPORTADORAS",
     [](Tfrmnota& P) {
         QWidget* janela = CriarJanela("TFRMTRANSPORTADORAS", "TRANSPORTADORAS", &P);
         janela->setWindowFlag(Qt::Window);
         return GradeDaJanela(janela, "TBLITENSTRANSP");
     },
     3,
     "NOVO",
     {"INSERT INTO transp (CNPJ, Nome) VALUES ('11444777000161', 'Rodas Ltda')",
      "INSERT INTO itenstransp (COD, ESPECIE) VALUES ('11444777000161', 'ANTIGO')"},
     "SELECT ESPECIE FROM itenstransp",
     true},
    {"FRMSINTEGRA CTE v 1.6",
     [](Tfrmnota& P) { return GradeDoBotao(P, "btnSintegra", "TFRMSINTEGRA", "DBGrid4"); },
     3,
     "NOVO",
     {"INSERT INTO itenssintegra (ITEM, NumNota, Descprod) VALUES (1, 7, 'ANTIGO')"},
     "SELECT Descprod FROM itenssintegra",
     true},
    {"Lista de CT-e",
     [](Tfrmnota& P) { return GradeDaJanela(P.Janela("TFRMLISTNOTAS"), "DBGrid1"); },
     3,
     "NOVO",
     {"INSERT INTO notassai (NotaFiscal, Saida, RazaoSocial) VALUES ('3', 'X', 'ANTIGO')"},
     "SELECT RazaoSocial FROM notassai",
     false},
    {"frmregistropresumido1",
     [](Tfrmnota& P) { return GradeDaJanela(P.Janela("Tfrmregistropresumido1"), "gradeIcms"); },
     1,
     "18",
     {"INSERT INTO icms (EST, VAL) VALUES ('MG', 12)"},
     "SELECT VAL FROM icms",
     false},
};

// The question about values typed and not stored, naming one window, answered with Resposta.
void PerguntaSobre(TPrompterRoteiro& Prompter, const std::string& Titulo, const std::string& Antes,
                   const std::string& Verbo, size_t Resposta) {
    Prompter.EsperarEscolha(
        "Há valores digitados e não gravados em:\n\n- " + Titulo + "\n\nO que deseja fazer antes de " + Antes + "?",
        {"Gravar e " + Verbo, "Descartar e " + Verbo, "Não " + Verbo}, Resposta);
}

class JanelasComDigitacao : public ProgramaCompleto {
protected:
    // For each window, a program of its own: the window opened, its text typed into its cell and the editor left
    // open, then Passo; the text stored as "Gravar e ..." stored it, and the program ended.
    void ParaCadaJanela(const std::function<void(Tfrmnota&, const TJanelaDigitada&, QTableView*)>& Passo) {
        int n = 0;
        for (const TJanelaDigitada& j : JanelasDigitadas) {
            SCOPED_TRACE(j.Titulo);
            auto programa = IniciarComAsFamilias(
                [&](const std::string& Empresa) {
                    for (const std::string& sql : j.Preparo) ExecutarNaEmpresa(Empresa, sql);
                },
                "_j" + std::to_string(n++));
            Tfrmnota& principal = programa->Principal();
            principal.resize(1366, 768);
            principal.show();
            QTableView* grade = j.Abrir(principal);
            ASSERT_NE(grade, nullptr);
            grade->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(grade->window()));
            const QModelIndex celula = grade->model()->index(0, j.Coluna);
            ASSERT_TRUE(celula.isValid());
            DigitarSemConfirmar(grade, celula, j.Texto);
            Passo(principal, j, grade);
            EXPECT_EQ(Gravado(j), j.Texto);
            EXPECT_FALSE(principal.isVisible());
        }
    }
    std::string Gravado(const TJanelaDigitada& J) {
        return bancos_.back()->Conexao().Consultar(J.Gravado)[0][0].toString().toStdString();
    }
    void SairGravando(Tfrmnota& Principal, const std::string& Titulo) {
        PerguntaSobre(prompter_, Titulo, "sair do programa", "sair", 0);
        ClicarComMouse(Principal.btnSair);
    }
};

// "&Sair" with the cell's editor still open asks, naming the window; "Gravar e sair" stores the text typed.
TEST_F(JanelasComDigitacao, SairComEditorAberto) {
    ParaCadaJanela(
        [&](Tfrmnota& Principal, const TJanelaDigitada& J, QTableView*) { SairGravando(Principal, J.Titulo); });
}

// Closed by its title bar with the cell's editor open, a window freed then asks before it goes, and "Gravar e
// fechar" stores the text; a resident window keeps it, unstored, for the question at the program's end.
TEST_F(JanelasComDigitacao, FechadaPelaBarraDeTitulo) {
    ParaCadaJanela([&](Tfrmnota& Principal, const TJanelaDigitada& J, QTableView* Grade) {
        QPointer<QWidget> janela = Grade->window();
        if (J.PerguntaAoFechar)
            PerguntaSobre(prompter_, J.Titulo, "fechar a janela \"" + std::string(J.Titulo) + "\"", "fechar", 0);
        janela->close();
        QApplication::processEvents();
        EXPECT_TRUE(janela.isNull() || !janela->isVisible());
        if (J.PerguntaAoFechar) {
            EXPECT_EQ(Gravado(J), J.Texto);
            Principal.close();
            return;
        }
        EXPECT_NE(Gravado(J), J.Texto);
        SairGravando(Principal, J.Titulo);
    });
}

// A window the clerk opens from the main window's button before anything else, and closes again.
struct TPrimeiraJanela {
    const char* Botao;  // on the main window
    bool Modal;
};

const TPrimeiraJanela PrimeirasJanelas[] = {
    {"btnSintegra", false}, {"btnFinanceiro", false}, {"btnRelatorios", false},
    {"btnMdfe", true},      {"btnClientes", false},   {"btnEmpresas", false},
    {"btnFimDeMes", false}, {"btnManifest", false},   {"BtIncluir", false},
};

class EmpresaSemRegistros;

// A road that adds a record, and the table of the company that holds it afterwards.
struct TCaminhoInclusao {
    const char* Nome;
    void (EmpresaSemRegistros::*Fazer)(Tfrmnota& Principal);
    const char* Tabela;
};

void PrintTo(const TCaminhoInclusao& Caminho, std::ostream* Saida) { *Saida << Caminho.Nome; }

// The program on a company without records: started on it, or on a company with a CT-e and its line and then
// "Alterar" on the PRINCIPAL tab to it (with the parameter true). Each window of PrimeirasJanelas opened and closed
// first, then a road that adds a record.
class EmpresaSemRegistros : public ProgramaCompleto,
                            public ::testing::WithParamInterface<std::tuple<TCaminhoInclusao, bool>> {
public:
    void IncluirCte(Tfrmnota& P) { UltimoClique(P.BitBtn4); }
    void EntradaPrincipal(Tfrmnota& P) {
        prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(Fornecida(), estacao_.Base() + "/entrada", "a.xml"));
        UltimoClique(P.BitBtn9);
    }
    void EntradaSintegra(Tfrmnota& P) {
        Clicar(P.findChild<QPushButton*>("btnSintegra"));
        QWidget* sintegra = JanelaAberta("TFRMSINTEGRA");
        ASSERT_NE(sintegra, nullptr);
        prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(Fornecida(), estacao_.Base() + "/entrada", "s.xml"));
        prompter_.EsperarPergunta("informe novo codigo do produto", "P1 Peça de reposição Codigo sugerido: 1", "", "");
        prompter_.EsperarPergunta("Tipo Mercadoria",
                                  "Peça de reposição Defina Tipo de Mercadoria: 00-revenda 01-materia 02-embalagem "
                                  "03-em processo 04-Prod Acab 07-Uso/Cons 99-outros",
                                  "", "00");
        UltimoClique(sintegra->findChild<QPushButton*>("BitBtn26"));
        sintegra->close();
    }
    void CarregarUmCte(Tfrmnota& P) { CarregarCte(P.BitBtn51); }
    void CarregarCteNoRegistro(Tfrmnota& P) { CarregarCte(P.BitBtn42); }
    void NovoMdfe(Tfrmnota& P) {
        NaMesaMdfe(P, [this](TFRMMDFENEW& Mesa) { UltimoClique(Mesa.btnNovo); });
    }
    void IncluirNoFinanceiro(Tfrmnota& P) {
        Clicar(P.findChild<QPushButton*>("btnFinanceiro"));
        auto* financeiro = dynamic_cast<Tfrmlanca1*>(JanelaAberta("Tfrmlanca1"));
        ASSERT_NE(financeiro, nullptr);
        UltimoClique(financeiro->btnIncluir);
        financeiro->close();
    }

protected:
    // The button clicked as the clerk does, its tab brought to view.
    // The road's last click, after what a test expects of it before (AntesDoUltimoClique).
    void UltimoClique(QWidget* Botao) {
        if (AntesDoUltimoClique) AntesDoUltimoClique();
        Clicar(Botao);
    }
    std::function<void()> AntesDoUltimoClique;
    static void Clicar(QWidget* Botao) {
        ASSERT_NE(Botao, nullptr);
        TrazerAVista(Botao);
        ClicarComMouse(Botao);
    }
    // A supplier's NF-e with one product.
    static TNFeTeste Fornecida() {
        TNFeTeste nf;
        nf.EmitCNPJ = "98765432000110";
        nf.EmitNome = "Fornecedor Ação Ltda";
        return nf;
    }
    // A signed CT-e file of the test certificate's company, its cargo counted in volumes too, chosen in the
    // loader's dialog.
    void CarregarCte(QPushButton* Botao) {
        cte_teste::ComponenteCTeTeste emissor(cte::moCTe, estacao_.Base() + "/emissor");
        cte::Conhecimento& documento = emissor.NovoDocumento(77);
        cte::TInfQCollectionItem& volumes = documento.CTe.infCTeNorm.infCarga.infQ.New();
        volumes.cUnid = uUNIDADE;
        volumes.tpMed = "VOLUMES";
        volumes.qCarga = 12;
        documento.Assinar();
        const std::string arquivo = estacao_.Base() + "/entrada-cte.xml";
        GravarArquivoAtomico(arquivo, documento.XMLOriginal());
        prompter_.EsperarArquivo("Selecione o CT-e", arquivo);
        UltimoClique(Botao);
    }
    // The window of the row opened from its button and closed again.
    void AbrirEFechar(Tfrmnota& Principal, const TPrimeiraJanela& Janela) {
        auto* botao = Principal.findChild<QPushButton*>(Janela.Botao);
        if (Janela.Modal) NoDialogo([](QWidget* Dialogo) { Dialogo->close(); });
        Clicar(botao);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &Principal && w->isVisible()) w->close();
    }
    // "Alterar" on the PRINCIPAL tab to the company picked with the keyboard.
    void TrocarPara(Tfrmnota& Principal, const std::string& Empresa) {
        TrazerAVista(Principal.cbEmpresas);
        QTest::keyClick(Principal.cbEmpresas, Qt::Key_Down);
        ASSERT_EQ(Principal.cbEmpresas->currentText().toStdString(), Empresa);
        prompter_.EsperarMensagem("Empresa Atual " + Empresa);
        ClicarComMouse(Principal.btnAlterarEmpresa);
        ASSERT_EQ(LerConfig(chave::zdatabase), Empresa);
    }
    int Contar(const std::string& Sql) { return bancos_.back()->Conexao().Consultar(Sql)[0][0].toInt(); }
};

// The rows of a dataset whose key column is empty: a row begun and never stored.
int LinhasSemChave(const TDataSet& DataSet, const char* Chave) {
    if (!DataSet.Active()) return 0;
    const int campo = DataSet.IndiceCampo(Chave);
    int vazias = 0;
    for (int l = 0; l < DataSet.RecordCount(); ++l) vazias += DataSet.ValorNaLinha(l, campo).toString().isEmpty();
    return vazias;
}

// Opening a window adds no row: after each one the CT-e records and lines show none, and none is being edited. The
// road then stores its record without a failure; no record or line is left begun and blank, in the windows or on
// the server.
TEST_P(EmpresaSemRegistros, CaminhoGravaComoNumaEmpresaComRegistros) {
    const auto& [caminho, trocando] = GetParam();
    std::string vazia;
    auto programa = IniciarComAsFamilias([&](const std::string& Empresa) {
        vazia = Empresa;
        if (!trocando) return;
        ExecutarNaEmpresa(Empresa, "INSERT INTO notassai (NotaFiscal, Saida) VALUES ('5', 'X')");
        ExecutarNaEmpresa(Empresa, "INSERT INTO itensnota (NumNota, Descprod) VALUES ('5', 'Destino Ação')");
        vazia = NovaEmpresa("_b");
    });
    Tfrmnota& principal = programa->Principal();
    principal.resize(1366, 768);
    principal.show();
    if (trocando) TrocarPara(principal, vazia);
    ASSERT_EQ(bancos_.back()->Nome(), vazia);
    Tfrmmodule& modulo = programa->Modulo();
    TDataSet& nota = modulo.DataSet("tblnota");
    TDataSet& itens = modulo.DataSet("tblitensnota");

    for (const TPrimeiraJanela& janela : PrimeirasJanelas) {
        SCOPED_TRACE(janela.Botao);
        AbrirEFechar(principal, janela);
        EXPECT_TRUE(!nota.Active() || nota.IsEmpty());
        EXPECT_TRUE(!itens.Active() || itens.IsEmpty());
        EXPECT_FALSE(nota.Editando());
        EXPECT_FALSE(itens.Editando());
        EXPECT_EQ(principal.dbgriditens->model()->rowCount(), 0);
    }

    (this->*caminho.Fazer)(principal);
    EXPECT_EQ(Contar(std::string("SELECT COUNT(*) FROM ") + caminho.Tabela), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE COALESCE(NotaFiscal, '') = ''"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE COALESCE(NumNota, '') = ''"), 0);
    EXPECT_EQ(LinhasSemChave(nota, "NotaFiscal"), 0);
    EXPECT_EQ(LinhasSemChave(itens, "NumNota"), 0);
}

const TCaminhoInclusao CaminhosInclusao[] = {
    {"IncluirCte", &EmpresaSemRegistros::IncluirCte, "notassai"},
    {"EntradaPrincipal", &EmpresaSemRegistros::EntradaPrincipal, "notassai"},
    {"EntradaSintegra", &EmpresaSemRegistros::EntradaSintegra, "notassai"},
    {"CarregarUmCte", &EmpresaSemRegistros::CarregarUmCte, "notassai"},
    {"CarregarCteNoRegistro", &EmpresaSemRegistros::CarregarCteNoRegistro, "notassai"},
    {"NovoMdfe", &EmpresaSemRegistros::NovoMdfe, "mdfe"},
    {"IncluirNoFinanceiro", &EmpresaSemRegistros::IncluirNoFinanceiro, "lancbanco"},
};

INSTANTIATE_TEST_SUITE_P(CaminhosDeInclusao, EmpresaSemRegistros,
                         ::testing::Combine(::testing::ValuesIn(CaminhosInclusao), ::testing::Bool()),
                         [](const auto& Info) {
                             return std::string(std::get<0>(Info.param).Nome) +
                                    (std::get<1>(Info.param) ? "AposAlterar" : "NaPartida");
                         });

// The companies window on the PRINCIPAL tab, opened from its button.
QWidget* AbrirCadastroDeEmpresas(Tfrmnota& Principal) {
    auto* botao = Principal.findChild<QPushButton*>("btnEmpresas");
    TrazerAVista(botao);
    ClicarComMouse(botao);
    return JanelaAberta("TFRMEMPRESAS");
}

// The company this station is connected to is never deleted from under it: the companies window refuses, naming
// it. Another company goes after a question that says what stays, and its database does stay. The next
// "&Incluir CTE" takes the connected company's identity.
TEST_F(ProgramaCompleto, EmpresaEmUsoNaoSaiDoCadastro) {
    std::string a, b;
    auto programa = IniciarComAsFamilias([&](const std::string& Empresa) {
        a = Empresa;
        b = NovaEmpresa("_b");
    });
    Tfrmnota& principal = programa->Principal();
    principal.resize(1366, 768);
    principal.show();
    QWidget* empresas = AbrirCadastroDeEmpresas(principal);
    ASSERT_NE(empresas, nullptr);
    const auto clicar = [&](const char* Botao) { ClicarComMouse(empresas->findChild<QPushButton*>(Botao)); };

    prompter_.EsperarErro("A empresa " + a +
                          " (CNPJ 12345678000195) é a empresa em uso nesta estação: troque de empresa antes de "
                          "excluí-la.");
    clicar("btnExcluir");
    EXPECT_EQ(ColunaEmpresa(a, "Nome"), a);
    clicar("btnProximo");
    prompter_.EsperarConfirmacao("Confirma a Exclusao da empresa " + b +
                                     " (CNPJ 12345678000195)? Sai apenas do cadastro de empresas: o banco de dados "
                                     "da empresa, seus documentos e arquivos continuam guardados.",
                                 true);
    clicar("btnExcluir");
    EXPECT_EQ(ColunaEmpresa(b, "Nome"), "");
    EXPECT_EQ(empresas_.Conexao()
                  .Consultar("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?", {Q(b)})[0][0]
                  .toInt(),
              1);
    clicar("btnSair");

    TrazerAVista(principal.BitBtn4);
    ClicarComMouse(principal.BitBtn4);
    const auto campos = bancos_.front()->Conexao().Consultar("SELECT `Campo5` FROM `notassai`");
    ASSERT_EQ(campos.size(), 1u);
    EXPECT_EQ(campos[0][0].toString().toStdString(), a);
}

// The company this program started on is deleted from the companies table at another station (a data module of its
// own on the same server, through the companies window's cursor). Each road that adds a record then tells the clerk,
// naming the company, and stores nothing under it; the program goes on.
class EmpresaExcluidaEmOutraEstacao : public EmpresaSemRegistros {
protected:
    void ExcluirNaOutraEstacao(const std::string& Empresa) {
        Tfrmmodule outra;
        CadastroNaOutraEstacao(outra, Empresa).Delete();
    }
};

// What the window says before each road's refusal: its caption and, for the CT-e loads, the file.
std::string InicioRecusa(const std::string& Caminho, const std::string& ArquivoCte) {
    if (Caminho == "IncluirCte") return "Incluir CTE: ";
    if (Caminho == "EntradaPrincipal") return "Carregar XML de NF Ent: ";
    if (Caminho == "CarregarUmCte") return "Carregar um CTE: Arquivo " + ArquivoCte + ": ";
    if (Caminho == "CarregarCteNoRegistro") return "Carregar CT-eletronico: Arquivo " + ArquivoCte + ": ";
    return "";
}

TEST_P(EmpresaExcluidaEmOutraEstacao, CaminhoNadaGrava) {
    const TCaminhoInclusao& caminho = std::get<0>(GetParam());
    std::string empresa;
    auto programa = IniciarComAsFamilias([&](const std::string& Empresa) { empresa = Empresa; });
    Tfrmnota& principal = programa->Principal();
    principal.resize(1366, 768);
    principal.show();
    ExcluirNaOutraEstacao(empresa);

    const std::string inicio = InicioRecusa(caminho.Nome, estacao_.Base() + "/entrada-cte.xml");
    AntesDoUltimoClique = [&] {
        prompter_.EsperarErro(inicio + "A empresa " + empresa +
                              " foi excluída do cadastro de empresas, talvez em outra estação: nada foi gravado. "
                              "Escolha uma empresa cadastrada na lista da aba PRINCIPAL e clique em Alterar.");
    };
    (this->*caminho.Fazer)(principal);
    EXPECT_EQ(Contar(std::string("SELECT COUNT(*) FROM ") + caminho.Tabela), 0);
}

// SINTEGRA's entry is refused too, before the questions it asks inside its transaction, which its road expects.
std::vector<TCaminhoInclusao> CaminhosRecusados() {
    std::vector<TCaminhoInclusao> caminhos(std::begin(CaminhosInclusao), std::end(CaminhosInclusao));
    std::erase_if(caminhos, [](const TCaminhoInclusao& C) { return C.Nome == std::string("EntradaSintegra"); });
    return caminhos;
}

INSTANTIATE_TEST_SUITE_P(CaminhosDeInclusao, EmpresaExcluidaEmOutraEstacao,
                         ::testing::Combine(::testing::ValuesIn(CaminhosRecusados()), ::testing::Values(false)),
                         [](const auto& Info) { return std::string(std::get<0>(Info.param).Nome); });

// How the companies window was left after the clerk looked at the other company in it; or the connected company's
// record corrected at another station meanwhile.
enum class TCadastroEmpresas { FechadoNaOutra, AbertoNaOutra, CorrigidoEmOutraEstacao };

// Whether Texto holds Trecho, in words a failure reads.
std::string Contem(const std::string& Texto, const std::string& Trecho) {
    return Texto.find(Trecho) != std::string::npos ? "contém " + Trecho : "não contém " + Trecho;
}

// One identity a road gave, beside the connected company's.
struct TIdentidadeLida {
    const char* Onde;
    std::string Lido;
    std::string Esperado;
};

void ConferirIdentidades(const std::vector<TIdentidadeLida>& Lidas) {
    for (const TIdentidadeLida& l : Lidas) EXPECT_EQ(l.Lido, l.Esperado) << l.Onde;
}

std::string Juntar(const std::vector<std::string>& Partes) {
    std::string texto;
    for (const std::string& p : Partes) texto += (texto.empty() ? "" : "; ") + p;
    return texto;
}

// A file's bytes; empty when there is none, for the checks after to say what is missing.
std::string LerSeHouver(const std::string& Arquivo) {
    return std::filesystem::exists(Arquivo) ? LerArquivoBytes(Arquivo) : "";
}

// The records of a SINTEGRA file by their type (the first two characters of a line).
std::map<std::string, std::string> RegistrosSintegra(const std::string& Arquivo) {
    std::map<std::string, std::string> registros;
    std::istringstream linhas(AnsiParaUtf8(LerSeHouver(Arquivo)));
    for (std::string linha; std::getline(linhas, linha);)
        if (linha.size() >= 2) registros.emplace(linha.substr(0, 2), linha);
    return registros;
}

// A mail's headers and the contents of its parts, decoded.
struct TMensagemLida {
    std::string De, Assunto, Conteudo;
};
TMensagemLida LerMensagem(const nlohmann::json& Mensagem) {
    const nlohmann::json estrutura = EstruturaMime(Mensagem["data"].get<std::string>());
    TMensagemLida lida{estrutura["headers"]["From"][0].get<std::string>(),
                       estrutura["headers"]["Subject"][0].get<std::string>(), ""};
    for (const auto& parte : estrutura["parts"]) {
        if (!parte["payload"].is_string()) continue;
        const std::string carga = parte["payload"].get<std::string>();
        lida.Conteudo += parte["type"].get<std::string>().starts_with("text/")
                             ? carga
                             : QByteArray::fromBase64(QByteArray::fromStdString(carga)).toStdString();
    }
    return lida;
}

// The program on the company A of the test certificate, beside a second company B of another CNPJ, state, city,
// registry numbers and mail; after the start the clerk opens "EMPRESA MATRIZ/FILIAL", which shows A, looks at B
// with "&Proximo" and leaves with "&Sair" without typing, or keeps the window open on B; or another station corrects
// A's legal name, state registration and street. Every road of A then reads A's identity as the server holds it, and
// nothing is filed in B's folders.
class EmpresaConectada : public ProgramaCompleto, public ::testing::WithParamInterface<TCadastroEmpresas> {
protected:
    static constexpr const char* CnpjA = "12345678000195";
    static constexpr const char* CnpjB = "60701190000104";

    // A's columns besides those of the certificate's company, and all of B's.
    void Preparar(const std::string& A) {
        a_ = nome_ = A;
        b_ = NovaEmpresa("_b");
        DefinirEmpresa(a_, "Banco", a_);  // as every company row holds it since the program's upgrade
        const std::pair<const char*, const char*> colunasA[] = {
            {"Cpf", "AAA1A11"}, {"Filial", "MG"}, {"@email", "fiscal@a.test"}, {"Telefone", "3132221111"}};
        for (const auto& [coluna, valor] : colunasA) DefinirEmpresa(a_, coluna, valor);
        const std::pair<const char*, const char*> colunasB[] = {{"CNPJ", CnpjB},
                                                                {"InscEstadual", "110042490114"},
                                                                {"AIDF", "99999999"},
                                                                {"Cpf", "BBB2B22"},
                                                                {"Filial", "SP"},
                                                                {"Endereco", "Avenida Paulista"},
                                                                {"Num", "1000"},
                                                                {"Bairro", "Bela Vista"},
                                                                {"Codcidade", "3550308"},
                                                                {"Cidade", "São Paulo"},
                                                                {"Estado", "SP"},
                                                                {"Codest", "35"},
                                                                {"Cep", "01310100"},
                                                                {"@email", "fiscal@b.test"},
                                                                {"Telefone", "1133334444"},
                                                                {"Fantasia", "Outra Ação"}};
        for (const auto& [coluna, valor] : colunasB) DefinirEmpresa(b_, coluna, valor);
    }

    // "EMPRESA MATRIZ/FILIAL" on the PRINCIPAL tab, opened on the connected company; "&Proximo" to B; "&Sair" or
    // not, by the test's parameter. The tab the main window was on is shown again.
    void OlharAOutraEmpresa(Tfrmnota& Principal) {
        const int aba = Principal.PageControl->currentIndex();
        auto* botao = Principal.findChild<QPushButton*>("btnEmpresas");
        TrazerAVista(botao);
        ClicarComMouse(botao);
        QWidget* empresas = JanelaAberta("TFRMEMPRESAS");
        ASSERT_NE(empresas, nullptr);
        auto* nome = empresas->findChild<QLineEdit*>("edtNome");
        EXPECT_EQ(nome->text().toStdString(), a_);
        ClicarComMouse(empresas->findChild<QPushButton*>("btnProximo"));
        ASSERT_EQ(nome->text().toStdString(), b_);
        EXPECT_EQ(empresas->findChild<QLineEdit*>("edtCNPJ")->text().toStdString(), "60.701.190/0001-04");
        if (GetParam() == TCadastroEmpresas::FechadoNaOutra) {
            ClicarComMouse(empresas->findChild<QPushButton*>("btnSair"));
            EXPECT_EQ(JanelaAberta("TFRMEMPRESAS"), nullptr);
        }
        Principal.PageControl->setCurrentIndex(aba);
    }

    // Another station (a data module of its own on the same server) corrects A's legal name, state registration and
    // street in its companies cursor and saves them as the companies window's "&Gravar" does.
    void CorrigirNaOutraEstacao() {
        Tfrmmodule outra;
        TDataSet& cadastro = CadastroNaOutraEstacao(outra, a_);
        cadastro.Edit();
        nome_ = "TRANSPORTES CORRIGIDOS LTDA";
        ie_ = "0623079040162";
        rua_ = "Rua Nova";
        for (const auto& [coluna, valor] :
             {std::pair<const char*, std::string>{"Nome", nome_}, {"InscEstadual", ie_}, {"Endereco", rua_}})
            cadastro.FieldByName(coluna).SetAsString(valor);
        GravarCadastroEmpresa(cadastro);
    }

    // What the test's parameter makes of the company after the start.
    void DepoisDoInicio(Tfrmnota& Principal) {
        if (GetParam() == TCadastroEmpresas::CorrigidoEmOutraEstacao) return CorrigirNaOutraEstacao();
        OlharAOutraEmpresa(Principal);
    }

    // Nothing of the program in B's folders.
    bool PastaDeBCriada() const { return std::filesystem::exists(PastasEmpresa(b_).Empresa); }

    std::string a_, b_;
    // A's legal name, state registration and street as the server holds them when the roads run.
    std::string nome_, ie_ = "0623079040081", rua_ = "Rua Ação";
};

// The CT-e road ("&Incluir CTE", the NF-e loaded through "Carregar Xmls", "&Gravar", "GERAR CTE" against the fake
// authority and its DACTE) and the MDF-e road ("Novo MDFE" with that CT-e, the trip typed, "GERAR MDFE"): the
// record's company fields, the documents' issuer, the printed page and the files are A's.
TEST_P(EmpresaConectada, CteEManifestoTomamAEmpresaConectada) {
    if (PastaSchemasCTe().empty() || PastaSchemasMDFe().empty())
        GTEST_SKIP() << "The official CT-e or MDF-e schema package is missing.";
    LigarComponentesAJanela();
    TComServicoGravador impressao;
    TFakeAuthority autoridade;
    auto programa =
        IniciarNaEmpresaDoCertificado(autoridade, "SN", [this](const std::string& Empresa) { Preparar(Empresa); });
    Tfrmnota& principal = programa->Principal();
    DepoisDoInicio(principal);
    TBancoTemporario& banco = *bancos_.front();
    const TPastasEmpresa pastas = PastasEmpresa(a_);

    const std::string numero = EmitirCte(*programa, NFeParaCuritiba());
    const auto campos = LinhaDoCte(banco, numero, "`Campo5`, `Campo2`, `PlacaVeiculo`, `UFveiculo`, `Chave_acesso`");
    ASSERT_EQ(campos.size(), 5u);
    const std::string chave = campos[4].toString().toStdString();
    EXPECT_EQ(chave.size(), 44u);  // the issue signed and sent
    const std::string cte = LerSeHouver(pastas.CTe + "/" + chave + "-cte.xml");
    std::string dacte;
    EXPECT_EQ(impressao->Pedidos.size(), 1u);
    if (!impressao->Pedidos.empty()) {
        TFiltroPDF pdf;
        pdf.NomeArquivo = PastaArtefatosJanelas() + "/empresa-conectada-dacte.pdf";
        pdf.Gravar(impressao->Pedidos[0].Documento);
        dacte = TextoPdf(pdf.NomeArquivo);
    }
    size_t nfes = 0;
    if (std::filesystem::exists(pastas.XmlNFe))
        for (const auto& e : std::filesystem::directory_iterator(pastas.XmlNFe)) nfes += e.is_regular_file();

    CopiarSchemasMDFe(pastas);
    std::string manifesto, ufManifesto, localCarga;
    // A CT-e the issue refused leaves nothing for a manifest to carry.
    if (chave.size() == 44)
        NaMesaMdfe(principal, [&](TFRMMDFENEW& Mesa) {
            EXPECT_EQ(NovoManifestoComCte(Mesa, "empresa-conectada"), 1);
            const std::string nummdfe = Mesa.edtnummdfe->text().toStdString();
            const auto novo = banco.Conexao().Consultar(
                "SELECT `uf`, `localcarga`, `ufcarga` FROM `mdfe` WHERE `nummdfe` = ?", {Q(nummdfe)});
            ASSERT_EQ(novo.size(), 1u);
            ufManifesto = novo[0][0].toString().toStdString() + "/" + novo[0][2].toString().toStdString();
            localCarga = novo[0][1].toString().toStdString();
            DigitarViagem(Mesa, TViagem());
            prompter_.EsperarMensagem("Necessario configurar CONFIG.INI  emailativo=S");
            ClicarComMouse(Mesa.btnGerarMdfe);
            EsperarExecutor(Mesa.ExecutorFiscal());
            const auto chaveMdfe =
                banco.Conexao().Consultar("SELECT `chave_acesso` FROM `mdfe` WHERE `nummdfe` = ?", {Q(nummdfe)});
            ASSERT_EQ(chaveMdfe.size(), 1u);
            manifesto = LerSeHouver(pastas.MDFe + "/" + chaveMdfe[0][0].toString().toStdString() + "-mdfe.xml");
        });

    ConferirIdentidades({
        {"Incluir CTE: Campo5", campos[0].toString().toStdString(), nome_},
        {"Incluir CTE: RNTRC", campos[1].toString().toStdString(), "12345678"},
        {"Incluir CTE: placa", campos[2].toString().toStdString(), "AAA1A11"},
        {"Incluir CTE: UF da placa", campos[3].toString().toStdString(), "MG"},
        {"CT-e: emit/CNPJ", ElementoXml(cte, "CNPJ", "emit"), CnpjA},
        {"CT-e: emit/IE", ElementoXml(cte, "IE", "emit"), ie_},
        {"CT-e: emit/xNome", ElementoXml(cte, "xNome", "emit"), nome_},
        {"CT-e: enderEmit/xLgr", ElementoXml(cte, "xLgr", "enderEmit"), RemoverAcentos(rua_)},
        {"CT-e: enderEmit/xMun", ElementoXml(cte, "xMun", "enderEmit"), "Belo Horizonte"},
        {"CT-e: enderEmit/UF", ElementoXml(cte, "UF", "enderEmit"), "MG"},
        {"CT-e: RNTRC", ElementoXml(cte, "RNTRC", "rodo"), "12345678"},
        {"DACTE: CNPJ de A", Contem(dacte, "12.345.678/0001-95"), "contém 12.345.678/0001-95"},
        {"DACTE: CNPJ de B", Contem(dacte, "60.701.190/0001-04"), "não contém 60.701.190/0001-04"},
        {"DACTE: cidade de B", Contem(dacte, "Paulista"), "não contém Paulista"},
        {"NF-e carregada na pasta de A", std::to_string(nfes), "1"},
        {"Novo MDFE: UF", ufManifesto, "MG/MG"},
        {"Novo MDFE: local de carga", localCarga, "Belo Horizonte"},
        {"MDF-e: emit/CNPJ", ElementoXml(manifesto, "CNPJ", "emit"), CnpjA},
        {"MDF-e: emit/IE", ElementoXml(manifesto, "IE", "emit"), ie_},
        {"MDF-e: emit/xNome", ElementoXml(manifesto, "xNome", "emit"), nome_},
        {"MDF-e: enderEmit/xLgr", ElementoXml(manifesto, "xLgr", "enderEmit"), RemoverAcentos(rua_)},
        {"MDF-e: enderEmit/UF", ElementoXml(manifesto, "UF", "enderEmit"), "MG"},
        {"MDF-e: xMunCarrega", ElementoXml(manifesto, "xMunCarrega", "infMunCarrega"), "Belo Horizonte"},
        {"pasta de B", PastaDeBCriada() ? "criada" : "não criada", "não criada"},
    });
}

// The back office and the mail on a CT-e of A whose files are in A's folder (and, under the same names, in B's):
// "GERAR SINTEGRA" opens on A alone in its company grid and "EXPORTAR" writes A's records 10, 11 and 90 into a
// file named after A; "ARQUIVOS FIM DE MES /SPEED" captures the CT-e from A's folder; "Enviar Email" sends from
// A's address, in A's name and CNPJ, the files of A's folder.
TEST_P(EmpresaConectada, RetaguardaEEmailTomamAEmpresaConectada) {
    const std::string chave = "31301012345678000195570010000000451000000451";
    LigarComponentesAJanela();
    TPeerSmtp peer({"--auth", "none"});
    auto programa = IniciarComAsFamilias([&](const std::string& Empresa) {
        Preparar(Empresa);
        const std::pair<const char*, const char*> colunas[] = {
            {"InscEstadual", "0623079040081"}, {"Endereco", "Rua Ação"},     {"Num", "100"},   {"Bairro", "Centro"},
            {"Codcidade", "3106200"},          {"Cidade", "Belo Horizonte"}, {"Codest", "31"}, {"Cep", "30130000"}};
        for (const auto& [coluna, valor] : colunas) DefinirEmpresa(Empresa, coluna, valor);
        ExecutarNaEmpresa(Empresa,
                          "INSERT INTO notassai (NotaFiscal, Saida, Chave_acesso, DataEmissao, emailcli) "
                          "VALUES ('45', 'X', '" +
                              chave + "', '2030-10-01', 'cliente@cliente.test')");
    });
    // Starting the peer may have emptied the test's folders; both companies' folders hold the CT-e's files.
    for (const std::string& empresa : {a_, b_}) {
        const std::string pasta = PastasEmpresa(empresa).CTe + "/";
        std::filesystem::create_directories(pasta);
        GravarArquivoTexto(pasta + chave + "-cte.xml", "<cteProc>" + empresa + "</cteProc>");
        GravarArquivoTexto(pasta + "45.pdf", "%PDF-1.4 " + empresa);
    }
    std::vector<std::string> abertos;
    DefinirAbridorEndereco([&](const std::string& Url) { abertos.push_back(Url); });
    Tfrmnota& principal = programa->Principal();
    principal.show();
    DepoisDoInicio(principal);

    ClicarComMouse(principal.findChild<QPushButton*>("btnSintegra"));
    auto* sintegra = dynamic_cast<TFRMSINTEGRA*>(JanelaAberta("TFRMSINTEGRA"));
    ASSERT_NE(sintegra, nullptr);
    prompter_.EsperarMensagemIniciada("ATENCAO");
    prompter_.EsperarMensagemIniciada("PARA NOTAS DE ENTRADAS");
    prompter_.EsperarMensagemIniciada("total de registro");
    prompter_.EsperarMensagemIniciada("ARQUIVO GERADO COM SUCESSO");
    ClicarComMouse(sintegra->BitBtn2);
    std::vector<std::string> grade;
    for (int linha = 0; linha < sintegra->DBGrid7->model()->rowCount(); ++linha)
        grade.push_back(sintegra->DBGrid7->model()->index(linha, 0).data().toString().toStdString());
    const std::string arquivoA = estacao_.Instalacao() + "/SINTEGRA " + nome_ + " Outubro de 2030.txt";
    std::map<std::string, std::string> registro = RegistrosSintegra(arquivoA);
    sintegra->close();

    ClicarComMouse(principal.findChild<QPushButton*>("btnFimDeMes"));
    QWidget* fimDeMes = JanelaAberta("TFrmSPEDPisCofins");
    ASSERT_NE(fimDeMes, nullptr);
    ClicarComMouse(fimDeMes->findChild<QPushButton*>("BitBtn1"));
    ClicarComMouse(fimDeMes->findChild<QPushButton*>("BitBtn5"));
    std::vector<std::string> capturados;
    auto* lista = fimDeMes->findChild<QListWidget*>("ListBox1");
    for (int i = 0; i < lista->count(); ++i) capturados.push_back(lista->item(i)->text().toStdString());
    fimDeMes->close();

    TIniEstacao config(TArquivoEstacao::ConfigCte);
    config.Gravar(chave::emailativo, "S");
    config.Gravar(chave::xseg, "N");
    TrazerAVista(principal.edtHost);
    for (const auto& [edit, texto] : std::initializer_list<std::pair<QLineEdit*, std::string>>{
             {principal.edtHost, "127.0.0.1"}, {principal.edtPort, peer.Porta()}, {principal.edtUser, "u"}})
        Digitar(edit, texto);
    TrazerAVista(principal.bitbtn11);
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    ClicarComMouse(principal.bitbtn11);
    EsperarExecutor(principal.ExecutorFiscal());
    const std::vector<nlohmann::json> sessoes = peer.Sessoes(1);
    ASSERT_EQ(sessoes.size(), 1u);
    const TMensagemLida mensagem = LerMensagem(sessoes[0]["messages"][0]);

    ConferirIdentidades({
        {"SINTEGRA: grade de empresas", Juntar(grade), nome_},
        {"SINTEGRA: arquivo de A", std::filesystem::exists(arquivoA) ? "gravado" : "ausente", "gravado"},
        {"SINTEGRA: registro 10", Contem(registro["10"], std::string("10") + CnpjA), "contém 10" + std::string(CnpjA)},
        {"SINTEGRA: registro 10, IE", Contem(registro["10"], ie_), "contém " + ie_},
        {"SINTEGRA: registro 10, nome", Contem(registro["10"], nome_.substr(0, 35)), "contém " + nome_.substr(0, 35)},
        {"SINTEGRA: registro 10, cidade", Contem(registro["10"], "Belo Horizonte"), "contém Belo Horizonte"},
        {"SINTEGRA: registro 11", Contem(registro["11"], "11" + rua_), "contém 11" + rua_},
        {"SINTEGRA: registro 90", Contem(registro["90"], std::string("90") + CnpjA), "contém 90" + std::string(CnpjA)},
        {"Fim de mês: pasta de A", Juntar(capturados), PastasEmpresa(a_).CTe + "/" + chave + "-cte.xml"},
        {"Email: endereço do remetente", Contem(mensagem.De, "<fiscal@a.test>"), "contém <fiscal@a.test>"},
        {"Email: nome do remetente", Contem(mensagem.De, nome_), "contém " + nome_},
        {"Email: assunto", Contem(mensagem.Assunto, nome_), "contém " + nome_},
        {"Email: DACTE da pasta de A", Contem(mensagem.Conteudo, "%PDF-1.4 " + a_), "contém %PDF-1.4 " + a_},
        {"Email: XML da pasta de A", Contem(mensagem.Conteudo, "<cteProc>" + a_), "contém <cteProc>" + a_},
    });
    DefinirAbridorEndereco({});
}

INSTANTIATE_TEST_SUITE_P(CadastroDeEmpresas, EmpresaConectada,
                         ::testing::Values(TCadastroEmpresas::FechadoNaOutra, TCadastroEmpresas::AbertoNaOutra,
                                           TCadastroEmpresas::CorrigidoEmOutraEstacao),
                         [](const auto& Info) {
                             switch (Info.param) {
                                 case TCadastroEmpresas::FechadoNaOutra:
                                     return "FechadoNaOutra";
                                 case TCadastroEmpresas::AbertoNaOutra:
                                     return "AbertoNaOutra";
                                 default:
                                     return "CorrigidoEmOutraEstacao";
                             }
                         });

}  // namespace
