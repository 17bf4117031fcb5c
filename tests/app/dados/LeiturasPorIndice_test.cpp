// After years of CT-e, the reads made at every click and every start go through indexes: the highest number of a
// series for the next CT-e, the start's check of numbers two CT-e hold, and the CT-e of a manifest. Each statement the
// server ran is explained on a table of thousands of rows: every table read through an index, none through a
// temporary table or a sort of its own.
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "RegistroGeral.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"

namespace leituras_por_indice {
namespace {

constexpr const char* Cnpj = "12345678000195";
constexpr int CTeAnteriores = 5000;

// A station's company connection as the program makes it: its own session, at READ COMMITTED.
TParametrosConexao ComoOPrograma(const std::string& Banco) {
    TParametrosConexao p = ParametrosServidorTeste();
    p.Banco = Banco;
    p.LeituraConfirmada = true;
    return p;
}

int64_t LeiturasDoServidor(TConexaoBanco& Conexao) {
    int64_t lidas = 0;
    for (const auto& l : Conexao.Consultar("SHOW SESSION STATUS LIKE 'Handler_read%'")) lidas += l[1].toLongLong();
    return lidas;
}

class LeiturasPorIndice : public ::testing::Test {
protected:
    LeiturasPorIndice() {
        CriarBancoDoEsquema(C(), TBancoEsquema::Empresa, banco_.Nome());
        // The company's CT-e 1 to 5000 of series 1, under its key; another carrier's 9001 to 9100 kept beside them.
        C().Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, DataEmissao, Enviada, Chave_acesso, Protocolo) "
            "SELECT seq, 'X', '57', '1', '2030-09-30', 1, CONCAT('313009', ?, '57001', LPAD(seq, 9, '0'), '1', "
            "LPAD(seq, 8, '0'), '0'), CONCAT('1313', LPAD(seq, 11, '0')) FROM seq_1_to_" +
                std::to_string(CTeAnteriores),
            {QString(Cnpj)});
        C().Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, DataEmissao, Enviada, Chave_acesso) SELECT seq, "
            "'X', '57', '1', '2030-09-30', 1, CONCAT('3130099999999900019957001', LPAD(seq, 9, '0'), '1', LPAD(seq, 8, "
            "'0'), '0') "
            "FROM seq_9001_to_9100");
    }
    TConexaoBanco& C() { return banco_.Conexao(); }
    std::vector<std::string> Enviadas(const std::function<TConexaoBanco&(TConexaoBanco&)>& Passos) {
        return InstrucoesEnviadas(ComoOPrograma(banco_.Nome()), Passos);
    }

    TBancoTemporario banco_;
};

// The next CT-e number of series 1 takes the highest the company holds, through the index of the series, the issuer
// and the number's value, whatever the table holds: with the company's CNPJ, above its own CT-e; without one, above
// every issuer's. The server reads a few entries of the index, not the table.
TEST_F(LeiturasPorIndice, ProximoNumeroDoCTe) {
    ASSERT_EQ(AtualizarNumeracao(C()), std::vector<std::string>{});
    const struct {
        const char* Caso;
        const char* Cnpj;
        int64_t Proximo;
    } casos[] = {{"the company's CNPJ", Cnpj, CTeAnteriores + 1}, {"no CNPJ", "", 9101}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        int64_t proximo = 0, lidas = 0;
        const auto alocar = [&](TConexaoBanco& Estacao) -> TConexaoBanco& {
            EmLeituraTravada(Estacao, [&] {
                const int64_t antes = LeiturasDoServidor(Estacao);
                proximo = AlocarNumero(Estacao, TDocumentoProprio::CTe, "1", c.Cnpj).Numero;
                lidas = LeiturasDoServidor(Estacao) - antes;
            });
            return Estacao;
        };
        EXPECT_GT(ConferirIndices(C(), Enviadas(alocar), "notassai", {.Ordenacao = false}), 0);
        EXPECT_EQ(proximo, c.Proximo);
        EXPECT_LT(lidas, 200) << "rows the server read to take the number";
    }
}

// Two of the company's CT-e hold number 7 (series "1" and "001", kept from before the one-number rule, so without the
// key that forbids it): every start names them, reading the values through their index, in its order.
TEST_F(LeiturasPorIndice, NumerosRepetidosNaPartida) {
    C().Executar(
        "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, DataEmissao, Enviada, Chave_acesso, Protocolo) VALUES "
        "('7', 'X', '57', '001', '2030-09-30', 0, '', '')");
    const auto repetido = [](const std::vector<std::string>& Avisos) {
        return Avisos.size() == 1 && Avisos[0].starts_with("O número 7 é de 2 registros: ");
    };
    EXPECT_TRUE(repetido(AtualizarNumeracao(C())));
    std::vector<std::string> avisos;
    const auto partida = [&](TConexaoBanco& Estacao) -> TConexaoBanco& {
        avisos = AtualizarNumeracao(Estacao);
        return Estacao;
    };
    std::vector<std::string> agrupadas, outras;
    for (const std::string& i : Enviadas(partida))
        (i.find("GROUP BY") != std::string::npos ? agrupadas : outras).push_back(i);
    // The checks of every value, through the index in its order; the holders of the number found, by its index.
    EXPECT_GT(ConferirIndices(C(), agrupadas, "notassai", {.IndiceInteiro = true, .Ordenacao = false}), 0);
    EXPECT_GT(ConferirIndices(C(), outras, "notassai"), 0);
    EXPECT_TRUE(repetido(avisos)) << testing::PrintToString(avisos);
}

// A manifest's CT-e, as the MDF-e window shows them, are read through the index of their manifest's number.
TEST_F(LeiturasPorIndice, CTeDoManifesto) {
    C().Executar("INSERT INTO mdfe (nummdfe, modelo, serie) SELECT seq, '58', '1' FROM seq_1_to_200");
    C().Executar("INSERT INTO mdfe_ctes (nummdfe, cte) SELECT (seq - 1) DIV 20 + 1, seq FROM seq_1_to_4000");
    ASSERT_EQ(AtualizarNumeracao(C()), std::vector<std::string>{});
    C().Executar("ANALYZE TABLE mdfe_ctes");
    Tfrmmodule modulo;
    const auto abrir = [&](TConexaoBanco&) -> TConexaoBanco& {
        modulo.ConfigurarConexoes({ComoOPrograma(banco_.Nome()), ParametrosServidorTeste()});
        modulo.zconection_talvi.Conectar();
        TDataSet& manifestos = modulo.DataSet("tblmdfe");
        manifestos.Open();
        modulo.DataSet("tblmdfe_ctes").Open();
        EXPECT_TRUE(manifestos.Locate("nummdfe", {QString("100")}));
        modulo.DataSet("tblmdfe_ctes").First();
        return modulo.zconection_talvi;
    };
    EXPECT_GT(ConferirIndices(C(), Enviadas(abrir), "mdfe_ctes", {.Ordenacao = false}), 0);
    TDataSet& ctes = modulo.DataSet("tblmdfe_ctes");
    EXPECT_EQ(ctes.RecordCount(), 20);
}

}  // namespace
}  // namespace leituras_por_indice
