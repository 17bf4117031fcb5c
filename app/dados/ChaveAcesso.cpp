#include "app/dados/ChaveAcesso.h"

#include <QVariant>

namespace {

// The white space the server's pattern below takes off too: [[:space:]] of the ASCII letters.
constexpr const char* EspacoBranco = " \t\n\v\f\r";

}  // namespace

std::string ChaveLida(const std::string& Chave) {
    const size_t inicio = Chave.find_first_not_of(EspacoBranco);
    if (inicio == std::string::npos) return {};
    return Chave.substr(inicio, Chave.find_last_not_of(EspacoBranco) - inicio + 1);
}

std::string ChaveLida(const QVariant& Chave) { return ChaveLida(Chave.toString().toStdString()); }

std::string SqlChaveLida(const std::string& Coluna) {
    return "REGEXP_REPLACE(COALESCE(" + Coluna + ", ''), '^[[:space:]]+|[[:space:]]+$', '')";
}
