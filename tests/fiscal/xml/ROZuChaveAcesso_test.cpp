/*
 * Checks the life of a 44-character access key: building it, choosing its numeric code, judging
 * it, reading its fields back and printing it. MontarChaveAcesso joins the fields and adds the
 * check digit, ChaveAcessoCorreta judges the result, and the readers cut fields out by position,
 * so all of them depend on one layout. Random draws are scripted by TFonteAleatoriaFixa and
 * today's date by RelogioFixo where a test needs a known result; such an object must exist before
 * the call it is to influence.
 */
#include "fiscal/xml/ROZuChaveAcesso.h"

#include <gtest/gtest.h>

#include "FonteAleatoriaFixa.h"
#include "RelogioFixo.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_chave_acesso_test {

namespace {

// Only the year and month reach the key, as 2303; the day and time have no effect.
const TDateTime Marco2023 = EncodeDateTime(2023, 3, 9, 14, 5, 0);
// In order: state 35, year and month 2303, the issuer's 14 characters, model 57, series 001,
// number 000000123, emission type 1, code 81837610 and check digit 0. The first 43 digits,
// weighted 2 to 9 from the right, sum to 694, which leaves remainder 1 and so gives 0.
const std::string ChaveCTe = "35230312345678000195570010000001231818376100";

}  // namespace

TEST(ROZuChaveAcesso, BuildsKeysFieldByField) {
    struct {
        const char* caso;
        int cUF;
        std::string documento;
        // A site of -1 means none, and the code then fills eight places. With site 3 the first of
        // those places holds the site and the code has seven: 1837610 is written as 31837610.
        int serie, numero, tipoEmissao, codigo, modelo, site;
        const char* chave;
    } casos[] = {
        {"worked CT-e key", 35, "12345678000195", 1, 123, 1, 81837610, 57, -1, ChaveCTe.c_str()},
        {"formatted CNPJ", 35, "12.345.678/0001-95", 1, 123, 1, 81837610, 57, -1, ChaveCTe.c_str()},
        {"CPF gets three leading zeros", 35, "123.456.789-09", 1, 123, 3, 81837610, 57, -1,
         "35230300012345678909570010000001233818376109"},
        {"code below -1 writes zeros", 35, "12345678000195", 1, 123, 1, -5, 57, -1,
         "35230312345678000195570010000001231000000006"},
        {"ten-digit number keeps its leftmost nine", 35, "12345678000195", 1, 1234567890, 1, 81837610, 57, -1,
         "35230312345678000195570011234567891818376100"},
        {"authorizer site and seven-digit code", 35, "12345678000195", 1, 123, 1, 1837610, 55, 3,
         "35230312345678000195550010000001231318376103"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(MontarChaveAcesso(c.cUF, Marco2023, c.documento, c.serie, c.numero, c.tipoEmissao, c.codigo, c.modelo,
                                    c.site),
                  c.chave)
            << c.caso;
    }
}

TEST(ROZuChaveAcesso, DrawsAnAcceptedCodeWhenNoneIsGiven) {
    // Forbidden codes and the number itself are drawn first and must be passed over.
    for (int codigo : {-1, 0}) {
        // Created inside the loop, so that -1 and 0 each start from the full list. The third
        // value, 123, is the document's own number; the fourth and fifth are forbidden codes.
        TFonteAleatoriaFixa fonte({0, 11111111, 123, 12345678, 1234567, 42});
        // The code starts at offset 35, after 2+4+14+2+3+9+1 characters.
        EXPECT_EQ(MontarChaveAcesso(35, Marco2023, "12345678000195", 1, 123, 1, codigo, 57, -1).substr(35, 8),
                  "00000042")
            << codigo;
        // Nothing left over shows that each refused value was drawn once and that drawing stopped
        // at 42.
        EXPECT_EQ(fonte.Restantes(), 0u);
    }
    // With an authorizer site the draw avoids the seven-digit forbidden codes.
    TFonteAleatoriaFixa fonte({1234567, 7654321});
    // The site's 3 stands before the drawn 7654321; 1234567 was passed over.
    EXPECT_EQ(MontarChaveAcesso(35, Marco2023, "12345678000195", 1, 123, 1, 0, 55, 3).substr(35, 8), "37654321");
}

TEST(ROZuChaveAcesso, RandomCodesAreNeverForbiddenNorTheNumber) {
    const int proibidos[] = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                             77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                             56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
    // No scripted source exists yet at this point, so these are real draws; the many rounds make a
    // missed exclusion more likely to show, though they cannot prove there is none.
    for (int i = 0; i < 10000; ++i) {
        const int numero = i % 50;
        const int codigo = CodigoNumericoAleatorio(numero, 8);
        ASSERT_GE(codigo, 0);
        // The upper bound is itself a forbidden code, hence less than and not equal.
        ASSERT_LT(codigo, 99999999);
        ASSERT_NE(codigo, numero);
        for (int p : proibidos) ASSERT_NE(codigo, p);
    }
    // A value from the top of the 32-bit range that would bias the remainder is drawn again.
    TFonteAleatoriaFixa fonte({UINT32_MAX, 7});
    // Some 42 full rounds of eight-digit codes fit in 32 bits, up to about 4.2 billion. UINT32_MAX
    // lies in the incomplete round above, which would favour the low codes, so 7 is used instead.
    EXPECT_EQ(CodigoNumericoAleatorio(1, 8), 7);
}

TEST(ROZuChaveAcesso, DerivesTheSameCodeFromTheSameNumber) {
    struct {
        // Number 123 gives 81837610, the code in the worked key above. Number 0 gives 0, which
        // MontarChaveAcesso takes as no code given and replaces by a draw.
        int numero, codigo;
    } casos[] = {{1, 17204277}, {2, 37620961}, {123, 81837610}, {1000, 47147142}, {0, 0}};
    for (const auto& c : casos) EXPECT_EQ(CodigoNumericoDoNumero(c.numero), c.codigo) << c.numero;
    EXPECT_THROW(CodigoNumericoDoNumero(-1), EConvertError);
}

TEST(ROZuChaveAcesso, AcceptsCodesByLength) {
    // The length decides which patterns are refused: 123456 is forbidden as a seven-digit code but
    // accepted with eight, while 1234567 is refused in both. A code equal to the document number
    // is refused whatever the length, as 42 with 42 shows.
    struct {
        int codigo, numero, digitos;
        bool aceito;
    } casos[] = {
        {12345678, 5, 8, false}, {12345679, 5, 8, true},         {1234567, 5, 8, false},  {1234567, 5, 7, false},
        {123456, 5, 7, false},   {123456, 5, 8, true},           {99999999, 5, 8, false}, {9999999, 5, 7, false},
        {0, 5, 8, false},        {81837610, 81837610, 8, false}, {42, 42, 5, false},      {42, 43, 5, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodigoNumericoAceito(c.codigo, c.numero, c.digitos), c.aceito)
            << c.codigo << " / " << c.numero << " / " << c.digitos;
}

TEST(ROZuChaveAcesso, JudgesKeysOnTheirDigits) {
    // Where a field other than the check digit is wrong, the check digit is recomputed to fit, so
    // the refusal can come only from that field. The 14 issuer places hold a CPF behind three
    // zeros when the emission type is 3 or the series is 920; otherwise they are checked as a
    // CNPJ, which 00012345678909 fails.
    struct {
        const char* chave;
        bool correta;
    } casos[] = {
        {"35230312345678000195570010000001231818376100", true},
        {"CTe35230312345678000195570010000001231818376100", true},
        {"3523 0312 3456 7800 0195 5700 1000 0001 2318 1837 6100", true},
        {"35230312345678000195570010000001231818376101", false},   // check digit
        {"99230312345678000195570010000001231818376107", false},   // state 99, check digit recomputed
        {"35231312345678000195570010000001231818376102", false},   // month 13, check digit recomputed
        {"35230300012345678909570010000001233818376109", true},    // CPF issuer, emission type 3
        {"35230300012345678909570010000001231818376102", false},   // same CPF read as a CNPJ
        {"35230300012345678909559200000001231818376100", true},    // NF-e series 920: CPF
        {"35230300012345678909589200000001231818376101", true},    // MDF-e series 920: CPF
        {"3523031234567800019557001000000123181837610", false},    // 43 digits
        {"352303123456780001955700100000012318183761000", false},  // 45 digits
        {"", false},
        {"CTe", false},
        {"3", false},
        // an alphanumeric CNPJ: its letters count in both check digits, and stand nowhere else
        {"35261212ABC34501DE35550010000001231123456781", true},
        {"NFe35261212ABC34501DE35550010000001231123456781", true},
        {"35261212ABC34501DE35550010000001231123456782", false},  // check digit
        {"35261212ABC34501DE36550010000001231123456783", false},  // the CNPJ's check digit, key's recomputed
        {"35261212abc34501DE35550010000001231123456781", false},  // small letters are no key's
        {"3526121234567800019555001000000123112345678A", false},  // a letter outside the CNPJ
    };
    for (const auto& c : casos) EXPECT_EQ(ChaveAcessoCorreta(c.chave), c.correta) << c.chave;
}

TEST(ROZuChaveAcesso, ComputesTheCheckDigitOf43Digits) {
    int digito = -1;
    EXPECT_TRUE(DigitoChaveAcesso(digito, ChaveCTe.substr(0, 43)));
    EXPECT_EQ(digito, 0);
    // The blank is dropped before the 43 digits are counted. State 99 is accepted here, as only
    // the arithmetic is done: 99 in place of 35 raises the sum from 694 to 730, remainder 4, digit
    // 7.
    EXPECT_TRUE(DigitoChaveAcesso(digito, "99230312345678000195570010000001231818376 10"));
    EXPECT_EQ(digito, 7);
    // A whole key of 44 digits is refused, so callers must cut off the check digit first.
    EXPECT_FALSE(DigitoChaveAcesso(digito, ChaveCTe));
    EXPECT_FALSE(DigitoChaveAcesso(digito, ""));
}

TEST(ROZuChaveAcesso, ChecksYearAndMonth) {
    // Exactly four digits are needed, with a month from 01 to 12.
    struct {
        const char* aamm;
        bool valido;
    } casos[] = {{"2312", true}, {"2301", true},   {"2300", false}, {"2313", false},
                 {"231", false}, {"23120", false}, {"23a2", false}, {"", false}};
    for (const auto& c : casos) EXPECT_EQ(AnoMesValido(c.aamm), c.valido) << c.aamm;
}

TEST(ROZuChaveAcesso, ReadsTheFieldsBack) {
    // With "CTe" in front, the cuts made on the text as passed land three places early: the model
    // becomes 19, from the end of the CNPJ, and the issuer starts at 303. Model 59 has its own
    // layout, with a nine-digit series, a six-digit code and no emission type, which reads as 0.
    // Model 66 has a seven-digit code, so the 8 before 1837610 is left out.
    struct {
        std::string chave;
        const char* modelo;
        int uf, serie, codigo, tipoEmissao, digito;
        const char* emitente;
    } casos[] = {
        {ChaveCTe, "57", 35, 1, 81837610, 1, 0, "12345678000195"},
        // The model and the issuer's cuts take the text as passed; the other readers take its digits.
        {"CTe" + ChaveCTe, "19", 35, 1, 81837610, 1, 0, "30312345678000"},
        {"35230300012345678909570010000001233818376109", "57", 35, 1, 81837610, 3, 9, "12345678909"},
        {"35230300012345678909570010000001231818376102", "57", 35, 1, 81837610, 1, 2, "00012345678909"},
        {"35230300012345678909559200000001231818376100", "55", 35, 920, 81837610, 1, 0, "12345678909"},
        {"35230300012345678909559000000001231818376100", "55", 35, 900, 81837610, 1, 0, "00012345678909"},
        {"35230300012345678909589200000001231818376101", "58", 35, 920, 81837610, 1, 1, "12345678909"},
        {"35230312345678000195599000012340012341234566", "59", 35, 900001234, 123456, 0, 6, "12345678000195"},
        {"35230312345678000195660010000001231818376100", "66", 35, 1, 1837610, 1, 0, "12345678000195"},
        // Short or malformed keys: no cut reads past the end.
        {"3523031234567800019557", "57", 35, 0, 0, 0, 7, "12345678000195"},
        {"352303", "", 35, 0, 0, 0, 3, ""},
        {"", "", 0, 0, 0, 0, 0, ""},
        {"3", "", 0, 0, 0, 0, 3, ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ModeloDaChave(c.chave), c.modelo) << c.chave;
        EXPECT_EQ(CodigoUFDaChave(c.chave), c.uf) << c.chave;
        EXPECT_EQ(SerieDaChave(c.chave), c.serie) << c.chave;
        EXPECT_EQ(CodigoNumericoDaChave(c.chave), c.codigo) << c.chave;
        EXPECT_EQ(TipoEmissaoDaChave(c.chave), c.tipoEmissao) << c.chave;
        EXPECT_EQ(DigitoDaChave(c.chave), c.digito) << c.chave;
        EXPECT_EQ(DocumentoEmitenteDaChave(c.chave), c.emitente) << c.chave;
    }
}

TEST(ROZuChaveAcesso, FormatsForPrinting) {
    EXPECT_EQ(ChaveEmGrupos(ChaveCTe), "3523 0312 3456 7800 0195 5700 1000 0001 2318 1837 6100");
    // The prefix is dropped and a short last group stays short, with no blank after it.
    EXPECT_EQ(ChaveEmGrupos("CTe123456"), "1234 56");
    EXPECT_EQ(ChaveEmGrupos(""), "");
    EXPECT_EQ(ChaveEmGrupos("NFe35261212ABC34501DE35550010000001231123456781"),
              "3526 1212 ABC3 4501 DE35 5500 1000 0001 2311 2345 6781");
    // Blanks are trimmed and the number is padded to nine places. Of ten digits the leftmost nine
    // are kept, as in the building of a key.
    struct {
        const char* numero;
        const char* pontuado;
    } casos[] = {{"1234", "000.001.234"}, {" 42 ", "000.000.042"}, {"1234567890", "123.456.789"}, {"", "000.000.000"}};
    for (const auto& c : casos) EXPECT_EQ(NumeroDocumentoPontuado(c.numero), c.pontuado) << c.numero;
}

TEST(ROZuChaveAcesso, ChecksOtherCodesOfTheInvoiceLayout) {
    // The export and drawback checks compare the year in the code with the current one, so the
    // clock is held in 2023; without it these cases would change their result as years pass.
    RelogioFixo relogio(EncodeDate(2023, 6, 1));
    // For RE codes the years 22 to 24 pass and 21 does not, while an empty or all-zero code counts
    // as not filled in and passes. A drawback number may carry its year with two digits or with
    // four, making nine or eleven digits but not ten. The accented NVE case takes six bytes in
    // UTF-8, the length of a good code, and must still be refused.
    struct {
        const char* caso;
        bool (*checagem)(const std::string&);
        const char* codigo;
        bool valido;
    } casos[] = {
        {"RE empty", RegistroExportacaoValido, "", true},
        {"RE zeros", RegistroExportacaoValido, "000000000000", true},
        {"RE this year", RegistroExportacaoValido, "230000000001", true},
        {"RE last year", RegistroExportacaoValido, "220000000999", true},
        {"RE next year", RegistroExportacaoValido, "240000000001", true},
        {"RE two years back", RegistroExportacaoValido, "210000000001", false},
        {"RE sequence 000", RegistroExportacaoValido, "230000000000", false},
        {"RE 11 digits", RegistroExportacaoValido, "23000000001", false},
        {"RE letters", RegistroExportacaoValido, "23000000000A", false},
        {"drawback", AtoDrawbackValido, "231234562", true},
        {"drawback 11 digits", AtoDrawbackValido, "20231234562", true},
        {"drawback punctuated", AtoDrawbackValido, "2312.3456-2", true},
        {"drawback wrong digit", AtoDrawbackValido, "231234563", false},
        {"drawback too old", AtoDrawbackValido, "191234567", false},
        {"drawback 10 digits", AtoDrawbackValido, "2312345620", false},
        {"RECOPI", NumeroRECOPIValido, "20230309120500000145", true},
        {"RECOPI wrong first digit", NumeroRECOPIValido, "20230309120500000155", false},
        {"RECOPI wrong second digit", NumeroRECOPIValido, "20230309120500000146", false},
        {"RECOPI 19 digits", NumeroRECOPIValido, "2023030912050000014", false},
        {"NVE", CodigoNVEValido, "AB1234", true},
        {"NVE lower case", CodigoNVEValido, "ab1234", true},
        {"NVE digit first", CodigoNVEValido, "1B1234", false},
        {"NVE short", CodigoNVEValido, "AB123", false},
        {"NVE letter last", CodigoNVEValido, "AB123C", false},
        {"NVE accented", CodigoNVEValido, "Ã1234", false},
    };
    for (const auto& c : casos) EXPECT_EQ(c.checagem(c.codigo), c.valido) << c.caso;
}

// The key's readers answer for any text, an alphanumeric CNPJ's letters included, and never read past it.
TEST(ROZuChaveAcesso, ReadersAnswerForAnyText) {
    // The texts stop at awkward places: no digits at all, a key one character short, letters in
    // numeric fields, a text ending right after the series, and two-byte letters at the start.
    const std::string Textos[] = {"",
                                  "MDFe",
                                  "35261212ABC34501DE35580010000001231123456781",
                                  "35261212ABC34501DE3558001000000123112345678",
                                  "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
                                  "3526121234567800019558920",
                                  "ÁÇ35"};
    for (const std::string& t : Textos) {
        SCOPED_TRACE(t);
        int digito = 0;
        // The results are ignored, since many of these texts have no meaningful answer; what
        // counts is that no reader throws.
        EXPECT_NO_THROW({
            DigitoChaveAcesso(digito, t);
            ChaveAcessoCorreta(t);
            ModeloDaChave(t);
            CodigoUFDaChave(t);
            SerieDaChave(t);
            CodigoNumericoDaChave(t);
            TipoEmissaoDaChave(t);
            DigitoDaChave(t);
            DocumentoEmitenteDaChave(t);
            CodigoUFNoInicioDaChave(t);
            DigitosDaChaveParaNome(t);
            ChaveEmGrupos(t);
        });
    }
    EXPECT_EQ(DocumentoEmitenteDaChave("35261212ABC34501DE35580010000001231123456781"), "12ABC34501DE35");
}

// An issuer with an alphanumeric CNPJ gets a key holding it, letters and all, that reads back field by field.
TEST(ROZuChaveAcesso, BuildsAndReadsKeysOfAnAlphanumericCNPJ) {
    const std::string chave =
        MontarChaveAcesso(35, EncodeDate(2026, 12, 1), "12.ABC.345/01DE-35", 1, 123, 1, 12345670, 58, -1);
    // The mask is gone and the letters stay: state 35, year and month 2612, then the 14 characters
    // of the CNPJ.
    EXPECT_EQ(chave.substr(0, 20), "35261212ABC34501DE35");
    EXPECT_TRUE(ChaveAcessoCorreta(chave)) << chave;
    // CamposChaveAcesso gives the first 43 characters, without the check digit. Its arguments come
    // in another order than those of MontarChaveAcesso: the model follows the issuer's document
    // instead of the code.
    EXPECT_EQ(CamposChaveAcesso(35, EncodeDate(2026, 12, 1), "12ABC34501DE35", 58, 1, 123, 1, 12345670),
              chave.substr(0, 43));
    EXPECT_EQ(CodigoUFDaChave(chave), 35);
    EXPECT_EQ(SerieDaChave(chave), 1);
    EXPECT_EQ(CodigoNumericoDaChave(chave), 12345670);
    EXPECT_EQ(TipoEmissaoDaChave(chave), 1);
    EXPECT_EQ(DigitoDaChave(chave), chave.back() - '0');
    EXPECT_EQ(DocumentoEmitenteDaChave(chave), "12ABC34501DE35");
    // Digits alone keep their key: the same check digit as the plain modulo 11.
    EXPECT_EQ(MontarChaveAcesso(35, Marco2023, "12.345.678/0001-95", 1, 123, 1, 81837610, 57, -1), ChaveCTe);
}

}  // namespace rozu_chave_acesso_test
