#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace cte {
class TEventoCTe;
}

// The correction letter (event 110110) of a CT-e record, apart from its window: the event it queues, the record's
// letter counter, how the authority's reply is read and the names of its files. Qt-free; reads only its arguments.

// What the user asked to correct: the layout group and tag, the new value and the item of a repeated group as
// typed (empty or no whole number: the first).
struct TCorrecaoCarta {
    std::string Grupo, Campo, Valor, Item;
};

// Letters a CT-e may have; the window warns past it and sends all the same.
inline constexpr int MaximoCartasCorrecao = 10;
// Fewest characters (not bytes) of the correction text before a letter goes.
inline constexpr size_t MinimoTextoCorrecao = 15;

// The sequence the record's counter OP2 gives the next letter: 1 when empty; EConvertError naming OP2 for a text
// that is no whole number.
int SequenciaCarta(const std::string& OP2);

// nroItemAlterado for the item as typed: the whole number, or 1 when empty or no whole number.
int ItemCorrecao(const std::string& Item);

// Replaces the queued events with one correction letter of the CT-e whose infCte Id is IdCTe ("CTe" + key), by
// the issuer whose CNPJ sits in the record's key ChaveRegistro (characters 7 to 20), dated Agora, with sequence
// Sequencia, the fixed conditions of use and one correction.
void PrepararCarta(cte::TEventoCTe& Evento, const std::string& IdCTe, const std::string& ChaveRegistro, int Sequencia,
                   const TCorrecaoCarta& Correcao, TDateTime Agora);

// The name of the copy of an accepted letter's PDF kept under the CT-e number: "CCE_CTE <number>.PDF", the number
// reduced to safe characters.
std::string NomeCopiaCarta(const std::string& NotaFiscal);

// The CT-e file of a key in Pasta, key + "-cte.xml" with the letter case ignored; empty when there is none. Only
// names listed in the folder are taken, so no key can reach outside it.
std::string ArquivoCTeDaChave(const std::string& Pasta, const std::string& Chave);
