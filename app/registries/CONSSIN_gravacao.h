#pragma once

#include <string>
#include <string_view>

#include "app/registries/RegistroContribuinte.h"

class Tfrmmodule;

// Saving a taxpayer found by the registry lookup window into the row its caller edits: a carrier (qtransp), a
// client (tblclientes) or a company (the companies window's tblcadastroempresas), by the caller's mode. The row is
// found by its CNPJ column, equal to the document; it is left in edit or insert state, unposted, for the caller's own
// save button.

inline constexpr std::string_view ModoMatriz = "MATRIZ";
inline constexpr std::string_view ModoClientes = "CLIENTES";
inline constexpr std::string_view ModoTransportadoras = "TRANSPORTADORAS";

// Where the taxpayer came from: a registry page (document CNPJLido, zip code CEPLido) or the registry web
// service (CNPJ, CEP).
enum class TVarianteCadastro { Pagina, Consulta };

enum class TResultadoGravacao {
    NadaGravado,  // the mode names no table
    Existente,    // the row with that document was edited
    Novo,         // a new row was started (or the row being inserted filled)
};

// The library columns a company saved from a page gets, as numbers of the main window's library lists
// (cbSSLLib, cbCryptLib, cbHttpLib, cbXmlSignLib, cbSSLType).
struct TBibliotecaEmpresa {
    const char* Coluna;
    const char* Lista;
    int Indice;
};
inline constexpr TBibliotecaEmpresa BibliotecasEmpresa[] = {
    {"SSLLib", "cbSSLLib", 4},         {"CryptLib", "cbCryptLib", 3}, {"HttpLib", "cbHttpLib", 2},
    {"XmlSignLib", "cbXmlSignLib", 4}, {"ssltype", "cbSSLType", 0},
};

// Writes Registro by Modo. "TRANSPORTADORAS" and "CLIENTES" edit the row of that document or start a new one
// (unless one is being inserted). "MATRIZ": a known company from the web service is edited (FILIAL1 0); a known
// company from a page gets the library columns alone; a new company is numbered after the highest CodEmp (also
// Codigo1, FILIAL1 0) and, from a page, also gets its regime as TipoCadastro, the fixed Permitir, Contabilidade
// and Cnae, and the library columns. The name, street, number, district and city (and a company's complement) take
// the 60 characters the web service and the documents allow; a longer text (read from a page) is cut to its column,
// as any other text. Database failures are raised.
TResultadoGravacao GravarContribuinte(Tfrmmodule& Modulo, std::string_view Modo, TVarianteCadastro Variante,
                                      const TRegistroContribuinte& Registro);
