/*
 * Reads an event's outcome from the first result of the reply, the CNPJ from a key, and one column
 * fresh from the server.
 */
#include "app/cte/registro/EventosCTe.h"

#include "fiscal/cte/pcteRetEnvEventoCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

TRespostaEvento LerRespostaEvento(const cte::TRetEventoCTe& Retorno) {
    if (Retorno.retEvento.Empty()) return TRespostaEvento::Recusado;
    const cte::TRetInfEvento& resultado = Retorno.retEvento[0].RetInfEvento;
    if (resultado.cStat == 134 || resultado.cStat == 135) return TRespostaEvento::Vinculado;
    if (resultado.cStat == 136) return TRespostaEvento::NaoVinculado;
    // Reached only when no code above matched, so a 135 whose reason mentions a duplicate stays
    // Vinculado.
    if (UpperCase(resultado.xMotivo).find("DUPLICIDADE DE EVENTO") != std::string::npos)
        return TRespostaEvento::Duplicidade;
    return TRespostaEvento::Recusado;
}

// The size test keeps substr from throwing on a short key; a 10-character one gives its last 4.
std::string CNPJDaChave(const std::string& Chave) { return Chave.size() > 6 ? Chave.substr(6, 14) : std::string(); }

QVariant ColunaNoServidor(TDataSet& Nota, const std::string& Coluna) {
    const auto linhas = Nota.Conexao().Consultar("SELECT `" + Coluna + "` FROM `notassai` WHERE `INDEX` = ?",
                                                 {Nota.FieldByName("INDEX").Value()});
    // Null also when the stored column itself is NULL.
    return linhas.empty() ? QVariant() : linhas[0][0];
}
