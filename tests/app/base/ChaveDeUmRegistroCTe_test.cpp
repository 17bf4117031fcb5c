// One key, one record, with many stations at work on a table of years of CT-e: the records that hold or compute a key
// are found through indexes, and a station recording a key waits only for a station giving that same key, never for
// the other rows of the table.
#include "app/base/ChaveDeUmRegistroCTe.h"

#include <algorithm>
#include <barrier>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "RegistroGeral.h"
#include "app/base/EventoDaChaveCTe.h"
#include "app/base/RespostaGravadaCTe.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"

namespace {

constexpr const char* Cnpj = "12345678000195";
// The CT-e a company issued before the test's own: numbers 1001 to 4000.
constexpr int PrimeiroAnterior = 1001, UltimoAnterior = 4000;

// The key of the company's CT-e Numero of series 1 issued on 30/09/2030, and the protocol of its authorization.
std::string ChaveDoCTe(int Numero) {
    return MontarChaveAcesso(31, EncodeDate(2030, 9, 30), Cnpj, 1, Numero, 1, CodigoNumericoDoNumero(Numero), 57, -1);
}
std::string ProtocoloDoCTe(int Numero) { return QString("1313%1").arg(Numero, 11, 10, QChar('0')).toStdString(); }

// The authority's authorization of CT-e Numero, as the send records it.
TRespostaCTe Autorizacao(int Numero) {
    TRespostaCTe r;
    r.Numero = std::to_string(Numero);
    r.Chave = ChaveDoCTe(Numero);
    r.Protocolo = ProtocoloDoCTe(Numero);
    r.Ambiente = taHomologacao;
    r.Fonte = "a resposta da SEFAZ";
    r.DaSefaz = true;
    return r;
}

// A station's company connection as the program makes it (ConfiguracaoBanco.h): its own session, at READ COMMITTED.
TParametrosConexao ComoOPrograma(const std::string& Banco) {
    TParametrosConexao p = ParametrosServidorTeste();
    p.Banco = Banco;
    p.LeituraConfirmada = true;
    return p;
}

// The record's row locked, as every road locks the record before it records an answer into it (TravarNota).
void TravarRegistro(TConexaoBanco& Conexao, const QVariant& Registro) {
    Conexao.Consultar("SELECT `INDEX` FROM `notassai` WHERE `INDEX` = ? FOR UPDATE", {Registro});
}

class ChaveDeUmRegistroCTe : public ::testing::Test {
protected:
    ChaveDeUmRegistroCTe() { CriarBancoDoEsquema(C(), TBancoEsquema::Empresa, banco_.Nome()); }

    TConexaoBanco& C() { return banco_.Conexao(); }

    // The company's CT-e issued before, each authorized under its key and protocol, with its NF-e line.
    void Anteriores() {
        const std::string numeros = "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(PrimeiroAnterior) +
                                    " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(UltimoAnterior) + ") ";
        C().Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, DataEmissao, Enviada, Chave_acesso, "
            "Protocolo) " +
                numeros +
                "SELECT i, 'X', '57', '1', '2030-09-30', 1, CONCAT('313009', ?, '57001', LPAD(i, 9, '0'), '1', "
                "LPAD(i, 8, '0'), '0'), CONCAT('1313', LPAD(i, 11, '0')) FROM n",
            {QString(Cnpj)});
        C().Executar("INSERT INTO itensnota (NumNota, Cor, ValorUnit) " + numeros +
                     "SELECT i, CONCAT('3130091122233300018155001', LPAD(i, 9, '0'), '1000000000'), 100 FROM n");
    }
    // The company's CT-e Numero of series Serie issued on 30/09/2030, unsent, with its NF-e line; its record.
    QVariant NovoCTe(int Numero, const char* Serie = "1") {
        const QString numero = QString::number(Numero);
        C().Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie, DataEmissao, Enviada, Chave_acesso, Protocolo) "
            "VALUES (?, 'X', '57', ?, '2030-09-30', 0, '', '')",
            {numero, QString(Serie)});
        C().Executar(
            "INSERT INTO itensnota (NumNota, Cor, ValorUnit) VALUES (?, ?, 100)",
            {numero, "3130091122233300018155001" + QString("%1").arg(Numero, 9, 10, QChar('0')) + "1000000000"});
        return C().Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0];
    }
    // Enviada, key and protocol of the record, "|"-separated.
    std::string Resposta(const QVariant& Registro) {
        return C()
            .Consultar("SELECT CONCAT_WS('|', Enviada, Chave_acesso, Protocolo) FROM notassai WHERE `INDEX` = ?",
                       {Registro})[0][0]
            .toString()
            .toStdString();
    }

    TBancoTemporario banco_;
};

// Two stations record the authority's answers of two different CT-e at the same moment, forty times: in each round
// each station has locked its own record when the other records its answer. Every answer is recorded, none undone by
// the server, and each record ends authorized with its own key.
TEST_F(ChaveDeUmRegistroCTe, RespostasDeOutrosCTeGravadasAoMesmoTempo) {
    constexpr int Rodadas = 40;
    Anteriores();
    std::map<int, QVariant> registros;
    for (int n = 1; n <= 2 * Rodadas; ++n) registros[n] = NovoCTe(n);
    ASSERT_EQ(AtualizarNumeracao(C()), std::vector<std::string>{});

    std::barrier encontro(2);
    std::vector<std::string> falhas[2];
    const auto estacao = [&](int Estacao) {
        TConexaoBanco conexao(ComoOPrograma(banco_.Nome()));
        for (int r = 0; r < Rodadas; ++r) {
            const int numero = 2 * r + Estacao + 1;
            bool encontrou = false;
            try {
                if (!conexao.Conectado()) conexao.Conectar();
                EmTransacao(conexao, [&] {
                    TravarRegistro(conexao, registros[numero]);
                    encontrou = true;
                    encontro.arrive_and_wait();  // the other station holds its own record now
                    const TRespostaGravada gravada = GravarRespostaCTe(conexao, registros[numero], Autorizacao(numero));
                    if (gravada.Desfecho != TRespostaGravada::TDesfecho::Gravada)
                        throw std::runtime_error("refused: " + gravada.Texto);
                });
            } catch (const std::exception& e) {
                falhas[Estacao].push_back("CT-e " + std::to_string(numero) + ": " + e.what());
            }
            if (!encontrou) encontro.arrive_and_wait();
            encontro.arrive_and_wait();  // the round ends for both
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();

    EXPECT_EQ(falhas[0], std::vector<std::string>{});
    EXPECT_EQ(falhas[1], std::vector<std::string>{});
    std::vector<std::string> semAResposta;
    for (const auto& [numero, registro] : registros)
        if (const std::string r = Resposta(registro); r != "1|" + ChaveDoCTe(numero) + "|" + ProtocoloDoCTe(numero))
            semAResposta.push_back("CT-e " + std::to_string(numero) + ": " + r);
    EXPECT_EQ(semAResposta, std::vector<std::string>{});
}

// Station B holds CT-e 1 and its line in a transaction it leaves open (a long save). Station A, whose server waits at
// most 2 s for a row another session holds, records the authority's answer about CT-e 2, with or without its own
// mark of a send: recorded, the mark ended.
TEST_F(ChaveDeUmRegistroCTe, RespostaGravadaEnquantoOutraEstacaoPrendeOutroCTe) {
    Anteriores();
    const QVariant presa = NovoCTe(1);
    ASSERT_EQ(AtualizarNumeracao(C()), std::vector<std::string>{});
    TConexaoBanco b(ComoOPrograma(banco_.Nome()));
    b.Conectar();
    b.StartTransaction();
    b.Executar("UPDATE notassai SET Campo3 = '3133334444' WHERE `INDEX` = ?", {presa});
    b.Executar("UPDATE itensnota SET ValorUnit = 150 WHERE NumNota = '1'");

    TConexaoBanco a(ComoOPrograma(banco_.Nome()));
    a.Conectar();
    int numero = 1;
    for (const bool marcado : {false, true}) {
        SCOPED_TRACE(marcado ? "its send marked with the key" : "no send marked");
        const QVariant registro = NovoCTe(++numero);
        if (marcado)
            EmTransacao(a, [&] { MarcarEnvioCTe(a, registro, ChaveDoCTe(numero), taHomologacao, "A em fiscal-1"); });
        TRespostaGravada gravada;
        ComEsperaCurta(a, 2, [&] {
            EmTransacao(a, [&] {
                TravarRegistro(a, registro);
                gravada = GravarRespostaCTe(a, registro, Autorizacao(numero));
            });
        });
        EXPECT_EQ(gravada.Desfecho, TRespostaGravada::TDesfecho::Gravada);
        EXPECT_EQ(gravada.Texto, "");
        EXPECT_EQ(Resposta(registro), "1|" + ChaveDoCTe(numero) + "|" + ProtocoloDoCTe(numero));
        EXPECT_EQ(C().Consultar("SELECT COUNT(*) FROM envio_cte")[0][0].toInt(), 0);
    }
    b.Rollback();
}

// A database where the start's one-time reading of keys ran before it read a key followed by one line feed, and was
// recorded done: CT-e 1 authorized with its key and protocol so stored. After the next start, the key typed into
// unsent CT-e 2, and then its protocol, are refused naming CT-e 1, and the authority's answer carrying them is not
// recorded into CT-e 2 but refused naming CT-e 1, which keeps them.
TEST_F(ChaveDeUmRegistroCTe, ChaveComQuebraDeLinhaDeVersaoAnterior) {
    PrepararContadores(C());
    C().Executar("INSERT INTO atualizacao_banco (nome, quando) VALUES ('chaves_lidas_cte', NOW())");
    const QVariant um = NovoCTe(1), dois = NovoCTe(2);
    C().Executar("UPDATE notassai SET Enviada = 1, Chave_acesso = ?, Protocolo = ? WHERE `INDEX` = ?",
                 {QString::fromStdString(ChaveDoCTe(1) + "\n"), QString::fromStdString(ProtocoloDoCTe(1) + "\n"), um});
    ASSERT_EQ(AtualizarNumeracao(C()), std::vector<std::string>{});

    const std::string doUm = " já é do CT-e 1 da série 1 (registro " + um.toString().toStdString() + ", autorizado)";
    EXPECT_EQ(ChaveDigitadaDeOutro(C(), dois, ChaveDoCTe(1), ""),
              "a chave " + ChaveDoCTe(1) + doUm + "; cada chave guarda um só CT-e");
    EXPECT_EQ(ChaveDigitadaDeOutro(C(), dois, "", ProtocoloDoCTe(1)),
              "o protocolo " + ProtocoloDoCTe(1) + doUm + "; cada chave guarda um só CT-e");
    TRespostaGravada gravada;
    EmTransacao(C(), [&] {
        TravarRegistro(C(), dois);
        gravada = GravarRespostaCTe(C(), dois, Autorizacao(1));
    });
    EXPECT_EQ(gravada.Desfecho, TRespostaGravada::TDesfecho::Recusada);
    EXPECT_NE(gravada.Texto.find(doUm), std::string::npos) << gravada.Texto;
    EXPECT_EQ(Resposta(dois), "0||");
    EXPECT_EQ(Resposta(um), "1|" + ChaveDoCTe(1) + "|" + ProtocoloDoCTe(1));
}

// The database a station finds: years of CT-e alone, or with two of the company's CT-e holding one number under series
// "1" and "001" (kept from before the one-number rule, without its unique key).
struct TBaseBuscas {
    const char* Nome;
    bool Gemeos;
};
void PrintTo(const TBaseBuscas& Base, std::ostream* Saida) { *Saida << Base.Nome; }

class BuscasPeloIndice : public ChaveDeUmRegistroCTe, public ::testing::WithParamInterface<TBaseBuscas> {};

// On a database the start brought up to date (AtualizarNumeracao), each lookup of the one-key rule reads the CT-e table
// and the marks of the sends through indexes, as the server plans each statement the lookup ran: the key, the
// protocol and the key of a send under way (DonosDaChave), the number (DonosDoNumero), a key typed into another record
// (ChaveDigitadaDeOutro, and the check of a record's write), the records holding or computing an answer's key
// (OutrosDaChave) and the events' check of a record's key.
TEST_P(BuscasPeloIndice, CadaBuscaPorUmIndice) {
    if (GetParam().Gemeos) C().Executar("ALTER TABLE notassai DROP INDEX IF EXISTS numero_do_cte");
    Anteriores();
    const QVariant autorizado = NovoCTe(7), enviado = NovoCTe(8), nove = NovoCTe(9);
    C().Executar("UPDATE notassai SET Enviada = 1, Chave_acesso = ?, Protocolo = ? WHERE `INDEX` = ?",
                 {QString::fromStdString(ChaveDoCTe(7)), QString::fromStdString(ProtocoloDoCTe(7)), autorizado});
    EmTransacao(C(), [&] { MarcarEnvioCTe(C(), enviado, ChaveDoCTe(8), taHomologacao, "B em fiscal-2"); });
    if (GetParam().Gemeos) NovoCTe(9, "001");
    EXPECT_EQ(AtualizarNumeracao(C()).size(), GetParam().Gemeos ? 1u : 0u);

    Tfrmmodule modulo;
    modulo.ConfigurarConexoes({ComoOPrograma(banco_.Nome()), ParametrosServidorTeste()});
    TConexaoBanco& conexao = modulo.zconection_talvi;
    conexao.Conectar();
    TDataSet& nota = modulo.DataSet("tblnota");
    nota.Open();
    const QVariant sessao = conexao.Consultar("SELECT CONNECTION_ID()")[0][0];

    const struct {
        const char* Busca;
        std::function<void()> Passos;
        QVariant Atual;  // the record tblnota stands on first (null: none)
    } buscas[] = {
        {"DonosDaChave of a key and its protocol",
         [&] { EXPECT_EQ(DonosDaChave(conexao, ChaveDoCTe(7), ProtocoloDoCTe(7)).size(), 1u); }},
        {"DonosDaChave of the key of a send under way",
         [&] { EXPECT_EQ(DonosDaChave(conexao, ChaveDoCTe(8), "").size(), 1u); }},
        {"DonosDoNumero", [&] { EXPECT_EQ(DonosDoNumero(conexao, "9").size(), GetParam().Gemeos ? 2u : 1u); }},
        {"ChaveDigitadaDeOutro",
         [&] { EXPECT_NE(ChaveDigitadaDeOutro(conexao, nove, ChaveDoCTe(7), ProtocoloDoCTe(7)), ""); }},
        {"RecusarChaveDigitadaDeOutro",
         [&] {
             nota.Edit();
             nota.FieldByName("Chave_acesso").SetAsString(ChaveDoCTe(7));
             EmLeituraTravada(conexao, [&] { EXPECT_THROW(RecusarChaveDigitadaDeOutro(nota), EROZuException); });
             nota.Cancel();
         },
         nove},
        {"OutrosDaChave of a key another record holds",
         [&] {
             EmLeituraTravada(conexao, [&] {
                 EXPECT_EQ(OutrosDaChave(conexao, nove, ChaveDoCTe(7), ProtocoloDoCTe(7)).Donos.size(), 1u);
             });
         }},
        {"OutrosDaChave of a key no record holds",
         [&] {
             EmLeituraTravada(conexao, [&] {
                 EXPECT_EQ(OutrosDaChave(conexao, nove, ChaveDoCTe(9), ProtocoloDoCTe(9)).Calculam.size(),
                           GetParam().Gemeos ? 2u : 0u);
             });
         }},
        {"RecusaChaveDeOutroRegistro",
         [&] {
             EmLeituraTravada(conexao,
                              [&] { EXPECT_EQ(RecusaChaveDeOutroRegistro(modulo, nota, "o cancelamento"), ""); });
         },
         autorizado},
    };
    TRegistroGeral registro(C());
    for (const auto& b : buscas) {
        SCOPED_TRACE(b.Busca);
        if (!b.Atual.isNull()) ASSERT_TRUE(nota.Locate("INDEX", {b.Atual}));
        registro.Limpar();
        b.Passos();
        EXPECT_GT(ConferirIndices(C(), registro.Instrucoes(sessao), "notassai|itensnota|envio_cte"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, BuscasPeloIndice,
                         ::testing::Values(TBaseBuscas{"AnosDeCTe", false}, TBaseBuscas{"GemeosDaSerie1e001", true}));

}  // namespace
