#include "fiscal/xml/pcnConversao.h"

#include <utility>
#include <vector>

// The event-code decoders of the document kinds. Filled by the start-up call and read afterwards, so it has no
// lock; the function-local list is destroyed, and so emptied, at program end.

namespace {

std::vector<TStrToTpEventoDFe>& Registro() {
    static std::vector<TStrToTpEventoDFe> Lista;
    return Lista;
}

}  // namespace

void RegistrarStrToTpEvento(TStrToTpEvento decoder, std::string_view NomeDFe) {
    std::string Nome = UpperCase(NomeDFe);
    for (const auto& Entrada : Registro())
        if (Entrada.NomeDFe == Nome) return;
    Registro().push_back({std::move(decoder), std::move(Nome)});
}

TpcnTpEvento StrToTpEventoPorDFe(bool& ok, std::string_view s, std::string_view NomeDFe) {
    TpcnTpEvento Resultado = teNaoMapeado;
    const std::string Nome = UpperCase(NomeDFe);
    for (const auto& Entrada : Registro())
        if (Entrada.NomeDFe == Nome) Resultado = Entrada.StrToTpEventoMethod(ok, std::string(s));
    return Resultado;
}
