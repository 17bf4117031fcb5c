#pragma once

// What every document writer does with the layout rows of fiscal/xml/pcnTipoCampo.h beyond writing a field:
// opening and closing a group, the "filled" test that decides whether an optional group is written, and a
// repeated group with its cap alert. The fields themselves go through TGerador::wCampo(row, value).

#include <initializer_list>
#include <string>
#include <string_view>

#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnTipoCampo.h"

// Whether the text holds anything but blanks (TextoPreenchido counts blanks as content; a writer does not).
bool Preenchido(std::string_view Texto);
// Whether one of the amounts is above zero: a group of amounts is written then; a negative amount does not call
// it.
bool AlgumPositivo(std::initializer_list<double> Valores);

// The group's start tag, with its ID for the TXT layout, and its end tag.
void Abrir(TGerador& Gerador, const TGrupoLayout& Grupo);
void Fechar(TGerador& Gerador, const TGrupoLayout& Grupo);
// The root of a message or a document: the group's start tag with the attributes xmlns and versao, in that order.
void AbrirMensagem(TGerador& Gerador, const TGrupoLayout& Grupo, const std::string& Namespace,
                   const std::string& Versao);

// A text the user typed, written as wCampo writes it; when the writer's option folds accents and that changes the
// text, an alert says so, for the text sent is then not the one typed.
void wTextoDigitado(TGerador& Gerador, const TCampoLayout& Campo, const std::string& Texto);

// While it lives, the writer puts a signed document's texts out as they are held, neither accents nor blanks
// folded: its texts were read with its signature, which covers them as they are. Assinado false (a document
// signed after this writing, or not at all) changes nothing. Gerador must outlive it.
class TTextosAssinados {
public:
    TTextosAssinados(TGerador& Gerador, bool Assinado);
    ~TTextosAssinados();
    TTextosAssinados(const TTextosAssinados&) = delete;
    TTextosAssinados& operator=(const TTextosAssinados&) = delete;

private:
    TGeradorOpcoes& Opcoes_;
    const bool RetirarAcentos_, RetirarEspacos_;
};

// The cap alert of a list of Quantidade items: above the cap, "Número de ocorrências maior que o máximo
// permitido - Máximo " and the cap text. Every item is written all the same; the cap only alerts.
void wMaximo(TGerador& Gerador, const TListaLayout& Lista, int Quantidade);

// Each item inside its own group, in list order (EscreverItem writes the group's content). Itens is one of the
// models' owning lists.
template <class Itens, class Corpo>
void wGrupos(TGerador& Gerador, const TGrupoLayout& Grupo, const Itens& itens, Corpo EscreverItem) {
    for (const auto& item : itens) {
        Abrir(Gerador, Grupo);
        EscreverItem(item);
        Fechar(Gerador, Grupo);
    }
}

// The items of a capped list (wGrupos), then its cap alert.
template <class Itens, class Corpo>
void wLista(TGerador& Gerador, const TListaLayout& Lista, const Itens& itens, Corpo EscreverItem) {
    wGrupos(Gerador, Lista.Grupo, itens, EscreverItem);
    wMaximo(Gerador, Lista, itens.Count());
}

// The cap alert first, then the items: for the layouts that check a list's count before its items.
template <class Itens, class Corpo>
void wListaAlertaAntes(TGerador& Gerador, const TListaLayout& Lista, const Itens& itens, Corpo EscreverItem) {
    wMaximo(Gerador, Lista, itens.Count());
    wGrupos(Gerador, Lista.Grupo, itens, EscreverItem);
}
