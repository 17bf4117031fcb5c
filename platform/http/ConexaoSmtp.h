#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One TCP connection for a line-based mail dialogue, optionally upgraded to TLS (from the start or after a
// STARTTLS exchange). The server certificate is always verified: chain (system store plus the CA files or
// folders named in ArquivosCA), dates, and the host name or IP address dialled; TLS 1.2 or later.
// Failures never throw: each call returns false and leaves an error code (errno, a getaddrinfo code or an
// X509 verification code) and a text describing it. Not thread-safe; one owner at a time.
class TConexaoSmtp {
public:
    // Frees the TLS library's state of the calling thread; a worker thread calls it before it ends, so nothing
    // of it outlives the work (and leak checks at program exit stay quiet).
    static void LiberarEstadoDaThread();

    TConexaoSmtp();
    ~TConexaoSmtp();
    TConexaoSmtp(const TConexaoSmtp&) = delete;
    TConexaoSmtp& operator=(const TConexaoSmtp&) = delete;

    // Closes any open connection, then tries every address of Host in turn, each within TimeoutConexaoMs.
    bool Conectar(const std::string& Host, const std::string& Porta, int TimeoutConexaoMs);
    // TLS handshake on the open connection; anything received in clear and not yet read is discarded.
    bool IniciarTls(const std::string& Host, const std::vector<std::string>& ArquivosCA);
    bool Enviar(std::string_view Dados);
    // Reads one line without its line break; fails on time-out, closed connection or an over-long line.
    bool LerLinha(std::string& Linha);
    void Fechar();

    // Time-out of each read and write once connected. One exchange (the greeting read after this call or after
    // IniciarTls, or what Enviar sends and the reply read after it) fails once ten time-outs have passed since it
    // began, however steadily the server keeps sending.
    void DefinirTimeout(int Ms);
    bool Conectada() const;
    bool EmTls() const;
    int UltimoErro() const;
    const std::string& UltimoErroTexto() const;
    // Records a failure found by the caller (a protocol rule), in the same place as the connection's own.
    void DefinirErro(int Codigo, const std::string& Texto);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
