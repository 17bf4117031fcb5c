/*
 * Checks the SINTEGRA records as text, without database or window. Empresa, Periodo, Documento and
 * Nota give sample rows chosen to be cut, padded, rounded or stripped of punctuation, and each
 * test changes a copy of them where it needs another case. The formers of single fields come
 * first, then whole records compared field by field, then empty columns, refused values and the
 * closing record 90. A record has a set length in characters, not bytes, which decides how
 * positions are counted when a field is cut out.
 */
#include "app/backoffice/sintegra/RegistrosSintegra.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CamposSintegraTeste.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The texts are longer than their fields or carry accents: the name is cut after 35 characters, at
// "DO BRA", and the address after 34. The zip code has seven digits and gets a leading zero. The
// phone has only six digits, so it is taken as lacking an area code.
TEmpresaSintegra Empresa() {
    return {.Nome = "AÇÃO TRANSPORTES E LOGÍSTICA DO BRASIL LTDA",
            .CNPJ = "11.222.333/0001-81",
            .InscEstadual = "062.307.904/0081",
            .Endereco = "AVENIDA DOS ANDRADAS DE MINAS GERAIS NORTE",
            .Num = "1234",
            .Bairro = "SANTA EFIGÊNIA DE BAIXO",
            .Cidade = "SÃO JOÃO DEL REI",
            .Estado = "MG",
            .Cep = "3013000",
            .Telefone = "(31) 3222",
            .Contato = "JOSÉ"};
}

// Only the leading digit of each option reaches the file: these three end record 10 as "312".
TPeriodoSintegra Periodo() {
    return {.Inicio = EncodeDate(2024, 2, 1),
            .Fim = EncodeDate(2024, 2, 29),
            .Estrutura = "3 - Estrutura",
            .Natureza = "1 - Interestaduais",
            .Finalidade = "2 - Retificação"};
}

// Amounts at the edges: a negative total, written without its sign; half a cent, rounded up to 1;
// and 99999999999.99, which fills all 13 digits. The rate is text with a decimal comma.
TDocumentoSintegra Documento() {
    return {.NotaFiscal = "123-SAI",
            .CnpjCpf = "123.456.789-09",
            .InscEstadual = "123.456.789",
            .Uf = "RJ",
            .Serie = "U",
            .Cfop = "2.353",
            .AliqICMS = "7,5",
            .DataEmissao = EncodeDate(2024, 2, 9),
            .ValorTotalNOTA = -1234.5,
            .BaseCalcICMS = 0.005,
            .ValorICMS = 99999999999.99,
            .OutrasDespesas = 0,
            .Cancelada = true};
}

// The column names do not tell what the columns hold here: IPI is the invoice's date, Cod_ipi
// becomes the three-digit field after the "55", and LocalEstoque is the invoice's number, of which
// "NF 7" leaves "000007".
TNotaTransportada Nota() {
    return {.XPED = "11222333000181",
            .NITEMPED = "12345678901234",
            .Modbc = "RS",
            .IPI = "28/02/2024",
            .Cod_ipi = "12",
            .LocalEstoque = "NF 7",
            .ValorUnit = 0.125};
}

// Every value former, on the cases that decide its text.
TEST(RegistrosSintegra, FormadoresDeCampos) {
    // Amounts are cents without sign, and halves round up as written in decimal: 2.675 gives 268
    // and 1.005 gives 101, although both doubles lie just below the half. A rate has two whole and
    // two decimal digits, so "7,5" is 0750. Of the document number 12345678901 the fifth to tenth
    // digits remain, 567890, not the last six. A state registration is filled with zeros to 13
    // digits and then a blank, while one of 14 digits stays whole.
    const struct {
        std::string Obtido, Esperado;
    } casos[] = {
        {ValorSintegra("v", -1234.5, 13), "0000000123450"},
        {ValorSintegra("v", 1234.5, 13), "0000000123450"},
        {ValorSintegra("v", 0, 13), Z(13)},
        {ValorSintegra("v", 0.125, 13), "0000000000013"},
        {ValorSintegra("v", 2.675, 14), "00000000000268"},
        {ValorSintegra("v", 1.005, 13), "0000000000101"},
        {ValorSintegra("v", 99999999999.99, 13), "9999999999999"},
        {AliquotaSintegra("a", "18"), "1800"},
        {AliquotaSintegra("a", "7,5"), "0750"},
        {AliquotaSintegra("a", "17,5"), "1750"},
        {AliquotaSintegra("a", " 99,99 "), "9999"},
        {AliquotaSintegra("a", "0"), "0000"},
        {NumeroDocumentoSintegra("123"), "000123"},
        {NumeroDocumentoSintegra("12345678901"), "567890"},
        {NumeroDocumentoSintegra("123-SAI"), "000123"},
        {NumeroDocumentoSintegra(""), "000000"},
        {InscricaoSintegra("i", ""), "ISENTO" + B(8)},
        {InscricaoSintegra("i", "ISENTO"), "ISENTO" + B(8)},
        {InscricaoSintegra("i", "123.456.789"), "0000123456789 "},
        {InscricaoSintegra("i", "12345678901234"), "12345678901234"},
        {DataSintegra(EncodeDate(2023, 3, 5)), "20230305"},
        {DataSintegra(0), B(8)},
    };
    for (const auto& c : casos) EXPECT_EQ(c.Obtido, c.Esperado);
}

TEST(RegistrosSintegra, RegistrosPorPosicao) {
    // The phone's digits 313222 follow the code 37 and are filled with zeros on the right to
    // eight: "3731322200".
    const std::string r10 = Registro10(Empresa(), Periodo());
    EXPECT_EQ(r10, Juntar({"10", "11222333000181", "0623079040081 ", "AÇÃO TRANSPORTES E LOGÍSTICA DO BRA",
                           "SÃO JOÃO DEL REI", B(14), "MG", "3731322200", "20240201", "20240229", "312"}));
    // In record 11 the phone is filled on the left instead: "12", "37" and "313222" make ten
    // digits, preceded by two zeros.
    const std::string r11 = Registro11(Empresa());
    EXPECT_EQ(r11, Juntar({"11", "AVENIDA DOS ANDRADAS DE MINAS GERA", "01234", B(22), "SANTA EFIGÊNIA ", "03013000",
                           "JOSÉ", B(24), "001237313222"}));
    // The model, here "22", is the caller's choice. The state registration stands at the left with
    // blanks after it, unlike records 70 and 71, which fill it with zeros to 13 digits.
    const std::string r50 = Registro50(Documento(), "22");
    EXPECT_EQ(r50, Juntar({"50", "00012345678909", "123456789", B(5), "20240209", "RJ", "22", "00U", "000123", "2353",
                           "T", "0000000123450", "0000000000001", "9999999999999", Z(13), Z(13), "0750", "S"}));
    // The total takes 13 digits but the two amounts after it take 14, so the ICMS amount that
    // fills record 50's field has a leading zero here.
    const std::string r70 = Registro70(Documento());
    EXPECT_EQ(r70, Juntar({"70", "00012345678909", "0000123456789 ", "20240209", "RJ", "57", "1", B(2), "000123",
                           "2353", "0000000123450", "00000000000001", "09999999999999", Z(28), "1", "S"}));
    // Two dates appear: the document's own, 20240209, and further on the invoice's, 20240228.
    const std::string r71 = Registro71(Documento(), Nota());
    EXPECT_EQ(r71,
              Juntar({"71", "00012345678909", "0000123456789 ", "20240209", "RJ", "57", "1", B(2), "000123", "RS",
                      "11222333000181", "12345678901234", "20240228", "55", "012", "000007", "00000000000013", B(12)}));
    // Counted in characters: an accented letter takes two bytes in UTF-8, so size() would be too
    // large for records 10 and 11.
    for (const std::string& r : {r10, r11, r50, r70, r71}) EXPECT_EQ(Utf8Length(r), TamanhoRegistroSintegra) << r;

    // The log lines are made from the finished record, so they show the values as they stand in
    // the file.
    EXPECT_EQ(LinhaMemoRegistro50(r50), "50 00012345678909 20240209 NF 000123 T VL 0000000123450 situacao S");
    EXPECT_EQ(LinhaMemoRegistro70(r70), "70 00012345678909 NF 000123 DATA 20240209 VL 0000000123450");
    EXPECT_EQ(LinhaMemoRegistro71(r71), "71 00012345678909 cte 000123 nota  DATA 20240228 VL 00000000000013");
}

// The phone's area code is the company's own; a phone kept without one is in area code 37, byte for byte as the
// files always had it.
TEST(RegistrosSintegra, CodigoDeAreaDoTelefoneDaEmpresa) {
    // A phone of ten or more digits brings its own area code; one of eight gets 37. The field
    // holds ten digits, so the last digit of the eleven-digit mobile falls away in both records.
    const struct {
        const char *telefone, *campo10, *campo11;
    } casos[] = {
        {"3222-1111", "3732221111", "123732221111"},        // without an area code, as before
        {"(37) 3222-1111", "3732221111", "123732221111"},   // MG, area code 37
        {"(11) 3222-1111", "1132221111", "121132221111"},   // SP
        {"(21) 98765-4321", "2198765432", "122198765432"},  // a mobile of eleven digits
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.telefone);
        TEmpresaSintegra empresa = Empresa();
        empresa.Telefone = c.telefone;
        // Utf8Trecho counts characters from 1: the fields before the phone take 97 characters in
        // record 10 and 114 in record 11.
        EXPECT_EQ(Utf8Trecho(Registro10(empresa, Periodo()), 98, 10), c.campo10);
        EXPECT_EQ(Utf8Trecho(Registro11(empresa), 115, 12), c.campo11);
    }
}

// What the layout admits when a column is empty: no contact, no phone, no zip code, no invoice series or date.
TEST(RegistrosSintegra, ColunasVazias) {
    TEmpresaSintegra empresa = Empresa();
    empresa.Contato = empresa.Telefone = empresa.Cep = empresa.InscEstadual = "";
    const std::string r10 = Registro10(empresa, Periodo());
    EXPECT_EQ(Utf8Trecho(r10, 17, 14), B(14));
    EXPECT_EQ(Utf8Trecho(r10, 98, 10), "3700000000");
    const std::string r11 = Registro11(empresa);
    // Zip code, contact and phone together: 8 + 28 + 12 characters. An empty contact is filled
    // with "x", and an empty phone leaves only "1237" behind the zeros.
    EXPECT_EQ(Utf8Trecho(r11, 79, 48), Z(8) + std::string(28, 'x') + "000000001237");

    TDocumentoSintegra documento = Documento();
    documento.InscEstadual = "";
    documento.Serie = "";
    const std::string r50 = Registro50(documento, "06");
    // An empty state registration is zeros in record 50 but "ISENTO" in record 71 below. substr
    // counts bytes from 0, which equals characters here because the record has no accents.
    EXPECT_EQ(r50.substr(16, 14), Z(14));
    EXPECT_EQ(r50.substr(42, 3), "000");
    TNotaTransportada nota = Nota();
    nota.IPI = nota.Cod_ipi = nota.NITEMPED = "";
    // Without a date of its own the invoice takes the document's, 09/02/2024, and without Cod_ipi
    // it is item 001.
    EXPECT_EQ(Registro71(documento, nota).substr(67, 27), "ISENTO" + B(8) +
                                                              "20240209"
                                                              "55"
                                                              "001");
}

// A value that does not fit refuses its record and names the column, the value and the part of the record.
TEST(RegistrosSintegra, CampoQueNaoCabe) {
    using P = TParteRegistro;
    // Mudar spoils one column of otherwise valid rows and Montar builds the record that uses it,
    // so the refusal can only come from that column. Lengths are judged without punctuation:
    // "1.2534" has five digits for four places. 1e11 is 14 digits in cents, one more than the
    // total holds, and is the one case reported under Valores. "30/02/2024" has the right form but
    // is no day of the calendar, and "7.5" is refused because the decimal sign is a comma.
    const struct {
        const char* Caso;
        std::function<void(TEmpresaSintegra&, TDocumentoSintegra&, TNotaTransportada&)> Mudar;
        std::function<std::string(const TEmpresaSintegra&, const TDocumentoSintegra&, const TNotaTransportada&)> Montar;
        std::string Mensagem;
        P Parte;
    } casos[] = {
        {"CNPJ da empresa", [](auto& E, auto&, auto&) { E.CNPJ = "112223330001810"; },
         [](auto& E, auto&, auto&) { return Registro10(E, Periodo()); },
         "CNPJ \"112223330001810\" não cabe em 14 posições", P::Identificacao},
        {"Estado", [](auto& E, auto&, auto&) { E.Estado = "MG "; },
         [](auto& E, auto&, auto&) { return Registro10(E, Periodo()); }, "Estado \"MG \" não tem 2 caracteres",
         P::Identificacao},
        {"Endereco com quebra", [](auto& E, auto&, auto&) { E.Endereco = "RUA A\r\nFUNDOS"; },
         [](auto& E, auto&, auto&) { return Registro11(E); },
         "Endereco \"RUA A\r\nFUNDOS\" contém caractere de controle", P::Identificacao},
        {"Num", [](auto& E, auto&, auto&) { E.Num = "123456"; }, [](auto& E, auto&, auto&) { return Registro11(E); },
         "Num \"123456\" não cabe em 5 posições", P::Identificacao},
        {"Cnpj/Cpf no 50", [](auto&, auto& D, auto&) { D.CnpjCpf = "123456789012345"; },
         [](auto&, auto& D, auto&) { return Registro50(D, "55"); },
         "Cnpj/Cpf \"123456789012345\" não cabe em 14 posições", P::Identificacao},
        {"alíquota de 100", [](auto&, auto& D, auto&) { D.AliqICMS = "100"; },
         [](auto&, auto& D, auto&) { return Registro50(D, "55"); }, "ALIQICMS \"100\" não cabe em 4 posições",
         P::Identificacao},
        {"alíquota vazia", [](auto&, auto& D, auto&) { D.AliqICMS = ""; },
         [](auto&, auto& D, auto&) { return Registro50(D, "55"); }, "ALIQICMS \"\" não é um número", P::Identificacao},
        {"alíquota com ponto", [](auto&, auto& D, auto&) { D.AliqICMS = "7.5"; },
         [](auto&, auto& D, auto&) { return Registro50(D, "55"); }, "ALIQICMS \"7.5\" não é um número",
         P::Identificacao},
        {"Serie", [](auto&, auto& D, auto&) { D.Serie = "1234"; },
         [](auto&, auto& D, auto&) { return Registro50(D, "55"); }, "Serie \"1234\" não cabe em 3 posições",
         P::Identificacao},
        {"Cfop", [](auto&, auto& D, auto&) { D.Cfop = "1.2534"; }, [](auto&, auto& D, auto&) { return Registro70(D); },
         "Cfop \"1.2534\" não cabe em 4 posições", P::Identificacao},
        {"Uf", [](auto&, auto& D, auto&) { D.Uf = "R"; }, [](auto&, auto& D, auto&) { return Registro70(D); },
         "Uf \"R\" não tem 2 caracteres", P::Identificacao},
        {"InscEstadual", [](auto&, auto& D, auto&) { D.InscEstadual = "123456789012345"; },
         [](auto&, auto& D, auto&) { return Registro70(D); },
         "InscEstadual \"123456789012345\" não cabe em 14 posições", P::Identificacao},
        {"valor no 70", [](auto&, auto& D, auto&) { D.ValorTotalNOTA = 1e11; },
         [](auto&, auto& D, auto&) { return Registro70(D); },
         "ValorTotalNOTA \"100000000000,00\" não cabe em 13 posições", P::Valores},
        {"XPED", [](auto&, auto&, auto& N) { N.XPED = "112223330001810"; },
         [](auto&, auto& D, auto& N) { return Registro71(D, N); }, "XPED \"112223330001810\" não cabe em 14 posições",
         P::Identificacao},
        {"Modbc", [](auto&, auto&, auto& N) { N.Modbc = ""; }, [](auto&, auto& D, auto& N) { return Registro71(D, N); },
         "Modbc \"\" não tem 2 caracteres", P::Identificacao},
        {"data da nota", [](auto&, auto&, auto& N) { N.IPI = "2023-03-07"; },
         [](auto&, auto& D, auto& N) { return Registro71(D, N); }, "IPI \"2023-03-07\" não é uma data dd/mm/aaaa",
         P::Identificacao},
        {"dia da nota", [](auto&, auto&, auto& N) { N.IPI = "30/02/2024"; },
         [](auto&, auto& D, auto& N) { return Registro71(D, N); }, "IPI \"30/02/2024\" não é uma data dd/mm/aaaa",
         P::Identificacao},
        {"Cod_ipi", [](auto&, auto&, auto& N) { N.Cod_ipi = "1234"; },
         [](auto&, auto& D, auto& N) { return Registro71(D, N); }, "Cod_ipi \"1234\" não cabe em 3 posições",
         P::Identificacao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TEmpresaSintegra empresa = Empresa();
        TDocumentoSintegra documento = Documento();
        TNotaTransportada nota = Nota();
        c.Mudar(empresa, documento, nota);
        // A try block instead of EXPECT_THROW, because the message and the part inside the
        // exception are compared too.
        try {
            c.Montar(empresa, documento, nota);
            ADD_FAILURE() << "o registro foi montado";
        } catch (const ECampoSintegra& e) {
            EXPECT_EQ(e.what(), c.Mensagem);
            EXPECT_EQ(e.Parte, c.Parte);
        }
    }
}

// Only the types that occur are listed; the total counts record 90 itself.
TEST(RegistrosSintegra, Registro90) {
    const std::string inicio = Juntar({"90", "11222333000181", "0623079040081 "});
    // The counter takes the type of each record written so far. Two records and the 90 itself make
    // the total of 3, written as "99" and eight digits.
    const TContagemSintegra vazio = ContarRegistros({"10", "11"});
    EXPECT_EQ(ParRegistro90(vazio, "70"), "");
    // The blanks fill up to the closing "1": 30 + 10 + 85 + 1 = 126.
    EXPECT_EQ(Registro90(Empresa(), vazio), Juntar({inicio, "9900000003", B(85), "1"}));

    // The types come unsorted and go out in rising order. Thirteen records and the 90 give 14;
    // types 53, 55, 60 and 61 count in that total but get no pair of their own.
    const TContagemSintegra todos =
        ContarRegistros({"10", "11", "50", "75", "54", "70", "70", "71", "51", "53", "55", "60", "61"});
    EXPECT_EQ(ParRegistro90(todos, "70"), "7000000002");
    EXPECT_EQ(todos.Total, 14);
    const std::string r90 = Registro90(Empresa(), todos);
    EXPECT_EQ(r90, Juntar({inicio, "5000000001", "5100000001", "5400000001", "7000000002", "7100000001", "7500000001",
                           "9900000014", B(25), "1"}));
    EXPECT_EQ(r90.size(), TamanhoRegistroSintegra);
}

}  // namespace
