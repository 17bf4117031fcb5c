/*
 * Runs saved registry pages and short made-up ones through LerPaginaCadastro and compares the
 * taxpayer record that comes back, field by field or whole. A saved page is read from disk, cut
 * into lines by LinhasDaPagina and handed over by LerEstado or LerCentralizado together with an
 * origin, two state texts and a city search. The origin and the page's state pick the rules, and
 * each read empties the origin, so the helpers make a fresh copy per call. City codes come from a
 * small table indexed once and shared by the tests. The last tests cover that index, the check
 * digits of the documents read, and the line splitting.
 */
#include "app/registries/CONSSIN_leitor.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/registries/CONSSIN_regras.h"

namespace {

// One row of the test's city table. In each row the first two digits of Codigo equal Codest, as in
// 35 and 3509502, so a wrong state in a result shows at once in the code.
struct TCidadeTeste {
    const char* Codest;
    // Kept in capitals and without accents: the index compares names exactly, so a row written
    // "São Paulo" would not be found by a city name that the reading has already turned into "SAO
    // PAULO".
    const char* Nome;
    const char* Codigo;
};

// A small city table. A name found in two states lists the other state first, so that a lookup by name alone
// would find the wrong one.
const TCidadeTeste Cidades[] = {
    {"11", "PORTO VELHO", "1100205"},    {"12", "RIO BRANCO", "1200401"},     {"13", "MANAUS", "1302603"},
    {"14", "BOA VISTA", "1400100"},      {"15", "BELEM", "1501402"},          {"16", "MACAPA", "1600303"},
    {"17", "PALMAS", "1721000"},         {"21", "SAO LUIS", "2111300"},       {"22", "TERESINA", "2211001"},
    {"23", "FORTALEZA", "2304400"},      {"24", "NATAL", "2408102"},          {"25", "JOAO PESSOA", "2507507"},
    {"26", "RECIFE", "2611606"},         {"27", "MACEIO", "2704302"},         {"28", "ARACAJU", "2800308"},
    {"29", "SALVADOR", "2927408"},       {"31", "BELO HORIZONTE", "3106200"}, {"32", "VITORIA", "3205309"},
    {"33", "RIO DE JANEIRO", "3304557"}, {"35", "SAO PAULO", "3550308"},      {"35", "CAMPINAS", "3509502"},
    {"41", "CURITIBA", "4106902"},       {"42", "FLORIANOPOLIS", "4205407"},  {"43", "PORTO ALEGRE", "4314902"},
    {"50", "CAMPO GRANDE", "5002704"},   {"51", "CUIABA", "5103403"},         {"52", "GOIANIA", "5208707"},
    {"53", "BRASILIA", "5300108"},       {"26", "BOM JARDIM", "2602100"},     {"33", "BOM JARDIM", "3300605"},
    {"26", "SALGADINHO", "2612208"},     {"25", "SALGADINHO", "2513000"},
};

// Turns the constant rows into the type the index takes, keeping their order. The order matters
// because a search by name alone answers with the first row of that name.
std::vector<TCidadeTabela> LinhasCidades() {
    std::vector<TCidadeTabela> linhas;
    for (const auto& c : Cidades) linhas.push_back({c.Codest, c.Nome, c.Codigo});
    return linhas;
}

// The pages read through the index the window builds over its city table.
std::optional<std::string> BuscarCidade(const std::optional<std::string>& Codest, const std::string& Cidade) {
    // Built on the first call and kept for the whole run, so rows added to Cidades serve every
    // test that passes this function. Only the index test builds one of its own.
    static const TIndiceCidades indice(LinhasCidades());
    return indice.Buscar(Codest, Cidade);
}

// Loads a fixture by its bare name, which is a state's letters or CENTRALIZADO, and returns it
// already cut into lines as the reading expects.
std::vector<std::string> LinhasDaPaginaSalva(const std::string& Nome) {
    // Binary mode keeps the line ends as they were saved, so LinhasDaPagina does the splitting and
    // not the stream's own translation.
    std::ifstream arquivo(ArquivoDadosTeste("registries/" + Nome + ".txt"), std::ios::binary);
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value. When the file is missing the test is marked as failed and goes on with an empty text,
    // which gives no lines.
    EXPECT_TRUE(arquivo) << Nome;
    std::stringstream texto;
    texto << arquivo.rdbuf();
    return LinhasDaPagina(texto.str());
}

// A state page requested with the state box showing UF and read with the box unchanged.
TRegistroContribuinte LerEstado(const std::vector<std::string>& Linhas, const std::string& UF) {
    // The reading takes the origin by reference and empties it, so it needs a local variable.
    // Passing the same variable to a second call would read nothing.
    std::string origem(OrigemSintegra);
    // The first UF picks the state's rules; the second is the text of the state box, which ends up
    // in Estado.
    return LerPaginaCadastro(Linhas, origem, UF, UF, BuscarCidade);
}

// The centralized page, read with the state box showing SP: its state letters come from the page.
TRegistroContribuinte LerCentralizado(const std::vector<std::string>& Linhas) {
    std::string origem(OrigemCentralizado);
    return LerPaginaCadastro(Linhas, origem, "SP", "SP", BuscarCidade);
}

// Compares member by member, so that a failure names the field instead of only saying that two
// records differ. Members left out of an expected record are empty strings and are compared too,
// which also proves that the page filled nothing else. CNPJ and CEP are empty in all the expected
// records here, because the reading fills only CNPJLido and CEPLido.
void CompararRegistro(const TRegistroContribuinte& Lido, const TRegistroContribuinte& Esperado) {
    using R = TRegistroContribuinte;
    // Pairs each label with a pointer to the member, so one loop covers them all. A member added
    // to the record goes unchecked until it gets a line here.
    const std::pair<const char*, std::string R::*> campos[] = {
        {"CNPJ", &R::CNPJ},
        {"CNPJLido", &R::CNPJLido},
        {"IE", &R::IE},
        {"Nome", &R::Nome},
        {"Endereco", &R::Endereco},
        {"Numero", &R::Numero},
        {"Complemento", &R::Complemento},
        {"Bairro", &R::Bairro},
        {"Cidade", &R::Cidade},
        {"Estado", &R::Estado},
        {"CEP", &R::CEP},
        {"CEPLido", &R::CEPLido},
        {"Fone", &R::Fone},
        {"Regime", &R::Regime},
        {"CodEstado", &R::CodEstado},
        {"CodCidade", &R::CodCidade},
    };
    for (const auto& [nome, membro] : campos) EXPECT_EQ(Lido.*membro, Esperado.*membro) << nome;
}

// A saved page with the record it must give. The same text names the fixture file, picks the
// state's rules and labels the failure.
struct TCasoPagina {
    const char* Pagina;  // fixture name: the state letters, or CENTRALIZADO
    TRegistroContribuinte Esperado;
};

// AP, PI, RN, PB, PE and AL show one layout.
TCasoPagina Nordeste(const char* UF, const char* Codigo, const char* IE, const char* Cidade, const char* CEP,
                     const char* CodCidade) {
    // Only what differs between these states is a parameter; the rest must be the same text in all
    // six saved pages, apart from the state letters inside the name. The blank before the CNPJ is
    // part of the expected value, since the reading keeps it. Regime is not set, so it must come
    // out empty.
    return {UF,
            {.CNPJLido = " 66.777.888/0001-81",
             .IE = IE,
             .Nome = std::string("NORDESTE FRETES ") + UF + " LTDA",
             .Endereco = "AVENIDA PRINCIPAL",
             .Numero = "123",
             .Complemento = " SALA 9",
             .Bairro = "CENTRO",
             .Cidade = Cidade,
             .Estado = UF,
             .CEPLido = CEP,
             .Fone = "83 3222-1000",
             .CodEstado = Codigo,
             .CodCidade = CodCidade}};
}

// Builds the expected record for the two pages that lie in MG, which is why the state letters and
// code 31 are fixed. Complemento and Fone are not set and so must come out empty.
TCasoPagina CentralizadoOuMG(const char* Pagina, const char* CNPJ, const char* IE, const char* Nome,
                             const char* Endereco, const char* Numero, const char* Bairro, const char* Cidade,
                             const char* CEP, const char* Regime, const char* CodCidade) {
    return {Pagina,
            {.CNPJLido = CNPJ,
             .IE = IE,
             .Nome = Nome,
             .Endereco = Endereco,
             .Numero = Numero,
             .Bairro = Bairro,
             .Cidade = Cidade,
             .Estado = "MG",
             .CEPLido = CEP,
             .Regime = Regime,
             .CodEstado = "31",
             .CodCidade = CodCidade}};
}

// Every rule set over its saved page.
TEST(LeitorCadastro, CadaPaginaSalvaDaSeuRegistro) {
    // The states stand in the same order as RegrasEstaduais, by rising state code, and the
    // centralized page comes last; the checks after the table depend on this. Blanks around a
    // value are expected just as the page gives them, such as the one after AM's CEP, "69010-001
    // ", so they must not be tidied away here.
    const TCasoPagina casos[] = {
        {"RO",
         {.CNPJLido = "11.222.333/0001-81",
          .IE = "00000000123404",
          .Nome = "TRANSPORTES RONDONIA LTDA",
          .Endereco = "AVENIDA SETE DE SETEMBRO",
          .Numero = "1500",
          .Bairro = "CENTRO",
          .Cidade = "PORTO VELHO",
          .Estado = "RO",
          .CEPLido = "76801-000",
          .CodEstado = "11",
          .CodCidade = "1100205"}},
        {"AC",
         {.CNPJLido = "22.333.444/0001-81",
          .IE = "0100000000163",
          .Nome = "COMERCIO ACREANO LTDA",
          .Endereco = "RUA BENJAMIN CONSTANT",
          .Numero = "250",
          .Complemento = "LOJA 2",
          .Bairro = "CENTRO",
          .Cidade = "RIO BRANCO",
          .Estado = "AC",
          .CEPLido = "69900-000",
          .CodEstado = "12",
          .CodCidade = "1200401"}},
        {"AM",
         {.CNPJLido = "33.444.555/0001-81",
          .IE = "041234502",
          .Nome = "AMAZONAS CARGAS LTDA",
          .Endereco = "AVENIDA EDUARDO RIBEIRO",
          .Numero = "520",
          .Complemento = "ANDAR 2",
          .Bairro = "CENTRO",
          .Cidade = "MANAUS",
          .Estado = "AM",
          .CEPLido = "69010-001 ",
          .Fone = "(92) 3232-1000",
          .CodEstado = "13",
          .CodCidade = "1302603"}},
        {"RR",
         {.CNPJLido = " 44.555.666/0001-81",
          .IE = "240012303",
          .Nome = "RORAIMA LOGISTICA LTDA",
          .Endereco = "AVENIDA CAPITAO ENE GARCEZ",
          .Numero = "1200",
          .Complemento = "BLOCO B",
          .Bairro = "SAO FRANCISCO",
          .Cidade = "BOA VISTA",
          .Estado = "RR",
          .CEPLido = "69301-160 ",
          .Fone = "(95) 3623-2000",
          .CodEstado = "14",
          .CodCidade = "1400100"}},
        {"PA",
         {.CNPJLido = "55.666.777/0001-81",
          .IE = "151234507",
          .Nome = "PARA TRANSPORTES LTDA",
          .Endereco = "TRAVESSA PADRE EUTIQUIO",
          .Numero = "80",
          .Complemento = " SALA 5 Bairro: BATISTA CAMPOS",
          .Bairro = "BATISTA CAMPOS",
          .Cidade = "BELEM",
          .Estado = "PA",
          .CEPLido = " 66023-710",
          .Regime = "SN",
          .CodEstado = "15",
          .CodCidade = "1501402"}},
        Nordeste("AP", "16", "03.123.450-0", "MACAPA", " 68900-000", "1600303"),
        {"TO",
         {.CNPJLido = "77.888.999/0001-81",
          .IE = "290123402",
          .Nome = "TOCANTINS CARGAS LTDA",
          .Endereco = "QUADRA 104 NORTE AVENIDA LO 2",
          .Numero = "15",
          .Bairro = "PLANO DIRETOR NORTE",
          .Cidade = "PALMAS",
          .Estado = "TO",
          .CEPLido = " 77006-022",
          .CodEstado = "17",
          .CodCidade = "1721000"}},
        {"MA",
         {.CNPJLido = "88.999.000/0001-98",
          .IE = "121234509",
          .Nome = "MARANHAO TRANSPORTES LTDA",
          .Endereco = "AVENIDA DOS HOLANDESES",
          .Numero = "7",
          .Complemento = " QUADRA 2",
          .Bairro = "CALHAU",
          .Cidade = "SAO LUIS",
          .Estado = "MA",
          .CEPLido = "65071380",
          .Regime = " NORMAL",
          .CodEstado = "21",
          .CodCidade = "2111300"}},
        Nordeste("PI", "22", "19.123.456-7", "TERESINA", " 64000-000", "2211001"),
        {"CE",
         {.CNPJLido = "07.111.222/0001-20",
          .IE = "06.123456-7",
          .Nome = "CEARA LOGISTICA LTDA",
          .Endereco = "RUA BARAO DO RIO BRANCO",
          .Numero = "1000",
          .Complemento = "SALA 10",
          .Bairro = "CENTRO",
          .Cidade = "FORTALEZA",
          .Estado = "CE",
          .CEPLido = "60025061",
          .Fone = "(85) 3101-2000",
          .CodEstado = "23",
          .CodCidade = "2304400"}},
        Nordeste("RN", "24", "20.123.450-5", "NATAL", " 59025-000", "2408102"),
        Nordeste("PB", "25", "16.234.560-7", "JOAO PESSOA", " 58039-000", "2507507"),
        Nordeste("PE", "26", "0123456-01", "RECIFE", " 50030-000", "2611606"),
        Nordeste("AL", "27", "24.123.450-6", "MACEIO", " 57020-000", "2704302"),
        {"SE",
         {.CNPJLido = "13.222.333/0001-07",
          .IE = "271234504",
          .Nome = "SERGIPE FRETES LTDA",
          .Endereco = "RUA LARANJEIRAS",
          .Numero = "456",
          .Complemento = " LOJA 1",
          .Bairro = "CENTRO",
          .Cidade = "ARACAJU",
          .Estado = "SE",
          .CEPLido = "49010-000",
          .CodEstado = "28",
          .CodCidade = "2800308"}},
        {"BA",
         {.CNPJLido = "14.333.444/0001-53 ",
          .IE = "123456748",
          .Nome = "BAHIA CARGAS LTDA",
          .Endereco = "AVENIDA SETE DE SETEMBRO",
          .Numero = "789",
          .Complemento = " SALA 1",
          .Bairro = "CAMPO GRANDE",
          .Cidade = "SALVADOR",
          .Estado = "BA",
          .CEPLido = " 40060-001",
          .Fone = "71 3115-0000",
          .Regime = " NORMAL",
          .CodEstado = "29",
          .CodCidade = "2927408"}},
        // MG's page shows the municipality code; the state code is MG's own.
        CentralizadoOuMG("MG", "17.444.555/0001-25", "1861234567884", "CONTAGEM TRANSPORTES LTDA",
                         "AVENIDA JOAO CESAR DE OLIVEIRA", "2500", "ELDORADO", "CONTAGEM", "32310-000", "DC",
                         "3118601"),
        {"ES",
         {.CNPJLido = "27.555.666/0001-62",
          .IE = "081234503",
          .Nome = "ESPIRITO SANTO CARGAS LTDA",
          .Endereco = "AVENIDA JERONIMO MONTEIRO",
          .Numero = "300",
          .Complemento = "SALA 201",
          .Bairro = "CENTRO",
          .Cidade = "VITORIA",
          .Estado = "ES",
          .CEPLido = "29010-002 ",
          .Fone = "(27) 3322-0000",
          .Regime = "DC",
          .CodEstado = "32",
          .CodCidade = "3205309"}},
        {"RJ",
         {.CNPJLido = "29.666.777/0001-71",
          .IE = "78.123.400",
          .Nome = "RIO CARGAS E TRANSPORTES LTDA",
          .Endereco = "RUA DA ASSEMBLEIA",
          .Numero = "10",
          .Bairro = "CENTRO",
          .Cidade = "RIO DE JANEIRO",
          .Estado = "RJ",
          .CEPLido = "20011000",
          .Regime = "SN",
          .CodEstado = "33",
          .CodCidade = "3304557"}},
        // The city is looked up by state and name: Campinas keeps its own code.
        {"SP",
         {.CNPJLido = "46.777.888/0001-74",
          .IE = "244.123.457.785",
          .Nome = "CAMPINAS TRANSPORTES LTDA",
          .Endereco = "AVENIDA JOHN BOYD DUNLOP",
          .Numero = "3900",
          .Complemento = " GALPAO 2",
          .Bairro = "JARDIM IPAUSSURAPE",
          .Cidade = "CAMPINAS",
          .Estado = "SP",
          .CEPLido = "13034685",
          .Regime = "NORMAL - REGIME PERIÓDICO DE APURAÇÃO",
          .CodEstado = "35",
          .CodCidade = "3509502"}},
        {"PR",
         {.CNPJLido = " 76.888.999/0001-19",
          .IE = "90123456-63",
          .Nome = "PARANA FRETES LTDA",
          .Endereco = "RUA MARECHAL DEODORO",
          .Numero = "500",
          .Complemento = " CONJ 12",
          .Bairro = "CENTRO",
          .Cidade = "CURITIBA",
          .Estado = "PR",
          .CEPLido = "80010010",
          .Fone = "41 3200-1000",
          .Regime = " NORMAL",
          .CodEstado = "41",
          .CodCidade = "4106902"}},
        {"SC",
         {.CNPJLido = "83999000000174",
          .IE = "254123406",
          .Nome = "SANTA CATARINA CARGAS LTDA",
          .Endereco = "RUA FELIPE SCHMIDT",
          .Numero = "32",
          .Complemento = "SALA 4",
          .Bairro = "CENTRO",
          .Cidade = "FLORIANOPOLIS",
          .Estado = "SC",
          .CEPLido = "88010-001",
          .Fone = "48 3221-0000",
          .CodEstado = "42",
          .CodCidade = "4205407"}},
        {"RS",
         {.CNPJLido = "92.111.222/0001-08",
          .IE = "0961234504",
          .Nome = "GAUCHA TRANSPORTES LTDA",
          .Endereco = "AVENIDA MAUA",
          .Numero = "1050",
          .Bairro = "CENTRO HISTORICO",
          .Cidade = "PORTO ALEGRE",
          .Estado = "RS",
          .CEPLido = "90010110",
          .Fone = "(51) 3214-5000",
          .CodEstado = "43",
          .CodCidade = "4314902"}},
        {"MS",
         {.CNPJLido = "03.222.333/0001-53",
          .IE = "283123400",
          .Nome = "PANTANAL CARGAS LTDA",
          .Endereco = "RUA 14 DE JULHO",
          .Numero = "2200",
          .Bairro = "CENTRO",
          .Cidade = "CAMPO GRANDE",
          .Estado = "MS",
          .CEPLido = "79002-333",
          .CodEstado = "50",
          .CodCidade = "5002704"}},
        {"MT",
         {.CNPJLido = "04.333.444/0001-08",
          .IE = "131234501",
          .Nome = "CUIABA TRANSPORTES LTDA",
          .Endereco = "AVENIDA HISTORIADOR RUBENS DE MENDONCA",
          .Numero = "1894",
          .Bairro = "BOSQUE DA SAUDE",
          .Cidade = "CUIABA",
          .Estado = "MT",
          .CEPLido = "78050-000",
          .Regime = "SN",
          .CodEstado = "51",
          .CodCidade = "5103403"}},
        {"GO",
         {.CNPJLido = "01.444.555/0001-95",
          .IE = "101234503",
          .Nome = "GOIAS LOGISTICA LTDA",
          .Endereco = "RUA 82",
          .Numero = "400",
          .Bairro = "SETOR SUL",
          .Cidade = "GOIANIA",
          .Estado = "GO",
          .CEPLido = "74015908",
          .CodEstado = "52",
          .CodCidade = "5208707"}},
        {"DF",
         {.CNPJLido = "00555666000106",
          .IE = "0712345600108",
          .Nome = "BRASILIA CARGAS LTDA",
          .Endereco = "SCS QUADRA 2 BLOCO C",
          .Numero = "22",
          .Bairro = "ASA SUL",
          .Cidade = "BRASILIA",
          .Estado = "DF",
          .CEPLido = " 70300-500 ",
          .CodEstado = "53",
          .CodCidade = "5300108"}},
        CentralizadoOuMG("CENTRALIZADO", "18.555.666/0001-71", "0621234567872", "MINAS TRANSPORTES LTDA",
                         "AVENIDA AFONSO PENA", "1000", "CENTRO", "BELO HORIZONTE", "30130-001", "SN", "3106200"),
    };
    // One case for each state's rule set plus one for the centralized page. It has to be fatal:
    // the next loop indexes casos by the number of rules and would run past the end of a shorter
    // table.
    ASSERT_EQ(std::size(casos), RegrasEstaduais().size() + 1);
    // Checks the order as well as the count, so a new rule set needs its case at the same
    // position, and one state can't be listed twice in place of another.
    for (size_t i = 0; i < RegrasEstaduais().size(); ++i) EXPECT_EQ(casos[i].Pagina, RegrasEstaduais()[i].UF);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Pagina);
        const auto linhas = LinhasDaPaginaSalva(caso.Pagina);
        // Made into a string because comparing two char pointers would compare addresses and not
        // the letters.
        const bool centralizado = std::string(caso.Pagina) == "CENTRALIZADO";
        CompararRegistro(centralizado ? LerCentralizado(linhas) : LerEstado(linhas, caso.Pagina), caso.Esperado);
    }
}

// A few lines typed into the test instead of a whole saved page, for one detail of a layout at a
// time.
struct TCasoLinhas {
    const char* Caso;
    const char* UF;  // empty: the centralized page
    std::vector<std::string> Linhas;
    TRegistroContribuinte Esperado;
};

// Reads the typed lines as a page of the given state, or as the centralized page when UF is empty.
TRegistroContribuinte Ler(const TCasoLinhas& Caso) {
    // The reading never looks for a label in the first line, so a title goes in front. Without it
    // a case whose label is its first line would come out empty.
    std::vector<std::string> linhas = {"Título da página"};
    linhas.insert(linhas.end(), Caso.Linhas.begin(), Caso.Linhas.end());
    // Tests the first character of UF, which is the terminating zero for the empty text. UF must
    // therefore never be null.
    return *Caso.UF ? LerEstado(linhas, Caso.UF) : LerCentralizado(linhas);
}

TEST(LeitorCadastro, LinhasComoCadaPaginaAsMostra) {
    // In the PB case the 19 characters are one blank and the 18 of the masked number, hence the
    // blank in the expected value. Each state case expects Estado and CodEstado even when its
    // lines show neither, because they follow from the state asked for; the centralized cases
    // expect no Estado. MT and the centralized page give "DC" whenever the text for "SN" is not
    // met, even with the label absent. DF gives its city code though no city was read.
    const TCasoLinhas casos[] = {
        // The CNPJ keeps 19 characters after the first colon; the registration starts at the second character
        // after the second colon and ends before "UF:", its blanks trimmed at the end of the reading.
        {"PB CNPJ e inscrição na mesma linha",
         "PB",
         {"CNPJ: 12.345.678/0001-95 Inscrição Estadual:  03.123.450-0   UF: PB"},
         {.CNPJLido = " 12.345.678/0001-95", .IE = "03.123.450-0", .Estado = "PB", .CodEstado = "25"}},
        {"AC inscrição com o rótulo inteiro",
         "AC",
         {"Inscrição Estadual: 0100000000163"},
         {.IE = "0100000000163", .Estado = "AC", .CodEstado = "12"}},
        {"AC rótulo incompleto", "AC", {"Inscrição 0100000000163"}, {.Estado = "AC", .CodEstado = "12"}},
        {"PA regime em caixa mista fica como lido",
         "PA",
         {"Regime de Apuração de ICMS: Simples Nacional"},
         {.Estado = "PA", .Regime = "Simples Nacional", .CodEstado = "15"}},
        {"PA regime em maiúsculas",
         "PA",
         {"Regime de Apuração de ICMS: SIMPLES NACIONAL"},
         {.Estado = "PA", .Regime = "SN", .CodEstado = "15"}},
        {"MT Simples Nacional Sim",
         "MT",
         {"Simples Nacional:", "Sim"},
         {.Estado = "MT", .Regime = "SN", .CodEstado = "51"}},
        {"MT Simples Nacional Não",
         "MT",
         {"Simples Nacional:", "Não"},
         {.Estado = "MT", .Regime = "DC", .CodEstado = "51"}},
        {"MT sem o rótulo",
         "MT",
         {"Razão social:", "X"},
         {.Nome = "X", .Estado = "MT", .Regime = "DC", .CodEstado = "51"}},
        {"centralizado Crédito Presumido Não informado",
         "",
         {"Crédito Presumido:", "", "Não informado"},
         {.Regime = "SN"}},
        {"centralizado Crédito Presumido outro texto", "", {"Crédito Presumido:", "", "Sim"}, {.Regime = "DC"}},
        {"centralizado Município IBGE",
         "",
         {"Município IBGE:", "", "3106200 - Belo Horizonte"},
         {.Cidade = "BELO HORIZONTE", .Regime = "DC", .CodEstado = "31", .CodCidade = "3106200"}},
        {"RJ rua e número apartados pela vírgula",
         "RJ",
         {"ENDEREÇO COMPLETO", "  RUA A, 12"},
         {.Endereco = "RUA A", .Numero = "12", .Estado = "RJ", .CodEstado = "33"}},
        // Positions past the end of a line give shorter or empty values.
        {"BA linhas curtas",
         "BA",
         {"CNPJ:12", "Razão", "Número:", "UF:", "Telefone:"},
         {.CNPJLido = "12", .Estado = "BA", .CodEstado = "29"}},
        {"DF linhas curtas",
         "DF",
         {"CNPJ/CPF", "MUNICÍPIO", "CEP"},
         {.Estado = "DF", .CodEstado = "53", .CodCidade = "5300108"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        CompararRegistro(Ler(caso), caso.Esperado);
    }
}

// Pins the rule that makes the other tests put a title first. RS takes the value two lines below
// its label: with the label at index 0 nothing is read, and with one line more in front the same
// text is found at index 3.
TEST(LeitorCadastro, RotuloNaPrimeiraLinhaNaoEExaminado) {
    EXPECT_EQ(LerEstado({"CNPJ", "", "92.111.222/0001-08"}, "RS").CNPJLido, "");
    EXPECT_EQ(LerEstado({"", "CNPJ", "", "92.111.222/0001-08"}, "RS").CNPJLido, "92.111.222/0001-08");
}

// Each kind of city search that the rules use, seen only through the code it gives. The names
// reach the search already in capitals and without accents, so "Porto Alegre" matches the table's
// PORTO ALEGRE.
TEST(LeitorCadastro, BuscaDoMunicipioPorTipo) {
    struct Caso {
        const char* Tipo;
        const char* UF;
        std::vector<std::string> Linhas;
        const char* CodCidade;
    };
    // The two homonyms tell the kinds of search apart. By name alone BOM JARDIM would give
    // 2602100, its first row, but RJ must give 3300605; SALGADINHO would give 2612208, but PB must
    // give 2513000. TAGUATINGA is not in the table at all, so the DF code can only come from the
    // fixed name. A city that is not found leaves the code empty.
    const Caso casos[] = {
        {"estado e cidade: a do estado, não a homônima",
         "RJ",
         {"ENDEREÇO COMPLETO", "  RUA A, 1", "  CENTRO - BOM JARDIM - RJ"},
         "3300605"},
        {"cidade, depois estado e cidade: a do estado",
         "PB",
         {"UF: PB Município:Salgadinho CEP: 58000-000"},
         "2513000"},
        {"cidade sozinha", "RS", {"Município", "", "Porto Alegre"}, "4314902"},
        {"nome fixo: Brasília, qualquer cidade lida", "DF", {"MUNICÍPIO TAGUATINGA UF DF"}, "5300108"},
        {"São Paulo: a cidade lida", "SP", {"Município: Campinas"}, "3509502"},
        {"cidade fora da tabela", "RS", {"Município", "", "Cidade Sem Cadastro"}, ""},
        {"cidade fora da tabela", "RJ", {"ENDEREÇO COMPLETO", "  RUA A, 1", "  CENTRO - LUGAR NENHUM - RJ"}, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Tipo);
        // The title keeps the case's first line from being the one that is not examined.
        std::vector<std::string> linhas = {"Título"};
        linhas.insert(linhas.end(), caso.Linhas.begin(), caso.Linhas.end());
        EXPECT_EQ(LerEstado(linhas, caso.UF).CodCidade, caso.CodCidade);
    }
}

// An empty search is a valid argument: the city's name is still read from the page and only its
// code stays empty. The reading must therefore test the search before calling it.
TEST(LeitorCadastro, SemTabelaDeCidadesNenhumMunicipio) {
    std::string origem(OrigemSintegra);
    const auto r = LerPaginaCadastro(LinhasDaPaginaSalva("RS"), origem, "RS", "RS", TBuscaCidade());
    EXPECT_EQ(r.Cidade, "PORTO ALEGRE");
    EXPECT_EQ(r.CodCidade, "");
}

// City names are put in capitals and lose some accents: ã becomes A and ç becomes C, while è
// passes through unchanged, neither stripped nor capitalized. A name holding such a letter won't
// match a table row written without accents.
TEST(LeitorCadastro, CidadeNormalizada) {
    const std::pair<const char*, const char*> casos[] = {{"São João", "SAO JOAO"}, {"pè", "Pè"}, {"Ação", "ACAO"}};
    for (const auto& [lida, esperada] : casos) {
        SCOPED_TRACE(lida);
        EXPECT_EQ(LerEstado({"Título", "Município", "", lida}, "RS").Cidade, esperada);
    }
}

// The second page has no telephone line, so a number in its record could only be left over from
// the first reading.
TEST(LeitorCadastro, CadaLeituraComecaDeUmRegistroVazio) {
    const auto primeira = LerEstado(LinhasDaPaginaSalva("RS"), "RS");
    // Fatal, because if the first page gave no telephone the empty one expected below would prove
    // nothing.
    ASSERT_EQ(primeira.Fone, "(51) 3214-5000");
    const auto segunda = LerEstado({"Título", "Razão Social", "", "OUTRA LTDA"}, "RS");
    EXPECT_EQ(segunda.Fone, "");
    EXPECT_EQ(segunda.Nome, "OUTRA LTDA");
}

// The origin works as a token for one reading: a caller that wants to read again must set it
// first. The second call gets the same lines and states, so the empty origin is the only reason
// for its empty record.
TEST(LeitorCadastro, LeituraEsvaziaOrigemESegundaNaoLeNada) {
    const auto linhas = LinhasDaPaginaSalva("SC");
    std::string origem(OrigemSintegra);
    EXPECT_EQ(LerPaginaCadastro(linhas, origem, "SC", "SC", BuscarCidade).Nome, "SANTA CATARINA CARGAS LTDA");
    EXPECT_EQ(origem, "");
    // Compares the whole record at once, so not even Estado or CodEstado may be filled when
    // nothing is read.
    EXPECT_EQ(LerPaginaCadastro(linhas, origem, "SC", "SC", BuscarCidade), TRegistroContribuinte{});
    EXPECT_EQ(origem, "");
}

// Three ways of having no rules: a state that has none, an empty origin and an unknown origin. In
// each the result is an empty record and not an error, and the origin is emptied just as after a
// good reading.
TEST(LeitorCadastro, SemRegrasNadaELido) {
    const auto linhas = LinhasDaPaginaSalva("SC");
    struct Caso {
        const char* Origem;
        const char* UFPagina;
    };
    for (const Caso& caso : {Caso{"SINTEGRA", "XX"}, Caso{"", "SC"}, Caso{"OUTRA", "SC"}}) {
        SCOPED_TRACE(std::string(caso.Origem) + " " + caso.UFPagina);
        std::string origem = caso.Origem;
        EXPECT_EQ(LerPaginaCadastro(linhas, origem, caso.UFPagina, "SC", BuscarCidade), TRegistroContribuinte{});
        EXPECT_EQ(origem, "");
    }
}

// The two state arguments do different work. "SC" picks the rules, while "sc " is the text of the
// box, which is stored with its blank trimmed but its small letters kept.
TEST(LeitorCadastro, EstadoVemDaCaixaDeEstados) {
    std::string origem(OrigemSintegra);
    EXPECT_EQ(LerPaginaCadastro(LinhasDaPaginaSalva("SC"), origem, "SC", "sc ", BuscarCidade).Estado, "sc");
}

// Lookups as a search of the table from the top finds them: by name alone the first row of that name.
TEST(LeitorCadastro, IndiceDeCidades) {
    const TIndiceCidades indice(LinhasCidades());
    // A state of std::nullopt searches by name alone; a given state must match too, with no
    // falling back on the name, so 35 with BOM JARDIM finds nothing. Names are compared exactly,
    // which is why "bom jardim" fails. In the last case "3" and "5CAMPINAS" put side by side would
    // read the same as "35" and "CAMPINAS", so a key made by plain joining would wrongly give
    // 3509502.
    const struct {
        std::optional<std::string> Codest;
        const char* Cidade;
        std::optional<std::string> Codigo;
    } casos[] = {
        {std::nullopt, "BOM JARDIM", "2602100"},
        {"33", "BOM JARDIM", "3300605"},
        {"26", "BOM JARDIM", "2602100"},
        {"35", "BOM JARDIM", std::nullopt},
        {std::nullopt, "bom jardim", std::nullopt},
        {"35", "CAMPINAS", "3509502"},
        {std::nullopt, "", std::nullopt},
        {"3", "5CAMPINAS", std::nullopt},  // the state and the name never run together
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Codest.value_or("-")) + " " + c.Cidade);
        EXPECT_EQ(indice.Buscar(c.Codest, c.Cidade), c.Codigo);
    }
}

// A page is outside text: its CNPJ or CPF and its state registration are stored only when their check digits hold.
TEST(LeitorCadastro, DocumentosLidosConferidos) {
    // An empty Falha means that the documents pass; otherwise the whole message is compared, with
    // the number quoted as it was read, mask included. For 123.456.789-09 the CPF's first weighted
    // sum is 210, which leaves 1 over 11 and gives digit 0; the second is 255, which leaves 2 and
    // gives 9. An empty registration and ISENTO both pass. Thirteen digits are reported as a CNPJ
    // of the wrong length, not as a CPF.
    const struct {
        const char* CNPJ;
        const char* IE;
        const char* UF;
        const char* Falha;
    } casos[] = {
        {"12.345.678/0001-95", "", "SP", ""},
        {"12345678000195", "110.042.490.114", "SP", ""},
        {"12345678000195", "ISENTO", "SP", ""},
        {"123.456.789-09", "", "MG", ""},
        {"12.ABC.345/01DE-35", "", "SP", ""},
        {"ABC12345678923", "", "SP", ""},  // an alphanumeric CNPJ, never a CPF of its digits
        {"12.ABC.345/01DE-36", "", "SP",
         "O CNPJ lido da página (12.ABC.345/01DE-36) não confere: CNPJ inválido. Nada foi gravado."},
        {"12.345.678/0001-96", "", "SP",
         "O CNPJ lido da página (12.345.678/0001-96) não confere: CNPJ inválido. Nada foi gravado."},
        {"123.456.789-00", "", "MG",
         "O CPF lido da página (123.456.789-00) não confere: CPF inválido. Nada foi gravado."},
        {"1234567800019", "", "SP",
         "O CNPJ lido da página (1234567800019) não confere: CNPJ deve ter 14 dígitos. (Apenas números). Nada foi "
         "gravado."},
        {"12345678000195", "110.042.490.115", "SP",
         "A Inscrição Estadual lida da página (110.042.490.115) não confere: Insc.Estadual inválida para SP Dígito "
         "verificador inválido. Nada foi gravado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.CNPJ) + " " + c.IE);
        // Only these three members are set, so the check must not depend on others. Estado has to
        // go with the registration, as each state has its own check digit rule and the message
        // names the state.
        TRegistroContribuinte r;
        r.CNPJLido = c.CNPJ;
        r.IE = c.IE;
        r.Estado = c.UF;
        EXPECT_EQ(FalhaDosDocumentosLidos(r), c.Falha);
    }
}

// The saved pages hold made-up companies whose numbers still carry correct check digits. Whoever
// edits a fixture or adds one must keep that true, or the page would read well and then be
// refused.
TEST(LeitorCadastro, CadaPaginaSalvaTemDocumentosValidos) {
    // Written out by hand and not taken from RegrasEstaduais, so a new state must be added here as
    // well. The centralized page is not among them.
    for (const char* uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                           "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"}) {
        SCOPED_TRACE(uf);
        const auto r = LerEstado(LinhasDaPaginaSalva(uf), uf);
        EXPECT_EQ(FalhaDosDocumentosLidos(r), "") << r.CNPJLido << " " << r.IE;
    }
}

// CR LF, LF alone and CR alone each end one line, and CR LF counts once. Empty lines in the middle
// are kept, since rules find a value by counting lines below its label and dropping one would
// shift it. A line end at the very end adds no empty line, and an empty text gives no lines at
// all, not one empty line.
TEST(LeitorCadastro, LinhasDaPagina) {
    EXPECT_EQ(LinhasDaPagina("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(LinhasDaPagina("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(LinhasDaPagina(""), std::vector<std::string>{});
}

}  // namespace
