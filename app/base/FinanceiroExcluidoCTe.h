#pragma once

#include <optional>
#include <string>

#include <QVariant>

#include "app/dados/MovimentosExcluidosCTe.h"

class TConexaoBanco;

// A CT-e's finance movement that the finance desk deleted ("&Excluir" of CONTROLE FINANCEIRO) is the desk's decision:
// the delete leaves its mark on each CT-e record the movement was made for (MovimentosExcluidosCTe.h), and no store of
// the record makes the movement again by itself (TExcluidoPeloFinanceiro, FinanceiroCTe.h). The checks of a record's
// instalments tell the clerk of it instead of refusing the record.

// Inside the desk's delete transaction, before anything of movement Movimento is locked: when it is a CT-e's (kind
// "NF"), the CT-e records (Saida "X") that link to it by their movimento, locked first as every writer
// of their finance locks them (TravasFinanceiro.h), then the movement's row and its instalments; each record left with
// the mark, naming the movement and what its instalments hold settled. Raises EBancoDados.
void RegistrarExclusaoPeloFinanceiro(TConexaoBanco& Conexao, const QVariant& Movimento);

// The mark of the stored CT-e record Registro (notassai.INDEX): whether the finance desk deleted its movement and no
// store made it again since; nullopt when it did not (or the record is not stored). Read in the caller's transaction
// when it has one, under the record's lock for a decision that must hold until it commits. Raises EBancoDados.
std::optional<TMovimentoExcluidoCTe> ExcluidoPeloFinanceiro(TConexaoBanco& Conexao, const QVariant& Registro);

// "O movimento 12 do CT-e 7 foi excluído no financeiro (CONTROLE FINANCEIRO) em 01/10/2030 14:05, com 100,00 já
// quitados nele"; what was settled is named only when there was some.
std::string TextoExcluidoPeloFinanceiro(const std::string& Numero, const TMovimentoExcluidoCTe& Exclusao);
// GRAVAR's question, for a record "A VISTA" or "A PRAZO" (Condicao): whether its movement is made again from the
// record as it stands, or the record is stored without one.
std::string PerguntaRefazerFinanceiro(const std::string& Numero, const TMovimentoExcluidoCTe& Exclusao,
                                      const std::string& Condicao);
// What "GERAR CTE" tells the clerk, sending the record all the same.
std::string AvisoEnvioSemFinanceiro(const std::string& Numero, const TMovimentoExcluidoCTe& Exclusao);
