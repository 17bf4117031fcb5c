/*
 * Tests the validator for Brazilian document numbers, both as an object and through the free
 * functions that return a message or a yes or no. Most tests are tables of kind, number and state,
 * run through a helper that sets up a fresh validator and returns its error text, where an empty
 * text means the number passed. Messages are compared whole, so a change of wording breaks a test
 * just as a change of rule does. Further tests follow state held across calls on one validator,
 * the masks, and the promise that odd text gets an answer and not an exception.
 */
#include "fiscal/xml/ROZuValidador.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/xml/ROZuException.h"

namespace rozu_validador_test {

namespace {

// One row: complemento carries the state letters for the kinds that need them, such as state
// registrations and optionally CEP.
struct Caso {
    TROZuValTipoDocto tipo;
    const char* numero;
    const char* complemento;
    const char* mensagem;  // "" when the number passes
};

// Uses a new validator for each row, so no message or setting leaks from one case to the next. The
// two flags are off by default, which means no computed digit in the message and no general
// padding with zeros.
std::string Mensagem(const Caso& c, bool exibeDigito = false, bool ajustar = false) {
    TROZuValidador v;
    v.TipoDocto = c.tipo;
    v.SetDocumento(c.numero);
    v.Complemento = c.complemento;
    v.ExibeDigitoCorreto = exibeDigito;
    v.AjustarTamanho = ajustar;
    const bool ok = v.Validar();
    // Holds the return value and the message to one verdict: a pass must leave no text and a
    // failure must leave some.
    EXPECT_EQ(ok, v.MsgErro().empty()) << c.numero;
    return v.MsgErro();
}

const std::string kPrefixoIE = "Insc.Estadual inválida para ";

}  // namespace

// At least one registration per state, and each second layout of a state.
TEST(ROZuValidador, ValidStateRegistrations) {
    struct {
        const char* uf;
        const char* ie;
    } validas[] = {
        {"AC", "0100482300112"}, {"AC", "010048235"},       {"AL", "240000048"},      {"AP", "030123459"},
        {"AP", "030180009"},     {"AP", "030170071"},       {"AP", "030200008"},      {"AM", "041550269"},
        {"BA", "100000306"},     {"BA", "061234557"},       {"BA", "169876549"},      {"BA", "12345663"},
        {"CE", "060000015"},     {"DF", "0730000100109"},   {"ES", "999999990"},      {"GO", "109876547"},
        {"GO", "101031051"},     {"MA", "120000385"},       {"MT", "00130000019"},    {"MT", "130000019"},
        {"MS", "283123451"},     {"MG", "0623079040081"},   {"PA", "159999995"},      {"PB", "060000015"},
        {"PR", "1234567850"},    {"PE", "032141840"},       {"PE", "18100100000049"}, {"PE", "18100000000021"},
        {"PI", "012345679"},     {"PB", "160000017"},       {"PI", "190000007"},      {"RJ", "99999993"},
        {"RN", "200400401"},     {"RN", "2000400400"},      {"RS", "2243658792"},     {"RO", "101625213"},
        {"RO", "100000001"},     {"RO", "00000000625213"},  {"RR", "240066281"},      {"SC", "251040852"},
        {"SP", "110042490114"},  {"SP", "P011004243002"},   {"SE", "271234563"},      {"TO", "29010227836"},
        {"TO", "290102278"},     {"sp", "110.042.490.114"},
    };
    // Asks both entry points, since the message and the boolean must agree. The "sp" row also
    // shows that small state letters and punctuation in the number are accepted.
    for (const auto& c : validas) {
        EXPECT_EQ(MensagemErroInscricaoEstadual(c.ie, c.uf), "") << c.uf << " " << c.ie;
        EXPECT_TRUE(InscricaoEstadualValida(c.ie, c.uf)) << c.uf << " " << c.ie;
    }
}

TEST(ROZuValidador, StateRegistrationFailures) {
    // The rows follow the ways a registration can fail. "Isento" passes before the state is looked
    // at, so even "XX" does not matter there. An unknown state or a stray character is reported
    // without the "Insc.Estadual inválida para" prefix; length, pattern and check digit errors
    // carry it. P is an accepted character that may still break a state's pattern, as the AM row
    // shows, while A is refused outright. Pattern errors count positions from 1 at the left and
    // list what is allowed there.
    const Caso casos[] = {
        // check digits
        {docInscEst, "110042490115", "SP", "Insc.Estadual inválida para SP Dígito verificador inválido."},
        {docInscEst, "110042490104", "SP", "Insc.Estadual inválida para SP Dígito verificador inválido."},
        {docInscEst, "0623079040082", "MG", "Insc.Estadual inválida para MG Dígito verificador inválido."},
        {docInscEst, "100000316", "BA", "Insc.Estadual inválida para BA Dígito verificador inválido."},
        // exempt, whatever the state
        {docInscEst, "isento", "SP", ""},
        {docInscEst, " Isento ", "", ""},
        {docInscEst, "ISENTO", "XX", ""},
        // state letters and characters: no prefix
        {docInscEst, "110042490114", "", "Informe a UF no campo Complemento"},
        {docInscEst, "110042490114", "XX", "UF inválido: XX"},
        {docInscEst, "1100A2490114", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {docInscEst, "A10042490114", "SP", "Caracteres inválidos na Inscrição Estadual"},
        // length
        {docInscEst, "123456789", "EX",
         "Insc.Estadual inválida para EX Tamanho inválido: Esperado 0 caracteres, mas foram digitados somente 9 "
         "caracteres."},
        {docInscEst, "625213", "RO",
         "Insc.Estadual inválida para RO Tamanho inválido: Esperado 14 caracteres, mas foram digitados somente 6 "
         "caracteres."},
        {docInscEst, "11004249011", "SP",
         "Insc.Estadual inválida para SP Tamanho inválido: Esperado 12 caracteres, mas foram digitados somente 11 "
         "caracteres."},
        // pattern
        {docInscEst, "29999993", "RJ", "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 "},
        {docInscEst, "129876547", "GO", "Insc.Estadual inválida para GO Dígito 2 deveria ser 0,1,5 "},
        {docInscEst, "18000000000000", "PE", "Insc.Estadual inválida para PE Dígito 3 deveria ser 1-9 "},
        {docInscEst, "0200482300112", "AC", "Insc.Estadual inválida para AC Dígito 2 deveria ser 1 "},
        {docInscEst, "P12345678", "AM", "Insc.Estadual inválida para AM Dígito 1 deveria ser 0-9 "},
    };
    for (const auto& c : casos) EXPECT_EQ(Mensagem(c), c.mensagem) << c.complemento << " " << c.numero;
}

TEST(ROZuValidador, StateRegistrationPaddingAndComputedDigit) {
    TROZuValidador v;
    v.TipoDocto = docInscEst;
    v.Complemento = "BA";
    v.SetDocumento("12345663");  // Bahia pads to nine even without AjustarTamanho
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.DoctoValidado(), "012345663");

    v.Complemento = "RO";
    v.AjustarTamanho = true;
    // Six digits become fourteen only because AjustarTamanho is on; the same number fails on its
    // length in the table of failures above.
    v.SetDocumento("625213");
    EXPECT_TRUE(v.Validar()) << v.MsgErro();
    EXPECT_EQ(v.DoctoValidado(), "00000000625213");

    // The same validator is reused, so the padding switched on for RO has to be switched off
    // again.
    v.AjustarTamanho = false;
    v.Complemento = "SP";
    v.ExibeDigitoCorreto = true;
    // The first eleven digits, weighted 3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2, add up to 125, and 125
    // mod 11 is 4. The number ends in 5, so it fails, and 4 is the digit reported.
    v.SetDocumento("110042490115");
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), kPrefixoIE + "SP Dígito verificador inválido... Calculado: 4");
    EXPECT_EQ(v.DigitoCalculado(), "4");
}

// Each kind has its own texts for a wrong length and a wrong digit, and some have more, such as
// for empty input or repeated digits. Punctuation is dropped before the checks in the CPF, CNPJ,
// PIS and CEP rows, but a blank inside a card number is an error. "AC,AL" must fail as a state
// even though both halves are valid ones. A CEP is checked against a state only when one is given,
// and an unknown state is then an error in itself.
TEST(ROZuValidador, OtherDocumentKinds) {
    // Some digits worked out: GTIN 789123456789 weighted 1, 3, 1, 3 and so on gives 135, and 5
    // more reach 140, so it ends in 5. A CAEPF uses the digits of a CNPJ plus 12: 123456780001 has
    // 95 as a CNPJ, 95 + 12 = 107, and 07 is kept. A CNS weighted from 15 down to 1 must give a
    // multiple of 11: 700000000000013 gives 105 + 2 + 3 = 110, while the one ending in 14 gives
    // 111.
    const Caso casos[] = {
        // CPF and CNPJ
        {docCPF, "123.456.789-09", "", ""},
        {docCPF, "111.111.111-11", "", "CPF inválido !"},
        {docCPF, "123.456.789-00", "", "CPF inválido."},
        {docCPF, "", "", "CPF não pode ser vazio."},
        {docCNPJ, "12.345.678/0001-95", "", ""},
        {docCNPJ, "", "", "CNPJ não pode ser vazio."},
        {docCNPJ, "123456780001", "", "CNPJ deve ter 14 dígitos. (Apenas números)"},
        // states
        {docUF, "sp", "", ""},
        {docUF, "EX", "", ""},
        {docUF, "XX", "", "UF inválido: XX"},
        {docUF, "AC,AL", "", "UF inválido: AC,AL"},
        // cheque
        {docNumCheque, "123455", "", ""},
        {docNumCheque, "123456", "", "Número de Cheque inválido."},
        {docNumCheque, "12a456", "", "Digite apenas os números do Cheque"},
        // PIS
        {docPIS, "120.56412.54-5", "", ""},
        {docPIS, "12056412546", "", "PIS inválido."},
        {docPIS, "1205641254", "", "PIS deve ter 11 dígitos. (Apenas números)"},
        // CEP
        {docCEP, "01310-100", "", ""},
        {docCEP, "01310-100", "SP", ""},
        {docCEP, "01310-100", "RJ", "CEP inválido para RJ !"},
        {docCEP, "01310-100", "XX", "UF inválido: XX"},
        {docCEP, "00999999", "", "CEP inválido !"},
        {docCEP, "78900000", "", "CEP inválido !"},
        {docCEP, "1310100", "", "CEP deve ter 8 dígitos. (Apenas números)"},
        // payment card
        {docCartaoCredito, "4111111111111111", "", ""},
        {docCartaoCredito, "378282246310005", "", ""},
        {docCartaoCredito, "4111111111111112", "", "Numero do Cartão Inválido."},
        {docCartaoCredito, "4111 1111", "", "Cartão deve ter apenas Números"},
        // SUFRAMA
        {docSuframa, "200106023", "", ""},
        {docSuframa, "200106024", "", "Número SUFRAMA inválido."},
        {docSuframa, "20010602", "", "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
        // GTIN
        {docGTIN, "7891234567895", "", ""},
        {docGTIN, "96385074", "", ""},
        {docGTIN, "036000291452", "", ""},
        {docGTIN, "17891234567892", "", ""},
        {docGTIN, "7891234567890", "", "Código GTIN inválido."},
        {docGTIN, "7891234567", "", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
        {docGTIN, "789123456789A", "", "Código GTIN inválido, o código GTIN deve conter somente números."},
        // RENAVAM
        {docRenavam, "00639884962", "", ""},
        {docRenavam, "12345678900", "", ""},
        {docRenavam, "00639884963", "", "RENAVAM inválido."},
        {docRenavam, "639884962", "", "RENAVAM deve ter 11 dígitos. (Apenas números)"},
        // e-mail
        {docEmail, "fulano@empresa.com.br", "", ""},
        {docEmail, "  fulano@empresa.com.br ", "", ""},
        {docEmail, "a@b.com", "", "e-mail não pode conter menos do que 8 caracteres!"},
        {docEmail, "fulano.empresa.com", "", "e-mail inválido!"},
        {docEmail, "fulano@@empresa.com", "", "e-mail inválido!"},
        {docEmail, "fulano@empresacom", "", "e-mail inválido!"},
        {docEmail, "fulano.@empresa.com", "", "e-mail inválido!"},
        {docEmail, "fulano@.empresa.com", "", "e-mail inválido!"},
        {docEmail, "fu..lano@empresa.com", "", "e-mail inválido!"},
        {docEmail, ".fulano@empresa.com", "", "e-mail inválido!"},
        {docEmail, "fulano@empresa.com.", "", "e-mail inválido!"},
        {docEmail, "joão@empresa.com.br", "", "e-mail inválido!"},
        {docEmail, "ful ano@empresa.com", "", "e-mail inválido!"},
        {docEmail, "fulano.silva@empresa", "", "e-mail inválido!"},
        // driving licence
        {docCNH, "12345678900", "", ""},
        {docCNH, "98765432109", "", ""},
        {docCNH, "98765432108", "", "C.N.H. Inválida !!"},
        {docCNH, "11111111111", "", "C.N.H. não deve conter números repetidos !"},
        {docCNH, "1234567890", "", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
        // GS1 prefix
        {docPrefixoGTIN, "7891234567895", "", ""},
        {docPrefixoGTIN, "0012345678905", "", ""},
        {docPrefixoGTIN, "1401234567892", "", "Prefixo \"140\" do GTIN \"1401234567892\" informado inválido"},
        {docPrefixoGTIN, "15012340", "", "Prefixo \"150\" do GTIN \"15012340\" informado inválido"},
        {docPrefixoGTIN, "7891234567890", "", "Código GTIN inválido."},
        // CAEPF
        {docCAEPF, "123.456.780/001-07", "", ""},
        {docCAEPF, "12345678000108", "", "CAEPF inválido."},
        {docCAEPF, "00000000000000", "", "CAEPF inválido."},
        {docCAEPF, "1234567800010", "", "CAEPF deve ter 14 dígitos. (Apenas números)"},
        // plates
        {docPlacaMercosul, "abc1d23", "", ""},
        {docPlacaMercosul, "ABC-1234", "", ""},
        {docPlacaMercosul, "AB-1234", "", "Placa deve ter 7 dígitos. (Somente letras e números)"},
        {docPlacaMercosul, "ABC 123", "", "Placa deve ter 7 dígitos. (Somente letras e números)"},
        // national health card
        {docCNS, "123456789010000", "", ""},
        {docCNS, "100000000390018", "", ""},
        {docCNS, "700000000000013", "", ""},
        {docCNS, "898001160660001", "", ""},
        {docCNS, "123456789010001", "", "O número do Cartão Nacional do SUS informado é inválido!"},
        {docCNS, "700000000000014", "", "O número do Cartão Nacional do SUS informado é inválido!"},
        {docCNS, "300000000000000", "", "O número do Cartão Nacional do SUS informado é inválido!"},
        {docCNS, "7000000000000A3", "", "O número do Cartão Nacional do SUS informado é inválido!"},
        {docCNS, "12345678901000", "", "O número do Cartão Nacional do SUS deve ter 15 dígitos"},
    };
    for (const auto& c : casos) EXPECT_EQ(Mensagem(c), c.mensagem) << c.tipo << " " << c.numero;
}

TEST(ROZuValidador, ShowsTheComputedDigitWhenAsked) {
    // The punctuation and the accent in "Dígito" vary between kinds, so each message is written
    // out. The CPF of repeated digits keeps its plain message, as it is refused for the repetition
    // and no digit is offered. For 123456789 the CPF sums are 210, with remainder 1 and so digit
    // 0, then 255, with remainder 2 and so digit 9: hence 09.
    const Caso casos[] = {
        {docCPF, "123.456.789-00", "", "CPF inválido... Dígito calculado: 09"},
        {docCPF, "111.111.111-11", "", "CPF inválido !"},
        {docCNPJ, "12345678000100", "", "CNPJ inválido... Digito calculado: 95"},
        {docNumCheque, "123456", "", "Número de Cheque inválido... Dígito correto: 5"},
        {docPIS, "12056412546", "", "PIS inválido... Dígito calculado: 5"},
        {docCartaoCredito, "4111111111111112", "", "Numero do Cartão Inválido... Dígito calculado: 1"},
        {docSuframa, "200106024", "", "Número SUFRAMA inválido. Dígito calculado: 3"},
        {docGTIN, "7891234567890", "", "Código GTIN inválido. Dígito calculado: 5"},
        {docRenavam, "00639884963", "", "RENAVAM inválido... Dígito calculado: 2"},
        {docCAEPF, "12345678000108", "", "CAEPF inválido... Digito calculado: 07"},
    };
    for (const auto& c : casos) EXPECT_EQ(Mensagem(c, true), c.mensagem) << c.tipo << " " << c.numero;
}

TEST(ROZuValidador, PaddingNeverCutsALongerNumber) {
    // Padding fills on the left up to the kind's length and leaves longer input alone. The
    // twelve-digit CPF therefore still fails on its length instead of losing a digit, while the
    // CEP 1310100 becomes 01310100 and passes.
    const Caso casos[] = {
        {docCPF, "123456789", "", "CPF inválido."},  // 00123456789
        {docCPF, "123456789091", "", "CPF deve ter 11 dígitos. (Apenas números)"},
        {docCEP, "1310100", "", ""},
        {docCNS, "123456789010000", "", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(Mensagem(c, false, true), c.mensagem) << c.tipo << " " << c.numero;
}

TEST(ROZuValidador, EmptyNumbersAndTheDocumentSetter) {
    TROZuValidador v;
    v.TipoDocto = docCNPJ;
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), "CNPJ não pode ser vazio.");
    // Turns the failure just seen into a pass with nothing else changed; the free functions below
    // still refuse an empty number.
    v.PermiteVazio = true;
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(MensagemErroDocumento(docCNS, ""), "Número Cartão Nacional do SUS não pode ser vazio.");
    EXPECT_FALSE(GTINValido(""));

    // A new value withdraws the earlier verdict: until Validar runs again, MsgErro says it was not
    // called. The cleaned number can be read at once, without validating.
    v.SetDocumento(" 12.345.678/0001-95 ");
    EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
    EXPECT_EQ(v.DoctoValidado(), "12345678000195");
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.MsgErro(), "");
    EXPECT_EQ(v.Formatar(), "12.345.678/0001-95");
    v.SetDocumento(" 12.345.678/0001-95 ");  // the same value changes nothing
    EXPECT_EQ(v.MsgErro(), "");

    // An e-mail is only trimmed: its dot, at sign and capitals survive, whereas the same
    // characters are removed or irrelevant in the numeric kinds.
    v.TipoDocto = docEmail;
    v.SetDocumento(" Fulano@Empresa.com ");
    EXPECT_EQ(v.DoctoValidado(), "Fulano@Empresa.com");

    v.TipoDocto = docCPF;
    v.IgnorarChar = "x";
    v.SetDocumento("123x456x789x09");
    EXPECT_EQ(v.DoctoValidado(), "12345678909");
}

TEST(ROZuValidador, RaiseExceptReportsThenRaises) {
    TROZuValidador v;
    std::vector<std::string> eventos;
    v.OnMsgErro = [&](const std::string& msg) { eventos.push_back(msg); };
    v.TipoDocto = docGTIN;
    v.SetDocumento("7891234567890");
    EXPECT_FALSE(v.Validar());
    ASSERT_EQ(eventos.size(), 1u);

    v.RaiseExcept = true;
    // Caught by hand, not through a helper, because the event list has to be examined at the
    // moment the exception arrives. The same failure thus shows up twice: first in OnMsgErro, then
    // as the exception.
    try {
        v.Validar();
        FAIL() << "no exception";
    } catch (const VIVOvOVaRuruvizir& e) {
        EXPECT_STREQ(e.what(), "Código GTIN inválido.");
        ASSERT_EQ(eventos.size(), 2u);  // the event ran before the raise
        EXPECT_EQ(eventos[1], "Código GTIN inválido.");
    }
    // A passing number fires no event, so the count stays at two.
    v.SetDocumento("7891234567895");
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(eventos.size(), 2u);

    // An unknown kind is a programming error, not a bad number, so Validar raises whether or not
    // RaiseExcept is set.
    v.TipoDocto = static_cast<TROZuValTipoDocto>(99);
    EXPECT_THROW(v.Validar(), VIVOvOVaRuruvizir);
    v.RaiseExcept = false;
    EXPECT_THROW(v.Validar(), VIVOvOVaRuruvizir);
    // The free functions report instead of raising.
    EXPECT_EQ(MensagemErroDocumento(static_cast<TROZuValTipoDocto>(99), "1"), "Tipo de documento informado inválido!");
}

TEST(ROZuValidador, FreeFunctions) {
    EXPECT_EQ(MensagemErroGTIN("7891234567895"), "");
    EXPECT_EQ(MensagemErroGTIN("7891234567890"), "Código GTIN inválido.");
    EXPECT_TRUE(GTINValido("7891234567895"));
    EXPECT_FALSE(GTINValido("7891234567890"));
    EXPECT_TRUE(PrefixoGTINValido("7891234567895"));
    EXPECT_EQ(MensagemErroPrefixoGTIN("1401234567892"), "Prefixo \"140\" do GTIN \"1401234567892\" informado inválido");
    // An empty registration is refused here even with a valid state; it does not count as exempt.
    EXPECT_FALSE(InscricaoEstadualValida("", "SP"));
    EXPECT_EQ(MensagemErroInscricaoEstadual("", "SP"), "Inscrição Estadual não pode ser vazio.");
    EXPECT_EQ(MensagemErroDocumento(docCEP, "01310-100", "RJ"), "CEP inválido para RJ !");
    // No padding in the free functions.
    EXPECT_EQ(MensagemErroDocumento(docCEP, "1310100"), "CEP deve ter 8 dígitos. (Apenas números)");
}

TEST(ROZuValidador, FormatarByKind) {
    // Formatar works on the cleaned number without a prior Validar. A cheque number is filled to
    // seven digits before its mask is applied, so 123455 becomes 0123455 and then 012345-5. Plates
    // are turned to capitals, and SUFRAMA and GTIN numbers come back without separators.
    const struct {
        TROZuValTipoDocto tipo;
        const char* numero;
        const char* complemento;
        const char* formatado;
    } casos[] = {
        {docCPF, "12345678909", "", "123.456.789-09"},
        {docCNPJ, "12345678000195", "", "12.345.678/0001-95"},
        {docInscEst, "110042490114", "SP", "110.042.490.114"},
        {docNumCheque, "123455", "", "012345-5"},
        {docPIS, "12056412545", "", "12.05641.254.5"},
        {docCEP, "01310100", "", "01310-100"},
        {docSuframa, "200106023", "", "200106023"},
        {docCAEPF, "12345678000107", "", "123.456.780/001-07"},
        {docPlacaMercosul, "abc1d23", "", "ABC-1D23"},
        {docGTIN, "7891234567895", "", "7891234567895"},
    };
    for (const auto& c : casos) {
        TROZuValidador v;
        v.TipoDocto = c.tipo;
        v.SetDocumento(c.numero);
        // Set after the number, which is enough, because the state matters only when Formatar
        // picks the registration mask.
        v.Complemento = c.complemento;
        EXPECT_EQ(v.Formatar(), c.formatado) << c.numero;
    }
}

TEST(ROZuValidador, Masks) {
    // AplicarMascara fills from the right: "123" in "**-**" is padded to 0123, and "123456" keeps
    // only 3456. It counts characters and not bytes, so "Ação" fills four places. A CEP is treated
    // differently: "12345" gets zeros on the right, "123" is first padded to 00123 and then gets
    // 000, and a ninth digit is cut from the end. Registration masks depend on the length as well
    // as the state, as PE, TO and RN show, and "EX" gets one star for each character with no
    // separators.
    const struct {
        std::string obtido;
        const char* esperado;
    } casos[] = {
        {MascararCEP("12345"), "12345-000"},
        {MascararCEP("123"), "00123-000"},
        {MascararCEP("01310-100"), "01310-100"},
        {MascararCEP("013101009"), "01310-100"},
        {MascararCEPNumero(1310100), "01310-100"},
        {MascararCPF("12345678909"), "123.456.789-09"},
        {MascararCPF("123456789"), "001.234.567-89"},
        {MascararCNPJ("12345678000195"), "12.345.678/0001-95"},
        {MascararCNPJouCPF("12345678000195"), "12.345.678/0001-95"},
        {MascararCNPJouCPF("12345678909"), "123.456.789-09"},
        {MascararCNPJouCPF("-"), ""},
        {MascararCAEPF("12345678000107"), "123.456.780/001-07"},
        {MascararPlaca(" abc1234 "), "ABC-1234"},
        {MascararNumeroCheque("123455"), "012345-5"},
        {MascararPIS("12056412545"), "12.05641.254.5"},
        {MascararSUFRAMA("200106023"), "200106023"},
        {AplicarMascara("123", "**-**"), "01-23"},
        {AplicarMascara(" Ação ", "**-**"), "Aç-ão"},
        {AplicarMascara("123456", "**-**"), "34-56"},
        // registrations
        {MascararInscricaoEstadual("110042490114", "SP"), "110.042.490.114"},
        {MascararInscricaoEstadual("P011004243002", "sp"), "P-01100424.3/002"},
        {MascararInscricaoEstadual(" Isento ", "SP"), " Isento "},
        {MascararInscricaoEstadual("0623079040081", "MG"), "062.307.904/0081"},
        {MascararInscricaoEstadual("18100100000049", "PE"), "18.1.001.0000004-9"},
        {MascararInscricaoEstadual("032141840", "PE"), "0321418-40"},
        {MascararInscricaoEstadual("29010227836", "TO"), "29.01.022783-6"},
        {MascararInscricaoEstadual("290102278", "TO"), "29.010.227-8"},
        {MascararInscricaoEstadual("00000000625213", "RO"), "0000000062521-3"},
        {MascararInscricaoEstadual("123-45", "EX"), "12345"},
        {MascaraInscricaoEstadual("123456", "EX"), "******"},
        {MascaraInscricaoEstadual("1234567890", "RN"), "**.*.***.***-*"},
        {MascaraInscricaoEstadual("123456789", "RN"), "**.***.***-*"},
        // telephones
        {MascararTelefone("987654321"), "98765-4321"},
        {MascararTelefone("87654321"), "8765-4321"},
        {MascararTelefone("87654321", "11"), "(11)8765-4321"},
        {MascararTelefone("987654321", "11"), "(11)98765-4321"},
        {MascararTelefone("(11) 3333-4444"), "(11)3333-4444"},
        {MascararTelefone("011 3333-4444"), "(11)3333-4444"},
        {MascararTelefone("0800 777 1234"), "0800-777-1234"},
        {MascararTelefone("11987654321"), "(11)98765-4321"},
        {MascararTelefone("551133334444"), "+55(11)3333-4444"},
        {MascararTelefone("5511987654321"), "+55(11)98765-4321"},
        {MascararTelefone("55011987654321"), "+55(11)98765-4321"},
        {MascararTelefone("000"), ""},
        {MascararTelefone(""), ""},
    };
    // The telephone rows are split by their digits. A leading zero before the area code is
    // dropped, also after the country code: 55011987654321 reads as 55, a dropped 0, 11 and
    // 987654321. Eight-digit numbers split 4-4 and nine-digit ones 5-4, 0800 numbers keep their
    // own grouping, and a number of zeros alone gives an empty text.
    for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

// Every kind answers for whatever it is given, alphanumeric CNPJs and stray letters included: a message or a pass,
// never an exception or a crash. A valid alphanumeric CNPJ passes as a CNPJ and as nothing else.
TEST(ROZuValidador, EveryKindAnswersForAnyText) {
    // The texts mix valid and failing CNPJs, lone characters, accented letters, overlong input and
    // punctuation alone, which may clean down to nothing.
    const char* Textos[] = {"12.ABC.345/01DE-35",
                            "12ABC34501DE36",
                            "ABCDEFGHIJKL80",
                            "A",
                            "9",
                            "ÁÇ",
                            "0000000000000Z",
                            "123456789012345678901234567890",
                            "12345678000195",
                            "  -./  "};
    // Walks the kinds by ordinal, so it relies on docCPF and docCNS being the ends of the range; a
    // kind declared after docCNS would go untested.
    for (int t = docCPF; t <= docCNS; ++t)
        for (const char* texto : Textos) {
            SCOPED_TRACE(testing::Message() << "tipo " << t << " texto " << texto);
            TROZuValidador v;
            v.TipoDocto = static_cast<TROZuValTipoDocto>(t);
            v.Complemento = "SP";
            // Computed digits and padding are switched on so that letters and short texts also
            // pass through that code.
            v.ExibeDigitoCorreto = true;
            v.AjustarTamanho = true;
            v.SetDocumento(texto);
            EXPECT_NO_THROW(v.Validar());
            EXPECT_NO_THROW(MensagemErroDocumento(v.TipoDocto, texto, "SP"));
            EXPECT_NO_THROW(v.Formatar());
        }
    // Letters count as their ASCII code minus 48, so A is 17 and E is 21. With the usual CNPJ
    // weights 12ABC34501DE gives 459, remainder 8 and digit 3; with that 3 included the second sum
    // is 424, remainder 6 and digit 5. The number therefore ends in 35, and the next line's 36
    // must fail.
    EXPECT_EQ(MensagemErroDocumento(docCNPJ, "12.ABC.345/01DE-35"), "");
    EXPECT_EQ(MensagemErroDocumento(docCNPJ, "12ABC34501DE36"), "CNPJ inválido.");
    // Only a refusal is required here; which of the CPF messages appears is left open.
    EXPECT_NE(MensagemErroDocumento(docCPF, "12ABC34501DE35"), "");
    // Shown as read: an alphanumeric CNPJ keeps its letters.
    EXPECT_EQ(MascararCNPJ("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(MascararCNPJouCPF("12.ABC.345/01DE-35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(MascararCNPJouCPF("12345678000195"), "12.345.678/0001-95");
}

}  // namespace rozu_validador_test
