/*
 * Checks the update notice window: its text and box, what acknowledging it stores in the user
 * registry file, and how it copes when that file cannot be written. Each test opens the window
 * through the fixture and holds it by a QPointer, which turns null once the window is destroyed.
 */
#include <fstream>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/base/RegistroUsuario.h"
#include "app/registries/noticias.h"

namespace {

class Noticias : public ::testing::Test {
protected:
    // The notice as the main window opens it: freed when closed.
    QPointer<Tfrmnoticias> Abrir() {
        auto* aviso = new Tfrmnoticias(nullptr);
        aviso->setAttribute(Qt::WA_DeleteOnClose);
        aviso->show();
        return aviso;
    }
    static void Ciente(Tfrmnoticias* Aviso) {
        Aviso->findChild<QToolButton*>("SpeedButton1")->click();
        // With WA_DeleteOnClose, closing only posts the deletion. No event loop runs here, so
        // without this flush the caller's QPointer would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TAplicacaoJanelas aplicacao_;
    TPrompterRoteiro prompter_;
    TEstacaoTeste estacao_;
};

TEST_F(Noticias, TheNoticeShowsItsLinesInItsSmallBorderlessBox) {
    QPointer<Tfrmnoticias> aviso = Abrir();
    EXPECT_EQ(aviso->size(), QSize(306, 205));
    EXPECT_TRUE(aviso->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(aviso->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(aviso->Memo1->toPlainText(),
              "Noticias:\nSeu programa acaba de ser \nAtualizado com sucesso.\n"
              "Clique em estou ciente para \nfechar.");
    EXPECT_EQ(aviso->findChild<QToolButton*>("SpeedButton1")->text(), "Estou Ciente");
    GravarImagem(aviso, "noticias");
    aviso->close();
}

TEST_F(Noticias, AcknowledgingStoresNaoAndFreesTheWindow) {
    // First NOVAATU goes from SIM to NAO; then the registry file is removed beforehand, so the
    // value has to be created.
    for (bool existia : {true, false}) {
        SCOPED_TRACE(existia);
        if (existia)
            GravarRegistro(ChaveRegistroTalvi, "NOVAATU", "SIM");
        else
            std::remove(CaminhoRegistroUsuario().c_str());
        QPointer<Tfrmnoticias> aviso = Abrir();
        Ciente(aviso);
        EXPECT_TRUE(aviso.isNull());
        EXPECT_EQ(LerRegistro(ChaveRegistroTalvi, "NOVAATU"), "NAO");
    }
}

TEST_F(Noticias, AFileThatCannotBeWrittenIsPassedOverSilently) {
    const std::string arquivo = estacao_.Base() + "/arquivo";
    std::ofstream(arquivo) << "x";
    // The parent of this directory is a regular file, so nothing can be created beneath it.
    setenv("TALVI_DIR", (arquivo + "/TALVI").c_str(), 1);
    QPointer<Tfrmnoticias> aviso = Abrir();
    Ciente(aviso);
    EXPECT_TRUE(aviso.isNull());
    // No prompt was recorded: the failed write neither warns the user nor keeps the window open.
    EXPECT_TRUE(prompter_.Registro.empty());
}

}  // namespace
