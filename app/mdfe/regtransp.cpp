/*
 * Offers the registered carriers in a filtered grid and copies the clicked one into a CT-e record
 * or a manifest's vehicle row. The filter boxes rerun the shared query qtransp, and a click on the
 * grid reads its current row. Escolher picks the target from motorista, so a caller has to set
 * that field before the click. Both targets use the same table-driven copy, but the CT-e is left
 * in editing while the vehicle row is stored in a transaction at once.
 */
#include "app/mdfe/regtransp.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/JanelaNaFrente.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/PlacaVeiculo.h"
#include "app/base/Prompter.h"
#include "app/base/VeiculoTransportadora.h"
#include "app/dados/module.h"
#include "app/mdfe/ConsultasMdfe.h"
#include "app/mdfe/ManifestoNoServidor.h"

namespace {

constexpr const char* PorNome = "SELECT * FROM TRANSP where NOME like ?";
constexpr const char* PorCnpj = "SELECT * FROM TRANSP where cnpj like ?";
constexpr const char* PorInscricao = "SELECT * FROM TRANSP where inscestadual like ?";

// Each row: the destination's field, the carrier's, and how the value is copied (as stored when null).
struct TCopia {
    const char* Destino;
    const char* Origem;
    std::string (*Ajustar)(const std::string&) = nullptr;
};
// TRANSP holds the vehicle data in columns whose names do not say so: Usuario feeds the plate,
// Ultacesso the vehicle's state, and Contato goes to Campo2 here and to rntrc in the manifest.
constexpr TCopia ParaCte[] = {{"Cnpj/CpfTRANSP", "CNPJ"},
                              {"Transportador", "Nome"},
                              {"PlacaVeiculo", "Usuario", PlacaNormalizada},
                              {"UFveiculo", "Ultacesso", UfVeiculoNormalizada},
                              {"Campo2", "Contato"}};
// Kept apart from DadosDoVeiculo because these two are copied unconditionally: picking another
// carrier replaces the driver already in the row.
constexpr TCopia MotoristaDoVeiculo[] = {{"nomecondutor", "Nome"}, {"cpfcondutor", "CNPJ"}};
// What the clerk may have typed into the vehicle's row already: the carrier's value only fills an empty one.
constexpr TCopia DadosDoVeiculo[] = {
    {"rntrc", "Contato"}, {"uf", "Ultacesso", UfVeiculoNormalizada}, {"placa", "Usuario", PlacaNormalizada}};

// Destino must already be in editing, as both callers arrange. With SoVazios, a row holding uf
// "SP" and an empty placa keeps "SP" and takes only the carrier's normalised plate.
template <size_t N>
void Copiar(TDataSet& Destino, TDataSet& Origem, const TCopia (&Campos)[N], bool SoVazios = false) {
    for (const TCopia& c : Campos) {
        TField destino = Destino.FieldByName(c.Destino);
        const std::string valor = Origem.FieldByName(c.Origem).AsString();
        if (!SoVazios || destino.AsString().empty()) destino.SetAsString(c.Ajustar ? c.Ajustar(valor) : valor);
    }
}

}  // namespace

Tfrmregtransp::Tfrmregtransp(const TSessaoFiscal& Sessao, QWidget* Dono) : QDialog(Dono), sessao_(Sessao) {
    setObjectName("Tfrmregtransp");
    setWindowTitle("frmregtransp");
    auto* layout = new QVBoxLayout(this);
    auto* caixas = new QHBoxLayout;
    edtNome = EditMaiusculo("edtNome", this);
    edtCnpj = new QLineEdit(this);
    edtCnpj->setObjectName("edtCnpj");
    edtInscEstadual = new QLineEdit(this);
    edtInscEstadual->setObjectName("edtInscEstadual");
    const struct {
        QLineEdit* Caixa;
        const char* Titulo;
        const char* Sql;
        int Esticar;
    } filtros[] = {{edtNome, "Digite o nome", PorNome, 3},
                   {edtCnpj, "CNPJ", PorCnpj, 2},
                   {edtInscEstadual, "INSCESTADUAL", PorInscricao, 2}};
    // Each box runs its own statement, so the filters do not combine: typing a CNPJ after a name
    // lists by CNPJ alone. The lambda takes f by value because the array is gone once the
    // constructor returns.
    for (const auto& f : filtros) {
        caixas->addWidget(ComTitulo(f.Titulo, f.Caixa, this), f.Esticar);
        connect(f.Caixa, &QLineEdit::textChanged, this,
                [this, f] { ExecutarMostrandoErro([this, f] { Filtrar(f.Sql, f.Caixa); }); });
    }
    layout->addLayout(caixas);
    DBGrid1 = GradeLista("DBGrid1",
                         {{"CNPJ", ""},
                          {"InscEstadual", ""},
                          {"Nome", ""},
                          {"Endereco", ""},
                          {"Num", ""},
                          {"Bairro", ""},
                          {"Cidade", ""},
                          {"Estado", ""},
                          {"Cep", ""},
                          {"Telefone", ""},
                          {"Data de Cadastro", ""},
                          {"@email", "E-mail"}},
                         sessao_.Modulo.DataSource("dtstransp"), this);
    connect(DBGrid1, &QTableView::clicked, this, [this] { ExecutarMostrandoErro([this] { Escolher(); }); });
    layout->addWidget(DBGrid1, 1);
    btnCadastrar = new QPushButton("CADASTRAR TRANSPORTADORAS", this);
    btnCadastrar->setObjectName("btnCadastrar");
    // Buttons in a QDialog are auto-default, so without this Enter in a filter box could open the
    // registry instead of just moving the focus.
    btnCadastrar->setAutoDefault(false);
    connect(btnCadastrar, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Cadastrar(); }); });
    layout->addWidget(btnCadastrar, 0, Qt::AlignLeft);
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(900, 460);
}

void Tfrmregtransp::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    ExecutarMostrandoErro([this] { sessao_.Modulo.Query("qtransp").AbrirOuReler(); });
}

// Runs on every change of the text, which travels as a bound parameter and is never joined into
// the SQL.
void Tfrmregtransp::Filtrar(const char* Sql, const QLineEdit* Caixa) {
    TrocarConsulta(sessao_.Modulo.Query("qtransp"), Sql, {ParametroContem(Caixa->text().toStdString())});
}

// An exception from either branch skips close(), so the window stays open for another choice. A
// branch that returns early for want of a record still closes it.
void Tfrmregtransp::Escolher() {
    TDataSet& transp = sessao_.Modulo.DataSet("qtransp");
    if (!transp.Active() || transp.IsEmpty()) return;
    if (motorista.empty())
        NoCte();
    else if (motorista == "MDFE")
        NoVeiculo();
    else
        return;
    close();
}

void Tfrmregtransp::NoCte() {
    TDataSet& nota = sessao_.Modulo.DataSet("tblnota");
    if (!nota.Active()) nota.Open();
    if (nota.IsEmpty()) return;
    TDataSet& transp = sessao_.Modulo.DataSet("qtransp");
    // Checked before Edit(), so a refused carrier leaves the record's state and fields untouched.
    ConferirVeiculoCopiado(transp, "O CT-e");
    nota.Edit();
    Copiar(nota, transp, ParaCte);
}

void Tfrmregtransp::NoVeiculo() {
    TDataSet& mdfe = sessao_.Modulo.DataSet("tblmdfe");
    if (!mdfe.Active()) mdfe.Open();
    if (mdfe.IsEmpty()) return;
    TDataSet& veiculo = sessao_.Modulo.DataSet("tblmdfe_veiculo");
    veiculo.EntregarPendentes();  // the row's typed values first, the driver picked over them
    TDataSet& transp = sessao_.Modulo.DataSet("qtransp");
    ConferirVeiculoCopiado(transp, "O MDF-e");
    EditarOuIniciar(veiculo);
    // Set on every pick, since the row may have just been started and needs its link to the
    // current manifest.
    veiculo.FieldByName("num_mdfe").SetAsString(mdfe.FieldByName("nummdfe").AsString());
    Copiar(veiculo, transp, MotoristaDoVeiculo);
    Copiar(veiculo, transp, DadosDoVeiculo, true);
    // CheckBrowseMode posts the edited row inside the manifest's transaction; the Refresh after it
    // shows the row as stored.
    EmTransacaoManifesto(sessao_.Modulo, {&mdfe, &veiculo}, true, [&] { veiculo.CheckBrowseMode(); });
    veiculo.Refresh();
    // Reached only once the row is stored: after a failure the mode is still "MDFE" and a click
    // can try again.
    motorista.assign(1, ' ');  // neither mode
}

// The carrier registry, owned by this window and shown over it; once it closes, every carrier is listed, the one
// just registered among them.
void Tfrmregtransp::Cadastrar() {
    // The parent gives ownership, Qt::Window makes it a separate top-level window despite that
    // parent, and WA_DeleteOnClose frees it on closing, so each click builds a new one.
    QWidget* registro = CriarJanela("TFRMTRANSPORTADORAS", "TRANSPORTADORAS", this);
    registro->setWindowFlag(Qt::Window);
    registro->setAttribute(Qt::WA_DeleteOnClose);
    MostrarCadastroSobre(registro, this,
                         [this] { TrocarConsulta(sessao_.Modulo.Query("qtransp"), "SELECT * FROM TRANSP"); });
}

TSeletorTransportadorMdfe::TSeletorTransportadorMdfe(Tfrmregtransp& Janela) : janela_(&Janela) {}

// The QPointer turns null if the window is destroyed first, and the call then does nothing. The
// record passed in is not used: NoCte works on the module's current tblnota row. Raising and
// activating matter when the window is already open behind another.
void TSeletorTransportadorMdfe::Mostrar(const TEdicaoCte&, const std::string& Motorista) {
    if (!janela_) return;
    janela_->motorista = Motorista;
    janela_->show();
    janela_->raise();
    janela_->activateWindow();
}
