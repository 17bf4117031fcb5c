#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TConexaoSmtp;

// An SMTP client driven one step at a time, so that the caller can retry a single step, inspect the server's
// capabilities between steps and quote each reply in its own error texts.
//
// Login connects, reads the greeting, says EHLO (HELO when EHLO is refused), upgrades to TLS with STARTTLS
// when AutoTLS is set and the server offers it (or starts in TLS with FullSSL) and authenticates with
// AUTH PLAIN or LOGIN when UserName is set and the server offers AUTH. When TLS was asked for and the
// connection is not in TLS, the password is never sent: the login fails with a local reason instead.
// Every step returns false on failure; ResultCode/ResultString then hold the server's reply (empty when the
// failure was local or on the connection) and LastError/LastErrorText the connection's error.
// Addresses holding control characters or angle brackets are refused before anything is sent.
// OnTrace receives the dialogue line by line ("C: ", "S: ") with the credentials masked.
class TClienteSmtp {
public:
    TClienteSmtp();
    ~TClienteSmtp();
    TClienteSmtp(const TClienteSmtp&) = delete;
    TClienteSmtp& operator=(const TClienteSmtp&) = delete;

    std::string TargetHost;
    std::string TargetPort = "25";
    std::string UserName;
    std::string Password;
    bool FullSSL = false;
    bool AutoTLS = false;
    int Timeout = 300000;                 // ms, each reply
    int ConnectionTimeout = 30000;        // ms, each connection attempt
    std::vector<std::string> ArquivosCA;  // extra trusted CA files or folders, beside the system's store
    // Delivery status notification: with either set, MAIL FROM carries RET=FULL and RCPT TO carries NOTIFY.
    bool DSNSuccess = false;
    bool DSNFailure = false;
    std::function<void(const std::string&)> OnTrace;

    bool Login();
    bool Logout();  // QUIT; the connection is closed in any case
    bool MailFrom(const std::string& Endereco, size_t Tamanho);
    bool MailTo(const std::string& Endereco);
    // Sends DATA, the message (CR LF lines; dot-stuffed here) and the final dot.
    bool MailData(const std::string& Mensagem);
    void Fechar();

    // The capability line of the last EHLO reply that starts with Nome (case ignored), else empty.
    std::string FindCap(const std::string& Nome) const;
    const std::vector<std::string>& Capabilities() const { return capacidades_; }
    bool EmTls() const;

    int ResultCode() const { return codigo_; }
    const std::string& ResultString() const { return resposta_; }  // every line of the last reply, CR LF apart
    int LastError() const;
    const std::string& LastErrorText() const;

private:
    bool Comando(const std::string& Linha, const std::string& LinhaRegistro = {});
    bool LerResposta();
    bool Ehlo();
    bool Autenticar();
    bool FalhaLocal(int Codigo, const std::string& Texto);
    bool Esperar(std::initializer_list<int> Codigos) const;
    void Registrar(const std::string& Linha) const;

    std::unique_ptr<TConexaoSmtp> conexao_;
    std::vector<std::string> capacidades_;
    int codigo_ = 0;
    std::string resposta_;
};
