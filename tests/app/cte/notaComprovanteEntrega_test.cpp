#include <filesystem>
#include <functional>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "EventosCTeFixture.h"
#include "Schemas.h"
#include "app/cte/registro/EventosCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* TituloComprovante = "Comprovante de Entrega:";
constexpr const char* TituloCancelar = "Selecione o CTe para Cancelar o Comprovante de Entrega";
// The NF-e key of the record's first invoice line.
constexpr const char* ChaveNFeLinha = "31300912345678000195570010000000000000000001";
constexpr const char* ProtocoloCE = "135230000000077";

class ComprovanteEntrega : public EventosCTeTeste {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }

    // The receipt's dialogs with the answers they are prefilled with, up to the picture (Imagem; nothing: the
    // dialog is cancelled).
    void PedirComprovante(const std::string& Arquivo, const std::optional<std::string>& Imagem) {
        prompter_.EsperarArquivo("Selecione o CTe para enviar o Comprovante de Entrega", Arquivo);
        const std::pair<const char*, std::string> respostas[] = {
            {"Data da Entrega (DD/MM/AAAA)", DataDeHoje()}, {"Hora da Entrega (HH:MM:SS)", "14:05:09"},
            {"Rg / Cpf / Doc", "11222333000181"},           {"Nome de quem recebeu", "Recebedor Ação"},
            {"Chave da NFe Entregue", ChaveNFeLinha},
        };
        for (const auto& [rotulo, inicial] : respostas)
            prompter_.EsperarPergunta(TituloComprovante, rotulo, inicial, inicial);
        prompter_.EsperarArquivo("Selecione a Imagem da Entrega", Imagem);
    }
    static std::string HashEsperado(const std::string& Chave, const std::string& Bytes) {
        return CodificarBase64(SHA1Texto(Chave + CodificarBase64(Bytes)));
    }
    std::string Imagem(const std::string& Nome, const std::string& Bytes) {
        const std::string arquivo = estacao_.Instalacao() + "/" + Nome;
        GravarArquivoAtomico(arquivo, Bytes);
        return arquivo;
    }
    std::string Coluna(const std::string& Numero, const char* Nome) {
        return ColunaNota(Numero, Nome).toString().toStdString();
    }
};

// The default answers come from the current invoice line and the clock; the event carries them, the record's
// protocol and the picture's hash, and the record is confirmed at once.
TEST_F(ComprovanteEntrega, RespostasPadraoEnviamEConfirmam) {
    const std::string chave = NovoCTeEmitido(8);
    const std::string bytes = std::string("\xFF\xD8\xFF\xE0 foto da entrega Ação \x00\x01", 28);
    PedirComprovante(PastaCTe() + chave + "-cte.xml", Imagem("entrega.jpg", bytes));
    Clicar(J().BitBtn41);

    const auto eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1u);
    const std::string& pedido = eventos[0].Corpo;
    EXPECT_EQ(Campo(pedido, "tpEvento"), "110180");
    EXPECT_EQ(Campo(pedido, "chCTe"), chave);
    EXPECT_EQ(Campo(pedido, "CNPJ"), CnpjEmpresa);
    EXPECT_EQ(Campo(pedido, "nProt"), ProtocoloDe(8));
    // The workstation's own offset follows.
    EXPECT_EQ(Campo(pedido, "dhEntrega").substr(0, 19), FormatDateTime("yyyy-mm-dd", Agora) + "T14:05:09");
    EXPECT_EQ(Campo(pedido, "nDoc"), "11222333000181");
    EXPECT_EQ(Campo(pedido, "xNome"), "Recebedor Ação");
    EXPECT_EQ(Campo(pedido, "chNFe"), ChaveNFeLinha);
    EXPECT_EQ(Campo(pedido, "hashEntrega"), HashEsperado(chave, bytes));

    EXPECT_EQ(Coluna("8", "PRedBC"), "CONFIRMADO");
    EXPECT_TRUE(J().MemoResp->toPlainText().endsWith("\n\n\nREGISTRADO E VINCULADO CONFIRMADO"));
    EXPECT_NE(J().memoRespWS->toPlainText().indexOf("cteRecepcaoEventoResult"), -1);
    EXPECT_EQ(Impressoes("visualizar"), 1);
    const std::string pdf = PastaCTe() + "110180" + chave + "01-procEventoCTe.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_NE(StringReplace(TextoPdf(pdf), " ", "").find(chave), std::string::npos);
    EXPECT_TRUE(fs::exists(PastaCTe() + "COMPROVANTEENTREGA/110180" + chave + "01-procEventoCTe.xml"));
}

// Without a picture chosen the installation's standard one is used; without that file the hash routine refuses
// and nothing is sent.
TEST_F(ComprovanteEntrega, SemImagemUsaAPadraoOuRecusa) {
    const std::string chave = NovoCTeEmitido(8);
    const std::string arquivo = PastaCTe() + chave + "-cte.xml";
    const std::string padrao = estacao_.Instalacao() + "/COMPROVANTENETREGA.jpg";
    PedirComprovante(arquivo, std::nullopt);
    prompter_.EsperarErro("Comprovante de Entrega: Arquivo:  " + padrao + "não encontrado");
    Clicar(J().BitBtn41);
    EXPECT_EQ(autoridade_.Requisicoes().size(), 0u);
    EXPECT_EQ(Coluna("8", "PRedBC"), "");

    Imagem("COMPROVANTENETREGA.jpg", "padrao");
    PedirComprovante(arquivo, std::nullopt);
    Clicar(J().BitBtn41);
    const auto eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(Campo(eventos[0].Corpo, "hashEntrega"), HashEsperado(chave, "padrao"));
    EXPECT_EQ(Coluna("8", "PRedBC"), "CONFIRMADO");
}

// Every registration confirms the record; one the authority did not link to the CT-e (136) is told as well.
TEST_F(ComprovanteEntrega, RegistrosConfirmamEOSemVinculoEAvisado) {
    for (const int cStat : {134, 135, 136}) {
        SCOPED_TRACE(cStat);
        Executar("DELETE FROM `notassai`");
        Executar("DELETE FROM `itensnota`");
        fs::remove_all(PastaCTe() + "COMPROVANTEENTREGA");  // a kept receipt is followed without a send
        const std::string chave = NovoCTeEmitido(8);
        autoridade_.DefinirRegras(
            nlohmann::json::array({{{"match", {{"action", "cteRecepcaoEvento"}}}, {"fields", {{"cStat", cStat}}}}}));
        PedirComprovante(PastaCTe() + chave + "-cte.xml", Imagem("entrega.jpg", "foto"));
        if (cStat == 136) prompter_.EsperarMensagem(MensagemEventoNaoVinculado);
        Clicar(J().BitBtn41);
        EXPECT_EQ(Coluna("8", "PRedBC"), "CONFIRMADO");
    }
}

// A refused receipt shows the reply and the failure in the memo; the record stays as it was.
TEST_F(ComprovanteEntrega, RecusadoNaoConfirma) {
    const std::string chave = NovoCTeEmitido(8);
    autoridade_.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"action", "cteRecepcaoEvento"}}},
          {"fields", {{"cStat", 609}, {"xMotivo", "Rejeição: Comprovante de entrega já registrado"}}}}}));
    PedirComprovante(PastaCTe() + chave + "-cte.xml", Imagem("entrega.jpg", "foto"));
    const std::string registroAntes = Conteudo("notassai");
    Clicar(J().BitBtn41);
    EXPECT_EQ(Eventos().size(), 1u);
    EXPECT_EQ(Conteudo("notassai"), registroAntes);
    EXPECT_TRUE(
        J().MemoResp->toPlainText().endsWith("\n\n\nException: Rejeição: Comprovante de entrega já registrado"));
    EXPECT_EQ(Impressoes("visualizar"), 0);
}

// The authority registers the receipt ("Comprovante de Entrega") or its cancellation ("Cancelar"), then the COMMIT of
// the record's mark runs with its reply lost or never arrives, new logins refused a few seconds: the clerk is told it
// was registered, with its protocol. The next click, once the server answers, marks the record from the event kept on
// disk without a send and without asking anything. When the kept answer is lost too, the next click sends again, and
// the authority's "Duplicidade de Evento" marks the record all the same (the cancellation's told in a sentence).
TEST_F(ComprovanteEntrega, RegistroSeguidoAposFalhaDoEnlace) {
    constexpr int Recusa = 3;  // seconds the server refuses new sessions after the loss
    autoridade_.DefinirRegras(
        nlohmann::json::array({{{"match", {{"action", "cteRecepcaoEvento"}}}, {"fields", {{"duplicidade", true}}}}}));
    const struct {
        const char* Registrado;  // before " do CT-e <number>"
        const char* Botao;
        std::function<QPushButton*()> Clicado;
        const char *TipoEvento, *MarcaAntes, *MarcaDepois;
        std::function<void(const std::string& Arquivo)> Pedir;
        const char* Duplicado;  // what the clerk reads after "... foi registrado na SEFAZ" for a duplicate
    } eventos[] = {
        {"O comprovante de entrega", "Comprovante de Entrega", [this] { return J().BitBtn41; }, "110180", "",
         "CONFIRMADO", [this](const std::string& Arquivo) { PedirComprovante(Arquivo, Imagem("entrega.jpg", "foto")); },
         nullptr},
        {"O cancelamento do comprovante de entrega", "Cancelar", [this] { return J().BitBtn43; }, "110181",
         "CONFIRMADO", "CANCELADA",
         [this](const std::string& Arquivo) {
             prompter_.EsperarArquivo(TituloCancelar, Arquivo);
             prompter_.EsperarPergunta(TituloComprovante, "Numero do Protocolo", "", ProtocoloCE);
         },
         " por um envio anterior: nada foi registrado de novo."},
    };
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    int nCT = 8;
    for (const auto& e : eventos)
        for (const TFalhaAposResposta& c : FalhasAposResposta(Recusa)) {
            SCOPED_TRACE(std::string(e.Botao) + ", " + c.Descricao);
            const std::string numero = std::to_string(nCT);
            const std::string chave = NovoCTeEmitido(nCT++, {{"PRedBC", e.MarcaAntes}});
            const std::string arquivo = PastaCTe() + chave + "-cte.xml";
            const size_t eventosAntes = Eventos().size();
            const std::string protocolo = "13500000000000" + std::to_string(nCT - 8);  // one registered per CT-e
            const std::string registrado =
                std::string(e.Registrado) + " do CT-e " + numero + " foi registrado na SEFAZ";
            {
                const TRetransmissor retransmissor(c.Falha);
                Religar(conexao, retransmissor.Atraves(direta));
                e.Pedir(arquivo);
                prompter_.EsperarErro(std::string(e.Botao) + ": " + registrado + " (protocolo " + protocolo +
                                      "), mas não foi possível gravá-lo no banco de dados: clique em " + e.Botao +
                                      " de novo para concluir.");
                Clicar(e.Clicado());
                EXPECT_TRUE(
                    fs::exists(PastaCTe() + "COMPROVANTEENTREGA/" + e.TipoEvento + chave + "01-procEventoCTe.xml"));

                QTest::qWait(Recusa * 1000 + 500);
                if (c.RespostaPerdida) {
                    fs::remove_all(PastaCTe() + "COMPROVANTEENTREGA");
                    e.Pedir(arquivo);
                    if (e.Duplicado) prompter_.EsperarMensagem(registrado + e.Duplicado);
                } else {
                    prompter_.EsperarMensagem(registrado + " (protocolo " + protocolo +
                                              ") e está gravado: nada foi enviado de novo.");
                }
                Clicar(e.Clicado());
            }
            const auto pedidos = Eventos();
            ASSERT_EQ(pedidos.size(), eventosAntes + (c.RespostaPerdida ? 2 : 1));
            for (size_t i = eventosAntes; i < pedidos.size(); ++i) {
                EXPECT_EQ(Campo(pedidos[i].Corpo, "tpEvento"), e.TipoEvento);
                EXPECT_EQ(Campo(pedidos[i].Corpo, "chCTe"), chave);
            }
            EXPECT_EQ(Coluna(numero, "PRedBC"), e.MarcaDepois);
            Religar(conexao, direta);
        }
}

// "Comprovante de Entrega" and "Cancelar" refuse the file of another CT-e before anything is asked or sent.
TEST_F(ComprovanteEntrega, XmlDeOutroCTeRecusado) {
    const std::string chave = NovoCTeEmitido(8);
    std::string outra;
    const std::string arquivo = OutroCTe(12, outra);
    const std::string recusa =
        "O XML escolhido não é o do CT-e atual. Nada foi enviado.\nChave do XML escolhido: " + outra +
        "\nChave do CT-e atual: " + chave;
    const std::string registroAntes = Conteudo("notassai");
    prompter_.EsperarArquivo("Selecione o CTe para enviar o Comprovante de Entrega", arquivo);
    prompter_.EsperarErro("Comprovante de Entrega: " + recusa);
    Clicar(J().BitBtn41);
    prompter_.EsperarArquivo(TituloCancelar, arquivo);
    prompter_.EsperarErro("Cancelar: " + recusa);
    Clicar(J().BitBtn43);
    EXPECT_EQ(autoridade_.Requisicoes().size(), 0u);
    EXPECT_EQ(Conteudo("notassai"), registroAntes);
}

// "Cancelar" sends the cancellation by the receipt's protocol, marks the record at once and shows the result.
TEST_F(ComprovanteEntrega, CancelarMarcaORegistro) {
    const std::string chave = NovoCTeEmitido(8);
    prompter_.EsperarArquivo(TituloCancelar, PastaCTe() + chave + "-cte.xml");
    prompter_.EsperarPergunta(TituloComprovante, "Numero do Protocolo", "", ProtocoloCE);
    prompter_.EsperarMensagem("135");
    prompter_.EsperarMensagem("135000000000001");
    Clicar(J().BitBtn43);

    const auto eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1u);
    const std::string& pedido = eventos[0].Corpo;
    EXPECT_EQ(Campo(pedido, "tpEvento"), "110181");
    EXPECT_EQ(Campo(pedido, "chCTe"), chave);
    EXPECT_EQ(Campo(pedido, "CNPJ"), CnpjEmpresa);
    EXPECT_EQ(Campo(pedido, "nProt"), ProtocoloDe(8));
    EXPECT_EQ(Campo(pedido, "nProtCE"), ProtocoloCE);
    EXPECT_EQ(Coluna("8", "PRedBC"), "CANCELADA");
    EXPECT_NE(J().WBResposta->toPlainText().indexOf("retEventoCTe"), -1);
}

// A cancellation the server already holds marked is not sent again, and a kept file that is not the authority's
// answer to this cancellation (another key's, another sequence's) is ignored: the cancellation is sent.
TEST_F(ComprovanteEntrega, CancelarSegueOServidorEIgnoraOutroArquivo) {
    NovoCTeEmitido(8, {{"PRedBC", "CANCELADA"}});
    prompter_.EsperarMensagem(
        "O comprovante de entrega do CT-e 8 já está cancelado e gravado: nada foi enviado à "
        "SEFAZ.");
    Clicar(J().BitBtn43);
    EXPECT_TRUE(Eventos().empty());

    std::string outra;
    const std::string arquivoOutra = OutroCTe(12, outra);
    prompter_.EsperarArquivo(TituloCancelar, arquivoOutra);
    prompter_.EsperarPergunta(TituloComprovante, "Numero do Protocolo", "", ProtocoloCE);
    prompter_.EsperarMensagem("135");
    prompter_.EsperarMensagem("135000000000001");
    Clicar(J().BitBtn17);
    const std::string pasta = PastaCTe() + "COMPROVANTEENTREGA/";
    const std::string daOutra = LerArquivoBytes(pasta + "110181" + outra + "01-procEventoCTe.xml");
    ASSERT_NE(daOutra.find("<nProt>135000000000001</nProt>"), std::string::npos) << daOutra;
    int nCT = 9;
    for (const TArquivoAlheio& g : ArquivosAlheios(daOutra, outra)) {
        SCOPED_TRACE(g.Caso);
        const std::string numero = std::to_string(nCT);
        const std::string chave = NovoCTeEmitido(nCT++, {{"PRedBC", "CONFIRMADO"}});
        GravarArquivoTexto(pasta + "110181" + chave + "01-procEventoCTe.xml", g.Texto(chave));
        const size_t antes = Eventos().size();
        prompter_.EsperarArquivo(TituloCancelar, PastaCTe() + chave + "-cte.xml");
        prompter_.EsperarPergunta(TituloComprovante, "Numero do Protocolo", "", ProtocoloCE);
        prompter_.EsperarMensagem("135");
        prompter_.EsperarMensagem("13500000000000" + std::to_string(nCT - 8));
        Clicar(J().BitBtn43);
        const auto eventos = Eventos();
        ASSERT_EQ(eventos.size(), antes + 1);
        EXPECT_EQ(Campo(eventos.back().Corpo, "chCTe"), chave);
        EXPECT_EQ(Coluna(numero, "PRedBC"), "CANCELADA");
    }
}

// "Cancelamento de Entrega" cancels the receipt of the CT-e chosen, whatever the current record: the issuer comes
// from the chosen document's key, and the record is left alone.
TEST_F(ComprovanteEntrega, CancelamentoDeEntregaDeOutroCTe) {
    // The current record holds a key of another issuer.
    const std::string outraEmpresa =
        "313009"
        "99888777000166"
        "57001000000008"
        "1000000087";
    NovoCTeEmitido(8, {{"Chave_acesso", QString::fromStdString(outraEmpresa)}});
    std::string chave;
    const std::string arquivo = OutroCTe(12, chave);
    const std::string registroAntes = Conteudo("notassai");
    prompter_.EsperarArquivo(TituloCancelar, arquivo);
    prompter_.EsperarPergunta(TituloComprovante, "Numero do Protocolo", "", ProtocoloCE);
    prompter_.EsperarMensagem("135");
    prompter_.EsperarMensagem("135000000000001");
    Clicar(J().BitBtn17);

    const auto eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(Campo(eventos[0].Corpo, "chCTe"), chave);
    EXPECT_EQ(Campo(eventos[0].Corpo, "CNPJ"), chave.substr(6, 14));
    EXPECT_EQ(chave.substr(6, 14), CnpjEmpresa);
    EXPECT_EQ(Campo(eventos[0].Corpo, "nProt"), ProtocoloDe(12));
    EXPECT_EQ(Conteudo("notassai"), registroAntes);
}

}  // namespace
