#pragma once

#include <string>

#include "app/base/ArquivosEstacao.h"

// What a CT-e save reads besides the record and its lines: nota.ini (regime, observation texts), Tipo.ini's
// finance switch and the action log's file. A save by hand reads them for itself; an import reads them once for
// its batch, so that a change made in the settings window counts from the next batch on.
struct TLeiturasGravacaoCTe {
    TIniEstacao Nota;
    TIniEstacao Tipo;
    std::string ArquivoLog;
};
