/*
 * Builds the manifest desk and ties its fiscal components to the interface. The constructor lays
 * out the widgets, then creates the components and the runner. AplicarConfiguracao copies the
 * session's current settings into the components, and StatusServico calls it before handing the
 * network call to the runner. Status changes flow back through OnStatusChange to MostrarStatus,
 * which touches widgets and so must run on the GUI thread. Both ways of closing the dialog pass
 * through PodeFechar.
 */
#include <string>

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "app/base/AjustesFiscaisJanela.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaXml.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/module.h"
#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/ManifestoAutorizado.h"
#include "app/mdfe/Status.h"
#include "fiscal/dfe/FilaPrincipal.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "platform/rtl/Arquivos.h"

// The desk's making, its fiscal components with their settings, the progress popup, the status service and the closing
// rule while the runner works.

// The two components as placed on the desk; the settings below are those AplicarConfiguracao leaves alone or
// overwrites.
struct TFRMMDFENEW::TComponentes {
    TComponentes() {
        mdfe::TConfiguracoesMDFe& conf = ROZuMDFe1.Configuracoes();
        conf.Geral().SetSSLLib(libWinCrypt);
        conf.Geral().SetFormatoAlerta(TGeralConf::FormatoAlertaPadrao);
        // The state and the environment set here are starting values: AplicarConfiguracao replaces
        // both with the session's settings.
        conf.WebServices().SetUF("SP");
        conf.WebServices().Ambiente = taProducao;
        conf.WebServices().AguardarConsultaRet = 0;
        conf.WebServices().QuebradeLinha = "|";
        conf.RespTec().IdCSRT = 0;
        ROZuMDFe1.SSL().SSLType = LT_TLSv1_2;
        // The component receives the address of the sibling member, so the two must stay in the
        // same object and keep their place in memory. Holding the struct through a pointer gives
        // them that.
        ROZuMDFe1.SetDAMDFE(&ROZuMDFeDAMDFeRL1);

        mdfe::TROZuMDFeDAMDFeRL& d = ROZuMDFeDAMDFeRL1;
        d.MostraStatus = false;
        d.MargemInferior = 8;
        d.MargemSuperior = 8;
        d.MargemEsquerda = 30;
        d.MargemDireita = 5.1;
        TExpandeLogoMarcaConfig& logo = d.ExpandeLogoMarcaConfig();
        logo.Altura = logo.Esquerda = logo.Topo = logo.Largura = 0;
        logo.Dimensionar = false;
        logo.Esticar = true;
        TCasasDecimais& casas = d.CasasDecimais();
        casas.Formato = tdetInteger;
        casas.SetqCom(2);
        casas.SetvUnCom(2);
        casas.MaskqCom = ",0.00";
        casas.MaskvUnCom = ",0.00";
        d.ImprimeHoraSaida = false;
        d.TipoDAMDFe = tiRetrato;
        d.TamanhoPapel = tpA4;
        d.Cancelada = false;
        d.Encerrado = false;
        d.ImprimeDadosExtras = {mdfe::deValorTotal, mdfe::deRelacaoDFe};
        d.ExibirMunicipioDescarregamento = false;
        d.PrintDialog = true;
    }

    mdfe::TROZuMDFe ROZuMDFe1;
    mdfe::TROZuMDFeDAMDFeRL ROZuMDFeDAMDFeRL1;
};

TFRMMDFENEW::TFRMMDFENEW(const TSessaoFiscal& Sessao, QWidget* Dono) : QDialog(Dono), sessao_(Sessao) {
    setObjectName("TFRMMDFENEW");
    setWindowTitle(QString::fromUtf8("MDF-e - Manifesto Eletrônico de Documentos Fiscais"));
    // Closing deletes the desk, so it must be created on the heap, and a callback that can run
    // later must not keep a bare pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    Montar();
    // The lambda captures its own copy of the session instead of this, so calling it does not
    // depend on the desk still existing.
    TravarConteudoPeloManifesto(sessao_.Janela, sessao_.Modulo, [sessao = sessao_] { return sessao.Ambiente(); });
    LigarComponentes();
    RegistrarEdicoesMdfe();
    (new TNavegacaoEnter(this))->Instalar(this);
    // The window opens maximized; this is the size it takes when restored.
    resize(1280, 700);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The runner goes first (its declaration comes last), waiting for its worker, then the components.
TFRMMDFENEW::~TFRMMDFENEW() = default;

// Valid only after LigarComponentes has filled componentes_; before that the pointer is null.
mdfe::TROZuMDFe& TFRMMDFENEW::ROZuMDFe1() const { return componentes_->ROZuMDFe1; }
mdfe::TROZuMDFeDAMDFeRL& TFRMMDFENEW::ROZuMDFeDAMDFeRL1() const { return componentes_->ROZuMDFeDAMDFeRL1; }

// The component reports its status from the runner's worker: the popup follows on the GUI thread.
void TFRMMDFENEW::LigarComponentes() {
    componentes_ = std::make_unique<TComponentes>();
    // findChildren sees only the buttons that exist at this moment, so a button created later must
    // be added to the runner separately.
    executor_ = std::make_unique<TExecutorFiscal>(Gauge1);
    // Every button of the desk waits: the record's work would move the rows the runner's task records.
    for (QPushButton* b : findChildren<QPushButton*>()) executor_->AdicionarBotao(b);
    // A queued call can arrive after the desk is gone. The QPointer is then null and the call does
    // nothing.
    QPointer<TFRMMDFENEW> mesa(this);
    ROZuMDFe1().OnStatusChange = [mesa](TROZuComponent& Componente) {
        // The status is read now and captured as a number, so a queued call shows the state that
        // was reported, not a later one.
        const int status = static_cast<mdfe::TROZuMDFe&>(Componente).Status();
        const auto mostrar = [mesa, status] {
            if (mesa) mesa->MostrarStatus(status);
        };
        if (EhThreadPrincipal())
            mostrar();
        else
            EnfileirarPrincipal(mostrar);
    };
}

// Reuses a popup supplied by the session, then one directly under the main window, and creates one
// only when both searches fail. The new popup is owned by the main window, not by the desk.
TfrmStatus& TFRMMDFENEW::Status() {
    if (sessao_.JanelaIniciada)
        if (auto* feito = dynamic_cast<TfrmStatus*>(sessao_.JanelaIniciada("TfrmStatus"))) return *feito;
    if (auto* feito = sessao_.Janela.findChild<TfrmStatus*>("TfrmStatus", Qt::FindDirectChildrenOnly)) return *feito;
    return *new TfrmStatus(&sessao_.Janela);
}

void TFRMMDFENEW::MostrarStatus(int Estado) {
    bool muda = false;
    const std::string texto = TextoStatusMdfe(Estado, muda);
    if (!muda) return;
    // An empty text means hide. The popup is looked up here without Status(), which would create
    // one just to hide it.
    if (texto.empty()) {
        if (auto* feito = sessao_.Janela.findChild<TfrmStatus*>("TfrmStatus")) feito->hide();
        if (sessao_.JanelaIniciada)
            if (auto* feito = dynamic_cast<TfrmStatus*>(sessao_.JanelaIniciada("TfrmStatus"))) feito->hide();
        return;
    }
    Status().Mostrar(texto);
}

// Without a provider in the session the settings are a default-constructed set.
TAjustesFiscaisJanela TFRMMDFENEW::AjustesFiscais() const {
    return sessao_.AjustesFiscais ? sessao_.AjustesFiscais() : TAjustesFiscaisJanela{};
}

void TFRMMDFENEW::AplicarConfiguracao() {
    const TAjustesFiscaisJanela a = AjustesFiscais();
    const TPastasEmpresa pastas = sessao_.Pastas();
    mdfe::TConfiguracoesMDFe& conf = ROZuMDFe1().Configuracoes();
    bool ok = false;

    AplicarCertificadoEBibliotecas(a, conf, ROZuMDFe1().SSL());
    conf.Certificados().VerificarValidade = true;

    // The manifests, their replies and PDF all go into the company's MDF-e folder, without sub-folders.
    mdfe::TArquivosConfMDFe& arquivos = conf.Arquivos();
    arquivos.AdicionarLiteral = false;
    arquivos.EmissaoPathMDFe = true;
    arquivos.SetSepararPorMes(false);
    arquivos.PathMDFe = pastas.MDFe;
    arquivos.Salvar = true;
    arquivos.SetPathSchemas(pastas.SchemasMDFe);

    mdfe::TGeralConfMDFe& geral = conf.Geral();
    // The setting counts from 0 and the parsed code from 1, so 0 becomes "1". A negative value
    // means no choice and leaves the component's current form.
    if (a.FormaEmissao >= 0) geral.FormaEmissao = StrToTipoEmissao(ok, std::to_string(a.FormaEmissao + 1));
    geral.Salvar = a.Salvar;
    geral.VersaoDF = mdfe::ve300;

    arquivos.SetPathSalvar(pastas.MDFe);
    ROZuMDFeDAMDFeRL1().SetPathPDF(pastas.MDFe);

    TWebServicesConf& ws = conf.WebServices();
    ws.AguardarConsultaRet = 0;
    ws.AjustaAguardaConsultaRet = false;
    // Same shift as the emission form: 0 becomes "1" and 1 becomes "2".
    ws.Ambiente = StrToTipoAmbiente(ok, std::to_string(a.Ambiente + 1));
    ws.SetIntervaloTentativas(1);
    ws.SetTentativas(5);
    ws.SetUF(a.UF);
    ws.Visualizar = a.Visualizar;
    ws.Salvar = true;

    // Comes after the certificate and library settings so that an explicit choice has the last
    // word; a negative value keeps the type already in place.
    if (a.SSLTypeMDFe >= 0) ROZuMDFe1().SSL().SSLType = static_cast<TSSLType>(a.SSLTypeMDFe);

    if (mdfe::TROZuMDFeDAMDFeClass* damdfe = ROZuMDFe1().DAMDFE()) {
        damdfe->SetPathPDF(pastas.MDFe);
        damdfe->TipoDAMDFe = StrToTipoImpressao(ok, "1");
    }
}

// The text makes a round trip through a file: the reply is written out, and what the second box
// shows is read back from that file.
void TFRMMDFENEW::ExibirXML(QPlainTextEdit* Memo, QPlainTextEdit* Navegador) {
    Navegador->setPlainText(
        QString::fromStdString(LerArquivoTexto(GravarRespostaXml(Memo->toPlainText().toStdString()))));
}

// Ran on the runner; the popup follows the service.
void TFRMMDFENEW::StatusServico() {
    AplicarConfiguracao();
    // Shared by both lambdas because this method can return before the task ends; a plain local
    // would be gone by then.
    auto mensagem = std::make_shared<std::string>();
    mdfe::TROZuMDFe& componente = ROZuMDFe1();
    IniciarOuAvisar(
        *executor_,
        [&componente, mensagem](TContextoTarefa&) {
            componente.WebServices().StatusServico().Executar();
            *mensagem = componente.WebServices().StatusServico().Msg;
        },
        [mensagem](std::exception_ptr Erro) {
            // The worker's exception is rethrown inside the wrapper so that it is displayed there,
            // and the service's message appears only when the task succeeded.
            ExecutarMostrandoErro([&] {
                if (Erro) std::rethrow_exception(Erro);
                Prompter().Mensagem(*mensagem);
            });
        });
}

// Closing waits for the runner: a manifest being authorized must reach its row.
bool TFRMMDFENEW::PodeFechar() { return ExecutorLivre(executor_.get()); }

// An ignored event keeps the window open and stops the deletion that closing would bring.
void TFRMMDFENEW::closeEvent(QCloseEvent* Evento) {
    if (!PodeFechar()) {
        Evento->ignore();
        return;
    }
    QDialog::closeEvent(Evento);
}

// Escape reaches reject directly, without a close event first, so the runner has to be checked
// here too.
void TFRMMDFENEW::reject() {
    if (PodeFechar()) QDialog::reject();
}
