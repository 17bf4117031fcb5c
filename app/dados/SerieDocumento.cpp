#include "app/dados/SerieDocumento.h"

#include "platform/db/EscritorDDL.h"

// The series column holds five characters at most, so the digits always fit.
int64_t NumeroSerie(const std::string& Serie) {
    int64_t n = 0;
    for (const char c : Serie)
        if (c >= '0' && c <= '9' && n < 100000000000000LL) n = n * 10 + (c - '0');
    return n;
}

bool MesmaSerie(const std::string& A, const std::string& B) { return NumeroSerie(A) == NumeroSerie(B); }

std::string NumeroSerieSql(const std::string& Coluna) {
    return "CAST(CONCAT('0', REGEXP_REPLACE(COALESCE(" + Identificador(Coluna) + ", ''), '[^0-9]', '')) AS UNSIGNED)";
}
