/*
 * Checks writing and reading zip archives against Info-ZIP's command-line tools, so a mistake
 * shared by the library's writer and reader cannot hide itself. Source files are written into the
 * test's folder, packed, and the result compared by entry names and contents. The failure cases
 * look at the exception raised and, for writing, at what is left on disk.
 */
#include "platform/rtl/ArquivoZip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Programa.h"
#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The archives are read back with Info-ZIP's unzip, not with the library that wrote them.
std::string Entradas(const std::string& Zip) { return ExecutarPrograma({"unzip", "-Z1", Zip}); }
std::string Conteudo(const std::string& Zip, const std::string& Entrada) {
    return ExecutarPrograma({"unzip", "-p", Zip, Entrada});
}

class ArquivoZip : public ::testing::Test {
protected:
    std::string Origem(const std::string& Nome, const std::string& Dados) {
        const std::string caminho = pasta_ + "/" + Nome;
        GravarArquivoAtomico(caminho, Dados);
        return caminho;
    }
    // Declared before zip_, whose initialiser uses it: members are initialised in declaration
    // order.
    std::string pasta_ = PastaTemporariaTeste();
    std::string zip_ = pasta_ + "/Empresas.zip";
};

TEST_F(ArquivoZip, CriaEAcrescentaSubstituindoAEntradaDeMesmoNome) {
    const std::string grande(300000, 'x');
    AdicionarAoZip(zip_, {{"talviemp.sql", Origem("a.sql", "INSERT 'Ação';\n")}, {"grande.sql", Origem("g", grande)}});
    EXPECT_EQ(Entradas(zip_), "talviemp.sql\ngrande.sql\n");
    EXPECT_EQ(Conteudo(zip_, "talviemp.sql"), "INSERT 'Ação';\n");
    EXPECT_EQ(Conteudo(zip_, "grande.sql"), grande);

    // The second call adds to the archive the first one made: the repeated name takes the new
    // content and keeps its place in the listing, the new name goes last, and grande.sql stays as
    // it was.
    AdicionarAoZip(zip_, {{"talviemp.sql", Origem("b.sql", "segunda cópia\n")}, {"Ação.sql", Origem("c", "c")}});
    EXPECT_EQ(Entradas(zip_), "talviemp.sql\ngrande.sql\nAção.sql\n");
    EXPECT_EQ(Conteudo(zip_, "talviemp.sql"), "segunda cópia\n");
    EXPECT_EQ(Conteudo(zip_, "grande.sql"), grande);
}

// A failure names the archive and leaves an archive that was there whole, and no file beside it.
TEST_F(ArquivoZip, FalhaNomeiaOArquivoEPreservaOAnterior) {
    AdicionarAoZip(zip_, {{"talviemp.sql", Origem("a.sql", "primeira\n")}});
    const std::string antes = LerArquivoBytes(zip_);
    // Building this array already writes b.sql, texto.zip and c.sql, before any case runs; the
    // file count at the end relies on it.
    struct Caso {
        const char* nome;
        std::string arquivo;
        std::string origem;
    } casos[] = {
        {"origem ausente", zip_, pasta_ + "/nao-existe.sql"},
        {"pasta ausente", pasta_ + "/sem-pasta/Empresas.zip", Origem("b.sql", "b")},
        {"arquivo que não é zip", Origem("texto.zip", "não é zip"), Origem("c.sql", "c")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            AdicionarAoZip(c.arquivo, {{"talviemp.sql", c.origem}});
            ADD_FAILURE() << "sem erro";
        } catch (const EInOutError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + c.arquivo + "\""), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(LerArquivoBytes(zip_), antes);
    size_t arquivos = 0;
    for (const auto& e : std::filesystem::directory_iterator(pasta_)) arquivos += e.is_regular_file();
    EXPECT_EQ(arquivos, 5u);  // the archive, a.sql, b.sql, texto.zip and c.sql
}

// Archives made by Info-ZIP's zip, read back from memory.
TEST_F(ArquivoZip, LePrimeiraEntradaDaMemoriaDentroDoLimite) {
    const std::string grande(3 * 1024 * 1024, '0');
    const std::string zip = pasta_ + "/resposta.zip";
    // zip adds to an archive that already exists, so a leftover one could put another entry first.
    std::filesystem::remove(zip);
    ExecutarPrograma(
        {"zip", "-j", "-q", zip, Origem("primeira.json", "[{\"nome\": \"São João\"}]"), Origem("segunda", "outra")});
    EXPECT_EQ(LerPrimeiraEntradaZip(LerArquivoBytes(zip), 1024), "[{\"nome\": \"São João\"}]");

    const std::string bomba = pasta_ + "/bomba.zip";
    std::filesystem::remove(bomba);
    ExecutarPrograma({"zip", "-j", "-q", bomba, Origem("zeros", grande)});
    const std::string bytes = LerArquivoBytes(bomba);
    EXPECT_LT(bytes.size(), 100000u);
    // The limit applies to the expanded size: under 100000 bytes of archive would grow to 3 MiB,
    // past the 1 MiB allowed. A limit equal to the entry's exact size is still accepted.
    EXPECT_THROW(LerPrimeiraEntradaZip(bytes, 1024 * 1024), ELimiteDescompactacao);
    EXPECT_EQ(LerPrimeiraEntradaZip(bytes, grande.size()), grande);

    // One input starts with a zip entry's signature but is cut short; the other has no signature
    // at all.
    for (const std::string& ruim : {std::string("PK\x03\x04 cortado"), std::string("texto")}) {
        std::string mensagem;
        try {
            LerPrimeiraEntradaZip(ruim, 1024);
        } catch (const EROZuException& e) {
            mensagem = e.what();
        }
        // With no exception the message stays empty and this check fails too, so it also proves
        // that the call threw.
        EXPECT_EQ(mensagem.rfind("Não foi possível ler o arquivo compactado: ", 0), 0u) << mensagem;
    }
}

}  // namespace
