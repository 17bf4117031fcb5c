// "Gerar MDFe" and "Enviar por Email". The manifest is built, checked and saved on the GUI thread; signing,
// validating, sending and polling run on the desk's runner. Back on the GUI thread the authorization is recorded
// first (posted and committed at once), then the replies are shown, the DAMDFE printed and written as PDF and the
// XML copied for the insurer; the mails go on the worker. The worker touches only the MDF-e component and its own
// mail sender; every dataset, widget and message box stays on the GUI thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

#include "app/base/AjustesFiscaisJanela.h"
#include "app/base/ArquivosCTeEmitido.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/EmailsEmissaoCTe.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/module.h"
#include "app/mdfe/MDFENEW.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The key as it may name a file: its 44 digits, else reduced to a safe name.
std::string ChaveParaArquivo(const std::string& Chave) {
    return Chave.size() == 44 && SomenteDigitos(Chave) == Chave ? Chave : NomeArquivoSeguro(Chave);
}

// The mail data of the current manifest in the company's MDF-e folder.
TDadosEmailCTe DadosEmailMdfe(const TAjustesFiscaisJanela& Ajustes, const TPastasEmpresa& Pastas,
                              const std::string& Chave, const std::string& Numero) {
    TDadosEmailCTe dados = Ajustes.DadosEmail;
    dados.Documento = TDocumentoEmail::MDFe;
    dados.Pasta = CaminhoComBarra(Pastas.MDFe);
    dados.Chave = ChaveParaArquivo(Chave);
    dados.Numero = Numero;
    dados.PDF.clear();
    return dados;
}

// One issue, from the send to the mails. It lives in the runner's tasks; the runner runs a completion only while
// the desk lives, so the desk outlives every step here.
class TEmissaoMdfe : public std::enable_shared_from_this<TEmissaoMdfe> {
public:
    TEmissaoMdfe(TFRMMDFENEW& Mesa, TPastasEmpresa Pastas, std::string Numero)
        : M(Mesa), pastas_(std::move(Pastas)), numero_(std::move(Numero)) {}
    void Iniciar();

private:
    mdfe::TMDFeRetRecepcao& Retorno() { return M.ROZuMDFe1().WebServices().Retorno(); }
    void ConcluirEnvio();
    void GravarAutorizacao();
    void MostrarRetorno();
    void ImprimirDAMDFE();
    void CopiarParaAverbacao();

    TFRMMDFENEW& M;
    TPastasEmpresa pastas_;
    std::string numero_, chave_, protocolo_;
};

void TEmissaoMdfe::Iniciar() {
    auto eu = shared_from_this();
    mdfe::TROZuMDFe& componente = M.ROZuMDFe1();
    auto enviado = std::make_shared<bool>(false);
    M.ExecutorFiscal().Iniciar(
        [&componente, enviado](TContextoTarefa& C) {
            C.Progresso(98);
            *enviado = componente.Enviar(int64_t{1}, false, false);
            C.Progresso(99);
        },
        [eu, enviado](std::exception_ptr Erro) {
            ExecutarMostrandoErro([&] {
                if (Erro) std::rethrow_exception(Erro);
                if (*enviado) eu->ConcluirEnvio();
            });
        });
}

void TEmissaoMdfe::ConcluirEnvio() {
    mdfe::Manifesto& manifesto = M.ROZuMDFe1().Manifestos().Items(0);
    chave_ = manifesto.NumID();
    const TRetConsReciDFe& recibo = Retorno().MDFeRetorno();
    protocolo_ = recibo.ProtDFe.Count() > 0 ? recibo.ProtDFe[0].nProt : manifesto.MDFe.procMDFe.nProt;
    GravarAutorizacao();
    MostrarRetorno();
    ImprimirDAMDFE();
    const TIniEstacao nota(TArquivoEstacao::Nota);
    if (TransferenciaLigada(nota.Ler(chave::Transferirxml))) CopiarParaAverbacao();

    TAjustesFiscaisJanela ajustes = M.AjustesFiscais();
    const TDadosEmailCTe dados = DadosEmailMdfe(ajustes, pastas_, chave_, numero_);
    TOpcoesEmailsEmissao opcoes = ajustes.OpcoesEmails;
    opcoes.Copia = false;
    auto eu = shared_from_this();
    M.EnviarEmailsNoTrabalhador(
        ajustes,
        [servidor = ajustes.Servidor, dados, opcoes](TROZuMail& Mail, const TMemoEmail& Memo,
                                                     const std::function<void(const std::string&)>& Mensagem) {
            EnviarEmailsEmissaoCTe(Mail, servidor, dados, opcoes, Memo, Mensagem);
        },
        [eu] {
            eu->M.ROZuMDFe1().Manifestos().Clear();
            eu->M.Gauge1->setValue(100);
        });
}

// The authorization reaches the row before anything else can fail; the row is found again by its number.
void TEmissaoMdfe::GravarAutorizacao() {
    TDataSet& mdfe = M.Sessao().Modulo.DataSet("tblmdfe");
    if (mdfe.FieldByName("nummdfe").AsString() != numero_ && !mdfe.Locate("nummdfe", {QString::fromStdString(numero_)}))
        throw EROZuException("o MDF-e " + numero_ + " não foi encontrado para gravar a autorização " + protocolo_);
    TConexaoBanco& conexao = M.Sessao().Modulo.zconection_talvi;
    conexao.StartTransaction();
    try {
        mdfe.Edit();
        mdfe.FieldByName("chave_acesso").SetAsString(chave_);
        mdfe.FieldByName("protocolo").SetAsString(protocolo_);
        mdfe.FieldByName("enviado").SetAsInteger(1);
        mdfe.FieldByName("encerrado").SetAsInteger(0);
        mdfe.FieldByName("cancelado").SetAsInteger(0);
        mdfe.Post();
        conexao.Commit();
    } catch (const std::exception&) {
        Tentar([&] { conexao.Rollback(); });
        Tentar([&] { mdfe.Cancel(); });
        throw;
    }
}

// The summary gives the receipt reply's own values (the batch's status, not the manifest's).
void TEmissaoMdfe::MostrarRetorno() {
    mdfe::TMDFeRetRecepcao& r = Retorno();
    const TRetConsReciDFe& recibo = r.MDFeRetorno();
    M.MemoResp->setPlainText(QString::fromStdString(r.RetWS));
    M.ExibirXML(M.MemoResp, M.WBResposta);
    M.memoRespWS->setPlainText(QString::fromStdString(r.RetornoWS));
    for (const std::string& linha :
         {std::string(), std::string("Envio MDFe"), "tpAmb: " + TipoAmbienteToStr(recibo.tpAmb),
          "verAplic: " + recibo.verAplic, "cStat: " + std::to_string(recibo.cStat),
          "cUF: " + std::to_string(recibo.cUF), "xMotivo: " + recibo.xMotivo, "xMsg: " + r.Msg, "Recibo: " + r.Recibo(),
          "Protocolo: " + protocolo_})
        M.MemoDados->appendPlainText(QString::fromStdString(linha));
}

// Printed through the print dialog, then written as PDF and kept under the manifest's number.
void TEmissaoMdfe::ImprimirDAMDFE() {
    mdfe::TManifestos& manifestos = M.ROZuMDFe1().Manifestos();
    manifestos.Imprimir();
    manifestos.ImprimirPDF();
    NomearPDFPeloNumero(M.ROZuMDFeDAMDFeRL1().GetArquivoPDF(), pastas_.MDFe, numero_);
}

void TEmissaoMdfe::CopiarParaAverbacao() {
    try {
        CopiarXMLParaAverbacao(pastas_.MDFe, ChaveParaArquivo(chave_),
                               TIniEstacao(TArquivoEstacao::Nota).Ler(chave::CAMINHOTRANSFXML), "-mdfe.xml");
    } catch (const EROZuException&) {
        Prompter().Mensagem("falha enviando mdfe para averbacao");
    }
}

}  // namespace

// While a fiscal task runs, the component is the worker's.
void TFRMMDFENEW::GerarMdfe() {
    if (!ExecutorLivre(executor_.get())) return;
    ROZuMDFe1().Manifestos().Clear();
    Gauge1->setValue(1);
    if (!ConferirGravacao()) return;
    AplicarConfiguracao();
    Gauge1->setValue(2);
    const std::string numero = NumeroAtual();
    const TPastasEmpresa pastas = sessao_.Pastas();
    ROZuMDFeDAMDFeRL1().SetPathPDF(pastas.MDFe);
    ROZuMDFeDAMDFeRL1().Logo = AjustesFiscais().Logo;
    Gauge1->setValue(3);
    ROZuMDFe1().Manifestos().Clear();
    if (!MontarManifesto(numero)) return;
    Gauge1->setValue(96);
    ROZuMDFe1().Manifestos().Items(0).GravarXML("", "");
    Gauge1->setValue(97);
    std::make_shared<TEmissaoMdfe>(*this, pastas, numero)->Iniciar();
}

// The current manifest's PDF and XML to the client (and the insurers), mailed again on the runner.
void TFRMMDFENEW::EnviarEmail() {
    if (!ExecutorLivre(executor_.get())) return;
    TDataSet& mdfe = Aberto("tblmdfe");
    if (mdfe.IsEmpty()) return;
    const TAjustesFiscaisJanela ajustes = AjustesFiscais();
    TDadosEmailCTe dados =
        DadosEmailMdfe(ajustes, sessao_.Pastas(), mdfe.FieldByName("chave_acesso").AsString(), NumeroAtual());
    dados.Reenvio = true;
    const TOpcoesEmailsEmissao opcoes = ajustes.OpcoesEmails;
    EnviarEmailsNoTrabalhador(
        ajustes,
        [servidor = ajustes.Servidor, dados, opcoes](TROZuMail& Mail, const TMemoEmail& Memo,
                                                     const std::function<void(const std::string&)>& Mensagem) {
            if (opcoes.Seguradoras)
                for (const std::string& endereco : opcoes.EmailsSeguradora)
                    if (!endereco.empty() &&
                        !EnviarEmailCTe(Mail, servidor, dados, TTipoEmailCTe::Seguradora, endereco, Memo))
                        return;
            if (dados.EmailEmpresa.empty()) {
                Mensagem("Para o envio de emails é necessario cadastrar seu email no cadastro da Empresa.");
                return;
            }
            if (dados.EmailCliente.empty()) {
                Mensagem("Para o envio de emails é necessario o email do cliente na nota proximo ao CFOP.");
                return;
            }
            Mensagem("UM LOG DE ENVIO ESTA GRAVADO NA ABA  CONFIGURACOES, QUADRO MEMORESPOSTAS.");
            if (!EnviarEmailCTe(Mail, servidor, dados, TTipoEmailCTe::Cliente, "", Memo)) return;
            Mensagem("Email eviado ao cliente com sucesso.");
            if (opcoes.Copia) EnviarEmailCTe(Mail, servidor, dados, TTipoEmailCTe::Copia, "", Memo);
        },
        {});
}

void TFRMMDFENEW::EnviarEmailsNoTrabalhador(
    const TAjustesFiscaisJanela& Ajustes,
    std::function<void(TROZuMail&, const TMemoEmail&, const std::function<void(const std::string&)>&)> Enviar,
    std::function<void()> Depois) {
    auto mail = std::make_shared<TROZuMail>();
    if (Ajustes.Mail) {
        mail->TimeOut = Ajustes.Mail->TimeOut;
        RelayarEventosEmail(*mail, *Ajustes.Mail);
    }
    QPointer<QPlainTextEdit> memo = MemoResp;
    IniciarOuAvisar(
        *executor_,
        [mail, memo, Enviar = std::move(Enviar)](TContextoTarefa& C) {
            const auto naJanela = [&C, memo](const std::function<void(QPlainTextEdit&)>& Passo) {
                C.NaJanela([&] {
                    if (memo) Passo(*memo);
                });
            };
            const TMemoEmail memoEmail{
                [&] { naJanela([](QPlainTextEdit& M) { M.clear(); }); },
                [&](const std::string& Linha) {
                    naJanela([&](QPlainTextEdit& M) { M.appendPlainText(QString::fromStdString(Linha)); });
                }};
            const auto mensagem = [&C](const std::string& Texto) { C.NaJanela([&] { Prompter().Mensagem(Texto); }); };
            Enviar(*mail, memoEmail, mensagem);
        },
        [Depois = std::move(Depois)](std::exception_ptr Erro) {
            ExecutarMostrandoErro([&] {
                if (Erro) std::rethrow_exception(Erro);
                if (Depois) Depois();
            });
        });
}
