// The receivable of a CT-e whose number "Inutilizar CTE" voided goes with the authority's answer, at the station that
// asked or another, the clerk told what went and what stayed, the finance desk listing what is left; and a save
// refused over a number another station voided says so, and what to do.

#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "EnvioPelaChaveFixture.h"
#include "RetransmissorBanco.h"
#include "TestCertificates.h"
#include "app/JanelasTeste.h"
#include "app/backoffice/JanelasRetaguarda.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/backoffice/financeiro/PassosLancamento.h"
#include "app/base/PastasEmpresa.h"
#include "app/dados/BancoEmpresa.h"
#include "platform/db/ConexaoBanco.h"

namespace {

constexpr const char* Marcado =
    " foi marcado como inutilizado (caixa \"Inutilizada\") e não é mais enviado com esse número.";

class InutilizacaoFinanceiro : public EnvioPelaChave {
protected:
    InutilizacaoFinanceiro() { RegistrarJanelasRetaguarda(); }
    ~InutilizacaoFinanceiro() override { delete duplicatas_.data(); }

    // The record made "A PRAZO" by keys in "Forma de Pagamento", DUPLICATAS typed with 2 x 22,75, and "Gravar".
    void APrazoEmDuas() {
        QTest::mouseClick(J().DBComboBox1, Qt::LeftButton);
        J().DBComboBox1->hidePopup();
        QTest::keyClick(J().DBComboBox1, Qt::Key_Down);
        ASSERT_EQ(J().DBComboBox1->currentText().toStdString(), "A PRAZO");
        delete duplicatas_.data();
        duplicatas_ = new Tfrmdupli(J().Modulo(), &J());
        duplicatas_->show();
        for (int k = 0; k < 2; ++k) {
            Digitar(duplicatas_->edtBoleto[k], "00" + std::to_string(k + 1));
            Digitar(duplicatas_->edtVenc[k], "30/1" + std::to_string(k) + "/2030");
            Digitar(duplicatas_->edtValor[k], "22,75");
        }
        duplicatas_->close();
        VoltarAoCTe();
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(Parcelas(), "22.75 A RECEBER,22.75 A RECEBER");
    }
    void VoltarAoCTe() {
        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &J(); }));
    }
    // "CONTROLE FINANCEIRO" opened from the main window, in front; null when it did not open.
    Tfrmlanca1* Mesa() {
        auto* financeiro = J().findChild<QPushButton*>("btnFinanceiro");
        if (!financeiro) return nullptr;
        financeiro->click();
        Tfrmlanca1* mesa = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = dynamic_cast<Tfrmlanca1*>(w); l && l->isVisible()) mesa = l;
        if (!mesa) return nullptr;
        mesa->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == mesa; })) return nullptr;
        return mesa;
    }
    // What the desk lists of movement Mov once read again ("At&ualizar", the last movement): value and state of each
    // instalment, the open ones, then " / " and the settled ones; "(nenhum)" when the desk does not show it.
    std::string ListaDaMesa(const std::string& Mov) {
        Tfrmlanca1* mesa = Mesa();
        if (!mesa) return "(sem mesa)";
        QTest::mouseClick(mesa->btnAtualizar, Qt::LeftButton);
        std::string lista = "(nenhum)";
        if (mesa->edtMovimento->text().toStdString() == Mov) {
            lista.clear();
            for (QTableView* grade : {mesa->grdAbertas, mesa->grdQuitadas}) {
                if (grade == mesa->grdQuitadas) lista += " / ";
                const QAbstractItemModel* m = grade->model();
                for (int linha = 0; linha < m->rowCount(); ++linha)
                    lista += std::string(linha ? "; " : "") + m->index(linha, 3).data().toString().toStdString() + " " +
                             m->index(linha, 5).data().toString().toStdString();
            }
        }
        VoltarAoCTe();
        return lista;
    }
    // At the desk as it was read (nothing read again), "&Baixar Duplicatas" and "&Baixar Duplicata" on the first open
    // instalment; what the clerk was told, empty when it was settled.
    std::string BaixarNaMesaLida(Tfrmlanca1& Mesa) {
        Mesa.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Mesa; }));
        const size_t antes = prompter_.Registro.size();
        prompter_.EsperarErroIniciado("");
        NoDialogo([&](QWidget* Dialogo) {
            NaPrimeiraAberta(Dialogo, [&](TFRMBAIXA& Baixa) {
                QTest::mouseClick(Baixa.btnBaixar, Qt::LeftButton);
                if (Baixa.isVisible()) Baixa.reject();
            });
        });
        QTest::mouseClick(Mesa.btnBaixar, Qt::LeftButton);
        QApplication::processEvents();
        VoltarAoCTe();
        return prompter_.Registro.size() > antes ? prompter_.Registro.back() : "";
    }
    std::string Movimento() { return Coluna(numero_, "movimento"); }
    // The instalments of the CT-e Numero, as Parcelas lists them.
    std::string ParcelasDe(const std::string& Numero) {
        numero_ = Numero;
        return Parcelas();
    }
    // The voiding's question about the saved, unsent CT-e Numero, Financeiro saying what of its receivable goes.
    std::string PerguntaDoNaoEnviado(const std::string& Numero, const std::string& Financeiro) {
        return PerguntaInutilizar("O CT-e " + Numero +
                                  " está gravado e não foi enviado: inutilizado, ele fica marcado como inutilizado "
                                  "(caixa \"Inutilizada\") e não é mais enviado com esse número. " +
                                  Financeiro);
    }

    QPointer<Tfrmdupli> duplicatas_;
};

enum class TRegistro { AVista, APrazo, UmaQuitada };

// A CT-e saved "A VISTA" (45,50), "A PRAZO" in 2 x 22,75, or so with the first settled at the finance desk, has its
// number voided, the authority answering 102 or 682 (voided by an earlier request), clicked at this station, which
// shows the record, or at another while this one shows it and its desk has read its instalments. The question names
// what goes; with the answer the open instalments and the save's cash instalment go, the settled one stays under its
// movement, and the clerk reads both; the desk lists what is left. The desk that read the instalments before the
// answer cannot settle one of them after it.
TEST_F(InutilizacaoFinanceiro, OFinanceiroVaiComAResposta) {
    const TRegistro registros[] = {TRegistro::AVista, TRegistro::APrazo, TRegistro::UmaQuitada};
    for (const TRegistro registro : registros)
        for (const int cStat : {102, 682})
            for (const bool outraEstacao : {false, true}) {
                SCOPED_TRACE(std::string(registro == TRegistro::AVista   ? "A VISTA"
                                         : registro == TRegistro::APrazo ? "A PRAZO 2 x"
                                                                         : "A PRAZO, the first settled") +
                             ", " + std::to_string(cStat) + (outraEstacao ? ", another station" : ", this station"));
                NovoRegistro();
                J().AplicarConfiguracao();
                ApontarServicos(J(), autoridade_);
                if (registro != TRegistro::AVista) ASSERT_NO_FATAL_FAILURE(APrazoEmDuas());
                const std::string n = numero_, mov = Movimento();
                const std::string parcela1 = "\"DUPLICATA NFe" + n + "/1 DE 2\" (22,75, ";
                const std::string parcela2 = "\"DUPLICATA NFe" + n + "/2 DE 2\" (22,75, A RECEBER)";
                if (registro == TRegistro::UmaQuitada) {
                    Tfrmlanca1* mesa = Mesa();
                    ASSERT_NE(mesa, nullptr);
                    QTest::mouseClick(mesa->btnAtualizar, Qt::LeftButton);
                    BaixarAPrimeira(*mesa);
                    VoltarAoCTe();
                    ASSERT_EQ(Parcelas(), "22.75 RECEBIDA,22.75 A RECEBER");
                }
                std::string aviso, financeiro, parcelas, lista;
                switch (registro) {
                    case TRegistro::AVista:
                        aviso = AvisoDoFinanceiro(n);
                        financeiro = FinanceiroExcluido(n);
                        lista = "(nenhum)";
                        break;
                    case TRegistro::APrazo:
                        aviso =
                            "O financeiro do CT-e " + n + " é excluído: " + parcela1 + "A RECEBER); " + parcela2 + ". ";
                        financeiro = " O financeiro do CT-e " + n + " foi excluído: " + parcela1 + "A RECEBER); " +
                                     parcela2 + ".";
                        lista = "(nenhum)";
                        break;
                    case TRegistro::UmaQuitada:
                        aviso = "O financeiro do CT-e " + n + " é excluído: " + parcela2 +
                                ", e fica o que já foi quitado no financeiro: " + parcela1 + "RECEBIDA). ";
                        financeiro =
                            " O financeiro do CT-e " + n + " foi excluído: " + parcela2 + ". Do CT-e " + n +
                            " ficou no movimento " + mov + " o que foi quitado no financeiro: " + parcela1 +
                            "RECEBIDA). Ele fica no financeiro como registro do que foi recebido, e a baixa dele não é "
                            "cancelada: se o valor "
                            "for devolvido ao cliente, lance a devolução em CONTAS A PAGAR no Controle Financeiro.";
                        parcelas = "22.75 RECEBIDA";
                        lista = " / 22,75 RECEBIDA";
                        break;
                }
                // Another station asks; this one shows the record, its desk's instalments as read before the answer.
                std::unique_ptr<TEstacaoComJanela> outra;
                Tfrmlanca1* mesaLida = nullptr;
                if (outraEstacao) {
                    mesaLida = Mesa();
                    ASSERT_NE(mesaLida, nullptr);
                    QTest::mouseClick(mesaLida->btnAtualizar, Qt::LeftButton);
                    VoltarAoCTe();
                    outra = EstacaoNoCTe(n);
                    ConfigurarJanela(outra->J(), autoridade_, CertificadoTeste("a1.pfx"));
                    outra->J().AplicarConfiguracao();
                    ApontarServicos(outra->J(), autoridade_);
                    EscolherAmbiente(outra->J(), taHomologacao);
                }
                autoridade_.DefinirRegras(
                    cStat == 682 ? nlohmann::json::array({RegraDaAcao("cteInutilizacaoCT", {{"cStat", 682}})})
                                 : nlohmann::json::array());
                InutilizarFaixa(
                    n, n,
                    [&] {
                        prompter_.EsperarConfirmacao(PerguntaDoNaoEnviado(n, aviso), true);
                        prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + n +
                                                          " a " + n + " da série 1 (" + std::to_string(cStat) + " - ");
                    },
                    {}, outra ? &outra->J() : nullptr);
                autoridade_.DefinirRegras(nlohmann::json::array());
                EXPECT_TRUE(prompter_.Registro.back().ends_with("). O CT-e " + n + Marcado + financeiro))
                    << prompter_.Registro.back();
                EXPECT_EQ(Coluna(n, "Inutilizada"), "1");
                EXPECT_EQ(Parcelas(), parcelas);
                if (mesaLida && registro != TRegistro::AVista) {
                    const std::string recusa = BaixarNaMesaLida(*mesaLida);
                    // The movement is gone with the whole receivable, the open instalment alone beside a settled one.
                    EXPECT_NE(recusa.find(registro == TRegistro::APrazo
                                              ? "O MOVIMENTO " + mov + ", DO CT-e " + n +
                                                    ", FOI EXCLUÍDO EM OUTRA ESTAÇÃO: o número do CT-e " + n +
                                                    " foi inutilizado."
                                              : " FOI EXCLUÍDA EM OUTRA ESTAÇÃO."),
                              std::string::npos)
                        << recusa;
                    EXPECT_EQ(Parcelas(), parcelas);
                }
                EXPECT_EQ(ListaDaMesa(mov), lista);
            }
}

// At the moment of the answer the finance desk has just settled the first of two instalments (committed before the
// answer is dealt with): it stays and is named, the second goes. Or the desk holds the movement's row in an open
// transaction: the range is still recorded and the record marked at once, the record named with its finance kept,
// which goes at its next "Gravar" once the desk let go.
TEST_F(InutilizacaoFinanceiro, AMesaNaHoraDaResposta) {
    for (const bool presa : {false, true}) {
        SCOPED_TRACE(presa ? "the movement held at the desk" : "settled just before");
        NovoRegistro();
        J().AplicarConfiguracao();
        ApontarServicos(J(), autoridade_);
        ASSERT_NO_FATAL_FAILURE(APrazoEmDuas());
        const std::string n = numero_, mov = Movimento();
        const std::string parcela1 = "\"DUPLICATA NFe" + n + "/1 DE 2\" (22,75, ";
        const std::string parcela2 = "\"DUPLICATA NFe" + n + "/2 DE 2\" (22,75, A RECEBER)";
        // The desk's own session, for the open transaction.
        TConexaoBanco mesa(J().Modulo().zconection_talvi.Parametros());
        mesa.Conectar();
        autoridade_.DefinirRegras(nlohmann::json::array({Retida("cteInutilizacaoCT")}));
        bool feito = false;
        InutilizarFaixa(
            n, n,
            [&] {
                prompter_.EsperarConfirmacao(PerguntaDoNaoEnviado(n, "O financeiro do CT-e " + n + " é excluído: " +
                                                                         parcela1 + "A RECEBER); " + parcela2 + ". "),
                                             true);
                prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + n);
            },
            [&] {
                if (feito || Pedidos(autoridade_, "inutCTe") == 0) return;
                feito = true;
                if (presa) {
                    mesa.StartTransaction();
                    mesa.Consultar("SELECT 1 FROM lancbanco WHERE Movimento = ? FOR UPDATE",
                                   {QString::fromStdString(mov)});
                } else {
                    Tfrmlanca1* m = Mesa();
                    ASSERT_NE(m, nullptr);
                    QTest::mouseClick(m->btnAtualizar, Qt::LeftButton);
                    BaixarAPrimeira(*m);
                    VoltarAoCTe();
                }
                autoridade_.Liberar("cteInutilizacaoCT");
            });
        ASSERT_TRUE(feito);
        autoridade_.DefinirRegras(nlohmann::json::array());
        EXPECT_EQ(Coluna(n, "Inutilizada"), "1");
        EXPECT_NE(InutilizacaoGravada(n, n),
                  "inutilizado na SEFAZ, em homologação (números " + n + " a " + n + " da série 1, protocolo )");
        if (!presa) {
            EXPECT_TRUE(prompter_.Registro.back().ends_with(
                Marcado + std::string(" O financeiro do CT-e ") + n + " foi excluído: " + parcela2 + ". Do CT-e " + n +
                " ficou no movimento " + mov + " o que foi quitado no financeiro: " + parcela1 +
                "RECEBIDA). Ele fica no financeiro como registro do que foi recebido, e a baixa dele não é cancelada: "
                "se o valor "
                "for devolvido ao cliente, lance a devolução em CONTAS A PAGAR no Controle Financeiro."))
                << prompter_.Registro.back();
            EXPECT_EQ(Parcelas(), "22.75 RECEBIDA");
            continue;
        }
        EXPECT_TRUE(prompter_.Registro.back().ends_with(
            Marcado + std::string(" O financeiro do CT-e ") + n +
            " não foi excluído agora (ele está em uso em outra estação, no financeiro ou no CT-e): ele é excluído "
            "quando o CT-e " +
            n + " for gravado de novo."))
            << prompter_.Registro.back();
        EXPECT_EQ(Parcelas(), "22.75 A RECEBER,22.75 A RECEBER");
        mesa.Rollback();
        prompter_.EsperarMensagem(AvisoInutilizado(n, InutilizacaoGravada(n, n), true));
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Parcelas(), "");
    }
}

// "Inutilizar CTE" of three saved CT-e, the first and second "A PRAZO" in 2 x 22,75, the third "A VISTA" (45,50). While
// the authority's answer (102) is on its way, station B's clerk types into the third and leaves the box, and the link
// of that save goes silent once its write has reached the server, which keeps B's transaction open, the record's row
// held, past its own lock wait; and the finance desk holds the second's movement. The range is recorded at the
// answer, the first marked and its receivable gone, the second marked with its receivable left for its next save, and
// the clerk reads the third named as not reached, with what happens to it. Once B's session is gone, "GERAR CTE" of
// each is refused at this station and at another, naming the voiding; that station's "Gravar" of the third ticks its
// box and takes its receivable, and one of the second takes the second's.
TEST_F(InutilizacaoFinanceiro, ARespostaGravadaComOsCTeEmUso) {
    const auto aPrazo = [](const std::string& N, const std::string& Estado) {
        return "\"DUPLICATA NFe" + N + "/1 DE 2\" (22,75, " + Estado + "); \"DUPLICATA NFe" + N + "/2 DE 2\" (22,75, " +
               Estado + ")";
    };
    const auto gravadoSemEnvio = [](const std::string& N) {
        return "O CT-e " + N +
               " está gravado e não foi enviado: inutilizado, ele fica marcado como inutilizado (caixa "
               "\"Inutilizada\") e não é mais enviado com esse número. ";
    };
    std::string n[3];
    for (int i = 0; i < 3; ++i) {
        NovoRegistro();
        J().AplicarConfiguracao();
        ApontarServicos(J(), autoridade_);
        if (i < 2) ASSERT_NO_FATAL_FAILURE(APrazoEmDuas());
        n[i] = numero_;
    }
    ASSERT_EQ(std::stoi(n[2]), std::stoi(n[0]) + 2);
    numero_ = n[1];
    const std::string movimento2 = Movimento();
    // B's save reaches the server through a link that then goes silent; the server keeps its session two minutes.
    std::unique_ptr<TEstacaoComJanela> b = EstacaoNoCTe(n[2]);
    TConexaoBanco& conexaoB = b->J().Modulo().zconection_talvi;
    TParametrosConexao parametrosB = conexaoB.Parametros();
    parametrosB.TransacaoOciosaSegundos = 120;
    parametrosB.EsperaMaximaSegundos = 3;
    auto retransmissor =
        std::make_unique<TRetransmissor>(TFalhaEnlace{.Marca = "UPDATE `notassai`", .SilencioSegundos = 120});
    Religar(conexaoB, retransmissor->Atraves(parametrosB));
    // The desk's own session, for its open transaction.
    TConexaoBanco mesa(J().Modulo().zconection_talvi.Parametros());
    mesa.Conectar();
    autoridade_.DefinirRegras(nlohmann::json::array({Retida("cteInutilizacaoCT")}));
    bool feito = false;
    InutilizarFaixa(
        n[0], n[2],
        [&] {
            prompter_.EsperarConfirmacao(
                PerguntaInutilizar(gravadoSemEnvio(n[0]) + "O financeiro do CT-e " + n[0] +
                                       " é excluído: " + aPrazo(n[0], "A RECEBER") + ". " + gravadoSemEnvio(n[1]) +
                                       "O financeiro do CT-e " + n[1] + " é excluído: " + aPrazo(n[1], "A RECEBER") +
                                       ". " + AvisoDosGravados({n[2]}),
                                   n[0], n[2]),
                true);
            prompter_.EsperarErroIniciado("");  // B's save, its link silent
            prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + n[0] + " a " +
                                              n[2] + " da série 1 (102 - ");
        },
        [&] {
            if (feito || Pedidos(autoridade_, "inutCTe") == 0) return;
            feito = true;
            b->J().PageControl->setCurrentIndex(1);
            Digitar(b->J().DBEdit10, "1177776666");
            SairDoControle(b->J().DBEdit10);
            mesa.StartTransaction();
            mesa.Consultar("SELECT 1 FROM lancbanco WHERE Movimento = ? FOR UPDATE",
                           {QString::fromStdString(movimento2)});
            autoridade_.Liberar("cteInutilizacaoCT");
        });
    ASSERT_TRUE(feito);
    autoridade_.DefinirRegras(nlohmann::json::array());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM inutilizacao_cte WHERE inicial = " + n[0] + " AND final = " + n[2] +
                     " AND protocolo <> ''"),
              "1");
    EXPECT_TRUE(prompter_.Registro.back().ends_with(
        "). Os CT-e " + n[0] + " e " + n[1] +
        " foram marcados como inutilizados (caixa \"Inutilizada\") e não são mais enviados com esses números. O CT-e " +
        n[2] +
        " não foi marcado como inutilizado agora (ele está em uso em outra estação): com a inutilização gravada, "
        "nenhuma estação o envia com esse número nem faz financeiro para ele, e a caixa \"Inutilizada\" dele é "
        "marcada, e o financeiro que ele já tem é excluído, quando ele for gravado de novo ou quando o programa for "
        "aberto de novo. O financeiro do CT-e " +
        n[0] + " foi excluído: " + aPrazo(n[0], "A RECEBER") + ". O financeiro do CT-e " + n[1] +
        " não foi excluído agora (ele está em uso em outra estação, no financeiro ou no CT-e): ele é excluído quando o "
        "CT-e " +
        n[1] + " for gravado de novo."))
        << prompter_.Registro.back();
    EXPECT_EQ(Coluna(n[0], "Inutilizada"), "1");
    EXPECT_EQ(Coluna(n[1], "Inutilizada"), "1");
    EXPECT_NE(Coluna(n[2], "Inutilizada"), "1");
    EXPECT_EQ(ParcelasDe(n[0]), "");
    EXPECT_EQ(ParcelasDe(n[1]), "22.75 A RECEBER,22.75 A RECEBER");
    EXPECT_EQ(ParcelasDe(n[2]), "45.5 RECEBIDA");

    // The desk lets go, and B's session ends with its link.
    mesa.Rollback();
    retransmissor.reset();
    b.reset();
    TConexaoBanco sonda(J().Modulo().zconection_talvi.Parametros());
    sonda.Conectar();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            try {
                EmLeituraTravada(sonda, [&] {
                    sonda.Consultar("SELECT 1 FROM notassai WHERE NotaFiscal = ? FOR UPDATE NOWAIT",
                                    {QString::fromStdString(n[2])});
                });
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        60000));

    // "GERAR CTE" of each, here from the third back, and at another station from the first on.
    const std::string faixa = InutilizacaoGravada(n[0], n[2]);
    for (int i = 2; i >= 0; --i) {
        SCOPED_TRACE("this station, CT-e " + n[i]);
        ASSERT_EQ(Nota().FieldByName("NotaFiscal").AsString(), n[i]);
        prompter_.EsperarErro(RecusaInutilizado(n[i], faixa, i < 2, ""));
        GerarNa(J());
        if (i > 0) ClicarComMouse(J().BitBtn5);
    }
    std::unique_ptr<TEstacaoComJanela> c = EstacaoNoCTe(n[0]);
    ConfigurarJanela(c->J(), autoridade_, CertificadoTeste("a1.pfx"));
    EscolherAmbiente(c->J(), taHomologacao);
    TDataSet& notaC = c->J().Modulo().DataSet("tblnota");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("another station, CT-e " + n[i]);
        ASSERT_EQ(notaC.FieldByName("NotaFiscal").AsString(), n[i]);
        prompter_.EsperarErro(RecusaInutilizado(n[i], faixa, i < 2, ""));
        GerarNa(c->J());
        if (i < 2) ClicarComMouse(c->J().BitBtn3);
    }
    EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), 0);

    // Its "Gravar" finishes the third's mark and finance, and the second's finance.
    c->J().PageControl->setCurrentIndex(1);
    prompter_.EsperarMensagem(AvisoInutilizado(n[2], faixa, true));
    ClicarComMouse(c->J().BitBtn12);
    EXPECT_EQ(Coluna(n[2], "Inutilizada"), "1");
    EXPECT_EQ(ParcelasDe(n[2]), "");
    EXPECT_TRUE(c->J().DBCheckBox3->isChecked());
    ClicarComMouse(c->J().BitBtn5);
    ASSERT_EQ(notaC.FieldByName("NotaFiscal").AsString(), n[1]);
    prompter_.EsperarMensagem(AvisoInutilizado(n[1], faixa, true));
    ClicarComMouse(c->J().BitBtn12);
    EXPECT_EQ(ParcelasDe(n[1]), "");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM marca_inutilizada_cte"), "0");
}

// Station B reads a CT-e, then station A voids its number (102), and B's clerk types: a phone into a saved CT-e,
// leaving the box, and a name into a new one B is typing after "Incluir CTE", clicking "Gravar". The refusal is
// headed by what happened, not by the box or button: the number was voided (its range, environment and protocol); and
// it says what to do: another "Numero CTE" for the saved one; "Incluir CTE" and the typing again
// for the new one, naming the folder of its picked NF-e files. What was typed is listed as before.
TEST_F(EnvioPelaChave, GravacaoRecusadaPorNumeroInutilizadoEmOutraEstacao) {
    for (const bool novo : {false, true}) {
        SCOPED_TRACE(novo ? "a new CT-e being typed" : "a saved CT-e");
        NovoRegistro();
        J().AplicarConfiguracao();
        ApontarServicos(J(), autoridade_);
        std::unique_ptr<TEstacaoComJanela> b = EstacaoNoCTe(numero_);
        if (novo) {
            ClicarComMouse(b->J().BitBtn4);
            numero_ = b->J().Modulo().DataSet("tblnota").FieldByName("NotaFiscal").AsString();
            ASSERT_NE(Coluna(numero_, "Inutilizada"), "1");
        }
        const std::string n = numero_;
        b->J().PageControl->setCurrentIndex(1);
        // The saved one is written as the clerk leaves a box, the new one by "Gravar".
        Digitar(novo ? b->J().EditRazaoSocial : b->J().DBEdit10, novo ? "Remetente de B" : "1177776666");
        InutilizarNumero([&] {
            // The new one holds the cash instalment of nothing its inclusion wrote.
            prompter_.EsperarConfirmacao(
                PerguntaInutilizar(novo ? "O CT-e " + n +
                                              " está gravado e não foi enviado: inutilizado, ele fica marcado como "
                                              "inutilizado (caixa \"Inutilizada\") e não é mais enviado com esse "
                                              "número. O financeiro do CT-e " +
                                              n + " é excluído: \"PAGAMENTO REF NFe" + n + "\" (0,00, RECEBIDA). "
                                        : AvisoDosGravados({n})),
                true);
            prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + n);
        });
        const std::string pasta = PastasEmpresa(BancoDaEmpresa(J().Modulo().DataSet("tblempresa"))).XmlNFe;
        const std::string fazer =
            novo ? "clique em Incluir CTE, que dá a ele um novo número, e digite-o de novo; os arquivos das NF-e "
                   "escolhidas para ele estão na pasta " +
                       pasta + "."
                 : "troque o \"Numero CTE\" por um número livre, desmarque \"Inutilizada\", clique em Gravar e depois "
                   "em GERAR CTE.";
        prompter_.EsperarErro("O número " + n + " deste CT-e foi " + InutilizacaoGravada(n, n) +
                              " em outra estação depois que a janela o leu, e o CT-e " + n +
                              " ficou marcado como inutilizado (caixa \"Inutilizada\"): nada foi gravado, e a janela "
                              "passa a mostrá-lo como o servidor o guarda agora. Um número inutilizado não é mais "
                              "enviado: para emitir este CT-e, " +
                              fazer + " O que foi digitado e não foi gravado: " +
                              (novo ? "\"RazaoSocial\": Remetente de B." : "\"Tel Contato\": 1177776666."));
        if (novo)
            ClicarComMouse(b->J().BitBtn12);
        else
            SairDoControle(b->J().DBEdit10);
        EXPECT_NE(Coluna(n, novo ? "RazaoSocial" : "Campo3"), novo ? "Remetente de B" : "1177776666");
    }
}

}  // namespace
