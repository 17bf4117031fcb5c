/*
 * Builds and fills the value boxes of the DACTE: cargo quantities, service components and the ICMS
 * row. The Montar functions add named controls to a band, and the Preencher functions look the
 * same controls up by name and write their texts, so montage has to come first and a name changed
 * in one place must change in the other. The five quantity memos are not added here and must
 * already be on the band when they are filled. Nothing is kept between calls: each fill overwrites
 * or empties its controls before writing, so a band can be filled again.
 */
#include "fiscal/print/DACTeValores.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/TextUtil.h"

namespace cte::dacte {

namespace {

// The same table gives the columns their order and tells PreencherQuantidades which memos to
// empty, so a name returned by ColunaDaQuantidade has to be listed here too.
constexpr TColunaQuantidade Quantidades[] = {
    {"rlmQtdPesoBruto", "PESO BRUTO (Kg)"},     {"rlmQtdPesoBC", "PESO BASE CÁLC. (Kg)"},
    {"rlmQtdPesoAferido", "PESO AFERIDO (Kg)"}, {"rlmQtdCubagem", "CUBAGEM (M3)"},
    {"rlmQtdVolumes", "QTDE. VOLUMES (Unid)"},
};
// A named constant because PreencherQuantidades recognises the volumes column by this very
// pointer.
constexpr const char* Volumes = "rlmQtdVolumes";

// The column of one cargo quantity and its quantity; each quantity adds to one column.
const char* ColunaDaQuantidade(const TInfQCollectionItem& q, double& Quantidade) {
    Quantidade = q.qCarga;
    switch (q.cUnid) {
        case uKG:
        case uTON: {
            // The weight captions are in kilograms, so 2.5 tonnes become 2500 before the measure
            // is looked at.
            if (q.cUnid == uTON) Quantidade *= 1000;
            // The measure is free text: blanks around it and letter case are evened out, so " Peso
            // Bruto " still lands under gross weight. A weight with any other wording falls
            // through to the measured column instead of being lost.
            const std::string medida = UpperCase(Trim(q.tpMed));
            if (medida == "PESO BRUTO") return "rlmQtdPesoBruto";
            if (medida == "PESO BASE DE CALCULO" || medida == "PESO BC") return "rlmQtdPesoBC";
            return "rlmQtdPesoAferido";
        }
        case uM3:
            return "rlmQtdCubagem";
        case uUNIDADE:
        case uLITROS:
        case uMMBTU:
            return Volumes;
        default:
            return nullptr;
    }
}

// Within a pair 185 wide, the name takes the first 112 and the value the rest.
constexpr double LarguraNome = 112;
constexpr int ComponentesPorColuna = 4;

// Left edges of the reduction column: 586 while ICMS ST stands at its right, 650 once that column
// is hidden and its place is free.
constexpr double SeparadorReducao20 = 586, SeparadorReducao30 = 650;
constexpr double SeparadorST = 650;
constexpr int MenorFonteSituacao = 5;  // points: a long situation shrinks to its box

struct TColunaICMS {
    const char* Nome;
    const char* Legenda;
    double Separador;  // 0: the first column
    double Largura;
};
// Each column begins where the one before it ends: 290 + 102 = 392, 392 + 78 = 470, 470 + 116 =
// 586, 586 + 64 = 650. A changed width therefore moves the separators after it, and the constants
// above with them.
constexpr TColunaICMS ColunasICMS[] = {
    {"rllSitTrib", "SITUAÇÃO TRIBUTÁRIA", 0, 290},
    {"rllBaseCalc", "BASE DE CÁLCULO", 290, 102},
    {"rllAliqICMS", "ALÍQ. ICMS", 392, 78},
    {"rllVlrICMS", "VALOR ICMS", 470, 116},
    {"rllRedBaseCalc", "% RED.BC.CALC.", SeparadorReducao20, 64},
    {"rllICMS_ST", "ICMS ST", SeparadorST, LarguraBanda - SeparadorST},
};

// The ICMS values of one situation; nothing prints an empty box.
struct TValoresICMS {
    // An empty optional means the situation has no such value, which differs from a value of 0:
    // that one is printed.
    std::optional<double> Base, Aliquota, Valor, Reducao, ST;
};

// Reads only the group that matches SituTrib, since the other groups of the same TICMS do not
// apply. A situation without a case here returns five empty values, leaving just its description
// in the row.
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

}  // namespace

std::span<const TColunaQuantidade> ColunasQuantidade() { return Quantidades; }

void PreencherQuantidades(TBanda& b, const TInfCarga& Carga, bool VolumesEmDuasLinhas) {
    // Emptied first because the loop below only appends; a second fill would otherwise stack its
    // lines under the old ones.
    for (const TColunaQuantidade& c : Quantidades) b.Controle(c.Nome).Texto.clear();
    for (int i = 0; i < Carga.infQ.Count(); ++i) {
        const TInfQCollectionItem& q = Carga.infQ.Items(i);
        double quantidade = 0;
        const char* coluna = ColunaDaQuantidade(q, quantidade);
        // A unit that belongs to no column is left out of the print.
        if (!coluna) continue;
        std::string texto = TextoQuantidade(quantidade);
        // Compares addresses, not characters. It holds because ColunaDaQuantidade returns Volumes
        // itself; a literal with the same spelling there might not match.
        if (coluna == Volumes) {
            const std::string unidade = texto + " " + UnidMedToDescricao(q.cUnid);
            texto = VolumesEmDuasLinhas ? q.tpMed + "\n" + unidade : q.tpMed + ": " + unidade;
        }
        AcrescentarLinha(b.Controle(coluna), texto);
    }
}

void MontarComponentes(TBanda& b, const TGeometriaComponentes& g) {
    for (int coluna = 1; coluna <= ColunasComponentes; ++coluna) {
        const double x = (coluna - 1) * LarguraParComponentes;
        // 185 - 112 - 8 = 65: the value starts 4 after the name's share and ends 4 before the
        // pair's separator.
        const double valor = LarguraParComponentes - LarguraNome - 8;
        const std::string n = std::to_string(coluna);
        b.Adicionar(Texto(FonteBandas, "", "NOME", x + 4, g.TopoLegendas, LarguraNome - 8));
        b.Adicionar(Texto(FonteBandas, "", "VALOR", x + LarguraNome + 4, g.TopoLegendas, valor, Legenda, false,
                          TAlinhamento::Direita));
        TControle& nome = b.Adicionar(Memo(FonteBandas, "rlmCompNome" + n, "", x + 4, g.TopoLinhas, LarguraNome - 8,
                                           g.AlturaLinhas, g.AlturaTexto));
        TControle& valores = b.Adicionar(Memo(FonteBandas, "rlmCompValor" + n, "", x + LarguraNome + 4, g.TopoLinhas,
                                              valor, g.AlturaLinhas, g.AlturaTexto, TAlinhamento::Direita));
        // Both memos share one line spacing, which keeps each value level with its name.
        nome.Entrelinha = valores.Entrelinha = g.Entrelinha;
        b.Adicionar(LinhaVertical("", x + LarguraParComponentes, g.TopoSeparadores, g.AlturaSeparadores));
    }
}

void PreencherComponentes(TBanda& b, const TCTe& c) {
    for (int coluna = 1; coluna <= ColunasComponentes; ++coluna)
        for (const char* memo : {"rlmCompNome", "rlmCompValor"}) b.Controle(memo + std::to_string(coluna)).Texto = "";
    // Three pairs of four lines hold 12 components; from the thirteenth on they are not printed.
    const int componentes = std::min(c.vPrest.Comp.Count(), ComponentesPorColuna * ColunasComponentes);
    for (int i = 0; i < componentes; ++i) {
        // Fills across before down: components 0, 1 and 2 open pairs 1 to 3, and component 4 gives
        // 4 % 3 + 1 = 2, the second line of pair 2.
        const std::string coluna = std::to_string(i % ColunasComponentes + 1);
        const TCompCollectionItem& comp = c.vPrest.Comp.Items(i);
        const std::pair<const char*, std::string> linhas[] = {{"rlmCompNome", comp.xNome},
                                                              {"rlmCompValor", TextoMoeda(comp.vComp)}};
        for (const auto& [nome, texto] : linhas) AcrescentarLinha(b.Controle(nome + coluna), texto);
    }
}

void MontarICMS(TBanda& b, const TGeometriaICMS& g) {
    for (const TColunaICMS& c : ColunasICMS) {
        // Skips the "rll" prefix, so "rllBaseCalc" gives "linBaseCalc" for the separator and
        // "rllTituloBaseCalc" for the caption. PosicionarICMS derives the names the same way, and
        // PreencherICMS spells them out.
        const std::string sufixo = c.Nome + 3;
        if (c.Separador > 0) b.Adicionar(LinhaVertical("lin" + sufixo, c.Separador, 0, 0));
        b.Adicionar(Texto(FonteBandas, "rllTitulo" + sufixo, c.Legenda, c.Separador + 4, 0, c.Largura - 8));
        // Bold digits right-aligned keep clear of the next separator.
        const bool destaque = g.ValoresEmDestaque && c.Separador > 0;
        // For VALOR ICMS the box runs from 474 for 116 - 12 = 104, ending at 578, 8 short of the
        // separator at 586.
        b.Adicionar(Texto(FonteBandas, c.Nome, "", c.Separador + 4, 0, c.Largura - (destaque ? 12 : 8), g.AlturaValor,
                          destaque, destaque ? TAlinhamento::Direita : TAlinhamento::Esquerda));
    }
    b.Controle("rllSitTrib").Tipo = TTipoControle::Memo;
    // The controls were added with top 0, and the separators with height 0; this call gives them
    // their real place and must follow the loop, as it finds them by name.
    PosicionarICMS(b, g);
}

void PosicionarICMS(TBanda& b, const TGeometriaICMS& g) {
    for (const TColunaICMS& c : ColunasICMS) {
        const std::string sufixo = c.Nome + 3;
        if (c.Separador > 0) {
            TControle& separador = b.Controle("lin" + sufixo);
            separador.Topo = g.Topo;
            separador.Altura = g.Altura;
        }
        b.Controle("rllTitulo" + sufixo).Topo = g.Topo + g.RecuoLegenda;
        b.Controle(c.Nome).Topo = g.Topo + g.RecuoValor;
    }
}

void PreencherICMS(TBanda& b, const TCTe& c) {
    const bool versao30 = c.infCTe.versao >= 3;
    TControle& situacao = b.Controle("rllSitTrib");
    situacao.Texto = CSTIcmsToDescricao(c.imp.ICMS.SituTrib);
    // Starts again from the full size, borrowed from a neighbour that is never shrunk here;
    // otherwise a long situation would leave its small font to the next fill.
    situacao.Fonte.Altura = b.Controle("rllBaseCalc").Fonte.Altura;
    TDFeReportFortes::DiminuirFonteSeNecessario(situacao, MenorFonteSituacao);
    const TValoresICMS v = ValoresICMS(c.imp.ICMS, versao30);
    b.Controle("rllBaseCalc").Texto = MoedaOuVazio(v.Base);
    b.Controle("rllAliqICMS").Texto = MoedaOuVazio(v.Aliquota);
    b.Controle("rllVlrICMS").Texto = MoedaOuVazio(v.Valor);
    b.Controle("rllRedBaseCalc").Texto = MoedaOuVazio(v.Reducao);
    b.Controle("rllICMS_ST").Texto = MoedaOuVazio(v.ST);

    // From 3.00 there is no ICMS ST column: the reduction takes the right edge.
    for (const char* nome : {"rllICMS_ST", "rllTituloICMS_ST", "linICMS_ST"}) b.Controle(nome).Visivel = !versao30;
    // Both positions are set on each call, so the column also moves back when a 2.00 document
    // follows a 3.00 one.
    const double reducao = versao30 ? SeparadorReducao30 : SeparadorReducao20;
    b.Controle("linRedBaseCalc").Esquerda = reducao;
    b.Controle("rllTituloRedBaseCalc").Esquerda = b.Controle("rllRedBaseCalc").Esquerda = reducao + 4;
}

}  // namespace cte::dacte
