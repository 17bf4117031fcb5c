/*
 * Runs the window that lists CT-e records above and lines below, with searches, deletions and the
 * pick of a record for the editor. Two datasets of the data module hold the lists, and the CT-e
 * number ties them: NotaFiscal in a record, NumNota in a line. The tables Buscas and Botoes drive
 * the building of the boxes and buttons, and Buscar reads the first again to run a search.
 * Clicking either grid looks up the same number in the other list, while a pick also reports to
 * the edit that Preparar stored.
 */
#include "app/backoffice/seletores/LISTNOTAS.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/backoffice/comum/BuscaDigitada.h"
#include "app/backoffice/comum/ControlesRetaguarda.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ComTitulo.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/NavegadorDados.h"
#include "app/base/Prompter.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/SituacaoCTe.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"

namespace {

constexpr const char* ListaRegistros = "qnotassai";
constexpr const char* ListaLinhas = "tblqitensnotassai";

// What follows a search, on the first row of the list it opened.
enum class TDepois {
    // A list the search did not reopen stays as it was, so the two grids may show unrelated
    // numbers.
    Nada,
    LinhasDoPrimeiroRegistro,  // the lines list on the first line of the first record
    RegistroDaPrimeiraLinha,   // the records list on the record of the first line
    RegistrosDaPrimeiraLinha   // the records list reopened on the number of the first line
};

// A search box: the records column and the lines column it searches (none for null), how the text matches and
// what follows.
struct TBuscaCte {
    QLineEdit* TFRMLISTNOTAS::*Edit;
    const char* Nome;
    const char* Rotulo;
    bool Maiusculas;
    // Each entry names at least one of the two columns; with both, as for MDFE, one typed value
    // searches both lists.
    const char* ColunaRegistros;
    const char* ColunaLinhas;
    TCasamento Casamento;
    TDepois Depois;
};
// The position of an entry is the index Buscar receives and also fixes the box's place in the
// panel. Several line columns hold something other than their name says: the NF-e key is searched
// in cor and the city in fci, matching the captions in ColunasLinhas.
constexpr TBuscaCte Buscas[] = {
    {&TFRMLISTNOTAS::Edit1, "Edit1", "CTE", true, "NotaFiscal", nullptr, TCasamento::Inicio,
     TDepois::LinhasDoPrimeiroRegistro},
    {&TFRMLISTNOTAS::Edit5, "Edit5", "NOTA FISCAL", true, nullptr, "localestoque", TCasamento::Inicio,
     TDepois::RegistroDaPrimeiraLinha},
    {&TFRMLISTNOTAS::Edit10, "Edit10", "MDFE", true, "ClasFisc_A", "cod_cofins", TCasamento::Inicio, TDepois::Nada},
    {&TFRMLISTNOTAS::Edit3, "Edit3", "REMETENTE", true, "RAZAOSOCIAL", nullptr, TCasamento::Contem, TDepois::Nada},
    {&TFRMLISTNOTAS::Edit6, "Edit6", "DESTINATARIO", true, nullptr, "Descprod", TCasamento::Contem, TDepois::Nada},
    {&TFRMLISTNOTAS::Edit7, "Edit7", "ESTADO", true, nullptr, "modbc", TCasamento::Inicio, TDepois::Nada},
    {&TFRMLISTNOTAS::Edit4, "Edit4", "CIDADE", true, nullptr, "fci", TCasamento::Inicio, TDepois::Nada},
    {&TFRMLISTNOTAS::Edit2, "Edit2", "CLIENTE", true, "nomecliente", nullptr, TCasamento::Contem,
     TDepois::LinhasDoPrimeiroRegistro},
    {&TFRMLISTNOTAS::Edit8, "Edit8", "TRANSPORTE", false, "TRANSPORTADOR", nullptr, TCasamento::Contem, TDepois::Nada},
    {&TFRMLISTNOTAS::Edit9, "Edit9", "PLACA VEICULO", false, "PlacaVeiculo", nullptr, TCasamento::Contem,
     TDepois::Nada},
    {&TFRMLISTNOTAS::Edit11, "Edit11", "CHAVE DE ACESSO CTE", false, "CHAVE_ACESSO", nullptr, TCasamento::Inteiro,
     TDepois::Nada},
    {&TFRMLISTNOTAS::Edit12, "Edit12", "CHAVE ACESSO NFE", false, nullptr, "cor", TCasamento::Inteiro,
     TDepois::RegistrosDaPrimeiraLinha},
};

const std::vector<TColunaGrade> ColunasRegistros = {
    {"NotaFiscal", "CTE"},
    {"DataEmissao", ""},
    {"Cnpj/Cpf", ""},
    {"RazaoSocial", "Remetente"},
    {"Uf", ""},
    {"Chave_acesso", ""},
    {"Endereco", ""},
    {"Num", ""},
    {"Bairro/Distrito", ""},
    {"Municipio", ""},
    {"Fone/Fax", ""},
    {"ValorICMS", ""},
    {"ValorTotalNOTA", ""},
    {"BOLETO1", ""},
    {"VENC1", ""},
    {"VALOR1", ""},
    {"Recebedor", ""},
    {"Enviada", ""},
    {"OPCIONAL", ""},
    {"Infcomplementar", ""},
};
// The 0-based place of "Uf" in ColunasRegistros, after NotaFiscal, DataEmissao, Cnpj/Cpf and
// RazaoSocial. A column inserted before it must raise this number, or the bold moves to another
// column.
constexpr int ColunaUf = 4;

const std::vector<TColunaGrade> ColunasLinhas = {
    {"NumNota", "CTE"},
    {"LocalEstoque", "Num NF"},
    {"IPI", "Data"},
    {"ValorUnit", "Valor Frete"},
    {"ValorTotal", "VLCarga"},
    {"QteComprada", "Peso B"},
    {"QteVendida", "Peso Liq"},
    {"Qte", "Vol"},
    {"COMB", "Especie"},
    {"ICMSSN101", "Tot_pares"},
    {"Unid", ""},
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
    {"Cod_cofins", "Mdfe"},
    {"Basecalc", ""},
    {"Valoricms", ""},
    {"VOUTRO", "Despesas"},
    {"Cfop", ""},
    {"CLFiscal", "Ncm"},
    {"CST", ""},
    {"PIPI", ""},
    {"AliqICMS", ""},
    {"Aliqpis", ""},
    {"Aliqconfins", ""},
    {"VALORCONFINS", ""},
    {"AliqIPI", ""},
    {"VALORPIS", ""},
    {"ValorIPI", ""},
    {"VBCST", ""},
    {"ICMSST", ""},
    {"Codicms", ""},
    {"Codipi", ""},
    {"Codpis", ""},
    {"Codconfins", ""},
    {"Cod_ipi", ""},
    {"Enq_ipi", ""},
    {"Cst_ipi", ""},
    {"Cod_pis", ""},
    {"Cst_pis", ""},
    {"Cst_cofins", ""},
    {"Vbc_pis", ""},
    {"Vbc_cofins", ""},
    {"VEICPROD", ""},
    {"MED", ""},
    {"IMPOSTO", ""},
    {"ICMS40", ""},
    {"ValorComposto", ""},
    {"MOTDESICMS", ""},
    {"ICMS60", ""},
    {"VBCSTRET", ""},
    {"VICMSSTRET", ""},
    {"ICMSPART", ""},
    {"ICMSSN102", ""},
    {"ICMSSN201", ""},
    {"ICMSSN202", ""},
    {"ICMSSN900", ""},
    {"OP1", ""},
    {"OP2", ""},
    {"Vbcicmscred", ""},
    {"Vicmscred", ""},
    {"Preco", "Desoneracao"},
    {"Precovenda", "FRETE"},
};

// A column shown in bold.
class TColunaNegrito : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the option from the model and may replace the font, so the bold has to
    // be set after it.
    void initStyleOption(QStyleOptionViewItem* Opcao, const QModelIndex& Indice) const override {
        QStyledItemDelegate::initStyleOption(Opcao, Indice);
        Opcao->font.setBold(true);
    }
};

struct TBotaoLista {
    QPushButton* TFRMLISTNOTAS::*Botao;
    const char* Nome;
    const char* Texto;
    void (TFRMLISTNOTAS::*Acao)();
};
constexpr TBotaoLista Botoes[] = {
    {&TFRMLISTNOTAS::btnDeletarCteItens, "btnDeletarCteItens", "Deletar CTE e ITENS", &TFRMLISTNOTAS::DeletarCteEItens},
    {&TFRMLISTNOTAS::btnDeletarCte, "btnDeletarCte", "Deletar somente a CTE", &TFRMLISTNOTAS::DeletarSomenteCte},
    {&TFRMLISTNOTAS::btnExcluirItens, "btnExcluirItens", "Excluir itens", &TFRMLISTNOTAS::ExcluirItem},
    {&TFRMLISTNOTAS::btnDeletarEmBranco, "btnDeletarEmBranco", "Deletar CTE em branco",
     &TFRMLISTNOTAS::DeletarEmBranco},
    {&TFRMLISTNOTAS::btnIncluirEmBranco, "btnIncluirEmBranco", "Incluir CTE em Branco",
     &TFRMLISTNOTAS::IncluirEmBranco},
};

}  // namespace

TFRMLISTNOTAS::TFRMLISTNOTAS(Tfrmmodule& Modulo, QWidget* Dono) : QWidget(Dono, Qt::Window), modulo_(Modulo) {
    setObjectName("TFRMLISTNOTAS");
    setWindowTitle("");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MontarBuscas());
    DBGrid1 = Grade("DBGrid1", this);
    LigarGrade(DBGrid1, ColunasRegistros, modulo_.DataSource("dtsqnotassai"));
    // The view does not take ownership of a delegate; the grid as parent is what frees it.
    DBGrid1->setItemDelegateForColumn(ColunaUf, new TColunaNegrito(DBGrid1));
    layout->addWidget(new TNavegadorDados(
        "DBNavigator1", modulo_.DataSource("dtsqnotassai"), this,
        {TBotaoNavegador::Primeiro, TBotaoNavegador::Anterior, TBotaoNavegador::Proximo, TBotaoNavegador::Ultimo,
         TBotaoNavegador::Incluir, TBotaoNavegador::Excluir, TBotaoNavegador::Editar, TBotaoNavegador::Gravar,
         TBotaoNavegador::Cancelar, TBotaoNavegador::Atualizar}));
    layout->addWidget(DBGrid1, 3);
    S = Grade("S", this);
    LigarGrade(S, ColunasLinhas, modulo_.DataSource("dtsqitensnotassai"));
    layout->addWidget(S, 2);
    layout->addWidget(MontarBotoes());
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& I) { ClicarRegistro(I.row()); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& I) { EscolherRegistro(I.row()); });
    connect(S, &QTableView::clicked, this, [this](const QModelIndex& I) { ClicarLinha(I.row()); });
    resize(1100, 680);
    const std::vector<TDataSet*> editados{&modulo_.DataSet("qnotassai"), &modulo_.DataSet("tblqitensnotassai")};
    RegistrarEdicoes(*this, "Lista de CT-e", editados, GravarDataSets(editados));
}

QWidget* TFRMLISTNOTAS::MontarBuscas() {
    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < std::size(Buscas); ++i) {
        const TBuscaCte& b = Buscas[i];
        QLineEdit* edit = controles::Edit(b.Nome, "", painel);
        this->*b.Edit = edit;
        if (b.Maiusculas) DigitarMaiusculas(edit);
        // i is captured by copy: the loop is over when the signal arrives, and Buscar needs the
        // index to find the table entry. textEdited reacts to typing, not to text set by code.
        connect(edit, &QLineEdit::textEdited, this, [this, i] { Buscar(i); });
        // Six boxes to a row: index 7 lands in row 1, column 1.
        grade->addWidget(ComTitulo(b.Rotulo, edit, painel), static_cast<int>(i / 6), static_cast<int>(i % 6));
    }
    return painel;
}

QWidget* TFRMLISTNOTAS::MontarBotoes() {
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    for (const TBotaoLista& b : Botoes) {
        QPushButton* botao = controles::Botao(b.Nome, b.Texto, painel);
        this->*b.Botao = botao;
        connect(botao, &QPushButton::clicked, this, [this, acao = b.Acao] { (this->*acao)(); });
        linha->addWidget(botao);
    }
    linha->addStretch();
    return painel;
}

TDataSet& TFRMLISTNOTAS::Registros() const { return modulo_.DataSet(ListaRegistros); }
TDataSet& TFRMLISTNOTAS::Linhas() const { return modulo_.DataSet(ListaLinhas); }

void TFRMLISTNOTAS::Preparar(const TEdicaoCte& Edicao) { edicao_.emplace(Edicao); }

void TFRMLISTNOTAS::showEvent(QShowEvent* Evento) {
    QWidget::showEvent(Evento);
    ExecutarMostrandoErro([this] {
        // Each showing drops the statement left by a search or by DeletarEmBranco and goes back to
        // the records marked X, on the last one. The lines list is only opened, so its statement
        // is not reset here.
        Reabrir(ListaRegistros, "select * from NOTASSAI where SAIDA like 'X' order by notafiscal", {});
        Registros().Last();
        Linhas().Open();
    });
}

// Replaces statement and values while the query is closed, then opens it. The text is executed as
// given, so callers put only fixed column names in it and pass typed values as parameters.
void TFRMLISTNOTAS::Reabrir(const char* Lista, const std::string& Sql, std::vector<QVariant> Valores) {
    TQuery& q = modulo_.Query(Lista);
    q.Close();
    q.SetSQL(Sql, std::move(Valores));
    q.Open();
}

// Typing "12" in Edit1 reopens the records whose NotaFiscal starts with 12, leaves the lines
// statement alone, and then looks in the lines list for the number of the first of those records.
void TFRMLISTNOTAS::Buscar(size_t Indice) {
    ExecutarMostrandoErro([&] {
        const TBuscaCte& b = Buscas[Indice];
        const QVariant valor = ParametroBusca(b.Casamento, (this->*b.Edit)->text().toStdString());
        if (b.ColunaRegistros)
            Reabrir(ListaRegistros, std::string("select * from NOTASSAI where ") + b.ColunaRegistros + " like ?",
                    {valor});
        if (b.ColunaLinhas)
            Reabrir(ListaLinhas, std::string("select * from itensnota where ") + b.ColunaLinhas + " like ?", {valor});
        TDataSet& registros = Registros();
        TDataSet& linhas = Linhas();
        switch (b.Depois) {
            case TDepois::Nada:
                break;
            case TDepois::LinhasDoPrimeiroRegistro:
                linhas.Open();
                // With no record found there is no number to look for, and the lines list is not
                // moved.
                if (!registros.IsEmpty()) linhas.Locate("NumNota", {registros.FieldByName("NotaFiscal").Value()});
                break;
            case TDepois::RegistroDaPrimeiraLinha:
                registros.Open();
                // The same step the other way round: the line's NumNota is looked up among the
                // rows the records list already holds.
                if (!linhas.IsEmpty()) registros.Locate("NotaFiscal", {linhas.FieldByName("NumNota").Value()});
                break;
            case TDepois::RegistrosDaPrimeiraLinha:
                // Unlike the case above, the records list gets a new statement, so a record
                // outside its current rows is found too. It is reopened even when no line matched,
                // so the rows of an earlier search do not remain.
                Reabrir(ListaRegistros, "select * from NOTASSAI where notafiscal like ?",
                        {QString::fromStdString(linhas.IsEmpty() ? "" : Campo(linhas, "NumNota"))});
                break;
        }
    });
}

// Looks up one number in three places: the records list gives it, and the CT-e table tblnota and
// the lines list are moved to it. A closed or empty records list changes nothing. Grid row 0 is
// record 1, and that move must come before the number is read.
void TFRMLISTNOTAS::ClicarRegistro(std::optional<int> Linha) {
    ExecutarMostrandoErro([&] {
        TDataSet& registros = Registros();
        if (!registros.Active() || registros.IsEmpty()) return;
        if (Linha) registros.SetRecNo(*Linha + 1);
        const QVariant numero = registros.FieldByName("NotaFiscal").Value();
        TDataSet& nota = modulo_.DataSet("tblnota");
        nota.Open();
        nota.Locate("NotaFiscal", {numero});
        TDataSet& linhas = Linhas();
        linhas.Open();
        linhas.Locate("NumNota", {numero});
    });
}

void TFRMLISTNOTAS::EscolherRegistro(std::optional<int> Linha) {
    // Moves the datasets first, because the nature and number reported below are read from the
    // current row of the edit's Nota.
    ClicarRegistro(Linha);
    ExecutarMostrandoErro([this] {
        if (edicao_) {
            TDataSet& nota = edicao_->Nota;
            edicao_->MostrarNatureza(Campo(nota, "NaturezaOp"));
            edicao_->RegistrarAcao("Usando CTE ", Campo(nota, "NotaFiscal"));
        }
        hide();
    });
}

// The counterpart of ClicarRegistro from the lines side, but it positions only the records list;
// tblnota is not moved here.
void TFRMLISTNOTAS::ClicarLinha(std::optional<int> Linha) {
    ExecutarMostrandoErro([&] {
        TDataSet& linhas = Linhas();
        if (!linhas.Active() || linhas.IsEmpty()) return;
        if (Linha) linhas.SetRecNo(*Linha + 1);
        TDataSet& registros = Registros();
        registros.Open();
        registros.Locate("NotaFiscal", {linhas.FieldByName("NumNota").Value()});
    });
}

// The record and every line of its number go together, or nothing does; a record the server holds as sent stays.
void TFRMLISTNOTAS::DeletarCteEItens() {
    ExecutarMostrandoErro([this] {
        TDataSet& registros = Registros();
        if (!registros.Active() || registros.IsEmpty()) return;
        const QVariant numero = registros.FieldByName("NotaFiscal").Value();
        if (!Prompter().Confirmar("Tem Certeza Que Deseja Excluir o CTE " + numero.toString().toStdString() + "?"))
            return;
        ExcluirCTeNaoEnviado(modulo_, SessaoDaJanela(this).Ambiente(), registros, {}, [&] {
            // A direct statement reaches every line of the number, while the lines list may hold
            // only the rows of a search. It goes through the connection of the records list, so
            // both deletions can share a transaction.
            registros.Conexao().Executar("DELETE FROM itensnota WHERE NumNota = ?", {numero});
            registros.Delete();
        });
        TDataSet& linhas = Linhas();
        // The lines were removed without going through this list, so it must read them again.
        linhas.Close();
        linhas.Open();
    });
}

// Only the record is deleted here: no statement touches its lines in itensnota, and the lines list
// is not read again.
void TFRMLISTNOTAS::DeletarSomenteCte() {
    ExecutarMostrandoErro([this] {
        TDataSet& registros = Registros();
        if (registros.Active() && !registros.IsEmpty())
            ExcluirCTeNaoEnviado(modulo_, SessaoDaJanela(this).Ambiente(), registros, {}, [&] { registros.Delete(); });
    });
}

void TFRMLISTNOTAS::ExcluirItem() {
    ExecutarMostrandoErro([this] {
        TDataSet& linhas = Linhas();
        if (linhas.Active() && !linhas.IsEmpty())
            ExcluirRegistro(linhas, {"O ITEM " + linhas.FieldByName("ITEM").AsString()}, {}, [&] { linhas.Delete(); });
    });
}

void TFRMLISTNOTAS::DeletarEmBranco() {
    ExecutarMostrandoErro([this] {
        // Reads the whole table, without the SAIDA condition or a search, so that blank records
        // outside the visible rows are reached too.
        Reabrir(ListaRegistros, "select * from NOTASSAI", {});
        TDataSet& registros = Registros();
        registros.First();
        while (!registros.Eof()) {
            // Deleting already puts the cursor on the following row, so Next is called just for
            // records that stay; calling it after a deletion would skip one. With rows blank,
            // blank, named, the first two are deleted in turn and the third is passed over.
            if (Campo(registros, "RazaoSocial").empty())
                registros.Delete();
            else
                registros.Next();
        }
        // The list stays on the unfiltered statement until the next search or showing.
        registros.Close();
        registros.Open();
        registros.Last();
    });
}

// Cancelled, the number is stored empty: the records list refuses an empty number, so the row goes in by a
// statement of its own and the list is read again, on its last row.
void TFRMLISTNOTAS::IncluirEmBranco() {
    ExecutarMostrandoErro([this] {
        TDataSet& registros = Registros();
        registros.Open();
        const std::string numero = Prompter().PerguntarTexto("Informe numero do CTE", " Numero: ", "").value_or("");
        // Only NotaFiscal is supplied; the other columns get what the table gives them by default.
        modulo_.zconection_talvi.Executar("INSERT INTO notassai (NotaFiscal) VALUES (?)",
                                          {QString::fromStdString(Cabivel(registros, "NotaFiscal", numero))});
        registros.Close();
        registros.Open();
        registros.Last();
    });
}

void TListaCtesRetaguarda::Mostrar(const TEdicaoCte& Edicao) {
    if (!janela_) return;
    // Stored before the window appears, so a pick cannot report to the edit of an earlier showing.
    janela_->Preparar(Edicao);
    const QRect editor = Edicao.Janela.frameGeometry();
    // Centres the window on the editor: with the editor's centre at (800, 450) and a window of
    // 1100 by 680, whose own centre is (549, 339), it moves to (251, 111).
    janela_->move(editor.center() - janela_->rect().center());
    janela_->show();
    // A window already visible gets no new show event from show(), so its lists stay as they are
    // and it is only brought to the front.
    janela_->raise();
}
