// Sending a correction letter: the CT-e file chosen and checked against the record, the correction asked for,
// the event queued and sent on the fiscal task runner, and the reply read on the GUI thread.

#include <filesystem>

#include <QPlainTextEdit>

#include "app/base/ComponentesFiscais.h"
#include "app/base/ConferenciaChave.h"
#include "app/base/EventoDaChaveCTe.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/correcao/correcao.h"
#include "app/cte/registro/EventosCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTeWebServices_evento.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* BotaoEnviar = "Enviar Carta de Correcao";
constexpr const char* EventoCarta = "110110";
// The event as the record's checks name it.
constexpr const char* NomeCarta = "a carta de correção";
constexpr const char* TituloEscolhaCTe = "Selecione o CTe a ser Corrigido por CC-e";
constexpr const char* FiltroCTeCorrecao =
    "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";

// The four input boxes of a send, in order: title and prompt.
struct TPerguntaCarta {
    const char* Titulo;
    const char* Rotulo;
};
constexpr TPerguntaCarta PerguntasCarta[] = {
    {"Grupo a ser Corrigido:", "Grupo"},
    {"Qual campos sera Modificado:", "Campo"},
    {"Novo texto do campo:", "Conteudo"},
    {"Caso tenha mais info por Grupo:", "ex: 2 moto, 2veic padrao é 1"},
};

std::string CartaRegistrada(int Sequencia, const std::string& NotaFiscal) {
    return "A carta de correção " + std::to_string(Sequencia) + " do CT-e " + NotaFiscal + " foi registrada na SEFAZ";
}

// The next letter's sequence by the counter the server holds for the record.
int SequenciaGravada(TDataSet& Nota) { return SequenciaCarta(ColunaNoServidor(Nota, "OP2").toString().toStdString()); }

// The letter Sequencia counted on the server, in a transaction of its own under the record's lock: OP2 raised to
// Sequencia + 1 from the counter the server holds, never lowered (a letter counted there went), unless the record's key
// is another record's (ExigirChaveDoRegistro raises). The counter the server then holds.
std::string ContarCarta(Tfrmmodule& Modulo, TDataSet& Nota, int Sequencia) {
    std::string contador;
    EmTransacao(Nota.Conexao(), [&] {
        contador = TravarNota(Nota, "OP2", "nada foi gravado.").toString().toStdString();
        ExigirChaveDoRegistro(Modulo, Nota, NomeCarta,
                              CartaRegistrada(Sequencia, Nota.FieldByName("NotaFiscal").AsString()));
        if (SequenciaCarta(contador) > Sequencia) return;
        contador = std::to_string(Sequencia + 1);
        Nota.Conexao().Executar("UPDATE `notassai` SET `OP2` = ? WHERE `INDEX` = ?",
                                {QString::fromStdString(contador), Nota.FieldByName("INDEX").Value()});
    });
    return contador;
}

// The window takes the counter the server now holds as stored, over the one it raised for the send.
void TomarContador(TDataSet& Nota, const std::string& Contador) {
    Nota.TomarGravados({Nota.FieldByName("INDEX").Value()}, {{"OP2", QString::fromStdString(Contador)}}, true);
}

}  // namespace

void Tfrmcorrecao::BitBtn6Click() { Executar(BotaoEnviar, &Tfrmcorrecao::EnviarCarta); }

bool Tfrmcorrecao::SeguirCartaRegistrada(const std::string& Chave, const std::string& PastaCartas) {
    TDataSet& nota = Nota();
    const int gravada = SequenciaGravada(nota);
    std::optional<TCartaRegistrada> carta = cartaNaoGravada_;
    for (int s = gravada;; ++s) {
        const auto guardada = EventoGuardadoNaPasta(
            PastaCartas, {Chave, sessao_.CTe.Configuracoes().WebServices().Ambiente, EventoCarta, s, true},
            "-procEventoCTe.xml");
        if (!guardada) break;
        carta = TCartaRegistrada{s, guardada->nProt};
    }
    if (!carta) return true;
    const std::string numero = nota.FieldByName("NotaFiscal").AsString();
    if (carta->Sequencia >= gravada) {
        std::string contador;
        try {
            contador = ContarCarta(sessao_.Modulo, nota, carta->Sequencia);
        } catch (const EChaveDeOutroRegistro&) {
            throw;
        } catch (const std::exception&) {
            throw EROZuException(
                TextoRespostaNaoGravada(CartaRegistrada(carta->Sequencia, numero), carta->Protocolo, BotaoEnviar));
        }
        if (nota.Editando())
            TomarContador(nota, contador);
        else
            nota.Refresh();
    }
    cartaNaoGravada_.reset();
    return Prompter().Confirmar(CartaRegistrada(carta->Sequencia, numero) + " (protocolo " + carta->Protocolo +
                                ") e está gravada. Enviar outra carta de correção para este CT-e?");
}

void Tfrmcorrecao::EnviarCarta() {
    const std::string texto = DBMemo1->toPlainText().toStdString();
    if (Utf8Length(texto) < MinimoTextoCorrecao) {
        Prompter().Mensagem("MINIMO 15 CARACTERES P/ JUSTIFICATIVA.");
        return;
    }
    LerEmpresaConectada(sessao_.Modulo);
    const TPastasEmpresa pastas = sessao_.Pastas();
    std::filesystem::create_directories(pastas.CCeCTe);
    cte::TROZuCTe& componente = sessao_.CTe;
    cte::TArquivosConfCTe& arquivos = componente.Configuracoes().Arquivos();
    arquivos.SetPathSalvar(pastas.CCeCTe + "/");
    arquivos.PathEvento = pastas.CCeCTe;
    MemoResp->clear();
    TDataSet& nota = Nota();
    ExigirCTeAutorizado(sessao_.Modulo, nota, sessao_.Ambiente(), NomeCarta);
    const std::string chave = ChaveLida(nota.FieldByName("Chave_acesso").Value());
    if (!SeguirCartaRegistrada(chave, pastas.CCeCTe)) return;

    const std::optional<std::string> arquivo =
        Prompter().AbrirArquivo(TituloEscolhaCTe, pastas.CTe + "/", FiltroCTeCorrecao, "xml");
    if (!arquivo) return;
    cte::TConhecimentos& lista = componente.Conhecimentos();
    lista.Clear();
    lista.LoadFromFile(*arquivo, false, 1);
    if (lista.Count() == 0) throw EROZuException("Nenhum CT-e no arquivo " + *arquivo);
    const std::string idCTe = lista.Items(0).CTe.infCTe.Id;
    // The letter goes for the file and the record counts it: both must be the same CT-e.
    if (const std::optional<std::string> divergencia = DivergenciaChave(idCTe, chave)) {
        Prompter().Mensagem(*divergencia);
        return;
    }

    if (vconteudo.empty()) vconteudo = texto;
    std::string item;
    if (!PerguntarCorrecao(item)) return;

    TField op2 = nota.FieldByName("OP2");
    // Never below the count the server holds: a letter counted there went, whatever this window shows.
    const int sequencia = std::max(SequenciaCarta(op2.AsString()), SequenciaGravada(nota));
    if (sequencia > MaximoCartasCorrecao) Prompter().Mensagem("NUMERO DE CARTAS DE CORREÇÃO EXCEDIDO P/ ESTA CTE.");
    // The record as the server holds it once the clerk answered: the letter goes for its key.
    const TSituacaoCTe situacao =
        ExigirCTeAutorizadoAoEnviar(sessao_.Modulo, nota, sessao_.Ambiente(), NomeCarta, idCTe);
    PrepararCarta(componente.EventoCTe(), idCTe, situacao.Chave, sequencia, {VGRUPO, VCAmpo, vconteudo, item}, Now());
    nota.Edit();
    op2Anterior_ = op2.Value();
    op2.SetAsString(std::to_string(sequencia + 1));

    // A refusal before the request goes must not find the reply of an earlier letter.
    componente.WebServices().EnvEvento().Clear();
    // The letter goes where the CT-e's key names, in its document's environment.
    const bool iniciado = executor_.Iniciar([&componente](TContextoTarefa&) { EnviarEventosPelaChave(componente, 1); },
                                            [this](std::exception_ptr Erro) { ConcluirEnvio(Erro); });
    if (!iniciado) RetirarSequencia();
}

bool Tfrmcorrecao::PerguntarCorrecao(std::string& Item) {
    std::string* valores[] = {&VGRUPO, &VCAmpo, &vconteudo, &Item};
    for (size_t i = 0; i < std::size(PerguntasCarta); ++i) {
        const std::optional<std::string> resposta =
            Prompter().PerguntarTexto(PerguntasCarta[i].Titulo, PerguntasCarta[i].Rotulo, *valores[i]);
        if (!resposta) return false;
        *valores[i] = *resposta;
    }
    return true;
}

// A reply the authority gave is the outcome, whatever the component made of it (a duplicate is refused there and
// accepted here: the letter was registered by an earlier send); only a send that got no reply is reported as a
// failure.
void Tfrmcorrecao::ConcluirEnvio(std::exception_ptr Erro) {
    const cte::TCTeEnvEvento& envio = sessao_.CTe.WebServices().EnvEvento();
    MemoResp->setPlainText(QString::fromStdString(envio.RetWS));
    memoRespWS->setPlainText(QString::fromStdString(envio.RetornoWS));
    const bool respondida = envio.cStat() != 0;
    try {
        const TRespostaEvento resposta = LerRespostaEvento(envio.EventoRetorno());
        if (resposta == TRespostaEvento::NaoVinculado) Prompter().Mensagem(MensagemEventoNaoVinculado);
        if (resposta == TRespostaEvento::Vinculado || resposta == TRespostaEvento::Duplicidade)
            AceitarCarta();
        else
            RetirarSequencia();
    } catch (...) {
        MostrarFalha(BotaoEnviar, std::current_exception());
    }
    if (Erro && !respondida) MostrarFalha(BotaoEnviar, Erro);
}

// The counter is stored before anything else: the letter is registered whatever happens to its printing.
void Tfrmcorrecao::AceitarCarta() {
    for (const char* linha : {"", "", "REGISTRADO E VINCULADO CONFIRMADO"}) MemoResp->appendPlainText(linha);
    const int sequencia = sessao_.CTe.EventoCTe().Evento[0].InfEvento.nSeqEvento;
    std::exception_ptr falhaGravacao;
    bool chaveDeOutro = false;
    try {
        const std::string contador = ContarCarta(sessao_.Modulo, Nota(), sequencia);
        if (Nota().Editando()) TomarContador(Nota(), contador);
    } catch (const EChaveDeOutroRegistro&) {
        falhaGravacao = std::current_exception();
        chaveDeOutro = true;
    } catch (...) {
        falhaGravacao = std::current_exception();
    }

    const cte::TCTeEnvEvento& envio = sessao_.CTe.WebServices().EnvEvento();
    const cte::TRetInfEventoCollection& resultados = envio.EventoRetorno().retEvento;
    const bool comResultado = resultados.Count() > 0;
    const std::string protocolo = comResultado ? resultados.Items(0).RetInfEvento.nProt : "";
    Prompter().Mensagem(std::to_string(comResultado ? resultados.Items(0).RetInfEvento.cStat : envio.cStat()));
    Prompter().Mensagem(protocolo);
    ImprimirCarta(true);
    if (falhaGravacao) {
        // Another record's key: the record counts no letter. A duplicate: the next send is told so.
        if (chaveDeOutro) RetirarSequencia();
        if (protocolo.empty() || chaveDeOutro) std::rethrow_exception(falhaGravacao);
        cartaNaoGravada_ = TCartaRegistrada{sequencia, protocolo};
        throw EROZuException(TextoRespostaNaoGravada(
            CartaRegistrada(sequencia, Nota().FieldByName("NotaFiscal").AsString()), protocolo, BotaoEnviar));
    }
    // What else the clerk typed into the record is stored with it.
    if (Nota().Editando()) Nota().Post();
    close();
}

void Tfrmcorrecao::RetirarSequencia() {
    TDataSet& nota = Nota();
    if (nota.Editando()) nota.FieldByName("OP2").SetValue(op2Anterior_);
}
