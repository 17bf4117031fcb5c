#pragma once

#include <cstdint>

// Enumerations of the CT-e stack alone, each held in one unsigned byte. Ordinals are fixed: INI files store
// them, and a field nobody set holds the first value. The enumerations the CT-e shares with the NF-e and
// MDF-e (environment, emission type, modal, ICMS situation, units, vehicle kinds...) live in
// fiscal/xml/pcnConversao.h. TCRT's values share their names with the NF-e's TpcnCRT; inside this namespace
// they mean the CT-e's.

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

}  // namespace cte
