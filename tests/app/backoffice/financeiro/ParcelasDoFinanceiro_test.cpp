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
        Executar(
            "UPDATE notassai SET Enviada = 1, Chave_acesso = '31300912345678000195570010000000071000000070', "
            "Protocolo = '131300000000007' WHERE NotaFiscal = '7'");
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
    // The instalments of CT-e Numero's slots, by slot, their values ("vazio" for none).
    std::string AReceber(const std::string& Numero) {
        std::string texto;
        for (const auto& l : Consultar("SELECT COALESCE(Valor, 'vazio') FROM lancpag WHERE Historico LIKE ? ORDER BY "
                                       "Historico, Documento",
                                       {QString::fromStdString("DUPLICATA NFe" + Numero + "/%")}))
            texto += (texto.empty() ? "" : " ") + l[0].toString().toStdString();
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
// other station's "Gravar" tell the desk's sum where it is not the CT-e's total, and which instalments the desk holds
// where the click changed what the CT-e would write and it differs from them (leaving a box says nothing). The rest
// of a split keeps the history and kind of its instalment.
TEST_F(ParcelasDoFinanceiro, OperacoesDoFinanceiroContraAsGravacoesDoCTe) {
    struct TOperacao {
        const char* Nome;
        bool APrazo;
        bool DoFinanceiro;  // the desk took the instalments over
        bool Soma;          // they do not add up to the CT-e's total
        std::function<void()> Fazer;
    };
    const TOperacao operacoes[] = {
        {"Baixar", true, false, false, [&] { BaixarAPrimeira(*lanca_); }},
        {"REPARCELAR", true, true, false, [&] { Reparcelar(); }},
        {"ALTERAR VALOR E DATA", true, true, true, [&] { AlterarValorEData(); }},  // 80 + 100
        {"Cancelar Baixas of a slot", true, true, false,
         [&] {
             BaixarAPrimeira(*lanca_);
             CancelarBaixa();
         }},
        {"Cancelar Baixas of the cash instalment", false, true, false, [&] { CancelarBaixa(); }},
        {"Forma de Pagamento", true, true, false, [&] { TrocarForma(*lanca_, "30/60/90"); }},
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
                if (o.DoFinanceiro && c.Avisa && (o.Soma || c.Condicao))
                    prompter_.EsperarMensagemIniciada(DoFinanceiro);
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
            Digitar(d.edtVenc[k], "30/1" + std::to_string(k) + "/2030");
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
// ("REPARCELAR CONTA", which makes the instalments the desk's); then the freight is changed to 300 in the grid.
// "Gravar" tells the slots' sum against the total and what each slot has settled at the desk, or, on the desk's
// instalments, their sum and where to change them.
TEST_F(ParcelasDoFinanceiro, SomaDasDuplicatasNomeiaOQuitadoDeCadaUma) {
    const struct {
        const char* Caso;
        std::function<void()> Fazer;
        std::function<std::string()> Aviso;
    } casos[] = {
        {"settled whole", [&] { BaixarAPrimeira(*lanca_); },
         [] {
             return std::string(
                 "O CT-e 7 é \"A PRAZO\", e as duplicatas dele (DUPLICATAS) somam 200,00, e o total dele "
                 "é 300,00 (já quitados no financeiro: 100,00 da duplicata 1; a lançar de DUPLICATAS: 100,00): ele "
                 "não será enviado "
                 "assim. Acerte os valores em DUPLICATAS.");
         }},
        {"30 received (REPARCELAR)", [&] { Reparcelar(); },
         [&] {
             return "As duplicatas do CT-e 7 foram alteradas no financeiro (CONTROLE FINANCEIRO), e só lá são "
                    "alteradas "
                    "agora. No CT-e 7, as duplicatas dele no financeiro (movimento " +
                    Movimento() +
                    ") somam 200,00, e o total dele é 300,00: ele não será enviado assim. Acerte-as no financeiro "
                    "(CONTROLE FINANCEIRO, \"&Baixar Duplicatas\", \"ALTERAR VALOR E DATA\").";
         }},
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
        prompter_.EsperarMensagem(c.Aviso());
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

// CT-e 4 of 200, "A PRAZO", its slots typed in DUPLICATAS: values and due dates with no boleto number, with BOLETO1
// only, with BOLETO2 only and slot 1 without its due date, and slot 1 whole with the count left on "2 vezes" by CT-e 3.
// Slots 1 to the last with a boleto number are the instalments: "Soma das duplicatas" adds them up; "Gravar" and the
// closing of DUPLICATAS write them, name what is typed outside them or missing inside them, and tell their sum
// against the total; the count chosen for another CT-e is not applied.
TEST_F(ParcelasDoFinanceiro, SoAsDuplicatasAteOUltimoBoletoSaoLancadas) {
    const std::string somam = "O CT-e 4 é \"A PRAZO\", e as duplicatas dele (DUPLICATAS) somam ";
    const std::string fora = "Em DUPLICATAS, só são lançadas as duplicatas de 1 até a última com número de boleto: ";
    const std::string acerte = ". Acerte os valores em DUPLICATAS e digite nela o que falta.";
    const struct {
        const char* Caso;
        bool Contagem;  // CT-e 3 chose "2 vezes" before
        const char* Boleto[2];
        const char* Venc[2];
        const char* Valor[2];
        const char* Soma;
        std::string Aviso;
        const char* Parcelas;
    } casos[] = {
        {"no boleto number",
         false,
         {"", ""},
         {"30/10/2030", "29/11/2030"},
         {"100", "100"},
         "0,00",
         somam + "0,00, e o total dele é 200,00: ele não será enviado assim. " + fora +
             "VL1: 100,00 sem número de boleto; Venc 1: 30/10/2030 sem número de boleto; VL2: 100,00 sem número de "
             "boleto; Venc 2: 29/11/2030 sem número de boleto" +
             acerte,
         ""},
        {"BOLETO1 only",
         false,
         {"001", ""},
         {"30/10/2030", "29/11/2030"},
         {"100", "100"},
         "100,00",
         somam + "100,00, e o total dele é 200,00: ele não será enviado assim. " + fora +
             "VL2: 100,00 sem número de boleto; Venc 2: 29/11/2030 sem número de boleto" + acerte,
         "100"},
        {"BOLETO2 only",
         false,
         {"", "002"},
         {"", "29/11/2030"},
         {"100", "100"},
         "200,00",
         "No CT-e 4: A duplicata 1 é lançada sem número de boleto e sem vencimento (Boleto 1 vazio; Venc 1 vazio). O "
         "CT-e é enviado assim. Se não for o caso, digite em DUPLICATAS o que falta.",
         "100 100"},
        {"count left by another CT-e", true, {"001", ""}, {"30/10/2030", ""}, {"200", ""}, "200,00", "", "200"},
    };
    for (const bool fechando : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.Caso) + (fechando ? ", closing DUPLICATAS" : ", Gravar"));
            Limpar();
            delete duplicatas_.data();
            if (c.Contagem) {
                NovoRegistro("3", {{"CondicaoPag", "A PRAZO"}, {"ValorTotalNOTA", 100.0}}, {{{"ValorUnit", 100.0}}});
                Escolher(2).close();
                ASSERT_EQ(AReceber("3"), "50 50");
            }
            NovoRegistro("4", {{"CondicaoPag", "A PRAZO"}, {"ValorTotalNOTA", 200.0}}, {{{"ValorUnit", 200.0}}});
            Tfrmdupli& d = Duplicatas();
            for (int k = 0; k < 2; ++k) {
                if (*c.Boleto[k]) Digitar(d.edtBoleto[k], c.Boleto[k]);
                if (*c.Venc[k]) Digitar(d.edtVenc[k], c.Venc[k]);
                if (*c.Valor[k]) Digitar(d.edtValor[k], c.Valor[k]);
            }
            EXPECT_EQ(d.edtSomaDuplicatas->text().toStdString(), c.Soma);
            if (!c.Aviso.empty()) prompter_.EsperarMensagem(c.Aviso);
            if (fechando)
                d.close();
            else
                ClicarComMouse(J().BitBtn12);
            EXPECT_EQ(AReceber("4"), c.Parcelas);
            EXPECT_EQ(ColunaNota("4", "VALOR2").isNull(), !*c.Valor[1]);
            J().activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
        }
}

// CT-e 7 of 200 in 2 x 100, made the desk's by "REPARCELAR CONTA" (30 of the first received), by the desk's plan
// ("30/60/90") or by "ALTERAR VALOR E DATA" (the first 80); the freight then goes to 250 in the grid, at this station
// or at another. Its "Gravar" tells the desk's sum against the total and where to change it, never DUPLICATAS; raising
// a slot in DUPLICATAS so that they sum 250 changes nothing of the desk's and its closing says the same once, listing
// the desk's instalments, with one instruction; "Gravar" of a phone then says the sum alone.
TEST_F(ParcelasDoFinanceiro, ReceberDoFinanceiroContraOTotal) {
    const struct {
        const char* Nome;
        std::function<void()> Fazer;
        const char* Soma;
    } operacoes[] = {
        {"REPARCELAR", [&] { Reparcelar(); }, "200,00"},
        {"plan", [&] { TrocarForma(*lanca_, "30/60/90"); }, "200,00"},
        {"ALTERAR VALOR E DATA", [&] { AlterarValorEData(); }, "180,00"},
    };
    for (const bool outra : {false, true})
        for (const auto& o : operacoes) {
            SCOPED_TRACE(std::string(o.Nome) + (outra ? ", other station" : ", this station"));
            Limpar();
            Cte(true);
            Desk();
            o.Fazer();
            J().activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
            const std::string parcelas = Parcelas();
            const std::string inicio =
                "As duplicatas do CT-e 7 foram alteradas no financeiro (CONTROLE FINANCEIRO), e "
                "só lá são alteradas agora. No CT-e 7, as duplicatas dele no financeiro "
                "(movimento " +
                Movimento() + ") somam " + o.Soma + ", e o total dele é 250,00: ele não será enviado assim.";
            const std::string instrucao =
                " Acerte-as no financeiro (CONTROLE FINANCEIRO, \"&Baixar Duplicatas\", \"ALTERAR VALOR E DATA\").";
            prompter_.EsperarMensagem(inicio + instrucao);
            if (outra) {
                const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("7");
                DigitarNaGradeItens(*b->Janela, 0, "Valor Frete", "250");
                ClicarComMouse(b->Janela->BitBtn12);
                IrPara("7");
            } else {
                DigitarNaGradeItens(J(), 0, "Valor Frete", "250");
                ClicarComMouse(J().BitBtn12);
            }
            EXPECT_EQ(ColunaNota("7", "ValorTotalNOTA").toDouble(), 250);
            EXPECT_EQ(Parcelas(), parcelas);

            Tfrmdupli& d = Duplicatas();
            Digitar(d.edtValor[1], "150");
            prompter_.EsperarMensagemIniciada(inicio + " O que mudou no CT-e não foi levado a elas: o movimento " +
                                              Movimento() + " tem \"");
            d.close();
            EXPECT_EQ(prompter_.Registro.back().find("DUPLICATAS"), std::string::npos) << prompter_.Registro.back();
            EXPECT_TRUE(prompter_.Registro.back().ends_with(instrucao)) << prompter_.Registro.back();
            EXPECT_EQ(Parcelas(), parcelas);

            J().activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
            prompter_.EsperarMensagem(inicio + instrucao);
            Digitar(J().DBEdit17, "financeiro@cliente.test");
            ClicarComMouse(J().BitBtn12);
            EXPECT_EQ(Parcelas(), parcelas);
        }
}

// CT-e 7 of 200 in 2 x 100, planned at the desk ("30/60/90": 66,67 + 66,67 + 66,66). "Gravar" of an e-mail says nothing
// of the desk's instalments; slots typed in DUPLICATAS as the desk holds them say nothing at its closing; slots that
// differ (150 + 50) are told once, the desk's instalments listed, with one instruction, and none is written.
TEST_F(ParcelasDoFinanceiro, ListaDoFinanceiroSoQuandoOCliqueMudaOQueDifere) {
    Cte(true);
    Desk();
    TrocarForma(*lanca_, "30/60/90");
    J().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
    const std::string parcelas = Parcelas();
    Digitar(J().DBEdit17, "financeiro@cliente.test");
    ClicarComMouse(J().BitBtn12);

    Tfrmdupli& d = Duplicatas();
    const char* iguais[] = {"66,67", "66,67", "66,66"};
    for (int k = 0; k < 3; ++k) {
        Digitar(d.edtBoleto[k], "00" + std::to_string(k + 1));
        Digitar(d.edtVenc[k], "30/1" + std::to_string(k) + "/2030");
        Digitar(d.edtValor[k], iguais[k]);
    }
    d.close();
    EXPECT_EQ(ColunaNota("7", "VALOR3").toDouble(), 66.66);

    Duplicatas();
    QTest::mouseClick(d.btnLimpar, Qt::LeftButton);
    for (int k = 0; k < 2; ++k) {
        Digitar(d.edtBoleto[k], "00" + std::to_string(k + 1));
        Digitar(d.edtVenc[k], "30/1" + std::to_string(k) + "/2030");
        Digitar(d.edtValor[k], k == 0 ? "150" : "50");
    }
    prompter_.EsperarMensagem(
        "As duplicatas do CT-e 7 foram alteradas no financeiro (CONTROLE FINANCEIRO), e só lá são alteradas agora. O "
        "que mudou no CT-e não foi levado a elas: o movimento " +
        Movimento() +
        " tem \"DUPLICATA(S) DA NFe7\" (66,67, A RECEBER); \"DUPLICATA(S) DA NFe7\" (66,67, A RECEBER); "
        "\"DUPLICATA(S) DA NFe7\" (66,66, A RECEBER). Acerte-as no financeiro (CONTROLE FINANCEIRO, \"&Baixar "
        "Duplicatas\", \"ALTERAR VALOR E DATA\"), se for o caso.");
    d.close();
    EXPECT_EQ(Parcelas(), parcelas);
}

// CT-e 7 of 200 in 2 x 100, authorized or being sent (marked by another station); in DUPLICATAS the slots are typed
// 10 + 10 + 10, with an e-mail typed beside them, and the record is stored by "Gravar", by leaving "Email Cliente",
// by the closing of DUPLICATAS, by its button, or so typed and saved at another station. The slots are neither stored
// nor written; the e-mail is; "Gravar", the closing and the button tell both sums, the slots not stored and
// DUPLICATAS, for a CT-e already sent; leaving a box says nothing. Slots that add up to the total (150 + 50) are stored
// and written.
TEST_F(ParcelasDoFinanceiro, DuplicatasDoEnviadoQueNaoSomamOTotal) {
    const auto digitar = [&](Tfrmnota& Janela, Tfrmdupli& D) {
        for (int k = 0; k < 3; ++k) {
            Digitar(D.edtBoleto[k], "00" + std::to_string(k + 1));
            Digitar(D.edtValor[k], "10");
        }
        Janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Janela; }));
        Digitar(Janela.DBEdit17, "financeiro@cliente.test");
    };
    const struct {
        const char* Nome;
        bool Avisa;
        bool Outra;  // typed and saved at another station
        std::function<void()> Gravar;
    } caminhos[] = {
        {"Gravar", true, false, [&] { ClicarComMouse(J().BitBtn12); }},
        {"leaving a box", false, false, [&] { SairDoControle(J().DBEdit17); }},
        {"closing DUPLICATAS", true, false, [&] { Duplicatas().close(); }},
        {"Gerar Financeiro", true, false, [&] { QTest::mouseClick(Duplicatas().btnGerar, Qt::LeftButton); }},
        {"other station", true, true,
         [&] {
             const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("7");
             b->Janela->PageControl->setCurrentIndex(1);
             auto* d = new Tfrmdupli(b->Modulo, b->Janela.get());
             d->show();
             digitar(*b->Janela, *d);
             ClicarComMouse(b->Janela->BitBtn12);
             delete d;
             IrPara("7");
         }},
    };
    for (const bool marcado : {false, true})
        for (const auto& c : caminhos) {
            SCOPED_TRACE(std::string(marcado ? "being sent, " : "authorized, ") + c.Nome);
            Executar("DELETE FROM envio_cte");
            Limpar();
            Cte(true);
            if (marcado) {
                Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio) VALUES (" +
                         ColunaNota("7", "INDEX").toString().toStdString() + ", '', 'ana em fiscal-2', NOW())");
                IrPara("7");
            } else {
                Autorizado();
            }
            const std::string parcelas = Parcelas();
            Tfrmdupli& d = Duplicatas();
            if (!c.Outra) digitar(J(), d);
            if (c.Avisa)
                prompter_.EsperarMensagem(
                    std::string("O CT-e 7 ") + (marcado ? "está sendo enviado à SEFAZ" : "foi autorizado pela SEFAZ") +
                    " com o total de 200,00, e as duplicatas digitadas em DUPLICATAS somam 30,00: elas não foram "
                    "gravadas, e as parcelas a receber dele ficaram como estavam (\"Boleto 3\": 003; \"VL1\": 10; "
                    "\"VL2\": 10; \"VL3\": 10). Para mudá-las, digite em DUPLICATAS duplicatas que somem 200,00.");
            c.Gravar();
            QApplication::processEvents();
            EXPECT_EQ(ColunaNota("7", "emailcli").toString().toStdString(), "financeiro@cliente.test");
            EXPECT_EQ(ColunaNota("7", "VALOR1").toDouble(), 100);
            EXPECT_EQ(ColunaNota("7", "VALOR2").toDouble(), 100);
            EXPECT_TRUE(ColunaNota("7", "VALOR3").isNull());
            EXPECT_TRUE(ColunaNota("7", "BOLETO3").isNull());
            EXPECT_EQ(Parcelas(), parcelas);
            EXPECT_EQ(d.edtValor[0]->text().toStdString(), "100");
            J().activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
        }

    SCOPED_TRACE("adding up to the total");
    Limpar();
    Cte(true);
    Autorizado();
    Tfrmdupli& d = Duplicatas();
    Digitar(d.edtValor[0], "150");
    Digitar(d.edtValor[1], "50");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(ColunaNota("7", "VALOR1").toDouble(), 150);
    EXPECT_EQ(AReceber("7"), "150 50");
}

// CT-e 7 of 200, authorized or being sent (marked by another station), whose receivable a store would leave unlike its
// total: "A PRAZO" 2 x 100 with VL1 and VL2 emptied in DUPLICATAS; the first settled whole at the desk and "Limpar
// tudo"; "A VISTA" (200 received by its save) with "Forma de Pagamento" set to "A PRAZO" and nothing typed. Stored by
// "Gravar", by leaving "Email Cliente" or by the closing of DUPLICATAS: neither the slots nor the condition are stored
// or written, what was received stays, the e-mail typed beside them is stored, and "Gravar" and the closing tell both
// sums, what is settled and what to do (leaving a box says nothing). Once the desk settled both, "Limpar tudo" adds
// up and is stored.
TEST_F(ParcelasDoFinanceiro, ReceberDoEnviadoNuncaFicaDiferenteDoTotal) {
    const std::string enviado = "O CT-e 7 foi autorizado pela SEFAZ com o total de 200,00, e ";
    const std::string ficaram = ": elas não foram gravadas, e as parcelas a receber dele ficaram como estavam (";
    const struct {
        const char* Caso;
        bool APrazo;
        int Quitar;  // instalments settled whole at the desk first
        std::function<void(Tfrmdupli&)> Digitar;
        std::string Aviso;  // for an authorized CT-e; empty: stored
    } casos[] = {
        {"values emptied", true, 0,
         [&](Tfrmdupli& D) {
             Digitar(D.edtValor[0], "");
             Digitar(D.edtValor[1], "");
         },
         enviado + "as duplicatas digitadas em DUPLICATAS somam 0,00" + ficaram +
             "\"VL1\": vazio; \"VL2\": vazio). Para mudá-las, digite em DUPLICATAS duplicatas que somem 200,00."},
        {"first settled, Limpar tudo", true, 1, [&](Tfrmdupli& D) { ClicarComMouse(D.btnLimpar); },
         enviado +
             "as duplicatas dele somariam 100,00 (já quitados no financeiro: 100,00 da duplicata 1; nada a lançar de "
             "DUPLICATAS)" +
             ficaram +
             "\"Boleto 1\": vazio; \"Boleto 2\": vazio; \"Venc 1\": vazio; \"Venc 2\": vazio; \"VL1\": vazio; "
             "\"VL2\": vazio). Para mudá-las, digite em DUPLICATAS duplicatas que somem 100,00 além dos 100,00 já "
             "quitados no financeiro."},
        {"both settled, Limpar tudo", true, 2, [&](Tfrmdupli& D) { ClicarComMouse(D.btnLimpar); }, ""},
        {"A VISTA to A PRAZO with nothing typed", false, 0, [&](Tfrmdupli&) { Condicao("A PRAZO"); },
         enviado + "as duplicatas digitadas em DUPLICATAS somam 0,00" + ficaram +
             "\"Forma de Pagamento\": A PRAZO). Para mudá-las, digite em DUPLICATAS duplicatas que somem 200,00."},
    };
    const struct {
        const char* Nome;
        bool Avisa;
        std::function<void()> Gravar;
    } caminhos[] = {
        {"Gravar", true, [&] { ClicarComMouse(J().BitBtn12); }},
        {"leaving a box", false, [&] { SairDoControle(J().DBEdit17); }},
        {"closing DUPLICATAS", true, [&] { Duplicatas().close(); }},
    };
    for (const bool marcado : {false, true})
        for (const auto& c : casos)
            for (const auto& r : caminhos) {
                SCOPED_TRACE(std::string(marcado ? "being sent, " : "authorized, ") + c.Caso + ", " + r.Nome);
                Executar("DELETE FROM envio_cte");
                Limpar();
                Cte(c.APrazo);
                if (c.Quitar > 0) {
                    Desk();
                    for (int k = 0; k < c.Quitar; ++k) BaixarAPrimeira(*lanca_);
                }
                if (marcado) {
                    Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio) VALUES (" +
                             ColunaNota("7", "INDEX").toString().toStdString() + ", '', 'ana em fiscal-2', NOW())");
                    IrPara("7");
                } else {
                    Autorizado();
                }
                const std::string parcelas = Parcelas();
                Tfrmdupli& d = Duplicatas();
                c.Digitar(d);
                J().activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
                Digitar(J().DBEdit17, "financeiro@cliente.test");
                std::string aviso = c.Aviso;
                if (marcado && !aviso.empty())
                    aviso.replace(aviso.find("foi autorizado pela SEFAZ"), 25, "está sendo enviado à SEFAZ");
                if (r.Avisa && !aviso.empty()) prompter_.EsperarMensagem(aviso);
                r.Gravar();
                QApplication::processEvents();
                EXPECT_EQ(ColunaNota("7", "emailcli").toString().toStdString(), "financeiro@cliente.test");
                if (c.Aviso.empty()) {
                    EXPECT_TRUE(ColunaNota("7", "BOLETO1").isNull());
                    EXPECT_EQ(Parcelas(), parcelas);
                } else {
                    EXPECT_EQ(ColunaNota("7", "CondicaoPag").toString().toStdString(),
                              c.APrazo ? "A PRAZO" : "A VISTA");
                    EXPECT_EQ(ColunaNota("7", "VALOR1").isNull(), !c.APrazo);
                    // What was received stays; open instalments are those the stored slots make.
                    std::string valores;
                    for (const auto& l : Consultar("SELECT Valor, Quitado FROM lancpag ORDER BY Historico"))
                        valores += l[0].toString().toStdString() + " " + l[1].toString().toStdString() + "; ";
                    EXPECT_EQ(valores,
                              c.APrazo ? (c.Quitar ? "100 RECEBIDA; 100 A RECEBER; " : "100 A RECEBER; 100 A RECEBER; ")
                                       : "200 RECEBIDA; ");
                    EXPECT_EQ(J().DBComboBox1->currentText().toStdString(), c.APrazo ? "A PRAZO" : "A VISTA");
                }
                if (duplicatas_) duplicatas_->hide();
                J().activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
            }
}

// CT-e 7 of 200 "A VISTA", authorized (200 received by its save): "Forma de Pagamento" set to "A PRAZO" with 2 x 100
// typed in DUPLICATAS and "Gravar" replaces the cash instalment by the two; set back to "A VISTA" and "Gravar" writes
// the cash instalment again. Nothing is said.
TEST_F(ParcelasDoFinanceiro, AVistaParaAPrazoEDeVoltaNoAutorizado) {
    Cte(false);
    Autorizado();
    Condicao("A PRAZO");
    Tfrmdupli& d = Duplicatas();
    for (int k = 0; k < 2; ++k) {
        Digitar(d.edtBoleto[k], "00" + std::to_string(k + 1));
        Digitar(d.edtVenc[k], "30/1" + std::to_string(k) + "/2030");
        Digitar(d.edtValor[k], "100");
    }
    J().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(ColunaNota("7", "CondicaoPag").toString().toStdString(), "A PRAZO");
    EXPECT_EQ(Consultar("SELECT GROUP_CONCAT(CONCAT(Valor, ' ', Quitado) ORDER BY Historico SEPARATOR '; ') FROM "
                        "lancpag")[0][0]
                  .toString()
                  .toStdString(),
              "100 A RECEBER; 100 A RECEBER");
    Condicao("A VISTA");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(ColunaNota("7", "CondicaoPag").toString().toStdString(), "A VISTA");
    EXPECT_EQ(Consultar("SELECT GROUP_CONCAT(CONCAT(Valor, ' ', Quitado) SEPARATOR '; ') FROM lancpag")[0][0]
                  .toString()
                  .toStdString(),
              "200 RECEBIDA");
}

// CT-e 8 "A VISTA" saved; DUPLICATAS' count left on "3 vezes" by CT-e 3. "Forma de Pagamento" set to "A PRAZO" and
// left, DUPLICATAS closed with nothing typed, then "Gravar": no refusal names another station, "A PRAZO" is stored and
// the clerk told it has no instalments; the count is not applied.
TEST_F(ParcelasDoFinanceiro, APrazoSemDuplicatasComContagemDeOutroCTe) {
    NovoRegistro("3", {{"CondicaoPag", "A PRAZO"}, {"ValorTotalNOTA", 90.0}}, {{{"ValorUnit", 90.0}}});
    Escolher(3).close();
    ASSERT_EQ(AReceber("3"), "30 30 30");
    NovoRegistro("8", {}, {{{"ValorUnit", 200.0}}});
    ClicarComMouse(J().BitBtn12);
    Condicao("A PRAZO");
    SairDoControle(J().DBComboBox1);
    Tfrmdupli& d = Duplicatas();
    EXPECT_EQ(d.cbForma->currentText().toStdString(), "3 vezes");
    d.close();
    J().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
    prompter_.EsperarMensagem(
        "O CT-e 8 é \"A PRAZO\" e não tem duplicatas: nenhum valor foi digitado em DUPLICATAS, e nenhuma parcela a "
        "receber foi lançada para ele.");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(ColunaNota("8", "CondicaoPag").toString().toStdString(), "A PRAZO");
    EXPECT_EQ(J().DBComboBox1->currentText().toStdString(), "A PRAZO");
    EXPECT_EQ(AReceber("8"), "");
}

}  // namespace
