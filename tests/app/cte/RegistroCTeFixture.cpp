/*
 * Sets up two temporary databases and a main window working on them, and gives tests the means to
 * write rows, read them back and move the window between records. The rows travel on the
 * connections of banco_ and empresas_, while the window reads through those of its data module, so
 * a row inserted here reaches the window only once its dataset is read again, which IrPara does.
 * Schemas and the company row come first, then the module's connections, then the window; the
 * teardown goes the other way.
 */
#include "RegistroCTeFixture.h"

#include <QDate>
#include <QProgressBar>

#include "app/base/ArquivosEstacao.h"
#include "app/dados/CriacaoBanco.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace {

// Colunas over Padroes: a column named in both takes the value of Colunas.
TColunas Sobre(TColunas Padroes, const TColunas& Colunas) {
    // The defaults keep their order and a name they lack is appended. Over {"Uf", "MG"},
    // {"ALIQICMS", "12"}, a test's {"Uf", "SP"} gives "SP" and "12" with Uf still named once, as
    // an INSERT naming a column twice would be refused.
    for (const auto& [nome, valor] : Colunas) {
        bool trocada = false;
        for (auto& [n, v] : Padroes)
            if (n == nome) {
                v = valor;
                trocada = true;
            }
        if (!trocada) Padroes.emplace_back(nome, valor);
    }
    return Padroes;
}

}  // namespace

RegistroCTe::RegistroCTe() : relogio_(EncodeDateTime(2030, 10, 1, 14, 5, 9)), empresas_("_m"), banco_("_e") {
    // Preparar connects to both databases by name and looks for the company "EMPRESA", so the
    // schemas and this row have to exist before it runs.
    CriarBancoDoEsquema(empresas_.Conexao(), TBancoEsquema::Empresas, empresas_.Nome());
    CriarBancoDoEsquema(banco_.Conexao(), TBancoEsquema::Empresa, banco_.Nome());
    empresas_.Conexao().Executar(
        "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Estado`, `Permitir`, `Contabilidade`, `TipoCadastro`, "
        "`numeroserie`) VALUES (?, 'EMPRESA', 'MG', 'SIM', 'X', 'SN', '1004')",
        {QString(CnpjEmpresa)});
    Preparar(modulo_, janela_);
}

void RegistroCTe::Conectar(Tfrmmodule& Modulo, bool LeituraConfirmada) {
    // Both parameter sets point at the same test server and differ in the database name;
    // LeituraConfirmada is set on the company's alone. No window or fixture dataset is touched
    // here.
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = banco_.Nome();
    config.Empresa.LeituraConfirmada = LeituraConfirmada;
    config.Empresas.Banco = empresas_.Nome();
    Modulo.ConfigurarConexoes(config);
    Modulo.zconection_talviemp.Conectar();
    Modulo.zconection_talvi.Conectar();
}

void RegistroCTe::Preparar(Tfrmmodule& Modulo, std::unique_ptr<Tfrmnota>& Janela) {
    Conectar(Modulo);
    // The window is built on a module that is already connected, and shown only after the company
    // is located and the datasets are open.
    Janela = std::make_unique<Tfrmnota>(Modulo);
    Janela->usuario = "u";
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    empresa.Open();
    EXPECT_TRUE(empresa.Locate("Nome", {QVariant("EMPRESA")}));
    for (const char* nome : {"tbllancamento", "tblduplicli", "qtransp"}) Modulo.DataSet(nome).Open();
    Janela->show();
}

// The sessions leave the databases before they are dropped.
RegistroCTe::~RegistroCTe() {
    // The window works on the module's datasets, so it goes before the connections close. The
    // temporary databases are members and outlive this body.
    janela_.reset();
    modulo_.FecharConexao(TBancoEsquema::Empresa);
    modulo_.FecharConexao(TBancoEsquema::Empresas);
}

// A station holds sessions on the fixture's databases, so it has to be gone before the fixture is.
// A pointer local to the test body meets this, since gtest destroys the fixture after the body
// returns.
TEstacaoCTe::~TEstacaoCTe() {
    Janela.reset();
    Modulo.FecharConexao(TBancoEsquema::Empresa);
    Modulo.FecharConexao(TBancoEsquema::Empresas);
}

std::unique_ptr<TEstacaoCTe> RegistroCTe::OutraEstacao(const std::string& Numero) {
    auto estacao = std::make_unique<TEstacaoCTe>();
    Preparar(estacao->Modulo, estacao->Janela);
    TDataSet& nota = estacao->Modulo.DataSet("tblnota");
    nota.Open();
    // A fatal assertion needs a void function, so an unknown number is reported here and the
    // station is still returned.
    EXPECT_TRUE(nota.Locate("NotaFiscal", {QString::fromStdString(Numero)})) << Numero;
    return estacao;
}

void RegistroCTe::Inserir(const std::string& Tabela, const TColunas& Colunas) {
    std::string nomes, marcas;
    std::vector<QVariant> valores;
    // Two columns a and b give "(a, b) VALUES (?, ?)", with valores in the same order as the
    // marks. Names go through Identificador because one such as "Cnpj/Cpf" is no plain SQL name.
    for (const auto& [nome, valor] : Colunas) {
        nomes += (nomes.empty() ? "" : ", ") + Identificador(nome);
        marcas += marcas.empty() ? "?" : ", ?";
        valores.push_back(valor);
    }
    banco_.Conexao().Executar("INSERT INTO " + Identificador(Tabela) + " (" + nomes + ") VALUES (" + marcas + ")",
                              valores);
}

void RegistroCTe::NovoRegistro(const std::string& Numero, const TColunas& Colunas,
                               const std::vector<TColunas>& Linhas) {
    const QString numero = QString::fromStdString(Numero);
    Inserir("notassai", Sobre({{"NotaFiscal", numero},
                               {"Saida", "X"},
                               {"DataEmissao", QDate(2030, 9, 30)},
                               {"RazaoSocial", QString::fromUtf8("Ação Cliente Ltda")},
                               {"Cnpj/Cpf", "11222333000181"},
                               {"InscEstadual", "0623079040081"},
                               {"Recebedor", "cliente@acao.test"},
                               {"Codcidade", "3106200"},
                               {"Municipio", "Belo Horizonte"},
                               {"Uf", "MG"},
                               {"Codest", "31"},
                               {"ALIQICMS", "12"},
                               {"CondicaoPag", "A VISTA"}},
                              Colunas));
    // The count starts again with each record, so the lines of two records get the same default
    // keys; a test that needs them distinct passes its own "Cor".
    int n = 0;
    for (const TColunas& linha : Linhas) {
        // The prefix has 29 digits and the count is padded to 15, which makes the 44 of an NF-e
        // key: the first line ends in 001, the second in 002.
        const QString chave = QString("31300912345678000195570010000%1").arg(++n, 15, 10, QChar('0'));
        Inserir("itensnota", Sobre({{"NumNota", numero},
                                    {"Cor", chave},
                                    {"Qte", 1.0},
                                    {"QteComprada", "1,5"},
                                    {"QteVendida", "1"},
                                    {"ValorUnit", 0.004},
                                    {"ValorTotal", 100.0},
                                    {"mdfeenviado", "1"},
                                    {"incluidomdfe", "1"}},
                                   linha));
    }
    IrPara(Numero);
}

void RegistroCTe::IrPara(const std::string& Numero) {
    // The rows were written on another connection, so Locate would miss a new record without this.
    // A failed ASSERT leaves only this function: the calling test goes on unless it checks for the
    // failure.
    Nota().Refresh();
    ASSERT_TRUE(Nota().Locate("NotaFiscal", {QString::fromStdString(Numero)})) << Numero;
}

std::vector<std::vector<QVariant>> RegistroCTe::Consultar(const std::string& Sql,
                                                          const std::vector<QVariant>& Valores) {
    return banco_.Conexao().Consultar(Sql, Valores);
}

void RegistroCTe::Executar(const std::string& Sql) { banco_.Conexao().Executar(Sql); }

QVariant RegistroCTe::ColunaNota(const std::string& Numero, const std::string& Coluna) {
    const auto linhas = Consultar("SELECT " + Identificador(Coluna) + " FROM `notassai` WHERE `NotaFiscal` = ?",
                                  {QString::fromStdString(Numero)});
    EXPECT_EQ(linhas.size(), 1u) << Numero;
    // With no row the test has already failed above; the null value merely avoids indexing an
    // empty result. Without that failure, null means the column holds NULL.
    return linhas.empty() ? QVariant() : linhas[0][0];
}

std::string RegistroCTe::BytesNota(const std::string& Numero, const std::string& Coluna) {
    // The cast makes the server hand the column over as bytes instead of text to be converted.
    const auto linhas =
        Consultar("SELECT CAST(" + Identificador(Coluna) + " AS BINARY) FROM `notassai` WHERE `NotaFiscal` = ?",
                  {QString::fromStdString(Numero)});
    EXPECT_EQ(linhas.size(), 1u) << Numero;
    return linhas.empty() ? "" : linhas[0][0].toByteArray().toStdString();
}

std::string RegistroCTe::Conteudo(const std::string& Tabela) {
    std::string texto;
    for (const auto& linha : Consultar("SELECT * FROM " + Identificador(Tabela) + " ORDER BY 1")) {
        // A row of 7, NULL and "MG" becomes "7|NULL|MG|". A stored text "NULL" would look the same
        // as a null.
        for (const QVariant& v : linha) texto += (v.isNull() ? std::string("NULL") : v.toString().toStdString()) + "|";
        texto += "\n";
    }
    return texto;
}

std::vector<std::string> RegistroCTe::LinhasLog() {
    const std::string arquivo = estacao_.Programa() + "/Numnf.log";
    if (!ArquivoExiste(arquivo)) return {};
    TStringList lista;
    lista.SetText(LerArquivoTexto(arquivo));
    return lista.Linhas();
}

void RegistroCTe::GravarNota(const std::string& Chave, const std::string& Valor) {
    TIniEstacao(TArquivoEstacao::Nota).Gravar(Chave, Valor);
}

void RegistroCTe::GravarTipo(const std::string& Chave, const std::string& Valor) {
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(Chave, Valor);
}

void RegistroCTe::EmpresaSimplesComTransportadora() {
    GravarNota(chave::TIPONOTA, "SIMPLES");
    GravarNota(chave::DADOSSIMPLES, "Simples Nacional");
    // The columns hold something other than their names suggest: Usuario the plate, Ultacesso its
    // state and Contato the RNTRC text.
    Inserir("transp", {{"CNPJ", CnpjEmpresa},
                       {"Nome", "Transportes Ação"},
                       {"Usuario", "ABC1D23"},
                       {"Ultacesso", "MG"},
                       {"Contato", "ANTT 123"}});
}

const std::vector<int>& RegistroCTe::PassosGauge() {
    auto* gauge = J().findChild<QProgressBar*>("Gauge1");
    if (!gauge) {
        gauge = new QProgressBar(&J());
        gauge->setObjectName("Gauge1");
    }
    // The caller keeps a reference to this list, which goes on filling as the gauge moves.
    // valueChanged fires only on a change, so setting the same value again adds no step.
    passosGauge_.clear();
    QObject::connect(gauge, &QProgressBar::valueChanged, [this](int v) { passosGauge_.push_back(v); });
    return passosGauge_;
}
