#pragma once

#include <string>

#include <QDialog>

#include "fiscal/lookup/ROZuCEP.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDataSet;
class Tfrmmodule;
namespace cte {
class TROZuCTe;
}

// Message of a CPF or CNPJ whose check digits are wrong; the value stays.
inline constexpr const char* TextoCnpjIncorreto = "CNPJ OU CPF INCORRETO ,,,Atenção";
// True for 11 digits that pass as a CPF or 14 that pass as a CNPJ, dots, slash and hyphen aside.
bool CpfCnpjValido(const std::string& Numero);

// "Clientes e Fornecedores": the registry of clients and suppliers, made at start; closing hides it. It edits the
// data module's tblclientes through its controls (which write only while the row is in editing: "&Alterar" or
// "&Incluir"), so that every window using it sees the same current client. "&Gravar" saves the client only with
// its IBGE city code, filling the registration date and the IBGE copies. The address comes from a zip code
// (ROZuCEP1, Republica Virtual, whose host the settings' section "Enderecos" names), the city from the IBGE
// search, the rest from the taxpayer-registry and federal CNPJ windows made at start beside it. Showing it, and
// "A&tualizar" once the row being typed is posted, read the clients as the server holds them (other stations' new
// clients too), unless a client is being typed: it stays, neither stored nor dropped.
class TFRMclientes : public QDialog {
public:
    // The CT-e component's settings give the zip-code lookup its extra trusted authorities; ArquivoConfiguracao
    // is the settings file whose section "Enderecos" names the lookup's host.
    TFRMclientes(Tfrmmodule& Modulo, cte::TROZuCTe& CTe, std::string ArquivoConfiguracao, QWidget* Dono);

    TROZuCEP ROZuCEP1;
    QTabWidget* PageControl1;

    void btnIncluirClick();    // "&Incluir"
    void btnAlterarClick();    // "&Alterar"
    void btnAtualizarClick();  // "A&tualizar"
    void btnGravarClick();     // "&Gravar"
    void btnExcluirClick();    // "&Excluir"
    void btnLocalizarClick();  // "&Localizar "
    void btnSairClick();       // "&Sair"
    void btnCepClick();        // "Endereço por Cep"
    void CheckBox1Click();     // "Cliente Estrangeiro"
    void btnIbgeClick();       // "BUSCAR CIDADE  IBGE"
    void btnSintegraClick();   // "BUSCAR CLIENTE NO SINTEGRA"
    void btnReceitaClick();    // "BUSCAR CLIENTE RECEITA FEDERAL"
    void btnExcluirItensClick();
    void btnListaClick();  // "Lista Clientes"
    void edtCnpjExit();    // leaving the CNPJ edit

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    TDataSet& Clientes() const;
    // Whether the clients were read as the server holds them (not kept as typed).
    bool AbrirDataSets();
    void MostrarEnderecos();
    // The window of that class made at start beside this one (else made now), told its mode when it takes one.
    void MostrarVizinha(const char* Classe, const char* Titulo, const std::string& Modo);
    QWidget* CriarPrincipal();
    QWidget* CriarControle();

    Tfrmmodule& modulo_;
    cte::TROZuCTe& cte_;
    QPushButton* btnIncluir_ = nullptr;
    QLineEdit* edtCnpj_ = nullptr;
};
