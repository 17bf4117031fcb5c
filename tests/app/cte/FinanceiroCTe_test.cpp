#include "app/base/FinanceiroCTe.h"

#include <latch>
#include <memory>
#include <string>
#include <thread>

#include <QDate>
#include <QPushButton>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"

namespace {

// The highest filled slot decides the count; slots below it may be empty.
TEST(PrazoCTe, PelosBoletos) {
    struct Caso {
        std::string boletos[4];
        int parcelas;
        const char* texto;
    };
    const Caso casos[] = {
        {{"", "", "", ""}, 0, ""},
        {{"001", "", "", ""}, 1, "30 dias"},
        {{"001", "002", "", ""}, 2, "30/60 dias"},
        {{"001", "", "003", ""}, 3, "30/60/90 dias"},
        {{"", "", "", "004"}, 4, "30/60/90/120 dias"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const TPrazo prazo = PrazoDosBoletos(c.boletos);
        EXPECT_EQ(prazo.Parcelas, c.parcelas);
        EXPECT_EQ(prazo.Texto, c.texto);
    }
}

class FinanceiroCTe : public RegistroCTe {
protected:
    FinanceiroCTe() {
        GravarNota(chave::TIPONOTA, "SIMPLES");
        GravarTipo(chave::FINANCEIRO, "NF");
    }
    // The movements of the record's number and the instalments of each, read on the test's connection.
    std::vector<std::vector<QVariant>> Movimentos(const std::string& Numero) {
        return Consultar(
            "SELECT `Movimento`, `Entrada`, `DataEmissao`, `DataSaidaEntrada`, `EspecieNota`, "
            "`Unidade ADM`, `Formpag`, `Historico`, `Nome`, `Cnpj`, `CODRED`, `DescHist`, `DescFornCC`, "
            "`Recebedor`, `ValorTotalNOTA` FROM `lancbanco` WHERE `NotaFiscal` = ? ORDER BY `Movimento`",
            {QString::fromStdString(Numero)});
    }
    std::vector<std::vector<QVariant>> Parcelas(double Movimento) {
        return Consultar(
            "SELECT `Documento`, `DataEmissao`, `DataVencimento`, `Especie`, `Formpag`, `Valor`, "
            "`Quitado`, `Entrada`, `CNPJ`, `Nome`, `Historico` FROM `lancpag` WHERE `Numnota` = ? "
            "ORDER BY `Historico`",
            {Movimento});
    }
    static std::vector<std::string> Textos(const std::vector<QVariant>& Linha) {
        std::vector<std::string> t;
        for (const QVariant& v : Linha) t.push_back(v.toString().toStdString());
        return t;
    }
};

// The first movement of an empty table is 1; a second save rewrites it and its one settled instalment.
TEST_F(FinanceiroCTe, AVista) {
    NovoRegistro("8", {}, {{{"ValorUnit", 150.0}}});
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        J().GravarCTe();
        const auto movimentos = Movimentos("8");
        ASSERT_EQ(movimentos.size(), 1u);
        EXPECT_EQ(Textos(movimentos[0]),
                  (std::vector<std::string>{"1", "X", "2030-09-30", "2030-09-30", "NF", "8", "A VISTA", "11",
                                            "Ação Cliente Ltda", "11222333000181", "0623079040081",
                                            "DUPLICATA(S) DA NFe8", "CAIXA GERAL", "cliente@acao.test", "150"}));
        EXPECT_EQ(ColunaNota("8", "movimento").toDouble(), 1);
        const auto parcelas = Parcelas(1);
        ASSERT_EQ(parcelas.size(), 1u);
        const auto t = Textos(parcelas[0]);
        EXPECT_EQ(std::vector<std::string>(t.begin() + 1, t.end()),
                  (std::vector<std::string>{"2030-09-30", "2030-09-30", "A VISTA", "A VISTA", "150", "RECEBIDA", "1",
                                            "11222333000181", "Ação Cliente Ltda", "PAGAMENTO REF NFe8"}));
    }
}

// Slots 1 and 3 filled make three instalments, slot 2 written without its boleto number, which each save names; a
// second save keeps the movement and an instalment paid since.
TEST_F(FinanceiroCTe, APrazoGuardaParcelasQuitadas) {
    const std::string semBoleto =
        "No CT-e 8: A duplicata 2 é lançada sem número de boleto (Boleto 2 vazio). O CT-e é enviado assim. Se não for "
        "o caso, digite em DUPLICATAS o que falta.";
    Inserir("lancbanco", {{"Movimento", 4.0}, {"NotaFiscal", 3.0}, {"EspecieNota", "NF"}});
    Inserir("lancbanco", {{"Movimento", 7.0}, {"NotaFiscal", 5.0}, {"EspecieNota", "NF"}});
    NovoRegistro("8",
                 {{"CondicaoPag", "A PRAZO"},
                  {"BOLETO1", "001"},
                  {"BOLETO3", "003"},
                  {"VENC1", QDate(2030, 10, 30)},
                  {"VENC2", QDate(2030, 11, 29)},
                  {"VENC3", QDate(2030, 12, 29)},
                  {"VALOR1", 10.0},
                  {"VALOR2", 20.0},
                  {"VALOR3", 30.0}},
                 {{{"ValorUnit", 60.0}}});
    prompter_.EsperarMensagem(semBoleto);
    J().GravarCTe();
    auto movimentos = Movimentos("8");
    ASSERT_EQ(movimentos.size(), 1u);
    EXPECT_EQ(movimentos[0][0].toDouble(), 8);
    EXPECT_EQ(movimentos[0][6].toString(), "30/60/90 dias");
    const std::vector<std::vector<std::string>> esperadas = {
        {"2030-09-30", "2030-10-30", "DUPLICATA 001", "30/60/90 dias", "10", "A RECEBER", "1", "11222333000181",
         "Ação Cliente Ltda", "DUPLICATA NFe8/1 DE 3"},
        {"2030-09-30", "2030-11-29", "DUPLICATA ", "30/60/90 dias", "20", "A RECEBER", "1", "11222333000181",
         "Ação Cliente Ltda", "DUPLICATA NFe8/2 DE 3"},
        {"2030-09-30", "2030-12-29", "DUPLICATA 003", "30/60/90 dias", "30", "A RECEBER", "1", "11222333000181",
         "Ação Cliente Ltda", "DUPLICATA NFe8/3 DE 3"},
    };
    auto parcelas = Parcelas(8);
    ASSERT_EQ(parcelas.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto t = Textos(parcelas[i]);
        EXPECT_EQ(std::vector<std::string>(t.begin() + 1, t.end()), esperadas[i]);
    }

    const QVariant paga = parcelas[0][0];
    Executar("UPDATE `lancpag` SET `Quitado` = 'PAGA' WHERE `Documento` = " + paga.toString().toStdString());
    prompter_.EsperarMensagem(semBoleto);
    J().GravarCTe();
    movimentos = Movimentos("8");
    ASSERT_EQ(movimentos.size(), 1u);
    EXPECT_EQ(movimentos[0][0].toDouble(), 8);
    parcelas = Parcelas(8);
    ASSERT_EQ(parcelas.size(), 3u);
    EXPECT_EQ(parcelas[0][0], paga);
    EXPECT_EQ(parcelas[0][6].toString(), "PAGA");
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto t = Textos(parcelas[i]);
        EXPECT_EQ(std::vector<std::string>(t.begin() + 1, t.end()), esperadas[i]);
        EXPECT_NE(parcelas[i][0], paga);
    }
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `lancbanco`")[0][0].toInt(), 3);
}

// Two stations save new CT-e "A VISTA" at the same moment, each its own records on its own data module and
// connection, as the record's save does it (one transaction per record): every save is stored, each record linked
// to a movement of its own, no two of one number.
TEST_F(FinanceiroCTe, DuasEstacoesNumeramMovimentosAoMesmoTempo) {
    constexpr int Registros = 60;
    for (int i = 1; i <= Registros; ++i)
        Inserir("notassai", {{"NotaFiscal", QString::number(100 + i)},
                             {"Saida", "X"},
                             {"DataEmissao", QDate(2030, 9, 30)},
                             {"RazaoSocial", "Cliente"},
                             {"CondicaoPag", "A VISTA"},
                             {"ValorTotalNOTA", 10.0 * i}});
    std::latch prontas(2);
    std::string falhas[2];
    const auto estacao = [&](int Indice) {
        Tfrmmodule m;
        Conectar(m, true);
        TDataSet& nota = m.DataSet("tblnota");
        for (const char* nome : {"tblnota", "tbllancamento", "tblduplicli", "TBLQUITADOS"}) m.DataSet(nome).Open();
        prontas.arrive_and_wait();
        for (int i = 1 + Indice; i <= Registros; i += 2) {
            try {
                if (!nota.Locate("NotaFiscal", {QString::number(100 + i)})) throw EROZuException("not found");
                EmTransacao(m.zconection_talvi, [&] {
                    nota.Edit();
                    (void)GravarFinanceiroCTe(
                        m, nota, taHomologacao, [](int) {}, TExcluidoPeloFinanceiro::Fica);
                    nota.Post();
                });
            } catch (const std::exception& e) {
                falhas[Indice] += std::to_string(100 + i) + ": " + e.what() + "\n";
                if (nota.Editando()) nota.Cancel();
            }
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(falhas[0], "");
    EXPECT_EQ(falhas[1], "");
    const auto contagem = Consultar("SELECT COUNT(*), COUNT(DISTINCT `Movimento`) FROM `lancbanco`")[0];
    EXPECT_EQ(contagem[0].toInt(), Registros);
    EXPECT_EQ(contagem[1].toInt(), Registros);
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `notassai` n JOIN `lancbanco` m ON m.`Movimento` = n.`movimento` AND "
                        "m.`NotaFiscal` = n.`NotaFiscal`")[0][0]
                  .toInt(),
              Registros);
}

// CT-e 10 "A PRAZO" of 450 in two instalments, saved at station B: its movement and two receivables. Station A then
// cancels it or has it denied (the flag stored, the movement and its open receivables removed, as the cancellation
// leaves them), or deletes its movement only. B, whose window still shows the record as it saved it, clicks "GRAVAR"
// again: a record changed meanwhile is refused once and shown as stored, then stored with no finance rows; the live
// one gets a new movement with its two receivables.
TEST_F(FinanceiroCTe, CanceladoOuDenegadoNaoGeraFinanceiroAoGravar) {
    const struct {
        const char* Descricao;
        const char* Marca;  // the flag station A stores, none for a live record
        QVariant Valor;
    } casos[] = {
        {"cancelled", "Cancelada", 1},
        {"denied", "denegada", "1"},
        {"live, its movement deleted", nullptr, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        NovoRegistro("10",
                     {{"CondicaoPag", "A PRAZO"},
                      {"BOLETO1", "001"},
                      {"BOLETO2", "002"},
                      {"VENC1", QDate(2030, 10, 30)},
                      {"VENC2", QDate(2030, 11, 29)},
                      {"VALOR1", 225.0},
                      {"VALOR2", 225.0}},
                     {{{"ValorUnit", 450.0}}});
        J().PageControl->setCurrentIndex(1);
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(Consultar("SELECT COUNT(*) FROM `lancpag` WHERE `Quitado` = 'A RECEBER'")[0][0].toInt(), 2);

        const std::unique_ptr<TEstacaoCTe> a = OutraEstacao("10");
        TDataSet& notaA = a->Modulo.DataSet("tblnota");
        EmTransacao(a->Modulo.zconection_talvi, [&] {
            ApagarFinanceiroCTe(notaA, true, TMotivoRemocao::CTeCancelado, "nada foi excluído.");
            if (!c.Marca) return;
            notaA.Edit();
            notaA.FieldByName(c.Marca).SetValue(c.Valor);
            notaA.Post();
        });
        ASSERT_EQ(Conteudo("lancbanco"), "");

        if (c.Marca) {
            prompter_.EsperarErro(
                "GRAVAR CTE: O CT-e 10 foi alterado em outra estação depois que a janela o leu: "
                "nada foi gravado, e a janela passa a mostrá-lo como o servidor o guarda agora.");
            ClicarComMouse(J().BitBtn12);
            EXPECT_EQ(Nota().FieldByName(c.Marca).AsString(), c.Valor.toString().toStdString());
        }
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(LinhasLog().back(), "CTE Gravado 10 User u 01/10/2030 14:05:09");
        if (c.Marca) {
            EXPECT_EQ(ColunaNota("10", c.Marca).toString(), c.Valor.toString());
            EXPECT_EQ(Conteudo("lancbanco"), "");
            EXPECT_EQ(Conteudo("lancpag"), "");
        } else {
            EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `notassai` n JOIN `lancbanco` m ON m.`Movimento` = "
                                "n.`movimento` AND m.`NotaFiscal` = n.`NotaFiscal`")[0][0]
                          .toInt(),
                      1);
            const auto abertas =
                Consultar("SELECT COUNT(*), SUM(`Valor`) FROM `lancpag` WHERE `Quitado` = 'A RECEBER'");
            EXPECT_EQ(abertas[0][0].toInt(), 2);
            EXPECT_EQ(abertas[0][1].toDouble(), 450);
        }
    }
}

// Only "NF" exactly writes finance rows; another condition writes none either.
TEST_F(FinanceiroCTe, SemLancamentos) {
    struct Caso {
        const char *financeiro, *condicao, *numero;
    };
    const Caso casos[] = {{"nf", "A VISTA", "8"}, {"", "A PRAZO", "9"}, {"NF", "CHEQUE", "10"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        GravarTipo(chave::FINANCEIRO, c.financeiro);
        NovoRegistro(c.numero, {{"CondicaoPag", c.condicao}, {"BOLETO1", "001"}}, {{}});
        J().GravarCTe();
        EXPECT_EQ(Conteudo("lancbanco"), "");
        EXPECT_EQ(Conteudo("lancpag"), "");
        EXPECT_TRUE(ColunaNota(c.numero, "movimento").isNull());
        EXPECT_EQ(ColunaNota(c.numero, "TipoDocFisc").toString(), "1");
    }
}

}  // namespace
