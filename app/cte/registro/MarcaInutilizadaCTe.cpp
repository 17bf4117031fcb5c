#include "app/cte/registro/MarcaInutilizadaCTe.h"

#include <string>

#include "app/base/FinanceiroCTe.h"
#include "app/dados/AjusteTabelas.h"
#include "app/dados/AutorizacaoRegistrada.h"
#include "app/dados/InutilizacoesCTe.h"
#include "app/dados/NumeroDocumento.h"
#include "app/dados/SerieDocumento.h"
#include "platform/db/ConexaoBanco.h"

void MarcarInutilizadoCTe(TConexaoBanco& Conexao, const QVariant& Registro, const std::optional<TEnvioCTe>& Envio) {
    Conexao.Executar("UPDATE `notassai` SET `Inutilizada` = 1 WHERE `INDEX` = ?", {Registro});
    if (Envio) {
        GuardarChaveInutilizadaCTe(Conexao, Registro, Envio->Chave);
        EncerrarEnvioCTe(Conexao, Registro);
    }
}

bool ConcluirMarcaPendenteCTe(TConexaoBanco& Conexao, const QVariant& Registro) {
    if (Registro.isNull() || !TemMarcaPendenteCTe(Conexao, Registro)) return false;
    // The record's row first, as every writer of a record and its finance locks it, then its pending mark.
    const auto linhas = Conexao.Consultar("SELECT COALESCE(n.`Serie`, ''), COALESCE(n.`NotaFiscal`, ''), " +
                                              SqlAutorizacaoRegistrada("n") +
                                              ", n.`movimento` FROM `notassai` n WHERE n.`INDEX` = ? FOR UPDATE",
                                          {Registro});
    const std::optional<TMarcaPendenteCTe> marca = TravarMarcaPendenteCTe(Conexao, Registro);
    if (!marca) return false;
    ApagarMarcaPendenteCTe(Conexao, Registro);
    if (linhas.empty() || linhas[0][2].toBool()) return false;
    // Renumbered or moved since: the voided number is no longer its own.
    if (NumeroSerie(linhas[0][0].toString().toStdString()) != NumeroSerie(marca->Serie) ||
        ValorNumero(linhas[0][1].toString().toStdString()) != ValorNumero(marca->Numero))
        return false;
    // A send under way is decided by the authority's answer about its key.
    if (TravarEnvioCTe(Conexao, Registro)) return false;
    MarcarInutilizadoCTe(Conexao, Registro, std::nullopt);
    (void)ApagarFinanceiroInutilizadoCTe(Conexao, linhas[0][3]);
    return true;
}

std::vector<QVariant> ConcluirMarcasPendentesCTe(TConexaoBanco& Conexao) {
    std::vector<QVariant> marcados;
    for (const QVariant& registro : RegistrosComMarcaPendenteCTe(Conexao)) {
        try {
            bool marcado = false;
            ComEsperaCurta(Conexao, EsperaAlteracaoSegundos, [&] {
                EmTransacao(Conexao, [&] { marcado = ConcluirMarcaPendenteCTe(Conexao, registro); });
            });
            if (marcado) marcados.push_back(registro);
        } catch (const std::exception&) {
            // Held elsewhere or failed: its next save, or the next start, finishes it.
        }
    }
    return marcados;
}
