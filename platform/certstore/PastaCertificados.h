#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/certstore/ROZuSegredo.h"

// The certificate store of this system: a folder of PFX files, each with its password kept encrypted beside it
// in "<file>.senha" (readable only by its owner; see TROZuSegredo). A PFX without a password file is not part of
// the store. Certificates added here are named after their serial number. Nothing here shows or logs a password.
// Failures raise EROZuException.
class TPastaCertificados {
public:
    static constexpr const char* ExtensaoSenha = ".senha";

    // Pasta: the store folder; empty means PastaCertificadosPadrao().
    explicit TPastaCertificados(std::string Pasta = "", TROZuSegredo Segredo = TROZuSegredo());

    const std::string& Pasta() const { return pasta_; }

    // The PFX files of the store (full paths), sorted by name; an absent folder is an empty store.
    std::vector<std::string> ArquivosPFX() const;
    // The password of one of those files.
    std::string Senha(const std::string& ArquivoPFX) const;

    // Adds a PFX after checking that Senha opens it: written as "<serial>.pfx" (replacing the same certificate)
    // with its encrypted password, both through a temporary file renamed into place. Returns the serial number.
    // Raises MensagemNaoEhPFX for bytes that are no PFX, MensagemSenhaPFXErrada when Senha does not open them;
    // nothing is written then.
    std::string Adicionar(std::string_view DadosPFX, std::string_view Senha);
    static constexpr const char* MensagemNaoEhPFX =
        "O arquivo escolhido não é um certificado digital A1 (arquivo PFX ou P12).";
    static constexpr const char* MensagemSenhaPFXErrada =
        "A senha informada não abre o certificado: confira a senha do arquivo PFX.";

    // The file of the certificate with that serial number (compared as hexadecimal text without case, blanks
    // ignored), or an empty text. Files whose password does not open them are passed over.
    std::string LocalizarPorNumeroSerie(std::string_view NumeroSerie) const;

    // Removes the certificate with that serial number and its password; false when it is not in the store.
    bool Remover(std::string_view NumeroSerie);

private:
    std::string pasta_;
    TROZuSegredo segredo_;
};

// "certificados" in the installation folder.
std::string PastaCertificadosPadrao();

// Reads a whole file as bytes; raises when it cannot be read.
std::string LerArquivoBinario(const std::string& Arquivo);
