#include <fstream>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "CadastrosFixture.h"
#include "PeerConsulta.h"
#include "RelogioFixo.h"
#include "app/ConsultaCancelada.h"
#include "app/ExclusaoAposFalha.h"
#include "app/GravacaoExcluida.h"
#include "app/base/CodigoSequencial.h"
#include "app/base/ControlesDados.h"
#include "app/base/JanelaComModo.h"
#include "app/registries/clientes.h"
#include "platform/rtl/CodePage.h"

namespace {

// The registry over the fixture's clients, standing on the last one; its zip-code lookup reads the settings file
// Configuracao.
class ClientesCadastro : public CadastrosTeste {
protected:
    ClientesCadastro() : configuracao_(estacao_.Base() + "/talvi.ini") {
        std::ofstream(configuracao_) << "[Enderecos]\n";
        janela_ = new TFRMclientes(modulo_, cte_, configuracao_, &principal_);
        janela_->setWindowFlag(Qt::Window);
        janela_->show();
    }
    TDataSet& Clientes() { return DataSet("tblclientes"); }
    void Clicar(const char* Botao) {
        auto* b = janela_->findChild<QPushButton*>(Botao);
        ASSERT_NE(b, nullptr) << Botao;
        b->click();
    }
    QLineEdit* Edit(const char* Nome) { return janela_->findChild<QLineEdit*>(Nome); }
    std::string Coluna(const std::string& Campo, const std::string& Cnpj) {
        return ValorNoBanco("SELECT `" + Campo + "` FROM clientes WHERE CNPJ = '" + Cnpj + "'");
    }

    TEstacaoTeste estacao_;
    std::string configuracao_;
    QWidget principal_;
    TFRMclientes* janela_;
};

// The number is checked when the edit is left; it stays, stored as its digits (an alphanumeric CNPJ as its
// characters), and shows with its mask.
TEST_F(ClientesCadastro, CpfOuCnpjConferidoAoSair) {
    const struct {
        const char *numero, *guardado;
        bool valido;
    } casos[] = {{"11.222.333/0001-81", "11222333000181", true},
                 {"123.456.789-09", "12345678909", true},
                 {"00000000000", "00000000000", true},
                 {"11.222.333/0001-80", "11222333000180", false},
                 {"1122233300018", "1122233300018", false},
                 // An alphanumeric CNPJ keeps its letters, in capitals, and is checked by its own rule.
                 {"12.ABC.345/01DE-35", "12ABC34501DE35", true},
                 {"12abc34501de35", "12ABC34501DE35", true},
                 {"ABC12345678923", "ABC12345678923", true},
                 {"10ABC000000280", "10ABC000000280", true},
                 {"12ABC34501DE36", "12ABC34501DE36", false}};
    Clicar("btnAlterar");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        if (!c.valido) prompter_.EsperarMensagem(TextoCnpjIncorreto);
        Digitar(Edit("edtCnpj"), c.numero);
        SairDoControle(Edit("edtCnpj"));
        EXPECT_EQ(Clientes().FieldByName("CNPJ").AsString(), c.guardado);
    }
    Clientes().Cancel();
}

// Zip code, phone and fax typed with their masks are stored as digits; the row shown again shows the masks.
TEST_F(ClientesCadastro, NumerosGuardadosSemMascara) {
    Clicar("btnAlterar");
    const struct {
        const char *edit, *coluna, *digitado, *guardado;
    } casos[] = {{"edtCep", "Cep", "01001-000", "01001000"},
                 {"edtTelefone", "Telefone", "(31) 3222-1111", "3132221111"},
                 {"edtFax", "FAX", "(31) 98765-4321", "31987654321"},
                 {"edtInscEstadual", "InscEstadual", "062.307.904/0081", "0623079040081"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edit);
        Digitar(Edit(c.edit), c.digitado);
        EXPECT_EQ(Clientes().FieldByName(c.coluna).AsString(), c.guardado);
    }
    Clientes().Post();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(ValorNoBanco(std::string("SELECT `") + c.coluna +
                               "` FROM clientes WHERE `Index` = " + Clientes().FieldByName("Index").AsString()),
                  c.guardado);
        EXPECT_EQ(Edit(c.edit)->text().toStdString(),
                  c.edit == std::string("edtInscEstadual") ? c.guardado : c.digitado);
    }
}

TEST_F(ClientesCadastro, IncluirNumeraPeloMaiorCodigo) {
    Clicar("btnIncluir");
    EXPECT_EQ(Clientes().State(), TDataSetState::dsInsert);
    EXPECT_EQ(Clientes().FieldByName("Codigo1").AsString(), "8");  // after 3, 7, 1, 2
    Clientes().Cancel();
    Banco().Executar("DELETE FROM clientes");
    Clientes().Refresh();
    Clicar("btnIncluir");
    EXPECT_EQ(Clientes().FieldByName("Codigo1").AsString(), "1");
    GravarImagem(janela_, "TFRMclientes");
}

// Two stations include a client at the same moment, both shown code 8: this window, and another station whose
// save stores its client first (its own data module, saving as the window's "&Gravar" does). The window's client,
// stored by "&Gravar" or by a move, takes the next code instead of repeating the other one's, and the window shows it.
class ClientesCadastroDuasEstacoes : public ClientesCadastro, public ::testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(GravadoPor, ClientesCadastroDuasEstacoes, ::testing::Values("btnGravar", "btnProximo"));

TEST_P(ClientesCadastroDuasEstacoes, IncluemAoMesmoTempo) {
    Tfrmmodule moduloB;
    Conectar(moduloB);
    TDataSet& clientesB = moduloB.DataSet("tblclientes");
    clientesB.Open();
    clientesB.Append();
    clientesB.FieldByName("Codigo1").SetAsInteger(ProximoCodigo(clientesB, "Codigo1"));
    clientesB.FieldByName("CNPJ").SetAsString("45723174000110");

    Clicar("btnIncluir");
    EXPECT_EQ(Clientes().FieldByName("Codigo1").AsString(), "8");
    EXPECT_EQ(clientesB.FieldByName("Codigo1").AsString(), "8");
    Digitar(Edit("edtCnpj"), "11.444.777/0001-61");
    Digitar(Edit("edtArea"), "3106200");
    GravarComCodigoNovo(clientesB, "Codigo1");
    Clicar(GetParam());

    EXPECT_EQ(Coluna("Codigo1", "45723174000110"), "8");
    EXPECT_EQ(Coluna("Codigo1", "11444777000161"), "9");
    EXPECT_EQ(Clientes().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Edit("edtCodigo")->text().toStdString(), "9");
}

TEST_F(ClientesCadastro, SairLogoAposIncluirDescartaALinhaVazia) {
    Clicar("btnIncluir");
    Clicar("btnSair");
    EXPECT_FALSE(janela_->isVisible());
    EXPECT_EQ(Clientes().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes"), "4");
}

// With no client in the list the fields are closed: a name and a city code typed take nothing, "Cliente
// Estrangeiro" ticked goes back and the clerk is told, and "&Gravar" stores no client. "&Incluir" opens them.
TEST_F(ClientesCadastro, ListaVaziaNaoGanhaClienteDigitado) {
    Banco().Executar("DELETE FROM clientes");
    Clientes().Refresh();
    for (const auto& [edit, texto] : {std::pair{"edtNome", "CLIENTE DIGITADO"}, std::pair{"edtArea", "3106200"}}) {
        SCOPED_TRACE(edit);
        EXPECT_TRUE(Edit(edit)->isReadOnly());
        QTest::mouseClick(Edit(edit), Qt::LeftButton);
        QTest::keyClicks(Edit(edit), texto);
        EXPECT_EQ(Edit(edit)->text().toStdString(), "");
    }
    auto* estrangeiro = janela_->findChild<QCheckBox*>("CheckBox1");
    prompter_.EsperarMensagem(SemRegistroParaDigitado);
    QTest::mouseClick(estrangeiro, Qt::LeftButton, {}, QPoint(8, estrangeiro->height() / 2));  // on its square
    EXPECT_FALSE(estrangeiro->isChecked());
    EXPECT_EQ(Clientes().State(), TDataSetState::dsBrowse);
    prompter_.EsperarErro("Não há registro para alterar");
    QTest::mouseClick(janela_->findChild<QPushButton*>("btnGravar"), Qt::LeftButton);
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes"), "0");

    Clicar("btnIncluir");
    EXPECT_FALSE(Edit("edtNome")->isReadOnly());
    Digitar(Edit("edtNome"), "CLIENTE DIGITADO");
    EXPECT_EQ(Clientes().FieldByName("Nome").AsString(), "CLIENTE DIGITADO");
    Clientes().Cancel();
}

TEST_F(ClientesCadastro, CepVazioOuCanceladoPedeUmCepValido) {
    for (const std::optional<std::string>& resposta : {std::optional<std::string>(""), std::optional<std::string>()}) {
        prompter_.EsperarPergunta("Cep", "Formato 00000000", "", resposta);
        prompter_.EsperarMensagem("Informe um Cep valido");
        Clicar("btnCep");
    }
}

// The service gives no IBGE code: the address comes, and saving then asks for the codes and stores nothing.
TEST_F(ClientesCadastro, EnderecoPorCepSemCodigoIbgeNaoGrava) {
    TPeerConsulta peer;
    const std::string resposta = Utf8ParaAnsi(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<resposta>\n<resultado>1</resultado>\n"
        "<resultado_txt>sucesso - cep completo</resultado_txt>\n<uf>SP</uf>\n<cidade>São Paulo</cidade>\n"
        "<bairro>Bela Vista</bairro>\n<tipo_logradouro>Avenida</tipo_logradouro>\n<logradouro>Paulista</logradouro>\n"
        "</resposta>\n");
    peer.DefinirRegras(nlohmann::json::array({{{"match", {{"path", "/web_cep.php"}}},
                                               {"body_file", peer.ArquivoResposta("republica.xml", resposta)},
                                               {"content_type", "text/xml; charset=iso-8859-1"}}}));
    std::ofstream(configuracao_) << "[Enderecos]\nCEP_RepublicaVirtual=127.0.0.1:" << peer.Porta() << "\n";

    Clicar("btnIncluir");
    Digitar(Edit("edtCnpj"), "11.444.777/0001-61");
    prompter_.EsperarPergunta("Cep", "Formato 00000000", "", "01310100");
    Clicar("btnCep");
    EXPECT_EQ(Clientes().FieldByName("Endereco").AsString(), "Avenida Paulista");
    EXPECT_EQ(Clientes().FieldByName("Cidade").AsString(), "São Paulo");
    EXPECT_EQ(Clientes().FieldByName("Area").AsString(), "");
    EXPECT_EQ(Edit("edtEndereco")->text(), "Avenida Paulista");
    prompter_.EsperarMensagem("CODEST E COD MUNICIPIO NAO DEVEM FICAR EM BRANCO");
    Clicar("btnGravar");
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes"), "4");
    ASSERT_EQ(peer.Requisicoes().size(), 1u);
    EXPECT_NE(peer.Requisicoes()[0].Caminho.find("cep=01310100"), std::string::npos);
    Clientes().Cancel();
}

// A zip-code service that sends its reply a byte a second: the lookup runs off the window's thread behind a
// progress line whose "Cancelar" returns at once, applying nothing; the window's events ran meanwhile. The window
// at 1366x768 with the progress line over it is grabbed for a look.
TEST_F(ClientesCadastro, EnderecoPorCepCanceladoNaoTravaNemAplica) {
    TPeerConsulta peer;
    peer.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"path", "/web_cep.php"}}}, {"body", "<resposta>" + std::string(200, ' ')}, {"drip", 1.0}}}));
    std::ofstream(configuracao_) << "[Enderecos]\nCEP_RepublicaVirtual=127.0.0.1:" << peer.Porta() << "\n";
    const std::string endereco = Clientes().FieldByName("Endereco").AsString();
    janela_->resize(1366, 768);
    prompter_.EsperarPergunta("Cep", "Formato 00000000", "", "01310100");
    const TConsultaCancelada consulta = CancelarConsultaEmAndamento(
        janela_, [&] { return !peer.Requisicoes().empty(); }, [&] { Clicar("btnCep"); }, "consulta-cep-em-andamento");
    EXPECT_EQ(consulta.Texto, "Consultando o Cep 01310100...");
    EXPECT_GE(consulta.Batidas, BatidasAntesDoCancelamento);
    EXPECT_LT(consulta.Segundos, 2.0);  // against a reply that would take over three minutes
    EXPECT_FALSE(consulta.ProgressoFicou);
    EXPECT_EQ(Clientes().FieldByName("Endereco").AsString(), endereco);
    EXPECT_EQ(peer.Requisicoes().size(), 1u);
}

// "&Gravar" fills the registration date and the IBGE copies: COD ESTADO follows the fiscal state code, and a
// fiscal code left empty takes COD ESTADO (typed, or filled from the zip code) instead of emptying it.
TEST_F(ClientesCadastro, GravarCompletaDataEIbge) {
    RelogioFixo relogio(EncodeDate(2026, 12, 13));
    const struct {
        const char* Digitado;
        const char* Cnpj;  // as stored
        const char* FormPag;
        const char* FormPagGravado;
        const char *UfIbge, *CdFiscal;  // typed; empty: left as it was
        const char* Estado;             // both stored
    } casos[] = {{"11.444.777/0001-61", "11444777000161", "A VISTA", "13/12/2026", "", "31", "31"},
                 {"45.723.174/0001-10", "45723174000110", "01/02/2025", "01/02/2025", "35", "", "35"},
                 {"12.345.678/0001-95", "12345678000195", "A VISTA", "13/12/2026", "35", "31", "31"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Cnpj);
        Clicar("btnIncluir");
        Digitar(Edit("edtCnpj"), c.Digitado);
        Digitar(Edit("edtArea"), "3106200");
        if (*c.UfIbge) Digitar(Edit("edtUfIbge"), c.UfIbge);
        if (*c.CdFiscal) Digitar(Edit("edtCdFiscal"), c.CdFiscal);
        Clientes().FieldByName("FormPag").SetAsString(c.FormPag);
        Clicar("btnGravar");
        EXPECT_EQ(Clientes().State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Coluna("Data de Cadastro", c.Cnpj), "2026-12-13");
        EXPECT_EQ(Coluna("FormPag", c.Cnpj), c.FormPagGravado);
        EXPECT_EQ(Coluna("UF_IBGE", c.Cnpj), c.Estado);
        EXPECT_EQ(Coluna("CDFISCAL", c.Cnpj), c.Estado);
        EXPECT_EQ(Coluna("COD_CIDADE_IBGE", c.Cnpj), "3106200");
    }
}

// "&Excluir" on ANA, run by ExcluirAposFalhaDoEnlace: the window keeps her after the lost COMMIT, and the next
// "&Excluir" never falls on another client.
TEST_F(ClientesCadastro, ExcluirDeNovoAposFalhaDoEnlace) {
    ExcluirAposFalhaDoEnlace(
        prompter_, [this]() -> TConexaoBanco& { return Clientes().Conexao(); },
        {"&Excluir",
         [this] {
             Banco().Executar("DELETE FROM clientes WHERE Nome = 'ANA'");
             Banco().Executar("INSERT INTO clientes (CNPJ, Codigo1, Nome) VALUES ('11.222.333/0001-81', 3, 'ANA')");
             Clientes().Refresh();
             ASSERT_TRUE(Clientes().Locate("Nome", {QString("ANA")}));
         },
         [this] { return janela_->findChild<QWidget*>("btnExcluir"); }, "Confirma a Exclusao do Cliente 3 - ANA",
         [this] { return Clientes().FieldByName("Nome").AsString(); }, "ANA",
         [this] { return ValorNoBanco("SELECT GROUP_CONCAT(Nome ORDER BY Nome) FROM clientes"); },
         "BETA INSUMOS,O'BRIEN TRANSPORTES,ZULU FORNECEDORA",
         "O CLIENTE 3 - ANA FOI EXCLUÍDO NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM RESPOSTA."});
}

TEST_F(ClientesCadastro, EstrangeiroEExcluirRecusado) {
    const std::string cnpj = Clientes().FieldByName("CNPJ").AsString();
    janela_->findChild<QCheckBox*>("CheckBox1")->click();
    const std::pair<const char*, const char*> esperados[] = {{"Cidade", "EXTERIOR"},
                                                             {"Cep", "0"},
                                                             {"Estado", "EX"},
                                                             {"UF_IBGE", "99"},
                                                             {"CDFISCAL", "99"},
                                                             {"Area", "9999999"},
                                                             {"COD_CIDADE_IBGE", "9999999"},
                                                             {"Telefone", "0000000000"}};
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(Clientes().FieldByName(campo).AsString(), valor) << campo;
    Clientes().Cancel();
    prompter_.EsperarConfirmacao("Confirma a Exclusao do Cliente " + Clientes().FieldByName("Codigo1").AsString() +
                                     " - " + Clientes().FieldByName("Nome").AsString(),
                                 false);
    Clicar("btnExcluir");
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes"), "4");
    EXPECT_EQ(Clientes().FieldByName("CNPJ").AsString(), cnpj);
}

// A window of another family that takes a mode.
class TJanelaModoTeste : public QWidget, public TJanelaComModo {
public:
    explicit TJanelaModoTeste(QWidget* Dono) : QWidget(Dono) { setObjectName("TFRMCONSSINt"); }
    void DefinirModo(const std::string& Modo) override { modo = Modo; }
    std::string modo;
};

TEST_F(ClientesCadastro, BuscasNosRegistrosRecebemOModo) {
    auto* sintegra = new TJanelaModoTeste(&principal_);
    sintegra->setWindowFlag(Qt::Window);
    Clicar("btnSintegra");
    EXPECT_EQ(sintegra->modo, "CLIENTES");
    EXPECT_TRUE(sintegra->isVisible());
    Clicar("btnReceita");  // no such window beside it: the placeholder shows
    auto* receita = janela_->findChild<QWidget*>("Tfrmconsclireceita");
    ASSERT_NE(receita, nullptr);
    EXPECT_TRUE(receita->isVisible());
}

}  // namespace

// Client 2 edited here while another station deletes it: "&Gravar" is refused once naming it, the typing kept as a
// new client or dropped, and "&Proximo" works at once.
TEST_F(ClientesCadastro, GravarClienteExcluidoEmOutraEstacao) {
    Tfrmmodule estacaoB;
    Conectar(estacaoB);
    GravarRegistroExcluido(
        prompter_, Clientes(),
        [this] {
            Banco().Executar("DELETE FROM clientes WHERE Codigo1 = 2 OR FANTASIA = 'LOJA DA BETA'");
            Banco().Executar(
                "INSERT INTO clientes (CNPJ, Codigo1, Nome) VALUES ('44.555.666/0001-20', 2, 'BETA "
                "INSUMOS')");
            Clientes().Refresh();
            ASSERT_TRUE(Clientes().Locate("Codigo1", {2}));
        },
        {[this] {
             Clicar("btnAlterar");
             Digitar(Edit("edtFantasia"), "LOJA DA BETA");
             Digitar(Edit("edtArea"), "3304557");
         },
         [&] { ExcluirNaOutraEstacao(estacaoB.DataSet("tblclientes"), "Codigo1", 2); },
         [this] { return janela_->findChild<QWidget*>("btnGravar"); },
         "O CLIENTE 2 - BETA INSUMOS FOI EXCLUÍDO EM OUTRA ESTAÇÃO. Os registros foram lidos de novo. O que foi "
         "digitado nele não foi gravado, mas foi guardado: pode ser incluído como um novo cliente, para conferir e "
         "gravar, ou descartado.",
         "Incluir como novo cliente", [this] { return janela_->findChild<QWidget*>("btnProximo"); },
         [this] { return std::stoi(ValorNoBanco("SELECT COUNT(*) FROM clientes WHERE FANTASIA = 'LOJA DA BETA'")); }});
}
