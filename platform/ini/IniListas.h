#pragma once

// Repeated sections of the INI exchange formats. An item's section is the list's prefix, the position of the
// item that holds the list (nothing at the top level) and the item's own position, each of a fixed count of
// digits: infUnidTransp + 001 + 002 is the second transport unit of the first document. One description
// (TLista) serves the writer and the reader, at every level.
//
// The reader goes from position 1 until the stop key is missing or "FIM" (or empty, for the lists that say so),
// so a gap ends a list; a nested list starts again at 1 for every parent. Positions have a fixed width, so a
// list holds at most 9, 99 or 999 items (one, two or three digits): the writer refuses a longer one, which it
// could not number without making the sections of nested lists ambiguous, and the reader stops there. The
// refusal is EListaIni, which each document's writer raises again as its component's exception.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ini/IniCampos.h"
#include "platform/rtl/Excecoes.h"

namespace ini {

// A list the INI text cannot hold, such as one longer than its positions can number ("A lista <prefix> tem <n>
// itens; o formato INI comporta no máximo <limit>.").
class EListaIni : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// The most items positions of Digitos digits can number.
int MaximoItens(int Digitos);
// Raises EListaIni when Quantidade items do not fit positions of Digitos digits.
void ConferirTamanhoLista(const std::string& Prefixo, int Quantidade, int Digitos);

template <class L>
using ItemDe = std::remove_reference_t<decltype(std::declval<L&>().New())>;

// A list held by every item of type G, written and read with the item. Posicao is the item's own digits, with
// its parents' in front.
template <class G>
struct TSubLista {
    std::function<void(TMemIniFile&, const G&, const std::string& Posicao)> Gravar;
    std::function<void(const TMemIniFile&, G&, const std::string& Posicao)> Ler;
};

template <class G>
using TSubListas = std::vector<TSubLista<G>>;

// Whether the reader takes item Numero, whose section is Secao, in place of the stop key's test.
using TPresenca =
    std::function<bool(const TMemIniFile&, const std::string& Secao, const std::string& Posicao, int Numero)>;

// The section the reader takes for an item in place of the written name Secao (an older name, other digits).
using TSecaoLida =
    std::function<std::string(const TMemIniFile&, const std::string& Secao, const std::string& Posicao, int Numero)>;

template <class I>
struct TLista {
    std::string Prefixo;
    std::string ChaveParada = "";  // unused with Presenca
    TCampos<I> Campos;
    bool ParaNoVazio = false;
    TSubListas<I> Filhas = {};  // read after the item's own keys, in this order
    TUso Uso = TUso::Ambos;
    int Digitos = 3;
    TSecaoLida SecaoLida = nullptr;
    std::string ChaveParadaSenao = "";  // read as the stop key when that one is missing
    TPresenca Presenca = nullptr;
    // Items where it fails are not written, their numbers left out; with ParaNoNaoGravavel the writer stops at the
    // first of them instead.
    std::function<bool(const I&)> Gravavel = nullptr;
    bool ParaNoNaoGravavel = false;
};

// Reading alternatives: Prefixo when the written section does not exist; the same prefix with three digits when
// the written section's stop key gives no value.
TSecaoLida SenaoSecao(const std::string& Prefixo);
TSecaoLida SenaoTresDigitos(const std::string& Prefixo, const std::string& ChaveParada);

template <class I>
std::string SecaoLidaDoItem(const TMemIniFile& Ini, const TLista<I>& Def, const std::string& Posicao, int Numero) {
    const std::string Secao = SecaoNumerada(Def.Prefixo + Posicao, Numero, Def.Digitos);
    return Def.SecaoLida ? Def.SecaoLida(Ini, Secao, Posicao, Numero) : Secao;
}

template <class I>
bool ItemPresente(const TMemIniFile& Ini, const TLista<I>& Def, const std::string& Secao, const std::string& Posicao,
                  int Numero) {
    if (Def.Presenca) return Def.Presenca(Ini, Secao, Posicao, Numero);
    const std::string Senao = Def.ChaveParadaSenao.empty() ? "FIM" : Ini.ReadString(Secao, Def.ChaveParadaSenao, "FIM");
    const std::string Marca = Ini.ReadString(Secao, Def.ChaveParada, Senao);
    return Marca != "FIM" && !(Def.ParaNoVazio && Marca.empty());
}

template <class L, class I>
void GravarLista(TMemIniFile& Ini, const L& Lista, const TLista<I>& Def, const std::string& Posicao = "") {
    if (Def.Uso == TUso::Leitura) return;
    ConferirTamanhoLista(Def.Prefixo + Posicao, Lista.Count(), Def.Digitos);
    for (int i = 0; i < Lista.Count(); ++i) {
        if (Def.Gravavel && !Def.Gravavel(Lista[i])) {
            if (Def.ParaNoNaoGravavel) break;
            continue;
        }
        Gravar(Ini, SecaoNumerada(Def.Prefixo + Posicao, i + 1, Def.Digitos), Lista[i], Def.Campos);
        for (const auto& Filha : Def.Filhas) Filha.Gravar(Ini, Lista[i], SecaoNumerada(Posicao, i + 1, Def.Digitos));
    }
}

// Reads the items into Novo(), which gives the item to fill: a new one of a list, or always the same group.
template <class I>
void LerItens(const TMemIniFile& Ini, const TLista<I>& Def, const std::string& Posicao,
              const std::function<I&()>& Novo) {
    if (Def.Uso == TUso::Escrita) return;
    for (int n = 1; n <= MaximoItens(Def.Digitos); ++n) {
        const std::string Secao = SecaoLidaDoItem(Ini, Def, Posicao, n);
        if (!ItemPresente(Ini, Def, Secao, Posicao, n)) break;
        I& Item = Novo();
        Ler(Ini, Secao, Item, Def.Campos);
        for (const auto& Filha : Def.Filhas) Filha.Ler(Ini, Item, SecaoNumerada(Posicao, n, Def.Digitos));
    }
}

template <class L, class I>
void LerLista(const TMemIniFile& Ini, L& Lista, const TLista<I>& Def, const std::string& Posicao = "") {
    LerItens<I>(Ini, Def, Posicao, [&Lista]() -> I& { return Lista.New(); });
}

// The list Membro of every item of type G.
template <class G, class L>
TSubLista<G> Filha(L G::*Membro, TLista<ItemDe<L>> Def) {
    return {
        [Membro, Def](TMemIniFile& Ini, const G& g, const std::string& Pos) { GravarLista(Ini, g.*Membro, Def, Pos); },
        [Membro, Def](const TMemIniFile& Ini, G& g, const std::string& Pos) { LerLista(Ini, g.*Membro, Def, Pos); }};
}

// A list read into an item of its own, added to Externa only when the list's first item is there: the paper and
// the electronic previous documents of an issuer each come in a new idDocAnt item. Never written.
template <class G, class LE, class IE, class LI>
TSubLista<G> FilhaEmItemNovo(LE G::*Externa, LI IE::*Interna, TLista<ItemDe<LI>> Def) {
    static_assert(std::is_same_v<IE, ItemDe<LE>>);
    using I = ItemDe<LI>;
    return {[](TMemIniFile&, const G&, const std::string&) {},
            [Externa, Interna, Def](const TMemIniFile& Ini, G& g, const std::string& Pos) {
                if (!ItemPresente(Ini, Def, SecaoLidaDoItem(Ini, Def, Pos, 1), Pos, 1)) return;
                IE& Novo = (g.*Externa).New();
                LerItens<I>(Ini, Def, Pos, [&Novo, Interna]() -> I& { return (Novo.*Interna).New(); });
            }};
}

// The lists of a section that is no item of a list (the road group's orders, vehicles, seals...).
template <class G>
void GravarListas(TMemIniFile& Ini, const G& Grupo, const TSubListas<G>& Listas) {
    for (const auto& l : Listas) l.Gravar(Ini, Grupo, "");
}

template <class G>
void LerListas(const TMemIniFile& Ini, G& Grupo, const TSubListas<G>& Listas) {
    for (const auto& l : Listas) l.Ler(Ini, Grupo, "");
}

}  // namespace ini
