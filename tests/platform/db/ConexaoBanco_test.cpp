#include "platform/db/ConexaoBanco.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "BancoTeste.h"
#include "RetransmissorBanco.h"
#include "ValoresTeste.h"
#include "platform/db/DataSet.h"

namespace {

TEST(ConexaoBanco, SessaoComOsAjustesDoServidor) {
    TConexaoBanco conexao(ParametrosServidorTeste());
    conexao.Conectar();
    ASSERT_TRUE(conexao.Conectado());
    const auto linhas = conexao.Consultar(
        "SELECT @@sql_mode, @@lower_case_table_names, @@character_set_client, @@character_set_results, "
        "@@default_storage_engine, @@idle_transaction_timeout");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(Texto(linhas[0][0]), "NO_ENGINE_SUBSTITUTION");
    EXPECT_EQ(Texto(linhas[0][1]), "1");
    EXPECT_EQ(Texto(linhas[0][2]), "utf8mb4");
    EXPECT_EQ(Texto(linhas[0][3]), "utf8mb4");
    EXPECT_EQ(Texto(linhas[0][4]), "InnoDB");
    EXPECT_EQ(Texto(linhas[0][5]), "180") << "a transaction left idle ends within minutes";
    conexao.Desconectar();
    EXPECT_FALSE(conexao.Conectado());
}

TEST(ConexaoBanco, ValoresSoComoParametros) {
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    c.Executar(
        "CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `texto` varchar(100), "
        "`memo` mediumtext)");
    const char* valores[] = {"Ação 'x' %", "a\\b\"c", "'; DROP TABLE t; --", "emoji 😀", "_%"};
    for (const char* v : valores) {
        SCOPED_TRACE(v);
        c.Executar("INSERT INTO `t` (`texto`, `memo`) VALUES (?, ?)", {QString::fromUtf8(v), QString::fromUtf8(v)});
        const auto linhas = c.Consultar("SELECT `texto`, `memo` FROM `t` WHERE `texto` = ?", {QString::fromUtf8(v)});
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(Texto(linhas[0][0]), v);
        EXPECT_EQ(Texto(linhas[0][1]), v);
    }
    EXPECT_EQ(c.Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(), 5);
}

TEST(ConexaoBanco, FalhasComOTextoDoServidor) {
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    try {
        c.Executar("SELECT * FROM `nao_existe`");
        FAIL() << "ran";
    } catch (const EBancoDados& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("nao_existe"), std::string::npos) << msg;
        EXPECT_NE(msg.find("[SELECT * FROM `nao_existe`]"), std::string::npos) << msg;
        EXPECT_EQ(e.TextoServidor().find("[SELECT"), std::string::npos) << e.TextoServidor();
    }

    std::string erro;
    EXPECT_FALSE(c.ExecutarProtegido("ALTER TABLE `nao_existe` ADD `x` int", &erro));
    EXPECT_NE(erro.find("nao_existe"), std::string::npos) << erro;
    EXPECT_TRUE(c.ExecutarProtegido("CREATE TABLE `existe` (`x` int)", &erro));
}

// A row repeating a unique key is told as the connection's table of keys says, with the repeated value; the
// server's text and the statement stay in the server detail only. Prepared or sent as it is, the same.
TEST(ConexaoBanco, ChaveRepetidaEmPortugues) {
    static constexpr TChaveUnica chaves[] = {{"t", "PRIMARY", "Já há um t com este código"}};
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    c.DefinirChavesUnicas(chaves);
    c.Executar("CREATE TABLE `t` (`id` int PRIMARY KEY, `a` varchar(10), UNIQUE KEY `u` (`a`))");
    c.Executar("INSERT INTO `t` VALUES (1, 'x')");
    const struct {
        const char* Sql;
        std::vector<QVariant> Valores;
        const char* Texto;
    } casos[] = {
        {"INSERT INTO `t` (`id`, `a`) VALUES (?, ?)",
         {1, "y"},
         "Já há um t com este código (1). Nada foi gravado: confira o que foi digitado."},
        {"INSERT INTO `t` (`id`, `a`) VALUES (2, 'x')",
         {},
         "Já há um registro com este mesmo valor (x), que não pode se repetir. Nada foi gravado: confira o que foi "
         "digitado."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Sql);
        try {
            c.Executar(caso.Sql, caso.Valores);
            FAIL() << "stored";
        } catch (const EBancoDados& e) {
            EXPECT_EQ(std::string(e.what()), caso.Texto);
            EXPECT_NE(e.TextoServidor().find("Duplicate entry"), std::string::npos) << e.TextoServidor();
            EXPECT_NE(e.TextoServidor().find("[INSERT INTO `t`"), std::string::npos) << e.TextoServidor();
        }
    }
    EXPECT_EQ(c.Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(), 1);
}

// The server's text keeps its accents, from a statement with values (prepared) as from one without.
TEST(ConexaoBanco, FalhasComAcentosDoServidor) {
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    const struct {
        const char* Sql;
        std::vector<QVariant> Valores;
    } casos[] = {
        {"SELECT * FROM `não_existe`", {}},
        {"SELECT * FROM `não_existe` WHERE 1 = ?", {1}},
        {"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'não existe'", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Sql);
        try {
            c.Executar(caso.Sql, caso.Valores);
            ADD_FAILURE() << "ran";
        } catch (const EBancoDados& e) {
            EXPECT_NE(e.TextoServidor().find("não"), std::string::npos) << e.TextoServidor();
        }
    }
}

// A statement with values is prepared once per text; one kept from before a table changed reads the table as it
// is now, whoever changed it, and the number given to a new row comes with the INSERT.
TEST(ConexaoBanco, InstrucoesPreparadasGuardadas) {
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    c.Executar("CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `a` varchar(10))");
    const auto preparadas = [&] {
        return c.Consultar("SHOW SESSION STATUS LIKE 'Com_stmt_prepare'")[0][1].toLongLong();
    };
    const int64_t antes = preparadas();
    for (const char* v : {"um", "dois", "três"}) {
        c.Executar("INSERT INTO `t` (`a`) VALUES (?)", {QString::fromUtf8(v)});
        EXPECT_EQ(c.UltimoIdInserido(), c.Consultar("SELECT MAX(`id`) FROM `t`")[0][0].toLongLong());
    }
    EXPECT_EQ(c.Consultar("SELECT `a` FROM `t` WHERE `id` = ?", {2})[0][0].toString(), "dois");
    EXPECT_EQ(preparadas() - antes, 2);
    EXPECT_EQ(c.Executar("UPDATE `t` SET `a` = ? WHERE `id` = ?", {"x", 1}), 1);
    EXPECT_EQ(c.UltimoIdInserido(), 3);
    EXPECT_EQ(c.Ler("SELECT * FROM `t` WHERE `id` = ?", {2}).Colunas.size(), 2u);

    for (const bool nestaConexao : {true, false}) {
        SCOPED_TRACE(nestaConexao ? "changed here" : "changed by another connection");
        const std::string coluna = nestaConexao ? "b" : "c";
        const std::string alteracao = "ALTER TABLE `t` ADD `" + coluna + "` varchar(5) DEFAULT 'novo'";
        if (nestaConexao) {
            c.Executar(alteracao);
        } else {
            TParametrosConexao p = c.Parametros();
            TConexaoBanco outra(p);
            outra.Conectar();
            outra.Executar(alteracao);
        }
        const TResultadoConsulta r = c.Ler("SELECT * FROM `t` WHERE `id` = ?", {2});
        ASSERT_EQ(r.Linhas.size(), 1u);
        EXPECT_EQ(r.Colunas.back(), coluna);
        EXPECT_EQ(r.Linhas[0].back().toString(), "novo");
        EXPECT_EQ(r.Linhas[0][1].toString(), "dois");
    }
}

// A database that is not on the server is told in Portuguese with what to do; the server's text stays for the log.
TEST(ConexaoBanco, BancoInexistenteEmPortugues) {
    TParametrosConexao p = ParametrosServidorTeste();
    p.Banco = "empresa que nao existe";
    TConexaoBanco conexao(p);
    try {
        conexao.Conectar();
        FAIL() << "opened a database that does not exist";
    } catch (const EBancoDados& e) {
        EXPECT_EQ(std::string(e.what()), "O banco de dados \"empresa que nao existe\" não existe no servidor " +
                                             p.Servidor() +
                                             ". Escolha outra empresa em \"Alterar\" ou cadastre esta empresa de "
                                             "novo no cadastro de empresas; um banco copiado de outro servidor "
                                             "precisa ser restaurado antes.");
        EXPECT_NE(e.TextoServidor().find("Unknown database"), std::string::npos) << e.TextoServidor();
    }
    EXPECT_FALSE(conexao.Conectado());
}

TEST(ConexaoBanco, SenhaErradaNaoApareceNaMensagem) {
    TParametrosConexao p = ParametrosServidorTeste();
    const std::string senhaErrada = "Senha-Errada-Ação-4821";
    p.Senha = senhaErrada;
    TConexaoBanco conexao(p);
    try {
        conexao.Conectar();
        FAIL() << "logged in with a wrong password";
    } catch (const EBancoDados& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("Access denied"), std::string::npos) << msg;
        EXPECT_NE(msg.find(p.Usuario), std::string::npos) << msg;
        EXPECT_NE(msg.find(p.Servidor()), std::string::npos) << msg;
        EXPECT_EQ(msg.find(senhaErrada), std::string::npos) << msg;
    }
    EXPECT_FALSE(conexao.Conectado());
}

}  // namespace

namespace {

// Ends the connection's session on the server, as a restart of the server does.
void DerrubarSessao(TConexaoBanco& Conexao) {
    const qlonglong id = Conexao.Consultar("SELECT CONNECTION_ID()")[0][0].toLongLong();
    TConexaoBanco admin(ParametrosServidorTeste());
    admin.Conectar();
    admin.Executar("KILL CONNECTION " + std::to_string(id));
}

}  // namespace

// A session the server lost is made again at once: outside a transaction the statement runs as if nothing
// happened, and the reconnection is reported with the statement it cut off (only there).
TEST(ConexaoBanco, SessaoPerdidaForaDeTransacaoReconecta) {
    TBancoTemporario banco;
    auto& c = banco.Conexao();
    std::vector<std::string> registro;
    c.Registro = [&](const std::string& Linha) { registro.push_back(Linha); };
    c.Executar("CREATE TABLE `t` (`a` int)");
    c.Executar("INSERT INTO `t` VALUES (?)", {1});
    for (const auto& consulta :
         {std::string("SELECT COUNT(*) FROM `t`"), std::string("SELECT COUNT(*) FROM `t` WHERE `a` = ?")}) {
        SCOPED_TRACE(consulta);
        registro.clear();
        DerrubarSessao(c);
        const std::vector<QVariant> valores =
            consulta.find('?') == std::string::npos ? std::vector<QVariant>{} : std::vector<QVariant>{1};
        EXPECT_EQ(c.Consultar(consulta, valores)[0][0].toInt(), 1);
        ASSERT_EQ(registro.size(), 2u);
        EXPECT_NE(registro[0].find(consulta), std::string::npos) << registro[0];
        EXPECT_NE(registro[1].find("refeita"), std::string::npos) << registro[1];
    }
}

// Inside a transaction the step fails in Portuguese, without the statement; nothing of the transaction stays, and
// the connection works again. A session lost while the transaction waited is found before its COMMIT goes, and
// told the same way.
TEST(ConexaoBanco, SessaoPerdidaNaTransacaoDesfazEAvisa) {
    const std::string segunda = "INSERT INTO `t` (`a`) VALUES (?)";
    struct Caso {
        const char* Descricao;
        std::function<void(TConexaoBanco&)> DepoisDaPerda;
        std::string Cortada;  // the statement the log names, when the step runs one
    };
    const Caso casos[] = {
        {"the next statement", [&](TConexaoBanco& C) { C.Executar(segunda, {2}); }, segunda},
        {"the COMMIT", [](TConexaoBanco&) {}, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Descricao);
        TBancoTemporario banco;
        auto& c = banco.Conexao();
        std::vector<std::string> registro;
        c.Registro = [&](const std::string& Linha) { registro.push_back(Linha); };
        c.Executar("CREATE TABLE `t` (`a` int) ENGINE=InnoDB");
        try {
            EmTransacao(c, [&] {
                c.Executar("INSERT INTO `t` (`a`) VALUES (1)");
                DerrubarSessao(c);
                caso.DepoisDaPerda(c);
            });
            ADD_FAILURE() << "went on";
        } catch (const EBancoDados& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg,
                      "A conexão com o servidor de banco de dados foi perdida no meio da operação; nada do que ela fez "
                      "foi gravado. A conexão foi refeita: tente novamente.");
        }
        EXPECT_FALSE(c.EmTransacao());
        EXPECT_EQ(c.Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(), 0);
        ASSERT_FALSE(registro.empty());
        EXPECT_NE(registro[0].find(caso.Cortada), std::string::npos) << registro[0];
        EmTransacao(c, [&] { c.Executar(segunda, {3}); });
        EXPECT_EQ(c.Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(), 1);
    }
}

// Rows another session holds: the server gives up waiting for them, or finds two sessions waiting for each other's
// rows and undoes one. Either is told in Portuguese, without the statement, and without blaming another station
// alone: the holder may be this station's own session whose link died, which the server ends within the bound.
TEST(ConexaoBanco, TravasContadasEmPortugues) {
    TBancoTemporario banco;
    banco.Conexao().Executar("CREATE TABLE `t` (`id` int PRIMARY KEY, `a` int) ENGINE=InnoDB");
    banco.Conexao().Executar("INSERT INTO `t` VALUES (1, 0), (2, 0)");
    const auto conectar = [&] {
        TParametrosConexao parametros = banco.Conexao().Parametros();
        parametros.Banco = banco.Nome();
        auto c = std::make_unique<TConexaoBanco>(parametros);
        c->Conectar();
        c->Executar("SET SESSION innodb_lock_wait_timeout = 2");
        return c;
    };
    std::atomic<bool> terminada = false;  // the second session's work ended
    struct Caso {
        const char* Descricao;
        bool Impasse;  // the second session also holds a row the first one then asks for
        const char* Texto;
    };
    const Caso casos[] = {
        {"a lock wait given up", false,
         "Os dados estão presos por outra conexão com o servidor, e ele desistiu de esperar por eles; nada foi "
         "gravado. A outra conexão pode ser de outra estação que os grava agora, ou de uma estação (esta inclusive) "
         "que perdeu a conexão no meio de uma gravação: o servidor a encerra em até 3 minutos. Tente de novo em "
         "instantes."},
        {"a deadlock", true,
         "Os dados estavam sendo gravados ao mesmo tempo por outra conexão com o servidor, e ele desfez esta "
         "gravação; nada foi gravado. Tente de novo em instantes."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        const auto primeira = conectar();
        std::string falhas[2];
        terminada = false;
        primeira->StartTransaction();
        primeira->Executar("UPDATE `t` SET `a` = 1 WHERE `id` = 1");
        std::thread segunda([&] {
            const auto conexao = conectar();
            try {
                conexao->StartTransaction();
                if (c.Impasse) conexao->Executar("UPDATE `t` SET `a` = 2 WHERE `id` = 2");
                conexao->Executar("UPDATE `t` SET `a` = 2 WHERE `id` = 1");
            } catch (const EBancoDados& e) {
                falhas[1] = e.what();
            }
            conexao->Rollback();
            terminada = true;
        });
        EsperarSessaoBloqueada(banco.Conexao(), banco.Nome(), [&] { return terminada.load(); });
        if (c.Impasse) {
            try {
                primeira->Executar("UPDATE `t` SET `a` = 1 WHERE `id` = 2");
            } catch (const EBancoDados& e) {
                falhas[0] = e.what();
            }
        }
        segunda.join();
        primeira->Rollback();
        EXPECT_EQ(falhas[0].empty() + falhas[1].empty(), 1) << falhas[0] << " / " << falhas[1];
        for (const std::string& falha : falhas)
            if (!falha.empty()) EXPECT_EQ(falha, c.Texto);
    }
    EXPECT_EQ(banco.Conexao().Consultar("SELECT SUM(`a`) FROM `t`")[0][0].toInt(), 0);
}

namespace {

int LinhasDeT(TConexaoBanco& C) { return C.Consultar("SELECT COUNT(*) FROM `t`")[0][0].toInt(); }

}  // namespace

// A write whose reply the network lost may have been done: it is not run again (that would store a second row or
// delete a second one) but fails saying so. So does a transaction whose COMMIT was sent: a window's dataset, which
// posts in a transaction of its own, reads its rows again and shows the stored row; a cached dataset finds its rows
// stored and keeps no changes pending, and saving it again stores nothing twice. A read runs again.
TEST(ConexaoBanco, GravacaoSemRespostaNaoRepete) {
    struct Caso {
        const char* Descricao;
        TFalhaEnlace Falha;  // the statement whose reply is lost
        int LinhasAntes;
        std::function<void(TConexaoBanco&)> Passo;
        bool Incerto;
        int LinhasDepois;
    };
    const Caso casos[] = {
        {"a window's new row posted",
         {.Marca = "COMMIT", .Inteira = true},
         0,
         [](TConexaoBanco& C) {
             TTable tabela("tblt", C, "t");
             tabela.Open();
             tabela.Append();
             tabela.FieldByName("a").SetAsString("novo");
             try {
                 tabela.Post();
             } catch (const EResultadoIncerto&) {
                 EXPECT_EQ(tabela.State(), TDataSetState::dsBrowse);
                 EXPECT_EQ(tabela.RecordCount(), 1) << "the rows read again show the stored row";
                 throw;
             }
         },
         true,
         1},
        {"an INSERT with values",
         {.Marca = "INSERT INTO `t`"},
         0,
         [](TConexaoBanco& C) { C.Executar("INSERT INTO `t` (`a`) VALUES (?)", {"x"}); },
         true,
         1},
        {"an INSERT without values",
         {.Marca = "INSERT INTO `t`"},
         0,
         [](TConexaoBanco& C) { C.Executar("INSERT INTO `t` (`a`) VALUES ('x')"); },
         true,
         1},
        {"a DELETE of one row",
         {.Marca = "DELETE FROM `t`"},
         2,
         [](TConexaoBanco& C) { C.Executar("DELETE FROM `t` WHERE `a` = ? LIMIT 1", {"velho"}); },
         true,
         1},
        {"an INSERT in a transaction",
         {.Marca = "COMMIT", .Inteira = true},
         0,
         [](TConexaoBanco& C) { EmTransacao(C, [&] { C.Executar("INSERT INTO `t` (`a`) VALUES (?)", {"x"}); }); },
         true,
         1},
        {"a cached dataset's rows, saved again after the message",
         {.Marca = "COMMIT", .Inteira = true},
         0,
         [](TConexaoBanco& C) {
             TTable tabela("tblt", C, "t");
             tabela.SetCachedUpdates(true);
             tabela.Open();
             for (const char* a : {"um", "dois"}) {
                 tabela.Append();
                 tabela.FieldByName("a").SetAsString(a);
                 tabela.Post();
             }
             try {
                 tabela.ApplyUpdates();
             } catch (const EBancoDados&) {
                 EXPECT_FALSE(tabela.UpdatesPending());
                 EXPECT_EQ(tabela.RecordCount(), 2) << "the rows read again show the stored rows";
                 tabela.ApplyUpdates();
                 throw;
             }
         },
         true,
         2},
        {"a read",
         {.Marca = "SELECT COUNT"},
         2,
         [](TConexaoBanco& C) {
             EXPECT_EQ(C.Consultar("SELECT COUNT(*) FROM `t` WHERE `a` = ?", {"velho"})[0][0].toInt(), 2);
         },
         false,
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        TBancoTemporario banco;
        banco.Conexao().Executar("CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `a` varchar(10))");
        for (int i = 0; i < c.LinhasAntes; ++i) banco.Conexao().Executar("INSERT INTO `t` (`a`) VALUES ('velho')");
        TRetransmissor retransmissor(c.Falha);
        TParametrosConexao p = retransmissor.Atraves(banco.Conexao().Parametros());
        TConexaoBanco conexao(p);
        std::vector<std::string> registro;
        conexao.Registro = [&](const std::string& Linha) { registro.push_back(Linha); };
        conexao.Conectar();
        bool incerto = false;
        try {
            c.Passo(conexao);
        } catch (const EResultadoIncerto& e) {
            incerto = true;
            EXPECT_NE(std::string(e.what()).find("não se sabe se ela foi feita"), std::string::npos) << e.what();
        } catch (const EBancoDados& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(incerto, c.Incerto);
        EXPECT_EQ(LinhasDeT(banco.Conexao()), c.LinhasDepois);
        EXPECT_EQ(registro.size(), 2u) << "the connection was lost and made again";
        if (!registro.empty()) EXPECT_NE(registro.back().find("refeita"), std::string::npos) << registro.back();
        EXPECT_EQ(LinhasDeT(conexao), c.LinhasDepois) << "the connection works again";
    }
}

// A link that fails every new login while its session is being set up: the statement that lost its session logs
// in once more, the set-up is not run again, and the call ends with the connection message. Nothing logs in
// without end (the relay would refuse the logins after the twentieth).
TEST(ConexaoBanco, AjusteDaSessaoPerdidoNaoReconectaSemFim) {
    struct Caso {
        const char* Descricao;
        const char* Marca;  // the read whose session is lost first; empty: the first login is already closed
        std::function<void(TConexaoBanco&)> Passo;
        int Sessoes;
    };
    const Caso casos[] = {
        {"a read, then every new login", "SELECT COUNT", [](TConexaoBanco& C) { LinhasDeT(C); }, 2},
        {"the first login", "", [](TConexaoBanco&) {}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        TBancoTemporario banco;
        banco.Conexao().Executar("CREATE TABLE `t` (`a` int)");
        TRetransmissor retransmissor({.Marca = c.Marca, .FecharEm = "ISOLATION LEVEL", .MaximoSessoes = 20});
        TParametrosConexao p = retransmissor.Atraves(banco.Conexao().Parametros());
        p.LeituraConfirmada = true;
        TConexaoBanco conexao(p);
        conexao.Registro = [](const std::string&) {};
        try {
            conexao.Conectar();
            c.Passo(conexao);
            ADD_FAILURE() << "went on";
        } catch (const EBancoDados& e) {
            const std::string inicio =
                "Não foi possível conectar ao servidor de banco de dados " + p.Servidor() + " como \"" + p.Usuario;
            EXPECT_EQ(std::string(e.what()).rfind(inicio, 0), 0u) << e.what();
        }
        EXPECT_FALSE(conexao.Conectado());
        EXPECT_EQ(retransmissor.Sessoes(), c.Sessoes);
    }
}

// A link gone silent after the statement reached the server (its reply never comes, the connection stays open)
// ends at the time-out as a lost session: the COMMIT of unknown outcome, told so and stored once; a read run again.
// The bound below is on hanging only: the relay keeps the link silent far longer.
TEST(ConexaoBanco, EnlaceSilenciosoTerminaNoTempoLimite) {
    constexpr int Espera = 2;
    struct Caso {
        const char* Descricao;
        TFalhaEnlace Falha;
        std::function<void(TConexaoBanco&)> Passo;
        bool Incerto;
    };
    const Caso casos[] = {
        {"a COMMIT",
         {.Marca = "COMMIT", .Inteira = true, .SilencioSegundos = 40},
         [](TConexaoBanco& C) { EmTransacao(C, [&] { C.Executar("INSERT INTO `t` (`a`) VALUES (?)", {7}); }); },
         true},
        {"a read",
         {.Marca = "SELECT COUNT", .SilencioSegundos = 40},
         [](TConexaoBanco& C) { EXPECT_EQ(LinhasDeT(C), 1); },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        TBancoTemporario banco;
        banco.Conexao().Executar("CREATE TABLE `t` (`a` int) ENGINE=InnoDB");
        if (!c.Incerto) banco.Conexao().Executar("INSERT INTO `t` VALUES (1)");
        TRetransmissor retransmissor(c.Falha);
        TParametrosConexao p = retransmissor.Atraves(banco.Conexao().Parametros());
        p.EsperaMaximaSegundos = Espera;
        TConexaoBanco conexao(p);
        conexao.Registro = [](const std::string&) {};
        conexao.Conectar();
        const auto inicio = std::chrono::steady_clock::now();
        bool incerto = false;
        try {
            c.Passo(conexao);
        } catch (const EResultadoIncerto& e) {
            incerto = true;
            EXPECT_NE(std::string(e.what()).find("não se sabe se ela foi feita"), std::string::npos) << e.what();
        }
        const auto segundos =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio).count();
        EXPECT_LT(segundos, Espera + 10) << "the call waited on the silent link";
        EXPECT_EQ(incerto, c.Incerto);
        EXPECT_EQ(LinhasDeT(banco.Conexao()), 1);
        EXPECT_EQ(LinhasDeT(conexao), 1) << "the connection works again";
    }
}

// The server out of reach for a while after a COMMIT's reply was lost: the COMMIT is told as of unknown outcome
// although connecting again failed, and a cached dataset keeps its changes pending as typed, saying so; a statement
// while the server is away says that it cannot be reached, and the first statement after the server is back
// connects and runs. Saving the dataset again then finds them stored and stores nothing twice.
TEST(ConexaoBanco, ReconexaoRecusadaTentaDeNovo) {
    constexpr int Recusa = 3;
    for (const bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "a cached dataset" : "a transaction");
        TBancoTemporario banco;
        banco.Conexao().Executar("CREATE TABLE `t` (`id` int NOT NULL AUTO_INCREMENT PRIMARY KEY, `a` varchar(10))");
        TRetransmissor retransmissor({.Marca = "COMMIT", .Inteira = true, .RecusaSegundos = Recusa});
        const TParametrosConexao p = retransmissor.Atraves(banco.Conexao().Parametros());
        TConexaoBanco conexao(p);
        conexao.Registro = [](const std::string&) {};
        conexao.Conectar();
        TTable tabela("tblt", conexao, "t");
        tabela.SetCachedUpdates(true);
        tabela.Open();
        const int gravadas = cache ? 2 : 1;
        try {
            if (cache) {
                for (const char* a : {"um", "dois"}) {
                    tabela.Append();
                    tabela.FieldByName("a").SetAsString(a);
                    tabela.Post();
                }
                tabela.ApplyUpdates();
            } else {
                EmTransacao(conexao, [&] { conexao.Executar("INSERT INTO `t` (`a`) VALUES (?)", {"um"}); });
            }
            ADD_FAILURE() << "went on";
        } catch (const EResultadoIncerto& e) {
            EXPECT_EQ(std::string(e.what()),
                      "A conexão com o servidor de banco de dados " + p.Servidor() +
                          " caiu depois que a gravação foi enviada: não se sabe se ela foi feita. A conexão não pôde "
                          "ser refeita e a gravação não foi repetida; quando o servidor voltar a responder, confira "
                          "os dados antes de gravar de novo." +
                          (cache ? TextoNaoRelido : ""));
        } catch (const EBancoDados& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(tabela.UpdatesPending(), cache);
        try {
            LinhasDeT(conexao);
            ADD_FAILURE() << "read while the server is out of reach";
        } catch (const EBancoDados& e) {
            const std::string inicio = "Não foi possível conectar ao servidor de banco de dados " + p.Servidor() +
                                       " como \"" + p.Usuario + "\": ";
            EXPECT_EQ(std::string(e.what()).rfind(inicio, 0), 0u) << e.what();
        }
        std::this_thread::sleep_for(std::chrono::seconds(Recusa));
        EXPECT_EQ(LinhasDeT(conexao), gravadas);
        tabela.ApplyUpdates();
        EmTransacao(conexao, [&] { conexao.Executar("INSERT INTO `t` (`a`) VALUES (?)", {"tres"}); });
        EXPECT_EQ(LinhasDeT(banco.Conexao()), gravadas + 1);
    }
}

namespace {

// The ways an open transaction of C ends without its COMMIT storing it, C having written row 1 of `t` in it and
// holding row 1 of `p` (rows 1 and 2, both 0). Outro: another connection to the same database.
struct TFimSemCommit {
    const char* Descricao;
    std::function<void(TConexaoBanco& C, const std::function<std::unique_ptr<TConexaoBanco>()>& Outro)> Terminar;
    TFalhaEnlace Falha;  // what the link between C and the server loses
    bool Desfeita;       // the server or a lost session undid it: the caller's next statements and COMMIT fail too
};

// C waits for row 2, which another session holds; that session, having written more rows (the server keeps the
// larger transaction), then asks for row 1, which C holds: the server undoes C's transaction.
void Impasse(TConexaoBanco& C, const std::function<std::unique_ptr<TConexaoBanco>()>& Outro) {
    std::atomic<bool> pronto = false, terminada = false;
    std::string falha;
    std::thread segundo([&] {  // a connection is used by the thread that made it
        try {
            const auto outro = Outro();
            outro->StartTransaction();
            for (int i = 0; i < 20; ++i) outro->Executar("INSERT INTO `peso` VALUES (?)", {i});
            outro->Executar("UPDATE `p` SET `a` = 2 WHERE `id` = 2");
            pronto = true;
            EsperarSessaoBloqueada(*outro, outro->Parametros().Banco, [&] { return terminada.load(); });
            outro->Executar("UPDATE `p` SET `a` = 2 WHERE `id` = 1");
            outro->Rollback();
        } catch (const std::exception& e) {
            falha = e.what();
        }
        pronto = true;
    });
    while (!pronto) std::this_thread::yield();
    try {
        C.Executar("UPDATE `p` SET `a` = 1 WHERE `id` = 2");
    } catch (...) {
        terminada = true;
        segundo.join();
        EXPECT_EQ(falha, "") << "the other transaction was kept";
        throw;
    }
    terminada = true;
    segundo.join();
}

// C waits for row 2, which another session holds, longer than the session lets it wait.
void EsperaVencida(TConexaoBanco& C, const std::function<std::unique_ptr<TConexaoBanco>()>& Outro) {
    const auto outro = Outro();
    outro->StartTransaction();
    outro->Executar("UPDATE `p` SET `a` = 2 WHERE `id` = 2");
    try {
        C.Executar("UPDATE `p` SET `a` = 1 WHERE `id` = 2");
    } catch (...) {
        outro->Rollback();
        throw;
    }
}

}  // namespace

// What a transaction arranged for after its COMMIT (AoConfirmar) runs only once its COMMIT stores it: however else it
// ends, the step is dropped, and the next transaction's COMMIT does not run it. A transaction the server undid or
// lost with its session stores nothing of what its caller goes on to do, were the failure caught and the COMMIT
// asked for: they fail with the same message, and the Rollback that ends it needs no server. The connection then
// works as before, its next transaction's step run once.
TEST(ConexaoBanco, PassoAposCommitSoComOCommit) {
    const TFimSemCommit casos[] = {
        {"rolled back by its caller", [](TConexaoBanco& C, const auto&) { C.Rollback(); }, {}, false},
        {"undone by the server to end a deadlock", Impasse, {}, true},
        {"a lock wait given up", EsperaVencida, {}, true},
        {"its session lost",
         [](TConexaoBanco& C, const auto&) {
             DerrubarSessao(C);
             C.Executar("DO 1");
         },
         {},
         true},
        {"its session lost before its COMMIT",
         [](TConexaoBanco& C, const auto&) {
             DerrubarSessao(C);
             C.Commit();
         },
         {},
         true},
        {"its COMMIT never delivered",
         [](TConexaoBanco& C, const auto&) { C.Commit(); },
         {.Marca = "COMMIT", .Inteira = true, .PerderPedido = true},
         false},
    };
    for (const TFimSemCommit& c : casos) {
        SCOPED_TRACE(c.Descricao);
        TBancoTemporario banco;
        banco.Conexao().Executar("CREATE TABLE `t` (`a` int) ENGINE=InnoDB");
        banco.Conexao().Executar("CREATE TABLE `peso` (`a` int) ENGINE=InnoDB");
        banco.Conexao().Executar("CREATE TABLE `p` (`id` int PRIMARY KEY, `a` int) ENGINE=InnoDB");
        banco.Conexao().Executar("INSERT INTO `p` VALUES (1, 0), (2, 0)");
        TParametrosConexao parametros = banco.Conexao().Parametros();
        parametros.Banco = banco.Nome();
        const auto outro = [&] {
            auto o = std::make_unique<TConexaoBanco>(parametros);
            o->Conectar();
            return o;
        };
        TRetransmissor retransmissor(c.Falha);
        TConexaoBanco conexao(c.Falha.Marca.empty() ? parametros : retransmissor.Atraves(parametros));
        conexao.Registro = [](const std::string&) {};
        conexao.Conectar();
        conexao.Executar("SET SESSION innodb_lock_wait_timeout = 1");
        int passos = 0;

        conexao.StartTransaction();
        conexao.Executar("INSERT INTO `t` VALUES (1)");
        conexao.Executar("UPDATE `p` SET `a` = 1 WHERE `id` = 1");
        conexao.AoConfirmar([&] { ++passos; });
        std::string falha;
        try {
            c.Terminar(conexao, outro);
        } catch (const EBancoDados& e) {
            falha = e.what();
        }
        EXPECT_EQ(falha.empty(), c.Descricao == std::string("rolled back by its caller")) << falha;
        // A caller that catches the failure and goes on as if its transaction were open.
        for (const auto& depois : std::vector<std::function<void()>>{
                 [&] { conexao.Executar("INSERT INTO `t` VALUES (2)"); }, [&] { conexao.Commit(); }}) {
            if (!c.Desfeita) break;
            try {
                depois();
                ADD_FAILURE() << "went on in an undone transaction";
            } catch (const EBancoDados& e) {
                EXPECT_EQ(std::string(e.what()), falha);
            }
        }
        if (conexao.EmTransacao()) conexao.Rollback();
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(passos, 0);
        EXPECT_EQ(LinhasDeT(banco.Conexao()), 0);
        EXPECT_EQ(banco.Conexao().Consultar("SELECT SUM(`a`) FROM `p`")[0][0].toInt(), 0);

        int proximos = 0;
        EmTransacao(conexao, [&] {
            conexao.Executar("INSERT INTO `t` VALUES (3)");
            conexao.AoConfirmar([&] { ++proximos; });
        });
        EXPECT_EQ(passos, 0);
        EXPECT_EQ(proximos, 1);
        EXPECT_EQ(LinhasDeT(banco.Conexao()), 1);
    }
}
