/*
 * Checks the folders derived from a company's name and the names refused for that use.
 * TEstacaoTeste comes first in each test: its Instalacao() and Programa() give the roots on which
 * the expected paths are built. PastasEmpresa, PastaDocsEmpresa and ValidarNomeEmpresa signal a
 * refused name with the same exception, ENomeEmpresaInvalido. The refusal tests compare its whole
 * message, so rewording it in the program means rewording it here too.
 */
#include "app/base/PastasEmpresa.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/JanelasTeste.h"

namespace {

TEST(PastasEmpresa, PastasDeUmaEmpresa) {
    TEstacaoTeste estacao;
    const std::string base = estacao.Instalacao() + "/Ação Transportes Ltda";
    const TPastasEmpresa p = PastasEmpresa("Ação Transportes Ltda");
    // The first item of each pair only labels a failure. The closing slash is part of the expected
    // value: Empresa and DACTE carry one, the other folders do not. The three Schemas folders hang
    // from the installation folder, so they stay the same whatever the company.
    const std::pair<const char*, std::string> casos[] = {
        {"Empresa", base + "/"},
        {"CTe", base + "/CTE"},
        {"Eventos", base + "/CTE/EVENTOS"},
        {"Inu", base + "/CTE/INU"},
        {"Cancelamento", base + "/CTE/CANCELAMENTO"},
        {"ComprovanteEntrega", base + "/CTE/COMPROVANTEENTREGA"},
        {"XmlNFe", base + "/CTE/XMLNFE"},
        {"CCeCTe", base + "/CTE/CCE"},
        {"CCe", base + "/CCE"},
        {"DACTE", base + "/CTE/"},
        {"MDFe", base + "/MDFE"},
        {"Schemas", estacao.Instalacao() + "/Schemas"},
        {"SchemasMDFe", estacao.Instalacao() + "/Schemas/MDFe"},
        {"SchemasNFe", estacao.Instalacao() + "/Schemas/NFe"},
    };
    // Matched with casos by position, so a new folder must take the same place in both lists. The
    // loop runs to the size of casos, and this array must be no shorter.
    const std::string obtidos[] = {p.Empresa,     p.CTe,       p.Eventos, p.Inu,   p.Cancelamento, p.ComprovanteEntrega,
                                   p.XmlNFe,      p.CCeCTe,    p.CCe,     p.DACTE, p.MDFe,         p.Schemas,
                                   p.SchemasMDFe, p.SchemasNFe};
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].first);
        EXPECT_EQ(obtidos[i], casos[i].second);
    }
}

// The downloaded NF-e go under the program's DOCS, which is the NF-e component's "Docs" when that one exists.
TEST(PastasEmpresa, PastaDocsDaEmpresa) {
    TEstacaoTeste estacao;
    EXPECT_EQ(PastaDocsEmpresa("Ação Ltda"), estacao.Programa() + "/DOCS/Ação Ltda/");
    // Creating the folder between two calls with the same name shows that the choice is made again
    // at each call: first "/DOCS/", then "/Docs/".
    std::filesystem::create_directories(estacao.Programa() + "/Docs");
    EXPECT_EQ(PastaDocsEmpresa("Ação Ltda"), estacao.Programa() + "/Docs/Ação Ltda/");
    EXPECT_THROW(PastaDocsEmpresa("../fora"), ENomeEmpresaInvalido);
}

// Names that would not stay one folder below the installation folder.
TEST(PastasEmpresa, NomesRecusados) {
    TEstacaoTeste estacao;
    // Where a name breaks several rules, the expected reason fixes which one is reported: "../x"
    // gives the slash, not the "..", and ".." gives the double dot, not the leading one. Reserved
    // names are refused in any mix of capitals, as "SCHEMAS" and "mariadb" show, and so is "dados"
    // followed by digits alone.
    const std::pair<std::string, const char*> casos[] = {
        {"../x", "contém \"/\" ou \"\\\""},
        {"a/b", "contém \"/\" ou \"\\\""},
        {"a\\b", "contém \"/\" ou \"\\\""},
        {"..", "contém \"..\""},
        {"x..y", "contém \"..\""},
        {".oculta", "começa com ponto"},
        {"", "o nome está vazio"},
        {std::string("a\nb"), "contém caractere de controle"},
        {std::string("a\x7f"), "contém caractere de controle"},
        {"SCHEMAS", "é o nome de uma pasta ou arquivo da instalação"},
        {"mariadb", "é o nome de uma pasta ou arquivo da instalação"},
        {"Certificados", "é o nome de uma pasta ou arquivo da instalação"},
        {"configcte.ini", "é o nome de uma pasta ou arquivo da instalação"},
        {"DOCS", "é o nome de uma pasta ou arquivo da instalação"},
        {"integrador", "é o nome de uma pasta ou arquivo da instalação"},
        {"dados0", "é o nome de uma pasta ou arquivo da instalação"},
        {"Dados12", "é o nome de uma pasta ou arquivo da instalação"},
        {"mysql", "é o nome de um banco de dados do próprio servidor ou do programa"},
        {"Performance_Schema", "é o nome de um banco de dados do próprio servidor ou do programa"},
        {"talviemp", "é o nome de um banco de dados do próprio servidor ou do programa"},
    };
    for (const auto& [nome, motivo] : casos) {
        SCOPED_TRACE(nome);
        try {
            PastasEmpresa(nome);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining names are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ENomeEmpresaInvalido& e) {
            EXPECT_EQ(std::string(e.what()), "O nome da empresa \"" + nome + "\" não pode ser usado como pasta: " +
                                                 motivo + ". Corrija o nome no cadastro de empresas.");
        }
    }
    // A name too long or no UTF-8 is shown cut or read as the 8-bit code page.
    const struct {
        // The message shows mostrado instead of the raw name. Sixty "A" and a "Ç" make 61
        // characters, one too many, so 60 are shown, followed by "...". In the last case the byte
        // E3 followed by "o" is not valid UTF-8, and read as an 8-bit character it is "ã".
        std::string nome, mostrado;
        const char* motivo;
    } ilegiveis[] = {
        {std::string(60, 'A') + "Ç", std::string(60, 'A') + "...", "tem mais de 60 caracteres"},
        {std::string(5000, 'A'), std::string(60, 'A') + "...", "tem mais de 60 caracteres"},
        {"Transportes S\xE3o Jo\xE3o", "Transportes São João", "contém caracteres inválidos"},
    };
    for (const auto& c : ilegiveis) {
        SCOPED_TRACE(c.mostrado);
        try {
            ValidarNomeEmpresa(c.nome);
            ADD_FAILURE() << "accepted";
        } catch (const ENomeEmpresaInvalido& e) {
            EXPECT_EQ(std::string(e.what()), "O nome da empresa \"" + c.mostrado +
                                                 "\" não pode ser usado como pasta: " + c.motivo +
                                                 ". Corrija o nome no cadastro de empresas.");
        }
    }
}

// Near misses of the refused names: a single dot inside or near the end, "dados" with no digits,
// "dados1a" with a letter after the digit, "Schemas2" and "mysql2" with something after the
// reserved word.
TEST(PastasEmpresa, NomesAceitos) {
    TEstacaoTeste estacao;
    // 50 characters but 51 bytes, since "Ç" takes two in UTF-8. It must be a named variable: the
    // list below holds plain pointers, and this text has to outlive the loop.
    const std::string cinquenta = std::string(49, 'A') + "Ç";
    for (const std::string nome : {"EMPRESA", "Transportes São João S.A", "t_1", "a.b", "Empresa - Filial 2",
                                   "Schemas2", "dados", "dados1a", "mysql2", cinquenta.c_str()}) {
        SCOPED_TRACE(nome);
        EXPECT_NO_THROW(ValidarNomeEmpresa(nome));
    }
}

}  // namespace
