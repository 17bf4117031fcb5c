#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fiscal/xml/pcnConversao.h"

// Enumerations of the NF-e and NFC-e layouts alone, each held in one unsigned byte, and their code texts. The
// enumerations the NF-e shares with the CT-e and MDF-e (environment, emission type, CST and CSOSN, payment forms,
// event kinds...) live in fiscal/xml/pcnConversao.h. Ordinals are fixed: INI files store them, and a field nobody
// set holds the first value.
//
// The conversions follow the rules of the shared conversion core (fiscal/xml/pcnConversao.h): <Stem>ToStr gives
// the layout code of the value's last row or the empty text; StrTo<Stem>(ok, s) compares s with every row ignoring
// ASCII case, nothing trimmed (last match wins) and, without a match, gives ok = false and the value of the
// table's FIRST row. Nothing here throws or keeps state, except the start-up registration at the end.

namespace nfe {

// Namespace of the NF-e national layout, carried by every NF-e message and processed document.
inline constexpr const char* NAME_SPACE_NFE = "http://www.portalfiscal.inf.br/nfe";

enum TpcnFinalidadeNFe : uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };

// The NF-e web service a request goes to.
enum TLayOut : uint8_t {
    LayNfeRecepcao,
    LayNfeRetRecepcao,
    LayNfeCancelamento,
    LayNfeInutilizacao,
    LayNfeConsulta,
    LayNfeStatusServico,
    LayNfeCadastro,
    LayNFeCCe,
    LayNFeEvento,
    LayNFeEventoAN,
    LayNFeConsNFeDest,
    LayNFeDownloadNFe,
    LayNfeAutorizacao,
    LayNfeRetAutorizacao,
    LayAdministrarCSCNFCe,
    LayDistDFeInt,
    LayNFCeEPEC
};

// The XML schema a message or an event is validated against.
enum TSchemaNFe : uint8_t {
    schErro,
    schNfe,
    schcancNFe,
    schInutNFe,
    schEnvCCe,
    schEnvEventoCancNFe,
    schEnvConfRecebto,
    schEnvEPEC,
    schconsReciNFe,
    schconsSitNFe,
    schconsStatServ,
    schconsCad,
    schenvEvento,
    schconsNFeDest,
    schdownloadNFe,
    schretEnviNFe,
    schadmCscNFCe,
    schdistDFeInt,
    scheventoEPEC,
    schCancSubst,
    schPedProrrog1,
    schPedProrrog2,
    schCanPedProrrog1,
    schCanPedProrrog2,
    schManifDestConfirmacao,
    schManifDestCiencia,
    schManifDestDesconhecimento,
    schManifDestOperNaoRealizada,
    schCompEntrega,
    schCancCompEntrega,
    schAtorInteressadoNFe
};

// What the NF-e component is doing right now. No text form.
enum TStatusROZuNFe : uint8_t {
    stIdle,
    stNFeStatusServico,
    stNFeRecepcao,
    stNFeRetRecepcao,
    stNFeConsulta,
    stNFeCancelamento,
    stNFeInutilizacao,
    stNFeRecibo,
    stNFeCadastro,
    stNFeEmail,
    stNFeCCe,
    stNFeEvento,
    stConsNFeDest,
    stDownloadNFe,
    stAdmCSCNFCe,
    stDistDFeInt,
    stEnvioWebService
};

enum TpcnModeloDF : uint8_t { moNFe, moNFCe };
enum TpcnVersaoDF : uint8_t { ve200, ve300, ve310, ve400 };
enum TpcnVersaoQrCode : uint8_t { veqr000, veqr100, veqr200 };
enum TpcnTipoOperacao : uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TpcnCondicaoVeiculo : uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum TpcnTipoArma : uint8_t { taUsoPermitido, taUsoRestrito };
enum TpcnIndEscala : uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
enum TpcnModalidadeFrete : uint8_t {
    mfContaEmitente,
    mfContaDestinatario,
    mfContaTerceiros,
    mfProprioRemetente,
    mfProprioDestinatario,
    mfSemFrete
};
enum TAutorizacao : uint8_t { taNaoPermite, taPermite };
enum TindIntermed : uint8_t { iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador };
enum TtpAto : uint8_t { taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica };

// ---- Code-text pairs ----

std::string FinalidadeNFeToStr(TpcnFinalidadeNFe Valor);
TpcnFinalidadeNFe StrToFinalidadeNFe(bool& ok, std::string_view s);
std::string ModeloDFToStr(TpcnModeloDF Valor);  // "55", "65"
TpcnModeloDF StrToModeloDF(bool& ok, std::string_view s);
std::string VersaoDFToStr(TpcnVersaoDF Valor);  // "2.00" ... "4.00"
std::string VersaoQrCodeToStr(TpcnVersaoQrCode Valor);
std::string TipoOperacaoToStr(TpcnTipoOperacao Valor);
TpcnTipoOperacao StrToTipoOperacao(bool& ok, std::string_view s);
std::string CondicaoVeiculoToStr(TpcnCondicaoVeiculo Valor);
TpcnCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, std::string_view s);
std::string TipoArmaToStr(TpcnTipoArma Valor);
TpcnTipoArma StrToTipoArma(bool& ok, std::string_view s);
// ieNenhum has the empty code, so the empty text gives ieNenhum with ok true.
std::string IndEscalaToStr(TpcnIndEscala Valor);
TpcnIndEscala StrToIndEscala(bool& ok, std::string_view s);
// No code "5" to "8": such a text gives mfContaEmitente with ok false.
std::string ModalidadeFreteToStr(TpcnModalidadeFrete Valor);
TpcnModalidadeFrete StrToModalidadeFrete(bool& ok, std::string_view s);
std::string AutorizacaoToStr(TAutorizacao Valor);
TAutorizacao StrToAutorizacao(bool& ok, std::string_view s);
// iiSemOperacao has the empty code.
std::string IndIntermedToStr(TindIntermed Valor);
TindIntermed StrToIndIntermed(bool& ok, std::string_view s);
// Two-digit codes "08", "10", "12"; taNenhum has the empty code, and "8" is no code.
std::string TpAtoToStr(TtpAto Valor);
TtpAto StrToTpAto(bool& ok, std::string_view s);

// ---- Model name and layout versions ----

// Name of the document model in service keys, schema and log names: "NFCe" for moNFCe, "NFe" for any other.
std::string ModeloDFToNome(TpcnModeloDF Valor);
// ve200 2.0, ve300 3.0, ve310 3.1, ve400 4.0; any other ordinal 0.
double VersaoDFToDbl(TpcnVersaoDF Valor);
// The version in force for a number: below 3.0 ve200, below 3.1 ve300, below 4.0 ve310, from 4.0 ve400; a value
// that is no number ve200. ok is always true.
TpcnVersaoDF DblToVersaoDF(bool& ok, double d);
// veqr000 0, veqr100 1, veqr200 2; any other ordinal 0.
double VersaoQrCodeToDbl(TpcnVersaoQrCode Valor);

// ---- Services, schemas and event codes ----

// Service part of a services-table key ("NfeAutorizacao"...). Three services share "RecepcaoEvento", which reads
// back as LayNFeEventoAN; an unknown name gives LayNfeRecepcao with ok false.
std::string LayOutToServico(TLayOut Valor);
TLayOut ServicoToLayOut(bool& ok, std::string_view s);
// Schema a request of the service is validated against; schErro for an ordinal outside the enumeration.
TSchemaNFe LayOutToSchema(TLayOut Valor);
// Stem of the schema file name: the value name without "sch" ("Erro", "Nfe", "consStatServ"...); empty for an
// ordinal outside the enumeration.
std::string SchemaNFeToStr(TSchemaNFe Valor);
// Prefix of an event's schema file ("e110110" for schEnvCCe); empty for a schema that is no event.
std::string SchemaEventoToStr(TSchemaNFe Valor);

// Decoder of the NF-e event codes (the codes of the events an NF-e receives, its own and those other documents
// register on it); a code it does not know gives teNaoMapeado with ok false. Nothing is trimmed.
TpcnTpEvento StrToTpEventoNFe(bool& ok, std::string_view s);

// Start-up step: registers StrToTpEventoNFe under "NFe" with the event-code registry. Called from
// InicializarSistemaFiscal(); a second call changes nothing.
void InicializarConversaoNFe();

}  // namespace nfe
