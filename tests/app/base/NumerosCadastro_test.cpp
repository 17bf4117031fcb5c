#include "app/base/NumerosCadastro.h"

#include <gtest/gtest.h>

namespace {

using T = TNumeroCadastro;

// Typed or imported with or without the mask, a number is stored as its digits (an alphanumeric CNPJ as its
// characters) and shown with its mask; what fits no mask shows as stored, and a state registration without digits
// keeps its word.
TEST(NumerosCadastro, GuardadoEExibido) {
    const struct {
        T tipo;
        const char *digitado, *guardado, *exibido;
    } casos[] = {
        {T::Cep, "01001-000", "01001000", "01001-000"},
        {T::Cep, "01001000", "01001000", "01001-000"},
        {T::Cep, "0", "0", "0"},
        {T::CnpjCpf, "12.345.678/0001-95", "12345678000195", "12.345.678/0001-95"},
        {T::CnpjCpf, "123.456.789-09", "12345678909", "123.456.789-09"},
        // An alphanumeric CNPJ keeps its letters, in capitals: two companies never share one number.
        {T::CnpjCpf, "12ABC34501DE35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
        {T::CnpjCpf, "12.abc.345/01de-35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
        {T::CnpjCpf, "12AAA34501FA35", "12AAA34501FA35", "12.AAA.345/01FA-35"},
        {T::CnpjCpf, "ABC12345678923", "ABC12345678923", "AB.C12.345/6789-23"},
        {T::Telefone, "(31) 3222-1111", "3132221111", "(31) 3222-1111"},
        {T::Telefone, "(31) 98765-4321", "31987654321", "(31) 98765-4321"},
        {T::Telefone, "3222-1111", "32221111", "32221111"},
        {T::InscricaoEstadual, "062.307.904/0081", "0623079040081", "0623079040081"},
        {T::InscricaoEstadual, " isento ", "ISENTO", "ISENTO"},
        {T::Cep, "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(NumeroGuardado(c.tipo, c.digitado), c.guardado);
        EXPECT_EQ(NumeroExibido(c.tipo, c.guardado), c.exibido);
    }
}

}  // namespace
