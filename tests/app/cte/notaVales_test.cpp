/*
 * Checks the buttons that turn the current CT-e into a voucher or into a line of the planilhas
 * table. CteComNota builds one record with one item, Planilha adds the aidf rows that act as
 * spreadsheets, and the tests then click through J(). Results are read back with SQL, and both the
 * first entry and the rewrite are held against the same LinhaEsperada. The marks fichavale and
 * planilha on the CT-e record show whether an operation went through.
 */
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "app/JanelasTeste.h"

namespace {

using TLinhasVales = std::vector<std::vector<std::string>>;

class Vales : public JanelaCteAtual {
protected:
    // A recipient name of 45 characters, accented; its first 30 end in a blank.
    const std::string destinatario_ = "Destinatário Ação Comércio de Peças e Serviço";

    // The field names do not tell where the values end up. The item's LocalEstoque 4567 becomes
    // notafiscal and the record's NotaFiscal 123 becomes ncte; FCI gives the municipio, Modbc the
    // UF, MED the teldest, COMB the especie, and the record's Campo3 the telcli.
    void CteComNota() {
        NovoCte({{"NotaFiscal", "123"},
                 {"RazaoSocial", "Transportes Ação Ltda"},
                 {"nomecliente", "Cliente Conceição"},
                 {"Campo3", "3133334444"},
                 {"Quantidade", "12"},
                 {"ValorTotalNOTA", 1500.5}},
                {{{"LocalEstoque", "4567"},
                  {"Descprod", QString::fromStdString(destinatario_)},
                  {"FCI", "São João del-Rei"},
                  {"Modbc", "MG"},
                  {"MED", "3233335555"},
                  {"COMB", "CAIXA"}}});
    }
    // Serie "1" stands for a closed spreadsheet and an empty Serie for an open one, as the refusal
    // cases show. The tests add them in ascending Cod, so the last one added is the newest.
    void Planilha(int Codigo, const char* Serie) { Inserir("aidf", {{"Cod", Codigo}, {"Serie", Serie}}); }
    // The column order must match LinhaEsperada, which is compared by position. The obs column is
    // left out and checked on its own.
    TLinhasVales LinhasPlanilha() {
        return Consultar(
            "SELECT codaidf, notafiscal, ncte, destinatario, municipio, UF, cliente, teldest, telcli, "
            "volumes, especie, Valor, data, impressa, pg FROM planilhas ORDER BY id");
    }
    // Needs record 123 to exist, because the first cell is taken without looking at the row count.
    std::string Marca(const char* Coluna) {
        return Consultar(std::string("SELECT ") + Coluna + " FROM notassai WHERE NotaFiscal = '123'")[0][0];
    }
};

// The recipient is cut by characters, not bytes: the 30 include three accented letters, each two
// bytes in UTF-8, and the final blank is kept. The leading 2 is the Cod of the spreadsheet.
const std::vector<std::string> LinhaEsperada = {"2",
                                                "4567",
                                                "123",
                                                "Destinatário Ação Comércio de ",
                                                "São João del-Rei",
                                                "MG",
                                                "Cliente Conceição",
                                                "3233335555",
                                                "3133334444",
                                                "12",
                                                "CAIXA",
                                                "1500.5",
                                                "09/03/2023",
                                                "0",
                                                ""};

// The voucher mark is stored before the voucher window shows, and the window is modal.
TEST_F(Vales, GerarValeMarcaEMostraAJanelaModal) {
    CteComNota();
    std::string marcaNaAbertura;
    // Set up before the click, which does not return while the modal window is open. The mark is
    // read inside the handler because a reading after the close could not tell which came first.
    NoDialogo([&](QWidget* Dialogo) {
        EXPECT_EQ(Dialogo->objectName(), "Tfrmvales");
        EXPECT_EQ(Dialogo->windowTitle(), "Vales");
        EXPECT_TRUE(Dialogo->isModal());
        marcaNaAbertura = Marca("fichavale");
        Dialogo->close();
    });
    J().BitBtn33->click();
    EXPECT_EQ(marcaNaAbertura, "1");
    EXPECT_EQ(J().Gauge1->value(), 86);
    EXPECT_NE(J().Janela("Tfrmvales"), nullptr);
    EXPECT_FALSE(modulo_.zconection_talvi.EmTransacao());
    // The open dataset must show the mark as well, with the rest of the record still in place.
    EXPECT_EQ(DS("tblnota").FieldByName("fichavale").AsString(), "1");
    EXPECT_EQ(DS("tblnota").FieldByName("RazaoSocial").AsString(), "Transportes Ação Ltda");
}

// Entered twice, the invoice has one line in the newest spreadsheet, the recipient cut to 30 characters.
TEST_F(Vales, IncluirNFPlanilhaDuasVezesDaUmaLinha) {
    // Spreadsheet 1 is closed and 2 is open, so the line has to carry codaidf 2.
    Planilha(1, "1");
    Planilha(2, "");
    CteComNota();
    J().BitBtn34->click();
    EXPECT_EQ(LinhasPlanilha(), TLinhasVales{LinhaEsperada});
    EXPECT_EQ(Marca("planilha"), "1");

    banco_.Conexao().Executar("UPDATE itensnota SET COMB = 'PALETE' WHERE LocalEstoque = '4567'");
    // The item was changed in the database behind the dataset's back, so it must be reloaded for
    // the second click to see PALETE.
    DS("tblitensnota").Refresh();
    J().BitBtn34->click();
    TLinhasVales esperadas{LinhaEsperada};
    // Index 10 is especie. The second click rewrites the existing line: one row remains and only
    // this column differs.
    esperadas[0][10] = "PALETE";
    EXPECT_EQ(LinhasPlanilha(), esperadas);
    EXPECT_EQ(prompter_.Registro, std::vector<std::string>{});
}

// Without an open newest spreadsheet, or without an invoice line, the operation says so and writes nothing.
TEST_F(Vales, IncluirNFPlanilhaRecusada) {
    struct Caso {
        const char* nome;
        // Code and Serie pairs in order of entry. In the first case spreadsheet 2 is open, yet the
        // newer closed one still causes the refusal.
        std::vector<std::pair<int, const char*>> planilhas;
        bool comItem;
        const char* mensagem;
    } casos[] = {
        {"planilha mais nova encerrada",
         {{2, ""}, {3, "1"}},
         true,
         "Planilha 3 esta encerrada, inclua uma nova Planilha"},
        {"nenhuma planilha", {}, true, "Nenhuma Planilha cadastrada, inclua uma nova Planilha"},
        {"CTE sem NF", {{2, ""}}, false, "O CTE atual não tem NF para incluir na Planilha"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so leftover rows would spoil the next one; "nenhuma
        // planilha", for example, would find the spreadsheets of the case before.
        banco_.Conexao().Executar("DELETE FROM aidf");
        banco_.Conexao().Executar("DELETE FROM notassai");
        banco_.Conexao().Executar("DELETE FROM itensnota");
        for (const auto& [codigo, serie] : c.planilhas) Planilha(codigo, serie);
        if (c.comItem)
            CteComNota();
        else
            NovoCte({{"NotaFiscal", "123"}}, {});
        prompter_.EsperarMensagem(c.mensagem);
        J().BitBtn34->click();
        EXPECT_EQ(LinhasPlanilha(), TLinhasVales{});
        // A refusal must leave the record unmarked too, not just the table empty.
        EXPECT_EQ(Marca("planilha"), "");
    }
}

// The rewrite refreshes an existing line, even in a closed spreadsheet, and creates none.
TEST_F(Vales, RegravaplanilhaSoReescreveALinhaQueExiste) {
    // The only spreadsheet is closed, a state in which entering a new line is refused.
    Planilha(2, "1");
    CteComNota();
    J().Regravaplanilha->click();
    EXPECT_EQ(LinhasPlanilha(), TLinhasVales{});
    EXPECT_EQ(Marca("planilha"), "");

    // This line belongs to the CT-e through notafiscal 4567, the item's LocalEstoque. The rewrite
    // must reset impressa from "1" to "0" and pg from "PAGO" to empty, but leave obs alone.
    Inserir("planilhas", {{"codaidf", 2},
                          {"notafiscal", "4567"},
                          {"destinatario", "Antigo"},
                          {"impressa", "1"},
                          {"pg", "PAGO"},
                          {"obs", "mantida"}});
    DS("tblnota").Refresh();
    J().Regravaplanilha->click();
    EXPECT_EQ(LinhasPlanilha(), TLinhasVales{LinhaEsperada});
    EXPECT_EQ(Consultar("SELECT obs FROM planilhas"), TLinhasVales{{"mantida"}});
    EXPECT_EQ(Marca("planilha"), "1");
    EXPECT_TRUE(DS("tblplanilhas").Active());
    EXPECT_TRUE(DS("tblaidfplanilhas").Active());
}

}  // namespace
