/*
 * Checks the notes report in two halves. Plain tests cover the folding of product descriptions
 * into families and each printed layout over rows held in memory. The fixture tests then drive the
 * real window: they insert CT-e and lines, click a button by its object name, and read back the
 * database, the pair count in Edit1 and the recorded preview. A recorded preview is written as a
 * PDF and its text extracted, so a test compares words and their order and not pixels. Expected
 * messages have to be registered before the click that brings them up.
 */
#include "app/backoffice/relatorios/RELNOTAS.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "app/backoffice/relatorios/FamiliasProduto.h"
#include "app/backoffice/relatorios/RelatoriosNotas.h"
#include "app/dados/module.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "print/FerramentasPdf.h"

namespace {

namespace fs = std::filesystem;

// The same description can fold differently in the two tables, so a change to one must not be
// copied blindly to the other: "CHINELA" gives CHINELO for the period and stays CHINELA for the
// representative. Accents and case do not matter ("Tênis corrida" gives TENIS), but a leading
// space does in the period table, which leaves " TÊNIS X" as it is. A description outside the
// families comes back in capitals, as "bolsa" does.
TEST(FamiliasProduto, TabelasDoPeriodoEDoRepresentante) {
    const struct {
        const char* Descricao;
        const char* Periodo;
        const char* Representante;
    } casos[] = {
        {"Tênis corrida", "TENIS", "TENIS"},
        {"SAPATO SOCIAL", "SAPATO SOCIAL", "SAPATO"},
        {"CHINELA", "CHINELO", "CHINELA"},
        {"RASPADOR", "RASTEIRA", "RASPADOR"},
        {"SAP. INFANTIL", "SAPATILHA", "SAP. INFANTIL"},
        {"sandalia rosa", "SANDALIA", "SANDALIA"},
        {" TÊNIS X", " TÊNIS X", "TENIS"},
        {"sapa tenis", "SAPA TENIS", "SAPATENIS"},
        {"bolsa", "BOLSA", "BOLSA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        EXPECT_EQ(FamiliaProduto(c.Descricao, TTabelaFamilias::Periodo), c.Periodo);
        EXPECT_EQ(FamiliaProduto(c.Descricao, TTabelaFamilias::Representante), c.Representante);
    }
}

// The path is built from Nome alone, so two tests that pass the same Nome write to the same PDF.
std::string GravarPdf(const TDocumentoPreparado& Documento, const std::string& Nome) {
    TFiltroPDF pdf;
    pdf.NomeArquivo = PastaArtefatosImpressao() + "/" + Nome + ".pdf";
    pdf.Gravar(Documento);
    return pdf.NomeArquivo;
}

// The words in reading order: page, line from the top, left to right.
std::vector<std::string> Palavras(const std::string& Pdf) {
    std::vector<TPalavraPdf> lidas = PalavrasPdf(Pdf);
    // Lines are told apart by the exact top of each word: a word that starts slightly higher sorts
    // ahead of its neighbours even if it stands to their right. Words at the same place keep the
    // order in which they were read.
    std::stable_sort(lidas.begin(), lidas.end(), [](const TPalavraPdf& a, const TPalavraPdf& b) {
        return std::tie(a.Pagina, a.yMin, a.xMin) < std::tie(b.Pagina, b.yMin, b.xMin);
    });
    std::vector<std::string> palavras;
    for (const TPalavraPdf& p : lidas) palavras.push_back(p.Texto);
    return palavras;
}

// Whether the words come in this order in the PDF.
bool EmOrdem(const std::vector<std::string>& Todas, const std::vector<std::string>& Esperadas) {
    auto p = Todas.begin();
    for (const std::string& e : Esperadas) {
        // The search resumes just after the last hit, so other words may stand between the
        // expected ones, and a word listed twice must occur twice. With A B A in the PDF, {"A",
        // "A"} passes and {"B", "B"} fails.
        p = std::find(p, Todas.end(), e);
        if (p == Todas.end()) return false;
        ++p;
    }
    return true;
}

// Every layout over a few plain rows: its texts, and its first page as PNG.
TEST(LayoutsNotas, TextosDeCadaLayout) {
    // There is no fixture here to bring up Qt, which the report needs before it is laid out.
    GarantirAplicacaoQt();
    const TNotaListada nota{.Nota = "101",
                            .Cliente = "CLIENTE UM",
                            .Cnpj = "12345678000195",
                            .Contato = "ANA",
                            .Cfop = "5353",
                            .Data = "01/03/2023",
                            .Total = 1234.5,
                            .Transmitida = true};
    // Leaves contact, CNPJ and CFOP unset, so the layouts also run over a note with gaps. Its 10
    // and the 1234.5 of the first note make the 1.244,50 used as the total below.
    const TNotaListada outra{.Nota = "102", .Cliente = "CLIENTE DOIS", .Data = "02/03/2023", .Total = 10};
    const struct {
        TLayoutNotas Layout;
        const char* Nome;
        std::vector<std::string> Textos;
    } casos[] = {
        {TLayoutNotas::RLReport1,
         "RLReport1",
         {"RELATORIO", "Cnpj:", "Cliente:", "CLIENTE UM", "Contato:", "R$ 1.234,50", "Produto", "Quantidade", "Unidade",
          "TENIS AZUL", "2,5", "PAR", "R$ 99,90"}},
        {TLayoutNotas::RLReport2, "RLReport2", {"RELATORIO", "CLIENTE UM", "CLIENTE DOIS", "R$ 10,00", "02/03/2023"}},
        {TLayoutNotas::RLReport3, "RLReport3", {"Total NOTA:", "TENIS AZUL", "TOTAL DE PARES", "7"}},
        {TLayoutNotas::rlreportporcontato1, "rlreportporcontato1", {"Contato:", "ANA", "TENIS AZUL", "TOTAL DE PARES"}},
        {TLayoutNotas::RLReportporcontatosimples, "RLReportporcontatosimples", {"Contato:", "ANA", "TOTAL DE PARES"}},
        {TLayoutNotas::RLReport4,
         "RLReport4",
         {"RELAÇÃO DE CTEs NO PERIODO", "01/03/2023 até 31/03/2023", "Situação", "Tomador do Serviço", "Valor Serviço",
          "Transmitido", "Cancelado", "00", "Total", "R$ 1.244,50"}},
        {TLayoutNotas::rlreffaturadas,
         "rlreffaturadas",
         {"RELATORIO DE REFERENCIAS", "Valor Total", "Icms", "Total Pares:", "Valor total:", "R$ 1244,5"}},
        {TLayoutNotas::RLQUICKREPVENDAS,
         "RLQUICKREPVENDAS",
         {"RELATORIO POR PERIDO", "CONTATO:", "ANA", "TENIS", "3,5"}},
        {TLayoutNotas::rlvendasporcontato,
         "rlvendasporcontato",
         {"RELATORIO", "Contato:", "ANA", "DESCRICAO", "QUANTIDADE", "TENIS", "3,5", "PAR"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        TTabelaMemoria linhas;
        ColunasRelatorioNotas(linhas);
        if (c.Layout == TLayoutNotas::RLReport2) {
            // Three notes are an odd number, so the third opens a pair that nothing completes.
            for (const TNotaListada& n : {nota, outra, nota}) IncluirNotaEmPar(linhas, n);
        } else if (c.Layout == TLayoutNotas::RLQUICKREPVENDAS || c.Layout == TLayoutNotas::rlvendasporcontato) {
            // These two layouts print families under a contact, so they get group and family rows
            // instead of notes and lines.
            IncluirGrupo(linhas, "ANA");
            IncluirFamilia(linhas, "TENIS", 3.5, "PAR");
        } else {
            // The order of the calls matters: the product line goes in right after the note it
            // belongs to, and the second note has no line.
            IncluirNota(linhas, nota);
            IncluirLinha(linhas, {.Produto = "TENIS AZUL", .Unid = "PAR", .Qte = 2.5, .ValorTotal = 99.9});
            IncluirNota(linhas, outra);
        }
        TRelatorio relatorio;
        // The totals go in as finished text and are not summed from the rows. That is why one
        // layout is expected to show "R$ 1.244,50" and another "R$ 1244,5" for the same amount.
        MontarRelatorioNotas(relatorio, c.Layout, linhas,
                             {.Contato = "ANA",
                              .Periodo = "01/03/2023 até 31/03/2023",
                              .Pares = 7,
                              .Total = "R$ 1.244,50",
                              .ValorTotal = "R$ 1244,5"});
        const std::string pdf = GravarPdf(relatorio.Preparar(), std::string("layout-") + c.Nome);
        const std::string texto = TextoPdf(pdf);
        // Looks for each text anywhere in the PDF, so it proves presence but not order. The whole
        // text is printed on failure to show what came out instead.
        for (const std::string& t : c.Textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
        EXPECT_EQ(CampoInfoPdf(pdf, "Page size"), "595 x 842 pts (A4)");
        RenderizarPagina(pdf, 1, 70, std::string("layout-") + c.Nome);
    }
}

// The reports window of the main window of JanelaCteAtual, shown, on March 2023; previews are recorded.
class RelNotas : public JanelaCteAtual {
protected:
    // The dates are set after show() so that they replace the period the window opens with. Tests
    // that insert rows in March 2023 rely on this.
    RelNotas() {
        janela_ = new TFRMRELNOTAS(modulo_, &J());
        janela_->show();
        janela_->D1->setDate(QDate(2023, 3, 1));
        janela_->D2->setDate(QDate(2023, 3, 31));
    }
    // Runs before the members and the base class are destroyed, so the window goes while the
    // module and main window it was given still exist. If the window is already gone, the QPointer
    // is null and the delete does nothing.
    ~RelNotas() override { delete janela_.data(); }

    void Clicar(const char* Botao) {
        auto* botao = janela_->findChild<QAbstractButton*>(Botao);
        // A failed ASSERT leaves only this helper and the test carries on, so the name is printed
        // to explain the failures that follow.
        ASSERT_NE(botao, nullptr) << Botao;
        botao->click();
    }
    // A CT-e of the period and its lines (code, description, quantity, total).
    struct TLinha {
        const char* Codigo;
        const char* Descricao;
        double Qte;
        double Total = 0;
    };
    // Dia is a day of March 2023; a CT-e of another month has to be inserted directly. Colunas is
    // taken by value because the number and date are appended to it. The lines hang on the CT-e by
    // NumNota, which must equal its NotaFiscal, and their unit is fixed as PAR.
    void Cte(const char* Numero, int Dia, TColunas Colunas, const std::vector<TLinha>& Linhas = {}) {
        Colunas.emplace_back("NotaFiscal", Numero);
        Colunas.emplace_back("DataEmissao", QDate(2023, 3, Dia));
        Inserir("notassai", Colunas);
        for (const TLinha& l : Linhas)
            Inserir("itensnota", {{"NumNota", Numero},
                                  {"CodBarra", l.Codigo},
                                  {"Descprod", l.Descricao},
                                  {"Qte", l.Qte},
                                  {"Unid", "PAR"},
                                  {"ValorTotal", l.Total}});
    }
    // The last preview written as a PDF.
    std::string UltimaPrevia(const std::string& Nome) {
        EXPECT_FALSE(servico_->Pedidos.empty());
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so this return keeps back() from being called on an empty list.
        if (servico_->Pedidos.empty()) return {};
        EXPECT_EQ(servico_->Pedidos.back().Tipo, "visualizar");
        EXPECT_TRUE(servico_->Pedidos.back().Trabalho.SalvarPDF);
        return GravarPdf(servico_->Pedidos.back().Documento, Nome);
    }
    std::vector<std::vector<std::string>> Contatos() {
        // Contact 0 may have no name; COALESCE makes a NULL read as an empty string, so the
        // comparison need not tell them apart.
        return Consultar("SELECT Numero, COALESCE(Nome, '') FROM cadvendedor ORDER BY Numero");
    }

    TComServicoGravador servico_;
    QPointer<TFRMRELNOTAS> janela_;
};

TEST_F(RelNotas, JanelaMaximizadaNoPeriodoDeHoje) {
    // The fixture has overwritten the dates of its own window, so a fresh one is needed to see the
    // period it opens with: 30 days, from 09/03 to 08/04.
    delete janela_.data();
    janela_ = new TFRMRELNOTAS(modulo_, &J());
    janela_->show();
    EXPECT_TRUE(janela_->isMaximized());
    EXPECT_EQ(janela_->D1->date(), QDate(2023, 3, 9));
    EXPECT_EQ(janela_->D2->date(), QDate(2023, 4, 8));
    // The window leaves the maximized state first, so that the image has a fixed size whatever the
    // screen.
    janela_->showNormal();
    janela_->resize(1280, 800);
    GravarImagem(janela_, "TFRMRELNOTAS");
}

// Halves go to the even neighbour: 2.5, 3.5, 0.5 and 1.5 count as 2 + 4 + 0 + 2 = 8, where
// rounding every half up would give 10. CT-e 3 has no lines and must add nothing.
TEST_F(RelNotas, ParesArredondadosAoPar) {
    Cte("1", 2, {{"Recebedor", "ANA"}}, {{"A", "X", 2.5}, {"B", "Y", 3.5}});
    Cte("2", 3, {{"Recebedor", "ANA"}}, {{"C", "Z", 0.5}, {"D", "W", 1.5}});
    Cte("3", 4, {{"Recebedor", "ANA"}});
    Clicar("BitBtn7");
    EXPECT_EQ(janela_->Edit1->text(), "8");
}

TEST_F(RelNotas, RelacaoDeCtes) {
    Cte("10", 5, {{"RazaoSocial", "CLIENTE UM"}, {"Enviada", 1}, {"ValorTotalNOTA", 1000.0}, {"Cfop", "5353"}});
    Cte("11", 6, {{"RazaoSocial", "CLIENTE DOIS"}, {"ValorTotalNOTA", 245.5}});
    Cte("12", 1, {{"RazaoSocial", "FORA"}, {"ValorTotalNOTA", 7.0}});
    Inserir("notassai", {{"NotaFiscal", "13"}, {"DataEmissao", QDate(2023, 4, 1)}, {"ValorTotalNOTA", 9.0}});
    Inserir("saldo", {{"Saldo", 99.0}});
    // Moving the start to 2 March puts CT-e 12, of the 1st, just outside the period, as 13, of 1
    // April, is just past its end.
    janela_->D1->setDate(QDate(2023, 3, 2));
    Clicar("BitBtn21");
    // The stored balance is replaced, not added to: 1000 + 245.5 = 1245.5, with nothing left of
    // the earlier 99 and still a single row.
    EXPECT_EQ(Consultar("SELECT Saldo FROM saldo"), (std::vector<std::vector<std::string>>{{"1245.5"}}));
    const std::string pdf = UltimaPrevia("relacao-ctes");
    const std::string texto = TextoPdf(pdf);
    for (const char* t : {"RELAÇÃO DE CTEs NO PERIODO", "02/03/2023 até 31/03/2023", "Transmitido", "Cancelado", "00",
                          "Total", "R$ 1.245,50", "CLIENTE UM", "CLIENTE DOIS"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    EXPECT_EQ(texto.find("FORA"), std::string::npos);
    RenderizarPagina(pdf, 1, 70, "relacao-ctes");
}

TEST_F(RelNotas, SelecionarClienteMostraOTotalCorrente) {
    Cte("20", 2, {{"RazaoSocial", "CLIENTE O'HARA"}, {"ValorTotalNOTA", 1000.0}}, {{"A", "X", 2}});
    Cte("21", 3, {{"RazaoSocial", "CLIENTE O'HARA"}, {"ValorTotalNOTA", 234.5}}, {{"A", "X", 1.5}});
    Cte("22", 4, {{"RazaoSocial", "OUTRO"}, {"ValorTotalNOTA", 5.0}});
    // The apostrophe in the name must get through the search intact, or neither CT-e would be
    // found.
    janela_->DBLookupComboBox2->setEditText("CLIENTE O'HARA");
    // One message comes per CT-e with the total so far: 1000, then 1000 + 234.5 = 1234,5. CT-e 22,
    // of another client, brings none.
    prompter_.EsperarMensagem("1000");
    prompter_.EsperarMensagem("1234,5");
    Clicar("BitBtn8");
    // The lines hold 2 + 1.5 = 3.5 pairs, shown as 4.
    EXPECT_EQ(janela_->Edit1->text(), "4");
    const std::string texto = TextoPdf(UltimaPrevia("selecionar-cliente"));
    EXPECT_NE(texto.find("TOTAL DE PARES"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("OUTRO"), std::string::npos);
}

TEST_F(RelNotas, ImprimirPoeAsLinhasSobSeuCte) {
    Cte("30", 2, {{"RazaoSocial", "PRIMEIRO"}}, {{"A", "ALFA", 1}, {"B", "BETA", 2}});
    Cte("31", 3, {{"RazaoSocial", "SEGUNDO"}}, {{"C", "GAMA", 3}, {"D", "DELTA", 4}});
    // BitBtn2 loads the period's CT-e and BitBtn1 prints them, so the order of the clicks counts.
    Clicar("BitBtn2");
    Clicar("BitBtn1");
    const std::string pdf = UltimaPrevia("imprimir");
    // SEGUNDO is looked for only after BETA, so a report that listed both CT-e first and all lines
    // afterwards would fail.
    EXPECT_TRUE(EmOrdem(Palavras(pdf), {"PRIMEIRO", "ALFA", "BETA", "SEGUNDO", "GAMA", "DELTA"})) << TextoPdf(pdf);
    RenderizarPagina(pdf, 1, 70, "imprimir");
}

// "Lista Simples" lists the period's exits by number, two in a row; "selecionar Representante" one contact's CT-e.
TEST_F(RelNotas, ListaSimplesERepresentante) {
    // Number 92 is inserted first and dated earlier than 91, so only sorting by number puts SAIDA
    // A ahead of SAIDA B.
    Cte("92", 2, {{"Saida", "X"}, {"RazaoSocial", "SAIDA B"}, {"Recebedor", "ANA"}}, {{"A", "ALFA", 2.5}});
    Cte("91", 3, {{"Saida", "X"}, {"RazaoSocial", "SAIDA A"}, {"Recebedor", "BRUNO"}});
    Cte("93", 4, {{"Entrada", "X"}, {"RazaoSocial", "ENTRADA"}, {"Recebedor", "ANA"}}, {{"B", "BETA", 3.5}});
    Clicar("BitBtn14");
    const std::string simples = UltimaPrevia("lista-simples");
    EXPECT_TRUE(EmOrdem(Palavras(simples), {"SAIDA", "A", "SAIDA", "B"})) << TextoPdf(simples);
    EXPECT_EQ(TextoPdf(simples).find("ENTRADA"), std::string::npos);

    // Typed in small letters, the name still finds the CT-e stored as "ANA", and the report prints
    // it as typed. Entries count here too: 2.5 and 3.5 give 2 + 4 = 6 pairs.
    janela_->Edit2->setText("ana");
    Clicar("BitBtn4");
    EXPECT_EQ(janela_->Edit1->text(), "6");
    const std::string contato = TextoPdf(UltimaPrevia("representante"));
    for (const char* t : {"Contato:", "ana", "SAIDA B", "ENTRADA", "TOTAL DE PARES"})
        EXPECT_NE(contato.find(t), std::string::npos) << t << contato;
    EXPECT_EQ(contato.find("SAIDA A"), std::string::npos);
}

// The lines grid shows the lines of the CT-e picked in the CT-e grid.
TEST_F(RelNotas, GradeDeLinhasSegueOCte) {
    Cte("32", 2, {}, {{"A", "ALFA", 1}});
    Cte("33", 3, {}, {{"C", "GAMA", 3}, {"D", "DELTA", 4}});
    Clicar("BitBtn2");
    EXPECT_EQ(janela_->DBGrid2->model()->rowCount(), 1);
    const QModelIndex segunda = janela_->DBGrid1->model()->index(1, 0);
    janela_->DBGrid1->setCurrentIndex(segunda);
    // Setting the current index does not emit clicked, so the test emits the signal itself to act
    // as the user's click.
    janela_->DBGrid1->clicked(segunda);
    EXPECT_EQ(DS("qnotassai").FieldByName("NotaFiscal").AsString(), "33");
    EXPECT_EQ(janela_->DBGrid2->model()->rowCount(), 2);
}

TEST_F(RelNotas, ContatosEPdfsPorContato) {
    Cte("40", 2, {{"Recebedor", "ana"}});
    Cte("41", 3, {{"Recebedor", "BRUNO"}});
    Cte("42", 4, {{"Recebedor", "ana"}});
    Clicar("BitBtn13");
    // "ana" stands on two CT-e but is listed once, in capitals, after a blank contact numbered 0.
    EXPECT_EQ(Contatos(), (std::vector<std::vector<std::string>>{{"0", ""}, {"1", "ANA"}, {"2", "BRUNO"}}));

    prompter_.EsperarMensagem("CONCLUIDO COM SUCESSO");
    Clicar("BitBtn11");
    const std::string pasta = estacao_.Programa() + "/";
    // The blank contact gets a PDF too, which is why one name starts with a space. The date is the
    // start of the period, with hyphens because a slash would split the path.
    for (const char* nome :
         {" DETALHADO 01-03-2023.PDF", "ANA DETALHADO 01-03-2023.PDF", "BRUNO DETALHADO 01-03-2023.PDF"})
        EXPECT_TRUE(fs::exists(pasta + nome)) << nome;
    const std::string ana = TextoPdf(pasta + "ANA DETALHADO 01-03-2023.PDF");
    for (const char* t : {"Contato:", "ANA", "40", "42"}) EXPECT_NE(ana.find(t), std::string::npos) << t << ana;
    EXPECT_EQ(ana.find("41"), std::string::npos) << ana;
    RenderizarPagina(pasta + "ANA DETALHADO 01-03-2023.PDF", 1, 70, "pdf-contato-ana");

    // A name from the data never leaves the folder.
    Inserir("cadvendedor", {{"Numero", 3}, {"Nome", "A/B"}});
    prompter_.EsperarMensagem("CONCLUIDO COM SUCESSO");
    Clicar("BitBtn19");
    // The slash of "A/B" becomes an underscore; left as it was, it would have pointed into a
    // folder "A", which must not appear either.
    EXPECT_TRUE(fs::exists(pasta + "A_B SIMPLES 01-03-2023.PDF"));
    EXPECT_FALSE(fs::exists(pasta + "A"));

    Clicar("BitBtn16");
    EXPECT_TRUE(Contatos().empty());
}

TEST_F(RelNotas, TotalPorReferencias) {
    Cte("50", 2, {{"ValorTotalNOTA", 1000.0}}, {{"A1", "TENIS", 1.5, 10}, {"A1", "TENIS", 2.5, 20}});
    Cte("51", 3, {{"ValorTotalNOTA", 234.5}}, {{"B2", "BOTA", 1, 5}});
    Clicar("BitBtn10");
    // Lines of one code are merged: A1 has 1.5 + 2.5 = 4 pairs and 10 + 20 = 30 in value.
    EXPECT_EQ(Consultar("SELECT CodBarra, Qte, ValorTotal, NumNota FROM itensnotasped ORDER BY CodBarra"),
              (std::vector<std::vector<std::string>>{{"A1", "4", "30", "50"}, {"B2", "1", "5", "51"}}));
    EXPECT_EQ(janela_->Edit1->text(), "5");
    const std::string pdf = UltimaPrevia("referencias");
    const std::string texto = TextoPdf(pdf);
    // The printed total comes from the CT-e, 1000 + 234.5, and not from their lines, which add up
    // to 35.
    for (const char* t : {"Total Pares:", "5", "Valor total:", "R$ 1234,5"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << texto;
    RenderizarPagina(pdf, 1, 70, "referencias");
}

TEST_F(RelNotas, CalcularEstoque) {
    Inserir("estoque", {{"CodBarra", "E1"}, {"QtdDefault", "10"}});
    // Only the 2.5 of E1 may reach the stock. The code NADA has no stock row and must not create
    // one, and CT-e 61, marked as both entry and exit, must not add its 100.
    Cte("60", 2, {{"Entrada", "X"}}, {{"E1", "TENIS", 2.5}, {"NADA", "X", 3}});
    Cte("61", 3, {{"Entrada", "X"}, {"Saida", "X"}}, {{"E1", "TENIS", 100}});
    Clicar("BitBtn6");
    EXPECT_EQ(Consultar("SELECT QtdDefault FROM estoque"), (std::vector<std::vector<std::string>>{{"12,5"}}));
    // Each click adds the period's entries again, so the stock goes from 10 to 12,5 and then to
    // 15. The quantity is kept as text with a decimal comma.
    Clicar("BitBtn6");
    EXPECT_EQ(Consultar("SELECT QtdDefault FROM estoque"), (std::vector<std::vector<std::string>>{{"15"}}));
}

TEST_F(RelNotas, VendasNoPeriodo) {
    Cte("70", 2, {{"Recebedor", "ANA"}}, {{"A", "Tênis corrida", 2.5}, {"B", "TENIS X", 1}});
    Cte("71", 3, {{"Recebedor", "BRUNO"}}, {{"C", "CHINELA", 2}});
    Inserir("cadvendedor", {{"Numero", 5}, {"Nome", "VELHO"}});
    Clicar("BitBtn15");
    // The contact list is rebuilt from the period's CT-e, so VELHO, who has none, disappears.
    EXPECT_EQ(Contatos(), (std::vector<std::vector<std::string>>{{"0", ""}, {"1", "ANA"}, {"2", "BRUNO"}}));
    EXPECT_EQ(Consultar("SELECT NotaFiscal, COALESCE(Recebedor, '') FROM notatemp ORDER BY NotaFiscal"),
              (std::vector<std::vector<std::string>>{{"0", ""}, {"1", ""}, {"2", "ANA"}, {"3", "BRUNO"}}));
    // NumNota points to the number in notatemp, not to the original CT-e: 2 is ANA and 3 is BRUNO.
    // Her two descriptions fold into one TENIS row of 2.5 + 1 = 3.5, and CHINELA becomes CHINELO
    // by the period table.
    EXPECT_EQ(Consultar("SELECT NumNota, Descprod, Qte FROM itensnota1 ORDER BY NumNota"),
              (std::vector<std::vector<std::string>>{{"2", "TENIS", "3.5"}, {"3", "CHINELO", "2"}}));
    const std::string pdf = UltimaPrevia("vendas-periodo");
    // CONTATO: is expected three times before ANA because the rows 0 and 1 of notatemp, which have
    // no contact, print a heading each.
    EXPECT_TRUE(EmOrdem(Palavras(pdf),
                        {"CONTATO:", "CONTATO:", "CONTATO:", "ANA", "TENIS", "3,5", "CONTATO:", "BRUNO", "CHINELO"}))
        << TextoPdf(pdf);
    RenderizarPagina(pdf, 1, 70, "vendas-periodo");
}

TEST_F(RelNotas, VendasPorRepresentante) {
    Cte("80", 2, {{"Recebedor", "ANA"}}, {{"A", "SAPATO SOCIAL", 1}, {"B", "sapato preto", 2}});
    prompter_.EsperarMensagem("RECARREGUE A LISTA DE REPRESENTANTES.");
    janela_->Edit2->setText("ANA");
    Clicar("BitBtn17");
    // While the contact list is empty, the button only gives the message and no preview is made;
    // BitBtn13 fills the list before the second try.
    EXPECT_TRUE(servico_->Pedidos.empty());

    Clicar("BitBtn13");
    Clicar("BitBtn17");
    // The representative table shortens "SAPATO SOCIAL" to SAPATO, so both lines meet in one row
    // of 1 + 2 = 3. The period table would have kept them apart.
    EXPECT_EQ(Consultar("SELECT Descprod, Qte FROM itensnota1"),
              (std::vector<std::vector<std::string>>{{"SAPATO", "3"}}));
    const std::string texto = TextoPdf(UltimaPrevia("vendas-representante"));
    for (const char* t : {"Contato:", "ANA", "SAPATO", "3"}) EXPECT_NE(texto.find(t), std::string::npos) << t << texto;

    // Places the cursor on the one row there is before BitBtn5 is clicked, after which the table
    // must be empty.
    DS("tblitensnota1").First();
    Clicar("BitBtn5");
    EXPECT_TRUE(Consultar("SELECT Descprod FROM itensnota1").empty());
    Clicar("BitBtn18");
    EXPECT_TRUE(Consultar("SELECT NotaFiscal FROM notatemp").empty());
}

}  // namespace
