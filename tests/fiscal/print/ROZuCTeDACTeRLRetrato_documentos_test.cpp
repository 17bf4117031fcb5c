// The A4 DACTE's list of originating documents: the lines of the prepared page, and long lists read back from the
// written PDF over their continuation pages.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DACTeFixture.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_dacte_rlretrato_documentos_test {
using namespace cte;
using namespace dacte_teste;

namespace {

// Seven millimetres at 96 pixels to the inch, about 26.5 pixels. The prepared page measures in
// pixels, and this offset has to match the margin the form was prepared with, or texts near the
// middle are put in the wrong half.
constexpr double MargemPixels = 7 * 96 / 25.4;  // the layout's margins
// Half of a 742-pixel band. With the margin added, the border between the two halves lies near
// 397.5 pixels from the page's left edge.
constexpr double Metade = 742.0 / 2;

// Pads the expected lines. The kind takes 33 columns whatever its length: "NF" with 31 blanks,
// "CT-E" with 29, "Outros" with 27. A formatted CNPJ of 18 characters with 2 blanks makes the next
// column.
std::string Brancos(size_t n) { return std::string(n, ' '); }

// The line of an NF-e: its kind with the number from the key, then the key in groups.
std::string LinhaNFe(int Numero) {
    // "NF-E " and nine digits are 14 characters, so 19 blanks bring the key to column 33, the same
    // as for the other kinds.
    return "NF-E " + NumeroComZeros(Numero, 9) + Brancos(19) + ChaveEmGrupos(ChaveNFe(Numero));
}

// The documents lines of page 1 (the fixed-pitch texts of the documents band), by half.
struct Metades {
    // Texts in drawing order, one entry per filled half line. A half without text adds no entry,
    // so the two lists can differ in length and equal indexes need not be the same row.
    std::vector<std::string> Esquerda, Direita;
};
// Splits by the left edge of each text's box alone. That works because a line is one text that
// starts inside its own half.
Metades LinhasDocumentos(const TDocumentoPreparado& d, int Pagina = 1) {
    Metades m;
    for (const TItemPreparado& item : TextosPreparados(d, Pagina)) {
        // The font is what tells document lines from captions and other texts. A case that prints
        // other fixed-pitch texts on this page would find them in the result too.
        if (item.Fonte.Nome != "Courier New") continue;
        (item.Caixa.left() < MargemPixels + Metade ? m.Esquerda : m.Direita).push_back(item.Texto);
    }
    return m;
}

// The search goes on one character after each hit, so overlapping matches count as well. Trecho
// must not be empty: it would match at each position and give the length plus one.
int Contar(const std::string& Texto, const std::string& Trecho) {
    int n = 0;
    for (size_t p = Texto.find(Trecho); p != std::string::npos; p = Texto.find(Trecho, p + 1)) ++n;
    return n;
}

// Replaces the list instead of adding to it, so the keys carry the numbers 1 to Quantidade
// exactly. With 0 the list ends up empty, which is how cases without NF-e get rid of those the
// fixture brings.
void NFes(TCTe& d, int Quantidade) {
    d.infCTeNorm.infDoc.infNFe.Clear();
    for (int i = 1; i <= Quantidade; ++i) d.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFe(i);
}

// Each call opens a new issuer with one document group in it. A second group for the same issuer
// has to be added through emiDocAnt.Items(0), not by calling this again.
TIdDocAntCollectionItem& DocumentoAnterior(TCTe& d) {
    TEmiDocAntCollectionItem& emitente = d.infCTeNorm.docAnt.emiDocAnt.New();
    emitente.CNPJCPF = "11222333000181";
    emitente.xNome = "TRANSPORTADORA ANTERIOR";
    return emitente.idDocAnt.New();
}

// Adds one paper document to the group. Series and number come out joined by a hyphen, so "1" and
// "77" are expected as "1-77".
void Papel(TIdDocAntCollectionItem& d, TpcteTipoDocumentoAnterior Tipo, const char* Serie, const char* Numero) {
    TIdDocAntPapCollectionItem& p = d.idDocAntPap.New();
    p.tpDoc = Tipo;
    p.serie = Serie;
    p.nDoc = Numero;
}

// Descricao has two uses by kind: for tdNFCe it carries the access key, for tdOutros the free
// description that is printed. Numero is the document's own number and stays empty where the key
// gives it.
void OutroDocumento(TCTe& d, TpcteTipoDocumento Tipo, const std::string& Descricao, const std::string& Numero) {
    TInfOutrosCollectionItem& o = d.infCTeNorm.infDoc.infOutros.New();
    o.tpDoc = Tipo;
    o.descOutros = Descricao;
    o.nDoc = Numero;
}

}  // namespace

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class DACTeDocumentos : public DACTeTeste {};

// Works on the prepared form, not on a PDF, so exact strings with their padding can be compared.
// Documents fill the places left, right, left, right, and that order decides in which list of a
// case each line is expected.
TEST_F(DACTeDocumentos, LinesCaptionsAndHalvesOfThePreparedPage) {
    // The first is the CNPJ printed for documents that name no issuer of their own; the second is
    // the formatted CNPJ that DocumentoAnterior writes as 11222333000181.
    const std::string remetente = "11.444.777/0001-61", anterior = "11.222.333/0001-81";
    const std::string cteAnterior = ChaveNFe(501), cteAnterior200 = ChaveNFe(502);
    // LegendaEmitente and LegendaNumero are the captions over both halves. Where the key caption
    // is used, the number caption is expected empty.
    const struct {
        const char* Caso;
        std::function<void(TCTe&)> Ajuste;
        std::vector<std::string> Esquerda, Direita;
        const char* LegendaEmitente;
        const char* LegendaNumero;
    } casos[] = {
        {"three NF-e: the third alone in row 2, its right half empty",
         [](TCTe& d) { NFes(d, 3); },
         {LinhaNFe(1), LinhaNFe(3)},
         {LinhaNFe(2)},
         "CHAVE DO DF-e",
         ""},
        {"an NF and an NF-e: the NF-e captions win",
         [](TCTe& d) {
             // Without this the fixture's NF-e would take a place before the NF. Now the NF is
             // first, at the left, and the key second, at the right; the captions still follow the
             // NF-e although it comes later.
             NFes(d, 0);
             TInfNFCollectionItem& nf = d.infCTeNorm.infDoc.infNF.New();
             nf.serie = "1";
             nf.nDoc = "123";
             d.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFe(7);
         },
         {"NF" + Brancos(31) + remetente + Brancos(2) + "1-123"},
         {LinhaNFe(7)},
         "CHAVE DO DF-e",
         ""},
        {"only NF: issuer and number captions",
         [](TCTe& d) {
             NFes(d, 0);
             TInfNFCollectionItem& nf = d.infCTeNorm.infDoc.infNF.New();
             nf.serie = "2";
             nf.nDoc = "4567";
         },
         {"NF" + Brancos(31) + remetente + Brancos(2) + "2-4567"},
         {},
         "CNPJ/CPF EMITENTE",
         "SÉRIE/NRO. DOCUMENTO"},
        {"previous documents: paper first, a bill of lading listed as nothing, then the electronic one",
         [&](TCTe& d) {
             // The bill of lading takes place 1 but prints no text. CTRC follows in place 2 at the
             // right, Outros in place 3 at the left and the electronic CT-E in place 4 at the
             // right, hence one line at the left and two at the right.
             NFes(d, 0);
             TIdDocAntCollectionItem& primeiro = DocumentoAnterior(d);
             Papel(primeiro, daBL, "2", "55");
             // The reference primeiro is used again after this call, so the collection has to keep
             // existing items where they are when it grows.
             TIdDocAntCollectionItem& segundo = d.infCTeNorm.docAnt.emiDocAnt.Items(0).idDocAnt.New();
             TIdDocAntEleCollectionItem& ele = segundo.idDocAntEle.New();
             // Both key holders are filled with different keys, 501 and 502, so the printed line
             // shows which one was read. Here it must be chCTe.
             ele.chCTe = cteAnterior;
             ele.chave = cteAnterior200;
             Papel(primeiro, daCTRC, "1", "77");
             Papel(segundo, daOutros, "3", "99");
         },
         {"Outros" + Brancos(27) + anterior + Brancos(2) + "3-99"},
         {"CTRC" + Brancos(29) + anterior + Brancos(2) + "1-77", "CT-E" + Brancos(29) + ChaveEmGrupos(cteAnterior)},
         "CHAVE DO DF-e",
         ""},
        {"previous electronic document before layout 3.00: its other key holder",
         [&](TCTe& d) {
             // The layout version is what switches the holder: with the same two keys set, 2.0
             // must print 502 from chave.
             d.infCTe.versao = 2.0;
             NFes(d, 0);
             TIdDocAntEleCollectionItem& ele = DocumentoAnterior(d).idDocAntEle.New();
             ele.chCTe = cteAnterior;
             ele.chave = cteAnterior200;
         },
         {"CT-E" + Brancos(29) + ChaveEmGrupos(cteAnterior200)},
         {},
         "CHAVE DO DF-e",
         ""},
        {"NFC-e: the kind is spelt by its half; other documents by their kind",
         [](TCTe& d) {
             NFes(d, 0);
             // The blanks around the key must be gone before it is grouped and before the number
             // 000000011 is taken from it.
             OutroDocumento(d, tdNFCe, " " + ChaveNFe(11) + " ", "");
             OutroDocumento(d, tdNFCe, ChaveNFe(12), "");
             OutroDocumento(d, tdDeclaracao, "", "D-1");
             // Blanks are trimmed first and the cut comes after, otherwise the two leading blanks
             // would use up part of the 25. Accented letters count as one character each.
             OutroDocumento(d, tdOutros, "  Declaração de ação judicial número 1  ", "9");
             OutroDocumento(d, tdDutoviario, "", "T-5");
             OutroDocumento(d, tdCFeSAT, "", "S-7");
         },
         {"NFC-e 000000011" + Brancos(18) + ChaveEmGrupos(ChaveNFe(11)),
          "DECLAR" + Brancos(27) + remetente + Brancos(2) + "N. Doc.: D-1",
          "DUTO" + Brancos(29) + remetente + Brancos(2) + "Dutoviário Doc.: T-5"},
         {"NFC-E 000000012" + Brancos(18) + ChaveEmGrupos(ChaveNFe(12)),
          // The first 25 characters of the trimmed description.
          "Outros" + Brancos(27) + remetente + Brancos(2) + "Declaração de ação judici Doc.: 9",
          "CF-e SAT" + Brancos(25) + remetente + Brancos(2) + "CF-e SAT.: S-7"},
         "CNPJ/CPF EMITENTE",
         ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, caso.Ajuste);
        FormularioPreparado preparado(c, dacte);
        // LinhasDocumentos reads page 1 only, so a second page would hide lines from the
        // comparisons below.
        ASSERT_EQ(preparado.documento.Paginas.size(), 1u);
        const Metades linhas = LinhasDocumentos(preparado.documento);
        EXPECT_EQ(linhas.Esquerda, caso.Esquerda);
        EXPECT_EQ(linhas.Direita, caso.Direita);
        TBanda& banda = preparado.form.RLCTe.Banda("rlb_07_HeaderItens");
        // The captions belong to the band and not to a half: both sides must show the same pair
        // even if one half has no document.
        for (const char* lado : {"1", "2"}) {
            EXPECT_EQ(banda.Controle(std::string("rllTituloEmitente") + lado).Texto, caso.LegendaEmitente);
            EXPECT_EQ(banda.Controle(std::string("rllTituloNumero") + lado).Texto, caso.LegendaNumero);
        }
    }
    // The table keeps two documents a row: the third NF-e opens row 2 and leaves its second half empty.
    const TCTe tres = DocumentoDACTe(57, [](TCTe& d) { NFes(d, 3); });
    FormularioPreparado preparado(tres, dacte);
    TTabelaMemoria& tabela = preparado.form.cdsDocumentos;
    ASSERT_EQ(tabela.RecordCount(), 2);
    // Puts the cursor on row 1, wherever preparing the form has left it.
    tabela.First();
    EXPECT_EQ(tabela.FieldByName("TIPO_2"), "NF-E 000000002");
    tabela.Next();
    EXPECT_EQ(tabela.FieldByName("TIPO_1"), "NF-E 000000003");
    // For an NF-e this field holds the grouped key; an issuer's number stands in it only for
    // documents without a key.
    EXPECT_EQ(tabela.FieldByName("CNPJCPF_1"), ChaveEmGrupos(ChaveNFe(3)));
    EXPECT_EQ(tabela.FieldByName("TIPO_2"), "");
}

// Two things are checked together: that no document is lost, doubled or out of order when the list
// breaks, and that bands meant for one page, or for each page, keep to that.
TEST_F(DACTeDocumentos, EveryDocumentOnceOverContinuationPages) {
    // Rows hold two documents and page 1 has room for 10 of them. So 25 NF-e make 13 rows, 10 and
    // 3, with 5 keys on page 2; 200 make 100 rows, split 10, 71 and 19.
    const struct {
        const char* Caso;
        int Quantidade;
        std::function<void(TCTe&)> Ajuste;
        double Margem;      // millimetres on every side
        int Paginas;        // 0: as the room on the pages gives
        int ChavesPagina2;  // -1: fewer than a full page's 71 rows
        // The first list is counted on each page, the second over the sum of the pages, the third
        // on page 1. A filled NaPagina1 also moves the stub to the bottom.
        std::vector<std::string> UmaVezPorPagina, UmaVezNoDocumento, NaPagina1;
    } casos[] = {
        {"25 NF-e: rows 11 to 13 on page 2", 25, nullptr, 7, 2, 5, {"DOCUMENTOS ORIGINÁRIOS", "DACTE"}, {}, {}},
        {"200 NF-e: 10, 71 and 19 rows", 200, nullptr, 7, 3, 2 * 71, {"DOCUMENTOS ORIGINÁRIOS"}, {}, {}},
        {"200 NF-e with wider margins: the page scaled down to fit them, none lost",
         200,
         nullptr,
         15,
         0,
         2 * 71,
         {"DOCUMENTOS ORIGINÁRIOS"},
         {},
         {}},
        {"a substitute with 200 NF-e: its band on every page",
         200,
         [](TCTe& d) {
             // The substitute's band is repeated on continuation pages and takes room from the
             // rows there, so page 2 cannot reach 71 rows and the case gives -1 instead of a
             // count.
             d.ide.tpCTe = tcSubstituto;
             d.infCTeNorm.infCteSub.chCte = ChaveNFe(900);
         },
         7,
         0,
         -1,
         {"DOCUMENTOS ORIGINÁRIOS", "CT-e ANULADO / SUBSTITUÍDO"},
         {},
         {}},
        {"layout 2.00 by full load with the bottom stub and 25 NF-e: page 1 whole, then the rest",
         25,
         [](TCTe& d) {
             d.infCTe.versao = 2.0;
             d.infCTeNorm.rodo.lota = ltSim;
             d.compl_.ObsCont.New() = {"Pedido", "Nota-do-emitente-Ação"};
         },
         7,
         2,
         5,
         {"DOCUMENTOS ORIGINÁRIOS"},
         {"Nota-do-emitente-Ação", "Rodapé-Ação", "CHEGADA DATA/HORA",
          "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO", "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR"},
         {"Nota-do-emitente-Ação", "Rodapé-Ação", "CHEGADA DATA/HORA"}},
        {"page-1 bands that do not fit follow the rows of page 2",
         25,
         [](TCTe& d) {
             // Sixty marked entries make the observations too tall for what is left of page 1.
             // Looking for entries 01 and 60 shows that neither the beginning nor the end is cut
             // off when the band moves.
             for (int i = 1; i <= 60; ++i) d.compl_.xObs += "Observação-" + NumeroComZeros(i, 2) + ";";
         },
         7,
         2,
         5,
         {"DOCUMENTOS ORIGINÁRIOS"},
         {"Observação-01", "Observação-60", "Rodapé-Ação", "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO"},
         {}},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        const TCTe c = DocumentoDACTe(57, [&](TCTe& d) {
            // The plain cases pass nullptr, and calling an empty std::function throws.
            if (caso.Ajuste) caso.Ajuste(d);
            NFes(d, caso.Quantidade);
        });
        // The same dacte serves the whole loop, so margins and stub position are set again for
        // each case; otherwise the 15 mm of one case would remain for the next.
        dacte.MargemSuperior = dacte.MargemInferior = dacte.MargemEsquerda = dacte.MargemDireita = caso.Margem;
        dacte.PosCanhoto = caso.NaPagina1.empty() ? prCabecalho : prRodape;
        dacte.Sistema = "Rodapé-Ação";
        const std::string pdf = Pdf(c, "documentos-" + std::to_string(n++));
        const int paginas = std::stoi(CampoInfoPdf(pdf, "Pages"));
        if (caso.Paginas) {
            EXPECT_EQ(paginas, caso.Paginas);
        }
        // Page 2 is indexed and rendered further down, so the case has to stop here if it does not
        // exist.
        ASSERT_GE(paginas, 2);

        // One slot more than there are pages, so that page numbers index directly; slot 0 is
        // unused for texts.
        std::vector<std::string> textos(paginas + 1);
        for (int p = 1; p <= paginas; ++p) textos[p] = Compacto(TextoBruto(pdf, p));
        int paginaAnterior = 1;
        std::vector<int> chavesPorPagina(paginas + 1);
        for (int i = 1; i <= caso.Quantidade; ++i) {
            SCOPED_TRACE(i);
            const std::string chave = ChaveEmGrupos(ChaveNFe(i));
            // A key found nowhere leaves pagina at 0. Then the order check fails along with the
            // count, and the document is booked in slot 0 and not on a real page.
            int vezes = 0, pagina = 0;
            for (int p = 1; p <= paginas; ++p)
                if (const int k = Contar(textos[p], chave)) vezes += k, pagina = p;
            EXPECT_EQ(vezes, 1);
            // In list order: never on a page before the previous document's.
            EXPECT_GE(pagina, paginaAnterior);
            paginaAnterior = pagina;
            ++chavesPorPagina[pagina];
        }
        EXPECT_EQ(chavesPorPagina[1], 20);
        for (int p = 1; p <= paginas; ++p) {
            SCOPED_TRACE("page " + std::to_string(p));
            // Page of pages in two digits each, such as "02/03". It can only be built after the
            // total has been read from the PDF.
            const std::string folha = NumeroComZeros(p, 2) + "/" + NumeroComZeros(paginas, 2);
            EXPECT_NE(textos[p].find("FOLHA"), std::string::npos);
            EXPECT_EQ(Contar(textos[p], folha), 1) << textos[p];
            for (const std::string& t : caso.UmaVezPorPagina) EXPECT_EQ(Contar(textos[p], t), 1) << t;
            // No empty page: every page carries documents; the page-1 bands stay on page 1.
            EXPECT_GT(chavesPorPagina[p], 0);
            // Two keys a row on at most 71 rows gives 142. More would mean rows drawn over the end
            // of the page.
            EXPECT_LE(chavesPorPagina[p], 2 * 71);
            EXPECT_EQ(Contar(textos[p], "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO"), p == 1 ? 1 : 0);
            // The sender's name is expected twice on page 1 and must not return on a continuation
            // page.
            EXPECT_EQ(Contar(textos[p], "REMETENTE DE CARGAS SA"), p == 1 ? 2 : 0);
        }
        if (caso.ChavesPagina2 < 0) {
            EXPECT_LT(chavesPorPagina[2], 2 * 71);
        } else {
            EXPECT_EQ(chavesPorPagina[2], caso.ChavesPagina2);
        }
        // The page is left open here: a band may move to a later page, but it must not be dropped
        // or repeated.
        for (const std::string& t : caso.UmaVezNoDocumento) {
            SCOPED_TRACE(t);
            int vezes = 0;
            for (int p = 1; p <= paginas; ++p) vezes += Contar(textos[p], t);
            EXPECT_EQ(vezes, 1);
        }
        for (const std::string& t : caso.NaPagina1) EXPECT_EQ(Contar(textos[1], t), 1) << t;
        // n was already raised when the PDF was named, so 1 is the first case, the one with 25
        // NF-e.
        if (n == 1) {
            RenderizarPagina(pdf, 1, 100, "dacte-a4-documentos-p1");
            RenderizarPagina(pdf, 2, 100, "dacte-a4-documentos-continuacao");
        }
    }
}

}  // namespace rozu_cte_dacte_rlretrato_documentos_test
