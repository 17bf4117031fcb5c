/*
 * Words a recorded voiding as a sentence fragment that starts in lower case, for callers to put
 * after a subject of their own; the protocol is named just when it is not empty.
 */
#include "app/base/InutilizacaoRegistradaCTe.h"

#include "app/base/SessaoFiscal.h"
#include "app/dados/InutilizacoesCTe.h"

std::string TextoInutilizacaoRegistrada(const TInutilizacaoCTe& I) {
    std::string detalhes = "números " + std::to_string(I.Inicial) + " a " + std::to_string(I.Final) + " da série " +
                           std::to_string(I.Serie);
    if (!I.Protocolo.empty()) detalhes += ", protocolo " + I.Protocolo;
    return "inutilizado na SEFAZ, em " + std::string(NomeAmbiente(I.Ambiente)) + " (" + detalhes + ")";
}
