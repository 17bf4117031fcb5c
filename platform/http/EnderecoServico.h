#pragma once

#include <functional>
#include <string>
#include <string_view>

// Building the addresses of outside services from the program's settings.

// Percent-encoding of a value for an address's path or query: the unreserved characters (ASCII letters, digits,
// "-", ".", "_", "~") stay and every other byte becomes "%XX" (upper-case hexadecimal). The bytes are taken as
// they are: the caller chooses the character set.
std::string CodificarUrl(std::string_view Bytes);

// The base address, "scheme://host[:port]" without a final "/", of a service whose host the owner configures
// under the name Chave. Valor (trimmed) is "host[:port]", which takes the service's Esquema ("http" or "https"),
// or the same with "https://" before it, which upgrades an http service, or with "http://" for an http service.
// A host holds ASCII letters, digits, "." and "-"; a port is 1 to 65535. Anything else (an empty value, a path,
// a query, a user, another scheme, an https service lowered to http) raises EROZuException naming Chave; the
// message never repeats the value, which may hold what should not be shown.
std::string EnderecoBase(const std::string& Valor, const std::string& Esquema, const std::string& Chave);

// The configured value for a service's key ("IBGE", "CEP_ViaCep", ...); "" when there is none.
using TFonteEnderecos = std::function<std::string(const std::string& Chave)>;
