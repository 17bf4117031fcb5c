#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"

class QTableView;
class QWidget;

// The registries' windows over a data module logged in to fresh databases made from the schema, with a few
// clients, cities, contacts and carriers, and scripted dialogs.
class CadastrosTeste : public ::testing::Test {
protected:
    CadastrosTeste();

    TConexaoBanco& Banco() { return empresa_.Conexao(); }
    TDataSet& DataSet(const char* Nome) { return modulo_.DataSet(Nome); }
    // The values of one column of a dataset, from its first row.
    static std::vector<std::string> Coluna(TDataSet& Ds, const char* Campo);
    // Logs a data module in to the fixture's databases, as the fixture's own (another workstation's).
    void Conectar(Tfrmmodule& Modulo);
    // A second connection's reading of one value.
    std::string ValorNoBanco(const std::string& Sql);

    // A click on the grid's line (moving the dataset there first), or a double click.
    static void Clicar(QTableView* Grade, int Linha);
    static void DuploClique(QTableView* Grade, int Linha);

    TAplicacaoJanelas aplicacao_;
    TBancoTemporario empresa_, empresas_;
    Tfrmmodule modulo_;
    TPrompterRoteiro prompter_;
    cte::TROZuCTe cte_;
};
