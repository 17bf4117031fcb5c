/*
 * Links the MDF-e services, schemas and event codes to their names through constant tables. A
 * service leads to its name in the services table and to the schema of its message, and a schema
 * leads to the stem of its file name. Event codes go one way, from text to value, and that decoder
 * is also handed to a registry shared by other document kinds.
 */
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

// Web-service and schema names of the MDF-e services, and the decoder of MDF-e event codes.

namespace mdfe {

namespace {

// The names are unique, so the table can be read in both directions. An unknown name gives
// LayMDFeRecepcao, the first row, with ok false.
constexpr TLinhaConversao<TLayOutMDFe> TabServico[] = {
    {LayMDFeRecepcao, "MDFeRecepcao"},          {LayMDFeRetRecepcao, "MDFeRetRecepcao"},
    {LayMDFeConsulta, "MDFeConsultaProtocolo"}, {LayMDFeStatusServico, "MDFeStatusServico"},
    {LayMDFeEvento, "RecepcaoEvento"},          {LayMDFeConsNaoEnc, "MDFeConsNaoEnc"},
    {LayMDFeDistDFeInt, "MDFeDistDFeInt"},      {LayMDFeRecepcaoSinc, "MDFeRecepcaoSinc"},
};

// A type of its own is needed because this table pairs two enumerations, while the conversion rows
// pair a value with a text.
struct TLinhaSchema {
    TLayOutMDFe Servico;
    TSchemaMDFe Schema;
};

// Batch and synchronous reception share schMDFe, so a service cannot be derived back from its
// schema.
constexpr TLinhaSchema TabSchemaServico[] = {
    {LayMDFeRecepcao, schMDFe},         {LayMDFeRetRecepcao, schconsReciMDFe},
    {LayMDFeConsulta, schconsSitMDFe},  {LayMDFeStatusServico, schconsStatServMDFe},
    {LayMDFeEvento, schEventoMDFe},     {LayMDFeConsNaoEnc, schconsMDFeNaoEnc},
    {LayMDFeDistDFeInt, schdistDFeInt}, {LayMDFeRecepcaoSinc, schMDFe},
};

// The value names without "sch", the stems of the schema file names.
constexpr TLinhaConversao<TSchemaMDFe> TabSchema[] = {
    {schErro, "Erro"},
    {schMDFe, "MDFe"},
    {schEventoMDFe, "EventoMDFe"},
    {schconsReciMDFe, "consReciMDFe"},
    {schconsSitMDFe, "consSitMDFe"},
    {schconsStatServMDFe, "consStatServMDFe"},
    {schmdfeModalAereo, "mdfeModalAereo"},
    {schmdfeModalAquaviario, "mdfeModalAquaviario"},
    {schmdfeModalFerroviario, "mdfeModalFerroviario"},
    {schmdfeModalRodoviario, "mdfeModalRodoviario"},
    {schevCancMDFe, "evCancMDFe"},
    {schevEncMDFe, "evEncMDFe"},
    {schevIncCondutorMDFe, "evIncCondutorMDFe"},
    {schdistDFeInt, "distDFeInt"},
    {schconsMDFeNaoEnc, "consMDFeNaoEnc"},
    {schevInclusaoDFeMDFe, "evInclusaoDFeMDFe"},
    {schevPagtoOperMDFe, "evPagtoOperMDFe"},
    {schevConfirmaServMDFe, "evConfirmaServMDFe"},
    {schevAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe"},
};

// The event codes an MDF-e receives; the first row is the fallback for any other code.
constexpr TLinhaConversao<TpcnTpEvento> TabTpEventoMDFe[] = {
    {teNaoMapeado, "-99999"},        {teCancelamento, "110111"},
    {teEncerramento, "110112"},      {teInclusaoCondutor, "110114"},
    {teInclusaoDFe, "110115"},       {tePagamentoOperacao, "110116"},
    {teEncerramentoFisco, "310112"}, {teRegistroPassagemBRId, "510620"},
    {teConfirmaServMDFe, "110117"},  {teAlteracaoPagtoServMDFe, "110118"},
};

}  // namespace

std::string LayOutMDFeToServico(TLayOutMDFe Valor) { return ValorEnumToStr(Valor, TabServico); }
TLayOutMDFe ServicoToLayOutMDFe(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabServico); }

// The first matching row wins; a new service without a row here ends in schErro, whose file stem
// is "Erro".
TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe Valor) {
    for (const auto& Linha : TabSchemaServico)
        if (Linha.Servico == Valor) return Linha.Schema;
    return schErro;
}

std::string SchemaMDFeToStr(TSchemaMDFe Valor) { return ValorEnumToStr(Valor, TabSchema); }

// "110112" gives teEncerramento with ok true and "999999" gives teNaoMapeado with ok false. The
// text "-99999" is a row itself, so it gives teNaoMapeado with ok true.
TpcnTpEvento StrToTpEventoMDFe(bool& ok, std::string_view s) { return StrToValorEnum(ok, s, TabTpEventoMDFe); }

void InicializarConversaoMDFe() {
    // The lambda adapts the parameter type: the registered function takes a std::string, the
    // decoder a string_view. IdentificaSchema calls the decoder directly and does not depend on
    // this registration.
    RegistrarStrToTpEvento([](bool& ok, const std::string& s) { return StrToTpEventoMDFe(ok, s); }, "MDFe");
}

}  // namespace mdfe
