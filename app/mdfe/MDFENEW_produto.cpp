/*
 * Builds the group box for the product's description and cargo kind, with no save button: each
 * control writes its own key through GravarAjuste. MontarManifesto does not ask these controls but
 * reads the same keys from the file, so a change counts once its signal has stored it.
 */
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "app/base/ArquivosEstacao.h"
#include "app/base/ComTitulo.h"
#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/base/TextoQt.h"
#include "app/mdfe/MDFENEW.h"

// The manifest's predominant product and its cargo kind, kept in the workstation's configcte.ini with the desk's
// other settings: read when the desk is made, written as the clerk changes them.

namespace {

// The cargo kinds of the layout, by their codes.
constexpr const char* TiposCarga[] = {
    "01 - Granel sólido",
    "02 - Granel líquido",
    "03 - Frigorificada",
    "04 - Conteinerizada",
    "05 - Carga Geral",
    "06 - Neogranel",
    "07 - Perigosa (granel sólido)",
    "08 - Perigosa (granel líquido)",
    "09 - Perigosa (carga frigorificada)",
    "10 - Perigosa (conteinerizada)",
    "11 - Perigosa (carga geral)",
};

// Opens the settings anew for each write. The wrapper is there because an exception must not leave
// a Qt slot.
void GravarAjuste(const char* Chave, const QString& Valor) {
    ExecutarMostrandoErro([&] { TIniEstacao(TArquivoEstacao::ConfigCte).Gravar(Chave, Valor.toStdString()); });
}

}  // namespace

QWidget* TFRMMDFENEW::MontarProdutoPredominante(QWidget* Pai) {
    const TIniEstacao config(TArquivoEstacao::ConfigCte);
    auto* grupo = new QGroupBox("Produto Predominante", Pai);
    auto* linha = new QGridLayout(grupo);
    edtprodpred = controles::Edit("edtprodpred", "", grupo);
    edtprodpred->setMaxLength(120);
    edtprodpred->setText(Q(config.Ler(chave::xProdPred, ProdutoPredominantePadrao)));
    cbtipocarga = controles::Lista("cbtipocarga", grupo);
    // The first two bytes become the item's data, "05" for "05 - Carga Geral", so every text must
    // begin with its two-digit code.
    for (const char* tipo : TiposCarga) cbtipocarga->addItem(QString::fromUtf8(tipo), QString::fromUtf8(tipo, 2));
    // An unknown code only makes the list show the default; the file keeps its value until the
    // clerk picks an item.
    const int atual = cbtipocarga->findData(Q(config.Ler(chave::tpCargaPred, TipoCargaPadrao)).trimmed());
    cbtipocarga->setCurrentIndex(atual >= 0 ? atual : cbtipocarga->findData(Q(TipoCargaPadrao)));
    linha->addWidget(ComTitulo("Descrição do Produto", edtprodpred, grupo), 0, 0);
    linha->addWidget(ComTitulo("Tipo de Carga", cbtipocarga, grupo), 0, 1);
    linha->setColumnStretch(0, 3);
    linha->setColumnStretch(1, 2);
    connect(edtprodpred, &QLineEdit::editingFinished, this,
            [this] { GravarAjuste(chave::xProdPred, edtprodpred->text().trimmed()); });
    // activated fires for the clerk's choices, not for setCurrentIndex, so filling the list writes
    // nothing.
    connect(cbtipocarga, &QComboBox::activated, this,
            [this] { GravarAjuste(chave::tpCargaPred, cbtipocarga->currentData().toString()); });
    return grupo;
}
