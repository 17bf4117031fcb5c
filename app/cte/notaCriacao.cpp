#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShowEvent>

#include "app/base/ArquivosEstacao.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/JanelaPreparo.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/cte/registro/MarcaInutilizadaCTe.h"
#include "app/dados/AjusteTabelas.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/ConfiguracaoBanco.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/InstrucoesEsquema.h"
#include "app/dados/LargurasColunas.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

// The main window's creation step, its showing and its closing.

namespace {

// What the start could not do now, for the clerk; the next start does it.
class TAvisosPartida {
public:
    // Whether nothing was left.
    bool Anotar(const std::optional<std::string>& Aviso) {
        if (Aviso) avisos_.push_back(*Aviso);
        return !Aviso;
    }
    void Anotar(const std::vector<std::string>& Avisos) { avisos_.insert(avisos_.end(), Avisos.begin(), Avisos.end()); }
    // Trabalho, whose failure is told as the preparation of OQue left for the next start.
    template <class F>
    void Passo(const char* OQue, F&& Trabalho) {
        try {
            Trabalho();
        } catch (const std::exception& e) {
            avisos_.push_back(std::string("O programa não pôde preparar ") + OQue + ": " + e.what() +
                              ". Isso fica para a próxima vez que o programa for aberto.");
        }
    }
    // The notices so far, taken.
    std::vector<std::string> Tirar() { return std::exchange(avisos_, {}); }

private:
    std::vector<std::string> avisos_;
};

// A step whose failure is ignored.
template <class F>
void Protegido(F&& Passo) {
    try {
        Passo();
    } catch (const std::exception&) {
    }
}

// A step whose failure shows Texto; what follows runs all the same.
template <class F>
void Protegido(const char* Texto, F&& Passo) {
    try {
        Passo();
    } catch (const std::exception&) {
        Prompter().Mensagem(Texto);
    }
}

// The datasets opened after the schema upgrades, in this order; the first that fails ends the creation.
// clang-format off
constexpr const char* DataSetsCriacao[] = {
    "tblnota",       "tblitensnota",      "qnotassai",     "tblqitensnotassai", "tblitensnotasped", "tblsys",
    "query2",        "qibge",             "query1",        "qduplicli",         "qcadvendedor",     "qclientes",
    "qlistanotas",   "qpedidos",          "qtransp",       "QNOTASENT",         "tblclientes",      "tblibge",
    "tblnotaref",    "tblsaldo",          "tbllancamento", "tblduplicli",       "tbllistaitensnota", "TBLITENSENT",
    "table1",        "tblitensprod",      "tblformpag",    "tblregiao",         "tbltransp",        "tblrep",
    "tblicmst",      "tblicms",           "TBLITENSNOTAS1", "TBLITENSTRANSP",   "qmateriasped",     "tblmateriasped",
    "qitenssai",     "tblestoque",        "tblprodutos",   "qestoque",          "QMATERIA",         "tblmatforn",
    "tblprod",       "tblunidade",        "qinventario",   "tblitenssintegra",  "qempresamatriz",   "qregimeemp",
};
// clang-format on

// The schema upgrades run after the datasets are open (qalteranotas runs between the two groups).
constexpr const char* PlanilhasAntes[] = {"zqcriaplanilhas", "qalteraplanilhas", "qalteraplanilhas1"};
constexpr const char* AlteracoesDepois[] = {"queryalteraestoque", "queryalteramateria", "qalterafunc",
                                            "QUERYREBOQUE",       "qalterareboque1",    "qalterareboque2",
                                            "qalteramdfenfs",     "ZQencerrados"};

// The datasets that showing the window opens besides tblempresa and tblnota.
constexpr const char* DataSetsExibicao[] = {"tblitensnota", "tblestoque", "tblrep",  "tblclientes", "tblsaldo",
                                            "tblsys",       "tblibge",    "tblprod", "tblmatforn"};

// The outgoing records; the server filters them, so that the records stay read in windows.
const TFiltroIgual SaidaCte{"Saida", "X"};

}  // namespace

void Tfrmnota::FormCreate() {
    Protegido([&] {
        QPixmap logo;
        if (logo.load(Q(CaminhoComBarra(PastaInstalacao()) + "LOGO.jpg")))
            imgLogo->setPixmap(logo.scaled(imgLogo->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
    Protegido([&] { PreencherListasCharset(); });
    PreencherListasComponentes();
    setWindowState(windowState() | Qt::WindowMaximized);

    LerValoresConexao();
    if (!GarantirUsuario()) return;
    lblUsuario->setText(Q("Usuario => " + usuario));
    Loglocal("Entrou no Programa" + CarimboUsuario());
    memousers->appendPlainText(Q("Entrou no programa " + usuario));
    MostrarConexao(database);

    // Both connections reach the configured server; the companies side keeps its own database.
    std::optional<TJanelaPreparo> preparo(std::in_place, 6);
    preparo->Passo("Conectando ao servidor");
    modulo_.ConfigurarConexoes(ConfiguracaoConexoes(database));
    // A reconnection, and the statement a lost connection cut off, go to the workstation's log, not to a message.
    for (TConexaoBanco* c : {&modulo_.zconection_talvi, &modulo_.zconection_talviemp})
        c->Registro = [this](const std::string& Linha) { Protegido([&] { Loglocal(Linha); }); };
    modulo_.zconection_talviemp.Conectar();
    // Each schema statement and change runs only where the database differs from what it makes, never waiting long
    // for a table another station uses; what it had to leave is told once the tables are up to date.
    TAvisosPartida avisos;
    const auto ajustar = [&](std::string_view Nome) { return avisos.Anotar(modulo_.AjustarInstrucao(Nome)); };
    const auto alargar = [&](TConexaoBanco& Conexao, TBancoEsquema Banco) {
        avisos.Passo("os tamanhos das colunas", [&] {
            for (const TAjusteTabela& a : AjustesLarguras(Banco)) avisos.Anotar(AjustarTabela(Conexao, a).Aviso);
        });
    };
    for (const char* s : {"queryalteraempresa1", "queryalteraempresa2", "queryalteraempresa3"}) ajustar(s);
    avisos.Passo("o banco de dados de cada empresa",
                 [&] { avisos.Anotar(AtualizarBancoEmpresa(modulo_.zconection_talviemp)); });
    alargar(modulo_.zconection_talviemp, TBancoEsquema::Empresas);
    avisos.Passo("os códigos das empresas novas", [&] { PrepararContadores(modulo_.zconection_talviemp); });
    preparo->Passo("Lendo o cadastro das empresas");
    const bool empresaEncontrada = ConectarEmpresa(modulo_, database);
    PreencherListaEmpresas();
    // Taking whatever row comes first would give this workstation another company's folders and regime.
    if (!empresaEncontrada)
        throw EROZuException("Nenhuma empresa cadastrada com o banco de dados \"" + database +
                             "\" (zdatabase de configcte.ini). Escolha a empresa na lista e clique em Alterar.");

    TConexaoBanco& conexao = modulo_.zconection_talvi;
    conexao.Conectar();
    lblStatus->setText(conexao.Conectado() ? "Conectado" : "Desconectado");

    // An older company database lacks the columns the datasets declare: the upgrade adds them and the open is
    // tried again.
    preparo->Passo("Abrindo os registros de CT-e");
    TDataSet& nota = modulo_.DataSet("tblnota");
    // A table left as it was opens no better: what kept it so is told before the open's own failure.
    const auto abrirDeNovo = [&](TDataSet& DataSet) {
        AvisarPartida(avisos.Tirar());
        DataSet.Open();
    };
    try {
        nota.Open();
    } catch (const std::exception&) {
        if (!ajustar("qalteranotas")) abrirDeNovo(nota);
    }
    ajustar("qcreatenotas");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    try {
        itens.Open();
    } catch (const std::exception&) {
        if (!ajustar("qalteraitensnota") || !ajustar("zqalteraitens")) abrirDeNovo(itens);
    }
    Protegido([&] { itens.Open(); });
    modulo_.DataSet("QENTSAI").Open();
    ajustar("queryalteraitensnf");
    // The finance movements open with the column that tells the instalments the finance desk took over.
    ajustar("qalteralancbanco");
    preparo->Passo("Abrindo os cadastros");
    for (const char* nome : DataSetsCriacao) modulo_.DataSet(nome).Open();

    preparo->Passo("Atualizando as tabelas");
    for (const char* s : PlanilhasAntes) ajustar(s);
    TDataSet& planilhas = modulo_.DataSet("tblplanilhas");
    Protegido([&] { planilhas.Open(); });
    if (!ajustar("qalteranotas")) abrirDeNovo(nota);
    for (const char* s : AlteracoesDepois) ajustar(s);
    for (const std::string& s : InstrucoesChavesMdfe()) ajustar(s);
    alargar(conexao, TBancoEsquema::Empresa);
    avisos.Anotar(AtualizarNumeracao(conexao));
    // The marks voidings left pending on records other stations held then; the window shows them as stored.
    avisos.Passo("as marcas de inutilização pendentes", [&] {
        for (const QVariant& registro : ConcluirMarcasPendentesCTe(conexao))
            nota.TomarGravados({registro}, {{"Inutilizada", 1}});
    });
    AvisarPartida(avisos.Tirar());
    Protegido([&] { planilhas.Open(); });
    preparo->Passo("Pronto");
    preparo.reset();  // the questions that follow come in their own boxes

    Protegido("problemas de configuração empresa", [&] { DataCertificado(); });
    Protegido("Erro lendo as configuracoes do certificado", [&] { LerConfiguracao(); });
    if (DefinirPastasEmpresa())
        Protegido("erro gravando as configuracoes do certificado", [&] { GravarConfiguracao(); });
    bool regimeValido = true;
    Protegido("erro carregando com figuracoes nota.ini", [&] { regimeValido = RegimeEPadroes(); });
    if (!regimeValido) return;
    Protegido("erro carregando configuracoes do certificado parte 2", [&] { LerConfiguracao(); });
    Protegido("erro abrindo a tabela nota", [&] { nota.Open(); });
}

// What the start left for the next one, and the numbers and keys that the company's records repeat (which keep the
// key that forbids them from being made; nothing is changed): told in one box, and kept in the workstation's log.
void Tfrmnota::AvisarPartida(const std::vector<std::string>& Avisos) {
    if (Avisos.empty()) return;
    std::string texto;
    for (const std::string& aviso : Avisos) texto += (texto.empty() ? "" : "\n") + aviso;
    Protegido([&] { Loglocal(texto); });
    Prompter().Mensagem(texto);
}

bool Tfrmnota::GarantirUsuario() {
    TIniEstacao config(TArquivoEstacao::ConfigCte);
    usuario = config.Ler(chave::usuario);
    if (!usuario.empty()) return true;
    // A blank answer asks again; only a cancelled box gives up.
    for (;;) {
        const std::optional<std::string> nome = Prompter().PerguntarTexto("Criar Usuario", "Nome", "");
        usuario = Trim(nome.value_or(""));
        if (!usuario.empty()) break;
        Prompter().Mensagem("Necessario criar um usuario.");
        if (!nome) {
            PedirTermino();
            return false;
        }
    }
    config.Gravar(chave::usuario, usuario);
    return true;
}

void Tfrmnota::PedirTermino() {
    terminoPedido_ = true;
    if (EncerrarPrograma) EncerrarPrograma();
}

// The password is never shown: the label only tells whether one is set.
void Tfrmnota::MostrarConexao(const std::string& Banco) {
    lblHost->setText(Q("HOST " + host));
    lblBanco->setText(Q("BANCO DE DADOS " + Banco));
    lblPorta->setText(Q("PORTA " + porta));
    lblSenha->setText(senha.empty() ? "SENHA " : "SENHA ********");
}

TConfiguracaoBanco Tfrmnota::ConfiguracaoConexoes(const std::string& Banco) const {
    TConfiguracaoBanco config = MontarConfiguracaoBanco(PastaInstalacao(), {host, porta, root, senha, Banco});
    config.Empresas.Banco = bancoEmpresas;
    return config;
}

void Tfrmnota::DataCertificado() {
    TIniEstacao nota(TArquivoEstacao::Nota);
    caminhoTransfXml = nota.Ler(chave::CAMINHOTRANSFXML);
    transferirXml = nota.Ler(chave::Transferirxml);
    std::string data = nota.Ler(chave::DATACERTIFICADO);
    // A date never given, or kept from before as no date, is asked for; a cancelled box asks again at the next start.
    if (!DataDigitadaValida(data)) {
        Prompter().Mensagem(AvisoDataCertificado);
        data = PerguntarDataCertificado("VENCIMENTO 00/00/0000", data).value_or(data);
    }
    nota.Gravar(chave::DATACERTIFICADO, data);
    DTCERT->setText(Q(data));
    // Whole days: with nine days or fewer left, or after expiry, the warning shows.
    if (DataDigitadaValida(data) && Date() + 10 > DataDigitada(data))
        Prompter().Mensagem("SEU CERTIFICADO EXPIRA EM " + data);
}

// The company's database name becomes its folder: a name that would leave the installation folder is refused
// before any folder is made.
bool Tfrmnota::DefinirPastasEmpresa() {
    try {
        const TPastasEmpresa pastas = PastasEmpresa(BancoEmpresa());
        const std::filesystem::path pasta(pastas.Empresa);
        if (!std::filesystem::is_directory(pasta)) std::filesystem::create_directory(pasta);
        edtPastaEmpresa->setText(Q(pastas.Empresa));
        cte::TArquivosConfCTe& arquivos = ROZuCTe1().Configuracoes().Arquivos();
        arquivos.SetPathSalvar(pastas.CTe);
        arquivos.PathCTe = pastas.CTe;
        arquivos.PathEvento = pastas.Eventos;
        arquivos.PathInu = pastas.Inu;
        arquivos.SetPathSchemas(pastas.Schemas);
        if (cte::TROZuCTeDACTEClass* dacte = ROZuCTe1().DACTE()) dacte->SetPathPDF(pastas.DACTE);
        return true;
    } catch (const ENomeEmpresaInvalido& e) {
        Prompter().Erro(e.what());
    } catch (const std::exception&) {
        Prompter().Mensagem("erro gravando as configuracoes do certificado");
    }
    return false;
}

// Returns false when the regime asked for is neither "SN" nor "DC". A regime the company row cannot store (a
// required column empty) raises, the row's edit cancelled.
bool Tfrmnota::RegimeEPadroes() {
    if (CampoEmpresa("TipoCadastro").empty()) {
        const std::string regimeEscolhido = Prompter().PerguntarOuManter("Escolha regime", RotuloRegime, "");
        if (regimeEscolhido != "SN" && regimeEscolhido != "DC") {
            Prompter().Mensagem("USE SN ou DC");
            return false;
        }
        TDataSet& empresa = modulo_.DataSet("tblempresa");
        try {
            empresa.Edit();
            empresa.FieldByName("TipoCadastro").SetAsString(regimeEscolhido);
            empresa.Post();
        } catch (const std::exception&) {
            empresa.Cancel();
            throw;
        }
    }
    const std::string tipo = CampoEmpresa("TipoCadastro");
    if (tipo == "SN") combotiponota->setCurrentText("SIMPLES");
    if (tipo == "DC") combotiponota->setCurrentText("PRESUMIDO");
    regime = combotiponota->currentText().toStdString();
    lblTipoNota->setText(Q(regime));
    PreencherPadroesFiscais();
    return true;
}

// A dataset whose connection is closed (the creation ended before opening it) is left closed.
void Tfrmnota::FormShow() {
    const auto abrir = [&](const char* Nome) {
        TDataSet& ds = modulo_.DataSet(Nome);
        if (ds.Conexao().Conectado()) ds.Open();
    };
    abrir("tblempresa");
    TDataSet& nota = modulo_.DataSet("tblnota");
    nota.SetFilter(SaidaCte);
    nota.SetFiltered(true);
    abrir("tblnota");
    for (const char* nome : DataSetsExibicao) abrir(nome);
    if (nota.Active()) nota.Last();
    PreencherListaEmpresas();
}

void Tfrmnota::showEvent(QShowEvent* Evento) {
    QMainWindow::showEvent(Evento);
    if (Evento->spontaneous()) return;
    try {
        FormShow();
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
    }
}

void Tfrmnota::closeEvent(QCloseEvent* Evento) {
    if (!saindo_ && !ResolverEdicoesPendentes(TMomentoPendencias::FimDoPrograma)) return Evento->ignore();
    QMainWindow::closeEvent(Evento);
    if (Evento->isAccepted() && EncerrarPrograma) EncerrarPrograma();
}
