/*
 * Checks the fiscal helpers for state, country and municipality codes, service items, small text
 * functions and time zone offsets. The tests are largely tables of inputs with expected results,
 * and the input is printed when a row fails. Two of them also sweep a whole number range and count
 * what is accepted, so a change to a built-in list shows even where no row covers it. The time
 * zone tests change the process-wide TZ variable, so each holds a ZonaFixa, while a TTimeZoneConf
 * decides whether the offset comes from the computer, the state or a typed text.
 */
#include "fiscal/xml/pcnAuxiliar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "fiscal/xml/ROZuException.h"

namespace pcn_auxiliar_test {

namespace {

// Pins the process's time zone for one test, restoring it.
class ZonaFixa {
public:
    // The old value is copied into a string before Definir runs, because the pointer from getenv
    // may stop being valid once setenv changes the variable.
    explicit ZonaFixa(const char* tz) {
        if (const char* atual = std::getenv("TZ")) anterior_ = atual;
        Definir(tz);
    }
    // Puts back the saved value, or removes TZ if it was not set before. The tzset call makes the
    // C library read the restored variable; without it, later tests could go on using this test's
    // zone.
    ~ZonaFixa() {
        if (anterior_)
            setenv("TZ", anterior_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Static, so a test can switch zones midway without a second guard. The guard already in scope
    // still restores the zone it saved at the start.
    static void Definir(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    // Without a value, TZ was unset when the guard was built, which is not the same as being set
    // to an empty text.
    std::optional<std::string> anterior_;
};

}  // namespace

TEST(pcnAuxiliar, MapsStateCodesBothWays) {
    const struct {
        const char* sigla;
        int codigo;
    } estados[] = {{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
                   {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
                   {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
                   {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};
    // Both directions are checked on the same row, so for these 27 states the two conversions must
    // be exact inverses.
    for (const auto& e : estados) {
        EXPECT_TRUE(UFValida(e.sigla)) << e.sigla;
        EXPECT_TRUE(CodigoUFValido(e.codigo)) << e.codigo;
        EXPECT_EQ(SiglaParaCodigoUF(e.sigla), e.codigo) << e.sigla;
        EXPECT_EQ(CodigoUFParaSigla(e.codigo), e.sigla) << e.codigo;
    }

    // Code 90 is accepted and reads as DF, but DF is written as 53, so a code does not always
    // survive a round trip. Codes that are not accepted give an empty abbreviation instead of an
    // error.
    struct {
        int codigo;
        bool valido;
        const char* sigla;
    } codigos[] = {{90, true, "DF"}, {91, false, ""}, {99, false, ""}, {0, false, ""}, {-35, false, ""}};
    for (const auto& c : codigos) {
        EXPECT_EQ(CodigoUFValido(c.codigo), c.valido) << c.codigo;
        EXPECT_EQ(CodigoUFParaSigla(c.codigo), c.sigla) << c.codigo;
    }

    // EX is valid yet has code 0, the same number that rejected abbreviations give. A zero code
    // alone therefore does not prove that the abbreviation is invalid; UFValida has to be asked.
    // AC.AL and the lone dot guard against matching a stretch of a joined list.
    struct {
        const char* sigla;
        bool valida;
        int codigo;
    } siglas[] = {{"EX", true, 0},  {"sp", false, 0},    {"Sp", false, 0},  {"", false, 0},
                  {"XX", false, 0}, {"AC.AL", false, 0}, {"SP ", false, 0}, {".", false, 0}};
    for (const auto& s : siglas) {
        EXPECT_EQ(UFValida(s.sigla), s.valida) << s.sigla;
        EXPECT_EQ(SiglaParaCodigoUF(s.sigla), s.codigo) << s.sigla;
    }
}

// The result has three levels: 1 for a code on the list, 0 for one that is not listed but whose
// check digit fits, and -1 for a wrong check digit or a number outside 0 to 9999. For 1067 the
// digits 1, 0, 6 call for a final 6, so the 7 gives -1.
TEST(pcnAuxiliar, ChecksCountryCodes) {
    struct {
        int codigo;
        int resultado;
    } casos[] = {
        {1058, 1},                         // Brazil, on the list
        {132, 1},                          // a three-digit code is judged as 0132
        {9946, 1}, {8958, 1},  {1066, 0},  // 1, 0, 6 weighted 4, 3, 2: remainder 5, digit 6
        {124, 0},                          // 0124
        {0, 0},    {1067, -1}, {125, -1}, {-1, -1}, {10000, -1},
    };
    for (const auto& c : casos) EXPECT_EQ(VerificarCodigoPais(c.codigo), c.resultado) << c.codigo;
    int aceitos = 0;
    // The comparison binds tighter than +=, so each code adds 1 or 0, and results of 0 or -1 do
    // not disturb the count. Adding or removing a country has to change the 254 below.
    for (int i = 0; i <= 9999; ++i) aceitos += VerificarCodigoPais(i) == 1;
    EXPECT_EQ(aceitos, 254);
}

// The last of the seven digits is a check digit, with some official codes excepted. By the usual
// rule, 220191 is weighted 1, 2, 1, 2, 1, 2 and the digits of the products add up to 19, which
// calls for a 1, yet the accepted code ends in 9. 9999999 passes too, although 99 is not a valid
// state code.
TEST(pcnAuxiliar, ChecksMunicipalityCodes) {
    struct {
        int codigo;
        bool valido;
    } casos[] = {
        {3550308, true},  {3550309, false},  {5300108, true},  {9999999, true},
        {2201919, true},  {2201918, false},  // first six digits of an irregular official code
        {2202251, true},  {5203962, true},   {5203961, false}, {3500008, false},  // digits 3-6 zero
        {9900008, false}, {9100003, false},                                       // no state
        {355030, false},  {35503080, false}, {0, false},       {-3550308, false},
    };
    for (const auto& c : casos) EXPECT_EQ(MunicipioValido(c.codigo), c.valido) << c.codigo;
}

// An item is its group times 100 plus the subitem, so 1724 stands for 17.24. The lists have gaps
// as well as ends: 301 is refused while 302 is accepted, so a check on the highest subitem of each
// group would not do.
TEST(pcnAuxiliar, ChecksServiceItemsReferencedModelsAndSuframa) {
    struct {
        int item;
        bool valido;
    } itens[] = {{101, true},  {108, true},   {109, false}, {201, true},  {301, false},  {302, true},
                 {423, true},  {424, false},  {714, false}, {716, true},  {1707, false}, {1724, true},
                 {4001, true}, {4002, false}, {0, false},   {-101, false}};
    for (const auto& c : itens) EXPECT_EQ(ItemListaServicoValido(c.item), c.valido) << c.item;
    int total = 0;
    // The bool counts as 0 or 1 in the sum. The total catches an item added or lost that the table
    // above does not name.
    for (int i = 0; i <= 10000; ++i) total += ItemListaServicoValido(i);
    EXPECT_EQ(total, 193);

    // The second argument is the layout version: model 2 is accepted only from the 4.00 case on,
    // while model 1 passes in both.
    EXPECT_TRUE(ModeloNFReferenciadaValido(1, 3.10));
    EXPECT_FALSE(ModeloNFReferenciadaValido(2, 3.10));
    EXPECT_TRUE(ModeloNFReferenciadaValido(2, 4.00));
    EXPECT_TRUE(ModeloNFReferenciadaValido(1, 4.00));
    EXPECT_FALSE(ModeloNFReferenciadaValido(3, 4.00));

    // The ninth digit is a check digit with weights 9 down to 2. For 20111111 the sum is 18 + 0 +
    // 27 = 45, the remainder by 11 is 1, and the resulting 10 is written as 0. Dots are ignored.
    struct {
        const char* inscricao;
        bool valida;
    } suframa[] = {{"100000002", true},  {"10.0000.002", true}, {"201111110", true}, {"1000000020", true},
                   {"100000003", false}, {"10000000", false},   {"", false}};
    for (const auto& c : suframa) EXPECT_EQ(InscricaoSuframaValida(c.inscricao), c.valida) << c.inscricao;
}

TEST(pcnAuxiliar, TextHelpers) {
    // The 900 milliseconds are cut off, not rounded up to second 8.
    EXPECT_EQ(DataHoraISO(EncodeDateTime(2023, 3, 9, 14, 5, 7, 900)), "2023-03-09T14:05:07");
    EXPECT_EQ(DataHoraISO(EncodeDate(2023, 12, 31)), "2023-12-31T00:00:00");

    // The width is exact: short numbers are padded with zeros on the left and long ones keep their
    // last digits, so 12345 in 3 places loses the 12 without any error.
    struct {
        int valor, tamanho;
        const char* texto;
    } fixos[] = {{12345, 3, "345"}, {7, 3, "007"}, {0, 2, "00"}, {35, 2, "35"}, {5, 0, ""}};
    for (const auto& c : fixos) EXPECT_EQ(InteiroFixoDigitos(c.valor, c.tamanho), c.texto) << c.valor;

    EXPECT_EQ(EscolherVariant(true, TVariant("a"), TVariant(2)).ToString(), "a");
    EXPECT_EQ(EscolherVariant(false, TVariant("a"), TVariant(2)).ToInt64(), 2);

    // Positions count from 1 and are measured from the start of the text, not from the starting
    // point: searching abcb from 3 finds b at 4. Zero means not found, which is also the answer
    // for a start past the end, while a start of 0 works like 1.
    struct {
        const char* sub;
        const char* texto;
        int inicio, posicao;
    } posicoes[] = {{"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"b", "abcb", 5, 0}, {"b", "abcb", 100, 0},
                    {"b", "abcb", 0, 2}, {"", "abc", 1, 0},   {"x", "abc", 1, 0},  {"cb", "abcb", 2, 3}};
    for (const auto& c : posicoes)
        EXPECT_EQ(PosicaoDesde(c.sub, c.texto, c.inicio), c.posicao) << c.sub << " in " << c.texto << " @" << c.inicio;

    EXPECT_TRUE(SomenteNumeros("0123"));
    EXPECT_FALSE(SomenteNumeros(""));
    EXPECT_FALSE(SomenteNumeros("12a"));
    EXPECT_FALSE(SomenteNumeros(" 12"));
    // The letters with accents take several bytes in UTF-8, and none of those bytes may pass as a
    // digit.
    EXPECT_EQ(SomenteDigitos("CTe 12.345/6-7 Ação"), "1234567");
    EXPECT_EQ(SomenteDigitos("abc"), "");
}

TEST(pcnAuxiliar, StateOffsetsFollowTheDaylightSavingSeasons) {
    // With the computer at UTC, none of the offsets expected below could come from the system zone
    // by accident.
    ZonaFixa zona("UTC");
    TTimeZoneConf porEstado;
    // Needed because a new setting starts in system mode, where the state and the date would be
    // ignored.
    porEstado.SetModoDeteccao(tzPCN);
    // Both edges of a season belong to it: midnight of the starting day already has the summer
    // offset, and midnight of the closing day still has it, with the change coming one second
    // later.
    struct {
        const char* uf;
        TDateTime quando;
        const char* fuso;
    } casos[] = {
        {"SP", EncodeDate(2017, 12, 15), "-02:00"},
        {"SP", EncodeDate(2019, 12, 15), "-03:00"},
        // 2012: the third Sunday of February (19th) was carnival Sunday, so the season ended on the 26th.
        {"SP", EncodeDate(2012, 2, 25), "-02:00"},
        {"SP", EncodeDateTime(2012, 2, 26, 0, 0, 0), "-02:00"},
        {"SP", EncodeDateTime(2012, 2, 26, 0, 0, 1), "-03:00"},
        {"SP", EncodeDate(2012, 2, 27), "-03:00"},
        // Starts: third Sunday of October up to 2017, first Sunday of November in 2018.
        {"RJ", EncodeDateTime(2017, 10, 14, 23, 59, 59), "-03:00"},
        {"RJ", EncodeDate(2017, 10, 15), "-02:00"},
        {"RJ", EncodeDate(2018, 11, 3), "-03:00"},
        {"RJ", EncodeDate(2018, 11, 4), "-02:00"},
        {"RJ", EncodeDate(2019, 2, 16), "-02:00"},
        {"RJ", EncodeDateTime(2019, 2, 17, 12, 0, 0), "-03:00"},
        {"RJ", EncodeDate(2020, 1, 15), "-03:00"},
        {"BA", EncodeDate(2017, 12, 15), "-03:00"},  // no daylight saving in Bahia
        {"AM", EncodeDate(2017, 12, 15), "-04:00"},
        {"AM", EncodeDate(2023, 3, 9), "-04:00"},
        {"MT", EncodeDate(2017, 12, 15), "-03:00"},
        {"MT", EncodeDate(2023, 3, 9), "-04:00"},
        {"AC", EncodeDate(2017, 12, 15), "-05:00"},
        {"91", EncodeDate(2017, 12, 15), "-02:00"},  // national bodies count as DF
        {"90", EncodeDate(2023, 3, 9), "-03:00"},
        {"", EncodeDate(2017, 12, 15), "-02:00"},
        {"XX", EncodeDate(2017, 12, 15), "-03:00"},
        {"sp", EncodeDate(2017, 12, 15), "-03:00"},  // letters are compared exactly
    };
    for (const auto& c : casos)
        EXPECT_EQ(FusoHorarioUF(c.uf, c.quando, porEstado), c.fuso) << c.uf << " " << DataHoraISO(c.quando);
    // The season is judged from the state and date alone, with no TTimeZoneConf: on the same
    // January day DF is in it and PE is not.
    EXPECT_TRUE(HorarioVeraoUF("DF", EncodeDate(2016, 1, 10)));
    EXPECT_FALSE(HorarioVeraoUF("DF", EncodeDate(2016, 6, 10)));
    EXPECT_FALSE(HorarioVeraoUF("PE", EncodeDate(2016, 1, 10)));
}

TEST(pcnAuxiliar, SystemAndManualOffsets) {
    // São Paulo has had no daylight saving since 2019, so the current offset is -03:00 in whatever
    // month the test runs.
    ZonaFixa zona("America/Sao_Paulo");
    TTimeZoneConf fuso;
    EXPECT_EQ(fuso.GetModoDeteccao(), tzSistema);
    EXPECT_EQ(FusoHorarioComputador(), "-03:00");
    EXPECT_EQ(FusoHorarioUF("AM", EncodeDate(2023, 3, 9), fuso), "-03:00");  // the computer's, not the state's
    ZonaFixa::Definir("UTC");
    EXPECT_EQ(FusoHorarioComputador(), "+00:00");
    EXPECT_EQ(FusoHorarioUF("SP", EncodeDate(2017, 12, 15), fuso), "+00:00");
    // A zone with a half hour shows that the minutes are worked out and not just written as 00.
    ZonaFixa::Definir("Asia/Kolkata");
    EXPECT_EQ(FusoHorarioComputador(), "+05:30");
    ZonaFixa::Definir("America/St_Johns");
    // Newfoundland changes its clocks, so the answer depends on the day of the run. The pair also
    // covers negative offsets with minutes, where rounding the hours down would turn -03:30 into
    // -04:30.
    EXPECT_TRUE(FusoHorarioComputador() == "-03:30" || FusoHorarioComputador() == "-02:30");

    fuso.SetModoDeteccao(tzManual);
    fuso.SetTimeZoneStr("+01:00");
    EXPECT_EQ(FusoHorarioUF("SP", EncodeDate(2017, 12, 15), fuso), "+01:00");
}

TEST(pcnAuxiliar, TimeZoneSettingChecksManualOffsets) {
    ZonaFixa zona("America/Sao_Paulo");
    // The length is tested first: -3:00 also lacks the colon in fourth place, yet the length
    // message is the one expected.
    struct {
        const char* texto;
        const char* erro;  // nullptr: stored as given
    } casos[] = {
        {"-03:00", nullptr},
        {"+14:00", nullptr},
        {"-11:00", nullptr},
        {"+05:30", nullptr},
        {"-00:59", nullptr},
        {"-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"-03:000", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"*03:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-0a:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"- 3:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
        {"-03:5x", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    for (const auto& c : casos) {
        TTimeZoneConf conf;
        conf.SetModoDeteccao(tzManual);
        EXPECT_EQ(conf.GetTimeZoneStr(), "-03:00");  // entering manual mode takes the computer's offset
        // A starting value unlike the computer's -03:00 lets the check after a refusal tell an
        // untouched setting from one that was reset.
        conf.SetTimeZoneStr("+02:00");
        if (c.erro == nullptr) {
            conf.SetTimeZoneStr(c.texto);
            EXPECT_EQ(conf.GetTimeZoneStr(), c.texto);
            continue;
        }
        try {
            conf.SetTimeZoneStr(c.texto);
            ADD_FAILURE() << c.texto << " was accepted";
        } catch (const VIVOvOVaRuruvizir& e) {
            EXPECT_STREQ(e.what(), c.erro) << c.texto;
        }
        EXPECT_EQ(conf.GetTimeZoneStr(), "+02:00") << c.texto;
    }
}

TEST(pcnAuxiliar, TimeZoneSettingModesAndCopies) {
    ZonaFixa zona("America/Sao_Paulo");
    TTimeZoneConf conf;
    EXPECT_EQ(conf.GetModoDeteccao(), tzSistema);
    conf.SetTimeZoneStr("-03:00");  // discarded outside manual mode
    EXPECT_EQ(conf.GetTimeZoneStr(), "");
    // Outside manual mode the text is dropped before it is validated, so even nonsense raises
    // nothing.
    conf.SetTimeZoneStr("lixo");
    EXPECT_EQ(conf.GetTimeZoneStr(), "");

    conf.SetModoDeteccao(tzManual);
    conf.SetTimeZoneStr("+04:00");
    // If setting the same mode counted as entering it again, +04:00 would be replaced by the
    // computer's -03:00.
    conf.SetModoDeteccao(tzManual);  // same mode: nothing changes
    EXPECT_EQ(conf.GetTimeZoneStr(), "+04:00");
    conf.SetTimeZoneStr("   ");  // blank takes the computer's offset
    EXPECT_EQ(conf.GetTimeZoneStr(), "-03:00");

    TTimeZoneConf copia;
    copia.Assign(conf);
    EXPECT_EQ(copia.GetModoDeteccao(), tzManual);
    EXPECT_EQ(copia.GetTimeZoneStr(), "-03:00");

    // Leaving manual mode clears the stored text. The copy made above keeps its own mode and
    // offset, which is why the two settings give different answers for AC below.
    conf.SetModoDeteccao(tzPCN);
    EXPECT_EQ(conf.GetTimeZoneStr(), "");
    EXPECT_EQ(FusoHorarioUF("AC", EncodeDate(2023, 3, 9), copia), "-03:00");
    EXPECT_EQ(FusoHorarioUF("AC", EncodeDate(2023, 3, 9), conf), "-05:00");
}

}  // namespace pcn_auxiliar_test
