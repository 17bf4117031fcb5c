#include "platform/db/TravaServidor.h"

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "platform/db/ConexaoBanco.h"

namespace {

// One session holds the lock at a time: another asking for it meanwhile is told the text it gave, and gets it
// once the holder lets go; the holder may still use its connection.
TEST(TravaServidor, UmaSessaoPorVez) {
    TConexaoBanco primeira(ParametrosServidorTeste()), segunda(ParametrosServidorTeste());
    primeira.Conectar();
    segunda.Conectar();
    const std::string nome = "talvi.teste.trava_servidor";
    {
        const TTravaServidor trava(primeira, nome, 0, "ocupada");
        try {
            const TTravaServidor outra(segunda, nome, 0, "ocupada");
            ADD_FAILURE() << "a segunda sessão também ficou com a trava";
        } catch (const EBancoDados& e) {
            EXPECT_STREQ(e.what(), "ocupada");
        }
        EXPECT_EQ(primeira.Consultar("SELECT IS_USED_LOCK(?) = CONNECTION_ID()", {QString::fromStdString(nome)})[0][0]
                      .toInt(),
                  1);
    }
    const TTravaServidor depois(segunda, nome, 0, "ocupada");
    EXPECT_EQ(segunda.Consultar("SELECT IS_USED_LOCK(?) = CONNECTION_ID()", {QString::fromStdString(nome)})[0][0]
                  .toInt(),
              1);
}

}  // namespace
