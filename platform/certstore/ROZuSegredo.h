#pragma once

#include <string>
#include <string_view>

// Passwords at rest: the certificate, database and mail passwords that the settings files and the certificate
// store keep. A value is written encrypted (AES-256-GCM, random nonce) with the configured key when there is one,
// else with a random key of this installation kept in the file "segredos.chave" of the key folder, readable only
// by its owner and made on first use. Older values written as Base64 (of the plain or scrambled password) or in
// the clear are still read. Nothing here logs or shows a password; failures name the file, never the value.
// Raises EROZuException when the key file cannot be made or read, or an encrypted value does not decrypt.
class TROZuSegredo {
public:
    static constexpr const char* NomeArquivoChave = "segredos.chave";

    // PastaChave: folder of the installation key file (the configuration folder); empty means the installation
    // folder. ChaveConfigurada: the key configured by the administrator; when blank the installation key is used.
    explicit TROZuSegredo(std::string PastaChave = "", std::string ChaveConfigurada = "");

    std::string Cifrar(std::string_view Senha) const;
    // Decrypts a value written by Cifrar. Any other value is an older one: when it is Base64 of a readable text
    // (after unscrambling with ChaveLegada when that is given), that text; otherwise the value itself.
    std::string Decifrar(std::string_view Valor, std::string_view ChaveLegada = "") const;
    // Whether the value has the form Cifrar writes.
    static bool Cifrado(std::string_view Valor);

    const std::string& PastaChave() const { return pastaChave_; }

private:
    std::string Chave() const;  // the 32 bytes of the AES key
    char TipoChave() const { return chaveConfigurada_.empty() ? 'i' : 'c'; }

    std::string pastaChave_;
    std::string chaveConfigurada_;
};

// The scrambling step of the older settings and of the password held in memory: every byte is xor-ed with the key
// byte of its position (the key repeated), except a byte equal to that key byte, which stays. An empty text or key
// gives the text unchanged; applying it twice with the same key gives back any text without zero bytes.
std::string Embaralhar(std::string_view Texto, std::string_view Chave);
