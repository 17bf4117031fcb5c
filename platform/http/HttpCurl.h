#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http/PoliticaTls.h"

struct x509_st;
struct evp_pkey_st;

// What went wrong with an exchange, in terms each transport turns into its own codes and texts.
enum class TFalhaHttp {
    Nenhuma,
    Abortada,                     // Abortar from another thread, or before the exchange began
    TempoEsgotado,                // no connection, or no progress, within TimeOutMs; or not over within the cap
    NomeNaoResolvido,             // the host (or the proxy) name did not resolve
    ConexaoFalhou,                // the TCP connection could not be made
    ConexaoEncerrada,             // the peer closed or reset the connection, or sent nothing
    CadeiaNaoConfiavel,           // the server certificate does not chain to a trusted authority
    NomeCertificadoInvalido,      // the server certificate is not for the host dialled
    DataCertificadoInvalida,      // the server certificate (or one of its chain) is expired or not yet valid
    CertificadoServidorInvalido,  // any other fault of the server certificate
    CertificadoCliente,           // the client certificate, its key or the extra authorities could not be used
    CanalSeguro,                  // the TLS handshake failed (protocol, cipher, alert)
    Outra,
};

// One HTTP or HTTPS request and its reply over libcurl. The server is always verified: its chain (the system's
// authorities plus the files or folders of ArquivosCA), its dates and its host name, with TLS 1.2 or later.
// The client certificate and key are handed to the TLS layer in memory. Redirects from HTTPS stay on HTTPS.
//
// Executar blocks; Abortar may be called from any thread and cuts a running Executar at once. An abort stays in
// force (every later Executar fails without sending anything) until Rearmar. Not otherwise thread-safe.
class THttpCurl {
public:
    THttpCurl();
    ~THttpCurl();
    THttpCurl(const THttpCurl&) = delete;
    THttpCurl& operator=(const THttpCurl&) = delete;

    // The request.
    std::string Url;
    std::string Metodo = "GET";  // "GET" sends no body; any other sends Corpo
    std::string Corpo;
    std::vector<std::string> Cabecalhos;  // "Name: value" lines, replacing the library's header of that name
    std::string UserAgent;                // empty: no User-Agent header
    bool HostSemPorta = false;            // the Host header names the host alone, also on another port
    // Time-out: the connection (TLS included) must be up within it, and the exchange fails once it has moved less
    // than a byte a second over that long; whatever its pace, it is cut ten time-outs after its start, so that a
    // long reply over a slow link completes while a server dripping bytes is still cut. 0: none of these limits.
    int TimeOutMs = 0;
    std::string Proxy;      // "host[:port]"; empty: the environment's proxy settings, unless SemProxy
    bool SemProxy = false;  // with Proxy empty: no proxy at all, whatever the environment says
    std::string ProxyUsuario, ProxySenha;
    std::vector<std::string> ArquivosCA;  // extra trusted authorities: PEM files or hashed folders
    TVersoesTls VersoesTls = TVersoesTls::Tls12OuSuperior;
    int MaximoRedirecionamentos = 10;
    size_t TamanhoMaximoResposta = 64u << 20;
    // The client certificate and its private key (both or neither); references are taken, null clears.
    void DefinirCertificadoCliente(x509_st* Certificado, evp_pkey_st* Chave);

    // Runs the exchange. True when a reply arrived, whatever its status; false when the exchange failed (Falha,
    // CodigoErro and TextoErro tell why; Status holds the status of a reply that was cut short, else 0).
    bool Executar();
    void Abortar();
    void Rearmar();
    bool Abortado() const { return abortado_; }

    // The reply of the last Executar.
    int Status = 0;
    std::vector<std::string> CabecalhosResposta;  // the final reply's status line, then its header lines
    std::string Resposta;
    TFalhaHttp Falha = TFalhaHttp::Nenhuma;
    int CodigoErro = 0;               // the library's code (a CURLcode), 0 on success
    std::string TextoErro;            // what failed, naming the cause
    bool RequisicaoIniciada = false;  // connection and TLS were up and the request had begun to go out

    // The library's own description of a CURLcode.
    static std::string DescricaoCodigo(int Codigo);
    // Proxy's form of a host and a port setting: "host:port", the port only when it reads as a non-zero number;
    // empty when the host is blank. Both are trimmed.
    static std::string ProxyHostAndPort(const std::string& Host, const std::string& Porta);

private:
    struct Transferencia;
    struct Credencial;
    void LimparResposta();
    bool Falhar(TFalhaHttp Tipo, int Codigo, const std::string& Texto);

    std::unique_ptr<Credencial> credencial_;
    std::atomic<bool> abortado_{false};
    std::mutex multiLock_;
    void* multi_ = nullptr;  // the running exchange's multi handle, for Abortar's wake-up
};

// A cancel for every exchange of one thread (a lookup a window runs on a worker): while a TCancelamentoNaThread
// holding the signal lives on a thread, each exchange that thread runs fails as Abortada within 50 ms of the
// signal being set (from any thread), and one begun after it fails at once, sending nothing.
using TSinalCancelamento = std::shared_ptr<std::atomic<bool>>;

class TCancelamentoNaThread {
public:
    explicit TCancelamentoNaThread(TSinalCancelamento Sinal);
    ~TCancelamentoNaThread();
    TCancelamentoNaThread(const TCancelamentoNaThread&) = delete;
    TCancelamentoNaThread& operator=(const TCancelamentoNaThread&) = delete;

private:
    TSinalCancelamento anterior_;
};
