#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/PrompterRoteiro.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The fake answers from its script and records every dialog in order.
TEST(PrompterRoteiro, RespondeERegistra) {
    TPrompterRoteiro roteiro;
    roteiro.EsperarConfirmacao("Excluir?", true);
    roteiro.EsperarPergunta("Criar Usuario", "Nome", "", "Ação");
    roteiro.EsperarPergunta("T", "R", "inicial", std::nullopt);
    roteiro.EsperarArquivo("Abrir XML", "/tmp/a.xml");
    roteiro.EsperarErro("falhou");
    EXPECT_TRUE(Prompter().Confirmar("Excluir?"));
    EXPECT_EQ(Prompter().PerguntarTexto("Criar Usuario", "Nome", ""), "Ação");
    EXPECT_EQ(Prompter().PerguntarOuManter("T", "R", "inicial"), "inicial");
    EXPECT_EQ(Prompter().AbrirArquivo("Abrir XML", "/tmp", "XML|*.xml", "xml"), "/tmp/a.xml");
    Prompter().Erro("falhou");
    EXPECT_EQ(roteiro.Registro,
              (std::vector<std::string>{"confirmacao: Excluir?", "pergunta: Criar Usuario | Nome | ",
                                        "pergunta: T | R | inicial", "arquivo: Abrir XML | /tmp | XML|*.xml | xml",
                                        "erro: falhou"}));
}

// A dialog nobody expected, one of another text, and one expected but never shown are failures.
TEST(PrompterRoteiro, FalhaNoQueNaoEsperava) {
    EXPECT_NONFATAL_FAILURE(
        {
            TPrompterRoteiro roteiro;
            Prompter().Mensagem("inesperada");
        },
        "unexpected dialog: mensagem: inesperada");
    EXPECT_NONFATAL_FAILURE(
        {
            TPrompterRoteiro roteiro;
            roteiro.EsperarConfirmacao("Sair?", true);
            EXPECT_FALSE(Prompter().Confirmar("Apagar?"));
        },
        "expected:     confirmacao: Sair?");
    EXPECT_NONFATAL_FAILURE(
        {
            TPrompterRoteiro roteiro;
            roteiro.EsperarMensagem("nunca");
        },
        "never shown: mensagem: nunca");
}

// A window's handler: its failure goes to the error box, a step called off ends it without one, and the handler
// runs to its end otherwise.
TEST(ExecutarMostrandoErro, FalhaNaCaixaDeErro) {
    TPrompterRoteiro roteiro;
    roteiro.EsperarErro("A tabela não abriu.");
    ExecutarMostrandoErro([] { throw EROZuException("A tabela não abriu."); });
    ExecutarMostrandoErro([] { throw EAbort(); });
    bool feito = false;
    ExecutarMostrandoErro([&] { feito = true; });
    EXPECT_TRUE(feito);
    EXPECT_EQ(roteiro.Registro, std::vector<std::string>{"erro: A tabela não abriu."});
}

}  // namespace
