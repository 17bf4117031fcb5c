/*
 * Lays out and fills the receipt stubs, party blocks, cargo and tax rows, service values,
 * observations and air block of the A5 page. The work has two steps tied together by control
 * names: the Montar functions add named controls at design positions, and the BeforePrint methods
 * look them up by those names and write the data of the CT-e in fpCTe. A control renamed in one
 * step must be renamed in the other. The cargo and observation bands also grow with their text, so
 * there the texts are set first, then measured, and the boxes and lines are moved last.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"

#include <algorithm>
#include <optional>
#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTePartes.h"
#include "fiscal/print/DACTeRecibos.h"
#include "fiscal/print/DACTeTextos.h"
#include "fiscal/print/DACTeValores.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5_montagem.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Metade = LarguraBanda / 2;
constexpr double ValorMenor = 8;  // values of the crowded rows
constexpr double PassoMenor = 9;  // their lines

constexpr TGeometriaCanhoto GeometriaCanhoto{42, 2, 19, 37, 13, TAlinhamento::Direita};
constexpr TGeometriaReciboAereo GeometriaAereo{40, 32, 40};

// A caption over its value, without a frame: the rows of the crowded bands are parted by their separators.
TControle& CampoSemMoldura(TBanda& b, const std::string& Nome, const char* Legenda, double x, double y, double w,
                           double AlturaValor = Valor, bool Negrito = false,
                           TAlinhamento Alinhamento = TAlinhamento::Esquerda) {
    // The caption's name comes from the value's: the first three characters are dropped, so
    // rllCIOT gets the caption rllTituloCIOT. A name shorter than three characters would make
    // substr throw.
    b.Adicionar(Texto(FonteBandas, "rllTitulo" + Nome.substr(3), Legenda, x + 3, y + 0.5, w - 6));
    return b.Adicionar(Texto(FonteBandas, Nome, "", x + 3, y + 8.5, w - 6, AlturaValor, Negrito, Alinhamento));
}

// Identification: CFOP, origin and destination over the sender and the recipient.
constexpr double TopoPartes = 20, AlturaParte = 60;

// Cargo and taxes: product, characteristics, value and insurer; the quantities with the policy and the
// registration; the ICMS. The quantities' row grows with their lines and takes the ICMS row down with it.
constexpr double Linha1 = 19, AlturaLinha2 = 27, AlturaCarga = 65;
// Five quantity columns of 92 end exactly at 460, where the insurer's part starts, so a sixth
// column or a wider one would run into the policy number.
constexpr double LarguraQuantidade = 92, Seguro1 = 460, Seguro2 = 600;
// At design size the ICMS row starts at 19 + 27 = 46 and is 65 - 46 = 19 high. The top is a
// starting value: rlb_04_DadosNotaFiscalBeforePrint moves the row when the quantities need more
// lines.
constexpr TGeometriaICMS ICMS{Linha1 + AlturaLinha2, AlturaCarga - Linha1 - AlturaLinha2, 0.5, 8.5, ValorMenor, true};
constexpr double TopoQuantidades = 9.5, PassoQuantidades = 8.5;  // the quantities' lines under their captions

// Values: three pairs of components, then the total and the value to receive.
constexpr double AlturaValores = 47;
// The component pairs fill the band from the left up to here; the two totals share the width that
// remains.
constexpr double Totais = ColunasComponentes * LarguraParComponentes;
constexpr TGeometriaComponentes Componentes{1, 9, 4 * PassoMenor, 0, AlturaValores, ValorMenor, PassoMenor};

// Observations: the road data with the legal note, then the notes and the fisco's column under the status mark.
constexpr double AlturaObs = 56, TopoNotas = 29, Fisco = 500;
constexpr const char* NotaRodoviaria = "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR";
constexpr double AlturaMarca = 18, EspacoMarca = 22;  // the mark's text and its row above the notes
constexpr int MenorFonteMarca = 8;                    // points: a long reason shrinks to the notes' width, down to this

// The status mark's text, or nothing when the document needs none.
std::optional<std::string> Marca(const TCTe& CTe) {
    const TProcCTe& p = CTe.procCTe;
    // The test environment is checked before any status, so even an authorised document issued
    // there carries the no-fiscal-value mark.
    if (CTe.ide.tpAmb == taHomologacao) return "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    if (p.cStat < 1) return "CT-E NÃO ENVIADO PARA SEFAZ";
    if (p.cStat == 101) return "CT-e CANCELADO";
    if (p.cStat == 110) return "CT-e DENEGADO";
    // Status 100 is the one that needs no mark. Any other status not named above shows the reason
    // text as received, for example a rejection; an empty reason still counts as a mark and keeps
    // its row.
    if (p.cStat != 100) return p.xMotivo;
    return std::nullopt;
}

std::string Observacoes(const TCTe& c) {
    std::string texto = ListaObservacoes(c.compl_.ObsCont, c.compl_.xObs);
    const int cStat = c.procCTe.cStat;
    const TpcnTipoEmissao tpEmis = c.ide.tpEmis;
    // The line break goes in front of the added line and is left out while the text is empty, so a
    // CT-e without notes does not start with a blank line.
    auto acrescentar = [&texto](const char* linha) { texto += (texto.empty() ? "" : "\n") + std::string(linha); };
    // The contingency notice is dropped once the document has status 100, 101 or 110, the same
    // three that BlocoProtocolo treats as authorised. The DPEC line below does not depend on the
    // status.
    if ((tpEmis == teContingencia || tpEmis == teFSDA) && cStat != 100 && cStat != 101 && cStat != 110)
        acrescentar("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
    if (tpEmis == teDPEC)
        acrescentar("DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
    return QuebrasDeLinha(texto);
}

TControle& MemoNotas(TBanda& b, const std::string& Nome, double x, double w) {
    // Height 0 is a placeholder: the notes have no fixed height, and rlb_09_ObsBeforePrint sizes
    // the band from the measured text.
    TControle& memo = b.Adicionar(Memo(FonteBandas, Nome, "", x, TopoNotas, w, 0, ValorMenor));
    memo.Entrelinha = PassoMenor;
    return memo;
}

}  // namespace

namespace dacte::a5 {

// The cut line goes 1 below the position MontarCanhoto returns, so it follows the stub if the
// stub's geometry changes.
void MontarRecibo(TBanda& b) { LinhaDeCorte(b, MontarCanhoto(b, 0, false, GeometriaCanhoto) + 1, LarguraBanda); }

void MontarReciboRodape(TBanda& b) {
    // The bottom stub is the mirror case: the cut line comes first, at 4, and the stub starts
    // under it at 8.
    LinhaDeCorte(b, 4, LarguraBanda);
    MontarCanhoto(b, 8, false, GeometriaCanhoto);
}

void MontarReciboAereo(TBanda& b) { MontarCanhotoAereo(b, GeometriaAereo); }

void MontarDadosDACTe(TBanda& b) {
    const struct {
        const char* Nome;
        const char* Legenda;
        double x, w;
    } prestacao[] = {{"rllCFOP", "CFOP - NATUREZA DA OPERAÇÃO", 0, 300},
                     {"rllOrigem", "ORIGEM DA PRESTAÇÃO", 300, 221},
                     {"rllDestino", "DESTINO DA PRESTAÇÃO", 521, LarguraBanda - 521}};
    for (const auto& p : prestacao) {
        Campo(FonteBandas, b, p.Nome, p.Legenda, p.x, 0, p.w, TopoPartes, TAlinhamento::Esquerda);
        // The values are lifted by 2 and set in the smaller font because this row is 20 high and
        // the party blocks start directly below it.
        b.Controle(p.Nome).Topo -= 2;
        b.Controle(p.Nome).Fonte.Altura = ValorMenor;
    }
    // The prefixes Rem and Dest and the list from CamposParte are the link to PreencherParte,
    // which must be given the same ones to find these controls.
    BlocoParte(b, "Rem", "REMETENTE", "PAIS", CamposParte(), 0, TopoPartes, Metade, AlturaParte);
    BlocoParte(b, "Dest", "DESTINATÁRIO", "PAIS", CamposParte(), Metade, TopoPartes, Metade, AlturaParte);
}

void MontarDadosRedespachoExpedidor(TBanda& b) {
    BlocoParte(b, "Exped", "EXPEDIDOR", "PAIS", CamposParte(), 0, 0, Metade, 64);
    BlocoParte(b, "Receb", "RECEBEDOR", "PAIS", CamposParte(), Metade, 0, Metade, 64);
}

void MontarDadosNotaFiscal(TBanda& b) {
    b.Adicionar(Caixa("cxCarga", 0, 0, LarguraBanda, AlturaCarga));
    CampoSemMoldura(b, "rllProdPredominante", "PRODUTO PREDOMINANTE", 0, 0, 180);
    CampoSemMoldura(b, "rllOutrasCaracCarga", "OUTRAS CARACTERÍSTICAS DA CARGA", 180, 0, 160);
    CampoSemMoldura(b, "rllVlrTotalMerc", "VALOR TOTAL DA MERCADORIA", 340, 0, Seguro1 - 340, Valor, true,
                    TAlinhamento::Direita);
    CampoSemMoldura(b, "rllNomeSeguradora", "NOME DA SEGURADORA", Seguro1, 0, Seguro2 - Seguro1);
    CampoSemMoldura(b, "rllRespSeguroMerc", "RESPONSÁVEL", Seguro2, 0, LarguraBanda - Seguro2);
    CampoSemMoldura(b, "rllNroApolice", "NÚMERO DA APÓLICE", Seguro1, Linha1, Seguro2 - Seguro1);
    CampoSemMoldura(b, "rllNroAverbacao", "NÚMERO DA AVERBAÇÃO", Seguro2, Linha1, LarguraBanda - Seguro2);
    // These two separators belong to the first row, whose height is fixed. They need no name
    // because nothing moves them later, unlike the insurance and quantity lines.
    for (double x : {180.0, 340.0}) b.Adicionar(LinhaVertical("", x, 0, Linha1));
    b.Adicionar(LinhaHorizontal("", 0, Linha1, LarguraBanda));
    for (size_t i = 0; i < ColunasQuantidade().size(); ++i) {
        const TColunaQuantidade& c = ColunasQuantidade()[i];
        const double x = i * LarguraQuantidade;
        b.Adicionar(Texto(FonteBandas, "", c.Legenda, x + 3, Linha1 + 1, LarguraQuantidade - 6));
        // The quantity memos also start with height 0; their text decides how high the second row
        // becomes when the band is filled.
        TControle& memo = b.Adicionar(
            Memo(FonteBandas, c.Nome, "", x + 3, Linha1 + TopoQuantidades, LarguraQuantidade - 6, 0, ValorMenor));
        memo.Entrelinha = PassoQuantidades;
        // The separator stands at the left edge of its column, so the first column has none and
        // the numbering starts at linQtd1. The loop that stretches these lines starts at 1 for the
        // same reason.
        if (i > 0) b.Adicionar(LinhaVertical("linQtd" + std::to_string(i), x, Linha1, AlturaLinha2));
    }
    b.Adicionar(LinhaVertical("linSeguro1", Seguro1, 0, Linha1 + AlturaLinha2));
    b.Adicionar(LinhaVertical("linSeguro2", Seguro2, 0, Linha1 + AlturaLinha2));
    b.Adicionar(LinhaHorizontal("linImposto", 0, ICMS.Topo, LarguraBanda));
    MontarICMS(b, ICMS);
}

void MontarValorPrestacao(TBanda& b) {
    b.Adicionar(Caixa("", 0, 0, LarguraBanda, AlturaValores));
    MontarComponentes(b, Componentes);
    // The two totals split the band at 47 / 2 = 23.5, with the dividing line there and the second
    // caption 1 below it.
    const double meio = AlturaValores / 2, largura = LarguraBanda - Totais;
    CampoSemMoldura(b, "rllVlrTotServico", "VALOR TOTAL DO SERVIÇO", Totais, 1, largura, Titulo, true,
                    TAlinhamento::Direita);
    b.Adicionar(LinhaHorizontal("", Totais, meio, largura));
    CampoSemMoldura(b, "rllVlrTotReceber", "VALOR A RECEBER", Totais, meio + 1, largura, Titulo, true,
                    TAlinhamento::Direita);
}

void MontarObs(TBanda& b) {
    b.Adicionar(Caixa("cxObs", 0, 0, LarguraBanda, AlturaObs));
    CampoSemMoldura(b, "rllRntrcEmpresa", "RNTRC DA EMPRESA", 0, 0, 105, Valor, true);
    CampoSemMoldura(b, "rllCIOT", "CIOT", 105, 0, 100, Valor, true);
    CampoSemMoldura(b, "rllLotacao", "LOTAÇÃO", 205, 0, 65, Valor, true);
    CampoSemMoldura(b, "rllDtPrevEntrega", "DATA PREVISTA DE ENTREGA", 270, 0, 140, Valor, true);
    // The separators repeat the boundaries of the four fields above: 105, 105 + 100 = 205, 205 +
    // 65 = 270 and 270 + 140 = 410. A changed field width must be carried into this list and into
    // the legal note, which starts 4 after the last one.
    for (double x : {105.0, 205.0, 270.0, 410.0}) b.Adicionar(LinhaVertical("", x, 0, Linha1));
    TControle& nota = b.Adicionar(
        Memo(FonteBandas, "", NotaRodoviaria, 414, 5, LarguraBanda - 418, 10, Legenda, TAlinhamento::Centro));
    nota.Fonte.Negrito = true;
    b.Adicionar(LinhaHorizontal("", 0, Linha1, LarguraBanda));
    b.Adicionar(LinhaVertical("linFisco", Fisco, Linha1, AlturaObs - Linha1));
    b.Adicionar(
        Texto(FonteBandas, "", "Observações - Informações Complementares", 4, Linha1 + 2, Fisco - 8, Legenda, true));
    b.Adicionar(
        Texto(FonteBandas, "", "RESERVADO AO FISCO", Fisco + 4, Linha1 + 2, LarguraBanda - Fisco - 8, Legenda, true));
    // The mark has a row of its own above the notes, so that neither hides the other.
    TControle& marca = b.Adicionar(Texto(FonteBandas, "rllMsgTeste", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", 4,
                                         TopoNotas, Fisco - 8, AlturaMarca, true, TAlinhamento::Centro));
    // Hidden until rlb_09_ObsBeforePrint finds that the document needs a mark; the text given
    // above is a design text and is replaced there.
    marca.Visivel = false;
    MemoNotas(b, "rlmObs", 4, Fisco - 8);
    MemoNotas(b, "rlmObsFisco", Fisco + 4, LarguraBanda - Fisco - 8);
}

void MontarModalAereo(TBanda& b) {
    // The qualifier is required: inside this namespace a plain MontarModalAereo would find this
    // function first and call itself without end.
    dacte::MontarModalAereo(b);
    b.Controle("rllNumOperacional").Fonte.Altura = b.Controle("rllMinuta").Fonte.Altura = Titulo;
}

}  // namespace dacte::a5

void TfrmDACTeRLRetratoA5::rlb_01_ReciboBeforePrint(TBanda& b) {
    PreencherCanhoto(b, "CT-E", "No " + NumeroCTeFormatado(fpCTe->ide.nCT), FormatFloat("000", fpCTe->ide.serie));
}

void TfrmDACTeRLRetratoA5::rlb_18_ReciboBeforePrint(TBanda& b) {
    PreencherCanhoto(b, "CT-E", "N° " + NumeroCTeFormatado(fpCTe->ide.nCT), FormatFloat("000", fpCTe->ide.serie));
}

void TfrmDACTeRLRetratoA5::rlb_03_DadosDACTeBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    b.Controle("rllCFOP").Texto = FormatFloat("0000", c.ide.CFOP) + " - " + c.ide.natOp;
    b.Controle("rllOrigem").Texto = Local(c.ide.xMunIni, c.ide.UFIni, c.ide.cMunIni);
    b.Controle("rllDestino").Texto = Local(c.ide.xMunFim, c.ide.UFFim, c.ide.cMunFim);
    PreencherParte(b, "Rem", TextosParte(ParteCTe(c.rem, c.rem.enderReme)), CamposParte());
    PreencherParte(b, "Dest", TextosParte(ParteCTe(c.dest, c.dest.enderDest)), CamposParte());
}

void TfrmDACTeRLRetratoA5::rlb_03_DadosRedespachoExpedidorBeforePrint(TBanda& b) {
    PreencherParte(b, "Exped", TextosParte(Expedidor(*fpCTe)), CamposParte());
    PreencherParte(b, "Receb", TextosParte(Recebedor(*fpCTe)), CamposParte());
}

void TfrmDACTeRLRetratoA5::rlb_04_DadosNotaFiscalBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    const TInfCarga& carga = c.infCTeNorm.infCarga;
    b.Controle("rllProdPredominante").Texto = carga.proPred;
    b.Controle("rllOutrasCaracCarga").Texto = carga.xOutCat;
    b.Controle("rllVlrTotalMerc").Texto = TextoMoeda(carga.vCarga);
    // Only the first insurance fits the row.
    const bool seguro = c.infCTeNorm.seg.Count() > 0;
    // Without insurance the pointer stays null and the four fields are written as empty strings,
    // which also clears texts set by an earlier fill.
    const TSegCollectionItem* s = seguro ? &c.infCTeNorm.seg.Items(0) : nullptr;
    b.Controle("rllNomeSeguradora").Texto = s ? s->xSeg : "";
    b.Controle("rllRespSeguroMerc").Texto = s ? RspSegCTeToDescricao(s->respSeg) : "";
    b.Controle("rllNroApolice").Texto = s ? s->nApol : "";
    b.Controle("rllNroAverbacao").Texto = s ? s->nAver : "";
    // These texts have free length and a fixed width, so they are fitted after they are set, with
    // 5 as the smallest font size.
    for (const char* nome : {"rllProdPredominante", "rllOutrasCaracCarga", "rllNomeSeguradora", "rllRespSeguroMerc",
                             "rllNroApolice", "rllNroAverbacao"})
        CaberNaLargura(b.Controle(nome), 5);

    // The quantities must be written before the loop below measures them, since the row height is
    // taken from the tallest column.
    PreencherQuantidades(b, carga, true);
    double linhas = 0;
    for (const TColunaQuantidade& q : ColunasQuantidade()) linhas = std::max(linhas, AlturaDoTexto(b.Controle(q.Nome)));
    // The row grows but never shrinks below its design height. Text 17 high gives 9.5 + 17 + 0.5 =
    // 27, exactly the design; text 25.5 high gives 35.5, which puts the ICMS row at 54.5 and makes
    // the band 73.5 high.
    const double segunda = std::max(AlturaLinha2, TopoQuantidades + linhas + 0.5);
    // Worked on as a copy, because ICMS is the constant design geometry from which the next fill
    // has to start again.
    TGeometriaICMS icms = ICMS;
    icms.Topo = Linha1 + segunda;
    PosicionarICMS(b, icms);
    b.Controle("linImposto").Topo = icms.Topo;
    for (size_t i = 1; i < ColunasQuantidade().size(); ++i) b.Controle("linQtd" + std::to_string(i)).Altura = segunda;
    // These two lines cross both rows, so they get the height of the first row as well, while the
    // quantity lines above start under it and get the second row alone.
    for (const char* nome : {"linSeguro1", "linSeguro2"}) b.Controle(nome).Altura = Linha1 + segunda;
    b.Altura = icms.Topo + icms.Altura;
    b.Controle("cxCarga").Altura = b.Altura;
    PreencherICMS(b, c);
}

void TfrmDACTeRLRetratoA5::rlb_06_ValorPrestacaoBeforePrint(TBanda& b) {
    PreencherComponentes(b, *fpCTe);
    b.Controle("rllVlrTotServico").Texto = TextoMoeda(fpCTe->vPrest.vTPrest);
    b.Controle("rllVlrTotReceber").Texto = TextoMoeda(fpCTe->vPrest.vRec);
}

void TfrmDACTeRLRetratoA5::rlb_09_ObsBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    const TRodo& rodo = c.infCTeNorm.rodo;
    b.Controle("rllRntrcEmpresa").Texto = rodo.RNTRC;
    b.Controle("rllCIOT").Texto = rodo.CIOT;
    // Any value other than ltSim prints NÃO, a field that was not informed included.
    b.Controle("rllLotacao").Texto = rodo.lota == ltSim ? "SIM" : "NÃO";
    // A CT-e without a forecast delivery date prints none rather than the day zero of the date type.
    b.Controle("rllDtPrevEntrega").Texto = rodo.dPrev > 0 ? FormatarDataSistema("dd/mm/yyyy", rodo.dPrev) : "";

    TControle& marca = b.Controle("rllMsgTeste");
    const std::optional<std::string> texto = Marca(c);
    marca.Visivel = texto.has_value();
    marca.Texto = texto.value_or("");
    // The font goes back to its design size before fitting, so a size reduced for an earlier long
    // reason does not carry over to a short one.
    marca.Fonte.Altura = AlturaMarca;
    CaberNaLargura(marca, MenorFonteMarca);

    TControle& obs = b.Controle("rlmObs");
    TControle& fisco = b.Controle("rlmObsFisco");
    obs.Texto = Observacoes(c);
    // With a mark the notes start at 29 + 22 = 51, without one at 29. The fisco's column stays at
    // 29 in both cases, as the mark covers the notes' width and not that column.
    obs.Topo = TopoNotas + (marca.Visivel ? EspacoMarca : 0);
    fisco.Texto = QuebrasDeLinha(ListaObservacoes(c.compl_.ObsFisco));
    // The taller column decides, with 4 of space under it and 56 as the minimum. Notes 27 high
    // under a mark give 51 + 27 + 4 = 82; the same notes without a mark give 60.
    b.Altura = std::max(AlturaObs, std::max(obs.Topo + AlturaDoTexto(obs), TopoNotas + AlturaDoTexto(fisco)) + 4);
    // The frame and the fisco's line have to follow the new height; the line starts under the road
    // data row, so it is 19 shorter than the band.
    b.Controle("cxObs").Altura = b.Altura;
    b.Controle("linFisco").Altura = b.Altura - Linha1;
}

void TfrmDACTeRLRetratoA5::rlb_12_ModAereoBeforePrint(TBanda& b) { PreencherModalAereo(b, *fpCTe); }

}  // namespace cte
