/*
 * Checks how a child program is found and run. LocalizarFerramenta turns a name into a full path,
 * and ExecutarProcesso or ExecutarProcessoReal runs that path with a list of arguments, giving
 * back the exit code and the output. PATH and the working folder belong to the whole test process,
 * so the lookup test puts both back.
 */
#include "app/base/ProcessoFilho.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

// PATH replaced while it lives.
class CaminhoTrocado {
public:
    explicit CaminhoTrocado(const std::string& Novo) {
        // Copied before setenv, which may change the text that getenv points to.
        if (const char* v = std::getenv("PATH")) anterior_ = v;
        setenv("PATH", Novo.c_str(), 1);
    }
    ~CaminhoTrocado() {
        if (anterior_)
            setenv("PATH", anterior_->c_str(), 1);
        else
            unsetenv("PATH");
    }

private:
    // Empty when PATH was not set at all, which is not the same as set to "".
    std::optional<std::string> anterior_;
};

// The arguments reach the program as they are: no shell splits, expands or chains them.
TEST(ProcessoFilho, ArgumentosChegamComoEstao) {
    // printf repeats its format for each argument, so every one ends in a bar; the last, empty one
    // adds only the bar, hence "*||".
    const TResultadoProcesso r =
        ExecutarProcessoReal(LocalizarFerramenta("printf"), {"%s|", "a b", "$(id)", ";false", "Ação", "*", ""});
    EXPECT_EQ(r.Codigo, 0);
    EXPECT_EQ(r.Saida, "a b|$(id)|;false|Ação|*||");

    // A failing exit code is a result to read in Codigo; the exception is for a program that
    // cannot be started.
    const TResultadoProcesso falso = ExecutarProcesso(LocalizarFerramenta("false"), {});
    EXPECT_EQ(falso.Codigo, 1);
    EXPECT_THROW(ExecutarProcesso(PastaTemporariaTeste() + "/nao-existe", {}), EROZuException);
}

// The tool is looked up in the absolute folders of PATH only; the working folder never supplies one.
TEST(ProcessoFilho, LocalizarFerramentaIgnoraPastasRelativas) {
    const std::string pasta = PastaTemporariaTeste();
    // The same tool lies in both folders, so the path returned tells which one was searched.
    for (const char* sub : {"/rel", "/abs"}) {
        GravarArquivoAtomico(pasta + sub + "/ferramenta-teste", "#!/bin/sh\n");
        chmod((pasta + sub + "/ferramenta-teste").c_str(), 0755);
    }
    std::filesystem::create_directories(pasta + "/abs/pasta-teste");
    const auto anterior = std::filesystem::current_path();
    // From here "." and an empty PATH entry both mean "/rel", where the tool does exist, so not
    // finding it proves they were skipped.
    std::filesystem::current_path(pasta + "/rel");
    struct Caso {
        std::string path;
        std::string esperado;  // empty: not found
    } casos[] = {
        {".:" + pasta + "/abs", pasta + "/abs/ferramenta-teste"},
        {":rel:" + pasta + "/abs", pasta + "/abs/ferramenta-teste"},
        {".", ""},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.path);
        CaminhoTrocado path(c.path);
        if (c.esperado.empty()) {
            EXPECT_THROW(LocalizarFerramenta("ferramenta-teste"), EROZuException);
        } else {
            EXPECT_EQ(LocalizarFerramenta("ferramenta-teste"), c.esperado);
        }
    }
    {
        // Folders normally carry the execute permission too, so that permission alone would not
        // tell "pasta-teste" from a program.
        CaminhoTrocado path(pasta + "/abs");
        try {
            LocalizarFerramenta("pasta-teste");
            ADD_FAILURE() << "uma pasta não é programa";
        } catch (const EROZuException& e) {
            EXPECT_STREQ(e.what(), "Programa pasta-teste não encontrado");
        }
    }
    std::filesystem::current_path(anterior);
}

}  // namespace
