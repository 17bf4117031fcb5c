#pragma once

#include <string>

// What the taxpayer-registry window found about one taxpayer: read from a state's registry page (the fields
// ending in Lido) or from the registry web service (CNPJ and CEP), then saved into a client, carrier or
// company row. All texts; an empty field was not found.
struct TRegistroContribuinte {
    std::string CNPJ;
    std::string CNPJLido;
    std::string IE;
    std::string Nome;
    std::string Endereco;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    std::string Estado;  // state letters
    std::string CEP;
    std::string CEPLido;
    std::string Fone;
    std::string Regime;     // "SN", "DC" or the text as read
    std::string CodEstado;  // two-digit IBGE state code
    std::string CodCidade;  // seven-digit IBGE municipality code

    bool operator==(const TRegistroContribuinte&) const = default;
};
