#pragma once

// The sections of the CT-e INI exchange format over the groups of TCTe: identification, parties, service values
// and taxes. Each function gives one section's rows (pcteCTeIniCampos.h) in the writer's order; the writer and
// the reader of ROZuCTeConhecimentos_ini.cpp walk them in the format's section order.

#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeIniCampos.h"

namespace cte::ini {

// What the rows take from the component: the configured model decides the GTV-e keys of ide; the configured
// emission form and environment are the defaults of tpemis and tpAmb.
struct TContexto {
    TModeloCTe Modelo = moCTe;
    std::string tpEmisPadrao = "1";
    std::string tpAmbPadrao = "2";
};

TCampos<TIde> CamposIde(const TContexto& Contexto);
TCampos<TToma03> CamposToma3();
TCampos<TinfPercursoCollectionItem> CamposInfPercurso();
TCampos<TToma4> CamposToma4();
TCampos<TToma> CamposToma();
// Without the delivery schedule, which the reader takes in two steps (LerEntrega).
TCampos<TCompl> CamposCompl();
void LerEntrega(const TMemIniFile& Ini, TEntrega& Entrega);
TCampos<TPassCollectionItem> CamposPass();
TCampos<TEmit> CamposEmit();
TCampos<TRem> CamposRem();
TCampos<TLocColeta> CamposLocColeta();
TCampos<TLocEnt> CamposLocEnt();
TCampos<TExped> CamposExped();
TCampos<TReceb> CamposReceb();
TCampos<TDest> CamposDest();
TCampos<TEnderEmit> CamposOrigemDestino();
TCampos<TVPrest> CamposVPrest();
TCampos<TCompCollectionItem> CamposComp();
TCampos<TImp> CamposImp();
TCampos<TICMSSN> CamposICMSSN();
TCampos<TICMSUFFim> CamposICMSUFFim();
TCampos<TinfTribFed> CamposInfTribFed();

// Observations: the field name from Campo, else xCampo; the text from Texto, else xTexto. The list ends at a
// missing, "FIM" or empty field name.
void LerObservacoes(const TMemIniFile& Ini, const std::string& Prefixo, TObsContCollection& Lista);

// The ICMS sections in the format's order: each writes its group when the tax situation's code says so, and
// reads it when its CST is present.
void GravarICMS(TMemIniFile& Ini, const TICMS& ICMS);
void LerICMS(const TMemIniFile& Ini, TICMS& ICMS);

}  // namespace cte::ini
