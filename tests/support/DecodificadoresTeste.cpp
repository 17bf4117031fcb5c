#include "DecodificadoresTeste.h"

#include <string>

namespace {

constexpr TLinhaConversao<TpcnTpEvento> EventosMDFe[] = {
    {teNaoMapeado, "-99999"},        {teCancelamento, "110111"},
    {teEncerramento, "110112"},      {teInclusaoCondutor, "110114"},
    {teInclusaoDFe, "110115"},       {tePagamentoOperacao, "110116"},
    {teEncerramentoFisco, "310112"}, {teRegistroPassagemBRId, "510620"},
    {teConfirmaServMDFe, "110117"},  {teAlteracaoPagtoServMDFe, "110118"},
};

}  // namespace

std::span<const TLinhaConversao<TpcnTpEvento>> TabelaEventosMDFeTeste() { return EventosMDFe; }

void RegistrarDecodificadoresDeTeste() {
    RegistrarStrToTpEvento([](bool& ok, const std::string& s) { return StrToValorEnum(ok, s, EventosMDFe); }, "MDFe");
}
