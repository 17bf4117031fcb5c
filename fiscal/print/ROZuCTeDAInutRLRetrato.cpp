/*
 * Lays out the inutilization page in two phases. The constructor creates the bands and their
 * controls once, with fixed captions and empty values; when the detail or footer band is about to
 * print, its AntesImprimir step fills the controls from fpInutCTe or fpDACTe. The two phases meet
 * only through control names, so a name changed in Campos or in a Montar function has to change in
 * the step that looks it up as well.
 */
#include "fiscal/print/ROZuCTeDAInutRLRetrato.h"

#include <algorithm>

#include "fiscal/cte/pcteInutCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeTextos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Largura = LarguraBanda;
constexpr double ValorInut = 13;  // the values under the captions
constexpr double TituloBloco = 11;
constexpr double TopoLinhas = 15;  // the first row of fields, under the title's rule
constexpr double AlturaLinha = 36;
constexpr double MenorInutilizacao = 220;
constexpr double TextoRodape = 9;
constexpr double FolgaInferior = 6;  // under the justification's last line
constexpr int MenorValor = 7;        // points: a value too wide for its box shrinks down to this, then is cut

// The fields of the inutilization block: name, caption, row, left edge, width and alignment.
constexpr struct {
    const char* Nome;
    const char* Legenda;
    // Counted from 0: row 2 starts at 15 + 2 * 36 = 87. TopoJustificativa allows for three rows
    // and comes to 123, so a fourth row needs its factor raised too.
    int Linha;
    double Esquerda, Largura;
    TAlinhamento Alinhamento;
} Campos[] = {
    {"rllOrgao", "ORGÃO", 0, 0, 150, TAlinhamento::Centro},
    {"rllTipoAmbiente", "AMBIENTE", 0, 150, Largura - 150, TAlinhamento::Esquerda},
    {"rllAno", "ANO", 1, 0, 150, TAlinhamento::Centro},
    {"rllModelo", "MODELO", 1, 150, 150, TAlinhamento::Centro},
    {"rllSerie", "SÉRIE", 1, 300, 150, TAlinhamento::Centro},
    {"rllNumeracao", "NÚMERAÇÃO INUTILIZADA", 1, 450, Largura - 450, TAlinhamento::Esquerda},
    {"rllStatus", "STATUS", 2, 0, 450, TAlinhamento::Esquerda},
    {"rllProtocolo", "Nº PROTOCOLO", 2, 450, Largura - 450, TAlinhamento::Centro},
};
constexpr double TopoJustificativa = TopoLinhas + 3 * AlturaLinha;

void MontarTitulo(TBanda& b) {
    b.Adicionar(Caixa("", 0, 0, Largura, b.Altura - 2));
    b.Adicionar(
        Texto(FonteBandas, "", "INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E", 4, 4, Largura - 8, 16, true, TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "", "Não possui valor fiscal, simples representação do fato indicado abaixo.", 4, 24,
                      Largura - 8, 13, false, TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "", "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 4, 41, Largura - 8,
                      13, false, TAlinhamento::Centro));
}

// The box and the justification memo get provisional heights here, 218 and 0, because the length
// of the text is known only when the band is about to print.
void MontarInutilizacao(TBanda& b) {
    b.Adicionar(Caixa("cxInutilizacao", 0, 0, Largura, MenorInutilizacao - 2));
    TituloBanda(FonteBandas, b, "INUTILIZAÇÃO DE NUMERAÇÃO", 0, Largura, TituloBloco);
    for (const auto& c : Campos) {
        Campo(FonteBandas, b, c.Nome, c.Legenda, c.Esquerda, TopoLinhas + c.Linha * AlturaLinha, c.Largura, AlturaLinha,
              c.Alinhamento, ValorInut);
        // The comparison goes through std::string because == on two character pointers would
        // compare addresses, not text. Of these values only the environment is bold.
        b.Controle(c.Nome).Fonte.Negrito = std::string(c.Nome) == "rllTipoAmbiente";
    }
    b.Adicionar(Texto(FonteBandas, "", "JUSTIFICATIVA", 2, TopoJustificativa + 2, Largura - 4, Legenda));
    b.Adicionar(Memo(FonteBandas, "rlmJustificativa", "", 2, TopoJustificativa + 12, Largura - 4, 0, ValorInut));
}

void MontarRodape(TBanda& b) {
    b.Adicionar(LinhaHorizontal("", 0, 0, Largura));
    b.Adicionar(Texto(FonteBandas, "rllDataHoraImpressao", "", 2, 4, Largura / 2, TextoRodape));
    b.Adicionar(Texto(FonteBandas, "rllSistema", "", Largura / 2, 4, Largura / 2 - 2, TextoRodape, false,
                      TAlinhamento::Direita));
}

// Any value other than taHomologacao is shown as production.
std::string Ambiente(TpcnTipoAmbiente tpAmb) {
    return tpAmb == taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO";
}

}  // namespace

TfrmCTeDAInutRLRetrato::TfrmCTeDAInutRLRetrato() {
    RLCTeInut.AoIniciar = [](TRelatorio& r) { r.Titulo = "Inutilização"; };
    MontarTitulo(RLCTeInut.AdicionarBanda(TTipoBanda::Titulo, "rlb_01_Titulo", 61));
    TBanda& inutilizacao = RLCTeInut.AdicionarBanda(TTipoBanda::Detalhe, "rlb_03_Inutilizacao", MenorInutilizacao);
    MontarInutilizacao(inutilizacao);
    // The step captures this; the form can be neither copied nor moved, so the pointer holds for
    // as long as the report, a member of the same form.
    inutilizacao.AntesImprimir = [this](TBanda& b, bool&) { rlb_03_InutilizacaoBeforePrint(b); };
    TBanda& rodape = RLCTeInut.AdicionarBanda(TTipoBanda::RodapePagina, "rlb_07_Rodape", 32);
    MontarRodape(rodape);
    rodape.AntesImprimir = [this](TBanda& b, bool&) { rlb_07_RodapeBeforePrint(b); };
}

// Needs fpInutCTe, which Criar sets before the report runs. The values come from the reply,
// RetInutCTe, apart from the environment.
void TfrmCTeDAInutRLRetrato::rlb_03_InutilizacaoBeforePrint(TBanda& b) {
    const TRetInutCTe& r = fpInutCTe->RetInutCTe;
    b.Controle("rllOrgao").Texto = std::to_string(r.cUF);
    // The environment the request was made in, whatever the reply says.
    b.Controle("rllTipoAmbiente").Texto = Ambiente(fpInutCTe->tpAmb);
    b.Controle("rllAno").Texto = std::to_string(r.ano);
    b.Controle("rllModelo").Texto = std::to_string(r.Modelo);
    b.Controle("rllSerie").Texto = std::to_string(r.Serie);
    b.Controle("rllNumeracao").Texto = std::to_string(r.nCTIni) + " a " + std::to_string(r.nCTFin);
    b.Controle("rllStatus").Texto = std::to_string(r.cStat) + " - " + r.xMotivo;
    b.Controle("rllProtocolo").Texto = r.nProt + " " + DataHoraParaTextoSistema(r.dhRecbto);
    // Runs after all the texts are in, since the fit depends on what each control now holds.
    for (const auto& c : Campos) CaberNaLargura(b.Controle(c.Nome), MenorValor);

    TControle& justificativa = b.Controle("rlmJustificativa");
    justificativa.Texto = r.xJust;
    // The text comes first, then its height, then the band's. The memo starts at 123 + 12 = 135,
    // so a text 40 high needs 135 + 40 + 6 = 181 and the band stays at 220, while one 100 high
    // makes the band 241 and the box 239.
    justificativa.Altura = AlturaDoTexto(justificativa);
    b.Altura = std::max(MenorInutilizacao, justificativa.Topo + justificativa.Altura + FolgaInferior);
    b.Controle("cxInutilizacao").Altura = b.Altura - 2;
}

void TfrmCTeDAInutRLRetrato::rlb_07_RodapeBeforePrint(TBanda& b) {
    const TROZuCTeDACTeRL& d = *fpDACTe;
    b.Controle("rllDataHoraImpressao").Texto = dacte::DataHoraImpressao();
    // The project's credit is used only when both names are empty; a Sistema of "Loja" with a
    // Usuario of "caixa" prints as "Loja - caixa".
    b.Controle("rllSistema").Texto = d.Sistema.empty() && d.Usuario.empty()
                                         ? std::string("Desenvolvido por Projeto ROZu - ") + SiteProjetoROZu
                                         : d.Sistema + " - " + d.Usuario;
}

}  // namespace cte
