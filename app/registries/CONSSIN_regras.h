#pragma once

#include <string_view>
#include <vector>

// The rule sets with which the registry page reader (CONSSIN_leitor.h) finds a taxpayer's data in the text of a
// state's public registry page or of the national centralized page. Each page has its own labels and positions,
// so each page has one set; one interpreter runs them all. Positions and counts are in characters, not bytes.

// The working-record field a rule writes; ValorRegime is the value read under a page's regime label, kept for
// the whole reading and turned into "SN" or "DC" by the set's regime mapping.
enum class TCampoPagina {
    CNPJLido,
    IE,
    Nome,
    Endereco,
    Numero,
    Complemento,
    Bairro,
    Cidade,
    Estado,
    CEPLido,
    Fone,
    Regime,
    CodEstado,
    CodCidade,
    ValorRegime
};

// Where a rule's value starts from. The page lines are counted from the label line (Deslocamento 0).
enum class TTipoFontePagina {
    Linha,         // the line without its trailing blanks
    LinhaCrua,     // the line unchanged
    LinhaAparada,  // the line trimmed at both ends
    Campo,         // the field's value as the earlier rules left it
    CaixaEstado,   // the state box text
    Vazio,         // the empty text
};

struct TFontePagina {
    TTipoFontePagina Tipo;
    int Deslocamento = 0;
    TCampoPagina Campo = TCampoPagina::CNPJLido;
};

// One step of a rule, applied to the value as the previous step left it.
enum class TTipoPassoPagina {
    AposCaractere,    // what follows the Quantidade-th occurrence of Caractere
    Trecho,           // at most Quantidade characters from the Posicao-th (from 1)
    CortarEm,         // what stands before the first Texto
    APartirDe,        // at most 255 characters after the first Texto
    SemPrimeiro,      // the first Texto removed
    Digitos,          // the digits alone
    Normalizar,       // accents removed, a to z in capitals
    BrancosEsquerda,  // leading blanks removed
    BrancosDireita,   // trailing blanks removed
    Aparar,           // blanks and control characters removed at both ends
};

struct TPassoPagina {
    TTipoPassoPagina Tipo;
    std::string_view Texto = {};
    char Caractere = 0;
    int Posicao = 0;
    int Quantidade = 0;
};

struct TAtribuicaoPagina {
    TCampoPagina Campo;
    TFontePagina Fonte;
    std::vector<TPassoPagina> Passos;
};

// The rules of one label: they run on a line that begins with Rotulo, or that holds it from Posicao on.
struct TRotuloPagina {
    std::string_view Rotulo;
    int Posicao = 1;
    std::vector<TAtribuicaoPagina> Campos;
};

// How the municipality code is found in the city table after each line.
enum class TBuscaCidadePagina {
    Nenhuma,             // the page shows the code
    EstadoECidade,       // state code and city name
    CidadeDepoisEstado,  // city name alone, then state code and city name; each match replaces the code
    CidadeSozinha,       // city name alone
    Brasilia,            // the fixed name "BRASILIA"
};

// How Regime is written after each line.
enum class TRegimePagina {
    Nenhum,            // as read, or untouched
    Textos,            // "SIMPLES NACIONAL" -> "SN", "DEBITO E CREDITO" -> "DC", any other text as read
    SimplesNacional,   // "SN" when the value read is "Sim", else "DC"
    CreditoPresumido,  // "SN" when the value read is "Não informado", else "DC"
};

struct TRegrasPagina {
    std::string_view UF;         // empty for the centralized page
    std::string_view CodEstado;  // written into CodEstado before each line; empty: not written
    std::vector<TRotuloPagina> Rotulos;
    std::vector<TAtribuicaoPagina> TodaLinha;  // run after the labels on each line, in order
    TBuscaCidadePagina Busca;
    TRegimePagina Regime;
};

// The 27 states' sets, in the order of the state box.
const std::vector<TRegrasPagina>& RegrasEstaduais();
// The national centralized page's set.
const TRegrasPagina& RegrasCentralizado();
// The set of the state UF, or null when UF names no state.
const TRegrasPagina* RegrasDoEstado(std::string_view UF);
