#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The dialogs every window uses: message, yes/no question, input box, password box, open-file dialog and error box, and
// the warning beep. Windows reach them through Prompter(), so that tests replace them with a scripted fake and run
// headless. Each call returns when the user has closed the dialog.
class TPrompter {
public:
    virtual ~TPrompter() = default;

    virtual void Mensagem(const std::string& Texto) = 0;
    // True for "Sim".
    virtual bool Confirmar(const std::string& Texto) = 0;
    // The typed text, or nothing when the box is cancelled. Callers decide what a cancel means: ending the
    // handler, an empty text, or keeping the prefilled value (PerguntarOuManter).
    virtual std::optional<std::string> PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                                      const std::string& Inicial) = 0;
    // A password typed in a box that does not show it, or nothing when the box is cancelled. Scripted fakes
    // answer it as an input box.
    virtual std::optional<std::string> PerguntarSenha(const std::string& Titulo, const std::string& Rotulo) {
        return PerguntarTexto(Titulo, Rotulo, "");
    }
    // The file chosen, or nothing when cancelled. Filtro lists "description|pattern" pairs separated by "|"
    // ("Arquivos XML|*.xml|Todos|*.*"); ExtensaoPadrao (without dot) is added to a name typed without one.
    virtual std::optional<std::string> AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                                    const std::string& Filtro, const std::string& ExtensaoPadrao) = 0;
    virtual void Erro(const std::string& Texto) = 0;
    // A question answered with one of Botoes (at least one): the index of the button chosen. Closing the box
    // without choosing answers the last one, which is to be the answer that changes nothing; a prompter that shows
    // no such box answers so.
    virtual size_t Escolher(const std::string&, const std::vector<std::string>& Botoes) { return Botoes.size() - 1; }
    // A question answered by ticking some of Opcoes (none ticked at first) and "OK": the indexes ticked, in order,
    // or nothing when the box is cancelled, which is to change nothing; a prompter that shows no such box cancels.
    virtual std::optional<std::vector<size_t>> Marcar(const std::string&, const std::vector<std::string>&) {
        return std::nullopt;
    }
    // The short warning sound of a refused key.
    virtual void Bipe() = 0;

    // The input box whose cancel keeps the prefilled value.
    std::string PerguntarOuManter(const std::string& Titulo, const std::string& Rotulo, const std::string& Inicial) {
        return PerguntarTexto(Titulo, Rotulo, Inicial).value_or(Inicial);
    }
};

// The prompter in use: the one set by DefinirPrompter, else the Qt dialogs (PrompterQt.h).
TPrompter& Prompter();
// Not owned; it must outlive its use. Null restores the Qt dialogs.
void DefinirPrompter(TPrompter* Prompter);

// Runs a window's handler: a failure is shown in the error box; an EAbort, a step the user called off, ends it
// without a message; a save refused because its record was deleted elsewhere offers what was typed
// (OferecerDigitado).
void ExecutarMostrandoErro(const std::function<void()>& Passo);
