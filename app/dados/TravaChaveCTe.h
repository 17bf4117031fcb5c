#pragma once

#include <string>
#include <vector>

class TConexaoBanco;

// The one point where every road that gives a CT-e record a key or a protocol meets another doing the same with that
// key: the authority's answers and the files that carry one (RespostaGravadaCTe.h), the mark of a send (EnviosCTe.h),
// and a key or protocol typed into a record, by any save. A lock row per key or protocol in `trava_chave_cte`, made
// when first needed and locked until the caller's transaction ends: a second station writing the same key waits for
// the first, then reads what it stored; stations writing other keys never meet here.

// The statement that makes the table when missing, in the database Banco (empty: the connection's).
std::string InstrucaoTravasChaveCTe(const std::string& Banco);

// Inside the caller's transaction, before it reads who holds them: the rows of Textos (keys and protocols as ChaveLida
// reads them; empty ones are skipped) locked in one order. Raises EBancoDados outside a transaction or on the
// server's failure.
void TravarChavesCTe(TConexaoBanco& Conexao, std::vector<std::string> Textos);
