#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Prompter.h"

// The dialogs of the benchmark's roads, answered as the clerk answers them. A message is read and closed, whatever it
// says; a question, an input box, a file dialog or a choice is answered from the answers the road gave beforehand, in
// order, each checked by the beginning of its text (its label, for an input box; its title, for a file dialog). An
// error box, a dialog with no answer given or of another text, and an answer never asked for are the road's failures.
// It installs itself with DefinirPrompter while it lives; with TALVI_BENCH_DIALOGOS set, every dialog is printed to
// the standard error as it is shown.
class TPrompterBancada : public TPrompter {
public:
    TPrompterBancada();
    ~TPrompterBancada() override;
    TPrompterBancada(const TPrompterBancada&) = delete;
    TPrompterBancada& operator=(const TPrompterBancada&) = delete;

    void Confirmacao(std::string Inicio, bool Resposta);
    void Pergunta(std::string Rotulo, std::string Resposta);
    void Arquivo(std::string Titulo, std::optional<std::string> Resposta);
    void Escolha(std::string Inicio, size_t Botao);

    // The failures since the last call, one a line (empty: none), with the answers left unasked; the answers and
    // the dialogs shown are dropped.
    std::string Falhas();
    // The dialogs shown since the last Falhas, one a line.
    const std::string& Mostrados() const { return mostrados_; }

    void Mensagem(const std::string& Texto) override;
    bool Confirmar(const std::string& Texto) override;
    std::optional<std::string> PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                              const std::string& Inicial) override;
    std::optional<std::string> AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                            const std::string& Filtro, const std::string& ExtensaoPadrao) override;
    void Erro(const std::string& Texto) override;
    void Bipe() override {}
    size_t Escolher(const std::string& Texto, const std::vector<std::string>& Botoes) override;

private:
    enum class TTipo { Confirmacao, Pergunta, Arquivo, Escolha };
    struct TResposta {
        TTipo Tipo;
        std::string Inicio;
        std::optional<std::string> Texto;
        bool Sim = false;
        size_t Botao = 0;
    };
    // The answer given for a dialog of Tipo whose text is Texto; none, and a failure, when the next one is not for it.
    std::optional<TResposta> Proxima(TTipo Tipo, const std::string& Texto);
    void Mostrado(const std::string& Texto);

    std::deque<TResposta> respostas_;
    std::string falhas_, mostrados_;
    bool imprimir_;
};
