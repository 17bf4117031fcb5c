/*
 * Drives the station-file editors of the Tfrmnota window by filling its fields and clicking its
 * buttons, then checks both the window and the keys stored through TIniEstacao. Two files are
 * involved: Nota holds the fiscal defaults and the certificate date, ConfigCte the connection
 * settings. Values are read back from the file or through a second window, so text left in a
 * widget cannot pass for a stored value. Expected messages and questions are queued on prompter_
 * before the click that raises them.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"

namespace {

// toStdString yields UTF-8, so accented text such as "Ação" compares directly with the literals.
std::string TextoDoCampo(const QLineEdit* e) { return e->text().toStdString(); }

// A main window on a data module that is never connected: the INI editors need no database.
class EditoresIni : public ::testing::Test {
protected:
    EditoresIni() { GarantirAplicacaoJanelas(); }
    std::unique_ptr<Tfrmnota> NovaJanela() { return std::make_unique<Tfrmnota>(modulo_); }

    // Members are destroyed in reverse order, so modulo_ goes first and estacao_ last.
    TEstacaoTeste estacao_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    Tfrmmodule modulo_;
};

// "GRAVAR" stores the eleven values; a new window's "CARREGAR CONFIG" brings every one back.
TEST_F(EditoresIni, GravarECarregarPadroesFiscais) {
    // Pointers to members rather than to widgets, so that one table can fill the first window and
    // check the second.
    struct Valor {
        QLineEdit* Tfrmnota::*edit;
        const char* chave;
        const char* texto;
    };
    const Valor valores[] = {
        {&Tfrmnota::ALIQICMS, chave::ICMSREG, "12"},
        {&Tfrmnota::ALIQPIS, chave::PISREG, "1,65"},
        {&Tfrmnota::ALIQCONFINS, chave::CONFINSREG, "7,6"},
        {&Tfrmnota::CODIPI1, chave::CODIPI, "53"},
        {&Tfrmnota::CODPIS1, chave::codpis, "01"},
        {&Tfrmnota::CODCOFINS1, chave::codcofins, "02"},
        {&Tfrmnota::FRETE1, chave::FRETE, "1"},
        {&Tfrmnota::MARCA1, chave::MARCA, "Ação Transportes"},
        {&Tfrmnota::CODenqipi, chave::codenqipi, "999"},
    };
    {
        auto janela = NovaJanela();
        janela->combotiponota->setCurrentText("PRESUMIDO");
        // unique_ptr has no ->* operator, hence the get().
        for (const auto& v : valores) (janela.get()->*v.edit)->setText(QString::fromUtf8(v.texto));
        janela->btnGravarPadroes->click();
        EXPECT_EQ(janela->lblTipoNota->text(), "PRESUMIDO");
        EXPECT_EQ(janela->regime, "PRESUMIDO");
    }
    // Opened after the click, once the first window is gone.
    const TIniEstacao nota(TArquivoEstacao::Nota);
    EXPECT_EQ(nota.Ler(chave::TIPONOTA), "PRESUMIDO");
    auto janela = NovaJanela();
    // A new window starts from SIMPLES and empty codes, which shows that the values checked below
    // come from the load click.
    EXPECT_EQ(janela->combotiponota->currentText(), "SIMPLES");
    EXPECT_EQ(TextoDoCampo(janela->CODenqipi), "");
    janela->btnCarregarPadroes->click();
    EXPECT_EQ(janela->combotiponota->currentText(), "PRESUMIDO");
    for (const auto& v : valores) {
        SCOPED_TRACE(v.chave);
        // The text is stored as typed, decimal comma included: "1,65" stays "1,65".
        EXPECT_EQ(nota.Ler(v.chave), v.texto);
        EXPECT_EQ(TextoDoCampo(janela.get()->*v.edit), v.texto);
    }
    // The load also refreshes the rate member, not just its edit.
    EXPECT_EQ(janela->icmsReg, "12");
    EXPECT_TRUE(prompter_.Registro.empty());
}

// Missing keys: the regime and the rates the window holds stay, the codes become empty.
TEST_F(EditoresIni, CarregarPadroesSemArquivoMantemOsDaJanela) {
    auto janela = NovaJanela();
    // Only the members are set here, not the widgets; the load click has to carry them to the
    // combo and the rate edit.
    janela->regime = "SIMPLES EX LIMITE";
    janela->icmsReg = "18";
    janela->CODIPI1->setText("53");
    janela->btnCarregarPadroes->click();
    EXPECT_EQ(janela->combotiponota->currentText(), "SIMPLES EX LIMITE");
    EXPECT_EQ(TextoDoCampo(janela->ALIQICMS), "18");
    // This rate was never set in the test, so the "0" is what the new window already held.
    EXPECT_EQ(TextoDoCampo(janela->ALIQPIS), "0");
    EXPECT_EQ(TextoDoCampo(janela->CODIPI1), "");
}

// "Alterar data": the notice, then the box prefilled with the stored date; a cancel keeps it, and a text that is
// no date is refused with a message and asked again.
TEST_F(EditoresIni, AlterarDataCertificado) {
    const char* aviso = Tfrmnota::AvisoDataCertificado;
    TIniEstacao(TArquivoEstacao::Nota).Gravar(chave::DATACERTIFICADO, "10/10/2030");
    auto janela = NovaJanela();
    struct Caso {
        const char* nome;
        std::optional<std::string> resposta;
        const char* guardada;
    };
    // The order matters, as each case starts from the date the previous one left: the cancel keeps
    // 10/10/2030, the answer stores 05/03/2031, and the refused text must leave that same
    // 05/03/2031.
    const Caso casos[] = {{"cancelada", std::nullopt, "10/10/2030"},
                          {"respondida", "05/03/2031", "05/03/2031"},
                          {"texto que não é data", "amanhã", "05/03/2031"}};
    std::string atual = "10/10/2030";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        prompter_.EsperarMensagem(aviso);
        prompter_.EsperarPergunta("DATA VENCIMENTO CERTIFICADO", "VENCIMENTO  00/00/0000", atual, c.resposta);
        // An empty optional compares unequal to any text, so the cancelled case skips this branch.
        if (c.resposta == "amanhã") {
            prompter_.EsperarMensagem(
                "Data de vencimento do certificado inválida: 'amanhã'. Informe a data no formato 00/00/0000.");
            // The second box is prefilled with the refused text, not the stored date; the nullopt
            // cancels it and so ends the asking.
            prompter_.EsperarPergunta("DATA VENCIMENTO CERTIFICADO", "VENCIMENTO  00/00/0000", "amanhã", std::nullopt);
        }
        janela->btnAlterarData->click();
        // A fresh TIniEstacao is built for each case, after the click.
        EXPECT_EQ(TIniEstacao(TArquivoEstacao::Nota).Ler(chave::DATACERTIFICADO), c.guardada);
        EXPECT_EQ(janela->DTCERT->text().toStdString(), c.guardada);
        // The next case's box must be prefilled with what is stored now.
        atual = c.guardada;
    }
}

TEST_F(EditoresIni, CarregarConfigMostraAConexao) {
    {
        TIniEstacao config(TArquivoEstacao::ConfigCte);
        // Only the first entry needs to name std::pair; the list's element type is deduced from
        // it. The tipoemissor key is left out on purpose.
        for (const auto& [k, v] : {std::pair{chave::zhost, "db.local"},
                                   {chave::zport, "3307"},
                                   {chave::zroot, "talvi"},
                                   {chave::zsenha, "cifrada"},
                                   {chave::zdatabase, "EMPRESA"},
                                   {chave::usuario, "João"}})
            config.Gravar(k, v);
    }
    auto janela = NovaJanela();
    janela->tipoemissor = "1";
    janela->btnCarregarConfig->click();
    EXPECT_EQ(TextoDoCampo(janela->edhost), "db.local");
    EXPECT_EQ(TextoDoCampo(janela->edporta), "3307");
    // This field is filled from the usuario key; the zroot account goes to the root member
    // instead.
    EXPECT_EQ(TextoDoCampo(janela->edusuario), "João");
    EXPECT_EQ(TextoDoCampo(janela->eddatabase), "EMPRESA");
    EXPECT_EQ(TextoDoCampo(janela->edtipoemissor), "1");  // the value held when the key is missing
    EXPECT_EQ(janela->root, "talvi");
    // The password reaches the member exactly as the file holds it.
    EXPECT_EQ(janela->senha, "cifrada");
}

// "Gravar config": any empty field refuses and leaves the file as it was; filled, the five keys are written and
// the account and its password are not touched.
TEST_F(EditoresIni, GravarConfig) {
    const std::string arquivo = CaminhoArquivoEstacao(TArquivoEstacao::ConfigCte);
    // Written as raw bytes with CRLF line ends, so the refusals can be checked byte for byte;
    // zhost starts as "antigo" to show later that it is replaced.
    const std::string original = "[zroot]\r\nzroot=talvi\r\n[zsenha]\r\nzsenha=cifrada\r\n[zhost]\r\nzhost=antigo\r\n";
    GravarArquivoAtomico(arquivo, original);
    auto janela = NovaJanela();
    const std::pair<QLineEdit * Tfrmnota::*, const char*> campos[] = {{&Tfrmnota::edhost, "servidor"},
                                                                      {&Tfrmnota::edporta, "3306"},
                                                                      {&Tfrmnota::edusuario, "Conceição"},
                                                                      {&Tfrmnota::eddatabase, "EMPRESA"},
                                                                      {&Tfrmnota::edtipoemissor, "1"}};
    // Five rounds, each leaving exactly one field empty, so every field is shown to block the save
    // by itself.
    for (const auto& [vazio, nome] : campos) {
        SCOPED_TRACE(nome);
        // Refills all the fields, including the one the previous round cleared.
        for (const auto& [edit, texto] : campos) (janela.get()->*edit)->setText(QString::fromUtf8(texto));
        (janela.get()->*vazio)->clear();
        prompter_.EsperarMensagem("Não pode haver campos em branco.");
        janela->btnGravarConfig->click();
        EXPECT_EQ(LerArquivoBytes(arquivo), original);
    }
    // With nothing empty the save goes through, and no message is queued for it.
    for (const auto& [edit, texto] : campos) (janela.get()->*edit)->setText(QString::fromUtf8(texto));
    janela->btnGravarConfig->click();
    const TIniEstacao config(TArquivoEstacao::ConfigCte);
    EXPECT_EQ(config.Ler(chave::zhost), "servidor");
    EXPECT_EQ(config.Ler(chave::zport), "3306");
    EXPECT_EQ(config.Ler(chave::usuario), "Conceição");
    EXPECT_EQ(config.Ler(chave::zdatabase), "EMPRESA");
    EXPECT_EQ(config.Ler(chave::tipoemissor), "1");
    // CARREGAR was never clicked in this window, so these two values can only have survived from
    // the seeded file.
    EXPECT_EQ(config.Ler(chave::zroot), "talvi");
    EXPECT_EQ(config.Ler(chave::zsenha), "cifrada");
}

}  // namespace
