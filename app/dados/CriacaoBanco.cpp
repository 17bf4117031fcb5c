/*
 * Builds a database in dependency order: the database, its tables, the counters, then, for the
 * companies database alone, the statements that reference `empresa` and so need that table made
 * first.
 */
#include "app/dados/CriacaoBanco.h"

#include "app/dados/EmpresaConectada.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/EscritorDDL.h"

void CriarBancoDoEsquema(TConexaoBanco& Conexao, TBancoEsquema Banco, const std::string& Nome) {
    Conexao.Executar(CriarBanco(Nome));
    TOpcoesCriacao opcoes;
    opcoes.Banco = Nome;
    for (const auto& tabela : TabelasBanco(Banco)) Conexao.Executar(CriarTabela(tabela, opcoes));
    for (const std::string& instrucao : InstrucoesContadores(Nome)) Conexao.Executar(instrucao);
    if (Banco == TBancoEsquema::Empresas)
        for (const std::string& instrucao : InstrucoesEmpresasEmUso(Nome)) Conexao.Executar(instrucao);
}
