// Every road of the CT-e editor that stores the record makes the checks "GRAVAR" makes: GRAVAR itself, the moves, a
// row picked in the list, "Atualizar", leaving a box that stores, the program's end and a company change answered
// "Gravar e ...", and the correction letter's key prompt followed by a move. On a database kept from before the
// one-number rule (CT-e 1 authorized, with its line and its movement received, and an unsent twin of series "001"),
// the twin's typing and CT-e 1's key (with its protocol and "Enviada" ticked) typed into the unsent CT-e 2 are refused
// in GRAVAR's words, under the road's caption: nothing stored nor derived, the window kept on the record with the
// typing. A save GRAVAR accepts is stored by each road.

#include <string>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/correcao/correcao.h"
#include "app/cte/nota.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/rtl/Pastas.h"

namespace {

constexpr const char* ChaveAutorizadaDoUm = "31300912345678000195570010000000011000000010";
constexpr const char* ProtocoloAutorizadoDoUm = "131300000000001";
constexpr const char* ChaveDeNinguem = "31300912345678000195570010000000021000000020";

enum class TCaminhoGravacao {
    Gravar,
    Anterior,
    Proxima,
    Lista,
    Atualizar,
    SaidaDaCaixa,
    FimDoPrograma,
    TrocaDeEmpresa,
    Carta
};

const struct {
    const char* Nome;
    TCaminhoGravacao Caminho;
} CaminhosDaGravacao[] = {
    {"GRAVAR", TCaminhoGravacao::Gravar},
    {"CTE Anterior", TCaminhoGravacao::Anterior},
    {"Proxima CTE", TCaminhoGravacao::Proxima},
    {"a row picked in the list", TCaminhoGravacao::Lista},
    {"Atualizar", TCaminhoGravacao::Atualizar},
    {"Tel Contato left", TCaminhoGravacao::SaidaDaCaixa},
    {"the window closed, \"Gravar e sair\"", TCaminhoGravacao::FimDoPrograma},
    {"the letter's key prompt, then CTE Anterior", TCaminhoGravacao::Carta},
    {"Alterar the company, \"Gravar e trocar\"", TCaminhoGravacao::TrocaDeEmpresa},
};

// What the clerk types, and into which record.
struct TDigitacaoPorCaminho {
    const char* Caso;
    bool NoGemeo;      // the twin of CT-e 1, else CT-e 2
    const char* Nome;  // into "RazaoSocial"; null: nothing
    // Into "Chave_acesso", at the letter's prompt on its road; null: nothing (at the prompt, a key no record holds).
    const char* Chave;
    bool Enviada;  // "Enviada" ticked and CT-e 1's protocol typed
    bool Recusada;
};

const TDigitacaoPorCaminho DigitacoesPorCaminho[] = {
    {"a name typed into the twin", true, "Digitado no Gêmeo", nullptr, false, true},
    {"CT-e 1's key typed into CT-e 2", false, nullptr, ChaveAutorizadaDoUm, false, true},
    {"CT-e 1's key and protocol typed into CT-e 2, Enviada ticked", false, nullptr, ChaveAutorizadaDoUm, true, true},
    {"a name typed into CT-e 2", false, "Digitado no Dois", nullptr, false, false},
};

class GravacaoPorCaminho : public RegistroCTe {
protected:
    GravacaoPorCaminho() {
        EmpresaSimplesComTransportadora();
        GravarTipo(chave::FINANCEIRO, "NF");
        J().resize(1280, 900);
        // The station names the test server and the company its database, so that "Alterar" connects to it again.
        const TParametrosConexao servidor = ParametrosServidorTeste();
        TIniEstacao config(TArquivoEstacao::ConfigCte);
        config.Gravar(chave::zhost, servidor.Host);
        config.Gravar(chave::zport, std::to_string(servidor.Porta));
        config.Gravar(chave::zroot, servidor.Usuario);
        config.Gravar(chave::zsenha, TROZuSegredo(PastaInstalacao()).Cifrar(servidor.Senha));
        config.Gravar(chave::usuario, "u");
        empresas_.Conexao().Executar("UPDATE `empresa` SET `Banco` = ?", {QString::fromStdString(banco_.Nome())});
        modulo_.DataSet("tblempresa").Refresh();
    }

    // CT-e 1 of series 1 authorized (45,50, its movement received), its unsent twin of series "001" (11,00) and the
    // unsent CT-e 2, each with its own line, without the unique keys on the numbers; the window on the twin or on
    // CT-e 2, its CTES tab shown.
    void Antigos(bool NoGemeo) {
        Itens().Cancel();
        Nota().Cancel();
        for (const char* tabela : {"itensnota", "notassai", "envio_cte", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        for (const char* chave : {"numero_da_serie", "numero_do_cte"})
            Executar(std::string("ALTER TABLE notassai DROP INDEX IF EXISTS ") + chave);
        const auto registro = [&](const char* Numero, const char* Serie, double Valor, const TColunas& Outras) {
            TColunas colunas{{"Serie", Serie}, {"OP4", "57"}, {"ValorTotalNOTA", Valor}};
            colunas.insert(colunas.end(), Outras.begin(), Outras.end());
            NovoRegistro(Numero, colunas,
                         {{{"Cor", QString("313009112223330001815500100000%1").arg(Valor * 100, 14, 'f', 0, '0')},
                           {"ValorUnit", Valor}}});
            return Consultar("SELECT MAX(`INDEX`) FROM notassai")[0][0];
        };
        autorizado_ = registro("1", "1", 45.5,
                               {{"Enviada", 1},
                                {"Chave_acesso", ChaveAutorizadaDoUm},
                                {"Protocolo", ProtocoloAutorizadoDoUm},
                                {"movimento", 501.0},
                                {"CondicaoPag", "A VISTA"}})
                          .toString()
                          .toStdString();
        Inserir("lancbanco",
                {{"Movimento", 501.0}, {"NotaFiscal", 1.0}, {"EspecieNota", "NF"}, {"ValorTotalNOTA", 45.5}});
        Inserir("lancpag", {{"Numnota", 501.0}, {"Valor", 45.5}, {"QUITADO", "RECEBIDA"}});
        const QVariant gemeo = registro("1", "001", 11.0, {});
        const QVariant dois = registro("2", "1", 20.0, {});
        Nota().Refresh();
        ASSERT_TRUE(Nota().Locate("INDEX", {NoGemeo ? gemeo : dois}));
        if (!J().isVisible()) J().show();
        J().PageControl->setCurrentIndex(1);
    }

    std::string Gravado() { return Conteudo("notassai") + Conteudo("itensnota"); }
    std::string Movimentos() { return Conteudo("lancbanco") + Conteudo("lancpag"); }

    // The refusal GRAVAR gives the typing D, in its words.
    std::string Recusa(const TDigitacaoPorCaminho& D) {
        if (D.NoGemeo)
            return "O CT-e 1 não foi gravado: o número 1 já é do CT-e 1 da série 1 (registro " + autorizado_ +
                   "); cada número guarda um só CT-e. Dê a ele outro número na caixa \"Numero CTE\", ou exclua o "
                   "registro que não deve ficar.";
        return "O CT-e 2 não foi gravado: a chave " + std::string(ChaveAutorizadaDoUm) +
               " já é do CT-e 1 da série 1 (registro " + autorizado_ +
               ", autorizado); cada chave guarda um só CT-e. Corrija a caixa \"Chave_acesso\" (ou \"Protocolo\"), ou "
               "apague-a, e grave de novo.";
    }
    // The key the clerk gives on that road.
    static std::string ChaveDigitada(const TDigitacaoPorCaminho& D, TCaminhoGravacao C) {
        return D.Chave ? D.Chave : C == TCaminhoGravacao::Carta ? ChaveDeNinguem : "";
    }

    // The typing D, as the clerk gives it before road C.
    void DigitarAntes(const TDigitacaoPorCaminho& D, TCaminhoGravacao C) {
        if (D.Nome) Digitar(J().EditRazaoSocial, D.Nome);
        if (D.Enviada) {
            ClicarComMouse(J().DBCheckBox2);
            Digitar(J().DBEdit9, ProtocoloAutorizadoDoUm);
        }
        if (D.Chave && C != TCaminhoGravacao::Carta) Digitar(J().DBEdit4, D.Chave);
    }

    // The tab holding the control clicked.
    void MostrarAba(QWidget* Controle) {
        QTabBar* abas = J().PageControl->tabBar();
        for (int i = 0; i < J().PageControl->count(); ++i)
            if (J().PageControl->widget(i)->isAncestorOf(Controle))
                QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
        ASSERT_TRUE(Controle->isVisible());
    }

    // The clerk takes road C after the typing D, whose refusal is told after the road's caption.
    void Percorrer(TCaminhoGravacao C, const TDigitacaoPorCaminho& D) {
        const std::string recusa = Recusa(D);
        const auto recusada = [&](const std::string& Legenda) {
            if (D.Recusada) prompter_.EsperarErro(Legenda + recusa);
        };
        const auto gravarE = [&](const std::string& Antes, const std::string& Verbo, const std::string& NaoFeito) {
            prompter_.EsperarEscolha("Há valores digitados e não gravados em:\n\n- " + std::string(TituloEdicaoCte) +
                                         "\n\nO que deseja fazer antes de " + Antes + "?",
                                     {"Gravar e " + Verbo, "Descartar e " + Verbo, "Não " + Verbo}, 0);
            recusada("GRAVAR CTE: ");
            if (D.Recusada)
                prompter_.EsperarMensagem("Os valores digitados em \"" + std::string(TituloEdicaoCte) +
                                          "\" não foram gravados: " + NaoFeito);
        };
        J().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&J()));
        switch (C) {
            case TCaminhoGravacao::Gravar:
                recusada("GRAVAR CTE: ");
                ClicarComMouse(J().BitBtn12);
                break;
            case TCaminhoGravacao::Anterior:
                recusada("CTE Anterior: ");
                ClicarComMouse(J().BitBtn5);
                break;
            case TCaminhoGravacao::Proxima:
                recusada("Proxima CTE: ");
                ClicarComMouse(J().BitBtn3);
                break;
            case TCaminhoGravacao::Lista: {
                MostrarAba(J().DBGrid2);
                recusada("");
                const QModelIndex primeira = J().DBGrid2->model()->index(0, 0);
                QTest::mouseClick(J().DBGrid2->viewport(), Qt::LeftButton, {},
                                  J().DBGrid2->visualRect(primeira).center());
                QApplication::processEvents();  // what the click leaves for the window's loop
                break;
            }
            case TCaminhoGravacao::Atualizar:
                recusada("Atualizar: ");
                ClicarComMouse(J().BitBtn61);
                break;
            case TCaminhoGravacao::SaidaDaCaixa:
                recusada("Tel Contato: ");
                QTest::mouseClick(J().DBEdit10, Qt::LeftButton);
                ASSERT_TRUE(J().DBEdit10->hasFocus());
                QTest::keyClick(J().DBEdit10, Qt::Key_Tab);
                ASSERT_FALSE(J().DBEdit10->hasFocus());
                break;
            case TCaminhoGravacao::FimDoPrograma:
                gravarE("sair do programa", "sair", "o programa continua aberto.");
                J().close();
                break;
            case TCaminhoGravacao::TrocaDeEmpresa:
                // The company picked in its list, read as it opens.
                MostrarAba(J().cbEmpresas);
                QTest::mouseClick(J().cbEmpresas, Qt::LeftButton);
                ASSERT_TRUE(J().cbEmpresas->view()->isVisible());
                QTest::keyClick(J().cbEmpresas->view(), Qt::Key_Return);
                ASSERT_EQ(J().edtEmpresa->text().toStdString(), "EMPRESA");
                gravarE("trocar de empresa", "trocar", "a empresa não foi trocada.");
                if (!D.Recusada) prompter_.EsperarMensagem("Empresa Atual EMPRESA");
                ClicarComMouse(J().btnAlterarEmpresa);
                break;
            case TCaminhoGravacao::Carta: {
                const std::string chave = ChaveDigitada(D, C);
                prompter_.EsperarPergunta("CHAVE DE ACESSO", "Chave da NF-e", "", chave);
                if (D.Chave)
                    prompter_.EsperarMensagem(
                        "A carta de correção não foi enviada: a chave " + chave +
                        " já é do CT-e 1 da série 1 (registro " + autorizado_ +
                        ", autorizado); cada chave guarda um só CT-e. Corrija a chave do CT-e 2.");
                else
                    prompter_.EsperarErroIniciado("correcao: Arquivo do CT-e não encontrado");
                ClicarComMouse(J().BitBtn16);
                if (auto* carta = J().findChild<Tfrmcorrecao*>("frmcorrecao", Qt::FindDirectChildrenOnly))
                    carta->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                J().activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&J()));
                recusada("CTE Anterior: ");
                ClicarComMouse(J().BitBtn5);
                break;
            }
        }
    }

    std::string autorizado_;  // CT-e 1's record (INDEX)
};

// Each road, refused: nothing stored nor derived, the clerk told in GRAVAR's words under the road's caption, the window
// on the record with the typing. Accepted: stored as GRAVAR stores it.
TEST_F(GravacaoPorCaminho, CadaCaminhoConfereComoGravar) {
    for (const TDigitacaoPorCaminho& d : DigitacoesPorCaminho)
        for (const auto& c : CaminhosDaGravacao) {
            SCOPED_TRACE(std::string(d.Caso) + ", " + c.Nome);
            Antigos(d.NoGemeo);
            const std::string gravado = Gravado(), movimentos = Movimentos();
            const std::string registro = Nota().FieldByName("INDEX").AsString();
            const std::string chave = ChaveDigitada(d, c.Caminho);
            DigitarAntes(d, c.Caminho);
            Percorrer(c.Caminho, d);
            if (d.Recusada) {
                EXPECT_EQ(Gravado(), gravado);
                EXPECT_EQ(Movimentos(), movimentos);
                EXPECT_TRUE(J().isVisible());
                EXPECT_EQ(Nota().FieldByName("INDEX").AsString(), registro);
                EXPECT_TRUE(Nota().Alterado());
                EXPECT_EQ(J().DBGrid2->currentIndex().row() + 1, Nota().RecNo());  // the list shows it too
                if (d.Nome) EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), d.Nome);
                EXPECT_EQ(J().DBEdit4->text().toStdString(), chave);
                EXPECT_EQ(J().DBCheckBox2->isChecked(), d.Enviada);
                EXPECT_EQ(J().DBEdit9->text().toStdString(), d.Enviada ? ProtocoloAutorizadoDoUm : "");
            } else {
                EXPECT_EQ(ColunaNota("2", "RazaoSocial").toString().toStdString(), d.Nome);
                EXPECT_EQ(ColunaNota("2", "Chave_acesso").toString().toStdString(), chave);
                EXPECT_EQ(J().isVisible(), c.Caminho != TCaminhoGravacao::FimDoPrograma);  // the program ended there
            }
        }
}

}  // namespace
