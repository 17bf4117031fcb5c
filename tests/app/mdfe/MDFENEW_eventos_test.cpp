// The query of the manifests not closed, the closing and the cancellation against the fake authority over HTTPS
// (the A1 test certificate).

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include "ArquivoManifestoFixture.h"
#include "ArquivosTeste.h"
#include "AssinadorTeste.h"
#include "EmissaoMdfeFixture.h"
#include "EsquemaFixture.h"
#include "FakeAuthority.h"
#include "RetransmissorBanco.h"
#include "Schemas.h"
#include "TestMensagem.h"
#include "app/JanelasTeste.h"
#include "app/base/ConferenciaChave.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/dados/module.h"
#include "app/mdfe/EventoRegistradoMdfe.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/EventoLayout.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"

namespace mdfenew_eventos_test {

namespace {

using json = nlohmann::json;

std::string Elemento(const std::string& Xml, const std::string& Tag) {
    std::smatch achado;
    return std::regex_search(Xml, achado, std::regex("<(?:\\w+:)?" + Tag + "(?: [^>]*)?>([^<]*)</")) ? achado[1].str()
                                                                                                     : "";
}

// The element Tag of the event, whole, in the MDF-e namespace.
std::string Grupo(const std::string& Xml, const std::string& Tag) {
    std::smatch achado;
    if (!std::regex_search(Xml, achado, std::regex("<" + Tag + "[ >][\\s\\S]*</" + Tag + ">"))) return "";
    std::string grupo = achado[0].str();
    if (grupo.find("xmlns=") == std::string::npos)
        grupo.insert(1 + Tag.size(), " xmlns=\"http://www.portalfiscal.inf.br/mdfe\"");
    return grupo;
}

// Manifest 5 sent with the key K1, its driver and one CT-e (101); manifest 8 sent with a key of its own; the
// authority knows K1 and K2, both open.
class EventosMdfe : public EmissaoMdfe {
protected:
    EventosMdfe() {
        CteComChave("101", ChaveCTe(101));
        Manifesto("5", 1, {{"101", ChaveCTe(101), 10, "1"}});
        Manifesto("8", 1, {});
        Atualizar("UPDATE `mdfe` SET `chave_acesso` = '" + K1 +
                  "', `datahoraemissao` = '2024-03-01 10:00:00' WHERE `nummdfe` = '5'");
        Atualizar("UPDATE `mdfe` SET `chave_acesso` = '" + ChaveMdfe(8) + "' WHERE `nummdfe` = '8'");
        Inserir("mdfe_veiculo", {{"num_mdfe", "5"}, {"nomecondutor", "JOAO MOTORISTA"}});
        ConfigurarAutoridade(autoridade_);
    }

    void Regras(const json& Regras) {
        json todas = Regras;
        todas.push_back(RegraDaAcao("mdfeConsNaoEnc", {{"semear", json::array({{{"chMDFe", K1}}, {{"chMDFe", K2}}})}}));
        autoridade_.DefinirRegras(todas);
    }

    void ConsultarLista() {
        QTest::mouseClick(M().btnNaoEncerrados, Qt::LeftButton);
        EsperarExecutor();
    }
    std::vector<std::vector<std::string>> Lista() {
        return Consultar(
            "SELECT `chave`, `situacao`, COALESCE(`data`, ''), COALESCE(`motorista`, ''), COALESCE(`uf`, ''), "
            "`protocolo` FROM `mdfeencerrados` ORDER BY `id`");
    }
    std::vector<std::string> Linha(const std::string& Numero) {
        return Consultar(
            "SELECT `enviado`, `encerrado`, `cancelado`, COALESCE(`protocolo`, ''), "
            "COALESCE(`chave_acesso`, '') FROM `mdfe` WHERE `nummdfe` = '" +
            Numero + "'")[0];
    }
    std::vector<TFakeAuthority::Requisicao> Eventos() { return PedidosDaAcao(autoridade_, "mdfeRecepcaoEvento"); }
    // Once the desk's task ended: no event went since Antes events, manifest 5 holds Estado (enviado, encerrado,
    // cancelado) and the first row of the list shows Situacao.
    void NadaEnviado(size_t Antes, const std::vector<std::string>& Estado, const char* Situacao) {
        EsperarExecutor();
        EXPECT_EQ(Eventos().size(), Antes);
        const auto manifesto = Linha("5");
        EXPECT_EQ(std::vector<std::string>(manifesto.begin(), manifesto.begin() + 3), Estado);
        EXPECT_EQ(Lista()[0][1], Situacao);
    }

    // Closes the list row of K1, answering the question with Sim; then the reply's message, or an error.
    enum class TDepois { Nada, Mensagem, Erro };
    void Encerrar(bool Sim, TDepois Depois) {
        ASSERT_TRUE(DS("tblencerrados").Locate("chave", {QString::fromStdString(K1)}));
        prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", Sim);
        if (Depois == TDepois::Mensagem) prompter_.EsperarMensagemIniciada("");
        if (Depois == TDepois::Erro) prompter_.EsperarErroIniciado("");
        M().EncerrarMdfe();
        EsperarExecutor();
    }

    // Manifest 5 sent and open again, the authority seeded anew (K1 and K2 open), the list queried and no event kept.
    void Reabrir5() {
        Atualizar("UPDATE `mdfe` SET `enviado` = 1, `encerrado` = 0, `cancelado` = 0 WHERE `nummdfe` = '5'");
        Regras(json::array());
        if (!M().PanelEncerrados->isHidden())
            QTest::mouseClick(M().findChild<QPushButton*>("btnFecharEncerrados"), Qt::LeftButton);
        ConsultarLista();
        ASSERT_EQ(Lista().size(), 2u);
        for (const TpcnTpEvento tipo : {teEncerramento, teCancelamento}) std::filesystem::remove_all(PastaEvento(tipo));
    }
    std::string PastaEvento(TpcnTpEvento Tipo) {
        return CaminhoComBarra(M().ROZuMDFe1().Configuracoes().Arquivos().GetPathEvento(Tipo, Cnpj));
    }
    // The processed file of manifest 5's event Tipo.
    std::string ProcessadoK1(TpcnTpEvento Tipo) {
        return PastaEvento(Tipo) + CaracteresDaChave(IdDoEvento(TpEventoToStr(Tipo), K1, 1)) + "-procEventoMDFe.xml";
    }
    // The registration of manifest 5's event Tipo in the desk's environment kept in a processed file of its folder,
    // under whatever name.
    std::optional<TRespostaGuardada> GuardadoK1(TpcnTpEvento Tipo) {
        for (const std::string& nome : NomesNaPasta(PastaEvento(Tipo)))
            if (auto guardado = RespostaGuardada(
                    PastaEvento(Tipo) + nome,
                    {K1, M().ROZuMDFe1().Configuracoes().WebServices().Ambiente, TpEventoToStr(Tipo), 1}))
                return guardado;
        return std::nullopt;
    }
    // Manifest 5's event Tipo as the authority registers it in the environment the desk does not use, under
    // Protocolo: its processed file.
    std::string RegistradoNoOutroAmbiente(TpcnTpEvento Tipo, const std::string& Protocolo) {
        const std::string ambiente =
            "<tpAmb>" +
            TipoAmbienteToStr(M().ROZuMDFe1().Configuracoes().WebServices().Ambiente == taProducao ? taHomologacao
                                                                                                   : taProducao) +
            "</tpAmb>";
        const std::string evento =
            "<chMDFe>" + K1 + "</chMDFe><tpEvento>" + TpEventoToStr(Tipo) + "</tpEvento><nSeqEvento>1</nSeqEvento>";
        return "<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><eventoMDFe "
               "versao=\"3.00\"><infEvento Id=\"" +
               IdDoEvento(TpEventoToStr(Tipo), K1, 1) + "\">" + ambiente + evento +
               "<detEvento versao=\"3.00\"/></infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento>" +
               ambiente + "<cStat>135</cStat>" + evento + "<nProt>" + Protocolo +
               "</nProt></infEvento></retEventoMDFe></procEventoMDFe>";
    }
    // Manifest 5 made current and its file the one "Cancelar MDFE" is given.
    void EscolherArquivo5() {
        IrPara("5");
        ManifestoK1().Gravar(ArquivoK1());
        prompter_.EsperarArquivo("Selecione o MDFe", ArquivoK1());
    }
    // The file and the justification of "Cancelar MDFE" on manifest 5, made current.
    void EsperarCancelamento5() {
        EscolherArquivo5();
        prompter_.EsperarPergunta("WebServices Cancelamento", "Justificativa", "", "erro de digitacao");
    }
    // A double click on K1's row of the list of manifests not closed.
    void DoisCliquesEmK1() {
        const QAbstractItemModel& modelo = *M().gradeEncerrados->model();
        int linha = 0;
        while (linha < modelo.rowCount() && modelo.index(linha, 0).data().toString().toStdString() != K1) ++linha;
        ASSERT_LT(linha, modelo.rowCount());
        const QPoint ponto = M().gradeEncerrados->visualRect(modelo.index(linha, 0)).center();
        QTest::mouseClick(M().gradeEncerrados->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
        QTest::mouseDClick(M().gradeEncerrados->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
    }

    // An event on manifest 5 whose record is lost after the authority registered it.
    struct TEventoK1 {
        const char* Evento;  // what the clerk is told the authority registered
        const char* Botao;   // what finishes its record
        TpcnTpEvento Tipo;
        size_t Coluna;                                      // of Linha: encerrado or cancelado
        std::vector<std::string> Marcas;                    // of the CT-e 101 once it is recorded
        std::function<void(const std::string& Erro)> Acao;  // the failure's text expected, if any, begins with Erro
    };
    // The closing, a double click on K1 in the list; the cancellation, "Cancelar MDFE" on manifest 5.
    std::vector<TEventoK1> EventosK1() {
        return {
            {"O encerramento do MDF-e 5 foi registrado na SEFAZ",
             "cima do MDF-e na lista de não encerrados (dois cliques)",
             teEncerramento,
             1,
             {"1", "", "0", "1", "0", "1"},
             [this](const std::string& Erro) {
                 prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", true);
                 prompter_.EsperarMensagemIniciada("");
                 if (!Erro.empty()) prompter_.EsperarErroIniciado(Erro);
                 DoisCliquesEmK1();
             }},
            {"O cancelamento do MDF-e 5 foi registrado na SEFAZ",
             "Cancelar MDFE",
             teCancelamento,
             2,
             {"1", "", "0", "0", "0", "0"},
             [this](const std::string& Erro) {
                 EsperarCancelamento5();
                 if (!Erro.empty()) prompter_.EsperarErroIniciado(Erro);
                 QTest::mouseClick(M().btnCancelarMdfe, Qt::LeftButton);
             }},
        };
    }

    // For each fault of CommitsPerdidos (new sessions refused 3 s), on the desk shown, after Reabrir5 and Preparar:
    // Caso's action with the company's connection through a relay that loses the COMMIT of its record so. The authority
    // registered one event, kept in its processed file; the clerk is told its protocol and Caso.Botao; the row is as
    // the COMMIT left it. 6 s later Depois, still through the relay, given the fault, the registration kept and the
    // authority's events before the action.
    void RegistradoSemGravar(
        const TEventoK1& Caso,
        const std::function<void(const TCommitPerdido&, const TRespostaGuardada&, size_t)>& Depois,
        const std::function<void()>& Preparar = [] {}) {
        M().show();
        TConexaoBanco& conexao = modulo_.zconection_talvi;
        const TParametrosConexao direta = conexao.Parametros();
        for (const TCommitPerdido& falha : CommitsPerdidos(3)) {
            SCOPED_TRACE(std::string(Caso.Evento) + ", " + falha.Descricao);
            Reabrir5();
            Preparar();
            const size_t antes = Eventos().size();
            TRetransmissor retransmissor(falha.Falha);
            Religar(conexao, retransmissor.Atraves(direta));
            [&] {
                Caso.Acao(std::string(Caso.Evento) + " (protocolo ");
                EsperarExecutor();
                ASSERT_EQ(Eventos().size(), antes + 1);
                const auto registro = GuardadoK1(Caso.Tipo);
                ASSERT_TRUE(registro);
                EXPECT_EQ(prompter_.Registro.back(),
                          "erro: " + TextoRespostaNaoGravada(Caso.Evento, registro->nProt, Caso.Botao));
                EXPECT_EQ(Linha("5")[Caso.Coluna], falha.Gravou ? "1" : "0");
                QTest::qWait(6000);
                Depois(falha, *registro, antes);
            }();
            Religar(conexao, direta);
        }
    }

    // Manifest 5's authorized file, as the portal gives it.
    std::string ArquivoK1() { return PastaMdfe() + K1 + "-mdfe.xml"; }
    static TArquivoManifesto ManifestoK1() {
        TArquivoManifesto manifesto;
        manifesto.Descargas = {{"CAMPINAS", {ChaveCTe(101)}}};
        return manifesto;
    }

    // Cancels manifest 5's file from the current row, the justification answered with Justificativa.
    // Recusa: the message expected instead of the justification prompt.
    void Cancelar(const std::optional<std::string>& Justificativa,
                  const std::optional<std::string>& Recusa = std::nullopt) {
        const std::string arquivo = ArquivoK1();
        ManifestoK1().Gravar(arquivo);
        prompter_.EsperarArquivo("Selecione o MDFe", arquivo);
        if (Recusa)
            prompter_.EsperarMensagem(*Recusa);
        else
            prompter_.EsperarPergunta("WebServices Cancelamento", "Justificativa", "", Justificativa);
        M().CancelarMdfe();
        EsperarExecutor();
    }

    const std::string K1 = ChaveMdfe(5), K2 = ChaveMdfe(6);
    TFakeAuthority autoridade_;
};

// Both keys listed as not closed; only K1 has a local manifest, which stays sent and open with the listed
// protocol.
TEST_F(EventosMdfe, ConsultaListaNaoEncerrados) {
    Regras(json::array());
    ConsultarLista();
    EXPECT_FALSE(M().PanelEncerrados->isHidden());
    const auto lista = Lista();
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0][0], K1);
    EXPECT_EQ(lista[1][0], K2);
    for (const auto& l : lista) EXPECT_EQ(l[1], "Não Encerrado");
    EXPECT_EQ(lista[0][2], "01/03/2024 10:00:00");
    EXPECT_EQ(lista[0][3], "JOAO MOTORISTA");
    EXPECT_EQ(lista[0][4], "MG");
    EXPECT_EQ(std::vector<std::string>(lista[1].begin() + 2, lista[1].begin() + 5),
              std::vector<std::string>({"", "", ""}));
    EXPECT_EQ(lista[0][5].size(), 15u);
    const auto manifesto = Linha("5");
    EXPECT_EQ(manifesto[0], "1");
    EXPECT_EQ(manifesto[1], "0");
    EXPECT_EQ(manifesto[3], lista[0][5]);
    EXPECT_NE(M().MemoResp->toPlainText().indexOf("retConsMDFeNaoEnc"), -1);
    EXPECT_NE(M().memoRespWS->toPlainText().indexOf("Envelope"), -1);

    // A click takes the number and the key.
    ASSERT_TRUE(DS("tblencerrados").Locate("chave", {QString::fromStdString(K1)}));
    M().EscolherNaoEncerrado();
    EXPECT_EQ(M().ednumero->text().toStdString(), K1.substr(25, 9));
    EXPECT_EQ(M().MemoChave->toPlainText().toStdString(), K1);

    M().show();
    M().PageControl1->setCurrentIndex(0);
    GravarImagem(&M(), "mdfe_nao_encerrados");
}

// 112 empties the list; a failed call fills both memos, shows the error and keeps the rows.
TEST_F(EventosMdfe, ConsultaVaziaEFalha) {
    Regras(json::array());
    ConsultarLista();
    ASSERT_EQ(Lista().size(), 2u);

    Regras(json::array({RegraDaAcao("mdfeConsNaoEnc", {{"cStat", 112}})}));
    ConsultarLista();
    EXPECT_TRUE(Lista().empty());
    Regras(json::array());
    ConsultarLista();
    ASSERT_EQ(Lista().size(), 2u);

    autoridade_.DefinirRegras(json::array({{{"status", 500}, {"body", "falha do servidor"}}}));
    M().MemoResp->clear();
    M().memoRespWS->clear();
    prompter_.EsperarErroIniciado("");
    ConsultarLista();
    EXPECT_EQ(Lista().size(), 2u);
    EXPECT_NE(M().memoRespWS->toPlainText().indexOf("falha do servidor"), -1)
        << M().memoRespWS->toPlainText().toStdString();
    EXPECT_NE(M().MemoResp->toPlainText().indexOf("falha do servidor"), -1)
        << M().MemoResp->toPlainText().toStdString();
}

// One closing event, valid, from the company's city today; the list row, the manifest and its CT-e follow.
TEST_F(EventosMdfe, EncerramentoRegistrado) {
    Regras(json::array());
    ConsultarLista();
    const std::string protocolo = Lista()[0][5];
    Encerrar(true, TDepois::Mensagem);

    const auto eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1u);
    const std::string& corpo = eventos[0].Corpo;
    EXPECT_EQ(Elemento(corpo, "tpEvento"), "110112");
    const std::string encerramento = Grupo(corpo, "evEncMDFe");
    ASSERT_FALSE(encerramento.empty()) << corpo;
    EXPECT_EQ(ErrosDeEsquema(encerramento, "PL_MDFe_300b_NT2025.001/evEncMDFe_v3.00.xsd"), "");
    EXPECT_EQ(Elemento(encerramento, "cUF"), "31");
    EXPECT_EQ(Elemento(encerramento, "cMun"), "3106200");
    EXPECT_EQ(Elemento(encerramento, "dtEnc"), FormatDateTime("yyyy-mm-dd", Date()));
    EXPECT_EQ(Elemento(encerramento, "nProt"), protocolo);

    EXPECT_EQ(Lista()[0][1], "Encerrado");
    EXPECT_EQ(Lista()[1][1], "Não Encerrado");
    const auto manifesto = Linha("5");
    EXPECT_EQ(manifesto[0], "1");
    EXPECT_EQ(manifesto[1], "1");
    EXPECT_EQ(Marcas(ChaveCTe(101)), std::vector<std::string>({"1", "", "0", "1", "0", "1"}));
}

// Answered No, nothing goes; a rejected event marks nothing.
TEST_F(EventosMdfe, EncerramentoRecusadoOuNaoConfirmado) {
    Regras(json::array({RegraDaAcao("mdfeRecepcaoEvento", {{"cStat", 580}, {"xMotivo", "Rejeição: teste"}})}));
    ConsultarLista();
    Encerrar(false, TDepois::Nada);
    EXPECT_TRUE(Eventos().empty());

    Encerrar(true, TDepois::Erro);
    EXPECT_EQ(Eventos().size(), 1u);
    EXPECT_EQ(Lista()[0][1], "Não Encerrado");
    EXPECT_EQ(Linha("5")[1], "0");
    EXPECT_NE(Marcas(ChaveCTe(101))[3], "1");
}

// The current manifest's own file: the event carries the justification and the file's protocol; the row is
// cancelled and its CT-e freed.
TEST_F(EventosMdfe, CancelamentoDoManifestoAtual) {
    Regras(json::array());
    IrPara("5");
    Cancelar("  erro de digitacao ");
    const auto eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1u);
    const std::string cancelamento = Grupo(eventos[0].Corpo, "evCancMDFe");
    ASSERT_FALSE(cancelamento.empty()) << eventos[0].Corpo;
    EXPECT_EQ(ErrosDeEsquema(cancelamento, "PL_MDFe_300b_NT2025.001/evCancMDFe_v3.00.xsd"), "");
    EXPECT_EQ(Elemento(eventos[0].Corpo, "tpEvento"), "110111");
    EXPECT_EQ(Elemento(cancelamento, "xJust"), "Justificativa: erro de digitacao");
    EXPECT_EQ(Elemento(cancelamento, "nProt"), "931000000000777");
    EXPECT_EQ(Linha("5")[2], "1");
    EXPECT_EQ(Marcas(ChaveCTe(101)), std::vector<std::string>({"1", "", "0", "0", "0", "0"}));
}

// The closing (a double click on manifest 5 in the list) and the cancellation ("Cancelar MDFE" on manifest 5)
// registered by the authority, then the COMMIT of their record lost (run with its reply lost, or never delivered)
// while the server refuses new sessions a few seconds: the clerk is told the protocol and how to finish; 6 s later
// the same action again records the registration kept on disk without a second send. The authority has one event,
// the row is closed or cancelled, and the event file keeps the protocol.
TEST_F(EventosMdfe, SegundaAcaoGravaOEventoGuardadoSemReenviar) {
    for (const TEventoK1& c : EventosK1())
        RegistradoSemGravar(c, [&](const TCommitPerdido&, const TRespostaGuardada& Registro, size_t Antes) {
            c.Acao("");
            EsperarExecutor();
            EXPECT_EQ(Eventos().size(), Antes + 1);
            EXPECT_EQ(Linha("5")[c.Coluna], "1");
            EXPECT_EQ(Marcas(ChaveCTe(101)), c.Marcas);
            size_t processados = 0;
            for (const std::string& nome : NomesNaPasta(PastaEvento(c.Tipo)))
                processados += nome.ends_with("-procEventoMDFe.xml");
            EXPECT_EQ(processados, 1u);
            const auto guardado = GuardadoK1(c.Tipo);
            ASSERT_TRUE(guardado);
            EXPECT_EQ(guardado->nProt, Registro.nProt);
        });
}

// The same faults over the registration of the same event kept in the other environment under its plain name: the
// authority's answer goes under its protocol's name beside it, and the same action 6 s later finds it there and
// records it without a second send. The other environment's file stays as it was.
TEST_F(EventosMdfe, SegundaAcaoAchaOEventoGuardadoAoLadoDoOutroAmbiente) {
    for (const TEventoK1& c : EventosK1()) {
        std::string outro;
        RegistradoSemGravar(
            c,
            [&](const TCommitPerdido&, const TRespostaGuardada& Registro, size_t Antes) {
                EXPECT_NE(Registro.Arquivo, ProcessadoK1(c.Tipo));
                c.Acao("");
                EsperarExecutor();
                EXPECT_EQ(Eventos().size(), Antes + 1);
                EXPECT_EQ(Linha("5")[c.Coluna], "1");
                EXPECT_EQ(Marcas(ChaveCTe(101)), c.Marcas);
                EXPECT_EQ(LerArquivoBytes(ProcessadoK1(c.Tipo)), outro);
            },
            [&] {
                outro = RegistradoNoOutroAmbiente(c.Tipo, "931000000000999");
                GravarArquivoTexto(ProcessadoK1(c.Tipo), outro);
            });
    }
}

// The same faults; 6 s later "Consultar Não Encerrados" is answered without manifest 5, which the authority holds
// closed or cancelled: the record ends so, its CT-e marked, from the registration kept on disk, without a second
// event; the clerk is told when the query recorded it.
TEST_F(EventosMdfe, ConsultaSemOManifestoGravaOEventoGuardado) {
    for (const TEventoK1& c : EventosK1())
        RegistradoSemGravar(c, [&](const TCommitPerdido& Falha, const TRespostaGuardada& Registro, size_t Antes) {
            autoridade_.DefinirRegras(json::array());  // nothing seeded again: manifest 5 stays as it ended
            if (!Falha.Gravou)
                prompter_.EsperarMensagem(std::string(c.Evento) + " (protocolo " + Registro.nProt +
                                          ") e agora foi gravado no banco de dados: nada foi enviado de novo.");
            ConsultarLista();
            const auto lista = Lista();
            ASSERT_EQ(lista.size(), 1u);
            EXPECT_EQ(lista[0][0], K2);
            EXPECT_EQ(Eventos().size(), Antes + 1);
            const auto manifesto = Linha("5");
            EXPECT_EQ(manifesto[0], "1");
            EXPECT_EQ(manifesto[c.Coluna], "1");
            EXPECT_EQ(Marcas(ChaveCTe(101)), c.Marcas);
        });
}

// A closing kept on disk of manifest 5, which the server holds open (as a lost COMMIT left it), whose record by the
// query is lost too: the clerk is told its protocol and that the query finishes it; the next query does, without a
// second event.
TEST_F(EventosMdfe, ConsultaQueNaoGravaDizComoConcluir) {
    M().show();
    Reabrir5();
    const TEventoK1 encerramento = EventosK1()[0];
    encerramento.Acao("");
    EsperarExecutor();
    ASSERT_EQ(Eventos().size(), 1u);
    const auto registro = GuardadoK1(teEncerramento);
    ASSERT_TRUE(registro);
    Atualizar("UPDATE `mdfe` SET `encerrado` = 0 WHERE `nummdfe` = '5'");
    autoridade_.DefinirRegras(json::array());

    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    TRetransmissor retransmissor({.Marca = "`encerrado` = 1 WHERE", .PerderPedido = true});
    Religar(conexao, retransmissor.Atraves(direta));
    prompter_.EsperarErro(TextoRespostaNaoGravada(encerramento.Evento, registro->nProt, "Consultar Não Encerrados"));
    ConsultarLista();
    EXPECT_EQ(Linha("5")[1], "0");
    prompter_.EsperarMensagem(std::string(encerramento.Evento) + " (protocolo " + registro->nProt +
                              ") e agora foi gravado no banco de dados: nada foi enviado de novo.");
    ConsultarLista();
    EXPECT_EQ(Linha("5")[1], "1");
    EXPECT_EQ(Eventos().size(), 1u);
    Religar(conexao, direta);
}

// Manifest 5 cancelled after the list of manifests not closed was read: by "Cancelar MDFE", then with the COMMIT of
// its record run with its reply lost, and never delivered (the registration kept on disk, the server holding it
// open). The double click on it in the list then sends no closing: the record ends cancelled and not closed, with
// the cancellation's CT-e marks, and the clerk is told why by the manifest's number, a cancellation kept recorded
// first.
TEST_F(EventosMdfe, EncerramentoDoCanceladoNadaEnvia) {
    const TEventoK1 cancelamento = EventosK1()[1];
    const auto encerrarSemEnviar = [&](const std::string& Gravado) {
        const size_t antes = Eventos().size();
        prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", true);
        prompter_.EsperarMensagem(Gravado + "O MDF-e 5 está cancelado e não pode ser encerrado: nada foi enviado.");
        DoisCliquesEmK1();
        EsperarExecutor();
        EXPECT_EQ(Eventos().size(), antes);
        for (const auto& e : Eventos()) EXPECT_EQ(Elemento(e.Corpo, "tpEvento"), "110111");
        const auto manifesto = Linha("5");
        EXPECT_EQ(manifesto[1], "0");
        EXPECT_EQ(manifesto[2], "1");
        EXPECT_EQ(Marcas(ChaveCTe(101)), cancelamento.Marcas);
    };
    M().show();
    Reabrir5();
    cancelamento.Acao("");
    EsperarExecutor();
    ASSERT_EQ(Linha("5")[2], "1");
    encerrarSemEnviar("");
    RegistradoSemGravar(cancelamento, [&](const TCommitPerdido& Falha, const TRespostaGuardada& Registro, size_t) {
        encerrarSemEnviar(Falha.Gravou ? ""
                                       : "O cancelamento do MDF-e 5 foi registrado na SEFAZ (protocolo " +
                                             Registro.nProt + ") e agora foi gravado no banco de dados. ");
    });
}

// A cancellation kept on disk of manifest 5, which the server holds open, whose record by the closing is lost: the
// clerk is told its protocol and that the double click finishes it; the next one does. No closing is sent.
TEST_F(EventosMdfe, EncerramentoQueNaoGravaOCancelamentoDizComoConcluir) {
    M().show();
    Reabrir5();
    const TEventoK1 cancelamento = EventosK1()[1];
    cancelamento.Acao("");
    EsperarExecutor();
    const auto registro = GuardadoK1(teCancelamento);
    ASSERT_TRUE(registro);
    Atualizar("UPDATE `mdfe` SET `cancelado` = 0 WHERE `nummdfe` = '5'");

    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    TRetransmissor retransmissor({.Marca = "`cancelado` = 1 WHERE", .PerderPedido = true});
    Religar(conexao, retransmissor.Atraves(direta));
    prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", true);
    prompter_.EsperarErro(TextoRespostaNaoGravada(cancelamento.Evento, registro->nProt, EventosK1()[0].Botao));
    DoisCliquesEmK1();
    EsperarExecutor();
    EXPECT_EQ(Linha("5")[2], "0");
    prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", true);
    prompter_.EsperarMensagem(std::string(cancelamento.Evento) + " (protocolo " + registro->nProt +
                              ") e agora foi gravado no banco de dados. O MDF-e 5 está cancelado e não pode ser "
                              "encerrado: nada foi enviado.");
    DoisCliquesEmK1();
    EsperarExecutor();
    EXPECT_EQ(Linha("5")[2], "1");
    EXPECT_EQ(Eventos().size(), 1u);
    Religar(conexao, direta);
}

// Another station's record of manifest 5's cancellation holds its transaction open while the clerk double clicks
// manifest 5 in the list: the closing waits for the manifest's lock and, once that station commits, is refused from
// the row it left. No closing is sent.
TEST_F(EventosMdfe, EncerramentoEsperaOCancelamentoEmCurso) {
    M().show();
    Reabrir5();
    std::atomic<bool> clicado = false;
    const auto b = TransacaoAbertaEmOutraEstacao("UPDATE `mdfe` SET `cancelado` = 1 WHERE `nummdfe` = '5'",
                                                 [&] { return clicado.load(); });
    prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", true);
    prompter_.EsperarMensagem("O MDF-e 5 está cancelado e não pode ser encerrado: nada foi enviado.");
    DoisCliquesEmK1();
    clicado = true;
    b->Terminar();
    EsperarExecutor();
    EXPECT_EQ(b->Falha, "");
    EXPECT_TRUE(Eventos().empty());
    EXPECT_EQ(Linha("5")[1], "0");
}

// Station B records manifest 5's closing (or cancellation), registered by the authority, while A's query of the
// manifests not closed is on its way: A's reply, which still lists manifest 5, writes nothing over it and tells the
// clerk so; the row of the list shows it closed when it is. The double click on it then sends nothing.
TEST_F(EventosMdfe, ConsultaNaoReabreOEventoGravadoEmOutraEstacao) {
    M().show();
    const struct {
        TpcnTpEvento Tipo;
        const char* Mensagem;
        std::vector<std::string> Estado;  // enviado, encerrado, cancelado
        const char* Situacao;             // of its row of the list
        const char* Recusa;               // of the double click
    } casos[] = {
        {teEncerramento,
         "O MDF-e 5 está encerrado no servidor: a consulta não o gravou como não encerrado.",
         {"1", "1", "0"},
         "Encerrado",
         "O MDF-e 5 já está encerrado: nada foi enviado."},
        {teCancelamento,
         "O MDF-e 5 está cancelado no servidor: a consulta não o gravou como não encerrado.",
         {"1", "0", "1"},
         "Não Encerrado",
         "O MDF-e 5 está cancelado e não pode ser encerrado: nada foi enviado."},
    };
    const QVariant id = QString::fromStdString(Consultar("SELECT `id` FROM `mdfe` WHERE `nummdfe` = '5'")[0][0]);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Mensagem);
        Atualizar("UPDATE `mdfe` SET `enviado` = 1, `encerrado` = 0, `cancelado` = 0 WHERE `nummdfe` = '5'");
        Regras(json::array());
        if (!M().PanelEncerrados->isHidden())
            QTest::mouseClick(M().findChild<QPushButton*>("btnFecharEncerrados"), Qt::LeftButton);
        const auto b = OutraMesa("5");
        TConexaoBanco& conexaoB = b->Modulo.zconection_talvi;
        prompter_.EsperarMensagem(c.Mensagem);
        QTest::mouseClick(M().btnNaoEncerrados, Qt::LeftButton);
        EmTransacao(conexaoB, [&] { GravarEventoMdfe(conexaoB, c.Tipo, id, "5"); });
        EsperarExecutor();
        auto manifesto = Linha("5");
        EXPECT_EQ(std::vector<std::string>(manifesto.begin(), manifesto.begin() + 3), c.Estado);
        ASSERT_EQ(Lista().size(), 2u);
        EXPECT_EQ(Lista()[0][1], c.Situacao);

        prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", true);
        prompter_.EsperarMensagem(c.Recusa);
        DoisCliquesEmK1();
        EsperarExecutor();
        EXPECT_TRUE(Eventos().empty());
        manifesto = Linha("5");
        EXPECT_EQ(std::vector<std::string>(manifesto.begin(), manifesto.begin() + 3), c.Estado);
    }
}

// "Cancelar MDFE" on manifest 5 held cancelled by the server, or closed, or open with its closing kept on disk
// (recorded first), and the double click closing of it held closed: refused before anything is asked or sent, the
// record as the server holds it, its row of the list shown closed when it is.
TEST_F(EventosMdfe, ManifestoDoServidorDecideSemEnviar) {
    M().show();
    const struct {
        const char* Caso;
        const char* Marca;  // the column the server holds 1, if any
        bool EncerramentoGuardado;
        bool Encerrar;  // the double click on the list; else "Cancelar MDFE"
        const char* Mensagem;
        std::vector<std::string> Estado;  // enviado, encerrado, cancelado
        const char* Situacao;             // of its row of the list
    } casos[] = {
        {"cancelled, then cancelled",
         "cancelado",
         false,
         false,
         "O MDF-e 5 já está cancelado: nada foi enviado.",
         {"1", "0", "1"},
         "Não Encerrado"},
        {"closed, then cancelled",
         "encerrado",
         false,
         false,
         "O MDF-e 5 está encerrado e não pode ser cancelado: nada foi enviado.",
         {"1", "1", "0"},
         "Encerrado"},
        {"its closing kept, then cancelled",
         nullptr,
         true,
         false,
         "O MDF-e 5 está encerrado e não pode ser cancelado: nada foi enviado.",
         {"1", "1", "0"},
         "Encerrado"},
        {"closed, then closed",
         "encerrado",
         false,
         true,
         "O MDF-e 5 já está encerrado: nada foi enviado.",
         {"1", "1", "0"},
         "Encerrado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Reabrir5();
        if (c.Marca) Atualizar(std::string("UPDATE `mdfe` SET `") + c.Marca + "` = 1 WHERE `nummdfe` = '5'");
        std::string gravado;
        if (c.EncerramentoGuardado) {
            EventosK1()[0].Acao("");
            EsperarExecutor();
            const auto registro = GuardadoK1(teEncerramento);
            ASSERT_TRUE(registro);
            Atualizar("UPDATE `mdfe` SET `encerrado` = 0 WHERE `nummdfe` = '5'");
            gravado = "O encerramento do MDF-e 5 foi registrado na SEFAZ (protocolo " + registro->nProt +
                      ") e agora foi gravado no banco de dados. ";
        }
        const size_t antes = Eventos().size();
        if (c.Encerrar)
            prompter_.EsperarConfirmacao("Deseja realmente encerrar este MDFE?", true);
        else
            EscolherArquivo5();
        prompter_.EsperarMensagem(gravado + c.Mensagem);
        if (c.Encerrar)
            DoisCliquesEmK1();
        else
            QTest::mouseClick(M().btnCancelarMdfe, Qt::LeftButton);
        NadaEnviado(antes, c.Estado, c.Situacao);
    }
}

// Another manifest's file: both keys named, nothing sent or changed.
TEST_F(EventosMdfe, CancelamentoDeOutroManifestoRecusado) {
    Regras(json::array());
    IrPara("8");
    Cancelar("erro de digitacao", DivergenciaChave(K1, ChaveMdfe(8), "MDF-e"));
    EXPECT_TRUE(Eventos().empty());
    EXPECT_EQ(Linha("8")[2], "0");
    EXPECT_EQ(Linha("5")[2], "0");
}

// A current row without a key, of the file's number, takes the file's key.
TEST_F(EventosMdfe, CancelamentoDaLinhaSemChave) {
    Regras(json::array());
    Atualizar("UPDATE `mdfe` SET `chave_acesso` = NULL WHERE `nummdfe` = '5'");
    IrPara("5");
    Cancelar("erro de digitacao");
    EXPECT_EQ(Eventos().size(), 1u);
    const auto linha = Linha("5");
    EXPECT_EQ(linha[2], "1");
    EXPECT_EQ(linha[4], K1);
}

// Manifest 5's file whose issuer was renamed after the authorization and signed again with another key carries a
// valid signature, but not the digest its protocol authorized: the cancellation refuses it before asking anything,
// naming both digests, and nothing is sent or changed.
TEST_F(EventosMdfe, CancelamentoDeOutroTextoRecusado) {
    Regras(json::array());
    IrPara("5");
    const std::string autorizado = ManifestoK1().Xml();
    const std::string forjado = AssinadoDeNovoComOutroEmitente(autorizado, "MDFe", "infMDFe");
    GravarArquivoTexto(ArquivoK1(), forjado);
    prompter_.EsperarArquivo("Selecione o MDFe", ArquivoK1());
    EXPECT_EQ(MensagemDe<EROZuException>([&] { M().CancelarMdfe(); }), RecusaDeOutroTexto(autorizado, forjado, K1));
    EXPECT_TRUE(Eventos().empty());
    EXPECT_EQ(Linha("5")[2], "0");
}

TEST_F(EventosMdfe, CancelamentoSemJustificativa) {
    Regras(json::array());
    IrPara("5");
    Cancelar(std::nullopt);
    EXPECT_TRUE(Eventos().empty());
    EXPECT_EQ(Linha("5")[2], "0");
}

// A file named for manifest 5's closing counts only when it is the authority's registration of that closing: one of
// another key, of another sequence or a rejection is ignored and the closing is sent; a registration written with
// blanks in its protocol's tags ("<nProt >") closes the row without a send, under its own protocol, not the
// manifest's authorization that its request names.
TEST_F(EventosMdfe, EncerramentoGuardadoSoQuandoEARespostaDoEvento) {
    const std::string processado = ProcessadoK1(teEncerramento);
    Regras(json::array());
    ConsultarLista();
    const std::string autorizacao = Lista()[0][5];
    ASSERT_FALSE(autorizacao.empty());
    const std::string ambiente =
        "<tpAmb>" + TipoAmbienteToStr(M().ROZuMDFe1().Configuracoes().WebServices().Ambiente) + "</tpAmb>";
    const auto guardado = [&](const std::string& Chave, const std::string& Sequencia, const std::string& CStat,
                              const std::string& Protocolo) {
        return "<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><eventoMDFe "
               "versao=\"3.00\"><infEvento Id=\"ID110112" +
               K1 + "01\">" + ambiente + "<chMDFe>" + K1 +
               "</chMDFe><tpEvento>110112</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versao=\"3.00\"><evEncMDFe>"
               "<descEvento>Encerramento</descEvento><nProt>" +
               autorizacao +
               "</nProt></evEncMDFe></detEvento></infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento>" +
               ambiente + "<cStat>" + CStat + "</cStat><chMDFe>" + Chave +
               "</chMDFe><tpEvento>110112</tpEvento><nSeqEvento>" + Sequencia + "</nSeqEvento>" + Protocolo +
               "</infEvento></retEventoMDFe></procEventoMDFe>";
    };
    const std::string registrado = "931000000000555";
    const struct {
        const char* Caso;
        std::string Texto;
        bool Enviado;
    } casos[] = {
        {"another key's", guardado(K2, "1", "135", "<nProt>" + registrado + "</nProt>"), true},
        {"another sequence's", guardado(K1, "2", "135", "<nProt>" + registrado + "</nProt>"), true},
        {"a rejection", guardado(K1, "1", "631", ""), true},
        {"blanks in the protocol's tags", guardado(K1, "1", "135", "<nProt >" + registrado + "</nProt >"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Atualizar("UPDATE `mdfe` SET `enviado` = 1, `encerrado` = 0, `cancelado` = 0 WHERE `nummdfe` = '5'");
        Regras(json::array());
        ConsultarLista();
        GravarArquivoTexto(processado, c.Texto);
        const size_t antes = Eventos().size();
        Encerrar(true, TDepois::Mensagem);
        ASSERT_EQ(Eventos().size(), antes + (c.Enviado ? 1 : 0));
        EXPECT_EQ(Linha("5")[1], "1");
        const auto lido = GuardadoK1(teEncerramento);
        ASSERT_TRUE(lido);
        if (c.Enviado)
            EXPECT_NE(lido->nProt, registrado);
        else
            EXPECT_EQ(M().MemoResp->toPlainText().toStdString(),
                      "O encerramento do MDF-e 5 foi registrado na SEFAZ (protocolo " + registrado + ").");
    }
}

// Another station closes manifest 5, or cancels it, recording it through its own connection as its own road does,
// while this station's clerk writes the justification of "Cancelar MDFE": no cancellation is sent, the row stays as
// the other station left it (never closed and cancelled), its row of the list shown closed when it is, and the clerk is
// told by the manifest's number.
TEST_F(EventosMdfe, MudancaDuranteAJustificativaNadaEnvia) {
    const struct {
        const char* Caso;
        TpcnTpEvento Tipo;
        const char* Mensagem;
        std::vector<std::string> Estado;  // enviado, encerrado, cancelado
        const char* Situacao;             // of its row of the list
    } casos[] = {
        {"closed at another station",
         teEncerramento,
         "O MDF-e 5 está encerrado e não pode ser cancelado: nada foi enviado.",
         {"1", "1", "0"},
         "Encerrado"},
        {"cancelled at another station",
         teCancelamento,
         "O MDF-e 5 já está cancelado: nada foi enviado.",
         {"1", "0", "1"},
         "Não Encerrado"},
    };
    M().show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Reabrir5();
        const auto b = OutraMesa("5");
        const QVariant id = b->Modulo.zconection_talvi.Consultar("SELECT `id` FROM `mdfe` WHERE `nummdfe` = '5'")[0][0];
        const size_t antes = Eventos().size();
        EsperarCancelamento5();
        prompter_.AoMostrar([&] {
            TConexaoBanco& conexao = b->Modulo.zconection_talvi;
            EmTransacao(conexao, [&] { GravarEventoMdfe(conexao, c.Tipo, id, "5"); });
        });
        prompter_.EsperarMensagem(c.Mensagem);
        QTest::mouseClick(M().btnCancelarMdfe, Qt::LeftButton);
        NadaEnviado(antes, c.Estado, c.Situacao);
    }
}

}  // namespace

}  // namespace mdfenew_eventos_test
