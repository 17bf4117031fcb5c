#pragma once

// The three address shapes that recur in the CT-e reader's steps, as field rows.

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeR_regras.h"

namespace cte::leitura {

// Payers, sender, dispatcher, receiver and recipient.
inline const Campo<TEndereco> CamposEndereco[] = {
    Txt("xLgr", &TEndereco::xLgr),       Txt("nro", &TEndereco::nro),   Txt("xCpl", &TEndereco::xCpl),
    Txt("xBairro", &TEndereco::xBairro), Int("cMun", &TEndereco::cMun), Txt("xMun", &TEndereco::xMun),
    Int("CEP", &TEndereco::CEP),         Txt("UF", &TEndereco::UF),     Int("cPais", &TEndereco::cPais),
    Txt("xPais", &TEndereco::xPais),
};

// The issuer's address, and the GTV-e's origin and destination.
inline const Campo<TEnderEmit> CamposEnderEmit[] = {
    Txt("xLgr", &TEnderEmit::xLgr),       Txt("nro", &TEnderEmit::nro),   Txt("xCpl", &TEnderEmit::xCpl),
    Txt("xBairro", &TEnderEmit::xBairro), Int("cMun", &TEnderEmit::cMun), Txt("xMun", &TEnderEmit::xMun),
    Int("CEP", &TEnderEmit::CEP),         Txt("UF", &TEnderEmit::UF),     Txt("fone", &TEnderEmit::fone),
};

// Pick-up and delivery places have the same fields in two classes.
template <class Local>
inline const Campo<Local> CamposLocal[] = {
    Doc(&Local::CNPJCPF),      Txt("xNome", &Local::xNome), Txt("xLgr", &Local::xLgr),
    Txt("nro", &Local::nro),   Txt("xCpl", &Local::xCpl),   Txt("xBairro", &Local::xBairro),
    Int("cMun", &Local::cMun), Txt("xMun", &Local::xMun),   Txt("UF", &Local::UF),
};

}  // namespace cte::leitura
