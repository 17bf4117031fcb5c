// "Gerar MDFe" when the company database's link fails after the authority authorized the manifest: the clerk is
// told the protocol, and the next click finishes the record from what was kept, never sending the manifest again
// nor under another key.

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "EmissaoMdfeFixture.h"
#include "FakeAuthority.h"
#include "RetransmissorBanco.h"
#include "Schemas.h"
#include "SmtpPeerFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/Arquivos.h"

namespace mdfenew_autorizacao_test {

namespace {

namespace fs = std::filesystem;

// The MDFe element of a request, whole.
std::string ManifestoDoPedido(const std::string& Corpo) {
    std::smatch achado;
    return std::regex_search(Corpo, achado, std::regex("<MDFe\\b[\\s\\S]*?</MDFe>")) ? achado[0].str() : "";
}

class AutorizacaoSemEnlace : public EmissaoMdfe {
protected:
    void Clicar() {
        ClicarComMouse(M().btnGerarMdfe);
        EsperarExecutor();
    }
    std::vector<TFakeAuthority::Requisicao> Envios(const TFakeAuthority& Autoridade) {
        return PedidosDaAcao(Autoridade, "mdfeRecepcaoLote");
    }
};

// The authority authorizes manifest 1, then the COMMIT of its record is lost (run with its reply lost, or never
// delivered) while the server refuses new sessions a few seconds. The clerk reads the protocol and that "Gerar
// MDFe" finishes the record; 6 s later the clerk clicks it again. The authority has received the manifest once,
// under the key stored before the send, and the row holds that key and the protocol and is marked sent: recorded
// by the lost COMMIT after all (the click says so), or by the click, from the processed file kept or, with only
// the manifest as sent kept, from the authority asked for the key's situation (answering as it does for a key it
// holds). A processed file left damaged counts as none: the authority's situation records the row, and the clerk reads
// that the manifest's file is not on this station.
TEST_F(AutorizacaoSemEnlace, SegundoCliqueConcluiSemEnviarDeNovo) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    constexpr int Recusa = 3;
    struct Variante {
        const char* Descricao;
        bool SoOEnviado;  // the processed file replaced by the manifest as sent
        bool Danificado;  // the processed file cut short
    };
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    for (const TCommitPerdido& falha : CommitsPerdidos(Recusa))
        for (const Variante& v :
             {Variante{"processed file kept", false, false}, Variante{"only the manifest sent", true, false},
              Variante{"processed file damaged", false, true}}) {
            if (falha.Gravou && (v.SoOEnviado || v.Danificado)) continue;  // the row recorded: the click only says so
            SCOPED_TRACE(std::string(falha.Descricao) + ", " + v.Descricao);
            Atualizar("UPDATE `mdfe` SET `chave_acesso` = NULL, `protocolo` = NULL, `enviado` = 0");
            fs::remove_all(PastaMdfe());
            Escolher();
            TFakeAuthority autoridade;
            TPeerSmtp smtp({"--auth", "accept"});
            Configurar(autoridade, smtp);
            M().ROZuMDFe1().OnAguardar = [](int) {};

            prompter_.EsperarErroIniciado("O MDF-e 1 foi autorizado pela SEFAZ (protocolo ");
            ClicarComMouse(M().btnGerarMdfe);
            {
                TRetransmissor retransmissor(falha.Falha);
                Religar(conexao, retransmissor.Atraves(direta));
                EsperarExecutor();
                const auto envios = Envios(autoridade);
                ASSERT_EQ(envios.size(), 1u);
                std::smatch id;
                ASSERT_TRUE(std::regex_search(envios[0].Corpo, id, std::regex("Id=\"MDFe([0-9]{44})\"")));
                const std::string chave = id[1].str();
                const std::string processado = PastaMdfe() + chave + "-mdfe.xml";
                const auto registro =
                    RespostaGuardada(processado, {chave, M().ROZuMDFe1().Configuracoes().WebServices().Ambiente});
                ASSERT_TRUE(registro);
                ASSERT_FALSE(prompter_.Registro.empty());
                EXPECT_EQ(prompter_.Registro.back(),
                          "erro: " + TextoRespostaNaoGravada("O MDF-e 1 foi autorizado pela SEFAZ", registro->nProt,
                                                             "Gerar MDFe"));
                const std::vector<std::string> aposFalha =
                    falha.Gravou ? std::vector<std::string>{chave, registro->nProt, "1", "0", "0"}
                                 : std::vector<std::string>{chave, "", "0", "0", "0"};
                EXPECT_EQ(Manifesto1(), aposFalha);
                if (!falha.Gravou) {
                    EXPECT_FALSE(M().ckenviado->isChecked());
                }
                if (v.SoOEnviado) GravarArquivoTexto(processado, ManifestoDoPedido(envios[0].Corpo));
                if (v.Danificado) {
                    const std::string texto = LerArquivoBytes(processado);
                    GravarArquivoTexto(processado, texto.substr(0, texto.rfind("</nProt>")));
                }

                QTest::qWait(6000);
                if (falha.Gravou)
                    prompter_.EsperarMensagemIniciada("O MDF-e 1 já foi autorizado pela SEFAZ (protocolo " +
                                                      registro->nProt + "): nada foi enviado.");
                else if (v.Danificado)
                    prompter_.EsperarMensagem("O MDF-e 1 foi autorizado pela SEFAZ (protocolo " + registro->nProt +
                                              ") e está gravado, mas o seu arquivo não está nesta estação: nada foi "
                                              "impresso nem enviado por email.");
                else
                    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
                Clicar();
                EXPECT_EQ(Envios(autoridade).size(), 1u);
                EXPECT_EQ(Manifesto1(), (std::vector<std::string>{chave, registro->nProt, "1", "0", "0"}));
                EXPECT_TRUE(M().ckenviado->isChecked());
                const auto guardado =
                    RespostaGuardada(processado, {chave, M().ROZuMDFe1().Configuracoes().WebServices().Ambiente});
                EXPECT_EQ(guardado ? guardado->nProt : "", v.Danificado ? "" : registro->nProt);
                EXPECT_EQ(PedidosDaAcao(autoridade, "mdfeConsultaMDF").size(), v.SoOEnviado || v.Danificado ? 1u : 0u);
                Religar(conexao, direta);
            }
        }
}

// A row holding a key its manifest was never sent under (the send failed before reaching the authority): the next
// "Gerar MDFe" asks the authority for the key's situation and, not held, sends the manifest under that same key.
TEST_F(AutorizacaoSemEnlace, ChaveGuardadaSemEnvioEnviaComAMesmaChave) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp);
    M().ROZuMDFe1().OnAguardar = [](int) {};
    autoridade.DefinirRegras(nlohmann::json::array({RegraDaAcao("mdfeRecepcaoLote", {{"cStat", 999}})}));
    prompter_.EsperarErroIniciado("");
    Clicar();
    const std::string chave = Manifesto1()[0];
    ASSERT_EQ(chave.size(), 44u);

    autoridade.DefinirRegras(nlohmann::json::array());
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Clicar();
    EXPECT_EQ(PedidosDaAcao(autoridade, "mdfeConsultaMDF").size(), 1u);
    const auto envios = Envios(autoridade);
    ASSERT_EQ(envios.size(), 2u);
    EXPECT_NE(envios[1].Corpo.find("Id=\"MDFe" + chave + "\""), std::string::npos);
    const std::vector<std::string> linha = Manifesto1();
    EXPECT_EQ(linha[0], chave);
    EXPECT_EQ(linha[2], "1");
}

}  // namespace

}  // namespace mdfenew_autorizacao_test
