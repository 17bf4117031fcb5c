#pragma once

#include <string>

class Tfrmmodule;

// The company the program is connected to, as every road reads its identity (legal name, CNPJ, address, state,
// registry numbers, folders): the data module's tblempresa holds that company's row alone, so that no window's
// browsing can put another company's identity on this company's records, documents, files or folders. The companies
// window browses and edits a cursor of its own, tblcadastroempresas.

inline constexpr const char* DataSetCadastroEmpresas = "tblcadastroempresas";

// Points tblempresa at the company of that database (empresa.Banco) and reads its row from the server; true when
// the companies table has it. Database failures are raised.
bool ConectarEmpresa(Tfrmmodule& Modulo, const std::string& Banco);

// Reads the connected company's row again, after a save or a delete of the companies window: nothing when
// tblempresa is closed.
void RelerEmpresaConectada(Tfrmmodule& Modulo);
