#include <filesystem>
#include <functional>
#include <optional>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ConfigFiscalFixture.h"
#include "PFXGerado.h"
#include "TestCertificates.h"
#include "TestMensagem.h"
#include "TokenTeste.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/PrompterQt.h"
#include "app/base/SelecionarCertificado.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/certstore/TokenPKCS11.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"

namespace {

std::vector<std::string> Linha(const QTableWidget* Grade, int Linha) {
    std::vector<std::string> celulas;
    for (int c = 0; c < Grade->columnCount(); ++c) {
        const QTableWidgetItem* item = Grade->item(Linha, c);
        celulas.push_back(item ? item->text().toStdString() : "");
    }
    return celulas;
}

// The store holds, by file name, first a certificate without CNPJ, then the A1 test certificate.
class Certificados : public JanelaConfiguracao {
protected:
    Certificados()
        : serieSemCNPJ_(loja_.Adicionar(PFXSemCNPJTeste(), SenhaCertificadoTeste)),
          serieA1_(loja_.Adicionar(LerArquivoBytes(CertificadoTeste("a1.pfx")), SenhaCertificadoTeste)) {
        TDFeSSL& ssl = J().ROZuCTe1().SSL();
        ssl.LerCertificadosStore();
        EXPECT_EQ(ssl.ListaCertificados().Count(), 2);
        EXPECT_EQ(ssl.ListaCertificados().Objects(0).NumeroSerie, serieSemCNPJ_);
        EXPECT_EQ(ssl.ListaCertificados().Objects(0).CNPJ, "");
        EXPECT_EQ(ssl.ListaCertificados().Objects(1).NumeroSerie, serieA1_);
    }

    // Lists the store in the certificate window and closes it with the button named.
    std::vector<std::vector<std::string>> ListarEFechar(const char* Botao) {
        std::vector<std::vector<std::string>> linhas;
        NoDialogo([&](QWidget* Dialogo) {
            auto* janela = dynamic_cast<TfrmSelecionarCertificado*>(Dialogo);
            EXPECT_NE(janela, nullptr);
            if (!janela) return;
            for (int l = 0; l < janela->StringGrid1->rowCount(); ++l) linhas.push_back(Linha(janela->StringGrid1, l));
            Dialogo->findChild<QPushButton*>(Botao)->click();
        });
        J().sbtnNumSerie->click();
        return linhas;
    }

    TPastaCertificados loja_;
    std::string serieSemCNPJ_, serieA1_;
};

// Only certificates with a CNPJ are listed; the first fills the grid's empty row, and OK takes its serial number.
TEST_F(Certificados, ListaDoRepositorio) {
    // Copied: the listing reads the store again.
    const TDadosCertificado a1 = J().ROZuCTe1().SSL().ListaCertificados().Objects(1);
    const auto linhas = ListarEFechar("btnOK");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0], (std::vector<std::string>{serieA1_, "EMPRESA TESTE LTDA", "12345678000195",
                                                   FormatDateTime("dd/mm/yyyy", a1.DataVenc), a1.Certificadora, "A1"}));
    EXPECT_EQ(linhas[0][3].size(), 10u);
    EXPECT_EQ(J().edtNumSerie->text().toStdString(), serieA1_);

    const QTableWidget* grade = J().frmSelecionarCertificado->StringGrid1;
    EXPECT_EQ(J().frmSelecionarCertificado->windowTitle(), "Selecionar Certificado");
    const char* cabecalhos[] = {"Num.Série", "Razão Social", "CNPJ", "Validade", "Certificadora", "Tipo"};
    const int larguras[] = {220, 250, 120, 80, 150, 40};
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grade->horizontalHeaderItem(c)->text(), QString::fromUtf8(cabecalhos[c]));
        EXPECT_GE(grade->columnWidth(c), larguras[c]);  // the widths, or the content's when it is wider
        if (c < 5) {
            EXPECT_EQ(grade->columnWidth(c), larguras[c]);
        }
    }
}

// Cancel changes nothing; each listing starts from an empty grid; without company certificates the empty row
// stays and OK takes its empty text.
TEST_F(Certificados, CancelarEListarDeNovo) {
    J().edtNumSerie->setText("ANTERIOR");
    EXPECT_EQ(ListarEFechar("btnCancelar").size(), 1u);
    EXPECT_EQ(J().edtNumSerie->text(), "ANTERIOR");

    const std::string outra = loja_.Adicionar(LerArquivoBytes(CertificadoTeste("a1-outra.pfx")), SenhaCertificadoTeste);
    EXPECT_EQ(ListarEFechar("btnCancelar").size(), 2u);
    ASSERT_TRUE(loja_.Remover(outra));
    EXPECT_EQ(ListarEFechar("btnCancelar").size(), 1u);

    ASSERT_TRUE(loja_.Remover(serieA1_));
    const auto linhas = ListarEFechar("btnOK");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0], std::vector<std::string>(6, ""));
    EXPECT_EQ(J().edtNumSerie->text(), "");
}

// The facade's own choice: the serial number chosen goes into the edit and the certificate is loaded; a
// cancelled choice leaves the edit empty.
TEST_F(Certificados, EscolhaPeloComponente) {
    {
        TSeletorFalso seletor(serieA1_);
        J().sbtnGetCert->click();
        EXPECT_EQ(seletor.mostrados, 2);
    }
    EXPECT_EQ(J().edtNumSerie->text().toStdString(), serieA1_);
    EXPECT_EQ(J().ROZuCTe1().SSL().CertCNPJ(), "12345678000195");

    TSeletorFalso cancelado("");
    J().sbtnGetCert->click();
    EXPECT_EQ(J().edtNumSerie->text(), "");
    EXPECT_FALSE(J().ROZuCTe1().SSL().CertificadoLido());
}

// The chooser the program registers lists every certificate of the store and answers the one chosen.
TEST_F(Certificados, DialogoDeEscolha) {
    TDFeSSL& ssl = J().ROZuCTe1().SSL();
    TdlgSeletorCertificado dialogo(ssl.ListaCertificados());
    EXPECT_EQ(dialogo.windowTitle(), "Selecione um Certificado");
    EXPECT_EQ(dialogo.lblInstrucao->text(), "Selecione o Certificado que deseja utilizar:");
    ASSERT_EQ(dialogo.gradeCertificados->rowCount(), 2);
    EXPECT_EQ(Linha(dialogo.gradeCertificados, 1)[0], "EMPRESA TESTE LTDA");
    EXPECT_NE(Linha(dialogo.gradeCertificados, 0)[0].find("localhost"), std::string::npos);
    EXPECT_EQ(Linha(dialogo.gradeCertificados, 0)[1], "");
    EXPECT_EQ(dialogo.NumeroSerieEscolhido(), serieSemCNPJ_);

    LigarComponentesAJanela();
    struct Caso {
        const char* Botao;
        std::string Esperado;
    };
    const Caso casos[] = {{"btnOK", serieA1_}, {"btnCancelar", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Botao);
        NoDialogo([&](QWidget* Dialogo) {
            auto* escolha = dynamic_cast<TdlgSeletorCertificado*>(Dialogo);
            ASSERT_NE(escolha, nullptr);
            escolha->gradeCertificados->setCurrentCell(1, 0);
            escolha->findChild<QPushButton*>(c.Botao)->click();
        });
        J().sbtnGetCert->click();
        EXPECT_EQ(J().edtNumSerie->text().toStdString(), c.Esperado);
    }
    DesligarComponentesDaJanela();
}

// "Importar PFX..." checks the file with its password, then keeps it in the store, where the listings find it
// with its data; a wrong password, a file that is no certificate, one that asks for too many rounds or for scrypt
// and a pipe are refused and nothing is written; a cancelled file or password box ends it.
TEST_F(Certificados, ImportarPFX) {
    const char* titulo = "Importar Certificado PFX";
    const std::string pasta = loja_.Pasta();
    const auto arquivosAntes = std::distance(std::filesystem::directory_iterator(pasta), {});
    // A PFX asking for 2^31 rounds to check its password, one whose key asks for scrypt with p 4000, and a pipe
    // named like a PFX: none holds the window.
    const std::string custoso = estacao_.Programa() + "/custoso.pfx", fifo = estacao_.Programa() + "/x.pfx";
    const std::string scrypt = estacao_.Programa() + "/scrypt.pfx";
    GravarArquivoAtomico(custoso, GerarPFX({.Serie = "2001", .RodadasMAC = int64_t{1} << 31}));
    GravarArquivoAtomico(scrypt, GerarPFX({.Serie = "2002", .ScryptChave = 4000}));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string arquivo;
        std::optional<std::string> senha;
        std::string erro;
    } recusas[] = {
        {CertificadoTeste("a1-outra.pfx"), "errada", MensagemPFX(TAberturaPFX::SenhaErrada)},
        {CertificadoTeste("a1.pem"), SenhaCertificadoTeste, MensagemPFX(TAberturaPFX::NaoEhPFX)},
        {custoso, SenhaCertificadoTeste, MensagemPFX(TAberturaPFX::Custoso)},
        {scrypt, SenhaCertificadoTeste, MensagemPFX(TAberturaPFX::OutraDerivacao)},
        {CertificadoTeste("a1-outra.pfx"), std::nullopt, ""},
        {fifo, std::nullopt, "\"" + fifo + "\" não é um arquivo comum: um certificado PFX é um arquivo."},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.erro);
        prompter_.EsperarArquivo(titulo, r.arquivo);
        if (r.arquivo != fifo) prompter_.EsperarPergunta(titulo, "Senha do certificado", "", r.senha);
        if (!r.erro.empty()) prompter_.EsperarErro("Certificado: " + r.erro);
        J().btnImportarPFX->click();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta), {}), arquivosAntes);
    }
    prompter_.EsperarArquivo(titulo, std::nullopt);
    J().btnImportarPFX->click();

    prompter_.EsperarArquivo(titulo, CertificadoTeste("a1-outra.pfx"));
    prompter_.EsperarPergunta(titulo, "Senha do certificado", "", SenhaCertificadoTeste);
    prompter_.EsperarMensagem(
        "Certificado importado para a pasta de certificados, número de série 1007. Clique em \"Salvar "
        "Configurações\" para usá-lo.");
    J().btnImportarPFX->click();
    EXPECT_EQ(J().edtNumSerie->text(), "1007");
    TDFeSSL& ssl = J().ROZuCTe1().SSL();
    ssl.LerCertificadosStore();
    ASSERT_EQ(ssl.ListaCertificados().Count(), 3);
    const TDadosCertificado& importado = ssl.ListaCertificados().Objects(2);  // the store's order: by file name
    EXPECT_EQ(importado.NumeroSerie, "1007");
    EXPECT_EQ(importado.RazaoSocial, "OUTRA EMPRESA SA");
    EXPECT_EQ(importado.CNPJ, "11222333000181");
    EXPECT_EQ(importado.Tipo, tpcA1);
}

// A PIN the card refused leaves the "Senha" box and the settings file: the next start reads no PIN, so the card
// sees that PIN once, and the certificate's data still loads without its key.
TEST_F(JanelaConfiguracao, PINRecusadoPeloCartaoSaiDaCaixaEDasConfiguracoes) {
    TTokenTeste token;
    J().LerConfiguracao();  // a new installation's libraries
    J().edtModuloPKCS11->setText(QString::fromStdString(token.Modulo()));
    J().edtNumSerie->setText(TTokenTeste::Serie);
    J().edtSenha->setText("9999");
    J().GravarConfiguracao();
    const int antes = token.Logins();
    EXPECT_EQ(MensagemDe([&] { J().ROZuCTe1().SSL().CarregarCertificado(); }),
              "O cartão não pode ser acessado porque o PIN errado foi apresentado.");
    EXPECT_EQ(token.Logins(), antes + 1);
    EXPECT_EQ(J().edtSenha->text(), "");

    Tfrmnota& reiniciada = NovaJanela();
    reiniciada.LerConfiguracao();
    EXPECT_EQ(reiniciada.edtSenha->text(), "");
    EXPECT_EQ(reiniciada.edtNumSerie->text(), TTokenTeste::Serie);
    EXPECT_EQ(MensagemDe([&] { reiniciada.ROZuCTe1().SSL().CarregarCertificado(); }), "(sem exceção)");
    EXPECT_EQ(reiniciada.ROZuCTe1().SSL().CertTipo(), tpcA3);
    EXPECT_EQ(token.Logins(), antes + 1);
    DefinirModuloPKCS11("");
}

// The PFX file and the logo are picked in the open-file dialog, starting beside the program; a cancel keeps
// the edit.
TEST_F(Certificados, ArquivosDoCertificadoEDoLogo) {
    struct Caso {
        QToolButton* Tfrmnota::*Botao;
        QLineEdit* Tfrmnota::*Edit;
        const char* Titulo;
        const char* Filtro;
        const char* Extensao;
    };
    const Caso casos[] = {
        {&Tfrmnota::sbtnCaminhoCert, &Tfrmnota::edtCaminho, "Selecione o Certificado",
         "Arquivos PFX (*.pfx)|*.pfx|Todos os Arquivos (*.*)|*.*", "pfx"},
        {&Tfrmnota::sbtnLogoMarca, &Tfrmnota::edtLogoMarca, "Selecione o Logo",
         "Arquivos BMP (*.bmp)|*.bmp|Todos os Arquivos (*.*)|*.*", "bmp"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Titulo);
        prompter_.Registro.clear();
        prompter_.EsperarArquivo(c.Titulo, "/srv/ação/arquivo");
        (J().*c.Botao)->click();
        EXPECT_EQ((J().*c.Edit)->text(), QString::fromUtf8("/srv/ação/arquivo"));
        prompter_.EsperarArquivo(c.Titulo, std::nullopt);
        (J().*c.Botao)->click();
        EXPECT_EQ((J().*c.Edit)->text(), QString::fromUtf8("/srv/ação/arquivo"));
        ASSERT_FALSE(prompter_.Registro.empty());
        EXPECT_EQ(prompter_.Registro[0], std::string("arquivo: ") + c.Titulo + " | " + estacao_.Programa() + "/ | " +
                                             c.Filtro + " | " + c.Extensao);
    }
}

}  // namespace
