#pragma once

#include <functional>
#include <string>

class TConexaoBanco;

// What the start does once to the rows earlier versions left in a company database: each step named, recorded in
// `atualizacao_banco` when it ends, and never run again in that database. Two stations starting at once may both
// run a step, so a step is one that a second run leaves as the first left it.

// The statement that makes the table when missing, in the database Banco (empty: the connection's).
std::string InstrucaoAtualizacoesBanco(const std::string& Banco);

// Passo, unless Nome is recorded as done in the connection's database; recorded once it returns true. A step that
// could not end (false, or a failure, which is raised) records nothing, so that the next start runs it again. Never
// inside a transaction.
void AtualizarUmaVez(TConexaoBanco& Conexao, const std::string& Nome, const std::function<bool()>& Passo);
