#include "app/base/LimpezaArquivos.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"

namespace {

// Upper case and lower case swapped, so that every name differs in case from its pattern.
std::string TrocarCaixa(std::string Texto) {
    for (char& c : Texto) c = std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c);
    return Texto;
}

std::set<std::string> NomesNaPasta(const std::string& Pasta) {
    std::set<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(Pasta)) nomes.insert(e.path().filename().string());
    return nomes;
}

}  // namespace

// The variants are the same 22 patterns but for the 19th, the distribution replies of the CT-e or the NF-e.
TEST(LimpezaArquivos, PadroesDasVariantes) {
    const std::vector<std::string> visivel = PadroesLimpeza(TLimpezaArquivos::Visivel);
    const std::vector<std::string> oculta = PadroesLimpeza(TLimpezaArquivos::Oculta);
    ASSERT_EQ(visivel.size(), 22u);
    ASSERT_EQ(oculta.size(), 22u);
    EXPECT_EQ(visivel.front(), "*-cad.xml");
    EXPECT_EQ(visivel[12], "*env-lot.xml");
    EXPECT_EQ(visivel.back(), "*-env-lot-soap.xml");
    for (size_t i = 0; i < visivel.size(); ++i) {
        SCOPED_TRACE(i + 1);
        if (i == 18) {
            EXPECT_EQ(visivel[i], "*-cteDFe.xml");
            EXPECT_EQ(oculta[i], "*-NFeDFe.xml");
        } else {
            EXPECT_EQ(visivel[i], oculta[i]);
        }
    }
}

// A folder with one file per pattern, each named in the other letter case, a hidden one and the documents: each
// variant deletes its patterns' files and keeps the documents and the other variant's distribution reply.
TEST(LimpezaArquivos, ApagaOsPedidosERespostasEMantemOsDocumentos) {
    const std::string documentos[] = {"x-cte.xml", "x-procEventoCTe.xml", "x-procInutCTe.xml",
                                      "31300912345678000195570010000000011000000019-cte.xml"};
    struct Caso {
        TLimpezaArquivos Variante;
        const char* Mantido;  // the other variant's distribution reply
    };
    const Caso casos[] = {{TLimpezaArquivos::Visivel, "n18-nfEdfE.XML"}, {TLimpezaArquivos::Oculta, "n18-CTEdfE.XML"}};
    std::vector<std::string> padroes = PadroesLimpeza(TLimpezaArquivos::Visivel);
    padroes.push_back("*-NFeDFe.xml");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Mantido);
        const std::string pasta = PastaTemporariaTeste() + "/CTE/";
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta);
        for (size_t i = 0; i < padroes.size(); ++i)
            GravarArquivoTexto(
                pasta + "n" + std::to_string(i == padroes.size() - 1 ? 18 : i) + TrocarCaixa(padroes[i].substr(1)),
                "<x/>");
        GravarArquivoTexto(pasta + ".oculto-sit.xml", "<x/>");
        for (const std::string& d : documentos) GravarArquivoTexto(pasta + d, "<CTe>Ação</CTe>");
        std::filesystem::create_directory(pasta + "pasta-rec.xml");  // a folder is no file to delete

        const std::vector<std::string> apagados = LimparArquivos(pasta, c.Variante);

        std::set<std::string> restantes(std::begin(documentos), std::end(documentos));
        restantes.insert(c.Mantido);
        restantes.insert("pasta-rec.xml");
        EXPECT_EQ(NomesNaPasta(pasta), restantes);
        EXPECT_EQ(apagados.size(), padroes.size());  // 22 pattern files and the hidden one
        EXPECT_NE(std::find(apagados.begin(), apagados.end(), ".oculto-sit.xml"), apagados.end());
        EXPECT_EQ(apagados.front(), "n0-CAD.XML");
    }
}

// A folder that does not exist deletes nothing and raises nothing.
TEST(LimpezaArquivos, PastaAusente) {
    EXPECT_TRUE(LimparArquivos(PastaTemporariaTeste() + "/nenhuma", TLimpezaArquivos::Visivel).empty());
    EXPECT_TRUE(LimparArquivos("", TLimpezaArquivos::Oculta).empty());
}
