#pragma once

#include <optional>
#include <string>

#include "app/base/ArquivosEstacao.h"
#include "app/base/FinanceiroCTe.h"

// What a CT-e save reads besides the record and its lines: nota.ini (regime, observation texts), Tipo.ini's
// finance switch and the action log's file. A save by hand reads them for itself; an import reads them once for
// its batch, so that a change made in the settings window counts from the next batch on.
struct TLeiturasGravacaoCTe {
    TIniEstacao Nota;
    TIniEstacao Tipo;
    std::string ArquivoLog;
    // A line's weight that is no number refuses the save (CalcularTotaisCTe); an import's re-save leaves the
    // record's weights instead, a weight its column could not hold having been left empty and listed.
    bool PesosExigidos = true;
    // The clerk's answer to GRAVAR's question on a movement the finance desk deleted (GravarFinanceiroCTe): it stays
    // deleted unless asked for again.
    TExcluidoPeloFinanceiro ExcluidoPeloFinanceiro = TExcluidoPeloFinanceiro::Fica;
    // An import's re-save of a record loaded from an authorized file: the total (vTPrest) the authority authorized,
    // which the record keeps whatever its lines add up to.
    std::optional<double> TotalAutorizado;
};
