/*
 * Lists sales orders above the items of the current one and copies a chosen order into the CT-e
 * being edited. Typing in a search box goes through Buscar, which replaces the statement of the
 * shared order query; a double click goes to Importar, which makes the clicked row current, reads
 * the import parameters and runs ImportarPedido in a transaction inside EscolherInteiro. The
 * constructor binds the grids but opens nothing: the data sets are opened when the window is shown
 * or a search runs.
 */
#include "app/backoffice/seletores/LOCPED.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/BuscaDigitada.h"
#include "app/backoffice/comum/ControlesRetaguarda.h"
#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/seletores/ImportacaoPedido.h"
#include "app/base/ComTitulo.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/Prompter.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr const char* Pedidos = "qpedidos";

// NotaFiscal holds the order number in this list, hence its title PEDIDO, and it is the column the
// number search filters. Entries with a third value show their amount through the money mask.
const std::vector<TColunaGrade> ColunasPedidos = {
    {"NotaFiscal", "PEDIDO"},
    {"RazaoSocial", ""},
    {"Cnpj/Cpf", ""},
    {"Endereco", ""},
    {"Num", ""},
    {"Bairro/Distrito", ""},
    {"Cep", ""},
    {"Municipio", ""},
    {"Fone/Fax", ""},
    {"Uf", ""},
    {"InscEstadual", ""},
    {"ValorTotalProdutos", "", MascaraMoeda},
    {"ValorTotalNOTA", "", MascaraMoeda},
    {"Quantidade", ""},
    {"Representante", ""},
    {"Pronto", ""},
    {"Entregue", ""},
    {"Corte", ""},
    {"Pesponto", ""},
    {"Montagem", ""},
    {"Expedicao", ""},
    {"Estoque", ""},
    {"NUMPEDREP", ""},
    {"PEDIDOOK", ""},
    {"PEDIDOCANCELADO", ""},
    {"VALORFATURA", "", MascaraMoeda},
};

const std::vector<TColunaGrade> ColunasItens = {
    {"CodBarra", ""},
    {"Descprod", ""},
    {"Qte", ""},
    {"Unid", ""},
    {"CLFiscal", ""},
    {"ValorUnit", "", MascaraMoeda},
    {"ValorTotal", "", MascaraMoeda},
};

constexpr const char* SemCasas = "NECESSARIO DEFINIR A QUANTIDADE DE CASAS EM NOTAPAR.INI";

// Read-only mode stops typing but not setText, through which Importar fills these boxes.
QLineEdit* Aliquota(const char* Nome, QWidget* Pai) {
    QLineEdit* edit = controles::Edit(Nome, "", Pai);
    edit->setReadOnly(true);
    edit->setMaximumWidth(90);
    return edit;
}

}  // namespace

// modulo_ is kept as a reference, so the data module must outlive the window. itens_ is a separate
// data source over the module's own tblitensped, so opening that data set here opens it for its
// other users too.
TFRMLOCPED::TFRMLOCPED(Tfrmmodule& Modulo, QWidget* Dono)
    : QWidget(Dono, Qt::Window), modulo_(Modulo), itens_{"DTSITENSPED", &Modulo.DataSet("tblitensped")} {
    setObjectName("TFRMLOCPED");
    setWindowTitle("LOCALIZAR PEDIDO");
    auto* layout = new QVBoxLayout(this);
    auto* buscas = new QHBoxLayout;
    Edit1 = controles::Edit("Edit1", "", this);
    Edit2 = controles::Edit("Edit2", "", this);
    ICMS = Aliquota("ICMS", this);
    PIS = Aliquota("PIS", this);
    CONFINS = Aliquota("CONFINS", this);
    buscas->addWidget(ComTitulo("Numero", Edit1, this), 1);
    buscas->addWidget(ComTitulo("Nome do Cliente", Edit2, this), 3);
    for (auto [titulo, edit] : {std::pair{"ICMS", ICMS}, {"PIS", PIS}, {"CONFINS", CONFINS}})
        buscas->addWidget(ComTitulo(titulo, edit, this));
    layout->addLayout(buscas);
    DBGrid1 = Grade("DBGrid1", this);
    LigarGrade(DBGrid1, ColunasPedidos, modulo_.DataSource("DTSPEDIDOS"));
    layout->addWidget(DBGrid1, 3);
    DBGrid2 = Grade("DBGrid2", this);
    LigarGrade(DBGrid2, ColunasItens, itens_);
    layout->addWidget(DBGrid2, 2);
    // textEdited fires for typing and not for setText, so filling a box from code would run no
    // query. A query runs at each change the clerk makes.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& T) {
        Buscar("select * from pedidos where notafiscal like ?", ParametroBusca(TCasamento::Inteiro, T.toStdString()));
    });
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& T) {
        Buscar("select * from pedidos where razaosocial like ?", ParametroBusca(TCasamento::Contem, T.toStdString()));
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& I) { Importar(I.row()); });
    resize(1000, 600);
}

void TFRMLOCPED::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    ExecutarMostrandoErro([this] {
        modulo_.DataSet(Pedidos).Open();
        itens_.DataSet->Open();
    });
}

// The typed text travels as a bound parameter, so a quote in it cannot change the statement.
// Nothing here puts the former statement back.
void TFRMLOCPED::Buscar(const std::string& Sql, const QVariant& Valor) {
    ExecutarMostrandoErro([&] {
        TQuery& pedidos = modulo_.Query(Pedidos);
        pedidos.Close();
        pedidos.SetSQL(Sql, {Valor});
        pedidos.Open();
        itens_.DataSet->Open();
    });
}

void TFRMLOCPED::Importar(int Linha) {
    ExecutarMostrandoErro([&] {
        TDataSet& pedidos = modulo_.DataSet(Pedidos);
        // A closed or empty list ends the import silently, before a record number is set.
        if (!pedidos.Active() || pedidos.IsEmpty()) return;
        // Grid rows count from 0 and records from 1, so row 0 is record 1.
        pedidos.SetRecNo(Linha + 1);
        const TParametrosPedido parametros = LerParametrosPedido();
        if (parametros.Casas < 1) {
            Prompter().Mensagem(SemCasas);
            return;
        }
        // The rates are shown before the import starts, so they stay in the boxes even when it
        // fails.
        for (auto [edit, taxa] :
             {std::pair{ICMS, &parametros.ICMSREG}, {PIS, &parametros.PISREG}, {CONFINS, &parametros.CONFINSREG}})
            edit->setText(QString::fromStdString(*taxa));
        const TSessaoFiscal sessao = SessaoDaJanela(this);
        if (!sessao.Edicao) throw EROZuException("Nenhum CT-e aberto para receber o pedido.");
        const TEdicaoCte edicao = sessao.Edicao();
        const std::string natureza = edicao.Natureza();
        EscolherInteiro(
            edicao, {"o remetente e as linhas que ele transporta", true},
            [&] { EmTransacao(modulo_.zconection_talvi, [&] { ImportarPedido(modulo_, parametros, natureza); }); },
            false);
        // An exception above skips this line, so the window stays open after a failed import.
        hide();
    });
}
