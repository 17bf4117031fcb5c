#include "platform/db/ConexaoBanco.h"

#include <atomic>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr size_t InicioNaMensagem = 120;  // characters of a failed statement quoted in its message

QString NovoNomeQt() {
    static std::atomic<unsigned long> contador{0};
    return QStringLiteral("talvi-%1").arg(++contador);
}

std::string TextoDoErro(const QSqlError& Erro) {
    const QString banco = Erro.databaseText();
    return (banco.isEmpty() ? Erro.text() : banco).toStdString();
}

[[noreturn]] void FalharNoSql(const QSqlError& Erro, const std::string& Sql) {
    const std::string texto = TextoDoErro(Erro);
    const std::string inicio = Sql.size() <= InicioNaMensagem ? Sql : Sql.substr(0, InicioNaMensagem) + "...";
    throw EBancoDados(texto + " [" + inicio + "]", texto);
}

QSqlQuery Preparar(const QSqlDatabase& Banco, const std::string& Sql, const std::vector<QVariant>& Valores) {
    QSqlQuery consulta(Banco);
    consulta.setForwardOnly(true);
    if (Valores.empty()) {
        // Without values the text goes as it is: the server's prepared-statement protocol refuses some statements.
        if (!consulta.exec(QString::fromStdString(Sql))) FalharNoSql(consulta.lastError(), Sql);
        return consulta;
    }
    if (!consulta.prepare(QString::fromStdString(Sql))) FalharNoSql(consulta.lastError(), Sql);
    for (const auto& v : Valores) consulta.addBindValue(v);
    if (!consulta.exec()) FalharNoSql(consulta.lastError(), Sql);
    return consulta;
}

}  // namespace

std::string TParametrosConexao::Servidor() const {
    if (!Socket.empty()) return Socket;
    return Host + ":" + std::to_string(Porta);
}

TConexaoBanco::TConexaoBanco(TParametrosConexao Parametros)
    : parametros_(std::move(Parametros)), nomeQt_(NovoNomeQt()) {
    const bool valido = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nomeQt_).isValid();
    if (!valido) {
        QSqlDatabase::removeDatabase(nomeQt_);
        throw EBancoDados("O driver MySQL do Qt (QMYSQL) não está disponível");
    }
}

TConexaoBanco::~TConexaoBanco() {
    {
        QSqlDatabase banco = QSqlDatabase::database(nomeQt_, false);
        banco.close();
    }
    QSqlDatabase::removeDatabase(nomeQt_);
}

void TConexaoBanco::Conectar() {
    QSqlDatabase banco = QSqlDatabase::database(nomeQt_, false);
    if (banco.isOpen()) return;
    QString opcoes = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10");
    if (!parametros_.Socket.empty()) {
        opcoes += QStringLiteral(";UNIX_SOCKET=") + QString::fromStdString(parametros_.Socket);
        banco.setHostName(QStringLiteral("localhost"));
    } else {
        banco.setHostName(QString::fromStdString(parametros_.Host));
        if (parametros_.Porta > 0) banco.setPort(parametros_.Porta);
    }
    banco.setConnectOptions(opcoes);
    banco.setDatabaseName(QString::fromStdString(parametros_.Banco));
    banco.setUserName(QString::fromStdString(parametros_.Usuario));
    banco.setPassword(QString::fromStdString(parametros_.Senha));
    if (!banco.open())
        throw EBancoDados("Não foi possível conectar ao servidor de banco de dados " + parametros_.Servidor() +
                          " como \"" + parametros_.Usuario + "\": " + TextoDoErro(banco.lastError()));
}

void TConexaoBanco::Desconectar() {
    QSqlDatabase banco = QSqlDatabase::database(nomeQt_, false);
    banco.close();
}

bool TConexaoBanco::Conectado() const { return QSqlDatabase::database(nomeQt_, false).isOpen(); }

QSqlDatabase TConexaoBanco::Banco() const { return QSqlDatabase::database(nomeQt_, false); }

void TConexaoBanco::Executar(const std::string& Sql, const std::vector<QVariant>& Valores) {
    Preparar(Banco(), Sql, Valores);
}

std::vector<std::vector<QVariant>> TConexaoBanco::Consultar(const std::string& Sql,
                                                            const std::vector<QVariant>& Valores) {
    QSqlQuery consulta = Preparar(Banco(), Sql, Valores);
    std::vector<std::vector<QVariant>> linhas;
    const int colunas = consulta.record().count();
    while (consulta.next()) {
        auto& linha = linhas.emplace_back();
        linha.reserve(colunas);
        for (int i = 0; i < colunas; ++i) linha.push_back(consulta.value(i));
    }
    return linhas;
}

bool TConexaoBanco::ExecutarProtegido(const std::string& Sql, std::string* Erro) noexcept {
    try {
        Executar(Sql);
        return true;
    } catch (const std::exception& e) {
        if (Erro) *Erro = e.what();
        return false;
    }
}
