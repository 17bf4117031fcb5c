// The event INI texts of the three stacks: a number outside its field's range is refused with its key's name, as
// the document texts do, so that it never turns into a default or a cut value in the event's Id; a missing or
// empty value takes its default and one within range is read as written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "platform/rtl/Excecoes.h"

namespace ini_eventos_fora_do_intervalo_test {

namespace {

// Linhas is the text fed to the reader; Chave, Valor and Faixa are the three parts its refusal
// must quote.
struct Caso {
    const char* Nome;
    std::string Linhas;  // keys of [EVENTO001] beside the key and the kind
    std::string Chave, Valor, Faixa;
};

// 4294967298 is 2 to the 32nd plus 2: cut to 32 bits it would be 2, a valid sequence. It is
// refused only if the range is checked on the full number. 100 and -7 fit in an int and test the
// range itself.
const std::vector<Caso> CasosComuns = {
    {"sequence past 32 bits", "nSeqEvento=4294967298\r\n", "nSeqEvento", "4294967298", "0 a 99"},
    {"negative sequence", "nSeqEvento=-7\r\n", "nSeqEvento", "-7", "0 a 99"},
    {"sequence of three digits", "nSeqEvento=100\r\n", "nSeqEvento", "100", "0 a 99"},
    {"body of eleven digits", "cOrgao=99999999999\r\n", "cOrgao", "99999999999", "0 a 99"},
    {"negative body", "cOrgao=-31\r\n", "cOrgao", "-31", "0 a 99"},
};

struct EventoCTe {
    static constexpr const char* Nome = "CTe";
    using Evento = cte::TEventoCTe;
    static constexpr const char* ChaveDocumento = "chCTe=35230312345678000195570010000000011000000011\r\n";
    // These are the first two digits of the key above, the state an event must name when cOrgao is
    // missing, empty or 0.
    static constexpr int32_t UFDaChave = 35;
    static inline const std::vector<Caso> CasosProprios = {};
};

struct EventoNFe {
    static constexpr const char* Nome = "NFe";
    using Evento = nfe::TEventoNFe;
    static constexpr const char* ChaveDocumento = "chNFe=35230312345678000195550010000000011000000011\r\n";
    static constexpr int32_t UFDaChave = 35;
    static inline const std::vector<Caso> CasosProprios = {
        {"author's body of three digits", "cOrgaoAutor=100\r\n", "cOrgaoAutor", "100", "0 a 99"},
    };
};

struct EventoMDFe {
    static constexpr const char* Nome = "MDFe";
    using Evento = mdfe::TEventoMDFe;
    static constexpr const char* ChaveDocumento = "chMDFe=31230312345678000195580010000000011000000011\r\n";
    static constexpr int32_t UFDaChave = 31;
    // The town is bounded by the 32-bit integer and not by a number of digits, so the refusal
    // quotes that whole range.
    static inline const std::vector<Caso> CasosProprios = {
        {"closing town past 32 bits", "cMun=99999999999\r\n", "cMun", "99999999999", "-2147483648 a 2147483647"},
    };
};

template <class Pilha>
std::string TextoDoEvento(const std::string& Linhas) {
    // Linhas comes last so that its keys fall inside [EVENTO001], the section the refusals name.
    // The same kind, 110111, serves the three stacks.
    return "[EVENTO]\r\nidLote=1\r\n[EVENTO001]\r\n" + std::string(Pilha::ChaveDocumento) + "tpEvento=110111\r\n" +
           Linhas;
}

template <class Pilha>
class IniEventosForaDoIntervalo : public ::testing::Test {};

// gtest calls GetName for each type and uses the result in the suite's name, so a failure shows
// CTe, NFe or MDFe instead of an index.
struct NomesDasPilhas {
    template <class Pilha>
    static std::string GetName(int) {
        return Pilha::Nome;
    }
};
using Pilhas = ::testing::Types<EventoCTe, EventoNFe, EventoMDFe>;
TYPED_TEST_SUITE(IniEventosForaDoIntervalo, Pilhas, NomesDasPilhas);

TYPED_TEST(IniEventosForaDoIntervalo, RefusedWithTheKeyAndItsRange) {
    // The shared list is const, so each stack extends its own copy with the fields that only it
    // tests.
    std::vector<Caso> casos = CasosComuns;
    casos.insert(casos.end(), TypeParam::CasosProprios.begin(), TypeParam::CasosProprios.end());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        typename TypeParam::Evento evento;
        try {
            evento.LerFromIni(TextoDoEvento<TypeParam>(c.Linhas));
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            // The whole message is compared, with the value as it was written. For the three-digit
            // sequence it reads: O campo nSeqEvento da seção [EVENTO001] tem o valor 100, fora do
            // intervalo aceito (0 a 99).
            EXPECT_EQ(std::string(e.what()), "O campo " + c.Chave + " da seção [EVENTO001] tem o valor " + c.Valor +
                                                 ", fora do intervalo aceito (" + c.Faixa + ").");
        }
    }
}

TYPED_TEST(IniEventosForaDoIntervalo, MissingOrEmptyTakesTheDefaultAndTheLimitsAreReadAsWritten) {
    // A sequence written as 0 must stay 0 and not become the default 1, which only a missing or
    // empty value takes. Both ends of the range, 0 and 99, are accepted.
    const struct {
        const char* Nome;
        std::string Linhas;
        int32_t Sequencia, Orgao;  // body 0: the event names the key's state
    } Casos[] = {
        {"missing", "", 1, 0},
        {"empty", "nSeqEvento=\r\ncOrgao=\r\n", 1, 0},
        {"largest", "nSeqEvento=99\r\ncOrgao=99\r\n", 99, 99},
        {"smallest", "nSeqEvento=0\r\ncOrgao=0\r\n", 0, 0},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Nome);
        typename TypeParam::Evento evento;
        ASSERT_TRUE(evento.LerFromIni(TextoDoEvento<TypeParam>(c.Linhas)));
        // Fatal, because the lines below read item 0.
        ASSERT_EQ(evento.Evento.Count(), 1);
        EXPECT_EQ(evento.Evento.Items(0).InfEvento.nSeqEvento, c.Sequencia);
        // An expected body of 0 stands for the key's state: 35 for the CT-e and NF-e, 31 for the
        // MDF-e. With cOrgao=99 the written value wins.
        EXPECT_EQ(evento.Evento.Items(0).InfEvento.cOrgao(), c.Orgao ? c.Orgao : TypeParam::UFDaChave);
    }
}

}  // namespace

}  // namespace ini_eventos_fora_do_intervalo_test
