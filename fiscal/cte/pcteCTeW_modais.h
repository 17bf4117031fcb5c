#pragma once

// Rules the modal writers of TCTeW share: opening and closing a layout group, the state check and the state
// registration check with their alert texts, and the "ISENTO" rule of registrations and RNTRC numbers.

#include <string>

#include "fiscal/cte/pcteCTeCampos_modais.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/TextUtil.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace cte::modais {

inline const std::string Isento = "ISENTO";
inline const std::string MsgInvalido = "Conteúdo inválido";
inline constexpr int32_t CodigoPaisBrasil = 1058;

inline bool Preenchido(const std::string& Texto) { return !Trim(Texto).empty(); }

inline void Abrir(TGerador& G, const layout::TGrupoLayout& Grupo) { G.wGrupo(Grupo.TAG, Grupo.ID); }
inline void Fechar(TGerador& G, const layout::TGrupoLayout& Grupo) { G.wGrupo(std::string("/") + Grupo.TAG); }

// After a UF element: the alert names the field's ID, the tag UF and "Sigla da UF", whatever the field says.
inline void VerificarUF(TGerador& G, const TCampoLayout& Campo, const std::string& UF) {
    if (!UFValida(UF)) G.wAlerta(Campo.ID, "UF", layout::DescricaoUF, MsgInvalido);
}

// After an IE element, only when the writer checks registrations: the number against the party's own state.
inline void VerificarIE(const TCTeW& W, TGerador& G, const TCampoLayout& Campo, const std::string& IE,
                        const std::string& UF) {
    if (W.Opcoes.ValidarInscricoes && !InscricaoEstadualValida(IE, UF))
        G.wAlerta(Campo.ID, "IE", "Inscrição Estadual", MsgInvalido);
}

// "ISENTO" (compared untrimmed, case-sensitive) is written as it is in the exempt row; anything else as its
// digits in the row of the number.
inline void wIsento(TGerador& G, const TCampoLayout& Numero, const TCampoLayout& IsentoRow, const std::string& Valor) {
    if (Valor == Isento)
        G.wCampo(IsentoRow, Isento);
    else
        G.wCampo(Numero, SomenteDigitos(Valor));
}

}  // namespace cte::modais

template <class Lista, class Corpo>
void cte::TCTeW::wLista(const layout::TListaLayout& L, const Lista& Itens, Corpo EscreverItem) {
    for (const auto& item : Itens) {
        Gerador.wGrupo(L.TAG, L.ID);
        EscreverItem(item);
        Gerador.wGrupo(std::string("/") + L.TAG);
    }
    wMaximo(L.ID, L.TAG, L.Descricao, Itens.Count(), L.Maximo);
}
