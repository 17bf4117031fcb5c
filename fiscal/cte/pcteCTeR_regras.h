#pragma once

// Reading rules shared by every group step of the CT-e reader (used by the pcteCTeR*.cpp files only).
// A field row names a tag, how its text is read and the model field it goes to; a group step is mostly a table
// of rows read in order, so the values stored before a failing field are exactly those of the rows above it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/DateTime.h"
#include "fiscal/xml/pcnLeitor.h"

namespace cte::leitura {

enum class Tipo : uint8_t {
    Texto,         // tcStr: entities decoded
    Bruto,         // tcEsp: as it stands
    Inteiro,       // tcInt: the digits, 0 when none
    TextoInteiro,  // the whole text as a whole number; EConvertError when empty or not one
    CNPJCPF,       // CNPJ, else CPF, into one text
    Moeda,         // decimal of `Casas` kept to four places
    Real,          // decimal of `Casas` kept as read
    Data,          // tcDat, 0 when empty
    DataHora,      // tcDatHor, 0 when empty; a time-zone offset is ignored
    Codigo         // text handed to `Conversor`, which stores the converted value
};

// Which layout versions read the row.
enum class Quando : uint8_t { Sempre, Abaixo300, Desde300 };

template <class G>
struct Campo {
    const char* TAG;
    Tipo tipo;
    std::string G::*texto = nullptr;
    int32_t G::*inteiro = nullptr;
    double G::*numero = nullptr;  // Currency, Double and TDateTime fields
    void (*Conversor)(G&, const std::string&) = nullptr;
    TpcnTipoCampo Casas = tcDe2;
    const char* Parada = "";  // a tag found only after this one reads as absent
    Quando quando = Quando::Sempre;
};

// Row makers, so that a table reads like the layout.
template <class G>
constexpr Campo<G> Txt(const char* TAG, std::string G::*c, const char* Parada = "") {
    return {.TAG = TAG, .tipo = Tipo::Texto, .texto = c, .Parada = Parada};
}
template <class G>
constexpr Campo<G> Esp(const char* TAG, std::string G::*c) {
    return {.TAG = TAG, .tipo = Tipo::Bruto, .texto = c};
}
template <class G>
constexpr Campo<G> Doc(std::string G::*c, const char* Parada = "") {
    return {.TAG = "CNPJ", .tipo = Tipo::CNPJCPF, .texto = c, .Parada = Parada};
}
template <class G>
constexpr Campo<G> Int(const char* TAG, int32_t G::*c) {
    return {.TAG = TAG, .tipo = Tipo::Inteiro, .inteiro = c};
}
template <class G>
constexpr Campo<G> TxtInt(const char* TAG, int32_t G::*c) {
    return {.TAG = TAG, .tipo = Tipo::TextoInteiro, .inteiro = c};
}
template <class G>
constexpr Campo<G> Moe(const char* TAG, double G::*c, TpcnTipoCampo Casas = tcDe2) {
    return {.TAG = TAG, .tipo = Tipo::Moeda, .numero = c, .Casas = Casas};
}
template <class G>
constexpr Campo<G> Dbl(const char* TAG, double G::*c, TpcnTipoCampo Casas) {
    return {.TAG = TAG, .tipo = Tipo::Real, .numero = c, .Casas = Casas};
}
template <class G>
constexpr Campo<G> Dat(const char* TAG, double G::*c) {
    return {.TAG = TAG, .tipo = Tipo::Data, .numero = c};
}
template <class G>
constexpr Campo<G> DtH(const char* TAG, double G::*c) {
    return {.TAG = TAG, .tipo = Tipo::DataHora, .numero = c};
}
template <class G>
constexpr Campo<G> Cod(const char* TAG, void (*Conversor)(G&, const std::string&), Quando quando = Quando::Sempre) {
    return {.TAG = TAG, .tipo = Tipo::Codigo, .Conversor = Conversor, .quando = quando};
}

// Field readers on Leitor.Grupo.
std::string Texto(TLeitor& Leitor, const std::string& TAG, const std::string& Parada = "");
int32_t Inteiro(TLeitor& Leitor, const std::string& TAG);
// The trimmed text as a whole number; EConvertError naming the tag and the text when it is not one.
int32_t TextoInteiro(TLeitor& Leitor, const std::string& TAG);
double Moeda(TLeitor& Leitor, const std::string& TAG, TpcnTipoCampo Casas = tcDe2);
double Real(TLeitor& Leitor, const std::string& TAG, TpcnTipoCampo Casas);
TDateTime Data(TLeitor& Leitor, const std::string& TAG);
TDateTime DataHora(TLeitor& Leitor, const std::string& TAG);

// A time of day "hh:mm" or "hh:mm:ss" (one or two digits each, ":" whatever the locale); EConvertError
// "'<text>' não é uma hora válida" for anything else, the empty text included.
TDateTime TextoParaHora(const std::string& Texto);

// A code through its conversion; the ok flag is ignored on purpose, so an unknown code gives the table's first
// value.
template <class Conversao>
auto Codigo(Conversao StrTo, const std::string& Texto) {
    bool ok = false;
    return StrTo(ok, Texto);
}

// Reads the rows in order into the group. Version300 decides the rows that depend on the layout version.
template <class G, std::size_t N>
void LerCampos(TLeitor& Leitor, G& Grupo, const Campo<G> (&Campos)[N], bool Versao300 = true) {
    for (const Campo<G>& c : Campos) {
        if ((c.quando == Quando::Abaixo300 && Versao300) || (c.quando == Quando::Desde300 && !Versao300)) continue;
        switch (c.tipo) {
            case Tipo::Texto:
                Grupo.*c.texto = Texto(Leitor, c.TAG, c.Parada);
                break;
            case Tipo::Bruto:
                Grupo.*c.texto = Leitor.rCampo(tcEsp, c.TAG).ToString();
                break;
            case Tipo::CNPJCPF:
                Grupo.*c.texto = Leitor.rCampoCNPJCPF(c.Parada);
                break;
            case Tipo::Inteiro:
                Grupo.*c.inteiro = Inteiro(Leitor, c.TAG);
                break;
            case Tipo::TextoInteiro:
                Grupo.*c.inteiro = TextoInteiro(Leitor, c.TAG);
                break;
            case Tipo::Moeda:
                Grupo.*c.numero = Moeda(Leitor, c.TAG, c.Casas);
                break;
            case Tipo::Real:
                Grupo.*c.numero = Real(Leitor, c.TAG, c.Casas);
                break;
            case Tipo::Data:
                Grupo.*c.numero = Data(Leitor, c.TAG);
                break;
            case Tipo::DataHora:
                Grupo.*c.numero = DataHora(Leitor, c.TAG);
                break;
            case Tipo::Codigo:
                c.Conversor(Grupo, Texto(Leitor, c.TAG));
                break;
        }
    }
}

// A list at its level: cleared, then one item per group found, from the first on, with no upper limit.
// LerItem reads the item from Leitor.Grupo (the item's group) and may extract deeper levels.
template <class Lista, class F>
void LerLista(TLeitor& Leitor, int Nivel, const char* Tag, Lista& Itens, F LerItem) {
    Itens.Clear();
    for (int i = 1; !Leitor.rExtrai(Nivel, Tag, "", i).empty(); ++i) LerItem(Itens.New());
}

}  // namespace cte::leitura
