// A CT-e key (or a protocol) is read alike whatever comes around it from a copy: blanks of any width, line breaks,
// tabs, NUL, zero-width spaces and byte-order marks are not part of it, such characters alone are no key, and a key
// grouped by fours as the DACTE prints it is its 44 digits.
#include "app/dados/ChaveAcesso.h"

#include <iterator>
#include <string>
#include <vector>

#include <QVariant>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "FormasDaChave.h"
#include "app/dados/AutorizacaoRegistrada.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* ChaveCTeLida = "35230312345678000195570010000000011000000010";
constexpr const char* ProtocoloLido = "135230000000077";

struct TCasoChave {
    std::string Caso;
    std::string Gravada;
    std::string Lida;
};

// Every form a copy gives a key and a protocol (FormasDaChave.h), and the texts that are no key.
std::vector<TCasoChave> Casos() {
    std::vector<TCasoChave> casos;
    for (const TFormaDaChave& f : FormasDaChave) {
        casos.push_back({std::string("a key, ") + f.Caso, f.Escrever(ChaveCTeLida), f.EhAChave ? ChaveCTeLida : ""});
        if (!f.SoDaChave)
            casos.push_back(
                {std::string("a protocol, ") + f.Caso, f.Escrever(ProtocoloLido), f.EhAChave ? ProtocoloLido : ""});
    }
    const std::string agrupadaComLetra = ChaveAgrupadaPorQuatro(std::string(ChaveCTeLida, 43) + "X");
    const TCasoChave outros[] = {
        {"grouped with no-break spaces", StringReplace(ChaveAgrupadaPorQuatro(ChaveCTeLida), " ", "\u00a0", true),
         ChaveCTeLida},
        {"blanks inside a text that is no key stay", "3523 0312", "3523 0312"},
        {"a key with a letter keeps its inner blanks", agrupadaComLetra, agrupadaComLetra},
        {"a protocol grouped stays grouped", "1352 3000 0000 077", "1352 3000 0000 077"},
        {"a line break alone", "\n", ""},
        {"empty", "", ""},
    };
    casos.insert(casos.end(), std::begin(outros), std::end(outros));
    return casos;
}

// Each text read by ChaveLida; the server, given the text read, finds the row by plain equality on the column, and
// counts an authorization recorded (Enviada 1) exactly when the program does.
TEST(ChaveAcesso, LidaIgualNoProgramaENoServidor) {
    TBancoTemporario banco;
    TConexaoBanco& c = banco.Conexao();
    c.Executar("CREATE TABLE notas (`Enviada` INT, `Chave_acesso` VARCHAR(100)) DEFAULT CHARSET=utf8mb4");
    for (const TCasoChave& caso : Casos()) {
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
