#include "app/dados/AutorizacaoRegistrada.h"

#include <QVariant>

bool AutorizacaoRegistrada(const QVariant& Enviada, const QVariant& Chave) {
    return Enviada.toInt() == 1 && !Chave.toString().trimmed().isEmpty();
}

std::string SqlAutorizacaoRegistrada(const std::string& Tabela) {
    return "(COALESCE(" + Tabela + ".`Enviada`, 0) = 1 AND TRIM(COALESCE(" + Tabela + ".`Chave_acesso`, '')) <> '')";
}
