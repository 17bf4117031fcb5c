// The finance desk keeps the rule of a voided number: no desk road reopens or makes an open instalment under the
// movement of a CT-e whose number the authority voided; what was settled there stays as the record of what was
// received.

#include <string>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "SaidasDoMovimentoFixture.h"
#include "app/base/InutilizacaoRegistradaCTe.h"

namespace {

enum class TQuitado { UmaDeDuas, Ambas, Parte };

// In "BAIXA DE DUPLICATAS" opened from the desk, the first open instalment received in part: REPARCELAR CONTA with
// Recebido typed, "&CONCLUIR", and the window left.
void ReceberParte(Tfrmlanca1& Mesa, TFRMALTERAVALOR& Reparcelar, const std::string& Recebido) {
    bool feito = false;
    NoDialogo([&](QWidget* Dialogo) {
        NaPrimeiraAberta(Dialogo, [&](TFRMBAIXA& Baixa) {
            QTest::mouseClick(Baixa.btnReparcelar, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&Reparcelar));
            Digitar(Reparcelar.edtRecebido, Recebido);
            QTest::mouseClick(Reparcelar.btnConcluir, Qt::LeftButton);
            feito = !Reparcelar.isVisible();
            Baixa.reject();
        });
    });
    QTest::mouseClick(Mesa.btnBaixar, Qt::LeftButton);
    EXPECT_TRUE(feito);
}

// CT-e 1 "A PRAZO" 2 x 100 with the first settled whole, both, or 40,00 of the first received (REPARCELAR CONTA) at
// the desk; another station then voids its number: its open instalments go, the settled ones stay under its movement.
// At the desk, "Cancelar Baixa" on the first settled one, or an instalment typed under EM ABERTO ("+", due date and
// value, "✓"), is refused naming the CT-e and the voiding: no open instalment under its movement after either, the
// settled rows as they were. The same reversal on CT-e 2, authorized, reopens its instalment as always.
TEST_F(SaidasDoMovimento, InutilizadoNaoVoltaAReceber) {
    const struct {
        const char* Nome;
        TQuitado Quitado;
        const char* Ficam;
    } estados[] = {
        {"one of two settled", TQuitado::UmaDeDuas, "100 | RECEBIDA | 30/10/2030 | DUPLICATA 001"},
        {"both settled", TQuitado::Ambas,
         "100 | RECEBIDA | 30/10/2030 | DUPLICATA 001; 100 | RECEBIDA | 29/11/2030 | DUPLICATA 002"},
        {"partly settled", TQuitado::Parte, "40 | RECEBIDA | 30/10/2030 | DUPLICATA 001"},
    };
    for (const auto& e : estados)
        for (const bool estorno : {true, false}) {
            SCOPED_TRACE(std::string(e.Nome) + (estorno ? ", \"Cancelar Baixa\"" : ", an instalment typed"));
            Limpar();
            const std::string mov = CteNaMesa("1", e.Quitado != TQuitado::Parte);
            if (e.Quitado == TQuitado::Ambas) BaixarAPrimeira(*mesa_);
            if (e.Quitado == TQuitado::Parte) ReceberParte(*mesa_, *alteraValor_, "40,00");
            InutilizarNaOutraEstacao("1");
            ASSERT_EQ(Parcelas(mov), e.Ficam);
            Mesa(mov);

            prompter_.EsperarErro("O número 1 do CT-e foi " + TextoInutilizacaoRegistrada(Faixa("1")) +
                                  ": o CT-e 1 não tem contas a receber, e nenhuma duplicata fica em aberto no "
                                  "movimento " +
                                  mov +
                                  " dele. O que foi quitado nele fica como registro do que foi recebido. Nada "
                                  "foi gravado.");
            if (estorno) {
                bool feito = false;
                NoDialogo([&](QWidget* Dialogo) {
                    ASSERT_EQ(Dialogo, cancelamento_.data());
                    QTableView* grade = cancelamento_->grdQuitadas;
                    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                      grade->visualRect(grade->model()->index(0, 0)).center());
                    QTest::mouseClick(cancelamento_->btnCancelar, Qt::LeftButton);
                    if (cancelamento_->isVisible()) cancelamento_->reject();
                    feito = true;
                });
                QTest::mouseClick(mesa_->btnCancelarBaixas, Qt::LeftButton);
                ASSERT_TRUE(feito);
            } else {
                ClicarComMouse(mesa_->findChild<QToolButton*>("navAbertasIncluir"));
                QTableView* grade = mesa_->grdAbertas;
                ASSERT_EQ(grade->model()->rowCount(), 1);
                DigitarNaCelula(grade, grade->model()->index(0, 2), "10/12/2030");
                DigitarNaCelula(grade, grade->model()->index(0, 3), "60,00");
                GravarNaMesa();
                EXPECT_EQ(grade->model()->rowCount(), 0);
            }
            EXPECT_EQ(Parcelas(mov), e.Ficam);
        }

    // The control: the same reversal on an authorized CT-e.
    Limpar();
    const std::string mov = CteNaMesa("2", true);
    Autorizar("2");
    Mesa(mov);
    bool feito = false;
    NoDialogo([&](QWidget*) {
        QTableView* grade = cancelamento_->grdQuitadas;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(0, 0)).center());
        QTest::mouseClick(cancelamento_->btnCancelar, Qt::LeftButton);
        feito = !cancelamento_->isVisible();
        if (!feito) cancelamento_->reject();
    });
    QTest::mouseClick(mesa_->btnCancelarBaixas, Qt::LeftButton);
    EXPECT_TRUE(feito);
    EXPECT_EQ(Parcelas(mov),
              "100 | A RECEBER | 30/10/2030 | DUPLICATA 001; 100 | A RECEBER | 29/11/2030 | DUPLICATA 002");
}

}  // namespace
