#pragma once

#include <map>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "platform/db/DataSet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Tfrmmodule;

// The main window "CTE v5.08": its tabs PRINCIPAL, CTES, CONFIGURAÇÕES, IMPORTAR CTE and REDE, the values it
// holds for the run (connection, user, transfer folder, regime and tax defaults), the workstation INI editors,
// the action log and the shell (launch buttons, exit, Enter navigation, update notice, history).
//
// Controls are children of the window and carry their names as object names, so tests and later parts of the
// window find them. The data module must outlive the window. Handlers catch their own failures and show them
// through Prompter(); none escapes into the event loop.
class Tfrmnota : public QMainWindow {
public:
    explicit Tfrmnota(Tfrmmodule& Modulo, QWidget* Pai = nullptr);
    ~Tfrmnota() override;

    Tfrmmodule& Modulo() const { return modulo_; }

    // Values held for the run (all text, empty at start).
    std::string host, porta, root, senha, database, usuario, tipoemissor;
    std::string caminhoTransfXml, transferirXml;
    std::string regime = "SIMPLES";  // the regime combo's text: "SIMPLES", "SIMPLES EX LIMITE" or "PRESUMIDO"
    std::string icmsReg = "0", pisReg = "0", confinsReg = "0";

    // The window's own datasets on the company connection.
    TQuery tblnotacont;   // "select * from notassai": the last CT-e number
    TTable tblnotacont1;  // notassai's INDEX, NotaFiscal and Saida

    // PRINCIPAL.
    QLabel *lblUsuario, *lblHost, *lblBanco, *lblPorta, *lblSenha, *lblStatus, *DTCERT;
    QPushButton *btnAlterarData, *btnSair, *btnAtualizador;
    // CTES.
    QWidget* paginaCtes;
    QPushButton* btnSairCtes;
    // CONFIGURAÇÕES: tax defaults.
    QComboBox* combotiponota;
    QLabel* lblTipoNota;
    QLineEdit *ALIQICMS, *ALIQPIS, *ALIQCONFINS, *CODIPI1, *CODPIS1, *CODCOFINS1, *FRETE1, *MARCA1, *CODenqipi;
    QPushButton *btnGravarPadroes, *btnCarregarPadroes;
    // CONFIGURAÇÕES, page "Config CTE/NFE".
    QLineEdit *edhost, *edporta, *edusuario, *eddatabase, *edtipoemissor;
    QPushButton *btnCarregarConfig, *btnGravarConfig;
    // REDE.
    QPlainTextEdit* memousers;
    QPushButton* btnHistorico;
    QWidget* PanelHist;
    QPlainTextEdit* memohist;
    QTabWidget* PageControl;

    // The action log Numnf.log: in the transfer folder when Transferirxml is "SIM", else beside the program.
    // The line is written in Windows-1252 followed by CR LF. A failure to create a missing log raises
    // EInOutError; a failure to append is ignored.
    void Loglocal(const std::string& Linha);
    std::string ArquivoLog();
    // The log line's tail: " User " + user + " " + short date + " " + long time (blanks as the callers write).
    std::string CarimboUsuario() const;
    // Kept for the exit's order of steps; this platform trims nothing.
    void LiberarMemoria() {}

    // Editors of the workstation INI files.
    void GravarPadroesFiscais();    // "GRAVAR"
    void CarregarPadroesFiscais();  // "CARREGAR CONFIG"
    void AlterarDataCertificado();  // "Alterar data"
    void CarregarConfig();          // "Carregar Config"
    void GravarConfig();            // "Gravar config"

    // Shell.
    void Sair();
    void MostrarHistorico();
    void VerificarNovaAtualizacao();
    // Opens the window of that class as the launch button of that caption does; returns it (null for none).
    QWidget* Lancar(const std::string& Botao);
    // The newest window of that class the shell created or showed, or null.
    QWidget* Janela(const std::string& Classe) const;
    // Enter moves the focus forward (wrapping) in Raiz and every control inside it.
    void LigarNavegacaoEnter(QWidget* Raiz);

    static constexpr int AtrasoNovaAtualizacaoMs = 15000;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void MontarPrincipal(QWidget* Pagina);
    void MontarCtes(QWidget* Pagina);
    void MontarConfiguracoes(QWidget* Pagina);
    void MontarRede(QWidget* Pagina);
    void GerarSintegra();
    void Executar(const char* Nome, void (Tfrmnota::*Handler)());

    Tfrmmodule& modulo_;
    std::map<std::string, QPointer<QWidget>> janelas_;
};
