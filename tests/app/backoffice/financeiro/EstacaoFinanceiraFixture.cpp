/*
 * Plays a second clerk in the same process, so that a test can have a record deleted behind the
 * back of the window it is testing. The constructor points a separate data module at the test's
 * two databases and connects both. Each delete makes its window on first use, keeps it for later
 * calls, then goes through ClicarNaLinha, which shows the window, finds the row and clicks the
 * button.
 */
#include "EstacaoFinanceiraFixture.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/CliqueMouse.h"
#include "app/PrompterRoteiro.h"
#include "app/dados/ConfiguracaoBanco.h"

TOutraEstacaoFinanceira::TOutraEstacaoFinanceira(const std::string& BancoEmpresa, const std::string& BancoEmpresas,
                                                 QWidget& Principal)
    : principal_(Principal), bancoEmpresas_(BancoEmpresas) {
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = BancoEmpresa;
    config.Empresa.LeituraConfirmada = true;
    config.Empresas.Banco = BancoEmpresas;
    Modulo.ConfigurarConexoes(config);
    Modulo.zconection_talvi.Conectar();
    Modulo.zconection_talviemp.Conectar();
}

// The sessions leave the databases before they are dropped.
TOutraEstacaoFinanceira::~TOutraEstacaoFinanceira() {
    // The windows work on Modulo, so they go before its connections close. A QPointer is null if
    // its window was already destroyed, and deleting null does nothing.
    delete financeiro_.data();
    delete lista_.data();
    cte_.reset();
    Modulo.FecharConexao(TBancoEsquema::Empresa);
    Modulo.FecharConexao(TBancoEsquema::Empresas);
}

namespace {

// The window shown on the row of Registros whose Campo holds Valor, and Botao clicked.
void ClicarNaLinha(QWidget& Janela, TDataSet& Registros, const char* Campo, const QVariant& Valor, QWidget* Botao) {
    Janela.show();
    // A row not found fails the test and returns from this function only: nothing is clicked, but
    // the calling test runs on. ExcluirMovimento and ExcluirParcela open no dataset themselves, so
    // the lookup comes after the window is shown.
    ASSERT_TRUE(Registros.Locate(Campo, {Valor})) << Campo << " " << Valor.toString().toStdString();
    ClicarComMouse(Botao);
    QApplication::processEvents();
}

}  // namespace

void TOutraEstacaoFinanceira::ExcluirMovimento(int Movimento) {
    if (!financeiro_) financeiro_ = new Tfrmlanca1(Modulo, &principal_);
    ClicarNaLinha(*financeiro_, Modulo.DataSet("tbllancamento"), "Movimento", Movimento, financeiro_->btnExcluir);
}

void TOutraEstacaoFinanceira::ExcluirCte(const std::string& Numero, TPrompterRoteiro& Prompter) {
    if (!cte_) {
        Modulo.DataSet("tblempresa").Open();
        for (const char* nome : {"tblnota", "tblitensnota", "tbllancamento", "tblduplicli"})
            Modulo.DataSet(nome).Open();
        cte_ = std::make_unique<Tfrmnota>(Modulo);
        cte_->bancoEmpresas = bancoEmpresas_;
        cte_->usuario = "Bia";
    }
    // Scripted before the click, because the question comes up while the click is being handled.
    Prompter.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE " + Numero + "?", true);
    ClicarNaLinha(*cte_, Modulo.DataSet("tblnota"), "NotaFiscal", QString::fromStdString(Numero), cte_->BtExcluir);
}

void TOutraEstacaoFinanceira::ExcluirParcela(int Documento) {
    if (!lista_) lista_ = new TFRMCONSULTA1(Modulo, &principal_);
    ClicarNaLinha(*lista_, Modulo.DataSet("QLANCPAG"), "Documento", Documento, lista_->btnDeletar);
}
