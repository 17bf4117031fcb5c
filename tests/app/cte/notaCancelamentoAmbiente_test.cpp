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
#include "fiscal/dfe/RespostaGuardada.h"
#include "platform/rtl/Arquivos.h"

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
    // ComAmbiente, and Mais. Returns the key.
    std::string Emitido(int nCT, TpcnTipoAmbiente Ambiente, bool Guardado, bool Autorizado, bool ComAmbiente,
                        const TColunas& Mais = {}) {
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
        colunas.insert(colunas.end(), Mais.begin(), Mais.end());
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

    // The record nCT as Emitido makes it, authorized in Ambiente, with the movement Movimento holding an open
    // receivable and a received instalment; AmbienteConhecido: the record keeps its environment and this station its
    // processed "<key>-cte.xml", else neither (a record from before the environment was kept, at a station without
    // the file). Returns the key.
    std::string ComReceber(int nCT, TpcnTipoAmbiente Ambiente, bool AmbienteConhecido, double Movimento) {
        Inserir("lancbanco", {{"Movimento", Movimento}, {"NotaFiscal", double(nCT)}, {"EspecieNota", "NF"}});
        for (const char* quitado : {"A RECEBER", "RECEBIDA"})
            Inserir("lancpag", {{"Numnota", Movimento}, {"QUITADO", quitado}});
        return Emitido(nCT, Ambiente, AmbienteConhecido, true, AmbienteConhecido, {{"movimento", Movimento}});
    }

    std::string PastaEventos() { return PastaCTe() + "CANCELAMENTO/"; }
    // The authority's registration Registro of the cancellation of the authorization Cancelada of the key, given in
    // Ambiente, kept in the cancellation folder under the name the program gives it. Returns the file.
    std::string GuardarCancelamento(const std::string& Chave, TpcnTipoAmbiente Ambiente, const std::string& Cancelada,
                                    const std::string& Registro) {
        const std::string amb = Codigo(Ambiente);
        const std::string comum = "<tpAmb>" + amb + "</tpAmb><chCTe>" + Chave +
                                  "</chCTe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>";
        const std::string arquivo = PastaEventos() + "110111" + Chave + "01-procEventoCTe.xml";
        GravarArquivoTexto(
            arquivo,
            "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><eventoCTe versao=\"4.00\">"
            "<infEvento Id=\"ID110111" +
                Chave + "01\"><cOrgao>35</cOrgao>" + comum +
                "<detEvento versaoEvento=\"4.00\"><evCancCTe><descEvento>Cancelamento</descEvento><nProt>" + Cancelada +
                "</nProt><xJust>Emitido no ambiente errado</xJust></evCancCTe></detEvento></infEvento></eventoCTe>"
                "<retEventoCTe versao=\"4.00\"><infEvento><cOrgao>35</cOrgao><cStat>135</cStat>"
                "<xMotivo>Evento registrado e vinculado a CT-e</xMotivo>" +
                comum + "<nProt>" + Registro + "</nProt></infEvento></retEventoCTe></procEventoCTe>");
        return arquivo;
    }
    // The registration kept for the cancellation of the authorization Cancelada of the key in Ambiente; empty when
    // none is kept.
    std::string RegistroGuardado(const std::string& Chave, TpcnTipoAmbiente Ambiente, const std::string& Cancelada) {
        const auto guardado = EventoGuardadoNaPasta(PastaEventos(), {Chave, Ambiente, "110111", 1, true, Cancelada},
                                                    "-procEventoCTe.xml");
        return guardado ? guardado->nProt : "";
    }
    // The record Numero cancelled with its finance (Movimento and its open receivable gone, the received instalment
    // kept) and one log line; its processed file renamed as cancelled when this station kept it.
    void ConferirCancelado(const std::string& Numero, const std::string& Chave, double Movimento,
                           bool ArquivoGuardado) {
        EXPECT_EQ(ColunaNota(Numero, "Cancelada").toInt(), 1);
        EXPECT_EQ(ColunaNota(Numero, "Recebedor").toString().toStdString(), "CANCELADA");
        EXPECT_TRUE(Consultar("SELECT 1 FROM `lancbanco` WHERE `Movimento` = ?", {Movimento}).empty());
        const auto parcelas = Consultar("SELECT `QUITADO` FROM `lancpag` WHERE `Numnota` = ?", {Movimento});
        ASSERT_EQ(parcelas.size(), 1u);
        EXPECT_EQ(parcelas[0][0].toString().toStdString(), "RECEBIDA");
        EXPECT_EQ(fs::exists(PastaCTe() + Numero + ".-cte CANCEALDA.XML"), ArquivoGuardado);
        EXPECT_FALSE(fs::exists(PastaCTe() + Chave + "-cte.xml"));
        ASSERT_FALSE(LinhasLog().empty());
        EXPECT_EQ(LinhasLog().back(), "CTE Cancelado " + Numero + " User u " + DataDeHoje() + " 14:05:09");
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

// A cancellation of the key kept in the cancellation folder: of the record's protocol in the record's environment, of
// another protocol in that environment, of another protocol in the other one, of the record's protocol in the other
// one (the homologation CT-e of the same number, series and month has the same key).
enum class TGuardado { DoRegistro, OutroProtocolo, OutroAmbiente, ProtocoloNoOutroAmbiente };
const char* NomeGuardado(TGuardado Guardado) {
    switch (Guardado) {
        case TGuardado::DoRegistro:
            return "the record's protocol in its environment";
        case TGuardado::OutroProtocolo:
            return "another protocol in its environment";
        case TGuardado::OutroAmbiente:
            return "another protocol in the other environment";
        case TGuardado::ProtocoloNoOutroAmbiente:
            return "the record's protocol in the other environment";
    }
    return "";
}

// A CT-e authorized in production or homologation, the settings tab on production, its environment known (kept by
// the record, its processed file at this station) or not (a record from before, no file here: the situation query,
// which compares the record's protocol, decides it). A cancellation kept on disk finishes the record without a send
// only when it cancelled the record's own authorization in the record's environment: the record cancelled, its
// finance removed, its file renamed, the clerk told the kept protocol. Any other kept cancellation is no answer for
// the record: the clerk is asked, and the event of the record's key and protocol goes to the record's environment;
// on the authority's 135 the record is cancelled and that registration is kept beside the other, which stays as it
// was.
TEST_F(CancelamentoNoAmbiente, CancelamentoGuardadoSoODoProprioRegistro) {
    const std::string outroProtocolo = "135239999999999";
    const std::string registroGuardado = "135990000000001";
    int nCT = 50;
    for (const bool conhecido : {true, false})
        for (const TpcnTipoAmbiente ambiente : {taProducao, taHomologacao})
            for (const TGuardado g : {TGuardado::DoRegistro, TGuardado::OutroProtocolo, TGuardado::OutroAmbiente,
                                      TGuardado::ProtocoloNoOutroAmbiente}) {
                const std::string numero = std::to_string(nCT);
                SCOPED_TRACE(std::string(conhecido ? "environment known, " : "environment unknown, ") +
                             (ambiente == taProducao ? "production, " : "homologation, ") + NomeGuardado(g));
                AbaEm(J(), taProducao);
                const double movimento = 100 + nCT;
                const std::string chave = ComReceber(nCT, ambiente, conhecido, movimento);
                const std::string protocolo = ProtocoloDe(nCT);
                const bool doRegistro = g == TGuardado::DoRegistro || g == TGuardado::ProtocoloNoOutroAmbiente;
                const TpcnTipoAmbiente ambienteGuardado =
                    g == TGuardado::DoRegistro || g == TGuardado::OutroProtocolo ? ambiente : Outro(ambiente);
                const std::string guardado = GuardarCancelamento(
                    chave, ambienteGuardado, doRegistro ? protocolo : outroProtocolo, registroGuardado);
                const std::string textoGuardado = LerArquivoBytes(guardado);
                autoridade_.DefinirRegras(conhecido ? nlohmann::json::array()
                                                    : nlohmann::json::array({AutorizadoEm(ambiente, protocolo)}));
                const size_t antes = autoridade_.Requisicoes().size();

                const bool concluido = g == TGuardado::DoRegistro;
                if (concluido) {
                    prompter_.EsperarMensagem("CTE " + numero +
                                              " CANCELADA COM SUCESSO. O cancelamento já estava registrado na SEFAZ "
                                              "(protocolo " +
                                              registroGuardado + "): nada foi enviado de novo.");
                } else {
                    prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
                    prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
                    prompter_.EsperarConfirmacao(CancelamentoSemArquivo(numero, chave, protocolo, ambiente), true);
                    prompter_.EsperarPergunta(TituloPerguntas, RotuloLote, "1", "1");
                    prompter_.EsperarPergunta(TituloPerguntas, "Justificativa", "", Justificativa);
                    EsperarResposta(numero, ambiente, false);
                }
                Clicar(J().btnCancNF);

                std::vector<std::string> consultas;
                if (!conhecido) {
                    consultas.push_back(Secao(taProducao) + "CTeConsultaProtocolo");
                    if (ambiente == taHomologacao) consultas.push_back(Secao(taHomologacao) + "CTeConsultaProtocolo");
                }
                EXPECT_EQ(Caminhos(antes, "consSitCTe"), consultas);
                EXPECT_EQ(Caminhos(antes, "eventoCTe"),
                          concluido ? std::vector<std::string>{}
                                    : std::vector<std::string>{Secao(ambiente) + "RecepcaoEvento"});
                if (!concluido) {
                    const auto eventos = Eventos();
                    ASSERT_FALSE(eventos.empty());
                    EXPECT_EQ(Campo(eventos.back().Corpo, "tpAmb"), Codigo(ambiente));
                    EXPECT_EQ(Campo(eventos.back().Corpo, "chCTe"), chave);
                    EXPECT_EQ(Campo(eventos.back().Corpo, "nProt"), protocolo);
                }
                ConferirCancelado(numero, chave, movimento, conhecido);
                EXPECT_EQ(fs::exists(PastaCTe() + numero + "CANCELADA .PDF"), !concluido);
                EXPECT_EQ(LerArquivoBytes(guardado), textoGuardado);
                const std::string agora = RegistroGuardado(chave, ambiente, protocolo);
                if (concluido)
                    EXPECT_EQ(agora, registroGuardado);
                else
                    EXPECT_TRUE(!agora.empty() && agora != registroGuardado) << agora;
                ++nCT;
            }
}

// A record from before the environment was kept, no processed file here, and a cancellation of its protocol kept in
// homologation (or in both environments); neither environment's query service answers. Nothing tells where the record
// was authorized, so no kept cancellation is taken for it: the clerk, asked, picks no file and is told that the
// environment is unknown and what each query answered; nothing is sent and the record, its finance and its files
// stay.
TEST_F(CancelamentoNoAmbiente, CancelamentoGuardadoSemAmbienteDecididoNaoConta) {
    AbaEm(J(), taProducao);
    int nCT = 70;
    for (const bool nosDois : {false, true}) {
        SCOPED_TRACE(nosDois ? "kept in both environments" : "kept in homologation");
        const std::string numero = std::to_string(nCT);
        const std::string chave = ComReceber(nCT, taProducao, false, 100 + nCT);
        GuardarCancelamento(chave, taHomologacao, ProtocoloDe(nCT), "135990000000001");
        if (nosDois) {
            // The production registration set aside under its protocol, as the program keeps a second one.
            const std::string nome = "110111" + chave + "01";
            GravarArquivoTexto(
                PastaEventos() + "A_PARTE/" + nome + "/" + nome + "-135990000000002-procEventoCTe.xml",
                StringReplace(StringReplace(LerArquivoBytes(PastaEventos() + nome + "-procEventoCTe.xml"), "<tpAmb>2<",
                                            "<tpAmb>1<"),
                              "135990000000001", "135990000000002"));
            ASSERT_EQ(RegistroGuardado(chave, taProducao, ProtocoloDe(nCT)), "135990000000002");
        }
        nlohmann::json regras = nlohmann::json::array();
        for (const TpcnTipoAmbiente ambiente : {taProducao, taHomologacao})
            regras.push_back({{"match", {{"action", "cteConsultaCT"}, {"path", Secao(ambiente)}}},
                              {"status", 500},
                              {"body", "falha"}});
        autoridade_.DefinirRegras(regras);
        const size_t antes = autoridade_.Requisicoes().size();
        const std::string registroAntes = Conteudo("notassai"),
                          financeiroAntes = Conteudo("lancbanco") + Conteudo("lancpag");
        prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
        prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
        prompter_.EsperarErroIniciado("CANCELAR CTE: Não se sabe em que ambiente o CT-e " + numero +
                                      " foi autorizado, e nada foi enviado: o registro não guarda o ambiente da "
                                      "autorização, esta estação não guarda o arquivo " +
                                      chave + "-cte.xml na pasta " + PastaCTe().substr(0, PastaCTe().size() - 1) +
                                      ", e a consulta da chave não deu a autorização de protocolo " + ProtocoloDe(nCT) +
                                      " (a SEFAZ de SP, em produção, não respondeu (");
        Clicar(J().btnCancNF);
        EXPECT_EQ(Caminhos(antes, "consSitCTe"),
                  (std::vector<std::string>{"/CTe_SP_P/CTeConsultaProtocolo", "/CTe_SP_H/CTeConsultaProtocolo"}));
        EXPECT_TRUE(Caminhos(antes, "eventoCTe").empty());
        EXPECT_EQ(Conteudo("notassai"), registroAntes);
        EXPECT_EQ(Conteudo("lancbanco") + Conteudo("lancpag"), financeiroAntes);
        EXPECT_FALSE(fs::exists(PastaCTe() + numero + "CANCELADA .PDF"));
        ++nCT;
    }
}

// Station B, without the CT-e's file, cancels the production CT-e whose homologation namesake's cancellation, of the
// same key and protocol, is kept in the shared cancellation folder: with the environment the record keeps, and with
// none (a record from before, the query deciding it). The event goes to production, nothing is taken from the kept
// homologation cancellation, and the record is cancelled on the authority's 135.
TEST_F(CancelamentoNoAmbiente, OutraEstacaoSemArquivoNaoTomaOCancelamentoDeOutroAmbiente) {
    int nCT = 80;
    for (const bool registrado : {true, false}) {
        SCOPED_TRACE(registrado ? "the environment recorded" : "no environment recorded");
        const std::string numero = std::to_string(nCT);
        const double movimento = 100 + nCT;
        AbaEm(J(), taProducao);
        const std::string chave = ComReceber(nCT, taProducao, false, movimento);
        if (registrado) Executar("UPDATE notassai SET tpamb = 1 WHERE NotaFiscal = '" + numero + "'");
        const std::string protocolo = ProtocoloDe(nCT);
        GuardarCancelamento(chave, taHomologacao, protocolo, "135990000000001");
        autoridade_.DefinirRegras(registrado ? nlohmann::json::array()
                                             : nlohmann::json::array({AutorizadoEm(taProducao, protocolo)}));
        const size_t antes = autoridade_.Requisicoes().size();

        std::unique_ptr<TEstacaoCTe> b = OutraEstacao(numero);
        ConfigurarJanela(*b->Janela);
        AbaEm(*b->Janela, taProducao);
        prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
        prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
        prompter_.EsperarConfirmacao(CancelamentoSemArquivo(numero, chave, protocolo, taProducao), true);
        prompter_.EsperarPergunta(TituloPerguntas, RotuloLote, "1", "1");
        prompter_.EsperarPergunta(TituloPerguntas, "Justificativa", "", Justificativa);
        EsperarResposta(numero, taProducao, false);
        b->Janela->btnCancNF->click();
        b->Janela->ExecutorFiscal().AguardarTermino();

        EXPECT_EQ(Caminhos(antes, "consSitCTe"),
                  registrado ? std::vector<std::string>{} : std::vector<std::string>{"/CTe_SP_P/CTeConsultaProtocolo"});
        EXPECT_EQ(Caminhos(antes, "eventoCTe"), std::vector<std::string>{"/CTe_SP_P/RecepcaoEvento"});
        ConferirCancelado(numero, chave, movimento, false);
        EXPECT_EQ(RegistroGuardado(chave, taHomologacao, protocolo), "135990000000001");
        EXPECT_FALSE(RegistroGuardado(chave, taProducao, protocolo).empty());
        ++nCT;
    }
}

}  // namespace cancelamento_no_ambiente
