/*
 * Exercises the portrait A4 DACTE end to end: page data and codes, status marks, contingency, stub
 * and model variants, notes, and the break to a second page. A test builds a document with
 * DocumentoDACTe, usually changes it in a lambda, prints it through the fixture's dacte object and
 * reads the PDF back as text, word positions or decoded symbols; some look at the prepared form
 * instead. Options such as Cancelada or PosCanhoto live on dacte, not in the document, so they
 * must be set before printing, and again for each case of a loop that varies them.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "CTeFixtureModais.h"
#include "DACTeFixture.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_dacte_rlretrato_test {
using namespace cte;
using namespace dacte_teste;

namespace {

// Fragments rather than whole marks, so that one entry covers several wordings; a page expected to
// have no mark must contain none of them.
const char* const Marcas[] = {"CT-e CANCELADO", "CT-e DENEGADO", "SEM VALOR FISCAL", "Rejeição"};

}  // namespace

class DACTeRetrato : public DACTeTeste {};

TEST_F(DACTeRetrato, SalvarPDFWritesTheA4PageWithItsInformationKeyAndCodes) {
    const TCTe c = DocumentoDACTe();
    const std::string pdf = Pdf(c, "dacte-57");
    EXPECT_EQ(CampoInfoPdf(pdf, "Title"), "DACTE - Conhecimento nº 000.001.234");
    EXPECT_EQ(CampoInfoPdf(pdf, "Keywords"),
              "Número:000.001.234; Data de emissão: 09/03/2023; Destinatário: "
              "Destinatário da Silva; CNPJ: 111.444.777-35");
    EXPECT_NE(CampoInfoPdf(pdf, "Page size").find("(A4)"), std::string::npos);
    EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");

    const std::string chave = SomenteDigitos(c.infCTe.Id);
    ASSERT_EQ(chave.size(), 44u);
    const std::string texto = Compacto(TextoBruto(pdf, 1));
    for (const std::string& esperado :
         {std::string("FOLHA"), std::string("01/01"), std::string("09/03/2023 10:15:00"), ChaveEmGrupos(chave),
          std::string("DACTE"), std::string("Documento Auxiliar do Conhecimento de Transporte Eletrônico"),
          std::string("RODOVIÁRIO"), std::string("TRANSPORTADORA TALVI LTDA"), std::string("RUA DAS CARGAS, 500"),
          std::string("CNPJ: 11.222.333/0001-81"), std::string("INSCRIÇÃO ESTADUAL: 110.042.490.114"),
          std::string("INDICADOR DO CT-E GLOBALIZADO NÃO"), std::string("CT-E N. 000.001.234 SÉRIE: 1")}) {
        SCOPED_TRACE(esperado);
        EXPECT_NE(texto.find(esperado), std::string::npos) << texto;
    }
    // Both symbols read from the whole page, frame lines and texts around them.
    const std::string codigos = Codigos(pdf, "dacte-a4-57");
    EXPECT_TRUE(TemLinha(codigos, chave)) << codigos;
    EXPECT_TRUE(TemLinha(codigos, TextoQRCode)) << codigos;
}

TEST_F(DACTeRetrato, MarksAndProtocolHeadingsFollowTheStatus) {
    // cStat picks the heading and, together with tpAmb and Cancelada, the mark. A cancellation set
    // by the user adds the mark but keeps the authorization heading, while status 101 changes
    // both. With status 0 a protocol number does not make the CT-e count as sent: the number is
    // printed, but under the plain N. PROTOCOLO heading.
    const struct {
        const char* Caso;
        TpcnTipoAmbiente tpAmb;
        int cStat;
        const char* nProt;
        bool Cancelada;
        const char* Marca;  // null: no mark
        const char* Titulo;
    } casos[] = {
        {"authorized", taProducao, 100, "135230000012345", false, nullptr, "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
        {"authorized, cancelled by the user", taProducao, 100, "135230000012345", true, "CT-e CANCELADO",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
        {"cancelled", taProducao, 101, "135230000012345", false, "CT-e CANCELADO",
         "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"},
        {"denied", taProducao, 110, "135230000012345", false, "CT-e DENEGADO", "PROTOCOLO DE DENEGAÇÃO DE USO"},
        {"rejected", taProducao, 204, "", false, "Rejeição: Duplicidade de CT-e", "N. PROTOCOLO"},
        {"not sent", taProducao, 0, "", false, "CT-e NÃO ENVIADO, SEM VALOR FISCAL", "N. PROTOCOLO"},
        {"no status but a protocol number", taProducao, 0, "135230000012345", false,
         "CT-e NÃO ENVIADO, SEM VALOR FISCAL", "N. PROTOCOLO"},
        {"homologation with protocol", taHomologacao, 100, "135230000012345", false,
         "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO", "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
        {"homologation not sent", taHomologacao, 0, "", false, "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO",
         "N. PROTOCOLO"},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
            d.ide.tpAmb = caso.tpAmb;
            d.procCTe.cStat = caso.cStat;
            d.procCTe.nProt = caso.nProt;
            // Filled for every status, so the first case also shows that an authorized page leaves
            // the rejection reason out.
            d.procCTe.xMotivo = "Rejeição: Duplicidade de CT-e";
        });
        // dacte outlives the case; without this line the user cancellation of the second case
        // would carry over to those after it.
        dacte.Cancelada = caso.Cancelada;
        const std::string texto = TextoPagina1(c, "marca-" + std::to_string(n++));
        if (caso.Marca) {
            EXPECT_NE(texto.find(caso.Marca), std::string::npos) << texto;
        } else {
            for (const char* marca : Marcas) EXPECT_EQ(texto.find(marca), std::string::npos) << marca;
        }
        EXPECT_EQ(texto.find("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);
        EXPECT_NE(texto.find(std::string(caso.Titulo) + " " + caso.nProt), std::string::npos) << texto;
        if (caso.cStat == 100 && caso.tpAmb == taProducao) {
            EXPECT_NE(texto.find("135230000012345 09/03/2023 10:20:30"), std::string::npos) << texto;
        }
        if (caso.tpAmb == taHomologacao) {
            // Line breaks are lost in the compacted page text, so they are counted in the control
            // itself; a homologation page must hold exactly five.
            FormularioPreparado preparado(c, dacte);
            const std::string obs = preparado.form.RLCTe.Banda("rlb_09_Obs").Controle("rlmObs").Texto;
            EXPECT_EQ(std::count(obs.begin(), obs.end(), '\n'), 5) << obs;
        }
    }
}

TEST_F(DACTeRetrato, ProtocoloCTeReplacesTheProtocolLine) {
    // Called on the class rather than on dacte, and before printing. The given text takes the
    // place of the protocol data, hence the check that the fixture's number is gone.
    TfrmDACTeRLRetrato::ProtocoloCTe("Protocolo-Ação 999");
    const std::string texto = TextoPagina1(DocumentoDACTe(), "protocolo");
    EXPECT_NE(texto.find("PROTOCOLO DE AUTORIZAÇÃO DE USO Protocolo-Ação 999"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("135230000012345"), std::string::npos);
}

TEST_F(DACTeRetrato, ContingencyShowsTheContingencyKeyUntilAuthorized) {
    const std::string linhaContingencia = "DACTE em Contingência - Impresso em decorrência de problemas técnicos.";
    const std::string linhaEPEC = "EPEC regularmente recebida pela Receita Federal do Brasil";
    // The key and the contingency line follow different rules. FS-DA drops its contingency key
    // once authorized, while EPEC keeps it; the contingency line goes in both. The EPEC line is
    // expected only in the case that has EPECEnviado set.
    const struct {
        const char* Caso;
        TpcnTipoEmissao tpEmis;
        int cStat;
        bool EPECEnviado;
        bool ChaveContingencia;
        bool LinhaEPEC;
    } casos[] = {
        {"FS-DA not sent", teFSDA, 0, false, true, false},
        {"FS-DA authorized", teFSDA, 100, false, false, false},
        {"EPEC sent", teDPEC, 0, true, true, true},
        {"EPEC authorized is still EPEC", teDPEC, 100, false, true, false},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
            d.ide.tpEmis = caso.tpEmis;
            d.ide.dhCont = EncodeDateTime(2023, 3, 9, 9, 0, 0);
            d.ide.xJust = "Falha de comunicação com a Sefaz autorizadora";
            d.procCTe.cStat = caso.cStat;
        });
        dacte.EPECEnviado = caso.EPECEnviado;
        const std::string pdf = Pdf(c, "contingencia-" + std::to_string(n));
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        // Computed from the finished document, after the lambda has set the emission type. It has
        // 36 digits, against the 44 of the access key.
        const std::string contingencia = TROZuCTe::GerarChaveContingencia(c);
        ASSERT_EQ(contingencia.size(), 36u);
        // Raised only here, after the PDF took its name from the same value, so both uses share
        // one name per case.
        const std::string nome = "contingencia-" + std::to_string(n++);
        const std::string codigos = Codigos(pdf, nome);
        EXPECT_TRUE(TemLinha(codigos, SomenteDigitos(c.infCTe.Id))) << codigos;
        EXPECT_EQ(TemLinha(codigos, contingencia), caso.ChaveContingencia) << codigos;
        EXPECT_EQ(texto.find("DADOS DO CT-E " + ChaveEmGrupos(contingencia)) != std::string::npos,
                  caso.ChaveContingencia)
            << texto;
        EXPECT_EQ(texto.find("Consulta de autenticidade no portal nacional do CT-e") != std::string::npos,
                  !caso.ChaveContingencia);
        // Tied to the status, not to the key: an authorized EPEC has the contingency key but no
        // longer this line.
        EXPECT_EQ(texto.find(linhaContingencia) != std::string::npos, caso.cStat != 100) << texto;
        EXPECT_EQ(texto.find(linhaEPEC) != std::string::npos, caso.LinhaEPEC);
        // Only the authorized FS-DA gets here. The number expected is the fixture's, since the
        // lambda leaves nProt alone.
        if (!caso.ChaveContingencia) {
            EXPECT_NE(texto.find("PROTOCOLO DE AUTORIZAÇÃO DE USO 135230000012345"), std::string::npos) << texto;
        }
    }
}

TEST_F(DACTeRetrato, WithoutQRTextTheKeyBlockTakesTheQRArea) {
    // Largura is the width given to the key block: 292 beside a QR code, 419 when there is none. A
    // text of blanks counts as none.
    const struct {
        const char* Caso;
        const char* QR;
        double Largura;
    } casos[] = {{"QR text", TextoQRCode, 292}, {"blanks only", "   ", 419}};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) { d.infCTeSupl.qrCodCTe = caso.QR; });
        // The bars keep ten blank modules of the block's width on each side.
        const double modulo = caso.Largura / (ModulosChave + 20);
        // Without a QR code the bars grow with the block, by 419 / 292 or about 1.43. The
        // temporary form lives until the end of this statement, so its documento can be read here,
        // but a reference kept for later would dangle.
        EXPECT_NEAR(CaixaBarras(FormularioPreparado(c, dacte).documento, 30).width(), ModulosChave * modulo, 1e-6);
        const std::string codigos = Codigos(Pdf(c, "qr-" + std::to_string(n)), "qr-" + std::to_string(n));
        // Kept out of the call above, which uses n twice: the order in which arguments are
        // evaluated is not fixed, so an increment inside could give two different names.
        ++n;
        EXPECT_EQ(codigos.find("https://") != std::string::npos, caso.Largura == 292) << codigos;
    }
}

TEST_F(DACTeRetrato, ModelAndStubVariants) {
    const std::string resumo =
        "EMIT: TRANSPORTADORA TALVI LTDA - EMISSÃO: 09/03/2023 - TOMADOR: REMETENTE DE "
        "CARGAS SA - VALOR A RECEBER: R$ 1.500,00";
    const std::string aereo =
        "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica";
    // An empty Modal keeps the one the fixture sets. For model 67 the top stub says CT-E OS N.,
    // but the bottom one plain CT-E N. The summary needs Resumo, a stub at the bottom and a modal
    // other than air, whose stub has its own captions instead of CHEGADA DATA/HORA.
    const struct {
        const char* Caso;
        int Modelo;
        std::optional<TpcteModal> Modal;
        TPosRecibo Pos;
        bool Resumo;
        std::vector<std::string> Presentes, Ausentes;
    } casos[] = {
        {"CT-e OS, stub at the top",
         67,
         std::nullopt,
         prCabecalho,
         false,
         {"DACTE OS", "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços",
          "CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO", "5353 - PRESTAÇÃO DE SERVIÇO DE TRANSPORTE",
          "CT-E OS N. 000.001.234"},
         {"INDICADOR DO CT-E GLOBALIZADO", "INFORMAÇÕES DO CT-E GLOBALIZADO"}},
        {"CT-e OS, stub at the bottom", 67, std::nullopt, prRodape, false, {"CT-E N. 000.001.234"}, {"CT-E OS"}},
        {"CT-e, stub at the bottom with summary", 57, std::nullopt, prRodape, true, {resumo, "CHEGADA DATA/HORA"}, {}},
        {"CT-e, stub at the top has no summary",
         57,
         std::nullopt,
         prCabecalho,
         true,
         {"CHEGADA DATA/HORA"},
         {"EMIT: "}},
        {"air",
         57,
         mdAereo,
         prRodape,
         true,
         {aereo, "EXPEDIDOR / REMETENTE", "DESTINATÁRIO / RECEBEDOR", "AÉREO"},
         {"CHEGADA DATA/HORA", "EMIT: "}},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(caso.Modelo, [&](TCTe& d) {
            if (caso.Modal) cte_teste::PreencherModal(d, *caso.Modal);
        });
        dacte.PosCanhoto = caso.Pos;
        dacte.ExibeResumoCanhoto = caso.Resumo;
        const std::string pdf = Pdf(c, "variante-" + std::to_string(n++));
        // Every variant, the air CT-e with its modal, flow and dangerous-goods bands included, fits one page.
        EXPECT_EQ(CampoInfoPdf(pdf, "Pages"), "1");
        const std::string texto = Compacto(TextoBruto(pdf, 1));
        for (const std::string& p : caso.Presentes) EXPECT_NE(texto.find(p), std::string::npos) << p << "\n" << texto;
        for (const std::string& a : caso.Ausentes) EXPECT_EQ(texto.find(a), std::string::npos) << a;
        if (caso.Modelo == 67 && caso.Pos == prCabecalho) RenderizarPagina(pdf, 1, 110, "dacte-a4-67");
    }
}

// The CT-e OS's nature of the service stays inside its box: a long one shrinks, then is cut.
TEST_F(DACTeRetrato, NatureOfTheServiceFitsItsBox) {
    const std::string longa(60, 'N');
    const struct {
        const char* Caso;
        std::string natOp;
        bool Reduzida;
    } casos[] = {{"short", "PRESTAÇÃO DE SERVIÇO", false}, {"sixty characters", longa, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(67, [&](TCTe& d) { d.ide.natOp = caso.natOp; });
        const FormularioPreparado preparado(c, dacte);
        const auto itens = TextosPreparados(preparado.documento, 1);
        const auto natureza = std::find_if(itens.begin(), itens.end(),
                                           [](const TItemPreparado& i) { return StartsStr("5353 - ", i.Texto); });
        ASSERT_NE(natureza, itens.end());
        // The box is 315 wide with 4 taken off, and half a unit of tolerance makes the limit
        // 311.5.
        EXPECT_LE(natureza->Caixa.width(), 315 - 4 + 0.5) << natureza->Texto;
        // 9 is the normal height: the short text has to keep it and come out whole, while the long
        // one must shrink. The long wording is not compared, as the cut may drop its end.
        EXPECT_EQ(natureza->Fonte.Altura < 9, caso.Reduzida);
        if (!caso.Reduzida) {
            EXPECT_EQ(natureza->Texto, "5353 - " + caso.natOp);
        }
    }
    RenderizarPagina(Pdf(DocumentoDACTe(67, [&](TCTe& d) { d.ide.natOp = longa; }), "natureza-longa"), 1, 60,
                     "dacte-a4-67-natureza-longa");
}

TEST_F(DACTeRetrato, ObservationsNotesAndFooter) {
    TCTe c = DocumentoDACTe(57, [](TCTe& d) {
        // Both a semicolon and an escaped br tag start a new line, and the tag works in either
        // spelling used here: Br in this text, BR in the issuer's note below.
        d.compl_.xObs = "Primeira-Ação;Segunda-Ação x&lt;Br&gt;Terceira-Ação";
        TObsContCollectionItem& cont = d.compl_.ObsCont.New();
        cont.xCampo = "Pedido";
        cont.xTexto = "Contribuinte-Ação&lt;BR&gt;Linha-Ação";
        TObsContCollectionItem& fisco = d.compl_.ObsFisco.New();
        fisco.xCampo = "Regime";
        fisco.xTexto = "Fisco-Ação";
        d.imp.infAdFisco = "AdFisco-Ação";
        // A street number of 0 is left out of the address together with its comma, as the last
        // checks of this test confirm.
        d.emit.enderEmit.nro = "0";
    });
    // The print time comes from the clock, so the clock is fixed before printing for the footer to
    // match to the second.
    DefinirRelogio([] { return EncodeDateTime(2023, 3, 10, 8, 5, 9); });
    dacte.ImprimirHoraSaida = true;
    dacte.Usuario = "ana";
    dacte.Sistema = "Sistema-Ação";
    const std::string pdf = Pdf(c, "observacoes");
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);

    // Each pair: the second word starts the next line, at the same left edge.
    const std::pair<const char*, const char*> linhas[] = {{"Primeira-Ação", "Segunda-Ação"},
                                                          {"Segunda-Ação", "Terceira-Ação"},
                                                          {"Pedido:", "Linha-Ação"},
                                                          {"AdFisco-Ação", "Regime:"}};
    // The pair of Pedido and Linha-Ação shows that a break inside a note returns to the left edge
    // of its caption, not of its text; the last pair puts infAdFisco ahead of ObsFisco.
    for (const auto& [primeira, segunda] : linhas) {
        SCOPED_TRACE(primeira);
        const TPalavraPdf a = AcharPalavra(palavras, primeira), b = AcharPalavra(palavras, segunda);
        EXPECT_GT(b.yMin, a.yMax - 0.5);
        EXPECT_NEAR(a.xMin, b.xMin, 0.5);
    }
    const double meio = 297.6;  // points: half of the page
    // Positions on the page are compared here, not the order of the text: the notes band lies
    // under the observations, with the issuer's note on the left half and the tax authority's on
    // the right.
    EXPECT_GT(AcharPalavra(palavras, "EXCLUSIVO").yMin, AcharPalavra(palavras, "OBSERVAÇÕES").yMin);
    EXPECT_LT(AcharPalavra(palavras, "Pedido:").xMin, meio);
    EXPECT_GT(AcharPalavra(palavras, "AdFisco-Ação").xMin, meio);
    EXPECT_GT(AcharPalavra(palavras, "Pedido:").yMin, AcharPalavra(palavras, "EXCLUSIVO").yMax);
    EXPECT_GT(AcharPalavra(palavras, "AdFisco-Ação").yMin, AcharPalavra(palavras, "FISCO").yMax);

    const std::string texto = Compacto(TextoBruto(pdf, 1));
    for (const char* esperado :
         {"USO EXCLUSIVO DO EMISSOR DO CT-E", "RESERVADO AO FISCO", "Regime: Fisco-Ação",
          "DATA / HORA DA IMPRESSÃO: 10/03/2023 08:05:09 - ana", "Sistema-Ação", "RUA DAS CARGAS Vila Industrial"}) {
        SCOPED_TRACE(esperado);
        EXPECT_NE(texto.find(esperado), std::string::npos) << texto;
    }
    EXPECT_EQ(texto.find("RUA DAS CARGAS, 0"), std::string::npos);
}

TEST_F(DACTeRetrato, FirstPageBandsThatDoNotFitGoOnToTheNextPage) {
    TCTe c = DocumentoDACTe(57, [](TCTe& d) {
        // Each semicolon makes a line, and sixty of them are too many for the first page.
        // Two-digit numbers keep Observação-06 apart from Observação-60.
        for (int i = 1; i <= 60; ++i) d.compl_.xObs += "Observação-" + NumeroComZeros(i, 2) + ";";
        d.compl_.ObsCont.New().xCampo = "Nota-final";
    });
    dacte.Sistema = "Rodapé-Ação";
    const std::string pdf = Pdf(c, "continuacao");
    ASSERT_EQ(CampoInfoPdf(pdf, "Pages"), "2");
    const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
    for (int i = 1; i <= 60; ++i) {
        SCOPED_TRACE(i);
        // The result is dropped: finding each line somewhere in the document is the check, so that
        // none gets lost at the page break.
        AcharPalavra(palavras, "Observação-" + NumeroComZeros(i, 2));
    }
    EXPECT_EQ(AcharPalavra(palavras, "Observação-60").Pagina, 2);
    EXPECT_EQ(AcharPalavra(palavras, "Nota-final:").Pagina, 2);
    EXPECT_EQ(AcharPalavra(palavras, "Rodapé-Ação").Pagina, 2);
    // The header opens page 2 as well, above what moved there.
    EXPECT_LT(AcharPalavra(palavras, "02/02", 2).yMax, AcharPalavra(palavras, "Observação-60").yMin);
    // The total of two already has to be known when page 1 is drawn.
    EXPECT_EQ(AcharPalavra(palavras, "01/02", 1).Pagina, 1);
}

TEST_F(DACTeRetrato, ArtefactPagesOfTheMainKinds) {
    const struct {
        const char* Nome;
        int Modelo;
        std::function<void(TCTe&)> Ajuste;
    } casos[] = {
        {"dacte-a4-fsda", 57,
         [](TCTe& d) {
             d.ide.tpEmis = teFSDA;
             d.ide.dhCont = EncodeDateTime(2023, 3, 9, 9, 0, 0);
             d.ide.xJust = "Falha de comunicação com a Sefaz autorizadora";
             d.procCTe.cStat = 0;
             d.procCTe.nProt.clear();
         }},
        {"dacte-a4-homologacao", 57,
         [](TCTe& d) {
             d.ide.tpAmb = taHomologacao;
             d.compl_.xObs = "Entrega agendada;Conferir lacres na chegada";
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const std::string png =
            RenderizarPagina(Pdf(DocumentoDACTe(caso.Modelo, caso.Ajuste), caso.Nome), 1, 110, caso.Nome);
        // Reads the QR code from the picture just rendered rather than from the PDF, so a page
        // whose symbol cannot be read at this size fails.
        EXPECT_NE(LerCodigos(png).find(TextoQRCode), std::string::npos);
    }
}

}  // namespace rozu_cte_dacte_rlretrato_test
