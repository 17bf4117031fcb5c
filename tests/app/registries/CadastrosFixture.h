#pragma once

#include <functional>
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

// A delete of a registry window, as ExcluirAposFalhaDoEnlace runs it.
struct TExclusaoCadastro {
    std::function<void()> Preparar;  // the fixture's rows put back, the window on the record to delete
    std::function<QWidget*()> Botao;
    std::string Confirmacao;
    std::function<std::string()> Mostrado;  // what the window shows of the record
    std::string Alvo;
    std::string Guardados;      // a query that reads the records stored as one text
    std::string Antes, Depois;  // its value before and once the record is deleted
    std::string Recusa;         // the start of the refusal naming the record
};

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

    // The delete's COMMIT lost as CommitsIncertos loses it (the company's connection through the relay): the window
    // keeps showing the record; once the server answers, the clerk's next delete is refused naming it when the first
    // was stored, and deletes it when not. Either way only it goes.
    void ExcluirAposFalhaDoEnlace(const TExclusaoCadastro& Exclusao);

    // A click on the grid's line (moving the dataset there first), or a double click.
    static void Clicar(QTableView* Grade, int Linha);
    static void DuploClique(QTableView* Grade, int Linha);

    TAplicacaoJanelas aplicacao_;
    TBancoTemporario empresa_, empresas_;
    Tfrmmodule modulo_;
    TPrompterRoteiro prompter_;
    cte::TROZuCTe cte_;
};
