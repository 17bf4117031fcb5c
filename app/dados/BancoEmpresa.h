#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/dados/AjusteTabelas.h"

class TConexaoBanco;
class TDataSet;

// A company's database name, kept in empresa.Banco: fixed when the company is first saved (its legal name at that
// moment) and never changed after, so that the legal name (Nome) can be corrected without detaching the company
// from its database, its folders or the workstations whose configcte.ini names it. Windows show Nome.

inline constexpr const char* ColunaBancoEmpresa = "Banco";

// The statements that give an older companies table (Tabela as SQL text: "`empresa`" or "`db`.`empresa`") the
// column and fill it, for each company saved before, with its Nome, which named its database until now. A second
// run changes nothing.
std::vector<std::string> InstrucoesBancoEmpresa(const std::string& Tabela);
// The same at the start, on the companies connection: the column where the catalogue lacks it (AjustarTabela), and
// the names filled only when a company lacks one, so that a start with nothing to fill writes nothing and waits for
// no company row another station holds. Returns what the clerk is told of a change left for the next start.
std::optional<std::string> AtualizarBancoEmpresa(TConexaoBanco& Conexao);

// The database of the current company of Empresas: its Banco, or its Nome while it has none; empty when Empresas
// is closed or empty.
std::string BancoDaEmpresa(TDataSet& Empresas);

// Before a post of Empresas (in edit or insert state): a company without a database name takes its Nome as that
// name for good. Raises EROZuException, changing nothing, when the server would refuse that name for a database
// (MotivoNomeBancoRecusado) or another company already has that database.
void FixarBancoEmpresa(TDataSet& Empresas);
