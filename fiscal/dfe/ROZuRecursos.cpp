/*
 * Finds built-in data by a linear search that both public functions share; a missing name gives
 * false from one and an exception from the other.
 */
#include "fiscal/dfe/ROZuRecursos.h"

#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/TextUtil.h"

namespace {
const TRecursoEmbutido* Achar(const std::string& nome) {
    for (const TRecursoEmbutido* r = RecursosEmbutidos; r->Nome; ++r)
        if (SameText(r->Nome, nome)) return r;
    return nullptr;
}
}  // namespace

bool ExisteRecurso(const std::string& Nome) { return Achar(Nome) != nullptr; }

std::string LerRecurso(const std::string& Nome) {
    const TRecursoEmbutido* r = Achar(Nome);
    if (!r) throw VIVOvOVaRuruvizir("Recurso não encontrado: " + Nome);
    // The length is given explicitly, so zero bytes inside the data do not cut it short.
    return std::string(r->Dados, r->Tamanho);
}
