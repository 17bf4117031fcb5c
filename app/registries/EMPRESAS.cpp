#include "app/registries/EMPRESAS.h"

#include <algorithm>
#include <string_view>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/base/CamposDataSet.h"
#include "app/base/ControlesDados.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FabricaControles.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SelecionarCertificado.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "app/registries/CONSSIN_gravacao.h"
#include "app/registries/EMPRESAS_banco.h"
#include "app/registries/VizinhasCadastro.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"

namespace {

// The company's edits, in the order Enter and Tab go through them; Codigo, the key, has a hidden one.
const std::pair<const char*, const char*> EditsEmpresa[] = {
    {"CNPJ", "CNPJ/CPF"},
    {"InscEstadual", "Inscrição Estadual"},
    {"Nome", "Razão Social"},
    {"Fantasia", "Fantasia"},
    {"Endereco", "Endereço"},
    {"Num", "Número"},
    {"Complemento", "Complemento"},
    {"Bairro", "Bairro"},
    {"Cidade", "Cidade"},
    {"Estado", "UF"},
    {"Cep", "Cep"},
    {"Codcidade", "Cod Municipio"},
    {"Codest", "Cod Estado"},
    {"Telefone", "Telefone"},
    {"Fax", "Fax"},
    {"Data de Cadastro", "Data de Cadastro"},
    {"@email", "E-mail"},
    {"email1", "E-mail 1"},
    {"email2", "E-mail 2"},
    {"email3", "E-mail 3"},
    {"CodEmp", "Número da Empresa"},
    {"Usuario", "Usuário"},
    {"Contabilidade", "Cnpj da Contabilidade"},
    {"AIDF", "RNTC/ANTT"},
    {"Cpf", "Cpf"},
    {"Filial", "Filial"},
    {"Obs", "Obs"},
    {"xseg", "Seguradora"},
    {"cnpjseg", "CNPJ da Seguradora"},
    {"apol", "Apólice"},
    {"SSLLib", "SSLLib"},
    {"CryptLib", "CryptLib"},
    {"HttpLib", "HttpLib"},
    {"XmlSignLib", "XmlSignLib"},
    {"ssltype", "SSLType"},
};

// The registry numbers among them: stored as digits, shown with their mask.
constexpr std::pair<const char*, TNumeroCadastro> Numeros[] = {
    {"CNPJ", TNumeroCadastro::CnpjCpf},    {"InscEstadual", TNumeroCadastro::InscricaoEstadual},
    {"Cep", TNumeroCadastro::Cep},         {"Telefone", TNumeroCadastro::Telefone},
    {"Fax", TNumeroCadastro::Telefone},    {"Cpf", TNumeroCadastro::CnpjCpf},
    {"cnpjseg", TNumeroCadastro::CnpjCpf},
};

struct TListaEmpresa {
    const char* Nome;
    const char* Campo;
    const char* Rotulo;
    std::vector<const char*> Itens;
};
const TListaEmpresa ListasEmpresa[] = {
    {"cbRegime", "TipoCadastro", "Regime", {"SN", "DC"}},
    {"cbModalidade", "Cnae", "MODALIDADE", {"NORMAL", "RET", "CTE"}},
    {"cbPermitir", "Permitir", "Permitir Envio de XMLs", {"Permitir", "Negar"}},
};

// What the companies table demands before a post, when the window left it empty: the same as a company started
// from a registry page gets.
const std::pair<const char*, const char*> Obrigatorios[] = {{"Permitir", "Negar"}, {"Contabilidade", "0"}};

struct TBotaoEmpresa {
    const char* Nome;
    const char* Texto;
    void (TFRMEMPRESAS::*Acao)();
};
const TBotaoEmpresa BotoesEmpresa[] = {
    {"btnIncluir", "&Incluir", &TFRMEMPRESAS::btnIncluirClick},
    {"btnAlterar", "&Alterar", nullptr},
    {"btnAtualizar", "A&tualizar", &TFRMEMPRESAS::btnAtualizarClick},
    {"btnAnterior", "&Anterior", nullptr},
    {"btnProximo", "&Proximo", nullptr},
    {"btnGravar", "&Gravar", &TFRMEMPRESAS::btnGravarClick},
    {"btnExcluir", "&Excluir", &TFRMEMPRESAS::btnExcluirClick},
    {"btnLocalizar", "&Localizar ", nullptr},
    {"btnSair", "&Sair", nullptr},
};

constexpr int ColunasDeEdits = 3;

constexpr const char* FonteEmpresas = "DTSCADASTROEMPRESAS";

// By the connected row's key: a company saved before it had a database is connected by its name.
void IrParaEmpresaConectada(Tfrmmodule& Modulo, TDataSet& Empresas) {
    TDataSet& conectada = Modulo.DataSet("tblempresa");
    if (conectada.Active() && !conectada.IsEmpty())
        Empresas.Locate("Codigo", {conectada.FieldByName("Codigo").Value()});
}

// The window's own cursor over the companies, which stands on the connected company when it is first opened.
TDataSet& AbrirEmpresas(Tfrmmodule& Modulo) {
    TDataSet& empresas = Modulo.DataSet(DataSetCadastroEmpresas);
    if (empresas.Active()) return empresas;
    empresas.Open();
    IrParaEmpresaConectada(Modulo, empresas);
    return empresas;
}

// A company saved for the first time takes its legal name as the name of its database and folders, which never
// change after; a name that cannot be one, or that another company's database has, is refused with the reason.
bool FixarBanco(TDataSet& Empresa) {
    const std::string nome = Empresa.FieldByName("Nome").AsString();
    if (nome.empty() || !Empresa.FieldByName(ColunaBancoEmpresa).AsString().empty()) return true;
    try {
        ValidarNomeEmpresa(nome);  // never one of the installation's folders nor of the server's databases
        FixarBancoEmpresa(Empresa);
        return true;
    } catch (const EROZuException& Falha) {
        Prompter().Mensagem(Falha.what());
        return false;
    }
}

// "&Gravar", which needs nothing of the window: the values typed wait in its cursor after it is gone. What the
// other windows read of the connected company is read again once the row is stored.
void GravarEmpresa(Tfrmmodule& Modulo) {
    TDataSet& empresa = AbrirEmpresas(Modulo);
    if (!empresa.Editando()) empresa.Edit();
    if (empresa.FieldByName("Cnae").AsString().empty())
        return Prompter().Mensagem("DEFINA A MODALIDADE DA EMPRESA CASO SEJA DEBITO/CREDITO SE ENQUADRA NA RET");
    if (empresa.FieldByName("TipoCadastro").AsString().empty())
        return Prompter().Mensagem("DEFINA o regime da empresa SN DC");
    if (!FixarBanco(empresa)) return;
    for (const auto& [campo, valor] : Obrigatorios)
        if (empresa.FieldByName(campo).AsString().empty()) empresa.FieldByName(campo).SetAsString(valor);
    GravarCadastroEmpresa(empresa);
    RelerEmpresaConectada(Modulo);
}

}  // namespace

TFRMEMPRESAS::TFRMEMPRESAS(const TSessaoFiscal& Sessao, QWidget* Dono) : QDialog(Dono), sessao_(Sessao) {
    setObjectName("TFRMEMPRESAS");
    setWindowTitle(TituloJanelaEmpresas);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(CriarDados());
    corpo->addWidget(CriarCertificado());
    corpo->addStretch(1);
    auto* botoes = new QHBoxLayout;
    for (const TBotaoEmpresa& d : BotoesEmpresa) {
        auto* botao = controles::Botao(d.Nome, d.Texto, this);
        const std::string nome = d.Nome;
        connect(botao, &QPushButton::clicked, this, [this, d, nome] {
            if (d.Acao) return (this->*d.Acao)();
            if (nome == "btnSair") return static_cast<void>(close());
            if (nome == "btnAlterar") Empresas().Edit();
            if (nome == "btnAnterior") Empresas().Prior();
            if (nome == "btnProximo") Empresas().Next();
        });
        botoes->addWidget(botao);
    }
    corpo->addLayout(botoes);
    (new TNavegacaoEnter(this))->Instalar(this);
    RegistrarEdicoes(sessao_.Janela, TituloEdicaoEmpresas, {&Empresas()},
                     [&Modulo = sessao_.Modulo] { GravarEmpresa(Modulo); });
}

QWidget* TFRMEMPRESAS::CriarDados() {
    auto* dados = new QWidget(this);
    auto* grade = new QGridLayout(dados);
    grade->setContentsMargins(0, 0, 0, 0);
    TDataSource& fonte = sessao_.Modulo.DataSource(FonteEmpresas);
    int i = 0;
    const auto colocar = [&](const char* Rotulo, QWidget* Controle) {
        grade->addWidget(controles::Rotulo("", Rotulo, dados), i / ColunasDeEdits, (i % ColunasDeEdits) * 2);
        grade->addWidget(Controle, i / ColunasDeEdits, (i % ColunasDeEdits) * 2 + 1);
        ++i;
    };
    for (const auto& [campo, rotulo] : EditsEmpresa) {
        auto* edit = controles::Edit(("edt" + std::string(campo)).c_str(), "", dados);
        // Wide enough for a formatted CNPJ and a legal name without cutting them.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(24, QChar('A'))));
        const auto numero = std::find_if(std::begin(Numeros), std::end(Numeros),
                                         [&](const auto& n) { return std::string_view(n.first) == campo; });
        if (numero != std::end(Numeros))
            LigarNumeroCadastro(edit, fonte, campo, numero->second);
        else
            LigarEdit(edit, fonte, campo);
        colocar(rotulo, edit);
    }
    for (const TListaEmpresa& l : ListasEmpresa) {
        auto* lista = controles::Lista(l.Nome, dados);
        for (const char* item : l.Itens) lista->addItem(item);
        LigarCombo(lista, fonte, l.Campo);
        colocar(l.Rotulo, lista);
    }
    auto* banco = controles::Edit("edtBanco", "", dados);
    LigarSomenteLeitura(banco, fonte, ColunaBancoEmpresa);
    colocar("Banco de Dados", banco);
    auto* codigo = controles::Edit("edtCodigo", "", dados);
    LigarEdit(codigo, fonte, "Codigo");
    codigo->hide();
    return dados;
}

QWidget* TFRMEMPRESAS::CriarCertificado() {
    auto* painel = new QWidget(this);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(controles::Rotulo("", "Num_Serie Certificado", painel));
    auto* serie = controles::Edit("edtnumeroserie", "", painel);
    LigarEdit(serie, sessao_.Modulo.DataSource(FonteEmpresas), "numeroserie");
    linha->addWidget(serie, 1);
    auto* escolher = controles::BotaoLateral("sbtnGetCert", "...", "Escolher o certificado", painel);
    connect(escolher, &QToolButton::clicked, this, [this] { sbtnGetCertClick(); });
    linha->addWidget(escolher);
    auto* listar = controles::BotaoLateral("sbtnNumSerie", "Lista", "Listar os certificados instalados", painel);
    connect(listar, &QToolButton::clicked, this, [this] { sbtnNumSerieClick(); });
    linha->addWidget(listar);
    linha->addSpacing(24);
    linha->addWidget(controles::Rotulo("", "VERSAO DO SERVIDOR", painel));
    cbVersao = controles::Lista("cbVersao", painel);
    cbVersao->addItems({"Antiga", "Nova"});
    linha->addWidget(cbVersao);
    auto* criar = controles::Botao("btnCriarBanco", "Criar Banco de dados", painel);
    connect(criar, &QPushButton::clicked, this, [this] { btnCriarBancoClick(); });
    linha->addWidget(criar);
    return painel;
}

TDataSet& TFRMEMPRESAS::Empresas() const { return sessao_.Modulo.DataSet(DataSetCadastroEmpresas); }

void TFRMEMPRESAS::DefinirTipoCadastro(const std::string& Tipo) {
    cbVersao->setCurrentText(QString::fromStdString(Tipo));
}

// Each opening shows the connected company, not the one a former opening left the cursor on; a restore from the
// task bar (spontaneous) and a row still being typed stay where they are.
void TFRMEMPRESAS::showEvent(QShowEvent* Evento) {
    Tentar([this, espontaneo = Evento->spontaneous()] {
        if (espontaneo) return static_cast<void>(AbrirEmpresas(sessao_.Modulo));
        // What other stations stored since the rows were read is shown; what is typed here stays as typed.
        if (Empresas().AbrirOuReler()) IrParaEmpresaConectada(sessao_.Modulo, Empresas());
    });
    QDialog::showEvent(Evento);
}

// Hidden by the program (not minimized): the window closes, and with it goes.
void TFRMEMPRESAS::hideEvent(QHideEvent* Evento) {
    QDialog::hideEvent(Evento);
    if (!Evento->spontaneous()) close();
}

// The registry window starts the company row; its data folder is made meanwhile, from the template when there is one.
void TFRMEMPRESAS::btnIncluirClick() {
    TDataSet& e = Empresas();
    e.Close();
    e.Open();
    MostrarVizinha(sessao_, this, "TFRMCONSSINt", "SINTEGRA", std::string(ModoMatriz));
    try {
        CriarPastaDados(PastaInstalacao());
    } catch (const std::exception& Falha) {
        Prompter().Erro(Falha.what());
    }
    if (e.IsEmpty() && !e.Editando()) return;
    if (!e.Editando()) e.Edit();
    e.FieldByName("FILIAL1").SetAsInteger(0);
}

void TFRMEMPRESAS::btnGravarClick() { GravarEmpresa(sessao_.Modulo); }

void TFRMEMPRESAS::btnExcluirClick() {
    TDataSet& e = Empresas();
    if (e.IsEmpty()) return;
    const std::string empresa = e.FieldByName("Nome").AsString() + " (CNPJ " + e.FieldByName("CNPJ").AsString() + ")";
    // The records of this station are stored under the company it is connected to: it cannot go from under them.
    const auto recusarEmUso = [&] {
        if (BancoDaEmpresa(e) == sessao_.Modulo.zconection_talvi.Parametros().Banco)
            throw EROZuException("A empresa " + empresa +
                                 " é a empresa em uso nesta estação: troque de empresa antes de excluí-la.");
    };
    recusarEmUso();
    if (!Prompter().Confirmar("Confirma a Exclusao da empresa " + empresa +
                              "? Sai apenas do cadastro de empresas: o banco de dados da empresa, seus documentos e "
                              "arquivos continuam guardados."))
        return;
    SemEsperarOutraEstacao(e.Conexao(), "A empresa " + empresa + " não foi excluída", [&] {
        ExcluirRegistro(e, e.NomeDoAtual(), {}, [&] {
            recusarEmUso();
            e.Delete();
        });
    });
    RelerEmpresaConectada(sessao_.Modulo);
}

void TFRMEMPRESAS::btnAtualizarClick() { AtualizarDataSets(TituloEdicaoEmpresas, {&Empresas()}); }

TDFeSSL& TFRMEMPRESAS::Certificados() const {
    if (!sessao_.NFe) throw EROZuException("Certificados indisponíveis: não há componente NF-e.");
    return sessao_.NFe->SSL();
}

QLineEdit* TFRMEMPRESAS::NumSerie() const { return sessao_.Janela.findChild<QLineEdit*>("edtNumSerie"); }

void TFRMEMPRESAS::GravarNumeroSerie() {
    TDataSet& e = AbrirEmpresas(sessao_.Modulo);
    if (!e.Editando()) e.Edit();
    const QLineEdit* serie = NumSerie();
    TextoCabivel(e, "numeroserie", serie ? serie->text().toStdString() : std::string());
}

void TFRMEMPRESAS::sbtnGetCertClick() {
    const std::string serie = Certificados().SelecionarCertificado();
    if (QLineEdit* edit = NumSerie()) edit->setText(QString::fromStdString(serie));
    GravarNumeroSerie();
}

// The main window's certificate list (one of this window's own when it has none); OK takes the current row's
// serial number, and either way the row takes the main window's serial.
void TFRMEMPRESAS::sbtnNumSerieClick() {
    TDFeSSL& ssl = Certificados();
    ssl.LerCertificadosStore();
    QWidget* iniciada = sessao_.JanelaIniciada ? sessao_.JanelaIniciada("TfrmSelecionarCertificado") : nullptr;
    auto* lista = dynamic_cast<TfrmSelecionarCertificado*>(iniciada);
    if (!lista) lista = new TfrmSelecionarCertificado(this);
    lista->Listar(ssl.ListaCertificados());
    if (lista->exec() == QDialog::Accepted)
        if (QLineEdit* edit = NumSerie()) edit->setText(QString::fromStdString(lista->NumeroSerieAtual()));
    GravarNumeroSerie();
}

// "Antiga" and "Nova" alike make the company's database (its name fixed now when the company is being made): the
// server names its folders itself.
void TFRMEMPRESAS::btnCriarBancoClick() {
    const QString versao = cbVersao->currentText();
    if (versao != "Antiga" && versao != "Nova") return;
    TDataSet& e = AbrirEmpresas(sessao_.Modulo);
    if (e.Editando() && !FixarBanco(e)) return;
    const std::string nome = BancoDaEmpresa(e);
    try {
        if (CriarBancoEmpresa(sessao_.Modulo.zconection_talviemp, nome, sessao_.Modulo.bancoControle) ==
            TCriacaoBanco::Existente)
            return Prompter().Mensagem("O banco de dados \"" + nome + "\" já existe; nada foi alterado.");
        Prompter().Mensagem("Banco de dados criado com sucesso.");
    } catch (const ENomeBancoInvalido& Falha) {
        Prompter().Mensagem(Falha.what());
    } catch (const std::exception& Falha) {
        Prompter().Erro("Não foi possível criar o banco de dados \"" + nome + "\": " + Falha.what());
    }
}
