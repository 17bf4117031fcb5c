// Saving the writer's output.
#include <stdexcept>
#include <string>

#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"

bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo, TpcnFormatoGravacao FormatoGravacao) {
    // The CR LF goes into a copy, so the member text stays unchanged and can be saved again.
    const std::string conteudo =
        Utf8ParaAnsi((FormatoGravacao == fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT) + "\r\n");
    try {
        GravarArquivoAtomico(CaminhoArquivo, conteudo, false);
    } catch (const std::runtime_error& e) {
        // Only runtime_error and its descendants change type, keeping their message; others, such
        // as bad_alloc, pass through.
        throw VIVOvOVaRuruvizir(e.what());
    }
    return true;
}
