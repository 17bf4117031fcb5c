/*
 * Tests the calculator window by key names passed to Pressionar, by key events sent to the window,
 * and by its title, buttons and hints. For the table of sums, the expected dialogs and beeps are
 * queued on a scripted prompter before the keys are pressed; the display and the prompter's record
 * are compared afterwards. Windows that are closed free themselves through a deferred deletion,
 * which the tests run by hand because no event loop is turning; a QPointer that becomes null
 * proves it.
 */
#include "app/backoffice/comum/FCalculadora.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"

namespace {

class Calculadora : public ::testing::Test {
protected:
    // Presses the keys on a new calculator, expecting the dialogs and beeps given (record lines of the prompter).
    std::string Calcular(const std::vector<const char*>& Teclas, const std::vector<std::string>& Dialogos) {
        // The prefix chooses the call and is cut off: 10 characters for "mensagem: ", 6 for "erro:
        // ". Whatever is neither a beep nor a message is taken as an error, so a new kind of line
        // needs its own branch.
        for (const std::string& d : Dialogos) {
            if (d == "bipe")
                prompter_.EsperarBipe();
            else if (d.rfind("mensagem: ", 0) == 0)
                prompter_.EsperarMensagem(d.substr(10));
            else
                prompter_.EsperarErro(d.substr(6));
        }
        // One prompter serves the whole table of cases, so the record is emptied for the caller to
        // compare this run alone.
        prompter_.Registro.clear();
        // A new window for each call, so no accumulator or pending operation passes from one case
        // to the next.
        Tfrmcalculadora calculadora(nullptr);
        for (const char* t : Teclas) calculadora.Pressionar(QString::fromUtf8(t));
        return calculadora.Visor().toStdString();
    }

    static void Digitar(QWidget* Janela, Qt::Key Tecla, const QString& Texto) {
        // The event can live on the stack: sendEvent delivers it before returning and does not
        // take ownership.
        QKeyEvent evento(QEvent::KeyPress, Tecla, Qt::NoModifier, Texto);
        QApplication::sendEvent(Janela, &evento);
    }

    // Members are built in order of declaration, so this exists before the prompter and outlives
    // it.
    TAplicacaoJanelas aplicacao_;
    TPrompterRoteiro prompter_;
};

TEST_F(Calculadora, TeclasVisorEBipes) {
    const std::string invalida = "erro: Operação de ponto flutuante inválida.";
    const struct {
        std::vector<const char*> teclas;
        // The display after the last key, with a comma for decimals. In 200 + 10 % it is 20, ten
        // per cent of the first number, without "=" being pressed.
        const char* visor;
        // In the order they must occur. The whole record is compared, so an extra beep fails the
        // case as much as a missing one.
        std::vector<std::string> dialogos;
    } casos[] = {
        // A second operator in a row only replaces the pending one.
        {{"7", "+", "+", "3", "="}, "10", {}},
        // CE clears the pending operation, which then adds to the accumulator.
        {{"5", "*", "3", "CE", "2", "="}, "7", {}},
        {{"9", "V"}, "3", {}},
        {{"9", "V", "+", "4", "="}, "7", {}},
        {{"1", "0", "/", "4", "="}, "2,5", {}},
        {{"2", "0", "0", "+", "1", "0", "%"}, "20", {}},
        {{"1", "0", "0", "0", "0", "0", "0", "*", "3", "="}, "3000000", {}},
        {{"1", "/", "3", "="}, "0,333333333333333", {}},
        {{",", ","}, "0,", {"bipe"}},
        {{"3", ",", "5", "+", "1", "="}, "4,5", {}},
        {{"+/-"}, "0", {"bipe"}},
        {{"1", "2", "+/-"}, "-12", {}},
        {{"1", "2", "+/-", "+/-"}, "12", {}},
        {{"1", "2", "Backspace"}, "1", {}},
        {{"7", "Backspace"}, "0", {"bipe"}},
        // Operators and percentage want a number first.
        {{"+"}, "0", {"bipe"}},
        {{"%"}, "0", {"bipe"}},
        {{"8", "/", "0", "="}, "0", {"mensagem: Divisão por Zero !", "bipe"}},
        {{"8", "/", "0", "=", "+", "5", "="}, "5", {"mensagem: Divisão por Zero !", "bipe"}},
        // No result: the error box, and the accumulator keeps what it had (0, here), so 6 is added to it.
        {{"0", "/", "0", "="}, "0", {invalida}},
        {{"4", "+/-", "V", "+", "6", "="}, "6", {invalida}},
        {{"5", "+", "3", "C", "2", "="}, "2", {}},
    };
    for (const auto& c : casos) {
        std::string teclas;
        for (const char* t : c.teclas) teclas += std::string(t) + " ";
        SCOPED_TRACE(teclas);
        // Must come before the check of the record, which this call empties and fills.
        EXPECT_EQ(Calcular(c.teclas, c.dialogos), c.visor);
        EXPECT_EQ(prompter_.Registro, c.dialogos);
    }
}

// Closing frees the window, and the next one starts from zero.
TEST_F(Calculadora, ReabertaComecaDoZero) {
    QPointer<Tfrmcalculadora> primeira = new Tfrmcalculadora(nullptr);
    primeira->show();
    for (const char* t : {"2", "+", "3", "="}) primeira->Pressionar(t);
    EXPECT_EQ(primeira->Visor(), "5");
    primeira->close();
    // Without this the window would still exist at the next check, since closing only schedules
    // its deletion.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull());
    Tfrmcalculadora segunda(nullptr);
    segunda.Pressionar("4");
    segunda.Pressionar("+");
    // The accumulator began at 0 and not at the 5 left in the first window: 0 + 4 shows 4.
    EXPECT_EQ(segunda.Visor(), "4");
}

TEST_F(Calculadora, Teclado) {
    QPointer<Tfrmcalculadora> calculadora = new Tfrmcalculadora(nullptr);
    calculadora->show();
    Digitar(calculadora, Qt::Key_1, "1");
    Digitar(calculadora, Qt::Key_Plus, "+");
    Digitar(calculadora, Qt::Key_2, "2");
    // Enter acts as "=".
    Digitar(calculadora, Qt::Key_Return, "\r");
    EXPECT_EQ(calculadora->Visor(), "3");
    // The point types the comma; letters name keys; other characters are dropped.
    Digitar(calculadora, Qt::Key_Period, ".");
    // Typing goes on from the result shown: 3, the comma and 5 give 3,5, and the x that follows
    // changes nothing.
    Digitar(calculadora, Qt::Key_5, "5");
    Digitar(calculadora, Qt::Key_X, "x");
    EXPECT_EQ(calculadora->Visor(), "3,5");
    Digitar(calculadora, Qt::Key_Backslash, "\\");
    EXPECT_EQ(calculadora->Visor(), "-3,5");
    // C drops the -3,5, so that 9 starts a new number and S takes its square root, 3.
    Digitar(calculadora, Qt::Key_C, "c");
    Digitar(calculadora, Qt::Key_9, "9");
    Digitar(calculadora, Qt::Key_S, "s");
    EXPECT_EQ(calculadora->Visor(), "3");
    // Escape closes the window, which is then freed as in the test above.
    Digitar(calculadora, Qt::Key_Escape, "\x1b");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calculadora.isNull());
}

TEST_F(Calculadora, JanelaEDicas) {
    Tfrmcalculadora calculadora(nullptr);
    EXPECT_EQ(calculadora.windowTitle(), "Calculadora");
    EXPECT_FALSE(calculadora.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(calculadora.windowFlags() & Qt::WindowMaximizeButtonHint);
    const struct {
        const char* botao;
        const char* dica;
    } casos[] = {
        {"btn7", "Coloca o número 7 no "},
        {"btnIgual", "Efetua a útima operação.\nAtalho: ENTER ou ="},
        {"btnSinal", "Altera sinal do número exibido.\nAtalho: \\"},
        {"btnVirgula", "Insere ponto flutuante.\nAtalho: . ou ,"},
    };
    for (const auto& c : casos) {
        auto* botao = calculadora.findChild<QPushButton*>(c.botao);
        // Stops the test here, as the next line reads through the pointer.
        ASSERT_NE(botao, nullptr) << c.botao;
        EXPECT_EQ(botao->toolTip().toStdString(), c.dica);
    }
    calculadora.show();
    GravarImagem(&calculadora, "calculadora");
}

}  // namespace
