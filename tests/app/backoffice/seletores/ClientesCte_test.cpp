#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/backoffice/seletores/ClientesDeTeste.h"
#include "app/backoffice/seletores/Registro1.h"
#include "app/backoffice/seletores/Registropresumido1.h"
#include "app/base/SeletoresCte.h"

namespace {

constexpr const char* NaoContribuinte = "Venda p/ Não contribuinte";
constexpr const char* Industrializacao = "Remessa Industrialização";

// The two client pickers over the main window's current record, the rates of icms MG 12 and SP 7, the regime
// "PRESUMIDO" with PIS 0,65, COFINS 3 and the codes IPI 53, PIS 7, COFINS 7 in the settings boxes, and these
// clients (code, name, CNPJ or CPF, state registration, city, state, IBGE city):
class SeletoresClientes : public RegistroCTe {
protected:
    SeletoresClientes() {
        Inserir("icms", {{"EST", "MG"}, {"VAL", 12.0}});
        Inserir("icms", {{"EST", "SP"}, {"VAL", 7.0}});
        Cliente("1", "MINAS CARGAS LTDA", "11.222.333/0001-81", "0623079040081", "BELO HORIZONTE", "MG", "3106200");
        Cliente("2", "JOAO MG", "123.456.789-09", "", "UBERLANDIA", "MG", "3170206");
        Cliente("3", "JOAO SP", "123.456.789-09", "", "SAO PAULO", "SP", "3550308");
        Cliente("4", "PAULISTA IND LTDA", "45.123.678/0001-90", "110042490114", "CAMPINAS", "SP", "3509502");
        Cliente("5", "CARIOCA LTDA", "33.000.167/0001-01", "81281090", "RIO DE JANEIRO", "RJ", "3304557");
        Cliente("6", "ESTRANGEIRA SA", "", "", "EXTERIOR", "EX", "9999999");
        Cliente("7", "O'BRIEN LTDA", "98.765.432/0001-98", "", "CONTAGEM", "MG", "3118601");
        simples_ = new Tfrmregistro1(modulo_, &J());
        presumido_ = new Tfrmregistropresumido1(modulo_, &J());
        J().combotiponota->setCurrentText("PRESUMIDO");
        const std::pair<QLineEdit*, const char*> padroes[] = {{J().ALIQPIS, "0,65"},
                                                              {J().ALIQCONFINS, "3"},
                                                              {J().CODIPI1, "53"},
                                                              {J().CODPIS1, "7"},
                                                              {J().CODCOFINS1, "7"}};
        for (const auto& [edit, valor] : padroes) edit->setText(valor);
        NovoRegistro("700", {{"Cfop", "5353"}, {"NaturezaOp", "Frete"}}, {});
    }
    ~SeletoresClientes() override {
        delete simples_.data();
        delete presumido_.data();
    }

    void Cliente(const char* Codigo, const char* Nome, const char* Cnpj, const char* IE, const char* Cidade,
                 const char* Uf, const char* Area) {
        Inserir("clientes", ColunasCliente(Codigo, Nome, Cnpj, IE, Cidade, Uf, Area, std::string(Codigo) == "4"));
    }
    // The picker shown for the record, the client found by its name and picked.
    void PegarSimples(const std::string& Modo, const std::string& Nome) {
        TSeletorClientesRetaguarda(simples_).Mostrar(J().EdicaoCte(), Modo, {"12", "0,65", "3"});
        Digitar(simples_->Edit3, Nome);
        simples_->EscolherLinha(0);
    }
    void PegarPresumido(const std::string& Natureza, const std::string& Nome) {
        J().combobox1->setEditText(QString::fromStdString(Natureza));
        TSeletorClientesPresumidoRetaguarda(presumido_).Mostrar(J().EdicaoCte(), {"", "0,65", "3"});
        Digitar(presumido_->Edit3, Nome);
        presumido_->EscolherLinha(0);
    }
    std::string Contar(const std::string& Sql) { return Consultar(Sql).at(0).at(0).toString().toStdString(); }
    std::string Salvo(const char* Coluna) { return ColunaNota("700", Coluna).toString().toStdString(); }
    std::string Atual(const char* Coluna) { return Nota().FieldByName(Coluna).AsString(); }
    std::vector<std::string> Nomes(TDataSet& Lista, const char* Coluna) {
        std::vector<std::string> nomes;
        for (Lista.First(); !Lista.Eof(); Lista.Next()) nomes.push_back(Lista.FieldByName(Coluna).AsString());
        return nomes;
    }

    QPointer<Tfrmregistro1> simples_;
    QPointer<Tfrmregistropresumido1> presumido_;
};

// "ITENS" on a CT-e without lines: a new line takes the recipient, the record is stored with it and ALIQICMS "0",
// and the mode is spent, so that a second pick only hides the window.
TEST_F(SeletoresClientes, ItensDaODestinatarioAUmaLinhaNova) {
    ASSERT_TRUE(Itens().IsEmpty());
    PegarSimples("ITENS", "MINAS");
    EXPECT_FALSE(simples_->isVisible());
    EXPECT_EQ(simples_->itensnota, "");
    const std::pair<const char*, const char*> linha[] = {
        {"NumNota", "700"},
        {"XPED", "11.222.333/0001-81"},
        {"Descprod", "MINAS CARGAS LTDA"},
        {"NITEMPED", "0623079040081"},
        {"INFO_FCI", "RUA UM"},
        {"INDTOT", "10"},
        {"CodBarra", "CENTRO"},
        {"FCI", "BELO HORIZONTE"},
        {"Referencia", "3106200"},
        {"Modbc", "MG"},
        {"ICMSSN500", "30100-000"},
    };
    // Stored with the record.
    for (const auto& [coluna, valor] : linha)
        EXPECT_EQ(Contar(std::string("SELECT `") + coluna + "` FROM itensnota"), valor) << coluna;
    EXPECT_EQ(Salvo("ALIQICMS"), "0");
    EXPECT_TRUE(Nota().Editando());
    simples_->show();
    Digitar(simples_->Edit3, "JOAO");
    simples_->EscolherLinha(0);
    EXPECT_FALSE(simples_->isVisible());
    EXPECT_EQ(Contar("SELECT Descprod FROM itensnota WHERE NumNota = '700'"), "MINAS CARGAS LTDA");
}

// Both client pickers store the nature box's text whole, a nature of its list as long as the CT-e takes included.
TEST_F(SeletoresClientes, NaturezaDaListaChegaInteiraAoRegistro) {
    const std::string natureza = "5359 Prest. serv. transp. de merc. dispensada de nota fiscal";
    J().combobox1->setEditText(QString::fromStdString(natureza));
    PegarSimples("CLI", "MINAS");
    EXPECT_EQ(Salvo("NaturezaOp"), natureza);
    Executar("UPDATE notassai SET NaturezaOp = 'Frete' WHERE NotaFiscal = '700'");
    Nota().Cancel();
    Nota().Refresh();
    PegarPresumido(natureza, "MINAS");
    EXPECT_EQ(Salvo("NaturezaOp"), natureza);
}

// "CLI": the client becomes the sender of the record, stored and left editable, and the editor's sender and start
// city follow; the mode stays and the boxes show the rates.
TEST_F(SeletoresClientes, CliFazDoClienteORemetente) {
    J().combobox1->setEditText("Prestação de serviço");
    PegarSimples("CLI", "MINAS");
    EXPECT_EQ(simples_->itensnota, "CLI");
    EXPECT_EQ(simples_->ICMS->text(), "12");
    EXPECT_EQ(simples_->CONFINS->text(), "3");
    const std::pair<const char*, const char*> registro[] = {
        {"RazaoSocial", "MINAS CARGAS LTDA"},
        {"Cnpj/Cpf", "11.222.333/0001-81"},
        {"InscEstadual", "0623079040081"},
        {"Endereco", "RUA UM"},
        {"Num", "10"},
        {"Bairro/Distrito", "CENTRO"},
        {"Municipio", "BELO HORIZONTE"},
        {"Uf", "MG"},
        {"Cep", "30100-000"},
        {"Fone/Fax", "3133334444"},
        {"Codest", "31"},
        {"Codcidade", "3106200"},
        {"Fantasia", "MINAS CARG"},
        {"Recebedor", "cliente1@exemplo.com.br"},
        {"emailcli", "cliente1@exemplo.com.br"},
        {"NaturezaOp", "Prestação de serviço"},
        {"ALIQICMS", "0"},
    };
    for (const auto& [coluna, valor] : registro) EXPECT_EQ(Salvo(coluna), valor) << coluna;
    EXPECT_TRUE(Nota().Editando());
    EXPECT_EQ(J().codmunnormal, "3106200");
    EXPECT_EQ(J().cMunIni1, "3106200");
    EXPECT_EQ(J().xmun1, "BELO HORIZONTE");
    EXPECT_EQ(J().ufmun1, "MG");
    EXPECT_EQ(J().codestnormal, "31");
}

// The domestic CFOP steps, each on what the previous ones left: a private person without state registration
// always ends as "Venda p/ Não contribuinte"; an unmatched nature keeps the CFOP.
TEST_F(SeletoresClientes, RegrasDeCfopDoPresumido) {
    struct TCaso {
        const char* Natureza;
        const char* Cliente;
        const char* Cfop;
        const char* NaturezaFinal;
        const char* AliqIcms;
        const char* AliqPis;
    };
    const TCaso casos[] = {
        {"Venda", "JOAO MG", "5101", NaoContribuinte, "12", "0,65"},
        {"Venda", "JOAO SP", "6107", NaoContribuinte, "7", "0,65"},
        {"Outra", "JOAO SP", "6107", NaoContribuinte, "7", "0,65"},
        {"Venda", "MINAS", "5101", "Venda", "12", "0,65"},
        {"Venda", "PAULISTA", "6101", "Venda", "7", "0,65"},
        {Industrializacao, "MINAS", "5901", Industrializacao, "0", "0"},
        {Industrializacao, "PAULISTA", "6901", Industrializacao, "0", "0"},
        {"Frete", "MINAS", "5353", "Frete", "12", "0,65"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.Natureza) + " / " + c.Cliente);
        Nota().Edit();
        Nota().FieldByName("Cfop").SetAsString("5353");
        Nota().Post();
        PegarPresumido(c.Natureza, c.Cliente);
        EXPECT_FALSE(presumido_->isVisible());
        EXPECT_EQ(Salvo("Cfop"), c.Cfop);
        EXPECT_EQ(Salvo("NaturezaOp"), c.NaturezaFinal);
        EXPECT_EQ(J().combobox1->currentText().toStdString(), c.NaturezaFinal);
        EXPECT_EQ(Salvo("ALIQICMS"), c.AliqIcms);
        EXPECT_EQ(Salvo("ALIQPIS"), c.AliqPis);
        EXPECT_EQ(Salvo("ALIQCONFINS"), std::string(c.AliqPis) == "0" ? "0" : "3");
        EXPECT_EQ(Salvo("CODIPI"), "53");
        EXPECT_EQ(Salvo("CODCONFINS"), "7");
        EXPECT_TRUE(Nota().Editando());
        Nota().Post();
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota"), "0");
}

// The own state of the CFOP steps is the company's: for a company in SP a client in SP is in the state.
TEST_F(SeletoresClientes, RegrasDeCfopPeloEstadoDaEmpresa) {
    empresas_.Conexao().Executar("UPDATE `empresa` SET `Estado` = 'SP'");
    modulo_.DataSet("tblempresa").Refresh();
    const struct {
        const char *Natureza, *Cliente, *Cfop;
    } casos[] = {
        {"Venda", "PAULISTA", "5101"},
        {"Venda", "MINAS", "6101"},
        {Industrializacao, "PAULISTA", "5901"},
        {Industrializacao, "MINAS", "6901"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Natureza) + " / " + c.Cliente);
        PegarPresumido(c.Natureza, c.Cliente);
        EXPECT_EQ(Salvo("Cfop"), c.Cfop);
        Nota().Post();
    }
}

// "Nota Complementar": a complement line with the amounts asked and its ICMS at the client's rate, stored with the
// record, whose totals are the complement's; the ICMS stored is the one the save makes under the company's regime
// ("SIMPLES": none), as every store of the record derives it.
TEST_F(SeletoresClientes, NotaComplementarAcrescentaALinha) {
    prompter_.EsperarPergunta("VALOR UNITARIO ITEM", "ITEM", "", "10");
    prompter_.EsperarPergunta("VALOR TOTAL DO COMPLEMNTO", "COMPLEMENTO", "", "250");
    PegarPresumido("Nota Complementar", "MINAS");
    const std::pair<const char*, const char*> linha[] = {
        {"CodBarra", "CFOP6949"},
        {"Descprod", "COMPLEMENTO"},
        {"CLFiscal", "00000000"},
        {"CST", "90"},
        {"Unid", "0"},
        {"Aliqpis", "0,65"},
        {"Aliqconfins", "3"},
        {"AliqIPI", "0"},
        {"ValorUnit", "10"},
        {"ValorTotal", "250"},
        {"Valoricms", "30"},
        {"Qte", "0"},
        {"ValorComposto", "0"},
        {"ValorIPI", "0"},
        {"VALORPIS", "0"},
        {"VALORCONFINS", "0"},
    };
    for (const auto& [coluna, valor] : linha)
        EXPECT_EQ(Contar(std::string("SELECT `") + coluna + "` FROM itensnota WHERE NumNota = '700'"), valor) << coluna;
    EXPECT_EQ(Salvo("ValorTotalNOTA"), "250");
    EXPECT_EQ(Salvo("ValorTotalProdutos"), "250");
    EXPECT_EQ(Salvo("ValorICMS"), "0");
    EXPECT_EQ(Salvo("CODIPI"), "51");
    EXPECT_EQ(Salvo("CODPIS"), "1");
    EXPECT_EQ(Salvo("FretePorConta"), "0");
    EXPECT_EQ(Salvo("Cfop"), "5353");
}

// A cancelled amount ends the pick with nothing of it: no line, the record as it was and not in editing, the window
// still shown.
TEST_F(SeletoresClientes, ComplementoCanceladoParaAEscolha) {
    prompter_.EsperarPergunta("VALOR UNITARIO ITEM", "ITEM", "", std::nullopt);
    PegarPresumido("Nota Complementar", "MINAS");
    EXPECT_TRUE(presumido_->isVisible());
    EXPECT_FALSE(Nota().Editando());
    EXPECT_EQ(Atual("RazaoSocial"), "Ação Cliente Ltda");
    EXPECT_EQ(Salvo("Cfop"), "5353");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM itensnota"), "0");
}

// A state missing from icms gives ALIQICMS "0" and says so, instead of another state's rate.
TEST_F(SeletoresClientes, EstadoSemAliquotaDaZero) {
    prompter_.EsperarMensagem("NAO HA ALIQUOTA DE ICMS CADASTRADA PARA O ESTADO \"RJ\": A ALIQUOTA FICA 0.");
    PegarPresumido("Venda", "CARIOCA");
    EXPECT_EQ(Salvo("ALIQICMS"), "0");
    EXPECT_EQ(Salvo("Cfop"), "6101");
}

// No regime chosen: only the message; the record is untouched.
TEST_F(SeletoresClientes, SemTipoDeNotaSoAvisa) {
    J().combotiponota->setCurrentIndex(-1);
    const std::string antes = Conteudo("notassai");
    prompter_.EsperarMensagem("Necessario configurar tipo de nota em configuracoes");
    PegarPresumido("Venda", "MINAS");
    EXPECT_EQ(Conteudo("notassai"), antes);
    EXPECT_FALSE(Nota().Editando());
    EXPECT_EQ(Atual("RazaoSocial"), "Ação Cliente Ltda");
}

// A foreign client: the export CFOP and codes, the dummy CNPJ also as the foreign identification, the frontier
// asked (a cancel keeps the last answer) and the country picker shown modally; nothing is stored.
TEST_F(SeletoresClientes, ExteriorAbreOPaisSemGravar) {
    J().localFronteira = "PORTO DE SANTOS";
    prompter_.EsperarPergunta("INFORME SIGLA/ESTADO P/ SAIDA DA MERCADORIA", "LOCAL DA FRONTEIRA", "PORTO DE SANTOS",
                              std::nullopt);
    std::string titulo;
    NoDialogo([&](QWidget* Dialogo) {
        titulo = Dialogo->windowTitle().toStdString();
        EXPECT_TRUE(Dialogo->isModal());
        Dialogo->close();
    });
    PegarPresumido("Venda", "ESTRANGEIRA");
    EXPECT_EQ(titulo, "Selecione o país");
    EXPECT_FALSE(presumido_->isVisible());
    const std::pair<const char*, const char*> registro[] = {
        {"Cnpj/Cpf", "99999999000000"},    {"Cfop", "7101"}, {"Cst", "000"}, {"BALSA", "1"},
        {"RazaoSocial", "ESTRANGEIRA SA"},
    };
    for (const auto& [coluna, valor] : registro) EXPECT_EQ(Atual(coluna), valor) << coluna;
    EXPECT_EQ(J().IDestrangeiro, "99999999000000");
    EXPECT_EQ(J().localFronteira, "PORTO DE SANTOS");
    EXPECT_EQ(J().combobox1->currentText().toStdString(), "venda de produção do estabelecimento /p exterior");
    EXPECT_TRUE(Nota().Editando());
    EXPECT_EQ(Salvo("Cfop"), "5353");
    EXPECT_EQ(Salvo("RazaoSocial"), "Ação Cliente Ltda");
}

// The search boxes bind what is typed: a quote is only a character, "%" and "_" stay wildcards, and each box
// matches its column anywhere.
TEST_F(SeletoresClientes, BuscasDosSeletores) {
    struct TCaso {
        QLineEdit* Edit;
        const char* Texto;
        std::vector<std::string> Nomes;
    };
    presumido_->show();
    const TCaso casos[] = {
        {presumido_->Edit3, "O'BRIEN", {"O'BRIEN LTDA"}},
        {presumido_->Edit3, "joao", {"JOAO MG", "JOAO SP"}},
        {presumido_->Edit3, "J%SP", {"JOAO SP"}},
        {presumido_->Edit1, "123", {"JOAO MG", "JOAO SP", "PAULISTA IND LTDA"}},
        {presumido_->Edit5, "7", {"O'BRIEN LTDA"}},
        {presumido_->Edit2, "S", {"JOAO SP", "PAULISTA IND LTDA"}},
        {presumido_->Edit4, "0114", {"PAULISTA IND LTDA"}},
        {simples_->Edit1, "0001-8", {"MINAS CARGAS LTDA"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Texto);
        Digitar(c.Edit, c.Texto);
        EXPECT_EQ(Nomes(modulo_.DataSet("query1"), "Nome"), c.Nomes);
    }
    presumido_->actFornecedores->trigger();
    EXPECT_EQ(Nomes(modulo_.DataSet("query1"), "Nome"), std::vector<std::string>{"PAULISTA IND LTDA"});
    presumido_->actClientes->trigger();
    EXPECT_EQ(modulo_.DataSet("query1").RecordCount(), 6);
    // The statement stays for the list's next user and the next showing.
    presumido_->hide();
    presumido_->show();
    EXPECT_EQ(modulo_.DataSet("query1").RecordCount(), 6);
}

// "EXCLUIR CLIENTES" deletes the current client at once.
TEST_F(SeletoresClientes, ExcluirClienteApagaOAtual) {
    simples_->show();
    Digitar(simples_->Edit3, "CARIOCA");
    simples_->btnExcluir->click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM clientes"), "6");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM clientes WHERE Nome = 'CARIOCA LTDA'"), "0");
}

// In the pickers a typed "." is the decimal comma and Enter is taken (to move on).
TEST_F(SeletoresClientes, PontoViraVirgulaEEnterAvanca) {
    presumido_->show();
    presumido_->Edit1->setFocus();
    for (const char* tecla : {"1", ".", "5"}) {
        QKeyEvent evento(QEvent::KeyPress, tecla[0] == '.' ? Qt::Key_Period : Qt::Key_1, Qt::NoModifier, tecla);
        QApplication::sendEvent(presumido_->Edit1, &evento);
    }
    EXPECT_EQ(presumido_->Edit1->text().toStdString(), "1,5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(presumido_->Edit1, &enter);
    EXPECT_TRUE(enter.isAccepted());
}

}  // namespace
