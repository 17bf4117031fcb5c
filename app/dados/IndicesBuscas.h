#pragma once

#include <string>
#include <vector>

class TConexaoBanco;

// The indexes the lookups of the records go through, so that finding the rows of a key, a number or a period costs the
// same after years of CT-e as in the first month: the CT-e table's `Chave_acesso` and `Protocolo` (stored as ChaveLida
// reads them, ChaveAcesso.h), `NotaFiscal` (CondicaoNumero, NumeroDocumento.h), `movimento` (the highest movement
// linked, which the next movement's code passes) and `DataEmissao` (the periods of the fiscal files and reports); the
// lines' `NumNota`, and the key of a send under way (EnviosCTe.h); the instalments' `Numnota`, by which every save and
// every voiding reads and locks the instalments of one movement, so that it waits only for those; and the number of
// the manifest each MDF-e table's rows belong to, by which a manifest's rows are read, replaced and deleted. Every
// lookup works without them, reading (and, to lock, waiting for) the whole table.
//
// Made by the start where missing (AjusteTabelas.h): a table another station holds is not waited for longer than
// EsperaAlteracaoSegundos; what could not be made is told in Portuguese, and tried again at the next start. Never
// inside a transaction.
std::vector<std::string> CriarIndicesBuscas(TConexaoBanco& Conexao);
