/*
 * Puts the manifestation window up over the main window for a test and takes it down afterwards.
 * The constructor prepares the company's row and its schema folder first, then opens the window. A
 * test goes on with Configurar, which aims the settings at a fake authority, and with Clicar,
 * which presses a button and returns once the runner is idle. Resumo builds summary XML for
 * GravarResumo to leave in the company folder, while Linhas and Ultacesso read back what the
 * database holds.
 */
#include "ManifestFixture.h"

#include <filesystem>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "FakeAuthority.h"
#include "Schemas.h"
#include "ServicosNFeTeste.h"
#include "TestCertificates.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/PrompterQt.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Arquivos.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& Texto) { return QString::fromStdString(Texto); }

}  // namespace

JanelaManifest::JanelaManifest() {
    LigarComponentesAJanela();
    empresas_.Conexao().Executar("UPDATE `empresa` SET `Codest` = '31', `Ultacesso` = NULL WHERE `Nome` = 'ALFA BETA'");
    // The UPDATE went straight through the connection, so the dataset is reread before the window
    // opens on it.
    DS("tblempresa").Refresh();
    const std::string schemas = PastasEmpresa("ALFA BETA").SchemasNFe;
    fs::create_directories(fs::path(schemas).parent_path());
    // Only the parent folder is created above: the link itself must not exist yet, or this call
    // throws.
    fs::create_directory_symlink(PastaSchemasNFe(), schemas);
    janelaManifest_ = new TFRMMANIFEST(J().Sessao(), &J());
    // Closing leaves the object alive, so a test can still inspect it; the destructor deletes it.
    janelaManifest_->setAttribute(Qt::WA_DeleteOnClose, false);
    janelaManifest_->ROZuNFe1().OnAguardar = [this](int Ms) { aguardas_.push_back(Ms); };
    janelaManifest_->show();
}

JanelaManifest::~JanelaManifest() {
    // Goes before the base class is destroyed, because the window was built on that class's
    // session and main window. The QPointer yields null if the window is already gone, and
    // deleting null does nothing.
    delete janelaManifest_.data();
    DesligarComponentesDaJanela();
}

void JanelaManifest::Configurar(const TFakeAuthority& Autoridade) {
    J().edtCaminho->setText(Q(CertificadoTeste("a1.pfx")));
    J().edtSenha->setText(SenhaCertificadoTeste);
    J().edtNumSerie->clear();
    J().cbCryptLib->setCurrentIndex(cryOpenSSL);
    J().cbXmlSignLib->setCurrentIndex(xsLibXml2);
    J().cbHttpLib->setCurrentIndex(httpWinHttp);
    J().edtArquivosCA->setText(Q(CertificadoTeste("ca.pem")));
    M().rgTipoAmb->SetItemIndex(1);
    M().ROZuNFe1().Configuracoes().Arquivos().SetIniServicos(
        GravarServicosNFeTeste(estacao_.Base() + "/servicos", Autoridade.Url("")));
}

void JanelaManifest::Clicar(QPushButton* Botao) {
    Botao->click();
    EsperarExecutor();
}

// Pumps events instead of blocking, so work posted to this thread still runs; returns at once when
// the runner is idle.
void JanelaManifest::EsperarExecutor() {
    while (M().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

std::string JanelaManifest::Pasta() { return PastaDocsEmpresa("ALFA BETA"); }

std::string JanelaManifest::Chave(int Numero) {
    const std::string n = std::to_string(Numero);
    // 25 fixed digits, the number padded to nine and ten fixed digits make 44: Chave(12) carries
    // 000000012. Numero may have nine digits at most, since 9 - n.size() is unsigned.
    return "3123031122233300018155001" + std::string(9 - n.size(), '0') + n + "1000000010";
}

std::string JanelaManifest::Resumo(const std::string& Chave, const std::string& Nome, const std::string& VNF,
                                   const std::string& DhEmi, bool ComCPF) {
    const std::string emitente = ComCPF ? "<CPF>12345678909</CPF>" : "<CNPJ>11222333000181</CNPJ>";
    return "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" + Chave + "</chNFe>" +
           emitente + "<xNome>" + Nome + "</xNome><IE>0623079040081</IE><dhEmi>" + DhEmi +
           "</dhEmi><tpNF>1</tpNF><vNF>" + VNF +
           "</vNF><digVal>YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnc=</digVal><dhRecbto>2023-03-09T10:01:00-03:00</dhRecbto>"
           "<nProt>131230000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

void JanelaManifest::GravarResumo(const std::string& ChaveDoc, const std::string& Xml) {
    fs::create_directories(Pasta());
    GravarArquivoTexto(Pasta() + ChaveDoc + "-resNFe.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Xml);
}

std::vector<std::vector<std::string>> JanelaManifest::Linhas(const std::string& Colunas) {
    // The cast sorts by number, so event 10 comes after 2 and not before it.
    return Consultar("SELECT " + Colunas + " FROM `manifestacao` ORDER BY CAST(`Evento` AS UNSIGNED)");
}

std::string JanelaManifest::Ultacesso() {
    const auto linhas = empresas_.Conexao().Consultar("SELECT `Ultacesso` FROM `empresa` WHERE `Nome` = 'ALFA BETA'");
    // A NULL comes back as empty text; a missing company row makes at(0) throw.
    return linhas.at(0).at(0).toString().toStdString();
}
