/*
 * Recovers the status code and protocol number from a processed file on disk by cutting out its
 * first infProt block and reading fields between tags.
 */
#include "fiscal/dfe/ProtocoloGuardado.h"

#include <filesystem>

#include "fiscal/xml/DocumentoProcessado.h"
#include "fiscal/xml/XmlEntidades.h"

std::optional<TProtocoloGuardado> ProtocoloGuardado(const std::string& Arquivo, const std::string& Chave) {
    if (Chave.empty() || !std::filesystem::is_regular_file(Arquivo)) return std::nullopt;
    const std::string texto = TextoDoArquivoXml(Arquivo);
    const size_t inicio = texto.find("<infProt");
    if (inicio == std::string::npos) return std::nullopt;
    // Without a closing tag the subtracted npos gives a huge length, which substr clamps to the
    // end of the text.
    const std::string infProt = texto.substr(inicio, texto.find("</infProt>", inicio) - inicio);
    const auto campo = [&](const std::string& Tag) {
        return TextoDecodificadoEntreMarcas(infProt, "<" + Tag + ">", "</" + Tag + ">");
    };
    const std::string protocolo = campo("nProt");
    if (protocolo.empty() || (campo("chCTe") != Chave && campo("chMDFe") != Chave && campo("chNFe") != Chave))
        return std::nullopt;
    // std::stoi throws on an empty, non-numeric or overflowing cStat; such a file counts as having
    // no protocol.
    try {
        return TProtocoloGuardado{std::stoi(campo("cStat")), protocolo};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
