// "Enviada" ticked, or a protocol typed in "Protocolo", on a CT-e record with no key holds no authorization: the
// record stays unsent for the checks of what is typed, for "GERAR CTE" and in what the clerk reads. A record holding
// a key (the send's answer, the authority's fact, a record of an earlier version) stays authorized.

#include <filesystem>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "FakeAuthority.h"
#include "RegistroCTeFixture.h"
#include "Schemas.h"
#include "ServicosFiscaisFixture.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"

namespace {

constexpr const char* Chave = "31300912345678000195570010000007001000007000";
constexpr const char* Protocolo = "131300000000700";
constexpr const char* Digitado = "135000000000999";

// The record as the server holds it before the clerk types.
enum class TSituacao {
    NaoEnviado,   // saved, never sent
    Autorizado,   // "GERAR CTE"'s send authorized, its answer recorded with the receipt
    FatoDaSefaz,  // the authority's answer to a query of the key recorded alone, with no receipt
    Anterior,     // kept from an earlier version: key and protocol, the environment unknown
};

class EnviadaSemChave : public RegistroCTe {
protected:
    EnviadaSemChave() { EmpresaSimplesComTransportadora(); }

    // CT-e 700 with one NF-e line in Situacao, the editor on it.
    void Registro(TSituacao Situacao) {
        Itens().Cancel();
        Nota().Cancel();
        for (const char* tabela : {"itensnota", "notassai", "envio_cte", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM ") + tabela);
        TColunas colunas = {{"Cfop", "5353"}, {"NaturezaOp", "Frete"}, {"Campo2", "12345678"}};
        if (Situacao == TSituacao::Anterior)
            colunas.insert(colunas.end(),
                           {{"Enviada", 1}, {"Chave_acesso", Chave}, {"Protocolo", Protocolo}, {"tpamb", QVariant()}});
        NovoRegistro("700", colunas, {{{"LocalEstoque", "55"}}});
        Itens().Refresh();
        J().PageControl->setCurrentIndex(1);
        if (Situacao == TSituacao::Autorizado || Situacao == TSituacao::FatoDaSefaz) {
            MarcarEnvioDoRegistro(Nota(), Chave, taHomologacao, EstacaoAtual(J().usuario));
            GravarAutorizacaoCTe(
                Nota(), {"700", Chave, Protocolo, Situacao == TSituacao::Autorizado ? "131000000000070" : "", ""});
        }
    }
    // "Enviada|Protocolo|Chave_acesso" as stored, or "-" for no record.
    std::string Resposta() {
        const auto linhas = Consultar(
            "SELECT CONCAT_WS('|', IFNULL(`Enviada`, 0), IFNULL(`Protocolo`, ''), IFNULL(`Chave_acesso`, '')) FROM "
            "notassai WHERE "
            "NotaFiscal = '700'");
        return linhas.empty() ? "-" : linhas[0][0].toString().toStdString();
    }
    // What the clerk typed stored by "GRAVAR", or by an e-mail typed in "Email Cliente" and the box left.
    void Guardar(bool Gravar) {
        if (Gravar) {
            ClicarComMouse(J().BitBtn12);
        } else {
            Digitar(J().DBEdit17, "novo" + std::to_string(++emails_) + "@cliente.test");
            SairDoControle(J().DBEdit17);
        }
    }
    // "&Excluir CTE", answered "Sim"; Recusa: the message shown, empty for none.
    void Excluir(const std::string& Recusa) {
        prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 700?", true);
        if (!Recusa.empty()) prompter_.EsperarMensagem(Recusa);
        ClicarComMouse(J().BtExcluir);
    }

    int emails_ = 0;
};

// On CT-e 700 saved and unsent, "Enviada" clicked, alone or with a protocol typed, and stored by "GRAVAR" or by a box
// left: "&Excluir CTE" refuses it while "Enviada" is ticked, saying it holds no key of an authorization and to untick
// it; "Enviada" clicked again and "Protocolo" emptied are stored by the same road, and the delete then goes. On a
// record authorized by the send, recorded as the authority's fact or kept from an earlier version, the same untick is
// refused as a box of the authorized document, nothing stored, and the delete too.
TEST_F(EnviadaSemChave, DesmarcadaComoNoNaoEnviado) {
    const std::string recusaExclusao =
        "O CT-e 700 está com a caixa \"Enviada\" marcada, mas não guarda a chave de acesso de uma autorização "
        "registrada pelo programa, e não pode ser excluído do banco de dados assim marcado: nada foi excluído. Para "
        "excluí-lo, desmarque \"Enviada\", clique em Gravar e exclua de novo.";
    for (const bool gravar : {true, false})
        for (const bool comProtocolo : {false, true}) {
            SCOPED_TRACE(std::string(gravar ? "GRAVAR" : "box left") + (comProtocolo ? ", with a protocol" : ""));
            Registro(TSituacao::NaoEnviado);
            ClicarComMouse(J().DBCheckBox2);
            if (comProtocolo) Digitar(J().DBEdit9, Digitado);
            Guardar(gravar);
            const std::string marcada = std::string("1|") + (comProtocolo ? Digitado : "") + "|";
            ASSERT_EQ(Resposta(), marcada);

            Excluir(recusaExclusao);
            EXPECT_EQ(Resposta(), marcada);

            ClicarComMouse(J().DBCheckBox2);
            if (comProtocolo) Digitar(J().DBEdit9, "");
            Guardar(gravar);
            EXPECT_EQ(Resposta(), "0||");
            EXPECT_FALSE(J().DBCheckBox2->isChecked());

            Excluir("");
            EXPECT_EQ(Resposta(), "-");
        }

    const struct {
        const char* Caso;
        TSituacao Situacao;
    } autorizados[] = {{"authorized by the send", TSituacao::Autorizado},
                       {"recorded as the authority's fact", TSituacao::FatoDaSefaz},
                       {"kept from an earlier version", TSituacao::Anterior}};
    for (const auto& a : autorizados)
        for (const bool gravar : {true, false}) {
            SCOPED_TRACE(std::string(a.Caso) + (gravar ? ", GRAVAR" : ", box left"));
            Registro(a.Situacao);
            const std::string registro = Conteudo("notassai");
            ASSERT_TRUE(J().DBCheckBox2->isChecked());
            ClicarComMouse(J().DBCheckBox2);
            Digitar(J().DBEdit9, "");
            prompter_.EsperarErroIniciado(std::string(gravar ? "GRAVAR CTE: " : "Email Cliente: ") +
                                          "O CT-e 700 foi autorizado pela SEFAZ (protocolo " + Protocolo +
                                          "), e \"Enviada\", \"Protocolo\" fazem parte do documento autorizado: nada "
                                          "foi gravado.");
            Guardar(gravar);
            EXPECT_EQ(Conteudo("notassai"), registro);
            EXPECT_TRUE(J().DBCheckBox2->isChecked());
            EXPECT_EQ(J().DBEdit9->text().toStdString(), Protocolo);

            Excluir("ESTE CTE JA FOI ENVIADO A RECEITA FEDERAL E NAO PODE SER EXCLUIDO DO BANCO DE DADOS.");
            EXPECT_EQ(Conteudo("notassai"), registro);
        }
}

class PegarChaveSemChave : public ServicosFiscais {
protected:
    PegarChaveSemChave() { EmpresaSimplesComTransportadora(); }
};

// CT-e 8 saved and unsent, "Enviada" clicked and a protocol typed, "GRAVAR": the editor's "Pegar chave de acesso no
// xml" with the CT-e's own authorized file records the file's key and protocol over what was typed.
TEST_F(PegarChaveSemChave, ArquivoDoProprioCTeRegistrado) {
    const std::string arquivo = estacao_.Base() + "/pegar/8-cte.xml";
    std::filesystem::create_directories(estacao_.Base() + "/pegar");
    const std::string chave = GravarCTe(arquivo, 8, "131300000000008", [](cte::TCTe& C) {
        C.ide.serie = 1;
        C.ide.dhEmi = EncodeDateTime(2030, 9, 30, 9, 0, 0);
    });
    NovoRegistro("8", {{"Serie", "1"}, {"Cfop", "5353"}, {"NaturezaOp", "Frete"}, {"Campo2", "12345678"}},
                 {{{"LocalEstoque", "55"}}});
    J().PageControl->setCurrentIndex(1);
    ClicarComMouse(J().DBCheckBox2);
    Digitar(J().DBEdit9, Digitado);
    ClicarComMouse(J().BitBtn12);
    const auto resposta = [&] {
        return Consultar(
                   "SELECT CONCAT_WS('|', IFNULL(`Enviada`, 0), IFNULL(`Protocolo`, ''), IFNULL(`Chave_acesso`, "
                   "'')) FROM notassai WHERE NotaFiscal = '8'")
            .at(0)
            .at(0)
            .toString()
            .toStdString();
    };
    ASSERT_EQ(resposta(), std::string("1|") + Digitado + "|");
    prompter_.EsperarArquivo("Selecione a CTE", arquivo);
    ClicarComMouse(J().BitBtn48);
    EXPECT_EQ(resposta(), "1|131300000000008|" + chave);
}

// CT-e saved through the editor and never sent, "Enviada" clicked, alone or with a protocol typed, and "GRAVAR":
// "GERAR CTE" sends nothing and says that the record holds "Enviada" with no key of an authorization the program
// recorded, and what to do; "Enviada" clicked again, "Protocolo" emptied and "GRAVAR", it is sent as any unsent CT-e.
// The same record with its authorization kept on this station's disk (the record as a copy of the database from before
// that authorization left it, the processed file put back after the typing) is finished from it, nothing sent.
TEST_F(EmissaoEnvio, EnviadaSemChaveNaoEhAutorizada) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    GravarConfig(chave::xseg, "N");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Abrir();
    int numeroNFe = 401;
    const auto resposta = [&] {
        return Contar(
            "SELECT CONCAT_WS('|', IFNULL(`Enviada`, 0), IFNULL(`Protocolo`, ''), IFNULL(`Chave_acesso`, '')) FROM "
            "notassai WHERE "
            "NotaFiscal = '" +
            numero_ + "'");
    };
    for (const bool guardada : {false, true})
        for (const bool comProtocolo : {false, true}) {
            SCOPED_TRACE(std::string(guardada ? "authorization kept" : "none kept") +
                         (comProtocolo ? ", with a protocol" : ""));
            RegistroPeloEditor(numeroNFe++);
            Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
            RelogioNoPresente();
            const std::string chave = ChaveDoRegistro();
            std::string afastado, nProt;
            if (guardada) {
                prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
                Emitir();
                ASSERT_EQ(Pedidos(autoridade, "enviCTe", chave), 1);
                nProt = TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "nProt");
                ASSERT_EQ(nProt.size(), 15u);
                afastado = ArquivoProcessado() + ".afastado";
                std::filesystem::rename(ArquivoProcessado(), afastado);
                Executar(
                    "UPDATE notassai SET Enviada = 0, Chave_acesso = '', Protocolo = '', Recibo = '', tpamb = "
                    "NULL WHERE NotaFiscal = '" +
                    numero_ + "'");
                Nota().Refresh();
            }
            ClicarComMouse(J().DBCheckBox2);
            if (comProtocolo) Digitar(J().DBEdit9, Digitado);
            ClicarComMouse(J().BitBtn12);
            const std::string marcada = std::string("1|") + (comProtocolo ? Digitado : "") + "|";
            ASSERT_EQ(resposta(), marcada);

            if (guardada) {
                std::filesystem::rename(afastado, ArquivoProcessado());
                prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
                Emitir();
                EXPECT_EQ(Pedidos(autoridade, "enviCTe", chave), 1);
                EXPECT_EQ(Pedidos(autoridade, "consSitCTe", chave), 0);
                EXPECT_EQ(resposta(), "1|" + nProt + "|" + chave);
                EXPECT_TRUE(J().DBCheckBox2->isChecked());
                continue;
            }
            prompter_.EsperarErro("GERAR CTE: O CT-e " + numero_ +
                                  " está com a caixa \"Enviada\" marcada, mas não guarda a chave de acesso de uma "
                                  "autorização registrada pelo programa: nada foi enviado. Se ele deve ser enviado, "
                                  "desmarque \"Enviada\", clique em Gravar e depois em GERAR CTE; se a SEFAZ já o "
                                  "autorizou, use \"Pegar chave de acesso no xml\" com o arquivo do próprio CT-e.");
            Emitir();
            EXPECT_EQ(Pedidos(autoridade, "enviCTe", chave), 0);
            EXPECT_EQ(Pedidos(autoridade, "consSitCTe", chave), 0);
            EXPECT_EQ(resposta(), marcada);

            ClicarComMouse(J().DBCheckBox2);
            if (comProtocolo) Digitar(J().DBEdit9, "");
            ClicarComMouse(J().BitBtn12);
            ASSERT_EQ(resposta(), "0||");
            prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
            Emitir();
            EXPECT_EQ(Pedidos(autoridade, "enviCTe", chave), 1);
            const std::string enviado = TextoDaTagXml(LerArquivoBytes(ArquivoProcessado()), "nProt");
            ASSERT_EQ(enviado.size(), 15u);
            EXPECT_EQ(resposta(), "1|" + enviado + "|" + chave);
        }
}

}  // namespace
