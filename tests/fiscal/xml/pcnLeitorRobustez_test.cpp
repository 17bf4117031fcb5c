// Truncated and damaged documents: the reader must read what it can and fail only with its defined errors.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "TestPaths.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/Excecoes.h"

namespace pcn_leitor_robustez_test {

namespace {

// Walks the document as a CT-e reader does, reading every kind of field.
void LerComoCTe(const std::string& texto) {
    TLeitor l;
    l.Arquivo = texto;
    // Only EConvertError is swallowed; an exception of another type leaves LerComoCTe and fails
    // the calling test. Widening this catch would hide undefined failures from the tests below.
    auto ler = [&](TpcnTipoCampo tipo, const char* tag, const char* parada = "") {
        try {
            l.rCampo(tipo, tag, parada);
        } catch (const EConvertError&) {
            // unreadable dates are the defined failure
        }
    };
    l.rExtrai(1, "infCte");
    l.rAtributo("Id", "infCte");
    l.rAtributo("versao");
    if (!l.rExtrai(2, "ide").empty()) {
        for (const char* tag : {"cUF", "cCT", "natOp", "mod", "serie", "nCT", "xMunEnv"}) ler(tcStr, tag);
        ler(tcInt, "cUF");
        ler(tcInt64, "nCT");
        ler(tcDatHor, "dhEmi");
        ler(tcEsp, "CFOP");
    }
    // From here on the result of each cut is ignored: a group lost to damage leaves Grupo empty,
    // the reads that follow find nothing in it, and the walk goes on to the next group.
    l.rExtrai(2, "compl");
    ler(tcStr, "xObs");
    l.rExtrai(3, "ObsCont");
    l.rAtributo("xCampo");
    ler(tcStr, "xTexto");
    l.rExtrai(2, "emit");
    l.rCampoCNPJCPF();
    l.rExtrai(3, "enderEmit");
    ler(tcInt, "cMun");
    l.rExtrai(2, "rem");
    l.rCampoCNPJCPF();
    l.rExtrai(2, "vPrest");
    ler(tcDe2, "vTPrest");
    for (int i = 1; i <= 3; ++i) {
        l.rExtrai(3, "Comp", "", i);
        ler(tcDe2, "vComp");
    }
    l.rExtrai(2, "imp");
    ler(tcDe2, "vBC", "ICMS00");
    l.rExtrai(3, "ICMS00");
    ler(tcDe2, "pICMS");
    l.rExtrai(2, "infCTeNorm");
    for (int i = 1; i <= 3; ++i) {
        l.rExtrai(3, "infNFe", "", i);
        ler(tcDat, "dPrev");
        ler(tcStr, "chave");
    }
    l.FloatIsIntString = true;
    ler(tcDe4, "qCarga");
    l.rExtrai(1, "protCTe");
    l.rExtrai(2, "infProt");
    ler(tcDatHor, "dhRecbto");
    ler(tcInt, "cStat");
    ler(tcStr, "xMotivo");
    l.rAtributo("Id", "infProt");
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string rather
// than an error, which the size check in WholeFixtureReads catches.
std::string Fixture() {
    std::ifstream f(ArquivoDadosTeste("xml/cteProc.xml"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(TLeitorRobustez, WholeFixtureReads) {
    const std::string xml = Fixture();
    ASSERT_GT(xml.size(), 3000u);
    TLeitor l;
    l.Arquivo = xml;
    l.rExtrai(1, "protCTe");
    EXPECT_EQ(l.rCampo(tcInt, "cStat").ToInt64(), 100);
    l.rExtrai(1, "ide");
    EXPECT_EQ(l.rCampo(tcStr, "natOp").ToString(), "PRESTACAO DE SERVICO DE TRANSPORTE & ARMAZENAGEM");
    l.rExtrai(1, "compl");
    EXPECT_EQ(l.rCampo(tcStr, "xObs").ToString(), "Entrega & coleta <urgente>");
    EXPECT_EQ(l.rCampo(tcStr, "xTexto").ToString(), "Ação A0");
    EXPECT_NO_THROW(LerComoCTe(xml));
}

// There is nothing to compare: a cut passes when no exception leaves LerComoCTe. The step is 7
// only while at least 200 bytes remain, so n cannot jump past the end and the last round reads the
// whole document.
TEST(TLeitorRobustez, EveryTruncationReadsWithoutFault) {
    const std::string xml = Fixture();
    // Every cut near the ends and a spread of cuts through the middle.
    for (size_t n = 0; n <= xml.size(); n += (n < 200 || xml.size() - n < 200) ? 1 : 7) LerComoCTe(xml.substr(0, n));
}

TEST(TLeitorRobustez, RandomByteFlipsReadWithoutFault) {
    const std::string xml = Fixture();
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 gerador(20230309);
    std::uniform_int_distribution<size_t> posicao(0, xml.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    const char especiais[] = {'<', '>', '/', '"', '\'', '&', ';', ' ', ':', '-', '\0', '\xC3'};
    std::uniform_int_distribution<size_t> especial(0, sizeof especiais - 1);
    for (int rodada = 0; rodada < 600; ++rodada) {
        std::string danificado = xml;
        // Rounds make 1 to 8 replacements: round 7 makes 8, round 8 starts again at 1. Odd rounds
        // write arbitrary bytes, even rounds pick from especiais, where markup characters break
        // the structure more often.
        int trocas = 1 + rodada % 8;
        for (int i = 0; i < trocas; ++i)
            danificado[posicao(gerador)] = rodada % 2 ? static_cast<char>(byte(gerador)) : especiais[especial(gerador)];
        // The new length is at most size - 1, so every third round also loses its tail, on top of
        // the replaced bytes.
        if (rodada % 3 == 0) danificado.resize(posicao(gerador));
        LerComoCTe(danificado);
    }
}

}  // namespace pcn_leitor_robustez_test
