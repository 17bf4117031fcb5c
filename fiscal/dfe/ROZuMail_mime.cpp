// Building the message: header, parts and their nesting.
#include "fiscal/dfe/ROZuMail.h"

#include "platform/rtl/TextUtil.h"

namespace {

// The separator goes between entries, not after the last: entries a and b with ";" give "a;b", and
// an empty list gives an empty text.
std::string Juntar(const TStringList& Lista, const std::string& Separador) {
    std::string saida;
    for (int i = 0; i < Lista.Count(); ++i) saida += (i ? Separador : "") + Lista[i];
    return saida;
}

// Cuts after the last slash of either kind, so "C:\notas\nf.xml" becomes "nf.xml"; a path with no
// slash stays whole.
std::string NomeDoAnexo(const std::string& Caminho) {
    size_t barra = Caminho.find_last_of("/\\");
    return barra == std::string::npos ? Caminho : Caminho.substr(barra + 1);
}

// A receipt request goes in once, even when the same message is built twice.
void InserirPrimeiro(TStringList& Linhas, const std::string& Linha) {
    if (Linhas.IndexOf(Linha) < 0) Linhas.Insert(0, Linha);
}

}  // namespace

// The fields are read after OnBeforeMailProcess and the first two status events, so those handlers
// can still change subject, bodies or attachments.
void TROZuMail::BuildMimeMess() {
    if (OnBeforeMailProcess) OnBeforeMailProcess(*this);
    MailProcess(pmsStartProcess);
    MailProcess(pmsConfigHeaders);

    TCabecalhoMime& cabecalho = MIMEMess->Header;
    cabecalho.CharsetCode = DefaultCharset;
    cabecalho.TargetCharset = IDECharset;
    cabecalho.Subject = Subject;
    // A blank FromName leaves the bare address. The receipt requests below reuse this value, so it
    // must be set before them.
    cabecalho.From = Trim(FromName).empty() ? From : "\"" + FromName + "\" <" + From + ">";
    if (ReplyTo.Count() > 0) cabecalho.ReplyTo = Juntar(ReplyTo, ";");
    if (ReadingConfirmation) InserirPrimeiro(cabecalho.CustomHeaders, "Disposition-Notification-To: " + cabecalho.From);
    if (DeliveryConfirmation) InserirPrimeiro(cabecalho.CustomHeaders, "Return-Receipt-To: " + cabecalho.From);
    cabecalho.XMailer = "Synapse - ROZuMail";

    MailProcess(pmsAddingMimeParts);
    // Without both bodies the top part is "mixed" and the attachments hang directly from it.
    const bool alternativa = IsHTML && Body.Count() > 0 && AltBody.Count() > 0;
    // A new tree for each build, so building twice does not double the parts.
    MIMEMess->MessagePart = std::make_unique<TParteMime>();
    TParteMime& topo = *MIMEMess->MessagePart;
    topo.Primary = "multipart";
    topo.Secondary = alternativa ? "alternative" : "mixed";
    topo.Charset = DefaultCharset;

    auto parteTexto = [&](TParteMime& pai, const char* subtipo, const TStringList& linhas, const char* descricao) {
        TParteMime& parte = pai.AddPart();
        parte.Primary = "text";
        parte.Secondary = subtipo;
        parte.Content = linhas.Text();
        parte.Description = descricao;
        parte.Disposition = "inline";
        parte.Charset = DefaultCharset;
        parte.ConvertCharset = true;  // the program's texts are UTF-8, whatever IDECharset says
    };

    // In multipart/alternative the last version is the preferred one, so the plain text must come
    // before the HTML.
    if (AltBody.Count() > 0) parteTexto(topo, "plain", AltBody, "Message text");
    TParteMime* pai = &topo;
    if (alternativa) {
        // The HTML and the attachments share this "related" part, which lets the HTML show them by
        // Content-ID.
        pai = &topo.AddMultipart("related");
        pai->Charset = DefaultCharset;
    }
    if (IsHTML && Body.Count() > 0) parteTexto(*pai, "html", Body, "HTML text");

    const std::string htmlMinusculo = IsHTML ? LowerCase(Body.Text()) : std::string();
    for (const TMailAttachment& anexo : Attachments) {
        TParteMime& parte = pai->AddPart();
        parte.Content = anexo.Stream;
        parte.Description = anexo.Description;
        parte.Disposition = anexo.Disposition == adInline ? "inline" : "attachment";
        // Description "Logo" matches "cid:logo" in the lowercased HTML, and the part then gets
        // "Logo" as its Content-ID.
        if (IsHTML && htmlMinusculo.find(":" + LowerCase(anexo.Description)) != std::string::npos)
            parte.ContentID = anexo.Description;
        parte.FileName = NomeDoAnexo(anexo.FileName);
        parte.MimeTypeFromFileName(parte.FileName);
        // The bytes go as they are, so no character set is claimed for them.
        parte.Charset = IDECharset;
        parte.ConvertCharset = false;
        parte.WriteCharset = false;
    }

    // EnviarSincrono announces the size of this text and sends it, so parts changed afterwards
    // need another build to go out.
    mensagem_ = MIMEMess->EncodeMessage();
}
