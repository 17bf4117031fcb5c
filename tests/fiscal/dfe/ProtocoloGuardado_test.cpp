/*
 * Checks what ProtocoloGuardado reads back from a processed document kept on disk. Processado
 * builds small files with the root, key tag and protocol of each document kind; the test writes
 * them to a temporary folder and asks for the protocol of one fixed key.
 */
#include "fiscal/dfe/ProtocoloGuardado.h"

#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"

namespace {

constexpr const char* Chave = "31260312345678000195570010000000011000000019";

// The document part carries the fixed Chave, while the protocol carries ChaveProt, so the two can
// disagree as in the "another key" case. An empty Prot leaves out the whole prot group, which
// gives a document that is signed but has no authorization.
std::string Processado(const std::string& Raiz, const std::string& TagChave, const std::string& ChaveProt,
                       const std::string& Prot) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + Raiz + " versao=\"3.00\"><CTe><infCte Id=\"CTe" +
           std::string(Chave) + "\"/></CTe>" +
           (Prot.empty() ? ""
                         : "<prot><infProt Id=\"ID1\"><" + TagChave + ">" + ChaveProt + "</" + TagChave + ">" + Prot +
                               "</infProt></prot>") +
           "</" + Raiz + ">";
}

// The authorization a processed file keeps, for the key asked: the CT-e's, the MDF-e's and the NF-e's key tags;
// nothing for a file that holds only the signed document, a protocol without a number, another key's protocol,
// or no file.
TEST(ProtocoloGuardado, LidoDoArquivoProcessadoDaChave) {
    // Status 301 is still expected back with its number: a denial counts as a kept protocol.
    // Status 204 without nProt gives nothing.
    const struct {
        const char* Caso;
        std::string Texto;  // empty: no file
        int cStat;          // 0: nothing read
        const char* Protocolo;
    } casos[] = {
        {"CT-e",
         Processado("cteProc", "chCTe", Chave,
                    "<nProt>135000000000002</nProt><cStat>100</cStat><xMotivo>Autorizado o uso do "
                    "CT-e</xMotivo>"),
         100, "135000000000002"},
        {"MDF-e", Processado("mdfeProc", "chMDFe", Chave, "<nProt>950000000000007</nProt><cStat>100</cStat>"), 100,
         "950000000000007"},
        {"NF-e denied", Processado("nfeProc", "chNFe", Chave, "<nProt>131000000000001</nProt><cStat>301</cStat>"), 301,
         "131000000000001"},
        {"signed only", Processado("CTe", "chCTe", Chave, ""), 0, ""},
        {"no number", Processado("cteProc", "chCTe", Chave, "<cStat>204</cStat>"), 0, ""},
        {"another key",
         Processado("cteProc", "chCTe", "31260312345678000195570010000000021000000024",
                    "<nProt>135000000000002</nProt><cStat>100</cStat>"),
         0, ""},
        {"no file", "", 0, ""},
    };
    const std::string pasta = PastaTemporariaTeste();
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // The number gives every case its own file, so the "no file" case cannot find one left by
        // an earlier row.
        const std::string arquivo = pasta + "/" + std::to_string(++n) + "-cte.xml";
        if (!c.Texto.empty()) GravarArquivoTexto(arquivo, c.Texto);
        const auto lido = ProtocoloGuardado(arquivo, Chave);
        // A cStat of 0 in the table means that no result at all is expected, not a result with
        // status 0. The assertion also guards the reads of lido below.
        ASSERT_EQ(lido.has_value(), c.cStat != 0);
        if (!lido) continue;
        EXPECT_EQ(lido->cStat, c.cStat);
        EXPECT_EQ(lido->Protocolo, c.Protocolo);
    }
}

}  // namespace
