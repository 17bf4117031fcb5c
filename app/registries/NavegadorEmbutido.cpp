/*
 * Wraps the Qt web view so that callers can load a page and read or change its forms as if the
 * calls were synchronous. The constructor's signal handlers keep carregando_ and temPagina_ up to
 * date; Navegar starts a load, EsperarCarregamento waits for it, and the form and text methods
 * return at once while temPagina_ is false. Those methods build a script and run it through
 * Executar, which turns the engine's callback into a return value. Both waits spin a local event
 * loop, so other events of the program are handled meanwhile and may call back into the caller.
 */
#include "app/registries/NavegadorEmbutido.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include "app/base/Prompter.h"
#include "platform/http/VerificacaoCadeia.h"

namespace {

class TPaginaEmbutida : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl&, const QString& Texto) override { Prompter().Mensagem(Texto.toStdString()); }
    bool javaScriptConfirm(const QUrl&, const QString& Texto) override {
        return Prompter().Confirmar(Texto.toStdString());
    }
    bool javaScriptPrompt(const QUrl& Origem, const QString& Texto, const QString& Inicial,
                          QString* Resposta) override {
        const auto r =
            Prompter().PerguntarTexto(Origem.host().toStdString(), Texto.toStdString(), Inicial.toStdString());
        // Without an answer Resposta is left alone and false is returned, which the page's script
        // receives as null.
        if (r && Resposta) *Resposta = QString::fromStdString(*r);
        return r.has_value();
    }
};

// A text as a script literal.
QString Literal(const std::string& Texto) {
    // A JSON document needs an array or object at its top, so the text is wrapped in an array and
    // the brackets are cut off: a"b becomes ["a\"b"], then "a\"b" with its quotes and escapes.
    const QString json =
        QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromStdString(Texto)}).toJson(QJsonDocument::Compact));
    return json.mid(1, json.size() - 2);
}

// The form elements of the page, forms and elements in document order.
constexpr const char* ElementosScript = "Array.from(document.forms).flatMap(f => Array.from(f.elements))";

}  // namespace

TNavegadorEmbutido::TNavegadorEmbutido(QWidget* Pai) : QWebEngineView(Pai) {
    auto* pagina = new TPaginaEmbutida(this);
    setPage(pagina);
    QWebEngineSettings* s = pagina->settings();
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);

    connect(pagina, &QWebEnginePage::loadStarted, this, [this] { carregando_ = true; });
    connect(pagina, &QWebEnginePage::loadFinished, this, [this](bool Ok) {
        carregando_ = false;
        temPagina_ = Ok;
    });
    connect(pagina, &QWebEnginePage::urlChanged, this, [this](const QUrl& Endereco) {
        if (AntesDosScripts) AntesDosScripts(Endereco.toString().toStdString());
    });
    connect(pagina, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& Erro) {
        std::vector<std::string> cadeia;
        // DER is binary; toStdString on the byte array keeps its zero bytes.
        for (const QSslCertificate& c : Erro.certificateChain()) cadeia.push_back(c.toDer().toStdString());
        const std::vector<std::string> autoridades = FonteAutoridades ? FonteAutoridades() : std::vector<std::string>{};
        // The signal's argument is const, while accepting and rejecting are not; the copy shares
        // the same pending decision with the engine.
        QWebEngineCertificateError decisao = Erro;
        if (Erro.isOverridable() && CadeiaConfiavel(cadeia, Erro.url().host().toStdString(), autoridades))
            decisao.acceptCertificate();
        else
            decisao.rejectCertificate();
    });
}

void TNavegadorEmbutido::Navegar(const std::string& Endereco) {
    // Set here without waiting for loadStarted, which may come after load returns; otherwise an
    // EsperarCarregamento called right away would skip its wait and answer for the page before.
    carregando_ = true;
    load(QUrl(QString::fromStdString(Endereco)));
}

std::string TNavegadorEmbutido::EnderecoAtual() const { return url().toString().toStdString(); }

bool TNavegadorEmbutido::EsperarCarregamento(int Milissegundos) {
    if (carregando_) {
        QEventLoop laco;
        QTimer limite;
        limite.setSingleShot(true);
        connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
        // The constructor's own loadFinished handler has also run by the time the loop returns, so
        // temPagina_ is current. If the timer ends the wait instead, temPagina_ still tells of the
        // previous load.
        connect(page(), &QWebEnginePage::loadFinished, &laco, &QEventLoop::quit);
        limite.start(Milissegundos);
        laco.exec();
    }
    return temPagina_;
}

QVariant TNavegadorEmbutido::Executar(const QString& Script) {
    // The result may come after the wait gave up: it then lands in a state nobody waits on.
    struct TEspera {
        QVariant Resultado;
        QEventLoop Laco;
    };
    auto espera = std::make_shared<TEspera>();
    // The callback holds only a weak pointer, so the state dies with this call and a late result
    // finds lock() empty.
    std::weak_ptr<TEspera> fraca = espera;
    page()->runJavaScript(Script, QWebEngineScript::ApplicationWorld, [fraca](const QVariant& Resultado) {
        if (auto e = fraca.lock()) {
            e->Resultado = Resultado;
            e->Laco.quit();
        }
    });
    // The loop is the timer's context object: once it is destroyed, a timer still pending does
    // nothing. After a timeout the result is a null QVariant, which callers convert to an empty
    // list or text.
    QTimer::singleShot(TempoScripts, &espera->Laco, &QEventLoop::quit);
    espera->Laco.exec();
    return espera->Resultado;
}

std::vector<TNavegadorEmbutido::TElemento> TNavegadorEmbutido::ElementosFormularios() {
    std::vector<TElemento> elementos;
    if (!temPagina_) return elementos;
    // Some form elements, such as a fieldset, have no value; they give an empty text instead of
    // "undefined".
    const QVariantList lista =
        Executar(QString(ElementosScript) + ".map(e => [e.name || '', e.value == null ? '' : String(e.value)])")
            .toList();
    for (const QVariant& v : lista) {
        const QVariantList par = v.toList();
        if (par.size() == 2) elementos.push_back({par[0].toString().toStdString(), par[1].toString().toStdString()});
    }
    return elementos;
}

void TNavegadorEmbutido::DefinirValor(const std::string& Nome, const std::string& Valor) {
    if (!temPagina_) return;
    Executar(QString(ElementosScript) + ".filter(e => e.name === " + Literal(Nome) +
             ").forEach(e => e.value = " + Literal(Valor) + "); true");
}

void TNavegadorEmbutido::Clicar(const std::string& Nome) {
    if (!temPagina_) return;
    // The braces keep e local to the block: a top-level const would be declared twice when a
    // second click runs on the same page. An unknown name clicks nothing.
    Executar("{ const e = " + QString(ElementosScript) + ".find(e => e.name === " + Literal(Nome) +
             "); if (e) e.click(); true }");
}

std::vector<std::string> TNavegadorEmbutido::TextoPagina() {
    std::vector<std::string> linhas;
    if (!temPagina_) return linhas;
    // An empty text still splits into one empty line, so a script without a result gives one
    // entry, not none.
    const QString texto = Executar("document.documentElement ? document.documentElement.innerText : ''").toString();
    for (const QString& linha : texto.split('\n')) {
        QString l = linha;
        if (l.endsWith('\r')) l.chop(1);
        linhas.push_back(l.toStdString());
    }
    return linhas;
}
