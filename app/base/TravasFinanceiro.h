#pragma once

#include <QVariant>

class TConexaoBanco;

// The one order in which every writer of finance entries locks them inside its transaction: a CT-e record's row
// (notassai) first when the record is written too, then the movement's row (lancbanco), then the movement's
// instalments (lancpag). A second station writing the same entries waits at the first lock it shares with the first
// station and then reads, at READ COMMITTED, what that one stored: none adds an instalment to a movement another
// is deleting, and none waits for another in a circle. Both raise EBancoDados for a failing statement.

// Locks the row of movement Movimento until the transaction ends; whether it is stored (a null number: none is).
bool TravarMovimento(TConexaoBanco& Conexao, const QVariant& Movimento);

// Deletes the instalments the server holds for movement Movimento, after TravarMovimento: every one, or only the
// open ones ("A PAGAR", "A RECEBER") when SoAbertas.
void ApagarParcelasNoServidor(TConexaoBanco& Conexao, const QVariant& Movimento, bool SoAbertas);
