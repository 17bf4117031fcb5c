#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fiscal/xml/pcnConversao.h"

// Enumerations of the CT-e stack alone, each held in one unsigned byte. Ordinals are fixed: INI files store
// them, and a field nobody set holds the first value. The enumerations the CT-e shares with the NF-e and
// MDF-e (environment, emission type, modal, ICMS situation, units, vehicle kinds...) live in
// fiscal/xml/pcnConversao.h. TCRT's values share their names with the NF-e's TpcnCRT; inside this namespace
// they mean the CT-e's.
//
// The conversions below follow the rules of the shared conversion core (fiscal/xml/pcnConversao.h):
// <Stem>ToStr gives the layout code of the value's last row or the empty text; StrTo<Stem>(ok, s) compares s
// with every row ignoring ASCII case (last match wins) and, without a match, gives ok = false and the value of
// the table's FIRST row. Nothing here throws or keeps state, except the start-up registration at the end.

namespace cte {

enum TModeloCTe : uint8_t { moCTe, moCTeOS, moGTVe };

enum TVersaoCTe : uint8_t { ve200, ve300 };

enum TpcteFormaPagamento : uint8_t { fpPago, fpAPagar, fpOutros };

enum TpcteTipoCTe : uint8_t { tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcGTVe };

// No code "5": the layout skipped it.
enum TpcteTipoServico : uint8_t {
    tsNormal,
    tsSubcontratacao,
    tsRedespacho,
    tsIntermediario,
    tsMultimodal,
    tsTranspPessoas,
    tsTranspValores,
    tsExcessoBagagem,
    tsGTV
};

enum TpcteRetira : uint8_t { rtSim, rtNao };

enum TpcteTomador : uint8_t { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };

enum TpcteLotacao : uint8_t { ltNao, ltSim };

enum TpcteDirecao : uint8_t { drNorte, drLeste, drSul, drOeste };

enum TpcteTipoTrafego : uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };

enum TpcteTipoDataPeriodo : uint8_t { tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado };

enum TpcteTipoHorarioIntervalo : uint8_t {
    thSemHorario,
    thNoHorario,
    thAteHorario,
    thApartirHorario,
    thNoIntervalo,
    thNaoInformado
};

enum TpcteTipoDocumento : uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };

enum TpcteTipoDocumentoAnterior : uint8_t {
    daCTRC,
    daCTAC,
    daACT,
    daNF7,
    daNF27,
    daCAN,
    daCTMC,
    daATRE,
    daDTA,
    daCAI,
    daCCPI,
    daCA,
    daTIF,
    daBL,
    daOutros
};

enum TpcteTipoPropriedade : uint8_t { tpProprio, tpTerceiro };

enum TpcteTrafegoMutuo : uint8_t { tmOrigem, tmDestino };

enum TpcnindNegociavel : uint8_t { inNaoNegociavel, inNegociavel };

enum TpcteTipoVeiculo : uint8_t { tvTracao, tvReboque };

enum TpcteRspSeg : uint8_t { rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico };

enum TEspecie : uint8_t { teNumerario, teCheque, teMoeda, teOutros };

enum TpUniMed : uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };

// tfNenhum has the empty code; tpContinuo keeps its historical prefix.
enum TtpFretamento : uint8_t { tfNenhum, tfEventual, tpContinuo };

enum TtpComp : uint8_t { tcCustodia, tcEmbarque, tcTempodeespera, tcMalote, tcAdValorem, tcOutros };

enum TtpNumerario : uint8_t { tnNacional, tnEstrangeiro };

// The CT-e's own tax regime: crtNenhum (empty code) means no regime is written.
enum TCRT : uint8_t { crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };

// Handling information of air cargo.
enum TpInfManu : uint8_t {
    imCEEAV,
    imAPCDEA,
    imSAC,
    imAPDENR,
    imAPQI,
    imGSR,
    imNR,
    imAPCC,
    imAAGA,
    imPI965,
    imPI966,
    imPI967,
    imPI968,
    imPI969,
    imPI970,
    imOUTRO
};

// The CT-e web service a request goes to.
enum TLayOutCTe : uint8_t {
    LayCTeRecepcao,
    LayCTeRetRecepcao,
    LayCTeCancelamento,
    LayCTeInutilizacao,
    LayCTeConsulta,
    LayCTeStatusServico,
    LayCTeCadastro,
    LayCTeEvento,
    LayCTeEventoAN,
    LayCTeDistDFeInt,
    LayCTeRecepcaoOS,
    LayCTeRecepcaoSinc,
    LayCTeRecepcaoGTVe
};

// The XML schema a message is validated against.
enum TSchemaCTe : uint8_t {
    schErro,
    schCTe,
    schCTeOS,
    schGTVe,
    schcancCTe,
    schInutCTe,
    schEventoCTe,
    schconsReciCTe,
    schconsSitCTe,
    schconsStatServCTe,
    schconsCad,
    schcteModalAereo,
    schcteModalAquaviario,
    schcteModalDutoviario,
    schcteModalFerroviario,
    schcteModalRodoviario,
    schcteMultiModal,
    schevEPECCTe,
    schevCancCTe,
    schevRegMultimodal,
    schevCCeCTe,
    schdistDFeInt,
    schcteModalRodoviarioOS,
    schevPrestDesacordo,
    schevGTV,
    schevCECTe,
    schevCancCECTe
};

// What the CT-e component is doing right now.
enum TStatusROZuCTe : uint8_t {
    stCTeIdle,
    stCTeStatusServico,
    stCTeRecepcao,
    stCTeRetRecepcao,
    stCTeConsulta,
    stCTeCancelamento,
    stCTeInutilizacao,
    stCTeRecibo,
    stCTeCadastro,
    stCTeEmail,
    stCTeCCe,
    stCTeEvento,
    stCTeDistDFeInt,
    stCTeEnvioWebService
};

// ---- Document codes (conversions) ----

// Model codes "57", "67", "64". The table reads "57", "64", "67", so a text without a row gives moCTe.
std::string ModeloCTeToStr(TModeloCTe Valor);
TModeloCTe StrToModeloCTe(bool& ok, std::string_view s);
// Root and service name of the model: "CTeOS", "GTVe", and "CTe" for anything else.
std::string ModeloCTeToNome(TModeloCTe Valor);

// Layout versions "2.00" and "3.00".
std::string VersaoCTeToStr(TVersaoCTe Valor);
TVersaoCTe StrToVersaoCTe(bool& ok, std::string_view s);
// 2.0 gives ve200, 3.0 ve300; any other number ve200 with ok false.
TVersaoCTe DblToVersaoCTe(bool& ok, double d);
// ve200 2.0, ve300 3.0, any other ordinal 0.0.
double VersaoCTeToDbl(TVersaoCTe Valor);
// Version of a modal group: the document's version text for each of the six modals; empty for any other pair.
std::string VersaoModalCTeToStr(TVersaoCTe Versao, TpcteModal Modal);

std::string FormaPagamentoCTeToStr(TpcteFormaPagamento Valor);
TpcteFormaPagamento StrToFormaPagamentoCTe(bool& ok, std::string_view s);
std::string FormaPagamentoCTeToDescricao(TpcteFormaPagamento Valor);

std::string TipoCTeToStr(TpcteTipoCTe Valor);
TpcteTipoCTe StrToTipoCTe(bool& ok, std::string_view s);
std::string TipoCTeToDescricao(TpcteTipoCTe Valor);

// No row for "5": that text gives tsNormal with ok false.
std::string TipoServicoCTeToStr(TpcteTipoServico Valor);
TpcteTipoServico StrToTipoServicoCTe(bool& ok, std::string_view s);
std::string TipoServicoCTeToDescricao(TpcteTipoServico Valor);

std::string RetiraCTeToStr(TpcteRetira Valor);
TpcteRetira StrToRetiraCTe(bool& ok, std::string_view s);

std::string TomadorCTeToStr(TpcteTomador Valor);
TpcteTomador StrToTomadorCTe(bool& ok, std::string_view s);
std::string TomadorCTeToDescricao(TpcteTomador Valor);

std::string LotacaoCTeToStr(TpcteLotacao Valor);
TpcteLotacao StrToLotacaoCTe(bool& ok, std::string_view s);

std::string TipoDataPeriodoCTeToStr(TpcteTipoDataPeriodo Valor);
TpcteTipoDataPeriodo StrToTipoDataPeriodoCTe(bool& ok, std::string_view s);
std::string TipoHorarioIntervaloCTeToStr(TpcteTipoHorarioIntervalo Valor);
TpcteTipoHorarioIntervalo StrToTipoHorarioIntervaloCTe(bool& ok, std::string_view s);

std::string TipoDocumentoCTeToStr(TpcteTipoDocumento Valor);
TpcteTipoDocumento StrToTipoDocumentoCTe(bool& ok, std::string_view s);
std::string TipoDocumentoAnteriorCTeToStr(TpcteTipoDocumentoAnterior Valor);
TpcteTipoDocumentoAnterior StrToTipoDocumentoAnteriorCTe(bool& ok, std::string_view s);

// Empty code for tfNenhum, so the empty text gives tfNenhum with ok true.
std::string FretamentoCTeToStr(TtpFretamento Valor);
TtpFretamento StrToFretamentoCTe(bool& ok, std::string_view s);

// Empty code for crtNenhum, so the empty text gives crtNenhum with ok true.
std::string CRTCTeToStr(TCRT Valor);
TCRT StrToCRTCTe(bool& ok, std::string_view s);

// ---- Modal, insurance and GTV-e codes (conversions) ----

std::string DirecaoCTeToStr(TpcteDirecao Valor);
TpcteDirecao StrToDirecaoCTe(bool& ok, std::string_view s);
std::string TipoTrafegoCTeToStr(TpcteTipoTrafego Valor);
TpcteTipoTrafego StrToTipoTrafegoCTe(bool& ok, std::string_view s);
std::string TrafegoMutuoCTeToStr(TpcteTrafegoMutuo Valor);
TpcteTrafegoMutuo StrToTrafegoMutuoCTe(bool& ok, std::string_view s);
std::string TipoPropriedadeCTeToStr(TpcteTipoPropriedade Valor);
TpcteTipoPropriedade StrToTipoPropriedadeCTe(bool& ok, std::string_view s);
std::string TipoVeiculoCTeToStr(TpcteTipoVeiculo Valor);
TpcteTipoVeiculo StrToTipoVeiculoCTe(bool& ok, std::string_view s);
std::string IndNegociavelCTeToStr(TpcnindNegociavel Valor);
TpcnindNegociavel StrToIndNegociavelCTe(bool& ok, std::string_view s);

std::string RspSegCTeToStr(TpcteRspSeg Valor);
TpcteRspSeg StrToRspSegCTe(bool& ok, std::string_view s);
std::string RspSegCTeToDescricao(TpcteRspSeg Valor);

// Air handling information: the 3.00 layout codes "01".."15", "99"; the 2.00 layout codes "1".."9", "99"
// (imPI965..imPI970 have none there).
std::string InfManuCTeToStr(TpInfManu Valor);
TpInfManu StrToInfManuCTe(bool& ok, std::string_view s);
std::string InfManuCTeToStrV200(TpInfManu Valor);
TpInfManu StrToInfManuCTeV200(bool& ok, std::string_view s);

std::string UniMedCTeToStr(TpUniMed Valor);
TpUniMed StrToUniMedCTe(bool& ok, std::string_view s);

std::string EspecieCTeToStr(TEspecie Valor);
TEspecie StrToEspecieCTe(bool& ok, std::string_view s);
std::string CompCTeToStr(TtpComp Valor);
TtpComp StrToCompCTe(bool& ok, std::string_view s);
std::string NumerarioCTeToStr(TtpNumerario Valor);
TtpNumerario StrToNumerarioCTe(bool& ok, std::string_view s);

// ---- Services, schemas and event codes ----

// Service part of a services-table key ("CTeRecepcao"...); an unknown name gives LayCTeRecepcao with ok false.
std::string LayOutCTeToServico(TLayOutCTe Valor);
TLayOutCTe ServicoToLayOutCTe(bool& ok, std::string_view s);
// Schema a request of the service is validated against; schErro for an ordinal outside the enumeration.
TSchemaCTe LayOutCTeToSchema(TLayOutCTe Valor);
// Stem of the schema file name: the value name without "sch" ("Erro", "CTe", "consReciCTe"...).
std::string SchemaCTeToStr(TSchemaCTe Valor);

// Decoder of the CT-e event codes; a code the CT-e does not use gives teNaoMapeado with ok false.
TpcnTpEvento StrToTpEventoCTe(bool& ok, std::string_view s);

// Start-up step: registers StrToTpEventoCTe under "CTe" with the event-code registry. Called from
// InicializarSistemaFiscal(); a second call changes nothing.
void InicializarConversaoCTe();

}  // namespace cte
