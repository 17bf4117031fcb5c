#pragma once

#include <string>
#include <vector>

// Material for the distribution tests: event-code decoders registered the way the document stacks register
// theirs, and replies built here with zlib and OpenSSL, independently of the code under test.

// Registers decoders under "CTe", "NFe" and "MDFe" from the layouts' event-code tables. A kind that already has
// a decoder keeps it (the first registration wins), so the real decoders are used once they exist.
void RegistrarDecodificadoresDeTeste();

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

