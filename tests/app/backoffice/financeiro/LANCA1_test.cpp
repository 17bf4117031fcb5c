#include "app/backoffice/financeiro/LANCA1.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "CteAtualFixture.h"
#include "RetransmissorBanco.h"
#include "app/CliqueMouse.h"
#include "app/GravacaoExcluida.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/BaixasDuplicatas.h"
#include "app/backoffice/financeiro/EstacaoFinanceiraFixture.h"
#include "app/backoffice/financeiro/LOCLANCA.h"
#include "app/backoffice/financeiro/PassosLancamento.h"
#include "app/backoffice/financeiro/PlanoParcelas.h"
#include "app/backoffice/financeiro/TransacaoFinanceira.h"
#include "app/backoffice/financeiro/locforn.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/NavegadorDados.h"
#include "app/dados/ConfiguracaoBanco.h"
#include "app/dados/TabelasIniciais.h"

namespace {

using TLinhas = std::vector<std::vector<std::string>>;

// The entry window and its two lookups, kept by the main window as the start-up ones; the clock on 09/03/2023.
class Financeiro : public JanelaCteAtual {
protected:
    Financeiro() {
        janela_ = new Tfrmlanca1(modulo_, &J());
        locLanca_ = new TFRMLOCLANCA(modulo_, &J());
        locForn_ = new TfrmlocFORN(modulo_, &J());
        J().GuardarJanela("TFRMLOCLANCA", locLanca_);
        J().GuardarJanela("TfrmlocFORN", locForn_);
    }
    ~Financeiro() override {
        for (QWidget* w : {static_cast<QWidget*>(janela_.data()), static_cast<QWidget*>(locLanca_.data()),
                           static_cast<QWidget*>(locForn_.data())})
            delete w;
    }

    void Sql(const std::string& Texto) { banco_.Conexao().Executar(Texto); }
    void Movimento(int Numero, TColunas Colunas = {}) {
        Colunas.emplace_back("Movimento", Numero);
        Colunas.emplace_back("NotaFiscal", Numero);
        Inserir("lancbanco", Colunas);
    }
    void Parcela(int Movimento, const char* Quitado, double Valor) {
        Inserir("lancpag", {{"Numnota", Movimento}, {"Quitado", Quitado}, {"Valor", Valor}});
    }
    void Forma(const char* Descricao, int Parcelas, int Intervalo, int Primeira) {
        Inserir("formapag", {{"Descricao", Descricao},
                             {"QtdParcelas", Parcelas},
                             {"IntervaloDias", Intervalo},
                             {"PrimVenc", Primeira}});
    }
    // Shows the window and goes to that movement.
    void Mostrar(int Numero = 0) {
        janela_->show();
        if (Numero) {
            ASSERT_TRUE(DS("tbllancamento").Locate("Movimento", {Numero}));
        }
    }
    TLinhas Parcelas(int Movimento) {
        return Consultar(
            "SELECT DATE_FORMAT(DataVencimento, '%Y-%m-%d'), Valor, Entrada, Saida, Quitado, Formpag, "
            "Descricao FROM lancpag WHERE Numnota = " +
            std::to_string(Movimento) + " ORDER BY DataVencimento, Documento");
    }
    std::string ColunaMov(int Movimento, const char* Coluna) {
        const TLinhas l = Consultar("SELECT `" + std::string(Coluna) +
                                    "` FROM lancbanco WHERE Movimento = " + std::to_string(Movimento));
        return l.empty() ? "(nenhum)" : l[0][0];
    }

    // Every instalment of the movement as stored, its number included, in the order stored.
    TLinhas Linhas(int Movimento) {
        return Consultar(
            "SELECT Documento, DATE_FORMAT(DataVencimento, '%Y-%m-%d'), Valor, Quitado, Formpag "
            "FROM lancpag WHERE Numnota = " +
            std::to_string(Movimento) + " ORDER BY Documento");
    }
    void Parcela(int Movimento, const char* Quitado, double Valor, const char* Formpag) {
        Inserir("lancpag", {{"Numnota", Movimento},
                            {"Quitado", Quitado},
                            {"Valor", Valor},
                            {"Formpag", Formpag},
                            {"Entrada", 1},
                            {"DataVencimento", QDate(2023, 4, 1)}});
    }
    // The window shown active at the clerk's screen size, on that movement; when it shows already, "At&ualizar"
    // brings the movement last stored.
    void MostrarAtiva(int Numero) {
        if (janela_->isVisible()) {
            QTest::mouseClick(janela_->btnAtualizar, Qt::LeftButton);
            ASSERT_EQ(janela_->edtMovimento->text().toStdString(), std::to_string(Numero));
            return;
        }
        janela_->resize(1366, 768);
        Mostrar(Numero);
        janela_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela_));
    }
    QPointer<Tfrmlanca1> janela_;
    QPointer<TFRMLOCLANCA> locLanca_;
    QPointer<TfrmlocFORN> locForn_;
};

// "&Incluir" numbers after the highest movement stored, whatever the table's order.
TEST_F(Financeiro, IncluirNumeraAposOMaior) {
    const struct {
        std::vector<int> Existentes;
        int Esperado;
    } casos[] = {{{40, 42, 41}, 43}, {{}, 1}};
    for (const auto& c : casos) {
        Sql("DELETE FROM lancbanco");
        for (int n : c.Existentes) Movimento(n);
        Mostrar();
        janela_->Incluir();
        const std::string n = std::to_string(c.Esperado);
        EXPECT_EQ(ColunaMov(c.Esperado, "NotaFiscal"), n);
        EXPECT_EQ(ColunaMov(c.Esperado, "Unidade ADM"), n);
        EXPECT_EQ(ColunaMov(c.Esperado, "EspecieNota"), "DOC");
        EXPECT_EQ(ColunaMov(c.Esperado, "DataEmissao"), "2023-03-09");
        EXPECT_EQ(DS("tbllancamento").FieldByName("Movimento").AsInteger(), c.Esperado);
        EXPECT_EQ(janela_->edtMovimento->text().toStdString(), n);
        janela_->hide();
    }
}

// The instalments of a payment form: the total divided to the cent, the difference on the last, due one interval
// apart from the first date; they add up to the total exactly.
TEST_F(Financeiro, GeracaoPelaFormaDePagamento) {
    const struct {
        int Primeira;
        std::vector<std::string> Vencimentos;
    } casos[] = {{1, {"2023-03-31", "2023-04-30", "2023-05-30"}}, {0, {"2023-03-01", "2023-03-31", "2023-04-30"}}};
    for (const auto& c : casos) {
        Sql("DELETE FROM formapag");
        Sql("DELETE FROM lancpag");
        Sql("DELETE FROM lancbanco");
        Forma("30/60/90", 3, 30, c.Primeira);
        Movimento(7, {{"ValorTotalNOTA", 1000.0},
                      {"DataEmissao", QDate(2023, 3, 1)},
                      {"Entrada", "X"},
                      {"Formpag", "30/60/90"}});
        Mostrar(7);
        janela_->GerarParcelas();
        const TLinhas parcelas = Parcelas(7);
        ASSERT_EQ(parcelas.size(), 3u);
        double soma = 0;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(parcelas[i][0], c.Vencimentos[i]);
            EXPECT_EQ(parcelas[i][1], i < 2 ? "333.33" : "333.34");
            soma += std::stod(parcelas[i][1]);
            EXPECT_EQ(parcelas[i][2], "1");
            EXPECT_NE(parcelas[i][3], "1");
            EXPECT_EQ(parcelas[i][4], "A RECEBER");
        }
        EXPECT_DOUBLE_EQ(soma, 1000.0);
        EXPECT_EQ(ColunaMov(7, "CondicaoPag"), "3");
        janela_->hide();
    }
}

// The payment form chosen in the list is stored whole on the movement and on its instalments.
TEST_F(Financeiro, FormaEscolhidaGravadaInteira) {
    Forma("A VISTA", 1, 0, 0);
    Forma("30/60/90 DIAS", 3, 30, 1);
    Movimento(7, {{"ValorTotalNOTA", 90.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Entrada", "X"}});
    Mostrar(7);
    QComboBox* formas = janela_->cbFormaPag;
    ASSERT_EQ(formas->itemText(0), "30/60/90 DIAS");
    formas->setCurrentIndex(0);
    formas->activated(0);
    janela_->GerarParcelas();
    EXPECT_EQ(ColunaMov(7, "Formpag"), "30/60/90 DIAS");
    const TLinhas parcelas = Parcelas(7);
    ASSERT_EQ(parcelas.size(), 3u);
    EXPECT_EQ(parcelas[2][0], "2023-05-30");
    EXPECT_EQ(parcelas[2][5], "30/60/90 DIAS");
}

// Regenerating replaces only the open instalments, by what is still due beside the settled ones; a form without
// instalments changes nothing.
TEST_F(Financeiro, RegeneracaoGuardaQuitadasEFormaSemParcelasNada) {
    Forma("DUAS", 2, 10, 1);
    Movimento(8, {{"ValorTotalNOTA", 100.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Saida", "X"}, {"Formpag", "DUAS"}});
    Parcela(8, "PAGA", 60);
    Parcela(8, "A PAGAR", 40);
    Mostrar(8);
    janela_->GerarParcelas();
    TLinhas parcelas = Parcelas(8);
    ASSERT_EQ(parcelas.size(), 3u);
    EXPECT_EQ(parcelas[0][4], "PAGA");
    EXPECT_EQ(parcelas[1][4], "A PAGAR");
    EXPECT_EQ(parcelas[1][1], "20");
    EXPECT_EQ(parcelas[1][3], "1");

    Sql("UPDATE formapag SET QtdParcelas = 0");
    DS("tblformpag").Refresh();
    prompter_.EsperarMensagem(
        "A FORMA DE PAGAMENTO ESCOLHIDA NÃO TEM PARCELAS. Corrija a quantidade de parcelas e escolha-a de novo.");
    janela_->GerarParcelas();
    EXPECT_EQ(Parcelas(8), parcelas);
}

// A failing insert rolls the generation back: the movement keeps its instalments as they were.
TEST_F(Financeiro, FalhaNaGeracaoDesfazTudo) {
    Sql("CREATE TRIGGER terceira_parcela BEFORE INSERT ON lancpag FOR EACH ROW "
        "IF (SELECT COUNT(*) FROM lancpag WHERE Numnota = NEW.Numnota) >= 2 THEN "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'parcela recusada'; END IF");
    Forma("TRES", 3, 30, 1);
    Movimento(9, {{"ValorTotalNOTA", 90.0},
                  {"DataEmissao", QDate(2023, 3, 1)},
                  {"Entrada", "X"},
                  {"CondicaoPag", "1"},
                  {"Formpag", "TRES"}});
    Parcela(9, "A RECEBER", 90);
    const TLinhas antes = Parcelas(9);
    Mostrar(9);
    prompter_.EsperarErro(
        "parcela recusada [INSERT INTO `lancpag` (`Numnota`, `DataEmissao`, `DataVencimento`, "
        "`Historico`, `Valor`, `Plano Contas`, `Descricao`, `C...]");
    janela_->GerarParcelas();
    EXPECT_EQ(Parcelas(9), antes);
    EXPECT_EQ(ColunaMov(9, "CondicaoPag"), "1");
    EXPECT_EQ(DS("tblduplicli").RecordCount(), 1);
}

// Without a side nothing is generated.
TEST_F(Financeiro, GeracaoSemLadoRecusada) {
    Forma("TRES", 3, 30, 1);
    Movimento(10, {{"ValorTotalNOTA", 90.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Formpag", "TRES"}});
    Mostrar(10);
    prompter_.EsperarMensagem("SELECIONE SE CONTAS A PAGAR OU A RECEBER PRIMEIRO.");
    janela_->GerarParcelas();
    EXPECT_TRUE(Parcelas(10).empty());
}

// "SEM DATA": one instalment of the whole total, its form text the movement's number; the form typed in any case.
TEST_F(Financeiro, ParcelaUnicaSemData) {
    const struct {
        int Movimento;
        const char* Digitada;
    } casos[] = {{57, "SEM DATA"}, {58, "sem Data"}};
    for (const auto& c : casos)
        Movimento(c.Movimento, {{"ValorTotalNOTA", 250.0},
                                {"DataEmissao", QDate(2023, 3, 1)},
                                {"DataSaidaEntrada", QDate(2023, 3, 20)},
                                {"Entrada", "X"},
                                {"CodFornCC", "1.1.01"},
                                {"DescFornCC", "CAIXA GERAL"}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitada);
        Mostrar(c.Movimento);
        Digitar(janela_->cbFormaPag, c.Digitada);
        janela_->ParcelaUnica();
        const TLinhas parcelas = Parcelas(c.Movimento);
        ASSERT_EQ(parcelas.size(), 1u);
        EXPECT_EQ(parcelas[0][0], "2023-03-20");
        EXPECT_EQ(parcelas[0][1], "250");
        EXPECT_EQ(parcelas[0][4], "A RECEBER");
        EXPECT_EQ(parcelas[0][5], std::to_string(c.Movimento) + "-1/1");
        EXPECT_EQ(parcelas[0][6], "CAIXA GERAL");
    }
    EXPECT_EQ(ColunaMov(57, "Formpag"), "SEM DATA");
}

TEST_F(Financeiro, GravarComOsDoisLadosRecusado) {
    Movimento(11, {{"Nome", "ANTES"}});
    Mostrar(11);
    TDataSet& mov = DS("tbllancamento");
    mov.Edit();
    mov.FieldByName("Entrada").SetAsString("X");
    mov.FieldByName("Saida").SetAsString("X");
    mov.FieldByName("Nome").SetAsString("DEPOIS");
    prompter_.EsperarMensagem("SELECIONE APENAS UM TIPO DE CONTA ANTES DE GRAVAR.");
    janela_->Gravar();
    EXPECT_EQ(ColunaMov(11, "Nome"), "ANTES");
    EXPECT_EQ(ColunaMov(11, "Entrada"), "");

    janela_->MarcarLado(false);
    janela_->Gravar();
    EXPECT_EQ(ColunaMov(11, "Saida"), "X");
    EXPECT_EQ(ColunaMov(11, "Entrada"), "");
    EXPECT_EQ(janela_->lblStatus->text(), "A PAGAR");
}

TEST_F(Financeiro, ExcluirLevaAsParcelas) {
    Movimento(12, {{"Entrada", "X"}});
    Movimento(13, {{"Saida", "X"}});
    Parcela(12, "A RECEBER", 10);
    Parcela(12, "RECEBIDA", 20);
    Parcela(13, "A PAGAR", 30);
    Mostrar(12);
    janela_->Excluir();
    EXPECT_EQ(ColunaMov(12, "Movimento"), "(nenhum)");
    EXPECT_TRUE(Parcelas(12).empty());
    EXPECT_EQ(Parcelas(13).size(), 1u);
    EXPECT_EQ(janela_->lblStatus->text(), "DEBITO");
}

// LANCA.ini beside the program hides what its keys mark "N"; without the file everything shows.
TEST_F(Financeiro, LancaIni) {
    const struct {
        const char* Conteudo;
        bool Historico;
    } casos[] = {{nullptr, true}, {"[HIST]\nHIST=N\n[PLANO]\nPLANO=S\n", false}};
    for (const auto& c : casos) {
        if (c.Conteudo) std::ofstream(estacao_.Programa() + "/LANCA.ini") << c.Conteudo;
        Mostrar();
        EXPECT_EQ(janela_->lblHistorico->isVisible(), c.Historico);
        EXPECT_TRUE(janela_->lblPlano->isVisible());
        EXPECT_TRUE(janela_->navAbertas->isVisible());
        EXPECT_TRUE(janela_->navQuitadas->isVisible());
        janela_->hide();
    }
}

// "+" on the open instalments and a document number the integer column refuses, confirmed with Enter under the
// real error box (closed by a timer): the box shows after the edit, the cell stays empty and the window goes on.
TEST_F(Financeiro, DocumentoRecusadoNaGradeDeAbertas) {
    Movimento(15, {{"Entrada", "X"}});
    Mostrar(15);
    janela_->activateWindow();
    QApplication::processEvents();
    TCaixasReais caixas(&prompter_);
    janela_->findChild<QToolButton*>("navAbertasIncluir")->click();
    ASSERT_EQ(DS("tblduplicli").State(), TDataSetState::dsInsert);
    const QModelIndex documento = janela_->grdAbertas->model()->index(DS("tblduplicli").RecNo() - 1, 1);
    DigitarNaCelula(janela_->grdAbertas, documento, "1/1");
    // The view commits an Enter from the event loop, and what the commit posts runs on the loop's next pass.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(caixas.Textos,
              std::vector<std::string>{"tblduplicli: \"1/1\" não é um valor válido para o campo Documento"});
    EXPECT_EQ(documento.data().toString(), "");
    EXPECT_TRUE(DS("tblduplicli").FieldByName("Documento").IsNull());
    EXPECT_TRUE(janela_->isVisible());
    EXPECT_EQ(janela_->grdAbertas->indexWidget(documento), nullptr);
}

// Types into the cell of the open instalments' current row under the column of that field.
void DigitarNaAberta(Tfrmlanca1& Janela, TDataSet& Abertas, int Coluna, const std::string& Texto) {
    DigitarNaCelula(Janela.grdAbertas, Janela.grdAbertas->model()->index(Abertas.RecNo() - 1, Coluna), Texto);
    QApplication::processEvents();  // the editor closes after the key is handled
}

// "+" under EM ABERTO, a Documento, a due date and a value typed into the cells, "✓": on either side the row takes
// the movement's side, open state and party, emitted today; it shows at once and after "At&ualizar", and "Baixar
// Duplicatas" lists it and settles it.
TEST_F(Financeiro, ParcelaIncluidaNaGradeDeAbertas) {
    const struct {
        const char* Lado;
        const char* Aberta;
        const char* Quitada;
    } casos[] = {{"Entrada", "A RECEBER", "RECEBIDA"}, {"Saida", "A PAGAR", "PAGA"}};
    QPointer<TFRMBAIXA> baixa = new TFRMBAIXA(modulo_, &J());
    J().GuardarJanela("TFRMBAIXA", baixa);
    TDataSet& abertas = DS("tblduplicli");
    int numero = 60;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Lado);
        Movimento(numero, {{c.Lado, "X"}, {"Nome", "TRANSPORTES SERRA LTDA"}, {"DescHist", "FRETE AVULSO"}});
        Mostrar(numero);
        janela_->findChild<QToolButton*>("navAbertasIncluir")->click();
        ASSERT_EQ(abertas.State(), TDataSetState::dsInsert);
        const std::string documento = std::to_string(numero * 10);
        DigitarNaAberta(*janela_, abertas, 1, documento);
        DigitarNaAberta(*janela_, abertas, 2, "10/04/2023");
        DigitarNaAberta(*janela_, abertas, 3, "150,50");
        janela_->findChild<QToolButton*>("navAbertasGravar")->click();

        const std::string consulta =
            "SELECT Documento, DATE_FORMAT(DataEmissao, '%Y-%m-%d'), DATE_FORMAT(DataVencimento, '%Y-%m-%d'), "
            "Valor, COALESCE(Entrada, 0), COALESCE(Saida, 0), Quitado, Nome, Historico FROM lancpag WHERE Numnota = " +
            std::to_string(numero);
        const bool receber = std::string(c.Lado) == "Entrada";
        EXPECT_EQ(Consultar(consulta),
                  (TLinhas{{documento, "2023-03-09", "2023-04-10", "150.5", receber ? "1" : "0", receber ? "0" : "1",
                            c.Aberta, "TRANSPORTES SERRA LTDA", "FRETE AVULSO"}}));
        for (const bool atualizado : {false, true}) {
            SCOPED_TRACE(atualizado ? "after At&ualizar" : "at once");
            if (atualizado) {
                janela_->btnAtualizar->click();
                ASSERT_TRUE(DS("tbllancamento").Locate("Movimento", {numero}));
            }
            const QAbstractItemModel* grade = janela_->grdAbertas->model();
            ASSERT_EQ(grade->rowCount(), 1);
            EXPECT_EQ(grade->index(0, 1).data().toString().toStdString(), documento);
            EXPECT_EQ(grade->index(0, 5).data().toString().toStdString(), c.Aberta);
        }

        int listadas = -1;
        NoDialogo([&](QWidget* Dialogo) {
            auto* janelaBaixa = dynamic_cast<TFRMBAIXA*>(Dialogo);
            ASSERT_NE(janelaBaixa, nullptr);
            listadas = janelaBaixa->grdAbertas->model()->rowCount();
            EXPECT_EQ(janelaBaixa->grdAbertas->model()->index(0, 0).data().toString().toStdString(), documento);
            janelaBaixa->btnBaixar->click();
        });
        janela_->btnBaixar->click();
        EXPECT_EQ(listadas, 1);
        EXPECT_EQ(Consultar("SELECT Quitado FROM lancpag WHERE Numnota = " + std::to_string(numero)),
                  (TLinhas{{c.Quitada}}));
        EXPECT_EQ(janela_->grdAbertas->model()->rowCount(), 0);
        EXPECT_EQ(janela_->grdQuitadas->model()->rowCount(), 1);
        janela_->hide();
        ++numero;
    }
    delete baixa.data();
}

// Clicks a button of the window as the clerk does.
void Clicar(QWidget& Janela, const char* Nome) {
    auto* botao = Janela.findChild<QAbstractButton*>(Nome);
    ASSERT_NE(botao, nullptr) << Nome;
    ClicarComMouse(botao);
    QApplication::processEvents();
}

// "+" under EM ABERTO, a due date typed into its cell and confirmed with Enter, a value typed and left open in the
// next one, then "✓", ">" or "&Gravar": the value is stored with the date in the
// row begun, on either side; Qt is never handed an editor its view does not hold.
TEST_F(Financeiro, ValorDigitadoSemEnterGravadoPorCadaBotao) {
    const char* botoes[] = {"navAbertasGravar", "navAbertasProximo", "btnGravar"};
    const char* lados[] = {"Entrada", "Saida"};
    TDataSet& abertas = DS("tblduplicli");
    const TAvisosQt avisos;
    int numero = 90;
    for (const char* botao : botoes) {
        for (const char* lado : lados) {
            SCOPED_TRACE(std::string(botao) + " " + lado);
            Movimento(numero, {{lado, "X"}});
            Mostrar(numero);
            janela_->activateWindow();
            QApplication::processEvents();
            Clicar(*janela_, "navAbertasIncluir");
            ASSERT_EQ(abertas.State(), TDataSetState::dsInsert);
            const int linha = abertas.RecNo() - 1;
            const QModelIndex vencimento = janela_->grdAbertas->model()->index(linha, 2);
            DigitarSemConfirmar(janela_->grdAbertas, vencimento, "20/03/2027");
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(janela_->grdAbertas->indexWidget(vencimento), &enter);
            QApplication::processEvents();
            EXPECT_EQ(janela_->grdAbertas->indexWidget(vencimento), nullptr);
            EXPECT_EQ(vencimento.data().toString(), "20/03/2027");
            DigitarSemConfirmar(janela_->grdAbertas, janela_->grdAbertas->model()->index(linha, 3), "180");
            Clicar(*janela_, botao);
            EXPECT_EQ(Consultar("SELECT DATE_FORMAT(DataVencimento, '%Y-%m-%d'), Valor FROM lancpag WHERE Numnota = " +
                                std::to_string(numero)),
                      (TLinhas{{"2027-03-20", "180"}}));
            EXPECT_EQ(abertas.State(), TDataSetState::dsBrowse);
            janela_->hide();
            ++numero;
        }
    }
    EXPECT_EQ(avisos.Contar("editor that does not belong to this view"), 0);
}

// Right after the instalments were generated, with the focus still in "DataVencimento", "+" under EM ABERTO and a
// click into the grid: the save made on leaving "DataVencimento" stores nothing of the row begun and leaves the grid
// on it, so what the clerk types there goes into it and the generated instalments stay as they were; "✓" on a row
// with neither due date nor value refuses it and "&Gravar" drops it. On either side.
TEST_F(Financeiro, SaidaDoVencimentoNaoGravaParcelaIniciada) {
    const struct {
        const char* Lado;
        const char* Aberta;
    } casos[] = {{"Entrada", "A RECEBER"}, {"Saida", "A PAGAR"}};
    Forma("30/60", 2, 30, 1);
    TDataSet& abertas = DS("tblduplicli");
    int numero = 95;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Lado);
        Movimento(numero, {{c.Lado, "X"},
                           {"ValorTotalNOTA", 900.0},
                           {"DataEmissao", QDate(2027, 2, 13)},
                           {"DataSaidaEntrada", QDate(2027, 3, 15)},
                           {"Formpag", "30/60"}});
        for (const QDate& vencimento : {QDate(2027, 3, 15), QDate(2027, 4, 14)})
            Inserir("lancpag", {{"Numnota", numero},
                                {"DataVencimento", vencimento},
                                {"Valor", 450.0},
                                {c.Lado, 1},
                                {"Quitado", c.Aberta},
                                {"Formpag", "30/60"}});
        const TLinhas geradas = Parcelas(numero);
        Mostrar(numero);
        janela_->activateWindow();
        janela_->edtVencimento->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        Clicar(*janela_, "navAbertasIncluir");
        ASSERT_EQ(abertas.State(), TDataSetState::dsInsert);
        const int linha = abertas.RecNo() - 1;
        QTableView* grade = janela_->grdAbertas;
        DigitarSemConfirmar(grade, grade->model()->index(linha, 2), "30/04/2027");
        EXPECT_EQ(abertas.State(), TDataSetState::dsInsert) << "leaving DataVencimento stored the row begun";
        EXPECT_EQ(abertas.RecNo() - 1, linha);
        EXPECT_EQ(Parcelas(numero), geradas);
        DigitarSemConfirmar(grade, grade->model()->index(linha, 3), "250,00");
        Clicar(*janela_, "navAbertasGravar");
        const TLinhas gravadas = Parcelas(numero);
        ASSERT_EQ(gravadas.size(), 3u);
        EXPECT_EQ(gravadas[0], geradas[0]);
        EXPECT_EQ(gravadas[1], geradas[1]);
        EXPECT_EQ(gravadas[2][0], "2027-04-30");
        EXPECT_EQ(gravadas[2][1], "250");
        EXPECT_EQ(gravadas[2][4], c.Aberta);

        // A row with nothing typed: "✓" refuses it, "&Gravar" drops it.
        Clicar(*janela_, "navAbertasIncluir");
        prompter_.EsperarErro("INFORME O VENCIMENTO OU O VALOR DA PARCELA.");
        Clicar(*janela_, "navAbertasGravar");
        EXPECT_EQ(abertas.State(), TDataSetState::dsInsert);
        Clicar(*janela_, "btnGravar");
        EXPECT_EQ(abertas.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Parcelas(numero).size(), 3u);
        janela_->hide();
        ++numero;
    }
}

// A receivable of 900 in 2 x 450; "+" under EM ABERTO, a due date and 120 typed, the party's name typed, then
// "&Gravar" while the link dies and stays down a few seconds, new logins refused: the COMMIT never delivered, a
// statement lost in the middle of the save, or the COMMIT stored and its reply lost. The save says that the window
// could not be read again, and nothing shows as stored: the window keeps what was typed, the instalment begun still
// being typed and the name in the movement being edited. With the link back, "&Gravar" again stores the movement
// and its instalments, the 120 once.
TEST_F(Financeiro, GravarSemServidorGuardaODigitado) {
    const struct {
        const char* Descricao;
        TFalhaEnlace Falha;
    } casos[] = {
        {"COMMIT never delivered", {.Marca = "COMMIT", .Inteira = true, .PerderPedido = true, .RecusaSegundos = 3}},
        {"a statement lost in the middle", {.Marca = "INSERT INTO `lancpag`", .RecusaSegundos = 3}},
        {"COMMIT stored, its reply lost", {.Marca = "COMMIT", .Inteira = true, .RecusaSegundos = 3}},
    };
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    TDataSet& abertas = DS("tblduplicli");
    int numero = 110;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        Movimento(numero, {{"Entrada", "X"}, {"ValorTotalNOTA", 900.0}, {"Formpag", "30/60"}});
        for (const QDate& vencimento : {QDate(2027, 3, 15), QDate(2027, 4, 14)})
            Inserir("lancpag", {{"Numnota", numero},
                                {"DataVencimento", vencimento},
                                {"Valor", 450.0},
                                {"Entrada", 1},
                                {"Quitado", "A RECEBER"},
                                {"Formpag", "30/60"}});
        MostrarAtiva(numero);
        const TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));

        Digitar(janela_->edtNome, "TRANSPORTES AÇÃO LTDA");
        Clicar(*janela_, "navAbertasIncluir");
        ASSERT_EQ(abertas.State(), TDataSetState::dsInsert);
        const int linha = abertas.RecNo() - 1;
        QTableView* grade = janela_->grdAbertas;
        DigitarNaCelula(grade, grade->model()->index(linha, 2), "30/05/2027");
        QApplication::processEvents();
        DigitarSemConfirmar(grade, grade->model()->index(linha, 3), "120");
        prompter_.EsperarErroIniciado("");
        Clicar(*janela_, "btnGravar");
        ASSERT_FALSE(prompter_.Registro.empty());
        const std::string falha = prompter_.Registro.back();
        EXPECT_NE(falha.find("Não foi possível ler de novo o que o servidor guarda: a janela continua com o que foi "
                             "digitado, que é conferido com o servidor antes de gravar de novo."),
                  std::string::npos)
            << falha;
        EXPECT_EQ(abertas.State(), TDataSetState::dsInsert);
        EXPECT_EQ(DS("tbllancamento").State(), TDataSetState::dsEdit);
        EXPECT_EQ(janela_->edtNome->text().toStdString(), "TRANSPORTES AÇÃO LTDA");
        ASSERT_EQ(grade->model()->rowCount(), 3);
        EXPECT_EQ(grade->model()->index(linha, 2).data().toString().toStdString(), "30/05/2027");
        EXPECT_EQ(grade->model()->index(linha, 3).data().toString().toStdString(), "120,00");

        std::this_thread::sleep_for(std::chrono::seconds(c.Falha.RecusaSegundos) + std::chrono::milliseconds(500));
        Clicar(*janela_, "btnGravar");
        EXPECT_EQ(Parcelas(numero), (TLinhas{{"2027-03-15", "450", "1", "0", "A RECEBER", "30/60", ""},
                                             {"2027-04-14", "450", "1", "0", "A RECEBER", "30/60", ""},
                                             {"2027-05-30", "120", "1", "0", "A RECEBER", "", ""}}));
        EXPECT_EQ(ColunaMov(numero, "Nome"), "TRANSPORTES AÇÃO LTDA");
        EXPECT_EQ(abertas.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(DS("tbllancamento").State(), TDataSetState::dsBrowse);
        EXPECT_EQ(grade->model()->rowCount(), 3);
        Religar(conexao, direta);
        ++numero;
    }
}

// "&Excluir" whose COMMIT runs with its reply lost, or never arrives, new logins refused for a few seconds: the
// window keeps showing the movement. "&Excluir" again once the server answers: stored the first time, it is refused
// naming the movement, and the movement shown next keeps itself and its instalments; never delivered, it deletes
// the movement shown, once.
TEST_F(Financeiro, ExcluirDeNovoAposFalhaDoEnlace) {
    constexpr int Recusa = 2;  // seconds the server refuses new sessions after the loss
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    int numero = 150;
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) {
        SCOPED_TRACE(c.Descricao);
        for (const int n : {numero, numero + 1}) {
            Movimento(n, {{"Entrada", "X"}, {"ValorTotalNOTA", 450.0}});
            Parcela(n, "A RECEBER", 450, "A VISTA");
        }
        MostrarAtiva(numero);
        const TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));

        prompter_.EsperarErroIniciado("");
        Clicar(*janela_, "btnExcluir");
        ASSERT_FALSE(prompter_.Registro.empty());
        EXPECT_NE(prompter_.Registro.back().find("Não foi possível ler de novo o que o servidor guarda"),
                  std::string::npos)
            << prompter_.Registro.back();
        EXPECT_EQ(ColunaMov(numero, "Movimento"), c.Gravou ? "(nenhum)" : std::to_string(numero));
        EXPECT_EQ(janela_->edtMovimento->text().toStdString(), std::to_string(numero));

        QTest::qWait(Recusa * 1000 + 500);
        if (c.Gravou)
            prompter_.EsperarErro("O MOVIMENTO " + std::to_string(numero) +
                                  " FOI EXCLUÍDO NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM RESPOSTA: "
                                  "ele foi excluído no financeiro (CONTROLE FINANCEIRO). Os movimentos foram lidos "
                                  "de novo: confira-os antes de alterá-los. O CONTROLE FINANCEIRO ESTÁ AGORA NO "
                                  "MOVIMENTO " +
                                  std::to_string(numero + 1) + ".");
        Clicar(*janela_, "btnExcluir");
        EXPECT_EQ(ColunaMov(numero, "Movimento"), "(nenhum)");
        EXPECT_TRUE(Parcelas(numero).empty());
        EXPECT_EQ(ColunaMov(numero + 1, "Movimento"), std::to_string(numero + 1));
        EXPECT_EQ(Parcelas(numero + 1).size(), 1u);
        janela_->hide();
        Religar(conexao, direta);
        numero += 2;
    }
}

// A state longer than its column typed into an open instalment's cell and left in the editor, the party's name
// typed too, then "&Gravar" or "Sair": the field's message, nothing stored, the window open with the text still in
// the cell for the clerk to mend; mended, "&Gravar" stores it and the name. A row begun with "+" and nothing typed
// in it is no refusal: "&Gravar" drops it and stores the rest.
TEST_F(Financeiro, TextoRecusadoFicaNaCelula) {
    const char* botoes[] = {"btnGravar", "btnSair"};
    const std::string longo = "A RECEBER NO DIA 30 DE ABRIL";
    TDataSet& abertas = DS("tblduplicli");
    int numero = 130;
    for (const char* botao : botoes) {
        SCOPED_TRACE(botao);
        Movimento(numero, {{"Entrada", "X"}, {"ValorTotalNOTA", 900.0}, {"Nome", "TRANSPORTES SERRA LTDA"}});
        Parcela(numero, "A RECEBER", 450, "30/60");
        Parcela(numero, "A RECEBER", 450, "30/60");
        const TLinhas antes = Linhas(numero);
        MostrarAtiva(numero);
        QTableView* grade = janela_->grdAbertas;
        const QModelIndex quitado = grade->model()->index(0, 5);
        Digitar(janela_->edtNome, "TRANSPORTES AÇÃO LTDA");
        DigitarSemConfirmar(grade, quitado, longo);
        prompter_.EsperarErroIniciado("tblduplicli: o campo Quitado aceita no máximo 20 caracteres (recebeu 28)");
        Clicar(*janela_, botao);
        EXPECT_TRUE(janela_->isVisible());
        EXPECT_EQ(quitado.data().toString().toStdString(), longo);
        EXPECT_TRUE(abertas.Editando());
        EXPECT_EQ(Linhas(numero), antes);
        EXPECT_EQ(ColunaMov(numero, "Nome"), "TRANSPORTES SERRA LTDA");
        EXPECT_EQ(janela_->edtNome->text().toStdString(), "TRANSPORTES AÇÃO LTDA");

        DigitarSemConfirmar(grade, quitado, "A RECEBER DIA 30");
        Clicar(*janela_, "btnGravar");
        EXPECT_EQ(
            Consultar("SELECT Quitado FROM lancpag WHERE Numnota = " + std::to_string(numero) + " ORDER BY Documento"),
            (TLinhas{{"A RECEBER DIA 30"}, {"A RECEBER"}}));
        EXPECT_EQ(ColunaMov(numero, "Nome"), "TRANSPORTES AÇÃO LTDA");

        Digitar(janela_->edtNome, "TRANSPORTES SERRA LTDA");
        Clicar(*janela_, "navAbertasIncluir");
        ASSERT_EQ(abertas.State(), TDataSetState::dsInsert);
        Clicar(*janela_, "btnGravar");
        EXPECT_EQ(abertas.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Linhas(numero).size(), 2u);
        EXPECT_EQ(ColunaMov(numero, "Nome"), "TRANSPORTES SERRA LTDA");
        janela_->hide();
        ++numero;
    }
}

// "+" on a movement marked on neither side or on both: its message, and no row.
TEST_F(Financeiro, ParcelaIncluidaExigeUmLado) {
    const struct {
        TColunas Lados;
        const char* Mensagem;
    } casos[] = {{{}, "SELECIONE SE CONTAS A PAGAR OU A RECEBER PRIMEIRO."},
                 {{{"Entrada", "X"}, {"Saida", "X"}}, "SELECIONE APENAS UM TIPO DE CONTA ANTES DE GRAVAR."}};
    int numero = 70;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Mensagem);
        Movimento(numero, c.Lados);
        Mostrar(numero);
        prompter_.EsperarMensagem(c.Mensagem);
        janela_->findChild<QToolButton*>("navAbertasIncluir")->click();
        EXPECT_EQ(DS("tblduplicli").State(), TDataSetState::dsBrowse);
        janela_->findChild<QToolButton*>("navAbertasGravar")->click();
        EXPECT_TRUE(Parcelas(numero).empty());
        janela_->hide();
        ++numero;
    }
}

// The payment forms a new company database starts with, chosen in the list and left, generate what their names
// say from the emission date.
TEST_F(Financeiro, FormasIniciaisGeramOQueDizem) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    const struct {
        const char* Forma;
        std::vector<std::string> Vencimentos;
        const char* Valor;
    } casos[] = {
        {"A VISTA", {"2023-03-01"}, "900"},
        {"SEM DATA", {"2023-03-01"}, "900"},
        {"30 DIAS", {"2023-03-31"}, "900"},
        {"30/60", {"2023-03-31", "2023-04-30"}, "450"},
        {"30/60/90", {"2023-03-31", "2023-04-30", "2023-05-30"}, "300"},
    };
    int numero = 80;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Forma);
        Movimento(numero, {{"ValorTotalNOTA", 900.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Entrada", "X"}});
        Mostrar(numero);
        QComboBox* formas = janela_->cbFormaPag;
        const int item = formas->findText(c.Forma);
        ASSERT_GE(item, 0);
        formas->setCurrentIndex(item);
        formas->activated(item);
        janela_->GerarParcelas();
        const TLinhas parcelas = Parcelas(numero);
        ASSERT_EQ(parcelas.size(), c.Vencimentos.size());
        for (size_t i = 0; i < parcelas.size(); ++i) {
            EXPECT_EQ(parcelas[i][0], c.Vencimentos[i]);
            EXPECT_EQ(parcelas[i][1], c.Valor);
            EXPECT_EQ(parcelas[i][4], "A RECEBER");
            EXPECT_EQ(parcelas[i][5], c.Forma);
        }
        janela_->hide();
        ++numero;
    }
}

// Enter moves on and a typed "." is the decimal comma in the movement's fields.
TEST_F(Financeiro, PontoViraVirgula) {
    Movimento(14);
    Mostrar(14);
    janela_->edtValorTotal->setFocus();
    for (const char* tecla : {"1", ".", "5"}) {
        QKeyEvent evento(QEvent::KeyPress, tecla[0] == '.' ? Qt::Key_Period : Qt::Key_1, Qt::NoModifier, tecla);
        QApplication::sendEvent(janela_->edtValorTotal, &evento);
    }
    EXPECT_EQ(janela_->edtValorTotal->text().toStdString(), "1,5");
    EXPECT_DOUBLE_EQ(DS("tbllancamento").FieldByName("ValorTotalNOTA").AsFloat(), 1.5);
}

// The party pick copies the client into the movement and leaves it for the entry window to save.
TEST_F(Financeiro, EscolhaDaParte) {
    Inserir("clientes", {{"CNPJ", "11222333000181"},
                         {"Codigo", "77"},
                         {"Nome", "O'BRIEN"},
                         {"Endereco", "RUA A"},
                         {"NUM", "12"},
                         {"Telefone", "3133334444"},
                         {"CCusto", "1.1.01"},
                         {"DescCCusto", "CAIXA GERAL"},
                         {"Cliente", 1},
                         {"Ativo", 1}});
    Inserir("clientes", {{"CNPJ", "99888777000100"}, {"Nome", "OUTRO"}});
    const struct {
        bool Completo;
        const char* Opcional;
        const char* Fone;
    } casos[] = {{true, "RUA A ,12", "3133334444"}, {false, "", ""}};
    int numero = 20;
    for (const auto& c : casos) {
        Movimento(numero, {{"Nome", "ANTES"}, {"Entrada", "X"}});
        Mostrar(numero);
        locForn_->show();
        Digitar(locForn_->edtNome, "o'brien");
        EXPECT_EQ(locForn_->edtNome->text(), "O'BRIEN");
        ASSERT_EQ(DS("query1").RecordCount(), 1);
        c.Completo ? locForn_->CopiarCompleto() : locForn_->CopiarResumido();
        TDataSet& mov = DS("tbllancamento");
        EXPECT_EQ(mov.State(), TDataSetState::dsEdit);
        EXPECT_EQ(mov.FieldByName("Nome").AsString(), "O'BRIEN");
        EXPECT_EQ(mov.FieldByName("Cnpj").AsString(), "11222333000181");
        EXPECT_EQ(mov.FieldByName("CodFornCC").AsString(), "1.1.01");
        EXPECT_EQ(mov.FieldByName("DescFornCC").AsString(), "CAIXA GERAL");
        EXPECT_EQ(mov.FieldByName("CODRED").AsString(), "77");
        EXPECT_EQ(mov.FieldByName("OPCIONAL").AsString(), c.Opcional);
        EXPECT_EQ(mov.FieldByName("Cfop").AsString(), c.Fone);
        EXPECT_EQ(ColunaMov(numero, "Nome"), "ANTES");
        EXPECT_FALSE(locForn_->isVisible());
        mov.Cancel();
        janela_->hide();
        ++numero;
    }
    locForn_->show();
    locForn_->SomenteClientes();
    EXPECT_EQ(DS("query1").RecordCount(), 1);
    locForn_->hide();
}

TEST_F(Financeiro, EscolhaDaParteExigeUmLado) {
    Movimento(30);
    Mostrar(30);
    prompter_.EsperarMensagem("SELECIONE SE CONTAS A PAGAR OU A RECEBER PRIMEIRO.");
    janela_->btnParte->click();
}

std::vector<std::string> Movimentos(TDataSet& Q) {
    std::vector<std::string> numeros;
    for (Q.First(); !Q.Eof(); Q.Next()) numeros.push_back(Q.FieldByName("Movimento").AsString());
    return numeros;
}

TEST_F(Financeiro, LocalizarMovimentos) {
    for (int n : {5, 7, 15, 50, 105})
        Movimento(n, {{"DataEmissao", n < 50 ? QDate(2023, 3, 5) : QDate(2023, 5, 1)}, {"Nome", "CLIENTE"}});
    Mostrar();
    locLanca_->show();
    TDataSet& q = DS("QLANCAMENTO");
    Digitar(locLanca_->edtMovimento, "5");
    EXPECT_EQ(Movimentos(q), (std::vector<std::string>{"5", "15", "50", "105"}));
    locLanca_->dtInicio->setDate(QDate(2023, 3, 1));
    locLanca_->dtFinal->setDate(QDate(2023, 3, 31));
    locLanca_->Filtrar();
    EXPECT_EQ(Movimentos(q), (std::vector<std::string>{"5", "7", "15"}));
    locLanca_->edtDataEmissao->setText("01/05/2023");
    locLanca_->BuscarPorData();
    EXPECT_EQ(Movimentos(q), (std::vector<std::string>{"50", "105"}));
    Digitar(locLanca_->edtNome, "o'b%");
    EXPECT_TRUE(Movimentos(q).empty());

    locLanca_->MostrarTodos();
    ASSERT_TRUE(q.Locate("Movimento", {15}));
    locLanca_->Escolher();
    EXPECT_EQ(DS("tbllancamento").FieldByName("Movimento").AsInteger(), 15);
    EXPECT_EQ(janela_->edtMovimento->text(), "15");
    locLanca_->hide();
}

// A picker this window asks for belongs to the main window: when it closes, this window comes back to the front,
// not the owner; the main window's button brings the window forward again.
TEST_F(Financeiro, PickerVoltaAJanelaQuePediu) {
    J().show();
    janela_->setWindowFlag(Qt::Window);
    Mostrar();
    NoDialogo([](QWidget* Dialogo) { static_cast<QDialog*>(Dialogo)->reject(); });
    janela_->btnLocalizar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), janela_.data());
    J().activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &J());
    J().GuardarJanela("Tfrmlanca1", janela_);
    EXPECT_EQ(J().Lancar("CONTROLE FINANCEIRO"), janela_.data());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), janela_.data());
}

// The three windows as the user sees them.
TEST_F(Financeiro, Imagens) {
    Forma("30/60/90", 3, 30, 1);
    Inserir("clientes", {{"CNPJ", "11222333000181"}, {"Codigo", "77"}, {"Nome", "TRANSPORTES SERRA LTDA"}});
    Movimento(41, {{"ValorTotalNOTA", 1000.0},
                   {"DataEmissao", QDate(2023, 3, 1)},
                   {"Entrada", "X"},
                   {"Nome", "TRANSPORTES SERRA LTDA"},
                   {"Formpag", "30/60/90"},
                   {"DescFornCC", "CAIXA GERAL"},
                   {"DescHist", "VENDAS A PRAZO"}});
    Mostrar(41);
    janela_->GerarParcelas();
    GravarImagem(janela_, "Tfrmlanca1");
    locLanca_->show();
    locLanca_->MostrarTodos();
    GravarImagem(locLanca_, "TFRMLOCLANCA");
    locForn_->show();
    GravarImagem(locForn_, "TfrmlocFORN");
    locLanca_->hide();
    locForn_->hide();
}

// The payment form typed into the box, in any case, is the one the plan follows; a name no form has, or an empty
// box, generates nothing.
TEST_F(Financeiro, FormaDigitadaGeraAsSuasParcelas) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    const struct {
        const char* Digitado;
        TLinhas Parcelas;  // due date, value, form
        const char* Quantidade;
        const char* Mensagem;
    } casos[] = {
        {"30/60", {{"2023-03-31", "300", "30/60"}, {"2023-04-30", "300", "30/60"}}, "2", nullptr},
        {"a vista", {{"2023-03-01", "600", "A VISTA"}}, "1", nullptr},
        {"30 Dias", {{"2023-03-31", "600", "30 DIAS"}}, "1", nullptr},
        {"45 DIAS", {}, "", "NÃO HÁ FORMA DE PAGAMENTO \"45 DIAS\" CADASTRADA. Escolha uma das formas da lista."},
        {"", {}, "", nullptr},
    };
    int numero = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitado);
        Movimento(numero, {{"ValorTotalNOTA", 600.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Entrada", "X"}});
        MostrarAtiva(numero);
        if (c.Mensagem) prompter_.EsperarMensagem(c.Mensagem);
        TrocarForma(*janela_, c.Digitado);
        TLinhas parcelas;
        for (const auto& p : Parcelas(numero)) parcelas.push_back({p[0], p[1], p[5]});
        EXPECT_EQ(parcelas, c.Parcelas);
        EXPECT_EQ(janela_->edtParcelas->text().toStdString(), c.Quantidade);
        if (!c.Parcelas.empty()) EXPECT_EQ(ColunaMov(numero, "Formpag"), c.Parcelas[0][2]);
        ++numero;
    }
}

// "Qte de PArcelas" and the plan follow the form each movement shows, as the clerk moves between movements and
// leaves "Valor Total".
TEST_F(Financeiro, FormaMostradaSegueOMovimento) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    const TColunas comuns = {{"ValorTotalNOTA", 900.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Entrada", "X"}};
    TColunas a = comuns, b = comuns;
    a.emplace_back("Formpag", "30/60/90");
    b.emplace_back("Formpag", "30 DIAS");
    Movimento(110, a);
    for (int i = 0; i < 3; ++i) Parcela(110, "A RECEBER", 300, "30/60/90");
    Movimento(111, b);
    MostrarAtiva(111);
    EXPECT_EQ(janela_->cbFormaPag->currentText(), "30 DIAS");
    EXPECT_EQ(janela_->edtParcelas->text(), "1");
    QTest::mouseClick(janela_->btnAnterior, Qt::LeftButton);
    EXPECT_EQ(janela_->cbFormaPag->currentText(), "30/60/90");
    EXPECT_EQ(janela_->edtParcelas->text(), "3");
    QTest::mouseClick(janela_->btnProximo, Qt::LeftButton);
    EXPECT_EQ(janela_->edtParcelas->text(), "1");
    QTest::mouseClick(janela_->btnAnterior, Qt::LeftButton);

    // A new total typed and left: the box keeps its form, and leaving the box plans with it.
    QTest::mouseClick(janela_->edtValorTotal, Qt::LeftButton);
    QTest::keyClick(janela_->edtValorTotal, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(janela_->edtValorTotal, "1200");
    QTest::keyClick(janela_->edtValorTotal, Qt::Key_Tab);
    ASSERT_TRUE(janela_->cbFormaPag->hasFocus());
    EXPECT_EQ(janela_->cbFormaPag->currentText(), "30/60/90");
    EXPECT_EQ(janela_->edtParcelas->text(), "3");
    QTest::mouseClick(janela_->edtDocumento, Qt::LeftButton);
    TLinhas parcelas;
    for (const auto& p : Parcelas(110)) parcelas.push_back({p[0], p[1], p[5]});
    EXPECT_EQ(parcelas, (TLinhas{{"2023-03-31", "400", "30/60/90"},
                                 {"2023-04-30", "400", "30/60/90"},
                                 {"2023-05-30", "400", "30/60/90"}}));
}

// A look at the box (opening its list, Esc, a click elsewhere) changes no instalment: neither hand-added ones
// beside a plan, nor a movement already received in full.
TEST_F(Financeiro, OlharAFormaNaoMudaNada) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    Movimento(120, {{"ValorTotalNOTA", 900.0}, {"Entrada", "X"}, {"Formpag", "30/60"}});
    Parcela(120, "A RECEBER", 450, "30/60");
    Parcela(120, "A RECEBER", 450, "30/60");
    Parcela(120, "A RECEBER", 75, nullptr);
    Movimento(121, {{"ValorTotalNOTA", 900.0}, {"Entrada", "X"}, {"Formpag", "A VISTA"}});
    Parcela(121, "RECEBIDA", 1080, "A VISTA");
    for (const int numero : {120, 121}) {
        SCOPED_TRACE(numero);
        const TLinhas antes = Linhas(numero);
        MostrarAtiva(numero);
        QLineEdit* caixa = janela_->cbFormaPag->lineEdit();
        QTest::mouseClick(caixa, Qt::LeftButton);
        QTest::keyClick(caixa, Qt::Key_F4);
        ASSERT_TRUE(janela_->cbFormaPag->view()->isVisible());
        QTest::keyClick(janela_->cbFormaPag->view(), Qt::Key_Escape);
        EXPECT_FALSE(janela_->cbFormaPag->view()->isVisible());
        QTest::mouseClick(janela_->edtDocumento, Qt::LeftButton);
        ASSERT_TRUE(janela_->edtDocumento->hasFocus());
        EXPECT_EQ(Linhas(numero), antes);
    }
}

// Another form typed replaces the open plan at once; with a settled or a hand-added instalment the clerk is asked
// first, and "No" leaves every row as it was; "Yes" plans what is still due, the settled instalment staying.
TEST_F(Financeiro, FormaTrocadaRegenera) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    const std::string pergunta =
        "ESTE MOVIMENTO TEM PARCELAS QUITADAS OU INCLUÍDAS À MÃO. Substituir as parcelas em aberto pelas da forma "
        "de pagamento \"30/60/90\"? As quitadas ficam como estão.";
    const struct {
        const char* Caso;
        const char* Outra;       // beside the open 450: a settled or hand-added row, none for nullptr
        const char* OutraForma;  // its form
        std::optional<bool> Resposta;
        const char* Parcela;  // each instalment of the new plan
    } casos[] = {
        {"plano só", nullptr, nullptr, std::nullopt, "300"},
        {"quitada, não", "RECEBIDA", "A VISTA", false, ""},
        {"quitada, sim", "RECEBIDA", "A VISTA", true, "150"},
        {"à mão, sim", "A RECEBER", nullptr, true, "300"},
    };
    int numero = 130;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Movimento(
            numero,
            {{"ValorTotalNOTA", 900.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Entrada", "X"}, {"Formpag", "30/60"}});
        Parcela(numero, "A RECEBER", 450, "30/60");
        if (c.Outra) Parcela(numero, c.Outra, 450, c.OutraForma);
        const TLinhas antes = Linhas(numero);
        MostrarAtiva(numero);
        if (c.Resposta) prompter_.EsperarConfirmacao(pergunta, *c.Resposta);
        TrocarForma(*janela_, "30/60/90");
        const TLinhas depois = Linhas(numero);
        if (c.Resposta == false) {
            EXPECT_EQ(depois, antes);
        } else {
            TLinhas esperadas;
            if (c.Outra && std::string(c.Outra) == "RECEBIDA") esperadas.push_back(antes[1]);
            for (const char* vencimento : {"2023-03-31", "2023-04-30", "2023-05-30"})
                esperadas.push_back({"", vencimento, c.Parcela, "A RECEBER", "30/60/90"});
            TLinhas semNumero = depois;
            for (size_t i = 0; i < semNumero.size(); ++i)
                if (semNumero[i][3] != "RECEBIDA") semNumero[i][0] = "";
            EXPECT_EQ(semNumero, esperadas);
        }
        ++numero;
    }
}

// At the clerk's screen size, each column of both grids is as wide as its title and its longest value, also after
// moving from a movement of short values to one of long ones.
TEST_F(Financeiro, ColunasMostramTudo) {
    Movimento(140, {{"Entrada", "X"}});
    Inserir("lancpag", {{"Numnota", 140},
                        {"Quitado", "A RECEBER"},
                        {"Valor", 12345.67},
                        {"Vrjuros", 12400.5},
                        {"Entrada", 1},
                        {"DataVencimento", QDate(2023, 4, 30)}});
    Inserir("lancpag", {{"Numnota", 140}, {"Quitado", "RECEBIDA"}, {"Valor", 333.33}, {"Entrada", 1}});
    Movimento(141, {{"Saida", "X"}});
    Inserir("lancpag", {{"Numnota", 141}, {"Quitado", "A PAGAR"}, {"Valor", 1.0}, {"Saida", 1}});
    Inserir("lancpag", {{"Numnota", 141}, {"Quitado", "PAGA"}, {"Valor", 1.0}, {"Saida", 1}});
    MostrarAtiva(141);
    QTest::mouseClick(janela_->btnAnterior, Qt::LeftButton);
    ASSERT_EQ(janela_->edtMovimento->text(), "140");
    for (QTableView* grade : {janela_->grdAbertas, janela_->grdQuitadas}) {
        SCOPED_TRACE(grade->objectName().toStdString());
        ASSERT_EQ(grade->model()->rowCount(), 1);
        // A cell's text is drawn inside the style's margin on either side.
        const int margens = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1);
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            const int texto = grade->fontMetrics().horizontalAdvance(grade->model()->index(0, c).data().toString());
            EXPECT_GE(grade->columnWidth(c), std::max(texto + margens, grade->horizontalHeader()->sectionSizeHint(c)))
                << grade->model()->headerData(c, Qt::Horizontal).toString().toStdString() << ": "
                << grade->model()->index(0, c).data().toString().toStdString();
        }
    }
    GravarImagem(janela_, "Tfrmlanca1_1366x768");
}

// At the size the window opens with, each grid shows every column whole, without scrolling sideways, and the
// window still fits a 1366x768 screen.
TEST_F(Financeiro, GradesCabemNaJanela) {
    Movimento(142, {{"Entrada", "X"}});
    Inserir("lancpag", {{"Numnota", 142},
                        {"Documento", 12},
                        {"Quitado", "A RECEBER"},
                        {"Valor", 12345.67},
                        {"Vrjuros", 12400.5},
                        {"Entrada", 1},
                        {"DataVencimento", QDate(2023, 4, 30)}});
    Inserir("lancpag", {{"Numnota", 142}, {"Quitado", "RECEBIDA"}, {"Valor", 12333.33}, {"Entrada", 1}});
    Mostrar(142);
    QApplication::processEvents();
    EXPECT_LE(janela_->frameGeometry().width(), 1366);
    for (QTableView* grade : {janela_->grdAbertas, janela_->grdQuitadas}) {
        SCOPED_TRACE(grade->objectName().toStdString());
        ASSERT_EQ(grade->model()->rowCount(), 1);
        EXPECT_LE(grade->horizontalHeader()->length(), grade->viewport()->width());
    }
}

// A registry standing in for the client registry: a name typed and "Gravar" store a client through the registry's
// dataset; "Fechar" closes it.
class TCadastroTeste : public QDialog {
public:
    TCadastroTeste(Tfrmmodule& Modulo, QWidget* Dono) : QDialog(Dono) {
        auto* layout = new QVBoxLayout(this);
        Nome = new QLineEdit(this);
        Gravar = new QPushButton("Gravar", this);
        Fechar = new QPushButton("Fechar", this);
        for (QWidget* w : {static_cast<QWidget*>(Nome), static_cast<QWidget*>(Gravar), static_cast<QWidget*>(Fechar)})
            layout->addWidget(w);
        connect(Gravar, &QPushButton::clicked, this, [this, &Modulo] {
            TDataSet& clientes = Modulo.DataSet("tblclientes");
            clientes.Open();
            clientes.Append();
            clientes.FieldByName("CNPJ").SetAsString("55666777000188");
            clientes.FieldByName("Nome").SetAsString(Nome->text().toStdString());
            clientes.Post();
        });
        connect(Fechar, &QPushButton::clicked, this, [this] { close(); });
    }
    QLineEdit* Nome;
    QPushButton *Gravar, *Fechar;
};

// A click as the window system delivers it to the control's window: a window blocked by a modal one gets nothing.
void ClicarNaJanela(QWidget* Controle) {
    QWidget* janela = Controle->window();
    QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      Controle->mapTo(janela, Controle->rect().center()));
}

// "Cadastrar Clientes" in the modal party pick opens the client registry over it, taking clicks and keys; once it
// closes, the pick lists the client just registered, which a click copies into the movement.
TEST_F(Financeiro, CadastroPeloSeletorDeParte) {
    RegistrarJanela("TFRMclientes", [this](QWidget* Dono) -> QWidget* { return new TCadastroTeste(modulo_, Dono); });
    Inserir("clientes", {{"CNPJ", "11222333000181"}, {"Nome", "ANTIGO"}});
    Movimento(150, {{"Entrada", "X"}});
    MostrarAtiva(150);
    bool cadastrou = false;
    const auto cadastrar = [&] {
        Digitar(locForn_->edtNome, "ANT");
        NoDialogo([&](QWidget* Dialogo) {
            auto* cadastro = dynamic_cast<TCadastroTeste*>(Dialogo);
            ASSERT_NE(cadastro, nullptr);
            ClicarNaJanela(cadastro->Nome);
            QTest::keyClicks(cadastro->Nome, "NOVA TRANSPORTADORA");
            ClicarNaJanela(cadastro->Gravar);
            ClicarNaJanela(cadastro->Fechar);
            cadastrou = !cadastro->isVisible();
        });
        ClicarNaJanela(locForn_->btnCadastrar);
        EXPECT_TRUE(cadastrou);
        EXPECT_EQ(locForn_->edtNome->text(), "");
        const QAbstractItemModel* lista = locForn_->grdClientes->model();
        ASSERT_EQ(lista->rowCount(), 2);
        EXPECT_EQ(DS("query1").FieldByName("Nome").AsString(), "NOVA TRANSPORTADORA");
        const QModelIndex linha = lista->index(DS("query1").RecNo() - 1, 1);
        EXPECT_EQ(linha.data().toString(), "NOVA TRANSPORTADORA");
        QTest::mouseClick(locForn_->grdClientes->viewport(), Qt::LeftButton, Qt::NoModifier,
                          locForn_->grdClientes->visualRect(linha).center());
    };
    NoDialogo([&](QWidget* Seletor) {
        ASSERT_EQ(Seletor, locForn_.data());
        cadastrar();
        if (locForn_->isVisible()) locForn_->reject();  // a failed step leaves it open
    });
    QTest::mouseClick(janela_->btnParte, Qt::LeftButton);
    EXPECT_TRUE(cadastrou);
    EXPECT_FALSE(locForn_->isVisible());
    EXPECT_EQ(DS("tbllancamento").FieldByName("Nome").AsString(), "NOVA TRANSPORTADORA");
    EXPECT_EQ(Consultar("SELECT Nome FROM clientes WHERE CNPJ = '55666777000188'"), (TLinhas{{"NOVA TRANSPORTADORA"}}));
    DS("tbllancamento").Cancel();
    RegistrarJanela("TFRMclientes", {});
}

// Every instalment of the movement as stored, in the order stored, without its number: due date, value, state, form.
TLinhas SemNumero(const TLinhas& Linhas) {
    TLinhas sem;
    for (const auto& l : Linhas) sem.push_back({l[1], l[2], l[3], l[4]});
    return sem;
}

// Leaving "DataVencimento" under "A VISTA" books the single instalment only where it undoes nothing. 30/60 on 600
// with the first received through "Baixar Duplicatas" (which makes the movement "A VISTA"): a pass through the date
// keeps the open 300; a new date asks first, and replaces the open 300 only on "Sim", by one of what is still due.
TEST_F(Financeiro, VencimentoDeixadoAposBaixaNaoRefazParcelas) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    QPointer<TFRMBAIXA> baixa = new TFRMBAIXA(modulo_, &J());
    J().GuardarJanela("TFRMBAIXA", baixa);
    const TLinhas recebida = {{"2023-03-31", "300", "RECEBIDA", "A VISTA"}};
    const struct {
        const char* Caso;
        const char* Data;
        std::optional<bool> Resposta;
        std::vector<std::string> Aberta;  // due date, value, state, form ("#" the single one's)
    } casos[] = {
        {"atravessado", "", std::nullopt, {"2023-04-30", "300", "A RECEBER", "30/60"}},
        {"nova data, não", "15/05/2023", false, {"2023-04-30", "300", "A RECEBER", "30/60"}},
        {"nova data, sim", "15/05/2023", true, {"2023-05-15", "300", "A RECEBER", "#"}},
    };
    int numero = 160;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Movimento(numero, {{"ValorTotalNOTA", 600.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Entrada", "X"}});
        MostrarAtiva(numero);
        TrocarForma(*janela_, "30/60");
        BaixarAPrimeira(*janela_);
        ASSERT_EQ(janela_->cbFormaPag->currentText(), "A VISTA");
        if (c.Resposta)
            prompter_.EsperarConfirmacao(
                "ESTE MOVIMENTO TEM PARCELAS QUITADAS OU INCLUÍDAS À MÃO. Substituir as parcelas em aberto pelas da "
                "forma de pagamento \"A VISTA\"? As quitadas ficam como estão.",
                *c.Resposta);
        PassarPeloVencimento(*janela_, c.Data, false);
        TLinhas esperadas = recebida;
        esperadas.push_back(c.Aberta);
        if (esperadas[1][3] == "#") esperadas[1][3] = std::to_string(numero) + "-1/1";
        EXPECT_EQ(SemNumero(Linhas(numero)), esperadas);
        EXPECT_EQ(janela_->grdAbertas->model()->rowCount(), 1);
        ++numero;
    }
    delete baixa.data();
}

// Under "A VISTA": two open rows typed by hand stay as they are through a Tab through the date; a movement without
// instalments gets the single one of its total on a pass, and that one follows a new date.
TEST_F(Financeiro, VencimentoDeixadoLancaSoAUnica) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    const TColunas movimento = {{"ValorTotalNOTA", 900.0},
                                {"DataEmissao", QDate(2023, 3, 1)},
                                {"DataSaidaEntrada", QDate(2023, 3, 1)},
                                {"Entrada", "X"},
                                {"Formpag", "A VISTA"}};
    Movimento(170, movimento);
    Parcela(170, "A RECEBER", 451, nullptr);
    Parcela(170, "A RECEBER", 452, nullptr);
    const TLinhas aMao = Linhas(170);
    MostrarAtiva(170);
    PassarPeloVencimento(*janela_, "", true);
    EXPECT_EQ(Linhas(170), aMao);

    Movimento(171, movimento);
    MostrarAtiva(171);
    PassarPeloVencimento(*janela_, "", false);
    const TLinhas unica = Linhas(171);
    EXPECT_EQ(SemNumero(unica), (TLinhas{{"2023-03-01", "900", "A RECEBER", "171-1/1"}}));
    PassarPeloVencimento(*janela_, "20/03/2023", true);
    ASSERT_EQ(unica.size(), 1u);
    EXPECT_EQ(Linhas(171), (TLinhas{{unica[0][0], "2023-03-20", "900", "A RECEBER", "171-1/1"}}));
    EXPECT_EQ(ColunaMov(171, "DataSaidaEntrada"), "2023-03-20");
}

// "+" right after the form typed and left with Tab (the focus in "DataVencimento"), a click into the new row's due
// date, the date and a value typed and "✓": the generated plan stays as it was and the row begun holds what was
// typed, under "a vista" as under "30/60", on either side.
TEST_F(Financeiro, MaisAposAFormaGuardaALinhaIniciada) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    const struct {
        const char* Forma;
        const char* Lado;
        const char* Aberta;
    } casos[] = {{"a vista", "Saida", "A PAGAR"},
                 {"a vista", "Entrada", "A RECEBER"},
                 {"30/60", "Saida", "A PAGAR"},
                 {"30/60", "Entrada", "A RECEBER"}};
    TDataSet& abertas = DS("tblduplicli");
    int numero = 180;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Forma) + " " + c.Lado);
        Movimento(numero, {{c.Lado, "X"}, {"ValorTotalNOTA", 1000.0}, {"DataEmissao", QDate(2027, 2, 13)}});
        MostrarAtiva(numero);
        QLineEdit* caixa = janela_->cbFormaPag->lineEdit();
        QTest::mouseClick(caixa, Qt::LeftButton);
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caixa, c.Forma);
        QTest::keyClick(caixa, Qt::Key_Tab);
        ASSERT_TRUE(janela_->edtVencimento->hasFocus());
        const TLinhas geradas = Linhas(numero);
        ASSERT_FALSE(geradas.empty());

        Clicar(*janela_, "navAbertasIncluir");
        ASSERT_EQ(abertas.State(), TDataSetState::dsInsert);
        const int linha = abertas.RecNo() - 1;
        QTableView* grade = janela_->grdAbertas;
        DigitarSemConfirmar(grade, grade->model()->index(linha, 2), "30/04/2027");
        EXPECT_FALSE(janela_->edtVencimento->hasFocus());
        EXPECT_EQ(abertas.State(), TDataSetState::dsInsert) << "the row begun was dropped or stored";
        EXPECT_EQ(abertas.RecNo() - 1, linha);
        EXPECT_EQ(Linhas(numero), geradas);
        DigitarSemConfirmar(grade, grade->model()->index(linha, 3), "250,00");
        Clicar(*janela_, "navAbertasGravar");
        TLinhas esperadas = SemNumero(geradas);
        esperadas.push_back({"2027-04-30", "250", c.Aberta, ""});
        EXPECT_EQ(SemNumero(Linhas(numero)), esperadas);
        EXPECT_EQ(Linhas(numero)[0], geradas[0]);
        ++numero;
    }
}

// On 30/60 of 1800 with the first received: another form declined ("Não") or a name no form has leaves the box and
// "Qte de PArcelas" on the form the open instalment was made with, and the next save ("&Incluir" saves first,
// "&Gravar") stores that form with its count beside the instalments as they were.
TEST_F(Financeiro, FormaNegadaOuDesconhecidaNaoEGravada) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    QPointer<TFRMBAIXA> baixa = new TFRMBAIXA(modulo_, &J());
    J().GuardarJanela("TFRMBAIXA", baixa);
    const struct {
        const char* Digitada;
        bool Pergunta;  // else the message of an unknown form
        QPushButton* Tfrmlanca1::*Gravar;
    } casos[] = {{"30/60/90", true, &Tfrmlanca1::btnIncluir}, {"45 DIAS", false, &Tfrmlanca1::btnGravar}};
    int numero = 190;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitada);
        Movimento(numero, {{"ValorTotalNOTA", 1800.0}, {"DataEmissao", QDate(2023, 3, 1)}, {"Entrada", "X"}});
        MostrarAtiva(numero);
        TrocarForma(*janela_, "30/60");
        BaixarAPrimeira(*janela_);
        const TLinhas antes = Linhas(numero);
        ASSERT_EQ(SemNumero(antes),
                  (TLinhas{{"2023-03-31", "900", "RECEBIDA", "A VISTA"}, {"2023-04-30", "900", "A RECEBER", "30/60"}}));
        if (c.Pergunta)
            prompter_.EsperarConfirmacao(
                "ESTE MOVIMENTO TEM PARCELAS QUITADAS OU INCLUÍDAS À MÃO. Substituir as parcelas em aberto pelas da "
                "forma de pagamento \"30/60/90\"? As quitadas ficam como estão.",
                false);
        else
            prompter_.EsperarMensagem(
                "NÃO HÁ FORMA DE PAGAMENTO \"45 DIAS\" CADASTRADA. Escolha uma das formas da lista.");
        TrocarForma(*janela_, c.Digitada);
        EXPECT_EQ(janela_->cbFormaPag->currentText(), "30/60");
        EXPECT_EQ(janela_->edtParcelas->text(), "2");
        QTest::mouseClick(janela_.data()->*c.Gravar, Qt::LeftButton);
        EXPECT_EQ(ColunaMov(numero, "Formpag"), "30/60");
        EXPECT_EQ(ColunaMov(numero, "CondicaoPag"), "2");
        EXPECT_EQ(Linhas(numero), antes);
        numero += 10;
    }
    delete baixa.data();
}

// Station A: a data module of its own on the test's databases, made and used on the calling thread, plans 30/60 on
// the movement in one transaction. Dentro is set as its first instalment is about to be stored; with Demorar its
// transaction then stays open a while, so that the other station's generation meets it.
std::string PlanejarNaOutraEstacao(const TConfiguracaoBanco& Config, int Movimento, std::atomic<bool>& Dentro,
                                   bool Demorar) {
    try {
        Tfrmmodule modulo;
        modulo.ConfigurarConexoes(Config);
        modulo.zconection_talvi.Conectar();
        for (const char* nome : {"tbllancamento", "tblduplicli", "TBLQUITADOS"}) modulo.DataSet(nome).Open();
        if (!modulo.DataSet("tbllancamento").Locate("Movimento", {Movimento})) return "movimento não encontrado";
        modulo.DataSet("tblduplicli").Observar([&](TMudancaDataSet Mudanca, int) {
            if (Mudanca != TMudancaDataSet::AntesGravar || Dentro.exchange(true)) return;
            if (Demorar) std::this_thread::sleep_for(std::chrono::milliseconds(800));
        });
        EmTransacaoFinanceira(modulo, [&] { GravarPlano(modulo, {"30/60", 2, 30, false}); });
        modulo.FecharConexao(TBancoEsquema::Empresa);
        return "";
    } catch (const std::exception& e) {
        Dentro = true;
        return e.what();
    }
}

// Two stations read a movement of 900 "30 DIAS"; station A plans 30/60, this window "A VISTA" from its copy, after
// A stored or while A's transaction is open. The movement's form, count and due date are those of the plan whose
// instalments it holds, and no money is doubled.
TEST_F(Financeiro, PlanosDeDuasEstacoesConcordam) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = banco_.Nome();
    config.Empresas.Banco = empresas_.Nome();
    int numero = 200;
    for (const bool aoMesmoTempo : {false, true}) {
        SCOPED_TRACE(aoMesmoTempo ? "ao mesmo tempo" : "uma depois da outra");
        Movimento(numero, {{"ValorTotalNOTA", 900.0},
                           {"DataEmissao", QDate(2023, 3, 1)},
                           {"DataSaidaEntrada", QDate(2023, 3, 31)},
                           {"Entrada", "X"},
                           {"Formpag", "30 DIAS"},
                           {"CondicaoPag", "1"}});
        Inserir("lancpag", {{"Numnota", numero},
                            {"DataVencimento", QDate(2023, 3, 31)},
                            {"Valor", 900.0},
                            {"Entrada", 1},
                            {"Quitado", "A RECEBER"},
                            {"Formpag", "30 DIAS"}});
        MostrarAtiva(numero);
        std::atomic<bool> dentro = false;
        std::string erro;
        std::thread estacaoA([&] { erro = PlanejarNaOutraEstacao(config, numero, dentro, aoMesmoTempo); });
        if (aoMesmoTempo) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return dentro.load(); }, 10000));
        } else {
            estacaoA.join();
        }
        TrocarForma(*janela_, "A VISTA");
        if (estacaoA.joinable()) estacaoA.join();
        EXPECT_EQ(erro, "");
        EXPECT_EQ(Consultar("SELECT Formpag, CondicaoPag, DATE_FORMAT(DataSaidaEntrada, '%Y-%m-%d') FROM lancbanco "
                            "WHERE Movimento = " +
                            std::to_string(numero)),
                  (TLinhas{{"A VISTA", "1", "2023-03-01"}}));
        EXPECT_EQ(SemNumero(Linhas(numero)), (TLinhas{{"2023-03-01", "900", "A RECEBER", "A VISTA"}}));
        ++numero;
    }
}

// "&Incluir" on movement 5 of a table past the first 200 rows, the new movement's INSERT lost with the link and the
// server back at once: the failure is told, nothing is stored, and the window shows movement 5 again, not another
// movement; the name typed then goes to movement 5 only.
TEST_F(Financeiro, IncluirFalhoVoltaAoMovimentoMostrado) {
    Sql("INSERT INTO lancbanco (Movimento, NotaFiscal) WITH RECURSIVE s AS (SELECT 1 AS n UNION ALL SELECT n + 1 "
        "FROM s WHERE n < 213) SELECT n, n FROM s");
    MostrarAtiva(5);
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    const TRetransmissor retransmissor({.Marca = "INSERT INTO `lancbanco`"});
    Religar(conexao, retransmissor.Atraves(direta));
    prompter_.EsperarErroIniciado("");
    Clicar(*janela_, "btnIncluir");
    EXPECT_EQ(janela_->edtMovimento->text().toStdString(), "5");
    EXPECT_EQ(Consultar("SELECT COUNT(*), MAX(Movimento) FROM lancbanco"), (TLinhas{{"213", "213"}}));
    Digitar(janela_->edtNome, "TRANSPORTES AÇÃO");
    Clicar(*janela_, "btnGravar");
    EXPECT_EQ(Consultar("SELECT Movimento FROM lancbanco WHERE Nome = 'TRANSPORTES AÇÃO'"), (TLinhas{{"5"}}));
    Religar(conexao, direta);
}

// Four stations, each a data module of its own on one server, add movements past the first 200 rows: each clicks
// "&Incluir", then each types a name and a value and clicks "&Gravar", while a fifth station deletes older movements
// between their clicks. Every window stands on the number its "&Incluir" took, and that movement holds the window's
// own typing, no other.
TEST_F(Financeiro, QuatroEstacoesIncluemAlemDaPrimeiraJanela) {
    constexpr int Existentes = 213;
    Sql("INSERT INTO lancbanco (Movimento, NotaFiscal) WITH RECURSIVE s AS (SELECT 1 AS n UNION ALL SELECT n + 1 "
        "FROM s WHERE n < " +
        std::to_string(Existentes) + ") SELECT n, n FROM s");
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = banco_.Nome();
    config.Empresa.LeituraConfirmada = true;
    config.Empresas.Banco = empresas_.Nome();
    std::vector<std::unique_ptr<Tfrmmodule>> modulos;
    std::vector<QPointer<Tfrmlanca1>> janelas = {janela_};
    for (int i = 1; i < 4; ++i) {
        auto& modulo = *modulos.emplace_back(std::make_unique<Tfrmmodule>());
        modulo.ConfigurarConexoes(config);
        modulo.zconection_talvi.Conectar();
        modulo.zconection_talviemp.Conectar();
        janelas.push_back(new Tfrmlanca1(modulo, &J()));
    }
    for (Tfrmlanca1* j : janelas) j->show();
    int apagado = 0;
    const auto outraEstacaoApaga = [&] { Sql("DELETE FROM lancbanco WHERE Movimento = " + std::to_string(++apagado)); };
    std::vector<std::string> numeros;
    for (Tfrmlanca1* j : janelas) {
        Clicar(*j, "btnIncluir");
        numeros.push_back(j->edtMovimento->text().toStdString());
        outraEstacaoApaga();
    }
    for (size_t i = 0; i < janelas.size(); ++i) {
        SCOPED_TRACE("estação " + std::to_string(i + 1) + ", movimento " + numeros[i]);
        EXPECT_EQ(numeros[i], std::to_string(Existentes + 1 + i));
        Digitar(janelas[i]->edtNome, "ESTACAO " + std::to_string(i + 1));
        Digitar(janelas[i]->edtValorTotal, std::to_string(100 * (i + 1)) + ",00");
        Clicar(*janelas[i], "btnGravar");
        outraEstacaoApaga();
    }
    for (size_t i = 0; i < janelas.size(); ++i) {
        SCOPED_TRACE("estação " + std::to_string(i + 1));
        EXPECT_EQ(Consultar("SELECT Movimento, Nome, ValorTotalNOTA FROM lancbanco WHERE Movimento > " +
                            std::to_string(Existentes) + " AND Movimento = " + numeros[i] + " OR Nome = 'ESTACAO " +
                            std::to_string(i + 1) + "'"),
                  (TLinhas{{numeros[i], "ESTACAO " + std::to_string(i + 1), std::to_string(100 * (i + 1))}}));
        EXPECT_EQ(janelas[i]->edtMovimento->text().toStdString(), numeros[i]);
    }
    for (size_t i = 1; i < janelas.size(); ++i) delete janelas[i].data();
}

// The window shows a movement that another station then deletes, with its instalments: the clerk's "&Gravar" of an
// instalment begun with "+" and typed, or a payment form chosen, is refused naming the movement, and no instalment
// is stored for it.
TEST_F(Financeiro, MovimentoExcluidoEmOutraEstacaoNaoGanhaParcelas) {
    PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    TDataSet& abertas = DS("tblduplicli");
    int numero = 90;
    for (const bool forma : {false, true}) {
        SCOPED_TRACE(forma ? "payment form chosen" : "instalment typed, then \"&Gravar\"");
        Movimento(numero, {{"Entrada", "X"}, {"ValorTotalNOTA", 300.0}, {"DataEmissao", QDate(2023, 3, 1)}});
        Parcela(numero, "A RECEBER", 300, "30 DIAS");
        MostrarAtiva(numero);
        if (!forma) {
            janela_->findChild<QToolButton*>("navAbertasIncluir")->click();
            ASSERT_EQ(abertas.State(), TDataSetState::dsInsert);
            DigitarNaAberta(*janela_, abertas, 2, "10/04/2023");
            DigitarNaAberta(*janela_, abertas, 3, "150,50");
        }
        Sql("DELETE FROM lancpag WHERE Numnota = " + std::to_string(numero));  // another station's "&Excluir"
        Sql("DELETE FROM lancbanco WHERE Movimento = " + std::to_string(numero));

        // The form chosen is typed over the movement: that typing is offered back, and dropped here.
        if (forma)
            prompter_.EsperarEscolha("O MOVIMENTO " + std::to_string(numero) +
                                         " FOI EXCLUÍDO EM OUTRA ESTAÇÃO. Os registros foram lidos de novo. O que foi "
                                         "digitado nele não foi gravado, mas foi guardado: pode ser incluído como um "
                                         "novo movimento, para conferir e gravar, ou descartado.",
                                     {"Incluir como novo movimento", "Descartar"}, 1);
        else
            prompter_.EsperarErro("O MOVIMENTO " + std::to_string(numero) +
                                  " FOI EXCLUÍDO EM OUTRA ESTAÇÃO. Os movimentos foram lidos de novo: confira-os antes "
                                  "de alterá-los. O CONTROLE FINANCEIRO NÃO ESTÁ MAIS EM NENHUM MOVIMENTO.");
        if (forma)
            TrocarForma(*janela_, "30/60");
        else
            QTest::mouseClick(janela_->btnGravar, Qt::LeftButton);
        EXPECT_EQ(Linhas(numero), TLinhas{});
        EXPECT_EQ(ColunaMov(numero, "Movimento"), "(nenhum)");
        ++numero;
    }
}

// Station A shows movement 7, the receivable of CT-e 10 (R$ 450 open); its clerk clicks "+" under EM ABERTO and types
// a due date and R$ 300, or clicks the pencil on the open instalment and types R$ 400 over it. Station B, a data
// module of its own, then deletes the movement with "&Excluir" in its finance window, or the CT-e with "Excluir CTE"
// in its CT-e window, or only that instalment with "DELETAR ATUAL" in its payables list. A's "✓" is refused naming
// what is gone: nothing is stored, and A's window reads the rows again, the typing over a gone row dropped.
TEST_F(Financeiro, ParcelaDigitadaDeMovimentoExcluidoEmOutraEstacao) {
    enum class TExclusao { Movimento, Cte, Parcela };
    const struct {
        const char* Descricao;
        TExclusao Exclusao;
    } casos[] = {
        {"\"+\", then the movement's \"&Excluir\"", TExclusao::Movimento},
        {"\"+\", then its CT-e's \"Excluir CTE\"", TExclusao::Cte},
        {"the pencil, then the instalment's \"DELETAR ATUAL\"", TExclusao::Parcela},
    };
    TDataSet& abertas = DS("tblduplicli");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        for (const char* tabela : {"notassai", "lancbanco", "lancpag"}) Sql(std::string("DELETE FROM ") + tabela);
        Movimento(6, {{"Entrada", "X"}});
        Inserir("notassai", {{"NotaFiscal", 10}, {"Saida", "X"}, {"movimento", 7}, {"CondicaoPag", "A PRAZO"}});
        Inserir("lancbanco", {{"Movimento", 7}, {"NotaFiscal", 10}, {"EspecieNota", "NF"}, {"Entrada", "X"}});
        Parcela(7, "A RECEBER", 450, "30 DIAS");
        const std::string documento = Linhas(7)[0][0];
        MostrarAtiva(7);
        const bool parcela = c.Exclusao == TExclusao::Parcela;
        if (parcela) {
            QTableView* grade = janela_->grdAbertas;
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(0, 1)).center());
            Clicar(*janela_, "navAbertasEditar");
            ASSERT_EQ(abertas.State(), TDataSetState::dsEdit);
            DigitarNaAberta(*janela_, abertas, 3, "400,00");
        } else {
            Clicar(*janela_, "navAbertasIncluir");
            ASSERT_EQ(abertas.State(), TDataSetState::dsInsert);
            DigitarNaAberta(*janela_, abertas, 2, "10/04/2023");
            DigitarNaAberta(*janela_, abertas, 3, "300,00");
        }

        {
            TOutraEstacaoFinanceira b(banco_.Nome(), empresas_.Nome(), J());
            if (c.Exclusao == TExclusao::Cte)
                b.ExcluirCte("10", prompter_);
            else if (parcela)
                b.ExcluirParcela(std::stoi(documento));
            else
                b.ExcluirMovimento(7);
        }
        ASSERT_EQ(Linhas(7), TLinhas{});
        ASSERT_EQ(ColunaMov(7, "Movimento"), parcela ? "7" : "(nenhum)");

        prompter_.EsperarErro(parcela ? "A DUPLICATA " + documento +
                                            " FOI EXCLUÍDA EM OUTRA ESTAÇÃO. As duplicatas foram lidas de novo: "
                                            "confira-as antes de alterá-las."
                                      : "O MOVIMENTO 7, DO CT-e 10, FOI EXCLUÍDO EM OUTRA ESTAÇÃO: " +
                                            std::string(c.Exclusao == TExclusao::Cte
                                                            ? "o CT-e 10 foi excluído (Excluir CTE)"
                                                            : "ele foi excluído no financeiro (CONTROLE FINANCEIRO)") +
                                            ". Os movimentos foram lidos de novo: confira-os antes de alterá-los. O "
                                            "CONTROLE FINANCEIRO ESTÁ AGORA NO MOVIMENTO 6.");
        Clicar(*janela_, "navAbertasGravar");
        EXPECT_EQ(Linhas(7), TLinhas{});
        EXPECT_EQ(abertas.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(janela_->edtMovimento->text().toStdString(), parcela ? "7" : "6");
        EXPECT_EQ(janela_->grdAbertas->model()->rowCount(), 0);
    }
}

// Another station settling the open instalment of a movement, on its own data module and connection: it reads the
// movement and stands on the instalment at once, then, once let go, receives 350 of the 700 shown ("ALTERACAO DE
// VALORES") when Parcial, else settles it whole. With Segurar, it holds its transaction open as its first row is
// about to be written (Dentro set then) until another session waits for a row or Fim is set.
void BaixarNaOutraEstacao(TEstacaoParalela& E, TConfiguracaoBanco Config, int Movimento, bool Parcial, bool Segurar,
                          std::atomic<bool>& Dentro, const std::atomic<bool>& Fim) {
    Config.Empresa.LeituraConfirmada = true;
    Tfrmmodule m;
    m.ConfigurarConexoes(Config);
    m.zconection_talvi.Conectar();
    for (const char* nome : {"tbllancamento", "tblduplicli", "TBLQUITADOS"}) m.DataSet(nome).Open();
    if (!m.DataSet("tbllancamento").Locate("Movimento", {Movimento})) throw EROZuException("no movement");
    if (Segurar)
        m.DataSet("tblduplicli").Observar([&](TMudancaDataSet Mudanca, int) {
            if (Mudanca != TMudancaDataSet::AntesGravar || Dentro.exchange(true)) return;
            EsperarSessaoBloqueada(m.zconection_talvi, Config.Empresa.Banco, [&] { return Fim.load(); });
        });
    E.Esperar();
    const bool feita = Parcial ? baixas::Reparcelar(m, "350", "700", "09/05/2023") : baixas::Baixar(m);
    m.FecharConexao(TBancoEsquema::Empresa);
    if (!feita) throw EROZuException("not done");
}

// "&Excluir" of a receivable (700 open, 200 received) while another station receives part of the open instalment
// (the rest stays open) or all of it: the settlement before or after the delete, or meeting it with either one's
// transaction open. No instalment outlives the movement; the second to come sees what the first did: the delete
// takes the settlement's rows too, or the settlement is refused naming the movement gone. Nobody meets a deadlock.
TEST_F(Financeiro, ExcluirEnquantoOutraEstacaoBaixa) {
    enum class TOrdem { BaixaAntes, ExclusaoAntes, BaixaDuranteExclusao, ExclusaoDuranteBaixa };
    const struct {
        const char* Descricao;
        TOrdem Ordem;
    } ordens[] = {
        {"settlement, then delete", TOrdem::BaixaAntes},
        {"delete, then settlement", TOrdem::ExclusaoAntes},
        {"settlement while the delete's transaction is open", TOrdem::BaixaDuranteExclusao},
        {"delete while the settlement's transaction is open", TOrdem::ExclusaoDuranteBaixa},
    };
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = banco_.Nome();
    config.Empresas.Banco = empresas_.Nome();
    int numero = 7;
    for (const auto& o : ordens) {
        for (const bool parcial : {true, false}) {
            SCOPED_TRACE(std::string(o.Descricao) + (parcial ? ", part received" : ", all received"));
            Movimento(numero, {{"Entrada", "X"}, {"ValorTotalNOTA", 900.0}});
            Parcela(numero, "RECEBIDA", 200, "A VISTA");
            Parcela(numero, "A RECEBER", 700, "30 DIAS");
            MostrarAtiva(numero);
            const bool segurar = o.Ordem == TOrdem::ExclusaoDuranteBaixa;
            std::atomic<bool> dentro = false, excluido = false;
            TEstacaoParalela b([&](TEstacaoParalela& E) {
                BaixarNaOutraEstacao(E, config, numero, parcial, segurar, dentro, excluido);
            });
            if (o.Ordem == TOrdem::BaixaAntes) b.Terminar();
            if (segurar) {
                b.Vai = true;
                ASSERT_TRUE(QTest::qWaitFor([&] { return dentro || b.Terminada; }, 10000));
            }
            int observador = -1;
            if (o.Ordem == TOrdem::BaixaDuranteExclusao)
                // The delete has read the movement's instalments, in its transaction: B settles meanwhile.
                observador = DS("tblduplicli").Observar([&](TMudancaDataSet Mudanca, int) {
                    if (Mudanca != TMudancaDataSet::Dados || !modulo_.zconection_talvi.EmTransacao() || b.Vai) return;
                    b.Vai = true;
                    EsperarSessaoBloqueada(banco_.Conexao(), banco_.Nome(), [&] { return b.Terminada.load(); });
                });
            QTest::mouseClick(janela_->btnExcluir, Qt::LeftButton);
            excluido = true;
            b.Terminar();
            if (observador >= 0) DS("tblduplicli").DeixarDeObservar(observador);

            const bool baixaPrimeiro = o.Ordem == TOrdem::BaixaAntes || o.Ordem == TOrdem::ExclusaoDuranteBaixa;
            EXPECT_EQ(b.Falha, baixaPrimeiro ? ""
                                             : "O MOVIMENTO " + std::to_string(numero) +
                                                   " FOI EXCLUÍDO EM OUTRA ESTAÇÃO: ele foi excluído no financeiro "
                                                   "(CONTROLE FINANCEIRO). Os movimentos foram lidos de novo: "
                                                   "confira-os antes de alterá-los. O CONTROLE FINANCEIRO NÃO ESTÁ "
                                                   "MAIS EM NENHUM MOVIMENTO.");
            EXPECT_EQ(ColunaMov(numero, "Movimento"), "(nenhum)");
            EXPECT_EQ(Linhas(numero), TLinhas{});
            ++numero;
        }
    }
}

// Movement 8, a receivable of 300 open, shows no settled instalment: it never had one, or the one it had (200
// received) was reopened by another station, a data module of its own, and "At&ualizar" read it so. A payment date
// and an amount with interest typed into "DATA DE PAGAMENTO" and "Valor c/ Juros" find the fields closed: they take
// nothing. "&Baixar Duplicatas" then settles the first open one and "&Gravar" follows: only the movement's own
// instalments are stored, none holding what was typed, and the payment date shown is the settled one's.
TEST_F(Financeiro, CamposDePagamentoSemQuitadaNaoGravamNada) {
    QPointer<TFRMBAIXA> baixa = new TFRMBAIXA(modulo_, &J());
    J().GuardarJanela("TFRMBAIXA", baixa);
    int numero = 8;
    for (const bool reaberta : {false, true}) {
        SCOPED_TRACE(reaberta ? "the settled one reopened at another station" : "never settled");
        Movimento(numero, {{"Entrada", "X"}, {"ValorTotalNOTA", 500.0}});
        Parcela(numero, "A RECEBER", 300, "30 DIAS");
        if (reaberta) Parcela(numero, "RECEBIDA", 200, "A VISTA");
        MostrarAtiva(numero);
        if (reaberta) {
            ASSERT_EQ(janela_->grdQuitadas->model()->rowCount(), 1);
            TOutraEstacaoFinanceira b(banco_.Nome(), empresas_.Nome(), J());
            for (const char* nome : {"tbllancamento", "tblduplicli", "TBLQUITADOS"}) b.Modulo.DataSet(nome).Open();
            ASSERT_TRUE(b.Modulo.DataSet("tbllancamento").Locate("Movimento", {numero}));
            ASSERT_TRUE(baixas::CancelarBaixa(b.Modulo));
            QTest::mouseClick(janela_->btnAtualizar, Qt::LeftButton);
        }
        ASSERT_EQ(janela_->grdQuitadas->model()->rowCount(), 0);
        for (const auto& [edit, texto] :
             {std::pair{janela_->edtDataPagamento, "16/12/2026"}, std::pair{janela_->edtValorJuros, "500"}}) {
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, texto);
            EXPECT_EQ(edit->text().toStdString(), "");
        }
        BaixarAPrimeira(*janela_);
        QTest::mouseClick(janela_->btnGravar, Qt::LeftButton);
        EXPECT_EQ(Consultar("SELECT COUNT(*) FROM lancpag WHERE Vrjuros = 500 OR CentroCusto = '16/12/2026' OR "
                            "Quitado IS NULL OR Numnota IS NULL"),
                  (TLinhas{{"0"}}));
        EXPECT_EQ(Linhas(numero).size(), reaberta ? 2u : 1u);
        EXPECT_EQ(janela_->edtDataPagamento->text().toStdString(), "09/03/2023");
        ++numero;
    }
    delete baixa.data();
}
}  // namespace

// Movement 7 typed over here while another station deletes it: "&Gravar" is refused once naming it, the typing kept
// as a new movement or dropped, and "&Proximo" works at once.
TEST_F(Financeiro, GravarMovimentoExcluidoEmOutraEstacao) {
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = banco_.Nome();
    config.Empresa.LeituraConfirmada = true;
    config.Empresas.Banco = empresas_.Nome();
    Tfrmmodule estacaoB;
    estacaoB.ConfigurarConexoes(config);
    estacaoB.zconection_talvi.Conectar();
    estacaoB.zconection_talviemp.Conectar();
    Movimento(3);
    TDataSet& mov = DS("tbllancamento");
    GravarRegistroExcluido(
        prompter_, mov,
        [&] {
            Sql("DELETE FROM lancbanco WHERE Movimento = 7");
            Movimento(7, {{"Entrada", "X"}, {"Nome", "CLIENTE SETE"}});
            janela_->show();
            if (mov.Active()) mov.Refresh();
            Mostrar(7);
        },
        {[this] { Digitar(janela_->edtNome, "NOME DIGITADO"); },
         [&] { ExcluirNaOutraEstacao(estacaoB.DataSet("tbllancamento"), "Movimento", 7); },
         [this] { return janela_->btnGravar; },
         "O MOVIMENTO 7 FOI EXCLUÍDO EM OUTRA ESTAÇÃO. Os registros foram lidos de novo. O que foi digitado nele não "
         "foi gravado, mas foi guardado: pode ser incluído como um novo movimento, para conferir e gravar, ou "
         "descartado.",
         "Incluir como novo movimento", [this] { return janela_->btnProximo; },
         [this] { return std::stoi(Consultar("SELECT COUNT(*) FROM lancbanco WHERE Nome = 'NOME DIGITADO'")[0][0]); }});
}
