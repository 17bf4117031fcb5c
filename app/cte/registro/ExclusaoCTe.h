#pragma once

#include <optional>

#include "app/base/LinhasDoNumeroCTe.h"

class TDataSet;

// Inside the caller's transaction: deletes the CT-e record current in Nota with what the server holds for it. Its
// row is locked first and its movement read under that lock (ApagarFinanceiroCTe: the movement and its open
// instalments go, settled ones stay), with the mark of a movement the finance desk deleted, then its lines are read
// again and deleted, then the record: a save of the record at another station either ends before and its movement
// goes too, or waits and is refused. While another record holds its number, its lines are only those the clerk ticked
// (Linhas, asked by PerguntarLinhasDoRegistro before the transaction; checked again by LinhasQueSeguem, whose refusal
// deletes nothing). Raises EROZuException when the record is no longer stored, and the data layer's failures, for the
// caller's rollback; the finance datasets are read again by the caller once it commits.
void ApagarRegistroCTe(TDataSet& Nota, TDataSet& Itens, const std::optional<TLinhasDoRegistro>& Linhas = std::nullopt);
