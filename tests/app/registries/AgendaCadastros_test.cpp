/*
 * Drives the agenda window over the shared query "query1": radio buttons choose which clients are
 * listed, a click on a row shows that client in a message, and two buttons delete the nameless
 * clients and preview the printed list. The fixture shows the window before each test body, so a
 * test starts with the list already open.
 */
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "CadastrosFixture.h"
#include "RelogioFixo.h"
#include "app/registries/agenda.h"
#include "platform/report/FiltroPDF.h"
#include "print/FerramentasPdf.h"

namespace {

class AgendaCadastros : public CadastrosTeste {
protected:
    AgendaCadastros() { janela_.show(); }
    void Escolher(const char* Item) {
        // A label that matches no button clicks nothing, so a wrong text shows only as an
        // unchanged list.
        for (auto* b : janela_.findChildren<QRadioButton*>())
            if (b->text() == Item) b->click();
    }
    Tfrmagenda janela_{modulo_, nullptr};
};

TEST_F(AgendaCadastros, SelecioneListaPorNome) {
    TQuery& lista = modulo_.Query("query1");
    EXPECT_EQ(lista.SQL(), "SELECT * FROM CLIENTES");
    EXPECT_EQ(janela_.Grade()->model()->rowCount(), 4);
    const std::pair<const char*, std::vector<std::string>> casos[] = {
        {"Somente Fornecedores", {"BETA INSUMOS", "ZULU FORNECEDORA"}},
        {"Somente Clientes", {"ANA", "O'BRIEN TRANSPORTES"}},
        {"Todos", {"ANA", "BETA INSUMOS", "O'BRIEN TRANSPORTES", "ZULU FORNECEDORA"}},
    };
    for (const auto& [item, nomes] : casos) {
        Escolher(item);
        EXPECT_EQ(Coluna(lista, "Nome"), nomes) << item;
    }
    GravarImagem(&janela_, "Tfrmagenda");
}

TEST_F(AgendaCadastros, CliqueMostraOCliente) {
    Escolher("Somente Clientes");
    // Row 0 is ANA because the choice sorts by name; the message must be announced before the
    // click that raises it.
    prompter_.EsperarMensagem("Cliente: ANA - Tel: 3133334444 -RUA A 12, CENTRO, BELO HORIZONTE");
    Clicar(janela_.Grade(), 0);
}

TEST_F(AgendaCadastros, AtualizarDadosApagaOsSemNome) {
    Banco().Executar("INSERT INTO clientes (CNPJ, Nome, Codigo1) VALUES ('1', '', 8), ('2', NULL, 9), ('3', 'X', 10)");
    janela_.findChild<QPushButton*>("BitBtn1")->click();
    // Four clients from the fixture plus three inserted, less the empty and the NULL name: 4 + 3 -
    // 2 = 5.
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes"), "5");
    EXPECT_EQ(ValorNoBanco("SELECT COUNT(*) FROM clientes WHERE Nome IS NULL OR Nome = ''"), "0");
    EXPECT_EQ(modulo_.Query("query1").RecNo(), 1);
}

TEST_F(AgendaCadastros, ImprimirVisualizaALista) {
    // Pins the date the report prints, looked for below as "13/12/2026".
    RelogioFixo relogio(EncodeDate(2026, 12, 13));
    TComServicoGravador servico;
    janela_.findChild<QPushButton*>("BitBtn2")->click();
    ASSERT_EQ(servico->Pedidos.size(), 1u);
    EXPECT_EQ(servico->Pedidos[0].Tipo, "visualizar");
    // The recorded document is written out as a PDF so that its text can be read back and
    // searched.
    TFiltroPDF pdf;
    pdf.NomeArquivo = PastaArtefatosJanelas() + "agenda.pdf";
    pdf.Gravar(servico->Pedidos[0].Documento);
    const std::string texto = TextoPdf(pdf.NomeArquivo);
    for (const char* esperado : {"Relatorio de CLIENTES", "13/12/2026", "Pag. 1", "Nome", "Endereço", "Telefone", "ANA",
                                 "RUA A 12 BELO HORIZONTE MG", "3133334444"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    RenderizarPagina(pdf.NomeArquivo, 1, 60, "agenda");
}

}  // namespace
