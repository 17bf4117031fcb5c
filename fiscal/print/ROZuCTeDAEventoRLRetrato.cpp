/*
 * Builds and fills the portrait document of a CT-e event from a table of bands. The constructor
 * walks the table once, creating the bands, their controls and the hooks to their fill steps,
 * without touching the event, whose pointer is still null. When the report runs, the start step
 * sets the title and the hooked steps write the texts or switch their band off. Titles depend on
 * the event kind through Titulos, which returns a row for any kind. The building and filling
 * halves of a band meet through control names, so these must match.
 */
#include "fiscal/print/ROZuCTeDAEventoRLRetrato.h"

#include <iterator>

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeTextos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;
using F = TfrmCTeDAEventoRLRetrato;

using namespace evento;

constexpr double Largura = LarguraBanda;
constexpr double TextoRodape = 9;

// The kinds the document knows, with the titles of the header, the event block and the description block.
constexpr F::TTitulosEvento TabTitulos[] = {
    {teCCe, "CARTA DE CORREÇÃO ELETRÔNICA", "CARTA DE CORREÇÃO ELETRÔNICA", "CONDIÇÕES DE USO"},
    {teCancelamento, "CANCELAMENTO", "CANCELAMENTO", "DESCRIÇÃO"},
    {teEPEC, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC", "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA",
     "DESCRIÇÃO"},
    {teMultiModal, "REGISTROS DO MULTIMODAL", "REGISTROS DO MULTIMODAL", "DESCRIÇÃO"},
    {tePrestDesacordo, "PRESTAÇÃO DE SERVIÇO EM DESACORDO", "PRESTAÇÃO DE SERVIÇO EM DESACORDO", "JUSTIFICATIVA"},
    {teGTV, "INFORMAÇÕES DA GTV", "INFORMAÇÕES DA GTV", "INFORMAÇÕES DO GTV"},
    {teComprEntrega, "COMPROVANTE DE ENTREGA", "COMPROVANTE DE ENTREGA", "DESCRIÇÃO"},
    {teCancComprEntrega, "CANCELAMENTO DO COMPROVANTE DE ENTREGA", "CANCELAMENTO DO COMPROVANTE DE ENTREGA",
     "DESCRIÇÃO"},
};
// The captions the layout was drawn with; the description heading is spelt as it was drawn.
constexpr F::TTitulosEvento TitulosDesenho = {teNaoMapeado, "CARTA DE CORREÇÃO ELETRÔNICA",
                                              "CARTA DE CORREÇÃO ELETRÔNICA", "CONDICÕES DE USO"};

// The registration block: three rows of fields, by name, caption, row, left edge, width and alignment.
struct TCampoEvento {
    const char* Nome;
    const char* Legenda;
    // Counted from 0; the top edge is TopoLinhas + Linha * AlturaLinhaCampos, so row 2 starts at
    // 15 + 2 * 34 = 83.
    int Linha;
    double Esquerda, Largura;
    TAlinhamento Alinhamento;
};
constexpr double ColunaMeio = 100;
constexpr double ColunaDireita = 480;
// Walked three times: to create the fields, to set their weight and to shrink values that are too
// wide. The fill step still sets each text by name, so a new row here also needs an assignment
// there.
constexpr TCampoEvento CamposEvento[] = {
    {"rllOrgao", "ORGÃO", 0, 0, ColunaMeio, TAlinhamento::Centro},
    {"rllTipoAmbiente", "AMBIENTE", 0, ColunaMeio, ColunaDireita - ColunaMeio, TAlinhamento::Esquerda},
    {"rllEmissaoEvento", "DATA E HORA DE EMISSÃO DO EVENTO", 0, ColunaDireita, Largura - ColunaDireita,
     TAlinhamento::Esquerda},
    {"rllTipoEvento", "EVENTO", 1, 0, ColunaMeio, TAlinhamento::Centro},
    {"rllDescricaoEvento", "DESCRIÇÃO DO EVENTO", 1, ColunaMeio, ColunaDireita - ColunaMeio, TAlinhamento::Esquerda},
    {"rllSequenciaEvento", "SEQUÊNCIA DO EVENTO", 1, ColunaDireita, Largura - ColunaDireita, TAlinhamento::Esquerda},
    {"rllStatus", "STATUS", 2, 0, ColunaDireita, TAlinhamento::Esquerda},
    {"rllProtocolo", "N° PROTOCOLO", 2, ColunaDireita, Largura - ColunaDireita, TAlinhamento::Centro},
};

// An event not yet registered has no registration time (and no status): it prints blank, not as day zero.
std::string DataHora(TDateTime Momento) { return Momento > 0 ? FormatarDataHoraBR(Momento) : ""; }

// Tests for homologation only; any other value prints as production.
std::string Ambiente(TpcnTipoAmbiente tpAmb) {
    return tpAmb == taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO";
}

}  // namespace

// The order of the rows is the order of the bands. The correction block also relies on it: it adds
// up the heights of the rows after its own to find how much of the page it may fill. The table is
// static because the constructor's hooks keep references to its rows.
std::span<const F::TLinhaBanda> F::Bandas() {
    // The blocks of the CT-e and of the event, and the two blank rows under them, flow once after the header (on
    // the first page, or on over the next ones when a long correction list needs it): there are no detail rows
    // for column headers and footers to frame. Only the header repeats on every page.
    static const TLinhaBanda bandas[] = {
        {"rlb_01_Titulo", TTipoBanda::CabecalhoPagina, 73, MontarTitulo, &F::rlb_01_TituloBeforePrint},
        {"rlb_02_Documento", TTipoBanda::Titulo, 90, MontarDocumento, &F::rlb_02_DocumentoBeforePrint},
        {"rlb_03_Emitente", TTipoBanda::Titulo, 120, MontarEmitente, &F::rlb_03_EmitenteBeforePrint},
        {"rlb_04_Tomador", TTipoBanda::Titulo, 120, MontarTomador, &F::rlb_04_TomadorBeforePrint},
        {"rlb_05_Evento", TTipoBanda::Titulo, 120, MontarEvento, &F::rlb_05_EventoBeforePrint},
        {"rlb_06_Condicoes", TTipoBanda::Titulo, 137, MontarCondicoes, &F::rlb_06_CondicoesBeforePrint},
        {"rlb_07_Correcao", TTipoBanda::Titulo, 352, MontarCorrecao, &F::rlb_07_CorrecaoBeforePrint},
        {"rlb_08_HeaderItens", TTipoBanda::Titulo, 16, nullptr, nullptr},
        {"RLb_09_Itens", TTipoBanda::Titulo, 13, MontarItens, nullptr},
        {"rlb_10_Sistema", TTipoBanda::Resumo, 19, MontarSistema, &F::rlb_10_SistemaBeforePrint},
    };
    return bandas;
}

// Looks the kind up row by row. Callers that only need a title may leave Listado out; the
// description block passes it, because a kind without a row prints no description and shows that
// block only for the homologation mark.
const F::TTitulosEvento& F::Titulos(TpcnTpEvento Tipo, bool* Listado) {
    for (const TTitulosEvento& linha : TabTitulos)
        if (linha.Tipo == Tipo) {
            if (Listado) *Listado = true;
            return linha;
        }
    // Written on this path too, so the caller's flag is set whatever it held before.
    if (Listado) *Listado = false;
    return TitulosDesenho;
}

TfrmCTeDAEventoRLRetrato::TfrmCTeDAEventoRLRetrato() {
    // Deferred to the start of the run, when Criar has already set fpEventoCTe.
    RLCTeEvento.AoIniciar = [this](TRelatorio&) { RLCTeEventoBeforePrint(); };
    for (const TLinhaBanda& linha : Bandas()) {
        TBanda& banda = RLCTeEvento.AdicionarBanda(linha.Tipo, linha.Nome, linha.Altura);
        // Only the summary band is pinned to the page bottom; the others follow one another.
        banda.AlinharNoRodape = linha.Tipo == TTipoBanda::Resumo;
        // The static builders get just the band, which keeps event data out of the layout stage.
        if (linha.Montar) linha.Montar(banda);
        // The hook holds this and a reference to a row of the static table. The row outlives every
        // form, and the form cannot be copied, so both stay valid while the report exists.
        if (linha.AntesImprimir)
            banda.AntesImprimir = [this, &linha](TBanda& b, bool& imprimir) {
                (this->*linha.AntesImprimir)(b, imprimir);
            };
    }
}

void F::RLCTeEventoBeforePrint() {
    // Replaces the title given by the base constructor, which could not know the sequence number.
    RLCTeEvento.Titulo = "Evento: " + FormatarNumeroSistema("000,000,000", fpEventoCTe->InfEvento.nSeqEvento);
}

void F::MontarTitulo(TBanda& b) {
    b.Adicionar(Caixa("cxTitulo", 0, 0, Largura, 71));
    // Left empty here because the text depends on the event kind; the step before printing fills
    // it.
    b.Adicionar(Texto(FonteBandas, "rllTituloEvento", "", 4, 6, Largura - 8, 16, true, TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "rllLinha1",
                      "Não possui valor fiscal, simples representação do evento indicado abaixo.", 4, 30, Largura - 8,
                      13, false, TAlinhamento::Centro));
    b.Adicionar(Texto(FonteBandas, "rllLinha2", "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.", 4,
                      49, Largura - 8, 13, false, TAlinhamento::Centro));
}

void F::rlb_01_TituloBeforePrint(TBanda& b, bool&) {
    b.Controle("rllTituloEvento").Texto = Titulos(fpEventoCTe->InfEvento.tpEvento).Cabecalho;
}

void F::MontarEvento(TBanda& b) {
    b.Adicionar(Caixa("cxEvento", 0, 0, Largura, 118));
    // The heading is created without a name and named here, so that the fill step can find it and
    // write the title of the kind.
    TituloBanda(FonteBandas, b, "", 0, Largura, TituloBloco).Nome = "rllTituloBloco";
    for (const TCampoEvento& c : CamposEvento) {
        // The three rows start at 15, 49 and 83; the last ends at 117, just inside the frame of
        // 118.
        Campo(FonteBandas, b, c.Nome, c.Legenda, c.Esquerda, TopoLinhas + c.Linha * AlturaLinhaCampos, c.Largura,
              AlturaLinhaCampos, c.Alinhamento, ValorEvento);
        // Sets the weight of each value explicitly: only the environment is bold, so that a
        // homologation document stands out.
        b.Controle(c.Nome).Fonte.Negrito = std::string(c.Nome) == "rllTipoAmbiente";
    }
}

void F::rlb_05_EventoBeforePrint(TBanda& b, bool&) {
    const TInfEvento& ev = fpEventoCTe->InfEvento;
    // Holds the answer to the registration; status, reason and protocol come from here, the rest
    // from the event itself.
    const TRetInfEvento& ret = fpEventoCTe->RetInfEvento;
    b.Controle("rllTituloBloco").Texto = Titulos(ev.tpEvento).Evento;
    b.Controle("rllOrgao").Texto = std::to_string(ev.cOrgao());
    b.Controle("rllTipoAmbiente").Texto = Ambiente(ev.tpAmb);
    b.Controle("rllEmissaoEvento").Texto = DataHora(ev.dhEvento);
    b.Controle("rllTipoEvento").Texto = ev.TipoEvento();
    b.Controle("rllDescricaoEvento").Texto = ev.DescEvento();
    b.Controle("rllSequenciaEvento").Texto = std::to_string(ev.nSeqEvento);
    // With a status code the text is the code, " - " and the reason; with a code of 0 the reason
    // stands alone, without a leading "0 - ".
    b.Controle("rllStatus").Texto = ret.cStat > 0 ? std::to_string(ret.cStat) + " - " + ret.xMotivo : ret.xMotivo;
    // Either part may be blank, and Trim then removes the joining space: a protocol without a
    // registration time prints as the bare number.
    b.Controle("rllProtocolo").Texto = Trim(ret.nProt + " " + DataHora(ret.dhRegEvento));
    // Must come after all the assignments, since the text decides whether a value has to shrink.
    for (const TCampoEvento& c : CamposEvento) CaberNaLargura(b.Controle(c.Nome), MenorValor);
}

void F::MontarItens(TBanda& b) {
    // Six texts for the documents table's columns, left to right; nothing fills them.
    constexpr const char* colunas[] = {"TIPO_1", "CNPJCPF_1", "DOCUMENTO_1", "TIPO_2", "CNPJCPF_2", "DOCUMENTO_2"};
    // Runs parallel to colunas and needs as many entries. The widths add up to 2 * (60 + 120 +
    // 191) = 742.
    constexpr double larguras[] = {60, 120, 191, 60, 120, 191};
    double x = 0;
    for (size_t i = 0; i < std::size(colunas); ++i) {
        b.Adicionar(Texto(FonteBandas, colunas[i], "", x, 1, larguras[i], Valor));
        // Each text starts where the one before ends: 0, 60, 180, 371, 431 and 551.
        x += larguras[i];
    }
}

void F::MontarSistema(TBanda& b) {
    b.Adicionar(LinhaHorizontal("", 0, 1, Largura));
    // The footer is split in half, the print time at the left and the system and user
    // right-aligned at the right.
    b.Adicionar(
        Texto(FonteBandas, "rllDataHoraImpressao", "DATA E HORA DA IMPRESSÃO: ", 2, 4, Largura / 2, TextoRodape));
    b.Adicionar(Texto(FonteBandas, "rllSistema", "", Largura / 2, 4, Largura / 2 - 2, TextoRodape, false,
                      TAlinhamento::Direita));
}

void F::rlb_10_SistemaBeforePrint(TBanda& b, bool&) {
    // Assigns the whole text, so the caption given at design time is replaced, not extended.
    b.Controle("rllDataHoraImpressao").Texto = dacte::DataHoraImpressao();
    b.Controle("rllSistema").Texto = fpDACTe->Sistema + " - " + fpDACTe->Usuario;
}

}  // namespace cte
