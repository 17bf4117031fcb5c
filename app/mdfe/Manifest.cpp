/*
 * Runs a non-modal dialog that owns its NF-e component and its runner but borrows tables and
 * queries from the session's module. Construction goes from component to controls to runner, and
 * the first showing calls FormShow once. AplicarConfiguracao carries the session's settings and
 * the window's choices into the component. Both closing paths ask PodeFechar first, so a busy
 * runner keeps the window alive.
 */
#include "app/mdfe/Manifest.h"

#include <charconv>

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/base/AjustesFiscaisJanela.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/base/RespostaXml.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

// The window's making, its NF-e component with its settings, the company it works for and the closing rule while
// the runner works.

// The component as placed on the window; AplicarConfiguracao overwrites the certificate, back-ends and folders.
struct TFRMMANIFEST::TComponentes {
    TComponentes() {
        nfe::TConfiguracoesNFe& conf = ROZuNFe1.Configuracoes();
        conf.Geral().SetSSLLib(libWinCrypt);
        conf.Geral().SetFormatoAlerta(TGeralConf::FormatoAlertaPadrao);
        conf.Geral().AtualizarXMLCancelado = true;
        TWebServicesConf& ws = conf.WebServices();
        ws.SetUF("MG");
        // Holds only until AplicarConfiguracao sets the environment from rgTipoAmb.
        ws.Ambiente = taProducao;
        ws.AguardarConsultaRet = 5000;
        ws.SetIntervaloTentativas(2000);
        ws.AjustaAguardaConsultaRet = true;
        ws.Salvar = true;
        ws.SetTimeOut(10000);
        ws.QuebradeLinha = "|";
    }

    nfe::TROZuNFe ROZuNFe1;
};

TFRMMANIFEST::TFRMMANIFEST(const TSessaoFiscal& Sessao, QWidget* Dono) : QDialog(Dono), sessao_(Sessao) {
    setObjectName("TFRMMANIFEST");
    setWindowTitle(QString::fromUtf8("MANIFESTAÇÃO DESTINATARIO MDe ver 4.78"));
    // Qt deletes the window once a close is accepted, so it must be created with new and no
    // pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(false);
    componentes_ = std::make_unique<TComponentes>();
    Montar();
    LigarOperacoes();
    // Needs ProgressBar1 and the buttons below to exist already, hence its place after Montar. A
    // new button that the runner should know about has to join the list.
    executor_ = std::make_unique<TExecutorFiscal>(ProgressBar1);
    for (QPushButton* b :
         {btnCapturar, btnVerificar, btnRecarregar, BitBtn15, btnLimpar, btnCriarTabela, btnProcessarAtual,
          btnDownloadChave, btnImprimirTodos, btnImprimirPorNome, btnPorNome, btnPorData, btnPorValor, btnPorChave})
        executor_->AdicionarBotao(b);
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(1280, 720);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The runner goes first (its declaration comes last), waiting for its worker, then the component.
TFRMMANIFEST::~TFRMMANIFEST() = default;

nfe::TROZuNFe& TFRMMANIFEST::ROZuNFe1() const { return componentes_->ROZuNFe1; }
// Like the accessors around it, looks the object up by name on each call and returns the module's
// own, not a copy: moving its cursor moves it for other users of that module.
TDataSet& TFRMMANIFEST::TBLMANIFEST() const { return sessao_.Modulo.DataSet("TBLMANIFEST"); }
TQuery& TFRMMANIFEST::qmanifest() const { return sessao_.Modulo.Query("qmanifest"); }
TDataSource& TFRMMANIFEST::DTSMANIFEST() const { return sessao_.Modulo.DataSource("DTSMANIFEST"); }
TDataSource& TFRMMANIFEST::dtsqmanifest() const { return sessao_.Modulo.DataSource("dtsqmanifest"); }
TDataSet& TFRMMANIFEST::Empresa() const { return sessao_.Modulo.DataSet("tblempresa"); }

std::string TFRMMANIFEST::PastaEmpresa() const { return PastaDocsEmpresa(BancoDaEmpresa(Empresa())); }

// Digits only: "12.345.678/0001-90" gives "12345678000190".
std::string TFRMMANIFEST::CNPJ() const { return SomenteDigitos(Empresa().FieldByName("CNPJ").AsString()); }

int TFRMMANIFEST::Codest() const {
    // Kept in a local because from_chars works on pointers into it. Nothing is thrown: with no
    // digits, or more than an int holds, codigo stays 0.
    const std::string digitos = SomenteDigitos(Empresa().FieldByName("Codest").AsString());
    int codigo = 0;
    std::from_chars(digitos.data(), digitos.data() + digitos.size(), codigo);
    return codigo;
}

void TFRMMANIFEST::AplicarConfiguracao() {
    // The callback is optional; without one, a default-made set of settings is applied.
    const TAjustesFiscaisJanela a = sessao_.AjustesFiscais ? sessao_.AjustesFiscais() : TAjustesFiscaisJanela{};
    nfe::TConfiguracoesNFe& conf = ROZuNFe1().Configuracoes();
    bool ok = false;

    AplicarCertificadoEBibliotecas(a, conf, ROZuNFe1().SSL());
    conf.Arquivos().SetPathSchemas(sessao_.Pastas().SchemasNFe);

    // The item index counts from 0 and the codes from 1, so the first item becomes "1". The items
    // of both groups must therefore stay in the order of their codes.
    conf.Geral().FormaEmissao = StrToTipoEmissao(ok, std::to_string(rgFormaEmissao->ItemIndex() + 1));
    conf.WebServices().Ambiente = StrToTipoAmbiente(ok, std::to_string(rgTipoAmb->ItemIndex() + 1));
}

// The text is first saved to a file and then read back, so the view shows what the file holds.
void TFRMMANIFEST::ExibirXML(const std::string& Texto, QPlainTextEdit* Navegador) {
    Navegador->setPlainText(QString::fromStdString(LerArquivoTexto(GravarRespostaXml(Texto))));
}

void TFRMMANIFEST::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    // Qt sends this event again whenever the window is shown after being hidden. The flag is set
    // before FormShow runs, so a failed first run is not repeated.
    if (mostrada_) return;
    mostrada_ = true;
    ExecutarMostrandoErro([this] { FormShow(); });
}

// Closing waits for the runner: a capture under way must reach the company row and the table.
bool TFRMMANIFEST::PodeFechar() { return ExecutorLivre(executor_.get()); }

// Ignoring the event is what keeps the window open; returning alone would not.
void TFRMMANIFEST::closeEvent(QCloseEvent* Evento) {
    if (!PodeFechar()) {
        Evento->ignore();
        return;
    }
    QDialog::closeEvent(Evento);
}

// Esc reaches a QDialog through reject rather than closeEvent, so the check is needed here as
// well.
void TFRMMANIFEST::reject() {
    if (PodeFechar()) QDialog::reject();
}
