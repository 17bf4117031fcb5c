// The keys and protocols that earlier versions stored with invisible characters around them, or grouped as the DACTE
// prints them, are brought to the form every road reads, by the start the program runs when it opens a company
// (AtualizarNumeracao): each record keeps every other column, and the records that then hold one key are named.
#include <map>
#include <string>
#include <vector>

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "FormasDaChave.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/NumeracaoDocumentos.h"

namespace chaves_gravadas_cte {
namespace {

// The company's CT-e of series 1 and the number Numero (up to nine digits), and a protocol ending in it.
std::string Chave(int Numero) {
    const std::string n = std::to_string(Numero);
    return "3130101234567800019557001" + std::string(9 - n.size(), '0') + n + "1123456780";
}
std::string Protocolo(int Numero) {
    const std::string n = std::to_string(Numero);
    return "13130000000" + std::string(4 - n.size(), '0') + n;
}

// How an earlier version left the authorized CT-e Numero, and whether an unsent record holds its key as read (typed
// there by an earlier version too).
struct TAntigo {
    const char* Caso;
    int Numero;
    std::string Chave, Protocolo;
    bool ComGemeo;
};

class ChavesGravadasCTe : public ::testing::Test {
protected:
    void SetUp() override { CriarBancoDoEsquema(C(), TBancoEsquema::Empresa, banco_.Nome()); }
    TConexaoBanco& C() { return banco_.Conexao(); }

    // A CT-e record of series 1: its INDEX.
    std::string Registro(int Numero, const std::string& ChaveAcesso, const std::string& Prot, int Enviada) {
        C().Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, Chave_acesso, Protocolo, Enviada, RazaoSocial, "
            "DataEmissao) VALUES (?, 'X', '57', '1', ?, ?, ?, 'Ação Cliente Ltda', '2030-10-01')",
            {QString::number(Numero), TextoComBOM(ChaveAcesso), TextoComBOM(Prot), Enviada});
        return C().Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0].toString().toStdString();
    }
    // Every column of the record, as text ("NULL" for NULL).
    std::map<std::string, std::string> Colunas(const std::string& Registro) {
        const TResultadoConsulta r =
            C().Ler("SELECT * FROM notassai WHERE `INDEX` = ?", {QString::fromStdString(Registro)});
        std::map<std::string, std::string> linha;
        for (size_t i = 0; i < r.Colunas.size(); ++i)
            linha[r.Colunas[i]] = r.Linhas.at(0)[i].isNull() ? "NULL" : r.Linhas.at(0)[i].toString().toStdString();
        return linha;
    }
    // The records the server finds by the key ChaveAcesso, by plain equality as the program's lookups ask.
    int AchadosPelaChave(const std::string& ChaveAcesso) { return Contar("`Chave_acesso` = ?", ChaveAcesso); }
    // The records storing ChaveAcesso byte for byte (the driver's text of a column drops a byte-order mark at its
    // start).
    int GravadosComo(const std::string& ChaveAcesso) {
        return Contar("CAST(`Chave_acesso` AS BINARY) = ?", ChaveAcesso);
    }
    int Contar(const std::string& Onde, const std::string& ChaveAcesso) {
        return C()
            .Consultar("SELECT COUNT(*) FROM notassai WHERE " + Onde, {QString::fromStdString(ChaveAcesso)})[0][0]
            .toInt();
    }

    TBancoTemporario banco_;
};

// Authorized CT-e whose key and protocol an earlier version stored with a line break (one line feed alone among them),
// another control character, a no-break space, a byte-order mark around them or grouped by fours, some beside an
// unsent record holding the same key as read: before the start only that record (and the one whose protocol alone was
// so stored) stores the key itself, and the two are not one key to the server; after it, each authorized record holds
// its 44 digits and its protocol's, all else as it was, the twin untouched, and each key two records then hold is
// named with both records in the start's messages. A second start changes nothing.
TEST_F(ChavesGravadasCTe, PartidaGravaAChaveComoLida) {
    const TAntigo antigos[] = {
        {"a blank and a line break after", 1, Chave(1) + " \n", Protocolo(1) + "\r\n", true},
        {"a no-break space after", 2, Chave(2) + "\u00a0", "\u00a0" + Protocolo(2), true},
        {"CR LF before, a tab after", 3, "\r\n" + Chave(3) + "\t", Protocolo(3), false},
        {"a byte-order mark before", 4, "\ufeff" + Chave(4), Protocolo(4) + "\u200b", false},
        {"grouped by fours", 5, ChaveAgrupadaPorQuatro(Chave(5)), Protocolo(5), true},
        // One line feed after: the server's "$" matches before it, as if nothing followed.
        {"one line feed after the key and the protocol", 6, Chave(6) + "\n", Protocolo(6) + "\n", true},
        {"one line feed after the protocol alone", 7, Chave(7), Protocolo(7) + "\n", false},
        {"two line feeds after", 8, Chave(8) + "\n\n", Protocolo(8) + "\n\n", false},
        {"a carriage return after", 9, Chave(9) + "\r", Protocolo(9) + "\r", false},
        {"a vertical tab after", 10, Chave(10) + "\v", Protocolo(10) + "\v", false},
        {"a form feed after", 11, Chave(11) + "\f", Protocolo(11) + "\f", true},
    };
    struct TRegistros {
        std::string Autorizado, Gemeo;
        std::map<std::string, std::string> Antes, GemeoAntes;
    };
    std::vector<TRegistros> registros;
    for (const TAntigo& a : antigos) {
        TRegistros r;
        r.Autorizado = Registro(a.Numero, a.Chave, a.Protocolo, 1);
        if (a.ComGemeo) r.Gemeo = Registro(a.Numero + 100, Chave(a.Numero), "", 0);
        r.Antes = Colunas(r.Autorizado);
        if (a.ComGemeo) r.GemeoAntes = Colunas(r.Gemeo);
        EXPECT_EQ(AchadosPelaChave(Chave(a.Numero)), (a.ComGemeo ? 1 : 0) + (a.Chave == Chave(a.Numero) ? 1 : 0))
            << a.Caso;
        registros.push_back(std::move(r));
    }

    const std::vector<std::string> avisos = AtualizarNumeracao(C());
    size_t aviso = 0;
    for (size_t i = 0; i < std::size(antigos); ++i) {
        const TAntigo& a = antigos[i];
        const TRegistros& r = registros[i];
        SCOPED_TRACE(a.Caso);
        std::map<std::string, std::string> esperado = r.Antes;
        esperado["Chave_acesso"] = Chave(a.Numero);
        esperado["Protocolo"] = Protocolo(a.Numero);
        EXPECT_EQ(Colunas(r.Autorizado), esperado);
        EXPECT_EQ(GravadosComo(Chave(a.Numero)), a.ComGemeo ? 2 : 1);
        EXPECT_EQ(AchadosPelaChave(Chave(a.Numero)), a.ComGemeo ? 2 : 1);
        if (!a.ComGemeo) continue;
        EXPECT_EQ(Colunas(r.Gemeo), r.GemeoAntes);
        const std::string nomeados = "A chave de acesso " + Chave(a.Numero) + " é de 2 registros: o CT-e " +
                                     std::to_string(a.Numero) + " da série 1 (registro " + r.Autorizado +
                                     ", autorizado) e o CT-e " + std::to_string(a.Numero + 100) +
                                     " da série 1 (registro " + r.Gemeo + ", não enviado). ";
        ASSERT_LT(aviso, avisos.size());
        EXPECT_TRUE(avisos[aviso].starts_with(nomeados)) << avisos[aviso];
        ++aviso;
    }
    EXPECT_EQ(aviso, avisos.size()) << testing::PrintToString(avisos);

    std::vector<std::map<std::string, std::string>> depois;
    for (const TRegistros& r : registros) depois.push_back(Colunas(r.Autorizado));
    AtualizarNumeracao(C());
    for (size_t i = 0; i < registros.size(); ++i) EXPECT_EQ(Colunas(registros[i].Autorizado), depois[i]) << i;
}

// A database where the step ran before it read a key or protocol followed by one line feed, and was recorded done:
// CT-e 1 authorized with its key and protocol so stored, and an older record (an earlier version's twin) holding them
// so too. The next start runs the mended step once: both records hold the key and protocol as read, found by plain
// equality, and the start names the two records that hold one key.
TEST_F(ChavesGravadasCTe, PassoJaRegistradoRodaDeNovo) {
    PrepararContadores(C());
    C().Executar("INSERT INTO atualizacao_banco (nome, quando) VALUES ('chaves_lidas_cte', NOW())");
    const std::string gemeo = Registro(101, Chave(1) + "\n", Protocolo(1) + "\n", 1);
    const std::string autorizado = Registro(1, Chave(1) + "\n", Protocolo(1) + "\n", 1);
    ASSERT_EQ(AchadosPelaChave(Chave(1)), 0);

    const std::vector<std::string> avisos = AtualizarNumeracao(C());
    EXPECT_EQ(GravadosComo(Chave(1)), 2);
    EXPECT_EQ(AchadosPelaChave(Chave(1)), 2);
    EXPECT_EQ(
        C().Consultar("SELECT COUNT(*) FROM notassai WHERE Protocolo = ?", {QString::fromStdString(Protocolo(1))})[0][0]
            .toInt(),
        2);
    ASSERT_EQ(avisos.size(), 1u) << testing::PrintToString(avisos);
    EXPECT_TRUE(avisos[0].starts_with(
        "A chave de acesso " + Chave(1) + " é de 2 registros: o CT-e 101 da série 1 (registro " + gemeo +
        ", autorizado) e o CT-e 1 da série 1 (registro " + autorizado + ", autorizado). "))
        << avisos[0];
    EXPECT_EQ(AtualizarNumeracao(C()), std::vector<std::string>{}) << "the step runs once more, not at every start";
}

}  // namespace
}  // namespace chaves_gravadas_cte
