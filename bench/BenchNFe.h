#pragma once

#include <string>

// The NF-e list lines of the benchmark: one 4.00 NF-e of 20 items (the items of Arquivo repeated) generated,
// signed and validated through the component's list, beside the sum of its libxml2 and OpenSSL floors on the
// same bytes and key; and LoadFromFile of a lot of 50 and of 400 such NF-e. Esquema is nfe_v4.00.xsd in its
// package folder; PFX and Senha the signing certificate, whose company becomes the issuer.
void MedirListaNFe(const std::string& Arquivo, const std::string& Esquema, const std::string& PFX,
                   const std::string& Senha, const std::string& Pasta);
