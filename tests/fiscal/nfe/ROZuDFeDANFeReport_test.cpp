/*
 * Exercises the report base class directly: tests call its operations and compare the returned
 * text, a public flag, or the message of a raised EROZuNFeException. The base's own print
 * operations end in such an exception, so a small derived recorder takes over where a DANFE print
 * must succeed or fail on demand. Reports are plain local objects configured through public fields
 * and used at once. The folder test alone connects a report to a component, and it fixes the clock
 * first because the expected folder can depend on today's date.
 */
#include "fiscal/nfe/ROZuDFeDANFeReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "RelogioFixo.h"
#include "TestMensagem.h"
#include "TestPaths.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"

namespace rozu_dfe_danfe_report_test {
using namespace nfe;

namespace {

// A layout that prints only the DANFE: it records the cancelled mark it saw, and fails when asked to.
class DANFERegistrador : public TROZuDFeDANFeReport {
public:
    // Switched on between two prints of the same object, so one test can show a success first and
    // a failure after it.
    bool Falhar = false;
    // One entry per ImprimirDANFE call, in call order, including a call that goes on to throw.
    std::vector<bool> CanceladaVista;
    // The mark is stored before the throw, so a failing print leaves its entry as well. The
    // document pointer is not touched, which is why a test may pass nullptr.
    void ImprimirDANFE(const TNFe*) override {
        CanceladaVista.push_back(Cancelada);
        if (Falhar) throw EROZuNFeException("impressora desligada");
    }
    // Virtual, so the base's messages name the derived layout even when the base's own code raises
    // them.
    std::string NomeClasse() const override { return "DANFERegistrador"; }
};

using Operacao = std::function<void(TROZuDFeDANFeReport&, const TNFe*)>;

// Every print operation of the base with the name it reports; a stream form reports its file form's name.
const struct {
    // Start of the expected message. Two rows may share it, as a file form and its stream form do.
    const char* Nome;
    // The fixed signature makes the generic lambdas below see a TROZuDFeDANFeReport& and a const
    // TNFe*. Which overload runs then depends on the arguments a lambda passes: a stream first, or
    // the document alone.
    Operacao Chamar;
} Operacoes[] = {
    {"ImprimirDANFE", [](auto& r, auto n) { r.ImprimirDANFE(n); }},
    {"ImprimirDANFEResumido", [](auto& r, auto n) { r.ImprimirDANFEResumido(n); }},
    {"ImprimirDANFEPDF", [](auto& r, auto n) { r.ImprimirDANFEPDF(n); }},
    {"ImprimirDANFEPDF",
     [](auto& r, auto n) {
         // The stream is there to select the overload; its content is not looked at, since the
         // call is expected to raise.
         std::ostringstream s;
         r.ImprimirDANFEPDF(s, n);
     }},
    {"ImprimirDANFEResumidoPDF", [](auto& r, auto n) { r.ImprimirDANFEResumidoPDF(n); }},
    {"ImprimirDANFEResumidoPDF",
     [](auto& r, auto n) {
         std::ostringstream s;
         r.ImprimirDANFEResumidoPDF(s, n);
     }},
    {"ImprimirEVENTO", [](auto& r, auto n) { r.ImprimirEVENTO(n); }},
    {"ImprimirEVENTOPDF", [](auto& r, auto n) { r.ImprimirEVENTOPDF(n); }},
    {"ImprimirEVENTOPDF",
     [](auto& r, auto n) {
         std::ostringstream s;
         r.ImprimirEVENTOPDF(s, n);
     }},
    {"ImprimirINUTILIZACAO", [](auto& r, auto n) { r.ImprimirINUTILIZACAO(n); }},
    {"ImprimirINUTILIZACAOPDF", [](auto& r, auto n) { r.ImprimirINUTILIZACAOPDF(n); }},
    {"ImprimirINUTILIZACAOPDF",
     [](auto& r, auto n) {
         std::ostringstream s;
         r.ImprimirINUTILIZACAOPDF(s, n);
     }},
};

}  // namespace

// Runs the table against the plain base, with no document and with an empty one, so the message
// may not depend on the document. ImprimirEVENTO, for instance, must give "ImprimirEVENTO não
// implementado em: TROZuDFeDANFeReport" both times.
TEST(ROZuDFeDANFeReport, EachPrintOperationRaisesItsNameAndTheClassName) {
    TROZuDFeDANFeReport impressao;
    TNFe nota;
    for (const auto& o : Operacoes) {
        SCOPED_TRACE(o.Nome);
        // Both casts give the braced list a single element type; a bare nullptr beside &nota would
        // not compile here.
        for (const TNFe* documento : {static_cast<const TNFe*>(nullptr), static_cast<const TNFe*>(&nota)}) {
            EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { o.Chamar(impressao, documento); }),
                      std::string(o.Nome) + " não implementado em: TROZuDFeDANFeReport");
        }
    }
    // The cancelled print has no message of its own: it goes through ImprimirDANFE, so that name
    // is the one reported.
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { impressao.ImprimirDANFECancelado(); }),
              "ImprimirDANFE não implementado em: TROZuDFeDANFeReport");
    // The print raised, yet the mark must be off again.
    EXPECT_FALSE(impressao.Cancelada);
}

// DANFERegistrador leaves the event operations to the base, so this call runs base code and gets
// the class name through NomeClasse.
TEST(ROZuDFeDANFeReport, ADerivedLayoutReportsItsOwnClassName) {
    DANFERegistrador impressao;
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { impressao.ImprimirEVENTOPDF(); }),
              "ImprimirEVENTOPDF não implementado em: DANFERegistrador");
}

// ImprimirDANFECancelado sets Cancelada just for the duration of one print. A mark left on would
// make the next ordinary DANFE print as cancelled.
TEST(ROZuDFeDANFeReport, ACancelledDANFEPrintsWithTheMarkClearedAfterwardsAlsoOnFailure) {
    DANFERegistrador impressao;
    impressao.ImprimirDANFECancelado();
    // A plain print on the same object; it records false because the cancelled print before it has
    // reset the mark. The recorder therefore holds true, then false.
    impressao.ImprimirDANFE(nullptr);
    EXPECT_EQ(impressao.CanceladaVista, (std::vector<bool>{true, false}));
    EXPECT_FALSE(impressao.Cancelada);

    impressao.Falhar = true;
    // The layout's own message must reach the caller unchanged, although the mark is reset on the
    // way out.
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { impressao.ImprimirDANFECancelado(); }), "impressora desligada");
    EXPECT_FALSE(impressao.Cancelada);
}

TEST(ROZuDFeDANFeReport, ANewReportHasTheNFePrintDefaults) {
    TROZuDFeDANFeReport r;
    EXPECT_EQ(r.TipoDANFE(), tiRetrato);
    EXPECT_EQ(r.ROZuNFe(), nullptr);
    EXPECT_TRUE(r.QuebraLinhaEmDetalhamentos);
    EXPECT_TRUE(r.ImprimeInfContr);
    EXPECT_EQ(r.ImprimeTributos, trbNormal);
    EXPECT_EQ(r.ExibeInforAdicProduto, infDescricao);
    // Joined with ||, so a single switch that is on makes the check fail.
    EXPECT_FALSE(r.ImprimeTotalLiquido || r.ExibeICMSDesoneradoComoDesconto || r.ExibeTotalTributosItem ||
                 r.ImprimeCodigoEan || r.ImprimeNomeFantasia || r.Cancelada);
    // The joined text is empty only when all three parts are.
    EXPECT_EQ(r.Protocolo + r.FonteTributos + r.ChaveTributos, "");
    EXPECT_EQ(r.vTribFed + r.vTribEst + r.vTribMun, 0);
}

// Each named report differs from the default r in one switch, so a row shows the effect of that
// switch against the same call on r.
TEST(ROZuDFeDANFeReport, ItemColumnsAreFormattedForTheLayout) {
    TROZuDFeDANFeReport r;
    TROZuDFeDANFeReport ean;
    ean.ImprimeCodigoEan = true;
    TROZuDFeDANFeReport liquido;
    liquido.ImprimeTotalLiquido = true;
    TROZuDFeDANFeReport tributos;
    tributos.ExibeTotalTributosItem = true;
    TROZuDFeDANFeReport fantasia;
    fantasia.ImprimeNomeFantasia = true;
    TROZuDFeDANFeReport hifen;
    hifen.QuebraLinhaEmDetalhamentos = false;

    // The results are computed while this table is built; the loop afterwards just compares.
    // Examples: 1.5 with a second quantity of 0 gives one line, "1,50", and with 3 a second line,
    // "3,00". A product value of 100 with discount 10 prints as "90,00" when the net total is on,
    // while the default ignores the discount. Fourteen digits get the CNPJ mask, eleven the CPF
    // mask, and an empty document gives no label at all.
    const struct {
        const char* Caso;
        std::string Resultado, Esperado;
    } casos[] = {
        {"EAN on, no GTIN", ean.ManterCodigo("SEM GTIN", " P-01 "), "P-01"},
        {"EAN on, a GTIN", ean.ManterCodigo(" 789 ", "P-01"), "789"},
        {"EAN on, empty", ean.ManterCodigo("", "P-01"), "P-01"},
        {"EAN off", r.ManterCodigo("789", "P-01"), "P-01"},
        {"trade name on", fantasia.ManterNomeImpresso("Razão Ação", "Fantasia"), "Fantasia"},
        {"trade name on, none", fantasia.ManterNomeImpresso("Razão Ação", ""), "Razão Ação"},
        {"trade name off", r.ManterNomeImpresso("Razão Ação", "Fantasia"), "Razão Ação"},
        {"units", r.ManterUnidades(" UN ", "CX"), "UN\r\nCX"},
        {"one unit", r.ManterUnidades("UN", " "), "UN"},
        {"one quantity", r.ManterQuantidades(1.5, 0), "1,50"},
        {"two quantities", r.ManterQuantidades(1.5, 3), "1,50\r\n3,00"},
        {"unit values", r.ManterValoresUnitarios(1234.5, 2), "1.234,50\r\n2,00"},
        {"net value", liquido.ManterVprod(100, 10), "90,00"},
        {"gross value", r.ManterVprod(1234.5, 10), "1.234,50"},
        {"item taxes off", r.ManterdvTotTrib(12.34), "0,00"},
        {"item taxes on", tributos.ManterdvTotTrib(12.34), "12,34"},
        {"simple regime", r.ManterCst(crtSimplesNacional, csosn102, cst00), "102"},
        {"normal regime", r.ManterCst(crtRegimeNormal, csosn102, cst60), "60"},
        {"no document", r.TrataDocumento(""), ""},
        {"CNPJ", r.TrataDocumento("11222333000181"), " CNPJ: 11.222.333/0001-81"},
        {"CPF", r.TrataDocumento("11144477735"), " CPF: 111.444.777-35"},
        {"line separator", r.SeparadorDetalhamentos(), "\r\n"},
        {"dash separator", hifen.SeparadorDetalhamentos(), " - "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        EXPECT_EQ(c.Resultado, c.Esperado);
    }
}

TEST(ROZuDFeDANFeReport, NotesAreJoinedForTheLayout) {
    TNFe nota;
    // New() hands back a reference to the added item, so the fields are filled in place.
    auto& item = nota.Det.New();
    item.Prod.xProd = "Cimento";
    // The outer blanks are dropped, the semicolon becomes a line break and a break goes in front:
    // "\r\na\r\nb". Appended to the product name this puts the notes on their own lines.
    item.infAdProd = " a;b ";
    nota.InfAdic.infCpl = "Complemento";
    auto& contribuinte = nota.InfAdic.obsCont;
    // Two entries show both separators: ";" between entries and "; " after the last, giving "A:
    // x;B: y; ".
    contribuinte.New() = {"A", "x"};
    contribuinte.New() = {"B", "y"};
    nota.InfAdic.obsFisco.New() = {"Fisco", "Ação"};
    nota.InfAdic.obsFisco.New() = {"C", "z"};
    nota.InfAdic.procRef.New() = {"1", ipSEFAZ};
    nota.InfAdic.procRef.New() = {"2", ipOutros};

    TROZuDFeDANFeReport r;
    TROZuDFeDANFeReport separadamente;
    separadamente.ExibeInforAdicProduto = infSeparadamente;
    TROZuDFeDANFeReport semContribuinte;
    semContribuinte.ImprimeInfContr = false;
    // Uses a new invoice and a default report per call. The complementary text never shows in the
    // result; it decides whether a separator follows: "X" with "Y" gives "X; ", "X;" stays as it
    // is, and "X" alone gets nothing.
    const auto fisco = [](const std::string& Fisco, const std::string& Compl) {
        TNFe n;
        n.InfAdic.infAdFisco = Fisco;
        n.InfAdic.infCpl = Compl;
        return TROZuDFeDANFeReport().ManterInfAdFisco(n);
    };

    // The invoice has one item, so index 0 is valid, while 1, 3 and -1 must give an empty text
    // instead of failing.
    const struct {
        const char* Caso;
        std::string Resultado, Esperado;
    } casos[] = {
        {"item notes", r.ManterinfAdProd(nota, 0), "\r\na\r\nb"},
        {"item notes apart", separadamente.ManterinfAdProd(nota, 0), ""},
        {"item out of range", r.ManterinfAdProd(nota, 1), ""},
        {"negative item", r.ManterinfAdProd(nota, -1), ""},
        {"description", r.ManterXProd(nota, 0), "Cimento\r\na\r\nb"},
        {"description out of range", r.ManterXProd(nota, 3), ""},
        {"authority notes before complementary ones", fisco("X", "Y"), "X; "},
        {"authority notes ending in ;", fisco("X;", "Y"), "X;"},
        {"authority notes alone", fisco("X", ""), "X"},
        {"no authority notes", fisco("", "Y"), ""},
        {"complementary notes", r.ManterInfCompl(nota), "Complemento"},
        {"taxpayer's fields", r.ManterInfContr(nota), "A: x;B: y; "},
        {"taxpayer's fields off", semContribuinte.ManterInfContr(nota), ""},
        {"authority's fields", r.ManterObsFisco(nota), "Fisco: Ação;C: z; "},
        {"processes", r.ManterProcreferenciado(nota),
         "PROCESSO OU ATO CONCESSÓRIO Nº: 1 - ORIGEM: SEFAZ;PROCESSO OU ATO CONCESSÓRIO Nº: 2 - ORIGEM: OUTROS; "},
        {"no processes", r.ManterProcreferenciado(TNFe()), ""},
        {"no fields", r.ManterObsFisco(TNFe()), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        EXPECT_EQ(c.Resultado, c.Esperado);
    }
}

TEST(ROZuDFeDANFeReport, ThePdfFolderFollowsTheFirstInvoice) {
    // Stands in for today: the row that does not follow the emission date expects 202405 from it,
    // whereas the invoice's own date gives 202303.
    RelogioFixo relogio(EncodeDateTime(2024, 5, 20, 9, 0, 0));
    const struct {
        const char* Caso;
        bool Carregada, EmissaoPathNFe;
        int Modelo;
        const char* Final;
    } casos[] = {
        {"model 55 by its emission", true, true, 55, "/pdf/202303/NFe/"},
        {"model 65 by today", true, false, 65, "/pdf/202405/NFCe/"},
        {"model 0 is the component's", true, true, 0, "/pdf/202303/NFe/"},
        {"no invoice: unchanged", false, true, 55, "/pdf/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string pasta = PastaTemporariaTeste();
        // Made anew for each row, so the "no invoice" row really starts with an empty list.
        TROZuNFe componente;
        TArquivosConfNFe& arquivos = componente.Configuracoes().Arquivos();
        // This literal and the month separation below produce the two levels of the result, such
        // as "202303/NFe".
        arquivos.AdicionarLiteral = true;
        arquivos.SetSepararPorMes(true);
        arquivos.EmissaoPathNFe = c.EmissaoPathNFe;
        if (c.Carregada) {
            TNFe& nota = componente.NotasFiscais().Add().NFe;
            nota.Ide.modelo = c.Modelo;
            nota.Ide.dEmi = EncodeDateTime(2023, 3, 9, 10, 15, 0);
        }
        TROZuDFeDANFeReport impressao;
        // Given without a closing slash; the result carries one even when no folder is added.
        impressao.SetPathPDF(pasta + "/pdf");
        impressao.UsaSeparadorPathPDF = true;
        // The report is given the address of the component. Being declared later, it is also
        // destroyed first.
        impressao.SetROZuNFe(&componente);
        EXPECT_EQ(impressao.GetPathPDF(), pasta + c.Final);
        if (c.Carregada && c.EmissaoPathNFe) {
            const std::string literal = c.Modelo == 65 ? "NFCe" : "NFe";
            // Ties the report to the configuration: for the same date and literal both must arrive
            // at the same folder, apart from the closing slash.
            EXPECT_EQ(impressao.GetPathPDF(),
                      CaminhoComBarra(arquivos.GetPath(pasta + "/pdf", literal, "", "",
                                                       componente.NotasFiscais().Items(0).NFe.Ide.dEmi, literal)));
        }
    }
}

}  // namespace rozu_dfe_danfe_report_test
