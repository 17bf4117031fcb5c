/*
 * Tests a mail component from address entry to the finished SMTP dialogue. Most sending tests
 * start a scripted local peer, point the component at it with a shared set of settings, call Send,
 * and then check what the peer recorded: commands, logins and message data. Message tests parse
 * the sent or saved text back into headers and a depth-numbered list of parts. Background tests
 * must also pump the main thread's queue, because events arrive there and nothing is reported
 * until the caller waits. Both outcomes of a send matter: the error text and events, and the state
 * in which the component is left.
 */
#include "fiscal/dfe/ROZuMail.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "fiscal/dfe/FilaPrincipal.h"
#include "platform/http/ClienteSmtp.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace rozu_mail_test {

using nlohmann::json;

namespace {

// Shared by the settings helper and the assertions on what the peer received. The trace test also
// searches for fixed encoded literals that do not follow this constant, so a change here has to be
// matched there.
const std::string Senha = "S3nh@-Secreta";

// One base name selects both the .pem and the .key file, so a certificate cannot be paired with
// another one's key by mistake.
std::vector<std::string> OpcoesTls(const std::string& Modo, const std::string& Certificado = "server") {
    return {"--mode", Modo,
            "--cert", CertificadoTeste(Certificado + ".pem"),
            "--key",  CertificadoTeste(Certificado + ".key")};
}

// A is taken by value, so the caller's list stays as it was and a temporary can be extended in
// place.
std::vector<std::string> Mais(std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Gives the component what a send needs except recipients, which each test adds itself. The
// alternative text is appended, not replaced, so a test that wants its own text must clear AltBody
// first. Attempts, TLS flags and receipts keep their defaults.
void Configurar(TROZuMail& Mail, const TPeerSmtp& Peer, const std::string& Host = "127.0.0.1") {
    Mail.SetHost(Host);
    Mail.SetPort(Peer.Porta());
    Mail.SetUsername("fiscal@empresa.test");
    Mail.SetPassword(Senha);
    Mail.ArquivosCA = {CertificadoTeste("ca.pem")};
    Mail.TimeOut = 5000;
    Mail.From = "fiscal@empresa.test";
    Mail.FromName = "Transportadora Ação";
    Mail.Subject = "CT-e 123";
    Mail.AltBody.Add("Segue o CT-e.");
}

// Keeps the order in which the peer logged the commands. The session must have a "commands" key,
// because indexing a const json object with an absent key is undefined.
std::vector<std::string> Comandos(const json& Sessao) {
    std::vector<std::string> linhas;
    for (const json& c : Sessao["commands"]) linhas.push_back(c["line"]);
    return linhas;
}

// Searching backwards from position 0 can match only at the start of the line, so "RCPT" inside a
// later argument does not count. The comparison is case-sensitive.
std::vector<std::string> ComecandoCom(const std::vector<std::string>& Linhas, const std::string& Prefixo) {
    std::vector<std::string> saida;
    for (const std::string& l : Linhas)
        if (l.rfind(Prefixo, 0) == 0) saida.push_back(l);
    return saida;
}

// The folder is obtained on the first call and reused by later ones, so two tests using the same
// name overwrite each other's file. The stream is a temporary that closes at the end of its
// statement, so the content is on disk before the path is returned.
std::string ArquivoTemporario(const std::string& Nome, const std::string& Conteudo) {
    static const std::string pasta = PastaTemporariaTeste();
    std::string caminho = pasta + "/" + Nome;
    std::ofstream(caminho, std::ios::binary) << Conteudo;
    return caminho;
}

// A component of the common base type that is not a mailer. It compiles as an argument of Assign
// and so reaches the check made at run time.
class NaoMail : public TROZuComponent {};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Addresses and settings

TEST(ROZuMailEnderecos, AddAddressDividesAtTheFirstDelimiterFoundAndKeepsANamedEntryWhole) {
    // One input pair and the entries expected from it. The same expectation is applied to To, CC
    // and Reply-To, which shows that the three lists share their splitting rules.
    struct Caso {
        std::string Email, Nome;
        std::vector<std::string> Esperado;
    };
    // One delimiter is chosen for the whole text: with both ";" and "," present, the split happens
    // at ";" alone and the comma stays inside the first entry. A name switches splitting off,
    // while a name made only of spaces counts as no name.
    const Caso casos[] = {
        {"a@x.test;b@y.test", "", {"a@x.test", "b@y.test"}},
        {"a@x.test, b@y.test;c@z.test", "", {"a@x.test, b@y.test", "c@z.test"}},  // ";" wins over ","
        {"a@x.test,b@y.test", "", {"a@x.test", "b@y.test"}},
        {"a@x.test|b@y.test", "", {"a@x.test", "b@y.test"}},
        {"  a@x.test  ", "", {"a@x.test"}},
        {"a@x.test;", "", {"a@x.test"}},  // no empty recipient
        {"\"Silva; Filho\" <s@x.test>;b@y.test", "", {"\"Silva; Filho\" <s@x.test>", "b@y.test"}},  // quotes group
        {"a@x.test;b@y.test", "Fulano", {"\"Fulano\" <a@x.test;b@y.test>"}},  // a name: one entry, as given
        {"a@x.test", "João da Silva", {"\"João da Silva\" <a@x.test>"}},
        {"a@x.test", "   ", {"a@x.test"}},
    };
    // A new component for each case, because the Add methods append and entries from an earlier
    // case would remain in the lists.
    for (const Caso& c : casos) {
        TROZuMail mail;
        mail.AddAddress(c.Email, c.Nome);
        // To and CC live in the message header object, while Reply-To and BCC are lists of the
        // component itself. Blind copies are thus held apart from the header that gets written
        // out.
        EXPECT_EQ(mail.MIMEMess->Header.ToList.Linhas(), c.Esperado) << c.Email << " / " << c.Nome;
        mail.AddCC(c.Email, c.Nome);
        EXPECT_EQ(mail.MIMEMess->Header.CCList.Linhas(), c.Esperado) << c.Email;
        mail.AddReplyTo(c.Email, c.Nome);
        EXPECT_EQ(mail.ReplyTo.Linhas(), c.Esperado) << c.Email;
    }
    TROZuMail mail;
    mail.AddBCC("a@x.test;b@y.test");
    EXPECT_EQ(mail.BCC.Linhas(), (std::vector<std::string>{"a@x.test", "b@y.test"}));
}

TEST(ROZuMailConfiguracao, DefaultsCharsetIndexesAttemptsAndClear) {
    // The values of a new component are checked before anything is set, since the rest of the test
    // changes them and later assertions rely on the changed values.
    TROZuMail mail;
    EXPECT_EQ(mail.GetPriority(), MP_normal);
    EXPECT_EQ(mail.GetAttempts(), 3);
    EXPECT_EQ(mail.DefaultCharset, TMimeChar::UTF_8);
    EXPECT_EQ(mail.IDECharset, TMimeChar::CP1252);

    struct Caso {
        int Indice;
        TMimeChar Valor;
        const char* Nome;
        const char* NomeMime;
    };
    // Index 0 and index 107 are the two ends of the accepted range. Each row ties an index to its
    // enumerator and to two names: the identifier and the name written in MIME headers, such as
    // CP1252 and windows-1252.
    const Caso casos[] = {{0, TMimeChar::ISO_8859_1, "ISO_8859_1", "iso-8859-1"},
                          {15, TMimeChar::CP1252, "CP1252", "windows-1252"},
                          {27, TMimeChar::UTF_8, "UTF_8", "utf-8"},
                          {107, TMimeChar::CP1125, "CP1125", "cp1125"}};
    for (const Caso& c : casos) {
        mail.SetDefaultCharsetCode(c.Indice);
        mail.SetIDECharsetCode(c.Indice);
        EXPECT_EQ(mail.DefaultCharset, c.Valor) << c.Indice;
        EXPECT_EQ(mail.IDECharset, c.Valor) << c.Indice;
        EXPECT_EQ(MimeCharNome(c.Valor), c.Nome);
        EXPECT_EQ(MimeCharNomeMime(c.Valor), c.NomeMime);
    }
    // The first values outside the range on either side. Both setters must refuse them with a
    // conversion error instead of casting them to an enumerator that does not exist.
    for (int fora : {-1, 108}) {
        EXPECT_THROW(mail.SetDefaultCharsetCode(fora), EConvertError) << fora;
        EXPECT_THROW(mail.SetIDECharsetCode(fora), EConvertError) << fora;
    }
    EXPECT_EQ(mail.DefaultCharset, TMimeChar::CP1125);  // a refused index changes nothing

    // Anything below 1 is stored as 1, so a send makes at least one attempt: 0 and -5 both become
    // 1. The last pair leaves 7 in place, which the check after Clear expects.
    for (auto [dado, guardado] : std::vector<std::pair<int, int>>{{0, 1}, {-5, 1}, {1, 1}, {7, 7}}) {
        mail.SetAttempts(dado);
        EXPECT_EQ(mail.GetAttempts(), guardado) << dado;
    }

    // Fills both what Clear must empty and what it must keep, so the assertions below can tell
    // message content from configuration.
    mail.SetHost("smtp.empresa.test");
    mail.From = "fiscal@empresa.test";
    mail.Subject = "Assunto";
    mail.AddAddress("a@x.test");
    mail.AddCC("c@x.test");
    mail.AddBCC("b@x.test");
    mail.AddReplyTo("r@x.test");
    mail.Body.Add("<p>oi</p>");
    mail.AltBody.Add("oi");
    std::istringstream conteudo("abc");
    mail.AddAttachment(&conteudo, "a.txt");
    mail.MIMEMess->Header.Organization = "Empresa";
    mail.Clear();
    EXPECT_EQ(mail.Attachments.Count(), 0);
    // A sum of counts is zero only when each list is empty, so one comparison covers the six of
    // them.
    EXPECT_EQ(mail.MIMEMess->Header.ToList.Count() + mail.MIMEMess->Header.CCList.Count() + mail.BCC.Count() +
                  mail.ReplyTo.Count() + mail.Body.Count() + mail.AltBody.Count(),
              0);
    EXPECT_EQ(mail.Subject, "");
    EXPECT_EQ(mail.MIMEMess->Header.Organization, "");
    // Clear leaves the priority at MP_unknown, which differs from the MP_normal of a new
    // component. Code that reuses a component after a send cannot count on the initial priority.
    EXPECT_EQ(mail.GetPriority(), MP_unknown);
    EXPECT_EQ(mail.GetHost(), "smtp.empresa.test");
    EXPECT_EQ(mail.From, "fiscal@empresa.test");
    // The host, the sender, the 7 attempts and the last accepted charset survive: Clear prepares
    // the next message without undoing the configuration.
    EXPECT_EQ(mail.GetAttempts(), 7);
    EXPECT_EQ(mail.DefaultCharset, TMimeChar::CP1125);
}

TEST(ROZuMailAnexos, FilesAndStreamsWithTheirFailures) {
    TROZuMail mail;
    // The length 8 is passed explicitly because the data holds a zero byte after "%PDF-". Without
    // it the string would end after five bytes and the test would no longer show that binary
    // content is kept whole.
    std::string caminho = ArquivoTemporario("DACTE 123.pdf", std::string("%PDF-\0\x01\xff", 8));
    mail.AddAttachment(caminho);
    mail.AddAttachment(caminho, "outro.pdf", adAttachment);
    ASSERT_EQ(mail.Attachments.Count(), 2);
    // Without a given name the description is the last part of the path, while FileName keeps the
    // full path. The disposition defaults to inline, so a caller who wants a regular attachment
    // must ask for it.
    EXPECT_EQ(mail.Attachments.Objects(0).Description, "DACTE 123.pdf");
    EXPECT_EQ(mail.Attachments.Objects(0).FileName, caminho);
    EXPECT_EQ(mail.Attachments.Objects(0).Disposition, adInline);
    EXPECT_EQ(mail.Attachments.Objects(0).Stream, std::string("%PDF-\0\x01\xff", 8));
    EXPECT_EQ(mail.Attachments.Objects(1).Description, "outro.pdf");
    EXPECT_EQ(mail.Attachments.Objects(1).Disposition, adAttachment);

    // A stream has no file name, so one is made from the clock. With the time fixed at
    // 14:07:09.045 the name is "file_" followed by hour, minute, second and three-digit
    // milliseconds: 140709045.
    DefinirRelogio([] { return EncodeDateTime(2024, 3, 5, 14, 7, 9, 45); });
    std::istringstream fluxo("conteúdo");
    fluxo.seekg(3);  // read from the start all the same
    mail.AddAttachment(&fluxo);
    // The clock is shared by the whole process, so the fixed one is removed as soon as the
    // attachment has its name.
    DefinirRelogio({});
    EXPECT_EQ(mail.Attachments.Objects(2).Description, "file_140709045");
    EXPECT_EQ(mail.Attachments.Objects(2).FileName, "file_140709045");
    EXPECT_EQ(mail.Attachments.Objects(2).Stream, "conteúdo");

    // The failing call is kept as a function because each case runs it twice: once with no handler
    // and once with a handler that suppresses the exception.
    struct Falha {
        std::function<void()> Acao;
        const char* Texto;
    };
    // The cast on the null pointer selects the stream overload; the other overload takes a path.
    const Falha falhas[] = {
        {[&] { mail.AddAttachment(PastaFontes() + "/nao-existe.pdf"); }, "Add Attachment: File not Exists."},
        {[&] { mail.AddAttachment(static_cast<std::istream*>(nullptr)); }, "Add Attachment: Access Violation."},
    };
    for (const Falha& f : falhas) {
        // With no handler assigned, the failure arrives as a runtime_error with its text. Reaching
        // the line after the call is itself reported as a test failure.
        try {
            f.Acao();
            ADD_FAILURE() << "no failure for " << f.Texto;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), f.Texto);
        }
        // A handler that answers "do not throw" turns it into the silent abort.
        mail.OnMailException = [](TROZuMail&, const std::exception&, bool& ThrowIt) { ThrowIt = false; };
        // Suppressing the error does not turn the call into a success: control still leaves by an
        // exception, now EAbort, so code after a failed attachment does not run.
        EXPECT_THROW(f.Acao(), EAbort) << f.Texto;
        // The handler is removed so that the next case again starts with the plain exception.
        mail.OnMailException = nullptr;
    }
    // Two files and one stream were added. The four failed calls left no half-made entry behind.
    EXPECT_EQ(mail.Attachments.Count(), 3);
}

TEST(ROZuMailAssign, CopiesSettingsMessageAndRefusesOtherSources) {
    // Several values differ on purpose from those of a new component, such as 5 attempts against 3
    // and ISO_8859_1 against UTF_8, so an uncopied setting would show.
    TROZuMail origem;
    origem.SetHost("smtp.x.test");
    origem.SetPort("587");
    origem.SetUsername("u");
    origem.SetPassword("p");
    origem.SetTLS = true;
    origem.SetAttempts(5);
    origem.TimeOut = 1234;
    origem.IsHTML = true;
    origem.From = "f@x.test";
    origem.Subject = "S";
    origem.Tag = 9;
    origem.DefaultCharset = TMimeChar::ISO_8859_1;
    origem.AddAddress("a@x.test");
    origem.AddCC("c@x.test");
    origem.AddBCC("b@x.test");
    origem.Body.Add("<b>x</b>");
    std::istringstream conteudo("123");
    origem.AddAttachment(&conteudo, "n.txt");
    origem.MIMEMess->Header.Organization = "Org";
    int chamadas = 0;
    origem.OnMailProcess = [&](TROZuMail&, TMailStatus) { ++chamadas; };

    TROZuMail copia;
    // Copies settings, recipient lists, header, attachments and event handlers in one call. An
    // existing message can therefore be handed over to a second component.
    copia.Assign(origem);
    EXPECT_EQ(copia.GetHost(), "smtp.x.test");
    EXPECT_EQ(copia.GetPort(), "587");
    EXPECT_EQ(copia.GetUsername(), "u");
    EXPECT_EQ(copia.GetPassword(), "p");
    EXPECT_TRUE(copia.SetTLS);
    EXPECT_EQ(copia.GetAttempts(), 5);
    EXPECT_EQ(copia.TimeOut, 1234);
    EXPECT_TRUE(copia.IsHTML);
    EXPECT_EQ(copia.Subject, "S");
    EXPECT_EQ(copia.Tag, 9);
    EXPECT_EQ(copia.DefaultCharset, TMimeChar::ISO_8859_1);
    EXPECT_EQ(copia.MIMEMess->Header.ToList.Linhas(), std::vector<std::string>{"a@x.test"});
    EXPECT_EQ(copia.MIMEMess->Header.CCList.Linhas(), std::vector<std::string>{"c@x.test"});
    EXPECT_EQ(copia.BCC.Linhas(), std::vector<std::string>{"b@x.test"});
    EXPECT_EQ(copia.MIMEMess->Header.Organization, "Org");
    ASSERT_EQ(copia.Attachments.Count(), 1);
    EXPECT_EQ(copia.Attachments.Objects(0).Stream, "123");
    // Raises the event on the copy and counts it with the handler set on the source, which proves
    // that handlers are copied too. The copied handler still refers to the same captured counter,
    // so that variable must outlive both components.
    copia.MailProcess(pmsDone);
    EXPECT_EQ(chamadas, 1);

    // Assign accepts any component at compile time, so a source of the wrong type has to be
    // refused at run time with a message naming the expected type.
    NaoMail outro;
    try {
        copia.Assign(outro);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Source must be TROZuMail");
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The message

TEST(ROZuMailMime, TextHtmlInlineLogoAndTwoAttachmentsDeliveredWithTheirNesting) {
    // Sends one message with both bodies, an inline image and two attachments, then compares the
    // parsed result part by part with the table below.
    TPeerSmtp peer({"--auth", "none"});
    TROZuMail mail;
    Configurar(mail, peer);
    mail.IsHTML = true;
    mail.ReadingConfirmation = true;
    // Stays off because this peer is started without "--dsn", and a send that asks for delivery
    // status is refused by the component when the server does not offer it.
    mail.DeliveryConfirmation = false;
    mail.Subject = "Emissão do CT-e nº 123";
    // The reference is written "CID:Logo.png" while the attachment is called "logo.png". The
    // expected Content-ID follows the attachment's name, in lower case.
    mail.Body.Add("<html><body><img src=\"CID:Logo.png\"><p>Ação concluída</p></body></html>");
    // The settings helper has already added a line. Without clearing it, the plain part would hold
    // two lines and the exact payload comparison would fail.
    mail.AltBody.Clear();
    mail.AltBody.Add("Ação concluída");
    // Both literals contain zero bytes, so their lengths, 16 and 11, are given explicitly to keep
    // the bytes that follow the first zero.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), pdf("%PDF-1.4\n\0\xff", 11);
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CTe>Ação</CTe>";
    std::istringstream logo(png);
    mail.AddAttachment(&logo, "logo.png", adInline);
    // An empty description falls back to the file name. The next attachment gives its own, which
    // changes only the description: its file name still comes from the path.
    mail.AddAttachment(ArquivoTemporario("DACTE.pdf", pdf), "", adAttachment);
    mail.AddAttachment(ArquivoTemporario("cte-Ação.xml", xml), "CT-e em XML", adAttachment);
    mail.AddAddress("cliente@destino.test", "Cliente Ltda");
    mail.AddCC("copia@destino.test");
    mail.AddBCC("oculto@destino.test");
    mail.Send(false);

    auto sessoes = peer.Sessoes(1);
    ASSERT_EQ(sessoes.size(), 1u);
    ASSERT_EQ(sessoes[0]["messages"].size(), 1u);
    // Parses the raw data into headers, parts and defects. The defect list must be empty, so
    // malformed structure is caught even where no single field is compared.
    json m = EstruturaMime(sessoes[0]["messages"][0]["data"]);
    EXPECT_TRUE(m["defects"].empty()) << m["defects"];

    const json& h = m["headers"];
    // Header values are lists, one element per occurrence. Comparing with a one-element list
    // therefore also fails if the header was written twice.
    EXPECT_EQ(h["X-Mailer"], json({"Synapse - ROZuMail"}));
    EXPECT_EQ(h["Subject"], json({"Emissão do CT-e nº 123"}));
    EXPECT_EQ(h["From"], json({"Transportadora Ação <fiscal@empresa.test>"}));
    EXPECT_EQ(h["To"], json({"\"Cliente Ltda\" <cliente@destino.test>"}));
    EXPECT_EQ(h["CC"], json({"copia@destino.test"}));
    EXPECT_EQ(h["Disposition-Notification-To"], json({"Transportadora Ação <fiscal@empresa.test>"}));
    EXPECT_EQ(h["X-Priority"], json({"3 (Normal)"}));
    EXPECT_EQ(h["MIME-Version"], json({"1.0"}));
    EXPECT_FALSE(h.contains("Bcc"));
    // The raw text is searched as well as the parsed headers, so the hidden address would be found
    // anywhere it appeared unencoded, not only in a Bcc line.
    EXPECT_EQ(std::string(sessoes[0]["messages"][0]["data"]).find("oculto"), std::string::npos);

    // Expected properties of one part. A null value states that the property must be absent, which
    // is why the fields are json instead of strings.
    struct Parte {
        int Profundidade;
        const char* Tipo;
        json Charset, Disposicao, Arquivo, Descricao, ContentId;
    };
    const json nulo;
    const Parte esperadas[] = {
        {0, "multipart/alternative", nulo, nulo, nulo, nulo, nulo},
        {1, "text/plain", "utf-8", "inline", nulo, "Message text", nulo},
        {1, "multipart/related", nulo, nulo, nulo, nulo, nulo},
        {2, "text/html", "utf-8", "inline", nulo, "HTML text", nulo},
        {2, "image/png", nulo, "inline", "logo.png", "logo.png", "<logo.png>"},
        {2, "application/pdf", nulo, "attachment", "DACTE.pdf", "DACTE.pdf", nulo},
        {2, "application/xml", nulo, "attachment", "cte-Ação.xml", "CT-e em XML", nulo},
    };
    const json& partes = m["parts"];
    // Parts are listed depth first, a container before its children. The count is asserted before
    // the loop because the loop indexes both lists in step.
    ASSERT_EQ(partes.size(), std::size(esperadas)) << partes.dump(1);
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        const Parte& e = esperadas[i];
        const json& p = partes[i];
        SCOPED_TRACE(p.dump());
        EXPECT_EQ(p["depth"], e.Profundidade);
        EXPECT_EQ(p["type"], e.Tipo);
        EXPECT_EQ(p["charset"], e.Charset);
        EXPECT_EQ(p["disposition"], e.Disposicao);
        EXPECT_EQ(p["filename"], e.Arquivo);
        EXPECT_EQ(p["description"], e.Descricao);
        EXPECT_EQ(p["content_id"], e.ContentId);
        // Containers have no string payload. Only parts that carry content are required to use
        // base64.
        if (p["payload"].is_string()) {
            EXPECT_EQ(p["encoding"], "base64");
        }
    }
    // The trailing line break comes from the body being a list of lines, each one ended with CRLF.
    EXPECT_EQ(partes[1]["payload"], "Ação concluída\r\n");
    EXPECT_NE(std::string(partes[3]["payload"]).find("<p>Ação concluída</p>"), std::string::npos);
    // Binary payloads are compared in their base64 form, so a lost or altered byte changes the
    // text. The 16 image bytes give 24 characters and the 11 PDF bytes give 16.
    EXPECT_EQ(partes[4]["payload"], "iVBORw0KGgoAAAANSUhEUg==");
    EXPECT_EQ(partes[5]["payload"], "JVBERi0xLjQKAP8=");
    EXPECT_EQ(partes[6]["payload"], "PD94bWwgdmVyc2lvbj0iMS4wIiBlbmNvZGluZz0iVVRGLTgiPz48Q1RlPkHDp8OjbzwvQ1RlPg==");

    // The synchronous send empties the message and keeps the settings.
    EXPECT_EQ(mail.Subject, "");
    EXPECT_EQ(mail.Attachments.Count(), 0);
    EXPECT_EQ(mail.MIMEMess->Header.ToList.Count(), 0);
    EXPECT_EQ(mail.GetPort(), peer.Porta());
}

// Saves one message per combination of bodies, each with one text attachment, and compares the
// outline of its parts. No server is involved.
TEST(ROZuMailMime, NestingFollowsIsHtmlAndTheBodiesPresent) {
    struct Caso {
        const char* Nome;
        bool IsHTML, ComBody, ComAltBody;
        std::vector<std::string> Tipos;  // "depth:type" of every part
    };
    // Both bodies give an alternative container whose second branch groups the HTML with the
    // attachment. A single body goes next to the attachment in a mixed container. The last
    // text/plain in each row is the attachment, so in the final row it is the only content.
    const Caso casos[] = {
        {"html and plain",
         true,
         true,
         true,
         {"0:multipart/alternative", "1:text/plain", "1:multipart/related", "2:text/html", "2:text/plain"}},
        {"html only", true, true, false, {"0:multipart/mixed", "1:text/html", "1:text/plain"}},
        {"plain only", false, false, true, {"0:multipart/mixed", "1:text/plain", "1:text/plain"}},
        // Without IsHTML the body is not sent: the plain text belongs in AltBody.
        {"body without IsHTML", false, true, false, {"0:multipart/mixed", "1:text/plain"}},
    };
    for (const Caso& c : casos) {
        TROZuMail mail;
        mail.From = "f@x.test";
        mail.AddAddress("a@x.test");
        mail.IsHTML = c.IsHTML;
        if (c.ComBody) mail.Body.Add("<p>corpo</p>");
        if (c.ComAltBody) mail.AltBody.Add("texto");
        std::istringstream anexo("anexo");
        mail.AddAttachment(&anexo, "nota.txt", adAttachment);
        // Creates the file empty to obtain its path; SaveToFile then writes the message over it.
        std::string arquivo = ArquivoTemporario(std::string("msg-") + c.Nome + ".eml", "");
        // Builds the message itself, so no BuildMimeMess call comes first. The SaveToStream tests
        // do make that call before saving.
        mail.SaveToFile(arquivo);
        EXPECT_EQ(mail.Attachments.Count(), 0) << c.Nome;  // saved, then cleared
        std::ifstream lido(arquivo, std::ios::binary);
        std::string texto((std::istreambuf_iterator<char>(lido)), std::istreambuf_iterator<char>());
        json m = EstruturaMime(texto);
        std::vector<std::string> tipos;
        for (const json& p : m["parts"])
            tipos.push_back(std::to_string(p["depth"].get<int>()) + ":" + p["type"].get<std::string>());
        EXPECT_EQ(tipos, c.Tipos) << c.Nome;
        EXPECT_TRUE(m["defects"].empty()) << c.Nome;
    }
}

// Checks the header text that goes out, including values that could break it: line breaks,
// characters outside ASCII and a subject far longer than one line.
TEST(ROZuMailMime, ReceiptHeadersPriorityAndAnEightBitCharset) {
    TROZuMail mail;
    mail.From = "f@x.test";
    mail.FromName = "Remetente";
    mail.AddAddress("a@x.test");
    mail.ReadingConfirmation = true;
    mail.DeliveryConfirmation = true;
    mail.SetPriority(MP_high);
    mail.DefaultCharset = TMimeChar::CP1252;
    // Holds a line break followed by something shaped like a header. CR and LF each become a
    // space, so the text stays inside the subject with two spaces before "Bcc:".
    mail.Subject = "Ação\r\nBcc: injetado@x.test";
    mail.AltBody.Add("Ação €");
    // Must come before SaveToStream, which here writes the message already assembled from the
    // current fields.
    mail.BuildMimeMess();
    std::ostringstream copia;
    ASSERT_TRUE(mail.SaveToStream(copia));
    std::string texto = copia.str();
    // The delivery receipt is inserted first, so it precedes the read receipt.
    size_t entrega = texto.find("Return-Receipt-To: \"Remetente\" <f@x.test>\r\n");
    size_t leitura = texto.find("Disposition-Notification-To: \"Remetente\" <f@x.test>\r\n");
    ASSERT_NE(entrega, std::string::npos) << texto;
    ASSERT_NE(leitura, std::string::npos);
    EXPECT_LT(entrega, leitura);
    json m = EstruturaMime(texto);
    // The names do not match word for word: MP_high is written as level 1, "Highest", while the
    // default MP_normal is written as level 3.
    EXPECT_EQ(m["headers"]["X-Priority"], json({"1 (Highest)"}));
    EXPECT_FALSE(m["headers"].contains("Bcc"));  // a line break in a value cannot add a header
    EXPECT_EQ(m["headers"]["Subject"], json({"Ação  Bcc: injetado@x.test"}));
    // Index 1 is the text part; index 0 is the container around it. The payload comes back with
    // its euro sign, which windows-1252 can represent.
    EXPECT_EQ(m["parts"][1]["charset"], "windows-1252");
    EXPECT_EQ(m["parts"][1]["payload"], "Ação €\r\n");

    // A long accented subject is split into encoded words of whole characters and folded; it reads back whole.
    std::string longo;
    // Each of the 30 pieces ends in a space, so the subject does too. Reading it back unchanged
    // shows that spaces at fold points and at the very end are kept.
    for (int i = 0; i < 30; ++i) longo += "Manifestação nº " + std::to_string(i) + " ";
    // In UTF-8 an accented letter takes two bytes, so a split by byte count could cut one in half.
    // The two single-byte charsets cover the simpler case and a different encoded length.
    for (TMimeChar cs : {TMimeChar::UTF_8, TMimeChar::CP1252, TMimeChar::ISO_8859_15}) {
        TROZuMail outro;
        outro.From = "f@x.test";
        outro.FromName = "Emissor São João";
        outro.AddAddress("a@x.test");
        outro.DefaultCharset = cs;
        outro.Subject = longo;
        outro.BuildMimeMess();
        std::ostringstream copiaLonga;
        ASSERT_TRUE(outro.SaveToStream(copiaLonga));
        std::string textoLongo = copiaLonga.str();
        for (size_t inicio = 0, fim; (fim = textoLongo.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
            EXPECT_LE(fim - inicio, 78u) << textoLongo.substr(inicio, fim - inicio);
        // Decoding must restore the original subject exactly, whatever charset carried it.
        json lido = EstruturaMime(textoLongo);
        EXPECT_EQ(lido["headers"]["Subject"], json({longo})) << MimeCharNome(cs);
        EXPECT_EQ(lido["headers"]["From"], json({"Emissor São João <f@x.test>"}));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The SMTP dialogue

TEST(ROZuMailSmtp, RecipientsGoToCcBccInOrderAndBccStaysOutOfTheHeader) {
    // Follows the recipients into both places they can appear: the RCPT commands, which decide
    // delivery, and the headers, which the reader sees.
    TPeerSmtp peer({"--auth", "none"});
    TROZuMail mail;
    Configurar(mail, peer);
    mail.AddAddress("to1@x.test;to2@x.test");
    mail.AddCC("cc1@x.test", "Cópia");
    mail.AddBCC("bcc1@x.test|bcc2@x.test");
    std::vector<TMailStatus> status;
    mail.OnMailProcess = [&](TROZuMail&, TMailStatus s) { status.push_back(s); };
    mail.Send(false);

    auto sessoes = peer.Sessoes(1);
    ASSERT_EQ(sessoes.size(), 1u);
    // The order is To, CC, BCC, and within each list the order of entry. Display names are
    // dropped: "Cópia" appears in the CC header but not in its command.
    EXPECT_EQ(ComecandoCom(Comandos(sessoes[0]), "RCPT"),
              (std::vector<std::string>{"RCPT TO:<to1@x.test>", "RCPT TO:<to2@x.test>", "RCPT TO:<cc1@x.test>",
                                        "RCPT TO:<bcc1@x.test>", "RCPT TO:<bcc2@x.test>"}));
    EXPECT_EQ(ComecandoCom(Comandos(sessoes[0]), "MAIL"), std::vector<std::string>{"MAIL FROM:<fiscal@empresa.test>"});
    json m = EstruturaMime(sessoes[0]["messages"][0]["data"]);
    EXPECT_EQ(m["headers"]["To"], json({"to1@x.test, to2@x.test"}));
    EXPECT_EQ(m["headers"]["CC"], json({"Cópia <cc1@x.test>"}));
    // The blind copies' addresses are nowhere in the message (its random boundaries may hold "bcc" as hex).
    const std::string dados = sessoes[0]["messages"][0]["data"];
    EXPECT_EQ(dados.find("bcc1@"), std::string::npos);
    EXPECT_EQ(dados.find("bcc2@"), std::string::npos);
    EXPECT_FALSE(m["headers"].contains("BCC") || m["headers"].contains("Bcc"));
    // The full sequence of a successful send. The three recipient steps belong to non-empty lists:
    // the background test, which has only a To address, expects no pmsSendCC or pmsSendBCC.
    EXPECT_EQ(status, (std::vector<TMailStatus>{pmsStartProcess, pmsConfigHeaders, pmsAddingMimeParts, pmsLoginSMTP,
                                                pmsStartSends, pmsSendTo, pmsSendCC, pmsSendBCC, pmsSendData,
                                                pmsLogoutSMTP, pmsDone}));
}

// Shows how retries shape the error text: each attempt is a new connection, and a reply already
// recorded is not added again.
TEST(ROZuMailSmtp, RefusedLoginIsTriedAttemptsTimesAndReportsTheDistinctReplies) {
    struct Caso {
        int Tentativas;
        std::string Recusa;
        std::string Esperado;
    };
    // Common start of the numbered refusals. The peer replaces "{n}" with the session number,
    // which makes each reply differ.
    const std::string r = "535 5.7.8 Authentication refused (session ";
    // Three numbered refusals give three lines after the heading, while three identical ones give
    // a single line. With one attempt only session 1 appears.
    const Caso casos[] = {
        {3, r + "{n})", "SMTP Error: Unable to Login.\r\n" + r + "1)\r\n" + r + "2)\r\n" + r + "3)"},
        {3, "535 5.7.8 Bad credentials", "SMTP Error: Unable to Login.\r\n535 5.7.8 Bad credentials"},
        {1, r + "{n})", "SMTP Error: Unable to Login.\r\n" + r + "1)"},
    };
    for (const Caso& c : casos) {
        // A new peer per case restarts the session numbers at 1, which the expected texts depend
        // on.
        TPeerSmtp peer({"--auth", "refuse", "--refuse-text", c.Recusa});
        TROZuMail mail;
        Configurar(mail, peer);
        mail.SetAttempts(c.Tentativas);
        mail.AddAddress("a@x.test");
        std::vector<TMailStatus> status;
        mail.OnMailProcess = [&](TROZuMail&, TMailStatus s) { status.push_back(s); };
        try {
            mail.Send(false);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.Esperado);
        }
        // The last error stays readable after the message has been cleared, so a caller can still
        // fetch it once the exception has been handled.
        EXPECT_EQ(mail.GetLastSmtpError(), c.Esperado);
        EXPECT_EQ(status.back(), pmsError);
        // A failed send empties the message just as a successful one does. A caller who wants to
        // retry later must fill it again.
        EXPECT_EQ(mail.Subject, "");  // cleared
        EXPECT_EQ(mail.MIMEMess->Header.ToList.Count(), 0);
        auto sessoes = peer.Sessoes(static_cast<size_t>(c.Tentativas));
        ASSERT_EQ(sessoes.size(), static_cast<size_t>(c.Tentativas));
        for (const json& s : sessoes) {
            ASSERT_EQ(s["auth"].size(), 1u);
            EXPECT_EQ(s["auth"][0]["password"], Senha);  // it did reach the server (plain, as configured)
            // A refused login ends the session before the sender is announced.
            EXPECT_TRUE(ComecandoCom(Comandos(s), "MAIL").empty());
        }
    }
}

// Follows the order of a failing foreground send: the handler runs with the message intact, may
// change the outcome, and the message is cleared afterwards.
TEST(ROZuMailSmtp, ExceptionHandlerCanSilenceTheFailure) {
    TPeerSmtp peer({"--auth", "refuse"});
    TROZuMail mail;
    Configurar(mail, peer);
    mail.SetAttempts(1);
    mail.AddAddress("a@x.test");
    std::string visto;
    bool inicial = false;
    // ThrowIt comes in as the component's own decision and goes out as the handler's. In a
    // foreground send it starts true, so a handler that leaves it alone keeps the normal
    // exception.
    mail.OnMailException = [&](TROZuMail& m, const std::exception& e, bool& ThrowIt) {
        visto = e.what();
        inicial = ThrowIt;
        EXPECT_EQ(&m, &mail);
        EXPECT_EQ(m.Subject, "CT-e 123");  // still there while the handler runs
        ThrowIt = false;
    };
    // The silenced failure still leaves Send by EAbort, so the caller cannot mistake it for a
    // delivery.
    EXPECT_THROW(mail.Send(false), EAbort);
    EXPECT_TRUE(inicial);
    EXPECT_EQ(visto, "SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid");
    EXPECT_EQ(mail.GetLastSmtpError(), visto);
    EXPECT_EQ(mail.Subject, "");

    // With no host the send fails with its own message, not the login one. No handler is set on
    // this component, so the runtime_error comes straight through.
    TROZuMail semServidor;
    semServidor.AddAddress("a@x.test");
    try {
        semServidor.Send(false);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SMTP Error: Server not informed");
    }
}

TEST(ROZuMailSmtp, ARefusedConnectionQuotesTheSocketError) {
    // A bound socket that does not listen: connecting to it is refused at once.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zero-initialised, so the port is 0 and bind picks a free one. This avoids a fixed port
    // number that another process might hold.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    // Reads back the port chosen by bind. It is in network byte order, hence the ntohs call when
    // it is given to the component.
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
    TROZuMail mail;
    mail.SetHost("127.0.0.1");
    mail.SetPort(std::to_string(ntohs(endereco.sin_port)));
    mail.From = "f@x.test";
    mail.AddAddress("a@x.test");
    try {
        mail.Send(false);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        // The number is the Linux errno for a refused connection, so the text is tied to that
        // platform. The default three attempts fail alike and leave a single line.
        EXPECT_STREQ(e.what(), "SMTP Error: Unable to Login.\r\n111 - Connection refused");
    }
    // The socket is closed only after the send. Closing it earlier would free the port, and
    // another process could start listening there.
    close(fd);
}

// A server that drips an endless greeting, never silent for the time-out, is still cut at ten time-outs.
TEST(ROZuMailSmtp, ADrippingServerIsCutAtTenTimeOuts) {
    // Separates two limits: one on silence, which a steady drip keeps from expiring, and one on
    // the whole exchange.
    TPeerSmtp peer({"--drip", "100"});
    TROZuMail mail;
    Configurar(mail, peer);
    // Replaces the helper's 5000, since the overall limit is ten times this value: 500 gives the
    // 5000 ms quoted in the error, while the helper's value would make the test last 50 seconds.
    mail.TimeOut = 500;
    // A single attempt, because every retry could again take the full limit.
    mail.SetAttempts(1);
    mail.AddAddress("cliente@destino.test");
    try {
        mail.Send(false);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "SMTP Error: Unable to Login.\r\n110 - Connection timed out: the exchange did not end within "
                     "5000 ms");
    }
}

TEST(ROZuMailSmtp, DeliveryStatusNotificationIsCheckedBeforeMailFromAndRequested) {
    {
        // First half: the peer does not announce the extension, so the send must stop with its own
        // error and no MAIL command. The block ends the life of this peer and mailer before the
        // second pair is created.
        TPeerSmtp peer({"--auth", "none"});
        TROZuMail mail;
        Configurar(mail, peer);
        mail.DeliveryConfirmation = true;
        mail.AddAddress("a@x.test");
        try {
            mail.Send(false);
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "SMTP Error: The SMTP Server does not support Delivery Status Notification");
        }
        auto sessoes = peer.Sessoes(1);
        ASSERT_EQ(sessoes.size(), 1u);
        EXPECT_TRUE(ComecandoCom(Comandos(sessoes[0]), "MAIL").empty());
    }
    TPeerSmtp peer({"--auth", "none", "--dsn", "--size"});
    TROZuMail mail;
    Configurar(mail, peer);
    mail.DeliveryConfirmation = true;
    mail.AddAddress("a@x.test");
    mail.AddBCC("b@x.test");
    mail.Send(false);
    auto sessoes = peer.Sessoes(1);
    ASSERT_EQ(sessoes.size(), 1u);
    auto mail_from = ComecandoCom(Comandos(sessoes[0]), "MAIL");
    ASSERT_EQ(mail_from.size(), 1u);
    // SIZE must state the length of the message as the server received it, so it is computed from
    // the recorded data and not written as a constant.
    std::string tamanho = std::to_string(std::string(sessoes[0]["messages"][0]["data"]).size());
    EXPECT_EQ(mail_from[0], "MAIL FROM:<fiscal@empresa.test> SIZE=" + tamanho + " RET=FULL");
    // The notification request is attached to each recipient command, blind copies included, while
    // RET=FULL is given once with the sender.
    EXPECT_EQ(ComecandoCom(Comandos(sessoes[0]), "RCPT"),
              (std::vector<std::string>{"RCPT TO:<a@x.test> NOTIFY=SUCCESS,FAILURE",
                                        "RCPT TO:<b@x.test> NOTIFY=SUCCESS,FAILURE"}));
}

// Refuses one address of two, to check that the error names the failing list and carries the
// server's own reply.
TEST(ROZuMailSmtp, RefusedRecipientNamesItsListAndTheServerReply) {
    TPeerSmtp peer({"--auth", "none", "--refuse-rcpt", "cc@x.test"});
    TROZuMail mail;
    Configurar(mail, peer);
    // The attempt limit also governs each recipient, and those retries stay in the same session:
    // one command for the accepted address plus two for the refused one makes the three counted
    // below.
    mail.SetAttempts(2);
    mail.AddAddress("a@x.test");
    mail.AddCC("cc@x.test");
    try {
        mail.Send(false);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "SMTP Error: Unable to send CC list.\r\n550 5.1.1 <cc@x.test> Recipient address rejected");
    }
    auto sessoes = peer.Sessoes(1);
    ASSERT_EQ(sessoes.size(), 1u);
    EXPECT_EQ(ComecandoCom(Comandos(sessoes[0]), "RCPT").size(), 3u);  // a@, then cc@ twice
}

// ---------------------------------------------------------------------------------------------------------------
// TLS and the password

TEST(ROZuMailTls, ImplicitTlsAndStarttlsDeliverAnUntrustedCertificateFailsTheLogin) {
    // One TLS situation: the peer's mode and certificate, the host name used to reach it, the
    // client's flags, whether the test CA is configured, and whether delivery is expected.
    struct Caso {
        const char* Nome;
        std::string Modo, Certificado, Host;
        bool SSL, TLS, ComCA, Entrega;
    };
    // SSL means encryption from the first byte and TLS means an upgrade by STARTTLS, so the flags
    // must match the peer's mode. Each refused row spoils one thing: the issuer, the configured
    // CA, the validity period or the host name.
    const Caso casos[] = {
        {"implicit TLS", "tls", "server", "127.0.0.1", true, false, true, true},
        {"implicit TLS by name", "tls", "server", "localhost", true, false, true, true},
        {"STARTTLS", "starttls", "server", "127.0.0.1", false, true, true, true},
        {"implicit TLS, unknown CA", "tls", "server-untrusted", "127.0.0.1", true, false, true, false},
        {"STARTTLS, unknown CA", "starttls", "server-untrusted", "127.0.0.1", false, true, true, false},
        {"test CA not configured", "tls", "server", "127.0.0.1", true, false, false, false},
        {"expired", "tls", "server-expired", "127.0.0.1", true, false, true, false},
        {"wrong host", "starttls", "server-wronghost", "127.0.0.1", false, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TPeerSmtp peer(OpcoesTls(c.Modo, c.Certificado));
        TROZuMail mail;
        Configurar(mail, peer, c.Host);
        // Drops the CA set by the helper. The certificate is the same one that the delivering rows
        // accept, so the refusal comes from the client's list alone.
        if (!c.ComCA) mail.ArquivosCA.clear();
        mail.SetSSL = c.SSL;
        mail.SetTLS = c.TLS;
        // Keeps the rows to a single connection, so one recorded session is expected for success
        // and failure alike.
        mail.SetAttempts(1);
        mail.AddAddress("a@x.test");
        // Stays empty when nothing is thrown, which lets one variable serve both outcomes.
        std::string erro;
        try {
            mail.Send(false);
        } catch (const std::runtime_error& e) {
            erro = e.what();
        }
        auto sessoes = peer.Sessoes(1);
        ASSERT_EQ(sessoes.size(), 1u);
        if (c.Entrega) {
            EXPECT_EQ(erro, "");
            ASSERT_EQ(sessoes[0]["auth"].size(), 1u);
            EXPECT_TRUE(sessoes[0]["auth"][0]["tls"].get<bool>());
            EXPECT_EQ(sessoes[0]["auth"][0]["password"], Senha);
            EXPECT_EQ(sessoes[0]["messages"].size(), 1u);
            // Only the greeting and the upgrade request may be sent unencrypted. The greeting is
            // exempt by its text, so the one repeated inside TLS is not checked; each remaining
            // command must be.
            for (const json& cmd : sessoes[0]["commands"])
                if (cmd["line"] != "EHLO localhost" && cmd["line"] != "STARTTLS") {
                    EXPECT_TRUE(cmd["tls"].get<bool>()) << cmd;
                }
        } else {
            EXPECT_EQ(erro.rfind("SMTP Error: Unable to Login.\r\n", 0), 0u) << erro;
            EXPECT_NE(erro.find("TLS: server certificate not accepted: "), std::string::npos) << erro;
            // The certificate is judged before the login, so neither credentials nor message data
            // reach a server that failed the check.
            EXPECT_TRUE(sessoes[0]["auth"].empty());
            EXPECT_TRUE(sessoes[0]["messages"].empty());
        }
    }
}

// A server that offers no upgrade must end the login, not lead to a fallback in clear text. The
// peer's record confirms it, beyond the wording of the error.
TEST(ROZuMailTls, PasswordNeverTravelsInClearWhenTlsWasAskedFor) {
    TPeerSmtp peer({"--mode", "plain"});  // offers no STARTTLS
    TROZuMail mail;
    Configurar(mail, peer);
    mail.SetTLS = true;
    mail.AddAddress("a@x.test");
    try {
        mail.Send(false);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "SMTP Error: Unable to Login.\r\n13 - TLS was requested but the server did not offer STARTTLS; "
                  "the password was not sent");
    }
    // The default of three attempts applies, and the identical error appears once in the text.
    // Each of the three connections is checked for the absence of a login.
    auto sessoes = peer.Sessoes(3);
    ASSERT_EQ(sessoes.size(), 3u);
    for (const json& s : sessoes) {
        EXPECT_TRUE(s["auth"].empty());
        EXPECT_TRUE(ComecandoCom(Comandos(s), "AUTH").empty());
    }
}

TEST(ROZuMailTls, TheDialogueTraceMasksTheCredentials) {
    // AUTH PLAIN sends user and password in one base64 token, while AUTH LOGIN sends each alone.
    // Offering different methods makes the masking face both shapes.
    for (const char* metodos : {"PLAIN LOGIN", "LOGIN"}) {
        SCOPED_TRACE(metodos);
        TPeerSmtp peer(Mais(OpcoesTls("starttls"), {"--auth-methods", metodos}));
        TROZuMail mail;
        Configurar(mail, peer);
        mail.SetTLS = true;
        mail.AddAddress("a@x.test");
        std::string registro;
        // Collects the dialogue line by line. The handler writes to a local string, so that string
        // has to exist for as long as the component may still trace.
        mail.SMTP->OnTrace = [&](const std::string& linha) { registro += linha + "\n"; };
        mail.Send(false);
        auto sessoes = peer.Sessoes(1);
        ASSERT_EQ(sessoes.size(), 1u);
        // The server got the real password, so the masking touches only the trace and not what is
        // transmitted.
        EXPECT_EQ(sessoes[0]["auth"][0]["password"], Senha);
        for (const std::string& segredo : {Senha, std::string("UzNuaEAtU2VjcmV0YQ=="),
                                           std::string("AGZpc2NhbEBlbXByZXNhLnRlc3QAUzNuaEAtU2VjcmV0YQ==")})
            EXPECT_EQ(registro.find(segredo), std::string::npos) << segredo << "\n" << registro;
        // Without this check an empty trace would pass the searches above. The asterisks likewise
        // show that a credential line was traced and masked, not left out.
        EXPECT_NE(registro.find("C: STARTTLS"), std::string::npos) << registro;
        EXPECT_NE(registro.find("********"), std::string::npos) << registro;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The background send

TEST(ROZuMailThread, ReturnsAtOnceAndDeliversEventsOnTheCallersThreadWithTheClone) {
    // The peer's delay is set above the 250 ms allowed for Send, so a call that waited for the
    // dialogue would exceed the limit.
    TPeerSmtp peer({"--auth", "accept", "--delay", "300"});
    TROZuMail mail;
    Configurar(mail, peer);
    mail.AddAddress("a@x.test");
    const auto principal = std::this_thread::get_id();
    std::vector<TMailStatus> status;
    std::vector<std::string> eventos;
    bool outraThread = false, viuOriginal = false;
    // The handlers record which component they receive and on which thread they run. The flags
    // only ever accumulate, so a single wrong event is enough to fail the checks made at the end.
    mail.OnBeforeMailProcess = [&](TROZuMail& m) {
        eventos.push_back("before:" + m.Subject);
        viuOriginal |= &m == &mail;
        outraThread |= std::this_thread::get_id() != principal;
    };
    mail.OnMailProcess = [&](TROZuMail& m, TMailStatus s) {
        status.push_back(s);
        viuOriginal |= &m == &mail;
        outraThread |= std::this_thread::get_id() != principal;
    };
    mail.OnAfterMailProcess = [&](TROZuMail& m) {
        eventos.push_back("after:" + m.Subject);
        outraThread |= std::this_thread::get_id() != principal;
    };
    auto inicio = std::chrono::steady_clock::now();
    mail.Send(true);
    auto duracao = std::chrono::steady_clock::now() - inicio;
    EXPECT_LT(duracao, std::chrono::milliseconds(250));
    EXPECT_TRUE(status.empty());          // nothing runs here until the caller pumps its queue
    // The background send works on a clone. The caller's subject and recipients are left alone,
    // unlike in a foreground send, which empties them.
    EXPECT_EQ(mail.Subject, "CT-e 123");  // the caller's message stays as it was
    EXPECT_EQ(mail.MIMEMess->Header.ToList.Count(), 1);

    // Pumps the main thread's queue until the pending sends end, or returns false after 10
    // seconds. The handlers refer to local variables, so the test must wait here before those go
    // out of scope.
    ASSERT_TRUE(TROZuMail::AguardarEnviosEmSegundoPlano(10000));
    EXPECT_FALSE(outraThread);
    EXPECT_FALSE(viuOriginal);
    EXPECT_EQ(eventos,
              (std::vector<std::string>{"before:CT-e 123", "after:CT-e 123"}));  // the clone, before it is emptied
    EXPECT_EQ(status, (std::vector<TMailStatus>{pmsStartProcess, pmsConfigHeaders, pmsAddingMimeParts, pmsLoginSMTP,
                                                pmsStartSends, pmsSendTo, pmsSendData, pmsLogoutSMTP, pmsDone}));
    auto sessoes = peer.Sessoes(1);
    ASSERT_EQ(sessoes.size(), 1u);
    EXPECT_EQ(sessoes[0]["messages"].size(), 1u);

    // UseThread makes the plain Send go to the background as well.
    mail.UseThread = true;
    mail.Send();
    EXPECT_EQ(mail.Subject, "CT-e 123");
    ASSERT_TRUE(TROZuMail::AguardarEnviosEmSegundoPlano(10000));
    // The count includes the first send of this test, since the same peer serves both.
    EXPECT_EQ(peer.Sessoes(2).size(), 2u);
}

// Two sends are requested at once from different components, and both the events and the server's
// own times must show that they did not overlap.
TEST(ROZuMailThread, TwoBackgroundSendsRunOneAfterTheOther) {
    TPeerSmtp peer({"--auth", "accept", "--delay", "200"});
    std::vector<std::string> ordem;
    auto montar = [&](TROZuMail& mail, const std::string& nome) {
        Configurar(mail, peer);
        mail.Subject = nome;
        mail.AddAddress(nome + "@x.test");
        // The name is captured by value because the parameter refers to a temporary that is gone
        // once the setup call returns. The shared list is captured by reference so that both
        // components write to it.
        mail.OnMailProcess = [&ordem, nome](TROZuMail&, TMailStatus s) {
            // Keeps three milestones per send: start, login and end. That is enough to reveal
            // interleaving without fixing the whole sequence again.
            if (s == pmsStartProcess || s == pmsLoginSMTP || s == pmsDone)
                ordem.push_back(nome + ":" + std::to_string(s));
        };
    };
    TROZuMail a, b;
    montar(a, "a");
    montar(b, "b");
    a.Send(true);
    b.Send(true);
    ASSERT_TRUE(TROZuMail::AguardarEnviosEmSegundoPlano(10000));
    // Six entries are required before the first one is read, since the expected order is derived
    // from it.
    ASSERT_EQ(ordem.size(), 6u);
    // Whichever starts first finishes before the other starts.
    std::string primeiro = ordem[0].substr(0, 1), segundo = primeiro == "a" ? "b" : "a";
    // The numbers are the values of the recorded states: 0 for start, 3 for login, 11 for done. If
    // "b" starts first, the list must read b:0, b:3, b:11 and then the same for "a".
    EXPECT_EQ(ordem, (std::vector<std::string>{primeiro + ":0", primeiro + ":3", primeiro + ":11", segundo + ":0",
                                               segundo + ":3", segundo + ":11"}));
    auto sessoes = peer.Sessoes(2);
    ASSERT_EQ(sessoes.size(), 2u);
    // The peer's clock confirms the order independently of the events: the first session ends
    // before the second begins.
    EXPECT_LE(sessoes[0]["end"].get<double>(), sessoes[1]["start"].get<double>());
}

// A background failure has no caller to catch it, so the event is the only report. This holds even
// when the handler asks for an exception.
TEST(ROZuMailThread, FailuresAreReportedByEventAndNeverRaised) {
    TPeerSmtp peer({"--auth", "refuse"});
    TROZuMail mail;
    Configurar(mail, peer);
    mail.AddAddress("a@x.test");
    std::vector<std::string> falhas;
    std::vector<bool> inicial;
    TROZuMail* visto = nullptr;
    bool naPrincipal = true;
    const auto principal = std::this_thread::get_id();
    mail.OnMailException = [&](TROZuMail& m, const std::exception& e, bool& ThrowIt) {
        falhas.push_back(e.what());
        inicial.push_back(ThrowIt);
        visto = &m;
        naPrincipal &= std::this_thread::get_id() == principal;
        ThrowIt = true;  // asks to raise; the background send ends quietly all the same
    };
    EXPECT_NO_THROW(mail.Send(true));
    // The pump runs the handler on this thread, so an exception raised after it would surface
    // here. None may.
    EXPECT_NO_THROW(ASSERT_TRUE(TROZuMail::AguardarEnviosEmSegundoPlano(10000)));
    // Three attempts are made, as the session count at the end shows, but the failure is reported
    // once, after the last.
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0], "SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid");
    // In the background ThrowIt starts false, the opposite of the foreground send.
    EXPECT_EQ(inicial, std::vector<bool>{false});
    EXPECT_NE(visto, &mail);
    EXPECT_TRUE(naPrincipal);
    // The error belongs to the clone. A caller has to read it in the event, because the original
    // component keeps an empty error.
    EXPECT_EQ(mail.GetLastSmtpError(), "");  // the clone failed, not this component
    EXPECT_EQ(peer.Sessoes(3).size(), 3u);
}

// Exercises the queue by which other threads run work on the main thread: one call waits for its
// task, the other only posts it.
TEST(FilaPrincipal, TasksFromOtherThreadsRunWhenTheMainThreadPumps) {
    ASSERT_TRUE(EhThreadPrincipal());
    int avisos = 0;
    // Installs a function called when work is posted. Four tasks are posted by the worker, two
    // waiting and two not, which gives the count expected at the end.
    DefinirAvisoFilaPrincipal([&] { ++avisos; });
    std::vector<std::string> feitos;
    std::thread trabalhador([&] {
        SincronizarPrincipal([&] { feitos.push_back("um"); });
        EnfileirarPrincipal([&] { feitos.push_back("dois"); });
        try {
            // The task throws on the main thread, yet the exception is caught here in the worker:
            // the waiting call carries it back to the thread that asked.
            SincronizarPrincipal([] { throw std::runtime_error("falhou"); });
        } catch (const std::runtime_error& e) {
            // The text is copied into the task because the caught exception ends with this block,
            // possibly before the main thread runs the task.
            EnfileirarPrincipal([&feitos, texto = std::string(e.what())] { feitos.push_back(texto); });
        }
    });
    while (feitos.size() < 3) AguardarFilaPrincipal(1000);
    // Joining is possible only after the loop has pumped the tasks. Joining first would hang, with
    // the worker waiting for a main thread that waits for the worker. The list needs no lock,
    // since its entries are added and read on the main thread.
    trabalhador.join();
    // The installed function refers to a local counter, so it is removed before that counter goes
    // out of scope.
    DefinirAvisoFilaPrincipal({});
    EXPECT_EQ(feitos, (std::vector<std::string>{"um", "dois", "falhou"}));
    EXPECT_EQ(avisos, 4);
    SincronizarPrincipal([&] { feitos.push_back("aqui"); });  // on the main thread it runs at once
    EXPECT_EQ(feitos.back(), "aqui");
}

}  // namespace rozu_mail_test
