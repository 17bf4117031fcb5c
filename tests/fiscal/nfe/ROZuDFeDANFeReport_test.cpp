#include "fiscal/nfe/ROZuDFeDANFeReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "TestMensagem.h"
#include "fiscal/nfe/ROZuNFe.h"

using namespace nfe;

namespace {

// A layout that prints only the DANFE: it records the cancelled mark it saw, and fails when asked to.
class DANFERegistrador : public TROZuDFeDANFeReport {
public:
    bool Falhar = false;
    std::vector<bool> CanceladaVista;
    void ImprimirDANFE(const TNFe*) override {
        CanceladaVista.push_back(Cancelada);
        if (Falhar) throw EROZuNFeException("impressora desligada");
    }
    std::string NomeClasse() const override { return "DANFERegistrador"; }
};

using Operacao = std::function<void(TROZuDFeDANFeReport&, const TNFe*)>;

// Every print operation of the base with the name it reports; a stream form reports its file form's name.
const struct {
    const char* Nome;
    Operacao Chamar;
} Operacoes[] = {
    {"ImprimirDANFE", [](auto& r, auto n) { r.ImprimirDANFE(n); }},
    {"ImprimirDANFEResumido", [](auto& r, auto n) { r.ImprimirDANFEResumido(n); }},
    {"ImprimirDANFEPDF", [](auto& r, auto n) { r.ImprimirDANFEPDF(n); }},
    {"ImprimirDANFEPDF",
     [](auto& r, auto n) {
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

TEST(ROZuDFeDANFeReport, EachPrintOperationRaisesItsNameAndTheClassName) {
    TROZuDFeDANFeReport impressao;
    TNFe nota;
    for (const auto& o : Operacoes) {
        SCOPED_TRACE(o.Nome);
        for (const TNFe* documento : {static_cast<const TNFe*>(nullptr), static_cast<const TNFe*>(&nota)}) {
            EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { o.Chamar(impressao, documento); }),
                      std::string(o.Nome) + " não implementado em: TROZuDFeDANFeReport");
        }
    }
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { impressao.ImprimirDANFECancelado(); }),
              "ImprimirDANFE não implementado em: TROZuDFeDANFeReport");
    EXPECT_FALSE(impressao.Cancelada);
}

TEST(ROZuDFeDANFeReport, ADerivedLayoutReportsItsOwnClassName) {
    DANFERegistrador impressao;
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { impressao.ImprimirEVENTOPDF(); }),
              "ImprimirEVENTOPDF não implementado em: DANFERegistrador");
}

TEST(ROZuDFeDANFeReport, ACancelledDANFEPrintsWithTheMarkClearedAfterwardsAlsoOnFailure) {
    DANFERegistrador impressao;
    impressao.ImprimirDANFECancelado();
    impressao.ImprimirDANFE(nullptr);
    EXPECT_EQ(impressao.CanceladaVista, (std::vector<bool>{true, false}));
    EXPECT_FALSE(impressao.Cancelada);

    impressao.Falhar = true;
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] { impressao.ImprimirDANFECancelado(); }), "impressora desligada");
    EXPECT_FALSE(impressao.Cancelada);
}

TEST(ROZuDFeDANFeReport, ANewReportPrintsPortraitUnlinked) {
    TROZuDFeDANFeReport impressao;
    EXPECT_EQ(impressao.TipoDANFE(), tiRetrato);
    EXPECT_EQ(impressao.ROZuNFe(), nullptr);
    EXPECT_FALSE(impressao.Cancelada);
}
