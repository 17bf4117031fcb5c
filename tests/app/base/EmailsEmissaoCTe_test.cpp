/*
 * Checks the run of mails that EnviarEmailsEmissaoCTe makes after a document is issued: insurers,
 * then client, then the copy to the company. The options decide which of them go, and a case
 * compares the texts shown to the user with the addresses an SMTP peer recorded. Texts and mail
 * failures go into one vector, so an unexpected failure shows up as an extra message. A case has
 * its own peer, mail component and data, and only the files on disk are shared between cases. The
 * second test empties its folder and expects an exception in place of the whole run.
 */
#include "app/base/EmailsEmissaoCTe.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SmtpPeerFixture.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuMail.h"
#include "platform/rtl/Arquivos.h"

namespace {

// The mail server at Peer, and the mails of CT-e 1 of key Chave whose files are in Pasta, to Cliente, from Empresa.
TServidorEmail ServidorDoPeer(const TPeerSmtp& Peer) {
    // Only the host and port are set, and the other settings keep the defaults of TServidorEmail.
    // The peer must stay alive while the result is in use, since the port is its own.
    TServidorEmail servidor;
    servidor.Host = "127.0.0.1";
    servidor.Porta = Peer.Porta();
    return servidor;
}

// Names, PDF path and document kind keep their defaults, and a test that needs them fills them in
// afterwards.
TDadosEmailCTe DadosDoCTe1(const std::string& Pasta, const std::string& Chave, const std::string& Empresa,
                           const std::string& Cliente) {
    TDadosEmailCTe dados;
    dados.Pasta = Pasta;
    dados.Chave = Chave;
    dados.Numero = "1";
    dados.EmailEmpresa = Empresa;
    dados.EmailCliente = Cliente;
    return dados;
}

// Which mails go, in which order, and which messages the user sees, by the settings; a mail that ends silently
// ends the sequence.
TEST(EmailsEmissaoCTe, SequenciaPelasConfiguracoes) {
    const std::string pasta = PastaTemporariaTeste() + "/CTE/";
    const std::string chave = "31301012345678000195570010000000011172042770";
    std::filesystem::create_directories(pasta);
    GravarArquivoTexto(pasta + chave + "-cte.xml", "<cteProc>Ação</cteProc>");
    GravarArquivoTexto(pasta + chave + "-cte.pdf", "%PDF-1.4 teste");
    const std::string sucesso = "Email eviado ao cliente com sucesso.";
    const std::string semEmpresa = "Para o envio de emails é necessario cadastrar seu email no cadastro da Empresa.";
    const std::string semCliente = "O e-mail ao cliente não foi enviado: o campo \"Email Cliente\" da nota está vazio.";
    const std::string clienteInvalido =
        "O e-mail ao cliente não foi enviado: \"cliente\" (campo \"Email Cliente\" da nota) não é um endereço de "
        "e-mail. Cada endereço precisa de um único \"@\" com texto antes e depois; separe vários com \";\".";
    // Concluidos is the expected return value. Peer has a default, so a case lists it only when
    // the server must behave differently.
    struct Caso {
        const char* Nome;
        TOpcoesEmailsEmissao Opcoes;
        std::string EmailEmpresa, EmailCliente;
        bool Concluidos;
        std::vector<std::string> Mensagens, Destinatarios;
        std::vector<std::string> Peer = {"--auth", "none"};
    };
    // The empty insurer entry in the first case is skipped: no "<>" appears among its recipients.
    // An insurer listed while the first option is false gets nothing. "S" mails the client, "N"
    // skips that mail without a word, and an empty value skips it with the CONFIG.INI notice. A
    // refused client list replaces the success text but does not stop the run, as the copy still
    // goes to the company.
    const Caso casos[] = {
        {"seguradoras, cliente e copia",
         {true, {"", "seguro2@seguradora.test", "seguro3@seguradora.test"}, "S", true},
         "fiscal@transportes.test",
         "cliente@cliente.test",
         true,
         {sucesso},
         {"<seguro2@seguradora.test>", "<seguro3@seguradora.test>", "<cliente@cliente.test>",
          "<fiscal@transportes.test>"}},
        {"seguradoras desligadas, sem emailativo",
         {false, {"seguro1@seguradora.test"}, "", false},
         "fiscal@transportes.test",
         "cliente@cliente.test",
         true,
         {"Necessario configurar CONFIG.INI  emailativo=S"},
         {}},
        {"emailativo N",
         {false, {}, "N", true},
         "fiscal@transportes.test",
         "",
         true,
         {},
         {"<fiscal@transportes.test>"}},
        // A real server refuses the empty recipient "<>": nothing is sent to it.
        {"sem enderecos: o aviso da empresa, e nenhum e-mail ao cliente",
         {false, {}, "S", false},
         "",
         "",
         true,
         {semEmpresa, semCliente},
         {},
         {"--auth", "none", "--refuse-rcpt", ""}},
        {"cliente com uma entrada invalida na lista: seguradora e copia, a recusa no lugar do sucesso",
         {true, {"seguro2@seguradora.test"}, "S", true},
         "fiscal@transportes.test",
         "cliente@cliente.test;cliente",
         true,
         {clienteInvalido},
         {"<seguro2@seguradora.test>", "<fiscal@transportes.test>"}},
        {"cliente com uma lista de enderecos",
         {false, {}, "S", true},
         "fiscal@transportes.test",
         "a@cliente.test, b@cliente.test",
         true,
         {sucesso},
         {"<a@cliente.test>", "<b@cliente.test>", "<fiscal@transportes.test>"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TPeerSmtp peer(c.Peer);
        const TServidorEmail servidor = ServidorDoPeer(peer);
        TDadosEmailCTe dados = DadosDoCTe1(pasta, chave, c.EmailEmpresa, c.EmailCliente);
        dados.NomeEmpresa = "Transportes Ação";
        dados.RazaoSocial = "Cliente Ação Ltda";
        dados.PDF = pasta + chave + "-cte.pdf";
        std::vector<std::string> mensagens;
        TROZuMail mail;
        mail.TimeOut = 5000;
        // A mail that fails adds "falha" to the messages. None of the expected lists has it, so a
        // mail tried and refused by the server fails the case. That is how the case without
        // addresses shows that no empty recipient was tried.
        mail.OnMailException = [&](TROZuMail&, const std::exception&, bool& ThrowIt) {
            mensagens.push_back("falha");
            ThrowIt = false;
        };
        const TMemoEmail memo{[] {}, [](const std::string&) {}};
        // The call must come before the two checks below, since it fills mensagens and makes the
        // peer's sessions.
        EXPECT_EQ(EnviarEmailsEmissaoCTe(mail, servidor, dados, c.Opcoes, memo,
                                         [&](const std::string& Texto) { mensagens.push_back(Texto); }),
                  c.Concluidos);
        EXPECT_EQ(mensagens, c.Mensagens);
        // Every mail was sent at once, and the peer records a session before it answers its QUIT.
        EXPECT_EQ(Destinatarios(peer.Sessoes(0)), c.Destinatarios);
    }
}

// The document's files missing on this station (issued at another one): no mail goes, no success is told, and the
// refusal names the first mail and its file.
TEST(EmailsEmissaoCTe, ArquivosAusentesNenhumEmail) {
    // The key is the same as in the test above, which leaves its files in "/CTE/". A folder of its
    // own keeps them from being found here.
    const std::string pasta = PastaTemporariaTeste() + "/CTE-ausente/";
    const std::string chave = "31301012345678000195570010000000011172042770";
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    const std::string falta = " não foi enviado: o arquivo " + pasta + chave +
                              "-cte.xml do CT-e 1 não está nesta estação. Os arquivos do CT-e ficam na estação que o "
                              "emitiu: envie o e-mail de lá.";
    // The first mail in the run decides the text: the insurer's when one is listed, otherwise the
    // client's. Both need the XML, so the rest of the sentence is shared.
    const struct {
        const char* Nome;
        TOpcoesEmailsEmissao Opcoes;
        std::string Recusa;
    } casos[] = {
        {"seguradora, cliente e copia",
         {true, {"seguro@seguradora.test"}, "S", true},
         "O e-mail à seguradora (seguro@seguradora.test)" + falta},
        {"cliente e copia", {false, {}, "S", true}, "O e-mail ao cliente" + falta},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        TPeerSmtp peer({"--auth", "none"});
        const TServidorEmail servidor = ServidorDoPeer(peer);
        const TDadosEmailCTe dados = DadosDoCTe1(pasta, chave, "fiscal@transportes.test", "cliente@cliente.test");
        std::vector<std::string> mensagens;
        TROZuMail mail;
        // Records the text of any failure that passes through the mail component. The list must
        // stay empty, so the missing file has to arrive as an exception and not through this hook.
        mail.OnMailException = [&](TROZuMail&, const std::exception& E, bool& ThrowIt) {
            mensagens.push_back(E.what());
            ThrowIt = false;
        };
        const TMemoEmail memo{[] {}, [](const std::string&) {}};
        try {
            EnviarEmailsEmissaoCTe(mail, servidor, dados, c.Opcoes, memo,
                                   [&](const std::string& Texto) { mensagens.push_back(Texto); });
            ADD_FAILURE() << "sent";
        } catch (const EArquivoEmailAusente& e) {
            EXPECT_EQ(e.what(), c.Recusa);
        }
        EXPECT_EQ(mensagens, std::vector<std::string>{});
        EXPECT_TRUE(peer.Sessoes(0).empty());
    }
}

}  // namespace
