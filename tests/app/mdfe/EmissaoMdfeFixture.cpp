#include "EmissaoMdfeFixture.h"

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "FakeAuthority.h"
#include "JanelaFiscalFixture.h"
#include "RelogioFixo.h"
#include "Schemas.h"
#include "ServicosMDFeTeste.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/PrompterQt.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/DateTime.h"
#include "print/FerramentasPdf.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& Texto) { return QString::fromStdString(Texto); }

}  // namespace

EmissaoMdfe::EmissaoMdfe() {
    LigarComponentesAJanela();
    impressao_ = std::make_unique<TComServicoGravador>();
    Empresa("email2", "seguro2@seguradora.test");
    NovoCte({{"NotaFiscal", "77"},
             {"RazaoSocial", "Cliente Ação Ltda"},
             {"emailcli", "cliente@cliente.test"},
             {"Chave_acesso", QString::fromStdString(ChaveCTe(77))}},
            {});
    TIniEstacao config(TArquivoEstacao::ConfigCte);
    config.Gravar(chave::emailativo, "S");
    config.Gravar(chave::xseg, "S");
    const std::string schemas = PastasEmpresa("ALFA BETA").SchemasMDFe;
    fs::create_directories(schemas);
    // copy_file throws when the target exists, so the folder must not hold these schemas
    // beforehand.
    for (const auto& esquema : fs::directory_iterator(PastaSchemasMDFe()))
        fs::copy_file(esquema.path(), schemas + "/" + esquema.path().filename().string());
    Preparar();
    Escolher();
    RelogioNoPresente();
}

EmissaoMdfe::~EmissaoMdfe() {
    DefinirRelogio({});
    // The desk goes before the print recorder and the component links, so no open window outlives
    // what it was set up with.
    delete mesa_.data();
    impressao_.reset();
    DesligarComponentesDaJanela();
}

void EmissaoMdfe::ConfigurarAutoridade(const TFakeAuthority& Autoridade) {
    ConfigurarCertificadoTeste(J(), CertificadoTeste("a1.pfx"));
    J().cbUF->setCurrentText("MG");
    // The services file is written under the station's own folder with the fake authority's
    // address, so this must run before anything is transmitted.
    M().ROZuMDFe1().Configuracoes().Arquivos().SetIniServicos(
        GravarServicosMDFeTeste(estacao_.Base() + "/servicos", Autoridade.Url("")));
}

void EmissaoMdfe::Configurar(const TFakeAuthority& Autoridade, const TPeerSmtp& Smtp) {
    ConfigurarAutoridade(Autoridade);
    ConfigurarEmailTeste(J(), Smtp);
}

void EmissaoMdfe::RelogioNoPresente() { FixarNoPresente(); }

// The click can return while the fiscal job is still running, so results are to be checked only
// after this method returns.
void EmissaoMdfe::Clicar(QPushButton* Botao) {
    Botao->click();
    EsperarExecutor();
}

// Events are processed during the wait, so the window stays able to react to the job. With an idle
// runner it returns at once.
void EmissaoMdfe::EsperarExecutor() {
    while (M().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// Ends in a slash, so a file name can be appended directly.
std::string EmissaoMdfe::PastaMdfe() { return PastasEmpresa("ALFA BETA").MDFe + "/"; }

// Takes the first row without a WHERE or an order, so it suits a table holding exactly one
// manifest. The cells come as key, protocol, sent, closed, cancelled.
std::vector<std::string> EmissaoMdfe::Manifesto1() {
    return Consultar("SELECT `chave_acesso`, `protocolo`, `enviado`, `encerrado`, `cancelado` FROM `mdfe`")[0];
}
