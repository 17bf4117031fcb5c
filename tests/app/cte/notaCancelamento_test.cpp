#include <filesystem>
#include <functional>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "CTeIlegivel.h"
#include "EventosCTeFixture.h"
#include "Schemas.h"
#include "app/JanelasTeste.h"
#include "app/cte/registro/EventosCTe.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Titulo = "WebServices Eventos: Cancelamento";
constexpr const char* RotuloLote = "Identificador de controle do Lote de envio do Evento";

class CancelamentoCTe : public EventosCTeTeste {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }

    // The dialogs up to the send: yes, the file, lot "1" and the justification.
    void Pedir(const std::string& Numero, const std::string& Arquivo) {
        prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + Numero + " ?", true);
        prompter_.EsperarArquivo("Selecione a CTe", Arquivo);
        prompter_.EsperarPergunta(Titulo, RotuloLote, "1", "1");
        prompter_.EsperarPergunta(Titulo, "Justificativa", "", Justificativa);
    }
    void ResponderEventos(const nlohmann::json& Campos) {
        autoridade_.DefinirRegras(
            nlohmann::json::array({{{"match", {{"action", "cteRecepcaoEvento"}}}, {"fields", Campos}}}));
    }
    std::string Financeiro() { return Conteudo("lancbanco") + Conteudo("lancpag"); }
    std::string PastaEventos() { return PastaCTe() + "CANCELAMENTO"; }
    // The protocol of the cancellation kept for the key; empty when none is kept.
    std::string ProtocoloGuardado(const std::string& Chave) {
        const auto guardado = EventoGuardadoNaPasta(
            PastaEventos(), {Chave, J().ROZuCTe1().Configuracoes().WebServices().Ambiente, "110111", 1, true},
            "-procEventoCTe.xml");
        return guardado ? guardado->nProt : "";
    }
    // The record nCT, authorized, with movement Movimento holding an open receivable and a received instalment.
    std::string CTeComReceber(int nCT, double Movimento, const TColunas& Colunas = {}) {
        Inserir("lancbanco", {{"Movimento", Movimento}, {"NotaFiscal", double(nCT)}, {"EspecieNota", "NF"}});
        for (const char* quitado : {"A RECEBER", "RECEBIDA"})
            Inserir("lancpag", {{"Numnota", Movimento}, {"QUITADO", quitado}});
        TColunas colunas = {{"movimento", Movimento}};
        colunas.insert(colunas.end(), Colunas.begin(), Colunas.end());
        return NovoCTeEmitido(nCT, colunas);
    }
    // The record cancelled with its finance: the movement and its open receivable gone, the received one kept.
    void ConferirCancelado(const std::string& Numero, double Movimento) {
        EXPECT_EQ(ColunaNota(Numero, "Cancelada").toInt(), 1);
        EXPECT_EQ(ColunaNota(Numero, "Recebedor").toString().toStdString(), "CANCELADA");
        EXPECT_TRUE(Consultar("SELECT 1 FROM `lancbanco` WHERE `Movimento` = ?", {Movimento}).empty());
        const auto parcelas = Consultar("SELECT `QUITADO` FROM `lancpag` WHERE `Numnota` = ?", {Movimento});
        ASSERT_EQ(parcelas.size(), 1u);
        EXPECT_EQ(parcelas[0][0].toString().toStdString(), "RECEBIDA");
        EXPECT_TRUE(fs::exists(PastaCTe() + Numero + ".-cte CANCEALDA.XML"));
        EXPECT_TRUE(fs::exists(PastaCTe() + Numero + "CANCELADA .PDF"));
    }
    // The PDF text without blanks, so that a key printed in groups reads as one.
    static std::string TextoCorrido(const std::string& Pdf) { return StringReplace(TextoPdf(Pdf), " ", ""); }
};

// The movement of the record and its open instalments go; a paid one and another record's entries stay. A record
// without a movement is cancelled all the same, and so is one whose file holds further CT-e after its own (they
// are not read).
TEST_F(CancelamentoCTe, RegistradoMarcaRenomeiaRegistraERemoveOFinanceiro) {
    Inserir("lancbanco", {{"Movimento", 5.0}, {"NotaFiscal", 8.0}, {"EspecieNota", "NF"}});
    Inserir("lancbanco", {{"Movimento", 6.0}, {"NotaFiscal", 7.0}, {"EspecieNota", "NF"}});
    for (const auto& [movimento, quitado] :
         {std::pair{5.0, "A RECEBER"}, {5.0, "A RECEBER"}, {5.0, "PAGA"}, {6.0, "A RECEBER"}})
        Inserir("lancpag", {{"Numnota", movimento}, {"QUITADO", quitado}});
    const struct {
        int nCT;
        TColunas Colunas;
        std::string FinanceiroDepois;
        bool VariosDocumentos = false;
    } Casos[] = {
        {8, {{"movimento", 5.0}}, "6|7|"},
        {9, {}, "6|7|"},
        {10, {}, "6|7|", true},
    };
    for (const auto& Caso : Casos) {
        const std::string numero = std::to_string(Caso.nCT);
        SCOPED_TRACE(numero);
        const std::string chave = NovoCTeEmitido(Caso.nCT, Caso.Colunas);
        const std::string arquivo = PastaCTe() + chave + "-cte.xml";
        if (Caso.VariosDocumentos) GravarArquivoTexto(arquivo, ComCTeIlegivelDepois(LerArquivoBytes(arquivo)));
        const int eventosAntes = static_cast<int>(Eventos().size());
        const int impressoesAntes = Impressoes("visualizar");
        Pedir(numero, arquivo);
        prompter_.EsperarMensagem("13500000000000" + std::to_string(eventosAntes + 1));
        prompter_.EsperarMensagem("CTE " + numero + " CANCELADA COM SUCESSO.");
        Clicar(J().btnCancNF);

        const auto eventos = Eventos();
        ASSERT_EQ(eventos.size(), eventosAntes + 1u);
        const std::string& pedido = eventos.back().Corpo;
        EXPECT_EQ(Campo(pedido, "tpEvento"), "110111");
        EXPECT_EQ(Campo(pedido, "chCTe"), chave);
        EXPECT_EQ(Campo(pedido, "nProt"), ProtocoloDe(Caso.nCT));
        EXPECT_EQ(Campo(pedido, "xJust"), Justificativa);
        EXPECT_EQ(ColunaNota(numero, "Cancelada").toInt(), 1);
        EXPECT_EQ(ColunaNota(numero, "Recebedor").toString().toStdString(), "CANCELADA");

        EXPECT_FALSE(fs::exists(arquivo));
        EXPECT_TRUE(fs::exists(PastaCTe() + numero + ".-cte CANCEALDA.XML"));
        const std::string pdf = PastaCTe() + numero + "CANCELADA .PDF";
        ASSERT_TRUE(fs::exists(pdf));
        EXPECT_NE(TextoCorrido(pdf).find(chave), std::string::npos);
        EXPECT_FALSE(fs::exists(PastaCTe() + "110111" + chave + "01-procEventoCTe.pdf"));
        EXPECT_EQ(Impressoes("visualizar"), impressoesAntes + 1);

        EXPECT_EQ(LinhasLog().back(), "CTE Cancelado " + numero + " User u " + DataDeHoje() + " 14:05:09");
        EXPECT_EQ(J().memousers->toPlainText().split('\n').back().toStdString(), "CTE Cancelado " + numero + " u");
        std::string movimentos;
        for (const auto& linha : Consultar("SELECT `Movimento`, `NotaFiscal` FROM `lancbanco` ORDER BY 1"))
            movimentos += linha[0].toString().toStdString() + "|" + linha[1].toString().toStdString() + "|";
        EXPECT_EQ(movimentos, Caso.FinanceiroDepois);
    }
    std::vector<std::string> parcelas;
    for (const auto& linha : Consultar("SELECT `Numnota`, `QUITADO` FROM `lancpag` ORDER BY 1, 2"))
        parcelas.push_back(linha[0].toString().toStdString() + " " + linha[1].toString().toStdString());
    EXPECT_EQ(parcelas, (std::vector<std::string>{"5 PAGA", "6 A RECEBER"}));
    EXPECT_EQ(J().ROZuCTe1().Configuracoes().Arquivos().PathSalvar(), PastaCTe() + "CANCELAMENTO/");
}

// One reading of the authority's answer. Registered and linked (134 with its alert, as 135): the record is
// cancelled with its finance. Registered but not linked (136): the clerk is told and nothing changes but the
// event's own files. Cancelled before (a retry after a lost answer): the record and its finance end as the first
// answer would have left them, without a log line. Refused: the clerk is told where it went, with the authority's
// code and reason, nothing changes, and no event PDF is printed as if it were registered.
TEST_F(CancelamentoCTe, RespostasDoEvento) {
    const struct {
        const char* Caso;
        nlohmann::json Campos;
        bool Protocolo;  // the answer carries one, shown first
        std::string Mensagem;
        bool Marcado, Registrado;
    } Casos[] = {
        {"134 com alerta", {{"cStat", 134}}, true, "CTE 8 CANCELADA COM SUCESSO.", true, true},
        {"136 sem vínculo", {{"cStat", 136}}, true, MensagemEventoNaoVinculado, false, false},
        {"duplicidade",
         {{"cStat", 631}, {"xMotivo", "Rejeição: Duplicidade de Evento"}},
         false,
         "NFE JA ESTA CANCELADA NA BASE DE DADOS DO SEFAZ.",
         true,
         false},
        {"duplicidade sem caixa",
         {{"cStat", 631}, {"xMotivo", "REJEICAO: DUPLICIDADE DE EVENTO"}},
         false,
         "NFE JA ESTA CANCELADA NA BASE DE DADOS DO SEFAZ.",
         true,
         false},
        {"recusa",
         {{"cStat", 220}, {"xMotivo", "Rejeição: CT-e autorizado há mais de 7 dias"}},
         false,
         "A SEFAZ de SP, em homologação, recusou o cancelamento do CT-e 8: 220 - Rejeição: CT-e autorizado há mais "
         "de 7 dias. O CT-e continua autorizado, e nada foi gravado.",
         false,
         false},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Caso);
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
            Executar("DELETE FROM `" + std::string(tabela) + "`");
        fs::remove(estacao_.Programa() + "/Numnf.log");
        Inserir("lancbanco", {{"Movimento", 5.0}, {"NotaFiscal", 8.0}, {"EspecieNota", "NF"}});
        for (const char* quitado : {"A RECEBER", "PAGA"}) Inserir("lancpag", {{"Numnota", 5.0}, {"QUITADO", quitado}});
        const std::string chave = NovoCTeEmitido(8, {{"movimento", 5.0}});
        const std::string arquivo = PastaCTe() + chave + "-cte.xml";
        const std::string registroAntes = Conteudo("notassai");
        const std::string financeiroAntes = Financeiro();
        const int impressoesAntes = Impressoes("visualizar");
        ResponderEventos(Caso.Campos);
        Pedir("8", arquivo);
        if (Caso.Protocolo)
            prompter_.EsperarMensagemIniciada("135");
        else
            prompter_.EsperarMensagem("");  // no protocol in a refusal
        prompter_.EsperarMensagem(Caso.Mensagem);
        Clicar(J().btnCancNF);

        if (Caso.Marcado) {  // the movement and its open instalment go, the paid one stays
            EXPECT_EQ(Conteudo("lancbanco"), "");
            const auto parcelas = Consultar("SELECT `QUITADO` FROM `lancpag`");
            ASSERT_EQ(parcelas.size(), 1u);
            EXPECT_EQ(parcelas[0][0].toString().toStdString(), "PAGA");
        } else {
            EXPECT_EQ(Financeiro(), financeiroAntes);
        }
        EXPECT_EQ(LinhasLog().size(), Caso.Registrado ? 1u : 0u);
        EXPECT_EQ(fs::exists(arquivo), !Caso.Marcado);
        EXPECT_EQ(fs::exists(PastaCTe() + "8.-cte CANCEALDA.XML"), Caso.Marcado);
        EXPECT_EQ(fs::exists(PastaCTe() + "8CANCELADA .PDF"), Caso.Marcado);
        const bool recusado = std::string(Caso.Caso) == "recusa";
        EXPECT_EQ(fs::exists(PastaCTe() + "110111" + chave + "01-procEventoCTe.pdf"), !Caso.Marcado && !recusado);
        EXPECT_EQ(Impressoes("visualizar"), impressoesAntes + (recusado ? 0 : 1));
        if (Caso.Marcado) {
            EXPECT_EQ(ColunaNota("8", "Cancelada").toInt(), 1);
            EXPECT_EQ(ColunaNota("8", "Recebedor").toString().toStdString(), "CANCELADA");
        } else {
            EXPECT_EQ(Conteudo("notassai"), registroAntes);
        }
        for (const std::string& nome : {std::string("8.-cte CANCEALDA.XML"), std::string("8CANCELADA .PDF"),
                                        "110111" + chave + "01-procEventoCTe.pdf"})
            fs::remove(PastaCTe() + nome);
        fs::remove_all(PastaEventos());  // a kept registration would finish the next case without a send
    }
}

// A cancellation the authority registered is recorded even when the event cannot be printed; the print failure
// is shown after it.
TEST_F(CancelamentoCTe, FalhaDeImpressaoNaoImpedeORegistro) {
    const std::string chave = NovoCTeEmitido(8);
    J().ROZuCTe1().SetDACTE(nullptr);
    Pedir("8", PastaCTe() + chave + "-cte.xml");
    prompter_.EsperarMensagem("135000000000001");
    prompter_.EsperarMensagem("CTE 8 CANCELADA COM SUCESSO.");
    prompter_.EsperarErro("CANCELAR CTE: Componente DACTE não associado.");
    Clicar(J().btnCancNF);
    J().ROZuCTe1().SetDACTE(&J().ROZuCTeDACTeRL1());

    EXPECT_EQ(ColunaNota("8", "Cancelada").toInt(), 1);
    EXPECT_TRUE(fs::exists(PastaCTe() + "8.-cte CANCEALDA.XML"));
    EXPECT_FALSE(fs::exists(PastaCTe() + "8CANCELADA .PDF"));
    EXPECT_EQ(LinhasLog().back(), "CTE Cancelado 8 User u " + DataDeHoje() + " 14:05:09");
}

// The authority registers the cancellation of a CT-e with an open receivable, and the database's link fails before
// the record of it is stored: the COMMIT of the record's mark runs with its reply lost or never arrives, or the reply
// of the finance removal is lost, new logins refused a few seconds each time. The clerk is told that the authority
// cancelled it, with its protocol. The next click, once the server answers, finishes the record from the event kept
// on disk without a send: the record cancelled, its files renamed, its receivable gone, one log line. One event was
// sent per CT-e and its kept file holds the first protocol. When the kept answer is lost too, the next click sends
// again and the authority's "Duplicidade de Evento" ends the record cancelled all the same.
TEST_F(CancelamentoCTe, RegistroSeguidoAposFalhaDoEnlace) {
    constexpr int Recusa = 3;  // seconds the server refuses new sessions after the loss
    std::vector<TFalhaAposResposta> casos = FalhasAposResposta(Recusa);
    TFalhaEnlace remocao;
    remocao.Marca = "DELETE FROM lancbanco";
    remocao.RecusaSegundos = Recusa;
    casos.push_back({"the finance removal's reply lost", remocao});
    ResponderEventos({{"duplicidade", true}});
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    int nCT = 8;
    for (const TFalhaAposResposta& c : casos) {
        SCOPED_TRACE(c.Descricao);
        const std::string numero = std::to_string(nCT);
        const double movimento = 20 + nCT;
        const std::string chave = CTeComReceber(nCT++, movimento);
        const size_t eventosAntes = Eventos().size();
        const std::string protocolo = "13500000000000" + std::to_string(nCT - 8);  // one registered per CT-e
        const TRetransmissor retransmissor(c.Falha);
        Religar(conexao, retransmissor.Atraves(direta));
        Pedir(numero, PastaCTe() + chave + "-cte.xml");
        prompter_.EsperarMensagem(protocolo);
        prompter_.EsperarErro("CANCELAR CTE: O cancelamento do CT-e " + numero +
                              " foi registrado na SEFAZ (protocolo " + protocolo +
                              "), mas não foi possível gravá-lo no banco de dados: clique em CANCELAR CTE de novo "
                              "para concluir.");
        Clicar(J().btnCancNF);
        EXPECT_EQ(ProtocoloGuardado(chave), protocolo);

        QTest::qWait(Recusa * 1000 + 500);
        if (c.RespostaPerdida) {
            fs::remove_all(PastaEventos());
            Pedir(numero, PastaCTe() + chave + "-cte.xml");
            prompter_.EsperarMensagem("");
            prompter_.EsperarMensagem("NFE JA ESTA CANCELADA NA BASE DE DADOS DO SEFAZ.");
        } else {
            prompter_.EsperarMensagem("CTE " + numero +
                                      " CANCELADA COM SUCESSO. O cancelamento já estava registrado na SEFAZ "
                                      "(protocolo " +
                                      protocolo + "): nada foi enviado de novo.");
        }
        Clicar(J().btnCancNF);

        const auto eventos = Eventos();
        ASSERT_EQ(eventos.size(), eventosAntes + (c.RespostaPerdida ? 2 : 1));
        for (size_t i = eventosAntes; i < eventos.size(); ++i) EXPECT_EQ(Campo(eventos[i].Corpo, "chCTe"), chave);
        ConferirCancelado(numero, movimento);
        if (!c.RespostaPerdida) {
            EXPECT_EQ(ProtocoloGuardado(chave), protocolo);
            EXPECT_EQ(LinhasLog().back(), "CTE Cancelado " + numero + " User u " + DataDeHoje() + " 14:05:09");
        }
        EXPECT_EQ(Nota().FieldByName("Cancelada").AsInteger(), 1);
        Religar(conexao, direta);
    }
}

// A file named for the record's cancellation that is not the authority's answer to it (another key's registered
// cancellation, another sequence's, its protocol only in a comment or inside a CDATA free text, a rejection, a
// damaged file) counts as no file: "CANCELAR CTE" sends the event, and the record, its finance and its files follow
// the authority's answer.
TEST_F(CancelamentoCTe, ArquivoQueNaoEARespostaEIgnorado) {
    const std::string chaveOutra = CTeComReceber(7, 17);
    Pedir("7", PastaCTe() + chaveOutra + "-cte.xml");
    prompter_.EsperarMensagem("135000000000001");
    prompter_.EsperarMensagem("CTE 7 CANCELADA COM SUCESSO.");
    Clicar(J().btnCancNF);
    const std::string daOutra = LerArquivoBytes(PastaEventos() + "/110111" + chaveOutra + "01-procEventoCTe.xml");
    ASSERT_NE(daOutra.find("<nProt>135000000000001</nProt>"), std::string::npos) << daOutra;
    const size_t resposta = daOutra.find("<retEventoCTe");
    ASSERT_NE(resposta, std::string::npos);
    const std::string pedido = daOutra.substr(0, resposta), registro = daOutra.substr(resposta);
    std::vector<TArquivoAlheio> guardados = ArquivosAlheios(daOutra, chaveOutra);
    const TArquivoAlheio outros[] = {
        {"its protocol in a comment",
         [&](const std::string& Chave) {
             return StringReplace(StringReplace(daOutra, chaveOutra, Chave), "<nProt>135000000000001</nProt>",
                                  "<!--<nProt>135000000000001</nProt>-->");
         }},
        {"its answer inside a CDATA free text",
         [&](const std::string& Chave) {
             const std::string daChave =
                 StringReplace(registro.substr(0, registro.find("</procEventoCTe>")), chaveOutra, Chave);
             return StringReplace(StringReplace(pedido, chaveOutra, Chave), "</xJust>",
                                  "<![CDATA[" + daChave + "]]></xJust>") +
                    "</procEventoCTe>";
         }},
        {"a rejection",
         [&](const std::string& Chave) {
             return StringReplace(StringReplace(daOutra, chaveOutra, Chave), "<cStat>135<", "<cStat>631<");
         }},
        {"truncated",
         [&](const std::string& Chave) {
             const std::string texto = StringReplace(daOutra, chaveOutra, Chave);
             return texto.substr(0, texto.rfind("</nProt>") + 8);
         }},
    };
    guardados.insert(guardados.end(), std::begin(outros), std::end(outros));
    int nCT = 8;
    for (const TArquivoAlheio& g : guardados) {
        SCOPED_TRACE(g.Caso);
        const std::string numero = std::to_string(nCT);
        const double movimento = 20 + nCT;
        const std::string chave = CTeComReceber(nCT++, movimento);
        GravarArquivoTexto(PastaEventos() + "/110111" + chave + "01-procEventoCTe.xml", g.Texto(chave));
        const size_t antes = Eventos().size();
        const std::string protocolo = "13500000000000" + std::to_string(antes + 1);
        Pedir(numero, PastaCTe() + chave + "-cte.xml");
        prompter_.EsperarMensagem(protocolo);
        prompter_.EsperarMensagem("CTE " + numero + " CANCELADA COM SUCESSO.");
        Clicar(J().btnCancNF);
        const auto eventos = Eventos();
        ASSERT_EQ(eventos.size(), antes + 1);
        EXPECT_EQ(Campo(eventos.back().Corpo, "chCTe"), chave);
        ConferirCancelado(numero, movimento);
        EXPECT_EQ(ProtocoloGuardado(chave), protocolo);
    }
}

// A CT-e the server holds cancelled whose receivable outlived the cancellation (its removal failed after the mark,
// as earlier versions stored them apart): "CANCELAR CTE" sends nothing and removes it.
TEST_F(CancelamentoCTe, CanceladoComFinanceiroRestanteConcluido) {
    const std::string chave = CTeComReceber(8, 5, {{"Cancelada", 1}, {"Recebedor", "CANCELADA"}});
    GravarArquivoTexto(PastaCTe() + "110111" + chave + "01-procEventoCTe.pdf", "%PDF-1.4");
    prompter_.EsperarMensagem(
        "O CT-e 8 já está cancelado: nada foi enviado à SEFAZ, e o que faltava gravar do cancelamento foi concluído.");
    Clicar(J().btnCancNF);
    EXPECT_TRUE(Eventos().empty());
    ConferirCancelado("8", 5);
}

// Declining at any dialog sends nothing.
TEST_F(CancelamentoCTe, DesistirNaoEnviaNada) {
    const std::string chave = NovoCTeEmitido(8);
    const std::string arquivo = PastaCTe() + chave + "-cte.xml";
    const std::function<void()> Casos[] = {
        [&] { prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE 8 ?", false); },
        [&] {
            prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE 8 ?", true);
            prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
            prompter_.EsperarConfirmacao(CancelamentoSemArquivo("8", chave, ProtocoloDe(8), taHomologacao), false);
        },
        [&] {
            prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE 8 ?", true);
            prompter_.EsperarArquivo("Selecione a CTe", arquivo);
            prompter_.EsperarPergunta(Titulo, RotuloLote, "1", std::nullopt);
        },
        [&] {
            prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE 8 ?", true);
            prompter_.EsperarArquivo("Selecione a CTe", arquivo);
            prompter_.EsperarPergunta(Titulo, RotuloLote, "1", "1");
            prompter_.EsperarPergunta(Titulo, "Justificativa", "", std::nullopt);
        },
    };
    const std::string registroAntes = Conteudo("notassai");
    int caso = 0;
    for (const auto& Esperar : Casos) {
        SCOPED_TRACE(++caso);
        Esperar();
        Clicar(J().btnCancNF);
        EXPECT_EQ(autoridade_.Requisicoes().size(), 0u);
        EXPECT_EQ(Conteudo("notassai"), registroAntes);
        EXPECT_TRUE(fs::exists(arquivo));
    }
}

// A CT-e recorded as the authority's fact alone: the record holds the key and protocol the authority gave, and the
// file kept under the key is the document this station signed, whose digest is not the one the authority's query
// answers; it keeps the environment of that answer, homologation, and the settings tab was since saved on production.
// "CANCELAR CTE" with that file, and with none picked (the clerk agreeing to the record's key and protocol, told it
// goes to homologation), sends the cancellation of the record's key and protocol to homologation, asks the authority
// nothing else, and on its 135 the record is recorded cancelled.
TEST_F(CancelamentoCTe, CanceladoPelaChaveEProtocoloDoRegistro) {
    AbaEm(J(), taProducao);
    autoridade_.DefinirRegras(nlohmann::json::array(
        {RegraDaAcao("cteConsultaCT", {{"protocolo", {{"cStat", 100}, {"digVal", "b3V0cm8gZG9jdW1lbnRvIGF1dG8="}}}})}));
    for (const bool comArquivo : {true, false}) {
        SCOPED_TRACE(comArquivo ? "the file kept" : "no file");
        const int nCT = comArquivo ? 8 : 9;
        const std::string numero = std::to_string(nCT);
        const double movimento = comArquivo ? 5.0 : 6.0;
        const std::string chave = CTeComReceber(nCT, movimento, {{"tpamb", 2}});
        std::string assinado;
        // Signed for homologation, where this station sent it.
        GravarCTe(
            "assinado.xml", nCT, [](cte::TCTe& C) { C.ide.tpAmb = taHomologacao; }, false, &assinado);
        ASSERT_EQ(assinado, chave);
        const std::string arquivo = PastaCTe() + chave + "-cte.xml";
        fs::rename(PastaCTe() + "assinado.xml", arquivo);
        const size_t eventosAntes = Eventos().size();
        prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
        if (comArquivo) {
            prompter_.EsperarArquivo("Selecione a CTe", arquivo);
        } else {
            prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
            prompter_.EsperarConfirmacao(CancelamentoSemArquivo(numero, chave, ProtocoloDe(nCT), taHomologacao), true);
        }
        prompter_.EsperarPergunta(Titulo, RotuloLote, "1", "1");
        prompter_.EsperarPergunta(Titulo, "Justificativa", "", Justificativa);
        prompter_.EsperarMensagem("13500000000000" + std::to_string(eventosAntes + 1));
        prompter_.EsperarMensagem("CTE " + numero + " CANCELADA COM SUCESSO.");
        Clicar(J().btnCancNF);

        for (const auto& r : autoridade_.Requisicoes()) EXPECT_EQ(r.Corpo.find("consSitCTe"), std::string::npos);
        const auto eventos = Eventos();
        EXPECT_EQ(eventos.size(), eventosAntes + 1);
        if (eventos.size() == eventosAntes + 1) {
            EXPECT_EQ(Campo(eventos.back().Corpo, "chCTe"), chave);
            EXPECT_EQ(Campo(eventos.back().Corpo, "nProt"), ProtocoloDe(nCT));
            EXPECT_EQ(Campo(eventos.back().Corpo, "tpAmb"), "2");
            EXPECT_EQ(eventos.back().Caminho, "/CTe_SP_H/RecepcaoEvento");
        }
        ConferirCancelado(numero, movimento);
    }
}

// The file of another CT-e is refused before any question is asked or anything sent.
TEST_F(CancelamentoCTe, XmlDeOutroCTeRecusado) {
    const std::string chave = NovoCTeEmitido(8);
    std::string outra;
    const std::string arquivo = OutroCTe(12, outra);
    const std::string registroAntes = Conteudo("notassai");
    prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE 8 ?", true);
    prompter_.EsperarArquivo("Selecione a CTe", arquivo);
    prompter_.EsperarErro(
        "CANCELAR CTE: O XML escolhido não é o do CT-e atual. Nada foi enviado.\n"
        "Chave do XML escolhido: " +
        outra + "\nChave do CT-e atual: " + chave);
    Clicar(J().btnCancNF);
    EXPECT_EQ(autoridade_.Requisicoes().size(), 0u);
    EXPECT_EQ(Conteudo("notassai"), registroAntes);
}

// The buttons in their rows, for a look at the CTES tab and the settings tab.
TEST_F(CancelamentoCTe, BotoesNasAbas) {
    NovoCTeEmitido(8);
    for (const char* aba : {"TabCTES", "TabCONFIGURAÇÕES"}) {
        J().PageControl->setCurrentWidget(J().findChild<QWidget*>(QString::fromUtf8(aba)));
        J().resize(1280, 800);
        EXPECT_TRUE(fs::exists(GravarImagem(&J(), std::string("eventos-cte-") + aba)));
    }
    J().findChild<QTabWidget*>("PageControlConfig")->setCurrentIndex(2);
    auto* respostas = J().findChild<QTabWidget*>("PageControlRespostas");
    respostas->setCurrentWidget(J().memoRespWS);
    EXPECT_EQ(respostas->tabText(respostas->currentIndex()).toStdString(), "Retorno Completo WS");
    J().memoRespWS->setPlainText("<soap:Envelope>...</soap:Envelope>");
    EXPECT_TRUE(fs::exists(GravarImagem(&J(), "eventos-cte-retorno-completo")));
    for (QPushButton* b : {J().btnCancNF, J().BitBtn41, J().BitBtn43}) EXPECT_EQ(b->parentWidget(), J().paginaCtes);
    EXPECT_EQ(J().BitBtn17->parentWidget()->objectName().toStdString(), "TabCONFIGURAÇÕES");
}

}  // namespace
