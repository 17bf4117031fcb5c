// What the finance desk holds typed against the CT-e's stores at the same station: a store, a failed store or a
// delete of a CT-e neither posts nor drops it, nor moves the desk; the desk's own post stores it and marks the
// movement as the desk's, refused, naming the movement, only when the CT-e's store deleted it. Where nothing is typed
// the desk shows what the CT-e stored.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "EventosCTeFixture.h"
#include "MesaFinanceiraFixture.h"
#include "Schemas.h"

namespace {

using DigitadoNaMesa = MesaFinanceira<RegistroCTe>;

// CT-e 8 and then CT-e 7, each of 200 in 2 x 100 due 30/10 and 29/11/2030. At the desk, on CT-e 7's movement or on
// CT-e 8's, the clerk types 15/12/2030 over instalment 2's due date and goes to the CT-e window without Enter. There
// the clerk types an e-mail into CT-e 7 and clicks "Gravar"; or clicks it after another station changed the record
// (refused); or clicks "Excluir CTE". The desk stays on its movement with the date typed, nothing of it stored; its
// "✓" then stores it and marks the movement as the desk's, or, the movement gone with CT-e 7, is refused naming it.
TEST_F(DigitadoNaMesa, GravacoesDoCTeNaoGravamNemDescartamODigitado) {
    const struct {
        const char* Caminho;
        std::function<void()> Fazer;
        bool Exclui;  // CT-e 7 and its movement go
    } caminhos[] = {
        {"Gravar",
         [&] {
             Digitar(J().DBEdit17, "financeiro@cliente.test");
             ClicarComMouse(J().BitBtn12);
             EXPECT_EQ(ColunaNota("7", "emailcli").toString().toStdString(), "financeiro@cliente.test");
         },
         false},
        {"a failed Gravar",
         [&] {
             Executar("UPDATE notassai SET OPCIONAL = 'outra estação' WHERE NotaFiscal = '7'");
             Digitar(J().DBEdit17, "financeiro@cliente.test");
             prompter_.EsperarErroIniciado("GRAVAR CTE: O CT-e 7 foi alterado em outra estação");
             ClicarComMouse(J().BitBtn12);
         },
         false},
        {"Excluir CTE",
         [&] {
             prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 7?", true);
             ClicarComMouse(J().BtExcluir);
             ASSERT_TRUE(Consultar("SELECT 1 FROM notassai WHERE NotaFiscal = '7'").empty());
         },
         true},
    };
    for (const bool noProprio : {true, false})
        for (const auto& c : caminhos) {
            SCOPED_TRACE(std::string(c.Caminho) + (noProprio ? ", the desk on CT-e 7's movement" : ", on CT-e 8's"));
            for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
                Executar(std::string("DELETE FROM ") + tabela);
            Cte("8", true);
            Cte("7", true);
            const std::string mov = Movimento(noProprio ? "7" : "8");
            Mesa(mov);
            DigitarVencimento("29/11/2030", "15/12/2030");
            VoltarAoCTe();
            IrPara("7");
            c.Fazer();

            EXPECT_EQ(mesa_->edtMovimento->text().toStdString(), mov);
            EXPECT_EQ(modulo_.DataSet("tblduplicli").State(), TDataSetState::dsEdit);
            EXPECT_FALSE(DaMesa(mov));
            if (!(c.Exclui && noProprio))
                EXPECT_EQ(Parcelas(mov),
                          "100 | A RECEBER | 30/10/2030 | DUPLICATA 001; 100 | A RECEBER | 29/11/2030 | DUPLICATA 002");

            if (c.Exclui && noProprio) {
                prompter_.EsperarErroIniciado("O MOVIMENTO " + mov +
                                              ", DO CT-e 7, FOI EXCLUÍDO EM OUTRA ESTAÇÃO: o CT-e 7 foi excluído "
                                              "(Excluir CTE).");
                GravarNaMesa();
                EXPECT_EQ(Parcelas(mov), "");
            } else {
                GravarNaMesa();
                EXPECT_EQ(Parcelas(mov),
                          "100 | A RECEBER | 30/10/2030 | DUPLICATA 001; 100 | A RECEBER | 15/12/2030 | DUPLICATA 002");
                EXPECT_TRUE(DaMesa(mov));
            }
            VoltarAoCTe();
        }
}

// With nothing typed at the desk, standing on CT-e 7's movement: "Gravar" of the CT-e turned "A VISTA" shows there
// what it stored, no open instalment and the cash one settled.
TEST_F(DigitadoNaMesa, SemDigitadoAMesaMostraOQueOCTeGravou) {
    Cte("7", true);
    const std::string mov = Movimento("7");
    Mesa(mov);
    VoltarAoCTe();
    QTest::mouseClick(J().DBComboBox1, Qt::LeftButton);
    J().DBComboBox1->hidePopup();
    QTest::keyClick(J().DBComboBox1, Qt::Key_Up);
    ASSERT_EQ(J().DBComboBox1->currentText().toStdString(), "A VISTA");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Parcelas(mov), "200 | RECEBIDA | 30/09/2030 | A VISTA");
    EXPECT_EQ(mesa_->grdAbertas->model()->rowCount(), 0);
    ASSERT_EQ(mesa_->grdQuitadas->model()->rowCount(), 1);
    EXPECT_EQ(mesa_->edtMovimento->text().toStdString(), mov);
}

class DigitadoNaMesaAoCancelar : public MesaFinanceira<EventosCTeTeste> {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }
};

// CT-e 8 of 200 in 2 x 100 stored by "Gravar", and the authorized CT-e nCT with movement 90 + nCT holding 2 x 100 due
// 30/10 and 29/11/2030. At the desk, on that movement or on CT-e 8's, the clerk types 15/12/2030 over instalment 2's
// due date, without Enter; in the CT-e window "CANCELAR CTE" cancels CT-e nCT at the authority, its movement deleted.
// The desk stays on its movement with the date typed, nothing of it stored; its "✓" then stores it and marks the
// movement as the desk's, or, on the cancelled CT-e's movement, is refused naming it.
TEST_F(DigitadoNaMesaAoCancelar, CancelamentoNaoGravaNemDescartaODigitado) {
    Cte("8", true);
    for (const int nCT : {6, 7}) {
        const bool noProprio = nCT == 7;
        SCOPED_TRACE(noProprio ? "the desk on the cancelled CT-e's movement" : "the desk on CT-e 8's movement");
        const double movimento = 90 + nCT;
        Inserir("lancbanco",
                {{"Movimento", movimento}, {"NotaFiscal", double(nCT)}, {"EspecieNota", "NF"}, {"Entrada", "X"}});
        for (const QDate vencimento : {QDate(2030, 10, 30), QDate(2030, 11, 29)})
            Inserir("lancpag", {{"Numnota", movimento},
                                {"DataVencimento", vencimento},
                                {"Valor", 100.0},
                                {"Quitado", "A RECEBER"},
                                {"Entrada", 1}});
        const std::string chave = NovoCTeEmitido(nCT, {{"movimento", movimento}});
        const std::string numero = std::to_string(nCT);
        const std::string mov = noProprio ? std::to_string(int(movimento)) : Movimento("8");
        const std::string antes = Parcelas(mov);
        Mesa(mov);
        DigitarVencimento("29/11/2030", "15/12/2030");
        VoltarAoCTe();
        IrPara(numero);
        prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
        prompter_.EsperarArquivo("Selecione a CTe", PastaCTe() + chave + "-cte.xml");
        prompter_.EsperarPergunta("WebServices Eventos: Cancelamento",
                                  "Identificador de controle do Lote de envio do Evento", "1", "1");
        prompter_.EsperarPergunta("WebServices Eventos: Cancelamento", "Justificativa", "", Justificativa);
        prompter_.EsperarMensagem("13500000000000" + std::to_string(Eventos().size() + 1));
        prompter_.EsperarMensagem("CTE " + numero + " CANCELADA COM SUCESSO.");
        Clicar(J().btnCancNF);
        ASSERT_EQ(ColunaNota(numero, "Cancelada").toInt(), 1);

        EXPECT_EQ(mesa_->edtMovimento->text().toStdString(), mov);
        EXPECT_EQ(modulo_.DataSet("tblduplicli").State(), TDataSetState::dsEdit);
        EXPECT_FALSE(DaMesa(mov));
        if (noProprio) {
            EXPECT_EQ(Parcelas(mov), "");
            prompter_.EsperarErroIniciado("O MOVIMENTO " + mov + ", DO CT-e " + numero +
                                          ", FOI EXCLUÍDO EM OUTRA ESTAÇÃO: o CT-e " + numero + " foi cancelado.");
            GravarNaMesa();
        } else {
            EXPECT_EQ(Parcelas(mov), antes);
            GravarNaMesa();
            EXPECT_EQ(Parcelas(mov),
                      "100 | A RECEBER | 30/10/2030 | DUPLICATA 001; 100 | A RECEBER | 15/12/2030 | DUPLICATA 002");
            EXPECT_TRUE(DaMesa(mov));
        }
        VoltarAoCTe();
    }
}

}  // namespace
