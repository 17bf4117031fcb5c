#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QVariant>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "RelogioFixo.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

// Columns of a row as name and value; a null QVariant stores NULL.
using TColunas = std::vector<std::pair<std::string, QVariant>>;

// A main window shown on a company database and the companies database of the test server, as the program leaves
// them after its creation: tblempresa on the company "EMPRESA" (CNPJ 12345678000195, state "MG"), the record,
// line, finance and carrier datasets open; user "u", the clock fixed at 01/10/2030 14:05:09, a scripted prompter,
// fresh installation and program folders. Rows are written and read back on the test's own connection.
// Another workstation on the same databases: its own data module, with its own connections, and its own main
// window, set up and shown as the fixture's.
struct TEstacaoCTe {
    Tfrmmodule Modulo;
    std::unique_ptr<Tfrmnota> Janela;
    ~TEstacaoCTe();
};

class RegistroCTe : public ::testing::Test {
protected:
    static constexpr const char* CnpjEmpresa = "12345678000195";

    RegistroCTe();
    ~RegistroCTe() override;

    Tfrmnota& J() { return *janela_; }
    TDataSet& Nota() { return modulo_.DataSet("tblnota"); }
    TDataSet& Itens() { return modulo_.DataSet("tblitensnota"); }

    // Inserts a row into a table of the company database.
    void Inserir(const std::string& Tabela, const TColunas& Colunas);
    // The CT-e record Numero (outgoing, dated 30/09/2030, recipient "Ação Cliente Ltda" in Belo Horizonte-MG,
    // "A VISTA") with Colunas over those defaults, and its lines: each an NF-e with its key (ending in the line's
    // number, three digits), 1 volume, weights
    // "1,5" and "1", freight 0.004, cargo 100, MDF-e flags "1", with the line's columns over those. Then the
    // window's datasets are read again and tblnota stands on the record.
    void NovoRegistro(const std::string& Numero, const TColunas& Colunas, const std::vector<TColunas>& Linhas);
    // Reads tblnota and its lines again and moves to the record Numero.
    void IrPara(const std::string& Numero);
    // A second workstation, standing on the record Numero.
    std::unique_ptr<TEstacaoCTe> OutraEstacao(const std::string& Numero);
    // Logs a workstation's data module in to the fixture's databases (the company's at READ COMMITTED when
    // LeituraConfirmada, as the program does); may run on another thread, which then owns the module.
    void Conectar(Tfrmmodule& Modulo, bool LeituraConfirmada = false);

    // Runs a query on the test's own connection.
    std::vector<std::vector<QVariant>> Consultar(const std::string& Sql, const std::vector<QVariant>& Valores = {});
    void Executar(const std::string& Sql);
    // A column of the stored record Numero.
    QVariant ColunaNota(const std::string& Numero, const std::string& Coluna);
    // The bytes the server stores in that column ("" for NULL): a byte-order mark at the start of a text, which the
    // driver's text of it drops, kept.
    std::string BytesNota(const std::string& Numero, const std::string& Coluna);
    // Every row of the table in key order, one line each, columns "|"-separated: to compare before and after.
    std::string Conteudo(const std::string& Tabela);
    // The lines of Numnf.log beside the program, without CR LF; empty when there is none.
    std::vector<std::string> LinhasLog();

    // From now on, the values the window's gauge "Gauge1" takes (one is made when the window has none).
    const std::vector<int>& PassosGauge();

    // nota.ini and Tipo.ini keys.
    void GravarNota(const std::string& Chave, const std::string& Valor);
    void GravarTipo(const std::string& Chave, const std::string& Valor);
    // The company taxed as "Simples Nacional", registered as its own carrier (CNPJ, RNTRC, plate and state).
    void EmpresaSimplesComTransportadora();

    TAplicacaoJanelas aplicacao_;
    TEstacaoTeste estacao_;
    RelogioFixo relogio_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    TBancoTemporario empresas_;
    TBancoTemporario banco_;
    Tfrmmodule modulo_;
    std::unique_ptr<Tfrmnota> janela_;
    std::vector<int> passosGauge_;

private:
    void Preparar(Tfrmmodule& Modulo, std::unique_ptr<Tfrmnota>& Janela);
};
