// A database kept from before the one-number rule: CT-e 1 authorized under series "1", its processed file kept at this
// station, and an unsent twin (series "001", or number "001") that computes the same key. One key, one record: no road
// records the authorized CT-e's answer into the twin, "GERAR CTE" on the twin sends nothing and names the authorized
// record, and the start's advice (renumber or delete the twin) is followed to its end whether this station keeps the
// authorized file or not.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "FakeAuthority.h"
#include "ServicosFiscaisFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/ListasArquivos.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/mdfe/locnotas.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/DateTime.h"
#include "print/FerramentasPdf.h"

namespace {

constexpr const char* ProtocoloDoUm = "131300000000001";

// How the twin writes CT-e 1.
struct TGemeo {
    const char* Caso;
    const char* Numero;
    const char* Serie;
};
const TGemeo GemeosDoUm[] = {{"series \"001\"", "1", "001"}, {"number \"001\"", "001", "1"}};

class ChaveDeUmRegistro : public ServicosFiscais {
protected:
    // The NF-e key of the authorized record's line (0, which its document carries) and of the twin's (1).
    static std::string NFe(int Posicao) {
        return QString("31300911222333000181550010000000%1").arg(Posicao + 1, 12, 10, QChar('0')).toStdString();
    }

    ChaveDeUmRegistro() { RegistrarJanelasMdfe(); }

    // The authorized CT-e 1 and the twin G, each with its own NF-e line; the authorized file kept in the company's
    // CT-e folder when Guardado, else only at another station's folder (arquivo_ either way).
    void Antigos(const TGemeo& G, bool Guardado) {
        Itens().Cancel();
        Nota().Cancel();
        for (const char* tabela : {"itensnota", "notassai", "envio_cte", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM ") + tabela);
        for (const char* chave : {"numero_da_serie", "numero_do_cte"})
            Executar(std::string("ALTER TABLE notassai DROP INDEX IF EXISTS ") + chave);
        const std::string outra = estacao_.Base() + "/outra/";
        std::filesystem::remove_all(outra);
        std::filesystem::create_directories(outra);
        std::filesystem::remove_all(PastaCTe());
        std::filesystem::create_directories(PastaCTe());
        chave_ = GravarCTe(outra + "1-cte.xml", 1, ProtocoloDoUm, [](cte::TCTe& C) {
            C.infCTeNorm.infDoc.infNFe.Items(0).chave = NFe(0);
            C.ide.serie = 1;
            C.ide.cCT = CodigoNumericoDoNumero(1);
            C.ide.dhEmi = EncodeDateTime(2030, 9, 30, 9, 0, 0);
        });
        arquivo_ = (Guardado ? PastaCTe() : outra) + chave_ + "-cte.xml";
        std::filesystem::rename(outra + "1-cte.xml", arquivo_);
        NovoRegistro("1",
                     {{"Serie", "1"},
                      {"OP4", "57"},
                      {"Enviada", 1},
                      {"Chave_acesso", QString::fromStdString(chave_)},
                      {"Protocolo", ProtocoloDoUm}},
                     {{{"Cor", QString::fromStdString(NFe(0))}, {"ValorTotal", 100.0}}});
        autorizado_ = Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0].toString().toStdString();
        NovoRegistro(G.Numero,
                     {{"Serie", G.Serie}, {"OP4", "57"}, {"Enviada", 0}, {"Chave_acesso", ""}, {"Protocolo", ""}},
                     {{{"Cor", QString::fromStdString(NFe(1))}, {"ValorTotal", 200.0}}});
        gemeo_ = Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0].toString().toStdString();
        NoGemeo();
    }
    void NoGemeo() {
        Nota().Refresh();
        ASSERT_TRUE(Nota().Locate("INDEX", {QVariant(QString::fromStdString(gemeo_).toLongLong())}));
        J().PageControl->setCurrentIndex(1);
    }
    std::string Tudo() { return Conteudo("notassai") + Conteudo("itensnota"); }
    // "do CT-e 1 da série 1 (registro 7, autorizado)".
    std::string Autorizado() const { return "do CT-e 1 da série 1 (registro " + autorizado_ + ", autorizado)"; }

    // The IMPORTAR CTE tab shown on the folder of Arquivo.
    void AbaImportar(const std::string& Arquivo) {
        for (int i = 0; i < J().PageControl->count(); ++i)
            if (J().PageControl->widget(i)->isAncestorOf(J().BitBtn54)) J().PageControl->setCurrentIndex(i);
        J().DirectoryListBox1->DefinirPasta(std::filesystem::path(Arquivo).parent_path().string());
    }

    std::string chave_, arquivo_, autorizado_, gemeo_;
    TComServicoGravador impressao_;
};

// "GERAR CTE" on the twin at the station keeping the authorized file sends nothing and records nothing, naming the
// authorized record and what to do.
TEST_F(ChaveDeUmRegistro, GerarCTeNoGemeo) {
    for (const TGemeo& g : GemeosDoUm) {
        SCOPED_TRACE(g.Caso);
        Antigos(g, true);
        const std::string antes = Tudo();
        prompter_.EsperarErro(
            "GERAR CTE: O CT-e " + std::string(g.Numero) + " desta janela calcula a chave " + chave_ +
            ", da autorização guardada nesta estação, e a chave " + chave_ + " já é " + Autorizado() +
            ": nada foi enviado nem gravado. Cada chave é de um só registro. Se o CT-e " + g.Numero +
            " desta janela é de outro serviço, dê a ele outro número em \"Numero CTE\" e clique em GRAVAR; se "
            "não, exclua-o em \"Excluir CTE\".");
        Clicar(J().BitBtn8);
        EXPECT_EQ(Tudo(), antes);
        EXPECT_EQ(Acoes(), std::vector<std::string>{});
    }
}

// Each road that takes a file as a record's, given the authorized record's file on the twin: nothing is recorded into
// either record, and the clerk reads why. The roads that pick their record from the file's number refuse it while two
// records hold that number, as before.
TEST_F(ChaveDeUmRegistro, ArquivoDoAutorizadoNoGemeo) {
    std::unique_ptr<QWidget> busca(CriarJanela("Tfrmlocnotas", "Localizar Notas", &J()));
    auto* localizar = dynamic_cast<Tfrmlocnotas*>(busca.get());
    ASSERT_NE(localizar, nullptr);
    // The REIMPRIMIR query finds the key authorized.
    autoridade_.DefinirRegras(nlohmann::json::array(
        {RegraDaAcao("cteConsultaCT", {{"protocolo", {{"cStat", 100}, {"xMotivo", "Autorizado o uso do CT-e"}}}})}));
    enum class TEstrada { PegarChave, PegarChaveMdfe, Reimprimir, CarregarCTe, Recarregar, Lote };
    const struct {
        const char* Nome;
        TEstrada Estrada;
    } estradas[] = {
        {"the editor's Pegar chave", TEstrada::PegarChave},
        {"the MDF-e search window's Pegar chave", TEstrada::PegarChaveMdfe},
        {"REIMPRIMIR", TEstrada::Reimprimir},
        {"Carregar CT-eletronico", TEstrada::CarregarCTe},
        {"Recarregar as chaves", TEstrada::Recarregar},
        {"Carregar CTE em lote", TEstrada::Lote},
    };
    for (const TGemeo& g : GemeosDoUm)
        for (const auto& e : estradas) {
            SCOPED_TRACE(std::string(g.Caso) + ", " + e.Nome);
            Antigos(g, true);
            const std::string antes = Tudo();
            const std::string numero = g.Numero;
            const std::string deOutro = "já é " + Autorizado() + ", não do registro " + gemeo_ +
                                        ". Cada chave é de um só registro. Se o CT-e " + numero + " do registro " +
                                        gemeo_ +
                                        " é de outro serviço, dê a ele outro número em \"Numero CTE\" e clique em "
                                        "GRAVAR; se não, exclua-o em \"Excluir CTE\".";
            const std::string doArquivo = "O arquivo traz a autorização do CT-e " + numero + " pela SEFAZ (protocolo " +
                                          ProtocoloDoUm + "), e a chave " + chave_ + " ";
            const std::string numeroDoGemeo = " não foi carregado: o número " + numero + " já é do CT-e " + numero +
                                              " da série " + g.Serie + " (registro " + gemeo_ +
                                              "); cada número guarda um só CT-e.";
            switch (e.Estrada) {
                case TEstrada::PegarChave:
                case TEstrada::PegarChaveMdfe:
                    prompter_.EsperarArquivo("Selecione a CTE", arquivo_);
                    prompter_.EsperarMensagem(doArquivo + deOutro + " O registro não foi alterado.");
                    if (e.Estrada == TEstrada::PegarChave) {
                        ClicarComMouse(J().BitBtn48);
                    } else {
                        localizar->show();
                        ClicarComMouse(localizar->btnPegarChave);
                        localizar->hide();
                    }
                    break;
                case TEstrada::Reimprimir:
                    prompter_.EsperarArquivo("Selecione a CTE", arquivo_);
                    prompter_.EsperarMensagemIniciada(
                        "A resposta da SEFAZ à consulta do arquivo escolhido traz a autorização do CT-e " + numero +
                        " pela SEFAZ (protocolo ");
                    ClicarComMouse(J().BitBtn14);
                    J().ExecutorFiscal().AguardarTermino();
                    ASSERT_FALSE(prompter_.Registro.empty());
                    EXPECT_NE(prompter_.Registro.back().find("), e a chave " + chave_ + " " + deOutro +
                                                             " O DACTE foi impresso, e nada foi gravado no CT-e " +
                                                             numero + "."),
                              std::string::npos)
                        << prompter_.Registro.back();
                    break;
                case TEstrada::CarregarCTe:
                    // The window's record is the twin; the authorized record holds the number.
                    AbaImportar(arquivo_);
                    prompter_.EsperarArquivo("Selecione o CT-e", arquivo_);
                    prompter_.EsperarErro("Carregar CT-eletronico: Arquivo " + arquivo_ +
                                          " não foi carregado: o número 1 já é do CT-e 1 da série 1 (registro " +
                                          autorizado_ + "); cada número guarda um só CT-e.");
                    ClicarComMouse(J().BitBtn42);
                    break;
                case TEstrada::Recarregar:
                case TEstrada::Lote: {
                    AbaImportar(arquivo_);
                    QPushButton* botao = e.Estrada == TEstrada::Recarregar ? J().BitBtn54 : J().BitBtn64;
                    prompter_.EsperarErro(std::string(e.Nome) +
                                          ": o arquivo não foi carregado. O motivo está na lista.");
                    ClicarComMouse(botao);
                    const std::string linha = "Arquivo " + chave_ + "-cte.xml" + numeroDoGemeo;
                    bool listada = false;
                    for (int i = 0; i < J().ListBox1->count(); ++i)
                        listada = listada || J().ListBox1->item(i)->text().toStdString() == linha;
                    EXPECT_TRUE(listada) << linha;
                    break;
                }
            }
            EXPECT_EQ(Tudo(), antes);
            J().PageControl->setCurrentIndex(1);
        }
}

// The start's advice followed to its end on the twin: at the station keeping the authorized file, renumbering or
// deleting it asks which NF-e are its own, offering none of the authorized document's; at a station without that file
// it is refused, naming the file to bring, until the file is brought. Then each NF-e is on one record, the authorized
// record as it was, and the next start lists nothing.
TEST_F(ChaveDeUmRegistro, ConselhoDaPartidaSeguidoAteOFim) {
    const struct {
        const TGemeo* Gemeo;
        bool Guardado;
        bool Excluir;  // "Excluir CTE", else the number 5 given in "Numero CTE"
        const char* Linhas;
    } casos[] = {
        {&GemeosDoUm[0], true, false, "1|0; 5|1"},
        {&GemeosDoUm[0], false, true, "1|0"},
        {&GemeosDoUm[1], true, true, "1|0"},
        {&GemeosDoUm[1], false, false, "1|0; 5|1"},
    };
    for (const auto& c : casos) {
        const TGemeo& g = *c.Gemeo;
        SCOPED_TRACE(std::string(g.Caso) + (c.Guardado ? ", file kept here" : ", file kept elsewhere") +
                     (c.Excluir ? ", deleted" : ", renumbered"));
        Antigos(g, c.Guardado);
        TConexaoBanco& conexao = J().Modulo().zconection_talvi;
        ASSERT_EQ(AtualizarNumeracao(conexao).size(), 1u);
        const auto autorizado = Consultar("SELECT * FROM notassai WHERE `INDEX` = " + autorizado_);
        const std::string numero = g.Numero;
        const auto clicar = [&] {
            NoGemeo();
            if (c.Excluir) {
                prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE " + numero + "?", true);
            } else {
                Digitar(J().EditNotaFiscal, "5");
                SairDoControle(J().EditNotaFiscal);
            }
        };
        const auto botao = [&] { ClicarComMouse(c.Excluir ? J().BtExcluir : J().BitBtn12); };
        if (!c.Guardado) {
            const std::string antes = Tudo();
            clicar();
            std::string pasta = PastaCTe();
            pasta.pop_back();
            prompter_.EsperarErro(std::string(c.Excluir ? "Excluir CTE: O CT-e " + numero + " não foi excluído"
                                                        : "GRAVAR CTE: O CT-e " + numero + " não mudou de número") +
                                  ": o número " + numero + " é também " + Autorizado() +
                                  ", e esta estação não guarda o documento autorizado dele, que diz quais NF-e do "
                                  "número são dele. Copie o arquivo " +
                                  chave_ + "-cte.xml da estação que emitiu esse CT-e para a pasta " + pasta +
                                  " e tente de novo.");
            botao();
            EXPECT_EQ(Tudo(), antes);
            if (Nota().Editando()) Nota().Cancel();
            std::filesystem::rename(arquivo_, PastaCTe() + chave_ + "-cte.xml");
        }
        clicar();
        prompter_.EsperarMarcacao(
            "O número " + numero + " deste CT-e (registro " + gemeo_ + ") é também " + Autorizado() +
                ", e as notas fiscais se ligam ao CT-e só pelo número: cada um deles mostra as de todos. Marque as "
                "NF-e que são deste CT-e: " +
                (c.Excluir ? "elas são excluídas com ele" : "elas passam com ele ao número 5") +
                ", e as não marcadas ficam no número " + numero + ". Sem nenhuma marcada, só o CT-e " +
                (c.Excluir ? "é excluído." : "muda de número.") + " As NF-e do documento autorizado " + Autorizado() +
                " ficam com ele e não são oferecidas.",
            {"NF-e " + NFe(1) + " (200,00)"}, std::vector<size_t>{0});
        if (!c.Excluir)
            prompter_.EsperarMensagem("O CT-e " + numero +
                                      " passou a ser o CT-e 5, com o financeiro dele e a NF-e marcada. O número " +
                                      numero + " continua dos outros registros que o têm, com as NF-e não marcadas.");
        botao();
        EXPECT_EQ(Consultar("SELECT * FROM notassai WHERE `INDEX` = " + autorizado_), autorizado);
        std::string linhas;
        for (const auto& l : Consultar("SELECT NumNota, CAST(RIGHT(Cor, 1) AS UNSIGNED) - 1 FROM itensnota ORDER BY 1"))
            linhas +=
                (linhas.empty() ? "" : "; ") + l[0].toString().toStdString() + "|" + l[1].toString().toStdString();
        EXPECT_EQ(linhas, c.Linhas);
        EXPECT_EQ(AtualizarNumeracao(conexao), std::vector<std::string>{});
    }
}

// A database left with the key in both records: no road records it into either, and the clerk reads both named.
TEST_F(ChaveDeUmRegistro, ChaveEmDoisRegistros) {
    for (const TGemeo& g : GemeosDoUm) {
        SCOPED_TRACE(g.Caso);
        Antigos(g, true);
        Executar("UPDATE notassai SET Enviada = 1, Chave_acesso = '" + chave_ + "', Protocolo = '" + ProtocoloDoUm +
                 "' WHERE `INDEX` = " + gemeo_);
        const std::string antes = Tudo();
        const std::string donos[][2] = {{autorizado_, gemeo_}, {gemeo_, autorizado_}};
        for (const auto& [registro, outro] : donos) {
            SCOPED_TRACE("record " + registro);
            const bool noGemeo = registro == gemeo_;
            const std::string numero = noGemeo ? g.Numero : "1";
            Nota().Refresh();
            ASSERT_TRUE(Nota().Locate("INDEX", {QVariant(QString::fromStdString(registro).toLongLong())}));
            J().PageControl->setCurrentIndex(1);
            prompter_.EsperarArquivo("Selecione a CTE", arquivo_);
            prompter_.EsperarMensagem(
                "O arquivo traz a autorização do CT-e " + numero + " pela SEFAZ (protocolo " + ProtocoloDoUm +
                "), e a chave " + chave_ + " já é do CT-e " + (noGemeo ? "1" : g.Numero) + " da série " +
                (noGemeo ? "1" : g.Serie) + " (registro " + outro + ", autorizado), não do registro " + registro +
                ". Cada chave é de um só registro, e o CT-e " + numero + " do registro " + registro +
                " a guarda também: nada é gravado em nenhum deles. Confira na SEFAZ de qual CT-e é a chave. O "
                "registro não foi alterado.");
            ClicarComMouse(J().BitBtn48);
            EXPECT_EQ(Tudo(), antes);
        }
    }
}

// No record holds the key of the authorization kept here (the send's write was lost), and two unsent records compute
// it: neither takes it, by "Pegar chave" or "GERAR CTE", both named; once one of them is given another number, the
// other takes it.
TEST_F(ChaveDeUmRegistro, ChaveCalculadaPorDois) {
    Antigos(GemeosDoUm[0], true);
    Executar("UPDATE notassai SET Enviada = 0, Chave_acesso = '', Protocolo = '' WHERE `INDEX` = " + autorizado_);
    const std::string um = autorizado_;  // CT-e 1 of series "1", now unsent
    const std::string antes = Tudo();
    const std::string ambos = "nenhum registro guarda a chave " + chave_ + ", e o CT-e 1 da série 1 (registro " + um +
                              ", não enviado) e o CT-e 1 da série 001 (registro " + gemeo_ +
                              ", não enviado) calculam essa mesma chave";
    const std::string conselho =
        "Nenhum deles recebe a chave enquanto outro a calcular: dê outro número em \"Numero CTE\" (GRAVAR), ou exclua "
        "em \"Excluir CTE\", cada CT-e que não é o dessa chave";
    for (const std::string& registro : {um, gemeo_}) {
        SCOPED_TRACE("record " + registro);
        Nota().Refresh();
        ASSERT_TRUE(Nota().Locate("INDEX", {QVariant(QString::fromStdString(registro).toLongLong())}));
        J().PageControl->setCurrentIndex(1);
        prompter_.EsperarArquivo("Selecione a CTE", arquivo_);
        prompter_.EsperarMensagem("O arquivo traz a autorização do CT-e 1 pela SEFAZ (protocolo " +
                                  std::string(ProtocoloDoUm) + "), e " + ambos + ". " + conselho +
                                  ". O registro não foi alterado.");
        ClicarComMouse(J().BitBtn48);
        EXPECT_EQ(Tudo(), antes);
        prompter_.EsperarErro("GERAR CTE: O CT-e 1 desta janela calcula a chave " + chave_ +
                              ", da autorização guardada nesta estação, e " + ambos +
                              ": nada foi enviado nem gravado. " + conselho + ".");
        Clicar(J().BitBtn8);
        EXPECT_EQ(Tudo(), antes);
    }
    EXPECT_EQ(Acoes(), std::vector<std::string>{});

    NoGemeo();
    Digitar(J().EditNotaFiscal, "5");
    SairDoControle(J().EditNotaFiscal);
    prompter_.EsperarMarcacao(
        "O número 1 deste CT-e (registro " + gemeo_ + ") é também do CT-e 1 da série 1 (registro " + um +
            ", não enviado), e as notas fiscais se ligam ao CT-e só pelo número: cada um deles "
            "mostra as de todos. Marque as NF-e que são deste CT-e: elas passam com ele ao número "
            "5, e as não marcadas ficam no número 1. Sem nenhuma marcada, só o CT-e muda de "
            "número.",
        {"NF-e " + NFe(0) + " (100,00)", "NF-e " + NFe(1) + " (200,00)"}, std::vector<size_t>{1});
    prompter_.EsperarMensagem(
        "O CT-e 1 passou a ser o CT-e 5, com o financeiro dele e a NF-e marcada. O número 1 continua dos outros "
        "registros que o têm, com as NF-e não marcadas.");
    ClicarComMouse(J().BitBtn12);

    Nota().Refresh();
    ASSERT_TRUE(Nota().Locate("INDEX", {QVariant(QString::fromStdString(um).toLongLong())}));
    prompter_.EsperarArquivo("Selecione a CTE", arquivo_);
    ClicarComMouse(J().BitBtn48);
    EXPECT_EQ(Consultar("SELECT Enviada, Chave_acesso, Protocolo FROM notassai WHERE `INDEX` = " + um),
              (std::vector<std::vector<QVariant>>{{1, QString::fromStdString(chave_), ProtocoloDoUm}}));
}

}  // namespace
