#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWebEngineView>

// The browser the registry windows show public pages in. It opens no new windows (pop-ups are refused), shows
// no error page and no message of its own when an address cannot be reached, and trusts a server only as the
// program's HTTPS client does: a chain the engine doubts is checked again (CadeiaConfiavel,
// platform/http/VerificacaoCadeia.h) with the extra authorities of the moment, and accepted or refused by that.
// The page's alerts and confirmations go through the program's dialogs (Prompter.h).
// Reading and changing the page are scripts whose results come back later: each call waits for its result
// (up to a few seconds, TempoScripts) in a local event loop.
class TNavegadorEmbutido : public QWebEngineView {
public:
    struct TElemento {
        std::string Nome;
        std::string Valor;
    };

    explicit TNavegadorEmbutido(QWidget* Pai);

    // The extra trusted authorities (PEM files or hashed folders), asked for at each doubtful chain.
    std::function<std::vector<std::string>()> FonteAutoridades;
    // Told the current address when a page is committed, before its scripts run.
    std::function<void(const std::string& Endereco)> AntesDosScripts;

    void Navegar(const std::string& Endereco);
    std::string EnderecoAtual() const;
    // A page was loaded, and the last load did not fail.
    bool TemPagina() const { return temPagina_; }
    // Waits (an event loop of at most Milissegundos) until the load under way ends; true when a page is held.
    bool EsperarCarregamento(int Milissegundos);

    // The elements of every form of the page, forms and elements in document order; empty without a page.
    std::vector<TElemento> ElementosFormularios();
    // Every form element of that name takes Valor; the first one is clicked.
    void DefinirValor(const std::string& Nome, const std::string& Valor);
    void Clicar(const std::string& Nome);
    // The visible text of the whole document, one entry per line; empty without a page.
    std::vector<std::string> TextoPagina();

    static constexpr int TempoScripts = 10000;

private:
    QVariant Executar(const QString& Script);

    bool temPagina_ = false;
    bool carregando_ = false;
};
