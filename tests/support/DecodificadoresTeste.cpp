/*
 * Pairs event types with their codes in two constant tables and installs a decoder over each.
 * RegistrarDecodificadoresDeTeste hands over one lambda per document kind, each searching its own
 * table, and the Tabela functions expose those same rows for comparison.
 */
#include "DecodificadoresTeste.h"

#include <string>

namespace {

constexpr TLinhaConversao<TpcnTpEvento> EventosNFe[] = {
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

// The kinds need separate tables because one code can stand for different events: "110112" is
// teEncerramento here but teCancSubst in EventosNFe, while "110111" is teCancelamento in both.
constexpr TLinhaConversao<TpcnTpEvento> EventosMDFe[] = {
    {teNaoMapeado, "-99999"},        {teCancelamento, "110111"},
    {teEncerramento, "110112"},      {teInclusaoCondutor, "110114"},
    {teInclusaoDFe, "110115"},       {tePagamentoOperacao, "110116"},
    {teEncerramentoFisco, "310112"}, {teRegistroPassagemBRId, "510620"},
    {teConfirmaServMDFe, "110117"},  {teAlteracaoPagtoServMDFe, "110118"},
};

}  // namespace

// The span refers to the static array without copying it, so it stays valid for the whole run.
std::span<const TLinhaConversao<TpcnTpEvento>> TabelaEventosNFeTeste() { return EventosNFe; }
std::span<const TLinhaConversao<TpcnTpEvento>> TabelaEventosMDFeTeste() { return EventosMDFe; }

void RegistrarDecodificadoresDeTeste() {
    // The lambda needs no capture because the table has static storage, so it can be kept after
    // this call returns.
    RegistrarStrToTpEvento([](bool& ok, const std::string& s) { return StrToValorEnum(ok, s, EventosNFe); }, "NFe");
    RegistrarStrToTpEvento([](bool& ok, const std::string& s) { return StrToValorEnum(ok, s, EventosMDFe); }, "MDFe");
}
