/*
 * Lists the manifests, makes the clicked one current in the desk's tblmdfe, and rewrites the CT-e
 * marks in bulk. The list is the shared query qmdfe1, whose SQL is replaced on the first show and
 * at each change of the number box. The three marking buttons hand their statements to Remarcar,
 * which runs them in one transaction and then refreshes the datasets that show the marked records.
 * Their closing message therefore appears only after the transaction and the refresh have
 * succeeded.
 */
#include "app/mdfe/locmdfe.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/NavegacaoEnter.h"
#include "app/base/NavegadorDados.h"
#include "app/base/Prompter.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "app/mdfe/ConsultasMdfe.h"
#include "app/mdfe/MarcasCte.h"

namespace {

// Asks the clerk to close the program and open it again; shown after the two bulk updates, while
// VerificarEnviados ends with its own message.
constexpr const char* Reiniciar = "ENCERRE O PROGRAMA E ABRA NOVAMENTE";

}  // namespace

Tfrmlocmdfe::Tfrmlocmdfe(const TSessaoFiscal& Sessao, QWidget* Dono) : QDialog(Dono), sessao_(Sessao) {
    setObjectName("Tfrmlocmdfe");
    setWindowTitle("Localizar MDFE");
    setAttribute(Qt::WA_DeleteOnClose);
    Tfrmmodule& m = sessao_.Modulo;
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    edtNumero = new QLineEdit(this);
    edtNumero->setObjectName("edtNumero");
    topo->addWidget(ComTitulo("Digite o numero do MDFE", edtNumero, this), 2);
    DateTimePicker1 = SeletorData("DateTimePicker1", this);
    topo->addWidget(ComTitulo("Dt CTE Inicial", DateTimePicker1, this));
    // One row per button: where to store the pointer, its object name, its caption and the method
    // a click runs. A new button needs only a row here, besides its member and method.
    const struct {
        QPushButton** Membro;
        const char* Nome;
        const char* Texto;
        void (Tfrmlocmdfe::*Acao)();
    } botoes[] = {{&btnVerificar, "btnVerificar", "Verificar CTES enviados", &Tfrmlocmdfe::VerificarEnviados},
                  {&btnMarcarTodos, "btnMarcarTodos", "MARCAR TODOS COMO ENVIADOS", &Tfrmlocmdfe::MarcarTodos},
                  {&btnLiberar, "btnLiberar", "MARCAR TODOS APARTIR DA DATA", &Tfrmlocmdfe::LiberarDesdeData}};
    for (const auto& b : botoes) {
        *b.Membro = new QPushButton(QString::fromUtf8(b.Texto), this);
        (*b.Membro)->setObjectName(b.Nome);
        (*b.Membro)->setAutoDefault(false);
        // The method pointer is captured by value because the table is local and gone by the time
        // a button is clicked.
        connect(*b.Membro, &QPushButton::clicked, this,
                [this, a = b.Acao] { ExecutarMostrandoErro([this, a] { (this->*a)(); }); });
        topo->addWidget(*b.Membro, 0, Qt::AlignBottom);
    }
    layout->addLayout(topo);
    connect(edtNumero, &QLineEdit::textChanged, this, [this] { ExecutarMostrandoErro([this] { FiltrarNumero(); }); });

    // The navigator and the grid share this source, so the navigator's buttons move the list's
    // current row; Escolher is called only by clicks on the grid, so moving alone does not call
    // it.
    TDataSource& manifestos = m.DataSource("dtsqmdfe1");
    layout->addWidget(new TNavegadorDados(
        "navMdfe", manifestos, this,
        {TBotaoNavegador::Primeiro, TBotaoNavegador::Anterior, TBotaoNavegador::Proximo, TBotaoNavegador::Ultimo}));
    DBGrid1 = GradeLista("DBGrid1",
                         {{"nummdfe", "MDFE"},
                          {"datahoraemissao", "Emissão"},
                          {"localcarga", "Local Carga"},
                          {"ufcarga", "UF"},
                          {"enviado", "Enviado"},
                          {"encerrado", "Encerrado"},
                          {"cancelado", "Cancelado"},
                          {"chave_acesso", "Chave"}},
                         manifestos, this);
    connect(DBGrid1, &QTableView::clicked, this, [this] { ExecutarMostrandoErro([this] { Escolher(); }); });
    // Qt also emits clicked during a double click, so Escolher normally runs twice. The second run
    // looks for the same number again, which does no harm.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        ExecutarMostrandoErro([this] {
            Escolher();
            close();
        });
    });
    layout->addWidget(DBGrid1, 2);

    auto* detalhes = new QGridLayout;
    gradePercurso = GradeLista("gradePercurso", {{"uf", "UF"}}, m.DataSource("dtsmdfe_uf_percurso"), this);
    gradeDescarga = GradeLista("gradeDescarga", {{"municipio", "Cidade"}, {"uf", "UF"}, {"CODMUN", "Código"}},
                               m.DataSource("dtsmdfe_mun_descarga"), this);
    gradeNotas =
        GradeLista("gradeNotas", {{"nf", "CTE"}, {"chave", "Chave"}, {"DESCARGA", "Descarga"}, {"UFDESCARGA", "UF"}},
                   m.DataSource("dtsmdfe_nfs"), this);
    detalhes->addWidget(ComTitulo("Percurso", gradePercurso, this), 0, 0);
    detalhes->addWidget(ComTitulo("Municipio de Descarga", gradeDescarga, this), 0, 1);
    detalhes->addWidget(ComTitulo("Notas", gradeNotas, this), 0, 2);
    // The stretch factors share the spare width 1:2:4, so of 700 pixels the route gets about 100,
    // the cities 200 and the documents 400.
    detalhes->setColumnStretch(0, 1);
    detalhes->setColumnStretch(1, 2);
    detalhes->setColumnStretch(2, 4);
    layout->addLayout(detalhes, 1);
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(1000, 560);
}

void Tfrmlocmdfe::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    // Qt sends a show event each time the window appears, also when it is restored from minimised.
    // The flag keeps a later one from resetting the date and the filtered list, and it is set
    // before FormShow so that an error there does not make the next show run it again.
    if (mostrada_) return;
    mostrada_ = true;
    ExecutarMostrandoErro([this] { FormShow(); });
}

void Tfrmlocmdfe::FormShow() {
    // The date plays no part in the list below; it is only the starting day for LiberarDesdeData.
    DateTimePicker1->setDate(Hoje());
    TrocarConsulta(sessao_.Modulo.Query("qmdfe1"), "select * from mdfe");
}

void Tfrmlocmdfe::FiltrarNumero() {
    TrocarConsulta(sessao_.Modulo.Query("qmdfe1"), "select * from mdfe where nummdfe like ?",
                   {ParametroContem(edtNumero->text().toStdString())});
}

void Tfrmlocmdfe::Escolher() {
    TDataSet& lista = sessao_.Modulo.DataSet("qmdfe1");
    if (!lista.Active() || lista.IsEmpty()) return;
    TDataSet& mdfe = sessao_.Modulo.DataSet("tblmdfe");
    if (!mdfe.Active()) mdfe.Open();
    // The number is copied before tblmdfe is searched, and the same value serves for the second
    // search after the refresh.
    const QVariant numero = lista.FieldByName("nummdfe").Value();
    // A manifest that tblmdfe already holds is found here, which spares the re-read.
    if (mdfe.Locate("nummdfe", {numero})) return;
    // Comes before the refresh so that the re-read does not start in the middle of an edit.
    mdfe.CheckBrowseMode();
    mdfe.Refresh();  // a manifest stored since the desk read them
    mdfe.Locate("nummdfe", {numero});
}

void Tfrmlocmdfe::Remarcar(const std::function<void()>& Passos) {
    EmTransacao(sessao_.Modulo.zconection_talvi, Passos);
    // These datasets may show the marks just changed. Closed ones are left closed, and one being
    // edited or inserted is skipped, because a refresh would disturb the clerk's unsaved row.
    for (const char* nome : {"tblnota", "tblitensnota", "qnotassai", "tblqitensnotassai"}) {
        TDataSet& ds = sessao_.Modulo.DataSet(nome);
        if (ds.Active() && ds.State() == TDataSetState::dsBrowse) ds.Refresh();
    }
}

void Tfrmlocmdfe::VerificarEnviados() {
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    Remarcar([&] {
        // Manifests and their documents are taken in id order, so a CT-e listed in two sent
        // manifests is marked once for each, the later one last. With CT-e 55 in manifest 10 (id
        // 1) and manifest 12 (id 2), the calls are 55 with 10, then 55 with 12.
        for (const auto& mdfe : conexao.Consultar("SELECT `nummdfe` FROM `mdfe` WHERE `enviado` = 1 ORDER BY `id`"))
            for (const auto& linha :
                 conexao.Consultar("SELECT `nf` FROM `mdfe_nfs` WHERE `nummdfe` = ? ORDER BY `id`", {mdfe[0]}))
                MarcarCteDoNumero(conexao, linha[0].toString().toStdString(), mdfe[0].toString().toStdString(),
                                  TAcaoMarca::Selecao);
    });
    Prompter().Mensagem("MDFES CONFERIDOS COM SUCESSO");
}

// Every CT-e record and every one of its invoice lines, into the desk's current manifest.
void Tfrmlocmdfe::MarcarTodos() {
    TDataSet& mdfe = sessao_.Modulo.DataSet("tblmdfe");
    // With no current manifest this is a null value, and it goes into ClasFisc_A while the marks
    // are written all the same.
    const QVariant numero = mdfe.Active() && !mdfe.IsEmpty() ? mdfe.FieldByName("nummdfe").Value() : QVariant();
    const TMarcaCte& m = MarcaCte(TAcaoMarca::Selecao);
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    Remarcar([&] {
        // There is no WHERE here: the number box and the date do not narrow this update. The lines
        // in the next statement are held to those whose NumNota exists in notassai.
        conexao.Executar("UPDATE `notassai` SET `TipoDocFisc` = ?, `ClasFisc_A` = ?, `mdfeenviado` = ?",
                         {Q(m.TipoDocFisc), numero, Q(m.MdfeEnviadoNota)});
        conexao.Executar(
            "UPDATE `itensnota` SET `incluidomdfe` = ?, `mdfeenviado` = ?, `cteenviado` = ? "
            "WHERE `NumNota` IN (SELECT `NotaFiscal` FROM `notassai`)",
            {Q(m.IncluidoMdfe), Q(m.MdfeEnviadoItem), Q(m.CteEnviado)});
    });
    Prompter().Mensagem(Reiniciar);
}

// The free CT-e records issued from the picker's day on, with their own invoice lines, are marked free again.
void Tfrmlocmdfe::LiberarDesdeData() {
    const QVariant desde = DateTimePicker1->date();
    const TMarcaCte& m = MarcaCte(TAcaoMarca::Liberacao);
    TConexaoBanco& conexao = sessao_.Modulo.zconection_talvi;
    Remarcar([&] {
        // One condition serves both statements, so the lines and the records are chosen by the
        // same rule. The comparison includes the picker's own day: with 10 March chosen, a record
        // issued on 10 March is marked too.
        const char* periodo = "`DataEmissao` >= ? AND `TipoDocFisc` = '1'";
        // The lines go first because their subselect reads TipoDocFisc, a column the second
        // statement writes. The three marks fill the SET clause, and desde comes last because its
        // question mark stands in the subselect.
        conexao.Executar(std::string("UPDATE `itensnota` SET `incluidomdfe` = ?, `mdfeenviado` = ?, `cteenviado` = ? "
                                     "WHERE `NumNota` IN (SELECT `NotaFiscal` FROM `notassai` WHERE ") +
                             periodo + ")",
                         {Q(m.IncluidoMdfe), Q(m.MdfeEnviadoItem), Q(m.CteEnviado), desde});
        conexao.Executar(std::string("UPDATE `notassai` SET `TipoDocFisc` = ?, `ClasFisc_A` = NULL, `mdfeenviado` = ? "
                                     "WHERE ") +
                             periodo,
                         {Q(m.TipoDocFisc), Q(m.MdfeEnviadoNota), desde});
    });
    Prompter().Mensagem(Reiniciar);
}
