#include <filesystem>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "fiscal/dfe/EventoGuardado.h"
#include "platform/rtl/Arquivos.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Chave = "35240611222333000181570010000000081000000087";

// A processed CT-e event whose sent part carries the CT-e's own protocol (as a cancellation does) and whose answer
// has the status and protocol given.
std::string Processado(const std::string& CStat, const std::string& NProt) {
    const std::string protocolo = NProt.empty() ? "" : "<nProt>" + NProt + "</nProt>";
    return "<procEventoCTe versao=\"4.00\"><eventoCTe><infEvento><detEvento><evCancCTe><nProt>135240000000099</nProt>"
           "</evCancCTe></detEvento></infEvento></eventoCTe><retEventoCTe versao=\"4.00\"><infEvento><cStat>" +
           CStat + "</cStat>" + protocolo + "</infEvento></retEventoCTe></procEventoCTe>";
}

TEST(EventoGuardado, NomeDoEventoProcessado) {
    EXPECT_EQ(NomeEventoProcessado("110111", Chave, 1, "-procEventoCTe.xml"),
              std::string("110111") + Chave + "01-procEventoCTe.xml");
    EXPECT_EQ(NomeEventoProcessado("110110", Chave, 12, "-procEventoCTe.pdf"),
              std::string("110110") + Chave + "12-procEventoCTe.pdf");
}

// Only an answer that registered and linked the event gives its protocol; the protocol in the event sent never does.
TEST(EventoGuardado, ProtocoloDaResposta) {
    const struct {
        const char* CStat;
        const char* NProt;
        const char* Esperado;
    } Casos[] = {
        {"135", "135000000000001", "135000000000001"},
        {"134", "135000000000002", "135000000000002"},
        {"136", "135000000000003", ""},
        {"631", "", ""},
        {"220", "", ""},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.CStat);
        EXPECT_EQ(ProtocoloRegistrado(Processado(c.CStat, c.NProt), "retEventoCTe"), c.Esperado);
    }
    EXPECT_EQ(ProtocoloRegistrado("", "retEventoCTe"), "");
}

// The kept file is found under the folder's sub-folders and by its name in any case; a refused answer, another
// name or a missing folder give none.
TEST(EventoGuardado, ArquivoGuardadoNaPasta) {
    const std::string pasta = PastaTemporariaTeste();
    const std::string nome = NomeEventoProcessado("110111", Chave, 1, "-procEventoCTe.xml");
    EXPECT_FALSE(EventoGuardado(pasta + "/nenhuma", nome, "retEventoCTe"));
    fs::create_directories(pasta + "/Evento/Cancelamento");
    GravarArquivoTexto(pasta + "/Evento/" + nome, Processado("631", ""));
    EXPECT_FALSE(EventoGuardado(pasta, nome, "retEventoCTe"));
    const std::string guardado =
        pasta + "/Evento/Cancelamento/" + nome.substr(0, nome.size() - 18) + "-PROCEVENTOCTE.XML";
    GravarArquivoTexto(guardado, Processado("135", "135000000000001"));
    const auto achado = EventoGuardado(pasta, nome, "retEventoCTe");
    ASSERT_TRUE(achado);
    EXPECT_EQ(achado->Arquivo, guardado);
    EXPECT_EQ(achado->Protocolo, "135000000000001");
    EXPECT_FALSE(EventoGuardado(pasta, NomeEventoProcessado("110111", Chave, 2, "-procEventoCTe.xml"), "retEventoCTe"));
}

}  // namespace
