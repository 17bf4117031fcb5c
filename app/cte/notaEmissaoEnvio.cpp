// "GERAR CTE" after the model: the document is signed, stored and sent on the fiscal task runner's worker; back on
// the GUI thread the authority's answer is recorded, logged, printed and written as PDF, the XML copied for the
// insurer; then the mails go on the worker, in order, and the reply memos are filled. The authorization is kept on
// disk (the processed file) before the record is written: when the database fails, the next "GERAR CTE" of the
// record finishes it from that file without sending the document again, and a document the authority refuses as
// one it already holds is finished from the authority's situation query. The worker touches only the CT-e component and
// the mail sender; every dataset, widget and message box stays on the GUI thread.

#include <filesystem>
#include <functional>
#include <memory>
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
#include "app/base/EmailsEmissaoCTe.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/ParcelasCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/cte/notaGravacao.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "app/cte/registro/DerivacaoCTe.h"
#include "app/cte/registro/ModeloCTe.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace {

void LinhasNoMemo(QPlainTextEdit* Memo, const std::vector<std::string>& Textos) {
    for (const std::string& t : Textos) Memo->appendPlainText(Q(t));
}

// What the worker leaves for the GUI thread: the step before the send that failed, with its text, or whether the
// document is authorized, and by which answer: the send's, the processed file an earlier issue kept (nothing sent),
// or the situation query once the authority refused the document as one it already holds.
struct TEnvio {
    enum class TFalha { Nenhuma, Assinatura, Gravacao } Falha = TFalha::Nenhuma;
    std::string Texto;
    bool Enviado = false;
    enum class TOrigem { Envio, Guardada, Situacao } Origem = TOrigem::Envio;
    bool ConsultarAntes = false;  // an earlier send of this key went without its answer recorded
};

constexpr int DuplicidadeCTe = 204;

// The CT-e of key Chave kept in the processed file Arquivo, loaded as read into Lista in place of what it held; false,
// and Lista as it was, when the file cannot be loaded or holds another document.
bool CarregarCTeGuardado(cte::TConhecimentos& Lista, const std::string& Arquivo, const std::string& Chave) {
    const int antes = Lista.Count();
    bool carregado = false;
    try {
        carregado =
            Lista.LoadFromFile(Arquivo, false, 1) && Lista.Count() == antes + 1 && Lista.Items(antes).NumID() == Chave;
    } catch (const std::exception&) {
    }
    while (Lista.Count() > (carregado ? 1 : antes)) Lista.Delete(carregado ? 0 : Lista.Count() - 1);
    return carregado;
}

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

// Nothing is sent when signing or storing failed. The send does not print: the DACTE and its PDF are made on the
// GUI thread once the record holds the answer.
void AssinarGravarEnviar(cte::TROZuCTe& CTe, TContextoTarefa& Contexto, TEnvio& Envio) {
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
    Contexto.Progresso(93);
    try {
        CTe.Conhecimentos().Items(0).GravarXML("", "");
    } catch (const std::exception& e) {
        Envio = {TEnvio::TFalha::Gravacao, e.what()};
        return;
    }
    Contexto.Progresso(95);
    // An earlier send of this key whose answer was not recorded may have been authorized: the authority's situation
    // is asked first, so that the document never goes twice.
    if (Envio.ConsultarAntes && AutorizadoNaSituacao(CTe)) {
        Envio.Enviado = true;
        Envio.Origem = TEnvio::TOrigem::Situacao;
        GuardarCTeProcessado(CTe.Conhecimentos().Items(0));
        return;
    }
    try {
        Envio.Enviado = CTe.Enviar(1, false, false);
    } catch (const std::exception&) {
        if (!ConsultarAutorizacao(CTe)) throw;
        Envio.Enviado = true;
        Envio.Origem = TEnvio::TOrigem::Situacao;
    }
    // The processed file holds the authorization before the record is written, also when the component did not keep
    // it (its files not saved).
    if (Envio.Enviado) GuardarCTeProcessado(CTe.Conhecimentos().Items(0));
    Contexto.Progresso(97);
}

// One issue, from the start of the send to the reply memos. It lives in the runner's tasks; the runner runs a
// completion only while the window lives, so the window outlives every step here.
class TEmissaoCTe : public std::enable_shared_from_this<TEmissaoCTe> {
public:
    // FretePorConta: the payer's side the document was made with, recorded with its authorization (empty: the
    // record's stays).
    explicit TEmissaoCTe(Tfrmnota& Janela, std::string FretePorConta = "");
    // The send, the record marked as being sent (MarcarEnvioDoRegistro) until the answer is recorded; ConsultarAntes:
    // an earlier send of the key went without its answer recorded.
    void Iniciar(bool ConsultarAntes);
    // The authorization kept on this station's disk, loaded into the component in place of the model: recorded,
    // printed and mailed as after a send, nothing sent.
    void ConcluirGuardada();

private:
    cte::TCTeRetRecepcao& Retorno() { return J.ROZuCTe1().WebServices().Retorno(); }
    // Runs a GUI step; its failure is shown as the button's other failures are, and ends the issue there.
    template <class F>
    void Proteger(F&& Passo);
    void ConcluirEnvio(std::exception_ptr Erro);
    void MostrarRetorno(const std::string& Falha);
    void GravarResposta();
    void ImprimirDACTE();
    void CopiarParaAverbacao();
    void IniciarEmails();
    void ConcluirEmissao();

    Tfrmnota& J;
    TPastasEmpresa pastas_;
    QVariant registro_;  // the record's key
    std::string numero_, chave_, protocolo_, pdf_, frete_;
    std::string xml_;  // where the authorization is kept, when found (ArquivoCTeAutorizado)
    TEnvio envio_;
};

TEmissaoCTe::TEmissaoCTe(Tfrmnota& Janela, std::string FretePorConta) : J(Janela), frete_(std::move(FretePorConta)) {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    pastas_ = PastasEmpresa(BancoDaEmpresa(J.Modulo().DataSet("tblempresa")));
    registro_ = nota.FieldByName("INDEX").Value();
    numero_ = nota.FieldByName("NotaFiscal").AsString();
}

void TEmissaoCTe::Iniciar(bool ConsultarAntes) {
    J.Gauge1->setValue(91);
    envio_.ConsultarAntes = ConsultarAntes;
    auto eu = shared_from_this();
    cte::TROZuCTe& componente = J.ROZuCTe1();
    J.ExecutorFiscal().Iniciar(
        [eu, &componente](TContextoTarefa& C) { AssinarGravarEnviar(componente, C, eu->envio_); },
        [eu](std::exception_ptr Erro) { eu->Proteger([&] { eu->ConcluirEnvio(Erro); }); });
}

void TEmissaoCTe::ConcluirGuardada() {
    J.Gauge1->setValue(97);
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
// next click to ask the authority's situation; a failure before it, or an answer other than an authorization, ends
// the mark.
void TEmissaoCTe::ConcluirEnvio(std::exception_ptr Erro) {
    if (envio_.Falha != TEnvio::TFalha::Nenhuma || (!Erro && !envio_.Enviado))
        EncerrarEnvioDoRegistro(J.Modulo(), registro_);
    switch (envio_.Falha) {
        case TEnvio::TFalha::Assinatura:
            Prompter().Mensagem("ASSINANDO DOCUMENTO : " + envio_.Texto);
            LinhasNoMemo(J.MemoResp, {"", "", "ASSINANDO DOCUMENTO: " + envio_.Texto});
            return;
        case TEnvio::TFalha::Gravacao:
            Prompter().Mensagem("GRAVANDO XML: " + envio_.Texto);
            MostrarRetorno("GRAVANDO XML: " + envio_.Texto);
            return;
        case TEnvio::TFalha::Nenhuma:
            break;
    }
    if (Erro) {
        try {
            std::rethrow_exception(Erro);
        } catch (const EAbort&) {
            return;
        } catch (const std::exception& e) {
            Prompter().Mensagem(std::string(" Enviar: ") + e.what());
            MostrarRetorno(std::string(" Enviar: ") + e.what());
            return;
        }
    }
    if (!envio_.Enviado) return;

    const cte::Conhecimento& documento = J.ROZuCTe1().Conhecimentos().Items(0);
    chave_ = documento.NumID();
    protocolo_ = documento.CTe.procCTe.nProt;
    // The kept answer may lie under a name it was set aside under: the copy and the mails carry it from there.
    xml_ = ArquivoCTeAutorizado(pastas_.CTe, chave_, documento.CTe.ide.tpAmb);
    GravarResposta();
    J.RegistrarAcao("CTE Env Sefaz ", numero_);
    ImprimirDACTE();

    const TIniEstacao nota(TArquivoEstacao::Nota);
    J.caminhoTransfXml = nota.Ler(chave::CAMINHOTRANSFXML, J.caminhoTransfXml);
    J.transferirXml = nota.Ler(chave::Transferirxml, J.transferirXml);
    if (TransferenciaLigada(J.transferirXml)) CopiarParaAverbacao();
    IniciarEmails();
}

// Committed right away, before anything else can fail. The record is found again by its key in case the current one
// changed meanwhile.
void TEmissaoCTe::GravarResposta() {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    if (nota.FieldByName("INDEX").Value() != registro_ && !nota.Locate("INDEX", {registro_}))
        throw EROZuException("o registro do CT-e " + numero_ + " não foi encontrado para gravar a autorização " +
                             protocolo_);
    const bool enviadoAgora = envio_.Origem == TEnvio::TOrigem::Envio;
    // Only the authorization is written: what is typed meanwhile stays typed, not stored with it.
    GravarAutorizacaoCTe(nota, {numero_, chave_, protocolo_, enviadoAgora ? Retorno().CTeRetorno().nRec : "", frete_});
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

// With finance on, an "A PRAZO" record whose slots do not add up to its total is not sent, decided from the record as
// stored, under its lock; one sent, an answer to query, is not stopped here. The instalments the finance desk holds
// are told once.
void ConferirParcelasParaEnvio(Tfrmnota& J) {
    if (!J.LerParaDerivacaoCTe().Financeiro) return;
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    TConferenciaParcelasCTe conferencia;
    EmTransacao(J.Modulo().zconection_talvi, [&] {
        conferencia = ConferirParcelasCTe(J.Modulo().zconection_talvi, nota.FieldByName("INDEX").Value());
    });
    if (const std::string recusa = RecusaEmissaoParcelasCTe(conferencia); !recusa.empty())
        throw EROZuException(recusa + (conferencia.DoFinanceiro.empty() ? "" : " " + conferencia.DoFinanceiro));
    if (!conferencia.DoFinanceiro.empty()) Prompter().Mensagem(conferencia.DoFinanceiro);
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
    std::string enviadoAntes;
    const auto decidir = [&] {
        const TEmissaoDecidida decisao =
            DecidirEmissaoCTe(modulo_, nota, AmbienteEscolhido(), MostradoEnviado(nota), estacao);
        enviadoAntes = decisao.EnviadoAntes;
        return SeguirParaEnvio(*this, decisao);
    };
    if (!decidir()) return;
    const std::optional<TRespostasCTe> respostas = PerguntarEmissaoCTe();
    if (!respostas || !decidir()) return;
    itens.EntregarPendentes();
    nota.EntregarPendentes();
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
    if (!enviadoAntes.empty() && enviadoAntes != chave)
        throw EROZuException("O CT-e " + nota.FieldByName("NotaFiscal").AsString() + " foi enviado antes com a chave " +
                             enviadoAntes +
                             ", e a resposta da SEFAZ a esse envio não foi registrada: nada foi enviado. Escolha a "
                             "forma de emissão daquele envio e clique em GERAR CTE de novo.");
    if (enviadoAntes.empty()) ConferirParcelasParaEnvio(*this);
    MarcarEnvioDoRegistro(nota, chave, estacao);
    // The payer's side the model wrote goes into the record with the authorization.
    std::make_shared<TEmissaoCTe>(*this, nota.FieldByName("FretePorConta").AsString())->Iniciar(!enviadoAntes.empty());
}
