#include "platform/db/ConexaoBanco.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <utility>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t InicioNaMensagem = 120;  // characters of a failed statement quoted in its message

QString NovoNomeQt() {
    static std::atomic<unsigned long> contador{0};
    return QStringLiteral("talvi-%1").arg(++contador);
}

// The driver reads a prepared statement's error text as Latin-1, while the server writes it in UTF-8: such a text
// (all of it Latin-1, and UTF-8 once taken back to bytes) is read again as UTF-8.
QString TextoDoServidor(const QString& Texto) {
    const bool latin1 = std::all_of(Texto.begin(), Texto.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (!latin1) return Texto;
    const QByteArray bytes = Texto.toLatin1();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString lido = utf8.decode(bytes);
    return utf8.hasError() ? Texto : lido;
}

std::string TextoDoErro(const QSqlError& Erro) {
    const QString banco = Erro.databaseText();
    return TextoDoServidor(banco.isEmpty() ? Erro.text() : banco).toStdString();
}

// Raised inside this unit when the server has lost the session: the caller connects again. TalvezExecutada: the
// statement may have reached the server and run there before the loss.
struct TSessaoPerdida {
    std::string Texto;
    bool TalvezExecutada = false;
};

// The client's "server has gone away" (the statement could not be sent) and the server's idle time-out.
bool SessaoPerdidaAntesDoEnvio(int Codigo) { return Codigo == 2006 || Codigo == 4031; }

// The client's "lost connection" (plain and with the system's error) and the server's "connection killed": the
// statement was sent, and whether it ran is unknown.
bool SessaoPerdidaDepoisDoEnvio(int Codigo) { return Codigo == 2013 || Codigo == 2055 || Codigo == 1927; }

bool SessaoPerdida(const QSqlError& Erro) {
    const int codigo = Erro.nativeErrorCode().toInt();
    return SessaoPerdidaAntesDoEnvio(codigo) || SessaoPerdidaDepoisDoEnvio(codigo);
}

// The server gave up waiting for a row another session holds locked (ER_LOCK_WAIT_TIMEOUT): the statement did
// nothing. Or it found two sessions waiting for each other's rows (ER_LOCK_DEADLOCK) and rolled this one's
// transaction back.
constexpr int ErroEsperaBloqueio = 1205;
constexpr int ErroImpasse = 1213;

// Preparing a statement runs nothing, so a loss then leaves nothing done whatever its code.
enum class TPasso { Preparo, Execucao };

std::string Duracao(int Segundos) {
    if (Segundos % 60 == 0) return std::to_string(Segundos / 60) + (Segundos == 60 ? " minuto" : " minutos");
    return std::to_string(Segundos) + " segundos";
}

// The holder of the rows may be another station saving them, or a session of this one or another whose link died
// in the middle of a save, which the server ends after OciosaSegundos.
std::string TextoBloqueio(int Codigo, int OciosaSegundos) {
    std::string texto = Codigo == ErroImpasse
                            ? "Os dados estavam sendo gravados ao mesmo tempo por outra conexão com o servidor, e ele "
                              "desfez esta gravação"
                            : "Os dados estão presos por outra conexão com o servidor, e ele desistiu de esperar por "
                              "eles";
    texto += "; nada foi gravado. ";
    if (Codigo == ErroEsperaBloqueio) {
        texto +=
            "A outra conexão pode ser de outra estação que os grava agora, ou de uma estação (esta inclusive) "
            "que perdeu a conexão no meio de uma gravação";
        texto += OciosaSegundos > 0 ? ": o servidor a encerra em até " + Duracao(OciosaSegundos) + ". " : ". ";
    }
    return texto + "Tente de novo em instantes.";
}

// A row that repeats a unique key of its table (ER_DUP_ENTRY): the statement wrote nothing.
constexpr int ErroChaveDuplicada = 1062;

[[noreturn]] void FalharNoSql(const QSqlError& Erro, const std::string& Sql, TPasso Passo, int OciosaSegundos,
                              std::span<const TChaveUnica> Chaves) {
    const int codigo = Erro.nativeErrorCode().toInt();
    if (SessaoPerdida(Erro))
        throw TSessaoPerdida{TextoDoErro(Erro), Passo == TPasso::Execucao && SessaoPerdidaDepoisDoEnvio(codigo)};
    const std::string texto = TextoDoErro(Erro);
    const std::string inicio = Sql.size() <= InicioNaMensagem ? Sql : Sql.substr(0, InicioNaMensagem) + "...";
    if (codigo == ErroEsperaBloqueio || codigo == ErroImpasse)
        throw ELinhaPresa(TextoBloqueio(codigo, OciosaSegundos), texto + " [" + inicio + "]");
    if (codigo == ErroChaveDuplicada)
        throw EBancoDados(TextoChaveDuplicada(texto, Sql, Chaves), texto + " [" + inicio + "]");
    throw EBancoDados(texto + " [" + inicio + "]", texto);
}

// The server's refusal of a database that does not exist (ER_BAD_DB_ERROR).
constexpr int ErroBancoInexistente = 1049;

// Errors of the client library itself (CR_* codes, 2000-2999) rather than refusals by the server.
bool ErroDoCliente(const QSqlError& Erro) {
    const int codigo = Erro.nativeErrorCode().toInt();
    return codigo >= 2000 && codigo < 3000;
}

// A statement that sets the session up (the wait for locked rows): it stores nothing, and runs even when the
// transaction was undone.
bool AjusteDaSessao(const std::string& Sql) { return StartsText("SET SESSION ", Sql); }

// Statements prepared on the server are kept up to this many per connection; then they are all let go.
constexpr size_t MaximoPreparadas = 128;

}  // namespace

struct TConexaoBanco::TPreparadas {
    std::map<std::string, QSqlQuery> PorTexto;
    QSqlQuery Avulsa;  // the last statement that went without values
};

std::string TParametrosConexao::Servidor() const {
    if (!Socket.empty()) return Socket;
    return Host + ":" + std::to_string(Porta);
}

TConexaoBanco::TConexaoBanco(TParametrosConexao Parametros)
    : parametros_(std::move(Parametros)), nomeQt_(NovoNomeQt()), preparadas_(std::make_unique<TPreparadas>()) {
    const bool valido = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nomeQt_).isValid();
    if (!valido) {
        QSqlDatabase::removeDatabase(nomeQt_);
        throw EBancoDados("O driver MySQL do Qt (QMYSQL) não está disponível");
    }
}

TConexaoBanco::~TConexaoBanco() {
    preparadas_.reset();
    {
        QSqlDatabase banco = QSqlDatabase::database(nomeQt_, false);
        banco.close();
    }
    QSqlDatabase::removeDatabase(nomeQt_);
}

void TConexaoBanco::Conectar() {
    QSqlDatabase banco = QSqlDatabase::database(nomeQt_, false);
    if (banco.isOpen()) return;
    // CLIENT_FOUND_ROWS: an UPDATE reports the rows it matched, so that writing a row back with unchanged values
    // is told apart from a row that is no longer there. The read and write time-outs end the wait on a link gone
    // silent (the client library then reports the session lost).
    QString opcoes = QStringLiteral(
                         "MYSQL_OPT_CONNECT_TIMEOUT=10;CLIENT_FOUND_ROWS;MYSQL_OPT_READ_TIMEOUT=%1;"
                         "MYSQL_OPT_WRITE_TIMEOUT=%1")
                         .arg(parametros_.EsperaMaximaSegundos);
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
    if (!banco.open()) {
        const QSqlError erro = banco.lastError();
        if (erro.nativeErrorCode().toInt() == ErroBancoInexistente)
            throw EBancoDados("O banco de dados \"" + parametros_.Banco + "\" não existe no servidor " +
                                  parametros_.Servidor() +
                                  ". Escolha outra empresa em \"Alterar\" ou cadastre esta empresa de novo no "
                                  "cadastro de empresas; um banco copiado de outro servidor precisa ser restaurado "
                                  "antes.",
                              TextoDoErro(erro));
        throw EBancoDados(SemConexao(TextoDoErro(erro)));
    }
    emTransacao_ = false;
    desfeita_ = nullptr;
    if (parametros_.LeituraConfirmada) AjustarSessao("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
    if (parametros_.TransacaoOciosaSegundos > 0)
        AjustarSessao("SET SESSION idle_transaction_timeout = " + std::to_string(parametros_.TransacaoOciosaSegundos));
    sessaoPerdida_ = false;
}

// Run once, never through a reconnection (which would set the new session up in turn, without end while the link
// drops every session at this point): a failure leaves the connection closed and the login failed.
void TConexaoBanco::AjustarSessao(const std::string& Sql) {
    try {
        RodarNoServidor(Sql, {}).finish();
    } catch (const TSessaoPerdida& Perda) {
        Fechar();
        throw EBancoDados(SemConexao(Perda.Texto));
    } catch (...) {
        Fechar();
        throw;
    }
}

std::string TConexaoBanco::SemConexao(const std::string& TextoServidor) const {
    return "Não foi possível conectar ao servidor de banco de dados " + parametros_.Servidor() + " como \"" +
           parametros_.Usuario + "\": " + TextoServidor;
}

void TConexaoBanco::DefinirParametros(TParametrosConexao Parametros) {
    if (Conectado())
        throw EBancoDados("A conexão com " + parametros_.Servidor() +
                          " está aberta; feche-a antes de mudar o servidor");
    parametros_ = std::move(Parametros);
}

void TConexaoBanco::StartTransaction() {
    if (emTransacao_) throw EBancoDados("Já há uma transação aberta nesta conexão");
    aoConfirmar_.clear();
    Rodar("START TRANSACTION", {}, TTipoInstrucao::Leitura);
    emTransacao_ = true;
    if (!AoIniciarTransacao) return;
    try {
        AoIniciarTransacao();
    } catch (...) {
        Rollback();
        throw;
    }
}

void TConexaoBanco::Commit() {
    if (!emTransacao_) throw EBancoDados("Não há transação aberta nesta conexão");
    // A session lost while the transaction waited (the server restarted or ended it) is found before the COMMIT
    // goes: nothing of the transaction is then stored, for certain.
    std::vector<std::function<void()>> passos = std::move(aoConfirmar_);
    aoConfirmar_.clear();
    Rodar("DO 0", {}, TTipoInstrucao::Leitura);
    Rodar("COMMIT", {}, TTipoInstrucao::Confirmacao);
    emTransacao_ = false;
    for (const auto& passo : passos) {
        try {
            passo();
        } catch (const std::exception& e) {
            Registrar(std::string("Depois do COMMIT: ") + e.what());
        }
    }
}

void TConexaoBanco::AoConfirmar(std::function<void()> Passo) {
    if (emTransacao_)
        aoConfirmar_.push_back(std::move(Passo));
    else
        Passo();
}

void TConexaoBanco::Rollback() {
    if (!emTransacao_) throw EBancoDados("Não há transação aberta nesta conexão");
    emTransacao_ = false;
    aoConfirmar_.clear();
    // Undone already, by the server or with the session that held it: nothing is left to send.
    if (std::exchange(desfeita_, nullptr)) return;
    Rodar("ROLLBACK", {}, TTipoInstrucao::Leitura);  // a lost session took its transaction with it
}

void TConexaoBanco::Desfazer(std::exception_ptr Motivo) {
    emTransacao_ = true;
    aoConfirmar_.clear();
    desfeita_ = std::move(Motivo);
}

void TConexaoBanco::Desconectar() {
    Fechar();
    sessaoPerdida_ = false;
}

void TConexaoBanco::Fechar() {
    *preparadas_ = {};
    QSqlDatabase banco = QSqlDatabase::database(nomeQt_, false);
    banco.close();
    emTransacao_ = false;
    aoConfirmar_.clear();
    desfeita_ = nullptr;
}

bool TConexaoBanco::Conectado() const { return QSqlDatabase::database(nomeQt_, false).isOpen(); }

QSqlDatabase TConexaoBanco::Banco() const { return QSqlDatabase::database(nomeQt_, false); }

void TConexaoBanco::Registrar(const std::string& Linha) const {
    if (Registro)
        Registro(Linha);
    else
        std::cerr << Linha << std::endl;
}

void TConexaoBanco::Reconectar(const std::string& Sql, const std::string& TextoServidor) {
    Registrar("Conexão com o servidor de banco de dados " + parametros_.Servidor() + " perdida (" + TextoServidor +
              ") ao executar: " + Sql);
    Fechar();
    sessaoPerdida_ = true;
    ConectarDeNovo();
}

void TConexaoBanco::ConectarDeNovo() {
    Conectar();
    Registrar("Conexão com o servidor de banco de dados " + parametros_.Servidor() + " refeita.");
}

// A transaction the server undid, or lost with its session, stays open on this side until the caller rolls it back:
// run outside it, what its caller does next would be stored statement by statement, and a COMMIT would find nothing
// to store and still run the steps arranged for after it.
QSqlQuery& TConexaoBanco::Rodar(const std::string& Sql, const std::vector<QVariant>& Valores, TTipoInstrucao Tipo) {
    if (desfeita_ && !AjusteDaSessao(Sql)) std::rethrow_exception(desfeita_);
    if (AoEnviar) AoEnviar(Sql, Valores);
    const bool emTransacao = emTransacao_;
    try {
        return RodarReconectando(Sql, Valores, Tipo);
    } catch (const ELinhaPresa&) {
        if (!emTransacao) throw;
        // A deadlock has undone the transaction already; a lock wait given up, only the statement: the rest goes
        // too, as the message says.
        try {
            RodarNoServidor("ROLLBACK", {}).finish();
        } catch (const TSessaoPerdida&) {
            Fechar();
            sessaoPerdida_ = true;
        } catch (const EBancoDados&) {
        }
        Desfazer(std::current_exception());
        throw;
    } catch (const EResultadoIncerto&) {
        throw;  // a COMMIT sent: the transaction is over, stored or not
    } catch (const EBancoDados&) {
        if (emTransacao && !emTransacao_) Desfazer(std::current_exception());  // lost with its session
        throw;
    }
}

QSqlQuery& TConexaoBanco::RodarReconectando(const std::string& Sql, const std::vector<QVariant>& Valores,
                                            TTipoInstrucao Tipo) {
    // The link may be back since connecting again failed: one more try, whose failure ends the statement.
    if (sessaoPerdida_) ConectarDeNovo();
    try {
        return RodarNoServidor(Sql, Valores);
    } catch (const TSessaoPerdida& Perda) {
        const bool emTransacao = emTransacao_;
        // What a lost session may have left done: a write outside a transaction, or all a transaction did once its
        // COMMIT was sent. Run again, it would be done twice (a second row, a second row deleted).
        const bool talvezGravada = Perda.TalvezExecutada && (Tipo == TTipoInstrucao::Confirmacao ||
                                                             (Tipo == TTipoInstrucao::Escrita && !emTransacao));
        const std::string incerto = "A conexão com o servidor de banco de dados " + parametros_.Servidor() +
                                    " caiu depois que a gravação foi enviada: não se sabe se ela foi feita. ";
        if (talvezGravada) ++incertos_;
        try {
            Reconectar(Sql, Perda.Texto);
        } catch (const EBancoDados&) {
            // Whether the write was done stays the news the clerk needs, whatever became of the connection.
            if (talvezGravada)
                throw EResultadoIncerto(incerto +
                                            "A conexão não pôde ser refeita e a gravação não foi repetida; quando o "
                                            "servidor voltar a responder, confira os dados antes de gravar de novo.",
                                        Perda.Texto);
            throw;
        }
        if (talvezGravada)
            throw EResultadoIncerto(incerto +
                                        "A conexão foi refeita e a gravação não foi repetida; confira os dados antes "
                                        "de gravar de novo.",
                                    Perda.Texto);
        if (emTransacao)
            throw EBancoDados(
                "A conexão com o servidor de banco de dados foi perdida no meio da operação; nada do que "
                "ela fez foi gravado. A conexão foi refeita: tente novamente.");
    }
    try {
        return RodarNoServidor(Sql, Valores);
    } catch (const TSessaoPerdida& Perda) {
        Registrar("Conexão perdida de novo (" + Perda.Texto + ") ao executar: " + Sql);
        Fechar();
        sessaoPerdida_ = true;
        throw EBancoDados("A conexão com o servidor de banco de dados " + parametros_.Servidor() +
                          " foi perdida e não se manteve ao ser refeita. Tente novamente.");
    }
}

QSqlQuery& TConexaoBanco::RodarNoServidor(const std::string& Sql, const std::vector<QVariant>& Valores) {
    if (Valores.empty()) {
        // Without values the text goes as it is: the server's prepared-statement protocol refuses some statements.
        QSqlQuery& consulta = preparadas_->Avulsa = QSqlQuery(Banco());
        consulta.setForwardOnly(true);
        if (!consulta.exec(QString::fromStdString(Sql)))
            FalharNoSql(consulta.lastError(), Sql, TPasso::Execucao, parametros_.TransacaoOciosaSegundos,
                        chavesUnicas_);
        return consulta;
    }
    auto& porTexto = preparadas_->PorTexto;
    const auto preparar = [&] {
        if (porTexto.size() >= MaximoPreparadas) porTexto.clear();
        QSqlQuery consulta(Banco());
        consulta.setForwardOnly(true);
        if (!consulta.prepare(QString::fromStdString(Sql)))
            FalharNoSql(consulta.lastError(), Sql, TPasso::Preparo, parametros_.TransacaoOciosaSegundos, chavesUnicas_);
        return porTexto.emplace(Sql, std::move(consulta)).first;
    };
    const auto rodar = [&](QSqlQuery& Consulta) {
        for (size_t i = 0; i < Valores.size(); ++i) Consulta.bindValue(static_cast<int>(i), Valores[i]);
        return Consulta.exec();
    };
    auto achada = porTexto.find(Sql);
    if (achada != porTexto.end()) {
        if (rodar(achada->second)) return achada->second;
        // A table changed since the statement was prepared (by this connection or another) can make its columns
        // differ from the ones it was prepared with: the client library refuses it (an error of the 2000s, not the
        // server's), and it is prepared and run once more. The server's own refusals are not run again, and
        // neither is a statement whose session was lost.
        const QSqlError erro = achada->second.lastError();
        porTexto.erase(achada);  // closed before the next statement, which the server would refuse meanwhile
        if (SessaoPerdida(erro) || !ErroDoCliente(erro))
            FalharNoSql(erro, Sql, TPasso::Execucao, parametros_.TransacaoOciosaSegundos, chavesUnicas_);
    }
    achada = preparar();
    if (!rodar(achada->second)) {
        const QSqlError erro = achada->second.lastError();
        porTexto.erase(achada);
        FalharNoSql(erro, Sql, TPasso::Execucao, parametros_.TransacaoOciosaSegundos, chavesUnicas_);
    }
    return achada->second;
}

int64_t TConexaoBanco::Executar(const std::string& Sql, const std::vector<QVariant>& Valores) {
    QSqlQuery& consulta = Rodar(Sql, Valores, TTipoInstrucao::Escrita);
    const int64_t linhas = consulta.numRowsAffected();
    if (const QVariant id = consulta.lastInsertId(); id.isValid()) ultimoId_ = id.toLongLong();
    consulta.finish();
    return linhas;
}

TResultadoConsulta TConexaoBanco::Ler(const std::string& Sql, const std::vector<QVariant>& Valores) {
    QSqlQuery& consulta = Rodar(Sql, Valores, TTipoInstrucao::Leitura);
    TResultadoConsulta resultado;
    const QSqlRecord registro = consulta.record();
    for (int i = 0; i < registro.count(); ++i) {
        resultado.Colunas.push_back(registro.fieldName(i).toStdString());
        resultado.Tabelas.push_back(registro.field(i).tableName().toStdString());
        resultado.Tipos.push_back(registro.field(i).metaType());
    }
    while (consulta.next()) {
        auto& linha = resultado.Linhas.emplace_back();
        linha.reserve(registro.count());
        for (int i = 0; i < registro.count(); ++i) linha.push_back(consulta.value(i));
    }
    consulta.finish();
    linhasLidas_ += static_cast<int64_t>(resultado.Linhas.size());
    return resultado;
}

std::vector<std::vector<QVariant>> TConexaoBanco::Consultar(const std::string& Sql,
                                                            const std::vector<QVariant>& Valores) {
    return Ler(Sql, Valores).Linhas;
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

void RelancarAcrescido(const std::exception& Falha, const std::string& Acrescimo) {
    const std::string texto = Falha.what() + Acrescimo;
    if (const auto* incerto = dynamic_cast<const EResultadoIncerto*>(&Falha))
        throw EResultadoIncerto(texto, incerto->TextoServidor());
    if (const auto* banco = dynamic_cast<const EBancoDados*>(&Falha)) throw EBancoDados(texto, banco->TextoServidor());
    throw EROZuException(texto);
}
