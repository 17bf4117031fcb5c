#include "platform/db/ChaveDuplicada.h"

#include <gtest/gtest.h>

namespace {

constexpr TChaveUnica Chaves[] = {
    {"transp", "PRIMARY", "Já há uma transportadora cadastrada com este CNPJ"},
    {"notassai", "numero_proprio", "Já há um CT-e desta empresa com esta série e este número"},
};

// The key is known by the table the statement writes and the key the server names, in any case and language; a
// key not in the table gets the general text. The statement never reaches the clerk.
TEST(ChaveDuplicada, TextoPelaTabelaEPelaChave) {
    const struct {
        const char* Servidor;
        const char* Sql;
        const char* Texto;
    } casos[] = {
        {"Duplicate entry '11444777000161' for key 'PRIMARY'", "INSERT INTO `transp` (`CNPJ`) VALUES (?)",
         "Já há uma transportadora cadastrada com este CNPJ (11444777000161). Nada foi gravado: confira o que foi "
         "digitado."},
        // Newer servers name the key with its table; an UPDATE can repeat a key as well.
        {"Duplicate entry '11444777000161' for key 'transp.PRIMARY'", "  update transp SET `CNPJ` = ? WHERE x",
         "Já há uma transportadora cadastrada com este CNPJ (11444777000161). Nada foi gravado: confira o que foi "
         "digitado."},
        // A server speaking Portuguese.
        {"Entrada '1/15' duplicada para a chave 'numero_proprio'", "INSERT INTO `NOTASSAI` (`NotaFiscal`) VALUES (?)",
         "Já há um CT-e desta empresa com esta série e este número (1/15). Nada foi gravado: confira o que foi "
         "digitado."},
        // The same key name on another table, and a key the table does not list.
        {"Duplicate entry '7' for key 'PRIMARY'", "INSERT INTO `cadvendedor` (`Numero`) VALUES (?)",
         "Já há um registro com este mesmo valor (7), que não pode se repetir. Nada foi gravado: confira o que foi "
         "digitado."},
        {"Duplicate entry '1/15' for key 'outra'", "INSERT INTO `notassai` (`NotaFiscal`) VALUES (?)",
         "Já há um registro com este mesmo valor (1/15), que não pode se repetir. Nada foi gravado: confira o que foi "
         "digitado."},
        // A text that cannot be read keeps the general text without a value.
        {"Erro inesperado", "INSERT INTO `transp` (`CNPJ`) VALUES (?)",
         "Já há um registro com este mesmo valor, que não pode se repetir. Nada foi gravado: confira o que foi "
         "digitado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Servidor);
        EXPECT_EQ(TextoChaveDuplicada(c.Servidor, c.Sql, Chaves), c.Texto);
    }
}

}  // namespace
