// The delivery-receipt event of a CT-e ("Comprovante de Entrega") and its cancellation ("Cancelar", which marks
// the record, and "Cancelamento de Entrega", which leaves it alone).

#include <QPlainTextEdit>

#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/cte/notaEventosCTe.h"
#include "app/cte/registro/EventosCTe.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* TituloComprovante = "Comprovante de Entrega:";
// The events as the record's checks name them.
constexpr const char* NomeComprovante = "o comprovante de entrega";
constexpr const char* NomeCancelamentoEntrega = "o cancelamento do comprovante de entrega";
constexpr eventos_cte::TMarcaDoEvento MarcaComprovante{"PRedBC", "CONFIRMADO", "O comprovante de entrega",
                                                       "Comprovante de Entrega", "110180"};
constexpr eventos_cte::TMarcaDoEvento MarcaCancelamento{
    "PRedBC", "CANCELADA", "O cancelamento do comprovante de entrega", "Cancelar", "110181"};
constexpr const char* FiltroComprovante =
    "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";

// An answer of the prompts; a cancelled box ends the handler silently.
std::string Perguntar(const std::string& Rotulo, const std::string& Inicial) {
    auto resposta = Prompter().PerguntarTexto(TituloComprovante, Rotulo, Inicial);
    if (!resposta) throw EAbort();
    return *resposta;
}

// The photograph of the signed receipt; without one chosen, the installation's standard picture.
std::string ImagemDaEntrega() {
    const std::string instalacao = CaminhoComBarra(PastaInstalacao());
    const auto imagem = Prompter().AbrirArquivo("Selecione a Imagem da Entrega", instalacao,
                                                "Arquivos de Imagem (*.jpg)|*.jpg|Todos os Arquivos (*.*)|*.*", "jpg");
    return imagem ? *imagem : instalacao + "COMPROVANTENETREGA.jpg";
}

cte::TInfEvento& NovoEvento(Tfrmnota& J, const std::string& Chave, const std::string& CNPJ, TpcnTpEvento Tipo) {
    cte::TEventoCTe& eventos = J.ROZuCTe1().EventoCTe();
    eventos.Evento.Clear();
    cte::TInfEvento& evento = eventos.Evento.New().InfEvento;
    evento.nSeqEvento = 1;
    evento.chCTe = Chave;
    evento.CNPJ = CNPJ;
    evento.dhEvento = Now();
    evento.tpEvento = Tipo;
    return evento;
}

// A registration the authority did not link to the CT-e still marks the record; the clerk is told.
void AvisarSeNaoVinculado(Tfrmnota& J) {
    if (LerRespostaEvento(J.ROZuCTe1().WebServices().EnvEvento().EventoRetorno()) == TRespostaEvento::NaoVinculado)
        Prompter().Mensagem(MensagemEventoNaoVinculado);
}

// The protocol of the reply's first event result; empty without one.
std::string ProtocoloDaResposta(Tfrmnota& J) {
    const cte::TRetEventoCTe& retorno = J.ROZuCTe1().WebServices().EnvEvento().EventoRetorno();
    return retorno.retEvento.Empty() ? std::string() : retorno.retEvento[0].RetInfEvento.nProt;
}

// A duplicate: the event was registered by an earlier send whose answer was lost.
bool Duplicado(Tfrmnota& J) {
    return LerRespostaEvento(J.ROZuCTe1().WebServices().EnvEvento().EventoRetorno()) == TRespostaEvento::Duplicidade;
}

// The event of Marca the authority registered and linked to the record's CT-e, kept in Pasta: the record follows it
// without a send (each goes once for a CT-e, as sequence 1), and the clerk is told. False when none is kept, or when
// the server holds the record marked Desfeito (the receipt cancelled after it was kept).
bool SeguirEventoGuardado(Tfrmnota& J, const eventos_cte::TRegistroEvento& Registro, const std::string& Pasta,
                          const eventos_cte::TMarcaDoEvento& Marca, const char* Desfeito) {
    const std::optional<TRespostaGuardada> guardado = EventoGuardadoNaPasta(
        Pasta, {Registro.Chave, J.ROZuCTe1().Configuracoes().WebServices().Ambiente, Marca.TipoEvento, 1, true},
        "-procEventoCTe.xml");
    if (!guardado) return false;
    TDataSet& nota = eventos_cte::IrParaRegistro(J, Registro);
    const std::string marca = Trim(ColunaNoServidor(nota, Marca.Campo).toString().toStdString());
    if (Desfeito && marca == Desfeito) return false;
    if (marca != Marca.Valor) eventos_cte::MarcarRegistrado(J, Registro, Marca, guardado->nProt);
    Prompter().Mensagem(eventos_cte::TextoRegistrado(Registro, Marca) + " (protocolo " + guardado->nProt +
                        ") e está gravado: nada foi enviado de novo.");
    return true;
}

// The receipt's cancellation the server already holds marked on the record (its answer no longer kept): nothing is
// sent again. False when the record is not marked.
bool CancelamentoJaGravado(Tfrmnota& J, const eventos_cte::TRegistroEvento& Registro) {
    TDataSet& nota = eventos_cte::IrParaRegistro(J, Registro);
    if (Trim(ColunaNoServidor(nota, MarcaCancelamento.Campo).toString().toStdString()) != MarcaCancelamento.Valor)
        return false;
    Prompter().Mensagem("O comprovante de entrega do CT-e " + Registro.NotaFiscal +
                        " já está cancelado e gravado: nada foi enviado à SEFAZ.");
    return true;
}

void ConcluirComprovante(Tfrmnota& J, const eventos_cte::TRegistroEvento& Registro, std::exception_ptr Erro) {
    eventos_cte::MostrarResposta(J, false);
    if (Erro && Duplicado(J)) return eventos_cte::MarcarRegistrado(J, Registro, MarcaComprovante, "");
    if (Erro) {
        try {
            std::rethrow_exception(Erro);
        } catch (const std::exception& E) {
            for (const char* linha : {"", ""}) J.MemoResp->appendPlainText(linha);
            J.MemoResp->appendPlainText(Q(std::string("Exception: ") + E.what()));
        }
        return;
    }
    for (const char* linha : {"", "", "REGISTRADO E VINCULADO CONFIRMADO"}) J.MemoResp->appendPlainText(linha);
    eventos_cte::MarcarRegistrado(J, Registro, MarcaComprovante, ProtocoloDaResposta(J));
    AvisarSeNaoVinculado(J);
    J.ROZuCTe1().ImprimirEvento();
    J.ROZuCTe1().ImprimirEventoPDF();
}

// The answer to a cancellation of a delivery receipt; with Marcar, the record is marked. A duplicate (registered by
// an earlier send whose answer was lost) is told as such and marks the record all the same.
void ConcluirCancelamento(Tfrmnota& J, const eventos_cte::TRegistroEvento& Registro, bool Marcar,
                          std::exception_ptr Erro) {
    const bool duplicado = Duplicado(J);
    if (Erro && !duplicado) std::rethrow_exception(Erro);
    eventos_cte::MostrarResposta(J, true);
    if (duplicado) {
        if (Marcar) eventos_cte::MarcarRegistrado(J, Registro, MarcaCancelamento, "");
        Prompter().Mensagem(eventos_cte::TextoRegistrado(Registro, MarcaCancelamento) +
                            " por um envio anterior: nada foi registrado de novo.");
        return;
    }
    if (Marcar) eventos_cte::MarcarRegistrado(J, Registro, MarcaCancelamento, ProtocoloDaResposta(J));
    AvisarSeNaoVinculado(J);
    const cte::TRetEventoCTe& retorno = J.ROZuCTe1().WebServices().EnvEvento().EventoRetorno();
    if (retorno.retEvento.Empty()) return;
    const cte::TRetInfEvento& resultado = retorno.retEvento[0].RetInfEvento;
    Prompter().Mensagem(std::to_string(resultado.cStat));
    Prompter().Mensagem(resultado.nProt);
}

// Both cancellations of a delivery receipt; with Registro, the record is marked, and a cancellation the authority
// registered that the record did not follow is finished without a send. The event is kept in Pasta.
void CancelarComprovante(Tfrmnota& J, const std::string& Botao, const std::string& Pasta,
                         const std::optional<eventos_cte::TRegistroEvento>& Registro) {
    if (Registro &&
        (SeguirEventoGuardado(J, *Registro, Pasta, MarcaCancelamento, nullptr) || CancelamentoJaGravado(J, *Registro)))
        return;
    if (!eventos_cte::CarregarCTeEscolhido(J, "Selecione o CTe para Cancelar o Comprovante de Entrega",
                                           J.ROZuCTe1().Configuracoes().Arquivos().PathSalvar(), FiltroComprovante,
                                           "xml"))
        return;
    if (Registro) eventos_cte::ConferirComRegistro(J);
    const std::string protocolo = Perguntar("Numero do Protocolo", "");
    if (Registro)
        ExigirCTeAutorizadoAoEnviar(J.Modulo(), J.Modulo().DataSet("tblnota"), J.AmbienteEscolhido(),
                                    NomeCancelamentoEntrega, eventos_cte::ChaveCarregada(J));

    const cte::Conhecimento& documento = J.ROZuCTe1().Conhecimentos().Items(0);
    const std::string chave = documento.NumID();
    const eventos_cte::TRegistroEvento alvo =
        Registro ? *Registro : eventos_cte::TRegistroEvento{std::to_string(documento.CTe.ide.nCT), chave};
    eventos_cte::UsarPastaEventos(J, Pasta);
    cte::TInfEvento& evento = NovoEvento(J, chave, CNPJDaChave(chave), teCancComprEntrega);
    evento.detEvento.nProt = documento.CTe.procCTe.nProt;
    evento.detEvento.nProtCE = protocolo;

    const bool marcar = Registro.has_value();
    eventos_cte::EnviarEventos(
        J, 1, Botao, [&J, alvo, marcar](std::exception_ptr Erro) { ConcluirCancelamento(J, alvo, marcar, Erro); });
}

}  // namespace

void Tfrmnota::BitBtn41Click() {
    ExigirCTeAutorizado(modulo_, modulo_.DataSet("tblnota"), AmbienteEscolhido(), NomeComprovante);
    const eventos_cte::TRegistroEvento registro = eventos_cte::RegistroAtual(*this);
    const TPastasEmpresa pastas = Sessao().Pastas();
    if (SeguirEventoGuardado(*this, registro, pastas.ComprovanteEntrega, MarcaComprovante, MarcaCancelamento.Valor))
        return;
    eventos_cte::UsarPastaEventos(*this, pastas.ComprovanteEntrega);
    if (!eventos_cte::CarregarCTeEscolhido(*this, "Selecione o CTe para enviar o Comprovante de Entrega", pastas.CTe,
                                           FiltroComprovante, "xml"))
        return;
    eventos_cte::ConferirComRegistro(*this);

    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    const auto linha = [&itens](const char* Campo) {
        return itens.Active() && !itens.IsEmpty() ? itens.FieldByName(Campo).AsString() : std::string();
    };
    const TDateTime agora = Now();
    const std::string data = Perguntar("Data da Entrega (DD/MM/AAAA)", DataCurtaSistema(agora));
    const std::string hora =
        Perguntar("Hora da Entrega (HH:MM:SS)", FormatarDataSistema(ConfiguracaoFormato().HoraLonga, agora));
    const std::string documentoRecebedor = Perguntar("Rg / Cpf / Doc", ApenasNumeros(linha("XPED")));
    const std::string nome = Perguntar("Nome de quem recebeu", linha("Descprod"));
    const std::string chaveNFe = Perguntar("Chave da NFe Entregue", linha("Cor"));
    const std::string imagem = ImagemDaEntrega();

    const cte::Conhecimento& documento = ROZuCTe1().Conhecimentos().Items(0);
    const std::string chave = documento.NumID();
    const std::string cnpj = ApenasNumeros(LerEmpresaConectada(modulo_).FieldByName("CNPJ").AsString());
    // The answers are checked and the picture read before the event is queued: a failure sends nothing.
    const TDateTime entrega = TextoParaDataHora(data + " " + hora, ConfiguracaoFormato().DataCurta);
    const std::string hash = HashArquivoComChave(imagem, chave);
    // The record as the server holds it once the clerk answered: the receipt goes for its key and protocol.
    const std::string protocoloRegistro =
        ExigirCTeAutorizadoAoEnviar(modulo_, nota, AmbienteEscolhido(), NomeComprovante, chave).Protocolo;

    cte::TInfEvento& evento = NovoEvento(*this, chave, cnpj, teComprEntrega);
    cte::TDetEvento& det = evento.detEvento;
    det.nProt = !protocoloRegistro.empty() ? protocoloRegistro : documento.CTe.procCTe.nProt;
    det.dhEntrega = entrega;
    det.nDoc = documentoRecebedor;
    det.xNome = nome;
    det.hashEntrega = hash;
    det.dhHashEntrega = Now();
    det.infEntrega.Clear();
    det.infEntrega.New().chNFe = chaveNFe;

    eventos_cte::EnviarEventos(*this, 1, "Comprovante de Entrega", [this, registro](std::exception_ptr Erro) {
        ConcluirComprovante(*this, registro, Erro);
    });
}

void Tfrmnota::BitBtn43Click() {
    ExigirCTeAutorizado(modulo_, modulo_.DataSet("tblnota"), AmbienteEscolhido(), NomeCancelamentoEntrega);
    CancelarComprovante(*this, "Cancelar", Sessao().Pastas().ComprovanteEntrega, eventos_cte::RegistroAtual(*this));
}

// A button of the settings tab: the event goes to the environment the tab shows.
void Tfrmnota::BitBtn17Click() {
    AplicarAmbienteEscolhido();
    CancelarComprovante(*this, "Cancelamento de Entrega", Sessao().Pastas().ComprovanteEntrega, std::nullopt);
}
