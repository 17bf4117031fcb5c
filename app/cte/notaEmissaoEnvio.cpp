// "GERAR CTE" after the model: the document is signed, stored and sent on the fiscal task runner's worker; back on
// the GUI thread the authority's answer is recorded, logged, printed and written as PDF, the XML copied for the
// insurer; then the mails go on the worker, in order, and the reply memos are filled. The authorization is kept on
// disk (the processed file) before the record is written: when the database fails, the next "GERAR CTE" of the
// record finishes it from that file without sending the document again, and a document the authority refuses as
// one it already holds is finished from the authority's situation query. A record marked with an earlier send whose
// answer is unknown (EnviosCTe.h) is not built nor sent: the service its key names is asked about that key, in the
// environment that send went to, and its answer finishes, records or frees the record (freed only by that service's
// "not received"). The worker touches only the CT-e component and the mail sender; every dataset, widget and message
// box stays on the GUI thread.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

#include "app/base/ArquivosCTeEmitido.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/DesfechoCTe.h"
#include "app/base/EmailsEmissaoCTe.h"
#include "app/base/FalhaSefaz.h"
#include "app/base/FinanceiroExcluidoCTe.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/ListasArquivos.h"
#include "app/base/ParcelasCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/cte/notaGravacao.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "app/cte/registro/DerivacaoCTe.h"
#include "app/cte/registro/DocumentoGuardadoCTe.h"
#include "app/cte/registro/ModeloCTe.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/cte/ROZuCTeWebServices_consulta.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

namespace {

void LinhasNoMemo(QPlainTextEdit* Memo, const std::vector<std::string>& Textos) {
    for (const std::string& t : Textos) Memo->appendPlainText(Q(t));
}

// What the worker leaves for the GUI thread: the step before the send that failed, with its text, or whether the
// document is authorized, and by which answer: the send's, the processed file an earlier issue kept (nothing sent),
// the situation query once the authority refused the document as one it already holds, or the query of an earlier
// send whose answer was unknown (Consulta). Rejeitado: the send failed with the authority's rejection of the document.
// LoteRecebido: the authority gave the lot its receipt, so a failure came after the document reached it.
struct TEnvio {
    enum class TFalha { Nenhuma, Assinatura, Validacao, Gravacao } Falha = TFalha::Nenhuma;
    std::string Texto;
    bool Enviado = false;
    enum class TOrigem { Envio, Guardada, Situacao, Consulta } Origem = TOrigem::Envio;
    bool Rejeitado = false;
    bool LoteRecebido = false;
};

// The authority's answer about the key of an earlier send whose answer was unknown: the service that answered, its
// status and reason, the protocol it gives, and whether the document this station kept of that send is the one it
// authorized (loaded into the component with the protocol, its processed file written). Encerrada: the key's SVC
// answered that it no longer serves, and the rest is the state's authority's answer in its place (none when that
// request failed).
struct TConsultaEnvio {
    TServicoCTe Servico;
    int cStat = 0;
    std::string xMotivo;
    cte::TProcCTe Protocolo;
    bool DoDocumento = false;
    std::optional<TRespostaServico> Encerrada;
};

constexpr int NaoRecebidoCTe = 217;

constexpr int DuplicidadeCTe = 204;

// An earlier issue of this very document (the same key, in the environment it is issued in) whose record the
// database did not store left the authorization in its processed file: the document is read from it in place of the
// model. Checked before signing, which writes the signed document over that file; an answer kept there for the other
// environment is set aside first. A kept document that cannot be loaded leaves the model as it was: the issue goes
// on as without the file.
bool CarregarAutorizacaoGuardada(cte::TROZuCTe& CTe) {
    cte::TConhecimentos& lista = CTe.Conhecimentos();
    cte::Conhecimento& modelo = lista.Items(0);
    modelo.GerarXML();
    const std::string arquivo = modelo.CalcularNomeArquivoCompleto();
    const std::string chave = modelo.NumID();
    const TpcnTipoAmbiente ambiente = CTe.Configuracoes().WebServices().Ambiente;
    if (const auto guardada = AutorizacaoGuardadaCTe(arquivo, chave, ambiente))
        return CarregarCTeGuardado(lista, guardada->Arquivo, chave);
    AfastarRespostaDeOutroAmbiente(arquivo, {chave, ambiente});
    return false;
}

// The authority's situation of the document's key: its authorization, when it gives one, joined to the document as
// its processed file. A query that fails raises.
bool AutorizadoNaSituacao(cte::TROZuCTe& CTe) {
    const cte::Conhecimento& documento = CTe.Conhecimentos().Items(0);
    return CTe.Consultar() && cte::TROZuCTe::cStatConfirmado(documento.CTe.procCTe.cStat) &&
           !documento.CTe.procCTe.nProt.empty();
}

// The authority holds this key already (an earlier send whose answer the program lost): its situation query gives
// the authorization.
bool ConsultarAutorizacao(cte::TROZuCTe& CTe) {
    return CTe.Conhecimentos().Items(0).CTe.procCTe.cStat == DuplicidadeCTe && AutorizadoNaSituacao(CTe);
}

// What is typed on the record and its lines (what the lines grid holds handed over first) is dropped; what the clerk
// is told of it, box by box (TextoNaoGravado), empty when nothing was typed.
std::string DescartarDigitado(TDataSet& Nota, TDataSet& Itens) {
    Tentar([&] { Itens.EntregarPendentes(); });
    Tentar([&] { Nota.EntregarPendentes(); });
    const std::string digitado = Nota.Alterado() || Itens.Alterado() ? TextoNaoGravado(Nota, &Itens) : "";
    Itens.Cancel();
    Nota.Cancel();
    return digitado;
}

// Nothing is sent when signing or storing failed, nor before the mark holds the digest of the document signed
// (GuardarDigest, on the GUI thread). The send does not print: the DACTE and its PDF are made on the GUI thread once
// the record holds the answer.
void AssinarGravarEnviar(cte::TROZuCTe& CTe, TContextoTarefa& Contexto, TEnvio& Envio,
                         const std::function<void(const std::string&)>& GuardarDigest) {
    try {
        if (CarregarAutorizacaoGuardada(CTe)) {
            Envio.Enviado = true;
            Envio.Origem = TEnvio::TOrigem::Guardada;
            return;
        }
        CTe.Conhecimentos().Assinar();
    } catch (const std::exception& e) {
        Envio = {TEnvio::TFalha::Assinatura, e.what()};
        return;
    }
    // The send validates it again; a document the schema refuses is known not to have gone.
    try {
        CTe.Conhecimentos().Validar();
    } catch (const std::exception& e) {
        Envio = {TEnvio::TFalha::Validacao, e.what()};
        return;
    }
    Contexto.Progresso(93);
    try {
        cte::Conhecimento& documento = CTe.Conhecimentos().Items(0);
        documento.GravarXML("", "");
        const std::string digest = documento.CTe.signature.DigestValue;
        Contexto.NaJanela([&] { GuardarDigest(digest); });
    } catch (const std::exception& e) {
        Envio = {TEnvio::TFalha::Gravacao, e.what()};
        return;
    }
    Contexto.Progresso(95);
    try {
        Envio.Enviado = CTe.Enviar(1, false, false);
    } catch (const std::exception&) {
        Envio.LoteRecebido = !CTe.WebServices().Enviar().Recibo().empty();
        const int cStat = CTe.Conhecimentos().Items(0).CTe.procCTe.cStat;
        Envio.Rejeitado = cStat != 0 && cStat != DuplicidadeCTe && !cte::TROZuCTe::cStatConfirmado(cStat);
        if (!ConsultarAutorizacao(CTe)) throw;
        Envio.Enviado = true;
        Envio.Origem = TEnvio::TOrigem::Situacao;
    }
    // The processed file holds the authorization before the record is written, also when the component did not keep
    // it (its files not saved).
    if (Envio.Enviado) GuardarCTeProcessado(CTe.Conhecimentos().Items(0));
    Contexto.Progresso(97);
}

// The situation of the key of the mark Envio, asked of the service its key names in Ambiente (the environment that
// send went to), nothing built, signed or written before it answers; of the state's authority after that key's SVC
// answered that it no longer serves (Resposta.Encerrada, written before that second request). An authorization is this
// station's document when the document kept in Arquivo (the file the send wrote) is the one authorized: its digest the
// answer's digVal or, without one, the digest the mark holds; it is then loaded into the component and queried again,
// which joins the protocol to it, and kept as the processed file. A query that fails raises.
void ConsultarEnvioAnterior(cte::TROZuCTe& CTe, const TEnvioCTe& Envio, TpcnTipoAmbiente Ambiente,
                            const std::string& Arquivo, TConsultaEnvio& Resposta) {
    cte::TConhecimentos& lista = CTe.Conhecimentos();
    lista.Clear();
    TRotaPelaChave rota(CTe, Envio.Chave, Ambiente);
    const cte::TCTeConsulta& consulta = CTe.WebServices().Consulta();
    const auto perguntar = [&] {
        if (!CTe.Consultar(Envio.Chave) && consulta.cStat() == 0)
            throw EROZuException(consulta.Msg.empty() ? "a consulta não foi respondida" : consulta.Msg);
    };
    perguntar();
    const TRespostaServico primeira{rota.Servico(), consulta.cStat(), consulta.XMotivo()};
    if (rota.TrocarSeEncerrada(primeira.cStat)) {
        Resposta.Encerrada = primeira;
        perguntar();
    }
    Resposta.Servico = rota.Servico();
    Resposta.cStat = consulta.cStat();
    Resposta.xMotivo = consulta.XMotivo();
    Resposta.Protocolo = consulta.protCTe();
    if (!cte::TROZuCTe::cStatConfirmado(Resposta.cStat) || Resposta.Protocolo.nProt.empty()) return;
    if (!CarregarCTeGuardado(lista, Arquivo, Envio.Chave)) return;
    cte::Conhecimento& documento = lista.Items(0);
    const std::string& digest = documento.CTe.signature.DigestValue;
    const std::string& digVal = Resposta.Protocolo.digVal;
    Resposta.DoDocumento = digVal.empty() ? !Envio.Digest.empty() && digest == Envio.Digest : SameText(digVal, digest);
    if (!Resposta.DoDocumento) {
        lista.Clear();
        return;
    }
    // Asked again with the document loaded, which joins the authorization to it.
    Resposta.DoDocumento = AutorizadoNaSituacao(CTe);
    if (Resposta.DoDocumento)
        GuardarCTeProcessado(lista.Items(0));
    else
        lista.Clear();
}

// One issue, from the start of the send to the reply memos. It lives in the runner's tasks; the runner runs a
// completion only while the window lives, so the window outlives every step here.
class TEmissaoCTe : public std::enable_shared_from_this<TEmissaoCTe> {
public:
    // FretePorConta: the payer's side the document was made with, recorded with its authorization (empty: the
    // record's stays).
    explicit TEmissaoCTe(Tfrmnota& Janela, std::string FretePorConta = "");
    // The send, the record marked as being sent (MarcarEnvioDoRegistro, key Chave) until the answer is recorded.
    void Iniciar(const std::string& Chave);
    // The query of the earlier send the mark Envio holds, whose answer is unknown, in the environment that send went
    // to (the mark's, else its kept document's; with neither, nothing is asked); nothing is sent.
    void Consultar(const TEnvioCTe& Envio);
    // The authorization kept on this station's disk, loaded into the component in place of the model: recorded,
    // printed and mailed as after a send, nothing sent.
    void ConcluirGuardada();

private:
    cte::TCTeRetRecepcao& Retorno() { return J.ROZuCTe1().WebServices().Retorno(); }
    // Runs a GUI step; its failure is shown as the button's other failures are, and ends the issue there.
    template <class F>
    void Proteger(F&& Passo);
    void ConcluirEnvio(std::exception_ptr Erro);
    void ConcluirConsulta(std::exception_ptr Erro);
    void Liberar();
    void MostrarRetorno(const std::string& Falha);
    // Denegada: the answer denies the use.
    void GravarResposta(bool Denegada = false);
    void ImprimirDACTE();
    void CopiarParaAverbacao();
    void IniciarEmails();
    void ConcluirEmissao();

    Tfrmnota& J;
    TPastasEmpresa pastas_;
    QVariant registro_;  // the record's key
    std::string numero_, chave_, protocolo_, pdf_, frete_;
    std::string xml_;                            // where the authorization is kept, when found (ArquivoCTeAutorizado)
    TpcnTipoAmbiente ambiente_ = taHomologacao;  // where the document was sent, or the mark's send went
    TEnvio envio_;
    TEnvioCTe marca_;  // the mark the query is about
    TConsultaEnvio consulta_;
};

TEmissaoCTe::TEmissaoCTe(Tfrmnota& Janela, std::string FretePorConta) : J(Janela), frete_(std::move(FretePorConta)) {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    pastas_ = PastasEmpresa(BancoDaEmpresa(J.Modulo().DataSet("tblempresa")));
    registro_ = nota.FieldByName("INDEX").Value();
    numero_ = nota.FieldByName("NotaFiscal").AsString();
}

void TEmissaoCTe::Iniciar(const std::string& Chave) {
    J.Gauge1->setValue(91);
    chave_ = Chave;
    ambiente_ = J.ROZuCTe1().Conhecimentos().Items(0).CTe.ide.tpAmb;
    auto eu = shared_from_this();
    cte::TROZuCTe& componente = J.ROZuCTe1();
    TConexaoBanco& conexao = J.Modulo().zconection_talvi;
    const auto guardarDigest = [&conexao, registro = registro_, Chave](const std::string& Digest) {
        EmTransacao(conexao, [&] {
            if (!GuardarDigestEnvioCTe(conexao, registro, Chave, Digest))
                throw EROZuException("a marca do envio deste CT-e não foi encontrada no servidor; nada foi enviado.");
        });
    };
    J.ExecutorFiscal().Iniciar(
        [eu, &componente, guardarDigest](TContextoTarefa& C) {
            AssinarGravarEnviar(componente, C, eu->envio_, guardarDigest);
        },
        [eu](std::exception_ptr Erro) { eu->Proteger([&] { eu->ConcluirEnvio(Erro); }); });
}

void TEmissaoCTe::Consultar(const TEnvioCTe& Envio) {
    marca_ = Envio;
    chave_ = Envio.Chave;
    cte::TROZuCTe& componente = J.ROZuCTe1();
    const std::string arquivo = ArquivoNaPasta(pastas_.CTe, Envio.Chave + "-cte.xml");
    const std::optional<TpcnTipoAmbiente> ambiente =
        Envio.Ambiente ? Envio.Ambiente : AmbienteDoDocumentoGuardado(componente, pastas_.CTe, arquivo, Envio.Chave);
    if (!ambiente) {
        const std::string texto = TextoEnvioSemAmbiente(numero_, Envio, EstacaoAtual(J.usuario), pastas_.CTe);
        LinhasNoMemo(J.MemoResp, {"", texto});
        Prompter().Mensagem(texto);
        return;
    }
    ambiente_ = *ambiente;
    J.Gauge1->setValue(91);
    auto eu = shared_from_this();
    J.ExecutorFiscal().Iniciar(
        [eu, &componente, arquivo](TContextoTarefa&) {
            ConsultarEnvioAnterior(componente, eu->marca_, eu->ambiente_, arquivo, eu->consulta_);
        },
        [eu](std::exception_ptr Erro) { eu->Proteger([&] { eu->ConcluirConsulta(Erro); }); });
}

void TEmissaoCTe::ConcluirGuardada() {
    J.Gauge1->setValue(97);
    ambiente_ = J.ROZuCTe1().Conhecimentos().Items(0).CTe.ide.tpAmb;
    envio_.Enviado = true;
    envio_.Origem = TEnvio::TOrigem::Guardada;
    Proteger([&] { ConcluirEnvio(nullptr); });
}

template <class F>
void TEmissaoCTe::Proteger(F&& Passo) {
    try {
        Passo();
    } catch (const EAbort&) {
    } catch (const EAutorizacaoNaoGravada& e) {
        Prompter().Erro(e.what());
    } catch (const std::exception& e) {
        Prompter().Erro(std::string("GERAR CTE: ") + e.what());
    }
}

// The reply shown is the last one the services kept, the send's or an earlier operation's.
void TEmissaoCTe::MostrarRetorno(const std::string& Falha) {
    J.MemoResp->setPlainText(Q(Retorno().RetWS));
    LinhasNoMemo(J.MemoResp, {Retorno().RetornoWS, "", "", Falha});
}

// A failure after the send may hide an answer the authority gave: the record stays marked as being sent, for the
// next click to ask the authority's situation; a failure before it (the send's own request never left this station
// included), or an answer other than an authorization, ends the mark.
void TEmissaoCTe::ConcluirEnvio(std::exception_ptr Erro) {
    const std::optional<TFalhaSefaz> falha = Erro ? FalhaDaSefaz(Erro) : std::nullopt;
    const bool naoSaiu = falha && falha->AntesDoPedido() && !envio_.LoteRecebido && !envio_.Rejeitado;
    if (envio_.Falha != TEnvio::TFalha::Nenhuma || (!Erro && !envio_.Enviado) || envio_.Rejeitado || naoSaiu)
        EncerrarEnvioDoRegistro(J.Modulo(), registro_);
    switch (envio_.Falha) {
        case TEnvio::TFalha::Assinatura:
            Prompter().Mensagem("ASSINANDO DOCUMENTO : " + envio_.Texto);
            LinhasNoMemo(J.MemoResp, {"", "", "ASSINANDO DOCUMENTO: " + envio_.Texto});
            return;
        case TEnvio::TFalha::Validacao:
            Prompter().Mensagem(" Enviar: " + envio_.Texto);
            MostrarRetorno(" Enviar: " + envio_.Texto);
            return;
        case TEnvio::TFalha::Gravacao:
            Prompter().Mensagem("GRAVANDO XML: " + envio_.Texto);
            MostrarRetorno("GRAVANDO XML: " + envio_.Texto);
            return;
        case TEnvio::TFalha::Nenhuma:
            break;
    }
    if (Erro) {
        if (!falha) return;
        // Without the authority's rejection, the answer is unknown unless nothing left: the record stays marked as
        // being sent.
        const TServicoCTe servico = ServicoDaChaveCTe(chave_);
        const std::string texto = envio_.Rejeitado ? " Enviar: " + falha->Texto
                                  : naoSaiu        ? TextoEnvioNaoSaiu(numero_, servico, ambiente_, *falha)
                                            : TextoSemRespostaDaSefaz(numero_, chave_, servico, ambiente_, *falha);
        Prompter().Mensagem(texto);
        MostrarRetorno(texto);
        return;
    }
    if (!envio_.Enviado) return;

    const cte::Conhecimento& documento = J.ROZuCTe1().Conhecimentos().Items(0);
    chave_ = documento.NumID();
    protocolo_ = documento.CTe.procCTe.nProt;
    // The kept answer may lie under a name it was set aside under: the copy and the mails carry it from there.
    xml_ = ArquivoCTeAutorizado(pastas_.CTe, chave_, documento.CTe.ide.tpAmb);
    GravarResposta();
    if (envio_.Origem == TEnvio::TOrigem::Consulta)
        Prompter().Mensagem("O CT-e " + numero_ + " foi autorizado pela SEFAZ" + TextoProtocolo(protocolo_) +
                            " no envio cuja resposta não tinha chegado: o registro foi concluído com o documento "
                            "enviado, sem enviar de novo. Se o serviço dele foi emitido em outro CT-e enquanto a "
                            "SEFAZ não respondia, cancele este CT-e (CANCELAR CTE).");
    J.RegistrarAcao("CTE Env Sefaz ", numero_);
    ImprimirDACTE();

    const TIniEstacao nota(TArquivoEstacao::Nota);
    J.caminhoTransfXml = nota.Ler(chave::CAMINHOTRANSFXML, J.caminhoTransfXml);
    J.transferirXml = nota.Ler(chave::Transferirxml, J.transferirXml);
    if (TransferenciaLigada(J.transferirXml)) CopiarParaAverbacao();
    IniciarEmails();
}

// The authority's answer about the key of the earlier send: an authorization of the document this station kept is
// recorded, printed and mailed as after a send; one of another document is recorded as the authority's fact alone;
// a denial is recorded; "not received" from the service the key names frees the record. A query that failed, or any
// other answer (the state's authority's "not received" in place of an SVC that no longer serves among them: that SVC
// passes what it authorized later), leaves the mark as it was, and the clerk is told what the next step is.
void TEmissaoCTe::ConcluirConsulta(std::exception_ptr Erro) {
    const TConsultaEnvio& c = consulta_;
    if (c.Encerrada)
        LinhasNoMemo(J.MemoDados, {"", "Consulta CTe " + marca_.Chave + " (" + c.Encerrada->Servico.Nome + ")",
                                   "cStat: " + std::to_string(c.Encerrada->cStat), "xMotivo: " + c.Encerrada->xMotivo});
    if (Erro) {
        const std::optional<TFalhaSefaz> falha = FalhaDaSefaz(Erro);
        if (!falha) return;
        const std::string texto =
            c.Encerrada
                ? TextoSVCEncerrada(numero_, marca_.Chave, ambiente_, *c.Encerrada, AutoridadeDoEstadoCTe(marca_.Chave),
                                    std::nullopt, falha)
                : TextoSemRespostaDaSefaz(numero_, marca_.Chave, ServicoDaChaveCTe(marca_.Chave), ambiente_, *falha);
        LinhasNoMemo(J.MemoResp, {"", texto});
        Prompter().Mensagem(texto);
        return;
    }
    const std::string resposta = std::to_string(c.cStat) + " - " + c.xMotivo;
    LinhasNoMemo(J.MemoDados,
                 {"", "Consulta CTe " + marca_.Chave + " (" + c.Servico.Nome + ")", "cStat: " + std::to_string(c.cStat),
                  "xMotivo: " + c.xMotivo, "Protocolo: " + c.Protocolo.nProt});
    if (c.cStat == NaoRecebidoCTe && !c.Encerrada) {
        Liberar();
        return;
    }
    protocolo_ = c.Protocolo.nProt;
    const std::string servico = ServicoNoAmbiente(c.Servico, ambiente_, true);
    const TDesfechoCTe desfecho = DesfechoCTe(c.cStat, protocolo_);
    if (desfecho == TDesfechoCTe::Denegado) {
        GravarResposta(true);
        Prompter().Mensagem(servico + ", denegou o uso do CT-e " + numero_ + " (chave " + chave_ + ", protocolo " +
                            protocolo_ + ": " + resposta +
                            "): o registro foi marcado com o uso denegado, e nada foi enviado de novo.");
        return;
    }
    if (desfecho != TDesfechoCTe::Autorizado) {
        const std::string texto =
            c.Encerrada ? TextoSVCEncerrada(numero_, chave_, ambiente_, *c.Encerrada, c.Servico,
                                            TRespostaServico{c.Servico, c.cStat, c.xMotivo}, std::nullopt)
                        : servico + ", respondeu à consulta da chave " + chave_ + " do CT-e " + numero_ + " com " +
                              resposta + ": nada foi enviado, e o CT-e " + numero_ +
                              " fica como enviado até que ela diga se autorizou essa chave ou se não a recebeu. "
                              "Clique em GERAR CTE para consultá-la de novo.";
        LinhasNoMemo(J.MemoResp, {"", texto});
        Prompter().Mensagem(texto);
        return;
    }
    if (c.DoDocumento) {
        envio_.Enviado = true;
        envio_.Origem = TEnvio::TOrigem::Consulta;
        ConcluirEnvio(nullptr);
        return;
    }
    // What this station would print or mail is not the document authorized.
    GravarResposta();
    J.RegistrarAcao("CTE Env Sefaz ", numero_);
    Prompter().Mensagem(
        "A SEFAZ autorizou o CT-e " + numero_ + " com a chave " + chave_ + " e o protocolo " + protocolo_ +
        ", e o documento autorizado não é o que esta estação guarda nem o que a janela mostra: o registro foi marcado "
        "como autorizado com essa chave e esse protocolo e guarda os valores com que foi enviado, e nada foi impresso "
        "nem enviado por e-mail desta estação. O XML e o DACTE do documento autorizado estão na estação que o enviou: "
        "traga de lá o arquivo " +
        chave_ +
        "-cte.xml e use REIMPRIMIR. Se o serviço dele foi emitido em outro CT-e enquanto a SEFAZ não "
        "respondia, cancele este CT-e (CANCELAR CTE).");
}

// The service of the key never received it, in the environment of that send: the mark ends, and nothing is sent
// unless the clerk, shown the total stored and the emission form and environment the new send takes from the window,
// chooses to send the record as stored; declining leaves it free to change. The send is not offered while the
// window's environment is not the one of that send.
void TEmissaoCTe::Liberar() {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    TDataSet& itens = J.Modulo().DataSet("tblitensnota");
    TConexaoBanco& conexao = J.Modulo().zconection_talvi;
    EmTransacao(conexao, [&] { EncerrarEnvioCTe(conexao, registro_, marca_); });
    const std::string liberado =
        ServicoNoAmbiente(consulta_.Servico, ambiente_, true) + ", não recebeu o CT-e " + numero_ + " (chave " +
        chave_ +
        "): o envio dele terminou sem chegar a ela, e o registro está liberado para ser alterado. Se o serviço dele "
        "já foi emitido em outro CT-e, não envie este por aquele serviço.";
    LinhasNoMemo(J.MemoResp, {"", liberado});
    Tentar([&] { itens.EntregarPendentes(); });
    Tentar([&] { nota.EntregarPendentes(); });
    if (nota.FieldByName("INDEX").Value() != registro_ || nota.Alterado() || itens.Alterado()) {
        Prompter().Mensagem(liberado +
                            " Nada foi enviado. O que foi digitado continua na janela: clique em Gravar e depois em "
                            "GERAR CTE para enviá-lo.");
        return;
    }
    const TpcnTipoAmbiente ambienteJanela = J.AmbienteEscolhido();
    if (ambienteJanela != ambiente_) {
        Prompter().Mensagem(liberado + " Nada foi enviado: aquele envio foi para o ambiente de " +
                            NomeAmbiente(ambiente_) + ", e as configurações desta janela estão em " +
                            NomeAmbiente(ambienteJanela) +
                            ". Confira o ambiente nas configurações e clique em GERAR CTE para enviá-lo.");
        return;
    }
    QVariant total;
    EmLeituraTravada(conexao, [&] { total = TravarNota(nota, "ValorTotalNOTA", "nada foi enviado."); });
    const auto forma = static_cast<TpcnTipoEmissao>(std::max(J.cbFormaEmissao->currentIndex(), 0));
    if (!Prompter().Confirmar(liberado + " Enviar agora o CT-e " + numero_ +
                              " como está gravado, com o valor total de R$ " +
                              FormatarDecimalBR("#,##0.00", total.toDouble()) + ", na forma de emissão " +
                              NomeFormaEmissao(forma) + ", em " + NomeAmbiente(ambienteJanela) + "?"))
        return;
    J.GerarCTeDoRegistro();
}

// Committed right away, before anything else can fail. The record is found again by its key in case the current one
// changed meanwhile.
void TEmissaoCTe::GravarResposta(bool Denegada) {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    if (nota.FieldByName("INDEX").Value() != registro_ && !nota.Locate("INDEX", {registro_}))
        throw EROZuException("o registro do CT-e " + numero_ + " não foi encontrado para gravar a autorização " +
                             protocolo_);
    const bool enviadoAgora = envio_.Origem == TEnvio::TOrigem::Envio;
    // Only the authorization is written: what is typed meanwhile stays typed, not stored with it.
    const std::string aviso = GravarAutorizacaoCTe(
        nota,
        {numero_, chave_, protocolo_, enviadoAgora ? Retorno().CTeRetorno().nRec : "", frete_, Denegada, ambiente_});
    // The marks the answer took off are told with it.
    if (!aviso.empty()) Prompter().Mensagem(aviso);
}

// The PDF takes the CT-e's number as its name unless a file of that name is there already; the copy mail attaches
// this PDF under whichever name it ends with.
void TEmissaoCTe::ImprimirDACTE() {
    cte::TConhecimentos& documentos = J.ROZuCTe1().Conhecimentos();
    if (J.ROZuCTe1().DACTE()) documentos.Imprimir();
    documentos.ImprimirPDF();
    pdf_ = NomearPDFPeloNumero(J.ROZuCTe1().DACTE()->GetArquivoPDF(), pastas_.CTe, numero_);
}

// The copy never replaces a file of the transfer folder, and is written whole or not at all; its own failure is
// not reported. A transfer folder that is not set gives no name to copy to.
void TEmissaoCTe::CopiarParaAverbacao() {
    try {
        CopiarXMLParaAverbacao(pastas_.CTe, chave_, J.caminhoTransfXml, "-cte.xml", xml_);
    } catch (const EROZuException&) {
        Prompter().Mensagem("Falha ao enviar arquivo para averbacao");
    }
}

void TEmissaoCTe::IniciarEmails() {
    const TServidorEmail servidor = J.ServidorEmail();
    TDadosEmailCTe dados = J.DadosEmailCTe();
    dados.Chave = NomeArquivoSeguro(chave_);
    dados.Numero = numero_;
    dados.PDF = pdf_;
    dados.XML = xml_;
    const TOpcoesEmailsEmissao opcoes = J.OpcoesEmailsCTe();

    // The worker's own sender reports through the window's mail handlers, run on the GUI thread.
    auto mail = std::make_shared<TROZuMail>();
    mail->TimeOut = J.ROZuMail().TimeOut;
    RelayarEventosEmail(*mail, J.ROZuMail());
    auto concluidos = std::make_shared<bool>(false);
    QPointer<QPlainTextEdit> memo = J.MemoResp;
    auto eu = shared_from_this();
    J.ExecutorFiscal().Iniciar(
        [=](TContextoTarefa& C) {
            const auto naJanela = [&C, memo](std::function<void(QPlainTextEdit&)> Passo) {
                C.NaJanela([&] {
                    if (memo) Passo(*memo);
                });
            };
            const TMemoEmail memoEmail{
                [&] { naJanela([](QPlainTextEdit& M) { M.clear(); }); },
                [&](const std::string& Linha) { naJanela([&](QPlainTextEdit& M) { M.appendPlainText(Q(Linha)); }); }};
            const auto mensagem = [&C](const std::string& Texto) { C.NaJanela([&] { Prompter().Mensagem(Texto); }); };
            *concluidos = EnviarEmailsEmissaoCTe(*mail, servidor, dados, opcoes, memoEmail, mensagem);
        },
        [eu, concluidos](std::exception_ptr Erro) {
            eu->Proteger([&] {
                if (Erro) std::rethrow_exception(Erro);
                if (*concluidos) eu->ConcluirEmissao();
            });
        });
}

// A reply that still speaks of a rejection ends the issue with a message; the record keeps what the answer gave.
// An authorization read from the kept file or the situation query is shown as the document holds it.
void TEmissaoCTe::ConcluirEmissao() {
    J.Gauge1->setValue(98);
    if (envio_.Origem == TEnvio::TOrigem::Envio) {
        cte::TCTeRetRecepcao& retorno = Retorno();
        J.MemoResp->setPlainText(Q(retorno.RetWS));
        LinhasNoMemo(J.MemoResp, {retorno.RetornoWS});
        J.Gauge1->setValue(92);
        LinhasNoMemo(J.MemoDados,
                     {"", "Envio CTe", "tpAmb: " + TipoAmbienteToStr(retorno.TpAmb()),
                      "verAplic: " + retorno.verAplic(), "cStat: " + std::to_string(retorno.cStat()),
                      "xMotivo: " + retorno.xMotivo(), "cUF: " + std::to_string(retorno.cUF()), "xMsg: " + retorno.Msg,
                      "Recibo: " + retorno.Recibo(), "Protocolo: " + retorno.Protocolo()});
        if (Maiusculas(J.MemoResp->toPlainText().toStdString()).find("REJEICAO") != std::string::npos) {
            EncerrarEnvioDoRegistro(J.Modulo(), registro_);
            Prompter().Mensagem("Não foi possivel gerar o CTE");
            LinhasNoMemo(J.MemoResp, {"", "", "REJEICAO ENCONTRADA, Não foi possivel gerar o CTE "});
            return;
        }
    } else {
        const cte::TProcCTe& protocolo = J.ROZuCTe1().Conhecimentos().Items(0).CTe.procCTe;
        LinhasNoMemo(J.MemoDados, {"", "Envio CTe", "cStat: " + std::to_string(protocolo.cStat),
                                   "xMotivo: " + protocolo.xMotivo, "Protocolo: " + protocolo.nProt});
    }
    AplicarPastasCTe(J.ROZuCTe1(), pastas_);
    J.Gauge1->setValue(100);
}

// The decision of "GERAR CTE" carried out: true to go on with the send; a record finished from the authorization
// kept on disk, or refused (the refusal raised, the window showing the record as stored where it asks so), ends here.
bool SeguirParaEnvio(Tfrmnota& J, const TEmissaoDecidida& Decisao) {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    TDataSet& itens = J.Modulo().DataSet("tblitensnota");
    switch (Decisao.Acao) {
        case TEmissaoDecidida::TAcao::Recusar: {
            std::string recusa = Decisao.Recusa;
            if (Decisao.Reler) recusa += DescartarDigitado(nota, itens);
            // The boxes the sentence names show as stored; what is being typed stays.
            if (!nota.Editando()) Tentar([&] { nota.Refresh(); });
            throw EROZuException(recusa);
        }
        case TEmissaoDecidida::TAcao::Concluir: {
            if (const std::string digitado = DescartarDigitado(nota, itens); !digitado.empty())
                Prompter().Mensagem("O CT-e " + nota.FieldByName("NotaFiscal").AsString() +
                                    " foi autorizado pela SEFAZ" + TextoProtocolo(Decisao.Guardada->Protocolo) +
                                    ", como mostra o arquivo guardado nesta estação: o registro é concluído como a "
                                    "SEFAZ o autorizou, sem enviar de novo." +
                                    digitado);
            cte::TConhecimentos& lista = J.ROZuCTe1().Conhecimentos();
            lista.Clear();
            // A kept document that cannot be loaded: the issue goes on as without it.
            if (!CarregarCTeGuardado(lista, Decisao.Guardada->Arquivo, Decisao.Guardada->Chave)) return true;
            std::make_shared<TEmissaoCTe>(J)->ConcluirGuardada();
            return false;
        }
        case TEmissaoDecidida::TAcao::Consultar:
            return false;
        case TEmissaoDecidida::TAcao::Enviar:
            break;
    }
    return true;
}

// Nothing typed: the document is made from the record as stored, its totals and finance made again from its stored
// lines under its lock, every weight a number, while the server holds it as the window read it.
void DerivarParaEnvio(Tfrmnota& J) {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    TLeiturasDerivacaoCTe leituras = J.LerParaDerivacaoCTe();
    leituras.PesosExigidos = true;
    EmTransacao(J.Modulo().zconection_talvi, [&] {
        if (!nota.TravarComoLido())
            throw ECTeAlteradoEmOutraEstacao(TextoAlteradoEmOutraEstacao(nota.FieldByName("NotaFiscal").AsString()));
        DerivarRegistroCTe(J.Modulo(), nota.FieldByName("INDEX").Value(), &nota, leituras);
    });
}

// With finance on, what the server holds of the record's receivable (ParcelasCTe.h) and the mark of a movement the
// finance desk deleted (FinanceiroExcluidoCTe.h), read under the record's lock; nothing without.
struct TReceberParaEnvio {
    TConferenciaParcelasCTe Conferencia;
    std::optional<TMovimentoExcluidoCTe> Exclusao;
};
TReceberParaEnvio LerReceberParaEnvio(Tfrmnota& J) {
    TReceberParaEnvio lido;
    if (!J.LerParaDerivacaoCTe().Financeiro) return lido;
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    EmTransacao(J.Modulo().zconection_talvi, [&] {
        lido.Conferencia = ConferirParcelasCTe(J.Modulo(), nota.FieldByName("INDEX").Value(), J.AmbienteEscolhido());
        lido.Exclusao = ExcluidoPeloFinanceiro(J.Modulo().zconection_talvi, nota.FieldByName("INDEX").Value());
    });
    return lido;
}

// A record whose movement the finance desk deleted goes without one: the clerk is told so, and nothing of its
// receivable stops it. Otherwise a record whose receivable does not add up to its total is not sent, decided from the
// record as stored; one sent, an answer to query, is not stopped here. The instalments the finance desk holds are told
// where the click changed what the record would write (Antes: read before it).
void ConferirParcelasParaEnvio(Tfrmnota& J, const TConferenciaParcelasCTe& Antes) {
    const TReceberParaEnvio lido = LerReceberParaEnvio(J);
    if (lido.Exclusao) {
        Prompter().Mensagem(AvisoEnvioSemFinanceiro(J.Modulo().DataSet("tblnota").FieldByName("NotaFiscal").AsString(),
                                                    *lido.Exclusao));
        return;
    }
    if (const std::string recusa = RecusaEmissaoParcelasCTe(lido.Conferencia); !recusa.empty())
        throw EROZuException(recusa);
    if (const std::string aviso = AvisoEmissaoParcelasCTe(Antes, lido.Conferencia); !aviso.empty())
        Prompter().Mensagem(aviso);
}

}  // namespace

// While a fiscal task runs, the component is the worker's. What the server holds of the record decides before
// anything is asked: a record sent, cancelled, denied, inutilized or changed at another station is not sent, and one
// whose authorization this station keeps is finished from it, whatever is typed. After the clerk's last answer it
// decides again, under the record's lock in a short transaction of its own, and what was typed is saved as "Gravar"
// saves it, refused when the record changed elsewhere meanwhile: the document is made from the record as stored.
void Tfrmnota::GerarCTeDoRegistro() {
    if (ExecutorFiscal().Ocupado()) return;
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    PrepararEmissaoCTe();
    const std::string estacao = EstacaoAtual(usuario);
    // A mark of an earlier send whose answer is unknown: its key is queried, nothing built, signed or written.
    std::optional<TEnvioCTe> consultar;
    const auto decidir = [&] {
        const TEmissaoDecidida decisao =
            DecidirEmissaoCTe(modulo_, nota, AmbienteEscolhido(), MostradoEnviado(nota), estacao);
        consultar = decisao.Envio;
        return SeguirParaEnvio(*this, decisao);
    };
    const auto seguir = [&] {
        if (decidir()) return true;
        if (consultar) std::make_shared<TEmissaoCTe>(*this)->Consultar(*consultar);
        return false;
    };
    if (!seguir()) return;
    const std::optional<TRespostasCTe> respostas = PerguntarEmissaoCTe();
    if (!respostas || !seguir()) return;
    itens.EntregarPendentes();
    nota.EntregarPendentes();
    const TConferenciaParcelasCTe parcelas = LerReceberParaEnvio(*this).Conferencia;
    if (nota.Alterado() || itens.Alterado())
        GravarCTe(LerParaGravacaoCTe(), true);
    else
        DerivarParaEnvio(*this);
    // The cities are the stored record's, whatever an earlier save or pick left.
    for (std::string* cidade : {&cMunIni1, &codmunnormal}) cidade->clear();
    if (!GerarModeloCTe(*respostas)) return;
    cte::Conhecimento& documento = ROZuCTe1().Conhecimentos().Items(0);
    documento.GerarXML();
    const std::string chave = documento.NumID();
    ConferirParcelasParaEnvio(*this, parcelas);
    MarcarEnvioDoRegistro(nota, chave, documento.CTe.ide.tpAmb, estacao);
    // The payer's side the model wrote goes into the record with the authorization.
    std::make_shared<TEmissaoCTe>(*this, nota.FieldByName("FretePorConta").AsString())->Iniciar(chave);
}

void Tfrmnota::ConsultarEnvioDoRegistro(const QVariant& Registro, const std::string& Numero) {
    TDataSet& nota = modulo_.DataSet("tblnota");
    if (nota.FieldByName("INDEX").Value() != Registro && (nota.Editando() || !nota.Locate("INDEX", {Registro}))) {
        Prompter().Mensagem("Clique em GERAR CTE no CT-e " + Numero +
                            ": a chave do envio dele é consultada, e nada é enviado nesse clique.");
        return;
    }
    PrepararEmissaoCTe();
    const TEmissaoDecidida decisao =
        DecidirEmissaoCTe(modulo_, nota, AmbienteEscolhido(), MostradoEnviado(nota), EstacaoAtual(usuario));
    if (decisao.Acao == TEmissaoDecidida::TAcao::Enviar || SeguirParaEnvio(*this, decisao)) return;
    if (decisao.Envio) std::make_shared<TEmissaoCTe>(*this)->Consultar(*decisao.Envio);
}
