/*
 * Keeps two CT-e records from sharing a number. TravarNumeroNovo locks the numbering when the
 * number is new or changed, and RecusarNumeroDeOutroRegistro raises if another record owns it.
 * Locking must come before the check, or another save could take the number in between.
 */
#include "app/cte/registro/NumeroDoRegistro.h"

#include <vector>

#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

std::string NumeroDeOutroRegistro(TDataSet& Nota, const std::string& Numero) {
    const std::vector<TDonoNumero> donos = DonosDoNumero(Nota.Conexao(), Numero);
    const TDonoNumero* outro = OutroDono(donos, Nota.FieldByName("INDEX").Value());
    return outro ? TextoNumeroDeOutro(*outro) : "";
}

namespace {

std::string NumeroMostrado(TDataSet& Nota) { return Trim(Nota.FieldByName("NotaFiscal").AsString()); }

}  // namespace

void TravarNumeroNovo(TDataSet& Nota) {
    if (!Nota.Active() || Nota.IsEmpty()) return;
    // Both sides are trimmed, so "15 " stored and "15" shown count as unchanged and take no lock.
    if (Nota.FieldByName("INDEX").IsNull() ||
        Trim(Nota.ValorGravado("NotaFiscal").toString().toStdString()) != NumeroMostrado(Nota))
        TravarNumerosCTe(Nota.Conexao());
}

void RecusarNumeroDeOutroRegistro(TDataSet& Nota) {
    const std::string numero = NumeroMostrado(Nota);
    const std::string outro = NumeroDeOutroRegistro(Nota, numero);
    if (outro.empty()) return;
    throw EROZuException("O CT-e " + numero + " não foi gravado: " + outro +
                         ". Dê a ele outro número na caixa \"Numero CTE\", ou exclua o registro que não deve ficar.");
}
