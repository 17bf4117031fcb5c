/*
 * Maps each NF-e web service to its service-key name and to the schema its request is validated
 * against, schemas to file-name stems and event prefixes, and event code texts to event kinds. The
 * data sits in constant tables scanned row by row, so the conversions share no mutable state, and
 * row order decides which value wins for a repeated text and which is the fallback. The result of
 * LayOutToSchema can go straight into SchemaNFeToStr, which leads from a service to a schema file
 * stem. The event decoder is also handed to the shared registry, which happens when
 * InicializarConversaoNFe runs.
 */
#include "fiscal/nfe/pcnConversaoNFe.h"

// Web-service, schema and event-schema names of the NF-e services, and the decoder of NF-e event codes.

namespace nfe {

namespace {

// Three services share "RecepcaoEvento"; the last of them is what the name reads back as.
constexpr TLinhaConversao<TLayOut> TabServico[] = {
    {LayNfeRecepcao, "NfeRecepcao"},
    {LayNfeRetRecepcao, "NfeRetRecepcao"},
    {LayNfeCancelamento, "NfeCancelamento"},
    {LayNfeInutilizacao, "NfeInutilizacao"},
    {LayNfeConsulta, "NfeConsultaProtocolo"},
    {LayNfeStatusServico, "NfeStatusServico"},
    {LayNfeCadastro, "NfeConsultaCadastro"},
    {LayNFeCCe, "RecepcaoEvento"},
    {LayNFeEvento, "RecepcaoEvento"},
    {LayNFeEventoAN, "RecepcaoEvento"},
    {LayNFeConsNFeDest, "NfeConsultaDest"},
    {LayNFeDownloadNFe, "NfeDownloadNF"},
    {LayNfeAutorizacao, "NfeAutorizacao"},
    {LayNfeRetAutorizacao, "NfeRetAutorizacao"},
    {LayAdministrarCSCNFCe, "AdministrarCSCNFCe"},
    {LayDistDFeInt, "NFeDistribuicaoDFe"},
    {LayNFCeEPEC, "EventoEPEC"},
};

// Links two enumerations with no text in the row, so LayOutToSchema scans it with its own loop
// instead of the text conversions that serve the other tables.
struct TLinhaSchema {
    TLayOut Servico;
    TSchemaNFe Schema;
};

// Services may share a schema: LayNfeRecepcao and LayNfeAutorizacao both give schNfe, and the
// three event services give schenvEvento, the batch rather than one event kind. A service added to
// TLayOut needs a row here, or it gets schErro.
constexpr TLinhaSchema TabSchemaServico[] = {
    {LayNfeRecepcao, schNfe},
    {LayNfeRetRecepcao, schconsReciNFe},
    {LayNfeCancelamento, schcancNFe},
    {LayNfeInutilizacao, schInutNFe},
    {LayNfeConsulta, schconsSitNFe},
    {LayNfeStatusServico, schconsStatServ},
    {LayNfeCadastro, schconsCad},
    {LayNFeCCe, schenvEvento},
    {LayNFeEvento, schenvEvento},
    {LayNFeEventoAN, schenvEvento},
    {LayNFeConsNFeDest, schconsNFeDest},
    {LayNFeDownloadNFe, schdownloadNFe},
    {LayNfeAutorizacao, schNfe},
    {LayNfeRetAutorizacao, schretEnviNFe},
    {LayAdministrarCSCNFCe, schadmCscNFCe},
    {LayDistDFeInt, schdistDFeInt},
    {LayNFCeEPEC, scheventoEPEC},
};

// The value names without "sch", the stems of the schema file names.
constexpr TLinhaConversao<TSchemaNFe> TabSchema[] = {
    {schErro, "Erro"},
    {schNfe, "Nfe"},
    {schcancNFe, "cancNFe"},
    {schInutNFe, "InutNFe"},
    {schEnvCCe, "EnvCCe"},
    {schEnvEventoCancNFe, "EnvEventoCancNFe"},
    {schEnvConfRecebto, "EnvConfRecebto"},
    {schEnvEPEC, "EnvEPEC"},
    {schconsReciNFe, "consReciNFe"},
    {schconsSitNFe, "consSitNFe"},
    {schconsStatServ, "consStatServ"},
    {schconsCad, "consCad"},
    {schenvEvento, "envEvento"},
    {schconsNFeDest, "consNFeDest"},
    {schdownloadNFe, "downloadNFe"},
    {schretEnviNFe, "retEnviNFe"},
    {schadmCscNFCe, "admCscNFCe"},
    {schdistDFeInt, "distDFeInt"},
    {scheventoEPEC, "eventoEPEC"},
    {schCancSubst, "CancSubst"},
    {schPedProrrog1, "PedProrrog1"},
    {schPedProrrog2, "PedProrrog2"},
    {schCanPedProrrog1, "CanPedProrrog1"},
    {schCanPedProrrog2, "CanPedProrrog2"},
    {schManifDestConfirmacao, "ManifDestConfirmacao"},
    {schManifDestCiencia, "ManifDestCiencia"},
    {schManifDestDesconhecimento, "ManifDestDesconhecimento"},
    {schManifDestOperNaoRealizada, "ManifDestOperNaoRealizada"},
    {schCompEntrega, "CompEntrega"},
    {schCancCompEntrega, "CancCompEntrega"},
    {schAtorInteressadoNFe, "AtorInteressadoNFe"},
};

// Each prefix is "e" plus a code that TabTpEventoNFe also holds (e110110 and 110110), so the two
// tables must change together. Cancellation has its row under schcancNFe, the value
// LayNfeCancelamento also maps to.
constexpr TLinhaConversao<TSchemaNFe> TabSchemaEvento[] = {
    {schEnvCCe, "e110110"},
    {schcancNFe, "e110111"},
    {schCancSubst, "e110112"},
    {schEnvEPEC, "e110140"},
    {schPedProrrog1, "e111500"},
    {schPedProrrog2, "e111501"},
    {schCanPedProrrog1, "e111502"},
    {schCanPedProrrog2, "e111503"},
    {schManifDestConfirmacao, "e210200"},
    {schManifDestCiencia, "e210210"},
    {schManifDestDesconhecimento, "e210220"},
    {schManifDestOperNaoRealizada, "e210240"},
    {schCompEntrega, "e110130"},
    {schCancCompEntrega, "e110131"},
    {schAtorInteressadoNFe, "e110150"},
};

// The event codes an NF-e receives, its own and those other documents register on it; the first row is the
// fallback for any other code.
constexpr TLinhaConversao<TpcnTpEvento> TabTpEventoNFe[] = {
    {teNaoMapeado, "-99999"},
    {teCCe, "110110"},
    {teCancelamento, "110111"},
    {teCancSubst, "110112"},
    {teEPECNFe, "110140"},
    {tePedProrrog1, "111500"},
    {tePedProrrog2, "111501"},
    {teCanPedProrrog1, "111502"},
    {teCanPedProrrog2, "111503"},
    {teManifDestConfirmacao, "210200"},
    {teManifDestCiencia, "210210"},
    {teManifDestDesconhecimento, "210220"},
    {teManifDestOperNaoRealizada, "210240"},
    {teRegistroCTe, "610600"},
    {teMDFeAutorizadoComCTe, "610614"},
    {teAverbacaoExportacao, "790700"},
    {teVistoriaSuframa, "990900"},
    {teConfInternalizacao, "990910"},
    {teComprEntrega, "110180"},
    {teRegPasAutMDFeComCte, "610554"},
    {teRegPasNfeProMDFe, "610510"},
    {teCancelamentoMDFeAutComCTe, "610615"},
    {teMDFeAutorizado, "610610"},
    {teComprEntregaNFe, "110130"},
    {teCancComprEntregaNFe, "110131"},
    {teAtorInteressadoNFe, "110150"},
    {teComprEntregaCTe, "610130"},
    {teCancComprEntregaCTe, "610131"},
    {teCTeCancelado, "610601"},
};

}  // namespace

std::string LayOutToServico(TLayOut Valor) { return ValorEnumToStr(Valor, TabServico); }
// Not a full inverse of LayOutToServico: LayNFeCCe goes out as "RecepcaoEvento" and comes back as
// LayNFeEventoAN with ok true. A caller that must tell the event services apart has to keep the
// enumeration value.
TLayOut ServicoToLayOut(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabServico); }

TSchemaNFe LayOutToSchema(TLayOut Valor) {
    // Starting from schErro makes a service without a row come out as an error value rather than
    // as some valid schema.
    TSchemaNFe Resultado = schErro;
    // The scan does not stop at a match, so a repeated service would take its last row, as in the
    // text conversions.
    for (const auto& Linha : TabSchemaServico)
        if (Linha.Servico == Valor) Resultado = Linha.Schema;
    return Resultado;
}

std::string SchemaNFeToStr(TSchemaNFe Valor) { return ValorEnumToStr(Valor, TabSchema); }
// A schema without a row, such as schNfe, gives the empty text, so test for that before building a
// file name from the result.
std::string SchemaEventoToStr(TSchemaNFe Valor) { return ValorEnumToStr(Valor, TabSchemaEvento); }

// "110111" gives teCancelamento, while the same code with a leading space matches no row. The text
// "-99999" matches the first row and gives teNaoMapeado with ok true, so it is ok, not the value,
// that tells whether the code was found.
TpcnTpEvento StrToTpEventoNFe(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabTpEventoNFe); }

void InicializarConversaoNFe() {
    // The lambda bridges the parameter types, std::string here and std::string_view in the
    // decoder. The view lives only for the call and the result is a plain enumeration value, so
    // nothing outlasts the string.
    RegistrarStrToTpEvento([](bool& ok, const std::string& s) { return StrToTpEventoNFe(ok, s); }, "NFe");
}

}  // namespace nfe
