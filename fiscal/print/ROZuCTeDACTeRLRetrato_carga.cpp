/*
 * Builds and fills three bands of the printed DACTE: the cargo with its insurance box, the
 * complemented CT-e and the service of a CT-e OS. The Montar functions create the controls by name
 * and the BeforePrint methods look the same names up again, so a name has to change in both
 * places. At print time the texts from fpCTe go in first and are measured afterwards, because the
 * frames, dividers and band heights of the cargo and service bands follow from the measured text.
 * The cargo band is built with the 3.00 geometry and laid out anew at each print, as its columns
 * depend on the document's version.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeValores.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Largura = 742;
constexpr double AlturaCarga = 90;
constexpr double TopoQuantidades = 22;  // below the product, other characteristics and cargo value
// Captions sit at 23 and the values start at 33 (22 + 11), which leaves 53 units of text before
// the band outgrows AlturaCarga.
constexpr double LinhasQuantidades = TopoQuantidades + 11;

// The left edge and width of each quantity column (in the order of ColunasQuantidade) before and from layout 3.00.
constexpr struct {
    double x20, w20, x30, w30;
} GeometriaQuantidades[] = {
    {3, 66, 5, 100}, {72, 82, 118, 100}, {158, 72, 232, 100}, {234, 62, 341, 100}, {300, 96, 456, 280}};
// Each divider falls in the gap between two columns and must move with GeometriaQuantidades:
// before 3.00 the first column ends at 69 (3 + 66), the second starts at 72, and the line stands
// at 70.
constexpr double Separadores20[] = {70, 156, 232, 298};
constexpr double Separadores30[] = {112, 224, 336, 448};
constexpr const char* NomesSeparadores[] = {"linQtd1", "linQtd2", "linQtd3", "linQtd4"};

// The insurance box of the layouts before 3.00, at the right of the quantities.
constexpr double Seguro = 400;
// The columns run edge to edge from 400 to Largura: 62, 104 and 82 leave 94 for the last. Nome
// less its three-letter prefix also names the caption, so rlmNroApolice pairs with
// rllTituloNroApolice.
constexpr struct {
    const char* Nome;
    const char* Legenda;
    double x, w;
} ColunasSeguro[] = {
    {"rlmRespSeguroMerc", "RESPONSÁVEL", Seguro, 62},
    {"rlmNomeSeguradora", "NOME DA SEGURADORA", Seguro + 62, 104},
    {"rlmNroApolice", "NÚMERO DA APÓLICE", Seguro + 166, 82},
    {"rlmNroAverbacao", "NÚMERO DA AVERBAÇÃO", Seguro + 248, Largura - Seguro - 248},
};

}  // namespace

namespace dacte {

void MontarDadosNotaFiscal(TBanda& b) {
    b.Adicionar(Caixa("cxCarga", 0, 0, Largura, AlturaCarga - 2));
    Campo(FonteBandas, b, "rllProdPredominante", "PRODUTO PREDOMINANTE", 0, 0, 300, TopoQuantidades,
          TAlinhamento::Esquerda);
    Campo(FonteBandas, b, "rllOutrasCaracCarga", "OUTRAS CARACTERÍSTICAS DA CARGA", 300, 0, 280, TopoQuantidades,
          TAlinhamento::Esquerda);
    Campo(FonteBandas, b, "rllVlrTotalMerc", "VALOR TOTAL DA MERCADORIA", 580, 0, Largura - 580, TopoQuantidades,
          TAlinhamento::Esquerda);
    for (const char* nome : {"rllProdPredominante", "rllOutrasCaracCarga", "rllVlrTotalMerc"}) {
        b.Controle(nome).Topo -= 1;
        b.Controle(nome).Fonte.Negrito = false;
    }
    // The loop above takes the bold off all three fields, so the cargo value gets its own back
    // only after it.
    b.Controle("rllVlrTotalMerc").Fonte.Negrito = true;
    for (size_t i = 0; i < std::size(GeometriaQuantidades); ++i) {
        const TColunaQuantidade& c = ColunasQuantidade()[i];
        const double x = GeometriaQuantidades[i].x30, w = GeometriaQuantidades[i].w30;
        b.Adicionar(Texto(FonteBandas, std::string("rllTitulo") + (c.Nome + 3), c.Legenda, x, TopoQuantidades + 1, w));
        // Built with no height: dadosNotaFiscalVersao30 gives each memo the height of its text.
        b.Adicionar(Memo(FonteBandas, c.Nome, "", x, LinhasQuantidades, w, 0, Valor));
    }
    // Left edge and height stay 0 here, since the first depends on the document's layout and the
    // second on the band's height at print time.
    for (const char* nome : NomesSeparadores) b.Adicionar(LinhaVertical(nome, 0, TopoQuantidades, 0));
    b.Adicionar(LinhaVertical("linSeguro", Seguro - 2, TopoQuantidades, AlturaCarga - 2 - TopoQuantidades));
    for (const auto& c : ColunasSeguro) {
        b.Adicionar(Texto(FonteBandas, std::string("rllTitulo") + (c.Nome + 3), c.Legenda, c.x + 2, TopoQuantidades + 1,
                          c.w - 4));
        b.Adicionar(Memo(FonteBandas, c.Nome, "", c.x + 2, LinhasQuantidades, c.w - 4, 0, Legenda + 1));
    }
}

// Two equal halves of 371: 250 for the key and 121 for the value. The suffix 1 or 2 in the memo
// names tells the left half from the right.
void MontarComplemento(TBanda& b) {
    b.Adicionar(Caixa("", 0, 0, Largura, 79));
    TituloBanda(FonteBandas, b, "CT-e COMPLEMENTADO");
    const double metade = Largura / 2, chave = 250;
    b.Adicionar(LinhaVertical("", metade, 11, 68));
    for (int lado = 0; lado < 2; ++lado) {
        const double x = lado * metade;
        const std::string n = std::to_string(lado + 1);
        b.Adicionar(LinhaVertical("", x + chave, 11, 68));
        b.Adicionar(Texto(FonteBandas, "", "CHAVE DO CT-E COMPLEMENTADO", x + 4, 13, chave - 8));
        b.Adicionar(Texto(FonteBandas, "", "VALOR COMPLEMENTADO", x + chave + 4, 13, metade - chave - 8));
        b.Adicionar(LinhaHorizontal("", x, 22, metade));
        b.Adicionar(Memo(FonteBandas, "rlmCompChave" + n, "", x + 4, 25, chave - 8, 0, Valor));
        b.Adicionar(Memo(FonteBandas, "rlmCompValor" + n, "", x + chave + 4, 25, metade - chave - 8, 0, Valor,
                         TAlinhamento::Direita));
    }
}

// The frame and the vertical line carry names because rlb_CTeOS_PrestacaoServicoBeforePrint
// stretches them with the description; the captions and the horizontal line stay put and need
// none.
void MontarPrestacaoServico(TBanda& b) {
    b.Adicionar(Caixa("cxPrestacao", 0, 0, Largura, 75));
    TituloBanda(FonteBandas, b, "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO");
    b.Adicionar(Texto(FonteBandas, "", "QUANTIDADE", 4, 13, 112));
    b.Adicionar(Texto(FonteBandas, "", "DESCRIÇÃO DOS SERVIÇOS PRESTADOS", 124, 13, Largura - 128));
    b.Adicionar(LinhaHorizontal("", 0, 22, Largura));
    b.Adicionar(LinhaVertical("linPrestacao", 120, 11, 64));
    b.Adicionar(Memo(FonteBandas, "rlmQtdServico", "", 4, 25, 112, 0, Valor, TAlinhamento::Direita));
    b.Adicionar(Memo(FonteBandas, "rlmDescServico", "", 124, 25, Largura - 128, 0, Valor));
}

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_04_DadosNotaFiscalBeforePrint(TBanda& b) {
    const TInfCarga& carga = fpCTe->infCTeNorm.infCarga;
    b.Controle("rllProdPredominante").Texto = carga.proPred;
    b.Controle("rllOutrasCaracCarga").Texto = carga.xOutCat;
    b.Controle("rllVlrTotalMerc").Texto = TextoMoeda(carga.vCarga);

    PreencherQuantidades(b, carga, false);

    const TSegCollection& seguros = fpCTe->infCTeNorm.seg;
    // The loop below adds to these texts one policy at a time, so they must start empty; otherwise
    // a second print of the band would repeat the policies of the first.
    for (const auto& c : ColunasSeguro) b.Controle(c.Nome).Texto.clear();
    for (int i = 0; i < seguros.Count(); ++i) {
        const TSegCollectionItem& s = seguros.Items(i);
        AcrescentarLinha(b.Controle("rlmRespSeguroMerc"), RspSegCTeToDescricao(s.respSeg));
        AcrescentarLinha(b.Controle("rlmNomeSeguradora"), s.xSeg);
        AcrescentarLinha(b.Controle("rlmNroApolice"), s.nApol);
        AcrescentarLinha(b.Controle("rlmNroAverbacao"), s.nAver);
    }
    // Must come last, as it measures the memos filled above and sizes the band from them.
    dadosNotaFiscalVersao30(b);
}

// From layout 3.00 the insurance moved to its own group: the quantities take the whole width.
void TfrmDACTeRLRetrato::dadosNotaFiscalVersao30(TBanda& b) {
    const bool versao30 = fpCTe->infCTe.versao >= 3;
    double linhas = 0;
    for (size_t i = 0; i < std::size(GeometriaQuantidades); ++i) {
        const auto& g = GeometriaQuantidades[i];
        const char* nome = ColunasQuantidade()[i].Nome;
        // Caption and memo share their left edge and width. Both are set before the height is
        // measured, as a narrower column can wrap the same text into more lines.
        for (TControle* controle : {&b.Controle(nome), &b.Controle(std::string("rllTitulo") + (nome + 3))}) {
            controle->Esquerda = versao30 ? g.x30 : g.x20;
            controle->Largura = versao30 ? g.w30 : g.w20;
        }
        // Long lists make the band grow rather than run over the next one.
        b.Controle(nome).Altura = AlturaDoTexto(b.Controle(nome));
        linhas = std::max(linhas, b.Controle(nome).Altura);
    }
    for (const auto& c : ColunasSeguro) {
        b.Controle(c.Nome).Altura = AlturaDoTexto(b.Controle(c.Nome));
        // From 3.00 the insurance columns are hidden, so their text must not stretch the band.
        if (!versao30) linhas = std::max(linhas, b.Controle(c.Nome).Altura);
    }
    // With 80 units of text the band is 33 + 80 + 4 = 117, the frame 115 and the dividers 93,
    // which end on the frame's bottom edge. Up to 53 units the band keeps its 90.
    b.Altura = std::max(AlturaCarga, LinhasQuantidades + linhas + 4);
    b.Controle("cxCarga").Altura = b.Altura - 2;
    b.Controle("linSeguro").Altura = b.Altura - 2 - TopoQuantidades;

    const double* separadores = versao30 ? Separadores30 : Separadores20;
    for (size_t i = 0; i < std::size(NomesSeparadores); ++i) {
        TControle& linha = b.Controle(NomesSeparadores[i]);
        linha.Esquerda = separadores[i];
        linha.Altura = b.Altura - 2 - TopoQuantidades;
    }
    // Visibility is assigned for both layouts, not just switched off, so a band last printed for
    // one comes out right for the other.
    b.Controle("linSeguro").Visivel = !versao30;
    for (const auto& c : ColunasSeguro)
        b.Controle(c.Nome).Visivel = b.Controle(std::string("rllTitulo") + (c.Nome + 3)).Visivel = !versao30;
}

void TfrmDACTeRLRetrato::rlb_05_ComplementoBeforePrint(TBanda& b) {
    b.Controle("rlmCompChave1").Texto = fpCTe->infCteComp.chave;
    // The value beside the key is the total of this document's own service, taken from vPrest.
    b.Controle("rlmCompValor1").Texto = TextoMoeda(fpCTe->vPrest.vTPrest);
    for (const char* nome : {"rlmCompChave1", "rlmCompValor1", "rlmCompChave2", "rlmCompValor2"})
        b.Controle(nome).Altura = AlturaDoTexto(b.Controle(nome));
}

// The quantity and the description each under its caption; the description's lines make the band grow.
void TfrmDACTeRLRetrato::rlb_CTeOS_PrestacaoServicoBeforePrint(TBanda& b) {
    const TinfServico& servico = fpCTe->infCTeNorm.infServico;
    TControle& quantidade = b.Controle("rlmQtdServico");
    TControle& descricao = b.Controle("rlmDescServico");
    // A zero quantity prints as blank.
    quantidade.Texto = servico.qCarga == 0 ? "" : TextoQuantidade(servico.qCarga);
    descricao.Texto = servico.xDescServ;
    quantidade.Altura = AlturaDoTexto(quantidade);
    descricao.Altura = AlturaDoTexto(descricao);
    // The description starts at 25, so 60 units of it give a band of 25 + 60 + 6 = 91, a frame of
    // 89 and a divider of 78; 77 is the floor. The quantity's height plays no part.
    b.Altura = std::max(77.0, descricao.Topo + descricao.Altura + 6);
    b.Controle("cxPrestacao").Altura = b.Altura - 2;
    b.Controle("linPrestacao").Altura = b.Altura - 2 - 11;
}

}  // namespace cte
