/*
 * Gives settings tests a text view of the main window's controls, a scripted answer for the
 * certificate chooser, and the fixtures that build the window. ValorControle and DefinirControle
 * find a control by object name and choose the conversion from its widget class. The company
 * fixture adds a temporary database, which has to be created, filled, configured and connected
 * before the dataset opens on it.
 */
#include "ConfigFiscalFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>

#include "app/base/RadioGroup.h"
#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"

#include "app/dados/CriacaoBanco.h"

namespace {

// A miss is recorded and null returned; dynamic_cast of null gives null, so the callers run
// through to their own failure without dereferencing it.
QWidget* Controle(Tfrmnota& Janela, const std::string& Nome) {
    auto* w = Janela.findChild<QWidget*>(QString::fromStdString(Nome));
    if (!w) ADD_FAILURE() << "no control named " << Nome;
    return w;
}

}  // namespace

std::string ValorControle(Tfrmnota& Janela, const std::string& Nome) {
    QWidget* w = Controle(Janela, Nome);
    if (auto* c = dynamic_cast<QComboBox*>(w)) return std::to_string(c->currentIndex());
    if (auto* r = dynamic_cast<TRadioGroup*>(w)) return std::to_string(r->ItemIndex());
    if (auto* e = dynamic_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* c = dynamic_cast<QCheckBox*>(w)) return c->isChecked() ? "1" : "0";
    if (auto* s = dynamic_cast<QSpinBox*>(w)) return std::to_string(s->value());
    ADD_FAILURE() << Nome << " is no settings control";
    return "";
}

// Lists, radio groups and spin boxes go through std::stoi, which throws on text that doesn't start
// with a number; a check box is cleared by anything but "1".
void DefinirControle(Tfrmnota& Janela, const std::string& Nome, const std::string& Valor) {
    QWidget* w = Controle(Janela, Nome);
    if (auto* c = dynamic_cast<QComboBox*>(w))
        c->setCurrentIndex(std::stoi(Valor));
    else if (auto* r = dynamic_cast<TRadioGroup*>(w))
        r->SetItemIndex(std::stoi(Valor));
    else if (auto* e = dynamic_cast<QLineEdit*>(w))
        e->setText(QString::fromStdString(Valor));
    else if (auto* c = dynamic_cast<QCheckBox*>(w))
        c->setChecked(Valor == "1");
    else if (auto* s = dynamic_cast<QSpinBox*>(w))
        s->setValue(std::stoi(Valor));
    else
        ADD_FAILURE() << Nome << " is no settings control";
}

TSeletorFalso::TSeletorFalso(std::string Resposta) : resposta_(std::move(Resposta)) {
    DefinirSeletorCertificado([this](const TListaCertificados& Lista) {
        ++chamadas;
        mostrados = Lista.Count();
        return resposta_;
    });
}

// The installed lambda holds this object's address, so it has to be replaced before the object
// goes.
TSeletorFalso::~TSeletorFalso() { DefinirSeletorCertificado({}); }

JanelaConfiguracao::JanelaConfiguracao() { NovaJanela(); }

JanelaConfiguracao::~JanelaConfiguracao() { janela_.reset(); }

Tfrmnota& JanelaConfiguracao::NovaJanela() {
    // Destroyed first so that two windows don't share modulo_ at once; references taken from J()
    // earlier are invalid afterwards.
    janela_.reset();
    janela_ = std::make_unique<Tfrmnota>(modulo_);
    janela_->PreencherListasCharset();
    janela_->PreencherListasComponentes();
    return *janela_;
}

JanelaConfiguracaoEmpresa::JanelaConfiguracaoEmpresa() : empresas_("_m") {
    CriarBancoDoEsquema(empresas_.Conexao(), TBancoEsquema::Empresas, empresas_.Nome());
    empresas_.Conexao().Executar(
        "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Estado`, `@email`, `Permitir`, `Contabilidade`, `numeroserie`) "
        "VALUES ('12345678000195', 'EMPRESA', 'MG', 'fiscal@empresa.test', 'SIM', 'X', '1004')");
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresas.Banco = empresas_.Nome();
    modulo_.ConfigurarConexoes(config);
    modulo_.zconection_talviemp.Conectar();
    Empresa().Open();
    EXPECT_TRUE(Empresa().Locate("Nome", {QVariant("EMPRESA")}));
}

// The session leaves the database before it is dropped.
JanelaConfiguracaoEmpresa::~JanelaConfiguracaoEmpresa() {
    // Done here because empresas_ is destroyed before the base destructor would reset the window.
    janela_.reset();
    Empresa().Close();
    modulo_.zconection_talviemp.Desconectar();
}

void JanelaConfiguracaoEmpresa::DefinirEmpresa(const std::string& Campo, const std::string& Valor) {
    empresas_.Conexao().Executar("UPDATE `empresa` SET `" + Campo + "` = ? WHERE `Nome` = 'EMPRESA'",
                                 {Valor.empty() ? QVariant() : QVariant(QString::fromStdString(Valor))});
    // The UPDATE bypasses the dataset, which is read again to pick up the new value.
    Empresa().Refresh();
}

// NULL and empty text both come back as "". Indexing [0][0] needs the row to be still named
// EMPRESA.
std::string JanelaConfiguracaoEmpresa::ColunaGravada(const std::string& Campo) {
    return empresas_.Conexao()
        .Consultar("SELECT `" + Campo + "` FROM `empresa` WHERE `Nome` = 'EMPRESA'")[0][0]
        .toString()
        .toStdString();
}
