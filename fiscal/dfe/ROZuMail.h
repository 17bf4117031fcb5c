#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/dfe/MimeCharset.h"
#include "fiscal/dfe/MimeMensagem.h"
#include "fiscal/dfe/ROZuComponent.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

class TClienteSmtp;
class TROZuMail;

enum TMailStatus {
    pmsStartProcess,
    pmsConfigHeaders,
    pmsAddingMimeParts,
    pmsLoginSMTP,
    pmsStartSends,
    pmsSendTo,
    pmsSendCC,
    pmsSendBCC,
    pmsSendReplyTo,
    pmsSendData,
    pmsLogoutSMTP,
    pmsDone,
    pmsError
};

enum TMailAttachmentDisposition { adAttachment, adInline };

using TROZuOnMailProcess = std::function<void(TROZuMail& AMail, TMailStatus aStatus)>;
using TROZuOnMailException = std::function<void(TROZuMail& AMail, const std::exception& E, bool& ThrowIt)>;
using TROZuOnMailNotify = std::function<void(TROZuMail& Sender)>;

// One attachment: its file name, its whole content and how it is shown.
class TMailAttachment {
public:
    std::string FileName;
    std::string Stream;  // the content, byte for byte
    std::string Description;
    TMailAttachmentDisposition Disposition = adInline;

    void Clear();
    void Assign(const TMailAttachment& Source) { *this = Source; }
};

class TMailAttachments : public VERIdOrovizIdoz<TMailAttachment> {
public:
    TMailAttachment& Objects(int Index) { return GetItem(Index); }
    const TMailAttachment& Objects(int Index) const { return GetItem(Index); }
    void SetObjects(int Index, const TMailAttachment& Item) { SetItem(Index, Item); }
};

// The e-mail sender: builds one MIME message and sends it over SMTP, on the caller's thread or in the
// background.
//
// For each mail: add recipients, subject, bodies and attachments, then Send. The synchronous send builds the
// message, runs each SMTP step up to Attempts times and always empties the message afterwards (recipients,
// subject, bodies, attachments), keeping server, sender, character sets and Attempts. A failure goes through
// the exception hook: OnMailException may set ThrowIt to false, which ends the call with EAbort (silent);
// otherwise std::runtime_error is raised with the text (GetLastSmtpError keeps it).
//
// The background send (Send(true)) copies the component into a clone and returns at once; a worker thread
// sends the clone, one background send at a time in the whole process. The clone's events are delivered on
// the main thread through its event queue (fiscal/dfe/FilaPrincipal.h), which the main thread must pump;
// the handlers receive the clone, and a failure ends the worker quietly, reported only by OnMailException.
//
// Texts are UTF-8. The message and its text parts are written in DefaultCharset; IDECharset only tells how
// the settings name the program's own texts, which are UTF-8 here and are always converted from UTF-8.
// TLS: the server certificate is verified against the system store and the files or folders of ArquivosCA.
// With SetSSL or SetTLS set, the password is never sent over a connection that did not become TLS.
class TROZuMail : public TROZuComponent {
public:
    TROZuMail();
    ~TROZuMail() override;

    // Server settings, held by the SMTP client.
    std::string GetHost() const;
    void SetHost(const std::string& Valor);
    std::string GetPort() const;
    void SetPort(const std::string& Valor);
    std::string GetUsername() const;
    void SetUsername(const std::string& Valor);
    std::string GetPassword() const;
    void SetPassword(const std::string& Valor);

    bool SetSSL = false;                  // implicit TLS from the start of the connection
    bool SetTLS = false;                  // STARTTLS when the server offers it
    std::vector<std::string> ArquivosCA;  // extra trusted CA files or folders for the server certificate

    TMessPriority GetPriority() const;
    void SetPriority(TMessPriority Valor);
    bool ReadingConfirmation = false;
    bool DeliveryConfirmation = false;
    bool IsHTML = false;
    bool UseThread = false;
    int TimeOut = 0;  // ms; 0 keeps the client's defaults
    int GetAttempts() const { return attempts_; }
    void SetAttempts(int Valor);  // below 1 stores 1; at most 255
    std::string From;
    std::string FromName;
    std::string Subject;
    TMimeChar DefaultCharset = TMimeChar::UTF_8;
    TMimeChar IDECharset = TMimeChar::CP1252;
    // The windows pass drop-down positions; EConvertError outside 0..107.
    void SetDefaultCharsetCode(int Indice) { DefaultCharset = MimeCharDeIndice(Indice); }
    void SetIDECharsetCode(int Indice) { IDECharset = MimeCharDeIndice(Indice); }

    TROZuOnMailNotify OnBeforeMailProcess;
    TROZuOnMailProcess OnMailProcess;
    TROZuOnMailNotify OnAfterMailProcess;
    TROZuOnMailException OnMailException;

    TStringList Body;     // the HTML body, sent only with IsHTML
    TStringList AltBody;  // the plain-text body
    TMailAttachments Attachments;
    TStringList ReplyTo;
    TStringList BCC;
    std::unique_ptr<TClienteSmtp> SMTP;
    std::unique_ptr<TMimeMensagem> MIMEMess;  // its header holds the To and CC lists
    const std::string& GetLastSmtpError() const { return lastSmtpError_; }

    // aEmail may hold several addresses apart by ";", "," or "|" when no name is given.
    void AddAddress(const std::string& aEmail, const std::string& aName = {});
    void AddCC(const std::string& aEmail, const std::string& aName = {});
    void AddReplyTo(const std::string& aEmail, const std::string& aName = {});
    void AddBCC(const std::string& aEmail);

    void AddAttachment(const std::string& aFileName, const std::string& aDescription,
                       TMailAttachmentDisposition aDisposition = adInline);
    void AddAttachment(const std::string& aFileName) { AddAttachment(aFileName, {}, adInline); }
    // The stream is read from its start; a null stream is a failure.
    void AddAttachment(std::istream* aStream, const std::string& aDescription,
                       TMailAttachmentDisposition aDisposition = adInline);
    void AddAttachment(std::istream* aStream) { AddAttachment(aStream, {}, adInline); }
    void ClearAttachments() { Attachments.Clear(); }

    void Clear();
    void BuildMimeMess();
    void Send(bool UseThreadNow);
    void Send() { Send(UseThread); }
    void SaveToFile(const std::string& AFileName);
    bool SaveToStream(std::ostream& AStream) const;
    void MailProcess(TMailStatus aStatus);
    // Takes every setting, event, attachment, body and recipient of Source, which must be a TROZuMail.
    void Assign(const TROZuComponent& Source);

    // Pumps the main thread's queue until no background send is running or TimeoutMs passes; true when none
    // is left. For programs without a window loop (and for an orderly exit).
    static bool AguardarEnviosEmSegundoPlano(int TimeoutMs);

private:
    void AdicionarEnderecos(const std::string& aEmail, const std::string& aName, TStringList& Destino);
    void EnviarSincrono();
    void EnviarEmSegundoPlano();
    [[noreturn]] void FalhaSmtp(const std::string& Texto);
    [[noreturn]] void LevantarExcecao(const std::string& Texto);

    int attempts_ = 3;
    std::string lastSmtpError_;
    std::string mensagem_;  // the last built message
};
