/*
 * Holds the rule sets that say where each taxpayer field stands on a registry page: one per state,
 * and one for the centralized page. A rule names a label, the character position where it must
 * stand, and the fields to take from that line or one near it, each with text steps run in order.
 * A set adds steps for every line, the kind of city search and the regime mapping. The short
 * helpers at the top only build these values; the reader interprets them. Lists are built at first
 * use and then shared, and RegrasDoEstado picks a set by state letters.
 */
#include "app/registries/CONSSIN_regras.h"

#include <algorithm>

namespace {

using C = TCampoPagina;
using B = TBuscaCidadePagina;
using R = TRegimePagina;

// The label line (n = 0) or the n-th line after it without trailing blanks; unchanged; trimmed.
constexpr TFontePagina L(int n = 0) { return {TTipoFontePagina::Linha, n}; }
// Keeps the line's blanks, so column positions count from its real start and trailing blanks stay
// in the value.
constexpr TFontePagina Crua(int n) { return {TTipoFontePagina::LinhaCrua, n}; }
// Trims both ends before any step runs, so positions in a following Trecho count from the first
// character that is not blank.
constexpr TFontePagina Aparada(int n) { return {TTipoFontePagina::LinhaAparada, n}; }
// Takes a field as read so far instead of a page line. The rule that fills that field must
// therefore stand earlier in the list.
constexpr TFontePagina Valor(C Campo) { return {TTipoFontePagina::Campo, 0, Campo}; }
constexpr TFontePagina Caixa{TTipoFontePagina::CaixaEstado};
constexpr TFontePagina Vazio{TTipoFontePagina::Vazio};

// Vezes travels in the step's count field: Apos(':', 2) on "CNPJ: 1 IE: 2" leaves " 2", with the
// blank after the colon.
constexpr TPassoPagina Apos(char Caractere, int Vezes = 1) {
    return {TTipoPassoPagina::AposCaractere, {}, Caractere, 0, Vezes};
}
// Posicao starts at 1. After Apos(':') a value often still has its leading blank: Trecho(2, 100)
// turns " RUA A" into "RUA A", while Trecho(1, 100) keeps the blank.
constexpr TPassoPagina Trecho(int Posicao, int Quantidade) {
    return {TTipoPassoPagina::Trecho, {}, 0, Posicao, Quantidade};
}
// Keeps what stands before Texto, to drop the next label on the same line. Writing " UF:" instead
// of "UF:" takes the blank before the label away too.
constexpr TPassoPagina Corta(std::string_view Texto) { return {TTipoPassoPagina::CortarEm, Texto}; }
// Keeps what follows Texto, without Texto itself: De("-") on "X-Y" leaves "Y".
constexpr TPassoPagina De(std::string_view Texto) { return {TTipoPassoPagina::APartirDe, Texto}; }
constexpr TPassoPagina SemPrimeiro(std::string_view Texto) { return {TTipoPassoPagina::SemPrimeiro, Texto}; }
constexpr TPassoPagina Digitos{TTipoPassoPagina::Digitos};
// Upper case without accents, "São Paulo" to "SAO PAULO". City names go through it because the
// city search compares exactly.
constexpr TPassoPagina Normaliza{TTipoPassoPagina::Normalizar};
constexpr TPassoPagina SemBrancosEsquerda{TTipoPassoPagina::BrancosEsquerda};
constexpr TPassoPagina SemBrancosDireita{TTipoPassoPagina::BrancosDireita};
constexpr TPassoPagina Apara{TTipoPassoPagina::Aparar};

// A field changed in place, as the every-line steps do.
TAtribuicaoPagina Ajuste(C Campo, std::vector<TPassoPagina> Passos) { return {Campo, Valor(Campo), std::move(Passos)}; }
// The state letters come from the caller's state box, not from the page, and replace any state
// read before.
TAtribuicaoPagina EstadoDaCaixa() { return {C::Estado, Caixa, {}}; }
// Clears the phone; used by sets in which no label reads one.
TAtribuicaoPagina FoneVazio() { return {C::Fone, Vazio, {}}; }
// Most state pages: the city name normalised, the state letters from the state box.
std::vector<TAtribuicaoPagina> CidadeNormalizada() { return {Ajuste(C::Cidade, {Normaliza}), EstadoDaCaixa()}; }

// AP, PI, RN, PB, PE and AL show the same page; only the state code differs.
TRegrasPagina RegrasNordeste(std::string_view UF, std::string_view Codigo) {
    // One line can carry three fields: "Número: 123 Complemento: SALA 2 Bairro: CENTRO" matches
    // both "Número:" rules and also "Complemento:" at character 13. The number takes " 123
    // Complemento: SA" (20 characters) and cuts it to " 123 "; the complement follows the second
    // colon and is cut to " SALA 2"; the district follows the third, " CENTRO". The blanks left
    // around number and district go at the end of the reading. The 19 characters of the CNPJ leave
    // room for the blank after the colon and the 18 of a masked number.
    return {UF,
            Codigo,
            {
                {"CNPJ:",
                 1,
                 {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 19)}},
                  {C::IE, L(), {Apos(':', 2), Trecho(2, 50), Corta("UF:")}}}},
                {"Razão", 1, {{C::Nome, L(), {Trecho(14, 100)}}}},
                {"Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(1, 100)}}}},
                {"Número:", 1, {{C::Numero, L(), {Apos(':'), Trecho(1, 20), Corta("Complemento:")}}}},
                {"Complemento:", 13, {{C::Complemento, L(), {Apos(':', 2), Trecho(1, 50), Corta(" Bairro:")}}}},
                {"Número:", 1, {{C::Bairro, L(), {Apos(':', 3), Trecho(1, 50)}}}},
                {"UF:",
                 1,
                 {{C::Cidade, L(), {Apos(':', 2), Trecho(1, 50), Corta(" CEP:")}},
                  {C::CEPLido, L(), {Apos(':', 3), Trecho(1, 15)}}}},
                {"Telefone:", 1, {{C::Fone, L(), {Trecho(11, 20), Corta(")")}}}},
            },
            CidadeNormalizada(),
            B::CidadeDepoisEstado,
            R::Nenhum};
}

// The centralized page's labels, which MG's page shows too.
std::vector<TRotuloPagina> RotulosCentralizado() {
    // Values stand two lines below their labels, so the blank lines of the page text count. The
    // city line gives three fields: "3106200 - Belo Horizonte" yields state code "31", city code
    // "3106200" and, after the hyphen, trimmed and normalised, "BELO HORIZONTE". With the code on
    // the page, the sets using these labels search no city table. "Crédito Presumido:" fills only
    // the value the regime mapping looks at, not the regime itself.
    return {
        {"CNPJ:", 1, {{C::CNPJLido, Aparada(2), {}}}},
        {"Inscrição Estadual (IE):", 1, {{C::IE, Crua(2), {}}}},
        {"Nome da Empresa:", 1, {{C::Nome, Crua(2), {}}}},
        {"Logradouro:", 1, {{C::Endereco, Crua(2), {}}}},
        {"Nro:", 1, {{C::Numero, Crua(2), {Trecho(1, 20)}}}},
        {"Bairro:", 1, {{C::Bairro, Aparada(2), {}}}},
        {"CEP:", 1, {{C::CEPLido, Aparada(2), {}}}},
        {"Município IBGE:",
         1,
         {{C::CodEstado, Crua(2), {Trecho(1, 2)}},
          {C::CodCidade, Crua(2), {Trecho(1, 7)}},
          {C::Cidade, Crua(2), {De("-"), SemBrancosDireita, SemBrancosEsquerda, Normaliza}}}},
        {"UF de Localização:", 1, {{C::Estado, L(2), {}}}},
        {"Crédito Presumido:", 1, {{C::ValorRegime, L(2), {}}}},
    };
}

std::vector<TAtribuicaoPagina> TodaLinhaCentralizado() {
    // No state box here: the state letters are read from the page, and this only trims them. Both
    // steps can run on each line, as trimming a trimmed text changes nothing.
    return {Ajuste(C::Numero, {SemBrancosDireita}), Ajuste(C::Estado, {Apara})};
}

// Each entry gives, in this order, the state letters, the state code, the labels, the every-line
// steps, the city search and the regime mapping. Entries stand by rising state code, though the
// lookup goes by letters and needs no order. Label texts must match the page exactly, including a
// leading blank, accents and the page's own misspellings; " CEP:" does not match a line that
// starts with "CEP:".
std::vector<TRegrasPagina> CriarRegrasEstaduais() {
    std::vector<TRegrasPagina> r;
    r.push_back({"RO",
                 "11",
                 {
                     {"C.P.F/C.N.P.J:",
                      1,
                      {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 18)}}, {C::IE, L(), {Apos(':', 2), Trecho(1, 15)}}}},
                     {"Razão Social:", 1, {{C::Nome, L(), {Apos(':'), Trecho(1, 100)}}}},
                     {" ENDEREÇO DA EMPRESA",
                      1,
                      {{C::Endereco, L(1), {Apos(':'), Trecho(1, 100)}},
                       {C::Bairro, L(3), {Apos(':'), Trecho(1, 100)}},
                       {C::Numero, Valor(C::Bairro), {De(":")}},
                       Ajuste(C::Bairro, {Corta("Número:")}),
                       {C::Cidade, L(4), {Apos(':'), Trecho(1, 100)}},
                       {C::CEPLido, L(4), {Apos(':', 2), Trecho(1, 15)}},
                       Ajuste(C::Cidade, {Corta("CEP:")})}},
                 },
                 CidadeNormalizada(),
                 B::EstadoECidade,
                 R::Nenhum});
    // The name is taken by position: "Razão Social:" fills 13 characters, so the value starts at
    // 14. The other fields start at the second character after the colon, past a blank. The phone
    // is cleared at the zip code's label, not on every line.
    r.push_back({"AC",
                 "12",
                 {
                     {"Razão Social", 1, {{C::Nome, L(), {Trecho(14, 100)}}}},
                     {"Cgc:", 1, {{C::CNPJLido, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {"Inscrição Estadual:", 1, {{C::IE, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {"Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {"Complemento:", 1, {{C::Complemento, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {"Número:", 1, {{C::Numero, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {"Bairro:", 1, {{C::Bairro, L(), {Apos(':'), Trecho(2, 100)}}}},
                     // The page spells it so.
                     {"Muncípio:", 1, {{C::Cidade, L(), {Apos(':'), Trecho(2, 100), Corta("UF:")}}}},
                     {"CEP:", 1, {{C::CEPLido, L(), {Apos(':'), Trecho(2, 10)}}, FoneVazio()}},
                 },
                 CidadeNormalizada(),
                 B::EstadoECidade,
                 R::Nenhum});
    // Most labels here start with a blank, which shifts the positions by one: " Razão Social:" has
    // 14 characters, a blank follows, and the name starts at 16. " Município: MANAUS UF: AM" gives
    // "MANAUS", as the cut at " UF:" takes the blank along and leaves a name that can equal the
    // table's. The phone has no label of its own in the rules: it is read from character 27 of the
    // zip code's line.
    r.push_back({"AM",
                 "13",
                 {
                     {" C.N.P.J:",
                      1,
                      {{C::CNPJLido, L(), {Apos(':'), Trecho(2, 18)}}, {C::IE, L(), {Apos(':', 2), Trecho(2, 12)}}}},
                     {" Razão Social:", 1, {{C::Nome, L(), {Trecho(16, 100)}}}},
                     {" Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {"Complemento:", 1, {{C::Complemento, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {" Número:", 1, {{C::Numero, L(), {Apos(':'), Trecho(2, 50), Corta(" Complemento:")}}}},
                     {" Bairro:", 1, {{C::Bairro, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {" Município:", 1, {{C::Cidade, L(), {Apos(':'), Trecho(2, 100), Corta(" UF:")}}}},
                     {" CEP:", 1, {{C::CEPLido, L(), {Apos(':'), Trecho(2, 10)}}, {C::Fone, L(), {Trecho(27, 20)}}}},
                 },
                 CidadeNormalizada(),
                 B::EstadoECidade,
                 R::Nenhum});
    // The state registration and the phone are found by column, 45 on the CNPJ line and 28 on the
    // zip code line, not by counting colons. They depend on the width of the text before them, so
    // a change in the page's layout moves them.
    r.push_back(
        {"RR",
         "14",
         {
             {" CNPJ:", 1, {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 19)}}, {C::IE, L(), {Trecho(45, 20)}}}},
             {" Razão Social:", 1, {{C::Nome, L(), {Trecho(16, 100)}}}},
             {" Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(2, 100)}}}},
             {" Número:",
              1,
              {{C::Complemento, L(), {Apos(':', 2), Trecho(2, 100)}}, {C::Numero, L(), {Apos(':'), Trecho(2, 5)}}}},
             {" Bairro:", 1, {{C::Bairro, L(), {Apos(':'), Trecho(2, 100)}}}},
             {" Município:", 1, {{C::Cidade, L(), {Apos(':'), Trecho(2, 100), Corta(" UF:")}}}},
             {" CEP:", 1, {{C::CEPLido, L(), {Apos(':'), Trecho(2, 10)}}, {C::Fone, L(), {Trecho(28, 20)}}}},
         },
         CidadeNormalizada(),
         B::EstadoECidade,
         R::Nenhum});
    // The city is finished at its own label, so the every-line steps only set the state. "UF:PA
    // Município: BELÉM CEP: 66000-000" gives " BELÉM" after the second colon and the cut, then
    // "BELEM" once normalised and trimmed. The number takes five characters, drops the leading
    // blanks and stops at the next one: " 45 C" becomes "45 C", then "45". The regime starts past
    // the blank after the colon, because the mapping compares whole texts and a leading blank
    // would stop "SIMPLES NACIONAL" from becoming "SN".
    r.push_back(
        {"PA",
         "15",
         {
             {"CNPJ:",
              1,
              {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 18)}},
               {C::IE, L(), {Apos(':', 2), Trecho(1, 100), Corta(" UF:")}}}},
             {"Razão Social:", 1, {{C::Nome, L(), {Trecho(14, 100)}}}},
             {"Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(1, 100)}}}},
             {"Número:",
              1,
              {{C::Numero, L(), {Apos(':'), Trecho(1, 5), SemBrancosEsquerda, Corta(" ")}},
               {C::Complemento, L(), {Apos(':', 2), Trecho(1, 100)}},
               {C::Bairro, L(), {Apos(':', 3), Trecho(1, 100)}}}},
             {"UF:PA Município:",
              1,
              {{C::Cidade,
                L(),
                {Apos(':', 2), Trecho(1, 100), Corta(" CEP:"), Normaliza, SemBrancosDireita, SemBrancosEsquerda}},
               {C::CEPLido, L(), {Apos(':', 3), Trecho(1, 10)}}}},
             {"Regime de Apuração de ICMS:", 1, {{C::Regime, L(), {Apos(':'), Trecho(2, 50)}}}},
         },
         {EstadoDaCaixa()},
         B::EstadoECidade,
         R::Textos});
    // Takes its labels from the shared set, so an edit in RegrasNordeste for one state changes the
    // reading of the other five as well. A page that starts to differ needs an entry of its own.
    r.push_back(RegrasNordeste("AP", "16"));
    // The state registration and the number keep digits only: a number "45-A" becomes "45", and
    // "S/N" becomes empty. The city is normalised and trimmed on each line before the search, so "
    // Palmas " is looked up as "PALMAS".
    r.push_back(
        {"TO",
         "17",
         {
             {" CNPJ/CPF:",
              1,
              {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 18)}}, {C::IE, L(), {Apos(':', 2), Trecho(1, 12), Digitos}}}},
             {" Social:", 1, {{C::Nome, L(), {Apos(':'), Trecho(1, 100)}}}},
             {" Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(1, 100)}}}},
             {" Número:", 1, {{C::Numero, L(), {Apos(':'), Trecho(1, 20), Digitos}}}},
             {" Bairro:", 1, {{C::Bairro, L(), {Apos(':'), Trecho(1, 100)}}}},
             {" CEP:", 1, {{C::CEPLido, L(), {Apos(':'), Trecho(1, 10)}}}},
             {" Município:", 1, {{C::Cidade, L(), {Apos(':'), Trecho(1, 50), Corta("UF:")}}}},
         },
         {Ajuste(C::Cidade, {Normaliza, Apara}), EstadoDaCaixa()},
         B::EstadoECidade,
         R::Nenhum});
    // The city is searched by name alone; the state code still goes into the record but takes no
    // part in the search. The regime keeps the page's own wording, as this set maps nothing.
    // Number and complement share a line: the first is cut at "Complemento:", the second follows
    // the second colon.
    r.push_back(
        {"MA",
         "21",
         {
             {"CGC:", 1, {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 18)}}, {C::IE, L(), {Apos(':', 2), Trecho(1, 15)}}}},
             {"Razão Social:", 1, {{C::Nome, L(), {Apos(':'), Trecho(1, 100)}}}},
             {"Regime Apuração:", 1, {{C::Regime, L(), {Apos(':'), Trecho(1, 100)}}}},
             {"Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(1, 100)}}}},
             {"Número:",
              1,
              {{C::Numero, L(), {Apos(':'), Trecho(1, 50), Corta("Complemento:")}},
               {C::Complemento, L(), {Apos(':', 2), Trecho(1, 100)}}}},
             {"Bairro:", 1, {{C::Bairro, L(), {Apos(':'), Trecho(1, 100)}}}},
             {"Município:", 1, {{C::Cidade, L(), {Apos(':'), Trecho(1, 100), Corta("UF:")}}}},
             {"CEP:", 1, {{C::CEPLido, L(), {Apos(':'), Trecho(1, 8)}}}},
         },
         {Ajuste(C::Cidade, {Normaliza}), FoneVazio(), EstadoDaCaixa()},
         B::CidadeSozinha,
         R::Nenhum});
    r.push_back(RegrasNordeste("PI", "22"));
    // The CNPJ and the state registration start at the third character after their colon, the
    // other fields read after a colon at the second. The zip code takes 15 characters, which may
    // reach into the next label, and the every-line step then keeps the digits: "60000-000 Fone:"
    // becomes "60000000". Repeating that step on later lines leaves the same digits.
    r.push_back({"CE",
                 "23",
                 {
                     {" CNPJ:",
                      1,
                      {{C::CNPJLido, L(), {Apos(':'), Trecho(3, 18)}}, {C::IE, L(), {Apos(':', 2), Trecho(3, 50)}}}},
                     {" Social:", 1, {{C::Nome, L(), {Trecho(10, 100)}}}},
                     {" Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {" Número:",
                      1,
                      {{C::Numero, L(), {Apos(':'), Trecho(2, 20), Corta("Complemento:")}},
                       {C::Complemento, L(), {Apos(':', 2), Trecho(2, 50)}}}},
                     {" Bairro:", 1, {{C::Bairro, L(), {Apos(':'), Trecho(2, 50)}}}},
                     {" Município:", 1, {{C::Cidade, L(), {Apos(':'), Trecho(2, 50), Corta(" UF:")}}}},
                     {" CEP:",
                      1,
                      {{C::CEPLido, L(), {Apos(':'), Trecho(2, 15)}}, {C::Fone, L(), {Apos(':', 2), Trecho(2, 20)}}}},
                 },
                 {Ajuste(C::Cidade, {Normaliza}), Ajuste(C::CEPLido, {Digitos}), EstadoDaCaixa()},
                 B::CidadeDepoisEstado,
                 R::Nenhum});
    r.push_back(RegrasNordeste("RN", "24"));
    r.push_back(RegrasNordeste("PB", "25"));
    r.push_back(RegrasNordeste("PE", "26"));
    r.push_back(RegrasNordeste("AL", "27"));
    // The number is cut out twice: " 123 Complemento: SA" is first cut at the label to " 123 ",
    // then the second Trecho drops the leading blank. The complement stands on that same line,
    // found by its label at character 13, while the district has a line of its own. The nine
    // characters of the zip code are exactly a masked one, "49000-000".
    r.push_back(
        {"SE",
         "28",
         {
             {"CGC:", 1, {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 18)}}, {C::IE, L(), {Apos(':', 2), Trecho(1, 15)}}}},
             {"Razão", 1, {{C::Nome, L(), {Trecho(14, 100)}}}},
             {"Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(2, 100)}}}},
             {"Número:", 1, {{C::Numero, L(), {Apos(':'), Trecho(1, 20), Corta("Complemento:"), Trecho(2, 100)}}}},
             {"Complemento:", 13, {{C::Complemento, L(), {Apos(':', 2), Trecho(1, 50), Corta(" Bairro:")}}}},
             {"Bairro:", 1, {{C::Bairro, L(), {Apos(':'), Trecho(2, 50)}}}},
             {"Município:", 1, {{C::Cidade, L(), {Apos(':'), Trecho(2, 100), Corta("UF:")}}}},
             {"CEP:", 1, {{C::CEPLido, L(), {Apos(':'), Trecho(2, 9)}}}},
         },
         CidadeNormalizada(),
         B::CidadeDepoisEstado,
         R::Nenhum});
    // The state registration is read by column, 16 characters from the 44th of the CNPJ line, and
    // reduced to digits, so its mask and the text around it fall away. The label "Número:" stands
    // in two rules, one for the number and one for the district after the third colon; both run on
    // the line. The regime is read but not mapped, so the page's wording stays.
    r.push_back({"BA",
                 "29",
                 {
                     {"CNPJ:",
                      1,
                      {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 19)}},
                       {C::IE, L(), {Trecho(44, 16), Corta("UF:BA"), Digitos}}}},
                     {"Razão", 1, {{C::Nome, L(), {Trecho(14, 100)}}}},
                     {"Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(1, 100)}}}},
                     {"Número:", 1, {{C::Numero, L(), {Apos(':'), Trecho(1, 5)}}}},
                     {"Complemento:", 13, {{C::Complemento, L(), {Apos(':', 2), Trecho(1, 50), Corta(" Bairro:")}}}},
                     {"Número:", 1, {{C::Bairro, L(), {Apos(':', 3), Trecho(1, 50)}}}},
                     {"UF:",
                      1,
                      {{C::Cidade, L(), {Apos(':', 2), Trecho(1, 50), Corta(" CEP:")}},
                       {C::CEPLido, L(), {Apos(':', 3), Trecho(1, 15)}}}},
                     {"Telefone:", 1, {{C::Fone, L(), {Trecho(11, 20), Corta(")")}}}},
                     {"Regime de Apuração de ICMS:", 1, {{C::Regime, L(), {Apos(':'), Trecho(1, 50)}}}},
                 },
                 {Ajuste(C::Cidade, {Normaliza, SemBrancosDireita}), EstadoDaCaixa()},
                 B::EstadoECidade,
                 R::Nenhum});
    // MG's page is the national centralized portal; the state code is written before each line, so a code
    // read from the page holds only until the next line.
    r.push_back({"MG", "31", RotulosCentralizado(), TodaLinhaCentralizado(), B::Nenhuma, R::CreditoPresumido});
    // " Razão Social :" has a blank before its colon, 15 characters in all, so the name starts at
    // 17, past one more blank. From " Número: 123 Complemento: SALA 2" the number takes the text
    // from "123" on and is cut at " Complemento:" to "123", while the complement is read from the
    // line itself after the second colon. The order of those two rules is therefore free. The
    // regime's texts are mapped to "SN" or "DC".
    r.push_back({"ES",
                 "32",
                 {
                     {" CNPJ:",
                      1,
                      {{C::CNPJLido, L(), {Apos(':'), Trecho(2, 18)}}, {C::IE, L(), {Apos(':', 2), Trecho(2, 20)}}}},
                     {" Razão Social :", 1, {{C::Nome, L(), {Trecho(17, 100)}}}},
                     {" Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {" Número:",
                      1,
                      {{C::Complemento, L(), {Apos(':', 2), Trecho(2, 100)}},
                       {C::Numero, L(), {Apos(':'), Trecho(2, 30), Corta(" Complemento:")}}}},
                     {" Bairro:", 1, {{C::Bairro, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {" Município:", 1, {{C::Cidade, L(), {Apos(':'), Trecho(2, 100), Corta(" UF:")}}}},
                     {" CEP:", 1, {{C::CEPLido, L(), {Apos(':'), Trecho(2, 10)}}, {C::Fone, L(), {Trecho(27, 20)}}}},
                     {"Regime de Apuração:", 1, {{C::Regime, L(), {Apos(':'), Trecho(2, 50)}}}},
                 },
                 CidadeNormalizada(),
                 B::EstadoECidade,
                 R::Textos});
    // Values stand below their headings, from the third character on. "RUA A, 10" is first read
    // whole into the street, the number takes " 10" from it, and only then is the street cut to
    // "RUA A"; the reverse order would lose the number. From "CENTRO - NITEROI - RJ" the district
    // stops at the first " -", and the city drops everything through the first "- " before it is
    // cut, giving "NITEROI". The zip code loses its hyphen on the lines that follow the same way,
    // so "24000-000" ends as "24000000".
    r.push_back({"RJ",
                 "33",
                 {
                     {"Cadastro de Contribuintes", 1, {{C::IE, L(1), {Trecho(3, 20)}}}},
                     {"CNPJ/CPF", 1, {{C::CNPJLido, L(1), {Trecho(3, 19)}}}},
                     {"CONTRIBUINTE (Nome/Razão Social)", 1, {{C::Nome, Aparada(1), {Trecho(1, 100)}}}},
                     // The address line holds street and number apart by a comma, the next one district and
                     // city apart by a hyphen.
                     {"ENDEREÇO COMPLETO",
                      1,
                      {{C::Endereco, L(1), {Trecho(3, 100)}},
                       {C::Numero, Valor(C::Endereco), {De(",")}},
                       Ajuste(C::Endereco, {Corta(",")}),
                       {C::Bairro, L(2), {Trecho(3, 100), Corta(" -")}},
                       {C::Cidade, L(2), {Trecho(3, 100), De("- "), Corta(" -"), Normaliza}},
                       {C::CEPLido, Aparada(3), {Trecho(3, 20)}}}},
                     {"REGIME DE TRIBUTAÇÃO", 1, {{C::Regime, Aparada(1), {Trecho(1, 50)}}}},
                 },
                 {Ajuste(C::CEPLido, {SemPrimeiro("-")}), FoneVazio(), EstadoDaCaixa()},
                 B::EstadoECidade,
                 R::Textos});
    // The city is looked up by state and name, as on the other pages, so that a taxpayer outside the capital
    // gets the code of its own municipality.
    r.push_back({"SP",
                 "35",
                 {
                     {"CNPJ: ", 1, {{C::CNPJLido, L(), {Apos(':'), Trecho(2, 19)}}}},
                     {"IE:", 1, {{C::IE, L(), {Apos(':'), Trecho(2, 16)}}}},
                     {"Nome Empresarial: ", 1, {{C::Nome, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {"Logradouro: ", 1, {{C::Endereco, L(), {Apos(':'), Trecho(2, 100)}}}},
                     {"Nº: ",
                      1,
                      {{C::Numero, L(), {Apos(':'), Trecho(2, 20), Corta("Complemento:")}},
                       {C::Complemento, L(), {Apos(':', 2), Trecho(1, 50)}}}},
                     {"CEP: ",
                      1,
                      {{C::CEPLido, L(), {Apos(':'), Trecho(1, 10)}}, {C::Bairro, L(), {Apos(':', 2), Trecho(2, 50)}}}},
                     {"Município: ", 1, {{C::Cidade, L(), {Apos(':'), Trecho(2, 50), Corta("UF:")}}}},
                     {" Regime de Apuração:", 1, {{C::Regime, L(), {Apos(':'), Trecho(2, 50)}}}},
                 },
                 {Ajuste(C::CEPLido, {Digitos}), Ajuste(C::Cidade, {Normaliza}), FoneVazio(), EstadoDaCaixa()},
                 B::EstadoECidade,
                 R::Textos});
    // Name, district, city and zip code start right after their labels by position: "Nome
    // Empresarial:" has 17 characters, so the name starts at 18. The zip code takes up to 50
    // characters of its line; the digits are kept first and the first eight taken after that, so "
    // 80010-000" gives "80010000". Cutting to eight before removing the mask would lose the last
    // digits. The city is searched by name first, then by name with the state.
    r.push_back({"PR",
                 "41",
                 {
                     {"CNPJ:",
                      1,
                      {{C::CNPJLido, L(), {Apos(':'), Trecho(1, 19)}},
                       {C::IE, L(), {Apos(':', 2), Trecho(1, 50), Corta("UF:")}}}},
                     {"Nome Empresarial:", 1, {{C::Nome, L(), {Trecho(18, 100)}}}},
                     {"Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(1, 100)}}}},
                     {"Número:", 1, {{C::Numero, L(), {Apos(':'), Trecho(1, 20), Corta("Complemento:")}}}},
                     {"Complemento:", 13, {{C::Complemento, L(), {Apos(':', 2), Trecho(1, 50), Corta(" Bairro:")}}}},
                     {"Bairro:", 1, {{C::Bairro, L(), {Trecho(8, 50)}}}},
                     {"Município:", 1, {{C::Cidade, L(), {Trecho(11, 50), Corta("UF:")}}}},
                     {"CEP:", 1, {{C::CEPLido, L(), {Trecho(5, 50)}}}},
                     {"Telefone:", 1, {{C::Fone, L(), {Trecho(11, 20), Corta(")")}}}},
                     {"Regime de apuração de ICMS:", 1, {{C::Regime, L(), {Apos(':'), Trecho(1, 50)}}}},
                 },
                 {Ajuste(C::Cidade, {Normaliza}), Ajuste(C::CEPLido, {Digitos, Trecho(1, 8)}), EstadoDaCaixa()},
                 B::CidadeDepoisEstado,
                 R::Nenhum});
    // Most values stand two characters past the colon, so they are taken from the third; the name
    // follows the same spacing, as its label has 20 characters and the value starts at 23. The
    // complement and the zip code start one character earlier. The state registration is on the
    // line below its label.
    r.push_back({"SC",
                 "42",
                 {
                     {"CPF/CNPJ:", 1, {{C::CNPJLido, L(), {Apos(':'), Trecho(3, 15)}}}},
                     {"Inscrição Estadual:", 1, {{C::IE, L(1), {Trecho(1, 15)}}}},
                     // The page spells it so.
                     {"Nome/Razão Estadual:", 1, {{C::Nome, L(), {Trecho(23, 100)}}}},
                     {"Logradouro:", 1, {{C::Endereco, L(), {Apos(':'), Trecho(3, 100)}}}},
                     {"Número:", 1, {{C::Numero, L(), {Apos(':'), Trecho(3, 30), Corta("Complemento:")}}}},
                     {"Complemento:", 13, {{C::Complemento, L(), {Apos(':', 2), Trecho(2, 50), Corta(" Bairro:")}}}},
                     {"Número:", 1, {{C::Bairro, L(), {Apos(':', 3), Trecho(3, 50)}}}},
                     {"UF:",
                      1,
                      {{C::Cidade, L(), {Apos(':', 2), Trecho(3, 50), Corta(" CEP:")}},
                       {C::CEPLido, L(), {Apos(':', 3), Trecho(2, 15)}}}},
                     {"Telefone:", 1, {{C::Fone, L(), {Trecho(11, 20), Corta(")")}}}},
                 },
                 CidadeNormalizada(),
                 B::EstadoECidade,
                 R::Nenhum});
    // The labels carry no colon, so a rule runs on any line that begins with its word, and a later
    // such line replaces the value. The values stand two lines below. The city is searched by name
    // alone, and the zip code keeps only its digits.
    r.push_back({"RS",
                 "43",
                 {
                     {"CNPJ", 1, {{C::CNPJLido, L(2), {Trecho(1, 18)}}}},
                     {"Razão Social", 1, {{C::Nome, L(2), {Trecho(1, 100)}}}},
                     {"CAD ICMS", 1, {{C::IE, L(2), {Trecho(1, 50)}}}},
                     {"Logradouro", 1, {{C::Endereco, L(2), {Trecho(1, 100)}}}},
                     {"Número", 1, {{C::Numero, L(2), {Trecho(1, 20)}}}},
                     {"Bairro", 1, {{C::Bairro, L(2), {Trecho(1, 50)}}}},
                     {"Município", 1, {{C::Cidade, L(2), {Trecho(1, 50)}}}},
                     {"CEP", 1, {{C::CEPLido, L(2), {Trecho(1, 20)}}}},
                     {"Telefone", 1, {{C::Fone, L(2), {Trecho(1, 20)}}}},
                 },
                 {Ajuste(C::Cidade, {Normaliza}), Ajuste(C::CEPLido, {Digitos}), EstadoDaCaixa()},
                 B::CidadeSozinha,
                 R::Nenhum});
    // CNPJ and state registration are two lines below their labels, the remaining values one line
    // below. "Numero" has no accent here, unlike the other pages' label, and must keep that
    // spelling to match. City lines are read with their blanks, so the every-line step removes
    // those at the end before the exact search.
    r.push_back({"MS",
                 "50",
                 {
                     {"CNPJ", 1, {{C::CNPJLido, L(2), {Trecho(1, 20)}}}},
                     {"Inscrição Estadual", 1, {{C::IE, L(2), {Trecho(1, 20)}}}},
                     {"Razão Social/Nome", 1, {{C::Nome, L(1), {Trecho(1, 100)}}}},
                     {"Logradouro", 1, {{C::Endereco, Crua(1), {Trecho(1, 100)}}}},
                     {"Numero", 1, {{C::Numero, Crua(1), {Trecho(1, 20)}}}},
                     {"CEP", 1, {{C::CEPLido, Crua(1), {Trecho(1, 20)}}}},
                     {"Bairro", 1, {{C::Bairro, Crua(1), {Trecho(1, 50)}}}},
                     {"Município", 1, {{C::Cidade, Crua(1), {Trecho(1, 50)}}}},
                 },
                 {Ajuste(C::Cidade, {Normaliza, SemBrancosDireita}), EstadoDaCaixa()},
                 B::EstadoECidade,
                 R::Nenhum});
    // Values stand one line below their labels. City and state share a line: "CUIABÁ - MT" is cut
    // at " -" to "CUIABÁ" and normalised to "CUIABA". The answer under "Simples Nacional:" goes to
    // the value kept for the mapping, which writes "SN" for "Sim" and "DC" for anything else.
    r.push_back({"MT",
                 "51",
                 {
                     {"CPF/CNPJ:", 1, {{C::CNPJLido, L(1), {Trecho(1, 18)}}}},
                     {"Inscrição estadual:", 1, {{C::IE, L(1), {Trecho(1, 15)}}}},
                     {"Razão social:", 1, {{C::Nome, L(1), {Trecho(1, 100)}}}},
                     {"Logradouro:", 1, {{C::Endereco, L(1), {Trecho(1, 100)}}}},
                     {"Número:", 1, {{C::Numero, L(1), {Trecho(1, 20)}}}},
                     {"Bairro:", 1, {{C::Bairro, L(1), {Trecho(1, 50)}}}},
                     {"Município/UF:", 1, {{C::Cidade, L(1), {Trecho(1, 50), Corta(" -")}}}},
                     {"CEP:", 1, {{C::CEPLido, L(1), {Trecho(1, 10)}}}},
                     {"Simples Nacional:", 1, {{C::ValorRegime, L(1), {Trecho(1, 10)}}}},
                 },
                 CidadeNormalizada(),
                 B::CidadeDepoisEstado,
                 R::SimplesNacional});
    // The state registration's label is looked for at character 19 of its line, behind other text,
    // and its value is on the next line. Lengths are tight: a number keeps its first four
    // characters and a zip code its first eight, blanks included, as these lines are read
    // unchanged.
    r.push_back({"GO",
                 "52",
                 {
                     {"CNPJ:", 1, {{C::CNPJLido, Crua(1), {Trecho(1, 18)}}}},
                     {"Inscrição Estadual - CCE :", 19, {{C::IE, Crua(1), {Trecho(1, 15)}}}},
                     {"Nome Empresarial:", 1, {{C::Nome, Crua(1), {Trecho(1, 100)}}}},
                     {"Logradouro:", 1, {{C::Endereco, Crua(1), {Trecho(1, 100)}}}},
                     {"Número:", 1, {{C::Numero, Crua(1), {Trecho(1, 4)}}}},
                     {"Bairro:", 1, {{C::Bairro, Crua(1), {Trecho(1, 50)}}}},
                     {"Município:", 1, {{C::Cidade, Crua(1), {Trecho(1, 50), Corta("UF:")}}}},
                     {"CEP:", 1, {{C::CEPLido, Crua(1), {Trecho(1, 8)}}}},
                 },
                 CidadeNormalizada(),
                 B::CidadeDepoisEstado,
                 R::Nenhum});
    // Labels have no colon, so the label's last letter serves as the mark: 'F' ends "CNPJ/CPF",
    // 'o' ends "Número" and 'P' ends "CEP", and none of them occurs earlier in its label. The
    // state registration follows the third 'F' of the CNPJ line. Other values start by position,
    // as the district at 7 after the six letters of "BAIRRO". Whatever city the page names, the
    // code searched is that of "BRASILIA"; the name read stays in the record.
    r.push_back({"DF",
                 "53",
                 {
                     {"CNPJ/CPF",
                      1,
                      {{C::CNPJLido, L(), {Apos('F'), Trecho(1, 14)}}, {C::IE, L(), {Apos('F', 3), Trecho(1, 20)}}}},
                     {"RAZÃO ", 1, {{C::Nome, L(), {Trecho(13, 100)}}}},
                     {"LOGRADOURO", 1, {{C::Endereco, L(), {Trecho(11, 100)}}}},
                     {"Número", 1, {{C::Numero, L(), {Apos('o'), Trecho(1, 50), Corta("Complemento")}}}},
                     {"BAIRRO", 1, {{C::Bairro, L(), {Trecho(7, 50)}}}},
                     {"MUNICÍPIO", 1, {{C::Cidade, L(), {Trecho(10, 50), Corta("UF")}}}},
                     {"CEP", 1, {{C::CEPLido, L(), {Apos('P'), Trecho(1, 50), Corta("Telefone")}}}},
                 },
                 {Ajuste(C::Cidade, {Normaliza}), FoneVazio(), EstadoDaCaixa()},
                 B::Brasilia,
                 R::Nenhum});
    return r;
}

}  // namespace

const std::vector<TRegrasPagina>& RegrasEstaduais() {
    // Built at the first call and kept until the program ends, so pointers into the list stay
    // valid; nothing may add to it afterwards.
    static const std::vector<TRegrasPagina> regras = CriarRegrasEstaduais();
    return regras;
}

const TRegrasPagina& RegrasCentralizado() {
    // The empty state code makes the reader leave the one taken from the page, whereas MG's entry,
    // with the same labels, writes "31" anew on each line. Keeping this set out of the state list
    // means no state letters can select it.
    static const TRegrasPagina regras{
        "", "", RotulosCentralizado(), TodaLinhaCentralizado(), B::Nenhuma, R::CreditoPresumido};
    return regras;
}

// The letters are compared exactly, so "sp" finds nothing. For unknown letters the result is null,
// and the reader then returns an empty record.
const TRegrasPagina* RegrasDoEstado(std::string_view UF) {
    const auto& regras = RegrasEstaduais();
    const auto r = std::find_if(regras.begin(), regras.end(), [&](const TRegrasPagina& e) { return e.UF == UF; });
    return r == regras.end() ? nullptr : &*r;
}
