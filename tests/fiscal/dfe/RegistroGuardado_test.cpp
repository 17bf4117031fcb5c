#include "fiscal/dfe/RegistroGuardado.h"

#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "platform/rtl/Arquivos.h"

namespace registro_guardado_test {

namespace {

// A processed cancellation: the request names the document's protocol, the answer its own.
const std::string EventoRegistrado =
    "<procEventoMDFe versao=\"3.00\"><eventoMDFe><infEvento Id=\"ID110111\"><detEvento><evCancMDFe>"
    "<nProt>931000000000777</nProt></evCancMDFe></detEvento></infEvento></eventoMDFe><retEventoMDFe><infEvento>"
    "<cStat>135</cStat><xMotivo>Evento registrado</xMotivo><nProt>931000000000002</nProt></infEvento>"
    "</retEventoMDFe></procEventoMDFe>";

}  // namespace

// The answer is the last part of a processed file: its status and protocol, not those the request carries; a file
// whose answer is no authorization or registration, or that is missing, keeps nothing.
TEST(RegistroGuardado, ProtocoloDaRespostaGuardada) {
    const std::string pasta = PastaTemporariaTeste() + "/";
    struct Caso {
        const char* Descricao;
        std::string Texto;
        std::string Protocolo;  // empty: nothing kept
    } const casos[] = {
        {"registered event", EventoRegistrado, "931000000000002"},
        {"authorized document",
         "<mdfeProc><MDFe><infMDFe/></MDFe><protMDFe><infProt><nProt>931000000000001</nProt><cStat>100</cStat>"
         "</infProt></protMDFe></mdfeProc>",
         "931000000000001"},
        {"prefixed elements", "<a:retEvento><a:cStat>136</a:cStat><a:nProt> 135000000000003 </a:nProt></a:retEvento>",
         "135000000000003"},
        {"rejected event", "<retEvento><infEvento><cStat>631</cStat><nProt></nProt></infEvento></retEvento>", ""},
        {"request alone", "<MDFe><infMDFe><nProt>931000000000777</nProt></infMDFe></MDFe>", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        GravarArquivoTexto(pasta + "arquivo.xml", c.Texto);
        const auto guardado = RegistroGuardado(pasta + "arquivo.xml");
        EXPECT_EQ(guardado ? guardado->nProt : "", c.Protocolo);
    }
    EXPECT_FALSE(RegistroGuardado(pasta + "nenhum.xml"));
    EXPECT_FALSE(RegistroGuardado(""));
}

// A processed event keeping a protocol is never written over: another protocol goes under a name of its own.
TEST(RegistroGuardado, NomeSemSobreporOProtocoloGuardado) {
    const std::string pasta = PastaTemporariaTeste() + "/";
    const std::string nome = "11011112345-procEventoMDFe.xml";
    EXPECT_EQ(NomeSemSobrepor(pasta, nome, "931000000000002"), nome);
    GravarArquivoTexto(pasta + nome, EventoRegistrado);
    EXPECT_EQ(NomeSemSobrepor(pasta, nome, "931000000000002"), nome);
    EXPECT_EQ(NomeSemSobrepor(pasta, nome, "931000000000009"), "11011112345-931000000000009-procEventoMDFe.xml");
    GravarArquivoTexto(pasta + nome, "<retEvento><cStat>631</cStat></retEvento>");
    EXPECT_EQ(NomeSemSobrepor(pasta, nome, "931000000000009"), nome);
}

}  // namespace registro_guardado_test
