/*
 * Builds a form whose boxes edit import columns of the current CT-e record through dtsnota, beside
 * a country list for looking up codes. The button hides the window without posting, so typed
 * values wait in the data set for whoever stores the record.
 */
#include "app/backoffice/seletores/NOTAIMPORTACAO.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/backoffice/seletores/Paises.h"
#include "app/base/ControlesDados.h"
#include "app/base/FabricaControles.h"
#include "app/base/NavegacaoEnter.h"
#include "app/dados/module.h"

namespace {

// Campo is both the bound column and the end of the box's object name; Rotulo is the visible
// label.
struct TCaixaImportacao {
    const char* Campo;
    const char* Rotulo;
};
constexpr TCaixaImportacao Caixas[] = {
    {"CODPAIS", "COD PAIS"},
    {"PAIS", "PAÍS"},
    {"DI", "NÚMERO DA DI"},
    {"DATAEMB", "DATA DO EMBARQUE"},
    {"DATAREG", "DATA DO REGISTRO"},
    {"LOCALDESEMB", "LOCAL DO DESEMBARAÇO"},
    {"UFDESEMB", "UF DO DESEMBARAÇO"},
    {"CODEXPORTADOR", "CÓDIGO DO EXPORTADOR"},
};

}  // namespace

TFRMNOTAIMPORTACAO::TFRMNOTAIMPORTACAO(Tfrmmodule& Modulo, QWidget* Dono) : QWidget(Dono, Qt::Window) {
    setObjectName("TFRMNOTAIMPORTACAO");
    setWindowTitle(QString::fromUtf8("NOTA DE IMPORTAÇÃO"));
    auto* layout = new QHBoxLayout(this);
    auto* dados = new QFormLayout;
    for (const TCaixaImportacao& c : Caixas) {
        // CODPAIS gives the name DBEditCODPAIS. The temporary string lives until the end of the
        // statement, so its c_str() stays valid during the call.
        QLineEdit* edit = controles::Edit((std::string("DBEdit") + c.Campo).c_str(), "", this);
        LigarEdit(edit, Modulo.DataSource("dtsnota"), c.Campo);
        dados->addRow(controles::Rotulo("", c.Rotulo, this), edit);
    }
    btnConfirmar = controles::Botao("btnConfirmar", "CONFIRMAR", this);
    dados->addRow(btnConfirmar);
    layout->addLayout(dados);
    auto* lista = new QVBoxLayout;
    lista->addWidget(controles::Rotulo("Label9", "PROCURE O CODIGO DO PAÍS", this));
    Memo1 = new TListaPaises("Memo1", this);
    lista->addWidget(Memo1, 1);
    layout->addLayout(lista, 1);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { hide(); });
    (new TNavegacaoEnter(this))->Instalar(this);
    resize(860, 420);
}
