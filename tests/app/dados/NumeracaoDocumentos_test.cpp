// The numbers of the company's own CT-e and manifests: taken atomically by every workstation at once, passing over
// the numbers rows of another kind hold, and backed by a unique key that an upgrade adds without touching rows that
// already repeat a number.
#include "app/dados/NumeracaoDocumentos.h"

#include <ostream>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/EnviosCTe.h"
#include "platform/db/EscritorDDL.h"

namespace {

// One kind of document: how a document of that number is stored, and how a row of the same table that is not the
// company's own is.
struct TTipoDocumento {
    TDocumentoProprio Documento;
    const char* Tabela;
    const char* Numero;
    const char* Proprio;  // one "?" for the number
    const char* Alheio;   // null: every row of the table is the company's own
};
const TTipoDocumento Tipos[] = {
    {TDocumentoProprio::CTe, "notassai", "NotaFiscal",
     "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES (?, 'X', '57', '1')",
     "INSERT INTO notassai (NotaFiscal, Entrada, OP4, Serie) VALUES (?, 'C', '57', '1')"},
    {TDocumentoProprio::MDFe, "mdfe", "nummdfe", "INSERT INTO mdfe (nummdfe, modelo, serie) VALUES (?, '58', '1')",
     nullptr},
};

void PrintTo(const TTipoDocumento& Tipo, std::ostream* Saida) { *Saida << Tipo.Tabela; }

class Numeracao : public ::testing::TestWithParam<TTipoDocumento> {
protected:
    void SetUp() override { CriarBancoDoEsquema(banco_.Conexao(), TBancoEsquema::Empresa, banco_.Nome()); }
    TConexaoBanco& C() { return banco_.Conexao(); }
    int Contar() { return C().Consultar("SELECT COUNT(*) FROM " + Identificador(GetParam().Tabela))[0][0].toInt(); }
    void ApagarUm(const std::string& Numero) {
        C().Executar("DELETE FROM " + Identificador(GetParam().Tabela) + " WHERE " + Identificador(GetParam().Numero) +
                         " = ? LIMIT 1",
                     {QString::fromStdString(Numero)});
    }
    void Inserir(const char* Sql, const std::string& Numero) { C().Executar(Sql, {QString::fromStdString(Numero)}); }

    TBancoTemporario banco_;
};

constexpr const char* CnpjEmpresa = "12.345.678/0001-95";

// Two workstations making documents at once, each on its own connection with the program's statements, never
// take the same number, nor one a row of another kind holds.
TEST_P(Numeracao, DuasConexoesNuncaTomamOMesmoNumero) {
    ASSERT_TRUE(AtualizarNumeracao(C()).empty());
    const std::set<int64_t> alheios = GetParam().Alheio ? std::set<int64_t>{10, 11, 25} : std::set<int64_t>{};
    for (const int64_t n : alheios) Inserir(GetParam().Alheio, std::to_string(n));
    constexpr int PorConexao = 30;
    std::vector<int64_t> tomados[2];
    std::string falhas[2];
    const auto estacao = [&](int Indice) {
        try {
            TParametrosConexao p = ParametrosServidorTeste();
            p.Banco = banco_.Nome();
            TConexaoBanco conexao(p);
            conexao.Conectar();
            for (int i = 0; i < PorConexao; ++i)
                EmTransacao(conexao, [&] {
                    const int64_t numero = AlocarNumero(conexao, GetParam().Documento, "1", CnpjEmpresa).Numero;
                    conexao.Executar(GetParam().Proprio, {QString::number(numero)});
                    tomados[Indice].push_back(numero);
                });
        } catch (const std::exception& e) {
            falhas[Indice] = e.what();
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(falhas[0], "");
    EXPECT_EQ(falhas[1], "");
    std::set<int64_t> todos(tomados[0].begin(), tomados[0].end());
    todos.insert(tomados[1].begin(), tomados[1].end());
    std::set<int64_t> esperados;
    for (int64_t n = 1; esperados.size() < 2u * PorConexao; ++n)
        if (!alheios.count(n)) esperados.insert(n);
    EXPECT_EQ(todos, esperados);
    EXPECT_EQ(tomados[0].size() + tomados[1].size(), 2u * PorConexao);
    EXPECT_EQ(Contar(), 2 * PorConexao + static_cast<int>(alheios.size()));
}

// The next number is above every whole number the company's own documents hold (blanks around it allowed) and
// never goes back, even after a deletion; it is taken only inside a transaction.
TEST_P(Numeracao, AcimaDoQueEstaGuardadoENuncaVolta) {
    PrepararContadores(C());
    Inserir(GetParam().Proprio, " 41 ");
    Inserir(GetParam().Proprio, "A99");
    const auto tomar = [&] {
        int64_t n = 0;
        EmTransacao(C(), [&] { n = AlocarNumero(C(), GetParam().Documento, "1", CnpjEmpresa).Numero; });
        return n;
    };
    EXPECT_EQ(tomar(), 42);
    C().Executar("DELETE FROM " + Identificador(GetParam().Tabela));
    EXPECT_EQ(tomar(), 43);
    EXPECT_THROW(AlocarNumero(C(), GetParam().Documento, "1", CnpjEmpresa), EBancoDados);
}

// Rows that already repeat a number are reported and kept, and the key waits for them to be mended; then a second
// own document of a number is refused, while another carrier's document of that number is not.
TEST_P(Numeracao, RepetidosRelatadosENuncaApagados) {
    Inserir(GetParam().Proprio, "5");
    Inserir(GetParam().Proprio, "5");
    Inserir(GetParam().Proprio, "6");
    const std::vector<std::string> avisos = AtualizarNumeracao(C());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_NE(avisos[0].find("5"), std::string::npos) << avisos[0];
    EXPECT_NE(avisos[0].find("nada foi apagado"), std::string::npos) << avisos[0];
    EXPECT_EQ(Contar(), 3);
    Inserir(GetParam().Proprio, "6");  // no key yet
    EXPECT_EQ(AtualizarNumeracao(C()).size(), 2u);
    EXPECT_EQ(Contar(), 4);

    ApagarUm("5");
    ApagarUm("6");
    EXPECT_TRUE(AtualizarNumeracao(C()).empty());
    EXPECT_THROW(Inserir(GetParam().Proprio, "5"), EBancoDados);
    if (GetParam().Alheio) {
        Inserir(GetParam().Alheio, "5");
        Inserir(GetParam().Alheio, "5");
    }
    EXPECT_TRUE(AtualizarNumeracao(C()).empty()) << "a second upgrade changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Documentos, Numeracao, ::testing::ValuesIn(Tipos), [](const auto& Info) {
    return Info.param.Documento == TDocumentoProprio::CTe ? "CTe" : "MDFe";
});

// A database whose CT-e key was made on the series' text (so "001" and "1" told two series apart) gets it made again at
// start on the series' number: rows already repeating a CT-e of one series' number are listed, every record named with
// what to do, nothing deleted, and the key comes once they are mended; then a CT-e of series " 01" repeats the one of
// series "1", while one of series "2" is another series' CT-e, which the start lists as sharing the number.
TEST(ChaveDaSerie, ChaveAntigaRefeitaNoNumeroDaSerie) {
    TBancoTemporario banco;
    TConexaoBanco& c = banco.Conexao();
    CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
    c.Executar(
        "ALTER TABLE notassai ADD COLUMN numero_proprio VARCHAR(40) AS (IF(`Saida` = 'X' AND `OP4` = '57', "
        "CONCAT(TRIM(COALESCE(`Serie`, '')), '/', `NotaFiscal`), NULL)) VIRTUAL INVISIBLE");
    c.Executar("ALTER TABLE notassai ADD UNIQUE KEY numero_proprio (numero_proprio)");
    const auto inserir = [&](const char* Numero, const char* Serie) {
        c.Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES (?, 'X', '57', ?)",
                   {QString(Numero), QString(Serie)});
    };
    inserir("1", "001");
    inserir("1", "1");
    const auto chaves = [&] {
        std::set<std::string> nomes;
        for (const auto& l : c.Consultar("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE "
                                         "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'notassai' AND INDEX_NAME LIKE "
                                         "'numero%'"))
            nomes.insert(l[0].toString().toStdString());
        return nomes;
    };
    const auto registros = [&] {
        std::vector<std::string> r;
        for (const auto& l : c.Consultar("SELECT `INDEX` FROM notassai ORDER BY `INDEX`"))
            r.push_back(l[0].toString().toStdString());
        return r;
    };
    const std::string conselho =
        ". Cada número guarda um só CT-e: abra cada CT-e não enviado que não deve ficar com o número 1 e dê a ele "
        "outro número em \"Numero CTE\" (GRAVAR), ou exclua-o em \"Excluir CTE\"; o programa pergunta quais NF-e são "
        "dele, que vão com ele, e as outras ficam no número 1. Enquanto outro registro tiver o número, um CT-e não "
        "enviado não é gravado nem enviado.";
    const std::string ligadas =
        ". As notas fiscais (NF-e) se ligam ao CT-e só pelo número, e cada um deles mostra as de todos; nada foi "
        "apagado";
    EXPECT_EQ(AtualizarNumeracao(c),
              std::vector<std::string>{
                  "O número 1 é de 2 registros: CT-e 1 da série 001 (registro " + registros()[0] +
                  ", não enviado) e CT-e 1 da série 1 (registro " + registros()[1] + ", não enviado)" + ligadas +
                  ", e a chave que impede números repetidos só será criada depois de corrigidos" + conselho});
    EXPECT_EQ(c.Consultar("SELECT COUNT(*) FROM notassai")[0][0].toInt(), 2);
    EXPECT_EQ(chaves(), std::set<std::string>{"numero_proprio"});  // kept until the new one is made

    c.Executar("DELETE FROM notassai WHERE Serie = '001'");
    EXPECT_TRUE(AtualizarNumeracao(c).empty());
    EXPECT_EQ(chaves(), std::set<std::string>{"numero_do_cte"});
    EXPECT_THROW(inserir("1", " 01"), EBancoDados);
    EXPECT_TRUE(AtualizarNumeracao(c).empty()) << "a second start changes nothing";

    // Series 2 is another series, and the key lets it repeat the number: the start names both records.
    inserir("1", "2");
    EXPECT_EQ(AtualizarNumeracao(c),
              std::vector<std::string>{"O número 1 é de 2 registros: CT-e 1 da série 1 (registro " + registros()[0] +
                                       ", não enviado) e CT-e 1 da série 2 (registro " + registros()[1] +
                                       ", não enviado)" + ligadas + conselho});
    EXPECT_EQ(chaves(), std::set<std::string>{"numero_do_cte"});
    EXPECT_EQ(c.Consultar("SELECT COUNT(*) FROM notassai")[0][0].toInt(), 2);
}

// A database whose CT-e key was made on the number as written gets it made again at start on the number's value. While
// "9" and "09" share series 1 they are listed, nothing is rewritten, and the key made before stays; a lone "09" is
// kept as written, with its line, and a 9 of its series is then refused, while a 9 of another series is listed as
// sharing its number.
TEST(ChaveDaSerie, ChaveRefeitaNoValorDoNumero) {
    const struct {
        const char* Caso;
        std::vector<std::pair<const char*, const char*>> Registros;  // number and series
        std::vector<std::string> Avisos;
        std::set<std::string> Chaves;
    } casos[] = {
        {"9 and 09 in one series",
         {{"9", "1"}, {"09", "1"}, {"3", "1"}},
         {"O número 9 é de 2 registros: CT-e 9 da série 1 (registro 1, não enviado) e CT-e 09 da série 1 (registro 2, "
          "não enviado). As notas fiscais (NF-e) se ligam ao CT-e só pelo número, e cada um deles mostra as de todos; "
          "nada foi apagado, e a chave que impede números repetidos só será criada depois de corrigidos. Cada número "
          "guarda um só CT-e: abra cada CT-e não enviado que não deve ficar com o número 9 e dê a ele outro número em "
          "\"Numero CTE\" (GRAVAR), ou exclua-o em \"Excluir CTE\"; o programa pergunta quais NF-e são dele, que vão "
          "com ele, e as outras ficam no número 9. Enquanto outro registro tiver o número, um CT-e não enviado não é "
          "gravado nem enviado."},
         {"numero_da_serie"}},
        {"a lone 09", {{"09", "1"}, {"5", "2"}}, {}, {"numero_do_cte"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        TBancoTemporario banco;
        TConexaoBanco& c = banco.Conexao();
        CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
        c.Executar(
            "ALTER TABLE notassai ADD COLUMN numero_da_serie VARCHAR(40) AS (IF(`Saida` = 'X' AND `OP4` = '57', "
            "CONCAT(CAST(CONCAT('0', REGEXP_REPLACE(COALESCE(`Serie`, ''), '[^0-9]', '')) AS UNSIGNED), '/', "
            "`NotaFiscal`), NULL)) VIRTUAL INVISIBLE");
        c.Executar("ALTER TABLE notassai ADD UNIQUE KEY numero_da_serie (numero_da_serie)");
        const auto inserir = [&](const char* Numero, const char* Serie) {
            c.Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES (?, 'X', '57', ?)",
                       {QString(Numero), QString(Serie)});
            c.Executar("INSERT INTO itensnota (NumNota) VALUES (?)", {QString(Numero)});
        };
        for (const auto& [numero, serie] : caso.Registros) inserir(numero, serie);
        const auto conteudo = [&] {
            std::string texto;
            for (const char* sql :
                 {"SELECT NotaFiscal FROM notassai ORDER BY `INDEX`", "SELECT NumNota FROM itensnota ORDER BY ITEM"})
                for (const auto& l : c.Consultar(sql)) texto += l[0].toString().toStdString() + " ";
            return texto;
        };
        const std::string antes = conteudo();
        const auto chaves = [&] {
            std::set<std::string> nomes;
            for (const auto& l :
                 c.Consultar("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                             "DATABASE() AND TABLE_NAME = 'notassai' AND INDEX_NAME LIKE 'numero%'"))
                nomes.insert(l[0].toString().toStdString());
            return nomes;
        };
        EXPECT_EQ(AtualizarNumeracao(c), caso.Avisos);
        EXPECT_EQ(chaves(), caso.Chaves);
        EXPECT_EQ(conteudo(), antes);
        EXPECT_EQ(AtualizarNumeracao(c), caso.Avisos) << "a second start finds the same";
        EXPECT_EQ(conteudo(), antes);
        if (caso.Avisos.empty()) {
            EXPECT_THROW(c.Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES ('9', 'X', '57', "
                                    "'1')"),
                         EBancoDados);
            c.Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES ('9', 'X', '57', '2')");
            const std::vector<std::string> avisos = AtualizarNumeracao(c);
            ASSERT_EQ(avisos.size(), 1u);
            EXPECT_TRUE(avisos[0].starts_with("O número 9 ")) << avisos[0];
        }
    }
}

// The rows holding a number, whatever their series or kind, by their key; the one told of is the first that is not
// the record asked about.
TEST(ChaveDaSerie, DonosDoNumero) {
    TBancoTemporario banco;
    TConexaoBanco& c = banco.Conexao();
    CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
    c.Executar(
        "INSERT INTO notassai (`INDEX`, NotaFiscal, Saida, OP4, Serie) VALUES (7, '1', 'X', '57', '001'), "
        "(8, '1', 'X', '57', NULL), (9, '1', 'N', '55', '3'), (10, '2', 'X', '57', '1')");
    const std::vector<TDonoNumero> donos = DonosDoNumero(c, "1");
    ASSERT_EQ(donos.size(), 3u);
    const std::string textos[] = {"o número 1 já é do CT-e 1 da série 001 (registro 7); cada número guarda um só CT-e",
                                  "o número 1 já é do CT-e 1 sem série (registro 8); cada número guarda um só CT-e",
                                  "o número 1 já é da nota 1 da série 3 (registro 9); cada número guarda um só CT-e"};
    for (size_t i = 0; i < donos.size(); ++i) EXPECT_EQ(TextoNumeroDeOutro(donos[i]), textos[i]);
    EXPECT_EQ(OutroDono(donos, QVariant())->Registro.toInt(), 7);
    EXPECT_EQ(OutroDono(donos, 7)->Registro.toInt(), 8);
    EXPECT_EQ(OutroDono({donos[0]}, 7), nullptr);
    EXPECT_TRUE(DonosDoNumero(c, "3").empty());
    EXPECT_THROW(TravarNumerosCTe(c), EBancoDados);  // only inside a transaction
}

// The series share the numbers of the CT-e: while one station holds the numbers' lock with a CT-e 1 of series 1 not
// yet committed (a file being loaded), another station taking the next number of series 2 waits for it (here giving
// its wait up after a second, nothing taken); once the first commits, the second passes over 1.
TEST(ChaveDaSerie, NumeroDeOutraSerieEsperaPeloQueOTomou) {
    TBancoTemporario banco;
    TConexaoBanco& c = banco.Conexao();
    CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
    ASSERT_TRUE(AtualizarNumeracao(c).empty());
    TParametrosConexao p = ParametrosServidorTeste();
    p.Banco = banco.Nome();
    TConexaoBanco outra(p);
    outra.Conectar();
    outra.Executar("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
    outra.Executar("SET SESSION innodb_lock_wait_timeout = 1");
    const auto tomar = [&] {
        int64_t n = 0;
        EmTransacao(outra, [&] { n = AlocarNumero(outra, TDocumentoProprio::CTe, "2", "").Numero; });
        return n;
    };
    c.StartTransaction();
    TravarNumerosCTe(c);
    c.Executar("INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES ('1', 'X', '57', '1')");
    EXPECT_THROW(tomar(), EBancoDados);
    c.Commit();
    EXPECT_EQ(tomar(), 2);
}

// A send-mark table made before the digest of the document sent, or the environment it went to, was kept gets the
// missing columns at start, its marks kept with an empty digest and no environment; a second start changes nothing.
// A mark written since keeps its environment.
TEST(EnviosCTe, TabelaAntigaGanhaODigestEOAmbienteNaPartida) {
    for (const bool semDigest : {true, false}) {
        SCOPED_TRACE(semDigest ? "without digest nor environment" : "without environment");
        TBancoTemporario banco;
        TConexaoBanco& c = banco.Conexao();
        CriarBancoDoEsquema(c, TBancoEsquema::Empresa, banco.Nome());
        c.Executar("ALTER TABLE envio_cte DROP COLUMN tpamb");
        if (semDigest) c.Executar("ALTER TABLE envio_cte DROP COLUMN digest");
        c.Executar(
            "INSERT INTO envio_cte (registro, chave, estacao, inicio) VALUES (7, 'K', 'ana em fiscal-2', NOW())");
        PrepararContadores(c);
        PrepararContadores(c);
        const auto linhas = c.Consultar("SELECT registro, estacao, digest, tpamb FROM envio_cte");
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0][0].toInt(), 7);
        EXPECT_EQ(linhas[0][1].toString().toStdString(), "ana em fiscal-2");
        EXPECT_EQ(linhas[0][2].toString().toStdString(), "");
        EmTransacao(c, [&] {
            EXPECT_EQ(TravarEnvioCTe(c, 7)->Ambiente, std::nullopt);
            MarcarEnvioCTe(c, 8, "K8", taProducao, "ana em fiscal-2");
            MarcarEnvioCTe(c, 9, "K9", taHomologacao, "ana em fiscal-2");
            EXPECT_EQ(TravarEnvioCTe(c, 8)->Ambiente, taProducao);
            EXPECT_EQ(TravarEnvioCTe(c, 9)->Ambiente, taHomologacao);
        });
    }
}

}  // namespace
