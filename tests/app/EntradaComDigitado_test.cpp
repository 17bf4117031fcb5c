#include <ostream>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ImportacaoNFeFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/dados/TabelasIniciais.h"
#include "app/dados/module.h"
#include "app/registries/JanelasCadastros.h"
#include "platform/db/DataSet.h"

namespace {

// The registries' windows registered before the program starts, as main() does, and taken away after.
struct CadastrosRegistrados {
    CadastrosRegistrados() { RegistrarJanelasCadastros(); }
    ~CadastrosRegistrados() {
        for (const TJanelaInicial& j : JanelasIniciais()) RegistrarJanela(j.Classe, {});
    }
    CadastrosRegistrados(const CadastrosRegistrados&) = delete;
    CadastrosRegistrados& operator=(const CadastrosRegistrados&) = delete;
};

// How "Carregar XML de NF Ent" fails after it has written the purchase, its lines and stock: the NF-e changed, a
// statement run on the company before (none when empty), and the error shown.
struct TFalhaEntrada {
    const char* Nome;
    void (*Preparar)(TNFeTeste& NF);
    const char* Sql;
    const char* Erro;
};

// A purchase of the supplier the registry shows recorded first, then the clerk's typing left pending: a Fax in
// the client registry ("&Alterar", the window closed) and the customer's name on CT-e 9, reached with "&CTE
// Anterior". An NF-e that fails then meets the typing.
class EntradaComDigitado : private CadastrosRegistrados,
                           public ImportacaoNFe,
                           public ::testing::WithParamInterface<TFalhaEntrada> {
protected:
    EntradaComDigitado() {
        J().resize(1366, 768);
        J().show();
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo(Compra(1001), "compra.xml"));
        ClicarComMouse(J().BitBtn9);
        ClicarComMouse(J().BitBtn5);
    }

    static TNFeTeste Compra(int Numero) {
        TNFeTeste nf;
        nf.nNF = std::to_string(Numero);
        nf.Chave = ChaveTeste(Numero);
        return nf;
    }

    void DigitarNasJanelas(const std::string& Fax, const std::string& Razao) {
        ASSERT_EQ(DataSet("tblnota").FieldByName("NotaFiscal").AsString(), "9");
        Digitar(J().EditRazaoSocial, Razao);
        ClicarComMouse(J().findChild<QPushButton*>("btnClientes"));
        QWidget* registro = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "TFRMclientes") registro = w;
        ASSERT_NE(registro, nullptr);
        ClicarComMouse(registro->findChild<QPushButton*>("btnAlterar"));
        auto* fax = registro->findChild<QLineEdit*>("edtFax");
        Digitar(fax, Fax);
        SairDoControle(fax);
        registro->close();
    }

    // The question before the import, answered with Resposta.
    void Perguntar(size_t Resposta) {
        prompter_.EsperarEscolha(
            "Há valores digitados e não gravados em:\n\n- CT-e em edição (aba CTES)\n- Clientes e Fornecedores\n\n"
            "O que deseja fazer antes de importar por \"Carregar XML de NF Ent\"?",
            {"Gravar e importar", "Descartar e importar", "Não importar"}, Resposta);
    }

    // The failing NF-e chosen after the question: it fails saying so.
    void ImportarComFalha() {
        TNFeTeste nf = Compra(1002);
        GetParam().Preparar(nf);
        if (*GetParam().Sql) Executar(GetParam().Sql);
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo(nf, "falha.xml"));
        prompter_.EsperarErro(GetParam().Erro);
    }

    // What the server holds (the supplier's Fax, CT-e 9's name, the first purchase alone), and whether typing
    // waits in both windows' datasets.
    void Conferir(const std::string& Fax, const std::string& Razao, bool Pendente) {
        EXPECT_EQ(Linha("clientes", "`CNPJ` = '12345678000195'", {}).at("FAX"), Fax);
        EXPECT_EQ(Linha("notassai", "`NotaFiscal` = '9'", {}).at("RazaoSocial"), Razao);
        EXPECT_EQ(Consultar("SELECT COUNT(*) FROM notassai WHERE Entrada = 'N'").at(0).at(0).toInt(), 1);
        EXPECT_EQ(DataSet("tblclientes").Alterado(), Pendente);
        EXPECT_EQ(DataSet("tblnota").Alterado(), Pendente);
    }
};

// The question names both windows. "Não importar" reads no file and keeps the typing pending in both; "Descartar e
// importar" drops it, and "Gravar e importar" stores it through each window's own save; the import failing after
// either leaves what the server holds as it was, and no typing pending.
TEST_P(EntradaComDigitado, PerguntaAntesEFalhaNaoTocaODigitado) {
    DigitarNasJanelas("(31) 3222-9999", "Cliente Digitado Ltda");
    Perguntar(2);
    ClicarComMouse(J().BitBtn9);
    Conferir(Nulo, Nulo, true);
    EXPECT_EQ(Texto(J().EditRazaoSocial), "Cliente Digitado Ltda");

    Perguntar(1);
    ImportarComFalha();
    ClicarComMouse(J().BitBtn9);
    Conferir(Nulo, Nulo, false);

    ClicarComMouse(J().BitBtn5);  // the failure left the editor on the last record
    DigitarNasJanelas("(31) 3222-8888", "Cliente Gravado Ltda");
    Perguntar(0);
    ImportarComFalha();
    ClicarComMouse(J().BitBtn9);
    Conferir("3132228888", "Cliente Gravado Ltda", false);
}

const TFalhaEntrada FalhasEntrada[] = {
    {"SemPagamento", [](TNFeTeste& NF) { NF.Pagamentos.clear(); }, "",
     "Carregar XML de NF Ent: A NFE não tem grupo de pagamento (pag): nada foi importado."},
    {"DevolucaoSemReferencia", [](TNFeTeste& NF) { NF.natOp = "DEVOLUCAO DE VENDA"; }, "",
     "Carregar XML de NF Ent: A NFE é uma devolução sem a NF referenciada (NFref): nada foi importado."},
    {"QuantidadeQueNaoENumero", [](TNFeTeste&) {}, "UPDATE estoque SET QtdDefault = 'dois'",
     "Carregar XML de NF Ent: 'dois' não é um número válido em QtdDefault"},
};

void PrintTo(const TFalhaEntrada& Falha, std::ostream* Saida) { *Saida << Falha.Nome; }

INSTANTIATE_TEST_SUITE_P(FalhasDaImportacao, EntradaComDigitado, ::testing::ValuesIn(FalhasEntrada),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

// The client registry's "&Gravar" of a client another station deleted meanwhile (its own data module) is refused once;
// the CT-e window's "Carregar Xmls", which reads the same clients, then loads its NF-e at once.
class ClienteExcluidoNoCte : private CadastrosRegistrados, public ImportacaoNFe {};

TEST_F(ClienteExcluidoNoCte, CarregarXmlsDepoisDaRecusa) {
    Executar("INSERT INTO clientes (CNPJ, Codigo1, Nome) VALUES ('44.555.666/0001-20', 2, 'BETA INSUMOS')");
    J().resize(1366, 768);
    J().show();
    IrPara("8");
    ClicarComMouse(J().findChild<QPushButton*>("btnClientes"));
    QWidget* registro = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "TFRMclientes") registro = w;
    ASSERT_NE(registro, nullptr);
    TDataSet& clientes = DataSet("tblclientes");
    clientes.Refresh();
    ASSERT_TRUE(clientes.Locate("Codigo1", {2}));
    ClicarComMouse(registro->findChild<QPushButton*>("btnAlterar"));
    Digitar(registro->findChild<QLineEdit*>("edtFantasia"), "LOJA DA BETA");
    Digitar(registro->findChild<QLineEdit*>("edtArea"), "3304557");

    TConfiguracaoBanco config{Modulo().zconection_talvi.Parametros(), Modulo().zconection_talviemp.Parametros()};
    Tfrmmodule estacaoB;
    estacaoB.ConfigurarConexoes(config);
    estacaoB.zconection_talvi.Conectar();
    TDataSet& b = estacaoB.DataSet("tblclientes");
    b.Open();
    ASSERT_TRUE(b.Locate("Codigo1", {2}));
    b.Delete();

    prompter_.EsperarEscolha(
        "O CLIENTE 2 - BETA INSUMOS FOI EXCLUÍDO EM OUTRA ESTAÇÃO. Os registros foram lidos de novo. O que foi "
        "digitado nele não foi gravado, mas foi guardado: pode ser incluído como um novo cliente, para conferir e "
        "gravar, ou descartado.",
        {"Incluir como novo cliente", "Descartar"}, 1);
    ClicarComMouse(registro->findChild<QPushButton*>("btnGravar"));
    registro->close();

    TNFeTeste nf;
    nf.Processada = true;
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo(nf, "nfe-8.xml"));
    ClicarComMouse(J().BitBtn7);
    EXPECT_EQ(DataSet("tblitensnota").State(), TDataSetState::dsInsert);
    EXPECT_EQ(DataSet("tblitensnota").FieldByName("Cor").AsString(), nf.Chave);
    EXPECT_FALSE(clientes.Editando());
}

}  // namespace
