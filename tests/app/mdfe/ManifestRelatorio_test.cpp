// The listings of the NF-e addressed to the company over the table in MariaDB: each statement's rows and total,
// the preview asked of the print service, and the report written as a PDF and read back.

#include "app/mdfe/ManifestRelatorio.h"

#include <gtest/gtest.h>

#include "ManifestacaoFixture.h"
#include "platform/db/DataSet.h"
#include "platform/report/FiltroPDF.h"

namespace manifest_relatorio_test {

namespace {

// Its constructor runs after the base fixture has made the table, so these two rows are the
// table's whole content when a test begins.
class ListagensManifestacao : public Manifestacao {
protected:
    ListagensManifestacao() {
        // The two rows rank differently by column. EMPRESA A comes first by name and by date, but
        // it holds the larger value (100 against 50) and the higher key number, so a listing by
        // value or by key puts O'Brien first.
        Incluir({Chave(2), "EMPRESA A", "2024-03-05", 100});
        Incluir({Chave(1), "O'Brien Ltda", "2024-03-10", 50});
    }
    static TFiltroListagemManifest Marco(std::string Razao = "") {
        return {QDate(2024, 3, 1), QDate(2024, 3, 31), std::move(Razao)};
    }
    TResultadoListagemManifest Listar(TListagemManifest Listagem, TFiltroListagemManifest Filtro = Marco()) {
        return ListarManifestacoes(Listagem, modulo_.DataSet("TBLMANIFEST"), modulo_.Query("qmanifest"), Filtro);
    }
    // The names of the rows the query holds, in order; the query stays on its first row.
    std::vector<std::string> Razoes() {
        TDataSet& q = modulo_.DataSet("qmanifest");
        // The position is read before the loop, because the loop moves the cursor to the end.
        // RecNo counts from 1 and is 0 on an empty query.
        EXPECT_EQ(q.RecNo(), q.IsEmpty() ? 0 : 1);
        std::vector<std::string> r;
        for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName("Razao").AsString());
        return r;
    }
};

TEST_F(ListagensManifestacao, EachListingHasItsRowsSourceAndTotal) {
    using enum TListagemManifest;
    struct {
        TListagemManifest Listagem;
        std::string Razao;
        std::vector<std::string> Linhas;
        const char* Fonte;
        const char* Total;
    } const casos[] = {
        {Todos, "", {"EMPRESA A", "O'Brien Ltda"}, "DTSMANIFEST", "R$ 150,00"},
        {PorNome, "", {"EMPRESA A", "O'Brien Ltda"}, "dtsqmanifest", "R$ 150,00"},
        {PorData, "", {"EMPRESA A", "O'Brien Ltda"}, "dtsqmanifest", "R$ 150,00"},
        {PorValor, "", {"O'Brien Ltda", "EMPRESA A"}, "dtsqmanifest", "R$ 150,00"},
        {PorChave, "", {"O'Brien Ltda", "EMPRESA A"}, "dtsqmanifest", "R$ 150,00"},
        // The name is bound, so that a quote in it lists its rows.
        {PorRazao, "O'Brien Ltda", {"O'Brien Ltda"}, "DTSMANIFEST", "R$ 50,00"},
    };
    // The recorder is not emptied between cases, so its requests pile up: each listing must add
    // exactly one, which a running count checks.
    size_t previas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.Listagem));
        // The listing by name is the one case that puts up a message, and the script must hold it
        // before Listar runs.
        if (c.Listagem == PorRazao)
            prompter_.EsperarMensagem(
                "Atenção: Só aapareceram nfs de entrada p/ este nome dentro das datas selecionadas");
        const TResultadoListagemManifest r = Listar(c.Listagem, Marco(c.Razao));
        EXPECT_EQ(Razoes(), c.Linhas);
        EXPECT_EQ(r.FonteGrade, c.Fonte);
        EXPECT_EQ(r.Total, c.Total);
        EXPECT_EQ(r.LimparRazao, c.Listagem == PorRazao);
        // This is an ASSERT because the next lines call back(), which is undefined on an empty
        // list.
        ASSERT_EQ(impressao_->Pedidos.size(), ++previas);
        EXPECT_EQ(impressao_->Pedidos.back().Tipo, "visualizar");
        EXPECT_EQ(impressao_->Pedidos.back().Trabalho.Nome, "RELATORIO");
    }
}

TEST_F(ListagensManifestacao, APeriodEndingBeforeItBeginsListsNothing) {
    // No date is both on or after 31 March and on or before 1 March, so neither row matches. The
    // preview is still asked for, with a total of zero.
    const TResultadoListagemManifest r = Listar(TListagemManifest::Todos, {QDate(2024, 3, 31), QDate(2024, 3, 1), ""});
    EXPECT_EQ(Razoes(), std::vector<std::string>{});
    EXPECT_EQ(r.Soma, 0);
    EXPECT_EQ(r.Total, "R$ 0,00");
    EXPECT_EQ(impressao_->Pedidos.size(), 1u);
}

TEST_F(ListagensManifestacao, PendingEditsArePostedBeforeListing) {
    TDataSet& tabela = modulo_.DataSet("TBLMANIFEST");
    IrPara(Chave(1));
    tabela.Edit();
    // The new value stays in the edit buffer, unposted. A total of 125 (100 + 25) can only come
    // out if the listing posts it before its query reads the table; otherwise the total would stay
    // at 150.
    tabela.FieldByName("Valor_nf").SetAsFloat(25);
    EXPECT_EQ(Listar(TListagemManifest::PorValor).Total, "R$ 125,00");
    EXPECT_FALSE(tabela.Editando());
}

TEST_F(ListagensManifestacao, TheReportShowsItsBandsInThePdf) {
    Listar(TListagemManifest::PorValor);
    ASSERT_EQ(impressao_->Pedidos.size(), 1u);
    TFiltroPDF pdf;
    pdf.NomeArquivo = PastaArtefatosImpressao() + "listagem-manifestacao.pdf";
    pdf.Gravar(impressao_->Pedidos[0].Documento);

    const std::string texto = TextoPdf(pdf.NomeArquivo);
    for (const char* esperado : {"RELATORIO", "Cnpj", "Nome", "Data", "Chave de Acesso", "Valor", "Total", "R$ 150,00",
                                 "O'Brien Ltda", "EMPRESA A", "10/03/2024", "05/03/2024", "50,00", "100,00"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    // The place in the extracted text follows the order of the printed rows, so the 50,00 row must
    // come before the 100,00 one.
    EXPECT_LT(texto.find("O'Brien Ltda"), texto.find("EMPRESA A"));
    EXPECT_NE(texto.find(Chave(1)), std::string::npos);
    EXPECT_EQ(CampoInfoPdf(pdf.NomeArquivo, "Page size"), "595 x 842 pts (A4)");
    EXPECT_NE(FontesPdf(pdf.NomeArquivo).find("LiberationSans"), std::string::npos);
    RenderizarPagina(pdf.NomeArquivo, 1, 96, "listagem-manifestacao");
}

TEST(TotalListagemManifest, TwoPlacesWithADecimalComma) {
    EXPECT_EQ(TextoTotalManifest(0), "R$ 0,00");
    // The third decimal is rounded up, from 1234.565 to 1234,57, and the thousands get no
    // separator.
    EXPECT_EQ(TextoTotalManifest(1234.565), "R$ 1234,57");
    EXPECT_EQ(TextoTotalManifest(150), "R$ 150,00");
}

}  // namespace

}  // namespace manifest_relatorio_test
