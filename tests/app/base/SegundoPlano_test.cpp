/*
 * Runs ExecutarEmSegundoPlano twice, once with a task that ends well and once with one that
 * throws. The task receives a callable and sends step texts through it, and the second callback
 * receives them. Both tests compare the collected locals only after the call returns, so they rely
 * on it blocking until the task and its steps are done.
 */
#include "app/base/SegundoPlano.h"

#include <thread>

#include <QApplication>
#include <QProgressDialog>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The task runs on another thread; its steps reach the main thread in order while the progress window shows.
TEST(SegundoPlano, TarefaForaDaLinhaPrincipalComProgresso) {
    GarantirAplicacaoJanelas();
    const std::thread::id principal = std::this_thread::get_id();
    std::thread::id daTarefa;
    std::vector<std::string> passos;
    std::vector<std::string> rotulos;
    ExecutarEmSegundoPlano(
        nullptr, "Cópia",
        [&](const TPassoSegundoPlano& Passo) {
            // Written on the task's thread without a lock; the main thread reads it only after the
            // call has returned.
            daTarefa = std::this_thread::get_id();
            for (const char* p : {"Copiando arquivos xml", "Fazendo backup", "Ação concluída"}) Passo(p);
        },
        [&](const std::string& Passo) {
            EXPECT_EQ(std::this_thread::get_id(), principal);
            auto* janela = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            // A failure here leaves only this callback, not the test; the step then goes
            // unrecorded and the comparison of passos fails too.
            ASSERT_NE(janela, nullptr);
            EXPECT_EQ(janela->objectName(), "progressoSegundoPlano");
            EXPECT_EQ(janela->windowTitle(), "Cópia");
            // Read inside the callback, so rotulos equals passos only if the label already shows a
            // step when that step is delivered.
            rotulos.push_back(janela->labelText().toStdString());
            passos.push_back(Passo);
        });
    EXPECT_NE(daTarefa, principal);
    EXPECT_EQ(passos, (std::vector<std::string>{"Copiando arquivos xml", "Fazendo backup", "Ação concluída"}));
    EXPECT_EQ(rotulos, passos);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The task's failure comes back to the caller as it was raised, after the steps sent before it.
TEST(SegundoPlano, FalhaDaTarefaChegaAoChamador) {
    GarantirAplicacaoJanelas();
    std::vector<std::string> passos;
    try {
        ExecutarEmSegundoPlano(
            nullptr, "Cópia",
            [](const TPassoSegundoPlano& Passo) {
                Passo("antes");
                throw EInOutError("Não foi possível criar a pasta \"/x\"");
            },
            [&](const std::string& Passo) { passos.push_back(Passo); });
        ADD_FAILURE() << "sem erro";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Não foi possível criar a pasta \"/x\"");
    }
    EXPECT_EQ(passos, std::vector<std::string>{"antes"});
}

}  // namespace
