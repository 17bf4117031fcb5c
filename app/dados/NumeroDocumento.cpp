#include "app/dados/NumeroDocumento.h"

#include "platform/db/EscritorDDL.h"

// Only spaces are trimmed, as the server's TRIM does.
std::string ValorNumero(const std::string& Numero) {
    const size_t inicio = Numero.find_first_not_of(' ');
    if (inicio == std::string::npos) return {};
    const std::string texto = Numero.substr(inicio, Numero.find_last_not_of(' ') - inicio + 1);
    if (texto.find_first_not_of("0123456789") != std::string::npos) return texto;
    const size_t digito = texto.find_first_not_of('0');
    return digito == std::string::npos ? "0" : texto.substr(digito);
}

std::string ValorNumeroSql(const std::string& Coluna) {
    const std::string texto = "TRIM(" + Identificador(Coluna) + ")";
    const std::string semZeros = "TRIM(LEADING '0' FROM " + texto + ")";
    return "IF(" + texto + " <> '' AND " + texto + " NOT REGEXP '[^0-9]', IF(" + semZeros + " = '', '0', " + semZeros +
           "), " + texto + ")";
}
