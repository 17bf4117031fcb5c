#pragma once

// The rows of the INI exchange formats: one row per key of a section, saying how the key is written from and
// read into its group. The writer and the reader walk the same rows, so a key is named in one place. A
// section is a list of rows over one group; rows of a child group join their parent's list through Dentro.
//
// Value forms: text as is; int in decimal digits (read: "0x" hexadecimal too, anything else the default, a whole
// number outside the row's range EConvertError naming the key);
// dec four decimals, real floating point (platform/ini/IniValores.h); date and datetime in the format
// settings' short date (and long time); code through the enumeration's conversion pair, an unknown text giving
// the pair's fallback. A missing key reads the row's default; a present one, even empty, its value.
// Writing escapes line breaks (EscaparValorIni). Dates that do not parse raise EConvertError.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini/IniFiles.h"
#include "platform/ini/IniTexto.h"
#include "platform/ini/IniValores.h"
#include "platform/rtl/Decimal.h"

namespace ini {

enum class TUso : uint8_t { Ambos, Escrita, Leitura };

template <class G>
struct TCampo {
    using TEscrever = std::function<std::string(const G&)>;
    using TLer = std::function<void(G&, const TMemIniFile&, const std::string& Secao)>;
    using TGravavel = std::function<bool(const G&)>;

    TCampo(std::string AChave, TUso AUso, TEscrever AEscrever, TLer ALer, TGravavel AGravavel = nullptr)
        : Chave(std::move(AChave)),
          Uso(AUso),
          Escrever(std::move(AEscrever)),
          Ler(std::move(ALer)),
          Gravavel(std::move(AGravavel)) {}

    std::string Chave;
    TUso Uso;
    TEscrever Escrever;
    TLer Ler;
    TGravavel Gravavel;  // when set, the key is written only where it holds
};

template <class G>
using TCampos = std::vector<TCampo<G>>;

// A key as written, and the keys the reader tries in turn: the first present one gives the value (for a whole
// number, the first holding one); with none, the row's default. The written name alone when no others are given.
struct TChave {
    TChave(const char* Nome) : Escrita(Nome), Leitura{Nome} {}
    TChave(std::string Nome) : Escrita(Nome), Leitura{std::move(Nome)} {}
    TChave(std::string AEscrita, std::vector<std::string> ALeitura)
        : Escrita(std::move(AEscrita)), Leitura(std::move(ALeitura)) {}

    std::string Escrita;
    std::vector<std::string> Leitura;
};

// The reading key of Chave in the section: the first present one, else the first one (which reads as missing).
std::string ChaveLida(const TMemIniFile& Ini, const std::string& Secao, const TChave& Chave);
// The same for a whole number: the first present one that holds a whole number, whatever its size.
std::string ChaveInteiraLida(const TMemIniFile& Ini, const std::string& Secao, const TChave& Chave);

template <class G>
TCampo<G> Texto(TChave Chave, std::string G::*M, std::string Padrao = "", TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return g.*M; },
            [M, Chave, Padrao](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = Ini.ReadString(Sec, ChaveLida(Ini, Sec, Chave), Padrao);
            }};
}

// Text read only where one of its keys holds a value (then from the first present one); elsewhere the group keeps
// its own.
template <class G>
TCampo<G> TextoSeInformado(TChave Chave, std::string G::*M, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return g.*M; },
            [M, Chave](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                for (const auto& Nome : Chave.Leitura)
                    if (!Ini.ReadString(Sec, Nome, "").empty()) {
                        g.*M = Ini.ReadString(Sec, ChaveLida(Ini, Sec, Chave), "");
                        return;
                    }
            }};
}

template <class G>
TCampo<G> Inteiro(TChave Chave, int32_t G::*M, TFaixaInteira Faixa, int32_t Padrao = 0, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return std::to_string(g.*M); },
            [M, Chave, Padrao, Faixa](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = LerInteiroIni(Ini, Sec, ChaveInteiraLida(Ini, Sec, Chave), Padrao, Faixa);
            }};
}

template <class G>
TCampo<G> Inteiro(TChave Chave, int32_t G::*M, int32_t Padrao = 0, TUso Uso = TUso::Ambos) {
    return Inteiro(std::move(Chave), M, TFaixaInteira{}, Padrao, Uso);
}

// Fixed-point value: stored rounded to four decimals.
template <class G>
TCampo<G> Decimal(TChave Chave, double G::*M, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return DecimalIni(g.*M); },
            [M, Chave](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = ArredondarDecimal(LerDecimalIni(Ini, Sec, ChaveLida(Ini, Sec, Chave)), 4);
            }};
}

template <class G>
TCampo<G> Real(TChave Chave, double G::*M, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return RealIni(g.*M); },
            [M, Chave](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = LerDecimalIni(Ini, Sec, ChaveLida(Ini, Sec, Chave));
            }};
}

// A floating-point value written as a fixed-point one: rounded to four decimals on writing, read as it stands.
template <class G>
TCampo<G> Quantidade(TChave Chave, double G::*M, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return DecimalIni(g.*M); },
            [M, Chave](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = LerDecimalIni(Ini, Sec, ChaveLida(Ini, Sec, Chave));
            }};
}

// Written as the date alone, also where the property holds a time.
template <class G>
TCampo<G> Data(TChave Chave, double G::*M, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return DataIni(g.*M); },
            [M, Chave](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = LerDataHoraIni(Ini, Sec, ChaveLida(Ini, Sec, Chave));
            }};
}

template <class G>
TCampo<G> DataHora(TChave Chave, double G::*M, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return DataHoraIni(g.*M); },
            [M, Chave](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = LerDataHoraIni(Ini, Sec, ChaveLida(Ini, Sec, Chave));
            }};
}

template <class E>
struct TPar {
    std::string (*ParaTexto)(E);
    E (*DeTexto)(bool&, std::string_view);
};

template <class G, class E>
TCampo<G> Codigo(TChave Chave, E G::*M, TPar<E> Par, std::string Padrao, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M, Par](const G& g) { return Par.ParaTexto(g.*M); },
            [M, Par, Chave, Padrao](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                bool ok = false;
                g.*M = Par.DeTexto(ok, Ini.ReadString(Sec, ChaveLida(Ini, Sec, Chave), Padrao));
            }};
}

// The default of a missing key taken from another key of the same section, else the empty text.
struct TOutraChave {
    std::string Chave;
};

template <class G>
TCampo<G> Texto(TChave Chave, std::string G::*M, TOutraChave Padrao, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M](const G& g) { return g.*M; },
            [M, Chave, Padrao](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = Ini.ReadString(Sec, ChaveLida(Ini, Sec, Chave), Ini.ReadString(Sec, Padrao.Chave, ""));
            }};
}

template <class G, class E>
TCampo<G> Codigo(TChave Chave, E G::*M, TPar<E> Par, TOutraChave Padrao, TUso Uso = TUso::Ambos) {
    return {Chave.Escrita, Uso, [M, Par](const G& g) { return Par.ParaTexto(g.*M); },
            [M, Par, Chave, Padrao](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                bool ok = false;
                g.*M = Par.DeTexto(
                    ok, Ini.ReadString(Sec, ChaveLida(Ini, Sec, Chave), Ini.ReadString(Sec, Padrao.Chave, "")));
            }};
}

// The rows of a child group as rows of its parent.
template <class G, class S>
TCampos<G> Dentro(S G::*Sub, const TCampos<S>& Campos) {
    TCampos<G> r;
    for (const auto& c : Campos)
        r.push_back({c.Chave, c.Uso, [Sub, e = c.Escrever](const G& g) { return e(g.*Sub); },
                     [Sub, l = c.Ler](G& g, const TMemIniFile& Ini, const std::string& Sec) { l(g.*Sub, Ini, Sec); },
                     c.Gravavel ? typename TCampo<G>::TGravavel([Sub, v = c.Gravavel](const G& g) { return v(g.*Sub); })
                                : nullptr});
    return r;
}

// Rows read only when the section's key Chave is missing or empty; written as they are.
template <class G>
TCampos<G> SeVazia(const std::string& Chave, TCampos<G> Campos) {
    for (auto& c : Campos)
        c.Ler = [Chave, l = c.Ler](G& g, const TMemIniFile& Ini, const std::string& Sec) {
            if (Ini.ReadString(Sec, Chave, "").empty()) l(g, Ini, Sec);
        };
    return Campos;
}

// Rows read only when the section's key Chave is filled; written as they are.
template <class G>
TCampos<G> SePreenchida(const std::string& Chave, TCampos<G> Campos) {
    for (auto& c : Campos)
        c.Ler = [Chave, l = c.Ler](G& g, const TMemIniFile& Ini, const std::string& Sec) {
            if (!Ini.ReadString(Sec, Chave, "").empty()) l(g, Ini, Sec);
        };
    return Campos;
}

// Rows written only for a group where Condicao holds; read as they are.
template <class G>
TCampos<G> GravadasSe(std::function<bool(const G&)> Condicao, TCampos<G> Campos) {
    for (auto& c : Campos) c.Gravavel = Condicao;
    return Campos;
}

// The rows of a group the format never writes.
template <class G>
TCampos<G> SoLeitura(TCampos<G> Campos) {
    for (auto& c : Campos) c.Uso = TUso::Leitura;
    return Campos;
}

// The rows of a group the format never reads.
template <class G>
TCampos<G> SoEscrita(TCampos<G> Campos) {
    for (auto& c : Campos) c.Uso = TUso::Escrita;
    return Campos;
}

// Rows of several lists in their order.
template <class G>
TCampos<G> Juntar(std::initializer_list<TCampos<G>> Partes) {
    TCampos<G> r;
    for (const auto& p : Partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

template <class G>
void Gravar(TMemIniFile& Ini, const std::string& Secao, const G& Grupo, const TCampos<G>& Campos) {
    for (const auto& c : Campos)
        if (c.Uso != TUso::Leitura && (!c.Gravavel || c.Gravavel(Grupo)))
            Ini.WriteString(Secao, c.Chave, EscaparValorIni(c.Escrever(Grupo)));
}

template <class G>
void Ler(const TMemIniFile& Ini, const std::string& Secao, G& Grupo, const TCampos<G>& Campos) {
    for (const auto& c : Campos)
        if (c.Uso != TUso::Escrita) c.Ler(Grupo, Ini, Secao);
}

}  // namespace ini
