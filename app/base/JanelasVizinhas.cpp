#include "app/base/JanelasVizinhas.h"

#include <map>

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

std::map<std::string, TFabricaJanela>& Fabricas() {
    static std::map<std::string, TFabricaJanela> fabricas;
    return fabricas;
}

// A dialog, so that a modal opening works as for the real window. It carries a hidden memo "Memo1" for the
// windows whose opener shows one (the update notice).
QWidget* CriarSubstituta(const std::string& Classe, const std::string& Titulo, QWidget* Dono) {
    auto* janela = new QDialog(Dono);
    janela->setObjectName(QString::fromStdString(Classe));
    janela->setWindowTitle(QString::fromStdString(Titulo));
    auto* layout = new QVBoxLayout(janela);
    auto* aviso = new QLabel(QString::fromUtf8(TextoJanelaIndisponivel), janela);
    aviso->setObjectName("lblIndisponivel");
    aviso->setWordWrap(true);
    layout->addWidget(aviso);
    auto* memo = new QPlainTextEdit(janela);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    memo->setVisible(false);
    layout->addWidget(memo);
    janela->resize(420, 160);
    return janela;
}

}  // namespace

void RegistrarJanela(const std::string& Classe, TFabricaJanela Fabrica) {
    if (Fabrica)
        Fabricas()[Classe] = std::move(Fabrica);
    else
        Fabricas().erase(Classe);
}

QWidget* CriarJanela(const std::string& Classe, const std::string& Titulo, QWidget* Dono) {
    auto f = Fabricas().find(Classe);
    return f != Fabricas().end() ? f->second(Dono) : CriarSubstituta(Classe, Titulo, Dono);
}
