/*
 * Writes A5 DACTE PDFs and reads them back to check what was really printed. Each test takes the
 * fixture's sample CT-e, changes the fields its case is about, sets the options on the shared
 * dacte object and then has the PDF written. The file is examined as plain text, as words with
 * positions, as decoded barcodes or through its page properties; positions serve where text alone
 * can't tell which column or row a value is in. Options and protocol texts have to be set before
 * the PDF is written, because the checks see only the finished file.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "CTeFixtureModais.h"
#include "DACTeA5Fixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_dacte_rlretrato_a5_test {
using namespace cte;
using namespace dacte_teste;

class DACTeA5 : public DACTeA5Teste {};

// Calls the public print method itself, where the other tests go through PdfA5 or SalvarPDF, and
// so also covers the choice of the file name.
TEST_F(DACTeA5, ImprimirDACTePDFWritesAnA5PageWithTheHeader) {
    const TCTe c = DocumentoDACTe();
    // Has to come before printing, as the folder becomes part of the name that GetArquivoPDF
    // reports afterwards.
    dacte.SetPathPDF(pasta + "/pdf/");
    dacte.ImprimirDACTePDF(&c);
    const std::string pdf = dacte.GetArquivoPDF();
    // The name is built from the digits of the Id alone, without its letters. A mismatch ends the
    // test, since all the later checks read this file.
    ASSERT_EQ(pdf, pasta + "/pdf/" + SomenteDigitos(c.infCTe.Id) + "-cte.pdf");

    double largura = 0, altura = 0;
    ASSERT_EQ(std::sscanf(CampoInfoPdf(pdf, "Page size").c_str(), "%lf x %lf", &largura, &altura), 2);
    // A5 lying on its side: 210 mm is about 595 points and 148 mm about 420, hence the tolerance
    // of one point.
    EXPECT_NEAR(largura, 595, 1);
    EXPECT_NEAR(altura, 420, 1);
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
    EXPECT_EQ(CampoInfoPdf(pdf, "Title"), "DACTE - Conhecimento nº 000.001.234");

    const std::string chave = SomenteDigitos(c.infCTe.Id);
    const std::string texto = Compacto(TextoBruto(pdf, 1));
    // Many of these join a caption to its value, as in "SÉRIE 001", so a right value printed after
    // the wrong caption fails too.
    for (const std::string& esperado :
         {std::string("DACTE Documento Auxiliar do Conhecimento de Transporte Eletrônico"),
          std::string("MODAL RODOVIÁRIO"),
          std::string("TRANSPORTADORA TALVI LTDA"),
          std::string("RUA DAS CARGAS, 500 Vila Industrial"),
          std::string("CNPJ: 11.222.333/0001-81"),
          std::string("INSCRIÇÃO ESTADUAL: 110.042.490.114"),
          std::string("TELEFONE: (11)3333-4444"),
          std::string("MODELO 57"),
          std::string("SÉRIE 001"),
          std::string("NÚMERO 000.001.234"),
          std::string("FOLHA 01/01"),
          std::string("09/03/2023 10:15:00"),
          std::string("Chave de acesso"),
          ChaveEmGrupos(chave),
          std::string("PROTOCOLO DE AUTORIZAÇÃO DE USO 135230000012345 09/03/2023 10:20:30"),
          std::string("TIPO DO CT-E NORMAL"),
          std::string("TOMADOR DO SERVIÇO REMETENTE"),
          std::string("REMETENTE REMETENTE DE CARGAS SA"),
          std::string("EXPEDIDOR EXPEDIDOR LTDA"),
          std::string("CFOP - NATUREZA DA OPERAÇÃO 5353 - PRESTAÇÃO DE SERVIÇO DE TRANSPORTE")}) {
        SCOPED_TRACE(esperado);
        EXPECT_NE(texto.find(esperado), std::string::npos) << texto;
    }
    for (const char* ausente : {"E-MAIL", "SITE:", "DACTE OS"}) EXPECT_EQ(texto.find(ausente), std::string::npos);
    // The key is the only symbol: no QR code and no second barcode.
    const std::string codigos = Codigos(pdf, "dacte-a5-cabecalho");
    // The whole result is compared, not searched, so an additional symbol would break the
    // equality.
    EXPECT_EQ(codigos, chave + "\n");
}

TEST_F(DACTeA5, HeaderAndMarkFollowTheEmissionTypeAndStatus) {
    // Stands in the table for a key that is known only once the case's document has been built; it
    // is swapped for the real one before the comparison.
    const std::string chaveContingencia = "CONTINGENCIA";
    // The status decides the heading and the mark under normal emission, while SVC-SP and DPEC
    // keep their own heading even with status 100. A case without Marca must print no mark at all.
    const struct {
        const char* Caso;
        TpcnTipoEmissao tpEmis;
        TpcnTipoAmbiente tpAmb;
        int cStat;
        const char* Protocolo;  // the A5's shared text
        std::string Cabecalho;  // the heading and the protocol line
        std::optional<std::string> Marca;
        std::vector<std::string> Ausentes;
    } casos[] = {
        {"authorized",
         teNormal,
         taProducao,
         100,
         "",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO 135230000012345 09/03/2023 10:20:30",
         std::nullopt,
         {}},
        {"shared protocol text",
         teNormal,
         taProducao,
         100,
         "Protocolo-Ação 999",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO Protocolo-Ação 999",
         std::nullopt,
         {"135230000012345", "Texto-A4"}},
        {"cancelled",
         teNormal,
         taProducao,
         101,
         "",
         "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO 135230000012345",
         "CT-e CANCELADO",
         {}},
        {"denied", teNormal, taProducao, 110, "", "PROTOCOLO DE DENEGAÇÃO DE USO", "CT-e DENEGADO", {}},
        {"rejected",
         teNormal,
         taProducao,
         204,
         "",
         "N° PROTOCOLO 135230000012345",
         "Rejeição: Duplicidade de CT-e",
         {}},
        {"not sent", teNormal, taProducao, 0, "", "N° PROTOCOLO", "CT-E NÃO ENVIADO PARA SEFAZ", {}},
        {"homologation",
         teNormal,
         taHomologacao,
         100,
         "",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO",
         "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
         {}},
        {"FS-DA not authorized",
         teFSDA,
         taProducao,
         0,
         "",
         "DADOS DO CT-E " + chaveContingencia,
         "CT-E NÃO ENVIADO PARA SEFAZ",
         {"N° PROTOCOLO"}},
        {"FS-DA authorized",
         teFSDA,
         taProducao,
         100,
         "",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO 135230000012345",
         std::nullopt,
         {"DADOS DO CT-E"}},
        {"SVC-SP", teSVCSP, taProducao, 100, "", "N° PROTOCOLO", std::nullopt, {"135230000012345"}},
        {"DPEC", teDPEC, taProducao, 100, "", "NÚMERO DE REGISTRO DPEC", std::nullopt, {"135230000012345"}},
    };
    // Fragments of the marks, looked for when a case expects none; "Rejeição" also catches the
    // reason text, which is filled in for every case.
    const char* const marcas[] = {"CT-e CANCELADO", "CT-e DENEGADO", "SEM VALOR FISCAL", "NÃO ENVIADO", "Rejeição"};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
            d.ide.tpEmis = caso.tpEmis;
            d.ide.tpAmb = caso.tpAmb;
            // The contingency date and reason are set in all cases, normal emission included, so
            // the contingency sentences checked below can only come from the emission type and the
            // status.
            d.ide.dhCont = EncodeDateTime(2023, 3, 9, 9, 0, 0);
            d.ide.xJust = "Falha de comunicação com a Sefaz autorizadora";
            d.procCTe.cStat = caso.cStat;
            // Also present in the authorized cases, where it must stay unprinted; only status 204
            // expects it as the mark.
            d.procCTe.xMotivo = "Rejeição: Duplicidade de CT-e";
            // Gives the mark something to be measured against: it has to end above this line.
            d.compl_.xObs = "Observação-Ação do cliente";
        });
        // Set again on each round because the text belongs to the class and not to the document;
        // otherwise "Protocolo-Ação 999" would carry over into the cancelled case.
        TfrmDACTeRLRetratoA5::ProtocoloCTe(caso.Protocolo);
        // The A4 layout has a shared text of its own. Giving it a different value shows that the
        // A5 does not pick it up.
        TfrmDACTeRLRetrato::ProtocoloCTe("Texto-A4");
        const std::string nome = "a5-protocolo-" + std::to_string(n++);
        const std::string pdf = PdfA5(c, nome);
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        const std::string contingencia = TROZuCTe::GerarChaveContingencia(c);
        // Headings without the placeholder pass through unchanged; in the FS-DA case it becomes
        // the contingency key in its printed groups.
        const std::string cabecalho = StringReplace(caso.Cabecalho, chaveContingencia, ChaveEmGrupos(contingencia));
        EXPECT_NE(texto.find(cabecalho), std::string::npos) << texto;
        for (const std::string& a : caso.Ausentes) EXPECT_EQ(texto.find(a), std::string::npos) << a;
        if (caso.Marca) {
            EXPECT_NE(texto.find(*caso.Marca), std::string::npos) << texto;
            // The mark has a row of its own, above the observations and clear of them.
            const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
            const auto marca = AcharFrase(palavras, *caso.Marca);
            const auto obs = AcharFrase(palavras, "Observação-Ação do cliente");
            // Both are dereferenced next, so the test has to stop here if either is missing.
            ASSERT_TRUE(marca && obs);
            // Vertical positions grow down the page, so the mark's lower edge may at most touch
            // the top of the observations.
            EXPECT_LE(marca->yMax, obs->yMin);
            if (caso.tpAmb == taHomologacao) RenderizarPagina(pdf, 1, 100, "dacte-a5-homologacao");
        } else {
            for (const char* marca : marcas) EXPECT_EQ(texto.find(marca), std::string::npos) << marca;
        }
        // The FS-DA notice goes away once the CT-e is authorized: status 0 prints it and status
        // 100 does not.
        EXPECT_EQ(
            texto.find("DACTE em Contingência - Impresso em decorrência de problemas técnicos.") != std::string::npos,
            caso.tpEmis == teFSDA && caso.cStat == 0);
        EXPECT_EQ(texto.find("DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil") !=
                      std::string::npos,
                  caso.tpEmis == teDPEC);
        // Only the key is drawn as a barcode, the contingency key too.
        if (caso.tpEmis == teFSDA) {
            EXPECT_EQ(Codigos(pdf, nome), SomenteDigitos(c.infCTe.Id) + "\n");
        }
    }
}

TEST_F(DACTeA5, CargoValuesAndObservations) {
    const struct {
        const char* Caso;
        TDateTime dPrev;
        const char* Data;  // null: none printed
    } casos[] = {{"no delivery date", 0, nullptr}, {"delivery date", EncodeDate(2023, 3, 15), "15/03/2023"}};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
            TInfCarga& carga = d.infCTeNorm.infCarga;
            carga.infQ.Clear();
            TInfQCollectionItem& peso = carga.infQ.New();
            // The quantity is given in tons but the column is in kilos, so 1.5 has to come out as
            // 1.500,0000.
            peso.cUnid = uTON;
            // Lower case and a trailing blank on purpose: the measure must still be recognized as
            // the gross weight column.
            peso.tpMed = "peso bruto ";
            peso.qCarga = 1.5;
            TInfQCollectionItem& caixas = carga.infQ.New();
            caixas.cUnid = uUNIDADE;
            caixas.tpMed = "CAIXAS";
            caixas.qCarga = 10;
            // Only the first insurer is printed; the second one's name is checked to be absent
            // further down.
            for (const char* seguradora : {"Seguradora-Ação", "Segunda-Seguradora"}) {
                TSegCollectionItem& seg = d.infCTeNorm.seg.New();
                seg.xSeg = seguradora;
                seg.nApol = "APOL-1";
            }
            // A full load shows as SIM under LOTAÇÃO, and the vehicle identification block must
            // still not appear.
            d.infCTeNorm.rodo.lota = ltSim;
            // A zero TDateTime is 30/12/1899, so that date in the text would mean an unset
            // delivery date had been printed.
            d.infCTeNorm.rodo.dPrev = caso.dPrev;
            // The semicolon is a line break: the second part is expected below the first, not
            // beside it.
            d.compl_.xObs = "Primeira-Ação;Segunda-Ação";
            // The contributor's note belongs with the general observations and the fisco's note in
            // the reserved column; the positions checked below tell them apart.
            TObsContCollectionItem& cont = d.compl_.ObsCont.New();
            cont.xCampo = "Pedido";
            cont.xTexto = "Contribuinte-Ação";
            TObsContCollectionItem& fisco = d.compl_.ObsFisco.New();
            fisco.xCampo = "Regime";
            fisco.xTexto = "Fisco-Ação";
        });
        const std::string pdf = PdfA5(c, "a5-carga-" + std::to_string(n++));
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        // All the captions a quantity could stand under. LegendaSobre picks the one above the
        // value, so a quantity in the wrong column yields another caption.
        const std::vector<std::string> quantidades = {"PESO BRUTO (Kg)", "PESO BASE CÁLC. (Kg)", "PESO AFERIDO (Kg)",
                                                      "CUBAGEM (M3)", "QTDE. VOLUMES (Unid)"};
        EXPECT_EQ(LegendaSobre(palavras, "1.500,0000", quantidades), "PESO BRUTO (Kg)");
        EXPECT_EQ(LegendaSobre(palavras, "CAIXAS", quantidades), "QTDE. VOLUMES (Unid)");
        // The volumes on two lines: the measure over the quantity with its unit.
        const TPalavraPdf medida = AcharPalavra(palavras, "CAIXAS");
        // The quantity has four decimals, and uUNIDADE is printed as UND.
        const std::optional<TPalavraPdf> volumes = AcharFrase(palavras, "10,0000 UND");
        ASSERT_TRUE(volumes.has_value());
        EXPECT_NEAR(volumes->xMin, medida.xMin, 0.5);
        EXPECT_GT(volumes->yMin, medida.yMax - 0.5);
        EXPECT_EQ(LegendaSobre(palavras, "SIM", {"RNTRC DA EMPRESA", "CIOT", "LOTAÇÃO"}), "LOTAÇÃO");
        // The observations column, left of the fisco's.
        const TPalavraPdf fisco = AcharPalavra(palavras, "RESERVADO");
        for (const char* obs : {"Primeira-Ação", "Segunda-Ação", "Pedido:"}) {
            SCOPED_TRACE(obs);
            const TPalavraPdf p = AcharPalavra(palavras, obs);
            // Compares the right edge, so a line that starts in its own column but runs into the
            // fisco's fails as well.
            EXPECT_LT(p.xMax, fisco.xMin);
            EXPECT_GT(p.yMin, AcharPalavra(palavras, "Observações").yMax - 0.5);
        }
        EXPECT_GT(AcharPalavra(palavras, "Segunda-Ação").yMin, AcharPalavra(palavras, "Primeira-Ação").yMax - 0.5);
        EXPECT_GT(AcharPalavra(palavras, "Regime:").xMin, fisco.xMin - 0.5);

        const std::string texto = Compacto(TextoBruto(pdf, 1));
        for (const char* esperado : {"VALOR TOTAL DA MERCADORIA 15.432,10", "Seguradora-Ação", "APOL-1",
                                     "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR",
                                     "Pedido: Contribuinte-Ação", "Regime: Fisco-Ação"}) {
            SCOPED_TRACE(esperado);
            EXPECT_NE(texto.find(esperado), std::string::npos) << texto;
        }
        for (const char* ausente : {"Segunda-Seguradora", "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", "30/12/1899"})
            EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente;
        // Holds in both directions: with a zero date the caption followed by the date must not be
        // found.
        EXPECT_EQ(texto.find("DATA PREVISTA DE ENTREGA 15/03/2023") != std::string::npos, caso.Data != nullptr)
            << texto;
    }
}

// The position option decides the stub for a road CT-e, but the air modal brings its own stub and
// a complement suppresses it.
TEST_F(DACTeA5, StubsByPositionModalAndType) {
    const std::string aereo =
        "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica";
    // The top stub writes "No" before the number and the bottom one "N°", so each case lists the
    // other's form as absent to prove which stub was drawn.
    const struct {
        const char* Caso;
        TPosRecibo Pos;
        // Left empty by the cases that use the sample as it is, and handed on like that to
        // DocumentoDACTe.
        std::function<void(TCTe&)> Ajuste;
        std::vector<std::string> Presentes, Ausentes;
    } casos[] = {
        {"top stub", prCabecalho, {}, {"DECLARO QUE RECEBI", "CT-E No 000.001.234 SÉRIE: 001"}, {"N° 000.001.234"}},
        {"bottom stub",
         prRodape,
         [](TCTe& d) { SoNFes(d, 1); },
         {"DECLARO QUE RECEBI", "CT-E N° 000.001.234 SÉRIE: 001", "CHEGADA DATA/HORA"},
         {"No 000.001.234"}},
        {"no stub", prEsquerda, {}, {}, {"DECLARO QUE RECEBI"}},
        {"air stub, whatever the position",
         prEsquerda,
         [](TCTe& d) { cte_teste::PreencherModal(d, mdAereo); },
         {"DECLARO QUE RECEBI", aereo, "EXPEDIDOR / REMETENTE", "DESTINATÁRIO / RECEBEDOR",
          "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO"},
         {"CHEGADA DATA/HORA"}},
        {"complement: no stub, cargo or rows",
         prCabecalho,
         [](TCTe& d) {
             // The case asks for the top stub and must not get it. The heading of the document
             // table stays, but no NF-e row follows.
             d.ide.tpCTe = tcComplemento;
             // Filled in so that the missing caption of the complemented key can't be put down to
             // missing data.
             d.infCteComp.chave = "35230311222333000181570010000009991102030401";
         },
         {"TP DOC.", "VALOR TOTAL DO SERVIÇO"},
         {"DECLARO QUE RECEBI", "PRODUTO PREDOMINANTE", "NF-E", "CHAVE DO CT-E COMPLEMENTADO"}},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, caso.Ajuste);
        dacte.PosCanhoto = caso.Pos;
        const std::string pdf = PdfA5(c, "a5-canhoto-" + std::to_string(n++));
        std::string texto;
        const int paginas = std::stoi(CampoInfoPdf(pdf, "Pages"));
        // The pages are joined, so an expected text may be on any of them while an absent one must
        // be on none.
        for (int p = 1; p <= paginas; ++p) texto += Compacto(TextoBruto(pdf, p));
        for (const std::string& p : caso.Presentes) EXPECT_NE(texto.find(p), std::string::npos) << p << "\n" << texto;
        for (const std::string& a : caso.Ausentes) EXPECT_EQ(texto.find(a), std::string::npos) << a;
        if (c.ide.modal == mdAereo) RenderizarPagina(pdf, 1, 110, "dacte-a5-aereo");
    }
}

TEST_F(DACTeA5, OnlyALogoFileThatLoadsIsAccepted) {
    // The accented name also checks that the path reaches the image loader intact.
    const std::string valido = pasta + "/logo-Ação.png";
    QImage imagem(60, 40, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    ASSERT_TRUE(imagem.save(QString::fromStdString(valido)));
    // Logo is taken as a file path only. The last case passes the opening bytes of a PNG in its
    // place, which must be refused like a file that isn't there.
    const struct {
        const char* Caso;
        std::string Logo;
        bool Escreve;
    } casos[] = {
        {"a file", valido, true},
        {"a missing file", pasta + "/sem-logo.png", false},
        {"image data as text", "\x89PNG\r\n\x1a\n-dados", false},
    };
    const TCTe c = DocumentoDACTe();
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        dacte.Logo = caso.Logo;
        const std::string pdf = pasta + "/a5-logo-" + std::to_string(n++) + ".pdf";
        if (caso.Escreve) {
            // Called directly instead of through PdfA5, so the test knows the exact path to look
            // for when the write is refused.
            TfrmDACTeRLRetratoA5::SalvarPDF(dacte, c, pdf);
            EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
            continue;
        }
        try {
            TfrmDACTeRLRetratoA5::SalvarPDF(dacte, c, pdf);
            // Reached only if SalvarPDF returns normally, which for a bad logo is the failure.
            ADD_FAILURE() << "no error";
        } catch (const EROZuException& e) {
            // The message has to quote the offending value, so that the user can see which logo
            // was refused.
            EXPECT_NE(std::string(e.what()).find(caso.Logo), std::string::npos) << e.what();
        }
        // A refused logo must leave no file behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

TEST_F(DACTeA5, ExpandedLogoReplacesTheIssuerTexts) {
    const std::string logo = pasta + "/logo.png";
    QImage imagem(300, 100, QImage::Format_RGB32);
    imagem.fill(Qt::darkGreen);
    ASSERT_TRUE(imagem.save(QString::fromStdString(logo)));
    dacte.Logo = logo;
    // The site is printed after the phone number, so the second text below covers both at once.
    dacte.Site = "www.talvi.example";
    // Both rounds write to the same file name, which works because each PDF is read before the
    // next one is written.
    for (bool expande : {false, true}) {
        SCOPED_TRACE(expande);
        dacte.ExpandeLogoMarca = expande;
        const std::string texto = Compacto(TextoBruto(PdfA5(DocumentoDACTe(), "a5-expande"), 1));
        // The issuer's name and phone line must be there with the normal logo and gone with the
        // expanded one, which takes their place.
        for (const char* emitente : {"TRANSPORTADORA TALVI LTDA", "TELEFONE: (11)3333-4444 www.talvi.example"})
            EXPECT_EQ(texto.find(emitente) != std::string::npos, !expande) << texto;
    }
}

}  // namespace rozu_cte_dacte_rlretrato_a5_test
