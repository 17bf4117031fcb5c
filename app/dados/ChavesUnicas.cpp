/*
 * Lists the unique keys whose violation the program can explain, each row giving the table, the
 * key's name in that table and the Portuguese sentence for the clerk. The rows are fixed at
 * compile time and nothing changes them while the program runs. MariaDB calls a table's primary
 * key PRIMARY, so for those rows only the table name tells one from another; `numero_do_cte` and
 * `nummdfe_unico` are named keys and must match the names in the database.
 */
#include "app/dados/ChavesUnicas.h"

namespace {

// The keys the schema declares (primary keys not numbered by the server) and the ones the numbering of the
// company's own documents adds.
constexpr TChaveUnica Chaves[] = {
    {"transp", "PRIMARY", "Já há uma transportadora cadastrada com este CNPJ"},
    {"cadvendedor", "PRIMARY", "Já há um representante cadastrado com este número"},
    {"lancbanco", "PRIMARY", "Já há um movimento financeiro com este número"},
    {"contacorrente", "PRIMARY", "Já há uma conta corrente cadastrada com este número"},
    {"boleto", "PRIMARY", "Já há um boleto com este código"},
    {"aidf", "PRIMARY", "Já há uma AIDF cadastrada com este código"},
    {"notassai", "numero_do_cte", "Já há um CT-e desta empresa com este número nesta série"},
    {"mdfe", "nummdfe_unico", "Já há um MDF-e com este número"},
    {"envio_cte", "PRIMARY", "Já há um envio deste CT-e em curso"},
    {"movimento_excluido_cte", "PRIMARY", "Já há uma exclusão do movimento deste CT-e registrada"},
    {"movimento_removido", "PRIMARY", "Já há o motivo da exclusão deste movimento financeiro registrado"},
    {"inutilizacao_cte", "PRIMARY", "Já há esta inutilização de números de CT-e registrada"},
    {"chave_inutilizada_cte", "PRIMARY", "Já há esta chave de um envio sem resposta guardada com o número inutilizado"},
    {"marca_inutilizada_cte", "PRIMARY", "Já há uma marca de inutilização pendente deste CT-e"},
    {"empresa_em_uso", "PRIMARY", "Já há uma empresa em uso com este código"},
    {"trava_chave_cte", "PRIMARY", "Já há a trava desta chave de acesso de CT-e"},
    {"atualizacao_banco", "PRIMARY", "Já há esta atualização do banco de dados registrada"},
};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run and takes its
// length from the rows.
std::span<const TChaveUnica> ChavesUnicas() { return Chaves; }
