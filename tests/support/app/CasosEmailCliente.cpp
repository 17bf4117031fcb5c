/*
 * Builds the table anew on each call, pairing what the record holds with the exact message
 * expected and the recipients in angle brackets, a list left empty for the two refused entries.
 */
#include "app/CasosEmailCliente.h"

std::vector<TCasoEmailCliente> CasosEmailCliente() {
    return {
        {"", "O e-mail ao cliente não foi enviado: o campo \"Email Cliente\" da nota está vazio.", {}},
        {"cliente@cliente.test;cliente",
         "O e-mail ao cliente não foi enviado: \"cliente\" (campo \"Email Cliente\" da nota) não é um endereço de "
         "e-mail. Cada endereço precisa de um único \"@\" com texto antes e depois; separe vários com \";\".",
         {}},
        {"a@cliente.test; b@cliente.test",
         "Email eviado ao cliente com sucesso.",
         {"<a@cliente.test>", "<b@cliente.test>"}},
    };
}
