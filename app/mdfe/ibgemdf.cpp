/*
 * Lists cities by name and writes the clicked one into the manifest's datasets. Typing replaces
 * the query behind the grid, and a click goes through Escolher, which picks the loading or the
 * unloading path by bibge_. That member is a reference to the caller's string, so the string must
 * outlive the window, and clearing it here changes the caller's mode.
 */
#include "app/mdfe/ibgemdf.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/NavegacaoEnter.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "app/mdfe/ConsultasMdfe.h"
#include "app/mdfe/ManifestoNoServidor.h"

Tfrmibgemdf::Tfrmibgemdf(const TSessaoFiscal& Sessao, std::string& bibge, QWidget* Dono)
    : QDialog(Dono), sessao_(Sessao), bibge_(bibge) {
    setObjectName("Tfrmibgemdf");
    setWindowTitle("Cidades (IBGE)");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    edtFiltro = EditMaiusculo("edtFiltro", this);
    layout->addWidget(ComTitulo("Filtrar cidade", edtFiltro, this));
    connect(edtFiltro, &QLineEdit::textChanged, this, [this] { ExecutarMostrandoErro([this] { Filtrar(); }); });
    DBGrid1 = GradeLista(
        "DBGrid1", {{"Codest", "Cód. UF"}, {"CODCIDADE", "Cód. Cidade"}, {"Estado", "UF"}, {"DESCCIDADE", "Cidade"}},
        sessao_.Modulo.DataSource("dtsibge"), this);
    connect(DBGrid1, &QTableView::clicked, this, [this] { ExecutarMostrandoErro([this] { Escolher(); }); });
    layout->addWidget(DBGrid1, 1);
    btnFechar = new QPushButton("FECHAR", this);
    btnFechar->setObjectName("btnFechar");
    btnFechar->setVisible(false);
    layout->addWidget(btnFechar);
    (new TNavegacaoEnter(this))->Instalar(edtFiltro);
    resize(620, 420);
}

void Tfrmibgemdf::Filtrar() {
    // The typed text travels as a bound parameter, so quotes in a city's name cannot break the
    // statement.
    TrocarConsulta(sessao_.Modulo.Query("qibge"), "select * from ibge where desccidade like ?",
                   {ParametroContem(edtFiltro->text().toStdString())});
}

void Tfrmibgemdf::Escolher() {
    TDataSet& cidades = sessao_.Modulo.DataSet("qibge");
    // Before the first filter, or when no city matches, there is no row to take, and the click is
    // ignored with the window left open.
    if (!cidades.Active() || cidades.IsEmpty()) return;
    if (bibge_.empty())
        CidadeCarga();
    else if (bibge_ == "EX")
        CidadeDescarga();
    else
        return;
    // An exception from either path skips this, so the window stays open for another try.
    close();
}

// The loading row and the header name the same city: both are stored at once, or neither.
void Tfrmibgemdf::CidadeCarga() {
    TDataSet& cidade = sessao_.Modulo.DataSet("qibge");
    // The three values are copied out first, so the writes below do not depend on where the city
    // list stands by then.
    const std::string codigo = cidade.FieldByName("CODCIDADE").AsString();
    const std::string nome = cidade.FieldByName("DESCCIDADE").AsString();
    const std::string uf = cidade.FieldByName("Estado").AsString();
    TDataSet& mdfe = sessao_.Modulo.DataSet("tblmdfe");
    if (!mdfe.Active()) mdfe.Open();
    // Without a manifest there is no number to tie the loading row to, so nothing is stored.
    if (mdfe.IsEmpty()) return;
    TDataSet& carga = sessao_.Modulo.DataSet("tblmdfe_localcarga");
    EmTransacaoManifesto(sessao_.Modulo, {&mdfe, &carga}, true, [&] {
        EditarOuIniciar(carga);
        carga.FieldByName("nummdfe").SetAsString(mdfe.FieldByName("nummdfe").AsString());
        carga.FieldByName("CODMUN").SetAsString(codigo);
        carga.FieldByName("municipio").SetAsString(nome);
        carga.FieldByName("uf").SetAsString(uf);
        carga.Post();
        mdfe.Edit();
        mdfe.FieldByName("localcarga").SetAsString(nome);
        mdfe.FieldByName("ufcarga").SetAsString(uf);
        mdfe.Post();
    });
    // Reached only when the transaction went through; an exception there leaves the method first.
    carga.Refresh();
}

void Tfrmibgemdf::CidadeDescarga() {
    TDataSet& cidade = sessao_.Modulo.DataSet("qibge");
    TDataSet& descarga = sessao_.Modulo.DataSet("tblmdfe_mun_descarga");
    EditarOuIniciar(descarga);
    descarga.FieldByName("CODMUN").SetAsString(cidade.FieldByName("CODCIDADE").AsString());
    descarga.FieldByName("municipio").SetAsString(cidade.FieldByName("DESCCIDADE").AsString());
    descarga.FieldByName("uf").SetAsString(cidade.FieldByName("Estado").AsString());
    // Cleared last: if an assignment above raises, the mode is still "EX" and the next click tries
    // the unloading row again.
    bibge_.clear();
}
