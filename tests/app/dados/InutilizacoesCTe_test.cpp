// The CT-e numbers the authority voided, kept in the company database: the numbering passes over them in any
// environment, a lookup finds them in the environment asked, and keys that earlier versions wrote into voided records
// are moved apart from them.
#include "app/dados/InutilizacoesCTe.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/NumeracaoDocumentos.h"

namespace inutilizacoes_cte {
namespace {

constexpr const char* CnpjEmpresa = "12.345.678/0001-95";

// A key of the company's CT-e of series 1 and the number Numero (nine digits).
std::string Chave(const std::string& Numero) {
    return "3130101234567800019557001" + std::string(9 - Numero.size(), '0') + Numero + "1123456780";
}

class InutilizacoesCTe : public ::testing::Test {
protected:
    void SetUp() override {
        CriarBancoDoEsquema(banco_.Conexao(), TBancoEsquema::Empresa, banco_.Nome());
        PrepararContadores(C());
    }
    TConexaoBanco& C() { return banco_.Conexao(); }
    void Inutilizar(int64_t Serie, int64_t Inicial, int64_t Final, TpcnTipoAmbiente Ambiente) {
        EmTransacao(C(), [&] {
            GravarFaixaInutilizadaCTe(C(), {57, Serie, Inicial, Final, Ambiente, "135000000000009"});
        });
    }
    // A record of the company's CT-e of series Serie: its number, key, and Enviada and Inutilizada.
    void Registro(const std::string& Numero, const std::string& Serie, const std::string& ChaveAcesso,
                  const char* Enviada, const char* Inutilizada) {
        C().Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, Chave_acesso, Enviada, Inutilizada) VALUES (?, 'X', "
            "'57', ?, ?, ?, ?)",
            {QString::fromStdString(Numero), QString::fromStdString(Serie), QString::fromStdString(ChaveAcesso),
             QString(Enviada), QString(Inutilizada)});
    }
    std::string Texto(const std::string& Sql) {
        const auto linhas = C().Consultar(Sql);
        return linhas.empty() ? "-" : linhas[0][0].toString().toStdString();
    }

    TBancoTemporario banco_;
};

// The next numbers after CT-e 1 of series 1, with ranges of series 1 voided in either environment, and one of series 2
// that series 1 does not pass over.
TEST_F(InutilizacoesCTe, NumeracaoPassaPorCimaDosInutilizados) {
    const struct {
        int64_t Serie, Inicial, Final;
        TpcnTipoAmbiente Ambiente;
    } faixas[] = {{1, 2, 3, taHomologacao}, {1, 4, 4, taProducao}, {2, 5, 9, taProducao}, {1, 7, 8, taProducao}};
    Registro("1", "1", "", "0", "0");
    for (const auto& f : faixas) Inutilizar(f.Serie, f.Inicial, f.Final, f.Ambiente);
    const struct {
        const char* Serie;
        int64_t Esperado;
        size_t Pulados;
    } casos[] = {{"1", 5, 2}, {"1", 6, 0}, {"1", 9, 1}, {"001", 10, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("series ") + c.Serie + ", " + std::to_string(c.Esperado));
        TNumeroAlocado alocado;
        EmTransacao(C(), [&] {
            alocado = AlocarNumero(C(), TDocumentoProprio::CTe, c.Serie, CnpjEmpresa);
            Registro(std::to_string(alocado.Numero), c.Serie, "", "0", "0");
        });
        EXPECT_EQ(alocado.Numero, c.Esperado);
        EXPECT_EQ(alocado.Pulados.size(), c.Pulados);
    }
}

// A voided number is found in its environment, or in any, whatever the number's and the series' written form.
TEST_F(InutilizacoesCTe, InutilizacaoNoAmbiente) {
    Inutilizar(1, 5, 9, taHomologacao);
    const struct {
        const char *Serie, *Numero;
        std::optional<TpcnTipoAmbiente> Ambiente;
        bool Inutilizado;
    } casos[] = {{"1", "5", taHomologacao, true}, {"001", "09", taHomologacao, true}, {"1", "7", std::nullopt, true},
                 {"1", "7", taProducao, false},   {"2", "7", taHomologacao, false},   {"1", "10", std::nullopt, false},
                 {"1", "A7", std::nullopt, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Serie) + "/" + c.Numero);
        const std::optional<TInutilizacaoCTe> i = InutilizacaoDoRegistroCTe(C(), c.Serie, c.Numero, c.Ambiente);
        ASSERT_EQ(i.has_value(), c.Inutilizado);
        if (!i) continue;
        EXPECT_EQ(i->Inicial, 5);
        EXPECT_EQ(i->Final, 9);
        EXPECT_EQ(i->Ambiente, taHomologacao);
        EXPECT_EQ(i->Protocolo, "135000000000009");
    }
}

// A key an earlier version wrote into a record marked "Inutilizada" and never recorded sent is moved apart by the
// start, once, so that a ticked "Enviada" never makes it an authorization; the key stays the record's while it holds
// the key's number. Records recorded sent, or not marked, keep theirs (read without the blanks around it), and so does
// a record whose key is already kept apart for another record: emptied, it would be lost.
TEST_F(InutilizacoesCTe, ChaveDeVersaoAnteriorSaiDoRegistro) {
    const struct {
        const char *Numero, *Enviada, *Inutilizada;
        bool Movida;
    } casos[] = {{"7", "0", "1", true}, {"8", "1", "1", false}, {"9", "0", "0", false}, {"10", "0", "1", false}};
    for (const auto& c : casos) Registro(c.Numero, "1", Chave(c.Numero) + " \n", c.Enviada, c.Inutilizada);
    EmTransacao(C(), [&] { GuardarChaveInutilizadaCTe(C(), 999, Chave("10")); });
    AtualizarNumeracao(C());
    Registro("11", "1", Chave("11"), "0", "1");
    AtualizarNumeracao(C());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Numero);
        const std::string onde = std::string(" FROM notassai WHERE NotaFiscal = '") + c.Numero + "'";
        EXPECT_EQ(Texto("SELECT COALESCE(Chave_acesso, '-')" + onde), c.Movida ? "-" : Chave(c.Numero));
        const QVariant registro = C().Consultar("SELECT `INDEX`" + onde)[0][0];
        EXPECT_EQ(ChaveInutilizadaDoRegistroCTe(C(), registro, "001", c.Numero), c.Movida ? Chave(c.Numero) : "");
        EXPECT_EQ(ChaveInutilizadaDoRegistroCTe(C(), registro, "1", "70"), "");
    }
    EXPECT_EQ(Texto("SELECT Chave_acesso FROM notassai WHERE NotaFiscal = '11'"), Chave("11"))
        << "the move runs once per database";
}

}  // namespace
}  // namespace inutilizacoes_cte
