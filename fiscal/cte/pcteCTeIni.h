#pragma once

// The sections of the CT-e INI exchange format over the groups of TCTe. Each function gives one section's rows
// (platform/ini/IniCampos.h) or one list's description (platform/ini/IniListas.h) in the writer's order; the writer and
// the reader of ROZuCTeConhecimentos_ini.cpp walk them in the format's section order. Definitions by area:
// pcteCTeIni_secoes.cpp (identification, parties, values), pcteCTeIni_icms.cpp (ICMS), pcteCTeIni_carga.cpp
// (cargo and documents), pcteCTeIni_finais.cpp (insurance, billing, GTV-e and the closing groups) and
// pcteCTeIni_modais.cpp (modal groups).

#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/xml/pcnGruposComunsIni.h"
#include "platform/ini/IniCampos.h"
#include "platform/ini/IniListas.h"

namespace cte::ini {

using namespace ::ini;

// What the rows take from the component: the configured model decides the GTV-e keys of ide; the configured
// emission form and environment are the defaults of tpemis and tpAmb; the layout version decides the rail keys.
struct TContexto {
    TModeloCTe Modelo = moCTe;
    std::string tpEmisPadrao = "1";
    std::string tpAmbPadrao = "2";
    TVersaoCTe Versao = ve300;
};

// ---- Identification, parties, values and taxes ----

TCampos<TIde> CamposIde(const TContexto& Contexto);
TCampos<TToma03> CamposToma3();
TLista<TinfPercursoCollectionItem> ListaInfPercurso();
TCampos<TToma4> CamposToma4();
TCampos<TToma> CamposToma();
// Without the delivery schedule, which the reader takes in two steps (LerEntrega).
TCampos<TCompl> CamposCompl();
void LerEntrega(const TMemIniFile& Ini, TEntrega& Entrega);
TLista<TPassCollectionItem> ListaPass();
// Observations: the field name from Campo, else xCampo; the text from Texto, else xTexto. The list ends at a
// missing, "FIM" or empty field name.
TLista<TObsContCollectionItem> ListaObservacoes(const std::string& Prefixo);
TCampos<TEmit> CamposEmit();
TCampos<TRem> CamposRem();
TCampos<TLocColeta> CamposLocColeta();
TCampos<TLocEnt> CamposLocEnt();
TCampos<TExped> CamposExped();
TCampos<TReceb> CamposReceb();
TCampos<TDest> CamposDest();
TCampos<TEnderEmit> CamposOrigemDestino();
TCampos<TVPrest> CamposVPrest();
TLista<TCompCollectionItem> ListaComp();
TCampos<TImp> CamposImp();
TCampos<TICMSSN> CamposICMSSN();
TCampos<TICMSUFFim> CamposICMSUFFim();
TCampos<TinfTribFed> CamposInfTribFed();

// The ICMS sections in the format's order: each writes its group when the tax situation's code says so, and
// reads it when its CST is present.
void GravarICMS(TMemIniFile& Ini, const TICMS& ICMS);
void LerICMS(const TMemIniFile& Ini, TICMS& ICMS);

// ---- Cargo, service of a CT-e OS, carried and previous documents ----

TCampos<TInfCarga> CamposInfCarga();
TLista<TInfQCollectionItem> ListaInfQ();
TCampos<TinfServico> CamposInfServico();
// The item's BP-e key when its chBPe is not empty; else its number (nDoc, else chBPe) and the other keys.
TLista<TinfDocRefCollectionItem> ListaInfDocRef();
// The documents with their transport and cargo units and seals, which are read only.
TLista<TInfNFCollectionItem> ListaInfNF();
TLista<TInfNFeCollectionItem> ListaInfNFe();
TLista<TInfOutrosCollectionItem> ListaInfOutros();
// Read only: issuers from emiDocAnt (else DocAnt), their paper documents from idDocAntPap (else idDocAnt) and
// their electronic ones from idDocAntEle.
TLista<TEmiDocAntCollectionItem> ListaEmiDocAnt();

// ---- Insurance, billing, GTV-e, substitution, complement, annulment and the closing groups ----

TLista<TSegCollectionItem> ListaSeg();
TLista<TSegCollectionItem> ListaInfSeg();
TCampos<TFat> CamposCobr();
TLista<TDupCollectionItem> ListaDup();
TLista<TinfGTVeCollectionItem> ListaInfGTVe();
TCampos<TdetGTV> CamposDetGTV();
TLista<TinfEspecieCollectionItem> ListaInfEspecie();
TLista<TinfVeiculoCollectionItem> ListaInfVeiculo();
TCampos<TInfCteSub> CamposInfCteSub();
// The complemented key from chCte, else chave; an empty one leaves the group as it was.
TCampos<TInfCteComp> CamposInfCteComp();
TCampos<TInfCteAnu> CamposInfCteAnu();
TCampos<TProcCTe> CamposProcCTe();

// ---- Modal groups (only the road groups are written) ----

TCampos<TRodo> CamposRodo();
// Collection orders: written apart from their section, read inside it.
TLista<TOccCollectionItem> ListaOcc();
TSubListas<TRodo> ListasRodo();
// The road group of a CT-e OS: RodoOS, its one vehicle (veic001; read from every veic section in turn) and the
// charter. Written when TAF is not empty; read when TAF (else NroRegEstadual) is not empty.
void GravarRodoOS(TMemIniFile& Ini, const TRodoOS& RodoOS);
void LerRodoOS(const TMemIniFile& Ini, TRodoOS& RodoOS);
TCampos<TAereo> CamposAereo();
TCampos<TAquav> CamposAquav();
TSubListas<TAquav> ListasAquav();
TCampos<TFerrov> CamposFerrov(const TContexto& Contexto);
TSubListas<TFerrov> ListasFerrov(const TContexto& Contexto);
TCampos<TDuto> CamposDuto();
TLista<TPeriCollectionItem> ListaPeri();
TLista<TVeicNovosCollectionItem> ListaVeicNovos();

}  // namespace cte::ini
