// The manifest after the trip: the query of the company's manifests not closed, the closing of one of them and
// the cancellation of a chosen file. The authority is called on the desk's runner; back on the GUI thread the
// replies are shown and, only for what the authority registered, the list row, the manifest row and the CT-e
// marks are written in one transaction. Before a closing or a cancellation is built, the manifest row the server
// holds and the registrations kept on disk decide whether it goes at all (EventoMdfeDecidido.h).

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/base/ConferenciaChave.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/TarefaFiscal.h"
#include "app/base/TextoQt.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "app/mdfe/ArquivosMdfe.h"
#include "app/mdfe/EventoMdfeDecidido.h"
#include "app/mdfe/EventoRegistradoMdfe.h"
#include "app/mdfe/MDFENEW.h"
#include "fiscal/dfe/ROZuDFeWebService.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_evento.h"
#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* NaoEncerrado = "Não Encerrado";
constexpr const char* Encerrado = "Encerrado";

// The date-time of a row as the list shows it: the day, and the time when there is one.
std::string DataDaLista(const QVariant& Valor) {
    const QDateTime d = Valor.toDateTime();
    if (!d.isValid()) return "";
    return d.toString(d.time() == QTime(0, 0) ? "dd/MM/yyyy" : "dd/MM/yyyy HH:mm:ss").toStdString();
}

// The local manifest of a key, when there is one.
struct TManifestoLocal {
    QVariant Id;
    std::string Numero, Data, Uf, Motorista;
    bool ComVeiculo = false;
    bool Encerrado = false, Cancelado = false;
};

// Its row locked (FOR UPDATE) until the caller's transaction ends, and read as the server then holds it; found by its
// key first, so that the lock takes that row alone, by its id.
bool LocalizarManifesto(TConexaoBanco& Conexao, const std::string& Chave, TManifestoLocal& Local) {
    if (Chave.empty()) return false;
    const auto achado =
        Conexao.Consultar("SELECT `id` FROM `mdfe` WHERE `chave_acesso` = ? ORDER BY `id` LIMIT 1", {Q(Chave)});
    if (achado.empty()) return false;
    const auto linhas = Conexao.Consultar(
        "SELECT `nummdfe`, `datahoraemissao`, `uf`, COALESCE(`encerrado`, 0), COALESCE(`cancelado`, 0) FROM `mdfe` "
        "WHERE `id` = ? AND `chave_acesso` = ? FOR UPDATE",
        {achado[0][0], Q(Chave)});
    if (linhas.empty()) return false;
    Local.Id = achado[0][0];
    Local.Numero = linhas[0][0].toString().toStdString();
    Local.Data = DataDaLista(linhas[0][1]);
    Local.Uf = linhas[0][2].toString().toStdString();
    Local.Encerrado = linhas[0][3].toInt() == 1;
    Local.Cancelado = linhas[0][4].toInt() == 1;
    const auto veiculo = Conexao.Consultar(
        "SELECT `nomecondutor` FROM `mdfe_veiculo` WHERE `num_mdfe` = ? ORDER BY `id` LIMIT 1", {Q(Local.Numero)});
    Local.ComVeiculo = !veiculo.empty();
    if (Local.ComVeiculo) Local.Motorista = veiculo[0][0].toString().toStdString();
    return true;
}

// The rows of the list of key Chave shown closed; with Data, the date of its local manifest.
void MostrarEncerradoNaLista(TConexaoBanco& Conexao, const std::string& Chave, const std::optional<std::string>& Data) {
    std::vector<QVariant> valores = {QString::fromUtf8(Encerrado)};
    if (Data) valores.push_back(Q(*Data));
    valores.push_back(Q(Chave));
    Conexao.Executar(
        "UPDATE `mdfeencerrados` SET `situacao` = ?" + std::string(Data ? ", `data` = ?" : "") + " WHERE `chave` = ?",
        valores);
}

// The one event of the request, emptied first.
mdfe::TInfEvento& NovoEvento(mdfe::TROZuMDFe& Componente, const std::string& Chave, const std::string& Cnpj,
                             TpcnTpEvento Tipo) {
    Componente.EventoMDFe().Evento.Clear();
    mdfe::TInfEvento& e = Componente.EventoMDFe().Evento.New().InfEvento;
    e.chMDFe = Chave;
    e.CNPJCPF = CNPJCPFLimpo(Cnpj);
    e.dhEvento = Now();
    e.tpEvento = Tipo;
    e.nSeqEvento = 1;
    return e;
}

// The service's reply in both memos, also after a failure; a reply that never came (a refused connection, an
// HTTP error) leaves the failure's text there instead.
void MostrarResposta(const TDFeWebService& Servico, std::exception_ptr Erro, QPlainTextEdit* Resposta,
                     QPlainTextEdit* Completa) {
    std::string falha;
    if (Erro) {
        try {
            std::rethrow_exception(Erro);
        } catch (const std::exception& e) {
            falha = e.what();
        } catch (...) {
            falha = "Falha desconhecida";
        }
    }
    Resposta->setPlainText(Q(Servico.RetWS.empty() ? falha : Servico.RetWS));
    Completa->setPlainText(Q(Servico.RetornoWS.empty() ? falha : Servico.RetornoWS));
}

}  // namespace

void TFRMMDFENEW::ConsultarNaoEncerrados() {
    if (!ExecutorLivre(executor_.get())) return;
    MemoDados->clear();
    PanelEncerrados->setVisible(!PanelEncerrados->isVisible());
    AplicarConfiguracao();
    const std::string cnpj = CNPJCPFLimpo(Aberto("tblempresa").FieldByName("CNPJ").AsString());
    mdfe::TROZuMDFe& componente = ROZuMDFe1();
    componente.Manifestos().Clear();
    IniciarOuAvisar(
        *executor_, [&componente, cnpj](TContextoTarefa&) { componente.ConsultarMDFeNaoEnc(cnpj); },
        [this, &componente](std::exception_ptr Erro) {
            ExecutarMostrandoErro([&] {
                mdfe::TMDFeConsultaMDFeNaoEnc& servico = componente.WebServices().ConsMDFeNaoEnc();
                MostrarResposta(servico, Erro, MemoResp, memoRespWS);
                if (Erro) std::rethrow_exception(Erro);
                std::vector<mdfe::TRetInfMDFeCollectionItem> lista;
                for (int i = 0; i < servico.InfMDFe().Count(); ++i) lista.push_back(servico.InfMDFe()[i]);
                GravarNaoEncerrados(lista);
                ExibirXML(MemoResp, WBResposta);
                ConcluirEventosGuardados(lista);
            });
        });
}

// The list replaced by the reply; a local manifest on it is sent and still open, with the listed protocol, as written
// under its lock. One the server holds closed or cancelled (recorded with the authority's registration, perhaps at
// another station while the query was on its way) is never written open again: the clerk is told which, and its row
// of the list shows it closed when it is.
void TFRMMDFENEW::GravarNaoEncerrados(const std::vector<mdfe::TRetInfMDFeCollectionItem>& Lista) {
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    std::string mantidos;
    EmTransacaoMdfe([&] {
        mantidos.clear();
        conexao.Executar("DELETE FROM `mdfeencerrados`");
        for (const mdfe::TRetInfMDFeCollectionItem& item : Lista) {
            TManifestoLocal local;
            const bool achou = LocalizarManifesto(conexao, item.chMDFe, local);
            conexao.Executar(
                "INSERT INTO `mdfeencerrados` (`chave`, `protocolo`, `situacao`, `data`, `motorista`, "
                "`uf`) VALUES (?, ?, ?, ?, ?, ?)",
                {Q(item.chMDFe), Q(item.nProt), QString::fromUtf8(local.Encerrado ? Encerrado : NaoEncerrado),
                 Q(local.Data), local.ComVeiculo ? Q(local.Motorista).left(100) : QString(),
                 local.ComVeiculo ? Q(local.Uf) : QString()});
            if (local.Encerrado || local.Cancelado)
                mantidos += "O MDF-e " + NumeroMdfe(local.Numero) + " está " +
                            (local.Encerrado ? "encerrado" : "cancelado") +
                            " no servidor: a consulta não o gravou como não encerrado.\n";
            else if (achou)
                conexao.Executar("UPDATE `mdfe` SET `protocolo` = ?, `enviado` = 1, `encerrado` = 0 WHERE `id` = ?",
                                 {Q(item.nProt), local.Id});
        }
    });
    Reler();
    RelerEncerrados();
    if (!mantidos.empty()) Prompter().Mensagem(mantidos.substr(0, mantidos.size() - 1));
}

// A manifest the authority no longer lists as open was closed or cancelled there: when the server holds it open and
// the registration of that event is kept on disk (its record failed after the send), it is recorded now, without a
// send, and told to the clerk. One that fails is told with what was recorded before it.
void TFRMMDFENEW::ConcluirEventosGuardados(const std::vector<mdfe::TRetInfMDFeCollectionItem>& Listados) {
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    mdfe::TROZuMDFe& componente = ROZuMDFe1();
    const std::string cnpj = CNPJCPFLimpo(Aberto("tblempresa").FieldByName("CNPJ").AsString());
    std::string concluidos;
    for (const TManifestoAberto& manifesto : ManifestosAbertos(conexao)) {
        if (std::any_of(Listados.begin(), Listados.end(),
                        [&](const mdfe::TRetInfMDFeCollectionItem& l) { return l.chMDFe == manifesto.Chave; }))
            continue;
        for (const TpcnTpEvento tipo : {teEncerramento, teCancelamento}) {
            const auto guardado = EventoMdfeGuardado(componente, tipo, manifesto.Chave, cnpj);
            if (!guardado) continue;
            bool gravou = false;
            try {
                EmTransacaoMdfe([&] { gravou = GravarEventoMdfe(conexao, tipo, manifesto.Id, manifesto.Numero); });
            } catch (const std::exception&) {
                throw EROZuException(concluidos + TextoRespostaNaoGravada(EventoMdfeRegistrado(tipo, manifesto.Numero),
                                                                          guardado->nProt, "Consultar Não Encerrados"));
            }
            if (gravou)
                concluidos +=
                    TextoEventoMdfeGravado(tipo, manifesto.Numero, guardado->nProt) + ": nada foi enviado de novo.\n";
            break;
        }
    }
    if (concluidos.empty()) return;
    Reler();
    RelerCtes();
    Prompter().Mensagem(concluidos.substr(0, concluidos.size() - 1));
}

void TFRMMDFENEW::RelerEncerrados() {
    TDataSet& lista = DS("tblencerrados");
    if (lista.Active())
        lista.Refresh();
    else
        lista.Open();
}

void TFRMMDFENEW::EscolherNaoEncerrado() {
    TDataSet& lista = Aberto("tblencerrados");
    if (lista.IsEmpty()) return;
    const std::string chave = lista.FieldByName("chave").AsString();
    ednumero->setText(Q(NumeroDaChave(chave)));
    MemoChave->setPlainText(Q(chave));
}

void TFRMMDFENEW::FecharNaoEncerrados() { PanelEncerrados->setVisible(false); }

// The closing place is the company's own city and the closing date today. A key with a local manifest goes only as
// DecidirEventoMdfe says.
void TFRMMDFENEW::EncerrarMdfe() {
    if (!ExecutorLivre(executor_.get())) return;
    TDataSet& lista = Aberto("tblencerrados");
    if (lista.IsEmpty()) return;
    if (!Prompter().Confirmar("Deseja realmente encerrar este MDFE?")) return;
    EscolherNaoEncerrado();
    const std::string chave = lista.FieldByName("chave").AsString();
    const std::string protocolo = lista.FieldByName("protocolo").AsString();
    TDataSet& empresa = LerEmpresaConectada(sessao_.Modulo);
    const std::string cnpj = CNPJCPFLimpo(empresa.FieldByName("CNPJ").AsString());
    AplicarConfiguracao();
    mdfe::TROZuMDFe& componente = ROZuMDFe1();
    const std::string botao = "cima do MDF-e na lista de não encerrados (dois cliques)";
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    if (TManifestoLocal local; LocalizarManifesto(conexao, chave, local)) {
        const TEventoMdfeDecidido decisao =
            DecidirEventoMdfe(conexao, componente, teEncerramento, local.Numero, chave, cnpj);
        if (!decisao.Enviar) {
            RecusarEventoMdfe(decisao, local.Id, local.Numero, chave, botao);
            return;
        }
    }
    componente.Manifestos().Clear();
    mdfe::TInfEvento& evento = NovoEvento(componente, chave, cnpj, teEncerramento);
    evento.detEvento.nProt = protocolo;
    evento.detEvento.dtEnc = Date();
    evento.detEvento.cUF = SiglaUFToCUF(empresa.FieldByName("Estado").AsString());
    evento.detEvento.cMun = static_cast<int32_t>(empresa.FieldByName("Codcidade").AsInteger());
    EnviarEventoMdfe(EventoMdfeRegistrado(teEncerramento, NumeroDaChave(chave)), botao, [this, chave, protocolo] {
        Prompter().Mensagem(MemoResp->toPlainText().toStdString());
        TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
        EmTransacaoMdfe([&] {
            TManifestoLocal local;
            const bool achou = LocalizarManifesto(conexao, chave, local);
            MostrarEncerradoNaLista(conexao, chave, achou ? std::optional(local.Data) : std::nullopt);
            if (!achou) return;
            GravarEventoMdfe(conexao, teEncerramento, local.Id, local.Numero);
            conexao.Executar("UPDATE `mdfe` SET `protocolo` = ? WHERE `id` = ?", {Q(protocolo), local.Id});
        });
        Reler();
        RelerCtes();
        RelerEncerrados();
    });
}

// Only the file of the current manifest is cancelled: a row without a key takes the file's when their numbers
// agree. It goes only as DecidirEventoMdfe says, decided before the justification is asked and again after it.
void TFRMMDFENEW::CancelarMdfe() {
    if (!ExecutorLivre(executor_.get())) return;
    AplicarConfiguracao();
    mdfe::TROZuMDFe& componente = ROZuMDFe1();
    const auto arquivo = Prompter().AbrirArquivo(
        "Selecione o MDFe", componente.Configuracoes().Arquivos().PathSalvar(),
        "Arquivos MDFe (*-MDFe.xml)|*-MDFe.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*", "xml");
    if (!arquivo) return;
    const mdfe::Manifesto& manifesto = CarregarArquivoMdfe(componente, *arquivo);
    const std::string chave = ChaveDoManifesto(manifesto);
    TDataSet& mdfe = Aberto("tblmdfe");
    if (mdfe.IsEmpty()) throw EROZuException("Nenhum MDF-e atual para cancelar.");
    const QVariant id = mdfe.FieldByName("id").Value();
    const std::string numero = NumeroAtual();
    std::string chaveAtual = mdfe.FieldByName("chave_acesso").AsString();
    const bool recebeChave = Trim(chaveAtual).empty() && numero == std::to_string(manifesto.MDFe.Ide.nMDF);
    if (recebeChave) chaveAtual = chave;
    if (auto divergencia = DivergenciaChave(chave, chaveAtual, "MDF-e")) {
        Prompter().Mensagem(*divergencia);
        return;
    }
    const std::string cnpj = CNPJCPFLimpo(LerEmpresaConectada(sessao_.Modulo).FieldByName("CNPJ").AsString());
    // Decided at the click, sparing the clerk a pointless question, and again once the clerk answered, just before
    // the send: a manifest closed or cancelled meanwhile gets nothing sent.
    const auto decidir = [&] {
        const TEventoMdfeDecidido decisao =
            DecidirEventoMdfe(sessao_.Modulo.zconection_talvi, componente, teCancelamento, numero, chave, cnpj);
        if (!decisao.Enviar) RecusarEventoMdfe(decisao, id, numero, chave, "Cancelar MDFE");
        return decisao.Enviar;
    };
    if (!decidir()) return;
    const auto justificativa = Prompter().PerguntarTexto("WebServices Cancelamento", "Justificativa", "");
    if (!justificativa || !decidir()) return;
    mdfe::TInfEvento& evento = NovoEvento(componente, chave, cnpj, teCancelamento);
    evento.detEvento.nProt = manifesto.MDFe.procMDFe.nProt;
    evento.detEvento.xJust = "Justificativa: " + Trim(*justificativa);
    EnviarEventoMdfe(
        EventoMdfeRegistrado(teCancelamento, numero), "Cancelar MDFE", [this, id, numero, chave, recebeChave] {
            TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
            EmTransacaoMdfe([&] {
                GravarEventoMdfe(conexao, teCancelamento, id, numero);
                if (recebeChave)
                    conexao.Executar("UPDATE `mdfe` SET `chave_acesso` = ? WHERE `id` = ?", {Q(chave), id});
            });
            Reler();
            RelerCtes();
        });
}

void TFRMMDFENEW::RecusarEventoMdfe(const TEventoMdfeDecidido& Decisao, const QVariant& Id, const std::string& Numero,
                                    const std::string& Chave, const std::string& Botao) {
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    const auto& gravar = Decisao.Gravar;
    try {
        if (gravar || Decisao.Encerrado)
            EmTransacaoMdfe([&] {
                if (gravar) GravarEventoMdfe(conexao, gravar->Tipo, Id, Numero);
                if (Decisao.Encerrado) MostrarEncerradoNaLista(conexao, Chave, std::nullopt);
            });
    } catch (const std::exception&) {
        if (!gravar) throw;
        throw EROZuException(
            TextoRespostaNaoGravada(EventoMdfeRegistrado(gravar->Tipo, Numero), gravar->Registro.nProt, Botao));
    }
    Reler();
    RelerCtes();
    RelerEncerrados();
    Prompter().Mensagem(gravar ? TextoEventoMdfeGravado(gravar->Tipo, Numero, gravar->Registro.nProt) + ". " +
                                     Decisao.Recusa
                               : Decisao.Recusa);
}

// The queued event sent on the runner, unless an earlier send left it registered in its processed file: then that
// registration is recorded without a second send. The reply (or the registration kept) is shown whatever came of
// it, and Registrado runs on the GUI thread only when the authority registered the event; a failure of it says that
// the authority registered Evento and that Botao finishes the recording.
void TFRMMDFENEW::EnviarEventoMdfe(const std::string& Evento, const std::string& Botao,
                                   std::function<void()> Registrado) {
    mdfe::TROZuMDFe& componente = ROZuMDFe1();
    const mdfe::TInfEvento& evento = componente.EventoMDFe().Evento.Items(0).InfEvento;
    auto guardado = std::make_shared<std::optional<TRespostaGuardada>>();
    auto protocolo = std::make_shared<std::string>();
    IniciarOuAvisar(
        *executor_,
        [&componente, tipo = evento.tpEvento, chave = evento.chMDFe, cnpj = evento.CNPJCPF, guardado,
         protocolo](TContextoTarefa&) {
            *guardado = EventoMdfeGuardado(componente, tipo, chave, cnpj);
            if (*guardado) {
                *protocolo = (*guardado)->nProt;
                return;
            }
            if (!componente.EnviarEvento(1)) return;
            const auto& registros = componente.WebServices().EnvEvento().EventoRetorno().retEvento;
            if (registros.Count() > 0) *protocolo = registros[0].RetInfEvento.nProt;
        },
        [this, &componente, guardado, protocolo, Evento, Botao,
         Registrado = std::move(Registrado)](std::exception_ptr Erro) {
            ExecutarMostrandoErro([&] {
                if (*guardado) {
                    MemoResp->setPlainText(Q(Evento + " (protocolo " + *protocolo + ")."));
                } else {
                    MostrarResposta(componente.WebServices().EnvEvento(), Erro, MemoResp, memoRespWS);
                    try {
                        ExibirXML(MemoResp, WBResposta);
                    } catch (const std::exception&) {
                        // The reply stays in MemoResp.
                    }
                }
                if (Erro) std::rethrow_exception(Erro);
                if (protocolo->empty()) return;
                try {
                    Registrado();
                } catch (const std::exception&) {
                    throw EROZuException(TextoRespostaNaoGravada(Evento, *protocolo, Botao));
                }
            });
        });
}
