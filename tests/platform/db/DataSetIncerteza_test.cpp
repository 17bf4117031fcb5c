#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "RetransmissorBanco.h"
#include "platform/db/DataSet.h"

namespace {

constexpr int Recusa = 3;  // seconds the server refuses new sessions after the loss

// A save outside any transaction whose COMMIT the lost link leaves undecided: run on the server with its reply lost,
// or never delivered; the server out of reach for a few seconds after (new sessions refused), or answering again at
// once. A new client and an edited one, each with its lines following it as a detail, posted at once or held as
// cached updates until applied. The failure says that it is not known whether the save was done, never a detail's
// failure in its place, and what the window shows: the rows read again at once when the server answers (the client
// shown as stored when it was; what was typed still to be stored when it was not), or, out of reach, the rows as they
// were with the typing, marked as not read again. Nothing typed is lost, and the next save stores it once.
TEST(DataSetIncerteza, GravacaoComOCommitIncertoGuardaADigitacao) {
    struct Caso {
        const char* Descricao;
        TFalhaEnlace Falha;
        bool Inclusao;
        bool Cache;
        bool Gravada;  // the COMMIT ran
        bool Relida;   // the server answers again at once
    };
    const TFalhaEnlace resposta{.Marca = "COMMIT", .Inteira = true};
    const TFalhaEnlace pedido{.Marca = "COMMIT", .Inteira = true, .PerderPedido = true};
    TFalhaEnlace respostaForaDeAlcance = resposta, pedidoForaDeAlcance = pedido;
    respostaForaDeAlcance.RecusaSegundos = pedidoForaDeAlcance.RecusaSegundos = Recusa;
    const Caso casos[] = {
        {"new, reply lost, server back", resposta, true, false, true, true},
        {"new, never delivered, server back", pedido, true, false, false, true},
        {"new, reply lost, out of reach", respostaForaDeAlcance, true, false, true, false},
        {"new, never delivered, out of reach", pedidoForaDeAlcance, true, false, false, false},
        {"edit, reply lost, server back", resposta, false, false, true, true},
        {"edit, never delivered, out of reach", pedidoForaDeAlcance, false, false, false, false},
        {"cached new, reply lost, server back", resposta, true, true, true, true},
        {"cached new, never delivered, server back", pedido, true, true, false, true},
        {"cached new, reply lost, out of reach", respostaForaDeAlcance, true, true, true, false},
        {"cached edit, never delivered, out of reach", pedidoForaDeAlcance, false, true, false, false},
    };
    TBancoTemporario banco;
    TConexaoBanco& conexao = banco.Conexao();
    conexao.Executar("CREATE TABLE `cli` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `nome` varchar(60))");
    conexao.Executar("CREATE TABLE `itens` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `cli` int)");
    const TParametrosConexao direta = conexao.Parametros();
    const auto gravados = [&] {
        TConexaoBanco outra(direta);
        outra.Conectar();
        return outra.Consultar("SELECT COUNT(*) FROM `cli` WHERE `nome` = 'Ação'")[0][0].toInt();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        conexao.Executar("DELETE FROM `cli`");
        conexao.Executar("INSERT INTO `cli` (`id`, `nome`) VALUES (1, 'Ana'), (2, 'Bruno')");
        conexao.Executar("INSERT INTO `itens` (`cli`) VALUES (1), (2)");
        TTable clientes("tblcli", conexao, "cli");
        TTable itens("tblitens", conexao, "itens");
        itens.SetMaster(&clientes, "cli", "id");
        clientes.SetCachedUpdates(c.Cache);
        clientes.Open();
        itens.Open();
        if (c.Inclusao)
            clientes.Append();
        else
            clientes.Edit();
        clientes.FieldByName("nome").SetAsString("Ação");

        const TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));
        std::string falha;
        try {
            clientes.Post();
            clientes.ApplyUpdates();
        } catch (const EResultadoIncerto& e) {
            falha = e.what();
        }
        EXPECT_NE(falha.find("caiu depois que a gravação foi enviada: não se sabe se ela foi feita."),
                  std::string::npos)
            << falha;
        const std::string mostra = !c.Relida ? TextoNaoRelido
                                   : c.Gravada
                                       ? " O que o servidor guarda foi lido de novo: a gravação foi feita, e a janela "
                                         "mostra o que ele guarda."
                                       : " O que o servidor guarda foi lido de novo: a gravação não foi feita, e a "
                                         "janela o mostra com o que foi digitado, ainda por gravar.";
        EXPECT_TRUE(falha.ends_with(mostra)) << falha;
        EXPECT_EQ(gravados(), c.Gravada ? 1 : 0);
        EXPECT_EQ(clientes.FieldByName("nome").AsString(), "Ação");
        EXPECT_EQ(clientes.NaoRelido(), !c.Relida);
        EXPECT_EQ(clientes.Alterado(), !(c.Relida && c.Gravada));
        EXPECT_EQ(clientes.RecordCount(), c.Inclusao ? 3 : 2);

        if (!c.Relida) std::this_thread::sleep_for(std::chrono::seconds(Recusa) + std::chrono::milliseconds(500));
        clientes.CheckBrowseMode();
        clientes.ApplyUpdates();
        EXPECT_EQ(gravados(), 1);
        EXPECT_FALSE(clientes.Alterado());
        EXPECT_FALSE(clientes.NaoRelido());
        EXPECT_EQ(clientes.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(clientes.RecordCount(), c.Inclusao ? 3 : 2);
        Religar(conexao, direta);
    }
}

// A new row numbered from a counter at the write, whose COMMIT never reached the server, out of reach for a few
// seconds: the number is free again, and another station stores its own new row with it. The next save does not
// take that row for the one typed: the typing is stored under a number of its own, and the other row stays as stored.
TEST(DataSetIncerteza, ChaveTomadaDeNovoPorOutraEstacaoNaoELinhaDigitada) {
    TBancoTemporario banco;
    TConexaoBanco& conexao = banco.Conexao();
    conexao.Executar("CREATE TABLE `cli` (`id` int NOT NULL PRIMARY KEY, `nome` varchar(60))");
    conexao.Executar("INSERT INTO `cli` VALUES (1, 'Ana'), (2, 'Bruno')");
    const TParametrosConexao direta = conexao.Parametros();
    TTable clientes("tblcli", conexao, "cli");
    clientes.Open();
    clientes.SetNumeracao(
        "id", [&] { return conexao.Consultar("SELECT COALESCE(MAX(`id`), 0) + 1 FROM `cli`")[0][0].toLongLong(); });
    clientes.Append();
    clientes.FieldByName("nome").SetAsString("Ação");
    TFalhaEnlace falha{.Marca = "COMMIT", .Inteira = true, .PerderPedido = true};
    falha.RecusaSegundos = Recusa;
    {
        const TRetransmissor retransmissor(falha);
        Religar(conexao, retransmissor.Atraves(direta));
        EXPECT_THROW(clientes.Post(), EResultadoIncerto);
        EXPECT_TRUE(clientes.NaoRelido());
        TConexaoBanco outra(direta);
        outra.Conectar();
        outra.Executar("INSERT INTO `cli` VALUES (3, 'Outra estação')");
        std::this_thread::sleep_for(std::chrono::seconds(Recusa) + std::chrono::milliseconds(500));
        clientes.Post();
    }
    EXPECT_EQ(clientes.FieldByName("nome").AsString(), "Ação");
    EXPECT_EQ(clientes.FieldByName("id").AsInteger(), 4);
    TConexaoBanco outra(direta);
    outra.Conectar();
    const auto linhas = outra.Consultar("SELECT `id`, `nome` FROM `cli` ORDER BY `id`");
    ASSERT_EQ(linhas.size(), 4U);
    EXPECT_EQ(linhas[2][1].toString().toStdString(), "Outra estação");
    EXPECT_EQ(linhas[3][0].toInt(), 4);
    EXPECT_EQ(linhas[3][1].toString().toStdString(), "Ação");
    Religar(conexao, direta);
}

// A delete of Bruno (of Ana, Bruno and Carla) whose outcome the lost link leaves undecided: outside any transaction
// (its own statement), run with its reply lost or never delivered, the server out of reach for a few seconds after,
// or run with its reply lost and the server answering again at once; or kept as cached updates, their apply's COMMIT
// lost as CommitsIncertos loses it. The dataset keeps showing Bruno, nothing left pending; the next delete (and
// apply), once the server answers, deletes him when the first did not, and is refused when it did, the dataset then
// on the rows the server holds. Neither ever falls on Ana or Carla.
TEST(DataSetIncerteza, ExclusaoIncertaFicaNoRegistro) {
    const std::string marca = "DELETE FROM `cli`";
    struct Caso {
        TCommitPerdido Perda;
        bool Cache;
    };
    std::vector<Caso> casos = {
        {{"reply lost, out of reach", {.Marca = marca, .RecusaSegundos = Recusa}, true}, false},
        {{"never delivered, out of reach", {.Marca = marca, .PerderPedido = true, .RecusaSegundos = Recusa}, false},
         false},
        {{"reply lost, server back", {.Marca = marca}, true}, false},
    };
    for (const TCommitPerdido& c : CommitsIncertos(Recusa)) casos.push_back({c, true});
    TBancoTemporario banco;
    TConexaoBanco& conexao = banco.Conexao();
    conexao.Executar("CREATE TABLE `cli` (`id` int NOT NULL PRIMARY KEY, `nome` varchar(60))");
    const TParametrosConexao direta = conexao.Parametros();
    const auto guardados = [&] {
        TConexaoBanco outra(direta);
        outra.Conectar();
        return outra.Consultar("SELECT GROUP_CONCAT(`nome` ORDER BY `id`) FROM `cli`")[0][0].toString().toStdString();
    };
    for (const auto& [c, cache] : casos) {
        SCOPED_TRACE(std::string(c.Descricao) + (cache ? ", cached" : ""));
        conexao.Executar("DELETE FROM `cli`");
        conexao.Executar("INSERT INTO `cli` (`id`, `nome`) VALUES (1, 'Ana'), (2, 'Bruno'), (3, 'Carla')");
        TTable clientes("tblcli", conexao, "cli");
        clientes.SetCachedUpdates(cache);
        clientes.Open();
        ASSERT_TRUE(clientes.Locate("nome", {QString("Bruno")}));
        const auto excluir = [&] {
            clientes.Delete();
            clientes.ApplyUpdates();
        };

        const TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));
        std::string falha;
        try {
            excluir();
        } catch (const EResultadoIncerto& e) {
            falha = e.what();
        }
        EXPECT_NE(falha.find(c.Falha.RecusaSegundos ? TextoExclusaoNaoRelida : TextoExclusaoFeita), std::string::npos)
            << falha;
        EXPECT_EQ(clientes.FieldByName("nome").AsString(), "Bruno");
        EXPECT_EQ(clientes.RecordCount(), 3);
        EXPECT_FALSE(clientes.UpdatesPending());
        EXPECT_EQ(guardados(), c.Gravou ? "Ana,Carla" : "Ana,Bruno,Carla");

        std::this_thread::sleep_for(std::chrono::seconds(c.Falha.RecusaSegundos) + std::chrono::milliseconds(500));
        try {
            excluir();
            EXPECT_FALSE(c.Gravou) << "the second delete was not refused";
        } catch (const EBancoDados& e) {
            EXPECT_TRUE(c.Gravou) << e.what();
            EXPECT_TRUE(std::string(e.what()).starts_with("O registro a excluir não está mais no servidor"))
                << e.what();
        }
        EXPECT_EQ(clientes.RecordCount(), 2);
        EXPECT_EQ(guardados(), "Ana,Carla");
        Religar(conexao, direta);
    }
}

// A new row under a key typed by the clerk (not numbered), kept as cached updates, whose apply's COMMIT never reached
// the server, out of reach for a few seconds; another station then stores the same key, with other values or with
// the same. The next apply takes the row as its own only when it holds what was typed: with other values, it is
// refused as a repeated key and the typing stays pending; with the same, it is taken as stored.
TEST(DataSetIncerteza, InclusaoEmCacheDecididaPeloDigitado) {
    const struct {
        const char* Descricao;
        const char* OutraEstacao;
        bool Recusada;
    } casos[] = {
        {"other values", "INSERT INTO `transp` VALUES ('11444777000161', 'OUTRA', 'BBB2B22')", true},
        {"same values", "INSERT INTO `transp` VALUES ('11444777000161', 'PRIMEIRA', 'AAA1A11')", false},
    };
    TBancoTemporario banco;
    TConexaoBanco& conexao = banco.Conexao();
    conexao.Executar(
        "CREATE TABLE `transp` (`CNPJ` varchar(20) NOT NULL PRIMARY KEY, `Nome` varchar(60), `Placa` varchar(8))");
    const TParametrosConexao direta = conexao.Parametros();
    TFalhaEnlace falha{.Marca = "COMMIT", .Inteira = true, .PerderPedido = true};
    falha.RecusaSegundos = Recusa;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        conexao.Executar("DELETE FROM `transp`");
        TTable transp("tbltransp", conexao, "transp");
        transp.SetCachedUpdates(true);
        transp.Open();
        transp.Append();
        transp.FieldByName("CNPJ").SetAsString("11444777000161");
        transp.FieldByName("Nome").SetAsString("PRIMEIRA");
        transp.FieldByName("Placa").SetAsString("AAA1A11");
        transp.Post();
        std::string recusa;
        {
            const TRetransmissor retransmissor(falha);
            Religar(conexao, retransmissor.Atraves(direta));
            EXPECT_THROW(transp.ApplyUpdates(), EResultadoIncerto);
            TConexaoBanco outra(direta);
            outra.Conectar();
            outra.Executar(c.OutraEstacao);
            std::this_thread::sleep_for(std::chrono::seconds(Recusa) + std::chrono::milliseconds(500));
            try {
                transp.ApplyUpdates();
            } catch (const EBancoDados& e) {
                recusa = e.what();
            }
        }
        EXPECT_EQ(recusa.starts_with("Já há um registro com este mesmo valor (11444777000161)"), c.Recusada) << recusa;
        EXPECT_EQ(transp.UpdatesPending(), c.Recusada);
        EXPECT_EQ(transp.FieldByName("Placa").AsString(), "AAA1A11");
        EXPECT_EQ(transp.RecordCount(), 1);
        TConexaoBanco outra(direta);
        outra.Conectar();
        EXPECT_EQ(outra.Consultar("SELECT COUNT(*) FROM `transp`")[0][0].toInt(), 1);
        Religar(conexao, direta);
    }
}

}  // namespace
