#pragma once

#include <string>

#include <QString>

#include "RegistroCTeFixture.h"

// The row of a client the pickers' tests register: the identity and city given, a street, a phone and a mail of its
// code, and the state's tax code from its city's. A client unless Fornecedor.
inline TColunas ColunasCliente(const char* Codigo, const char* Nome, const char* Cnpj, const char* IE,
                               const char* Cidade, const char* Uf, const char* Area, bool Fornecedor = false) {
    return {{"Codigo", Codigo},
            {"Nome", Nome},
            {"FANTASIA", QString(Nome).left(10)},
            {"CNPJ", Cnpj},
            {"InscEstadual", IE},
            {"Endereco", "RUA UM"},
            {"NUM", "10"},
            {"Bairro", "CENTRO"},
            {"Cidade", Cidade},
            {"Estado", Uf},
            {"Cep", "30100-000"},
            {"Telefone", "3133334444"},
            {"@mail", QString("cliente%1@exemplo.com.br").arg(Codigo)},
            {"Area", Area},
            {"CDFISCAL", QString(Area).left(2)},
            {"Cliente", Fornecedor ? 0 : 1},
            {"Fornecedor", Fornecedor ? 1 : 0}};
}
