#pragma once

#include <string>

// A window that serves several callers and is told before it shows whom it serves ("CLIENTES",
// "TRANSPORTADORAS", "MATRIZ"): the taxpayer-registry window and the federal CNPJ page window implement it, so
// that a window of another family sets the mode without knowing the class.
class TJanelaComModo {
public:
    virtual ~TJanelaComModo() = default;
    virtual void DefinirModo(const std::string& Modo) = 0;
};
