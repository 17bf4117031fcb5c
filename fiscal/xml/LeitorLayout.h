#pragma once

// Reading rules for the document readers that search their text with TLeitor, group by group.
//
// A reader row names the writer's layout row (TCampoLayout; the CT-e's are in pcteCTeCampos*.h) and the model
// field its text goes to, so a tag is spelled once for the writer, the reader and the tests. The row maker says
// how the model takes the text; the layout row gives the tag and, for a number, its decimal places. A maker that
// needs a kind of row (a decimal, a date, a whole number) refuses any other at compile time, so reader and writer
// cannot drift apart:
//
//     Moe(layout::vPrest::vTPrest, &TVPrest::vTPrest)   // the tag vTPrest, two places, kept to four
//
// A group step is mostly a table of rows read in order, so the values stored before a failing field are exactly
// those of the rows above it. Groups and lists are found by their rows too: Leitor.rExtrai(1, layout::ide::Grupo),
// LerLista(Leitor, 2, layout::seg::Lista, ...).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"

namespace leitura {

enum class Tipo : uint8_t {
    Texto,         // tcStr, and the digits-only texts of tcEsp: references decoded
    Inteiro,       // tcInt: the digits, 0 when none
    TextoInteiro,  // the whole text as a whole number; EConvertError when empty or not one
    CNPJCPF,       // CNPJ, else CPF, into one text
    Moeda,         // decimal of the row's places kept to four places
    Real,          // decimal of the row's places kept as read
    Data,          // tcDat, 0 when empty
    DataHora,      // tcDatHor, 0 when empty, the local time as written (its offset in TLeitor::Fusos)
    Hora,          // tcHor, 0 when empty
    Codigo,        // text handed to `Conversor`, which stores the converted value
    CodigoNumero   // the number read by the row's type, as its shortest text ("1", "102"), handed to `Conversor`
};

// Which layout versions read the row.
enum class Quando : uint8_t { Sempre, Abaixo300, Desde300, Desde400 };

// The layout version of a table read without one: the latest, so rows of older layouts are skipped.
inline constexpr double VersaoMaisRecente = 4.0;

// Whether a row of the condition is read in a document of the layout version.
constexpr bool Vale(Quando q, double Versao) {
    switch (q) {
        case Quando::Abaixo300:
            return Versao < 3.0;
        case Quando::Desde300:
            return Versao >= 3.0;
        case Quando::Desde400:
            return Versao >= 4.0;
        default:
            return true;
    }
}

template <class G>
struct Campo {
    const TCampoLayout* Layout;  // null only for CNPJCPF, whose two tags are the reader's own rule
    Tipo tipo;
    std::string G::*texto = nullptr;
    int32_t G::*inteiro = nullptr;
    double G::*numero = nullptr;  // Currency, Double and TDateTime fields
    void (*Conversor)(G&, const std::string&) = nullptr;
    const TGrupoLayout* Parada = nullptr;  // a tag found only after this group's start reads as absent
    Quando quando = Quando::Sempre;
};

namespace detalhe {
// Reached only when a reader row does not fit the kind of its layout row: the compile error names it.
void LinhaDeLeituraDeOutroTipo();

constexpr bool Decimal(TpcnTipoCampo Tipo) { return Tipo >= tcDe2 && Tipo <= tcDe10; }

consteval const TCampoLayout* Exigir(const TCampoLayout& Campo, bool Cabe) {
    if (!Cabe) LinhaDeLeituraDeOutroTipo();
    return &Campo;
}
}  // namespace detalhe

// A code through its conversion; the ok flag is ignored on purpose, so an unknown code gives the table's first
// value.
template <class Conversao>
auto Codigo(Conversao StrTo, const std::string& Texto) {
    bool ok = false;
    return StrTo(ok, Texto);
}

// Row makers, so that a table reads like the layout.
template <class G>
consteval Campo<G> Txt(const TCampoLayout& L, std::string G::*c) {
    return {.Layout = &L, .tipo = Tipo::Texto, .texto = c};
}
template <class G>
consteval Campo<G> Txt(const TCampoLayout& L, std::string G::*c, const TGrupoLayout& Parada) {
    return {.Layout = &L, .tipo = Tipo::Texto, .texto = c, .Parada = &Parada};
}
// A digits-only text: decoded as any text, so that a character reference reads as the digit it stands for.
template <class G>
consteval Campo<G> Esp(const TCampoLayout& L, std::string G::*c) {
    return {.Layout = &L, .tipo = Tipo::Texto, .texto = c};
}
template <class G>
consteval Campo<G> Doc(std::string G::*c) {
    return {.Layout = nullptr, .tipo = Tipo::CNPJCPF, .texto = c};
}
template <class G>
consteval Campo<G> Doc(std::string G::*c, const TGrupoLayout& Parada) {
    return {.Layout = nullptr, .tipo = Tipo::CNPJCPF, .texto = c, .Parada = &Parada};
}
template <class G>
consteval Campo<G> Int(const TCampoLayout& L, int32_t G::*c) {
    return {.Layout = detalhe::Exigir(L, L.Tipo == tcInt), .tipo = Tipo::Inteiro, .inteiro = c};
}
template <class G>
consteval Campo<G> TxtInt(const TCampoLayout& L, int32_t G::*c) {
    return {.Layout = &L, .tipo = Tipo::TextoInteiro, .inteiro = c};
}
template <class G>
consteval Campo<G> Moe(const TCampoLayout& L, double G::*c) {
    return {.Layout = detalhe::Exigir(L, detalhe::Decimal(L.Tipo)), .tipo = Tipo::Moeda, .numero = c};
}
template <class G>
consteval Campo<G> Dbl(const TCampoLayout& L, double G::*c) {
    return {.Layout = detalhe::Exigir(L, detalhe::Decimal(L.Tipo)), .tipo = Tipo::Real, .numero = c};
}
template <class G>
consteval Campo<G> Hor(const TCampoLayout& L, double G::*c) {
    return {.Layout = detalhe::Exigir(L, L.Tipo == tcHor), .tipo = Tipo::Hora, .numero = c};
}
template <class G>
consteval Campo<G> Dat(const TCampoLayout& L, double G::*c) {
    return {.Layout = detalhe::Exigir(L, L.Tipo == tcDat), .tipo = Tipo::Data, .numero = c};
}
// A date-time, whether its row writes it with its offset as text or as tcDatHor (see DataHora).
template <class G>
consteval Campo<G> DtH(const TCampoLayout& L, double G::*c) {
    return {.Layout = detalhe::Exigir(L, L.Tipo == tcDatHor || L.Tipo == tcStr), .tipo = Tipo::DataHora, .numero = c};
}
// constexpr rather than consteval: clang 14 gives a lambda converted to a function pointer inside an immediate
// call an invoker that loses its arguments.
template <class G>
constexpr Campo<G> Cod(const TCampoLayout& L, void (*Conversor)(G&, const std::string&),
                       Quando quando = Quando::Sempre) {
    return {.Layout = &L, .tipo = Tipo::Codigo, .Conversor = Conversor, .quando = quando};
}

namespace detalhe {
template <class T>
struct Membro;
template <class G, class T>
struct Membro<T G::*> {
    using Grupo = G;
};
template <auto Campo>
using GrupoDe = typename Membro<decltype(Campo)>::Grupo;
}  // namespace detalhe

// A coded field: its text through the conversion StrTo into the member (unknown codes give the table's first
// value): Enu<&TIde::tpNF, StrToTipoNFe>(layout::ide::tpNF).
template <auto Membro, auto StrTo>
constexpr Campo<detalhe::GrupoDe<Membro>> Enu(const TCampoLayout& L, Quando quando = Quando::Sempre) {
    using G = detalhe::GrupoDe<Membro>;
    return Cod<G>(
        L, [](G& g, const std::string& s) { g.*Membro = Codigo(StrTo, s); }, quando);
}
// The same for a code held in a number row: the number's text goes through the conversion, so "0102" and an
// absent tag ("0") convert as the number reads.
template <auto Membro, auto StrTo>
constexpr Campo<detalhe::GrupoDe<Membro>> EnuN(const TCampoLayout& L) {
    using G = detalhe::GrupoDe<Membro>;
    Campo<G> c = Cod<G>(L, [](G& g, const std::string& s) { g.*Membro = Codigo(StrTo, s); });
    c.tipo = Tipo::CodigoNumero;
    return c;
}
// The row read only in the layout versions of the condition.
template <class G>
constexpr Campo<G> Em(Quando quando, Campo<G> c) {
    c.quando = quando;
    return c;
}

// Field readers on Leitor.Grupo, by the row's tag.
std::string Texto(TLeitor& Leitor, const TCampoLayout& Campo, const TGrupoLayout* Parada = nullptr);
// The element's text as written, references and all.
std::string Bruto(TLeitor& Leitor, const TCampoLayout& Campo);
int32_t Inteiro(TLeitor& Leitor, const TCampoLayout& Campo);
// The trimmed text as a whole number; EConvertError naming the tag and the text when it is not one.
int32_t TextoInteiro(TLeitor& Leitor, const TCampoLayout& Campo);
// The whole text as a whole number (the runtime's, Decimal.h), for the readers of this namespace.
using ::TextoParaInteiro;
// A decimal row, with the row's places.
double Moeda(TLeitor& Leitor, const TCampoLayout& Campo);
double Real(TLeitor& Leitor, const TCampoLayout& Campo);
TDateTime Data(TLeitor& Leitor, const TCampoLayout& Campo);
// The local date-time as written. Its UTC offset, when it has one, goes to Leitor.Fusos under the row's tag, so
// a writer that writes the offset read gives back the same instant and text.
TDateTime DataHora(TLeitor& Leitor, const TCampoLayout& Campo);
TDateTime Hora(TLeitor& Leitor, const TCampoLayout& Campo);

// A time of day "hh:mm" or "hh:mm:ss" (one or two digits each, ":" whatever the locale); EConvertError
// "'<text>' não é uma hora válida" for anything else, the empty text included.
TDateTime TextoParaHora(const std::string& Texto);

// Reads one row into the group.
template <class G>
void LerCampo(TLeitor& Leitor, G& Grupo, const Campo<G>& c) {
    switch (c.tipo) {
        case Tipo::Texto:
            Grupo.*c.texto = Texto(Leitor, *c.Layout, c.Parada);
            break;
        case Tipo::CNPJCPF:
            Grupo.*c.texto = Leitor.rCampoCNPJCPF(c.Parada ? c.Parada->TAG : "");
            break;
        case Tipo::Inteiro:
            Grupo.*c.inteiro = Inteiro(Leitor, *c.Layout);
            break;
        case Tipo::TextoInteiro:
            Grupo.*c.inteiro = TextoInteiro(Leitor, *c.Layout);
            break;
        case Tipo::Moeda:
            Grupo.*c.numero = Moeda(Leitor, *c.Layout);
            break;
        case Tipo::Real:
            Grupo.*c.numero = Real(Leitor, *c.Layout);
            break;
        case Tipo::Data:
            Grupo.*c.numero = Data(Leitor, *c.Layout);
            break;
        case Tipo::DataHora:
            Grupo.*c.numero = DataHora(Leitor, *c.Layout);
            break;
        case Tipo::Hora:
            Grupo.*c.numero = Hora(Leitor, *c.Layout);
            break;
        case Tipo::Codigo:
            c.Conversor(Grupo, Texto(Leitor, *c.Layout));
            break;
        case Tipo::CodigoNumero:
            c.Conversor(Grupo, Leitor.rCampo(*c.Layout).ToString());
            break;
    }
}

// Reads the rows in order into the group, those of the document's layout version only.
template <class G>
void LerCampos(TLeitor& Leitor, G& Grupo, std::span<const Campo<G>> Campos, double Versao = VersaoMaisRecente) {
    for (const Campo<G>& c : Campos)
        if (Vale(c.quando, Versao)) LerCampo(Leitor, Grupo, c);
}
template <class G, std::size_t N>
void LerCampos(TLeitor& Leitor, G& Grupo, const Campo<G> (&Campos)[N], double Versao = VersaoMaisRecente) {
    LerCampos(Leitor, Grupo, std::span<const Campo<G>>(Campos), Versao);
}
template <class G, std::size_t N>
void LerCampos(TLeitor& Leitor, G& Grupo, const std::array<Campo<G>, N>& Campos, double Versao = VersaoMaisRecente) {
    LerCampos(Leitor, Grupo, std::span<const Campo<G>>(Campos), Versao);
}

// The layout version is a number: a Boolean here is a mistake of an older call, refused at compile time.
template <class G, class Campos>
void LerCampos(TLeitor& Leitor, G& Grupo, const Campos& Linhas, bool Versao) = delete;

// A list at its level: cleared, then one item per group found, from the first on, with no upper limit.
// LerItem reads the item from Leitor.Grupo (the item's group) and may extract deeper levels.
template <class Lista, class F>
void LerLista(TLeitor& Leitor, int Nivel, const TGrupoLayout& Grupo, Lista& Itens, F LerItem) {
    Itens.Clear();
    for (int i = 1; !Leitor.rExtrai(Nivel, Grupo, i).empty(); ++i) LerItem(Itens.New());
}
template <class Lista, class F>
void LerLista(TLeitor& Leitor, int Nivel, const TListaLayout& Layout, Lista& Itens, F LerItem) {
    LerLista(Leitor, Nivel, Layout.Grupo, Itens, LerItem);
}
// A repeated field: one item per element.
template <class Lista, class F>
void LerLista(TLeitor& Leitor, int Nivel, const TCampoLayout& Campo, Lista& Itens, F LerItem) {
    LerLista(Leitor, Nivel, TGrupoLayout{Campo.ID, Campo.TAG}, Itens, LerItem);
}

}  // namespace leitura
