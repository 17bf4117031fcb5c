/*
 * Builds the databases that the registry tests run against and offers them small helpers to read
 * data and act on grids. The constructor creates two temporary databases from the schema, seeds
 * the first through its own connection, then logs the fixture's data module in to both. Tests can
 * pass further modules to the same login, so several stations share one set of rows.
 */
#include "CadastrosFixture.h"

#include <QTableView>

#include "app/dados/CriacaoBanco.h"

namespace {

// Clients: CNPJ, Codigo1, Nome, Telefone (NULL when empty), Endereco, NUM, Bairro, Cidade, Estado, Cliente,
// Fornecedor.
const char* const Clientes[] = {
    "('11.222.333/0001-81', 3, 'ANA', '3133334444', 'RUA A', '12', 'CENTRO', 'BELO HORIZONTE', 'MG', 1, 0)",
    "('22.333.444/0001-81', 7, 'O''BRIEN TRANSPORTES', '1130304040', 'AV B', '5', 'SE', 'SAO PAULO', 'SP', 1, 0)",
    "('33.444.555/0001-81', 1, 'ZULU FORNECEDORA', NULL, 'RUA C', '9', 'JARDIM', 'CAMPINAS', 'SP', 0, 1)",
    "('44.555.666/0001-20', 2, 'BETA INSUMOS', '2122223333', 'RUA D', '1', 'CENTRO', 'RIO DE JANEIRO', 'RJ', 0, 1)",
};

}  // namespace

CadastrosTeste::CadastrosTeste() : empresa_("_e"), empresas_("_m") {
    CriarBancoDoEsquema(empresa_.Conexao(), TBancoEsquema::Empresa, empresa_.Nome());
    CriarBancoDoEsquema(empresas_.Conexao(), TBancoEsquema::Empresas, empresas_.Nome());
    // Each tuple must follow this column order. The codes 3, 7, 1, 2 are deliberately unsorted:
    // tests expect the next client to get 8, and count four rows.
    for (const char* c : Clientes)
        Banco().Executar(std::string("INSERT INTO clientes (CNPJ, Codigo1, Nome, Telefone, Endereco, NUM, Bairro, "
                                     "Cidade, Estado, Cliente, Fornecedor) VALUES ") +
                         c);
    // CAMPINAS, the city of client 1, has no row here.
    Banco().Executar(
        "INSERT INTO ibge (Codest, CODCIDADE, Estado, DESCCIDADE) VALUES ('31', '3106200', 'MG', 'BELO HORIZONTE'), "
        "('35', '3550308', 'SP', 'SAO PAULO'), ('33', '3304557', 'RJ', 'RIO DE JANEIRO')");
    Banco().Executar(
        "INSERT INTO cadvendedor (Numero, Nome, Tel) VALUES (1, 'CARLOS', '31999990000'), "
        "(2, 'DORA', '11988887777')");
    Banco().Executar(
        "INSERT INTO transp (CNPJ, Nome, Cidade, Estado) VALUES ('55.666.777/0001-81', "
        "'RAPIDO NORTE', 'BELEM', 'PA'), ('66.777.888/0001-81', 'SUL CARGAS', 'CURITIBA', 'PR')");
    Banco().Executar(
        "INSERT INTO notassai (NotaFiscal, Codcidade, Municipio, Uf, Codest) VALUES "
        "('100', '3550308', 'SAO PAULO', 'SP', '35')");
    Conectar(modulo_);
}

void CadastrosTeste::Conectar(Tfrmmodule& Modulo) {
    // Both connections start from the same server parameters and differ in database name, which
    // must be set before ConfigurarConexoes.
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = empresa_.Nome();
    config.Empresa.LeituraConfirmada = true;
    config.Empresas.Banco = empresas_.Nome();
    Modulo.ConfigurarConexoes(config);
    Modulo.zconection_talvi.Conectar();
    Modulo.zconection_talviemp.Conectar();
}

// Moves the dataset's cursor and leaves it at the end, so callers needing a row must position
// again.
std::vector<std::string> CadastrosTeste::Coluna(TDataSet& Ds, const char* Campo) {
    std::vector<std::string> valores;
    for (Ds.First(); !Ds.Eof(); Ds.Next()) valores.push_back(Ds.FieldByName(Campo).AsString());
    return valores;
}

std::string CadastrosTeste::ValorNoBanco(const std::string& Sql) {
    const auto linhas = Banco().Consultar(Sql);
    // No row and an empty value both give "".
    return linhas.empty() || linhas[0].empty() ? std::string() : linhas[0][0].toString().toStdString();
}

void CadastrosTeste::Clicar(QTableView* Grade, int Linha) {
    const QModelIndex celula = Grade->model()->index(Linha, 0);
    Grade->setCurrentIndex(celula);
    Q_EMIT Grade->clicked(celula);
}

void CadastrosTeste::DuploClique(QTableView* Grade, int Linha) {
    const QModelIndex celula = Grade->model()->index(Linha, 0);
    Grade->setCurrentIndex(celula);
    // Emits no clicked signal first, unlike a real double click.
    Q_EMIT Grade->doubleClicked(celula);
}
