#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dados/BancosDoPrograma.h"
#include "app/dados/ConfiguracaoBanco.h"
#include "app/dados/EsquemaBanco.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

// The program's data module: both database connections and every dataset and data source of the program, each
// under its name, made from the definition rows below. It has no behaviour of its own: creating it connects and
// opens nothing; the windows open, filter, edit and post its datasets, and the main window's creation and the
// company switch open those their marks name. Everything it owns lives until it is destroyed; datasets refer to
// the connections and to their masters by raw pointers into this object.

enum class TTipoDataSet { Tabela, Consulta };

enum TOpcaoDataSet : unsigned {
    odSomenteLeitura = 1,
    odCacheAtualizacoes = 2,
    odTodasColunas = 4,                    // rows are written back by every column (LIMIT 1), not by key
    odFiltrado = 8,                        // filtering on from the start
    odMantidoNoPostDoMestre = 16,          // a detail not read again by a post that keeps its master's value
    odInclusaoMantidaNoPostDoMestre = 32,  // a row begun in the detail left unposted by such a post
};

enum TAbertoPor : unsigned { apCriacao = 1, apTroca = 2 };

// One dataset of the data module.
struct TDefinicaoDataSet {
    const char* Nome;
    TTipoDataSet Tipo;
    TBancoEsquema Banco;                 // the connection: a company's database or the companies database
    const char* TabelaOuSql;             // the table of a table dataset, the SQL of a query
    const char* TabelaCampos = nullptr;  // the schema table whose columns are the declared fields (a table: itself)
    const char* Campos = nullptr;        // only these columns (";"), or all of them when null
    const char* Mestre = nullptr;        // the master dataset of a detail
    const char* CampoDetalhe = nullptr;  // this dataset's link column
    const char* CampoMestre = nullptr;   // the master's column it equals
    bool (*Filtro)(const TRegistro&) = nullptr;
    const char* Ordem = nullptr;  // "column" or "column DESC"
    unsigned Opcoes = 0;
    const char* FonteDados = nullptr;  // its data source, or null
    unsigned AbertoPor = 0;
};

const std::vector<TDefinicaoDataSet>& DefinicoesDataSets();

// The filter rows of the data module.
bool FiltroDuplicatasEmAberto(const TRegistro& R);  // QUITADO 'A PAGAR' or 'A RECEBER'
bool FiltroDuplicatasQuitadas(const TRegistro& R);  // QUITADO 'PAGA', 'RECEBIDA' or 'CANCELADA'
bool FiltroFicha(const TRegistro& R);               // ficha 'S'

class Tfrmmodule {
public:
    Tfrmmodule();
    ~Tfrmmodule();
    Tfrmmodule(const Tfrmmodule&) = delete;
    Tfrmmodule& operator=(const Tfrmmodule&) = delete;

    TConexaoBanco zconection_talvi;     // the company's database
    TConexaoBanco zconection_talviemp;  // the companies database "talviemp"
    // The database where the server's administrator keeps the register of the companies' databases and the routine
    // that makes one for the program's account (RotinaCriarBanco.h).
    std::string bancoControle = NomeBancoControle;

    // Points both connections at the configured server; both must be closed.
    void ConfigurarConexoes(const TConfiguracaoBanco& Config);
    TConexaoBanco& Conexao(TBancoEsquema Banco);
    // Closes every dataset of the module on that connection (their rows are dropped, unposted edits lost), then
    // the connection itself, so that the next opens read the database it is pointed at next.
    void FecharConexao(TBancoEsquema Banco);

    // By name, without regard to case; an unknown name raises EBancoDados naming it.
    TDataSet& DataSet(std::string_view Nome);
    TTable& Table(std::string_view Nome);
    TQuery& Query(std::string_view Nome);
    TDataSource& DataSource(std::string_view Nome);
    const TDefinicaoDataSet& Definicao(std::string_view Nome) const;
    // A dataset of the caller's own, made as the named one is (its table or statement, fields, filter, order and
    // options) on the same connection, but linked to no master and shown by no control: for work on the server's rows
    // that must not move the rows the windows show. It must not outlive the module.
    std::unique_ptr<TDataSet> NovaCopia(std::string_view Nome);

    // The datasets the main window's creation, or the company switch, opens, in the data module's order.
    std::vector<std::string> DataSetsAbertosPor(TAbertoPor Momento) const;
    // What the company switch opens again on the new company's database: every dataset open on the company's
    // connection now and those the switch always opens, masters before their details, else in the module's order.
    std::vector<std::string> DataSetsDaTroca() const;

    // Runs a schema statement by name on its connection inside a guard; returns whether it ran.
    bool ExecutarInstrucao(std::string_view Nome, std::string* Erro = nullptr);
    // A schema statement by name on its connection, only where the database differs from what it makes
    // (AjustarInstrucao, InstrucoesEsquema.h): what the clerk is told of a change left for the next start, or of the
    // catalogue that could not be read; nothing when none was left.
    std::optional<std::string> AjustarInstrucao(std::string_view Nome);

private:
    std::vector<std::unique_ptr<TDataSet>> dataSets_;
    std::vector<TDataSource> fontes_;
};
