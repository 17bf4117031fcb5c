#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/certstore/PFX.h"
#include "platform/certstore/ROZuSegredo.h"

// The certificate store of this system: a folder of PFX files, each with its password kept encrypted beside it
// in "<file>.senha" (readable only by its owner; see TROZuSegredo). A PFX without a password file is not part of
// the store. Certificates are named after their serial number. Nothing here shows or logs a password.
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
    // Opens one of those files with its password (LerArquivoPFX, AbrirPFX); raises when the file or its password
    // file cannot be read.
    TAberturaPFX Abrir(const std::string& ArquivoPFX, TPFX& PFX) const;

    // Adds a PFX after opening it with Senha: written as "<serial>.pfx" with its encrypted password, both through a
    // temporary file renamed into place. Returns the serial number. The same certificate added again replaces
    // its entry (a new password, say); another certificate with a serial number already in the store is refused
    // naming both holders (serial numbers are unique only per issuing authority). Raises the MensagemPFX text
    // of a PFX that does not open; nothing is written then.
    std::string Adicionar(std::string_view DadosPFX, std::string_view Senha);

    // The file of the certificate with that serial number (hexadecimal text, case and blanks ignored), or an
    // empty text: the serial names the file, so no other PFX is opened. A file its password does not open, or
    // that holds another certificate, gives an empty text.
    std::string LocalizarPorNumeroSerie(std::string_view NumeroSerie) const;

    // Removes the certificate with that serial number and its password; false when it is not in the store.
    bool Remover(std::string_view NumeroSerie);

private:
    std::string ArquivoDaSerie(const std::string& Serie) const;
    // Raises when the file of that serial number is taken by another certificate than Novo (whose PFX is Dados).
    void RecusarOutroDaSerie(const std::string& ArquivoPFX, std::string_view Dados, const X509& Novo) const;

    std::string pasta_;
    TROZuSegredo segredo_;
};

// "certificados" in the installation folder.
std::string PastaCertificadosPadrao();
