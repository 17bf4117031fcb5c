// A pick of a client or an order into the CT-e record is whole or nothing: on a fresh company, whose "Padrões
// fiscais" are empty, the clerk types into the record and then picks through each picker of the editor. The record
// then holds the pick whole, every other column as the clerk had it; or, refused or called off, the record, its lines
// and the editor are exactly as the clerk had them, typing included. On a record the server holds authorized the
// pick is refused at its click, before anything is asked or changed.

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/DialogosEmTransacao.h"
#include "app/backoffice/seletores/ClientesDeTeste.h"
#include "app/backoffice/seletores/LOCPED.h"
#include "app/backoffice/seletores/Registro1.h"
#include "app/backoffice/seletores/Registropresumido1.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/SeletoresCte.h"

namespace {

constexpr const char* CorrecaoDoAutorizado =
    " Um CT-e autorizado se corrige por carta de correção (CARTA COR.), no que ela pode corrigir, ou por um novo CT-e.";

using TValores = std::map<std::string, std::string>;

// The main window on a fresh company (the tax settings loaded from a nota.ini without them), the icms rate MG 12,
// the clients MINAS CARGAS (MG) and ESTRANGEIRA (abroad, no CNPJ), order 100 of a client in SP, the editor's pickers
// being the real ones, and record 700 (CFOP 5353, nature "Frete") into which the clerk typed an "Email Cliente" and a
// "Tel Contato".
class EscolhaInteira : public RegistroCTe {
protected:
    EscolhaInteira() {
        Inserir("icms", {{"EST", "MG"}, {"VAL", 12.0}});
        Cliente("1", "MINAS CARGAS LTDA", "11.222.333/0001-81", "0623079040081", "BELO HORIZONTE", "MG", "3106200");
        Cliente("6", "ESTRANGEIRA SA", "", "", "EXTERIOR", "EX", "9999999");
        Inserir("pedidos", {{"NotaFiscal", "100"},
                            {"NumeroPedido", 100.0},
                            {"RazaoSocial", "CALCADOS PAULISTA LTDA"},
                            {"Cnpj/Cpf", "45123678000190"},
                            {"Uf", "SP"},
                            {"ClasFisc_A", 35.0},
                            {"ClasFisc_B", 3550308.0},
                            {"ClasFisc_C", 1.0}});
        Inserir(
            "itenspedido",
            {{"NumPedido", 100.0}, {"CodBarra", "ABCDEF01"}, {"Descprod", "TENIS"}, {"Qte", 2.0}, {"ValorUnit", 10.0}});
        std::ofstream(estacao_.Programa() + "/NOTAPAR.ini") << "[Casas]\nCasas=6\n";
        simples_ = new Tfrmregistro1(modulo_, &J());
        presumido_ = new Tfrmregistropresumido1(modulo_, &J());
        pedidos_ = new TFRMLOCPED(modulo_, &J());
        J().Seletores().Clientes = std::make_unique<TSeletorClientesRetaguarda>(simples_);
        J().Seletores().ClientesPresumido = std::make_unique<TSeletorClientesPresumidoRetaguarda>(presumido_);
        J().PageControl->setCurrentIndex(2);
        ClicarComMouse(J().btnCarregarPadroes);  // "CARREGAR CONFIG"
        J().PageControl->setCurrentIndex(1);
    }
    ~EscolhaInteira() override {
        for (QWidget* w : std::initializer_list<QWidget*>{simples_.data(), presumido_.data(), pedidos_.data()})
            delete w;
    }

    void Cliente(const char* Codigo, const char* Nome, const char* Cnpj, const char* IE, const char* Cidade,
                 const char* Uf, const char* Area) {
        Inserir("clientes", ColunasCliente(Codigo, Nome, Cnpj, IE, Cidade, Uf, Area));
    }
    // The record 700 anew, the clerk's typing in it, the editor's values and the pickers as at the start.
    void Recomecar(const std::vector<TColunas>& Linhas = {}) {
        for (QWidget* w : std::initializer_list<QWidget*>{simples_.data(), presumido_.data(), pedidos_.data()})
            w->hide();
        Itens().Cancel();
        Nota().Cancel();
        Executar("DELETE FROM itensnota");
        Executar("DELETE FROM notassai");
        NovoRegistro("700", {{"Cfop", "5353"}, {"NaturezaOp", "Frete"}}, Linhas);
        Itens().Refresh();
        for (std::string* v : {&J().cMunIni1, &J().xmun1, &J().ufmun1, &J().IDestrangeiro, &J().localFronteira})
            *v = "";
        J().combobox1->setEditText("Frete");
        Digitar(J().DBEdit17, "digitado@acao.test");
        Digitar(J().DBEdit10, "3199998888");
    }
    // A click on the first line of a picker's grid, after Nome was searched.
    static void ClicarNoCliente(TJanelaClientesCte* Janela, const std::string& Nome) {
        Digitar(Janela->Edit3, Nome);
        QTableView* grade = Janela->DBGrid1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return grade->model()->rowCount() == 1; }));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grade->visualRect(grade->model()->index(0, 0)).center());
    }
    // "C&LI" under the regime, then the client picked.
    void Cli(const char* Regime, const std::string& Nome) {
        GravarNota(chave::TIPONOTA, Regime);
        J().combotiponota->setCurrentText(Regime);
        ClicarComMouse(J().BitBtn1);
        ClicarNoCliente(std::string(Regime) == "SIMPLES" ? static_cast<TJanelaClientesCte*>(simples_)
                                                         : static_cast<TJanelaClientesCte*>(presumido_),
                        Nome);
    }
    // The order of the orders window picked with a double click.
    void Pedido() {
        pedidos_->show();
        QTableView* grade = pedidos_->DBGrid1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return grade->model()->rowCount() == 1; }));
        const QPoint linha = grade->visualRect(grade->model()->index(0, 0)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, linha);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, linha);
    }

    // Every column of the window's record, the lines' count and state, the editor's values and the nature box.
    TValores Janela() {
        TValores v;
        for (const TFieldDef& c : Nota().FieldDefs()) v[c.Nome] = Nota().FieldByName(c.Nome).AsString();
        v["(linhas)"] = std::to_string(Itens().RecordCount()) + (Itens().Editando() ? " editando" : "");
        v["(natureza)"] = J().combobox1->currentText().toStdString();
        v["(saidapais)"] = J().localFronteira;
        v["(IDestrangeiro)"] = J().IDestrangeiro;
        v["(cMunIni1)"] = J().cMunIni1;
        return v;
    }
    std::string Salvo(const char* Coluna) {
        const QVariant v = ColunaNota("700", Coluna);
        return v.isNull() ? "<null>" : v.toString().toStdString();
    }

    QPointer<Tfrmregistro1> simples_;
    QPointer<Tfrmregistropresumido1> presumido_;
    QPointer<TFRMLOCPED> pedidos_;
};

// The party columns of the client MINAS CARGAS as a pick writes them.
TValores ParteMinas() {
    return {{"RazaoSocial", "MINAS CARGAS LTDA"},
            {"Fantasia", "MINAS CARG"},
            {"Cnpj/Cpf", "11.222.333/0001-81"},
            {"InscEstadual", "0623079040081"},
            {"Endereco", "RUA UM"},
            {"Num", "10"},
            {"Bairro/Distrito", "CENTRO"},
            {"Cep", "30100-000"},
            {"Fone/Fax", "3133334444"},
            {"Municipio", "BELO HORIZONTE"},
            {"Uf", "MG"},
            {"Codest", "31"},
            {"Codcidade", "3106200"},
            {"(cMunIni1)", "3106200"}};
}

TValores Sobre(TValores Base, const TValores& Mais) {
    for (const auto& [k, v] : Mais) Base[k] = v;
    return Base;
}

// Each pick as the clerk makes it, with its questions answered (none while a transaction is open): those that go
// through leave the record as before but the columns they set (the columns the save derives aside), those refused or
// called off leave it as before.
TEST_F(EscolhaInteira, EscolhaMudaORegistroInteiroOuNada) {
    ASSERT_EQ(
        J().CODIPI1->text().toStdString() + J().CODPIS1->text().toStdString() + J().CODCOFINS1->text().toStdString(),
        "");
    const std::string naoNumero =
        "\" de CONFIGURAÇÕES, \"Padrões fiscais\", não é um número: \"5x\". Corrija-o ali (ou deixe-o em branco) e "
        "escolha de novo: nada foi mudado no CT-e.";
    const TValores presumido = Sobre(ParteMinas(), {{"ALIQICMS", "12"},
                                                    {"ALIQPIS", J().ALIQPIS->text().toStdString()},
                                                    {"ALIQCONFINS", J().ALIQCONFINS->text().toStdString()},
                                                    {"CODIPI", ""},
                                                    {"CODPIS", ""},
                                                    {"CODCONFINS", ""},
                                                    {"emailcli", "cliente1@exemplo.com.br"},
                                                    {"Recebedor", "cliente1@exemplo.com.br"}});
    struct TCaso {
        const char* Nome;
        const char* Natureza;  // chosen in the nature box before the pick
        std::function<void()> Escolher;
        std::optional<TValores> Mudadas = {};  // none: nothing changes
        bool Gravado = false;                  // the record stored with the pick
    };
    const TCaso casos[] = {
        {"PRESUMIDO, Venda", "Venda", [&] { Cli("PRESUMIDO", "MINAS"); },
         Sobre(presumido, {{"Cfop", "5101"}, {"NaturezaOp", "Venda"}, {"(natureza)", "Venda"}}), true},
        {"PRESUMIDO, Nota Complementar", "Nota Complementar",
         [&] {
             prompter_.EsperarPergunta("VALOR UNITARIO ITEM", "ITEM", "", "10");
             prompter_.EsperarPergunta("VALOR TOTAL DO COMPLEMNTO", "COMPLEMENTO", "", "250");
             Cli("PRESUMIDO", "MINAS");
         },
         Sobre(presumido, {{"CODIPI", "51"},
                           {"CODPIS", "1"},
                           {"CODCONFINS", "1"},
                           {"Quantidade", "0"},
                           {"FretePorConta", "0"},
                           {"NaturezaOp", "Nota Complementar"},
                           {"(natureza)", "Nota Complementar"},
                           {"(linhas)", "1"}}),
         true},
        {"PRESUMIDO, exterior", "Venda",
         [&] {
             prompter_.EsperarPergunta("INFORME SIGLA/ESTADO P/ SAIDA DA MERCADORIA", "LOCAL DA FRONTEIRA", "",
                                       "URUGUAIANA");
             NoDialogo([](QWidget* Dialogo) { Dialogo->close(); });
             Cli("PRESUMIDO", "ESTRANGEIRA");
         },
         TValores{{"RazaoSocial", "ESTRANGEIRA SA"},
                  {"Fantasia", "ESTRANGEIR"},
                  {"Cnpj/Cpf", "99999999000000"},
                  {"InscEstadual", ""},
                  {"Endereco", "RUA UM"},
                  {"Num", "10"},
                  {"Bairro/Distrito", "CENTRO"},
                  {"Cep", "30100-000"},
                  {"Fone/Fax", "3133334444"},
                  {"Municipio", "EXTERIOR"},
                  {"Uf", "EX"},
                  {"Codest", "99"},
                  {"Codcidade", "9999999"},
                  {"(cMunIni1)", "9999999"},
                  {"ALIQICMS", "0"},
                  {"ALIQPIS", J().ALIQPIS->text().toStdString()},
                  {"ALIQCONFINS", J().ALIQCONFINS->text().toStdString()},
                  {"CODIPI", ""},
                  {"CODPIS", ""},
                  {"CODCONFINS", ""},
                  {"emailcli", "cliente6@exemplo.com.br"},
                  {"Cfop", "7101"},
                  {"Cst", "000"},
                  {"BALSA", "1"},
                  {"(natureza)", "venda de produção do estabelecimento /p exterior"},
                  {"(saidapais)", "URUGUAIANA"},
                  {"(IDestrangeiro)", "99999999000000"}}},
        {"SIMPLES, CLI", "Frete", [&] { Cli("SIMPLES", "MINAS"); },
         Sobre(ParteMinas(), {{"ALIQICMS", "0"},
                              {"NaturezaOp", "Frete"},
                              {"emailcli", "cliente1@exemplo.com.br"},
                              {"Recebedor", "cliente1@exemplo.com.br"}}),
         true},
        {"Buscar Destinatario Manual", "Frete",
         [&] {
             ClicarComMouse(J().BitBtn55);
             ClicarNoCliente(simples_, "MINAS");
         },
         TValores{{"ALIQICMS", "0"}, {"(linhas)", "1"}}, true},
        {"PRESUMIDO, Nota Complementar, primeiro valor cancelado", "Nota Complementar",
         [&] {
             prompter_.EsperarPergunta("VALOR UNITARIO ITEM", "ITEM", "", std::nullopt);
             Cli("PRESUMIDO", "MINAS");
         }},
        {"PRESUMIDO, Nota Complementar, segundo valor cancelado", "Nota Complementar",
         [&] {
             prompter_.EsperarPergunta("VALOR UNITARIO ITEM", "ITEM", "", "10");
             prompter_.EsperarPergunta("VALOR TOTAL DO COMPLEMNTO", "COMPLEMENTO", "", std::nullopt);
             Cli("PRESUMIDO", "MINAS");
         }},
        {"PRESUMIDO, Código IPI que não é número", "Venda",
         [&] {
             Digitar(J().CODIPI1, "5x");
             prompter_.EsperarErro("\"Código IPI" + naoNumero);
             Cli("PRESUMIDO", "MINAS");
             Digitar(J().CODIPI1, "");
         }},
        {"PRESUMIDO, Código COFINS que não é número", "Nota Complementar",
         [&] {
             Digitar(J().CODCOFINS1, "5x");
             prompter_.EsperarErro("\"Código COFINS" + naoNumero);
             Cli("PRESUMIDO", "MINAS");
             Digitar(J().CODCOFINS1, "");
         }},
        {"LOCALIZAR PEDIDO, Código PIS que não é número", "Venda",
         [&] {
             GravarNota(chave::codpis, "5x");
             prompter_.EsperarErro("\"Código PIS" + naoNumero);
             Pedido();
             GravarNota(chave::codpis, "");
         }},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        Recomecar();
        Digitar(J().combobox1, c.Natureza);
        const TValores antes = Janela();
        const std::string notasGuardadas = Conteudo("notassai"), itensGuardados = Conteudo("itensnota");
        {
            TDialogosEmTransacao dialogos(prompter_, modulo_.zconection_talvi, banco_.Conexao());
            c.Escolher();
            EXPECT_TRUE(dialogos.EmTransacao.empty());  // no question waits on the clerk inside a transaction
        }
        const TValores depois = Janela();
        const TValores esperado = Sobre(antes, c.Mudadas.value_or(TValores{}));
        for (const auto& [coluna, valor] : esperado) {
            const bool derivada = std::ranges::find(ColunasDerivadasCTe, coluna) != ColunasDerivadasCTe.end();
            if (!(c.Gravado && derivada)) EXPECT_EQ(depois.at(coluna), valor) << coluna;
        }
        if (!c.Mudadas) {
            EXPECT_EQ(Conteudo("notassai"), notasGuardadas);
            EXPECT_EQ(Conteudo("itensnota"), itensGuardados);
        } else if (c.Gravado) {
            EXPECT_EQ(Salvo("emailcli"), depois.at("emailcli"));
            EXPECT_EQ(Salvo("Campo3"), "3199998888");  // the clerk's typing, stored with the pick
            EXPECT_EQ(Salvo("CODIPI"), depois.at("CODIPI").empty() ? "<null>" : depois.at("CODIPI"));
        }
    }
}

// On record 700 authorized, each picker shown before and its pick clicked: refused at the click, before anything is
// asked, naming what the pick would change; the record and the editor as they were.
TEST_F(EscolhaInteira, EscolhaNoAutorizadoRecusadaNoClique) {
    const std::string autorizado = "O CT-e 700 foi autorizado pela SEFAZ (protocolo 131300000000001), e ";
    const struct {
        const char* Nome;
        std::function<void()> Escolher;
        std::string OQue;
    } casos[] = {
        {"PRESUMIDO",
         [&] {
             J().combotiponota->setCurrentText("PRESUMIDO");
             TSeletorClientesPresumidoRetaguarda(presumido_).Mostrar(J().EdicaoCte(), {});
             ClicarNoCliente(presumido_, "MINAS");
         },
         "o remetente (\"RazaoSocial\", \"Cnpj/Cpf\" e o endereço) faz"},
        {"SIMPLES, CLI",
         [&] {
             TSeletorClientesRetaguarda(simples_).Mostrar(J().EdicaoCte(), "CLI", {});
             ClicarNoCliente(simples_, "MINAS");
         },
         "o remetente (\"RazaoSocial\", \"Cnpj/Cpf\" e o endereço) faz"},
        {"ITENS",
         [&] {
             TSeletorClientesRetaguarda(simples_).Mostrar(J().EdicaoCte(), "ITENS", {});
             ClicarNoCliente(simples_, "MINAS");
         },
         "o destinatário das notas fiscais que ele transporta faz"},
        {"LOCALIZAR PEDIDO", [&] { Pedido(); }, "o remetente e as linhas que ele transporta fazem"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Recomecar({{}});
        Executar(
            "UPDATE notassai SET Enviada = 1, Chave_acesso = '31300912345678000195570010000007001000007000', "
            "Protocolo = '131300000000001'");
        Nota().Cancel();
        IrPara("700");
        J().combobox1->setEditText("Nota Complementar");
        const TValores antes = Janela();
        const std::string notas = Conteudo("notassai"), itens = Conteudo("itensnota");
        prompter_.EsperarErro(autorizado + c.OQue + " parte do documento autorizado: nada foi mudado." +
                              CorrecaoDoAutorizado);
        c.Escolher();
        EXPECT_EQ(Janela(), antes);
        EXPECT_EQ(Conteudo("notassai"), notas);
        EXPECT_EQ(Conteudo("itensnota"), itens);
    }
}

}  // namespace
