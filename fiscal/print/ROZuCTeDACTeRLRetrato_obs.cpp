/*
 * Builds and fills the observations band, the notes band shared by issuer and tax authority, and
 * the closing line with print time and system name. The memos are created with height 0; at print
 * time each handler writes the text, measures it and then derives the heights of frame and band,
 * so text must come before measuring. For the observations, LinhasObservacao prepares the lines
 * and Marca decides from environment and status whether a warning is shown above them.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeTextos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Largura = 742;
constexpr double TopoTexto = 14;    // below the band's title
constexpr double AlturaMarca = 18;  // the status mark's text
// The mark's 18 plus a gap of 4 before the observations.
constexpr double EspacoMarca = 22;  // the mark's row above the observations
// Least band height with a mark, which leaves a frame of 66, as MontarObs draws it.
constexpr double MenorObsComMarca = 68;
constexpr double MenorNotas = 69;
constexpr int MenorFonteMarca = 8;  // points: a long reason shrinks to fit the width, down to this

constexpr const char* MarcaDesenho = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";

// The observations with the contingency lines, one text line per line break.
std::vector<std::string> LinhasObservacao(const TCTe& CTe, const TROZuCTeDACTeRL& DACTe) {
    std::string texto = StringReplace(CTe.compl_.xObs, "&lt;BR&gt;", "\n", true, true);
    const int cStat = CTe.procCTe.cStat;
    const TpcnTipoEmissao tpEmis = CTe.ide.tpEmis;
    // Puts a break before the added line only when there is text already, so an empty observation
    // does not start with a blank line.
    auto acrescentar = [&texto](const std::string& linha) { texto += (texto.empty() ? "" : "\n") + linha; };
    // The contingency note is dropped once the status is 100, 101 or 110; the EPEC line below does
    // not look at the status.
    if ((tpEmis == teContingencia || tpEmis == teDPEC || tpEmis == teFSDA) && cStat != 100 && cStat != 101 &&
        cStat != 110)
        acrescentar("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
    if (tpEmis == teDPEC && DACTe.EPECEnviado) acrescentar("EPEC regularmente recebida pela Receita Federal do Brasil");
    texto = StringReplace(texto, ";", "\n");

    std::vector<std::string> linhas;
    // Without this return the loop would give one empty line for an empty text.
    if (texto.empty()) return linhas;
    // Empty pieces are kept: A;;B gives A, an empty line and B, and a semicolon at the end adds an
    // empty last line.
    for (size_t inicio = 0;;) {
        const size_t fim = texto.find('\n', inicio);
        linhas.push_back(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    return linhas;
}

// The status mark's text, or nothing when the document needs none.
std::optional<std::string> Marca(const TCTe& CTe, const TROZuCTeDACTeRL& DACTe) {
    // The order of the tests sets the priority: the test environment hides any status, and a
    // missing status comes before the rest.
    const TProcCTe& p = CTe.procCTe;
    if (CTe.ide.tpAmb == taHomologacao)
        return p.nProt.empty() ? "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"
                               : "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO";
    // A protocol number without a status says nothing of validity: the document was not sent for all we know.
    if (p.cStat < 1) return "CT-e NÃO ENVIADO, SEM VALOR FISCAL";
    // Past this line the status can only be 100, 101 or 110; any other shows its own reason, for
    // instance 204 prints xMotivo.
    if (p.cStat != 100 && p.cStat != 101 && p.cStat != 110) return p.xMotivo;
    if (p.cStat == 110) return "CT-e DENEGADO";
    // The Cancelada option matters only for status 100 here, since 110 has already returned.
    // Status 100 without it needs no mark.
    if (p.cStat == 101 || DACTe.Cancelada) return "CT-e CANCELADO";
    return std::nullopt;
}

}  // namespace

namespace dacte {

void MontarObs(TBanda& b) {
    b.Adicionar(Caixa("cxObs", 0, 0, Largura, 66));
    b.Adicionar(Texto(FonteBandas, "", "OBSERVAÇÕES", 4, 2, Largura - 8, Legenda, true, TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", 0, 11, Largura));
    TControle marca = Texto(FonteBandas, "rllMsgTeste", MarcaDesenho, 4, TopoTexto, Largura - 8, AlturaMarca, true,
                            TAlinhamento::Centro);
    // Type and visibility are set before the control is added; the mark stays hidden until the
    // handler finds a text for it.
    marca.Tipo = TTipoControle::Memo;
    marca.Visivel = false;
    b.Adicionar(marca);
    b.Adicionar(Memo(FonteBandas, "rlmObs", "", 4, TopoTexto, Largura - 8, 0, Valor));
}

void MontarDadosExcEmitente(TBanda& b) {
    b.Adicionar(Caixa("cxDadosExc", 0, 0, Largura, MenorNotas - 2));
    b.Adicionar(LinhaVertical("linDivisaExc", Largura / 2, 0, MenorNotas - 2));
    b.Adicionar(Texto(FonteBandas, "", "USO EXCLUSIVO DO EMISSOR DO CT-E", 4, 2, Largura / 2 - 8, Legenda, true,
                      TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "", "RESERVADO AO FISCO", Largura / 2 + 4, 2, Largura / 2 - 8, Legenda, true,
                      TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", 0, 11, Largura));
    b.Adicionar(Memo(FonteBandas, "rlmObsExcEmitente", "", 4, TopoTexto, Largura / 2 - 8, 0, Valor));
    b.Adicionar(Memo(FonteBandas, "rlmObsFisco", "", Largura / 2 + 4, TopoTexto, Largura / 2 - 8, 0, Valor));
}

void MontarSistema(TBanda& b) {
    b.Adicionar(Texto(FonteBandas, "rllDataHoraImpressao", "", 0, 3, Largura / 2, Legenda));
    b.Adicionar(
        Texto(FonteBandas, "rllSistema", "", Largura / 2, 3, Largura / 2, Legenda, false, TAlinhamento::Direita));
}

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_09_ObsBeforePrint(TBanda& b) {
    std::vector<std::string> linhas = LinhasObservacao(*fpCTe, *fpDACTe);
    // In the test environment fewer than five lines are filled up to six with empty ones, which
    // makes the memo taller; five or more stay as they are.
    if (fpCTe->ide.tpAmb == taHomologacao && linhas.size() < 5) linhas.resize(6);
    std::string texto;
    for (size_t i = 0; i < linhas.size(); ++i) texto += (i ? "\n" : "") + linhas[i];

    TControle& marca = b.Controle("rllMsgTeste");
    const std::optional<std::string> textoMarca = Marca(*fpCTe, *fpDACTe);
    marca.Visivel = textoMarca.has_value();
    if (textoMarca) {
        marca.Texto = *textoMarca;
        // The full size is restored before shrinking, so a font reduced for an earlier text does
        // not carry over. The text must already be set, as the fit depends on it.
        marca.Fonte.Altura = AlturaMarca;
        TDFeReportFortes::DiminuirFonteSeNecessario(marca, MenorFonteMarca);
    }

    // The mark has a row of its own above the observations, so that neither hides the other.
    TControle& memo = b.Controle("rlmObs");
    memo.Texto = texto;
    // The observations start at 14 without a mark and at 14 + 22 = 36 with one.
    memo.Topo = TopoTexto + (marca.Visivel ? EspacoMarca : 0);
    memo.Altura = AlturaDoTexto(memo);
    // A text 40 high gives a band of 64, or 86 with the mark. A text 10 high with the mark gives
    // 56, which the next step raises to 68.
    b.Altura = memo.Altura + 24 + (marca.Visivel ? EspacoMarca : 0);
    if (marca.Visivel) b.Altura = std::max(b.Altura, MenorObsComMarca);
    b.Controle("cxObs").Altura = b.Altura - 2;
}

void TfrmDACTeRLRetrato::rlb_16_DadosExcEmitenteBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    TControle& emitente = b.Controle("rlmObsExcEmitente");
    TControle& fisco = b.Controle("rlmObsFisco");
    emitente.Texto = QuebrasDeLinha(ListaObservacoes(c.compl_.ObsCont));
    // Additional tax information made only of blanks is passed as an empty text, so it does not
    // count as content.
    fisco.Texto =
        QuebrasDeLinha(ListaObservacoes(c.compl_.ObsFisco, Trim(c.imp.infAdFisco).empty() ? "" : c.imp.infAdFisco));
    emitente.Altura = AlturaDoTexto(emitente);
    fisco.Altura = AlturaDoTexto(fisco);
    const bool comTexto = !emitente.Texto.empty() || !fisco.Texto.empty();
    // The taller memo sizes both halves: heights 30 and 50 give a frame of 70 and a band of 72.
    // Without any text the frame is 67.
    const double moldura = comTexto ? std::max(emitente.Altura, fisco.Altura) + 20 : MenorNotas - 2;
    b.Controle("cxDadosExc").Altura = b.Controle("linDivisaExc").Altura = moldura;
    // Only the band has a lower limit: a text 10 high gives a frame of 30 in a band that stays at
    // 69.
    b.Altura = std::max(MenorNotas, moldura + 2);
}

void TfrmDACTeRLRetrato::rlb_17_SistemaBeforePrint(TBanda& b) {
    const TROZuCTeDACTeRL& d = *fpDACTe;
    // The user's name is part of this text, so it disappears together with the time when
    // ImprimirHoraSaida is off.
    b.Controle("rllDataHoraImpressao").Texto =
        d.ImprimirHoraSaida
            ? "DATA / HORA DA IMPRESSÃO: " + FormatarDataHoraBR(Now()) + (d.Usuario.empty() ? "" : " - " + d.Usuario)
            : "";
    b.Controle("rllSistema").Texto = d.Sistema;
}

}  // namespace cte
