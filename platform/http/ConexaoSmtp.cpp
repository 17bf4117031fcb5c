/*
 * Carries a mail dialogue over one blocking socket, either in clear or through an OpenSSL session
 * laid over the same descriptor. Conectar must succeed before IniciarTls, Enviar or LerLinha can
 * work; without a socket they fail with ENOTCONN. Two limits apply to the traffic: a time-out on
 * each socket wait and a deadline for the whole exchange. Enviar restarts that deadline and
 * LerLinha only spends what is left of it. Failures end in Impl::Falha, which keeps one code and
 * text for the caller to read.
 */
#include "platform/http/ConexaoSmtp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "platform/http/PoliticaTls.h"
#include "platform/rtl/OpenSSL.h"

namespace {

// Tested only while no line break is buffered and before the next read, so the buffer can pass the
// limit by one read: 65536 bytes still go through, and 4096 more make 69632.
constexpr size_t TamanhoMaximoLinha = 64 * 1024;
// However steadily a server answers, one exchange (the greeting, a command and its reply) ends after this many
// time-outs.
constexpr int FatorLimiteTroca = 10;

std::string TextoErrno(int Erro) { return std::strerror(Erro); }

// Writing to a socket the peer has closed raises SIGPIPE, which would end the program; OpenSSL writes with
// write(2), so the signal is held back on this thread for the duration and a pending one is consumed.
class SemSigpipe {
public:
    // A SIGPIPE already pending before the block belongs to someone else, so its presence is noted
    // first and the destructor then leaves it alone.
    SemSigpipe() {
        sigemptyset(&sigpipe_);
        sigaddset(&sigpipe_, SIGPIPE);
        sigset_t pendentes;
        sigpending(&pendentes);
        pendenteAntes_ = sigismember(&pendentes, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &sigpipe_, &anterior_);
    }
    // The signal has to be consumed before the old mask returns; in the other order it would be
    // delivered as soon as it was unblocked.
    ~SemSigpipe() {
        if (!pendenteAntes_) {
            sigset_t pendentes;
            sigpending(&pendentes);
            if (sigismember(&pendentes, SIGPIPE) == 1) {
                // A zero wait makes sigtimedwait return at once even if the pending signal has
                // meanwhile been taken by another thread.
                timespec zero{0, 0};
                while (sigtimedwait(&sigpipe_, nullptr, &zero) == -1 && errno == EINTR) {
                }
            }
        }
        pthread_sigmask(SIG_SETMASK, &anterior_, nullptr);
    }
    SemSigpipe(const SemSigpipe&) = delete;
    SemSigpipe& operator=(const SemSigpipe&) = delete;

private:
    sigset_t sigpipe_;
    sigset_t anterior_;
    bool pendenteAntes_ = false;
};

// The parsed bytes are thrown away and only the verdict counts; a buffer sized for IPv6 also holds
// the shorter IPv4 form.
bool EhEnderecoIp(const std::string& Host) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, Host.c_str(), buffer) == 1 || inet_pton(AF_INET6, Host.c_str(), buffer) == 1;
}

// Connects one socket within the time-out; returns 0 or the errno of the failure.
int ConectarSocket(int Fd, const addrinfo& Endereco, int TimeoutMs) {
    // The socket is non-blocking only while it connects, so that poll can bound the wait. Failure
    // paths leave it that way because Conectar closes the descriptor.
    int flags = fcntl(Fd, F_GETFL, 0);
    if (flags < 0 || fcntl(Fd, F_SETFL, flags | O_NONBLOCK) < 0) return errno;
    if (connect(Fd, Endereco.ai_addr, Endereco.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) return errno;
        pollfd p{Fd, POLLOUT, 0};
        int r;
        do {
            // A TimeoutMs of zero or less waits without limit of its own.
            r = poll(&p, 1, TimeoutMs > 0 ? TimeoutMs : -1);
        } while (r < 0 && errno == EINTR);
        if (r < 0) return errno;
        if (r == 0) return ETIMEDOUT;
        // A socket also becomes writable when the attempt has failed, so the real outcome must be
        // fetched from SO_ERROR.
        int erro = 0;
        socklen_t tamanho = sizeof erro;
        if (getsockopt(Fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0) return errno;
        if (erro != 0) return erro;
    }
    // Blocking mode must come back: the later reads and writes rely on SO_RCVTIMEO and
    // SO_SNDTIMEO, which have no effect on a non-blocking socket.
    if (fcntl(Fd, F_SETFL, flags) < 0) return errno;
    return 0;
}

}  // namespace

// The descriptor is a plain int that this struct does not release, which is why the outer
// destructor calls Fechar.
struct TConexaoSmtp::Impl {
    int fd = -1;
    SSL_CTXPtr ctx;
    SSLPtr ssl;
    // Bytes received but not yet handed out by LerLinha; it may hold several lines or part of one.
    std::string recebido;
    int timeoutMs = 300000;
    std::chrono::steady_clock::time_point limiteTroca;
    int erro = 0;
    std::string erroTexto;

    void IniciarTroca() {
        // With the default of 300000 ms the deadline lies 3000000 ms, or 50 minutes, ahead.
        limiteTroca = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs) * FatorLimiteTroca;
    }

    long long RestaDaTroca() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(limiteTroca - std::chrono::steady_clock::now())
            .count();
    }

    bool FalhaLimiteTroca() {
        return Falha(ETIMEDOUT, "Connection timed out: the exchange did not end within " +
                                    std::to_string(static_cast<long long>(timeoutMs) * FatorLimiteTroca) + " ms");
    }

    // Before each read or write: its wait is the time-out, shortened to what is left of the exchange's limit.
    bool PrepararEspera(int Opcao) {
        // With a time-out of 30000 ms and 5000 ms left, the wait is 5001 ms, set as 5 s and 1000
        // µs. The extra millisecond lets FalhaEs find the deadline passed and name it as the
        // cause. The wait never becomes zero, which the socket would take as no time-out.
        const long long resta = RestaDaTroca();
        if (resta <= 0) return FalhaLimiteTroca();
        const long long ms = std::min<long long>(timeoutMs, resta + 1);  // ends just past the limit
        timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
        // A failure here only leaves the wait as it was; the dialogue still works.
        setsockopt(fd, SOL_SOCKET, Opcao, &tv, sizeof tv);
        return true;
    }

    // The constant false lets callers record the error and leave in one return statement.
    bool Falha(int Codigo, std::string Texto) {
        erro = Codigo;
        erroTexto = std::move(Texto);
        return false;
    }

    void AplicarTimeout() {
        // Without a socket there is nothing to set; Conectar calls this again once it has one.
        if (fd < 0) return;
        timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        // A failure here only leaves the system's default (no time-out); the dialogue still works.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    }

    // Error of a failed read or write, as errno or the TLS layer reports it.
    bool FalhaEs(int Retorno, const char* Operacao) {
        // errno is saved before the calls below can overwrite it.
        int e = errno;
        if ((e == EAGAIN || e == EWOULDBLOCK) && RestaDaTroca() <= 0) return FalhaLimiteTroca();
        if (ssl) {
            // SSL_get_error also looks at this thread's error queue, so callers empty the queue
            // before the operation; a stale entry would be mistaken for this failure.
            int tipo = SSL_get_error(ssl.get(), Retorno);
            if (tipo == SSL_ERROR_ZERO_RETURN) return Falha(ECONNRESET, "Connection closed by the server");
            if (tipo != SSL_ERROR_SYSCALL) {
                std::string texto = ErrosOpenSSL();
                return Falha(EPROTO, std::string("TLS ") + Operacao + " failed" + (texto.empty() ? "" : ": " + texto));
            }
            if (Retorno == 0 || e == 0) return Falha(ECONNRESET, "Connection closed by the server");
        }
        if (e == EAGAIN || e == EWOULDBLOCK) return Falha(ETIMEDOUT, "Connection timed out");
        return Falha(e, TextoErrno(e));
    }
};

TConexaoSmtp::TConexaoSmtp() : impl_(std::make_unique<Impl>()) {}
TConexaoSmtp::~TConexaoSmtp() { Fechar(); }

bool TConexaoSmtp::Conectar(const std::string& Host, const std::string& Porta, int TimeoutConexaoMs) {
    // The old connection goes first and its error is cleared, so that what UltimoErro reports
    // afterwards belongs to this attempt.
    Fechar();
    impl_->erro = 0;
    impl_->erroTexto.clear();
    addrinfo dicas{};
    dicas.ai_family = AF_UNSPEC;
    dicas.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    int r = getaddrinfo(Host.c_str(), Porta.c_str(), &dicas, &lista);
    // This code is from getaddrinfo's own range, not an errno, so its text must come from
    // gai_strerror.
    if (r != 0) return impl_->Falha(r, std::string("Host not found: ") + gai_strerror(r));
    TPonteiroC<addrinfo, freeaddrinfo> enderecos(lista);
    // Each failed address overwrites this value, so the last one is reported: if the first is
    // refused and the second times out, the caller sees ETIMEDOUT.
    int ultimo = EHOSTUNREACH;
    for (addrinfo* a = enderecos.get(); a; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            ultimo = errno;
            continue;
        }
        int e = ConectarSocket(fd, *a, TimeoutConexaoMs);
        if (e == 0) {
            // The descriptor must be stored before AplicarTimeout, which does nothing without one.
            // The exchange starts here because no Enviar precedes the server's greeting.
            impl_->fd = fd;
            impl_->AplicarTimeout();
            impl_->IniciarTroca();
            return true;
        }
        ultimo = e;
        close(fd);
    }
    return impl_->Falha(ultimo, TextoErrno(ultimo));
}

bool TConexaoSmtp::IniciarTls(const std::string& Host, const std::vector<std::string>& ArquivosCA) {
    Impl& c = *impl_;
    if (c.fd < 0) return c.Falha(ENOTCONN, TextoErrno(ENOTCONN));
    if (c.ssl) return true;
    ERR_clear_error();
    c.ctx.reset(SSL_CTX_new(TLS_client_method()));
    if (!c.ctx) return c.Falha(EPROTO, "SSL_CTX_new failed: " + ErrosOpenSSL());
    if (!AplicarVersoesTls(c.ctx.get(), TVersoesTls::Tls12OuSuperior))
        return c.Falha(EPROTO, "TLS versions could not be set: " + ErrosOpenSSL());
    // The system store may be missing in a minimal installation; the CA files named below still apply.
    if (SSL_CTX_set_default_verify_paths(c.ctx.get()) != 1) ERR_clear_error();
    if (std::string falho; !CarregarAutoridades(c.ctx.get(), ArquivosCA, falho))
        return c.Falha(EPROTO, "CA certificates could not be read from " + falho + ": " + ErrosOpenSSL());
    // With this mode a rejected chain or name makes SSL_connect itself fail; the null callback
    // leaves OpenSSL's verdict unchanged.
    SSL_CTX_set_verify(c.ctx.get(), SSL_VERIFY_PEER, nullptr);

    c.ssl.reset(SSL_new(c.ctx.get()));
    if (!c.ssl) return c.Falha(EPROTO, "SSL_new failed: " + ErrosOpenSSL());
    if (SSL_set_fd(c.ssl.get(), c.fd) != 1) return c.Falha(EPROTO, "SSL_set_fd failed: " + ErrosOpenSSL());
    X509_VERIFY_PARAM* parametros = SSL_get0_param(c.ssl.get());
    // An address is compared with the certificate's IP entries and goes without SNI, which carries
    // only host names. For a name, SNI tells the server which certificate to present and
    // SSL_set1_host makes verification compare it.
    if (EhEnderecoIp(Host)) {
        if (X509_VERIFY_PARAM_set1_ip_asc(parametros, Host.c_str()) != 1)
            return c.Falha(EPROTO, "X509_VERIFY_PARAM_set1_ip_asc failed: " + ErrosOpenSSL());
    } else {
        if (SSL_set_tlsext_host_name(c.ssl.get(), Host.c_str()) != 1 || SSL_set1_host(c.ssl.get(), Host.c_str()) != 1)
            return c.Falha(EPROTO, "host name could not be set for TLS: " + ErrosOpenSSL());
    }
    // Whatever arrived in clear before the handshake cannot be trusted as part of the protected session.
    c.recebido.clear();
    // The handshake, and a greeting read after it, are an exchange of their own.
    c.AplicarTimeout();
    c.IniciarTroca();

    SemSigpipe semSigpipe;
    int r = SSL_connect(c.ssl.get());
    if (r != 1) {
        // The verdict is read while the session still exists. X509_V_OK here means that the
        // handshake failed for another reason, which FalhaEs works out.
        long verificacao = SSL_get_verify_result(c.ssl.get());
        bool falhou = verificacao != X509_V_OK;
        if (falhou) {
            ERR_clear_error();
            c.ssl.reset();
            return c.Falha(static_cast<int>(verificacao), std::string("TLS: server certificate not accepted: ") +
                                                              X509_verify_cert_error_string(verificacao));
        }
        // FalhaEs needs the session to classify the failure, so it is released only afterwards.
        // EmTls then answers false, while the socket stays open until Fechar.
        c.FalhaEs(r, "handshake");
        c.ssl.reset();
        return false;
    }
    return true;
}

bool TConexaoSmtp::Enviar(std::string_view Dados) {
    Impl& c = *impl_;
    if (c.fd < 0) return c.Falha(ENOTCONN, TextoErrno(ENOTCONN));
    // The deadline set here also covers the reply, since LerLinha does not renew it.
    c.IniciarTroca();
    SemSigpipe semSigpipe;
    while (!Dados.empty()) {
        if (!c.PrepararEspera(SO_SNDTIMEO)) return false;
        // SSL_write takes an int length, so data goes out in pieces of at most 1 MiB, each with
        // its own wait: 2.5 MiB takes at least three rounds.
        int parte = static_cast<int>(std::min<size_t>(Dados.size(), 1 << 20));
        ERR_clear_error();
        errno = 0;
        long n = c.ssl ? SSL_write(c.ssl.get(), Dados.data(), parte) : send(c.fd, Dados.data(), parte, MSG_NOSIGNAL);
        if (n <= 0) {
            // The retry passes through PrepararEspera again, so repeated interruptions cannot
            // outlast the exchange's deadline.
            if (!c.ssl && n < 0 && errno == EINTR) continue;
            return c.FalhaEs(static_cast<int>(n), "write");
        }
        Dados.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool TConexaoSmtp::LerLinha(std::string& Linha) {
    Impl& c = *impl_;
    if (c.fd < 0) return c.Falha(ENOTCONN, TextoErrno(ENOTCONN));
    for (;;) {
        // The buffer is searched before the socket is touched. If one read brings "250-A\r\n250
        // B\r\n", this call returns "250-A" and the next returns "250 B" without reading, even
        // after the deadline.
        size_t fim = c.recebido.find('\n');
        if (fim != std::string::npos) {
            Linha = c.recebido.substr(0, fim);
            if (!Linha.empty() && Linha.back() == '\r') Linha.pop_back();
            c.recebido.erase(0, fim + 1);
            return true;
        }
        if (c.recebido.size() > TamanhoMaximoLinha) return c.Falha(EMSGSIZE, "Reply line too long");
        if (!c.PrepararEspera(SO_RCVTIMEO)) return false;
        char buffer[4096];
        ERR_clear_error();
        errno = 0;
        long n = c.ssl ? SSL_read(c.ssl.get(), buffer, sizeof buffer) : recv(c.fd, buffer, sizeof buffer, 0);
        if (n < 0 && !c.ssl && errno == EINTR) continue;
        // An orderly close sets no errno, so on a plain socket it is handled here and not in
        // FalhaEs.
        if (n == 0 && !c.ssl) return c.Falha(ECONNRESET, "Connection closed by the server");
        if (n <= 0) return c.FalhaEs(static_cast<int>(n), "read");
        c.recebido.append(buffer, static_cast<size_t>(n));
    }
}

void TConexaoSmtp::Fechar() {
    // Each step tests what is open, so repeated calls do no harm. The TLS goodbye is written to
    // the socket and must precede close. The recorded error is kept, so it can still be read after
    // closing.
    Impl& c = *impl_;
    if (c.ssl) {
        SemSigpipe semSigpipe;
        SSL_shutdown(c.ssl.get());  // courtesy only: the socket closes either way
        ERR_clear_error();
        c.ssl.reset();
    }
    c.ctx.reset();
    if (c.fd >= 0) close(c.fd);
    c.fd = -1;
    c.recebido.clear();
}

void TConexaoSmtp::DefinirTimeout(int Ms) {
    // Zero or a negative value selects the default instead of an endless wait. The call also
    // restarts the exchange's deadline, so calling it in the middle of a reply gives the server
    // more time.
    impl_->timeoutMs = Ms > 0 ? Ms : 300000;
    impl_->AplicarTimeout();
    impl_->IniciarTroca();
}
bool TConexaoSmtp::Conectada() const { return impl_->fd >= 0; }
bool TConexaoSmtp::EmTls() const { return impl_->ssl != nullptr; }
int TConexaoSmtp::UltimoErro() const { return impl_->erro; }
const std::string& TConexaoSmtp::UltimoErroTexto() const { return impl_->erroTexto; }
void TConexaoSmtp::DefinirErro(int Codigo, const std::string& Texto) { impl_->Falha(Codigo, Texto); }

void TConexaoSmtp::LiberarEstadoDaThread() { OPENSSL_thread_stop(); }
