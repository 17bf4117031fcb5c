/*
 * Answers the program's dialogs from a script, so that a run waits for nobody. The caller queues
 * the answers in the order the dialogs will come, and each dialog that needs one takes the front
 * of the queue through Proxima. Mismatches and error messages gather in falhas_ until Falhas hands
 * them over.
 */
#include "bench/PrompterBancada.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

TPrompterBancada::TPrompterBancada() : imprimir_(std::getenv("TALVI_BENCH_DIALOGOS") != nullptr) {
    DefinirPrompter(this);
}

TPrompterBancada::~TPrompterBancada() { DefinirPrompter(nullptr); }

void TPrompterBancada::Confirmacao(std::string Inicio, bool Resposta) {
    respostas_.push_back({TTipo::Confirmacao, std::move(Inicio), {}, Resposta});
}

void TPrompterBancada::Pergunta(std::string Rotulo, std::string Resposta) {
    respostas_.push_back({TTipo::Pergunta, std::move(Rotulo), std::move(Resposta)});
}

void TPrompterBancada::Arquivo(std::string Titulo, std::optional<std::string> Resposta) {
    respostas_.push_back({TTipo::Arquivo, std::move(Titulo), std::move(Resposta)});
}

void TPrompterBancada::Escolha(std::string Inicio, size_t Botao) {
    respostas_.push_back({TTipo::Escolha, std::move(Inicio), {}, false, Botao});
}

std::string TPrompterBancada::Falhas() {
    // An answer left in the queue means an expected dialog never came, so it counts as a failure.
    // Everything is then cleared for the next case.
    for (const TResposta& r : respostas_) falhas_ += "resposta não pedida: " + r.Inicio + "\n";
    respostas_.clear();
    mostrados_.clear();
    return std::exchange(falhas_, {});
}

void TPrompterBancada::Mostrado(const std::string& Texto) {
    mostrados_ += Texto + "\n";
    if (imprimir_) std::fprintf(stderr, "[diálogo] %s\n", Texto.c_str());
}

std::optional<TPrompterBancada::TResposta> TPrompterBancada::Proxima(TTipo Tipo, const std::string& Texto) {
    Mostrado(Texto);
    // The kind must match and the dialog's text must begin with Inicio. On a mismatch the answer
    // stays queued for a later dialog.
    if (respostas_.empty() || respostas_.front().Tipo != Tipo || Texto.rfind(respostas_.front().Inicio, 0) != 0) {
        falhas_ += "diálogo inesperado: " + Texto + "\n";
        return std::nullopt;
    }
    TResposta r = std::move(respostas_.front());
    respostas_.pop_front();
    return r;
}

void TPrompterBancada::Mensagem(const std::string& Texto) { Mostrado(Texto); }

bool TPrompterBancada::Confirmar(const std::string& Texto) {
    const auto r = Proxima(TTipo::Confirmacao, Texto);
    return r && r->Sim;
}

std::optional<std::string> TPrompterBancada::PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                                            const std::string& Inicial) {
    // Shown for the record only; the answer is matched against Rotulo.
    Mostrado(Titulo + " | " + Inicial);
    const auto r = Proxima(TTipo::Pergunta, Rotulo);
    return r ? r->Texto : std::nullopt;
}

std::optional<std::string> TPrompterBancada::AbrirArquivo(const std::string& Titulo, const std::string&,
                                                          const std::string&, const std::string&) {
    const auto r = Proxima(TTipo::Arquivo, Titulo);
    return r ? r->Texto : std::nullopt;
}

void TPrompterBancada::Erro(const std::string& Texto) {
    Mostrado("erro: " + Texto);
    falhas_ += "erro: " + Texto + "\n";
}

size_t TPrompterBancada::Escolher(const std::string& Texto, const std::vector<std::string>& Botoes) {
    const auto r = Proxima(TTipo::Escolha, Texto);
    // A missing or out-of-range answer picks the last button, so Botoes must not be empty.
    return r && r->Botao < Botoes.size() ? r->Botao : Botoes.size() - 1;
}
