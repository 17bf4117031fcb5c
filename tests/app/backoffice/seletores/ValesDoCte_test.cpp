/*
 * Prints the freight vouchers and reads them back from the PDF. The fixture fills the company,
 * opens the voucher window on the main window's record and records the print requests in servico_.
 * Imprimir presses a button, takes the last request and writes its document as a PDF, from which
 * the tests read text, word positions and counts. A record has to be created with CteDaAna before
 * a button is pressed, and TextosPreparados has to follow an Imprimir, since it reads the last
 * request.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/backoffice/seletores/ValesDoCte.h"
#include "platform/report/FiltroPDF.h"
#include "print/FerramentasPdf.h"

namespace {

// The voucher window over the main window's current record, the company "ALFA TRANSPORTES" of Belo Horizonte MG,
// the previews recorded and the clock at 10/03/2023 14:05:00 until the test moves it.
class ValesFrete : public RegistroCTe {
protected:
    ValesFrete() {
        // The clock reads agora_ at each call, so a test moves the time by assigning that field;
        // the window need not be made again.
        DefinirRelogio([this] { return agora_; });
        empresas_.Conexao().Executar(
            "UPDATE empresa SET Fantasia = 'ALFA TRANSPORTES', Endereco = 'RUA DAS FLORES', Num = '100', "
            "Bairro = 'FLORESTA', Cidade = 'BELO HORIZONTE', Estado = 'MG', Telefone = '3132221111'");
        // The row was changed by SQL behind the data set's back; the refresh brings the new values
        // in before the window is created.
        modulo_.DataSet("tblempresa").Refresh();
        vales_ = new Tfrmvales(modulo_, &J());
    }
    // Runs before the base class is torn down, so the window goes while modulo_ and J() still
    // exist. The QPointer makes this a delete of null if the window is already gone.
    ~ValesFrete() override { delete vales_.data(); }

    // Creates record 45 with one invoice line for each set of columns in Linhas; an empty vector
    // gives a record without lines.
    void CteDaAna(const std::vector<TColunas>& Linhas) {
        NovoRegistro("45",
                     {{"nomecliente", "ANA LIMA"},
                      {"Campo1", "Mil reais"},
                      {"Campo3", "3199990000"},
                      {"Obs1", "ENTREGAR PELA MANHA"}},
                     Linhas);
    }
    const std::vector<TColunas> linhaCalcados_ = {{{"Descprod", "CALCADOS BETA"},
                                                   {"FCI", "SAO PAULO"},
                                                   {"Modbc", "SP"},
                                                   {"LocalEstoque", "9876"},
                                                   {"Qte", 3.0},
                                                   {"COMB", "CAIXA"}}};

    // Presses the button and writes the preview's document as <Nome>.pdf, its page as <Nome>.png.
    std::string Imprimir(QPushButton* Botao, const std::string& Nome) {
        // The count is taken before the click, to prove that one press makes exactly one request
        // and that back() below is this press's request, not an earlier one.
        const size_t antes = servico_->Pedidos.size();
        Botao->click();
        EXPECT_EQ(servico_->Pedidos.size(), antes + 1);
        // With no new request, back() would return an older one or, on an empty list, be
        // undefined; the empty path goes back instead.
        if (servico_->Pedidos.size() == antes) return {};
        const auto& pedido = servico_->Pedidos.back();
        EXPECT_EQ(pedido.Tipo, "visualizar");
        EXPECT_TRUE(pedido.Trabalho.SalvarPDF);
        EXPECT_EQ(pedido.Documento.Paginas.size(), 1u);
        TFiltroPDF pdf;
        pdf.NomeArquivo = PastaArtefatosImpressao() + "/" + Nome + ".pdf";
        pdf.Gravar(pedido.Documento);
        RenderizarPagina(pdf.NomeArquivo, 1, 60, Nome);
        return pdf.NomeArquivo;
    }
    // The text items of the first page as they were prepared, before any PDF is written. It needs
    // a recorded request, because back() on an empty list is undefined.
    std::vector<std::string> TextosPreparados() {
        std::vector<std::string> textos;
        for (const TItemPreparado& i : servico_->Pedidos.back().Documento.Paginas.at(0).Itens)
            if (i.Tipo == TTipoItem::Texto) textos.push_back(i.Texto);
        return textos;
    }

    TDateTime agora_ = EncodeDateTime(2023, 3, 10, 14, 5, 0);
    TComServicoGravador servico_;
    QPointer<Tfrmvales> vales_;
};

// Counts words equal to Texto as a whole. A PDF word holds no blanks, so "ANA LIMA" is counted by
// its word "LIMA".
size_t Contar(const std::vector<TPalavraPdf>& Palavras, const std::string& Texto) {
    return std::count_if(Palavras.begin(), Palavras.end(), [&](const TPalavraPdf& P) { return P.Texto == Texto; });
}

// The receipt of one copy carries every value of the record, its line and the company, and the press's stamp.
TEST_F(ValesFrete, ReciboDeUmaVia) {
    CteDaAna(linhaCalcados_);
    EXPECT_EQ(vales_->windowTitle(), "Vales");
    const std::string texto = TextoPdf(Imprimir(vales_->btnMaiorUmaVia, "vale-maior-1-via"));
    for (const char* esperado : {"RECIBO",
                                 "N° 45",
                                 "ANA LIMA",
                                 "Mil reais",
                                 "3199990000",
                                 "ENTREGAR PELA MANHA",
                                 "CALCADOS BETA",
                                 "SAO PAULO",
                                 "SP",
                                 "9876",
                                 "3",
                                 "CAIXA",
                                 "ALFA TRANSPORTES",
                                 "3132221111",
                                 "RUA DAS FLORES, 100 - FLORESTA",
                                 "BELO HORIZONTE MG, 10/03/2023 - 14:05:00",
                                 "Para maior clareza firmamos o presente.",
                                 "Recebi(emos) de",
                                 "A importancia de",
                                 "Observacao",
                                 "Ass:"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    // Here whole items are compared exactly, with the two blanks in "valor  pago" and the row of
    // dots; the checks above only look for a part of the extracted text.
    const std::vector<std::string> textos = TextosPreparados();
    EXPECT_NE(
        std::find(textos.begin(), textos.end(), "Em caso de perda ou extravio o valor  pago sera o da Nota Fiscal"),
        textos.end());
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Recebi(emos) de.........:"), textos.end());
}

// Each voucher: its title word, how many copies in how many columns and rows, how far apart (mm), and in how many
// copies the client, the stamp and the company print.
TEST_F(ValesFrete, OsCincoVales) {
    CteDaAna(linhaCalcados_);
    struct Caso {
        // A member pointer lets the table name the button, which is then looked up in the
        // fixture's window.
        QPushButton* Tfrmvales::*Botao;
        const char* Nome;
        const char* Titulo;
        size_t Copias, Colunas, Linhas;
        double PassoX, PassoY;
        size_t Cliente, Carimbo;
    } casos[] = {
        {&Tfrmvales::btnMiniBranco, "vale-mini-branco", "Comprovante", 6, 2, 3, 104, 97, 0, 0},
        {&Tfrmvales::btnMiniNormal, "vale-mini", "Comprovante", 2, 2, 1, 104, 0, 2, 0},
        {&Tfrmvales::btnMaiorBranco, "vale-maior-branco", "RECIBO", 2, 1, 2, 0, 148, 0, 0},
        {&Tfrmvales::btnMaiorDuasVias, "vale-maior-2-vias", "RECIBO", 2, 1, 2, 0, 148, 2, 2},
        {&Tfrmvales::btnMaiorUmaVia, "vale-maior-1-via", "RECIBO", 1, 1, 1, 0, 0, 1, 1},
    };
    // PDF coordinates are in points, 72 to the inch of 25.4 mm: a step of 104 mm is about 294.8
    // points and one of 148 mm about 419.5.
    constexpr double PontosPorMM = 72 / 25.4;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string pdf = Imprimir(vales_->*c.Botao, c.Nome);
        EXPECT_NE(CampoInfoPdf(pdf, "Page size").find("(A4)"), std::string::npos) << CampoInfoPdf(pdf, "Page size");
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        // Rounded to whole points, titles in one column share an x and titles in one row share a
        // y, so the set sizes are the numbers of columns and rows: six mini vouchers give 2 and 3.
        std::set<int> xs, ys;
        std::vector<TPalavraPdf> titulos;
        for (const TPalavraPdf& p : palavras)
            if (p.Texto == c.Titulo) {
                titulos.push_back(p);
                xs.insert(static_cast<int>(std::lround(p.xMin)));
                ys.insert(static_cast<int>(std::lround(p.yMin)));
            }
        EXPECT_EQ(titulos.size(), c.Copias);
        EXPECT_EQ(xs.size(), c.Colunas);
        EXPECT_EQ(ys.size(), c.Linhas);
        // With two columns the span from first to last is the step itself. The tolerance covers
        // the rounding of both ends.
        if (xs.size() > 1) EXPECT_NEAR(*xs.rbegin() - *xs.begin(), c.PassoX * PontosPorMM, 1.5);
        // The span is divided by the number of gaps: three rows 97 mm apart span 194 mm, and half
        // of that is the step.
        if (ys.size() > 1) EXPECT_NEAR((*ys.rbegin() - *ys.begin()) / (ys.size() - 1.0), c.PassoY * PontosPorMM, 1.5);
        // "LIMA" and "45" stand for the client's data, which the blank vouchers leave out, while
        // the company's "ALFA" is expected on every copy.
        EXPECT_EQ(Contar(palavras, "LIMA"), c.Cliente);
        EXPECT_EQ(Contar(palavras, "14:05:00"), c.Carimbo);
        EXPECT_EQ(Contar(palavras, "45"), c.Cliente);
        EXPECT_EQ(Contar(palavras, "ALFA"), c.Copias);
        // Every copy inside the page's 1 mm margins.
        for (const TPalavraPdf& p : palavras) {
            // The sheet is 210 by 297 mm, hence the limits of 209 and 296; the left edge allows
            // half a point less than 1 mm, which is about 2.83 points.
            EXPECT_GE(p.xMin, PontosPorMM - 0.5) << p.Texto;
            EXPECT_LE(p.xMax, 209 * PontosPorMM) << p.Texto;
            EXPECT_LE(p.yMax, 296 * PontosPorMM) << p.Texto;
        }
    }
}

// Pressed again a minute later, the receipt of two copies carries the later time on both.
TEST_F(ValesFrete, DuasViasComOCarimboDaUltimaVez) {
    CteDaAna(linhaCalcados_);
    Imprimir(vales_->btnMaiorDuasVias, "vale-maior-2-vias-1405");
    agora_ = EncodeDateTime(2023, 3, 10, 14, 6, 0);
    // A second file name keeps the first print's PDF for comparison.
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(Imprimir(vales_->btnMaiorDuasVias, "vale-maior-2-vias-1406"));
    EXPECT_EQ(Contar(palavras, "14:06:00"), 2u);
    EXPECT_EQ(Contar(palavras, "14:05:00"), 0u);
}

// A CT-e without invoice lines: the line's values print empty, the record's and the company's still print.
TEST_F(ValesFrete, CteSemLinhas) {
    CteDaAna({});
    const std::string texto = TextoPdf(Imprimir(vales_->btnMaiorUmaVia, "vale-sem-linhas"));
    for (const char* esperado : {"N° 45", "ANA LIMA", "Mil reais", "ALFA TRANSPORTES", "10/03/2023 - 14:05:00"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    for (const char* ausente : {"CALCADOS", "9876", "CAIXA"})
        EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente << "\n" << texto;
    // The small voucher takes the same record without lines and must still print the client.
    const std::string mini = TextoPdf(Imprimir(vales_->btnMiniNormal, "vale-mini-sem-linhas"));
    EXPECT_NE(mini.find("ANA LIMA"), std::string::npos) << mini;
    // The buttons work while the window is hidden; it is shown only now, for the picture.
    vales_->show();
    GravarImagem(vales_, "Tfrmvales");
}

}  // namespace
