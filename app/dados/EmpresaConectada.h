#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Excecoes.h"

class Tfrmmodule;
class TDataSet;

// The company the program is connected to, as every road reads its identity (legal name, CNPJ, address, state,
// registry numbers, folders): the data module's tblempresa holds that company's row alone, so that no window's
// browsing can put another company's identity on this company's records, documents, files or folders. The companies
// window browses and edits a cursor of its own, tblcadastroempresas.

inline constexpr const char* DataSetCadastroEmpresas = "tblcadastroempresas";

// Points tblempresa at the company of that database (empresa.Banco) and reads its row from the server; true when
// the companies table has it, the company then marked as in use. From then on tblempresa follows that row by its key,
// and every transaction of the company's connection begins with ExigirEmpresaConectada. Database failures are raised.
bool ConectarEmpresa(Tfrmmodule& Modulo, const std::string& Banco);

// The statements that tie the companies database's table of the companies in use to the companies (a company's
// deletion deletes its mark) and count every company registered in, on a companies database Banco made or brought
// up to the schema.
std::vector<std::string> InstrucoesEmpresasEmUso(const std::string& Banco);

// The company the records of this station are stored under is still registered: its mark of a company in use is read
// on the company's connection, inside the caller's transaction, with a shared lock that lasts until it ends, so that
// no station deletes the company while a record is stored under it. The company's own row is not locked: a save of
// its fields at another station neither waits for this transaction nor makes it wait. Raises EEmpresaAusente, naming
// the company, when the companies table no longer has it (deleted at another station, or gone before the program
// started), and EBancoDados when the server cannot be read. ConectarEmpresa makes it the first step of every
// transaction of the company's connection.
void ExigirEmpresaConectada(Tfrmmodule& Modulo);

// The company's identity as the server holds it now (name, registry numbers, address, mail, settings), read again
// into tblempresa by its key at the start of every work that puts it on a document, a record, a file or a mail, so
// that a correction saved at another station is what this one uses next. Returns tblempresa. Raises EEmpresaAusente,
// naming the company, when the companies table no longer has it, and EBancoDados when the server cannot be read.
TDataSet& LerEmpresaConectada(Tfrmmodule& Modulo);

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
