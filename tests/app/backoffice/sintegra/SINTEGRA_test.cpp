/*
 * Drives the SINTEGRA window as a user would, by clicks on its buttons and filters, and checks the
 * report it writes, the rows it shows and what is left in the tables. The fixture opens the data
 * sets, shows the window and sets the period to March 2023; the tests insert their rows, click,
 * and read back. The selection lives in the shared data set qnotassai, so a click, a walk through
 * the rows and a check all act on one cursor. Messages and errors have to be announced to
 * prompter_ before the click that raises them.
 */
#include "app/backoffice/sintegra/SINTEGRA.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "RegistroGeral.h"
#include "app/CliqueMouse.h"
#include "app/ExclusaoAposFalha.h"
#include "app/base/RadioGroup.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"

namespace {

namespace fs = std::filesystem;

// The SINTEGRA window of the main window of JanelaCteAtual (company "ALFA BETA"), shown on March 2023.
class Sintegra : public JanelaCteAtual {
protected:
    // The period is set after show() because a window starts on the current day (AbreNoDiaDeHoje
    // expects 9 March 2023 in both dates); without this step rows from other days of March would
    // fall outside the selection.
    Sintegra() {
        for (const char* nome : {"qnotassai", "tblqitensnotassai", "tblitenssintegra"}) DS(nome).Open();
        janela_ = new TFRMSINTEGRA(modulo_, &J());
        janela_->show();
        Periodo(QDate(2023, 3, 1), QDate(2023, 3, 31));
    }
    // A test may already have closed and destroyed the window. The QPointer is then null and this
    // delete does nothing, where a plain pointer would be deleted twice.
    ~Sintegra() override { delete janela_.data(); }

    // Both ends belong to the period: in FiltrosDoPeriodo a row of 1 March is selected, while
    // those of 28 February and 1 April are not.
    void Periodo(QDate Inicio, QDate Fim) {
        janela_->D1->setDate(Inicio);
        janela_->D2->setDate(Fim);
    }
    // Finds the button by its object name, which also reaches the navigator's buttons such as
    // "DBNavigator1Excluir". A failed ASSERT leaves only this helper, so the test goes on without
    // the click; the name in the message tells which button was missing.
    void Clicar(const char* Botao) {
        auto* botao = janela_->findChild<QAbstractButton*>(Botao);
        ASSERT_NE(botao, nullptr) << Botao;
        botao->click();
    }
    // Item is the position in the group, from 0: "Saidas", "CT-e", "Entradas", "Todas" and "Ordem
    // crescente". The tests that need the whole period in order of date use 3.
    void Filtrar(int Item) { janela_->rd1->findChildren<QRadioButton*>().at(Item)->click(); }

    // A row of notassai: number, date of issue and other columns.
    void Nota(const char* Numero, QDate Data, TColunas Colunas) {
        Colunas.emplace_back("NotaFiscal", Numero);
        Colunas.emplace_back("DataEmissao", Data);
        Inserir("notassai", Colunas);
    }
    // The numbers of the rows qnotassai shows, in order.
    std::vector<std::string> Numeros() {
        std::vector<std::string> numeros;
        TDataSet& notas = DS("qnotassai");
        // The walk moves the data set's own cursor to the end. A step that depends on the current
        // row has to position it again afterwards.
        for (notas.First(); !notas.Eof(); notas.Next()) numeros.push_back(notas.FieldByName("NotaFiscal").AsString());
        return numeros;
    }
    // The raw bytes, with no conversion of code page or line ends, so that the tests can check
    // both.
    std::string Relatorio(const std::string& Nome) { return LerArquivoBytes(estacao_.Instalacao() + "/" + Nome); }

    QPointer<TFRMSINTEGRA> janela_;
};

// The last line ends in CR LF too: {"a", "b"} gives "a\r\nb\r\n".
std::string Linhas(const std::vector<std::string>& Texto) {
    std::string bytes;
    for (const std::string& l : Texto) bytes += l + "\r\n";
    return bytes;
}

// Rows 6 and 10 lie just outside March and must count nowhere. Of the others, 7 and 8 give the
// range and the two "SAIDAS", the cancelled 8 included; 9 is listed as "inutilizada" without
// widening the range; 101 and 102 (Entrada "N") are the two "ENTRADAS"; 201 (Entrada "E") counts
// only under "ENERGIA".
TEST_F(Sintegra, RelatorioDoMes) {
    Nota("6", QDate(2023, 2, 27), {{"Saida", "X"}, {"Enviada", 1}, {"ValorTotalNOTA", 99.0}});
    Nota("7", QDate(2023, 3, 1), {{"Saida", "X"}, {"Enviada", 1}, {"ValorTotalNOTA", 1234.5}});
    // 10.005 has three decimals on purpose: the report must round it to cents and print 10,01,
    // with a decimal comma.
    Nota("8", QDate(2023, 3, 2), {{"Saida", "X"}, {"Enviada", 1}, {"Cancelada", 1}, {"ValorTotalNOTA", 10.005}});
    Nota("9", QDate(2023, 3, 3), {{"Inutilizada", 1}});
    Nota("101", QDate(2023, 3, 4), {{"Entrada", "N"}});
    Nota("102", QDate(2023, 3, 5), {{"Entrada", "N"}});
    Nota("201", QDate(2023, 3, 6), {{"Entrada", "E"}});
    Nota("10", QDate(2023, 4, 1), {{"Saida", "X"}, {"Enviada", 1}, {"Cancelada", 1}});
    Clicar("btnRelatorio");
    const std::string bytes = Relatorio("Relatorio CTE Março de 2023.txt");
    EXPECT_EQ(bytes, Utf8ParaAnsi(Linhas({
                         "Numeracao dos CTE iniciada em 7 até 8",
                         "CT-e Canceladas no período: Houveram 1 CTEs canceladas.",
                         "CT-e 8 emitida em 02/03/2023",
                         "CT-e Denegadas no período: Não Houve.",
                         "CT-e Inutilizadas no período: Houveram 1 CTEs inutilizadas.",
                         "CT-e 9 inutilizada",
                         "CT-e que foram transportadas :Houveram 1 CTEs.",
                         "CT-e 7 Valor Frete: 1234,50",
                         "CT-e 8 Valor Frete: 10,01",
                         "NF ENTRADAS: 2 NFs",
                         "CTE SAIDAS: 2 CTEs",
                         "NF ENERGIA: 1 Nfs",
                     })));
    // The expected text above went through Utf8ParaAnsi, so a conversion that left UTF-8 as it is
    // could pass unnoticed. These bytes are written by hand: "í" must be the single byte ED, not
    // C3 AD, and "é" the single byte E9.
    EXPECT_NE(bytes.find("per\xEDodo"), std::string::npos);
    EXPECT_NE(bytes.find("at\xE9 8\r\n"), std::string::npos);
    // The last selection stays.
    EXPECT_EQ(Numeros(), (std::vector<std::string>{"7", "8", "9", "101", "102", "201"}));
}

// The year comes from the end of the period, the month from its start.
TEST_F(Sintegra, RelatorioDePeriodoVazio) {
    Periodo(QDate(2024, 12, 1), QDate(2025, 1, 31));
    Clicar("btnRelatorio");
    const std::string bytes = Relatorio("Relatorio CTE Dezembro de 2025.txt");
    // Without rows the headings and the three totals are still written, the totals with 0. The
    // numbering line keeps its words around two empty numbers, hence the double space and the
    // space at its end.
    EXPECT_EQ(bytes, Utf8ParaAnsi(Linhas({
                         "Numeracao dos CTE iniciada em  até ",
                         "CT-e Canceladas no período: Não Houve.",
                         "CT-e Denegadas no período: Não Houve.",
                         "CT-e Inutilizadas no período: Não Houve.",
                         "CT-e que foram transportadas : Não Houve.",
                         "NF ENTRADAS: 0 NFs",
                         "CTE SAIDAS: 0 CTEs",
                         "NF ENERGIA: 0 Nfs",
                     })));
    EXPECT_NE(bytes.find("N\xE3o Houve.\r\n"), std::string::npos);
}

TEST_F(Sintegra, RelatorioSemPastaDeInstalacao) {
    // With the folder gone, the click must report the error, naming folder and file, and must not
    // create the folder again.
    fs::remove_all(estacao_.Instalacao());
    prompter_.EsperarErro("A pasta de instalação \"" + estacao_.Instalacao() +
                          "\" não existe; o arquivo \"Relatorio CTE Março de 2023.txt\" não foi gravado.");
    Clicar("btnRelatorio");
    EXPECT_FALSE(fs::exists(estacao_.Instalacao()));
    // Nor may the report turn up in some other folder below the station's base.
    for (const auto& e : fs::recursive_directory_iterator(estacao_.Base()))
        EXPECT_EQ(e.path().filename().string().find("Relatorio"), std::string::npos) << e.path();
}

// The numbers run against the dates (15, 12, 11, 14, 13 from 1 to 5 March), so order by date and
// order by number can't be confused. Rows 10 and 16 sit one day before and some weeks after the
// period.
TEST_F(Sintegra, FiltrosDoPeriodo) {
    Nota("10", QDate(2023, 2, 28), {{"Saida", "X"}, {"RazaoSocial", "CLIENTE"}});
    Nota("15", QDate(2023, 3, 1), {{"Saida", "X"}, {"RazaoSocial", "CLIENTE"}});
    Nota("12", QDate(2023, 3, 2), {{"Entrada", "C"}, {"RazaoSocial", "TRANSPORTADORA"}});
    Nota("11", QDate(2023, 3, 3), {{"Entrada", "X"}, {"RazaoSocial", "FORNECEDOR"}});
    Nota("14", QDate(2023, 3, 4), {{"Saida", "X"}, {"RazaoSocial", "ALFA BETA"}});
    Nota("13", QDate(2023, 3, 5), {{"Entrada", "N"}, {"RazaoSocial", "LOJA"}});
    Nota("16", QDate(2023, 4, 1), {{"Saida", "X"}, {"RazaoSocial", "CLIENTE"}});
    using N = std::vector<std::string>;
    // "OK" takes the whole period except row 14, whose RazaoSocial is the company's own name.
    janela_->BitBtn1->click();
    EXPECT_EQ(Numeros(), (N{"15", "12", "11", "13"})) << "OK";
    // By item: Saida "X"; Entrada "C"; Entrada "X"; the whole period by date; the same five rows
    // by number. Row 13 (Entrada "N") therefore shows up only in the last two, and row 14 is back,
    // since these filters don't leave out the company.
    const N porItem[] = {{"15", "14"}, {"12"}, {"11"}, {"15", "12", "11", "14", "13"}, {"11", "12", "13", "14", "15"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(janela_->rd1->Item(i).toStdString());
        Filtrar(i);
        EXPECT_EQ(Numeros(), porItem[i]);
        // The grid has to follow the new selection, not just the data set behind it.
        EXPECT_EQ(janela_->DBGrid1->model()->rowCount(), static_cast<int>(porItem[i].size()));
    }
    GravarImagem(janela_, "sintegra");
}

// Four years of CT-e, a hundred a month, indexed as the start indexes them: each filter of a month's period, and its
// "OK", reads the month's rows through the index of the date of issue, those in the order of that date without a sort
// of their own (the month's rows are sorted for "Ordem crescente").
TEST_F(Sintegra, PeriodoPeloIndiceDaData) {
    TConexaoBanco& c = banco_.Conexao();
    // Rows 1 to 100 fall in January 2020, 101 to 200 in February, and so on. The day is 1 + seq
    // MOD 28, at most 28, so no date spills into the next month. March 2022 is 26 months on: rows
    // 2601 to 2700, exactly the 100 expected below.
    c.Executar(
        "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, RazaoSocial, DataEmissao) SELECT seq, 'X', '57', '1', "
        "'CLIENTE', DATE_ADD(DATE_ADD('2020-01-01', INTERVAL (seq - 1) DIV 100 MONTH), INTERVAL seq MOD 28 DAY) FROM "
        "seq_1_to_4800");
    ASSERT_EQ(AtualizarNumeracao(c), std::vector<std::string>{});
    // Brings the table's statistics up to date after the bulk insert, so that the server chooses
    // its index knowing the real number of rows.
    c.Executar("ANALYZE TABLE notassai");
    Periodo(QDate(2022, 3, 1), QDate(2022, 3, 31));
    TRegistroGeral registro(c);
    // The id of the module's connection picks its statements out of the register; those of other
    // connections are left aside.
    const QVariant sessao = modulo_.zconection_talvi.Consultar("SELECT CONNECTION_ID()")[0][0];
    // All the rows are Saida "X", so "CT-e" and "Entradas" find none. Their statements must use
    // the index all the same.
    const struct {
        const char* Filtro;
        std::function<void()> Clicar;
        size_t Notas;
        bool Ordenadas;  // by the number, not the date
    } casos[] = {
        {"OK", [&] { janela_->BitBtn1->click(); }, 100, false},
        {"Saidas", [&] { Filtrar(0); }, 100, false},
        {"CT-e", [&] { Filtrar(1); }, 0, false},
        {"Entradas", [&] { Filtrar(2); }, 0, false},
        {"Todas", [&] { Filtrar(3); }, 100, false},
        {"Ordem crescente", [&] { Filtrar(4); }, 100, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Filtro);
        // Emptied before each click, so that a round sees only the statements of its own filter.
        registro.Limpar();
        k.Clicar();
        EXPECT_EQ(Numeros().size(), k.Notas);
        std::vector<std::string> doPeriodo;
        // Statements without the period's condition, such as reads of other tables, are not what
        // is being measured.
        for (const std::string& i : registro.Instrucoes(sessao))
            if (i.find("DataEmissao >=") != std::string::npos) doPeriodo.push_back(i);
        // A sort is accepted only for "Ordem crescente": an index on the date can't deliver rows
        // in order of number.
        EXPECT_GT(ConferirIndices(c, doPeriodo, "notassai", {.Ordenacao = k.Ordenadas}), 0);
    }
}

// The company's name is a value of the statement: a quote in it neither breaks nor changes the filter.
TEST_F(Sintegra, EmpresaComAspas) {
    modulo_.zconection_talviemp.Executar("UPDATE empresa SET Nome = ?", {"D'AVILA TRANSPORTES"});
    // The window was built before the name changed, so the click has to work with the value
    // tblempresa holds now. Row 1 bears that name and must be left out, as row 14 is in
    // FiltrosDoPeriodo.
    DS("tblempresa").Refresh();
    Nota("1", QDate(2023, 3, 1), {{"Saida", "X"}, {"RazaoSocial", "D'AVILA TRANSPORTES"}});
    Nota("2", QDate(2023, 3, 2), {{"Saida", "X"}, {"RazaoSocial", "CLIENTE"}});
    janela_->BitBtn1->click();
    EXPECT_EQ(Numeros(), std::vector<std::string>{"2"});
}

// While the window lives the rows come in the statement's order; afterwards the module's order is back.
TEST_F(Sintegra, OrdemDoModuloVoltaAoFechar) {
    EXPECT_TRUE(DS("qnotassai").Ordem().empty());
    janela_->close();
    // Closing only posts the window's deletion. No event loop runs here, so the posted event must
    // be delivered by hand before janela_ can become null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela_.isNull());
    // ASSERT rather than EXPECT, since the next line reads element 0.
    ASSERT_EQ(DS("qnotassai").Ordem().size(), 1u);
    EXPECT_EQ(DS("qnotassai").Ordem()[0].Campo, "index");
}

// Only the lines of the rows selected are zeroed: a February CT-e keeps its rate.
TEST_F(Sintegra, ZerarAliquotasDaSelecao) {
    const TColunas icms = {{"ALIQICMS", "12"}, {"ValorICMS", 12.0}, {"BaseCalcICMS", 100.0}};
    Nota("6", QDate(2023, 2, 20), icms);
    Nota("7", QDate(2023, 3, 1), icms);
    Nota("8", QDate(2023, 3, 2), icms);
    for (const char* numero : {"6", "7", "8"})
        Inserir("itensnota", {{"NumNota", numero}, {"AliqICMS", "12"}, {"Valoricms", 12.0}, {"Basecalc", 100.0}});
    // Selects CT-e 7 and 8, and the button then works on this selection. The lines in itensnota
    // follow by NumNota, so the line of number 6 must stay at 12, 12 and 100.
    Filtrar(3);
    prompter_.EsperarMensagem("Todas as Aliquotas form zeradas");
    Clicar("btnZerarAliquotas");
    using L = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Consultar("SELECT NotaFiscal, ALIQICMS, ValorICMS, BaseCalcICMS FROM notassai ORDER BY NotaFiscal"),
              (L{{"6", "12", "12", "100"}, {"7", "0", "0", "0"}, {"8", "0", "0", "0"}}));
    EXPECT_EQ(Consultar("SELECT NumNota, AliqICMS, Valoricms, Basecalc FROM itensnota ORDER BY NumNota"),
              (L{{"6", "12", "12", "100"}, {"7", "0", "0", "0"}, {"8", "0", "0", "0"}}));
    EXPECT_EQ(janela_->Memo1->toPlainText().toStdString(), "INICIANDO REGISTRO TIPO 50 SAIDAS");
    EXPECT_EQ(janela_->DBGrid5->model()->rowCount(), 3);
    GravarImagem(janela_, "sintegra-aliquotas");
}

// Two rows in a row without CNPJ are both deleted.
TEST_F(Sintegra, VerificarNotasIncorretas) {
    Nota("1", QDate(2023, 3, 1), {{"Cnpj/Cpf", "11222333000181"}, {"RazaoSocial", "UM"}});
    // No CNPJ given here, an empty one in row 3: both count as missing. They stand next to each
    // other because a delete brings the next row under the cursor; a loop that then stepped on
    // would skip row 3.
    Nota("2", QDate(2023, 3, 1), {{"RazaoSocial", "DOIS"}});
    Nota("3", QDate(2023, 3, 1), {{"Cnpj/Cpf", ""}, {"RazaoSocial", "TRES"}});
    Nota("4", QDate(2023, 3, 1), {{"Cnpj/Cpf", "11222333000181"}, {"RazaoSocial", "QUATRO"}});
    // Has a CNPJ but no RazaoSocial, which is enough to be reported and deleted as well.
    Nota("5", QDate(2023, 3, 1), {{"Cnpj/Cpf", "11222333000181"}});
    Clicar("btnVerificar");
    EXPECT_EQ(janela_->Memo1->toPlainText().toStdString(),
              "NF SEM EMIT/DEST 2\nNF SEM EMIT/DEST 3\nNF SEM EMIT/DEST 5");
    EXPECT_EQ(Consultar("SELECT NotaFiscal FROM notassai ORDER BY NotaFiscal"),
              (std::vector<std::vector<std::string>>{{"1"}, {"4"}}));
}

// The record and its lines go together.
TEST_F(Sintegra, ExcluirNotaComItens) {
    NovoCte({{"NotaFiscal", "7"}, {"DataEmissao", QDate(2023, 3, 1)}},
            {{{"LocalEstoque", "1"}}, {{"LocalEstoque", "2"}}});
    // A line of another number, without a record of its own, shows that the delete goes by the
    // number of the CT-e and doesn't empty the table.
    Inserir("itensnota", {{"NumNota", "8"}, {"LocalEstoque", "3"}});
    Clicar("btnExcluirNFItens");
    EXPECT_TRUE(Consultar("SELECT * FROM notassai").empty());
    EXPECT_EQ(Consultar("SELECT NumNota FROM itensnota"), std::vector<std::vector<std::string>>{{"8"}});
}

TEST_F(Sintegra, ExcluirLinhaEApenasANota) {
    NovoCte({{"NotaFiscal", "7"}, {"DataEmissao", QDate(2023, 3, 1)}},
            {{{"LocalEstoque", "1"}}, {{"LocalEstoque", "2"}}});
    // Acts on the current line, here the first one, so the line with LocalEstoque 2 remains.
    Clicar("btnExcluirItem");
    EXPECT_EQ(Consultar("SELECT LocalEstoque FROM itensnota"), std::vector<std::vector<std::string>>{{"2"}});
    // "btnExcluirNF" deletes the current row of the selection, not the main window's record, so
    // the CT-e must be selected first.
    Filtrar(3);
    Clicar("btnExcluirNF");
    EXPECT_TRUE(Consultar("SELECT * FROM notassai").empty());
    // The remaining line still carries number 7: this button takes the record alone.
    EXPECT_EQ(Consultar("SELECT NumNota FROM itensnota"), std::vector<std::vector<std::string>>{{"7"}});
}

// The window's deletes, each on the row it shows (the main window's CT-e 8 with its lines, CT-e 8 of the selection,
// the main window's line 81), run by ExcluirAposFalhaDoEnlace: after the lost COMMIT the row stays shown, and the
// next click acts on it alone.
TEST_F(Sintegra, ExcluirDeNovoAposFalhaDoEnlace) {
    // Each case starts again from the same two CT-e. In order of date the selection begins on 7,
    // so Locate moves it to 8; otherwise the second case would delete the wrong row.
    const auto preparar = [this] {
        for (const char* tabela : {"notassai", "itensnota"})
            modulo_.zconection_talvi.Executar(std::string("DELETE FROM ") + tabela);
        NovoCte({{"NotaFiscal", "7"}, {"DataEmissao", QDate(2023, 3, 1)}},
                {{{"LocalEstoque", "71"}}, {{"LocalEstoque", "72"}}});
        NovoCte({{"NotaFiscal", "8"}, {"DataEmissao", QDate(2023, 3, 2)}},
                {{{"LocalEstoque", "81"}}, {{"LocalEstoque", "82"}}});
        Filtrar(3);
        ASSERT_TRUE(DS("qnotassai").Locate("NotaFiscal", {QString("8")}));
    };
    // Returns a function, so the button is looked up when it is needed and not while the table of
    // cases is built.
    const auto botao = [this](const char* Nome) { return [this, Nome] { return janela_->findChild<QWidget*>(Nome); }; };
    const auto mostrado = [this](const char* DataSet, const char* Campo) {
        return [this, DataSet, Campo] { return DS(DataSet).FieldByName(Campo).AsString(); };
    };
    // Both tables in one text, numbers first and lines after: "7,8 | 71,72,81,82" before a delete.
    // CONCAT_WS skips NULL, so an empty table would drop its part and the bar with it.
    const auto guardado = [this] {
        return Consultar(
            "SELECT CONCAT_WS(' | ', (SELECT GROUP_CONCAT(NotaFiscal ORDER BY NotaFiscal) FROM notassai), "
            "(SELECT GROUP_CONCAT(LocalEstoque ORDER BY LocalEstoque) FROM itensnota))")[0][0];
    };
    const TExclusaoJanela exclusoes[] = {
        {"EXCLUIR NF ATUAL C/ ITENS", preparar, botao("btnExcluirNFItens"), "", mostrado("tblnota", "NotaFiscal"), "8",
         guardado, "7 | 71,72", "A NF 8 FOI EXCLUÍDA NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR"},
        {"Excluir apenas a NF", preparar, botao("btnExcluirNF"), "", mostrado("qnotassai", "NotaFiscal"), "8", guardado,
         "7 | 71,72,81,82", "A NF 8 FOI EXCLUÍDA NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR"},
        {"EXCLUIR ITEM DA NF", preparar, botao("btnExcluirItem"), "", mostrado("tblitensnota", "LocalEstoque"), "81",
         guardado, "7,8 | 71,72,82", "FOI EXCLUÍDO NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR"},
    };
    // The return type is spelled out because a lambda would otherwise return the connection by
    // value instead of a reference to the module's own.
    for (const TExclusaoJanela& e : exclusoes)
        ExcluirAposFalhaDoEnlace(
            prompter_, [this]() -> TConexaoBanco& { return modulo_.zconection_talvi; }, e);
}

TEST_F(Sintegra, GravarDados) {
    NovoCte({{"NotaFiscal", "7"}, {"DataEmissao", QDate(2023, 3, 1)}}, {{{"LocalEstoque", "1"}}});
    Filtrar(3);
    // Both data sets are left in edit state with no Post, so the button itself has to store the
    // selection's row and the main window's line.
    DS("qnotassai").Edit();
    DS("qnotassai").FieldByName("RazaoSocial").SetAsString("São João");
    DS("tblitensnota").Edit();
    DS("tblitensnota").FieldByName("LocalEstoque").SetAsString("55");
    Clicar("btnGravar");
    EXPECT_EQ(Consultar("SELECT RazaoSocial FROM notassai"), std::vector<std::vector<std::string>>{{"São João"}});
    EXPECT_EQ(Consultar("SELECT LocalEstoque FROM itensnota"), std::vector<std::vector<std::string>>{{"55"}});
    EXPECT_EQ(DS("qnotassai").State(), TDataSetState::dsBrowse);
}

// The item list keeps its deletions in memory: the buttons store them, the navigator's on "Aplicar".
TEST_F(Sintegra, ListaDeItens) {
    for (int item : {1, 2, 3}) Inserir("itenssintegra", {{"ITEM", item}, {"NumNota", 7}});
    TDataSet& itens = DS("tblitenssintegra");
    // The rows were inserted directly in the table; the open data set shows them only after a
    // refresh.
    itens.Refresh();
    const auto Itens = [this] { return Consultar("SELECT ITEM FROM itenssintegra ORDER BY ITEM"); };
    using L = std::vector<std::vector<std::string>>;
    // Records count from 1, so this is item 2, and items 1 and 3 remain.
    itens.SetRecNo(2);
    Clicar("btnApagarAtual");
    EXPECT_EQ(Itens(), (L{{"1"}, {"3"}}));
    itens.First();
    Clicar("DBNavigator1Excluir");
    // Item 1 has left the list but not the table; "Aplicar" is what carries the deletion to the
    // server.
    EXPECT_EQ(Itens(), (L{{"1"}, {"3"}}));
    Clicar("DBNavigator1Aplicar");
    EXPECT_EQ(Itens(), (L{{"3"}}));
    Clicar("btnLimparItens");
    EXPECT_TRUE(Itens().empty());
}

// The item list's deletes of item 2 (of 1, 2 and 3), run by ExcluirAposFalhaDoEnlace: "Apagar Atual", the
// navigator's "-" and "Aplicar", and "Limpar itens". After the lost COMMIT the list stays on item 2 with nothing
// pending; the next click deletes what the server still holds, or says item 2 is gone, and never falls on item 3
// alone.
TEST_F(Sintegra, ListaDeItensAposFalhaDoEnlace) {
    TDataSet& itens = DS("tblitenssintegra");
    const auto preparar = [this, &itens] {
        modulo_.zconection_talvi.Executar("DELETE FROM itenssintegra");
        for (int item : {1, 2, 3}) Inserir("itenssintegra", {{"ITEM", item}, {"NumNota", 7}});
        itens.Refresh();
        itens.SetRecNo(2);
    };
    const auto botao = [this](const char* Nome) { return [this, Nome] { return janela_->findChild<QWidget*>(Nome); }; };
    const auto mostrado = [&itens] { return itens.FieldByName("ITEM").AsString(); };
    // With no rows GROUP_CONCAT gives NULL, which the "Limpar itens" case expects to read as an
    // empty text.
    const auto guardado = [this] {
        return Consultar("SELECT GROUP_CONCAT(ITEM ORDER BY ITEM) FROM itenssintegra")[0][0];
    };
    constexpr const char* Sumiu = "O registro a excluir não está mais no servidor";
    TExclusaoJanela exclusoes[] = {
        {"Apagar Atual", preparar, botao("btnApagarAtual"), "", mostrado, "2", guardado, "1,3",
         "O ITEM 2 FOI EXCLUÍDO NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR"},
        {"navigator", preparar, botao("DBNavigator1Aplicar"), "", mostrado, "2", guardado, "1,3", Sumiu},
        {"Limpar itens", preparar, botao("btnLimparItens"), "", mostrado, "2", guardado, "", Sumiu},
    };
    // The navigator needs two presses: "-" takes the item off the list in memory, and "Aplicar",
    // the button of this case, stores it. The index must stay that of the "navigator" entry, which
    // is why the array is not const.
    exclusoes[1].AntesDoBotao = [this] { ClicarComMouse(janela_->findChild<QWidget*>("DBNavigator1Excluir")); };
    for (const TExclusaoJanela& e : exclusoes)
        ExcluirAposFalhaDoEnlace(
            prompter_, [this]() -> TConexaoBanco& { return modulo_.zconection_talvi; }, e);
}

TEST_F(Sintegra, MensagensFixas) {
    // The three messages belong to a single click and are announced in the order in which they are
    // to appear.
    prompter_.EsperarMensagem(
        "Por que o Validador informa que não existe um Registro Tipo 50 correspondente?Pode estar acontecendo uma "
        "das situações abaixo:");
    prompter_.EsperarMensagem(
        "a) - O registro tipo 50 existe, mas os campos comuns aos dois tipos de registros (CGC/MF,Modelo, Série, "
        "Subsérie, Número da NF, CFOP e Aliq. De Icms), não foram informados exatamente da mesma forma no registro "
        "tipo 50 e no registro tipo 54.");
    prompter_.EsperarMensagem(
        "b) - O Registro tipo 50 realmente não existe. Neste caso deve ser informado o Registro 50 correspondente.");
    Clicar("btnRegistroInexistente");
    prompter_.EsperarErro("Nenhum arquivo de log está aberto para ser fechado.");
    Clicar("btnFecharLog");
}

// Each press opens a new calculator; it outlives this window.
TEST_F(Sintegra, Calculadora) {
    Clicar("btnCalculadora");
    Clicar("btnCalculadora");
    // Looked for directly under the main window: being its children, and not this window's, is
    // what lets the calculators outlive it.
    const auto calculadoras = J().findChildren<QWidget*>("frmcalculadora", Qt::FindDirectChildrenOnly);
    ASSERT_EQ(calculadoras.size(), 2);
    EXPECT_NE(calculadoras[0], calculadoras[1]);
    EXPECT_TRUE(calculadoras[0]->isVisible());
    EXPECT_EQ(calculadoras[0]->windowTitle(), "Calculadora");
    // Nobody else closes them here, so the test deletes them. The list is a copy, so it doesn't
    // change while they leave their parent.
    for (QWidget* c : calculadoras) delete c;
}

TEST_F(Sintegra, AbreNoDiaDeHoje) {
    {
        // The inner block destroys this second window before the last check: closing one window
        // must not bring the module's order back while the other still shows the rows.
        TFRMSINTEGRA outra(modulo_, &J());
        outra.show();
        EXPECT_EQ(outra.D1->date(), QDate(2023, 3, 9));
        EXPECT_EQ(outra.D2->date(), QDate(2023, 3, 9));
        EXPECT_EQ(outra.windowTitle(), "FRMSINTEGRA CTE v 1.6");
    }
    // The first window is still open: the rows keep the statement's order.
    EXPECT_TRUE(DS("qnotassai").Ordem().empty());
}

}  // namespace
