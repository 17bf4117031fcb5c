/*
 * Prepares the CT-e record window to send its requests to a local fake authority, and builds
 * signed CT-e files for tests to feed it. The constructor makes the folders, fills the settings
 * controls and the component's paths, then applies them, so a test starts with a configured
 * window. A test clicks through Clicar, which returns only when the fiscal task is over, and then
 * reads what was sent with Acoes and UltimoPedido, both working from the authority's list of
 * requests. GravarCTeDeTeste stands apart from the window: it signs with a component of its own.
 */
#include "ServicosFiscaisFixture.h"

#include <filesystem>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "AssinadorTeste.h"
#include "ConhecimentoFixture.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "TestCertificates.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"

ServicosFiscais::ServicosFiscais() {
    // Starting the authority emptied the test's folder, the station's included.
    std::filesystem::create_directories(estacao_.Instalacao());
    std::filesystem::create_directories(estacao_.Programa());
    std::filesystem::create_directories(PastaCTe());

    Tfrmnota& j = J();
    // The combo boxes need their entries before the selections below, because setCurrentIndex on
    // an empty QComboBox selects nothing.
    j.PreencherListasCharset();
    j.PreencherListasComponentes();
    j.cbSSLLib->setCurrentIndex(libOpenSSL);
    j.cbCryptLib->setCurrentIndex(cryOpenSSL);
    j.cbHttpLib->setCurrentIndex(httpWinHttp);
    j.cbXmlSignLib->setCurrentIndex(xsLibXml2);
    j.cbVersaoDF->setCurrentIndex(j.cbVersaoDF->findText("ve300"));
    j.edtCaminho->setText(QString::fromStdString(CertificadoTeste("a1.pfx")));
    j.edtSenha->setText(SenhaCertificadoTeste);
    j.edtArquivosCA->setText(QString::fromStdString(CertificadoTeste("ca.pem")));
    j.rgTipoAmb->SetItemIndex(1);
    j.seTimeOut->setValue(30000);
    j.ckSalvar->setChecked(true);
    j.cbxVisualizar->setChecked(false);
    cte::TConfiguracoesCTe& config = j.ROZuCTe1().Configuracoes();
    config.Arquivos().SetIniServicos(GravarServicosCTeTeste(estacao_.Base(), autoridade_.Url("")));
    config.Arquivos().SetPathSalvar(PastaCTe());
    config.Arquivos().PathCTe = PastaCTe();
    config.Arquivos().SetPathSchemas(PastaSchemasCTe());
    config.Certificados().VerificarValidade = false;  // the fixture's clock is past the test certificate's end
    // Comes last so that it finds both the controls and the component's paths already set.
    j.AplicarConfiguracao();
}

// Gives one entry per request, an empty one included when no action is found, so positions match
// those of Requisicoes; UltimoPedido depends on that.
std::vector<std::string> ServicosFiscais::Acoes() const {
    std::vector<std::string> acoes;
    for (const TFakeAuthority::Requisicao& r : autoridade_.Requisicoes()) {
        std::string acao = r.Cabecalho("SOAPAction");
        if (acao.empty()) {  // SOAP 1.2 carries it in the content type
            const std::string tipo = r.Cabecalho("Content-Type");
            const size_t inicio = tipo.find("action=");
            if (inicio != std::string::npos) acao = tipo.substr(inicio + 7);
        }
        while (!acao.empty() && (acao.back() == '"' || acao.back() == ';')) acao.pop_back();
        // Cutting after the last slash also drops an opening quote: "ns/enviCTe" in quotes gives
        // enviCTe. Without a slash, npos + 1 wraps to 0 and the whole text is kept.
        acoes.push_back(acao.substr(acao.find_last_of('/') + 1));
    }
    return acoes;
}

std::string ServicosFiscais::UltimoPedido(const std::string& Acao) const {
    const std::vector<TFakeAuthority::Requisicao> pedidos = autoridade_.Requisicoes();
    const std::vector<std::string> acoes = Acoes();
    // Walks from the newest request back; testing i before the decrement ends the loop at 0
    // without wrapping the unsigned index, and an empty list skips it.
    for (size_t i = pedidos.size(); i-- > 0;)
        if (acoes[i] == Acao) return pedidos[i].CorpoBytes;
    return "";
}

void ServicosFiscais::Clicar(QAbstractButton* Botao) {
    Botao->click();
    J().ExecutorFiscal().AguardarTermino();
}

std::vector<std::string> ServicosFiscais::Linhas(const QPlainTextEdit* Memo) {
    std::vector<std::string> linhas;
    const QString texto = Memo->toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo is answered here with
    // no lines. Blank lines inside a text are kept.
    if (texto.isEmpty()) return linhas;
    for (const QString& l : texto.split('\n')) linhas.push_back(l.toStdString());
    return linhas;
}

std::string GravarCTeDeTeste(const std::string& Gerador, const std::string& Arquivo, int nCT,
                             const std::string& Protocolo, const std::function<void(cte::TCTe&)>& Ajuste,
                             const std::string& Certificado) {
    cte_teste::ComponenteCTeTeste gerador(cte::moCTe, Gerador);
    if (!Certificado.empty()) gerador.Config().Certificados().SetArquivoPFX(CertificadoTeste(Certificado));
    gerador.Config().WebServices().Ambiente = taHomologacao;
    gerador.Config().WebServices().SetUF("MG");
    cte::Conhecimento& documento = gerador.NovoDocumento(nCT);
    cte::TCTe& c = documento.CTe;
    c.ide.tpAmb = taHomologacao;
    // State code 31 is also the start of the municipality code 3106200 below; change them
    // together.
    c.ide.cUF = 31;
    c.emit.enderEmit.cMun = 3106200;
    c.emit.enderEmit.xMun = "Belo Horizonte";
    c.emit.enderEmit.UF = "MG";
    // Runs after the defaults, so it can replace them, and before signing, so the signature covers
    // its changes.
    if (Ajuste) Ajuste(c);
    gerador.Componente.Conhecimentos().Assinar();
    const std::string chave = documento.NumID();
    std::string xml = documento.XMLAssinado();
    // Without a protocol the signed CT-e is written as it is. With one, its XML declaration is
    // removed, since a declaration may stand only at the start of a document. The digest is still
    // taken from the signed text, because xml is assigned only once the whole expression is built.
    if (!Protocolo.empty())
        xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc versao=\"3.00\" "
            "xmlns=\"http://www.portalfiscal.inf.br/cte\">" +
            RetirarDeclaracaoXML(xml) + "<protCTe versao=\"3.00\"><infProt Id=\"CTe" + Protocolo +
            "\"><tpAmb>2</tpAmb><verAplic>MG-CTe</verAplic><chCTe>" + chave +
            "</chCTe><dhRecbto>2030-09-30T10:00:00-03:00</dhRecbto><nProt>" + Protocolo + "</nProt>" +
            DigValDoAssinado(xml) +
            "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></cteProc>";
    GravarArquivoTexto(Arquivo, xml);
    return chave;
}

std::string ServicosFiscais::GravarCTe(const std::string& Arquivo, int nCT, const std::string& Protocolo,
                                       const std::function<void(cte::TCTe&)>& Ajuste) {
    return GravarCTeDeTeste(estacao_.Base() + "/gerador", Arquivo, nCT, Protocolo, Ajuste);
}

// Both folders end in a slash, so callers append a file name directly.
std::string ServicosFiscais::PastaEmpresa() const { return estacao_.Instalacao() + "/EMPRESA/"; }
std::string ServicosFiscais::PastaCTe() const { return PastaEmpresa() + "CTE/"; }
