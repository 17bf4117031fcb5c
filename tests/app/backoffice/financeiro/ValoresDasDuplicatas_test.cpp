// The values typed in DUPLICATAS' slots: a slot of 0,00 or less makes no instalment and is not counted, and a slot
// without its boleto number is written without it; each store says what a slot lacks and what becomes of it. Driven
// through DUPLICATAS, the main window and the finance desk of one station, finance on ("SIMPLES").

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MesaFinanceiraFixture.h"

namespace {

class ValoresDasDuplicatas : public MesaFinanceira<RegistroCTe> {
protected:
    void Limpar() {
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag", "movimento_excluido_cte"})
            Executar(std::string("DELETE FROM ") + tabela);
    }
    // VALOR1 to VALOR3 of CT-e 7 as stored, "vazio" for none.
    std::string Valores() {
        std::string texto;
        for (int k = 1; k <= 3; ++k) {
            const QVariant v = ColunaNota("7", "VALOR" + std::to_string(k));
            texto += (k > 1 ? " " : "") + (v.isNull() ? std::string("vazio") : v.toString().toStdString());
        }
        return texto;
    }
    // GRAVAR's question on a movement the desk deleted, as "Sim" answers it.
    std::string Pergunta(const std::string& Mov) {
        const auto quando =
            Consultar("SELECT DATE_FORMAT(quando, '%d/%m/%Y %H:%i') FROM movimento_excluido_cte WHERE movimento = ?",
                      {QString::fromStdString(Mov)});
        return "O movimento " + Mov + " do CT-e 7 foi excluído no financeiro (CONTROLE FINANCEIRO) em " +
               (quando.empty() ? std::string() : quando[0][0].toString().toStdString()) +
               ". Gerar o financeiro dele de novo a partir do CT-e como está agora (\"A PRAZO\": as duplicatas "
               "digitadas em DUPLICATAS, em aberto)? Se não, o CT-e é gravado sem financeiro.";
    }
};

constexpr const char* Duas =
    "100 | A RECEBER | 30/10/2030 | DUPLICATA 001; 100 | A RECEBER | 29/11/2030 | DUPLICATA 002";

// CT-e 7 of 200, "A PRAZO" 2 x 100 stored, unsent or authorized. In DUPLICATAS the clerk types 200 + 0, 100 + 0 or
// 250 + (-50) in VL1 and VL2, or empties Boleto 2 between 001 and a third slot 003 (100 + 50 + 50). Then DUPLICATAS is
// closed, its "Gerar Financeiro" clicked, "Gravar" clicked, or, after the finance desk deleted the movement, "Gravar"
// answered "Sim". A slot of 0,00 or less makes no instalment and is not counted, so that 200 + 0 adds up and 250 +
// (-50) does not: unsent, it is stored and told; authorized, it goes back and is told. A slot without its boleto number
// is written without it. Each message names what a slot lacks and what happens if the clerk goes on.
TEST_F(ValoresDasDuplicatas, SlotSemValorNaoELancadoNemSomado) {
    const std::string falta = " Se não for o caso, digite em DUPLICATAS o que falta.";
    const std::string zero = "A duplicata 2 não é lançada, pois o valor dela não é maior que zero (VL2: ";
    const std::string naoSomam = "O CT-e 7 é \"A PRAZO\", e as duplicatas dele (DUPLICATAS) somam ";
    const std::string autorizado =
        "O CT-e 7 foi autorizado pela SEFAZ com o total de 200,00, e as duplicatas digitadas "
        "em DUPLICATAS somam ";
    const std::string ficaram =
        ", pois só valores maiores que zero são lançados): elas não foram gravadas, e as "
        "parcelas a receber dele ficaram como estavam (";
    const std::string somem = "). Para mudá-las, digite em DUPLICATAS duplicatas que somem 200,00.";
    const struct {
        const char* Caso;
        std::function<void(Tfrmdupli&)> Digitar;
        const char* Soma;     // "Soma das duplicatas"
        const char* Valores;  // VALOR1 to VALOR3 stored on the unsent CT-e
        const char* Parcelas;
        std::string Aviso;            // on the unsent CT-e
        std::string AvisoAutorizado;  // on the authorized one
        bool Volta;                   // on the authorized one: the slots go back, the instalments stay
    } casos[] = {
        {"200,00 + 0,00",
         [&](Tfrmdupli& D) {
             Digitar(D.edtValor[0], "200");
             Digitar(D.edtValor[1], "0");
         },
         "200,00", "200 0 vazio", "200 | A RECEBER | 30/10/2030 | DUPLICATA 001",
         "No CT-e 7: " + zero + "0,00). O CT-e é enviado assim." + falta, "No CT-e 7: " + zero + "0,00)." + falta,
         false},
        {"100,00 + 0,00", [&](Tfrmdupli& D) { Digitar(D.edtValor[1], "0"); }, "100,00", "100 0 vazio",
         "100 | A RECEBER | 30/10/2030 | DUPLICATA 001",
         naoSomam + "100,00, e o total dele é 200,00: ele não será enviado assim. " + zero +
             "0,00). Acerte os valores em DUPLICATAS e digite nela o que falta.",
         autorizado + "100,00 (sem VL2: 0,00" + ficaram + "\"VL2\": 0" + somem, true},
        {"250,00 + (-50,00)",
         [&](Tfrmdupli& D) {
             Digitar(D.edtValor[0], "250");
             Digitar(D.edtValor[1], "-50");
         },
         "250,00", "250 -50 vazio", "250 | A RECEBER | 30/10/2030 | DUPLICATA 001",
         naoSomam + "250,00, e o total dele é 200,00: ele não será enviado assim. " + zero +
             "-50,00). Acerte os valores em DUPLICATAS e digite nela o que falta.",
         autorizado + "250,00 (sem VL2: -50,00" + ficaram + "\"VL1\": 250; \"VL2\": -50" + somem, true},
        {"an empty boleto number between two",
         [&](Tfrmdupli& D) {
             Digitar(D.edtBoleto[1], "");
             Digitar(D.edtValor[1], "50");
             Digitar(D.edtBoleto[2], "003");
             Digitar(D.edtVenc[2], "29/12/2030");
             Digitar(D.edtValor[2], "50");
         },
         "200,00", "100 50 50",
         "100 | A RECEBER | 30/10/2030 | DUPLICATA 001; 50 | A RECEBER | 29/11/2030 | DUPLICATA ; 50 | A RECEBER | "
         "29/12/2030 | DUPLICATA 003",
         "No CT-e 7: A duplicata 2 é lançada sem número de boleto (Boleto 2 vazio). O CT-e é enviado assim." + falta,
         "No CT-e 7: A duplicata 2 é lançada sem número de boleto (Boleto 2 vazio)." + falta, false},
    };
    struct TCaminho {
        const char* Nome;
        bool Excluir;  // the desk deletes the movement first, and "Gravar" asks, answered "Sim"
        std::function<void()> Gravar;
    };
    const TCaminho caminhos[] = {
        {"closing DUPLICATAS", false, [&] { Duplicatas().close(); }},
        {"Gerar Financeiro", false, [&] { ClicarComMouse(Duplicatas().btnGerar); }},
        {"Gravar", false, [&] { ClicarComMouse(J().BitBtn12); }},
        {"Gravar, Sim after the desk's delete", true, [&] { ClicarComMouse(J().BitBtn12); }},
    };
    for (const bool enviado : {false, true})
        for (const auto& c : casos)
            for (const TCaminho& r : caminhos) {
                SCOPED_TRACE(std::string(enviado ? "authorized, " : "unsent, ") + c.Caso + ", " + r.Nome);
                Limpar();
                delete duplicatas_.data();
                Cte("7", true);
                const std::string mov = Movimento("7");
                ASSERT_EQ(Parcelas(mov), Duas);
                if (r.Excluir) ExcluirNaMesa(mov);
                if (enviado)
                    Executar(
                        "UPDATE notassai SET Enviada = 1, Chave_acesso = "
                        "'31300912345678000195570010000000071000000070', Protocolo = '131300000000007' "
                        "WHERE NotaFiscal = '7'");
                VoltarAoCTe();
                IrPara("7");
                c.Digitar(Duplicatas());
                EXPECT_EQ(Duplicatas().edtSomaDuplicatas->text().toStdString(), c.Soma);
                if (r.Excluir) prompter_.EsperarConfirmacao(Pergunta(mov), true);
                prompter_.EsperarMensagem(enviado ? c.AvisoAutorizado : c.Aviso);
                r.Gravar();
                QApplication::processEvents();
                VoltarAoCTe();
                const bool volta = enviado && c.Volta;
                EXPECT_EQ(Valores(), volta ? "100 100 vazio" : c.Valores);
                EXPECT_EQ(Parcelas(Movimento("7")), volta ? Duas : c.Parcelas);
            }
}

}  // namespace
