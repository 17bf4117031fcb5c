#include "app/backoffice/seletores/LISTNOTAS.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "CustoServidor.h"
#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/IndicesBuscas.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/DateTime.h"

namespace {

// The CT-e list made as the program makes it over the main window's records, and what the clerk reads in its lists.
class ListaSobreRegistros : public RegistroCTe {
protected:
    ListaSobreRegistros() = default;
    ~ListaSobreRegistros() override { delete janela_.data(); }

    std::string Contar(const std::string& Sql) { return Consultar(Sql).at(0).at(0).toString().toStdString(); }
    std::vector<std::string> Numeros(const char* Lista, const char* Coluna) {
        TDataSet& d = modulo_.DataSet(Lista);
        std::vector<std::string> numeros;
        const int atual = d.RecNo();
        for (d.First(); !d.Eof(); d.Next()) numeros.push_back(d.FieldByName(Coluna).AsString());
        d.SetRecNo(atual);
        return numeros;
    }
    std::vector<std::string> Registros() { return Numeros("qnotassai", "NotaFiscal"); }
    std::string Atual(const char* Lista, const char* Coluna) {
        return modulo_.DataSet(Lista).FieldByName(Coluna).AsString();
    }
    // The row of the records list with that number.
    int Linha(const std::string& Numero) {
        const auto numeros = Registros();
        return static_cast<int>(std::find(numeros.begin(), numeros.end(), Numero) - numeros.begin());
    }

    QPointer<TFRMLISTNOTAS> janela_;
};

// The CT-e list over the main window's records (stored in this order): 145, 43, 44 (not outgoing), 45 and 46
// (sent), with lines 45 (NF 9001 to Uberlandia, NF-e key ending 001) and 46 (NF 9002 to Sao Paulo); the clock on
// 10/03/2023 14:00:00.
class ListaCtes : public ListaSobreRegistros {
protected:
    ListaCtes() {
        NovoRegistro("145", {{"RazaoSocial", "ALFA"}, {"NaturezaOp", "Frete 145"}}, {});
        NovoRegistro("43", {{"RazaoSocial", "BETA TRANSPORTES"}, {"nomecliente", "CLIENTE BETA"}}, {});
        Inserir("notassai", {{"NotaFiscal", "44"}, {"Saida", ""}, {"RazaoSocial", "GAMA"}, {"Chave_acesso", "3123"}});
        NovoRegistro("45", {{"RazaoSocial", "DELTA BETA"}, {"NaturezaOp", "Frete 45"}, {"PlacaVeiculo", "ABC1D23"}},
                     {{{"LocalEstoque", "9001"}, {"FCI", "UBERLANDIA"}, {"Modbc", "MG"}, {"CodBarra", "CENTRO"}},
                      {{"LocalEstoque", "9003"}, {"FCI", "UBERABA"}, {"Modbc", "MG"}, {"CodBarra", ""}}});
        NovoRegistro("46",
                     {{"RazaoSocial", "EPSILON"},
                      {"Enviada", 1},
                      {"Chave_acesso", "31300912345678000195570010000000461000000460"},
                      {"Protocolo", "131300000000046"}},
                     {{{"LocalEstoque", "9002"}, {"FCI", "SAO PAULO"}, {"Modbc", "SP"}}});
        janela_ = new TFRMLISTNOTAS(modulo_, &J());
        TListaCtesRetaguarda(janela_).Mostrar(J().EdicaoCte());
    }

    RelogioFixo relogio10_{EncodeDateTime(2023, 3, 10, 14, 0, 0)};
};

// Shown, the window lists the outgoing records and stands on the last one.
TEST_F(ListaCtes, MostraAsSaidasNoUltimo) {
    EXPECT_TRUE(janela_->isVisible());
    EXPECT_EQ(Registros(), (std::vector<std::string>{"145", "43", "45", "46"}));
    EXPECT_EQ(Atual("qnotassai", "NotaFiscal"), "46");
}

// Each box searches its column as it was meant to (from the start, anywhere or whole) with the text bound, and
// positions the other list where it should.
TEST_F(ListaCtes, Buscas) {
    struct TCaso {
        QLineEdit* Edit;
        const char* Texto;
        std::vector<std::string> Registros;  // empty: the records list as it was
        std::string RegistroAtual;
        std::vector<std::string> Linhas;  // empty: not checked
        std::string LinhaAtual;           // the current line's NumNota, empty: not checked
    };
    const TCaso casos[] = {
        {janela_->Edit1, "4", {"43", "44", "45", "46"}, "43", {}, ""},
        {janela_->Edit5, "900", {}, "45", {"45", "45", "46"}, "45"},
        {janela_->Edit1, "45", {"45"}, "45", {}, "45"},
        {janela_->Edit3, "beta", {"43", "45"}, "43", {}, ""},
        {janela_->Edit3, "O'B", {"-"}, "", {}, ""},
        {janela_->Edit2, "BETA", {"43"}, "43", {}, ""},
        {janela_->Edit9, "C1D", {"45"}, "45", {}, ""},
        {janela_->Edit11, "3123", {"44"}, "44", {}, ""},
        {janela_->Edit11, "312%", {"44"}, "44", {}, ""},
        {janela_->Edit4, "UBER", {}, "", {"45", "45"}, "45"},
        {janela_->Edit7, "S", {}, "", {"46"}, "46"},
        {janela_->Edit12, "31300912345678000195570010000000000000000002", {"45"}, "45", {"45"}, "45"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Texto);
        Digitar(c.Edit, c.Texto);
        if (c.Registros == std::vector<std::string>{"-"})
            EXPECT_TRUE(Registros().empty());
        else if (!c.Registros.empty())
            EXPECT_EQ(Registros(), c.Registros);
        if (!c.RegistroAtual.empty()) EXPECT_EQ(Atual("qnotassai", "NotaFiscal"), c.RegistroAtual);
        if (!c.Linhas.empty()) EXPECT_EQ(Numeros("tblqitensnotassai", "NumNota"), c.Linhas);
        if (!c.LinhaAtual.empty()) EXPECT_EQ(Atual("tblqitensnotassai", "NumNota"), c.LinhaAtual);
    }
    EXPECT_EQ(janela_->Edit3->text(), "O'B");
}

// A double click picks the record: the main window on it with its nature, the action lines, the window hidden.
TEST_F(ListaCtes, DuploCliqueUsaOCte) {
    janela_->EscolherRegistro(Linha("45"));
    EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "45");
    EXPECT_EQ(J().combobox1->currentText().toStdString(), "Frete 45");
    ASSERT_FALSE(LinhasLog().empty());
    EXPECT_EQ(LinhasLog().back(), "Usando CTE 45 User u 10/03/2023 14:00:00");
    EXPECT_EQ(J().memousers->toPlainText().split('\n').back().toStdString(), "Usando CTE 45 u");
    EXPECT_FALSE(janela_->isVisible());
    // A click only moves the main window and the lines.
    janela_->show();
    janela_->ClicarRegistro(Linha("46"));
    EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "46");
    EXPECT_EQ(Atual("tblqitensnotassai", "NumNota"), "46");
    EXPECT_TRUE(janela_->isVisible());
}

// The deletions: asked, never of a sent CT-e, the record with every line of its number or alone.
TEST_F(ListaCtes, Exclusoes) {
    struct TCaso {
        const char* Numero;
        QPushButton* Botao;
        std::optional<bool> Resposta;  // the question, when asked
        bool Recusada;                 // the sent message
        const char* Registros;         // records of that number left
        const char* Linhas;            // lines of that number left
    };
    const TCaso casos[] = {
        {"45", janela_->btnDeletarCteItens, false, false, "1", "2"},
        {"46", janela_->btnDeletarCteItens, true, true, "1", "1"},
        {"46", janela_->btnDeletarCte, std::nullopt, true, "1", "1"},
        {"45", janela_->btnDeletarCteItens, true, false, "0", "0"},
        {"43", janela_->btnDeletarCte, std::nullopt, false, "0", "0"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.Numero) + " " + c.Botao->text().toStdString());
        janela_->ClicarRegistro(Linha(c.Numero));
        // The lines list stands on another CT-e's line, without district: the whole CT-e goes all the same.
        modulo_.DataSet("tblqitensnotassai").Last();
        if (c.Resposta)
            prompter_.EsperarConfirmacao(std::string("Tem Certeza Que Deseja Excluir o CTE ") + c.Numero + "?",
                                         *c.Resposta);
        if (c.Recusada)
            prompter_.EsperarMensagem(
                "ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.");
        c.Botao->click();
        EXPECT_EQ(Contar(std::string("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '") + c.Numero + "'"),
                  c.Registros);
        EXPECT_EQ(Contar(std::string("SELECT COUNT(*) FROM itensnota WHERE NumNota = '") + c.Numero + "'"), c.Linhas);
    }
    // "Excluir itens" deletes the current line at once.
    Digitar(janela_->Edit5, "9002");
    janela_->btnExcluirItens->click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota"), "0");
}

// Station B's CT-e window and CT-e list show CT-e 45 unsent, with its movement 7 and two open receivables; station A
// then records its authorization (Enviada 1, key and protocol). B's delete, from either window, is refused from the
// row the server holds: the record, its lines, its movement and its receivables stay, and the window's refusal is
// logged.
TEST_F(ListaCtes, CteAutorizadoEmOutraEstacaoNaoEhExcluido) {
    const std::unique_ptr<TEstacaoCTe> a = OutraEstacao("45");
    struct TCaso {
        const char* Descricao;
        QPushButton* Botao;
        bool Pergunta;
        bool Registrada;  // the window's log line
    };
    const TCaso casos[] = {
        {"Excluir CTE", J().BtExcluir, true, true},
        {"Deletar CTE e ITENS", janela_->btnDeletarCteItens, true, false},
        {"Deletar somente CTE", janela_->btnDeletarCte, false, false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        for (const char* sql :
             {"DELETE FROM notassai WHERE NotaFiscal = '45'", "DELETE FROM itensnota WHERE NumNota = '45'",
              "DELETE FROM lancbanco", "DELETE FROM lancpag"})
            Executar(sql);
        NovoRegistro("45", {{"RazaoSocial", "DELTA BETA"}, {"movimento", 7.0}, {"Enviada", 0}},
                     {{{"LocalEstoque", "9001"}, {"CodBarra", "CENTRO"}}, {{"LocalEstoque", "9003"}}});
        Inserir("lancbanco", {{"Movimento", 7.0}, {"NotaFiscal", 45.0}, {"EspecieNota", "NF"}});
        for (int k = 0; k < 2; ++k) Inserir("lancpag", {{"Numnota", 7.0}, {"Quitado", "A RECEBER"}, {"Valor", 225.0}});
        Digitar(janela_->Edit1, "45");
        ASSERT_EQ(Atual("qnotassai", "Enviada"), "0");
        ASSERT_EQ(Nota().FieldByName("Enviada").AsString(), "0");

        TDataSet& notaA = a->Modulo.DataSet("tblnota");
        notaA.Refresh();
        ASSERT_TRUE(notaA.Locate("NotaFiscal", {"45"}));
        notaA.Edit();
        notaA.FieldByName("Enviada").SetAsInteger(1);
        notaA.FieldByName("Chave_acesso").SetAsString("31300912345678000195570010000000451000000450");
        notaA.FieldByName("Protocolo").SetAsString("131300000000045");
        notaA.Post();

        const size_t linhasLog = LinhasLog().size();
        if (c.Pergunta) prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 45?", true);
        prompter_.EsperarMensagem(
            "ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.");
        ClicarComMouse(c.Botao);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '45' AND Enviada = 1"), "1");
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '45'"), "2");
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM lancbanco WHERE Movimento = 7"), "1");
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM lancpag WHERE Numnota = 7 AND Quitado = 'A RECEBER'"), "2");
        EXPECT_EQ(LinhasLog().size(), linhasLog + (c.Registrada ? 1 : 0));
        if (c.Registrada) EXPECT_EQ(LinhasLog().back(), "Tentou excluir CTE  45 User u 10/03/2023 14:00:00");
    }
}

// The records list's column "Enviada" holds the authority's answer, as the editor's box does: at station A (whose send
// it is) and at station B, "Enviada" typed in CT-e 45's row, alone or over a protocol it holds, or with "Remetente"
// typed too, and the row left for another. On a record being sent, authorized or recorded as the authority's fact, the
// write is refused as a box of the document is: the boxes named, with the roads that record an authorization, nothing
// stored and the mark as it stood. On an unsent record with no mark, what was typed is stored.
TEST_F(ListaCtes, EnviadaDigitadaComoAsCaixasDoDocumento) {
    constexpr const char* Chave = "31300912345678000195570010000000451000000450";
    // The authorization as the send's answer records it, with its receipt, or as the answer to a query of the key
    // records it alone.
    const struct {
        const char* Caso;
        bool Marcado, Autorizado;
        const char* Recibo;
    } situacoes[] = {{"being sent", true, false, ""},
                     {"authorized", false, true, "131000000000045"},
                     {"recorded as the authority's fact", false, true, ""},
                     {"unsent, no mark", false, false, ""}};
    const struct {
        const char* Caso;
        const char* Protocolo;  // what the record holds
        bool Remetente;
    } digitacoes[] = {{"\"Enviada\" alone", "", false},
                      {"\"Enviada\" over a protocol", "135000000000999", false},
                      {"\"Enviada\" and \"Remetente\"", "135000000000999", true}};
    const std::string estacaoA = EstacaoAtual(J().usuario);
    for (const auto& s : situacoes)
        for (const bool emB : {false, true})
            for (const auto& d : digitacoes) {
                SCOPED_TRACE(std::string(s.Caso) + (emB ? ", station B, " : ", station A, ") + d.Caso);
                Executar("DELETE FROM envio_cte");
                Executar("DELETE FROM itensnota WHERE NumNota = '45'");
                Executar("DELETE FROM notassai WHERE NotaFiscal = '45'");
                const std::string protocolo = s.Autorizado ? "131300000000045" : d.Protocolo;
                NovoRegistro("45",
                             {{"RazaoSocial", "DELTA BETA"},
                              {"Enviada", s.Autorizado ? 1 : 0},
                              {"Chave_acesso", s.Autorizado ? Chave : ""},
                              {"Protocolo", QString::fromStdString(protocolo)},
                              {"Recibo", s.Recibo}},
                             {{{"LocalEstoque", "9001"}}});
                if (s.Marcado)
                    EmTransacao(banco_.Conexao(), [&] {
                        MarcarEnvioCTe(banco_.Conexao(), Nota().FieldByName("INDEX").Value(), Chave, taHomologacao,
                                       estacaoA);
                    });
                std::unique_ptr<TEstacaoCTe> b;
                std::unique_ptr<TFRMLISTNOTAS> listaB;
                if (emB) {
                    b = OutraEstacao("45");
                    b->Janela->usuario = "b";
                    listaB = std::make_unique<TFRMLISTNOTAS>(b->Modulo, b->Janela.get());
                    TListaCtesRetaguarda(listaB.get()).Mostrar(b->Janela->EdicaoCte());
                }
                TFRMLISTNOTAS& lista = emB ? *listaB : *janela_;
                Digitar(lista.Edit1, "4");
                QTableView* grade = lista.DBGrid1;
                const auto coluna = [&](const char* Titulo) {
                    for (int c = 0; c < grade->model()->columnCount(); ++c)
                        if (grade->model()->headerData(c, Qt::Horizontal).toString() == Titulo) return c;
                    ADD_FAILURE() << Titulo;
                    return 0;
                };
                const auto linha = [&](const char* Numero) {
                    for (int l = 0; l < grade->model()->rowCount(); ++l)
                        if (grade->model()->index(l, 0).data().toString() == Numero) return l;
                    ADD_FAILURE() << Numero;
                    return 0;
                };
                const std::string registro = Conteudo("notassai"), marca = Conteudo("envio_cte");

                lista.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
                DigitarNaCelula(grade, grade->model()->index(linha("45"), coluna("Enviada")), s.Autorizado ? "0" : "1");
                if (d.Remetente)
                    DigitarNaCelula(grade, grade->model()->index(linha("45"), coluna("Remetente")),
                                    "Remetente Digitado");
                const bool recusada = s.Marcado || s.Autorizado;
                const std::string caixas = d.Remetente ? "\"RazaoSocial\", \"Enviada\" fazem" : "\"Enviada\" faz";
                if (s.Marcado)
                    prompter_.EsperarErroIniciado("O CT-e 45 está sendo enviado à SEFAZ " +
                                                  (emB ? "pela estação " + estacaoA : std::string("por esta estação")) +
                                                  " desde ");
                else if (s.Autorizado)
                    prompter_.EsperarErroIniciado("O CT-e 45 foi autorizado pela SEFAZ (protocolo " + protocolo +
                                                  "), e " + caixas +
                                                  " parte do documento autorizado: nada foi gravado.");
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(grade->model()->index(linha("46"), 0)).center());

                if (!recusada) {
                    EXPECT_EQ(Contar("SELECT CONCAT_WS('|', Enviada, Protocolo, RazaoSocial) FROM notassai WHERE "
                                     "NotaFiscal = '45'"),
                              "1|" + protocolo + "|" + (d.Remetente ? "Remetente Digitado" : "DELTA BETA"));
                    continue;
                }
                ASSERT_FALSE(prompter_.Registro.empty());
                const std::string recusa = prompter_.Registro.back();
                EXPECT_NE(recusa.find(" \"Enviada\" guarda a resposta da SEFAZ, que só o programa registra: \"GERAR "
                                      "CTE\" consulta a SEFAZ, e \"Pegar chave de acesso no xml\" usa o arquivo do "
                                      "próprio CT-e."),
                          std::string::npos)
                    << recusa;
                if (s.Marcado)
                    EXPECT_NE(recusa.find(", e " + caixas + " parte do documento enviado: nada foi gravado."),
                              std::string::npos)
                        << recusa;
                EXPECT_EQ(Conteudo("notassai"), registro);
                EXPECT_EQ(Conteudo("envio_cte"), marca);
            }
}

// "Enviada" typed 1 in the row of CT-e 45, unsent, over no protocol or a protocol it holds with no key, and the row
// left: stored, as on any unsent record, and "Deletar CTE e ITENS" refused while it is ticked, saying to untick it;
// typed 0 again and the row left: stored too, the record holding no key of an authorization, and the delete goes.
TEST_F(ListaCtes, EnviadaSemChaveDesmarcada) {
    QTableView* grade = janela_->DBGrid1;
    const auto celula = [&](const char* Numero, const char* Titulo) {
        int coluna = 0;
        while (coluna < grade->model()->columnCount() &&
               grade->model()->headerData(coluna, Qt::Horizontal).toString() != Titulo)
            ++coluna;
        EXPECT_LT(coluna, grade->model()->columnCount()) << Titulo;
        return grade->model()->index(Linha(Numero), coluna);
    };
    const auto sair = [&] {
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula("43", "Remetente")).center());
    };
    const auto excluir = [&](const std::string& Recusa) {
        janela_->ClicarRegistro(Linha("45"));
        prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 45?", true);
        if (!Recusa.empty()) prompter_.EsperarMensagem(Recusa);
        janela_->btnDeletarCteItens->click();
    };
    const auto resposta = [&] {
        return Contar(
            "SELECT CONCAT_WS('|', IFNULL(Enviada, 0), IFNULL(Protocolo, ''), IFNULL(Chave_acesso, '')) FROM notassai "
            "WHERE NotaFiscal = '45'");
    };
    janela_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela_));
    for (const char* protocolo : {"", "135000000000999"}) {
        SCOPED_TRACE(protocolo);
        Executar(std::string("UPDATE notassai SET Protocolo = '") + protocolo + "' WHERE NotaFiscal = '45'");
        Digitar(janela_->Edit1, "4");
        DigitarNaCelula(grade, celula("45", "Enviada"), "1");
        sair();
        EXPECT_EQ(resposta(), std::string("1|") + protocolo + "|");
        excluir(
            "O CT-e 45 está com a caixa \"Enviada\" marcada, mas não guarda a chave de acesso de uma autorização "
            "registrada pelo programa, e não pode ser excluído do banco de dados assim marcado: nada foi "
            "excluído. Para excluí-lo, desmarque \"Enviada\", clique em Gravar e exclua de novo.");
        EXPECT_EQ(resposta(), std::string("1|") + protocolo + "|");
        DigitarNaCelula(grade, celula("45", "Enviada"), "0");
        sair();
        EXPECT_EQ(resposta(), std::string("0|") + protocolo + "|");
    }
    excluir("");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '45'"), "0");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '45'"), "0");
}

// "CTE" typed over in the list's grid and stored ("DBNavigator1Gravar"): CT-e 45 takes its two lines and its movement
// with it to 47, the open instalments' texts too. Typed as 46, which CT-e 46 holds, it is refused and nothing moves.
TEST_F(ListaCtes, NumeroMudadoNaListaLevaOQueERegistro) {
    Inserir("lancbanco", {{"Movimento", 7.0}, {"NotaFiscal", 45.0}, {"EspecieNota", "NF"}});
    Inserir("lancpag",
            {{"Numnota", 7.0}, {"Quitado", "A RECEBER"}, {"Valor", 225.0}, {"Historico", "DUPLICATA NFe45/1 DE 1"}});
    Executar("UPDATE notassai SET movimento = 7 WHERE NotaFiscal = '45'");
    const auto numeroNaGrade = [&](const std::string& Numero) {
        Digitar(janela_->Edit1, "45");
        const int linha = Linha("45");
        DigitarNaCelula(janela_->DBGrid1, janela_->DBGrid1->model()->index(linha, 0), Numero);
        ClicarComMouse(janela_->findChild<QWidget*>("DBNavigator1Gravar"));
    };
    prompter_.EsperarErroIniciado(
        "O CT-e 45 não mudou de número, e nada foi gravado: o número 46 já é do CT-e 46 sem série (registro ");
    numeroNaGrade("46");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '45'"), "2");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '46'"), "1");
    modulo_.DataSet("qnotassai").Cancel();

    numeroNaGrade("47");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '47' AND movimento = 7"), "1");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '47'"), "2");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '45'"), "0");
    EXPECT_EQ(Contar("SELECT CONCAT(NotaFiscal, '|', DescHist) FROM lancbanco"), "47|DUPLICATA(S) DA NFe47");
    EXPECT_EQ(Contar("SELECT Historico FROM lancpag"), "DUPLICATA NFe47/1 DE 1");
}

// A cancelled blank record keeps an empty number; the sweep deletes every record without sender, two in a row too.
TEST_F(ListaCtes, EmBrancoIncluiEVarre) {
    prompter_.EsperarPergunta("Informe numero do CTE", " Numero: ", "", std::nullopt);
    janela_->btnIncluirEmBranco->click();
    prompter_.EsperarPergunta("Informe numero do CTE", " Numero: ", "", "47");
    janela_->btnIncluirEmBranco->click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE COALESCE(NotaFiscal, '') = '' AND RazaoSocial IS NULL"), "1");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '47' AND RazaoSocial IS NULL"), "1");
    janela_->btnDeletarEmBranco->click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE COALESCE(RazaoSocial, '') = ''"), "0");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai"), "5");
    EXPECT_EQ(Registros(), (std::vector<std::string>{"145", "43", "44", "45", "46"}));
    EXPECT_EQ(Atual("qnotassai", "NotaFiscal"), "46");
}

// Years of CT-e, as the program stores them: records numbered 1 to MilharesDeCtes (every tenth not outgoing, every
// seventh without a remitter), sender "REMETENTE n", client "CLIENTE n", each with two invoice lines, and the indexes
// the start makes; the list made as the program makes it.
constexpr int MilharesDeCtes = 6000;
constexpr int64_t JanelaLista = TDataSet::TamanhoJanela;

class ListaDeMilharesDeCtes : public ListaSobreRegistros {
protected:
    ListaDeMilharesDeCtes() {
        Executar("SET SESSION max_recursive_iterations = 100000");
        Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, DataEmissao, RazaoSocial, nomecliente, `Cnpj/Cpf`, Uf) "
            "WITH RECURSIVE s AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM s WHERE n < " +
            std::to_string(MilharesDeCtes) +
            ") SELECT n, IF(n % 10 = 0, '', 'X'), '2030-09-30', IF(n % 7 = 0, '', CONCAT('REMETENTE ', n)), "
            "CONCAT('CLIENTE ', n), '11222333000181', 'MG' FROM s");
        Executar(
            "INSERT INTO itensnota (NumNota, LocalEstoque, Descprod, ValorTotal) SELECT NotaFiscal, "
            "CONCAT('NF', NotaFiscal, '-', k.k), CONCAT('DESTINO ', NotaFiscal), 100 FROM notassai, "
            "(SELECT 1 AS k UNION ALL SELECT 2) AS k ORDER BY NotaFiscal + 0, k.k");
        EXPECT_TRUE(CriarIndicesBuscas(banco_.Conexao()).empty());  // as the start makes them
        Nota().Refresh();
        janela_ = new TFRMLISTNOTAS(modulo_, &J());
    }

    TCustoServidor Custo(const std::function<void()>& Passo) {
        return MedirCusto(modulo_.zconection_talvi, [&] {
            Passo();
            QApplication::processEvents();  // the grids paint what they show
        });
    }
    // The numbers the upper grid shows from its line Primeira on, as the clerk reads them.
    std::vector<std::string> Mostrados(int Primeira, int Quantas) {
        std::vector<std::string> numeros;
        const QAbstractItemModel* modelo = janela_->DBGrid1->model();
        for (int l = Primeira; l < std::min(modelo->rowCount(), Primeira + Quantas); ++l)
            numeros.push_back(modelo->index(l, 0).data().toString().toStdString());
        return numeros;
    }
    size_t NaMemoria() {
        return modulo_.DataSet("qnotassai").LinhasNaMemoria() + modulo_.DataSet("tblqitensnotassai").LinhasNaMemoria();
    }
};

// As a clerk uses the list over thousands of CT-e: it opens on the last outgoing record, its first lines show the
// first outgoing records in their order, and the keys Ctrl+Home and Ctrl+End take it to either end; a search by number
// lists that CT-e with its lines, one by client its records, and a double click picks the one clicked. Each brings the
// station a few windows of rows and the memory holds a few windows, whatever the size of the tables; the server reads
// no more than those windows and what the grids count (their rows once, a row's line), the search by a part of a name
// aside, whose scan is the server's.
TEST_F(ListaDeMilharesDeCtes, CadaCliqueLeAsJanelasQueMostra) {
    constexpr int Saidas = MilharesDeCtes - MilharesDeCtes / 10;
    const TCustoServidor abrir = Custo([&] { TListaCtesRetaguarda(janela_).Mostrar(J().EdicaoCte()); });
    ASSERT_TRUE(janela_->isVisible());
    EXPECT_EQ(Atual("qnotassai", "NotaFiscal"), std::to_string(MilharesDeCtes - 1));
    EXPECT_EQ(janela_->DBGrid1->model()->rowCount(), Saidas);
    EXPECT_EQ(janela_->DBGrid1->currentIndex().row(), Saidas - 1);
    EXPECT_EQ(Mostrados(0, 11), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "12"}));
    EXPECT_LE(abrir.Devolvidas, 4 * JanelaLista);
    EXPECT_LE(abrir.Contagens(), 2);  // each grid's rows, once
    EXPECT_LE(NaMemoria(), static_cast<size_t>(6 * JanelaLista));

    const struct {
        const char* Caso;
        Qt::Key Tecla;
        int Linha;
        const char* Numero;
    } teclas[] = {{"Ctrl+Home", Qt::Key_Home, 0, "1"}, {"Ctrl+End", Qt::Key_End, Saidas - 1, "5999"}};
    for (const auto& t : teclas) {
        SCOPED_TRACE(t.Caso);
        const TCustoServidor custo = Custo([&] { QTest::keyClick(janela_->DBGrid1, t.Tecla, Qt::ControlModifier); });
        EXPECT_EQ(janela_->DBGrid1->currentIndex().row(), t.Linha);
        EXPECT_EQ(Atual("qnotassai", "NotaFiscal"), t.Numero);
        EXPECT_LE(custo.Devolvidas, 2 * JanelaLista);
        EXPECT_LE(custo.Examinadas, 4 * JanelaLista);
        EXPECT_EQ(custo.Contagens(), 0);
        GravarImagem(janela_, std::string("TFRMLISTNOTAS_milhares_") + (t.Tecla == Qt::Key_Home ? "inicio" : "fim"));
    }

    // The scroll bar dragged to the middle: the lines shown there are read by their place, and a click on one takes its
    // record.
    QScrollBar* barra = janela_->DBGrid1->verticalScrollBar();
    barra->setValue(barra->maximum() / 2);
    QApplication::processEvents();
    const QModelIndex meio = janela_->DBGrid1->indexAt(QPoint(5, 5));
    const std::string mostrado = meio.siblingAtColumn(0).data().toString().toStdString();
    EXPECT_GT(meio.row(), Saidas / 3);
    EXPECT_EQ(mostrado, std::to_string(meio.row() + 1 + meio.row() / 9));  // every tenth number not outgoing
    QTest::mouseClick(janela_->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      janela_->DBGrid1->visualRect(meio).center());
    EXPECT_EQ(Atual("qnotassai", "NotaFiscal"), mostrado);
    EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), mostrado);
    EXPECT_LE(NaMemoria(), static_cast<size_t>(6 * JanelaLista));

    // A number: its CT-e, its lines; the lines list, on the CT-e's first line, counts the lines before it.
    const TCustoServidor numero = Custo([&] { Digitar(janela_->Edit1, "5432"); });
    EXPECT_EQ(Registros(), (std::vector<std::string>{"5432"}));
    EXPECT_EQ(Atual("tblqitensnotassai", "LocalEstoque"), "NF5432-1");
    EXPECT_LE(numero.Devolvidas, 3 * JanelaLista);
    EXPECT_LE(numero.Examinadas, 6 * JanelaLista + 2 * 5432);  // the lines grid counts the lines before
    EXPECT_LE(NaMemoria(), static_cast<size_t>(6 * JanelaLista));

    // A client, anywhere in the name: the first window of its records.
    const TCustoServidor cliente = Custo([&] { Digitar(janela_->Edit2, "CLIENTE 543"); });
    EXPECT_EQ(Mostrados(0, 20), (std::vector<std::string>{"543", "5430", "5431", "5432", "5433", "5434", "5435", "5436",
                                                          "5437", "5438", "5439"}));
    EXPECT_LE(cliente.Devolvidas, 3 * JanelaLista);

    // The pick: a double click on 5436.
    const TCustoServidor pick = Custo([&] {
        const QRect linha = janela_->DBGrid1->visualRect(janela_->DBGrid1->model()->index(7, 1));
        QTest::mouseClick(janela_->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
        QTest::mouseDClick(janela_->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
    });
    EXPECT_EQ(Nota().FieldByName("NotaFiscal").AsString(), "5436");
    EXPECT_EQ(LinhasLog().back(), "Usando CTE 5436 User u 01/10/2030 14:05:09");
    EXPECT_FALSE(janela_->isVisible());
    EXPECT_LE(pick.Devolvidas, 6 * JanelaLista);
    EXPECT_LE(pick.Examinadas, 12 * JanelaLista + 2 * 5436);
    EXPECT_LE(NaMemoria(), static_cast<size_t>(6 * JanelaLista));
}

// "Deletar CTE em branco" over thousands of CT-e: every record without a remitter is deleted, the others stay; the
// sweep reads the records a window at a time (no statement brings every row: each reads a window, counts, or reads the
// record deleted by its key) and keeps a few windows in memory.
TEST_F(ListaDeMilharesDeCtes, VarreduraDosEmBrancoLeJanelaAJanela) {
    TListaCtesRetaguarda(janela_).Mostrar(J().EdicaoCte());
    const int emBranco = MilharesDeCtes / 7;
    size_t maior = 0;
    modulo_.DataSet("qnotassai").Observar([&](TMudancaDataSet, int) { maior = std::max(maior, NaMemoria()); });
    const TCustoServidor varredura = Custo([&] { janela_->btnDeletarEmBranco->click(); });
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE COALESCE(RazaoSocial, '') = ''"), "0");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai"), std::to_string(MilharesDeCtes - emBranco));
    EXPECT_EQ(Atual("qnotassai", "NotaFiscal"), std::to_string(MilharesDeCtes));
    for (const auto& i : varredura.Instrucoes)
        if (i.Sql.starts_with("SELECT") && i.Sql.find("notassai") != std::string::npos)
            EXPECT_TRUE(i.Sql.find(" LIMIT ") != std::string::npos || i.Sql.find("COUNT(") != std::string::npos ||
                        i.Sql.ends_with("WHERE `INDEX` = ? FOR UPDATE"))
                << i.Sql;
    EXPECT_LE(maior, static_cast<size_t>(8 * JanelaLista));
    EXPECT_LE(varredura.Devolvidas, 2 * MilharesDeCtes);  // each record once, and those deleted by their key
}

}  // namespace
