#pragma once

#include <QDialog>

#include "app/base/JanelaEmpresas.h"
#include "app/base/SessaoFiscal.h"

class QComboBox;
class QLineEdit;
class TDataSet;
class TDFeSSL;

// The window as the question about values not stored names it: the caption of the button that opens it, as the
// window itself is gone by then.
inline constexpr const char* TituloEdicaoEmpresas = "EMPRESA MATRIZ/FILIAL";

// "EMPRESAS": the issuing companies of table empresa (companies database), browsed and edited through the data
// module's tblcadastroempresas, a cursor of this window's own: the connected company that every other window reads
// (tblempresa, EmpresaConectada.h) stays what it is whatever company the window shows, and is read again after each
// save and delete. Opened on the connected company. Made by its opener each time; hiding it closes it and closing
// frees it, what was typed and not stored staying in its cursor to be asked about at the program's end
// (EdicoesPendentes.h). A company's signing
// certificate is chosen through the certificate facade of the main window's NF-e component, into the main
// window's edtNumSerie and the row's numeroserie. "Criar Banco de dados" makes the company's own database, named
// after Banco (the legal name Nome had when the company was first saved, fixed from then on), on the configured server
// ("VERSAO DO SERVIDOR": "Antiga" or "Nova", which the taxpayer-registry window sets for a new company), through the
// administrator's routine when the program's account has it (RotinaCriarBanco.h); "&Incluir" starts a company from
// the registry window in mode "MATRIZ" and makes its data folder (CriarPastaDados). Showing it reads the companies as
// the server holds them, unless a company is being typed, which stays; "A&tualizar" reads them after asking about it.
class TFRMEMPRESAS : public QDialog, public TJanelaEmpresas {
public:
    TFRMEMPRESAS(const TSessaoFiscal& Sessao, QWidget* Dono);

    void DefinirTipoCadastro(const std::string& Tipo) override;

    QComboBox* cbVersao;  // "VERSAO DO SERVIDOR"

    void btnIncluirClick();     // "&Incluir"
    void btnGravarClick();      // "&Gravar"
    void btnExcluirClick();     // "&Excluir"
    void btnAtualizarClick();   // "A&tualizar"
    void sbtnGetCertClick();    // the facade's certificate choice
    void sbtnNumSerieClick();   // the certificate list
    void btnCriarBancoClick();  // "Criar Banco de dados"

protected:
    void showEvent(QShowEvent* Evento) override;
    void hideEvent(QHideEvent* Evento) override;

private:
    TDataSet& Empresas() const;
    // The certificate facade of the main window's NF-e component.
    TDFeSSL& Certificados() const;
    QLineEdit* NumSerie() const;
    void GravarNumeroSerie();
    QWidget* CriarDados();
    QWidget* CriarCertificado();

    TSessaoFiscal sessao_;
};
