/*
 * Builds the manifest desk's widgets in code and binds most of its input controls and grids to
 * data sources that the session's module finds by name. Montar is the entry point: it calls the
 * other Montar methods, each of which creates one section, stores its controls in the desk's
 * members and returns a widget for the caller to place. Buttons and grid clicks lead to the desk's
 * own methods, and the record work reads some of these controls back, so the screen must be built
 * before those methods run. Most sections are laid out from small tables whose row order decides
 * the position on screen.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/base/ComTitulo.h"
#include "app/base/ControlesDados.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/NavegadorDados.h"
#include "app/base/PlacaVeiculo.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/ValoresManifesto.h"

// The desk's controls: the header, documents and child rows on tab "MDFE", the replies and raw tables on tab
// "Respostas", the buttons below.

using controles::Caixa;
using controles::Edit;
using controles::Lista;
using controles::Rotulo;

namespace {

// The route's states, in the order the list offers them.
constexpr const char* Estados[] = {"RO", "AC", "AM", "RR", "PA", "AP", "TO", "MA", "PI", "CE", "RN", "PB", "PE", "AL",
                                   "SE", "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "MS", "MT", "GO", "DF"};
// NovoMdfe writes texts from these header lists straight into the record: one of the two below
// into tipoemitente, and "moRodoviario", "Nenhum" and "Normal" into modalidade, tipotransportador
// and formaemissao. A spelling changed here has to change there as well, or a new manifest holds a
// value its list does not offer.
constexpr const char* TiposEmitente[] = {"Transportadora", "TranspCargaPropria"};
constexpr const char* Modalidades[] = {"moRodoviario", "moAereo", "moAquaviario", "moFerroviario"};
constexpr const char* TiposTransportador[] = {"Nenhum", "ETC", "TAC", "CTC"};
constexpr const char* FormasEmissao[] = {"Normal", "Contingencia", "SCAN", "DPEC", "FSDA"};
// Shared by two controls that store into different fields: the vehicle's list is bound to
// tipocarroc, the trailer's to tiporodado. An entry added here appears in both.
constexpr const char* Carrocerias[] = {"tcNaoAplicavel", "tcAberta",         "tcFechada",
                                       "tcGraneleira",   "tcPortaContainer", "tcSider"};
constexpr const char* Rodados[] = {"trNaoAplicavel", "trTruck",      "trToco",  "trCavaloMecanico",
                                   "trVAN",          "trUtilitario", "trOutros"};

// N is deduced from the array itself, so the loop cannot run past its end. This works only where
// the array type is still known; the header's table of lists keeps plain pointers and has to carry
// a count beside each.
template <size_t N>
QComboBox* ListaDe(const char* Nome, const char* const (&Itens)[N], QWidget* Pai) {
    QComboBox* c = Lista(Nome, Pai);
    for (const char* i : Itens) c->addItem(i);
    return c;
}

// Gives the grids a common look: a default row height of 22 pixels and no row numbers. The grid
// comes back without columns or data, and each caller binds it with LigarGrade.
QTableView* Grade(const char* Nome, QWidget* Pai) {
    auto* g = new QTableView(Pai);
    g->setObjectName(Nome);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->verticalHeader()->setVisible(false);
    return g;
}

// Every column of the dataset, titled by its name: the raw grids of tab "Respostas".
std::vector<TColunaGrade> TodasColunas(const TDataSet& DataSet) {
    // The columns are copied from the field definitions present at the moment of the call. Fields
    // that the dataset gains later do not appear, and a dataset without definitions yields an
    // empty list.
    std::vector<TColunaGrade> colunas;
    for (const TFieldDef& f : DataSet.FieldDefs()) colunas.push_back({f.Nome, ""});
    return colunas;
}

}  // namespace

// Every widget is created with a parent, so Qt deletes it along with the desk and the members are
// plain pointers that nobody frees. The calls follow the screen from top to bottom, because a
// vertical layout places widgets in the order they are added.
void TFRMMDFENEW::Montar() {
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The tab scrolls down when the screen is too short for it.
    auto* rolagem = new QScrollArea(PageControl1);
    rolagem->setObjectName("scrollMdfe");
    // Without this the scroll area would hold the tab at its preferred size instead of stretching
    // it with the window, and the stretch factors below would have no spare height to share.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* abaMdfe = new QWidget(rolagem);
    abaMdfe->setObjectName("TabMDFE");
    auto* colunaMdfe = new QVBoxLayout(abaMdfe);
    // The factors 2, 2 and 1 on this list, the documents and the detail row share out the height,
    // while the sections without a factor keep what they need. The list starts hidden and a hidden
    // widget takes no part, so at first 300 spare pixels go roughly 200 to the documents and 100
    // to the details.
    colunaMdfe->addWidget(MontarNaoEncerrados(abaMdfe), 2);
    colunaMdfe->addWidget(MontarCabecalho(abaMdfe));
    colunaMdfe->addWidget(MontarProdutoPredominante(abaMdfe));
    colunaMdfe->addWidget(MontarPaineis(abaMdfe));
    auto* documentos = new QGroupBox("Documentos do MDFE", abaMdfe);
    auto* colunaDocumentos = new QVBoxLayout(documentos);
    gradeDocumentos = Grade("gradeDocumentos", documentos);
    // Some titles differ from the field they show: PESOL appears as Num_NF, TRANSPORTE as
    // Remetente and nf as CTE. Code that reads a line must use the field name, as ExcluirDocumento
    // does with nf and chave.
    LigarGrade(gradeDocumentos,
               {{"nummdfe", "MDFE"},
                {"nf", "CTE"},
                {"PESOL", "Num_NF"},
                {"chave", "Chave"},
                {"DESCARGA", ""},
                {"UFDESCARGA", ""},
                {"unidtransp", "UnidTransp"},
                {"averbacao", "Averbacao"},
                {"PESOB", ""},
                {"VALORNF", ""},
                {"FRETE", ""},
                {"SEGURO", ""},
                {"CNPJTRANSPORTE", "CNPJResp"},
                {"TRANSPORTE", "Remetente"}},
               sessao_.Modulo.DataSource("dtsmdfe_nfs"));
    colunaDocumentos->addWidget(gradeDocumentos);
    colunaMdfe->addWidget(documentos, 2);
    colunaMdfe->addWidget(MontarDetalhes(abaMdfe), 1);
    Gauge1 = new QProgressBar(abaMdfe);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setValue(0);
    colunaMdfe->addWidget(Gauge1);
    // Done only after the tab's layout is in place: Qt wants the layout set before setWidget,
    // since a widget given its layout afterwards may stay invisible. The scroll area owns the tab
    // from here on.
    rolagem->setWidget(abaMdfe);
    PageControl1->addTab(rolagem, "MDFE");
    PageControl1->addTab(MontarRespostas(PageControl1), "Respostas");
    layout->addWidget(PageControl1, 1);
    layout->addWidget(MontarBotoes(this));
}

// The grid has three rows. The short fields, the help button and "Trocar" fill row 0; the lists,
// the check boxes and the large number fill row 1; the long texts fill row 2.
QWidget* TFRMMDFENEW::MontarCabecalho(QWidget* Pai) {
    TDataSource& fonte = sessao_.Modulo.DataSource("dtsmdfe");
    auto* grupo = new QGroupBox("Manifesto", Pai);
    auto* grade = new QGridLayout(grupo);
    // Each row holds the address of a member pointer, so one loop both creates the control and
    // stores it in the desk. The member has no usable value until its row has been handled.
    const struct {
        QLineEdit** Membro;
        const char* Nome;
        const char* Titulo;
        const char* Campo;
    } edits[] = {
        {&edtnummdfe, "edtnummdfe", "Numero MDFE", "nummdfe"},
        {&edtmodelo, "edtmodelo", "Modelo", "modelo"},
        {&edtserie, "edtserie", "Serie", "serie"},
        {&edtemissao, "edtemissao", "Data Emissão", "datahoraemissao"},
        {&edtviagem, "edtviagem", "Data Viagem", "dthoraviagem"},
        {&edtvalortotal, "edtvalortotal", "Valor Total", "nf1a"},
        {&edtpesototal, "edtpesototal", "Peso Total", "pesobruto"},
        {&edtufcarga, "edtufcarga", "UF Carga", "ufcarga"},
        {&edtchave, "edtchave", "Chave de Acesso", "chave_acesso"},
        {&edtinfadicionais, "edtinfadicionais", "Informaçoes Adicionais", "inf_adicionais"},
        {&edtinfcomplementar, "edtinfcomplementar", "Informações Complementares", "inf_complementar"},
    };
    int coluna = 0;
    for (const auto& e : edits) {
        *e.Membro = Edit(e.Nome, "", grupo);
        LigarEdit(*e.Membro, fonte, e.Campo);
        // The first eight fields take columns 0 to 7 of row 0, and the rest go to row 2, three
        // columns wide each: index 8 starts at column 0, index 9 at 3 and index 10 at 6. A field
        // inserted among the first eight pushes edtufcarga to index 8 and so down to the wide row,
        // and columns 8 and 9 of row 0 are already taken by the two buttons.
        const bool largo = coluna >= 8;
        grade->addWidget(ComTitulo(e.Titulo, *e.Membro, grupo), largo ? 2 : 0, largo ? (coluna - 8) * 3 : coluna, 1,
                         largo ? 3 : 1);
        ++coluna;
    }
    // The access key can be selected and copied but not typed over.
    edtchave->setReadOnly(true);
    auto* ajuda = controles::BotaoLateral("btnAjudaCarga", "?", "Ajuda sobre o local de carga", grupo);
    // Connected by hand because this is a tool button and not one made by Botao. Qt does not
    // support exceptions that leave a slot, so the work goes through ExecutarMostrandoErro, as in
    // the other hand-made connections here.
    connect(ajuda, &QToolButton::clicked, this, [this] { ExecutarMostrandoErro([this] { AlternarAjuda(); }); });
    grade->addWidget(ajuda, 0, 8, Qt::AlignBottom);
    btnTrocar = Botao("btnTrocar", "Trocar", &TFRMMDFENEW::TrocarCidadeCarga, grupo);
    grade->addWidget(btnTrocar, 0, 9, Qt::AlignBottom);

    // Itens and Quantos must come from the same array: the fill loop trusts the count, and a
    // larger one would read past the end.
    const struct {
        QComboBox** Membro;
        const char* Nome;
        const char* Titulo;
        const char* Campo;
        const char* const* Itens;
        size_t Quantos;
    } listas[] = {
        {&cbtipoemitente, "cbtipoemitente", "Tipo Emitente", "tipoemitente", TiposEmitente, std::size(TiposEmitente)},
        {&cbmodalidade, "cbmodalidade", "Modalidade", "modalidade", Modalidades, std::size(Modalidades)},
        {&cbtipotransportador, "cbtipotransportador", "Tipo Transportador", "tipotransportador", TiposTransportador,
         std::size(TiposTransportador)},
        {&cbformaemissao, "cbformaemissao", "Forma de Emissão", "formaemissao", FormasEmissao,
         std::size(FormasEmissao)},
    };
    // The counter starts again for row 1 and then runs on through the check boxes: four lists take
    // columns 0 to 3, three boxes take 4 to 6, and the large number starts at 7 and spans two.
    // Adding a list or a box moves whatever follows it.
    coluna = 0;
    for (const auto& l : listas) {
        *l.Membro = Lista(l.Nome, grupo);
        for (size_t i = 0; i < l.Quantos; ++i) (*l.Membro)->addItem(l.Itens[i]);
        // Bound after the items are in, so that a stored value has an entry to match.
        LigarCombo(*l.Membro, fonte, l.Campo);
        grade->addWidget(ComTitulo(l.Titulo, *l.Membro, grupo), 1, coluna++);
    }
    const struct {
        QCheckBox** Membro;
        const char* Nome;
        const char* Texto;
        const char* Campo;
    } caixas[] = {{&ckenviado, "ckenviado", "Enviado", "enviado"},
                  {&ckcancelado, "ckcancelado", "Cancelado", "cancelado"},
                  {&ckencerrado, "ckencerrado", "Encerrado", "encerrado"}};
    // These boxes show the record's flags, which NovoMdfe sets to 0. ExcluirMdfe does not rely on
    // them: it reads the sent state again from the server under the lock.
    for (const auto& c : caixas) {
        *c.Membro = Caixa(c.Nome, c.Texto, grupo);
        LigarCaixa(*c.Membro, fonte, c.Campo);
        grade->addWidget(*c.Membro, 1, coluna++, Qt::AlignBottom);
    }
    // A second, larger view of the number already shown in edtnummdfe, bound for reading only. Its
    // font is six points above the normal one, so 9 becomes 15.
    edtnummdfe2 = Edit("edtnummdfe2", "", grupo);
    LigarSomenteLeitura(edtnummdfe2, fonte, "nummdfe");
    QFont grande = edtnummdfe2->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    edtnummdfe2->setFont(grande);
    edtnummdfe2->setAlignment(Qt::AlignCenter);
    grade->addWidget(ComTitulo("MDFE", edtnummdfe2, grupo), 1, coluna, 1, 2);
    return grupo;
}

// Puts the route, the vehicle, the discharge city and the trailer side by side, with widths in the
// proportion 1 to 2 to 2 to 2. The holder has no margins of its own, which keeps its boxes in line
// with the sections above.
QWidget* TFRMMDFENEW::MontarDetalhes(QWidget* Pai) {
    auto* linha = new QWidget(Pai);
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* percurso = new QGroupBox("UFs de Percurso", linha);
    auto* colunaPercurso = new QVBoxLayout(percurso);
    auto* barra = new QHBoxLayout;
    // This list is not bound to any field: AdicionarUf reads its current text and appends it as a
    // new route row. The starting text has to be one of Estados for setCurrentText to find it.
    cbUF = ListaDe("cbUF", Estados, percurso);
    cbUF->setCurrentText("MG");
    barra->addWidget(cbUF);
    barra->addWidget(Botao("btnAdicionarUf", ">>", &TFRMMDFENEW::AdicionarUf, percurso));
    barra->addWidget(Botao("btnExcluirUf", "Excluir UF", &TFRMMDFENEW::ExcluirUf, percurso));
    auto* ajuda = controles::BotaoLateral("btnAjudaPercurso", "?", "Ajuda sobre as UFs de percurso", percurso);
    connect(ajuda, &QToolButton::clicked, this, [this] { ExecutarMostrandoErro([this] { AjudaPercurso(); }); });
    barra->addWidget(ajuda);
    colunaPercurso->addLayout(barra);
    gradePercurso = Grade("gradePercurso", percurso);
    LigarGrade(gradePercurso, {{"uf", "UF"}, {"obs", "Obs"}}, sessao_.Modulo.DataSource("dtsmdfe_uf_percurso"));
    colunaPercurso->addWidget(gradePercurso);
    layout->addWidget(percurso, 1);

    layout->addWidget(MontarVeiculo(linha), 2);

    auto* descarga = new QGroupBox("Cidade Descarga", linha);
    auto* colunaDescarga = new QVBoxLayout(descarga);
    TDataSource& fonteDescarga = sessao_.Modulo.DataSource("dtsmdfe_mun_descarga");
    colunaDescarga->addWidget(new TNavegadorDados("navDescarga", fonteDescarga, descarga));
    listaDescarga = Grade("listaDescarga", descarga);
    LigarGrade(listaDescarga, {{"municipio", "Cidade Descarga"}, {"uf", "UF"}}, fonteDescarga);
    // A click on this grid means choosing the city, so editing cells in place is switched off.
    listaDescarga->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listaDescarga->horizontalHeader()->setStretchLastSection(true);
    connect(listaDescarga, &QTableView::clicked, this,
            [this] { ExecutarMostrandoErro([this] { EscolherCidadeDescarga(); }); });
    colunaDescarga->addWidget(listaDescarga);
    edtcep = Edit("edtcep", "", descarga);
    // The postal code is kept in the field OP1 of the discharge row, whatever the title says.
    LigarEdit(edtcep, fonteDescarga, "OP1");
    colunaDescarga->addWidget(ComTitulo("CEP", edtcep, descarga));
    btnBuscarCidade = Botao("btnBuscarCidade", "Buscar Cidade", &TFRMMDFENEW::BuscarCidadeDescarga, descarga);
    colunaDescarga->addWidget(btnBuscarCidade);
    // Neither edit is bound to a field, and both stay out of sight and out of the layouts.
    // ConferirGravacao reads their text and asks for a discharge city while either is empty; by
    // then the manifest has already been stored, so an empty one brings a message and does not
    // undo the save.
    edtcodmundescarga = Edit("edtcodmundescarga", "", descarga);
    edtmundescarga = Edit("edtmundescarga", "", descarga);
    edtcodmundescarga->setVisible(false);
    edtmundescarga->setVisible(false);
    layout->addWidget(descarga, 2);

    layout->addWidget(MontarReboque(linha), 2);
    return linha;
}

// The navigator, the grid, the lists and the edits all work on the one source dtsmdfe_veiculo, so
// they are views of the same vehicle rows. When a manifest has no vehicle, Gravar starts a row
// there for the user to fill.
QWidget* TFRMMDFENEW::MontarVeiculo(QWidget* Pai) {
    TDataSource& fonte = sessao_.Modulo.DataSource("dtsmdfe_veiculo");
    auto* grupo = new QGroupBox(QString::fromUtf8("Veículo"), Pai);
    auto* coluna = new QVBoxLayout(grupo);
    coluna->addWidget(new TNavegadorDados("navVeiculo", fonte, grupo));
    gradeVeiculo = Grade("gradeVeiculo", grupo);
    // Only the plate column carries an input rule. The trailer's plate has its own variant, built
    // from CaixaPlacaReboque, so a change to one does not reach the other.
    LigarGrade(gradeVeiculo,
               {{"placa", "Placa", {}, RegraPlaca(CaixaPlacaVeiculo)},
                {"renavam", "Renavam"},
                {"uf", "UF"},
                {"rntrc", "RNTRC"},
                {"codintveic", "Cod Interno"},
                {"nomecondutor", "Condutor"},
                {"cpfcondutor", "CPF Condutor"}},
               fonte);
    coluna->addWidget(gradeVeiculo);
    auto* campos = new QGridLayout;
    cbrodado = ListaDe("cbrodado", Rodados, grupo);
    LigarCombo(cbrodado, fonte, "tiporodado");
    cbcarroceria = ListaDe("cbcarroceria", Carrocerias, grupo);
    LigarCombo(cbcarroceria, fonte, "tipocarroc");
    campos->addWidget(ComTitulo("Rodado", cbrodado, grupo), 0, 0);
    campos->addWidget(ComTitulo("Carroceria", cbcarroceria, grupo), 0, 1, 1, 2);
    // These are the three fields that ConferirGravacao wants filled after a save, checked in this
    // same order. The body list above them spans two columns so that both rows of the grid end
    // together.
    const struct {
        QLineEdit** Membro;
        const char* Nome;
        const char* Titulo;
        const char* Campo;
    } edits[] = {{&edtcapkg, "edtcapkg", "Capac KG", "capacidadekg"},
                 {&edtcapm3, "edtcapm3", "Capac M3", "capacidadem3"},
                 {&edttara, "edttara", "Tara", "tara"}};
    int i = 0;
    for (const auto& e : edits) {
        *e.Membro = Edit(e.Nome, "", grupo);
        LigarEdit(*e.Membro, fonte, e.Campo);
        campos->addWidget(ComTitulo(e.Titulo, *e.Membro, grupo), 1, i++);
    }
    coluna->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(
        Botao("btnInformarProprietario", "Informar Proprietario", &TFRMMDFENEW::InformarProprietario, grupo));
    btnAlterarMotorista = Botao("btnAlterarMotorista", "Alterar Motorista", &TFRMMDFENEW::AlterarMotorista, grupo);
    botoes->addWidget(btnAlterarMotorista);
    coluna->addLayout(botoes);
    return grupo;
}

// Works on the trailer rows. NovoMdfe and Gravar leave a started row when there is none, so the
// user can type at once; one left blank is cancelled at the next save.
QWidget* TFRMMDFENEW::MontarReboque(QWidget* Pai) {
    TDataSource& fonte = sessao_.Modulo.DataSource("DTSREBOQUE");
    grupoReboque = new QGroupBox("Informações do Reboque", Pai);
    grupoReboque->setObjectName("grupoReboque");
    auto* grade = new QGridLayout(grupoReboque);
    grade->addWidget(new TNavegadorDados("navReboque", fonte, grupoReboque), 0, 0, 1, 2);
    cbreboquecarroceria = ListaDe("cbreboquecarroceria", Carrocerias, grupoReboque);
    // For the trailer the body type is stored in tiporodado, unlike the vehicle, where that field
    // holds a value from Rodados.
    LigarCombo(cbreboquecarroceria, fonte, "tiporodado");
    grade->addWidget(ComTitulo("Carroceria", cbreboquecarroceria, grupoReboque), 1, 0);
    // The trailer's plate is kept in op1 and not in a field named after it, so a query for the
    // plate has to use that name.
    const struct {
        QLineEdit** Membro;
        const char* Nome;
        const char* Titulo;
        const char* Campo;
    } edits[] = {{&edtreboqueplaca, "edtreboqueplaca", "Placa", "op1"},
                 {&edtreboquekg, "edtreboquekg", "Capac KG", "capacidadekg"},
                 {&edtreboquem3, "edtreboquem3", "Capac M3", "capacidadem3"},
                 {&edtreboquetara, "edtreboquetara", "Tara", "tara"},
                 {&edtreboquerenavam, "edtreboquerenavam", "Renavam", "renavam"},
                 {&edtreboqueuf, "edtreboqueuf", "UF reboQue", "uf"}};
    // Starts at 1 because the body list already holds the first cell of row 1. The plate (1) lands
    // in row 1, column 1; the capacity in kilos (2) in row 2, column 0; the state (6) in row 4,
    // column 0.
    int i = 1;
    for (const auto& e : edits) {
        *e.Membro = Edit(e.Nome, "", grupoReboque);
        // The row is recognised by comparing the pointer just stored, so the comparison works only
        // after the assignment above it.
        if (*e.Membro == edtreboqueplaca)
            LigarEdit(*e.Membro, fonte, e.Campo, RegraPlaca(CaixaPlacaReboque));
        else
            LigarEdit(*e.Membro, fonte, e.Campo);
        grade->addWidget(ComTitulo(e.Titulo, *e.Membro, grupoReboque), 1 + i / 2, i % 2);
        ++i;
    }
    return grupoReboque;
}

// The owner panel, the help panel and the repeated-keys list: hidden until their buttons show them.
QWidget* TFRMMDFENEW::MontarPaineis(QWidget* Pai) {
    auto* linha = new QWidget(Pai);
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);

    PanelProprietario = new QGroupBox("Proprietario", linha);
    PanelProprietario->setObjectName("PanelProprietario");
    auto* proprietario = new QHBoxLayout(PanelProprietario);
    // The owner has no table of its own here: its fields belong to the vehicle row, so the panel
    // edits the owner of the current vehicle.
    TDataSource& veiculo = sessao_.Modulo.DataSource("dtsmdfe_veiculo");
    const struct {
        QLineEdit** Membro;
        const char* Nome;
        const char* Titulo;
        const char* Campo;
        // The share of the panel's width. The name gets 4 against 2 for the numbers, while the
        // state gets 0 and is also capped at 50 pixels below. Its field name, "uf propriet",
        // contains a space and must be written exactly so.
        int Esticar;
    } edits[] = {{&edtpropcnpj, "edtpropcnpj", "Cnpj/Cpf Proprietario", "cnpjcpf", 2},
                 {&edtpropnome, "edtpropnome", "Nome do Proprietario", "nome", 4},
                 {&edtpropie, "edtpropie", "Inscricao Estadual", "ie", 2},
                 {&edtpropuf, "edtpropuf", "UF", "uf propriet", 0},
                 {&edtproprntc, "edtproprntc", "RNTC/ANTT", "rntcprop", 2}};
    for (const auto& e : edits) {
        *e.Membro = Edit(e.Nome, "", PanelProprietario);
        LigarEdit(*e.Membro, veiculo, e.Campo);
        proprietario->addWidget(ComTitulo(e.Titulo, *e.Membro, PanelProprietario), e.Esticar);
    }
    edtpropuf->setMaximumWidth(50);
    proprietario->addWidget(
        Botao("btnSalvarProprietario", "Salvar", &TFRMMDFENEW::SalvarProprietario, PanelProprietario), 0,
        Qt::AlignBottom);
    proprietario->addWidget(Botao("btnFecharProprietario", "X", &TFRMMDFENEW::FecharProprietario, PanelProprietario), 0,
                            Qt::AlignBottom);
    PanelProprietario->setVisible(false);
    layout->addWidget(PanelProprietario, 3);

    PanelAjuda = new QFrame(linha);
    PanelAjuda->setObjectName("PanelAjuda");
    PanelAjuda->setFrameShape(QFrame::Box);
    auto* ajuda = new QHBoxLayout(PanelAjuda);
    ajuda->addWidget(Rotulo("lblAjuda", "35%   codigo do local de carga vazio, use trocar", PanelAjuda), 1);
    ajuda->addWidget(Botao("btnFecharAjuda", "X", &TFRMMDFENEW::FecharAjuda, PanelAjuda));
    PanelAjuda->setVisible(false);
    layout->addWidget(PanelAjuda, 1);

    // The holder itself stays visible and only the list and its button are hidden, each on its
    // own. Zero margins keep the holder from taking up room while both are out of sight.
    auto* chaves = new QWidget(linha);
    auto* colunaChaves = new QVBoxLayout(chaves);
    colunaChaves->setContentsMargins(0, 0, 0, 0);
    Memochaves = new QPlainTextEdit(chaves);
    Memochaves->setObjectName("Memochaves");
    Memochaves->setReadOnly(true);
    Memochaves->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memochaves->setMaximumHeight(90);
    Memochaves->setVisible(false);
    colunaChaves->addWidget(Memochaves);
    btnOcultar = Botao("btnOcultar", "Ocultar", &TFRMMDFENEW::OcultarChaves, chaves);
    btnOcultar->setVisible(false);
    colunaChaves->addWidget(btnOcultar, 0, Qt::AlignRight);
    layout->addWidget(chaves, 1);

    edtot = Edit("edtot", "", linha);
    // This edit is in no layout, so if it were not hidden Qt would show it over the top left
    // corner of the row.
    edtot->setVisible(false);
    return linha;
}

// Four text areas fill a square of two by two: indexes 0 and 1 go to row 0, 2 and 3 to row 1. The
// raw tables take the whole width of row 2, and the three rows share the height equally.
QWidget* TFRMMDFENEW::MontarRespostas(QWidget* Pai) {
    auto* aba = new QWidget(Pai);
    aba->setObjectName("TabRespostas");
    auto* grade = new QGridLayout(aba);
    const struct {
        QPlainTextEdit** Membro;
        const char* Nome;
        const char* Titulo;
    } memos[] = {{&MemoResp, "MemoResp", "Respostas"},
                 {&WBResposta, "WBResposta", "XML Resposta"},
                 {&MemoDados, "MemoDados", "Retorno"},
                 {&memoRespWS, "memoRespWS", "Retorno Completo"}};
    int i = 0;
    for (const auto& m : memos) {
        *m.Membro = new QPlainTextEdit(aba);
        (*m.Membro)->setObjectName(m.Nome);
        (*m.Membro)->setLineWrapMode(QPlainTextEdit::NoWrap);
        grade->addWidget(ComTitulo(m.Titulo, *m.Membro, aba), i / 2, i % 2);
        ++i;
    }
    // Of the four areas only this one is closed to typing.
    WBResposta->setReadOnly(true);
    auto* tabelas = new QTabWidget(aba);
    tabelas->setObjectName("PageControlTabelas");
    const struct {
        QTableView** Membro;
        const char* Nome;
        const char* Titulo;
        const char* Fonte;
    } grades[] = {{&gradeMdfe, "gradeMdfe", "Mdfe", "dtsmdfe"},
                  {&gradeNfs, "gradeNfs", "NFs", "dtsmdfe_nfs"},
                  {&gradeUfs, "gradeUfs", "Percurso", "dtsmdfe_uf_percurso"},
                  {&gradeMunDescarga, "gradeMunDescarga", "Mun descarga", "dtsmdfe_mun_descarga"}};
    // The sources are the ones that feed the controls on the first tab, not copies. Each must
    // already have its dataset attached, since the pointer is followed here, and the field
    // definitions must be known by now because the columns are fixed at this point.
    for (const auto& g : grades) {
        TDataSource& fonte = sessao_.Modulo.DataSource(g.Fonte);
        *g.Membro = Grade(g.Nome, tabelas);
        LigarGrade(*g.Membro, TodasColunas(*fonte.DataSet), fonte);
        tabelas->addTab(*g.Membro, g.Titulo);
    }
    grade->addWidget(tabelas, 2, 0, 1, 2);
    grade->setRowStretch(0, 1);
    grade->setRowStretch(1, 1);
    grade->setRowStretch(2, 1);
    return aba;
}

// Creates the buttons from one table, in which each row names the member, the caption and the
// method a click runs. The order of the rows is the order on screen.
QWidget* TFRMMDFENEW::MontarBotoes(QWidget* Pai) {
    auto* painel = new QFrame(Pai);
    painel->setObjectName("PanelBotoes");
    painel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(painel);
    const struct {
        QPushButton** Membro;
        const char* Nome;
        const char* Texto;
        void (TFRMMDFENEW::*Handler)();
    } botoes[] = {
        {&btnNovo, "btnNovo", "Novo MDFE", &TFRMMDFENEW::NovoMdfe},
        {&btnSelecionar, "btnSelecionar", "Selecionar CTE/NF", &TFRMMDFENEW::SelecionarCtes},
        {&btnGravar, "btnGravar", "Gravar", &TFRMMDFENEW::Gravar},
        {&btnLocalizar, "btnLocalizar", "Localizar MDFE", &TFRMMDFENEW::LocalizarMdfe},
        {&btnAnterior, "btnAnterior", "Anterior", &TFRMMDFENEW::Anterior},
        {&btnProximo, "btnProximo", "Proximo", &TFRMMDFENEW::Proximo},
        {&btnExcluir, "btnExcluir", "Excluir MDFE Atual", &TFRMMDFENEW::ExcluirMdfe},
        {&btnExcluirDoc, "btnExcluirDoc", "Excluir CTE/NFE", &TFRMMDFENEW::ExcluirDocumento},
        {&btnVoltarNfs, "btnVoltarNfs", "Voltar NFS", &TFRMMDFENEW::VoltarNfs},
        {&btnTotDocs, "btnTotDocs", "Tot Docs do MDFE", &TFRMMDFENEW::TotalDocumentos},
        {&btnRelatorios, "btnRelatorios", "Relatorios MDFE", &TFRMMDFENEW::Relatorios},
        {&btnCriarTabelas, "btnCriarTabelas", "CRIAR TABELAS", &TFRMMDFENEW::CriarTabelas},
        {&btnStatusServico, "btnStatusServico", "Status Serviço", &TFRMMDFENEW::StatusServico},
        {&btnGerarMdfe, "btnGerarMdfe", "Gerar MDFe", &TFRMMDFENEW::GerarMdfe},
        {&btnEnviarEmail, "btnEnviarEmail", "Enviar por Email", &TFRMMDFENEW::EnviarEmail},
        {&btnNaoEncerrados, "btnNaoEncerrados", "Consultar Não Encerrados", &TFRMMDFENEW::ConsultarNaoEncerrados},
        {&btnCancelarMdfe, "btnCancelarMdfe", "Cancelar MDFE", &TFRMMDFENEW::CancelarMdfe},
        {&btnCarregarManifesto, "btnCarregarManifesto", "Carregar Manifesto Enviado", &TFRMMDFENEW::CarregarManifesto},
        {&btnReimprimir, "btnReimprimir", "Reimprimir MDFe", &TFRMMDFENEW::ReimprimirMdfe},
        {&btnCopiaCtes, "btnCopiaCtes", "Copia Ctes", &TFRMMDFENEW::CopiarCtes},
        {&btnConsultarPortal, "btnConsultarPortal", "Consultar informações MDFE", &TFRMMDFENEW::ConsultarPortal},
        {&btnDownloadMdfe, "btnDownloadMdfe", "Download MDFE", &TFRMMDFENEW::BaixarNoPortal},
        {&BitBtn19, "BitBtn19", "Tags do MDFE", &TFRMMDFENEW::MostrarTags},
        {&btlimpa, "btlimpa", "Limpar Arquivos", &TFRMMDFENEW::LimparServicos},
    };
    // The record and issue buttons in the first group, the tools for after the trip in the second; each group
    // wraps onto further rows on a narrow screen.
    const size_t primeiroGrupo = 15;
    // Both rows are attached to the panel's layout before they are filled, and that layout then
    // owns them.
    TLinhaQuebravel* grupos[] = {new TLinhaQuebravel, new TLinhaQuebravel};
    for (TLinhaQuebravel* g : grupos) layout->addLayout(g);
    size_t i = 0;
    for (const auto& b : botoes) {
        *b.Membro = Botao(b.Nome, b.Texto, b.Handler, painel);
        // Compares first and counts afterwards, so indexes 0 to 14 go to the first group, which
        // ends with btnEnviarEmail, and btnNaoEncerrados at 15 opens the second. A button added to
        // the first group needs primeiroGrupo raised by one, or the last of that group slips into
        // the second.
        grupos[i++ < primeiroGrupo ? 0 : 1]->addWidget(*b.Membro);
    }
    // These two are created and connected like the others but start out hidden.
    BitBtn19->setVisible(false);
    btlimpa->setVisible(false);
    return painel;
}

// The list of the last query of manifests not closed, with the chosen one's number and key and the portal's
// pages.
QWidget* TFRMMDFENEW::MontarNaoEncerrados(QWidget* Pai) {
    PanelEncerrados = new QFrame(Pai);
    PanelEncerrados->setObjectName("PanelEncerrados");
    PanelEncerrados->setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(PanelEncerrados);
    auto* coluna = new QVBoxLayout;
    coluna->addWidget(Rotulo("lblDicaEncerrar", "De 2 cliques p/ encerrar direto na tabela", PanelEncerrados));
    gradeEncerrados = Grade("gradeEncerrados", PanelEncerrados);
    gradeEncerrados->setSelectionBehavior(QAbstractItemView::SelectRows);
    // By default a double click opens a cell editor in a Qt table. Here it must close the manifest
    // instead, so editing is switched off.
    gradeEncerrados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LigarGrade(gradeEncerrados,
               {{"chave", "Chave"},
                {"situacao", "Situação"},
                {"data", "Data"},
                {"uf", "UF"},
                {"motorista", "Motorista"},
                {"protocolo", "Protocolo"}},
               sessao_.Modulo.DataSource("dtsencerrados"));
    // Qt reports the first click of a double click before the double click itself, so
    // EscolherNaoEncerrado has run for the row by the time EncerrarMdfe starts. Whatever is added
    // to the single click therefore also happens on the way to closing a manifest.
    connect(gradeEncerrados, &QTableView::clicked, this,
            [this] { ExecutarMostrandoErro([this] { EscolherNaoEncerrado(); }); });
    connect(gradeEncerrados, &QTableView::doubleClicked, this,
            [this] { ExecutarMostrandoErro([this] { EncerrarMdfe(); }); });
    coluna->addWidget(gradeEncerrados, 1);
    layout->addLayout(coluna, 3);

    auto* lado = new QVBoxLayout;
    ednumero = Edit("ednumero", "", PanelEncerrados);
    ednumero->setReadOnly(true);
    lado->addWidget(ComTitulo("MDFE Selecionado", ednumero, PanelEncerrados));
    MemoChave = new QPlainTextEdit(PanelEncerrados);
    MemoChave->setObjectName("MemoChave");
    MemoChave->setReadOnly(true);
    MemoChave->setMaximumHeight(60);
    lado->addWidget(ComTitulo("Chave Acesso", MemoChave, PanelEncerrados));
    // This button and the next call the same methods as btnConsultarPortal and btnDownloadMdfe in
    // the bar below, so a change in either method shows in both places.
    lado->addWidget(
        Botao("btnConsultarPortalLista", "Consultar informações MDFE", &TFRMMDFENEW::ConsultarPortal, PanelEncerrados));
    lado->addWidget(Botao("btnDownloadXmlMdfe", "Download XML MDFE", &TFRMMDFENEW::BaixarNoPortal, PanelEncerrados));
    lado->addStretch();
    lado->addWidget(Botao("btnFecharEncerrados", "X", &TFRMMDFENEW::FecharNaoEncerrados, PanelEncerrados), 0,
                    Qt::AlignRight);
    layout->addLayout(lado, 1);
    PanelEncerrados->setVisible(false);

    MemoTags = new QPlainTextEdit(PanelEncerrados);
    MemoTags->setObjectName("MemoTags");
    // Like edtot, this area belongs to no layout and would cover the panel's corner if it were
    // left visible.
    MemoTags->setVisible(false);
    return PanelEncerrados;
}
