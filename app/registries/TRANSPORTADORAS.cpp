/*
 * Shows and edits the carriers and their freight rows in a two-page dialog. Its controls are bound
 * to datasets of the data module, which outlive the window, so rows and pending edits are shared
 * with whatever else uses them. GravarTransportadora is the one save path for the carrier, called
 * by the button and by the pending-edits registration alike. DataSetsEditados names the datasets
 * that the registration, the closing question and the refresh deal with. The postal code lookup
 * fills the current carrier's fields without posting them.
 */
#include "app/registries/TRANSPORTADORAS.h"

#include <string_view>

#include <QComboBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/base/CamposDataSet.h"
#include "app/base/CodigoSequencial.h"
#include "app/base/ControlesDados.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/PlacaVeiculo.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/VeiculoTransportadora.h"
#include "app/dados/module.h"
#include "app/registries/CONSSIN_gravacao.h"
#include "app/registries/VizinhasCadastro.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/DateTime.h"

namespace {

// The carrier's edits on the page "&Principal", in the order Enter and Tab go through them.
const std::pair<const char*, const char*> EditsTransportadora[] = {
    {"CNPJ", "CNPJ/CPF"},
    {"InscEstadual", "Inscrição Estadual"},
    {"Nome", "TRANSPORTADORA"},
    {"Endereco", "Endereço"},
    {"Num", "Número"},
    {"Bairro", "Bairro"},
    {"Cidade", "Cidade"},
    {"Estado", "UF"},
    {"Cep", "Cep"},
    {"CodEmp", "Cod Municipio"},
    {"Telefone", "Telefone"},
    {"Fax", "Fax"},
    {"Data de Cadastro", "Data de Cadastro"},
    {"@email", "E-mail"},
    {"Referencias", "Referências"},
    {"Obs", "Obs"},
    {"Usuario", "PLACA"},
    {"Ultacesso", "UF VEICULO"},
    {"Contato", "ANTT"},
    {"renavam", "TARA"},
    {"capacidadekg", "Capac KG"},
    {"capacidadem3", "Capac M3"},
};

// The vehicle's kinds, chosen from the list or typed.
struct TListaVeiculo {
    // Also names the control: "tiporodado" gives the object "cbtiporodado".
    const char* Campo;
    const char* Rotulo;
    std::vector<const char*> Itens;
};
const TListaVeiculo ListasVeiculo[] = {
    {"tipocarrocerina",
     "Carroceria",
     {"tcNaoAplicavel", "tcAberta", "tcFechada", "tcGraneleira", "tcPortaContainer", "tcSider"}},
    {"tiporodado",
     "Rodado",
     {"trNaoAplicavel", "trTruck", "trToco", "trCavaloMecanico", "trVAN", "trUtilitario", "trOutros"}},
};

struct TBotaoTransportadora {
    const char* Nome;
    const char* Texto;
    void (TFRMTRANSPORTADORAS::*Acao)();
};
// btnSair, btnAnterior and btnProximo have no Acao because they call close or a dataset method;
// the click handler knows them by Nome, so a renamed button needs its test there renamed too.
const TBotaoTransportadora BotoesTransportadora[] = {
    {"btnIncluir", "&Incluir", &TFRMTRANSPORTADORAS::btnIncluirClick},
    {"btnAtualizar", "A&tualizar", &TFRMTRANSPORTADORAS::btnAtualizarClick},
    {"btnAnterior", "&Anterior", nullptr},
    {"btnProximo", "&Proximo", nullptr},
    {"btnGravar", "&Gravar", &TFRMTRANSPORTADORAS::btnGravarClick},
    {"btnExcluir", "&Excluir", &TFRMTRANSPORTADORAS::btnExcluirClick},
    {"btnLocalizar", "&Localizar ", &TFRMTRANSPORTADORAS::btnLocalizarClick},
    {"btnSair", "&Sair", nullptr},
    {"btnCep", "Endereço por Cep", &TFRMTRANSPORTADORAS::btnCepClick},
    {"btnIbge", "CONSULTAR IBGE", nullptr},
    {"btnSintegra", "Buscar dados Sintegra", &TFRMTRANSPORTADORAS::btnSintegraClick},
    {"btnReceita", "Buscar Transportadora Receita", &TFRMTRANSPORTADORAS::btnReceitaClick},
};
constexpr int BotoesDoRegistro = 8;  // the first line; the lookups on the next

// Despite its name it serves any dataset: btnCalculaClick opens the freight rows and the totals
// with it. One already open is left as it is, cursor and edits included.
void AbrirTransportadoras(TDataSet& Ds) {
    if (!Ds.Active()) Ds.Open();
}

// "&Gravar": the registration date stays as stored; only a carrier without one takes today's. What the boxes hold is
// handed over first: a plate or vehicle state that does not fit stops the save at its box, and so does a vehicle state
// no document takes stored before the box refused it.
void GravarTransportadora(Tfrmmodule& Modulo) {
    TDataSet& T = Modulo.DataSet("qtransp");
    // The row has to be in editing before the date below can be written, even when nothing was
    // typed.
    if (!T.Editando()) T.Edit();
    // Must precede the check below: RecusaUfVeiculo looks at the dataset, which lacks what the
    // boxes still hold until this call.
    T.EntregarPendentes();
    // A non-empty result is the text of the refusal. Throwing here leaves the row in editing with
    // nothing saved.
    if (const std::string recusa = RecusaUfVeiculo(T); !recusa.empty()) throw EROZuException(recusa);
    if (T.FieldByName("Data de Cadastro").IsNull()) T.FieldByName("Data de Cadastro").SetAsDateTime(Date());
    GravarComCodigoNovo(T, "CodEmp");
    // Does something only when the save left the dataset closed.
    AbrirTransportadoras(T);
}

}  // namespace

TFRMTRANSPORTADORAS::TFRMTRANSPORTADORAS(const TSessaoFiscal& Sessao, QWidget* Dono) : QDialog(Dono), sessao_(Sessao) {
    setObjectName("TFRMTRANSPORTADORAS");
    setWindowTitle("TRANSPORTADORAS");
    // Each closed window is destroyed, so nothing that outlives it may keep a pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    ConfigurarCepCadastro(ROZuCEP1, sessao_.ArquivoConfiguracao);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // This page must stay at index 0, which btnIncluirClick selects to bring the carrier's boxes
    // into view.
    PageControl1->addTab(CriarPrincipal(), "&Principal");
    PageControl1->addTab(CriarOutros(), "Outros");
    (new QVBoxLayout(this))->addWidget(PageControl1);
    Tentar([this] { AbrirTransportadoras(Transportadoras()); });
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(880, 560);
    // Under the main window: a window hidden by its owner is closed without a question, its typing kept.
    RegistrarEdicoes(sessao_.Janela, windowTitle().toStdString(), DataSetsEditados(), [&Modulo = sessao_.Modulo] {
        GravarTransportadora(Modulo);
        Modulo.DataSet("TBLITENSTRANSP").CheckBrowseMode();
    });
}

QWidget* TFRMTRANSPORTADORAS::CriarPrincipal() {
    auto* pagina = new QWidget(this);
    auto* grade = new QGridLayout(pagina);
    TDataSource& fonte = sessao_.Modulo.DataSource("dtstransp");
    int i = 0;
    // Lays out two controls per row, each taking a label column and a control column: control 5
    // goes to row 2, with its label in column 2 and itself in column 3.
    const auto colocar = [&](const char* Rotulo, QWidget* Controle) {
        grade->addWidget(controles::Rotulo("", Rotulo, pagina), i / 2, (i % 2) * 2);
        grade->addWidget(Controle, i / 2, (i % 2) * 2 + 1);
        ++i;
    };
    for (const auto& [campo, rotulo] : EditsTransportadora) {
        auto* edit = controles::Edit(("edt" + std::string(campo)).c_str(), "", pagina);
        // The rule is chosen by caption, as the fields' names do not tell that they hold the plate
        // and the vehicle's state. A caption changed in EditsTransportadora but not in CaixaPlaca
        // or CaixaUfVeiculo links the box without its rule. The string_view makes this compare
        // characters, not pointers.
        if (std::string_view(rotulo) == CaixaPlaca)
            LigarEdit(edit, fonte, campo, RegraPlaca("\"" + std::string(CaixaPlaca) + "\""));
        else if (std::string_view(rotulo) == CaixaUfVeiculo)
            LigarEdit(edit, fonte, campo, RegraUfVeiculo());
        else
            LigarEdit(edit, fonte, campo);
        colocar(rotulo, edit);
    }
    for (const TListaVeiculo& l : ListasVeiculo) {
        auto* lista = controles::Lista(("cb" + std::string(l.Campo)).c_str(), pagina);
        lista->setEditable(true);
        for (const char* item : l.Itens) lista->addItem(item);
        LigarCombo(lista, fonte, l.Campo);
        colocar(l.Rotulo, lista);
    }

    QHBoxLayout* linhas[] = {new QHBoxLayout, new QHBoxLayout};
    int b = 0;
    for (const TBotaoTransportadora& d : BotoesTransportadora) {
        auto* botao = controles::Botao(d.Nome, d.Texto, pagina);
        const std::string nome = d.Nome;
        connect(botao, &QPushButton::clicked, this, [this, d, nome] {
            // Returning here means the name tests below are reached only by buttons without an
            // Acao.
            if (d.Acao) return (this->*d.Acao)();
            if (nome == "btnSair") return static_cast<void>(close());
            if (nome == "btnAnterior") Transportadoras().Prior();
            if (nome == "btnProximo") Transportadoras().Next();
        });
        // Counts in table order: buttons 0 to 7, up to btnSair, go to the first line and the rest
        // to the second. A button added to the first group needs BotoesDoRegistro raised as well.
        linhas[b++ < BotoesDoRegistro ? 0 : 1]->addWidget(botao);
    }
    linhas[1]->addStretch(1);
    auto* botoes = new QVBoxLayout;
    for (QHBoxLayout* l : linhas) botoes->addLayout(l);
    // First free row, rounded up: the 22 edits and 2 lists make i 24 and fill rows 0 to 11, so the
    // buttons take row 12. With 25 controls it would be 13.
    const int linha = (i + 1) / 2;
    grade->addLayout(botoes, linha, 0, 1, 4);
    // The empty row below the buttons takes the spare height, so the boxes stay together at the
    // top.
    grade->setRowStretch(linha + 1, 1);
    return pagina;
}

QWidget* TFRMTRANSPORTADORAS::CriarOutros() {
    auto* pagina = new QWidget(this);
    auto* corpo = new QVBoxLayout(pagina);
    auto* itens = new QTableView(pagina);
    itens->setObjectName("TBLITENSTRANSP");
    std::vector<TColunaGrade> colunas;
    for (const char* c : {"CLIFORN", "FRETEPORCONTA", "QUANTIDADE", "ESPECIE", "MARCA", "NUMERO", "PESOBRUTO",
                          "PESOLIQUIDO", "DATAEMISSAO", "DATAENTREGA", "VALORFRETE"})
        colunas.push_back({c, ""});
    LigarGrade(itens, std::move(colunas), sessao_.Modulo.DataSource("DTSITENSTRANSP"));
    corpo->addWidget(itens, 1);
    auto* rodape = new QHBoxLayout;
    auto* calcula = controles::Botao("btnCalcula", "CALCULA", pagina);
    connect(calcula, &QPushButton::clicked, this, [this] { btnCalculaClick(); });
    rodape->addWidget(calcula);
    rodape->addStretch(1);
    rodape->addWidget(controles::Rotulo("", "TOTAL ACUMULADO", pagina));
    auto* total = controles::Edit("edtTotal", "", pagina);
    total->setAlignment(Qt::AlignRight);
    // Only displays the total; the sum is made by btnCalculaClick.
    LigarSomenteLeitura(total, sessao_.Modulo.DataSource("dtssaldo"), "VALOR", MascaraMoeda);
    rodape->addWidget(total);
    corpo->addLayout(rodape);
    return pagina;
}

TDataSet& TFRMTRANSPORTADORAS::Transportadoras() const { return sessao_.Modulo.DataSet("qtransp"); }

// A further dataset edited in this window has to be added here, or closing and refreshing will
// pass over its pending edits.
std::vector<TDataSet*> TFRMTRANSPORTADORAS::DataSetsEditados() const {
    return {&Transportadoras(), &sessao_.Modulo.DataSet("TBLITENSTRANSP")};
}

// What other stations stored since the rows were read is shown; what is typed here stays as typed.
void TFRMTRANSPORTADORAS::showEvent(QShowEvent* Evento) {
    for (const char* nome : {"tblsaldo", "TBLITENSTRANSP", "qtransp"})
        Tentar([&] { sessao_.Modulo.DataSet(nome).AbrirOuReler(); });
    QDialog::showEvent(Evento);
}

// Hidden by the program (not minimized): the window closes, and with it goes.
void TFRMTRANSPORTADORAS::hideEvent(QHideEvent* Evento) {
    QDialog::hideEvent(Evento);
    // The dialog is already invisible at this point, so QDialog's close handling does not go
    // through reject and done, and the question about pending edits is not asked.
    if (!Evento->spontaneous()) close();
}

void TFRMTRANSPORTADORAS::done(int Resultado) {
    // Accepting, rejecting and closing a visible dialog all end in done. Returning without calling
    // the base class keeps the window open with its edits.
    if (!ResolverEdicoesPendentes(TMomentoPendencias::FechamentoDe(windowTitle().toStdString()), DataSetsEditados()))
        return;
    QDialog::done(Resultado);
}

void TFRMTRANSPORTADORAS::btnIncluirClick() {
    PageControl1->setCurrentIndex(0);
    TDataSet& t = Transportadoras();
    AbrirTransportadoras(t);
    t.Last();
    // The code is obtained before Append makes the new row current, then written into that row.
    const int64_t codigo = NumerarNovasLinhas(t, "CodEmp");
    t.Append();
    t.FieldByName("CodEmp").SetAsInteger(codigo);
    t.FieldByName("Data de Cadastro").SetAsDateTime(Date());
}

void TFRMTRANSPORTADORAS::btnGravarClick() { GravarTransportadora(sessao_.Modulo); }

void TFRMTRANSPORTADORAS::btnAtualizarClick() { AtualizarDataSets(windowTitle().toStdString(), DataSetsEditados()); }

// The carrier shown is deleted in a transaction of its own (ExcluirRegistro), what other carriers hold typed stored
// first: after a failure the window stays on it, and no delete stays pending for a later apply to write.
void TFRMTRANSPORTADORAS::btnExcluirClick() {
    TDataSet& t = Transportadoras();
    AbrirTransportadoras(t);
    // Composed before Cancel below, while the row still shows what the user sees. It stays empty
    // when there is no row, and then no question is asked.
    const std::string transportadora =
        t.IsEmpty() ? "" : t.FieldByName("Nome").AsString() + " (CNPJ " + t.FieldByName("CNPJ").AsString() + ")";
    if (!t.IsEmpty() && Prompter().Confirmar("Confirma a Exclusao da transportadora " + transportadora)) {
        // Has to be read before Cancel, which ends the insert state it tests.
        const bool gravada = t.State() != TDataSetState::dsInsert;
        t.Cancel();  // the typing of the carrier deleted; a carrier being included is merely dropped
        t.ApplyUpdates();
        // For a carrier still being included, Cancel has already removed the row and another
        // carrier may be current; deleting now would hit that one.
        if (gravada)
            ExcluirRegistro(t, t.NomeDoAtual(), {}, [&] {
                // Delete and ApplyUpdates run together inside the callback, so that the write to
                // the server falls within the transaction of ExcluirRegistro.
                t.Delete();
                t.ApplyUpdates();
            });
    }
    t.ApplyUpdates();
}

void TFRMTRANSPORTADORAS::btnLocalizarClick() { MostrarVizinha(sessao_, this, "Tfrmregistrotransp", "Registros", ""); }

void TFRMTRANSPORTADORAS::btnCepClick() {
    // When the lookup returns false, the carrier is not touched and not even put in editing.
    if (BuscarEnderecoPorCep(this, ROZuCEP1, sessao_.CTe.Configuracoes().WebServices().ArquivosCA()))
        MostrarEnderecos();
}

// Each address found in turn: the last one wins. A service without the IBGE code leaves CodEmp null.
void TFRMTRANSPORTADORAS::MostrarEnderecos() {
    TDataSet& t = Transportadoras();
    // Comes before the loop because the writes below need a row in editing; the row is not posted
    // here, so the user can still correct it.
    EditarOuIniciar(t);
    const TROZuCEPEnderecos& enderecos = ROZuCEP1.Enderecos();
    for (int i = 0; i < enderecos.Count(); ++i) {
        const TROZuCEPEndereco& e = enderecos.Objects(i);
        // Type and street are joined with a space: "Rua" and "das Flores" give "Rua das Flores".
        // Num is not among the fields, so the number already typed stays.
        const std::pair<const char*, std::string> valores[] = {
            {"Cep", e.CEP},       {"Endereco", e.Tipo_Logradouro + " " + e.Logradouro},
            {"Bairro", e.Bairro}, {"Cidade", e.Municipio},
            {"Estado", e.UF},
        };
        for (const auto& [campo, valor] : valores) TextoCabivel(t, campo, valor);
        TField codigo = t.FieldByName("CodEmp");
        e.IBGE_Municipio.empty() ? codigo.Clear() : codigo.SetAsString(e.IBGE_Municipio);
    }
}

void TFRMTRANSPORTADORAS::btnSintegraClick() {
    MostrarVizinha(sessao_, this, "TFRMCONSSINt", "SINTEGRA", std::string(ModoTransportadoras));
}

void TFRMTRANSPORTADORAS::btnReceitaClick() {
    MostrarVizinha(sessao_, this, "Tfrmconsclireceita", "Consulta de CNPJ na Receita",
                   std::string(ModoTransportadoras));
}

// The freight of every row of the current carrier, into the totals row (left in editing, not posted).
void TFRMTRANSPORTADORAS::btnCalculaClick() {
    TDataSet& itens = sessao_.Modulo.DataSet("TBLITENSTRANSP");
    AbrirTransportadoras(itens);
    double total = 0;
    // First is needed because the grid may have left the cursor on any row. Freights of 100.50 and
    // 20.00 give 120.50, and the cursor ends past the last row.
    for (itens.First(); !itens.Eof(); itens.Next()) total += itens.FieldByName("VALORFRETE").AsFloat();
    TDataSet& saldo = sessao_.Modulo.DataSet("tblsaldo");
    AbrirTransportadoras(saldo);
    EditarOuIniciar(saldo);
    // A carrier without rows writes 0, replacing the sum of an earlier calculation.
    ValorMonetario(saldo, "VALOR", total);
}
