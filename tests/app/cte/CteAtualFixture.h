#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QVariant>

#include "BancoTeste.h"
#include "RelogioFixo.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

// A main window on a company of the test server, as the CT-e editor leaves it: fresh installation and program
// folders, the companies database with the company "ALFA BETA" (Belo Horizonte, MG) current in tblempresa, the
// company's own database made from the schema (connected at READ COMMITTED, as the program connects) with tblnota,
// tblitensnota and the spreadsheet datasets open, a scripted prompter, fake timers and the clock fixed at 09/03/2023
// 10:20:30.
class JanelaCteAtual : public ::testing::Test {
protected:
    using TColunas = std::vector<std::pair<std::string, QVariant>>;

    JanelaCteAtual();
    ~JanelaCteAtual() override;

    Tfrmnota& J() { return *janela_; }
    TDataSet& DS(const char* Nome) { return modulo_.DataSet(Nome); }

    // Inserts a row into a table of the company's database.
    void Inserir(const std::string& Tabela, const TColunas& Colunas);
    // A CT-e record (Saida "X" and the columns given) and its invoice lines; tblnota is read again and left on it,
    // tblitensnota on its first line.
    void NovoCte(const TColunas& Colunas, const std::vector<TColunas>& Itens);
    // Rows of a query on the company's database, every value as text.
    std::vector<std::vector<std::string>> Consultar(const std::string& Sql);

    TAplicacaoJanelas aplicacao_;
    RelogioFixo relogio_;
    TEstacaoTeste estacao_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    TBancoTemporario empresas_{"_e"};
    TBancoTemporario banco_{"_c"};
    Tfrmmodule modulo_;
    std::unique_ptr<Tfrmnota> janela_;
};
