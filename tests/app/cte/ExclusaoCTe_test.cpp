#include "app/cte/registro/ExclusaoCTe.h"

#include <atomic>
#include <string>
#include <vector>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"

namespace {

using TLinhas = std::vector<std::vector<std::string>>;

// CT-e 8 "A VISTA" of 350 with one line, as "Incluir CTE" leaves it before its first save: no movement yet.
class ExclusaoCTe : public RegistroCTe {
protected:
    ExclusaoCTe() {
        GravarNota(chave::TIPONOTA, "SIMPLES");
        GravarTipo(chave::FINANCEIRO, "NF");
    }

    TLinhas Linhas(const std::string& Sql) {
        TLinhas linhas;
        for (const auto& linha : Consultar(Sql)) {
            linhas.emplace_back();
            for (const QVariant& v : linha) linhas.back().push_back(v.toString().toStdString());
        }
        return linhas;
    }

    // Station B deletes CT-e 8 as "Excluir CTE" does, on its own data module and connection: it reads the record at
    // once (its copy names no movement) and deletes it once let go. With Segurar, it holds its transaction open once
    // it has read the record's lines again (Dentro set then), until another session waits for a row or Fim is set.
    void ExcluirNaOutraEstacao(TEstacaoParalela& E, bool Segurar, std::atomic<bool>& Dentro,
                               const std::atomic<bool>& Fim) {
        Tfrmmodule m;
        Conectar(m, true);
        TDataSet& nota = m.DataSet("tblnota");
        TDataSet& itens = m.DataSet("tblitensnota");
        nota.Open();
        itens.Open();
        if (!nota.Locate("NotaFiscal", {"8"})) throw EROZuException("no record");
        const std::string banco = banco_.Nome();
        if (Segurar)
            itens.Observar([&](TMudancaDataSet Mudanca, int) {
                if (Mudanca != TMudancaDataSet::Dados || !m.zconection_talvi.EmTransacao() || Dentro.exchange(true))
                    return;
                EsperarSessaoBloqueada(m.zconection_talvi, banco, [&] { return Fim.load(); });
            });
        E.Esperar();
        EmTransacao(m.zconection_talvi, [&] { ApagarRegistroCTe(nota, itens); });
    }
};

// Station A saves CT-e 8 for the first time ("GRAVAR", "A VISTA": movement and receipt "RECEBIDA" of 350) while
// station B deletes it: one after the other, each in its window, or meeting with either one's transaction open.
// Whichever comes second sees what the first did: B's delete takes the movement A's save made (B's window, which read
// the record before A's save, is first refused and shows it as stored), or A's save is refused naming the record. No
// record, line or movement is left, nor an open instalment; the receipt stays, as a settled instalment does when its
// record goes.
TEST_F(ExclusaoCTe, GravacaoEExclusaoDeOutraEstacao) {
    enum class TOrdem { GravacaoAntes, ExclusaoAntes, ExclusaoDuranteGravacao, GravacaoDuranteExclusao };
    const struct {
        const char* Descricao;
        TOrdem Ordem;
    } casos[] = {
        {"save, then delete", TOrdem::GravacaoAntes},
        {"delete, then save", TOrdem::ExclusaoAntes},
        {"delete while the save's transaction is open", TOrdem::ExclusaoDuranteGravacao},
        {"save while the delete's transaction is open", TOrdem::GravacaoDuranteExclusao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        NovoRegistro("8", {}, {{{"ValorUnit", 350.0}}});
        J().PageControl->setCurrentIndex(1);
        const bool gravacaoPrimeiro = c.Ordem == TOrdem::GravacaoAntes || c.Ordem == TOrdem::ExclusaoDuranteGravacao;
        const auto gravarEmA = [&] {
            if (!gravacaoPrimeiro)
                prompter_.EsperarErro(
                    "GRAVAR CTE: O CT-e 8 foi excluído do servidor enquanto esta tela o mostrava: "
                    "nada foi gravado.");
            ClicarComMouse(J().BitBtn12);
        };

        if (c.Ordem == TOrdem::GravacaoAntes || c.Ordem == TOrdem::ExclusaoAntes) {
            const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("8");
            if (gravacaoPrimeiro) {
                gravarEmA();
                prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 8?", true);
                prompter_.EsperarErro(
                    "Excluir CTE: O CT-e 8 foi alterado em outra estação depois que a janela o leu: nada foi "
                    "excluído, e a janela passa a mostrá-lo como o servidor o guarda agora.");
                ClicarComMouse(b->Janela->BtExcluir);
                EXPECT_EQ(Linhas("SELECT COUNT(*) FROM notassai"), (TLinhas{{"1"}}));
            }
            prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 8?", true);
            ClicarComMouse(b->Janela->BtExcluir);
            if (!gravacaoPrimeiro) gravarEmA();
        } else {
            const bool segurar = c.Ordem == TOrdem::GravacaoDuranteExclusao;
            std::atomic<bool> dentro = false, gravado = false;
            TEstacaoParalela b([&](TEstacaoParalela& E) { ExcluirNaOutraEstacao(E, segurar, dentro, gravado); });
            QMetaObject::Connection durante;
            if (segurar) {
                b.Vai = true;
                ASSERT_TRUE(QTest::qWaitFor([&] { return dentro || b.Terminada; }, 10000));
            } else {
                // A's save has made its movement and receipt, in its transaction: B deletes meanwhile.
                durante = QObject::connect(J().Gauge1, &QProgressBar::valueChanged, [&](int Valor) {
                    if (Valor != 80 || b.Vai) return;
                    b.Vai = true;
                    EsperarSessaoBloqueada(banco_.Conexao(), banco_.Nome(), [&] { return b.Terminada.load(); });
                });
            }
            gravarEmA();
            gravado = true;
            QObject::disconnect(durante);
            b.Terminar();
            EXPECT_EQ(b.Falha, "");
        }

        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM notassai"), (TLinhas{{"0"}}));
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM itensnota"), (TLinhas{{"0"}}));
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM lancbanco"), (TLinhas{{"0"}}));
        EXPECT_EQ(Linhas("SELECT Quitado, Valor FROM lancpag"),
                  (gravacaoPrimeiro ? TLinhas{{"RECEBIDA", "350"}} : TLinhas{}));
    }
}

}  // namespace
