#pragma once

#include <string>

#include "platform/rtl/Excecoes.h"

class Tfrmmodule;

// The company the program is connected to, as every road reads its identity (legal name, CNPJ, address, state,
// registry numbers, folders): the data module's tblempresa holds that company's row alone, so that no window's
// browsing can put another company's identity on this company's records, documents, files or folders. The companies
// window browses and edits a cursor of its own, tblcadastroempresas.

inline constexpr const char* DataSetCadastroEmpresas = "tblcadastroempresas";

// Points tblempresa at the company of that database (empresa.Banco) and reads its row from the server; true when
// the companies table has it. From then on every transaction of the company's connection begins with
// ExigirEmpresaConectada. Database failures are raised.
bool ConectarEmpresa(Tfrmmodule& Modulo, const std::string& Banco);

// The company the records of this station are stored under, as the server holds it now: read on the company's
// connection, inside the caller's transaction when there is one, with a shared lock that lasts until it ends, so that
// no station deletes the company while a record is stored under it. Raises EEmpresaAusente, naming the company, when
// the companies table no longer has it (deleted at another station, or gone before the program started), and
// EBancoDados when the server cannot be read. ConectarEmpresa makes it the first step of every transaction of the
// company's connection; the issue and the loads that store nothing before they ask call it first.
void ExigirEmpresaConectada(Tfrmmodule& Modulo);

// "A empresa X foi excluída do cadastro de empresas, talvez em outra estação: nada foi gravado. ...", or, when the
// program started without finding its company, the same naming the database.
std::string TextoEmpresaAusente(Tfrmmodule& Modulo);

// Whether the program looked for its company (ConectarEmpresa) and the companies table did not have it: a start on
// a company deleted meanwhile, whose records' database was never opened.
bool EmpresaNaoEncontrada(Tfrmmodule& Modulo);

// The company the program is connected to is no longer registered: nothing may be stored under it.
class EEmpresaAusente : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Reads the connected company's row again, after a save or a delete of the companies window: nothing when
// tblempresa is closed.
void RelerEmpresaConectada(Tfrmmodule& Modulo);
