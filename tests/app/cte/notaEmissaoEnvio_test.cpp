// The issue of a CT-e from the editor to the authority and the mails: the program started on its own company,
// a record made through the editor's controls, the fake authority over HTTPS demanding the test A1 certificate
// and the local SMTP peer.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "EsquemaFixture.h"
#include "FakeAuthority.h"
#include "RetransmissorBanco.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "Xmlsec1.h"
#include "app/CasosEmailCliente.h"
#include "app/CliqueMouse.h"
#include "app/NFeArquivoFixture.h"
#include "app/backoffice/JanelasRetaguarda.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/PrompterQt.h"
#include "app/base/RadioGroup.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "print/FerramentasPdf.h"

namespace {

namespace fs = std::filesystem;

// The whole road: the window keeps processing events while the worker waits between receipt polls (the test's
// sleeper holds the first wait until a GUI timer has fired and shown the worker's progress in the gauge), its
// fiscal and record buttons disabled meanwhile; the
// authority receives one signed, valid CT-e and authorizes it after two "in process" answers; the record,
// the files, the log, the memos and the three mails follow.
TEST_F(EmissaoEnvio, EmitirRegistraGuardaImprimeEEnviaEmails) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    RegistroPeloEditor();
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
    RelogioNoPresente();

    std::mutex trava;
    std::condition_variable sinal;
    bool esperando = false, timerDisparou = false, botoesHabilitados = true;
    int gaugeNaJanela = 0;
    std::vector<int> esperas;
    J().ROZuCTe1().OnAguardar = [&](int Milissegundos) {
        std::unique_lock<std::mutex> bloqueio(trava);
        esperas.push_back(Milissegundos);
        if (esperas.size() > 1) return;
        esperando = true;
        sinal.wait_for(bloqueio, std::chrono::minutes(1), [&] { return timerDisparou && gaugeNaJanela > 91; });
        esperando = false;
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        std::lock_guard<std::mutex> bloqueio(trava);
        if (!esperando) return;
        timerDisparou = true;
        gaugeNaJanela = J().Gauge1->value();
        botoesHabilitados = J().BitBtn8->isEnabled() || J().BitBtn37->isEnabled() || J().BitBtn3->isEnabled();
        sinal.notify_all();
    });
    timer.start(10);
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Emitir();
    timer.stop();

    EXPECT_TRUE(timerDisparou);
    EXPECT_GT(gaugeNaJanela, 91);
    EXPECT_FALSE(botoesHabilitados);
    EXPECT_TRUE(J().BitBtn8->isEnabled());
    EXPECT_EQ(esperas.size(), 3u);
    const std::vector<TFakeAuthority::Requisicao> pedidos = autoridade.Requisicoes();
    std::vector<std::string> envios, recibos;
    for (const auto& p : pedidos) {
        if (p.Corpo.find("<enviCTe") != std::string::npos) envios.push_back(p.Corpo);
        if (p.Corpo.find("<consReciCTe") != std::string::npos) recibos.push_back(p.Corpo);
    }
    ASSERT_EQ(envios.size(), 1u);
    ASSERT_EQ(recibos.size(), 3u);
    const std::string cte = ExtrairDocumentoXML(envios[0], "CTe", cte::NAME_SPACE_CTE);
    EXPECT_EQ(ErrosDeEsquema(cte, "PL_CTe_300a_NT2022.001/cte_v3.00.xsd"), "");
    // The recipient reached the record whole (the document in homologation names it by the environment).
    EXPECT_EQ(Consultar("SELECT `Descprod` FROM `itensnota` WHERE `NumNota` = '" + numero_ + "'")
                  .at(0)
                  .at(0)
                  .toString()
                  .toStdString(),
              DestinatarioLongo);
    EXPECT_NE(cte.find(std::string("<xMun>") + CidadeLonga + "</xMun>"), std::string::npos);
    EXPECT_TRUE(Xmlsec1Aceita(cte, estacao_.Base()));
    std::smatch id;
    ASSERT_TRUE(std::regex_search(cte, id, std::regex("Id=\"CTe([0-9]{44})\"")));
    const std::string chave = id[1].str();
    const std::string nRec = TextoDaTagXml(recibos[0], "nRec");

    // The record, read on the test's own connection.
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "Cancelada"), "0");
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
    EXPECT_EQ(Coluna(numero_, "Recibo"), nRec);
    EXPECT_EQ(Coluna(numero_, "HoraSaida"), horaPresente_);
    EXPECT_EQ(Coluna(numero_, "FretePorConta"), "1");
    const std::string processado = LerArquivoBytes(PastaCTe() + chave + "-cte.xml");
    EXPECT_NE(processado.find("<cteProc"), std::string::npos);
    const std::string nProt = TextoDaTagXml(processado, "nProt");
    EXPECT_EQ(nProt.size(), 15u);
    EXPECT_EQ(Coluna(numero_, "Protocolo"), nProt);
    EXPECT_EQ(UltimaLinhaLog(), "CTE Env Sefaz " + numero_ + J().CarimboUsuario());
    EXPECT_EQ(UltimaLinhaMemo(), "CTE Env Sefaz " + numero_ + " u");
    EXPECT_TRUE(MemoTem(J().MemoDados, "Envio CTe"));
    EXPECT_TRUE(MemoTem(J().MemoDados, "cStat: 100"));
    EXPECT_TRUE(MemoTem(J().MemoDados, "Protocolo: " + nProt));
    EXPECT_EQ(J().Gauge1->value(), 100);
    QCoreApplication::processEvents();
    GravarImagem(&J(), "cte-emitido");

    // The DACTE went to the print service and to "<number>.PDF".
    ASSERT_EQ((*impressao_)->Pedidos.size(), 1u);
    const std::string pdf = PastaCTe() + numero_ + ".PDF";
    ASSERT_TRUE(ArquivoExiste(pdf));
    std::string texto = TextoPdf(pdf);
    std::erase_if(texto, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_NE(texto.find(chave), std::string::npos);

    // One insurer mail (only email2 is filled), the client mail, the copy with this PDF.
    const std::vector<nlohmann::json> sessoes = smtp.Sessoes(3);
    ASSERT_EQ(sessoes.size(), 3u);
    const std::string assunto = "Envio de CTE N° " + numero_ + " " + empresa_;
    const struct {
        const char* Para;
        std::string Assunto;
        std::vector<std::string> Anexos;
    } esperados[] = {
        {"seguro2@seguradora.test", assunto, {chave + "-cte.xml"}},
        {"cliente@cliente.test", assunto, {chave + "-cte.xml"}},
        {"fiscal@transportes.test",
         "Envio de copia da NF N° " + numero_ + " Comércio de Peças Ação Ltda",
         {numero_ + ".PDF", chave + "-cte.xml"}},
    };
    for (size_t i = 0; i < std::size(esperados); ++i) {
        SCOPED_TRACE(esperados[i].Para);
        const nlohmann::json& mensagem = sessoes[i]["messages"].at(0);
        EXPECT_EQ(mensagem["rcpt"], nlohmann::json::array({"<" + std::string(esperados[i].Para) + ">"}));
        const nlohmann::json estrutura = EstruturaMime(mensagem["data"].get<std::string>());
        EXPECT_EQ(estrutura["headers"]["Subject"][0], esperados[i].Assunto);
        std::vector<std::string> anexos;
        for (const auto& parte : estrutura["parts"])
            if (parte["filename"].is_string()) anexos.push_back(parte["filename"].get<std::string>());
        EXPECT_EQ(anexos, esperados[i].Anexos);
    }
}

// "GERAR CTE" with "Email Cliente" empty, or holding an entry that is not an address (a real server refuses the empty
// recipient): the CT-e is authorized and recorded, the insurer and the copy are mailed, the client gets nothing and
// the clerk is told why instead of the success. A list of addresses is mailed at each.
TEST_F(EmissaoEnvio, EmailClienteInvalidoNaoEnviado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept", "--refuse-rcpt", ""});
    int numeroNFe = 123;
    for (const TCasoEmailCliente& c : CasosEmailCliente()) {
        SCOPED_TRACE(c.Email);
        RegistroPeloEditor(numeroNFe++, 1, c.Email);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        const size_t sessoesAntes = smtp.Sessoes(0).size();
        prompter_.EsperarMensagem(c.Mensagem);
        Emitir();
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(J().Gauge1->value(), 100);
        std::vector<std::string> esperados{"<seguro2@seguradora.test>"};
        esperados.insert(esperados.end(), c.Cliente.begin(), c.Cliente.end());
        esperados.push_back("<fiscal@transportes.test>");
        EXPECT_EQ(Destinatarios(smtp.Sessoes(0), sessoesAntes), esperados);
    }
}

// Each nature the box's list offers, chosen in the box with the keyboard and sent at once with "GERAR CTE", reaches
// the record, the authorized XML and the DACTE whole, as the box shows it (the XML with its accents folded, as the
// settings ask; the DACTE prints them).
TEST_F(EmissaoEnvio, CadaNaturezaDaListaChegaInteiraAoCTeEAoDacte) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    // Twenty-nine sends in a row outlast the authority's usual life on a loaded machine.
    TFakeAuthority::Opcoes opcoes;
    opcoes.VidaSegundos = 900;
    TFakeAuthority autoridade(opcoes);
    TPeerSmtp smtp({"--auth", "accept", "--lifetime", "900"});
    const auto semEspacos = [](std::string Texto) {
        std::erase_if(Texto, [](char c) { return c == ' ' || c == '\n'; });
        return Texto;
    };
    if (!programa_) Abrir();
    const int naturezas = J().combobox1->count();
    ASSERT_EQ(naturezas, 29);
    for (int i = 0; i < naturezas; ++i) {
        const std::string natureza = J().combobox1->itemText(i).toStdString();
        SCOPED_TRACE(natureza);
        NovoPeloEditor(200 + i);
        QComboBox* caixa = J().combobox1;
        caixa->setFocus();
        while (caixa->currentIndex() < i) QTest::keyClick(caixa, Qt::Key_Down);
        while (caixa->currentIndex() > i) QTest::keyClick(caixa, Qt::Key_Up);
        ASSERT_EQ(caixa->currentText().toStdString(), natureza);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        ASSERT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "NaturezaOp"), natureza);
        const std::string doXml = TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "natOp");
        EXPECT_EQ(doXml, J().ROZuCTe1().Configuracoes().Geral().RetirarAcentos ? RemoverAcentos(natureza) : natureza);
        EXPECT_NE(semEspacos(TextoPdf(PastaCTe() + numero_ + ".PDF")).find(semEspacos(natureza)), std::string::npos);
    }
}

// The authority rejects the document: one message with the unconfirmed number, status and reason; the record,
// the log and the mailboxes stay as they were.
TEST_F(EmissaoEnvio, RejeicaoNaoRegistraNemEnviaEmails) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    RegistroPeloEditor();
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    const std::string motivo = "Rejeicao: Duplicidade de CT-e, com diferenca na Chave de Acesso";
    autoridade.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"action", "cteRecepcaoLote"}}},
          {"fields", {{"protocolos", nlohmann::json::array({{{"cStat", 539}, {"xMotivo", motivo}}})}}}}}));
    Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
    RelogioNoPresente();
    const std::string logAntes = UltimaLinhaLog();
    prompter_.EsperarMensagem(" Enviar: " + motivo + "Conhecimento(s) não confirmados:\r\n" + numero_ + "->539-" +
                              motivo + "\r\n");
    Emitir();

    EXPECT_EQ(Coluna(numero_, "Enviada"), "");
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), "");
    EXPECT_EQ(UltimaLinhaLog(), logAntes);
    EXPECT_TRUE(smtp.Sessoes(0).empty());
    EXPECT_FALSE(ArquivoExiste(PastaCTe() + numero_ + ".PDF"));
    EXPECT_TRUE((*impressao_)->Pedidos.empty());
}

// Without a certificate nothing is signed, and nothing reaches the authority.
TEST_F(EmissaoEnvio, SemCertificadoNadaEnviado) {
    RegistroPeloEditor();
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp, "");
    RelogioNoPresente();
    const std::string falha = "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !";
    prompter_.EsperarMensagem("ASSINANDO DOCUMENTO : " + falha);
    Emitir();
    EXPECT_TRUE(MemoTem(J().MemoResp, "ASSINANDO DOCUMENTO: " + falha));
    EXPECT_TRUE(autoridade.Requisicoes().empty());
    EXPECT_EQ(Coluna(numero_, "Enviada"), "");
}

// With Transferirxml "SIM" the XML goes to the transfer folder, never over a file already there. A "<number>.PDF"
// left by an earlier issue stays, and the copy mail attaches this PDF under its key-based name.
TEST_F(EmissaoEnvio, CopiaParaAverbacaoEPdfDestaEmissao) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    const std::string transferencia = estacao_.Base() + "/averbacao/";
    fs::create_directories(transferencia);
    GravarNota(chave::Transferirxml, "SIM");
    GravarNota(chave::CAMINHOTRANSFXML, transferencia);
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    const struct {
        const char* Nome;
        bool JaExiste;
    } casos[] = {{"copiado", false}, {"existente", true}};
    int numeroNFe = 123;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        RegistroPeloEditor(numeroNFe++);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        const std::string chave =
            MontarChaveAcesso(31, Nota().FieldByName("DataEmissao").AsDateTime(), CnpjEmpresa, 1, std::stoi(numero_), 1,
                              CodigoNumericoDoNumero(std::stoi(numero_)), 57, -1);
        const std::string copia = transferencia + chave + "-cte.xml";
        const std::string pdfAnterior = PastaCTe() + numero_ + ".PDF";
        if (c.JaExiste) {
            GravarArquivoTexto(copia, "anterior");
            GravarArquivoTexto(pdfAnterior, "anterior");
        }
        const size_t sessoesAntes = smtp.Sessoes(0).size();
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();

        ASSERT_EQ(Coluna(numero_, "Chave_acesso"), chave);
        const std::string xml = LerArquivoBytes(PastaCTe() + chave + "-cte.xml");
        EXPECT_EQ(LerArquivoBytes(copia), c.JaExiste ? "anterior" : xml);
        const std::string pdf = c.JaExiste ? chave + "-cte.pdf" : numero_ + ".PDF";
        EXPECT_TRUE(ArquivoExiste(PastaCTe() + pdf));
        if (c.JaExiste) {
            EXPECT_EQ(LerArquivoBytes(pdfAnterior), "anterior");
        }
        const std::vector<nlohmann::json> sessoes = smtp.Sessoes(sessoesAntes + 3);
        ASSERT_EQ(sessoes.size(), sessoesAntes + 3);
        const nlohmann::json estrutura = EstruturaMime(sessoes.back()["messages"][0]["data"].get<std::string>());
        std::vector<std::string> anexos;
        for (const auto& parte : estrutura["parts"])
            if (parte["filename"].is_string()) anexos.push_back(parte["filename"].get<std::string>());
        EXPECT_EQ(anexos, (std::vector<std::string>{pdf, chave + "-cte.xml"}));
    }
}

// A refused login ends the mails: the failure box and memo line, no success message, no reply lines; the
// authorization is recorded all the same.
TEST_F(EmissaoEnvio, LoginSmtpRecusado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    GravarConfig(chave::xseg, "N");
    RegistroPeloEditor();
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "refuse"});
    Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
    RelogioNoPresente();
    prompter_.EsperarMensagem("SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid");
    Emitir();

    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_TRUE(MemoTem(J().MemoResp, "*** Erro ao Enviar o email: Envio de CTE N° " + numero_ + " " + empresa_));
    EXPECT_FALSE(MemoTem(J().MemoDados, "Envio CTe"));
    EXPECT_EQ(smtp.Sessoes(1).at(0)["messages"].size(), 0u);
}

// A processed file kept under the record's key that is no authorization of it counts as no file: damaged with the
// key's infProt in it, or holding the protocol only in a comment, after an issue the authority rejected. "GERAR CTE"
// signs and sends the CT-e again, and the record ends sent with the authority's answer.
TEST_F(EmissaoEnvio, ProcessadoQueNaoEAutorizacaoIgnorado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    GravarConfig(chave::xseg, "N");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    const std::string motivo = "Rejeicao: Duplicidade de CT-e, com diferenca na Chave de Acesso";
    const auto protocolo = [](const std::string& Chave) {
        return "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chCTe>" + Chave +
               "</chCTe><nProt>135999999999999</nProt><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
               "</infProt></protCTe>";
    };
    const struct {
        const char* Caso;
        std::function<std::string(const std::string& Assinado, const std::string& Chave)> Texto;
    } casos[] = {
        {"damaged, with the key's infProt",
         [&](const std::string& Assinado, const std::string& Chave) {
             return "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" +
                    Assinado.substr(0, Assinado.size() / 2) + protocolo(Chave);
         }},
        {"its protocol in a comment",
         [&](const std::string& Assinado, const std::string& Chave) {
             return "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + Assinado + "<!--" +
                    protocolo(Chave) + "--></cteProc>";
         }},
    };
    int numeroNFe = 123;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        RegistroPeloEditor(numeroNFe++);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        autoridade.DefinirRegras(nlohmann::json::array(
            {{{"match", {{"action", "cteRecepcaoLote"}}},
              {"fields", {{"protocolos", nlohmann::json::array({{{"cStat", 539}, {"xMotivo", motivo}}})}}}}}));
        prompter_.EsperarMensagem(" Enviar: " + motivo + "Conhecimento(s) não confirmados:\r\n" + numero_ + "->539-" +
                                  motivo + "\r\n");
        Emitir();
        std::string chave;
        for (const auto& p : autoridade.Requisicoes()) {
            std::smatch id;
            if (p.Corpo.find("<enviCTe") != std::string::npos &&
                std::regex_search(p.Corpo, id, std::regex("Id=\"CTe([0-9]{44})\"")))
                chave = id[1].str();
        }
        const std::string guardado = PastaCTe() + chave + "-cte.xml";
        ASSERT_TRUE(ArquivoExiste(guardado));
        std::string assinado = LerArquivoBytes(guardado);
        assinado.erase(0, assinado.find("<CTe"));
        GravarArquivoTexto(guardado, c.Texto(assinado, chave));

        autoridade.DefinirRegras(nlohmann::json::array());
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        int envios = 0;
        for (const auto& p : autoridade.Requisicoes())
            envios += p.Corpo.find("<enviCTe") != std::string::npos && p.Corpo.find(chave) != std::string::npos;
        EXPECT_EQ(envios, 2);
        const std::string nProt = TextoDaTagXml(LerArquivoBytes(guardado), "nProt");
        EXPECT_EQ(nProt.size(), 15u);
        EXPECT_NE(nProt, "135999999999999");
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
        EXPECT_EQ(Coluna(numero_, "Protocolo"), nProt);
    }
}

// The authority authorizes the CT-e, then the COMMIT of its record's post loses its reply or never arrives, new
// logins refused a few seconds. The clerk is told that the CT-e was authorized and that "GERAR CTE" again finishes
// it; the record never holds the protocol without Enviada 1 and the window never shows Enviada 1 while the server
// lacks it. Once the server answers, the clerk's second "GERAR CTE" finishes the record from the processed file
// kept on disk, sending nothing; with that file gone (a station that never had it), a record the server lacks, still
// marked as being sent, is not sent again: the authority's situation query gives the authorization, recorded as the
// authority's fact alone (key and protocol), nothing printed or mailed from a document this station does not hold,
// while a record the server holds sent is not sent again, the clerk told so with its protocol. Either way the record
// ends sent under the one key with the first protocol; the DACTE and the mails follow where the kept file is.
TEST_F(EmissaoEnvio, AutorizacaoGravadaAposFalhaDoEnlace) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    constexpr int Recusa = 3;  // seconds the server refuses new logins after the loss
    GravarConfig(chave::xseg, "N");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Abrir();
    int numeroNFe = 123;
    for (const bool arquivoPerdido : {false, true}) {
        for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) {
            SCOPED_TRACE(std::string(c.Descricao) + (arquivoPerdido ? ", the kept file gone" : ""));
            RegistroPeloEditor(numeroNFe++);
            Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
            RelogioNoPresente();
            const std::string autorizado = "O CT-e " + numero_ + " foi autorizado pela SEFAZ";
            EmitirSemGravar(c);
            std::string guardado;
            for (const auto& p : autoridade.Requisicoes()) {
                std::smatch id;
                if (p.Corpo.find("<enviCTe") != std::string::npos &&
                    std::regex_search(p.Corpo, id, std::regex("Id=\"CTe([0-9]{44})\"")))
                    guardado = PastaCTe() + id[1].str() + "-cte.xml";
            }
            ASSERT_TRUE(ArquivoExiste(guardado));
            const std::string processado = LerArquivoBytes(guardado);
            const std::string nProt = TextoDaTagXml(processado, "nProt");
            const std::string chaveCTe = TextoDaTagXml(processado, "chCTe");
            ASSERT_EQ(nProt.size(), 15u);
            ASSERT_FALSE(prompter_.Registro.empty());
            EXPECT_EQ(prompter_.Registro.back(), "erro: " + TextoRespostaNaoGravada(autorizado, nProt, "GERAR CTE"));
            EXPECT_EQ(Coluna(numero_, "Enviada"), c.Gravou ? "1" : "");
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE Protocolo <> '' AND NOT Enviada <=> 1"), "0");
            EXPECT_NE(Nota().FieldByName("Enviada").AsString(), "1") << "the window shows it sent";
            if (arquivoPerdido) std::filesystem::remove(guardado);

            QTest::qWait(Recusa * 1000 + 500);
            const bool concluido = !arquivoPerdido;
            if (concluido)
                prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
            else if (!c.Gravou)
                prompter_.EsperarMensagem(
                    "A SEFAZ autorizou o CT-e " + numero_ + " com a chave " + chaveCTe + " e o protocolo " + nProt +
                    ", e o documento autorizado não é o que esta estação guarda nem o que a janela mostra: o registro "
                    "foi marcado como autorizado com essa chave e esse protocolo e guarda os valores com que foi "
                    "enviado, e nada foi impresso nem enviado por e-mail desta estação. O XML e o DACTE do documento "
                    "autorizado estão na estação que o enviou: traga de lá o arquivo " +
                    chaveCTe +
                    "-cte.xml e use REIMPRIMIR. Se o serviço dele foi emitido em outro CT-e enquanto a SEFAZ não "
                    "respondia, cancele este CT-e (CANCELAR CTE).");
            else
                prompter_.EsperarErro("GERAR CTE: " + autorizado + " (protocolo " + nProt +
                                      ") em outra estação: nada foi enviado de novo, e a janela mostra o registro "
                                      "como o servidor o guarda. O XML e o DACTE dele estão na estação que o emitiu: "
                                      "imprima o DACTE e envie os e-mails de lá, ou traga de lá o arquivo " +
                                      chaveCTe + "-cte.xml e use REIMPRIMIR.");
            Emitir();
            EXPECT_EQ(Pedidos(autoridade, "enviCTe", chaveCTe), 1);
            EXPECT_EQ(Pedidos(autoridade, "consSitCTe", chaveCTe), arquivoPerdido && !c.Gravou ? 1 : 0);
            EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
            EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chaveCTe);
            EXPECT_EQ(Coluna(numero_, "Protocolo"), nProt);
            EXPECT_EQ(Nota().FieldByName("Enviada").AsString(), "1");
            if (concluido) {
                EXPECT_EQ(TextoDaTagXml(LerArquivoBytes(guardado), "nProt"), nProt);
                EXPECT_EQ(UltimaLinhaLog(), "CTE Env Sefaz " + numero_ + J().CarimboUsuario());
            }
            EXPECT_EQ(ArquivoExiste(PastaCTe() + numero_ + ".PDF"), concluido);
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM notassai WHERE Protocolo <> '' AND NOT Enviada <=> 1"), "0");
        }
    }
}

// The authority authorizes the CT-e (freight 45,50) and its record's COMMIT is lost, new logins refused a few
// seconds. Until "GERAR CTE" finishes the record, the clerk's edit of its line (freight 9999,99, another recipient)
// is refused on "&Gravar" with a sentence that says to finish it first, and dropped, and so is a field of the record
// stored by moving to another record and the instalments' "Gerar Financeiro" while the server lacks the
// authorization; a record the server holds sent (the COMMIT stored) is refused saying so, and shown sent. The
// second "GERAR CTE" sends nothing, drops what is still typed and leaves the record, its line, its finance, the kept
// document and the DACTE at what was authorized; on the record shown sent it says so and sends nothing.
TEST_F(EmissaoEnvio, AutorizadoSemRegistroNaoEhAlteradoAteConcluido) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    constexpr int Recusa = 3;
    GravarConfig(chave::xseg, "N");
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    RegistrarJanelasRetaguarda();  // the instalments window
    Abrir();
    int numeroNFe = 301;
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) {
        SCOPED_TRACE(c.Descricao);
        RegistroPeloEditor(numeroNFe++);
        DigitarNaGrade(0, "Valor Frete", "45,50");
        ClicarComMouse(J().BitBtn12);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        const auto linha = [&] {
            return Contar("SELECT CONCAT_WS('|', ValorUnit, Descprod) FROM itensnota WHERE NumNota = '" + numero_ +
                          "'");
        };
        const auto financeiro = [&] {
            return Contar(
                "SELECT CONCAT_WS('|', b.ValorTotalNOTA, SUM(p.Valor)) FROM lancbanco b JOIN lancpag p ON "
                "p.Numnota = b.Movimento WHERE b.NotaFiscal = " +
                numero_);
        };
        ASSERT_EQ(Coluna(numero_, "ValorTotalNOTA"), "45.5");
        const std::string linhaAutorizada = std::string("45.5|") + DestinatarioLongo;
        ASSERT_EQ(linha(), linhaAutorizada);
        ASSERT_EQ(financeiro(), "45.5|45.5");

        EmitirSemGravar(c);
        const std::string guardado = ArquivoProcessado();
        const std::string nProt = TextoDaTagXml(LerArquivoBytes(guardado), "nProt");
        ASSERT_EQ(nProt.size(), 15u);
        QTest::qWait(Recusa * 1000 + 500);

        DigitarNaGrade(0, "Valor Frete", "9999,99");
        DigitarNaGrade(0, "Razao Social", "Outro Destinatario Ltda");
        const std::string autorizado = "O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " + nProt + ")";
        const std::string recusa = "GRAVAR CTE: " + autorizado +
                                   (c.Gravou ? ", como o servidor o guarda agora, e a janela passa a mostrá-lo assim."
                                             : ", e o registro ainda não foi concluído: clique em GERAR CTE para "
                                               "concluí-lo antes de alterá-lo.") +
                                   " Nada foi gravado.";
        prompter_.EsperarErroIniciado(recusa);
        ClicarComMouse(J().BitBtn12);
        // The refusal names each box typed, with its value.
        ASSERT_FALSE(prompter_.Registro.empty());
        ASSERT_TRUE(prompter_.Registro.back().starts_with("erro: " + recusa));
        for (const char* caixa : {"\"Valor Frete\" da linha 1: 9999,99", "Outro Destinatario Ltda"})
            EXPECT_NE(prompter_.Registro.back().find(caixa), std::string::npos) << prompter_.Registro.back();
        EXPECT_EQ(MostradoEnviado(Nota()), c.Gravou);
        EXPECT_EQ(linha(), linhaAutorizada);
        EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), "45.5");
        EXPECT_EQ(financeiro(), "45.5|45.5");
        // While the server lacks the authorization, a field of the record stored by moving off it meets the same
        // refusal and stays only in the window (a record the server holds as sent is shown sent after the refusal
        // above, and edited as any sent record).
        if (!c.Gravou) {
            Digitar(J().DBEdit17, "outro@cliente.test");
            prompter_.EsperarErroIniciado("CTE Anterior: O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " +
                                          nProt + "), e o registro ainda não foi concluído");
            ClicarComMouse(J().BitBtn5);
            EXPECT_EQ(Coluna(numero_, "emailcli"), "cliente@cliente.test");

            // "A PRAZO" opens the instalments window, whose "Gerar Financeiro" writes nothing; its closing then, with
            // nothing left typed and its count applied nowhere, neither.
            QTest::keyClick(J().DBComboBox1, Qt::Key_Down);
            ASSERT_EQ(J().DBComboBox1->currentText(), "A PRAZO");
            SairDoControle(J().DBComboBox1);
            QWidget* duplicatas = J().Janela("Tfrmdupli");
            ASSERT_TRUE(duplicatas && duplicatas->isVisible());
            auto* forma = duplicatas->findChild<QComboBox*>("cbForma");
            while (forma->currentText() != "2 vezes" && forma->currentIndex() + 1 < forma->count())
                QTest::keyClick(forma, Qt::Key_Down);
            const std::string recusa = "O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " + nProt +
                                       "), e o registro ainda não foi concluído: clique em GERAR CTE para concluí-lo "
                                       "antes de alterá-lo. Nada foi gravado.";
            prompter_.EsperarErro(recusa);
            ClicarComMouse(duplicatas->findChild<QPushButton*>("btnGerar"));
            duplicatas->close();
            EXPECT_EQ(financeiro(), "45.5|45.5");
        }

        if (c.Gravou)
            prompter_.EsperarErro("GERAR CTE: " + autorizado +
                                  ": nada foi enviado de novo, e a janela mostra o registro como o servidor o guarda. "
                                  "Para o DACTE e os e-mails, use REIMPRIMIR e Enviar Email.");
        else
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        EXPECT_EQ(Pedidos(autoridade, "enviCTe", ChaveDoRegistro()), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Protocolo"), nProt);
        EXPECT_EQ(Coluna(numero_, "emailcli"), "cliente@cliente.test");
        EXPECT_EQ(Coluna(numero_, "CondicaoPag"), "A VISTA");
        EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), "45.5");
        EXPECT_EQ(linha(), linhaAutorizada);
        EXPECT_EQ(financeiro(), "45.5|45.5");
        const std::string documento = LerArquivoBytes(guardado);
        EXPECT_EQ(TextoDaTagXml(documento, "vTPrest"), "45.50");
        EXPECT_EQ(TextoDaTagXml(documento, "nProt"), nProt);
        if (c.Gravou) continue;
        const std::string dacte = TextoPdf(PastaCTe() + numero_ + ".PDF");
        EXPECT_NE(dacte.find("45,50"), std::string::npos);
        EXPECT_EQ(dacte.find("9.999,99"), std::string::npos);
        EXPECT_EQ(dacte.find("Outro Destinatario"), std::string::npos);
    }
}

// The same fault, then the record's deletes: "&Excluir CTE" and the CT-e list's "Deletar CTE e ITENS" and
// "Deletar somente CTE" are refused as for a sent record, naming the authorization kept on disk while the server
// does not hold the record as sent; the record and its line stay, and "GERAR CTE" finishes it, or, the server
// holding it sent, says so and sends nothing.
TEST_F(EmissaoEnvio, AutorizadoSemRegistroNaoEhExcluido) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    constexpr int Recusa = 3;
    GravarConfig(chave::xseg, "N");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    RegistrarJanelasRetaguarda();  // the CT-e list
    Abrir();
    int numeroNFe = 311;
    for (const TCommitPerdido& c : CommitsPerdidos(Recusa)) {
        SCOPED_TRACE(c.Descricao);
        RegistroPeloEditor(numeroNFe++);
        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        EmitirSemGravar(c);
        const std::string nProt = TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "nProt");
        ASSERT_EQ(nProt.size(), 15u);
        QTest::qWait(Recusa * 1000 + 500);

        const std::string pergunta = "Tem Certeza Que Deseja Excluir o CTE " + numero_ + "?";
        const std::string recusa =
            c.Gravou
                ? "ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS."
                : "O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " + nProt +
                      "), como mostra o arquivo guardado nesta estação, e não pode ser excluído do banco de dados: "
                      "clique em GERAR CTE para concluir o registro. Nada foi excluído.";
        const auto guardados = [&] {
            return Contar("SELECT CONCAT((SELECT COUNT(*) FROM notassai WHERE NotaFiscal = '" + numero_ +
                          "'), '|', (SELECT COUNT(*) FROM itensnota WHERE NumNota = '" + numero_ + "'))");
        };
        prompter_.EsperarConfirmacao(pergunta, true);
        prompter_.EsperarMensagem(recusa);
        ClicarComMouse(J().BtExcluir);
        EXPECT_EQ(guardados(), "1|1");

        ClicarComMouse(J().BtIncluir);
        QWidget* lista = J().Janela("TFRMLISTNOTAS");
        ASSERT_NE(lista, nullptr);
        ASSERT_NE(lista->findChild<QLineEdit*>("Edit1"), nullptr);
        Digitar(lista->findChild<QLineEdit*>("Edit1"), numero_);
        prompter_.EsperarConfirmacao(pergunta, true);
        prompter_.EsperarMensagem(recusa);
        ClicarComMouse(lista->findChild<QPushButton*>("btnDeletarCteItens"));
        EXPECT_EQ(guardados(), "1|1");
        prompter_.EsperarMensagem(recusa);
        ClicarComMouse(lista->findChild<QPushButton*>("btnDeletarCte"));
        EXPECT_EQ(guardados(), "1|1");
        lista->close();

        // A record the server holds sent is shown so after the refusals, and is not sent again.
        if (c.Gravou)
            prompter_.EsperarErroIniciado("GERAR CTE: O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " +
                                          nProt + "): nada foi enviado de novo");
        else
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        EXPECT_EQ(Pedidos(autoridade, "enviCTe", ChaveDoRegistro()), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Protocolo"), nProt);
    }
}

// Records already sharing a number (CT-e N of series 1 and of series 2, as a database of earlier versions may hold
// them) would send each other's NF-e lines: "GERAR CTE" sends neither, naming the other record. Once that record is
// gone, the CT-e goes with its own NF-e alone.
TEST_F(EmissaoEnvio, NumeroDeOutroRegistroNaoEnviado) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    RegistroPeloEditor();
    const std::string alheia = "35300912345678000195550010000009991000009991";
    Executar("INSERT INTO `notassai` (`NotaFiscal`, `Serie`, `Saida`, `OP4`, `ValorTotalNOTA`) VALUES ('" + numero_ +
             "', '2', 'X', '57', 1500)");
    Executar("INSERT INTO `itensnota` (`NumNota`, `Cor`, `ValorUnit`) VALUES ('" + numero_ + "', '" + alheia +
             "', 1500)");
    const std::string outro =
        Consultar("SELECT `INDEX` FROM `notassai` WHERE `Serie` = '2'").at(0).at(0).toString().toStdString();
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
    RelogioNoPresente();
    prompter_.EsperarErro("GERAR CTE: O CT-e " + numero_ + " desta janela não foi enviado: o número " + numero_ +
                          " já é do CT-e " + numero_ + " da série 2 (registro " + outro +
                          "); cada número guarda um só CT-e, e as NF-e de um iriam no documento do outro. Confira os "
                          "dois registros e exclua o que não deve ficar.");
    Emitir();
    EXPECT_EQ(Pedidos(autoridade, "enviCTe"), 0);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "");

    Executar("DELETE FROM `notassai` WHERE `INDEX` = " + outro);
    Executar("DELETE FROM `itensnota` WHERE `Cor` = '" + alheia + "'");
    for (const char* d : {"tblnota", "tblitensnota"}) J().Modulo().DataSet(d).Refresh();
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Emitir();
    EXPECT_EQ(Pedidos(autoridade, "enviCTe", ChaveDoRegistro()), 1);
    EXPECT_EQ(Pedidos(autoridade, "enviCTe", alheia), 0);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
}

}  // namespace
