#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "BuscasMdfeFixture.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/nota.h"
#include "app/mdfe/ibgemdf.h"
#include "app/mdfe/locmdfe.h"
#include "app/mdfe/regtransp.h"

namespace janelas_busca_mdfe_test {

namespace {

using Buscas = BuscasMdfe;
using TTabela = std::vector<std::vector<std::string>>;

// The window of that class the desk opened, owned by the desk.
template <class T>
T* Aberta(QWidget& Mesa, const char* Classe) {
    return dynamic_cast<T*>(Mesa.findChild<QWidget*>(Classe, Qt::FindDirectChildrenOnly));
}

// The city window of "Trocar" changes the loading row and the header together; that of "Buscar Cidade" fills the
// unloading row, clears the mode, and "Gravar" stores the row.
TEST_F(Buscas, JanelaDeCidades) {
    Cidade("3106200", "BELO HORIZONTE", "MG");
    Cidade("5218805", "RIO VERDE D'OESTE", "GO");
    Cidade("3550308", "SAO PAULO", "SP");
    M().bibge = "EX";
    M().btnTrocar->click();
    auto* cidades = Aberta<Tfrmibgemdf>(M(), "Tfrmibgemdf");
    ASSERT_TRUE(cidades);
    EXPECT_TRUE(M().bibge.empty());
    cidades->edtFiltro->setText("d'oeste");
    EXPECT_EQ(cidades->edtFiltro->text().toStdString(), "D'OESTE");
    ASSERT_EQ(DS("qibge").RecordCount(), 1);
    cidades->Escolher();
    EXPECT_EQ(Consultar("SELECT `nummdfe`, `CODMUN`, `municipio`, `uf` FROM `mdfe_localcarga`"),
              (TTabela{{"5", "5218805", "RIO VERDE D'OESTE", "GO"}}));
    EXPECT_EQ(Consultar("SELECT `localcarga`, `ufcarga` FROM `mdfe` WHERE `nummdfe` = '5'"),
              (TTabela{{"RIO VERDE D'OESTE", "GO"}}));
    QApplication::processEvents();
    EXPECT_FALSE(Aberta<Tfrmibgemdf>(M(), "Tfrmibgemdf"));

    M().btnBuscarCidade->click();
    cidades = Aberta<Tfrmibgemdf>(M(), "Tfrmibgemdf");
    ASSERT_TRUE(cidades);
    EXPECT_EQ(M().bibge, "EX");
    cidades->edtFiltro->setText("PAULO");
    cidades->Escolher();
    EXPECT_TRUE(M().bibge.empty());
    EXPECT_EQ(DS("tblmdfe_mun_descarga").State(), TDataSetState::dsInsert);
    EXPECT_EQ(Linhas("mdfe_mun_descarga", "nummdfe", "5"), 0);
    prompter_.EsperarMensagem("Campo Capacidade Kg esta em branco.");
    M().Gravar();
    EXPECT_EQ(Consultar("SELECT `nummdfe`, `CODMUN`, `municipio`, `uf` FROM `mdfe_mun_descarga`"),
              (TTabela{{"5", "3550308", "SAO PAULO", "SP"}}));
    // With another mode a click does nothing.
    M().bibge = "X";
    cidades = new Tfrmibgemdf(J().Sessao(), M().bibge, &M());
    cidades->edtFiltro->setText("BELO");
    cidades->Escolher();
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `mdfe_localcarga`"), (TTabela{{"1"}}));
    cidades->show();
    GravarImagem(cidades, "Tfrmibgemdf");
    delete cidades;
}

// From "Alterar Motorista" the carrier window is modal and fills the vehicle row; the mode then stops further
// clicks. Through the editor's carrier role it fills the CT-e record.
TEST_F(Buscas, JanelaDeTransportadoras) {
    Transportadora("11222333000181", "TRANSPORTES D'OESTE LTDA", "GHI4J56");
    Transportadora("44555666000199", "RODOVIARIO CENTRAL", "KLM7N89");
    QPointer<QWidget> feita = CriarJanela("Tfrmregtransp", "Transportadores", &J());
    auto* transp = dynamic_cast<Tfrmregtransp*>(feita.data());
    ASSERT_TRUE(transp);
    bool modal = false;
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == transp;
        transp->edtNome->setText("d'oeste");
        EXPECT_EQ(DS("qtransp").RecordCount(), 1);
        transp->Escolher();
    });
    M().btnAlterarMotorista->click();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(transp->isVisible());
    EXPECT_EQ(transp->motorista, " ");
    const std::string veiculo =
        "SELECT `num_mdfe`, `nomecondutor`, `cpfcondutor`, `rntrc`, `uf`, `placa` FROM `mdfe_veiculo`";
    const TTabela esperado{
        {"5", "TRANSPORTES D'OESTE LTDA", "11222333000181", "RNTRC-11222333000181", "SP", "GHI4J56"}};
    EXPECT_EQ(Consultar(veiculo), esperado);
    transp->edtNome->setText("CENTRAL");
    transp->Escolher();
    EXPECT_EQ(Consultar(veiculo), esperado);

    NovoCte({{"NotaFiscal", "1"}}, {});
    J().Seletores().Transportador->Mostrar(J().EdicaoCte(), "");
    EXPECT_TRUE(transp->isVisible());
    EXPECT_FALSE(transp->isModal());
    transp->edtCnpj->setText("44555");
    GravarImagem(transp, "Tfrmregtransp");
    transp->Escolher();
    TDataSet& nota = DS("tblnota");
    EXPECT_EQ(nota.State(), TDataSetState::dsEdit);
    const std::pair<const char*, const char*> campos[] = {{"Cnpj/CpfTRANSP", "44555666000199"},
                                                          {"Transportador", "RODOVIARIO CENTRAL"},
                                                          {"PlacaVeiculo", "KLM7N89"},
                                                          {"UFveiculo", "SP"},
                                                          {"Campo2", "RNTRC-44555666000199"}};
    for (const auto& [campo, valor] : campos) EXPECT_EQ(nota.FieldByName(campo).AsString(), valor) << campo;
    nota.Cancel();

    // The carrier registry opens owned by the carrier window, modally over it; once it closes, every carrier is
    // listed.
    transp->edtNome->setText("CENTRAL");
    ASSERT_EQ(DS("qtransp").RecordCount(), 1);
    bool registro = false;
    NoDialogo([&](QWidget* Dialogo) {
        registro = Dialogo->objectName() == "TFRMTRANSPORTADORAS" && Dialogo->parentWidget() == transp;
        Dialogo->close();
    });
    transp->btnCadastrar->click();
    EXPECT_TRUE(registro);
    EXPECT_EQ(transp->findChild<QWidget*>("TFRMTRANSPORTADORAS", Qt::FindDirectChildrenOnly), nullptr);
    EXPECT_EQ(DS("qtransp").RecordCount(), 2);
    delete feita.data();
}

// A carrier's plate stored as people write it ("abc-1d23") reaches the manifest's vehicle row and the CT-e record
// as the MDF-e carries it, by a click on the carrier window's grid, and so does the plate of the first CT-e picked;
// the stored rows keep theirs. A stored plate the MDF-e cannot carry is refused by name of the carriers window's box,
// and nothing is copied.
TEST_F(Buscas, PlacaGuardadaChegaNormalizada) {
    Transportadora("11222333000181", "TRANSPORTES D'OESTE LTDA", "abc-1d23");
    Transportadora("44555666000199", "RODOVIARIO CENTRAL", "KLM-78901");
    const std::string recusa =
        " copia a caixa \"PLACA\" da janela TRANSPORTADORAS da transportadora RODOVIARIO "
        "CENTRAL (CNPJ 44555666000199): \"KLM78901\" tem 8 caracteres, e a placa do "
        "MDF-e leva no máximo 7 letras e algarismos, como ABC1234 ou ABC1D23. Corrija a caixa \"PLACA\" da janela "
        "TRANSPORTADORAS e tente de novo.";
    NovoCte({{"NotaFiscal", "1"}}, {});
    QPointer<QWidget> feita = CriarJanela("Tfrmregtransp", "Transportadores", &J());
    auto* transp = dynamic_cast<Tfrmregtransp*>(feita.data());
    ASSERT_TRUE(transp);
    const struct {
        const char* Modo;
        const char* Nome;
        const char* Placa;  // copied; null when refused
    } casos[] = {{"MDFE", "d'oeste", "ABC1D23"},
                 {"MDFE", "CENTRAL", nullptr},
                 {"", "d'oeste", "ABC1D23"},
                 {"", "CENTRAL", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Modo) + " " + c.Nome);
        CopiarDaTransportadora(*transp, c.Modo, c.Nome, "placa", "PlacaVeiculo", c.Placa, recusa);
    }
    EXPECT_EQ(Consultar("SELECT `Usuario` FROM `transp` ORDER BY `CNPJ`"), (TTabela{{"abc-1d23"}, {"KLM-78901"}}));

    banco_.Conexao().Executar("DELETE FROM `mdfe_veiculo`");
    DS("tblmdfe_veiculo").Refresh();
    Cte("20", "K20", {{"PlacaVeiculo", "abc-1d23"}});
    Escolher("20");
    EXPECT_EQ(Consultar("SELECT `placa` FROM `mdfe_veiculo` WHERE `num_mdfe` = '5'"), (TTabela{{"ABC1D23"}}));
    EXPECT_EQ(Consultar("SELECT `PlacaVeiculo` FROM `notassai` WHERE `NotaFiscal` = '20'"), (TTabela{{"abc-1d23"}}));
    delete feita.data();
}

// A carrier's vehicle state stored in small letters ("sp") reaches the manifest's vehicle row and the CT-e record in
// capitals, by a click on the carrier window's grid; the stored row keeps it. A stored state that is no state's
// abbreviation ("xx") is refused by name of the carriers window's box, and nothing is copied.
TEST_F(Buscas, UfVeiculoGuardadaChegaEmMaiusculas) {
    Transportadora("11222333000181", "TRANSPORTES D'OESTE LTDA", "ABC1D23");
    Transportadora("44555666000199", "RODOVIARIO CENTRAL", "DEF4G56");
    banco_.Conexao().Executar("UPDATE `transp` SET `Ultacesso` = IF(`CNPJ` = '11222333000181', 'sp', 'xx')");
    const std::string recusa =
        " copia a caixa \"UF VEICULO\" da janela TRANSPORTADORAS da transportadora RODOVIARIO CENTRAL (CNPJ "
        "44555666000199): \"XX\" não é a sigla de um estado, e o CT-e e o MDF-e levam a de um dos 27 estados, como SP "
        "ou MG, ou EX (exterior). Corrija a caixa \"UF VEICULO\" da janela TRANSPORTADORAS e tente de novo.";
    NovoCte({{"NotaFiscal", "1"}}, {});
    QPointer<QWidget> feita = CriarJanela("Tfrmregtransp", "Transportadores", &J());
    auto* transp = dynamic_cast<Tfrmregtransp*>(feita.data());
    ASSERT_TRUE(transp);
    const struct {
        const char* Modo;
        const char* Nome;
        const char* Uf;  // copied; null when refused
    } casos[] = {
        {"MDFE", "d'oeste", "SP"}, {"MDFE", "CENTRAL", nullptr}, {"", "d'oeste", "SP"}, {"", "CENTRAL", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Modo) + " " + c.Nome);
        CopiarDaTransportadora(*transp, c.Modo, c.Nome, "uf", "UFveiculo", c.Uf, recusa);
    }
    EXPECT_EQ(Consultar("SELECT `Ultacesso` FROM `transp` ORDER BY `CNPJ`"), (TTabela{{"sp"}, {"xx"}}));
    delete feita.data();
}

// The vehicle grid of the desk shown, a row begun with "+" and typed into: the plate with Enter, the state and the
// RNTRC typed and left open in their cells.
class VeiculoDigitado : public Buscas {
protected:
    VeiculoDigitado() {
        Transportadora("11222333000181", "TRANSPORTES D'OESTE LTDA", "GHI4J56");
        M().resize(1366, 768);
        M().show();
        M().activateWindow();
        QApplication::processEvents();
    }
    void Clicar(const char* Nome) {
        auto* botao = M().findChild<QAbstractButton*>(Nome);
        ASSERT_NE(botao, nullptr) << Nome;
        ClicarComMouse(botao);
        QApplication::processEvents();
    }
    // The picker of "Alterar Motorista", modal, chooses the carrier.
    void EscolherTransportadoraAoAbrir() {
        QTimer::singleShot(0, [this] {
            auto* transp = dynamic_cast<Tfrmregtransp*>(QApplication::activeModalWidget());
            ASSERT_TRUE(transp);
            transp->edtNome->setText("d'oeste");
            transp->Escolher();
        });
    }
    void Digitar() {
        QTableView* grade = M().gradeVeiculo;
        Clicar("navVeiculoIncluir");
        ASSERT_EQ(DS("tblmdfe_veiculo").State(), TDataSetState::dsInsert);
        const int linha = DS("tblmdfe_veiculo").RecNo() - 1;
        DigitarNaCelula(grade, grade->model()->index(linha, 0), "ABC1D23");
        QApplication::processEvents();
        DigitarSemConfirmar(grade, grade->model()->index(linha, 2), "MG");
        DigitarSemConfirmar(grade, grade->model()->index(linha, 3), "12345678");
    }
    TTabela Veiculo() {
        return Consultar("SELECT `num_mdfe`, `placa`, `uf`, `rntrc`, `nomecondutor` FROM `mdfe_veiculo`");
    }
};

// "✓", ">" and "Alterar Motorista" each with the RNTRC's editor still open: what was typed is stored in the row.
TEST_F(VeiculoDigitado, ValoresDigitadosGravadosPorCadaBotao) {
    const TAvisosQt avisos;
    for (const char* botao : {"navVeiculoGravar", "navVeiculoProximo", "btnAlterarMotorista"}) {
        SCOPED_TRACE(botao);
        banco_.Conexao().Executar("DELETE FROM `mdfe_veiculo`");
        DS("tblmdfe_veiculo").Refresh();
        Digitar();
        const bool picker = std::string(botao) == "btnAlterarMotorista";
        if (picker) EscolherTransportadoraAoAbrir();
        Clicar(botao);
        ASSERT_EQ(Veiculo().size(), 1u);
        EXPECT_EQ(Veiculo()[0][1], "ABC1D23");
        EXPECT_EQ(Veiculo()[0][2], "MG");
        EXPECT_EQ(Veiculo()[0][3], "12345678");
        EXPECT_EQ(DS("tblmdfe_veiculo").State(), TDataSetState::dsBrowse);
    }
    EXPECT_EQ(avisos.Contar("editor that does not belong to this view"), 0);
}

// "Alterar Motorista" writes the driver picked after the row's typed values are stored: the plate, state and RNTRC
// typed stay, those the clerk left empty take the carrier's.
TEST_F(VeiculoDigitado, MotoristaGravadoDepoisDoDigitado) {
    Digitar();
    EscolherTransportadoraAoAbrir();
    Clicar("btnAlterarMotorista");
    EXPECT_EQ(Veiculo(), (TTabela{{"5", "ABC1D23", "MG", "12345678", "TRANSPORTES D'OESTE LTDA"}}));
    EXPECT_EQ(M().gradeVeiculo->model()->index(0, 0).data().toString().toStdString(), "ABC1D23");
    EXPECT_EQ(M().gradeVeiculo->model()->index(0, 5).data().toString().toStdString(), "TRANSPORTES D'OESTE LTDA");
}

// The desk's "Placa" boxes, the vehicle grid's column and the trailer's box: a plate typed as people write it is
// stored as the MDF-e carries it; one that still does not fit is refused as the box is left, naming it, and the row
// keeps what it held.
TEST_F(VeiculoDigitado, PlacasDigitadasNaMesa) {
    const std::string limite =
        " caracteres, e a placa do MDF-e leva no máximo 7 letras e algarismos, como ABC1234 ou ABC1D23.";
    QTableView* grade = M().gradeVeiculo;
    TDataSet& veiculo = DS("tblmdfe_veiculo");
    Clicar("navVeiculoIncluir");
    const QModelIndex placa = grade->model()->index(veiculo.RecNo() - 1, 0);
    DigitarNaCelula(grade, placa, "abc-1d23");
    QApplication::processEvents();
    EXPECT_EQ(veiculo.FieldByName("placa").AsString(), "ABC1D23");
    // Left by Enter, the refused text goes back into the cell's editor, as typed, until it is mended.
    prompter_.EsperarErro("\"Placa\" do veículo: \"ABC12345\" tem 8" + limite);
    DigitarNaCelula(grade, placa, "ABC-12345");
    QApplication::processEvents();  // the view's commit of the cell
    QApplication::processEvents();  // the refusal shown
    EXPECT_EQ(veiculo.FieldByName("placa").AsString(), "ABC1D23");
    auto* reaberto = qobject_cast<QLineEdit*>(grade->indexWidget(placa));
    ASSERT_NE(reaberto, nullptr) << "the cell's editor is closed";
    EXPECT_EQ(reaberto->text().toStdString(), "ABC-12345");
    DigitarNaCelula(grade, placa, "abc-1d23");
    QApplication::processEvents();
    EXPECT_EQ(grade->indexWidget(placa), nullptr);
    Clicar("navVeiculoGravar");
    EXPECT_EQ(Veiculo(), (TTabela{{"5", "ABC1D23", "", "", ""}}));

    TDataSet& reboque = DS("TBLMDFE_REBOQUE");
    QLineEdit* caixa = M().edtreboqueplaca;
    if (!reboque.Editando()) Clicar("navReboqueIncluir");
    ::Digitar(caixa, "xyz 9876");
    SairDoControle(caixa);
    EXPECT_EQ(caixa->text().toStdString(), "XYZ9876");
    EXPECT_EQ(reboque.FieldByName("op1").AsString(), "XYZ9876");
    ::Digitar(caixa, "XYZ-98765");
    prompter_.EsperarErro("\"Placa\" do reboque: \"XYZ98765\" tem 8" + limite);
    SairDoControle(caixa);
    EXPECT_EQ(caixa->text().toStdString(), "XYZ-98765");
    EXPECT_EQ(reboque.FieldByName("op1").AsString(), "XYZ9876");
    reboque.Cancel();
}

// "Localizar MDFE": the number box, a click that moves the desk, and the three re-marking buttons.
TEST_F(Buscas, LocalizarMdfe) {
    Cte("20", "K20");
    Cte("21", "K21");
    Manifesto("7", 1, {{"20", "K20", 10, "1"}});
    Manifesto("17", 0, {{"21", "K21", 10, "1"}});
    M().btnLocalizar->click();
    auto* busca = Aberta<Tfrmlocmdfe>(M(), "Tfrmlocmdfe");
    ASSERT_TRUE(busca);
    busca->show();
    EXPECT_EQ(DS("qmdfe1").RecordCount(), 3);
    busca->edtNumero->setText("7");
    ASSERT_EQ(DS("qmdfe1").RecordCount(), 2);
    DS("qmdfe1").Last();
    busca->Escolher();
    EXPECT_EQ(M().edtnummdfe->text().toStdString(), "17");
    EXPECT_EQ(DS("tblmdfe_nfs").FieldByName("nf").AsString(), "21");
    GravarImagem(busca, "Tfrmlocmdfe");

    prompter_.EsperarMensagem("MDFES CONFERIDOS COM SUCESSO");
    busca->btnVerificar->click();
    EXPECT_EQ(Marcas("K20"), (std::vector<std::string>{"0", "7", "1", "1", "1", "1"}));
    EXPECT_EQ(Marcas("K21"), (std::vector<std::string>{"1", "", "0", "0", "0", "0"}));

    prompter_.EsperarMensagem("ENCERRE O PROGRAMA E ABRA NOVAMENTE");
    busca->btnMarcarTodos->click();
    for (const char* chave : {"K20", "K21"})
        EXPECT_EQ(Marcas(chave), (std::vector<std::string>{"0", "17", "1", "1", "1", "1"})) << chave;

    // From the picker's day on, the free records and their lines; the records of earlier days stay.
    banco_.Conexao().Executar(
        "UPDATE `notassai` SET `TipoDocFisc` = '1', `DataEmissao` = IF(`NotaFiscal` = '20', '2023-03-08', "
        "'2023-03-09')");
    prompter_.EsperarMensagem("ENCERRE O PROGRAMA E ABRA NOVAMENTE");
    busca->btnLiberar->click();
    EXPECT_EQ(Marcas("K20"), (std::vector<std::string>{"1", "17", "1", "1", "1", "1"}));
    EXPECT_EQ(Marcas("K21"), (std::vector<std::string>{"1", "", "0", "0", "0", "1"}));
    EXPECT_FALSE(banco_.Conexao().EmTransacao());
    busca->close();
}

// Enter moves from a filter box to the next control in each window.
TEST_F(Buscas, EnterAvanca) {
    auto* transp = new Tfrmregtransp(J().Sessao(), &J());
    auto* busca = new Tfrmlocmdfe(J().Sessao(), &M());
    const std::tuple<QWidget*, QWidget*, QWidget*> casos[] = {{&L(), L().edtCte, L().edtUf},
                                                              {transp, transp->edtNome, transp->edtCnpj},
                                                              {busca, busca->edtNumero, busca->DateTimePicker1}};
    for (const auto& [janela, caixa, seguinte] : casos) {
        SCOPED_TRACE(janela->objectName().toStdString());
        janela->show();
        janela->activateWindow();
        QApplication::processEvents();
        caixa->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), caixa);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(caixa, &tecla);
        EXPECT_EQ(QApplication::focusWidget(), seguinte);
        janela->hide();
    }
    delete transp;
    delete busca;
}

}  // namespace

}  // namespace janelas_busca_mdfe_test
