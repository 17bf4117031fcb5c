#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Prompter.h"

// A prompter for the window tests: every dialog (and beep) must be expected, in order, with its exact text; the answers
// come from the script. An unexpected dialog, or a dialog of another kind or text, is a test failure (and answers as a
// cancel); dialogs still expected when the fake is destroyed are a failure too. Every text shown is recorded.
// It installs itself with DefinirPrompter while it lives.
class TPrompterRoteiro : public TPrompter {
public:
    TPrompterRoteiro();
    ~TPrompterRoteiro() override;

    void EsperarMensagem(std::string Texto);
    void EsperarErro(std::string Texto);
    // A message or error whose text begins with Inicio (for a text that carries an authority's reply).
    void EsperarMensagemIniciada(std::string Inicio);
    void EsperarErroIniciado(std::string Inicio);
    void EsperarConfirmacao(std::string Texto, bool Resposta);
    // Resposta nothing: the box is cancelled. The prefilled text is checked too.
    void EsperarPergunta(std::string Titulo, std::string Rotulo, std::string Inicial,
                         std::optional<std::string> Resposta);
    void EsperarArquivo(std::string Titulo, std::optional<std::string> Resposta);
    void EsperarBipe();
    // Botoes are checked with the text; Resposta is the index of the button chosen.
    void EsperarEscolha(std::string Texto, const std::vector<std::string>& Botoes, size_t Resposta);
    // Opcoes are checked with the text; Resposta: the indexes ticked, nothing when the box is cancelled.
    void EsperarMarcacao(std::string Texto, const std::vector<std::string>& Opcoes,
                         std::optional<std::vector<size_t>> Resposta);
    // The dialog expected last runs Acao when it is shown, before it is answered: what another station does while
    // the clerk reads or answers it.
    void AoMostrar(std::function<void()> Acao);

    // "mensagem: text", "erro: text", "confirmacao: text", "pergunta: title | label | prefilled",
    // "arquivo: title | folder | filter | extension", "escolha: text | button | button...", "marcacao: text |
    // option | option..." and "bipe", in the order shown.
    std::vector<std::string> Registro;

    void Mensagem(const std::string& Texto) override;
    bool Confirmar(const std::string& Texto) override;
    std::optional<std::string> PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                              const std::string& Inicial) override;
    std::optional<std::string> AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                            const std::string& Filtro, const std::string& ExtensaoPadrao) override;
    void Erro(const std::string& Texto) override;
    void Bipe() override;
    size_t Escolher(const std::string& Texto, const std::vector<std::string>& Botoes) override;
    std::optional<std::vector<size_t>> Marcar(const std::string& Texto,
                                              const std::vector<std::string>& Opcoes) override;

private:
    struct TPasso {
        std::string Descricao;  // as the record line it must match
        std::optional<std::string> Resposta;
        bool Sim = false;
        bool Prefixo = false;                         // Descricao need only begin the record line
        size_t Escolha = 0;                           // the button a choice answers
        std::optional<std::vector<size_t>> Marcadas;  // the options a tick box question answers
        std::function<void()> Acao;
    };
    const TPasso* Proximo(const std::string& Descricao);

    std::deque<TPasso> passos_;
    TPasso atual_;
};
