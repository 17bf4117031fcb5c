/*
 * Searches a kept XML file as plain text, from its end backwards, for the last status and
 * protocol, without parsing it. NomeSemSobrepor builds on that result: nullopt, whether the file
 * is missing or its status is not an accepted one, leaves the plain name in use.
 */
#include "fiscal/dfe/RegistroGuardado.h"

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The text of the last <Tag> element of Xml (any namespace prefix), empty when there is none.
std::string UltimoValor(const std::string& Xml, const std::string& Tag) {
    // In <nProt>135</nProt> the first match, at 12, belongs to the closing tag and is skipped; the
    // next, at 1, gives the text from 7 up to 10. Stopping at fim 0 keeps fim - 1 from wrapping
    // around.
    for (size_t fim = Xml.rfind(Tag + ">"); fim != std::string::npos && fim > 0; fim = Xml.rfind(Tag + ">", fim - 1)) {
        const size_t abertura = Xml.rfind('<', fim);
        if (abertura == std::string::npos || Xml.compare(abertura, 2, "</") == 0) continue;
        const size_t inicio = fim + Tag.size() + 1;
        const size_t fecho = Xml.find('<', inicio);
        return fecho == std::string::npos ? "" : Trim(Xml.substr(inicio, fecho - inicio));
    }
    return "";
}

bool ComProtocolo(int CStat) { return CStat == 100 || CStat == 150 || CStat == 134 || CStat == 135 || CStat == 136; }

}  // namespace

std::optional<TRegistroGuardado> RegistroGuardado(const std::string& Arquivo) {
    if (Arquivo.empty() || !ArquivoExiste(Arquivo)) return std::nullopt;
    const std::string xml = LerArquivoBytes(Arquivo);
    TRegistroGuardado registro{.nProt = UltimoValor(xml, "nProt")};
    if (!TentarTextoParaInteiro(UltimoValor(xml, "cStat"), registro.cStat)) return std::nullopt;
    if (!ComProtocolo(registro.cStat) || registro.nProt.empty()) return std::nullopt;
    return registro;
}

std::string NomeSemSobrepor(const std::string& Pasta, const std::string& Nome, const std::string& NovoProtocolo) {
    const auto guardado = RegistroGuardado(Pasta + Nome);
    // The same protocol keeps the name, so writing an answer again adds no second file.
    if (!guardado || guardado->nProt == NovoProtocolo) return Nome;
    const size_t traco = Nome.find('-');
    // substr(traco) keeps its own "-"; a name without one gets the protocol at its end, "123"
    // becoming "123-9".
    return traco == std::string::npos ? Nome + "-" + NovoProtocolo
                                      : Nome.substr(0, traco) + "-" + NovoProtocolo + Nome.substr(traco);
}
