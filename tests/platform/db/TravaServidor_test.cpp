#include "platform/db/TravaServidor.h"

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "platform/db/ConexaoBanco.h"

namespace {

const std::string NomeTrava = "talvi.teste.trava_servidor";

bool TemATrava(TConexaoBanco& Conexao) {
    return Conexao.Consultar("SELECT IS_USED_LOCK(?) = CONNECTION_ID()", {QString::fromStdString(NomeTrava)})[0][0]
               .toInt() == 1;
}

// One session holds the lock at a time: another asking for it meanwhile is told the text it gave, and gets it
// once the holder lets go.
TEST(TravaServidor, UmaSessaoPorVez) {
    TConexaoBanco primeira(ParametrosServidorTeste()), segunda(ParametrosServidorTeste());
    primeira.Conectar();
    segunda.Conectar();
    {
        const TTravaServidor trava(primeira, NomeTrava, 0, "ocupada");
        try {
            const TTravaServidor outra(segunda, NomeTrava, 0, "ocupada");
            ADD_FAILURE() << "a segunda sessão também ficou com a trava";
        } catch (const EBancoDados& e) {
            EXPECT_STREQ(e.what(), "ocupada");
        }
        EXPECT_TRUE(TemATrava(primeira));
    }
    const TTravaServidor depois(segunda, NomeTrava, 0, "ocupada");
    EXPECT_TRUE(TemATrava(segunda));
}

}  // namespace
