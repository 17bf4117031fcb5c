#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/base/JanelaComModo.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class Tfrmmodule;
class TNavegadorEmbutido;

// "Consulta de CNPJ na Receita": the federal CNPJ registry page in the embedded browser, made at start; shown
// maximized and hidden when closed. The page's host is "ReceitaCNPJ" in the settings file's section "Enderecos",
// the RJ state registry's "RJ" (PortaisConsulta.h), both http.
// "Incluir CNPJ na Pesquisa" types Edit_CNPJ, cleaned by CNPJCPFLimpo (its digits, an alphanumeric CNPJ whole),
// into the page's "cnpj" field and clicks "submit1", listing the page's form elements in Memo_Dados, unless a
// client (CNPJ or CPF) already has that number.
// Reading the page fills the hidden edits: a line of the page equal (both trimmed) to an edit's hint is its
// label, the next line its value. "Incluir no Cadastro" reads the page and saves by Modo: "CLIENTES" into the
// current row of tblclientes, "TRANSPORTADORAS" into the current row of qtransp unless qtransp holds that CNPJ
// already (it then moves there, the new row dropped), with the IBGE codes of the city found in tblibge; the row
// is left for its window to post, Modo is cleared and the window closes.
class Tfrmconsclireceita : public QWidget, public TJanelaComModo {
public:
    Tfrmconsclireceita(Tfrmmodule& Modulo, std::string ArquivoConfiguracao,
                       std::function<std::vector<std::string>()> FonteAutoridades, QWidget* Dono);

    void DefinirModo(const std::string& Valor) override { Modo = Valor; }
    std::string Modo;

    void Label1Click();                  // "Recarregar Pagina"
    void BtnSintegraClick();             // "sintegra"
    void Button_IncluirCNPJClick();      // "Incluir CNPJ na Pesquisa"
    void Button_DadosClick();            // "Dados"
    void Button_IncluirCadastroClick();  // "Incluir no Cadastro"

    TNavegadorEmbutido* WebBrowser1;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Abrir(const char* Chave, const char* Caminho);
    // Whether a client's CNPJ or CPF, cleaned by CNPJCPFLimpo, is Documento (cleaned the same way).
    bool ClienteCadastrado(const std::string& Documento);
    void LerPagina();
    void Gravar();
    std::string CodigoMunicipio();
    void GravarCliente(const std::string& Codigo);
    void GravarTransportadora(const std::string& Codigo);
    std::string Texto(const char* Edit) const;

    Tfrmmodule& modulo_;
    std::string arquivoConfiguracao_;
    QLineEdit* Edit_CNPJ;
    QPlainTextEdit* Memo_Dados;
    QTabWidget* PageControl1;
};
