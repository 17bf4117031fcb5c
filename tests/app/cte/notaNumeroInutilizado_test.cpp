// A voided number bills nothing: however a record of the company comes to hold a number the authority voided, GRAVAR
// tells the clerk and the record keeps no receivable, whatever its "Inutilizada" box says; renumbered to a free number,
// its receivable is made and "GERAR CTE" sends it. Records the send does not refuse for that number keep theirs.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include "EnvioPelaChaveFixture.h"
#include "ServicosFiscaisFixture.h"
#include "TestCertificates.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/base/ListasArquivos.h"
#include "platform/rtl/Decimal.h"

namespace {

class NumeroInutilizado : public EnvioPelaChave {
protected:
    // What GRAVAR tells of the CT-e Antigo renumbered to Novo, Antigo voided as Inutilizacao says (empty: not voided).
    static std::string AvisoRenumerado(const std::string& Antigo, const std::string& Novo,
                                       const std::string& Inutilizacao) {
        return "O CT-e " + Antigo + " passou a ser o CT-e " + Novo +
               ", com as notas fiscais e o financeiro dele. O número " + Antigo + " ficou sem CT-e" +
               (Inutilizacao.empty() ? ": se nenhum CT-e for gravado com ele, inutilize-o em \"Inutilizar CTE\"."
                                     : ", e já está " + Inutilizacao + ": nada mais a fazer com ele.");
    }
    // "Numero CTE" of Janela typed over with Novo and left, as the clerk renumbers a record.
    static void Renumerar(Tfrmnota& Janela, const std::string& Novo) {
        Janela.PageControl->setCurrentIndex(1);
        Digitar(Janela.EditNotaFiscal, Novo);
        SairDoControle(Janela.EditNotaFiscal);
    }
    // "Inutilizar CTE" of the numbers Inicial to Final answered 102, Aviso ahead of the question.
    void Inutilizar(const std::string& Inicial, const std::string& Final, const std::string& Aviso) {
        J().AplicarConfiguracao();
        ApontarServicos(J(), autoridade_);
        InutilizarFaixa(Inicial, Final, [&] {
            prompter_.EsperarConfirmacao(PerguntaInutilizar(Aviso, Inicial, Final), true);
            prompter_.EsperarMensagemIniciada("A SEFAZ de MG, em homologação, inutilizou os números " + Inicial);
        });
        J().PageControl->setCurrentIndex(1);
    }
    // The highest number the CT-e table holds.
    int MaiorNumero() { return std::stoi(Contar("SELECT MAX(CAST(NotaFiscal AS UNSIGNED)) FROM notassai")); }
    // The lines of the importer's list.
    std::vector<std::string> Lista() {
        std::vector<std::string> itens;
        for (int i = 0; i < J().ListBox1->count(); ++i) itens.push_back(J().ListBox1->item(i)->text().toStdString());
        return itens;
    }
    // "Carregar sem consulta" of the CT-e file of number Numero, issued by the company without a protocol, from a
    // folder of its own; its re-save expects Aviso.
    void CarregarSemConsulta(const std::string& Numero, const std::string& Aviso) {
        const std::string pasta = estacao_.Base() + "/lote" + Numero;
        std::filesystem::create_directories(pasta);
        GravarCTeDeTeste(estacao_.Base() + "/gerador", pasta + "/" + Numero + "-cte.xml", std::stoi(Numero), "",
                         [](cte::TCTe& C) { C.ide.serie = 1; });
        for (int i = 0; i < J().PageControl->count(); ++i)
            if (J().PageControl->widget(i)->isAncestorOf(J().BitBtn67)) J().PageControl->setCurrentIndex(i);
        J().DirectoryListBox1->DefinirPasta(pasta);
        prompter_.EsperarMensagem(Aviso);
        ClicarComMouse(J().BitBtn67);
        J().PageControl->setCurrentIndex(1);
    }
    // Another issuer's CT-e of number Numero, series 1, loaded from its authorized file and saved "A VISTA": the record
    // current, with its receivable.
    void CarregarDeOutroEmissor(const std::string& Numero) {
        const std::string caminho = estacao_.Base() + "/outro/" + Numero + "-cte.xml";
        std::filesystem::create_directories(estacao_.Base() + "/outro");
        GravarCTeDeTeste(
            estacao_.Base() + "/gerador", caminho, std::stoi(Numero), "135300000000091",
            [](cte::TCTe& C) {
                C.emit.CNPJ = "11222333000181";  // the other test certificate's
                C.ide.serie = 1;
            },
            "a1-outra.pfx");
        J().PageControl->setCurrentIndex(3);
        prompter_.EsperarArquivo("Selecione o CT-e", caminho);
        ClicarComMouse(J().BitBtn51);
        J().PageControl->setCurrentIndex(1);
        numero_ = Numero;
        ASSERT_EQ(Nota().FieldByName("NotaFiscal").AsString(), Numero);
        ASSERT_EQ(Coluna(Numero, "Enviada"), "1");
        FormaDePagamento("A VISTA");
        ClicarComMouse(J().BitBtn12);
    }
    // "Forma de Pagamento" picked with the keys.
    void FormaDePagamento(const std::string& Forma) {
        QTest::mouseClick(J().DBComboBox1, Qt::LeftButton);
        J().DBComboBox1->hidePopup();
        for (int i = 0; i < 3 && J().DBComboBox1->currentText().toStdString() != Forma; ++i)
            QTest::keyClick(J().DBComboBox1, J().DBComboBox1->currentIndex() < 1 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(J().DBComboBox1->currentText().toStdString(), Forma);
    }
    // "Forma de Pagamento" set to "A PRAZO" with the keys and DUPLICATAS typed as two equal instalments of the total,
    // "2 vezes", then "Gerar Financeiro" clicked (Aviso expected) and the window closed.
    void DuasDuplicatas(const std::string& Aviso) {
        FormaDePagamento("A PRAZO");
        const double metade = std::stod(Coluna(numero_, "ValorTotalNOTA")) / 2;
        auto* duplicatas = new Tfrmdupli(J().Modulo(), &J());
        duplicatas->setAttribute(Qt::WA_DeleteOnClose);
        duplicatas->show();
        for (int k = 0; k < 2; ++k) {
            Digitar(duplicatas->edtBoleto[k], "00" + std::to_string(k + 1));
            Digitar(duplicatas->edtVenc[k], "30/1" + std::to_string(k) + "/2030");
            Digitar(duplicatas->edtValor[k], FormatarDecimalBR("0.00", metade));
        }
        QTest::mouseClick(duplicatas->cbForma, Qt::LeftButton);
        duplicatas->cbForma->hidePopup();
        for (int i = 0; i < 4 && duplicatas->cbForma->currentText() != "2 vezes"; ++i)
            QTest::keyClick(duplicatas->cbForma, Qt::Key_Down);
        ASSERT_EQ(duplicatas->cbForma->currentText().toStdString(), "2 vezes");
        prompter_.EsperarMensagem(Aviso);
        QTest::mouseClick(duplicatas->btnGerar, Qt::LeftButton);
        duplicatas->close();
    }
};

// Each way a saved CT-e comes to hold a voided number: its "Inutilizada" box unticked after the voiding (here and at
// another station), renumbered into a number voided ahead, loaded from a file of a voided number by "Carregar sem
// consulta" and given two instalments with "Gerar Financeiro". GRAVAR names the voiding and what to do, and the record
// keeps no instalment; renumbered to a free number, GRAVAR makes its receivable and "GERAR CTE" sends it.
TEST_F(NumeroInutilizado, SemFinanceiroAteTrocarONumero) {
    enum class TCaminho { CaixaDesmarcada, OutraEstacao, Renumerado, Carregado };
    const struct {
        const char* Caso;
        TCaminho Caminho;
    } casos[] = {{"the box unticked", TCaminho::CaixaDesmarcada},
                 {"the box unticked at another station", TCaminho::OutraEstacao},
                 {"renumbered into a voided number", TCaminho::Renumerado},
                 {"loaded from a file", TCaminho::Carregado}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        std::unique_ptr<TEstacaoComJanela> b;
        Tfrmnota* janela = &J();
        std::string inutilizado, receber = "45.5 RECEBIDA", email = "Email eviado ao cliente com sucesso.";
        switch (c.Caminho) {
            case TCaminho::CaixaDesmarcada:
            case TCaminho::OutraEstacao: {
                NovoRegistro();
                inutilizado = numero_;
                ASSERT_EQ(Parcelas(), receber);
                Inutilizar(inutilizado, inutilizado, AvisoDosGravados({inutilizado}));
                ASSERT_EQ(Coluna(inutilizado, "Inutilizada"), "1");
                if (c.Caminho == TCaminho::OutraEstacao) {
                    b = std::make_unique<TEstacaoComJanela>(J().Modulo(), inutilizado);
                    janela = &b->J();
                    ConfigurarJanela(*janela, autoridade_, CertificadoTeste("a1.pfx"));
                    EscolherAmbiente(*janela, taHomologacao);
                    janela->PageControl->setCurrentIndex(1);
                }
                ASSERT_TRUE(janela->DBCheckBox3->isChecked());
                ClicarComMouse(janela->DBCheckBox3);
                prompter_.EsperarMensagem(
                    AvisoInutilizado(inutilizado, InutilizacaoGravada(inutilizado, inutilizado), false));
                ClicarComMouse(janela->BitBtn12);
                break;
            }
            case TCaminho::Renumerado: {
                NovoRegistro();
                const std::string antigo = numero_;
                inutilizado = std::to_string(std::stoi(antigo) + 1);
                Inutilizar(inutilizado, inutilizado, "");
                Renumerar(J(), inutilizado);
                prompter_.EsperarMensagem(
                    AvisoRenumerado(antigo, inutilizado, "") + " " +
                    AvisoInutilizado(inutilizado, InutilizacaoGravada(inutilizado, inutilizado), false));
                ClicarComMouse(J().BitBtn12);
                break;
            }
            case TCaminho::Carregado: {
                NovoRegistro();
                inutilizado = std::to_string(MaiorNumero() + 5);
                Inutilizar(inutilizado, inutilizado, "");
                const std::string aviso =
                    AvisoInutilizado(inutilizado, InutilizacaoGravada(inutilizado, inutilizado), false);
                CarregarSemConsulta(inutilizado, aviso);
                const std::vector<std::string> lista = Lista();
                EXPECT_NE(std::find(lista.begin(), lista.end(), "CT-e " + inutilizado + ": " + aviso), lista.end());
                numero_ = inutilizado;
                ASSERT_EQ(Nota().FieldByName("NotaFiscal").AsString(), inutilizado);
                EXPECT_EQ(Parcelas(), "");
                DuasDuplicatas(aviso);
                EXPECT_EQ(Parcelas(), "");
                // The file names no carrier registration (RNTRC): the clerk types it, as the document needs it.
                Digitar(J().DBEdit52, "12345678");
                prompter_.EsperarMensagem(aviso);
                ClicarComMouse(J().BitBtn12);
                const std::string metade =
                    QString::number(std::stod(Coluna(inutilizado, "ValorTotalNOTA")) / 2, 'g', 12).toStdString();
                receber = metade + " A RECEBER," + metade + " A RECEBER";
                email = "O e-mail ao cliente não foi enviado: o campo \"Email Cliente\" da nota está vazio.";
                break;
            }
        }
        numero_ = inutilizado;
        EXPECT_NE(Coluna(inutilizado, "Inutilizada"), "1");
        EXPECT_EQ(Parcelas(), "");

        const std::string livre = std::to_string(std::stoi(inutilizado) + 10);
        Renumerar(*janela, livre);
        prompter_.EsperarMensagem(AvisoRenumerado(inutilizado, livre, InutilizacaoGravada(inutilizado, inutilizado)));
        ClicarComMouse(janela->BitBtn12);
        numero_ = livre;
        EXPECT_EQ(Parcelas(), receber);
        prompter_.EsperarMensagem(email);
        GerarNa(*janela);
        EXPECT_EQ(Coluna(livre, "Enviada"), "1");
        EXPECT_EQ(NoUltimoEnviado("nCT"), livre);
    }
}

// The records the send does not refuse for a voided number keep their finance at GRAVAR, told nothing: one authorized
// whose number was voided since, the company's CT-e whose number was voided only in production while this station
// issues in homologation, an NF-e row (model 55 typed in "Modelo") and another issuer's CT-e, loaded from its
// authorized file, of a voided number. The company's unsent CT-e of a voided number, its box unticked, keeps none.
TEST_F(NumeroInutilizado, OutrosRegistrosDoNumeroGuardamOFinanceiro) {
    enum class TRegistro { Proprio, Autorizado, OutroAmbiente, NFe, OutroEmissor };
    const struct {
        const char* Caso;
        TRegistro Registro;
        bool Receber;
    } casos[] = {{"the company's unsent CT-e", TRegistro::Proprio, false},
                 {"an authorized CT-e", TRegistro::Autorizado, true},
                 {"voided in production only", TRegistro::OutroAmbiente, true},
                 {"an NF-e row", TRegistro::NFe, true},
                 {"another issuer's CT-e", TRegistro::OutroEmissor, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        std::string receber = "45.5 RECEBIDA";
        if (c.Registro != TRegistro::OutroEmissor) {
            NovoRegistro();
            ASSERT_EQ(Parcelas(), receber);
        }
        const std::string n = c.Registro == TRegistro::OutroEmissor ? std::to_string(MaiorNumero() + 3) : numero_;
        switch (c.Registro) {
            case TRegistro::Proprio:
                Inutilizar(n, n, AvisoDosGravados({n}));
                ClicarComMouse(J().DBCheckBox3);
                prompter_.EsperarMensagem(AvisoInutilizado(n, InutilizacaoGravada(n, n), false));
                break;
            case TRegistro::Autorizado: {
                const std::string chave = ChaveDoRegistro();
                Executar("UPDATE notassai SET Enviada = 1, Chave_acesso = '" + chave +
                         "', Protocolo = '135300000000077' WHERE `INDEX` = " + Nota().FieldByName("INDEX").AsString());
                Nota().Refresh();
                Inutilizar(n, n,
                           "O CT-e " + n + " está autorizado com a chave " + chave +
                               " (protocolo 135300000000077): um número autorizado não pode ser inutilizado, e a "
                               "SEFAZ recusa o pedido. ");
                break;
            }
            case TRegistro::OutroAmbiente:
                Executar(
                    "INSERT INTO inutilizacao_cte (modelo, serie, inicial, final, tpamb, protocolo, quando) "
                    "VALUES (57, 1, " +
                    n + ", " + n + ", 1, '135300000000555', NOW())");
                break;
            case TRegistro::NFe:
            case TRegistro::OutroEmissor:
                if (c.Registro == TRegistro::NFe) {
                    Digitar(J().DBEdit55, "55");
                    SairDoControle(J().DBEdit55);
                    ClicarComMouse(J().BitBtn12);
                    ASSERT_EQ(Coluna(n, "OP4"), "55");
                } else {
                    ASSERT_NO_FATAL_FAILURE(CarregarDeOutroEmissor(n));
                    receber = Parcelas();
                    ASSERT_NE(receber, "");
                }
                Inutilizar(n, n, "");
                EXPECT_TRUE(prompter_.Registro.back().ends_with(". Nenhum CT-e desta empresa tem esses números."))
                    << prompter_.Registro.back();
                break;
        }
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Parcelas(), c.Receber ? receber : "");
    }
}

// The company's CT-e are one kind of record for the send, the voiding and the finance alike: a saved CT-e whose
// "Modelo" holds "57", nothing (typed empty), NULL (a record of an earlier version) or " 57" (typed with a blank) is
// named by the question of "Inutilizar CTE" of its number, marked, and keeps no receivable after GRAVAR, and "GERAR
// CTE" sends nothing. A record of model "67" whose number a voiding of model 67 holds, and another issuer's CT-e loaded
// from its authorized file, keep their receivable, as before; the one of model "67" is sent.
TEST_F(NumeroInutilizado, UmSoCTeDaEmpresa) {
    enum class TRegistro { Modelo, ModeloNulo, Modelo67, OutroEmissor };
    const struct {
        const char* Caso;
        TRegistro Registro;
        const char* Modelo;  // typed into "Modelo"
    } casos[] = {{"\"57\"", TRegistro::Modelo, "57"},
                 {"empty", TRegistro::Modelo, ""},
                 {"NULL", TRegistro::ModeloNulo, ""},
                 {"\" 57\"", TRegistro::Modelo, " 57"},
                 {"\"67\" of a voiding of model 67", TRegistro::Modelo67, "67"},
                 {"another issuer's CT-e", TRegistro::OutroEmissor, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const bool daEmpresa = c.Registro == TRegistro::Modelo || c.Registro == TRegistro::ModeloNulo;
        std::string receber = "45.5 RECEBIDA";
        if (c.Registro == TRegistro::OutroEmissor) {
            ASSERT_NO_FATAL_FAILURE(CarregarDeOutroEmissor(std::to_string(MaiorNumero() + 3)));
            receber = Parcelas();
            ASSERT_NE(receber, "");
        } else {
            NovoRegistro();
            ASSERT_EQ(Parcelas(), receber);
        }
        const std::string n = numero_;
        if (c.Registro == TRegistro::ModeloNulo) {
            Executar("UPDATE notassai SET OP4 = NULL WHERE `INDEX` = " + Nota().FieldByName("INDEX").AsString());
            Nota().Refresh();
        } else if (c.Registro != TRegistro::OutroEmissor && std::string(c.Modelo) != "57") {
            J().PageControl->setCurrentIndex(1);
            Digitar(J().DBEdit55, c.Modelo);
            SairDoControle(J().DBEdit55);
            ClicarComMouse(J().BitBtn12);
            ASSERT_EQ(Consultar("SELECT CONCAT('[', OP4, ']') FROM notassai WHERE NotaFiscal = '" + n + "'")[0][0]
                          .toString()
                          .toStdString(),
                      "[" + std::string(c.Modelo) + "]");
        }
        if (c.Registro == TRegistro::Modelo67)
            Executar(
                "INSERT INTO inutilizacao_cte (modelo, serie, inicial, final, tpamb, protocolo, quando) VALUES (67, "
                "1, " +
                n + ", " + n + ", 2, '135300000000567', NOW())");
        else
            Inutilizar(n, n, daEmpresa ? AvisoDosGravados({n}) : "");
        if (daEmpresa)
            EXPECT_EQ(Coluna(n, "Inutilizada"), "1");
        else
            EXPECT_NE(Coluna(n, "Inutilizada"), "1");
        if (daEmpresa) prompter_.EsperarMensagem(AvisoInutilizado(n, InutilizacaoGravada(n, n), true));
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Parcelas(), daEmpresa ? "" : receber);

        const int enviados = Pedidos(autoridade_, "enviCTe");
        if (daEmpresa) {
            prompter_.EsperarErro(RecusaInutilizado(n, InutilizacaoGravada(n, n), true, ""));
            GerarNa(J());
            EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), enviados);
            EXPECT_NE(Coluna(n, "Enviada"), "1");
        } else if (c.Registro == TRegistro::Modelo67) {
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
            GerarNa(J());
            EXPECT_EQ(Pedidos(autoridade_, "enviCTe"), enviados + 1);
            EXPECT_EQ(Coluna(n, "Enviada"), "1");
        }
        EXPECT_EQ(Parcelas(), daEmpresa ? "" : receber);
    }
}

}  // namespace
