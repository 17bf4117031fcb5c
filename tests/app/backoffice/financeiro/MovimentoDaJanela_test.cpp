// A settlement window of the finance desk works on the movement it was shown on: when that movement goes at another
// station (its CT-e voided, cancelled or deleted, or the movement deleted at a desk), the clerk's click is refused
// naming the movement, its CT-e and why it went, the window closes, and no click of it writes into another movement.

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "SaidasDoMovimentoFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/InutilizacaoRegistradaCTe.h"

namespace {

// CT-e 9 (one of two settled) and CT-e 12 ("A PRAZO" 2 x 100; the first settled for "Cancelar Baixas") stored; B's desk
// on CT-e 12's movement opens a settlement window on it, and another station takes the movement away. B's click is
// refused naming the movement, CT-e 12 and why; the window closes (and "BAIXA DE DUPLICATAS" under REPARCELAR and
// ALTERAR VALOR E DATA), or, where the voiding kept the movement for its settled instalment, the reversal is refused
// as that of a voided CT-e and the window still lists CT-e 12's own. The refusal names the movement the desk under it
// now stands on (CT-e 9's). A second click writes nothing either: CT-e 9's instalments stay as they were.
TEST_F(SaidasDoMovimento, CliqueNuncaCaiEmOutroMovimento) {
    const struct {
        const char* Nome;
        TJanela Janela;
    } janelas[] = {
        {"BAIXA DE DUPLICATAS", TJanela::Baixa},
        {"Cancelar Baixas", TJanela::Cancelamento},
        {"REPARCELAR CONTA", TJanela::Reparcelar},
        {"ALTERAR VALOR E DATA", TJanela::ValorEData},
    };
    for (const auto& s : SaidasDoCTe12)
        for (const auto& j : janelas) {
            SCOPED_TRACE(std::string(s.Nome) + ", " + j.Nome);
            Limpar();
            const std::string mov9 = CteNaMesa("9", true);
            const bool cancelamento = j.Janela == TJanela::Cancelamento;
            const std::string mov = CteNaMesa("12", cancelamento);
            if (s.Saida == TSaida::Cancelado) Autorizar("12");
            const std::string antes9 = Parcelas(mov9);
            Mesa(mov);

            // Voided with a settled instalment, the movement stays for it: the reversal is the voided one's.
            const bool fica = s.Saida == TSaida::Inutilizado && cancelamento;
            // The second click finds the desk already on CT-e 9's movement, and says nothing more of it.
            const std::string segundo =
                fica ? "O número 12 do CT-e foi " + TextoInutilizacaoRegistrada(Faixa("12")) +
                           ": o CT-e 12 não tem contas a receber, e nenhuma duplicata fica em aberto no movimento " +
                           mov +
                           " dele. O que foi quitado nele fica como registro do que foi recebido. Nada foi gravado."
                     : "O MOVIMENTO " + mov + ", DO CT-e 12, FOI EXCLUÍDO EM OUTRA ESTAÇÃO: " + s.Porque +
                           ". Os movimentos foram lidos de novo: confira-os antes de alterá-los.";
            const std::string lido = fica ? segundo
                                          : segundo + " O CONTROLE FINANCEIRO ESTÁ AGORA NO MOVIMENTO " + mov9 +
                                                " - CT-e 9 - Ação Cliente Ltda.";
            bool feito = false;
            NoDialogo([&](QWidget* Dialogo) {
                QDialog* janela = qobject_cast<QDialog*>(Dialogo);
                QTableView* grade = nullptr;
                QPushButton* botao = nullptr;
                if (cancelamento) {
                    ASSERT_EQ(Dialogo, cancelamento_.data());
                    grade = cancelamento_->grdQuitadas;
                    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                      grade->visualRect(grade->model()->index(0, 0)).center());
                    botao = cancelamento_->btnCancelar;
                } else {
                    ASSERT_EQ(Dialogo, baixa_.data());
                    grade = baixa_->grdAbertas;
                    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                      grade->visualRect(grade->model()->index(0, 0)).center());
                    botao = baixa_->btnBaixar;
                    if (j.Janela == TJanela::Reparcelar) {
                        QTest::mouseClick(baixa_->btnReparcelar, Qt::LeftButton);
                        ASSERT_TRUE(QTest::qWaitForWindowExposed(alteraValor_));
                        Digitar(alteraValor_->edtRecebido, "40,00");
                        janela = alteraValor_;
                        botao = alteraValor_->btnConcluir;
                    } else if (j.Janela == TJanela::ValorEData) {
                        QTest::mouseClick(baixa_->btnAlterar, Qt::LeftButton);
                        ASSERT_TRUE(QTest::qWaitForWindowExposed(data_));
                        Digitar(data_->edtValor, "12,75");
                        janela = data_;
                        botao = data_->btnConcluir;
                    }
                }
                Sair(s.Saida, "12", mov);
                prompter_.EsperarErro(lido);
                prompter_.EsperarErro(segundo);
                QTest::mouseClick(botao, Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_EQ(janela->isVisible(), fica);
                EXPECT_EQ(Dialogo->isVisible(), fica);
                // The desk under it stands where the refusal said.
                EXPECT_EQ(mesa_->edtMovimento->text().toStdString(), fica ? mov : mov9);
                if (fica)
                    for (const std::string& documento : Listadas(grade))
                        EXPECT_EQ(Consultar("SELECT Numnota FROM lancpag WHERE Documento = " + documento)[0][0]
                                      .toString()
                                      .toStdString(),
                                  mov);
                // The clerk's next click at the same place.
                QTest::mouseClick(botao, Qt::LeftButton);
                QApplication::processEvents();
                for (QDialog* d : {janela, qobject_cast<QDialog*>(Dialogo)})
                    if (d->isVisible()) d->reject();
                feito = true;
            });
            QTest::mouseClick(cancelamento ? mesa_->btnCancelarBaixas : mesa_->btnBaixar, Qt::LeftButton);
            ASSERT_TRUE(feito);
            EXPECT_EQ(Parcelas(mov9), antes9);
            EXPECT_EQ(Consultar("SELECT COUNT(*) FROM lancpag WHERE Numnota = ? AND Quitado = 'A RECEBER'",
                                {QString::fromStdString(mov)})[0][0]
                          .toInt(),
                      0);
            if (fica) EXPECT_EQ(Parcelas(mov), "100 | RECEBIDA | 30/10/2030 | DUPLICATA 001");
        }
}

}  // namespace

// The desk itself on CT-e 12's movement, a due date typed over its second instalment (the editor left open); another
// station takes the movement away. However the clerk leaves that typing ("✓" of EM ABERTO, a click on the grid's
// first line, "&Gravar", "&Anterior"), the refusal names the movement, its CT-e and why it went, then the movement the
// desk now shows, CT-e 9's, as its MOVIMENTO box does. Neither that click nor the same click again writes anything on
// CT-e 9's movement.
TEST_F(SaidasDoMovimento, MesaDizEmQueMovimentoFicou) {
    const struct {
        const char* Nome;
        std::function<void(Tfrmlanca1&)> Clicar;
    } cliques[] = {
        {"\"✓\" of EM ABERTO",
         [](Tfrmlanca1& Mesa) { ClicarComMouse(Mesa.findChild<QToolButton*>("navAbertasGravar")); }},
        {"the grid's first line",
         [](Tfrmlanca1& Mesa) {
             QTableView* grade = Mesa.grdAbertas;
             QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                               grade->visualRect(grade->model()->index(0, 0)).center());
         }},
        {"\"&Gravar\"", [](Tfrmlanca1& Mesa) { ClicarComMouse(Mesa.btnGravar); }},
        {"\"&Anterior\"", [](Tfrmlanca1& Mesa) { ClicarComMouse(Mesa.btnAnterior); }},
    };
    for (const auto& s : SaidasDoCTe12)
        for (const auto& c : cliques) {
            SCOPED_TRACE(std::string(s.Nome) + ", " + c.Nome);
            Limpar();
            const std::string mov9 = CteNaMesa("9", true);
            const std::string mov = CteNaMesa("12", false);
            if (s.Saida == TSaida::Cancelado) Autorizar("12");
            const std::string antes9 = Parcelas(mov9);
            Mesa(mov);
            DigitarVencimento("29/11/2030", "15/12/2030");
            Sair(s.Saida, "12", mov);

            const std::string lido = "O MOVIMENTO " + mov + ", DO CT-e 12, FOI EXCLUÍDO EM OUTRA ESTAÇÃO: " + s.Porque +
                                     ". Os movimentos foram lidos de novo: confira-os antes de alterá-los. O CONTROLE "
                                     "FINANCEIRO ESTÁ AGORA NO MOVIMENTO " +
                                     mov9 + " - CT-e 9 - Ação Cliente Ltda.";
            prompter_.EsperarErro(lido);
            const size_t vistos = prompter_.Registro.size();
            c.Clicar(*mesa_);
            QApplication::processEvents();
            EXPECT_EQ(prompter_.Registro.size(), vistos + 1);
            EXPECT_EQ(prompter_.Registro.back(), "erro: " + lido);
            EXPECT_EQ(mesa_->edtMovimento->text().toStdString(), mov9);
            EXPECT_EQ(Parcelas(mov9), antes9);
            c.Clicar(*mesa_);
            QApplication::processEvents();
            EXPECT_EQ(mesa_->edtMovimento->text().toStdString(), mov9);
            EXPECT_EQ(Parcelas(mov9), antes9);
            EXPECT_FALSE(DaMesa(mov9));
        }
}
