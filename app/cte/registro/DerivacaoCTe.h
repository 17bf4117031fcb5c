#pragma once

#include <string>

#include <QVariant>

#include "fiscal/xml/pcnConversao.h"

class TDataSet;
class Tfrmmodule;

// The values a CT-e record derives from what it stores: its totals from its stored lines and its finance from the
// stored record, made as "Gravar" makes them (CalcularTotaisGravadosCTe, GravarFinanceiroCTe), so that any other store
// of the record or of its lines leaves the record, its lines and its finance carrying one amount.

// What the derivation reads besides the record, as a save reads it at its start: the regime of nota.ini and whether
// Tipo.ini's finance switch is on.
struct TLeiturasDerivacaoCTe {
    std::string Regime;
    bool Financeiro = false;
    bool PesosExigidos = false;  // a line's weight that is no number refuses (CalcularTotaisGravadosCTe)
    // The environment the station's sends go to, whose voidings hold the record's number (NumeroInutilizadoCTe.h).
    TpcnTipoAmbiente Ambiente = taHomologacao;
};

// Inside the caller's transaction, after a write of the stored record Registro (notassai.INDEX) or of one of its lines:
// a voiding's mark left pending for the record finished (ConcluirMarcaPendenteCTe, MarcaInutilizadaCTe.h); the record
// (its row locked) and its lines read as the server holds them; its totals written again from the lines
// unless the server holds it sent (an authorized record keeps the amounts it was authorized with), and its finance
// written again when the switch is on (a record cancelled, denied or inutilized as GravarFinanceiroCTe has it, a
// movement the finance desk deleted left deleted), through datasets of its own; a record that is no CT-e (Saida other
// than "X"), or no longer stored, is left alone. Once the transaction commits, the data module's tblnota and qnotassai,
// where they hold the record, take what the server holds as read (TDataSet::TomarGravados), over what is typed in
// Escrito, the dataset whose write this follows. Raises as a save does (a weight or rate that is no number,
// EBancoDados), for the caller's transaction to be rolled back.
void DerivarRegistroCTe(Tfrmmodule& Modulo, const QVariant& Registro, const TDataSet* Escrito,
                        const TLeiturasDerivacaoCTe& Leituras);
