// The INI exchange texts of the three stacks: a state code, series or document number past its field's range is
// refused with its key's name, and the half-read document leaves the list; within range it is read as written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NFeIniFixture.h"
#include "PilhasDocumentos.h"
#include "platform/rtl/Excecoes.h"

namespace ini_numeros_fora_do_intervalo_test {
using namespace pilhas_teste;

namespace {

// Each stack supplies a table of INI fragments holding one bad value apiece, and a typed test
// loads them one at a time. A row carries both the text to load and the pieces of the message it
// must raise, so the whole error text is compared. A second typed test loads the largest document
// number and reads it back from the list. The rows are filled by position, so the field order
// matters.
struct Caso {
    const char* Nome;
    std::string Ide, Emitente;  // the keys of the identification and issuer sections
    std::string Secao, Chave, Valor, Faixa;
};

// Left undefined on purpose of the compiler: a stack added to Pilhas without its own
// specialization does not build.
template <class Pilha>
struct TextosIni;

template <>
struct TextosIni<PilhaCTe> {
    // Both fragments are pasted in as whole lines, so each must end in a line break or be empty;
    // otherwise Ide would run into the next section's header.
    static std::string Texto(const std::string& Ide, const std::string& Emit) {
        return "[ide]\r\n" + Ide + "[emit]\r\nUF=SP\r\n" + Emit;
    }
    static inline const std::string NumeroMaximo = "nCT=999999999\r\ncUF=35\r\n";
    // 2147483648 is one more than a signed 32-bit integer holds. Rows about another key carry the
    // valid number 7, so only the key under test is out of range.
    static inline const std::vector<Caso> Casos = {
        {"number of 11 digits", "nCT=99999999999\r\n", "", "ide", "nCT", "99999999999", "0 a 999999999"},
        {"number past 32 bits", "nCT=2147483648\r\n", "", "ide", "nCT", "2147483648", "0 a 999999999"},
        {"negative number", "nCT=-7\r\n", "", "ide", "nCT", "-7", "0 a 999999999"},
        {"series of four digits", "nCT=7\r\nserie=1000\r\n", "", "ide", "serie", "1000", "0 a 999"},
        {"negative state code", "nCT=7\r\ncUF=-35\r\n", "", "ide", "cUF", "-35", "0 a 99"},
    };
};

template <>
struct TextosIni<PilhaNFe> {
    static std::string Texto(const std::string& Ide, const std::string& Emit) {
        return nfe_teste::IniVersao4 + "[Identificacao]\r\n" + Ide + "[Emitente]\r\nUF=SP\r\n" + Emit;
    }
    static inline const std::string NumeroMaximo = "nNF=999999999\r\n";
    // The message must name the key the text used, Numero here and not nNF. The state code row
    // fills the issuer fragment, since this layout's refusal is expected from [Emitente].
    static inline const std::vector<Caso> Casos = {
        {"number of 11 digits", "nNF=99999999999\r\n", "", "Identificacao", "nNF", "99999999999", "0 a 999999999"},
        {"number under its older key", "Numero=2147483648\r\n", "", "Identificacao", "Numero", "2147483648",
         "0 a 999999999"},
        {"series of four digits", "nNF=7\r\nSerie=1000\r\n", "", "Identificacao", "Serie", "1000", "0 a 999"},
        {"negative state code", "nNF=7\r\n", "cUF=-35\r\n", "Emitente", "cUF", "-35", "0 a 99"},
    };
};

template <>
struct TextosIni<PilhaMDFe> {
    static std::string Texto(const std::string& Ide, const std::string& Emit) {
        return "[ide]\r\n" + Ide + "[emit]\r\nCNPJ=12345678000195\r\nUF=MG\r\n" + Emit;
    }
    static inline const std::string NumeroMaximo = "nMDF=999999999\r\ncUF=31\r\n";
    // Valor is text, so a number too long for any 64-bit integer can still be expected in the
    // message digit for digit.
    static inline const std::vector<Caso> Casos = {
        {"number of 11 digits", "nMDF=99999999999\r\n", "", "ide", "nMDF", "99999999999", "0 a 999999999"},
        {"number past 64 bits", "nMDF=99999999999999999999999\r\n", "", "ide", "nMDF", "99999999999999999999999",
         "0 a 999999999"},
        {"series of four digits", "nMDF=7\r\nserie=1000\r\n", "", "ide", "serie", "1000", "0 a 999"},
        {"negative state code", "nMDF=7\r\ncUF=-31\r\n", "", "ide", "cUF", "-31", "0 a 99"},
    };
};

template <class Pilha>
class IniNumerosForaDoIntervalo : public ::testing::Test {};

struct NomesDasPilhas {
    template <class Pilha>
    static std::string GetName(int) {
        return Pilha::Raiz;
    }
};
using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(IniNumerosForaDoIntervalo, Pilhas, NomesDasPilhas);

TYPED_TEST(IniNumerosForaDoIntervalo, RefusedWithTheKeyAndNothingKept) {
    using Textos = TextosIni<TypeParam>;
    for (const Caso& c : Textos::Casos) {
        SCOPED_TRACE(c.Nome);
        // A fresh component for each row keeps the final count from depending on earlier rows.
        typename TypeParam::Teste t;
        auto& Lista = TypeParam::Lista(t.Componente);
        try {
            Lista.LoadFromIni(Textos::Texto(c.Ide, c.Emitente));
            // Records the failure without leaving the loop, so the count below and the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            // For the series row of the CT-e this gives "O campo serie da seção [ide] tem o valor
            // 1000, fora do intervalo aceito (0 a 999)."
            EXPECT_EQ(std::string(e.what()), "O campo " + c.Chave + " da seção [" + c.Secao + "] tem o valor " +
                                                 c.Valor + ", fora do intervalo aceito (" + c.Faixa + ").");
        }
        EXPECT_EQ(Lista.Count(), 0);
    }
}

TYPED_TEST(IniNumerosForaDoIntervalo, TheLargestNumberIsReadAsWritten) {
    using Textos = TextosIni<TypeParam>;
    typename TypeParam::Teste t;
    auto& Lista = TypeParam::Lista(t.Componente);
    // Stops here on a failed load, before Items(0) is asked of a list that may be empty.
    ASSERT_TRUE(Lista.LoadFromIni(Textos::Texto(Textos::NumeroMaximo, "")));
    EXPECT_EQ(TypeParam::Numero(Lista.Items(0)), 999999999);
}

}  // namespace

}  // namespace ini_numeros_fora_do_intervalo_test
