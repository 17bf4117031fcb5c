#include "app/backoffice/JanelasRetaguarda.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include "EditorCteFixture.h"
#include "app/base/JanelasVizinhas.h"
#include "app/cte/nota.h"

namespace {

class Retaguarda : public EditorCte {
protected:
    Retaguarda() { RegistrarJanelasRetaguarda(); }
    ~Retaguarda() override { RegistrarJanela("TFRMSINTEGRA", {}); }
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

}  // namespace
