#include "app/base/TravasFinanceiro.h"

#include "platform/db/ConexaoBanco.h"

bool TravarMovimento(TConexaoBanco& Conexao, const QVariant& Movimento) {
    if (Movimento.isNull()) return false;
    return !Conexao.Consultar("SELECT Movimento FROM lancbanco WHERE Movimento = ? FOR UPDATE", {Movimento}).empty();
}

void ApagarParcelasNoServidor(TConexaoBanco& Conexao, const QVariant& Movimento, bool SoAbertas) {
    Conexao.Executar(std::string("DELETE FROM lancpag WHERE Numnota = ?") +
                         (SoAbertas ? " AND Quitado IN ('A PAGAR', 'A RECEBER')" : ""),
                     {Movimento});
}
