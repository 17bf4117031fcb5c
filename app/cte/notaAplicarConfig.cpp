#include <algorithm>
#include <climits>
#include <cstdint>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "app/base/AjustesFiscaisJanela.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/cte/nota.h"
#include "fiscal/dfe/BibliotecasDisponiveis.h"
#include "platform/certstore/TokenPKCS11.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

// Applying the settings controls to the CT-e component, and the handlers of the settings tab that act at once:
// the library lists (on the NF-e component), the password mask, the save button and the two Windows tools.

namespace {

std::string TextoDe(const QLineEdit* Edit) { return Edit->text().toStdString(); }

// One of the receipt-polling edits: the component's value it sets or shows, and whether small numbers are
// seconds (below 1000 seconds, from 1000 on milliseconds).
struct TRetornoEnvio {
    QLineEdit* Tfrmnota::*Edit;
    int (*Ler)(const TWebServicesConf&);
    void (*Gravar)(TWebServicesConf&, int);
    bool Segundos;
};

constexpr TRetornoEnvio RetornoEnvio[] = {
    {&Tfrmnota::edtAguardar, [](const TWebServicesConf& W) { return W.AguardarConsultaRet; },
     [](TWebServicesConf& W, int V) { W.AguardarConsultaRet = V; }, true},
    {&Tfrmnota::edtTentativas, [](const TWebServicesConf& W) { return W.Tentativas(); },
     [](TWebServicesConf& W, int V) { W.SetTentativas(V); }, false},
    {&Tfrmnota::edtIntervalo, [](const TWebServicesConf& W) { return W.IntervaloTentativas(); },
     [](TWebServicesConf& W, int V) { W.SetIntervaloTentativas(V); }, true},
};

int Milissegundos(int Valor) {
    if (Valor >= 1000) return Valor;
    return static_cast<int>(std::max<int64_t>(int64_t{Valor} * 1000, INT_MIN));
}

// The authorities' files or folders of the ";"-separated text, blanks trimmed, empty parts dropped.
std::vector<std::string> ArquivosCA(const std::string& Texto) {
    std::vector<std::string> arquivos;
    size_t inicio = 0;
    for (;;) {
        const size_t fim = Texto.find(';', inicio);
        std::string parte = Trim(Texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        if (!parte.empty()) arquivos.push_back(std::move(parte));
        if (fim == std::string::npos) return arquivos;
        inicio = fim + 1;
    }
}

// The library lists, the NF-e component's setter each one drives, the refusal of a kind that cannot work here
// and the kind that works.
struct TListaBiblioteca {
    QComboBox* Tfrmnota::*Lista;
    void (*Definir)(TGeralConf&, int);
    std::string (*Recusa)(int);
    int Funciona;
};

template <class Tipo>
constexpr std::string (*RecusaDe)(int) = [](int I) { return RecusaBiblioteca(static_cast<Tipo>(I)); };

constexpr TListaBiblioteca ListaSSLLib{&Tfrmnota::cbSSLLib,
                                       [](TGeralConf& G, int I) { G.SetSSLLib(static_cast<TSSLLib>(I)); },
                                       RecusaDe<TSSLLib>, BibliotecaPadrao};
constexpr TListaBiblioteca ListaCryptLib{&Tfrmnota::cbCryptLib,
                                         [](TGeralConf& G, int I) { G.SetSSLCryptLib(static_cast<TSSLCryptLib>(I)); },
                                         RecusaDe<TSSLCryptLib>, CryptLibPadrao};
constexpr TListaBiblioteca ListaHttpLib{&Tfrmnota::cbHttpLib,
                                        [](TGeralConf& G, int I) { G.SetSSLHttpLib(static_cast<TSSLHttpLib>(I)); },
                                        RecusaDe<TSSLHttpLib>, HttpLibPadrao};
constexpr TListaBiblioteca ListaXmlSignLib{
    &Tfrmnota::cbXmlSignLib, [](TGeralConf& G, int I) { G.SetSSLXmlSignLib(static_cast<TSSLXmlSignLib>(I)); },
    RecusaDe<TSSLXmlSignLib>, XmlSignLibPadrao};
constexpr TListaBiblioteca ListasBibliotecas[] = {ListaSSLLib, ListaCryptLib, ListaHttpLib, ListaXmlSignLib};

// Shows the component's back-ends; the SSL type matters only to the HTTP back-ends that take it.
void MostrarBibliotecas(Tfrmnota& J, const TGeralConf& Geral) {
    J.cbSSLLib->setCurrentIndex(Geral.SSLLib());
    J.cbCryptLib->setCurrentIndex(Geral.SSLCryptLib());
    J.cbHttpLib->setCurrentIndex(Geral.SSLHttpLib());
    J.cbXmlSignLib->setCurrentIndex(Geral.SSLXmlSignLib());
    J.cbSSLType->setEnabled(Geral.SSLHttpLib() == httpWinHttp || Geral.SSLHttpLib() == httpOpenSSL);
}

// The user's choice goes to the NF-e component; the lists then show what it ended with, also after a refusal. A
// kind that cannot work here is refused with its reason, and the list's working kind takes its place.
void MudarBiblioteca(Tfrmnota& J, const TListaBiblioteca& L) {
    int indice = (J.*L.Lista)->currentIndex();
    const std::string recusa = indice >= 0 ? L.Recusa(indice) : "";
    if (!recusa.empty()) indice = L.Funciona;
    try {
        if (indice >= 0) L.Definir(J.ROZuNFe1().Configuracoes().Geral(), indice);
    } catch (...) {
        J.AtualizarListasSSLNFe();
        throw;
    }
    J.AtualizarListasSSLNFe();
    if (!recusa.empty()) Prompter().Erro(recusa);
}

}  // namespace

TpcnTipoAmbiente Tfrmnota::AmbienteEscolhido() const {
    bool ok = false;
    return StrToTipoAmbiente(ok, std::to_string(rgTipoAmb->ItemIndex() + 1));
}

void Tfrmnota::AplicarAmbienteEscolhido() { ROZuCTe1().Configuracoes().WebServices().Ambiente = AmbienteEscolhido(); }

void Tfrmnota::AplicarConfiguracao() {
    cte::TConfiguracoesCTe& conf = ROZuCTe1().Configuracoes();
    // Each value reaches the facade only when it changed; the serial number, set last, wins over the file.
    TCertificadosConf& certificados = conf.Certificados();
    certificados.SetArquivoPFX(TextoDe(edtCaminho));
    certificados.SetSenha(TextoDe(edtSenha));
    certificados.SetNumeroSerie(TextoDe(edtNumSerie));
    DefinirModuloPKCS11(TextoDe(edtModuloPKCS11));
    ROZuCTe1().SSL().DescarregarCertificado();

    // A list without a selection passes nothing: the component keeps that value.
    cte::TGeralConfCTe& geral = conf.Geral();
    for (const TListaBiblioteca& l : ListasBibliotecas)
        if ((this->*l.Lista)->currentIndex() >= 0) l.Definir(geral, (this->*l.Lista)->currentIndex());
    AtualizarListasSSLCTe();

    geral.Salvar = ckSalvar->isChecked();
    geral.ExibirErroSchema = cbxExibirErroSchema->isChecked();
    geral.RetirarAcentos = cbxRetirarAcentos->isChecked();
    geral.SetFormatoAlerta(TextoDe(edtFormatoAlerta));
    if (cbFormaEmissao->currentIndex() >= 0)
        geral.FormaEmissao = static_cast<TpcnTipoEmissao>(cbFormaEmissao->currentIndex());
    if (cbModeloDF->currentIndex() >= 0) geral.SetModeloDF(static_cast<cte::TModeloCTe>(cbModeloDF->currentIndex()));
    if (cbVersaoDF->currentIndex() >= 0) geral.VersaoDF = static_cast<cte::TVersaoCTe>(cbVersaoDF->currentIndex());

    TWebServicesConf& ws = conf.WebServices();
    ws.SetUF(CampoEmpresa("Estado"));
    ws.Ambiente = AmbienteEscolhido();
    ws.Visualizar = cbxVisualizar->isChecked();
    ws.Salvar = cbxSalvarSOAP->isChecked();
    ws.AjustaAguardaConsultaRet = cbxAjustarAut->isChecked();
    for (const TRetornoEnvio& r : RetornoEnvio) {
        QLineEdit* edit = this->*r.Edit;
        if (edit->text().isEmpty()) {
            edit->setText(QString::number(r.Ler(ws)));
            continue;
        }
        const int n = TextoParaInteiro(TextoDe(edit));
        r.Gravar(ws, r.Segundos ? Milissegundos(n) : n);
    }
    ws.SetTimeOut(seTimeOut->value());
    if (cbSSLType->currentIndex() >= 0) ROZuCTe1().SSL().SSLType = static_cast<TSSLType>(cbSSLType->currentIndex());

    // The servers' extra authorities serve every TLS connection of the window's components, mail included.
    const std::vector<std::string> cas = ArquivosCA(TextoDe(edtArquivosCA));
    ws.SetArquivosCA(cas);
    ROZuNFe1().Configuracoes().WebServices().SetArquivosCA(cas);
    ROZuMail().ArquivosCA = cas;

    if (cte::TROZuCTeDACTEClass* dacte = ROZuCTe1().DACTE()) {
        bool ok = false;
        dacte->TipoDACTE = StrToTipoImpressao(ok, std::to_string(rgTipoDACTE->ItemIndex() + 1));
        dacte->Logo = TextoDe(edtLogoMarca);
        dacte->TamanhoPapel = tpA4;
        dacte->MargemDireita = 7;
        dacte->MargemEsquerda = 7;
        dacte->MargemSuperior = 5;
        dacte->MargemInferior = 5;
    }
}

TAjustesFiscaisJanela Tfrmnota::AjustesFiscaisJanela() {
    TAjustesFiscaisJanela a;
    a.ArquivoPFX = TextoDe(edtCaminho);
    a.Senha = TextoDe(edtSenha);
    a.NumeroSerie = TextoDe(edtNumSerie);
    a.ArquivosCA = ArquivosCA(TextoDe(edtArquivosCA));
    a.FormaEmissao = cbFormaEmissao->currentIndex();
    a.Salvar = ckSalvar->isChecked();
    a.Ambiente = rgTipoAmb->ItemIndex();
    a.UF = cbUF->currentText().toStdString();
    a.Visualizar = cbxVisualizar->isChecked();
    a.SSLTypeMDFe = cbSSLTypemdfe->currentIndex();
    a.SSLLib = cbSSLLib->currentIndex();
    a.CryptLib = cbCryptLib->currentIndex();
    a.HttpLib = cbHttpLib->currentIndex();
    a.XmlSignLib = cbXmlSignLib->currentIndex();
    a.Logo = TextoDe(edtLogoMarca);
    a.Servidor = ServidorEmail();
    a.Servidor.ArquivosCA = a.ArquivosCA;
    a.DadosEmail = DadosEmailCTe();
    a.OpcoesEmails = OpcoesEmailsCTe();
    a.Mail = &ROZuMail();
    return a;
}

void Tfrmnota::TrocarBibliotecasRecusadas() {
    for (const TListaBiblioteca& l : ListasBibliotecas) {
        QComboBox* lista = this->*l.Lista;
        if (lista->currentIndex() >= 0 && !l.Recusa(lista->currentIndex()).empty()) lista->setCurrentIndex(l.Funciona);
    }
}

void Tfrmnota::AtualizarListasSSLCTe() { MostrarBibliotecas(*this, ROZuCTe1().Configuracoes().Geral()); }
void Tfrmnota::AtualizarListasSSLNFe() { MostrarBibliotecas(*this, ROZuNFe1().Configuracoes().Geral()); }

void Tfrmnota::cbSSLLibChange() { MudarBiblioteca(*this, ListaSSLLib); }
void Tfrmnota::cbCryptLibChange() { MudarBiblioteca(*this, ListaCryptLib); }
void Tfrmnota::cbHttpLibChange() { MudarBiblioteca(*this, ListaHttpLib); }
void Tfrmnota::cbXmlSignLibChange() { MudarBiblioteca(*this, ListaXmlSignLib); }

// Both SSL-type lists set the NF-e component from the first one.
void Tfrmnota::cbSSLTypeChange() {
    if (cbSSLType->currentIndex() >= 0) ROZuNFe1().SSL().SSLType = static_cast<TSSLType>(cbSSLType->currentIndex());
}

void Tfrmnota::btnSalvarConfigClick() {
    GravarConfiguracao();
    LerConfiguracao();
}

void Tfrmnota::chkMostraSenhaClick() {
    edtPassword->setEchoMode(chkMostraSenha->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

// The Windows Internet Options dialog does not exist here: the proxy and the trusted authorities are settings
// of the components.
void Tfrmnota::BitBtn58Click() {
    Prompter().Mensagem(
        "As Opções da Internet do Windows não existem neste sistema. O proxy e as autoridades certificadoras (CA) "
        "dos servidores são informados nas configurações (WebService).");
}

// Turning off the revocation checks and lowering the protocols is not offered: every server is verified, with
// TLS 1.2 or later.
void Tfrmnota::BitBtn66Click() {
    Prompter().Mensagem(
        "Reconfigurar ssl/tls não se aplica a este sistema: os certificados dos servidores são sempre verificados "
        "e as conexões usam TLS 1.2 ou posterior.");
}
