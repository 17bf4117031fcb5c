/*
 * Maps each CT-e web service to its name in the services table and to the schema that validates
 * its request, names the schemas, and decodes event codes. A request can go from service to schema
 * through LayOutCTeToSchema and from there to a file-name stem through SchemaCTeToStr. The event
 * decoder becomes reachable through the shared registry once InicializarConversaoCTe has run.
 */
#include "fiscal/cte/pcteConversaoCTe.h"

// Web-service and schema names of the CT-e services, and the decoder of CT-e event codes.

namespace cte {

namespace {

// The names can't be derived from the enumerators: LayCTeConsulta is "CTeConsultaProtocolo",
// LayCTeCadastro is "CTeConsultaCadastro", and the two event services carry no "CTe" prefix.
constexpr TLinhaConversao<TLayOutCTe> TabServico[] = {
    {LayCTeRecepcao, "CTeRecepcao"},          {LayCTeRetRecepcao, "CTeRetRecepcao"},
    {LayCTeCancelamento, "CTeCancelamento"},  {LayCTeInutilizacao, "CTeInutilizacao"},
    {LayCTeConsulta, "CTeConsultaProtocolo"}, {LayCTeStatusServico, "CTeStatusServico"},
    {LayCTeCadastro, "CTeConsultaCadastro"},  {LayCTeEvento, "RecepcaoEvento"},
    {LayCTeEventoAN, "RecepcaoEventoAN"},     {LayCTeDistDFeInt, "CTeDistribuicaoDFe"},
    {LayCTeRecepcaoOS, "CTeRecepcaoOS"},      {LayCTeRecepcaoSinc, "CTeRecepcaoSinc"},
    {LayCTeRecepcaoGTVe, "CTeRecepcaoGTVe"},
};

struct TLinhaSchema {
    TLayOutCTe Servico;
    TSchemaCTe Schema;
};

// Several services share a schema: both LayCTeRecepcao and LayCTeRecepcaoSinc lead to schCTe, and
// both event services to schEventoCTe. The mapping therefore can't be reversed to find a service.
constexpr TLinhaSchema TabSchemaServico[] = {
    {LayCTeRecepcao, schCTe},          {LayCTeRetRecepcao, schconsReciCTe}, {LayCTeCancelamento, schcancCTe},
    {LayCTeInutilizacao, schInutCTe},  {LayCTeConsulta, schconsSitCTe},     {LayCTeStatusServico, schconsStatServCTe},
    {LayCTeCadastro, schconsCad},      {LayCTeEvento, schEventoCTe},        {LayCTeEventoAN, schEventoCTe},
    {LayCTeDistDFeInt, schdistDFeInt}, {LayCTeRecepcaoOS, schCTeOS},        {LayCTeRecepcaoSinc, schCTe},
    {LayCTeRecepcaoGTVe, schGTVe},
};

// Modal and event-detail schemas have names here but no row in TabSchemaServico, so
// LayOutCTeToSchema never returns them.
constexpr TLinhaConversao<TSchemaCTe> TabSchema[] = {
    {schErro, "Erro"},
    {schCTe, "CTe"},
    {schCTeOS, "CTeOS"},
    {schGTVe, "GTVe"},
    {schcancCTe, "cancCTe"},
    {schInutCTe, "InutCTe"},
    {schEventoCTe, "EventoCTe"},
    {schconsReciCTe, "consReciCTe"},
    {schconsSitCTe, "consSitCTe"},
    {schconsStatServCTe, "consStatServCTe"},
    {schconsCad, "consCad"},
    {schcteModalAereo, "cteModalAereo"},
    {schcteModalAquaviario, "cteModalAquaviario"},
    {schcteModalDutoviario, "cteModalDutoviario"},
    {schcteModalFerroviario, "cteModalFerroviario"},
    {schcteModalRodoviario, "cteModalRodoviario"},
    {schcteMultiModal, "cteMultiModal"},
    {schevEPECCTe, "evEPECCTe"},
    {schevCancCTe, "evCancCTe"},
    {schevRegMultimodal, "evRegMultimodal"},
    {schevCCeCTe, "evCCeCTe"},
    {schdistDFeInt, "distDFeInt"},
    {schcteModalRodoviarioOS, "cteModalRodoviarioOS"},
    {schevPrestDesacordo, "evPrestDesacordo"},
    {schevGTV, "evGTV"},
    {schevCECTe, "evCECTe"},
    {schevCancCECTe, "evCancCECTe"},
};

// The event codes a CT-e uses; the first row is the fallback for any other code.
constexpr TLinhaConversao<TpcnTpEvento> TabTpEventoCTe[] = {
    {teNaoMapeado, "-99999"},     {teCCe, "110110"},
    {teCancelamento, "110111"},   {teEPEC, "110113"},
    {teMultiModal, "110160"},     {teGTV, "110170"},
    {teComprEntrega, "110180"},   {teCancComprEntrega, "110181"},
    {tePrestDesacordo, "610110"}, {teMDFeAutorizado2, "310610"},
    {teMDFeCancelado2, "310611"},
};

}  // namespace

std::string LayOutCTeToServico(TLayOutCTe Valor) { return ValorEnumToStr(Valor, TabServico); }
TLayOutCTe ServicoToLayOutCTe(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabServico); }

// The result starts as schErro and is replaced when a row matches. A service added to the
// enumeration without a row would keep schErro, whose stem is the ordinary text "Erro" and not an
// empty one.
TSchemaCTe LayOutCTeToSchema(TLayOutCTe Valor) {
    TSchemaCTe Resultado = schErro;
    for (const auto& Linha : TabSchemaServico)
        if (Linha.Servico == Valor) Resultado = Linha.Schema;
    return Resultado;
}

std::string SchemaCTeToStr(TSchemaCTe Valor) { return ValorEnumToStr(Valor, TabSchema); }

// "110111" gives teCancelamento with ok true; "-99999" also gives ok true, because teNaoMapeado
// has a row of its own.
TpcnTpEvento StrToTpEventoCTe(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabTpEventoCTe); }

// The lambda adapts the signature: the registry passes a std::string, while the decoder takes a
// string_view. It captures nothing, so it depends on no object's lifetime.
void InicializarConversaoCTe() {
    RegistrarStrToTpEvento([](bool& ok, const std::string& s) { return StrToTpEventoCTe(ok, s); }, "CTe");
}

}  // namespace cte
