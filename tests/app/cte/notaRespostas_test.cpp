/*
 * Checks what ends up in the window's MemoResp when a fiscal reply is shown and when a mail is
 * sent. The reply test calls the window's method directly, then reads back the file, the viewer
 * and the memo. The mail test points the window's own mail component at a local SMTP peer and
 * compares the whole list of progress lines, so a missing, extra or reordered line fails. Both
 * tests are tables of cases run against one window, which is why the memo is cleared at the start
 * of each case.
 */
#include <QPlainTextEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "SmtpPeerFixture.h"
#include "app/base/ComponentesFiscais.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"

namespace {

// An empty memo gives an empty vector. Without the early return, splitting "" would yield one
// empty string, and the comparison with an empty expected list would fail.
std::vector<std::string> Linhas(const QPlainTextEdit* Memo) {
    std::vector<std::string> linhas;
    const QString texto = Memo->toPlainText();
    if (texto.isEmpty()) return linhas;
    for (const QString& l : texto.split('\n')) linhas.push_back(l.toStdString());
    return linhas;
}

using Respostas = JanelaConfiguracao;

// The reply goes to temp.xml beside the program, with the UTF-8 declaration when it has none, and the viewer
// shows that file; "Empresa: " follows only with a CT-e loaded. The file keeps only the last reply.
TEST_F(Respostas, ExibirXML) {
    const std::string arquivo = estacao_.Programa() + "/temp.xml";
    const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    struct Caso {
        std::string Texto, Gravado;
        const char* Emitente;  // the first CT-e's issuer, or null for none loaded
    };
    // The case without an issuer has to come first: nothing in the loop unloads the CT-e that the
    // second case adds, so a null issuer after it would still meet a loaded one.
    const Caso casos[] = {
        {"<retConsStatServCte><xMotivo>Serviço em Operação</xMotivo></retConsStatServCte>",
         declaracao + "<retConsStatServCte><xMotivo>Serviço em Operação</xMotivo></retConsStatServCte>", nullptr},
        {declaracao + "<retEventoCTe><xMotivo>Ação</xMotivo></retEventoCTe>",
         declaracao + "<retEventoCTe><xMotivo>Ação</xMotivo></retEventoCTe>", "Transportadora Ação"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        J().MemoResp->clear();
        if (c.Emitente) J().ROZuCTe1().Conhecimentos().Add().CTe.emit.xNome = c.Emitente;
        J().ExibirXML(c.Texto, J().WBResposta);
        // Whole bytes are compared, so in the second case text left over from the first reply
        // would fail here. The first case gains a declaration; the second already has one and must
        // not get another.
        EXPECT_EQ(LerArquivoBytes(arquivo), c.Gravado);
        EXPECT_EQ(J().WBResposta->toPlainText().toStdString(), c.Gravado);
        const std::vector<std::string> esperadas =
            c.Emitente ? std::vector<std::string>{std::string("Empresa: ") + c.Emitente} : std::vector<std::string>{};
        EXPECT_EQ(Linhas(J().MemoResp), esperadas);
    }
}

// The mail sender's progress reaches MemoResp: each step's line followed by the subject, on the main thread also
// for a send in the background; a refused login shows its message, adds the error line and ends the send
// silently.
TEST_F(Respostas, ProgressoDoEmail) {
    const std::string assunto = "CT-e 123 Ação";
    const std::vector<std::string> enviado = {
        "Antes de Enviar o email: " + assunto,
        "Iniciando processo de envio.",
        "   " + assunto,
        "Configurando o cabeçalho do e-mail.",
        "   " + assunto,
        "   " + assunto,
        "Logando no servidor de e-mail.",
        "   " + assunto,
        "Iniciando os envios.",
        "   " + assunto,
        "Processando lista de destinatários.",
        "   " + assunto,
        "Enviando dados.",
        "   " + assunto,
        "Fazendo Logout no servidor de e-mail.",
        "   " + assunto,
        "Terminando e limpando.",
        "   " + assunto,
        "Depois de Enviar o email: " + assunto,
    };
    // Matches the successful list for its first eight lines, up to the subject after the login
    // step. Then comes one more subject and the error line, with no logout or closing lines.
    const std::vector<std::string> recusado = {
        "Antes de Enviar o email: " + assunto,
        "Iniciando processo de envio.",
        "   " + assunto,
        "Configurando o cabeçalho do e-mail.",
        "   " + assunto,
        "   " + assunto,
        "Logando no servidor de e-mail.",
        "   " + assunto,
        "   " + assunto,
        "*** Erro ao Enviar o email: " + assunto,
    };
    struct Caso {
        const char* Nome;
        std::vector<std::string> Opcoes;
        bool SegundoPlano;
        // Refers to one of the two lists above, which outlive the table. The branches below
        // compare by content, so the two lists must stay different.
        const std::vector<std::string>& Linhas;
    };
    const Caso casos[] = {
        {"enviado", {"--auth", "none"}, false, enviado},
        {"em segundo plano", {"--auth", "none"}, true, enviado},
        {"login recusado", {"--auth", "refuse"}, false, recusado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // A new peer for each case, since the login behaviour is set at construction; its port
        // therefore has to be passed to the mail component again.
        TPeerSmtp peer(c.Opcoes);
        J().MemoResp->clear();
        TROZuMail& mail = J().ROZuMail();
        mail.SetHost("127.0.0.1");
        mail.SetPort(peer.Porta());
        mail.SetUsername("fiscal@empresa.test");
        mail.SetPassword("Senha#1");
        mail.SetSSL = mail.SetTLS = false;
        mail.TimeOut = 5000;
        mail.From = "fiscal@empresa.test";
        mail.Subject = assunto;
        mail.AddAddress("cliente@cliente.test");
        mail.AltBody.Add("Segue o CT-e.");
        if (c.Linhas == recusado) {
            // The expected box is registered before Send, which shows it while running and then
            // leaves through EAbort.
            prompter_.EsperarMensagem("SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid");
            EXPECT_THROW(mail.Send(false), EAbort);
        } else if (c.SegundoPlano) {
            mail.Send(true);
            // The wait of up to 10000 ms comes before the memo is read and before peer is
            // destroyed at the end of the iteration; otherwise the send could still be adding
            // lines or talking to the peer.
            EXPECT_TRUE(TROZuMail::AguardarEnviosEmSegundoPlano(10000));
        } else {
            mail.Send(false);
        }
        EXPECT_EQ(Linhas(J().MemoResp), c.Linhas);
        if (c.Linhas == enviado) {
            EXPECT_EQ(peer.Sessoes(1).at(0)["messages"].size(), 1u);
        }
    }
}

}  // namespace
