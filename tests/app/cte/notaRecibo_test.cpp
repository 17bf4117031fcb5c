/*
 * Checks the receipt printed from the CT-e window, first as a real PDF and then as the prepared
 * document behind it. Both tests store a CT-e through the fixture and click the same button; what
 * differs is the print service that takes the job. The first registers the Qt service, drives its
 * preview dialog and reads the saved file back with PDF tools. The second uses a recording service
 * and compares the text items of page one, so it needs no dialog or file.
 */
#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "CteAtualFixture.h"
#include "Programa.h"
#include "app/JanelasTeste.h"
#include "platform/report/printer/ServicoImpressaoQt.h"
#include "print/FerramentasPdf.h"

namespace {

class Recibo : public JanelaCteAtual {
protected:
    // Each party gets a distinct value, so the name printed shows which field was read:
    // "Recebedor" yields the XPED of the line, "Destinatario" its Descprod, and the other filled
    // choices RazaoSocial.
    void CteDoRecibo(const char* Tomador) {
        NovoCte({{"NotaFiscal", "123"},
                 {"RazaoSocial", "Transportes Ação Ltda"},
                 {"Cnpj/Cpf", "12345678000195"},
                 {"Campo4", Tomador},
                 {"ValorTotalNOTA", 1500}},
                {{{"XPED", "98765432000110"}, {"Descprod", "Destinatário Conceição"}}});
    }
};

// The preview shows the whole receipt and saves it as a PDF whose texts are the receipt's.
TEST_F(Recibo, VisualizaESalvaPDF) {
    const std::string pdf = estacao_.Base() + "/recibo.pdf";
    auto servico = std::make_unique<TServicoImpressaoQt>();
    // Stands in for the file choice. It holds the local path by reference, so it must not be
    // called after this test body ends.
    servico->EscolherArquivoPDF = [&](QWidget*, const std::string& Sugestao) {
        EXPECT_EQ(Sugestao, "RECIBO.pdf");
        return pdf;
    };
    RegistrarServicoImpressao(std::move(servico));
    CteDoRecibo("Remetente");
    bool mostrada = false;
    // Set up before the click, which is what opens the preview. The flag proves the callback ran;
    // otherwise its checks could be skipped unnoticed.
    NoDialogo([&](QWidget* Dialogo) {
        mostrada = true;
        EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(Dialogo), nullptr);
        EXPECT_EQ(Dialogo->windowTitle(), "Recibo");
        EXPECT_EQ(Dialogo->findChild<QPrintPreviewWidget*>()->zoomMode(), QPrintPreviewWidget::FitInView);
        Dialogo->resize(900, 1000);
        // Lets the resize and repaint take effect before the image is taken.
        QApplication::processEvents();
        GravarImagem(Dialogo, "recibo-visualizacao");
        auto* salvar = Dialogo->findChild<QAction*>("actSalvarPDF");
        ASSERT_NE(salvar, nullptr);
        salvar->trigger();
        Dialogo->close();
    });
    J().BitBtn62->click();
    RegistrarServicoImpressao(nullptr);
    EXPECT_TRUE(mostrada);

    const std::string texto = TextoPdf(pdf);
    for (const char* esperado : {"RECIBO", "Nº 123/1", "Recebi (emos) de: Transportes Ação Ltda", "Endereço:",
                                 "A importância de:", "Referente a serviço de frete", "Belo Horizonte - MG",
                                 "Emitente: Transportes Ação Ltda CPF/RG: 12345678000195", "Assinatura"}) {
        SCOPED_TRACE(esperado);
        EXPECT_NE(texto.find(esperado), std::string::npos) << texto;
    }
    // The value box is monospaced: read at its own pitch (12 pt Liberation Mono, 7.2 pt a character), its three
    // blanks come out as three.
    const std::string valor = ExecutarPrograma({"pdftotext", "-fixed", "7.2", pdf, "-"});
    EXPECT_NE(valor.find("VALOR   1500,00"), std::string::npos) << valor;
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
    // A4 is 210 x 297 mm; at 72 points per 25.4 mm that rounds to 595 x 842.
    EXPECT_EQ(CampoInfoPdf(pdf, "Page size"), "595 x 842 pts (A4)");
    RenderizarPagina(pdf, 1, 60, "recibo");
}

// The payer box decides who the receipt is from; an empty record prints empty fields.
TEST_F(Recibo, QuemPaga) {
    TComServicoGravador servico;
    struct Caso {
        const char* tomador;
        const char* recebidoDe;
    } casos[] = {
        {"Remetente", "Recebi (emos) de: Transportes Ação Ltda"},
        {"Expedidor", "Recebi (emos) de: Transportes Ação Ltda"},
        {"Recebedor", "Recebi (emos) de: 98765432000110"},
        {"Destinatario", "Recebi (emos) de: Destinatário Conceição"},
        {"Outros", "Recebi (emos) de: Transportes Ação Ltda"},
        {"", "Recebi (emos) de: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tomador);
        // Every case reuses number 123, so the rows of the previous turn must go first.
        banco_.Conexao().Executar("DELETE FROM notassai");
        banco_.Conexao().Executar("DELETE FROM itensnota");
        CteDoRecibo(c.tomador);
        J().BitBtn62->click();
        ASSERT_FALSE(servico->Pedidos.empty());
        // Requests accumulate over the turns, so the newest one is read.
        const auto& pedido = servico->Pedidos.back();
        EXPECT_EQ(pedido.Tipo, "visualizar");
        EXPECT_TRUE(pedido.Trabalho.SalvarPDF);
        std::vector<std::string> textos;
        for (const TItemPreparado& i : pedido.Documento.Paginas.at(0).Itens)
            if (i.Tipo == TTipoItem::Texto) textos.push_back(i.Texto);
        // Compares whole items, not substrings: the empty payer passes only if nothing follows
        // "de: ".
        EXPECT_NE(std::find(textos.begin(), textos.end(), c.recebidoDe), textos.end());
    }

    banco_.Conexao().Executar("DELETE FROM notassai");
    // The row was deleted by direct SQL, so the dataset must reread the table to become empty.
    DS("tblnota").Refresh();
    J().BitBtn62->click();
    std::vector<std::string> textos;
    for (const TItemPreparado& i : servico->Pedidos.back().Documento.Paginas.at(0).Itens)
        if (i.Tipo == TTipoItem::Texto) textos.push_back(i.Texto);
    // The full list fixes order and count too. With no record the "/1" suffix stays and the total
    // prints as 0,00.
    EXPECT_EQ(textos, (std::vector<std::string>{"RECIBO", "Nº /1", "VALOR   0,00", "Recebi (emos) de: ", "Endereço: ",
                                                "A importância de: ", "Referente a serviço de frete",
                                                "Belo Horizonte - MG", "Emitente:  CPF/RG: ", "Assinatura "}));
}

}  // namespace
