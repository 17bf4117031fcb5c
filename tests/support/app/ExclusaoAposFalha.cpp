/*
 * Puts a window's delete through each uncertain commit and compares window and server after the
 * failure and after a second click. Each round prepares the rows, moves the connection onto a
 * relay that loses the commit, clicks, lets the server answer again and clicks once more.
 */
#include "app/ExclusaoAposFalha.h"

#include <QTest>

#include <gtest/gtest.h>

#include "RetransmissorBanco.h"
#include "app/CliqueMouse.h"
#include "app/PrompterRoteiro.h"
#include "platform/db/DataSet.h"

void ExcluirAposFalhaDoEnlace(TPrompterRoteiro& Prompter, const std::function<TConexaoBanco&()>& Conexao,
                              const TExclusaoJanela& E) {
    constexpr int Recusa = 2;  // seconds the server refuses new sessions after the loss
    for (const TCommitPerdido& c : CommitsIncertos(Recusa)) {
        SCOPED_TRACE(E.Descricao + ", " + c.Descricao);
        E.Preparar();
        TConexaoBanco& conexao = Conexao();
        const TParametrosConexao direta = conexao.Parametros();
        ASSERT_EQ(E.Mostrado(), E.Alvo);
        const std::string antes = E.Guardado();
        QWidget* botao = E.Botao();
        ASSERT_NE(botao, nullptr);
        const TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));

        if (!E.Confirmacao.empty()) Prompter.EsperarConfirmacao(E.Confirmacao, true);
        Prompter.EsperarErroIniciado("");
        if (E.AntesDoBotao) E.AntesDoBotao();
        ClicarComMouse(botao);
        ASSERT_FALSE(Prompter.Registro.empty());
        const std::string falha = Prompter.Registro.back();
        if (E.AcrescimoDoDataSet) {
            // While new sessions are refused the rows cannot be read again, so the message
            // expected is the other one.
            EXPECT_NE(falha.find(c.Falha.RecusaSegundos ? TextoExclusaoNaoRelida : TextoExclusaoFeita),
                      std::string::npos)
                << falha;
        }
        EXPECT_EQ(E.Mostrado(), E.Alvo);
        EXPECT_EQ(E.Guardado(), c.Gravou ? E.Depois : antes);

        // Half a second beyond the refusal: 2 * 1000 + 500 = 2500 ms, with events still processed.
        if (c.Falha.RecusaSegundos) QTest::qWait(Recusa * 1000 + 500);
        if (!E.Confirmacao.empty()) Prompter.EsperarConfirmacao(E.Confirmacao, true);
        // Only a stored first delete makes the second click fail, as its row is already gone;
        // otherwise this click does the deleting.
        if (c.Gravou) Prompter.EsperarErroIniciado("");
        if (E.AntesDoBotao) E.AntesDoBotao();
        ClicarComMouse(botao);
        if (c.Gravou) {
            EXPECT_NE(Prompter.Registro.back().find(E.Recusa), std::string::npos) << Prompter.Registro.back();
        }
        EXPECT_EQ(E.Guardado(), E.Depois);
        // The relay dies with this round, so the connection goes back to its direct parameters
        // first.
        Religar(conexao, direta);
    }
}
