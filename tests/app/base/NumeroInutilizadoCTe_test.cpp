// The rule of a voided number as the finance reads it from what the server holds: which records of a number voided in
// homologation keep no receivable, for a station issuing in homologation and for one issuing in production, whatever
// form the company's CT-e's "Modelo" takes.
#include "app/base/NumeroInutilizadoCTe.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"

namespace {

constexpr const char* CnpjEmpresa = "12.345.678/0001-95";

// A key of series 1 and number 7 issued by the CNPJ Emitente (14 digits).
std::string Chave(const std::string& Emitente) { return "313010" + Emitente + "570010000000071123456780"; }

class NumeroInutilizadoCTe : public ::testing::Test {
protected:
    void SetUp() override {
        CriarBancoDoEsquema(C(), TBancoEsquema::Empresa, banco_.Nome());
        PrepararContadores(C());
        EmTransacao(C(), [&] { GravarFaixaInutilizadaCTe(C(), {57, 1, 5, 9, taHomologacao, "135000000000009"}); });
    }
    TConexaoBanco& C() { return banco_.Conexao(); }

    TBancoTemporario banco_;
};

// Number 7 of series 1, voided in homologation (5 to 9), held by records of each kind.
TEST_F(NumeroInutilizadoCTe, QuemFicaSemReceber) {
    const struct {
        const char* Caso;
        const char *Saida, *OP4, *Serie, *Enviada, *Inutilizada;
        std::string ChaveAcesso;
        bool Enviando;            // marked as being sent
        bool SemReceber;          // in homologation
        bool SemReceberProducao;  // at a station issuing in production
    } casos[] = {
        {"the company's unsent CT-e, its box unticked", "X", "57", "1", "0", "0", "", false, true, false},
        {"the same, its series written \"001\"", "X", "57", "001", "0", "0", "", false, true, false},
        {"its box ticked", "X", "57", "1", "0", "1", "", false, true, true},
        {"authorized", "X", "57", "1", "1", "0", Chave("12345678000195"), false, false, false},
        {"authorized, its box ticked as well", "X", "57", "1", "1", "1", Chave("12345678000195"), false, false, false},
        {"\"Enviada\" ticked with no key", "X", "57", "1", "1", "0", "", false, true, false},
        {"being sent", "X", "57", "1", "0", "0", "", true, false, false},
        {"of another series", "X", "57", "2", "0", "0", "", false, false, false},
        {"an NF-e row", "X", "55", "1", "0", "0", "", false, false, false},
        {"an incoming row", "", "57", "1", "0", "0", "", false, false, false},
        {"another issuer's key, unsent", "X", "57", "1", "0", "0", Chave("11222333000181"), false, false, false},
        {"an NF-e row with its box ticked", "X", "55", "1", "0", "1", "", false, true, true},
        // "Modelo" as earlier versions and retyped boxes hold it: the company's CT-e all the same.
        {"its model empty", "X", "", "1", "0", "0", "", false, true, false},
        {"its model NULL", "X", nullptr, "1", "0", "0", "", false, true, false},
        {"its model \" 57\"", "X", " 57", "1", "0", "0", "", false, true, false},
        {"a row of model 67", "X", "67", "1", "0", "0", "", false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        C().Executar("DELETE FROM notassai");
        C().Executar("DELETE FROM envio_cte");
        C().Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, Chave_acesso, Enviada, Inutilizada) VALUES ('7', ?, "
            "?, ?, ?, ?, ?)",
            {QString(c.Saida), c.OP4 ? QVariant(QString(c.OP4)) : QVariant(), QString(c.Serie),
             QString::fromStdString(c.ChaveAcesso), QString(c.Enviada), QString(c.Inutilizada)});
        const QVariant registro = C().Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0];
        if (c.Enviando)
            EmTransacao(C(), [&] { MarcarEnvioCTe(C(), registro, Chave("12345678000195"), taHomologacao, "B"); });
        for (const TpcnTipoAmbiente ambiente : {taHomologacao, taProducao}) {
            std::optional<TNumeroInutilizadoCTe> n;
            EmTransacao(C(), [&] { n = InutilizadoSemReceber(C(), registro, CnpjEmpresa, ambiente); });
            EXPECT_EQ(n.has_value(), ambiente == taHomologacao ? c.SemReceber : c.SemReceberProducao)
                << (ambiente == taHomologacao ? "homologation" : "production");
            // The voiding named, in the environment of the send only.
            if (n) EXPECT_EQ(n->Inutilizacao ? n->Inutilizacao->Inicial : 0, ambiente == taHomologacao ? 5 : 0);
        }
    }
    // A record not stored holds nothing the server could read.
    EmTransacao(C(), [&] { EXPECT_FALSE(InutilizadoSemReceber(C(), QVariant(), CnpjEmpresa, taHomologacao)); });
}

}  // namespace
