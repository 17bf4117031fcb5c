/*
 * Prepares one authorized CT-e as a file, a database record and a component configuration, then
 * gives tests the means to drive the correction window and read back what was sent. The key
 * returned by GravarCTe joins the parts: it names the file and fills the record. Requests go to
 * autoridade_, whose log the query methods search afterwards.
 */
#include "CartaCorrecaoFixture.h"

#include <filesystem>

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "TestCertificates.h"
#include "app/cte/correcao/correcao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

CartaCorrecaoTeste::CartaCorrecaoTeste() {
    DefinirRelogio({});
    std::string chave;
    const std::string escrito = GravarCTe(
        "cte8.xml", 8, [](cte::TCTe& c) { c.ide.tpAmb = taHomologacao; }, true, &chave);
    chave_ = chave;
    // ArquivoCTe() builds the name from chave_, so the key has to be stored before this rename.
    std::filesystem::rename(escrito, ArquivoCTe());
    NovoRegistro("8",
                 {{"Enviada", 1},
                  {"Chave_acesso", QString::fromStdString(chave_)},
                  {"OPCIONAL", QString::fromUtf8(TextoCorrecao)}},
                 {{}});

    cte::TConfiguracoesCTe& config = J().ROZuCTe1().Configuracoes();
    config.Geral().SetSSLCryptLib(cryOpenSSL);
    config.Geral().SetSSLXmlSignLib(xsLibXml2);
    config.Geral().SetSSLHttpLib(httpWinHttp);
    config.Geral().VersaoDF = cte::ve300;
    config.Geral().RetirarAcentos = false;
    config.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    config.Certificados().SetSenha(SenhaCertificadoTeste);
    config.WebServices().Ambiente = taHomologacao;
    config.WebServices().Visualizar = false;
    config.WebServices().SetTimeOut(30000);
    config.WebServices().TimeZoneConf.SetModoDeteccao(tzPCN);
    config.Arquivos().SetPathSchemas(PastaSchemasCTe());
    // The services file is written with the fake authority's own address, which is how the
    // component's requests reach it.
    config.Arquivos().SetIniServicos(GravarServicosCTeTeste(estacao_.Base(), autoridade_.Url("")));
    J().ROZuCTe1().SSL().ArquivosCA = {CertificadoTeste("ca.pem")};
}

// Runs before the members are destroyed, so windows awaiting deletion go while autoridade_ and
// impressao_ still exist.
CartaCorrecaoTeste::~CartaCorrecaoTeste() { Recolher(); }

std::string CartaCorrecaoTeste::PastaEmpresa(const std::string& Sub) const {
    return estacao_.Instalacao() + "/EMPRESA/" + Sub;
}

// No separator is added, so PastaCTe() has to end with one.
std::string CartaCorrecaoTeste::ArquivoCTe() const { return PastaCTe() + chave_ + "-cte.xml"; }

// The first Recolher removes a window closed earlier, which findChild could otherwise return. The
// second follows the wait because the window may close during its own task; the last search then
// gives null.
Tfrmcorrecao* CartaCorrecaoTeste::Abrir() {
    Recolher();
    J().BitBtn16->click();
    Aguardar(J().findChild<Tfrmcorrecao*>("frmcorrecao", Qt::FindDirectChildrenOnly));
    Recolher();
    return J().findChild<Tfrmcorrecao*>("frmcorrecao", Qt::FindDirectChildrenOnly);
}

void CartaCorrecaoTeste::Aguardar(Tfrmcorrecao* Janela) {
    if (Janela) Janela->AguardarTarefa();
}

// Qt holds deleteLater requests until an event loop takes them; sending them here deletes the
// windows at once, without a running loop.
void CartaCorrecaoTeste::Recolher() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void CartaCorrecaoTeste::EsperarCorrecao(const std::string& GrupoAntes, const std::string& Grupo,
                                         const std::string& CampoAntes, const std::string& Campo,
                                         const std::string& ValorAntes, const std::string& Valor,
                                         const std::string& Item) {
    prompter_.EsperarPergunta("Grupo a ser Corrigido:", "Grupo", GrupoAntes, Grupo);
    prompter_.EsperarPergunta("Qual campos sera Modificado:", "Campo", CampoAntes, Campo);
    prompter_.EsperarPergunta("Novo texto do campo:", "Conteudo", ValorAntes, Valor);
    prompter_.EsperarPergunta("Caso tenha mais info por Grupo:", "ex: 2 moto, 2veic padrao é 1", "", Item);
}

void CartaCorrecaoTeste::RespostaEvento(const nlohmann::json& Campos) {
    autoridade_.DefinirRegras(
        nlohmann::json::array({{{"match", {{"action", "cteRecepcaoEvento"}}}, {"fields", Campos}}}));
}

namespace {

// The opening mark has no ">", so a root with attributes, such as <eventoCTe versao="3.00">, is
// found too. Requests without that root are skipped.
std::vector<std::string> Pedidos(const TFakeAuthority& Autoridade, const std::string& Raiz) {
    std::vector<std::string> pedidos;
    for (const TFakeAuthority::Requisicao& r : Autoridade.Requisicoes()) {
        const std::string corpo = TextoEntreMarcas(r.Corpo, "<" + Raiz, "</" + Raiz + ">", true);
        if (!corpo.empty()) pedidos.push_back(corpo);
    }
    return pedidos;
}

}  // namespace

std::vector<std::string> CartaCorrecaoTeste::EventosRecebidos() const { return Pedidos(autoridade_, "eventoCTe"); }

std::vector<std::string> CartaCorrecaoTeste::ConsultasRecebidas() const { return Pedidos(autoridade_, "consSitCTe"); }

// Here the opening mark includes ">", so an element written with attributes is not matched.
std::string CartaCorrecaoTeste::Elemento(const std::string& Xml, const std::string& Nome) {
    return TextoEntreMarcas(Xml, "<" + Nome + ">", "</" + Nome + ">");
}

std::string CartaCorrecaoTeste::Op2Gravado() {
    // NULL gets a text of its own so that a test can tell it from a stored empty OP2.
    const QVariant valor = ColunaNota("8", "OP2");
    return valor.isNull() ? "(null)" : valor.toString().toStdString();
}
