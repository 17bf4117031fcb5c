#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/TextUtil.h"

// Enumerations shared by the CT-e, NF-e and MDF-e layouts and their messages, and the conversions between each
// value and its code text in the layouts.
// Value names and ordinals are fixed: INI files store ordinals, and every enumeration is held in one unsigned
// byte. Where a field may hold no value it holds the ordinal 255 (OrdinalVazio), which pairs with the empty text.
//
// Every conversion pair runs over one table of {value, "text"} rows through the two routines below:
// - StrTo<Stem>(ok, s) compares s with every row's text, ASCII case ignored and nothing trimmed; the last
//   matching row wins. A text without a row gives ok = false and the value of the table's FIRST row, which is
//   not always the enumeration's first value.
// - <Stem>ToStr(value) gives the text of the last row holding the value, or the empty text.
// Nothing here throws except StrToSchemaDFe. Only the event-code decoder registry keeps state.

inline constexpr uint8_t OrdinalVazio = 255;

// ---- Conversion core, shared with the document stacks' own tables ----

template <typename E>
struct TLinhaConversao {
    E Valor;
    const char* Texto;
};

template <typename E, size_t N>
E StrToValorEnum(bool& ok, std::string_view s, const TLinhaConversao<E> (&Tabela)[N]) {
    int Resultado = -1;  // differs from every ordinal 0..255
    for (const auto& Linha : Tabela)
        if (SameText(s, Linha.Texto)) Resultado = static_cast<int>(Linha.Valor);
    ok = Resultado != -1;
    return ok ? static_cast<E>(Resultado) : Tabela[0].Valor;
}

template <typename E, size_t N>
std::string ValorEnumToStr(E Valor, const TLinhaConversao<E> (&Tabela)[N]) {
    const char* Resultado = "";
    for (const auto& Linha : Tabela)
        if (Linha.Valor == Valor) Resultado = Linha.Texto;
    return Resultado;
}

// Defines <Stem>ToStr and StrTo<Stem> over one table (for .cpp files that hold the tables).
#define PCN_CONVERSAO_PAR(Stem, Tipo, Tabela)                                     \
    std::string Stem##ToStr(Tipo Valor) { return ValorEnumToStr(Valor, Tabela); } \
    Tipo StrTo##Stem(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, Tabela); }

// ---- Event kinds of every document kind ----

enum TpcnTpEvento : uint8_t {
    teNaoMapeado,  // 0
    teCCe,
    teCancelamento,
    teManifDestConfirmacao,
    teManifDestCiencia,
    teManifDestDesconhecimento,  // 5
    teManifDestOperNaoRealizada,
    teEncerramento,
    teEPEC,
    teInclusaoCondutor,
    teMultiModal,  // 10
    teRegistroPassagem,
    teRegistroPassagemBRId,
    teEPECNFe,
    teRegistroCTe,
    teRegistroPassagemNFeCancelado,  // 15
    teRegistroPassagemNFeRFID,
    teCTeCancelado,
    teMDFeCancelado,
    teVistoriaSuframa,
    tePedProrrog1,  // 20
    tePedProrrog2,
    teCanPedProrrog1,
    teCanPedProrrog2,
    teEventoFiscoPP1,
    teEventoFiscoPP2,  // 25
    teEventoFiscoCPP1,
    teEventoFiscoCPP2,
    teRegistroPassagemNFe,
    teConfInternalizacao,
    teCTeAutorizado,  // 30
    teMDFeAutorizado,
    tePrestDesacordo,
    teGTV,
    teMDFeAutorizado2,
    teNaoEmbarque,  // 35
    teMDFeCancelado2,
    teMDFeAutorizadoComCTe,
    teRegPasNfeProMDFe,
    teRegPasNfeProMDFeCte,
    teRegPasAutMDFeComCte,  // 40
    teCancelamentoMDFeAutComCTe,
    teAverbacaoExportacao,
    teAutCteComplementar,
    teCancCteComplementar,
    teCTeSubstituicao,  // 45
    teCTeAnulacao,
    teLiberacaoEPEC,
    teLiberacaoPrazoCanc,
    teAutorizadoRedespacho,
    teautorizadoRedespIntermed,  // 50
    teAutorizadoSubcontratacao,
    teautorizadoServMultimodal,
    teCancSubst,
    teAlteracaoPoltrona,
    teComprEntrega,  // 55
    teCancComprEntrega,
    teInclusaoDFe,
    teAutorizadoSubstituicao,
    teAutorizadoAjuste,
    teLiberacaoPrazoCancelado,  // 60
    tePagamentoOperacao,
    teExcessoBagagem,
    teEncerramentoFisco,
    teComprEntregaNFe,
    teCancComprEntregaNFe,  // 65
    teAtorInteressadoNFe,
    teComprEntregaCTe,
    teCancComprEntregaCTe,
    teConfirmaServMDFe,
    teAlteracaoPagtoServMDFe  // 70
};

// Kind of a document delivered by the distribution service: the schema name with "sch" in front.
enum TSchemaDFe : uint8_t {
    schresNFe,
    schresEvento,
    schprocNFe,
    schprocEventoNFe,
    schresCTe,
    schprocCTe,
    schprocCTeOS,
    schprocEventoCTe,
    schresMDFe,
    schprocMDFe,
    schprocEventoMDFe,
    schresBPe,
    schprocBPe,
    schprocEventoBPe,
    schprocGTVe
};

// ---- Document, emission and transport codes ----

enum TpcnTipoAmbiente : uint8_t { taProducao, taHomologacao };
enum TpcnTipoEmissao : uint8_t {
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};
enum TpcnTipoImpressao : uint8_t { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica };
enum TpcnProcessoEmissao : uint8_t {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
enum TpcnindIEDest : uint8_t { inContribuinte, inIsento, inNaoContribuinte };
enum TIndicador : uint8_t { tiSim, tiNao };

enum TpcteModal : uint8_t { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
enum TpcteTipoRodado : uint8_t { trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros };
enum TpcteTipoCarroceria : uint8_t { tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider };
enum TpcteProp : uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
enum TpcteModeloNF : uint8_t { moNF011AAvulsa, moNFProdutor };
enum TUnidMed : uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
enum TpcnUnidTransp : uint8_t { utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros };
enum TpcnUnidCarga : uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
enum TTipoNavegacao : uint8_t { tnInterior, tnCabotagem };

enum TSituacaoDFe : uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };

// Settings without a text form. The writer's output form (TpcnFormatoGravacao) is declared with the writer.
enum TpcnTamanhoPapel : uint8_t { tpA4, tpA4_2vias, tpA5 };
enum TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum TDetFormato : uint8_t { tdetInteger, tdetMascara };
enum TpcnTagAssinatura : uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TForcarGeracaoTag : uint8_t { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };

// ---- Tax situation codes ----

enum TpcnCSTIcms : uint8_t {
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cstICMSOutraUF,
    cstICMSSN,
    cstRep60
};
enum TpcnCSOSNIcms : uint8_t {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};
enum TpcnOrigemMercadoria : uint8_t {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70,
    oeReservadoParaUsoFuturo,
    oeVazio
};
enum TpcnDeterminacaoBaseIcms : uint8_t {
    dbiMargemValorAgregado,
    dbiPauta,
    dbiPrecoTabelado,
    dbiValorOperacao,
    dbiNenhum
};
// May also hold OrdinalVazio.
enum TpcnDeterminacaoBaseIcmsST : uint8_t {
    dbisPrecoTabelado,
    dbisListaNegativa,
    dbisListaPositiva,
    dbisListaNeutra,
    dbisMargemValorAgregado,
    dbisPauta,
    dbisValordaOperacao
};
// May also hold OrdinalVazio.
enum TpcnMotivoDesoneracaoICMS : uint8_t {
    mdiTaxi,
    mdiDeficienteFisico,
    mdiProdutorAgropecuario,
    mdiFrotistaLocadora,
    mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio,
    mdiSuframa,
    mdiVendaOrgaosPublicos,
    mdiOutros,
    mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor,
    mdiOrgaoFomento,
    mdiOlimpiadaRio2016,
    mdiSolicitadoFisco
};
enum TpcnCstIpi : uint8_t {
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};
enum TpcnCstPis : uint8_t {
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};
enum TpcnCstCofins : uint8_t {
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};
enum TpcnCRT : uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TpcnIndicadorTotal : uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TpcnISSQNcSitTrib : uint8_t {
    ISSQNcSitTribVazio,
    ISSQNcSitTribNORMAL,
    ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
enum TpcnindISS : uint8_t {
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
enum TpcnindIncentivo : uint8_t { iiSim, iiNao };
enum TpcnRegTribISSQN : uint8_t {
    RTISSMicroempresaMunicipal,
    RTISSEstimativa,
    RTISSSociedadeProfissionais,
    RTISSCooperativa,
    RTISSMEI,
    RTISSMEEPP,
    RTISSNenhum
};
enum TpcnindISSRet : uint8_t { iirSim, iirNao };
enum TIndSomaPISST : uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
enum TIndSomaCOFINSST : uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };

// ---- NF-e operation, payment and import codes ----

enum TpcnTipoNFe : uint8_t { tnEntrada, tnSaida };
enum TpcnIndicadorPagamento : uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
enum TpcnDestinoOperacao : uint8_t { doInterna, doInterestadual, doExterior };
enum TpcnConsumidorFinal : uint8_t { cfNao, cfConsumidorFinal };
enum TpcnPresencaComprador : uint8_t {
    pcNao,
    pcPresencial,
    pcInternet,
    pcTeleatendimento,
    pcEntregaDomicilio,
    pcPresencialForaEstabelecimento,
    pcOutros
};
enum TpcnFormaPagamento : uint8_t {
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpDuplicataMercantil,
    fpBoletoBancario,
    fpDepositoBancario,
    fpPagamentoInstantaneo,
    fpTransfBancario,
    fpProgramaFidelidade,
    fpSemPagamento,
    fpRegimeEspecial,
    fpOutro
};
// May also hold OrdinalVazio.
enum TpcnBandeiraCartao : uint8_t {
    bcVisa,
    bcMasterCard,
    bcAmericanExpress,
    bcSorocred,
    bcDinersClub,
    bcElo,
    bcHipercard,
    bcAura,
    bcCabal,
    bcAlelo,
    bcBanesCard,
    bcCalCard,
    bcCredz,
    bcDiscover,
    bcGoodCard,
    bcGreenCard,
    bcHiper,
    bcJcB,
    bcMais,
    bcMaxVan,
    bcPolicard,
    bcRedeCompras,
    bcSodexo,
    bcValeCard,
    bcVerocheque,
    bcVR,
    bcTicket,
    bcOutros
};
enum TtpIntegra : uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TpcnTipoViaTransp : uint8_t {
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvEmMaos,
    tvPorReboque
};
enum TpcnTipoIntermedio : uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TpcnIndicadorProcesso : uint8_t { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
enum TpcnECFModRef : uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TpcnTipoAutor : uint8_t { taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros };
enum TpcnIndOperacao : uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };

// ---- State codes ----

// IBGE code of a state abbreviation ("MG" -> 31; case significant), or -1.
int SiglaUFToCUF(std::string_view uf);
// Abbreviation of an IBGE state code (53 -> "DF"), or the empty text.
std::string CUFToSiglaUF(int cUF);
// The 27 abbreviations in the order of the states' names: "AC", "AL", "AP", "AM" ... "SE", "TO".
std::vector<std::string> SiglasUF();

// ---- Event kinds ----

// Six-character event code written in tpEvento ("-99999" for teNaoMapeado). Several kinds share a code, so
// codes are read back only through the decoder of the document kind (StrToTpEventoPorDFe).
std::string TpEventoToStr(TpcnTpEvento Valor);
// Event folder name; empty for the kinds that have none.
std::string TpEventoToNome(TpcnTpEvento Valor);

// Kind of a distributed document from its schema attribute ("procCTe_v3.00.xsd" -> schprocCTe). The text before
// the first "_" gets "sch" in front unless it starts with "sch" (case significant), then is looked up by value name
// with case ignored. Throws std::runtime_error "\"<name>\" não é um valor TSchemaDFe válido." otherwise.
TSchemaDFe StrToSchemaDFe(std::string_view s);

// ---- Event-code decoder registry ----
// Each document stack registers the decoder of its own event codes under its kind ("CTe", "NFe", "MDFe") from the
// start-up call; kinds are compared upper-cased (a-z only). Filled at start-up on the main thread, read afterwards;
// it has no lock. Emptied at program end.

using TStrToTpEvento = std::function<TpcnTpEvento(bool& ok, const std::string& s)>;

struct TStrToTpEventoDFe {
    TStrToTpEvento StrToTpEventoMethod;
    std::string NomeDFe;  // upper case
};

// Appends the decoder unless the kind is registered already (the first registration wins).
void RegistrarStrToTpEvento(TStrToTpEvento decoder, std::string_view NomeDFe);
// Decodes s with the decoder of the kind. Without one the result is teNaoMapeado and ok is left as it was.
TpcnTpEvento StrToTpEventoPorDFe(bool& ok, std::string_view s, std::string_view NomeDFe);

// ---- Conversion pairs: document, emission and transport codes ----

std::string TipoAmbienteToStr(TpcnTipoAmbiente Valor);
TpcnTipoAmbiente StrToTipoAmbiente(bool& ok, std::string_view s);
std::string TipoEmissaoToStr(TpcnTipoEmissao Valor);
// The emission type's code as the access key's digit ("1" normal, "5" FS-DA ...); 0 when it has none.
int DigitoTipoEmissao(TpcnTipoEmissao Valor);
TpcnTipoEmissao StrToTipoEmissao(bool& ok, std::string_view s);
std::string TipoImpressaoToStr(TpcnTipoImpressao Valor);
TpcnTipoImpressao StrToTipoImpressao(bool& ok, std::string_view s);
std::string ProcessoEmissaoToStr(TpcnProcessoEmissao Valor);
TpcnProcessoEmissao StrToProcessoEmissao(bool& ok, std::string_view s);
std::string IndIEDestToStr(TpcnindIEDest Valor);
TpcnindIEDest StrToIndIEDest(bool& ok, std::string_view s);
std::string IndicadorToStr(TIndicador Valor);
TIndicador StrToIndicador(bool& ok, std::string_view s);

std::string ModalToStr(TpcteModal Valor);
TpcteModal StrToModal(bool& ok, std::string_view s);
std::string ModalToDescricao(TpcteModal Valor);  // empty for an ordinal without a row
std::string TipoRodadoToStr(TpcteTipoRodado Valor);
TpcteTipoRodado StrToTipoRodado(bool& ok, std::string_view s);
std::string TipoCarroceriaToStr(TpcteTipoCarroceria Valor);
TpcteTipoCarroceria StrToTipoCarroceria(bool& ok, std::string_view s);
std::string TpPropToStr(TpcteProp Valor);
TpcteProp StrToTpProp(bool& ok, std::string_view s);
std::string ModeloNFToStr(TpcteModeloNF Valor);
TpcteModeloNF StrToModeloNF(bool& ok, std::string_view s);
std::string UnidMedToStr(TUnidMed Valor);
TUnidMed StrToUnidMed(bool& ok, std::string_view s);
std::string UnidMedToDescricao(TUnidMed Valor);  // "NÃO DEFINIDO" for an ordinal without a row
std::string UnidTranspToStr(TpcnUnidTransp Valor);
TpcnUnidTransp StrToUnidTransp(bool& ok, std::string_view s);
std::string UnidCargaToStr(TpcnUnidCarga Valor);
TpcnUnidCarga StrToUnidCarga(bool& ok, std::string_view s);
std::string TipoNavegacaoToStr(TTipoNavegacao Valor);
TTipoNavegacao StrToTipoNavegacao(bool& ok, std::string_view s);

TSituacaoDFe StrToSituacaoDFe(bool& ok, std::string_view s);

// ---- Conversion pairs: tax situation codes ----

// Toward the text a variant (cstPart10, cstRep60, cstICMSOutraUF...) shares the digits of its base situation;
// from the text each variant has its own ("10part", "60rep", "91"). Reading back what was written gives the base.
std::string CSTIcmsToStr(TpcnCSTIcms Valor);
TpcnCSTIcms StrToCSTIcms(bool& ok, std::string_view s);
std::string CSTIcmsToIdLayout(TpcnCSTIcms Valor);   // NF-e group item number ("02" for cst00), or empty
std::string CSTIcmsToDescricao(TpcnCSTIcms Valor);  // printed text
std::string CSOSNIcmsToStr(TpcnCSOSNIcms Valor);
TpcnCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s);
std::string CSOSNIcmsToGrupoSN(TpcnCSOSNIcms Valor);   // suffix of the NF-e group "ICMSSN", or empty
std::string CSOSNIcmsToIdLayout(TpcnCSOSNIcms Valor);  // NF-e group item number, or empty

std::string OrigemMercadoriaToStr(TpcnOrigemMercadoria Valor);
TpcnOrigemMercadoria StrToOrigemMercadoria(bool& ok, std::string_view s);
std::string DeterminacaoBaseIcmsToStr(TpcnDeterminacaoBaseIcms Valor);
TpcnDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, std::string_view s);
std::string DeterminacaoBaseIcmsSTToStr(TpcnDeterminacaoBaseIcmsST Valor);
TpcnDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, std::string_view s);
std::string MotivoDesoneracaoICMSToStr(TpcnMotivoDesoneracaoICMS Valor);
TpcnMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, std::string_view s);
std::string CstIpiToStr(TpcnCstIpi Valor);
TpcnCstIpi StrToCstIpi(bool& ok, std::string_view s);
std::string CstPisToStr(TpcnCstPis Valor);
TpcnCstPis StrToCstPis(bool& ok, std::string_view s);
std::string CstCofinsToStr(TpcnCstCofins Valor);
TpcnCstCofins StrToCstCofins(bool& ok, std::string_view s);
std::string CRTToStr(TpcnCRT Valor);
TpcnCRT StrToCRT(bool& ok, std::string_view s);
std::string IndicadorTotalToStr(TpcnIndicadorTotal Valor);
TpcnIndicadorTotal StrToIndicadorTotal(bool& ok, std::string_view s);
std::string ISSQNcSitTribToStr(TpcnISSQNcSitTrib Valor);
TpcnISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s);
std::string IndISSToStr(TpcnindISS Valor);
TpcnindISS StrToIndISS(bool& ok, std::string_view s);
std::string IndIncentivoToStr(TpcnindIncentivo Valor);
TpcnindIncentivo StrToIndIncentivo(bool& ok, std::string_view s);
std::string RegTribISSQNToStr(TpcnRegTribISSQN Valor);
TpcnRegTribISSQN StrToRegTribISSQN(bool& ok, std::string_view s);
std::string IndSomaPISSTToStr(TIndSomaPISST Valor);
TIndSomaPISST StrToIndSomaPISST(bool& ok, std::string_view s);
std::string IndSomaCOFINSSTToStr(TIndSomaCOFINSST Valor);
TIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, std::string_view s);

// ---- Conversion pairs: NF-e operation, payment and import codes ----

std::string TipoNFeToStr(TpcnTipoNFe Valor);
TpcnTipoNFe StrToTipoNFe(bool& ok, std::string_view s);
std::string IndicadorPagamentoToStr(TpcnIndicadorPagamento Valor);
TpcnIndicadorPagamento StrToIndicadorPagamento(bool& ok, std::string_view s);
std::string DestinoOperacaoToStr(TpcnDestinoOperacao Valor);
TpcnDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s);
std::string ConsumidorFinalToStr(TpcnConsumidorFinal Valor);
TpcnConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s);
std::string PresencaCompradorToStr(TpcnPresencaComprador Valor);
TpcnPresencaComprador StrToPresencaComprador(bool& ok, std::string_view s);
std::string FormaPagamentoToStr(TpcnFormaPagamento Valor);
TpcnFormaPagamento StrToFormaPagamento(bool& ok, std::string_view s);
std::string BandeiraCartaoToStr(TpcnBandeiraCartao Valor);
TpcnBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s);
std::string TpIntegraToStr(TtpIntegra Valor);
TtpIntegra StrToTpIntegra(bool& ok, std::string_view s);
std::string TipoViaTranspToStr(TpcnTipoViaTransp Valor);
TpcnTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s);
std::string TipoIntermedioToStr(TpcnTipoIntermedio Valor);
TpcnTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s);
std::string IndicadorProcessoToStr(TpcnIndicadorProcesso Valor);
TpcnIndicadorProcesso StrToIndicadorProcesso(bool& ok, std::string_view s);
std::string IndicadorProcessoToDescricao(TpcnIndicadorProcesso Valor);  // printed text, or empty
std::string ECFModRefToStr(TpcnECFModRef Valor);
TpcnECFModRef StrToECFModRef(bool& ok, std::string_view s);
std::string TipoAutorToStr(TpcnTipoAutor Valor);
TpcnTipoAutor StrToTipoAutor(bool& ok, std::string_view s);
std::string IndOperacaoToStr(TpcnIndOperacao Valor);
TpcnIndOperacao StrToIndOperacao(bool& ok, std::string_view s);
