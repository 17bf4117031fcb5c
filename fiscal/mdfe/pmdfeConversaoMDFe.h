#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fiscal/xml/pcnConversao.h"

// Enumerations of the MDF-e (electronic cargo manifest, model 58) alone, each held in one unsigned byte, and their
// code texts. What the MDF-e shares with the CT-e and NF-e (environment, emission type and process, yes/no
// indicator, unit of measure, vehicle, owner, navigation, cargo and transport units, event kinds) lives in
// fiscal/xml/pcnConversao.h. Ordinals are fixed: INI files store them, and a field nobody set holds the first value.
//
// The conversions follow the rules of the shared conversion core (fiscal/xml/pcnConversao.h): <Stem>ToStr gives
// the layout code of the value's last row or the empty text; StrTo<Stem>(ok, s) compares s with every row ignoring
// ASCII case, nothing trimmed (last match wins) and, without a match, gives ok = false and the value of the
// table's FIRST row. Where a value has the empty code, the empty text is an ordinary row. Nothing here throws or
// keeps state, except the start-up registration at the end.

namespace mdfe {

// Namespace of the MDF-e national layout, carried by every MDF-e message and processed document.
inline constexpr const char* NAME_SPACE_MDFE = "http://www.portalfiscal.inf.br/mdfe";

enum TTpEmitenteMDFe : uint8_t { teTransportadora, teTranspCargaPropria, teTranspCTeGlobalizado };
enum TModalMDFe : uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum TVersaoMDFe : uint8_t { ve100, ve300 };

// The MDF-e web service a request goes to.
enum TLayOutMDFe : uint8_t {
    LayMDFeRecepcao,
    LayMDFeRetRecepcao,
    LayMDFeConsulta,
    LayMDFeStatusServico,
    LayMDFeEvento,
    LayMDFeConsNaoEnc,
    LayMDFeDistDFeInt,
    LayMDFeRecepcaoSinc
};

// The XML schema a message, modal group or event is validated against.
enum TSchemaMDFe : uint8_t {
    schErro,
    schMDFe,
    schEventoMDFe,
    schconsReciMDFe,
    schconsSitMDFe,
    schconsStatServMDFe,
    schmdfeModalAereo,
    schmdfeModalAquaviario,
    schmdfeModalFerroviario,
    schmdfeModalRodoviario,
    schevCancMDFe,
    schevEncMDFe,
    schevIncCondutorMDFe,
    schdistDFeInt,
    schconsMDFeNaoEnc,
    schevInclusaoDFeMDFe,
    schevPagtoOperMDFe,
    schevConfirmaServMDFe,
    schevAlteracaoPagtoServMDFe
};

// What the MDF-e component is doing right now. No text form.
enum TStatusROZuMDFe : uint8_t {
    stMDFeIdle,
    stMDFeStatusServico,
    stMDFeRecepcao,
    stMDFeRetRecepcao,
    stMDFeConsulta,
    stMDFeRecibo,
    stMDFeEmail,
    stMDFeEvento,
    stMDFeDistDFeInt,
    stMDFeEnvioWebService
};

enum TTransportadorMDFe : uint8_t { ttNenhum, ttETC, ttTAC, ttCTC };
enum TRspSegMDFe : uint8_t { rsEmitente, rsTomadorServico };
enum TCarga : uint8_t {
    tcGranelSolido,
    tcGranelLiquido,
    tcFrigorificada,
    tcConteinerizada,
    tcCargaGeral,
    tcNeogranel,
    tcPerigosaGranelSolido,
    tcPerigosaGranelLiquido,
    tcPerigosaCargaFrigorificada,
    tcPerigosaConteinerizada,
    tcPerigosaCargaGeral
};
enum TIndPag : uint8_t { ipVista, ipPrazo };
enum TComp : uint8_t { tcValePedagio, tcImpostos, tcDespesas, tcOutros };
enum TtpValePed : uint8_t { tvpNenhum, tvpTAG, tvpCupom, tvpCartao };
// The codes skip "01", "03", "05" and "09".
enum TcategCombVeic : uint8_t {
    tcNenhum,
    tcVeicCom2Eixos,
    tcVeicCom3Eixos,
    tcVeicCom4Eixos,
    tcVeicCom5Eixos,
    tcVeicCom6Eixos,
    tcVeicCom7Eixos,
    tcVeicCom8Eixos,
    tcVeicCom9Eixos,
    tcVeicCom10Eixos,
    tcVeicComAcima10Eixos
};
enum TtpAntecip : uint8_t { taNenhum, taNaoPermiteAntecipar, taPermiteAntecipar, taPermiteAnteciparComConfirmacao };

// ---- Code-text pairs ----

std::string TpEmitenteMDFeToStr(TTpEmitenteMDFe Valor);
TTpEmitenteMDFe StrToTpEmitenteMDFe(bool& ok, std::string_view s);
std::string ModalMDFeToStr(TModalMDFe Valor);
TModalMDFe StrToModalMDFe(bool& ok, std::string_view s);
std::string VersaoMDFeToStr(TVersaoMDFe Valor);  // "1.00", "3.00"
TVersaoMDFe StrToVersaoMDFe(bool& ok, std::string_view s);
// "0" is ttNenhum; the empty text is no code.
std::string TransportadorMDFeToStr(TTransportadorMDFe Valor);
TTransportadorMDFe StrToTransportadorMDFe(bool& ok, std::string_view s);
std::string RspSegMDFeToStr(TRspSegMDFe Valor);
TRspSegMDFe StrToRspSegMDFe(bool& ok, std::string_view s);
std::string CargaToStr(TCarga Valor);
TCarga StrToCarga(bool& ok, std::string_view s);
std::string IndPagToStr(TIndPag Valor);
TIndPag StrToIndPag(bool& ok, std::string_view s);
std::string CompMDFeToStr(TComp Valor);
TComp StrToCompMDFe(bool& ok, std::string_view s);
// indAltoDesemp: tiSim "1", tiNao the empty text (the element is left out), unlike the shared "1"/"0".
std::string IndAltoDesempToStr(TIndicador Valor);
TIndicador StrToIndAltoDesemp(bool& ok, std::string_view s);
std::string TpValePedToStr(TtpValePed Valor);
TtpValePed StrToTpValePed(bool& ok, std::string_view s);
std::string CategCombVeicToStr(TcategCombVeic Valor);
TcategCombVeic StrToCategCombVeic(bool& ok, std::string_view s);
std::string TpAntecipToStr(TtpAntecip Valor);
TtpAntecip StrToTpAntecip(bool& ok, std::string_view s);

// ---- Versions ----

// ve100 1.0, ve300 3.0; any other ordinal 0.
double VersaoMDFeToDbl(TVersaoMDFe Valor);
// 1.0 ve100, 3.0 ve300, compared exactly; any other number ve100 with ok false.
TVersaoMDFe DblToVersaoMDFe(bool& ok, double d);
// The versaoModal attribute of infModal: the layout's version text for any of the four modals; empty for an
// ordinal outside either enumeration.
std::string VersaoModalMDFeToStr(TVersaoMDFe Versao, TModalMDFe Modal);

// ---- Services, schemas and printed texts ----

// Service part of a services-table key ("MDFeRecepcao"...; the event service is "RecepcaoEvento").
std::string LayOutMDFeToServico(TLayOutMDFe Valor);
TLayOutMDFe ServicoToLayOutMDFe(bool& ok, std::string_view s);
// Schema of the message the service receives; schErro for an ordinal outside the enumeration.
TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe Valor);
// Stem of the schema file name: the value name without "sch" ("Erro", "MDFe", "mdfeModalRodoviario"...); empty
// for an ordinal outside the enumeration.
std::string SchemaMDFeToStr(TSchemaMDFe Valor);
// The printed text of who answers for the insurance ("EMITENTE", "TOMADOR SERVICO"); empty outside the table.
std::string RspSegMDFeToDescricao(TRspSegMDFe Valor);

// ---- Event codes ----

// Decoder of the MDF-e event codes; a code it does not know gives teNaoMapeado with ok false. Nothing is trimmed.
TpcnTpEvento StrToTpEventoMDFe(bool& ok, std::string_view s);

// Start-up step: registers StrToTpEventoMDFe under "MDFe" with the event-code registry. Called from
// InicializarSistemaFiscal(); a second call changes nothing.
void InicializarConversaoMDFe();

}  // namespace mdfe
