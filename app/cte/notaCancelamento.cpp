// "CANCELAR CTE": the cancellation event of an authorized CT-e, and what a registered (or earlier) cancellation
// changes: the record, the document's files, the action log and the record's open finance entries. Once the
// authority registered it, its answer kept on disk is what the record follows: a click on a CT-e whose cancellation
// is kept there, or that the server holds cancelled, finishes what the database did not store, without a send.
// A kept cancellation is the record's only when it cancelled the record's own authorization (the protocol the record
// holds) in the environment of that authorization: the key holds no environment, and a homologation CT-e of the same
// number and series has the same key. The event goes in the environment the record's authorization was given in,
// whatever the settings tab shows: the file picked tells it, else the record (AmbienteCTe.h), else the document of
// the key this station keeps, else the authority's situation query of the key in each environment; with none of them
// nothing is sent. When the record and this station tell none and a cancellation of the record's protocol is kept,
// the query decides the environment first, so that only a cancellation kept there finishes the record.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "app/base/ConferenciaChave.h"
#include "app/base/EventoDaChaveCTe.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/cte/notaEventosCTe.h"
#include "app/cte/registro/AmbienteAutorizacaoCTe.h"
#include "app/cte/registro/DocumentoGuardadoCTe.h"
#include "app/cte/registro/EventosCTe.h"
#include "app/dados/AmbienteCTe.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* BotaoCancelamento = "CANCELAR CTE";
constexpr const char* TituloPerguntas = "WebServices Eventos: Cancelamento";
constexpr const char* Filtro =
    "Arquivos CTe (*-CTe.XML)|*-CTe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";

constexpr const char* EventoCancelamento = "110111";
// The event as the record's checks name it.
constexpr const char* NomeCancelamento = "o cancelamento";
constexpr const char* Efeito = "o cancelamento não foi gravado.";

struct TPedidoCancelamento {
    eventos_cte::TRegistroEvento Registro;
    std::string Protocolo;      // the authorization's, as the record holds it
    std::string PastaCTe;       // the company's CT-e folder, with "/"
    std::string PastaEventos;   // where the component keeps the cancellation events it sends
    TpcnTipoAmbiente Ambiente;  // where the event is sent, decided before the last questions

    // The cancellation of the record's authorization (its protocol) as answered in Em; its own file by its suffix
    // ("-procEventoCTe.xml"), named alike in either environment.
    TRespostaEsperada Evento(TpcnTipoAmbiente Em) const {
        return {Registro.Chave, Em, EventoCancelamento, 1, true, Protocolo};
    }
    std::string NomeEvento(const std::string& Sufixo) const { return NomeEventoProcessado(Evento(Ambiente), Sufixo); }
    // What the authority registered, as the clerk is told it.
    std::string Registrado() const {
        return "O cancelamento do CT-e " + Registro.NotaFiscal + " foi registrado na SEFAZ";
    }
    // "a SEFAZ de MG, em produção": where the event goes (Inicial: "A SEFAZ …").
    std::string Destino(bool Inicial = false) const {
        return ServicoNoAmbiente(ServicoDaChaveCTe(Registro.Chave), Ambiente, Inicial);
    }
};

// The file of that name in the folder, its letters in any case (documents are saved as "-cte.xml", older ones
// as "-cte.XML"); the name as given when there is none.
std::string ArquivoNaPasta(const std::string& Pasta, const std::string& Nome) {
    std::error_code erro;
    for (const fs::directory_entry& e : fs::directory_iterator(Pasta, erro))
        if (SameText(e.path().filename().string(), Nome)) return e.path().string();
    return Pasta + Nome;
}

// A rename that fails leaves the file where it was; the cancellation stands all the same. Whether it was renamed.
bool Renomear(const std::string& De, const std::string& Para) {
    if (De.empty()) return false;
    std::error_code erro;
    fs::rename(De, Para, erro);
    return !erro;
}

// The event's PDF (when it was written) and the document become the cancelled CT-e's files in the CT-e folder;
// whether the document was still to be renamed.
bool RenomearArquivos(const TPedidoCancelamento& Pedido, const std::string& PdfEvento) {
    const std::string numero = NomeArquivoSeguro(Pedido.Registro.NotaFiscal);
    Renomear(PdfEvento, Pedido.PastaCTe + numero + "CANCELADA .PDF");
    const std::string chave = DigitosDaChaveParaNome(Pedido.Registro.Chave);
    return !chave.empty() && Renomear(ArquivoNaPasta(Pedido.PastaCTe, chave + "-cte.xml"),
                                      Pedido.PastaCTe + numero + ".-cte CANCEALDA.XML");
}

// In one transaction, the record's row locked first (TravasFinanceiro.h): the record marked cancelled and its
// movement (kind "NF") deleted with its open instalments, as the server holds them; settled instalments stay.
// Whether the server held it cancelled before. The finance datasets are read again, so that they show what the
// database holds.
bool GravarCancelamento(Tfrmmodule& Modulo, TDataSet& Nota) {
    bool cancelada = false;
    try {
        EmTransacao(Modulo.zconection_talvi, [&] {
            cancelada = TravarNota(Nota, "Cancelada", Efeito).toInt() == 1;
            ExigirChaveDoRegistro(
                Modulo, Nota, NomeCancelamento,
                "O cancelamento do CT-e " + Nota.FieldByName("NotaFiscal").AsString() + " foi registrado na SEFAZ");
            ApagarFinanceiroCTe(Nota, true, TMotivoRemocao::CTeCancelado, Efeito);
            Nota.Conexao().Executar(
                "UPDATE `notassai` SET `Cancelada` = 1, `Recebedor` = 'CANCELADA' WHERE `INDEX` = ?",
                {Nota.FieldByName("INDEX").Value()});
        });
    } catch (...) {
        RelerFinanceiro(DataSetsFinanceiro(Modulo));
        throw;
    }
    RelerFinanceiro(DataSetsFinanceiro(Modulo));
    eventos_cte::MostrarGravado(Nota, {{"Cancelada", "1"}, {"Recebedor", "CANCELADA"}});
    return cancelada;
}

// The record follows a cancellation the authority registered: its mark and finance, then its files. A failure of
// the database raises Falha, which tells the clerk what the authority did and that the next click finishes it.
void SeguirRegistro(Tfrmnota& J, const TPedidoCancelamento& Pedido, const std::string& PdfEvento,
                    const std::string& Falha) {
    try {
        GravarCancelamento(J.Modulo(), eventos_cte::IrParaRegistro(J, Pedido.Registro));
    } catch (const EChaveDeOutroRegistro&) {
        throw;
    } catch (const std::exception&) {
        throw EROZuException(Falha);
    }
    RenomearArquivos(Pedido, PdfEvento);
}

// The cancellation of the record's own authorization kept in the events folder, registered in Ambiente; none for a
// record that holds no protocol, whose authorization no kept event can be told to be.
std::optional<TRespostaGuardada> CancelamentoGuardado(const TPedidoCancelamento& Pedido, TpcnTipoAmbiente Ambiente) {
    if (Pedido.Protocolo.empty()) return std::nullopt;
    return EventoGuardadoNaPasta(Pedido.PastaEventos, Pedido.Evento(Ambiente), "-procEventoCTe.xml");
}

// A cancellation the authority registered that the records did not follow: its answer kept in the events folder in
// the environment of the record's authorization (Ambiente, when decided), or the record held cancelled by the server
// (Cancelada, as read at the click) with its files or finance left behind. Finished without a send; false when there
// is none.
bool ConcluirSemEnviar(Tfrmnota& J, const TPedidoCancelamento& Pedido, std::optional<TpcnTipoAmbiente> Ambiente,
                       bool Cancelada) {
    const std::optional<TRespostaGuardada> guardado = Ambiente ? CancelamentoGuardado(Pedido, *Ambiente) : std::nullopt;
    TDataSet& nota = eventos_cte::IrParaRegistro(J, Pedido.Registro);
    if (!guardado && !Cancelada) return false;
    bool cancelada = false;
    try {
        cancelada = GravarCancelamento(J.Modulo(), nota);
    } catch (const EChaveDeOutroRegistro&) {
        throw;
    } catch (const std::exception&) {
        if (!guardado) throw;
        throw EROZuException(TextoRespostaNaoGravada(Pedido.Registrado(), guardado->nProt, BotaoCancelamento));
    }
    const bool renomeado =
        RenomearArquivos(Pedido, ArquivoNaPasta(Pedido.PastaCTe, Pedido.NomeEvento("-procEventoCTe.pdf")));
    if (!guardado) {
        Prompter().Mensagem("O CT-e " + Pedido.Registro.NotaFiscal +
                            " já está cancelado: nada foi enviado à SEFAZ, e o que faltava gravar do cancelamento "
                            "foi concluído.");
        return true;
    }
    if (renomeado || !cancelada) J.RegistrarAcao("CTE Cancelado ", Pedido.Registro.NotaFiscal);
    Prompter().Mensagem("CTE " + Pedido.Registro.NotaFiscal +
                        " CANCELADA COM SUCESSO. O cancelamento já estava "
                        "registrado na SEFAZ (protocolo " +
                        guardado->nProt + "): nada foi enviado de novo.");
    return true;
}

// A registered event printed and written as PDF: the PDF's name, empty when none was written. A print failure goes to
// Erro, to be shown last: it must not keep the record from showing what the authority did.
std::string ImprimirRegistrado(cte::TROZuCTe& Componente, std::exception_ptr& Erro) {
    std::string pdf;
    try {
        Componente.ImprimirEvento();
    } catch (...) {
        Erro = std::current_exception();
    }
    try {
        Componente.ImprimirEventoPDF();
        pdf = Componente.DACTE()->GetArquivoPDF();
    } catch (...) {
        if (!Erro) Erro = std::current_exception();
    }
    return pdf;
}

// A refusal as the clerk reads it: where it went, and the authority's code and reason.
std::string TextoRecusa(const TPedidoCancelamento& Pedido, const cte::TRetEventoCTe& Retorno) {
    const bool comResultado = !Retorno.retEvento.Empty();
    const int cStat = comResultado ? Retorno.retEvento[0].RetInfEvento.cStat : Retorno.cStat;
    const std::string xMotivo = comResultado ? Retorno.retEvento[0].RetInfEvento.xMotivo : Retorno.xMotivo;
    return Pedido.Destino(true) + ", recusou o cancelamento do CT-e " + Pedido.Registro.NotaFiscal + ": " +
           std::to_string(cStat) + " - " + xMotivo + ". O CT-e continua autorizado, e nada foi gravado.";
}

// On the GUI thread once the send ended, whatever its outcome: the reply shown, then the outcome read from the reply's
// first event result. Only an event the authority registered is printed and written as PDF.
void ConcluirCancelamento(Tfrmnota& J, const TPedidoCancelamento& Pedido, std::exception_ptr Erro) {
    cte::TROZuCTe& componente = J.ROZuCTe1();
    std::exception_ptr erroImpressao;
    std::string pdf;
    eventos_cte::MostrarResposta(J, true);
    const cte::TRetEventoCTe& retorno = componente.WebServices().EnvEvento().EventoRetorno();
    if (!retorno.retEvento.Empty()) Prompter().Mensagem(retorno.retEvento[0].RetInfEvento.nProt);
    if (retorno.retEvento.Empty() && Erro) std::rethrow_exception(Erro);

    const TRespostaEvento resposta = LerRespostaEvento(retorno);
    if (resposta != TRespostaEvento::Recusado) pdf = ImprimirRegistrado(componente, erroImpressao);
    switch (resposta) {
        case TRespostaEvento::Vinculado:
            SeguirRegistro(J, Pedido, pdf,
                           TextoRespostaNaoGravada(Pedido.Registrado(), retorno.retEvento[0].RetInfEvento.nProt,
                                                   BotaoCancelamento));
            J.RegistrarAcao("CTE Cancelado ", Pedido.Registro.NotaFiscal);
            Prompter().Mensagem("CTE " + Pedido.Registro.NotaFiscal + " CANCELADA COM SUCESSO.");
            break;
        case TRespostaEvento::Duplicidade:
            // Registered before, by a send whose answer was lost: the record and its finance end as that answer
            // would have left them.
            Prompter().Mensagem("NFE JA ESTA CANCELADA NA BASE DE DADOS DO SEFAZ.");
            SeguirRegistro(J, Pedido, pdf,
                           "O cancelamento do CT-e " + Pedido.Registro.NotaFiscal +
                               " já estava registrado na SEFAZ, mas não foi possível gravá-lo no banco de dados: "
                               "clique em " +
                               BotaoCancelamento + " de novo para concluir.");
            break;
        case TRespostaEvento::NaoVinculado:
            Prompter().Mensagem(MensagemEventoNaoVinculado);
            break;
        case TRespostaEvento::Recusado:
            Prompter().Mensagem(TextoRecusa(Pedido, retorno));
            break;
    }
    if (erroImpressao) std::rethrow_exception(erroImpressao);
}

// With the environment decided (Pedido.Ambiente; ComArquivo: the file picked told it): the clerk's last answers, the
// record read again as the server holds it, then the send. Without a file the clerk agrees to the record's key and
// protocol, told where the event goes.
void PedirEEnviar(Tfrmnota& J, const TPedidoCancelamento& Pedido, bool ComArquivo) {
    if (!ComArquivo &&
        !Prompter().Confirmar("Nenhum arquivo foi escolhido. Cancelar o CT-e " + Pedido.Registro.NotaFiscal + " n" +
                              Pedido.Destino() + ", com a chave " + Pedido.Registro.Chave + " e o protocolo " +
                              Pedido.Protocolo + " que o registro guarda?"))
        return;
    const auto lote =
        Prompter().PerguntarTexto(TituloPerguntas, "Identificador de controle do Lote de envio do Evento", "1");
    if (!lote) return;
    const auto justificativa = Prompter().PerguntarTexto(TituloPerguntas, "Justificativa", "");
    if (!justificativa) return;
    const int64_t idLote = TextoParaInteiro(*lote);
    // The record as the server holds it once the clerk answered: one cancelled meanwhile gets nothing sent.
    const TSituacaoCTe agora =
        ExigirCTeAutorizadoAoEnviar(J.Modulo(), J.Modulo().DataSet("tblnota"), J.AmbienteEscolhido(), NomeCancelamento,
                                    Pedido.Registro.Chave, true);

    cte::TEventoCTe& eventos = J.ROZuCTe1().EventoCTe();
    eventos.Evento.Clear();
    eventos.idLote = idLote;
    cte::TInfEvento& evento = eventos.Evento.New().InfEvento;
    evento.dhEvento = Now();
    evento.tpEvento = teCancelamento;
    evento.chCTe = SomenteDigitos(agora.Chave);
    evento.CNPJ = CNPJDaChave(evento.chCTe);
    // Given here, the protocol is not asked of the authority again: no digest of a file stops the cancellation.
    evento.detEvento.nProt = Trim(agora.Protocolo);
    evento.detEvento.xJust = *justificativa;

    eventos_cte::EnviarEventos(
        J, idLote, BotaoCancelamento, [&J, Pedido](std::exception_ptr Erro) { ConcluirCancelamento(J, Pedido, Erro); },
        Pedido.Ambiente);
}

// The queries of the key in each environment (ConsultarAmbientesDaChave), made on the fiscal runner; Depois runs on
// the GUI thread with what they answered, its failure shown under the button.
using TConsultas = std::vector<TConsultaDoAmbiente>;
void ConsultarAmbientes(Tfrmnota& J, const TPedidoCancelamento& Pedido,
                        std::function<void(const TConsultas& Consultas)> Depois) {
    cte::TROZuCTe& componente = J.ROZuCTe1();
    componente.SSL().CarregarCertificadoSeNecessario();
    auto consultas = std::make_shared<TConsultas>();
    const bool iniciado = J.ExecutorFiscal().Iniciar(
        [&componente, Pedido, consultas](TContextoTarefa&) {
            *consultas = ConsultarAmbientesDaChave(componente, Pedido.Registro.Chave, Pedido.Protocolo);
        },
        [consultas, Depois = std::move(Depois)](std::exception_ptr Erro) {
            try {
                if (Erro) std::rethrow_exception(Erro);
                Depois(*consultas);
            } catch (...) {
                eventos_cte::MostrarFalha(BotaoCancelamento, std::current_exception());
            }
        });
    if (!iniciado) throw EROZuException("Aguarde o fim do envio em andamento.");
}

// The event sent without a file in the environment the queries decided; with none, the clerk is told what each
// answered, nothing sent.
void EnviarNoAmbienteDaConsulta(Tfrmnota& J, TPedidoCancelamento Pedido, const TConsultas& Consultas) {
    const std::optional<TpcnTipoAmbiente> ambiente = AmbienteDaConsulta(Consultas);
    if (!ambiente)
        throw EROZuException(TextoSemAmbiente(Pedido.Registro.NotaFiscal, Pedido.Registro.Chave, Pedido.Protocolo,
                                              Pedido.PastaCTe, Consultas));
    Pedido.Ambiente = *ambiente;
    PedirEEnviar(J, Pedido, false);
}

// Once the environment of the record's authorization is decided (Ambiente), or not (Consultas then holds the queries
// already made that did not decide it, if any): a cancellation of the record's kept there, or a record the server
// holds cancelled, is finished without a send. Otherwise the clerk is asked, and the event goes in the environment of
// the file picked, else Ambiente, else the one the queries decide (made now unless made already).
void Prosseguir(Tfrmnota& J, TPedidoCancelamento Pedido, std::optional<TpcnTipoAmbiente> Ambiente, bool Cancelada,
                const std::optional<TConsultas>& Consultas) {
    if (ConcluirSemEnviar(J, Pedido, Ambiente, Cancelada)) return;
    if (!Prompter().Confirmar("Tem Certeza Que VAI CANCELAR ESTE CTE " + Pedido.Registro.NotaFiscal + " ?")) return;
    eventos_cte::UsarPastaEventos(J, Pedido.PastaEventos);
    if (eventos_cte::CarregarCTeEscolhido(J, "Selecione a CTe", Pedido.PastaCTe, Filtro, "xml")) {
        ConferirChave(eventos_cte::ChaveCarregada(J), Pedido.Registro.Chave);
        Pedido.Ambiente = J.ROZuCTe1().Conhecimentos().Items(0).CTe.ide.tpAmb;
        return PedirEEnviar(J, Pedido, true);
    }
    J.ROZuCTe1().Conhecimentos().Clear();
    if (Pedido.Protocolo.empty())
        throw EROZuException("O CT-e " + Pedido.Registro.NotaFiscal +
                             " não guarda o protocolo de autorização: escolha o arquivo dele. Nada foi enviado.");
    if (Ambiente) {
        Pedido.Ambiente = *Ambiente;
        return PedirEEnviar(J, Pedido, false);
    }
    if (Consultas) return EnviarNoAmbienteDaConsulta(J, Pedido, *Consultas);
    ConsultarAmbientes(J, Pedido,
                       [&J, Pedido](const TConsultas& Feitas) { EnviarNoAmbienteDaConsulta(J, Pedido, Feitas); });
}

}  // namespace

// The event goes for the key and protocol the record holds, as the server holds them: the file picked only has to be
// that key's, and a record whose file is not at hand is cancelled all the same once the clerk agrees.
void Tfrmnota::btnCancNFClick() {
    LerEmpresaConectada(modulo_);
    TDataSet& nota = modulo_.DataSet("tblnota");
    // A record the server holds cancelled passes: its cancellation is finished below without a send.
    const TSituacaoCTe situacao = ExigirCTeAutorizado(modulo_, nota, AmbienteEscolhido(), NomeCancelamento, true);
    const TPastasEmpresa pastas = Sessao().Pastas();
    const TPedidoCancelamento pedido{{nota.FieldByName("NotaFiscal").AsString(), situacao.Chave},
                                     Trim(situacao.Protocolo),
                                     CaminhoComBarra(pastas.CTe),
                                     pastas.Cancelamento,
                                     taProducao};
    // Where the authorization was given, as the record keeps it, else as the document this station keeps tells.
    std::optional<TpcnTipoAmbiente> conhecido =
        AmbienteDaAutorizacaoCTe(modulo_.zconection_talvi, nota.FieldByName("INDEX").Value());
    if (!conhecido) {
        const std::string chave = SomenteDigitos(situacao.Chave);
        conhecido = AmbienteDoDocumentoGuardado(ROZuCTe1(), pedido.PastaCTe,
                                                ArquivoNaPasta(pedido.PastaCTe, chave + "-cte.xml"), chave);
    }
    if (conhecido || !(CancelamentoGuardado(pedido, taProducao) || CancelamentoGuardado(pedido, taHomologacao)))
        return Prosseguir(*this, pedido, conhecido, situacao.Cancelada, std::nullopt);
    // A cancellation of the record's protocol is kept, and nothing here tells in which environment the record was
    // authorized: the authority's answer decides it before the kept event is taken for the record's.
    const bool cancelada = situacao.Cancelada;
    ConsultarAmbientes(*this, pedido, [this, pedido, cancelada](const TConsultas& Consultas) {
        Prosseguir(*this, pedido, AmbienteDaConsulta(Consultas), cancelada, Consultas);
    });
}
