// A save the server rolls back leaves nothing for the next one: station A's "GRAVAR" meets station B's transaction
// locking the same CT-e in the opposite order, the server undoes A's save to end the deadlock, and A's next clicks
// ("Incluir CTE", "GRAVAR", leaving a box) store and show what they store, as on a window just opened, while the
// table holds more CT-e than a window reads at once (its first page).

#include <functional>
#include <memory>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "EditorCteFixture.h"
#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "platform/db/DataSet.h"

namespace {

const std::string Desfeita =
    "GRAVAR CTE: Os dados estavam sendo gravados ao mesmo tempo por outra conexão com o servidor, e ele desfez esta "
    "gravação; nada foi gravado. Tente de novo em instantes.";

class DerivacaoCTe : public RegistroCTe {
protected:
    DerivacaoCTe() {
        GravarNota(chave::TIPONOTA, "SIMPLES");
        GravarTipo(chave::FINANCEIRO, "NF");
        J().PageControl->setCurrentIndex(1);
    }

    // Every instalment of the record's movement: value, state and history.
    std::string Parcelas(const std::string& Numero) {
        std::string texto;
        for (const auto& l : Consultar("SELECT p.Valor, p.Quitado, p.Historico FROM lancpag p JOIN lancbanco m ON "
                                       "m.Movimento = p.Numnota WHERE m.NotaFiscal = ? ORDER BY p.Documento",
                                       {QString::fromStdString(Numero)}))
            texto += (texto.empty() ? "" : "; ") + l[0].toString().toStdString() + " " + l[1].toString().toStdString() +
                     " " + l[2].toString().toStdString();
        return texto;
    }

    // Station B, on a data module and a connection of its own, in one transaction: writes rows of its own (the
    // finance desk's instalments of another movement, which make its transaction the larger one, the one the server
    // keeps), locks the lines of the CT-e Numero, waits until another session waits for a row, then asks for the
    // record's row, which that session holds.
    void TravarEmOrdemInversa(TEstacaoParalela& E, const std::string& Numero) {
        Tfrmmodule b;
        Conectar(b);
        TConexaoBanco& conexao = b.zconection_talvi;
        const QVariant numero = QString::fromStdString(Numero);
        const QVariant indice = conexao.Consultar("SELECT `INDEX` FROM notassai WHERE NotaFiscal = ?", {numero})[0][0];
        EmTransacao(conexao, [&] {
            for (int i = 1; i <= 40; ++i)
                conexao.Executar(
                    "INSERT INTO lancpag (Numnota, Valor, Quitado, Historico) VALUES (9999, 1, 'A RECEBER', ?)",
                    {QString("DUPLICATA %1").arg(i)});
            conexao.Consultar("SELECT 1 FROM itensnota WHERE NumNota = ? FOR UPDATE", {numero});
            E.Esperar();
            EsperarSessaoBloqueada(conexao, banco_.Nome(), [] { return false; });
            conexao.Consultar("SELECT 1 FROM notassai WHERE `INDEX` = ? FOR UPDATE", {indice});
        });
    }

    // "GRAVAR" at this station while station B locks the record Numero in the opposite order: refused.
    void GravarEmImpasse(const std::string& Numero) {
        TEstacaoParalela b([&](TEstacaoParalela& E) { TravarEmOrdemInversa(E, Numero); });
        b.Vai = true;
        prompter_.EsperarErro(Desfeita);
        ClicarComMouse(J().BitBtn12);
        b.Terminar();
        EXPECT_EQ(b.Falha, "") << "station B's transaction was kept";
    }
};

// CT-e 1 saved at 100 ("A VISTA"); other stations then issue 250 CT-e. Here the freight is typed as 150 and "GRAVAR"
// is refused by the deadlock: nothing of it stored, the window reading the record again. The clerk's next click, per
// row, then "Incluir CTE" and "GRAVAR" of the new CT-e: each stores, CT-e 1 at 150 with its one receipt of 150, the
// new one with its own movement, and the window stands on what is stored. Then another station's window, opened on
// the long table, issues one too.
TEST_F(DerivacaoCTe, GravacaoDesfeitaNaoDeixaNadaParaAProxima) {
    const struct {
        const char* Caso;
        std::function<void()> Clique;
    } proximos[] = {
        {"Incluir CTE", [&] { ClicarComMouse(J().BitBtn4); }},
        {"GRAVAR again", [&] { ClicarComMouse(J().BitBtn12); }},
        {"leaving a box",
         [&] {
             Digitar(J().DBEdit17, "faturamento@cliente.test");
             SairDoControle(J().DBEdit17);
         }},
    };
    for (const auto& c : proximos) {
        SCOPED_TRACE(c.Caso);
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM ") + tabela);
        NovoRegistro("1", {}, {{{"ValorUnit", 100.0}}});
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(Parcelas("1"), "100 RECEBIDA PAGAMENTO REF NFe1");
        Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, CondicaoPag) WITH RECURSIVE n(i) AS (SELECT 1001 UNION "
            "ALL SELECT i + 1 FROM n WHERE i < 1250) SELECT i, 'X', 'A VISTA' FROM n");

        DigitarNaGradeItens(J(), 0, "Valor Frete", "150");
        GravarEmImpasse("1");
        EXPECT_EQ(ColunaNota("1", "ValorTotalNOTA").toDouble(), 100);
        EXPECT_EQ(Parcelas("1"), "100 RECEBIDA PAGAMENTO REF NFe1");

        c.Clique();
        EXPECT_EQ(ColunaNota("1", "ValorTotalNOTA").toDouble(), 150);
        EXPECT_EQ(Parcelas("1"), "150 RECEBIDA PAGAMENTO REF NFe1");

        ClicarComMouse(J().BitBtn4);
        const std::string novo = J().Edit1->text().toStdString();
        ASSERT_NE(novo, "1");
        EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), novo);
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(ColunaNota(novo, "ValorTotalNOTA").toDouble(), 0);
        EXPECT_EQ(Parcelas(novo), "0 RECEBIDA PAGAMENTO REF NFe" + novo);
        EXPECT_EQ(Parcelas("1"), "150 RECEBIDA PAGAMENTO REF NFe1");
        EXPECT_FALSE(Nota().Alterado());
    }

    // A station whose window opens on the long table issues as well.
    const std::unique_ptr<TEstacaoCTe> outra = OutraEstacao("1");
    outra->Janela->PageControl->setCurrentIndex(1);
    ClicarComMouse(outra->Janela->BitBtn4);
    const std::string novo = outra->Janela->Edit1->text().toStdString();
    ASSERT_NE(novo, "1");
    ClicarComMouse(outra->Janela->BitBtn12);
    EXPECT_EQ(Parcelas(novo), "0 RECEBIDA PAGAMENTO REF NFe" + novo);
}

}  // namespace
