#pragma once

// The access key a document carries in the Id of its signed group, as every document writer (CT-e, NF-e, MDF-e)
// and every processed-file builder checks it: one rule for the three stacks.

#include <cstdint>
#include <string>

#include "fiscal/xml/pcnGerador.h"
#include "fiscal/xml/pcnTipoCampo.h"

// How a stack names its document and key in these alerts.
struct TIdDocumento {
    const TGrupoLayout& Grupo;  // the signed group (infCte, infNFe, infMDFe), whose row the alerts name
    const char* Prefixo;        // letters of the Id before the key ("CTe", "NFe", "MDFe")
    const char* Sigla;          // "CT-e", "NF-e", "MDF-e"
    bool Feminino;              // "a NF-e", "o CT-e"
    const char* TagChave;       // the key in the authority's protocol ("chCTe")
};

// The Id a writer gives the document. Chave is the key its fields make, Codigo their numeric code. A document with
// no Id yet, or whose Id is Prefixo + Chave, takes that Id. Any other (a code of 0 drew a new code, or the Id
// disagrees with the fields) is an alert that names the old Id, the new key and the code: a signed document read
// (Assinado) keeps its signed Id, Chave becoming that Id's key, for a new Id would break its signature and
// reference; any other takes Prefixo + Chave. True when Id is Prefixo + the key of the fields (the writer then
// takes the check digit and the code from it), false when the signed Id was kept.
bool DefinirIdDocumento(TGerador& Gerador, const TIdDocumento& Nomes, std::string& Id, std::string& Chave,
                        bool Assinado, int64_t Codigo);

// Whether the document's Id is Prefixo + ChaveProtocolo, the key of the authority's protocol that goes with it;
// otherwise an alert naming both: a processed file whose protocol authorizes another key would pass the document
// for one the authority never saw.
bool ConferirChaveDoProtocolo(TGerador& Gerador, const TIdDocumento& Nomes, const std::string& Id,
                              const std::string& ChaveProtocolo);
