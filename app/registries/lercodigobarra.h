#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class TNavegadorEmbutido;

// "Leitura de Código de Barras": an NF-e access key, typed or read by a barcode reader, made at start, shown
// maximized and hidden when closed. Showing it, and "Abrir Site Sefaz", open the NF-e portal's summary query
// (EnderecoPortal, PortaisConsulta.h) in the embedded browser; "Pesquisar Chave" lists the page's form elements
// in Memo_Dados and types the key into the portal's key field; "Decodificar Chave" shows the key's parts by
// position in the key panel (a shorter key gives shorter or empty parts).
class Tfrmlercodigobarra : public QWidget {
public:
    Tfrmlercodigobarra(std::string ArquivoConfiguracao, std::function<std::vector<std::string>()> FonteAutoridades,
                       QWidget* Dono);

    void Button_AbrirSiteClick();     // "Abrir Site Sefaz"
    void Button_PesquisarClick();     // "Pesquisar Chave"
    void Button_DecodificarClick();   // "Decodificar Chave"
    void Button_FecharPainelClick();  // "Fechar Painel"
    void Button_LimparClick();        // "Limpar campos"

    TNavegadorEmbutido* WebBrowser1;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    QWidget* CriarPainelChave();

    std::string arquivoConfiguracao_;
    QLineEdit* Edit_CodigoBarras;
    QPlainTextEdit* Memo_Dados;
    QWidget* Panel_Chave;
};
