#include <fstream>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/backoffice/seletores/LOCPED.h"
#include "app/base/ArquivosEstacao.h"

namespace {

// The order window over the main window's record 700 (client in MG, no lines), the icms rates MG 12 and SP 7,
// nota.ini with ICMS 18, PIS 1,65, COFINS 7,6 and the codes 53, 1, 1, and order 100 of a client in São Paulo.
class ImportacaoPedido : public RegistroCTe {
protected:
    ImportacaoPedido() {
        Inserir("icms", {{"EST", "MG"}, {"VAL", 12.0}});
        Inserir("icms", {{"EST", "SP"}, {"VAL", 7.0}});
        for (const auto& [chave, valor] : {std::pair{chave::ICMSREG, "18"},
                                           {chave::PISREG, "1,65"},
                                           {chave::CONFINSREG, "7,6"},
                                           {chave::CODIPI, "53"},
                                           {chave::codpis, "1"},
                                           {chave::codcofins, "1"}})
            GravarNota(chave, valor);
        NovoRegistro("700", {{"Cfop", "5353"}, {"NaturezaOp", "Frete"}}, {});
        Pedido("100", "SP");
        janela_locped_ = new TFRMLOCPED(modulo_, &J());
        janela_locped_->show();
    }
    ~ImportacaoPedido() override { delete janela_locped_.data(); }

    void Casas(const char* Linha) {
        std::ofstream(estacao_.Programa() + "/NOTAPAR.ini") << "[Casas]\n" << Linha << "\n";
    }
    void Pedido(const char* Numero, const char* Uf) {
        Inserir("pedidos", {{"NotaFiscal", Numero},
                            {"NumeroPedido", 100.0},
                            {"RazaoSocial", "CALCADOS PAULISTA LTDA"},
                            {"Cnpj/Cpf", "45123678000190"},
                            {"InscEstadual", "110042490114"},
                            {"Endereco", "RUA AUGUSTA"},
                            {"Num", "500"},
                            {"Bairro/Distrito", "CONSOLACAO"},
                            {"Municipio", "SAO PAULO"},
                            {"Uf", Uf},
                            {"Cep", "01305-000"},
                            {"Fone/Fax", "1133334444"},
                            {"Recebedor", "compras@paulista.test"},
                            {"ClasFisc_A", 35.0},
                            {"ClasFisc_B", 3550308.0},
                            {"ClasFisc_C", 1058.7}});
    }
    void Item(const char* Codigo, double Qte, double ValorUnit) {
        Inserir("itenspedido", {{"NumPedido", 100.0},
                                {"CodBarra", Codigo},
                                {"Descprod", "TENIS AZUL"},
                                {"Qte", Qte},
                                {"Unid", "PAR"},
                                {"ValorUnit", ValorUnit},
                                {"QteComprada", "6402"}});
    }
    void Importar(const char* TipoNota, const char* Natureza = "Venda") {
        GravarNota(chave::TIPONOTA, TipoNota);
        J().combobox1->setEditText(Natureza);
        modulo_.DataSet("qpedidos").Refresh();
        janela_locped_->Importar(0);
    }
    std::string Coluna(const char* Campo) { return ColunaNota("700", Campo).toString().toStdString(); }
    std::vector<std::vector<QVariant>> Linhas() {
        return Consultar(
            "SELECT CodBarra, Descprod, Qte, Unid, ValorUnit, CLFiscal, Qtedefault, Cor, AliqICMS, AliqIPI, Aliqpis, "
            "Aliqconfins, ValorTotal, Valoricms, ValorIPI, VALORPIS, VALORCONFINS FROM itensnota WHERE NumNota = "
            "'700' ORDER BY 1");
    }

    QPointer<TFRMLOCPED> janela_locped_;
};

// The nature box's text goes into the record whole, a nature of its list as long as the CT-e takes included.
TEST_F(ImportacaoPedido, NaturezaDaListaChegaInteiraAoRegistro) {
    const char* natureza = "5359 Prest. serv. transp. de merc. dispensada de nota fiscal";
    Casas("Casas=6");
    Item("ABCDEF01", 1, 10);
    Importar("SIMPLES", natureza);
    EXPECT_EQ(Coluna("NaturezaOp"), natureza);
}

// Items whose codes share the first Casas characters make one line with the summed quantity; amounts keep their
// precision; "SIMPLES" takes the rates of nota.ini and no ICMS nor IPI value. The client goes into the party and
// carrier columns.
TEST_F(ImportacaoPedido, SimplesJuntaOsItensPeloCodigo) {
    Casas("Casas=6");
    Item("ABCDEF01", 2, 10);
    Item("ABCDEF02", 3, 10);
    Importar("SIMPLES");
    EXPECT_FALSE(janela_locped_->isVisible());
    EXPECT_EQ(janela_locped_->ICMS->text(), "18");
    EXPECT_EQ(janela_locped_->PIS->text(), "1,65");
    EXPECT_EQ(janela_locped_->CONFINS->text(), "7,6");
    const auto linhas = Linhas();
    ASSERT_EQ(linhas.size(), 1u);
    const std::vector<std::string> textos = {"ABCDEF", "TENIS AZUL", "PAR", "6402", "2",
                                             "00",     "18",         "0",   "1,65", "7,6"};
    const std::vector<int> colunasTexto = {0, 1, 3, 5, 6, 7, 8, 9, 10, 11};
    for (size_t i = 0; i < textos.size(); ++i)
        EXPECT_EQ(linhas[0][colunasTexto[i]].toString().toStdString(), textos[i]) << colunasTexto[i];
    const std::vector<std::pair<int, double>> valores = {{2, 5},  {4, 10},     {12, 50}, {13, 0},
                                                         {14, 0}, {15, 0.825}, {16, 3.8}};
    for (const auto& [coluna, valor] : valores) EXPECT_DOUBLE_EQ(linhas[0][coluna].toDouble(), valor) << coluna;
    const std::vector<std::pair<const char*, const char*>> nota = {
        {"RazaoSocial", "CALCADOS PAULISTA LTDA"},
        {"Fantasia", "CALCADOS PAULISTA LTDA"},
        {"Cnpj/Cpf", "45123678000190"},
        {"Bairro/Distrito", "CONSOLACAO"},
        {"Uf", "SP"},
        {"Codest", "35"},
        {"Codcidade", "3550308"},
        {"Recebedor", "compras@paulista.test"},
        {"Cfop", "5353"},
        {"NaturezaOp", "Venda"},
        {"ALIQICMS", "18"},
        {"ALIQPIS", "1,65"},
        {"ALIQCONFINS", "7,6"},
        {"CODIPI", "53"},
        {"Cnpj/CpfTRANSP", "45123678000190"},
        {"InscEstTRANSP", "110042490114"},
        {"Transportador", "CALCADOS PAULISTA LTDA"},
        {"EnderecoTRANSP", "RUA AUGUSTA Num: 500"},
        {"MunicipioTRANSP", "SAO PAULO"},
        {"UFtransp", "SP"},
        {"PlacaVeiculo", "0000"},
        {"UFveiculo", "SP"},
        {"ClasFisc_C", "1058"},
    };
    for (const auto& [campo, valor] : nota) EXPECT_EQ(Coluna(campo), valor) << campo;
}

// Under "PRESUMIDO" the nature "Venda" takes its CFOP by the order's state, not the record's, and the ICMS rate of
// that state; a state without a rate gives 0 and says so.
TEST_F(ImportacaoPedido, PresumidoPeloEstadoDoPedido) {
    Casas("Casas=6");
    Item("ABCDEF01", 5, 10);
    struct Caso {
        const char* UfRegistro;
        const char* UfPedido;
        const char* Natureza;
        const char* Cfop;
        const char* Aliquota;
        double Icms;
    } casos[] = {
        {"MG", "SP", "Venda", "6101", "7", 3.5},
        {"SP", "MG", "Venda", "5101", "12", 6},
        {"MG", "SP", "Frete", "5353", "7", 3.5},
        {"MG", "RJ", "Venda", "6101", "0", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.UfPedido) + " " + c.Natureza);
        Executar("DELETE FROM itensnota");
        Executar(std::string("UPDATE notassai SET Cfop = '5353', Uf = '") + c.UfRegistro + "'");
        Executar(std::string("UPDATE pedidos SET Uf = '") + c.UfPedido + "'");
        IrPara("700");
        Itens().Refresh();
        if (std::string(c.UfPedido) == "RJ")
            prompter_.EsperarMensagem("NAO HA ALIQUOTA DE ICMS CADASTRADA PARA O ESTADO \"RJ\": A ALIQUOTA FICA 0.");
        Importar("PRESUMIDO", c.Natureza);
        EXPECT_EQ(Coluna("Cfop"), c.Cfop);
        EXPECT_EQ(Coluna("ALIQICMS"), c.Aliquota);
        EXPECT_EQ(Coluna("Uf"), c.UfPedido);
        const auto linhas = Linhas();
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0][8].toString().toStdString(), c.Aliquota);
        EXPECT_DOUBLE_EQ(linhas[0][13].toDouble(), c.Icms);
    }

    // The own state is the company's: for a company in SP an order from SP is a sale inside the state.
    empresas_.Conexao().Executar("UPDATE `empresa` SET `Estado` = 'SP'");
    modulo_.DataSet("tblempresa").Refresh();
    Executar("DELETE FROM itensnota");
    Executar("UPDATE notassai SET Cfop = '5353', Uf = 'MG'");
    Executar("UPDATE pedidos SET Uf = 'SP'");
    IrPara("700");
    Itens().Refresh();
    Importar("PRESUMIDO", "Venda");
    EXPECT_EQ(Coluna("Cfop"), "5101");
}

// Without Casas (or below 1) the import says so and writes nothing.
TEST_F(ImportacaoPedido, SemCasasNadaEGravado) {
    Item("ABCDEF01", 2, 10);
    for (const char* linha : {"", "Casas=0"}) {
        SCOPED_TRACE(linha);
        Casas(linha);
        const std::string nota = Conteudo("notassai"), itens = Conteudo("itensnota");
        prompter_.EsperarMensagem("NECESSARIO DEFINIR A QUANTIDADE DE CASAS EM NOTAPAR.INI");
        Importar("SIMPLES");
        EXPECT_EQ(Conteudo("notassai"), nota);
        EXPECT_EQ(Conteudo("itensnota"), itens);
        EXPECT_TRUE(janela_locped_->isVisible());
    }
}

// A line refused by the database rolls the whole import back: the record and its lines stay as they were, the
// window's datasets show them so and the error is shown.
TEST_F(ImportacaoPedido, FalhaDesfazTudo) {
    Casas("Casas=6");
    Executar("INSERT INTO itensnota (NumNota, CodBarra, Qte, ValorUnit) VALUES ('700', 'ABCDEF', 1, 10)");
    IrPara("700");
    Itens().Refresh();
    Item("ABCDEF01", 2, 10);
    Item("XYZ12301", 3, 10);
    Executar(
        "CREATE TRIGGER recusa_item BEFORE INSERT ON itensnota FOR EACH ROW "
        "IF NEW.CodBarra = 'XYZ123' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item recusado'; END IF");
    const std::string nota = Conteudo("notassai"), itens = Conteudo("itensnota");
    prompter_.EsperarErro(
        "item recusado [INSERT INTO `itensnota` (`NumNota`, `CodBarra`, `Qte`, `Unid`, `CLFiscal`, `ValorUnit`, "
        "`ValorTotal`, `Qtedefault`, `Cor...]");
    Importar("SIMPLES");
    EXPECT_EQ(Conteudo("notassai"), nota);
    EXPECT_EQ(Conteudo("itensnota"), itens);
    EXPECT_EQ(Nota().FieldByName("RazaoSocial").AsString(), "Ação Cliente Ltda");
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Itens().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Itens().FieldByName("Qte").AsFloat(), 1);
    EXPECT_TRUE(janela_locped_->isVisible());
}

// "Numero" finds the whole order number, "Nome do Cliente" any part of the name; what is typed is bound, never
// pasted into the statement. The window is grabbed for a look.
TEST_F(ImportacaoPedido, Buscas) {
    Pedido("1000", "MG");
    Item("ABCDEF01", 2, 10);
    TQuery& pedidos = modulo_.Query("qpedidos");
    struct Caso {
        QLineEdit* TFRMLOCPED::*Edit;
        const char* Texto;
        int Linhas;
    } casos[] = {
        {&TFRMLOCPED::Edit1, "100", 1}, {&TFRMLOCPED::Edit1, "10", 0},         {&TFRMLOCPED::Edit2, "PAULISTA", 2},
        {&TFRMLOCPED::Edit2, "O'B", 0}, {&TFRMLOCPED::Edit2, "CALCADOS P", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        Digitar(janela_locped_->*c.Edit, c.Texto);
        EXPECT_EQ(pedidos.RecordCount(), c.Linhas);
        EXPECT_EQ(pedidos.SQL().find(c.Texto), std::string::npos) << pedidos.SQL();
    }
    Digitar(janela_locped_->Edit1, "100");
    EXPECT_EQ(janela_locped_->DBGrid2->model()->rowCount(), 1);
    GravarImagem(janela_locped_, "TFRMLOCPED");
}

}  // namespace
