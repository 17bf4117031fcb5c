/*
 * Drives the manifest desk against a test database and checks what each action leaves in the
 * tables, in the data sets shared with the main window and on the screen. A test stores its rows
 * first, then opens a desk with NovaMesa, moves to a manifest with IrPara and calls a handler or
 * clicks a button. Messages and questions are announced to prompter_ before the action that raises
 * them. MdfeGravar adds a ready manifest 5 for the tests on saving and on the marks left on CT-e
 * records. The tests at the end cover settings, pictures, layout and the opening from the main
 * window.
 */
#include "app/mdfe/MDFENEW.h"

#include <cstdio>
#include <future>
#include <optional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "MesaMdfeFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/InstrucoesEsquema.h"
#include "app/mdfe/JanelasMdfe.h"

namespace mdfenew_test {

namespace {

using Mdfe = MesaMdfe;

// Gives the text as UTF-8, so that accented words compare equal to the literals of these tests.
std::string Texto(const QLineEdit* Edit) { return Edit->text().toStdString(); }

// "Novo MDFE" on an empty table, by the issuer kind of configcte.ini (nothing: the key absent).
TEST_F(Mdfe, NovoMdfeNumaTabelaVazia) {
    // The setting is compared with its case: "CTE" makes a carrier, while "cte" gives the same
    // own-cargo issuer as an absent key.
    const struct {
        std::optional<std::string> tipoemissor;
        const char* tipoemitente;
    } casos[] = {{"CTE", "Transportadora"}, {"cte", "TranspCargaPropria"}, {std::nullopt, "TranspCargaPropria"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipoemitente + std::string(" ") + c.tipoemissor.value_or("(ausente)"));
        // Each round starts again from no manifest at all, so the number 1 is expected in all
        // three.
        banco_.Conexao().Executar("DELETE FROM `mdfe`");
        banco_.Conexao().Executar("DELETE FROM `mdfe_localcarga`");
        banco_.Conexao().Executar("DROP TABLE IF EXISTS `numeracao`");  // a company that never numbered one
        // Removing the file is what makes the key absent in the last round, since the rounds
        // before it have written one.
        std::remove(CaminhoArquivoEstacao(TArquivoEstacao::ConfigCte).c_str());
        if (c.tipoemissor) TIniEstacao(TArquivoEstacao::ConfigCte).Gravar(chave::tipoemissor, *c.tipoemissor);
        // The desk is opened after the tables and the settings file are ready, so that it starts
        // from this round's state.
        NovaMesa();
        M().NovoMdfe();
        const auto mdfe = Consultar(
            "SELECT `nummdfe`, `modelo`, `serie`, `uf`, `cod_carga`, `datahoraemissao`, `dthoraviagem`, `status`, "
            "`enviado`, `encerrado`, `cancelado`, `tipotransportador`, `modalidade`, `formaemissao`, `tipoemitente`, "
            "`localcarga`, `ufcarga` FROM `mdfe`");
        // Guards the mdfe[0] below, which would read past an empty result.
        ASSERT_EQ(mdfe.size(), 1u);
        // The values stand in the order of the SELECT's columns; of them, the issuer's kind alone
        // differs from round to round.
        EXPECT_EQ(mdfe[0],
                  (std::vector<std::string>{"1", "58", "1", "MG", "1", "2023-03-09T00:00:00.000",
                                            "2023-03-09T00:00:00.000", "0", "0", "0", "0", "Nenhum", "moRodoviario",
                                            "Normal", c.tipoemitente, "BELO HORIZONTE", "MG"}));
        // A new manifest also brings its loading town, with the same town and state as the
        // manifest's own row.
        EXPECT_EQ(Consultar("SELECT `nummdfe`, `municipio`, `uf`, `CODMUN` FROM `mdfe_localcarga`"),
                  (std::vector<std::vector<std::string>>{{"1", "BELO HORIZONTE", "MG", "3106200"}}));
        EXPECT_EQ(Texto(M().edtnummdfe), "1");
        EXPECT_EQ(M().cbtipoemitente->currentText().toStdString(), c.tipoemitente);
    }
}

// The next number follows the highest stored one, not the last row.
TEST_F(Mdfe, NovoNumeroSegueOMaior) {
    // The last row is 9 and the highest is 10, so following the last row would give 10 again.
    // Comparing as text would go wrong in the same way, because "9" sorts after "10".
    for (const char* n : {"7", "10", "9"}) Manifesto(n, 0, {});
    NovaMesa();
    M().NovoMdfe();
    EXPECT_EQ(Texto(M().edtnummdfe), "11");
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `mdfe` WHERE `nummdfe` = '11'")[0][0], "1");
    // The three stored manifests plus the new one: none was replaced.
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `mdfe`")[0][0], "4");
}

// Moving between manifests drops the trailer row that "Novo MDFE" started and nobody filled.
TEST_F(Mdfe, AnteriorEProximo) {
    Manifesto("1", 0, {});
    NovaMesa();
    M().NovoMdfe();
    // "Novo MDFE" leaves the trailer data set in an unposted insert. This confirms the starting
    // point; without it the count of zero at the end would prove nothing.
    EXPECT_EQ(DS("TBLMDFE_REBOQUE").State(), TDataSetState::dsInsert);
    M().Anterior();
    EXPECT_EQ(Texto(M().edtnummdfe), "1");
    M().Proximo();
    EXPECT_EQ(Texto(M().edtnummdfe), "2");
    // Neither move may post the empty trailer, nor leave one behind on the way back to manifest 2.
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `mdfe_reboque`")[0][0], "0");
}

// Manifest 5 with two CT-es and a vehicle, open on a desk and ready to be saved. The main window
// stands on a third CT-e, number 200, which is not in the manifest, so the tests can see whether
// an action moves the window or marks a record that is not its own.
class MdfeGravar : public MesaMdfe {
protected:
    MdfeGravar() {
        CteComChave("101", "CHAVE-A");
        CteComChave("102", "CHAVE-B");
        Manifesto("5", 0, {{"101", "CHAVE-A", 10.25, "100"}, {"102", "CHAVE-B", 11.5, "250"}});
        Inserir("mdfe_veiculo", {{"num_mdfe", "5"}, {"capacidadekg", "1000"}, {"capacidadem3", "30"}, {"tara", "500"}});
        CteComChave("200", "CHAVE-EDITOR");
        // The data set is read again so that Locate can find CT-e 200, inserted just before.
        DS("tblnota").Refresh();
        // EXPECT is used because a fatal GoogleTest assertion returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(DS("tblnota").Locate("NotaFiscal", {"200"}));
        NovaMesa();
        IrPara("5");
        // These edits belong to the desk just opened, so a test that opens another desk fills them
        // again before saving.
        M().edtcodmundescarga->setText("3550308");
        M().edtmundescarga->setText("SAO PAULO");
    }
};

// Saving sums the lines into the manifest, 10.25 + 11.5 = 21.75 for the value and 100 + 250 = 350
// for the weight, and marks both CT-es. The second mark is the manifest's number.
TEST_F(MdfeGravar, TotaisEMarcas) {
    M().Gravar();
    EXPECT_EQ(Consultar("SELECT `nf1a`, `pesobruto` FROM `mdfe` WHERE `nummdfe` = '5'"),
              (std::vector<std::vector<std::string>>{{"21.75", "350"}}));
    for (const char* chave : {"CHAVE-A", "CHAVE-B"})
        EXPECT_EQ(Marcas(chave), (std::vector<std::string>{"0", "5", "1", "1", "1", "1"})) << chave;
    // The CT-e outside the manifest keeps its unmarked state, and the main window must still stand
    // on it after the save.
    EXPECT_EQ(Marcas("CHAVE-EDITOR"), (std::vector<std::string>{"1", "", "", "", "", ""}));
    EXPECT_EQ(DS("tblnota").FieldByName("NotaFiscal").AsString(), "200");
    // A complete manifest is saved without a single message.
    EXPECT_EQ(prompter_.Registro, std::vector<std::string>{});
}

// The CT-e the main window stands on, with an edit of the clerk pending, is saved with that edit and then marked:
// the window shows the marks, and no later post of the editor takes them back.
TEST_F(MdfeGravar, EdicaoPendenteDoEditorNaoApagaAsMarcas) {
    TDataSet& nota = DS("tblnota");
    // Moves the main window from CT-e 200 to 101, one of the lines that the save will mark, so
    // that the same record is changed from both sides.
    ASSERT_TRUE(nota.Locate("NotaFiscal", {"101"}));
    nota.Edit();
    nota.FieldByName("Obs1").SetAsString("Observação do editor");
    M().Gravar();
    // The save itself must have posted the pending edit; the test never calls Post before this
    // point.
    EXPECT_FALSE(nota.Editando());
    EXPECT_EQ(nota.FieldByName("NotaFiscal").AsString(), "101");
    EXPECT_EQ(nota.FieldByName("mdfeenviado").AsString(), "1");
    EXPECT_EQ(nota.FieldByName("ClasFisc_A").AsString(), "5");
    EXPECT_EQ(nota.FieldByName("TipoDocFisc").AsString(), "0");
    // An edit opened and posted again with no change would write back whatever the data set holds.
    // Had its copy of the record been old, this post would erase the marks just stored.
    nota.Edit();
    nota.Post();
    EXPECT_EQ(Marcas("CHAVE-A"), (std::vector<std::string>{"0", "5", "1", "1", "1", "1"}));
    EXPECT_EQ(Consultar("SELECT `Obs1` FROM `notassai` WHERE `NotaFiscal` = '101'")[0][0], "Observação do editor");
}

TEST_F(MdfeGravar, CapacidadeEmBrancoDepoisDeGravar) {
    // The capacity is emptied in the table, and a new desk is opened so that it reads the blank
    // value.
    banco_.Conexao().Executar("UPDATE `mdfe_veiculo` SET `capacidadekg` = NULL");
    NovaMesa();
    IrPara("5");
    M().edtcodmundescarga->setText("3550308");
    M().edtmundescarga->setText("SAO PAULO");
    prompter_.EsperarMensagem("Campo Capacidade Kg esta em branco.");
    M().Gravar();
    // The message does not undo the save: the total 10.25 + 11.5 = 21.75 is stored all the same.
    EXPECT_EQ(Consultar("SELECT `nf1a` FROM `mdfe` WHERE `nummdfe` = '5'")[0][0], "21.75");
}

// The weights keep their decimals, up to the four the manifest declares, in the total; a weight that is no number
// stops the save before any mark or total.
TEST_F(MdfeGravar, PesosComDecimais) {
    // The weight of CT-e 102 as typed, the total expected with the 100 of CT-e 101, and the
    // message when the save must stop. For example 100 + 1234.56789 = 1334.56789, kept as
    // 1334,5679. The round with "abc" must stay first: the marks are not reset between rounds, so
    // the check that nothing was marked holds just until the first good save.
    const struct {
        const char *peso, *total, *mensagem;
    } casos[] = {
        {"abc", "", "O peso bruto 'abc' do CTE 102 não é um número válido. Corrija-o: nada foi gravado."},
        {"0,47", "100,47", nullptr},
        {"1.234,56789", "1334,5679", nullptr},
        {"250", "350", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.peso);
        // Empties the totals so that a result of an earlier round cannot pass for this one's.
        // COALESCE below shows a total never written as an empty text.
        banco_.Conexao().Executar("UPDATE `mdfe` SET `nf1a` = NULL, `pesobruto` = NULL");
        banco_.Conexao().Executar("UPDATE `mdfe_nfs` SET `PESOB` = ? WHERE `nf` = '102'", {QString(c.peso)});
        NovaMesa();
        IrPara("5");
        M().edtcodmundescarga->setText("3550308");
        M().edtmundescarga->setText("SAO PAULO");
        if (c.mensagem) prompter_.EsperarMensagem(c.mensagem);
        M().Gravar();
        EXPECT_EQ(Consultar("SELECT COALESCE(`pesobruto`, '') FROM `mdfe`"),
                  (std::vector<std::vector<std::string>>{{c.total}}));
        // The first mark is "1" on a free CT-e and "0" on one taken into a manifest, so a stopped
        // save must leave the "1".
        EXPECT_EQ(Marcas("CHAVE-A")[0], c.mensagem ? "1" : "0");
    }
}

// The marks each writer leaves on the CT-e records of its lines (taken into manifest 5 before).
TEST_F(MdfeGravar, MarcasPorAcao) {
    // Deleting one line frees that line's CT-e alone and leaves the other line. "Voltar NFS" keeps
    // both lines and frees both CT-es, but leaves their last mark at "1". Deleting the manifest
    // frees both and takes the lines along.
    const struct {
        const char* acao;
        void (TFRMMDFENEW::*handler)();
        std::vector<std::string> marcasA, marcasB;
        int linhasDepois;
    } casos[] = {
        {"Excluir CTE/NFE",
         &TFRMMDFENEW::ExcluirDocumento,
         {"1", "", "0", "0", "0", "0"},
         {"0", "5", "1", "1", "1", "1"},
         1},
        {"Voltar NFS", &TFRMMDFENEW::VoltarNfs, {"1", "", "0", "0", "0", "1"}, {"1", "", "0", "0", "0", "1"}, 2},
        {"Excluir MDFE Atual",
         &TFRMMDFENEW::ExcluirMdfe,
         {"1", "", "0", "0", "0", "0"},
         {"1", "", "0", "0", "0", "0"},
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        if (Consultar("SELECT COUNT(*) FROM `mdfe`")[0][0] == "0")
            Manifesto("5", 0, {{"101", "CHAVE-A", 10.5, "100"}, {"102", "CHAVE-B", 11.5, "250"}});
        // The lines are written afresh because the action of the round before may have removed one
        // of them.
        banco_.Conexao().Executar("DELETE FROM `mdfe_nfs` WHERE `nummdfe` = '5'");
        Inserir("mdfe_nfs", {{"nummdfe", "5"}, {"nf", "101"}, {"chave", "CHAVE-A"}, {"PESOB", "1"}});
        Inserir("mdfe_nfs", {{"nummdfe", "5"}, {"nf", "102"}, {"chave", "CHAVE-B"}, {"PESOB", "1"}});
        NovaMesa();
        IrPara("5");
        M().edtcodmundescarga->setText("3550308");
        M().edtmundescarga->setText("SAO PAULO");
        // Saving marks both CT-es again, so each action starts from the same marks, whatever the
        // round before left.
        M().Gravar();
        // Puts the cursor on the line of CT-e 101, the one that "Excluir CTE/NFE" acts on and
        // names in its question.
        DS("tblmdfe_nfs").First();
        // Of the three actions, this one alone asks first; the question is announced for it and
        // not for the others.
        if (c.handler == &TFRMMDFENEW::ExcluirDocumento)
            prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 101 do MDF-e 5?", true);
        (M().*c.handler)();
        EXPECT_EQ(Marcas("CHAVE-A"), c.marcasA);
        EXPECT_EQ(Marcas("CHAVE-B"), c.marcasB);
        EXPECT_EQ(Linhas("mdfe_nfs", "nummdfe", "5"), c.linhasDepois);
        // The actions change the records of CT-es 101 and 102, but the main window must not be
        // moved off number 200.
        EXPECT_EQ(DS("tblnota").FieldByName("NotaFiscal").AsString(), "200");
    }
}

// Answering "No" must leave both lines and the marks of the save before it untouched.
TEST_F(MdfeGravar, ExcluirDocumentoRespondidoNaoMudaNada) {
    M().Gravar();
    DS("tblmdfe_nfs").First();
    prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 101 do MDF-e 5?", false);
    M().ExcluirDocumento();
    EXPECT_EQ(Linhas("mdfe_nfs", "nummdfe", "5"), 2);
    EXPECT_EQ(Marcas("CHAVE-A"), (std::vector<std::string>{"0", "5", "1", "1", "1", "1"}));
}

TEST_F(Mdfe, TotalDeDocumentosEChavesRepetidas) {
    // Key A stands on two lines and B on one. The total counts lines, so it is 3 and not the 2
    // distinct keys, while the memo lists both lines of the repeated key.
    Manifesto("3", 0, {{"1", "A", 1, "1"}, {"2", "B", 1, "1"}, {"3", "A", 1, "1"}});
    Manifesto("4", 0, {});
    NovaMesa();
    IrPara("3");
    prompter_.EsperarMensagem("3");
    M().TotalDocumentos();
    EXPECT_EQ(Texto(M().edtot), "3");
    EXPECT_EQ(M().Memochaves->toPlainText().toStdString(), "CTE 3 chave A\nCTE 3 chave A");
    // isHidden tells whether the widget itself was hidden, and so holds even when the desk is not
    // on the screen.
    EXPECT_FALSE(M().Memochaves->isHidden());
    EXPECT_FALSE(M().btnOcultar->isHidden());
    IrPara("4");
    prompter_.EsperarMensagem("0");
    M().TotalDocumentos();
    EXPECT_EQ(Texto(M().edtot), "0");
    // Manifest 4 has no lines; the keys listed for manifest 3 must not stay in the memo.
    EXPECT_EQ(M().Memochaves->toPlainText().toStdString(), "");
    M().OcultarChaves();
    EXPECT_TRUE(M().Memochaves->isHidden());
}

TEST_F(Mdfe, UfsDePercurso) {
    Manifesto("8", 0, {});
    NovaMesa();
    IrPara("8");
    EXPECT_EQ(M().cbUF->currentText().toStdString(), "MG");
    // The 26 states and the Federal District.
    ASSERT_EQ(M().cbUF->count(), 27);
    EXPECT_EQ(M().cbUF->itemText(0).toStdString(), "RO");
    EXPECT_EQ(M().cbUF->itemText(26).toStdString(), "DF");
    M().cbUF->setCurrentText("SP");
    // Adding the same state twice is accepted and gives two rows; the deletion that follows
    // removes one of them, not every row with that state.
    M().AdicionarUf();
    M().AdicionarUf();
    EXPECT_EQ(Consultar("SELECT `uf` FROM `mdfe_uf_percurso` WHERE `num_mdfe` = '8'"),
              (std::vector<std::vector<std::string>>{{"SP"}, {"SP"}}));
    M().ExcluirUf();
    EXPECT_EQ(Linhas("mdfe_uf_percurso", "num_mdfe", "8"), 1);
}

// "Gravar" with a route state typed too long into its cell: the field's message, nothing stored, and the text the
// clerk typed still in the cell to be mended; mended, the next "Gravar" stores it.
TEST_F(Mdfe, GravarRecusaUfDigitadaSemPerderOTexto) {
    Manifesto("8", 0, {});
    Inserir("mdfe_uf_percurso", {{"num_mdfe", "8"}, {"uf", "MG"}});
    Inserir("mdfe_veiculo", {{"num_mdfe", "8"}, {"capacidadekg", "1000"}, {"capacidadem3", "30"}, {"tara", "500"}});
    NovaMesa();
    IrPara("8");
    M().edtcodmundescarga->setText("3550308");
    M().edtmundescarga->setText("SAO PAULO");
    // The desk is really shown and activated, because the cell's editor and the mouse click below
    // depend on a live window with the focus.
    M().resize(1366, 768);
    M().show();
    M().activateWindow();
    QApplication::processEvents();
    QTableView* grade = M().gradePercurso;
    const QModelIndex uf = grade->model()->index(0, 0);
    // The text is left in the open editor, unconfirmed, so it reaches the data set through the
    // click on "Gravar". Its 7 characters exceed the 2 of the column.
    DigitarSemConfirmar(grade, uf, "OBSPERC");
    prompter_.EsperarErroIniciado("tblmdfe_uf_percurso: o campo uf aceita no máximo 2 caracteres (recebeu 7)");
    ClicarComMouse(M().btnGravar);
    QApplication::processEvents();
    // The refused post must leave the row in editing with the typed text, not cancel it and show
    // the stored "MG" again.
    EXPECT_EQ(grade->model()->data(uf).toString().toStdString(), "OBSPERC");
    EXPECT_TRUE(DS("tblmdfe_uf_percurso").Editando());
    EXPECT_EQ(Consultar("SELECT `uf` FROM `mdfe_uf_percurso` WHERE `num_mdfe` = '8'"),
              (std::vector<std::vector<std::string>>{{"MG"}}));

    // Typed over the same cell: the save now goes through and changes the existing row, so there
    // is still one row, with "SP".
    DigitarSemConfirmar(grade, uf, "SP");
    ClicarComMouse(M().btnGravar);
    QApplication::processEvents();
    EXPECT_EQ(Consultar("SELECT `uf` FROM `mdfe_uf_percurso` WHERE `num_mdfe` = '8'"),
              (std::vector<std::vector<std::string>>{{"SP"}}));
}

TEST_F(Mdfe, CriarTabelas) {
    const char* tabelas[] = {"mdfeencerrados",    "mdfe",      "mdfe_localcarga", "mdfe_uf_percurso", "mdfe_veiculo",
                             "mdfe_mun_descarga", "mdfe_ctes", "mdfe_nfs",        "mdfe_reboque"};
    // Drops the tables that the test database came with, so the desk has to make them all itself.
    for (const char* t : tabelas) banco_.Conexao().Executar(std::string("DROP TABLE `") + t + "`");
    M().CriarTabelas();
    for (const char* t : tabelas) {
        SCOPED_TRACE(t);
        // Counts the id column in the primary key's index: "1" proves both that the table exists
        // and that id is its key.
        EXPECT_EQ(Consultar("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                            "TABLE_NAME = '" +
                            std::string(t) + "' AND INDEX_NAME = 'PRIMARY' AND COLUMN_NAME = 'id'")[0][0],
                  "1");
    }
    // Stores a manifest, which shows that the new tables can be used and gives the second run
    // something it could destroy.
    M().NovoMdfe();
    EXPECT_EQ(Consultar("SELECT `nummdfe` FROM `mdfe`"), (std::vector<std::vector<std::string>>{{"1"}}));
    // On the second run the tables already exist, so each of the nine creations fails with its own
    // message, in the order of the list above; the first two tables share one text. One failure
    // must not stop the creations after it.
    for (const char* m :
         {"FALHA NA CRIACAO DA TABELA MDFE", "FALHA NA CRIACAO DA TABELA MDFE", "FALHA NA CRIACAO DA TABELA LOCAL",
          "FALHA NA CRIACAO DA TABELA UFS", "FALHA NA CRIACAO DA TABELA VEICULOS",
          "FALHA NA CRIACAO DA TABELA DESCARGA", "FALHA NA CRIACAO DA TABELA CTES", "FALHA NA CRIACAO DA TABELA NFES",
          "FALHA NA CRIACAO DA TABELA REBOQUE"})
        prompter_.EsperarMensagem(m);
    M().CriarTabelas();
    // The second run must neither empty nor replace a table: the manifest and its loading town are
    // still there, and the desk still shows number 1.
    EXPECT_EQ(Consultar("SELECT `nummdfe` FROM `mdfe`"), (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(Linhas("mdfe_localcarga", "nummdfe", "1"), 1);
    EXPECT_EQ(Texto(M().edtnummdfe), "1");
}

TEST_F(Mdfe, ManifestoEnviadoNaoEhExcluido) {
    CteComChave("101", "CHAVE-A");
    // The 1 stores the manifest as already sent. The refusal comes as a message with no question,
    // and both the manifest and its line stay.
    Manifesto("6", 1, {{"101", "CHAVE-A", 1, "1"}});
    NovaMesa();
    IrPara("6");
    prompter_.EsperarMensagem("MDFE 6 JA FOI ENVIADO E NAO PODE SER EXCLUIDO.");
    M().ExcluirMdfe();
    EXPECT_EQ(Linhas("mdfe", "nummdfe", "6"), 1);
    EXPECT_EQ(Linhas("mdfe_nfs", "nummdfe", "6"), 1);
}

// The desk shows manifest 6 unsent; station A's issue stores its authorization and holds its transaction open while
// the desk's "Excluir MDFE Atual" waits for the manifest: once A commits, the delete is refused from the row the
// server then holds, and the manifest, its line and its CT-e's marks stay.
TEST_F(Mdfe, ManifestoEnviadoEnquantoAExclusaoEsperaNaoEhExcluido) {
    CteComChave("101", "CHAVE-A");
    Manifesto("6", 0, {{"101", "CHAVE-A", 1, "1"}});
    // Marks the CT-e as taken by manifest 6, so that a deletion wrongly carried out would show in
    // its marks.
    banco_.Conexao().Executar("UPDATE `notassai` SET `TipoDocFisc` = '0', `ClasFisc_A` = 6 WHERE `NotaFiscal` = '101'");
    NovaMesa();
    IrPara("6");
    // Kept from before the attempt, to compare the whole set afterwards.
    const std::vector<std::string> marcas = Marcas("CHAVE-A");
    // The other station's open transaction holds the manifest's row, so the click below has to
    // wait for its commit. The desk has already read the row as unsent, and a decision taken from
    // that copy would delete it.
    const auto a = TransacaoAbertaEmOutraEstacao(
        "UPDATE `mdfe` SET `enviado` = 1, `protocolo` = '958000000000006' WHERE `nummdfe` = '6'");
    prompter_.EsperarMensagem("MDFE 6 JA FOI ENVIADO E NAO PODE SER EXCLUIDO.");
    ClicarComMouse(M().btnExcluir);
    a->Terminar();
    // Had the other station's update failed, the manifest would still be unsent and the checks
    // below would not be testing the refusal.
    EXPECT_EQ(a->Falha, "");
    EXPECT_EQ(Linhas("mdfe", "nummdfe", "6"), 1);
    EXPECT_EQ(Linhas("mdfe_nfs", "nummdfe", "6"), 1);
    EXPECT_EQ(Marcas("CHAVE-A"), marcas);
}

TEST_F(Mdfe, ExcluirManifestoLevaFilhasEReboques) {
    CteComChave("101", "CHAVE-A");
    Manifesto("6", 0, {{"101", "CHAVE-A", 1, "1"}});
    // Manifest 7 and its trailer are there to show that the deletion keeps to number 6.
    Manifesto("7", 0, {});
    Inserir("mdfe_localcarga", {{"nummdfe", "6"}, {"municipio", "X"}});
    Inserir("mdfe_uf_percurso", {{"num_mdfe", "6"}, {"uf", "SP"}});
    Inserir("mdfe_veiculo", {{"num_mdfe", "6"}, {"placa", "ABC1D23"}});
    Inserir("mdfe_mun_descarga", {{"nummdfe", "6"}, {"municipio", "Y"}, {"CODMUN", "1"}});
    Inserir("mdfe_ctes", {{"nummdfe", "6"}});
    for (const char* placa : {"REB0001", "REB0002"}) Inserir("mdfe_reboque", {{"num_mdfe", "6"}, {"op1", placa}});
    Inserir("mdfe_reboque", {{"num_mdfe", "7"}, {"op1", "REB0003"}});
    banco_.Conexao().Executar("UPDATE `notassai` SET `TipoDocFisc` = '0', `ClasFisc_A` = 6 WHERE `NotaFiscal` = '101'");
    NovaMesa();
    IrPara("6");
    M().ExcluirMdfe();
    // Each table with the column that links it to the manifest, which is nummdfe in some and
    // num_mdfe in others. A table joined by the wrong name would keep its rows.
    const std::pair<const char*, const char*> filhas[] = {
        {"mdfe", "nummdfe"},          {"mdfe_localcarga", "nummdfe"},   {"mdfe_uf_percurso", "num_mdfe"},
        {"mdfe_veiculo", "num_mdfe"}, {"mdfe_mun_descarga", "nummdfe"}, {"mdfe_ctes", "nummdfe"},
        {"mdfe_nfs", "nummdfe"},      {"mdfe_reboque", "num_mdfe"}};
    for (const auto& [tabela, vinculo] : filhas) EXPECT_EQ(Linhas(tabela, vinculo, "6"), 0) << tabela;
    EXPECT_EQ(Linhas("mdfe", "nummdfe", "7"), 1);
    EXPECT_EQ(Linhas("mdfe_reboque", "num_mdfe", "7"), 1);
    // The CT-e is free again, with no manifest number, and can be taken into another one.
    EXPECT_EQ(Marcas("CHAVE-A"), (std::vector<std::string>{"1", "", "0", "0", "0", "0"}));
}

// A step that fails rolls the whole deletion back, with the step's message.
TEST_F(Mdfe, FalhaNaExclusaoDesfazTudo) {
    CteComChave("101", "CHAVE-A");
    Manifesto("6", 0, {{"101", "CHAVE-A", 1, "1"}});
    Inserir("mdfe_localcarga", {{"nummdfe", "6"}, {"municipio", "X"}});
    NovaMesa();
    IrPara("6");
    // The trigger makes the deletion fail at the manifest's own row, while the tables of its
    // loading town and lines would still allow theirs. Rows of those already deleted by then must
    // come back.
    banco_.Conexao().Executar(
        "CREATE TRIGGER `bloqueia` BEFORE DELETE ON `mdfe` FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
        "'bloqueado'");
    std::string erro;
    // The exception is expected to leave the handler. If none came, erro would stay empty and the
    // comparison below would fail.
    try {
        M().ExcluirMdfe();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    // Compares the first line of the message alone, as the text after it is not fixed here.
    // Without a line break find gives npos and the whole message is compared.
    EXPECT_EQ(erro.substr(0, erro.find('\n')), "PROBLEMAS EXCLUINDO MDFE");
    EXPECT_EQ(Linhas("mdfe", "nummdfe", "6"), 1);
    EXPECT_EQ(Linhas("mdfe_localcarga", "nummdfe", "6"), 1);
    EXPECT_EQ(Linhas("mdfe_nfs", "nummdfe", "6"), 1);
    // These are the marks of a CT-e as first stored, not the "0" values of a freed one: the
    // release of the CT-e was undone too.
    EXPECT_EQ(Marcas("CHAVE-A"), (std::vector<std::string>{"1", "", "", "", "", ""}));
    // The desk must also stay on manifest 6 after the failure.
    EXPECT_EQ(DS("tblmdfe").FieldByName("nummdfe").AsString(), "6");
}

// Enter moves to the next field of the desk.
TEST_F(Mdfe, EnterAvancaNaMesa) {
    Manifesto("8", 0, {});
    NovaMesa();
    M().show();
    // Focus is given to the widgets of an active window, so the desk is shown and activated before
    // the focus is moved.
    M().activateWindow();
    QApplication::processEvents();
    M().edtcapkg->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), M().edtcapkg);
    // The key is sent straight to the edit, and the desk must turn it into a move to the next
    // field.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(M().edtcapkg, &tecla);
    EXPECT_EQ(QApplication::focusWidget(), M().edtcapm3);
    M().hide();
}

// The predominant product and its cargo kind are settings of the desk: their defaults at first, what the clerk
// types or picks written to configcte.ini at once, and read back by the next desk.
TEST_F(Mdfe, ProdutoPredominanteGuardadoNaMesa) {
    // Without the file the desk has to fall back on its defaults.
    std::remove(CaminhoArquivoEstacao(TArquivoEstacao::ConfigCte).c_str());
    NovaMesa();
    EXPECT_EQ(Texto(M().edtprodpred), "CALCADOS EM GERAL");
    EXPECT_EQ(M().cbtipocarga->currentData().toString().toStdString(), "01");
    EXPECT_EQ(M().cbtipocarga->count(), 11);

    M().edtprodpred->setText("PEÇAS AUTOMOTIVAS");
    // setText does not raise this signal, and the desk writes the setting in answer to it.
    M().edtprodpred->editingFinished();  // as leaving the edit signals it
    const int geral = M().cbtipocarga->findData(QString("05"));
    // findData gives -1 for a code that is not in the list, and choosing that index would clear
    // the combo.
    ASSERT_GE(geral, 0);
    M().cbtipocarga->setCurrentIndex(geral);
    // A change made by code does not raise activated, which Qt keeps for a choice of the user, so
    // it is raised by hand as well.
    M().cbtipocarga->activated(geral);  // as a choice with the mouse signals it
    const TIniEstacao config(TArquivoEstacao::ConfigCte);
    EXPECT_EQ(config.Ler(chave::xProdPred), "PEÇAS AUTOMOTIVAS");
    EXPECT_EQ(config.Ler(chave::tpCargaPred), "05");

    // A second desk has nothing but the file to read from, so matching values prove that they were
    // stored and read back.
    NovaMesa();
    EXPECT_EQ(Texto(M().edtprodpred), "PEÇAS AUTOMOTIVAS");
    EXPECT_EQ(M().cbtipocarga->currentText().toStdString(), "05 - Carga Geral");
}

// Fills a manifest with long and accented texts and saves a picture of each of the desk's two
// pages. The pictures are for looking at; the test compares nothing in them.
TEST_F(Mdfe, Imagens) {
    CteComChave("101", "CHAVE-A");
    CteComChave("102", "CHAVE-B");
    Manifesto("12", 0,
              {{"101", "31230312345678000195570010000001011000001015", 1250.4, "1200"},
               {"102", "31230312345678000195570010000001011000001015", 830.0, "800"}});
    banco_.Conexao().Executar(
        "UPDATE `mdfe` SET `modelo` = '58', `serie` = '1', `datahoraemissao` = '2023-03-09', `dthoraviagem` = "
        "'2023-03-10', `tipoemitente` = 'Transportadora', `modalidade` = 'moRodoviario', `tipotransportador` = "
        "'ETC', `formaemissao` = 'Normal', `nf1a` = 2080, `pesobruto` = '2000', `inf_complementar` = 'Carga "
        "frágil: manusear com atenção'");
    Inserir("mdfe_veiculo", {{"num_mdfe", "12"},
                             {"placa", "ABC1D23"},
                             {"renavam", "123456789"},
                             {"uf", "MG"},
                             {"tiporodado", "trTruck"},
                             {"tipocarroc", "tcFechada"},
                             {"capacidadekg", "12000"},
                             {"capacidadem3", "60"},
                             {"tara", "7000"},
                             {"nomecondutor", "José da Conceição"},
                             {"cnpjcpf", "12345678000195"},
                             {"nome", "Transportes Ação Ltda"}});
    Inserir("mdfe_uf_percurso", {{"num_mdfe", "12"}, {"uf", "SP"}});
    Inserir("mdfe_mun_descarga",
            {{"nummdfe", "12"}, {"municipio", "SAO PAULO"}, {"uf", "SP"}, {"CODMUN", "3550308"}, {"OP1", "01001000"}});
    Inserir("mdfe_reboque",
            {{"num_mdfe", "12"}, {"op1", "REB1A23"}, {"tiporodado", "tcAberta"}, {"capacidadekg", "20000"}});
    NovaMesa();
    IrPara("12");
    // Leaves the maximised state first, as a maximised window would not keep the size asked for
    // next.
    M().setWindowState(Qt::WindowNoState);
    M().resize(1366, 768);
    M().show();
    QApplication::processEvents();
    M().InformarProprietario();
    // The total of the two lines is shown in a message, which has to be announced even though the
    // picture is all that matters here.
    prompter_.EsperarMensagem("2");
    M().TotalDocumentos();
    QApplication::processEvents();
    GravarImagem(&M(), "mdfe_mesa");
    M().PageControl1->setCurrentIndex(1);
    M().MemoResp->setPlainText("Status do serviço: 107 - Serviço em Operação");
    // Lets the change of page and the new text be laid out before the picture is taken.
    QApplication::processEvents();
    GravarImagem(&M(), "mdfe_respostas");
    M().hide();
}

// On a 1366x768 screen a maximised desk has about 1366x700: the buttons wrap onto more rows, in their order, each
// inside the desk and none over another.
TEST_F(Mdfe, CabeNumaTelaDe1366x768) {
    const QSize tela(1366, 700);
    // A larger minimum would keep the window from shrinking to the screen, whatever size is asked
    // for.
    EXPECT_LE(M().minimumSizeHint().width(), tela.width());
    EXPECT_LE(M().minimumSizeHint().height(), tela.height());
    M().setWindowState(Qt::WindowNoState);
    M().resize(tela);
    M().show();
    QApplication::processEvents();
    ASSERT_EQ(M().size(), tela);
    // All the rectangles are compared in the desk's coordinates. The buttons sit in nested
    // widgets, so their positions are mapped to the desk before being compared.
    const QRect mesa(QPoint(0, 0), M().size());
    std::vector<QRect> botoes;
    for (auto* b : M().findChild<QWidget*>("PanelBotoes")->findChildren<QPushButton*>()) {
        if (!b->isVisible()) continue;
        const QRect r(b->mapTo(&M(), QPoint(0, 0)), b->size());
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_TRUE(mesa.contains(r));
        // Each button is checked against all the ones before it, which covers every pair once.
        for (const QRect& outro : botoes) EXPECT_FALSE(r.intersects(outro));
        if (!botoes.empty()) {
            // The next button in order must be further down or further right than the one before;
            // a new row may start again at the left because it is lower.
            EXPECT_TRUE(r.y() > botoes.back().y() || r.x() > botoes.back().x());
        }
        botoes.push_back(r);
    }
    // The exact count keeps the loop honest: hidden buttons are skipped there, so a missing one
    // would otherwise pass unseen.
    EXPECT_EQ(botoes.size(), 22u);
    // The fields must fit across the width too, without a bar to scroll sideways.
    EXPECT_FALSE(M().findChild<QScrollArea*>("scrollMdfe")->horizontalScrollBar()->isVisible());
    M().hide();
}

// The main window opens the desk modally from "GERAR MDFE"; while a CT-e task runs the button is disabled.
TEST_F(Mdfe, AbertaPelaJanelaPrincipal) {
    RegistrarJanelasMdfe();
    // Removes the desk that the fixture opened, so that the one seen below is the one the main
    // window creates.
    delete mesa_.data();
    bool aberta = false;
    // The check is handed over beforehand because the modal desk holds Lancar until it closes. It
    // runs while the desk is open and closes it, without which the test would never go on.
    NoDialogo([&](QWidget* Janela) {
        aberta =
            Janela->objectName() == "TFRMMDFENEW" && Janela->isWindow() && Janela->windowState() & Qt::WindowMaximized;
        Janela->close();
    });
    J().Lancar("GERAR MDFE");
    EXPECT_TRUE(aberta);
    auto* botao = J().findChild<QPushButton*>("btnMdfe");
    ASSERT_NE(botao, nullptr);
    EXPECT_TRUE(botao->isEnabled());
    // The promise keeps the task running until the test releases it, so the disabled button is
    // checked without depending on timing. The future is shared because a std::function must be
    // copyable, which a plain future is not.
    std::promise<void> soltar;
    auto sinal = soltar.get_future().share();
    ASSERT_TRUE(J().ExecutorFiscal().Iniciar([sinal](TContextoTarefa&) { sinal.wait(); }, [](std::exception_ptr) {}));
    EXPECT_FALSE(botao->isEnabled());
    soltar.set_value();
    // The task ends on its own time after the release, so its end is awaited before the button is
    // expected to be enabled again.
    J().ExecutorFiscal().AguardarTermino();
    EXPECT_TRUE(botao->isEnabled());
    // Replaces the desk's registration made at the start with an empty one, so that it does not
    // carry over to other tests.
    RegistrarJanela("TFRMMDFENEW", {});
}

}  // namespace

}  // namespace mdfenew_test
