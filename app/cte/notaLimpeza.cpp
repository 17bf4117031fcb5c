/*
 * Builds the row holding both buttons and cleans the company's CT-e folder on a click; the two
 * paths differ in the cleanup mode and in whether a message follows.
 */
#include <QHBoxLayout>
#include <QPushButton>

#include "app/base/FabricaControles.h"
#include "app/base/LimpezaArquivos.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/cte/nota.h"

// The cleanup buttons of the maintenance page: the visible one, and its hidden twin that the reprint clicks.

QWidget* Tfrmnota::MontarLimpezaArquivos(QWidget* Pai) {
    auto* linha = new QWidget(Pai);
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    BitBtn47 = controles::Botao("BitBtn47", "Limpar arquivos desnecessarios", linha);
    btlimpa = controles::Botao("btlimpa", "limpar arquivos invisivel", linha);
    // Hidden but left enabled: click() called from code still works on a hidden button, while a
    // disabled one would ignore it.
    btlimpa->setVisible(false);
    layout->addWidget(BitBtn47);
    layout->addWidget(btlimpa);
    layout->addStretch();
    connect(BitBtn47, &QPushButton::clicked, this,
            [this] { Executar("Limpar arquivos desnecessarios", &Tfrmnota::BitBtn47Click); });
    connect(btlimpa, &QPushButton::clicked, this,
            [this] { Executar("limpar arquivos invisivel", &Tfrmnota::btlimpaClick); });
    return linha;
}

void Tfrmnota::BitBtn47Click() {
    LimparArquivos(PastasEmpresa(BancoEmpresa()).CTe, TLimpezaArquivos::Visivel);
    Prompter().Mensagem(MensagemLimpezaArquivos);
}

// Adds no message of its own to the reprint that triggers it.
void Tfrmnota::btlimpaClick() { LimparArquivos(PastasEmpresa(BancoEmpresa()).CTe, TLimpezaArquivos::Oculta); }
