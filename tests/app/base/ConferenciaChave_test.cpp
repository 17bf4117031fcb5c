/*
 * Compares the access key of a chosen XML with the key of the current record. DivergenciaChave
 * returns the refusal text, or nullopt when the keys match, and ConferirChave throws that same
 * text along with both keys. Each table row goes through both functions, so their verdicts have to
 * agree.
 */
#include "app/base/ConferenciaChave.h"

#include <gtest/gtest.h>

namespace {

// Both keys have 44 digits and differ only in the document number, the numeric code and the final
// check digit, so a match on issuer or series alone is not enough.
const std::string kChave = "35240112345678000199570010000012341000012347";
const std::string kOutra = "35240112345678000199570010000012351000012350";

TEST(ConferenciaChave, MesmaChaveEmQualquerFormaPassa) {
    const struct {
        std::string XML, Registro;
    } Casos[] = {
        {kChave, kChave},
        {"CTe" + kChave, kChave},      // the document's Id
        {kChave, " " + kChave + " "},  // a padded column
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.XML + " / " + Caso.Registro);
        EXPECT_EQ(DivergenciaChave(Caso.XML, Caso.Registro), std::nullopt);
        EXPECT_NO_THROW(ConferirChave(Caso.XML, Caso.Registro));
    }
}

TEST(ConferenciaChave, ChavesDiferentesRecusadasComAsDuas) {
    const struct {
        std::string XML, Registro, DigitosXML, DigitosRegistro;
    } Casos[] = {
        {kOutra, kChave, kOutra, kChave},
        {"CTe" + kOutra, kChave, kOutra, kChave},
        // A record never issued has no key: no document is its own.
        {kChave, "", kChave, ""},
        {"", "", "", ""},
    };
    // Only the message spells out a blank key; the exception's fields stay empty.
    const auto Mostrada = [](const std::string& Chave) { return Chave.empty() ? "(em branco)" : Chave; };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.XML + " / " + Caso.Registro);
        const std::string Esperada =
            "O XML escolhido não é o do CT-e atual. Nada foi enviado.\n"
            "Chave do XML escolhido: " +
            Mostrada(Caso.DigitosXML) + "\nChave do CT-e atual: " + Mostrada(Caso.DigitosRegistro);
        EXPECT_EQ(DivergenciaChave(Caso.XML, Caso.Registro), Esperada);
        try {
            ConferirChave(Caso.XML, Caso.Registro);
            // Reached only if nothing was thrown; it is non-fatal, so the remaining rows still
            // run.
            ADD_FAILURE() << "no refusal";
        } catch (const EChaveDivergente& E) {
            EXPECT_EQ(E.what(), Esperada);
            EXPECT_EQ(E.ChaveXML, Caso.DigitosXML);
            EXPECT_EQ(E.ChaveRegistro, Caso.DigitosRegistro);
        }
    }
}

}  // namespace
