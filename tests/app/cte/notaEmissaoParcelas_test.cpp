// "GERAR CTE" with finance on: an "A PRAZO" CT-e whose receivable (the instalments settled at the finance desk and
// those its slots write) does not add up to its total is not sent, the refusal naming both sums, what is settled and
// DUPLICATAS; one with no slot, no value and nothing settled goes as before. Driven through the main window, DUPLICATAS
// and the finance desk, against the fake authority.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "FakeAuthority.h"
#include "MesaFinanceiroFixture.h"
#include "Schemas.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/JanelasTeste.h"
#include "app/backoffice/JanelasRetaguarda.h"
#include "app/backoffice/financeiro/ALTERAVALOR.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/DATA.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/backoffice/financeiro/PassosLancamento.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "platform/rtl/Decimal.h"

namespace {

class EmissaoParcelas : public EmissaoEnvio {
protected:
    ~EmissaoParcelas() override { delete duplicatas_.data(); }

    // "Forma de Pagamento" set to "A PRAZO" by keys, and the valores typed in DUPLICATAS (boleto k, due date, value),
    // in a new DUPLICATAS unless Mesma; Boletos, when given, are typed in place of "001", "002"...
    void APrazo(const std::vector<double>& Valores, const std::vector<std::string>& Boletos = {}, bool Mesma = false) {
        QTest::mouseClick(J().DBComboBox1, Qt::LeftButton);
        J().DBComboBox1->hidePopup();
        QTest::keyClick(J().DBComboBox1, Qt::Key_Down);
        ASSERT_EQ(J().DBComboBox1->currentText().toStdString(), "A PRAZO");
        if (!Mesma || !duplicatas_) {
            delete duplicatas_.data();
            duplicatas_ = new Tfrmdupli(J().Modulo(), &J());
        }
        duplicatas_->show();
        for (size_t k = 0; k < Valores.size(); ++k) {
            const std::string boleto = Boletos.empty() ? "00" + std::to_string(k + 1) : Boletos[k];
            if (!boleto.empty()) Digitar(duplicatas_->edtBoleto[k], boleto);
            Digitar(duplicatas_->edtVenc[k], Vencimento(k));
            Digitar(duplicatas_->edtValor[k], FormatarDecimalBR("0.00", Valores[k]));
        }
    }
    static std::string Vencimento(size_t K) { return "30/1" + std::to_string(K) + "/2030"; }
    double Total() { return std::stod(Coluna(numero_, "ValorTotalNOTA")); }
    // The instalments of the record's movement: value and state, in the order stored.
    std::string Parcelas() {
        std::string texto;
        for (const auto& l : Consultar("SELECT Valor, Quitado FROM lancpag WHERE Numnota = '" +
                                       Coluna(numero_, "movimento") + "' ORDER BY Documento"))
            texto += (texto.empty() ? "" : "; ") + l[0].toString().toStdString() + " " + l[1].toString().toStdString();
        return texto;
    }
    // The states of the instalments of the record's movement, in the order stored.
    std::string Estados() {
        std::string texto;
        for (const auto& l : Consultar("SELECT Quitado FROM lancpag WHERE Numnota = '" + Coluna(numero_, "movimento") +
                                       "' ORDER BY Documento"))
            texto += (texto.empty() ? "" : " ") + l[0].toString().toStdString();
        return texto;
    }
    // "CONTROLE FINANCEIRO" opened from the main window, active and on the record's movement.
    Tfrmlanca1* Desk() {
        auto* financeiro = J().findChild<QPushButton*>("btnFinanceiro");
        if (!financeiro) return nullptr;
        financeiro->click();
        Tfrmlanca1* lanca = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = dynamic_cast<Tfrmlanca1*>(w); l && l->isVisible()) lanca = l;
        if (!lanca) return nullptr;
        lanca->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == lanca; })) return nullptr;
        QTest::mouseClick(lanca->btnAtualizar, Qt::LeftButton);
        EXPECT_EQ(lanca->edtMovimento->text().toStdString(), Coluna(numero_, "movimento"));
        return lanca;
    }
    // At the desk, "&Baixar Duplicatas", a click on open instalment Linha (0-based; -1 the last shown) and Passos in
    // the settlement window before "SAIR".
    void NaAberta(Tfrmlanca1& Lanca, int Linha, const std::function<void(TFRMBAIXA&)>& Passos) {
        NoDialogo([&](QWidget* Dialogo) {
            auto* baixa = dynamic_cast<TFRMBAIXA*>(Dialogo);
            ASSERT_NE(baixa, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(baixa));
            QTableView* grade = baixa->grdAbertas;
            const int linha = Linha < 0 ? grade->model()->rowCount() - 1 : Linha;
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grade->visualRect(grade->model()->index(linha, 0)).center());
            Passos(*baixa);
            if (baixa->isVisible()) QTest::mouseClick(baixa->btnSair, Qt::LeftButton);
        });
        QTest::mouseClick(Lanca.btnBaixar, Qt::LeftButton);
        QApplication::processEvents();
    }
    // "ALTERAR VALOR E DATA" of open instalment Linha: the value Valor makes of the one shown, due 20/11/2030.
    void AlterarValorEData(Tfrmlanca1& Lanca, int Linha, const std::function<double(double)>& Valor) {
        NaAberta(Lanca, Linha, [&](TFRMBAIXA& Baixa) {
            QTest::mouseClick(Baixa.btnAlterar, Qt::LeftButton);
            TFRMDATA* data = Visivel<TFRMDATA>();
            ASSERT_NE(data, nullptr);
            const double atual = data->edtValor->text().remove('.').replace(',', '.').toDouble();
            Digitar(data->edtValor, FormatarDecimalBR("0.00", Valor(atual)));
            Digitar(data->edtData, "20/11/2030");
            QTest::mouseClick(data->btnConcluir, Qt::LeftButton);
        });
    }
    template <class T>
    static T* Visivel() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* j = dynamic_cast<T*>(w); j && j->isVisible()) return j;
        return nullptr;
    }

    QPointer<Tfrmdupli> duplicatas_;
};

std::string Reais(double Valor) { return FormatarDecimalBR("", Valor); }

// Slots typed as 10 + 10 + 10, short of the total by a cent, and the first of two settled at the finance desk with
// the second a cent short: "Gravar" stores them and says so, and "GERAR CTE" sends nothing, marks nothing and leaves
// the record unsent. With no slot value "Gravar" says the CT-e has no instalments, and "GERAR CTE" issues it.
TEST_F(EmissaoParcelas, DuplicatasQueNaoSomamOTotalNaoSaoEnviadas) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    const struct {
        const char* Caso;
        std::function<std::vector<double>(double Total)> Slots;
        bool QuitarPrimeira;
    } casos[] = {
        {"typed by hand",
         [](double) {
             return std::vector<double>{10, 10, 10};
         },
         false},
        {"short by a cent",
         [](double T) {
             return std::vector<double>{T / 2, T / 2 - 0.01};
         },
         false},
        {"first settled at the desk",
         [](double T) {
             return std::vector<double>{T / 2, T / 2 - 0.01};
         },
         true},
    };
    int nfe = 200;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        RegistroPeloEditor(++nfe);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        const double total = Total();
        const std::vector<double> valores = c.Slots(total);
        double soma = 0;
        for (double v : valores) soma += v;
        APrazo(valores);
        const std::string somas =
            "as duplicatas dele (DUPLICATAS) somam " + Reais(soma) + ", e o total dele é " + Reais(total);
        prompter_.EsperarMensagem("O CT-e " + numero_ + " é \"A PRAZO\", e " + somas +
                                  ": ele não será enviado assim. Acerte os valores em DUPLICATAS.");
        J().BitBtn12->click();
        std::string quitada;
        if (c.QuitarPrimeira) {
            Executar("UPDATE lancpag SET Quitado = 'RECEBIDA' WHERE Historico LIKE 'DUPLICATA NFe" + numero_ + "/1 %'");
            quitada = " (já quitados no financeiro: " + Reais(valores[0]) +
                      " da duplicata 1; a lançar de DUPLICATAS: " + Reais(valores[1]) + ")";
        }

        prompter_.EsperarErro("GERAR CTE: O CT-e " + numero_ + " não foi enviado: ele é \"A PRAZO\", e " + somas +
                              quitada + ". Acerte os valores em DUPLICATAS e clique em GERAR CTE de novo.");
        Emitir();
        EXPECT_EQ(Pedidos(autoridade, "enviCTe"), 0);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "");
        EXPECT_TRUE(Consultar("SELECT 1 FROM envio_cte").empty());
    }

    SCOPED_TRACE("empty");
    RegistroPeloEditor(++nfe);
    Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
    RelogioNoPresente();
    APrazo({});
    prompter_.EsperarMensagem("O CT-e " + numero_ +
                              " é \"A PRAZO\" e não tem duplicatas: nenhum valor foi digitado em DUPLICATAS, e "
                              "nenhuma parcela a receber foi lançada para ele.");
    J().BitBtn12->click();
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Emitir();
    EXPECT_EQ(Pedidos(autoridade, "enviCTe"), 1);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
}

// Slots of DUPLICATAS typed with their due dates: with no boleto number, with BOLETO1 only, with BOLETO2 only, and
// slot 1 whole with the count left on "2 vezes" by the CT-e before. Only slots 1 to the last with a boleto number are
// written: "GERAR CTE" sends nothing, marks nothing and leaves the record unsent where those do not add up to the
// total, naming what was typed outside them; it issues the others, with the instalments written. With finance off,
// slots that do not add up are issued as before.
TEST_F(EmissaoParcelas, SoAsDuplicatasAteOUltimoBoletoSaoConferidas) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    const auto fora = [](double Valor, size_t K) {
        const std::string n = std::to_string(K + 1);
        return "VL" + n + ": " + Reais(Valor) + " sem número de boleto; Venc " + n + ": " + Vencimento(K) +
               " sem número de boleto";
    };
    const struct {
        const char* Caso;
        std::vector<std::string> Boletos;
        bool Contagem;    // "2 vezes" chosen in DUPLICATAS for the CT-e before
        bool Financeiro;  // Tipo.ini FINANCEIRO "NF"
        std::function<std::vector<double>(double)> Valores;
        // The sum written and what is outside it, for a record not sent; nothing for one issued.
        std::function<std::pair<double, std::string>(double)> Recusa;
        int Parcelas;  // written, for one issued
    } casos[] = {
        {"no boleto number",
         {"", ""},
         false,
         true,
         [](double T) {
             return std::vector<double>{T / 2, T / 2};
         },
         [&](double T) {
             return std::pair{0.0, fora(T / 2, 0) + "; " + fora(T / 2, 1)};
         },
         0},
        {"BOLETO1 only",
         {"001", ""},
         false,
         true,
         [](double T) {
             return std::vector<double>{T / 2, T / 2};
         },
         [&](double T) {
             return std::pair{T / 2, fora(T / 2, 1)};
         },
         0},
        {"BOLETO2 only",
         {"", "002"},
         false,
         true,
         [](double T) {
             return std::vector<double>{T / 2, T / 2};
         },
         {},
         2},
        {"count left by the CT-e before", {"001"}, true, true, [](double T) { return std::vector<double>{T}; }, {}, 1},
        {"finance off",
         {"001", "002", "003"},
         false,
         false,
         [](double) {
             return std::vector<double>{10, 10, 10};
         },
         {},
         0},
    };
    int nfe = 300;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, c.Financeiro ? "NF" : "");
        if (c.Contagem) {
            RegistroPeloEditor(++nfe);
            APrazo({});
            QTest::mouseClick(duplicatas_->cbForma, Qt::LeftButton);
            duplicatas_->cbForma->hidePopup();
            QTest::keyClick(duplicatas_->cbForma, Qt::Key_Down);
            QTest::keyClick(duplicatas_->cbForma, Qt::Key_Down);
            ASSERT_EQ(duplicatas_->cbForma->currentText().toStdString(), "2 vezes");
            duplicatas_->close();
        }
        RegistroPeloEditor(++nfe);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        const double total = Total();
        APrazo(c.Valores(total), c.Boletos, c.Contagem);
        if (c.Contagem) {
            duplicatas_->close();
            EXPECT_EQ(duplicatas_->cbForma->currentText().toStdString(), "2 vezes");
        }
        if (c.Recusa) {
            const auto [soma, digitado] = c.Recusa(total);
            const std::string somas =
                "as duplicatas dele (DUPLICATAS) somam " + Reais(soma) + ", e o total dele é " + Reais(total);
            const std::string foraDasDuplicatas =
                "Em DUPLICATAS, só são lançadas as duplicatas de 1 até a última com número de boleto: " + digitado +
                ".";
            prompter_.EsperarMensagem("O CT-e " + numero_ + " é \"A PRAZO\", e " + somas +
                                      ": ele não será enviado assim. " + foraDasDuplicatas +
                                      " Acerte os valores em DUPLICATAS e digite nela o que falta.");
            J().BitBtn12->click();
            prompter_.EsperarErro("GERAR CTE: O CT-e " + numero_ + " não foi enviado: ele é \"A PRAZO\", e " + somas +
                                  ". " + foraDasDuplicatas +
                                  " Acerte os valores em DUPLICATAS, digite nela o que falta e clique em GERAR CTE de "
                                  "novo.");
            Emitir();
            EXPECT_EQ(Coluna(numero_, "Enviada"), "");
            EXPECT_TRUE(Consultar("SELECT 1 FROM envio_cte").empty());
            continue;
        }
        // A slot written without its boleto number is named.
        if (c.Financeiro && c.Boletos.size() > 1 && c.Boletos[0].empty())
            prompter_.EsperarMensagem("No CT-e " + numero_ +
                                      ": A duplicata 1 é lançada sem número de boleto (Boleto 1 vazio). O CT-e é "
                                      "enviado assim. Se não for o caso, digite em DUPLICATAS o que falta.");
        if (!c.Contagem) J().BitBtn12->click();
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        const std::string parcelas = c.Parcelas ? Parcelas() : "";
        EXPECT_EQ(std::count(parcelas.begin(), parcelas.end(), ';') + (parcelas.empty() ? 0 : 1), c.Parcelas)
            << parcelas;
    }
}

// Unsent "A PRAZO" CT-e, "GERAR CTE" after "Gravar": boleto numbers without values (BOLETO1 only, every slot) are
// instalments of nothing, and the first instalment settled whole at the finance desk stays beside slots cleared by
// "Limpar tudo"; their receivable does not add up, and "GRAVAR", the closing of DUPLICATAS and "GERAR CTE" name both
// sums and what is settled, nothing being sent. Once the desk settled both, the cleared slots add up and the CT-e is
// issued; so is one whose empty boleto number between two numbered slots is named by "Gravar", and one set from "A
// VISTA" to "A PRAZO" with slots that add up (the cash instalment replaced) and back (written again).
TEST_F(EmissaoParcelas, ReceberSoSomaComQuitadasEDuplicatasEscritas) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    RegistrarJanelasRetaguarda();  // the finance desk
    const auto vazios = [](int Slots) {
        std::string texto;
        for (int k = 1; k <= Slots; ++k)
            texto += (k > 1 ? "; a duplicata " : "A duplicata ") + std::to_string(k) +
                     " não é lançada, pois não tem valor (VL" + std::to_string(k) + " vazio)";
        return texto;
    };
    // The desk settles the first open instalment whole, Vezes times.
    const auto quitar = [&](int Vezes) {
        Tfrmlanca1* lanca = Desk();
        ASSERT_NE(lanca, nullptr);
        for (int k = 0; k < Vezes; ++k)
            NaAberta(*lanca, 0, [](TFRMBAIXA& Baixa) { QTest::mouseClick(Baixa.btnBaixar, Qt::LeftButton); });
        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
    };
    const auto limparTudo = [&] {
        duplicatas_->show();
        QTest::mouseClick(duplicatas_->btnLimpar, Qt::LeftButton);
    };
    const struct {
        const char* Caso;
        // Types, stores and says what "Gravar" and DUPLICATAS tell; the refusal's sums, what the slots lack and what
        // to mend, or nothing for a CT-e issued.
        std::function<std::string(double Total)> Fazer;
        int Parcelas;  // open and settled, for one issued
    } casos[] = {
        {"BOLETO1 only",
         [&](double T) {
             APrazo({});
             Digitar(duplicatas_->edtBoleto[0], "001");
             const std::string somas = "as duplicatas dele (DUPLICATAS) somam 0,00, e o total dele é " + Reais(T);
             prompter_.EsperarMensagem("O CT-e " + numero_ + " é \"A PRAZO\", e " + somas +
                                       ": ele não será enviado assim. " + vazios(1) +
                                       ". Acerte os valores em DUPLICATAS e digite nela o que falta.");
             J().BitBtn12->click();
             return somas + ". " + vazios(1) + ". Acerte os valores em DUPLICATAS, digite nela o que falta e";
         },
         0},
        {"boleto numbers in every slot",
         [&](double T) {
             APrazo({});
             for (int k = 0; k < 4; ++k) Digitar(duplicatas_->edtBoleto[k], "00" + std::to_string(k + 1));
             const std::string somas = "as duplicatas dele (DUPLICATAS) somam 0,00, e o total dele é " + Reais(T);
             prompter_.EsperarMensagem("O CT-e " + numero_ + " é \"A PRAZO\", e " + somas +
                                       ": ele não será enviado assim. " + vazios(4) +
                                       ". Acerte os valores em DUPLICATAS e digite nela o que falta.");
             J().BitBtn12->click();
             return somas + ". " + vazios(4) + ". Acerte os valores em DUPLICATAS, digite nela o que falta e";
         },
         0},
        {"first settled, Limpar tudo",
         [&](double T) {
             APrazo({T - 0.01, 0.01});
             J().BitBtn12->click();
             quitar(1);
             limparTudo();
             const std::string somas =
                 "as duplicatas dele (DUPLICATAS) somam " + Reais(T - 0.01) + ", e o total dele é " + Reais(T) +
                 " (já quitados no financeiro: " + Reais(T - 0.01) + " da duplicata 1; nada a lançar de DUPLICATAS)";
             const std::string aviso = "O CT-e " + numero_ + " é \"A PRAZO\", e " + somas +
                                       ": ele não será enviado assim. Acerte os valores em DUPLICATAS.";
             prompter_.EsperarMensagem(aviso);
             duplicatas_->close();
             J().activateWindow();
             prompter_.EsperarMensagem(aviso);
             J().BitBtn12->click();
             return somas + ". Acerte os valores em DUPLICATAS e";
         },
         0},
        {"both settled, Limpar tudo",
         [&](double T) {
             APrazo({T - 0.01, 0.01});
             J().BitBtn12->click();
             quitar(2);
             limparTudo();
             duplicatas_->close();
             J().activateWindow();
             J().BitBtn12->click();
             return std::string();
         },
         2},
        {"empty boleto number between two",
         [&](double T) {
             APrazo({T - 0.02, 0.01, 0.01}, {"001", "", "003"});
             prompter_.EsperarMensagem("No CT-e " + numero_ +
                                       ": A duplicata 2 é lançada sem número de boleto (Boleto 2 vazio). O CT-e é "
                                       "enviado assim. Se não for o caso, digite em DUPLICATAS o que falta.");
             J().BitBtn12->click();
             return std::string();
         },
         3},
        {"A VISTA to A PRAZO and back",
         [&](double T) {
             APrazo({T - 0.01, 0.01});
             J().BitBtn12->click();
             // The cash instalment its first save wrote is replaced by the two slots.
             EXPECT_EQ(Estados(), "A RECEBER A RECEBER");
             QTest::mouseClick(J().DBComboBox1, Qt::LeftButton);
             J().DBComboBox1->hidePopup();
             QTest::keyClick(J().DBComboBox1, Qt::Key_Up);
             EXPECT_EQ(J().DBComboBox1->currentText().toStdString(), "A VISTA");
             J().BitBtn12->click();
             EXPECT_EQ(Estados(), "RECEBIDA");
             return std::string();
         },
         1},
    };
    int nfe = 500;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Executar("DELETE FROM lancpag");
        RegistroPeloEditor(++nfe);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        const double total = Total();
        const std::string recusa = c.Fazer(total);
        if (!recusa.empty()) {
            prompter_.EsperarErro("GERAR CTE: O CT-e " + numero_ + " não foi enviado: ele é \"A PRAZO\", e " + recusa +
                                  " clique em GERAR CTE de novo.");
            Emitir();
            EXPECT_EQ(Pedidos(autoridade, "enviCTe"), 0);
            EXPECT_EQ(Coluna(numero_, "Enviada"), "");
            EXPECT_TRUE(Consultar("SELECT 1 FROM envio_cte").empty());
            continue;
        }
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        const std::string parcelas = Parcelas();
        EXPECT_EQ(std::count(parcelas.begin(), parcelas.end(), ';') + 1, c.Parcelas) << parcelas;
        J().activateWindow();
    }
}

// Unsent "A PRAZO" CT-e, its slots typed in DUPLICATAS: the total in VL1 and 0,00 in VL2; 50 more than the total in
// VL1 and -50,00 in VL2; an empty boleto number between two numbered slots. Stored by "Gravar", which says what a slot
// lacks and what becomes of it, or left typed for "GERAR CTE" to store. A slot of 0,00 or less makes no instalment and
// is not counted: "GERAR CTE" issues the first, with one instalment, and refuses the second, naming the slot left out,
// sending nothing; the third is issued, its second instalment written without a number.
TEST_F(EmissaoParcelas, SlotSemValorNaoELancadoNemSomado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    const std::string falta = " Se não for o caso, digite em DUPLICATAS o que falta.";
    const std::string zero = "A duplicata 2 não é lançada, pois o valor dela não é maior que zero (VL2: ";
    const struct {
        const char* Caso;
        std::vector<std::string> Boletos;
        std::function<std::vector<double>(double)> Valores;
        std::function<std::string(double)> Aviso;   // "Gravar"'s, N for the number
        std::function<std::string(double)> Recusa;  // "GERAR CTE"'s, nothing for one issued
        std::function<std::string(double)> Parcelas;
    } casos[] = {
        {"total + 0,00",
         {},
         [](double T) {
             return std::vector<double>{T, 0};
         },
         [&](double) { return "No CT-e N: " + zero + "0,00). O CT-e é enviado assim." + falta; },
         {},
         [](double T) { return Reais(T) + " A RECEBER"; }},
        {"total + 50,00 and -50,00",
         {},
         [](double T) {
             return std::vector<double>{T + 50, -50};
         },
         [&](double T) {
             return "O CT-e N é \"A PRAZO\", e as duplicatas dele (DUPLICATAS) somam " + Reais(T + 50) +
                    ", e o total dele é " + Reais(T) + ": ele não será enviado assim. " + zero +
                    "-50,00). Acerte os valores em DUPLICATAS e digite nela o que falta.";
         },
         [&](double T) {
             return "O CT-e N não foi enviado: ele é \"A PRAZO\", e as duplicatas dele (DUPLICATAS) somam " +
                    Reais(T + 50) + ", e o total dele é " + Reais(T) + ". " + zero +
                    "-50,00). Acerte os valores em DUPLICATAS, digite nela o que falta e clique em GERAR CTE de novo.";
         },
         [](double T) { return Reais(T + 50) + " A RECEBER"; }},
        {"an empty boleto number between two",
         {"001", "", "003"},
         [](double T) {
             return std::vector<double>{T - 0.02, 0.01, 0.01};
         },
         [&](double) {
             return "No CT-e N: A duplicata 2 é lançada sem número de boleto (Boleto 2 vazio). O CT-e é enviado "
                    "assim." +
                    falta;
         },
         {},
         [](double T) { return Reais(T - 0.02) + " A RECEBER; 0,01 A RECEBER; 0,01 A RECEBER"; }},
    };
    const auto comNumero = [&](std::string Texto) {
        for (size_t i = Texto.find("CT-e N"); i != std::string::npos; i = Texto.find("CT-e N", i))
            Texto.replace(i + 5, 1, numero_);
        return Texto;
    };
    int nfe = 600;
    for (const bool gravar : {true, false})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.Caso) + (gravar ? ", Gravar" : ", typed"));
            RegistroPeloEditor(++nfe);
            Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
            RelogioNoPresente();
            const double total = Total();
            const std::vector<double> valores = c.Valores(total);
            APrazo(valores, c.Boletos);
            if (gravar) {
                prompter_.EsperarMensagem(comNumero(c.Aviso(total)));
                J().BitBtn12->click();
            }
            if (c.Recusa)
                prompter_.EsperarErro("GERAR CTE: " + comNumero(c.Recusa(total)));
            else
                prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
            Emitir();
            EXPECT_EQ(Pedidos(autoridade, "enviCTe", ChaveDoRegistro()), c.Recusa ? 0 : 1);
            EXPECT_EQ(Coluna(numero_, "Enviada"), c.Recusa ? "" : "1");
            for (size_t k = 0; k < valores.size(); ++k)
                EXPECT_EQ(Reais(std::stod(Coluna(numero_, "VALOR" + std::to_string(k + 1)))), Reais(valores[k])) << k;
            std::string parcelas;
            for (const auto& l : Consultar("SELECT Valor, Quitado FROM lancpag WHERE Numnota = '" +
                                           Coluna(numero_, "movimento") + "' ORDER BY Documento"))
                parcelas +=
                    (parcelas.empty() ? "" : "; ") + Reais(l[0].toDouble()) + " " + l[1].toString().toStdString();
            EXPECT_EQ(parcelas, c.Parcelas(total));
            J().activateWindow();
        }
}

// CT-e "A PRAZO" in two slots that add up to its total, made the desk's ("CONTROLE FINANCEIRO", "&Baixar
// Duplicatas") by "REPARCELAR CONTA" (30 received of the first), by "ALTERAR VALOR E DATA" (the first 80), or by the
// desk's plan ("30/60/90"); the freight is then raised by 50 and saved. "Gravar" and "GERAR CTE" tell the desk's sum
// against the total and where to change it, never DUPLICATAS, and nothing is sent nor marked. Once the desk's last
// open instalment makes them add up ("ALTERAR VALOR E DATA"), "GERAR CTE" issues the CT-e and leaves every instalment
// as the desk left it, saying nothing of them.
TEST_F(EmissaoParcelas, ReceberDoFinanceiroConferidoNaEmissao) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    RegistrarJanelasRetaguarda();  // the finance desk
    const struct {
        const char* Nome;
        std::function<void(Tfrmlanca1&)> Fazer;
    } operacoes[] = {
        {"REPARCELAR",
         [&](Tfrmlanca1& Lanca) {
             NaAberta(Lanca, 0, [&](TFRMBAIXA& Baixa) {
                 QTest::mouseClick(Baixa.btnReparcelar, Qt::LeftButton);
                 auto* reparcelar = Visivel<TFRMALTERAVALOR>();
                 ASSERT_NE(reparcelar, nullptr);
                 Digitar(reparcelar->edtRecebido, "30");
                 Digitar(reparcelar->edtProximaParcela, "15/11/2030");
                 QTest::mouseClick(reparcelar->btnConcluir, Qt::LeftButton);
             });
         }},
        {"ALTERAR VALOR E DATA", [&](Tfrmlanca1& Lanca) { AlterarValorEData(Lanca, 0, [](double) { return 80; }); }},
        {"plan", [&](Tfrmlanca1& Lanca) { TrocarForma(Lanca, "30/60/90"); }},
    };
    int nfe = 400;
    RegistroPeloEditor(nfe);
    Executar("DELETE FROM formapag");
    Executar("INSERT INTO formapag (Descricao, QtdParcelas, IntervaloDias, PrimVenc) VALUES ('30/60/90', 3, 30, 1)");
    for (const auto& o : operacoes) {
        SCOPED_TRACE(o.Nome);
        RegistroPeloEditor(++nfe);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        const double total = Total();
        APrazo({total / 2, total / 2});
        J().BitBtn12->click();
        Tfrmlanca1* lanca = Desk();
        ASSERT_NE(lanca, nullptr);
        o.Fazer(*lanca);
        const std::string movimento = Coluna(numero_, "movimento");
        const auto doFinanceiro = [&] {
            double soma = 0;
            for (const auto& l : Consultar("SELECT Valor FROM lancpag WHERE Numnota = '" + movimento +
                                           "' AND Quitado IN ('A RECEBER', 'RECEBIDA')"))
                soma += l[0].toDouble();
            return soma;
        };
        const std::string onde = "(CONTROLE FINANCEIRO, \"&Baixar Duplicatas\", \"ALTERAR VALOR E DATA\")";

        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
        const double frete =
            QString::fromStdString(CelulaGrade(0, "Valor Frete")).remove('.').replace(',', '.').toDouble();
        DigitarNaGrade(0, "Valor Frete", FormatarDecimalBR("0.00", frete + 50));
        const std::string somas = "as duplicatas dele no financeiro (movimento " + movimento + ") somam " +
                                  Reais(doFinanceiro()) + ", e o total dele é " + Reais(total + 50);
        prompter_.EsperarMensagem("As duplicatas do CT-e " + numero_ +
                                  " foram alteradas no financeiro (CONTROLE FINANCEIRO), e só lá são alteradas agora. "
                                  "No CT-e " +
                                  numero_ + ", " + somas + ": ele não será enviado assim. Acerte-as no financeiro " +
                                  onde + ".");
        J().BitBtn12->click();
        ASSERT_EQ(Total(), total + 50);
        const std::string antes = Parcelas();
        prompter_.EsperarErro("GERAR CTE: O CT-e " + numero_ + " não foi enviado: " + somas +
                              ". Acerte-as no financeiro " + onde + " e clique em GERAR CTE de novo.");
        Emitir();
        EXPECT_EQ(Pedidos(autoridade, "enviCTe", ChaveDoRegistro()), 0);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "");
        EXPECT_TRUE(Consultar("SELECT 1 FROM envio_cte").empty());
        EXPECT_EQ(Parcelas(), antes);

        // The desk's last open instalment takes what is missing.
        lanca = Desk();
        ASSERT_NE(lanca, nullptr);
        const double falta = total + 50 - doFinanceiro();
        AlterarValorEData(*lanca, -1, [&](double Atual) { return Atual + falta; });
        ASSERT_EQ(Reais(doFinanceiro()), Reais(total + 50));
        const std::string depois = Parcelas();
        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Parcelas(), depois);
    }
}

// CT-e "A PRAZO" in two slots that add up to its total, or do not, its movement deleted at the finance desk
// ("&Excluir"). "Gravar" asks once whether to make it again and, answered "Não", says nothing of the slots; "GERAR
// CTE" says once that the movement was deleted and issues the CT-e without making it again, whatever the slots add up
// to.
TEST_F(EmissaoParcelas, MovimentoExcluidoNoFinanceiroDitoSemRecusar) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    RegistrarJanelasRetaguarda();  // the finance desk
    const struct {
        const char* Caso;
        double Falta;  // what the second slot lacks of half the total
    } casos[] = {{"adding up", 0}, {"not adding up", 0.01}};
    int nfe = 200;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        RegistroPeloEditor(++nfe);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        const double total = Total();
        APrazo({total / 2, total / 2 - c.Falta});
        if (c.Falta > 0) prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " é \"A PRAZO\", e as duplicatas");
        J().BitBtn12->click();
        const std::string movimento = Coluna(numero_, "movimento");
        ASSERT_FALSE(movimento.empty());

        ExcluirMovimentoNaMesa(J(), movimento);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Consultar("SELECT 1 FROM lancbanco WHERE Movimento = " + movimento).empty());

        // The delete's time is the server's clock.
        const auto quando = Consultar(
            "SELECT DATE_FORMAT(m.quando, '%d/%m/%Y %H:%i') FROM movimento_excluido_cte m JOIN notassai n ON "
            "n.`INDEX` = m.registro WHERE n.NotaFiscal = " +
            numero_);
        ASSERT_EQ(quando.size(), 1u);
        const std::string excluido = "O movimento " + movimento + " do CT-e " + numero_ +
                                     " foi excluído no financeiro (CONTROLE FINANCEIRO) em " +
                                     quando[0][0].toString().toStdString();
        prompter_.EsperarConfirmacao(excluido +
                                         ". Gerar o financeiro dele de novo a partir do CT-e como está agora (\"A "
                                         "PRAZO\": as duplicatas digitadas em DUPLICATAS, em aberto)? Se não, o CT-e é "
                                         "gravado sem financeiro.",
                                     false);
        J().BitBtn12->click();
        prompter_.EsperarMensagem(excluido +
                                  ": o CT-e é enviado sem financeiro. Para gerá-lo de novo, clique em GRAVAR e "
                                  "responda \"Sim\", ou em \"Gerar Financeiro\" de DUPLICATAS.");
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_TRUE(Consultar("SELECT 1 FROM lancbanco WHERE EspecieNota = 'NF' AND NotaFiscal = " + numero_).empty());
        J().activateWindow();
    }
}

}  // namespace
