/*
 * Readies a main window to send CT-e events to a fake authority, and builds the records, files,
 * failure cases and prompt texts the tests work with. The constructor fixes the clock and then
 * configures the window; another window can go through the same configuration. A test stores an
 * issued CT-e, clicks through Clicar, which returns once the send has ended, and then reads the
 * requests the authority received and the print orders recorded.
 */
#include "EventosCTeFixture.h"

#include <filesystem>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "TestCertificates.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The clock is reset before Date() is read, so the day is today's and not that of a clock set
// earlier. The time is added as a fraction of a day: 14:05:09 is 50709 of 86400 seconds, about
// 0.587.
TDateTime HojeAs14h05() {
    DefinirRelogio({});
    return Date() + EncodeTime(14, 5, 9);
}

}  // namespace

// Agora is declared before relogioDeHoje_, so it is ready when the clock takes it. The window is
// configured in the body because that needs autoridade_, which is built after both.
EventosCTeTeste::EventosCTeTeste() : Agora(HojeAs14h05()), relogioDeHoje_(Agora) { ConfigurarJanela(J()); }

void EventosCTeTeste::ConfigurarJanela(Tfrmnota& Janela) {
    cte::TROZuCTe& componente = Janela.ROZuCTe1();
    cte::TConfiguracoesCTe& config = componente.Configuracoes();
    config.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    config.Certificados().SetSenha(SenhaCertificadoTeste);
    config.Geral().SetSSLCryptLib(cryOpenSSL);
    config.Geral().SetSSLXmlSignLib(xsLibXml2);
    config.Geral().SetSSLHttpLib(httpWinHttp);
    config.WebServices().Ambiente = taHomologacao;
    Janela.rgTipoAmb->SetItemIndex(1);  // the settings tab shows it as well: its own requests go there
    config.WebServices().Visualizar = false;
    config.Geral().RetirarAcentos = false;
    config.WebServices().SetTimeOut(30000);
    // Both environments' addresses: an event goes to the one its CT-e was authorized in.
    const std::string url = autoridade_.Url("");
    // Both service lists get the same url, so requests for either environment reach the one fake
    // authority.
    config.Arquivos().SetIniServicos(GravarServicosTeste(
        estacao_.Base(), "ServicosCTe.ini", TextoServicosCTeTeste(url) + TextoServicosCTeTesteProducao(url)));
    config.Arquivos().SetPathSchemas(PastaSchemasCTe());
    componente.SSL().ArquivosCA = {CertificadoTeste("ca.pem")};
    Janela.ROZuCTeDACTeRL1().SetPathPDF(PastaCTe());
}

std::string EventosCTeTeste::DataDeHoje() const { return DataCurtaSistema(Agora); }

std::string EventosCTeTeste::NovoCTeEmitido(int nCT, const TColunas& Colunas) {
    std::string chave;
    // Issued in homologation, where its events go.
    const std::string escrito = GravarCTe(
        "novo.xml", nCT, [](cte::TCTe& C) { C.ide.tpAmb = taHomologacao; }, true, &chave);
    // The key is known only after GravarCTe has written the file, hence the provisional name and
    // the rename.
    std::filesystem::rename(escrito, PastaCTe() + chave + "-cte.xml");
    TColunas colunas = {{"Chave_acesso", QString::fromStdString(chave)},
                        {"Protocolo", QString::fromStdString(ProtocoloDe(nCT))},
                        {"Enviada", 1}};
    // The caller's columns go after the defaults, so that one named in both, such as Protocolo,
    // ends with the caller's value.
    colunas.insert(colunas.end(), Colunas.begin(), Colunas.end());
    NovoRegistro(std::to_string(nCT), colunas, {{{"XPED", "112.223.330/001-81"}, {"Descprod", "Recebedor Ação"}}});
    Itens().Refresh();
    return chave;
}

std::string EventosCTeTeste::OutroCTe(int nCT, std::string& Chave) {
    return GravarCTe(
        "outro-" + std::to_string(nCT) + "-cte.xml", nCT, [](cte::TCTe& C) { C.ide.tpAmb = taHomologacao; }, true,
        &Chave);
}

std::vector<EventosCTeTeste::TFalhaAposResposta> EventosCTeTeste::FalhasAposResposta(int Recusa) {
    std::vector<TFalhaAposResposta> falhas;
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) falhas.push_back({c.Descricao, c.Falha});
    // Only a COMMIT that did not run gets a second case, with the kept answer lost too. One loss
    // that ran and one that did not make three cases.
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa))
        if (!c.Gravou) falhas.push_back({std::string(c.Descricao) + ", the kept answer lost", c.Falha, true});
    return falhas;
}

std::vector<EventosCTeTeste::TArquivoAlheio> EventosCTeTeste::ArquivosAlheios(const std::string& Registrado,
                                                                              const std::string& ChaveRegistrada) {
    return {{"another key's", [Registrado](const std::string&) { return Registrado; }},
            {"another sequence's", [Registrado, ChaveRegistrada](const std::string& Chave) {
                 // The key is replaced as well, so the sequence is all that sets this file apart
                 // from the key's own event. Registrado must hold sequence 1, or the text keeps
                 // its sequence.
                 return StringReplace(StringReplace(Registrado, ChaveRegistrada, Chave), "<nSeqEvento>1<",
                                      "<nSeqEvento>2<");
             }}};
}

void EventosCTeTeste::AbaEm(Tfrmnota& Janela, TpcnTipoAmbiente Ambiente) {
    const QList<QRadioButton*> botoes = Janela.rgTipoAmb->findChildren<QRadioButton*>();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(botoes.size(), 2);
    // The enum value serves as the button's index, and homologation is 1, as in ConfigurarJanela.
    QTest::keyClick(botoes[Ambiente], Qt::Key_Space);
    ASSERT_EQ(Janela.rgTipoAmb->ItemIndex(), Ambiente);
    Janela.ROZuCTe1().Configuracoes().WebServices().Ambiente = Ambiente;
}

std::string EventosCTeTeste::DestinoSP(TpcnTipoAmbiente Ambiente) {
    return Ambiente == taProducao ? "a SEFAZ de SP, em produção" : "a SEFAZ de SP, em homologação";
}

std::string EventosCTeTeste::CancelamentoSemArquivo(const std::string& Numero, const std::string& Chave,
                                                    const std::string& Protocolo, TpcnTipoAmbiente Ambiente) {
    // The "n" joins the article that opens DestinoSP's text: "n" and "a SEFAZ de SP" read "na
    // SEFAZ de SP".
    return "Nenhum arquivo foi escolhido. Cancelar o CT-e " + Numero + " n" + DestinoSP(Ambiente) + ", com a chave " +
           Chave + " e o protocolo " + Protocolo + " que o registro guarda?";
}

void EventosCTeTeste::Clicar(QPushButton* Botao) {
    Botao->click();
    // The wait is on the executor of J(), so a send started from another window's button is not
    // waited for here.
    J().ExecutorFiscal().AguardarTermino();
}

std::vector<TFakeAuthority::Requisicao> EventosCTeTeste::Eventos() const {
    std::vector<TFakeAuthority::Requisicao> eventos;
    for (TFakeAuthority::Requisicao& r : autoridade_.Requisicoes())
        if (r.Corpo.find("<eventoCTe") != std::string::npos) eventos.push_back(std::move(r));
    return eventos;
}

std::string EventosCTeTeste::Campo(const std::string& Xml, const std::string& Tag) {
    return LerConteudoTag(Xml, Tag, false, true, false);
}

int EventosCTeTeste::Impressoes(const std::string& Tipo) {
    int n = 0;
    for (const auto& pedido : impressao_->Pedidos) n += pedido.Tipo == Tipo;
    return n;
}
