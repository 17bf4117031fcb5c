#include <QLineEdit>

#include "app/base/ComponentesFiscais.h"
#include "app/base/Prompter.h"
#include "app/base/SelecionarCertificado.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/certstore/TokenPKCS11.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Arquivos.h"

// The certificate choices of the settings tab (the facade's own chooser, the store list window, a PFX file, a PFX
// imported into the store), the chooser of the start, the PIN a card refused and the logo file.

namespace {

// Puts the chosen file's full name into the edit; a cancelled dialog leaves it as it was.
void EscolherArquivo(QLineEdit* Edit, const std::string& Titulo, const std::string& Filtro,
                     const std::string& Extensao) {
    if (auto arquivo = Prompter().AbrirArquivo(Titulo, PastaDoPrograma(), Filtro, Extensao))
        Edit->setText(QString::fromStdString(*arquivo));
}

constexpr const char* FiltroPFX = "Arquivos PFX (*.pfx *.p12)|*.pfx;*.p12|Todos os Arquivos (*.*)|*.*";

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

// The PFX is checked with its password before anything is written (only a small regular file is read, and one
// that asks for too many rounds is refused before any is run); the store keeps it with the password encrypted, and
// the serial number goes into edtNumSerie for the next save.
void Tfrmnota::btnImportarPFXClick() {
    const char* titulo = "Importar Certificado PFX";
    const auto arquivo = Prompter().AbrirArquivo(titulo, PastaDoPrograma(), FiltroPFX, "pfx");
    if (!arquivo) return;
    const std::string dados = LerArquivoPFX(*arquivo);  // a pipe or a large file is refused before the password
    const auto senha = Prompter().PerguntarSenha(titulo, "Senha do certificado");
    if (!senha) return;
    TPastaCertificados pasta(ROZuCTe1().SSL().PastaCertificados);
    const std::string serie = pasta.Adicionar(dados, *senha);
    edtNumSerie->setText(QString::fromStdString(serie));
    Prompter().Mensagem("Certificado importado para a pasta de certificados, número de série " + serie +
                        ". Clique em \"Salvar Configurações\" para usá-lo.");
}

// The PIN leaves the box and the settings file only where they still hold that PIN, so that no later start
// offers it to the card again; the box then waits for the right one.
void Tfrmnota::EsquecerPINRecusado(const std::string& PIN) {
    if (edtSenha->text().toStdString() == PIN) edtSenha->clear();
    TIniFile ini(ArquivoConfiguracao());
    const TConfiguracoes& conf = ROZuCTe1().Configuracoes();
    if (conf.DecifrarSenhaIni(ini.ReadString("Certificado", "Senha", ""), "") != PIN) return;
    ini.MarcarSigiloso();  // it keeps the passwords, encrypted
    ini.WriteString("Certificado", "Senha", conf.CifrarSenhaIni(""));
}

void Tfrmnota::OferecerCertificado() {
    if (certificadoOferecido_ || !EmpresaAberta()) return;
    certificadoOferecido_ = true;
    if (!CampoEmpresa("numeroserie").empty() || !edtCaminho->text().trimmed().isEmpty()) return;
    DefinirModuloPKCS11(edtModuloPKCS11->text().toStdString());
    TDFeSSL& ssl = ROZuNFe1().SSL();
    ssl.LerCertificadosStore();
    if (ssl.ListaCertificados().Count() == 0) return;
    const std::string serie = ssl.SelecionarCertificado();
    if (serie.empty()) return;
    TDataSet& empresa = modulo_.Table("tblempresa");
    empresa.Edit();
    empresa.FieldByName("numeroserie").SetAsString(serie);
    empresa.Post();
}

void Tfrmnota::sbtnLogoMarcaClick() {
    EscolherArquivo(edtLogoMarca, "Selecione o Logo", "Arquivos BMP (*.bmp)|*.bmp|Todos os Arquivos (*.*)|*.*", "bmp");
}
