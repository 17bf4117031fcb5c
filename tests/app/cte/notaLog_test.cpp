/*
 * Checks the user log of the CT-e window by calling it and reading back the raw bytes of the log
 * file. A test first writes the station's settings or fixes the clock, then calls the window,
 * since the settings in force when a line is logged pick the folder. The last test goes through
 * the history button and compares the panel with what was logged. The clock is shared beyond one
 * test, so the fixture restores it.
 */
#include <filesystem>

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace {

class AcaoLog : public ::testing::Test {
protected:
    AcaoLog() : janela_(modulo_) {}
    ~AcaoLog() override { DefinirRelogio({}); }
    void Transferencia(const std::string& Chave, const std::string& Pasta) {
        TIniEstacao nota(TArquivoEstacao::Nota);
        nota.Gravar(chave::Transferirxml, Chave);
        nota.Gravar(chave::CAMINHOTRANSFXML, Pasta);
    }
    std::string LogPrograma() const { return estacao_.Programa() + "/Numnf.log"; }

    // Declaration order matters: members are built top down and destroyed bottom up, so the window
    // is created after the module it receives and is gone before it.
    TAplicacaoJanelas aplicacao_;
    TEstacaoTeste estacao_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    Tfrmmodule modulo_;
    Tfrmnota janela_;
};

// The call that creates the log writes its line too; lines are Windows-1252 with CR LF.
TEST_F(AcaoLog, PrimeiraLinhaFicaEmCodePage) {
    ASSERT_FALSE(std::filesystem::exists(LogPrograma()));
    janela_.Loglocal("Entrou no Programa User Ação");
    EXPECT_EQ(LerArquivoBytes(LogPrograma()), "Entrou no Programa User A\xE7\xE3o\r\n");
    janela_.Loglocal("Ação");
    // The first line takes 30 bytes: 24 up to the name, 4 for "Ação" at one byte a letter, and 2
    // for CR LF.
    EXPECT_EQ(LerArquivoBytes(LogPrograma()).substr(30), "\x41\xE7\xE3\x6F\r\n");
}

// The log goes to the transfer folder only for "SIM" exactly.
TEST_F(AcaoLog, PastaDeTransferencia) {
    const std::string transferencia = estacao_.Base() + "/transf";
    std::filesystem::create_directories(transferencia);
    struct Caso {
        const char* chave;
        std::string arquivo;
    };
    const Caso casos[] = {{"SIM", transferencia + "/Numnf.log"}, {"sim", LogPrograma()}, {"", LogPrograma()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        // Loglocal appends, so both files go before each case; a leftover line would break the
        // exact comparison below.
        std::filesystem::remove(transferencia + "/Numnf.log");
        std::filesystem::remove(LogPrograma());
        Transferencia(c.chave, transferencia + "/");
        janela_.Loglocal("CTE Gravado 12");
        EXPECT_EQ(janela_.ArquivoLog(), c.arquivo);
        EXPECT_EQ(LerArquivoBytes(c.arquivo), "CTE Gravado 12\r\n");
        EXPECT_EQ(janela_.transferirXml, c.chave);
    }
}

// Creating the log in a transfer folder that does not exist fails towards the caller.
TEST_F(AcaoLog, PastaDeTransferenciaAusenteFalha) {
    Transferencia("SIM", estacao_.Base() + "/nao-existe/");
    EXPECT_THROW(janela_.Loglocal("x"), EInOutError);
}

// The stamp starts with its own blank, puts the day before the month and pads to two digits:
// 14:05:09 on 1 October gives "01/10/2030 14:05:09".
TEST_F(AcaoLog, CarimboComUsuarioDataEHora) {
    DefinirRelogio([] { return EncodeDateTime(2030, 10, 1, 14, 5, 9); });
    janela_.usuario = "João";
    EXPECT_EQ("CTE Incluido 15" + janela_.CarimboUsuario(), "CTE Incluido 15 User João 01/10/2030 14:05:09");
}

// "Historico" lists the log with the newest line last; the second click hides it; a missing log keeps the memo.
TEST_F(AcaoLog, Historico) {
    janela_.show();
    janela_.Loglocal("Entrou no Programa User Ana");
    janela_.Loglocal("CTE Incluido 1 User Ana");
    janela_.Loglocal("Saiu do Programa  User Ana");
    EXPECT_TRUE(janela_.PanelHist->isHidden());
    janela_.btnHistorico->click();
    EXPECT_FALSE(janela_.PanelHist->isHidden());
    EXPECT_EQ(janela_.memohist->toPlainText().toStdString(),
              "Entrou no Programa User Ana\nCTE Incluido 1 User Ana\nSaiu do Programa  User Ana");
    janela_.btnHistorico->click();
    EXPECT_TRUE(janela_.PanelHist->isHidden());

    std::filesystem::remove(LogPrograma());
    janela_.btnHistorico->click();
    EXPECT_FALSE(janela_.PanelHist->isHidden());
    // Three blocks are the lines from the first click; an emptied memo would still count one.
    EXPECT_EQ(janela_.memohist->document()->blockCount(), 3);
}

}  // namespace
