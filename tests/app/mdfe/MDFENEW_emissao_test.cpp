// "Gerar MDFe", "Status Serviço" and "Enviar por Email" against the fake authority over HTTPS (the A1 test
// certificate) and the local SMTP peer, with the real DAMDFE printing through a recording print service.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "EmissaoMdfeFixture.h"
#include "EsquemaFixture.h"
#include "FakeAuthority.h"
#include "MontarManifestoFixture.h"
#include "Schemas.h"
#include "ServicosMDFeTeste.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "Xmlsec1.h"
#include "app/CasosEmailCliente.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/PrompterQt.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "app/mdfe/Status.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "print/FerramentasPdf.h"

namespace mdfenew_emissao_test {

namespace {

namespace fs = std::filesystem;

QString Q(const std::string& Texto) { return QString::fromStdString(Texto); }

std::string Elemento(const std::string& Xml, const std::string& Tag) {
    std::smatch achado;
    return std::regex_search(Xml, achado, std::regex("<(?:\\w+:)?" + Tag + "(?: [^>]*)?>([^<]*)</")) ? achado[1].str()
                                                                                                     : "";
}

// The first element <Tag ...>...</Tag> of the text, whole.
std::string Trecho(const std::string& Xml, const std::string& Tag) {
    const size_t inicio = Xml.find("<" + Tag + " ");
    const size_t fim = Xml.find("</" + Tag + ">", inicio);
    return inicio == std::string::npos || fim == std::string::npos ? ""
                                                                   : Xml.substr(inicio, fim - inicio + Tag.size() + 3);
}

std::vector<std::string> LinhasMemo(const QPlainTextEdit* Memo) {
    std::vector<std::string> linhas;
    for (const QString& l : Memo->toPlainText().split('\n')) linhas.push_back(l.toStdString());
    return linhas;
}
bool MemoTem(const QPlainTextEdit* Memo, const std::string& Linha) {
    const auto linhas = LinhasMemo(Memo);
    return std::find(linhas.begin(), linhas.end(), Linha) != linhas.end();
}

// The whole road: the window keeps processing events while the worker waits between receipt polls, the manifest
// reaches the authority signed and valid, the row is recorded, the files written and the insurer and client
// mailed.
TEST_F(EmissaoMdfe, GerarMdfeEnviaRegistraImprimeEEnviaEmails) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp);

    std::mutex trava;
    std::condition_variable sinal;
    bool esperando = false, timerDisparou = false, botoesHabilitados = true;
    int gaugeNaJanela = 0;
    int esperas = 0;
    M().ROZuMDFe1().OnAguardar = [&](int) {
        std::unique_lock<std::mutex> bloqueio(trava);
        if (++esperas > 1) return;
        esperando = true;
        sinal.wait_for(bloqueio, std::chrono::minutes(1), [&] { return timerDisparou && gaugeNaJanela >= 98; });
        esperando = false;
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        std::lock_guard<std::mutex> bloqueio(trava);
        if (!esperando) return;
        timerDisparou = true;
        gaugeNaJanela = M().Gauge1->value();
        botoesHabilitados = M().btnGerarMdfe->isEnabled() || M().btnGravar->isEnabled();
        sinal.notify_all();
    });
    timer.start(10);
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Clicar(M().btnGerarMdfe);
    timer.stop();

    EXPECT_TRUE(timerDisparou);
    EXPECT_GE(gaugeNaJanela, 98);
    EXPECT_FALSE(botoesHabilitados);
    EXPECT_TRUE(M().btnGerarMdfe->isEnabled());
    EXPECT_EQ(M().Gauge1->value(), 100);

    std::vector<std::string> envios;
    for (const auto& p : autoridade.Requisicoes())
        if (p.Corpo.find("<enviMDFe") != std::string::npos) envios.push_back(p.Corpo);
    ASSERT_EQ(envios.size(), 1u);
    const std::string documento = Trecho(envios[0], "MDFe");
    ASSERT_FALSE(documento.empty()) << envios[0];
    EXPECT_EQ(ErrosDeEsquema(documento, "PL_MDFe_300b_NT2025.001/mdfe_v3.00.xsd"), "");
    EXPECT_TRUE(Xmlsec1Aceita(documento, estacao_.Base(), "http://www.portalfiscal.inf.br/mdfe:infMDFe"));
    EXPECT_EQ(Elemento(documento, "verProc"), "3.0.18");
    EXPECT_EQ(Elemento(documento, "xProd"), "CALCADOS EM GERAL");
    EXPECT_EQ(Elemento(documento, "qCTe"), "2");
    EXPECT_NE(Elemento(documento, "cMDF"), "00000001");
    size_t municipios = 0;
    for (size_t p = documento.find("<infMunDescarga>"); p != std::string::npos;
         p = documento.find("<infMunDescarga>", p + 1))
        ++municipios;
    EXPECT_EQ(municipios, 2u);
    EXPECT_NE(documento.find("SANTA BARBARA D"), std::string::npos);

    // The row, read on the test's own connection, and the files.
    std::smatch id;
    ASSERT_TRUE(std::regex_search(documento, id, std::regex("Id=\"MDFe([0-9]{44})\"")));
    const std::string chave = id[1].str();
    const std::string processado = LerArquivoBytes(PastaMdfe() + chave + "-mdfe.xml");
    EXPECT_NE(processado.find("<mdfeProc"), std::string::npos);
    const std::string nProt = Elemento(processado, "nProt");
    EXPECT_EQ(Manifesto1(), (std::vector<std::string>{chave, nProt, "1", "0", "0"}));
    EXPECT_TRUE(MemoTem(M().MemoDados, "Envio MDFe"));
    EXPECT_TRUE(MemoTem(M().MemoDados, "cStat: 104")) << M().MemoDados->toPlainText().toStdString();
    EXPECT_TRUE(MemoTem(M().MemoDados, "Protocolo: " + nProt));
    const std::string pdf = PastaMdfe() + "1.PDF";
    ASSERT_TRUE(ArquivoExiste(pdf));
    std::string texto = TextoPdf(pdf);
    std::erase_if(texto, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_NE(texto.find(chave), std::string::npos);
    EXPECT_EQ((*impressao_)->Pedidos.size(), 1u);
    M().PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    GravarImagem(&M(), "mdfe-respostas");

    // One insurer mail (only email2 is filled) and the client mail, no copy.
    const std::vector<nlohmann::json> sessoes = smtp.Sessoes(2);
    ASSERT_EQ(sessoes.size(), 2u);
    const char* para[] = {"seguro2@seguradora.test", "cliente@cliente.test"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(para[i]);
        const nlohmann::json& mensagem = sessoes[i]["messages"].at(0);
        EXPECT_EQ(mensagem["rcpt"], nlohmann::json::array({"<" + std::string(para[i]) + ">"}));
        const nlohmann::json estrutura = EstruturaMime(mensagem["data"].get<std::string>());
        EXPECT_EQ(estrutura["headers"]["Subject"][0], "Envio de MDFE N° 1 ALFA BETA");
        std::vector<std::string> anexos;
        for (const auto& parte : estrutura["parts"])
            if (parte["filename"].is_string()) anexos.push_back(parte["filename"].get<std::string>());
        EXPECT_EQ(anexos, std::vector<std::string>{chave + "-mdfe.xml"});
    }

    // Mailed again with the copy: the PDF ("DANFE") and the XML to the client, then the copy.
    prompter_.EsperarMensagem("UM LOG DE ENVIO ESTA GRAVADO NA ABA  CONFIGURACOES, QUADRO MEMORESPOSTAS.");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    TPeerSmtp smtp2({"--auth", "accept"});
    J().edtPort->setText(Q(smtp2.Porta()));
    Clicar(M().btnEnviarEmail);
    const std::vector<nlohmann::json> reenvio = smtp2.Sessoes(3);
    ASSERT_EQ(reenvio.size(), 3u);
    const nlohmann::json cliente = EstruturaMime(reenvio[1]["messages"].at(0)["data"].get<std::string>());
    std::vector<std::string> anexos;
    for (const auto& parte : cliente["parts"])
        if (parte["filename"].is_string())
            anexos.push_back(parte["filename"].get<std::string>() + " " + parte["description"].get<std::string>());
    EXPECT_EQ(anexos, (std::vector<std::string>{"1.PDF DANFE", chave + "-mdfe.xml XML"}));
    const nlohmann::json copia = EstruturaMime(reenvio[2]["messages"].at(0)["data"].get<std::string>());
    EXPECT_EQ(copia["headers"]["Subject"][0], "Envio de copia da MDFE N° 1 Cliente Ação Ltda");
}

// The manifest carrying the CT-e made from an NF-e of a city with a 21-character name: "Gravar" totals the
// invoices' value with its cents, and the authority receives that as the cargo value, and the city whole.
TEST_F(EmissaoMdfe, CargaDeclaraOValorDasNotas) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    const std::string cidade = "SAO JOAO DA BOA VISTA";
    Atualizar("UPDATE `mdfe_mun_descarga` SET `municipio` = '" + cidade +
              "', `CODMUN` = '3549102' WHERE `CODMUN` = '3509502'");
    Atualizar("UPDATE `mdfe_nfs` SET `DESCARGA` = '" + cidade + "', `VALORNF` = 12500.25 WHERE `nf` = '11'");
    Atualizar("UPDATE `mdfe_nfs` SET `VALORNF` = 18750.5 WHERE `nf` = '12'");
    Escolher();
    M().Gravar();
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp);
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Clicar(M().btnGerarMdfe);

    std::string documento;
    for (const auto& p : autoridade.Requisicoes())
        if (p.Corpo.find("<enviMDFe") != std::string::npos) documento = Trecho(p.Corpo, "MDFe");
    ASSERT_FALSE(documento.empty());
    EXPECT_EQ(ErrosDeEsquema(documento, "PL_MDFe_300b_NT2025.001/mdfe_v3.00.xsd"), "");
    EXPECT_EQ(Elemento(documento, "vCarga"), "31250.75");
    EXPECT_NE(documento.find("<xMunDescarga>" + cidade + "</xMunDescarga>"), std::string::npos) << documento;
}

// With "Transferirxml" "SIM" the processed XML lands in the transfer folder; without "emailativo" only the insurer
// is mailed, after the configuration message.
TEST_F(EmissaoMdfe, TransferenciaESemEmailAtivo) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp);
    M().ROZuMDFe1().OnAguardar = [](int) {};
    const std::string transferencia = estacao_.Base() + "/transferencia/";
    fs::create_directories(transferencia);
    TIniEstacao nota(TArquivoEstacao::Nota);
    nota.Gravar(chave::Transferirxml, "SIM");
    nota.Gravar(chave::CAMINHOTRANSFXML, transferencia);
    TIniEstacao(TArquivoEstacao::ConfigCte).Gravar(chave::emailativo, "");
    prompter_.EsperarMensagem("Necessario configurar CONFIG.INI  emailativo=S");
    Clicar(M().btnGerarMdfe);

    const std::string chave = Manifesto1()[0];
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(LerArquivoBytes(transferencia + chave + "-mdfe.xml"), LerArquivoBytes(PastaMdfe() + chave + "-mdfe.xml"));
    const std::vector<nlohmann::json> sessoes = smtp.Sessoes(1);
    ASSERT_EQ(sessoes.size(), 1u);
    EXPECT_EQ(sessoes[0]["messages"].at(0)["rcpt"], nlohmann::json::array({"<seguro2@seguradora.test>"}));
}

// A refused SMTP login: the main window's failure box, no success message, the manifest recorded all the same.
TEST_F(EmissaoMdfe, LoginSmtpRecusado) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "refuse"});
    Configurar(autoridade, smtp);
    M().ROZuMDFe1().OnAguardar = [](int) {};
    prompter_.EsperarMensagem("SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid");
    Clicar(M().btnGerarMdfe);
    EXPECT_EQ(Manifesto1()[2], "1");
    EXPECT_EQ(Manifesto1()[0].size(), 44u);
}

// The client's address is the current CT-e record's "Email Cliente". When it cannot receive the mails (a real server
// refuses the empty recipient), "Gerar MDFe" records the manifest and mails the insurer, and the clerk is told why
// the client got nothing; "Enviar por Email" mails the insurer and stops at the same refusal, before its log notice.
// A list is mailed at each of its addresses, and the copy follows.
TEST_F(EmissaoMdfe, EmailClienteInvalidoNaoEnviado) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    const auto emailDoCte = [&](const std::string& Email) {
        Atualizar("UPDATE `notassai` SET `emailcli` = '" + Email + "' WHERE `NotaFiscal` = '77'");
        DS("tblnota").Refresh();
        ASSERT_TRUE(DS("tblnota").Locate("NotaFiscal", {QVariant("77")}));
    };
    const std::vector<TCasoEmailCliente> casos = CasosEmailCliente();
    const std::string seguradora = "<seguro2@seguradora.test>";

    const TCasoEmailCliente& recusado = casos.at(1);
    emailDoCte(recusado.Email);
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept", "--refuse-rcpt", ""});
    Configurar(autoridade, smtp);
    M().ROZuMDFe1().OnAguardar = [](int) {};
    prompter_.EsperarMensagem(recusado.Mensagem);
    Clicar(M().btnGerarMdfe);
    EXPECT_EQ(Manifesto1()[2], "1");
    EXPECT_EQ(M().Gauge1->value(), 100);
    EXPECT_EQ(Destinatarios(smtp.Sessoes(0)), std::vector<std::string>{seguradora});

    for (const TCasoEmailCliente& c : casos) {
        SCOPED_TRACE(c.Email);
        emailDoCte(c.Email);
        TPeerSmtp peer({"--auth", "accept", "--refuse-rcpt", ""});
        J().edtPort->setText(Q(peer.Porta()));
        std::vector<std::string> esperados{seguradora};
        if (!c.Cliente.empty()) {
            prompter_.EsperarMensagem("UM LOG DE ENVIO ESTA GRAVADO NA ABA  CONFIGURACOES, QUADRO MEMORESPOSTAS.");
            esperados.insert(esperados.end(), c.Cliente.begin(), c.Cliente.end());
            esperados.push_back("<fiscal@transportes.test>");
        }
        prompter_.EsperarMensagem(c.Mensagem);
        Clicar(M().btnEnviarEmail);
        EXPECT_EQ(Destinatarios(peer.Sessoes(0)), esperados);
    }
}

// A refused manifest: the message shows, the row stays unsent (with the key it was sent under, kept before the
// send), no PDF and no mail.
TEST_F(EmissaoMdfe, RecusaNaoRegistra) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    autoridade.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"action", "mdfeRecepcao"}}},
          {"fields",
           {{"protocolos", nlohmann::json::array({{{"cStat", 539}, {"xMotivo", "Rejeicao: Duplicidade"}}})}}}}}));
    Configurar(autoridade, smtp);
    M().ROZuMDFe1().OnAguardar = [](int) {};
    prompter_.EsperarErro("Manifesto(s) não confirmado(s):\r\n1->539-Rejeicao: Duplicidade\r\n");
    Clicar(M().btnGerarMdfe);
    const auto envios = PedidosDaAcao(autoridade, "mdfeRecepcaoLote");
    ASSERT_EQ(envios.size(), 1u);
    std::smatch id;
    ASSERT_TRUE(std::regex_search(envios[0].Corpo, id, std::regex("Id=\"MDFe([0-9]{44})\"")));
    EXPECT_EQ(Manifesto1(), (std::vector<std::string>{id[1].str(), "", "0", "0", "0"}));
    EXPECT_FALSE(ArquivoExiste(PastaMdfe() + "1.PDF"));
    EXPECT_TRUE(smtp.Sessoes(0).empty());
}

// Another station's record of manifest 1's authorization holds its transaction open while the clerk clicks "Gerar
// MDFe": the click waits for the manifest's lock and, once that station commits, sends nothing and says so.
TEST_F(EmissaoMdfe, GerarMdfeEsperaAAutorizacaoEmCurso) {
    TFakeAuthority autoridade;
    ConfigurarAutoridade(autoridade);
    std::atomic<bool> clicado = false;
    const auto b =
        TransacaoAbertaEmOutraEstacao("UPDATE `mdfe` SET `chave_acesso` = '" + std::string(44, '1') +
                                          "', `protocolo` = '931000000000777', `enviado` = 1 WHERE `nummdfe` = '1'",
                                      [&] { return clicado.load(); });
    prompter_.EsperarMensagemIniciada(
        "O MDF-e 1 já foi autorizado pela SEFAZ (protocolo 931000000000777): nada foi enviado.");
    Clicar(M().btnGerarMdfe);
    clicado = true;
    b->Terminar();
    EXPECT_EQ(b->Falha, "");
    EXPECT_TRUE(PedidosDaAcao(autoridade, "mdfeRecepcaoLote").empty());
    EXPECT_EQ(Manifesto1()[2], "1");
}

// The popup's texts by status; the idle status hides it.
TEST_F(EmissaoMdfe, TextosDoStatus) {
    const std::pair<mdfe::TStatusROZuMDFe, const char*> casos[] = {
        {mdfe::stMDFeStatusServico, "Verificando Status do servico..."},
        {mdfe::stMDFeRecepcao, "Enviando dados do MDFe..."},
        {mdfe::stMDFeRetRecepcao, "Recebendo dados do MDFe..."},
        {mdfe::stMDFeConsulta, "Consultando MDFe..."},
        {mdfe::stMDFeRecibo, "Consultando Recibo de Lote..."},
        {mdfe::stMDFeEvento, "Enviando Evento de MDFe..."},
    };
    for (const auto& [status, texto] : casos) {
        SCOPED_TRACE(texto);
        M().ROZuMDFe1().SetStatus(status);
        QCoreApplication::processEvents();
        auto* popup = J().findChild<TfrmStatus*>("TfrmStatus");
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->lblStatus->text().toStdString(), texto);
        if (status == mdfe::stMDFeRetRecepcao) GravarImagem(popup, "mdfe-status");
        M().ROZuMDFe1().SetStatus(mdfe::stMDFeIdle);
        QCoreApplication::processEvents();
        EXPECT_FALSE(popup->isVisible());
    }
    bool muda = true;
    EXPECT_EQ(TextoStatusMdfe(mdfe::stMDFeEmail, muda), "");
    EXPECT_FALSE(muda);
}

// "Status Serviço" shows the service's message; closing the desk while it runs is refused.
TEST_F(EmissaoMdfe, StatusServicoEFecharOcupado) {
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp);
    std::mutex trava;
    std::condition_variable sinal;
    bool liberado = false;
    M().ROZuMDFe1().OnStatusChange = [&](TROZuComponent&) {
        std::unique_lock<std::mutex> bloqueio(trava);
        sinal.wait_for(bloqueio, std::chrono::seconds(30), [&] { return liberado; });
    };
    prompter_.EsperarMensagem("Aguarde o término da operação em andamento.");
    M().btnStatusServico->click();
    EXPECT_TRUE(M().ExecutorFiscal().Ocupado());
    EXPECT_FALSE(M().close());
    {
        std::lock_guard<std::mutex> bloqueio(trava);
        liberado = true;
    }
    sinal.notify_all();
    prompter_.EsperarMensagem("Servico em Operacao\r\n");
    while (M().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// "Cidade Descarga" never clicked: nothing is built or sent.
TEST_F(EmissaoMdfe, SemCidadeDescargaEscolhida) {
    M().edtcodmundescarga->clear();
    M().edtmundescarga->clear();
    prompter_.EsperarMensagem("Escolha a cidade p/ Descarga.");
    M().GerarMdfe();
    EXPECT_EQ(M().ROZuMDFe1().Manifestos().Count(), 0);
}

}  // namespace

}  // namespace mdfenew_emissao_test
