#include <filesystem>
#include <set>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "InicioFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/PastasEmpresa.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/rtl/Arquivos.h"

namespace {

// Two companies with CT-e records of their own, the program started on the first.
class TrocaDeEmpresa : public InicioPrograma {
protected:
    TrocaDeEmpresa() : a_(NovaEmpresa("_a")), b_(NovaEmpresa("_b")) {
        ExecutarNaEmpresa(a_, "INSERT INTO notassai (NotaFiscal, Saida) VALUES ('1', 'X')");
        ExecutarNaEmpresa(b_, "INSERT INTO notassai (NotaFiscal, Saida) VALUES ('7', 'X'), ('8', 'X'), ('9', '')");
        ConfigurarEstacao(a_);
        programa_ = Iniciar();
        J().show();
    }
    ~TrocaDeEmpresa() override { programa_.reset(); }

    Tfrmnota& J() { return programa_->Principal(); }
    Tfrmmodule& Modulo() { return programa_->Modulo(); }

    // Chooses the company in the list, as the user does, and presses "Alterar".
    void Alterar(const std::string& Empresa) {
        const int indice = J().cbEmpresas->findText(QString::fromStdString(Empresa));
        ASSERT_GE(indice, 0) << Empresa;
        J().cbEmpresas->setCurrentIndex(indice);
        J().cbEmpresas->activated(indice);  // as a choice with the mouse signals it
        EXPECT_EQ(Texto(J().edtEmpresa), Empresa);
        J().btnAlterarEmpresa->click();
    }

    // The same with the keyboard in the list and the mouse on the button.
    void AlterarComTeclado(const std::string& Empresa) {
        J().cbEmpresas->setFocus();
        const int destino = J().cbEmpresas->findText(QString::fromStdString(Empresa));
        ASSERT_GE(destino, 0) << Empresa;
        while (J().cbEmpresas->currentIndex() != destino)
            QTest::keyClick(J().cbEmpresas, J().cbEmpresas->currentIndex() < destino ? Qt::Key_Down : Qt::Key_Up);
        ClicarComMouse(J().btnAlterarEmpresa);
    }

    std::set<std::string> NotasVisiveis() {
        std::set<std::string> notas;
        TDataSet& nota = Modulo().DataSet("tblnota");
        for (nota.First(); !nota.Eof(); nota.Next()) notas.insert(nota.FieldByName("NotaFiscal").AsString());
        return notas;
    }

    std::string a_, b_;
    std::unique_ptr<TPrograma> programa_;
};

// The switch reconnects to the chosen company's database: its records (the filter on outgoing CT-e still on),
// the workstation's configuration naming it, the labels and the company's certificate.
TEST_F(TrocaDeEmpresa, ParaOutraEmpresa) {
    EXPECT_EQ(NotasVisiveis(), (std::set<std::string>{"1"}));
    TPastaCertificados().Adicionar(LerArquivoBytes(CertificadoTeste("a1.pfx")), SenhaCertificadoTeste);
    TSeletorFalso seletor("");
    prompter_.EsperarMensagem("Empresa Atual " + b_);
    Alterar(b_);
    EXPECT_EQ(LerConfig(chave::zdatabase), b_);
    EXPECT_EQ(NotasVisiveis(), (std::set<std::string>{"7", "8"}));
    EXPECT_EQ(Modulo().DataSet("tblempresa").FieldByName("Nome").AsString(), b_);
    EXPECT_EQ(Texto(J().lblUsuario), "USUARIO => u");
    EXPECT_EQ(Texto(J().lblBanco), "BANCO DE DADOS " + b_);
    EXPECT_EQ(Texto(J().lblStatus), "Conectado");
    EXPECT_EQ(Texto(J().lblSenha), "SENHA ********");
    EXPECT_EQ(seletor.chamadas, 0);  // the company has its certificate
    EXPECT_EQ(Texto(J().edtNumSerie), "1004");
    for (const std::string& nome : Modulo().DataSetsAbertosPor(apTroca)) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(Modulo().DataSet(nome).Active());
    }

    // The same company again reconnects to it; without a certificate of its own it is offered the store's, once.
    DefinirEmpresa(b_, "numeroserie", "");
    Modulo().DataSet("tblempresa").Refresh();
    prompter_.EsperarMensagem("Empresa Atual " + b_);
    Alterar(b_);
    EXPECT_EQ(NotasVisiveis(), (std::set<std::string>{"7", "8"}));
    EXPECT_EQ(seletor.chamadas, 1);
    EXPECT_EQ(seletor.mostrados, 1);
    EXPECT_EQ(Texto(J().edtNumSerie), "");
}

// The switch makes the chosen company's folder and points "Pasta:", the CT-e component and its DACTE at its
// folders, as a start on it does: its files go to its own folders from the first one on, there and back.
TEST_F(TrocaDeEmpresa, PastasDaEmpresaEscolhida) {
    EXPECT_EQ(Texto(J().edtPastaEmpresa), PastasEmpresa(a_).Empresa);
    EXPECT_FALSE(std::filesystem::exists(PastasEmpresa(b_).Empresa));
    for (const std::string& destino : {b_, a_}) {
        SCOPED_TRACE(destino);
        const TPastasEmpresa pastas = PastasEmpresa(destino);
        prompter_.EsperarMensagem("Empresa Atual " + destino);
        AlterarComTeclado(destino);
        ASSERT_EQ(LerConfig(chave::zdatabase), destino);
        EXPECT_TRUE(std::filesystem::is_directory(pastas.Empresa));
        EXPECT_EQ(Texto(J().edtPastaEmpresa), pastas.Empresa);
        cte::TArquivosConfCTe& arquivos = J().ROZuCTe1().Configuracoes().Arquivos();
        EXPECT_EQ(arquivos.PathSalvar(), pastas.CTe + "/");
        EXPECT_EQ(arquivos.PathCTe, pastas.CTe);
        EXPECT_EQ(arquivos.PathEvento, pastas.Eventos);
        EXPECT_EQ(arquivos.PathInu, pastas.Inu);
        ASSERT_NE(J().ROZuCTe1().DACTE(), nullptr);
        EXPECT_EQ(J().ROZuCTe1().DACTE()->GetPathPDF(), pastas.DACTE);
    }
}

// A company saved after the start (in the companies window, its database made there) is in the list as the clerk
// opens it, and the switch takes it; what the clerk picked before stays picked.
TEST_F(TrocaDeEmpresa, EmpresaNovaNaLista) {
    J().cbEmpresas->setCurrentIndex(J().cbEmpresas->findText(QString::fromStdString(b_)));
    const std::string nova = NovaEmpresa("_c");
    DefinirEmpresa(nova, "Banco", nova);  // as the companies window saves a new company
    Modulo().DataSet("tblempresa").Refresh();
    ClicarComMouse(J().cbEmpresas);
    QAbstractItemView* lista = J().cbEmpresas->view();
    ASSERT_TRUE(lista->isVisible());
    ASSERT_EQ(J().cbEmpresas->count(), 3);
    EXPECT_EQ(J().cbEmpresas->currentText().toStdString(), b_);
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(Texto(J().edtEmpresa), nova);
    prompter_.EsperarMensagem("Empresa Atual " + nova);
    ClicarComMouse(J().btnAlterarEmpresa);
    EXPECT_EQ(LerConfig(chave::zdatabase), nova);
    EXPECT_EQ(Texto(J().edtPastaEmpresa), PastasEmpresa(nova).Empresa);
}

// The legal name corrected after the company was made: the next start still finds the company by the database
// the workstation names, its records and folders with it, and the windows show the new name, by which the company
// is chosen again after a switch.
TEST_F(TrocaDeEmpresa, RazaoSocialNovaMantemOBanco) {
    const std::string razao = "EMPRESA TESTE LTDA";
    EXPECT_EQ(ColunaEmpresa(a_, "Banco"), a_);  // a company made before the column takes its name then
    DefinirEmpresa(a_, "Nome", razao);
    programa_.reset();
    programa_ = Iniciar();
    J().show();
    EXPECT_EQ(J().database, a_);
    EXPECT_EQ(NotasVisiveis(), (std::set<std::string>{"1"}));
    EXPECT_EQ(Texto(J().edtEmpresa), razao);
    EXPECT_EQ(J().cbEmpresas->currentText().toStdString(), razao);
    EXPECT_EQ(Texto(J().edtPastaEmpresa), PastasEmpresa(a_).Empresa);

    prompter_.EsperarMensagem("Empresa Atual " + b_);
    Alterar(b_);
    prompter_.EsperarMensagem("Empresa Atual " + razao);
    Alterar(razao);
    EXPECT_EQ(LerConfig(chave::zdatabase), a_);
    EXPECT_EQ(Texto(J().lblBanco), "BANCO DE DADOS " + a_);
    EXPECT_EQ(NotasVisiveis(), (std::set<std::string>{"1"}));
}

// A company whose database cannot be opened: the server's message, the configuration still naming the company
// the window was on, and the window working on it.
TEST_F(TrocaDeEmpresa, EmpresaSemBancoVoltaParaAAnterior) {
    const std::string semBanco = "sem_banco";
    empresas_.Conexao().Executar(
        "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Banco`, `Permitir`, `Contabilidade`, `TipoCadastro`) "
        "VALUES ('1', ?, ?, 'SIM', 'X', 'SN')",
        {QString::fromStdString(semBanco), QString::fromStdString(semBanco)});
    Modulo().DataSet("tblempresa").Refresh();  // as the companies window leaves it after adding the row
    J().hide();
    J().show();  // showing again reads the company list
    TSeletorFalso seletor("");
    prompter_.EsperarErro(FalhaConexao(semBanco));
    Alterar(semBanco);
    EXPECT_EQ(LerConfig(chave::zdatabase), a_);
    EXPECT_EQ(J().database, a_);
    EXPECT_EQ(NotasVisiveis(), (std::set<std::string>{"1"}));
    EXPECT_EQ(Modulo().DataSet("tblempresa").FieldByName("Nome").AsString(), a_);
    EXPECT_EQ(Texto(J().lblBanco), "BANCO DE DADOS " + a_);
    EXPECT_EQ(Texto(J().lblStatus), "Conectado");
    EXPECT_EQ(Texto(J().edtEmpresa), a_);
    EXPECT_EQ(seletor.chamadas, 0);

    // The window goes on working: a later switch succeeds.
    prompter_.EsperarMensagem("Empresa Atual " + b_);
    Alterar(b_);
    EXPECT_EQ(NotasVisiveis(), (std::set<std::string>{"7", "8"}));
}

// A company without a regime is asked for one; an answer that will not do ends the switch before the certificate
// pick, the new company's records already shown.
TEST_F(TrocaDeEmpresa, RegimeInvalidoEncerraATroca) {
    DefinirEmpresa(b_, "TipoCadastro", "");
    Modulo().DataSet("tblempresa").Refresh();
    TSeletorFalso seletor("");
    prompter_.EsperarPergunta("Escolha regime", Tfrmnota::RotuloRegime, "", "sn");
    prompter_.EsperarMensagem("USE SN ou DC");
    Alterar(b_);
    EXPECT_EQ(LerConfig(chave::zdatabase), b_);
    EXPECT_EQ(NotasVisiveis(), (std::set<std::string>{"7", "8"}));
    EXPECT_EQ(seletor.chamadas, 0);
    EXPECT_EQ(ColunaEmpresa(b_, "TipoCadastro"), "");
}

// Without a user name and the box cancelled, the switch requests the program's end before touching the
// configuration.
TEST_F(TrocaDeEmpresa, SemUsuarioEncerraOPrograma) {
    bool encerrado = false;
    J().EncerrarPrograma = [&] { encerrado = true; };
    GravarConfig(chave::usuario, "");
    prompter_.EsperarPergunta("Criar Usuario", "Nome", "", std::nullopt);
    prompter_.EsperarMensagem("Necessario criar um usuario.");
    Alterar(b_);
    EXPECT_TRUE(J().TerminoPedido());
    EXPECT_TRUE(encerrado);
    EXPECT_EQ(LerConfig(chave::zdatabase), a_);
    J().EncerrarPrograma = {};
}

}  // namespace
