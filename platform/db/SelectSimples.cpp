#include "platform/db/SelectSimples.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/TextUtil.h"

namespace {

enum class TTipoPeca { Palavra, Nome, Texto, Marca, Sinal };

// A piece of the text: a word (a keyword or a bare name), a backquoted name, a quoted literal or number, a "?" mark or
// a sign; where it begins and ends in the text.
struct TPeca {
    TTipoPeca Tipo;
    std::string Valor;  // a word or name without quotes; a sign as written
    size_t Inicio, Fim;
};

bool LetraDeNome(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The pieces of Sql; none when a quote is left open or a comment begins.
std::optional<std::vector<TPeca>> Pecas(std::string_view Sql) {
    std::vector<TPeca> pecas;
    size_t i = 0;
    while (i < Sql.size()) {
        const char c = Sql[i];
        const size_t inicio = i;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#' || Sql.substr(i, 2) == "--" || Sql.substr(i, 2) == "/*") return std::nullopt;
        if (c == '\'' || c == '"' || c == '`') {
            std::string valor;
            for (++i;; ++i) {
                if (i >= Sql.size()) return std::nullopt;
                if (c != '`' && Sql[i] == '\\' && i + 1 < Sql.size()) {
                    valor += Sql[++i];
                } else if (Sql[i] == c) {
                    if (i + 1 < Sql.size() && Sql[i + 1] == c) {
                        valor += Sql[++i];
                    } else {
                        break;
                    }
                } else {
                    valor += Sql[i];
                }
            }
            ++i;
            pecas.push_back({c == '`' ? TTipoPeca::Nome : TTipoPeca::Texto, valor, inicio, i});
        } else if (LetraDeNome(c)) {
            while (i < Sql.size() && (LetraDeNome(Sql[i]) || Sql[i] == '.')) ++i;
            const std::string palavra(Sql.substr(inicio, i - inicio));
            const bool numero = std::isdigit(static_cast<unsigned char>(c));
            pecas.push_back({numero ? TTipoPeca::Texto : TTipoPeca::Palavra, palavra, inicio, i});
        } else if (c == '?') {
            pecas.push_back({TTipoPeca::Marca, "?", inicio, ++i});
        } else {
            ++i;
            pecas.push_back({TTipoPeca::Sinal, std::string(1, c), inicio, i});
        }
    }
    return pecas;
}

bool EhPalavra(const TPeca& Peca, const char* Palavra) {
    return Peca.Tipo == TTipoPeca::Palavra && SameText(Peca.Valor, Palavra);
}

// A column or table name: a bare word that is no keyword of the statement, or a backquoted name.
bool EhNome(const TPeca& Peca) {
    if (Peca.Tipo == TTipoPeca::Nome) return true;
    if (Peca.Tipo != TTipoPeca::Palavra || Peca.Valor.find('.') != std::string::npos) return false;
    for (const char* chave : {"select", "from", "where", "order", "by", "asc", "desc"})
        if (SameText(Peca.Valor, chave)) return false;
    return true;
}

// Words that would make a condition more than a test of each row of the table by itself.
constexpr const char* Proibidas[] = {"select", "from",  "join",   "union",     "group",     "having", "limit",
                                     "offset", "into",  "for",    "lock",      "procedure", "window", "over",
                                     "order",  "share", "except", "intersect", "returning"};

// Checks the condition's pieces and counts its marks; none when it is not a condition of the rows alone.
std::optional<size_t> MarcasDaCondicao(const std::vector<TPeca>& Pecas, size_t De, size_t Ate) {
    size_t marcas = 0;
    int parenteses = 0;
    for (size_t k = De; k < Ate; ++k) {
        const TPeca& p = Pecas[k];
        if (p.Tipo == TTipoPeca::Marca) ++marcas;
        if (p.Tipo == TTipoPeca::Palavra &&
            std::ranges::any_of(Proibidas, [&](const char* w) { return SameText(p.Valor, w); }))
            return std::nullopt;
        if (p.Tipo != TTipoPeca::Sinal) continue;
        if (p.Valor == ";" || p.Valor == "@") return std::nullopt;
        if (p.Valor == "(") ++parenteses;
        if (p.Valor == ")" && --parenteses < 0) return std::nullopt;
    }
    if (parenteses != 0 || De == Ate) return std::nullopt;
    return marcas;
}

}  // namespace

std::optional<TSelectSimples> AnalisarSelectSimples(std::string_view Sql) {
    const std::optional<std::vector<TPeca>> lidas = Pecas(Sql);
    if (!lidas) return std::nullopt;
    std::vector<TPeca> p = *lidas;
    if (!p.empty() && p.back().Tipo == TTipoPeca::Sinal && p.back().Valor == ";") p.pop_back();
    size_t k = 0;
    const auto fim = [&] { return k >= p.size(); };
    if (fim() || !EhPalavra(p[k++], "select") || fim()) return std::nullopt;
    TSelectSimples s;
    const size_t inicioColunas = p[k].Inicio;
    if (p[k].Tipo == TTipoPeca::Sinal && p[k].Valor == "*") {
        ++k;
    } else {
        for (;;) {
            if (fim() || !EhNome(p[k++])) return std::nullopt;
            if (fim() || p[k].Tipo != TTipoPeca::Sinal || p[k].Valor != ",") break;
            ++k;
        }
    }
    s.Colunas = std::string(Sql.substr(inicioColunas, p[k - 1].Fim - inicioColunas));
    if (fim() || !EhPalavra(p[k++], "from") || fim() || !EhNome(p[k])) return std::nullopt;
    s.Tabela = p[k++].Valor;
    if (!fim() && EhPalavra(p[k], "where")) {
        const size_t de = ++k;
        while (!fim() && !(EhPalavra(p[k], "order") && k + 1 < p.size() && EhPalavra(p[k + 1], "by"))) ++k;
        const std::optional<size_t> marcas = MarcasDaCondicao(p, de, k);
        if (!marcas) return std::nullopt;
        s.Marcas = *marcas;
        s.Condicao = std::string(Sql.substr(p[de].Inicio, p[k - 1].Fim - p[de].Inicio));
    }
    if (!fim() && EhPalavra(p[k], "order")) {
        k += 2;
        for (;;) {
            if (fim() || !EhNome(p[k])) return std::nullopt;
            TColunaOrdem o{p[k++].Valor};
            if (!fim() && (EhPalavra(p[k], "asc") || EhPalavra(p[k], "desc")))
                o.Descendente = EhPalavra(p[k++], "desc");
            s.Ordem.push_back(o);
            if (fim() || p[k].Tipo != TTipoPeca::Sinal || p[k].Valor != ",") break;
            ++k;
        }
    }
    if (!fim()) return std::nullopt;
    return s;
}
