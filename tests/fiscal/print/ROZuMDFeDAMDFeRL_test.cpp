/*
 * Runs the DAMDFe printing component against a TROZuMDFe that holds the manifests and events to
 * print. A test fills the lists of componente, calls one print method with nullptr, meaning the
 * whole list, and then checks either the PDFs written under pasta or the jobs recorded in
 * servico->Pedidos. The link made by SetROZuMDFe has to exist before a print method is called,
 * because those methods throw without it. Page texts can also be prepared and checked without any
 * print method.
 */
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DACTeFixture.h"
#include "DAMDFeFixture.h"
#include "MDFeFixture.h"
#include "TestMensagem.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_damdfe_rl_test {
using namespace mdfe;
using namespace damdfe_teste;

using dacte_teste::Compacto;

namespace {

const std::string ChaveSegundo = "31240312345678000195580010000001241876543219";

}  // namespace

class DAMDFeComponente : public DAMDFeTeste {
protected:
    void SetUp() override {
        DAMDFeTeste::SetUp();
        // Nothing in this fixture creates that file, yet the consultation test still finds
        // URLConsultaEmbutida on the page, so the address must not depend on an ini being present.
        componente.Configuracoes().Arquivos().SetIniServicos(pasta + "/sem-arquivo.ini");
        damdfe.SetROZuMDFe(&componente);
        damdfe.SetPathPDF(pasta + "/");
    }
    // componente is a member of this derived fixture and is destroyed before the inherited parts,
    // so the link is cut while both ends still exist.
    void TearDown() override { damdfe.SetROZuMDFe(nullptr); }
    // The order of Numeros becomes the order of the list; tests rely on it when they read Items(1)
    // or expect the last manifest to win.
    void Carregar(std::initializer_list<int> Numeros) {
        for (int n : Numeros) componente.Manifestos().Add().MDFe = DocumentoDAMDFe(n);
    }
    // Pagina counts from 1. The space after each piece lets a search match a caption and its value
    // even when the page holds them as separate pieces.
    static std::string Texto(const TDocumentoPreparado& Documento, int Pagina) {
        std::string texto;
        for (const std::string& t : Textos(Documento, Pagina)) texto += t + " ";
        return texto;
    }
    TROZuMDFe componente;
};

TEST_F(DAMDFeComponente, EachManifestGoesToItsOwnPdfNamedByItsKey) {
    Carregar({123, 124});
    damdfe.ImprimirDAMDFePDF(nullptr);
    const std::string primeiro = pasta + "/" + std::string(mdfe_teste::ChaveMDFeTeste) + "-mdfe.pdf";
    // The name uses just the digits of the Id, so any letters in it do not reach the file name.
    const std::string segundo =
        pasta + "/" + SomenteDigitos(componente.Manifestos().Items(1).MDFe.infMDFe.Id) + "-mdfe.pdf";
    EXPECT_TRUE(std::filesystem::exists(primeiro));
    EXPECT_TRUE(std::filesystem::exists(segundo));
    // Two files were written, but the property holds the path of the last one; events behave
    // differently and list all their paths.
    EXPECT_EQ(damdfe.GetArquivoPDF(), segundo);
    EXPECT_EQ(CampoInfoPdf(primeiro, "Title"), "DAMDFe - MDFe nº 000.000.123");
    EXPECT_EQ(CampoInfoPdf(primeiro, "Keywords"),
              "Número:000.000.123; Data de emissão: 09/03/2024; CNPJ: 12345678000195");
    EXPECT_NE(CampoInfoPdf(primeiro, "Page size").find("(A4)"), std::string::npos)
        << CampoInfoPdf(primeiro, "Page size");
    EXPECT_NE(Compacto(TextoPdf(segundo)).find("000.000.124"), std::string::npos);
}

TEST_F(DAMDFeComponente, NomeDocumentoNamesOneFileThatTheLastManifestKeeps) {
    Carregar({123, 124});
    damdfe.SetNomeDocumento("manifesto");
    damdfe.ImprimirDAMDFePDF(nullptr);
    // With a fixed name both manifests go to the same path, so the second replaces the first: one
    // PDF remains and it shows 000.000.124.
    const std::string arquivo = pasta + "/manifesto.pdf";
    EXPECT_EQ(damdfe.GetArquivoPDF(), arquivo);
    int pdfs = 0;
    for (const auto& entrada : std::filesystem::directory_iterator(pasta)) pdfs += entrada.path().extension() == ".pdf";
    EXPECT_EQ(pdfs, 1);
    EXPECT_NE(Compacto(TextoPdf(arquivo)).find("000.000.124"), std::string::npos);
}

TEST_F(DAMDFeComponente, PrintingMakesOneJobOfEveryManifestEachNumberedFromOne) {
    Carregar({123, 124});
    damdfe.ImprimirDAMDFe(nullptr);
    ASSERT_EQ(servico->Pedidos.size(), 1u);
    const auto& pedido = servico->Pedidos[0];
    EXPECT_EQ(pedido.Tipo, "imprimir");
    ASSERT_EQ(pedido.Documento.Paginas.size(), 2u);
    // Numbering restarts with each manifest: the job has two pages, yet both carry Numero 1 and
    // the text 01/01 instead of 01/02 and 02/02. Texto takes p from 1, while the vector is indexed
    // from 0.
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(pedido.Documento.Paginas[p - 1].Numero, 1);
        EXPECT_NE(Texto(pedido.Documento, p).find("01/01"), std::string::npos);
    }
    EXPECT_NE(Texto(pedido.Documento, 2).find("000.000.124"), std::string::npos);
}

TEST_F(DAMDFeComponente, EmptyListPrintsNothing) {
    EXPECT_NO_THROW(damdfe.ImprimirDAMDFe(nullptr));
    EXPECT_NO_THROW(damdfe.ImprimirDAMDFePDF(nullptr));
    EXPECT_TRUE(servico->Pedidos.empty());
    EXPECT_EQ(damdfe.GetArquivoPDF(), "");
}

TEST_F(DAMDFeComponente, WithoutALinkedComponentNothingIsPrintedOrWritten) {
    damdfe.SetROZuMDFe(nullptr);
    // The four operations share one signature, so a member pointer can run them all. The empty job
    // list and folder afterwards show that the link is checked before any output is produced.
    for (void (TROZuMDFeDAMDFeRL::*operacao)(const TMDFe*) :
         {&TROZuMDFeDAMDFeRL::ImprimirDAMDFe, &TROZuMDFeDAMDFeRL::ImprimirDAMDFePDF, &TROZuMDFeDAMDFeRL::ImprimirEVENTO,
          &TROZuMDFeDAMDFeRL::ImprimirEVENTOPDF})
        EXPECT_EQ(MensagemDe<EROZuException>([&] { (damdfe.*operacao)(nullptr); }),
                  "Componente ROZuMDFe não associado.");
    EXPECT_TRUE(servico->Pedidos.empty());
    EXPECT_TRUE(std::filesystem::is_empty(pasta));
}

TEST_F(DAMDFeComponente, EventsGoToTheirOwnPdfsNamedTogether) {
    Carregar({123});
    // The list takes ownership of each event through the unique_ptr, and its order decides the
    // order of the paths in GetArquivoPDF.
    for (TpcnTpEvento tipo : {teEncerramento, teCancelamento})
        componente.EventoMDFe().Evento.Add(
            std::make_unique<TInfEventoCollectionItem>(Evento(tipo, mdfe_teste::ChaveMDFeTeste)));
    damdfe.ImprimirEVENTOPDF(nullptr);
    const TInfEventoCollection& eventos = componente.EventoMDFe().Evento;
    const std::string primeiro = pasta + "/" + SomenteDigitos(eventos.Items(0).InfEvento.Id) + "-procEventoMDFe.pdf";
    const std::string segundo = pasta + "/" + SomenteDigitos(eventos.Items(1).InfEvento.Id) + "-procEventoMDFe.pdf";
    // Paths are joined by CR LF, with none after the last one.
    EXPECT_EQ(damdfe.GetArquivoPDF(), primeiro + "\r\n" + segundo);
    EXPECT_EQ(CampoInfoPdf(primeiro, "Title"), "DAMDFe EVENTO - MDFe " + std::string(mdfe_teste::ChaveMDFeTeste));
    // The number here is 000.000.001, not the 000.000.123 of the loaded manifest.
    EXPECT_EQ(CampoInfoPdf(segundo, "Keywords"),
              "Número: 000.000.001; Data de emissão: 10/03/2024; CNPJ: 12345678000195");
    EXPECT_NE(Compacto(TextoPdf(primeiro)).find("TRANSPORTES TESTE LTDA"), std::string::npos);
}

// A key kept with separators still finds its manifest, by its digits.
TEST_F(DAMDFeComponente, EventFindsItsManifestByTheDigitsOfBothKeys) {
    // 124 is loaded first on purpose: a lookup that simply took the first manifest would print
    // 000.000.124 and fail.
    Carregar({124, 123});
    componente.EventoMDFe().Evento.Add(
        std::make_unique<TInfEventoCollectionItem>(Evento(teEncerramento, ChaveEmGrupos(mdfe_teste::ChaveMDFeTeste))));
    // This key carries number 000000999 and matches neither loaded manifest. The event is still
    // printed, but without the EMITENTE block.
    componente.EventoMDFe().Evento.Add(std::make_unique<TInfEventoCollectionItem>(
        Evento(teEncerramento, "31240312345678000195580010000009991876543210")));
    damdfe.ImprimirEVENTO(nullptr);
    // Each event makes its own job, whereas manifests are gathered into a single one.
    ASSERT_EQ(servico->Pedidos.size(), 2u);
    EXPECT_NE(Texto(servico->Pedidos[0].Documento, 1).find("000.000.123"), std::string::npos);
    EXPECT_EQ(Texto(servico->Pedidos[1].Documento, 1).find("EMITENTE"), std::string::npos);
}

TEST_F(DAMDFeComponente, ConsultationAddressFollowsTheCaptionWhenTheTableHasIt) {
    const TMDFe m = DocumentoDAMDFe();
    EXPECT_NE(Texto(Preparado(m), 1).find(std::string("Consulte em: ") + URLConsultaEmbutida), std::string::npos);

    const std::string ini = pasta + "/servicos.ini";
    // The section exists but has just the QR code entry, which tests a table that was found and
    // lacks the consultation address.
    std::ofstream(ini) << "[MDFe_MG_H]\nURL-QRCode=https://exemplo.invalid/qrcode\n";
    TROZuMDFe semEndereco;
    semEndereco.Configuracoes().Arquivos().SetIniServicos(ini);
    damdfe.SetROZuMDFe(&semEndereco);
    const std::string semChave = Texto(Preparado(m), 1);
    EXPECT_NE(semChave.find("Consulte em: "), std::string::npos);
    EXPECT_EQ(semChave.find(URLConsultaEmbutida), std::string::npos);

    // Unlinks the local semEndereco before it goes out of scope. Preparing a page works without a
    // component, and the caption stays even though no address follows it.
    damdfe.SetROZuMDFe(nullptr);
    const std::string semComponente = Texto(Preparado(m), 1);
    EXPECT_NE(semComponente.find("Consulte em: "), std::string::npos);
    EXPECT_EQ(semComponente.find(URLConsultaEmbutida), std::string::npos);
}

}  // namespace rozu_mdfe_damdfe_rl_test
