// The synchronous send: the SMTP dialogue step by step, each step retried, and the failure path.
#include "fiscal/dfe/ROZuMail.h"

#include <functional>

#include "fiscal/dfe/MimeMensagem.h"
#include "platform/http/ClienteSmtp.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

void TROZuMail::Send(bool UseThreadNow) {
    if (UseThreadNow) {
        EnviarEmSegundoPlano();
        return;
    }
    // Whatever happens, the connection closes and the message is emptied; the settings stay.
    try {
        EnviarSincrono();
    } catch (...) {
        // FalhaSmtp has already closed the connection when a step failed; this also covers
        // exceptions from BuildMimeMess or from a handler.
        SMTP->Fechar();
        Clear();
        throw;
    }
}

void TROZuMail::FalhaSmtp(const std::string& Texto) {
    // Stored before the pmsError event, so its handler can already read the text through
    // GetLastSmtpError.
    lastSmtpError_ = Texto;
    SMTP->Fechar();
    MailProcess(pmsError);
    LevantarExcecao(Texto);
}

// The message is built before the login, so a failure while building opens no connection, and
// MailFrom already has the size it needs.
void TROZuMail::EnviarSincrono() {
    std::string respostas;
    BuildMimeMess();
    if (TimeOut > 0) {
        SMTP->Timeout = TimeOut;
        SMTP->ConnectionTimeout = TimeOut;
    }
    SMTP->FullSSL = SetSSL;
    SMTP->AutoTLS = SetTLS;
    SMTP->ArquivosCA = ArquivosCA;
    // The client outlives each mail, so flags left by an earlier send with delivery confirmation
    // are cleared here.
    SMTP->DSNSuccess = SMTP->DSNFailure = false;

    MailProcess(pmsLoginSMTP);
    // Checked after the pmsLoginSMTP event, so its handler can still set the host.
    if (Trim(GetHost()).empty()) FalhaSmtp("SMTP Error: Server not informed");

    auto adicionar = [&respostas](const std::string& Texto) {
        std::string t = Trim(Texto);
        // A text already contained in the collected ones is skipped: three tries with the same
        // reply quote it once. The collection spans all steps, so a failure also quotes replies
        // from earlier steps that later succeeded.
        if (t.empty() || respostas.find(t) != std::string::npos) return;
        if (!respostas.empty()) respostas += "\r\n";
        respostas += t;
    };
    // One step, up to Attempts tries with no pause; each failed try adds the server's reply (and, for the
    // login, the connection's error) to the texts quoted by the failure.
    auto passo = [&](const std::function<bool()>& Acao, const std::string& TextoFalha, bool ComErroConexao) {
        for (int tentativa = 1;; ++tentativa) {
            if (Acao()) return;
            adicionar(SMTP->ResultString());
            if (ComErroConexao && SMTP->LastError() != 0)
                adicionar(std::to_string(SMTP->LastError()) + " - " + SMTP->LastErrorText());
            // With Attempts at 3, the third failed try ends here: FalhaSmtp does not return, so
            // there is no fourth.
            if (tentativa >= attempts_) FalhaSmtp(TextoFalha + "\r\n" + respostas);
        }
    };

    passo([&] { return SMTP->Login(); }, "SMTP Error: Unable to Login.", true);

    // Needs the capabilities learned at login, and must come before MailFrom and MailTo, the SMTP
    // commands that carry the DSN options. A missing capability fails at once, without retries.
    if (DeliveryConfirmation) {
        if (SMTP->FindCap("DSN").empty())
            FalhaSmtp("SMTP Error: The SMTP Server does not support Delivery Status Notification");
        SMTP->DSNSuccess = SMTP->DSNFailure = true;
    }

    MailProcess(pmsStartSends);
    passo([&] { return SMTP->MailFrom(Trim(From), mensagem_.size()); }, "SMTP Error: Unable to send MailFrom.", false);

    auto destinatarios = [&](const TStringList& Lista, TMailStatus Status, const std::string& TextoFalha) {
        MailProcess(Status);
        for (const std::string& entrada : Lista) {
            std::string endereco = EnderecoSimples(entrada);
            // Each recipient gets its own count of tries; one that uses them all ends the whole
            // send before any data goes out.
            passo([&] { return SMTP->MailTo(endereco); }, TextoFalha, false);
        }
    };
    destinatarios(MIMEMess->Header.ToList, pmsSendTo, "SMTP Error: Unable to send MailTo.");
    if (MIMEMess->Header.CCList.Count() > 0)
        destinatarios(MIMEMess->Header.CCList, pmsSendCC, "SMTP Error: Unable to send CC list.");
    // BuildMimeMess does not write BCC into the header, so these recipients are named only to the
    // server.
    if (BCC.Count() > 0) destinatarios(BCC, pmsSendBCC, "SMTP Error: Unable to send BCC list.");

    MailProcess(pmsSendData);
    passo([&] { return SMTP->MailData(mensagem_); }, "SMTP Error: Unable to send Mail data.", false);

    MailProcess(pmsLogoutSMTP);
    passo([&] { return SMTP->Logout(); }, "SMTP Error: Unable to Logout.", false);

    MailProcess(pmsDone);
    try {
        // Runs before Clear, so the handler still sees the recipients, bodies and attachments.
        if (OnAfterMailProcess) OnAfterMailProcess(*this);
    } catch (...) {
        Clear();
        throw;
    }
    Clear();
}
