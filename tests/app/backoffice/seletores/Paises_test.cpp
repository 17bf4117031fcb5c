/*
 * Tests the country list, the picker window and the import-declaration window. The list and the
 * parsing of its lines are checked as plain values; the windows run on the fixture's main window
 * J(), whose codpaisext and paisext receive the pick. Abrir opens the picker and DuploClique picks
 * a line in it with a real mouse event. The picker goes away by deferred deletion, so the tests
 * hold it in a QPointer and flush those events before looking.
 */
#include "app/backoffice/seletores/Paises.h"

#include <optional>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/backoffice/seletores/NOTAIMPORTACAO.h"
#include "app/backoffice/seletores/paisexportacao.h"

namespace {

// A double click on the line of the list that begins with Inicio.
void DuploClique(TListaPaises* Lista, const std::string& Inicio) {
    // The search takes the first match anywhere in the text. Without a match the cursor is null
    // and its block invalid; the ASSERT then leaves only this helper, and the calling test goes
    // on.
    const QTextBlock bloco = Lista->document()->find(QString::fromStdString(Inicio)).block();
    ASSERT_TRUE(bloco.isValid()) << Inicio;
    QTextCursor cursor(bloco);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    Lista->setTextCursor(cursor);
    // cursorRect is in viewport coordinates, so a line further down has to be scrolled into view
    // before its point is taken.
    Lista->ensureCursorVisible();
    const QPointF ponto = Lista->cursorRect().center();
    QMouseEvent evento(QEvent::MouseButtonDblClick, ponto, Lista->viewport()->mapToGlobal(ponto), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    // sendEvent runs the handlers before it returns, so the caller can check the result at once.
    QApplication::sendEvent(Lista->viewport(), &evento);
}

// The fixed list: 241 countries by code, each line the code, a blank and the name padded to 56 characters.
TEST(Paises, ListaFixa) {
    const auto linhas = LinhasPaises();
    ASSERT_EQ(linhas.size(), 241u);
    // The 17 is the length of "00132 AFEGANISTAO" (5 + 1 + 11), which leaves 39 blanks.
    EXPECT_EQ(linhas.front(), "00132 AFEGANISTAO" + std::string(56 - 17, ' '));
    // The codes have equal width, so text order is numeric order; the strict comparison also rules
    // out a repeated code.
    for (size_t i = 1; i < linhas.size(); ++i) EXPECT_LT(linhas[i - 1].substr(0, 5), linhas[i].substr(0, 5));
    for (const std::string& l : linhas) EXPECT_EQ(l.size(), LarguraLinhaPais) << l;
    const struct {
        const char* Linha;
        const char* Codigo;
        const char* Nome;
    } casos[] = {
        {"01058 BRASIL", "01058", "BRASIL"},
        {"01504 GUERNSEY, ILHA DO CANAL (INCLUI ALDERNEY E SARK)      ", "01504",
         "GUERNSEY, ILHA DO CANAL (INCLUI ALDERNEY E SARK)"},
        {"08907 ZAMBIA                                                        ", "08907", "ZAMBIA"},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        const TPais pais = PaisDaLinha(c.Linha);
        EXPECT_EQ(pais.Codigo, c.Codigo) << c.Linha;
        EXPECT_EQ(pais.Nome, c.Nome) << c.Linha;
    }
}

class SeletorPais : public RegistroCTe {
protected:
    // The picker as the editor's country role opens it.
    Tfrmpaisexportacao* Abrir() {
        TSeletorPaisRetaguarda().Mostrar(J().EdicaoCte());
        auto* janela = J().findChild<Tfrmpaisexportacao*>("Tfrmpaisexportacao");
        // ASSERT cannot be used in a function that returns a value; the null goes back to the
        // caller.
        EXPECT_NE(janela, nullptr);
        return janela;
    }
};

// A double click picks the line's code and name, says what is left to do and frees the window; "Fechar" changes
// nothing.
TEST_F(SeletorPais, DuploCliquePegaOPais) {
    const struct {
        const char* Linha;
        const char* Codigo;
        const char* Nome;
    } casos[] = {{"01058 BRASIL", "01058", "BRASIL"}, {"08907 ZAMBIA", "08907", "ZAMBIA"}};
    for (const auto& c : casos) {
        QPointer<Tfrmpaisexportacao> janela = Abrir();
        ASSERT_TRUE(janela);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_FALSE(janela->isModal());
        prompter_.EsperarMensagem("COMPLETE O RESTANTE DOS DADOS MANUALMENTE.");
        DuploClique(janela->Memo1, c.Linha);
        EXPECT_EQ(J().codpaisext, c.Codigo);
        EXPECT_EQ(J().paisext, c.Nome);
        // Without this flush the old window would still be a child of J() when the next Abrir
        // looks one up by name.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull());
    }
    QPointer<Tfrmpaisexportacao> janela = Abrir();
    janela->btnFechar->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    // Still the loop's last pick.
    EXPECT_EQ(J().codpaisext, "08907");
    EXPECT_EQ(J().paisext, "ZAMBIA");
}

// The import-declaration boxes write into the current record; "CONFIRMAR" hides the window.
TEST_F(SeletorPais, NotaDeImportacaoEditaORegistro) {
    NovoRegistro("800", {}, {});
    QPointer<TFRMNOTAIMPORTACAO> janela = new TFRMNOTAIMPORTACAO(modulo_, &J());
    janela->show();
    Digitar(janela->findChild<QLineEdit*>("DBEditCODPAIS"), "01058");
    Digitar(janela->findChild<QLineEdit*>("DBEditLOCALDESEMB"), "PORTO DE SANTOS");
    EXPECT_EQ(Nota().FieldByName("CODPAIS").AsString(), "01058");
    EXPECT_EQ(Nota().FieldByName("LOCALDESEMB").AsString(), "PORTO DE SANTOS");
    janela->btnConfirmar->click();
    EXPECT_FALSE(janela->isVisible());
    // Confirming only hides this window, so the test deletes it itself.
    delete janela.data();
}

}  // namespace
