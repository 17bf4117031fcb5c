#pragma once

// The sections of the MDF-e INI exchange format over the groups of TMDFe. Each function gives one section's rows
// (platform/ini/IniCampos.h) or one list's description (platform/ini/IniListas.h) in the writer's order, with the
// read defaults; the writer and the reader of ROZuMDFeManifestos_ini.cpp walk them in the format's section
// order. Definitions by area: pmdfeMDFeIniCampos_ide.cpp (identification, issuer, insurance, product, totals and
// the closing groups), pmdfeMDFeIniCampos_rodo.cpp (road), pmdfeMDFeIniCampos_modais.cpp (air, water, rail) and
// pmdfeMDFeIniCampos_docs.cpp (unloading municipalities and their documents).

#include <string>

#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/xml/pcnGruposComunsIni.h"
#include "platform/ini/IniCampos.h"
#include "platform/ini/IniListas.h"

namespace mdfe::ini {

using namespace ::ini;

// ---- Identification, issuer, insurance, product, totals and the closing groups (the authorised parties and
// the technical responsible are the shared rows of fiscal/xml/pcnGruposComunsIni.h) ----

// [ide] up to UFFim; cUF is written, and read by the caller after [emit], whose state is its default.
// tpEmisPadrao is the configured emission form's code, the default of a missing tpEmis.
TCampos<TIde> CamposIde(const std::string& tpEmisPadrao);
// The trip's keys of [ide], read after the loading municipalities and the route.
TCampos<TIde> CamposIdeViagem();
TLista<TinfMunCarregaCollectionItem> ListaCarrega();
TLista<TinfPercursoCollectionItem> ListaPercurso();
// CNPJ is written; CNPJCPF is read, else CNPJ.
TCampos<Temit> CamposEmit();
// An insurance is read while its insurer or policy is filled or its first endorsement's section exists.
TLista<TSegCollectionItem> ListaSeg();
TCampos<TprodPred> CamposProdPred();
TCampos<TinfLocal> CamposLocal();
TCampos<Ttot> CamposTot();
// Seals: lacres of the manifest, lacRodo of the road group, lacUnidTransp and lacUnidCarga of the units.
TLista<TlacresCollectionItem> ListaLacres(const std::string& Prefixo);
TCampos<TinfAdic> CamposInfAdic();
// Written only.
TCampos<TProcMDFe> CamposProcMDFe();

// ---- Road ----

TCampos<Trodo> CamposRodo();
TCampos<TinfANTT> CamposInfANTT();
// The lists of infANTT: operation codes, toll vouchers (with [valePed] before them) and contracting parties
// and payments with their components, instalments and bank data.
void GravarListasANTT(TMemIniFile& Ini, const TinfANTT& ANTT);
void LerListasANTT(const TMemIniFile& Ini, TinfANTT& ANTT);
// Read only when placa is filled, the owner only when its CNPJCPF is.
TCampos<TveicTracao> CamposVeicTracao();
// Drivers, trailers and seals of the road group.
TSubListas<Trodo> ListasRodo();

// ---- Air, water and rail ----

TCampos<Taereo> CamposAereo();
TCampos<Taquav> CamposAquav();
TSubListas<Taquav> ListasAquav();
TCampos<Tferrov> CamposFerrov();
TSubListas<Tferrov> ListasFerrov();

// ---- Documents ----

// The unloading municipalities, each with its CT-e, NF-e and MDF-e and their dangerous goods, partial delivery
// and transport and cargo units with seals.
TLista<TinfMunDescargaCollectionItem> ListaDescarga();
// The groups of documents carry no mark of their kind: the CT-e, NF-e and MDF-e at one position of a
// municipality share the sections of their dangerous goods and units, and each would read the others' groups.
// Raises EListaIni, naming the section, where documents of two kinds stand at one position and one has groups.
void ConferirGruposDosDocumentos(const TinfDoc& Doc);

}  // namespace mdfe::ini
