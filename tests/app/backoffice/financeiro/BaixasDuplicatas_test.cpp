#include "app/backoffice/financeiro/BaixasDuplicatas.h"

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "RetransmissorBanco.h"
#include "app/CliqueMouse.h"
#include "app/backoffice/financeiro/ALTERAVALOR.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/CANCELAMENTO.h"
#include "app/backoffice/financeiro/DATA.h"
#include "app/dados/ConfiguracaoBanco.h"

namespace {

using TLinhas = std::vector<std::vector<std::string>>;

// The four settlement windows, kept by the main window as the start-up ones, over movement 7 (Entrada "X" or
// Saida "X" as the case asks); the clock on 10/03/2023.
class Baixas : public JanelaCteAtual {
protected:
    Baixas() {
        baixa_ = new TFRMBAIXA(modulo_, &J());
        reparcelar_ = new TFRMALTERAVALOR(modulo_, &J());
        valorData_ = new TFRMDATA(modulo_, &J());
        cancelamento_ = new TFRMCANCELAMENTO(modulo_, &J());
        J().GuardarJanela("TFRMALTERAVALOR", reparcelar_);
        J().GuardarJanela("TFRMDATA", valorData_);
    }
    ~Baixas() override {
        for (QWidget* w : {static_cast<QWidget*>(baixa_.data()), static_cast<QWidget*>(reparcelar_.data()),
                           static_cast<QWidget*>(valorData_.data()), static_cast<QWidget*>(cancelamento_.data())})
            delete w;
    }

    void Sql(const std::string& Texto) { banco_.Conexao().Executar(Texto); }
    // Movement 7 of 100,00 on that side, with its party and account, current in the finance datasets.
    void Movimento(bool Receber) {
        Inserir("lancbanco", {{"Movimento", 7},
                              {"NotaFiscal", 7},
                              {"Entrada", Receber ? "X" : ""},
                              {"Saida", Receber ? "" : "X"},
                              {"ValorTotalNOTA", 100.0},
                              {"Formpag", "30 DIAS"},
                              {"Nome", "TRANSPORTES SERRA LTDA"},
                              {"Cnpj", "11222333000181"},
                              {"CodFornCC", "1.1.01"},
                              {"DescFornCC", "CAIXA GERAL"},
                              {"Recebedor", "Marta"}});
    }
    void Parcela(const char* Quitado, double Valor, const TColunas& Outras = {}) {
        TColunas colunas = {{"Numnota", 7},
                            {"Quitado", Quitado},
                            {"Valor", Valor},
                            {"DataVencimento", QDate(2023, 4, 9)},
                            {"Formpag", "30 DIAS"}};
        colunas.insert(colunas.end(), Outras.begin(), Outras.end());
        Inserir("lancpag", colunas);
    }
    void Abrir() { AbrirEm(modulo_); }
    // The finance datasets of a station's data module on movement 7.
    static void AbrirEm(Tfrmmodule& M) {
        for (const char* nome : {"tbllancamento", "tblduplicli", "TBLQUITADOS"}) M.DataSet(nome).Open();
        M.DataSet("tbllancamento").Refresh();
        ASSERT_TRUE(M.DataSet("tbllancamento").Locate("Movimento", {7}));
    }
    // Another station: its own data module, logged in on its own connection to the company's database.
    void Conectar(Tfrmmodule& M) {
        TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
        config.Empresa.Banco = banco_.Nome();
        config.Empresas.Banco = empresas_.Nome();
        M.ConfigurarConexoes(config);
        M.zconection_talvi.Conectar();
    }
    // A receivable of 900 in 2 x 450, instalments 1 and 2.
    void Novecentos() {
        Sql("DELETE FROM lancbanco");
        Sql("DELETE FROM lancpag");
        Movimento(true);
        Sql("UPDATE lancbanco SET ValorTotalNOTA = 900");
        Parcela("A RECEBER", 450, {{"Documento", 1}});
        Parcela("A RECEBER", 450, {{"Documento", 2}});
    }
    // Each instalment's state and value, in the order stored.
    TLinhas Situacoes() { return Consultar("SELECT Quitado, Valor FROM lancpag WHERE Numnota = 7 ORDER BY Documento"); }
    TLinhas Parcelas() {
        return Consultar(
            "SELECT Quitado, Valor, DATE_FORMAT(DataEmissao, '%d/%m/%Y'), DATE_FORMAT(DataVencimento, '%d/%m/%Y'), "
            "COALESCE(CentroCusto, ''), COALESCE(ContaBanco, ''), Formpag, Entrada, Saida, COALESCE(Nome, ''), "
            "COALESCE(`Plano Contas`, ''), COALESCE(Descricao, ''), COALESCE(CNPJ, ''), COALESCE(Operador, '') "
            "FROM lancpag WHERE Numnota = 7 ORDER BY Documento");
    }
    std::string ColunaMov(const char* Coluna) {
        return Consultar("SELECT `" + std::string(Coluna) + "` FROM lancbanco WHERE Movimento = 7")[0][0];
    }

    RelogioFixo relogio10_{EncodeDateTime(2023, 3, 10, 9, 30, 0)};
    QPointer<TFRMBAIXA> baixa_;
    QPointer<TFRMALTERAVALOR> reparcelar_;
    QPointer<TFRMDATA> valorData_;
    QPointer<TFRMCANCELAMENTO> cancelamento_;
};

// Settling takes today as the payment date unless one was typed; the side names the settled state.
TEST_F(Baixas, Baixar) {
    const struct {
        bool Receber;
        const char* Digitada;
        const char* Quitado;
        const char* Pagamento;
    } casos[] = {
        {true, "", "RECEBIDA", "10/03/2023"},
        {false, "05/03/2023", "PAGA", "05/03/2023"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Quitado);
        Sql("DELETE FROM lancbanco");
        Sql("DELETE FROM lancpag");
        Movimento(c.Receber);
        Parcela(c.Receber ? "A RECEBER" : "A PAGAR", 100);
        Abrir();
        baixa_->show();
        EXPECT_EQ(baixa_->edtTotal->text(), "100");
        Digitar(baixa_->edtDataPagamento, c.Digitada);
        baixa_->btnBaixar->click();
        EXPECT_FALSE(baixa_->isVisible());
        const TLinhas p = Parcelas();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0][0], c.Quitado);
        EXPECT_EQ(p[0][4], c.Pagamento);
        EXPECT_EQ(p[0][5], "Caixa");
        EXPECT_EQ(p[0][6], "A VISTA");
        EXPECT_EQ(ColunaMov("Formpag"), "A VISTA");
        EXPECT_TRUE(DS("tblduplicli").IsEmpty());
        EXPECT_EQ(DS("TBLQUITADOS").RecordCount(), 1);
    }
}

// Part of a receivable or a payable settled: the rest falls due on the date typed, with the movement's party and
// account; only a receivable gets a payment date.
TEST_F(Baixas, Reparcelar) {
    const struct {
        bool Receber;
        std::vector<std::string> Quitada, Nova;
    } casos[] = {
        {true,
         {"RECEBIDA", "40", "10/03/2023", "09/04/2023", "10/03/2023", "", "30 DIAS"},
         {"A RECEBER", "60", "10/03/2023", "20/04/2023", "", "", "", "1", "0", "TRANSPORTES SERRA LTDA", "1.1.01",
          "CAIXA GERAL", "11222333000181", "Marta"}},
        {false,
         {"PAGA", "40", "10/03/2023", "09/04/2023", "", "", "30 DIAS"},
         {"A PAGAR", "60", "10/03/2023", "20/04/2023", "", "", "", "0", "1", "TRANSPORTES SERRA LTDA", "1.1.01",
          "CAIXA GERAL", "11222333000181", "Marta"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Quitada[0]);
        Sql("DELETE FROM lancbanco");
        Sql("DELETE FROM lancpag");
        Movimento(c.Receber);
        Parcela(c.Receber ? "A RECEBER" : "A PAGAR", 100);
        Abrir();
        baixa_->show();
        baixa_->btnReparcelar->click();
        ASSERT_TRUE(reparcelar_->isVisible());
        EXPECT_EQ(reparcelar_->edtRecebido->text(), "100");
        EXPECT_EQ(reparcelar_->edtValorAnterior->text(), "100");
        EXPECT_EQ(reparcelar_->edtProximaParcela->text(), "09/04/2023");
        reparcelar_->edtRecebido->setText("40,00");
        reparcelar_->edtProximaParcela->setText("20/04/2023");
        reparcelar_->btnConcluir->click();
        EXPECT_FALSE(reparcelar_->isVisible());
        const TLinhas p = Parcelas();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(p[0].begin(), p[0].begin() + 7), c.Quitada);
        EXPECT_EQ(p[1], c.Nova);
        EXPECT_EQ(DS("tblduplicli").RecordCount(), 1);
        baixa_->hide();
    }
}

// Receiving the whole value or more leaves a new open row of what is left: nothing, or less than nothing.
TEST_F(Baixas, ReparcelarTudoOuMais) {
    const struct {
        const char* Recebido;
        const char* Resto;
    } casos[] = {{"100", "0"}, {"120,50", "-20.5"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Recebido);
        Sql("DELETE FROM lancbanco");
        Sql("DELETE FROM lancpag");
        Movimento(true);
        Parcela("A RECEBER", 100);
        Abrir();
        reparcelar_->show();
        reparcelar_->edtRecebido->setText(c.Recebido);
        reparcelar_->btnConcluir->click();
        const TLinhas p = Parcelas();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[1][0], "A RECEBER");
        EXPECT_EQ(p[1][1], c.Resto);
    }
}

// An amount that cannot be read, or a failing new row, leaves the instalment open at its value.
TEST_F(Baixas, ReparcelarComFalhaNaoMuda) {
    Movimento(true);
    Parcela("A RECEBER", 100);
    Abrir();
    const TLinhas antes = Parcelas();
    reparcelar_->show();
    reparcelar_->edtRecebido->setText("abc");
    prompter_.EsperarErro("'abc' não é um valor de ponto flutuante válido");
    reparcelar_->btnConcluir->click();
    EXPECT_TRUE(reparcelar_->isVisible());
    EXPECT_EQ(Parcelas(), antes);

    Sql("CREATE TRIGGER nova_parcela BEFORE INSERT ON lancpag FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'parcela recusada'");
    reparcelar_->edtRecebido->setText("40");
    prompter_.EsperarErro(
        "parcela recusada [INSERT INTO `lancpag` (`Numnota`, `DataEmissao`, `DataVencimento`, `Valor`, "
        "`Plano Contas`, `Descricao`, `CNPJ`, `Nome`,...]");
    reparcelar_->btnConcluir->click();
    EXPECT_EQ(Parcelas(), antes);
    EXPECT_EQ(DS("tblduplicli").FieldByName("Valor").AsFloat(), 100);
    EXPECT_EQ(DS("tblduplicli").FieldByName("Quitado").AsString(), "A RECEBER");
}

// A new value and date for one of two open instalments: the movement totals its open ones.
TEST_F(Baixas, AlterarValorEData) {
    Movimento(true);
    Sql("UPDATE lancbanco SET ValorTotalNOTA = 999");
    Parcela("A RECEBER", 60);
    Parcela("A RECEBER", 40);
    Abrir();
    DS("tblduplicli").First();
    baixa_->show();
    baixa_->btnAlterar->click();
    ASSERT_TRUE(valorData_->isVisible());
    EXPECT_EQ(valorData_->edtValor->text(), "60");
    EXPECT_EQ(valorData_->edtData->text(), "09/04/2023");
    valorData_->edtValor->setText("50");
    valorData_->edtData->setText("15/05/2023");
    valorData_->btnConcluir->click();
    EXPECT_FALSE(valorData_->isVisible());
    const TLinhas p = Parcelas();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0][0], "A RECEBER");
    EXPECT_EQ(p[0][1], "50");
    EXPECT_EQ(p[0][3], "15/05/2023");
    EXPECT_EQ(p[0][12], "11222333000181");
    EXPECT_EQ(p[1][1], "40");
    EXPECT_EQ(ColunaMov("ValorTotalNOTA"), "90");
    baixa_->hide();
}

// Reopening keeps the settled value and payment date.
TEST_F(Baixas, CancelarBaixa) {
    Movimento(true);
    Parcela("RECEBIDA", 70, {{"CentroCusto", "01/03/2023"}, {"ContaBanco", "Caixa"}});
    Abrir();
    cancelamento_->show();
    EXPECT_EQ(cancelamento_->edtTotal->text(), "70");
    cancelamento_->btnCancelar->click();
    EXPECT_FALSE(cancelamento_->isVisible());
    const TLinhas p = Parcelas();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][0], "A RECEBER");
    EXPECT_EQ(p[0][1], "70");
    EXPECT_EQ(p[0][4], "01/03/2023");
    EXPECT_EQ(p[0][6], "SEM DATA");
    EXPECT_EQ(ColunaMov("Formpag"), "SEM DATA");
    EXPECT_EQ(DS("tblduplicli").RecordCount(), 1);
}

// No instalment to act on, or no side marked: the message, nothing written.
TEST_F(Baixas, SemParcelaOuSemLado) {
    Movimento(true);
    Abrir();
    const std::string antes = ColunaMov("Formpag");
    prompter_.EsperarMensagem("NÃO HÁ DUPLICATA EM ABERTO NESTE MOVIMENTO.");
    baixa_->Baixar();
    prompter_.EsperarMensagem("NÃO HÁ DUPLICATA EM ABERTO NESTE MOVIMENTO.");
    valorData_->Concluir();
    prompter_.EsperarMensagem("NÃO HÁ DUPLICATA QUITADA NESTE MOVIMENTO.");
    cancelamento_->CancelarBaixa();
    EXPECT_EQ(ColunaMov("Formpag"), antes);
    EXPECT_TRUE(Parcelas().empty());

    Sql("UPDATE lancbanco SET Entrada = ''");
    Parcela("A RECEBER", 10);
    Abrir();
    prompter_.EsperarMensagem("MARQUE CONTAS A RECEBER OU CONTAS A PAGAR NO MOVIMENTO ANTES DE ALTERAR AS DUPLICATAS.");
    baixa_->Baixar();
    EXPECT_EQ(Parcelas()[0][0], "A RECEBER");
}

// A station's four settlement windows. The main window keeps only the first station's, which its list's buttons
// open; the other's are shown by themselves.
struct TEstacao {
    TFRMBAIXA* Baixa;
    TFRMALTERAVALOR* Reparcelar;
    TFRMDATA* ValorEData;
    TFRMCANCELAMENTO* Cancelamento;
    bool PelosBotoes;
};

// What the clerk does to an instalment (the first unless said), and the amount typed: "ALTERACAO DE VALORES" (the
// amount received), "&Baixar Duplicata", "VALOR E DATA" (the new value) or "&Cancelar Baixa".
enum class TAcao { Reparcelar, Baixar, ValorEData, Cancelar };
struct TPasso {
    TAcao Acao;
    const char* Valor = "";
    const char* Documento = "1";
};

// The window that acted, the instalment's value it showed before, and the control typed into (none when nothing
// is typed).
struct TFeito {
    QDialog* Janela;
    std::string Mostrado;
    QLineEdit* Digitado;
};

// A click on the instalment in a settlement window's list, when it lists it, as the clerk picks it.
void EscolherDuplicata(QTableView* Grade, const char* Numero) {
    const QAbstractItemModel* linhas = Grade->model();
    for (int l = 0; l < linhas->rowCount(); ++l) {
        const QModelIndex documento = linhas->index(l, 0);
        if (documento.data().toString() == Numero)
            QTest::mouseClick(Grade->viewport(), Qt::LeftButton, Qt::NoModifier, Grade->visualRect(documento).center());
    }
}

// The instalments a settlement window's list shows: number, value and state.
TLinhas Listadas(QTableView* Grade) {
    const QAbstractItemModel* m = Grade->model();
    TLinhas linhas;
    for (int l = 0; l < m->rowCount(); ++l)
        linhas.push_back({m->index(l, 0).data().toString().toStdString(),
                          m->index(l, 2).data().toString().toStdString(),
                          m->index(l, 4).data().toString().toStdString()});
    return linhas;
}

// The clerk's step at a station: the instalment picked in the list, the window opened, the amount typed and the
// window's button clicked. The list stays open unless the step was done.
TFeito Fazer(const TEstacao& E, const TPasso& P) {
    if (P.Acao == TAcao::Cancelar) {
        E.Cancelamento->show();
        EscolherDuplicata(E.Cancelamento->grdQuitadas, P.Documento);
        const std::string mostrado = E.Cancelamento->edtTotal->text().toStdString();
        ClicarComMouse(E.Cancelamento->btnCancelar);
        return {E.Cancelamento, mostrado, nullptr};
    }
    E.Baixa->show();
    EscolherDuplicata(E.Baixa->grdAbertas, P.Documento);
    if (P.Acao == TAcao::Baixar) {
        const std::string mostrado = E.Baixa->edtTotal->text().toStdString();
        ClicarComMouse(E.Baixa->btnBaixar);
        return {E.Baixa, mostrado, nullptr};
    }
    const bool reparcelar = P.Acao == TAcao::Reparcelar;
    QDialog* janela = reparcelar ? static_cast<QDialog*>(E.Reparcelar) : E.ValorEData;
    if (E.PelosBotoes)
        ClicarComMouse(reparcelar ? E.Baixa->btnReparcelar : E.Baixa->btnAlterar);
    else
        janela->show();
    EXPECT_TRUE(janela->isVisible());
    QLineEdit* digitado = reparcelar ? E.Reparcelar->edtRecebido : E.ValorEData->edtValor;
    const std::string mostrado =
        (reparcelar ? E.Reparcelar->edtValorAnterior : E.ValorEData->edtValor)->text().toStdString();
    Digitar(digitado, P.Valor);
    ClicarComMouse(reparcelar ? E.Reparcelar->btnConcluir : E.ValorEData->btnConcluir);
    if (!janela->isVisible()) E.Baixa->hide();
    return {janela, mostrado, digitado};
}

// Two stations on instalment 1 of a receivable of 900 in 2 x 450 (instalment 1 already received, for the reopening),
// both windows showing it as read: A settles, splits or reopens and settles it again, then B, whose windows still
// show it as it was, settles it, changes its value or reopens it. B is refused with what changed and writes nothing:
// A's receipt stays and the instalments still add up to 900. B's windows then show the server's rows, the amount B
// typed kept.
TEST_F(Baixas, OutraEstacaoBaixouAntes) {
    const struct {
        bool Recebida;  // instalment 1 received before both stations read it
        std::vector<TPasso> PassosA;
        TPasso PassoB;
        const char* Mostrava;
        const char* Agora;
        TLinhas Guardadas;
    } casos[] = {
        {false,
         {{TAcao::Reparcelar, "100"}},
         {TAcao::Reparcelar, "200"},
         "A RECEBER de R$ 450,00",
         "RECEBIDA de R$ 100,00",
         {{"RECEBIDA", "100"}, {"A RECEBER", "450"}, {"A RECEBER", "350"}}},
        {false,
         {{TAcao::Reparcelar, "100"}},
         {TAcao::Baixar},
         "A RECEBER de R$ 450,00",
         "RECEBIDA de R$ 100,00",
         {{"RECEBIDA", "100"}, {"A RECEBER", "450"}, {"A RECEBER", "350"}}},
        {false,
         {{TAcao::Baixar}},
         {TAcao::Reparcelar, "200"},
         "A RECEBER de R$ 450,00",
         "RECEBIDA de R$ 450,00",
         {{"RECEBIDA", "450"}, {"A RECEBER", "450"}}},
        {false,
         {{TAcao::Baixar}},
         {TAcao::ValorEData, "500"},
         "A RECEBER de R$ 450,00",
         "RECEBIDA de R$ 450,00",
         {{"RECEBIDA", "450"}, {"A RECEBER", "450"}}},
        {false,
         {{TAcao::Reparcelar, "100"}},
         {TAcao::ValorEData, "500"},
         "A RECEBER de R$ 450,00",
         "RECEBIDA de R$ 100,00",
         {{"RECEBIDA", "100"}, {"A RECEBER", "450"}, {"A RECEBER", "350"}}},
        {true,
         {{TAcao::Cancelar}, {TAcao::Reparcelar, "100"}},
         {TAcao::Cancelar},
         "RECEBIDA de R$ 450,00",
         "RECEBIDA de R$ 100,00",
         {{"RECEBIDA", "100"}, {"A RECEBER", "450"}, {"A RECEBER", "350"}}},
    };
    const TEstacao a{baixa_, reparcelar_, valorData_, cancelamento_, true};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Mostrava) + " then " + c.Agora + ", B typing \"" + c.PassoB.Valor + "\"");
        Novecentos();
        if (c.Recebida) Sql("UPDATE lancpag SET Quitado = 'RECEBIDA' WHERE Documento = 1");
        Abrir();
        Tfrmmodule outra;
        Conectar(outra);
        AbrirEm(outra);
        const TEstacao b{new TFRMBAIXA(outra, &J()), new TFRMALTERAVALOR(outra, &J()), new TFRMDATA(outra, &J()),
                         new TFRMCANCELAMENTO(outra, &J()), false};

        for (const TPasso& passo : c.PassosA) EXPECT_FALSE(Fazer(a, passo).Janela->isVisible());
        EXPECT_FALSE(baixa_->isVisible());
        ASSERT_EQ(Situacoes(), c.Guardadas);

        prompter_.EsperarErro("A DUPLICATA 1 MUDOU EM OUTRA ESTAÇÃO: esta janela a mostrava " +
                              std::string(c.Mostrava) + " e agora ela está " + c.Agora +
                              ". As duplicatas foram lidas de novo: confira-as antes de alterá-las.");
        const TFeito feito = Fazer(b, c.PassoB);
        EXPECT_EQ(feito.Mostrado, "450");
        EXPECT_TRUE(feito.Janela->isVisible());
        if (feito.Digitado) EXPECT_EQ(feito.Digitado->text().toStdString(), c.PassoB.Valor);
        EXPECT_EQ(Situacoes(), c.Guardadas);
        EXPECT_EQ(Consultar("SELECT SUM(Valor) FROM lancpag WHERE Numnota = 7")[0][0], "900");

        TDataSet& abertasB = outra.DataSet("tblduplicli");
        EXPECT_EQ(abertasB.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(abertasB.RecordCount(), static_cast<int>(c.Guardadas.size()) - 1);
        EXPECT_NE(abertasB.FieldByName("Documento").AsInteger(), 1);
        EXPECT_EQ(outra.DataSet("TBLQUITADOS").RecordCount(), 1);
        if (c.PassoB.Acao == TAcao::Reparcelar) {
            EXPECT_EQ(b.Reparcelar->edtValorAnterior->text().toStdString(), abertasB.FieldByName("Valor").AsString());
        }
        for (QWidget* w : std::initializer_list<QWidget*>{b.Baixa, b.Reparcelar, b.ValorEData, b.Cancelamento})
            delete w;
    }
}

// A settlement whose link dies as it commits, new logins refused for a few seconds: its COMMIT run with the reply
// lost, or never delivered. The window keeps showing instalment 3 as before; once the server answers, the clerk does
// the same again on instalment 3 as shown. Stored the first time, the second is refused naming what the server holds
// and the lists show the server's rows; never delivered, the second is done, on instalment 3. Either way instalment 3
// alone changed, once: no other instalment is touched.
TEST_F(Baixas, DeNovoAposFalhaDoEnlace) {
    constexpr int Recusa = 2;  // seconds the server refuses new sessions after the loss
    const struct {
        TPasso Passo;
        TLinhas Guardadas;     // state and value of instalments 1 to 4 (and the new one) once done
        const char* Recebido;  // the sum of the received instalments once done
        const char* Mostrava;
        const char* Agora;
    } acoes[] = {
        {{TAcao::Baixar, "", "3"},
         {{"A RECEBER", "450"}, {"A RECEBER", "450"}, {"RECEBIDA", "450"}, {"A RECEBER", "450"}},
         "450",
         "A RECEBER de R$ 450,00",
         "RECEBIDA de R$ 450,00"},
        {{TAcao::Reparcelar, "100", "3"},
         {{"A RECEBER", "450"}, {"A RECEBER", "450"}, {"RECEBIDA", "100"}, {"A RECEBER", "450"}, {"A RECEBER", "350"}},
         "100",
         "A RECEBER de R$ 450,00",
         "RECEBIDA de R$ 100,00"},
        {{TAcao::ValorEData, "500", "3"},
         {{"A RECEBER", "450"}, {"A RECEBER", "450"}, {"A RECEBER", "500"}, {"A RECEBER", "450"}},
         "0",
         "A RECEBER de R$ 450,00",
         "A RECEBER de R$ 500,00"},
        {{TAcao::Cancelar, "", "3"},
         {{"A RECEBER", "450"}, {"A RECEBER", "450"}, {"A RECEBER", "450"}, {"RECEBIDA", "450"}},
         "450",
         "RECEBIDA de R$ 450,00",
         "A RECEBER de R$ 450,00"},
    };
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const TParametrosConexao direta = conexao.Parametros();
    const TEstacao a{baixa_, reparcelar_, valorData_, cancelamento_, true};
    for (const TCommitPerdido& f : CommitsPerdidos(Recusa)) {
        for (const auto& c : acoes) {
            SCOPED_TRACE(std::string(f.Descricao) + ", " + c.Mostrava + " then " + c.Agora);
            Sql("DELETE FROM lancbanco");
            Sql("DELETE FROM lancpag");
            Movimento(true);
            Sql("UPDATE lancbanco SET ValorTotalNOTA = 1800");
            const bool cancelar = c.Passo.Acao == TAcao::Cancelar;
            for (int d = 1; d <= 4; ++d)
                Parcela(cancelar && d >= 3 ? "RECEBIDA" : "A RECEBER", 450, {{"Documento", d}});
            const TLinhas antes = Situacoes();
            const auto recebido = [this] {
                return Consultar("SELECT COALESCE(SUM(Valor), 0) FROM lancpag WHERE Quitado = 'RECEBIDA'")[0][0];
            };
            Abrir();
            const TRetransmissor retransmissor(f.Falha);
            Religar(conexao, retransmissor.Atraves(direta));
            QTableView* lista = cancelar ? cancelamento_->grdQuitadas : baixa_->grdAbertas;
            const TLinhas lidas = Listadas(lista);

            prompter_.EsperarErroIniciado("");
            const TFeito primeiro = Fazer(a, c.Passo);
            ASSERT_FALSE(prompter_.Registro.empty());
            EXPECT_NE(prompter_.Registro.back().find("Não foi possível ler de novo o que o servidor guarda"),
                      std::string::npos)
                << prompter_.Registro.back();
            EXPECT_TRUE(primeiro.Janela->isVisible());
            EXPECT_EQ(Situacoes(), f.Gravou ? c.Guardadas : antes);
            EXPECT_EQ(Listadas(lista), lidas) << "as before the settlement";

            QTest::qWait(Recusa * 1000 + 500);
            if (f.Gravou)
                prompter_.EsperarErro(
                    "A DUPLICATA 3 MUDOU NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM "
                    "RESPOSTA: esta janela a mostrava " +
                    std::string(c.Mostrava) + " e agora ela está " + c.Agora +
                    ". As duplicatas foram lidas de novo: confira-as antes de alterá-las.");
            const TFeito segundo = Fazer(a, c.Passo);
            EXPECT_EQ(Situacoes(), c.Guardadas);
            EXPECT_EQ(recebido(), c.Recebido);
            if (f.Gravou) {
                EXPECT_TRUE(segundo.Janela->isVisible());
                EXPECT_NE(Listadas(lista), lidas) << "the server's rows";
                EXPECT_EQ(Listadas(lista).size(),
                          std::stoul(Consultar(std::string("SELECT COUNT(*) FROM lancpag WHERE Quitado ") +
                                               (cancelar ? "=" : "<>") + " 'RECEBIDA'")[0][0]));
            }
            for (QWidget* w : std::initializer_list<QWidget*>{baixa_, reparcelar_, valorData_, cancelamento_})
                w->hide();
            Religar(conexao, direta);
        }
    }
}

// Two stations settle instalment 1 at the same moment, each on its own data module and connection, both having
// read it open at 450: one is done, the other refused and writes nothing. The receipt done is the one stored and
// the instalments add up to 900, whichever station the server takes first.
TEST_F(Baixas, DuasEstacoesAoMesmoTempo) {
    const struct {
        const char* Descricao;
        const char* RecebidoB;  // empty: the whole instalment
    } casos[] = {{"part and part", "200"}, {"part and whole", ""}};
    for (const auto& c : casos) {
        for (int rodada = 0; rodada < 3; ++rodada) {
            SCOPED_TRACE(std::string(c.Descricao) + " " + std::to_string(rodada));
            Novecentos();
            std::latch prontas(2);
            bool feitas[2] = {false, false};
            std::string falhas[2];
            const auto estacao = [&](int Indice) {
                Tfrmmodule m;
                Conectar(m);
                AbrirEm(m);
                prontas.arrive_and_wait();
                try {
                    if (Indice == 0)
                        feitas[0] = baixas::Reparcelar(m, "100", "450", "09/05/2023");
                    else if (*c.RecebidoB)
                        feitas[1] = baixas::Reparcelar(m, c.RecebidoB, "450", "09/05/2023");
                    else
                        feitas[1] = baixas::Baixar(m);
                } catch (const std::exception& e) {
                    falhas[Indice] = e.what();
                }
            };
            std::thread a(estacao, 0), b(estacao, 1);
            a.join();
            b.join();
            ASSERT_NE(feitas[0], feitas[1]) << falhas[0] << " / " << falhas[1];
            const int recusada = feitas[0] ? 1 : 0;
            EXPECT_EQ(falhas[recusada].rfind("A DUPLICATA 1 MUDOU EM OUTRA ESTAÇÃO: ", 0), 0u) << falhas[recusada];
            EXPECT_EQ(falhas[1 - recusada], "");
            const std::string recebido = feitas[0] ? "100" : (*c.RecebidoB ? c.RecebidoB : "450");
            EXPECT_EQ(Consultar("SELECT Quitado, Valor FROM lancpag WHERE Documento = 1"),
                      (TLinhas{{"RECEBIDA", recebido}}));
            EXPECT_EQ(Consultar("SELECT COUNT(*), SUM(Valor) FROM lancpag WHERE Numnota = 7 AND Quitado = 'RECEBIDA'"),
                      (TLinhas{{"1", recebido}}));
            EXPECT_EQ(Consultar("SELECT SUM(Valor) FROM lancpag WHERE Numnota = 7")[0][0], "900");
        }
    }
}

// Instalments written while the window stays made, each appended empty and then filled as the finance window
// writes them: shown, the window's columns are as wide as the values they list.
TEST_F(Baixas, ColunasMedidasAoMostrar) {
    Movimento(true);
    Abrir();
    baixa_->show();
    baixa_->hide();
    TDataSet& abertas = DS("tblduplicli");
    for (const double valor : {450.0, 1234.56}) {
        abertas.Append();
        abertas.FieldByName("Valor").SetAsFloat(valor);
        abertas.FieldByName("DataVencimento").SetAsDateTime(EncodeDate(2023, 4, 9));
        abertas.FieldByName("Quitado").SetAsString("A RECEBER");
        abertas.Post();
    }
    baixa_->show();
    const QTableView* grade = baixa_->grdAbertas;
    ASSERT_EQ(grade->model()->rowCount(), 2);
    for (const int coluna : {1, 2, 4}) {
        for (int linha = 0; linha < 2; ++linha) {
            const QString texto = grade->model()->index(linha, coluna).data().toString();
            SCOPED_TRACE(texto.toStdString());
            EXPECT_GT(grade->columnWidth(coluna), grade->fontMetrics().horizontalAdvance(texto));
        }
    }
}

// The four windows as the user sees them.
TEST_F(Baixas, Imagens) {
    Movimento(true);
    Parcela("A RECEBER", 60, {{"Nome", "TRANSPORTES SERRA LTDA"}, {"Documento", 1}});
    Parcela("A RECEBER", 40, {{"Nome", "TRANSPORTES SERRA LTDA"}, {"Documento", 2}});
    Parcela("RECEBIDA", 70, {{"Nome", "TRANSPORTES SERRA LTDA"}, {"Documento", 3}, {"CentroCusto", "01/03/2023"}});
    Abrir();
    baixa_->show();
    GravarImagem(baixa_, "TFRMBAIXA");
    reparcelar_->show();
    GravarImagem(reparcelar_, "TFRMALTERAVALOR");
    reparcelar_->hide();
    valorData_->show();
    GravarImagem(valorData_, "TFRMDATA");
    valorData_->hide();
    baixa_->hide();
    cancelamento_->show();
    GravarImagem(cancelamento_, "TFRMCANCELAMENTO");
    cancelamento_->hide();
}

}  // namespace
