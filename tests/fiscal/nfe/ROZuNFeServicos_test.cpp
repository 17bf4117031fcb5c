// The built-in NF-e and NFC-e services table: written by scripts/gen-services-ini from the public facts, carried
// by the program, and found by the component's lookups.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NotaFiscalFixture.h"
#include "Programa.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuRecursos.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_nfe_servicos_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

// The services folder read here lies under the same shared folder that the generator test passes
// to the script, so expected addresses and generated tables come from one source.
std::string Fatos(const std::string& Arquivo) { return LerArquivoTexto(PastaCompartilhada() + "/services/" + Arquivo); }

// The text of the element Servico in the Ambiente block ("producao", "homologacao") of the place Sigla.
std::string EnderecoDosFatos(const std::string& Fatos, const std::string& Sigla, const std::string& Ambiente,
                             const std::string& Servico) {
    // The lookup is positional: it finds the place's sigla, then the first block of that Ambiente
    // after it, then the element inside. A sigla that is not found gives npos, and the later
    // searches starting from npos find nothing either.
    const size_t uf = Fatos.find("<sigla>" + Sigla + "</sigla>");
    const size_t bloco = Fatos.find("<" + Ambiente + ">", uf);
    const size_t fimBloco = Fatos.find("</" + Ambiente + ">", bloco);
    // The space after the name keeps a longer element name with the same beginning from matching;
    // it also means the element must carry an attribute to be found.
    const size_t elemento = Fatos.find("<" + Servico + " ", bloco);
    // An element that starts after the block's closing tag belongs to another block, so it counts
    // as absent and the result is an empty text.
    if (uf == std::string::npos || elemento == std::string::npos || elemento > fimBloco) return "";
    // The text starts one past the '>' that ends the opening tag, whatever attributes stand before
    // it, and runs to the next '<'.
    const size_t inicio = Fatos.find('>', elemento) + 1;
    return Fatos.substr(inicio, Fatos.find('<', inicio) - inicio);
}

// Each call parses the embedded resource again, so a test works on its own copy of the table.
TMemIniFile TabelaEmbutida() {
    TMemIniFile tabela;
    tabela.SetText(LerRecurso("ROZuNFeServicos"));
    return tabela;
}

}  // namespace

// Section names join the document, the place and P or H for the environment; service keys join the
// service and its version, as in NFe_SP_P with NfeStatusServico_4.00.
TEST(ROZuNFeServicos, BuiltInTableFollowsTheFacts) {
    const TMemIniFile tabela = TabelaEmbutida();
    const std::string nfe = Fatos("ws-nfe-4.00-model55.xml");
    const std::string nfce = Fatos("ws-nfe-4.00-model65.xml");

    EXPECT_EQ(tabela.ReadString("NFe_SP_P", "NfeStatusServico_4.00", ""),
              EnderecoDosFatos(nfe, "SP", "producao", "NfeStatusServico"));
    // A key missing from the table and an element missing from the facts would both read as empty
    // and compare equal above; this line rules that out.
    EXPECT_NE(tabela.ReadString("NFe_SP_P", "NfeStatusServico_4.00", ""), "");
    // Usar names another section to continue in. AC in homologation leads to NFe_SVRS_H, while MA
    // in production leads to NFe_SVAN_P.
    EXPECT_EQ(tabela.ReadString("NFe_AC_H", "Usar", ""), "NFe_SVRS_H");
    EXPECT_EQ(tabela.ReadString("NFe_MA_P", "Usar", ""), "NFe_SVAN_P");
    EXPECT_EQ(tabela.ReadString("NFe_AN_P", "NFeDistribuicaoDFe_1.01", ""),
              EnderecoDosFatos(nfe, "AN", "producao", "NfeDistribuicaoDFe"));
    EXPECT_EQ(tabela.ReadString("NFCe_SP_P", "NfeStatusServico_4.00", ""),
              EnderecoDosFatos(nfce, "SP", "producao", "NfeStatusServico"));
    // São Paulo has different addresses for the two models, so this fails if the NFC-e sections
    // are filled from the NF-e facts.
    EXPECT_NE(tabela.ReadString("NFCe_SP_P", "NfeStatusServico_4.00", ""),
              tabela.ReadString("NFe_SP_P", "NfeStatusServico_4.00", ""));

    // The whole key list is compared, order included: a redirected state keeps only Usar and its
    // two consultation addresses, with no service address of its own.
    EXPECT_EQ(tabela.ReadSection("NFCe_AC_H"), (std::vector<std::string>{"Usar", "URL-QRCode", "URL-ConsultaNFCe"}));
    EXPECT_EQ(tabela.ReadString("NFCe_AC_H", "Usar", ""), "NFCe_SVRS_H");
    EXPECT_EQ(tabela.ReadString("NFCe_AC_H", "URL-QRCode", ""),
              EnderecoDosFatos(nfce, "AC", "homologacao", "NfeConsultaQR"));
    EXPECT_EQ(tabela.ReadString("NFCe_AC_H", "URL-ConsultaNFCe", ""), "www.sefaznet.ac.gov.br/nfce/consulta");
    EXPECT_EQ(tabela.ReadSection("NFCe_AN_H"), std::vector<std::string>{"Usar"});
    // This redirection crosses models: the NFC-e section of AN continues in an NF-e section.
    EXPECT_EQ(tabela.ReadString("NFCe_AN_H", "Usar", ""), "NFe_AN_H");

    // The security-code service only where the facts give one; no EPEC of the facts.
    EXPECT_NE(tabela.ReadString("NFCe_AM_H", "CscNFCe_1.00", ""), "");
    for (const char* secao : {"NFCe_SP_H", "NFCe_MG_H", "NFCe_SVRS_H"}) {
        SCOPED_TRACE(secao);
        for (const std::string& chave : tabela.ReadSection(secao)) {
            // rfind with position 0 tests only the start of the key, so npos means the key does
            // not begin with CscNFCe; the EPEC test below looks anywhere in the key.
            EXPECT_EQ(chave.rfind("CscNFCe", 0), std::string::npos);
            EXPECT_EQ(chave.find("EPEC"), std::string::npos);
        }
    }
}

TEST(ROZuNFeServicos, ComponentFindsTheNFCeStatusOfAStateServedBySVRS) {
    ComponenteNFeTeste teste(moNFCe);
    // With an empty path for the services file the lookups answer from the built-in table, which
    // the expected values below are read from.
    teste.Config().Arquivos().SetIniServicos("");
    teste.Config().WebServices().SetUF("AC");
    double versao = 0;
    std::string url, servico, acao;
    teste.Componente.LerServicoDeParams(LayNfeStatusServico, versao, url, servico, acao);
    // The lookup for AC has to follow Usar to the SVRS section. The default "x" makes a key
    // missing from the table fail here, where an empty default could equal an empty url.
    EXPECT_EQ(url, TabelaEmbutida().ReadString("NFCe_SVRS_H", "NfeStatusServico_4.00", "x"));
    // versao goes in as 0 and comes back as the version of the service found.
    EXPECT_DOUBLE_EQ(versao, 4.0);
    // The state's own keys answer before its redirection.
    EXPECT_EQ(teste.Componente.LerURLDeParams("NFCe", "AC", taHomologacao, "URL-QRCode", 0),
              TabelaEmbutida().ReadString("NFCe_AC_H", "URL-QRCode", "x"));
}

// The script runs from a copy inside a temporary tree laid out like the sources. It is told only
// where the facts are, and its tables are read back from that tree, so the source tables serve
// purely as the expected text.
TEST(ROZuNFeServicos, GeneratorReproducesTheTablesAndRunsTheSameTwice) {
    namespace fs = std::filesystem;
    const fs::path raiz = PastaTemporariaTeste();
    // copy_file fails when its target exists, so what an earlier run left has to go first.
    fs::remove_all(raiz);
    fs::create_directories(raiz / "scripts");
    fs::create_directories(raiz / "fiscal/dfe/recursos");
    fs::copy_file(PastaFontes() + "/scripts/gen-services-ini", raiz / "scripts/gen-services-ini");
    const std::vector<std::string> tabelas = {"ROZuCTeServicos.ini", "ROZuMDFeServicos.ini", "ROZuNFeServicos.ini"};
    // The second run meets the files written by the first and must still give the same text, which
    // would fail if it appended to them or depended on their absence.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ExecutarPrograma({InterpretePython(), (raiz / "scripts/gen-services-ini").string(), PastaCompartilhada()});
        for (const std::string& tabela : tabelas) {
            SCOPED_TRACE(tabela);
            EXPECT_EQ(LerArquivoTexto((raiz / "fiscal/dfe/recursos" / tabela).string()),
                      LerArquivoTexto(PastaFontes() + "/fiscal/dfe/recursos/" + tabela));
        }
    }
}

}  // namespace rozu_nfe_servicos_test
