#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/base/Prompter.h"

class TConexaoBanco;

// The dialogs of a scripted prompter Roteiro, passed on to it, each noted when a transaction of the station's
// connection Estacao was open on the server while it waited for the clerk (asked of the server through another
// connection, Observador). Installed with DefinirPrompter while it lives; Roteiro is installed again after.
class TDialogosEmTransacao : public TPrompter {
public:
    TDialogosEmTransacao(TPrompter& Roteiro, TConexaoBanco& Estacao, TConexaoBanco& Observador);
    ~TDialogosEmTransacao() override;

    void Mensagem(const std::string& Texto) override;
    bool Confirmar(const std::string& Texto) override;
    std::optional<std::string> PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                              const std::string& Inicial) override;
    std::optional<std::string> AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                            const std::string& Filtro, const std::string& Extensao) override;
    void Erro(const std::string& Texto) override;
    void Bipe() override;

    // The texts (the question's label) of the dialogs shown with the transaction open, in order.
    std::vector<std::string> EmTransacao;

private:
    void Anotar(const std::string& Dialogo);

    TPrompter& roteiro_;
    TConexaoBanco& estacao_;
    TConexaoBanco& observador_;
};
