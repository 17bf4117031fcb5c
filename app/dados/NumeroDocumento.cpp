/*
 * Reduces a document number to its value, in C++ and in SQL alike, so that "09" and " 9" both
 * match "9". CondicaoNumero joins the two: a prefilter on the bare column, then the exact test by
 * value.
 */
#include "app/dados/NumeroDocumento.h"

#include "platform/db/EscritorDDL.h"

// Only spaces are trimmed, as the server's TRIM does.
std::string ValorNumero(const std::string& Numero) {
    const size_t inicio = Numero.find_first_not_of(' ');
    if (inicio == std::string::npos) return {};
    const std::string texto = Numero.substr(inicio, Numero.find_last_not_of(' ') - inicio + 1);
    if (texto.find_first_not_of("0123456789") != std::string::npos) return texto;
    const size_t digito = texto.find_first_not_of('0');
    // "000" gives "0", which keeps it apart from a blank number's empty value.
    return digito == std::string::npos ? "0" : texto.substr(digito);
}

std::string ValorNumeroSql(const std::string& Coluna) {
    const std::string texto = "TRIM(" + Identificador(Coluna) + ")";
    const std::string semZeros = "TRIM(LEADING '0' FROM " + texto + ")";
    return "IF(" + texto + " <> '' AND " + texto + " NOT REGEXP '[^0-9]', IF(" + semZeros + " = '', '0', " + semZeros +
           "), " + texto + ")";
}

TCondicaoSql CondicaoNumero(const std::string& Coluna, const std::string& Numero) {
    const std::string valor = ValorNumero(Numero);
    std::vector<std::string> formas{valor};
    // For 9 this adds "09", "009" and so on, up to LarguraNumero characters; text with a non-digit
    // keeps its single form.
    if (!valor.empty() && valor.find_first_not_of("0123456789") == std::string::npos)
        for (std::string forma = "0" + valor; forma.size() <= LarguraNumero; forma = "0" + forma)
            formas.push_back(forma);
    const std::string coluna = Identificador(Coluna);
    TCondicaoSql condicao{"(" + coluna + " IN (", {}};
    for (const std::string& forma : formas) {
        condicao.Sql += condicao.Valores.empty() ? "?" : ", ?";
        condicao.Valores.push_back(QString::fromStdString(forma));
    }
    // Forms stored with leading blanks are missing from the IN list, so LIKE admits them; the
    // parentheses around the OR hold them to the value test too.
    condicao.Sql += ") OR " + coluna + " LIKE ' %') AND " + ValorNumeroSql(Coluna) + " = ?";
    condicao.Valores.push_back(QString::fromStdString(valor));
    return condicao;
}
