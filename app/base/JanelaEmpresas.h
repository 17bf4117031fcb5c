#pragma once

#include <string>

// The companies window's caption, which messages about its boxes name.
inline constexpr const char* TituloJanelaEmpresas = "EMPRESAS";

// The companies window as the windows of other families reach it: the taxpayer-registry window, having started a
// new company row from a registry page, sets the window's kind-of-registration box ("Antiga" or "Nova").
class TJanelaEmpresas {
public:
    virtual ~TJanelaEmpresas() = default;
    virtual void DefinirTipoCadastro(const std::string& Tipo) = 0;
};
