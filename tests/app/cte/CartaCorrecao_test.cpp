/*
 * Tests the rules of the correction letter as plain functions, with no window, database or
 * authority: the sequence read from OP2, the item number, the event to be sent, the name of the
 * PDF copy and the search for the CT-e file by key.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/cte/correcao/CartaCorrecao.h"
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace {

// Characters 7 to 20 are the CNPJ, 12345678000195, which EventoDaCarta expects to find in the
// event.
constexpr const char* ChaveTeste = "35301012345678000195570010000000081000000085";

TEST(RegrasCartaCorrecao, SequenciaDoContador) {
    const std::pair<const char*, int> casos[] = {{"", 1}, {"1", 1}, {"2", 2}, {"11", 11}, {"+3", 3}};
    for (const auto& [op2, sequencia] : casos) {
        SCOPED_TRACE(op2);
        EXPECT_EQ(SequenciaCarta(op2), sequencia);
    }
    // OP2 is read strictly: a leading space, a decimal comma or a trailing letter raises an error
    // instead of falling back to 1.
    for (const char* invalido : {"abc", "2,5", " 2", "2a"}) {
        SCOPED_TRACE(invalido);
        try {
            SequenciaCarta(invalido);
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("N° da carta (OP2): '") + invalido + "' não é um número inteiro válido");
        }
    }
}

// Unlike the sequence, an item that is not wholly a number becomes 1 without an error: "2 moto"
// gives 1, not 2.
TEST(RegrasCartaCorrecao, ItemDoGrupo) {
    const std::pair<const char*, int> casos[] = {{"", 1}, {"abc", 1}, {"2 moto", 1}, {"1,5", 1}, {"2", 2}, {"12", 12}};
    for (const auto& [item, numero] : casos) {
        SCOPED_TRACE(item);
        EXPECT_EQ(ItemCorrecao(item), numero);
    }
}

TEST(RegrasCartaCorrecao, EventoDaCarta) {
    cte::TEventoCTe evento;
    // An event for another key is left in the list first; the count of 1 below shows that
    // PrepararCarta replaces it instead of adding to it.
    evento.Evento.New().InfEvento.chCTe = "outro";
    const TDateTime agora = EncodeDateTime(2030, 10, 1, 14, 5, 9);
    PrepararCarta(evento, std::string("CTe") + ChaveTeste, ChaveTeste, 3, {"moto", "xNome", "José Ação", "abc"}, agora);
    ASSERT_EQ(evento.Evento.Count(), 1);
    const cte::TInfEvento& info = evento.Evento.Items(0).InfEvento;
    EXPECT_EQ(info.chCTe, ChaveTeste);
    EXPECT_EQ(info.CNPJ, "12345678000195");
    EXPECT_EQ(info.dhEvento, agora);
    EXPECT_EQ(info.tpEvento, teCCe);
    EXPECT_EQ(info.nSeqEvento, 3);
    EXPECT_EQ(info.detEvento.xCondUso(), cte::XCONDUSO_CCE);
    ASSERT_EQ(info.detEvento.infCorrecao.Count(), 1);
    const cte::TInfCorrecaoCollectionItem& correcao = info.detEvento.infCorrecao.Items(0);
    EXPECT_EQ(correcao.grupoAlterado, "moto");
    EXPECT_EQ(correcao.campoAlterado, "xNome");
    EXPECT_EQ(correcao.valorAlterado, "José Ação");
    // The item typed was "abc", which falls back to 1.
    EXPECT_EQ(correcao.nroItemAlterado, 1);
}

TEST(RegrasCartaCorrecao, NomeDaCopia) {
    // Outer spaces are dropped; in "../x" the first dot and the slash become underscores, giving
    // "_._x", so the name cannot lead to another folder.
    const std::pair<const char*, const char*> casos[] = {
        {"8", "CCE_CTE 8.PDF"}, {" 123 ", "CCE_CTE 123.PDF"}, {"../x", "CCE_CTE _._x.PDF"}, {"", "CCE_CTE _.PDF"}};
    for (const auto& [numero, nome] : casos) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(NomeCopiaCarta(numero), nome);
    }
}

TEST(RegrasCartaCorrecao, ArquivoDaChaveIgnoraACaixa) {
    const std::string base = PastaTemporariaTeste();
    const std::string pasta = base + "/CTE";
    GravarArquivoAtomico(pasta + "/" + ChaveTeste + "-CTe.XML", "x");
    GravarArquivoAtomico(pasta + "/sub/" + ChaveTeste + "-cte.xml", "x");
    // Sits beside the searched folder, where "../fora" plus "-cte.xml" would lead if the key were
    // simply joined to the path.
    GravarArquivoAtomico(base + "/fora-cte.xml", "x");
    const std::pair<std::string, std::string> casos[] = {
        {ChaveTeste, pasta + "/" + ChaveTeste + "-CTe.XML"},
        {"35301012345678000195570010000000081000000000", ""},
        {"", ""},
        {"../fora", ""},
        {"sub/" + std::string(ChaveTeste), ""},
    };
    for (const auto& [chave, arquivo] : casos) {
        SCOPED_TRACE(chave);
        EXPECT_EQ(ArquivoCTeDaChave(pasta, chave), arquivo);
    }
    // A folder that does not exist gives an empty result, not an exception.
    EXPECT_EQ(ArquivoCTeDaChave(pasta + "/nenhuma", ChaveTeste), "");
}

}  // namespace
