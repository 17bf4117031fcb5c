#include "app/base/ArquivosCTeEmitido.h"

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

const std::string Chave = "31301012345678000195570010000000081000000084";

// Every file of the folder with its content.
std::map<std::string, std::string> Conteudo(const std::string& Pasta) {
    std::map<std::string, std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(Pasta))
        r[e.path().filename().string()] = LerArquivoBytes(e.path().string());
    return r;
}

}  // namespace

// The PDF just written takes the number's name unless a file of that name, in any letter case, is there
// already; a number that is no plain file name (blanks inside count as plain) renames nothing. The name the PDF ends
// with is returned.
TEST(ArquivosCTeEmitido, PDFPeloNumero) {
    using TPasta = std::map<std::string, std::string>;
    struct Caso {
        const char* Nome;
        TPasta Antes;
        std::string Numero;
        TPasta Depois;
        std::string Final;
    };
    const std::string pdf = Chave + "-cte.pdf";
    const Caso casos[] = {
        {"renomeado", {{pdf, "novo"}}, "8", {{"8.PDF", "novo"}}, "8.PDF"},
        {"numero ja existe", {{pdf, "novo"}, {"8.PDF", "velho"}}, "8", {{pdf, "novo"}, {"8.PDF", "velho"}}, pdf},
        {"em outra caixa", {{pdf, "novo"}, {"8.pdf", "velho"}}, "8", {{pdf, "novo"}, {"8.pdf", "velho"}}, pdf},
        {"sem pdf", {{"outro.pdf", "x"}}, "8", {{"outro.pdf", "x"}}, pdf},
        {"numero que sai da pasta", {{pdf, "novo"}}, "../8", {{pdf, "novo"}}, pdf},
        {"sem numero", {{pdf, "novo"}}, "", {{pdf, "novo"}}, pdf},
        {"manifesto reimpresso", {{pdf, "novo"}}, "MDFE 12", {{"MDFE 12.PDF", "novo"}}, "MDFE 12.PDF"},
        {"branco na ponta", {{pdf, "novo"}}, " 12", {{pdf, "novo"}}, pdf},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::string pasta = PastaTemporariaTeste() + "/CTE/";
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta);
        for (const auto& [nome, texto] : c.Antes) GravarArquivoTexto(pasta + nome, texto);
        EXPECT_EQ(NomearPDFPeloNumero(pasta + pdf, pasta, c.Numero), pasta + c.Final);
        EXPECT_EQ(Conteudo(pasta), c.Depois);
    }
}

// The copy goes into the transfer folder under the same name and never replaces a file there, for the CT-e's XML
// and the MDF-e's alike.
TEST(ArquivosCTeEmitido, CopiaParaAverbacao) {
    for (const std::string sufixo : {"-cte.xml", "-mdfe.xml"}) {
        SCOPED_TRACE(sufixo);
        const std::string base = PastaTemporariaTeste() + sufixo;
        const std::string pasta = base + "/DOCS/", destino = base + "/Transferência/";
        std::filesystem::create_directories(destino);
        GravarArquivoTexto(pasta + Chave + sufixo, "<proc>Ação</proc>");
        GravarArquivoTexto(pasta + Chave + (sufixo == "-cte.xml" ? "-mdfe.xml" : "-cte.xml"), "outro");

        CopiarXMLParaAverbacao(pasta, Chave, destino, sufixo);
        EXPECT_EQ(Conteudo(destino), (std::map<std::string, std::string>{{Chave + sufixo, "<proc>Ação</proc>"}}));

        GravarArquivoTexto(pasta + Chave + sufixo, "<proc>novo</proc>");
        CopiarXMLParaAverbacao(pasta, Chave, destino, sufixo);
        EXPECT_EQ(LerArquivoBytes(destino + Chave + sufixo), "<proc>Ação</proc>");

        // No XML: nothing copied, nothing raised.
        CopiarXMLParaAverbacao(pasta, "31301012345678000195570010000000091000000090", destino, sufixo);
        EXPECT_EQ(Conteudo(destino).size(), 1u);
    }
}

// Names that cannot be built raise before anything is copied.
TEST(ArquivosCTeEmitido, CopiaSemNomeValido) {
    const std::string base = PastaTemporariaTeste();
    const std::pair<std::string, std::string> casos[] = {{"", base}, {"../../x", base}, {Chave, "  "}};
    for (const auto& [chave, destino] : casos) {
        SCOPED_TRACE(chave + "|" + destino);
        EXPECT_THROW(CopiarXMLParaAverbacao(base, chave, destino, "-cte.xml"), EROZuException);
    }
}
