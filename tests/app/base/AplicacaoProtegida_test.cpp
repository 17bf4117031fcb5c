#include "app/base/AplicacaoProtegida.h"

#include <sys/stat.h>

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include "RelogioFixo.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

struct TErroProprio {};

class GuardaDeEventos : public ::testing::Test {
protected:
    TAplicacaoJanelas aplicacao_;
    TEstacaoTeste estacao_;
    RelogioFixo relogio_{EncodeDate(2030, 10, 1) + EncodeTime(14, 5, 9, 0)};
    TPrompterRoteiro prompter_;
};

// Whatever a handler lets escape, in a click or in a queued call, the guard logs and shows in its own words; a
// called-off step ends silently; the window stays and answers the next click.
TEST_F(GuardaDeEventos, FalhaDoManipuladorVaiParaACaixaEOLog) {
    EXPECT_NE(dynamic_cast<TAplicacaoProtegida*>(QCoreApplication::instance()), nullptr);
    QWidget janela;
    janela.setObjectName("TFRMteste");
    auto* botao = new QPushButton("Ação", &janela);
    janela.show();

    const struct {
        const char* Caso;
        std::function<void()> Passo;
        const char* Mostrado;  // null: nothing shown nor logged
        const char* Registrado;
    } Casos[] = {
        {"falha do sistema", [] { throw EROZuException("CEP deve ser informado"); }, "CEP deve ser informado",
         "CEP deve ser informado"},
        {"cancelado", [] { throw EAbort(); }, nullptr, nullptr},
        {"desconhecida", [] { throw TErroProprio(); }, "Falha inesperada: a operação foi interrompida.",
         "Falha inesperada: a operação foi interrompida."},
        // A text with a line break stays one entry: it cannot write a line that reads as another failure.
        {"duas linhas", [] { throw EROZuException("Falhou\r\n01/10/2030 14:05:09 TFRMoutra: forjada"); },
         "Falhou\r\n01/10/2030 14:05:09 TFRMoutra: forjada", "Falhou\\r\\n01/10/2030 14:05:09 TFRMoutra: forjada"},
    };
    std::vector<std::string> registro;
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Caso);
        for (const bool clique : {true, false}) {
            int chamadas = 0;
            const auto passo = [&] {
                ++chamadas;
                Caso.Passo();
            };
            if (Caso.Mostrado) {
                prompter_.EsperarErro(Caso.Mostrado);
                registro.push_back("01/10/2030 14:05:09 TFRMteste: " + std::string(Caso.Registrado));
            }
            if (clique) {
                const auto ligacao = QObject::connect(botao, &QPushButton::clicked, passo);
                ClicarComMouse(botao);
                QObject::disconnect(ligacao);
            } else {
                QMetaObject::invokeMethod(botao, passo, Qt::QueuedConnection);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(chamadas, 1);
            EXPECT_TRUE(janela.isVisible());
            EXPECT_FALSE(botao->isDown());
        }
    }
    EXPECT_EQ(LerArquivoBytes(ArquivoFalhasJanelas()), [&] {
        std::string s;
        for (const std::string& l : registro) s += l + "\r\n";
        return s;
    }());
    struct stat info {};
    ASSERT_EQ(::stat(ArquivoFalhasJanelas().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
