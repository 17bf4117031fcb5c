#pragma once

#include <string>
#include <vector>

class TDataSet;

// A company's database name, kept in empresa.Banco: fixed when the company is first saved (its legal name at that
// moment) and never changed after, so that the legal name (Nome) can be corrected without detaching the company
// from its database, its folders or the workstations whose configcte.ini names it. Windows show Nome.

inline constexpr const char* ColunaBancoEmpresa = "Banco";

// The statements that give an older companies table (Tabela as SQL text: "`empresa`" or "`db`.`empresa`") the
// column and fill it, for each company saved before, with its Nome, which named its database until now. A second
// run changes nothing.
std::vector<std::string> InstrucoesBancoEmpresa(const std::string& Tabela);

// The database of the current company of Empresas: its Banco, or its Nome while it has none; empty when Empresas
// is closed or empty.
std::string BancoDaEmpresa(TDataSet& Empresas);

// Before a post of Empresas (in edit or insert state): a company without a database name takes its Nome as that
// name for good. Raises EROZuException, changing nothing, when the server would refuse that name for a database
// (MotivoNomeBancoRecusado) or another company already has that database.
void FixarBancoEmpresa(TDataSet& Empresas);
