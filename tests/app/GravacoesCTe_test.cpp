// The roads that store a CT-e record and its finance decide from what the server holds: a window whose copy another
// station changed stores nothing, a change of the payment condition leaves no instalment of the other condition, and
// a record marked inutilized keeps no finance. The main window on a company with finance on ("SIMPLES"), a second
// station with a window of its own, and the instalments window, all driven as a clerk drives them.

#include <functional>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "EditorCteFixture.h"
#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "platform/db/DataSet.h"

namespace {

class GravacoesCTe : public RegistroCTe {
protected:
    GravacoesCTe() {
        GravarNota(chave::TIPONOTA, "SIMPLES");
        GravarTipo(chave::FINANCEIRO, "NF");
        J().PageControl->setCurrentIndex(1);
    }
    ~GravacoesCTe() override { delete duplicatas_.data(); }

    // The CT-e Numero of one line, saved with "Gravar" at the freight Frete ("A VISTA": one cash instalment).
    void Salvo(const std::string& Numero, double Frete) {
        NovoRegistro(Numero, {}, {{{"ValorUnit", Frete}}});
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(ColunaNota(Numero, "ValorTotalNOTA").toDouble(), Frete);
    }
    // The instalments window on the record shown, n instalments chosen in its list by keys.
    Tfrmdupli& Duplicatas(int Parcelas) {
        if (!duplicatas_) duplicatas_ = new Tfrmdupli(modulo_, &J());
        duplicatas_->show();
        QTest::mouseClick(duplicatas_->cbForma, Qt::LeftButton);
        duplicatas_->cbForma->hidePopup();
        while (duplicatas_->cbForma->currentIndex() < Parcelas - 1) QTest::keyClick(duplicatas_->cbForma, Qt::Key_Down);
        while (duplicatas_->cbForma->currentIndex() > Parcelas - 1) QTest::keyClick(duplicatas_->cbForma, Qt::Key_Up);
        return *duplicatas_;
    }
    // "Forma de Pagamento" set to Condicao by keys.
    void Condicao(const char* Condicao) {
        QTest::mouseClick(J().DBComboBox1, Qt::LeftButton);
        J().DBComboBox1->hidePopup();
        const bool aPrazo = std::string(Condicao) == "A PRAZO";
        QTest::keyClick(J().DBComboBox1, aPrazo ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(J().DBComboBox1->currentText().toStdString(), Condicao);
    }
    // Every instalment of the record's movement, in order: value, state and history.
    std::string Parcelas(const std::string& Numero) {
        std::string texto;
        for (const auto& l : Consultar("SELECT p.Valor, p.Quitado, p.Historico FROM lancpag p WHERE p.Numnota IN "
                                       "(SELECT Movimento FROM lancbanco WHERE NotaFiscal = ?) OR p.Historico LIKE ? "
                                       "ORDER BY p.Documento",
                                       {QString::fromStdString(Numero), QString::fromStdString("%NFe" + Numero + "%")}))
            texto += (texto.empty() ? "" : "; ") + l[0].toString().toStdString() + " " + l[1].toString().toStdString() +
                     " " + l[2].toString().toStdString();
        return texto;
    }
    std::string Movimentos(const std::string& Numero) {
        return Consultar("SELECT COUNT(*) FROM lancbanco WHERE NotaFiscal = ?", {QString::fromStdString(Numero)})[0][0]
            .toString()
            .toStdString();
    }

    QPointer<Tfrmdupli> duplicatas_;
};

// CT-e 3 saved at 150 here; station B, its window on the same record, types a freight of 333 and saves. This window,
// still showing 150, has the client's e-mail typed and stores it by "Gravar", by leaving the box, or has two
// instalments generated in the instalments window: nothing is stored of its stale copy, no value nor finance, the
// clerk is told so and what was typed, and the window shows the record as stored. A name typed at both stations:
// B's stays. The record, its line and its instalments carry B's 333 throughout.
TEST_F(GravacoesCTe, JanelaDesatualizadaNaoGravaNada) {
    const std::string alterado =
        "O CT-e 3 foi alterado em outra estação depois que a janela o leu: nada foi gravado, e a janela passa a "
        "mostrá-lo "
        "como o servidor o guarda agora. O que foi digitado e não foi gravado: ";
    const struct {
        const char* Caso;
        std::string Recusa;
        std::function<void()> Gravar;
    } caminhos[] = {
        {"Gravar", "GRAVAR CTE: " + alterado + "\"Email Cliente\": faturamento@cliente.test.",
         [&] {
             Digitar(J().DBEdit17, "faturamento@cliente.test");
             ClicarComMouse(J().BitBtn12);
         }},
        {"leaving the box", "Email Cliente: " + alterado + "\"Email Cliente\": faturamento@cliente.test.",
         [&] {
             Digitar(J().DBEdit17, "faturamento@cliente.test");
             SairDoControle(J().DBEdit17);
         }},
        {"instalments window",
         alterado + "\"Boleto 1\": 001; \"Boleto 2\": 002; \"Venc 1\": 31/10/2030; \"Venc 2\": "
                    "30/11/2030; \"VL1\": 75; \"VL2\": 75.",
         [&] { ClicarComMouse(Duplicatas(2).btnGerar); }},
    };
    for (const auto& c : caminhos) {
        SCOPED_TRACE(c.Caso);
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM ") + tabela);
        Salvo("3", 150);
        {
            const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("3");
            b->Janela->PageControl->setCurrentIndex(1);
            DigitarNaGradeItens(*b->Janela, 0, "Valor Frete", "333");
            ClicarComMouse(b->Janela->BitBtn12);
        }
        ASSERT_EQ(ColunaNota("3", "ValorTotalNOTA").toDouble(), 333);

        prompter_.EsperarErro(c.Recusa);
        c.Gravar();
        EXPECT_EQ(ColunaNota("3", "ValorTotalNOTA").toDouble(), 333);
        EXPECT_EQ(ColunaNota("3", "emailcli").toString().toStdString(), "");
        EXPECT_EQ(Consultar("SELECT ValorUnit FROM itensnota WHERE NumNota = '3'")[0][0].toDouble(), 333);
        EXPECT_EQ(Parcelas("3"), "333 RECEBIDA PAGAMENTO REF NFe3");
        EXPECT_EQ(Movimentos("3"), "1");
        EXPECT_EQ(J().EditValorTotalNOTA->text().toStdString(), "333");
        EXPECT_FALSE(Nota().Alterado());
    }

    const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("3");
    b->Janela->PageControl->setCurrentIndex(1);
    Digitar(b->Janela->EditRazaoSocial, "Cliente Gravado em B");
    ClicarComMouse(b->Janela->BitBtn12);
    Digitar(J().EditRazaoSocial, "Cliente Digitado Aqui");
    prompter_.EsperarErro("GRAVAR CTE: " + alterado + "\"RazaoSocial\": Cliente Digitado Aqui.");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(ColunaNota("3", "RazaoSocial").toString().toStdString(), "Cliente Gravado em B");
    EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), "Cliente Gravado em B");
}

// CT-e 5 saved "A VISTA" at 45,50 (one cash instalment, settled as the save writes it). Set "A PRAZO", two instalments
// generated in the instalments window, then "Gravar": two open instalments of 22,75, the cash one gone. The first
// settled at the finance desk, the record set back to "A VISTA" and saved: the settled instalment stays, the open one
// goes, and the cash instalment holds the rest. The instalments sum to the CT-e's total at every step.
TEST_F(GravacoesCTe, CondicaoMudadaNaoDeixaParcelasDaOutra) {
    Salvo("5", 45.5);
    ASSERT_EQ(Parcelas("5"), "45.5 RECEBIDA PAGAMENTO REF NFe5");

    Condicao("A PRAZO");
    ClicarComMouse(Duplicatas(2).btnGerar);
    const std::string aPrazo = "22.75 A RECEBER DUPLICATA NFe5/1 DE 2; 22.75 A RECEBER DUPLICATA NFe5/2 DE 2";
    EXPECT_EQ(Parcelas("5"), aPrazo);
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Parcelas("5"), aPrazo);
    EXPECT_EQ(Movimentos("5"), "1");

    Executar("UPDATE lancpag SET Quitado = 'RECEBIDA' WHERE Historico = 'DUPLICATA NFe5/1 DE 2'");
    Nota().Refresh();
    Condicao("A VISTA");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Parcelas("5"), "22.75 RECEBIDA DUPLICATA NFe5/1 DE 2; 22.75 RECEBIDA PAGAMENTO REF NFe5");
    EXPECT_EQ(Movimentos("5"), "1");
}

// A CT-e with finance, its "Inutilizada" ticked by mouse and saved: its movement and open instalments go, and so does
// the cash instalment a save wrote, as for a cancelled CT-e. An instalment settled at the finance desk is not deleted,
// nor its movement, where the finance window shows it: the save names it to the clerk once, and the next CT-e's
// movement is another, its cash instalment the whole total.
TEST_F(GravacoesCTe, InutilizadoNaoFicaComFinanceiro) {
    Salvo("6", 99.99);
    ClicarComMouse(J().DBCheckBox3);
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Parcelas("6"), "");
    EXPECT_EQ(Movimentos("6"), "0");
    EXPECT_EQ(ColunaNota("6", "Inutilizada").toInt(), 1);

    Salvo("7", 45.5);
    Condicao("A PRAZO");
    ClicarComMouse(Duplicatas(2).btnGerar);
    Executar("UPDATE lancpag SET Quitado = 'RECEBIDA' WHERE Historico = 'DUPLICATA NFe7/1 DE 2'");
    Nota().Refresh();
    const std::string movimento = ColunaNota("7", "movimento").toString().toStdString();
    ClicarComMouse(J().DBCheckBox3);
    prompter_.EsperarMensagem(
        "O CT-e 7 está marcado como inutilizado: o financeiro dele foi excluído, menos o que foi "
        "quitado no financeiro, que ficou no movimento " +
        movimento +
        ": \"DUPLICATA NFe7/1 DE 2\" (22,75, RECEBIDA). Ele fica no financeiro como registro do que foi recebido, e a "
        "baixa dele não é cancelada: se o valor for devolvido ao cliente, lance a devolução em CONTAS A PAGAR no "
        "Controle Financeiro.");
    ClicarComMouse(J().BitBtn12);
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Parcelas("7"), "22.75 RECEBIDA DUPLICATA NFe7/1 DE 2");
    EXPECT_EQ(Movimentos("7"), "1");

    Salvo("8", 30);
    EXPECT_NE(ColunaNota("8", "movimento").toString().toStdString(), movimento);
    EXPECT_EQ(Parcelas("8"), "30 RECEBIDA PAGAMENTO REF NFe8");
    EXPECT_EQ(Parcelas("7"), "22.75 RECEBIDA DUPLICATA NFe7/1 DE 2");
}

}  // namespace
