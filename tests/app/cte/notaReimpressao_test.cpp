#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "AssinadorTeste.h"
#include "CTeIlegivel.h"
#include "ServicosFiscaisFixture.h"
#include "SmtpPeerFixture.h"
#include "XmlTeste.h"
#include "app/CasosEmailCliente.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/LimpezaArquivos.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "print/FerramentasPdf.h"

namespace {

std::set<std::string> NomesNaPasta(const std::string& Pasta) {
    std::set<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(Pasta))
        if (e.is_regular_file()) nomes.insert(e.path().filename().string());
    return nomes;
}

std::string TextoDoValor(const QVariant& Valor) { return Valor.isNull() ? "NULL" : Valor.toString().toStdString(); }

// The authority's saved reply to the receipt query that authorized the document.
std::string RespostaRecibo(const std::string& Recibo, const std::string& Chave) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsReciCTe versao=\"3.00\" "
           "xmlns=\"http://www.portalfiscal.inf.br/cte\"><tpAmb>2</tpAmb><verAplic>MG-CTe</verAplic><nRec>" +
           Recibo +
           "</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>31</cUF><protCTe versao=\"3.00\">"
           "<infProt><tpAmb>2</tpAmb><verAplic>MG-CTe</verAplic><chCTe>" +
           Chave +
           "</chCTe><dhRecbto>2030-09-30T10:00:00-03:00</dhRecbto><nProt>131300000000001</nProt><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></retConsReciCTe>";
}

// The record 8, a processed file of it and the authority answering its query with a protocol of its own; the
// DACTE printed through a recording print service.
class Reimpressao : public ServicosFiscais {
protected:
    Reimpressao() {
        autoridade_.DefinirRegras(nlohmann::json::array(
            {{{"match", {{"action", "cteConsultaCT"}}}, {"fields", {{"protocolo", {{"cStat", 100}}}}}}}));
        arquivo_ = PastaCTe() + "processado-cte.xml";
        chave_ = GravarCTe(arquivo_, 8, "131300000000001");
        GravarArquivoTexto(PastaCTe() + "310000000000123-pro-rec.xml", RespostaRecibo("310000000000123", chave_));
        GravarArquivoTexto(PastaCTe() + "310000000000999-pro-rec.xml",
                           RespostaRecibo("310000000000999", "31301012345678000195570010000000091000000090"));
        GarantirAplicacaoQt();
    }

    std::string arquivo_, chave_;
    TComServicoGravador impressao_;

    // "REIMPRIMIR" clicked with the mouse, the window's task waited for.
    void Reimprimir() {
        ClicarComMouse(J().BitBtn14);
        J().ExecutorFiscal().AguardarTermino();
    }

    // The reprint of the file holding Recusado refuses it before the query with a message ending in Recusa, and nothing
    // is asked, printed or stored; with Impresso in the file, the CT-e is queried and printed.
    void RecusaEDepoisImprime(const std::string& Recusado, const std::string& Recusa, const std::string& Impresso) {
        GravarArquivoTexto(arquivo_, Recusado);
        const QString vazio = QString::fromStdString("");
        NovoRegistro("8", {{"Serie", "1"}, {"Chave_acesso", vazio}, {"Recibo", vazio}, {"Protocolo", vazio}}, {});
        const size_t pedidos = autoridade_.Requisicoes().size();
        prompter_.EsperarArquivo("Selecione a CTE", arquivo_);
        prompter_.EsperarErroIniciado("");
        Clicar(J().BitBtn14);
        ASSERT_FALSE(prompter_.Registro.empty());
        EXPECT_TRUE(prompter_.Registro.back().ends_with(Recusa)) << prompter_.Registro.back();
        EXPECT_EQ(autoridade_.Requisicoes().size(), pedidos);
        EXPECT_TRUE(impressao_->Pedidos.empty());
        EXPECT_EQ(TextoDoValor(ColunaNota("8", "Chave_acesso")), "");

        GravarArquivoTexto(arquivo_, Impresso);
        prompter_.EsperarArquivo("Selecione a CTE", arquivo_);
        prompter_.EsperarConfirmacao("DESEJA REENVIAR XML PARA AVERBACAO?", false);
        Clicar(J().BitBtn14);
        EXPECT_EQ(autoridade_.Requisicoes().size(), pedidos + 1);
        EXPECT_EQ(impressao_->Pedidos.size(), 1u);
        EXPECT_EQ(TextoDoValor(ColunaNota("8", "Chave_acesso")), chave_);
    }
};

// A record without key, receipt and protocol takes the reprinted document's (the protocol of the query, the
// receipt of the saved reply that authorized it) and stores them; answered "No", the insurance copy and the
// cleanup do not run. A record that holds the key and a receipt keeps its receipt and takes the protocol; answered
// "Yes", the XML is copied and the folder cleaned. Both leave Enviada 1 and Inutilizada 0, the mark taken off told,
// and the PDF under the number. A file of several CT-e is its first one alone: the others are not read.
TEST_F(Reimpressao, ConsultaImprimeERegistra) {
    struct Caso {
        const char* Nome;
        std::string Chave, Recibo;
        bool Averbar;
        bool VariosDocumentos = false;
    };
    const Caso casos[] = {{"registro vazio", "", "", false},
                          {"registro vazio, arquivo de vários CT-e", "", "", false, true},
                          {"registro com chave e recibo", chave_, "REC-1", true}};
    const std::string varios = PastaCTe() + "varios-cte.xml";
    GravarArquivoTexto(varios, ComCTeIlegivelDepois(LerArquivoBytes(arquivo_)));
    const std::string transferencia = estacao_.Base() + "/transferencia/";
    std::filesystem::create_directories(transferencia);
    GravarNota(chave::CAMINHOTRANSFXML, transferencia);
    GravarNota(chave::Transferirxml, "SIM");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        Executar("DELETE FROM `notassai`");
        NovoRegistro("8",
                     {{"Serie", "1"},
                      {"Chave_acesso", QString::fromStdString(c.Chave)},
                      {"Recibo", QString::fromStdString(c.Recibo)},
                      {"Protocolo", QString::fromStdString("")},
                      {"Enviada", 0},
                      {"Inutilizada", 1}},
                     {});
        const size_t pedidos = autoridade_.Requisicoes().size();
        prompter_.EsperarArquivo("Selecione a CTE", c.VariosDocumentos ? varios : arquivo_);
        // The mark the answer takes off is told with it.
        prompter_.EsperarMensagemIniciada(
            "O CT-e 8 estava marcado como inutilizado (caixa \"Inutilizada\", que Inutilizar CTE marca quando a SEFAZ "
            "responde 102, número inutilizado), e a resposta da SEFAZ à consulta do arquivo escolhido traz a "
            "autorização do CT-e 8 pela SEFAZ (protocolo ");
        prompter_.EsperarConfirmacao("DESEJA REENVIAR XML PARA AVERBACAO?", c.Averbar);

        Clicar(J().BitBtn14);

        ASSERT_GE(prompter_.Registro.size(), 3u);
        EXPECT_EQ(prompter_.Registro[prompter_.Registro.size() - 3],
                  "arquivo: Selecione a CTE | " + PastaEmpresa() + " |  | ");
        const std::vector<std::string> acoes = Acoes();
        EXPECT_EQ(std::vector<std::string>(acoes.begin() + pedidos, acoes.end()),
                  std::vector<std::string>{"cteConsultaCT"});
        const std::string protocolo = J().ROZuCTe1().Conhecimentos().Items(0).CTe.procCTe.nProt;
        EXPECT_TRUE(std::regex_match(protocolo, std::regex("\\d{15}"))) << protocolo;
        EXPECT_NE(protocolo, "131300000000001");  // the query's, not the file's
        const bool vazio = c.Recibo.empty();
        EXPECT_EQ(TextoDoValor(ColunaNota("8", "Chave_acesso")), chave_);
        EXPECT_EQ(TextoDoValor(ColunaNota("8", "Recibo")), vazio ? "310000000000123" : c.Recibo);
        EXPECT_EQ(TextoDoValor(ColunaNota("8", "Protocolo")), protocolo);
        EXPECT_EQ(TextoDoValor(ColunaNota("8", "Enviada")), "1");
        EXPECT_EQ(TextoDoValor(ColunaNota("8", "Inutilizada")), "0");
        EXPECT_EQ(impressao_->Pedidos.size(), 1u);
        impressao_->Pedidos.clear();

        const std::set<std::string> nomes = NomesNaPasta(PastaCTe());
        const bool renomeado = nomes.count("8.PDF") == 1;
        EXPECT_TRUE(renomeado);
        if (vazio && renomeado) {
            EXPECT_NE(TextoPdf(PastaCTe() + "8.PDF").find("DACTE"), std::string::npos);
        }
        // The query's request and reply stay when the insurance question is answered "No".
        EXPECT_EQ(nomes.count(chave_ + "-sit.xml"), c.Averbar ? 0u : 1u);
        EXPECT_EQ(nomes.count(chave_ + "-ped-sit.xml"), c.Averbar ? 0u : 1u);
        EXPECT_EQ(nomes.count("processado-cte.xml"), 1u);
        const std::string copia = transferencia + chave_ + "-cte.xml";
        EXPECT_EQ(ArquivoExiste(copia), c.Averbar);
        std::filesystem::remove(PastaCTe() + "8.PDF");
    }
}

// A file that is not the record's document (another CT-e, another series, another key than the record holds, an
// answer that neither authorizes nor denies, another protocol than the record holds) is printed, its PDF apart, and
// writes nothing: the record stays as the server holds it, no PDF takes its number, the document is not kept under its
// key, nothing is asked, and the clerk is told which CT-e the file is.
TEST_F(Reimpressao, ArquivoQueNaoEhDoRegistroNaoGravaNada) {
    const std::string outraChave = "31301012345678000195570010000000081000000087";
    const std::string pdf = PastaCTe() + "REIMPRESSAO/" + chave_ + "-cte.pdf";
    const auto nada = [&](const std::string& Numero) {
        return ". O DACTE foi impresso, e nada foi gravado no CT-e " + Numero + ". O PDF está em " + pdf + ".";
    };
    const nlohmann::json autorizado = {{"cStat", 100}};
    struct Caso {
        const char* Nome;
        std::string Numero;
        TColunas Colunas;
        nlohmann::json Protocolo;
        std::string Recusa;
    };
    const Caso casos[] = {
        {"outro CT-e",
         "2",
         {{"Serie", "1"}},
         autorizado,
         "O arquivo escolhido é o CT-e 8 (série 1, chave " + chave_ + "), não o CT-e 2 desta janela (série 1)" +
             nada("2")},
        {"outra série",
         "8",
         {{"Serie", "2"}},
         autorizado,
         "O arquivo escolhido é o CT-e 8 (série 1, chave " + chave_ + "), não o CT-e 8 desta janela (série 2)" +
             nada("8")},
        {"outra chave",
         "8",
         {{"Serie", "1"}, {"Chave_acesso", QString::fromStdString(outraChave)}},
         autorizado,
         "O arquivo escolhido é o CT-e 8 de chave " + chave_ + ", e o CT-e 8 desta janela guarda a chave " +
             outraChave + nada("8")},
        {"nem autorizado nem denegado",
         "8",
         {{"Serie", "1"}},
         {{"cStat", 217}, {"xMotivo", "Rejeição: CT-e não consta na base de dados da SEFAZ"}},
         "A SEFAZ não dá o CT-e 8 do arquivo escolhido como autorizado nem como denegado (217 - Rejeição: CT-e não "
         "consta na base de dados da SEFAZ)" +
             nada("8")},
        {"outro protocolo",
         "8",
         {{"Serie", "1"},
          {"Chave_acesso", QString::fromStdString(chave_)},
          {"Protocolo", "131300000000077"},
          {"Enviada", 1}},
         autorizado,
         "A SEFAZ autorizou o CT-e 8 do arquivo escolhido com o protocolo "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        Executar("DELETE FROM `notassai`");
        std::filesystem::remove_all(PastaCTe() + "REIMPRESSAO");
        autoridade_.DefinirRegras(nlohmann::json::array(
            {{{"match", {{"action", "cteConsultaCT"}}}, {"fields", {{"protocolo", c.Protocolo}}}}}));
        NovoRegistro(c.Numero, c.Colunas, {});
        const std::string antes = Conteudo("notassai");
        const bool prefixo = c.Recusa.ends_with("protocolo ");
        prompter_.EsperarArquivo("Selecione a CTE", arquivo_);
        if (prefixo)
            prompter_.EsperarMensagemIniciada(c.Recusa);
        else
            prompter_.EsperarMensagem(c.Recusa);

        Reimprimir();

        EXPECT_EQ(Conteudo("notassai"), antes);
        if (prefixo) {
            ASSERT_FALSE(prompter_.Registro.empty());
            EXPECT_TRUE(prompter_.Registro.back().ends_with(
                ", e o CT-e 8 desta janela guarda o protocolo 131300000000077: o arquivo não é o documento dele" +
                nada("8")))
                << prompter_.Registro.back();
        }
        const std::set<std::string> nomes = NomesNaPasta(PastaCTe());
        for (const std::string& nome : {c.Numero + ".PDF", chave_ + "-cte.pdf", chave_ + "-cte.xml"})
            EXPECT_EQ(nomes.count(nome), 0u) << nome;
        EXPECT_EQ(impressao_->Pedidos.size(), 1u);
        impressao_->Pedidos.clear();
        EXPECT_TRUE(ArquivoExiste(pdf));
    }
}

// Production CT-e 8 issued over a homologation CT-e 8 of the same key: the homologation file set aside under its
// protocol's name, the production one kept under the key with its PDF (the number's PDF is the homologation one's).
// "REIMPRIMIR" of the set-aside file at the production record prints it and writes over none of them; the record
// stays as it is.
TEST_F(Reimpressao, ArquivoAfastadoDeOutroAmbienteNaoSobrescreveOGuardado) {
    const std::string producao = PastaCTe() + chave_ + "-cte.xml";
    ASSERT_EQ(GravarCTe(producao, 8, "131300000000055", [](cte::TCTe& C) { C.ide.tpAmb = taProducao; }), chave_);
    std::string texto = LerArquivoBytes(producao);
    const std::string homologacao = "<tpAmb>2</tpAmb><verAplic>MG-CTe</verAplic><chCTe>";
    ASSERT_NE(texto.find(homologacao), std::string::npos);
    texto.replace(texto.find(homologacao), 16, "<tpAmb>1</tpAmb>");
    GravarArquivoTexto(producao, texto);
    const std::string afastado = PastaCTe() + chave_ + "-131300000000001-cte.xml";
    GravarArquivoTexto(afastado, LerArquivoBytes(arquivo_));
    GravarArquivoTexto(PastaCTe() + chave_ + "-cte.pdf", "%PDF-1.4 producao");
    GravarArquivoTexto(PastaCTe() + "8.PDF", "%PDF-1.4 homologacao");
    std::vector<std::pair<std::string, std::string>> guardados;
    for (const std::string& nome : {producao, afastado, PastaCTe() + chave_ + "-cte.pdf", PastaCTe() + "8.PDF"})
        guardados.emplace_back(nome, LerArquivoBytes(nome));
    J().rgTipoAmb->SetItemIndex(0);
    NovoRegistro("8",
                 {{"Serie", "1"},
                  {"Chave_acesso", QString::fromStdString(chave_)},
                  {"Protocolo", "131300000000055"},
                  {"Enviada", 1}},
                 {});
    const std::string antes = Conteudo("notassai");
    prompter_.EsperarArquivo("Selecione a CTE", afastado);
    prompter_.EsperarMensagem(
        "A SEFAZ de homologação respondeu pelo CT-e 8 do arquivo escolhido, e esta janela emite em produção: o "
        "arquivo não é o documento do CT-e 8 desta janela. O DACTE foi impresso, e nada foi gravado no CT-e 8. O PDF "
        "está em " +
        PastaCTe() + "REIMPRESSAO/" + chave_ + "-cte.pdf.");

    Reimprimir();

    for (const auto& [nome, bytes] : guardados) EXPECT_EQ(LerArquivoBytes(nome), bytes) << nome;
    EXPECT_EQ(Conteudo("notassai"), antes);
    EXPECT_EQ(impressao_->Pedidos.size(), 1u);
}

// A processed CT-e whose signature was taken out and issuer renamed still carries the authority's protocol: the
// reprint refuses it, saying so. The same CT-e bare, without the protocol, claims nothing: it is printed.
TEST_F(Reimpressao, ProcessadoSemAssinaturaRecusado) {
    const std::string forjado = SemAssinaturaComOutroEmitente(LerArquivoBytes(arquivo_));
    RecusaEDepoisImprime(forjado,
                         "Falha na validação da assinatura do Conhecimento: 8 " + std::string(DocumentoNaoAssinado) +
                             ProcessadoSemAssinatura,
                         ElementoComNamespace(forjado, "CTe"));
}

// A processed CT-e whose issuer was renamed after the authorization and signed again with another key carries a
// valid signature, but not the digest its protocol authorized: the reprint refuses it, naming both digests. The
// authorized file is printed.
TEST_F(Reimpressao, ProcessadoDeOutroTextoRecusado) {
    const std::string autorizado = LerArquivoBytes(arquivo_);
    const std::string forjado = AssinadoDeNovoComOutroEmitente(autorizado, "CTe", "infCte");
    RecusaEDepoisImprime(forjado, RecusaDeOutroTexto(autorizado, forjado, chave_), autorizado);
}

// The visible cleanup shows its message; the hidden twin of the reprint is not shown.
TEST_F(Reimpressao, LimparArquivosDesnecessarios) {
    for (const char* nome : {"1-sit.xml", "1-NFeDFe.xml", "1-cteDFe.XML"}) GravarArquivoTexto(PastaCTe() + nome, "x");
    prompter_.EsperarMensagem(MensagemLimpezaArquivos);
    J().BitBtn47->click();
    EXPECT_EQ(NomesNaPasta(PastaCTe()), (std::set<std::string>{"1-NFeDFe.xml", "processado-cte.xml"}));
    EXPECT_FALSE(J().btlimpa->isVisibleTo(J().btlimpa->parentWidget()));
    J().btlimpa->click();
    EXPECT_EQ(NomesNaPasta(PastaCTe()), (std::set<std::string>{"processado-cte.xml"}));
}

// "Enviar Email" sends the record's files again through the mail server of the settings tab.
class EmailNovamente : public RegistroCTe {
protected:
    static constexpr const char* Chave = "31301012345678000195570010000000081000000084";

    void Preparar(const TPeerSmtp& Peer, const std::string& EmailCliente = "cliente@cliente.test") {
        // Starting the peer may have emptied the test's folder, the station's included.
        std::filesystem::create_directories(estacao_.Programa());
        pasta_ = estacao_.Instalacao() + "/EMPRESA/CTE/";
        std::filesystem::create_directories(pasta_);
        GravarArquivoTexto(pasta_ + Chave + "-cte.xml", "<cteProc>Ação</cteProc>");
        GravarArquivoTexto(pasta_ + "8.PDF", "%PDF-1.4 teste");
        empresas_.Conexao().Executar(
            "UPDATE `empresa` SET `@email` = 'fiscal@empresa.test', `email2` = 'seguro@seguradora.test', "
            "`xseg` = 'Seguradora Ação'");
        modulo_.DataSet("tblempresa").Refresh();
        NovoRegistro("8", {{"Chave_acesso", Chave}, {"emailcli", QString::fromStdString(EmailCliente)}}, {});
        J().PreencherListasCharset();
        J().edtHost->setText("127.0.0.1");
        J().edtPort->setText(QString::fromStdString(Peer.Porta()));
        J().edtUser->setText("fiscal@empresa.test");
        J().edtPassword->setText("Senha#1");
        J().chkSSL->setChecked(false);
        J().chkTLS->setChecked(false);
        J().ROZuMail().TimeOut = 5000;
    }
    static void Configurar(const char* EmailAtivo, const char* Xseg) {
        TIniEstacao config(TArquivoEstacao::ConfigCte);
        config.Gravar(chave::emailativo, EmailAtivo);
        config.Gravar(chave::xseg, Xseg);
    }
    void Clicar() {
        J().bitbtn11->click();
        J().ExecutorFiscal().AguardarTermino();
    }
    static std::vector<std::string> Anexos(const nlohmann::json& Mensagem) {
        std::vector<std::string> r;
        const nlohmann::json estrutura = EstruturaMime(Mensagem["data"].get<std::string>());
        for (const auto& p : estrutura["parts"])
            if (p["filename"].is_string())
                r.push_back(p["filename"].get<std::string>() + " " + p["description"].get<std::string>());
        return r;
    }

    std::string pasta_;
};

// Neither the client's nor the insurers' mail switched on: no mail and no message.
TEST_F(EmailNovamente, DesligadoNaoEnvia) {
    TPeerSmtp peer({"--auth", "none"});
    Preparar(peer);
    Configurar("N", "N");
    Clicar();
    EXPECT_TRUE(peer.Sessoes(0).empty());
    EXPECT_TRUE(prompter_.Registro.empty());
}

// The insurer mail, then the client mail with the number's PDF (found whatever its letter case) before the XML,
// and its success message.
TEST_F(EmailNovamente, SeguradoraEClienteComPDF) {
    TPeerSmtp peer({"--auth", "none"});
    Preparar(peer);
    Configurar("S", "S");
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Clicar();
    const std::vector<nlohmann::json> sessoes = peer.Sessoes(2);
    ASSERT_EQ(sessoes.size(), 2u);
    const auto& seguradora = sessoes[0]["messages"][0];
    EXPECT_EQ(seguradora["rcpt"], nlohmann::json::array({"<seguro@seguradora.test>"}));
    EXPECT_EQ(Anexos(seguradora), std::vector<std::string>{std::string(Chave) + "-cte.xml XML"});
    const auto& cliente = sessoes[1]["messages"][0];
    EXPECT_EQ(cliente["rcpt"], nlohmann::json::array({"<cliente@cliente.test>"}));
    EXPECT_EQ(Anexos(cliente), (std::vector<std::string>{"8.PDF DANFE", std::string(Chave) + "-cte.xml XML"}));
    const QString memo = J().MemoResp->toPlainText();
    EXPECT_NE(memo.indexOf(QString::fromStdString("atached " + pasta_ + "8.PDF")), -1);
    EXPECT_NE(memo.indexOf("from: EMPRESA host: 127.0.0.1 address cliente@cliente.test"), -1);
}

// A refused login shows the mail component's message and no success message; the send ends there.
TEST_F(EmailNovamente, LoginRecusadoSemMensagemDeSucesso) {
    TPeerSmtp peer({"--auth", "refuse"});
    Preparar(peer);
    Configurar("S", "N");
    prompter_.EsperarMensagem("SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid");
    J().chkrecebecopia->setChecked(true);
    Clicar();
    EXPECT_NE(J().MemoResp->toPlainText().indexOf("*** Erro ao Enviar o email: Envio de CTE N° 8 EMPRESA"), -1);
    for (const nlohmann::json& sessao : peer.Sessoes(1)) EXPECT_TRUE(sessao["messages"].empty());  // no copy
}

// At a station that did not issue the CT-e (its files are not in this station's folder) no mail goes and no success
// is told: the clerk is told which file is missing and that the files are at the station that issued it.
TEST_F(EmailNovamente, ArquivosAusentesNaoEnvia) {
    const std::string pasta = estacao_.Instalacao() + "/EMPRESA/CTE/";  // where Preparar puts the files
    const std::string falta =
        " do CT-e 8 não está nesta estação. Os arquivos do CT-e ficam na estação que o emitiu: "
        "envie o e-mail de lá.";
    struct Caso {
        const char* Nome;
        const char* Xseg;
        std::string Recusa;
    };
    const Caso casos[] = {
        {"cliente", "N", "O e-mail ao cliente não foi enviado: o arquivo " + pasta + "8.PDF" + falta},
        {"seguradora e cliente", "S",
         "O e-mail à seguradora (seguro@seguradora.test) não foi enviado: o arquivo " + pasta + Chave + "-cte.xml" +
             falta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TPeerSmtp peer({"--auth", "none"});
        Preparar(peer);
        Configurar("S", c.Xseg);
        std::filesystem::remove(pasta_ + Chave + "-cte.xml");
        std::filesystem::remove(pasta_ + "8.PDF");
        prompter_.EsperarErro("Enviar Email: " + c.Recusa);
        ClicarComMouse(J().bitbtn11);
        J().ExecutorFiscal().AguardarTermino();
        EXPECT_TRUE(peer.Sessoes(0).empty());
        Executar("DELETE FROM `notassai`");
    }
}

// A client's address that cannot receive the mail (a real server refuses the empty recipient): the insurer and the
// copy are mailed, the clerk is told why the client was not, and no success is told. A list is mailed at each.
TEST_F(EmailNovamente, EmailClienteInvalidoNaoEnviado) {
    for (const TCasoEmailCliente& c : CasosEmailCliente()) {
        SCOPED_TRACE(c.Email);
        TPeerSmtp peer({"--auth", "none", "--refuse-rcpt", ""});
        Preparar(peer, c.Email);
        Configurar("S", "S");
        if (!J().chkrecebecopia->isChecked()) ClicarComMouse(J().chkrecebecopia);
        prompter_.EsperarMensagem(c.Mensagem);
        ClicarComMouse(J().bitbtn11);
        J().ExecutorFiscal().AguardarTermino();
        std::vector<std::string> esperados{"<seguro@seguradora.test>"};
        esperados.insert(esperados.end(), c.Cliente.begin(), c.Cliente.end());
        esperados.push_back("<fiscal@empresa.test>");
        EXPECT_EQ(Destinatarios(peer.Sessoes(0)), esperados);
        Executar("DELETE FROM `notassai`");
    }
}

// Without the client switch set, its notice follows the insurer mail.
TEST_F(EmailNovamente, EmailAtivoVazio) {
    TPeerSmtp peer({"--auth", "none"});
    Preparar(peer);
    Configurar("", "S");
    prompter_.EsperarMensagem("Necessario configurar CONFIG.INI  emailativo=S");
    Clicar();
    EXPECT_EQ(peer.Sessoes(1).size(), 1u);
}

}  // namespace
