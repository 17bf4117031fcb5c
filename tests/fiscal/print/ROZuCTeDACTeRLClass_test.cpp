/*
 * Checks how the CT-e printing component chooses what to print and where its PDFs go. Both
 * fixtures link dacte to a componente holding CT-e, the second also events and an inutilization.
 * Called with null, the DACTE operations walk the linked list; with a pointer they print that one
 * CT-e and need no link, while events and the inutilization need it in either case. Print jobs
 * gather in servico->Pedidos until cleared, and PDFs go to a folder of the test, where names,
 * titles and text are read back.
 */
#include "fiscal/print/ROZuCTeDACTeRLClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DACTeFixture.h"
#include "DAEventoFixture.h"
#include "EventoFixture.h"
#include "TestMensagem.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_dacte_rlclass_test {
using namespace cte;
using namespace dacte_teste;
using namespace evento_teste;

namespace {

// Texts of the page's items, joined by blanks.
std::string TextoDaPagina(const TPaginaPreparada& Pagina) {
    // Each item is followed by a blank, so a search for a text without blanks cannot match one
    // pieced together from two neighbouring items.
    std::string texto;
    for (const TItemPreparado& item : Pagina.Itens)
        if (item.Tipo == TTipoItem::Texto) texto += item.Texto + " ";
    return texto;
}

// Good for one digit: 3 gives 000.000.003, while 10 would give 000.000.0010.
std::string Titulo(int nCT) { return "DACTE - Conhecimento nº 000.000.00" + std::to_string(nCT); }

}  // namespace

// The component linked to a CT-e component holding the CT-e numbered 1, 2 and 3, PDFs going to the test folder.
class DACTeComponente : public DACTeTeste {
protected:
    void SetUp() override {
        DACTeTeste::SetUp();
        dacte.SetROZuCTE(&componente);
        // The number is captured by value and set on each document. The tests count on the three
        // keys being different, as each key names a file.
        for (int n = 1; n <= 3; ++n)
            componente.Conhecimentos().Add().CTe = DocumentoDACTe(57, [n](TCTe& c) { c.ide.nCT = n; });
        dacte.SetPathPDF(pasta + "/pdf/");
    }
    void TearDown() override {
        // componente belongs to this derived class and is destroyed before the base's dacte, so
        // the link is cut first and dacte is not left pointing to a dead object.
        dacte.SetROZuCTE(nullptr);
        DACTeTeste::TearDown();
    }

    // The path expected when no document name is set: the digits of the Id, its letters dropped,
    // and "-cte.pdf".
    std::string ArquivoDaChave(int Indice) {
        return pasta + "/pdf/" + SomenteDigitos(componente.Conhecimentos().Items(Indice).CTe.infCTe.Id) + "-cte.pdf";
    }

    TROZuCTe componente;
};

TEST_F(DACTeComponente, ImprimirDACTePDFWritesOneFilePerCTeOfTheList) {
    dacte.ImprimirDACTePDF(nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string arquivo = ArquivoDaChave(i);
        EXPECT_EQ(componente.Conhecimentos().Items(i).NomeArqPDF, arquivo);
        ASSERT_TRUE(std::filesystem::exists(arquivo));
        EXPECT_EQ(CampoInfoPdf(arquivo, "Title"), Titulo(i + 1));
        EXPECT_NE(Compacto(TextoBruto(arquivo, 1))
                      .find(ChaveEmGrupos(SomenteDigitos(componente.Conhecimentos().Items(i).CTe.infCTe.Id))),
                  std::string::npos);
    }
    // After a list, GetArquivoPDF holds the last path alone; for events it holds the paths joined
    // by line ends, as the event test below shows.
    EXPECT_EQ(dacte.GetArquivoPDF(), ArquivoDaChave(2));

    // A CT-e of its own: only its file, in ArquivoPDF; the list's names stay.
    const TCTe avulso = DocumentoDACTe(57, [](TCTe& c) { c.ide.nCT = 9; });
    dacte.SetROZuCTE(nullptr);
    dacte.ImprimirDACTePDF(&avulso);
    EXPECT_EQ(dacte.GetArquivoPDF(), pasta + "/pdf/" + SomenteDigitos(avulso.infCTe.Id) + "-cte.pdf");
    EXPECT_EQ(CampoInfoPdf(dacte.GetArquivoPDF(), "Title"), Titulo(9));
    EXPECT_EQ(componente.Conhecimentos().Items(0).NomeArqPDF, ArquivoDaChave(0));
}

TEST_F(DACTeComponente, NomeDocumentoGivesEveryCTeTheSameFile) {
    // The fixed name replaces the key in the path, so the three CT-e are written over one another
    // in turn and the title left in the file is that of number 3.
    dacte.SetNomeDocumento("unico");
    dacte.ImprimirDACTePDF(nullptr);
    const std::string unico = pasta + "/pdf/unico.pdf";
    EXPECT_EQ(dacte.GetArquivoPDF(), unico);
    EXPECT_EQ(CampoInfoPdf(unico, "Title"), Titulo(3));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(componente.Conhecimentos().Items(i).NomeArqPDF, unico);
        EXPECT_FALSE(std::filesystem::exists(ArquivoDaChave(i)));
    }
}

TEST_F(DACTeComponente, ImprimirDACTePrintsTheListAsOneJobOnItsPaper) {
    // Copias is a setting of the printer, not a repetition of pages: with two copies the job still
    // holds three pages, one per CT-e. AlturaMM is the page height expected; the width is 210 in
    // the three cases.
    const struct {
        const char* Caso;
        TpcnTamanhoPapel Papel;
        int Copias;
        double AlturaMM;
        TPosRecibo Canhoto;  // the A5 page holds the document without the top stub
    } casos[] = {{"A4", tpA4, 1, 297, prCabecalho},
                 {"A4 two copies", tpA4_2vias, 2, 297, prCabecalho},
                 {"A5", tpA5, 1, 148, prEsquerda}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        servico->Pedidos.clear();
        dacte.TamanhoPapel = caso.Papel;
        dacte.PosCanhoto = caso.Canhoto;
        dacte.SetNumCopias(caso.Copias);
        dacte.ImprimirDACTe(nullptr);
        ASSERT_EQ(servico->Pedidos.size(), 1u);
        EXPECT_EQ(servico->ImpressoraGravada.FCopias, caso.Copias);
        const TDocumentoPreparado& documento = servico->Pedidos[0].Documento;
        ASSERT_EQ(documento.Paginas.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TPaginaPreparada& pagina = documento.Paginas[i];
            EXPECT_EQ(pagina.LarguraMM, 210);
            EXPECT_EQ(pagina.AlturaMM, caso.AlturaMM);
            const std::string texto = TextoDaPagina(pagina);
            // Sheets are counted within each CT-e, so the third page of the job still reads 01/01
            // and not 03/03.
            EXPECT_NE(texto.find("01/01"), std::string::npos);
            EXPECT_NE(texto.find("000.000.00" + std::to_string(i + 1)), std::string::npos) << texto;
        }
    }
    // A CT-e of its own needs no list.
    servico->Pedidos.clear();
    const TCTe avulso = DocumentoDACTe();
    dacte.SetROZuCTE(nullptr);
    dacte.ImprimirDACTe(&avulso);
    ASSERT_EQ(servico->Pedidos.size(), 1u);
    EXPECT_EQ(servico->Pedidos[0].Documento.Paginas.size(), 1u);
    // Saved from the preview or printed to a file, the document is proposed the name of its file.
    EXPECT_EQ(servico->Pedidos[0].Trabalho.NomeArquivo, SomenteDigitos(avulso.infCTe.Id) + "-cte.pdf");
}

TEST_F(DACTeComponente, WithoutLinkedComponentTheListOperationsRefuse) {
    dacte.SetROZuCTE(nullptr);
    const std::function<void()> operacoes[] = {[&] { dacte.ImprimirDACTe(nullptr); },
                                               [&] { dacte.ImprimirDACTePDF(nullptr); }};
    for (const auto& operacao : operacoes) {
        EXPECT_EQ(MensagemDe<EROZuException>(operacao), "Componente ROZuCTE não associado.");
    }
    EXPECT_TRUE(servico->Pedidos.empty());
    // SetPathPDF alone does not create the folder, so its absence shows that the refusal came
    // before anything was written.
    EXPECT_FALSE(std::filesystem::exists(pasta + "/pdf"));
}

TEST_F(DACTeComponente, AnEmptyListPrintsNothing) {
    componente.Conhecimentos().Clear();
    // With an empty list the two operations differ: printing raises an exception, while writing
    // PDFs returns quietly with an empty path and no folder.
    EXPECT_EQ(MensagemDe<EROZuException>([&] { dacte.ImprimirDACTe(nullptr); }), "Nenhum relatorio foi inicializado.");
    dacte.ImprimirDACTePDF(nullptr);
    EXPECT_EQ(dacte.GetArquivoPDF(), "");
    EXPECT_FALSE(std::filesystem::exists(pasta + "/pdf"));
}

// The component linked to a CT-e component holding the fixture's CT-e (number 1234) and two events: a
// cancellation of that CT-e, its key stored in groups of four digits, and a correction letter of a key that is
// not in the list. The inutilization is the inutilization tests' own.
class DAEventoComponente : public DACTeTeste {
protected:
    void SetUp() override {
        DACTeTeste::SetUp();
        dacte.SetROZuCTE(&componente);
        componente.Conhecimentos().Add().CTe = DocumentoDACTe();
        chave = SomenteDigitos(componente.Conhecimentos().Items(0).CTe.infCTe.Id);
        componente.EventoCTe().Evento.Add() = Evento(teCancelamento, chave);
        // Only chCTe gets the grouped key. The event was built from the plain digits, so its file
        // name is unchanged while the search for its CT-e has to see past the grouping.
        componente.EventoCTe().Evento.Items(0).InfEvento.chCTe = ChaveEmGrupos(chave);
        componente.EventoCTe().Evento.Add() = Evento(teCCe, ChaveCTe(35));
        componente.InutCTe() = Inutilizacao();
        dacte.SetPathPDF(pasta + "/pdf/");
    }
    void TearDown() override {
        dacte.SetROZuCTE(nullptr);
        DACTeTeste::TearDown();
    }

    std::string ArquivoDoEvento(int Indice) {
        return pasta + "/pdf/" + SomenteDigitos(componente.EventoCTe().Evento.Items(Indice).InfEvento.Id) +
               "-procEventoCTe.pdf";
    }
    // Whether the recorded job's first page shows the issuer block of a CT-e.
    bool ComCTe(size_t Pedido) {
        // When the job or its page is missing, at throws, so a job that was not recorded fails the
        // test instead of counting as one without a CT-e. The whole text of an item must equal
        // EMITENTE.
        for (const TItemPreparado& item : servico->Pedidos.at(Pedido).Documento.Paginas.at(0).Itens)
            if (item.Texto == "EMITENTE") return true;
        return false;
    }

    TROZuCTe componente;
    std::string chave;
};

TEST_F(DAEventoComponente, ImprimirEVENTOPDFWritesOneFilePerEventWithItsCTe) {
    dacte.ImprimirEVENTOPDF(nullptr);
    const std::string primeiro = ArquivoDoEvento(0), segundo = ArquivoDoEvento(1);
    EXPECT_EQ(primeiro, pasta + "/pdf/110111" + chave + "01-procEventoCTe.pdf");
    EXPECT_EQ(segundo, pasta + "/pdf/110110" + ChaveCTe(35) + "01-procEventoCTe.pdf");
    EXPECT_EQ(dacte.GetArquivoPDF(), primeiro + "\r\n" + segundo);

    // The first found its CT-e by the digits of the keys; the second has none.
    EXPECT_EQ(CampoInfoPdf(primeiro, "Title"), "DACTE - Conhecimento nº 000.001.234");
    EXPECT_EQ(CampoInfoPdf(primeiro, "Keywords"),
              "Número:000.001.234; Data de emissão: 09/03/2023; Destinatário: Destinatário da Silva; CNPJ: "
              "111.444.777-35");
    EXPECT_NE(Compacto(TextoBruto(primeiro, 1)).find("EMITENTE"), std::string::npos);
    // Title and keywords are taken from the CT-e, so an event without one leaves both empty.
    EXPECT_EQ(CampoInfoPdf(segundo, "Title"), "");
    EXPECT_EQ(CampoInfoPdf(segundo, "Keywords"), "");
    const std::string texto = Compacto(TextoBruto(segundo, 1));
    EXPECT_EQ(texto.find("EMITENTE"), std::string::npos);
    EXPECT_NE(texto.find("CARTA DE CORREÇÃO ELETRÔNICA"), std::string::npos);

    // A CT-e given goes with every event.
    const TCTe avulso = DocumentoDACTe(57, [](TCTe& c) { c.ide.nCT = 9; });
    // For PDFs the CT-e given wins over the list, so the title of the first event's file changes
    // from 1234 to 9. ImprimirEVENTO, tested below, does the reverse.
    dacte.ImprimirEVENTOPDF(&avulso);
    EXPECT_EQ(CampoInfoPdf(primeiro, "Title"), "DACTE - Conhecimento nº 000.000.009");
    EXPECT_EQ(CampoInfoPdf(segundo, "Title"), "DACTE - Conhecimento nº 000.000.009");
}

TEST_F(DAEventoComponente, ImprimirEVENTOPrintsEachEventAsItsOwnJob) {
    // Number 9 is not the CT-e of either event. While the list is not empty it must not be used,
    // not even for the second event, which finds no match.
    const TCTe avulso = DocumentoDACTe(57, [](TCTe& c) { c.ide.nCT = 9; });
    dacte.ImprimirEVENTO(&avulso);
    ASSERT_EQ(servico->Pedidos.size(), 2u);
    EXPECT_EQ(servico->Pedidos[0].Tipo, "imprimir");
    EXPECT_EQ(servico->Pedidos[0].Trabalho.Nome, "Evento: 000.000.001");
    EXPECT_EQ(servico->Pedidos[0].Trabalho.NomeArquivo, "110111" + chave + "01-procEventoCTe.pdf");
    // The key stored in groups still finds its CT-e; the listed CT-e win over the one given.
    EXPECT_TRUE(ComCTe(0));
    EXPECT_FALSE(ComCTe(1));
    EXPECT_EQ(servico->Pedidos[0].Documento.Paginas.size(), 1u);

    // With no CT-e listed, every event goes with the one given.
    componente.Conhecimentos().Clear();
    // The two earlier jobs are dropped so that indices 0 and 1 mean the new ones. With
    // MostraPreview on, a job is recorded as visualizar instead of imprimir.
    servico->Pedidos.clear();
    dacte.MostraPreview = true;
    dacte.ImprimirEVENTO(&avulso);
    ASSERT_EQ(servico->Pedidos.size(), 2u);
    EXPECT_EQ(servico->Pedidos[1].Tipo, "visualizar");
    EXPECT_TRUE(ComCTe(0));
    EXPECT_TRUE(ComCTe(1));
}

TEST_F(DAEventoComponente, InutilizationPrintsAndWritesItsFile) {
    // The inutilization comes from the linked component and the argument only adds a CT-e to it,
    // so null is accepted.
    dacte.ImprimirINUTILIZACAO(nullptr);
    ASSERT_EQ(servico->Pedidos.size(), 1u);
    EXPECT_EQ(servico->Pedidos[0].Trabalho.Nome, "Inutilização");

    const TCTe& cte = componente.Conhecimentos().Items(0).CTe;
    dacte.ImprimirINUTILIZACAOPDF(&cte);
    const std::string arquivo = pasta + "/pdf/351234567800019557001000000010000000020-procInutCTe.pdf";
    EXPECT_EQ(dacte.GetArquivoPDF(), arquivo);
    EXPECT_EQ(CampoInfoPdf(arquivo, "Title"), "Inutilização - Conhecimento nº 000.001.234");
    EXPECT_EQ(CampoInfoPdf(arquivo, "Creator"), "Projeto ROZu (Componente CT-e)");

    dacte.SetNomeDocumento("inutilizacao");
    // With null the title is empty although the list holds a CT-e: the list does not stand in for
    // the argument here.
    dacte.ImprimirINUTILIZACAOPDF(nullptr);
    EXPECT_EQ(dacte.GetArquivoPDF(), pasta + "/pdf/inutilizacao.pdf");
    EXPECT_EQ(CampoInfoPdf(dacte.GetArquivoPDF(), "Title"), "");
}

TEST_F(DAEventoComponente, WithoutLinkedComponentEventsAndInutilizationRefuse) {
    dacte.SetROZuCTE(nullptr);
    const TCTe avulso = DocumentoDACTe();
    // Passing a CT-e does not help here, unlike in ImprimirDACTe, because the events and the
    // inutilization themselves are kept in the linked component.
    const std::function<void()> operacoes[] = {
        [&] { dacte.ImprimirEVENTO(nullptr); },          [&] { dacte.ImprimirEVENTO(&avulso); },
        [&] { dacte.ImprimirEVENTOPDF(&avulso); },       [&] { dacte.ImprimirINUTILIZACAO(nullptr); },
        [&] { dacte.ImprimirINUTILIZACAOPDF(&avulso); },
    };
    for (size_t i = 0; i < std::size(operacoes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(MensagemDe<EROZuException>(operacoes[i]), "Componente ROZuCTE não associado.");
    }
    EXPECT_TRUE(servico->Pedidos.empty());
    EXPECT_FALSE(std::filesystem::exists(pasta + "/pdf"));
}

}  // namespace rozu_cte_dacte_rlclass_test
