/*
 * Keeps one shared record of the main window's parts; publishing overwrites it whole, and it
 * counts as published once both Modulo and CTe are set.
 */
#include "app/registries/PrincipalCadastros.h"

#include "platform/rtl/Excecoes.h"

namespace {

TPrincipalCadastros& Publicado() {
    static TPrincipalCadastros principal;
    return principal;
}

}  // namespace

void PublicarPrincipalCadastros(const TPrincipalCadastros& Principal) { Publicado() = Principal; }

const TPrincipalCadastros& PrincipalCadastros() {
    if (!Publicado().Modulo || !Publicado().CTe) throw EROZuException("A janela principal ainda não foi criada.");
    return Publicado();
}
