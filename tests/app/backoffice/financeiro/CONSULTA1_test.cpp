/*
 * Drives the finance query window as a clerk would and checks the outcome in three places: the
 * QLANCPAG dataset behind the grid, the tables read back with SQL, and the preview jobs kept by
 * the recording print service. Typically a test stores instalments, opens the window through
 * Mostrar, then clicks buttons, types or selects rows. The cases of one test share a window, a
 * database and a job list, so they clear what they must not inherit, and some lean on the step
 * before. Dialogs expected from the fixture's prompter are announced before the action that raises
 * them.
 */
#include "app/backoffice/financeiro/CONSULTA1.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDateEdit>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "app/backoffice/financeiro/EstacaoFinanceiraFixture.h"
#include "platform/report/FiltroPDF.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Pastas.h"
#include "print/FerramentasPdf.h"

namespace {

using TLinhas = std::vector<std::vector<std::string>>;

// The payables and receivables window over the test company; the clock on 09/03/2023, the range set to March.
class ContasPagarReceber : public JanelaCteAtual {
protected:
    ContasPagarReceber() { janela_ = new TFRMCONSULTA1(modulo_, &J()); }
    // The window goes first, while servico_ and the base fixture's modules still exist. The
    // QPointer turns null if the window was already destroyed, and deleting null does nothing.
    ~ContasPagarReceber() override { delete janela_.data(); }

    // The tests fill this by position, so the field order matters. The defaults cover what a test
    // does not care about; Nome, Especie and Emissao are given only where a filter, a receipt or
    // an order depends on them.
    struct TParcela {
        int Movimento;
        const char* Lado;  // "E" receivable, "S" payable
        const char* Quitado;
        double Valor;
        QDate Vencimento;
        const char* Nome = "CLIENTE";
        const char* Especie = "";
        QDate Emissao = QDate(2023, 3, 1);
    };
    // The instalment and, when there is none yet, its movement.
    void Parcela(const TParcela& P) {
        // The movement number doubles as the NotaFiscal. IGNORE matters where a test empties
        // lancpag between cases but keeps lancbanco, as ValoresDasParcelasComDuasCasas does:
        // movement 1 is then asked for again.
        banco_.Conexao().Executar("INSERT IGNORE INTO lancbanco (Movimento, NotaFiscal) VALUES (?, ?)",
                                  {P.Movimento, P.Movimento});
        // The std::string makes this compare the text, not two pointers. Exactly one of Entrada
        // and Saida becomes 1, and any Lado other than "E" counts as payable.
        const bool entrada = std::string(P.Lado) == "E";
        Inserir("lancpag", {{"Numnota", P.Movimento},
                            {"Entrada", entrada ? 1 : 0},
                            {"Saida", entrada ? 0 : 1},
                            {"Quitado", P.Quitado},
                            {"Valor", P.Valor},
                            {"DataVencimento", P.Vencimento},
                            {"DataEmissao", P.Emissao},
                            {"Nome", P.Nome},
                            {"Especie", P.Especie},
                            {"Historico", "MENSALIDADE"}});
    }
    void Mostrar() {
        // Show first, set the dates after: showing the window fills in a range of its own
        // (MostrarEFechar finds 09/03 to 08/04), which would replace March.
        janela_->show();
        janela_->dtInicial->setDate(QDate(2023, 3, 1));
        janela_->dtFinal->setDate(QDate(2023, 3, 31));
    }
    // Numnota of the rows the list shows, in its order.
    std::vector<int> Listadas() {
        std::vector<int> r;
        // This walks the window's own dataset, so it moves the current row and leaves it on the
        // first one. A test that acts on a particular row has to select it after this call.
        TDataSet& lista = DS("QLANCPAG");
        for (lista.First(); !lista.Eof(); lista.Next())
            r.push_back(static_cast<int>(lista.FieldByName("Numnota").AsFloat()));
        lista.First();
        return r;
    }
    // The only preview so far written as a PDF; returns its path.
    std::string PdfDaVisualizacao(const std::string& Nome) {
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value;
        // the early return below then keeps back() off an empty list. With several cases in one
        // test, Pedidos must be cleared before each action for the count to be 1.
        EXPECT_EQ(servico_->Pedidos.size(), 1u);
        if (servico_->Pedidos.empty()) return {};
        EXPECT_TRUE(servico_->Pedidos.back().Trabalho.SalvarPDF);
        TFiltroPDF pdf;
        pdf.NomeArquivo = PastaArtefatosImpressao() + "/" + Nome + ".pdf";
        pdf.Gravar(servico_->Pedidos.back().Documento);
        return pdf.NomeArquivo;
    }
    // Looks the button up by object name, which lets the case tables hold plain strings. The name
    // must belong to an existing button of the window.
    void Clicar(const char* Botao) { janela_->findChild<QPushButton*>(Botao)->click(); }

    TComServicoGravador servico_;
    QPointer<TFRMCONSULTA1> janela_;
};

// One fixture for every query: open payables of 100 and 50 in March and one in April, an open and a settled
// receivable, a settled payable.
TEST_F(ContasPagarReceber, ConsultasTotaisEListas) {
    // The issue dates run against the due dates: 1 is due first (10/03) but issued last (10/02),
    // while 2 is due 20/03 and issued 01/02. That is what separates btnPagar's {1, 2} from
    // btnPagarData's {2, 1}.
    Parcela({1, "S", "A PAGAR", 100, QDate(2023, 3, 10), "FORNECEDOR A", "", QDate(2023, 2, 10)});
    Parcela({2, "S", "A PAGAR", 50, QDate(2023, 3, 20), "FORNECEDOR B", "", QDate(2023, 2, 1)});
    // Due outside March, so only btnTodos lists it. Its 70 is the difference between the 190 going
    // out in btnCalcularPeriodo and the 260 in btnTodos.
    Parcela({3, "S", "A PAGAR", 70, QDate(2023, 4, 15)});
    Parcela({4, "E", "A RECEBER", 200, QDate(2023, 3, 15)});
    Parcela({5, "E", "RECEBIDA", 300, QDate(2023, 3, 5)});
    Parcela({6, "S", "PAGA", 40, QDate(2023, 3, 25)});
    Mostrar();
    // The order of the cases counts: btnPesquisar comes last and expects the 500 and 260 left by
    // btnTodos. Its list follows the due dates 05, 10, 15, 20 and 25/03, hence {5, 1, 4, 2, 6}.
    // For the period, 200 + 300 comes in and 100 + 50 + 40 goes out, leaving 310.
    const struct {
        const char* Botao;
        std::vector<int> Listadas;
        double Entradas, Saidas;
        std::vector<std::string> Textos;  // in the preview; none: no preview
    } casos[] = {
        {"btnPagar", {1, 2}, 0, 150, {"Contas a Pagar", "100,00", "50,00", "Total Saidas:", "150,00"}},
        {"btnPagarData", {2, 1}, 0, 150, {"Contas a Pagar"}},
        {"btnReceber", {4}, 200, 0, {"Contas a Receber", "Total Entradas:", "200,00"}},
        {"btnRecebidasVenc", {5}, 300, 0, {"Contas Recebidas", "300,00"}},
        {"btnPagas", {6}, 0, 40, {"Contas Pagas", "40,00"}},
        {"btnPagarReceber", {1, 2, 4}, 200, 150, {"Contas A pagar/ A Receber", "Saldo Disponivel:", "50,00"}},
        {"btnPagasRecebidas", {5, 6}, 300, 40, {"Contas Pagas/Recebidas", "260,00"}},
        {"btnCalcularPeriodo",
         {1, 2, 4, 5, 6},
         500,
         190,
         {"Contas pagas e Recebidas entre 01/03/2023 e 31/03/2023", "310,00"}},
        {"btnTodos", {1, 2, 3, 4, 5, 6}, 500, 260, {"Todos os movimentos cadastrados", "240,00"}},
        {"btnPesquisar", {5, 1, 4, 2, 6}, 500, 260, {}},  // the grid only: the totals of the step before stay
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Botao);
        // Drops the preview of the previous case, so that PdfDaVisualizacao counts only what this
        // click produced.
        servico_->Pedidos.clear();
        Clicar(c.Botao);
        EXPECT_EQ(Listadas(), c.Listadas);
        const TLinhas saldo = Consultar("SELECT Entradas, Saidas, VALOR FROM saldo");
        // The totals replace the saldo row rather than pile up: after every click there must be
        // one row. ASSERT stops the test here because the lines below index into it.
        ASSERT_EQ(saldo.size(), 1u);
        EXPECT_DOUBLE_EQ(std::stod(saldo[0][0]), c.Entradas);
        EXPECT_DOUBLE_EQ(std::stod(saldo[0][1]), c.Saidas);
        EXPECT_DOUBLE_EQ(std::stod(saldo[0][2]), c.Entradas - c.Saidas);
        // The table was checked above; this checks that the window's open dataset was refreshed to
        // match it.
        EXPECT_DOUBLE_EQ(DS("tblsaldo").FieldByName("VALOR").AsFloat(), c.Entradas - c.Saidas);
        if (c.Textos.empty()) {
            EXPECT_TRUE(servico_->Pedidos.empty());
            continue;
        }
        const std::string texto = TextoPdf(PdfDaVisualizacao(std::string("consulta-") + c.Botao));
        for (const std::string& t : c.Textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    }
    // The box shows the outgoing total still standing from btnTodos, as btnPesquisar calculated
    // nothing new.
    EXPECT_EQ(janela_->edtCompras->text().toStdString(), "260,00");
}

// A failing totals step keeps the previous saldo row and shows the server's error.
TEST_F(ContasPagarReceber, FalhaNosTotaisMantemSaldoAnterior) {
    // A prompter that records errors and answers everything else with no or nothing, so no dialog
    // can hold up the test and the error text can be examined afterwards.
    struct TCaptura : TPrompter {
        std::vector<std::string> Erros;
        void Mensagem(const std::string&) override {}
        bool Confirmar(const std::string&) override { return false; }
        std::optional<std::string> PerguntarTexto(const std::string&, const std::string&, const std::string&) override {
            return {};
        }
        std::optional<std::string> AbrirArquivo(const std::string&, const std::string&, const std::string&,
                                                const std::string&) override {
            return {};
        }
        void Erro(const std::string& Texto) override { Erros.push_back(Texto); }
        void Bipe() override {}
    } captura;
    Parcela({1, "S", "A PAGAR", 100, QDate(2023, 3, 10)});
    Inserir("saldo", {{"Entradas", 7.0}, {"Saidas", 2.0}, {"VALOR", 5.0}});
    // The trigger refuses any insert into saldo with a message of its own, which makes the totals
    // step fail. It is created after the 7 / 2 / 5 row, since it would refuse that insert too.
    banco_.Conexao().Executar(
        "CREATE TRIGGER saldo_bloqueado BEFORE INSERT ON saldo FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'saldo bloqueado'");
    Mostrar();
    DefinirPrompter(&captura);
    Clicar("btnPagar");
    // The fixture's prompter returns right after the click: captura is a local object and must not
    // stay installed once the test ends.
    DefinirPrompter(&prompter_);
    EXPECT_EQ(Consultar("SELECT Entradas, Saidas, VALOR FROM saldo"), (TLinhas{{"7", "2", "5"}}));
    ASSERT_EQ(captura.Erros.size(), 1u);
    EXPECT_NE(captura.Erros[0].find("saldo bloqueado"), std::string::npos) << captura.Erros[0];
    // With the totals refused, no preview may follow.
    EXPECT_TRUE(servico_->Pedidos.empty());
}

// The typed filters bind the text as the whole pattern: no wildcard added, a typed one kept, a quote harmless.
TEST_F(ContasPagarReceber, FiltrosDigitados) {
    // The numbers are picked to tell the patterns apart: "12" matches only 12, "12_" needs exactly
    // one more character and so takes 120 and 121 but not 12, and "1%" takes all three.
    Parcela({12, "E", "A RECEBER", 10, QDate(2023, 3, 10), "ANA"});
    Parcela({120, "E", "A RECEBER", 20, QDate(2023, 3, 10), "O'BRIEN"});
    Parcela({121, "S", "A PAGAR", 30, QDate(2023, 3, 10), "O'BRIEN"});
    Mostrar();
    const struct {
        // A pointer to member, so that one table can name either filter box; it is resolved
        // against the window in the loop.
        QLineEdit* TFRMCONSULTA1::*Edit;
        const char* Texto;
        std::vector<int> Listadas;
    } casos[] = {
        {&TFRMCONSULTA1::edtFiltroLancamento, "12", {12}},
        {&TFRMCONSULTA1::edtFiltroLancamento, "1%", {12, 120, 121}},
        {&TFRMCONSULTA1::edtFiltroLancamento, "12_", {120, 121}},
        {&TFRMCONSULTA1::edtFiltroNome, "O'BRIEN", {120, 121}},
        {&TFRMCONSULTA1::edtFiltroNome, "O'BR", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        Digitar(janela_->*c.Edit, c.Texto);
        EXPECT_EQ(Listadas(), c.Listadas);
    }
}

// The receipt mark toggles on a double click and is stored when the cursor moves; the receipts then list the open
// receivables marked "IMPRIMIR" due in range, by due date, each on a page with two copies.
TEST_F(ContasPagarReceber, MarcaERecibos) {
    // This one starts without the "IMPRIMIR" mark and gets it from the second double click below.
    // Of the others only 11 qualifies: 12 is settled, 13 is payable and 14 is due in April.
    Parcela({10, "E", "A RECEBER", 1234.567, QDate(2023, 3, 20), "JOAO DA SILVA", "DUPLICATA 001"});
    Parcela({11, "E", "A RECEBER", 80, QDate(2023, 3, 12), "MARIA SOUZA", "IMPRIMIR"});
    Parcela({12, "E", "RECEBIDA", 90, QDate(2023, 3, 12), "PAGO JA", "IMPRIMIR"});
    Parcela({13, "S", "A PAGAR", 90, QDate(2023, 3, 12), "FORNECEDOR", "IMPRIMIR"});
    Parcela({14, "E", "A RECEBER", 90, QDate(2023, 4, 12), "ABRIL", "IMPRIMIR"});
    // Only a place to move the cursor to, so that the edited row 10 gets stored.
    Inserir("lancpag", {{"Numnota", 15}, {"Nome", "ULTIMA"}});
    empresas_.Conexao().Executar("UPDATE empresa SET CNPJ = '11222333000181', InscEstadual = '0620011223344'");
    // The company row was changed by SQL behind the dataset's back; reopening it makes the new
    // CNPJ and state registration available to the receipts.
    DS("qempresamatriz").Close();
    DS("qempresamatriz").Open();
    Mostrar();
    const auto marca = [this] { return Consultar("SELECT Especie FROM lancpag WHERE Numnota = 10")[0][0]; };
    // The first double click turns "DUPLICATA 001" into "IMPRESSO", the second turns that into
    // "IMPRIMIR". The loop therefore has to end on "IMPRIMIR", or the receipts below would leave
    // 10 out.
    for (const char* esperado : {"IMPRESSO", "IMPRIMIR"}) {
        ASSERT_TRUE(DS("QLANCPAG").Locate("Numnota", {10}));
        QTableView* grade = janela_->grdParcelas;
        // Emits the grid's signal directly instead of moving the mouse. RecNo counts from 1 and
        // model rows from 0, hence the - 1.
        grade->doubleClicked(grade->model()->index(DS("QLANCPAG").RecNo() - 1, 4));
        EXPECT_EQ(DS("QLANCPAG").FieldByName("Especie").AsString(), esperado);
        // The new mark is still only in the dataset's edit buffer; the table keeps the old one
        // until the Locate below leaves the row.
        EXPECT_NE(marca(), esperado);
        ASSERT_TRUE(DS("QLANCPAG").Locate("Numnota", {15}));
        EXPECT_EQ(marca(), esperado);
    }

    const std::string logo = PastaInstalacao() + "/LOGO.jpg";
    const struct {
        const char* Caso;
        int Imagens;
    } casos[] = {{"sem-logo", 0}, {"logo-ilegivel", 0}, {"com-logo", 1}};
    // The cases build on each other through one file: at first there is no logo, then an
    // unreadable one is written, then a real JPG overwrites it. Reordering them would leave a file
    // behind for "sem-logo".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        if (std::string(c.Caso) == "logo-ilegivel") std::ofstream(logo) << "não é uma imagem";
        if (std::string(c.Caso) == "com-logo") {
            QImage imagem(120, 80, QImage::Format_RGB32);
            imagem.fill(Qt::darkBlue);
            ASSERT_TRUE(imagem.save(QString::fromStdString(logo), "JPG"));
        }
        servico_->Pedidos.clear();
        prompter_.EsperarMensagem("a data valida é a data de vencimento");
        janela_->actRecibos->trigger();
        // By due date 11 (12/03) precedes 10 (20/03), so page 1 is MARIA SOUZA's and page 2 JOAO
        // DA SILVA's.
        EXPECT_EQ(Listadas(), (std::vector<int>{11, 10}));
        const std::string pdf = PdfDaVisualizacao(std::string("recibos-") + c.Caso);
        ASSERT_EQ(servico_->Pedidos.back().Documento.Paginas.size(), 2u);
        for (int pagina = 1; pagina <= 2; ++pagina) {
            const std::string texto = TextoPdf(pdf, pagina);
            size_t titulos = 0;
            // Counts the title's occurrences, restarting one character after each hit; two of them
            // mean two copies on the page.
            for (size_t p = texto.find("Recibo de mensalidade"); p != std::string::npos;
                 p = texto.find("Recibo de mensalidade", p + 1))
                ++titulos;
            EXPECT_EQ(titulos, 2u) << texto;
            for (const char* t :
                 {"Pagamos", "Recebemos", "o valor de R$", "Cnpj: 11222333000181", "Isncrição Estadual: 0620011223344",
                  "Conforme contrado assinado p/ uso do software", "Vira Rivuzuz 01/03/2023", "__/__/____"})
                EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
            const char* nome = pagina == 1 ? "Recebemos de MARIA SOUZA" : "Recebemos de JOAO DA SILVA";
            EXPECT_NE(texto.find(nome), std::string::npos) << texto;
            // TextoPdf numbers pages from 1, while Paginas is indexed from 0. Each copy carries
            // its own logo, so a readable file gives 2 images per page, and a missing or
            // unreadable one gives 0 without stopping the receipts.
            const auto& itens = servico_->Pedidos.back().Documento.Paginas[pagina - 1].Itens;
            EXPECT_EQ(std::count_if(itens.begin(), itens.end(),
                                    [](const TItemPreparado& i) { return i.Tipo == TTipoItem::Imagem; }),
                      2 * c.Imagens);
        }
        // The stored 1234.567 is rounded to cents only when printed.
        EXPECT_NE(TextoPdf(pdf, 2).find("o valor de R$ 1.234,57"), std::string::npos);
        RenderizarPagina(pdf, 1, 60, std::string("recibo-") + c.Caso);
    }
}

// Instalments are stored as the instalment window splits a total (unrounded); the grid shows them as money, with
// two decimals, while typing into a value starts from the whole stored value.
TEST_F(ContasPagarReceber, ValoresDasParcelasComDuasCasas) {
    // The 0.01 case halves a cent: each instalment stores 0.005 and must show as "0,01", rounded
    // up.
    const struct {
        double Total;
        int Parcelas;
        const char* Mostrado;
    } casos[] = {{1000, 3, "333,33"}, {100, 3, "33,33"}, {0.01, 2, "0,01"}, {1234567.8, 1, "1.234.567,80"}};
    Mostrar();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Total);
        banco_.Conexao().Executar("DELETE FROM lancpag");
        for (int k = 1; k <= c.Parcelas; ++k)
            Parcela({k, "E", "A RECEBER", c.Total / c.Parcelas, QDate(2023, 3, 10 + k)});
        // The sum is rounded only after adding, which shows that the parts kept their fractions:
        // 100 in 3 parts gives 100, whereas three stored values of 33.33 would give 99.99.
        EXPECT_EQ(Consultar("SELECT ROUND(SUM(Valor), 2) = ROUND(" + std::to_string(c.Total) + ", 2) FROM lancpag"),
                  (TLinhas{{"1"}}));
        Clicar("btnPesquisar");
        QAbstractItemModel* grade = janela_->grdParcelas->model();
        ASSERT_EQ(grade->rowCount(), c.Parcelas);
        // The checks below address the column by number, so this first makes sure that 5 is still
        // "Valor".
        ASSERT_EQ(grade->headerData(5, Qt::Horizontal).toString().toStdString(), "Valor");
        for (int linha = 0; linha < c.Parcelas; ++linha) {
            const QModelIndex valor = grade->index(linha, 5);
            EXPECT_EQ(valor.data().toString().toStdString(), c.Mostrado);
            EXPECT_EQ(valor.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
            // The edit role carries the full stored number, not the two decimals displayed;
            // otherwise opening the cell and leaving it could cut 333.333... down to 333.33.
            EXPECT_EQ(valor.data(Qt::EditRole).toString().toStdString(), DecimalParaTextoSistema(c.Total / c.Parcelas));
        }
    }
}

// The totals show as money, two decimals and the thousands separated; the stored values stay as they are.
TEST_F(ContasPagarReceber, TotaisComoDinheiro) {
    Parcela({1, "E", "A RECEBER", 1234.5, QDate(2023, 3, 10)});
    Inserir("saldo", {{"Entradas", 1234.5}, {"Saidas", 2000.0}, {"VALOR", -765.5}});
    Mostrar();
    QApplication::processEvents();
    EXPECT_EQ(janela_->edtVendas->text().toStdString(), "1.234,50");
    EXPECT_EQ(janela_->edtCompras->text().toStdString(), "2.000,00");
    EXPECT_EQ(janela_->edtSaldo->text().toStdString(), "-765,50");
    janela_->resize(1200, 700);
    GravarImagem(janela_, "TFRMCONSULTA1-totais");
    janela_->close();
    // Closing must not write the formatted texts back: the table still holds 1234.5, not
    // "1.234,50".
    EXPECT_EQ(Consultar("SELECT Entradas, Saidas, VALOR FROM saldo"), (TLinhas{{"1234.5", "2000", "-765.5"}}));
}

// Settling writes only the state; deleting removes the row; "ATUALIZA" drops a typed total.
TEST_F(ContasPagarReceber, OperacoesNaLinha) {
    Parcela({1, "S", "A PAGAR", 100, QDate(2023, 3, 10)});
    Parcela({2, "E", "A RECEBER", 60, QDate(2023, 3, 11)});
    Inserir("saldo", {{"Entradas", 7.0}, {"Saidas", 2.0}, {"VALOR", 5.0}});
    Mostrar();
    // One button settles both sides, and the side decides the state: the payable becomes "PAGA"
    // and the receivable "RECEBIDA". COALESCE shows a null CentroCusto as "-", proving that
    // settling left it unset.
    for (int movimento : {1, 2}) {
        ASSERT_TRUE(DS("QLANCPAG").Locate("Numnota", {movimento}));
        Clicar("btnQuitar");
    }
    EXPECT_EQ(Consultar("SELECT Numnota, Quitado, COALESCE(CentroCusto, '-') FROM lancpag ORDER BY Numnota"),
              (TLinhas{{"1", "PAGA", "-"}, {"2", "RECEBIDA", "-"}}));
    ASSERT_TRUE(DS("QLANCPAG").Locate("Numnota", {1}));
    Clicar("btnDeletar");
    EXPECT_EQ(Consultar("SELECT Numnota FROM lancpag"), (TLinhas{{"2"}}));
    // A "." typed into a total is the decimal comma; the filters keep it.
    const auto teclar = [](QWidget* Controle, const char* Teclas) {
        for (const char* t = Teclas; *t; ++t) {
            QKeyEvent evento(QEvent::KeyPress, *t == '.' ? Qt::Key_Period : Qt::Key_1, Qt::NoModifier, QString(*t));
            QApplication::sendEvent(Controle, &evento);
        }
    };
    Digitar(janela_->edtVendas, "");
    teclar(janela_->edtVendas, "9.5");
    EXPECT_EQ(janela_->edtVendas->text().toStdString(), "9,5");
    // The typed 9,5 has reached the dataset as a number. "ATUALIZA" must then discard it, which is
    // why both the box and the table show 7 at the end.
    EXPECT_DOUBLE_EQ(DS("tblsaldo").FieldByName("Entradas").AsFloat(), 9.5);
    teclar(janela_->edtFiltroNome, "S.A");
    EXPECT_EQ(janela_->edtFiltroNome->text().toStdString(), "S.A");
    Clicar("btnAtualiza");
    EXPECT_EQ(janela_->edtVendas->text().toStdString(), "7,00");
    EXPECT_EQ(Consultar("SELECT Entradas FROM saldo"), (TLinhas{{"7"}}));
}

// The list shows the open receivables of movements 7 and 8. Another station, a data module of its own, deletes
// movement 7 with "&Excluir" in its finance window (its instalment goes with it), or only that instalment with
// "DELETAR ATUAL" in its own list. "QUITAR ATUAL" on it, or its receipt mark (a double click) stored as the cursor
// moves on to movement 8's, is then refused in a sentence naming what is gone: nothing is stored, the list leaves the
// instalment gone, and the next "QUITAR ATUAL" settles movement 8's.
TEST_F(ContasPagarReceber, QuitarOuMarcarParcelaExcluidaEmOutraEstacao) {
    const struct {
        const char* Descricao;
        bool Marca;
        bool SoAParcela;
    } casos[] = {
        {"\"QUITAR ATUAL\", movement deleted", false, false},
        {"\"QUITAR ATUAL\", instalment deleted", false, true},
        {"receipt mark, movement deleted", true, false},
        {"receipt mark, instalment deleted", true, true},
    };
    QTableView* grade = janela_->grdParcelas;
    // Finds a movement's row on screen by its rank in Documento order, so it holds only while the
    // grid lists the instalments in that order and the table matches what the grid shows.
    const auto centro = [&](int Movimento) {
        const TLinhas linhas = Consultar("SELECT Numnota FROM lancpag ORDER BY Documento");
        int linha = 0;
        while (linha < static_cast<int>(linhas.size()) && linhas[linha][0] != std::to_string(Movimento)) ++linha;
        return grade->visualRect(grade->model()->index(linha, 1)).center();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        for (const char* tabela : {"lancbanco", "lancpag"})
            banco_.Conexao().Executar(std::string("DELETE FROM ") + tabela);
        Parcela({7, "E", "A RECEBER", 450, QDate(2023, 3, 10), "CLIENTE SETE", "DUPLICATA 001"});
        Parcela({8, "E", "A RECEBER", 80, QDate(2023, 3, 20), "CLIENTE OITO", "DUPLICATA 002"});
        // Parcela does not set Documento, so the number is read back here, while the row still
        // exists, for the deletion and the expected message.
        const std::string documento = Consultar("SELECT Documento FROM lancpag WHERE Numnota = 7")[0][0];
        Mostrar();
        // Taken before the deletion: afterwards the table would rank movement 8 first, while the
        // grid still shows it on the second row.
        const QPoint oito = centro(8);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centro(7));
        ASSERT_EQ(DS("QLANCPAG").FieldByName("Numnota").AsInteger(), 7);
        if (c.Marca) {
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, centro(7));
            // Marked but not yet stored; the attempt to store comes with the click on movement 8
            // further down.
            ASSERT_EQ(DS("QLANCPAG").FieldByName("Especie").AsString(), "IMPRESSO");
        }
        {
            // The inner block closes the other station before this window acts again. It opens the
            // same two databases by name, so its deletion is real to both.
            TOutraEstacaoFinanceira b(banco_.Nome(), empresas_.Nome(), J());
            if (c.SoAParcela)
                b.ExcluirParcela(std::stoi(documento));
            else
                b.ExcluirMovimento(7);
        }
        ASSERT_EQ(Consultar("SELECT COUNT(*) FROM lancpag WHERE Numnota = 7"), (TLinhas{{"0"}}));

        // The message depends on what is gone: the instalment is named by its Documento, the
        // movement by its number 7. Both end by saying that the list was read again.
        prompter_.EsperarErro((c.SoAParcela ? "A DUPLICATA " + documento + " FOI EXCLUÍDA EM OUTRA ESTAÇÃO."
                                            : std::string("O MOVIMENTO 7 FOI EXCLUÍDO EM OUTRA ESTAÇÃO: ele foi "
                                                          "excluído no financeiro (CONTROLE FINANCEIRO).")) +
                              " As duplicatas foram lidas de novo: confira-as antes de alterá-las.");
        if (c.Marca)
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, oito);
        else
            QTest::mouseClick(janela_->btnQuitar, Qt::LeftButton);
        EXPECT_EQ(Listadas(), (std::vector<int>{8}));
        EXPECT_EQ(Consultar("SELECT Numnota, Quitado, Especie FROM lancpag"),
                  (TLinhas{{"8", "A RECEBER", "DUPLICATA 002"}}));
        // No row is selected first: after the refusal the current row must already be movement
        // 8's.
        QTest::mouseClick(janela_->btnQuitar, Qt::LeftButton);
        EXPECT_EQ(Consultar("SELECT Numnota, Quitado, Especie FROM lancpag"),
                  (TLinhas{{"8", "RECEBIDA", "DUPLICATA 002"}}));
        // Hidden so that the next case's Mostrar really shows the window again, over the freshly
        // inserted rows.
        janela_->hide();
    }
}

// Showing the window deletes nothing, nameless instalments included; closing lists every instalment again.
TEST_F(ContasPagarReceber, MostrarEFechar) {
    // Two nameless rows, one with Nome never set and one with an empty text, as the two are
    // different values in the database.
    Inserir("lancpag", {{"Numnota", 1}, {"Valor", 10.0}});
    Inserir("lancpag", {{"Numnota", 2}, {"Nome", ""}, {"Valor", 20.0}});
    Parcela({3, "E", "A RECEBER", 30, QDate(2023, 3, 10)});
    janela_->show();
    EXPECT_EQ(janela_->windowTitle().toStdString(), "FRMCONSULTA1");
    EXPECT_TRUE(janela_->windowState() & Qt::WindowMaximized);
    // The opening range runs from the test's current day to 30 days later: 22 days reach 31/03 and
    // 8 more reach 08/04.
    EXPECT_EQ(janela_->dtInicial->date(), QDate(2023, 3, 9));
    EXPECT_EQ(janela_->dtFinal->date(), QDate(2023, 4, 8));
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM lancpag"), (TLinhas{{"3"}}));
    // The first two rows have no due date and are listed all the same, so the opening list is not
    // limited by the range.
    EXPECT_EQ(Listadas().size(), 3u);
    EXPECT_TRUE(DS("tblsaldo").Active());
    // Narrows the list to receivables first, so that closing has a filter to undo; the plain
    // SELECT and the three rows below show that it did.
    Clicar("btnReceber");
    servico_->Pedidos.clear();
    janela_->resize(1200, 700);
    GravarImagem(janela_, "TFRMCONSULTA1");
    janela_->close();
    EXPECT_FALSE(janela_->isVisible());
    EXPECT_EQ(modulo_.Query("QLANCPAG").SQL(), "SELECT * FROM LANCPAG");
    EXPECT_EQ(Listadas().size(), 3u);
}

}  // namespace
