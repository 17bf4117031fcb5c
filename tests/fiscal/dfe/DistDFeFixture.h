#pragma once

#include "DecodificadoresTeste.h"

#include <string>
#include <vector>

// Material for the distribution tests: event-code decoders registered the way the document stacks register
// theirs, and replies built here with zlib and OpenSSL, independently of the code under test.

// gzip (zlib, default level) and then Base64 (OpenSSL), as the service sends a document.
std::string GZip(const std::string& Dados);
std::string Base64(const std::string& Dados);
inline std::string Empacotar(const std::string& XML) { return Base64(GZip(XML)); }

struct TDocZipTeste {
    std::string NSU;
    std::string schema;
    std::string Conteudo;  // the Base64 text as it goes into docZip
};

// A retDistDFeInt of the CT-e service (version 1.00) with the given NSUs and docZip entries.
std::string RespostaDistribuicao(const std::string& ultNSU, const std::string& maxNSU,
                                 const std::vector<TDocZipTeste>& Docs);
