// The place in the window: "GERAR CTE" and "VISUALIZAR CTE" among the CTES tab's fiscal buttons, the reply
// page "Dados", the fiscal task runner, and the watch that forgets the start city of the service when the current
// record becomes another one.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>

#include "app/base/FabricaControles.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

namespace {

// The identity of tblnota's current row: its key, null without a row (closed, empty, or a new row not stored
// yet).
QVariant RegistroAtual(TDataSet& Nota) {
    const int indice = Nota.IndiceCampo("INDEX");
    if (!Nota.Active() || Nota.IsEmpty() || indice < 0) return {};
    return Nota.Fields(indice).Value();
}

}  // namespace

// Made after every tab, so that the buttons follow the others of the row. The watch compares keys: a post or a
// re-read of the same record keeps the start city and the record's own city that the save or the city pick set
// for it; another record starts without them.
void Tfrmnota::LigarEmissao() {
    const TBotaoAcao botoes[] = {
        {&Tfrmnota::BitBtn8, "BitBtn8", "GERAR CTE", &Tfrmnota::BitBtn8Click},
        {&Tfrmnota::BitBtn37, "BitBtn37", "VISUALIZAR CTE", &Tfrmnota::BitBtn37Click},
    };
    for (const TBotaoAcao& b : botoes) painelBotoesFiscais->addWidget(MontarBotao(b, paginaCtes));

    auto* respostas = findChild<QTabWidget*>("PageControlRespostas");
    MemoDados = new QPlainTextEdit(respostas);
    MemoDados->setObjectName("MemoDados");
    MemoDados->setReadOnly(true);
    respostas->addTab(MemoDados, "Dados");

    // While a fiscal task works with the components, nothing else may use them, apply settings to them (the
    // settings' save, the company switch) or move the record the task will write.
    executorFiscal_ = std::make_unique<TExecutorFiscal>(Gauge1);
    for (int i = 0; i < painelBotoesFiscais->count(); ++i)
        if (QWidget* botao = painelBotoesFiscais->itemAt(i)->widget()) executorFiscal_->AdicionarBotao(botao);
    for (QWidget* botao :
         {BitBtn4, BtIncluir, BitBtn5, BitBtn3, BtExcluir, BitBtn23, BitBtn12, BitBtn61, BitBtn10, btnAlterarEmpresa})
        executorFiscal_->AdicionarBotao(botao);

    TDataSet& nota = modulo_.DataSet("tblnota");
    auto ultimo = std::make_shared<QVariant>(RegistroAtual(nota));
    const int observador = nota.Observar([this, &nota, ultimo](TMudancaDataSet Mudanca, int) {
        if (Mudanca != TMudancaDataSet::Dados) return;
        QVariant atual = RegistroAtual(nota);
        if (atual == *ultimo) return;
        *ultimo = std::move(atual);
        for (std::string* cidade : {&cMunIni1, &xmun1, &ufmun1, &codmunnormal, &cidadenormal, &ufnormal, &codestnormal})
            cidade->clear();
    });
    // The data module outlives the window; the deleter runs once, when the window goes.
    vigiaRegistro_ = std::shared_ptr<void>(nullptr, [&nota, observador](void*) { nota.DeixarDeObservar(observador); });
}

void Tfrmnota::OrdenarBotoesFiscais() {
    QWidget* const ordem[] = {BitBtn8,  BitBtn37, BitBtn14, bitbtn11, BitBtn16, btnCancNF,
                              BitBtn41, BitBtn43, BitBtn7,  BitBtn9,  BitBtn42, Label38};
    int posicao = 0;
    for (QWidget* controle : ordem) {
        painelBotoesFiscais->removeWidget(controle);
        painelBotoesFiscais->insertWidget(posicao++, controle);
    }
}
