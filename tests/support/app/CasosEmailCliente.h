#pragma once

#include <string>
#include <vector>

// How a road that mails the client treats the client's "Email Cliente": nothing to an empty address or to a list with
// an entry that is not an address, the clerk told why; each address of a good list mailed.
struct TCasoEmailCliente {
    std::string Email;                 // the record's "Email Cliente"
    std::string Mensagem;              // what the clerk is told of the client mail
    std::vector<std::string> Cliente;  // the client's recipients the server gets ("<a@b.test>")
};

// An empty address, a list with an entry that is not an address, and a list of two addresses.
std::vector<TCasoEmailCliente> CasosEmailCliente();
