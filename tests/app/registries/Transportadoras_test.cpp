#include <fstream>
#include <utility>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "CadastrosFixture.h"
#include "PeerConsulta.h"
#include "RelogioFixo.h"
#include "RetransmissorBanco.h"
#include "app/CliqueMouse.h"
#include "app/ExclusaoAposFalha.h"
#include "app/GravacaoExcluida.h"
#include "app/JanelasTeste.h"
#include "app/base/JanelaComModo.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TarefaFiscal.h"
#include "app/registries/JanelasCadastros.h"
#include "app/registries/REGISTROtransp.h"
#include "app/registries/TRANSPORTADORAS.h"
#include "platform/rtl/CodePage.h"

namespace {

// A window that takes a mode, standing in for the registry lookups.
class TJanelaTransportadorasTeste : public QWidget, public TJanelaComModo {
public:
    void DefinirModo(const std::string& Valor) override { Modo = Valor; }
    std::string Modo;
};

// The registry over the fixture's carriers, on a main window whose session holds the carrier search and the
// lookups made at start; its zip-code lookup reads the settings file of the session.
class Transportadoras : public CadastrosTeste {
protected:
    Transportadoras() : configuracao_(estacao_.Base() + "/talvi.ini"), seletores_(SeletoresProvisorios()) {
        std::ofstream(configuracao_) << "[Enderecos]\n";
        busca_ = new Tfrmregistrotransp(modulo_, &principal_);
        LigarSessaoJanela(principal_, [this] { return Sessao(); });
        RegistrarJanelasCadastros();
        janela_ = new TFRMTRANSPORTADORAS(Sessao(), &principal_);
        janela_->setWindowFlag(Qt::Window);
        janela_->show();
    }
    ~Transportadoras() override {
        delete janela_;
        RegistrarJanela("TFRMTRANSPORTADORAS", {});
    }

    TSessaoFiscal Sessao() { return Sessao(modulo_); }
    TSessaoFiscal Sessao(Tfrmmodule& Modulo) {
        return {principal_,
                Modulo,
                cte_,
                executor_,
                seletores_,
                configuracao_,
                [this](const std::string& Classe) -> QWidget* {
                    if (Classe == "Tfrmregistrotransp") return busca_;
                    if (Classe == "TFRMCONSSINt") return &sintegra_;
                    return Classe == "Tfrmconsclireceita" ? &receita_ : nullptr;
                }};
    }
    TDataSet& Transp() { return DataSet("qtransp"); }
    void Clicar(const char* Botao) {
        auto* b = janela_->findChild<QPushButton*>(Botao);
        ASSERT_NE(b, nullptr) << Botao;
        b->click();
    }
    QLineEdit* Edit(const char* Nome) { return janela_->findChild<QLineEdit*>(Nome); }
    // The window of a second station, over its own data module.
    TFRMTRANSPORTADORAS* SegundaEstacao(Tfrmmodule& Outro) {
        auto* segunda = new TFRMTRANSPORTADORAS(Sessao(Outro), &principal_);
        segunda->setWindowFlag(Qt::Window);
        segunda->show();
        return segunda;
    }
    static QLineEdit* EditDe(TFRMTRANSPORTADORAS* Janela, const char* Nome) {
        return Janela->findChild<QLineEdit*>(Nome);
    }
    static void ClicarEm(TFRMTRANSPORTADORAS* Janela, const char* Botao) {
        QTest::mouseClick(Janela->findChild<QPushButton*>(Botao), Qt::LeftButton);
    }

    TEstacaoTeste estacao_;
    std::string configuracao_;
    QWidget principal_;
    TJanelaTransportadorasTeste sintegra_, receita_;
    TSeletoresCte seletores_;
    TExecutorFiscal executor_;
    Tfrmregistrotransp* busca_;
    QPointer<TFRMTRANSPORTADORAS> janela_;
};

// The new carrier's number is the table's highest + 1 whatever the last row shown; it is dated today.
TEST_F(Transportadoras, IncluirNumeraPelaTabela) {
    RelogioFixo relogio(EncodeDate(2026, 12, 13));
    const struct {
        const char* Linhas;
        int Esperado;
    } casos[] = {{"", 1}, {"INSERT INTO transp (CNPJ, Nome, CodEmp) VALUES ('1', 'SETE', 7), ('2', 'TRES', 3)", 8}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Esperado);
        Banco().Executar(*c.Linhas ? c.Linhas : "DELETE FROM transp");
        Clicar("btnAtualizar");
        Clicar("btnIncluir");
        EXPECT_EQ(Transp().State(), TDataSetState::dsInsert);
        EXPECT_EQ(Transp().FieldByName("CodEmp").AsString(), std::to_string(c.Esperado));
        EXPECT_EQ(Edit("edtData de Cadastro")->text(), "13/12/2026");
        Transp().Cancel();
    }
}

// "&Gravar" posts and applies the pending updates: another connection sees the carrier at once.
TEST_F(Transportadoras, GravarAplicaAsAtualizacoes) {
    Clicar("btnIncluir");
    Digitar(Edit("edtCNPJ"), "77.888.999/0001-81");
    Digitar(Edit("edtNome"), "TRANSPORTES NOVOS");
    Digitar(Edit("edtUsuario"), "ABC1D23");
    Clicar("btnGravar");
    EXPECT_FALSE(Transp().UpdatesPending());
    EXPECT_TRUE(Transp().Active());
    EXPECT_EQ(ValorNoBanco("SELECT Usuario FROM transp WHERE CNPJ = '77.888.999/0001-81'"), "ABC1D23");
}

// A plate typed into "PLACA" is stored in capitals without hyphen, blank or dot. One that still is no plate the MDF-e
// carries is refused as the box is left, for any carrier (the company's, which every CT-e copies, and another):
// the typing stays in the box, the field keeps what it held, and "&Gravar" refuses the same and stores nothing.
TEST_F(Transportadoras, PlacaGuardadaComoOMdfeALeva) {
    empresas_.Conexao().Executar("INSERT INTO empresa (CNPJ, Nome) VALUES ('12345678000195', 'EMPRESA')");
    DataSet("tblempresa").AbrirOuReler();
    const std::string longa =
        "\"PLACA\": \"ABC12345\" tem 8 caracteres, e a placa do MDF-e leva no máximo "
        "7 letras e algarismos, como ABC1234 ou ABC1D23.";
    const struct {
        const char* Cnpj;
        const char* Digitada;
        const char* Guardada;  // null when refused
        std::string Recusa;
    } casos[] = {
        {"77.888.999/0001-81", "abc-1d23", "ABC1D23", ""},
        {"12345678000195", "abc-1d23", "ABC1D23", ""},
        {"77.888.999/0001-81", "abc 1234", "ABC1234", ""},
        {"77.888.999/0001-81", "a.b.c-1.2.3", "ABC123", ""},
        {"77.888.999/0001-81", "ABC-12345", nullptr, longa},
        {"12345678000195", "ABC-12345", nullptr, longa},
        {"77.888.999/0001-81", "AB-12", nullptr,
         "\"PLACA\": \"AB12\" não é uma placa que o MDF-e leve: a placa tem 7 letras e algarismos, como ABC1234 ou "
         "ABC1D23."},
        {"12345678000195", "ABÇ1D23", nullptr,
         "\"PLACA\": \"ABÇ1D23\" não é uma placa que o MDF-e leve: a placa tem 7 letras e algarismos, como ABC1234 "
         "ou ABC1D23."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Cnpj) + " " + c.Digitada);
        const std::string guardada = "SELECT Usuario FROM transp WHERE CNPJ = '" + std::string(c.Cnpj) + "'";
        Clicar("btnIncluir");
        Digitar(Edit("edtCNPJ"), c.Cnpj);
        Digitar(Edit("edtNome"), "TRANSPORTES NOVOS");
        Digitar(Edit("edtUsuario"), c.Digitada);
        if (c.Guardada == nullptr) prompter_.EsperarErro(c.Recusa);
        SairDoControle(Edit("edtUsuario"));
        EXPECT_EQ(Edit("edtUsuario")->text().toStdString(), c.Guardada ? c.Guardada : c.Digitada);
        EXPECT_EQ(Transp().FieldByName("Usuario").AsString(), c.Guardada ? c.Guardada : "");
        if (c.Guardada == nullptr) GravarImagem(janela_, "TRANSPORTADORAS-placa-recusada");
        if (c.Guardada == nullptr) prompter_.EsperarErro(c.Recusa);
        ClicarComMouse(janela_->findChild<QPushButton*>("btnGravar"));
        EXPECT_EQ(ValorNoBanco(guardada), c.Guardada ? c.Guardada : "");
        EXPECT_EQ(Edit("edtUsuario")->text().toStdString(), c.Guardada ? c.Guardada : c.Digitada);
        Transp().Cancel();
        Transp().CancelUpdates();
        Banco().Executar("DELETE FROM transp WHERE CNPJ = '" + std::string(c.Cnpj) + "'");
        Clicar("btnAtualizar");
    }
}

// A vehicle state typed into "UF VEICULO" that the CT-e and the MDF-e do not take is refused as the box is left, for
// any carrier (the company's, which every CT-e copies, and another), naming the box and its limit, or saying that it
// is no state's abbreviation: the typing stays in the box, the field keeps what it held, and "&Gravar" refuses the
// same and stores nothing. A state they take is stored in capitals.
TEST_F(Transportadoras, UfVeiculoQueOsDocumentosLevam) {
    empresas_.Conexao().Executar("INSERT INTO empresa (CNPJ, Nome) VALUES ('12345678000195', 'EMPRESA')");
    DataSet("tblempresa").AbrirOuReler();
    const std::string recusa = "\"UF VEICULO\": \"SP/MG\" tem 5 caracteres, e o CT-e e o MDF-e aceitam no máximo 2.";
    const auto semEstado = [](const std::string& Uf) {
        return "\"UF VEICULO\": \"" + Uf +
               "\" não é a sigla de um estado, e o CT-e e o MDF-e levam a de um dos 27 estados, como SP ou MG, ou EX "
               "(exterior).";
    };
    const struct {
        const char* Cnpj;
        const char* Digitada;
        const char* Guardada;  // null when refused
        std::string Recusa;
    } casos[] = {
        {"77.888.999/0001-81", "SP/MG", nullptr, recusa},
        {"12345678000195", "SP/MG", nullptr, recusa},
        {"77.888.999/0001-81", "XX", nullptr, semEstado("XX")},
        {"12345678000195", "xx", nullptr, semEstado("XX")},
        {"77.888.999/0001-81", "S", nullptr, semEstado("S")},
        {"12345678000195", "S1", nullptr, semEstado("S1")},
        {"77.888.999/0001-81", "MG", "MG", ""},
        {"12345678000195", "SP", "SP", ""},
        {"77.888.999/0001-81", "sp", "SP", ""},
        {"12345678000195", " mg", "MG", ""},
        {"77.888.999/0001-81", "ex", "EX", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Cnpj) + " " + c.Digitada);
        const std::string guardada = "SELECT Ultacesso FROM transp WHERE CNPJ = '" + std::string(c.Cnpj) + "'";
        ClicarComMouse(janela_->findChild<QPushButton*>("btnIncluir"));
        Digitar(Edit("edtCNPJ"), c.Cnpj);
        Digitar(Edit("edtNome"), "TRANSPORTES NOVOS");
        Digitar(Edit("edtUltacesso"), c.Digitada);
        if (c.Guardada == nullptr) prompter_.EsperarErro(c.Recusa);
        SairDoControle(Edit("edtUltacesso"));
        EXPECT_EQ(Edit("edtUltacesso")->text().toStdString(), c.Guardada ? c.Guardada : c.Digitada);
        EXPECT_EQ(Transp().FieldByName("Ultacesso").AsString(), c.Guardada ? c.Guardada : "");
        if (c.Guardada == nullptr) prompter_.EsperarErro(c.Recusa);
        ClicarComMouse(janela_->findChild<QPushButton*>("btnGravar"));
        EXPECT_EQ(ValorNoBanco(guardada), c.Guardada ? c.Guardada : "");
        EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM transp WHERE CNPJ = '" + std::string(c.Cnpj) + "'"),
                  c.Guardada ? "1" : "0");
        EXPECT_EQ(Edit("edtUltacesso")->text().toStdString(), c.Guardada ? c.Guardada : c.Digitada);
        Transp().Cancel();
        Transp().CancelUpdates();
        Banco().Executar("DELETE FROM transp WHERE CNPJ = '" + std::string(c.Cnpj) + "'");
        Clicar("btnAtualizar");
    }
    // A carrier stored with such a state before the box refused it: "&Gravar" refuses any change of it the same way
    // until the box holds a state that fits.
    Banco().Executar(
        "INSERT INTO transp (CodEmp, CNPJ, Nome, Ultacesso) VALUES (9, '77.888.999/0001-81', 'ANTIGA', "
        "'SP/MG')");
    Clicar("btnAtualizar");
    ASSERT_TRUE(Transp().Locate("CNPJ", {"77.888.999/0001-81"}));
    Digitar(Edit("edtNome"), "ANTIGA RENOMEADA");
    prompter_.EsperarErro(recusa);
    ClicarComMouse(janela_->findChild<QPushButton*>("btnGravar"));
    EXPECT_EQ(ValorNoBanco("SELECT Nome FROM transp WHERE CodEmp = 9"), "ANTIGA");
    Digitar(Edit("edtUltacesso"), "MG");
    ClicarComMouse(janela_->findChild<QPushButton*>("btnGravar"));
    EXPECT_EQ(ValorNoBanco("SELECT CONCAT(Nome, ' ', Ultacesso) FROM transp WHERE CodEmp = 9"), "ANTIGA RENOMEADA MG");
}

// "&Excluir" on SUL CARGAS, run by ExcluirAposFalhaDoEnlace: the window keeps it after the lost COMMIT, and no delete
// stays pending to fall with the next one on another carrier.
TEST_F(Transportadoras, ExcluirDeNovoAposFalhaDoEnlace) {
    ExcluirAposFalhaDoEnlace(
        prompter_, [this]() -> TConexaoBanco& { return Transp().Conexao(); },
        {"&Excluir",
         [this] {
             Banco().Executar("DELETE FROM transp");
             Banco().Executar(
                 "INSERT INTO transp (CNPJ, Nome) VALUES ('55.666.777/0001-81', 'RAPIDO NORTE'), "
                 "('66.777.888/0001-81', 'SUL CARGAS')");
             Clicar("btnAtualizar");
             ASSERT_TRUE(Transp().Locate("Nome", {QString("SUL CARGAS")}));
         },
         [this] { return janela_->findChild<QWidget*>("btnExcluir"); },
         "Confirma a Exclusao da transportadora SUL CARGAS (CNPJ 66.777.888/0001-81)",
         [this] { return Edit("edtNome")->text().toStdString(); }, "SUL CARGAS",
         [this] { return ValorNoBanco("SELECT GROUP_CONCAT(Nome ORDER BY Nome) FROM transp"); }, "RAPIDO NORTE",
         "A TRANSPORTADORA SUL CARGAS (CNPJ 66.777.888/0001-81) FOI EXCLUÍDA NO SERVIDOR, TALVEZ PELA OPERAÇÃO "
         "ANTERIOR, QUE FICOU SEM RESPOSTA."});
}

// Answered No, "&Excluir" deletes nothing but still applies what was pending and reopens the query.
TEST_F(Transportadoras, ExcluirRespondidoNaoAplicaPendentes) {
    ASSERT_TRUE(Transp().Locate("Nome", {QString("SUL CARGAS")}));
    Transp().Edit();
    Transp().FieldByName("Contato").SetAsString("RNTRC123");
    Transp().Post();
    EXPECT_EQ(ValorNoBanco("SELECT Contato FROM transp WHERE Nome = 'SUL CARGAS'"), "");
    prompter_.EsperarConfirmacao("Confirma a Exclusao da transportadora SUL CARGAS (CNPJ 66.777.888/0001-81)", false);
    Clicar("btnExcluir");
    EXPECT_EQ(ValorNoBanco("SELECT Contato FROM transp WHERE Nome = 'SUL CARGAS'"), "RNTRC123");
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM transp"), "2");
    EXPECT_TRUE(Transp().Active());
    EXPECT_FALSE(Transp().UpdatesPending());
}

// "CALCULA" totals the freight of the current carrier's rows into the totals row, left in editing; the box shows
// it as money.
TEST_F(Transportadoras, CalculaTotalAcumulado) {
    Banco().Executar("INSERT INTO saldo (VALOR) VALUES (99)");
    const struct {
        const char* Linhas;
        const char* Total;
    } casos[] = {{"", "0,00"},
                 {"INSERT INTO itenstransp (COD, VALORFRETE) VALUES ('55.666.777/0001-81', 10.5), "
                  "('55.666.777/0001-81', 20), ('66.777.888/0001-81', 1000)",
                  "30,50"},
                 {"INSERT INTO itenstransp (COD, VALORFRETE) VALUES ('55.666.777/0001-81', 1204)", "1.234,50"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Total);
        if (*c.Linhas) Banco().Executar(c.Linhas);
        for (const char* nome : {"tblsaldo", "TBLITENSTRANSP", "tbltransp"}) DataSet(nome).Close();
        DataSet("tbltransp").Open();
        ASSERT_TRUE(DataSet("tbltransp").Locate("CNPJ", {QString("55.666.777/0001-81")}));
        Clicar("btnCalcula");
        EXPECT_EQ(DataSet("tblsaldo").State(), TDataSetState::dsEdit);
        EXPECT_EQ(janela_->findChild<QLineEdit*>("edtTotal")->text().toStdString(), c.Total);
        EXPECT_EQ(ValorNoBanco("SELECT VALOR FROM saldo"), "99");
        DataSet("tblsaldo").Cancel();
    }
}

// The form's service gives no IBGE code: the address comes and the municipality code stays null.
TEST_F(Transportadoras, EnderecoPorCepSemCodigoIbge) {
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
    ASSERT_TRUE(Transp().Locate("Nome", {QString("SUL CARGAS")}));
    Transp().Edit();
    Transp().FieldByName("CodEmp").SetAsInteger(4106902);
    prompter_.EsperarPergunta("Cep", "Formato 00000000", "", "01310100");
    Clicar("btnCep");
    EXPECT_EQ(Transp().FieldByName("Endereco").AsString(), "Avenida Paulista");
    EXPECT_EQ(Transp().FieldByName("Cidade").AsString(), "São Paulo");
    EXPECT_TRUE(Transp().FieldByName("CodEmp").IsNull());
    EXPECT_EQ(Edit("edtEndereco")->text(), "Avenida Paulista");
    Transp().Cancel();

    prompter_.EsperarPergunta("Cep", "Formato 00000000", "", std::nullopt);
    prompter_.EsperarMensagem("Informe um Cep valido");
    Clicar("btnCep");
}

// A stored registration date survives being shown and saved; only a new carrier takes today's.
TEST_F(Transportadoras, DataDeCadastroMantida) {
    RelogioFixo relogio(EncodeDate(2026, 12, 13));
    Banco().Executar("UPDATE transp SET `Data de Cadastro` = '2020-02-01' WHERE Nome = 'SUL CARGAS'");
    Clicar("btnAtualizar");
    ASSERT_TRUE(Transp().Locate("Nome", {QString("SUL CARGAS")}));
    EXPECT_EQ(Edit("edtData de Cadastro")->text(), "01/02/2020");
    Digitar(Edit("edtTelefone"), "4130303030");
    Clicar("btnGravar");
    EXPECT_EQ(ValorNoBanco("SELECT `Data de Cadastro` FROM transp WHERE Nome = 'SUL CARGAS'"), "2020-02-01");

    Clicar("btnIncluir");
    Digitar(Edit("edtCNPJ"), "77.888.999/0001-81");
    Clicar("btnGravar");
    EXPECT_EQ(ValorNoBanco("SELECT `Data de Cadastro` FROM transp WHERE CNPJ = '77.888.999/0001-81'"), "2026-12-13");
}

// The search made at start shows; a click on a carrier leaves the registry standing on it.
TEST_F(Transportadoras, LocalizarPoeARegistroNaTransportadora) {
    Clicar("btnLocalizar");
    ASSERT_TRUE(busca_->isVisible());
    QTableView* grade = busca_->Grade();
    int linha = 0;
    while (grade->model()->index(linha, 2).data().toString() != "RAPIDO NORTE") ++linha;
    CadastrosTeste::Clicar(grade, linha);
    EXPECT_FALSE(busca_->isVisible());
    EXPECT_EQ(Edit("edtNome")->text(), "RAPIDO NORTE");
}

// The lookups are told the carriers' mode.
TEST_F(Transportadoras, ConsultasNoModoTransportadoras) {
    Clicar("btnSintegra");
    Clicar("btnReceita");
    EXPECT_EQ(sintegra_.Modo, "TRANSPORTADORAS");
    EXPECT_EQ(receita_.Modo, "TRANSPORTADORAS");
    EXPECT_TRUE(sintegra_.isVisible());
    EXPECT_TRUE(receita_.isVisible());
}

// Every opener gets a window of its own; closing one, or hiding it, frees it and leaves the other.
TEST_F(Transportadoras, CadaAberturaUmaJanela) {
    QPointer<QWidget> primeira = CriarJanela("TFRMTRANSPORTADORAS", "TRANSPORTADORAS", &principal_);
    QPointer<QWidget> segunda = CriarJanela("TFRMTRANSPORTADORAS", "TRANSPORTADORAS", &principal_);
    ASSERT_NE(dynamic_cast<TFRMTRANSPORTADORAS*>(primeira.data()), nullptr);
    ASSERT_NE(dynamic_cast<TFRMTRANSPORTADORAS*>(segunda.data()), nullptr);
    EXPECT_NE(primeira, segunda);
    primeira->show();
    primeira->close();
    segunda->show();
    segunda->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull());
    EXPECT_TRUE(segunda.isNull());
    EXPECT_FALSE(janela_.isNull());
}

// The same carrier added at two stations: the second "&Gravar" is told in Portuguese what is repeated, nothing of
// it is stored, and its window keeps what was typed, still to be saved.
TEST_F(Transportadoras, MesmoCnpjEmDuasEstacoes) {
    Tfrmmodule outro;
    Conectar(outro);
    QPointer<TFRMTRANSPORTADORAS> segunda = SegundaEstacao(outro);
    const std::pair<TFRMTRANSPORTADORAS*, const char*> estacoes[] = {{janela_, "PRIMEIRA"}, {segunda, "SEGUNDA"}};
    for (const auto& [janela, nome] : estacoes) {
        ClicarEm(janela, "btnIncluir");
        Digitar(EditDe(janela, "edtCNPJ"), "11444777000161");
        Digitar(EditDe(janela, "edtNome"), nome);
    }
    ClicarEm(janela_, "btnGravar");
    prompter_.EsperarErro(
        "Já há uma transportadora cadastrada com este CNPJ (11444777000161). Nada foi gravado: confira o que foi "
        "digitado.");
    ClicarEm(segunda, "btnGravar");
    EXPECT_EQ(ValorNoBanco("SELECT GROUP_CONCAT(Nome) FROM transp WHERE CNPJ = '11444777000161'"), "PRIMEIRA");
    EXPECT_EQ(EditDe(segunda, "edtNome")->text(), "SEGUNDA");
    EXPECT_EQ(EditDe(segunda, "edtCNPJ")->text(), "11444777000161");
    EXPECT_TRUE(outro.DataSet("qtransp").UpdatesPending());
    delete segunda.data();
}

// A new carrier's "&Gravar" whose COMMIT is lost (its reply lost, or never delivered, new logins refused a few seconds
// after); station B then saves the same CNPJ with other data. Stored, B is told the CNPJ is repeated and A's next
// "&Gravar" takes A's row as stored; never delivered, B's row is stored and A's next "&Gravar" is told the CNPJ is
// repeated, its window keeping A's typing, still to be saved. A's plate and tare are never lost nor taken for B's.
TEST_F(Transportadoras, InclusaoIncertaDecididaPeloDigitado) {
    constexpr int Recusa = 2;
    constexpr const char* Cnpj = "11444777000161";
    const std::string repetido =
        "Já há uma transportadora cadastrada com este CNPJ (11444777000161). Nada foi gravado: confira o que foi "
        "digitado.";
    Tfrmmodule outro;
    Conectar(outro);
    QPointer<TFRMTRANSPORTADORAS> segunda = SegundaEstacao(outro);
    const auto incluir = [&](TFRMTRANSPORTADORAS* Janela, const char* Nome, const char* Placa, const char* Tara) {
        ClicarEm(Janela, "btnIncluir");
        Digitar(EditDe(Janela, "edtCNPJ"), Cnpj);
        Digitar(EditDe(Janela, "edtNome"), Nome);
        Digitar(EditDe(Janela, "edtUsuario"), Placa);
        Digitar(EditDe(Janela, "edtrenavam"), Tara);
    };
    const TParametrosConexao direta = Transp().Conexao().Parametros();
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) {
        SCOPED_TRACE(c.Descricao);
        Banco().Executar("DELETE FROM transp WHERE CNPJ = '11444777000161'");
        ClicarEm(janela_, "btnAtualizar");
        ClicarEm(segunda, "btnAtualizar");
        incluir(janela_, "PRIMEIRA", "AAA1A11", "12345678901");
        {
            const TRetransmissor retransmissor(c.Falha);
            Religar(Transp().Conexao(), retransmissor.Atraves(direta));
            prompter_.EsperarErroIniciado("");
            ClicarEm(janela_, "btnGravar");
            EXPECT_NE(prompter_.Registro.back().find("não se sabe se ela foi feita"), std::string::npos)
                << prompter_.Registro.back();

            incluir(segunda, "SEGUNDA", "BBB2B22", "98765432109");
            if (c.Gravou) prompter_.EsperarErro(repetido);
            ClicarEm(segunda, "btnGravar");

            QTest::qWait(Recusa * 1000 + 500);
            if (!c.Gravou) prompter_.EsperarErro(repetido);
            ClicarEm(janela_, "btnGravar");
        }
        EXPECT_EQ(
            ValorNoBanco("SELECT CONCAT_WS(' ', Nome, Usuario, renavam) FROM transp WHERE CNPJ = '11444777000161'"),
            c.Gravou ? "PRIMEIRA AAA1A11 12345678901" : "SEGUNDA BBB2B22 98765432109");
        EXPECT_EQ(EditDe(janela_, "edtCNPJ")->text().toStdString(), Cnpj);
        EXPECT_EQ(EditDe(janela_, "edtUsuario")->text(), "AAA1A11");
        EXPECT_EQ(EditDe(janela_, "edtrenavam")->text(), "12345678901");
        EXPECT_EQ(Transp().UpdatesPending(), !c.Gravou);
        EXPECT_EQ(outro.DataSet("qtransp").UpdatesPending(), c.Gravou);
        for (Tfrmmodule* m : {&modulo_, &outro}) m->DataSet("qtransp").CancelUpdates();
        Religar(Transp().Conexao(), direta);
    }
    delete segunda.data();
}

TEST_F(Transportadoras, Imagem) {
    ASSERT_TRUE(Transp().Locate("Nome", {QString("RAPIDO NORTE")}));
    janela_->resize(900, 560);
    GravarImagem(janela_, "transportadoras");
    janela_->PageControl1->setCurrentIndex(1);
    GravarImagem(janela_, "transportadoras_outros");
}

}  // namespace

// A carrier typed over here while another station deletes it: "&Gravar" is refused once naming it, the typing kept
// as a new carrier or dropped, and "&Proximo" works at once.
TEST_F(Transportadoras, GravarTransportadoraExcluidaEmOutraEstacao) {
    Tfrmmodule estacaoB;
    Conectar(estacaoB);
    const QString cnpj = "55.666.777/0001-81";
    GravarRegistroExcluido(
        prompter_, Transp(),
        [&] {
            Banco().Executar("DELETE FROM transp WHERE CNPJ = '55.666.777/0001-81'");
            Banco().Executar(
                "INSERT INTO transp (CNPJ, Nome, Cidade, Estado) VALUES ('55.666.777/0001-81', "
                "'RAPIDO NORTE', 'BELEM', 'PA')");
            Clicar("btnAtualizar");
            ASSERT_TRUE(Transp().Locate("CNPJ", {cnpj}));
        },
        {[this] { Digitar(Edit("edtBairro"), "DISTRITO NOVO"); },
         [&] { ExcluirNaOutraEstacao(estacaoB.DataSet("qtransp"), "CNPJ", cnpj); },
         [this] { return janela_->findChild<QWidget*>("btnGravar"); },
         "A TRANSPORTADORA RAPIDO NORTE (CNPJ 55.666.777/0001-81) FOI EXCLUÍDA EM OUTRA ESTAÇÃO. Os registros foram "
         "lidos de novo. O que foi digitado nela não foi gravado, mas foi guardado: pode ser incluído como uma nova "
         "transportadora, para conferir e gravar, ou descartado.",
         "Incluir como nova transportadora", [this] { return janela_->findChild<QWidget*>("btnProximo"); },
         [this] { return std::stoi(ValorNoBanco("SELECT COUNT(*) FROM transp WHERE Bairro = 'DISTRITO NOVO'")); }});
}
