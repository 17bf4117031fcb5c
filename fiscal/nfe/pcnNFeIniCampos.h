#pragma once

// The sections of the NF-e INI exchange format over the groups of TNFe. Each function gives one section's rows
// (platform/ini/IniCampos.h: the key written and the keys the reader tries in turn, form, field, read default)
// or reads and writes one list in the writer's order; the writer and the reader of ROZuNFeNotasFiscais_ini.cpp
// walk them in the format's section order. Definitions by area: pcnNFeIniCampos_ide.cpp (identification,
// referenced documents and parties), pcnNFeIniCampos_det.cpp (items), pcnNFeIniCampos_impostos.cpp (the item's
// taxes), pcnNFeIniCampos_total.cpp (totals, transport, billing and payments) and pcnNFeIniCampos_finais.cpp
// (the closing groups).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/xml/pcnGruposComunsIni.h"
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

// A key under its tag name, read from that name or from its older one.
inline TChave Ou(const std::string& Nome, const std::string& Antigo) { return {Nome, {Nome, Antigo}}; }

// Whether the key holds something other than "FIM" or nothing.
bool Informada(const TMemIniFile& Ini, const std::string& Secao, const std::string& Chave);

// Whether the reader takes a section's group.
using TPresente = std::function<bool(const TMemIniFile&, const std::string& Secao)>;
// The first present of the keys holds something other than "FIM" or nothing.
TPresente PrimeiraInformada(std::vector<std::string> Chaves);

// Rows read only where Presente holds for the section; written as they are.
template <class G>
TCampos<G> LidasSe(TPresente Presente, TCampos<G> Campos) {
    for (auto& c : Campos)
        c.Ler = [Presente, l = c.Ler](G& g, const TMemIniFile& Ini, const std::string& Sec) {
            if (Presente(Ini, Sec)) l(g, Ini, Sec);
        };
    return Campos;
}

// A whole number converted strictly: a value that is missing or no whole number raises EConvertError.
template <class G>
TCampo<G> InteiroEstrito(TChave Chave, int32_t G::*M) {
    return {Chave.Escrita, TUso::Ambos, [M](const G& g) { return std::to_string(g.*M); },
            [M, Chave](G& g, const TMemIniFile& Ini, const std::string& Sec) {
                g.*M = TextoParaInteiro(Ini.ReadString(Sec, ChaveLida(Ini, Sec, Chave), ""));
            }};
}

// The items' sections read, where it exists, under Prefixo in place of the written name.
TSecaoLida AntesSecao(const std::string& Prefixo);

// A group of one section per item, Grupo(item), in Secao followed by the item's number: written where Gravavel
// holds, read where Presente holds for the section (SecaoAntiga when Secao does not exist).
template <class G, class F>
TSubLista<TDetCollectionItem> Unica(std::string Secao, std::string SecaoAntiga, TPresente Presente, F Grupo,
                                    std::function<bool(const TDetCollectionItem&)> Gravavel, TCampos<G> Campos) {
    using D = TDetCollectionItem;
    return {[=](TMemIniFile& Ini, const D& d, const std::string& Pos) {
                if (Gravavel(d)) Gravar(Ini, Secao + Pos, Grupo(d), Campos);
            },
            [=](const TMemIniFile& Ini, D& d, const std::string& Pos) {
                const std::string Lida = SecaoLida(Ini, Secao + Pos, SecaoAntiga + Pos);
                if (Presente(Ini, Lida)) Ler(Ini, Lida, Grupo(d), Campos);
            }};
}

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
// Arma, Combustivel (else comb) with CIDE, encerrante, ICMSComb, ICMSInter and ICMSCons, the taxes
// (ImpostosDoItem), obsContItem and obsFiscoItem. The list ends where Codigo (else cProd) is missing or "FIM".
// Medicines go out with their ANVISA code from layout Versao 4 on, with their batch below it.
TLista<TDetCollectionItem> ListaItens(double Versao);

// The item's taxes, each in a section numbered after the item: ICMS, ICMSUFDEST, IPI, II, PIS, PISST, COFINS,
// COFINSST and ISSQN. Each is read under its own presence test; IPI, PIS and COFINS take their values only with
// a CST their conversion knows, PIS and COFINS go out with the values of their CST alone, and ISSQN is read with a
// base above 0 (ValorBase before vBC) and a municipality that must be a whole number.
TSubListas<TDetCollectionItem> ImpostosDoItem();

// [Total], [ISSQNtot] and [retTrib]: always written and read.
TCampos<TICMSTot> CamposICMSTot();
TCampos<TISSQNtot> CamposISSQNtot();
TCampos<TretTrib> CamposRetTrib();
// [Transportador] (else [transp]), then its lists: [Reboquennn] and [Volumennn] (else [volnnn]) each with its
// seals, [Lacrennnnnn] (read from [lacresnnnnnn] where it exists).
TCampos<TTransp> CamposTransp();
TSubListas<TTransp> ListasTransp();
// [Fatura] (else [fat]) and [Duplicatannn] (else [dupnnn]).
TCampos<TFat> CamposFatura();
TLista<TDupCollectionItem> ListaDuplicatas();
// [pagnnn]: the change is read from every section, the last value above 0 winning, and written once, into the
// last payment's section.
void GravarPagamentos(TMemIniFile& Ini, const TpagCollection& Pagamentos);
void LerPagamentos(const TMemIniFile& Ini, TpagCollection& Pagamentos);

// [infIntermed].
TCampos<TinfIntermed> CamposIntermediador();
// [DadosAdicionais] (else [infAdic]), then [InfAdicnnn] (read from [obsContnnn] where it exists), [ObsFisconnn]
// and [procRefnnn].
TCampos<TInfAdic> CamposInfAdic();
TSubListas<TInfAdic> ListasInfAdic();
// [Exporta] and [Compra], each written and read only where it holds something.
TCampos<TExporta> CamposExporta();
TCampos<TCompra> CamposCompra();
// [cana] with [forDiannn] (a day that must be a whole number) and [deducnnn].
TCampos<TCana> CamposCana();
TSubListas<TCana> ListasCana();
// [infRespTec]: written always, read only where the section exists.
TCampos<TinfRespTec> CamposRespTec();
// [procNFe]: the authorization protocol, written only.
TCampos<TProcNFe> CamposProtocolo();

}  // namespace nfe::ini
