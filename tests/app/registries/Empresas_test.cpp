#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "CadastrosFixture.h"
#include "ColunasServidor.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/GravacaoExcluida.h"
#include "app/base/JanelaComModo.h"
#include "app/base/SelecionarCertificado.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/BancoLocal.h"
#include "app/dados/BancosDoPrograma.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/EsquemaBanco.h"
#include "app/dados/RotinaCriarBanco.h"
#include "app/registries/EMPRESAS.h"
#include "app/registries/EMPRESAS_banco.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"

namespace fs = std::filesystem;

namespace {

// A window that takes a mode, standing in for the taxpayer-registry window.
class TJanelaEmpresasTeste : public QWidget, public TJanelaComModo {
public:
    void DefinirModo(const std::string& Valor) override { Modo = Valor; }
    std::string Modo;
};

constexpr const char* NomeBanco = "ALFA  BETA";

// The companies window over the fixture's companies database holding one company, on a main window with the
// certificate serial edit and the certificate list made at start, the session's NF-e component and a stand-in
// taxpayer-registry window.
class Empresas : public CadastrosTeste {
protected:
    Empresas() : seletores_(SeletoresProvisorios()) {
        empresas_.Conexao().Executar(
            "INSERT INTO empresa (Codigo, CNPJ, Nome, Permitir, Contabilidade) VALUES "
            "(1, '12.345.678/0001-95', '" +
            std::string(NomeBanco) + "', 'Permitir', '0')");
        nfe_.Configuracoes().Geral().SetSSLCryptLib(cryWinCrypt);  // the store folder
        numSerie_ = new QLineEdit(&principal_);
        numSerie_->setObjectName("edtNumSerie");
        lista_ = new TfrmSelecionarCertificado(&principal_);
        janela_ = new TFRMEMPRESAS(Sessao(), &principal_);
        janela_->setWindowFlag(Qt::Window);
        janela_->show();
    }
    ~Empresas() override { delete janela_; }

    TSessaoFiscal Sessao() {
        TSessaoFiscal s{principal_, modulo_, cte_, executor_, seletores_, "", [this](const std::string& Classe) {
                            if (Classe == "TfrmSelecionarCertificado") return static_cast<QWidget*>(lista_);
                            return Classe == "TFRMCONSSINt" ? static_cast<QWidget*>(&sintegra_) : nullptr;
                        }};
        s.NFe = &nfe_;
        return s;
    }
    TDataSet& Empresa() { return DataSet(DataSetCadastroEmpresas); }
    // The company row in editing under Nome, with the operation kind and the regime a save asks for.
    void EditarComNome(const std::string& Nome) {
        if (!Empresa().Editando()) Empresa().Edit();
        Empresa().FieldByName("Nome").SetAsString(Nome);
        Empresa().FieldByName("Cnae").SetAsString("NORMAL");
        Empresa().FieldByName("TipoCadastro").SetAsString("DC");
    }
    QAbstractButton* Botao(const char* Nome) const { return janela_->findChild<QAbstractButton*>(Nome); }
    // Typed, then the focus goes on, as a clerk does.
    void DigitarNoEdit(const char* Edit, const std::string& Texto) {
        auto* edit = janela_->findChild<QLineEdit*>(Edit);
        ASSERT_NE(edit, nullptr) << Edit;
        Digitar(edit, Texto);
        SairDoControle(edit);
    }
    void Clicar(const char* Botao) {
        auto* b = janela_->findChild<QAbstractButton*>(Botao);
        ASSERT_NE(b, nullptr) << Botao;
        b->click();
    }
    std::string NaTabela(const std::string& Coluna) {
        const auto linhas = empresas_.Conexao().Consultar("SELECT `" + Coluna + "` FROM empresa WHERE Codigo = 1");
        return linhas.empty() ? "" : linhas[0][0].toString().toStdString();
    }
    bool BancoExiste(const std::string& Nome) {
        return !Banco()
                    .Consultar("SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?",
                               {QString::fromStdString(Nome)})
                    .empty();
    }

    TEstacaoTeste estacao_;
    QWidget principal_;
    TJanelaEmpresasTeste sintegra_;
    TSeletoresCte seletores_;
    TExecutorFiscal executor_;
    nfe::TROZuNFe nfe_;
    QLineEdit* numSerie_;
    TfrmSelecionarCertificado* lista_;
    QPointer<TFRMEMPRESAS> janela_;
};

// "&Gravar" asks first for the kind of operation, then for the regime; only with both is the company stored.
TEST_F(Empresas, GravarPedeModalidadeERegime) {
    const struct {
        const char* Cnae;
        const char* Regime;
        const char* Mensagem;
    } casos[] = {
        {"", "SN", "DEFINA A MODALIDADE DA EMPRESA CASO SEJA DEBITO/CREDITO SE ENQUADRA NA RET"},
        {"NORMAL", "", "DEFINA o regime da empresa SN DC"},
        {"NORMAL", "DC", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Cnae) + "/" + c.Regime);
        Empresa().Edit();
        Empresa().FieldByName("Cnae").SetAsString(c.Cnae);
        Empresa().FieldByName("TipoCadastro").SetAsString(c.Regime);
        if (c.Mensagem) prompter_.EsperarMensagem(c.Mensagem);
        Clicar("btnGravar");
        EXPECT_EQ(Empresa().Editando(), c.Mensagem != nullptr);
        EXPECT_EQ(NaTabela("Cnae"), c.Mensagem ? "" : c.Cnae);
        EXPECT_EQ(NaTabela("TipoCadastro"), c.Mensagem ? "" : c.Regime);
    }
    EXPECT_EQ(janela_->findChild<QComboBox*>("cbModalidade")->currentText(), "NORMAL");
}

// A company may take neither the name of a database of the server or of the program nor that of a folder of the
// installation: saving one shows why and stores nothing.
TEST_F(Empresas, GravarRecusaNomesReservados) {
    const std::string banco = "é o nome de um banco de dados do próprio servidor ou do programa";
    const std::string pasta = "é o nome de uma pasta ou arquivo da instalação";
    const struct {
        const char* Nome;
        const std::string& Motivo;
    } casos[] = {{"mysql", banco},    {"sys", banco},  {"information_schema", banco}, {"performance_schema", banco},
                 {"talviemp", banco}, {"DOCS", pasta}, {"Integrador", pasta},         {"dados0", pasta}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        EditarComNome(c.Nome);
        prompter_.EsperarMensagem("O nome da empresa \"" + std::string(c.Nome) + "\" não pode ser usado como pasta: " +
                                  c.Motivo + ". Corrija o nome no cadastro de empresas.");
        Clicar("btnGravar");
        EXPECT_EQ(NaTabela("Nome"), NomeBanco);
        Empresa().Cancel();
    }
}

// A name the server would refuse for the company's database is refused on the first save, with the reason, and
// nothing is stored: 64 characters at most as a grant writes it ("_" counting two), no null character, no
// character outside Unicode's basic plane.
TEST_F(Empresas, GravarRecusaNomesQueOServidorRecusa) {
    const std::string banco = "\" não serve para um banco de dados: ";
    const std::string limite = "TRANSPORTES_AÇÃO_" + std::string(22, '_') + "X";  // 64 as a grant writes it
    const struct {
        std::string Nome;
        std::string Mensagem;  // its start; none when the name is taken
    } casos[] = {
        {std::string(50, '_'), "O nome \"" + std::string(50, '_') + banco + "um banco de dados tem até 64"},
        {std::string("EMPRESA\0NULA", 12), "O nome da empresa \"EMPRESA"},
        {"EMPRESA \xF0\x9F\x9A\x9A", "O nome \"EMPRESA \xF0\x9F\x9A\x9A" + banco + "contém caracteres"},
        {limite + "X", "O nome \"" + limite + "X" + banco + "um banco de dados tem até 64"},
        {limite, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        EditarComNome(c.Nome);
        if (!c.Mensagem.empty()) prompter_.EsperarMensagemIniciada(c.Mensagem);
        Clicar("btnGravar");
        EXPECT_EQ(NaTabela("Nome"), c.Mensagem.empty() ? c.Nome : NomeBanco);
        EXPECT_EQ(NaTabela("Banco"), c.Mensagem.empty() ? c.Nome : "");
        if (Empresa().Editando()) Empresa().Cancel();
    }
}

// The first save fixes the company's database name to its legal name of then; a corrected legal name later is
// stored as it is, the database keeping the first. A new company may not take a name
// that is already another's database, in any letter case.
TEST_F(Empresas, RazaoSocialCorrigidaMantemOBanco) {
    const auto gravar = [&](const std::string& Nome) {
        EditarComNome(Nome);
        Clicar("btnGravar");
    };
    gravar(NomeBanco);
    EXPECT_EQ(NaTabela("Banco"), NomeBanco);
    gravar("ALFA BETA TRANSPORTES LTDA");
    EXPECT_EQ(NaTabela("Nome"), "ALFA BETA TRANSPORTES LTDA");
    EXPECT_EQ(NaTabela("Banco"), NomeBanco);
    EXPECT_EQ(janela_->findChild<QLineEdit*>("edtBanco")->text().toStdString(), NomeBanco);

    EXPECT_EQ(BancoDaEmpresa(Empresa()), NomeBanco);  // the database "Criar Banco de dados" makes

    Empresa().Append();
    Empresa().FieldByName("CNPJ").SetAsString("98765432000198");
    prompter_.EsperarMensagem(
        "Já existe uma empresa com o banco de dados \"alfa  beta\". Escolha outra Razão Social "
        "para a nova empresa.");
    gravar("alfa  beta");
    EXPECT_TRUE(Empresa().Editando());
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM " + Identificador(empresas_.Nome()) + ".empresa"), "1");
    Empresa().Cancel();
}

// The window browses a cursor of its own: whatever company it shows, the connected company the other windows read
// (tblempresa) stays the only one they see; a save of it there is read again for them.
TEST_F(Empresas, NavegaSemMoverAEmpresaConectada) {
    empresas_.Conexao().Executar("UPDATE empresa SET Cnae = 'NORMAL', TipoCadastro = 'DC' WHERE Codigo = 1");
    empresas_.Conexao().Executar(
        "INSERT INTO empresa (Codigo, CNPJ, Nome, Permitir, Contabilidade) VALUES "
        "(2, '60.701.190/0001-04', 'OUTRA', 'Permitir', '0')");
    ASSERT_TRUE(ConectarEmpresa(modulo_, NomeBanco));
    Clicar("btnAtualizar");
    auto* nome = janela_->findChild<QLineEdit*>("edtNome");
    TDataSet& conectada = DataSet("tblempresa");
    const struct {
        const char* Botao;
        const char* Mostrada;
    } passos[] = {{"btnProximo", "OUTRA"}, {"btnAnterior", NomeBanco}, {"btnProximo", "OUTRA"}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.Botao);
        Clicar(p.Botao);
        EXPECT_EQ(nome->text().toStdString(), p.Mostrada);
        EXPECT_EQ(conectada.RecordCount(), 1);
        EXPECT_EQ(conectada.FieldByName("Nome").AsString(), NomeBanco);
    }

    Clicar("btnAnterior");
    Clicar("btnAlterar");
    auto* fax = janela_->findChild<QLineEdit*>("edtFax");
    Digitar(fax, "(31) 3222-9999");
    SairDoControle(fax);
    EXPECT_EQ(conectada.FieldByName("Fax").AsString(), "");
    Clicar("btnGravar");
    EXPECT_EQ(NaTabela("Fax"), "3132229999");
    EXPECT_EQ(conectada.FieldByName("Fax").AsString(), "3132229999");
}

// The window opened again after "&Proximo" and "&Sair" shows the connected company, not the one it was left on, so
// that what the clerk types there goes to the company the program works in.
TEST_F(Empresas, AbertaDeNovoMostraAEmpresaConectada) {
    empresas_.Conexao().Executar(
        "INSERT INTO empresa (Codigo, CNPJ, Nome, Permitir, Contabilidade) VALUES "
        "(2, '60.701.190/0001-04', 'OUTRA', 'Permitir', '0')");
    ASSERT_TRUE(ConectarEmpresa(modulo_, NomeBanco));
    ClicarComMouse(janela_->findChild<QPushButton*>("btnAtualizar"));
    ClicarComMouse(janela_->findChild<QPushButton*>("btnProximo"));
    ASSERT_EQ(janela_->findChild<QLineEdit*>("edtNome")->text().toStdString(), "OUTRA");
    ClicarComMouse(janela_->findChild<QPushButton*>("btnSair"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela_.isNull(); }));

    janela_ = new TFRMEMPRESAS(Sessao(), &principal_);
    janela_->setWindowFlag(Qt::Window);
    janela_->show();
    EXPECT_EQ(janela_->findChild<QLineEdit*>("edtNome")->text().toStdString(), NomeBanco);
    GravarImagem(janela_, "TFRMEMPRESAS");
}

// A row the registry window started without the table's demanded values is still stored, denying the XMLs.
TEST_F(Empresas, GravarCompletaObrigatorios) {
    Empresa().Append();
    Empresa().FieldByName("CNPJ").SetAsString("98.765.432/0001-98");
    Empresa().FieldByName("Cnae").SetAsString("CTE");
    Empresa().FieldByName("TipoCadastro").SetAsString("SN");
    Clicar("btnGravar");
    const auto linhas =
        empresas_.Conexao().Consultar("SELECT Permitir, Contabilidade FROM empresa WHERE CNPJ = '98.765.432/0001-98'");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0][0].toString(), "Negar");
    EXPECT_EQ(linhas[0][1].toString(), "0");
}

TEST_F(Empresas, ExcluirPergunta) {
    const std::string pergunta = "Confirma a Exclusao da empresa " + std::string(NomeBanco) +
                                 " (CNPJ 12.345.678/0001-95)? Sai apenas do cadastro de empresas: o banco de dados da "
                                 "empresa, seus documentos e arquivos continuam guardados.";
    prompter_.EsperarConfirmacao(pergunta, false);
    Clicar("btnExcluir");
    EXPECT_EQ(NaTabela("Codigo"), "1");
    prompter_.EsperarConfirmacao(pergunta, true);
    Clicar("btnExcluir");
    EXPECT_EQ(NaTabela("Codigo"), "");
}

// The store holds a certificate without CNPJ and the A1 test certificate: the list shows only the A1, OK takes
// its serial into the main window's edit and the row; Cancel takes the edit as it is; an empty store lists one
// empty row, whose OK stores an empty serial.
TEST_F(Empresas, ListaDeCertificados) {
    TPastaCertificados loja;
    const std::string semCnpj = loja.Adicionar(PFXSemCNPJTeste(), SenhaCertificadoTeste);
    const std::string a1 = loja.Adicionar(LerArquivoBytes(CertificadoTeste("a1.pfx")), SenhaCertificadoTeste);
    const auto listar = [&](const char* Botao) {
        std::vector<std::string> linhas;
        NoDialogo([&](QWidget* Dialogo) {
            EXPECT_EQ(Dialogo, lista_);
            for (int l = 0; l < lista_->StringGrid1->rowCount(); ++l) {
                const QTableWidgetItem* item = lista_->StringGrid1->item(l, 0);
                linhas.push_back(item ? item->text().toStdString() : "");
            }
            Dialogo->findChild<QPushButton*>(Botao)->click();
        });
        Clicar("sbtnNumSerie");
        return linhas;
    };
    EXPECT_EQ(listar("btnOK"), std::vector<std::string>{a1});
    EXPECT_EQ(numSerie_->text().toStdString(), a1);
    EXPECT_EQ(Empresa().FieldByName("numeroserie").AsString(), a1);
    EXPECT_EQ(Empresa().State(), TDataSetState::dsEdit);
    EXPECT_EQ(lista_->StringGrid1->item(0, 2)->text(), "12345678000195");

    numSerie_->setText("ANTERIOR");
    listar("btnCancelar");
    EXPECT_EQ(Empresa().FieldByName("numeroserie").AsString(), "ANTERIOR");

    for (const std::string& serie : {semCnpj, a1}) ASSERT_TRUE(loja.Remover(serie));
    EXPECT_EQ(listar("btnOK"), std::vector<std::string>{""});
    EXPECT_EQ(numSerie_->text(), "");
    EXPECT_EQ(Empresa().FieldByName("numeroserie").AsString(), "");
}

// The company database is made with every table of the schema, the IBGE cities and the payment forms; asked again,
// an existing one is left as it is.
TEST_F(Empresas, CriarBancoDeDados) {
    const auto apagar = [this] { Banco().Executar("DROP DATABASE IF EXISTS " + Identificador(NomeBanco)); };
    apagar();
    const std::shared_ptr<void> depois(nullptr, [&](void*) { apagar(); });
    EXPECT_EQ(janela_->cbVersao->currentText(), "Antiga");
    static_cast<TJanelaEmpresas*>(janela_.data())->DefinirTipoCadastro("Nova");  // as the registry window does
    EXPECT_EQ(janela_->cbVersao->currentText(), "Nova");
    prompter_.EsperarMensagem("Banco de dados criado com sucesso.");
    Clicar("btnCriarBanco");
    ASSERT_TRUE(BancoExiste(NomeBanco));
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM " + Identificador(NomeBanco) + ".ibge"), "5571");  // the cities
    EXPECT_EQ(ValorNoBanco("SELECT GROUP_CONCAT(Descricao ORDER BY Codigo SEPARATOR ';') FROM " +
                           Identificador(NomeBanco) + ".formapag"),
              "A VISTA;SEM DATA;30 DIAS;30/60;30/60/90");
    for (const TTabelaEsquema& tabela : TabelasBanco(TBancoEsquema::Empresa)) {
        SCOPED_TRACE(tabela.Nome);
        EXPECT_EQ(ColunasNoServidor(Banco(), NomeBanco, tabela.Nome), ColunasEsperadas(tabela));
    }

    Banco().Executar("INSERT INTO " + Identificador(NomeBanco) + ".transp (CNPJ, Nome) VALUES ('1', 'FICA')");
    janela_->cbVersao->setCurrentText("Antiga");
    prompter_.EsperarMensagem("O banco de dados \"ALFA  BETA\" já existe; nada foi alterado.");
    Clicar("btnCriarBanco");
    EXPECT_EQ(ValorNoBanco("SELECT Nome FROM " + Identificador(NomeBanco) + ".transp"), "FICA");
}

// A name that cannot be a database is refused before the server is asked; any other version text does nothing.
TEST_F(Empresas, NomeInvalidoRecusado) {
    for (const char* nome : {"../x", "NOME "}) {
        SCOPED_TRACE(nome);
        Empresa().Edit();
        Empresa().FieldByName("Nome").SetAsString(nome);
        janela_->cbVersao->setCurrentText("Nova");
        std::string motivo;
        try {
            CriarBancoEmpresa(Banco(), nome, NomeBancoControle);
        } catch (const ENomeBancoInvalido& e) {
            motivo = e.what();
        }
        ASSERT_FALSE(motivo.empty());
        prompter_.EsperarMensagem(motivo);
        Clicar("btnCriarBanco");
        EXPECT_FALSE(BancoExiste(nome));
        Empresa().Cancel();
    }
}

// A login that may not create databases gets the server's message, and nothing is left behind.
TEST_F(Empresas, SemDireitoDeCriar) {
    const std::string usuario = "talvi_sem_criar";
    Banco().Executar("DROP USER IF EXISTS '" + usuario + "'@'%'");
    Banco().Executar("CREATE USER '" + usuario + "'@'%' IDENTIFIED BY 'senha-teste'");
    TParametrosConexao parametros = ParametrosServidorTeste();
    parametros.Usuario = usuario;
    parametros.Senha = "senha-teste";
    parametros.Banco.clear();
    TConexaoBanco limitada(parametros);
    limitada.Conectar();
    try {
        CriarBancoEmpresa(limitada, "SEM DIREITO", NomeBancoControle);
        ADD_FAILURE() << "made without the right";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("denied"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(BancoExiste("SEM DIREITO"));
    Banco().Executar("DROP USER '" + usuario + "'@'%'");
}

// "&Incluir" shows the registry window for the company and copies dados0 into the first free dados<n>; on an
// installation without dados0 (a fresh one) it makes that folder empty, without a word.
TEST_F(Empresas, IncluirCopiaPastaDados) {
    const std::string base = estacao_.Instalacao();
    GravarArquivoAtomico(base + "/dados0/a.ini", std::string("A"));
    GravarArquivoAtomico(base + "/dados0/b.txt", std::string("B"));
    GravarArquivoAtomico(base + "/dados1/antigo.txt", std::string("fica"));
    Clicar("btnIncluir");
    EXPECT_EQ(sintegra_.Modo, "MATRIZ");
    EXPECT_TRUE(sintegra_.isVisible());
    EXPECT_EQ(LerArquivoBytes(base + "/dados2/a.ini"), "A");
    EXPECT_EQ(LerArquivoBytes(base + "/dados2/b.txt"), "B");
    EXPECT_EQ(std::distance(fs::directory_iterator(base + "/dados1"), fs::directory_iterator()), 1);
    EXPECT_EQ(LerArquivoBytes(base + "/dados1/antigo.txt"), "fica");
    EXPECT_EQ(Empresa().FieldByName("FILIAL1").AsString(), "0");
    Empresa().Cancel();

    fs::remove_all(base + "/dados0");
    for (const char* pasta : {"/dados3", "/dados4"}) {
        SCOPED_TRACE(pasta);
        ClicarComMouse(janela_->findChild<QPushButton*>("btnIncluir"));
        EXPECT_TRUE(sintegra_.isVisible());
        EXPECT_TRUE(fs::is_directory(base + pasta));
        EXPECT_TRUE(fs::is_empty(base + pasta));
        EXPECT_EQ(Empresa().FieldByName("FILIAL1").AsString(), "0");
        Empresa().Cancel();
    }
    EXPECT_FALSE(fs::exists(base + "/dados0"));
}

// The window as the program runs it on a server prepared as scripts/run prepares it: the data module logged in as
// the program's own account of configcte.ini, which may make no database itself.
class EmpresasContaDoPrograma : public Empresas {
protected:
    EmpresasContaDoPrograma() : controle_("_adm", 50), primeira_("_p", 50) {
        primeira_.Conexao().Executar("DROP DATABASE " + Identificador(primeira_.Nome()));  // the preparation's
        TPreparoBancoLocal preparo;
        preparo.PastaConfiguracao = estacao_.Instalacao();
        preparo.Administrador = ParametrosServidorTeste();
        preparo.Host = preparo.Administrador.Host;
        preparo.Porta = preparo.Administrador.Porta;
        preparo.Usuario = usuario_;
        preparo.Empresa = primeira_.Nome();
        preparo.BancoEmpresas = empresas_.Nome();
        preparo.BancoControle = controle_.Nome();
        PrepararBancoLocal(preparo);
        for (const TBancoEsquema b : {TBancoEsquema::Empresas, TBancoEsquema::Empresa}) modulo_.FecharConexao(b);
        TConfiguracaoBanco config = LerConfiguracaoBanco(estacao_.Instalacao());
        config.Empresas.Banco = empresas_.Nome();
        modulo_.ConfigurarConexoes(config);
        modulo_.bancoControle = controle_.Nome();
        modulo_.zconection_talvi.Conectar();
        modulo_.zconection_talviemp.Conectar();
    }
    ~EmpresasContaDoPrograma() override {
        for (const char* host : HostsContaPrograma)
            Banco().ExecutarProtegido("DROP USER IF EXISTS '" + usuario_ + "'@'" + host + "'");
        Banco().ExecutarProtegido("DROP DATABASE IF EXISTS " + Identificador(Nova()));
    }
    // The new company, named as the database it gets (the server folds names to lower case).
    std::string Nova() const { return empresas_.Nome().substr(0, 40) + "_nova"; }
    void Escolher(const char* Lista, const char* Item) {
        auto* lista = janela_->findChild<QComboBox*>(Lista);
        ASSERT_NE(lista, nullptr) << Lista;
        lista->setFocus();
        const int destino = lista->findText(Item);
        ASSERT_GE(destino, 0) << Item;
        while (lista->currentIndex() != destino)
            QTest::keyClick(lista, lista->currentIndex() < destino ? Qt::Key_Down : Qt::Key_Up);
    }

    std::string usuario_ = "u" + std::to_string(std::hash<std::string>{}(empresas_.Nome()) % 100000000);
    TBancoTemporario controle_, primeira_;
};

// A company saved in the window gets its database from "Criar Banco de dados" at once, through the account the
// program runs on, which then reaches that database (a login to it, as "Alterar" makes, included) and nothing it did
// not reach before.
TEST_F(EmpresasContaDoPrograma, CriarBancoDeDadosSemReiniciar) {
    const std::string nova = Nova();
    TConexaoBanco& programa = modulo_.zconection_talviemp;
    const std::string outro = Identificador(empresas_.Nome().substr(0, 40) + "_outro");
    EXPECT_THROW(programa.Executar("CREATE DATABASE " + outro), EBancoDados);

    Empresa().Open();
    Empresa().Append();  // as the registry window starts a new company's row
    DigitarNoEdit("edtCNPJ", "98765432000198");
    DigitarNoEdit("edtNome", nova);
    Escolher("cbModalidade", "NORMAL");
    Escolher("cbRegime", "DC");
    ClicarComMouse(Botao("btnGravar"));
    ASSERT_FALSE(Empresa().Editando());
    ASSERT_EQ(BancoDaEmpresa(Empresa()), nova);
    prompter_.EsperarMensagem("Banco de dados criado com sucesso.");
    ClicarComMouse(Botao("btnCriarBanco"));

    const std::string banco = Identificador(nova);
    EXPECT_EQ(programa.Consultar("SELECT COUNT(*) FROM " + banco + ".`ibge`")[0][0].toInt(), 5571);
    EXPECT_NO_THROW(programa.Executar("INSERT INTO " + banco + ".`transp` (`CNPJ`, `Nome`) VALUES ('1', 'X')"));
    TParametrosConexao login = programa.Parametros();
    login.Banco = nova;
    TConexaoBanco empresa(login);
    EXPECT_NO_THROW(empresa.Conectar());
    EXPECT_THROW(programa.Executar("CREATE DATABASE " + outro), EBancoDados);
    EXPECT_THROW(programa.Consultar("SELECT 1 FROM " + Identificador(empresa_.Nome()) + ".`clientes`"), EBancoDados);

    prompter_.EsperarMensagem("O banco de dados \"" + nova + "\" já existe; nada foi alterado.");
    ClicarComMouse(Botao("btnCriarBanco"));
    EXPECT_EQ(programa.Consultar("SELECT COUNT(*) FROM " + banco + ".`transp`")[0][0].toInt(), 1);
}

// The registry numbers show with their masks, whatever they were stored with.
TEST_F(Empresas, Imagem) {
    empresas_.Conexao().Executar(
        "UPDATE empresa SET Cep = '01001000', Telefone = '3132221111', Fax = '31987654321', CNPJ = '12345678000195'");
    Empresa().Refresh();
    const std::pair<const char*, const char*> exibidos[] = {{"edtCep", "01001-000"},
                                                            {"edtTelefone", "(31) 3222-1111"},
                                                            {"edtFax", "(31) 98765-4321"},
                                                            {"edtCNPJ", "12.345.678/0001-95"}};
    for (const auto& [edit, texto] : exibidos) {
        auto* e = janela_->findChild<QLineEdit*>(edit);
        ASSERT_NE(e, nullptr) << edit;
        EXPECT_EQ(e->text().toStdString(), texto) << edit;
    }
    janela_->resize(1366, 768);
    GravarImagem(janela_, "empresas");
}

}  // namespace

// A second company typed over here while another station deletes it: "&Gravar" is refused once naming it, the
// typing kept as a new company or dropped, and "&Proximo" works at once.
TEST_F(Empresas, GravarEmpresaExcluidaEmOutraEstacao) {
    Tfrmmodule estacaoB;
    Conectar(estacaoB);
    const auto contar = [this](const std::string& Condicao) {
        return empresas_.Conexao().Consultar("SELECT COUNT(*) FROM empresa WHERE " + Condicao)[0][0].toInt();
    };
    GravarRegistroExcluido(
        prompter_, Empresa(),
        [&] {
            empresas_.Conexao().Executar("DELETE FROM empresa WHERE Codigo <> 1");
            empresas_.Conexao().Executar(
                "INSERT INTO empresa (Codigo, CNPJ, Nome, Banco, Cnae, TipoCadastro, Permitir, Contabilidade) "
                "VALUES (2, '98.765.432/0001-98', 'GAMA CARGAS', 'GAMA CARGAS', 'NORMAL', 'DC', 'Permitir', "
                "'0')");
            Empresa().Refresh();
            ASSERT_TRUE(Empresa().Locate("Codigo", {2}));
        },
        {[this] {
             Clicar("btnAlterar");
             Digitar(janela_->findChild<QLineEdit*>("edtFantasia"), "GAMA NOVA");
         },
         [&] { ExcluirNaOutraEstacao(estacaoB.DataSet(DataSetCadastroEmpresas), "Codigo", 2); },
         [this] { return janela_->findChild<QWidget*>("btnGravar"); },
         "A EMPRESA GAMA CARGAS (CNPJ 98.765.432/0001-98) FOI EXCLUÍDA EM OUTRA ESTAÇÃO. Os registros foram lidos de "
         "novo. O que foi digitado nela não foi gravado, mas foi guardado: pode ser incluído como uma nova empresa, "
         "para conferir e gravar, ou descartado.",
         "Incluir como nova empresa", [this] { return janela_->findChild<QWidget*>("btnProximo"); },
         [&] { return contar("Fantasia = 'GAMA NOVA'"); }});
}

// What another station (a data module of its own) holds open while the clerk saves or deletes the company here.
struct TTrabalhoDaOutra {
    const char* Nome;
    std::function<void(Tfrmmodule&)> Abrir;
    // The clerk's click: "btnGravar" after typing Telefone, or "btnExcluir" confirmed.
    const char* Botao;
    const char* Telefone;
    // The refusal the clerk reads, empty when the save or deletion goes through at once.
    std::string Recusa;
};

// Another station stores a record under the company (its transaction of the company's database open, as a question
// left open inside an import leaves it), or saves the same company's row. A save of a field here goes through at once
// and the other station's transaction goes on; only a save or deletion of the same row another station is writing, or
// a deletion of the company while a record is stored under it, waits, and for a few seconds at most: then the clerk
// is told why, what was typed still in the window, and the next click goes through once the other station is done.
TEST_F(Empresas, GravacaoNaoEsperaOutraEstacao) {
    empresas_.Conexao().Executar(
        "UPDATE empresa SET Banco = Nome, Cnae = 'NORMAL', TipoCadastro = 'DC', Telefone = '' WHERE Codigo = 1");
    const std::string pergunta = "Confirma a Exclusao da empresa " + std::string(NomeBanco) +
                                 " (CNPJ 12.345.678/0001-95)? Sai apenas do cadastro de empresas: o banco de dados da "
                                 "empresa, seus documentos e arquivos continuam guardados.";
    const std::string motivo =
        ": outra estação está gravando ou excluindo esta empresa agora, ou grava um registro "
        "dela, e o servidor não a liberou em 5 segundos. O que estava na janela continua nela, "
        "como foi digitado: tente de novo em instantes.";
    const std::string empresa = "A empresa " + std::string(NomeBanco);
    const auto registroAberto = [](Tfrmmodule& M) {
        M.zconection_talvi.StartTransaction();
        M.zconection_talvi.Executar(
            "INSERT INTO cadvendedor (Numero, Nome, Tel) SELECT MAX(Numero) + 1, 'EVA', '' FROM cadvendedor");
    };
    const TTrabalhoDaOutra casos[] = {
        {"um registro gravado sob a empresa", registroAberto, "btnGravar", "3133334444", ""},
        {"a mesma empresa gravada",
         [](Tfrmmodule& M) {
             M.zconection_talviemp.StartTransaction();
             M.zconection_talviemp.Consultar("SELECT 1 FROM empresa WHERE Codigo = 1 FOR UPDATE");
         },
         "btnGravar", "3144445555", empresa + " não foi gravada" + motivo},
        {"exclusão com um registro gravado sob a empresa", registroAberto, "btnExcluir", "",
         empresa + " (CNPJ 12.345.678/0001-95) não foi excluída" + motivo},
    };
    for (const TTrabalhoDaOutra& c : casos) {
        SCOPED_TRACE(c.Nome);
        Empresa().Refresh();
        Tfrmmodule outra;
        Conectar(outra);
        ASSERT_TRUE(ConectarEmpresa(outra, NomeBanco));
        c.Abrir(outra);
        const bool gravar = std::string(c.Botao) == "btnGravar";
        if (gravar) {
            ClicarComMouse(Botao("btnAlterar"));
            DigitarNoEdit("edtTelefone", c.Telefone);
        } else {
            prompter_.EsperarConfirmacao(pergunta, true);
        }
        const std::string coluna = gravar ? "Telefone" : "Codigo", antes = NaTabela(coluna);
        if (!c.Recusa.empty()) prompter_.EsperarErro(c.Recusa);
        const auto inicio = std::chrono::steady_clock::now();
        ClicarComMouse(Botao(c.Botao));
        // The server's own wait for a row is 50 seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(30));
        EXPECT_EQ(NaTabela(coluna), c.Recusa.empty() ? c.Telefone : antes);
        if (gravar && !c.Recusa.empty()) {
            EXPECT_TRUE(Empresa().Editando());
            EXPECT_EQ(Empresa().FieldByName("Telefone").AsString(), c.Telefone);
        }
        // The other station's transaction was neither undone nor held: it goes on and is stored.
        for (TConexaoBanco* conexao : {&outra.zconection_talvi, &outra.zconection_talviemp})
            if (conexao->EmTransacao()) EXPECT_NO_THROW(conexao->Commit());
        if (c.Recusa.empty()) continue;
        if (!gravar) prompter_.EsperarConfirmacao(pergunta, true);
        ClicarComMouse(Botao(c.Botao));
        EXPECT_EQ(NaTabela(coluna), c.Telefone);
    }
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM cadvendedor WHERE Nome = 'EVA'"), "2");
}
