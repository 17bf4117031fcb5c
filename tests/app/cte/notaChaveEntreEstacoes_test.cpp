// One key, one record, between stations at work at once: the program started on its company, the fake authority over
// HTTPS and the local SMTP peer, and a second station on the same databases with a data module of its own, on a thread
// of its own when both must be inside their saves together. A station giving a CT-e its key waits only for a station
// giving that same key: not for the other CT-e of the table.

#include <atomic>
#include <string>

#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "RegistroGravadoFixture.h"
#include "RetransmissorBanco.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/RespostaGravadaCTe.h"
#include "app/cte/nota.h"
#include "app/cte/registro/DerivacaoCTe.h"
#include "app/dados/ConfiguracaoBanco.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

// Station B, with a data module of its own on the program's databases: the CT-e Numero and one of its lines written
// as its datasets write them, in a transaction it leaves open (a long save), their rows held until it goes.
class TEstacaoQuePrende {
public:
    TEstacaoQuePrende(Tfrmmodule& Primeira, const std::string& Numero) {
        modulo_.ConfigurarConexoes({Primeira.zconection_talvi.Parametros(), Primeira.zconection_talviemp.Parametros()});
        modulo_.zconection_talvi.Conectar();
        TDataSet& nota = modulo_.DataSet("tblnota");
        TDataSet& itens = modulo_.DataSet("tblitensnota");
        nota.Open();
        EXPECT_TRUE(nota.Locate("NotaFiscal", {QString::fromStdString(Numero)}));
        itens.Open();
        modulo_.zconection_talvi.StartTransaction();
        nota.Edit();
        nota.FieldByName("Campo3").SetAsString("3133334444");
        nota.Post();
        itens.Edit();
        itens.FieldByName("Descprod").SetAsString("CAIXAS");
        itens.Post();
    }
    ~TEstacaoQuePrende() {
        modulo_.zconection_talvi.Rollback();
        modulo_.FecharConexao(TBancoEsquema::Empresa);
    }
    TEstacaoQuePrende(const TEstacaoQuePrende&) = delete;
    TEstacaoQuePrende& operator=(const TEstacaoQuePrende&) = delete;

private:
    Tfrmmodule modulo_;
};

class ChaveEntreEstacoes : public RegistroGravado {
protected:
    // Whether another session holds a row that Sql (a SELECT of one value) would lock: the server does not give it at
    // once.
    bool Presa(const std::string& Sql, const std::string& Valor) {
        TConexaoBanco conexao(J().Modulo().zconection_talvi.Parametros());
        conexao.Conectar();
        bool presa = false;
        EmLeituraTravada(conexao, [&] {
            try {
                conexao.Consultar(Sql + " FOR UPDATE NOWAIT", {QString::fromStdString(Valor)});
            } catch (const ELinhaPresa&) {
                presa = true;
            }
        });
        return presa;
    }
};

// Station B holds CT-e 1 and its line in a transaction it leaves open. Station A's server waits at most 2 s for a row
// another session holds (ComEsperaCurta), and A's "GERAR CTE" on another CT-e goes through: a new CT-e is marked as
// being sent, sent and its answer recorded; a CT-e whose authorization is kept here (its record's COMMIT lost) is
// finished from it, not sent again. Each ends authorized under its key, one send each, the mark ended, the mail sent.
TEST_F(ChaveEntreEstacoes, GerarCTeEnquantoOutraEstacaoPrendeOutroCTe) {
    constexpr int Recusa = 3;
    NovoRegistro();
    const std::string presa = numero_;
    TCommitPerdido perdido = CommitsPerdidos(Recusa)[0];
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa))
        if (!c.Gravou) perdido = c;
    const struct {
        const char* Caso;
        bool Guardada;
    } casos[] = {
        {"a new CT-e", false},
        {"a CT-e authorized and kept here, its record's COMMIT lost", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        if (c.Guardada) {
            EmitirSemGravar(perdido);
            QTest::qWait(Recusa * 1000 + 500);
        }
        const std::string chave = ChaveDoRegistro();
        const TEstacaoQuePrende b(J().Modulo(), presa);
        ASSERT_TRUE(Presa("SELECT 1 FROM notassai WHERE NotaFiscal = ?", presa));
        ASSERT_TRUE(Presa("SELECT 1 FROM itensnota WHERE NumNota = ?", presa));
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        ComEsperaCurta(J().Modulo().zconection_talvi, 2, [&] { ClicarEmGerar(); });
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
        EXPECT_EQ(Coluna(numero_, "Protocolo").size(), 15u);
        EXPECT_EQ(Marca(), "");
    }
}

// Station B gives its CT-e's key to its record in a transaction it holds open once written: as the authority's answer
// to its send (GravarRespostaCTe), or as the key typed into its box and saved through its data module, which checks
// each write as its window has it checked (VigiarGravacoesCTe). Meanwhile station A's clerk types that same key into
// "Chave_acesso" of another CT-e and clicks GRAVAR: A's save reaches its check while B's write is not committed, and B
// commits once A is seen waiting. B's record alone holds the key: A's save is refused naming it, nothing stored, and
// the key stays typed in the box.
TEST_F(ChaveEntreEstacoes, UmaChaveGravadaEmDoisRegistrosAoMesmoTempo) {
    const struct {
        const char* Caso;
        bool Resposta;
        const char* Situacao;  // of B's record, as A's refusal names it
    } casos[] = {
        {"the authority's answer at B, a key typed at A", true, "autorizado"},
        {"a key typed at B and at A", false, "não enviado"},
    };
    const TConfiguracaoBanco config{J().Modulo().zconection_talvi.Parametros(),
                                    J().Modulo().zconection_talviemp.Parametros()};
    const TLeiturasDerivacaoCTe leituras = J().LerParaDerivacaoCTe();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        const std::string deB = numero_, chave = ChaveDoRegistro();
        const QVariant registroB = Nota().FieldByName("INDEX").Value();
        NovoRegistro();
        const std::string deA = numero_;

        std::atomic<bool> gravouEmA = false;
        TEstacaoParalela b([&](TEstacaoParalela& E) {
            Tfrmmodule m;
            m.ConfigurarConexoes(config);
            m.zconection_talvi.Conectar();
            QObject janela;
            VigiarGravacoesCTe(janela, m,
                               {[] { return taHomologacao; }, [] { return EstacaoAtual("b"); },
                                [&](const QVariant& Registro, TDataSet& Escrito) {
                                    DerivarRegistroCTe(m, Registro, &Escrito, leituras);
                                }});
            TConexaoBanco& conexao = m.zconection_talvi;
            EmTransacao(conexao, [&] {
                if (c.Resposta) {
                    TRespostaCTe resposta;
                    resposta.Numero = deB;
                    resposta.Chave = chave;
                    resposta.Protocolo = QString("1313%1").arg(std::stoi(deB), 11, 10, QChar('0')).toStdString();
                    resposta.Ambiente = taHomologacao;
                    resposta.Fonte = "a resposta da SEFAZ";
                    resposta.DaSefaz = true;
                    const TRespostaGravada gravada = GravarRespostaCTe(conexao, registroB, resposta);
                    if (gravada.Desfecho != TRespostaGravada::TDesfecho::Gravada)
                        throw EROZuException("B's answer refused: " + gravada.Texto);
                } else {
                    TDataSet& nota = m.DataSet("tblnota");
                    nota.Open();
                    if (!nota.Locate("INDEX", {registroB})) throw EROZuException("B's record not found");
                    nota.Edit();
                    nota.FieldByName("Chave_acesso").SetAsString(chave);
                    nota.Post();
                }
                E.Esperar();
                EsperarSessaoBloqueada(conexao, config.Empresa.Banco, [&] { return gravouEmA.load(); });
            });
            m.FecharConexao(TBancoEsquema::Empresa);
        });
        ASSERT_FALSE(b.Terminada) << b.Falha;
        b.Vai = true;
        Digitar(J().DBEdit4, chave);
        prompter_.EsperarErro("GRAVAR CTE: O CT-e " + deA + " não foi gravado: a chave " + chave + " já é do CT-e " +
                              deB + " da série 1 (registro " + registroB.toString().toStdString() + ", " + c.Situacao +
                              "); cada chave guarda um só CT-e. Corrija a caixa \"Chave_acesso\" (ou \"Protocolo\"), "
                              "ou apague-a, e grave de novo.");
        ClicarComMouse(J().BitBtn12);
        gravouEmA = true;
        b.Terminar();
        EXPECT_EQ(b.Falha, "");
        EXPECT_EQ(Contar("SELECT GROUP_CONCAT(NotaFiscal) FROM notassai WHERE Chave_acesso = '" + chave + "'"), deB);
        EXPECT_EQ(J().DBEdit4->text().toStdString(), chave);
        EXPECT_TRUE(Nota().Alterado());
        Nota().Cancel();
    }
}

}  // namespace
