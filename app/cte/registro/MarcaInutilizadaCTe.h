#pragma once

#include <optional>
#include <vector>

#include <QVariant>

#include "app/dados/EnviosCTe.h"

class TConexaoBanco;

// The "Inutilizada" box of a record whose number the authority voided, ticked by one writer: by the voiding at the
// authority's answer (InutilizacaoCTe.h) or, for a record another station held then, by the mark the voiding left
// pending (InutilizacoesCTe.h), which the record's next save or the program's next start finishes. From the range
// recorded on, no station sends such a record and it keeps no receivable (NumeroInutilizadoCTe.h), ticked or not.

// Inside the caller's transaction, the record Registro's row and its mark of a send (Envio; none) locked: its box
// ticked. A record being sent has the key of that send kept apart from its own (GuardarChaveInutilizadaCTe), so that
// an authorization of that key found later is still recorded into it, and its mark ends.
void MarcarInutilizadoCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::optional<TEnvioCTe>& Envio);

// Inside the transaction of a write of the stored record Registro, its row locked: the mark a voiding left pending for
// it finished. While it holds the voided number (the series and the number's value it held then), not recorded sent
// nor being sent, its box is ticked (MarcarInutilizadoCTe) and its finance goes as a voided record's does
// (ApagarFinanceiroInutilizadoCTe); the pending mark goes either way. Whether the box was ticked, for the windows to
// take it as stored. Raises EBancoDados (ELinhaPresa for a movement another station holds past the session's wait).
bool ConcluirMarcaPendenteCTe(TConexaoBanco& Conexao, const QVariant& Registro);

// The start's part: each pending mark finished (ConcluirMarcaPendenteCTe) in a short transaction of its own, the
// record's row locked first and each row waited for at most EsperaAlteracaoSegundos; one another station holds longer,
// or whose transaction fails, stays for the record's next save or the next start. Never inside a transaction. The
// records whose box was ticked.
std::vector<QVariant> ConcluirMarcasPendentesCTe(TConexaoBanco& Conexao);
