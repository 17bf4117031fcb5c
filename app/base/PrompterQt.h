#pragma once

#include "app/base/Prompter.h"

// The prompter on Qt's dialogs, owned by the active window (or none), with Portuguese button texts whatever
// translations are installed. Needs the QApplication.
class TPrompterQt : public TPrompter {
public:
    void Mensagem(const std::string& Texto) override;
    bool Confirmar(const std::string& Texto) override;
    std::optional<std::string> PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                              const std::string& Inicial) override;
    std::optional<std::string> PerguntarSenha(const std::string& Titulo, const std::string& Rotulo) override;
    std::optional<std::string> AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                            const std::string& Filtro, const std::string& ExtensaoPadrao) override;
    void Erro(const std::string& Texto) override;
    size_t Escolher(const std::string& Texto, const std::vector<std::string>& Botoes) override;
    std::optional<std::vector<size_t>> Marcar(const std::string& Texto,
                                              const std::vector<std::string>& Opcoes) override;
    void Bipe() override;
};

// Hooks the fiscal components to the windows: their messages go to Prompter().Mensagem, the store's certificate
// choice is the dialog of EscolherCertificadoQt, reports print and preview through the Qt print service, and
// every task queued for the main thread wakes the Qt event loop, which then runs the queue. Call once after the
// QApplication exists, from the main thread; DesligarComponentesDaJanela undoes it.
void LigarComponentesAJanela();
void DesligarComponentesDaJanela();

// Delphi-style filter "description|pattern|..." as Qt's "description (pattern);;..." ("XML|*.xml" gives
// "XML (*.xml)"); several patterns of one entry are separated by ";" in both.
std::string FiltroQt(const std::string& Filtro);
