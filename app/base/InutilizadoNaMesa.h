#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QVariant>

#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;
class Tfrmmodule;

// The rule of a voided number (NumeroInutilizadoCTe.h) at the finance desk: a CT-e that keeps no receivable gets no
// open instalment from the desk either. What was settled under its movement stays as the record of what was received,
// and is not reopened.

// Inside the caller's transaction: the stored CT-e records (Saida "X") that movement Movimento was made for (kind
// "NF"), found through the index of their number by the number the movement carries and locked by their key, so that
// a transaction of the desk takes them before the movement's row (TravasFinanceiro.h). None for a movement of no
// CT-e, or not stored. Raises EBancoDados.
std::vector<QVariant> TravarCTeDoMovimento(TConexaoBanco& Conexao, const QVariant& Movimento);

// Inside the caller's transaction, before an open instalment ("A RECEBER", "A PAGAR") of movement Movimento is
// written (one typed, planned, split off or a settled one reopened): why the desk refuses it, naming the CT-e and its
// number's voiding, when a record of TravarCTeDoMovimento keeps no receivable in the environment Ambiente gives, asked
// only then (InutilizadoSemReceber, for the company open in Modulo); empty when it may be written. Raises EBancoDados,
// and what Ambiente raises.
std::string RecusaAbertaDeInutilizado(Tfrmmodule& Modulo, const QVariant& Movimento,
                                      const std::function<TpcnTipoAmbiente()>& Ambiente);

// What the voiding and the save of a voided CT-e say of the instalments settled at the desk that stay under its
// movement: the desk keeps them as the record of what was received.
inline constexpr const char* QuitadoDoInutilizadoFica =
    "Ele fica no financeiro como registro do que foi recebido, e a baixa dele não é cancelada: se o valor for "
    "devolvido ao cliente, lance a devolução em CONTAS A PAGAR no Controle Financeiro.";
