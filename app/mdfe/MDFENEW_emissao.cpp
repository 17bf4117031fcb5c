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
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/module.h"
#include "app/mdfe/ArquivosMdfe.h"
#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/ValoresManifesto.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The authority holds no manifest of the key consulted.
constexpr int NaoConsta = 217;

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

// One issue, from the send (or the finishing of one the database did not record) to the mails. It lives in the
// runner's tasks; the runner runs a completion only while the desk lives, so the desk outlives every step here.
class TEmissaoMdfe : public std::enable_shared_from_this<TEmissaoMdfe> {
public:
    TEmissaoMdfe(TFRMMDFENEW& Mesa, TPastasEmpresa Pastas, std::string Numero, std::string ChaveGuardada)
        : M(Mesa), pastas_(std::move(Pastas)), numero_(std::move(Numero)), chave_(std::move(ChaveGuardada)) {}
    // Builds the manifest under the key kept (a new one when none is), stores its key and sends it.
    void Enviar();
    // The key kept and not marked sent: its authorization taken from the processed file kept under it, else from
    // the authority's situation of the key; sent only when the authority does not hold it.
    void Retomar();

private:
    mdfe::TROZuMDFe& Componente() { return M.ROZuMDFe1(); }
    mdfe::TMDFeRetRecepcao& Retorno() { return Componente().WebServices().Retorno(); }
    std::string ArquivoGuardado() const {
        return CaminhoComBarra(pastas_.MDFe) + ChaveParaArquivo(chave_) + "-mdfe.xml";
    }
    void ConcluirEnvio();
    void ConcluirRetomada(bool Consultou);
    void Concluir();
    void MostrarRetorno();
    void ImprimirDAMDFE();
    void CopiarParaAverbacao();

    TFRMMDFENEW& M;
    TPastasEmpresa pastas_;
    std::string numero_, chave_, protocolo_;
};

void TEmissaoMdfe::Enviar() {
    Componente().Manifestos().Clear();
    if (!M.MontarManifesto(numero_, chave_.empty() ? 0 : CodigoNumericoDaChave(chave_))) return;
    M.Gauge1->setValue(96);
    mdfe::Manifesto& manifesto = Componente().Manifestos().Items(0);
    try {
        ConferirValoresManifesto(manifesto.MDFe, numero_);
    } catch (const EROZuException&) {
        Componente().Manifestos().Clear();
        throw;
    }
    // An answer kept under the key for the other environment is set aside, not written over.
    manifesto.GerarXML();
    AfastarRespostaDeOutroAmbiente(manifesto.CalcularNomeArquivoCompleto(),
                                   {manifesto.NumID(), Componente().Configuracoes().WebServices().Ambiente});
    manifesto.GravarXML("", "");
    // The key reaches the row before the manifest leaves: a retry finds it there and never sends under another.
    if (manifesto.NumID() != chave_) {
        chave_ = manifesto.NumID();
        M.GuardarChave(chave_);
    }
    M.Gauge1->setValue(97);
    auto eu = shared_from_this();
    auto enviado = std::make_shared<bool>(false);
    M.ExecutorFiscal().Iniciar(
        [eu, enviado](TContextoTarefa& C) {
            C.Progresso(98);
            *enviado = eu->Componente().Enviar(int64_t{1}, false, false);
            C.Progresso(99);
        },
        [eu, enviado](std::exception_ptr Erro) {
            ExecutarMostrandoErro([&] {
                if (Erro) std::rethrow_exception(Erro);
                if (*enviado) eu->ConcluirEnvio();
            });
        });
}

// The manifest kept under the key loaded into the component; false when there is none or it cannot be read: a
// damaged file counts as none, and the authority's situation of the key decides.
bool CarregarManifestoGuardado(mdfe::TROZuMDFe& Componente, const std::string& Arquivo) {
    if (!ArquivoExiste(Arquivo)) return false;
    try {
        CarregarArquivoMdfe(Componente, Arquivo);
        return true;
    } catch (const std::exception&) {
        Componente.Manifestos().Clear();
        return false;
    }
}

void TEmissaoMdfe::Retomar() {
    Componente().Manifestos().Clear();
    // The manifest authorized is loaded from the file that keeps its authorization, under whatever name.
    const auto guardado =
        RespostaGuardadaSobONome(ArquivoGuardado(), {chave_, Componente().Configuracoes().WebServices().Ambiente});
    const bool comArquivo = CarregarManifestoGuardado(Componente(), guardado ? guardado->Arquivo : ArquivoGuardado());
    auto eu = shared_from_this();
    auto consultou = std::make_shared<bool>(false);
    M.ExecutorFiscal().Iniciar(
        [eu, guardado, comArquivo, consultou](TContextoTarefa& C) {
            C.Progresso(98);
            if (comArquivo && guardado) {
                eu->protocolo_ = guardado->nProt;
                return;
            }
            // With the manifest sent loaded, the consult also keeps its processed file.
            *consultou = eu->Componente().Consultar(comArquivo ? "" : eu->chave_);
            C.Progresso(99);
        },
        [eu, consultou](std::exception_ptr Erro) {
            ExecutarMostrandoErro([&] {
                if (Erro) std::rethrow_exception(Erro);
                eu->ConcluirRetomada(*consultou);
            });
        });
}

void TEmissaoMdfe::ConcluirRetomada(bool Consultou) {
    if (!Consultou) {
        M.MemoDados->appendPlainText(QString::fromStdString("Protocolo guardado: " + protocolo_));
        Concluir();
        return;
    }
    const mdfe::TMDFeConsulta& consulta = Componente().WebServices().Consulta();
    M.MemoResp->setPlainText(QString::fromStdString(consulta.RetWS));
    M.memoRespWS->setPlainText(QString::fromStdString(consulta.RetornoWS));
    if (mdfe::TROZuMDFe::cStatProcessado(consulta.cStat()) && !consulta.Protocolo().empty()) {
        protocolo_ = consulta.Protocolo();
        M.MemoDados->appendPlainText(QString::fromStdString("Consulta MDFe\nProtocolo: " + protocolo_));
        Concluir();
        return;
    }
    if (consulta.cStat() != NaoConsta)
        throw EROZuException("A SEFAZ respondeu " + std::to_string(consulta.cStat()) + " - " + consulta.XMotivo() +
                             " sobre o MDF-e " + numero_ + " (chave " + chave_ + "): nada foi enviado.");
    Enviar();
}

void TEmissaoMdfe::ConcluirEnvio() {
    mdfe::Manifesto& manifesto = Componente().Manifestos().Items(0);
    const TRetConsReciDFe& recibo = Retorno().MDFeRetorno();
    protocolo_ = recibo.ProtDFe.Count() > 0 ? recibo.ProtDFe[0].nProt : manifesto.MDFe.procMDFe.nProt;
    MostrarRetorno();
    Concluir();
}

// The authorization reaches the row before anything else can fail. Without the manifest's file (the authority's
// situation of a key kept alone) there is nothing to print or mail.
void TEmissaoMdfe::Concluir() {
    M.GravarAutorizacao(numero_, chave_, protocolo_);
    if (Componente().Manifestos().Count() == 0) {
        M.Gauge1->setValue(100);
        Prompter().Mensagem("O MDF-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " + protocolo_ +
                            ") e está gravado, mas o seu arquivo não está nesta estação: nada foi impresso nem "
                            "enviado por email.");
        return;
    }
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
            eu->Componente().Manifestos().Clear();
            eu->M.Gauge1->setValue(100);
        });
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

// While a fiscal task runs, the component is the worker's. What the server holds of the manifest decides, read
// under its lock after any other station's write of it ends.
void TFRMMDFENEW::GerarMdfe() {
    if (!ExecutorLivre(executor_.get())) return;
    ROZuMDFe1().Manifestos().Clear();
    Gauge1->setValue(1);
    if (!ConferirGravacao()) return;
    AplicarConfiguracao();
    Gauge1->setValue(2);
    const std::string numero = NumeroAtual();
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    std::vector<std::vector<QVariant>> linhas;
    EmLeituraTravada(conexao, [&] {
        linhas = conexao.Consultar(
            "SELECT `chave_acesso`, `protocolo`, `enviado` FROM `mdfe` WHERE `id` = ? AND `nummdfe` = ? FOR UPDATE",
            {DS("tblmdfe").FieldByName("id").Value(), QString::fromStdString(numero)});
    });
    if (linhas.empty()) throw EROZuException("O MDF-e " + numero + " não está mais no servidor: nada foi enviado.");
    const std::string chave = Trim(linhas[0][0].toString().toStdString());
    const std::string protocolo = Trim(linhas[0][1].toString().toStdString());
    if (linhas[0][2].toInt() == 1 && !protocolo.empty()) {
        Reler();
        Prompter().Mensagem("O MDF-e " + numero + " já foi autorizado pela SEFAZ (protocolo " + protocolo +
                            "): nada foi enviado. Para imprimi-lo ou enviá-lo por email, use \"Reimprimir MDFe\" "
                            "ou \"Enviar por Email\".");
        return;
    }
    const TPastasEmpresa pastas = sessao_.Pastas();
    ROZuMDFeDAMDFeRL1().SetPathPDF(pastas.MDFe);
    ROZuMDFeDAMDFeRL1().Logo = AjustesFiscais().Logo;
    Gauge1->setValue(3);
    auto emissao = std::make_shared<TEmissaoMdfe>(*this, pastas, numero, chave);
    if (chave.empty())
        emissao->Enviar();
    else
        emissao->Retomar();
}

void TFRMMDFENEW::GuardarChave(const std::string& Chave) {
    EmTransacaoMdfe(
        [&] {
            TDataSet& mdfe = DS("tblmdfe");
            mdfe.Edit();
            mdfe.FieldByName("chave_acesso").SetAsString(Chave);
            mdfe.Post();
        },
        true);
}

void TFRMMDFENEW::GravarAutorizacao(const std::string& Numero, const std::string& Chave, const std::string& Protocolo) {
    try {
        EmTransacaoMdfe(
            [&] {
                TDataSet& mdfe = DS("tblmdfe");
                mdfe.Edit();
                mdfe.FieldByName("chave_acesso").SetAsString(Chave);
                mdfe.FieldByName("protocolo").SetAsString(Protocolo);
                mdfe.FieldByName("enviado").SetAsInteger(1);
                mdfe.FieldByName("encerrado").SetAsInteger(0);
                mdfe.FieldByName("cancelado").SetAsInteger(0);
                mdfe.Post();
            },
            true);
    } catch (const std::exception&) {
        throw EROZuException(
            TextoRespostaNaoGravada("O MDF-e " + Numero + " foi autorizado pela SEFAZ", Protocolo, "Gerar MDFe"));
    }
}

// The current manifest's PDF and XML to the client (and the insurers), mailed again on the runner. Without the
// company's address, or with a client's address that cannot receive them, the clerk is told and nothing more goes.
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
            if (const std::string recusa = RecusaEmailCliente(dados.EmailCliente); !recusa.empty()) {
                Mensagem(recusa);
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
