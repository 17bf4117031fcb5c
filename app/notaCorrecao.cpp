// "CARTA COR.": the correction letter window for the current CT-e record.

#include <QHBoxLayout>
#include <QPushButton>

#include "app/correcao.h"
#include "app/module.h"
#include "app/nota.h"
#include "app/notaControles.h"

void Tfrmnota::MontarCartaCorrecao() {
    BitBtn16 = controles::Botao("BitBtn16", "CARTA COR.", paginaCtes);
    painelBotoesFiscais->addWidget(BitBtn16);
    connect(BitBtn16, &QPushButton::clicked, this, [this] { Executar("CARTA COR.", &Tfrmnota::BitBtn16Click); });
}

void Tfrmnota::BitBtn16Click() {
    modulo_.DataSet("tblnota").Open();
    modulo_.DataSet("tblitensnota").Open();
    auto* janela = new Tfrmcorrecao(*this);  // a child of this window; it deletes itself when closed
    janela->Mostrar();
}
