/*
 * Shows why a save was refused and, when the clerk takes the first choice (index 0), has the
 * dataset begin a new record from what was typed.
 */
#include "app/base/DigitadoGuardado.h"

#include "app/base/Prompter.h"
#include "platform/db/DataSet.h"

void OferecerDigitado(const ELinhaExcluida& Recusa) {
    const TNomeRegistro& registro = Recusa.Registro();
    if (registro.Especie.empty()) return Prompter().Erro(Recusa.what());
    const std::string incluir = (registro.Feminino ? "Incluir como nova " : "Incluir como novo ") + registro.Especie;
    try {
        if (Prompter().Escolher(Recusa.what(), {incluir, "Descartar"}) == 0)
            Recusa.DataSet().IncluirDigitado(Recusa.Digitado());
    } catch (const std::exception& Falha) {
        Prompter().Erro(Falha.what());
    }
}
