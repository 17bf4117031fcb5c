// The code of a new finance movement after years of CT-e: above every movement, every instalment's movement and every
// movement a CT-e record links to, each highest value given by its table's index, whatever the tables hold.
#include "app/base/CodigoSequencial.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "RegistroGeral.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"

namespace codigo_sequencial {
namespace {

TParametrosConexao ComoOPrograma(const std::string& Banco) {
    TParametrosConexao p = ParametrosServidorTeste();
    p.Banco = Banco;
    p.LeituraConfirmada = true;
    return p;
}

// Three thousand CT-e with their movements and instalments; the highest movement a record links to (3500, whose
// movement the finance desk deleted) is above the movements' and the instalments'.
TEST(CodigoSequencial, MovimentoNovoPelosIndices) {
    TBancoTemporario banco;
    TConexaoBanco& c = banco.Conexao();
    CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
    c.Executar("INSERT INTO lancbanco (Movimento, NotaFiscal) SELECT seq, seq FROM seq_1_to_3000");
    c.Executar("INSERT INTO lancpag (Numnota, Valor, Quitado) SELECT seq DIV 2, 10, 'A RECEBER' FROM seq_2_to_6001");
    c.Executar(
        "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, movimento) SELECT seq, 'X', '57', '1', seq FROM "
        "seq_1_to_3000");
    c.Executar("UPDATE notassai SET movimento = 3500 WHERE NotaFiscal = '3000'");
    ASSERT_EQ(AtualizarNumeracao(c), std::vector<std::string>{});

    Tfrmmodule modulo;
    int64_t codigo = 0;
    const auto novo = [&](TConexaoBanco&) -> TConexaoBanco& {
        modulo.ConfigurarConexoes({ComoOPrograma(banco.Nome()), ParametrosServidorTeste()});
        TConexaoBanco& conexao = modulo.zconection_talvi;
        conexao.Conectar();
        EmLeituraTravada(conexao, [&] { codigo = CodigoNovoMovimento(modulo.DataSet("tbllancamento")); });
        return conexao;
    };
    const std::vector<std::string> enviadas = InstrucoesEnviadas(ComoOPrograma(banco.Nome()), novo);
    EXPECT_GT(ConferirIndices(c, enviadas, "notassai|lancbanco|lancpag", {.Ordenacao = false}), 0);
    EXPECT_EQ(codigo, 3501);
}

}  // namespace
}  // namespace codigo_sequencial
