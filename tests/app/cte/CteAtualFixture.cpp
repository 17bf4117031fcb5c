/*
 * Builds a main window on two temporary databases, one listing companies and one holding the
 * company's own records, and offers helpers to seed and read the latter. Seeding and Consultar use
 * the connection of banco_ while the window works through modulo_, so a dataset has to be
 * refreshed after rows are added behind it, as NovoCte does for tblnota. Both schemas and the
 * company row are in place before modulo_ connects and its datasets open.
 */
#include "CteAtualFixture.h"

#include "app/dados/ConfiguracaoBanco.h"
#include "app/dados/CriacaoBanco.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* DataSetsAbertos[] = {"tblnota", "tblitensnota", "tblaidfplanilhas", "tblplanilhas"};

}  // namespace

JanelaCteAtual::JanelaCteAtual() : relogio_(EncodeDateTime(2023, 3, 9, 10, 20, 30)) {
    CriarBancoDoEsquema(empresas_.Conexao(), TBancoEsquema::Empresas, empresas_.Nome());
    empresas_.Conexao().Executar(
        "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Cidade`, `Estado`, `Permitir`, `Contabilidade`) "
        "VALUES ('12345678000195', 'ALFA BETA', 'Belo Horizonte', 'MG', 'SIM', 'X')");
    CriarBancoDoEsquema(banco_.Conexao(), TBancoEsquema::Empresa, banco_.Nome());
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = banco_.Nome();
    config.Empresa.LeituraConfirmada = true;
    config.Empresas.Banco = empresas_.Nome();
    modulo_.ConfigurarConexoes(config);
    modulo_.zconection_talvi.Conectar();
    modulo_.zconection_talviemp.Conectar();
    DS("tblempresa").Open();
    for (const char* nome : DataSetsAbertos) DS(nome).Open();
    janela_ = std::make_unique<Tfrmnota>(modulo_);
    janela_->bancoEmpresas = empresas_.Nome();
    janela_->usuario = "Ana";
}

// The sessions leave the databases before they are dropped.
JanelaCteAtual::~JanelaCteAtual() {
    janela_.reset();
    modulo_.FecharConexao(TBancoEsquema::Empresa);
    modulo_.FecharConexao(TBancoEsquema::Empresas);
}

// Names, marks and values grow in step: two columns give "?, ?" and two bound values in the same
// order.
void JanelaCteAtual::Inserir(const std::string& Tabela, const TColunas& Colunas) {
    std::string colunas, marcas;
    std::vector<QVariant> valores;
    for (const auto& [coluna, valor] : Colunas) {
        colunas += (colunas.empty() ? "" : ", ") + Identificador(coluna);
        marcas += marcas.empty() ? "?" : ", ?";
        valores.push_back(valor);
    }
    banco_.Conexao().Executar("INSERT INTO " + Identificador(Tabela) + " (" + colunas + ") VALUES (" + marcas + ")",
                              valores);
}

// Colunas must hold NotaFiscal, whose value links the lines through NumNota. It must not hold
// Saida, nor an item NumNota, since a column named twice makes the INSERT fail.
void JanelaCteAtual::NovoCte(const TColunas& Colunas, const std::vector<TColunas>& Itens) {
    TColunas nota = Colunas;
    nota.emplace_back("Saida", "X");
    Inserir("notassai", nota);
    QVariant numero;
    for (const auto& [coluna, valor] : Colunas)
        if (coluna == "NotaFiscal") numero = valor;
    for (TColunas item : Itens) {
        item.emplace_back("NumNota", numero);
        Inserir("itensnota", item);
    }
    DS("tblnota").Refresh();
    // A failure here ends NovoCte only; the calling test runs on.
    ASSERT_TRUE(DS("tblnota").Locate("NotaFiscal", {numero}));
    DS("tblitensnota").First();
}

// NULL becomes an empty string, and a query without rows gives an empty vector.
std::vector<std::vector<std::string>> JanelaCteAtual::Consultar(const std::string& Sql) {
    std::vector<std::vector<std::string>> linhas;
    for (const auto& linha : banco_.Conexao().Consultar(Sql)) {
        linhas.emplace_back();
        for (const QVariant& v : linha) linhas.back().push_back(v.toString().toStdString());
    }
    return linhas;
}
