/*
 * Shows the list of countries in a window of its own and copies the pick into the CT-e being
 * edited. The list hands the chosen line to Escolher through AoEscolher, and PaisDaLinha splits it
 * into code and name.
 */
#include "app/backoffice/seletores/paisexportacao.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/backoffice/seletores/Paises.h"
#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"

Tfrmpaisexportacao::Tfrmpaisexportacao(const TEdicaoCte& Edicao, QWidget* Dono) : QDialog(Dono), edicao_(Edicao) {
    setObjectName("Tfrmpaisexportacao");
    setWindowTitle(QString::fromUtf8("Selecione o país"));
    // Closing deletes the window, which is why Mostrar creates a new one per call and keeps no
    // pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(controles::Rotulo("Label1", "Dê 2 cliques para selecionar um País", this));
    Memo1 = new TListaPaises("Memo1", this);
    layout->addWidget(Memo1, 1);
    btnFechar = controles::Botao("btnFechar", "Fechar", this);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    Memo1->AoEscolher = [this](const std::string& Linha) { Escolher(Linha); };
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    resize(560, 420);
}

void Tfrmpaisexportacao::Escolher(const std::string& Linha) {
    const TPais pais = PaisDaLinha(Linha);
    // Code and name come from the same line and are written together, so the editor's two fields
    // agree.
    edicao_.codpaisext = pais.Codigo;
    edicao_.paisext = pais.Nome;
    Prompter().Mensagem("COMPLETE O RESTANTE DOS DADOS MANUALMENTE.");
    close();
}

void TSeletorPaisRetaguarda::Mostrar(const TEdicaoCte& Edicao) {
    auto* janela = new Tfrmpaisexportacao(Edicao, &Edicao.Janela);
    janela->setWindowFlag(Qt::Window);
    janela->show();
}
