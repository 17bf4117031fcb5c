/*
 * Searches the invoice lines and the CT-e records and shows them in two grids. Lista replaces the
 * SQL behind the upper grid (tblqitensnotassai) and Ctes the one behind the lower grid
 * (qnotassai); both are shared datasets of the module, so the last search run decides what is
 * shown. The text boxes search at each change, the two key boxes when they are left. A click on a
 * line brings up its CT-e, and a double click goes on to Selecionar.
 */
#include "app/mdfe/locnotas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/ChaveCteProcessado.h"
#include "app/base/FabricaControles.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "app/mdfe/ConsultasMdfe.h"

// The window's controls, its searches and the grid click; the pick is in locnotasSelecao.cpp.

namespace {

// The field names do not tell what this window shows in them; the captions do. LocalEstoque
// appears as the invoice number, IPI as the date, Modbc as the state, FCI as the city, Cor as the
// NF-e key and Descprod as the company name. The searches below rely on the same mapping, so a
// date is compared with IPI and a state with MODBC.
std::vector<TColunaGrade> ColunasEscolha() {
    return {{"NumNota", "CTE"},
            {"LocalEstoque", "Num NF"},
            {"IPI", "Data"},
            {"ValorUnit", "Valor Frete"},
            {"ValorTotal", "VLCarga"},
            {"QteComprada", "Peso B"},
            {"QteVendida", "Peso Liq"},
            {"Qte", "Vol"},
            {"COMB", "Especie"},
            {"ICMSSN101", "Tot_pares"},
            {"FCI", "Cidade"},
            {"Modbc", "UF"},
            {"Cor", "CHAVE NFE"},
            {"XPED", "CnpjCpf"},
            {"NITEMPED", "InscEst"},
            {"Descprod", "Razao Social"},
            {"ICMSSN500", "CEP"},
            {"Referencia", "Codcidade"},
            {"INFO_FCI", "Endereco"},
            {"INDTOT", "Num"},
            {"CodBarra", "Bairro"},
            {"Cod_cofins", "Gerado"},
            {"incluidomdfe", "incluidomdfe"},
            {"mdfeenviado", "mdfeenviado"},
            {"cteenviado", "cteenviado"}};
}

}  // namespace

Tfrmlocnotas::Tfrmlocnotas(const TSessaoFiscal& Sessao, QWidget* Dono) : QDialog(Dono), sessao_(Sessao) {
    setObjectName("Tfrmlocnotas");
    setWindowTitle("Localizar Notas");
    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QGridLayout;
    // A row with a null AoMudar is a key box. The order of the rows matters, because the layout
    // arithmetic below counts on five ordinary boxes coming before the two key boxes.
    const struct {
        QLineEdit** Membro;
        const char* Nome;
        const char* Titulo;
        void (Tfrmlocnotas::*AoMudar)();
    } caixas[] = {
        {&edtCte, "edtCte", "CTE", &Tfrmlocnotas::FiltrarCte},
        {&edtUf, "edtUf", "Uf de Destino", &Tfrmlocnotas::FiltrarUf},
        {&edtCliente, "edtCliente", "CLIENTE", &Tfrmlocnotas::FiltrarCliente},
        {&edtNumeroNota, "edtNumeroNota", "Numero Nota", &Tfrmlocnotas::FiltrarNumeroNota},
        {&edtTransporte, "edtTransporte", "TRANSPORTE", &Tfrmlocnotas::FiltrarTransporte},
        {&edtChaveCte, "edtChaveCte", "CHAVE ACESSO CTE", nullptr},
        {&edtChaveNfe, "edtChaveNfe", "CHAVE ACESSO NFE", nullptr},
    };
    int coluna = 0;
    for (const auto& c : caixas) {
        *c.Membro = controles::Edit(c.Nome, "", this);
        // A key box gets no search while it is being typed or scanned, since a partial key would
        // be looked up at each character; it is connected through AoSair further down.
        if (c.AoMudar)
            connect(*c.Membro, &QLineEdit::textChanged, this,
                    [this, a = c.AoMudar] { ExecutarMostrandoErro([this, a] { (this->*a)(); }); });
        // Boxes 0 to 4 take one column each in the first row. The key boxes, 5 and 6, go to the
        // second row at columns (5-5)*3 = 0 and (6-5)*3 = 3, three columns wide each.
        const bool chave = !c.AoMudar;
        filtros->addWidget(ComTitulo(c.Titulo, *c.Membro, this), chave ? 1 : 0, chave ? (coluna - 5) * 3 : coluna, 1,
                           chave ? 3 : 1);
        ++coluna;
    }
    edtUf->setMaxLength(2);
    controles::AoSair(edtChaveCte, [this] { ExecutarMostrandoErro([this] { BuscarChaveCte(); }); });
    controles::AoSair(edtChaveNfe, [this] { ExecutarMostrandoErro([this] { BuscarChaveNfe(); }); });
    DateTimePicker1 = SeletorData("DateTimePicker1", this);
    // After the loop coluna is 7, so the date lands in column 5 and its check box in column 6, the
    // two places left free at the end of the first row.
    filtros->addWidget(ComTitulo("Dt CTE Inicial", DateTimePicker1, this), 0, coluna - 2);
    ckFiltroData = controles::Caixa("ckFiltroData", "Usar Filtro Data", this);
    // clicked is emitted by the user's action and not by setChecked, so setting the box from code
    // would not run the search.
    connect(ckFiltroData, &QCheckBox::clicked, this, [this] { ExecutarMostrandoErro([this] { UsarFiltroData(); }); });
    filtros->addWidget(ckFiltroData, 0, coluna - 1, Qt::AlignBottom);
    layout->addLayout(filtros);

    // Every column of the invoice line the clerk picks by, the marks last; the grid scrolls sideways.
    DBGrid1 = GradeLista("DBGrid1", ColunasEscolha(), sessao_.Modulo.DataSource("dtsqitensnotassai"), this);
    connect(DBGrid1, &QTableView::clicked, this, [this] { ExecutarMostrandoErro([this] { CliqueLista(); }); });
    // Qt emits clicked before doubleClicked, so CliqueLista has normally listed the line's CT-e by
    // the time Selecionar runs.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { ExecutarMostrandoErro([this] { Selecionar(); }); });
    layout->addWidget(DBGrid1, 3);
    gradeCtes = GradeLista("gradeCtes",
                           {{"NotaFiscal", "CTE"},
                            {"DataEmissao", "Emissão"},
                            {"RazaoSocial", "Remetente"},
                            {"Transportador", "Transportador"},
                            {"Enviada", "Enviada"},
                            {"Chave_acesso", "Chave de Acesso"}},
                           sessao_.Modulo.DataSource("dtsqnotassai"), this);
    layout->addWidget(gradeCtes, 1);

    auto* rodape = new QHBoxLayout;
    const struct {
        QPushButton** Membro;
        const char* Nome;
        const char* Texto;
        void (Tfrmlocnotas::*Acao)();
    } botoes[] = {{&btnOk, "btnOk", "Ok", &Tfrmlocnotas::Ok},
                  {&btnTotal, "btnTotal", "Total de NFES", &Tfrmlocnotas::TotalNfes},
                  {&btnPegarChave, "btnPegarChave", "Pegar chave de acesso no xml", &Tfrmlocnotas::PegarChaveXml}};
    for (const auto& b : botoes) {
        *b.Membro = controles::Botao(b.Nome, b.Texto, this);
        (*b.Membro)->setAutoDefault(false);
        // As with the text boxes, the method is captured by value because the table does not
        // outlive the constructor.
        connect(*b.Membro, &QPushButton::clicked, this,
                [this, a = b.Acao] { ExecutarMostrandoErro([this, a] { (this->*a)(); }); });
        rodape->addWidget(*b.Membro);
        // The grouping choice belongs to the total button, so it is added inside the loop to stand
        // right beside it, ahead of the next button.
        if (b.Membro == &btnTotal) {
            cbPor = controles::Lista("cbPor", this);
            cbPor->addItems({"Todos", "Estado", "Cidade"});
            rodape->addWidget(controles::Rotulo("lblPor", "Por", this));
            rodape->addWidget(cbPor);
        }
    }
    // The range stays at QProgressBar's default of 0 to 100, so the values reported while keys are
    // being read must be percentages.
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setValue(0);
    rodape->addWidget(Gauge1, 1);
    layout->addLayout(rodape);
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(1100, 600);
}

// Runs at each show, without a first-time flag: the window is not deleted on close, so its boxes
// keep their contents, and the lists have to be queried again to reflect what was picked
// meanwhile.
void Tfrmlocnotas::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    ExecutarMostrandoErro([this] { FormShow(); });
}

// Valores must follow the order of the question marks in Sql.
void Tfrmlocnotas::Lista(const std::string& Sql, std::vector<QVariant> Valores) {
    TrocarConsulta(sessao_.Modulo.Query("tblqitensnotassai"), Sql, std::move(Valores));
}

void Tfrmlocnotas::Ctes(const std::string& Sql, std::vector<QVariant> Valores) {
    TrocarConsulta(sessao_.Modulo.Query("qnotassai"), Sql, std::move(Valores));
}

// A closed or empty tblmdfe counts as not being a carrier's manifest, and so does any text other
// than exactly "Transportadora".
bool Tfrmlocnotas::ManifestoDoTransportador() const {
    TDataSet& mdfe = sessao_.Modulo.DataSet("tblmdfe");
    return mdfe.Active() && !mdfe.IsEmpty() && mdfe.FieldByName("tipoemitente").AsString() == "Transportadora";
}

// The :: is needed to reach the free function, because inside the class the member of the same
// name hides it.
std::string Tfrmlocnotas::Data() const { return ::Data(DateTimePicker1); }

// The list shows what is free to pick: for a carrier's manifest by the date filter and the state box.
void Tfrmlocnotas::FormShow() {
    edtChaveCte->clear();
    edtChaveNfe->clear();
    TDataSet& itens = sessao_.Modulo.DataSet("tblitensnota");
    // Closing and opening again makes the lines be read anew, with marks changed since the last
    // show.
    itens.Close();
    itens.Open();
    // For other issuers the state and date boxes are not consulted. The CT-e list is narrowed to
    // tipodocfisc 1, and the line list keeps its present query, being opened only if it was
    // closed.
    if (!ManifestoDoTransportador()) {
        Ctes("select * from NOTASSAI where tipodocfisc=1");
        TDataSet& lista = sessao_.Modulo.DataSet("tblqitensnotassai");
        if (!lista.Active()) lista.Open();
        return;
    }
    const std::string uf = edtUf->text().toStdString();
    const bool data = ckFiltroData->isChecked();
    // The four branches cover each combination of the two filters. With "SP" typed and the date
    // box checked, a line must have MODBC matching SP, the picker's date in IPI and mdfeenviado 0;
    // with neither filter, only the last condition remains.
    if (data && !uf.empty())
        Lista("select * from itensnota where mdfeenviado=0 and MODBC like ? and IPI = ?", {Q(uf), Q(Data())});
    else if (data)
        Lista("select * from itensnota where mdfeenviado=0 and IPI = ?", {Q(Data())});
    else if (!uf.empty())
        Lista("select * from itensnota where mdfeenviado=0 and MODBC like ?", {Q(uf)});
    else {
        TDataSet& nota = sessao_.Modulo.DataSet("tblnota");
        if (!nota.Active()) nota.Open();
        TDataSet& ctes = sessao_.Modulo.DataSet("qnotassai");
        if (!ctes.Active()) ctes.Open();
        Lista("select * from itensnota where mdfeenviado=0");
    }
}

void Tfrmlocnotas::FiltrarCte() {
    const std::string texto = edtCte->text().toStdString();
    // The date takes part only while its box is checked. Both branches keep to lines with
    // mdfeenviado 0.
    if (ckFiltroData->isChecked())
        Lista("select * from itensnota where NUMNOTA like ? and mdfeenviado=0 and IPI = ?",
              {Q(texto + "%"), Q(Data())});
    else
        Lista("select * from itensnota where mdfeenviado=0 and NUMNOTA like ?", {Q(texto)});
}

void Tfrmlocnotas::FiltrarUf() {
    const std::string texto = edtUf->text().toStdString();
    if (ckFiltroData->isChecked())
        Lista("select * from itensnota where MODBC like ? and mdfeenviado=0 and IPI = ?", {Q(texto), Q(Data())});
    else
        Lista("select * from itensnota where mdfeenviado=0 and MODBC like ?", {Q(texto)});
}

void Tfrmlocnotas::FiltrarCliente() {
    const QVariant inicio = Q(edtCliente->text().toStdString() + "%");
    // Here the date filter counts only for a carrier's manifest; for other issuers the checked box
    // is ignored. The name is matched from its beginning, so "Sil" finds "Silva" but not "Da
    // Silva".
    if (ManifestoDoTransportador() && ckFiltroData->isChecked())
        Lista("select * from itensnota where DESCPROD like ? and mdfeenviado=0 and IPI = ?", {inicio, Q(Data())});
    else
        Lista("select * from itensnota where mdfeenviado=0 and DESCPROD like ?", {inicio});
}

void Tfrmlocnotas::FiltrarNumeroNota() {
    // This search goes by incluidomdfe instead of mdfeenviado and does not use the date.
    Lista("select * from itensnota where localestoque like ? and incluidomdfe=0",
          {Q(edtNumeroNota->text().toStdString() + "%")});
}

// Only the CT-e list follows the carrier's name.
void Tfrmlocnotas::FiltrarTransporte() {
    Ctes("select * from NOTASSAI where TRANSPORTADOR like ? and mdfeenviado<>1",
         {ParametroContem(edtTransporte->text().toStdString())});
}

// An empty key box passed through with Enter leaves the lists as they are.
void Tfrmlocnotas::BuscarChaveCte() {
    const std::string chave = edtChaveCte->text().toStdString();
    if (chave.empty()) return;
    // The CT-e is found first, and its number then selects the lines. The marks are not tested, so
    // lines already in a manifest are listed too. An unknown key gives an empty number, and the
    // previous lines are replaced all the same.
    Ctes("select * from NOTASSAI where Chave_acesso like ?", {Q(chave)});
    TDataSet& ctes = sessao_.Modulo.DataSet("qnotassai");
    const std::string numero = ctes.IsEmpty() ? std::string() : ctes.FieldByName("NotaFiscal").AsString();
    Lista("select * from itensnota where NUMNOTA like ?", {Q(numero)});
    // Clears the key boxes for the next key; the searched key was copied beforehand.
    Ok();
}

void Tfrmlocnotas::BuscarChaveNfe() {
    const std::string chave = edtChaveNfe->text().toStdString();
    if (chave.empty()) return;
    // The opposite direction from BuscarChaveCte: the key selects the lines, and a line's number
    // then selects the CT-e.
    Lista("select * from itensnota where cor like ?", {Q(chave)});
    TDataSet& lista = sessao_.Modulo.DataSet("tblqitensnotassai");
    // The number is taken from the first line, so when several lines carry the key, the lower list
    // follows that one alone.
    lista.First();
    const std::string numero = lista.IsEmpty() ? std::string() : lista.FieldByName("NumNota").AsString();
    Ctes("select * from NOTASSAI where notafiscal like ?", {Q(numero)});
    Ok();
}

void Tfrmlocnotas::UsarFiltroData() {
    if (ckFiltroData->isChecked()) {
        // The day's lines are listed whatever their marks; unchecking goes back to those with
        // mdfeenviado 0.
        Lista("select * from itensnota where IPI = ?", {Q(Data())});
        return;
    }
    TDataSet& ctes = sessao_.Modulo.DataSet("qnotassai");
    if (!ctes.Active()) ctes.Open();
    Lista("select * from itensnota where mdfeenviado=0");
}

// Neither closes the window nor picks anything. Clearing starts no search, because the key boxes
// have no textChanged handler and their searches return on an empty key.
void Tfrmlocnotas::Ok() {
    edtChaveCte->clear();
    edtChaveNfe->clear();
}

void Tfrmlocnotas::TotalNfes() {
    const std::string por = cbPor->currentText().toStdString();
    const QVariant inicio = Q(edtUf->text().toStdString() + "%");
    if (por == "Todos")
        Lista("select * from itensnota where incluidomdfe=0 and mdfeenviado<>1");
    else if (por == "Estado") {
        TDataSet& lista = sessao_.Modulo.DataSet("tblqitensnotassai");
        if (!lista.Active() || lista.IsEmpty() || lista.FieldByName("Modbc").AsString().empty())
            Prompter().Mensagem("Selecione um Estado antes de filtrar");
        Lista("select * from itensnota where MODBC like ? and incluidomdfe=0", {inicio});
    } else if (por == "Cidade")
        Lista("select * from itensnota where FCI like ? and incluidomdfe=0", {inicio});
    // Counted after the query has been replaced, so the number is that of the lines now in the
    // list.
    const int total = sessao_.Modulo.DataSet("tblqitensnotassai").RecordCount();
    Prompter().Mensagem("Total de NFs nesta lista " + std::to_string(total) + " Notas");
}

void Tfrmlocnotas::PegarChaveXml() {
    // The callback moves the progress bar while the keys are being read.
    LerChaveCteProcessado(sessao_, [this](int Valor) { Gauge1->setValue(Valor); });
}

// The CT-e of the clicked line is listed below, and the line read again.
void Tfrmlocnotas::CliqueLista() {
    TDataSet& lista = sessao_.Modulo.DataSet("tblqitensnotassai");
    if (!lista.Active() || lista.IsEmpty()) return;
    // The number is read before the refresh below, while the clicked line is still the current
    // one.
    Ctes("select * from NOTASSAI where NotaFiscal like ?", {Q(lista.FieldByName("NumNota").AsString())});
    lista.Refresh();
}
