#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QVariant>

#include "platform/db/ChaveDuplicada.h"
#include "platform/rtl/Excecoes.h"

class QSqlDatabase;
class QSqlQuery;

// A failure of the database server or driver. The message names the server, the user and the server's own text;
// never a password.
class EBancoDados : public EROZuException {
public:
    explicit EBancoDados(const std::string& Msg, std::string TextoServidor = "")
        : EROZuException(Msg), textoServidor_(TextoServidor.empty() ? Msg : std::move(TextoServidor)) {}
    // The server's or driver's own text, without the statement that failed.
    const std::string& TextoServidor() const { return textoServidor_; }

private:
    std::string textoServidor_;
};

// A write, or the COMMIT of a transaction, whose session the server lost after the statement was sent: whether it
// was done is unknown. The connection was made again; the statement was not run again.
class EResultadoIncerto : public EBancoDados {
public:
    using EBancoDados::EBancoDados;
};

// The server gave up waiting for a row another session holds, or undid this transaction to end two sessions waiting
// for each other's rows: nothing of the statement was done, nor of the transaction it ran in (TConexaoBanco).
class ELinhaPresa : public EBancoDados {
public:
    using EBancoDados::EBancoDados;
};

// Raises Falha again with Acrescimo added to its text, as a failure of the same kind: an outcome not known stays
// so, and the server's own text is kept.
[[noreturn]] void RelancarAcrescido(const std::exception& Falha, const std::string& Acrescimo);

// Where and as whom a connection logs in.
struct TParametrosConexao {
    std::string Host = "127.0.0.1";
    int Porta = 0;       // 0: the client's default port
    std::string Socket;  // a unix socket; when given, Host and Porta are not used
    std::string Banco;   // the default database; may be empty
    std::string Usuario;
    std::string Senha;               // held in memory only
    bool LeituraConfirmada = false;  // the session runs at READ COMMITTED isolation
    // Seconds a statement's reply (or its sending) may take before the session counts as lost, as if the link had
    // dropped: no statement of the program comes near it in normal work.
    int EsperaMaximaSegundos = 60;
    // Seconds the server lets a transaction of the session stand idle (no statement of it running) before it ends
    // the session, rolling the transaction back and freeing its rows: a station whose link died in the middle of a
    // save holds them that long at most, not until the server notices the dead link (hours). Above every pause of
    // the program inside its own transactions. 0: the server's setting.
    int TransacaoOciosaSegundos = 180;

    // "host:port" or the socket path, for messages.
    std::string Servidor() const;
};

// A result with its columns: the name of each and the table it was read from (empty for a computed column).
struct TResultadoConsulta {
    std::vector<std::string> Colunas;
    std::vector<std::string> Tabelas;
    std::vector<QMetaType> Tipos;  // the Qt type each column's values come in
    std::vector<std::vector<QVariant>> Linhas;
};

// One MariaDB connection through Qt SQL's MySQL driver, in utf8mb4. Values go to the server only as bound
// parameters; a statement with values is prepared on the server once and kept, by its text, for the next runs.
// Owns its Qt connection (a unique name per object) and removes it when destroyed; used from the thread that made
// it, as Qt SQL demands.
// A connection the server lost (it restarted, the link dropped, the session was killed) is made again at once,
// and the reconnection goes to Registro. Outside a transaction a read (Ler, Consultar) then runs once more, and so
// does a write (Executar) that never reached the server; a write that was sent before the loss is not run again
// (it might be done twice) and fails with EResultadoIncerto. Inside a transaction, what the transaction did is
// gone with the lost session: the statement fails with a message in Portuguese and the transaction counts as
// rolled back; but once its COMMIT was sent, the server may have stored it all, and the COMMIT fails with
// EResultadoIncerto. A statement connects again at most once after losing its session, and setting a new session
// up never does: a session lost then fails the login. When connecting again fails, a COMMIT or write sent before
// the loss is still told as of unknown outcome, and the next statement first tries once to connect (its failure is
// the login's). A link that goes silent counts as lost after EsperaMaximaSegundos. The statement a lost connection cut
// off goes to Registro only, never into the message.
// A transaction that ends without its COMMIT by the server's doing (a deadlock; a lock wait given up, after which the
// connection rolls the rest back itself) or with its lost session counts as undone: the failure goes to the caller
// and the transaction stays open on this side, undone, until the caller's Rollback, which sends nothing. Meanwhile
// every statement but a session setting (SET SESSION) and the COMMIT fail again with that same failure: nothing the
// caller does after it is stored on its own, outside the transaction.
class TConexaoBanco {
public:
    explicit TConexaoBanco(TParametrosConexao Parametros);
    ~TConexaoBanco();
    TConexaoBanco(const TConexaoBanco&) = delete;
    TConexaoBanco& operator=(const TConexaoBanco&) = delete;

    // Raises EBancoDados naming the server and the user when the login fails.
    void Conectar();
    void Desconectar();
    bool Conectado() const;
    bool Connected() const { return Conectado(); }
    // Replaces where and as whom the next Conectar logs in; raises EBancoDados while connected.
    void DefinirParametros(TParametrosConexao Parametros);

    // An explicit transaction: until Commit or Rollback the statements of this connection are not committed.
    // Raises EBancoDados with the server's message, and when one is already open (or none is, for the others). The
    // Rollback of an undone transaction (above) raises nothing.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool EmTransacao() const { return emTransacao_; }
    // Work that follows what the open transaction stores (windows taking values the server derived in it): run in
    // order right after its COMMIT succeeds, and dropped at once when the transaction ends otherwise: rolled back
    // by the caller, undone by the server or with its lost session, its COMMIT failed or of unknown outcome. A
    // later transaction never runs it. Outside a transaction it runs at once. Passo holds by value what it needs:
    // it runs after the caller's code that arranged it has returned. A failure of Passo goes to Registro only: the
    // COMMIT was done.
    void AoConfirmar(std::function<void()> Passo);

    // Runs one statement with Valores bound to its "?" marks in order and returns the rows it matched (found, even
    // when an UPDATE leaves them as they were). Raises EBancoDados with the server's message and the start of the
    // statement, and EResultadoIncerto when the session was lost after the statement was sent.
    int64_t Executar(const std::string& Sql, const std::vector<QVariant>& Valores = {});
    // The number the server gave an AUTO_INCREMENT column in the last INSERT that Executar ran.
    int64_t UltimoIdInserido() const { return ultimoId_; }
    // Runs a query and returns all its rows.
    std::vector<std::vector<QVariant>> Consultar(const std::string& Sql, const std::vector<QVariant>& Valores = {});
    // The same with the names and tables of the columns.
    TResultadoConsulta Ler(const std::string& Sql, const std::vector<QVariant>& Valores = {});
    // Runs one statement inside a guard: a failure is not raised. Returns whether it ran; the server's message goes
    // to Erro when that is given.
    bool ExecutarProtegido(const std::string& Sql, std::string* Erro = nullptr) noexcept;

    // The unique keys whose repetition a refused write names to the clerk (TextoChaveDuplicada); the table must
    // outlive the connection.
    void DefinirChavesUnicas(std::span<const TChaveUnica> Chaves) { chavesUnicas_ = Chaves; }

    // Runs first in each transaction the connection starts: a refusal it raises rolls the transaction back and goes
    // on to the caller, so that nothing of the transaction is stored.
    std::function<void()> AoIniciarTransacao;

    // Where the connection reports on itself (reconnections, the statements a lost connection cut off); by
    // default the standard error.
    std::function<void(const std::string&)> Registro;
    // Told of every statement the connection runs, with its values, before it is sent (what a session costs the
    // server can be followed statement by statement). Must not run statements on this connection.
    std::function<void(const std::string& Sql, const std::vector<QVariant>& Valores)> AoEnviar;

    // Writes and COMMITs of this connection whose outcome a lost session left unknown (EResultadoIncerto) so far.
    int ResultadosIncertos() const { return incertos_; }

    // Rows the queries of this connection have returned so far.
    int64_t LinhasLidas() const { return linhasLidas_; }

    const TParametrosConexao& Parametros() const { return parametros_; }
    // The Qt connection, for the dataset layer (which includes <QSqlDatabase> itself).
    QSqlDatabase Banco() const;

private:
    struct TPreparadas;
    // A read may run again after a lost session, and so may a statement that leaves nothing behind (starting or
    // rolling back a transaction); a write only when it never reached the server. A COMMIT that reached it may
    // have stored everything its transaction did.
    enum class TTipoInstrucao { Leitura, Escrita, Confirmacao };
    // The statement run with Valores bound: prepared once per text, or sent as it is when there are no values.
    QSqlQuery& Rodar(const std::string& Sql, const std::vector<QVariant>& Valores, TTipoInstrucao Tipo);
    QSqlQuery& RodarReconectando(const std::string& Sql, const std::vector<QVariant>& Valores, TTipoInstrucao Tipo);
    // The open transaction is undone, for the reason Motivo: its steps dropped, every statement refused until the
    // caller's Rollback.
    void Desfazer(std::exception_ptr Motivo);
    QSqlQuery& RodarNoServidor(const std::string& Sql, const std::vector<QVariant>& Valores);
    // Connects again after the server lost the session that ran Sql (its text goes to Registro); raises EBancoDados
    // in Portuguese when connecting fails, and the next statement then tries once more.
    void Reconectar(const std::string& Sql, const std::string& TextoServidor);
    // Connects a connection whose session was lost, and reports it to Registro.
    void ConectarDeNovo();
    // Closes the connection; the explicit Desconectar also forgets a session lost before.
    void Fechar();
    // Runs a statement that sets up a new session.
    void AjustarSessao(const std::string& Sql);
    // The message of a failed login.
    std::string SemConexao(const std::string& TextoServidor) const;
    void Registrar(const std::string& Linha) const;

    TParametrosConexao parametros_;
    QString nomeQt_;
    bool emTransacao_ = false;
    bool sessaoPerdida_ = false;  // lost, and not connected again yet
    int64_t linhasLidas_ = 0;
    int incertos_ = 0;
    int64_t ultimoId_ = 0;
    std::unique_ptr<TPreparadas> preparadas_;
    std::vector<std::function<void()>> aoConfirmar_;
    std::exception_ptr desfeita_;  // why the open transaction was undone; null while it lives
    std::span<const TChaveUnica> chavesUnicas_;
};

// Runs Passos with the server waiting at most Segundos for each row another session holds (ELinhaPresa after it),
// instead of the session's own wait, which comes back when they end.
template <class F>
void ComEsperaCurta(TConexaoBanco& Conexao, int Segundos, F&& Passos) {
    Conexao.Executar("SET SESSION innodb_lock_wait_timeout = " + std::to_string(Segundos));
    try {
        Passos();
    } catch (...) {
        Conexao.ExecutarProtegido("SET SESSION innodb_lock_wait_timeout = DEFAULT");
        throw;
    }
    Conexao.Executar("SET SESSION innodb_lock_wait_timeout = DEFAULT");
}

// Runs Passos in a transaction of the connection: committed when they end, rolled back when they fail (the
// failure then goes on to the caller).
template <class F>
void EmTransacao(TConexaoBanco& Conexao, F&& Passos) {
    Conexao.StartTransaction();
    try {
        Passos();
        Conexao.Commit();
    } catch (...) {
        if (Conexao.EmTransacao()) Conexao.Rollback();
        throw;
    }
}

// Runs Passos, which only read, in a transaction of the connection, so that the rows they lock (FOR UPDATE) are read
// after any other session's write of them ends and stay so while they run; it ends rolled back, since it wrote
// nothing: a link lost at its end leaves nothing undecided.
template <class F>
void EmLeituraTravada(TConexaoBanco& Conexao, F&& Passos) {
    Conexao.StartTransaction();
    try {
        Passos();
    } catch (...) {
        if (Conexao.EmTransacao()) Conexao.Rollback();
        throw;
    }
    Conexao.Rollback();
}
