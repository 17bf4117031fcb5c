// The CT-e record as the server holds it is what every road stores, sends and bills: the program started on its
// company with finance on, the fake authority over HTTPS and the local SMTP peer, and a second station with a window
// of its own on the same databases.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "FakeAuthority.h"
#include "JanelaFiscalFixture.h"
#include "RegistroGravadoFixture.h"
#include "RetransmissorBanco.h"
#include "Schemas.h"
#include "ServicosCTeTeste.h"
#include "ServicosFiscaisFixture.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/ListasArquivos.h"
#include "app/base/RadioGroup.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/mdfe/locnotas.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "print/FerramentasPdf.h"

namespace {

// CT-e saved at 45,50. The clerk types a freight into the grid and confirms it, then types a phone in "Tel Contato"
// (and, in one case, a name first) and clicks "GERAR CTE", the box left by that click; or types the freight alone. Each
// store derives the record's total and finance from its stored lines, so that nothing is left typed when "GERAR CTE"
// runs: the CT-e sent, its kept file, the DACTE, the record, its line and its receivable carry the freight typed.
TEST_F(RegistroGravado, DocumentoRegistroEFinanceiroComOValorDasLinhas) {
    const struct {
        const char* Caso;
        const char* Frete;
        bool Nome, Telefone;
    } casos[] = {
        {"freight, then a phone", "260", false, true},
        {"freight, then a name and a phone", "420", true, true},
        {"freight alone", "600", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro();
        ASSERT_EQ(Coluna(numero_, "ValorTotalNOTA"), "45.5");
        DigitarFrete(std::string(c.Frete) + ",00");
        if (c.Nome) DigitarNaCaixa(J().EditRazaoSocial, "Remetente Digitado Ação");
        if (c.Telefone) DigitarNaCaixa(J().DBEdit10, "1177776666");
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        ClicarEmGerar();

        const std::string valor = std::string(c.Frete) + ".00";
        EXPECT_EQ(NoUltimoEnviado("vTPrest"), valor);
        EXPECT_EQ(TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "vTPrest"), valor);
        EXPECT_NE(TextoPdf(PastaCTe() + numero_ + ".PDF").find(std::string(c.Frete) + ",00"), std::string::npos);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), c.Frete);
        EXPECT_EQ(Linhas(), c.Frete);
        EXPECT_EQ(Parcelas(), std::string(c.Frete) + " RECEBIDA");
        if (c.Nome) EXPECT_EQ(Coluna(numero_, "RazaoSocial"), "Remetente Digitado Ação");
        EXPECT_EQ(J().EditValorTotalNOTA->text().toStdString(), c.Frete);
    }
}

// A first record never saved with "Gravar": its line loaded and its freight typed and confirmed, a phone typed, then
// "GERAR CTE". The stores made on the way gave it the total of its line, which the CT-e carries.
TEST_F(RegistroGravado, PrimeiroRegistroSemGravarLevaOValorDaLinha) {
    NovoRegistro(false);
    DigitarNaCaixa(J().DBEdit10, "1177776666");
    QTest::keyClick(J().DBEdit10, Qt::Key_Tab);
    DigitarFrete("350,00");
    DigitarNaCaixa(J().DBEdit10, "1133334444");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    ClicarEmGerar();
    EXPECT_EQ(NoUltimoEnviado("vTPrest"), "350.00");
    EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), "350");
    EXPECT_EQ(Coluna(numero_, "Campo3"), "1133334444");
    EXPECT_EQ(Parcelas(), "350 RECEBIDA");
}

// A's "GERAR CTE" on a CT-e saved at 45,50: while its document waits at the authority (the reply held back), station B,
// its editor on the same record, types a freight of 777 and a name and clicks "Gravar", then types a phone and leaves
// the box; the reply is released then. The store of what the document carries is refused, B told that the CT-e is being
// sent from another station and what it typed, its window showing the record as stored; the phone, outside the
// document, is saved. A's authorization is recorded: the record, its line and its receivable carry the document's
// 45,50, and the mark of the send is gone.
TEST_F(RegistroGravado, GravacaoDuranteOEnvioNaoGravaNada) {
    NovoRegistro();
    const std::string nome = Coluna(numero_, "RazaoSocial");
    TEstacaoComJanela b(J().Modulo(), numero_);
    autoridade_.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"body", "<enviCTe"}}}, {"fields", nlohmann::json::object()}, {"hold", "enviCTe"}}}));
    const std::string emEnvio = "O CT-e " + numero_ + " está sendo enviado à SEFAZ pela estação ";
    prompter_.EsperarErroIniciado("GRAVAR CTE: " + emEnvio);
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    bool feito = false;
    ClicarEmGerar([&] {
        if (feito || Pedidos(autoridade_, "enviCTe") == 0) return;
        feito = true;
        DigitarNaGradeItens(b.J(), 0, "Valor Frete", "777,00");
        Digitar(b.J().EditRazaoSocial, "Remetente de B");
        ClicarComMouse(b.J().BitBtn12);
        EXPECT_EQ(b.J().EditRazaoSocial->text().toStdString(), nome);
        Digitar(b.J().DBEdit10, "1177776666");
        SairDoControle(b.J().DBEdit10);
        autoridade_.Liberar("enviCTe");
    });
    ASSERT_TRUE(feito);
    EXPECT_NE(prompter_.Registro.at(prompter_.Registro.size() - 2)
                  .find("O que foi digitado e não foi gravado: \"RazaoSocial\": Remetente de B; \"Valor Frete\" da "
                        "linha 1: 777."),
              std::string::npos);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(NoUltimoEnviado("vTPrest"), "45.50");
    EXPECT_EQ(Coluna(numero_, "RazaoSocial"), nome);
    EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), "45.5");
    EXPECT_EQ(Coluna(numero_, "Campo3"), "1177776666");
    EXPECT_EQ(Linhas(), "45.5");
    EXPECT_EQ(Parcelas(), "45.5 RECEBIDA");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM envio_cte"), "0");
}

// CT-e 45,50 authorized. On its window the clerk types 420 in the grid and clicks "Gravar"; types a name and leaves
// "Email Cliente" (a name the document carries, an address it does not); types 999 in the grid and clicks "CTE
// Anterior". Each is refused naming what the document carries, what was typed dropped, and the window shows the
// record as stored (the move goes on). The address and a phone, which the document does not carry, are then saved.
// The record, its line and its receivable keep 45,50 throughout.
TEST_F(RegistroGravado, AutorizadoGuardaODocumento) {
    RegistroPeloEditor(numeroNFe_++);  // the record before, for "CTE Anterior"
    NovoRegistro();
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    ClicarEmGerar();
    ASSERT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "tpamb"), "2");  // the environment it was sent to, kept with its authorization
    const std::string autorizado =
        "O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo " + Coluna(numero_, "Protocolo") + "), e ";
    const std::string corrige =
        " Um CT-e autorizado se corrige por carta de correção (CARTA COR.), no que ela pode corrigir, ou por um novo "
        "CT-e.";
    const std::string nome = Coluna(numero_, "RazaoSocial");
    const auto conferir = [&] {
        EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), "45.5");
        EXPECT_EQ(Coluna(numero_, "RazaoSocial"), nome);
        EXPECT_EQ(Linhas(), "45.5");
        EXPECT_EQ(Parcelas(), "45.5 RECEBIDA");
        EXPECT_FALSE(Nota().Alterado() || Itens().Alterado());
    };

    DigitarNaGrade(0, "Valor Frete", "420,00");
    prompter_.EsperarErro("GRAVAR CTE: " + autorizado +
                          "\"Valor Frete\" da linha 1 faz parte do documento autorizado: nada foi gravado. O que foi "
                          "digitado e não foi gravado: \"Valor Frete\" da linha 1: 420." +
                          corrige);
    ClicarComMouse(J().BitBtn12);
    conferir();
    EXPECT_EQ(CelulaGrade(0, "Valor Frete").find("420"), std::string::npos);

    Digitar(J().EditRazaoSocial, "Outro Remetente Ação");
    DigitarNaCaixa(J().DBEdit17, "novo@cliente.test");
    prompter_.EsperarErro("Email Cliente: " + autorizado +
                          "\"RazaoSocial\" faz parte do documento autorizado: nada foi gravado. O que foi digitado e "
                          "não foi gravado: \"RazaoSocial\": Outro Remetente Ação; \"Email Cliente\": "
                          "novo@cliente.test." +
                          corrige);
    SairDoControle(J().DBEdit17);
    conferir();
    EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), nome);

    DigitarNaGrade(0, "Valor Frete", "999,00");
    prompter_.EsperarErro("CTE Anterior: " + autorizado +
                          "\"Valor Frete\" da linha 1 faz parte do documento autorizado: nada foi gravado. O que foi "
                          "digitado e não foi gravado: \"Valor Frete\" da linha 1: 999." +
                          corrige + " A janela passou ao CT-e " + std::to_string(std::stoi(numero_) - 1) + ".");
    ClicarComMouse(J().BitBtn5);
    EXPECT_NE(Nota().FieldByName("NotaFiscal").AsString(), numero_);
    ClicarComMouse(J().BitBtn3);
    ASSERT_EQ(Nota().FieldByName("NotaFiscal").AsString(), numero_);
    conferir();

    Digitar(J().DBEdit17, "novo@cliente.test");
    DigitarNaCaixa(J().DBEdit10, "1177776666");
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Coluna(numero_, "emailcli"), "novo@cliente.test");
    EXPECT_EQ(Coluna(numero_, "Campo3"), "1177776666");
    conferir();
}

// A send whose answer was never recorded leaves the record marked as being sent: here the mark of another station
// made just now, then one it left twenty minutes ago. While a mark stands, a store of what the document carries (a
// freight) or a delete is refused saying what the next click does and from when, while a phone, outside the document,
// is saved;
// "GERAR CTE" sends nothing while another station's send may still be under way, and says from when it may query. For
// the old mark it asks the authority's situation and sends nothing in that click: the authority never received the
// key, so the mark ends and the clerk, shown the total stored, chooses. Sending it, the CT-e goes once as stored, and
// the mark ends with its answer; declining, nothing goes and the freight correction is stored.
TEST_F(RegistroGravado, MarcaDeEnvioDecidePelaSituacaoDaSefaz) {
    for (const bool enviar : {true, false}) {
        SCOPED_TRACE(enviar ? "sent as stored" : "declined");
        NovoRegistro();
        const std::string chave = ChaveDoRegistro();
        Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio, tpamb) VALUES (" +
                 Nota().FieldByName("INDEX").AsString() + ", '" + chave +
                 "', 'ana em fiscal-2', DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:00'), 2)");
        const std::string inicio = Contar("SELECT DATE_FORMAT(inicio, '%d/%m/%Y %H:%i') FROM envio_cte");
        const std::string aPartir =
            Contar("SELECT DATE_FORMAT(inicio + INTERVAL 10 MINUTE, '%d/%m/%Y %H:%i') FROM envio_cte");
        const std::string emEnvio =
            "O CT-e " + numero_ + " está sendo enviado à SEFAZ pela estação ana em fiscal-2 desde " + inicio;
        const std::string proximo =
            "Aguarde a resposta da SEFAZ naquela estação. Se aquele envio foi interrompido, clique em GERAR CTE a "
            "partir de " +
            aPartir + ": a SEFAZ é consultada sobre a chave " + chave +
            ", e nada é enviado nesse clique: se ela o autorizou, o registro é concluído; se ela não o recebeu, o "
            "registro é liberado para ser alterado, e você escolhe se o envia como está gravado.";
        DigitarFrete("99,00");
        prompter_.EsperarErro("GRAVAR CTE: " + emEnvio +
                              ", e \"Valor Frete\" da linha 1 faz parte do documento enviado: nada foi gravado. O que "
                              "foi digitado e não foi gravado: \"Valor Frete\" da linha 1: 99. " +
                              proximo);
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Linhas(), "45.5");
        DigitarNaCaixa(J().DBEdit10, "1177776666");
        SairDoControle(J().DBEdit10);
        EXPECT_EQ(Coluna(numero_, "Campo3"), "1177776666");
        prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE " + numero_ + "?", true);
        prompter_.EsperarMensagem(
            "O CT-e " + numero_ + " está sendo enviado à SEFAZ pela estação ana em fiscal-2 desde " + inicio +
            " e não pode ser excluído do banco de dados enquanto a SEFAZ não responder sobre a chave " + chave +
            ". Nada foi excluído. Clique em GERAR CTE neste CT-e, naquela estação ou em outra a partir de " + aPartir +
            ": a SEFAZ é consultada, e nada é enviado nesse clique; se ela não o recebeu, o CT-e é liberado e pode ser "
            "excluído.");
        ClicarComMouse(J().BtExcluir);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "");
        prompter_.EsperarErro("GERAR CTE: " + emEnvio + ": nada foi enviado. " + proximo);
        ClicarEmGerar();
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), 0);
        EXPECT_EQ(Pedidos(autoridade_, "consSitCTe", chave), 0);

        Executar("UPDATE envio_cte SET inicio = NOW() - INTERVAL 20 MINUTE");
        prompter_.EsperarConfirmacao(
            "A SEFAZ de MG, em homologação, não recebeu o CT-e " + numero_ + " (chave " + chave +
                "): o envio dele terminou sem chegar a ela, e o registro está liberado para ser alterado. Se o "
                "serviço dele já foi emitido em outro CT-e, não envie este por aquele serviço. Enviar agora o CT-e " +
                numero_ +
                " como está gravado, com o valor total de R$ 45,50, na forma de emissão normal, em homologação?",
            enviar);
        if (enviar) prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        ClicarEmGerar();
        EXPECT_EQ(Pedidos(autoridade_, "consSitCTe", chave), 1);
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), enviar ? 1 : 0);
        EXPECT_EQ(Coluna(numero_, "Enviada"), enviar ? "1" : "");
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM envio_cte"), "0");
        if (enviar) {
            EXPECT_EQ(NoUltimoEnviado("vTPrest"), "45.50");
            continue;
        }
        DigitarFrete("99,00");
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Linhas(), "99");
        EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), "99");
    }
}

// A's "GERAR CTE" of a CT-e at 45,50 is authorized, and A is ended before the answer reaches it. The next "GERAR CTE"
// fails before anything goes (the certificate missing): at A, and at station B, twenty minutes later, whose company row
// now differs from the one A's document was made with. The failure leaves the mark as it was (A's, its start, the
// digest sent) and the kept document as A wrote it, sends nothing and records nothing. With the certificate back, that
// station's "GERAR CTE" asks the authority first: the authorization of the kept document is recorded, nothing sent
// again, the record, kept file and DACTE at 45,50, and the mark ends. An answer carrying another document's digest is
// recorded as the authority's fact alone (key, protocol, sent): the record keeps its values, the kept file stays as
// sent, nothing is printed or mailed, and the clerk is told by key and protocol.
TEST_F(RegistroGravado, EnvioInterrompidoTerminaSoComARespostaDaSefaz) {
    const struct {
        const char* Caso;
        bool OutraEstacao, OutroDigest;
    } casos[] = {{"the same station", false, false},
                 {"station B, its company row changed", true, false},
                 {"the authority's answer carrying another document's digest", false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const bool outraEstacao = c.OutraEstacao;
        NovoRegistro();
        const std::string chave = ChaveDoRegistro();
        EnvioInterrompido(autoridade_);
        const std::string marca = Marca();
        ASSERT_TRUE(marca.starts_with(chave + "|"));
        ASSERT_FALSE(marca.ends_with("|")) << "the digest sent is kept";
        const std::string guardado = ArquivoProcessado();
        const std::string enviado = LerArquivoBytes(guardado);
        ASSERT_EQ(TextoDaTagXml(enviado, "vTPrest"), "45.50");
        ASSERT_EQ(Pedidos(autoridade_, "enviCTe", chave), 1);

        std::optional<TEstacaoComJanela> b;
        if (outraEstacao) {
            Executar("UPDATE envio_cte SET inicio = inicio - INTERVAL 20 MINUTE");
            J().Modulo().zconection_talviemp.Executar(
                "UPDATE empresa SET Endereco = 'Rua Nova da Filial' WHERE Codigo = ?",
                {J().Modulo().DataSet("tblempresa").FieldByName("Codigo").Value()});
            b.emplace(J().Modulo(), numero_);
        }
        Tfrmnota& janela = outraEstacao ? b->J() : J();
        const std::string antes = Marca();
        // The certificate's token not plugged in.
        ConfigurarJanela(janela, autoridade_, estacao_.Base() + "/token-ausente.pfx");
        prompter_.EsperarMensagemIniciada("O pedido sobre o CT-e " + numero_ +
                                          " não saiu desta estação: o certificado digital não pôde ser usado (");
        GerarNa(janela);
        EXPECT_EQ(Marca(), antes);
        EXPECT_EQ(LerArquivoBytes(guardado), enviado);
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "");

        ConfigurarJanela(janela, autoridade_, CertificadoTeste("a1.pfx"));
        if (c.OutroDigest) {
            // Recorded as the authority's fact alone: nothing of this station's document is kept, printed or mailed.
            autoridade_.DefinirRegras(nlohmann::json::array({RegraDaAcao(
                "cteConsultaCT", {{"protocolo", {{"cStat", 100}, {"digVal", "b3V0cm8gZG9jdW1lbnRvIGF1dG8="}}}})}));
            prompter_.EsperarMensagemIniciada("A SEFAZ autorizou o CT-e " + numero_ + " com a chave " + chave +
                                              " e o protocolo ");
            GerarNa(janela);
            autoridade_.DefinirRegras(nlohmann::json::array());
            const std::string protocolo = Coluna(numero_, "Protocolo");
            EXPECT_EQ(protocolo.size(), 15u);
            EXPECT_NE(prompter_.Registro.back().find(
                          "e o protocolo " + protocolo +
                          ", e o documento autorizado não é o que esta estação guarda nem o que a janela mostra"),
                      std::string::npos);
            EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
            EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
            EXPECT_EQ(Coluna(numero_, "tpamb"), "2");  // the environment the authority answered in
            EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), "45.5");
            EXPECT_EQ(LerArquivoBytes(guardado), enviado);
            EXPECT_FALSE(ArquivoExiste(PastaCTe() + numero_ + ".PDF"));
            EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), 1);
            EXPECT_EQ(Marca(), "");
            continue;
        }
        prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        GerarNa(janela);
        EXPECT_EQ(Pedidos(autoridade_, "enviCTe", chave), 1);
        EXPECT_GE(Pedidos(autoridade_, "consSitCTe", chave), 1);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
        EXPECT_EQ(Coluna(numero_, "ValorTotalNOTA"), "45.5");
        const std::string processado = LerArquivoBytes(guardado);
        EXPECT_EQ(Coluna(numero_, "Protocolo"), TextoDaTagXml(processado, "nProt"));
        EXPECT_EQ(TextoDaTagXml(processado, "vTPrest"), "45.50");
        EXPECT_EQ(TextoDaTagXml(processado, "DigestValue"), TextoDaTagXml(enviado, "DigestValue"));
        EXPECT_NE(TextoPdf(PastaCTe() + numero_ + ".PDF").find("45,50"), std::string::npos);
        EXPECT_EQ(Marca(), "");
    }
}

// A's send of a CT-e at 45,50 is interrupted, and the authority then stops. "GERAR CTE" at A, also in SVC
// contingency, and at station B twenty minutes later tells in words that the authority could not be reached, that the
// CT-e stays as sent until it answers about its key and what can be done meanwhile; nothing is asked or sent, and the
// mark stays A's, from its start. A phone, outside the document, is saved meanwhile. Once the authority answers,
// A's "GERAR CTE" queries it: the CT-e authorized, it is recorded and the clerk is told to cancel it if a CT-e in
// contingency covered the service; not received, the record is freed and the clerk told not to send it for that
// service (declining to send it now).
TEST_F(RegistroGravado, SefazForaDoArMantemOEnvioEDizOQueFazer) {
    for (const bool autorizado : {true, false}) {
        SCOPED_TRACE(autorizado ? "authorized" : "not received");
        auto sefaz = std::make_unique<TFakeAuthority>();
        NovoRegistro();
        ConfigurarJanela(J(), *sefaz, CertificadoTeste("a1.pfx"));
        const std::string chave = ChaveDoRegistro();
        EnvioInterrompido(*sefaz);
        ASSERT_NE(Marca(), "");
        Executar("UPDATE envio_cte SET inicio = inicio - INTERVAL 20 MINUTE");
        const std::string marca = Marca();
        TEstacaoComJanela b(J().Modulo(), numero_);
        ConfigurarJanela(b.J(), *sefaz, CertificadoTeste("a1.pfx"));
        sefaz.reset();

        const std::string inicio =
            "A SEFAZ de MG, em homologação, não pôde ser alcançada ou não respondeu sobre o CT-e " + numero_ + " (";
        const std::string fim =
            "). O CT-e " + numero_ +
            " fica como enviado até que a SEFAZ de MG, em homologação, responda sobre a chave " + chave +
            ": até lá ele não pode ser alterado no que o documento leva, excluído nem inutilizado, e o número dele não "
            "é emitido com outra chave. Enquanto isso, o serviço pode ser emitido agora como um novo CT-e, com outro "
            "número, em contingência SVC (caixa \"Forma de Emissão\") se a SEFAZ de MG estiver fora do ar. Quando ela "
            "voltar, clique em GERAR CTE neste CT-e: a SEFAZ de MG, em homologação, é consultada, e nada é enviado "
            "nesse clique. Se ela o autorizou e o serviço foi emitido em outro CT-e, cancele este (CANCELAR CTE); se "
            "ela não o recebeu, ele é liberado, e não deve ser enviado por um serviço emitido em outro CT-e.";
        for (const char* estacao : {"A", "A in SVC contingency", "B"}) {
            SCOPED_TRACE(estacao);
            const bool emB = std::string(estacao) == "B";
            J().cbFormaEmissao->setCurrentIndex(std::string(estacao).find("SVC") != std::string::npos ? 1 : 0);
            prompter_.EsperarMensagemIniciada(inicio);
            GerarNa(emB ? b.J() : J());
            ASSERT_FALSE(prompter_.Registro.empty());
            EXPECT_TRUE(prompter_.Registro.back().ends_with(fim)) << prompter_.Registro.back();
            EXPECT_EQ(Marca(), marca);
            EXPECT_EQ(Coluna(numero_, "Enviada"), "");
        }
        J().cbFormaEmissao->setCurrentIndex(0);
        DigitarNaCaixa(J().DBEdit10, "1177776666");
        SairDoControle(J().DBEdit10);
        EXPECT_EQ(Coluna(numero_, "Campo3"), "1177776666");
        EXPECT_EQ(Marca(), marca);

        TFakeAuthority volta;
        if (autorizado)
            volta.DefinirRegras(nlohmann::json::array(
                {RegraDaAcao("cteConsultaCT",
                             {{"protocolo",
                               {{"cStat", 100},
                                {"digVal", TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "DigestValue")}}}})}));
        ConfigurarJanela(J(), volta, CertificadoTeste("a1.pfx"));
        if (autorizado) {
            prompter_.EsperarMensagemIniciada("O CT-e " + numero_ + " foi autorizado pela SEFAZ (protocolo ");
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        } else {
            prompter_.EsperarConfirmacao(
                "A SEFAZ de MG, em homologação, não recebeu o CT-e " + numero_ + " (chave " + chave +
                    "): o envio dele terminou sem chegar a ela, e o registro está liberado para ser alterado. Se o "
                    "serviço dele já foi emitido em outro CT-e, não envie este por aquele serviço. Enviar agora o "
                    "CT-e " +
                    numero_ +
                    " como está gravado, com o valor total de R$ 45,50, na forma de emissão normal, em homologação?",
                false);
        }
        GerarNa(J());
        if (autorizado)
            EXPECT_TRUE(prompter_.Registro.at(prompter_.Registro.size() - 2)
                            .ends_with("Se o serviço dele foi emitido em outro CT-e enquanto a SEFAZ não respondia, "
                                       "cancele este CT-e (CANCELAR CTE)."));
        EXPECT_GE(Pedidos(volta, "consSitCTe", chave), 1);
        EXPECT_EQ(Pedidos(volta, "enviCTe"), 0);
        EXPECT_EQ(Coluna(numero_, "Enviada"), autorizado ? "1" : "");
        EXPECT_EQ(Marca(), "");
    }
}

// The authority authorizes the CT-e and the COMMIT that records it never arrives (the link relay). The record, still
// marked as being sent, is completed by another road that records the authorization, "REIMPRIMIR" of the kept file or
// "Pegar chave de acesso no xml": the mark ends with it, the window shows the record authorized, and a phone is then
// saved. A mark left on a CT-e the server holds authorized refuses nothing, and the next save ends it.
TEST_F(RegistroGravado, AutorizacaoGravadaEncerraAMarca) {
    constexpr int Recusa = 3;
    const struct {
        const char* Caso;
        QPushButton* Tfrmnota::*Botao;
        bool Averbacao;  // asks whether the XML goes to the insurer again
    } casos[] = {{"REIMPRIMIR", &Tfrmnota::BitBtn14, true},
                 {"Pegar chave de acesso no xml", &Tfrmnota::BitBtn48, false}};
    for (const auto& c : casos) {
        for (const TCommitPerdido& perda : CommitsPerdidos(Recusa)) {
            if (perda.Gravou) continue;
            SCOPED_TRACE(std::string(c.Caso) + ", " + perda.Descricao);
            NovoRegistro();
            EmitirSemGravar(perda);
            ASSERT_EQ(Coluna(numero_, "Enviada"), "");
            ASSERT_NE(Marca(), "");
            QTest::qWait(Recusa * 1000 + 500);
            prompter_.EsperarArquivo("Selecione a CTE", ArquivoProcessado());
            if (c.Averbacao) prompter_.EsperarConfirmacao("DESEJA REENVIAR XML PARA AVERBACAO?", false);
            ClicarComMouse(J().*c.Botao);
            J().ExecutorFiscal().AguardarTermino();
            EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
            EXPECT_EQ(Marca(), "");
            DigitarNaCaixa(J().DBEdit10, "1177776666");
            SairDoControle(J().DBEdit10);
            EXPECT_EQ(Coluna(numero_, "Campo3"), "1177776666");
        }
    }
    Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio) VALUES (" +
             Nota().FieldByName("INDEX").AsString() + ", '" + ChaveDoRegistro() + "', 'ana em fiscal-2', NOW())");
    DigitarNaCaixa(J().DBEdit10, "1133334444");
    SairDoControle(J().DBEdit10);
    EXPECT_EQ(Coluna(numero_, "Campo3"), "1133334444");
    EXPECT_EQ(Marca(), "");
}

// Files that would record the authorization of a record whose send is unanswered.
class ArquivoDoRegistro : public RegistroGravado {
protected:
    // A record whose authorization the authority gave and whose COMMIT never arrived (the link relay), the link
    // back and new logins taken again: the mark of its send stands. Returns its key.
    std::string AutorizadoSemGravar() {
        constexpr int Recusa = 3;
        NovoRegistro();
        const std::string chave = ChaveDoRegistro();
        for (const TCommitPerdido& perda : CommitsPerdidos(Recusa))
            if (!perda.Gravou) {
                EmitirSemGravar(perda);
                break;
            }
        QTest::qWait(Recusa * 1000 + 500);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "");
        EXPECT_TRUE(Marca().starts_with(chave + "|"));
        return chave;
    }
    // The key, protocol and sent mark the server holds for the record.
    std::string Autorizacao() {
        return Coluna(numero_, "Chave_acesso") + "|" + Coluna(numero_, "Protocolo") + "|" + Coluna(numero_, "Enviada");
    }
    // "REIMPRIMIR" clicked with the mouse, its query and print waited for.
    void Reimprimir() {
        ClicarComMouse(J().BitBtn14);
        J().ExecutorFiscal().AguardarTermino();
    }
};

// The authority authorizes the CT-e and the COMMIT that records it never arrives: the mark stands with the key sent.
// Processed files of the same number that are not that send's document (another series, another issuer, the send's
// own key authorized in production, with the settings tab switched to production meanwhile, the key of an SVC send) go
// through every road that records an authorization from a file: the editor's and the MDF-e search window's "Pegar chave
// de acesso no xml", "REIMPRIMIR" (the authority answering any key as authorized) and "Recarregar as chaves". Each
// names both keys (the batch, for the file of another series, the record holding its number) and leaves the record's
// key, protocol and sent mark and the mark of the send as they were; the batch lists the file. Then another station
// holds the record and the loader's wait is given up: said, nothing written. The record's own file then completes it.
TEST_F(ArquivoDoRegistro, SoOArquivoDaChaveEnviadaConcluiOEnvio) {
    RegistrarJanelasMdfe();
    const std::string chave = AutorizadoSemGravar();
    const std::string marca = Marca();
    const std::string antes = Autorizacao();
    const int numero = std::stoi(numero_);
    const int serie = std::stoi(Coluna(numero_, "Serie"));
    const std::string registro = "o CT-e " + numero_ + " desta janela";
    const QDate data = QDate::fromString(QString::fromStdString(Coluna(numero_, "DataEmissao")), Qt::ISODate);
    const TDateTime emissao = EncodeDate(data.year(), data.month(), data.day());
    const std::string pasta = estacao_.Base() + "/outros/";
    const auto assinado = [&](const std::string& Caso, const std::function<void(cte::TCTe&)>& Ajuste,
                              const std::string& Certificado = "") {
        std::filesystem::create_directories(pasta + Caso);
        const std::string arquivo = pasta + Caso + "/" + Caso + "-cte.xml";
        const std::string outra = GravarCTeDeTeste(
            estacao_.Base() + "/gerador", arquivo, numero, "131300000000777",
            [&](cte::TCTe& C) {
                C.ide.serie = serie;
                C.ide.dhEmi = emissao;
                Ajuste(C);
            },
            Certificado);
        return std::pair{arquivo, outra};
    };
    const auto [serie2, chaveSerie2] = assinado("serie", [](cte::TCTe& C) { C.ide.serie = 2; });
    const auto [emitente, chaveEmitente] = assinado(
        "emitente", [](cte::TCTe& C) { C.emit.CNPJ = "11222333000181"; }, "a1-outra.pfx");
    const auto [svc, chaveSvc] = assinado("svc", [](cte::TCTe& C) { C.ide.tpEmis = teSVCSP; });
    // The send's own document, its authorization given in production.
    std::filesystem::create_directories(pasta + "producao");
    const std::string producao = pasta + "producao/producao-cte.xml";
    std::string texto = LerArquivoBytes(ArquivoProcessado());
    const size_t ambiente = texto.find("<tpAmb>2</tpAmb>", texto.find("<infProt"));
    ASSERT_NE(ambiente, std::string::npos);
    GravarArquivoTexto(producao, texto.replace(ambiente, 16, "<tpAmb>1</tpAmb>"));
    ASSERT_NE(chaveSvc, chave);

    const struct {
        const char* Caso;
        std::string Arquivo, Recusa;
        bool Reimprimir;
        bool TelaEmProducao = false;  // the settings tab switched to production meanwhile
    } casos[] = {
        {"another series", serie2,
         "O arquivo escolhido é o CT-e " + numero_ + " (série 2, chave " + chaveSerie2 + "), não " + registro +
             " (série " + std::to_string(serie) + ", chave " + chave + ")",
         true},
        {"another issuer", emitente,
         "O arquivo escolhido é o CT-e " + numero_ + " (série " + std::to_string(serie) + ", chave " + chaveEmitente +
             ") do emitente de CNPJ 11222333000181, não " + registro + " (série " + std::to_string(serie) + ", chave " +
             chave + ")",
         true},
        {"the SVC key", svc,
         "O arquivo escolhido é o CT-e " + numero_ + " de chave " + chaveSvc + ", e " + registro +
             " está sendo enviado à SEFAZ com a chave " + chave +
             ", sobre a qual ela ainda não respondeu: o arquivo não é o documento desse envio",
         true},
        {"another environment", producao,
         "O arquivo escolhido traz a autorização de produção do CT-e " + numero_ + " de chave " + chave + ", e " +
             registro + " foi enviado à SEFAZ de homologação: o arquivo não é o documento do CT-e " + numero_ +
             " desta janela",
         false, true},
    };
    std::unique_ptr<QWidget> busca(CriarJanela("Tfrmlocnotas", "Localizar Notas", &J()));
    auto* localizar = dynamic_cast<Tfrmlocnotas*>(busca.get());
    ASSERT_NE(localizar, nullptr);
    QWidget* importar = nullptr;
    for (int i = 0; i < J().PageControl->count(); ++i)
        if (J().PageControl->widget(i)->isAncestorOf(J().BitBtn54)) importar = J().PageControl->widget(i);
    ASSERT_NE(importar, nullptr);
    autoridade_.DefinirRegras(nlohmann::json::array({RegraDaAcao("cteConsultaCT", {{"protocolo", {{"cStat", 100}}}})}));
    const auto intacto = [&] {
        EXPECT_EQ(Autorizacao(), antes);
        EXPECT_EQ(Marca(), marca);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        J().rgTipoAmb->SetItemIndex(c.TelaEmProducao ? 0 : 1);
        {
            SCOPED_TRACE("the editor's Pegar chave");
            prompter_.EsperarArquivo("Selecione a CTE", c.Arquivo);
            prompter_.EsperarMensagem(c.Recusa + ". O registro não foi alterado.");
            ClicarComMouse(J().BitBtn48);
            intacto();
        }
        {
            SCOPED_TRACE("the MDF-e search window's Pegar chave");
            localizar->show();
            prompter_.EsperarArquivo("Selecione a CTE", c.Arquivo);
            prompter_.EsperarMensagem(c.Recusa + ". O registro não foi alterado.");
            ClicarComMouse(localizar->btnPegarChave);
            localizar->hide();
            intacto();
        }
        if (c.Reimprimir) {
            SCOPED_TRACE("REIMPRIMIR");
            prompter_.EsperarArquivo("Selecione a CTE", c.Arquivo);
            prompter_.EsperarMensagemIniciada(c.Recusa + ". O DACTE foi impresso, e nada foi gravado no CT-e " +
                                              numero_ + ".");
            Reimprimir();
            intacto();
        }
        {
            SCOPED_TRACE("Recarregar as chaves");
            J().PageControl->setCurrentWidget(importar);
            J().DirectoryListBox1->DefinirPasta(std::filesystem::path(c.Arquivo).parent_path().string());
            prompter_.EsperarErro("Recarregar as chaves: o arquivo não foi carregado. O motivo está na lista.");
            ClicarComMouse(J().BitBtn54);
            ASSERT_EQ(J().ListBox1->count(), 1);
            // The file of another series is no record's: the number it bears is this record's.
            const std::string motivo = std::string(c.Caso) == "another series"
                                           ? "o número " + numero_ + " já é do CT-e " + numero_ + " da série " +
                                                 std::to_string(serie) + " (registro " + Coluna(numero_, "INDEX") +
                                                 "); cada número guarda um só CT-e."
                                           : c.Recusa + ". Nada foi gravado no CT-e " + numero_ + ".";
            EXPECT_EQ(
                J().ListBox1->item(0)->text().toStdString(),
                "Arquivo " + std::filesystem::path(c.Arquivo).filename().string() + " não foi carregado: " + motivo);
            J().PageControl->setCurrentIndex(1);
            intacto();
        }
        J().rgTipoAmb->SetItemIndex(1);
    }

    // Another station holds the record: the loader gives its wait up and says so.
    J().Modulo().zconection_talvi.Executar("SET SESSION innodb_lock_wait_timeout = 1");
    TConexaoBanco outra(J().Modulo().zconection_talvi.Parametros());
    outra.Conectar();
    outra.StartTransaction();
    outra.Consultar("SELECT 1 FROM `notassai` WHERE `NotaFiscal` = ? FOR UPDATE", {QString::fromStdString(numero_)});
    prompter_.EsperarArquivo("Selecione a CTE", ArquivoProcessado());
    // The editor's button is its "..." beside the key.
    prompter_.EsperarErroIniciado(
        "...: Os dados estão presos por outra conexão com o servidor, e ele desistiu de esperar por eles; nada foi "
        "gravado.");
    ClicarComMouse(J().BitBtn48);
    outra.Rollback();
    J().Modulo().zconection_talvi.Executar("SET SESSION innodb_lock_wait_timeout = DEFAULT");
    intacto();

    prompter_.EsperarArquivo("Selecione a CTE", ArquivoProcessado());
    ClicarComMouse(J().BitBtn48);
    EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "Protocolo"), TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "nProt"));
    EXPECT_EQ(Marca(), "");
}

// The authority authorizes the CT-e and the COMMIT that records it never arrives. Another sender's name is typed and
// left pending when the record's own file is taken by "Pegar chave de acesso no xml" or "REIMPRIMIR": the key, the
// protocol and the sent mark alone are stored, the name stays typed in the window and unstored, and the next save
// refuses it, naming the box, as for any authorized CT-e.
TEST_F(ArquivoDoRegistro, ChaveDoArquivoNaoGravaODigitado) {
    const std::string digitado = "Remetente Trocado Antes da Chave";
    const struct {
        const char* Caso;
        QPushButton* Tfrmnota::*Botao;
        bool Reimprime;
    } casos[] = {{"Pegar chave de acesso no xml", &Tfrmnota::BitBtn48, false},
                 {"REIMPRIMIR", &Tfrmnota::BitBtn14, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string chave = AutorizadoSemGravar();
        const std::string remetente = Coluna(numero_, "RazaoSocial");
        ASSERT_NE(remetente, digitado);
        DigitarNaCaixa(J().EditRazaoSocial, digitado);
        prompter_.EsperarArquivo("Selecione a CTE", ArquivoProcessado());
        if (c.Reimprime) prompter_.EsperarConfirmacao("DESEJA REENVIAR XML PARA AVERBACAO?", false);
        ClicarComMouse(J().*c.Botao);
        J().ExecutorFiscal().AguardarTermino();
        EXPECT_EQ(Coluna(numero_, "Chave_acesso"), chave);
        EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "tpamb"), "2");  // the file's environment, kept with its authorization
        EXPECT_EQ(Coluna(numero_, "RazaoSocial"), remetente);
        EXPECT_EQ(Marca(), "");
        EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), digitado);

        prompter_.EsperarErroIniciado("");
        ClicarComMouse(J().BitBtn12);
        ASSERT_FALSE(prompter_.Registro.empty());
        const std::string recusa = prompter_.Registro.back();
        EXPECT_NE(recusa.find("faz parte do documento autorizado"), std::string::npos) << recusa;
        EXPECT_NE(recusa.find(digitado), std::string::npos) << recusa;
        EXPECT_EQ(Coluna(numero_, "RazaoSocial"), remetente);
        Nota().Cancel();
    }
}

}  // namespace
