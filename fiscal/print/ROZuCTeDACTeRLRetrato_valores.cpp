/*
 * Lays out and fills the band with the charge components, the totals, the ICMS and the federal
 * taxes. MontarValorPrestacao places the controls without reading any document;
 * rlb_06_ValorPrestacaoBeforePrint later writes the values of fpCTe into them, finding each
 * control by name. A control renamed in one step must therefore be renamed in the other. The
 * federal taxes come from one table that both steps walk, so a tax is added by adding a row.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <iterator>
#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeValores.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Largura = 742;
constexpr double AlturaValores = 115;  // the frame of the components, totals and ICMS
constexpr double AlturaTributosFederais = 27;

// Components: three NOME / VALOR pairs at the left, the totals at the right.
constexpr double Totais = ColunasComponentes * LarguraParComponentes;
constexpr double FimComponentes = 72;
constexpr TGeometriaComponentes Componentes{13, 25, FimComponentes - 26, 11, FimComponentes - 11, Valor, 0};
// ICMS: a title row, then the situation and the values, each column from its separator.
constexpr double TopoImposto = 84;
// The ICMS part gets what the frame leaves under its title: 115 - 84 = 31 pixels.
constexpr TGeometriaICMS ICMS{TopoImposto, AlturaValores - TopoImposto, 2, 13, Valor, false};

// The federal taxes of a CT-e OS, in a row under the ICMS.
constexpr struct {
    // Must start with a three-letter prefix: the fill step cuts it off to name the frame and the
    // caption of the same field.
    const char* Nome;
    const char* Legenda;
    Currency TinfTribFed::*Valor;
} TributosFederais[] = {
    {"rllPIS", "VALOR DO PIS", &TinfTribFed::vPIS},
    {"rllCOFINS", "VALOR COFINS", &TinfTribFed::vCOFINS},
    {"rllIR", "VALOR DO IMPOSTO DE RENDA", &TinfTribFed::vIR},
    {"rllINSS", "VALOR DO INSS", &TinfTribFed::vINSS},
    {"rllCSLL", "VALOR DO CSLL", &TinfTribFed::vCSLL},
};

}  // namespace

namespace dacte {

void MontarValorPrestacao(TBanda& b) {
    b.Adicionar(Caixa("", 0, 0, Largura, AlturaValores));
    b.Adicionar(Texto(FonteBandas, "", "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO", 4, 1, Largura - 8, Legenda, true,
                      TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", 0, 11, Largura));
    MontarComponentes(b, Componentes);
    // Stops at Totais because the first totals field runs from 11 to 41.5 and a full-width rule
    // would cross it.
    b.Adicionar(LinhaHorizontal("", 0, 22, Totais));
    // (11 + 72) / 2 = 41.5, so both totals fields are 30.5 high and end on the rule at
    // FimComponentes.
    const double meioTotais = (11 + FimComponentes) / 2;
    Campo(FonteBandas, b, "rllVlrTotServico", "VALOR TOTAL DO SERVIÇO", Totais, 11, Largura - Totais, meioTotais - 11);
    Campo(FonteBandas, b, "rllVlrTotReceber", "VALOR A RECEBER", Totais, meioTotais, Largura - Totais,
          FimComponentes - meioTotais);

    b.Adicionar(LinhaHorizontal("", 0, FimComponentes, Largura));
    b.Adicionar(Texto(FonteBandas, "", "INFORMAÇÕES RELATIVAS AO IMPOSTO", 4, FimComponentes + 1, Largura - 8, Legenda,
                      true, TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", 0, TopoImposto, Largura));
    MontarICMS(b, ICMS);

    // Five equal columns of 742 / 5 = 148.4, starting at 0, 148.4, 296.8 and so on, two pixels
    // below the main frame.
    const double topo = AlturaValores + 2, largura = Largura / std::size(TributosFederais);
    for (size_t i = 0; i < std::size(TributosFederais); ++i)
        Campo(FonteBandas, b, TributosFederais[i].Nome, TributosFederais[i].Legenda, i * largura, topo, largura,
              AlturaTributosFederais - 2);
}

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_06_ValorPrestacaoBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    PreencherComponentes(b, c);
    b.Controle("rllVlrTotServico").Texto = TextoMoeda(c.vPrest.vTPrest);
    b.Controle("rllVlrTotReceber").Texto = TextoMoeda(c.vPrest.vRec);
    PreencherICMS(b, c);

    // Model 67 is the CT-e OS; for other models the whole tax row is hidden, frames and captions
    // included.
    const bool os = c.ide.modelo == 67;
    for (const auto& t : TributosFederais) {
        // Skips the prefix by pointer arithmetic: "rllPIS" gives "PIS", and from it "cxPIS" and
        // "rllTituloPIS".
        const std::string sufixo = t.Nome + 3;
        for (const std::string& nome : {"cx" + sufixo, "rllTitulo" + sufixo, std::string(t.Nome)})
            b.Controle(nome).Visivel = os;
        b.Controle(t.Nome).Texto = os ? TextoMoeda(c.imp.infTribFed.*t.Valor) : "";
    }
}

}  // namespace cte
