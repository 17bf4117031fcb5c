#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

// A settings control by object name, as text: a list or radio group its position, an edit its text, a check
// box "1"/"0", a spin box its value. Setting takes the same forms. An unknown name fails the test.
std::string ValorControle(Tfrmnota& Janela, const std::string& Nome);
void DefinirControle(Tfrmnota& Janela, const std::string& Nome, const std::string& Valor);

// The store's certificate chooser while it lives: it answers Resposta and keeps how often it was asked and how
// many certificates it was shown the last time.
class TSeletorFalso {
public:
    explicit TSeletorFalso(std::string Resposta);
    ~TSeletorFalso();
    TSeletorFalso(const TSeletorFalso&) = delete;
    TSeletorFalso& operator=(const TSeletorFalso&) = delete;

    int chamadas = 0;
    int mostrados = -1;

private:
    std::string resposta_;
};

// A main window on fresh installation and program folders, with its settings lists filled as its creation fills
// them, a scripted prompter and fake timers. Without a company row open the settings read and write no company
// columns.
class JanelaConfiguracao : public ::testing::Test {
protected:
    JanelaConfiguracao();
    ~JanelaConfiguracao() override;

    // A new window in place of the current one (the same folders and company), lists filled.
    Tfrmnota& NovaJanela();
    Tfrmnota& J() { return *janela_; }

    TAplicacaoJanelas aplicacao_;
    TEstacaoTeste estacao_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    Tfrmmodule modulo_;
    std::unique_ptr<Tfrmnota> janela_;
};

// The same with the companies database on the test server and tblempresa open on the company "EMPRESA" (state
// "MG", e-mail "fiscal@empresa.test", serial number "1004", no library columns).
class JanelaConfiguracaoEmpresa : public JanelaConfiguracao {
protected:
    JanelaConfiguracaoEmpresa();
    ~JanelaConfiguracaoEmpresa() override;

    TDataSet& Empresa() { return modulo_.DataSet("tblempresa"); }
    // Stores a column of the company row (an empty text stores NULL) and reads the row again.
    void DefinirEmpresa(const std::string& Campo, const std::string& Valor);
    // A column as stored in the database.
    std::string ColunaGravada(const std::string& Campo);

    TBancoTemporario empresas_;
};
