/*
 * Checks how numbers, dates and times are written and read under the format settings in force.
 * Most tests put a set of settings in force through a scoped object and compare the texts of the
 * formatting helpers. The others build a set from locale values or from the environment and
 * compare its fields, without putting it in force. Settings outlive the call that defines them, so
 * each test that changes them must put the defaults back.
 */
#include "platform/rtl/ConfiguracaoFormato.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/rtl/Excecoes.h"

namespace {

// Puts the given settings in force for one test and restores the Brazilian ones afterwards.
class ComConfiguracao {
public:
    // Needs a named variable: a temporary would be destroyed at the end of its statement and
    // restore the defaults before the checks run.
    explicit ComConfiguracao(const TConfiguracaoFormato& Configuracao) { DefinirConfiguracaoFormato(Configuracao); }
    // The empty braces stand for a default-built set. What was in force before is not remembered,
    // so an inner object ends an outer one's settings too.
    ~ComConfiguracao() { DefinirConfiguracaoFormato({}); }
};

}  // namespace

TEST(ConfiguracaoFormato, BrazilianByDefault) {
    ComConfiguracao brasil({});
    TConfiguracaoFormato c = ConfiguracaoFormato();
    EXPECT_EQ(c.SeparadorMilhar, '.');
    EXPECT_EQ(c.SeparadorDecimal, ',');
    EXPECT_EQ(c.SeparadorData, '/');
    EXPECT_EQ(c.DataCurta, "dd/mm/yyyy");
    EXPECT_EQ(c.HoraLonga, "hh:nn:ss");
}

TEST(ConfiguracaoFormato, HelpersFollowTheSettings) {
    TConfiguracaoFormato americana;
    americana.SeparadorMilhar = ',';
    americana.SeparadorDecimal = '.';
    americana.SeparadorData = '-';
    // Written with "/" although the separator is "-": the expected "2023-03-09" shows that "/" is
    // only a placeholder, replaced when the date is written.
    americana.DataCurta = "yyyy/mm/dd";
    americana.HoraLonga = "hh:nn";
    struct Caso {
        const char* nome;
        TConfiguracaoFormato configuracao;
        const char* numero;
        const char* dataHora;
        // The same day at time zero: the text then holds the date alone, without "00:00:00".
        const char* meiaNoite;
        const char* decimal;
        const char* dataComTexto;
    };
    const Caso casos[] = {
        {"Brasil", {}, "000.001.234", "09/03/2023 10:15:00", "09/03/2023", "-2,5", "09/03/2023 às 10:15"},
        {"outra", americana, "000,001,234", "2023-03-09 10:15", "2023-03-09", "-2.5", "09-03-2023 às 10:15"},
    };
    // Day 9 and month 3 differ, so a swapped order would show in the text.
    const TDateTime dataHora = EncodeDateTime(2023, 3, 9, 10, 15, 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ComConfiguracao com(c.configuracao);
        // The mask always uses a comma to place the thousands separator and a zero for each padded
        // digit: 1234 gives 000.001.234 or 000,001,234.
        EXPECT_EQ(FormatarNumeroSistema("000,000,000", 1234), c.numero);
        EXPECT_EQ(DataHoraParaTextoSistema(dataHora), c.dataHora);
        EXPECT_EQ(DataHoraParaTextoSistema(EncodeDate(2023, 3, 9)), c.meiaNoite);
        EXPECT_EQ(DecimalParaTextoSistema(-2.5), c.decimal);
        // Quoted text keeps its "/" and the pattern's own "/" takes the separator.
        EXPECT_EQ(FormatarDataSistema("dd/mm/yyyy \"às\" hh:nn", dataHora), c.dataComTexto);
    }
}

TEST(ConfiguracaoFormato, TimeWithoutDateShowsOnlyTheTime) {
    ComConfiguracao brasil({});
    // A value whose day part is zero is written without a date, the counterpart of the midnight
    // case above.
    EXPECT_EQ(DataHoraParaTextoSistema(EncodeTime(8, 5, 9)), "08:05:09");
    // One second before midnight the date must be cut, not rounded, or it would read 01/01/2025.
    EXPECT_EQ(DataCurtaSistema(EncodeDateTime(2024, 12, 31, 23, 59, 59)), "31/12/2024");
    EXPECT_EQ(FormatarDataSistema("'a/b' dd/mm", EncodeDate(2024, 1, 2)), "a/b 02/01");
}

TEST(ConfiguracaoFormato, ReadsTheLocaleValues) {
    struct Caso {
        const char *decimal, *milhar, *data, *hora;
        char esperadoDecimal, esperadoMilhar, esperadoSeparadorData;
        const char *esperadaData, *esperadaHora;
    };
    // The date pattern keeps "/" whatever the locale's mark, which goes to the separator field:
    // "%Y-%m-%d" gives "yyyy/mm/dd" and '-'. The time pattern keeps its own mark, as in "hh.nn".
    // An empty thousands separator beside a decimal point becomes a comma, so that the two never
    // coincide.
    const Caso casos[] = {
        // pt_BR and en_US as glibc reports them
        {",", ".", "%d/%m/%Y", "%H:%M:%S", ',', '.', '/', "dd/mm/yyyy", "hh:nn:ss"},
        {".", ",", "%m/%d/%Y", "%r", '.', ',', '/', "mm/dd/yyyy", "hh:nn:ss"},
        // ISO dates, a narrow no-break space as thousands separator (kept Brazilian, but not equal to the comma)
        {",", "\xe2\x80\xaf", "%Y-%m-%d", "%T", ',', '.', '-', "yyyy/mm/dd", "hh:nn:ss"},
        {".", "", "%d.%m.%y", "%H.%M", '.', ',', '.', "dd/mm/yy", "hh.nn"},
        // Patterns with conversions that cannot be carried keep the Brazilian ones.
        {"", "", "%a %d %b", "%I:%M %p", ',', '.', '/', "dd/mm/yyyy", "hh:nn:ss"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.data) + " " + c.hora);
        TConfiguracaoFormato lida = ConfiguracaoFormatoDeLocal(c.decimal, c.milhar, c.data, c.hora);
        EXPECT_EQ(lida.SeparadorDecimal, c.esperadoDecimal);
        EXPECT_EQ(lida.SeparadorMilhar, c.esperadoMilhar);
        EXPECT_EQ(lida.SeparadorData, c.esperadoSeparadorData);
        EXPECT_EQ(lida.DataCurta, c.esperadaData);
        EXPECT_EQ(lida.HoraLonga, c.esperadaHora);
    }
}

TEST(ConfiguracaoFormato, NeutralSystemLocaleCountsAsBrazilian) {
    const char* nomes[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"};
    std::string antigos[4];
    bool tinha[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(nomes[i]);
        // Tells an unset variable from an empty one, so that each is restored as it was.
        tinha[i] = v != nullptr;
        // Copied because the pointer from getenv may become invalid once the environment is
        // changed below.
        if (v) antigos[i] = v;
    }
    for (const char* local : {"C", "POSIX", "C.UTF-8", "xx_INEXISTENTE.UTF-8"}) {
        SCOPED_TRACE(local);
        // LC_ALL and the LC_ category variables outrank LANG, so a value left in one of them would
        // hide the locale under test.
        for (const char* nome : nomes) unsetenv(nome);
        setenv("LANG", local, 1);
        EXPECT_EQ(ConfiguracaoFormatoDoSistema(), TConfiguracaoFormato{});
    }
    // EXPECT failures do not leave the test, so this restoring loop still runs after one.
    for (int i = 0; i < 4; ++i) {
        if (tinha[i])
            setenv(nomes[i], antigos[i].c_str(), 1);
        else
            unsetenv(nomes[i]);
    }
}

// Typed numbers follow the settings' decimal separator; anything else is the conversion error naming the text.
TEST(ConfiguracaoFormato, ReadsTypedNumbers) {
    TConfiguracaoFormato americana;
    americana.SeparadorDecimal = '.';
    americana.SeparadorMilhar = ',';
    struct Caso {
        const char* texto;
        bool brasileira;  // under the Brazilian settings, else the American ones
        double valor;     // NaN: the conversion error
    };
    const double erro = std::nan("");
    // Blanks around the number are dropped and either side of the mark may be empty, but not both:
    // ",5" is 0.5, "7," is 7 and "," fails. An exponent scales the value, so "1,5e2" is 150.
    // "1e999" is too large for a double and is an error, not infinity.
    const Caso casos[] = {
        {"1,2", true, 1.2},
        {" -12,5 ", true, -12.5},
        {"+3", true, 3},
        {",5", true, 0.5},
        {"7,", true, 7},
        {"1,5e2", true, 150},
        {"2E-1", true, 0.2},
        {"1.2", false, 1.2},
        // Thousands separators, a second mark, letters, an empty text or exponent, the other separator
        {"1.234,5", true, erro},
        {"1,2,3", true, erro},
        {"1,2x", true, erro},
        {"", true, erro},
        {"  ", true, erro},
        {"1e", true, erro},
        {",", true, erro},
        {"-", true, erro},
        {"1.2", true, erro},
        {"1,2", false, erro},
        {"1e999", true, erro},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("\"") + c.texto + "\"" + (c.brasileira ? " BR" : " US"));
        ComConfiguracao configuracao(c.brasileira ? TConfiguracaoFormato{} : americana);
        // NaN differs even from itself, so the marker can only be recognized with isnan.
        if (std::isnan(c.valor)) {
            try {
                TextoParaDecimalSistema(c.texto);
                ADD_FAILURE() << "no conversion error";
            } catch (const EConvertError& e) {
                // The message quotes the text as typed, with its blanks.
                EXPECT_EQ(std::string(e.what()),
                          std::string("'") + c.texto + "' não é um valor de ponto flutuante válido");
            }
        } else {
            EXPECT_DOUBLE_EQ(TextoParaDecimalSistema(c.texto), c.valor);
        }
    }
}
