/*
 * Converts the environment to and from its stored code, and reads the code kept with a CT-e
 * record.
 */
#include "app/dados/AmbienteCTe.h"

#include "platform/db/ConexaoBanco.h"

// Anything but taProducao is written as 2.
QVariant CodigoAmbiente(TpcnTipoAmbiente Ambiente) { return Ambiente == taProducao ? 1 : 2; }

std::optional<TpcnTipoAmbiente> AmbienteDoCodigo(const QVariant& Codigo) {
    if (Codigo.isNull()) return std::nullopt;
    switch (Codigo.toInt()) {
        case 1:
            return taProducao;
        case 2:
            return taHomologacao;
        default:
            return std::nullopt;
    }
}

std::optional<TpcnTipoAmbiente> AmbienteDaAutorizacaoCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    const auto linhas = Conexao.Consultar("SELECT `tpamb` FROM `notassai` WHERE `INDEX` = ?", {Registro});
    // A missing record, a NULL and an unknown code all give the same empty result.
    return linhas.empty() ? std::nullopt : AmbienteDoCodigo(linhas[0][0]);
}
