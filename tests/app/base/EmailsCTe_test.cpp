/*
 * Sends CT-e and MDF-e mails with EnviarEmailCTe to a local TPeerSmtp and compares what the peer
 * recorded with literal tables of recipients, headers, bodies and attachments. The fixture
 * supplies the document data, the server settings, the memo and the mail component, and a test
 * changes only the fields its cases are about. A sending test first puts the files on disk, starts
 * a peer and copies its port into servidor_, and only then sends. Memo lines and mail failures
 * land in the same linhas_, so their order relative to each other is checked too. Refusals that
 * come as exceptions are expected to leave both linhas_ and the peer empty.
 */
#include "app/base/EmailsCTe.h"

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>

#include <gtest/gtest.h>

#include "SmtpPeerFixture.h"
#include "TestPaths.h"
#include "fiscal/dfe/FilaPrincipal.h"
#include "fiscal/dfe/ROZuMail.h"
#include "platform/rtl/Arquivos.h"

namespace {

constexpr int PosicaoUTF8 = 27;
// The key names the document's files: the XML is "<key>-cte.xml" for the CT-e and "<key>-mdfe.xml"
// for the MDF-e. The number names the other PDF, here "123.PDF".
const std::string ChaveEmail = "35240112345678000195570010000001231000001230";

// gtest builds a new fixture for each test, so changes to dados_ or servidor_ do not reach the
// next test. Inside one test they last from case to case, which is why the loops set again
// whatever a case depends on. The fixture does not remove the files written to pasta_.
class EmailsCTe : public ::testing::Test {
protected:
    // pasta_ ends with a slash because the tests append file names to it directly, as in pasta_ +
    // "123.PDF".
    EmailsCTe() : pasta_(PastaTemporariaTeste() + "/CTE/") {
        dados_.Pasta = pasta_;
        dados_.Chave = ChaveEmail;
        dados_.Numero = "123";
        dados_.EmailEmpresa = "fiscal@transportes.test";
        dados_.NomeEmpresa = "Transportes Ação";
        dados_.CNPJEmpresa = "12345678000195";
        dados_.NomeSeguradora = "Seguradora União";
        dados_.RazaoSocial = "Cliente Ação Ltda";
        dados_.EmailCliente = "cliente@cliente.test";
        servidor_.Host = "127.0.0.1";
        servidor_.Charset = servidor_.IdeCharset = PosicaoUTF8;
        // Clearing the memo adds a marker instead of emptying linhas_, so a test can see that it
        // was cleared and at which point. The lambdas hold this, so they are valid only as long as
        // the fixture itself.
        memo_.Limpar = [this] { linhas_.push_back("<limpo>"); };
        memo_.Linha = [this](const std::string& l) { linhas_.push_back(l); };
        mail_.TimeOut = 5000;
        // With ThrowIt set to false a failed send comes back as a false result of EnviarEmailCTe,
        // as LoginRecusado expects, and its text and subject stay in linhas_ for comparison.
        mail_.OnMailException = [this](TROZuMail& Mail, const std::exception& E, bool& ThrowIt) {
            linhas_.push_back("falha: " + std::string(E.what()) + " / " + Mail.Subject);
            ThrowIt = false;
        };
    }
    // The paths come from dados_ at the moment of the call, so Documento, Chave and Numero must be
    // set before it. The PDF is "123.PDF" unless a PDF under the key is already in the folder or
    // dados_.PDF is filled, since ArquivoPDF prefers those.
    void GravarAnexos(bool ComPdf) {
        std::filesystem::create_directories(pasta_);
        GravarArquivoTexto(dados_.ArquivoXML(), "<cteProc>Ação</cteProc>");
        if (ComPdf) GravarArquivoTexto(dados_.ArquivoPDF(), "%PDF-1.4 teste");
    }
    // Name and description of every attachment of the recorded message, in order.
    static std::vector<std::string> Anexos(const nlohmann::json& Estrutura) {
        std::vector<std::string> r;
        // Parts without a file name, such as the body text, fail the is_string test and are left
        // out. An attachment becomes one string, for example "123.PDF DANFE", so comparing two
        // vectors checks names, descriptions and order at once.
        for (const auto& p : Estrutura["parts"])
            if (p["filename"].is_string())
                r.push_back(p["filename"].get<std::string>() + " " + p["description"].get<std::string>());
        return r;
    }

    std::string pasta_;
    TDadosEmailCTe dados_;
    TServidorEmail servidor_;
    TMemoEmail memo_;
    std::vector<std::string> linhas_;
    TROZuMail mail_;
};

// The three mails: sender, recipient, subject, body, attachments and the memo lines each writes.
TEST_F(EmailsCTe, TresEmails) {
    const std::string xml = ChaveEmail + "-cte.xml";
    struct Caso {
        TTipoEmailCTe Tipo;
        std::string Destinatario, Rcpt, From, To, Subject, Corpo;
        std::vector<std::string> Anexos, Linhas;
    };
    const std::string corpo = "Email Automatico. Seguem Arquivos Danfe e Xml em Anexo. Não responda a este email";
    // Both files are on disk in each case, so the attachment lists show what each kind of mail
    // chooses: the insurer's and the client's first mail carry the XML alone, the copy the PDF and
    // then the XML. The copy also drops the CNPJ from the sender's name, keeps the client's name
    // beside the company's address, and writes nothing to the memo.
    const Caso casos[] = {
        {TTipoEmailCTe::Seguradora,
         "seguro2@seguradora.test",
         "seguro2@seguradora.test",
         "Transportes Ação 12345678000195 <fiscal@transportes.test>",
         "Seguradora União <seguro2@seguradora.test>",
         "Envio de CTE N° 123 Transportes Ação",
         corpo,
         {xml + " XML"},
         {"<limpo>", "from: Transportes Ação host: 127.0.0.1 address seguro2@seguradora.test",
          "atached " + pasta_ + xml}},
        {TTipoEmailCTe::Cliente,
         "ignorado@x.test",
         "cliente@cliente.test",
         "Transportes Ação 12345678000195 <fiscal@transportes.test>",
         "Cliente Ação Ltda <cliente@cliente.test>",
         "Envio de CTE N° 123 Transportes Ação",
         corpo,
         {xml + " XML"},
         {"<limpo>", "from: Transportes Ação host: 127.0.0.1 address cliente@cliente.test", "atached " + pasta_ + xml}},
        {TTipoEmailCTe::Copia,
         "",
         "fiscal@transportes.test",
         "Transportes Ação <fiscal@transportes.test>",
         "Cliente Ação Ltda <fiscal@transportes.test>",
         "Envio de copia da NF N° 123 Cliente Ação Ltda",
         "Copia do email enviada ao cliente Cliente Ação Ltda CTE 123",
         {"123.PDF DANFE", xml + " XML"},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Subject + " " + c.Rcpt);
        // A peer per case keeps the recorded sessions apart, so session 0 below belongs to this
        // case. The port is known only once the peer exists and must reach servidor_ before the
        // send.
        TPeerSmtp peer({"--auth", "none"});
        GravarAnexos(true);
        servidor_.Porta = peer.Porta();
        linhas_.clear();
        EXPECT_TRUE(EnviarEmailCTe(mail_, servidor_, dados_, c.Tipo, c.Destinatario, memo_));
        EXPECT_EQ(linhas_, c.Linhas);
        // Declared with auto, this is a copy of the JSON, so it does not depend on the lifetime of
        // what Sessoes returns.
        const auto mensagens = peer.Sessoes(1).at(0)["messages"];
        // An ASSERT rather than an EXPECT, because the lines below index mensagens[0]. A failure
        // here leaves the whole test, and the remaining cases do not run.
        ASSERT_EQ(mensagens.size(), 1u);
        // The whole recipient array is compared, so an additional recipient fails the case as
        // surely as a wrong one.
        EXPECT_EQ(mensagens[0]["rcpt"], nlohmann::json::array({"<" + c.Rcpt + ">"}));
        const nlohmann::json estrutura = EstruturaMime(mensagens[0]["data"].get<std::string>());
        EXPECT_EQ(estrutura["headers"]["From"][0], c.From);
        EXPECT_EQ(estrutura["headers"]["To"][0], c.To);
        EXPECT_EQ(estrutura["headers"]["Subject"][0], c.Subject);
        EXPECT_EQ(Anexos(estrutura), c.Anexos);
        // The body is searched as a substring in the text/plain parts, so its position among the
        // parts and any text around it do not matter.
        bool corpoAchado = false;
        for (const auto& p : estrutura["parts"])
            if (p["type"] == "text/plain" && p["payload"].get<std::string>().find(c.Corpo) != std::string::npos)
                corpoAchado = true;
        EXPECT_TRUE(corpoAchado);
    }
}

// A refused login ends the mail silently through the failure hook.
TEST_F(EmailsCTe, LoginRecusado) {
    TPeerSmtp peer({"--auth", "refuse"});
    // The insurer's mail carries only the XML, so no PDF is written here.
    GravarAnexos(false);
    servidor_.Porta = peer.Porta();
    servidor_.Usuario = "fiscal@transportes.test";
    servidor_.Senha = "Senha#1";
    EXPECT_FALSE(EnviarEmailCTe(mail_, servidor_, dados_, TTipoEmailCTe::Seguradora, "s@seguradora.test", memo_));
    // The memo is cleared and the attachment named before the failure line, so the files are
    // already attached when the login is refused. The failure line joins the exception's text,
    // including the server's 535 reply after a line break, with the mail's subject.
    EXPECT_EQ(linhas_, (std::vector<std::string>{
                           "<limpo>", "from: Transportes Ação host: 127.0.0.1 address s@seguradora.test",
                           "atached " + pasta_ + ChaveEmail + "-cte.xml",
                           "falha: SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid / "
                           "Envio de CTE N° 123 Transportes Ação"}));
    // A session may well be recorded, since the peer has to be reached to refuse the login, but it
    // must hold no message.
    for (const nlohmann::json& sessao : peer.Sessoes(1)) EXPECT_TRUE(sessao["messages"].empty());
}

// A mail whose files are not on this station's disk (the document issued at another one) is not sent at all: the
// clerk is told which file is missing and where the files are; nothing reaches the server, nothing goes through the
// mail component.
TEST_F(EmailsCTe, ArquivoAusenteNaoEnvia) {
    // ComXML and ComPDF say which files the case puts on disk. Falta is the path the refusal must
    // name, which matters when both are missing.
    struct Caso {
        const char* Nome;
        TDocumentoEmail Documento;
        TTipoEmailCTe Tipo;
        bool Reenvio, ComXML, ComPDF;
        std::string Falta, Texto;
    };
    const std::string cte =
        " do CT-e 123 não está nesta estação. Os arquivos do CT-e ficam na estação que o emitiu: "
        "envie o e-mail de lá.";
    const std::string mdfe =
        " do MDF-e 123 não está nesta estação. Os arquivos do MDF-e ficam na estação que o "
        "emitiu: envie o e-mail de lá.";
    const std::string xml = pasta_ + ChaveEmail + "-cte.xml", pdf = pasta_ + "123.PDF";
    // The file named is the first missing one in attachment order. A client mail sent again
    // carries the PDF before the XML, so with neither on disk the text names "123.PDF". On the
    // first issue the client gets only the XML, and that is the file named.
    const Caso casos[] = {
        {"seguradora sem XML", TDocumentoEmail::CTe, TTipoEmailCTe::Seguradora, true, false, true, xml,
         "O e-mail à seguradora (s@seguradora.test) não foi enviado: o arquivo " + xml + cte},
        {"cliente da emissão sem XML", TDocumentoEmail::CTe, TTipoEmailCTe::Cliente, false, false, true, xml,
         "O e-mail ao cliente não foi enviado: o arquivo " + xml + cte},
        {"cliente de novo sem nenhum", TDocumentoEmail::CTe, TTipoEmailCTe::Cliente, true, false, false, pdf,
         "O e-mail ao cliente não foi enviado: o arquivo " + pdf + cte},
        {"cliente de novo sem PDF", TDocumentoEmail::CTe, TTipoEmailCTe::Cliente, true, true, false, pdf,
         "O e-mail ao cliente não foi enviado: o arquivo " + pdf + cte},
        {"copia sem PDF", TDocumentoEmail::CTe, TTipoEmailCTe::Copia, false, true, false, pdf,
         "A cópia do e-mail não foi enviada: o arquivo " + pdf + cte},
        {"MDF-e, cliente de novo sem XML", TDocumentoEmail::MDFe, TTipoEmailCTe::Cliente, true, false, true,
         pasta_ + ChaveEmail + "-mdfe.xml",
         "O e-mail ao cliente não foi enviado: o arquivo " + pasta_ + ChaveEmail + "-mdfe.xml" + mdfe},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // Files left by the case before would make a missing file look present, so the folder is
        // emptied each time.
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
        // Documento has to be set before ArquivoXML is called below, because it decides between
        // "-cte.xml" and "-mdfe.xml".
        dados_.Documento = c.Documento;
        dados_.Reenvio = c.Reenvio;
        if (c.ComXML) GravarArquivoTexto(dados_.ArquivoXML(), "<cteProc>Ação</cteProc>");
        if (c.ComPDF) GravarArquivoTexto(pdf, "%PDF-1.4 teste");
        TPeerSmtp peer({"--auth", "none"});
        servidor_.Porta = peer.Porta();
        linhas_.clear();
        try {
            EnviarEmailCTe(mail_, servidor_, dados_, c.Tipo, "s@seguradora.test", memo_);
            // Reached only if the call returned without throwing, which is itself the failure.
            ADD_FAILURE() << "sent";
        } catch (const EArquivoEmailAusente& e) {
            EXPECT_EQ(e.what(), c.Texto);
        }
        // Confirms that the case really ran without the file it names and that the attempt did not
        // create it.
        EXPECT_FALSE(ArquivoExiste(c.Falta));
        // Not even the "<limpo>" marker may appear, so the files have to be checked before the
        // memo is touched. The refused login differs: there the memo lines are already written.
        EXPECT_EQ(linhas_, std::vector<std::string>{});
        EXPECT_TRUE(peer.Sessoes(0).empty());
    }
}

// A client's address that cannot receive the mail (empty, or an entry of its list without one "@" with text on both
// sides) is refused before anything is sent, with the entries named; a list is never mailed in part.
TEST_F(EmailsCTe, ClienteSemEnderecoValidoNaoRecebe) {
    const std::string vazio = "O e-mail ao cliente não foi enviado: o campo \"Email Cliente\" da nota está vazio.";
    // Starts after the word "endereço" so that the singular and the plural refusal can share it.
    const std::string regra =
        " de e-mail. Cada endereço precisa de um único \"@\" com texto antes e depois; separe vários com \";\".";
    const auto um = [&](const std::string& Entrada) {
        return "O e-mail ao cliente não foi enviado: \"" + Entrada +
               "\" (campo \"Email Cliente\" da nota) não é um endereço" + regra;
    };
    const struct {
        std::string Endereco, Recusa;
    } casos[] = {
        {"", vazio},
        {"   ", vazio},
        {" ; , | ", vazio},
        {"cliente", um("cliente")},
        {"a@", um("a@")},
        {"@b.com", um("@b.com")},
        {"a@@b.com", um("a@@b.com")},
        {"a@b@c", um("a@b@c")},
        {"a @ ", um("a @")},
        {"cliente@cliente.test;cliente", um("cliente")},
        {"cliente@cliente.test, a@ | outro@cliente.test;@b;c",
         "O e-mail ao cliente não foi enviado: \"a@\", \"@b\" e \"c\" (campo \"Email Cliente\" da nota) não são "
         "endereços" +
             regra},
    };
    // Runs while Documento is still at its default, so it writes the CT-e's XML and not the
    // MDF-e's. The MDF-e round must still end in the address refusal, so the address has to be
    // judged before the files are looked for.
    GravarAnexos(true);
    for (const TDocumentoEmail documento : {TDocumentoEmail::CTe, TDocumentoEmail::MDFe})
        for (const auto& c : casos) {
            SCOPED_TRACE("[" + c.Endereco + "]");
            dados_.Documento = documento;
            dados_.EmailCliente = c.Endereco;
            TPeerSmtp peer({"--auth", "none"});
            servidor_.Porta = peer.Porta();
            linhas_.clear();
            try {
                EnviarEmailCTe(mail_, servidor_, dados_, TTipoEmailCTe::Cliente, "", memo_);
                ADD_FAILURE() << "sent";
            } catch (const EEmailClienteRecusado& e) {
                EXPECT_EQ(e.what(), c.Recusa);
            }
            // The function asked directly gives the same text as the exception, so a caller can
            // show the refusal without trying to send.
            EXPECT_EQ(RecusaEmailCliente(c.Endereco), c.Recusa);
            EXPECT_EQ(linhas_, std::vector<std::string>{});
            EXPECT_TRUE(peer.Sessoes(0).empty());
        }
}

// The client mail goes to each address of the client's list, under the client's name; the insurer and copy mails
// take no notice of the client's address.
TEST_F(EmailsCTe, ClienteRecebeEmCadaEnderecoDaLista) {
    // A list makes one message with several recipients, not one message per address. Blanks around
    // an address are trimmed, the empty entry after a final ";" is skipped, and ";", "," and "|"
    // may be mixed. The To header repeats the client's name before each address.
    const struct {
        std::string Endereco;
        std::vector<std::string> Rcpt;
        std::string To;
    } casos[] = {
        {"cliente@cliente.test", {"<cliente@cliente.test>"}, "Cliente Ação Ltda <cliente@cliente.test>"},
        {" cliente@cliente.test ", {"<cliente@cliente.test>"}, "Cliente Ação Ltda <cliente@cliente.test>"},
        {"a@cliente.test; b@cliente.test;",
         {"<a@cliente.test>", "<b@cliente.test>"},
         "Cliente Ação Ltda <a@cliente.test>, Cliente Ação Ltda <b@cliente.test>"},
        {"a@cliente.test,b@cliente.test|c@cliente.test",
         {"<a@cliente.test>", "<b@cliente.test>", "<c@cliente.test>"},
         "Cliente Ação Ltda <a@cliente.test>, Cliente Ação Ltda <b@cliente.test>, Cliente Ação Ltda <c@cliente.test>"},
    };
    GravarAnexos(true);
    for (const auto& c : casos) {
        SCOPED_TRACE("[" + c.Endereco + "]");
        dados_.EmailCliente = c.Endereco;
        TPeerSmtp peer({"--auth", "none"});
        servidor_.Porta = peer.Porta();
        // An empty text means that the address list is accepted.
        EXPECT_EQ(RecusaEmailCliente(c.Endereco), "");
        EXPECT_TRUE(EnviarEmailCTe(mail_, servidor_, dados_, TTipoEmailCTe::Cliente, "", memo_));
        const auto mensagens = peer.Sessoes(1).at(0)["messages"];
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0]["rcpt"], nlohmann::json(c.Rcpt));
        EXPECT_EQ(EstruturaMime(mensagens[0]["data"].get<std::string>())["headers"]["To"][0], c.To);
    }
    // An empty address would stop the client mail, so two successful sends here show that the
    // other kinds do not check it.
    dados_.EmailCliente = "";
    for (const TTipoEmailCTe tipo : {TTipoEmailCTe::Seguradora, TTipoEmailCTe::Copia}) {
        TPeerSmtp peer({"--auth", "none"});
        servidor_.Porta = peer.Porta();
        EXPECT_TRUE(EnviarEmailCTe(mail_, servidor_, dados_, tipo, "seguro@seguradora.test", memo_));
        EXPECT_EQ(peer.Sessoes(1).at(0)["messages"].size(), 1u);
    }
}

// The MDF-e's mails: its XML "<key>-mdfe.xml", its subjects and bodies; mailed again, the client mail goes from the
// company's name alone with the PDF first.
TEST_F(EmailsCTe, EmailsDoMDFe) {
    // With number "1" the PDF looked for becomes "1.PDF". Both fields hold for all the cases
    // below.
    dados_.Documento = TDocumentoEmail::MDFe;
    dados_.Numero = "1";
    const std::string xml = ChaveEmail + "-mdfe.xml";
    // An empty UltimaLinha means that the memo is not checked, as for the copy, which writes no
    // lines.
    struct Caso {
        const char* Nome;
        TTipoEmailCTe Tipo;
        bool Reenvio;
        std::string From, Subject, Corpo;
        std::vector<std::string> Anexos;
        std::string UltimaLinha;
    };
    const std::string corpo = "Email Automatico. Seguem Arquivos Danfe e Xml em Anexo. Não responda a este email";
    const Caso casos[] = {
        {"seguradora",
         TTipoEmailCTe::Seguradora,
         false,
         "Transportes Ação 12345678000195 <fiscal@transportes.test>",
         "Envio de MDFE N° 1 Transportes Ação",
         corpo,
         {xml + " XML"},
         "atached " + pasta_ + xml},
        {"cliente de novo",
         TTipoEmailCTe::Cliente,
         true,
         "Transportes Ação <fiscal@transportes.test>",
         "Envio de MDFE N° 1 Transportes Ação",
         corpo,
         {"1.PDF DANFE", xml + " XML"},
         "atached " + pasta_ + xml},
        {"copia",
         TTipoEmailCTe::Copia,
         true,
         "Transportes Ação <fiscal@transportes.test>",
         "Envio de copia da MDFE N° 1 Cliente Ação Ltda",
         "Copia do email enviada ao cliente Cliente Ação Ltda MDFE 1",
         {"1.PDF DANFE", xml + " XML"},
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
        dados_.Reenvio = c.Reenvio;
        // The names are spelled out rather than taken from ArquivoXML and ArquivoPDF, so the test
        // also fails if those methods build other names.
        GravarArquivoTexto(pasta_ + xml, "<mdfeProc>Ação</mdfeProc>");
        GravarArquivoTexto(pasta_ + "1.PDF", "%PDF-1.4 teste");
        TPeerSmtp peer({"--auth", "none"});
        servidor_.Porta = peer.Porta();
        linhas_.clear();
        EXPECT_TRUE(EnviarEmailCTe(mail_, servidor_, dados_, c.Tipo, "seguro2@seguradora.test", memo_));
        if (!c.UltimaLinha.empty()) {
            // Calling back() on an empty vector is undefined, so the test must stop here if the
            // memo got no line.
            ASSERT_FALSE(linhas_.empty());
            EXPECT_EQ(linhas_.back(), c.UltimaLinha);
        }
        const auto mensagens = peer.Sessoes(1).at(0)["messages"];
        ASSERT_EQ(mensagens.size(), 1u);
        const nlohmann::json estrutura = EstruturaMime(mensagens[0]["data"].get<std::string>());
        EXPECT_EQ(estrutura["headers"]["From"][0], c.From);
        EXPECT_EQ(estrutura["headers"]["Subject"][0], c.Subject);
        EXPECT_EQ(Anexos(estrutura), c.Anexos);
        bool corpoAchado = false;
        for (const auto& p : estrutura["parts"])
            if (p["type"] == "text/plain" && p["payload"].get<std::string>().find(c.Corpo) != std::string::npos)
                corpoAchado = true;
        EXPECT_TRUE(corpoAchado);
    }
}

// The number's PDF of an earlier document (the number issued in the other environment) is not mailed for this one:
// the PDF the issue left under the document's key goes; without one, the number's.
TEST_F(EmailsCTe, PdfDaChaveAntesDoPdfDoNumero) {
    // The steps depend on their order. ArquivoPDF looks at the disk on each call: it gives
    // "123.PDF" while that is the only one, and the key's PDF as soon as that file exists.
    std::filesystem::create_directories(pasta_);
    GravarArquivoTexto(pasta_ + "123.PDF", "%PDF-1.4 anterior");
    EXPECT_EQ(dados_.ArquivoPDF(), pasta_ + "123.PDF");
    GravarArquivoTexto(pasta_ + ChaveEmail + "-cte.pdf", "%PDF-1.4 deste");
    EXPECT_EQ(dados_.ArquivoPDF(), pasta_ + ChaveEmail + "-cte.pdf");
    // A "-cte.pdf" does not count for an MDF-e, so the choice falls back to the number's PDF
    // although the key's file is still there.
    dados_.Documento = TDocumentoEmail::MDFe;
    EXPECT_EQ(dados_.ArquivoPDF(), pasta_ + "123.PDF");
    // A path set in PDF wins over both names, and it is returned even though this test never
    // creates the file.
    dados_.PDF = pasta_ + "escolhido.pdf";
    EXPECT_EQ(dados_.ArquivoPDF(), dados_.PDF);
}

// The XML found set aside (the folder's "<key>-cte.xml" holding another document, or none) is what each mail carries,
// under the key's name; the memo names the file attached.
TEST_F(EmailsCTe, XmlAfastadoVaiComONomeDaChave) {
    const std::string xml = ChaveEmail + "-cte.xml";
    std::filesystem::create_directories(pasta_ + "A_PARTE/" + ChaveEmail);
    dados_.XML = pasta_ + "A_PARTE/" + ChaveEmail + "/" + ChaveEmail + "-135240000000001-cte.xml";
    GravarArquivoTexto(dados_.XML, "<cteProc>autorizado</cteProc>");
    // The copy also attaches the PDF, so without this file it would be refused before the XML
    // mattered.
    GravarArquivoTexto(pasta_ + "123.PDF", "%PDF-1.4 teste");
    // The order false, true must stay: the second round writes a file into the folder and nothing
    // removes it afterwards.
    for (const bool outroNaPasta : {false, true}) {
        if (outroNaPasta) GravarArquivoTexto(pasta_ + xml, "<CTe>sem protocolo</CTe>");
        for (const TTipoEmailCTe tipo : {TTipoEmailCTe::Seguradora, TTipoEmailCTe::Cliente, TTipoEmailCTe::Copia}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(tipo)) +
                         (outroNaPasta ? ", another document in the folder" : ""));
            TPeerSmtp peer({"--auth", "none"});
            servidor_.Porta = peer.Porta();
            linhas_.clear();
            EXPECT_TRUE(EnviarEmailCTe(mail_, servidor_, dados_, tipo, "seguro2@seguradora.test", memo_));
            // The memo shows the path on disk, while the attachment goes under the key's plain
            // name. The copy is left out because it writes no memo line, and back() needs one.
            if (tipo != TTipoEmailCTe::Copia) EXPECT_EQ(linhas_.back(), "atached " + dados_.XML);
            const nlohmann::json estrutura =
                EstruturaMime(peer.Sessoes(1).at(0)["messages"].at(0)["data"].get<std::string>());
            std::string conteudo;
            // The part is found by the name the recipient sees. A text part's payload is searched
            // as it stands, and one of another type is decoded from base64 first.
            for (const auto& p : estrutura["parts"])
                if (p["filename"] == xml) {
                    const std::string payload = p["payload"].get<std::string>();
                    conteudo = p["type"].get<std::string>().starts_with("text/")
                                   ? payload
                                   : QByteArray::fromBase64(QByteArray::fromStdString(payload)).toStdString();
                }
            // Only the set-aside file contains this word, as the one in the folder says "sem
            // protocolo". If no part has the expected name, conteudo stays empty and the check
            // fails as well.
            EXPECT_NE(conteudo.find("autorizado"), std::string::npos);
        }
    }
}

// A mail sent on a worker thread reports through the window's handlers on the main thread.
TEST_F(EmailsCTe, EventosRelayadosAoPrincipal) {
    // This component sends nothing; it only holds the handlers that the worker's own component
    // must reach through RelayarEventosEmail. They fill threads, passos and linhas_ without a
    // lock, which is sound only if they run on the main thread, as the test demands.
    TROZuMail janela;
    const std::thread::id principal = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    std::vector<TMailStatus> passos;
    janela.OnMailProcess = [&](TROZuMail&, TMailStatus Status) {
        threads.push_back(std::this_thread::get_id());
        passos.push_back(Status);
    };
    janela.OnAfterMailProcess = [&](TROZuMail& Mail) {
        threads.push_back(std::this_thread::get_id());
        linhas_.push_back("depois: " + Mail.Subject);
    };
    TPeerSmtp peer({"--auth", "none"});
    GravarAnexos(false);
    servidor_.Porta = peer.Porta();
    bool enviado = false, terminou = false;
    std::thread trabalhador([&] {
        TROZuMail mail;
        mail.TimeOut = 5000;
        RelayarEventosEmail(mail, janela);
        // The fixture's memo would write to linhas_ from the worker thread, so this one does
        // nothing. It also leaves the "depois: ..." line as the only entry expected at the end.
        TMemoEmail memo{[] {}, [](const std::string&) {}};
        enviado = EnviarEmailCTe(mail, servidor_, dados_, TTipoEmailCTe::Cliente, "", memo);
        EnfileirarPrincipal([&] { terminou = true; });
    });
    while (!terminou) AguardarFilaPrincipal(50);
    trabalhador.join();
    EXPECT_TRUE(enviado);
    // Without this check the loop below would pass with no events at all.
    ASSERT_FALSE(threads.empty());
    for (const std::thread::id& t : threads) EXPECT_EQ(t, principal);
    EXPECT_EQ(passos.back(), pmsDone);
    EXPECT_EQ(linhas_, std::vector<std::string>{"depois: Envio de CTE N° 123 Transportes Ação"});
}

}  // namespace
