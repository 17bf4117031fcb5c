/*
 * Lists folder entries through QDir and serves them as name lists, as lookups that ignore letter
 * case and as two linked widgets. Every listing goes through Entradas, which sorts by name.
 * Activating a folder runs Entrar and then TListaPastas::DefinirPasta, which refills its own list,
 * hands the same path to the linked file list and calls AoMudar last, when both lists already show
 * the new folder.
 */
#include "app/base/ListasArquivos.h"

#include <algorithm>
#include <utility>

#include <QDir>

#include "app/base/TextoQt.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

QStringList Entradas(const std::string& Pasta, QDir::Filters Tipo, const QStringList& Mascaras) {
    QDir pasta(Q(Pasta));
    pasta.setNameFilters(Mascaras);
    // Name filters ignore letter case unless asked otherwise.
    return pasta.entryList(Tipo | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

std::vector<std::string> ArquivosDaPasta(const std::string& Pasta, const std::string& Mascara, bool Ocultos) {
    std::vector<std::string> nomes;
    // QDir takes an empty path as the current directory, so without this exit an unset folder
    // would list the program's own.
    if (Pasta.empty()) return nomes;
    const QDir::Filters tipo = Ocultos ? QDir::Files | QDir::Hidden : QDir::Files;
    for (const QString& nome : Entradas(Pasta, tipo, {Q(Mascara)})) nomes.push_back(nome.toStdString());
    return nomes;
}

std::string ArquivoNaPasta(const std::string& Pasta, const std::string& Nome) {
    const std::string pasta = CaminhoComBarra(Pasta);
    std::string achado;
    for (const QString& entrada : Entradas(pasta.empty() ? "." : pasta, QDir::Files | QDir::Hidden, {})) {
        const std::string nome = entrada.toStdString();
        if (nome == Nome) return pasta + nome;
        // The search goes on after such a match because an exact one may still follow. Asked for
        // "nota.xml" with "Nota.xml" and "NOTA.xml" on disk, it keeps "NOTA.xml", as "O" comes
        // before "o" in byte order.
        if (LowerCase(nome) == LowerCase(Nome) && (achado.empty() || nome < achado)) achado = nome;
    }
    return pasta + (achado.empty() ? NomeArquivoSeguro(Nome) : achado);
}

std::string PastaNaPasta(const std::string& Pasta, const std::string& Nome) {
    const std::string pasta = CaminhoComBarra(Pasta);
    const QString procurado = Q(Nome);
    std::string achado;
    for (const QString& entrada : Entradas(pasta.empty() ? "." : pasta, QDir::Dirs | QDir::Hidden, {})) {
        const std::string nome = entrada.toStdString();
        if (nome == Nome) return pasta + nome + "/";
        if (entrada.compare(procurado, Qt::CaseInsensitive) == 0 && (achado.empty() || nome < achado)) achado = nome;
    }
    if (!achado.empty()) return pasta + achado + "/";
    const bool umaPasta =
        !Nome.empty() && Nome != "." && Nome != ".." && std::none_of(Nome.begin(), Nome.end(), [](char c) {
            // The cast keeps the UTF-8 bytes of accented letters, 0x80 and up, from turning
            // negative where char is signed and passing for control characters.
            return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
    return pasta + (umaPasta ? Nome : NomeArquivoSeguro(Nome)) + "/";
}

TListaArquivos::TListaArquivos(const char* Nome, std::string Mascara, QWidget* Pai)
    : QListWidget(Pai), mascara_(std::move(Mascara)) {
    setObjectName(Nome);
}

void TListaArquivos::DefinirPasta(const std::string& Pasta) {
    pasta_ = CaminhoComBarra(Pasta);
    clear();
    for (const std::string& nome : ArquivosDaPasta(pasta_, mascara_)) addItem(Q(nome));
}

std::vector<std::string> TListaArquivos::Itens() const {
    std::vector<std::string> itens;
    for (int i = 0; i < count(); ++i) itens.push_back(item(i)->text().toStdString());
    return itens;
}

TListaPastas::TListaPastas(const char* Nome, QWidget* Pai) : QListWidget(Pai) {
    setObjectName(Nome);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* Item) { Entrar(Item); });
}

void TListaPastas::DefinirPasta(const std::string& Pasta) {
    // cleanPath resolves the ".." entry: from "/dados/xml/", the path "/dados/xml/.." becomes
    // "/dados" and is stored as "/dados/".
    pasta_ = CaminhoComBarra(QDir::cleanPath(Q(Pasta)).toStdString());
    clear();
    if (!QDir(Q(pasta_)).isRoot()) addItem("..");
    for (const QString& nome : Entradas(pasta_, QDir::Dirs, {})) addItem(nome);
    if (arquivos_) arquivos_->DefinirPasta(pasta_);
    if (AoMudar) AoMudar();
}

void TListaPastas::Entrar(const QListWidgetItem* Item) {
    if (!Item) return;
    // The path is built in full before the call, whose clear() deletes Item; Item must not be used
    // afterwards.
    DefinirPasta(pasta_ + Item->text().toStdString());
}
