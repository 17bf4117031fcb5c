// A CT-e's instalments against the finance desk: once the desk has done anything to them but settle whole ones, no
// store of the CT-e writes, deletes or rewrites them, nor the movement's form; and an "A PRAZO" CT-e whose slots do
// not add up to its total is told so. The main window and the finance desk of one station (one data module), a
// second station with a window of its own, and the instalments window, all driven as the clerks click them, with
// finance on ("SIMPLES").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "EditorCteFixture.h"
#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/backoffice/financeiro/ALTERAVALOR.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/CANCELAMENTO.h"
#include "app/backoffice/financeiro/DATA.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/backoffice/financeiro/PassosLancamento.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "platform/db/DataSet.h"

namespace {

constexpr const char* DoFinanceiro = "As duplicatas do CT-e 7 foram alteradas no financeiro";

class ParcelasDoFinanceiro : public RegistroCTe {
protected:
    ParcelasDoFinanceiro() {
        GravarNota(chave::TIPONOTA, "SIMPLES");
        GravarTipo(chave::FINANCEIRO, "NF");
        Executar("DELETE FROM formapag");
        Inserir("formapag", {{"Descricao", "30/60/90"}, {"QtdParcelas", 3}, {"IntervaloDias", 30}, {"PrimVenc", 1}});
        J().PageControl->setCurrentIndex(1);
        lanca_ = new Tfrmlanca1(modulo_, &J());
        baixa_ = new TFRMBAIXA(modulo_, &J());
        reparcelar_ = new TFRMALTERAVALOR(modulo_, &J());
        valorData_ = new TFRMDATA(modulo_, &J());
        cancelamento_ = new TFRMCANCELAMENTO(modulo_, &J());
        J().GuardarJanela("TFRMBAIXA", baixa_);
        J().GuardarJanela("TFRMALTERAVALOR", reparcelar_);
        J().GuardarJanela("TFRMDATA", valorData_);
        J().GuardarJanela("TFRMCANCELAMENTO", cancelamento_);
    }
    ~ParcelasDoFinanceiro() override {
        for (QWidget* w : {static_cast<QWidget*>(duplicatas_.data()), static_cast<QWidget*>(lanca_.data()),
                           static_cast<QWidget*>(baixa_.data()), static_cast<QWidget*>(reparcelar_.data()),
                           static_cast<QWidget*>(valorData_.data()), static_cast<QWidget*>(cancelamento_.data())})
            delete w;
    }

    void Limpar() {
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM ") + tabela);
    }
    // CT-e 7 of 200 saved with "Gravar": "A PRAZO" in 2 x 100 due 30/10 and 29/11/2030, or "A VISTA".
    void Cte(bool APrazo) {
        TColunas colunas;
        if (APrazo)
            colunas = {
                {"CondicaoPag", "A PRAZO"},     {"BOLETO1", "001"}, {"BOLETO2", "002"}, {"VENC1", QDate(2030, 10, 30)},
                {"VENC2", QDate(2030, 11, 29)}, {"VALOR1", 100.0},  {"VALOR2", 100.0}};
        NovoRegistro("7", colunas, {{{"ValorUnit", 200.0}}});
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(ColunaNota("7", "ValorTotalNOTA").toDouble(), 200);
    }
    // The record as the authority authorized it, read again by the window.
    void Autorizado() {
        Executar("UPDATE notassai SET Enviada = 1, Protocolo = '131300000000007' WHERE NotaFiscal = '7'");
        IrPara("7");
    }
    std::string Movimento() { return ColunaNota("7", "movimento").toString().toStdString(); }
    // Every instalment of the CT-e's movement, in the order stored: number, value, state, history, kind, due date
    // and form.
    std::string Parcelas() {
        std::string texto;
        for (const auto& l :
             Consultar("SELECT Documento, Valor, Quitado, COALESCE(Historico, ''), COALESCE(Especie, ''), "
                       "COALESCE(DATE_FORMAT(DataVencimento, '%d/%m/%Y'), ''), COALESCE(Formpag, '') FROM lancpag "
                       "WHERE Numnota = ? ORDER BY Documento",
                       {QString::fromStdString(Movimento())})) {
            std::string linha;
            for (const QVariant& v : l) linha += (linha.empty() ? "" : " | ") + v.toString().toStdString();
            texto += (texto.empty() ? "" : "; ") + linha;
        }
        return texto;
    }
    std::string Formpag() {
        return Consultar("SELECT COALESCE(Formpag, '') FROM lancbanco WHERE Movimento = ?",
                         {QString::fromStdString(Movimento())})[0][0]
            .toString()
            .toStdString();
    }

    // The finance desk shown active, on the CT-e's movement ("At&ualizar" brings the last one).
    void Desk() {
        lanca_->resize(1366, 768);
        lanca_->show();
        lanca_->raise();
        lanca_->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == lanca_; }));
        QTest::mouseClick(lanca_->btnAtualizar, Qt::LeftButton);
        ASSERT_EQ(lanca_->edtMovimento->text().toStdString(), Movimento());
    }
    // "&Baixar Duplicatas", the first open instalment clicked, and Passos in the settlement window before "SAIR".
    void NaBaixa(const std::function<void(TFRMBAIXA&)>& Passos) {
        NoDialogo([&](QWidget* Dialogo) {
            NaPrimeiraAberta(Dialogo, [&](TFRMBAIXA& Baixa) {
                Passos(Baixa);
                if (Baixa.isVisible()) QTest::mouseClick(Baixa.btnSair, Qt::LeftButton);
            });
        });
        QTest::mouseClick(lanca_->btnBaixar, Qt::LeftButton);
        QApplication::processEvents();
    }
    void Reparcelar() {
        NaBaixa([&](TFRMBAIXA& Baixa) {
            QTest::mouseClick(Baixa.btnReparcelar, Qt::LeftButton);
            ASSERT_TRUE(reparcelar_->isVisible());
            Digitar(reparcelar_->edtRecebido, "30");
            Digitar(reparcelar_->edtProximaParcela, "15/11/2030");
            QTest::mouseClick(reparcelar_->btnConcluir, Qt::LeftButton);
            EXPECT_FALSE(reparcelar_->isVisible());
        });
    }
    void AlterarValorEData() {
        NaBaixa([&](TFRMBAIXA& Baixa) {
            QTest::mouseClick(Baixa.btnAlterar, Qt::LeftButton);
            ASSERT_TRUE(valorData_->isVisible());
            Digitar(valorData_->edtValor, "80");
            Digitar(valorData_->edtData, "20/11/2030");
            QTest::mouseClick(valorData_->btnConcluir, Qt::LeftButton);
            EXPECT_FALSE(valorData_->isVisible());
        });
    }
    // "&Cancelar Baixas", the first settled instalment clicked and "&Cancelar Baixa".
    void CancelarBaixa() {
        NoDialogo([&](QWidget* Dialogo) {
            auto* cancelamento = dynamic_cast<TFRMCANCELAMENTO*>(Dialogo);
            ASSERT_NE(cancelamento, nullptr);
            QTableView* grade = cancelamento->grdQuitadas;
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grade->visualRect(grade->model()->index(0, 0)).center());
            QTest::mouseClick(cancelamento->btnCancelar, Qt::LeftButton);
            if (cancelamento->isVisible()) cancelamento->reject();
        });
        QTest::mouseClick(lanca_->btnCancelarBaixas, Qt::LeftButton);
        QApplication::processEvents();
    }

    Tfrmdupli& Duplicatas() {
        if (!duplicatas_) duplicatas_ = new Tfrmdupli(modulo_, &J());
        duplicatas_->show();
        return *duplicatas_;
    }
    // "Forma de Pagamento" of the CT-e window set to Condicao by keys.
    void Condicao(const char* Condicao) {
        QTest::mouseClick(J().DBComboBox1, Qt::LeftButton);
        J().DBComboBox1->hidePopup();
        QTest::keyClick(J().DBComboBox1, std::string(Condicao) == "A PRAZO" ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(J().DBComboBox1->currentText().toStdString(), Condicao);
    }

    // DUPLICATAS with Parcelas chosen in its list by keys.
    Tfrmdupli& Escolher(int Parcelas) {
        Tfrmdupli& d = Duplicatas();
        QTest::mouseClick(d.cbForma, Qt::LeftButton);
        d.cbForma->hidePopup();
        while (d.cbForma->currentIndex() < Parcelas - 1) QTest::keyClick(d.cbForma, Qt::Key_Down);
        while (d.cbForma->currentIndex() > Parcelas - 1) QTest::keyClick(d.cbForma, Qt::Key_Up);
        return d;
    }

    QPointer<Tfrmdupli> duplicatas_;
    QPointer<Tfrmlanca1> lanca_;
    QPointer<TFRMBAIXA> baixa_;
    QPointer<TFRMALTERAVALOR> reparcelar_;
    QPointer<TFRMDATA> valorData_;
    QPointer<TFRMCANCELAMENTO> cancelamento_;
};

// CT-e 7 of 200, unsent or authorized, "A PRAZO" 2 x 100 (or "A VISTA" for the cash instalment). At the finance desk
// the clerk settles the first instalment whole, splits it (30 received, the rest due 15/11), changes its value and
// date, settles it and cancels the settlement, cancels the settlement of the cash instalment, or plans the movement by
// "Forma de Pagamento" ("30/60/90"). Then the CT-e is stored: by leaving "Email Cliente", by "Gravar", by the closing
// of DUPLICATAS with a due date typed there, by a change of the payment condition and "Gravar", and by "Gravar" at
// another station. After a whole settlement the CT-e's stores follow their rules; after anything else every
// instalment of the movement and its form stay as the desk left them, and "Gravar", the closing of DUPLICATAS and the
// other station's "Gravar" say which instalments the desk holds where the CT-e's differ from them (leaving a box says
// nothing). The rest of a split keeps the history and kind of its instalment.
TEST_F(ParcelasDoFinanceiro, OperacoesDoFinanceiroContraAsGravacoesDoCTe) {
    struct TOperacao {
        const char* Nome;
        bool APrazo;
        bool DoFinanceiro;  // the desk took the instalments over
        bool Difere;        // what the CT-e would write differs from them
        std::function<void()> Fazer;
    };
    const TOperacao operacoes[] = {
        {"Baixar", true, false, false, [&] { BaixarAPrimeira(*lanca_); }},
        {"REPARCELAR", true, true, false, [&] { Reparcelar(); }},
        {"ALTERAR VALOR E DATA", true, true, true, [&] { AlterarValorEData(); }},
        {"Cancelar Baixas of a slot", true, true, false,
         [&] {
             BaixarAPrimeira(*lanca_);
             CancelarBaixa();
         }},
        {"Cancelar Baixas of the cash instalment", false, true, true, [&] { CancelarBaixa(); }},
        {"Forma de Pagamento", true, true, true, [&] { TrocarForma(*lanca_, "30/60/90"); }},
    };
    struct TCaminho {
        const char* Nome;
        bool Avisa;     // the road tells the clerk
        bool Condicao;  // the payment condition changes
        std::function<void(bool APrazo)> Gravar;
    };
    const TCaminho caminhos[] = {
        {"leaving a box", false, false,
         [&](bool) {
             Digitar(J().DBEdit17, "financeiro@cliente.test");
             SairDoControle(J().DBEdit17);
         }},
        {"Gravar", true, false,
         [&](bool) {
             Digitar(J().DBEdit17, "financeiro@cliente.test");
             ClicarComMouse(J().BitBtn12);
         }},
        {"closing DUPLICATAS", true, false,
         [&](bool) {
             Tfrmdupli& d = Duplicatas();
             Digitar(d.edtVenc[0], "05/11/2030");
             d.close();
         }},
        {"change of condition", true, true,
         [&](bool APrazo) {
             Condicao(APrazo ? "A VISTA" : "A PRAZO");
             ClicarComMouse(J().BitBtn12);
         }},
        {"other station", true, false,
         [&](bool) {
             const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("7");
             b->Janela->PageControl->setCurrentIndex(1);
             Digitar(b->Janela->DBEdit17, "financeiro@cliente.test");
             ClicarComMouse(b->Janela->BitBtn12);
         }},
    };
    for (const bool autorizado : {false, true})
        for (const TOperacao& o : operacoes)
            for (const TCaminho& c : caminhos) {
                SCOPED_TRACE(std::string(autorizado ? "authorized, " : "unsent, ") + o.Nome + ", " + c.Nome);
                Limpar();
                Cte(o.APrazo);
                Desk();
                o.Fazer();
                if (autorizado) Autorizado();
                const std::string parcelas = Parcelas();
                const std::string formpag = Formpag();
                if (o.DoFinanceiro && c.Avisa && (o.Difere || c.Condicao))
                    prompter_.EsperarMensagemIniciada(!o.APrazo && c.Condicao ? "O CT-e 7 é \"A PRAZO\" e não tem "
                                                                                "duplicatas"
                                                                              : DoFinanceiro);
                c.Gravar(o.APrazo);
                QApplication::processEvents();
                // The clerk goes back to the CT-e window.
                J().activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
                if (o.DoFinanceiro) {
                    EXPECT_EQ(Parcelas(), parcelas);
                    EXPECT_EQ(Formpag(), formpag);
                } else if (c.Condicao) {
                    EXPECT_EQ(Parcelas().find("A RECEBER"), std::string::npos) << Parcelas();
                    EXPECT_EQ(Formpag(), "A VISTA");
                } else {
                    EXPECT_EQ(Parcelas(), parcelas);
                    EXPECT_EQ(Formpag(), "30/60 dias");
                }
                if (o.Nome == std::string("REPARCELAR")) {
                    const std::string resto = " | 70 | A RECEBER | DUPLICATA NFe7/1 DE 2 | DUPLICATA 001 | 15/11/2030";
                    EXPECT_NE(Parcelas().find(resto), std::string::npos) << Parcelas();
                }
                if (c.Nome == std::string("Gravar") || c.Nome == std::string("other station"))
                    EXPECT_EQ(ColunaNota("7", "emailcli").toString().toStdString(), "financeiro@cliente.test");
            }
}

// CT-e 4 of 200, "A PRAZO", its slots generated ("2 vezes", "Gerar Financeiro") and the freight then changed to 300
// in the grid, typed by hand (10 + 10 + 10), short by a cent (99,99 + 100), or left empty. "Gravar" stores it and
// says, once, what the slots add up to against the total, or that it has no instalments; leaving "Email Cliente"
// stores and says nothing; the closing of DUPLICATAS says the same as "Gravar" where the slots hold values.
// DUPLICATAS shows the total and the slots' sum. No road splits the slots again by itself.
TEST_F(ParcelasDoFinanceiro, DuplicatasQueNaoSomamOTotal) {
    const auto soma = [](const std::string& Soma, const std::string& Total) {
        return "O CT-e 4 é \"A PRAZO\", e as duplicatas dele (DUPLICATAS) somam " + Soma + ", e o total dele é " +
               Total + ": ele não será enviado assim. Acerte os valores em DUPLICATAS.";
    };
    const auto aMao = [&](std::vector<const char*> Valores) {
        Tfrmdupli& d = Duplicatas();
        for (size_t k = 0; k < Valores.size(); ++k) {
            Digitar(d.edtBoleto[k], "00" + std::to_string(k + 1));
            Digitar(d.edtValor[k], Valores[k]);
        }
    };
    const struct {
        const char* Caso;
        std::function<void()> Digitar;
        std::string Aviso;  // of "Gravar" and the closing of DUPLICATAS
        const char* Total;
        const char* Soma;
        const char* Parcelas;  // the open instalments, as stored
    } casos[] = {
        {"generated, then the freight changed",
         [&] {
             ClicarComMouse(Escolher(2).btnGerar);
             DigitarNaGradeItens(J(), 0, "Valor Frete", "300");
         },
         soma("200,00", "300,00"), "300,00", "200,00", "100 100"},
        {"typed by hand",
         [&] {
             aMao({"10", "10", "10"});
         },
         soma("30,00", "200,00"), "200,00", "30,00", "10 10 10"},
        {"short by a cent",
         [&] {
             aMao({"99,99", "100"});
         },
         soma("199,99", "200,00"), "200,00", "199,99", "99.99 100"},
        {"empty", [] {}, "", "200,00", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        delete duplicatas_.data();  // no count chosen yet
        Executar("DELETE FROM notassai");
        Executar("DELETE FROM itensnota");
        Executar("DELETE FROM lancbanco");
        Executar("DELETE FROM lancpag");
        NovoRegistro("4", {{"CondicaoPag", "A PRAZO"}, {"ValorTotalNOTA", 200.0}}, {{{"ValorUnit", 200.0}}});
        c.Digitar();
        prompter_.EsperarMensagem(
            !c.Aviso.empty() ? c.Aviso
                             : "O CT-e 4 é \"A PRAZO\" e não tem duplicatas: nenhum valor foi digitado em DUPLICATAS, "
                               "e nenhuma parcela a receber foi lançada para ele.");
        ClicarComMouse(J().BitBtn12);
        std::string abertas;
        for (const auto& l : Consultar("SELECT Valor FROM lancpag WHERE Quitado = 'A RECEBER' ORDER BY Historico"))
            abertas += (abertas.empty() ? "" : " ") + l[0].toString().toStdString();
        EXPECT_EQ(abertas, c.Parcelas);

        Digitar(J().DBEdit17, "financeiro@cliente.test");
        SairDoControle(J().DBEdit17);
        EXPECT_EQ(ColunaNota("4", "emailcli").toString().toStdString(), "financeiro@cliente.test");

        Tfrmdupli& d = Duplicatas();
        EXPECT_EQ(d.edtTotalCTe->text().toStdString(), c.Total);
        EXPECT_EQ(d.edtSomaDuplicatas->text().toStdString(), c.Soma);
        if (!c.Aviso.empty()) prompter_.EsperarMensagem(c.Aviso);
        d.close();
        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
    }
}

// CT-e 7 of 200 in 2 x 100; at the finance desk the first is settled whole ("Baixar Duplicata") or 30 of it
// ("REPARCELAR CONTA"); then the freight is changed to 300 in the grid. "Gravar" tells the slots' sum against the total
// and what each slot has settled at the desk, its parts added up.
TEST_F(ParcelasDoFinanceiro, SomaDasDuplicatasNomeiaOQuitadoDeCadaUma) {
    const struct {
        const char* Caso;
        std::function<void()> Fazer;
        const char* Quitado;
    } casos[] = {
        {"settled whole", [&] { BaixarAPrimeira(*lanca_); }, "100,00"},
        {"30 received (REPARCELAR)", [&] { Reparcelar(); }, "30,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Limpar();
        Cte(true);
        Desk();
        c.Fazer();
        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
        DigitarNaGradeItens(J(), 0, "Valor Frete", "300");
        prompter_.EsperarMensagem(
            std::string("O CT-e 7 é \"A PRAZO\", e as duplicatas dele (DUPLICATAS) somam 200,00, e o "
                        "total dele é 300,00 (já quitados no financeiro: ") +
            c.Quitado +
            " da duplicata 1): ele não será enviado assim. Acerte os valores em "
            "DUPLICATAS.");
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(ColunaNota("7", "ValorTotalNOTA").toDouble(), 300);
    }
}

// The freight typed in the grid and confirmed with Enter, not stored yet: a count chosen in DUPLICATAS stores the
// line first and splits the total of the stored lines.
TEST_F(ParcelasDoFinanceiro, EscolhaDivideOTotalDasLinhasGravadas) {
    NovoRegistro("4", {{"CondicaoPag", "A PRAZO"}, {"ValorTotalNOTA", 200.0}}, {{{"ValorUnit", 200.0}}});
    DigitarNaGradeItens(J(), 0, "Valor Frete", "300");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Tfrmdupli& d = Escolher(2);
    EXPECT_EQ(d.edtValor[0]->text().toStdString(), "150");
    EXPECT_EQ(d.edtValor[1]->text().toStdString(), "150");
    EXPECT_EQ(d.edtTotalCTe->text().toStdString(), "300,00");
    EXPECT_EQ(d.edtSomaDuplicatas->text().toStdString(), "300,00");
    EXPECT_EQ(Consultar("SELECT ValorUnit FROM itensnota WHERE NumNota = '4'")[0][0].toDouble(), 300);
    EXPECT_EQ(ColunaNota("4", "ValorTotalNOTA").toDouble(), 300);
}

}  // namespace
