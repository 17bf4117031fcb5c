#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/backoffice/financeiro/BaixasDuplicatas.h"
#include "app/base/ArquivosEstacao.h"

namespace {

using TLinhas = std::vector<std::vector<std::string>>;

// CT-e 8 "A PRAZO" in 2 x 450, saved once by the main window (station A): its movement and its two open
// instalments stored.
class GravacaoCTeEBaixa : public RegistroCTe {
protected:
    GravacaoCTeEBaixa() {
        GravarNota(chave::TIPONOTA, "SIMPLES");
        GravarTipo(chave::FINANCEIRO, "NF");
        NovoRegistro("8",
                     {{"CondicaoPag", "A PRAZO"},
                      {"BOLETO1", "001"},
                      {"BOLETO2", "002"},
                      {"VENC1", QDate(2030, 10, 30)},
                      {"VENC2", QDate(2030, 11, 29)},
                      {"VALOR1", 450.0},
                      {"VALOR2", 450.0}},
                     {{{"ValorUnit", 900.0}}});
        J().GravarCTe();
        movimento_ = ColunaNota("8", "movimento");
    }

    TLinhas Parcelas() {
        TLinhas linhas;
        for (const auto& linha : Consultar(
                 "SELECT Historico, Quitado, Valor FROM lancpag WHERE Numnota = ? ORDER BY Historico", {movimento_})) {
            linhas.emplace_back();
            for (const QVariant& v : linha) linhas.back().push_back(v.toString().toStdString());
        }
        return linhas;
    }

    // Station B, on its own data module and connection, settles instalment 1 as its finance window showed it
    // (open, 450): what it was told, empty when it was done.
    std::string BaixarNaEstacaoB() {
        Tfrmmodule m;
        Conectar(m, true);
        for (const char* nome : {"tbllancamento", "tblduplicli", "TBLQUITADOS"}) m.DataSet(nome).Open();
        m.DataSet("tbllancamento").Refresh();
        if (!m.DataSet("tbllancamento").Locate("Movimento", {movimento_})) return "movement not found";
        if (!m.DataSet("tblduplicli").Locate("Historico", {"DUPLICATA NFe8/1 DE 2"})) return "instalment not found";
        try {
            return baixas::Baixar(m) ? "" : "not settled";
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    QVariant movimento_;
};

void MostrarAba(QTabWidget* Abas, QWidget* Controle) {
    for (QWidget* w = Controle; w; w = w->parentWidget())
        if (const int aba = Abas->indexOf(w); aba >= 0) Abas->setCurrentIndex(aba);
}

// Station A saves CT-e 8 again with an observation typed (and, in some cases, the name that its movement copies)
// while station B settles instalment 1: B before A's save, or B while A's save has read the instalments and holds
// its transaction open. The receipt stays, instalment 2 stays open, nothing is written twice, and no station is
// told of a deadlock; the typing is stored.
TEST_F(GravacaoCTeEBaixa, BaixaDeOutraEstacaoDuranteAGravacao) {
    struct Caso {
        const char* Descricao;
        bool Nome;     // the name is typed too: the movement is written by A's save
        bool Durante;  // B settles while A's save is under way
    };
    const Caso casos[] = {
        {"observation, B before", false, false},
        {"observation, B during", false, true},
        {"observation and name, B during", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        Executar("UPDATE lancpag SET Quitado = 'A RECEBER', Formpag = '30/60 dias' WHERE Numnota = " +
                 movimento_.toString().toStdString());
        IrPara("8");
        std::string falhaB = "not run";
        std::thread b;
        std::atomic<bool> feita = false;  // B's settlement ended
        if (!c.Durante) falhaB = BaixarNaEstacaoB();
        const QMetaObject::Connection durante =
            c.Durante ? QObject::connect(J().Gauge1, &QProgressBar::valueChanged,
                                         [&](int Valor) {
                                             if (Valor != 75 || b.joinable()) return;
                                             // A has read the instalments: B starts, and A goes on once B is
                                             // done or waits for a row A holds.
                                             b = std::thread([&] {
                                                 falhaB = BaixarNaEstacaoB();
                                                 feita = true;
                                             });
                                             EsperarSessaoBloqueada(banco_.Conexao(), banco_.Nome(),
                                                                    [&] { return feita.load(); });
                                         })
                      : QMetaObject::Connection();
        const std::string observacao = std::string("Entrega agendada ") + c.Descricao;
        MostrarAba(J().PageControl, J().DBMemo3);
        Digitar(J().DBMemo3, observacao);
        if (c.Nome) {
            MostrarAba(J().PageControl, J().EditRazaoSocial);
            Digitar(J().EditRazaoSocial, "Ação Cliente S/A");
        }
        ClicarComMouse(J().BitBtn12);
        QObject::disconnect(durante);
        if (b.joinable()) b.join();

        EXPECT_EQ(falhaB, "");
        EXPECT_EQ(Parcelas(), (TLinhas{{"DUPLICATA NFe8/1 DE 2", "RECEBIDA", "450"},
                                       {"DUPLICATA NFe8/2 DE 2", "A RECEBER", "450"}}));
        const std::string opcional = ColunaNota("8", "OPCIONAL").toString().toStdString();
        EXPECT_NE(opcional.find(observacao), std::string::npos) << opcional;
        EXPECT_EQ(Consultar("SELECT COUNT(*) FROM lancbanco WHERE NotaFiscal = 8")[0][0].toInt(), 1);
    }
}

}  // namespace
