#include "app/backoffice/financeiro/DuplicatasDoCte.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/FinanceiroCTe.h"

namespace {

using TLinhas = std::vector<std::vector<std::string>>;

// The instalment window over the main window's current record, Tipo.ini FINANCEIRO "NF", the clock on 10/03/2023.
class Duplicatas : public RegistroCTe {
protected:
    Duplicatas() {
        janela_ = new Tfrmdupli(modulo_, &J());
        GravarTipo(chave::FINANCEIRO, "NF");
    }
    ~Duplicatas() override { delete janela_.data(); }

    // CT-e 1234 of 100,00 dated 10/03/2023 "A PRAZO", with the columns given over those.
    void Cte(const TColunas& Colunas = {}, const std::string& Numero = "1234") {
        TColunas colunas = {{"DataEmissao", QDate(2023, 3, 10)}, {"CondicaoPag", "A PRAZO"}, {"ValorTotalNOTA", 100.0}};
        colunas.insert(colunas.end(), Colunas.begin(), Colunas.end());
        NovoRegistro(Numero, colunas, {{{"ValorUnit", 100.0}}});
    }
    void Escolher(int Item) {
        janela_->cbForma->setCurrentIndex(Item);
        Q_EMIT janela_->cbForma->activated(Item);
    }
    TLinhas Textos(const std::string& Sql) {
        TLinhas linhas;
        for (const auto& linha : Consultar(Sql)) {
            linhas.emplace_back();
            for (const QVariant& v : linha) linhas.back().push_back(v.isNull() ? "NULL" : v.toString().toStdString());
        }
        return linhas;
    }
    TLinhas MovimentosDoCte() {
        return Textos(
            "SELECT Movimento, Entrada, Saida, Historico, DescHist, DescFornCC, Formpag, ValorTotalNOTA "
            "FROM lancbanco WHERE NotaFiscal = 1234 ORDER BY Movimento");
    }
    // Every instalment but its key, which a regeneration renews.
    TLinhas ParcelasDoCte() {
        return Textos(
            "SELECT Numnota, Historico, Especie, Formpag, Quitado, Entrada, Saida, Valor, "
            "DATE_FORMAT(DataVencimento, '%d/%m/%Y') FROM lancpag ORDER BY Historico, Quitado");
    }

    RelogioFixo relogio10_{EncodeDateTime(2023, 3, 10, 9, 30, 0)};
    QPointer<Tfrmdupli> janela_;
};

// A count splits the total to the cent, the difference on the last (they add up to the total), due 30 days apart
// from today, and clears the slots above it; the calculator adds days to today.
TEST_F(Duplicatas, EscolhaPreencheAsParcelas) {
    Cte({{"BOLETO4", "XYZ"}, {"VENC4", QDate(2023, 1, 1)}, {"VALOR4", 9.0}});
    Escolher(2);
    TDataSet& nota = Nota();
    EXPECT_TRUE(nota.Editando());
    const char* vencimentos[] = {"09/04/2023", "09/05/2023", "08/06/2023"};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(janela_->edtBoleto[k - 1]->text().toStdString(), "00" + std::to_string(k));
        EXPECT_EQ(janela_->edtVenc[k - 1]->text().toStdString(), vencimentos[k - 1]);
        EXPECT_DOUBLE_EQ(nota.FieldByName("VALOR" + std::to_string(k)).AsFloat(), k < 3 ? 33.33 : 33.34);
    }
    for (const char* campo : {"BOLETO4", "VENC4", "VALOR4"}) EXPECT_TRUE(nota.FieldByName(campo).IsNull()) << campo;

    janela_->edtDias->setText("15");
    janela_->btnCalc->click();
    EXPECT_EQ(janela_->edtResultado->text(), "25/03/2023");
    janela_->btnVenc[3]->click();
    EXPECT_EQ(janela_->edtVenc[3]->text(), "25/03/2023");
    janela_->btnLimpar->click();
    for (QLineEdit* const* linha : {janela_->edtBoleto, janela_->edtVenc, janela_->edtValor})
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(linha[k]->text().isEmpty()) << k;

    prompter_.EsperarErro("'abc' não é um número inteiro válido");
    janela_->edtDias->setText("abc");
    janela_->btnCalc->click();
    EXPECT_EQ(janela_->edtResultado->text(), "25/03/2023");
}

// The side of the movement and of its instalments follows the record; only FINANCEIRO "NF" writes anything.
TEST_F(Duplicatas, LadoPelaNotaEChave) {
    const struct {
        const char* Financeiro;  // nullptr: no Tipo.ini
        const char* Entrada;
        const char* Saida;
        TLinhas Movimento;  // Entrada, Saida
        const char* Quitado;
        const char* ParcelaEntrada;
        const char* ParcelaSaida;
    } casos[] = {
        {"NF", "", "X", {{"X", ""}}, "A RECEBER", "1", "NULL"},
        {"NF", "C", "", {{"", "X"}}, "A PAGAR", "NULL", "1"},
        {"nf", "", "X", {}, nullptr, nullptr, nullptr},
        {nullptr, "", "X", {}, nullptr, nullptr, nullptr},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Financeiro ? c.Financeiro : "(sem Tipo.ini)") + " " + c.Entrada + "/" + c.Saida);
        if (Nota().Editando()) Nota().Cancel();
        Nota().SetFiltered(false);  // the editor shows entry documents so too
        Executar("DELETE FROM lancbanco");
        Executar("DELETE FROM lancpag");
        if (c.Financeiro)
            GravarTipo(chave::FINANCEIRO, c.Financeiro);
        else
            std::filesystem::remove(CaminhoArquivoEstacao(TArquivoEstacao::Tipo));
        Cte({{"Entrada", c.Entrada}, {"Saida", c.Saida}}, std::to_string(++numero));
        Escolher(2);
        janela_->btnGerar->click();
        const TLinhas lados = Textos("SELECT Entrada, Saida FROM lancbanco");
        EXPECT_EQ(lados, c.Movimento);
        const TLinhas parcelas = Textos("SELECT Quitado, Entrada, Saida FROM lancpag");
        if (!c.Quitado) {
            EXPECT_TRUE(parcelas.empty());
            continue;
        }
        ASSERT_EQ(parcelas.size(), 3u);
        for (const auto& p : parcelas)
            EXPECT_EQ(p, (std::vector<std::string>{c.Quitado, c.ParcelaEntrada, c.ParcelaSaida}));
    }
}

// Three instalments of an outgoing CT-e: the movement, its instalments and the record's link; the record's own
// save then writes the same rows.
TEST_F(Duplicatas, GeraOFinanceiroComoAGravacao) {
    Cte();
    Escolher(2);
    janela_->btnGerar->click();
    EXPECT_EQ(MovimentosDoCte(),
              (TLinhas{{"1", "X", "", "11", "DUPLICATA(S) DA NFe1234", "CAIXA GERAL", "30/60/90 dias", "100"}}));
    const TLinhas parcelas = ParcelasDoCte();
    ASSERT_EQ(parcelas.size(), 3u);
    EXPECT_EQ(parcelas[1][0], "1");
    EXPECT_EQ(parcelas[1][1], "DUPLICATA NFe1234/2 DE 3");
    EXPECT_EQ(parcelas[1][2], "DUPLICATA 002");
    EXPECT_EQ(parcelas[1][3], "30/60/90 dias");
    EXPECT_EQ(parcelas[1][4], "A RECEBER");
    EXPECT_EQ(parcelas[1][5], "1");
    EXPECT_EQ(parcelas[1][8], "09/05/2023");
    EXPECT_EQ(parcelas[1][7], "33.33");
    EXPECT_EQ(parcelas[2][7], "33.34");  // the difference on the last: they add up to 100
    EXPECT_EQ(Nota().FieldByName("movimento").AsInteger(), 1);

    J().GravarCTe();
    EXPECT_EQ(ColunaNota("1234", "movimento").toInt(), 1);
    EXPECT_EQ(MovimentosDoCte(),
              (TLinhas{{"1", "X", "", "11", "DUPLICATA(S) DA NFe1234", "CAIXA GERAL", "30/60/90 dias", "100"}}));
    EXPECT_EQ(ParcelasDoCte(), parcelas);
}

// Generating twice, by the button and on closing, gives the same rows; a settled instalment stays settled and
// is not written again; closing with no count chosen leaves the open instalments alone.
TEST_F(Duplicatas, RegeneracaoAoFechar) {
    Cte();
    janela_->show();
    Escolher(2);
    janela_->btnGerar->click();
    const TLinhas primeira = ParcelasDoCte();
    janela_->close();
    EXPECT_FALSE(janela_->isVisible());
    EXPECT_EQ(MovimentosDoCte().size(), 1u);
    EXPECT_EQ(ParcelasDoCte(), primeira);

    Executar("UPDATE lancpag SET Quitado = 'RECEBIDA' WHERE Historico = 'DUPLICATA NFe1234/1 DE 3'");
    janela_->show();
    janela_->close();
    const TLinhas depois = ParcelasDoCte();
    ASSERT_EQ(depois.size(), 3u);
    EXPECT_EQ(depois[0][1], "DUPLICATA NFe1234/1 DE 3");
    EXPECT_EQ(depois[0][4], "RECEBIDA");
    EXPECT_EQ(depois[1][1], "DUPLICATA NFe1234/2 DE 3");

    janela_->cbForma->setCurrentIndex(-1);
    Executar("UPDATE lancpag SET Valor = 7 WHERE Quitado = 'A RECEBER'");
    const TLinhas alteradas = ParcelasDoCte();
    const TLinhas movimento = MovimentosDoCte();
    janela_->show();
    janela_->close();
    EXPECT_EQ(ParcelasDoCte(), alteradas);
    EXPECT_EQ(MovimentosDoCte(), movimento);
}

// A failing instalment rolls the whole generation back and leaves the record's link as it was, and the finance desk's
// views as they were.
TEST_F(Duplicatas, FalhaDesfazAGeracao) {
    Cte({{"movimento", 5.0}});
    Inserir("lancbanco", {{"Movimento", 5.0}, {"NotaFiscal", 1234.0}, {"EspecieNota", "NF"}, {"Formpag", "ANTES"}});
    Inserir("lancpag", {{"Numnota", 5.0}, {"Quitado", "A RECEBER"}, {"Valor", 100.0}, {"Historico", "ANTIGA"}});
    Executar(
        "CREATE TRIGGER segunda_parcela BEFORE INSERT ON lancpag FOR EACH ROW "
        "IF NEW.Historico LIKE '%/2 DE %' THEN "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'parcela recusada'; END IF");
    const TLinhas movimentos = Textos("SELECT * FROM lancbanco");
    const TLinhas parcelas = ParcelasDoCte();
    // The finance desk's views on the movement.
    TDataSet& mesa = modulo_.DataSet("tbllancamento");
    mesa.Open();
    mesa.Refresh();
    ASSERT_TRUE(mesa.Locate("Movimento", {5.0}));
    ASSERT_EQ(modulo_.DataSet("tblduplicli").RecordCount(), 1);
    Escolher(1);
    prompter_.EsperarErro(
        "parcela recusada [INSERT INTO `lancpag` (`Numnota`, `DataEmissao`, `DataVencimento`, `Historico`, "
        "`Valor`, `CNPJ`, `Nome`, `Formpag`, `Esp...]");
    janela_->btnGerar->click();
    EXPECT_EQ(Textos("SELECT * FROM lancbanco"), movimentos);
    EXPECT_EQ(ParcelasDoCte(), parcelas);
    EXPECT_EQ(Nota().FieldByName("movimento").AsInteger(), 5);
    EXPECT_EQ(mesa.FieldByName("Movimento").AsInteger(), 5);
    EXPECT_EQ(modulo_.DataSet("tblduplicli").RecordCount(), 1);
}

// The record deleted by another station while the window shows it: "Gerar Financeiro" is refused naming it, and
// no movement nor instalment is made for it.
TEST_F(Duplicatas, RegistroExcluidoEmOutraEstacaoNaoGeraFinanceiro) {
    Cte();
    janela_->show();
    Escolher(2);
    Executar("DELETE FROM itensnota");  // another station's "Excluir CTE"
    Executar("DELETE FROM notassai WHERE NotaFiscal = '1234'");
    prompter_.EsperarErro(
        "O CTE 1234 FOI EXCLUÍDO EM OUTRA ESTAÇÃO. Os registros foram lidos de novo. O que foi digitado nele não foi "
        "gravado.");
    QTest::mouseClick(janela_->btnGerar, Qt::LeftButton);
    EXPECT_EQ(Textos("SELECT COUNT(*) FROM lancbanco"), (TLinhas{{"0"}}));
    EXPECT_EQ(ParcelasDoCte(), TLinhas{});
}

// The window shows CT-e 1234 with two instalments chosen; another station, a data module of its own, then cancels
// the record or has it denied (the flag stored, its finance removed as the cancellation leaves it). "Gerar
// Financeiro", or closing the window, which generates with the count still chosen, stores nothing of the window's
// stale copy: the clerk is told so and what was typed, and the window shows the record as stored. "Gerar
// Financeiro" then makes no movement and no instalment and tells why.
TEST_F(Duplicatas, CanceladoOuDenegadoEmOutraEstacaoNaoGeraFinanceiro) {
    const struct {
        const char* Marca;
        QVariant Valor;
        const char* Aviso;
    } situacoes[] = {
        {"Cancelada", 1, "O CT-e 1234 está cancelado: nenhum financeiro foi gerado para ele."},
        {"denegada", "1", "O CT-e 1234 foi denegado pela SEFAZ: nenhum financeiro foi gerado para ele."},
    };
    for (const auto& s : situacoes) {
        for (const bool botao : {true, false}) {
            SCOPED_TRACE(std::string(s.Marca) + (botao ? ", \"Gerar Financeiro\"" : ", window closed"));
            if (Nota().Editando()) Nota().Cancel();
            for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
                Executar(std::string("DELETE FROM ") + tabela);
            Cte();
            janela_->show();
            Escolher(1);
            {
                const std::unique_ptr<TEstacaoCTe> outra = OutraEstacao("1234");
                TDataSet& nota = outra->Modulo.DataSet("tblnota");
                EmTransacao(outra->Modulo.zconection_talvi, [&] {
                    ApagarFinanceiroCTe(nota, true, TMotivoRemocao::CTeCancelado, "nada foi excluído.");
                    nota.Edit();
                    nota.FieldByName(s.Marca).SetValue(s.Valor);
                    nota.Post();
                });
            }
            prompter_.EsperarErro(
                "O CT-e 1234 foi alterado em outra estação depois que a janela o leu: nada foi gravado, e a janela "
                "passa a mostrá-lo como o servidor o guarda agora. O que foi digitado e não foi gravado: "
                "\"Boleto 1\": 001; \"Boleto 2\": 002; \"Venc 1\": 09/04/2023; \"Venc 2\": 09/05/2023; \"VL1\": 50; "
                "\"VL2\": 50.");
            if (botao) {
                QTest::mouseClick(janela_->btnGerar, Qt::LeftButton);
                EXPECT_EQ(Nota().FieldByName(s.Marca).AsString(), s.Valor.toString().toStdString());
                prompter_.EsperarMensagem(s.Aviso);
                QTest::mouseClick(janela_->btnGerar, Qt::LeftButton);
            } else {
                janela_->close();
            }
            EXPECT_EQ(Textos("SELECT COUNT(*) FROM lancbanco"), (TLinhas{{"0"}}));
            EXPECT_EQ(ParcelasDoCte(), TLinhas{});
            EXPECT_TRUE(Nota().FieldByName("movimento").IsNull());
            janela_->hide();
        }
    }
}

// The window as the user sees it, filled.
TEST_F(Duplicatas, Imagem) {
    Cte();
    janela_->show();
    Escolher(3);
    janela_->edtDias->setText("15");
    janela_->btnCalc->click();
    GravarImagem(janela_, "Tfrmdupli");
    janela_->hide();
}

}  // namespace
