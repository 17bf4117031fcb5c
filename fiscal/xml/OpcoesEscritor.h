#pragma once

// Options every document writer (CT-e, MDF-e) takes beside its typed writer's own (TGerador::Opcoes).

#include <string>

#include "fiscal/xml/pcnConversao.h"

struct TOpcoesEscritorDFe {
    bool NormatizarMunicipios = false;  // look up a missing municipality code or name
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    std::string PathArquivoMunicipios;  // folder of the municipality lookup's cache
    bool ValidarInscricoes = false;     // check state and SUFRAMA registrations
    bool ValidarListaServicos = false;  // kept for the settings; no group of these writers reads it
};
