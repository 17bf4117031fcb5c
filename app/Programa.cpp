/*
 * Builds the program's windows and runs its event loop. The constructor makes the data module,
 * then the main window on top of it, runs FormCreate and walks the Janelas table, handing each new
 * hidden window to the main window under its class name. Executar shows the main window
 * afterwards, unless termination was already requested.
 */
#include "app/Programa.h"

#include <QApplication>

#include "app/base/JanelasVizinhas.h"
#include "app/base/Prompter.h"
#include "app/base/SelecionarCertificado.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/rtl/Excecoes.h"

namespace {

// Row order is creation order. Classe is the key for both CriarJanela and GuardarJanela, so its
// spelling must match the registration exactly.
constexpr TJanelaInicial Janelas[] = {
    {"Tfrmconsclireceita", "Consulta de CNPJ na Receita"},
    {"TFRMclientes", "Clientes e Fornecedores"},
    {"Tfrmregistro", "Registros"},
    {"TFRMCONSSINt", "SINTEGRA"},
    {"Tfrmregistro1", "Clientes"},
    {"Tfrmregistropresumido1", "Clientes (Presumido)"},
    {"Tfrmlercodigobarra", "Leitura de Código de Barras"},
    {"Tfrmregtransp", "Transportadores"},
    {"TFRMTRANSPORTADORAS", "TRANSPORTADORAS"},
    {"Tfrmregistrotransp", "Registros"},
    {"Tfrmvales", "Vales"},
    {"TfrmSelecionarCertificado", "Selecionar Certificado"},
    {"TFRMREP", "CONTATO"},
    {"TFRMLOCREPPED", "Contatos"},
    {"Tfrmlocnotas", "Localizar Notas"},
    {"Tfrmconstransibge", "Cidades (IBGE)"},
    {"Tfrmdupli", "DUPLICATAS"},
    {"TFRMLOCPED", "LOCALIZAR PEDIDO"},
    {"TFRMNOTAIMPORTACAO", "NOTA DE IMPORTAÇÃO"},
    {"TFRMLISTNOTAS", "Lista de CT-e"},
    {"Tfrmagenda", "Agenda"},
    {"TFRMMANIFEST", "MANIFESTAÇÃO DESTINATARIO MDe ver 4.78"},
    {"Tfrmlanca1", "Controle Financeiro"},
    {"TFRMBAIXA", "BAIXA DE DUPLICATAS"},
    {"TFRMALTERAVALOR", "ALTERACAO DE VALORES"},
    {"TFRMDATA", "VALOR E DATA"},
    {"TFRMLOCLANCA", "LOCALIZA LANCAMENTOS"},
    {"TfrmlocFORN", "Fornecedores"},
    {"TFRMCANCELAMENTO", "CANCELAMENTO DE DUPLICATAS"},
    {"TFRMCONSULTA1", "Contas a Pagar e a Receber"},
    {"TfrmStatus", "Status"},
};

// The certificate list is the main window's own; the others come from their subsystems' registry.
QWidget* CriarJanelaInicial(const TJanelaInicial& J, Tfrmnota& Principal) {
    // Wrapping Classe in std::string compares the text; two char pointers would compare addresses.
    if (std::string(J.Classe) == "TfrmSelecionarCertificado") {
        auto* lista = new TfrmSelecionarCertificado(&Principal);
        Principal.frmSelecionarCertificado = lista;
        return lista;
    }
    return CriarJanela(J.Classe, J.Titulo, &Principal);
}

void MostrarFalha(const std::exception& Falha) { Prompter().Erro(Falha.what()); }

}  // namespace

std::span<const TJanelaInicial> JanelasIniciais() { return Janelas; }

// The main window takes *modulo_, which works because modulo_ is declared first and so initialized
// first.
TPrograma::TPrograma(std::string BancoEmpresas)
    : modulo_(std::make_unique<Tfrmmodule>()), principal_(std::make_unique<Tfrmnota>(*modulo_)) {
    // Set before FormCreate, so the creation step already finds it.
    principal_->bancoEmpresas = std::move(BancoEmpresas);
    try {
        // EAbort ends this step silently and other standard exceptions are shown; either way the
        // windows below are still made.
        principal_->FormCreate();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MostrarFalha(e);
    }
    for (const TJanelaInicial& j : Janelas) {
        try {
            QWidget* janela = CriarJanelaInicial(j, *principal_);
            // A widget with a parent is otherwise drawn inside it; the flag makes it a separate
            // window that keeps its owner.
            janela->setWindowFlag(Qt::Window);
            janela->hide();
            principal_->GuardarJanela(j.Classe, janela);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            MostrarFalha(e);
        }
    }
}

// Members go in reverse order: the windows with the main window, then the module whose datasets they use.
TPrograma::~TPrograma() = default;

int TPrograma::Executar() {
    if (principal_->TerminoPedido()) return 0;
    // QCoreApplication::exit acts only on a running loop, which is why an earlier request is
    // tested above.
    principal_->EncerrarPrograma = [] { QCoreApplication::exit(0); };
    principal_->showMaximized();
    return QApplication::exec();
}
