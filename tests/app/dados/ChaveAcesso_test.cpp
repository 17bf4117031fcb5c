// A CT-e key (or a protocol) is read alike by the program and by the server: white space around it is not part of
// it, and white space alone is no key.
#include "app/dados/ChaveAcesso.h"

#include <string>

#include <QVariant>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/AutorizacaoRegistrada.h"

namespace {

constexpr const char* ChaveCTeLida = "35230312345678000195570010000000011000000010";

struct TCasoChave {
    const char* Caso;
    std::string Gravada;
    std::string Lida;
};

const TCasoChave Casos[] = {
    {"as written", ChaveCTeLida, ChaveCTeLida},
    {"a trailing line break", std::string(ChaveCTeLida) + "\n", ChaveCTeLida},
    {"a trailing CR LF", std::string(ChaveCTeLida) + "\r\n", ChaveCTeLida},
    {"a trailing tab", std::string(ChaveCTeLida) + "\t", ChaveCTeLida},
    {"blanks and a tab before", std::string("  \t") + ChaveCTeLida, ChaveCTeLida},
    {"white space inside stays", "3523 0312", "3523 0312"},
    {"a line break alone", "\n", ""},
    {"a tab and blanks alone", " \t  ", ""},
    {"empty", "", ""},
    {"a protocol with a line break", "135230000000077\r\n", "135230000000077"},
};

// Each stored text read by ChaveLida and by SqlChaveLida on the server; the server finds the row by the key read, and
// counts an authorization recorded (Enviada 1) exactly when the program does.
TEST(ChaveAcesso, LidaIgualNoProgramaENoServidor) {
    TBancoTemporario banco;
    TConexaoBanco& c = banco.Conexao();
    c.Executar("CREATE TABLE notas (`Enviada` INT, `Chave_acesso` VARCHAR(60))");
    for (const TCasoChave& caso : Casos) {
        SCOPED_TRACE(caso.Caso);
        const QVariant gravada = QString::fromStdString(caso.Gravada);
        EXPECT_EQ(ChaveLida(caso.Gravada), caso.Lida);
        EXPECT_EQ(ChaveLida(gravada), caso.Lida);
        c.Executar("DELETE FROM notas");
        c.Executar("INSERT INTO notas VALUES (1, ?)", {gravada});
        const auto lida = c.Consultar("SELECT " + SqlChaveLida("`Chave_acesso`") + ", " +
                                      SqlAutorizacaoRegistrada("notas") + " FROM notas");
        ASSERT_EQ(lida.size(), 1u);
        EXPECT_EQ(lida[0][0].toString().toStdString(), caso.Lida);
        EXPECT_EQ(lida[0][1].toInt() == 1, AutorizacaoRegistrada(1, gravada));
        EXPECT_EQ(AutorizacaoRegistrada(1, gravada), !caso.Lida.empty());
        const auto achada = c.Consultar("SELECT COUNT(*) FROM notas WHERE " + SqlChaveLida("`Chave_acesso`") + " = ?",
                                        {QString::fromStdString(caso.Lida)});
        EXPECT_EQ(achada[0][0].toInt(), 1);
    }
    c.Executar("UPDATE notas SET `Chave_acesso` = NULL");
    EXPECT_EQ(c.Consultar("SELECT " + SqlChaveLida("`Chave_acesso`") + " FROM notas")[0][0].toString().toStdString(),
              "");
    EXPECT_EQ(ChaveLida(QVariant()), "");
}

}  // namespace
