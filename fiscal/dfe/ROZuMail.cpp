/*
 * Collects the parts of an e-mail and writes the finished message to a file or stream. Server
 * settings live in the SMTP client and the To and CC lists in the MIME header, while reply-to,
 * blind copies, texts and attachments stay in the component until the message is built. SaveToFile
 * builds the message, writes it and then clears the component; SaveToStream only writes the text
 * already held in mensagem_. Errors met while adding attachments pass through LevantarExcecao,
 * which lets a handler silence them but still stops the operation.
 */
#include "fiscal/dfe/ROZuMail.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/http/ClienteSmtp.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Splits at the delimiter outside double quotes; entries are trimmed, a fully quoted entry loses its quotes and
// empty entries are dropped (a trailing ";" must not become an empty recipient).
std::vector<std::string> Dividir(const std::string& Texto, char Delimitador) {
    std::vector<std::string> partes;
    std::string atual;
    bool entreAspas = false;
    // Closes the current entry and empties the buffer for the next one.
    auto fechar = [&] {
        std::string p = Trim(atual);
        // The second quote must be the last character, so an entry such as "a" "b", which merely
        // starts and ends with quotes, keeps them all.
        if (p.size() >= 2 && p.front() == '"' && p.back() == '"' && p.find('"', 1) == p.size() - 1)
            p = p.substr(1, p.size() - 2);
        if (!p.empty()) partes.push_back(p);
        atual.clear();
    };
    for (char c : Texto) {
        // The quote itself stays in the entry; only a delimiter seen between two quotes loses its
        // splitting effect.
        if (c == '"') entreAspas = !entreAspas;
        if (c == Delimitador && !entreAspas)
            fechar();
        else
            atual += c;
    }
    // The last entry has no delimiter after it and would be lost without this call.
    fechar();
    return partes;
}

std::string NomeSemPasta(const std::string& Caminho) {
    size_t barra = Caminho.find_last_of("/\\");
    return barra == std::string::npos ? Caminho : Caminho.substr(barra + 1);
}

}  // namespace

void TMailAttachment::Clear() {
    FileName.clear();
    Description.clear();
    Stream.clear();
}

TROZuMail::TROZuMail() : SMTP(std::make_unique<TClienteSmtp>()), MIMEMess(std::make_unique<TMimeMensagem>()) {
    MIMEMess->Header.Priority = MP_normal;
}

TROZuMail::~TROZuMail() = default;

std::string TROZuMail::GetHost() const { return SMTP->TargetHost; }
void TROZuMail::SetHost(const std::string& Valor) { SMTP->TargetHost = Valor; }
std::string TROZuMail::GetPort() const { return SMTP->TargetPort; }
void TROZuMail::SetPort(const std::string& Valor) { SMTP->TargetPort = Valor; }
std::string TROZuMail::GetUsername() const { return SMTP->UserName; }
void TROZuMail::SetUsername(const std::string& Valor) { SMTP->UserName = Valor; }
std::string TROZuMail::GetPassword() const { return SMTP->Password; }
void TROZuMail::SetPassword(const std::string& Valor) { SMTP->Password = Valor; }
TMessPriority TROZuMail::GetPriority() const { return MIMEMess->Header.Priority; }
void TROZuMail::SetPriority(TMessPriority Valor) { MIMEMess->Header.Priority = Valor; }
// Keeps the count between 1 and 255: 0 becomes 1 and 300 becomes 255.
void TROZuMail::SetAttempts(int Valor) { attempts_ = Valor < 1 ? 1 : (Valor > 255 ? 255 : Valor); }

void TROZuMail::MailProcess(TMailStatus aStatus) {
    if (OnMailProcess) OnMailProcess(*this, aStatus);
}

// With a name, aEmail is taken as one address and never split. Without one it may be a list, which
// adds an entry for each part; a blank text adds nothing.
void TROZuMail::AdicionarEnderecos(const std::string& aEmail, const std::string& aName, TStringList& Destino) {
    if (!Trim(aName).empty()) {
        Destino.Add("\"" + aName + "\" <" + aEmail + ">");
        return;
    }
    std::string email = Trim(aEmail);
    // Only the first delimiter found, in this order, splits the text: "a;b,c" gives "a" and "b,c".
    for (char delimitador : {';', ',', '|'}) {
        if (email.find(delimitador) == std::string::npos) continue;
        for (const std::string& parte : Dividir(email, delimitador)) Destino.Add(parte);
        return;
    }
    if (!email.empty()) Destino.Add(email);
}

void TROZuMail::AddAddress(const std::string& aEmail, const std::string& aName) {
    AdicionarEnderecos(aEmail, aName, MIMEMess->Header.ToList);
}
void TROZuMail::AddCC(const std::string& aEmail, const std::string& aName) {
    AdicionarEnderecos(aEmail, aName, MIMEMess->Header.CCList);
}
// Unlike To and CC, these addresses go to the component's own list, not directly into the MIME
// header.
void TROZuMail::AddReplyTo(const std::string& aEmail, const std::string& aName) {
    AdicionarEnderecos(aEmail, aName, ReplyTo);
}
// Blind copies are kept in a list apart from the header's To and CC, and take no display name.
void TROZuMail::AddBCC(const std::string& aEmail) { AdicionarEnderecos(aEmail, {}, BCC); }

// Never returns, and the callers rely on that: they go on without a check of their own. The
// handler starts with ThrowIt true; setting it to false replaces the error with EAbort, so the
// operation still ends.
void TROZuMail::LevantarExcecao(const std::string& Texto) {
    std::runtime_error erro(Texto);
    if (OnMailException) {
        bool ThrowIt = true;
        OnMailException(*this, erro, ThrowIt);
        if (!ThrowIt) throw EAbort();
    }
    throw erro;
}

void TROZuMail::AddAttachment(const std::string& aFileName, const std::string& aDescription,
                              TMailAttachmentDisposition aDisposition) {
    std::error_code erro;
    // The error-code form makes an unreadable path count as no file, so it ends in LevantarExcecao
    // rather than in a filesystem exception.
    if (!std::filesystem::is_regular_file(aFileName, erro)) LevantarExcecao("Add Attachment: File not Exists.");
    std::ifstream arquivo(aFileName, std::ios::binary);
    std::string conteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    if (!arquivo.good() && !arquivo.eof()) LevantarExcecao("Add Attachment: File not Exists.");
    // The attachment is created only after the content has been read, so a failure before this
    // point leaves no empty entry in the list.
    TMailAttachment& anexo = Attachments.New();
    anexo.FileName = aFileName;
    anexo.Description = aDescription.empty() ? NomeSemPasta(aFileName) : aDescription;
    anexo.Disposition = aDisposition;
    anexo.Stream = std::move(conteudo);
}

void TROZuMail::AddAttachment(std::istream* aStream, const std::string& aDescription,
                              TMailAttachmentDisposition aDisposition) {
    // The stream is dereferenced below, which is sound only because LevantarExcecao does not
    // return.
    if (!aStream) LevantarExcecao("Add Attachment: Access Violation.");
    // A blank description becomes a name made from the time down to milliseconds: 14:05:09.123
    // gives "file_140509123".
    std::string descricao = Trim(aDescription).empty() ? "file_" + FormatDateTime("hhnnsszzz", Now()) : aDescription;
    // A stream already read to its end may carry a failure state that would block the seek, so the
    // state is cleared first. The content is then taken from the start, wherever the caller had
    // left the position; the caller still owns the stream.
    aStream->clear();
    aStream->seekg(0);
    std::string conteudo((std::istreambuf_iterator<char>(*aStream)), std::istreambuf_iterator<char>());
    TMailAttachment& anexo = Attachments.New();
    anexo.FileName = descricao;
    anexo.Description = descricao;
    anexo.Disposition = aDisposition;
    anexo.Stream = std::move(conteudo);
}

// Empties what belongs to one message, including the built text. The server settings, sender and
// event handlers are not reset here, so the next message can reuse them.
void TROZuMail::Clear() {
    ClearAttachments();
    MIMEMess->Clear();
    mensagem_.clear();
    ReplyTo.Clear();
    BCC.Clear();
    Subject.clear();
    Body.Clear();
    AltBody.Clear();
}

// An empty file name only builds and clears. The clearing comes last and is skipped when writing
// throws, so the content is still there for another try. After success mensagem_ is empty, and
// SaveToStream would write nothing.
void TROZuMail::SaveToFile(const std::string& AFileName) {
    BuildMimeMess();
    if (!AFileName.empty()) {
        // Written beside the target and renamed over it, so a failure never leaves half a message.
        std::string temporario = AFileName + ".tmp" + std::to_string(getpid());
        {
            std::ofstream saida(temporario, std::ios::binary | std::ios::trunc);
            saida << mensagem_;
            // Closing before the test flushes the buffer, so a full disk shows up in the stream
            // state.
            saida.close();
            if (!saida) {
                std::filesystem::remove(temporario);
                throw std::runtime_error("Could not write the message to " + AFileName);
            }
        }
        std::error_code erro;
        std::filesystem::rename(temporario, AFileName, erro);
        if (erro) {
            std::filesystem::remove(temporario);
            throw std::runtime_error("Could not write the message to " + AFileName + ": " + erro.message());
        }
    }
    Clear();
}

// Does not build the message: with nothing built yet it writes no bytes. The result is the state
// of the stream after the write.
bool TROZuMail::SaveToStream(std::ostream& AStream) const {
    AStream.write(mensagem_.data(), static_cast<std::streamsize>(mensagem_.size()));
    return static_cast<bool>(AStream);
}

void TROZuMail::Assign(const TROZuComponent& Source) {
    const auto* origem = dynamic_cast<const TROZuMail*>(&Source);
    if (!origem) throw std::runtime_error("Source must be TROZuMail");
    // Copying onto itself would make the attachment loop below add to the very list it is walking.
    if (origem == this) return;
    // Host, port and login are held by the SMTP client, so they are copied value by value and each
    // component keeps its own client.
    SetHost(origem->GetHost());
    SetPort(origem->GetPort());
    SetUsername(origem->GetUsername());
    SetPassword(origem->GetPassword());
    SetSSL = origem->SetSSL;
    SetTLS = origem->SetTLS;
    ArquivosCA = origem->ArquivosCA;
    SetPriority(origem->GetPriority());
    ReadingConfirmation = origem->ReadingConfirmation;
    DeliveryConfirmation = origem->DeliveryConfirmation;
    IsHTML = origem->IsHTML;
    UseThread = origem->UseThread;
    attempts_ = origem->attempts_;
    TimeOut = origem->TimeOut;
    From = origem->From;
    FromName = origem->FromName;
    Subject = origem->Subject;
    DefaultCharset = origem->DefaultCharset;
    IDECharset = origem->IDECharset;
    OnBeforeMailProcess = origem->OnBeforeMailProcess;
    OnMailProcess = origem->OnMailProcess;
    OnAfterMailProcess = origem->OnAfterMailProcess;
    OnMailException = origem->OnMailException;
    Tag = origem->Tag;
    for (const TMailAttachment& anexo : origem->Attachments) Attachments.New() = anexo;
    AltBody = origem->AltBody;
    Body = origem->Body;
    ReplyTo = origem->ReplyTo;
    BCC = origem->BCC;
    // The header is also copied by field. The built text in mensagem_ is not copied, so this
    // component has to build its own.
    const TCabecalhoMime& de = origem->MIMEMess->Header;
    TCabecalhoMime& para = MIMEMess->Header;
    para.ToList = de.ToList;
    para.CCList = de.CCList;
    para.Organization = de.Organization;
    para.CustomHeaders = de.CustomHeaders;
    para.Date = de.Date;
    para.XMailer = de.XMailer;
}
