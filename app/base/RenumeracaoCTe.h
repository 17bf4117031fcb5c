#pragma once

#include <optional>
#include <string>

#include "app/base/LinhasDoNumeroCTe.h"

class TDataSet;
struct TDonoNumero;

// A stored CT-e record whose number ("Numero CTE") a write changes keeps what it owns: its lines (itensnota, which
// hang on the number) and its one finance movement (by the record's link) follow it in the write's transaction. The
// movement and its open instalments' texts take the new number; settled ones keep the texts they were settled with.
// The old number is left with no record. A number is stored as its value (NumeroDocumento.h): "07" typed is stored
// "7", and a number of the value the record holds ("07" over 7, "9" over "09") changes nothing.

// In the stored record current in Nota being edited, "Numero CTE" as it is to be stored: the value of what was typed,
// or the number the record was read with when it has that value (so that one written otherwise stays as it is, with
// the lines that hang on it). A new row keeps the number it was given (the numbering's, a file's, or an entry
// invoice's kept apart from a CT-e's by a "0" in front).
void AcertarNumeroDigitado(TDataSet& Nota);

// The number typed over the one the record current in Nota was read with, for a stored record being edited: Novo is
// the value typed; nothing when it is the value of the number read.
struct TRenumeracaoCTe {
    std::string Antigo, Novo;
};
std::optional<TRenumeracaoCTe> RenumeracaoDigitada(TDataSet& Nota);

// What the clerk answered before a change of number.
struct TRespostasRenumeracaoCTe {
    std::string Financeiro;  // what the finance question named; empty when it was not asked
    // The lines ticked as the record's, while another record holds its number (LinhasDoNumeroCTe.h).
    std::optional<TLinhasDoRegistro> Linhas;
    // Set once the save's transaction carried the record's lines and movement, which a later write of it does not do
    // again.
    mutable bool Levados = false;
};

// Before the transaction of a save of the record current in Nota renumbered as R, through the prompter: while another
// record holds the record's number, which of the number's lines are its own (PerguntarLinhasDoRegistro, in the
// company's CT-e folder PastaCTe, whose cancel raises EAbort); then, when the finance desk holds something the change
// reaches, whether to go on, "Não" raising EROZuException. Either way nothing is stored, the number typed kept. The
// answers, for TRenumeracaoConfirmada.
TRespostasRenumeracaoCTe PerguntarRenumeracaoCTe(TDataSet& Nota, const TRenumeracaoCTe& R, const std::string& PastaCTe);

// The refusal of a change of the CT-e Antigo's number to one that Outro, another record, holds (NumeracaoDocumentos.h):
// "O CT-e 7 não mudou de número, e nada foi gravado: o número 9 já é do CT-e 9 da série 1 (registro 2); …".
std::string RecusaNumeroDeOutroCTe(const std::string& Antigo, const TDonoNumero& Outro);

// What the clerk is told once the change of number of the record current in Nota committed: the old number is left
// unused and must be voided, unless the program recorded it voided (InutilizacoesCTe.h, in any environment), which is
// named instead; or, when other records hold it (Linhas, the lines ticked), which lines went along and that the number
// stays theirs.
std::string AvisoNumeroLiberadoCTe(TDataSet& Nota, const TRenumeracaoCTe& R,
                                   const std::optional<TLinhasDoRegistro>& Linhas);

// While an object lives, the clerk has given Respostas to the questions of PerguntarRenumeracaoCTe (empty: nothing
// was asked). GUI thread only.
class TRenumeracaoConfirmada {
public:
    explicit TRenumeracaoConfirmada(TRespostasRenumeracaoCTe Respostas);
    ~TRenumeracaoConfirmada();
    TRenumeracaoConfirmada(const TRenumeracaoConfirmada&) = delete;
    TRenumeracaoConfirmada& operator=(const TRenumeracaoConfirmada&) = delete;
    const TRespostasRenumeracaoCTe& Respostas() const { return respostas_; }

private:
    TRespostasRenumeracaoCTe respostas_;
    const TRespostasRenumeracaoCTe* anterior_;
};

// Inside the transaction of a write of the stored CT-e record current in Nota (edit state), its row already locked,
// before the record's row is written (AcertarNumeroDigitado before it): when the number typed has another value than
// the one the server holds, everything decided from what the server holds now. Refused, nothing written
// (EROZuException naming the box), when "Numero CTE" holds no number, when another record holds that number (naming
// it), when the desk holds something the change reaches (the question of PerguntarRenumeracaoCTe) other than what the
// clerk confirmed (TRenumeracaoConfirmada), or when the lines ticked, or the records holding the old number, are not as
// answered (LinhasQueSeguem). Otherwise the record's lines (only those ticked while another record holds its number)
// and its movement are carried to the new number as said above. Raises EBancoDados.
void RenumerarCTe(TDataSet& Nota);
