/*
 * Checks how an event code is decoded through a registry that holds one decoder for each document
 * kind. StrToTpEventoPorDFe finds the decoder by the kind's name, ignoring the case of plain
 * letters, and the decoder then reports through ok whether it knew the code. The kind is needed
 * because the same code can name different events, as 110112 does for NFe and MDFe. Decoders must
 * be registered before the lookup, which the fixture takes care of.
 */
#include <gtest/gtest.h>

#include <string>

#include "DecodificadoresTeste.h"
#include "fiscal/xml/pcnConversao.h"

namespace pcn_conversao_registro_test {

namespace {

class RegistroEventos : public ::testing::Test {
protected:
    // Runs before each test, so none of them relies on another having registered the decoders
    // first.
    void SetUp() override { RegistrarDecodificadoresDeTeste(); }
};

TEST_F(RegistroEventos, SameCodeMeansWhatTheDocumentKindSays) {
    struct {
        const char* Codigo;
        const char* Documento;
        TpcnTpEvento Valor;
        bool ok;
    } Casos[] = {
        {"110112", "NFe", teCancSubst, true},
        {"110112", "mdfe", teEncerramento, true},
        {"110112", "MDFE", teEncerramento, true},
        {"110115", "MDFe", teInclusaoDFe, true},
        {"110116", "MDFe", tePagamentoOperacao, true},
        {"110117", "MDFe", teConfirmaServMDFe, true},
        {"110180", "nfe", teComprEntrega, true},
        {"110180", "MDFe", teNaoMapeado, false},  // not an MDF-e event: the decoder's first row
        {"-99999", "NFe", teNaoMapeado, true},
        {"", "NFe", teNaoMapeado, false},
    };
    for (const auto& c : Casos) {
        // Starting from the opposite of the expected answer makes the check fail if the decoder
        // never writes ok.
        bool ok = !c.ok;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, c.Codigo, c.Documento), c.Valor) << c.Codigo << " " << c.Documento;
        EXPECT_EQ(ok, c.ok) << c.Codigo << " " << c.Documento;
    }
}

TEST_F(RegistroEventos, EveryNFeAndMDFeCodeDecodesToItsKind) {
    auto Confere = [](const auto& Tabela, const char* Documento) {
        for (const auto& Linha : Tabela) {
            bool ok = false;
            EXPECT_EQ(StrToTpEventoPorDFe(ok, Linha.Texto, Documento), Linha.Valor) << Linha.Texto;
            EXPECT_TRUE(ok) << Linha.Texto;
            EXPECT_EQ(TpEventoToStr(Linha.Valor), Linha.Texto);  // and the kind writes the same code back
        }
    };
    Confere(TabelaEventosNFeTeste(), "NFe");
    Confere(TabelaEventosMDFeTeste(), "MDFe");
}

TEST_F(RegistroEventos, UnregisteredKindGivesNaoMapeadoAndLeavesOkAlone) {
    // Both starting values are tried, since only then is it clear that ok is left untouched.
    // Callers must set it beforehand.
    for (bool OkAntes : {true, false}) {
        bool ok = OkAntes;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, "110111", "BPe"), teNaoMapeado);
        EXPECT_EQ(ok, OkAntes);
        ok = OkAntes;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, "110111", ""), teNaoMapeado);
        EXPECT_EQ(ok, OkAntes);
    }
}

TEST_F(RegistroEventos, FirstRegistrationOfAKindWins) {
    RegistrarStrToTpEvento(
        [](bool& ok, const std::string&) {
            ok = true;
            return teGTV;
        },
        "TesteRegistro");
    // Differs from the name above only in case, so it counts as the same kind and this decoder
    // must never be the one that answers.
    RegistrarStrToTpEvento(
        [](bool& ok, const std::string&) {
            ok = true;
            return teCCe;
        },
        "testeREGISTRO");
    for (const char* Documento : {"testeregistro", "TesteRegistro", "TESTEREGISTRO"}) {
        bool ok = false;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, "1", Documento), teGTV) << Documento;
        EXPECT_TRUE(ok);
    }
    // Only a to z are folded: other characters must match as they are.
    RegistrarStrToTpEvento(
        [](bool& ok, const std::string&) {
            ok = true;
            return teEPEC;
        },
        "Ação");
    bool ok = false;
    // Ç and ç are different bytes in UTF-8 and are not folded, so no decoder runs and ok keeps its
    // false. In the next lookup only the plain letter O differs, and that one matches.
    EXPECT_EQ(StrToTpEventoPorDFe(ok, "1", "aÇão"), teNaoMapeado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpEventoPorDFe(ok, "1", "AçãO"), teEPEC);
    EXPECT_TRUE(ok);
}

}  // namespace

}  // namespace pcn_conversao_registro_test
