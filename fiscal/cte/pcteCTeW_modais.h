#pragma once

// Rules the modal writers of TCTeW share: the state check and the state registration check with their alert
// texts, and the "ISENTO" rule of registrations and RNTRC numbers. Groups and lists go through
// fiscal/xml/GeradorLayout.h.

#include <string>

#include "fiscal/cte/pcteCTeCampos_modais.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte::modais {

inline const std::string Isento = "ISENTO";
inline const std::string MsgInvalido = "Conteúdo inválido";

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
