#include "app/backoffice/JanelasRetaguarda.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "EditorCteFixture.h"
#include "app/base/JanelasVizinhas.h"
#include "app/cte/nota.h"

namespace {

class Retaguarda : public EditorCte {
protected:
    Retaguarda() { RegistrarJanelasRetaguarda(); }
    ~Retaguarda() override {
        for (const char* classe : {"TFRMSINTEGRA", "Tfrmlanca1", "TFRMLOCLANCA", "TfrmlocFORN", "Tfrmdupli",
                                   "TFRMBAIXA", "TFRMALTERAVALOR", "TFRMDATA", "TFRMCANCELAMENTO"})
            RegistrarJanela(classe, {});
    }
};

// The program made after the registration opens the real SINTEGRA window, a new one per click, freed on close.
TEST_F(Retaguarda, GerarSintegraAbreAJanela) {
    Abrir();
    QPointer<QWidget> sintegra = J().Lancar("GERAR SINTEGRA");
    ASSERT_FALSE(sintegra.isNull());
    EXPECT_EQ(sintegra->objectName(), "TFRMSINTEGRA");
    EXPECT_EQ(sintegra->windowTitle(), "FRMSINTEGRA CTE v 1.6");
    EXPECT_EQ(sintegra->findChild<QLabel*>("lblIndisponivel"), nullptr);
    EXPECT_TRUE(sintegra->isVisible());
    QPointer<QWidget> outra = J().Lancar("GERAR SINTEGRA");
    EXPECT_NE(outra.data(), sintegra.data());
    sintegra->close();
    outra->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sintegra.isNull());
    EXPECT_TRUE(outra.isNull());
}

// "CONTROLE FINANCEIRO" shows the entry window made at start-up; its buttons show the start-up windows of the
// settlement, modally.
TEST_F(Retaguarda, ControleFinanceiroMostraAJanelaDeLancamentos) {
    Abrir();
    QWidget* financeiro = J().Lancar("CONTROLE FINANCEIRO");
    ASSERT_NE(financeiro, nullptr);
    EXPECT_EQ(financeiro->objectName(), "Tfrmlanca1");
    EXPECT_EQ(financeiro->findChild<QLabel*>("lblIndisponivel"), nullptr);
    EXPECT_TRUE(financeiro->isVisible());
    EXPECT_EQ(financeiro, J().Janela("Tfrmlanca1"));
    for (const char* classe : {"TFRMLOCLANCA", "TfrmlocFORN"}) {
        ASSERT_NE(J().Janela(classe), nullptr) << classe;
        EXPECT_EQ(J().Janela(classe)->findChild<QLabel*>("lblIndisponivel"), nullptr) << classe;
    }
    QWidget* baixa = nullptr;
    NoDialogo([&](QWidget* Dialogo) {
        baixa = Dialogo;
        EXPECT_TRUE(Dialogo->isModal());
        Dialogo->close();
    });
    financeiro->findChild<QPushButton*>("btnBaixar")->click();
    EXPECT_EQ(baixa, J().Janela("TFRMBAIXA"));
    // The party pick's "Cadastrar Clientes" opens the client registry as its launch button does.
    J().Janela("TfrmlocFORN")->findChild<QPushButton*>("btnCadastrar")->click();
    ASSERT_NE(J().Janela("TFRMclientes"), nullptr);
    EXPECT_TRUE(J().Janela("TFRMclientes")->isVisible());
    J().Janela("TFRMclientes")->close();
    financeiro->close();
    EXPECT_FALSE(financeiro->isVisible());
    EXPECT_EQ(J().Janela("Tfrmlanca1"), financeiro);
}

// Made for the main window, the instalment window is what leaving "Forma de Pagamento" on "A PRAZO" shows; the
// settlement windows are the entry window's start-up ones.
TEST_F(Retaguarda, DuplicatasEBaixasSaoAsJanelasIniciadas) {
    Abrir();
    QWidget* dupli = J().Janela("Tfrmdupli");
    ASSERT_NE(dupli, nullptr);
    EXPECT_EQ(dupli->findChild<QLabel*>("lblIndisponivel"), nullptr);
    EXPECT_FALSE(dupli->isVisible());
    J().DBComboBox1->setCurrentIndex(1);
    J().DBComboBox1->activated(1);
    SairDoControle(J().DBComboBox1);
    EXPECT_TRUE(dupli->isVisible());
    dupli->hide();
    for (const char* classe : {"TFRMBAIXA", "TFRMALTERAVALOR", "TFRMDATA", "TFRMCANCELAMENTO"}) {
        ASSERT_NE(J().Janela(classe), nullptr) << classe;
        EXPECT_EQ(J().Janela(classe)->findChild<QLabel*>("lblIndisponivel"), nullptr) << classe;
    }
}

}  // namespace
