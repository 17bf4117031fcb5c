/*
 * Checks the printed manifest from its first page to its continuation pages. A manifest from
 * DocumentoDAMDFe, altered by a small function where a case needs it, is prepared with the
 * fixture's damdfe settings and examined as items with texts and boxes; other checks write a PDF
 * and read back its words, barcode and QR code. The settings on damdfe last for the whole test, so
 * a test that changes them between preparations sees the change in the next one. Long lists and
 * notes are followed over all pages, to show that entries are neither lost nor printed twice.
 */
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>

#include "DACTeFixture.h"
#include "DAMDFeFixture.h"
#include "TestPaths.h"
#include "TextoTeste.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"
#include "print/LimitesImpressao.h"

namespace rozu_mdfe_damdfe_rlretrato_test {
using namespace mdfe;
using namespace damdfe_teste;

using dacte_teste::Compacto;

// Adds the text builders shared by the layout tests. The notes helpers work as a pair:
// EntradasDeNotas gives the single entries to look for, and Juntar turns them into the one string
// the manifest carries.
class DAMDFeLayout : public DAMDFeTeste {
protected:
    // The texts of a page joined by blanks.
    static std::string Junto(const TDocumentoPreparado& Documento, int Pagina) {
        // Every text is followed by a blank, the last one too, so a search can include that blank
        // to match the end of a text.
        std::string texto;
        for (const std::string& t : Textos(Documento, Pagina)) texto += t + " ";
        return texto;
    }
    // A carrier's 2 KB of notes: CT-e keys with their policies, one an entry.
    static std::vector<std::string> EntradasDeNotas() {
        std::vector<std::string> entradas;
        // The extra 1 stands for the separator Juntar adds after an entry. With 44-character keys
        // the first nine entries take 64 bytes each and the later ones 65, so the loop ends after
        // 32 entries at 2071 bytes.
        for (size_t tamanho = 0; tamanho < 2048; tamanho += entradas.back().size() + 1)
            entradas.push_back("CT-e " + damdfe_teste::ChaveCTe(static_cast<int>(entradas.size()) + 1) +
                               " APOLICE 1000" + std::to_string(entradas.size() + 1));
        return entradas;
    }
    // The separator also follows the last part, so joined notes end in a semicolon.
    static std::string Juntar(const std::vector<std::string>& Partes, const std::string& Separador) {
        std::string texto;
        for (const std::string& parte : Partes) texto += parte + Separador;
        return texto;
    }
};

TEST_F(DAMDFeLayout, RoadPageOneShowsIdentificationTotalsKeyProtocolAndVehicle) {
    TROZuMDFe componente;  // on the built-in services table, for the consultation address
    componente.Configuracoes().Arquivos().SetIniServicos(pasta + "/sem-arquivo.ini");
    damdfe.SetROZuMDFe(&componente);
    const std::string pdf = Pdf(DocumentoDAMDFe(), "rodoviario");
    // The component is local while damdfe belongs to the fixture, so it is detached as soon as the
    // PDF is written and no pointer to it is left behind.
    damdfe.SetROZuMDFe(nullptr);
    RenderizarPagina(pdf, 1, 96, "damdfe-rodoviario-p1");
    const std::string texto = Compacto(TextoPdf(pdf, 1));
    for (const char* esperado :
         {"DAMDFE", "Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais", "MODAL RODOVIÁRIO DE CARGA",
          "000.000.123", "001", "FOLHA", "01/01", "3124 0312 3456 7800 0195 5800 1000 0001 2318 7654 3214",
          "Protocolo de autorização de uso", "931240000000123 09/03/2024 14:10:00", "ABC-1D23 - MG", "DEF-4G56 - MG",
          "PESO TOTAL (Kg)", "1.500,5000", "QTDE CT-e", "QTDE NF-e", "TRANSPORTES TESTE LTDA", "123.456.789-09",
          "JOSE DA SILVA"}) {
        EXPECT_TRUE(Contem(texto, esperado)) << esperado << "\n" << texto;
    }
}

// The unit changes the caption and leaves the number as it is: 1.500,5000 is expected under "Ton"
// just as under "Kg".
TEST_F(DAMDFeLayout, TotalsFollowTheUnitAndTheCountOfManifests) {
    const struct {
        const char* Caso;
        std::function<void(TMDFe&)> Ajuste;
        const char* Legenda;
        const char* Valor;
    } casos[] = {
        {"weight in tons", [](TMDFe& m) { m.tot.cUnid = uTON; }, "PESO TOTAL (Ton)", "1.500,5000"},
        {"manifests carried", [](TMDFe& m) { m.tot.qMDFe = 2; }, "QTDE MDF-e", "2"},
        {"invoices", [](TMDFe& m) { m.tot.qNFe = 7; }, "QTDE NF-e", "7"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const std::vector<std::string> textos = Textos(Preparado(DocumentoDAMDFe(123, caso.Ajuste)), 1);
        EXPECT_TRUE(TemTexto(textos, caso.Legenda));
        EXPECT_TRUE(TemTexto(textos, caso.Valor));
    }
    // The same manifest without this change prints "QTDE NF-e"; once it counts manifests, that
    // caption gives way.
    EXPECT_FALSE(TemTexto(Textos(Preparado(DocumentoDAMDFe(123, casos[1].Ajuste)), 1), "QTDE NF-e"));
}

TEST_F(DAMDFeLayout, BarcodeCarriesTheKeyAndQRCodeItsTextByteForByte) {
    // The codes are decoded from the written PDF, so this covers their size and sharpness as well
    // as the data put into them.
    const std::string codigos = Codigos(Pdf(DocumentoDAMDFe(), "codigos"), "damdfe-codigos");
    EXPECT_TRUE(dacte_teste::TemLinha(codigos, "31240312345678000195580010000001231876543214")) << codigos;
    EXPECT_TRUE(dacte_teste::TemLinha(codigos, TextoQRCode)) << codigos;

    const std::string semQR =
        Codigos(Pdf(DocumentoDAMDFe(123, [](TMDFe& m) { m.infMDFeSupl.qrCodMDFe = "  "; }), "sem-qr"), "damdfe-sem-qr");
    // A QR text of blanks prints no QR code: the decoded output, once trimmed, is the barcode's
    // key and nothing else.
    EXPECT_EQ(Trim(semQR), "31240312345678000195580010000001231876543214");
}

// The marks depend on the manifest (status, environment, flags) and on the component's switches.
// Cancellation and closing are reached by more than one way, so each way has its own case. The
// environment mark is independent of them, as the closed case in homologation shows both.
TEST_F(DAMDFeLayout, MarksFollowStatusEnvironmentAndComponentSettings) {
    const std::string homologacao = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    const struct {
        const char* Caso;
        std::function<void(TMDFe&)> Ajuste;
        std::function<void(TROZuMDFeDAMDFeRL&)> Componente;
        std::vector<std::string> Marcas, Ausentes;
    } casos[] = {
        {"never sent",
         [](TMDFe& m) {
             // Status, number and reception date are cleared together to make a manifest that has
             // no reply at all.
             m.procMDFe.cStat = 0;
             m.procMDFe.nProt.clear();
             m.procMDFe.dhRecbto = 0;
         },
         {},
         {"MDF-E NÃO ENVIADO PARA SEFAZ"},
         {homologacao, "931240000000123"}},
        {"homologation, authorized", {}, {}, {homologacao}, {"MDF-e ENCERRADO", "MDF-e CANCELADO"}},
        {"homologation, closed",
         {},
         [](TROZuMDFeDAMDFeRL& d) { d.Encerrado = true; },
         {homologacao, "MDF-e ENCERRADO"},
         {}},
        {"production, authorized", [](TMDFe& m) { m.Ide.tpAmb = taProducao; }, {}, {}, {homologacao}},
        {"cancelled by status", [](TMDFe& m) { m.procMDFe.cStat = 101; }, {}, {"MDF-e CANCELADO"}, {}},
        {"cancelled by the component", {}, [](TROZuMDFeDAMDFeRL& d) { d.Cancelada = true; }, {"MDF-e CANCELADO"}, {}},
        {"cancelled by the file", [](TMDFe& m) { m.procMDFe.Cancelado = true; }, {}, {"MDF-e CANCELADO"}, {}},
        {"closed by the file", [](TMDFe& m) { m.procMDFe.Encerrado = true; }, {}, {"MDF-e ENCERRADO"}, {}},
        {"denied", [](TMDFe& m) { m.procMDFe.cStat = 110; }, {}, {"MDF-e DENEGADO"}, {}},
        {"rejected",
         [](TMDFe& m) {
             // A status with no mark of its own prints the reason text of the reply.
             m.procMDFe.cStat = 204;
             m.procMDFe.xMotivo = "Rejeicao: Duplicidade de MDF-e";
         },
         {},
         {"Rejeicao: Duplicidade de MDF-e"},
         {}},
        {"protocol of the component", {}, [](TROZuMDFeDAMDFeRL& d) { d.Protocolo = "X"; }, {"X"}, {"931240000000123"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        // damdfe is shared by the cases. Without this reset the closed switch of the third case
        // would still be on in the production one.
        damdfe.Encerrado = damdfe.Cancelada = false;
        damdfe.Protocolo.clear();
        // Most cases leave this function empty, and calling an empty std::function throws.
        if (caso.Componente) caso.Componente(damdfe);
        const TDocumentoPreparado documento = Preparado(DocumentoDAMDFe(123, caso.Ajuste));
        const std::vector<std::string> textos = Textos(documento, 1);
        // Absences are searched in the joined page, so a protocol number is found even when it is
        // printed in one text with its date.
        const std::string junto = Junto(documento, 1);
        for (const std::string& marca : caso.Marcas) EXPECT_TRUE(TemTexto(textos, marca)) << marca;
        for (const std::string& ausente : caso.Ausentes) EXPECT_FALSE(Contem(junto, ausente)) << ausente;
    }
}

// Alphanumeric CNPJs, which the manifest's layout admits, print as read: the issuer's, the manifest's key with it
// and an NF-e key with one.
TEST_F(DAMDFeLayout, AlphanumericCNPJsAndAnNFeKeyWithOnePrintAsRead) {
    const TMDFe m = DocumentoDAMDFe(123, [](TMDFe& d) {
        d.emit.CNPJCPF = "12ABC34501DE35";
        d.infDoc.infMunDescarga.Items(0).infNFe.New().chNFe = "35261212ABC34501DE35550010000001231123456781";
    });
    const std::string pdf = Pdf(m, "nfe-alfanumerica");
    RenderizarPagina(pdf, 1, 96, "damdfe-nfe-alfanumerica-p1");
    const std::string texto = Compacto(TextoPdf(pdf, 1));
    EXPECT_TRUE(Contem(texto, "3526 1212 ABC3 4501 DE35 5500 1000 0001 2311 2345 6781")) << texto;
    EXPECT_TRUE(Contem(texto, "CNPJ: 12.ABC.345/01DE-35")) << texto;
    // The manifest's own key holds the issuer's letters, and so does its barcode.
    EXPECT_TRUE(Contem(texto, "3124 0312 ABC3 4501 DE35 5800 1000 0001 23")) << texto;
    // The check digit changes with the issuer's CNPJ, so the full key is taken from the manifest
    // and not written out.
    const std::string chave = CaracteresDaChave(m.infMDFe.Id);
    // The CNPJ takes 14 characters after the 2 of the state and the 4 of year and month. The check
    // confirms the key really carries letters before the barcode is compared with it.
    ASSERT_EQ(chave.substr(6, 14), "12ABC34501DE35");
    const std::string codigos = Codigos(pdf, "damdfe-nfe-alfanumerica-codigos");
    EXPECT_TRUE(dacte_teste::TemLinha(codigos, chave)) << codigos;
}

TEST_F(DAMDFeLayout, ContingencyWithoutProtocolPrintsTheNoticeOnTheBlackPanel) {
    const TMDFe m = DocumentoDAMDFe(123, [](TMDFe& d) {
        // Contingency alone is not enough for the notice: the protocol has to be missing as well,
        // as the last check of this test shows.
        d.Ide.tpEmis = teContingencia;
        d.procMDFe.nProt.clear();
    });
    const std::string pdf = Pdf(m, "contingencia");
    RenderizarPagina(pdf, 1, 96, "damdfe-contingencia-p1");
    EXPECT_TRUE(Contem(Compacto(Junto(Preparado(m), 1)),
                       "EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão "
                       "(09/03/2024 14:05)"));
    const TDocumentoPreparado documento = Preparado(m);
    bool painel = false;
    // The panel has no text to search for, so it is recognised as a rectangle more than 300 wide
    // and 30 high.
    for (const TItemPreparado& item : documento.Paginas[0].Itens)
        painel = painel || (item.Tipo == TTipoItem::Retangulo && item.Caixa.width() > 300 && item.Caixa.height() > 30);
    EXPECT_TRUE(painel);

    // With its protocol a contingency manifest prints the protocol like any other.
    const TMDFe autorizado = DocumentoDAMDFe(123, [](TMDFe& d) { d.Ide.tpEmis = teContingencia; });
    // The three blanks between number and date are matched as drawn, since this text is not passed
    // through Compacto.
    EXPECT_TRUE(Contem(Junto(Preparado(autorizado), 1), "931240000000123   09/03/2024 14:10:00"));
}

TEST_F(DAMDFeLayout, DocumentsAlternateBetweenTheColumnsWithTheirKindPadded) {
    TMDFe m = DocumentoDAMDFe();
    TrocarCTe(m, 5);
    const TDocumentoPreparado documento = Preparado(m);
    // Counts the lines by the left edge of their boxes, so the number of different edges is the
    // number of columns.
    std::map<double, int> colunas;
    for (int i = 1; i <= 5; ++i) {
        const std::vector<TItemPreparado> itens =
            ItensComTexto(documento, 1, "CT-e          " + ChaveEmGrupos(damdfe_teste::ChaveCTe(i)));
        ASSERT_EQ(itens.size(), 1u) << i;
        ++colunas[itens[0].Caixa.left()];
        // The odd entries go to the left column and the even ones to the right.
        EXPECT_EQ(itens[0].Caixa.left() < 300, i % 2 == 1) << i;
    }
    ASSERT_EQ(colunas.size(), 2u);
    // A map is ordered by key, so begin is the left column with entries 1, 3 and 5, and rbegin the
    // right one with 2 and 4.
    EXPECT_EQ(colunas.begin()->second, 3);
    EXPECT_EQ(colunas.rbegin()->second, 2);
    EXPECT_FALSE(Contem(Junto(documento, 1), "Município de Descarregamento"));

    // The unloading town is printed only on request; the check before this one shows it absent by
    // default.
    damdfe.ExibirMunicipioDescarregamento = true;
    EXPECT_TRUE(TemTexto(Textos(Preparado(m), 1), "Município de Descarregamento: SAO PAULO "));

    // Replaces the whole set of extras. With nothing but the total value in it, the document list
    // goes, title and lines alike.
    damdfe.ImprimeDadosExtras = {deValorTotal};
    const std::string semLista = Junto(Preparado(m), 1);
    EXPECT_FALSE(Contem(semLista, "Relação dos Documentos Fiscais Eletrônicos"));
    EXPECT_FALSE(Contem(semLista, "CT-e          "));
}

TEST_F(DAMDFeLayout, LongDocumentListGoesOnOverPagesUnderTheHeaders) {
    TMDFe m = DocumentoDAMDFe();
    TrocarCTe(m, 200);
    const std::string pdf = Pdf(m, "lista-longa");
    RenderizarPagina(pdf, 2, 96, "damdfe-continuacao-p2");
    const TDocumentoPreparado documento = Preparado(m);
    ASSERT_GT(documento.Paginas.size(), 1u);
    // Counts how often each document line appears. 200 different lines, each seen once, show that
    // the page breaks neither drop nor repeat an entry.
    std::map<std::string, int> vezes;
    int observacoes = 0;
    for (size_t p = 1; p <= documento.Paginas.size(); ++p) {
        const std::vector<std::string> textos = Textos(documento, static_cast<int>(p));
        EXPECT_TRUE(TemTexto(textos, "DAMDFE")) << p;
        EXPECT_TRUE(TemTexto(textos, "Relação dos Documentos Fiscais Eletrônicos")) << p;
        // The folio is written as two digits, so this expected text holds for up to nine pages.
        EXPECT_TRUE(TemTexto(textos, "0" + std::to_string(p) + "/0" + std::to_string(documento.Paginas.size()))) << p;
        // The headers repeat on the pages that follow, but the protocol caption belongs to page 1.
        EXPECT_EQ(TemTexto(textos, "Protocolo de autorização de uso"), p == 1) << p;
        for (const std::string& t : textos) {
            if (t.rfind("CT-e          ", 0) == 0) ++vezes[t];
            if (t == "Observação") ++observacoes;
        }
    }
    EXPECT_EQ(observacoes, 1);
    ASSERT_EQ(vezes.size(), 200u);
    for (const auto& [linha, n] : vezes) EXPECT_EQ(n, 1) << linha;
}

// The break arrives as escaped markup, and both it and the semicolon have to end a line: the one
// string gives the three texts A, B and C.
TEST_F(DAMDFeLayout, ObservationsBreakLinesAtEscapedBreaksAndSemicolons) {
    const std::vector<std::string> textos =
        Textos(Preparado(DocumentoDAMDFe(123, [](TMDFe& m) { m.infAdic.infCpl = "A&lt;BR&gt;B;C"; })), 1);
    for (const char* linha : {"A", "B", "C"}) EXPECT_TRUE(TemTexto(textos, linha)) << linha;
    EXPECT_FALSE(TemTexto(textos, "A&lt;BR&gt;B;C"));
}

TEST_F(DAMDFeLayout, WaterManifestPrintsVesselAndTerminalsOnEveryPage) {
    TMDFe m = DocumentoDAMDFe(123, [](TMDFe& d) {
        // The modal decides which transport block is printed. The water block takes the place of
        // the road one, so the vehicle caption is checked to be absent.
        d.Ide.modal = moAquaviario;
        d.aquav.cEmbar = "EMB-77";
        d.aquav.xEmbar = "BALSA RIO GRANDE";
        auto& carrega = d.aquav.infTermCarreg.New();
        carrega.cTermCarreg = "TC01";
        carrega.xTermCarreg = "TERMINAL DE MANAUS";
        auto& descarrega = d.aquav.infTermDescarreg.New();
        descarrega.cTermDescarreg = "TD02";
        descarrega.xTermDescarreg = "TERMINAL DE BELEM";
    });
    const std::string pdf = Pdf(m, "aquaviario");
    RenderizarPagina(pdf, 1, 96, "damdfe-aquaviario-p1");
    const std::string texto = Compacto(TextoPdf(pdf, 1));
    for (const char* esperado : {"MODAL AQUAVIÁRIO DE CARGA", "Código da Embarcação", "EMB-77", "BALSA RIO GRANDE",
                                 "TERMINAL DE MANAUS", "TERMINAL DE BELEM", "TC01", "TD02"})
        EXPECT_TRUE(Contem(texto, esperado)) << esperado;
    EXPECT_FALSE(Contem(texto, "Veículo"));
}

// The benchmark's manifest: a road manifest whose document list fills three pages.
TEST_F(DAMDFeLayout, BenchmarkManifestPrintsThreePages) {
    TMDFe m;
    TMDFeR leitor(m);
    // The reader takes the XML from Leitor.Arquivo, so it is filled before LerXml; the result
    // lands in m, which the reader was built on.
    leitor.Leitor.Arquivo = LerArquivoBytes(PastaFontes() + "/tests/data/mdfe/mdfe-rodoviario-tres-paginas.xml");
    leitor.LerXml();
    const TDocumentoPreparado documento = Preparado(m);
    EXPECT_EQ(documento.Paginas.size(), 3u);
    // Ties the page count to its input: if the data file changes, this fails too and shows that
    // the layout is not the cause.
    EXPECT_EQ(m.infDoc.infMunDescarga.Items(0).infCTe.Count(), 260);
}

// An empty district must take its comma with it, and a number of "0" counts as no number. The line
// with CNPJ and IE stays the same in the three cases.
TEST_F(DAMDFeLayout, IssuerLinesLeaveOutAnEmptyDistrictAndTheNumberZero) {
    const struct {
        const char* Bairro;
        const char* Numero;
        const char* Linha;
    } casos[] = {
        {"CENTRO", "100", "RUA DAS ACACIAS, CENTRO, 100"},
        {"", "100", "RUA DAS ACACIAS, 100"},
        {"CENTRO", "0", "RUA DAS ACACIAS, CENTRO"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Linha);
        const TMDFe m = DocumentoDAMDFe(123, [&](TMDFe& d) {
            d.emit.enderEmit.xBairro = caso.Bairro;
            d.emit.enderEmit.nro = caso.Numero;
        });
        const std::vector<std::string> textos = Textos(Preparado(m), 1);
        EXPECT_TRUE(TemTexto(textos, caso.Linha));
        EXPECT_TRUE(TemTexto(textos, "CNPJ: 12.345.678/0001-95   IE: 0623079040081"));
    }
}

TEST_F(DAMDFeLayout, LogoTakesItsBoxOrTheWholeIssuerBlockWhenExpanded) {
    const std::string logo = pasta + "/logo.png";
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(QString::fromStdString(logo)));
    damdfe.Logo = logo;
    // Finds the logo by the red of its first pixel, which tells it from the other images on the
    // page, such as the codes.
    const auto caixaLogo = [](const TDocumentoPreparado& d) {
        for (const TItemPreparado& item : d.Paginas[0].Itens)
            if (item.Tipo == TTipoItem::Imagem && item.Imagem.pixelColor(0, 0) == QColor(Qt::red)) return item.Caixa;
        return QRectF();
    };
    const TMDFe m = DocumentoDAMDFe();
    const TDocumentoPreparado comLogo = Preparado(m);
    // The logo's box is 121 wide, with half a pixel allowed for rounding, and the issuer's name is
    // still printed beside it.
    EXPECT_LE(caixaLogo(comLogo).width(), 121 + 0.5);
    EXPECT_TRUE(TemTexto(Textos(comLogo, 1), "TRANSPORTES TESTE LTDA"));

    damdfe.ExpandeLogoMarca = true;
    const TDocumentoPreparado expandido = Preparado(m);
    EXPECT_GT(caixaLogo(expandido).width(), 200);
    // The expanded logo covers the issuer block, so the issuer's texts must not be drawn under it.
    EXPECT_FALSE(TemTexto(Textos(expandido, 1), "TRANSPORTES TESTE LTDA"));
}

TEST_F(DAMDFeLayout, NovaEscalaScalesTheLayout) {
    const TMDFe m = DocumentoDAMDFe();
    // Prepares the page anew on every call, so the second call sees the scale set in between.
    const auto altura = [&] { return ItensComTexto(Preparado(m), 1, "DAMDFE").at(0).Fonte.Altura; };
    const double normal = altura();
    damdfe.AlterarEscalaPadrao = true;
    // Half the height is expected at 48, so 96 is the scale that leaves the layout at its normal
    // size.
    damdfe.NovaEscala = 48;
    EXPECT_NEAR(altura(), normal / 2, 0.01);
}

// The desk gives 30 mm on the left and 5.1 on the right: the page is scaled to the room left, and its key barcode
// and QR code still read back.
TEST_F(DAMDFeLayout, DeskMarginsScaleThePageInsideThePaperAndTheCodesReadBack) {
    damdfe.MargemEsquerda = 30, damdfe.MargemDireita = 5.1, damdfe.MargemSuperior = damdfe.MargemInferior = 8;
    const std::string pdf = Pdf(DocumentoDAMDFe(), "mesa");
    const std::string codigos = Codigos(pdf, "damdfe-mesa");
    EXPECT_TRUE(dacte_teste::TemLinha(codigos, "31240312345678000195580010000001231876543214")) << codigos;
    EXPECT_TRUE(dacte_teste::TemLinha(codigos, TextoQRCode)) << codigos;
    // The words come in points and the margins in millimetres. On the left the limit is 30 * 72 /
    // 25.4, about 85 points; on the right 204.9 mm give about 580.8. One point of tolerance is
    // allowed on both sides.
    const double pontosPorMM = 72 / 25.4;
    for (const TPalavraPdf& p : PalavrasPdf(pdf)) {
        EXPECT_GE(p.xMin, 30 * pontosPorMM - 1) << p.Texto;
        EXPECT_LE(p.xMax, (210 - 5.1) * pontosPorMM + 1) << p.Texto;
    }
    EXPECT_NE(Compacto(TextoPdf(pdf)).find("SEM VALOR FISCAL"), std::string::npos);
}

// A carrier's 2 KB of notes (CT-e keys with their policies) are printed whole, each entry once: the observations
// grow over page 1 and go on after the document list; on page 1 the marks follow the notes and the printing line
// stays last, above the page's bottom margin.
TEST_F(DAMDFeLayout, TwoKilobytesOfNotesPrintWholeAndTheFooterKeepsItsOrder) {
    const std::vector<std::string> entradas = EntradasDeNotas();
    const std::string notas = Juntar(entradas, ";");
    const TMDFe m = DocumentoDAMDFe(123, [&](TMDFe& m) {
        m.infAdic.infCpl = notas;
        // Status 101 adds the cancellation mark to the environment one, so the order of two marks
        // below the notes can be checked.
        m.procMDFe.cStat = 101;
    });
    RenderizarPagina(Pdf(m, "notas-2kb"), 1, 96, "damdfe-notas-2kb");
    const TDocumentoPreparado documento = Preparado(m);
    // Keeps the lowest edge the notes reach on page 1, which the first mark must not cross.
    double fimNotas = 0;
    for (const std::string& entrada : entradas) {
        size_t vezes = 0;
        // The last line page 1 holds carries the cut mark.
        for (int p = 1; p <= static_cast<int>(documento.Paginas.size()); ++p)
            for (const std::string& texto : {entrada, entrada + "…"})
                for (const TItemPreparado& item : ItensComTexto(documento, p, texto)) {
                    ++vezes;
                    if (p == 1) fimNotas = std::max(fimNotas, item.Caixa.bottom());
                }
        // The count runs over all pages and both spellings, so an entry repeated at the cut
        // between page 1 and the continuation would give 2.
        EXPECT_EQ(vezes, 1u) << entrada;
    }
    const TItemPreparado homologacao = ItensComTexto(documento, 1, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL").at(0);
    const TItemPreparado cancelado = ItensComTexto(documento, 1, "MDF-e CANCELADO").at(0);
    // Together with the checks below this forms a chain from top to bottom: notes, environment
    // mark, cancellation mark, printing line, end of the printable area.
    EXPECT_GE(homologacao.Caixa.top(), fimNotas);
    EXPECT_GE(cancelado.Caixa.top(), homologacao.Caixa.bottom());
    for (const TItemPreparado& item : documento.Paginas[0].Itens)
        if (item.Tipo == TTipoItem::Texto && item.Texto.starts_with("DATA / HORA DA IMPRESSÃO")) {
            EXPECT_GE(item.Caixa.top(), cancelado.Caixa.bottom());
            EXPECT_LE(item.Caixa.bottom(), documento.Paginas[0].AreaImpressao.bottom());
        }
}

// 2 KB of notes read in their order with a short document list and with a long one: every entry below the one
// before it or on a later page, so the continuation never sits above the box it continues; a page holding only
// the continuation shows no list titles.
TEST_F(DAMDFeLayout, NotesContinuationReadsAfterTheBoxItContinues) {
    const std::vector<std::string> entradas = EntradasDeNotas();
    const std::string notas = Juntar(entradas, ";");
    // One document leaves the last page to the notes alone; 300 make the list itself run over
    // several pages before the notes go on.
    for (int documentos : {1, 300}) {
        SCOPED_TRACE(std::to_string(documentos) + " CT-e");
        const TMDFe m = DocumentoDAMDFe(123, [&](TMDFe& m) {
            m.infAdic.infCpl = notas;
            TrocarCTe(m, documentos);
        });
        const std::string pdf = Pdf(m, "notas-ordem");
        const TDocumentoPreparado documento = Preparado(m);
        for (int p : {1, static_cast<int>(documento.Paginas.size())})
            RenderizarPagina(pdf, p, 96, "damdfe-notas-ordem-" + std::to_string(documentos) + "-p" + std::to_string(p));
        // Pairs compare the page first and the height second, so (2, 40) comes after (1, 800). The
        // start (0, 0) lies before any real position.
        std::pair<int, double> anterior{0, 0};
        for (const std::string& entrada : entradas) {
            std::pair<int, double> onde{0, 0};
            for (int p = 1; p <= static_cast<int>(documento.Paginas.size()); ++p)
                for (const std::string& texto : {entrada, entrada + "…"})
                    for (const TItemPreparado& item : ItensComTexto(documento, p, texto)) onde = {p, item.Caixa.top()};
            // Page 0 means the entry was found nowhere. It stops here, because the order of a
            // missing entry would say nothing.
            ASSERT_NE(onde.first, 0) << entrada;
            // The comparison is strict, so two entries drawn at the same height of one page fail
            // as well.
            EXPECT_GT(onde, anterior) << entrada;
            anterior = onde;
        }
        const int ultima = static_cast<int>(documento.Paginas.size());
        const std::vector<TItemPreparado> continuacao = ItensComTexto(documento, ultima, "Observação (continuação)");
        ASSERT_EQ(continuacao.size(), 1u);
        EXPECT_GT(ultima, 1);
        if (documentos == 1) {
            EXPECT_FALSE(TemTexto(Textos(documento, ultima), "Relação dos Documentos Fiscais Eletrônicos"));
        }
    }
}

// Longer notes than page 1 can hold go on after the document list, the cut shown on both sides.
TEST_F(DAMDFeLayout, NotesLongerThanTheirRoomGoOnAfterTheDocumentList) {
    std::string notas;
    for (int i = 1; i <= 60; ++i) notas += "Nota-" + std::to_string(i) + ";";
    const TDocumentoPreparado documento = Preparado(DocumentoDAMDFe(123, [&](TMDFe& m) { m.infAdic.infCpl = notas; }));
    std::string todos;
    for (size_t p = 1; p <= documento.Paginas.size(); ++p) todos += Junto(documento, static_cast<int>(p));
    for (int i = 1; i <= 60; ++i) {
        const std::string nota = "Nota-" + std::to_string(i);
        // The blank or the cut mark after the number keeps "Nota-1" from being found in "Nota-10".
        EXPECT_TRUE(todos.find(nota + " ") != std::string::npos || todos.find(nota + "…") != std::string::npos) << i;
    }
    EXPECT_NE(todos.find("Observação (continuação)"), std::string::npos);
    EXPECT_NE(todos.find("…"), std::string::npos);
}

// Ten drivers and seven insurers print whole, one line each: the road block grows, the toll vouchers and the
// insurance below the last driver, nothing drawn over another text.
TEST_F(DAMDFeLayout, RoadListsGrowWithTheirEntries) {
    const TMDFe m = DocumentoDAMDFe(123, [](TMDFe& m) {
        TcondutorCollection& condutores = m.rodo.veicTracao.condutor;
        // The drivers already in the manifest are cleared so that there are exactly ten. The
        // insurers are not: six are added to the one it has.
        condutores.Clear();
        for (int i = 1; i <= 10; ++i) {
            TcondutorCollectionItem& c = condutores.New();
            c.xNome = "CONDUTOR " + std::to_string(i);
            c.CPF = "12345678909";
        }
        for (int i = 1; i <= 6; ++i) {
            TSegCollectionItem& seguro = m.seg.New();
            seguro.xSeg = "SEGURADORA " + std::to_string(i);
            seguro.nApol = "APOLICE " + std::to_string(i);
        }
    });
    RenderizarPagina(Pdf(m, "rodo-listas"), 1, 96, "damdfe-rodo-listas");
    // Without margins: the 7 mm ones leave the rules' last pixel in the margin, as drawn for them.
    damdfe.MargemSuperior = damdfe.MargemInferior = damdfe.MargemEsquerda = damdfe.MargemDireita = 0;
    // Prepared after the margins are set to zero, while the image rendered above still has the
    // usual ones.
    const TDocumentoPreparado documento = Preparado(m);
    double fimCondutores = 0;
    for (int i = 1; i <= 10; ++i) {
        const std::vector<TItemPreparado> itens = ItensComTexto(documento, 1, "CONDUTOR " + std::to_string(i));
        ASSERT_EQ(itens.size(), 1u) << i;
        fimCondutores = std::max(fimCondutores, itens[0].Caixa.bottom());
    }
    // The lowest of the ten driver lines sets the limit, so the voucher block must have moved down
    // with the list.
    EXPECT_GT(ItensComTexto(documento, 1, "Vale Pedágio").at(0).Caixa.top(), fimCondutores);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(ItensComTexto(documento, 1, "SEGURADORA " + std::to_string(i)).size(), 1u) << i;
        EXPECT_EQ(ItensComTexto(documento, 1, "APOLICE " + std::to_string(i)).size(), 1u) << i;
    }
    // Collects the breaches of the page limits as text, which makes the failure message name them.
    const std::string faltas = FaltasDeLimites(documento);
    EXPECT_TRUE(faltas.empty()) << faltas;
}

// The second mark is centred on its box (322, 104 wide) and widens with its text.
TEST_F(DAMDFeLayout, SecondMarkIsCentredOnItsBox) {
    // Status 101 brings up the second mark; the environment mark is the first.
    const TDocumentoPreparado documento = Preparado(DocumentoDAMDFe(123, [](TMDFe& m) { m.procMDFe.cStat = 101; }));
    const TItemPreparado marca = ItensComTexto(documento, 1, "MDF-e CANCELADO").at(0);
    const double esquerda = documento.Paginas[0].AreaImpressao.left();
    // The box is measured from the left edge of the printable area, so the centre is expected 322
    // + 52 = 374 to the right of it.
    EXPECT_NEAR(marca.Caixa.center().x(), esquerda + 322 + 104 / 2.0, 0.5);
    // The text is wider than its box, so the centre is checked on a mark that has really grown, to
    // both sides alike.
    EXPECT_GT(marca.Caixa.width(), 104);
}

}  // namespace rozu_mdfe_damdfe_rlretrato_test
