/*
 * Lays out the two receipts that go with a printed CT-e: a stub with the document's number, and
 * the air receipt with two signature blocks side by side. The geometry structures supply the
 * heights that vary, while the horizontal divisions are fixed here. MontarCanhoto must run before
 * PreencherCanhoto, which finds the labels by name. The air receipt's controls are all unnamed,
 * because nothing in it changes from one document to the next.
 */
#include "fiscal/print/DACTeRecibos.h"

#include "fiscal/print/DACTeControles.h"

namespace cte::dacte {

namespace {

// The boxes to sign fill the width up to here, which leaves 742 - 600 = 142 pixels for the number.
constexpr double Identificacao = 600;  // left edge of the box with the document's number

constexpr const char* Declaracao =
    "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
    "CONTRATO DE TRANSPORTE";
constexpr const char* DataHoraEmBranco = "__/__/__    __:__";
constexpr const char* ResponsabilidadeAerea =
    "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
    "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, "
    "244, 262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / "
    "Remetente aceita como corretas todas as especificações impressas, manuscritas, datilografadas ou carimbadas "
    "neste conhecimento, certificando que os artigos perigosos descritos pela regulamentação da I.C.A.O. foram "
    "devidamente informados e acondicionados para transporte Aéreo.";
constexpr double TituloAssinatura = 12;  // the title row of a signature block
// The liability note starts at 12, so AlturaNota may be at most 42 before it runs into these
// blocks.
constexpr double TopoAssinaturas = 54;   // the signature blocks of the air receipt

// A box with its caption at the top (or at the bottom).
void CaixaComLegenda(TBanda& b, const char* Legenda, double x, double y, double w, double h, bool EmBaixo = false) {
    b.Adicionar(Caixa("", x, y, w, h));
    // At the bottom, 10 pixels hold the caption's 7 and leave 3 above the frame. The constant is
    // qualified because the parameter Legenda hides it.
    b.Adicionar(Texto(FonteBandas, "", Legenda, x + 3, EmBaixo ? y + h - 10 : y + 2, w - 6, dacte::Legenda, false,
                      EmBaixo ? TAlinhamento::Centro : TAlinhamento::Esquerda));
}

// One signature block of the air receipt.
void BlocoAssinatura(TBanda& b, const char* Titulo, double x, double y, double w, const TGeometriaReciboAereo& g) {
    // Title row, name row and signature row add up to the frame's height; MontarCanhotoAereo
    // repeats this sum for the outer frame, so the two must change together.
    b.Adicionar(Caixa("", x, y, w, TituloAssinatura + g.AlturaNome + g.AlturaAssinatura));
    b.Adicionar(Texto(FonteBandas, "", Titulo, x + 3, y + 2, w - 6, Legenda, true, TAlinhamento::Centro));
    CaixaComLegenda(b, "NOME", x, y + TituloAssinatura, w, g.AlturaNome);
    const double terco = w / 3, linha = y + TituloAssinatura + g.AlturaNome;
    CaixaComLegenda(b, "RG", x, linha, terco, g.AlturaAssinatura);
    CaixaComLegenda(b, "DATA / HORA", x + terco, linha, terco, g.AlturaAssinatura);
    // The last box takes what the two thirds leave, so it ends on the block's right edge whatever
    // the division rounds to.
    CaixaComLegenda(b, "ASSINATURA", x + 2 * terco, linha, w - 2 * terco, g.AlturaAssinatura);
}

}  // namespace

double MontarCanhoto(TBanda& b, double Topo, bool ComResumo, const TGeometriaCanhoto& g) {
    // The boxes start below one line of text or two. With Topo 0, a summary and AlturaCaixas 40
    // they run from 22 to 62, and the name and RG boxes are 20 high each.
    const double linhas = Topo + (ComResumo ? 22 : 12);
    const double fim = linhas + g.AlturaCaixas;
    const double metade = g.AlturaCaixas / 2;
    b.Adicionar(Caixa("", 0, Topo, LarguraBanda, fim - Topo));
    b.Adicionar(Texto(FonteBandas, "", Declaracao, 4, Topo + 2, Identificacao - 8));
    // This label exists only with ComResumo, and PreencherCanhoto does not write it: its text has
    // to be set separately, and only on a band built with the summary.
    if (ComResumo) b.Adicionar(Texto(FonteBandas, "rllResumoCanhotoCTe", "", 4, Topo + 11, Identificacao - 8));
    // Stops at the number's box, which runs the full height of the stub.
    b.Adicionar(LinhaHorizontal("", 0, linhas, Identificacao));
    CaixaComLegenda(b, "NOME", 0, linhas, 250, metade);
    CaixaComLegenda(b, "RG", 0, linhas + metade, 250, metade);
    CaixaComLegenda(b, "ASSINATURA / CARIMBO", 250, linhas, 170, g.AlturaCaixas, true);
    // The left edges continue the boxes before them: 250 + 170 = 420, then two boxes of 90 end at
    // 600, where the number's box begins. A change to one width has to be carried through the
    // others.
    const struct {
        const char* Legenda;
        double x;
    } datas[] = {{"CHEGADA DATA/HORA", 420}, {"SAÍDA DATA/HORA", 510}};
    for (const auto& d : datas) {
        CaixaComLegenda(b, d.Legenda, d.x, linhas, 90, g.AlturaCaixas);
        // Half way down the box, clear of the caption at its top, with 2 pixels free on either
        // side.
        b.Adicionar(Texto(FonteBandas, "", DataHoraEmBranco, d.x + 2, linhas + metade - 2, 86, Valor, false,
                          TAlinhamento::Centro));
    }
    b.Adicionar(LinhaVertical("", Identificacao, Topo, fim - Topo));
    // Leaves 4 pixels on each side of the number's box, so its texts are 134 wide.
    const double meio = Identificacao + 4, largura = LarguraBanda - Identificacao - 8;
    b.Adicionar(Texto(FonteBandas, "rllTipoDocumentoCanhoto", "CT-E", meio, Topo + g.TopoTipo, largura, Titulo + 3,
                      true, TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "rllNumeroCanhoto", "", meio, Topo + g.TopoNumero, largura, g.AlturaNumero, true,
                      g.AlinhamentoNumero));
    b.Adicionar(
        Texto(FonteBandas, "rllSerieCanhoto", "", meio, Topo + g.TopoSerie, largura, Valor, true, g.AlinhamentoNumero));
    // The bottom edge of the stub, from which a caller can place what follows.
    return fim;
}

void PreencherCanhoto(TBanda& b, const std::string& TipoDocumento, const std::string& Numero,
                      const std::string& Serie) {
    b.Controle("rllTipoDocumentoCanhoto").Texto = TipoDocumento;
    b.Controle("rllNumeroCanhoto").Texto = Numero;
    // The caption is part of the text, so Serie is passed bare: "1" prints as "SÉRIE: 1".
    b.Controle("rllSerieCanhoto").Texto = "SÉRIE: " + Serie;
}

void MontarCanhotoAereo(TBanda& b, const TGeometriaReciboAereo& g) {
    const double fim = TopoAssinaturas + TituloAssinatura + g.AlturaNome + g.AlturaAssinatura;
    b.Adicionar(Caixa("", 0, 0, LarguraBanda, fim));
    b.Adicionar(Texto(FonteBandas, "", Declaracao, 4, 2, LarguraBanda - 8));
    b.Adicionar(Memo(FonteBandas, "", ResponsabilidadeAerea, 4, 12, LarguraBanda - 8, g.AlturaNota, Legenda));
    // Each block takes half the band, 371 pixels, so they meet in the middle and reach both edges
    // of the outer frame.
    BlocoAssinatura(b, "EXPEDIDOR / REMETENTE", 0, TopoAssinaturas, LarguraBanda / 2, g);
    BlocoAssinatura(b, "DESTINATÁRIO / RECEBEDOR", LarguraBanda / 2, TopoAssinaturas, LarguraBanda / 2, g);
    // The cutting line lies 3 pixels below the frame, so the receipt needs a little more height
    // than fim.
    LinhaDeCorte(b, fim + 3, LarguraBanda);
}

}  // namespace cte::dacte
