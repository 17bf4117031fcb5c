#include <functional>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/base/ArquivosEstacao.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/base/TextoQt.h"
#include "app/base/TrocaDeEmpresa.h"
#include "app/cte/nota.h"
#include "app/dados/ConfiguracaoBanco.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "platform/rtl/Excecoes.h"

// The company choice of the PRINCIPAL tab and the company switch ("Alterar").

namespace {

// A list that runs AoAbrir just before it opens.
class TListaAoAbrir : public QComboBox {
public:
    TListaAoAbrir(QWidget* Pai, std::function<void()> AoAbrir) : QComboBox(Pai), aoAbrir_(std::move(AoAbrir)) {}
    void showPopup() override {
        aoAbrir_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> aoAbrir_;
};

}  // namespace

QWidget* Tfrmnota::MontarEmpresa(QWidget* Pai) {
    using namespace controles;
    auto* grupo = new QGroupBox("Empresa", Pai);
    auto* grade = new QGridLayout(grupo);
    cbEmpresas = new TListaAoAbrir(grupo, [this] { AtualizarListaEmpresas(); });
    cbEmpresas->setObjectName("cbEmpresas");
    cbEmpresas->setMinimumWidth(260);
    edtEmpresa = Edit("edtEmpresa", "", grupo);
    edtEmpresa->setReadOnly(true);
    btnAlterarEmpresa = Botao("btnAlterarEmpresa", "Alterar", grupo);
    edtPastaEmpresa = Edit("edtPastaEmpresa", "", grupo);
    edtPastaEmpresa->setReadOnly(true);
    grade->addWidget(new QLabel("Empresa:", grupo), 0, 0);
    grade->addWidget(cbEmpresas, 0, 1);
    grade->addWidget(edtEmpresa, 0, 2);
    grade->addWidget(btnAlterarEmpresa, 0, 3);
    grade->addWidget(new QLabel("Pasta:", grupo), 1, 0);
    grade->addWidget(edtPastaEmpresa, 1, 1, 1, 3);
    grade->setColumnStretch(2, 1);
    // A pick only names the company: the connected company (tblempresa) changes at "Alterar", after the question
    // about values typed and not stored, so that a pick neither stores nor drops that typing.
    connect(cbEmpresas, &QComboBox::activated, this,
            [this](int Indice) { edtEmpresa->setText(cbEmpresas->itemText(Indice)); });
    connect(btnAlterarEmpresa, &QPushButton::clicked, this, [this] { AlterarEmpresa(); });
    return grupo;
}

// The legal names come from the companies table, each with its database, read apart from tblempresa, which holds
// the connected company alone.
void Tfrmnota::PreencherListaEmpresas() {
    cbEmpresas->clear();
    edtEmpresa->setText(Q(CampoEmpresa("Nome")));
    try {
        for (const auto& linha : modulo_.zconection_talviemp.Consultar(
                 "SELECT `Nome`, COALESCE(NULLIF(`Banco`, ''), `Nome`) FROM `empresa`"))
            cbEmpresas->addItem(linha[0].toString(), linha[1]);
    } catch (const std::exception&) {
        return;
    }
    cbEmpresas->setCurrentIndex(cbEmpresas->findData(Q(BancoEmpresa())));
}

void Tfrmnota::AtualizarListaEmpresas() {
    const QVariant escolhida = cbEmpresas->currentData();
    PreencherListaEmpresas();
    const int indice = cbEmpresas->findData(escolhida);
    if (indice < 0) return;
    cbEmpresas->setCurrentIndex(indice);
    edtEmpresa->setText(cbEmpresas->itemText(indice));
}

// The new company's database is opened before the workstation's configuration names it; when it cannot be
// opened, the server's message is shown and the window goes back to the company it was on.
void Tfrmnota::AlterarEmpresa() {
    if (!ResolverEdicoesPendentes(TMomentoPendencias::TrocaDeEmpresa)) return;
    try {
        if (cbEmpresas->currentIndex() < 0)
            throw EROZuException("Nenhuma empresa escolhida: a lista de empresas não está aberta.");
        TConexaoBanco& conexao = modulo_.zconection_talvi;
        const TParametrosConexao anterior = conexao.Parametros();
        const bool estavaConectada = conexao.Conectado();
        const std::vector<std::string> abertos = modulo_.DataSetsDaTroca();
        AvisarInicioDaTroca();
        tblnotacont.Close();
        tblnotacont1.Close();
        modulo_.FecharConexao(TBancoEsquema::Empresa);

        LerValoresConexao();
        const std::string empresa = cbEmpresas->currentData().toString().toStdString();
        if (!GarantirUsuario()) return;
        lblUsuario->setText(Q("USUARIO => " + usuario));
        ConectarEmpresa(modulo_, empresa);
        try {
            conexao.DefinirParametros(ConfiguracaoConexoes(empresa).Empresa);
            conexao.Conectar();
        } catch (const std::exception& e) {
            lblStatus->setText("Desconectado");
            Prompter().Erro(e.what());
            if (estavaConectada) ReconectarEmpresa(anterior, abertos);
            return;
        }
        TIniEstacao(TArquivoEstacao::ConfigCte).Gravar(chave::zdatabase, empresa);
        database = empresa;
        MostrarConexao(database);
        lblStatus->setText("Conectado");
        AbrirDataSetsTroca(abertos);
        PreencherListaEmpresas();
        // The new company's files go to its own folders from the first one on, as after a start on it.
        DefinirPastasEmpresa();

        try {
            if (!RegimeEPadroes()) return;
        } catch (const std::exception&) {
            Prompter().Mensagem("erro carregando com figuracoes nota.ini");
        }
        certificadoOferecido_ = false;  // the new company's certificate may be offered once
        OferecerCertificado();
        edtNumSerie->setText(Q(CampoEmpresa("numeroserie")));
        Prompter().Mensagem("Empresa Atual " + CampoEmpresa("Nome"));
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
    }
}

// A failure of the first pass opens the whole list once more; that pass stops silently at its first failure. Then
// the windows shown are told, to show the rows of the company now open.
void Tfrmnota::AbrirDataSetsTroca(const std::vector<std::string>& Nomes) {
    const auto abrirTodos = [&] {
        for (const std::string& nome : Nomes) modulo_.DataSet(nome).Open();
    };
    try {
        abrirTodos();
    } catch (const std::exception&) {
        try {
            abrirTodos();
        } catch (const std::exception&) {
        }
    }
    AvisarFimDaTroca();
}

// Back on the company the window was on: its database, its row, its datasets. A failure reaches the caller.
void Tfrmnota::ReconectarEmpresa(const TParametrosConexao& Anterior, const std::vector<std::string>& Abertos) {
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    conexao.DefinirParametros(Anterior);
    conexao.Conectar();
    lblStatus->setText("Conectado");
    ConectarEmpresa(modulo_, database);
    MostrarConexao(database);
    AbrirDataSetsTroca(Abertos);
    PreencherListaEmpresas();
}
