#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/OpenSSL.h"

// Certificates on tokens and smart cards (A3), reached through a PKCS#11 module with libp11. The private key
// never leaves the token: what is handed out is a key object whose operations run on it.
//
// A module is loaded once per process and path and kept while anything found through it lives; it is loaded
// again (to see cards inserted or removed since) only when nothing holds it. Only tokens that ask for a login
// count: the system's trust lists, which some modules show as tokens, hold no company certificate. Calls are
// serialized process-wide. Failures to load a module raise EROZuException naming it; a module named by a path
// loads only from a regular file (a pipe or a device is refused, not waited on).

// The module of the machine: the p11-kit proxy, which reaches every module registered with p11-kit.
std::string ModuloPKCS11Padrao();
// The module the workstation's settings name (a card's own driver, such as OpenSC's); empty: the machine's.
void DefinirModuloPKCS11(const std::string& Caminho);
// The module in use: the one the settings name, else the machine's.
std::string ModuloPKCS11();

// The certificates of every token present on the module in use, token by token.
std::vector<X509Ptr> CertificadosDosTokens();

enum class TResultadoPIN { Aceito, Errado, Bloqueado, Falhou };

// One certificate found on a token, with the way to its private key. Keeps its module loaded while it lives.
class TCertificadoToken {
public:
    struct TModulo;
    TCertificadoToken(std::shared_ptr<TModulo> Modulo, void* Slot, void* Certificado);
    ~TCertificadoToken();
    TCertificadoToken(const TCertificadoToken&) = delete;
    TCertificadoToken& operator=(const TCertificadoToken&) = delete;

    const X509& Certificado() const;
    // The token's label, as the card shows it.
    std::string NomeToken() const;
    // Whether the token already accepted a PIN (from this process).
    bool Conectado() const;
    // Gives the PIN to the token (a login of its user). A PIN the token refuses is never retried here.
    TResultadoPIN Entrar(const std::string& PIN);
    // The private key of the certificate, operating on the token; null while the token wants its PIN first.
    EVP_PKEYPtr ChavePrivada() const;

private:
    std::shared_ptr<TModulo> modulo_;
    void* slot_;
    void* certificado_;
};

// The certificate with that serial number (hexadecimal, blanks and case ignored) on a token of the module in use;
// null when no token present holds it.
std::unique_ptr<TCertificadoToken> LocalizarCertificadoToken(std::string_view NumeroSerie);
