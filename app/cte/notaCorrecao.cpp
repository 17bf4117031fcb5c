// "CARTA COR.": the correction letter window for the current CT-e record.

#include <QPushButton>

#include "app/base/LinhaQuebravel.h"
#include "app/cte/correcao/correcao.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

void Tfrmnota::MontarCartaCorrecao() {
    painelBotoesFiscais->addWidget(
        MontarBotao({&Tfrmnota::BitBtn16, "BitBtn16", "CARTA COR.", &Tfrmnota::BitBtn16Click}, paginaCtes));
}

void Tfrmnota::BitBtn16Click() {
    modulo_.DataSet("tblnota").Open();
    modulo_.DataSet("tblitensnota").Open();
    auto* janela = new Tfrmcorrecao(Sessao());  // a child of this window; it deletes itself when closed
    janela->Mostrar();
}
