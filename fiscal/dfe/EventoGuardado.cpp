/*
 * Ties a registered event to its processed file on disk: one function builds the file's name,
 * another extracts the protocol from its text, and the search walks a folder tree and applies that
 * extraction to each file whose name matches.
 */
#include "fiscal/dfe/EventoGuardado.h"

#include <filesystem>
#include <system_error>

#include "fiscal/xml/EventoLayout.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

std::string NomeEventoProcessado(const std::string& TipoEvento, const std::string& Chave, int32_t Sequencia,
                                 const std::string& Sufixo) {
    return SomenteDigitos(IdDoEvento(TipoEvento, Chave, Sequencia)) + Sufixo;
}

std::string ProtocoloRegistrado(const std::string& Xml, const std::string& Retorno) {
    // The answer is cut out first because the request in the same text has an infEvento of its
    // own.
    const std::string registro = LerConteudoTag(LerConteudoTag(Xml, Retorno), "infEvento");
    const std::string situacao = Trim(LerConteudoTag(registro, "cStat"));
    if (situacao != "134" && situacao != "135") return {};
    return Trim(LerConteudoTag(registro, "nProt"));
}

std::optional<TEventoGuardado> EventoGuardado(const std::string& Pasta, const std::string& Nome,
                                              const std::string& Retorno) {
    namespace fs = std::filesystem;
    std::error_code erro;
    // With the error_code overloads, a folder that cannot be opened or advanced ends the walk with
    // no result instead of an exception.
    for (fs::recursive_directory_iterator i(Pasta, erro), fim; !erro && i != fim; i.increment(erro)) {
        if (!i->is_regular_file(erro) || !SameText(i->path().filename().string(), Nome)) continue;
        // A matching name without an accepted protocol does not end the search.
        const std::string protocolo = ProtocoloRegistrado(LerArquivoBytes(i->path().string()), Retorno);
        if (!protocolo.empty()) return TEventoGuardado{i->path().string(), protocolo};
    }
    return std::nullopt;
}
