// "GERAR CTE" with finance on: an "A PRAZO" CT-e whose filled valores do not add up to its total is not sent, the
// refusal naming both sums, the valores settled at the finance desk and DUPLICATAS; one with no slot value goes as
// before. Driven through the main window and DUPLICATAS, against the fake authority.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "FakeAuthority.h"
#include "Schemas.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/JanelasTeste.h"
#include "app/backoffice/JanelasRetaguarda.h"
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

    // "Forma de Pagamento" set to "A PRAZO" by keys, and the valores typed in DUPLICATAS (boleto k, value).
    void APrazo(const std::vector<double>& Valores) {
        QTest::mouseClick(J().DBComboBox1, Qt::LeftButton);
        J().DBComboBox1->hidePopup();
        QTest::keyClick(J().DBComboBox1, Qt::Key_Down);
        ASSERT_EQ(J().DBComboBox1->currentText().toStdString(), "A PRAZO");
        delete duplicatas_.data();
        duplicatas_ = new Tfrmdupli(J().Modulo(), &J());
        duplicatas_->show();
        for (size_t k = 0; k < Valores.size(); ++k) {
            Digitar(duplicatas_->edtBoleto[k], "00" + std::to_string(k + 1));
            Digitar(duplicatas_->edtValor[k], FormatarDecimalBR("0.00", Valores[k]));
        }
    }
    double Total() { return std::stod(Coluna(numero_, "ValorTotalNOTA")); }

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
            quitada = " (já quitados no financeiro: " + Reais(valores[0]) + " da duplicata 1)";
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

// CT-e "A PRAZO" in two slots that add up to its total; at the finance desk ("CONTROLE FINANCEIRO", "&Baixar
// Duplicatas", "ALTERAR VALOR E DATA") the first becomes 80 due 20/11/2030. "GERAR CTE" issues the CT-e, says once
// which instalments the desk holds, and leaves every one of them as the desk left it.
TEST_F(EmissaoParcelas, EmissaoNaoDesfazOFinanceiro) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    RegistrarJanelasRetaguarda();  // the finance desk
    RegistroPeloEditor();
    Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
    RelogioNoPresente();
    const double total = Total();
    APrazo({total / 2, total / 2});
    J().BitBtn12->click();

    auto* financeiro = J().findChild<QPushButton*>("btnFinanceiro");
    ASSERT_NE(financeiro, nullptr);
    financeiro->click();
    Tfrmlanca1* lanca = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = dynamic_cast<Tfrmlanca1*>(w); l && l->isVisible()) lanca = l;
    ASSERT_NE(lanca, nullptr);
    lanca->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == lanca; }));
    QTest::mouseClick(lanca->btnAtualizar, Qt::LeftButton);
    const std::string movimento = Coluna(numero_, "movimento");
    ASSERT_EQ(lanca->edtMovimento->text().toStdString(), movimento);
    NoDialogo([&](QWidget* Dialogo) {
        NaPrimeiraAberta(Dialogo, [&](TFRMBAIXA& Baixa) {
            QTest::mouseClick(Baixa.btnAlterar, Qt::LeftButton);
            TFRMDATA* data = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (auto* d = dynamic_cast<TFRMDATA*>(w); d && d->isVisible()) data = d;
            ASSERT_NE(data, nullptr);
            Digitar(data->edtValor, "80");
            Digitar(data->edtData, "20/11/2030");
            QTest::mouseClick(data->btnConcluir, Qt::LeftButton);
            QTest::mouseClick(Baixa.btnSair, Qt::LeftButton);
        });
    });
    QTest::mouseClick(lanca->btnBaixar, Qt::LeftButton);
    const auto parcelas = [&] {
        std::string texto;
        for (const auto& l : Consultar("SELECT Documento, Valor, Quitado, DATE_FORMAT(DataVencimento, '%d/%m/%Y') "
                                       "FROM lancpag WHERE Numnota = " +
                                       movimento + " ORDER BY Documento"))
            for (const QVariant& v : l) texto += v.toString().toStdString() + " ";
        return texto;
    };
    const std::string antes = parcelas();
    ASSERT_NE(antes.find(" 80 A RECEBER 20/11/2030 "), std::string::npos) << antes;

    J().activateWindow();
    prompter_.EsperarMensagemIniciada("As duplicatas do CT-e " + numero_ + " foram alteradas no financeiro");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Emitir();
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(parcelas(), antes);
}

// CT-e "A PRAZO" in two slots that add up to its total, its movement deleted at the finance desk ("&Excluir"). "GERAR
// CTE" says so once and issues the CT-e without making the movement again.
TEST_F(EmissaoParcelas, MovimentoExcluidoNoFinanceiroDitoSemRecusar) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    RegistrarJanelasRetaguarda();  // the finance desk
    RegistroPeloEditor();
    Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
    RelogioNoPresente();
    const double total = Total();
    APrazo({total / 2, total / 2});
    J().BitBtn12->click();
    const std::string movimento = Coluna(numero_, "movimento");
    ASSERT_FALSE(movimento.empty());

    auto* financeiro = J().findChild<QPushButton*>("btnFinanceiro");
    ASSERT_NE(financeiro, nullptr);
    financeiro->click();
    Tfrmlanca1* lanca = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = dynamic_cast<Tfrmlanca1*>(w); l && l->isVisible()) lanca = l;
    ASSERT_NE(lanca, nullptr);
    lanca->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == lanca; }));
    QTest::mouseClick(lanca->btnAtualizar, Qt::LeftButton);
    ASSERT_EQ(lanca->edtMovimento->text().toStdString(), movimento);
    QTest::mouseClick(lanca->btnExcluir, Qt::LeftButton);
    ASSERT_TRUE(Consultar("SELECT 1 FROM lancbanco WHERE Movimento = " + movimento).empty());

    J().activateWindow();
    // The delete's time is the server's clock.
    const std::string aviso = "mensagem: O movimento " + movimento + " do CT-e " + numero_ +
                              " foi excluído no financeiro (CONTROLE FINANCEIRO) em ";
    prompter_.EsperarMensagemIniciada(aviso.substr(aviso.find(' ') + 1));
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Emitir();
    const auto dito = std::find_if(prompter_.Registro.begin(), prompter_.Registro.end(),
                                   [&](const std::string& Linha) { return Linha.starts_with(aviso); });
    ASSERT_NE(dito, prompter_.Registro.end());
    EXPECT_EQ(dito->substr(aviso.size() + std::string("dd/mm/aaaa hh:mm").size()),
              ": o CT-e é enviado sem financeiro. Para gerá-lo de novo, clique em GRAVAR e responda \"Sim\", ou em "
              "\"Gerar Financeiro\" de DUPLICATAS.");
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_TRUE(Consultar("SELECT 1 FROM lancbanco WHERE EspecieNota = 'NF' AND NotaFiscal = " + numero_).empty());
}

}  // namespace
