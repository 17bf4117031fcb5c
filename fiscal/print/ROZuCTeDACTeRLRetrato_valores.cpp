#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "fiscal/xml/pcnConversao.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Largura = 742;
constexpr double AlturaValores = 115;  // the frame of the components, totals and ICMS
constexpr double AlturaTributosFederais = 27;

// Components: three NOME / VALOR pairs at the left, the totals at the right.
constexpr double LarguraPar = 185;
constexpr double LarguraNome = 112;
constexpr double Totais = 3 * LarguraPar;
constexpr int ComponentesPorColuna = 4;
constexpr int ColunasComponentes = 3;
constexpr double TopoComponentes = 25;
constexpr double FimComponentes = 72;
// ICMS: a title row, then the situation and the values, each column from its separator.
constexpr double TopoImposto = 84;
constexpr double SeparadorReducao20 = 586, SeparadorReducao30 = 650;
constexpr double SeparadorST = 650;
constexpr int MenorFonteSituacao = 5;  // points: a long situation shrinks to its box

struct TColunaICMS {
    const char* Nome;
    const char* Legenda;
    double Separador;  // 0: the first column
    double Largura;
};
constexpr TColunaICMS ColunasICMS[] = {
    {"rllSitTrib", "SITUAÇÃO TRIBUTÁRIA", 0, 290},
    {"rllBaseCalc", "BASE DE CÁLCULO", 290, 102},
    {"rllAliqICMS", "ALÍQ. ICMS", 392, 78},
    {"rllVlrICMS", "VALOR ICMS", 470, 116},
    {"rllRedBaseCalc", "% RED.BC.CALC.", SeparadorReducao20, 64},
    {"rllICMS_ST", "ICMS ST", SeparadorST, Largura - SeparadorST},
};

// The ICMS values of one situation; nothing prints an empty box.
struct TValoresICMS {
    std::optional<double> Base, Aliquota, Valor, Reducao, ST;
};

TValoresICMS ValoresICMS(const TICMS& i, bool Versao30) {
    switch (i.SituTrib) {
        case cst00:
            return {i.ICMS00.vBC, i.ICMS00.pICMS, i.ICMS00.vICMS, {}, {}};
        case cst20:
            return {i.ICMS20.vBC, i.ICMS20.pICMS, i.ICMS20.vICMS, i.ICMS20.pRedBC, {}};
        case cst60:
            // From 3.00 the retained tax is the document's ICMS value; before, it had a column of its own.
            if (Versao30) return {i.ICMS60.vBCSTRet, i.ICMS60.pICMSSTRet, i.ICMS60.vICMSSTRet, {}, {}};
            return {i.ICMS60.vBCSTRet, i.ICMS60.pICMSSTRet, {}, {}, i.ICMS60.vICMSSTRet};
        case cst90:
            return {i.ICMS90.vBC, i.ICMS90.pICMS, i.ICMS90.vICMS, i.ICMS90.pRedBC, {}};
        case cstICMSOutraUF:
            return {i.ICMSOutraUF.vBCOutraUF,
                    i.ICMSOutraUF.pICMSOutraUF,
                    i.ICMSOutraUF.vICMSOutraUF,
                    i.ICMSOutraUF.pRedBCOutraUF,
                    {}};
        default:
            return {};
    }
}

std::string MoedaOuVazio(const std::optional<double>& Valor) { return Valor ? TextoMoeda(*Valor) : ""; }

// The federal taxes of a CT-e OS, in a row under the ICMS.
constexpr struct {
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
    b.Adicionar(Texto("", "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO", 4, 1, Largura - 8, Legenda, true,
                      TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", 0, 11, Largura));
    for (int coluna = 1; coluna <= ColunasComponentes; ++coluna) {
        const double x = (coluna - 1) * LarguraPar;
        const std::string n = std::to_string(coluna);
        b.Adicionar(Texto("", "NOME", x + 4, 13, LarguraNome - 8));
        b.Adicionar(Texto("", "VALOR", x + LarguraNome + 4, 13, LarguraPar - LarguraNome - 8, Legenda, false,
                          TAlinhamento::Direita));
        b.Adicionar(Memo("rlmCompNome" + n, "", x + 4, TopoComponentes, LarguraNome - 8, FimComponentes - 26));
        b.Adicionar(Memo("rlmCompValor" + n, "", x + LarguraNome + 4, TopoComponentes, LarguraPar - LarguraNome - 8,
                         FimComponentes - 26, Valor, TAlinhamento::Direita));
        b.Adicionar(LinhaVertical("", x + LarguraPar, 11, FimComponentes - 11));
    }
    b.Adicionar(LinhaHorizontal("", 0, 22, Totais));
    const double meioTotais = (11 + FimComponentes) / 2;
    Campo(b, "rllVlrTotServico", "VALOR TOTAL DO SERVIÇO", Totais, 11, Largura - Totais, meioTotais - 11);
    Campo(b, "rllVlrTotReceber", "VALOR A RECEBER", Totais, meioTotais, Largura - Totais, FimComponentes - meioTotais);

    b.Adicionar(LinhaHorizontal("", 0, FimComponentes, Largura));
    b.Adicionar(Texto("", "INFORMAÇÕES RELATIVAS AO IMPOSTO", 4, FimComponentes + 1, Largura - 8, Legenda, true,
                      TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", 0, TopoImposto, Largura));
    for (const TColunaICMS& c : ColunasICMS) {
        const std::string sufixo = c.Nome + 3;
        if (c.Separador > 0)
            b.Adicionar(LinhaVertical("lin" + sufixo, c.Separador, TopoImposto, AlturaValores - TopoImposto));
        b.Adicionar(Texto("rllTitulo" + sufixo, c.Legenda, c.Separador + 4, TopoImposto + 2, c.Largura - 8));
        b.Adicionar(Texto(c.Nome, "", c.Separador + 4, TopoImposto + 13, c.Largura - 8, Valor));
    }
    b.Controle("rllSitTrib").Tipo = TTipoControle::Memo;

    const double topo = AlturaValores + 2, largura = Largura / std::size(TributosFederais);
    for (size_t i = 0; i < std::size(TributosFederais); ++i)
        Campo(b, TributosFederais[i].Nome, TributosFederais[i].Legenda, i * largura, topo, largura,
              AlturaTributosFederais - 2);
}

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_06_ValorPrestacaoBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    for (int coluna = 1; coluna <= ColunasComponentes; ++coluna)
        for (const char* memo : {"rlmCompNome", "rlmCompValor"}) b.Controle(memo + std::to_string(coluna)).Texto = "";
    // Component i goes to column i mod 3; only the first twelve fit.
    const int componentes = std::min(c.vPrest.Comp.Count(), ComponentesPorColuna * ColunasComponentes);
    for (int i = 0; i < componentes; ++i) {
        const std::string coluna = std::to_string(i % ColunasComponentes + 1);
        const TCompCollectionItem& comp = c.vPrest.Comp.Items(i);
        const std::pair<const char*, std::string> linhas[] = {{"rlmCompNome", comp.xNome},
                                                              {"rlmCompValor", TextoMoeda(comp.vComp)}};
        for (const auto& [nome, texto] : linhas) {
            std::string& memo = b.Controle(nome + coluna).Texto;
            memo += (memo.empty() ? "" : "\n") + texto;
        }
    }
    b.Controle("rllVlrTotServico").Texto = TextoMoeda(c.vPrest.vTPrest);
    b.Controle("rllVlrTotReceber").Texto = TextoMoeda(c.vPrest.vRec);

    const bool versao30 = c.infCTe.versao >= 3;
    TControle& situacao = b.Controle("rllSitTrib");
    situacao.Texto = CSTIcmsToDescricao(c.imp.ICMS.SituTrib);
    situacao.Fonte.Altura = Valor;
    TDFeReportFortes::DiminuirFonteSeNecessario(situacao, MenorFonteSituacao);
    const TValoresICMS v = ValoresICMS(c.imp.ICMS, versao30);
    b.Controle("rllBaseCalc").Texto = MoedaOuVazio(v.Base);
    b.Controle("rllAliqICMS").Texto = MoedaOuVazio(v.Aliquota);
    b.Controle("rllVlrICMS").Texto = MoedaOuVazio(v.Valor);
    b.Controle("rllRedBaseCalc").Texto = MoedaOuVazio(v.Reducao);
    b.Controle("rllICMS_ST").Texto = MoedaOuVazio(v.ST);

    // From 3.00 there is no ICMS ST column: the reduction takes the right edge.
    for (const char* nome : {"rllICMS_ST", "rllTituloICMS_ST", "linICMS_ST"}) b.Controle(nome).Visivel = !versao30;
    const double reducao = versao30 ? SeparadorReducao30 : SeparadorReducao20;
    b.Controle("linRedBaseCalc").Esquerda = reducao;
    b.Controle("rllTituloRedBaseCalc").Esquerda = b.Controle("rllRedBaseCalc").Esquerda = reducao + 4;

    const bool os = c.ide.modelo == 67;
    for (const auto& t : TributosFederais) {
        const std::string sufixo = t.Nome + 3;
        for (const std::string& nome : {"cx" + sufixo, "rllTitulo" + sufixo, std::string(t.Nome)})
            b.Controle(nome).Visivel = os;
        b.Controle(t.Nome).Texto = os ? TextoMoeda(c.imp.infTribFed.*t.Valor) : "";
    }
}

}  // namespace cte
