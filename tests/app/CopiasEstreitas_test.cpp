// Every road that copies a value from another column, a loaded document or a built text into a narrower column:
// the source at its full width and a control that fits, and the road's button clicked. The road stores the value
// whole or as the column holds it, or refuses before anything of the clerk's is lost, naming a box the clerk can
// change; a refusal never names a dataset.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "ImportacaoCTeFixture.h"
#include "ImportacaoNFeFixture.h"
#include "TestPaths.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/NFeArquivoFixture.h"
#include "app/backoffice/financeiro/ALTERAVALOR.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/DATA.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/backoffice/financeiro/PassosLancamento.h"
#include "app/backoffice/financeiro/locforn.h"
#include "app/backoffice/relatorios/RELNOTAS.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "app/dados/TabelasIniciais.h"
#include "app/mdfe/regtransp.h"
#include "app/registries/REP.h"
#include "app/registries/TRANSPORTADORAS.h"
#include "fiscal/cte/pcteCTe.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

namespace {

// A road of the table: what the clerk does with Valor as the source (setting the source up first), and the checks
// of what the road stored or refused. Cheio is the source at its full width, Cabe a control the target holds.
struct TCaminho {
    const char* Nome;
    std::string Cheio, Cabe;
    // Called once with Cheio and once with Cabe without being told which, so each road works out
    // from Valor itself whether to expect a store, a cut or a refusal.
    std::function<void(const std::string& Valor)> Percorrer;
};

// Each road with the source at its full width and with the control, Limpar run before each: no dialog it shows
// names one of the program's datasets.
void PercorrerCaminhos(std::span<const TCaminho> Caminhos, const std::function<void()>& Limpar,
                       TPrompterRoteiro& Prompter) {
    for (const TCaminho& c : Caminhos) {
        for (const std::string& valor : {c.Cheio, c.Cabe}) {
            SCOPED_TRACE(std::string(c.Nome) + ": " + valor);
            // The roads reuse the same keys, such as note 8 and movement 7, so the rows of the
            // previous value must go before the next one runs.
            Limpar();
            c.Percorrer(valor);
            for (const std::string& linha : Prompter.Registro)
                for (const char* dataset :
                     {"TBLQUITADOS", "tblduplicli", "tbllancamento", "tblnota", "qtransp", "tblplanilhas"})
                    EXPECT_EQ(linha.find(dataset), std::string::npos) << linha;
            // Emptied after each value so that a dataset name found in one dialog is reported
            // under its own trace and not again under the next.
            Prompter.Registro.clear();
        }
    }
}

// A text of exactly Caracteres characters, accented, that ends in no blank when cut anywhere.
std::string Largo(const std::string& Inicio, size_t Caracteres) {
    // Whole "Ação" units are appended until the length is reached or passed, then the surplus is
    // cut. Largo("Transportes ", 40) is 12 characters plus 7 units of 4, exactly 40 characters but
    // 54 bytes, so a cut counted in bytes gives a different text and fails the check.
    std::string texto = Inicio;
    while (Utf8Length(texto) < Caracteres) texto += "Ação";
    return Utf8Prefixo(texto, Caracteres);
}

// A NULL column reads as "<null>", which keeps it apart from an empty text in the comparisons.
std::string Texto(const QVariant& V) { return V.isNull() ? "<null>" : V.toString().toStdString(); }

// The main window on a company database, with CT-e files for its loaders.
class CopiasCTe : public ImportacaoCTeTeste {
protected:
    CopiasCTe() { GravarNota(chave::TIPONOTA, "SIMPLES"); }

    // Gives the first column of the first row. "(nenhum)" means that no row exists and "<null>"
    // that the row exists with an empty column; the checks rely on that difference to tell a
    // refused insertion from a value left out.
    std::string Valor(const std::string& Sql) {
        const auto linhas = Consultar(Sql);
        return linhas.empty() ? "(nenhum)" : Texto(linhas[0][0]);
    }
    void Limpar() {
        // What a refused road left typed is dropped first, as the clerk would.
        for (const char* nome : {"tblitensnota", "tblnota", "tbllancamento", "tblduplicli", "TBLQUITADOS"})
            modulo_.DataSet(nome).Cancel();
        // Emptying numeracao with notassai restarts the numbering, which is why the "Incluir CTE"
        // roads can expect the new record to be number 1 each time.
        for (const char* tabela :
             {"notassai", "itensnota", "lancbanco", "lancpag", "transp", "mdfe", "mdfe_veiculo", "numeracao"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        // Roads that check lancbanco or lancpag set this back to "NF" themselves, after Limpar has
        // run.
        GravarTipo(chave::FINANCEIRO, "");
        LimparPastaCTe();
        // The deletions above went straight to the database by SQL, so the rereading has to come
        // after them.
        Reler();
        J().ListBox1->clear();
    }
    // "GRAVAR" on the CT-e tab.
    void Gravar() {
        J().PageControl->setCurrentIndex(1);
        ClicarComMouse(J().BitBtn12);
    }
    // The carrier of the company's CNPJ, as stored before any check.
    void TransportadoraDaEmpresa(const std::string& Placa, const std::string& Uf) {
        // The plate is kept in the column Usuario and the vehicle's state in Ultacesso. The
        // carriers window names its boxes after the same columns, edtUsuario and edtUltacesso.
        Inserir("transp", {{"CNPJ", CnpjEmpresa},
                           {"Nome", "Transportes Ação"},
                           {"Usuario", QString::fromStdString(Placa)},
                           {"Ultacesso", QString::fromStdString(Uf)}});
    }
    // The carriers window over the main window, a new carrier of the company's CNPJ typed into it and "&Gravar"
    // clicked; Recusa, when given, is the refusal shown.
    void GravarNaJanelaTransportadoras(const char* Caixa, const std::string& Digitado, const std::string& Recusa) {
        // The window is a child of the main window, so the QPointer turns null if something else
        // deletes it first, and the delete at the end then does nothing.
        QPointer<TFRMTRANSPORTADORAS> janela = new TFRMTRANSPORTADORAS(J().Sessao(), &J());
        // With a parent the widget could be embedded in it; this flag makes it a top-level window
        // that can take the mouse clicks. It is set before show because changing the flag hides a
        // visible widget.
        janela->setWindowFlag(Qt::Window);
        janela->show();
        const auto edit = [&](const char* Nome) { return janela->findChild<QLineEdit*>(Nome); };
        ClicarComMouse(janela->findChild<QPushButton*>("btnIncluir"));
        Digitar(edit("edtCNPJ"), CnpjEmpresa);
        Digitar(edit("edtNome"), "TRANSPORTES DA EMPRESA");
        Digitar(edit(Caixa), Digitado);
        // The expected refusal is announced before the click because the dialog appears while the
        // click is still being handled.
        if (!Recusa.empty()) prompter_.EsperarErro(Recusa);
        ClicarComMouse(janela->findChild<QPushButton*>("btnGravar"));
        // Dropping the three letters "edt" turns the box name into the column name: "edtUsuario"
        // gives "Usuario".
        const std::string coluna = std::string(Caixa).substr(3);
        // A refusal must leave no carrier row at all, not a row with an empty or shortened value.
        EXPECT_EQ(Valor("SELECT `" + coluna + "` FROM transp"), Recusa.empty() ? Digitado : "(nenhum)");
        EXPECT_EQ(edit(Caixa)->text().toStdString(), Digitado);  // the typing stays, to be changed
        // Discards the new carrier that a refused save leaves pending, before its window is
        // deleted.
        modulo_.DataSet("qtransp").CancelUpdates();
        delete janela.data();
    }
    // The CT-e 101 written with the weight and, second, a volume in m³ of Metros, then units Unidades (none when
    // empty), loaded by the button (Arquivo: chosen in the file dialog).
    void Carregar(QPushButton* Botao, bool Arquivo, const std::string& Metros, const std::string& Unidades) {
        const std::string caminho = GravarCTe("001-cte.xml", 101, [&](cte::TCTe& c) {
            // Items counts from 0, so this is the fixture's second quantity. The first is left as
            // the fixture wrote it, and New below appends the units as a third. The call throws
            // out_of_range if the fixture's document carries fewer than two.
            cte::TInfQCollectionItem& m3 = c.infCTeNorm.infCarga.infQ.Items(1);
            m3.cUnid = uM3;
            m3.tpMed = "M3";
            m3.qCarga = std::stod(Metros);
            // Returning here leaves the document with weight and volume but no quantity in units,
            // the case in which the loaders must leave "Volumes" empty.
            if (Unidades.empty()) return;
            cte::TInfQCollectionItem& unidades = c.infCTeNorm.infCarga.infQ.New();
            unidades.cUnid = uUNIDADE;
            unidades.tpMed = "VOLUMES";
            unidades.qCarga = std::stod(Unidades);
        });
        MostrarAba();
        // Only the button that asks for a file gets this expectation; it must be in place before
        // the click that opens the dialog.
        if (Arquivo) prompter_.EsperarArquivo("Selecione o CT-e", caminho);
        ClicarComMouse(Botao);
    }
    std::vector<std::string> Lista() {
        // Copies the lines from top to bottom. Limpar clears the list, so after one load they all
        // belong to that load.
        std::vector<std::string> linhas;
        for (int i = 0; i < J().ListBox1->count(); ++i) linhas.push_back(J().ListBox1->item(i)->text().toStdString());
        return linhas;
    }
};

// The opening has 51 characters with its final blank, and nine more fill it up to 60. A cut at 50
// falls right after "Calçados" and one at 30 right after "Distribuidora", so no shortened form
// ends in a blank that a column or a comparison might drop.
const std::string Nome60 = Largo("Transportadora e Distribuidora Mineira de Calçados ", 60);
// Exactly 60 characters; its first 50 end at the "@", which makes the shortened form easy to
// recognise in a failure.
const std::string Email60 = "faturamento.transportes.distribuidora.mineira.sa1@empresa.br";

// Each helper below builds the exact text the clerk should see, or an empty reason when the value
// fits, and the roads derive their expectations from it. One body therefore covers both the
// full-width value and the control.
TEST_F(CopiasCTe, CadaCaminhoGuardaOuRecusaNaCaixa) {
    // It has 17 characters, or 15 once the blanks are removed, still more than the 7 a plate may
    // have.
    const std::string placaLonga = "ABC1D23 / DEF4G56";
    // Why a value copied from the carriers window does not fit: the state by the columns' width or, "XX" standing
    // for two letters that are no state's, by the documents' states; the plate by the MDF-e's (empty when it fits).
    const auto porqueUf = [](const std::string& Uf) {
        // Tested before the length, because "XX" has two characters and would otherwise count as
        // fitting. This helper knows no other invalid pair of letters, so a new one needs its own
        // case here.
        if (Uf == "XX")
            return "\"" + Uf +
                   "\" não é a sigla de um estado, e o CT-e e o MDF-e levam a de um dos 27 estados, como SP ou MG, ou "
                   "EX (exterior)";
        return Uf.size() <= 2 ? std::string()
                              : "\"" + Uf + "\" tem " + std::to_string(Utf8Length(Uf)) +
                                    " caracteres, e o CT-e e o MDF-e aceitam no máximo 2";
    };
    // Blanks do not count towards the plate's length and do not appear in the message: "ABC1D23 /
    // DEF4G56" is quoted as "ABC1D23/DEF4G56" with 15 characters.
    const auto porquePlaca = [](const std::string& Placa) {
        std::string placa;
        for (const char c : Placa)
            if (c != ' ') placa += c;
        return placa.size() <= 7 ? std::string()
                                 : "\"" + placa + "\" tem " + std::to_string(placa.size()) +
                                       " caracteres, e a placa do MDF-e leva no máximo 7 letras e algarismos, "
                                       "como ABC1234 ou ABC1D23";
    };
    // The opening "GRAVAR CTE: O CT-e" matters beyond this window: the MDF-e road below cuts and
    // replaces it by position to obtain its own message.
    const auto recusaCte = [](const char* Caixa, const std::string& Porque) {
        return "GRAVAR CTE: O CT-e copia a caixa \"" + std::string(Caixa) +
               "\" da janela TRANSPORTADORAS da transportadora Transportes Ação (CNPJ 12345678000195): " + Porque +
               ". Corrija a caixa \"" + Caixa + "\" da janela TRANSPORTADORAS e tente de novo.";
    };
    // Caixa is the carriers window's caption and Coluna the matching column of notassai. Digitado
    // is what the column should hold on success, which may differ from what the carrier has, as
    // when "sp" is stored as "SP".
    const auto veiculoNoCte = [&](const char* Caixa, const char* Coluna, const std::string& Porque,
                                  const std::string& Placa, const std::string& Uf, const std::string& Digitado) {
        TransportadoraDaEmpresa(Placa, Uf);
        NovoRegistro("8", {}, {{}});
        // This typed name reveals any loss. After a refusal it must still be in the box while the
        // database keeps "Ação Cliente Ltda"; after a save both hold the typed name.
        Digitar(J().EditRazaoSocial, "Digitada Ação");
        const std::string sql = "SELECT `" + std::string(Coluna) + "` FROM notassai WHERE NotaFiscal = '8'";
        // Read after the record exists but before the save, so a refusal is checked against what
        // the column really held, whether a value or NULL.
        const std::string antes = Valor(sql);
        const bool cabe = Porque.empty();
        if (!cabe) prompter_.EsperarErro(recusaCte(Caixa, Porque));
        Gravar();
        EXPECT_EQ(Valor(sql), cabe ? Digitado : antes);
        EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), "Digitada Ação");
        EXPECT_EQ(Valor("SELECT RazaoSocial FROM notassai WHERE NotaFiscal = '8'"),
                  cabe ? "Digitada Ação" : "Ação Cliente Ltda");
        // Ends the edit that a refused save leaves open on the record.
        Nota().Cancel();
    };
    // "&Incluir CTE" on the CT-e tab.
    const auto incluir = [&] {
        J().PageControl->setCurrentIndex(1);
        ClicarComMouse(J().BitBtn4);
    };
    // The company's box Caixa holding Dado, then "&Incluir CTE": a value too long for the new record's column is
    // left empty, and the clerk told where to change it.
    const auto incluirComDaEmpresa = [&](const char* Caixa, const char* Coluna, const char* CaixaCte, int Maximo,
                                         const std::string& Dado) {
        // The company's columns carry the same names as the boxes of its window, so Caixa serves
        // both the statement and the message. Without a WHERE the value goes to each company in
        // the table.
        empresas_.Conexao().Executar(std::string("UPDATE empresa SET `") + Caixa + "` = ?",
                                     {QString::fromStdString(Dado)});
        // Lengths are compared in characters. "12345678000195" has 14 against a maximum of 10, and
        // "MG/SP" has 5 against 2, so both bring up the message.
        const bool cabe = Utf8Length(Dado) <= static_cast<size_t>(Maximo);
        if (!cabe)
            prompter_.EsperarMensagem("O CT-e 1 foi incluído sem estes valores, que não cabem nele:\n- a caixa \"" +
                                      std::string(Caixa) + "\" da janela EMPRESAS: \"" + Dado + "\" tem " +
                                      std::to_string(Utf8Length(Dado)) + " caracteres, e a caixa \"" + CaixaCte +
                                      "\" do CT-e aceita no máximo " + std::to_string(Maximo) + ". Corrija a caixa \"" +
                                      Caixa + "\" da janela EMPRESAS para os próximos CT-e e preencha a caixa \"" +
                                      CaixaCte + "\" deste.");
        incluir();
        // Unlike a refusal, the record is created in both cases; only the value that does not fit
        // is missing.
        EXPECT_EQ(Valor("SELECT NotaFiscal FROM notassai"), "1");
        // The column must be NULL, not a shortened value: the start of a number or of a state pair
        // would look like real data.
        EXPECT_EQ(Valor(std::string("SELECT `") + Coluna + "` FROM notassai"), cabe ? Dado : "<null>");
    };
    const TCaminho caminhos[] = {
        {"GRAVAR, financeiro: o nome do tomador no movimento e nas parcelas (Nome 50)", Nome60,
         Largo("Transportes ", 40),
         [&](const std::string& Nome) {
             // Limpar has just blanked this setting; the road needs "NF" for the save to create
             // the movement and its instalments.
             GravarTipo(chave::FINANCEIRO, "NF");
             NovoRegistro("8", {}, {{{"ValorUnit", 150.0}}});
             Digitar(J().EditRazaoSocial, Nome);
             Gravar();
             EXPECT_EQ(Valor("SELECT RazaoSocial FROM notassai WHERE NotaFiscal = '8'"), Nome);
             EXPECT_EQ(Valor("SELECT Nome FROM lancbanco"), Nome);
             // The prefix of a 40-character name is the name itself, so this one line checks both
             // the cut of the long name and the whole storage of the control.
             EXPECT_EQ(Valor("SELECT Nome FROM lancpag"), Utf8Prefixo(Nome, 50));
         }},
        {"GRAVAR, financeiro A PRAZO: o e-mail do cliente no movimento (Recebedor 50)", Email60,
         "financeiro@empresa.br",
         [&](const std::string& Email) {
             GravarTipo(chave::FINANCEIRO, "NF");
             // One instalment of 150 covers the whole item value of 150. RazaoSocial is the
             // 60-character name in both runs, so the instalment's shortened name is checked even
             // when the e-mail is the short control.
             NovoRegistro("8",
                          {{"Recebedor", QString::fromStdString(Email)},
                           {"RazaoSocial", QString::fromStdString(Nome60)},
                           {"CondicaoPag", "A PRAZO"},
                           {"BOLETO1", "001"},
                           {"VENC1", QDate(2030, 10, 30)},
                           {"VALOR1", 150.0}},
                          {{{"ValorUnit", 150.0}}});
             Gravar();
             EXPECT_EQ(Valor("SELECT Recebedor FROM notassai WHERE NotaFiscal = '8'"), Email);
             EXPECT_EQ(Valor("SELECT Recebedor FROM lancbanco"), Utf8Prefixo(Email, 50));
             // The filter on Quitado picks the open instalment out of whatever the save stored in
             // lancpag.
             EXPECT_EQ(Valor("SELECT Nome FROM lancpag WHERE Quitado = 'A RECEBER'"), Utf8Prefixo(Nome60, 50));
         }},
        {"Duplicatas do CT-e, Gerar: o nome do tomador nas parcelas (Nome 50)", Nome60, Largo("Transportes ", 40),
         [&](const std::string& Nome) {
             GravarTipo(chave::FINANCEIRO, "NF");
             QPointer<Tfrmdupli> duplicatas = new Tfrmdupli(modulo_, &J());
             NovoRegistro(
                 "8",
                 {{"RazaoSocial", QString::fromStdString(Nome)}, {"CondicaoPag", "A PRAZO"}, {"ValorTotalNOTA", 100.0}},
                 {{{"ValorUnit", 100.0}}});
             duplicatas->show();
             // The click gives the list the focus; its popup is then closed so that the Down keys
             // move the selection of the box itself. The loop stops at index 2, the third entry,
             // and needs a list with at least three entries to end.
             QTest::mouseClick(duplicatas->cbForma, Qt::LeftButton);
             duplicatas->cbForma->hidePopup();
             while (duplicatas->cbForma->currentIndex() < 2) QTest::keyClick(duplicatas->cbForma, Qt::Key_Down);
             ClicarComMouse(duplicatas->btnGerar);
             // The third entry yields three instalments, which also shows that the intended
             // payment form was chosen.
             EXPECT_EQ(Valor("SELECT COUNT(*) FROM lancpag"), "3");
             // MIN reduces the three rows to one value. A name cut too short would sort before the
             // expected one and so be the one returned.
             EXPECT_EQ(Valor("SELECT MIN(Nome) FROM lancpag"), Utf8Prefixo(Nome, 50));
             EXPECT_EQ(Valor("SELECT Nome FROM lancbanco"), Nome);
             delete duplicatas.data();
         }},
        {"GRAVAR, a PLACA da transportadora da empresa", placaLonga, "ABC1D23",
         [&](const std::string& Placa) {
             veiculoNoCte("PLACA", "PlacaVeiculo", porquePlaca(Placa), Placa, "MG", Placa);
         }},
        {"GRAVAR, a UF VEICULO da transportadora da empresa", "SP/MG", "SP",
         [&](const std::string& Uf) { veiculoNoCte("UF VEICULO", "UFveiculo", porqueUf(Uf), "ABC1D23", Uf, Uf); }},
        {"GRAVAR, a UF VEICULO da transportadora da empresa que não é de um estado", "XX", "sp",
         [&](const std::string& Uf) {
             // The control "sp" must be stored as "SP", hence UpperCase in the expected value as
             // well as in the reason, while the carrier itself receives the text unchanged.
             veiculoNoCte("UF VEICULO", "UFveiculo", porqueUf(UpperCase(Uf)), "ABC1D23", Uf, UpperCase(Uf));
         }},
        {"MDF-e, a transportadora escolhida para o veículo: a PLACA", placaLonga, "ABC1D23",
         [&](const std::string& Placa) {
             TransportadoraDaEmpresa(Placa, "MG");
             // The MDF-e has to exist, and both datasets have to be reread after it was inserted
             // by SQL, so that the chosen carrier goes to MDF-e 5.
             Inserir("mdfe", {{"nummdfe", "5"}});
             for (const char* nome : {"tblmdfe", "tblmdfe_veiculo"}) modulo_.DataSet(nome).AbrirOuReler();
             QPointer<Tfrmregtransp> escolha = new Tfrmregtransp(J().Sessao(), &J());
             escolha->motorista = "MDFE";
             escolha->show();
             QTableView* grade = escolha->DBGrid1;
             // The grid has no cell to click until its model has loaded the carrier, so the road
             // waits for the row before asking for its position.
             ASSERT_TRUE(QTest::qWaitFor([&] { return grade->model()->rowCount() == 1; }));
             const bool cabe = porquePlaca(Placa).empty();
             // The MDF-e refusal is the CT-e one without the title: substr drops "GRAVAR CTE: "
             // and replace swaps the next six characters, "O CT-e", for "O MDF-e".
             if (!cabe)
                 prompter_.EsperarErro(recusaCte("PLACA", porquePlaca(Placa))
                                           .substr(std::string("GRAVAR CTE: ").size())
                                           .replace(0, 6, "O MDF-e"));
             // Clicking a cell of the first row, here its third column, is what makes the choice.
             QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                               grade->visualRect(grade->model()->index(0, 2)).center());
             // When refused, no vehicle row may exist, and the window stays open so that another
             // carrier can be chosen; when accepted, the plate is stored and the window closes.
             EXPECT_EQ(Valor("SELECT placa FROM mdfe_veiculo WHERE num_mdfe = '5'"), cabe ? Placa : "(nenhum)");
             EXPECT_EQ(escolha->isVisible(), !cabe);
             modulo_.DataSet("tblmdfe_veiculo").Cancel();
             delete escolha.data();
         }},
        {"TRANSPORTADORAS, &Gravar: a PLACA da transportadora da empresa", placaLonga, "ABC1D23",
         [&](const std::string& Placa) {
             const std::string porque = porquePlaca(Placa);
             // This window's own message begins with the caption of its box and has no title in
             // front. An empty text tells the helper to expect a successful save.
             GravarNaJanelaTransportadoras("edtUsuario", Placa, porque.empty() ? "" : "\"PLACA\": " + porque + ".");
         }},
        {"TRANSPORTADORAS, &Gravar: a UF VEICULO da transportadora da empresa", "SP/MG", "MG",
         [&](const std::string& Uf) {
             const std::string porque = porqueUf(Uf);
             GravarNaJanelaTransportadoras("edtUltacesso", Uf, porque.empty() ? "" : "\"UF VEICULO\": " + porque + ".");
         }},
        {"Incluir CTE, o Cpf da empresa na PlacaVeiculo (10)", "12345678000195", "ABC1D23",
         [&](const std::string& Cpf) { incluirComDaEmpresa("Cpf", "PlacaVeiculo", "PlacaVeiculo", 10, Cpf); }},
        {"Incluir CTE, a Filial da empresa na UF do veículo (2)", "MG/SP", "MG",
         [&](const std::string& Filial) { incluirComDaEmpresa("Filial", "UFveiculo", "UF", 2, Filial); }},
        {"Incluir CTE, a SERIE de nota.ini na Serie (5)", "001/RJ", "2",
         [&](const std::string& Serie) {
             GravarNota(chave::SERIE, Serie);
             // A copy of the counters is taken before the click, to prove afterwards that a
             // refused inclusion has not used up a number.
             const std::string contadores = Conteudo("numeracao");
             // "001/RJ" has 6 characters against 5. Unlike the company's values above, a series
             // that does not fit stops the whole inclusion and is not merely left out.
             const bool cabe = Serie.size() <= 5;
             if (!cabe)
                 prompter_.EsperarErro(
                     "Incluir CTE: SERIE de nota.ini: \"" + Serie +
                     "\" tem 6 caracteres, e a caixa \"Serie\" do CT-e aceita no máximo 5: nenhum "
                     "CT-e foi incluído e nenhum número foi usado. Corrija SERIE em nota.ini e tente de "
                     "novo.");
             incluir();
             EXPECT_EQ(Valor("SELECT COUNT(*) FROM notassai"), cabe ? "1" : "0");
             if (cabe) EXPECT_EQ(Valor("SELECT Serie FROM notassai"), Serie);
             if (!cabe) EXPECT_EQ(Conteudo("numeracao"), contadores);
         }},
        {"Carregar Xmls, o país do destinatário da NF-e (ICMSSN202 60, o xPais do CT-e)",
         Largo("REPUBLICA FEDERATIVA ", 60), "ARGENTINA",
         [&](const std::string& Pais) {
             NovoRegistro("8", {}, {});
             TNFeTeste nf;
             // size counts bytes, 80 for the accented 60-character country and 9 for "ARGENTINA",
             // so the two runs use invoices 480 and 409, each with its own key and file name.
             nf.nNF = std::to_string(400 + Pais.size());
             nf.Chave = ChaveTeste(400 + static_cast<int>(Pais.size()));
             nf.DestXPais = Pais;
             prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(nf, PastaCTe(), nf.nNF + "-nfe.xml"));
             MostrarAba();
             ClicarComMouse(J().BitBtn7);
             Gravar();
             // The item is found by the invoice's key, which the import leaves in the column Cor;
             // the country is expected whole in ICMSSN202.
             EXPECT_EQ(Valor("SELECT ICMSSN202 FROM itensnota WHERE Cor = '" + nf.Chave + "'"), Pais);
         }},
    };
    PercorrerCaminhos(
        caminhos, [this] { Limpar(); }, prompter_);
}

// The loaders put in "Volumes" the document's quantity in units, never its volume in m³ (the second quantity here,
// which the column could not take either) nor its weight.
TEST_F(CopiasCTe, CarregadoresLevamAsUnidadesAosVolumes) {
    const struct {
        const char* Nome;
        QPushButton* Botao;
        bool Arquivo;
    } carregadores[] = {{"Carregar CTE em lote", J().BitBtn64, false},
                        {"Carregar sem consulta", J().BitBtn67, false},
                        {"Carregar CT-eletronico", J().BitBtn42, true}};
    for (const auto& c : carregadores) {
        // "12.3456" is a volume an integer cannot hold, while "3" would pass for a number of
        // units. Only a loader that picks the quantity by its unit code stores 7 in both cases.
        for (const std::string& metros : {"12.3456", "3"}) {
            SCOPED_TRACE(std::string(c.Nome) + ": " + metros + " m3");
            Limpar();
            Carregar(c.Botao, c.Arquivo, metros, "7");
            EXPECT_EQ(Valor("SELECT Quantidade FROM notassai WHERE NotaFiscal = '101'"), "7");
            // The list holds the number alone: a load that found its units adds no notice.
            EXPECT_EQ(Lista(), std::vector<std::string>{"101"});
        }
        SCOPED_TRACE(std::string(c.Nome) + ": sem unidades");
        Limpar();
        Carregar(c.Botao, c.Arquivo, "12.3456", "");
        // The batch's re-save keeps what the authorized document carries: no volumes.
        EXPECT_EQ(Valor("SELECT Quantidade FROM notassai WHERE NotaFiscal = '101'"), "<null>");
        // The item's quantity must be empty as well, so that neither the volume nor the weight
        // slips in there.
        EXPECT_EQ(Valor("SELECT Qte FROM itensnota WHERE NumNota = '101'"), "<null>");
        // Without units the CT-e is still loaded, and the second line tells the clerk why
        // "Volumes" is empty.
        EXPECT_EQ(Lista(),
                  (std::vector<std::string>{"101",
                                            "CT-e 101: o XML não traz quantidade em unidades (infQ de unidade 03): "
                                            "\"Volumes\" ficou vazio"}));
    }
}

// The finance windows and the spreadsheet over the main window of JanelaCteAtual (clock on 09/03/2023).
class CopiasRetaguarda : public JanelaCteAtual {
protected:
    CopiasRetaguarda() {
        lancamento_ = new Tfrmlanca1(modulo_, &J());
        fornecedores_ = new TfrmlocFORN(modulo_, &J());
        baixa_ = new TFRMBAIXA(modulo_, &J());
        reparcelar_ = new TFRMALTERAVALOR(modulo_, &J());
        valorData_ = new TFRMDATA(modulo_, &J());
        // Registered under their class names, so that a button of one window opens the very
        // instance held here, whose boxes and buttons the roads then use.
        J().GuardarJanela("TfrmlocFORN", fornecedores_);
        J().GuardarJanela("TFRMBAIXA", baixa_);
        J().GuardarJanela("TFRMALTERAVALOR", reparcelar_);
        J().GuardarJanela("TFRMDATA", valorData_);
        // Filled once for each test object and left alone by Limpar; the road that changes the
        // payment form needs "30/60" to be among them.
        PreencherTabelaInicial(banco_.Conexao(), TTabelaInicial::FormasPagamento);
    }
    // A derived destructor runs before those of its bases, so the windows go while the data module
    // and main window they were given still exist. A window already deleted by its parent is a
    // null QPointer, and deleting null does nothing.
    ~CopiasRetaguarda() override {
        for (QWidget* w : {static_cast<QWidget*>(lancamento_.data()), static_cast<QWidget*>(fornecedores_.data()),
                           static_cast<QWidget*>(baixa_.data()), static_cast<QWidget*>(reparcelar_.data()),
                           static_cast<QWidget*>(valorData_.data())})
            delete w;
    }

    std::string Valor(const std::string& Sql) {
        const auto linhas = Consultar(Sql);
        // Consultar gives the rows of this fixture as text already, so no conversion from QVariant
        // is needed here.
        return linhas.empty() ? "(nenhum)" : linhas[0][0];
    }
    void Limpar() {
        // Pending edits are cancelled before the tables are emptied, so that a record left open by
        // the last road cannot be posted into them later. The stock tables are not in the list
        // below; the test that uses them empties them itself.
        for (const char* nome :
             {"tblitensnota", "tblnota", "tbllancamento", "tblduplicli", "TBLQUITADOS", "tblclientes"})
            DS(nome).Cancel();
        for (const char* tabela :
             {"lancbanco", "lancpag", "clientes", "notassai", "itensnota", "aidf", "planilhas", "cadvendedor"})
            banco_.Conexao().Executar(std::string("DELETE FROM `") + tabela + "`");
    }
    // Movement 7 of 600 to receive, of the party Nome whose contact is Contato, and its open instalment of 600.
    void Movimento(const std::string& Nome, const std::string& Contato, bool ComParcela) {
        Inserir("lancbanco", {{"Movimento", 7},
                              {"NotaFiscal", 7},
                              {"Entrada", "X"},
                              {"ValorTotalNOTA", 600.0},
                              {"DataEmissao", QDate(2023, 3, 1)},
                              {"Nome", QString::fromStdString(Nome)},
                              {"Recebedor", QString::fromStdString(Contato)}});
        // Without an instalment, any open one found afterwards was created by the road; with one,
        // the settlement window has something to work on.
        if (ComParcela)
            Inserir("lancpag", {{"Numnota", 7},
                                {"Quitado", "A RECEBER"},
                                {"Valor", 600.0},
                                {"Entrada", 1},
                                {"DataVencimento", QDate(2023, 4, 9)}});
        for (const char* nome : {"tbllancamento", "tblduplicli", "TBLQUITADOS"}) DS(nome).Open();
        // Open alone does not reread a dataset that is already open, so Refresh brings in the rows
        // just inserted by SQL.
        DS("tbllancamento").Refresh();
        // The windows work on the current record, which must be movement 7. A failed ASSERT leaves
        // only this method, not the road that called it.
        ASSERT_TRUE(DS("tbllancamento").Locate("Movimento", {7}));
    }
    // The finance entry window shown and active on movement 7.
    void MostrarLancamento() {
        // The window stays open from one road to the next, so later calls use its refresh button
        // and confirm that movement 7 is the one shown. Movimento must have been called first.
        if (lancamento_->isVisible()) {
            ClicarComMouse(lancamento_->btnAtualizar);
            ASSERT_EQ(lancamento_->edtMovimento->text().toStdString(), "7");
            return;
        }
        lancamento_->resize(1366, 768);
        lancamento_->show();
        // Located again after show, so that movement 7 is current whatever showing the window did
        // to the dataset's position.
        ASSERT_TRUE(DS("tbllancamento").Locate("Movimento", {7}));
        lancamento_->activateWindow();
        // Typing and clicks reach the window reliably only once it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(lancamento_));
    }
    // The party and contact of every open instalment of movement 7, in the order stored.
    std::vector<std::vector<std::string>> Abertas() {
        return Consultar(
            "SELECT Nome, Operador FROM lancpag WHERE Numnota = 7 AND Quitado = 'A RECEBER' ORDER BY "
            "Documento");
    }

    QPointer<Tfrmlanca1> lancamento_;
    QPointer<TfrmlocFORN> fornecedores_;
    QPointer<TFRMBAIXA> baixa_;
    QPointer<TFRMALTERAVALOR> reparcelar_;
    QPointer<TFRMDATA> valorData_;
};

TEST_F(CopiasRetaguarda, CadaCaminhoGuardaComoAColunaCabe) {
    // The movement's name (60) into the instalments' Nome (50), its contact (50) into their Operador (30).
    const auto parcelasDoMovimento = [&](const std::string& Nome, bool ComParcela,
                                         const std::function<void()>& Clicar) {
        // The contact is itself the name cut to 50 characters, so a 60-character name is shortened
        // twice on its way: to 50 for the movement's contact and from there to 30 for the
        // instalment's Operador.
        const std::string contato = Utf8Prefixo(Nome, 50);
        Movimento(Nome, contato, ComParcela);
        Clicar();
        const auto abertas = Abertas();
        // Guards the call to back below, which is undefined on an empty vector.
        ASSERT_FALSE(abertas.empty());
        // The last instalment by Documento is the one compared. For the long name it holds
        // "Transportadora e Distribuidora Mineira de Calçados" and the contact "Transportadora e
        // Distribuidora".
        EXPECT_EQ(abertas.back(), (std::vector<std::string>{Utf8Prefixo(Nome, 50), Utf8Prefixo(contato, 30)}));
        // Copying must not shorten the source: the movement keeps all 60 characters.
        EXPECT_EQ(Valor("SELECT Nome FROM lancbanco WHERE Movimento = 7"), Nome);
    };
    // The settlement window's button, then the values typed into the window it opens and its "Concluir".
    const auto pelaBaixa = [&](QPushButton* Botao, QWidget* Janela,
                               const std::vector<std::pair<QLineEdit*, const char*>>& Digitados,
                               QPushButton* Concluir) {
        baixa_->show();
        ClicarComMouse(Botao);
        // Proves that the button opened the window held by the fixture before anything is typed
        // into its boxes.
        ASSERT_TRUE(Janela->isVisible());
        for (const auto& [caixa, texto] : Digitados) Digitar(caixa, texto);
        ClicarComMouse(Concluir);
        // Hidden again so that the next road finds the settlement window closed and shows it
        // afresh.
        baixa_->hide();
    };
    // At 25 characters it fits both the 50 of Nome and the 30 of Operador, so the control must
    // arrive whole in both columns.
    const std::string nomeCurto = Largo("Transportes ", 25);
    const TCaminho caminhos[] = {
        {"Forma de pagamento: as parcelas geradas", Nome60, nomeCurto,
         [&](const std::string& Nome) {
             // The movement starts with no instalment, so those compared can only come from
             // changing the payment form to "30/60".
             parcelasDoMovimento(Nome, false, [&] {
                 MostrarLancamento();
                 TrocarForma(*lancamento_, "30/60");
             });
         }},
        {"REPARCELAR CONTA: a parcela do que falta", Nome60, nomeCurto,
         [&](const std::string& Nome) {
             // Of the 600 open, 40,00 is entered as received; the instalment checked is the one
             // left open for the rest.
             parcelasDoMovimento(Nome, true, [&] {
                 pelaBaixa(baixa_->btnReparcelar, reparcelar_,
                           {{reparcelar_->edtRecebido, "40,00"}, {reparcelar_->edtProximaParcela, "20/04/2023"}},
                           reparcelar_->btnConcluir);
             });
         }},
        {"ALTERAR VALOR E DATA: a parcela alterada", Nome60, nomeCurto,
         [&](const std::string& Nome) {
             // The open instalment gets a new value and due date, and its party and contact must
             // still be those of the movement, cut to their columns.
             parcelasDoMovimento(Nome, true, [&] {
                 pelaBaixa(baixa_->btnAlterar, valorData_,
                           {{valorData_->edtValor, "500"}, {valorData_->edtData, "15/05/2023"}},
                           valorData_->btnConcluir);
             });
         }},
        {"===, o fornecedor escolhido: endereço e número no OPCIONAL (40)",
         Largo("RUA PROFESSOR FRANCISCO DE CASTRO MONTEIRO ", 60), "RUA A",
         [&](const std::string& Endereco) {
             Inserir("clientes", {{"CNPJ", "11222333000181"},
                                  {"Codigo", "77"},
                                  {"Nome", "FORNECEDOR"},
                                  {"Endereco", QString::fromStdString(Endereco)},
                                  {"NUM", "1250"},
                                  {"Cliente", 1},
                                  {"Ativo", 1}});
             // The movement starts with another party and no contact, so finding "FORNECEDOR"
             // afterwards proves that the choice was copied and saved.
             Movimento("ANTES", "", false);
             MostrarLancamento();
             // The action is set up before the click on btnParte, because it has to run while the
             // supplier window is open. It clicks the second column of the only row; an ASSERT
             // failing in here leaves just the lambda.
             NoDialogo([&](QWidget* Dialogo) {
                 ASSERT_EQ(Dialogo, fornecedores_.data());
                 QTableView* grade = fornecedores_->grdClientes;
                 ASSERT_TRUE(QTest::qWaitFor([&] { return grade->model()->rowCount() == 1; }));
                 QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                                   grade->visualRect(grade->model()->index(0, 1)).center());
             });
             ClicarComMouse(lancamento_->btnParte);
             ClicarComMouse(lancamento_->btnGravar);
             EXPECT_EQ(Valor("SELECT Nome FROM lancbanco WHERE Movimento = 7"), "FORNECEDOR");
             // The address and " ,1250" are joined first and cut afterwards. "RUA A ,1250" fits
             // whole, whereas the long address alone fills the 40 characters, ending in "MONTEI",
             // and the number is dropped.
             EXPECT_EQ(Valor("SELECT OPCIONAL FROM lancbanco WHERE Movimento = 7"),
                       Utf8Prefixo(Endereco + " ,1250", 40));
         }},
        {"TIPO DOC, o tipo da lista no movimento (EspecieNota 20)", "PROMISSORIA", "NF",
         [&](const std::string& Tipo) {
             Movimento("ANTES", "", false);
             MostrarLancamento();
             Digitar(lancamento_->cbTipoDoc, Tipo);
             ClicarComMouse(lancamento_->btnGravar);
             // "PROMISSORIA" has 11 characters and the column takes 20, so here the longer value
             // must also be stored whole.
             EXPECT_EQ(Valor("SELECT EspecieNota FROM lancbanco WHERE Movimento = 7"), Tipo);
         }},
        {"Incluir NF Planilha: \"Tel Contato\" no telefone da planilha (30)", Largo("(31) 3333-4444 ramal ", 200),
         "3133334444",
         [&](const std::string& Telefone) {
             Inserir("aidf", {{"Cod", 2}, {"Serie", ""}});
             // The item's MED carries a different telephone number, so the value found in telcli
             // shows which of the two was copied.
             NovoCte({{"NotaFiscal", "123"}, {"Campo3", QString::fromStdString(Telefone)}},
                     {{{"LocalEstoque", "4567"}, {"MED", "3233335555"}}});
             ClicarComMouse(J().BitBtn34);
             // Only the copy is shortened, to 30 characters; the CT-e keeps all 200, as the next
             // check confirms.
             EXPECT_EQ(Valor("SELECT telcli FROM planilhas"), Utf8Prefixo(Telefone, 30));
             EXPECT_EQ(Valor("SELECT Campo3 FROM notassai WHERE NotaFiscal = '123'"), Telefone);
         }},
        {"REP, o representante escolhido para o cliente (REPRESENTANTE 40)", Largo("Representante Comercial ", 50),
         "ANA",
         [&](const std::string& Nome) {
             Inserir("cadvendedor", {{"Numero", 1}, {"Nome", QString::fromStdString(Nome)}});
             Inserir("clientes", {{"CNPJ", "11222333000181"}, {"Nome", "CLIENTE"}});
             TDataSet& clientes = DS("tblclientes");
             // The dataset is reread after the SQL insertion and placed on the client, because the
             // choice is written into its current record.
             clientes.AbrirOuReler();
             ASSERT_TRUE(clientes.Locate("CNPJ", {"11222333000181"}));
             QPointer<TFRMREP> representantes = new TFRMREP(modulo_, &J());
             representantes->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(representantes));
             QTableView* grade = representantes->Grade();
             ASSERT_TRUE(QTest::qWaitFor([&] { return grade->model()->rowCount() == 1; }));
             // The row is first selected with one click and then chosen with a double click on the
             // same cell.
             QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                               grade->visualRect(grade->model()->index(0, 1)).center());
             QTest::mouseDClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                                grade->visualRect(grade->model()->index(0, 1)).center());
             // The field is read before Post, which shows that the name was already cut to 40 when
             // it was put there and not only by the database.
             EXPECT_EQ(clientes.FieldByName("REPRESENTANTE").AsString(), Utf8Prefixo(Nome, 40));
             clientes.Post();  // as the clients window's "Gravar" stores it
             EXPECT_EQ(Valor("SELECT REPRESENTANTE FROM clientes"), Utf8Prefixo(Nome, 40));
             delete representantes.data();
         }},
        {"Recarregar Reps: o e-mail do cliente no nome do contato (50), um contato para os dois CT-e", Email60,
         "ana@empresa.br",
         [&](const std::string& Email) {
             // Both CT-e carry the same e-mail, and their date of 2 March lies inside the March
             // period set in the report window.
             for (const char* numero : {"40", "41"})
                 Inserir("notassai", {{"NotaFiscal", numero},
                                      {"DataEmissao", QDate(2023, 3, 2)},
                                      {"Recebedor", QString::fromStdString(Email)}});
             QPointer<TFRMRELNOTAS> relatorio = new TFRMRELNOTAS(modulo_, &J());
             relatorio->show();
             relatorio->D1->setDate(QDate(2023, 3, 1));
             relatorio->D2->setDate(QDate(2023, 3, 31));
             ClicarComMouse(relatorio->findChild<QAbstractButton*>("BitBtn13"));
             // Exactly two rows are expected: number 0 with no name, COALESCE turning a NULL into
             // an empty text, and number 1 with the e-mail in capitals cut to 50. A contact
             // repeated for the second CT-e would add a third row.
             EXPECT_EQ(Consultar("SELECT Numero, COALESCE(Nome, '') FROM cadvendedor ORDER BY Numero"),
                       (std::vector<std::vector<std::string>>{{"0", ""}, {"1", Utf8Prefixo(UpperCase(Email), 50)}}));
             delete relatorio.data();
         }},
    };
    PercorrerCaminhos(
        caminhos, [this] { Limpar(); }, prompter_);
}

// Both imports of a supplier's NF-e ("Carregar XML de NF Ent" of the CT-e window and of the SINTEGRA window) add
// each item to its stock item's running quantity (10 characters): kept with fewer decimals when the column cannot
// show them all; an NF-e whose total would not fit even without decimals is refused whole, naming the item, before
// anything is written.
TEST_F(CopiasRetaguarda, EntradaDeNFeGuardaAQuantidadeComoAColunaMostra) {
    QPointer<TFRMSINTEGRA> sintegra = new TFRMSINTEGRA(modulo_, &J());
    const std::string pasta = PastaTemporariaTeste();
    const struct {
        const char* Nome;
        // A function and not a pointer, because the SINTEGRA window has to be shown before its
        // button is clicked; it is called anew for each import.
        std::function<QPushButton*()> Botao;
        const char* Titulo;  // before the refusal
    } importacoes[] = {
        {"Carregar XML de NF Ent da janela de CT-e", [&] { return J().BitBtn9; }, "Carregar XML de NF Ent: "},
        {"Carregar XML de NF Ent do SINTEGRA",
         [&] {
             sintegra->show();
             return sintegra->findChild<QPushButton*>("BitBtn26");
         },
         ""},
    };
    // Each quantity becomes one item of the same product, and Numero gives the invoice its number,
    // key and file name. The file choice is announced first and the refusal after it, the order in
    // which the dialogs appear.
    const auto importar = [&](QPushButton* Botao, int Numero, const std::vector<std::string>& Quantidades,
                              const std::string& Recusa) {
        TNFeTeste nf;
        nf.nNF = std::to_string(Numero);
        nf.Chave = ChaveTeste(Numero);
        nf.EmitCNPJ = "98765432000110";
        nf.EmitNome = "Distribuidora de Combustíveis Ltda";
        // Removes the items a new TNFeTeste may already hold, so that the invoice has just the
        // quantities given.
        nf.Produtos.clear();
        for (const std::string& q : Quantidades) {
            TProdutoTeste p;
            p.xProd = "Cola";
            p.qCom = q;
            nf.Produtos.push_back(p);
        }
        prompter_.EsperarArquivo("Selecione a NFE", GravarNFeTeste(nf, pasta, nf.nNF + "-nfe.xml"));
        if (!Recusa.empty()) prompter_.EsperarErro(Recusa);
        ClicarComMouse(Botao);
    };
    const auto quantidade = [&] { return Valor("SELECT QtdDefault FROM estoque WHERE CodBarra = '5'"); };
    for (const auto& c : importacoes) {
        SCOPED_TRACE(c.Nome);
        Limpar();
        banco_.Conexao().Executar("DELETE FROM estoque");
        banco_.Conexao().Executar("DELETE FROM matforn");
        Inserir("estoque",
                {{"ITENSCOMPOSICAO", 5}, {"CodBarra", "5"}, {"Descricao", "COLA"}, {"QtdDefault", "121000"}});
        // The supplier's reference "COLA" leads to stock item 5, which is how the invoice's "Cola"
        // finds the quantity to increase.
        Inserir("matforn", {{"NumCLI", 1}, {"CodBarra", "5"}, {"Referencia", "COLA"}});
        // 121875,4746 needs 11 characters: kept rounded to three decimals, never cut; what fits whole is added whole.
        importar(c.Botao(), 301, {"875.4746"}, "");
        // 121000 plus 875,4746 is 121875,4746; with three decimals it is exactly 10 characters
        // long.
        EXPECT_EQ(quantidade(), "121875,475");
        importar(c.Botao(), 302, {"0.5"}, "");
        // The second import adds 0,5 to the stored quantity, and 121875,975 again takes exactly 10
        // characters, so nothing has to be rounded.
        EXPECT_EQ(quantidade(), "121875,975");
        // The items of one product add up before anything is written: the second makes the total need 11 digits.
        const std::string antes =
            Valor("SELECT COUNT(*) FROM notassai") + "/" + Valor("SELECT COUNT(*) FROM itensnota");
        // After the first item the total is 5000121875,975, which fits in 10 digits without
        // decimals. The second brings it to 10000121875,975, with 11 digits before the comma, so
        // the message must name item 2.
        importar(c.Botao(), 303, {"5000000000.0000", "5000000000.0000"},
                 std::string(c.Titulo) +
                     "O item 2 da NF-e (COLA) deixaria a quantidade do produto no estoque em 10000121875,975, que não "
                     "cabe nos 10 caracteres da quantidade do estoque: nada foi importado.");
        // The first item would have fitted by itself, so an unchanged quantity shows that it was
        // not written ahead of the refusal.
        EXPECT_EQ(quantidade(), "121875,975");
        // The counts of invoices and items together show that the refused invoice left no record
        // behind.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM notassai") + "/" + Valor("SELECT COUNT(*) FROM itensnota"), antes);
        prompter_.Registro.clear();
    }
    // Deleted inside the test, while the data module and main window it was given are still alive.
    delete sintegra.data();
}

}  // namespace
