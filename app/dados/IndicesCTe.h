#pragma once

#include <string>
#include <vector>

class TConexaoBanco;

// The indexes the lookups of the CT-e records go through, so that finding the records of a key, a protocol or a number
// costs the same after years of CT-e as in the first month: the CT-e table's `Chave_acesso` and `Protocolo` (stored as
// ChaveLida reads them, ChaveAcesso.h) and `NotaFiscal` (CondicaoNumero, NumeroDocumento.h), the lines' `NumNota`, and
// the key of a send under way (EnviosCTe.h); and the instalments' `Numnota`, by which every save and every voiding
// reads and locks the instalments of one movement, so that it waits only for those. Every lookup works without them,
// reading (and, to lock, waiting for) the whole table.
//
// Made by the start, each once per database: a table another station holds (an open transaction that read it) is not
// waited for longer than EsperaAlteracaoSegundos, since every other statement on it would queue behind the change
// meanwhile; what could not be made is told in Portuguese, and tried again at the next start. Never inside a
// transaction.
std::vector<std::string> CriarIndicesCTe(TConexaoBanco& Conexao);

inline constexpr int EsperaAlteracaoSegundos = 3;

// ALTER TABLE Tabela (the program's name) with Alteracoes (the program's text), waiting at most
// EsperaAlteracaoSegundos for the table; false when another station held it that long, nothing changed. Raises
// EBancoDados on any other failure.
bool AlterarTabelaComEspera(TConexaoBanco& Conexao, const std::string& Tabela, const std::string& Alteracoes);

// What the clerk is told when the start could not change Tabela for the reason Para ("as buscas rápidas por chave e
// número"): it works meanwhile, and the next start tries again.
std::string TextoTabelaOcupada(const std::string& Tabela, const std::string& Para);
