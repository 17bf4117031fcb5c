#include <QLineEdit>

#include "app/base/ComponentesFiscais.h"
#include "app/base/Prompter.h"
#include "app/base/SelecionarCertificado.h"
#include "app/cte/nota.h"
#include "platform/rtl/Arquivos.h"

// The certificate choices of the settings tab (the facade's own chooser, the store list window, a PFX file) and
// the logo file.

namespace {

// Puts the chosen file's full name into the edit; a cancelled dialog leaves it as it was.
void EscolherArquivo(QLineEdit* Edit, const std::string& Titulo, const std::string& Filtro,
                     const std::string& Extensao) {
    if (auto arquivo = Prompter().AbrirArquivo(Titulo, PastaDoPrograma(), Filtro, Extensao))
        Edit->setText(QString::fromStdString(*arquivo));
}

}  // namespace

void Tfrmnota::sbtnGetCertClick() {
    edtNumSerie->setText(QString::fromStdString(ROZuCTe1().SSL().SelecionarCertificado()));
}

void Tfrmnota::sbtnNumSerieClick() {
    TDFeSSL& ssl = ROZuCTe1().SSL();
    ssl.LerCertificadosStore();
    if (!frmSelecionarCertificado) frmSelecionarCertificado = new TfrmSelecionarCertificado(this);
    frmSelecionarCertificado->Listar(ssl.ListaCertificados());
    if (frmSelecionarCertificado->exec() == QDialog::Accepted)
        edtNumSerie->setText(QString::fromStdString(frmSelecionarCertificado->NumeroSerieAtual()));
}

void Tfrmnota::sbtnCaminhoCertClick() {
    EscolherArquivo(edtCaminho, "Selecione o Certificado", "Arquivos PFX (*.pfx)|*.pfx|Todos os Arquivos (*.*)|*.*",
                    "pfx");
}

void Tfrmnota::sbtnLogoMarcaClick() {
    EscolherArquivo(edtLogoMarca, "Selecione o Logo", "Arquivos BMP (*.bmp)|*.bmp|Todos os Arquivos (*.*)|*.*", "bmp");
}
