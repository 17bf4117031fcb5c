// A CT-e key (or a protocol) is read alike whatever comes around it from a copy: blanks of any width, line breaks,
// tabs, NUL, zero-width spaces and byte-order marks are not part of it, such characters alone are no key, and a key
// grouped by fours as the DACTE prints it is its 44 digits.
#include "app/dados/ChaveAcesso.h"

#include <string>

#include <QVariant>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/AutorizacaoRegistrada.h"

namespace {

constexpr const char* ChaveCTeLida = "35230312345678000195570010000000011000000010";
const std::string ChaveDigitos = ChaveCTeLida;

struct TCasoChave {
    const char* Caso;
    std::string Gravada;
    std::string Lida;
};

const TCasoChave Casos[] = {
    {"as written", ChaveDigitos, ChaveDigitos},
    {"grouped by fours", "3523 0312 3456 7800 0195 5700 1000 0000 0110 0000 0010", ChaveDigitos},
    {"grouped with no-break spaces",
     "3523\u00a00312\u00a03456\u00a07800\u00a00195\u00a05700\u00a01000\u00a00000"
     "\u00a00110\u00a00000\u00a00010",
     ChaveDigitos},
    {"CR LF before and after", "\r\n" + ChaveDigitos + "\r\n", ChaveDigitos},
    {"a trailing tab", ChaveDigitos + "\t", ChaveDigitos},
    {"a trailing no-break space", ChaveDigitos + "\u00a0", ChaveDigitos},
    {"an ideographic space before", "\u3000" + ChaveDigitos, ChaveDigitos},
    {"a zero-width space after", ChaveDigitos + "\u200b", ChaveDigitos},
    {"a byte-order mark before", "\ufeff" + ChaveDigitos, ChaveDigitos},
    {"a NUL after", ChaveDigitos + std::string(1, '\0'), ChaveDigitos},
    {"blanks inside a text that is no key stay", "3523 0312", "3523 0312"},
    {"a key with a letter keeps its inner blank", "3523 0312 3456 7800 0195 5700 1000 0000 0110 0000 001X",
     "3523 0312 3456 7800 0195 5700 1000 0000 0110 0000 001X"},
    {"blanks only", " \t\u00a0\u3000 ", ""},
    {"a line break alone", "\n", ""},
    {"empty", "", ""},
    {"a protocol with a line break", "135230000000077\r\n", "135230000000077"},
};

// Each text read by ChaveLida; the server, given the text read, finds the row by plain equality on the column, and
// counts an authorization recorded (Enviada 1) exactly when the program does.
TEST(ChaveAcesso, LidaIgualNoProgramaENoServidor) {
    TBancoTemporario banco;
    TConexaoBanco& c = banco.Conexao();
    c.Executar("CREATE TABLE notas (`Enviada` INT, `Chave_acesso` VARCHAR(100)) DEFAULT CHARSET=utf8mb4");
    for (const TCasoChave& caso : Casos) {
        SCOPED_TRACE(caso.Caso);
        const QVariant gravada = QString::fromStdString(caso.Gravada);
        EXPECT_EQ(ChaveLida(caso.Gravada), caso.Lida);
        EXPECT_EQ(ChaveLida(gravada), caso.Lida);
        EXPECT_EQ(ChaveLida(caso.Lida), caso.Lida) << "read twice, the same";
        c.Executar("DELETE FROM notas");
        c.Executar("INSERT INTO notas VALUES (1, ?)", {QString::fromStdString(ChaveLida(caso.Gravada))});
        const auto lida = c.Consultar("SELECT `Chave_acesso`, " + SqlAutorizacaoRegistrada("notas") + " FROM notas");
        ASSERT_EQ(lida.size(), 1u);
        EXPECT_EQ(lida[0][0].toString().toStdString(), caso.Lida);
        EXPECT_EQ(lida[0][1].toInt() == 1, AutorizacaoRegistrada(1, gravada));
        EXPECT_EQ(AutorizacaoRegistrada(1, gravada), !caso.Lida.empty());
        const auto achada = c.Consultar("SELECT COUNT(*) FROM notas WHERE `Chave_acesso` = ?",
                                        {QString::fromStdString(ChaveLida(caso.Gravada))});
        EXPECT_EQ(achada[0][0].toInt(), 1);
    }
    EXPECT_EQ(ChaveLida(QVariant()), "");
}

}  // namespace
