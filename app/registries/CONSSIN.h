#pragma once

#include <string>

#include <QWidget>

#include "app/base/JanelaComModo.h"
#include "app/base/SessaoFiscal.h"
#include "app/registries/CONSSIN_consulta.h"
#include "app/registries/CONSSIN_gravacao.h"
#include "app/registries/RegistroContribuinte.h"

class QComboBox;
class QLayout;
class QPlainTextEdit;
class QPushButton;
class TNavegadorEmbutido;

// "SINTEGRA": looks a taxpayer up on a state's registry page, on the national centralized page, or through the
// registry web service, and puts it into the client, carrier or company row its caller edits (Modo, see
// CONSSIN_gravacao.h). Made at start and only hidden when closed, so Modo, Origem, UFPagina and the working
// record keep their values for the run.
//
// Pages come from the hosts of the settings file's section "Enderecos": "SINTEGRA_<UF>" for each state (MG's
// page is "/NFE/CCC" on its host, the national portal) and "CCC" for the centralized page. "INCLUIR NO
// CADASTRO" reads the page shown (CONSSIN_leitor.h) and saves; a page without a document saves nothing.
// "Consultar por UF e CNPJ" asks for the state and the document and, unless a task of the session's fiscal runner
// is running, runs the web service off the window's thread behind a progress line with a cancel
// (ConsultaCancelavel.h; a cancel applies nothing); the reply is shown
// from temp.xml, its reason in a message, and its taxpayer saved. After a save Modo is emptied and the window
// hides; with a Modo that names no table nothing is saved and Modo is emptied.
class TFRMCONSSINt : public QWidget, public TJanelaComModo {
public:
    TFRMCONSSINt(const TSessaoFiscal& Sessao, TConsultaCadastro Consulta, QWidget* Dono);

    void DefinirModo(const std::string& Valor) override { Modo = Valor; }

    std::string Modo;
    std::string Origem;
    std::string UFPagina;
    TRegistroContribuinte Registro;  // the working record

    void BitBtn1Click();  // "SINTEGRA POR UF"
    void BitBtn4Click();  // "Consultar pelo SEFAZ"
    void BitBtn3Click();  // "Consultar por UF e CNPJ"
    void Label4Click();   // "Clique neste Link para o Cadastro centralizado"
    void BitBtn2Click();  // "INCLUIR NO CADASTRO"

    static constexpr const char* TituloConsulta = "WebServices Consulta Cadastro ";
    static constexpr const char* TextoSemDocumento =
        "Nenhum CNPJ ou CPF foi encontrado na página mostrada. Nada foi gravado.";

    QComboBox* ComboBox1;
    TNavegadorEmbutido* WebBrowser1;
    QPlainTextEdit* Memo1;

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;

private:
    QWidget* MontarTopo();
    QLayout* MontarMeio();
    QWidget* MontarBase();
    // The configured host of Chave with Esquema, then Caminho; false, with the failure shown, without a host.
    bool Abrir(const std::string& Chave, const char* Esquema, const char* Caminho);
    std::string EnderecoCentralizado() const;
    void ConcluirConsulta(const TRespostaCadastro& Resposta);
    void Salvar(TVarianteCadastro Variante);
    void MarcarEmpresaNova();
    void MostrarBibliotecas();

    TSessaoFiscal sessao_;
    TConsultaCadastro consulta_;
};
