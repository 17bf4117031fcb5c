#pragma once

#include <string>

class Tfrmmodule;

// The company's own state, as the CFOP rules compare a party's state with it: the UF of the company's registry
// (tblempresa.Estado), trimmed and in capitals; "MG" while the registry names none, as the program always took.
std::string UfDaEmpresa(Tfrmmodule& Modulo);
// The same from the registry's text.
std::string UfPropria(const std::string& EstadoEmpresa);
