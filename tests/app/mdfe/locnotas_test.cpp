#include "app/mdfe/locnotas.h"

#include <atomic>
#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "BuscasMdfeFixture.h"
#include "CustoServidor.h"
#include "TestPaths.h"
#include "app/JanelasTeste.h"
#include "app/base/RadioGroup.h"
#include "app/cte/nota.h"
#include "app/dados/IndicesBuscas.h"

namespace locnotas_test {

namespace {

using Notas = BuscasMdfe;
using TTabela = std::vector<std::vector<std::string>>;

// Each refused pick shows its message and leaves every table as it was.
TEST_F(Notas, EscolhasRecusadas) {
    Cte("10", "K10", {{"Enviada", 0}});
    Cte("11", "");
    Cte("12", "K12", {}, {{}, {}});
    Cte("13", "K13");
    Cte("14", "K13");
    Cte("15", "K15", {}, {{{"Modbc", "SP"}}});
    Escolher("12");
    Escolher("13");
    const struct {
        const char* Caso;
        const char* Numero;
        std::string Texto;
    } casos[] = {
        {"não enviado", "10", "Esta CTE não foi transmitida, ou esta sem a chave de acesso."},
        {"sem chave", "11", "Esta CTE não foi transmitida, ou esta sem a chave de acesso."},
        {"o mesmo CT-e", "12", "NF ja esta incluida no MDFE"},  // its second line, the only one listed
        {"a chave de outro", "14", "Chave da NFE 14 ja esta incluida no MDFE"},
        {"outro estado", "15", "ESTADO DE DESTINO DIFERENTE DOS OUTROS,CONFIRA A NFE"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // The current document line is the first one, "12" in MG.
        DS("tblmdfe_nfs").First();
        const TTabela antes = Tabelas();
        prompter_.EsperarMensagem(c.Texto);
        Escolher(c.Numero);
        EXPECT_EQ(Tabelas(), antes);
    }
}

// A pick writes the document line from the CT-e and its invoice line (its value the goods carried, not the freight;
// its weight with the decimals the manifest declares), the six marks and the zip code; the first CT-e gives the
// vehicle, a later one of another carrier leaves it.
TEST_F(Notas, EscolhaGravaALinha) {
    Cte("20", "K20", {},
        {{{"QteComprada", "0,47"}, {"ICMSSN500", ""}, {"ValorUnit", 123.45}, {"ValorTotal", 25000.55}}});
    Cte("21", "K21",
        {{"Transportador", "OUTRO"}, {"Cnpj/CpfTRANSP", "999"}, {"PlacaVeiculo", "XYZ9Z99"}, {"UFveiculo", "RJ"}},
        {{{"QteComprada", "1200"}}});
    Escolher("20");
    EXPECT_EQ(L().Gauge1->value(), 70);
    Escolher("21");
    EXPECT_EQ(Consultar("SELECT `nf`, `chave`, `averbacao`, `PESOL`, `DESCARGA`, `UFDESCARGA`, `PESOB`, "
                        "CAST(`VALORNF` AS CHAR), `UNID` FROM `mdfe_nfs` WHERE `nummdfe` = '5' ORDER BY `id`"),
              (TTabela{{"20", "K20", "AV-20", "NF20-1", "BELO HORIZONTE", "MG", "0,47", "25000.55", "3106200"},
                       {"21", "K21", "AV-21", "NF21-1", "BELO HORIZONTE", "MG", "1200", "2500", "3106200"}}));
    for (const char* chave : {"K20", "K21"})
        EXPECT_EQ(Marcas(chave), (std::vector<std::string>{"0", "5", "1", "1", "1", "1"})) << chave;
    EXPECT_EQ(Consultar("SELECT `ICMSSN500` FROM `itensnota` WHERE `NumNota` IN ('20', '21') ORDER BY `ITEM`"),
              (TTabela{{"99999999"}, {"30110000"}}));
    EXPECT_EQ(Consultar("SELECT `nomecondutor`, `cpfcondutor`, `rntrc`, `placa`, `uf` FROM `mdfe_veiculo` "
                        "WHERE `num_mdfe` = '5'"),
              (TTabela{{"JOSE DA SILVA", "12345678909", "RNTRC01", "ABC1D23", "MG"}}));
    // The desk's datasets show what was written; the picked lines left the list.
    EXPECT_EQ(DS("tblmdfe_nfs").RecordCount(), 2);
    EXPECT_EQ(DS("tblmdfe_veiculo").RecordCount(), 1);
    L().edtCte->setText("2%");
    EXPECT_TRUE(DS("tblqitensnotassai").IsEmpty());
}

// One unloading row per city code, in the order of the documents, each with the key of its first document.
TEST_F(Notas, CidadesDeDescarga) {
    Cte("30", "K30");
    Cte("31", "K31", {}, {{{"Referencia", "3550308"}, {"FCI", "SAO PAULO"}}});
    Cte("32", "K32");
    for (const char* n : {"30", "31", "32"}) Escolher(n);
    EXPECT_EQ(Consultar("SELECT `municipio`, `uf`, `CODMUN`, `CHAVENF`, `OP1` FROM `mdfe_mun_descarga` "
                        "WHERE `nummdfe` = '5' ORDER BY `id`"),
              (TTabela{{"BELO HORIZONTE", "MG", "3106200", "K30", "30110000"},
                       {"SAO PAULO", "MG", "3550308", "K31", "30110000"}}));
    EXPECT_EQ(DS("tblmdfe_mun_descarga").RecordCount(), 2);
}

// A weight that is no number stops the pick: nothing of it stays, the line stays in the list.
TEST_F(Notas, EscolhaQueFalhaNaoDeixaNada) {
    Cte("40", "K40", {}, {{{"QteComprada", "abc"}, {"ICMSSN500", ""}}});
    const TTabela antes = Tabelas();
    prompter_.EsperarMensagem("PROBLEMAS NO MDFE_NFS");
    Escolher("40");
    EXPECT_EQ(Tabelas(), antes);
    EXPECT_EQ(DS("tblqitensnotassai").RecordCount(), 1);
    EXPECT_FALSE(banco_.Conexao().EmTransacao());
}

// Texts with a quote list their rows; "%" stays a wildcard.
TEST_F(Notas, BuscasComAspas) {
    Cte("50", "K50", {{"Transportador", "TRANSPORTES D'OESTE"}}, {{{"Descprod", "D'OESTE COMERCIO"}}});
    Cte("51", "K51", {}, {{{"Descprod", "OUTRO CLIENTE"}}});
    L().edtCliente->setText("D'OESTE");
    EXPECT_EQ(DS("tblqitensnotassai").RecordCount(), 1);
    EXPECT_EQ(DS("tblqitensnotassai").FieldByName("NumNota").AsString(), "50");
    L().edtCliente->setText("%CLIENTE");
    EXPECT_EQ(DS("tblqitensnotassai").RecordCount(), 1);
    L().edtTransporte->setText("D'OESTE");
    EXPECT_EQ(DS("qnotassai").RecordCount(), 1);
    EXPECT_EQ(DS("qnotassai").FieldByName("NotaFiscal").AsString(), "50");
}

// The list chosen at showing, the date filter and the invoice number box.
TEST_F(Notas, ListaAoMostrarEFiltros) {
    Cte("60", "K60");
    Cte("61", "K61", {}, {{{"IPI", "08/03/2023"}, {"Modbc", "SP"}}});
    const auto numeros = [&] {
        std::vector<std::string> n;
        TDataSet& lista = DS("tblqitensnotassai");
        for (lista.First(); !lista.Eof(); lista.Next()) n.push_back(lista.FieldByName("NumNota").AsString());
        return n;
    };
    L().FormShow();
    EXPECT_EQ(numeros(), (std::vector<std::string>{"60", "61"}));
    L().ckFiltroData->setChecked(true);
    L().FormShow();
    EXPECT_EQ(numeros(), (std::vector<std::string>{"60"}));
    L().edtUf->setText("SP");
    L().FormShow();
    EXPECT_TRUE(numeros().empty());
    L().ckFiltroData->setChecked(false);
    L().FormShow();
    EXPECT_EQ(numeros(), (std::vector<std::string>{"61"}));
    L().edtNumeroNota->setText("NF60");
    EXPECT_EQ(numeros(), (std::vector<std::string>{"60"}));
    L().edtCte->setText("6");
    EXPECT_TRUE(numeros().empty());
    L().ckFiltroData->setChecked(true);
    L().edtCte->setText("");
    L().edtCte->setText("6");
    EXPECT_EQ(numeros(), (std::vector<std::string>{"60"}));
    L().ckFiltroData->click();  // off: every free line
    EXPECT_EQ(numeros(), (std::vector<std::string>{"60", "61"}));
    L().ckFiltroData->click();  // on: the picker's day
    EXPECT_EQ(numeros(), (std::vector<std::string>{"60"}));
}

// The pick decides from the CT-e and the manifest as the server holds them under its locks, whatever this window
// read: CT-e 12, picked into manifest 5 at another station whose transaction is open while this one double-clicks
// its line, is refused once that one commits, one line staying; CT-e 13, authorized at another station after this
// station read it unsent, is picked with the key the server holds.
TEST_F(Notas, EscolhaDecididaPeloServidor) {
    Cte("12", "K12");
    Cte("13", "", {{"Enviada", 0}});
    DS("tblnota").Refresh();
    TParametrosConexao p = ParametrosServidorTeste();
    p.Banco = banco_.Nome();
    L().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&L()));
    std::atomic<bool> clicado = false;
    const auto clicarLinha = [&](const char* Numero) {
        Digitar(L().edtCte, Numero);
        ASSERT_FALSE(DS("tblqitensnotassai").IsEmpty());
        const QRect linha = L().DBGrid1->visualRect(L().DBGrid1->model()->index(0, 1));
        QTest::mouseClick(L().DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
        QTest::mouseDClick(L().DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
        clicado = true;
    };

    std::atomic<bool> escolhendo = false;
    TEstacaoParalela a([&](TEstacaoParalela& E) {
        TConexaoBanco conexao(p);
        conexao.Conectar();
        E.Esperar();
        EmTransacao(conexao, [&] {
            conexao.Consultar("SELECT `id` FROM `mdfe` WHERE `nummdfe` = '5' FOR UPDATE");
            conexao.Executar("INSERT INTO `mdfe_nfs` (`nummdfe`, `nf`, `chave`) VALUES ('5', '12', 'K12')");
            escolhendo = true;
            EsperarSessaoBloqueada(conexao, p.Banco, [&] { return clicado.load(); });
        });
    });
    a.Vai = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return escolhendo || a.Terminada; }, 10000));
    prompter_.EsperarMensagem("NF ja esta incluida no MDFE");
    clicarLinha("12");
    a.Terminar();
    EXPECT_EQ(a.Falha, "");
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `mdfe_nfs` WHERE `nf` = '12'"), (TTabela{{"1"}}));

    TConexaoBanco outra(p);
    outra.Conectar();
    outra.Executar("UPDATE `notassai` SET `Enviada` = 1, `Chave_acesso` = 'K13' WHERE `NotaFiscal` = '13'");
    clicarLinha("13");
    EXPECT_EQ(Consultar("SELECT `chave` FROM `mdfe_nfs` WHERE `nf` = '13'"), (TTabela{{"K13"}}));
}

// CT-e 4 and 6, listed free to pick, are cancelled and denied at another station before the clerk double-clicks their
// line: the pick refuses each by name, from the row the server holds, and writes nothing.
TEST_F(Notas, CteCanceladoOuDenegadoNaoEntra) {
    const struct {
        const char* Numero;
        const char* Situacao;
        std::string Texto;
    } casos[] = {
        {"4", "`Cancelada` = 1", "O CT-e 4 foi cancelado na SEFAZ e não pode entrar em um MDF-e."},
        {"6", "`denegada` = '1'", "O CT-e 6 teve o uso denegado pela SEFAZ e não pode entrar em um MDF-e."},
    };
    const std::unique_ptr<TOutraMesa> b = OutraMesa("5");
    L().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&L()));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Numero);
        Cte(c.Numero, std::string("K") + c.Numero);
        Digitar(L().edtCte, c.Numero);
        ASSERT_EQ(DS("tblqitensnotassai").RecordCount(), 1);
        b->Modulo.zconection_talvi.Executar(
            std::string("UPDATE `notassai` SET ") + c.Situacao + " WHERE `NotaFiscal` = ?", {QString(c.Numero)});
        const TTabela antes = Tabelas();
        prompter_.EsperarMensagem(c.Texto);
        EscolherComCliques(c.Numero);
        EXPECT_EQ(Tabelas(), antes);
        EXPECT_TRUE(L().isVisible());
    }
}

// CT-e whose key an earlier version stored with blanks and a line break, or a no-break space, around it: the pick
// copies the key as read into the manifest's line. A CT-e holding one of those keys with an ideographic space before it
// is refused as the key of a document the manifest carries, nothing written.
TEST_F(Notas, ChaveGuardadaComBrancosCopiadaComoLida) {
    const std::string chaves[] = {"31301012345678000195570010000000311000000310",
                                  "31301012345678000195570010000000321000000320"};
    const struct {
        const char* Caso;
        const char* Numero;
        std::string Guardada, Lida;
    } casos[] = {
        {"blanks and a line break around", "31", "  " + chaves[0] + " \r\n", chaves[0]},
        {"a no-break space after", "32", chaves[1] + "\u00a0", chaves[1]},
    };
    L().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&L()));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Cte(c.Numero, c.Guardada);
        EscolherComCliques(c.Numero);
        EXPECT_EQ(Consultar("SELECT `chave` FROM `mdfe_nfs` WHERE `nf` = '" + std::string(c.Numero) + "'"),
                  (TTabela{{c.Lida}}));
    }
    Cte("33", "\u3000" + chaves[0]);
    const TTabela antes = Tabelas();
    prompter_.EsperarMensagem("Chave da NFE 33 ja esta incluida no MDFE");
    EscolherComCliques("33");
    EXPECT_EQ(Tabelas(), antes);
}

// "Selecionar CTE/NF" shows the window made at start-up modally; the pick closes it.
TEST_F(Notas, SelecionarPelaMesa) {
    Cte("65", "K65");
    bool modal = false;
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == &L();
        Escolher("65");
    });
    M().btnSelecionar->click();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(L().isVisible());
    EXPECT_EQ(Linhas("mdfe_nfs", "nummdfe", "5"), 1);
    EXPECT_EQ(M().gradeDocumentos->model()->rowCount(), 1);
}

// "Total de NFES" counts the lines by the choice "Por"; "Estado" without a state on the line warns first.
TEST_F(Notas, TotalDeNfes) {
    Cte("70", "K70", {}, {{}, {{"Modbc", "SP"}, {"FCI", "SAO PAULO"}}});
    L().FormShow();
    const struct {
        const char* Por;
        const char* Uf;
        const char* Texto;
    } casos[] = {{"Todos", "", "Total de NFs nesta lista 2 Notas"},
                 {"Estado", "S%", "Total de NFs nesta lista 1 Notas"},
                 {"Cidade", "BELO", "Total de NFs nesta lista 1 Notas"}};
    for (const auto& c : casos) {
        L().cbPor->setCurrentText(c.Por);
        L().edtUf->setMaxLength(20);
        L().edtUf->setText(c.Uf);
        prompter_.EsperarMensagem(c.Texto);
        L().btnTotal->click();
    }
    DS("tblqitensnotassai").Close();
    L().cbPor->setCurrentText("Estado");
    L().edtUf->setText("");
    prompter_.EsperarMensagem("Selecione um Estado antes de filtrar");
    prompter_.EsperarMensagem("Total de NFs nesta lista 2 Notas");
    L().btnTotal->click();
}

// The access-key boxes list the CT-e and its lines when left, and are cleared.
TEST_F(Notas, ChavesDeAcesso) {
    Cte("80", "K80", {}, {{{"Cor", "NFE80"}}});
    Cte("81", "K81", {}, {{{"Cor", "NFE81"}}});
    L().edtChaveCte->setText("K81");
    L().BuscarChaveCte();
    EXPECT_EQ(DS("tblqitensnotassai").FieldByName("NumNota").AsString(), "81");
    EXPECT_EQ(DS("qnotassai").FieldByName("NotaFiscal").AsString(), "81");
    EXPECT_TRUE(L().edtChaveCte->text().isEmpty());
    L().edtChaveNfe->setText("NFE80");
    L().BuscarChaveNfe();
    EXPECT_EQ(DS("tblqitensnotassai").FieldByName("NumNota").AsString(), "80");
    EXPECT_EQ(DS("qnotassai").FieldByName("NotaFiscal").AsString(), "80");
    EXPECT_TRUE(L().edtChaveNfe->text().isEmpty());
    // Passed through empty, they leave the lists alone.
    L().BuscarChaveCte();
    EXPECT_EQ(DS("tblqitensnotassai").RecordCount(), 1);
    L().CliqueLista();
    EXPECT_EQ(DS("qnotassai").FieldByName("NotaFiscal").AsString(), "80");
}

// "Pegar chave de acesso no xml" of the pick window and the editor's "..." run one loader: the record's own
// processed CT-e (the company's, in the environment the settings choose) stores key, protocol and Enviada; another
// CT-e's file or one without protocol changes nothing.
TEST_F(Notas, ChaveDoXml) {
    const std::string processado = ArquivoDadosTeste("cte/cteProc_rodoviario.xml");
    const std::string semProtocolo = ArquivoDadosTeste("cte/cte57.xml");
    const std::string chave = "35230312345678000199570010000000011000000010";
    empresas_.Conexao().Executar("UPDATE `empresa` SET `CNPJ` = '12345678000199'");
    J().rgTipoAmb->SetItemIndex(1);
    const std::function<void()> botoes[] = {[&] { L().btnPegarChave->click(); }, [&] { J().BitBtn48->click(); }};
    for (const auto& botao : botoes) {
        banco_.Conexao().Executar("DELETE FROM notassai");
        NovoCte({{"NotaFiscal", "2"}, {"Serie", "1"}, {"Enviada", 0}}, {});
        prompter_.EsperarArquivo("Selecione a CTE", processado);
        prompter_.EsperarMensagem("O arquivo escolhido é o CT-e 1 (série 1, chave " + chave +
                                  "), não o CT-e 2 desta janela (série 1). O registro não foi alterado.");
        botao();
        EXPECT_EQ(Consultar("SELECT `Chave_acesso`, `Protocolo`, `Enviada` FROM `notassai`"), (TTabela{{"", "", "0"}}));

        prompter_.EsperarArquivo("Selecione a CTE", semProtocolo);
        prompter_.EsperarMensagem("O arquivo " + semProtocolo +
                                  " não tem o protocolo de autorização do CT-e; o registro não foi alterado.");
        botao();
        EXPECT_EQ(Consultar("SELECT `Enviada` FROM `notassai`"), (TTabela{{"0"}}));

        banco_.Conexao().Executar("UPDATE notassai SET NotaFiscal = '1'");
        DS("tblnota").Refresh();
        prompter_.EsperarArquivo("Selecione a CTE", processado);
        botao();
        EXPECT_EQ(Consultar("SELECT `Chave_acesso`, `Protocolo`, `Enviada` FROM `notassai`"),
                  (TTabela{{chave, "135230000000001", "1"}}));
        EXPECT_EQ(DS("tblnota").State(), TDataSetState::dsEdit);
        DS("tblnota").Cancel();
    }
}

// The grid shows every column of the invoice line under its caption, the marks last, and scrolls sideways; the
// window fits a 1366x768 screen.
TEST_F(Notas, Imagem) {
    Cte("90", "K90", {},
        {{{"Descprod", "COMERCIAL MINEIRA LTDA"},
          {"XPED", "11222333000181"},
          {"ICMSSN500", "30130000"},
          {"Qte", 4.0},
          {"Cod_cofins", "7"}},
         {{"Modbc", "SP"}, {"FCI", "SAO PAULO"}}});
    Cte("91", "K91");
    L().show();
    L().edtCte->setText("9%");
    L().edtTransporte->setText("SILVA");
    const std::vector<std::string> titulos = {"CTE",          "Num NF",   "Data",         "Valor Frete", "VLCarga",
                                              "Peso B",       "Peso Liq", "Vol",          "Especie",     "Tot_pares",
                                              "Cidade",       "UF",       "CHAVE NFE",    "CnpjCpf",     "InscEst",
                                              "Razao Social", "CEP",      "Codcidade",    "Endereco",    "Num",
                                              "Bairro",       "Gerado",   "incluidomdfe", "mdfeenviado", "cteenviado"};
    QAbstractItemModel* modelo = L().DBGrid1->model();
    std::vector<std::string> vistos;
    for (int c = 0; c < modelo->columnCount(); ++c)
        vistos.push_back(modelo->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(vistos, titulos);
    ASSERT_GT(modelo->rowCount(), 0);
    EXPECT_EQ(modelo->index(0, 13).data().toString().toStdString(), "11222333000181");
    EXPECT_EQ(modelo->index(0, 16).data().toString().toStdString(), "30130000");
    EXPECT_EQ(modelo->index(0, 21).data().toString().toStdString(), "7");
    EXPECT_EQ(modelo->index(0, 23).data().toString().toStdString(), "0");
    L().resize(1366, 768);
    L().DBGrid1->horizontalScrollBar()->setValue(L().DBGrid1->horizontalScrollBar()->maximum());
    EXPECT_GT(L().DBGrid1->horizontalScrollBar()->maximum(), 0);
    GravarImagem(&L(), "Tfrmlocnotas");
}

// Years of CT-e on the desk's database, as the program stores them: CT-e numbered 1 to MilharesNoMdfe (key "K" and
// the number), sent, none in a manifest yet, each with two invoice lines free to pick ("NFn-1" and "NFn-2", client
// "CLIENTE n"), and the indexes the start makes.
constexpr int MilharesNoMdfe = 5000;
constexpr int64_t JanelaMdfe = TDataSet::TamanhoJanela;

class MilharesDeCtesNoMdfe : public BuscasMdfe {
protected:
    MilharesDeCtesNoMdfe() {
        banco_.Conexao().Executar("SET SESSION max_recursive_iterations = 100000");
        banco_.Conexao().Executar(
            "INSERT INTO notassai (NotaFiscal, Chave_acesso, Saida, Enviada, TipoDocFisc, mdfeenviado, averbacao, "
            "Transportador, `Cnpj/CpfTRANSP`, Campo2, PlacaVeiculo, UFveiculo) WITH RECURSIVE s AS (SELECT 1 AS n "
            "UNION ALL SELECT n + 1 FROM s WHERE n < " +
            std::to_string(MilharesNoMdfe) +
            ") SELECT n, CONCAT('K', n), 'X', 1, '1', '0', CONCAT('AV-', n), 'JOSE DA SILVA', '12345678909', "
            "'RNTRC01', 'ABC1D23', 'MG' FROM s");
        banco_.Conexao().Executar(
            "INSERT INTO itensnota (NumNota, LocalEstoque, FCI, Modbc, Referencia, QteComprada, ValorUnit, "
            "ValorTotal, ICMSSN500, Descprod, IPI, incluidomdfe, mdfeenviado, cteenviado) SELECT NotaFiscal, "
            "CONCAT('NF', NotaFiscal, '-', k.k), 'BELO HORIZONTE', 'MG', '3106200', '1', 10, 2500, '30110000', "
            "CONCAT('CLIENTE ', NotaFiscal), '09/03/2023', '0', '0', '0' FROM notassai, (SELECT 1 AS k UNION ALL "
            "SELECT 2) AS k ORDER BY NotaFiscal + 0, k.k");
        EXPECT_TRUE(CriarIndicesBuscas(banco_.Conexao()).empty());
    }
    TCustoServidor Custo(const std::function<void()>& Passo) {
        return MedirCusto(modulo_.zconection_talvi, [&] {
            Passo();
            QApplication::processEvents();  // the grids paint what they show
        });
    }
    std::vector<std::string> Mostrados(QTableView* Grade, int Coluna, int Quantas) {
        std::vector<std::string> textos;
        const QAbstractItemModel* modelo = Grade->model();
        for (int l = 0; l < std::min(modelo->rowCount(), Quantas); ++l)
            textos.push_back(modelo->index(l, Coluna).data().toString().toStdString());
        return textos;
    }
    size_t NaMemoria() {
        size_t n = 0;
        for (const char* nome : {"qnotassai", "tblqitensnotassai", "tblnota", "tblitensnota"})
            n += DS(nome).LinhasNaMemoria();
        return n;
    }
};

// The pick over thousands of CT-e, for a manifest not a carrier's (the CT-e not in a manifest, "tipodocfisc=1", beside
// every invoice line) and for a carrier's (the invoice lines free to pick), as a clerk uses it: the window opens on the
// first lines and CT-e in their order, Ctrl+End takes the list to its last line, a search by number lists that CT-e's
// lines, one by client the lines of its clients, and a double click on a line picks its CT-e into the manifest. Each
// brings the station a few windows of rows and the memory holds a few windows, whatever the size of the tables; the
// server reads no more than those windows and what the grids count, the search by a part of a name aside.
TEST_F(MilharesDeCtesNoMdfe, CadaCliqueLeAsJanelasQueMostra) {
    const struct {
        const char* Caso;
        const char* Emitente;
        const char* Numero;
    } casos[] = {{"another's manifest", "TranspCargaPropria", "4322"}, {"a carrier's", "Transportadora", "4321"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        banco_.Conexao().Executar(std::string("UPDATE `mdfe` SET `tipoemitente` = '") + c.Emitente + "'");
        DS("tblmdfe").Refresh();
        const TCustoServidor abrir = Custo([&] {
            L().show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&L()));
        });
        EXPECT_EQ(Mostrados(L().DBGrid1, 1, 3), (std::vector<std::string>{"NF1-1", "NF1-2", "NF2-1"}));
        if (std::string(c.Emitente) != "Transportadora")
            EXPECT_EQ(Mostrados(L().gradeCtes, 0, 3), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_LE(abrir.Devolvidas, 8 * JanelaMdfe);
        EXPECT_LE(NaMemoria(), static_cast<size_t>(12 * JanelaMdfe));

        const TCustoServidor fim = Custo([&] { QTest::keyClick(L().DBGrid1, Qt::Key_End, Qt::ControlModifier); });
        EXPECT_EQ(DS("tblqitensnotassai").FieldByName("LocalEstoque").AsString(),
                  "NF" + std::to_string(MilharesNoMdfe) + "-2");
        EXPECT_LE(fim.Devolvidas, 2 * JanelaMdfe);
        EXPECT_LE(fim.Examinadas, 4 * JanelaMdfe);

        const TCustoServidor numero = Custo([&] { Digitar(L().edtCte, c.Numero); });
        EXPECT_EQ(Mostrados(L().DBGrid1, 1, 5),
                  (std::vector<std::string>{std::string("NF") + c.Numero + "-1", std::string("NF") + c.Numero + "-2"}));
        EXPECT_LE(numero.Devolvidas, 2 * JanelaMdfe);
        EXPECT_LE(numero.Examinadas, 4 * JanelaMdfe);

        // The client's name from its start: the server reads the lines until it has a window of them.
        const TCustoServidor cliente = Custo([&] { Digitar(L().edtCliente, "CLIENTE 432"); });
        EXPECT_EQ(Mostrados(L().DBGrid1, 1, 4),
                  (std::vector<std::string>{"NF432-1", "NF432-2", "NF4320-1", "NF4320-2"}));
        EXPECT_LE(cliente.Devolvidas, 2 * JanelaMdfe);

        const TCustoServidor pick = Custo([&] { EscolherComCliques(c.Numero); });
        EXPECT_EQ(Marcas(std::string("K") + c.Numero), (std::vector<std::string>{"0", "5", "1", "1", "1", "1"}));
        EXPECT_EQ(Consultar("SELECT `nf` FROM `mdfe_nfs` WHERE `nummdfe` = '5' ORDER BY `id` DESC LIMIT 1"),
                  (TTabela{{c.Numero}}));
        EXPECT_FALSE(L().isVisible());
        EXPECT_LE(pick.Devolvidas, 6 * JanelaMdfe);
        EXPECT_LE(pick.Examinadas, 12 * JanelaMdfe);
        EXPECT_LE(NaMemoria(), static_cast<size_t>(12 * JanelaMdfe));
    }
}

}  // namespace

}  // namespace locnotas_test
