/*
 * Drives the CT-e report window as a user would: the fixture fills the manifest and CT-e tables,
 * sets the period and clicks a button, then the results are read back. Results are checked in the
 * rows of qnotastemp, in the saldo table and in a PDF written from the document of the last
 * recorded preview. A message the window will show has to be announced to prompter_ before the
 * click that brings it up. Two closing tests need no window: one checks the written-out date, the
 * other the page layout of the report built straight from a table in memory.
 */
#include "app/backoffice/relatorios/relctes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "app/backoffice/relatorios/RelacaoCtesMdfe.h"
#include "app/dados/module.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "print/FerramentasPdf.h"

namespace {

using TLinhas = std::vector<std::vector<std::string>>;

// Returns the path it wrote, so that callers can read the text and word positions back from the
// same file.
std::string GravarPdf(const TDocumentoPreparado& Documento, const std::string& Nome) {
    TFiltroPDF pdf;
    pdf.NomeArquivo = PastaArtefatosImpressao() + "/" + Nome + ".pdf";
    pdf.Gravar(Documento);
    return pdf.NomeArquivo;
}

// The words right of Rotulo on its line, left to right.
std::string Depois(const std::vector<TPalavraPdf>& Palavras, const std::string& Rotulo) {
    const TPalavraPdf rotulo = AcharPalavra(Palavras, Rotulo);
    std::vector<TPalavraPdf> linha;
    // Words count as being on the label's line when they are on its page, their tops differ by
    // less than 2 points and they start beyond its right edge.
    for (const TPalavraPdf& p : Palavras)
        if (p.Pagina == rotulo.Pagina && std::abs(p.yMin - rotulo.yMin) < 2 && p.xMin > rotulo.xMax) linha.push_back(p);
    std::sort(linha.begin(), linha.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    // Only the nearest word is returned, so an amount such as "R$ 1.234,50" comes back as "R$"; a
    // label with nothing to its right gives an empty string.
    return linha.empty() ? "" : linha.front().Texto;
}

// The window of the main window of JanelaCteAtual, shown, on March 2023, over manifests put in by the test;
// previews are recorded.
class RelCtes : public JanelaCteAtual {
protected:
    RelCtes() {
        janela_ = new TfrmrelCtes(modulo_, &J());
        janela_->show();
        // The dates are set after the window is shown because it opens on the current day, which
        // would replace the period.
        Periodo(QDate(2023, 3, 1), QDate(2023, 3, 31));
    }
    ~RelCtes() override { delete janela_.data(); }

    void Periodo(QDate Inicio, QDate Fim) {
        janela_->D1->setDate(Inicio);
        janela_->d2->setDate(Fim);
    }
    void Clicar(const char* Botao) {
        auto* botao = janela_->findChild<QAbstractButton*>(Botao);
        // A fatal assertion leaves only this helper, not the test; it keeps a wrong button name
        // from ending in a call through null.
        ASSERT_NE(botao, nullptr) << Botao;
        botao->click();
    }
    // A manifest issued at that moment carrying those CT-e numbers, driven by Motorista (no vehicle row when null).
    void Manifesto(const char* Numero, QDateTime Emissao, std::vector<const char*> Ctes,
                   const char* Motorista = "MOTORISTA") {
        Inserir("mdfe", {{"nummdfe", Numero}, {"datahoraemissao", Emissao}});
        for (const char* nf : Ctes) Inserir("mdfe_nfs", {{"nummdfe", Numero}, {"nf", nf}});
        // Only a null pointer skips the vehicle row; an empty string still stores a row with an
        // empty driver name.
        if (Motorista) Inserir("mdfe_veiculo", {{"num_mdfe", Numero}, {"nomecondutor", Motorista}});
    }
    // A CT-e record and its carried invoice.
    void Cte(const char* Numero, QVariant Enviada, QVariant Cancelada, double Frete = 0, double Carga = 0) {
        // Numero ties the two tables together, as NotaFiscal here and NumNota in itensnota. Frete
        // is stored in ValorTotalNOTA and Carga in VL_NT, the amounts behind the two totals of the
        // report.
        Inserir("notassai", {{"NotaFiscal", Numero},
                             {"Enviada", Enviada},
                             {"Cancelada", Cancelada},
                             {"RazaoSocial", QString("REMETENTE ") + Numero},
                             {"Cnpj/Cpf", "11222333000181"},
                             {"DataEmissao", QDate(2023, 3, 2)},
                             {"ValorTotalNOTA", Frete},
                             {"VL_NT", Carga},
                             {"PesoBruto", "1.500"},
                             {"Quantidade", "12"},
                             {"Transportador", "TRANSPORTES ALFA"}});
        Inserir("itensnota", {{"NumNota", Numero},
                              {"LocalEstoque", "4455"},
                              {"Descprod", "DESTINATÁRIO COM UM NOME BEM MAIS LONGO DO QUE O RELATÓRIO GUARDA"},
                              {"XPED", "98765432000110"},
                              {"FCI", "Contagem"},
                              {"Modbc", "MG"}});
    }
    // The CT-e numbers of the report rows, in their order.
    std::vector<std::string> Listados() {
        std::vector<std::string> numeros;
        // Walks the dataset the window itself uses and so moves its cursor to the end; field reads
        // that follow a call depend on that position, which is harmless with a single row.
        TDataSet& linhas = DS("qnotastemp");
        for (linhas.First(); !linhas.Eof(); linhas.Next())
            numeros.push_back(linhas.FieldByName("NotaFiscal").AsString());
        return numeros;
    }
    std::string UltimaPrevia(const std::string& Nome) {
        EXPECT_FALSE(servico_->Pedidos.empty());
        // The expectation above does not stop the function, and back() on an empty vector is
        // undefined, so an empty path is returned instead.
        if (servico_->Pedidos.empty()) return {};
        EXPECT_EQ(servico_->Pedidos.back().Tipo, "visualizar");
        EXPECT_TRUE(servico_->Pedidos.back().Trabalho.SalvarPDF);
        return GravarPdf(servico_->Pedidos.back().Documento, Nome);
    }

    static constexpr const char* Aviso = "O Relatorio exibira somente Notas Enviadas e não canceladas";
    // Members are built before the constructor body runs, so the recorder exists before the window
    // is made.
    TComServicoGravador servico_;
    // A QPointer turns null when its window is deleted, so a test may delete the window and put in
    // another, and the destructor deletes whichever one is held.
    QPointer<TfrmrelCtes> janela_;
};

TEST_F(RelCtes, JanelaMaximizadaNoDiaDeHoje) {
    // The fixture has already moved this window to March, so a fresh one is needed to see the
    // dates it opens with. The manifest is stored before that, to be there when tblmdfe is opened.
    delete janela_.data();
    Manifesto("1", QDateTime(QDate(2023, 3, 9), QTime(8, 0)), {});
    janela_ = new TfrmrelCtes(modulo_, &J());
    janela_->show();
    EXPECT_TRUE(janela_->isMaximized());
    EXPECT_EQ(DS("tblmdfe").RecordCount(), 1);
    EXPECT_EQ(janela_->D1->date(), QDate(2023, 3, 9));
    EXPECT_EQ(janela_->d2->date(), QDate(2023, 3, 9));
    EXPECT_TRUE(DS("tblmdfe").Active());
    EXPECT_TRUE(DS("qnotastemp").Active());
    EXPECT_TRUE(DS("tblrep").Active());
    janela_->showNormal();
    janela_->resize(1280, 800);
    GravarImagem(janela_, "TfrmrelCtes");
}

// A missing table of the report rows is made when the window is shown.
TEST_F(RelCtes, TabelaDasLinhasCriadaQuandoFalta) {
    delete janela_.data();
    // The dataset is closed first so that it is not open on a table about to be dropped.
    DS("qnotastemp").Close();
    Consultar("DROP TABLE notassaitemp");
    // Without this check a failed drop would let the test pass on the old table.
    ASSERT_TRUE(Consultar("SHOW TABLES LIKE 'notassaitemp'").empty());
    janela_ = new TfrmrelCtes(modulo_, &J());
    janela_->show();
    EXPECT_TRUE(DS("qnotastemp").Active());
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM notassaitemp"), (TLinhas{{"0"}}));
}

// Each CT-e once, sent and not cancelled; a manifest of 23:59 on the end date is in the period, one of the next
// day is not; the report rows stay out of the table.
TEST_F(RelCtes, PorDatasListaCadaCteEnviadoUmaVez) {
    // CT-e 7 is in two manifests and must appear once; 8 is cancelled, 9 was not sent, and 10 is
    // fit to list but its manifest falls at midnight after the period.
    Cte("7", 1, 0, 1234.5, 10000);
    Cte("8", 1, 1, 50, 60);
    Cte("9", 0, 0, 70, 80);
    Cte("10", 1, 0, 90, 100);
    Manifesto("1", QDateTime(QDate(2023, 3, 5), QTime(10, 0)), {"7", "8"});
    Manifesto("2", QDateTime(QDate(2023, 3, 31), QTime(23, 59)), {"7", "9"});
    Manifesto("3", QDateTime(QDate(2023, 4, 1), QTime(0, 0)), {"10"});
    // A balance row is already there: the query below expects a single row, with the cargo total
    // in Entradas and the freight total in Saidas, so the listing may not add a second one.
    Inserir("saldo", {{"Saldo", 99.0}});
    const TLinhas tabela = Consultar("SELECT COUNT(*) FROM notassaitemp");
    prompter_.EsperarMensagem(Aviso);
    Clicar("BitBtn3");
    EXPECT_EQ(Listados(), std::vector<std::string>{"7"});
    // The recipient's name has 65 characters and is cut to 60, with accented letters counted as
    // one each.
    EXPECT_EQ(DS("qnotastemp").FieldByName("NaturezaOp").AsString(),
              "DESTINATÁRIO COM UM NOME BEM MAIS LONGO DO QUE O RELATÓRIO G");
    EXPECT_EQ(DS("qnotastemp").FieldByName("Transportador").AsString(), "TRANSPORTES ALFA");
    EXPECT_EQ(Consultar("SELECT Entradas, Saidas FROM saldo"), (TLinhas{{"10000", "1234.5"}}));
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM notassaitemp"), tabela);

    const std::string pdf = UltimaPrevia("RLReportCTE");
    const std::string texto = TextoPdf(pdf);
    for (const char* t : {"RELAÇÃO DE CTEs", "quinta-feira, 9 de março de 2023", "REMETENTE 7", "Contagem", "4455",
                          "98765432000110", "02/03/2023", "Total dos Fretes", "Total das Cargas"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    EXPECT_EQ(texto.find("REMETENTE 8"), std::string::npos);
    EXPECT_EQ(texto.find("REMETENTE 9"), std::string::npos);
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    // Manifests 1 and 2 are in the period, so the count is 2 although both lead to the same CT-e.
    EXPECT_EQ(Depois(palavras, "Mdfes"), "2");
    EXPECT_EQ(Depois(palavras, "NFs"), "1");
    // The label is followed by the currency sign first, which is why the amounts themselves are
    // looked for in the whole text.
    EXPECT_EQ(Depois(palavras, "Fretes"), "R$");
    EXPECT_NE(texto.find("R$ 1.234,50"), std::string::npos) << texto;
    EXPECT_NE(texto.find("R$ 10.000,00"), std::string::npos) << texto;
    RenderizarPagina(pdf, 1, 70, "RLReportCTE");
    janela_->showNormal();
    janela_->resize(1280, 800);
    GravarImagem(janela_, "TfrmrelCtes-linhas");

    // The chosen manifest alone: one manifest, whatever the period.
    DS("tblmdfe").Refresh();
    // The refresh is needed because the manifests were stored after the window opened. BitBtn1
    // works on the current row of tblmdfe, so the cursor has to stand on manifest 1.
    ASSERT_TRUE(DS("tblmdfe").Locate("nummdfe", {"1"}));
    prompter_.EsperarMensagem(Aviso);
    Clicar("BitBtn1");
    EXPECT_EQ(Listados(), std::vector<std::string>{"7"});
    // The listing by manifest leaves the carrier empty, unlike the listing by dates above, which
    // fills it for the same CT-e.
    EXPECT_EQ(DS("qnotastemp").FieldByName("Transportador").AsString(), "");
    const std::vector<TPalavraPdf> doManifesto = PalavrasPdf(UltimaPrevia("RLReportCTE-manifesto"));
    EXPECT_EQ(Depois(doManifesto, "Mdfes"), "1");
    EXPECT_EQ(Depois(doManifesto, "NFs"), "1");
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM notassaitemp"), tabela);
}

// The collect rule over the CT-e records a manifest names.
TEST_F(RelCtes, RegraDeColeta) {
    // Enviada must be exactly 1, so 2 and null are both left out, while a null Cancelada counts as
    // not cancelled. Number 26 is in the manifest without a record of its own.
    const struct {
        const char* Numero;    // in the manifest
        const char* Registro;  // notassai's NotaFiscal, null for none
        QVariant Enviada, Cancelada;
        bool Listado;
    } casos[] = {
        {"20", "20", 1, 0, true},     {"21", "21", 1, QVariant(), true},  {"22", "22", 1, 1, false},
        {"23", "23", 0, 0, false},    {"24", "24", QVariant(), 0, false}, {"25", "25", 2, 0, false},
        {"26", nullptr, 1, 0, false}, {"27", "27 ", 1, 0, false},  // the number must be the same, blanks included
    };
    std::vector<const char*> numeros;
    std::vector<std::string> esperados;
    for (const auto& c : casos) {
        if (c.Registro) Cte(c.Registro, c.Enviada, c.Cancelada);
        numeros.push_back(c.Numero);
        // Expected numbers are gathered in case order, so the comparison checks the order of the
        // rows as well as their presence.
        if (c.Listado) esperados.push_back(c.Numero);
    }
    Manifesto("1", QDateTime(QDate(2023, 3, 10), QTime(12, 0)), numeros);
    prompter_.EsperarMensagem(Aviso);
    Clicar("BitBtn3");
    EXPECT_EQ(Listados(), esperados);
}

// Drivers are told apart by a to z in capitals only; the driver listing takes the chosen one's manifests, counts
// every manifest of the period and leaves out a manifest without vehicle.
TEST_F(RelCtes, MotoristasEListagemPorMotorista) {
    for (const char* n : {"31", "32", "33"}) Cte(n, 1, 0, 10, 20);
    Manifesto("1", QDateTime(QDate(2023, 3, 3), QTime(9, 0)), {"31"}, "joão silva");
    Manifesto("2", QDateTime(QDate(2023, 3, 4), QTime(9, 0)), {"32"}, "JOÃO SILVA");
    Manifesto("3", QDateTime(QDate(2023, 3, 5), QTime(9, 0)), {"33"}, nullptr);
    // In capitals this becomes "JOãO SILVA", the same as manifest 1, so both share driver 1; "JOÃO
    // SILVA" has a capital Ã and stays a separate driver.
    Manifesto("4", QDateTime(QDate(2023, 3, 6), QTime(9, 0)), {}, "joão SILVA");
    // This earlier row must be gone after the click, which shows that the driver list is rebuilt
    // and numbered from 1 rather than added to.
    Inserir("cadvendedor", {{"Numero", 7}, {"Nome", "ANA"}});
    Clicar("BitBtn2");
    EXPECT_EQ(Consultar("SELECT Numero, Nome FROM cadvendedor ORDER BY Numero"),
              (TLinhas{{"1", "JOãO SILVA"}, {"2", "JOÃO SILVA"}}));
    EXPECT_EQ(janela_->Gauge1->value(), 100);
    ASSERT_EQ(janela_->dbcombobox1->count(), 2);

    janela_->dbcombobox1->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the signal is emitted by hand.
    Q_EMIT janela_->dbcombobox1->activated(0);
    EXPECT_EQ(DS("tblrep").FieldByName("Numero").AsString(), "1");
    prompter_.EsperarMensagem(
        "O Relatorio exibira somente Notas Enviadas e não canceladas pelo Motorista selecionado.");
    Clicar("BitBtn4");
    EXPECT_EQ(Listados(), std::vector<std::string>{"31"});
    const std::string pdf = UltimaPrevia("RLReportCTE-motorista");
    EXPECT_NE(TextoPdf(pdf).find("Motorista JOãO SILVA"), std::string::npos) << TextoPdf(pdf);
    // Driver 1 has manifests 1 and 4 only; the 4 printed here also counts manifests 2 and 3.
    EXPECT_EQ(Depois(PalavrasPdf(pdf), "Mdfes"), "4");
}

// Without a chosen driver the listing says so and lists nothing.
TEST_F(RelCtes, PorMotoristaSemMotoristaEscolhido) {
    Cte("40", 1, 0);
    // The driver name is stored empty on purpose: a missing choice used as a filter would match
    // this manifest and list CT-e 40.
    Manifesto("1", QDateTime(QDate(2023, 3, 3), QTime(9, 0)), {"40"}, "");
    prompter_.EsperarMensagem("Selecione o motorista na lista antes de emitir o relatório.");
    Clicar("BitBtn4");
    EXPECT_TRUE(servico_->Pedidos.empty());
}

TEST(RelacaoCtesMdfe, DataPorExtenso) {
    EXPECT_EQ(DataPorExtenso(2023, 3, 9), "quinta-feira, 9 de março de 2023");
    EXPECT_EQ(DataPorExtenso(2024, 12, 1), "domingo, 1 de dezembro de 2024");
}

// Many rows: the closing band stands at the foot of the last page only.
TEST(RelacaoCtesMdfe, FechamentoNoRodapeDaUltimaPagina) {
    // There is no fixture here to start Qt, so the application is made sure of before the report
    // is laid out.
    GarantirAplicacaoQt();
    TTabelaMemoria linhas;
    // The columns have to be defined before rows can be added.
    ColunasRelacaoCtes(linhas);
    for (int i = 1; i <= 30; ++i)
        IncluirCteRelacionado(linhas, {.NotaFiscal = std::to_string(i), .Remetente = "REMETENTE", .ValorFrete = 1});
    TRelatorio relatorio;
    // The totals are handed in rather than taken from the rows: 30 rows with a freight of 1 agree
    // with Fretes = 30.
    MontarRelacaoCtes(relatorio, linhas, {.Manifestos = 3, .Ctes = 30, .Fretes = 30, .Cargas = 0});
    const std::string pdf = GravarPdf(relatorio.Preparar(), "RLReportCTE-paginas");
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    const TPalavraPdf mdfes = AcharPalavra(palavras, "Mdfes");
    EXPECT_EQ(mdfes.Pagina, 3);
    // Vertical positions grow down the page, so a top beyond 800 puts the label in the last 42
    // points.
    EXPECT_GT(mdfes.yMin, 800);  // A4 is 842 points high
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "3");
}

}  // namespace
