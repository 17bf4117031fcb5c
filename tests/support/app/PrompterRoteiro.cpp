/*
 * Plays a script of expected dialogs against the ones the program really shows. The Esperar
 * methods append steps to a queue, each described by a line of text. The prompter methods build
 * the same kind of line for the dialog shown and hand it to Proximo, which records it, takes the
 * front step and compares the two. On a match the answer comes from that step, otherwise the test
 * fails and a cancelling answer is returned. The script must therefore be filled before the code
 * that shows the dialogs runs.
 */
#include "app/PrompterRoteiro.h"

#include <utility>

#include <gtest/gtest.h>

TPrompterRoteiro::TPrompterRoteiro() { DefinirPrompter(this); }

// Destruction clears the installed prompter and does not bring back an earlier one, so two of
// these should not overlap. Each leftover step is reported as its own failure, which shows the
// whole rest of the script.
TPrompterRoteiro::~TPrompterRoteiro() {
    DefinirPrompter(nullptr);
    for (const auto& p : passos_) ADD_FAILURE() << "dialog expected but never shown: " << p.Descricao;
}

void TPrompterRoteiro::EsperarMensagem(std::string Texto) { passos_.push_back({"mensagem: " + Texto, {}, false}); }
void TPrompterRoteiro::EsperarErro(std::string Texto) { passos_.push_back({"erro: " + Texto, {}, false}); }
// The last value sets Prefixo, so Proximo compares only the beginning. The kind is part of the
// text: an error that begins the same way does not satisfy an expected message.
void TPrompterRoteiro::EsperarMensagemIniciada(std::string Inicio) {
    passos_.push_back({"mensagem: " + Inicio, {}, false, true});
}
void TPrompterRoteiro::EsperarErroIniciado(std::string Inicio) {
    passos_.push_back({"erro: " + Inicio, {}, false, true});
}
void TPrompterRoteiro::EsperarConfirmacao(std::string Texto, bool Resposta) {
    passos_.push_back({"confirmacao: " + Texto, {}, Resposta});
}
// Title, label and prefilled text are joined exactly as PerguntarTexto joins them, so a difference
// in any one of them fails the match.
void TPrompterRoteiro::EsperarPergunta(std::string Titulo, std::string Rotulo, std::string Inicial,
                                       std::optional<std::string> Resposta) {
    passos_.push_back({"pergunta: " + Titulo + " | " + Rotulo + " | " + Inicial, std::move(Resposta), false});
}
namespace {

// Expecting and showing a choice both use this, so the two lines cannot drift apart. Text
// "Gravar?" with buttons Sim and Nao gives "escolha: Gravar? | Sim | Nao", so the order of the
// buttons matters too.
std::string DescricaoEscolha(const std::string& Texto, const std::vector<std::string>& Botoes) {
    std::string d = "escolha: " + Texto;
    for (const std::string& b : Botoes) d += " | " + b;
    return d;
}

}  // namespace

void TPrompterRoteiro::EsperarEscolha(std::string Texto, const std::vector<std::string>& Botoes, size_t Resposta) {
    passos_.push_back({DescricaoEscolha(Texto, Botoes), {}, false, false, Resposta});
}
void TPrompterRoteiro::EsperarMarcacao(std::string Texto, const std::vector<std::string>& Opcoes,
                                       std::optional<std::vector<size_t>> Resposta) {
    std::string d = "marcacao: " + Texto;
    for (const std::string& o : Opcoes) d += " | " + o;
    TPasso passo{d, {}, false};
    passo.Marcadas = std::move(Resposta);
    passos_.push_back(std::move(passo));
}
void TPrompterRoteiro::AoMostrar(std::function<void()> Acao) {
    // The assertion returns from this method when the queue is empty, so back() is not reached.
    // Call this right after the Esperar call it belongs to; a second call for the same step
    // replaces the action.
    ASSERT_FALSE(passos_.empty()) << "no dialog expected to run the action at";
    passos_.back().Acao = std::move(Acao);
}
void TPrompterRoteiro::EsperarBipe() { passos_.push_back({"bipe", {}, false}); }
void TPrompterRoteiro::EsperarArquivo(std::string Titulo, std::optional<std::string> Resposta) {
    passos_.push_back({"arquivo: " + Titulo, std::move(Resposta), false});
}

const TPrompterRoteiro::TPasso* TPrompterRoteiro::Proximo(const std::string& Descricao) {
    // Recorded before any check, so Registro also holds the dialogs that were not expected.
    Registro.push_back(Descricao);
    if (passos_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << Descricao;
        return nullptr;
    }
    // The step is copied out of the queue because the returned pointer must outlive pop_front. It
    // is valid until the next dialog overwrites atual_. A step is used up even when it does not
    // match, so the next dialog is compared with the following step.
    atual_ = passos_.front();
    passos_.pop_front();
    // A file dialog is matched on its title alone; its folder and filter are in the record.
    const bool confere = Descricao.rfind("arquivo: ", 0) == 0 ? Descricao.rfind(atual_.Descricao + " | ", 0) == 0
                         : atual_.Prefixo                     ? Descricao.rfind(atual_.Descricao, 0) == 0
                                                              : Descricao == atual_.Descricao;
    if (!confere) {
        ADD_FAILURE() << "dialog shown: " << Descricao << "\nexpected:     " << atual_.Descricao;
        return nullptr;
    }
    // The exchange moves the action out of the step before calling it, so the function that runs
    // is not the one stored in atual_.
    if (atual_.Acao) std::exchange(atual_.Acao, {})();
    return &atual_;
}

void TPrompterRoteiro::Mensagem(const std::string& Texto) { Proximo("mensagem: " + Texto); }
void TPrompterRoteiro::Erro(const std::string& Texto) { Proximo("erro: " + Texto); }
void TPrompterRoteiro::Bipe() { Proximo("bipe"); }

bool TPrompterRoteiro::Confirmar(const std::string& Texto) {
    const TPasso* p = Proximo("confirmacao: " + Texto);
    // A failed match counts as a refusal.
    return p && p->Sim;
}

// An unexpected choice answers as the box closed without one.
size_t TPrompterRoteiro::Escolher(const std::string& Texto, const std::vector<std::string>& Botoes) {
    const TPasso* p = Proximo(DescricaoEscolha(Texto, Botoes));
    return p ? p->Escolha : Botoes.size() - 1;
}

// An unexpected question answers as the box cancelled.
std::optional<std::vector<size_t>> TPrompterRoteiro::Marcar(const std::string& Texto,
                                                            const std::vector<std::string>& Opcoes) {
    std::string d = "marcacao: " + Texto;
    for (const std::string& o : Opcoes) d += " | " + o;
    const TPasso* p = Proximo(d);
    return p ? p->Marcadas : std::nullopt;
}

std::optional<std::string> TPrompterRoteiro::PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                                            const std::string& Inicial) {
    const TPasso* p = Proximo("pergunta: " + Titulo + " | " + Rotulo + " | " + Inicial);
    return p ? p->Resposta : std::nullopt;
}

std::optional<std::string> TPrompterRoteiro::AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                                          const std::string& Filtro,
                                                          const std::string& ExtensaoPadrao) {
    const TPasso* p = Proximo("arquivo: " + Titulo + " | " + Pasta + " | " + Filtro + " | " + ExtensaoPadrao);
    return p ? p->Resposta : std::nullopt;
}
