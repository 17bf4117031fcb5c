// The IMPORTAR CTE tab: its lists follow the current company's CT-e folder, its buttons and grids are in place,
// and a picture of it after a batch import is kept under build/artefacts/app.
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "ImportacaoCTeFixture.h"
#include "app/base/ListasArquivos.h"
#include "fiscal/cte/pcteCTe.h"
#include "platform/rtl/Arquivos.h"

namespace {

// Drives the window as a user would, by switching tabs and clicking buttons, then compares what
// the widgets show with CT-e files written beforehand. Each test writes its files first and then
// shows the tab through MostrarPelaAba, so the lists are checked against a folder that is already
// filled. The grid test goes on to run the batch and reads the results through the grids' models,
// not from the tables.
class AbaImportarCte : public ImportacaoCTeTeste {
protected:
    // Goes to tab 0 first because QTabWidget signals a change only when the index differs: with
    // tab 3 already current, selecting it again would trigger nothing.
    void MostrarPelaAba() {
        J().PageControl->setCurrentIndex(0);
        J().PageControl->setCurrentIndex(3);
        QApplication::processEvents();
    }
};

TEST_F(AbaImportarCte, ListasNaPastaDaEmpresa) {
    // Written in reverse order and with mixed-case extensions: the list must come out sorted by
    // name, accept "001-CTE.XML" and leave out "outro.xml".
    GravarCTe("002-cte.xml", 2);
    GravarCTe("001-CTE.XML", 1);
    GravarArquivoAtomico(PastaCTe() + "outro.xml", "<x/>");
    std::filesystem::create_directories(PastaCTe() + "EVENTOS");
    // Points the folder list elsewhere, so that finding PastaCTe() afterwards proves that showing
    // the tab moved it back.
    J().DirectoryListBox1->DefinirPasta(estacao_.Instalacao());
    MostrarPelaAba();
    EXPECT_EQ(J().PageControl->tabText(3), "IMPORTAR CTE");
    EXPECT_EQ(J().DirectoryListBox1->Pasta(), PastaCTe());
    EXPECT_EQ(J().FileListBox1->Itens(), (std::vector<std::string>{"001-CTE.XML", "002-cte.xml"}));
    EXPECT_EQ(J().findChild<QLabel*>("lblPastaCte")->text().toStdString(), PastaCTe());
    std::vector<std::string> pastas;
    for (int i = 0; i < J().DirectoryListBox1->count(); ++i)
        pastas.push_back(J().DirectoryListBox1->item(i)->text().toStdString());
    EXPECT_EQ(pastas, (std::vector<std::string>{"..", "EVENTOS"}));

    EXPECT_EQ(J().BitBtn42->text(), "Carregar CT-eletronico");
    EXPECT_TRUE(J().paginaCtes->isAncestorOf(J().BitBtn42));
    std::vector<std::string> botoes;
    for (QPushButton* b :
         {J().BitBtn64, J().BitBtn67, J().BitBtn51, J().BitBtn54, J().BitBtn13, J().BitBtn59, J().BitBtn57})
        botoes.push_back(b->text().toStdString());
    EXPECT_EQ(botoes, (std::vector<std::string>{"Carregar CTE em lote", "Carregar sem consulta", "Carregar um CTE",
                                                "Recarregar as chaves", "Nfs por CTE",
                                                "Corrigir dat dos itens em branco", "Apagar todos os CTE"}));
}

// The grids show the records with their columns and the current record's lines; the picture is looked at.
TEST_F(AbaImportarCte, GradesEImagemDepoisDoLote) {
    // Files 001 to 003 carry CT-e 201 to 203, each with its own sender, so a grid row can be
    // traced to its file.
    for (int i = 1; i <= 3; ++i)
        GravarCTe("00" + std::to_string(i) + "-cte.xml", 200 + i,
                  [i](cte::TCTe& c) { c.rem.xNome = "Remetente Ação " + std::to_string(i); });
    MostrarPelaAba();
    J().BitBtn64->click();
    QApplication::processEvents();

    QAbstractItemModel* registros = J().DBGrid2->model();
    ASSERT_NE(registros, nullptr);
    std::vector<std::string> titulos;
    for (int c = 0; c < registros->columnCount(); ++c)
        titulos.push_back(registros->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(titulos, (std::vector<std::string>{"NotaFiscal", "Entrada", "Saida", "NaturezaOp", "Cfop", "RazaoSocial",
                                                 "Cnpj/Cpf"}));
    ASSERT_EQ(registros->rowCount(), 3);
    // Row 2 is the third file, CT-e 203, and column 5 is "RazaoSocial".
    EXPECT_EQ(registros->index(2, 5).data().toString().toStdString(), "Remetente Ação 3");

    QAbstractItemModel* linhas = J().DBGrid3->model();
    ASSERT_NE(linhas, nullptr);
    // The vector is reused; without clearing it, the first grid's seven titles would precede
    // these.
    titulos.clear();
    for (int c = 0; c < linhas->columnCount(); ++c)
        titulos.push_back(linhas->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(titulos, (std::vector<std::string>{"CodBarra", "Descprod", "Qte", "Unid", "ValorUnit", "ValorTotal",
                                                 "Preco", "Precovenda"}));
    EXPECT_EQ(linhas->rowCount(), 1);
    EXPECT_EQ(linhas->index(0, 1).data().toString().toStdString(), "Destinatário da Silva");

    // A record chosen in the grid becomes the current one, its lines below.
    Inserir("itensnota", {{"NumNota", "201"}, {"CodBarra", "Outra"}});
    // The extra line was inserted straight into the table, so the open dataset has to read it
    // again.
    Itens().Refresh();
    // Row 0 is CT-e 201, which now has two lines: the batch's and "Outra".
    J().DBGrid2->setCurrentIndex(registros->index(0, 0));
    EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "201");
    EXPECT_EQ(linhas->rowCount(), 2);

    // Loads the saved picture back from disk; an unreadable file gives a null QImage of size 0x0,
    // which fails the size check.
    const QImage imagem(QString::fromStdString(GravarImagem(&J(), "aba-importar-cte-lote")));
    EXPECT_EQ(imagem.size(), J().size());
}

}  // namespace
