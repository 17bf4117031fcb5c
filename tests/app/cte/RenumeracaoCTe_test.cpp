// A stored, unsent CT-e whose "Numero CTE" the clerk changes and saves with GRAVAR keeps its own lines and its one
// movement: both follow it, the open instalments' texts take the new number and settled ones keep theirs. Driven
// through the main window, with the finance switch on.

#include "app/base/RenumeracaoCTe.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "EventosCTeFixture.h"
#include "FakeAuthority.h"
#include "MesaFinanceiroFixture.h"
#include "RegistroCTeFixture.h"
#include "Schemas.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/backoffice/JanelasRetaguarda.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/FinanceiroCTe.h"
#include "platform/db/ConexaoBanco.h"

namespace {

class RenumeracaoCTe : public RegistroCTe {
protected:
    RenumeracaoCTe() {
        GravarNota(chave::TIPONOTA, "SIMPLES");
        GravarTipo(chave::FINANCEIRO, "NF");
    }

    // CT-e Numero of 200,00 with one line, "A VISTA", or "A PRAZO" in two instalments of 100,00, saved by GRAVAR.
    void Gravado(const std::string& Condicao, const std::string& Numero = "7") {
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag", "movimento_excluido_cte"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        TColunas colunas{{"CondicaoPag", QString::fromStdString(Condicao)}};
        if (Condicao == "A PRAZO")
            colunas.insert(colunas.end(), {{"BOLETO1", "001"},
                                           {"BOLETO2", "002"},
                                           {"VENC1", QDate(2030, 10, 30)},
                                           {"VENC2", QDate(2030, 11, 29)},
                                           {"VALOR1", 100.0},
                                           {"VALOR2", 100.0}});
        NovoRegistro(Numero, colunas, {{{"ValorUnit", 200.0}}});
        Gravar();
    }
    void Gravar() {
        J().PageControl->setCurrentIndex(1);
        ClicarComMouse(J().BitBtn12);
    }
    // "Numero CTE" typed over, and left.
    void Renumerar(const std::string& Numero) {
        Digitar(J().EditNotaFiscal, Numero);
        SairDoControle(J().EditNotaFiscal);
    }
    std::string Texto(const std::string& Sql) {
        std::string texto;
        for (const auto& linha : Consultar(Sql)) {
            std::string l;
            for (const QVariant& v : linha) l += (l.empty() ? "" : "|") + v.toString().toStdString();
            texto += (texto.empty() ? "" : "; ") + l;
        }
        return texto;
    }
    std::string Linhas() { return Texto("SELECT NumNota FROM itensnota ORDER BY ITEM"); }
    std::string Movimentos() {
        return Texto("SELECT Movimento, NotaFiscal, `Unidade ADM`, DescHist FROM lancbanco ORDER BY Movimento");
    }
    std::string Parcelas() { return Texto("SELECT Historico, Valor, Quitado FROM lancpag ORDER BY Documento"); }
    std::string Registro(const std::string& Numero) { return ColunaNota(Numero, "INDEX").toString().toStdString(); }
    std::string Movimento(const std::string& Numero) {
        return ColunaNota(Numero, "movimento").toString().toStdString();
    }

public:
    // What the finance desk did before the change of number: the first instalment settled whole, or the instalments
    // taken over.
    void QuitarPrimeira() {
        Executar("UPDATE lancpag SET Quitado = 'RECEBIDA' WHERE Historico LIKE 'DUPLICATA NFe7/1 %'");
    }
    void AssumirPeloFinanceiro() { Executar("UPDATE lancbanco SET ParcelasDoFinanceiro = 1"); }

protected:
    static std::string Liberado(const std::string& Antigo, const std::string& Novo) {
        return "O CT-e " + Antigo + " passou a ser o CT-e " + Novo +
               ", com as notas fiscais e o financeiro dele. O número " + Antigo +
               " ficou sem CT-e: se nenhum CT-e for gravado com ele, inutilize-o em \"Inutilizar CTE\".";
    }
    static std::string Pergunta(const std::string& Movimento, const std::string& Financeiro) {
        return "No financeiro (CONTROLE FINANCEIRO), o movimento " + Movimento + " do CT-e 7" + Financeiro +
               ". Mudar o número do CT-e de 7 para 9 assim mesmo? O movimento e as parcelas em aberto passam ao "
               "número 9; as parcelas quitadas ficam com o texto do número 7. Se não, nada é gravado, e o número "
               "digitado continua em \"Numero CTE\".";
    }
};

constexpr const char* Quitada = " tem parcelas já quitadas: \"DUPLICATA NFe7/1 DE 2\" (100,00, RECEBIDA)";
constexpr const char* Assumido = " teve as duplicatas assumidas pelo financeiro";

// CT-e 7 renumbered 9 and saved: one record, its line and its one movement under 9; the open instalments' texts and
// the save's cash instalment take 9, a settled instalment keeps 7. A settled instalment or a movement the desk took
// over is named in a question first. The clerk is told that 7 is left unused.
TEST_F(RenumeracaoCTe, LinhasEMovimentoSeguemONumero) {
    const struct {
        const char* Caso;
        const char* Condicao;
        void (RenumeracaoCTe::*Antes)();
        const char* Pergunta;  // what the question names, none when nothing is asked
        const char* Parcelas;
    } casos[] = {
        {"cash", "A VISTA", nullptr, nullptr, "PAGAMENTO REF NFe9|200|RECEBIDA"},
        {"two instalments", "A PRAZO", nullptr, nullptr,
         "DUPLICATA NFe9/1 DE 2|100|A RECEBER; DUPLICATA NFe9/2 DE 2|100|A RECEBER"},
        {"first settled at the desk", "A PRAZO", &RenumeracaoCTe::QuitarPrimeira, Quitada,
         "DUPLICATA NFe7/1 DE 2|100|RECEBIDA; DUPLICATA NFe9/2 DE 2|100|A RECEBER"},
        {"taken over by the desk", "A PRAZO", &RenumeracaoCTe::AssumirPeloFinanceiro, Assumido,
         "DUPLICATA NFe9/1 DE 2|100|A RECEBER; DUPLICATA NFe9/2 DE 2|100|A RECEBER"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Gravado(c.Condicao);
        if (c.Antes) (this->*c.Antes)();
        const std::string registro = Registro("7"), movimento = Movimento("7");
        ASSERT_FALSE(movimento.empty());
        Renumerar("9");
        ASSERT_EQ(Itens().RecordCount(), 1);  // the record's own line still shown
        if (c.Pergunta) prompter_.EsperarConfirmacao(Pergunta(movimento, c.Pergunta), true);
        prompter_.EsperarMensagem(Liberado("7", "9"));
        Gravar();
        EXPECT_EQ(Registro("9"), registro);
        EXPECT_EQ(Texto("SELECT NotaFiscal FROM notassai"), "9");
        EXPECT_EQ(Linhas(), "9");
        EXPECT_EQ(Itens().RecordCount(), 1);
        EXPECT_EQ(Movimento("9"), movimento);
        EXPECT_EQ(Movimentos(), movimento + "|9|9|DUPLICATA(S) DA NFe9");
        EXPECT_EQ(Parcelas(), c.Parcelas);
        EXPECT_EQ(ColunaNota("9", "ValorTotalNOTA").toDouble(), 200);
    }
}

// "Numero CTE" is stored as its value, and the box shows it so once left: "07" or "007" typed over 7 changes nothing
// and tells nothing; over 9 the record becomes 7, its line, its movement and its open instalments with it, and the
// clerk is told that 9 is left unused.
TEST_F(RenumeracaoCTe, NumeroGravadoPeloValor) {
    const struct {
        const char* Gravado;
        const char* Digitado;
    } casos[] = {{"7", "07"}, {"7", "007"}, {"9", "07"}, {"9", "007"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Digitado) + " over " + c.Gravado);
        Gravado("A PRAZO", c.Gravado);
        const std::string registro = Registro(c.Gravado), movimento = Movimento(c.Gravado);
        ASSERT_FALSE(movimento.empty());
        Renumerar(c.Digitado);
        EXPECT_EQ(J().EditNotaFiscal->text().toStdString(), "7");
        ASSERT_EQ(Itens().RecordCount(), 1);  // the record's own line still shown
        if (std::string(c.Gravado) != "7") prompter_.EsperarMensagem(Liberado(c.Gravado, "7"));
        Gravar();
        EXPECT_EQ(Texto("SELECT `INDEX`, NotaFiscal FROM notassai"), registro + "|7");
        EXPECT_EQ(Linhas(), "7");
        EXPECT_EQ(Itens().RecordCount(), 1);
        EXPECT_EQ(Movimentos(), movimento + "|7|7|DUPLICATA(S) DA NFe7");
        EXPECT_EQ(Parcelas(), "DUPLICATA NFe7/1 DE 2|100|A RECEBER; DUPLICATA NFe7/2 DE 2|100|A RECEBER");
        EXPECT_EQ(ColunaNota("7", "ValorTotalNOTA").toDouble(), 200);
    }
}

// Series 1 holds 1 to 8 and a record of series 2 holds 9 written "09" or "0009": the new CT-e of series 1 passes over
// 9 and takes 10, which GRAVAR stores.
TEST_F(RenumeracaoCTe, NumeracaoPassaPeloValorDeOutraSerie) {
    GravarNota(chave::SERIE, "1");
    for (const char* outro : {"09", "0009"}) {
        SCOPED_TRACE(outro);
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag", "numeracao"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        for (int n = 1; n <= 8; ++n)
            Inserir("notassai", {{"NotaFiscal", QString::number(n)}, {"Saida", "X"}, {"OP4", "57"}, {"Serie", "1"}});
        Inserir("notassai", {{"NotaFiscal", outro}, {"Saida", "X"}, {"OP4", "57"}, {"Serie", "2"}});
        IrPara("8");
        ClicarComMouse(J().BitBtn4);
        EXPECT_EQ(J().Edit1->text().toStdString(), "10");
        Gravar();
        EXPECT_EQ(Texto("SELECT NotaFiscal, Serie FROM notassai ORDER BY `INDEX` DESC LIMIT 1"), "10|1");
        EXPECT_EQ(Texto("SELECT COUNT(*) FROM notassai WHERE TRIM(LEADING '0' FROM NotaFiscal) = '9'"), "1");
    }
}

// Renumbered, the record stored by DUPLICATAS' "Gerar Financeiro" instead of GRAVAR: asked and told the same, its
// line and movement follow it.
TEST_F(RenumeracaoCTe, GerarFinanceiroDeDuplicatas) {
    Gravado("A PRAZO");
    QuitarPrimeira();
    const std::string movimento = Movimento("7");
    Renumerar("9");
    Tfrmdupli duplicatas(modulo_, &J());
    duplicatas.show();
    prompter_.EsperarConfirmacao(Pergunta(movimento, Quitada), true);
    prompter_.EsperarMensagem(Liberado("7", "9"));
    ClicarComMouse(duplicatas.btnGerar);
    EXPECT_EQ(Texto("SELECT NotaFiscal FROM notassai"), "9");
    EXPECT_EQ(Linhas(), "9");
    EXPECT_EQ(Movimentos(), movimento + "|9|9|DUPLICATA(S) DA NFe9");
    EXPECT_EQ(Parcelas(), "DUPLICATA NFe7/1 DE 2|100|RECEBIDA; DUPLICATA NFe9/2 DE 2|100|A RECEBER");
}

// Nothing is stored, and the number typed stays in "Numero CTE", when: another record holds the number (named);
// the clerk answers "Não" to the question; the desk settles another instalment while the question is shown (decided
// again under the save's locks).
TEST_F(RenumeracaoCTe, RecusadaSemPerderODigitado) {
    enum class TCaso { NumeroDeOutro, RespostaNao, QuitadaDuranteAPergunta };
    const struct {
        const char* Descricao;
        TCaso Caso;
    } casos[] = {
        {"number held by another record", TCaso::NumeroDeOutro},
        {"the clerk answers no", TCaso::RespostaNao},
        {"settled at the desk while the question is shown", TCaso::QuitadaDuranteAPergunta},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        Gravado("A PRAZO");
        if (c.Caso == TCaso::NumeroDeOutro) {
            Inserir("notassai", {{"NotaFiscal", "9"}, {"Saida", "X"}, {"Serie", "1"}});
            Inserir("itensnota", {{"NumNota", "9"}, {"ValorTotal", 5.0}});
            IrPara("7");
        } else {
            QuitarPrimeira();
        }
        const std::string movimento = Movimento("7");
        std::string antes;
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"}) antes += Conteudo(tabela);
        Renumerar("9");
        const std::string naoMudou = "GRAVAR CTE: O CT-e 7 não mudou de número, e nada foi gravado";
        switch (c.Caso) {
            case TCaso::NumeroDeOutro:
                prompter_.EsperarErro(
                    "GRAVAR CTE: O CT-e 7 não mudou de número, e nada foi gravado: o número 9 já é do "
                    "CT-e 9 da série 1 (registro " +
                    Registro("9") +
                    "); cada número guarda um só CT-e. Digite em \"Numero CTE\" um número que "
                    "nenhum outro registro tenha.");
                break;
            case TCaso::RespostaNao:
                prompter_.EsperarConfirmacao(Pergunta(movimento, Quitada), false);
                prompter_.EsperarErro(naoMudou + ": o número 9 digitado continua em \"Numero CTE\".");
                break;
            case TCaso::QuitadaDuranteAPergunta:
                prompter_.EsperarConfirmacao(Pergunta(movimento, Quitada), true);
                prompter_.AoMostrar([&] {
                    Executar("UPDATE lancpag SET Quitado = 'RECEBIDA' WHERE Historico LIKE 'DUPLICATA NFe7/2 %'");
                    antes.clear();
                    for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"})
                        antes += Conteudo(tabela);
                });
                prompter_.EsperarErro(naoMudou + ". No financeiro (CONTROLE FINANCEIRO), o movimento " + movimento +
                                      " do CT-e 7 tem parcelas já quitadas: \"DUPLICATA NFe7/1 DE 2\" (100,00, "
                                      "RECEBIDA); \"DUPLICATA NFe7/2 DE 2\" (100,00, RECEBIDA). Isso mudou no "
                                      "financeiro depois da pergunta: clique em GRAVAR de novo para responder a ela "
                                      "como está agora.");
                break;
        }
        Gravar();
        std::string depois;
        for (const char* tabela : {"notassai", "itensnota", "lancbanco", "lancpag"}) depois += Conteudo(tabela);
        EXPECT_EQ(depois, antes);
        EXPECT_EQ(J().EditNotaFiscal->text().toStdString(), "9");
        Nota().Cancel();
    }
}

// After CT-e 7 became 9, what the record owns is found by it: "&Excluir CTE" deletes its line, its movement and the
// open instalment (the settled one stays); the cancellation's finance deletes its movement and open instalment; the
// finance desk's delete of its movement ("&Excluir" of CONTROLE FINANCEIRO), with every instalment, leaves its mark
// on the record.
TEST_F(RenumeracaoCTe, OQueORegistroTemEAchadoPeloVinculo) {
    RegistrarJanelasRetaguarda();
    enum class TCaso { Exclusao, Cancelamento, ExclusaoNoFinanceiro };
    const struct {
        const char* Descricao;
        TCaso Caso;
    } casos[] = {
        {"Excluir CTE", TCaso::Exclusao},
        {"the cancellation's finance", TCaso::Cancelamento},
        {"the desk's delete", TCaso::ExclusaoNoFinanceiro},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Descricao);
        Gravado("A PRAZO");
        QuitarPrimeira();
        const std::string registro = Registro("7"), movimento = Movimento("7");
        Renumerar("9");
        prompter_.EsperarConfirmacao(Pergunta(movimento, Quitada), true);
        prompter_.EsperarMensagem(Liberado("7", "9"));
        Gravar();
        ASSERT_EQ(Movimentos(), movimento + "|9|9|DUPLICATA(S) DA NFe9");
        switch (c.Caso) {
            case TCaso::Exclusao:
                prompter_.EsperarConfirmacao("Tem Certeza Que Deseja Excluir o CTE 9?", true);
                ClicarComMouse(J().BtExcluir);
                EXPECT_EQ(Texto("SELECT NotaFiscal FROM notassai"), "");
                EXPECT_EQ(Linhas(), "");
                break;
            case TCaso::Cancelamento:
                EmTransacao(modulo_.zconection_talvi, [&] {
                    ApagarFinanceiroCTe(Nota(), true, TMotivoRemocao::CTeCancelado, "nada foi gravado.");
                });
                break;
            case TCaso::ExclusaoNoFinanceiro:
                ExcluirMovimentoNaMesa(J(), movimento);
                EXPECT_EQ(Texto("SELECT registro, movimento, quitado FROM movimento_excluido_cte"),
                          registro + "|" + movimento + "|100");
                break;
        }
        EXPECT_EQ(Movimentos(), "");
        EXPECT_EQ(Parcelas(), c.Caso == TCaso::ExclusaoNoFinanceiro ? "" : "DUPLICATA NFe7/1 DE 2|100|RECEBIDA");
    }
}

// The finance desk deleted CT-e 7's movement before it became 9: GRAVAR asks, as for any record so marked, whether
// its finance is made again; "Não" stores the record under 9 without one, its mark kept by the record; "Sim" at the
// next GRAVAR makes one movement under 9.
TEST_F(RenumeracaoCTe, MovimentoExcluidoNoFinanceiroAntes) {
    RegistrarJanelasRetaguarda();
    Gravado("A PRAZO");
    const std::string registro = Registro("7"), movimento = Movimento("7");
    ExcluirMovimentoNaMesa(J(), movimento);
    const auto quando = Consultar("SELECT DATE_FORMAT(quando, '%d/%m/%Y %H:%i') FROM movimento_excluido_cte");
    ASSERT_EQ(quando.size(), 1u);
    const std::string refazer =
        "O movimento " + movimento + " do CT-e 9 foi excluído no financeiro (CONTROLE FINANCEIRO) em " +
        quando[0][0].toString().toStdString() +
        ". Gerar o financeiro dele de novo a partir do CT-e como está agora (\"A PRAZO\": as duplicatas digitadas em "
        "DUPLICATAS, em aberto)? Se não, o CT-e é gravado sem financeiro.";
    Renumerar("9");
    prompter_.EsperarConfirmacao(refazer, false);
    prompter_.EsperarMensagem(Liberado("7", "9"));
    Gravar();
    EXPECT_EQ(Registro("9"), registro);
    EXPECT_EQ(Linhas(), "9");
    EXPECT_EQ(Movimentos(), "");
    EXPECT_EQ(Texto("SELECT registro FROM movimento_excluido_cte"), registro);

    prompter_.EsperarConfirmacao(refazer, true);
    Gravar();
    const std::string novo = Movimento("9");
    EXPECT_NE(novo, movimento);
    EXPECT_EQ(Movimentos(), novo + "|9|9|DUPLICATA(S) DA NFe9");
    EXPECT_EQ(Parcelas(), "DUPLICATA NFe9/1 DE 2|100|A RECEBER; DUPLICATA NFe9/2 DE 2|100|A RECEBER");
    EXPECT_EQ(Texto("SELECT registro FROM movimento_excluido_cte"), "");
}

class RenumeracaoEmitida : public EmissaoEnvio {};

// A CT-e made in the editor with its NF-e line and saved, then renumbered to a free number and saved: "GERAR CTE"
// sends it with its own line under its new number, and it is authorized, its movement the one it had.
TEST_F(RenumeracaoEmitida, GerarCteEnviaComAsProprias) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    RegistroPeloEditor(301);
    Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
    RelogioNoPresente();
    const std::string antigo = numero_, movimento = Coluna(antigo, "movimento");
    ASSERT_FALSE(movimento.empty());
    numero_ = std::to_string(std::stoi(antigo) + 6);
    Digitar(J().EditNotaFiscal, numero_);
    SairDoControle(J().EditNotaFiscal);
    prompter_.EsperarMensagem("O CT-e " + antigo + " passou a ser o CT-e " + numero_ +
                              ", com as notas fiscais e o financeiro dele. O número " + antigo +
                              " ficou sem CT-e: se nenhum CT-e for gravado com ele, inutilize-o em \"Inutilizar "
                              "CTE\".");
    J().BitBtn12->click();
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Emitir();
    EXPECT_EQ(Pedidos(autoridade, "enviCTe"), 1);
    EXPECT_EQ(Coluna(numero_, "Enviada"), "1");
    EXPECT_EQ(Coluna(numero_, "movimento"), movimento);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '" + numero_ + "'"), "1");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota WHERE NumNota = '" + antigo + "'"), "0");
    EXPECT_EQ(Contar("SELECT GROUP_CONCAT(CONCAT(Movimento, '|', NotaFiscal)) FROM lancbanco"),
              movimento + "|" + numero_);
}

class CancelamentoPeloVinculo : public EventosCTeTeste {};

// "CANCELAR CTE" on CT-e 9 whose movement still carries the number 7 it had: the movement, found by the record's
// link, goes with its open receivable; the received instalment stays.
TEST_F(CancelamentoPeloVinculo, MovimentoDeOutroNumero) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    Inserir("lancbanco", {{"Movimento", 5.0}, {"NotaFiscal", 7.0}, {"EspecieNota", "NF"}});
    for (const char* quitado : {"A RECEBER", "RECEBIDA"}) Inserir("lancpag", {{"Numnota", 5.0}, {"QUITADO", quitado}});
    const std::string chave = NovoCTeEmitido(9, {{"movimento", 5.0}});
    const int eventos = static_cast<int>(Eventos().size());
    prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE 9 ?", true);
    prompter_.EsperarArquivo("Selecione a CTe", PastaCTe() + chave + "-cte.xml");
    prompter_.EsperarPergunta("WebServices Eventos: Cancelamento",
                              "Identificador de controle do Lote de envio do Evento", "1", "1");
    prompter_.EsperarPergunta("WebServices Eventos: Cancelamento", "Justificativa", "", Justificativa);
    prompter_.EsperarMensagem("13500000000000" + std::to_string(eventos + 1));
    prompter_.EsperarMensagem("CTE 9 CANCELADA COM SUCESSO.");
    Clicar(J().btnCancNF);
    EXPECT_EQ(ColunaNota("9", "Cancelada").toInt(), 1);
    EXPECT_EQ(Conteudo("lancbanco"), "");
    const auto parcelas = Consultar("SELECT `QUITADO` FROM `lancpag`");
    ASSERT_EQ(parcelas.size(), 1u);
    EXPECT_EQ(parcelas[0][0].toString().toStdString(), "RECEBIDA");
}

}  // namespace
