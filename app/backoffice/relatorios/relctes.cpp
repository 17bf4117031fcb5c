// The MDF-e reports window: its layout, showing, and the drivers list. The listings are in relctesListagens.cpp.

#include "app/backoffice/relatorios/relctes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/ControlesRetaguarda.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/Prompter.h"
#include "app/base/SeletorData.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "platform/rtl/TextUtil.h"

// The window deletes itself on closing, so it must be created with new and not be used after it is
// closed.
TfrmrelCtes::TfrmrelCtes(Tfrmmodule& Modulo, QWidget* Dono) : QWidget(Dono, Qt::Window), modulo_(Modulo) {
    setObjectName("TfrmrelCtes");
    setWindowTitle("Relatorios MDFE");
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to come before the drivers are shown, because it creates the combo box that
    // MostrarMotoristas fills. A failure to open the list then leaves a complete window with an
    // empty combo.
    Montar();
    ExecutarMostrandoErro([this] {
        if (!DS("tblrep").Active()) DS("tblrep").Open();
        MostrarMotoristas();
    });
}

TDataSet& TfrmrelCtes::DS(const char* Nome) const { return modulo_.DataSet(Nome); }
TDataSet& TfrmrelCtes::Linhas() const { return DS("qnotastemp"); }

void TfrmrelCtes::Montar() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MontarManifestos(this), 2);
    DBGrid2 = Grade("DBGrid2", this);
    // Each pair is a field and its heading. The temporary table lends its fields to other contents
    // here: CFOP1 shows the invoice number, InscEstSubstituto the recipient's CNPJ, NaturezaOp the
    // recipient and VL_NT the cargo value. Code that fills these rows must keep to the same
    // mapping.
    LigarGrade(DBGrid2,
               {{"NotaFiscal", "CTE"},
                {"CFOP1", "NFE"},
                {"Cnpj/Cpf", "Cnpj_Remetente"},
                {"RazaoSocial", "Remetente"},
                {"InscEstSubstituto", "Cnpj_Destinatario"},
                {"NaturezaOp", "Destinatario"},
                {"Chave_acesso", "Chave_acesso"},
                {"ValorTotalNOTA", "Valor_Frete"},
                {"VL_NT", "Valor_Carga"},
                {"PesoBruto", "PesoBruto"},
                {"Quantidade", "Volumes"},
                {"Municipio", "Municipio"},
                {"Uf", "Uf"},
                {"Transportador", "Transportador"}},
               modulo_.DataSource("dtsqnotastemp"));
    layout->addWidget(Grupo("Notas incluidas neste CTE", DBGrid2, this), 2);
    layout->addWidget(MontarMotoristas(this), 1);
    resize(1280, 700);
}

// The upper part: the manifests grid, whose current row is the one to report on, with the report
// button and the progress bar under it.
QWidget* TfrmrelCtes::MontarManifestos(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = Grade("DBGrid1", painel);
    std::vector<TColunaGrade> colunas;
    for (const char* c : {"nummdfe",        "modelo",
                          "serie",          "datahoraemissao",
                          "dthoraviagem",   "uf",
                          "tipoemitente",   "tipotransportador",
                          "modalidade",     "formaemissao",
                          "chave_acesso",   "status",
                          "inf_adicionais", "inf_complementar",
                          "qte_total_cte",  "qte_total_nf",
                          "nf1a",           "cod_carga",
                          "pesobruto",      "localcarga",
                          "ufcarga",        "localdescarga",
                          "ufdescarga"})
        colunas.push_back({c, c});
    // The headings are the field names themselves, as the loop gives each name twice.
    LigarGrade(DBGrid1, std::move(colunas), modulo_.DataSource("dtsmdfe"));
    layout->addWidget(Grupo("Selecione um CTE acima e clique em  relatorio", DBGrid1, painel), 1);
    auto* linha = new QHBoxLayout;
    QPushButton* relatorio = controles::Botao("BitBtn1", "Relatorio de NFs por Cte", painel);
    connect(relatorio, &QPushButton::clicked, this, [this] { Executar(&TfrmrelCtes::RelatorioDoManifesto); });
    linha->addWidget(relatorio);
    Gauge1 = new QProgressBar(painel);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setValue(0);
    linha->addWidget(Gauge1, 1);
    layout->addLayout(linha);
    return painel;
}

QWidget* TfrmrelCtes::MontarMotoristas(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* filtros = new QGridLayout;
    D1 = SeletorData("D1", painel);
    d2 = SeletorData("d2", painel);
    filtros->addWidget(controles::Rotulo("Label1", "Dt CTE Inicial", painel), 0, 0);
    filtros->addWidget(D1, 1, 0);
    filtros->addWidget(controles::Rotulo("Label2", "Dt CTE Final", painel), 0, 1);
    filtros->addWidget(d2, 1, 1);
    // Each button with its handler and grid cell; the loop below makes and connects them, so
    // another button needs only a row here and a free cell.
    const struct {
        const char* Nome;
        const char* Texto;
        void (TfrmrelCtes::*Acao)();
        int Linha, Coluna;
    } botoes[] = {
        {"BitBtn2", "Carregar Motoristas", &TfrmrelCtes::CarregarMotoristas, 2, 0},
        {"BitBtn3", "MDFE Por datas", &TfrmrelCtes::PorDatas, 2, 1},
        {"BitBtn4", "MDFE Por Motorista entre as  datas", &TfrmrelCtes::PorMotorista, 5, 0},
    };
    dbcombobox1 = new QComboBox(painel);
    dbcombobox1->setObjectName("dbcombobox1");
    dbcombobox1->setMinimumContentsLength(30);
    filtros->addWidget(controles::Rotulo("Label3", "Selecione o Motorista", painel), 3, 0, 1, 2);
    filtros->addWidget(dbcombobox1, 4, 0, 1, 2);
    for (const auto& [nome, texto, acao, linha, coluna] : botoes) {
        QPushButton* botao = controles::Botao(nome, texto, painel);
        // The handler pointer is captured by value, because the array is gone by the time a click
        // arrives.
        connect(botao, &QPushButton::clicked, this, [this, acao] { Executar(acao); });
        // The button in row 5 spans both columns; the two in row 2 share them.
        filtros->addWidget(botao, linha, coluna, 1, linha == 5 ? 2 : 1);
    }
    // Row 6 holds no control and takes the spare height, which keeps the filters together at the
    // top.
    filtros->setRowStretch(6, 1);
    layout->addLayout(filtros);
    DBGrid3 = Grade("DBGrid3", painel);
    LigarGrade(DBGrid3, {{"Numero", "Numero"}, {"Nome", "Nome"}}, modulo_.DataSource("dtsrep"));
    layout->addWidget(Grupo("Motoristas", DBGrid3, painel), 1);
    // The chosen driver is the current row of the list, and the other way round.
    connect(dbcombobox1, &QComboBox::activated, this,
            [this] { ExecutarMostrandoErro([this] { DS("tblrep").Locate("Nome", {dbcombobox1->currentText()}); }); });
    // Setting the index from code does not emit activated, so this does not run the combo's
    // handler in return. A name the combo does not hold gives -1, which clears the choice.
    connect(DBGrid3, &QTableView::clicked, this, [this] {
        const std::string nome = DS("tblrep").Active() ? DS("tblrep").FieldByName("Nome").AsString() : "";
        dbcombobox1->setCurrentIndex(dbcombobox1->findText(Q(nome)));
    });
    return painel;
}

// Maximized, the period today; the manifests (read again, unless a row is being edited) and the report rows open.
void TfrmrelCtes::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored; going on would put the period back to today and lose the dates the user had set.
    if (Evento->spontaneous()) return;
    setWindowState(windowState() | Qt::WindowMaximized);
    D1->setDate(Hoje());
    d2->setDate(Hoje());
    ExecutarMostrandoErro([this] {
        TDataSet& manifestos = DS("tblmdfe");
        if (!manifestos.Active())
            manifestos.Open();
        else if (!manifestos.Editando())
            manifestos.Refresh();
        // Comes last, so a failure with the manifests goes to the error box before the report rows
        // are opened.
        AbrirLinhas();
    });
}

// The buttons reach their handlers through here, so an exception that leaves a handler such as
// CarregarMotoristas ends in the error box and not in Qt's event loop.
void TfrmrelCtes::Executar(void (TfrmrelCtes::*Acao)()) {
    ExecutarMostrandoErro([this, Acao] { (this->*Acao)(); });
}

void TfrmrelCtes::AbrirLinhas() {
    TDataSet& linhas = Linhas();
    if (linhas.Active()) return;
    // Any failure of the first Open is taken as a missing table: the creating statement runs and
    // the opening is tried once more. A second failure goes on to the caller.
    try {
        linhas.Open();
    } catch (const std::exception&) {
        modulo_.ExecutarInstrucao("qcreatenotas");
        linhas.Open();
    }
}

// Needs tblrep open. It walks the whole list, so the current driver is lost and the first row
// becomes current.
void TfrmrelCtes::MostrarMotoristas() {
    TDataSet& motoristas = DS("tblrep");
    dbcombobox1->clear();
    for (motoristas.First(); !motoristas.Eof(); motoristas.Next())
        dbcombobox1->addItem(Q(motoristas.FieldByName("Nome").AsString()));
    motoristas.First();
    // Qt selects the first item added to an empty combo by itself; -1 undoes that, so no driver
    // looks chosen before the user picks one.
    dbcombobox1->setCurrentIndex(-1);
}

// Names must pass through here before they are compared with the list. Two names that differ only
// in the case of a to z, or only after the cut, become the same driver.
std::string NomeMotorista(const std::string& Condutor) { return Utf8Prefixo(UpperCase(Condutor), 50); }

// Replaces the whole drivers list with the distinct drivers of the period's manifests. The
// previous rows are deleted even when the period has no manifest.
void TfrmrelCtes::CarregarMotoristas() {
    TDataSet& motoristas = DS("tblrep");
    if (motoristas.Active())
        motoristas.Refresh();
    else
        motoristas.Open();
    {
        // Lives until the inner block ends, so it is gone before MostrarMotoristas walks the list
        // again.
        TControlesDesligados desligados(motoristas);
        // There is no Next because each Delete leaves the cursor on a remaining row; the loop ends
        // when none is left.
        for (motoristas.First(); !motoristas.IsEmpty();) motoristas.Delete();
        Gauge1->setValue(20);
        Gauge1->setValue(21);
        int contador = 0;
        std::set<std::string> nomes;
        // The order of the manifests is not asked for; drivers are numbered as they first turn up.
        for (const std::string& manifesto : ManifestosDoPeriodo(false)) {
            const std::optional<std::string> condutor = CondutorDoManifesto(manifesto);
            // A manifest without a vehicle row has no driver and adds nothing.
            if (!condutor) continue;
            const std::string nome = NomeMotorista(*condutor);
            // insert reports whether the name is new, and a repeated one is skipped before the
            // counter moves. Drivers "Ana", "ANA" and "Rui" thus give two rows, 1 ANA and 2 RUI,
            // with no gap in Numero.
            if (!nomes.insert(nome).second) continue;
            motoristas.Append();
            motoristas.FieldByName("Numero").SetAsFloat(++contador);
            motoristas.FieldByName("Nome").SetAsString(nome);
            motoristas.Post();
            Gauge1->setValue(30);
        }
    }
    // The combo still holds the former names until this call, which brings it in line with the new
    // rows.
    MostrarMotoristas();
    Gauge1->setValue(100);
}
