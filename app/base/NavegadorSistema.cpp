/*
 * Hands an address to the registered opener when there is one, otherwise to the desktop, whose
 * failure becomes an exception.
 */
#include "app/base/NavegadorSistema.h"

#include <utility>

#include <QDesktopServices>
#include <QUrl>

#include "platform/rtl/Excecoes.h"

namespace {

// Created on first use, so an opener can be registered even during static initialization.
TAbridorEndereco& Abridor() {
    static TAbridorEndereco abridor;
    return abridor;
}

}  // namespace

void DefinirAbridorEndereco(TAbridorEndereco Abridor_) { Abridor() = std::move(Abridor_); }

void AbrirEndereco(const std::string& Url) {
    if (Abridor()) {
        Abridor()(Url);
        return;
    }
    // StrictMode makes a malformed address an invalid QUrl instead of a corrected one.
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(Url), QUrl::StrictMode)))
        throw EROZuException("Não foi possível abrir o endereço " + Url);
}
