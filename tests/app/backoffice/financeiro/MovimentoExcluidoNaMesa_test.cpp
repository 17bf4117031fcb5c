// A CT-e's movement that the finance desk deleted ("&Excluir") is the desk's decision: no store of the CT-e makes it
// again by itself, at this station or another; "Gravar" asks, once per click, and DUPLICATAS' "Gerar Financeiro" makes
// it again. The mark follows the record, not its number.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "MesaFinanceiraFixture.h"
#include "app/backoffice/financeiro/PassosLancamento.h"

namespace {

constexpr const char* Email = "financeiro@cliente.test";
constexpr const char* APrazoComoEsta = "\"A PRAZO\": as duplicatas digitadas em DUPLICATAS, em aberto";
constexpr const char* AVistaComoEsta = "\"A VISTA\": uma parcela recebida do total dele";
constexpr const char* DuasAbertas =
    "100 | A RECEBER | 30/10/2030 | DUPLICATA 001; 100 | A RECEBER | 29/11/2030 | DUPLICATA 002";

class MovimentoExcluidoNaMesa : public MesaFinanceira<RegistroCTe> {
protected:
    void Limpar() {
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM ") + tabela);
    }
    // The movements stored for the CT-e Numero, and their instalments, "; " between movements.
    std::string Financeiro(const std::string& Numero) {
        std::string texto;
        for (const auto& l : Consultar("SELECT Movimento FROM lancbanco WHERE EspecieNota = 'NF' AND NotaFiscal = ? "
                                       "ORDER BY Movimento",
                                       {QString::fromStdString(Numero)}))
            texto += (texto.empty() ? "" : "; ") + std::string("[") + Parcelas(l[0].toString().toStdString()) + "]";
        return texto;
    }
    // When the desk's delete of movement Mov of a CT-e stored was recorded, as the question shows it; empty when none
    // was.
    std::string Quando(const std::string& Mov) {
        try {
            const auto l = Consultar(
                "SELECT DATE_FORMAT(m.quando, '%d/%m/%Y %H:%i') FROM movimento_excluido_cte m "
                "JOIN notassai n ON n.`INDEX` = m.registro WHERE m.movimento = ?",
                {QString::fromStdString(Mov)});
            return l.size() == 1 ? l[0][0].toString().toStdString() : "";
        } catch (const std::exception&) {
            return "";
        }
    }
    std::string Pergunta(const std::string& Numero, const std::string& Mov, const std::string& Quitado,
                         const char* Como) {
        return "O movimento " + Mov + " do CT-e " + Numero + " foi excluído no financeiro (CONTROLE FINANCEIRO) em " +
               Quando(Mov) + (Quitado.empty() ? "" : ", com " + Quitado + " já quitados nele") +
               ". Gerar o financeiro dele de novo a partir do CT-e como está agora (" + Como +
               ")? Se não, o CT-e é gravado sem financeiro.";
    }
    // DUPLICATAS with its count chosen by keys.
    Tfrmdupli& Escolher(int Parcelas) {
        Tfrmdupli& d = Duplicatas();
        QTest::mouseClick(d.cbForma, Qt::LeftButton);
        d.cbForma->hidePopup();
        while (d.cbForma->currentIndex() < Parcelas - 1) QTest::keyClick(d.cbForma, Qt::Key_Down);
        return d;
    }
};

// CT-e 7 of 200, "A PRAZO" in 2 x 100 with nothing settled or with the first settled whole at the desk, or "A VISTA"
// (its cash instalment settled), and CT-e 9 beside it. The desk deletes CT-e 7's movement. Then: an e-mail typed and
// the box left; typed and the window moved to CT-e 9; "Gravar" answered "Não"; the other station's box left and
// "Gravar" answered "Não"; DUPLICATAS closed with its count chosen: CT-e 7 gets no movement, what was typed is
// stored. "Gravar" answered "Sim", or DUPLICATAS' "Gerar Financeiro", makes it again from the CT-e as it stands, and
// the next "Gravar" asks nothing.
TEST_F(MovimentoExcluidoNaMesa, NenhumaGravacaoImplicitaRefazOMovimento) {
    const struct {
        const char* Estado;
        bool APrazo;
        bool Baixar;          // the first instalment settled whole before the delete
        const char* Quitado;  // what the deleted movement held settled, as the question names it
    } estados[] = {
        {"A PRAZO, nothing settled", true, false, ""},
        {"A PRAZO, the first settled whole", true, true, "100,00"},
        {"A VISTA", false, false, "200,00"},
    };
    struct TCaminho {
        const char* Nome;
        bool SoAPrazo;
        std::function<void(const std::string& Pergunta)> Fazer;
        bool Refaz;  // the movement is made again
    };
    const TCaminho caminhos[] = {
        {"a box left", false,
         [&](const std::string&) {
             Digitar(J().DBEdit17, Email);
             SairDoControle(J().DBEdit17);
         },
         false},
        {"a move", false,
         [&](const std::string&) {
             Digitar(J().DBEdit17, Email);
             ClicarComMouse(J().BitBtn3);
             ASSERT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "9");
         },
         false},
        {"Gravar, Não", false,
         [&](const std::string& P) {
             Digitar(J().DBEdit17, Email);
             prompter_.EsperarConfirmacao(P, false);
             ClicarComMouse(J().BitBtn12);
         },
         false},
        {"the other station", false,
         [&](const std::string& P) {
             const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("7");
             b->Janela->PageControl->setCurrentIndex(1);
             Digitar(b->Janela->DBEdit17, "outro@cliente.test");
             SairDoControle(b->Janela->DBEdit17);
             Digitar(b->Janela->DBEdit17, Email);
             prompter_.EsperarConfirmacao(P, false);
             ClicarComMouse(b->Janela->BitBtn12);
         },
         false},
        {"DUPLICATAS closed", true,
         [&](const std::string&) {
             Escolher(2).close();
             Digitar(J().DBEdit17, Email);
             SairDoControle(J().DBEdit17);
         },
         false},
        {"Gravar, Sim", false,
         [&](const std::string& P) {
             Digitar(J().DBEdit17, Email);
             prompter_.EsperarConfirmacao(P, true);
             ClicarComMouse(J().BitBtn12);
         },
         true},
        {"Gerar Financeiro", true,
         [&](const std::string&) {
             Digitar(J().DBEdit17, Email);
             SairDoControle(J().DBEdit17);
             ClicarComMouse(Escolher(2).btnGerar);
         },
         true},
    };
    for (const auto& e : estados)
        for (const TCaminho& c : caminhos) {
            if (c.SoAPrazo && !e.APrazo) continue;
            SCOPED_TRACE(std::string(e.Estado) + ", " + c.Nome);
            Limpar();
            delete duplicatas_.data();
            Cte("7", e.APrazo);
            const std::string mov = Movimento("7");
            Inserir("notassai", {{"NotaFiscal", "9"}, {"Saida", "X"}, {"DataEmissao", QDate(2030, 9, 30)}});
            if (e.Baixar) {
                Mesa(mov);
                BaixarAPrimeira(*mesa_);
            }
            ExcluirNaMesa(mov);
            VoltarAoCTe();
            IrPara("7");
            const std::string pergunta = Pergunta("7", mov, e.Quitado, e.APrazo ? APrazoComoEsta : AVistaComoEsta);
            c.Fazer(pergunta);
            QApplication::processEvents();
            VoltarAoCTe();

            EXPECT_EQ(ColunaNota("7", "emailcli").toString().toStdString(), Email);
            if (!c.Refaz) {
                EXPECT_EQ(Financeiro("7"), "");
                continue;
            }
            const std::string refeito = Movimento("7");
            if (c.Nome == std::string("Gerar Financeiro"))
                EXPECT_EQ(Financeiro("7"),
                          "[100 | A RECEBER | 31/10/2030 | DUPLICATA 001; 100 | A RECEBER | "
                          "30/11/2030 | DUPLICATA 002]");
            else
                EXPECT_EQ(Financeiro("7"),
                          "[" + std::string(e.APrazo ? DuasAbertas : "200 | RECEBIDA | 30/09/2030 | A VISTA") + "]");
            // Made again, the movement is the record's as any other: the next "Gravar" asks nothing.
            IrPara("7");
            Digitar(J().DBEdit17, "outro@cliente.test");
            ClicarComMouse(J().BitBtn12);
            EXPECT_EQ(Movimento("7"), refeito);
        }
}

// The desk deletes CT-e 7's movement. CT-e 7 renumbered to 17 is still the CT-e whose movement the desk deleted:
// "Gravar" asks of CT-e 17. CT-e 9, renumbered to 7, and a new CT-e 7 after 17 was deleted, are other records: their
// stores make their movements, asking nothing. A CT-e whose movement was never made, finance switched on later, gets
// its movement from its next store, asked nothing.
TEST_F(MovimentoExcluidoNaMesa, AMarcaSegueORegistroNaoONumero) {
    const auto NumeroLiberado = [](const std::string& Antigo, const std::string& Novo) {
        return "O CT-e " + Antigo + " passou a ser o CT-e " + Novo +
               ", com as notas fiscais e o financeiro dele. O número " + Antigo +
               " ficou sem CT-e: se nenhum CT-e for gravado com ele, inutilize-o em \"Inutilizar CTE\".";
    };
    Cte("7", true);
    const std::string mov = Movimento("7");
    ExcluirNaMesa(mov);
    VoltarAoCTe();
    IrPara("7");
    Digitar(J().EditNotaFiscal, "17");
    prompter_.EsperarConfirmacao(Pergunta("17", mov, "", APrazoComoEsta), false);
    prompter_.EsperarMensagem(NumeroLiberado("7", "17"));
    ClicarComMouse(J().BitBtn12);
    ASSERT_FALSE(ColunaNota("17", "INDEX").isNull());
    EXPECT_EQ(Financeiro("17"), "");

    Cte("9", true);
    Digitar(J().EditNotaFiscal, "7");
    prompter_.EsperarMensagem(NumeroLiberado("9", "7"));
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Financeiro("7"), "[" + std::string(DuasAbertas) + "]");

    IrPara("17");
    prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 17?", true);
    ClicarComMouse(J().BtExcluir);
    EXPECT_TRUE(Consultar("SELECT 1 FROM movimento_excluido_cte").empty());
    IrPara("7");
    prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 7?", true);
    ClicarComMouse(J().BtExcluir);
    Cte("7", true);
    EXPECT_EQ(Financeiro("7"), "[" + std::string(DuasAbertas) + "]");

    GravarTipo(chave::FINANCEIRO, "");
    NovoRegistro("5", {{"CondicaoPag", "A VISTA"}}, {{{"ValorUnit", 200.0}}});
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Financeiro("5"), "");
    GravarTipo(chave::FINANCEIRO, "NF");
    Digitar(J().DBEdit17, Email);
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Financeiro("5"), "[200 | RECEBIDA | 30/09/2030 | A VISTA]");
}

}  // namespace
