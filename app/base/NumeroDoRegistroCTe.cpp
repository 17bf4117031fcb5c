/*
 * Looks for another record holding the number of the current CT-e and refuses it when there is
 * one. In a save, TravarNumeroNovo has to come before RecusarNumeroDeOutroRegistro: without the
 * lock, another station could take the number between the check and the write. Both compare the
 * number shown in the row with the stored one, blanks trimmed.
 */
#include "app/base/NumeroDoRegistroCTe.h"

#include <optional>
#include <vector>

#include "app/base/RenumeracaoCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/NumeroDocumento.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The current record's own INDEX is given to OutroDono so that it does not count against itself.
// The result is copied because outro points into donos, which ends with this call.
std::optional<TDonoNumero> OutroRegistro(TDataSet& Nota, const std::string& Numero) {
    const std::vector<TDonoNumero> donos = DonosDoNumero(Nota.Conexao(), Numero);
    const TDonoNumero* outro = OutroDono(donos, Nota.FieldByName("INDEX").Value());
    return outro ? std::optional<TDonoNumero>(*outro) : std::nullopt;
}

std::string NumeroMostrado(TDataSet& Nota) { return Trim(Nota.FieldByName("NotaFiscal").AsString()); }
std::string NumeroGravado(TDataSet& Nota) { return Trim(Nota.ValorGravado("NotaFiscal").toString().toStdString()); }

}  // namespace

std::string NumeroDeOutroRegistro(TDataSet& Nota, const std::string& Numero) {
    const std::optional<TDonoNumero> outro = OutroRegistro(Nota, Numero);
    return outro ? TextoNumeroDeOutro(*outro) : "";
}

bool RegistroDeCTe(TDataSet& Nota) {
    return Trim(Nota.FieldByName("Entrada").AsString()).empty() && ModeloDeCTe(Nota.FieldByName("OP4").AsString());
}

void TravarNumeroNovo(TDataSet& Nota) {
    if (!Nota.Active() || Nota.IsEmpty()) return;
    // A record without an INDEX is new and takes the lock whatever its number; a stored one takes
    // it only when the trimmed texts differ, so "12" against "12 " does not.
    if (Nota.FieldByName("INDEX").IsNull() || NumeroGravado(Nota) != NumeroMostrado(Nota))
        TravarNumerosCTe(Nota.Conexao());
}

void RecusarNumeroDeOutroRegistro(TDataSet& Nota) {
    const std::string numero = NumeroMostrado(Nota);
    const std::optional<TDonoNumero> outro = OutroRegistro(Nota, numero);
    if (!outro) return;
    // A stored record given another number is told as a change of its number.
    const std::string gravado = NumeroGravado(Nota);
    // Here the numbers are compared by ValorNumero and not as text. A new record, or one stored
    // without a number, has no earlier number to name and gets the general refusal below.
    if (!Nota.FieldByName("INDEX").IsNull() && !gravado.empty() && ValorNumero(gravado) != ValorNumero(numero))
        throw EROZuException(RecusaNumeroDeOutroCTe(gravado, *outro));
    throw EROZuException("O CT-e " + numero + " não foi gravado: " + TextoNumeroDeOutro(*outro) +
                         ". Dê a ele outro número na caixa \"Numero CTE\", ou exclua o registro que não deve ficar.");
}
