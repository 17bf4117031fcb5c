// "CANCELAR CTE" sends the cancellation in the environment the CT-e was authorized in, whatever the settings tab
// shows: the file picked tells it, else the record, else the document of the key this station keeps, else the
// authority's answer to the key's query in each environment; with none of them nothing is sent. Against the fake
// authority, whose addresses tell the environments apart.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QDate>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "EventosCTeFixture.h"
#include "Schemas.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "fiscal/cte/ROZuCTe.h"

// Its own namespace: the test programs are built in unity batches.
namespace cancelamento_no_ambiente {

namespace fs = std::filesystem;

constexpr const char* TituloPerguntas = "WebServices Eventos: Cancelamento";
constexpr const char* RotuloLote = "Identificador de controle do Lote de envio do Evento";
constexpr const char* Recusa = "Rejeição: Prazo de cancelamento superior ao previsto na Legislação";

// Where the fixture's CT-e (of SP) go in each environment, as the addresses name it.
std::string Secao(TpcnTipoAmbiente Ambiente) { return Ambiente == taProducao ? "/CTe_SP_P/" : "/CTe_SP_H/"; }
std::string Codigo(TpcnTipoAmbiente Ambiente) { return Ambiente == taProducao ? "1" : "2"; }
TpcnTipoAmbiente Outro(TpcnTipoAmbiente Ambiente) { return Ambiente == taProducao ? taHomologacao : taProducao; }

// What tells where the CT-e was authorized: the file picked; the record; the document of the key kept in the CT-e
// folder, authorized or only signed; the authority's answer to the query of the key.
enum class TFonte { Arquivo, Registro, Guardado, GuardadoAssinado, Consulta };
const char* NomeFonte(TFonte Fonte) {
    switch (Fonte) {
        case TFonte::Arquivo:
            return "the file picked";
        case TFonte::Registro:
            return "the record";
        case TFonte::Guardado:
            return "the kept processed file";
        case TFonte::GuardadoAssinado:
            return "the kept signed file";
        case TFonte::Consulta:
            return "the query";
    }
    return "";
}

class CancelamentoNoAmbiente : public EventosCTeTeste {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }

    // The CT-e nCT of SP issued in Ambiente, as "<key>-cte.xml" in the CT-e folder when Guardado (processed, or only
    // signed when not Autorizado), and its record holding its key and protocol, sent, with that environment when
    // ComAmbiente. Returns the key.
    std::string Emitido(int nCT, TpcnTipoAmbiente Ambiente, bool Guardado, bool Autorizado, bool ComAmbiente) {
        std::string chave;
        const std::string escrito = GravarCTe(
            "novo.xml", nCT, [Ambiente](cte::TCTe& C) { C.ide.tpAmb = Ambiente; }, Autorizado, &chave);
        if (Guardado)
            fs::rename(escrito, PastaCTe() + chave + "-cte.xml");
        else
            fs::remove(escrito);
        TColunas colunas = {{"Chave_acesso", QString::fromStdString(chave)},
                            {"Protocolo", QString::fromStdString(ProtocoloDe(nCT))},
                            {"Enviada", 1}};
        if (ComAmbiente) colunas.emplace_back("tpamb", Ambiente == taProducao ? 1 : 2);
        NovoRegistro(std::to_string(nCT), colunas, {{{"XPED", "112.223.330/001-81"}}});
        return chave;
    }

    // The query of the key answering, in Ambiente, its authorization under Protocolo.
    static nlohmann::json AutorizadoEm(TpcnTipoAmbiente Ambiente, const std::string& Protocolo) {
        return {{"match", {{"action", "cteConsultaCT"}, {"path", Secao(Ambiente)}}},
                {"fields", {{"protocolo", {{"nProt", Protocolo}}}}}};
    }
    static nlohmann::json EventoRecusado() {
        return {{"match", {{"action", "cteRecepcaoEvento"}}}, {"fields", {{"cStat", 501}, {"xMotivo", Recusa}}}};
    }

    // The dialogs from the send on: the authority's registration, or its refusal told with where it went.
    void EsperarResposta(const std::string& Numero, TpcnTipoAmbiente Ambiente, bool Recusado) {
        if (Recusado) {
            prompter_.EsperarMensagem("");
            std::string destino = DestinoSP(Ambiente);
            destino[0] = 'A';
            prompter_.EsperarMensagem(destino + ", recusou o cancelamento do CT-e " + Numero + ": 501 - " + Recusa +
                                      ". O CT-e continua autorizado, e nada foi gravado.");
        } else {
            prompter_.EsperarMensagemIniciada("135");
            prompter_.EsperarMensagem("CTE " + Numero + " CANCELADA COM SUCESSO.");
        }
    }

    // The paths of the requests from the Desde-th on whose body holds <Raiz.
    std::vector<std::string> Caminhos(size_t Desde, const std::string& Raiz) {
        std::vector<std::string> caminhos;
        const auto requisicoes = autoridade_.Requisicoes();
        for (size_t i = Desde; i < requisicoes.size(); ++i)
            if (requisicoes[i].Corpo.find("<" + Raiz) != std::string::npos) caminhos.push_back(requisicoes[i].Caminho);
        return caminhos;
    }
};

// CT-e authorized in production and in homologation, the settings tab saved on the other environment. The event goes
// to the addresses of the CT-e's environment with its tpAmb, told in the question without a file, whatever tells
// the environment: the file picked, the record, the processed or only signed document of the key kept here, or the
// authority's query of the key (production asked first). Registered, the CT-e is recorded cancelled; refused, the
// clerk reads the environment, the code and the reason, the record stays and no event PDF is left.
TEST_F(CancelamentoNoAmbiente, VaiAoAmbienteDaAutorizacao) {
    int nCT = 10;
    for (const TpcnTipoAmbiente ambiente : {taProducao, taHomologacao})
        for (const TFonte fonte :
             {TFonte::Arquivo, TFonte::Registro, TFonte::Guardado, TFonte::GuardadoAssinado, TFonte::Consulta})
            for (const bool recusado : {false, true}) {
                const std::string numero = std::to_string(nCT);
                SCOPED_TRACE(std::string(ambiente == taProducao ? "production, " : "homologation, ") +
                             NomeFonte(fonte) + (recusado ? ", refused" : ", registered"));
                AbaEm(J(), Outro(ambiente));
                const bool guardado = fonte != TFonte::Consulta && fonte != TFonte::Registro;
                const std::string chave =
                    Emitido(nCT, ambiente, guardado, fonte != TFonte::GuardadoAssinado, fonte == TFonte::Registro);
                const std::string protocolo = ProtocoloDe(nCT);
                nlohmann::json regras = nlohmann::json::array();
                if (fonte == TFonte::Consulta) regras.push_back(AutorizadoEm(ambiente, protocolo));
                if (recusado) regras.push_back(EventoRecusado());
                autoridade_.DefinirRegras(regras);
                const size_t antes = autoridade_.Requisicoes().size();
                const std::string registroAntes = Conteudo("notassai");

                prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
                if (fonte == TFonte::Arquivo) {
                    prompter_.EsperarArquivo("Selecione a CTe", PastaCTe() + chave + "-cte.xml");
                } else {
                    prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
                    prompter_.EsperarConfirmacao(CancelamentoSemArquivo(numero, chave, protocolo, ambiente), true);
                }
                prompter_.EsperarPergunta(TituloPerguntas, RotuloLote, "1", "1");
                prompter_.EsperarPergunta(TituloPerguntas, "Justificativa", "", Justificativa);
                EsperarResposta(numero, ambiente, recusado);
                Clicar(J().btnCancNF);

                const std::vector<std::string> consultas = Caminhos(antes, "consSitCTe");
                std::vector<std::string> esperadas;
                if (fonte == TFonte::Consulta) {
                    esperadas.push_back(Secao(taProducao) + "CTeConsultaProtocolo");
                    if (ambiente == taHomologacao) esperadas.push_back(Secao(taHomologacao) + "CTeConsultaProtocolo");
                }
                EXPECT_EQ(consultas, esperadas);
                EXPECT_EQ(Caminhos(antes, "eventoCTe"), std::vector<std::string>{Secao(ambiente) + "RecepcaoEvento"});
                const auto eventos = Eventos();
                ASSERT_FALSE(eventos.empty());
                EXPECT_EQ(Campo(eventos.back().Corpo, "tpAmb"), Codigo(ambiente));
                EXPECT_EQ(Campo(eventos.back().Corpo, "chCTe"), chave);
                EXPECT_EQ(Campo(eventos.back().Corpo, "nProt"), protocolo);
                EXPECT_FALSE(fs::exists(PastaCTe() + "110111" + chave + "01-procEventoCTe.pdf"));
                if (recusado) {
                    EXPECT_EQ(Conteudo("notassai"), registroAntes);
                    EXPECT_FALSE(fs::exists(PastaCTe() + numero + "CANCELADA .PDF"));
                } else {
                    EXPECT_EQ(ColunaNota(numero, "Cancelada").toInt(), 1);
                    EXPECT_TRUE(fs::exists(PastaCTe() + numero + "CANCELADA .PDF"));
                }
                ++nCT;
            }
}

// Nothing tells where the CT-e was authorized: the record keeps no environment, this station no document of the
// key, and neither environment's answer gives the record's authorization (the key unknown in both, or authorized in
// production under another protocol). Nothing is sent, and the clerk is told what each environment answered.
TEST_F(CancelamentoNoAmbiente, SemAmbienteNadaEnviado) {
    const std::string naoConsta = "respondeu 217 - Rejeição: CT-e não consta na base de dados da SEFAZ";
    const struct {
        const char* Caso;
        nlohmann::json Regras;
        std::string Producao;
    } casos[] = {
        {"unknown in both", nlohmann::json::array(), naoConsta},
        {"another protocol in production", nlohmann::json::array({AutorizadoEm(taProducao, "135999999999999")}),
         "respondeu 100 - Autorizado o uso do CT-e"},
    };
    int nCT = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string numero = std::to_string(nCT);
        const std::string chave = Emitido(nCT, taProducao, false, true, false);
        autoridade_.DefinirRegras(c.Regras);
        const size_t antes = autoridade_.Requisicoes().size();
        const std::string registroAntes = Conteudo("notassai");
        prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
        prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
        prompter_.EsperarErro("CANCELAR CTE: Não se sabe em que ambiente o CT-e " + numero +
                              " foi autorizado, e nada foi enviado: o registro não guarda o ambiente da autorização, "
                              "esta estação não guarda o arquivo " +
                              chave + "-cte.xml na pasta " + PastaCTe().substr(0, PastaCTe().size() - 1) +
                              ", e a consulta da chave não deu a autorização de protocolo " + ProtocoloDe(nCT) +
                              " (a SEFAZ de SP, em produção, " + c.Producao + "; a SEFAZ de SP, em homologação, " +
                              naoConsta + "). Clique em CANCELAR CTE de novo e escolha o arquivo " + chave +
                              "-cte.xml, que diz o ambiente (traga-o da estação que emitiu o CT-e, se não estiver "
                              "nesta).");
        Clicar(J().btnCancNF);
        EXPECT_EQ(Caminhos(antes, "consSitCTe"),
                  (std::vector<std::string>{"/CTe_SP_P/CTeConsultaProtocolo", "/CTe_SP_H/CTeConsultaProtocolo"}));
        EXPECT_TRUE(Caminhos(antes, "eventoCTe").empty());
        EXPECT_EQ(Conteudo("notassai"), registroAntes);
        ++nCT;
    }
}

// The record keeps no environment and this station no document of the key; production's query service fails, and
// homologation answers with the record's authorization: the cancellation goes to homologation, as the question says.
TEST_F(CancelamentoNoAmbiente, ConsultaQueFalhaNumAmbienteNaoDecide) {
    AbaEm(J(), taProducao);
    const std::string chave = Emitido(35, taHomologacao, false, true, false);
    autoridade_.DefinirRegras(nlohmann::json::array(
        {{{"match", {{"action", "cteConsultaCT"}, {"path", Secao(taProducao)}}}, {"status", 500}, {"body", "falha"}},
         AutorizadoEm(taHomologacao, ProtocoloDe(35))}));
    prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE 35 ?", true);
    prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
    prompter_.EsperarConfirmacao(CancelamentoSemArquivo("35", chave, ProtocoloDe(35), taHomologacao), true);
    prompter_.EsperarPergunta(TituloPerguntas, RotuloLote, "1", "1");
    prompter_.EsperarPergunta(TituloPerguntas, "Justificativa", "", Justificativa);
    EsperarResposta("35", taHomologacao, false);
    Clicar(J().btnCancNF);
    const std::vector<std::string> consultas = Caminhos(0, "consSitCTe");
    ASSERT_FALSE(consultas.empty());
    EXPECT_EQ(consultas.front(), "/CTe_SP_P/CTeConsultaProtocolo");
    EXPECT_EQ(consultas.back(), "/CTe_SP_H/CTeConsultaProtocolo");
    EXPECT_EQ(Caminhos(0, "eventoCTe"), std::vector<std::string>{"/CTe_SP_H/RecepcaoEvento"});
    EXPECT_EQ(ColunaNota("35", "Cancelada").toInt(), 1);
}

// Station A records the authorization of a CT-e from its file ("Recarregar as chaves", its settings tab on the file's
// environment), then its tab is switched to the other one. Station B, its tab on that other environment and without the
// file, cancels it: the event goes to the environment the record keeps, named in the question, and the authority
// registers it or refuses it, told with that environment.
TEST_F(CancelamentoNoAmbiente, OutraEstacaoSemArquivoCancelaNoAmbienteGravado) {
    int nCT = 40;
    for (const TpcnTipoAmbiente ambiente : {taProducao, taHomologacao})
        for (const bool recusado : {false, true}) {
            const std::string numero = std::to_string(nCT);
            SCOPED_TRACE(std::string(ambiente == taProducao ? "production" : "homologation") +
                         (recusado ? ", refused" : ", registered"));
            AbaEm(J(), ambiente);
            std::string chave;
            const std::string arquivo = GravarCTe(
                "0" + numero + "-cte.xml", nCT, [ambiente](cte::TCTe& C) { C.ide.tpAmb = ambiente; }, true, &chave);
            NovoRegistro(numero, {{"DataEmissao", QDate(2023, 3, 9)}, {"Serie", "1"}},
                         {{{"XPED", "112.223.330/001-81"}}});
            MostrarAba();
            Clicar(J().BitBtn54);
            ASSERT_EQ(ColunaNota(numero, "Chave_acesso").toString().toStdString(), chave);
            EXPECT_EQ(ColunaNota(numero, "tpamb").toInt(), ambiente == taProducao ? 1 : 2);
            AbaEm(J(), Outro(ambiente));
            fs::remove(arquivo);
            autoridade_.DefinirRegras(recusado ? nlohmann::json::array({EventoRecusado()}) : nlohmann::json::array());
            const size_t antes = autoridade_.Requisicoes().size();

            std::unique_ptr<TEstacaoCTe> b = OutraEstacao(numero);
            ConfigurarJanela(*b->Janela);
            AbaEm(*b->Janela, Outro(ambiente));
            prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
            prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
            prompter_.EsperarConfirmacao(CancelamentoSemArquivo(numero, chave, ProtocoloDe(nCT), ambiente), true);
            prompter_.EsperarPergunta(TituloPerguntas, RotuloLote, "1", "1");
            prompter_.EsperarPergunta(TituloPerguntas, "Justificativa", "", Justificativa);
            EsperarResposta(numero, ambiente, recusado);
            b->Janela->btnCancNF->click();
            b->Janela->ExecutorFiscal().AguardarTermino();

            EXPECT_TRUE(Caminhos(antes, "consSitCTe").empty());
            EXPECT_EQ(Caminhos(antes, "eventoCTe"), std::vector<std::string>{Secao(ambiente) + "RecepcaoEvento"});
            const auto eventos = Eventos();
            ASSERT_FALSE(eventos.empty());
            EXPECT_EQ(Campo(eventos.back().Corpo, "tpAmb"), Codigo(ambiente));
            EXPECT_EQ(ColunaNota(numero, "Cancelada").toInt(), recusado ? 0 : 1);
            ++nCT;
        }
}

}  // namespace cancelamento_no_ambiente
