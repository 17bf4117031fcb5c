#pragma once

// The sections of the NF-e INI exchange format over the groups of TNFe. Each function gives one section's rows
// (platform/ini/IniCampos.h: the key written and the keys the reader tries in turn, form, field, read default)
// or reads and writes one list in the writer's order; the writer and the reader of ROZuNFeNotasFiscais_ini.cpp
// walk them in the format's section order. Definitions by area: pcnNFeIniCampos_ide.cpp (identification,
// referenced documents and parties) and pcnNFeIniCampos_det.cpp (items).

#include <string>

#include "fiscal/nfe/pcnNFe.h"
#include "platform/ini/IniCampos.h"
#include "platform/ini/IniListas.h"

namespace nfe::ini {

using namespace ::ini;

// What the rows take from the component: the defaults of the layout version, environment and emission form.
struct TContexto {
    std::string Versao = "4.00";
    std::string tpAmb = "2";
    std::string tpEmis = "1";
};

// The section the reader takes: Nova when it exists, else Antiga.
std::string SecaoLida(const TMemIniFile& Ini, const std::string& Nova, const std::string& Antiga);

// [infNFe]: the Id is written only; the version is written as the model's (2 when it holds none).
TCampos<TNFe> CamposInfNFe(const TContexto& Contexto);
// [Identificacao] (read from [ide] when it is missing); cUF is written here and read from the issuer's section.
TCampos<TIde> CamposIde(const TContexto& Contexto);

// [NFRefnnn]: one section per reference that names a document, its kind in Tipo; the reader takes the kind from
// Tipo, else from the first of refNFe, refCTe, nECF, IE, CNPJ with a value, and ends at a section with none.
void GravarReferencias(TMemIniFile& Ini, const TNFrefCollection& Referencias);
void LerReferencias(const TMemIniFile& Ini, TNFrefCollection& Referencias);

// [Emitente] (else [emit]).
TCampos<TEmit> CamposEmit();
// The identification's state and municipality from the issuer's section: cUF, else the state's code; cMunFG
// (else CidadeCod) only where the identification left it 0, else the issuer's municipality.
void LerOrigem(const TMemIniFile& Ini, const std::string& Secao, TNFe& NFe);
// [Avulsa]: written where its CNPJ is filled, read where the section's CNPJ is.
TCampos<TAvulsa> CamposAvulsa();
// [Destinatario] (else [dest]).
TCampos<TDest> CamposDest();
// [Retirada] and [Entrega]: written where the place's CNPJCPF is filled, read where CNPJ, CPF or CNPJCPF is.
TCampos<TRetirada> CamposLocal();
// The parties allowed to download the XML: written [autXML01] ... with CNPJCPF; read from [autXMLnnn], else
// [autXMLnn], the digits of CNPJ, CPF or CNPJCPF, up to the first number without any.
void GravarAutorizados(TMemIniFile& Ini, const TautXMLCollection& Autorizados);
void LerAutorizados(const TMemIniFile& Ini, TautXMLCollection& Autorizados);

// [Produtonnn] (read from [detnnn] when it is missing) with the item's sections, each numbered after the item:
// NVE, Rastro, DI with LADI (else adi), detExport, impostoDevol, Veiculo (else veicProd), Medicamento (else med),
// Arma, Combustivel (else comb) with CIDE, encerrante, ICMSComb, ICMSInter and ICMSCons, obsContItem and
// obsFiscoItem. The list ends where Codigo (else cProd) is missing or "FIM". Medicines go out with their ANVISA
// code from layout Versao 4 on, with their batch below it.
TLista<TDetCollectionItem> ListaItens(double Versao);

}  // namespace nfe::ini
