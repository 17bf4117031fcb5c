// The marks a voiding left pending, finished by the program's start: a record still holding the voided number unsent
// is ticked "Inutilizada" and loses its open instalments; one another station holds stays pending for the next; one
// renumbered, authorized or deleted since loses its pending mark untouched.
#include "app/cte/registro/MarcaInutilizadaCTe.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/InutilizacoesCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"

namespace {

class MarcaInutilizadaCTe : public ::testing::Test {
protected:
    void SetUp() override {
        CriarBancoDoEsquema(C(), TBancoEsquema::Empresa, banco_.Nome());
        PrepararContadores(C());
    }
    TConexaoBanco& C() { return banco_.Conexao(); }
    std::string Texto(const std::string& Sql) {
        const auto linhas = C().Consultar(Sql);
        return linhas.empty() || linhas[0][0].isNull() ? "" : linhas[0][0].toString().toStdString();
    }
    // An unsent CT-e of series 1 stored with the number Numero and movement Movimento holding one open instalment of
    // 30,00, its mark pending for the number Pendente; Colunas and Valores set besides. Its INDEX.
    QVariant Registro(const std::string& Numero, int Movimento, const std::string& Pendente,
                      const std::string& Colunas = "", const std::string& Valores = "") {
        C().Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, movimento, Inutilizada" + Colunas +
                     ") VALUES ('" + Numero + "', 'X', '57', '1', " + std::to_string(Movimento) + ", 0" + Valores +
                     ")");
        const QVariant registro = C().Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0];
        C().Executar("INSERT INTO lancbanco (Movimento, EspecieNota, NotaFiscal) VALUES (?, 'NF', ?)",
                     {Movimento, QString::fromStdString(Numero).toLongLong()});
        C().Executar(
            "INSERT INTO lancpag (Numnota, Valor, Quitado, Historico) VALUES (?, 30, 'A RECEBER', "
            "'DUPLICATA NFe" +
                Numero + "/1 DE 1')",
            {Movimento});
        EmTransacao(C(), [&] { GuardarMarcaPendenteCTe(C(), {registro, "1", Pendente}); });
        return registro;
    }
    std::string Estado(const QVariant& Registro, int Movimento) {
        return Texto("SELECT COALESCE(Inutilizada, 0) FROM notassai WHERE `INDEX` = " +
                     Registro.toString().toStdString()) +
               " " + Texto("SELECT COUNT(*) FROM lancpag WHERE Numnota = " + std::to_string(Movimento)) + " " +
               Texto("SELECT COUNT(*) FROM marca_inutilizada_cte WHERE registro = " +
                     Registro.toString().toStdString());
    }

    TBancoTemporario banco_;
};

// The start's pass over each kind of pending mark, one record held at another station through the first pass.
TEST_F(MarcaInutilizadaCTe, AAberturaConcluiAsMarcasPendentes) {
    const QVariant livre = Registro("5", 11, "5");
    const QVariant preso = Registro("6", 12, "006");
    const QVariant renumerado = Registro("17", 13, "7");
    const QVariant autorizado =
        Registro("8", 14, "8", ", Enviada, Chave_acesso", ", 1, '31301012345678000195570010000000081123456780'");
    EmTransacao(C(), [&] { GuardarMarcaPendenteCTe(C(), {QVariant(99999), "1", "9"}); });
    TConexaoBanco outra(C().Parametros());
    outra.Conectar();
    outra.StartTransaction();
    outra.Consultar("SELECT 1 FROM notassai WHERE `INDEX` = ? FOR UPDATE", {preso});

    EXPECT_EQ(ConcluirMarcasPendentesCTe(C()), std::vector<QVariant>{livre});
    EXPECT_EQ(Estado(livre, 11), "1 0 0");
    EXPECT_EQ(Estado(preso, 12), "0 1 1");
    EXPECT_EQ(Estado(renumerado, 13), "0 1 0");
    EXPECT_EQ(Estado(autorizado, 14), "0 1 0");
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM marca_inutilizada_cte"), "1");

    outra.Rollback();
    EXPECT_EQ(ConcluirMarcasPendentesCTe(C()), std::vector<QVariant>{preso});
    EXPECT_EQ(Estado(preso, 12), "1 0 0");
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM marca_inutilizada_cte"), "0");
}

}  // namespace
