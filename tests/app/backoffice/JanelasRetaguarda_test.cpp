#include "app/backoffice/JanelasRetaguarda.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "EditorCteFixture.h"
#include "app/backoffice/seletores/LOCPED.h"
#include "app/backoffice/seletores/Registro1.h"
#include "app/backoffice/seletores/ValesDoCte.h"
#include "app/backoffice/seletores/paisexportacao.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

namespace {

class Retaguarda : public EditorCte {
protected:
    Retaguarda() { RegistrarJanelasRetaguarda(); }
    ~Retaguarda() override {
        for (const char* classe : {"TFRMSINTEGRA", "Tfrmlanca1", "TFRMLOCLANCA", "TfrmlocFORN", "Tfrmdupli",
                                   "TFRMBAIXA", "TFRMALTERAVALOR", "TFRMDATA", "TFRMCANCELAMENTO", "TFRMCONSULTA1",
                                   "TFRMRELNOTAS", "Tfrmregistro1", "Tfrmregistropresumido1", "TFRMLISTNOTAS",
                                   "TFRMNOTAIMPORTACAO", "TfrmrelCtes", "TFrmSPEDPisCofins", "Tfrmvales", "TFRMLOCPED"})
            RegistrarJanela(classe, {});
    }
};

// The program made after the registration opens the real SINTEGRA window, a new one per click, freed on close.
TEST_F(Retaguarda, GerarSintegraAbreAJanela) {
    Abrir();
    QPointer<QWidget> sintegra = J().Lancar("GERAR SINTEGRA");
    ASSERT_FALSE(sintegra.isNull());
    EXPECT_EQ(sintegra->objectName(), "TFRMSINTEGRA");
    EXPECT_EQ(sintegra->windowTitle(), "FRMSINTEGRA CTE v 1.6");
    EXPECT_EQ(sintegra->findChild<QLabel*>("lblIndisponivel"), nullptr);
    EXPECT_TRUE(sintegra->isVisible());
    QPointer<QWidget> outra = J().Lancar("GERAR SINTEGRA");
    EXPECT_NE(outra.data(), sintegra.data());
    sintegra->close();
    outra->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sintegra.isNull());
    EXPECT_TRUE(outra.isNull());
}

// "Relatorios" opens a new reports window per click, maximized; qnotassai keeps the statement's order while one is
// open, and its own order comes back when the last one goes.
TEST_F(Retaguarda, RelatoriosAbreAJanelaDeNotas) {
    Abrir();
    TDataSet& notas = J().Modulo().DataSet("qnotassai");
    const std::vector<TOrdem> ordem = notas.Ordem();
    ASSERT_FALSE(ordem.empty());
    QPointer<QWidget> relatorios = J().Lancar("Relatorios");
    ASSERT_FALSE(relatorios.isNull());
    EXPECT_EQ(relatorios->objectName(), "TFRMRELNOTAS");
    EXPECT_EQ(relatorios->windowTitle(), "NOTAS");
    EXPECT_TRUE(relatorios->isMaximized());
    EXPECT_TRUE(notas.Ordem().empty());
    QPointer<QWidget> outra = J().Lancar("Relatorios");
    EXPECT_NE(outra.data(), relatorios.data());
    relatorios->findChild<QPushButton*>("BitBtn3")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(relatorios.isNull());
    EXPECT_TRUE(notas.Ordem().empty());
    outra->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(outra.isNull());
    EXPECT_EQ(notas.Ordem().size(), ordem.size());
}

// "ARQUIVOS FIM DE MES /SPEED" opens a new month-end window per click; the MDF-e reports window is made by its
// class name for the window that asks, freed on close.
TEST_F(Retaguarda, FimDeMesERelatoriosMdfe) {
    Abrir();
    QPointer<QWidget> fimDeMes = J().Lancar("ARQUIVOS FIM DE MES /SPEED");
    ASSERT_FALSE(fimDeMes.isNull());
    EXPECT_EQ(fimDeMes->objectName(), "TFrmSPEDPisCofins");
    EXPECT_EQ(fimDeMes->windowTitle(), "Relatorios");
    EXPECT_TRUE(fimDeMes->isVisible());
    QPointer<QWidget> outra = J().Lancar("ARQUIVOS FIM DE MES /SPEED");
    EXPECT_NE(outra.data(), fimDeMes.data());
    QPointer<QWidget> mdfe = CriarJanela("TfrmrelCtes", "Relatorios MDFE", &J());
    ASSERT_FALSE(mdfe.isNull());
    EXPECT_EQ(mdfe->objectName(), "TfrmrelCtes");
    EXPECT_EQ(mdfe->parentWidget(), &J());
    EXPECT_EQ(mdfe->findChild<QLabel*>("lblIndisponivel"), nullptr);
    for (QWidget* w : {fimDeMes.data(), outra.data(), mdfe.data()}) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fimDeMes.isNull());
    EXPECT_TRUE(outra.isNull());
    EXPECT_TRUE(mdfe.isNull());
}

// "CONTROLE FINANCEIRO" shows the entry window made at start-up; its buttons show the start-up windows of the
// settlement, modally.
TEST_F(Retaguarda, ControleFinanceiroMostraAJanelaDeLancamentos) {
    Abrir();
    QWidget* financeiro = J().Lancar("CONTROLE FINANCEIRO");
    ASSERT_NE(financeiro, nullptr);
    EXPECT_EQ(financeiro->objectName(), "Tfrmlanca1");
    EXPECT_EQ(financeiro->findChild<QLabel*>("lblIndisponivel"), nullptr);
    EXPECT_TRUE(financeiro->isVisible());
    EXPECT_EQ(financeiro, J().Janela("Tfrmlanca1"));
    for (const char* classe : {"TFRMLOCLANCA", "TfrmlocFORN"}) {
        ASSERT_NE(J().Janela(classe), nullptr) << classe;
        EXPECT_EQ(J().Janela(classe)->findChild<QLabel*>("lblIndisponivel"), nullptr) << classe;
    }
    QWidget* baixa = nullptr;
    NoDialogo([&](QWidget* Dialogo) {
        baixa = Dialogo;
        EXPECT_TRUE(Dialogo->isModal());
        Dialogo->close();
    });
    financeiro->findChild<QPushButton*>("btnBaixar")->click();
    EXPECT_EQ(baixa, J().Janela("TFRMBAIXA"));
    // The party pick's "Cadastrar Clientes" opens the client registry its launch button opens, modally over it.
    QWidget* cadastro = nullptr;
    NoDialogo([&](QWidget* Dialogo) {
        cadastro = Dialogo;
        Dialogo->close();
    });
    J().Janela("TfrmlocFORN")->findChild<QPushButton*>("btnCadastrar")->click();
    ASSERT_NE(J().Janela("TFRMclientes"), nullptr);
    EXPECT_EQ(cadastro, J().Janela("TFRMclientes"));
    EXPECT_FALSE(J().Janela("TFRMclientes")->isVisible());
    // "Relatorios" shows the payables and receivables window made at start-up, not modally; closing hides it.
    financeiro->findChild<QPushButton*>("btnRelatorios")->click();
    QWidget* consulta = J().Janela("TFRMCONSULTA1");
    ASSERT_NE(consulta, nullptr);
    EXPECT_EQ(consulta->findChild<QLabel*>("lblIndisponivel"), nullptr);
    EXPECT_EQ(consulta->windowTitle(), "FRMCONSULTA1");
    EXPECT_TRUE(consulta->isVisible());
    EXPECT_FALSE(consulta->isModal());
    consulta->close();
    EXPECT_EQ(J().Janela("TFRMCONSULTA1"), consulta);
    financeiro->close();
    EXPECT_FALSE(financeiro->isVisible());
    EXPECT_EQ(J().Janela("Tfrmlanca1"), financeiro);
}

// "Gerar Vale" marks the record and shows the real voucher window made at start-up, modally; the order window is
// made at start-up too and stays hidden.
TEST_F(Retaguarda, GerarValeMostraOsVales) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida, RazaoSocial) VALUES ('1', 'X', 'ALFA')");
    Abrir();
    ASSERT_NE(dynamic_cast<TFRMLOCPED*>(J().Janela("TFRMLOCPED")), nullptr);
    EXPECT_FALSE(J().Janela("TFRMLOCPED")->isVisible());
    QWidget* vales = nullptr;
    NoDialogo([&](QWidget* Dialogo) {
        vales = Dialogo;
        EXPECT_TRUE(Dialogo->isModal());
        EXPECT_EQ(Dialogo->findChild<QLabel*>("lblIndisponivel"), nullptr);
        Dialogo->close();
    });
    J().BitBtn33->click();
    ASSERT_NE(dynamic_cast<Tfrmvales*>(vales), nullptr);
    EXPECT_EQ(vales, J().Janela("Tfrmvales"));
    EXPECT_EQ(vales->windowTitle(), "Vales");
    EXPECT_EQ(Coluna("1", "fichavale"), "1");
}

// Made for the main window, the instalment window is what leaving "Forma de Pagamento" on "A PRAZO" shows; the
// settlement windows are the entry window's start-up ones.
TEST_F(Retaguarda, DuplicatasEBaixasSaoAsJanelasIniciadas) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida, RazaoSocial) VALUES ('1', 'X', 'ALFA')");
    Abrir();
    QWidget* dupli = J().Janela("Tfrmdupli");
    ASSERT_NE(dupli, nullptr);
    EXPECT_EQ(dupli->findChild<QLabel*>("lblIndisponivel"), nullptr);
    EXPECT_FALSE(dupli->isVisible());
    J().DBComboBox1->setCurrentIndex(1);
    J().DBComboBox1->activated(1);
    SairDoControle(J().DBComboBox1);
    EXPECT_TRUE(dupli->isVisible());
    dupli->hide();
    for (const char* classe : {"TFRMBAIXA", "TFRMALTERAVALOR", "TFRMDATA", "TFRMCANCELAMENTO"}) {
        ASSERT_NE(J().Janela(classe), nullptr) << classe;
        EXPECT_EQ(J().Janela(classe)->findChild<QLabel*>("lblIndisponivel"), nullptr) << classe;
    }
}

// The editor's client button and the CT-e list open the real start-up windows: "SIMPLES" shows the simple picker in
// mode "CLI" with the rates of nota.ini; the country picker comes with the presumed-profit picker; the
// import-declaration window is made and stays hidden. The windows are grabbed for a look.
TEST_F(Retaguarda, SeletoresDoEditorSaoAsJanelasReais) {
    Executar("INSERT INTO notassai (NotaFiscal, Saida, RazaoSocial) VALUES ('1', 'X', 'ALFA'), ('2', 'X', 'BETA')");
    Executar(
        "INSERT INTO clientes (Codigo, Nome, CNPJ, Estado) VALUES ('1', 'MINAS CARGAS LTDA', '11222333000181', 'MG')");
    Abrir();
    J().BitBtn1->click();
    auto* cli = dynamic_cast<Tfrmregistro1*>(J().Janela("Tfrmregistro1"));
    ASSERT_NE(cli, nullptr);
    EXPECT_TRUE(cli->isVisible());
    EXPECT_EQ(cli->itensnota, "CLI");
    EXPECT_EQ(cli->ICMS->text(), "12");
    EXPECT_EQ(cli->PIS->text(), "0,65");
    EXPECT_EQ(cli->CONFINS->text(), "3");
    GravarImagem(cli, "Tfrmregistro1");
    // "CADASTRAR CLIENTE/FORNECEDOR" opens the client registry, modally over the pick; once it closes, the pick
    // lists every client again.
    Digitar(cli->Edit3, "XYZ");
    ASSERT_EQ(cli->DBGrid1->model()->rowCount(), 0);
    QWidget* cadastro = nullptr;
    NoDialogo([&](QWidget* Dialogo) {
        cadastro = Dialogo;
        Dialogo->close();
    });
    cli->btnCadastrar->click();
    ASSERT_NE(J().Janela("TFRMclientes"), nullptr);
    EXPECT_EQ(cadastro, J().Janela("TFRMclientes"));
    EXPECT_EQ(cli->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(cli->Edit3->text(), "");
    cli->hide();
    J().BtIncluir->click();
    QWidget* lista = J().Janela("TFRMLISTNOTAS");
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->findChild<QLabel*>("lblIndisponivel"), nullptr);
    GravarImagem(lista, "TFRMLISTNOTAS");
    lista->hide();
    QWidget* importacao = J().Janela("TFRMNOTAIMPORTACAO");
    ASSERT_NE(importacao, nullptr);
    EXPECT_EQ(importacao->findChild<QLabel*>("lblIndisponivel"), nullptr);
    EXPECT_FALSE(importacao->isVisible());
    importacao->show();
    GravarImagem(importacao, "TFRMNOTAIMPORTACAO");
    importacao->hide();
    QWidget* presumido = J().Janela("Tfrmregistropresumido1");
    ASSERT_NE(presumido, nullptr);
    presumido->show();
    GravarImagem(presumido, "Tfrmregistropresumido1");
    presumido->hide();
    J().Seletores().Pais->Mostrar(J().EdicaoCte());
    QPointer<QWidget> pais = J().findChild<Tfrmpaisexportacao*>("Tfrmpaisexportacao");
    ASSERT_FALSE(pais.isNull());
    GravarImagem(pais, "Tfrmpaisexportacao");
    pais->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pais.isNull());
}

}  // namespace
