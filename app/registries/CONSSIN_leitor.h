#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/registries/RegistroContribuinte.h"

// Reads a taxpayer's data out of the text of a state's public registry page, or of the national centralized
// registry page, with that page's rule set (CONSSIN_regras.h). No window, browser or database: the caller hands
// in the page lines and a city-table lookup.

// Which page the browser was sent to.
inline constexpr std::string_view OrigemSintegra = "SINTEGRA";
inline constexpr std::string_view OrigemCentralizado = "CENTRALIZADO";

// The municipality code (CODCIDADE) of the city table's row whose DESCCIDADE is Cidade and, when Codest is
// given, whose Codest is it; none when no row matches. Comparisons are exact.
using TBuscaCidade =
    std::function<std::optional<std::string>(const std::optional<std::string>& Codest, const std::string& Cidade)>;

// One row of the city table: state code, name and municipality code.
struct TCidadeTabela {
    std::string Codest, Nome, Codigo;
};

// The city table indexed once for a page's reading: each lookup by state and name, or by name alone, takes
// constant time whatever the page's length. Where rows repeat a name, the first one counts, as a search from the
// top finds it. Comparisons are exact.
class TIndiceCidades {
public:
    explicit TIndiceCidades(const std::vector<TCidadeTabela>& Linhas);
    std::optional<std::string> Buscar(const std::optional<std::string>& Codest, const std::string& Cidade) const;

private:
    std::unordered_map<std::string, std::string> porNome_, porEstadoENome_;
};

// The lines of a page text, split at LF, CR LF or CR.
std::vector<std::string> LinhasDaPagina(std::string_view Texto);

// Reads the page lines into a record that starts empty. The set is the centralized page's when Origem is
// "CENTRALIZADO", the state UFPagina's when Origem is "SINTEGRA"; otherwise nothing is read. The first line is
// never a label line. CaixaEstado is the state box text, written into Estado by the state pages. Origem is
// emptied, so reading again without requesting the page anew reads nothing. An empty BuscaCidade finds no city.
TRegistroContribuinte LerPaginaCadastro(const std::vector<std::string>& Linhas, std::string& Origem,
                                        const std::string& UFPagina, const std::string& CaixaEstado,
                                        const TBuscaCidade& BuscaCidade);

// Why the documents read from a page cannot be stored: the CNPJ or CPF (CNPJLido) or the state registration (IE,
// of the state Estado; "ISENTO" passes) whose check digits fail, named with the value read; "" when both hold.
// A page is outside text, most of them over plain http: what fails its check digits is shown, never stored.
std::string FalhaDosDocumentosLidos(const TRegistroContribuinte& Registro);
