#include "EmissaoMdfeFixture.h"

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "FakeAuthority.h"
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
    for (const auto& esquema : fs::directory_iterator(PastaSchemasMDFe()))
        fs::copy_file(esquema.path(), schemas + "/" + esquema.path().filename().string());
    Preparar();
    Escolher();
    RelogioNoPresente();
}

EmissaoMdfe::~EmissaoMdfe() {
    DefinirRelogio({});
    delete mesa_.data();
    impressao_.reset();
    DesligarComponentesDaJanela();
}

void EmissaoMdfe::ConfigurarAutoridade(const TFakeAuthority& Autoridade) {
    J().edtCaminho->setText(Q(CertificadoTeste("a1.pfx")));
    J().edtSenha->setText(SenhaCertificadoTeste);
    J().edtNumSerie->clear();
    J().cbCryptLib->setCurrentIndex(cryOpenSSL);
    J().cbXmlSignLib->setCurrentIndex(xsLibXml2);
    J().cbHttpLib->setCurrentIndex(httpWinHttp);
    J().rgTipoAmb->SetItemIndex(1);
    J().cbUF->setCurrentText("MG");
    J().edtArquivosCA->setText(Q(CertificadoTeste("ca.pem")));
    M().ROZuMDFe1().Configuracoes().Arquivos().SetIniServicos(
        GravarServicosMDFeTeste(estacao_.Base() + "/servicos", Autoridade.Url("")));
}

void EmissaoMdfe::Configurar(const TFakeAuthority& Autoridade, const TPeerSmtp& Smtp) {
    ConfigurarAutoridade(Autoridade);
    J().edtHost->setText("127.0.0.1");
    J().edtPort->setText(Q(Smtp.Porta()));
    J().edtUser->setText("fiscal@transportes.test");
    J().edtPassword->setText("Senha#1");
    J().chkrecebecopia->setChecked(true);
}

void EmissaoMdfe::RelogioNoPresente() {
    DefinirRelogio({});
    int a, m, d, h, n, seg, ms;
    DecodeDateTime(Now(), a, m, d, h, n, seg, ms);
    const TDateTime agora = EncodeDateTime(a, m, d, h, n, seg);
    DefinirRelogio([agora] { return agora; });
}

void EmissaoMdfe::Clicar(QPushButton* Botao) {
    Botao->click();
    EsperarExecutor();
}

void EmissaoMdfe::EsperarExecutor() {
    while (M().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

std::string EmissaoMdfe::PastaMdfe() { return PastasEmpresa("ALFA BETA").MDFe + "/"; }

std::vector<std::string> EmissaoMdfe::Manifesto1() {
    return Consultar("SELECT `chave_acesso`, `protocolo`, `enviado`, `encerrado`, `cancelado` FROM `mdfe`")[0];
}
