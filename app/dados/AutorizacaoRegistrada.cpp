/*
 * Tests for a recorded authorization on values in memory and again as SQL; a change to one must
 * reach the other.
 */
#include "app/dados/AutorizacaoRegistrada.h"

#include <QVariant>

#include "app/dados/ChaveAcesso.h"

bool AutorizacaoRegistrada(const QVariant& Enviada, const QVariant& Chave) {
    return Enviada.toInt() == 1 && !ChaveLida(Chave).empty();
}

std::string SqlAutorizacaoRegistrada(const std::string& Tabela) {
    return "(COALESCE(" + Tabela + ".`Enviada`, 0) = 1 AND COALESCE(" + Tabela + ".`Chave_acesso`, '') <> '')";
}
